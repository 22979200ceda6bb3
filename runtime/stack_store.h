// Numbered stacks of fixed-size items, identified by small positive numbers.
#pragma once

enum {
    STACK_OK = 0,
    STACK_NO_ITEM = 196,
    STACK_BAD_LENGTH = 197,
    STACK_NO_STACK = 199,
    STACK_NO_STORE = 1997
};

// stack_number 0 makes a new stack (its number is written back).
int stack_push(int item_length, int* stack_number, const void* item);
// 0 deletes every stack.
int stack_delete(int stack_number);
int stack_ask(int stack_number, int* item_length, int* item_count);
// position is 1-based.
int stack_get(int stack_number, int position, void* destination);

/*
 * Keeps numbered stacks of equal-sized items in one table, created by the first push and freed
 * when the last stack goes. stack_push either makes a stack and writes its number back or adds an
 * item to an existing one; stack_ask and stack_get read by number, and stack_delete empties the
 * slot so that its number can be given out again. Items are copied in and out, so callers keep
 * their own memory. The table is shared by all callers and has no lock.
 */
#include "runtime/stack_store.h"

#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

// Places added each time a stack's data grows, and the places a new stack starts with.
enum { STACK_GROWTH = 100 };

// data holds capacity * item_length bytes, of which the first item_count * item_length are filled,
// oldest item first.
struct Stack {
    int item_count;
    int item_length;
    int capacity;
    unsigned char* data;
};

// Slot i belongs to stack number i + 1. A null slot is a deleted stack whose number is free.
struct Stack_Table {
    int slot_count;
    Stack** slots;
};

Stack_Table* table = nullptr;

Stack* make_stack(int item_length, const void* item)
{
    // The upper limit keeps STACK_GROWTH * item_length within an int. A new stack starts with its
    // first item, so a null item makes none.
    if (item_length <= 0 || item == nullptr || item_length > INT_MAX / STACK_GROWTH) return nullptr;
    Stack* stack = (Stack*)malloc(sizeof(Stack));
    if (stack == nullptr) return nullptr;
    stack->data = (unsigned char*)malloc((size_t)STACK_GROWTH * (size_t)item_length);
    if (stack->data == nullptr) {
        free(stack);
        return nullptr;
    }
    stack->item_count = 1;
    stack->item_length = item_length;
    stack->capacity = STACK_GROWTH;
    memcpy(stack->data, item, (size_t)item_length);
    return stack;
}

void free_stack(Stack* stack)
{
    if (stack == nullptr) return;
    free(stack->data);
    free(stack);
}

void free_table()
{
    if (table == nullptr) return;
    for (int i = 0; i < table->slot_count; ++i) free_stack(table->slots[i]);
    free(table->slots);
    free(table);
    // The null pointer tells the next push to build a new table, whose numbering starts at 1
    // again.
    table = nullptr;
}

// The stack of a 1-based number, or null.
Stack* stack_at(int number)
{
    if (table == nullptr || number < 1 || number > table->slot_count) return nullptr;
    return table->slots[number - 1];
}

} // namespace

int stack_push(int item_length, int* stack_number, const void* item)
{
    if (stack_number == nullptr) return STACK_NO_STACK;
    // While there is no table, the number passed in is not looked at: the push makes stack 1
    // whatever it was. The number is written back only on success.
    if (table == nullptr) {
        Stack_Table* fresh = (Stack_Table*)malloc(sizeof(Stack_Table));
        Stack** slots = (Stack**)malloc(sizeof(Stack*));
        Stack* stack = make_stack(item_length, item);
        // The three allocations are tested together; free and free_stack both accept the null of
        // the one that failed.
        if (fresh == nullptr || slots == nullptr || stack == nullptr) {
            free(fresh);
            free(slots);
            free_stack(stack);
            return STACK_NO_STACK;
        }
        slots[0] = stack;
        fresh->slot_count = 1;
        fresh->slots = slots;
        table = fresh;
        *stack_number = 1;
        return STACK_OK;
    }
    if (*stack_number == 0) {
        int free_slot = -1;
        // The lowest free slot is taken: with stacks 1 to 3 and 2 deleted, the next new stack is
        // number 2.
        for (int i = 0; i < table->slot_count; ++i)
            if (table->slots[i] == nullptr) {
                free_slot = i;
                break;
            }
        // Made before the slot array grows, so a failure here leaves the table as it was.
        Stack* stack = make_stack(item_length, item);
        if (stack == nullptr) return STACK_NO_STACK;
        if (free_slot < 0) {
            Stack** grown =
                (Stack**)realloc(table->slots, sizeof(Stack*) * (size_t)(table->slot_count + 1));
            if (grown == nullptr) {
                free_stack(stack);
                return STACK_NO_STACK;
            }
            table->slots = grown;
            // The old count is the index of the added slot: with 3 slots, index 3 becomes stack
            // number 4.
            free_slot = table->slot_count++;
        }
        table->slots[free_slot] = stack;
        *stack_number = free_slot + 1;
        return STACK_OK;
    }
    // A number that names no slot: nothing can be pushed there.
    Stack* stack = stack_at(*stack_number);
    if (stack == nullptr) return STACK_NO_ITEM;
    if (item_length != stack->item_length) return STACK_BAD_LENGTH;
    if (item == nullptr) return STACK_NO_ITEM;
    // Grows while one place is still free: with 99 items in 100 places, the data goes to 200
    // places before the 100th item is written.
    if (stack->item_count + 1 >= stack->capacity) {
        if (stack->capacity > INT_MAX - STACK_GROWTH ||
            (size_t)(stack->capacity + STACK_GROWTH) > SIZE_MAX / (size_t)stack->item_length)
            return STACK_NO_ITEM;
        int capacity = stack->capacity + STACK_GROWTH;
        unsigned char* grown =
            (unsigned char*)realloc(stack->data, (size_t)capacity * (size_t)stack->item_length);
        // A failed realloc leaves the old block valid, so the stack keeps its items and capacity.
        if (grown == nullptr) return STACK_NO_ITEM;
        stack->data = grown;
        stack->capacity = capacity;
    }
    // The item must lie outside the stack's own data, which realloc may just have moved.
    memcpy(stack->data + (size_t)stack->item_count * (size_t)stack->item_length, item,
           (size_t)stack->item_length);
    stack->item_count += 1;
    return STACK_OK;
}

int stack_delete(int stack_number)
{
    if (table == nullptr) return STACK_OK;
    if (stack_number < 1 || stack_number > table->slot_count) {
        if (stack_number != 0) return STACK_NO_STORE;
        free_table();
        return STACK_OK;
    }
    free_stack(table->slots[stack_number - 1]);
    table->slots[stack_number - 1] = nullptr;
    // Only the last slot is dropped, and one per call. Deleting 2 and then 3 of three stacks
    // leaves two slots with the second one free.
    if (stack_number == table->slot_count) table->slot_count -= 1;
    bool any = false;
    for (int i = 0; i < table->slot_count; ++i)
        if (table->slots[i] != nullptr) any = true;
    if (!any) free_table();
    return STACK_OK;
}

// Either output pointer may be null when the caller does not need that value. Nothing is written
// on failure.
int stack_ask(int stack_number, int* item_length, int* item_count)
{
    if (table == nullptr) return STACK_NO_STORE;
    Stack* stack = stack_at(stack_number);
    if (stack == nullptr) return STACK_NO_STACK;
    if (item_length != nullptr) *item_length = stack->item_length;
    if (item_count != nullptr) *item_count = stack->item_count;
    return STACK_OK;
}

// Copies one item without removing it, so destination needs room for item_length bytes. Position 1
// is the oldest item; with 8-byte items, position 3 starts at byte 16.
int stack_get(int stack_number, int position, void* destination)
{
    if (table == nullptr) return STACK_NO_STORE;
    Stack* stack = stack_at(stack_number);
    if (stack == nullptr) return STACK_NO_STACK;
    if (position < 1 || position > stack->item_count || destination == nullptr)
        return STACK_NO_ITEM;
    memcpy(destination, stack->data + (size_t)(position - 1) * (size_t)stack->item_length,
           (size_t)stack->item_length);
    return STACK_OK;
}

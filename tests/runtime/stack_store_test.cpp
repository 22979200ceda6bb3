/*
 * Drives a global store of numbered stacks through push, ask, get and delete. A push with number 0
 * makes a stack and writes its number back; later calls pass that number to append, measure, read
 * or delete. The store outlives a single test, so the fixture empties it after each one. The
 * status codes matter as much as the data: a missing store, a missing stack and a missing item are
 * told apart.
 */
#include "runtime/stack_store.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>

namespace {

class Stack_Store : public ::testing::Test {
protected:
    // Number 0 stands for the whole store. Stacks left behind would shift the numbers that the
    // next test expects to start at 1.
    void TearDown() override { stack_delete(0); }
    // The item is a parameter that ends with this call, so reading it back later relies on the
    // store having copied its four bytes.
    static int push_int(int* number, int32_t value) { return stack_push(4, number, &value); }
};

TEST_F(Stack_Store, FirstPushMakesStackOneWhateverTheNumber)
{
    // With no store the incoming 42 is ignored; once a store exists, an unknown number is refused
    // instead.
    int number = 42;
    EXPECT_EQ(push_int(&number, 7), STACK_OK);
    EXPECT_EQ(number, 1);
    int length = 0, count = 0;
    EXPECT_EQ(stack_ask(1, &length, &count), STACK_OK);
    EXPECT_EQ(length, 4);
    EXPECT_EQ(count, 1);
}

TEST_F(Stack_Store, NumbersAreReusedAndTheTableShrinks)
{
    int a = 0, b = 0, c = 0;
    push_int(&a, 1);
    push_int(&b, 2);
    push_int(&c, 3);
    // Packs the three numbers into one value: 1 * 100 + 2 * 10 + 3 = 123.
    EXPECT_EQ(a * 100 + b * 10 + c, 123);
    // Stack 2 lies in the middle, so its slot stays as a hole that the next new stack fills.
    EXPECT_EQ(stack_delete(2), STACK_OK);
    EXPECT_EQ(stack_ask(2, nullptr, nullptr), STACK_NO_STACK);
    int d = 0;
    push_int(&d, 4);
    EXPECT_EQ(d, 2);
    EXPECT_EQ(stack_delete(3), STACK_OK);
    // Two slots remain: number 3 is now outside the table.
    EXPECT_EQ(stack_delete(3), STACK_NO_STORE);
    // For the same number outside the table, ask answers STACK_NO_STACK where delete answers
    // STACK_NO_STORE.
    EXPECT_EQ(stack_ask(3, nullptr, nullptr), STACK_NO_STACK);
    int e = 0;
    push_int(&e, 5);
    EXPECT_EQ(e, 3);
}

TEST_F(Stack_Store, DeletingTheLastStackFreesTheStore)
{
    int n = 0;
    push_int(&n, 1);
    EXPECT_EQ(stack_delete(n), STACK_OK);
    EXPECT_EQ(stack_ask(1, nullptr, nullptr), STACK_NO_STORE);
    int32_t out;
    EXPECT_EQ(stack_get(1, 1, &out), STACK_NO_STORE);
    EXPECT_EQ(stack_delete(5), STACK_OK); // no store: nothing to do
    int m = 9;
    push_int(&m, 2);
    EXPECT_EQ(m, 1);
}

TEST_F(Stack_Store, ItemLengthIsFixed)
{
    int n = 0;
    double x = 1.5;
    // The first push sets the item length to 8, and the refused push of 4 must leave the count at
    // 1.
    EXPECT_EQ(stack_push(8, &n, &x), STACK_OK);
    int32_t small = 3;
    EXPECT_EQ(stack_push(4, &n, &small), STACK_BAD_LENGTH);
    int length = 0, count = 0;
    stack_ask(n, &length, &count);
    EXPECT_EQ(length, 8);
    EXPECT_EQ(count, 1);
}

TEST_F(Stack_Store, GrowsPastAHundredItemsInOrder)
{
    int n = 0;
    // The first round makes the stack and sets n; the others append to it. Values are three times
    // the position, so position 250 must hold 750.
    for (int32_t i = 1; i <= 250; ++i) ASSERT_EQ(push_int(&n, i * 3), STACK_OK);
    int length = 0, count = 0;
    stack_ask(n, &length, &count);
    EXPECT_EQ(count, 250);
    for (int position = 1; position <= 250; ++position) {
        int32_t v = 0;
        ASSERT_EQ(stack_get(n, position, &v), STACK_OK);
        ASSERT_EQ(v, position * 3);
    }
    int32_t v = 0;
    // Positions run from 1 to the count, so 0 and 251 are the nearest misses.
    EXPECT_EQ(stack_get(n, 0, &v), STACK_NO_ITEM);
    EXPECT_EQ(stack_get(n, 251, &v), STACK_NO_ITEM);
    EXPECT_EQ(stack_get(n + 1, 1, &v), STACK_NO_STACK);
}

TEST_F(Stack_Store, PushToANumberOutsideTheTableFails)
{
    int a = 0, b = 0, c = 0;
    push_int(&a, 1);
    push_int(&b, 2);
    push_int(&c, 3);
    int five = 5;
    EXPECT_EQ(push_int(&five, 9), STACK_NO_ITEM);
    int negative = -1;
    EXPECT_EQ(push_int(&negative, 9), STACK_NO_ITEM);
    EXPECT_EQ(stack_delete(2), STACK_OK);
    int two = 2;
    EXPECT_EQ(push_int(&two, 9), STACK_NO_ITEM); // a freed number
    int length = 0, count = 0;
    for (int s : {1, 3}) {
        stack_ask(s, &length, &count);
        EXPECT_EQ(count, 1);
    }
}

// A stack whose hundred items would not fit in memory sizes (or an item of no
// length) is refused before anything is allocated or copied, and the store is
// left as it was.
TEST_F(Stack_Store, ImpossibleStacksAreRefused)
{
    struct Case {
        const char* what;
        int item_length;
        bool with_item;
    };
    // INT_MAX / 100 + 1 is 21474837, and a hundred such items need 2147483700 bytes, 53 more than
    // INT_MAX.
    const Case cases[] = {
        {"item too long for its data area", INT_MAX, true},
        {"just over the limit", INT_MAX / 100 + 1, true},
        {"no length", 0, true},
        {"negative length", -8, true},
        {"no item", 4, false},
    };
    // Only four bytes stand behind this address, so the long cases must be refused before any copy
    // is made.
    int32_t item = 5;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // No store yet: none is made.
        int number = 0;
        EXPECT_EQ(stack_push(c.item_length, &number, c.with_item ? &item : nullptr),
                  STACK_NO_STACK);
        EXPECT_EQ(number, 0);
        EXPECT_EQ(stack_ask(1, nullptr, nullptr), STACK_NO_STORE);

        // With a store: no slot is taken or added.
        int first = 0;
        ASSERT_EQ(push_int(&first, 1), STACK_OK);
        number = 0;
        EXPECT_EQ(stack_push(c.item_length, &number, c.with_item ? &item : nullptr),
                  STACK_NO_STACK);
        EXPECT_EQ(number, 0);
        EXPECT_EQ(stack_ask(2, nullptr, nullptr), STACK_NO_STACK);
        int second = 0;
        EXPECT_EQ(push_int(&second, 2), STACK_OK);
        EXPECT_EQ(second, 2);
        // Nor is anything pushed on an existing stack without an item.
        EXPECT_EQ(stack_push(4, &first, nullptr), STACK_NO_ITEM);
        int length = 0, count = 0;
        EXPECT_EQ(stack_ask(first, &length, &count), STACK_OK);
        EXPECT_EQ(count, 1);
        // Drops the store, because the next case begins by expecting none.
        EXPECT_EQ(stack_delete(0), STACK_OK);
    }
}

TEST_F(Stack_Store, DeleteOutsideTheTable)
{
    int n = 0;
    push_int(&n, 1);
    EXPECT_EQ(stack_delete(-1), STACK_NO_STORE);
    EXPECT_EQ(stack_delete(2), STACK_NO_STORE);
    EXPECT_EQ(stack_ask(1, nullptr, nullptr), STACK_OK);
    EXPECT_EQ(stack_delete(0), STACK_OK);
    EXPECT_EQ(stack_ask(1, nullptr, nullptr), STACK_NO_STORE);
}

} // namespace

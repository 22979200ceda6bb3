#include "runtime/containers.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(Containers, CharListIsASetWithStableSlots)
{
    Generic_Char_List list;
    EXPECT_EQ(list.addTo("A"), 1);
    EXPECT_EQ(list.addTo("B"), 1);
    EXPECT_EQ(list.addTo("A"), 0);
    EXPECT_EQ(list.addTo(nullptr), 0);
    EXPECT_EQ(list.getCount(), 2u);
    EXPECT_EQ(list.remove("A"), 1);
    EXPECT_EQ(list.remove("A"), 0);
    EXPECT_EQ(list.addTo("C"), 1);
    EXPECT_STREQ(list.getAt(0), "C");
    EXPECT_EQ(list.indexOf("B"), 1u);
    EXPECT_EQ(list.indexOf("Z"), GENERIC_NOT_FOUND);
    EXPECT_EQ(list.getAt(2), nullptr);

    // A text in the second block counts every slot of the first, empty or not.
    for (int i = 0; i < 25; ++i) list.addTo(("t" + std::to_string(i)).c_str());
    list.remove("t3");
    EXPECT_EQ(list.indexOf("t20"), 22u);
    EXPECT_EQ(list.contains("t20"), 1);
    EXPECT_EQ(list.getCount(), 26u);
    EXPECT_EQ(list.clear(), 1);
    EXPECT_EQ(list.clear(), 0);
    EXPECT_EQ(list.getCount(), 0u);
    EXPECT_EQ(list.addTo("again"), 1);
}

TEST(Containers, CharListAndUIntListPrint)
{
    Generic_Char_List texts;
    texts.addTo("a");
    texts.addTo("b");
    texts.remove("a");
    std::string expected = " *0 b  ";
    for (int i = 2; i < 20; ++i) expected += " *0 ";
    testing::internal::CaptureStdout();
    texts.print();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), expected + "\n");

    Generic_UInt_List values;
    for (uint32_t v = 0; v < 1001; ++v) values.addTo(v * 2, 0);
    testing::internal::CaptureStdout();
    values.print();
    std::string printed = testing::internal::GetCapturedStdout();
    EXPECT_EQ(printed.substr(0, 9), "0, 2, 4, ");
    EXPECT_EQ(printed.substr(printed.size() - 14), "1998, \n2000, \n");
}

TEST(Containers, UIntListRemoveMovesTheRestOfAFullBlockToTheEnd)
{
    Generic_UInt_List list;
    for (uint32_t v = 0; v < 2500; ++v) ASSERT_EQ(list.addTo(v, 0), 1);
    EXPECT_EQ(list.addTo(7, 0), 0);
    EXPECT_EQ(list.remove(10), 1);
    EXPECT_EQ(list.getAt(0), 1000u);
    EXPECT_EQ(list.getCount(), 2499u);
    EXPECT_EQ(list.getMax(), 2499u);
    EXPECT_EQ(list.getMin(), 0u);
    EXPECT_EQ(list.getAt(1500), 0u); // the first moved value
    EXPECT_EQ(list.getAt(1509), 9u);
    EXPECT_EQ(list.getAt(1510), 11u);
    EXPECT_EQ(list.getAt(2498), 999u);
    EXPECT_EQ(list.getAt(2499), 0u);
    EXPECT_EQ(list.indexOf(11), 1510u);
    EXPECT_EQ(list.contains(10), 0);
    EXPECT_EQ(list.remove(10), 0);
    // The last block shifts in place.
    EXPECT_EQ(list.remove(2499), 1);
    EXPECT_EQ(list.getMax(), 2498u);
}

TEST(Containers, UIntListBoundsAndShortcut)
{
    Generic_UInt_List one;
    one.addTo(4294967295u, 0);
    EXPECT_EQ(one.getMin(), 4294967295u);
    EXPECT_EQ(one.remove(4294967295u), 1);
    EXPECT_EQ(one.getMin(), 4294967295u);
    EXPECT_EQ(one.getMax(), 0u);
    EXPECT_EQ(one.getCount(), 0u);

    Generic_UInt_List three;
    for (uint32_t v : {1u, 2u, 3u}) three.addTo(v, 0);
    EXPECT_EQ(three.contains(7), 0);
    EXPECT_EQ(three.contains(2), 1);
    Generic_UInt_List two;
    two.addTo(9, 0);
    two.addTo(5, 0);
    EXPECT_EQ(two.contains(9), 1);
    EXPECT_EQ(two.getMin(), 5u);
    EXPECT_EQ(two.indexOf(5), 1u);
}

TEST(Containers, BigBufferBlocks)
{
    Generic_Char_Big_Buffer buffer;
    for (int i = 0; i < 1000; ++i) buffer.append(std::to_string(i).c_str());
    EXPECT_EQ(buffer.append(nullptr), 0);
    buffer.append("1000");
    EXPECT_STREQ(buffer.getAt(1000), "1000");
    EXPECT_STREQ(buffer.getAt(999), "999");
    EXPECT_EQ(buffer.getAt(1001), nullptr);
    EXPECT_EQ(buffer.removeLast(), 1);
    EXPECT_EQ(buffer.getCount(), 1000u);
    EXPECT_EQ(buffer.append("again"), 1);
    EXPECT_STREQ(buffer.getAt(1000), "again");
    EXPECT_EQ(buffer.set(5, "five"), 1);
    EXPECT_EQ(buffer.set(1001, "x"), 0);
    EXPECT_EQ(buffer.contains("five"), 1);
    EXPECT_EQ(buffer.contains("5"), 0);
    buffer.clear();
    EXPECT_EQ(buffer.getCount(), 0u);
    EXPECT_EQ(buffer.removeLast(), 0);
    buffer.append("only");
    EXPECT_EQ(buffer.removeLast(), 1);
    EXPECT_EQ(buffer.append("fresh"), 1);
    EXPECT_STREQ(buffer.getAt(0), "fresh");
}

TEST(Containers, BigBufferSortsAndPrints)
{
    Generic_Char_Big_Buffer buffer;
    testing::internal::CaptureStdout();
    buffer.print();
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "Generic_Char_Big_Buffer - EMPTY\nGeneric_Char_Big_Buffer = \n");
    for (const char* t : {"pear", "apple", "fig"}) buffer.append(t);
    buffer.sort(1);
    EXPECT_STREQ(buffer.getAt(0), "apple");
    EXPECT_STREQ(buffer.getAt(2), "pear");
    buffer.sort(0);
    EXPECT_STREQ(buffer.getAt(0), "pear");
    testing::internal::CaptureStdout();
    buffer.print();
    EXPECT_EQ(
        testing::internal::GetCapturedStdout(),
        "Generic_Char_Big_Buffer = \n\t[0][0] = [pear]\n\t[0][1] = [fig]\n\t[0][2] = [apple]\n");

    // Prefix sort: "ab2" and "ab1" compare over 2 characters only and stay.
    Generic_Char_Big_Buffer prefixed;
    for (const char* t : {"ab2", "ab1", "aa9"}) prefixed.append(t);
    prefixed.sortPrefix(2, 1);
    EXPECT_STREQ(prefixed.getAt(0), "aa9");
    EXPECT_STREQ(prefixed.getAt(1), "ab1");
    EXPECT_STREQ(prefixed.getAt(2), "ab2");
}

TEST(Containers, LinkedListWordsJoinAndSort)
{
    Generic_Char_Linked_List words("  ab\tc  d ");
    ASSERT_EQ(words.getCount(), 3);
    EXPECT_STREQ(words.getAt(0), "ab");
    EXPECT_STREQ(words.getAt(2), "d");
    EXPECT_STREQ(words.join(","), "ab,c,d");
    EXPECT_STREQ(words.join(nullptr), "abcd");
    EXPECT_STREQ(words.joinQuoted(" "), "\"ab\" \"c\" \"d\"");
    words.set(1, "c e");
    EXPECT_STREQ(words.joinQuotingBlanks(" "), "ab \"c e\" d");
    EXPECT_EQ(words.indexOf("d"), 2u);
    EXPECT_EQ(words.indexOf("zz"), GENERIC_NOT_FOUND);

    Generic_Char_Linked_List empty(nullptr);
    EXPECT_EQ(empty.getCount(), 0);
    EXPECT_EQ(empty.join(","), nullptr);
    EXPECT_EQ(empty.popBack(), 0);

    Generic_Char_Linked_List letters;
    for (const char* t : {"b", "a", "c"}) letters.append(t);
    letters.sort(0);
    EXPECT_STREQ(letters.join(""), "cba");
    letters.sort(1);
    EXPECT_STREQ(letters.join(""), "abc");
    letters.pushFront("z");
    EXPECT_EQ(letters.popBack(), 1);
    EXPECT_STREQ(letters.join(""), "zab");
    EXPECT_EQ(letters.popFront(), 1);
    // Popping the last node leaves a list that takes new entries.
    Generic_Char_Linked_List single;
    single.append("only");
    EXPECT_EQ(single.popBack(), 1);
    EXPECT_EQ(single.getCount(), 0);
    single.append("again");
    EXPECT_STREQ(single.join(","), "again");
    EXPECT_EQ(letters.clear(), 0);
    EXPECT_EQ(letters.getCount(), 0);
    EXPECT_EQ(letters.getAt(0), nullptr);

    Generic_Char_Linked_List numbers;
    numbers.append("10");
    numbers.append("9");
    numbers.sortNumeric(0);
    EXPECT_STREQ(numbers.join(" "), "9 10");
    numbers.sortNumeric(1);
    EXPECT_STREQ(numbers.join(" "), "10 9");
}

TEST(Containers, GenericString)
{
    Generic_String s("abc");
    EXPECT_EQ(s.length(), 3);
    EXPECT_EQ(s.truncate(3), -1);
    EXPECT_EQ(s.truncate(2), 0);
    EXPECT_STREQ(s.c_str(), "ab");
    s.append("CD");
    s.appendNumber(-2147483647 - 1);
    EXPECT_STREQ(s.c_str(), "abCD-2147483648");
    s.toLower();
    EXPECT_STREQ(s.c_str(), "abcd-2147483648");

    Generic_String other;
    EXPECT_EQ(other.isEmpty(), 1);
    EXPECT_EQ(other.compare(s), -1);
    other.assign(s);
    EXPECT_EQ(other.compare(s), 0);
    other.assign("x");
    EXPECT_EQ(other.compare(s), 1);
    other.assign((const char*)nullptr);
    EXPECT_EQ(other.isEmpty(), 1);
    other.append(nullptr);
    EXPECT_EQ(other.c_str(), nullptr);
    other.append("new");
    EXPECT_STREQ(other.c_str(), "new");

    // Formatting is bounded by its 256-byte scratch area.
    std::string long_text(300, 'q');
    other.format("%s!", long_text.c_str());
    EXPECT_EQ(other.length(), 255);
    other.format("%d-%s", 4, "x");
    EXPECT_STREQ(other.c_str(), "4-x");
    other.format(nullptr);
    EXPECT_EQ(other.isEmpty(), 1);

    // A part of the string itself, and the string itself, can be assigned.
    Generic_String self("prefix-tail");
    self.assign(self.c_str() + 7);
    EXPECT_STREQ(self.c_str(), "tail");
    EXPECT_EQ(self.length(), 4);
    self.assign(self);
    EXPECT_STREQ(self.c_str(), "tail");
    self.assign(Generic_String());
    EXPECT_EQ(self.isEmpty(), 1);
}

} // namespace

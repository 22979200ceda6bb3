// The one fault parser: every kind of entry, the use counts, and lists refused whole.
#include <gtest/gtest.h>

#include <vector>

#include "platform/calls/faults.h"

namespace {

using calls::Fault_Entry;
using calls::Fault_Kind;

// The string packs one entry of each spelling, and the checks below go by position in the list.
// Blanks around the first entry must not become part of it, and the second entry's plus sign sets
// onwards. The third text holds a colon of its own, so only the colon after the kind may split it.
TEST(FaultList, EveryKindParsesAndTextsKeepWhatFollowsTheColon)
{
    std::vector<Fault_Entry> entries;
    ASSERT_TRUE(calls::parse_fault_list(
        " A=ifail:3@2 ; B=answer:-4@1+;C=text:No luck: none@1;D=text:@3;E=state:2/9@1", &entries));
    ASSERT_EQ(entries.size(), 5u);
    EXPECT_EQ(entries[0].kind, Fault_Kind::ifail);
    EXPECT_EQ(entries[0].code, 3);
    EXPECT_EQ(entries[0].use, 2);
    EXPECT_TRUE(entries[1].onwards);
    EXPECT_EQ(entries[1].code, -4);
    EXPECT_EQ(entries[2].kind, Fault_Kind::text);
    EXPECT_EQ(entries[2].text, "No luck: none");
    EXPECT_EQ(entries[3].text, "") << "an empty text is an answer too";
    EXPECT_EQ(entries[3].use, 3);
    EXPECT_EQ(entries[4].identifier, 9);
}

TEST(FaultList, UsesAreCountedPerName)
{
    std::vector<Fault_Entry> entries;
    // Firing changes the counts kept in the entries, hence the pointer. A with @2 stays quiet on
    // its first call, fires on the second and is spent on the third, while B with @1+ fires on all
    // three.
    ASSERT_TRUE(calls::parse_fault_list("A=ifail:1@2;B=ifail:2@1+", &entries));
    EXPECT_EQ(calls::fire_fault(&entries, "A"), nullptr);
    EXPECT_NE(calls::fire_fault(&entries, "A"), nullptr);
    EXPECT_EQ(calls::fire_fault(&entries, "A"), nullptr);
    for (int i = 0; i < 3; ++i) EXPECT_NE(calls::fire_fault(&entries, "B"), nullptr);
    EXPECT_EQ(calls::fire_fault(&entries, "C"), nullptr);
}

TEST(FaultList, AListWithOneBadEntryAddsNothing)
{
    // The last list starts with a good entry, so it shows that an entry already parsed is not
    // handed over when a later one fails.
    const char* bad[] = {"A=ifail:1", "A=ifail:0@1", "A=ifail:x@1", "A=nothing:1@1",
                         "A=text@1",  "=text:x@1",   "A=ifail:1@0", "A=answer:1@1;B"};
    for (const char* list : bad) {
        std::vector<Fault_Entry> entries;
        EXPECT_FALSE(calls::parse_fault_list(list, &entries)) << list;
        EXPECT_TRUE(entries.empty()) << list;
    }
    std::vector<Fault_Entry> entries;
    EXPECT_FALSE(calls::parse_fault_list(nullptr, &entries));
}

} // namespace

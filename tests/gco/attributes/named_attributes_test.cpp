// Named attributes: the part name stored on a detail, the generic adders, the entity's name.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

#include "gco/attributes/named_attributes.h"
#include "gco/store/attributes.h"
#include "gco/store/gco_block.h"
#include "gco/store/memory/store_memory.h"
#include "tests/support/progress_capture.h"

TEST(NamedAttributes, PartNameAttribute)
{
    char part[] = "/parts/bracket.prt";
    GCO_Value_Cell cells[2];
    cells[0].t = part;
    // The list is built by hand from local arrays, so nothing here is freed. The third row stays
    // zeroed and lies outside the count of 2 given to the list.
    GCO_Attribute rows[3] = {};
    rows[0].code = 21001;
    rows[0].value_type = 'i'; // wrong type: skipped
    rows[0].nvalues = 1;
    rows[0].values = &cells[1];
    rows[1].code = 21001;
    rows[1].value_type = 't';
    rows[1].nvalues = 1;
    rows[1].values = &cells[0];
    GCO_Attributes list = {2, rows};
    GCO_Data slots[2] = {};
    slots[1].attributes = &list;

    char buffer[64] = "unchanged";
    EXPECT_EQ(get_mpartname_attribute(slots, 1, buffer, sizeof buffer), 0);
    EXPECT_STREQ(buffer, "/parts/bracket.prt");
    // The buffer is reset so that the failing calls can be seen to leave it untouched.
    strcpy(buffer, "unchanged");
    EXPECT_EQ(get_mpartname_attribute(slots, 0, buffer, sizeof buffer), -1); // no list
    // The name has 18 characters and needs 19 bytes with its end mark. Given room for 5, the
    // reader refuses rather than cutting the name short.
    EXPECT_EQ(get_mpartname_attribute(slots, 1, buffer, 5), -1);             // does not fit
    EXPECT_STREQ(buffer, "unchanged");
    // Now the one row still carrying 21001 is the integer row, which cannot supply a name, so the
    // lookup finds nothing.
    rows[1].code = 21002;
    EXPECT_EQ(get_mpartname_attribute(slots, 1, buffer, sizeof buffer), -1);
    EXPECT_STREQ(buffer, "unchanged");
}

namespace {

// One slot whose list is freed with it.
struct Slot {
    GCO_Data data{-1, -1, nullptr, nullptr, nullptr, nullptr};
    ~Slot()
    {
        // A slot that never received an attribute has no list, and the release is skipped.
        if (data.attributes != nullptr) free_attributes(&data.attributes);
    }
    GCO_Data* slots() { return &data; }
    const GCO_Attribute& row(int i) const { return data.attributes->rows[i]; }
    int rows() const { return data.attributes != nullptr ? data.attributes->count : 0; }
};

} // namespace

TEST(NamedAttributes, GenericAddersMakeOneRowOfTheirKindAndFlag)
{
    const int32_t ints[3] = {7, -8, 9};
    // -1e300 is far beyond the range of a float, so it survives only if the value stays a double
    // all the way.
    const double reals[2] = {0.25, -1e300};
    struct Case {
        const char* what;
        // std::function gives all cases one type, although some lambdas capture the arrays above
        // by reference and others capture nothing. The arrays outlive the loop, so the references
        // stay valid.
        std::function<int(GCO_Data*)> add;
        char type;
        int nvalues;
        char flag;
        std::function<void(const GCO_Value_Cell*)> check;
    } cases[] = {
        {"text", [](GCO_Data* s) { return add_named_text_attribute(s, 0, 51, "NOTE", "A B"); }, 't',
         1, 'u', [](const GCO_Value_Cell* v) { EXPECT_STREQ(v[0].t, "A B"); }},
        {"null text",
         [](GCO_Data* s) { return add_named_text_attribute(s, 0, 51, "NOTE", nullptr); }, 't', 1,
         'u', [](const GCO_Value_Cell* v) { EXPECT_STREQ(v[0].t, ""); }},
        {"int", [](GCO_Data* s) { return add_named_int_attribute(s, 0, 52, "N", -3); }, 'i', 1, 'u',
         [](const GCO_Value_Cell* v) { EXPECT_EQ(v[0].i, -3); }},
        {"double", [](GCO_Data* s) { return add_named_double_attribute(s, 0, 53, "D", 2.5); }, 'd',
         1, 'u', [](const GCO_Value_Cell* v) { EXPECT_EQ(v[0].d, 2.5); }},
        {"int array",
         [&](GCO_Data* s) { return add_named_int_array_attribute(s, 0, 54, "IA", 3, ints); }, 'i',
         3, 'u', [](const GCO_Value_Cell* v) { EXPECT_EQ(v[2].i, 9); }},
        {"double array",
         [&](GCO_Data* s) { return add_named_double_array_attribute(s, 0, 55, "DA", 2, reals); },
         'd', 2, 'u', [](const GCO_Value_Cell* v) { EXPECT_EQ(v[1].d, -1e300); }},
        {"text k", [](GCO_Data* s) { return add_text_attribute_k_u(s, 0, 56, "T", "x", 'k'); }, 't',
         1, 'k', [](const GCO_Value_Cell* v) { EXPECT_STREQ(v[0].t, "x"); }},
        {"double u", [](GCO_Data* s) { return add_double_attribute_k_u(s, 0, 57, "D", -0.5, 'u'); },
         'd', 1, 'u', [](const GCO_Value_Cell* v) { EXPECT_EQ(v[0].d, -0.5); }},
        {"int array k",
         [&](GCO_Data* s) { return add_int_arr_attribute_k_u(s, 0, 58, "IA", 2, ints, 'k'); }, 'i',
         2, 'k', [](const GCO_Value_Cell* v) { EXPECT_EQ(v[1].i, -8); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Slot s;
        // A row is put in first so that the adder under test has to extend a list and not just
        // create one. The new row is then expected at index 1.
        ASSERT_EQ(add_named_int_attribute(s.slots(), 0, 1, "FIRST", 1), 0);
        ASSERT_EQ(c.add(s.slots()), 0);
        // This has to be an ASSERT: if the row were missing, row(1) below would read past the end
        // of the list.
        ASSERT_EQ(s.rows(), 2); // merged after what was there
        const GCO_Attribute& r = s.row(1);
        EXPECT_EQ(r.value_type, c.type);
        EXPECT_EQ(r.nvalues, c.nvalues);
        EXPECT_EQ(r.unknown, c.flag);
        c.check(r.values);
    }
}

TEST(NamedAttributes, KnownUnknownAddersRefuseOtherFlagsWithTheirOwnLine)
{
    quillon_test::Progress_Capture log;
    // The flag tried in each case is a capital 'K'. The comparison is case-sensitive, so it does
    // not count as 'k'.
    const int32_t ints[1] = {1};
    struct Case {
        std::function<int(GCO_Data*)> add;
        const char* line;
    } cases[] = {
        {[](GCO_Data* s) { return add_text_attribute_k_u(s, 0, 5, "X", "t", 'K'); },
         "     :  (in add_text_attribute_k_u'\n"},
        {[](GCO_Data* s) { return add_double_attribute_k_u(s, 0, 5, "X", 1.0, 'K'); },
         "     :  (in add_double_attribute_k_u)\n"},
        {[&](GCO_Data* s) { return add_int_arr_attribute_k_u(s, 0, 5, "X", 1, ints, 'K'); },
         "     :  (in add_int_arr_attribute_k_u)\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        Slot s;
        // The first two lines are common to the three adders and the last names the one that was
        // called. The output is compared as a whole, punctuation included.
        EXPECT_EQ(log.written([&] { EXPECT_EQ(c.add(s.slots()), -1); }),
                  std::string("ERROR: Invalid 'unknown' flag supplied 'K'\n"
                              "     :  Must be ATTR_UNKNOWN or ATTR_KNOWN\n") +
                      c.line);
        // The flag is checked before anything is stored, so no list appears on the slot.
        EXPECT_EQ(s.data.attributes, nullptr);
    }
}

TEST(NamedAttributes, AddersFailWithoutASlotOrWithABadCountOrMemory)
{
    Slot s;
    const double reals[1] = {1};
    EXPECT_EQ(add_named_text_attribute(nullptr, 0, 1, "A", "a"), -1);
    EXPECT_EQ(add_named_int_attribute(s.slots(), -1, 1, "A", 1), -1);
    EXPECT_EQ(add_tag_attribute(s.slots(), -1, "A"), -1);
    // The count of -2 is refused. stdout_of is used here to catch what gets printed, and its
    // result is not examined.
    quillon_test::stdout_of(
        [&] { EXPECT_EQ(add_named_double_array_attribute(s.slots(), 0, 1, "A", -2, reals), -1); });
    EXPECT_EQ(s.data.attributes, nullptr);
    // The budget is the number of allocations that still succeed. With 0, 1 and 2 the failure
    // falls at a different step of building the row each time, and each of them must end in -1.
    for (long budget = 0; budget < 3; ++budget) {
        quillon_test::stdout_of([&] {
            gco_fail_allocations_after(budget);
            EXPECT_EQ(add_named_text_attribute(s.slots(), 0, 1, "A", "abc"), -1) << budget;
            // The limit is lifted again inside the same block, so that neither the next round nor
            // a later test starts short of memory.
            gco_fail_allocations_after(-1);
        });
        // The slot is shared by all rounds, so a row left behind by one failure would show up
        // here.
        EXPECT_EQ(s.rows(), 0);
    }
}

TEST(NamedAttributes, TagIsAddedOnceAndReadIntoABufferOfItsSize)
{
    Slot s;
    // Eight bytes are exactly enough for the seven letters of BRACKET and the end mark, which puts
    // the successful read below right at the limit.
    char buffer[8] = "old";
    EXPECT_EQ(get_tag_attribute(s.slots(), 0, buffer, sizeof buffer), -1); // no list
    EXPECT_EQ(dup_tag_attribute(s.slots(), 0), nullptr);
    // A non-text row with the tag's code does not name the entity but still blocks the add.
    ASSERT_EQ(add_named_int_attribute(s.slots(), 0, GCO_ATTR_TAG_CODE, "TAG", 4), 0);
    EXPECT_EQ(get_tag_attribute(s.slots(), 0, buffer, sizeof buffer), -1);
    EXPECT_EQ(add_tag_attribute(s.slots(), 0, "BRACKET"), -2);
    // The refused add changed nothing: the integer row is still the single one.
    EXPECT_EQ(s.rows(), 1);

    Slot t;
    ASSERT_EQ(add_tag_attribute(t.slots(), 0, "BRACKET"), 0);
    EXPECT_EQ(t.row(0).code, 1001);
    EXPECT_STREQ(t.row(0).name, "TAG");
    EXPECT_EQ(t.row(0).unknown, 'k');
    // -2 reports that a tag is already there. The name is not replaced, as the read below confirms
    // by giving BRACKET and not OTHER.
    EXPECT_EQ(add_tag_attribute(t.slots(), 0, "OTHER"), -2); // the old name stays
    EXPECT_EQ(t.rows(), 1);
    EXPECT_EQ(get_tag_attribute(t.slots(), 0, buffer, sizeof buffer), 0); // 7 + NUL fits
    EXPECT_STREQ(buffer, "BRACKET");
    // With seven bytes the letters fit but the end mark does not. The reader must then fail and
    // leave the buffer alone, not return an unterminated or shortened name.
    char small[7] = "small";
    EXPECT_EQ(get_tag_attribute(t.slots(), 0, small, sizeof small), -1); // one byte short
    EXPECT_STREQ(small, "small");
    // Unlike the buffer form, this one needs no size from the caller, but the text it returns is
    // the caller's to free.
    char* dup = dup_tag_attribute(t.slots(), 0);
    ASSERT_NE(dup, nullptr);
    EXPECT_STREQ(dup, "BRACKET");
    free(dup);
}

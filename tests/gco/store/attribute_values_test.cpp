// Attribute rows by value: the lookups, the resizes and setters by row, the code-1 mask row in
// both of its letters, and merges that must report a row they did not store.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "gco/store/records.h"
#include "gco/store/memory/store_memory.h"

namespace {

std::string out_of(const std::function<void()>& fn)
{
    testing::internal::CaptureStdout();
    fn();
    return testing::internal::GetCapturedStdout();
}

// One slot whose list is freed with it.
struct Slot {
    GCO_Data data{-1, -1, nullptr, nullptr, nullptr, nullptr};
    ~Slot()
    {
        if (data.attributes != nullptr) free_attributes(&data.attributes);
    }
    GCO_Data* slots() { return &data; }
    GCO_Attribute& row(int i) { return data.attributes->rows[i]; }
};

// A slot holding, in order: the mask row (code 1, 20 bits) with the given letter, a text row
// 1001 and a real row 1002.
void fill_with_mask(Slot* s, char letter)
{
    unsigned char bits[3] = {0xff, 0x0f, 0xa0};
    GCO_Attributes* list = nullptr;
    if (letter == 't')
        list = create_attributes(1900, 3, 1, 'k', "MASK", 't', 2,
                                 reinterpret_cast<const char*>(intptr_t{20}), bits, 1001, 'k',
                                 "TAG", 't', 1, "FRONT", 1002, 'u', "R", 'd', 2, 1.5, 2.5);
    else
        list = create_attributes(1900, 3, 1, 'k', "MASK", 'i', 2, 20, bits, 1001, 'k', "TAG", 't',
                                 1, "FRONT", 1002, 'u', "R", 'd', 2, 1.5, 2.5);
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(add_attribute_record(s->slots(), 0, list), 0);
    free_attributes(&list);
}

} // namespace

TEST(GcoAttributeValues, MaskRowOfEitherLetterOwnsItsCopyOfTheBits)
{
    for (char letter : {'t', 'i'}) {
        SCOPED_TRACE(letter);
        unsigned char bits[3] = {0xff, 0x0f, 0xa0};
        // With letter 't' the bit count arrives in a pointer-sized argument.
        GCO_Attributes* list =
            letter == 't' ? create_attributes(1900, 1, 1, 'k', "MASK", 't', 2,
                                              reinterpret_cast<const char*>(intptr_t{20}), bits)
                          : create_attributes(1900, 1, 1, 'k', "MASK", 'i', 2, 20, bits);
        ASSERT_NE(list, nullptr);
        const GCO_Attribute& row = list->rows[0];
        EXPECT_EQ(row.values[0].i, 20);
        ASSERT_NE(row.values[1].bytes, bits); // the caller's buffer stays the caller's
        EXPECT_EQ(std::memcmp(row.values[1].bytes, bits, 3), 0);
        bits[0] = 0; // changing it leaves the row alone
        EXPECT_EQ(row.values[1].bytes[0], 0xff);
        GCO_Attributes* copy = copy_attributes(&list);
        EXPECT_TRUE(attributes_equal(list, copy));
        EXPECT_NE(copy->rows[0].values[1].bytes, row.values[1].bytes);
        free_attributes(&copy);
        free_attributes(&list);
    }
    // The int 0 in place of a buffer gives a row without one.
    GCO_Attributes* none = create_attributes(1900, 1, 1, 'k', "MASK", 'i', 2, 8, 0);
    EXPECT_EQ(none->rows[0].values[1].bytes, nullptr);
    free_attributes(&none);
}

TEST(GcoAttributeValues, TextPathsTreatTheMaskRowAsHoldingNoText)
{
    for (char letter : {'t', 'i'}) {
        SCOPED_TRACE(letter);
        Slot s;
        fill_with_mask(&s, letter);
        // The bit count 20 is never read as a text.
        EXPECT_EQ(get_text_attribute(s.slots(), 0, 1), nullptr);
        char* texts[2] = {nullptr, nullptr};
        int n = 2;
        EXPECT_EQ(get_text_attribute_values(s.slots(), 0, 0, &n, texts), -1);
        EXPECT_EQ(texts[0], nullptr);
        const char* two[2] = {"a", "b"};
        EXPECT_EQ(set_text_attribute_values(s.slots(), 0, 0, 2, two), -1);
        EXPECT_EQ(s.row(0).values[0].i, 20);
        EXPECT_EQ(s.row(0).values[1].bytes[2], 0xa0);
        // Growing the row releases its bits as a free does, leaving empty cells.
        ASSERT_EQ(resize_attribute_values(s.slots(), 0, 0, 4, letter), 0);
        EXPECT_EQ(s.row(0).nvalues, 2);
        EXPECT_EQ(s.row(0).values[0].raw, 0);
        EXPECT_EQ(s.row(0).values[1].bytes, nullptr);
        // The text row after it is read as before.
        char* tag = get_text_attribute(s.slots(), 0, 1001);
        EXPECT_STREQ(tag, "FRONT");
        std::free(tag);
    }
}

TEST(GcoAttributeValues, FindResizeAndSetByRow)
{
    Slot s;
    fill_with_mask(&s, 't');
    GCO_Attributes* more = create_attributes(1900, 1, 1002, 'u', "R2", 'd', 1, 9.0);
    ASSERT_EQ(add_attribute_record(s.slots(), 0, more), 0);
    free_attributes(&more);

    struct Find {
        int code, row, result;
    } finds[] = {{1, 0, 0}, {1001, 1, 0}, {1002, 2, 0}, {7, -5, -1}};
    for (const Find& f : finds) {
        int row = -5;
        EXPECT_EQ(find_attribute(s.slots(), 0, f.code, &row), f.result) << f.code;
        EXPECT_EQ(row, f.row) << f.code; // the first row of the code; untouched when absent
    }
    int row = -5;
    GCO_Data bare{-1, -1, nullptr, nullptr, nullptr, nullptr};
    EXPECT_EQ(find_attribute(&bare, 0, 1, &row), -1);
    EXPECT_EQ(find_attribute(nullptr, 0, 1, &row), -1);

    // Resize: a row of another letter or outside the list is refused; a row already big enough
    // keeps its values and count.
    EXPECT_EQ(resize_attribute_values(s.slots(), 0, 2, 3, 't'), -1);
    EXPECT_EQ(resize_attribute_values(s.slots(), 0, 4, 3, 'd'), -1);
    EXPECT_EQ(resize_attribute_values(s.slots(), 0, 2, -1, 'd'), -1);
    EXPECT_EQ(resize_attribute_values(s.slots(), 0, 2, 32768, 'd'), -1);
    const GCO_Value_Cell* kept = s.row(2).values;
    EXPECT_EQ(resize_attribute_values(s.slots(), 0, 2, 1, 'd'), 0);
    EXPECT_EQ(s.row(2).values, kept);
    EXPECT_EQ(s.row(2).nvalues, 2);
    EXPECT_EQ(s.row(2).values[1].d, 2.5);

    // Reals: growing gives new cells with the values; shrinking keeps the array.
    const double three[3] = {-1.0, 0.25, 8.0};
    ASSERT_EQ(set_real_attribute_values(s.slots(), 0, 2, 3, three), 0);
    EXPECT_EQ(s.row(2).nvalues, 3);
    EXPECT_EQ(s.row(2).values[2].d, 8.0);
    ASSERT_EQ(set_real_attribute_values(s.slots(), 0, 2, 1, &three[1]), 0);
    EXPECT_EQ(s.row(2).nvalues, 1);
    EXPECT_EQ(s.row(2).values[0].d, 0.25);
    EXPECT_EQ(set_real_attribute_values(s.slots(), 0, 1, 1, three), -1); // a text row

    // Texts: grow to three independent copies, read back what fits.
    const char* names[3] = {"one", "twotwo", nullptr};
    ASSERT_EQ(set_text_attribute_values(s.slots(), 0, 1, 3, names), 0);
    char* out[3] = {};
    int n = 2;
    EXPECT_EQ(get_text_attribute_values(s.slots(), 0, 1, &n, out), -1); // 2 of 3 copied
    EXPECT_EQ(n, 2);
    EXPECT_STREQ(out[1], "twotwo");
    EXPECT_NE(out[1], s.row(1).values[1].t);
    std::free(out[0]);
    std::free(out[1]);
    n = 3;
    EXPECT_EQ(get_text_attribute_values(s.slots(), 0, 1, &n, out), 0);
    EXPECT_EQ(n, 3);
    EXPECT_STREQ(out[2], ""); // a null text is stored empty
    for (char* t : out) std::free(t);
    n = 3;
    EXPECT_EQ(get_text_attribute_values(s.slots(), 0, 2, &n, out), -1); // a real row
    EXPECT_EQ(get_text_attribute_values(s.slots(), 0, 9, &n, out), -1);
}

TEST(GcoAttributeValues, MergesThatStoreNothingReportFailure)
{
    // A list of 32767 rows takes no more: the merge refuses the row and says so.
    Slot s;
    s.data.attributes = create_attributes(0, 0);
    s.data.attributes->count = GCO_MAX_INT16_COUNT;
    s.data.attributes->rows =
        static_cast<GCO_Attribute*>(std::calloc(GCO_MAX_INT16_COUNT, sizeof(GCO_Attribute)));
    std::string refused = "\n%GCO_ERR% 3 in Function [modify_attributes]\n"
                          " [BAD ARGUMENT SENT TO MODIFYLIB]\n";
    EXPECT_EQ(out_of([&] { EXPECT_EQ(add_int_attribute_k_u(s.slots(), 0, 5, "X", 1, 'k'), -1); }),
              refused);
    EXPECT_EQ(s.data.attributes->count, GCO_MAX_INT16_COUNT);

    // The read-leg code on a design slot whose full list lacks it.
    GCO_Block block{nullptr, 0, 0, -1};
    ASSERT_EQ(expand_gco_block(&block, 1), 0);
    block.num_ents = 1;
    block.gco_data[0].header = create_entity_header(600, GCO_DESIGN, 0, 'm', 'n', 'n', 'n');
    block.gco_data[0].entity = create_design(-1);
    std::swap(block.gco_data[0].attributes, s.data.attributes);
    EXPECT_EQ(out_of([&] { EXPECT_EQ(set_gco_read_leg_code(&block, 6), -1); }), refused);
    free_gco_block(&block);

    // Memory running out during the merge.
    Slot t;
    ASSERT_EQ(add_int_attribute_k_u(t.slots(), 0, 5, "X", 1, 'k'), 0);
    GCO_Attributes* row = create_attributes(1900, 1, 6, 'k', "Y", 'i', 1, 2);
    for (long budget = 0; budget < 2; ++budget) {
        out_of([&] {
            gco_fail_allocations_after(budget);
            EXPECT_EQ(add_attribute_record(t.slots(), 0, row), -1) << budget;
            gco_fail_allocations_after(-1);
        });
        EXPECT_EQ(t.data.attributes->count, 1);
    }
    EXPECT_EQ(add_attribute_record(t.slots(), 0, row), 0);
    EXPECT_EQ(t.data.attributes->count, 2);
    // Into a slot without a list the row arrives through a copy.
    Slot u;
    out_of([&] {
        gco_fail_allocations_after(0);
        EXPECT_EQ(add_attribute_record(u.slots(), 0, row), -1);
        gco_fail_allocations_after(-1);
    });
    EXPECT_EQ(u.data.attributes, nullptr);
    free_attributes(&row);
}

TEST(GcoAttributeValues, MaskRowsFromEveryArgumentFormOwnOnlyTheirBuffer)
{
    unsigned char bits[2] = {0x5a, 0x01}; // 9 bits: two bytes
    const char* as_pointers[3] = {reinterpret_cast<const char*>(intptr_t{9}),
                                  reinterpret_cast<const char*>(bits), "extra"};
    const int32_t as_ints[2] = {9, 77};
    struct Case {
        const char* what;
        std::function<GCO_Attributes*()> make;
        bool has_buffer;
    } cases[] = {
        // A third value of a mask row owns nothing: it is read past.
        {"1900 't' with a third value",
         [&] {
             return create_attributes(1900, 1, 1, 'k', "MASK", 't', 3, as_pointers[0], bits,
                                      "extra");
         },
         true},
        {"1902 't'",
         [&] { return create_attributes(1902, 1, 1, 'k', "MASK", 't', 2, as_pointers); }, true},
        // An int array carries no buffer: 77 is never taken for one.
        {"1902 'i'", [&] { return create_attributes(1902, 1, 1, 'k', "MASK", 'i', 2, as_ints); },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GCO_Attributes* list = c.make();
        ASSERT_NE(list, nullptr);
        const GCO_Attribute& row = list->rows[0];
        EXPECT_EQ(row.values[0].i, 9);
        if (c.has_buffer) {
            ASSERT_NE(row.values[1].bytes, nullptr);
            EXPECT_NE(row.values[1].bytes, bits);
            EXPECT_EQ(row.values[1].bytes[0], 0x5a);
            EXPECT_EQ(row.values[1].bytes[1], 0x01);
        } else {
            EXPECT_EQ(row.values[1].bytes, nullptr);
        }
        GCO_Attributes* copy = copy_attributes(&list);
        EXPECT_TRUE(attributes_equal(list, copy));
        free_attributes(&copy);
        free_attributes(&list);
    }
    // Memory running out after the row took the caller's buffer: nothing of the caller's is
    // released, nothing of the row's is left (list, rows, cells, then the buffer copy).
    for (long budget = 0; budget < 4; ++budget) {
        GCO_Attributes* list = nullptr;
        out_of([&] {
            gco_fail_allocations_after(budget);
            list =
                create_attributes(1900, 1, 1, 'k', "MASK", 't', 3, as_pointers[0], bits, "extra");
            gco_fail_allocations_after(-1);
        });
        EXPECT_EQ(list, nullptr) << budget;
    }
    EXPECT_EQ(bits[0], 0x5a);
}

TEST(GcoAttributeValues, RemovingACodeKeepsTheListWhenMemoryRunsOut)
{
    Slot s;
    fill_with_mask(&s, 't');
    GCO_Attributes* before = copy_attributes(&s.data.attributes);
    for (long budget = 0; budget < 5; ++budget) {
        out_of([&] {
            gco_fail_allocations_after(budget);
            modify_attributes(&s.data.attributes, 'g', 1001);
            gco_fail_allocations_after(-1);
        });
        EXPECT_TRUE(attributes_equal(s.data.attributes, before)) << budget;
    }
    modify_attributes(&s.data.attributes, 'g', 1001);
    ASSERT_EQ(s.data.attributes->count, 2);
    EXPECT_EQ(s.row(0).code, 1);
    EXPECT_EQ(s.row(0).values[1].bytes[0], 0xff);
    EXPECT_EQ(s.row(1).code, 1002);
    free_attributes(&before);
}

// The mask row's cells are a bit count and a buffer: the int getter refuses
// it rather than hand out the buffer's address as an int, and writes nothing.
TEST(GcoAttributeValues, IntGetterRefusesTheMaskRow)
{
    for (char letter : {'t', 'i'}) {
        SCOPED_TRACE(letter);
        Slot s;
        fill_with_mask(&s, letter);
        int32_t out[2] = {-7, -7};
        int n = 2;
        EXPECT_EQ(get_int_attribute_values(s.slots(), 0, 0, &n, out), -1);
        EXPECT_EQ(out[0], -7);
        EXPECT_EQ(out[1], -7);
        EXPECT_EQ(s.row(0).values[1].bytes[2], 0xa0); // the row is left as it was
    }
    // An ordinary int row is read as before.
    Slot s;
    GCO_Attributes* list = create_attributes(1900, 1, 1003, 'u', "I", 'i', 2, 4, 5);
    ASSERT_EQ(add_attribute_record(s.slots(), 0, list), 0);
    free_attributes(&list);
    int32_t out[2] = {0, 0};
    int n = 2;
    EXPECT_EQ(get_int_attribute_values(s.slots(), 0, 0, &n, out), 0);
    EXPECT_EQ(n, 2);
    EXPECT_EQ(out[0], 4);
    EXPECT_EQ(out[1], 5);
}

TEST(GcoAttributeNames, OneHeldCopyPerNameCutAtItsSize)
{
    const std::string long_name(120, 'N');
    struct Case {
        const char* text;
        const char* held;
    } cases[] = {
        {nullptr, ""},
        {"", ""},
        {"COLOUR", "COLOUR"},
        {long_name.c_str(), nullptr}, // its first 79 characters
    };
    const std::string cut(GCO_ATTR_NAME_SIZE - 1, 'N');
    for (const Case& c : cases) {
        const char* a = gco_attribute_name(c.text);
        ASSERT_NE(a, nullptr);
        EXPECT_STREQ(a, c.held != nullptr ? c.held : cut.c_str());
        // Another buffer with the same text gives the same copy.
        const std::string again = c.text != nullptr ? c.text : "";
        EXPECT_EQ(gco_attribute_name(again.c_str()), a);
    }
    EXPECT_EQ(gco_attribute_name(cut.c_str()), gco_attribute_name(long_name.c_str()));
    // Thousands of names, beyond the first table and text chunk: each keeps its copy and text.
    std::vector<const char*> held;
    for (int i = 0; i < 5000; ++i)
        held.push_back(gco_attribute_name(("NAME_" + std::to_string(i) + long_name).c_str()));
    for (int i = 0; i < 5000; ++i) {
        const std::string text = ("NAME_" + std::to_string(i) + long_name).substr(0, 79);
        EXPECT_STREQ(held[i], text.c_str());
        ASSERT_EQ(gco_attribute_name(text.c_str()), held[i]);
    }
}

TEST(GcoAttributeNames, RowsHoldTheSharedNameAndCompareByText)
{
    Slot a, b;
    char name[] = "MATERIAL";
    ASSERT_EQ(add_int_attribute_k_u(a.slots(), 0, 77, name, 5, 'k'), 0);
    name[0] = 'X'; // the caller's buffer is not the row's
    ASSERT_EQ(add_int_attribute_k_u(b.slots(), 0, 77, "MATERIAL", 5, 'k'), 0);
    EXPECT_STREQ(a.row(0).name, "MATERIAL");
    EXPECT_EQ(a.row(0).name, b.row(0).name);
    EXPECT_TRUE(attributes_equal(a.data.attributes, b.data.attributes));
    // A row laid out by hand with no name reads as the empty name.
    GCO_Attribute bare{'k', 'i', 0, 77, nullptr, nullptr}, named{'k', 'i', 0, 77, "", nullptr};
    GCO_Attributes x{1, &bare}, y{1, &named};
    EXPECT_TRUE(attributes_equal(&x, &y));
    GCO_Attributes* copy = copy_attributes(&a.data.attributes);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->rows[0].name, a.row(0).name);
    free_attributes(&copy);
}

// The header, relations and attributes sections of an entity frame.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "gco/store/attributes.h"
#include "gco/store/records.h"
#include "tests/store_ops/neutral_file/reader_support.h"

using namespace kvn_test;

namespace {

class ReaderSections : public Reader_Test {
protected:
    // A file of one point whose frame holds the header, relations and attributes given.
    int read_frame(const std::string& header, const std::string& relations,
                   const std::string& attributes, Read_Block& read)
    {
        return read_bytes("KWC ZID ,9,1,1\n#0,0,0," + header + "," + relations + "," + attributes +
                              "\n1,0,0,0\n",
                          read);
    }
    int read_rows(const std::string& rows, Read_Block& read)
    {
        return read_frame("2,1,0,109,0,121,121,110", "10,0", rows, read);
    }
};

TEST_F(ReaderSections, HeaderForms)
{
    Read_Block read;
    ASSERT_EQ(read_frame("2,1,7,109,42,115,110,103", "10,0", "1,0", read), 1);
    const GCO_Header* h = read.slot(0).header;
    EXPECT_EQ(h->entity_type, GCO_POINT);
    EXPECT_EQ(h->layer_number, 7);
    EXPECT_EQ(h->realm, 'm');
    EXPECT_EQ(h->realm_id, 42);
    EXPECT_EQ(h->status, 's');
    EXPECT_EQ(h->visible, 'n');
    EXPECT_EQ(h->usage, 'g');
    // Form 1 has no realm id: status, visible and usage follow the realm.
    ASSERT_EQ(read_frame("1,1,7,109,115,110,103", "10,0", "1,0", read), 1);
    h = read.slot(0).header;
    EXPECT_EQ(h->realm_id, 0);
    EXPECT_EQ(h->status, 's');
    EXPECT_EQ(h->visible, 'n');
    EXPECT_EQ(h->usage, 'g');
    // A header cut short is made from what was read, and the entity fails.
    EXPECT_EQ(read_bytes("KWC ZID ,9,1,1\n#0,0,0,2,1,7\n", read), -1);
    ASSERT_NE(read.slot(0).header, nullptr);
    EXPECT_EQ(read.slot(0).header->layer_number, 7);
}

TEST_F(ReaderSections, Relations)
{
    Read_Block read;
    ASSERT_EQ(read_frame("2,1,0,109,0,121,121,110", "10,0", "1,0", read), 1);
    EXPECT_EQ(read.slot(0).relations, nullptr);
    ASSERT_EQ(read_frame("2,1,0,109,0,121,121,110", "10,2,107,1022,5,117,7,-1", "1,0", read), 1);
    const GCO_Relations* r = read.slot(0).relations;
    ASSERT_NE(r, nullptr);
    ASSERT_EQ(r->count, 2);
    EXPECT_EQ(r->entries[0].flag, 'k');
    EXPECT_EQ(r->entries[0].code, 1022);
    EXPECT_EQ(r->entries[0].value, 5);
    EXPECT_EQ(r->entries[1].flag, 'u');
    EXPECT_EQ(r->entries[1].value, -1);
    // Counts kept in 16 bits, and counts the file cannot hold, fail the entity.
    for (const char* relations : {"10,-1", "10,40000", "10,3,107,1,1"}) {
        SCOPED_TRACE(relations);
        EXPECT_EQ(read_frame("2,1,0,109,0,121,121,110", relations, "1,0", read), -1);
    }
}

TEST_F(ReaderSections, AttributeRowsByCodeAndLetter)
{
    Read_Block read;
    // A text row, a float row, a row of a letter without values, then a row of ints.
    ASSERT_EQ(read_rows("1,4,107,1001,3,TAG,116,1,3,abc,117,9,1,F,102,1,0.5,"
                        "107,5,1,Q,113,4,107,6,1,I,105,2,-3,70000",
                        read),
              1)
        << progress();
    const GCO_Attributes* a = read.slot(0).attributes;
    ASSERT_NE(a, nullptr);
    ASSERT_EQ(a->count, 4);
    EXPECT_STREQ(a->rows[0].name, "TAG");
    EXPECT_STREQ(a->rows[0].values[0].t, "abc");
    EXPECT_EQ(a->rows[1].unknown, 'u');
    EXPECT_EQ(a->rows[1].values[0].f, 0.5f);
    EXPECT_EQ(a->rows[2].value_type, 'q');
    EXPECT_EQ(a->rows[2].nvalues, 4);
    EXPECT_EQ(a->rows[3].code, 6);
    EXPECT_EQ(a->rows[3].values[0].i, -3);
    EXPECT_EQ(a->rows[3].values[1].i, 70000);
}

TEST_F(ReaderSections, PositionalRows)
{
    Read_Block read;
    // The visibility mask: 12 bits in (12 + 8) / 8 = 2 bytes, each an int of its own.
    ASSERT_EQ(read_rows("1,1,107,1,4,MASK,105,2,12,-91,128", read), 1) << progress();
    const GCO_Attribute& mask = read.slot(0).attributes->rows[0];
    EXPECT_EQ(mask.values[0].i, 12);
    EXPECT_EQ(mask.values[1].bytes[0], 0xA5);
    EXPECT_EQ(mask.values[1].bytes[1], 0x80);
    // Eight values typed by their place.
    ASSERT_EQ(read_rows("1,1,107,2,3,VIS,105,8,1,2,0.25,4,-0.5,6,7,8", read), 1);
    const GCO_Attribute& vis = read.slot(0).attributes->rows[0];
    EXPECT_EQ(vis.values[1].i, 2);
    EXPECT_EQ(vis.values[2].d, 0.25);
    EXPECT_EQ(vis.values[4].d, -0.5);
    EXPECT_EQ(vis.values[7].i, 8);
    // A mask of another count, or a positional row of another count, fails the entity.
    for (const char* rows :
         {"1,1,107,1,4,MASK,105,3,12,1,2", "1,1,107,2,3,VIS,105,7,1,2,0.25,4,-0.5,6,7"}) {
        SCOPED_TRACE(rows);
        EXPECT_EQ(read_rows(rows, read), -1);
    }
}

// Every value type letter on each kind of row: the cells hold what the letter says, or the row
// is refused and the entity fails. The mask and visibility rows take only the letters of their
// layout; a number read for another letter must never be held where a pointer is (freeing the
// block would free it, and the mask's users would read through it).
TEST_F(ReaderSections, EveryLetterOnEveryRowKind)
{
    struct Case {
        std::string row;                                 // after the flag
        std::function<bool(const GCO_Attribute&)> cells; // null: the row is refused
    };
    const std::string vis = ",8,0,-1,0.5,3,0.25,1,2,3";
    const std::string mask = ",2,9,1,2";
    auto mask_cells = [](const GCO_Attribute& a) {
        return a.values[0].i == 9 && a.values[1].bytes[0] == 1 && a.values[1].bytes[1] == 2;
    };
    std::vector<Case> cases = {
        {"9,1,X,99,1,65", [](const GCO_Attribute& a) { return a.values[0].c == 'A'; }},
        {"9,1,X,100,1,2.5", [](const GCO_Attribute& a) { return a.values[0].d == 2.5; }},
        {"9,1,X,102,1,0.5", [](const GCO_Attribute& a) { return a.values[0].f == 0.5f; }},
        {"9,1,X,102,1,1e300", nullptr}, // beyond single precision
        {"9,1,X,105,1,-7", [](const GCO_Attribute& a) { return a.values[0].i == -7; }},
        {"9,1,X,115,1,-3", [](const GCO_Attribute& a) { return a.values[0].s == -3; }},
        {"9,1,X,116,1,3,abc",
         [](const GCO_Attribute& a) { return std::string(a.values[0].t) == "abc"; }},
        {"9,1,X,120,2", [](const GCO_Attribute& a) { return a.values[1].raw == 0; }},
        {"1,4,MASK,105" + mask, mask_cells},
        {"1,4,MASK,116" + mask, mask_cells},
        {"2,3,VIS,105" + vis,
         [](const GCO_Attribute& a) {
             return a.values[1].i == -1 && a.values[2].d == 0.5 && a.values[7].i == 3;
         }},
    };
    // The other letters on the mask and the visibility rows.
    for (const char* letter : {"99", "100", "102", "115", "120"})
        cases.push_back({std::string("1,4,MASK,") + letter + mask, nullptr});
    for (const char* letter : {"99", "100", "102", "115", "116", "120"})
        cases.push_back({std::string("2,3,VIS,") + letter + vis, nullptr});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        Read_Block read;
        const int result = read_rows("1,1,107," + c.row, read);
        if (c.cells == nullptr) {
            EXPECT_EQ(result, -1);
            continue;
        }
        ASSERT_EQ(result, 1) << progress();
        const GCO_Attributes* a = read.slot(0).attributes;
        ASSERT_NE(a, nullptr);
        EXPECT_TRUE(c.cells(a->rows[0]));
    }
}

TEST_F(ReaderSections, RowsThatCannotBeHeld)
{
    Read_Block read;
    std::string long_name(100, 'n');
    // Written as the writer would, over lines of 80 characters.
    ASSERT_EQ(read_rows("1,1,107,9,100,\n" + long_name.substr(0, 80) + "\n" + long_name.substr(80) +
                            ",105,1,1",
                        read),
              1);
    EXPECT_EQ(std::string(read.slot(0).attributes->rows[0].name), long_name.substr(0, 79));
    const std::vector<std::string> failing = {
        "1,-2",                             // a negative row count
        "1,40000",                          // beyond 16 bits
        "1,1,107,9,1,X,115,1,70000",        // a short value beyond 16 bits
        "1,1,107,9,1,X,105,-1",             // a negative value count
        "1,1,107,9,1,X,100,30000,1",        // more doubles than the file holds
        "1,1,107,9,1,X,105,2,1,x",          // a value that is no number
        "1,1,107,1,4,MASK,105,2,1000000,1", // more mask bytes than the file holds
    };
    // Rows of a letter without values hold cells the file does not pay for: a few fit, but not
    // 32767 of 8 bytes in each of ten rows of a file of a few hundred bytes.
    std::string cheap = "1,10";
    for (int i = 0; i < 10; ++i) cheap += ",107,9,1,X,113,32767";
    EXPECT_EQ(read_rows(cheap, read), -1);
    ASSERT_EQ(read_rows("1,2,107,9,1,X,113,32767,107,9,1,X,113,32767", read), 1);
    for (const std::string& rows : failing) {
        SCOPED_TRACE(rows);
        EXPECT_EQ(read_rows(rows, read), -1);
    }
}

} // namespace

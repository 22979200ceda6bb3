// The neutral file's framing: the two forms, the encodings of the items, the 80-character lines,
// the frame of every gco id, the kinds that are not written, failures and the completion report.
#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <string>
#include <sys/resource.h>
#include <unistd.h>

#include "store_ops/neutral_file/neutral_bodies.h"
#include "store_ops/neutral_file/neutral_writer.h"
#include "gco/store/records.h"
#include "tests/support/store/kvn_test_support.h"

using kvn_test::lines_of;
using kvn_test::Model;
using kvn_test::Scratch;

namespace {

// Checks the writer on three levels: single encoder calls, the frames and bodies of whole models,
// and the way put_gco ends when a write fails or omits something. Encoder tests pass their calls
// to binary_of or text_of, which open a scratch file, run the calls, close it and return what was
// written. Model tests go through written or put_gco and compare lines, result, write_status and
// the progress log. Modes such as quiet_mode, viewer_mode and units_factor are globals, so a test
// sets the ones it depends on before it writes.
class NeutralFile : public kvn_test::Writer_Test {};

// The bytes the encoders give for the calls, in the binary form.
template <class Calls>
std::string binary_of(Calls calls)
{
    Scratch f;
    GcoFileWriter w;
    EXPECT_EQ(open_gco_file(f.path.c_str(), KVN_MODE_BINARY, &w), 0);
    calls(&w);
    // The close has to come before the content is read, because bytes still in the writer's buffer
    // reach the file only then.
    EXPECT_EQ(close_gco_file(&w), 0);
    return f.content().substr(KVN_MAGIC_SIZE);
}

// The lines the encoders give for the calls, in the text form, without the magic's line.
template <class Calls>
std::vector<std::string> text_of(Calls calls)
{
    Scratch f;
    GcoFileWriter w;
    EXPECT_EQ(open_gco_file(f.path.c_str(), KVN_MODE_TEXT, &w), 0);
    // Ends the magic's line before the calls run. Without the flush the first items would share
    // that line and be lost when it is erased below.
    EXPECT_EQ(flush_gco_record(&w), 0);
    calls(&w);
    EXPECT_EQ(close_gco_file(&w), 0);
    std::vector<std::string> lines = lines_of(f.content());
    lines.erase(lines.begin());
    return lines;
}

// Takes ints so that values above 127 can be listed without a narrowing error, and appends them
// one by one so that zero bytes stay in the string.
std::string bytes(std::initializer_list<int> values)
{
    std::string s;
    for (int v : values) s.push_back((char)v);
    return s;
}

} // namespace

TEST_F(NeutralFile, TextFormOfTheExampleModel)
{
    Model m(6);
    // Only slot 5 gets a record. The 'n' comes back in its frame as 110 and the 3 as the item
    // after the entity type.
    GCO_Data& s = m.put(5, GCO_POINT, create_point(GCO_POINT_XYZ, 10.0, 20.5, 0.0), 'n', 3);
    s.he_id = 17;
    // Zero ids must be written as 0 and not be taken for unset ones: compare "#0,0,0" with
    // "#1,-1,-1" below.
    m.slot(0).he_id = 0;
    m.slot(0).tg_id = 0;
    // Starts at a value that neither success (0) nor failure (-1) gives, so the check shows that
    // the result was really set.
    int result = -7;
    std::vector<std::string> lines = lines_of(written(m, KVN_MODE_TEXT, &result));
    EXPECT_EQ(result, 0);
    // One header line, six frames and one body, since only slot 5 has something to write after its
    // frame.
    ASSERT_EQ(lines.size(), 8u);
    // After the magic and the 9 come the slot count, 6, and the units factor, 1.
    EXPECT_EQ(lines[0], "KWC ZID ,9,6,1");
    // Slots without header get one of type 0, usage 'g', and no body.
    EXPECT_EQ(lines[1], "#0,0,0,2,0,0,109,0,121,121,103,10,0,1,0");
    EXPECT_EQ(lines[2], "#1,-1,-1,2,0,0,109,0,121,121,103,10,0,1,0");
    // Here 17 is the he_id set above, and -1 stands for the tg_id that was left unset.
    EXPECT_EQ(lines[6], "#5,17,-1,2,1,3,109,0,121,121,110,10,0,1,0");
    EXPECT_EQ(lines[7], "1,10,20.5,0");
    // Writing changes the model itself: the five slots that had no header own one afterwards. The
    // assertion stops the test before a null header is dereferenced.
    for (int id = 0; id < 5; ++id) {
        ASSERT_NE(m.slot(id).header, nullptr) << id;
        EXPECT_EQ(m.slot(id).header->entity_type, GCO_EMPTY);
        EXPECT_EQ(m.slot(id).header->usage, 'g');
    }
    EXPECT_EQ(run_status.write_status, 0);
}

TEST_F(NeutralFile, BinaryEncodings)
{
    // An id is the byte 0x23 ('#') and three bytes, highest first, as long as it fits in 24 bits.
    // The largest such id is 16777215.
    EXPECT_EQ(binary_of([](GcoFileWriter* w) { put_gco_id(w, 5); }), bytes({0x23, 0, 0, 5}));
    EXPECT_EQ(binary_of([](GcoFileWriter* w) { put_gco_id(w, 16777215); }),
              bytes({0x23, 0xFF, 0xFF, 0xFF}));
    // One past the 24-bit range the marker is dropped and the id is a plain four-byte int.
    // Negative ids take the same path.
    EXPECT_EQ(binary_of([](GcoFileWriter* w) { put_gco_id(w, 16777216); }), bytes({1, 0, 0, 0}));
    EXPECT_EQ(binary_of([](GcoFileWriter* w) { put_gco_id(w, -1); }),
              bytes({0xFF, 0xFF, 0xFF, 0xFF}));
    EXPECT_EQ(binary_of([](GcoFileWriter* w) { put_gco_int(w, -1); }),
              bytes({0xFF, 0xFF, 0xFF, 0xFF}));
    // The highest byte comes first, whatever the byte order of the machine that writes.
    EXPECT_EQ(binary_of([](GcoFileWriter* w) { put_gco_int(w, 0x01020304); }), bytes({1, 2, 3, 4}));
    EXPECT_EQ(binary_of([](GcoFileWriter* w) { put_gco_double(w, 0.1); }),
              bytes({0x3F, 0xB9, 0x99, 0x99, 0x99, 0x99, 0x99, 0x9A}));
    EXPECT_EQ(binary_of([](GcoFileWriter* w) { put_gco_byte(w, (char)0xFF); }), bytes({0xFF}));
    // Shorts fill four bytes like ints. The signed one extends its sign, so -2 begins with FF
    // bytes, while the unsigned 0xFFFE is filled up with zeros.
    EXPECT_EQ(binary_of([](GcoFileWriter* w) { put_gco_short(w, -2); }),
              bytes({0xFF, 0xFF, 0xFF, 0xFE}));
    EXPECT_EQ(binary_of([](GcoFileWriter* w) { put_gco_ushort(w, 0xFFFE); }),
              bytes({0, 0, 0xFF, 0xFE}));
    // Strings carry their bytes as they are, line ends included.
    EXPECT_EQ(binary_of([](GcoFileWriter* w) { put_gco_string(w, "a\nb"); }),
              bytes({0, 0, 0, 3, 'a', '\n', 'b'}));
    // A null string is written as one of length zero, so a reader still finds its count.
    EXPECT_EQ(binary_of([](GcoFileWriter* w) { put_gco_string(w, nullptr); }), bytes({0, 0, 0, 0}));
}

TEST_F(NeutralFile, BinaryStreamIsNotAlignedToItsBuffer)
{
    // 201 ints: the 800-byte buffer is written out full, the last 4 bytes at the close.
    std::string out = binary_of([](GcoFileWriter* w) {
        for (int i = 0; i < 201; ++i) put_gco_int(w, i);
    });
    // The 8 added is the magic at the head of the file and the 8 subtracted is its removal by
    // binary_of, which leaves 201 * 4 = 804 bytes.
    ASSERT_EQ(out.size(), 8u + 201u * 4u - 8u);
    // Offset 792 here is offset 800 in the file. The ints 0 to 197 take 792 bytes, so the value
    // found there must be 198; a byte lost or doubled at the buffer's edge would shift it.
    EXPECT_EQ(out.substr(800 - 8, 4), bytes({0, 0, 0, 198}));
    EXPECT_EQ(out.substr(out.size() - 4), bytes({0, 0, 0, 200}));
}

TEST_F(NeutralFile, TextDoublesReadBackToTheirOwnBits)
{
    // The text is as short as exact reading allows: 0.1 stays "0.1" and 1/3 needs sixteen digits,
    // but 4/3 needs seventeen.
    struct Case {
        double value;
        const char* text;
    } cases[] = {
        {25.4, "25.4"},
        {1.0 / 3.0, "0.3333333333333333"},
        {0.1, "0.1"},
        {-0.0, "-0"},
        {1e20, "1e+20"},
        // Sixteen digits would read back one unit off, or beyond the range.
        {4.0 / 3.0, "1.3333333333333333"},
        {DBL_MAX, "1.7976931348623157e+308"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::vector<std::string> lines =
            text_of([&](GcoFileWriter* w) { put_gco_double(w, c.value); });
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0], c.text);
        double back = std::strtod(lines[0].c_str(), nullptr);
        // Compares bits and not values, because -0.0 == 0.0 holds and would hide a lost sign.
        EXPECT_EQ(std::memcmp(&back, &c.value, sizeof back), 0);
    }
}

TEST_F(NeutralFile, TextItemsAndTheirSeparators)
{
    // Items are parted by commas. A byte is the decimal of its signed value, so 0xFF gives -1 and
    // 'm' gives 109. A string is its length, a comma and its characters, which makes an empty one
    // followed by 6 read "0,,6". Each line end character becomes one blank, so "a\r\nb" keeps its
    // count of 4.
    struct Case {
        const char* what;
        void (*calls)(GcoFileWriter*);
        std::vector<std::string> lines;
    } cases[] = {
        {"byte above 127",
         [](GcoFileWriter* w) { put_gco_byte(w, (char)0xFF), put_gco_byte(w, 'm'); },
         {"-1,109"}},
        {"empty string",
         [](GcoFileWriter* w) { put_gco_string(w, ""), put_gco_int(w, 6); },
         {"0,,6"}},
        {"line ends as blanks",
         [](GcoFileWriter* w) { put_gco_int(w, 1), put_gco_string(w, "a\r\nb"); },
         {"1,4,a  b"}},
        {"id", [](GcoFileWriter* w) { put_gco_int(w, 3), put_gco_id(w, 12); }, {"3,#12"}},
        {"shorts widened",
         [](GcoFileWriter* w) { put_gco_short(w, -3), put_gco_ushort(w, 65535); },
         {"-3,65535"}},
        {"point list",
         [](GcoFileWriter* w) {
             // The array lives inside the lambda because the table holds plain function pointers,
             // and only a lambda without captures converts to one.
             const double p[6] = {1, 2, 3, 4, 5, 6};
             put_gco_point_list(w, 2, p);
         },
         {"2,1,2,3,4,5,6"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(text_of(c.calls), c.lines);
    }
}

TEST_F(NeutralFile, TextLinesNeverPassEightyCharacters)
{
    // After "1,100," a 100-character string does not fit: it starts a line and runs over two.
    std::string hundred(100, 'x');
    // Marks the 80th character, so that the check shows exactly where the string is broken.
    hundred[79] = 'y';
    std::vector<std::string> lines = text_of([&](GcoFileWriter* w) {
        put_gco_int(w, 1);
        put_gco_string(w, hundred.c_str());
        put_gco_int(w, 7);
    });
    ASSERT_EQ(lines.size(), 3u);
    // The line ends early after six characters: the string is moved down whole before it is split,
    // and the comma before it stays behind.
    EXPECT_EQ(lines[0], "1,100,");
    EXPECT_EQ(lines[1], std::string(79, 'x') + "y");
    // The 20 characters left over do not close their line; the next item follows on it.
    EXPECT_EQ(lines[2], std::string(20, 'x') + ",7");

    // Values of 1 and 2 digits filling exactly 80 characters: the next comma starts a line.
    lines = text_of([](GcoFileWriter* w) {
        // These four items make "3,38,5,6", 8 characters. With the 24 items of a comma and two
        // digits, 72 more, the line holds exactly 80.
        put_gco_int(w, 3), put_gco_int(w, 38), put_gco_int(w, 5), put_gco_int(w, 6);
        for (int v = 10; v < 34; ++v) put_gco_int(w, v); // 24 items of 3 characters
        put_gco_int(w, 34);
    });
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].size(), 80u);
    EXPECT_EQ(lines[0].substr(0, 13), "3,38,5,6,10,1");
    // The comma is placed on its own, apart from its value, so it can open a line. Joining the
    // lines with nothing between them still gives the right item sequence.
    EXPECT_EQ(lines[1], ",34");

    // At 78 characters the comma still fits and the value moves to the next line.
    lines = text_of([](GcoFileWriter* w) {
        // One item fewer than above: "3,38,5" is 6 characters, and 72 more make 78. The comma is
        // the 79th, and "34" would end at 81.
        put_gco_int(w, 3), put_gco_int(w, 38), put_gco_int(w, 5);
        for (int v = 10; v < 34; ++v) put_gco_int(w, v);
        put_gco_int(w, 34);
    });
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].size(), 79u);
    EXPECT_EQ(lines[0].back(), ',');
    EXPECT_EQ(lines[1], "34");
}

TEST_F(NeutralFile, FrameSectionsWithRelationsAndAttributes)
{
    Model m(1);
    GCO_Data& s = m.put(0, GCO_POINT, create_point(GCO_POINT_XYZ, 0.0, 0.0, 0.0));
    // Each relation is written with its letter first: 1022, 'k', 5 comes out as 107,1022,5. The 2
    // before them in the frame is their count.
    s.relations = create_relations(GCO_RELATIONS_TRIPLES, 2, 1022, 'k', 5, 7, 'u', -1);
    // A row comes out as letter, code, name length, name, value letter, value count and values.
    // The last row has a value letter the writer does not know, 'z', so its count of 3 is written
    // and no values follow.
    s.attributes = create_attributes(GCO_ATTRIBUTES_VALUES, 3, 1001, 'k', "TAG", 't', 1, "ab",
                                     80001, 'u', "MPROPS", 'd', 2, 0.5, 2.0, 9, 'k', "Q", 'z', 3);
    std::vector<std::string> lines = lines_of(written(m, KVN_MODE_TEXT));
    ASSERT_GE(lines.size(), 3u);
    // Items run on over lines of 80 characters; joined they are the frame's items in order.
    std::string frame;
    // Leaves out the header line at the front and the point's body at the end. The assertion above
    // makes sure that both are there besides the frame.
    for (size_t i = 1; i + 1 < lines.size(); ++i) frame += lines[i];
    EXPECT_EQ(frame, "#0,-1,-1,2,1,0,109,0,121,121,110,10,2,107,1022,5,117,7,-1,1,3,107,1001,"
                     "3,TAG,116,1,2,ab,117,80001,6,MPROPS,100,2,0.5,2,107,9,1,Q,122,3");
    EXPECT_EQ(lines.back(), "1,0,0,0");
}

TEST_F(NeutralFile, PositionalAttributeRows)
{
    // A mask of 10 bits is a count and (10 + 8) / 8 bytes, each as the int of its signed value.
    unsigned char mask[2] = {0x01, 0xFF};
    // All four rows are zeroed, then filled in the order letter, value letter, count, code, name
    // and cells. The output puts the code and name ahead of the value letter and count.
    GCO_Attribute rows[4] = {};
    GCO_Value_Cell mask_cells[2];
    // Unlike the cell arrays further down, mask_cells is not zeroed where it is declared, so the
    // whole cell is cleared before its int is set.
    mask_cells[0].raw = 0;
    mask_cells[0].i = 10;
    mask_cells[1].bytes = mask;
    rows[0] = {'k', 'i', 2, 1, "VIEW ENT VIS BITMASK", mask_cells};
    // The same code without its buffer is an ordinary row of its letter.
    GCO_Value_Cell bare[2] = {};
    // The second cell stays zero, so there is no buffer to read and the row is written as two
    // plain ints, 4 and 0.
    bare[0].i = 4;
    rows[1] = {'k', 'i', 2, 1, "M", bare};
    // Code 2: eight cells typed by position.
    GCO_Value_Cell eight[8] = {};
    // Cells 2 and 4 are doubles although the row's letter is 'i'. The expected run
    // 1,2,0.5,3,1.5,4,5,6 shows that for this code the position decides the type, not the letter.
    eight[0].i = 1, eight[1].i = 2, eight[2].d = 0.5, eight[3].i = 3;
    eight[4].d = 1.5, eight[5].i = 4, eight[6].i = 5, eight[7].i = 6;
    rows[2] = {'k', 'i', 8, 2, "ENT VIS ATTR", eight};
    // Too short for that: an ordinary row.
    rows[3] = {'k', 'i', 1, 2, "E", eight};
    GCO_Attributes list = {4, rows};

    std::vector<std::string> lines = text_of([&](GcoFileWriter* w) {
        int status = 0;
        put_attributes(w, &list, &status);
        EXPECT_EQ(status, 0);
    });
    std::string all;
    for (const std::string& l : lines) all += l;
    EXPECT_EQ(all, "1,4,107,1,20,VIEW ENT VIS BITMASK,105,2,10,1,-1,107,1,1,M,105,2,4,0,107,2,12,"
                   "ENT VIS ATTR,105,8,1,2,0.5,3,1.5,4,5,6,107,2,1,E,105,1,1");
}

TEST_F(NeutralFile, ValueCellsByLetter)
{
    GCO_Value_Cell cells[2] = {};
    std::vector<std::string> lines;
    // Runs one letter over the two shared cells. Both are cleared first, because a fill that sets
    // a narrow member, or only one cell, would otherwise leave bytes of the case before.
    auto cells_as = [&](char letter, void (*fill)(GCO_Value_Cell*)) {
        cells[0].raw = cells[1].raw = 0;
        fill(cells);
        return text_of([&](GcoFileWriter* w) {
            int status = 0;
            put_value_cells(w, &status, cells, 2, letter);
        });
    };
    EXPECT_EQ(cells_as('c', [](GCO_Value_Cell* c) { c[0].c = 'a', c[1].c = (char)0x80; }),
              std::vector<std::string>{"97,-128"});
    EXPECT_EQ(cells_as('f', [](GCO_Value_Cell* c) { c[0].f = 0.5f, c[1].f = -0.25f; }),
              std::vector<std::string>{"0.5,-0.25"});
    EXPECT_EQ(cells_as('s', [](GCO_Value_Cell* c) { c[0].s = -2, c[1].s = 300; }),
              std::vector<std::string>{"-2,300"});
    // An unknown letter writes nothing at all, not even a separator, so no line is left once the
    // magic's line is gone.
    EXPECT_EQ(cells_as('x', [](GCO_Value_Cell* c) { c[0].i = 1; }), std::vector<std::string>{});
    // A row without its cells still writes as many values as its count says.
    EXPECT_EQ(text_of([](GcoFileWriter* w) {
                  int status = 0;
                  put_value_cells(w, &status, nullptr, 2, 't');
              }),
              std::vector<std::string>{"0,,0,"});
}

TEST_F(NeutralFile, UnsupportedKindsAreWrittenAsEmptyHeaders)
{
    Model m(9);
    m.put(7, GCO_DESIGN_INSTANCE, nullptr);
    // As a signed byte 200 is 200 - 256 = -56, the number in the message below.
    m.put(8, 200, nullptr);
    testing::internal::CaptureStderr();
    int result = -7;
    std::vector<std::string> lines = lines_of(written(m, KVN_MODE_TEXT, &result));
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(result, 0);
    // One header line and nine frames. The two unsupported slots add no body lines.
    ASSERT_EQ(lines.size(), 10u);
    // Only the type is set to 0. The usage stays 'n' (110), unlike that of a slot which had no
    // header and gets 'g'.
    EXPECT_EQ(lines[8], "#7,-1,-1,2,0,0,109,0,121,121,110,10,0,1,0");
    EXPECT_EQ(m.slot(7).header->entity_type, GCO_EMPTY);
    std::string log = progress();
    EXPECT_NE(log.find("Unsupported entity id 7 - Design Instance\n"), std::string::npos);
    // The type byte is taken as signed.
    EXPECT_NE(log.find("Unsupported entity id 8 - type -56\n"), std::string::npos);
    // Omissions: the errors line, the model written incomplete.
    EXPECT_EQ(err, " \n  Write errors found - see progress file\n \n");
    // An omission is reported on the error stream but does not fail the write: the result is 0 and
    // the status stays clear.
    EXPECT_EQ(run_status.write_status, 0);
}

TEST_F(NeutralFile, EveryKindWithoutBodyIsNamed)
{
    struct Case {
        int type;
        const char* message;
    } cases[] = {
        {GCO_DESIGN_INSTANCE, "Unsupported entity id 0 - Design Instance\n"},
        {GCO_COMPLEX, "Unsupported entity id 0 - Complex\n"},
        {17, "Unsupported entity id 0 - type 17\n"},
        {21, "Unsupported entity id 0 - type 21\n"},
        {GCO_ANALYSIS, "Unsupported entity id 0 - type 43\n"},
        {49, "Unsupported entity id 0 - type 49\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        Model m(1);
        m.put(0, c.type, nullptr);
        // The progress log grows from case to case, so only the text added after this point is
        // compared.
        size_t before = progress().size();
        EXPECT_EQ(check_gco_entity_written(m.slots(), 0), 0);
        EXPECT_EQ(progress().substr(before), c.message);
    }
    Model m(2);
    m.put(0, GCO_EMPTY, nullptr);
    m.put(1, GCO_POINT, nullptr);
    size_t before = progress().size();
    EXPECT_EQ(check_gco_entity_written(m.slots(), 0), 0);
    // The check goes by kind alone. A point passes without a message even though its record is
    // null, and an empty slot is refused just as quietly.
    EXPECT_EQ(check_gco_entity_written(m.slots(), 1), 1);
    EXPECT_EQ(progress().size(), before);
}

TEST_F(NeutralFile, RecordlessKindsBecomeEmptyHeadersInsteadOfEmptyBodies)
{
    // Their body would be nothing, and a reader would take the next frame for it.
    for (int type : {GCO_CST, GCO_FSOL, GCO_FSOL2, GCO_POINT, GCO_FACE}) {
        SCOPED_TRACE(type);
        Model m(2);
        m.put(0, type, nullptr);
        // A complete entity after the recordless one shows that its frame is still found where a
        // reader expects it.
        m.put(1, GCO_POINT, create_point(GCO_POINT_XYZ, 1.0, 2.0, 3.0));
        testing::internal::CaptureStderr();
        int result = -7;
        std::vector<std::string> lines = lines_of(written(m, KVN_MODE_TEXT, &result));
        EXPECT_FALSE(testing::internal::GetCapturedStderr().empty());
        EXPECT_EQ(result, 0);
        // The header, the two frames and the body of slot 1; slot 0 adds its frame only.
        ASSERT_EQ(lines.size(), 4u);
        EXPECT_EQ(lines[1], "#0,-1,-1,2,0,0,109,0,121,121,110,10,0,1,0");
        EXPECT_EQ(lines[3], "1,1,2,3");
    }
}

TEST_F(NeutralFile, NothingToWriteLeavesTheEarlierFileAlone)
{
    Model m(1);
    // The status box goes to standard output only when quiet mode is off, and the test looks for
    // its text.
    quiet_mode = 0;
    quillon_test::write_file(file_.path, "earlier\n");
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    int result = 0;
    std::string text = written(m, KVN_MODE_TEXT, &result, 0);
    std::string out = testing::internal::GetCapturedStdout();
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(text, "earlier\n");
    EXPECT_EQ(result, -1);
    EXPECT_EQ(run_status.write_status, 1);
    EXPECT_NE(out.find("No data written to KVN file"), std::string::npos);

    run_status.write_status = 0;
    EXPECT_EQ(written(m, KVN_MODE_BINARY, &result, 0), "earlier\n");
    EXPECT_EQ(result, -1);
    // A count beyond the block is refused the same way.
    EXPECT_EQ(written(m, KVN_MODE_BINARY, &result, 10000), "earlier\n");
    EXPECT_EQ(result, -1);
    // A null block is refused with the same result whatever the count says.
    EXPECT_EQ(put_gco(file_.path.c_str(), KVN_MODE_TEXT, nullptr, 3), -1);
}

TEST_F(NeutralFile, ForcedUnitsComeBeforeTheHeader)
{
    // KVN_UNITS_AS_MODEL keeps the model's factor of 2.5. The other codes replace it by the
    // millimetres in one unit, such as 25.4 for the inch, and the header must already show the new
    // value.
    struct Case {
        int code;
        const char* first_line;
    } cases[] = {{KVN_UNITS_AS_MODEL, "KWC ZID ,9,1,2.5"},
                 {KVN_UNITS_MM, "KWC ZID ,9,1,1"},
                 {KVN_UNITS_INCH, "KWC ZID ,9,1,25.4"},
                 {KVN_UNITS_M, "KWC ZID ,9,1,1000"}};
    for (const Case& c : cases) {
        Model m(1);
        // Set again for each case, so that no case depends on the factor an earlier write left
        // behind.
        units_factor = 2.5;
        force_units_code = c.code;
        EXPECT_EQ(lines_of(written(m, KVN_MODE_TEXT))[0], c.first_line);
    }
}

TEST_F(NeutralFile, DebugLevelFromTheEnvironment)
{
    Model m(1);
    setenv("PUTGCODEBUG", "20005", 1);
    testing::internal::CaptureStdout();
    written(m, KVN_MODE_BINARY);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "DEBUG put gco debug level 5\n");
    EXPECT_EQ(put_gco_debug_level, 5);
    setenv("PUTGCODEBUG", "20000", 1);
    testing::internal::CaptureStdout();
    // The variable is read again at each write: 20000 brings the level from 5 back to 0 and prints
    // no message.
    written(m, KVN_MODE_BINARY);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(put_gco_debug_level, 0);
    // The environment belongs to the whole process, so the variable would otherwise reach the
    // tests that run later.
    unsetenv("PUTGCODEBUG");
}

TEST_F(NeutralFile, OpenFailuresAreReported)
{
    Model m(1);
    const char* path = "/nonexistent_quillon_dir/model.kvn";
    testing::internal::CaptureStderr();
    EXPECT_EQ(put_gco(path, KVN_MODE_TEXT, &m.block, 1), -1);
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(run_status.write_status, 1);
    std::string log = progress();
    EXPECT_NE(log.find("Error - failure to open text file for write access\nFile name "
                       "/nonexistent_quillon_dir/model.kvn\n"),
              std::string::npos);
    testing::internal::CaptureStderr();
    EXPECT_EQ(put_gco(path, KVN_MODE_BINARY, &m.block, 1), -1);
    testing::internal::GetCapturedStderr();
    EXPECT_NE(progress().find("Error - failure to open binary file for write access\n"),
              std::string::npos);
}

namespace {

// put_gco with files limited to limit bytes (0: no limit), its screen and
// error streams kept. The captured streams are files too: they stay far
// below the limit.
int put_gco_within(long limit, const char* path, int mode, GCO_Block* block, int count,
                   std::string* out, std::string* err)
{
    rlimit saved;
    getrlimit(RLIMIT_FSIZE, &saved);
    // Only the soft limit is lowered. The hard limit stays as it was, because an ordinary process
    // could not raise it again afterwards.
    rlimit limited = {limit > 0 ? (rlim_t)limit : saved.rlim_cur, saved.rlim_max};
    // Going over the limit raises SIGXFSZ, which ends the process by default. When it is ignored,
    // the write fails with an error that the writer can report.
    void (*old_handler)(int) = std::signal(SIGXFSZ, SIG_IGN);
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    setrlimit(RLIMIT_FSIZE, &limited);
    const int result = put_gco(path, mode, block, count);
    // The limit is lifted as soon as put_gco returns, before the captured streams are read and
    // anything else is written. The signal handler is put back only after that.
    setrlimit(RLIMIT_FSIZE, &saved);
    *out = testing::internal::GetCapturedStdout();
    *err = testing::internal::GetCapturedStderr();
    std::signal(SIGXFSZ, old_handler);
    return result;
}

} // namespace

TEST_F(NeutralFile, AFailedWriteStopsTheFileAndIsReported)
{
    // In the text form such a point takes about 50 bytes with its frame, so 300 of them come to
    // some 15000, well past the limit of 4096.
    Model m(300);
    for (int id = 0; id < 300; ++id)
        m.put(id, GCO_POINT, create_point(GCO_POINT_XYZ, 1.0, 2.0, 3.0));
    quiet_mode = 0;
    struct Case {
        const char* what;
        int mode;
        long limit; // bytes the file may take (0: a device without room)
        const char* out;
    } cases[] = {
        // The header line cannot be written: nothing of the model was attempted.
        {"text, no room", KVN_MODE_TEXT, 0, "No data written to KVN file"},
        // Frames were written before the write failed.
        {"text, room for some frames", KVN_MODE_TEXT, 4096, "Incomplete KVN file created"},
        {"binary, room for some frames", KVN_MODE_BINARY, 4096, "Incomplete KVN file created"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        run_status.write_status = 0;
        // A write to /dev/full fails for lack of space, so the case without a limit fails at its
        // very first output.
        const char* path = c.limit > 0 ? file_.path.c_str() : "/dev/full";
        std::string out, err;
        int result = put_gco_within(c.limit, path, c.mode, &m.block, 300, &out, &err);
        EXPECT_EQ(result, -1);
        EXPECT_EQ(run_status.write_status, 1);
        EXPECT_NE(out.find(c.out), std::string::npos) << out;
        EXPECT_EQ(err, " \n  Write errors found - see progress file\n \n");
        if (c.limit > 0) {
            EXPECT_LE(file_.content().size(), (size_t)c.limit);
        }
    }
    // The close reports a buffer that cannot be written out.
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    // One point in binary form fits in the writer's buffer, so nothing is written out before the
    // close and the error can only show up there.
    EXPECT_EQ(put_gco("/dev/full", KVN_MODE_BINARY, &m.block, 1), -1);
    testing::internal::GetCapturedStdout();
    testing::internal::GetCapturedStderr();
    EXPECT_NE(progress().find("Error in close of gco file\n"), std::string::npos);
}

TEST_F(NeutralFile, WithConfirmFilesAppendingATextNeutralFileIsAppendedToo)
{
    setenv("KW_APPEND_TO_CONFIRM_FILE", "1", 1);
    quillon_test::write_file(file_.path, "old model\n");
    Model m(1);
    const std::string text = written(m, KVN_MODE_TEXT);
    // The old text is 10 characters long, so the new file's magic must start at offset 10.
    ASSERT_EQ(text.substr(0, 10), "old model\n");
    EXPECT_EQ(text.substr(10, 8), "KWC ZID ");
    // The binary form is written afresh.
    EXPECT_EQ(written(m, KVN_MODE_BINARY).find("old model"), std::string::npos);
    // Other text files opened through open_confirm_file keep the append rule.
    FILE* f = nullptr;
    quillon_test::write_file(file_.path, "first\n");
    ASSERT_EQ(open_confirm_file(file_.path.c_str(), &f), 0);
    std::fputs("more\n", f);
    std::fclose(f);
    EXPECT_EQ(file_.content(), "first\nmore\n");
    unsetenv("KW_APPEND_TO_CONFIRM_FILE");
    // With the variable gone the same call truncates the file, which is why it is empty after the
    // close although nothing was written.
    ASSERT_EQ(open_confirm_file(file_.path.c_str(), &f), 0);
    std::fclose(f);
    EXPECT_EQ(file_.content(), "");
    EXPECT_EQ(open_confirm_file("/nonexistent_quillon_dir/x", &f), -1);
}

namespace {

std::vector<std::string> names_in(const std::string& dir)
{
    std::vector<std::string> names;
    if (DIR* d = opendir(dir.c_str())) {
        while (dirent* e = readdir(d))
            if (std::strcmp(e->d_name, ".") != 0 && std::strcmp(e->d_name, "..") != 0)
                names.push_back(e->d_name);
        closedir(d);
    }
    // readdir gives names in no fixed order; sorting makes the list comparable. A directory that
    // cannot be opened gives an empty list.
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace

TEST_F(NeutralFile, AWriteThatFailsLeavesTheEarlierFileAsItWas)
{
    // A writable array, because mkdtemp replaces the X's in place. In a directory of its own, a
    // file the writer leaves behind cannot be mistaken for anything else.
    char dir[] = "/tmp/quillon_kvn_dir_XXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    const std::string target = std::string(dir) + "/out.kvn";
    Model m(300);
    for (int id = 0; id < 300; ++id)
        m.put(id, GCO_POINT, create_point(GCO_POINT_XYZ, 1.0, 2.0, 3.0));
    struct Case {
        const char* what;
        int mode;
        long limit; // bytes a file may take; 0 no limit
        int count;  // slots to write; 0 an unusable request
        bool written;
    } cases[] = {
        {"text, room for some frames", KVN_MODE_TEXT, 4096, 300, false},
        {"binary, room for some frames", KVN_MODE_BINARY, 4096, 300, false},
        {"no entities to write", KVN_MODE_TEXT, 0, 0, false},
        {"a whole file replaces it", KVN_MODE_TEXT, 0, 300, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The earlier file is made afresh for each case, so that every one starts from the same
        // content.
        quillon_test::write_file(target, "earlier\n");
        std::string out, err;
        const int result =
            put_gco_within(c.limit, target.c_str(), c.mode, &m.block, c.count, &out, &err);
        EXPECT_EQ(result, c.written ? 0 : -1);
        const std::string now = quillon_test::read_file(target);
        if (c.written)
            EXPECT_EQ(now.substr(0, 8), "KWC ZID ");
        else
            EXPECT_EQ(now, "earlier\n");
        // No unfinished file is left beside it.
        EXPECT_EQ(names_in(dir), std::vector<std::string>{"out.kvn"});
    }
    // rmdir removes only an empty directory, so the target has to go first.
    unlink(target.c_str());
    rmdir(dir);
}

TEST_F(NeutralFile, AnUnfinishedFileIsRemovedForTheSignalPath)
{
    // A run stopped while it writes leaves neither a half file under the
    // target's name nor the temporary file beside it.
    char dir[] = "/tmp/quillon_kvn_dir_XXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    const std::string target = std::string(dir) + "/out.kvn";
    GcoFileWriter w;
    ASSERT_EQ(open_gco_file(target.c_str(), KVN_MODE_TEXT, &w), 0);
    ASSERT_EQ(names_in(dir).size(), 1u);
    // While the writer is open its output has a temporary name, so the target's name does not
    // appear yet.
    EXPECT_NE(names_in(dir)[0], "out.kvn");
    // The call takes no writer: the module itself remembers which unfinished file is open.
    remove_unfinished_gco_file();
    EXPECT_TRUE(names_in(dir).empty());
    // The writer is still open here although its file is gone, so discarding it has to cope with a
    // missing file.
    discard_gco_file(&w);
    remove_unfinished_gco_file(); // nothing left to remove
    EXPECT_TRUE(names_in(dir).empty());
    rmdir(dir);
}

TEST_F(NeutralFile, CompletionReports)
{
    // The attempted count tells a failure at once from one part-way: with status -1, 1 means that
    // nothing was written, while 2 or 3 means an incomplete file. Omissions count only with status
    // 0 in these cases. With viewer set, the report goes to the error stream and the progress file
    // instead of the status box.
    struct Case {
        const char* what;
        int viewer, status, attempted, omitted;
        const char* err;
        const char* out; // a part of the standard output
        const char* log; // a part of the progress file
    } cases[] = {
        {"complete", 0, 0, 3, 0, "", "KVN file successfully created", ""},
        {"omissions", 0, 0, 3, 1, " \n  Write errors found - see progress file\n \n",
         "Incomplete KVN file created", ""},
        {"failed part-way", 0, -1, 3, 0, " \n  Write errors found - see progress file\n \n",
         "Incomplete KVN file created", ""},
        {"failed at once", 0, -1, 1, 0, " \n  Write errors found - see progress file\n \n",
         "No data written to KVN file", ""},
        {"viewer complete", 1, 0, 3, 0,
         "  *******************************************\n"
         "  *   Model successfully processed          *\n"
         "  *******************************************\n",
         "", "  *   Model successfully processed          *\n"},
        {"viewer omissions", 1, 0, 3, 2,
         " \n  Write errors found - see progress file\n \n"
         "  *******************************************\n"
         "  *       Model processed  with omissions   *\n"
         "  *******************************************\n",
         "", "  *       Model processed with omissions    *\n"},
        {"viewer failed part-way", 1, -1, 2, 0,
         " \n  Write errors found - see progress file\n \n"
         "  KVN write failure during part output\n"
         "  Not all of part has been output\n",
         "", "  KVN write failure during part output\n  Not all of part has been output\n"},
        {"viewer failed at once", 1, -1, 1, 0,
         " \n  Write errors found - see progress file\n \n"
         "  Failure to write entities to KVN file\n",
         "", "  Failure to write entities to KVN file\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        viewer_mode = c.viewer;
        quiet_mode = 0;
        // Remembers the end of the log, so that a message from an earlier case cannot satisfy this
        // one.
        size_t before = progress().size();
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        print_kvn_write_status("m.kvn", c.status, c.attempted, c.omitted);
        std::string out = testing::internal::GetCapturedStdout();
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.err);
        EXPECT_NE(out.find(c.out), std::string::npos) << out;
        EXPECT_NE(progress().substr(before).find(c.log), std::string::npos);
    }
    // Quiet runs print no output status box.
    viewer_mode = 0;
    quiet_mode = 1;
    testing::internal::CaptureStdout();
    print_kvn_write_status("m.kvn", 0, 3, 0);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
}

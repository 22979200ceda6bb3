// The reader's driver and field access: opening by the magic, the file header, the frame of
// every gco id, the type dispatch and its names, and the text and binary field encodings.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>
#include <vector>

#include "store_ops/neutral_file/gco_file_reader.h"
#include "gco/store/records.h"
#include "runtime/settings.h"
#include "tests/support/store/kvn_test_models.h"
#include "tests/store_ops/neutral_file/reader_support.h"

using namespace kvn_test;

namespace {

// Reads in these tests give the number of entities on success, so 0 is the result of an empty
// model, and -1 on any failure. A failed read can leave a partly filled block behind, which is why
// several tests look into the slots after a -1 as well as at the messages.
class ReaderDriver : public Reader_Test {};

// The eight bytes at the start decide everything: "KWC ZID " opens the text form and "kwc gco "
// the binary one, compared with case. Seven bytes are too few to compare, which gives a read
// failure instead of an unknown header.
TEST_F(ReaderDriver, TheMagicChoosesTheFormOrRefusesTheFile)
{
    struct Case {
        const char* what;
        std::string bytes;
        // Used as a printf format for the input path. An empty one means that only the closing
        // "Error in opening" line is expected, as for a correct magic with nothing after it.
        std::string first_line; // with %s for the path
    };
    const std::vector<Case> cases = {
        {"seven bytes", "KWC ZID", "Error - failure to read header from file %s \n"},
        {"another magic", "KWC ZIP ,9,0,1\n", "Error - failure to find gco header in file %s \n"},
        {"the binary magic in capitals", "KWC GCO " + be32(9),
         "Error - failure to find gco header in file %s \n"},
        {"a magic without a record", "kwc gco ", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Counted before the read and compared after it, so that a refused file must also have
        // been closed again.
        int descriptors = open_descriptors();
        Read_Block read;
        std::string messages;
        EXPECT_EQ(read_with_messages(c.bytes, read, &messages), -1);
        std::string expected;
        char line[512];
        if (!c.first_line.empty()) {
            std::snprintf(line, sizeof line, c.first_line.c_str(), input_path().c_str());
            expected += line;
        }
        // This line ends the messages of each refused opening, whatever the cause, so it is added
        // outside the condition.
        std::snprintf(line, sizeof line, "Error in opening gco file %s\n", input_path().c_str());
        expected += line;
        EXPECT_EQ(messages, expected);
        EXPECT_EQ(open_descriptors(), descriptors);
    }
    // A path that cannot be opened goes through get_gco directly, since the reading helpers would
    // create their input file first.
    Read_Block read;
    EXPECT_EQ(get_gco("/nonexistent/dir/model.kvn", &read.block), -1);
    EXPECT_NE(progress().find("Error - failure to open file /nonexistent/dir/model.kvn for read "
                              "access\nError in opening gco file /nonexistent/dir/model.kvn\n"),
              std::string::npos);
}

// The header "9,2,25.4" holds the version, the entity count and the units. Two entities get a
// block of 10 slots, five for each, of which only the first two are filled.
TEST_F(ReaderDriver, TextHeaderGivesTheCountAndUnitsAndSlotsStartZero)
{
    std::string file = "KWC ZID ,9,2,25.4\n"
                       "#0,7,-3,2,1,0,109,0,121,121,110,10,0,1,0\n1,1,2,3\n"
                       "#1,8,0,2,1,5,109,0,121,121,110,10,0,1,0\n1,4,5,6\n";
    Read_Block read;
    // Set to another value first, so that the 25.4 below can only come from the file's header.
    units_factor = 1.0;
    ASSERT_EQ(read_bytes(file, read), 2);
    EXPECT_EQ(units_factor, 25.4);
    EXPECT_EQ(read.block.num_ents, 2);
    EXPECT_EQ(read.block.max_ents, 10);
    EXPECT_EQ(read.slot(0).he_id, 7);
    EXPECT_EQ(read.slot(0).tg_id, -3);
    EXPECT_EQ(read.slot(1).header->layer_number, 5);
    const GCO_Point* p = read.record<GCO_Point>(1);
    EXPECT_EQ(p->x, 4.0);
    EXPECT_EQ(p->z, 6.0);
    // The spare slots 2 to 9 must be zeroed, since a null header and entity are what mark a slot
    // as unused.
    for (int id = 2; id < 10; ++id) {
        const GCO_Data& s = read.slot(id);
        EXPECT_TRUE(s.he_id == 0 && s.tg_id == 0 && s.header == nullptr && s.entity == nullptr);
    }
    EXPECT_EQ(progress(), "gco id 0 - point entity read\ngco id 1 - point entity read\n");
}

// A count of 0 is a success and not a failure: no slot array is allocated, and the units are still
// taken over, as the binary file with 25.4 shows after a text file with 1.
TEST_F(ReaderDriver, AnEmptyModelIsAnEmptyBlock)
{
    Read_Block read;
    ASSERT_EQ(read_bytes("KWC ZID ,9,0,1\n", read), 0);
    EXPECT_EQ(read.block.gco_data, nullptr);
    EXPECT_EQ(read.block.num_ents, 0);
    ASSERT_EQ(read_bytes(binary_header(0, 25.4), read), 0);
    EXPECT_EQ(units_factor, 25.4);
}

// The header fields are read in the order version, count, units, and the first one that fails
// gives the only message. The count is checked against the size of the file before slots are
// allocated, so a tiny file cannot ask for a huge block.
TEST_F(ReaderDriver, FileHeaderFailures)
{
    struct Case {
        const char* what;
        std::string bytes;
        const char* message;
    };
    // A binary header is 24 bytes: the magic of 8, version and count of 4 each and the units of 8.
    // Cutting it to 20 therefore leaves half of the units, with a valid count of 0 before them.
    const std::vector<Case> cases = {
        {"no version", "KWC ZID \n", "Error in reading gco file version\n"},
        {"no count", "KWC ZID ,9\n", "Error in reading gco file entity count\n"},
        {"a count that is no number", "KWC ZID ,9,two,1\n",
         "Error in reading gco file entity count\n"},
        {"a negative count", "KWC ZID ,9,-1,1\n", "Error in reading gco file entity count\n"},
        // Five slots each for 2^31 - 1 entities, in a file of a few bytes.
        {"a count the file cannot hold", "KWC ZID ,9,2147483647,1\n",
         "Error in reading gco file entity count\n"},
        {"a binary count the file cannot hold", binary_header(1000),
         "Error in reading gco file entity count\n"},
        {"no units", "KWC ZID ,9,0\n", "Error in reading gco file units value\n"},
        {"units cut short", binary_header(0).substr(0, 20),
         "Error in reading gco file units value\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Read_Block read;
        std::string messages;
        EXPECT_EQ(read_with_messages(c.bytes, read, &messages), -1);
        EXPECT_EQ(messages, c.message);
    }
}

// Ids must run 0, 1, 2 and so on in file order. Here entities 0 to 3 are read, then the frame that
// should be 4 says 5, and the read ends there with both numbers in the message.
TEST_F(ReaderDriver, AnIdOutOfStepStopsTheRead)
{
    std::vector<std::pair<int, std::string>> points(5, {GCO_POINT, "1,0,0,0"});
    std::string file = text_file(points);
    // The bodies contain no '#', so this finds the frame of entity 4. The replacement has the same
    // length and leaves the rest of the file as it was.
    size_t at = file.find("#4,");
    file.replace(at, 3, "#5,");
    Read_Block read;
    std::string messages;
    int descriptors = open_descriptors();
    EXPECT_EQ(read_with_messages(file, read, &messages), -1);
    EXPECT_NE(messages.find("gco id 3 - point entity read\n"
                            "Error in synchronization of gco file entity 4 header 5\n"),
              std::string::npos);
    EXPECT_EQ(open_descriptors(), descriptors);
    // What was read before stays; the block frees it.
    EXPECT_NE(read.record<GCO_Point>(3), nullptr);
    // The count stays the one from the header although only four entities were completed, so after
    // a failure code walking the block must expect slots without an entity.
    EXPECT_EQ(read.block.num_ents, 5);
    std::string no_id = text_file({{GCO_POINT, "1,0,0,0"}});
    // In the text form the '#' is required: a bare 0 is the right id but still makes the header
    // unreadable.
    no_id.replace(no_id.find("#0"), 2, "0");
    EXPECT_EQ(read_with_messages(no_id, read, &messages), -1);
    EXPECT_EQ(messages, "Error in reading gco file entity 0 header\n");
}

// The type is looked up before any body is read, which is why these files have frames with empty
// bodies.
TEST_F(ReaderDriver, TypesWithoutReaderStopTheRead)
{
    struct Case {
        std::string bytes;
        // The number in the message, which differs from the one in the frame above 127: the type
        // is held as a signed byte, so 200 appears as 200 - 256 = -56, in both the text and the
        // binary form.
        int shown;
    };
    const std::vector<Case> cases = {
        {text_file({{12, ""}}), 12},
        {text_file({{43, ""}}), 43},
        {text_file({{49, ""}}), 49},
        // A byte above 127 counts as negative.
        {text_file({{200, ""}}), -56},
        {binary_header(1) + binary_frame(0, 200), -56},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        Read_Block read;
        std::string messages;
        EXPECT_EQ(read_with_messages(c.bytes, read, &messages), -1);
        EXPECT_EQ(messages, "Error - unrecognised entity type " + std::to_string(c.shown) + "\n");
    }
}

// An empty slot has a frame and no body, so the next frame follows at once. It counts as an entity
// in the result, and its he_id selects the wording: -24 for an edge, -23 for a vertex, and the
// plain form for another value such as 4.
TEST_F(ReaderDriver, EmptySlotsAreNamedByTheirMark)
{
    std::string file = "KWC ZID ,9,3,1\n#0,-24,0,2,0,0,109,0,121,121,110,10,0,1,0\n"
                       "#1,-23,0,2,0,0,109,0,121,121,110,10,0,1,0\n"
                       "#2,4,0,2,0,0,109,0,121,121,110,10,0,1,0\n";
    Read_Block read;
    ASSERT_EQ(read_bytes(file, read), 3);
    EXPECT_EQ(progress(), "gco id 0 - redundant edge entity read\n"
                          "gco id 1 - redundant vertex entity read\n"
                          "gco id 2 - redundant entity read\n");
    // With debugging on, the same read also shows each he_id and reports the polygon conversion
    // that runs after the last entity.
    progress_log.debug_on = 1;
    // The progress log keeps growing from read to read, so only the part added by the second one
    // is compared.
    size_t before = progress().size();
    ASSERT_EQ(read_bytes(file, read), 3);
    EXPECT_EQ(progress().substr(before),
              "gco id 0 (he_id=-24) - redundant edge entity read\n"
              "gco id 1 (he_id=-23) - redundant vertex entity read\n"
              "gco id 2 (he_id=4) - redundant entity read\n"
              "Converting polygons to tris. Starting search for polygons\n"
              "Converting polygons to tris. Completed search for polygons\n");
}

// The first body has form 1 but only two of its three coordinates. The body's reader reports the
// object, then the driver adds the id and type, and the second entity is not even begun: its slot
// has no header.
TEST_F(ReaderDriver, AFailedBodyNamesItsEntityAndEndsTheRead)
{
    std::string file = text_file({{GCO_POINT, "1,1,2"}, {GCO_POINT, "1,4,5,6"}});
    Read_Block read;
    std::string messages;
    EXPECT_EQ(read_with_messages(file, read, &messages), -1);
    EXPECT_EQ(messages, "Error in creation of point object\nError for gco id 0 - point entity\n");
    EXPECT_EQ(read.slot(0).entity, nullptr);
    EXPECT_EQ(read.slot(1).header, nullptr);
}

// With two entities the valid ids are 0 and 1. Id 2 is refused although the block has ten slots,
// so the limit is the entity count and not the slots allocated.
TEST_F(ReaderDriver, IdsOutsideTheModelFailTheirEntity)
{
    struct Case {
        int type;
        std::string body;
        bool ok;
    };
    // The vertex loop is stored as the negated id: -1 means vertex 1, which exists, and -2 means
    // vertex 2, which does not. Slot 1 is in fact a point, so the accepted face shows that the
    // range is checked here and not the type of the entity named.
    const std::vector<Case> cases = {
        {GCO_DETAIL, "3,2,0,1", true},
        {GCO_DETAIL, "3,2,0,2", false},
        // Negative members name no slot.
        {GCO_DETAIL, "3,2,-1,1", true},
        {GCO_VERTEX, "1,0,0,0,5,1,1", false},
        {GCO_EDGE, "1,1,1,9,-1,0,1,0,0,0,0", false},
        // A face's vertex loop is a negative vertex id.
        {GCO_FACE, "1,0,0,1,1,-1,1,0,1", true},
        {GCO_FACE, "1,0,0,1,1,-2,1,0,1", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        Read_Block read;
        std::string messages;
        int result = read_with_messages(text_file({{c.type, c.body}, {GCO_POINT, "1,0,0,0"}}), read,
                                        &messages);
        EXPECT_EQ(result, c.ok ? 2 : -1) << messages;
        if (!c.ok) {
            EXPECT_NE(messages.find("Error for gco id 0 - " +
                                    std::string(gco_entity_type_name(c.type)) + " entity\n"),
                      std::string::npos);
        }
    }
}

// The reader stops once it has read the number of entities in the header, so neither a further
// section nor plain junk after them changes the result. The empty tail is the comparison case.
TEST_F(ReaderDriver, WhatFollowsTheLastEntityIsNeverRead)
{
    for (int mode : {KVN_MODE_TEXT, KVN_MODE_BINARY}) {
        Model m(2);
        m.put(0, GCO_POINT, create_point(GCO_POINT_XYZ, 1.0, 2.0, 3.0));
        m.put(1, GCO_POINT, create_point(GCO_POINT_XYZ, 4.0, 5.0, 6.0));
        ASSERT_EQ(put_gco(input_path().c_str(), mode, &m.block, 2), 0);
        std::string bytes = quillon_test::read_file(input_path());
        for (const std::string& tail :
             {std::string(), std::string("KWL OGL ,1,7\n\x01\x02 junk")}) {
            Read_Block read;
            ASSERT_EQ(read_bytes(bytes + tail, read), 2);
            EXPECT_TRUE(gco_entity_equal(GCO_POINT, m.slot(1).entity, read.slot(1).entity));
        }
    }
}

// The same rule with a section that the writer itself appends, in both modes: the slots must come
// back as if it were not there.
TEST_F(ReaderDriver, TheWritersFacetSectionIsNeverRead)
{
    for (int mode : {KVN_MODE_TEXT, KVN_MODE_BINARY}) {
        Model m(2);
        m.put(0, GCO_FSOL, fsol_two_facets());
        m.put(1, GCO_POINT, create_point(GCO_POINT_XYZ, 4.0, 5.0, 6.0));
        facet_section_on = 1;
        ASSERT_EQ(put_gco(input_path().c_str(), mode, &m.block, 2), 0) << progress();
        // Makes sure the section was really written; without it the comparison below would pass
        // and prove nothing.
        ASSERT_NE(quillon_test::read_file(input_path()).find("KWL OGL "), std::string::npos);
        Read_Block read;
        ASSERT_EQ(get_gco(input_path().c_str(), &read.block), 2);
        expect_same_slot(m.slot(0), read.slot(0));
        expect_same_slot(m.slot(1), read.slot(1));
    }
}

// Two types are settled only while the body is read. The flag after the first number of a brep
// turns the header's type into an open solid when it is 1, and a group is held in a detail record
// whose record_type says that it is a group.
TEST_F(ReaderDriver, OpenSolidsAndGroups)
{
    // A brep whose complet is set is an open solid; a group's NUM_ALLOC follows its members.
    std::string file = "KWC ZID ,9,3,1\n" + frame_line(0, GCO_BREP) + "666999666,1,1,1,2\n" +
                       frame_line(1, GCO_BREP) + "666999666,0,1,1,2\n" +
                       "#2,0,0,2,45,0,109,0,121,121,110,10,0,1,1,107,50704,9,NUM_ALLOC,105,1,"
                       "20\n3,2,0,1\n";
    Read_Block read;
    ASSERT_EQ(read_bytes(file, read), 3) << progress();
    EXPECT_EQ(read.slot(0).header->entity_type, GCO_OPEN_SOLID);
    EXPECT_EQ(read.slot(1).header->entity_type, GCO_BREP);
    EXPECT_EQ(read.record<GCO_Detail>(2)->record_type, GCO_GROUP);
    int allocated = 0;
    get_num_alloc_attribute(read.block.gco_data, 2, &allocated);
    // The attribute in the file says 20, but the group has two members, and the reader replaces
    // the stored value by that count.
    EXPECT_EQ(allocated, 2);
    // The progress line still uses the type from the file, so an open solid is logged as a brep.
    EXPECT_NE(progress().find("gco id 0 - brep entity read\n"), std::string::npos);
    // A group without NUM_ALLOC gets none.
    std::string plain = "KWC ZID ,9,1,1\n" + frame_line(0, GCO_GROUP) + "3,1,0\n";
    ASSERT_EQ(read_bytes(plain, read), 1);
    EXPECT_EQ(read.slot(0).attributes, nullptr);
    EXPECT_EQ(read.record<GCO_Detail>(0)->record_type, GCO_GROUP);
}

// ---- field encodings

class ReaderFields : public ReaderDriver {
protected:
    // The expression body of the file, or null when the read failed.
    const GCO_Expression* expression_of(const std::string& body, Read_Block& read)
    {
        // The file holds a single entity, so 1 is the only successful result.
        if (read_bytes(text_file({{GCO_EXPRESSION, body}}), read) != 1) return nullptr;
        return read.record<GCO_Expression>(0);
    }
};

// Line breaks may fall between fields, on either side of a separator, and inside a string. The
// checks on value and upper_limit show that the reader is still in step after the string.
TEST_F(ReaderFields, TextLinesAndSeparators)
{
    // Exactly 12 characters, the length given in the body. The string is taken by that count, so
    // its commas and blanks do not end it.
    const std::string spaced = "a, b ,c  d e";
    const std::string long_text(100, 'x');
    struct Case {
        const char* what;
        std::string body;
        std::string text;
    };
    // A line break inside a string is not counted: the 100 characters are split 80 and 20 and come
    // back joined. An empty string keeps both its separators, hence the two commas after the
    // length 0.
    const std::vector<Case> cases = {
        {"the string on the length's line", "8,1,5,hello,2,0,10", "hello"},
        {"the string on the next line", "8,1,5,\nhello,2,0,10", "hello"},
        {"the separator starting the next line", "8,1,5\n,hello,2,0,10", "hello"},
        {"commas and blanks in a string", "8,1,12," + spaced + ",2,0,10", spaced},
        {"a string over two lines",
         "8,1,100,\n" + long_text.substr(0, 80) + "\n" + long_text.substr(80) + ",2,0,10",
         long_text},
        {"an empty string", "8,1,0,,2,0,10", ""},
        {"a line beginning with the separator", "8,1,5,hello,2\n,0\n,10", "hello"},
        {"blanks before fields", "8, 1, 5,hello,  2,0,   10", "hello"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Read_Block read;
        const GCO_Expression* e = expression_of(c.body, read);
        ASSERT_NE(e, nullptr) << progress();
        EXPECT_EQ(std::string(e->expression), c.text);
        EXPECT_EQ(e->type, 1);
        EXPECT_EQ(e->value, 2.0);
        EXPECT_EQ(e->upper_limit, 10.0);
    }
}

// The body breaks the line between the length 5 and the string. If the carriage return were kept
// there, it would be taken as the first of the five characters and the text would come out
// shifted.
TEST_F(ReaderFields, CarriageReturnsBeforeLineFeedsAreDropped)
{
    std::string file = text_file({{GCO_EXPRESSION, "8,1,5,\nhello,2,0,10"}});
    std::string crlf;
    for (char c : file) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    Read_Block read;
    ASSERT_EQ(read_bytes(crlf, read), 1);
    EXPECT_STREQ(read.record<GCO_Expression>(0)->expression, "hello");
}

TEST_F(ReaderFields, FieldsThatHoldNoValueFail)
{
    // Each body breaks one rule of the field reader. A number must fill its whole field and fit
    // its type, and a string's length must be neither negative nor more than the file can hold.
    // All of them end in the same two messages, since the fault is reported for the expression as
    // a whole.
    const std::vector<std::string> bodies = {
        "8,1,5,hello,2,0",              // the file ends
        "8,1,5,hello,two,0,10",         // no number
        "8,1,5,hello,2x,0,10",          // a number with more after it
        "8,99999999999,5,hello,2,0,10", // beyond 32 bits
        "8,1,6,hello",                  // the string runs past the end
        "8,1,-1,,2,0,10",               // a negative length
        "8,1,5000000,hello,2,0,10",     // a length the file cannot hold
        "8,1,5;hello,2,0,10",           // no separator after the length
    };
    for (const std::string& body : bodies) {
        SCOPED_TRACE(body);
        Read_Block read;
        EXPECT_EQ(expression_of(body, read), nullptr);
        EXPECT_NE(progress().find("Error in creation of expression object\n"
                                  "Error for gco id 0 - expression entity\n"),
                  std::string::npos);
    }
}

// Covers an int whose four bytes lie in two read blocks, and the two ways to write a frame's id in
// binary.
TEST_F(ReaderFields, BinaryIntsStraddleTheBlocksAndIdsCarryTheirMarker)
{
    // A csol of 100 operations: after the 8-byte magic, the 16-byte file header and the 45-byte
    // frame, its operations start at byte 69 of the first block, so that the right operand of
    // operation 60 takes bytes 797 to 800 and straddles the block's end.
    Model m(1);
    std::vector<Csg_Operation> ops(100);
    std::vector<int32_t> values(100);
    // Each operation gets operands of its own, so that bytes joined wrongly or taken from the
    // wrong place would show in the comparison. Operation 60 has the right operand -(60 + 1) =
    // -61.
    for (int k = 0; k < 100; ++k) ops[k] = {1000 * k + 7, 0, -(k + 1)}, values[k] = k;
    m.put(0, GCO_CSOL, create_csol(GCO_CSOL_FULL, 100, ops.data(), values.data(), 0, nullptr));
    ASSERT_EQ(put_gco(input_path().c_str(), KVN_MODE_BINARY, &m.block, 1), 0);
    std::string bytes = quillon_test::read_file(input_path());
    // An operation takes 12 bytes with the right operand in its last four: 69 + 60 * 12 + 8 = 797,
    // counted after the magic, hence the 8 added here. If the layout of the file changed, this
    // would stop the test before it passed without testing the straddle.
    ASSERT_EQ(bytes.substr(8 + 797, 4), be32(-61));
    Read_Block read;
    ASSERT_EQ(get_gco(input_path().c_str(), &read.block), 1);
    EXPECT_TRUE(gco_entity_equal(GCO_CSOL, m.slot(0).entity, read.slot(0).entity));

    // The id of a frame: '#' and three bytes, or four bytes of its own.
    std::string two = binary_header(2) + binary_frame(0, GCO_EMPTY) + binary_frame(1, GCO_EMPTY);
    std::string plain = two;
    // The second frame starts after the 24 bytes of the magic and file header and the 45 of the
    // first frame, as an empty slot has no body. Its first four bytes are the id.
    plain.replace(16 + 8 + 45, 4, be32(1));
    for (const std::string& file : {two, plain}) {
        Read_Block r2;
        EXPECT_EQ(read_bytes(file, r2), 2);
    }
    std::string marked_five = two;
    // The marker takes the place of the id's highest byte, so the id 5 is written as '#', 0, 0, 5.
    // The message shows 5, so the marker is removed before the id is compared with the expected 1.
    marked_five.replace(16 + 8 + 45, 4, "#" + be32(5).substr(1));
    std::string messages;
    Read_Block r3;
    EXPECT_EQ(read_with_messages(marked_five, r3, &messages), -1);
    EXPECT_EQ(messages, "gco id 0 - redundant entity read\n"
                        "Error in synchronization of gco file entity 1 header 5\n");
}

// The whole file is read first to show that it is valid. The cuts of 1, 4 and 7 bytes then all
// fall in the last coordinate, leaving 7, 4 or 1 of its 8 bytes, and a partly present field must
// fail like a missing one.
TEST_F(ReaderFields, ABinaryFieldCutByTheEndFails)
{
    std::string file =
        binary_header(1) + binary_frame(0, GCO_POINT) + be32(1) + be64(1.0) + be64(2.0) + be64(3.0);
    Read_Block read;
    ASSERT_EQ(read_bytes(file, read), 1);
    for (size_t cut = 1; cut <= 7; cut += 3) {
        SCOPED_TRACE(cut);
        Read_Block r;
        EXPECT_EQ(read_bytes(file.substr(0, file.size() - cut), r), -1);
    }
}

} // namespace

namespace {

// Calls the field functions without the driver. Opening consumes just the magic, so the list may
// follow it directly, with no version, count or units.
TEST_F(ReaderFields, PointListsAndGroupsOfDoubles)
{
    struct Case {
        const char* what;
        std::string text;
        int result;
        int count;
    };
    const std::vector<Case> cases = {
        {"two points", ",2,1,2,3,4,5,6", 0, 2},
        {"no point", ",0", 0, 0},
        {"a negative count", ",-1,1,2,3", -1, 0},
        {"more points than the file holds", ",5,1,2,3", -1, 0},
        {"a point cut short", ",1,1,2", -1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FILE* f = std::fopen(input_path().c_str(), "wb");
        std::fputs(("KWC ZID " + c.text + "\n").c_str(), f);
        std::fclose(f);
        GcoFileReader r;
        ASSERT_EQ(open_gco_read_file(input_path().c_str(), &r), 0);
        // Neither output starts at an expected result: the -7 shows that a list without points
        // really sets the count to 0.
        int32_t count = -7;
        double* points = nullptr;
        EXPECT_EQ(get_gco_point_list(&r, &count, &points), c.result);
        // The count is compared only on success. The pointer is null both for an empty list and
        // after a failure, so a caller needs the result to tell the two apart.
        if (c.result == 0) {
            EXPECT_EQ(count, c.count);
            if (c.count > 0) {
                EXPECT_EQ(points[5], 6.0);
            }
            if (c.count == 0) {
                EXPECT_EQ(points, nullptr);
            }
        } else {
            EXPECT_EQ(points, nullptr);
        }
        // The caller owns the list and releases it with free, which also accepts the null of the
        // other cases.
        std::free(points);
        EXPECT_EQ(close_gco_read_file(&r), 0);
    }
    // A control point with its weight, and a matrix by rows.
    FILE* f = std::fopen(input_path().c_str(), "wb");
    // Holds four values for the point, nine for the matrix and a single one left over. No line
    // break follows, so the last field is ended by the end of the file.
    std::fputs("KWC ZID ,1,2,3,0.5,1,0,0,0,1,0,0,0,1,7", f);
    std::fclose(f);
    GcoFileReader r;
    ASSERT_EQ(open_gco_read_file(input_path().c_str(), &r), 0);
    double point[4], matrix[9];
    ASSERT_EQ(get_gco_point4(&r, point), 0);
    EXPECT_EQ(point[3], 0.5);
    ASSERT_EQ(get_gco_vectors(&r, matrix), 0);
    EXPECT_EQ(matrix[8], 1.0);
    // Only the 7 is left where nine values are needed, so a second matrix fails.
    EXPECT_EQ(get_gco_vectors(&r, matrix), -1);
    close_gco_read_file(&r);
}

} // namespace

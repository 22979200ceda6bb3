// Kept-name identifiers, line type and thickness, the write log, colours and
// the identifier read back from a Data record.
#include <cstring>
#include <string>

#include "catia4/write/elements/entities/entity_attributes.h"
#include "catia4/write/elements/wireframe/point_line_elements.h"
#include "gco/store/curve_records.h"
#include "runtime/settings.h"
#include "tests/catia4/write/elements/element_test_support.h"
#include "tests/catia4/write/elements/entities/entity_test_support.h"

namespace {

using namespace element_test;
using entity_test::Test_Block;

using EntityAttributes = ElementTest;

// Built from the stored length and not from a terminator, so trailing blanks count in the
// comparisons.
std::string kept_name()
{
    const Catia_Output_Model& m = catia_output_model;
    return std::string(m.pending_name, static_cast<size_t>(m.pending_name_length));
}

// Names are padded with blanks to a multiple of eight: "bracket_1" has 9 characters and is kept as
// 16. The upper limit is 80.
TEST_F(EntityAttributes, TheTagBecomesAPaddedCapitalKeptName)
{
    struct Case {
        std::string tag;
        bool use_tag;
        std::string kept;
    };
    // 40 + 1 + 20 + 1 + 20 + 3 = 85 characters. Dropping the three trailing blanks leaves 82, the
    // inner blank 81 and the underscore 80, so no letter is lost. The 90 letters below have
    // nothing to drop and are cut at 80.
    const std::string long85 =
        std::string(40, 'A') + " " + std::string(20, 'B') + "_" + std::string(20, 'C') + "   ";
    const std::string plain90(90, 'Q');
    const Case cases[] = {
        {"bracket_1", true, "BRACKET_1       "},
        {"bracket_1", false, ""},
        {"", true, ""},
        // 85: the three trailing blanks, then the blank, then the underscore.
        {long85, true, std::string(40, 'A') + std::string(20, 'B') + std::string(20, 'C')},
        {plain90, true, std::string(80, 'Q')},
    };
    for (const Case& c : cases) {
        open();
        catia_write_settings.use_tag = c.use_tag;
        Test_Block b;
        GCO_Point p{};
        const int id = b.add(GCO_POINT, &p);
        // An empty tag in the table stands for an entity with no tag attribute, not for one with
        // an empty tag.
        if (!c.tag.empty()) b.tag(id, c.tag.c_str());
        set_ident_from_name_catia(&b.block, id);
        EXPECT_EQ(kept_name(), c.kept) << c.tag;
        EXPECT_EQ(catia_output_model.pending_name_length, int(c.kept.size()));
        // The fixture is rebuilt by hand so that each case gets a fresh model. Ending on SetUp
        // leaves it in the state the framework's own TearDown expects.
        TearDown();
        SetUp();
    }
}

// Byte 14 holds twice the thickness class less one: class 1 gives 0, class 2 gives 2, class 6
// gives 10. Byte 15 does not rise with the font number: fonts 2, 3 and 4 give 0x20, 0x40 and 0x30.
// With font 0 the thickness is left alone too, although 9 was asked for.
TEST_F(EntityAttributes, AnAllViewsFontSetsLineTypeAndThicknessClass)
{
    struct Case {
        int view, font, thickness;
        int byte14, byte15; // after; the point starts with 2 and 0
    };
    const Case cases[] = {
        {-1, 4, 0, 2, 0x30},                    // class 2 -> code 2; font 4 -> type 4
        {-1, 2, 9, 10, 0x20},                   // class 6 -> code 10
        {-1, 3, 1, 0, 0x40},  {-1, 0, 9, 2, 0}, // font 0: nothing
        {5, 4, 9, 2, 0},                        // a view edit: nothing here
    };
    for (const Case& c : cases) {
        open();
        Test_Block b;
        GCO_Point p{};
        const int id = b.add(GCO_POINT, &p);
        // View -1 stands for all views, and only such an edit reaches the index entry; the case
        // with view 5 leaves both bytes as the point writer set them.
        b.view_edit(id, c.view, 0, 0.0, 0, 1.0, c.font, c.thickness);
        const double xyz[3] = {1, 2, 3};
        int32_t element = 0;
        ASSERT_EQ(wr_point_element_catia(xyz, &element), 0);
        // The attributes are patched into the entry of an element already written, so the point
        // has to exist first.
        EXPECT_EQ(apply_line_attributes_catia(element, &b.block, id), 0);
        const Bytes e = entry_of(element);
        EXPECT_EQ(e[14], c.byte14) << c.font << " " << c.thickness;
        EXPECT_EQ(e[15], c.byte15) << c.font;
        TearDown();
        SetUp();
    }
}

// A width of zero or less falls into class 2, the same as width 2, and not into the thinnest
// class. From 3 on each class takes two widths (3 and 4, 5 and 6, 7 and 8), and everything tried
// from 9 up is class 6.
TEST(ThicknessClass, WidthsFallIntoSixClasses)
{
    const int widths[] = {-3, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 60};
    const int classes[] = {2, 2, 1, 2, 3, 3, 4, 4, 5, 5, 6, 6};
    for (size_t i = 0; i < std::size(widths); ++i)
        EXPECT_EQ(thickness_class_catia(widths[i]), classes[i]) << widths[i];
}

TEST_F(EntityAttributes, TheLogLineNamesIdentifierOrError)
{
    open();
    const double xyz[3] = {1, 2, 3};
    int32_t element = 0;
    ASSERT_EQ(wr_point_element_catia(xyz, &element), 0);
    // The program's label, as neutraltov4 sets it.
    std::snprintf(source_id_label, sizeof source_id_label, "%s", "ZID id");
    log_entity_written_catia(4, 77, element, 0, "point");
    char expect[128];
    std::snprintf(expect, sizeof expect,
                  "gco id 4 ZID id 77 catia id %d ident *PT1        ent type point", element);
    EXPECT_NE(captured().find(expect), std::string::npos) << captured();
    // The log is emptied between the calls so that each search sees only the lines of the call
    // before it.
    clear_log();
    log_entity_written_catia(5, 78, 0, 3004, "conic");
    std::string log = captured();
    EXPECT_NE(log.find("Catia write error 3004 on gco id 5  type conic"), std::string::npos);
    EXPECT_NE(log.find("Check file system - disk may be full"), std::string::npos);
    clear_log();
    // Code 100 gets the error line but not the disk hint that 3004 brings.
    log_entity_written_catia(5, 78, 0, 100, "conic");
    EXPECT_EQ(captured().find("disk may be full"), std::string::npos);
    clear_log();
    // Two silent outcomes: result -9, and result 0 with a negative element.
    log_entity_written_catia(6, 79, 0, -9, "ditto");
    log_entity_written_catia(6, 79, -1, 0, "ditto");
    EXPECT_EQ(captured(), "");
    // No label set by the program: the writers' own word.
    source_id_label[0] = '\0';
    clear_log();
    log_entity_written_catia(4, 77, element, 0, "point");
    EXPECT_NE(captured().find("gco id 4 original id 77 catia id"), std::string::npos) << captured();
}

// The written line reads the identifier back from the model: a channel that
// drops the line costs no read, yet the leg's monitor marker still comes.
TEST_F(EntityAttributes, ALineTheChannelDropsIsNeitherBuiltNorReadBack)
{
    open();
    const double xyz[3] = {1, 2, 3};
    int32_t element = 0;
    ASSERT_EQ(wr_point_element_catia(xyz, &element), 0);
    struct Case {
        const char* what;
        bool channel_on, file;
        bool read_back;
    };
    const Case cases[] = {{"channel and file", true, true, true},
                          {"channel off", false, true, false},
                          {"no progress file", true, false, false}};
    // Kept because one case sets the pointer to null; it is put back after the loop, before the
    // log is examined.
    FILE* file = progress_log.progress_file;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        progress_log.write_ents_on = c.channel_on ? 1 : 0;
        progress_log.progress_file = c.file ? file : nullptr;
        progress_log.monitor_marker = MONITOR_MARKER_WRITE_ONLY;
        // The fault layer counts reads even when no fault is armed, so a higher count after the
        // call shows that the identifier was fetched from the model.
        const long reads = catia_file_faults.calls[CATIA_OP_READ];
        log_entity_written_catia(4, 77, element, 0, "point");
        EXPECT_EQ(catia_file_faults.calls[CATIA_OP_READ] > reads, c.read_back);
        EXPECT_EQ(progress_log.monitor_marker, MONITOR_MARKER_WRITE_ONLY + 1);
    }
    progress_log.progress_file = file;
    progress_log.write_ents_on = 1;
    progress_log.monitor_marker = MONITOR_MARKER_NONE;
    // Equal first and last positions rule out a second line from the cases that drop it.
    EXPECT_EQ(captured().find("ent type point"), captured().rfind("ent type point"))
        << "one line, from the case that keeps it";
}

// A record the model had no room for names the model's limit, not the disk.
TEST_F(EntityAttributes, AFullModelsErrorNamesTheLimitNotTheDisk)
{
    open();
    // The limit is set by hand in place of filling a model. It changes the advice printed with the
    // error, while the error line keeps its usual form.
    catia_output_model.full = CATIA_INDEX_FULL;
    log_entity_written_catia(5, 78, 0, 4, "point");
    const std::string log = captured();
    EXPECT_NE(log.find("Catia write error 4 on gco id 5  type point"), std::string::npos);
    EXPECT_NE(log.find("24-bit"), std::string::npos) << log;
    EXPECT_EQ(log.find("disk may be full"), std::string::npos) << log;
}

// A kind 1 colour sets bit 0x80 of byte 12 (0x67 becomes 0xE7) and stores the colour less one in
// byte 13, so 5 becomes 4. Kind 2 leaves the entry just as if no colour were given, and still
// returns 0.
TEST_F(EntityAttributes, OnlyAnIndexColourIsAttached)
{
    struct Case {
        int kind, colour;
        bool with;
        int flags, byte13;
    };
    const Case cases[] = {{1, 5, true, 0xE7, 4}, {2, 5, true, 0x67, 0}, {0, 0, false, 0x67, 0}};
    for (const Case& c : cases) {
        open();
        Test_Block b;
        GCO_Point p{};
        const int id = b.add(GCO_POINT, &p);
        if (c.with) b.colour(id, c.kind, c.colour);
        const double xyz[3] = {1, 2, 3};
        int32_t element = 0;
        ASSERT_EQ(wr_point_element_catia(xyz, &element), 0);
        EXPECT_EQ(attach_colour_catia(&b.block, id, element), 0);
        const Bytes e = entry_of(element);
        EXPECT_EQ(e[12], c.flags) << c.kind;
        EXPECT_EQ(e[13], c.byte13) << c.kind;
        TearDown();
        SetUp();
    }
}

TEST_F(EntityAttributes, TheIdentifierReadBackIsBoundedByTheCallersRoom)
{
    for (const bool mvs : {false, true}) {
        open(mvs);
        std::snprintf(catia_output_model.pending_name, sizeof catia_output_model.pending_name, "%s",
                      "A_NAME_OF_TWENTY_ONE");
        catia_output_model.pending_name_length = 21;
        const double xyz[3] = {1, 2, 3};
        int32_t element = 0;
        ASSERT_EQ(wr_point_element_catia(xyz, &element), 0);
        struct Case {
            int room;
            int length;
        };
        // The stored identifier is padded to 24 characters. Room for 100 returns all of it, room
        // for 10 returns 9 and the terminator, and room for 1 returns the terminator alone.
        for (const Case c : {Case{100, 24}, Case{10, 9}, Case{1, 0}}) {
            char text[100];
            // Filled with a non-zero character, so a terminator found later must come from the
            // call.
            std::memset(text, 'x', sizeof text);
            int length = -1, status = -1;
            get_element_ident_catia(element, c.room, &length, text, &status);
            EXPECT_EQ(status, 0);
            EXPECT_EQ(length, c.length) << c.room;
            if (c.room > 0) {
                EXPECT_EQ(text[c.length], '\0');
            }
            // In an MVS model the text comes back in EBCDIC and is converted before it is
            // compared; an empty result has nothing to convert.
            if (c.length > 0 && mvs)
                convert_ebcdic_ascii(reinterpret_cast<unsigned char*>(text), length, 0);
            if (c.length >= 9) {
                EXPECT_EQ(std::string(text, 9), "A_NAME_OF");
            }
            if (c.room == 100) {
                EXPECT_EQ(std::string(text, 24), "A_NAME_OF_TWENTY_ONE    ");
            }
        }
        int length = -1, status = -1;
        char text[8];
        // Element 0 names no element: the length must come back as 0, replacing the -1 set before.
        get_element_ident_catia(0, sizeof text, &length, text, &status);
        EXPECT_EQ(length, 0);
        TearDown();
        SetUp();
    }
}

} // namespace

// The read driver's entry points: identifying an input, opening a model, its
// title, the read of a model into a block (first size, design slot, comment
// page, tolerances and debug level) and the close.
#include <cstdlib>
#include <cstring>
#include <string>

#include "catia4/read/model/reader_state.h"
#include "catia4/read/walk/entity_count.h"
#include "gco/attributes/colour_attributes.h"
#include "gco/attributes/file_attributes.h"
#include "gco/attributes/named_attributes.h"
#include "gco/store/attributes.h"
#include "gco/store/curve_records.h"
#include "gco/store/structure_records.h"
#include "tests/support/catia4/catia4_driver_test_support.h"

namespace {

// A file of the given size holding texts at offsets.
Bytes file_with(size_t size, const std::vector<std::pair<size_t, std::string>>& texts)
{
    Bytes b(size, 0);
    // The texts are copied with no check against the size, so a caller must keep offset plus
    // length within it: "CATMPMAss" at 156 needs 165 bytes. Every other byte stays zero.
    for (const auto& t : texts) std::memcpy(b.data() + t.first, t.second.data(), t.second.size());
    return b;
}

// A model of one point.
Catia4Builder point_model(Catia4Flavour f = CATIA4_WORKSTATION)
{
    Catia4Builder b = catia4_builder(f);
    Catia4Entry p = typed(1);
    p.flags = 0x84;
    catia4_add_element(b, p, {{2, model_doubles({1, 2, 3}, f)}});
    return b;
}

} // namespace

// Four answers are told apart: 1 for an assembly, 2 for a session, -1 for a model and 0 when the
// input cannot be read or is too short to judge. Anything that is long enough and carries no known
// signature falls through to -1.
TEST_F(Catia4DriverTest, IdentifyTellsAssembliesSessionsAndModelsBySignature)
{
    // The assembly signature stands 56 bytes after the length held in the word at byte 32. A
    // length of 5000 is cut to 100, so it is looked for at 56 + 100 = 156; the length 8 below puts
    // it at 56 + 8 = 64.
    Bytes w5000 = file_with(400, {{156, "CATMPMAss"}});
    put_be32(w5000, 32, 5000); // a length above 100 is capped at 100
    Bytes w8 = file_with(400, {{64, "CATMPMAss"}});
    put_be32(w8, 32, 8);
    // A title whose 33rd character is an EBCDIC letter: the word reads as a
    // large unsigned length, capped; never a negative offset.
    Catia4Builder model = point_model();
    Bytes ebcdic_title = file_with(400, {});
    // In EBCDIC these letters are the bytes C1 C2 C3 C4, so the word has its top bit set and would
    // be negative as a signed integer. Capped at 100 it leads to byte 156, which is zero here, and
    // the file counts as a model.
    const Bytes letters = catia4_ebcdic("ABCD");
    std::memcpy(ebcdic_title.data() + 32, letters.data(), 4);
    struct Case {
        const char* name;
        Bytes bytes;
        int kind;
    };
    // The two short files stand on either side of the first size check. With a zero length word
    // the limit is 0 + 65 bytes: 64 bytes give 0, while 100 bytes pass it, cannot hold "SPOOL" at
    // 136 and still end as -1.
    const Case cases[] = {
        {"assembly", w8, 1},
        {"capped length", w5000, 1},
        {"spool session", file_with(400, {{136, "SPOOL"}}), 2},
        {"modses session", file_with(400, {{320, "MODSES  "}}), 2},
        {"model", catia4_file_bytes({catia4_structure(model)}), -1},
        {"ebcdic title", ebcdic_title, -1},
        {"no room after the length", file_with(64, {}), 0}, // shorter than w + 65
        {"no spool room", file_with(100, {}), -1},
    };
    capture_all();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case overwrites the same path, so only the bytes decide the answer.
        catia4_write_file(path, c.bytes);
        EXPECT_EQ(identify_cat_file(path.c_str(), 1), c.kind);
    }
    EXPECT_EQ(take_log(), ""); // short files give their answer without a message
    EXPECT_EQ(identify_cat_file(nullptr, 0), 0);
    std::remove(path.c_str());
    EXPECT_EQ(identify_cat_file(path.c_str(), 0), 0);
    // Two calls with the report flag at 0 came before this, yet only one line is logged: the null
    // name is reported whatever the flag says, while a file that cannot be accessed is reported
    // only when the flag is 1.
    EXPECT_EQ(take_log(), "Error NULL file name passed\n");
    EXPECT_EQ(identify_cat_file(path.c_str(), 1), 0);
    EXPECT_EQ(take_log(), "  Error in accessing file - check file name " + path + "\n");
}

TEST_F(Catia4DriverTest, OpenFailureReportsTheCodeAndKeepsThePathOfTheLastModel)
{
    Catia4Builder good = point_model();
    catia4_write_file(path, catia4_file_bytes({catia4_structure(good)}));
    char title[81];
    // A successful open has to come first, because the later check that the path is kept needs an
    // earlier model's path to compare with.
    ASSERT_EQ(open_cat_model(title, path.c_str(), 0, 1), 0);
    EXPECT_EQ(std::string(catia_model_path()), path);
    close_cat_model(0);
    // The Model section's pointer record claims a length not divisible by 4.
    const std::string bad = path + ".bad";
    Catia4Builder b = point_model();
    Bytes file = catia4_file_bytes({catia4_structure(b)});
    // 162 is 4 x 40 + 2, so the remainder of 2 is what the open refuses. The rest of the file is
    // the same valid model as before.
    put_be32(file, 3 * 80, 162);
    catia4_write_file(bad, file);
    capture_all();
    // With the screen on, the failure goes to standard output as well as to the log, and the two
    // texts differ: only the log carries the closing note. Both are therefore compared in full.
    progress_log.screen_on = 1;
    testing::internal::CaptureStdout();
    EXPECT_EQ(open_cat_model(title, bad.c_str(), 0, 1), -1);
    const std::string screen = testing::internal::GetCapturedStdout();
    EXPECT_EQ(screen, "  Error opening the required CATIA model file\n   " + bad +
                          "\n  The binary file is not a valid CATIA file\n"
                          "  Internal pointer not divisible by 4\n");
    EXPECT_EQ(take_log(), "ERROR: Reading the model file\n"
                          "Error: opening the required CATIA model file\n    " +
                              bad +
                              "\nError: Internal pointer not divisible by 4\n"
                              "\n\nNote : This can be caused by ascii FTP to a PC\n");
    // A failed open must not replace the stored path, or code asking for it afterwards would get
    // the name of a file that was not opened.
    EXPECT_EQ(std::string(catia_model_path()), path); // kept
    // Without the report flag the failure is silent, and still -1.
    testing::internal::CaptureStdout();
    // The same file is opened again with no close after the first failure, so a failed open must
    // leave the reader able to start another.
    EXPECT_EQ(open_cat_model(title, bad.c_str(), 0, 0), -1);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(take_log(), "ERROR: Reading the model file\n"); // the open sequence's own line
    std::remove(bad.c_str());
    close_cat_model(0);
    // A model number the file does not hold: its code, after the title when there is one.
    catia_model_number = 3;
    testing::internal::CaptureStdout();
    std::strcpy(title, "");
    // The return value is -1 here as well. The code 217 appears only in the messages, which are
    // searched for that part alone because other text may surround it.
    EXPECT_EQ(open_cat_model(title, path.c_str(), 0, 1), -1);
    EXPECT_NE(testing::internal::GetCapturedStdout().find("  Error code 217\n"), std::string::npos);
    EXPECT_NE(take_log().find("Error: code 217\n"), std::string::npos);
    catia_model_number = 1;
    close_cat_model(0);
}

TEST_F(Catia4DriverTest, TitleIsTrimmedOfBlanksAndEbcdicBlanksAndConverted)
{
    capture_all();
    char blank[81];
    // The buffer is a full 80-character title plus its terminator. One made up of blanks only must
    // print nothing at all, not an empty title line.
    std::memset(blank, ' ', 80);
    blank[80] = 0;
    print_cat_title(blank);
    EXPECT_EQ(take_log(), "");
    // EBCDIC "BRACKET" padded with EBCDIC blanks (0x40, the ASCII '@').
    char title[81];
    std::memset(title, '@', 80);
    title[80] = 0;
    const Bytes name = catia4_ebcdic("BRACKET");
    std::memcpy(title, name.data(), name.size());
    // The title is trimmed and converted in the caller's own buffer, which is why the array itself
    // is compared next.
    print_cat_title(title);
    EXPECT_STREQ(title, "BRACKET");
    // A name of 57 characters is printed on a line of its own below the heading, whereas the 7
    // characters of "BRACKET" follow the heading directly. This one is padded with ASCII blanks,
    // so both kinds of padding are tried on EBCDIC text.
    const std::string long_name(57, 'A');
    char long_title[81];
    std::memset(long_title, ' ', 80);
    long_title[80] = 0;
    const Bytes stored = catia4_ebcdic(long_name);
    std::memcpy(long_title, stored.data(), stored.size());
    print_cat_title(long_title);
    EXPECT_EQ(take_log(),
              "    CATIA title   : BRACKET\n \n    CATIA title   : \n    " + long_name + "\n \n");
}

TEST_F(Catia4DriverTest, ReadMakesTheDesignSlotAndTheElements)
{
    Catia4Builder b = point_model();
    catia4_set_comment_page(b, {"LABEL1", "LABEL2"}, {"FIRST LINE", "SECOND LINE"});
    capture_all();
    ASSERT_EQ(read_model(b), 0);
    // Slot 0 is the design and slot 1 the point. Loops over the elements in these tests start at 1
    // for this reason.
    ASSERT_EQ(block.num_ents, 2);
    const GCO_Data& design = block.gco_data[0];
    EXPECT_EQ(design.he_id, 10);
    ASSERT_NE(design.header, nullptr);
    EXPECT_EQ(design.header->entity_type, GCO_DESIGN);
    EXPECT_EQ(design.header->status, 'n');
    const GCO_Design* d = static_cast<const GCO_Design*>(design.entity);
    // The design is named after the file without directory or extension. For "/tmp/abc.model" the
    // slash is at 4 and the dot at 8, so 8 - 4 - 1 = 3 characters are taken from position 5:
    // "abc".
    const std::string base =
        path.substr(path.rfind('/') + 1, path.rfind('.') - path.rfind('/') - 1);
    EXPECT_EQ(std::string(d->name), base);
    EXPECT_EQ(d->read_leg_code, 6);
    char tag[256];
    ASSERT_EQ(get_tag_attribute(block.gco_data, 0, tag, sizeof tag), 0);
    EXPECT_EQ(std::string(tag), base);
    // The text comes back as memory the caller owns, hence the free below.
    char* comment = get_text_attribute(block.gco_data, 0, 11002);
    ASSERT_NE(comment, nullptr);
    // The first line is compared by its 10 characters and the second is searched for after a line
    // break, so the test holds whether or not the lines are padded.
    EXPECT_EQ(std::string(comment).substr(0, 10), "FIRST LINE");
    EXPECT_NE(std::string(comment).find("\nSECOND LINE"), std::string::npos);
    std::free(comment);
    int row = 0;
    EXPECT_EQ(find_attribute(block.gco_data, 0, FILE_NAME_ATTRIBUTE_CODE, &row), 0);
    const std::string log = take_log();
    EXPECT_NE(log.find("Info: Catia Comment Page\n" + std::string(80, '*') + "\n"),
              std::string::npos);
    EXPECT_NE(log.find("LABEL1    FIRST LINE"), std::string::npos);
    EXPECT_NE(log.find("Model dimension           10000             \n"), std::string::npos);
}

TEST_F(Catia4DriverTest, DesignWithoutCommentPageHasNoCommentAttribute)
{
    Catia4Builder b = point_model();
    capture_all();
    ASSERT_EQ(read_model(b), 0);
    int row = 0;
    // -1 means that the attribute is absent, where 0 in the test above means it was found.
    EXPECT_EQ(find_attribute(block.gco_data, 0, 11002, &row), -1);
    EXPECT_EQ(take_log().find("Catia Comment Page"), std::string::npos);
    // A page shorter than one line: the banner, and an empty comment.
    free_gco_block(&block);
    close_cat_model(0);
    Catia4Builder c = point_model();
    catia4_set_comment_page(c, {}, {});
    catia4_add_misc_record(c, 3, {}); // the page's head stays the ring's head
    ASSERT_EQ(read_model(c), 0);
    char* comment = get_text_attribute(block.gco_data, 0, 11002);
    // An empty page differs from a missing one: the attribute exists and holds an empty string,
    // while the model without a page has no attribute.
    ASSERT_NE(comment, nullptr);
    EXPECT_STREQ(comment, "");
    std::free(comment);
    EXPECT_NE(take_log().find("Catia Comment Page"), std::string::npos);
}

TEST_F(Catia4DriverTest, FirstBlockSizeFromTheEstimate)
{
    // A model whose only element is a face counts 2: 3 x 2 + 100 slots.
    struct Case {
        const char* kw_count; // null: not set
        int slots;
    };
    // The variable replaces the factor 3: "5" gives 5 x 2 + 100 = 110. Unset, zero and text that
    // is no number all fall back to 3 x 2 + 100 = 106.
    const Case cases[] = {{nullptr, 106}, {"0", 106}, {"text", 106}, {"5", 110}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kw_count ? c.kw_count : "unset");
        if (c.kw_count)
            setenv("QOV_KW_COUNT", c.kw_count, 1);
        else
            unsetenv("QOV_KW_COUNT");
        // The read uses the stored copy of the variable, so it must be taken after the change and
        // before the read.
        apply_catia4_driver_environment();
        Catia4Builder b = catia4_builder(CATIA4_WORKSTATION);
        Catia4Entry face = typed(6);
        face.flags = 0x84;
        catia4_add_element(b, face, {{2, Bytes(16, 0)}});
        // A refused element does not fail the read: it returns 0, and the refusal shows in
        // read_status, which is cleared by hand at the end of the pass.
        ASSERT_EQ(read_model(b), 0);
        EXPECT_EQ(block.max_ents, c.slots);
        EXPECT_EQ(block.num_ents, 1); // the face is refused: the face reader comes later
        EXPECT_EQ(run_status.read_status, 1);
        free_gco_block(&block);
        close_cat_model(0);
        run_status.read_status = 0;
    }
    // Unsetting the variable is not enough, since the stored copy would keep the last case's "5"
    // until the environment is applied again.
    unsetenv("QOV_KW_COUNT");
    apply_catia4_driver_environment();
}

TEST_F(Catia4DriverTest, ModelWithNothingToReadGivesMinusOne)
{
    Catia4Builder b = catia4_builder(CATIA4_WORKSTATION);
    EXPECT_EQ(read_model(b), -1);
    EXPECT_EQ(block.num_ents, 0);
    // No block is allocated when there is nothing to read, so the caller has no slots to free.
    EXPECT_EQ(block.gco_data, nullptr);
}

TEST_F(Catia4DriverTest, ContinuityToleranceFollowsTheModelUnit)
{
    struct Case {
        double unit, tolerance;
    };
    // Units 1.0 and 1000.0 give 0.025 / unit, that is 0.025 and 0.000025. The unit 25.4 gives a
    // round 0.001, where the division would give about 0.000984.
    for (const Case& c : {Case{25.4, 0.001}, Case{1.0, 0.025}, Case{1000.0, 0.000025}}) {
        SCOPED_TRACE(c.unit);
        // A negative tolerance means that none was given. It is set again in each pass because the
        // read stores its derived value in the same setting, and the next model would take that
        // for a given one.
        catia4_driver_settings.cont_tolerance = -1.0;
        catia4_driver_settings.pdegen = 1;
        catia4_driver_settings.pdegen_tolerance = -1.0;
        Catia4Builder b = point_model();
        b.header.unit = c.unit;
        ASSERT_EQ(read_model(b), 0);
        EXPECT_DOUBLE_EQ(catia4_driver_settings.cont_tolerance, c.tolerance);
        // This tolerance follows the plain division in all three cases, 25.4 included: 0.001 /
        // 1000 = 0.000001 for the last.
        EXPECT_DOUBLE_EQ(catia4_driver_settings.pdegen_tolerance, 0.001 / c.unit);
        free_gco_block(&block);
        close_cat_model(0);
    }
    catia4_driver_settings.cont_tolerance = 0.5; // given: kept
    Catia4Builder b = point_model();
    ASSERT_EQ(read_model(b), 0);
    EXPECT_DOUBLE_EQ(catia4_driver_settings.cont_tolerance, 0.5);
}

TEST_F(Catia4DriverTest, DebugLevelFromTheEnvironmentWhenNoneWasGiven)
{
    setenv("GETCATDEBUG", "20004", 1);
    apply_catia4_driver_environment();
    // The value was stored by the call above, so the read still sees 20004 with the variable gone.
    unsetenv("GETCATDEBUG");
    capture_all();
    progress_log.screen_on = 1;
    testing::internal::CaptureStdout();
    Catia4Builder b = point_model();
    ASSERT_EQ(read_model(b), 0);
    // Position 0 means that this message is the very first thing on the screen. The message shows
    // the full 20004 while debug_level ends as 4.
    EXPECT_EQ(testing::internal::GetCapturedStdout().find("Debug: get catia debug level 20004\n"),
              0u);
    EXPECT_EQ(debug_level, 4);
    EXPECT_NE(take_log().find("Debug: in get_cat_gco after dr_cat_filter()\n"), std::string::npos);
    debug_level = 7; // given: the environment is not read
    free_gco_block(&block);
    close_cat_model(0);
    Catia4Builder c = point_model();
    ASSERT_EQ(read_model(c), 0);
    EXPECT_EQ(debug_level, 7);
    // Applied with the variable unset, this clears the stored 20004 so that it does not reach
    // later reads.
    apply_catia4_driver_environment();
}

TEST_F(Catia4DriverTest, CloseReturnsTheReaderToItsStartForTheNextModel)
{
    // The first model is of the mainframe flavour and the second of the workstation one, so
    // anything of the first left behind by the close could spoil the second read.
    Catia4Builder b = point_model(CATIA4_MAINFRAME);
    ASSERT_EQ(read_model(b), 0);
    close_cat_model(0);
    EXPECT_FALSE(model_file_is_open_v4());
    EXPECT_EQ(reader_state_v4.workspace_entry, 11);
    EXPECT_STREQ(reader_state_v4.model_title, " ");
    EXPECT_EQ(get_block_size_v4(DATA_BLOCK_V4), 0);
    // The block is the caller's and outlives the close; here it is freed after the reader was
    // closed, in other tests before.
    free_gco_block(&block);
    Catia4Builder c = point_model();
    ASSERT_EQ(read_model(c), 0);
    EXPECT_EQ(block.num_ents, 2);
    close_cat_model(0);
}

// A read longer than the element loop's page drops: every point read from the file as it is, the
// pages the loop let go fetched again where later elements stand on them.
TEST_F(Catia4DriverTest, ALongReadLetsGoOfFilePagesAndReadsEveryElementAsItIs)
{
    constexpr int POINTS = 70000;
    Catia4Builder b = catia4_builder(CATIA4_WORKSTATION);
    Catia4Entry p;
    p.type = 1;
    p.flags = 0x86;
    // Each point has its own coordinates, so bytes taken from a wrong page show up. The values are
    // whole or half numbers that a double holds exactly, which lets the check below compare
    // without a tolerance.
    for (int i = 0; i < POINTS; ++i)
        catia4_add_element(b, p, {{2, model_doubles({1.0 * i, -2.0 * i, 0.5 * i}, b.flavour)}});
    ASSERT_EQ(read_model(b), 0);
    ASSERT_EQ(block.num_ents, POINTS + 1);
    // Mismatches are counted and checked once, so a broken read gives one failure and not up to
    // 70000.
    int wrong = 0;
    for (int i = 1; i <= POINTS; ++i) {
        const GCO_Point* q = static_cast<const GCO_Point*>(block.gco_data[i].entity);
        // The design in slot 0 shifts the points by one: slot 5 holds point 4, which is (4, -8,
        // 2).
        const double k = i - 1;
        if (type_of(&block.gco_data[i]) != GCO_POINT || q == nullptr || q->x != k ||
            q->y != -2.0 * k || q->z != 0.5 * k)
            ++wrong;
    }
    EXPECT_EQ(wrong, 0);
}

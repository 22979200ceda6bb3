// The suffixes of drawing parts: drawing numbers from D-names, auxiliary drawings, the prefix
// mapping file and its reader, suffixes that would name one drawing part twice, and the
// all-in-one-part table.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "nx/write/master_model/drawing_part_names.h"
#include "platform/nx/nx_session.h"
#include "platform/nx/nx_uf_drawings.h"
#include "tests/nx/write/utilities/writer_fixture.h"

using writer_test::has;
using writer_test::occurrences;
using writer_test::Writer_Test;

namespace {

// Checks how drawings get the suffixes that name their drawing parts. The fixture clears the
// prefix variables, creates drawings in the base fixture's part and writes mapping files; the
// tests pass these to assign_drawing_numbers_ug or ask_drawing_ids_ug and compare the table that
// comes back. Environment, injected faults and the part are shared by a whole test, so the test
// that runs many cases calls TearDown and SetUp itself between them. The later tests call the map
// reader, the prefix lookup and the search for a free number directly.
const char* const own_variables[] = {"KW_DWG_PREFIX", "KW_AUX_DWG_PREFIX",
                                     "KW_DWG_PREFIX_MAP_FILE"};

class Drawing_Part_Names_Test : public Writer_Test {
protected:
    void SetUp() override
    {
        // Cleared before the base set-up, so that a prefix exported in the shell that starts the
        // tests is gone before anything there can read the environment.
        for (const char* v : own_variables) unsetenv(v);
        Writer_Test::SetUp();
    }

    void TearDown() override
    {
        // Faults go first: one left over by a test could otherwise make a call of the base
        // tear-down fail.
        nx_clear_faults();
        Writer_Test::TearDown();
        for (const char* v : own_variables) unsetenv(v);
        // Read once more with the variables gone, so that whatever is kept of the environment does
        // not carry a prefix into the next test.
        read_nx_write_environment();
    }

    // Creates the drawings in the order given, which the expected tables rely on. ASSERT_EQ
    // returns from this helper only, so after a failed creation the calling test still runs on.
    void drawings(const std::vector<std::string>& names)
    {
        for (const std::string& n : names) {
            tag_t tag = NULL_TAG;
            ASSERT_EQ(nx_create_drawing(n.c_str(), &tag), 0) << n;
        }
    }

    // Sends the text through a real file and the real reader, so that a case's map is parsed just
    // as a user's file is.
    std::vector<Dwg_Prefix_Map> map_of(const std::string& text)
    {
        std::vector<Dwg_Prefix_Map> maps;
        EXPECT_EQ(read_dwg_prefix_map_file(file("map.txt", text).c_str(), &maps), 0);
        return maps;
    }

    static std::vector<std::string> suffixes(const std::vector<Drawing_Id>& ids)
    {
        std::vector<std::string> out;
        for (const Drawing_Id& id : ids) out.push_back(id.suffix);
        return out;
    }
};

// One case: expected[i] is the suffix of names[i]. A null prefix and an empty one differ: null
// leaves the variable unset, "" sets it to nothing.
struct Numbering_Case {
    const char* what;
    std::vector<std::string> names;
    const char* dwg_prefix; // KW_DWG_PREFIX, null unset
    const char* aux_prefix; // KW_AUX_DWG_PREFIX, null unset
    const char* map;        // the mapping file's text, null for no map
    std::vector<std::string> expected;
};

// The cases pin the rule that D-names hold their own numbers and the others fill in from 1. For
// D3, SHEET, D1 the numbers 3 and 1 are held, so SHEET gets 2. In a clash the earlier drawing
// keeps its number: of D2, D02, D1 the second finds 1 and 2 held and takes 3.
TEST_F(Drawing_Part_Names_Test, SuffixesFollowNamesPrefixesAndMaps)
{
    // A map changes the prefix, not the source of the number: with "Plan 1 SHT" the names SHT3 and
    // sht4 become plan01 and plan02, not 03 and 04, since their digits do not follow a D. Two
    // digits are a minimum width, so D123 gives dr123 uncut.
    const Numbering_Case cases[] = {
        {"D-names keep their numbers",
         {"D1", "D2", "D10"},
         nullptr,
         nullptr,
         nullptr,
         {"dr01", "dr02", "dr10"}},
        {"a name without D takes the free number",
         {"D3", "SHEET", "D1"},
         nullptr,
         nullptr,
         nullptr,
         {"dr03", "dr02", "dr01"}},
        {"one drawing with a non-digit is 1", {"DRAWING"}, nullptr, nullptr, nullptr, {"dr01"}},
        {"a bare D is 0", {"D", "X", "Y"}, nullptr, nullptr, nullptr, {"dr00", "dr01", "dr02"}},
        {"gaps stay", {"D2", "D5"}, nullptr, nullptr, nullptr, {"dr02", "dr05"}},
        {"no D at all", {"A", "B"}, nullptr, nullptr, nullptr, {"dr01", "dr02"}},
        {"free numbers around a D-name",
         {"A", "D1", "B"},
         nullptr,
         nullptr,
         nullptr,
         {"dr02", "dr01", "dr03"}},
        {"three digits", {"D123"}, nullptr, nullptr, nullptr, {"dr123"}},
        {"a number past int is held at its largest",
         {"D99999999999", "X"},
         nullptr,
         nullptr,
         nullptr,
         {"dr2147483647", "dr01"}},
        {"an empty auxiliary prefix claims nothing",
         {"AUX1", "B"},
         nullptr,
         "",
         nullptr,
         {"dr01", "dr02"}},
        {"D1 and D01 name two parts", {"D1", "D01"}, nullptr, nullptr, nullptr, {"dr01", "dr02"}},
        {"DRAW1 and DRAW2 name two parts",
         {"DRAW1", "DRAW2"},
         nullptr,
         nullptr,
         nullptr,
         {"dr00", "dr01"}},
        {"only the later of a clash moves",
         {"D2", "D02", "D1"},
         nullptr,
         nullptr,
         nullptr,
         {"dr02", "dr03", "dr01"}},
        {"auxiliary drawings",
         {"D1", "AUXSHEET", "AUXDETAIL"},
         nullptr,
         "AUX",
         nullptr,
         {"dr01", "AUX00", "AUX01"}},
        {"auxiliary prefix in lower case",
         {"D1", "AUXSHEET", "AUXDETAIL"},
         nullptr,
         "aux",
         nullptr,
         {"dr01", "aux00", "aux01"}},
        {"drawing prefix", {"D7", "Q"}, "sh", nullptr, nullptr, {"sh07", "sh01"}},
        {"a long drawing prefix is held whole",
         {"D12"},
         "drawingpart",
         nullptr,
         nullptr,
         {"drawingpart12"}},
        {"a long auxiliary prefix is held whole",
         {"AUXILIARYSHEET"},
         nullptr,
         "auxiliarysheet",
         nullptr,
         {"auxiliarysheet00"}},
        {"map line", {"D4", "Q1"}, nullptr, nullptr, "sht 2 d x\n", {"sht04", "dr01"}},
        {"a map ignores KW_DWG_PREFIX when nothing matches",
         {"Q1"},
         "zz",
         nullptr,
         "sht 2 d x\n",
         {"dr01"}},
        {"capitals in the map match both cases",
         {"SHT3", "sht4"},
         nullptr,
         nullptr,
         "Plan 1 SHT\n",
         {"plan01", "plan02"}},
        {"first entry wins", {"D4"}, nullptr, nullptr, "aa 1 d\nbb 1 d\n", {"aa04"}},
        {"words past the count still map",
         {"Y2", "Z3"},
         nullptr,
         nullptr,
         "sh 1 x y z\n",
         {"sh01", "sh02"}},
        {"a long target is held whole",
         {"D4"},
         nullptr,
         nullptr,
         "verylongtarget 1 d\n",
         {"verylongtarget04"}},
    };
    for (const Numbering_Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Numbers depend on which ones are already held, so a case must not see the drawings or
        // variables of the one before. The first pass tears down gtest's own SetUp, and gtest's
        // final TearDown matches the last SetUp here, so the calls stay paired.
        TearDown();
        SetUp();
        if (c.dwg_prefix != nullptr) set_env("KW_DWG_PREFIX", c.dwg_prefix);
        if (c.aux_prefix != nullptr) set_env("KW_AUX_DWG_PREFIX", c.aux_prefix);
        drawings(c.names);
        std::vector<Dwg_Prefix_Map> maps;
        if (c.map != nullptr) maps = map_of(c.map);
        std::vector<Drawing_Id> ids;
        const int n = static_cast<int>(c.names.size());
        // The map goes in as a pointer, because no map and a map without a match are different
        // cases: with "sht 2 d x" the name Q1 becomes dr01 even though KW_DWG_PREFIX is zz.
        EXPECT_EQ(assign_drawing_numbers_ug(part_, n, c.map != nullptr ? &maps : nullptr,
                                            drawing_prefix(), &ids),
                  0);
        EXPECT_EQ(suffixes(ids), c.expected);
        // Both bounds are needed: the comparison above does not end the case when it fails, and a
        // table longer or shorter than the names must not be read past its end.
        for (size_t i = 0; i < ids.size() && i < c.names.size(); ++i) {
            EXPECT_EQ(ids[i].name, c.names[i]);
            EXPECT_NE(ids[i].tag, NULL_TAG);
        }
    }
}

TEST_F(Drawing_Part_Names_Test, NumbersAndTheDebugListing)
{
    set_env("KWL_DEBUG", "1");
    drawings({"D3", "DX", "SHEET"});
    std::vector<Drawing_Id> ids;
    const std::string out = messages([&] {
        EXPECT_EQ(assign_drawing_numbers_ug(part_, 3, nullptr, drawing_prefix(), &ids), 0);
    });
    // Fatal, because the checks below index three entries and would read past a shorter table.
    ASSERT_EQ(ids.size(), 3u);
    // DX reads 0; SHEET takes 1, the smallest positive number free.
    EXPECT_EQ(ids[0].number, 3);
    EXPECT_EQ(ids[1].number, 0);
    EXPECT_EQ(ids[2].number, 1);
    // A non-digit after the D is only noted: the call still returns 0 and the drawing is still
    // numbered.
    EXPECT_TRUE(has(out, "<INFO> - Non-digit in dwg name 'DX'\n")) << out;
    EXPECT_TRUE(has(out, "<INFO> - Drawing ids assigned :-\n<INFO> - 'D3' ==> 'dr03'\n"
                         "<INFO> - 'DX' ==> 'dr00'\n<INFO> - 'SHEET' ==> 'dr01'\n"))
        << out;
}

TEST_F(Drawing_Part_Names_Test, ReadingStopsAtCountOrAtAFailure)
{
    drawings({"D1", "D2", "D3"});
    std::vector<Drawing_Id> ids;
    // A table for two drawings is never written past.
    EXPECT_EQ(assign_drawing_numbers_ug(part_, 2, nullptr, "dr", &ids), 0);
    EXPECT_EQ(suffixes(ids), (std::vector<std::string>{"dr01", "dr02"}));
    // Room for more than the part has: the cycle's end ends the table.
    EXPECT_EQ(assign_drawing_numbers_ug(part_, 5, nullptr, "dr", &ids), 0);
    EXPECT_EQ(suffixes(ids), (std::vector<std::string>{"dr01", "dr02", "dr03"}));
    // A count of 0 has to empty the table too; ids still holds the three entries of the call
    // before.
    EXPECT_EQ(assign_drawing_numbers_ug(part_, 0, nullptr, "dr", &ids), 0);
    EXPECT_TRUE(ids.empty());

    // The second name fails: the first drawing is numbered, the status returned.
    ASSERT_EQ(nx_inject_faults("UF_OBJ_ask_name=ifail:947004@2"), 0);
    std::string out = messages(
        [&] { EXPECT_EQ(assign_drawing_numbers_ug(part_, 3, nullptr, "dr", &ids), 947004); });
    EXPECT_EQ(suffixes(ids), std::vector<std::string>{"dr01"});
    EXPECT_TRUE(has(out, "ERROR : UF_OBJ_ask_name of dwg - ")) << out;
    // Cleared here, so that the name fault is not still in force when the cycle is made to fail
    // next.
    nx_clear_faults();

    ASSERT_EQ(nx_inject_faults("UF_OBJ_cycle_objs_in_part=ifail:947004@1"), 0);
    out = messages(
        [&] { EXPECT_EQ(assign_drawing_numbers_ug(part_, 3, nullptr, "dr", &ids), 947004); });
    // The first step of the cycle fails, so nothing is read, and the entry left from the call
    // before must not remain.
    EXPECT_TRUE(ids.empty());
    EXPECT_TRUE(has(out, "ERROR : UF_OBJ_cycle_objs_in_part - first dwg count - ")) << out;
    nx_clear_faults();

    ASSERT_EQ(nx_inject_faults("UF_OBJ_cycle_objs_in_part=ifail:947004@2"), 0);
    out = messages([&] { EXPECT_EQ(ask_drawing_ids_ug(part_, 3, nullptr, "dr", &ids), 947004); });
    // The fault comes at the second step, after D1 was entered: what was read stays in the table
    // beside the returned status. The message also differs, since only a failure at the first step
    // speaks of the first drawing.
    EXPECT_EQ(ids.size(), 1u);
    EXPECT_TRUE(has(out, "ERROR : UF_OBJ_cycle_objs_in_part - ")) << out;
    EXPECT_FALSE(has(out, "first dwg count")) << out;
}

// Drawings that share one part are not numbered: each entry takes the bare prefix as its suffix,
// so two equal suffixes are no clash here.
TEST_F(Drawing_Part_Names_Test, AllInOnePartTableKeepsNamesUnnumbered)
{
    set_env("KWL_DEBUG", "1");
    set_env("KW_DWG_PREFIX", "sheet");
    drawings({"D1", "X"});
    std::vector<Drawing_Id> ids;
    const std::string out = messages(
        [&] { EXPECT_EQ(ask_drawing_ids_ug(part_, 2, nullptr, drawing_prefix(), &ids), 0); });
    ASSERT_EQ(ids.size(), 2u);
    for (const Drawing_Id& id : ids) {
        EXPECT_EQ(id.number, NX_DRAWING_UNNUMBERED);
        EXPECT_EQ(id.suffix, "sheet");
    }
    EXPECT_TRUE(has(out, "<INFO> - Drawing ids read :-\n<INFO> - 'D1'\n<INFO> - 'X'\n")) << out;
}

// Of the eight lines written, four become entries. The comment, the empty line, the line without a
// number and the line with a number alone are passed over without ending the read.
TEST_F(Drawing_Part_Names_Test, MapFileLines)
{
    set_env("KWL_DEBUG", "1");
    std::vector<Dwg_Prefix_Map> maps;
    // "lg 1 " takes 5 characters, so the 255 that are kept of this line leave 250 of its 300 q's.
    const std::string long_line = "lg 1 " + std::string(300, 'q') + "\n";
    const std::string path = file("map.txt", "# Sht 1 c\n\nSHT 2 D X\nnonumber d\n7\n"
                                             "dr 3 d dwg\r\n" +
                                                 long_line + "w -2 a\n");
    const std::string out =
        messages([&] { EXPECT_EQ(read_dwg_prefix_map_file(path.c_str(), &maps), 0); });
    ASSERT_EQ(maps.size(), 4u);
    // Target and originals are both held in lower case, whatever the file has: "SHT 2 D X" gives
    // sht with d and x.
    EXPECT_EQ(maps[0].target, "sht");
    EXPECT_EQ(maps[0].count, 2);
    EXPECT_EQ(maps[0].originals, (std::vector<std::string>{"d", "x"}));
    EXPECT_EQ(maps[1].target, "dr");
    EXPECT_EQ(maps[1].originals, (std::vector<std::string>{"d", "dwg"})); // no '\r'
    // A line of more than 255 characters keeps its first 255 only.
    EXPECT_EQ(maps[2].originals, std::vector<std::string>{std::string(250, 'q')});
    // A count that disagrees with the words is kept as written but does not limit them: -2 still
    // comes with its one original.
    EXPECT_EQ(maps[3].count, -2);
    EXPECT_EQ(maps[3].originals, std::vector<std::string>{"a"});
    // nprefs is the count written in the line and j the originals found on it: "dr 3 d dwg"
    // promises 3 and has 2.
    EXPECT_TRUE(has(out, "<INFO> - Dwg prefix mis-match, nprefs = 3, j = 2\n")) << out;
    EXPECT_TRUE(has(out, "<INFO> - Dwg prefix mis-match, nprefs = -2, j = 1\n")) << out;
    EXPECT_TRUE(has(out, "<INFO> - Dwg Prefix mappings :-\n"
                         "<INFO> - Prefix 'sht' maps 2 original prefixes\nd x \n"))
        << out;
    const std::string mapped = messages([&] {
        // X9 begins with x, an original of sht. Q9 does not begin with the whole original of 250
        // q's, so no entry matches and the prefix falls back to dr.
        EXPECT_EQ(map_drawing_prefix("X9", maps), "sht");
        EXPECT_EQ(map_drawing_prefix("Q9", maps), "dr");
    });
    EXPECT_TRUE(has(mapped, "<INFO> - Orig Dwg 'X9' maps to dwg prefix (1) 'sht'\n")) << mapped;
    EXPECT_TRUE(has(mapped, "<INFO> - Orig Dwg 'Q9' maps to dwg prefix (0) 'dr'\n")) << mapped;
}

TEST_F(Drawing_Part_Names_Test, UnreadableMapFileIsReportedAndEmpty)
{
    // Two ways to fail: a path that does not exist, and a directory, which is there but cannot be
    // read as a file. The reason in the message has to tell them apart.
    struct Case {
        std::string path;
        int reason;
    } const cases[] = {{path("missing.txt"), ENOENT}, {dir_, EISDIR}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        // Starts with one entry, so that the check for an empty table shows that the reader clears
        // it even when it fails.
        std::vector<Dwg_Prefix_Map> maps(1);
        std::string screen;
        const std::string out = messages([&] {
            // Standard output is captured inside messages(), since one and the same call has to
            // put the error both among the messages and on the screen.
            testing::internal::CaptureStdout();
            EXPECT_EQ(read_dwg_prefix_map_file(c.path.c_str(), &maps), -1);
            screen = testing::internal::GetCapturedStdout();
        });
        EXPECT_TRUE(maps.empty());
        const std::string expected = "Error opening user specified dwg prefix mapping file (" +
                                     c.path + ")\n " + std::strerror(c.reason) +
                                     " - prefix 'dr' assumed\n";
        EXPECT_TRUE(has(out, expected)) << out;
        EXPECT_TRUE(has(screen, expected)) << screen;
    }
}

// The search starts at 1 and ignores negative, repeated and distant numbers: {0, 2} gives 1, and
// {1000000, 1} gives 2 rather than a number after the largest.
TEST_F(Drawing_Part_Names_Test, NextFreeNumberSkipsHeldOnes)
{
    struct Case {
        std::vector<int> held;
        int expected;
    } const cases[] = {{{}, 1},     {{-1, -1}, 1}, {{1, 2, 3}, 4},
                       {{0, 2}, 1}, {{1, 3}, 2},   {{1000000, 1}, 2}};
    for (const Case& c : cases) {
        std::vector<Drawing_Id> ids(c.held.size());
        for (size_t i = 0; i < ids.size(); ++i) ids[i].number = c.held[i];
        EXPECT_EQ(next_free_drawing_number(ids), c.expected);
    }
}

} // namespace

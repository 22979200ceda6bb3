// The pattern mapping file for the reference VALVE1 at the pattern origin (100, 50): what each
// line yields by the number of its fields that convert, the first matching line deciding, a long
// line's rest dropped; and the pattern transform file's reset by a line's first word.
#include "nx/write/assemblies/pattern_files.h"

#include <string>
#include <vector>

#include "tests/nx/write/utilities/writer_fixture.h"

namespace {

using writer_test::has;

struct Placed {
    std::string file;
    double x, y;
};

class Pattern_Files : public writer_test::Writer_Test {
protected:
    int map(const std::string& text, std::vector<Placed>* out, std::string* said = nullptr)
    {
        const std::string p = file("patterns.map", text);
        Pattern_List list;
        list.entries.push_back({"stale", 1, 1});
        int r = -7;
        const std::string m =
            messages([&] { r = read_pattern_map_file(p.c_str(), 100, 50, "VALVE1", &list); });
        if (said != nullptr) *said = m;
        out->clear();
        for (const Pattern_Entry& e : list.entries) out->push_back({e.file, e.x, e.y});
        return r;
    }
};

TEST_F(Pattern_Files, AMappingLineYieldsByTheFieldsThatConvert)
{
    const struct {
        const char* text;
        int result;
        std::vector<Placed> entries;
    } cases[] = {
        {"VALVE1 valve_a 10 20 1 valve_b 30 40\n", 0, {{"valve_a", 110, 70}, {"valve_b", 130, 90}}},
        {"VALVE1 valve_a 10 20\n", 0, {{"valve_a", 110, 70}}},
        {"VALVE1 valve_a\n", 0, {{"valve_a", 100, 50}}},
        {"VALVE1 valve_a 10\n", 1, {}},
        {"VALVE1\n", 1, {}},
        // Five files and a count of 7: five patterns.
        {"VALVE1 a 1 1 7 b 2 2 c 3 3 d 4 4 e 5 5\n",
         0,
         {{"a", 101, 51}, {"b", 102, 52}, {"c", 103, 53}, {"d", 104, 54}, {"e", 105, 55}}},
        // A count below what is listed takes that many; none or a negative count the first alone.
        {"VALVE1 a 1 1 1 b 2 2 c 3 3\n", 0, {{"a", 101, 51}, {"b", 102, 52}}},
        {"VALVE1 a 1 1 0 b 2 2\n", 0, {{"a", 101, 51}}},
        {"VALVE1 a 1 1 -4 b 2 2\n", 0, {{"a", 101, 51}}},
        // Announcing more than it lists: only the names converted count.
        {"VALVE1 a 1 1 4 b 2 2\n", 0, {{"a", 101, 51}, {"b", 102, 52}}},
        {"VALVE1 a 1 1 3 b\n", 0, {{"a", 101, 51}, {"b", 100, 50}}},
        {"VALVE1 a 1 1 3 b 2 x 9 9\n", 0, {{"a", 101, 51}, {"b", 102, 50}}},
        // A count that is not a number ends the line there: one pattern at its offsets.
        {"VALVE1 a 1 1 many b 2 2\n", 0, {{"a", 101, 51}}},
        // Blanks and tabs between fields, a CR before the line end.
        {"  VALVE1\ta   -10\t5e1\r\n", 0, {{"a", 90, 100}}},
    };
    for (const auto& c : cases) {
        std::vector<Placed> got;
        EXPECT_EQ(map(c.text, &got), c.result) << c.text;
        ASSERT_EQ(got.size(), c.entries.size()) << c.text;
        for (size_t i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i].file, c.entries[i].file) << c.text;
            EXPECT_DOUBLE_EQ(got[i].x, c.entries[i].x) << c.text;
            EXPECT_DOUBLE_EQ(got[i].y, c.entries[i].y) << c.text;
        }
    }
}

TEST_F(Pattern_Files, TheFirstLineOfTheReferenceExactlyDecides)
{
    const struct {
        const char* text;
        int result;
        const char* first;
    } cases[] = {
        {"VALVE10 x\nvalve1 y\nVALVE1 z\n", 0, "z"},
        {"VALVE1 first\nVALVE1 second 1 2\n", 0, "first"},
        // A matching line that yields nothing is the answer: the later line is not read.
        {"VALVE1 a 10\nVALVE1 b\n", 1, nullptr},
        // No line end after the last line.
        {"OTHER q\nVALVE1 last", 0, "last"},
        {"", 1, nullptr},
    };
    for (const auto& c : cases) {
        std::vector<Placed> got;
        std::string said;
        EXPECT_EQ(map(c.text, &got, &said), c.result) << c.text;
        if (c.first == nullptr) {
            EXPECT_TRUE(got.empty()) << c.text;
            EXPECT_TRUE(has(said, "<PATTERN_INFO> - Warning - unable to find pattern name "
                                  "'VALVE1' in mapping file '"))
                << said;
        } else {
            ASSERT_FALSE(got.empty()) << c.text;
            EXPECT_EQ(got[0].file, c.first) << c.text;
        }
    }
}

// Only 255 characters of a line are read; what lies beyond is dropped, never read as a line.
TEST_F(Pattern_Files, TheRestOfALongLineIsNoLineOfItsOwn)
{
    const std::string filler(260, ' ');
    std::vector<Placed> got;
    EXPECT_EQ(map("OTHER" + filler + "VALVE1 hidden\nVALVE1 seen\n", &got), 0);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].file, "seen");
    // A name running past the limit is cut there.
    const std::string head = "VALVE1 ";
    EXPECT_EQ(map(head + std::string(300, 'n') + "\n", &got), 0);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].file, std::string(NX_PATTERN_LINE_MAX - head.size(), 'n'));
}

TEST_F(Pattern_Files, AMissingMappingFileIsNoEntryAndListedOnlyWithDebug)
{
    Pattern_List list;
    const std::string gone = path("none.map");
    std::string said =
        messages([&] { EXPECT_EQ(read_pattern_map_file(gone.c_str(), 0, 0, "VALVE1", &list), 1); });
    EXPECT_TRUE(list.entries.empty());
    EXPECT_TRUE(has(said, "<PATTERN_INFO> - Pattern mapping file '" + gone +
                              "' does not exist or is not accessible\n"));
    // No name at all is a missing file; no reference has no entry.
    said = messages([&] {
        EXPECT_EQ(read_pattern_map_file(nullptr, 0, 0, "VALVE1", &list), 1);
        EXPECT_EQ(read_pattern_map_file(file("n.map", "VALVE1 a\n").c_str(), 0, 0, nullptr, &list),
                  1);
    });
    EXPECT_TRUE(has(said, "Pattern mapping file '' does not exist")) << said;
    EXPECT_TRUE(list.entries.empty());
    // A folder is no file to read.
    said =
        messages([&] { EXPECT_EQ(read_pattern_map_file(dir_.c_str(), 0, 0, "VALVE1", &list), 1); });
    EXPECT_TRUE(has(said, "does not exist or is not accessible")) << said;

    const std::string p = file("m.map", "VALVE1 a 1 2 1 b 3 4\n");
    said = messages([&] { read_pattern_map_file(p.c_str(), 0, 0, "VALVE1", &list); });
    EXPECT_FALSE(has(said, "maps to")) << said;
    set_env("KWL_DEBUG", "1");
    said = messages([&] { read_pattern_map_file(p.c_str(), 0, 0, "VALVE1", &list); });
    EXPECT_TRUE(has(said, "<PATTERN_INFO> - File 'VALVE1' maps to 2 pattern file(s) : \n"));
    EXPECT_TRUE(has(said, "<PATTERN_INFO> -   Pattern File (2) - 'b' at dwg pos (3.000000, "
                          "4.000000)\n"))
        << said;
}

TEST_F(Pattern_Files, ATransformFileLineWhoseFirstWordIsTheReferenceResetsThePlacement)
{
    const double turned[9] = {0, -1, 0, 1, 0, 0, 0, 0, 1};
    const double identity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    const struct {
        const char* text;
        bool reset;
    } cases[] = {
        {"PUMP\nVALVE1 anything after\n", true},
        {"  VALVE1\n", true},
        {"OTHER VALVE1\nVALVE10\nvalve1\n", false},
        {"", false},
    };
    for (const auto& c : cases) {
        const std::string p = file("t.lst", c.text);
        double m[9], o[3] = {100, 50, 3};
        std::copy(turned, turned + 9, m);
        std::string said;
        said =
            messages([&] { EXPECT_EQ(read_pattern_transform_file(p.c_str(), "VALVE1", m, o), 0); });
        for (int i = 0; i < 9; ++i) EXPECT_EQ(m[i], c.reset ? identity[i] : turned[i]) << c.text;
        EXPECT_EQ(o[0], c.reset ? 0 : 100) << c.text;
        EXPECT_EQ(o[2], c.reset ? 0 : 3) << c.text;
        EXPECT_EQ(has(said, "<PATTERN_INFO> - Re-setting transform matrix for file 'VALVE1'\n"),
                  c.reset)
            << said;
    }
    double m[9] = {}, o[3] = {7, 7, 7};
    const std::string gone = path("none.lst");
    const std::string said =
        messages([&] { EXPECT_EQ(read_pattern_transform_file(gone.c_str(), "VALVE1", m, o), 1); });
    EXPECT_EQ(o[0], 7);
    EXPECT_EQ(read_pattern_transform_file(nullptr, "VALVE1", m, o), 1);
    const std::string t = file("t2.lst", "VALVE1\n");
    EXPECT_EQ(read_pattern_transform_file(t.c_str(), nullptr, m, o), 1);
    EXPECT_EQ(o[0], 7) << "nothing changed";
    EXPECT_TRUE(has(said, "<PATTERN_INFO> - Pattern transform file '" + gone +
                              "' does not exist or is not accessible\n"));
}

} // namespace

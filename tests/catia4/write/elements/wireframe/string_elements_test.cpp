// String sections as line and curve elements.
#include "catia4/write/elements/wireframe/string_elements.h"
#include "gco/store/curve_records.h"
#include "tests/catia4/write/elements/element_test_support.h"

namespace {

using namespace element_test;

// Checks how a string of point-list sections becomes model elements: two points give a line, more
// give a curve, and a zero-length line or a one-point section ends the call with status 100. The
// tests build the input in a fixture, call the writer, then read back the T5 stream, the element
// field and the captured log.
class StringElements : public ElementTest {};

// A string of sections given as point lists.
struct String_Fixture {
    // Owns the coordinates that the sections point into, so it must not be resized once the
    // constructor has run.
    std::vector<std::vector<double>> points;
    std::vector<GCO_String_Section> sections;
    GCO_String string{};
    explicit String_Fixture(std::vector<std::vector<double>> p) : points(std::move(p))
    {
        // Taken by reference so that data() points into the member; 12 doubles give a section of 4
        // points.
        for (std::vector<double>& s : points)
            sections.push_back({static_cast<int16_t>(s.size() / 3), s.data()});
        // Set after the loop, because push_back can move the sections' storage.
        string = {3, static_cast<int16_t>(sections.size()), sections.data()};
    }
};

TEST_F(StringElements, TwoPointSectionsAreLinesLongerOnesCurves)
{
    struct Case {
        const char* what;
        std::vector<std::vector<double>> sections;
        std::vector<int> types; // the header entry type of each element, in order
    };
    const Case cases[] = {
        {"two lines", {{0, 0, 0, 1, 0, 0}, {1, 0, 0, 1, 2, 0}}, {2, 2}},
        {"one curve of three points", {{0, 0, 0, 1, 0, 0, 1, 1, 0}}, {3}},
        {"a line then a curve", {{0, 0, 0, 0, 0, 5}, {0, 0, 5, 1, 0, 5, 1, 1, 5, 0, 1, 5}}, {2, 3}},
    };
    for (const Case& c : cases) {
        open();
        String_Fixture f(c.sections);
        const int32_t t5 = catia_output_model.t5_counter;
        int32_t element[2] = {0, 0};
        ASSERT_EQ(wr_string_lines_catia(false, &f.string, element), 0) << c.what;
        std::vector<int> types;
        const Bytes index = stream_bytes(CATIA_T5);
        // T5 addresses count doublewords from 1, and each entry's first halfword is its length in
        // doublewords, so address 49 starts at byte 384.
        for (size_t at = 8 * size_t(t5 - 1); at < index.size(); at += 8 * size_t(be16(index, at)))
            if (index[at + 4] == 2 || index[at + 4] == 3) types.push_back(index[at + 4]);
        EXPECT_EQ(types, c.types) << c.what;
        EXPECT_EQ(entry_of(element[0])[4], c.types.back()) << "the last element written";
        // Gives the next case a fresh model to open.
        TearDown();
        SetUp();
    }
}

TEST_F(StringElements, AShortLineStopsTheStringAfterWhatCameBefore)
{
    open();
    debug_level = 4;
    // The second section starts and ends at (1, 0, 0); the third is valid but is not reached.
    String_Fixture f({{0, 0, 0, 1, 0, 0}, {1, 0, 0, 1, 0, 0}, {1, 0, 0, 2, 0, 0}});
    int32_t element[2] = {0, 0};
    EXPECT_EQ(wr_string_lines_catia(false, &f.string, element), 100);
    EXPECT_EQ(catia_output_model.kind_counters[CATIA_LINES], 2) << "the first line alone";
    EXPECT_EQ(entry_of(element[0])[4], 2);
    EXPECT_EQ(captured(), "DEBUG string data 0.000000 0.000000 0.000000\n"
                          "Error - line length too small - 0.000000\n");
}

TEST_F(StringElements, TheElementFieldStartsAtMinusThreeAndBadSectionsAreRefused)
{
    open();
    String_Fixture empty({});
    int32_t element[2] = {0, 0};
    EXPECT_EQ(wr_string_lines_catia(false, &empty.string, element), 0);
    EXPECT_EQ(element[0], -3);
    String_Fixture single({{1, 2, 3}});
    EXPECT_EQ(wr_string_lines_catia(false, &single.string, element), 100);
    // The whole log is compared, so the empty string must have reported nothing.
    EXPECT_EQ(captured(), "Error - string section of 1 points not written\n");
    EXPECT_EQ(wr_string_lines_catia(false, nullptr, element), 100);
}

} // namespace

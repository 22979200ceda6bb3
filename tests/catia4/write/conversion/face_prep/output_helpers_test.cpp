// The small helpers of the writer: ruled surfaces as psurfaces, the single-face-skin marker, the
// fonts of one kind and a text's leading blanks.
#include "catia4/write/conversion/face_prep/output_helpers.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "gco/store/attributes.h"
#include "gco/store/surface_records.h"
#include "tests/support/geometry/surface_kernel_fixtures.h"

namespace {

using surface_test::generator_of;
using surface_test::line_string;
using surface_test::Log_Capture;

// The ruled surface between two generators, joined as jdir says.
GCO_Rsurface* ruled(int jdir, GCO_Generator* g1, GCO_Generator* g2)
{
    GCO_String* corners = line_string(0, 0, 0, 1, 1, 0);
    GCO_Rsurface* rs = create_rsurface(1400, jdir, 0, 0.0, 1.0, &corners, &g1, &g2);
    free_string(&corners);
    // The helper uses up its arguments: both generators are freed here, so callers pass freshly
    // made ones and must not touch them afterwards.
    free_generator(&g1);
    free_generator(&g2);
    return rs;
}

// The direction of row r of the psurface from its first to its last pole.
std::vector<double> row_direction(const GCO_Psurface* ps, int r)
{
    // A pole takes four doubles, so with ncols 2 the last one starts at offset 4. The fourth
    // number is not read.
    const double* a = ps->rows[r];
    const double* b = ps->rows[r] + 4 * (ps->ncols - 1);
    return {b[0] - a[0], b[1] - a[1], b[2] - a[2]};
}

TEST(RsurfaceToPsurface, BoundariesRunTheSameWay)
{
    // Curve 1 runs +x at y 0, curve 2 -x at y 1: with jdir 1 curve 1 is reversed.
    for (int jdir : {0, 1}) {
        GCO_Rsurface* rs = ruled(jdir, generator_of(GCO_STRING, line_string(0, 0, 0, 1, 0, 0)),
                                 generator_of(GCO_STRING, line_string(1, 1, 0, 0, 1, 0)));
        GCO_Psurface* ps = nullptr;
        ASSERT_EQ(rsurface_to_psurface_catia(rs, &ps), 0);
        // Row 1 is read just below, so a result with fewer rows has to stop the test here.
        ASSERT_EQ(ps->nrows, 2);
        const std::vector<double> a = row_direction(ps, 0), b = row_direction(ps, 1);
        // The input directions (1,0,0) and (-1,0,0) have the product -1, and turning one of them
        // makes it +1. Checking the sign alone leaves the test independent of how the poles are
        // spaced.
        const double dot = a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
        if (jdir == 1)
            EXPECT_GT(dot, 0.0);
        else
            EXPECT_LT(dot, 0.0);
        free_psurface(&ps);
        free_rsurface(&rs);
    }
}

TEST(RsurfaceToPsurface, Failures)
{
    // A generator holding a point cannot be converted: -1 without the message.
    const double p[3] = {0, 0, 0};
    GCO_Point* point = create_point(101, p);
    GCO_Generator* holds_point = create_generator(1200, 1, &point);
    free_point(&point);
    GCO_Rsurface* rs =
        ruled(0, holds_point, generator_of(GCO_STRING, line_string(1, 1, 0, 0, 1, 0)));
    GCO_Psurface* ps = nullptr;
    {
        // The inner block ends this capture before the next one starts, so the empty text is
        // judged on the first call alone.
        Log_Capture log;
        EXPECT_EQ(rsurface_to_psurface_catia(rs, &ps), -1);
        EXPECT_EQ(log.text(), "");
    }
    free_rsurface(&rs);
    // A generator whose knot range is too short to rule.
    const double pts[8] = {0, 0, 0, 1, 1, 0, 0, 1};
    // The poles run from (0,0,0) to (1,0,0), but the knots lie only 1e-7 apart. It is the
    // parameter range and not the length in space that is too short. The -3 shows up in the
    // message only, while the call still returns -1.
    const double knots[2] = {0, 1e-7}, origin[3] = {0, 0, 0}, ext[2] = {0, 1e-7};
    GCO_Pcurve* tiny = create_pcurve(702, 1, 2, pts, knots, origin, 0, ext, 0, 0, 0, 1, 0);
    rs = ruled(0, generator_of(GCO_PCURVE, tiny),
               generator_of(GCO_STRING, line_string(1, 1, 0, 0, 1, 0)));
    Log_Capture log;
    EXPECT_EQ(rsurface_to_psurface_catia(rs, &ps), -1);
    EXPECT_EQ(ps, nullptr);
    EXPECT_TRUE(log.has("Error in conversion of ruled surface to psurface -3\n")) << log.text();
    free_rsurface(&rs);
}

TEST(SingleFaceSkinAttribute, OnlyCode60904Counts)
{
    surface_test::Block m(3);
    m.put(1, GCO_POINT, create_point(100, 0.0, 0.0, 0.0));
    m.put(2, GCO_POINT, create_point(100, 1.0, 0.0, 0.0));
    EXPECT_EQ(has_single_face_skin_attribute(m.slots(), 1), 0); // no list
    // Record 1 now has a list, but with another code, so the 0 expected below comes from comparing
    // codes and not from a missing list.
    GCO_Attributes* other = create_attributes(1900, 1, 5002, 'u', "VERTEX_TOL", 'd', 1, 0.5);
    add_attribute_record(m.slots(), 1, other);
    free_attributes(&other);
    EXPECT_EQ(has_single_face_skin_attribute(m.slots(), 1), 0);
    GCO_Attributes* skin = create_attributes(1900, 1, 60904, 'u', "SINGLE_FACE_SKIN", 'd', 1, 0.0);
    // The marker goes on record 2, which had no attribute before, so record 1 with its other code
    // cannot influence the answer.
    add_attribute_record(m.slots(), 2, skin);
    free_attributes(&skin);
    EXPECT_EQ(has_single_face_skin_attribute(m.slots(), 2), 1);
}

Charset_Entry font(int kind, int number, const char* name)
{
    Charset_Entry e{};
    e.kind = kind;
    e.number = number;
    // The entry was zeroed above and at most size - 1 bytes are copied, so the name stays
    // terminated even when a long one is cut.
    std::strncpy(e.name, name, sizeof e.name - 1);
    return e;
}

TEST(ListFontsOfKind, TableOrderAndTheAbsentTable)
{
    int* numbers = nullptr;
    char** names = nullptr;
    // A missing table gives -1, which callers can tell from the 0 of a table without the kind.
    EXPECT_EQ(list_fonts_in_table(nullptr, 6, &numbers, &names), -1);
    // No length is passed, so the last entry has to close the table. It has kind 6 as well, yet
    // the count below is 2 and not 3.
    const std::vector<Charset_Entry> table{font(6, 4, "DSUS"), font(3, 9, "SYMB"),
                                           font(6, 2, "DSDT"), font(6, -1, "")};
    ASSERT_EQ(list_fonts_in_table(table.data(), 6, &numbers, &names), 2);
    // The order is that of the table, not sorted by number: 4 comes before 2.
    EXPECT_EQ(numbers[0], 4);
    EXPECT_EQ(numbers[1], 2);
    EXPECT_STREQ(names[0], "DSUS");
    EXPECT_STREQ(names[1], "DSDT");
    // The caller owns the result: each name is freed first, then the array that held them, then
    // the numbers.
    for (int k = 0; k < 2; ++k) std::free(names[k]);
    std::free(names);
    std::free(numbers);
    // Both pointers are non-null before the call, numbers through this cast and names through its
    // already freed address, so the nulls expected below prove that the call resets them.
    numbers = reinterpret_cast<int*>(&numbers);
    EXPECT_EQ(list_fonts_in_table(table.data(), 5, &numbers, &names), 0);
    EXPECT_EQ(numbers, nullptr);
    EXPECT_EQ(names, nullptr);
    const std::vector<Charset_Entry> empty{font(6, -1, "")};
    EXPECT_EQ(list_fonts_in_table(empty.data(), 6, &numbers, &names), 0);
}

// The table's 17 drafting sets in the splitter's order, all of number 0.
TEST(ListFontsOfKind, TheDraftingSetsOfTheTable)
{
    int* numbers = nullptr;
    char** names = nullptr;
    // The loop below reads 17 entries of both arrays, so any other count must end the test here.
    ASSERT_EQ(list_fonts_of_kind_catia(6, &numbers, &names), 17);
    const char* want[17] = {"DSUS", "DSIS", "DSFT", "DSES", "DSUK", "DSSD", "DSDT", "DSFC", "DSHB",
                            "DSIT", "DSJP", "I850", "ISO1", "ISO2", "ISO5", "S932", "$$OLD"};
    for (int k = 0; k < 17; ++k) {
        EXPECT_STREQ(names[k], want[k]);
        EXPECT_EQ(numbers[k], 0);
        std::free(names[k]);
    }
    std::free(names);
    std::free(numbers);
    // Around them the 26 sets of the other kinds.
    int others = 0;
    for (int kind : {4, 35, 44}) {
        const int n = list_fonts_of_kind_catia(kind, &numbers, &names);
        // A kind without sets would give 0 and null arrays. The loop then does nothing and free
        // accepts the nulls.
        for (int k = 0; k < n; ++k) std::free(names[k]);
        std::free(names);
        std::free(numbers);
        others += n;
    }
    // Only the sum is checked: a set moved from one of these three kinds to another would go
    // unnoticed.
    EXPECT_EQ(others, 26);
}

TEST(TrimLeadingBlanks, OnlyBlanksGo)
{
    // Blanks inside and at the end stay, a text of blanks alone becomes empty, and a tab does not
    // count as a blank.
    const struct {
        const char* in;
        const char* out;
    } cases[] = {{"  A B", "A B"}, {"   ", ""}, {"AB ", "AB "}, {"", ""}, {"\tA", "\tA"}};
    for (const auto& c : cases) {
        std::string text = c.in;
        // The trimming works in place, so each literal is copied into a writable buffer. For the
        // empty text that buffer holds just the terminator.
        std::vector<char> buffer(text.begin(), text.end());
        buffer.push_back('\0');
        trim_leading_blanks(buffer.data());
        EXPECT_STREQ(buffer.data(), c.out) << '"' << c.in << '"';
    }
    // There is no result to compare: the call only has to return on null.
    trim_leading_blanks(nullptr);
}

} // namespace

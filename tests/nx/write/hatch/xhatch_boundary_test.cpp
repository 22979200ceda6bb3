// One cross-hatch boundary checked and closed: a single curve closed by a blanked line unless it
// is closed or straight, two curves joined by one line per pair of ends apart, longer lists put
// end to end (tags moved with the ids) and an open chain closed between its free ends; crossing
// curves and empty lists refused.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "gco/store/records.h"
#include "geometry/curves/curve_convert.h"
#include "nx/read/wireframe.h"
#include "nx/write/hatch/xhatch.h"
#include "platform/nx/nx_uf.h"
#include "tests/nx/write/utilities/writer_fixture.h"

using writer_test::has;

namespace {

constexpr double PI = std::numbers::pi;
constexpr double TOL = 1e-9;

class Xhatch_Boundary_Test : public writer_test::Writer_Test {
protected:
    int line(double x0, double y0, double x1, double y1)
    {
        const double a[3] = {x0, y0, 0}, b[3] = {x1, y1, 0};
        void* record = nullptr;
        EXPECT_EQ(dr_ug_line(a, b, &record), 0);
        return add(GCO_STRING, record);
    }
    int arc(double cx, double cy, double r, double a0, double a1)
    {
        const double centre[3] = {cx, cy, 0}, identity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
        void* record = nullptr;
        EXPECT_EQ(dr_ug_arc(a0, a1, centre, r, identity, &record), 0);
        return add(GCO_CONIC, record);
    }
    int pcurve_line(double x0, double y0, double x1, double y1)
    {
        GCO_Pcurve* p = nullptr;
        EXPECT_EQ(line_pcurve_from_points(x0, y0, 0, x1, y1, 0, &p), 0);
        return add(GCO_PCURVE, p);
    }
    int pcurve_arc(double r, double a0, double a1)
    {
        const int conic = arc(0, 0, r, a0, a1);
        GCO_Pcurve* p = nullptr;
        EXPECT_EQ(conic_to_pcurve_exact(static_cast<GCO_Conic*>(slot(conic).entity), &p), 0);
        return add(GCO_PCURVE, p);
    }

    struct Closed {
        int result = 0;
        tag_t line = NULL_TAG;
        tag_t first = NULL_TAG; // the first of two closing lines
        std::vector<int> ids;
        std::vector<tag_t> tags;
        std::string out;
    };
    // The curves closed with the tags 100 + their position.
    Closed close(std::vector<int> ids)
    {
        Closed c;
        c.ids = ids;
        for (size_t k = 0; k < ids.size(); ++k) c.tags.push_back(static_cast<tag_t>(100 + k));
        c.out = messages([&] {
            c.result = close_xhatch_boundary_ug(slots(), c.tags.data(), c.ids.data(),
                                                static_cast<int>(c.ids.size()), &c.line, &c.first);
        });
        return c;
    }
    // The closing line runs from (x0, y0) to (x1, y1), is blanked, named and marked blanked.
    void expect_closing_line(tag_t t, double x0, double y0, double x1, double y1, const char* what)
    {
        UF_CURVE_line_s l;
        ASSERT_EQ(UF_CURVE_ask_line_data(t, &l), 0) << what;
        EXPECT_NEAR(l.start_point[0], x0, TOL) << what;
        EXPECT_NEAR(l.start_point[1], y0, TOL) << what;
        EXPECT_NEAR(l.end_point[0], x1, TOL) << what;
        EXPECT_NEAR(l.end_point[1], y1, TOL) << what;
        UF_OBJ_disp_props_s props;
        ASSERT_EQ(UF_OBJ_ask_display_properties(t, &props), 0);
        EXPECT_EQ(props.blank_status, UF_OBJ_BLANKED) << what;
        char name[UF_OBJ_NAME_BUFSIZE] = {};
        ASSERT_EQ(UF_OBJ_ask_name(t, name), 0);
        EXPECT_EQ(std::string(name), "ENT" + std::to_string(static_cast<int>(t))) << what;
        int title_type = 0;
        EXPECT_EQ(UF_ATTR_find_attribute(t, NX_ATTR_any, "KW_BLANKED", &title_type), 0) << what;
    }
    // The tags the write channel says closing lines were made with, in order.
    static std::vector<tag_t> created_tags(const std::string& out)
    {
        std::vector<tag_t> tags;
        const std::string head = "Curve ";
        for (size_t at = out.find(head); at != std::string::npos; at = out.find(head, at + 1))
            if (out.compare(out.find(' ', at + head.size()), 7, " create") == 0)
                tags.push_back(static_cast<tag_t>(std::stoi(out.substr(at + head.size()))));
        return tags;
    }
    static std::string created(tag_t t)
    {
        return "Curve " + std::to_string(static_cast<int>(t)) +
               " created to close xhatch boundary\n";
    }
};

// One curve: closed curves and straight ones get no line (a straight one cannot be closed at
// all); an open arc, and a parameter curve that is no line, get a blanked line from their start
// to their end, said on the write channel.
TEST_F(Xhatch_Boundary_Test, OneCurveIsClosedFromItsStartToItsEndUnlessItIsStraight)
{
    const double r = 10;
    struct Case {
        const char* what;
        int id;
        int result;
        bool closing;
        double from[2], to[2];
    } cases[] = {
        {"a full circle", arc(0, 0, r, 0, 2 * PI), 0, false, {}, {}},
        {"a half circle", arc(0, 0, r, 0, PI), 0, true, {r, 0}, {-r, 0}},
        {"a straight string", line(0, 0, 10, 0), -1, false, {}, {}},
        {"a straight parameter curve", pcurve_line(0, 0, 0, 10), -1, false, {}, {}},
        {"a curved parameter curve", pcurve_arc(r, 0, PI / 2), 0, true, {r, 0}, {0, r}},
    };
    for (const Case& c : cases) {
        const Closed got = close({c.id});
        EXPECT_EQ(got.result, c.result) << c.what << got.out;
        EXPECT_EQ(got.line != NULL_TAG, c.closing) << c.what;
        if (!c.closing) {
            EXPECT_FALSE(has(got.out, "created to close")) << c.what;
            continue;
        }
        expect_closing_line(got.line, c.from[0], c.from[1], c.to[0], c.to[1], c.what);
        EXPECT_TRUE(has(got.out, created(got.line))) << c.what << got.out;
    }
}

// KWL_SIMPLIFY_TOL widens what counts as straight: a pcurve 0.03 off its chord is curved under
// the default 0.01 and straight under 0.1, which is said.
TEST_F(Xhatch_Boundary_Test, TheSimplifyToleranceDecidesWhatIsStraight)
{
    // An arc of radius 100 over 0.05 radians strays about 0.03 from its chord.
    const double r = 100, a = 0.05;
    const int shallow = pcurve_arc(r, 0, a);
    EXPECT_EQ(close({shallow}).result, 0) << "curved under the default";
    set_env("KWL_SIMPLIFY_TOL", "0.1");
    const Closed wide = close({shallow});
    EXPECT_EQ(wide.result, -1);
    EXPECT_EQ(wide.line, NULL_TAG);
    EXPECT_TRUE(has(wide.out, "<DIM_INFO> - User supplied curve to string tol = 0.100000\n"))
        << wide.out;
    unsetenv("KWL_SIMPLIFY_TOL");
}

// Two curves: meeting at both ends nothing; at one pair of ends one line joining the other
// pair; at none two lines, the ends furthest apart first, the nearest ones last (both tags
// returned); crossing curves -1.
TEST_F(Xhatch_Boundary_Test, TwoCurvesGetALineForEachPairOfEndsApart)
{
    const Closed circle = close({arc(0, 0, 5, 0, PI), arc(0, 0, 5, PI, 2 * PI)});
    EXPECT_EQ(circle.result, 0);
    EXPECT_EQ(circle.line, NULL_TAG);

    // A half circle over (-5,0)-(5,0) and a line from (5,0) to (5,-3).
    const Closed one = close({arc(0, 0, 5, 0, PI), line(5, 0, 5, -3)});
    EXPECT_EQ(one.result, 0) << one.out;
    ASSERT_NE(one.line, NULL_TAG);
    expect_closing_line(one.line, -5, 0, 5, -3, "the other ends");
    EXPECT_EQ(writer_test::occurrences(one.out, "created to close"), 1);

    // (0,0)-(10,0) and, backwards, (10,3)-(0,5): the nearest ends are (10,0) and (10,3) (3
    // apart), the other pair (0,0) and (0,5).
    const Closed two = close({line(0, 0, 10, 0), line(10, 3, 0, 5)});
    EXPECT_EQ(two.result, 0) << two.out;
    const std::vector<tag_t> made = created_tags(two.out);
    ASSERT_EQ(made.size(), 2u) << two.out;
    EXPECT_EQ(two.line, made[1]);
    EXPECT_EQ(two.first, made[0]);
    EXPECT_EQ(one.first, NULL_TAG) << "one line only";
    expect_closing_line(made[0], 0, 0, 0, 5, "the other ends first");
    expect_closing_line(made[1], 10, 0, 10, 3, "the nearest ends last");

    set_env("KWL_DEBUG", "1");
    const Closed crossing = close({line(0, 0, 10, 10), line(0, 10, 10, 0)});
    EXPECT_EQ(crossing.result, -1);
    EXPECT_EQ(crossing.line, NULL_TAG);
    EXPECT_TRUE(
        has(crossing.out, "<INFO> - Intersecting boundary curves - checking not completed\n"))
        << crossing.out;
}

// The four sides of a square given as 1, 3, 2, 4 come back as 1, 2, 3, 4, their tags with them;
// the re-ordering is traced with positions counted from 0.
TEST_F(Xhatch_Boundary_Test, ASquaresSidesArePutInOrderWithTheirTags)
{
    const std::vector<int> s = {line(0, 0, 10, 0), line(10, 0, 10, 10), line(10, 10, 0, 10),
                                line(0, 10, 0, 0)};
    set_env("KWL_DEBUG", "1");
    const Closed got = close({s[0], s[2], s[1], s[3]});
    EXPECT_EQ(got.result, 0);
    EXPECT_EQ(got.line, NULL_TAG);
    EXPECT_EQ(got.ids, s);
    EXPECT_EQ(got.tags, (std::vector<tag_t>{100, 102, 101, 103}));
    EXPECT_TRUE(has(got.out, "<INFO> - Boundary curves 1 and 2 re-ordered\n")) << got.out;
    EXPECT_FALSE(has(got.out, "created to close"));
}

// Three sides of a square: closed by a line from the last curve's free end to the first's.
// Sides that cannot make a chain (corners 0.05 apart in an inch model) are given back as they
// came and pass; a last curve meeting nothing and an empty list are refused.
TEST_F(Xhatch_Boundary_Test, AnOpenChainIsClosedAndOneNotCompletedIsGivenBack)
{
    const Closed u = close({line(0, 10, 0, 0), line(0, 0, 10, 0), line(10, 0, 10, 10)});
    EXPECT_EQ(u.result, 0) << u.out;
    ASSERT_NE(u.line, NULL_TAG);
    expect_closing_line(u.line, 10, 10, 0, 10, "last free end to first");

    const std::vector<int> gapped = {line(0, 0, 10, 0), line(9.95, 10, 0, 10),
                                     line(10, 0.05, 10, 10), line(0, 9.95, 0, 0.05)};
    units_factor = 25.4;
    const Closed apart = close(gapped);
    EXPECT_EQ(apart.result, 0);
    EXPECT_EQ(apart.line, NULL_TAG);
    EXPECT_EQ(apart.ids, gapped);
    EXPECT_EQ(apart.tags, (std::vector<tag_t>{100, 101, 102, 103}));
    units_factor = 1;

    const Closed far = close({line(0, 0, 10, 0), line(10, 0, 10, 10), line(50, 50, 60, 60)});
    EXPECT_EQ(far.result, -1);
    EXPECT_EQ(far.line, NULL_TAG);

    const Closed empty = close({});
    EXPECT_EQ(empty.result, -1);
    EXPECT_TRUE(has(empty.out, "<DIM_INFO> - Error - No curves in xhatch boundary\n"));
}

} // namespace

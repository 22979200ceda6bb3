// Points, lines, packed and NURBS curves and conics written in both flavours,
// the model closed, and read back with the CATIA V4 reader: the same
// coordinates, curve shapes and conics.
#include <cmath>

#include "catia4/write/elements/wireframe/conic_elements.h"
#include "catia4/write/elements/wireframe/pcurve_elements.h"
#include "catia4/write/elements/wireframe/point_line_elements.h"
#include "catia4/write/elements/wireframe/string_elements.h"
#include "gco/store/curve_records.h"
#include "geometry/splines/conic_eval.h"
#include "geometry/splines/pcurve_eval.h"
#include "tests/catia4/write/elements/element_test_support.h"

namespace {

using namespace element_test;

const double kPi = 4.0 * std::atan(1.0);

class RoundTrip : public ReadBackTest, public ::testing::WithParamInterface<bool> {};

// The distinct knots of a stored knot vector.
std::vector<double> breaks_of(const GCO_Pcurve* pc)
{
    // The knot vector holds npoints + degree - 1 values. Repeats closer than 1e-9 count as one, so
    // {0, 0, 0, 0.4, 1, 1, 1} gives 0, 0.4 and 1.
    std::vector<double> b;
    const int n = pc->npoints + pc->degree - 1;
    for (int i = 0; i < n; ++i)
        if (b.empty() || pc->knots[i] - b.back() > 1e-9) b.push_back(pc->knots[i]);
    return b;
}

Vec3 pcurve_point(GCO_Pcurve* pc, double t)
{
    double p[3];
    // A non-fatal check, because a fatal one cannot be used in a function that returns a value.
    EXPECT_EQ(eval_pcurve_pts(pc, 1, &t, 0, p), 0);
    return {p[0], p[1], p[2]};
}

double distance(const Vec3& a, const Vec3& b)
{
    return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y) +
                     (a.z - b.z) * (a.z - b.z));
}

// The largest gap between two pcurves of the same spans, each span's
// parameters mapped linearly onto the other's.
double largest_span_gap(GCO_Pcurve* written, const std::vector<double>& spans, GCO_Pcurve* read)
{
    // The reader may number its spans differently from the written curve, so points are compared
    // by their place within a span and not by equal parameters.
    const std::vector<double> b = breaks_of(read);
    EXPECT_EQ(b.size(), spans.size());
    double worst = 0.0;
    // The shorter list sets the limit, so a wrong number of spans is reported above without
    // reading past the end here.
    for (size_t i = 0; i + 1 < std::min(b.size(), spans.size()); ++i)
        for (int j = 0; j <= 10; ++j) {
            const double u = j / 10.0;
            worst = std::fmax(
                worst, distance(pcurve_point(written, spans[i] + u * (spans[i + 1] - spans[i])),
                                pcurve_point(read, b[i] + u * (b[i + 1] - b[i]))));
        }
    return worst;
}

double largest_conic_gap(const GCO_Conic* a, const GCO_Conic* b)
{
    double params[11], pa[33], pb[33];
    for (int i = 0; i <= 10; ++i) params[i] = i / 10.0;
    EXPECT_EQ(eval_conic_pts(a, 11, params, 1, pa), 0);
    EXPECT_EQ(eval_conic_pts(b, 11, params, 1, pb), 0);
    double worst = 0.0;
    // Points are compared index by index, so the conic read back must also run in the same
    // direction; the same arc turned round would fail.
    for (int i = 0; i <= 10; ++i)
        worst = std::fmax(worst, distance({pa[3 * i], pa[3 * i + 1], pa[3 * i + 2]},
                                          {pb[3 * i], pb[3 * i + 1], pb[3 * i + 2]}));
    return worst;
}

GCO_Conic conic_of(char type, double hmajor, double hminor, double theta, double start, double end)
{
    GCO_Conic c{};
    c.record_type = 2;
    c.type = type;
    c.vertex = Vec3{1, -2, 3};
    c.hmajor = hmajor;
    c.hminor = hminor;
    c.theta = theta;
    c.start_angle = start;
    c.end_angle = end;
    // A frame tilted about x.
    const double ca = std::cos(0.4), sa = std::sin(0.4);
    // A rotation by 0.4 about x. With the shifted vertex it puts the conic outside the coordinate
    // planes, so a lost or transposed frame moves the points.
    const double m[9] = {1, 0, 0, 0, ca, -sa, 0, sa, ca};
    std::memcpy(&c.orient.m[0][0], m, sizeof m);
    return c;
}

TEST_P(RoundTrip, TheReaderFindsWhatWasWritten)
{
    open(GetParam(), 1000.0);
    // 1e3 / 3 has no finite binary form and uses all the digits, which tests the conversion to
    // mainframe floats and back.
    const double point[3] = {1.5, -2.25, 1e3 / 3.0};
    int32_t pt = 0, line[2] = {0, 0}, cubic[2] = {0, 0}, bezier[2] = {0, 0}, nurbs[2] = {0, 0};
    ASSERT_EQ(wr_point_element_catia(point, &pt), 0);
    const double p[3] = {10, 0, 0}, q[3] = {0, 0, 0};
    ASSERT_EQ(wr_line_element_catia(p, q, line), 0);

    // A cubic of two uneven spans, with an origin.
    const double cubic_points[20] = {0, 0, 0, 1, 1, 2, 0, 1, 2, -1, 1, 1, 3, 0, 2, 1, 4, 1, 0, 1};
    // Five poles of four values, the last one a weight of 1, with 5 + 3 - 1 = 7 knots. The Bezier
    // below takes the first four of the same poles.
    const double cubic_knots[7] = {0, 0, 0, 0.4, 1, 1, 1}, origin[3] = {5, 6, 7}, range[2] = {0, 1};
    GCO_Pcurve* c1 =
        create_pcurve(702, 3, 5, cubic_points, cubic_knots, origin, 0, range, 0, 0, 0, 0, 0);
    ASSERT_EQ(wr_pcurve_element_catia(c1, false, cubic), 0);
    GCO_Pcurve* bz = create_pcurve(701, 3, 4, cubic_points);
    ASSERT_EQ(wr_pcurve_element_catia(bz, false, bezier), 0);
    // A rational quarter circle of radius 3 in the NURBS form.
    const double w = std::sqrt(0.5);
    // The corner pole is (3, 3) with w beside it, not multiplied in. The arc is centred at zero,
    // and the curve's origin moves it to (5, 6, 7).
    const double arc_points[12] = {3, 0, 0, 1, 3, 3, 0, w, 0, 3, 0, 1};
    const double arc_knots[4] = {0, 0, 1, 1};
    GCO_Pcurve* arc =
        create_pcurve(702, 2, 3, arc_points, arc_knots, origin, 0, range, 0, 1, 0, 0, 0);
    ASSERT_EQ(wr_pcurve_element_catia(arc, true, nurbs), 0);

    // Chosen for the edges: an arc whose angles lie beyond a full turn, one that crosses angle 0,
    // an ellipse whose first half axis is the shorter, and a parabola and a hyperbola that run
    // through their vertex.
    const GCO_Conic conics[] = {
        conic_of('a', 2.5, 0, 0, 7, 8),       conic_of('a', 2.5, 0, 0, -1, 1),
        conic_of('e', 4, 1.5, 0.3, 0.2, 2.0), conic_of('e', 1.5, 4, 0.3, 0.2, 2.0),
        conic_of('p', 2, 0, 0.1, -4, 4),      conic_of('h', 3, 4, 0.2, -0.5, kPi / 4),
    };
    int32_t conic_elements[6] = {};
    for (int i = 0; i < 6; ++i) {
        int32_t e[2] = {0, 0};
        ASSERT_EQ(wr_conic_curve_catia(conics[i], e), 0) << i;
        conic_elements[i] = e[0];
    }
    // The model has to be closed before the file is read; the elements are then found by the
    // numbers the writers gave.
    ASSERT_EQ(close_model("ELEMENTS"), 0);

    ReadBack r;
    ASSERT_EQ(r.read(model_path), 0);
    const GCO_Data* s = r.slot_of(pt);
    ASSERT_NE(s, nullptr);
    const GCO_Point* read_point = static_cast<const GCO_Point*>(s->entity);
    EXPECT_DOUBLE_EQ(read_point->x, point[0]);
    EXPECT_DOUBLE_EQ(read_point->y, point[1]);
    EXPECT_DOUBLE_EQ(read_point->z, point[2]);

    s = r.slot_of(line[0]);
    ASSERT_NE(s, nullptr);
    const GCO_String* read_line = static_cast<const GCO_String*>(s->entity);
    ASSERT_EQ(read_line->nsections, 1);
    ASSERT_EQ(read_line->sections[0].npts, 2);
    // The ends come back in the other order: the line was written from (10, 0, 0) to the origin,
    // and the writer starts it at the end nearer the origin.
    const double ends[6] = {0, 0, 0, 10, 0, 0};
    for (int i = 0; i < 6; ++i) EXPECT_DOUBLE_EQ(read_line->sections[0].points[i], ends[i]) << i;

    for (const auto& [element, written, spans] :
         {std::tuple{cubic[0], c1, std::vector<double>{0, 0.4, 1}},
          std::tuple{bezier[0], bz, std::vector<double>{0, 1}}}) {
        s = r.slot_of(element);
        ASSERT_NE(s, nullptr);
        ASSERT_EQ(s->header->entity_type, GCO_PCURVE);
        EXPECT_LT(largest_span_gap(written, spans, static_cast<GCO_Pcurve*>(s->entity)), 1e-9);
    }

    s = r.slot_of(nurbs[0]);
    ASSERT_NE(s, nullptr);
    GCO_Pcurve* read_arc = static_cast<GCO_Pcurve*>(s->entity);
    EXPECT_EQ(read_arc->rational, 1);
    EXPECT_LT(largest_span_gap(arc, {0, 1}, read_arc), 1e-12);
    // The middle of the arc, at 45 degrees: 3w in x and y, plus the origin of the curve.
    EXPECT_NEAR(distance(pcurve_point(read_arc, 0.5), {5 + 3 * w, 6 + 3 * w, 7}), 0.0, 1e-12);

    for (int i = 0; i < 6; ++i) {
        s = r.slot_of(conic_elements[i]);
        ASSERT_NE(s, nullptr) << i;
        ASSERT_EQ(s->header->entity_type, GCO_CONIC) << i;
        const GCO_Conic* read_conic = static_cast<const GCO_Conic*>(s->entity);
        EXPECT_EQ(read_conic->type, conics[i].type) << i;
        EXPECT_LT(largest_conic_gap(&conics[i], read_conic), 1e-9) << i;
    }
    // Freed at the very end because the comparisons above still evaluate the written curves.
    free_pcurve(&c1);
    free_pcurve(&bz);
    free_pcurve(&arc);
}

TEST_P(RoundTrip, AStringReadsAsItsLineAndCurve)
{
    open(GetParam());
    // The curve section starts at (0, 5, 0), where the line section ends. Both sections point into
    // these vectors, which must stay alive until the string is written.
    std::vector<double> line = {0, 0, 0, 0, 5, 0}, curve = {0, 5, 0, 2, 5, 0, 2, 7, 1};
    GCO_String_Section sections[2] = {{2, line.data()}, {3, curve.data()}};
    GCO_String string{3, 2, sections};
    int32_t element[2] = {0, 0};
    ASSERT_EQ(wr_string_lines_catia(false, &string, element), 0);
    ASSERT_EQ(close_model(), 0);
    ReadBack r;
    ASSERT_EQ(r.read(model_path), 0);
    const GCO_Data* s = r.slot_of(element[0]);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->header->entity_type, GCO_PCURVE);
    int lines = 0;
    for (int i = 0; i < r.block.num_ents; ++i)
        if (r.block.gco_data[i].header && r.block.gco_data[i].header->entity_type == GCO_STRING)
            ++lines;
    EXPECT_EQ(lines, 1);
    GCO_Pcurve* read = static_cast<GCO_Pcurve*>(s->entity);
    // The second break of the curve is its inner corner, the middle one of the three points, so
    // the polyline must come back with a break there.
    const Vec3 corner = pcurve_point(read, breaks_of(read)[1]);
    EXPECT_NEAR(distance(corner, {2, 5, 0}), 0.0, 1e-12);
}

// Both flavours run every test of the suite; true selects the mainframe one.
INSTANTIATE_TEST_SUITE_P(Flavours, RoundTrip, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? std::string("Mainframe")
                                               : std::string("Workstation");
                         });

} // namespace

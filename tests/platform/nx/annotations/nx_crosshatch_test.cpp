// Crosshatches: made on closed boundaries with the preferences in force, their hatch lines cycled
// as line items and their pieces' ends asked (a square's 29 lines at 45 degrees, lines of two
// pieces across a hole, a circle's chords, an arc's and a spline's boundary, planes of model
// curves, drawing and member view coordinates); refused boundaries, preferences, views and
// arguments making nothing; the hatch derived again after a boundary changes; injected faults.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_crosshatch.h"
#include "platform/nx/nx_uf_drawing_parts.h"
#include "platform/nx/nx_uf_drawings.h"
#include "platform/nx/nx_uf_reading.h"
#include "platform/nx/nx_uf_transforms.h"
#include "tests/platform/nx/nx_fixture.h"

namespace {

constexpr double kPi = 3.141592653589793;
const int kLines[NX_ANN_MASK_SIZE] = {1, 0, 0, 0};

struct Segment {
    double start[2] = {0, 0}, end[2] = {0, 0};
    double length() const { return std::hypot(end[0] - start[0], end[1] - start[1]); }
    double mid(int i) const { return 0.5 * (start[i] + end[i]); }
};

// One hatch line as the walk gives it, and its segments' ends.
struct Hatch_Line {
    int form = 0, segments = 0;
    double origin[3] = {0, 0, 0};
    int data[NX_ANN_DATA_SIZE] = {};
    std::vector<Segment> pieces;
};

class Nx_Crosshatch : public Nx_Test {
protected:
    void SetUp() override
    {
        Nx_Test::SetUp();
        part_ = new_part("hatch.prt");
        preferences(45, 5, 0.01);
    }

    // The crosshatch preferences in force: angle, distance, tolerance; material, colour, density.
    void preferences(double angle, double distance, double tolerance, int material = 2,
                     int color = 6, int density = 3)
    {
        int integers[NX_DRF_INTEGER_PREFERENCES];
        double reals[NX_DRF_REAL_PREFERENCES];
        char radius[NX_DRF_SYMBOL_BUFSIZE], diameter[NX_DRF_SYMBOL_BUFSIZE];
        ASSERT_EQ(UF_DRF_ask_preferences(integers, reals, radius, diameter), 0);
        integers[NX_DRF_MPI_CROSSHATCH_MATERIAL] = material;
        integers[NX_DRF_MPI_CROSSHATCH_COLOR] = color;
        integers[NX_DRF_MPI_CROSSHATCH_DENSITY] = density;
        reals[NX_DRF_MPR_CROSSHATCH_ANGLE] = angle;
        reals[NX_DRF_MPR_CROSSHATCH_DISTANCE] = distance;
        reals[NX_DRF_MPR_CROSSHATCH_TOLERANCE] = tolerance;
        ASSERT_EQ(UF_DRF_set_preferences(integers, reals, radius, diameter), 0);
    }

    static tag_t line(double x1, double y1, double z1, double x2, double y2, double z2)
    {
        UF_CURVE_line_s l;
        l.start_point[0] = x1, l.start_point[1] = y1, l.start_point[2] = z1;
        l.end_point[0] = x2, l.end_point[1] = y2, l.end_point[2] = z2;
        tag_t tag = NULL_TAG;
        EXPECT_EQ(UF_CURVE_create_line(&l, &tag), 0);
        return tag;
    }

    // The four sides of an axis-aligned rectangle in z = 0, anticlockwise from (x0, y0).
    static std::vector<tag_t> rectangle(double x0, double y0, double x1, double y1)
    {
        return {line(x0, y0, 0, x1, y0, 0), line(x1, y0, 0, x1, y1, 0), line(x1, y1, 0, x0, y1, 0),
                line(x0, y1, 0, x0, y0, 0)};
    }

    static tag_t arc(double cx, double cy, double r, double start, double end)
    {
        const double identity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
        UF_CURVE_arc_s a;
        EXPECT_EQ(UF_CSYS_create_matrix(identity, &a.matrix_tag), 0);
        a.start_angle = start;
        a.end_angle = end;
        a.arc_center[0] = cx;
        a.arc_center[1] = cy;
        a.radius = r;
        tag_t tag = NULL_TAG;
        EXPECT_EQ(UF_CURVE_create_arc(&a, &tag), 0);
        return tag;
    }

    static int create(const std::vector<int>& counts, const std::vector<tag_t>& curves, tag_t view,
                      tag_t* hatch)
    {
        return UF_DRF_create_crosshatch(static_cast<int>(counts.size()), counts.data(),
                                        curves.data(), view, hatch);
    }

    static tag_t hatch_of(const std::vector<int>& counts, const std::vector<tag_t>& curves,
                          tag_t view = NULL_TAG)
    {
        tag_t hatch = NULL_TAG;
        EXPECT_EQ(create(counts, curves, view, &hatch), 0);
        EXPECT_NE(hatch, NULL_TAG);
        return hatch;
    }

    // Every hatch line of the object, the walk run to its end, with its segments.
    static std::vector<Hatch_Line> lines_of(tag_t object)
    {
        std::vector<Hatch_Line> out;
        int cycle = 0;
        for (int guard = 0; guard < 1000; ++guard) {
            Hatch_Line h;
            int type = 0;
            double angle = 0;
            EXPECT_EQ(UF_DRF_ask_ann_data(&object, kLines, &cycle, h.data, &type, &h.form,
                                          &h.segments, h.origin, &angle),
                      0);
            if (cycle == 0) break;
            EXPECT_EQ(type, NX_ANN_TYPE_LINE);
            for (int s = 1; s <= h.segments; ++s) {
                Segment g;
                EXPECT_EQ(UF_DRF_ask_ann_line_seg_ends(s, h.data, g.start, g.end), 0);
                h.pieces.push_back(g);
            }
            out.push_back(h);
        }
        return out;
    }

    static std::vector<Segment> pieces_of(tag_t object)
    {
        std::vector<Segment> all;
        for (const Hatch_Line& h : lines_of(object))
            all.insert(all.end(), h.pieces.begin(), h.pieces.end());
        return all;
    }

    // The mean of the pieces' midpoints.
    static void centroid(const std::vector<Segment>& pieces, double c[2])
    {
        c[0] = c[1] = 0;
        for (const Segment& s : pieces) c[0] += s.mid(0), c[1] += s.mid(1);
        c[0] /= static_cast<double>(pieces.size());
        c[1] /= static_cast<double>(pieces.size());
    }

    static int object_count(tag_t part, int type)
    {
        int n = 0;
        for (tag_t t = NULL_TAG; UF_OBJ_cycle_objs_in_part(part, type, &t) == 0 && t != NULL_TAG;)
            ++n;
        return n;
    }

    tag_t part_ = NULL_TAG;
};

TEST_F(Nx_Crosshatch, ASquareAt45DegreesGives29LinesCentredOnIt)
{
    const tag_t hatch = hatch_of({4}, rectangle(0, 0, 100, 100));
    int type = 0, subtype = 0;
    ASSERT_EQ(UF_OBJ_ask_type_and_subtype(hatch, &type, &subtype), 0);
    EXPECT_EQ(type, UF_drafting_entity_type);
    EXPECT_EQ(subtype, UF_draft_crosshatch_subtype);
    const std::vector<Hatch_Line> lines = lines_of(hatch);
    ASSERT_EQ(lines.size(), 29u);
    std::vector<Segment> pieces;
    for (const Hatch_Line& h : lines) {
        EXPECT_EQ(h.form, NX_ANN_FORM_CROSSHATCH_LINE);
        ASSERT_EQ(h.segments, 1);
        const Segment& s = h.pieces[0];
        EXPECT_DOUBLE_EQ(h.origin[0], s.start[0]);
        EXPECT_DOUBLE_EQ(h.origin[1], s.start[1]);
        // Along 45 degrees; the square's width at offset k from its diagonal is 2 (50√2 - |k|).
        EXPECT_NEAR(s.end[0] - s.start[0], s.end[1] - s.start[1], 1e-9);
        EXPECT_GT(s.end[0], s.start[0]);
        const double offset = (s.mid(1) - s.mid(0)) / std::sqrt(2.0);
        EXPECT_NEAR(s.length(), 2 * (50 * std::sqrt(2.0) - std::fabs(offset)), 1e-9);
        // Every line lies a multiple of the distance from the centre's.
        EXPECT_NEAR(offset / 5, std::round(offset / 5), 1e-9);
        pieces.push_back(s);
    }
    double c[2];
    centroid(pieces, c);
    EXPECT_NEAR(c[0], 50, 1e-9);
    EXPECT_NEAR(c[1], 50, 1e-9);
}

TEST_F(Nx_Crosshatch, LinesRunAtTheAngleEveryDistanceFromTheBoxCentre)
{
    struct Case {
        double angle, distance;
        size_t lines;
        double length; // every line's
    };
    // A 100 x 60 rectangle from (10, 20): its centre (60, 50).
    const Case cases[] = {
        {0, 7, 9, 100},  // y = 50 + 7k, |7k| < 30
        {90, 30, 3, 60}, // x = 60 + 30k, |30k| < 50
        {180, 7, 9, 100},
    };
    for (const Case& k : cases) {
        preferences(k.angle, k.distance, 0.01);
        const std::vector<Segment> pieces = pieces_of(hatch_of({4}, rectangle(10, 20, 110, 80)));
        ASSERT_EQ(pieces.size(), k.lines) << k.angle;
        for (const Segment& s : pieces) EXPECT_NEAR(s.length(), k.length, 1e-9) << k.angle;
        double c[2];
        centroid(pieces, c);
        EXPECT_NEAR(c[0], 60, 1e-9) << k.angle;
        EXPECT_NEAR(c[1], 50, 1e-9) << k.angle;
    }
}

TEST_F(Nx_Crosshatch, AHoleSplitsTheLinesThatCrossItIntoTwoPieces)
{
    preferences(0, 7, 0.01);
    std::vector<tag_t> curves = rectangle(0, 0, 100, 100);
    const std::vector<tag_t> hole = rectangle(30, 30, 70, 70);
    curves.insert(curves.end(), hole.begin(), hole.end());
    const std::vector<Hatch_Line> lines = lines_of(hatch_of({4, 4}, curves));
    ASSERT_EQ(lines.size(), 15u); // y = 50 + 7k, k = -7 .. 7
    int split = 0;
    for (const Hatch_Line& h : lines) {
        const double y = h.pieces[0].start[1];
        if (y > 30 && y < 70) {
            ++split;
            ASSERT_EQ(h.segments, 2) << y;
            EXPECT_NEAR(h.pieces[0].start[0], 0, 1e-9);
            EXPECT_NEAR(h.pieces[0].end[0], 30, 1e-9);
            EXPECT_NEAR(h.pieces[1].start[0], 70, 1e-9);
            EXPECT_NEAR(h.pieces[1].end[0], 100, 1e-9);
        } else {
            ASSERT_EQ(h.segments, 1) << y;
            EXPECT_NEAR(h.pieces[0].length(), 100, 1e-9);
        }
    }
    EXPECT_EQ(split, 5); // y = 36, 43, 50, 57, 64
}

TEST_F(Nx_Crosshatch, ACircleGivesItsChordsWithinTheTolerance)
{
    const double r = 10, tolerance = 0.01;
    preferences(30, 3, tolerance);
    const std::vector<Segment> pieces = pieces_of(hatch_of({1}, {arc(20, 30, r, 0, 2 * kPi)}));
    ASSERT_EQ(pieces.size(), 7u); // |3k| < 10
    for (const Segment& s : pieces) {
        // The chord at distance d from the centre is 2 sqrt(r^2 - d^2); the polygon lies at most
        // the tolerance inside the circle, which shortens it by at most 2 t r / sqrt(r^2 - d^2).
        const double d = std::hypot(s.mid(0) - 20, s.mid(1) - 30);
        const double half = std::sqrt(r * r - d * d);
        EXPECT_LE(s.length(), 2 * half + 1e-9);
        EXPECT_GE(s.length(), 2 * half - 2 * tolerance * r / half);
        EXPECT_NEAR(std::atan2(s.end[1] - s.start[1], s.end[0] - s.start[0]), kPi / 6, 1e-9);
    }
}

TEST_F(Nx_Crosshatch, ArcsAndSplinesCloseBoundariesWithLines)
{
    preferences(90, 4, 0.001);
    // A half disc: the upper half of a circle of radius 10, closed by its diameter (given from
    // its far end: the chain takes it reversed).
    const std::vector<Segment> half =
        pieces_of(hatch_of({2}, {arc(0, 0, 10, 0, kPi), line(10, 0, 0, -10, 0, 0)}));
    ASSERT_EQ(half.size(), 5u); // x = 4k, box centre (0, 5)
    for (const Segment& s : half)
        EXPECT_NEAR(s.length(), std::sqrt(100 - s.mid(0) * s.mid(0)), 0.01) << s.mid(0);
    // A quadratic Bezier from (-10, 0) over (0, 20) to (10, 0): y = (100 - x^2) / 10.
    const double knots[6] = {0, 0, 0, 1, 1, 1};
    const double poles[12] = {-10, 0, 0, 1, 0, 20, 0, 1, 10, 0, 0, 1};
    tag_t spline = NULL_TAG;
    int knot_fix = 0, pole_fix = 0;
    ASSERT_EQ(UF_MODL_create_spline(3, 3, knots, poles, &spline, &knot_fix, &pole_fix), 0);
    const std::vector<Segment> cap = pieces_of(hatch_of({2}, {spline, line(10, 0, 0, -10, 0, 0)}));
    ASSERT_EQ(cap.size(), 5u); // x = -8 .. 8
    for (const Segment& s : cap)
        EXPECT_NEAR(s.length(), (100 - s.mid(0) * s.mid(0)) / 10, 0.002) << s.mid(0);
}

TEST_F(Nx_Crosshatch, ConicBoundariesGiveTheirChords)
{
    const double identity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    auto conic = [&](int type, double start, double end, double k1, double k2) {
        UF_CURVE_conic_s c;
        EXPECT_EQ(UF_CSYS_create_matrix(identity, &c.matrix_tag), 0);
        c.conic_type = type;
        c.start_param = start;
        c.end_param = end;
        c.k1 = k1;
        c.k2 = k2;
        tag_t tag = NULL_TAG;
        EXPECT_EQ(UF_CURVE_create_conic(&c, &tag), 0);
        return tag;
    };
    const double tolerance = 0.001;
    struct Case {
        const char* what;
        double angle;
        std::vector<tag_t> curves;
        size_t lines;
        double (*length)(double across); // a chord's length at its line's offset
    };
    const double c = 5 * std::sqrt(2.0); // the hyperbola's x at t = ±pi/4
    const Case cases[] = {
        // An ellipse of semi-axes 20 and 10: the chord at y is 40 sqrt(1 - y^2 / 100).
        {"ellipse",
         0,
         {conic(UF_conic_ellipse_subtype, 0, 2 * kPi, 20, 10)},
         5,
         [](double y) { return 40 * std::sqrt(1 - y * y / 100); }},
        // A parabola x = t^2 / 10 for t in -10..10 closed at x = 10: the chord at x is
        // 2 sqrt(10 x); lines x = 5 + 4k.
        {"parabola",
         90,
         {conic(UF_conic_parabola_subtype, -10, 10, 2.5, 0), line(10, 10, 0, 10, -10, 0)},
         3,
         [](double x) { return 2 * std::sqrt(10 * x); }},
        // A hyperbola x = 5 / cos t, y = 5 tan t for t in -pi/4..pi/4 closed at x = 5 sqrt 2:
        // the chord at y = 4k runs from 5 sqrt(1 + y^2 / 25) to 5 sqrt 2.
        {"hyperbola",
         0,
         {conic(UF_conic_hyperbola_subtype, -kPi / 4, kPi / 4, 5, 5), line(c, 5, 0, c, -5, 0)},
         3,
         [](double y) { return 5 * std::sqrt(2.0) - 5 * std::sqrt(1 + y * y / 25); }},
    };
    for (const Case& k : cases) {
        preferences(k.angle, 4, tolerance);
        const std::vector<Segment> pieces =
            pieces_of(hatch_of({static_cast<int>(k.curves.size())}, k.curves));
        ASSERT_EQ(pieces.size(), k.lines) << k.what;
        for (const Segment& s : pieces) {
            const double across = k.angle == 0 ? s.mid(1) : s.mid(0);
            EXPECT_NEAR(s.length(), k.length(across), 0.05) << k.what << " at " << across;
        }
    }
    // A hyperbola's range must stay off its asymptotes.
    preferences(0, 4, tolerance);
    tag_t hatch = 1;
    const tag_t past = conic(UF_conic_hyperbola_subtype, -2, -0.5, 5, 5);
    EXPECT_EQ(create({1}, {past}, NULL_TAG, &hatch), NX_status_bad_value);
}

TEST_F(Nx_Crosshatch, AModelHatchLiesInThePlaneOfItsCurves)
{
    preferences(0, 3, 0.01);
    // A 10 x 10 square in the plane y = 5: its x and z span it.
    const tag_t xz = hatch_of({4}, {line(0, 5, 0, 10, 5, 0), line(10, 5, 0, 10, 5, 10),
                                    line(10, 5, 10, 0, 5, 10), line(0, 5, 10, 0, 5, 0)});
    std::vector<Segment> pieces = pieces_of(xz);
    ASSERT_EQ(pieces.size(), 3u); // z = 5 + 3k, |3k| < 5
    double c[2];
    centroid(pieces, c);
    EXPECT_NEAR(c[0], 5, 1e-9);
    EXPECT_NEAR(c[1], 5, 1e-9);
    // The same square tilted about the x axis by 45 degrees, from (1, 2, 3): its own frame about
    // the first curve's start sees it as a 10 x 10 square from the origin.
    const double s = std::sqrt(0.5);
    const double a[3] = {1, 2, 3}, b[3] = {11, 2, 3}, cc[3] = {11, 2 + 10 * s, 3 + 10 * s},
                 d[3] = {1, 2 + 10 * s, 3 + 10 * s};
    const tag_t tilted = hatch_of({4}, {line(a[0], a[1], a[2], b[0], b[1], b[2]),
                                        line(b[0], b[1], b[2], cc[0], cc[1], cc[2]),
                                        line(cc[0], cc[1], cc[2], d[0], d[1], d[2]),
                                        line(d[0], d[1], d[2], a[0], a[1], a[2])});
    pieces = pieces_of(tilted);
    ASSERT_EQ(pieces.size(), 3u);
    for (const Segment& p : pieces) EXPECT_NEAR(p.length(), 10, 1e-9);
    centroid(pieces, c);
    EXPECT_NEAR(std::fabs(c[0]), 5, 1e-9);
    EXPECT_NEAR(std::fabs(c[1]), 5, 1e-9);
}

TEST_F(Nx_Crosshatch, DrawingHatchesUseDrawingCoordinates)
{
    preferences(0, 3, 0.01);
    // A model square in the plane y = 0, seen through a front member view at scale 2 placed at
    // (100, 50): the drawing square (100, 50) - (120, 70).
    const std::vector<tag_t> model = {line(0, 0, 0, 10, 0, 0), line(10, 0, 0, 10, 0, 10),
                                      line(10, 0, 10, 0, 0, 10), line(0, 0, 10, 0, 0, 0)};
    const double front[9] = {1, 0, 0, 0, 0, 1, 0, -1, 0};
    Nx_Model_View_Spec spec;
    spec.name = "FRONT";
    spec.matrix = front;
    tag_t view = NULL_TAG;
    ASSERT_EQ(nx_create_model_view(&spec, &view), 0);
    tag_t drawing = NULL_TAG;
    ASSERT_EQ(nx_create_drawing("SHEET", &drawing), 0);
    ASSERT_EQ(UF_DRAW_open_drawing(drawing), 0);
    UF_DRAW_view_info_t info;
    ASSERT_EQ(UF_DRAW_initialize_view_info(&info), 0);
    info.view_scale = 2;
    const double reference[2] = {100, 50};
    tag_t member = NULL_TAG;
    ASSERT_EQ(UF_DRAW_import_view_nocheck(drawing, view, reference, &info, &member), 0);
    std::vector<Segment> pieces = pieces_of(hatch_of({4}, model, member));
    ASSERT_EQ(pieces.size(), 7u); // y = 60 + 3k, |3k| < 10
    double c[2];
    centroid(pieces, c);
    EXPECT_NEAR(c[0], 110, 1e-9);
    EXPECT_NEAR(c[1], 60, 1e-9);
    for (const Segment& s : pieces) EXPECT_NEAR(s.length(), 20, 1e-9);
    // Lines made in drawing display lie on the drawing: its sheet view, or no view, takes them
    // as they are.
    tag_t sheet = NULL_TAG;
    ASSERT_EQ(UF_DRAW_ask_view_of_drawing(drawing, &sheet), 0);
    const std::vector<tag_t> drawn = rectangle(200, 100, 230, 112);
    for (tag_t v : {sheet, NULL_TAG}) {
        pieces = pieces_of(hatch_of({4}, drawn, v));
        ASSERT_EQ(pieces.size(), 3u); // y = 106 + 3k, |3k| < 6
        centroid(pieces, c);
        EXPECT_NEAR(c[0], 215, 1e-9);
        EXPECT_NEAR(c[1], 106, 1e-9);
    }
    // A drawn region too large for doubles to measure across: refused, not hatched with nothing.
    tag_t huge = 1;
    EXPECT_EQ(create({4}, rectangle(-1e308, -1e308, 1e308, 1e308), sheet, &huge),
              NX_status_bad_value);
    EXPECT_EQ(huge, NULL_TAG);
    // A small region near the limit of doubles, hatched at 45 degrees: its places along the
    // lines pass what doubles hold.
    preferences(45, 1e294, 0.01);
    const double far = 1.7e308;
    EXPECT_EQ(create({4}, rectangle(far, far, far + 1e295, far + 1e295), sheet, &huge),
              NX_status_bad_value);
    preferences(0, 3, 0.01);
    // Drawn curves with a model view, or model curves with the sheet view: refused.
    tag_t hatch = 1;
    EXPECT_EQ(create({4}, drawn, view, &hatch), NX_status_bad_value);
    EXPECT_EQ(create({4}, model, sheet, &hatch), NX_status_bad_value);
    EXPECT_EQ(hatch, NULL_TAG);
}

TEST_F(Nx_Crosshatch, OnlyTheOpenDrawingsCurvesAndViewsMakeADrawingHatch)
{
    const std::vector<tag_t> model = rectangle(0, 0, 10, 10);
    Nx_Model_View_Spec spec;
    spec.name = "TOP";
    tag_t view = NULL_TAG, first = NULL_TAG, second = NULL_TAG, member = NULL_TAG;
    ASSERT_EQ(nx_create_model_view(&spec, &view), 0);
    ASSERT_EQ(nx_create_drawing("FIRST", &first), 0);
    ASSERT_EQ(nx_create_drawing("SECOND", &second), 0);
    ASSERT_EQ(UF_DRAW_open_drawing(first), 0);
    UF_DRAW_view_info_t info;
    ASSERT_EQ(UF_DRAW_initialize_view_info(&info), 0);
    const double reference[2] = {50, 50};
    ASSERT_EQ(UF_DRAW_import_view_nocheck(first, view, reference, &info, &member), 0);
    const std::vector<tag_t> on_first = rectangle(100, 100, 110, 110);
    tag_t first_sheet = NULL_TAG;
    ASSERT_EQ(UF_DRAW_ask_view_of_drawing(first, &first_sheet), 0);
    ASSERT_EQ(UF_DRAW_open_drawing(second), 0);
    const tag_t stray = line(100, 110, 0, 100, 100, 0); // on the second drawing
    struct Case {
        const char* what;
        std::vector<tag_t> curves;
        tag_t view;
    };
    const Case cases[] = {
        {"curves on a drawing not open", on_first, NULL_TAG},
        {"a sheet view of a drawing not open", on_first, first_sheet},
        {"a member view of a drawing not open", model, member},
        {"curves of two drawings", {on_first[0], on_first[1], on_first[2], stray}, NULL_TAG},
    };
    for (const Case& k : cases) {
        tag_t hatch = 1;
        EXPECT_EQ(create({4}, k.curves, k.view, &hatch), NX_status_bad_value) << k.what;
        EXPECT_EQ(hatch, NULL_TAG) << k.what;
    }
    // Back on the first drawing: model and drawn curves in one boundary without a view.
    ASSERT_EQ(UF_DRAW_open_drawing(first), 0);
    tag_t hatch = 1;
    EXPECT_EQ(create({4, 4},
                     {model[0], model[1], model[2], model[3], on_first[0], on_first[1], on_first[2],
                      on_first[3]},
                     NULL_TAG, &hatch),
              NX_status_bad_value);
    EXPECT_NE(hatch_of({4}, on_first, first_sheet), NULL_TAG);
}

TEST_F(Nx_Crosshatch, CountsPointsAndPiecesBeyondTheLimitsAreRefused)
{
    // The counts add up past an int: refused before any curve is read (one curve given).
    const int counts[2] = {2147483647, 1};
    const tag_t one = line(0, 0, 0, 1, 0, 0);
    tag_t hatch = 1;
    EXPECT_EQ(UF_DRF_create_crosshatch(2, counts, &one, NULL_TAG, &hatch), NX_status_bad_value);
    // A curve of another part.
    const std::vector<tag_t> square = rectangle(0, 0, 10, 10);
    new_part("other.prt");
    EXPECT_EQ(create({4}, square, NULL_TAG, &hatch), NX_status_bad_tag);
    // A tolerance too fine for a large circle or a spline: more points than a curve may take.
    const double knots[6] = {0, 0, 0, 1, 1, 1};
    const double poles[12] = {-10, 0, 0, 1, 0, 20, 0, 1, 10, 0, 0, 1};
    tag_t spline = NULL_TAG;
    int knot_fix = 0, pole_fix = 0;
    ASSERT_EQ(UF_MODL_create_spline(3, 3, knots, poles, &spline, &knot_fix, &pole_fix), 0);
    preferences(0, 5, 1e-12);
    EXPECT_EQ(create({1}, {arc(0, 0, 1000, 0, 2 * kPi)}, NULL_TAG, &hatch), NX_status_bad_value);
    EXPECT_EQ(create({2}, {spline, line(10, 0, 0, -10, 0, 0)}, NULL_TAG, &hatch),
              NX_status_bad_value);
    EXPECT_EQ(hatch, NULL_TAG);
    // Twenty circles of some 59,000 points each: past the points all boundaries may take.
    preferences(0, 5, 1e-6);
    std::vector<tag_t> circles;
    for (int i = 0; i < 20; ++i) circles.push_back(arc(0, 0, 700 + i, 0, 2 * kPi));
    EXPECT_EQ(create(std::vector<int>(20, 1), circles, NULL_TAG, &hatch), NX_status_bad_value);
    // A comb of 24 teeth 100 high, hatched 0.0011 apart: some 91,000 lines of 24 crossings each,
    // past the pieces a hatch may take.
    preferences(0, 0.0011, 0.01);
    std::vector<tag_t> comb;
    for (int i = 0; i < 24; ++i)
        comb.push_back(line(i, i % 2 == 0 ? 0 : 100, 0, i + 1, i % 2 == 0 ? 100 : 0, 0));
    comb.push_back(line(24, 0, 0, 0, 0, 0));
    EXPECT_EQ(create({25}, comb, NULL_TAG, &hatch), NX_status_bad_value);
    // The same comb 0.01 apart is hatched.
    preferences(0, 0.01, 0.01);
    EXPECT_NE(hatch_of({25}, comb), NULL_TAG);
}

TEST_F(Nx_Crosshatch, RefusedCreationsMakeNothing)
{
    const std::vector<tag_t> square = rectangle(0, 0, 10, 10);
    const std::vector<tag_t> shuffled = {square[0], square[2], square[1], square[3]};
    const tag_t outside = line(50, 50, 0, 60, 50, 0);
    const tag_t gone = line(0, 0, 0, 1, 1, 0);
    ASSERT_EQ(UF_OBJ_delete_object(gone), 0);
    // A closed chain with a corner lifted off the plane of the others.
    const std::vector<tag_t> skew = {line(0, 0, 0, 10, 0, 0), line(10, 0, 0, 10, 10, 5),
                                     line(10, 10, 5, 0, 10, 0), line(0, 10, 0, 0, 0, 0)};
    const tag_t a_point = point(0, 0, 0);
    struct Case {
        const char* what;
        std::vector<int> counts;
        std::vector<tag_t> curves;
        int status;
    };
    const Case cases[] = {
        {"an open chain", {3}, {square[0], square[1], square[2]}, NX_status_bad_value},
        {"sides out of order", {4}, shuffled, NX_status_bad_value},
        {"a stray side", {4}, {square[0], square[1], square[2], outside}, NX_status_bad_value},
        {"curves off one plane", {4}, skew, NX_status_bad_value},
        {"no boundary", {}, {}, NX_status_bad_value},
        {"an empty boundary", {4, 0}, square, NX_status_bad_value},
        {"a curve twice",
         {4, 4},
         {square[0], square[1], square[2], square[3], square[0], square[1], square[2], square[3]},
         NX_status_bad_value},
        {"a point", {4}, {square[0], square[1], square[2], a_point}, NX_status_wrong_type},
        {"a deleted curve", {4}, {square[0], square[1], square[2], gone}, NX_status_bad_tag},
        {"a view that is a curve", {4}, square, NX_status_wrong_type},
    };
    for (const Case& k : cases) {
        tag_t hatch = 1;
        const std::vector<int> counts = k.counts.empty() ? std::vector<int>{0} : k.counts;
        const std::vector<tag_t> curves = k.curves.empty() ? square : k.curves;
        const tag_t view = std::string(k.what) == "a view that is a curve" ? outside : NULL_TAG;
        EXPECT_EQ(UF_DRF_create_crosshatch(static_cast<int>(k.counts.size()), counts.data(),
                                           curves.data(), view, &hatch),
                  k.status)
            << k.what;
        EXPECT_EQ(hatch, NULL_TAG) << k.what;
    }
    EXPECT_EQ(object_count(part_, UF_drafting_entity_type), 0);
    tag_t hatch = 1;
    const int one = 4;
    EXPECT_EQ(UF_DRF_create_crosshatch(1, nullptr, square.data(), NULL_TAG, &hatch),
              NX_status_null_argument);
    EXPECT_EQ(UF_DRF_create_crosshatch(1, &one, nullptr, NULL_TAG, &hatch),
              NX_status_null_argument);
    EXPECT_EQ(UF_DRF_create_crosshatch(1, &one, square.data(), NULL_TAG, nullptr),
              NX_status_null_argument);
}

TEST_F(Nx_Crosshatch, PreferencesOutOfTheirRangesAreRefusedAndKeptOnesAnswered)
{
    struct Case {
        const char* what;
        double angle, distance, tolerance;
        int material, color, density;
    };
    const Case refused[] = {
        {"distance 0", 0, 0, 0.01, 1, 1, 1},
        {"tolerance 0", 0, 1, 0, 1, 1, 1},
        {"material 0", 0, 1, 0.01, 0, 1, 1},
        {"material 11", 0, 1, 0.01, 11, 1, 1},
        {"colour 217", 0, 1, 0.01, 1, 217, 1},
        {"density 4", 0, 1, 0.01, 1, 1, 4},
        {"lines past the limit", 0, 1e-4, 0.01, 1, 1, 1},
    };
    const std::vector<tag_t> square = rectangle(0, 0, 100, 100);
    for (const Case& k : refused) {
        preferences(k.angle, k.distance, k.tolerance, k.material, k.color, k.density);
        tag_t hatch = 1;
        EXPECT_EQ(create({4}, square, NULL_TAG, &hatch), NX_status_bad_value) << k.what;
        EXPECT_EQ(hatch, NULL_TAG) << k.what;
    }
    preferences(0, 10, 0.01, 10, 216, 3);
    const tag_t hatch = hatch_of({4}, square);
    UF_OBJ_disp_props_t shown;
    ASSERT_EQ(UF_OBJ_ask_display_properties(hatch, &shown), 0);
    EXPECT_EQ(shown.color, 216);
    // Later preferences change no hatch made. Its lines at y = 0 and 100 run along the sides:
    // no pieces.
    preferences(90, 50, 0.01);
    EXPECT_EQ(pieces_of(hatch).size(), 9u); // y = 50 + 10k, k = -4 .. 4
}

TEST_F(Nx_Crosshatch, TheHatchFollowsItsBoundaryCurves)
{
    preferences(0, 7, 0.01);
    const std::vector<tag_t> square = rectangle(0, 0, 100, 100);
    const tag_t hatch = hatch_of({4}, square);
    ASSERT_EQ(pieces_of(hatch).size(), 15u);
    // The boundary moved by (10, 20): every piece moves with it.
    const std::vector<Segment> before = pieces_of(hatch);
    double shift[NX_TRANSFORM_VALUES];
    const double by[3] = {10, 20, 0};
    uf5943(by, shift);
    const int count = 4, move = NX_TRANSFORM_MOVE, layer = NX_TRANSFORM_KEEP_LAYER,
              trace = NX_TRANSFORM_NO_TRACE;
    tag_t copies[4], group = NULL_TAG;
    int status = -1;
    uf5947(shift, square.data(), &count, &move, &layer, &trace, copies, &group, &status);
    ASSERT_EQ(status, 0);
    const std::vector<Segment> after = pieces_of(hatch);
    ASSERT_EQ(after.size(), before.size());
    for (size_t i = 0; i < after.size(); ++i) {
        EXPECT_NEAR(after[i].start[0], before[i].start[0] + 10, 1e-9);
        EXPECT_NEAR(after[i].end[1], before[i].end[1] + 20, 1e-9);
    }
    // A deleted side leaves the boundary open: no hatch lines, but the crosshatch stays.
    ASSERT_EQ(UF_OBJ_delete_object(square[3]), 0);
    EXPECT_TRUE(pieces_of(hatch).empty());
    int type = 0, subtype = 0;
    EXPECT_EQ(UF_OBJ_ask_type_and_subtype(hatch, &type, &subtype), 0);
}

TEST_F(Nx_Crosshatch, AnExportedCrosshatchTakesItsCurvesAlong)
{
    const tag_t target = new_part("target.prt");
    ASSERT_EQ(UF_PART_set_display_part(part_), 0);
    const tag_t hatch = hatch_of({4}, rectangle(0, 0, 100, 100));
    UF_PART_export_options_s options;
    ASSERT_EQ(UF_PART_export_with_options(path("target").c_str(), 1, &hatch, &options), 0);
    EXPECT_EQ(object_count(target, UF_line_type), 4);
    tag_t copy = NULL_TAG;
    ASSERT_EQ(UF_OBJ_cycle_objs_in_part(target, UF_drafting_entity_type, &copy), 0);
    ASSERT_NE(copy, NULL_TAG);
    const std::vector<Segment> copied = pieces_of(copy), original = pieces_of(hatch);
    ASSERT_EQ(copied.size(), 29u);
    for (size_t i = 0; i < copied.size(); ++i) {
        EXPECT_DOUBLE_EQ(copied[i].start[0], original[i].start[0]);
        EXPECT_DOUBLE_EQ(copied[i].end[1], original[i].end[1]);
    }
    // The copy's hatch comes from the copied curves: deleting the source's leaves it whole.
    tag_t side = NULL_TAG;
    ASSERT_EQ(UF_OBJ_cycle_objs_in_part(part_, UF_line_type, &side), 0);
    ASSERT_EQ(UF_OBJ_delete_object(side), 0);
    EXPECT_TRUE(pieces_of(hatch).empty());
    EXPECT_EQ(pieces_of(copy).size(), 29u);
}

TEST_F(Nx_Crosshatch, AModelHatchDependsOnTheViewItWasMadeIn)
{
    Nx_Model_View_Spec spec;
    spec.name = "TOP";
    tag_t top = NULL_TAG, iso = NULL_TAG, layout = NULL_TAG;
    ASSERT_EQ(nx_create_model_view(&spec, &top), 0);
    spec.name = "ISO";
    ASSERT_EQ(nx_create_model_view(&spec, &iso), 0);
    const tag_t views[2] = {top, iso};
    ASSERT_EQ(nx_create_layout("L1", views, 2, top, &layout), 0);
    struct Case {
        tag_t view;
        const char* shown_in;
    };
    // None given: the work view; a model view given: that one.
    for (const Case& k : {Case{NULL_TAG, "TOP"}, Case{iso, "ISO"}}) {
        const tag_t hatch = hatch_of({4}, rectangle(0, 0, 10, 10), k.view);
        int dependent = 0;
        char name[UF_OBJ_NAME_BUFSIZE] = "";
        ASSERT_EQ(uc6409(hatch, &dependent, name), 0);
        EXPECT_EQ(dependent, 1) << k.shown_in;
        EXPECT_STREQ(name, k.shown_in);
    }
}

TEST_F(Nx_Crosshatch, SegmentEndsRefuseWhatNamesNoLineSegment)
{
    const tag_t hatch = hatch_of({4}, rectangle(0, 0, 100, 100));
    const std::vector<Hatch_Line> lines = lines_of(hatch);
    ASSERT_FALSE(lines.empty());
    int data[NX_ANN_DATA_SIZE];
    std::copy_n(lines[0].data, NX_ANN_DATA_SIZE, data);
    double start[2] = {7, 7}, end[2] = {7, 7};
    EXPECT_EQ(UF_DRF_ask_ann_line_seg_ends(0, data, start, end), NX_status_bad_index);
    EXPECT_EQ(UF_DRF_ask_ann_line_seg_ends(2, data, start, end), NX_status_bad_index);
    EXPECT_EQ(UF_DRF_ask_ann_line_seg_ends(1, nullptr, start, end), NX_status_null_argument);
    EXPECT_EQ(UF_DRF_ask_ann_line_seg_ends(1, data, nullptr, end), NX_status_null_argument);
    int stale[NX_ANN_DATA_SIZE];
    std::copy_n(data, NX_ANN_DATA_SIZE, stale);
    stale[1] = 1000; // an item the hatch does not have
    EXPECT_EQ(UF_DRF_ask_ann_line_seg_ends(1, stale, start, end), NX_status_bad_value);
    stale[1] = data[1];
    stale[2] = NX_ANN_TYPE_TEXT;
    EXPECT_EQ(UF_DRF_ask_ann_line_seg_ends(1, stale, start, end), NX_status_wrong_type);
    EXPECT_EQ(start[0], 0);
    EXPECT_EQ(end[1], 0);
    ASSERT_EQ(UF_OBJ_delete_object(hatch), 0);
    EXPECT_EQ(UF_DRF_ask_ann_line_seg_ends(1, data, start, end), NX_status_bad_tag);
}

TEST_F(Nx_Crosshatch, InjectedFaultsRefuseTheCreationAndTheSegmentRead)
{
    const std::vector<tag_t> square = rectangle(0, 0, 100, 100);
    ASSERT_EQ(
        nx_inject_faults(
            "UF_DRF_create_crosshatch=ifail:947004@1;UF_DRF_ask_ann_line_seg_ends=ifail:947020@1"),
        0);
    tag_t hatch = 1;
    EXPECT_EQ(create({4}, square, NULL_TAG, &hatch), 947004);
    EXPECT_EQ(hatch, NULL_TAG);
    EXPECT_EQ(object_count(part_, UF_drafting_entity_type), 0);
    hatch = hatch_of({4}, square);
    Hatch_Line first;
    int cycle = 0, type = 0;
    double angle = 0;
    ASSERT_EQ(UF_DRF_ask_ann_data(&hatch, kLines, &cycle, first.data, &type, &first.form,
                                  &first.segments, first.origin, &angle),
              0);
    double start[2] = {7, 7}, end[2] = {7, 7};
    EXPECT_EQ(UF_DRF_ask_ann_line_seg_ends(1, first.data, start, end), 947020);
    EXPECT_EQ(start[0], 0);
    EXPECT_EQ(UF_DRF_ask_ann_line_seg_ends(1, first.data, start, end), 0);
    EXPECT_GT(std::hypot(end[0] - start[0], end[1] - start[1]), 0);
    const std::string journal = nx_journal_text();
    EXPECT_NE(journal.find("UF_DRF_create_crosshatch"), std::string::npos);
    EXPECT_NE(journal.find("UF_DRF_ask_ann_line_seg_ends"), std::string::npos);
}

} // namespace

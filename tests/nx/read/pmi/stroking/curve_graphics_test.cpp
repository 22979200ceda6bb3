// NX splines as one line or arc graphic in the plane of the record's first text (the transpose
// of its orient), within 0.01 mm then 0.1 mm; an arc's angles carried into the plane, whatever
// way its plane turns or where its start lies; the failures that leave the record as it was;
// polylines and arcs appended as symbol graphics styled like the record's first graphic, its
// first sub-text, or the defaults.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "gco/drafting/dim2_helpers.h"
#include "gco/store/drafting_records.h"
#include "gco/store/memory/store_memory.h"
#include "nx/read/display_props.h"
#include "nx/read/pmi/stroking/curve_graphics.h"
#include "nx/read/reader_state.h"
#include "platform/nx/nx_session.h"
#include "platform/nx/nx_uf.h"
#include "tests/platform/nx/nx_fixture.h"
#include "tests/support/progress_capture.h"
#include "tests/support/store/store_allocations.h"

namespace {

const double kPi = 4.0 * std::atan(1.0);
const double kH = std::sqrt(0.5);
const double kDeg = kPi / 180;
constexpr double kTol = 1e-6;

bool has(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

// Orient matrices (axes of the text plane as columns).
Mat3 identity()
{
    return Mat3{{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};
}
// The plane's x along model y, its y along model -x.
Mat3 quarter_turn()
{
    return Mat3{{{0, -1, 0}, {1, 0, 0}, {0, 0, 1}}};
}
// The plane tilted 60 degrees about x.
Mat3 tilted()
{
    const double c = 0.5, s = std::sqrt(0.75);
    return Mat3{{{1, 0, 0}, {0, c, -s}, {0, s, c}}};
}
// The plane seen from below: y and z reversed.
Mat3 flipped()
{
    return Mat3{{{1, 0, 0}, {0, -1, 0}, {0, 0, -1}}};
}

class Curve_Graphics : public Nx_Test {
protected:
    void SetUp() override
    {
        Nx_Test::SetUp();
        new_part("curve_graphics.prt");
        progress_log.debug_on = 1;
        part_units_factor = 1.0;
        record_ = new_record(identity(), true);
    }
    void TearDown() override
    {
        gco_fail_allocations_after(-1);
        nx_clear_faults();
        free_dimension2(&record_);
        part_units_factor = 0;
        Nx_Test::TearDown();
    }
    static GCO_Dimension2* new_record(const Mat3& orient, bool with_text)
    {
        GCO_Dimension2* d = create_dimension2(0);
        if (!with_text) return d;
        Gco_char_block2* text = create_dim2_text(0);
        text->orient = orient;
        text->origin = Vec3{0, 0, 7};
        d->ntext = 1;
        d->text = static_cast<Gco_char_block2**>(gco_calloc(1, sizeof(Gco_char_block2*)));
        d->text[0] = text;
        return d;
    }
    void use_record(GCO_Dimension2* d)
    {
        free_dimension2(&record_);
        record_ = d;
    }
    // A spline of the poles (x, y, z, w each, x y z not yet weighted) with clamped knots.
    tag_t spline(int order, const std::vector<std::array<double, 4>>& poles)
    {
        const int n = static_cast<int>(poles.size());
        std::vector<double> knots, values;
        for (int i = 0; i < order; ++i) knots.push_back(0);
        for (int i = 1; i < n - order + 1; ++i) knots.push_back(double(i) / (n - order + 1));
        for (int i = 0; i < order; ++i) knots.push_back(1);
        for (const auto& p : poles)
            for (double v : {p[0] * p[3], p[1] * p[3], p[2] * p[3], p[3]}) values.push_back(v);
        tag_t tag = NULL_TAG;
        int knot_fix = 0, pole_fix = 0;
        EXPECT_EQ(UF_MODL_create_spline(n, order, knots.data(), values.data(), &tag, &knot_fix,
                                        &pole_fix),
                  0);
        return tag;
    }
    // A rational quadratic quarter circle of radius r about (cx, cy), from angle a0 on.
    tag_t quarter_circle(double a0, double r = 1, double cx = 0, double cy = 0)
    {
        const double a1 = a0 + kPi / 4, a2 = a0 + kPi / 2, m = r / kH;
        return spline(3, {{cx + r * std::cos(a0), cy + r * std::sin(a0), 0, 1},
                          {cx + m * std::cos(a1), cy + m * std::sin(a1), 0, kH},
                          {cx + r * std::cos(a2), cy + r * std::sin(a2), 0, 1}});
    }
    int add(tag_t tag, std::string* log = nullptr)
    {
        int answer = 0;
        const std::string written =
            capture_.written([&] { answer = add_spline_dim2_graphic(tag, record_); });
        if (log != nullptr) *log = written;
        return answer;
    }

    quillon_test::Progress_Capture capture_;
    GCO_Dimension2* record_ = nullptr;
};

// Straight splines become one dimension line in the text plane: two poles, and three poles with
// the middle one off the chord within the looser 0.1 mm (in the part's units: 0.1 mm is less
// than 0.004 of an inch part).
TEST_F(Curve_Graphics, AStraightSplineBecomesOneLineInTheTextPlane)
{
    struct Case {
        const char* what;
        double units;
        double bow; // the middle pole off the chord
        int poles;
    } cases[] = {
        {"two poles", 1.0, 0, 2},
        {"bowed 0.05 mm: the looser tolerance", 1.0, 0.05, 3},
        {"bowed 0.003 in an inch part", 25.4, 0.003, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        part_units_factor = c.units;
        use_record(new_record(quarter_turn(), true));
        const tag_t tag = c.poles == 2
                              ? spline(2, {{0, 0, 0, 1}, {3, 4, 0, 1}})
                              : spline(2, {{0, 0, 0, 1}, {1.5, 2 + c.bow, 0, 1}, {3, 4, 0, 1}});
        ASSERT_EQ(add(tag), 0);
        ASSERT_EQ(record_->ngraphics, 1);
        const GCO_Dim2_Graphics& g = *record_->graphics[0];
        EXPECT_EQ(g.type, DIM2_ROLE_DIMENSION);
        EXPECT_EQ(g.sub_type, DIM2_GEOM_LINE);
        // (3, 4, 0) carried by the transpose of the quarter turn: (4, -3).
        EXPECT_NEAR(g.dim_graphics.dim_line.start.x, 0, kTol);
        EXPECT_NEAR(g.dim_graphics.dim_line.start.y, 0, kTol);
        EXPECT_NEAR(g.dim_graphics.dim_line.end.x, 4, kTol);
        EXPECT_NEAR(g.dim_graphics.dim_line.end.y, -3, kTol);
        EXPECT_EQ(g.visible, 'y');
        EXPECT_EQ(g.line_font, 1);
        EXPECT_EQ(g.line_density, 1);
        EXPECT_EQ(g.line_width, -1.0);
        EXPECT_EQ(g.nsymbols, 0);
    }
}

// Circular splines become one arc, its start below its end and its sweep the spline's, centred
// where the spline's centre falls in the text plane: a quarter circle as it is, one in the third
// quadrant, one starting below angle 0 (it runs over angle 0 in the plane), one in a plane seen
// from below (the sweep runs the other way: a reading of its quadrants alone would give the
// three quarters left over). In a plane tilted to the arc's the ends are where they fall in it.
TEST_F(Curve_Graphics, ACircularSplineBecomesOneArcOfItsOwnSweep)
{
    struct Case {
        const char* what;
        Mat3 orient;
        double from;               // the spline's start angle in model space
        double centre_x, centre_y; // the centre in the text plane
        double start, end;         // the arc's angles in the text plane
    } cases[] = {
        {"a quarter circle", identity(), 0, 2, 1, 0, kPi / 2},
        {"over angle 0", identity(), -kPi / 4, 2, 1, 7 * kPi / 4, 9 * kPi / 4},
        {"seen from below", flipped(), 0, 2, -1, -kPi / 2, 0},
        {"turned a quarter", quarter_turn(), kPi / 2, 1, -2, 0, kPi / 2},
        {"third quadrant", identity(), 200 * kDeg, 2, 1, 200 * kDeg, 290 * kDeg},
        // Tilted 60 degrees about x: (cos a, sin a) falls on (cos a, sin a / 2); from 30 to 120
        // degrees that is atan(0.25 / cos 30) to 180 - atan(sin 120 / 2 / 0.5).
        {"tilted", tilted(), 30 * kDeg, 2, 0.5, std::atan(0.25 / std::cos(30 * kDeg)),
         kPi - std::atan(std::sin(120 * kDeg))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        use_record(new_record(c.orient, true));
        ASSERT_EQ(add(quarter_circle(c.from, 1.5, 2, 1)), 0);
        ASSERT_EQ(record_->ngraphics, 1);
        const GCO_Dim2_Graphics& g = *record_->graphics[0];
        EXPECT_EQ(g.type, DIM2_ROLE_DIMENSION);
        ASSERT_EQ(g.sub_type, DIM2_GEOM_ARC);
        const Dim2_Arc& a = g.dim_graphics.dim_arc;
        EXPECT_NEAR(a.origin.x, c.centre_x, kTol);
        EXPECT_NEAR(a.origin.y, c.centre_y, kTol);
        EXPECT_NEAR(a.radius, 1.5, kTol);
        EXPECT_LT(a.start_angle, a.end_angle);
        // The same arc whatever whole turns its angles carry.
        const double turns = std::round((a.start_angle - c.start) / (2 * kPi));
        EXPECT_NEAR(a.start_angle - turns * 2 * kPi, c.start, 1e-4);
        EXPECT_NEAR(a.end_angle - turns * 2 * kPi, c.end, 1e-4);
    }
}

// The graphic takes the spline's NX colour as RGB; 0 when its display cannot be asked.
TEST_F(Curve_Graphics, TheGraphicTakesTheSplinesColour)
{
    const tag_t tag = spline(2, {{0, 0, 0, 1}, {1, 0, 0, 1}});
    ASSERT_EQ(UF_OBJ_set_color(tag, 6), 0);
    ASSERT_EQ(add(tag), 0);
    ASSERT_EQ(record_->ngraphics, 1);
    EXPECT_EQ(record_->graphics[0]->colour, ug_colour_to_rgb(6));
    EXPECT_NE(ug_colour_to_rgb(6), 0);

    ASSERT_EQ(nx_inject_faults("UF_OBJ_ask_display_properties=ifail:1@1"), 0);
    ASSERT_EQ(add(tag), 0);
    ASSERT_EQ(record_->ngraphics, 2);
    EXPECT_EQ(record_->graphics[1]->colour, 0);
}

// Each failure answers -1 with its line and the record as it was: no text 0, NX without the
// spline's data, a pcurve that cannot be made, a spline neither straight nor circular within
// 0.1 mm.
TEST_F(Curve_Graphics, AFailureLeavesTheRecordAsItWas)
{
    const tag_t straight = spline(2, {{0, 0, 0, 1}, {1, 0, 0, 1}});
    const tag_t wavy = spline(4, {{0, 0, 0, 1}, {1, 2, 0, 1}, {2, -2, 0, 1}, {3, 0, 0, 1}});
    const tag_t bowed = spline(2, {{0, 0, 0, 1}, {1.5, 0.2, 0, 1}, {3, 0, 0, 1}});
    const tag_t bowed_a_little = spline(2, {{0, 0, 0, 1}, {1.5, 0.03, 0, 1}, {3, 0, 0, 1}});
    struct Case {
        const char* what;
        tag_t tag;
        bool text;
        double units;
        const char* faults;
        int allocations; // allocations allowed, -1 all
        const char* line;
    } cases[] = {
        {"no text", straight, false, 1, "", -1,
         "ERROR: Can't add graphics to dim2 - no text (orient)\n"},
        {"no spline data", straight, true, 1, "UF_CURVE_ask_spline_data=ifail:1@1", -1,
         "ERROR: asking UG spline data \n"},
        {"no pcurve", straight, true, 1, "", 0, "ERROR: calling dr_ug_bcurve for spline tag"},
        {"wavy", wavy, true, 1, "", -1,
         "INFO : pcurve can not be approxinmated to a line or arc - missing graphics\n"},
        {"bowed 0.2 mm", bowed, true, 1, "", -1,
         "INFO : pcurve can not be approxinmated to a line or arc - missing graphics\n"},
        {"bowed 0.03 in an inch part", bowed_a_little, true, 25.4, "", -1,
         "INFO : pcurve can not be approxinmated to a line or arc - missing graphics\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        use_record(new_record(identity(), c.text));
        part_units_factor = c.units;
        ASSERT_EQ(nx_inject_faults(c.faults), 0);
        std::string log;
        gco_fail_allocations_after(c.allocations);
        const int answer = add(c.tag, &log);
        gco_fail_allocations_after(-1);
        nx_clear_faults();
        EXPECT_EQ(answer, -1);
        EXPECT_TRUE(has(log, c.line)) << log;
        EXPECT_EQ(record_->ngraphics, 0);
    }
    EXPECT_EQ(add_spline_dim2_graphic(straight, nullptr), -1);
}

// Memory running out at any step after the spline was read leaves the record unchanged and
// answers -1 (a line made hollow by the shortage too: nothing drawn is never success); with
// enough the graphic is there.
TEST_F(Curve_Graphics, MemoryRunningOutAddsNothing)
{
    for (const tag_t tag : {spline(2, {{0, 0, 0, 1}, {1, 0, 0, 1}}), quarter_circle(0)}) {
        int answer = -1;
        for (int allowed = 0; allowed < 200 && answer != 0; ++allowed) {
            use_record(new_record(identity(), true));
            gco_fail_allocations_after(allowed);
            answer = add(tag);
            gco_fail_allocations_after(-1);
            EXPECT_EQ(record_->ngraphics, answer == 0 ? 1 : 0) << allowed;
        }
        EXPECT_EQ(answer, 0);
    }
}

// Polylines: one symbol line per consecutive pair in order (z unused); one point or none adds
// nothing; styled by the first graphic, else text 0's first sub-text, else the defaults.
TEST_F(Curve_Graphics, PolylinesBecomeSymbolLinesInTheRecordsStyle)
{
    const double points[15] = {0, 0, 9, 1, 0, 9, 1, 1, 9, 0, 1, 9, 0, 0, 9};
    struct Style {
        const char* what;
        bool graphic, subtext;
        int colour, font, density;
        double width;
    } styles[] = {
        {"bare", false, false, 0, 1, 1, -1.0},
        {"a sub-text", false, true, 0x112233, 1, 2, -1.0},
        {"a graphic first", true, true, 0x445566, 2, 3, 0.5},
    };
    for (const Style& s : styles) {
        SCOPED_TRACE(s.what);
        use_record(new_record(identity(), true));
        if (s.subtext) {
            Gco_char_block2* t = record_->text[0];
            t->stxt = static_cast<GCO_Dim2_Subtext**>(gco_calloc(1, sizeof(GCO_Dim2_Subtext*)));
            t->stxt[0] = create_dim2_subtext(0);
            t->nstxt = 1;
            t->stxt[0]->params.colour = 0x112233;
            t->stxt[0]->params.text_density = 2;
        }
        const int before = s.graphic ? 1 : 0;
        if (s.graphic) {
            Dim2_Graphic_Style own{0x445566, 2, 3, 0.5};
            ASSERT_NE(append_dim2_graphic(record_, DIM2_ROLE_LEADER, DIM2_GEOM_LINE, own), nullptr);
        }
        ASSERT_EQ(grow_graphics_arrays_ug(record_, points, 5), 0);
        ASSERT_EQ(record_->ngraphics, before + 4);
        for (int k = 0; k < 4; ++k) {
            const GCO_Dim2_Graphics& g = *record_->graphics[before + k];
            EXPECT_EQ(g.type, DIM2_ROLE_SYMBOL);
            EXPECT_EQ(g.sub_type, DIM2_GEOM_LINE);
            EXPECT_EQ(g.dim_graphics.dim_line.start.x, points[3 * k]);
            EXPECT_EQ(g.dim_graphics.dim_line.start.y, points[3 * k + 1]);
            EXPECT_EQ(g.dim_graphics.dim_line.end.x, points[3 * k + 3]);
            EXPECT_EQ(g.dim_graphics.dim_line.end.y, points[3 * k + 4]);
            EXPECT_EQ(g.visible, 'y');
            EXPECT_EQ(g.nsymbols, 0);
            EXPECT_EQ(g.colour, s.colour);
            EXPECT_EQ(g.line_font, s.font);
            EXPECT_EQ(g.line_density, s.density);
            EXPECT_EQ(g.line_width, s.width);
        }
        const double centre[2] = {3, 4};
        ASSERT_EQ(append_arc_graphic_ug(record_, centre, 2, 0.5, 1.5), 0);
        ASSERT_EQ(record_->ngraphics, before + 5);
        const GCO_Dim2_Graphics& arc = *record_->graphics[before + 4];
        EXPECT_EQ(arc.type, DIM2_ROLE_SYMBOL);
        EXPECT_EQ(arc.sub_type, DIM2_GEOM_ARC);
        EXPECT_EQ(arc.dim_graphics.dim_arc.origin.x, 3);
        EXPECT_EQ(arc.dim_graphics.dim_arc.origin.y, 4);
        EXPECT_EQ(arc.dim_graphics.dim_arc.radius, 2);
        EXPECT_EQ(arc.dim_graphics.dim_arc.start_angle, 0.5);
        EXPECT_EQ(arc.dim_graphics.dim_arc.end_angle, 1.5);
        EXPECT_EQ(arc.colour, s.colour);
        EXPECT_EQ(arc.line_font, s.font);
        EXPECT_EQ(arc.line_density, s.density);
        EXPECT_EQ(arc.line_width, s.width);
    }

    use_record(new_record(identity(), false));
    EXPECT_EQ(grow_graphics_arrays_ug(record_, points, 1), 0);
    EXPECT_EQ(grow_graphics_arrays_ug(record_, points, 0), 0);
    EXPECT_EQ(record_->ngraphics, 0);
    EXPECT_EQ(grow_graphics_arrays_ug(nullptr, points, 5), -1);
    EXPECT_EQ(grow_graphics_arrays_ug(record_, nullptr, 5), -1);
    const double centre[2] = {0, 0};
    EXPECT_EQ(append_arc_graphic_ug(nullptr, centre, 1, 0, 1), -1);
    EXPECT_EQ(append_arc_graphic_ug(record_, nullptr, 1, 0, 1), -1);
}

// Memory running out while the polyline is added adds none of its lines.
TEST_F(Curve_Graphics, APolylineIsAddedWholeOrNotAtAll)
{
    const double points[12] = {0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0};
    int answer = -1;
    for (int allowed = 0; allowed < 20 && answer != 0; ++allowed) {
        use_record(new_record(identity(), false));
        gco_fail_allocations_after(allowed);
        answer = grow_graphics_arrays_ug(record_, points, 4);
        gco_fail_allocations_after(-1);
        EXPECT_EQ(record_->ngraphics, answer == 0 ? 3 : 0) << allowed;
        if (answer == 0) {
            EXPECT_GE(allowed, 4) << "the list and three entries";
        }
    }
    EXPECT_EQ(answer, 0);
    use_record(new_record(identity(), false));
    const double centre[2] = {0, 0};
    gco_fail_allocations_after(0);
    EXPECT_EQ(append_arc_graphic_ug(record_, centre, 1, 0, 1), -1);
    gco_fail_allocations_after(-1);
    EXPECT_EQ(record_->ngraphics, 0);
}

} // namespace

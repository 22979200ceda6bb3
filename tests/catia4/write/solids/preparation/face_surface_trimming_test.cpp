// The trimming pass and its surface conversions: tiny parameter ranges rescaled, low-weight
// rational spans split, analytic and swept surfaces made psurfaces, shared surfaces kept whole.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "catia4/write/solids/preparation/brep_preparation.h"
#include "catia4/write/solids/preparation/face_surface_trimming.h"
#include "gco/store/structure_records.h"
#include "gco/store/surface_records.h"
#include "geometry/face_prep/analytic_srev.h"
#include "geometry/surfaces/surface_box.h"
#include "geometry/surfaces/surface_eval.h"
#include "geometry/surfaces/projection/surface_projection.h"
#include "geometry/surfaces/conversion/swept_psurfaces.h"
#include "runtime/settings.h"
#include "tests/catia4/write/solids/preparation/prep_test_support.h"
#include "tests/support/breps/closed_breps.h"

namespace {

using prep_test::Brep_Model;
using prep_test::Log_Capture;
using prep_test::Settings_Scope;
using surface_test::make_net;

// Degree 1 along u over [0, u_range] with one row per entry of row_lengths (the row's second
// point that far along x), quadratic along v over [0, 1].
GCO_Psurface* rows_net(double u_range, const std::vector<double>& row_lengths)
{
    // Stored knot vectors leave out the outermost knot at each end, so a direction has points +
    // degree - 1 of them: 2 points of degree 1 give the two u knots, 3 points of degree 2 give the
    // four v knots. The quadratic direction therefore needs three entries in row_lengths.
    const std::vector<double> U = {0.0, u_range}, V = {0, 0, 1, 1};
    // Here i counts the rows along v and j the points along u. Row i is the straight piece from x
    // = 0 to x = row_lengths[i] at y = i, so its polygon length is the entry itself.
    return make_net(1, 2, U, V, [&](int i, int j) {
        return std::vector<double>{j * row_lengths[i], static_cast<double>(i), 0.0};
    });
}

// Calls the rescaling on its own, without the rest of the pass, on a brep of one face that covers
// the whole net. The surface's knots and the face's (u,v) box are both checked, because a change
// to one without the other would move the face.
TEST(RescaleTinyParameters, ATinyRangeRunsOverTheLongestRowAfterwards)
{
    struct Case {
        const char* name;
        double u_range;
        std::vector<double> rows;
        double u_end; // of the u knots afterwards
    };
    // The longest row stands in the middle in the first case and at the start in the second, so a
    // rescaling that read one fixed row would miss 30 or 40. The two ranges of 0.004 and 0.01 lie
    // on either side of the limit below which a range counts as tiny.
    const Case cases[] = {
        {"0.004 with rows 12, 30, 18", 0.004, {12, 30, 18}, 30.0},
        {"the middle row need not be longest", 0.004, {40, 3, 18}, 40.0},
        {"a range of 0.01 is left", 0.01, {12, 30, 18}, 0.01},
        // A polygon of no length would put every knot at 0: the range is left.
        {"rows of no length", 0.004, {0, 0, 0}, 0.004},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Settings_Scope settings;
        Brep_Model m;
        const std::vector<double> rows = c.rows;
        const double range = c.u_range;
        ASSERT_EQ(
            build_one_shell_brep({prep_test::psurface_spec([=] { return rows_net(range, rows); },
                                                           UvBox{0, 0, range, 1})},
                                 &m),
            0);
        const int face_id = m.face_ids[0], surface_id = prep_test::face(m, face_id)->surfid;
        // The result is 0 whether or not anything was rescaled: the two cases whose range is left
        // expect it as well.
        EXPECT_EQ(rescale_tiny_surface_params_catia(&m.block, face_id, surface_id), 0);
        const GCO_Psurface* ps = m.rec<GCO_Psurface>(surface_id);
        EXPECT_DOUBLE_EQ(ps->uknots[0], 0.0);
        EXPECT_DOUBLE_EQ(ps->uknots[1], c.u_end);
        // v stays: its range is 1.
        EXPECT_DOUBLE_EQ(ps->vknots[3], 1.0);
        // The face's edge curves follow the surface's new parameters.
        UvBox box{};
        ASSERT_EQ(face_uv_box(prep_test::face(m, face_id), &box), 0);
        // The tolerance scales with the expected end, 3e-8 for 30 but 4e-12 for 0.004, so that the
        // cases with a small range are still tested closely.
        EXPECT_NEAR(box.umax, c.u_end, 1e-9 * c.u_end);
        EXPECT_NEAR(box.vmax, 1.0, 1e-9);
    }
}

// A rational bicubic net of the given stored u knots, weights 1 but where weight_at says.
GCO_Psurface* weighted_net(const std::vector<double>& U, int row, int col, double weight)
{
    // Six stored knots of degree 3 make one span in v with four rows. The columns follow from U: 6
    // knots give 4 columns, 9 knots give 7.
    const std::vector<double> V = {0, 0, 0, 1, 1, 1};
    return make_net(
        3, 3, U, V,
        [&](int i, int j) {
            // The fourth value of a point is its weight. With one weight changed at most, any
            // split seen afterwards comes from that one point.
            const double w = i == row && j == col ? weight : 1.0;
            return std::vector<double>{static_cast<double>(j), static_cast<double>(i), 0.1 * i * j,
                                       w};
        },
        true);
}

TEST(SplitLowWeightPatches, ALowInteriorWeightSplitsItsBezierSpanAtTheMiddle)
{
    const std::vector<double> one_span = {0, 0, 0, 1, 1, 1};
    // The inner knot 1 is stored three times, as often as the degree, so the two cubic spans meet
    // at column 3 and are Bezier pieces: columns 0 to 3 over [0, 1], columns 3 to 6 over [1, 2].
    const std::vector<double> two_spans = {0, 0, 0, 1, 1, 1, 2, 2, 2};
    struct Case {
        const char* name;
        std::vector<double> U;
        int row, col;
        double weight;
        std::vector<double> u_after, v_after; // the stored knots afterwards
    };
    // A low weight in the first or last row splits along u, one in the first column along v. Row
    // 3, column 4 of the two-span net lies inside columns 3 to 6, so the span [1, 2] gets one knot
    // at its middle, 1.5, and the net goes from 7 to 8 columns. The first span keeps its knots.
    const Case cases[] = {
        {"weights of 0.66666 and more", one_span, 0, 1, 0.66666, one_span, one_span},
        {"0.5 inside the first row's span", one_span, 0, 1, 0.5, {0, 0, 0, 0.5, 1, 1, 1}, one_span},
        {"0.5 inside the last row's second span",
         two_spans,
         3,
         4,
         0.5,
         {0, 0, 0, 1, 1, 1, 1.5, 2, 2, 2},
         one_span},
        {"0.5 inside the first column in v",
         one_span,
         2,
         0,
         0.5,
         one_span,
         {0, 0, 0, 0.5, 1, 1, 1}},
        // A corner point is no interior column or row of a span.
        {"0.5 at a corner", one_span, 0, 0, 0.5, one_span, one_span},
        // An inner point of the net is in neither the first nor the last row or column.
        {"0.5 inside the net", one_span, 1, 1, 0.5, one_span, one_span},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GCO_Psurface* ps = weighted_net(c.U, c.row, c.col, c.weight);
        double before[3], after[3];
        const double uv[2] = {0.3, 0.7};
        EXPECT_EQ(eval_psurface_pts(ps, 1, uv, before), 0);
        EXPECT_EQ(split_low_weight_patches_catia(ps), 0);
        // The u knots go with ncols and the v knots with nrows, each count being points + 3 - 1.
        // The sizes are read after the split, since a new knot brings a new column or row: 4
        // columns become 5, and 6 stored knots become 7.
        const int nu = ps->ncols + 2, nv = ps->nrows + 2;
        EXPECT_EQ(std::vector<double>(ps->uknots, ps->uknots + nu), c.u_after);
        EXPECT_EQ(std::vector<double>(ps->vknots, ps->vknots + nv), c.v_after);
        EXPECT_EQ(eval_psurface_pts(ps, 1, uv, after), 0);
        for (int k = 0; k < 3; ++k) EXPECT_NEAR(after[k], before[k], 1e-12) << "the shape stays";
        // This net was never put into a block, so the test has to free it.
        free_psurface(&ps);
    }
}

// A text record stands in for a kind the conversion does not know. The two modes differ in all
// that the caller sees: loud returns -1, sets he_id to -1 and logs a line, while quiet returns 0
// and touches neither.
TEST(ConvertSurfaceToPsurface, OtherKindsAreRemovedLoudlyOrLeftQuietly)
{
    Settings_Scope settings;
    for (const int mode : {SURFACE_CONVERSION_LOUD, SURFACE_CONVERSION_QUIET}) {
        surface_test::Block b(4);
        b.put(3, GCO_TEXT, create_text(0));
        // Made inside the loop, so the quiet round starts with an empty log and does not see the
        // loud round's message.
        Log_Capture log;
        const int rc = convert_surface_to_psurface_catia(&b.b, 3, mode);
        if (mode == SURFACE_CONVERSION_LOUD) {
            EXPECT_EQ(rc, -1);
            // Removal is a mark in he_id. The record itself stays in the slot, so code that looks
            // at entity_type alone would still take the entity for a live one.
            EXPECT_EQ(b[3].he_id, -1);
            EXPECT_EQ(log.text(), "Error: surface type 4 not supported - gco id 3\n");
        } else {
            EXPECT_EQ(rc, 0);
            EXPECT_EQ(b[3].he_id, 3);
            EXPECT_EQ(log.text(), "");
        }
        EXPECT_EQ(b[3].header->entity_type, GCO_TEXT) << "the slot keeps its record";
    }
}

// The shapes are compared by projecting points of the old surface onto the new one, not by
// evaluating both at the same (u,v). The test thus asks nothing about how the psurface is
// parametrised.
TEST(ConvertSurfaceToPsurface, EachKindBecomesAPsurfaceOfTheSameShape)
{
    Settings_Scope settings;
    struct Case {
        const char* name;
        int type;
        // The lambdas in the table capture nothing, so they convert to a plain function pointer.
        // They return void* to let one table hold records of four types.
        void* (*make)();
    };
    const Case cases[] = {
        {"cylinder", GCO_CYLINDER, [] { return static_cast<void*>(surface_test::cylinder(2.0)); }},
        {"cone", GCO_CONE, [] { return static_cast<void*>(surface_test::cone(2.0, 0.3)); }},
        {"sphere", GCO_SPHERE, [] { return static_cast<void*>(surface_test::sphere(2.0)); }},
        {"torus", GCO_TORUS, [] { return static_cast<void*>(surface_test::torus(5.0, 1.0)); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        surface_test::Block b(1);
        b.put(0, c.type, c.make());
        // Points of the analytic surface, taken before it goes.
        std::vector<double> points;
        for (int i = 0; i < 5; ++i) {
            // The samples run from (0.1, 0.4) to (0.7, 4.0). In v that is more than half a turn,
            // so a conversion that held just a part of the surface would fail, and u stays clear
            // of the sphere's pole at pi/2.
            double uv[2] = {0.1 + 0.15 * i, 0.4 + 0.9 * i}, P[3];
            ASSERT_EQ(eval_surface_pts(b.slots(), 0, 1, uv, P), 0);
            points.insert(points.end(), P, P + 3);
        }
        ASSERT_EQ(convert_surface_to_psurface_catia(&b.b, 0, SURFACE_CONVERSION_LOUD), 0);
        ASSERT_EQ(b[0].header->entity_type, GCO_PSURFACE);
        // The psurface holds the same surface: every point lies on it.
        for (int i = 0; i < 5; ++i) {
            double uv[2] = {0, 0}, S[9];
            // The first three values of S are the point found on the psurface. The projection
            // works to 1e-9 and the comparison to 1e-6, which leaves the conversion's own error as
            // what is measured.
            ASSERT_EQ(project_point_to_surface(&points[3 * i], b.slots(), 0, 1e-9, 0, 1, S, uv), 0);
            for (int k = 0; k < 3; ++k) EXPECT_NEAR(S[k], points[3 * i + k], 1e-6);
        }
    }
}

TEST(ConvertSurfaceToPsurface, AFailedConversionKeepsTheSlotAndNamesTheKind)
{
    Settings_Scope settings;
    surface_test::Block b(2);
    // The reference axis along the axis: no frame for the turn.
    GCO_Torus* torus = surface_test::torus(5.0, 1.0);
    torus->reference_axis = torus->centre_vector;
    b.put(1, GCO_TORUS, torus);
    Log_Capture log;
    // Quiet mode covers unsupported kinds, not failures: a torus that cannot be converted still
    // returns -1 and still logs. Unlike an unsupported kind in loud mode, it keeps its he_id.
    EXPECT_EQ(convert_surface_to_psurface_catia(&b.b, 1, SURFACE_CONVERSION_QUIET), -1);
    EXPECT_EQ(b[1].header->entity_type, GCO_TORUS);
    EXPECT_EQ(b[1].he_id, 1) << "the caller decides what a failure removes";
    EXPECT_NE(log.text().find("Error in torus conversion - gco id 1\n"), std::string::npos);
    // Planes and psurfaces are left as they are.
    b.put(0, GCO_PLANE, surface_test::plane_xy());
    // Loud mode makes this check stricter: if a plane counted as an unsupported kind, the result
    // would be -1 and the slot would be marked removed.
    EXPECT_EQ(convert_surface_to_psurface_catia(&b.b, 0, SURFACE_CONVERSION_LOUD), 0);
    EXPECT_EQ(b[0].header->entity_type, GCO_PLANE);
}

// Each kind's failed conversion names the kind, in the words of the conversion table.
TEST(ConvertSurfaceToPsurface, EveryKindsFailureIsNamed)
{
    Settings_Scope settings;
    // Frames whose reference axis lies along the axis: no turn can be made of them.
    auto degenerate = [](auto* record) {
        // The parameter is auto* because cylinder, cone, sphere and torus are separate types that
        // share these two field names. Parallel axes leave no direction to measure the turn from.
        record->reference_axis = record->centre_vector;
        return static_cast<void*>(record);
    };
    struct Case {
        int type;
        // A std::function is needed here because the analytic cases capture degenerate, which a
        // plain function pointer cannot hold.
        std::function<void*()> make;
        const char* name;
    };
    const Case cases[] = {
        // Swept surfaces without the curve they sweep.
        {GCO_TCYLINDER,
         [] {
             GCO_Tcyl* t = create_tcylinder(GCO_MODE_DEFAULT);
             // A new record comes with a generator of its own. Freeing it by address leaves the
             // record in place without a curve to sweep.
             free_generator(&t->generator);
             return static_cast<void*>(t);
         },
         "tcyl"},
        {GCO_SREVOLUTION,
         [] {
             GCO_Srev* r = create_srevolution(GCO_MODE_DEFAULT);
             free_generator(&r->generator);
             return static_cast<void*>(r);
         },
         "srev"},
        {GCO_RSURFACE,
         [] {
             GCO_Rsurface* r = create_rsurface(GCO_MODE_DEFAULT);
             // This kind sweeps between two curves, kept in an array. The test of r->generators in
             // the loop condition skips the loop if there is no array.
             for (int k = 0; r->generators && k < 2; ++k) free_generator(&r->generators[k]);
             return static_cast<void*>(r);
         },
         "rsurf"},
        {GCO_CYLINDER, [&] { return degenerate(surface_test::cylinder(2.0)); }, "cylinder"},
        {GCO_CONE, [&] { return degenerate(surface_test::cone(2.0, 0.3)); }, "cone"},
        {GCO_SPHERE, [&] { return degenerate(surface_test::sphere(2.0)); }, "sphere"},
        {GCO_TORUS, [&] { return degenerate(surface_test::torus(5.0, 1.0)); }, "torus"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        surface_test::Block b(3);
        b.put(2, c.type, c.make());
        Log_Capture log;
        EXPECT_EQ(convert_surface_to_psurface_catia(&b.b, 2, SURFACE_CONVERSION_LOUD), -1);
        // The whole log is compared, so a failure must write this one line and nothing more. The
        // id is 2 because the record sits in the last slot of a block of three.
        EXPECT_EQ(log.text(), std::string("Error in ") + c.name + " conversion - gco id 2\n");
        EXPECT_EQ(b[2].header->entity_type, c.type);
    }
}

// A face surface that cannot be made a surface of revolution (a cylinder of no radius has no
// generator to size) says which, and the trimming pass gives its face up: removed, counted, and
// the pass's result says a face was lost.
TEST(TrimFaceSurfaces, AnAnalyticSurfaceThatCannotTurnLosesItsFace)
{
    Settings_Scope settings;
    Brep_Model m;
    ASSERT_EQ(
        build_one_shell_brep({brep_fixtures::cylinder_face(2.0, {0, 0, 0}, {0, 0, 3, 2.0})}, &m),
        0);
    const int face_id = m.face_ids[0], surface = prep_test::face(m, face_id)->surfid;
    // Set after the brep is built, so the edges and (u,v) curves come from a cylinder of radius 2
    // and the trouble first appears in the conversion.
    m.rec<GCO_Cylinder>(surface)->radius = 0.0;
    Log_Capture log;
    int failures = 0;
    // Losing a face does not stop the pass. It ends with a result of its own, and failures holds
    // the number of faces given up.
    EXPECT_EQ(trim_face_surfaces_catia(&m.block, &failures), TRIM_FACES_LOST);
    EXPECT_EQ(failures, 1);
    EXPECT_EQ(prep_test::slot(m, face_id).he_id, -1);
    EXPECT_TRUE(log.has("Error in cylinder conversion - gco id " + std::to_string(surface) + "\n"))
        << log.text();
    EXPECT_EQ(prep_test::type_of(m, surface), GCO_CYLINDER) << "the surface stays as it was";
}

TEST(TrimFaceSurfaces, ASurfaceTwoFacesShareIsNotTrimmedButEachFaceIsStillConverted)
{
    Settings_Scope settings;
    Brep_Model m;
    // The net spans [0, 2] in u. A face that covers less of it would have it cut down if the
    // surface were its own, which is what makes an untrimmed net visible below.
    const brep_fixtures::Face_Spec whole =
        brep_fixtures::cubic_psurface_face({0, 0, 0}, {0, 0, 2, 2});
    std::vector<brep_fixtures::Face_Spec> specs = brep_fixtures::tiles(whole, 2, 1, 0);
    specs.push_back(brep_fixtures::cubic_psurface_face({0, 0, 3}, {0, 0, 1, 1}));
    ASSERT_EQ(build_one_shell_brep(specs, &m), 0);
    const int a = m.face_ids[0], b = m.face_ids[1], c = m.face_ids[2];
    const int shared = prep_test::face(m, a)->surfid;
    // Possible because both tiles are cut from one spec: the two nets have the same shape and
    // parameters, so the second face's curves are valid on the first tile's surface without
    // change.
    prep_test::face(m, b)->surfid = shared; // the second tile's own surface stays unused
    int failures = 0;
    EXPECT_EQ(trim_face_surfaces_catia(&m.block, &failures), 0);
    EXPECT_EQ(failures, 0);
    UvBox box{};
    psurface_uv_box(m.rec<GCO_Psurface>(shared), &box);
    EXPECT_DOUBLE_EQ(box.umax, 2.0) << "shared: not trimmed";
    psurface_uv_box(m.rec<GCO_Psurface>(prep_test::face(m, c)->surfid), &box);
    // The third face ends at u = 1 on a net that runs to 2. The trimmed end must lie in [1.0,
    // 1.1): below 1 the face would stick out of its surface, and near 2 nothing would have been
    // trimmed.
    EXPECT_LT(box.umax, 1.1) << "alone: trimmed to its face with a margin";
    EXPECT_GE(box.umax, 1.0);
    for (int f : {a, b, c}) {
        EXPECT_GE(prep_test::slot(m, f).he_id, 0);
        EXPECT_EQ(prep_test::usage(m, f), 'g') << "faces of a solid while the BREP entry is on";
    }
}

// A straight (u,v) line of degree 9 from a to b.
GCO_Pcurve* degree_nine_line(double ua, double va, double ub, double vb)
{
    std::vector<double> pts, knots;
    // Each point is u, v, 0 and a weight of 1. The ten points are evenly spaced, so the curve is a
    // straight line run at constant speed: from (1, 0) to (1, 1), point 3 is (1, 1/3).
    for (int i = 0; i < 10; ++i)
        pts.insert(pts.end(), {ua + (ub - ua) * i / 9.0, va + (vb - va) * i / 9.0, 0.0, 1.0});
    // Nine knots at 0 and nine at 1 make 10 + 9 - 1 = 18 stored knots, one span of degree 9.
    for (int i = 0; i < 18; ++i) knots.push_back(i < 9 ? 0.0 : 1.0);
    const double origin[3] = {0, 0, 0}, ext[2] = {0, 1};
    return create_pcurve(GCO_PCURVE_NURBS, 9, 10, pts.data(), knots.data(), origin, 0, ext, 0, 0, 0,
                         1, 0);
}

TEST(TrimFaceSurfaces, ARationalOrHighDegreeEdgeCurveHasAllTheFacesCurvesMadeAgain)
{
    struct Case {
        const char* name;
        void (*spoil)(GCO_Face*);
        bool rebuilt;
    };
    // One curve, number 1, is spoiled in each of the first two cases, yet all four must be
    // replaced. In the first case the flag alone is enough, as the curve's points stay as they
    // were. The last case shows that curves of low degree are not remade without need.
    const Case cases[] = {
        {"a rational curve", [](GCO_Face* f) { f->edgecurve[1]->rational = 1; }, true},
        {"a curve of degree 9",
         [](GCO_Face* f) {
             free_pcurve(&f->edgecurve[1]);
             // The replacement runs along the side u = 1 of the unit square, so the degree is what
             // the pass reacts to and not a change of shape.
             f->edgecurve[1] = degree_nine_line(1, 0, 1, 1);
         },
         true},
        {"degree-1 curves only", [](GCO_Face*) {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Settings_Scope settings;
        Brep_Model m;
        ASSERT_EQ(
            build_one_shell_brep({brep_fixtures::cubic_psurface_face({0, 0, 0}, {0, 0, 1, 1})}, &m),
            0);
        GCO_Face* f = prep_test::face(m, m.face_ids[0]);
        c.spoil(f);
        // Written after the spoiling so that the degree-9 curve carries the mark too. A curve made
        // again lacks it, which tells a new curve from an old one even where both have the same
        // shape.
        for (int k = 0; k < 4; ++k) f->edgecurve[k]->spare_flags[0] = 77; // marks the old curves
        int failures = 0;
        EXPECT_EQ(trim_face_surfaces_catia(&m.block, &failures), 0);
        EXPECT_EQ(failures, 0);
        for (int k = 0; k < 4; ++k) {
            const GCO_Pcurve* pc = f->edgecurve[k];
            ASSERT_NE(pc, nullptr);
            EXPECT_EQ(pc->spare_flags[0] != 77, c.rebuilt) << k;
            EXPECT_EQ(pc->rational, 0) << k;
            // Degree 9 has its curves made again, and what comes out must be at most 8.
            EXPECT_LE(pc->degree, 8) << k;
        }
    }
}

TEST(TrimFaceSurfaces, AFaceWhoseEdgeDataCannotBeMadeIsTheOnlyCauseOfAFailedResult)
{
    Settings_Scope settings;
    Brep_Model m;
    ASSERT_EQ(build_one_shell_brep({brep_fixtures::cubic_psurface_face({0, 0, 0}, {0, 0, 1, 1}),
                                    brep_fixtures::cubic_psurface_face({0, 0, 5}, {0, 0, 1, 1})},
                                   &m),
              0);
    const int lost = m.face_ids[0];
    GCO_Face* f = prep_test::face(m, lost);
    // Both steps are needed. With just the curve gone, the pass could make it again from the
    // edge's curve in space; the next step points that edge at an id beyond the block's last
    // entity, so this way is closed as well.
    free_pcurve(&f->edgecurve[0]);
    // The edge names no curve: nothing to make its (u,v) curve from.
    m.rec<GCO_Edge>(f->edgeptr[0])->curvid = m.block.num_ents + 7;
    // Starts at 3 and not 0 to show that the pass adds to the count: a pass that set it would give
    // 1 instead of 4. A caller who wants the number for one pass must clear it first.
    int failures = 3;
    Log_Capture log;
    EXPECT_EQ(trim_face_surfaces_catia(&m.block, &failures), TRIM_FACES_LOST);
    EXPECT_EQ(failures, 4) << "added to the count the caller gave";
    EXPECT_EQ(prep_test::slot(m, lost).he_id, -1);
    EXPECT_NE(log.text().find("Error - face " + std::to_string(lost) + " is not fully defined\n"),
              std::string::npos);
    EXPECT_GE(prep_test::slot(m, m.face_ids[1]).he_id, 0) << "the other face goes on";
}

TEST(TrimFaceSurfaces, AnalyticFaceSurfacesBecomeSurfacesOfRevolutionEachFaceItsOwn)
{
    Settings_Scope settings;
    Brep_Model m;
    // One cylinder patch with v from 0 to 6.0 is cut into two faces of 3.0 each. Both tiles keep
    // the parameters of the whole, so one cylinder record can serve both.
    const auto halves =
        brep_fixtures::tiles(brep_fixtures::cylinder_face(2.0, {0, 0, 0}, {0, 0, 3, 6.0}), 1, 2, 0);
    ASSERT_EQ(build_one_shell_brep(halves, &m), 0);
    const int a = m.face_ids[0], b = m.face_ids[1];
    prep_test::face(m, b)->surfid = prep_test::face(m, a)->surfid; // one cylinder for both
    int failures = 0;
    EXPECT_EQ(trim_face_surfaces_catia(&m.block, &failures), 0);
    EXPECT_EQ(failures, 0);
    const int sa = prep_test::face(m, a)->surfid, sb = prep_test::face(m, b)->surfid;
    // A shared psurface stays shared through the pass, but a shared analytic surface ends as one
    // surface of revolution per face. Code that held the old surface id for both faces would be
    // wrong afterwards.
    EXPECT_NE(sa, sb) << "a copy of the surface for the second face";
    for (int f : {a, b}) {
        SCOPED_TRACE(f);
        const int surface = prep_test::face(m, f)->surfid;
        EXPECT_EQ(prep_test::type_of(m, surface), GCO_SREVOLUTION);
        EXPECT_GE(prep_test::slot(m, f).he_id, 0);
        // Every corner of the face lies on its new surface at the face's (u,v).
        const GCO_Face* face = prep_test::face(m, f);
        for (int k = 0; k < 4; ++k) {
            const GCO_Pcurve* pc = face->edgecurve[k];
            // A curve's points are stored relative to its origin, so the origin must be added to
            // get the face's (u,v). The first point is where the curve starts.
            const double uv[2] = {pc->points[0] + pc->origin.x, pc->points[1] + pc->origin.y};
            double P[3];
            ASSERT_EQ(eval_surface_pts(m.block.gco_data, surface, 1, uv, P), 0);
            const GCO_Edge* e = m.rec<GCO_Edge>(face->edgeptr[k]);
            // The (u,v) curve runs the way the face goes round, which may be against the edge.
            // With a positive direction it starts at vertid[0], otherwise at vertid[1].
            const int v = e->vertid[face->direction[k] > 0 ? 0 : 1];
            const Vec3 at = m.rec<GCO_Vertex>(v)->org;
            EXPECT_NEAR(P[0], at.x, 1e-6);
            EXPECT_NEAR(P[1], at.y, 1e-6);
            EXPECT_NEAR(P[2], at.z, 1e-6);
        }
    }
}

TEST(TrimFaceSurfaces, EveryFaceOfASharedSurfaceFollowsItsRescaling)
{
    struct Case {
        const char* name;
        double u0, u1, row; // the u range, every row's length
        double u_end;       // of the knots afterwards
    };
    // Face b covers the upper half of the range. In the first case its [0.002, 0.004] must become
    // [15, 30]. In the second, [0.015, 0.02] becomes [0, 0.02] and the face's [0.0175, 0.02]
    // becomes [0.01, 0.02]; a check for a changed end knot alone would see nothing to do there.
    const Case cases[] = {
        {"from 0", 0.0, 0.004, 30.0, 30.0},
        // The rescaled range ends where the old one did: only its start moves.
        {"ending where it ended", 0.015, 0.02, 0.02, 0.02},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Settings_Scope settings;
        Brep_Model m;
        // The outer lambda holds its own copy of the case. The inner one may capture by reference
        // because make_net is given it within the same call.
        auto make = [c] {
            return make_net(1, 2, {c.u0, c.u1}, {0, 0, 1, 1}, [&](int i, int j) {
                return std::vector<double>{j * c.row, static_cast<double>(i), 0.0};
            });
        };
        const double middle = 0.5 * (c.u0 + c.u1);
        ASSERT_EQ(build_one_shell_brep({prep_test::psurface_spec(make, UvBox{c.u0, 0, middle, 1}),
                                        prep_test::psurface_spec(make, UvBox{middle, 0, c.u1, 1})},
                                       &m),
                  0);
        const int a = m.face_ids[0], b = m.face_ids[1];
        prep_test::face(m, b)->surfid = prep_test::face(m, a)->surfid;
        // Taken after the surface is shared and before the pass. If face b kept its old parameters
        // in the first case, it would start at u = 0.002 on the new net, at x = 0.002 instead of
        // 15.
        const std::vector<double> before = prep_test::face_corners(m, b);
        int failures = 0;
        EXPECT_EQ(trim_face_surfaces_catia(&m.block, &failures), 0);
        EXPECT_EQ(failures, 0);
        const GCO_Psurface* ps = m.rec<GCO_Psurface>(prep_test::face(m, a)->surfid);
        EXPECT_DOUBLE_EQ(ps->uknots[0], 0.0);
        EXPECT_DOUBLE_EQ(ps->uknots[1], c.u_end);
        const std::vector<double> after = prep_test::face_corners(m, b);
        ASSERT_EQ(after.size(), before.size());
        for (size_t k = 0; k < before.size(); ++k)
            EXPECT_NEAR(after[k], before[k], 1e-6) << "the second face on the surface, " << k;
    }
}

// A rational psurface of a cylinder.
GCO_Psurface* rational_cylinder()
{
    GCO_Cylinder* c = surface_test::cylinder(2.0);
    GCO_Srev* srev = nullptr;
    GCO_Psurface* ps = nullptr;
    // EXPECT and not ASSERT, because an ASSERT returns without a value and this function has to
    // return a pointer. The cylinder and the surface of revolution are steps on the way and are
    // freed here; the psurface goes to the caller.
    EXPECT_EQ(cylinder_to_srev(c, &srev), 0);
    EXPECT_EQ(srev_to_psurface_rational(srev, &ps), 0);
    free_srevolution(&srev);
    free_cylinder(&c);
    return ps;
}

TEST(TrimFaceSurfaces, ARationalSurfaceTwoFacesShareKeepsItsNetAndBothFacesTheirPlaces)
{
    // Both rounds use the same two faces, and sharing is the one difference, so the two outcomes
    // for the net can be put down to it.
    for (const bool shared : {false, true}) {
        SCOPED_TRACE(shared);
        Settings_Scope settings;
        Brep_Model m;
        ASSERT_EQ(
            build_one_shell_brep({prep_test::psurface_spec(rational_cylinder, {0.2, 0.5, 0.5, 2}),
                                  prep_test::psurface_spec(rational_cylinder, {0.5, 0.5, 0.8, 2})},
                                 &m),
            0);
        const int a = m.face_ids[0], b = m.face_ids[1];
        const int surface = prep_test::face(m, a)->surfid;
        if (shared) prep_test::face(m, b)->surfid = surface;
        // Kept for its address. The unshared round replaces the record, so after the pass this
        // pointer may be compared but not read through.
        const GCO_Psurface* net = m.rec<GCO_Psurface>(surface);
        const std::vector<double> before = prep_test::face_corners(m, b);
        int failures = 0;
        EXPECT_EQ(trim_face_surfaces_catia(&m.block, &failures), 0);
        EXPECT_EQ(failures, 0);
        // Alone, the face's surface is made again from its surface of revolution; shared, the
        // net stays (the other face's curves are in its parameters).
        EXPECT_EQ(m.rec<GCO_Psurface>(surface) == net, shared);
        const std::vector<double> after = prep_test::face_corners(m, b);
        ASSERT_EQ(after.size(), before.size());
        for (size_t k = 0; k < before.size(); ++k) EXPECT_NEAR(after[k], before[k], 1e-6) << k;
    }
}

TEST(TrimFaceSurfaces, NoTrimFaceSurfsReachesThePass)
{
    // The same brep is run with trimming on and off. The word's case differs between the two
    // entries, and both must be understood.
    for (const char* word : {"trim_face_surfs", "NO_TRIM_FACE_SURFS"}) {
        SCOPED_TRACE(word);
        Settings_Scope settings;
        std::string w = word;
        // The settings take writable char* words as main would get them, hence the copy in w,
        // which lives until the settings are reset at the end of the round.
        char* words[] = {w.data()};
        setup_run_settings(1, words, 0);
        Brep_Model m;
        ASSERT_EQ(
            build_one_shell_brep({brep_fixtures::cubic_psurface_face({0, 0, 0}, {0, 0, 1, 1})}, &m),
            0);
        int failures = 0;
        EXPECT_EQ(trim_face_surfaces_catia(&m.block, &failures), 0);
        UvBox box{};
        psurface_uv_box(m.rec<GCO_Psurface>(prep_test::face(m, m.face_ids[0])->surfid), &box);
        // The net runs to u = 2 and the face to u = 1. An end below 2 means the surface was
        // trimmed, which must be so for the first word and not for the second.
        EXPECT_EQ(box.umax < 2.0, std::string(word) == "trim_face_surfs") << box.umax;
        reset_run_settings();
    }
}

TEST(TrimFaceSurfaces, FacesOnEveryAnalyticKindComeOutOnSurfacesOfRevolution)
{
    struct Case {
        const char* name;
        brep_fixtures::Face_Spec spec;
    };
    const double pi = 3.141592653589793;
    // The cylinder has its own test above; these are the other three analytic kinds. Each face
    // covers a part of its surface, with v going less than half a turn.
    const Case cases[] = {
        {"cone", brep_fixtures::cone_face(2.0, 0.3, {0, 0, 0}, {0, 0, 3, 2.0})},
        // Up to the pole: the edges are split at the sphere's degenerate point first.
        {"sphere", brep_fixtures::sphere_face(3.0, {0, 0, 0}, {0, 0.5, pi / 2, 2.5})},
        {"torus", brep_fixtures::torus_face(6.0, 1.5, {0, 0, 0}, {0, 0, 2.0, 2.0})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Settings_Scope settings;
        Brep_Model m;
        ASSERT_EQ(build_one_shell_brep({c.spec}, &m), 0);
        const int face_id = m.face_ids[0];
        int failures = 0;
        EXPECT_EQ(trim_face_surfaces_catia(&m.block, &failures), 0);
        EXPECT_EQ(failures, 0);
        EXPECT_GE(prep_test::slot(m, face_id).he_id, 0);
        EXPECT_EQ(prep_test::type_of(m, prep_test::face(m, face_id)->surfid), GCO_SREVOLUTION);
        // Every edge still starts where its (u,v) curve starts on the new surface.
        const GCO_Face* f = prep_test::face(m, face_id);
        // The count is read from the face after the pass instead of being taken as four, since
        // splitting edges at the pole can change it.
        for (int k = 0; k < f->nedges[0]; ++k) {
            // Entries without an edge or without a (u,v) curve have no pair of starts to compare,
            // and using them would index slot 0 or below or follow a null pointer.
            if (f->edgeptr[k] <= 0 || !f->edgecurve[k]) continue;
            const GCO_Pcurve* pc = f->edgecurve[k];
            const double uv[2] = {pc->points[0] + pc->origin.x, pc->points[1] + pc->origin.y};
            double P[3];
            ASSERT_EQ(eval_surface_pts(m.block.gco_data, f->surfid, 1, uv, P), 0);
            const GCO_Edge* e = m.rec<GCO_Edge>(f->edgeptr[k]);
            const Vec3 at = m.rec<GCO_Vertex>(e->vertid[f->direction[k] > 0 ? 0 : 1])->org;
            // One distance in space is compared, not three coordinates, with a tolerance of 1e-5.
            EXPECT_NEAR(std::hypot(P[0] - at.x, P[1] - at.y, P[2] - at.z), 0.0, 1e-5) << k;
        }
    }
}

} // namespace

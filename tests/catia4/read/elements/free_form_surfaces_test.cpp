// Surface elements (grids of power-form patches, with or without their
// B-spline block), NURBS surface elements and edges: the control nets and
// knots made, closed and degenerate sides, partial degeneracy, the edge's
// cuts at its limits and the refusals of damaged values.
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "catia4/read/elements/bspline_surfaces.h"
#include "catia4/read/elements/element_dispatch.h"
#include "gco/store/attributes.h"
#include "gco/store/curve_records.h"
#include "gco/store/memory/store_memory.h"
#include "gco/store/surface_records.h"
#include "geometry/curves/curve_edit.h"
#include "tests/support/catia4/catia4_driver_test_support.h"

namespace {

// Patches are listed with the U position running fastest: `surface(2, 1, ...)` puts its two side
// by side along U, `surface(1, 2, ...)` one after the other along V. The counts go in as given,
// even when they disagree with the list, and the damage tests rely on that.
Bytes surface(int pu, int pv, const std::vector<Catia4Patch>& patches)
{
    return catia4_surface_patches(pu, pv, patches, CATIA4_WORKSTATION);
}

// A bicubic patch holding x = x0 + u, y = v, z = u v.
Catia4Patch bicubic(double x0 = 0.0)
{
    // Coefficient i + 4 * j belongs to u^i v^j, so index 1 is u, index 4 is v and index 5 is u v.
    // The stride is the patch's own order along U.
    Catia4Patch p{4, 4, std::vector<double>(16, 0.0), std::vector<double>(16, 0.0),
                  std::vector<double>(16, 0.0)};
    p.x[0] = x0;
    p.x[1] = 1; // u
    p.y[4] = 1; // v
    p.z[5] = 1; // u v
    return p;
}

// A bilinear patch of its four corners (u fastest: (0,0), (1,0), (0,1), (1,1)).
Catia4Patch bilinear(const std::vector<double>& c00, const std::vector<double>& c10,
                     const std::vector<double>& c01, const std::vector<double>& c11)
{
    Catia4Patch p{2, 2, {}, {}, {}};
    std::vector<double>* out[3] = {&p.x, &p.y, &p.z};
    // Power form of the bilinear blend: constant, u, v and u v terms. At u = v = 1 the four terms
    // add up to c11, and at u = 1, v = 0 the first two give c10.
    for (int k = 0; k < 3; ++k)
        *out[k] = {c00[k], c10[k] - c00[k], c01[k] - c00[k], c11[k] - c10[k] - c01[k] + c00[k]};
    return p;
}

// A row holds the poles along U for one V position, four doubles each: x, y, z and weight. The
// coordinates are relative to the surface's origin and are not multiplied by the weight.
const double* pole(const GCO_Psurface* s, int row, int col)
{
    return s->rows[row] + 4 * col;
}

// Reads the first three doubles only; the weight that follows them in a surface pole is not
// compared.
void expect_point(const double* p, const std::vector<double>& want, double tol)
{
    for (int c = 0; c < 3; ++c) EXPECT_NEAR(p[c], want[c], tol) << "coordinate " << c;
}

// Copies n knots so that they can be compared as a vector, exactly and without a tolerance. The
// caller must keep n within the stored count, which is poles + degree - 1: six for a cubic of four
// poles.
std::vector<double> knots(const double* k, int n)
{
    return std::vector<double>(k, k + n);
}

} // namespace

// Owns the last surface and the last edge made. Tests read them through `ps` and `edge` and must
// not free them, and a pointer taken into either is dead after the next conversion of that kind.
class Catia4SurfaceTest : public Catia4DriverTest {
protected:
    GCO_Psurface* ps = nullptr;
    GCO_Pcurve* edge = nullptr;

    // The test's own records go first, while whatever the base fixture set up is still in place.
    void TearDown() override
    {
        if (ps) free_psurface(&ps);
        if (edge) free_pcurve(&edge);
        Catia4DriverTest::TearDown();
    }

    // Converts the encoded values straight to a surface, without a model or a slot around them.
    // The length is handed over in 8-byte values, not bytes. The result is 0 when a surface was
    // made and -1 when it was refused.
    int convert(const Bytes& values)
    {
        // Lets one test convert several times without leaking the surface before.
        if (ps) free_psurface(&ps);
        return read_surface_cat(0, 0, values.data(), static_cast<int>(values.size() / 8), &ps);
    }

    int convert_edge(const Bytes& values)
    {
        if (edge) free_pcurve(&edge);
        return read_edge_curve_cat(values.data(), static_cast<int>(values.size() / 8), &edge);
    }
};

TEST_F(Catia4SurfaceTest, OneBicubicPatchIsOneBezierNetEvenWithContinuity)
{
    // A single patch has no inner joint to smooth away, so the net must come out the same with the
    // continuity option off and on.
    for (int cont : {0, 1}) {
        SCOPED_TRACE(cont);
        catia4_driver_settings.cont = cont;
        catia4_driver_settings.cont_tolerance = 0.001;
        ASSERT_EQ(convert(surface(1, 1, {bicubic(5.0)})), 0);
        EXPECT_EQ(ps->kind, 'n');
        EXPECT_EQ(ps->ncols, 4);
        EXPECT_EQ(ps->nrows, 4);
        // Four poles of degree 3 take 4 + 3 - 1 = 6 knots: each end knot stands three times, not
        // the four times of a full clamped vector.
        EXPECT_EQ(knots(ps->uknots, 6), (std::vector<double>{0, 0, 0, 1, 1, 1}));
        EXPECT_EQ(knots(ps->vknots, 6), (std::vector<double>{0, 0, 0, 1, 1, 1}));
        // The first pole becomes the origin and the net is stored relative to it, so the offset of
        // 5 shows here and pole (0, 0) below is zero.
        EXPECT_EQ(ps->origin.x, 5.0);
        // The Bezier poles of x = u, y = v, z = u v: (k/3, j/3, k j / 9).
        for (int j = 0; j < 4; ++j)
            for (int k = 0; k < 4; ++k)
                expect_point(pole(ps, j, k), {k / 3.0, j / 3.0, k * j / 9.0}, 1e-12);
        EXPECT_EQ(ps->uclosed + ps->vclosed + ps->partial_degeneracy, 0);
    }
}

// The two patches deliberately leave a gap, the first ending at x = 1 and the second starting at x
// = 1.5, so that the shared column shows which patch it was taken from.
TEST_F(Catia4SurfaceTest, PatchesOfLowerOrderAreRaisedAndTheSharedColumnIsTheSecondPatchs)
{
    // Along U: a cubic patch x = u, y = v, then a quadratic one x = 1.5 + u,
    // y = v, z = u^2; both linear in V.
    Catia4Patch first{4, 2, std::vector<double>(8, 0.0), std::vector<double>(8, 0.0),
                      std::vector<double>(8, 0.0)};
    first.x[1] = 1;
    first.y[4] = 1;
    Catia4Patch second{3, 2, std::vector<double>(6, 0.0), std::vector<double>(6, 0.0),
                       std::vector<double>(6, 0.0)};
    second.x[0] = 1.5;
    second.x[1] = 1;
    // This patch has order 3 along U, so the v term sits at index 3, where the cubic patch has it
    // at index 4; index 2 is u^2.
    second.y[3] = 1;
    second.z[2] = 1;
    ASSERT_EQ(convert(surface(2, 1, {first, second})), 0);
    EXPECT_EQ(ps->degree_u, 3);
    // Both patches are brought to the higher degree, 3, and share one column: 2 * 3 + 1 = 7.
    EXPECT_EQ(ps->ncols, 7);
    EXPECT_EQ(ps->nrows, 2);
    // Each patch spans one unit of U. The joint at 1 is repeated degree times, which keeps each
    // patch a Bezier piece of its own.
    EXPECT_EQ(knots(ps->uknots, 9), (std::vector<double>{0, 0, 0, 1, 1, 1, 2, 2, 2}));
    expect_point(pole(ps, 0, 3), {1.5, 0, 0}, 1e-12);
    // Column 5 is the third pole of the raised second patch. u^2 has the quadratic poles 0, 0, 1;
    // raised to a cubic they are 0, 0, 1/3, 1, while x = 1.5 + u gives 1.5 + 2/3.
    expect_point(pole(ps, 0, 5), {1.5 + 2.0 / 3, 0, 1.0 / 3}, 1e-12);
    expect_point(pole(ps, 1, 6), {2.5, 1, 1}, 1e-12);
}

TEST_F(Catia4SurfaceTest, ColumnsThatMeetWithinTheToleranceAreClosedExactly)
{
    // Three bilinear patches round a triangle, the last ending 0.005 short.
    const std::vector<double> A = {0, 0, 0}, B = {10, 0, 0}, C = {0, 10, 0}, A2 = {0.005, 0, 0};
    // Takes its point by value, so the base corners stay unchanged. The upper row lies 5 above the
    // lower one, which keeps the surface open along V.
    auto up = [](std::vector<double> p) {
        p[2] += 5;
        return p;
    };
    ASSERT_EQ(convert(surface(3, 1,
                              {bilinear(A, B, up(A), up(B)), bilinear(B, C, up(B), up(C)),
                               bilinear(C, A2, up(C), up(A2))})),
              0);
    EXPECT_EQ(ps->uclosed, 1);
    EXPECT_EQ(ps->vclosed, 0);
    // Three linear patches give four columns, and column 3 is the closing one. The comparison is
    // exact: being within 0.005 of column 0 is not enough, the two must hold the same numbers.
    for (int row = 0; row < 2; ++row)
        for (int c = 0; c < 3; ++c) EXPECT_EQ(pole(ps, row, 3)[c], pole(ps, row, 0)[c]);
    // Farther apart than 0.01, it stays open.
    const std::vector<double> A3 = {0.02, 0, 0};
    // The same triangle with a gap of 0.02 in place of 0.005, on the other side of the limit.
    ASSERT_EQ(convert(surface(3, 1,
                              {bilinear(A, B, up(A), up(B)), bilinear(B, C, up(B), up(C)),
                               bilinear(C, A3, up(C), up(A3))})),
              0);
    EXPECT_EQ(ps->uclosed, 0);
}

TEST_F(Catia4SurfaceTest, ASideCollapsedWithinTheToleranceBecomesOnePoint)
{
    capture_all();
    // A row of two points 0.0005 apart: an apex.
    ASSERT_EQ(convert(surface(1, 1, {bilinear({0, 0, 0}, {0.0005, 0, 0}, {0, 1, 1}, {1, 1, 1})})),
              0);
    // Both poles move to the midpoint, (0 + 0.0005) / 2 = 0.00025. As poles are relative to the
    // origin, this also shows that the origin is not the merged point: otherwise the first pole
    // would read zero.
    expect_point(pole(ps, 0, 0), {0.00025, 0, 0}, 1e-15);
    expect_point(pole(ps, 0, 1), {0.00025, 0, 0}, 1e-15);
    EXPECT_EQ(ps->partial_degeneracy, 0);
    // A side collapsed along its whole length is an accepted shape, so it raises neither the flag,
    // the read status nor a message, unlike the partial case of the next test.
    EXPECT_EQ(run_status.read_status, 0);
    EXPECT_EQ(take_log().find("partial degeneracy"), std::string::npos);
}

// Goes through the element reader first, to see the flag leave the surface for an attribute, and
// then through the direct conversion, where the flag stays on the surface. The rows are (0,0)
// (1,0), then (0,0) (1,1), then (0,1) (1,2): the first two share column 0 and differ in column 1.
TEST_F(Catia4SurfaceTest, RowsMeetingOnlyAtTheirFirstColumnArePartlyDegenerate)
{
    // Two V spans of degree 1: rows 0 and 1 meet at u = 0 only (y = u v,
    // then y = u + v), row 2 starts elsewhere.
    const Bytes values = surface(1, 2,
                                 {bilinear({0, 0, 0}, {1, 0, 0}, {0, 0, 0}, {1, 1, 0}),
                                  bilinear({0, 0, 0}, {1, 1, 0}, {0, 1, 0}, {1, 2, 0})});
    capture_all();
    // The element reader works on a copy, so that `values` is still as built for the direct
    // conversions further down.
    Bytes copy = values;
    GCO_Data slot{-1, -1, nullptr, nullptr, nullptr, nullptr};
    ASSERT_EQ(
        read_element_gco(0, 0, copy.data(), static_cast<int>(copy.size() / 8), 5, 1, 0, 'n', &slot),
        0);
    EXPECT_NE(take_log().find("Surface partial degeneracy Error\n"), std::string::npos);
    // The defect is reported but not fatal: the call above returned 0 and the slot holds a usable
    // surface, while the read status is raised to 1.
    EXPECT_EQ(run_status.read_status, 1);
    const GCO_Psurface* s = static_cast<const GCO_Psurface*>(slot.entity);
    EXPECT_EQ(s->partial_degeneracy, 0); // moved onto the attribute
    int row = 0;
    // A return of 0 means that the attribute was found, and `row` then gives its place in the
    // slot's attribute rows.
    ASSERT_EQ(find_attribute(&slot, 0, 200108, &row), 0);
    // The same 6 that the direct conversion at the end of this test leaves in
    // `partial_degeneracy`.
    EXPECT_EQ(slot.attributes->rows[row].values[0].i, 6);
    // The slot is a local of this test and not part of the model's block, so its entity, header
    // and attributes are released here one by one.
    free_gco_entity(&slot, 0);
    gco_free(slot.header);
    free_attributes(&slot.attributes);
    // With the pdegen option the check is not made.
    run_status.read_status = 0;
    catia4_driver_settings.pdegen = 1;
    ASSERT_EQ(convert(values), 0);
    EXPECT_EQ(ps->partial_degeneracy, 0);
    EXPECT_EQ(run_status.read_status, 0);
    // At debug level 200 the error is written but the read status stays.
    catia4_driver_settings.pdegen = 0;
    debug_level = 200;
    ASSERT_EQ(convert(values), 0);
    EXPECT_EQ(ps->partial_degeneracy, 6);
    EXPECT_EQ(run_status.read_status, 0);
}

// Each case breaks one thing in an otherwise plausible surface. A refusal must return -1 and leave
// no half-built surface in `ps`.
TEST_F(Catia4SurfaceTest, DamagedPatchesRefuseTheSurface)
{
    struct Case {
        const char* name;
        Bytes values;
    };
    // Patches state orders, which are degree + 1: order 1 along V is degree 0, and 42 means degree
    // 41 with 42 * 2 = 84 coefficients, so that case is consistent in itself and fails on its
    // order alone. `Bytes(24, 0)` is just three 8-byte values.
    std::vector<Case> cases = {
        {"no patches along V", surface(1, 0, {})},
        {"more patches than stored", surface(2, 1, {bicubic()})},
        {"too few values", Bytes(24, 0)},
        {"degree 0 along V", surface(1, 1, {Catia4Patch{2, 1, {0, 1}, {0, 1}, {0, 0}}})},
        {"an order beyond the evaluators",
         surface(1, 1,
                 {Catia4Patch{42, 2, std::vector<double>(84, 0.0), std::vector<double>(84, 0.0),
                              std::vector<double>(84, 0.0)}})},
    };
    Bytes order0 = surface(1, 1, {bicubic()});
    // The first patch's 16-bit big-endian fields start at byte 32, with the length first; the
    // field four bytes further on is an order. The next two cases overwrite other fields of the
    // same group.
    put_be16(order0, 32 + 4, 0);
    cases.push_back({"order 0", order0});
    Bytes short_length = surface(1, 1, {bicubic()});
    put_be16(short_length, 32, 10); // a length that cannot hold its coefficients
    cases.push_back({"length short of its orders", short_length});
    Bytes past = surface(1, 1, {bicubic()});
    put_be16(past, 32 + 2, 5); // five columns of coefficients past the values
    cases.push_back({"coefficients past the values", past});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(convert(c.values), -1);
        EXPECT_EQ(ps, nullptr);
    }
}

// Reads whole models, because the block is a second part of the element beside its patches. The
// patch is the same throughout; only the knots may change, and a part that cannot be used costs a
// warning, not the surface.
TEST_F(Catia4SurfaceTest, TheBlockGivesTheKnotsOfEachDirectionItMatches)
{
    entity_mask[MASK_SURFACE] = MASK_BIT_PLAIN | MASK_BIT_BSPLINE;
    Catia4BsplinePart u;
    u.poles = 4;
    u.degree = 3;
    // The block stores the full vector, 4 + 3 + 1 = 8 knots. The surface drops the first and the
    // last, so 0,0,0,0,2,2,2,2 is expected as 0,0,0,2,2,2.
    u.knots = {0, 0, 0, 0, 2, 2, 2, 2};
    Catia4BsplinePart v = u;
    // With no knots stored, the vector is made from the start and end parameters: 5 three times,
    // then 6 three times.
    v.knots.clear();
    v.knot_type = 1;
    v.start = 5;
    v.end = 6;
    Catia4BsplinePart other = u;
    // Five poles cannot belong to the single cubic patch, which has four, so that direction keeps
    // the knots counted from the patches, 0 to 1.
    other.poles = 5;
    other.knots = {0, 0, 0, 0, 1, 2, 2, 2, 2};
    Catia4BsplinePart loose = u;
    // The count is right, but 0 stands three times where a clamped cubic needs four.
    loose.knots = {0, 0, 0, 0.5, 2, 2, 2, 2};
    struct Case {
        const char* name;
        Catia4BsplinePart u, v;
        std::vector<double> uknots, vknots;
        const char* warning;
    };
    const std::vector<double> unit = {0, 0, 0, 1, 1, 1};
    // The two unclamped cases are not symmetric: a loose U leaves V on the patch's knots too,
    // although its V part is good, while a loose V keeps the knots found for U. A mere mismatch
    // affects its own direction alone.
    const Case cases[] = {
        {"both", u, v, {0, 0, 0, 2, 2, 2}, {5, 5, 5, 6, 6, 6}, nullptr},
        {"U of another spline",
         other,
         v,
         unit,
         {5, 5, 5, 6, 6, 6},
         "Warning: Unable to calculate correct U control polygon\n"},
        {"V of another spline",
         u,
         other,
         {0, 0, 0, 2, 2, 2},
         unit,
         "Warning: Unable to calculate correct V control polygon\n"},
        {"U not clamped", loose, v, unit, unit,
         "Warning: : Non standard knot sequence found for U bspline\n"},
        {"V not clamped",
         u,
         loose,
         {0, 0, 0, 2, 2, 2},
         unit,
         "Warning: : Non standard knot sequence found for V bspline\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Catia4Builder b = catia4_builder(CATIA4_WORKSTATION);
        Catia4Entry e = typed(5);
        e.flags = 0x84;
        // Part 2 holds the patches and part 75 the B-spline block. The returned number is what
        // `slot_of` uses to find the converted element.
        const uint32_t n =
            catia4_add_element(b, e,
                               {{2, catia4_surface_patches(1, 1, {bicubic()}, b.flavour)},
                                {75, catia4_bspline_block({c.u, c.v}, b.flavour)}});
        // Capturing has to start before the read, since the warnings are written while it runs.
        capture_all();
        ASSERT_EQ(read_model(b), 0);
        const GCO_Data* s = slot_of(n);
        ASSERT_NE(s, nullptr);
        const GCO_Psurface* p = static_cast<const GCO_Psurface*>(s->entity);
        EXPECT_EQ(knots(p->uknots, 6), c.uknots);
        EXPECT_EQ(knots(p->vknots, 6), c.vknots);
        const std::string log = take_log();
        if (c.warning)
            EXPECT_NE(log.find(c.warning), std::string::npos) << log;
        else
            EXPECT_EQ(log.find("knot sequence"), std::string::npos) << log;
        // Ends the round by releasing the converted block and closing the model, so that the next
        // case reads into an empty one. `s` and `p` point into that block and are dead from here
        // on.
        free_gco_block(&block);
        close_cat_model(0);
    }
}

// ---------------------------------------------------------------- edges

TEST_F(Catia4SurfaceTest, AnEdgeLimitedInsideItsEndSegmentsEndsExactlyAtItsLimits)
{
    // On patch (1, 1): u = 0.2 + 0.6t + 0.1t^2, v = 0.5 + 0.1t^3; on patch
    // (2, 1): u = 0.5t, v = 0.5 + 0.1 - 0.1 t, in the patch's own parameters.
    const std::vector<Catia4EdgeSegment> segments = {
        {1, 1, {0.2, 0.6, 0.1, 0}, {0.5, 0, 0, 0.1}},
        {2, 1, {0.0, 0.5, 0, 0}, {0.6, -0.1, 0, 0}},
    };
    // The limits name the first and last segment with a parameter on each: t = 0.25 on segment 1
    // and t = 0.5 on segment 2.
    const Bytes values =
        catia4_curve_values(catia4_curve_limits(1, 2, 0.25, 0.5, CATIA4_WORKSTATION),
                            catia4_edge_segments(segments, CATIA4_WORKSTATION));
    ASSERT_EQ(convert_edge(values), 0);
    // Start point in ends[0..2], end point in ends[3..5]. An edge lives in the surface's parameter
    // plane, so x is u, y is v and z is zero. Patch (2, 1) adds 1 to u: the end lies at 1 + 0.5 *
    // 0.5 = 1.25.
    double ends[6];
    ASSERT_EQ(pcurve_end_points(edge, ends), 0);
    // Start: t = 0.25 on the first patch; end: t = 0.5 on the second, one unit along u.
    EXPECT_NEAR(ends[0], 0.2 + 0.15 + 0.1 * 0.0625, 1e-12);
    EXPECT_NEAR(ends[1], 0.5 + 0.1 * 0.015625, 1e-12);
    EXPECT_NEAR(ends[3], 1.0 + 0.25, 1e-12);
    EXPECT_NEAR(ends[4], 0.6 - 0.05, 1e-12);
    EXPECT_EQ(ends[2], 0.0);
    EXPECT_EQ(edge->trim, 1);
    EXPECT_EQ(edge->degree, 3);
    // Two cubic segments sharing a pole, 2 * 3 + 1 = 7; the cuts shorten the end segments without
    // adding poles.
    EXPECT_EQ(edge->npoints, 7);
    EXPECT_EQ(edge->extents[0], edge->knots[0]);
    // There are npoints + degree - 1 knots, so this index is the last one. Extents over the whole
    // vector show that the poles themselves were cut, with no curve left over beyond the limits.
    EXPECT_EQ(edge->extents[1], edge->knots[edge->npoints + edge->degree - 2]);
}

TEST_F(Catia4SurfaceTest, DamagedEdgesAreRefused)
{
    const std::vector<Catia4EdgeSegment> one = {{1, 1, {0.2, 0.6}, {0.5, 0}}};
    // s and m are the first and last segment, counted from 1; t0 is the parameter on s and t1 the
    // one on m.
    auto edge_values = [&](int s, int m, double t0, double t1,
                           const std::vector<Catia4EdgeSegment>& seg) {
        return catia4_curve_values(catia4_curve_limits(s, m, t0, t1, CATIA4_WORKSTATION),
                                   catia4_edge_segments(seg, CATIA4_WORKSTATION));
    };
    struct Case {
        const char* name;
        Bytes values;
    };
    // `one` holds a single linear segment with parameters from 0 to 1. Hence 1.5 lies outside it,
    // 0.6 to 0.4 would run backwards, and a last segment of 3 does not exist.
    const Case cases[] = {
        {"degree 0", edge_values(1, 1, 0, 1, {{1, 1, {0.2}, {0.5}}})},
        {"limits crossed on one segment", edge_values(1, 1, 0.6, 0.4, one)},
        {"a limit outside its segment", edge_values(1, 1, 0.2, 1.5, one)},
        {"an end segment it has not", edge_values(1, 3, 0, 1, one)},
        {"no segments", edge_values(1, 1, 0, 1, {})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(convert_edge(c.values), -1);
    }
}

TEST_F(Catia4SurfaceTest, BezierSubsegmentKeepsThePartBetweenItsParameters)
{
    // The cubic 0, 1, 2, 3 along x is x = 3t: its part [a, b] runs from 3a to 3b.
    struct Case {
        double a, b;
    };
    // Cuts at the start, at the end and at both. The last one catches a second cut that is not
    // rescaled to what the first one left: after cutting at 0.2, the parameter 0.6 lies at (0.6 -
    // 0.2) / 0.8 = 0.5.
    for (const Case& c : {Case{0.25, 1.0}, Case{0.0, 0.5}, Case{0.2, 0.6}}) {
        double poles[12] = {0, 0, 0, 1, 0, 0, 2, 0, 0, 3, 0, 0};
        // Works in place on poles of three doubles, without weights; the third argument is the
        // degree, so degree + 1 poles are read and written.
        bezier_subsegment(c.a, c.b, 3, poles);
        // Since x is linear in t, the poles of the part are evenly spaced: [0.2, 0.6] gives 0.6,
        // 1.0, 1.4, 1.8.
        for (int j = 0; j < 4; ++j)
            EXPECT_NEAR(poles[3 * j], 3 * (c.a + (c.b - c.a) * j / 3), 1e-12);
    }
}

TEST_F(Catia4SurfaceTest, RemoveC1KnotsDropsTheJointsWhereTheCurveIsSmooth)
{
    struct Case {
        const char* name;
        double p3y, tolerance;
        int poles;
    };
    // Pole 2 lies at y = 0 and the midpoint of poles 1 and 3 at p3y / 2. The joint goes when the
    // two agree within the tolerance: 0.5 against 0.001 stays a corner, 0.0005 against 0.01 does
    // not.
    const Case cases[] = {{"smooth", 0.0, 0.001, 4},
                          {"a corner", 1.0, 0.001, 5},
                          {"a corner within the tolerance", 0.001, 0.01, 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Two quadratic spans joined at pole 2, which halves poles 1 and 3 when smooth.
        double poles[15] = {0, 0, 0, 1, 0, 0, 2, 0, 0, 3, c.p3y, 0, 4, 3, 0};
        // Five poles of degree 2 take 5 + 2 - 1 = 6 knots; the joint at 1 is double, as often as
        // the degree.
        double k[6] = {0, 0, 1, 1, 2, 2};
        int n = 5;
        // Changes the pole count, the poles and the knots in place, so all three are rebuilt for
        // each case.
        remove_c1_knots(&n, poles, 2, k, c.tolerance);
        EXPECT_EQ(n, c.poles);
        if (n == 4) {
            // One of the two knots at 1 is gone. Pole 2 went with it and the later poles moved
            // down, so x at index 6 is that of the former pole 3.
            EXPECT_EQ(knots(k, 5), (std::vector<double>{0, 0, 1, 2, 2}));
            EXPECT_EQ(poles[6], 3.0);
        }
    }
}

// ---------------------------------------------------------------- NURBS surfaces

namespace {

// One bilinear patch with poles listed U fastest, three coordinates each. Knots are stored once
// with a multiplicity, so V expands to 0, 0, 3, 3, clamped for degree 1. The unequal weights make
// a swapped pole or a dropped weight visible.
Catia4NurbsSurface bilinear_nurbs()
{
    Catia4NurbsSurface s;
    s.degree_u = s.degree_v = 1;
    s.poles_u = s.poles_v = 2;
    s.poles = {1, 1, 0, 2, 1, 0, 1, 2, 0, 2, 2, 1};
    s.multiplicities_u = s.multiplicities_v = {2, 2};
    s.knots_u = {0, 1};
    s.knots_v = {0, 3};
    s.weights = {1, 2, 2, 1};
    s.end_v = 3;
    return s;
}

} // namespace

TEST_F(Catia4SurfaceTest, NurbsSurfacesKeepTheirNetOrAreRefused)
{
    entity_mask[MASK_SURFACE] = MASK_BIT_PLAIN | MASK_BIT_NURBS;
    Catia4NurbsSurface no_degree = bilinear_nurbs();
    no_degree.degree_u = no_degree.degree_v = 0;
    Catia4NurbsSurface loose_v = bilinear_nurbs();
    loose_v.poles_v = 3;
    loose_v.poles = {1, 1, 0, 2, 1, 0, 1, 2, 0, 2, 2, 1, 1, 3, 0, 2, 3, 0};
    loose_v.weights = {1, 1, 1, 1, 1, 1};
    // Expands to 0, 1, 1, 2, 2: the right five knots for three poles of degree 1, but the first
    // stands once where clamping needs two.
    loose_v.multiplicities_v = {1, 2, 2};
    loose_v.knots_v = {0, 1, 2};
    struct Case {
        const char* name;
        Catia4NurbsSurface s;
        const char* error;
    };
    const Case cases[] = {
        {"bilinear", bilinear_nurbs(), nullptr},
        {"no degree", no_degree, "Error: Invalid mathematical description\n"},
        {"V not clamped", loose_v, "Error: Non standard knot sequence found for V NURB\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Catia4Builder b = catia4_builder(CATIA4_WORKSTATION);
        Catia4Entry e = typed(47);
        e.flags = 0x84;
        const uint32_t n = catia4_add_element(b, e, catia4_nurbs_surface(c.s, b.flavour));
        capture_all();
        ASSERT_EQ(read_model(b), 0);
        const std::string log = take_log();
        const GCO_Data* s = slot_of(n);
        // There is no patch grid to fall back on here, so unusable knots lose the whole element:
        // no slot, a message and read status 1, though `read_model` itself still returns 0.
        if (c.error) {
            EXPECT_EQ(s, nullptr);
            EXPECT_NE(log.find(c.error), std::string::npos) << log;
            EXPECT_EQ(run_status.read_status, 1);
        } else {
            ASSERT_NE(s, nullptr);
            const GCO_Psurface* p = static_cast<const GCO_Psurface*>(s->entity);
            EXPECT_EQ(p->rational, 1);
            EXPECT_EQ(knots(p->uknots, 2), (std::vector<double>{0, 1}));
            EXPECT_EQ(knots(p->vknots, 2), (std::vector<double>{0, 3}));
            // Rows of poles U, relative to the first, with their weights.
            EXPECT_EQ(std::vector<double>(pole(p, 1, 0), pole(p, 1, 0) + 4),
                      (std::vector<double>{0, 1, 0, 2}));
            // Pole (2, 2, 1) less the origin (1, 1, 0), with its weight of 1.
            EXPECT_EQ(std::vector<double>(pole(p, 1, 1), pole(p, 1, 1) + 4),
                      (std::vector<double>{1, 1, 1, 1}));
            EXPECT_NE(log.find("nurbs surface catia id " + std::to_string(n)), std::string::npos);
        }
        free_gco_block(&block);
        close_cat_model(0);
        // Without this reset, the status raised by one refused case would satisfy the check of the
        // next.
        run_status.read_status = 0;
    }
}

// Puts four elements into one model, a surface and a curve with blocks plus a NURBS surface and a
// NURBS curve, so that a single read passes through all the dumps.
TEST_F(Catia4SurfaceTest, DebugLevel19DumpsBlocksNurbsAndWhatWasMade)
{
    debug_level = 19;
    entity_mask[MASK_CURVE] = entity_mask[MASK_SURFACE] = 7;
    Catia4Builder b = catia4_builder(CATIA4_WORKSTATION);
    const Catia4Flavour f = b.flavour;
    Catia4BsplinePart u;
    u.poles = 4;
    u.degree = 3;
    u.knots = {0, 0, 0, 0, 2, 2, 2, 2};
    Catia4BsplinePart v = u;
    v.knots.clear();
    v.knot_type = 1;
    // This local hides the `surface` helper for the rest of the test, so the patches are encoded
    // through `catia4_surface_patches` directly.
    Catia4Entry surface = typed(5);
    surface.flags = 0x84;
    catia4_add_element(
        b, surface,
        {{2, catia4_surface_patches(1, 1, {bicubic()}, f)}, {75, catia4_bspline_block({u, v}, f)}});
    Catia4Entry curve = typed(3);
    curve.flags = 0x84;
    catia4_add_element(b, curve,
                       {{3, catia4_curve_limits(1, 1, 0.0, 1.0, f)},
                        {2, catia4_curve_segments({{{0, 3, 0, 0}, {0, 0, 3, 0}, {0, 0, 0, 1}}}, f)},
                        {75, catia4_bspline_block({u}, f)}});
    Catia4Entry ns = typed(47);
    ns.flags = 0x84;
    catia4_add_element(b, ns, catia4_nurbs_surface(bilinear_nurbs(), f));
    Catia4NurbsCurve nc;
    nc.poles = {0, 0, 0, 1, 0, 0, 2, 1, 0, 3, 1, 1};
    nc.multiplicities = {4, 4};
    nc.knots = {0, 1};
    nc.weights = {1, 1, 1, 1};
    Catia4Entry ncurve = typed(46);
    ncurve.flags = 0x84;
    catia4_add_element(b, ncurve, catia4_nurbs_curve(nc, f));
    capture_all();
    ASSERT_EQ(read_model(b), 0);
    const std::string log = take_log();
    // Each line is looked for anywhere in the log, so neither the order nor the output between
    // them is checked.
    for (const char* line :
         {" Length of B-Spline block LEN     ", " Knot vector along U\n",
          " Knot vector not stored along V\n", "Debug: Number of control points npt   4\n",
          "Debug: Knot vector\n", "Debug: T(7) 2.000000\n", " Weights %d %d \n",
          " Multiple knots U  2 2\n", " Single knot vector 2\n", " Initial parameter U 0.000000\n",
          "     pol 3 3.000000 1.000000 1.000000\n"}) {
        std::string want = line;
        // The list entry is a format text standing in for the line with its numbers filled in; it
        // is replaced before the search.
        if (want == " Weights %d %d \n") want = " Weights 2 2 \n";
        EXPECT_NE(log.find(want), std::string::npos) << want << "\n" << log;
    }
    // Dumping is information only and must not raise the read status.
    EXPECT_EQ(run_status.read_status, 0);
}

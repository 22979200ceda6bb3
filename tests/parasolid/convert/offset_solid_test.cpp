// Offset-face primitives on a whole psurface: the layouts of the open, closed-in-v and
// closed-both-ways cases, face senses, exact seams, the refusal of other bases and the failed
// offset.
#include "parasolid/convert/offset_solid.h"

#include "gco/store/feature_records.h"
#include "runtime/settings.h"
#include "tests/parasolid/convert/convert_test_support.h"
#include "tests/parasolid/convert/offset_test_support.h"

using namespace convert_test;
using namespace offset_test;

namespace {

// Offsets whole psurfaces to both sides and checks the resulting slots, or the messages when the
// conversion refuses. Each test adds the base first, because the primitive refers to it by id,
// then adds the primitive and converts it into a Result. The slots run as slot 0, surface and face
// pairs, edges, one curve per edge, then vertices. For nu by nv spans an open base gives 14 (nu nv
// + nu + nv) + 3 slots and one closed in v gives 14 nv (nu + 1) + 1; closed in u exchanges nu and
// nv.
constexpr double kTol = 5e-6;

// The base id is stored unchecked, which lets the refusal test pass ids that are not in the model.
// The offsets are signed distances, so -1 and 1 put the two sheets on opposite sides of the base.
int add_offset_primitive(Slot_Block* model, int base, double o1, double o2)
{
    GCO_Pofst* rec = create_pofst(GCO_MODE_EMPTY);
    rec->ref_id = base;
    rec->offset1 = o1;
    rec->offset2 = o2;
    GCO_Psol* p = create_psol(GCO_FEATURE_FULL, PSOL_OFFSET);
    p->prim.pofst = rec;
    return model->add(GCO_PSOL, p);
}

// Takes any primitive's slot, not just an offset one, so the refusals go through the same call.
// units_factor is shared state and is set again each time.
int convert(Slot_Block* model, int prim, Result* r)
{
    units_factor = 1.0;
    GCO_Block* b = model->block();
    return offset_solid_to_brep(&b->gco_data[prim], b->gco_data, b->num_ents, kTol, &r->slots,
                                &r->count);
}

// The slot must hold a face: face f of a result is in slot 2f + 2, just after its surface in 2f +
// 1.
int dirn(Result& r, int face_slot)
{
    return r.rec<GCO_Face>(face_slot)->dirn;
}

TEST(OffsetSolid, SinglePatchGivesSixFacesTwelveEdgesEightVertices)
{
    Slot_Block model;
    const int base = model.add(GCO_PSURFACE, flat_patch());
    const int prim = add_offset_primitive(&model, base, -1.0, 1.0);
    Result r;
    ASSERT_EQ(convert(&model, prim, &r), 0);
    // One span each way: 1 + 2 * 6 + 2 * 12 + 8 = 45, with edges in slots 13 to 24, their curves
    // in 25 to 36 and vertices in 37 to 44.
    ASSERT_EQ(r.count, 45);
    conversion_check::Counts counts;
    EXPECT_EQ(joined(conversion_check::check_brep(r.slots, r.count, 0, 0, 1e-6, &counts)), "");
    EXPECT_EQ(counts.faces, 6);
    EXPECT_EQ(counts.edges, 12);
    EXPECT_EQ(counts.vertices, 8);
    EXPECT_EQ(r.slots[0].header->usage, 'n');
    for (int v = 37; v < 45; ++v) {
        ASSERT_EQ(r.type(v), GCO_VERTEX);
        EXPECT_EQ(r.rec<GCO_Vertex>(v)->ncurves, 3);
    }
    // S1 patch, S2 patch, v-min, v-max, u-min, u-max
    const int expect[6] = {-1, 1, 1, -1, -1, 1};
    for (int f = 0; f < 6; ++f) {
        EXPECT_EQ(r.type(2 * f + 1), GCO_PSURFACE);
        EXPECT_EQ(dirn(r, 2 * f + 2), expect[f]) << f;
    }
    // S1 lies at z -1, S2 at z 1: first vertex of each
    EXPECT_EQ(r.rec<GCO_Vertex>(37)->org.z, -1.0);
    EXPECT_EQ(r.rec<GCO_Vertex>(41)->org.z, 1.0);
    for (int e = 13; e <= 24; ++e) EXPECT_EQ(r.type(e), GCO_EDGE);
    // Each curve lies 12 slots after its edge. The first eight edges bound the two offset patches
    // and have pcurves; the last four join S1 to S2 and have strings.
    for (int e = 13; e <= 20; ++e) EXPECT_EQ(r.type(e + 12), GCO_PCURVE);
    for (int e = 21; e <= 24; ++e) EXPECT_EQ(r.type(e + 12), GCO_STRING);
}

// A tube: 2 u spans along z, 4 quadratic v spans round the axis, closed in v.
GCO_Psurface* tube(int nu, bool close_u_too)
{
    std::vector<P3> pts;
    // Nine poles make the four quadratic spans, 2 * 4 + 1, with the last on top of the first. The
    // v loop is the outer one because the net is stored row by row, one row per v pole.
    const std::vector<P3> circle = ring(10, 0);
    for (const P3& c : circle)
        for (int i = 0; i <= nu; ++i) {
            // closed both ways: u runs round a small circle as well (a torus)
            if (close_u_too) {
                // a is the angle round the small circle and rr the distance from the main axis.
                // With nu 4 the first three stations are at rr 13, 10 and 7 with z 0, 3 and 0, up
                // to rounding; station nu comes back to the first and closes u.
                const double a = 2 * 3.14159265358979 * i / nu, rr = 10 + 3 * std::cos(a);
                pts.push_back({c[0] * rr / 10, c[1] * rr / 10, 3 * std::sin(a)});
            } else {
                pts.push_back({c[0], c[1], 10.0 * i});
            }
        }
    std::vector<double> uk;
    // Degree 1 in u needs as many stored knots as poles, here 0 to nu.
    for (int i = 0; i <= nu; ++i) uk.push_back(i);
    return net_surface(1, 2, nu + 1, 9, pts, uk, {0, 0, 1, 1, 2, 2, 3, 3, 4, 4});
}

TEST(OffsetSolid, ClosedInVLayout)
{
    Slot_Block model;
    const int base = model.add(GCO_PSURFACE, tube(2, false));
    const int prim = add_offset_primitive(&model, base, -1.0, 1.0);
    Result r;
    ASSERT_EQ(convert(&model, prim, &r), 0);
    // With nu 2 and nv 4 there are 24 faces, 48 edges and 24 vertices: 1 + 48 + 96 + 24 = 169.
    EXPECT_EQ(r.count, 169);
    conversion_check::Counts counts;
    EXPECT_EQ(joined(conversion_check::check_brep(r.slots, r.count, 0, 1, 1e-6, &counts)), "");
    EXPECT_EQ(counts.faces, 24);
    EXPECT_EQ(counts.vertices, 24); // no grid row repeated
    // The vertices follow slot 0, 24 surface and face pairs and 48 edges with their curves, so
    // they start at 145.
    const int V0 = 1 + 2 * 24 + 2 * 48;
    // A rim vertex has two edges round the rim, one along u and one across to the other offset. An
    // inner vertex has no cross edge but a second one along u, so the count is 4 for both.
    for (int v = V0; v < 169; ++v) EXPECT_EQ(r.rec<GCO_Vertex>(v)->ncurves, 4) << v;
    // faces: 8 S1 patches, 8 S2, 4 u-min (-1), 4 u-max (+1)
    for (int f = 16; f < 20; ++f) EXPECT_EQ(dirn(r, 2 * f + 2), -1);
    for (int f = 20; f < 24; ++f) EXPECT_EQ(dirn(r, 2 * f + 2), 1);
}

// The seam row of the last v span's patch and the first row of the first span's patch are the
// same points exactly on both offsets.
void expect_exact_seam(Result& r, int nu, int nv)
{
    for (int k = 0; k < 2; ++k)
        for (int i = 0; i < nu; ++i) {
            // Patches run u first, then v, then offset. With nu 2, nv 4, k 1 and i 0 the first
            // span's patch is number 8 in slot 17 and the last span's is number 14 in slot 29.
            const GCO_Psurface* first = r.rec<GCO_Psurface>(2 * (k * nu * nv + i) + 1);
            const GCO_Psurface* last =
                r.rec<GCO_Psurface>(2 * (k * nu * nv + (nv - 1) * nu + i) + 1);
            // Poles are stored relative to each patch's own origin, so the origin is added before
            // comparing. The comparison is exact: a difference in the last bit fails.
            for (int c = 0; c < first->ncols; ++c)
                for (int x = 0; x < 3; ++x)
                    EXPECT_EQ(first->origin[x] + pole(first, 0, c)[x],
                              last->origin[x] + pole(last, last->nrows - 1, c)[x]);
        }
}

TEST(OffsetSolid, SeamRowsOfBothOffsetsCoincideExactly)
{
    Slot_Block model;
    GCO_Psurface* ps = tube(2, false);
    // the last row a hair off the first: still closed, the offsets average it away
    for (int c = 0; c < ps->ncols; ++c) ps->rows[8][4 * c] += 2e-4;
    const int base = model.add(GCO_PSURFACE, ps);
    const int prim = add_offset_primitive(&model, base, -0.5, 1.5);
    Result r;
    ASSERT_EQ(convert(&model, prim, &r), 0);
    expect_exact_seam(r, 2, 4);
    EXPECT_EQ(joined(r.check(0, 1)), "");
}

TEST(OffsetSolid, TorusClosedBothWaysTakesTheClosedInVLayout)
{
    Slot_Block model;
    GCO_Psurface* ps = tube(4, true);
    const int base = model.add(GCO_PSURFACE, ps);
    const int prim = add_offset_primitive(&model, base, -0.5, 0.5);
    Result r;
    ASSERT_EQ(convert(&model, prim, &r), 0);
    // Both flags must be set, or the slot count below would not show which layout wins when u is
    // closed as well.
    EXPECT_EQ(ps->uclosed, 1);
    EXPECT_EQ(ps->vclosed, 1);
    // 14 nv (nu + 1) + 1 with nu 4, nv 4
    EXPECT_EQ(r.count, 281);
    conversion_check::Counts counts;
    EXPECT_EQ(joined(conversion_check::check_brep(r.slots, r.count, 0, 1, 1e-6, &counts)), "");
    // The u seam is not merged: the walls at u-min and u-max are still made, four each, and all
    // five u stations keep their own vertices.
    EXPECT_EQ(counts.faces, 2 * 16 + 2 * 4);
    expect_exact_seam(r, 4, 4);
}

TEST(OffsetSolid, InteriorKnotBaseIsConvertedOnItsBezierForm)
{
    Slot_Block model;
    std::vector<P3> pts;
    for (int r = 0; r < 2; ++r)
        for (double x : {0.0, 1.0, 5.0, 6.0, 10.0}) pts.push_back({x, 10.0 * r, 0.02 * x * x});
    // The single knot at 1 joins two cubic spans that share poles. Bezier form needs 2 * 3 + 1 = 7
    // poles a row, so the 5 columns checked at the end show that the split was made on a copy.
    const int base =
        model.add(GCO_PSURFACE, net_surface(3, 1, 5, 2, pts, {0, 0, 0, 1, 2, 2, 2}, {0, 1}));
    const int prim = add_offset_primitive(&model, base, -1.0, 1.0);
    Result r;
    ASSERT_EQ(convert(&model, prim, &r), 0);
    // two u spans: 14 (2 + 2 + 1) + 3
    EXPECT_EQ(r.count, 73);
    EXPECT_EQ(joined(r.check(0, 0, 1e-6)), "");
    // the model's surface keeps its own knots
    EXPECT_EQ(model.rec<GCO_Psurface>(base)->ncols, 5);
}

TEST(OffsetSolid, OtherBaseKindsAndIdsAreRefused)
{
    quillon_test::Progress_Capture cap;
    Slot_Block model;
    const int sheet = model.add(GCO_OPEN_SOLID, create_bsolid(GCO_MODE_EMPTY));
    struct Case {
        int base;
        const char* message;
    };
    // One base of the wrong type, then an id past the end and one below zero, so both ends of the
    // range are covered.
    const Case cases[] = {{sheet, "Error - cannot create offset solid from type 27\n"},
                          {99, "Error - offset solid base gco id 99 is not in the model\n"},
                          {-3, "Error - offset solid base gco id -3 is not in the model\n"}};
    for (const Case& c : cases) {
        // Each round adds another primitive to the same model, which stays far too small for 99 to
        // become a valid id.
        const int prim = add_offset_primitive(&model, c.base, -1, 1);
        Result r;
        int rc = 0;
        const std::string text = cap.written([&] { rc = convert(&model, prim, &r); });
        EXPECT_EQ(rc, -1);
        EXPECT_EQ(r.slots, nullptr);
        EXPECT_EQ(r.count, 0);
        EXPECT_NE(text.find(c.message), std::string::npos) << text;
    }
}

TEST(OffsetSolid, FailedOffsetNamesTheSurfaceAndResetsItsUsage)
{
    quillon_test::Progress_Capture cap;
    Slot_Block model;
    const int base = model.add(
        GCO_PSURFACE,
        net_surface(1, 1, 2, 2, {{0, 0, 0}, {10, 0, 0}, {0, 0, 0}, {10, 0, 0}}, {0, 1}, {0, 1}));
    const int prim = add_offset_primitive(&model, base, -1, 1);
    Result r;
    int rc = 0;
    const std::string text = cap.written([&] { rc = convert(&model, prim, &r); });
    EXPECT_EQ(rc, -1);
    EXPECT_EQ(r.slots, nullptr);
    // The cause and the id are matched as one string, so they must be printed in this order with
    // nothing between them.
    EXPECT_NE(text.find("surface is degenerate\nSurface gco id 0\n"), std::string::npos) << text;
    EXPECT_EQ(model.block()->gco_data[base].header->usage, 'n');
}

TEST(OffsetSolid, ClosedInULayout)
{
    // the tube with its directions exchanged: u round the axis (4 quadratic spans), v along z
    std::vector<P3> pts;
    for (int j = 0; j <= 2; ++j)
        for (const P3& c : ring(10, 10.0 * j)) pts.push_back(c);
    Slot_Block model;
    const int base = model.add(
        GCO_PSURFACE, net_surface(2, 1, 9, 3, pts, {0, 0, 1, 1, 2, 2, 3, 3, 4, 4}, {0, 1, 2}));
    const int prim = add_offset_primitive(&model, base, -1.0, 1.0);
    Result r;
    ASSERT_EQ(convert(&model, prim, &r), 0);
    EXPECT_EQ(r.count, 14 * 4 * 3 + 1);
    conversion_check::Counts counts;
    EXPECT_EQ(joined(conversion_check::check_brep(r.slots, r.count, 0, 1, 1e-6, &counts)), "");
    EXPECT_EQ(counts.faces, 24);
    // faces: 8 S1 patches, 8 S2, 4 v-min (+1), 4 v-max (-1)
    for (int f = 16; f < 20; ++f) EXPECT_EQ(dirn(r, 2 * f + 2), 1);
    for (int f = 20; f < 24; ++f) EXPECT_EQ(dirn(r, 2 * f + 2), -1);
}

TEST(OffsetSolid, UnreadableNetFailsLikeAFailedOffset)
{
    quillon_test::Progress_Capture cap;
    Slot_Block model;
    GCO_Psurface* ps = flat_patch();
    // Only kind is spoiled; the points are still those of a good patch, so the failure comes from
    // reading the net and not from its shape.
    ps->kind = 'x';
    const int base = model.add(GCO_PSURFACE, ps);
    const int prim = add_offset_primitive(&model, base, -1, 1);
    Result r;
    int rc = 0;
    const std::string text = cap.written([&] { rc = convert(&model, prim, &r); });
    EXPECT_EQ(rc, -1);
    EXPECT_EQ(r.slots, nullptr);
    EXPECT_NE(text.find("Surface gco id 0\n"), std::string::npos) << text;
    EXPECT_EQ(model.block()->gco_data[base].header->usage, 'n');
}

TEST(OffsetSolid, OtherPrimitivesAreRefused)
{
    quillon_test::Progress_Capture cap;
    Slot_Block model;
    // No offset record is attached here, so the kind of primitive has to be checked before
    // prim.pofst is used.
    const int prim = model.add(GCO_PSOL, create_psol(GCO_FEATURE_FULL, PSOL_PROJECT));
    Result r;
    int rc = 0;
    const std::string text = cap.written([&] { rc = convert(&model, prim, &r); });
    EXPECT_EQ(rc, -1);
    EXPECT_NE(text.find("Error in conversion - not an offset face primitive\n"), std::string::npos);
}

} // namespace

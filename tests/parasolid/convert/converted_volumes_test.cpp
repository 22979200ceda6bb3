// The converted solids facetted by the facetted-solid conversion and measured: a closed surface
// whose volume (divergence theorem over the facets) is the hand volume of the primitive, positive
// when every face's dirn turns its normal outwards.
#include "parasolid/convert/close_surface.h"
#include "parasolid/convert/linear_sweep.h"
#include "parasolid/convert/offset_solid.h"
#include "parasolid/convert/projection.h"
#include "parasolid/convert/rotational_sweep.h"
#include "runtime/settings.h"
#include "tests/catia4/write/conversion/facetted_solids/fsol_test_support.h"
#include "tests/parasolid/convert/convert_test_support.h"
#include "tests/parasolid/convert/projection_test_support.h"

using namespace convert_test;

namespace {

const double kPi = 4.0 * std::atan(1.0);

// The block handed to a model of its own (freed with it) and facetted at the chord tolerance.
double facetted_volume(Result* r, double tol)
{
    // The slot array changes owner here. Result's destructor passes the same two fields to
    // free_conversion_block, so they are cleared at once; otherwise two owners would release one
    // block. Checks on r.count therefore have to come before this call.
    brep_fixtures::Brep_Model m;
    m.block = GCO_Block{r->slots, r->count, r->count, 0};
    m.solid_id = 0;
    r->slots = nullptr;
    r->count = 0;
    fsol_test::Conversion c;
    fsol_test::Results res;
    EXPECT_TRUE(fsol_test::convert_solid(m, tol, &c, &res));
    EXPECT_EQ(res.faces, 0);
    EXPECT_EQ(res.check, 0);
    // When res.fsol is not 0, slot 0 is not read as a GCO_Fsol. The 0.0 returned then also misses
    // each caller's expected volume, the smallest being 2.0 with a tolerance of 0.3.
    if (res.fsol != 0) return 0.0;
    const auto me = fsol_test::measure(fsol_test::facet_set(*m.rec<GCO_Fsol>(0)));
    // The divergence sum is a volume only for a closed facet set; with a gap it would depend on
    // where the origin lies.
    EXPECT_EQ(me.unmatched, 0);
    return me.volume;
}

// The record goes in through the untyped prim.record, so the compiler cannot check the pair: the
// caller has to match PSOL_PRISM with a GCO_Plswp, PSOL_VASE with a GCO_Prswp, PSOL_CLOSE with a
// GCO_Pclos and PSOL_OFFSET with a GCO_Pofst.
GCO_Psol* psol_of(int type, void* record)
{
    GCO_Psol* p = create_psol(GCO_FEATURE_FULL, type);
    p->prim.record = record;
    return p;
}

// A 10 x 20 rectangle swept by 30 holds 6000. The sides are flat, so the facets reproduce the
// solid and 1e-6 is enough although the chord tolerance is 0.01.
TEST(ConvertedVolumes, BoxSweptByDistances)
{
    Slot_Block model;
    std::vector<int> ids;
    const double c[5][2] = {{0, 0}, {10, 0}, {10, 20}, {0, 20}, {0, 0}};
    for (int i = 0; i < 4; ++i)
        ids.push_back(
            model.add(GCO_STRING, line(c[i][0], c[i][1], 0, c[i + 1][0], c[i + 1][1], 0)));
    GCO_Plswp* w = create_plswp(GCO_MODE_EMPTY);
    w->contour = contour({{ids}}, frame({0, 0, 0}));
    w->direction = {0, 0, 1};
    w->parallel_limits = 1;
    w->end_dist = 30.0;
    w->start_plane = frame({0, 0, 0});
    w->end_plane = frame({0, 0, 30});
    const int prim = model.add(GCO_PSOL, psol_of(PSOL_PRISM, w));
    Result r;
    GCO_Block* b = model.block();
    ASSERT_EQ(
        linear_sweep_to_brep(&b->gco_data[prim], b->gco_data, b->num_ents, &r.slots, &r.count), 0);
    EXPECT_NEAR(facetted_volume(&r, 0.01), 6000.0, 1e-6);
}

// The square has area 100 and its centre runs at radius 15 (Pappus). Chords 0.001 deep take at
// most 2 pi x 20 x 10 x 0.001 = 1.26 from the outer wall and add at most 0.63 at the inner one,
// which the tolerance of 2.0 covers.
TEST(ConvertedVolumes, SquareTurnedFully)
{
    Slot_Block model;
    std::vector<int> ids;
    const double c[5][2] = {{10, 0}, {20, 0}, {20, 10}, {10, 10}, {10, 0}};
    for (int i = 0; i < 4; ++i)
        ids.push_back(
            model.add(GCO_STRING, line(c[i][0], 0, c[i][1], c[i + 1][0], 0, c[i + 1][1])));
    GCO_Prswp* w = create_prswp(GCO_MODE_EMPTY);
    w->contour = contour({{ids}}, frame({0, 0, 0}, {1, 0, 0}, {0, 0, 1}));
    w->axis_dir = {0, 0, 1};
    w->end_angle = 2 * kPi;
    const int prim = model.add(GCO_PSOL, psol_of(PSOL_VASE, w));
    Result r;
    GCO_Block* b = model.block();
    ASSERT_EQ(
        rotational_sweep_to_brep(&b->gco_data[prim], b->gco_data, b->num_ents, &r.slots, &r.count),
        0);
    ASSERT_EQ(r.count, 57);
    // 2 pi x 15 x 100, the facets inscribed: within a chord height's share of it.
    EXPECT_NEAR(facetted_volume(&r, 0.001), 2 * kPi * 15 * 100, 2.0);
}

TEST(ConvertedVolumes, HalfCircleTurnedIsABall)
{
    Slot_Block model;
    // orient tips the arc from the xy plane into the xz plane. From -90 to 90 degrees it runs
    // through (5, 0, 0) with both ends on the z axis, so the turned surface closes by itself
    // although the contour is passed as open.
    const double v[3] = {0, 0, 0}, orient[9] = {1, 0, 0, 0, 0, -1, 0, 1, 0};
    const int arc =
        model.add(GCO_CONIC, create_conic(GCO_CONIC_ARC, v, 5.0, -kPi / 2, kPi / 2, orient));
    GCO_Prswp* w = create_prswp(GCO_MODE_EMPTY);
    w->contour = contour({{{arc}}}, frame({0, 0, 0}, {1, 0, 0}, {0, 0, 1}), 0);
    w->axis_dir = {0, 0, 1};
    w->end_angle = 2 * kPi;
    const int prim = model.add(GCO_PSOL, psol_of(PSOL_VASE, w));
    Result r;
    GCO_Block* b = model.block();
    ASSERT_EQ(
        rotational_sweep_to_brep(&b->gco_data[prim], b->gco_data, b->num_ents, &r.slots, &r.count),
        0);
    ASSERT_EQ(r.count, 11);
    EXPECT_NEAR(facetted_volume(&r, 0.001), 4.0 / 3.0 * kPi * 125, 1.0); // 523.60
}

TEST(ConvertedVolumes, RationalCylinderAsATube)
{
    Slot_Block model;
    // The corner poles have the weight cos 45 degrees, and their coordinates are not multiplied by
    // it. Halfway along the first span x = y = (5 + 2 x 0.7071 x 5) / (2 + 2 x 0.7071) = 3.5355,
    // which is radius 5.
    const double w = std::sqrt(0.5), rr = 5;
    const double xy[9][3] = {{rr, 0, 1},    {rr, rr, w}, {0, rr, 1},   {-rr, rr, w}, {-rr, 0, 1},
                             {-rr, -rr, w}, {0, -rr, 1}, {rr, -rr, w}, {rr, 0, 1}};
    std::vector<double> net;
    for (int row = 0; row < 2; ++row)
        for (auto& p : xy) net.insert(net.end(), {p[0], p[1], 10.0 * row, p[2]});
    const double uk[10] = {0, 0, 1, 1, 2, 2, 3, 3, 4, 4}, vk[2] = {0, 1}, o[3] = {0, 0, 0};
    const int s =
        model.add(GCO_PSURFACE, create_psurface(GCO_PSURFACE_NURBS, 2, 1, 9, 2, net.data(), 0.0, uk,
                                                vk, o, 0, 0, 1, 0, 0, 0, 0));
    GCO_Pclos* pc = create_pclos(GCO_MODE_EMPTY);
    // The primitive names the surface by slot id, so the surface has to be in the model first. The
    // tube is open at z = 0 and z = 10, and both ends must be capped to enclose the expected
    // volume.
    pc->ref_id = s;
    const int prim = model.add(GCO_PSOL, psol_of(PSOL_CLOSE, pc));
    Result r;
    GCO_Block* b = model.block();
    ASSERT_EQ(
        close_surface_to_brep(&b->gco_data[prim], b->gco_data, b->num_ents, &r.slots, &r.count), 0);
    EXPECT_NEAR(facetted_volume(&r, 0.001), kPi * 25 * 10, 1.0); // 785.40
}

TEST(ConvertedVolumes, PartialTurnsAndDiscs)
{
    struct Case {
        const char* name;
        bool closed; // the square r 10..20, z 0..10; else the open chain r 5 -> 10 -> 10 -> 5
        double deg;
        double volume;
    };
    // The open chain ends at r = 5, off the axis, yet the expected solid is the full drum of
    // radius 10: pi x 100 x 10 = 3141.6, with its discs reaching in to the axis. The ring is
    // 9424.8, so 270 degrees of it is 7068.6.
    const double ring = 2 * kPi * 15 * 100, drum = kPi * 100 * 10; // the open chain's solid
    const Case cases[] = {
        {"closed over half", true, 270, 0.75 * ring},
        {"closed up to half", true, 90, 0.25 * ring},
        {"open over half", false, 270, 0.75 * drum},
        {"open up to half", false, 90, 0.25 * drum},
        {"open full turn, two discs", false, 360, drum},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Slot_Block model;
        std::vector<int> ids;
        const std::vector<std::array<double, 2>> p =
            c.closed
                ? std::vector<std::array<double, 2>>{{10, 0}, {20, 0}, {20, 10}, {10, 10}, {10, 0}}
                : std::vector<std::array<double, 2>>{{5, 0}, {10, 0}, {10, 10}, {5, 10}};
        for (size_t i = 0; i + 1 < p.size(); ++i)
            ids.push_back(
                model.add(GCO_STRING, line(p[i][0], 0, p[i][1], p[i + 1][0], 0, p[i + 1][1])));
        GCO_Prswp* w = create_prswp(GCO_MODE_EMPTY);
        w->contour = contour({{ids}}, frame({0, 0, 0}, {1, 0, 0}, {0, 0, 1}), c.closed ? 1 : 0);
        w->axis_dir = {0, 0, 1};
        // Starting off zero makes the result depend on the difference of the angles. The full turn
        // ends at 0.3 + 2 pi = 6.583 and still has to count as 360 degrees.
        w->start_angle = 0.3;
        w->end_angle = 0.3 + c.deg * kPi / 180;
        const int prim = model.add(GCO_PSOL, psol_of(PSOL_VASE, w));
        Result r;
        GCO_Block* b = model.block();
        ASSERT_EQ(rotational_sweep_to_brep(&b->gco_data[prim], b->gco_data, b->num_ents, &r.slots,
                                           &r.count),
                  0);
        EXPECT_NEAR(facetted_volume(&r, 0.001), c.volume, 0.001 * c.volume);
    }
}

TEST(ConvertedVolumes, OpenSurfaceOverTwoBaseTriangles)
{
    // z = x y / 6 over [0, 4] x [0, 3] below the triangles through its corners: volume 1 + 1;
    // mirrored (z = -x y / 6) it lies above them. Both come out outward.
    for (double sign : {1.0, -1.0}) {
        SCOPED_TRACE(sign);
        Slot_Block model;
        // The last pole alone leaves z = 0, at 4 x 3 / 6 = 2 times the sign. For the positive sign
        // the two base triangles, each of area 6 and mean height 2 / 3, stand over 8 of volume and
        // the patch over 6, which leaves 2.
        const double net[16] = {0, 0, 0, 1, 4, 0, 0, 1, 0, 3, 0, 1, 4, 3, 2 * sign, 1};
        const double uk[2] = {0, 1}, vk[2] = {0, 1}, o[3] = {0, 0, 0};
        const int s = model.add(GCO_PSURFACE, create_psurface(GCO_PSURFACE_NURBS, 1, 1, 2, 2, net,
                                                              0.0, uk, vk, o, 0, 0, 0, 0, 0, 0, 0));
        GCO_Pclos* pc = create_pclos(GCO_MODE_EMPTY);
        pc->ref_id = s;
        const int prim = model.add(GCO_PSOL, psol_of(PSOL_CLOSE, pc));
        Result r;
        GCO_Block* b = model.block();
        ASSERT_EQ(
            close_surface_to_brep(&b->gco_data[prim], b->gco_data, b->num_ents, &r.slots, &r.count),
            0);
        // A solid turned inside out would measure -2.0, so both signs test the orientation as well
        // as the size.
        EXPECT_NEAR(facetted_volume(&r, 0.001), 2.0, 0.3);
    }
}

// A bicubic dome over [0, 3] x [0, 3] on its corners' plane z = 0: the mean of the Bezier is the
// mean of its poles (every Bernstein integral 1/4), 1, so the volume is 9.
TEST(ConvertedVolumes, DomeOverItsFourCurvedSides)
{
    Slot_Block model;
    std::vector<double> net;
    const double side[4] = {0, 1, 1, 0};
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) {
            // The heights of the 16 poles sum to 16: four corners at 0, eight side poles at 1 and
            // four inner ones at 2. With x and y evenly spaced, x = 3u and y = 3v, so the volume
            // is the mean height times the area 9.
            const bool er = r == 0 || r == 3, ec = c == 0 || c == 3;
            double z = 2.0;
            if (er && ec)
                z = 0.0;
            else if (er)
                z = side[c];
            else if (ec)
                z = side[r];
            net.insert(net.end(), {double(c), double(r), z, 1});
        }
    const double uk[6] = {0, 0, 0, 1, 1, 1}, o[3] = {0, 0, 0};
    const int s =
        model.add(GCO_PSURFACE, create_psurface(GCO_PSURFACE_NURBS, 3, 3, 4, 4, net.data(), 0.0, uk,
                                                uk, o, 0, 0, 0, 0, 0, 0, 0));
    GCO_Pclos* pc = create_pclos(GCO_MODE_EMPTY);
    pc->ref_id = s;
    const int prim = model.add(GCO_PSOL, psol_of(PSOL_CLOSE, pc));
    Result r;
    GCO_Block* b = model.block();
    ASSERT_EQ(
        close_surface_to_brep(&b->gco_data[prim], b->gco_data, b->num_ents, &r.slots, &r.count), 0);
    EXPECT_NEAR(facetted_volume(&r, 0.001), 9.0, 0.01);
}

// The solid between a 10 x 10 patch (or plane face) offset by -1 and 1: 10 x 10 x 2.
TEST(ConvertedVolumes, OffsetPatchAndOffsetFace)
{
    // units_factor is a program-wide setting, so it is given its value here and not taken from
    // whichever test ran before.
    units_factor = 1.0;
    for (bool face : {false, true}) {
        Slot_Block model;
        int base = 0;
        const double o[3] = {0, 0, 0}, u[3] = {1, 0, 0}, v[3] = {0, 1, 0};
        if (face) {
            const int s =
                model.add(GCO_PLANE, create_plane(GCO_PLANE_FULL, 0.0, 0.0, 1.0, 0.0, o, u, v));
            const double c[5][2] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}};
            GCO_Face* f = create_face(GCO_FACE_FULL, 0, s, 1, 4, 1);
            f->nedges[0] = 4;
            for (int k = 0; k < 4; ++k) {
                // The edges get 0 for their faces and vertices; the outline is carried by the
                // edgecurve entries, one straight curve per side in loop order.
                const int32_t faces[2] = {0, 0}, verts[2] = {0, 0};
                f->edgeptr[k] = model.add(GCO_EDGE, create_edge(GCO_EDGE_FULL, 0, 2, faces, verts));
                f->direction[k] = 1;
                f->edgecurve[k] =
                    nurbs(1, {c[k][0], c[k][1], 0, 1, c[k + 1][0], c[k + 1][1], 0, 1}, {0, 1});
            }
            base = model.add(GCO_FACE, f);
        } else {
            const double net[16] = {0, 0, 0, 1, 10, 0, 0, 1, 0, 10, 0, 1, 10, 10, 0, 1};
            const double k[2] = {0, 1};
            base = model.add(GCO_PSURFACE, create_psurface(GCO_PSURFACE_NURBS, 1, 1, 2, 2, net, 0.0,
                                                           k, k, o, 0, 0, 0, 0, 0, 0, 0));
        }
        GCO_Pofst* rec = create_pofst(GCO_MODE_EMPTY);
        rec->ref_id = base;
        // The offsets lie on opposite sides of the base, so the base runs through the inside of
        // the solid. The thickness is 1 - (-1) = 2.
        rec->offset1 = -1.0;
        rec->offset2 = 1.0;
        const int prim = model.add(GCO_PSOL, psol_of(PSOL_OFFSET, rec));
        Result r;
        GCO_Block* b = model.block();
        ASSERT_EQ(offset_solid_to_brep(&b->gco_data[prim], b->gco_data, b->num_ents, 5e-6, &r.slots,
                                       &r.count),
                  0);
        EXPECT_NEAR(facetted_volume(&r, 0.001), 200.0, 1e-6) << face;
    }
}

// The 10 x 20 rectangle at height 10 projected down: 2000; the face tilted up from an edge in
// the target plane: the wedge of 10 x 20 x 10 / 2.
TEST(ConvertedVolumes, ProjectedRectangleAndWedge)
{
    units_factor = 1.0;
    using namespace projection_test;
    // Length of (0, 20, 10), which makes the tilted frame's second axis a unit vector.
    const double s5 = std::sqrt(500.0);
    for (bool tilted : {false, true}) {
        Proj_Model m({0, 0, tilted ? 0.0 : 10.0}, {1, 0, 0},
                     tilted ? Vec3{0, 20 / s5, 10 / s5} : Vec3{0, 1, 0});
        if (tilted)
            m.build({{{0, 0, 0}, {10, 0, 0}, {10, 20, 10}, {0, 20, 10}}});
        else
            m.build({rectangle(10)});
        m.add_primitive(m.face, {0, 0, -1}, kGround);
        Result r;
        GCO_Block* b = m.model.block();
        ASSERT_EQ(
            projection_to_brep(&b->gco_data[m.prim], b->gco_data, b->num_ents, &r.slots, &r.count),
            0);
        // The footprint is 10 x 20 in both cases, although the tilted face itself is 22.36 long.
        // Its height grows from 0 to 10, 5 on average, which halves the volume.
        EXPECT_NEAR(facetted_volume(&r, 0.001), tilted ? 1000.0 : 2000.0, 1e-6) << tilted;
    }
}

} // namespace

// The refit for patch output: the small-patch limit, far planes moved to their faces, bilinear
// psurfaces made planes (and given back), NURBS faces reparametrised (the pass ending when that
// fails), small edges made edges without geometry, the curves left when no new one comes.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "catia4/write/conversion/face_prep/psurface_refit.h"
#include "catia4/write/solids/preparation/brep_preparation.h"
#include "catia4/write/solids/preparation/face_refit.h"
#include "gco/store/surface_records.h"
#include "geometry/surfaces/surface_eval.h"
#include "tests/catia4/write/solids/preparation/prep_test_support.h"
#include "tests/support/store/slot_block.h"
#include "tests/support/geometry/surface_inversion_fixtures.h"

namespace {

using prep_test::Brep_Model;
using prep_test::face_corners;
using prep_test::Log_Capture;
using prep_test::Settings_Scope;

// The surface ruled between the lines (0, 0, 0)-(10, 0, 0) and (0, 10, 2)-(10, 10, 0).
GCO_Rsurface* ruled_between_lines()
{
    // The heights at the four corners are 0, 0, 2 and 0, which no plane can pass through, so a
    // face on this surface cannot end on a plane.
    const double a[6] = {0, 0, 0, 10, 0, 0}, b[6] = {0, 10, 2, 10, 10, 0};
    return surface_test::rsurface_of(
        0, GCO_STRING, create_string(GCO_STRING_POINT_ARRAY, 2, a, GCO_STRING_END), GCO_STRING,
        create_string(GCO_STRING_POINT_ARRAY, 2, b, GCO_STRING_END));
}

TEST(FaceRefit, TheSmallPatchLimitIsTheSmallerOfTenEdgeTolerancesAndTwoMicrons)
{
    // The first argument is the model dimension and the second the size of the length unit, by
    // which the 0.002 is divided. At 10000 the ten tolerances come to 0.01, so 0.002 wins; at 1000
    // they come to 0.001 and win themselves. At 100 with unit 25.4 they are 1e-4, still above
    // 0.002 / 25.4 = 7.87e-5.
    EXPECT_DOUBLE_EQ(small_patch_tolerance_catia(10000.0, 1.0), 0.002);
    EXPECT_DOUBLE_EQ(small_patch_tolerance_catia(100.0, 25.4), 0.002 / 25.4);
    EXPECT_NEAR(small_patch_tolerance_catia(100.0, 25.4), 7.9e-5, 1e-6);
    EXPECT_DOUBLE_EQ(small_patch_tolerance_catia(1000.0, 1.0), 0.001) << "10 t below 0.002";
}

TEST(FaceRefit, APlaneFartherThanTheModelDimensionIsMovedToItsFace)
{
    // One case lies on each side of the limit. With a model dimension of 10000, the origin goes to
    // x = 15000, beyond it, or to x = 9000, within it.
    struct Case {
        double origin_x; // times D
        bool moved;
    };
    for (const Case c : {Case{1.5, true}, Case{0.9, false}}) {
        SCOPED_TRACE(c.origin_x);
        Settings_Scope settings;
        Brep_Model m;
        ASSERT_EQ(
            build_one_shell_brep(
                {brep_fixtures::plane_face({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 10, 5})}, &m),
            0);
        const int face_id = m.face_ids[0];
        GCO_Face* f = prep_test::face(m, face_id);
        const int plane_id = f->surfid;
        // The same plane with its origin far along u: the face's (u,v) shift the other way.
        const double shift = c.origin_x * 10000.0;
        m.rec<GCO_Plane>(plane_id)->org.x = shift;
        // Plane origin and curve origins have to shift by opposite amounts. A corner at u = 10
        // goes to u = 10 - 15000 on a plane that starts at x = 15000, which is still x = 10 in
        // space.
        for (int k = 0; k < 4; ++k) f->edgecurve[k]->origin.x -= shift;
        // Taken after the shift and before the refit, so that the comparison at the end measures
        // the refit alone.
        const std::vector<double> before = face_corners(m, face_id);
        Log_Capture log;
        int failures = 0;
        EXPECT_EQ(refit_face_surfaces_catia(&m.block, &failures), 0);
        EXPECT_EQ(failures, 0);
        // The message carries the ids of both face and plane, so the plane's id is read before the
        // pass runs.
        const std::string warning = "Warn: Found face gco id " + std::to_string(face_id) +
                                    " on invalid plane gco id " + std::to_string(plane_id) +
                                    "\n      Moving plane to face\n";
        EXPECT_EQ(log.text().find(warning) != std::string::npos, c.moved) << log.text();
        const double x = m.rec<GCO_Plane>(plane_id)->org.x;
        // The face covers x from 0 to 10, so an origin anywhere on it has |x| of at most 10. The
        // exact spot is left open. An origin that is not moved must keep its value exactly.
        if (c.moved)
            EXPECT_LE(std::fabs(x), 10.0) << "the origin lies on the face";
        else
            EXPECT_DOUBLE_EQ(x, shift);
        EXPECT_EQ(log.text().find("Vantry"), std::string::npos) << "off by default";
        EXPECT_EQ(prep_test::usage(m, face_id), 'n');
        const std::vector<double> after = face_corners(m, face_id);
        ASSERT_EQ(after.size(), before.size());
        for (size_t k = 0; k < before.size(); ++k)
            EXPECT_NEAR(after[k], before[k], 1e-6) << "the face stays where it was, " << k;
    }
}

// A model of one face on a bilinear psurface whose top side collapses to a point: a triangle
// A B C on z = 0, its loop A-B, B-C, a null edge along the collapsed side, C-A.
struct Triangle_Model {
    Slot_Block b;
    // These are slot ids in the block, not pointers, so records are looked up through b each time.
    // Edge i runs from corner i to corner (i + 1) % 3.
    int solid, face, surface, edges[3];
    Triangle_Model()
    {
        const int32_t nf[1] = {1};
        int32_t fid[1] = {1};
        solid = b.add(GCO_OPEN_SOLID, create_bsolid(GCO_BSOLID_FULL, 1, 1, nf, fid));
        face = b.add(GCO_FACE, create_face(GCO_FACE_FULL, solid, 2, 1, 4, 1));
        // Four poles of x, y, z and weight, with u running fastest. The last two are both (0.5, 1,
        // 0), so the whole side v = 1 is that one point. Every z is 0, which is what lets a plane
        // take the surface's place.
        const double net[16] = {0, 0, 0, 1, 1, 0, 0, 1, 0.5, 1, 0, 1, 0.5, 1, 0, 1};
        const double K[2] = {0, 1}, O[3] = {0, 0, 0};
        surface = b.add(GCO_PSURFACE, create_psurface(GCO_PSURFACE_NURBS, 1, 1, 2, 2, net, 0.0, K,
                                                      K, O, 0, 0, 0, 0, 0, 0, 0));
        const double corners[3][3] = {{0, 0, 0}, {1, 0, 0}, {0.5, 1, 0}};
        int v[3];
        for (int i = 0; i < 3; ++i)
            v[i] = b.add(GCO_VERTEX, create_vertex(GCO_VERTEX_FULL, corners[i], solid, 0,
                                                   static_cast<const int32_t*>(nullptr)));
        for (int i = 0; i < 3; ++i) {
            // The wrap to 0 closes the triangle: for i = 2 the edge runs from C back to A.
            const int j = (i + 1) % 3;
            const double seg[6] = {corners[i][0], corners[i][1], 0,
                                   corners[j][0], corners[j][1], 0};
            const int curve =
                b.add(GCO_STRING, create_string(GCO_STRING_SEGMENT_ARRAY, seg, GCO_STRING_END));
            // The second entry of -1 leaves the edge without a neighbour face, as the border of an
            // open solid has.
            const int32_t faces[2] = {face, -1}, verts[2] = {v[i], v[j]};
            edges[i] = b.add(GCO_EDGE, create_edge(GCO_EDGE_FULL, curve, 1, faces, verts));
        }
        GCO_Face* f = b.rec<GCO_Face>(face);
        // The count includes the null entry, so the loop has four entries over three real edges.
        f->nedges[0] = 4;
        // The 0 stands for the null edge. It sits between B-C and C-A because the loop passes the
        // collapsed side there, from (1, 1) to (0, 1) in (u,v), while staying at C in space.
        const int refs[4] = {edges[0], edges[1], 0, edges[2]};
        // Five points for four curves: curve k runs from point k to point k + 1, and the repeated
        // (0, 0) closes the loop in (u,v).
        const double uv[5][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}};
        for (int k = 0; k < 4; ++k) {
            f->edgeptr[k] = refs[k];
            f->direction[k] = 1;
            f->edgecurve[k] =
                brep_fixtures::uv_segment(uv[k][0], uv[k][1], uv[k + 1][0], uv[k + 1][1]);
        }
    }
};

TEST(FaceRefit, ABilinearPsurfaceBecomesAPlaneAndLosesTheNullEdgeOfItsCollapsedSide)
{
    Settings_Scope settings;
    Triangle_Model t;
    int failures = 0;
    EXPECT_EQ(refit_face_surfaces_catia(t.b.block(), &failures), 0);
    EXPECT_EQ(failures, 0);
    // The plane is found in the slot that held the psurface, so the surface id stays valid across
    // the change.
    EXPECT_EQ(t.b.block()->gco_data[t.surface].header->entity_type, GCO_PLANE);
    const GCO_Face* f = t.b.rec<GCO_Face>(t.face);
    // On the plane the collapsed side is one point and needs no entry. The three real edges close
    // up and keep their order.
    ASSERT_EQ(f->nedges[0], 3);
    for (int k = 0; k < 3; ++k) EXPECT_EQ(f->edgeptr[k], t.edges[k]);
    EXPECT_EQ(t.b.block()->gco_data[t.face].header->usage, 'g') << "a face of an open solid";
}

TEST(FaceRefit, APlaneThatCannotCarryTheEdgesGivesTheFaceBackItsPsurfaceAndEdges)
{
    Settings_Scope settings;
    Triangle_Model t;
    // The last edge names no curve: its (u,v) curve cannot be made on the plane.
    t.b.rec<GCO_Edge>(t.edges[2])->curvid = 999;
    int failures = 0;
    // A plane that has to be given up does not end the pass: the return value stays 0, and the
    // face goes on with its psurface.
    EXPECT_EQ(refit_face_surfaces_catia(t.b.block(), &failures), 0);
    EXPECT_EQ(t.b.block()->gco_data[t.surface].header->entity_type, GCO_PSURFACE);
    const GCO_Face* f = t.b.rec<GCO_Face>(t.face);
    // By the time the third real edge fails, the loop may already have been changed for the plane.
    // All four entries are therefore checked, the null one and its curve included.
    ASSERT_EQ(f->nedges[0], 4);
    const int refs[4] = {t.edges[0], t.edges[1], 0, t.edges[2]};
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(f->edgeptr[k], refs[k]) << k;
        EXPECT_NE(f->edgecurve[k], nullptr) << k;
    }
    // A removed face has he_id -1, so a value of 0 or more shows that this one is still in the
    // model.
    EXPECT_GE(t.b.block()->gco_data[t.face].he_id, 0);
}

TEST(FaceRefit, WithPlaneCreationOffTheBilinearPsurfaceStays)
{
    Settings_Scope settings;
    // The same triangle as in the tests above, which becomes a plane when the setting is on. Here
    // its null edge has to survive too, so the loop still counts four entries.
    catia_write_settings.plane_create = false;
    Triangle_Model t;
    int failures = 0;
    EXPECT_EQ(refit_face_surfaces_catia(t.b.block(), &failures), 0);
    EXPECT_EQ(t.b.block()->gco_data[t.surface].header->entity_type, GCO_PSURFACE);
    EXPECT_EQ(t.b.rec<GCO_Face>(t.face)->nedges[0], 4);
}

// Two faces on cubic psurfaces, one 5 above the other.
int build_two_cubic_faces(Brep_Model* m)
{
    // The order of the list is the order of face_ids, and the tests below count on it: what
    // happens to the first face must show in, or stay away from, the second.
    return build_one_shell_brep({brep_fixtures::cubic_psurface_face({0, 0, 0}, {0, 0, 2, 2}),
                                 brep_fixtures::cubic_psurface_face({0, 0, 5}, {0, 0, 2, 2})},
                                m);
}

// Set this just before the call under test. At 0 or below, refusing_alloc hands out memory as
// usual.
int refusals_left = 0;
void* refusing_alloc(size_t bytes)
{
    // The count drops on every call, granted or not. Starting from 1000, the first 1000 requests
    // get a null pointer and the next one goes to malloc.
    return refusals_left-- > 0 ? nullptr : std::malloc(bytes);
}

TEST(FaceRefit, AFailedReparametrisationEndsThePassAndLeavesTheLaterFaces)
{
    Settings_Scope settings;
    Brep_Model m;
    ASSERT_EQ(build_two_cubic_faces(&m), 0);
    const int first = m.face_ids[0], second = m.face_ids[1];
    const int first_surface = prep_test::face(m, first)->surfid;
    const int second_surface = prep_test::face(m, second)->surfid;
    // The allocator hook is a global, so it is put back straight after the call and ahead of the
    // checks. An ASSERT placed in between could leave the test early and hand the refusing
    // allocator to later tests.
    void* (*saved)(size_t) = psurface_refit_alloc;
    psurface_refit_alloc = refusing_alloc;
    refusals_left = 1000;
    Log_Capture log;
    // Starting from 2 rather than 0 shows that the pass adds to the caller's count and does not
    // reset it: one failure makes 3.
    int failures = 2;
    EXPECT_EQ(refit_face_surfaces_catia(&m.block, &failures), -1);
    psurface_refit_alloc = saved;
    EXPECT_EQ(failures, 3);
    EXPECT_NE(log.text().find("Error in Psurface conversion - original ent id : " +
                              std::to_string(first_surface) + "\n"),
              std::string::npos)
        << log.text();
    // Had the pass reached the second face, its surface and curves could have been rewritten. The
    // column count, a knot and the degree of a curve are compared with the values they were built
    // with.
    const GCO_Psurface* later = m.rec<GCO_Psurface>(second_surface);
    EXPECT_EQ(later->ncols, 7) << "the second face's surface as built";
    EXPECT_EQ(later->uknots[3], 1.0);
    EXPECT_EQ(prep_test::face(m, second)->edgecurve[0]->degree, 1);
}

// A face whose missing first (u,v) curve cannot be made is removed and counted; the pass goes on
// to the next face.
TEST(FaceRefit, AFaceWhoseEdgeDataCannotBeMadeIsRemovedAndThePassGoesOn)
{
    Settings_Scope settings;
    Brep_Model m;
    ASSERT_EQ(build_two_cubic_faces(&m), 0);
    const int first = m.face_ids[0], second = m.face_ids[1];
    GCO_Face* f = prep_test::face(m, first);
    // With the curve gone the pass has to make one from the edge's own curve. The next line points
    // that edge at an id past the last slot, so this must fail.
    free_pcurve(&f->edgecurve[0]);
    m.rec<GCO_Edge>(f->edgeptr[0])->curvid = m.block.num_ents + 3; // nothing to make it from
    Log_Capture log;
    int failures = 0;
    // Unlike a failed reparametrisation, which returns -1, an undefined face is counted in
    // failures while the return value stays 0.
    EXPECT_EQ(refit_face_surfaces_catia(&m.block, &failures), 0);
    EXPECT_EQ(failures, 1);
    EXPECT_EQ(prep_test::slot(m, first).he_id, -1);
    EXPECT_TRUE(log.has("Error - face " + std::to_string(first) + " is not fully defined\n"))
        << log.text();
    const GCO_Psurface* later = m.rec<GCO_Psurface>(prep_test::face(m, second)->surfid);
    // The knot vectors here leave out the extra knot at each end, so there are columns + degree -
    // 1 of them: 5 columns of degree 3 have 7 knots. Whole-number knots on the second face show
    // that the pass got that far.
    const int nu = later->ncols + later->degree_u - 1;
    for (int k = 0; k < nu; ++k) EXPECT_EQ(later->uknots[k], std::round(later->uknots[k])) << k;
}

// A NURBS surface with a patch narrower than the small-patch limit loses it, says so, and its
// face follows.
TEST(FaceRefit, ASmallPatchIsRemovedWithItsMessage)
{
    Settings_Scope settings; // small patches below 0.002
    Brep_Model m;
    auto make = [] {
        // Cubic in u over x 0 .. 5 with a span of 1e-4 at u = 1 (about 3e-4 long).
        return surface_test::make_net(3, 1, {0, 0, 0, 1, 1.0001, 2, 2, 2}, {0, 1},
                                      [](int i, int j) {
                                          // The knots give six columns, so x runs from 0 to 5 and
                                          // z = 0.2 j * j bends the surface. Being curved, it
                                          // cannot be turned into a plane first.
                                          return std::vector<double>{1.0 * j, 1.0 * i, 0.2 * j * j};
                                      });
    };
    ASSERT_EQ(build_one_shell_brep({prep_test::psurface_spec(make, {0, 0, 2, 1})}, &m), 0);
    const int face_id = m.face_ids[0], surface = prep_test::face(m, face_id)->surfid;
    const std::vector<double> before = face_corners(m, face_id);
    Log_Capture log;
    int failures = 0;
    EXPECT_EQ(refit_face_surfaces_catia(&m.block, &failures), 0);
    EXPECT_EQ(failures, 0);
    EXPECT_TRUE(log.has("Surface NX id " + std::to_string(prep_test::slot(m, surface).he_id) +
                        " has been modified to avoid small patches\n"))
        << log.text();
    const std::vector<double> after = face_corners(m, face_id);
    ASSERT_EQ(after.size(), before.size());
    // The tolerance is far wider than the 1e-6 used elsewhere, because taking out a patch really
    // changes the surface and the face may move slightly with it.
    for (size_t k = 0; k < before.size(); ++k) EXPECT_NEAR(after[k], before[k], 0.01) << k;
}

// Entries are ids from the model: one naming a slot that is no edge, or no slot at all, is taken
// as an edge without geometry and never read as an edge.
TEST(FaceRefit, AnEntryNamingNoEdgeBecomesAnEdgeWithoutGeometry)
{
    Settings_Scope settings;
    Brep_Model m;
    ASSERT_EQ(build_one_shell_brep(
                  {brep_fixtures::plane_face({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 10, 5})}, &m),
              0);
    GCO_Face* f = prep_test::face(m, m.face_ids[0]);
    // This id is a valid slot, but a plane is in it. The one set on the next line lies beyond the
    // end of the block, so both the type and the range of an entry have to be checked.
    f->edgeptr[1] = f->surfid;
    f->edgeptr[3] = m.block.num_ents + 100;
    int failures = 0;
    Log_Capture log;
    EXPECT_EQ(refit_face_surfaces_catia(&m.block, &failures), 0);
    // The face is looked up again by id, so the checks do not rest on a record pointer from before
    // the pass.
    f = prep_test::face(m, m.face_ids[0]);
    // Bad entries are set to 0 in place and not taken out, so the loop keeps its length and the
    // good edges their positions.
    ASSERT_EQ(f->nedges[0], 4);
    EXPECT_EQ(f->edgeptr[1], 0);
    EXPECT_EQ(f->edgeptr[3], 0);
    EXPECT_GT(f->edgeptr[0], 0);
    EXPECT_GT(f->edgeptr[2], 0);
}

TEST(FaceRefit, ANurbsFaceEndsOnWholeNumberPatchesWithItsCurvesInPatchCoordinates)
{
    Settings_Scope settings;
    Brep_Model m;
    ASSERT_EQ(
        build_one_shell_brep({brep_fixtures::cubic_psurface_face({0, 0, 0}, {0, 0, 2, 2})}, &m), 0);
    const int face_id = m.face_ids[0];
    const std::vector<double> before = face_corners(m, face_id);
    int failures = 0;
    EXPECT_EQ(refit_face_surfaces_catia(&m.block, &failures), 0);
    EXPECT_EQ(failures, 0);
    const GCO_Psurface* ps = m.rec<GCO_Psurface>(prep_test::face(m, face_id)->surfid);
    ASSERT_EQ(ps->kind, 'n');
    const int nu = ps->ncols + ps->degree_u - 1;
    // The comparison is exact on purpose: a knot such as 0.9999999 would fail, as each patch has
    // to end on a whole number.
    for (int k = 0; k < nu; ++k) EXPECT_EQ(ps->uknots[k], std::round(ps->uknots[k])) << k;
    const std::vector<double> after = face_corners(m, face_id);
    ASSERT_EQ(after.size(), before.size());
    for (size_t k = 0; k < before.size(); ++k) EXPECT_NEAR(after[k], before[k], 1e-6) << k;
}

// Two faces on one NURBS psurface: the refit trims and reparametrises a surface for one face's
// curves, so each face ends on whole-number patches of a surface of its own, where it was.
TEST(FaceRefit, TwoFacesOnOneNurbsSurfaceEachEndOnTheirOwnWhereTheyWere)
{
    Settings_Scope settings;
    Brep_Model m;
    // Cubic in u with a knot at 0.5: the refit moves it to 1.
    auto make = [] {
        return surface_test::make_net(3, 1, {0, 0, 0, 0.5, 1, 1, 1}, {0, 1}, [](int i, int j) {
            return std::vector<double>{1.0 * j, 1.0 * i, 0.2 * j * j};
        });
    };
    // The faces meet at u = 0.3, inside the first patch (0 to 0.5). Trimming the shared surface to
    // one face would therefore cut into what the other needs.
    ASSERT_EQ(build_one_shell_brep({prep_test::psurface_spec(make, {0, 0, 0.3, 1}),
                                    prep_test::psurface_spec(make, {0.3, 0, 1, 1})},
                                   &m),
              0);
    const int a = m.face_ids[0], b = m.face_ids[1];
    // Both surfaces come from the same net, so the second face's curves fit the first face's
    // surface unchanged. From here on the two faces share one surface id.
    prep_test::face(m, b)->surfid = prep_test::face(m, a)->surfid;
    // Measured once the surface is shared, so this is the position each face has to keep after the
    // two are separated.
    const std::vector<double> before_a = face_corners(m, a), before_b = face_corners(m, b);
    int failures = 0;
    EXPECT_EQ(refit_face_surfaces_catia(&m.block, &failures), 0);
    EXPECT_EQ(failures, 0);
    const std::vector<double> after_a = face_corners(m, a), after_b = face_corners(m, b);
    ASSERT_EQ(after_a.size(), before_a.size());
    ASSERT_EQ(after_b.size(), before_b.size());
    for (size_t k = 0; k < before_a.size(); ++k) EXPECT_NEAR(after_a[k], before_a[k], 1e-6) << k;
    for (size_t k = 0; k < before_b.size(); ++k) EXPECT_NEAR(after_b[k], before_b[k], 1e-6) << k;
    const int sa = prep_test::face(m, a)->surfid, sb = prep_test::face(m, b)->surfid;
    EXPECT_NE(sa, sb);
    for (int surface : {sa, sb}) {
        const GCO_Psurface* ps = m.rec<GCO_Psurface>(surface);
        for (int k = 0; k < ps->ncols + ps->degree_u - 1; ++k)
            EXPECT_EQ(ps->uknots[k], std::round(ps->uknots[k])) << surface << " " << k;
    }
}

TEST(FaceRefit, AnEdgeShorterThanTheEdgeToleranceBecomesAnEdgeWithoutGeometry)
{
    Settings_Scope settings; // t = 1e-3
    Brep_Model m;
    // The loop runs bottom, right, top, left. Entries 1 and 3 are the 0.0005 sides, half the
    // tolerance, and entries 0 and 2 are the sides of length 10.
    ASSERT_EQ(
        build_one_shell_brep(
            {brep_fixtures::plane_face({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 10, 0.0005})}, &m),
        0);
    const int face_id = m.face_ids[0];
    int failures = 0;
    Log_Capture log;
    EXPECT_EQ(refit_face_surfaces_catia(&m.block, &failures), 0);
    const GCO_Face* f = prep_test::face(m, face_id);
    // A small edge loses its geometry but keeps its place in the loop, so the count stays at 4.
    ASSERT_EQ(f->nedges[0], 4);
    EXPECT_GT(f->edgeptr[0], 0);
    EXPECT_EQ(f->edgeptr[1], 0) << "the 0.0005 side";
    EXPECT_GT(f->edgeptr[2], 0);
    EXPECT_EQ(f->edgeptr[3], 0);
}

TEST(FaceRefit, WhenNoNewCurveComesTheOldOneStays)
{
    Settings_Scope settings;
    Brep_Model m;
    ASSERT_EQ(build_one_shell_brep(
                  {brep_fixtures::plane_face({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 10, 5})}, &m),
              0);
    const int face_id = m.face_ids[0];
    GCO_Face* f = prep_test::face(m, face_id);
    // A curve of one point cannot be fixed: no new curve comes back.
    GCO_Pcurve* odd = f->edgecurve[2];
    odd->npoints = 1;
    Log_Capture log;
    int failures = 0;
    EXPECT_EQ(refit_face_surfaces_catia(&m.block, &failures), 0);
    // The pointers themselves are compared: the old curve must still be the one in the face,
    // neither freed nor replaced by an equal copy.
    EXPECT_EQ(f->edgecurve[2], odd);
    // Messages count edges from 1, so entry 2 is reported as edge 3.
    EXPECT_NE(log.text().find("Warning for edge 3 of face "), std::string::npos) << log.text();
    EXPECT_NE(log.text().find(" - warning only\n"), std::string::npos);
    odd->npoints = 2; // as it was allocated, for its free
}

// A 10 x h plane face whose right side's (u,v) curve is shrunk to `uv_length` from its start: a
// curve too small for the patch space on an edge that may be longer.
void shrink_right_side(Brep_Model& m, double uv_length)
{
    GCO_Face* f = prep_test::face(m, m.face_ids[0]);
    GCO_Pcurve* pc = f->edgecurve[1];
    // The start point is copied out first, because the next line frees the curve that pc points
    // to.
    const double u = pc->points[0], v = pc->points[1];
    free_pcurve(&f->edgecurve[1]);
    // The edge's own curve in space is left alone, so the (u,v) curve now covers just the start of
    // the side and stops short of where the next one begins.
    f->edgecurve[1] = brep_fixtures::uv_segment(u, v, u, v + uv_length);
}

TEST(FaceRefit, AnEdgeWhoseCurveIsOneTooSmallSegmentIsRemovedWhenItIsShort)
{
    Settings_Scope settings; // t = 1e-3
    Brep_Model m;
    // The right side 1.5 t long: not small at t, short at 2 t.
    ASSERT_EQ(
        build_one_shell_brep(
            {brep_fixtures::plane_face({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 10, 0.0015})}, &m),
        0);
    shrink_right_side(m, 0.0005);
    // The id is kept from before the pass, since the entry that holds it is expected to disappear.
    const int right = prep_test::face(m, m.face_ids[0])->edgeptr[1];
    Log_Capture log;
    int failures = 0;
    EXPECT_EQ(refit_face_surfaces_catia(&m.block, &failures), 0);
    const GCO_Face* f = prep_test::face(m, m.face_ids[0]);
    // The whole face can be removed over a small edge, as the sliver test further down shows, so
    // its presence is checked before it is read.
    ASSERT_NE(f, nullptr);
    // The left side is just as short, but its (u,v) curve still has full length. A count of 3
    // shows that length alone does not remove an edge.
    EXPECT_EQ(f->nedges[0], 3) << "the short side is gone from the face";
    for (int k = 0; k < 3; ++k) EXPECT_NE(f->edgeptr[k], right);
    EXPECT_FALSE(log.has("Warning cannot remove small")) << log.text();
}

TEST(FaceRefit, ALongEdgeWithATooSmallCurveStaysWithItsWarning)
{
    for (const bool curve_named : {true, false}) { // the curve's he_id 1 or more, or 0
        SCOPED_TRACE(curve_named);
        Settings_Scope settings;
        Brep_Model m;
        ASSERT_EQ(
            build_one_shell_brep(
                {brep_fixtures::plane_face({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 10, 5})}, &m),
            0);
        shrink_right_side(m, 0.0005);
        const int face_id = m.face_ids[0];
        const GCO_Edge* e = m.rec<GCO_Edge>(prep_test::face(m, face_id)->edgeptr[1]);
        // With he_id 0 the curve has no id to report, and the warning must then leave out the
        // curve part altogether.
        if (!curve_named) prep_test::slot(m, e->curvid).he_id = 0;
        Log_Capture log;
        int failures = 0;
        EXPECT_EQ(refit_face_surfaces_catia(&m.block, &failures), 0);
        EXPECT_EQ(prep_test::face(m, face_id)->nedges[0], 4);
        const std::string label =
            "edge 2 of face NX id " + std::to_string(face_id) +
            (curve_named ? ", curve NX id " + std::to_string(e->curvid) : std::string());
        EXPECT_TRUE(log.has("Warning cannot remove small " + label + "\n")) << log.text();
        // The end points come from the edge in space, 5 long from (10, 0, 0) to (10, 5, 0), and
        // not from the shrunken (u,v) curve, which would end at y = 0.0005.
        EXPECT_TRUE(log.has("Edge curve start location 10.000000 0.000000 0.000000\n"));
        EXPECT_TRUE(log.has("Edge curve end location 10.000000 5.000000 0.000000\n"));
    }
}

// A side within 50 t but beyond 2 t whose curve is one too-small segment: too long to be removed
// as a short edge, so the face, a sliver, goes.
TEST(FaceRefit, ASmallEdgeOfASliverFaceTakesTheFaceWithIt)
{
    Settings_Scope settings; // t = 1e-3
    Brep_Model m;
    ASSERT_EQ(
        build_one_shell_brep(
            {brep_fixtures::plane_face({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 10, 0.01})}, &m),
        0);
    shrink_right_side(m, 0.0005);
    const int face_id = m.face_ids[0];
    Log_Capture log;
    int failures = 0;
    EXPECT_EQ(refit_face_surfaces_catia(&m.block, &failures), 0);
    const std::string label = "NX id " + std::to_string(face_id);
    EXPECT_TRUE(log.has("Sliver face gco id " + std::to_string(face_id) + " " + label +
                        " removed\nSmall edge deletion leads to removal of face " + label + "\n"))
        << log.text();
    EXPECT_FALSE(log.has("Warning cannot remove small"));
    EXPECT_EQ(prep_test::face(m, face_id), nullptr) << "the sliver is gone";
}

TEST(FaceRefit, ATwoColumnSurfaceWithTheMinimumPatchRefitOnIsAnnounced)
{
    for (const double vantry_min : {5.0, 0.0}) { // 0: off, as by default
        SCOPED_TRACE(vantry_min);
        Settings_Scope settings;
        if (vantry_min > 0.0) catia_write_settings.vantry_min = vantry_min;
        Brep_Model m;
        // Linear across u, two cubic spans along v.
        auto make = [] {
            return surface_test::make_net(1, 3, {0, 1}, {0, 0, 0, 1, 2, 2, 2}, [](int i, int j) {
                return std::vector<double>{10.0 * j, 3.0 * i, 0.1 * i * i};
            });
        };
        ASSERT_EQ(build_one_shell_brep({prep_test::psurface_spec(make, {0, 0, 1, 2})}, &m), 0);
        Log_Capture log;
        int failures = 0;
        EXPECT_EQ(refit_face_surfaces_catia(&m.block, &failures), 0);
        const int surface = prep_test::face(m, m.face_ids[0])->surfid;
        EXPECT_EQ(log.has("Vantry surface approximation may take place on surface with gco id " +
                          std::to_string(surface) + "\n"),
                  vantry_min > 0.0)
            << log.text();
    }
}

TEST(FaceRefit, ABezierPsurfaceAndARuledSurfaceTakeTheirOwnBreakpoints)
{
    struct Case {
        const char* name;
        brep_fixtures::Face_Spec spec;
    };
    // A twisted bilinear patch (no plane), and the surface ruled between two lines.
    brep_fixtures::Face_Spec twisted;
    twisted.surface_type = GCO_PSURFACE;
    twisted.make_surface = []() -> void* {
        const double pts[16] = {0, 0, 0, 1, 10, 0, 0, 1, 0, 10, 0, 1, 10, 10, 3, 1};
        return create_psurface(GCO_PSURFACE_BEZIER, 1, 1, 2, 2, pts, 0.0);
    };
    twisted.box = {0, 0, 1, 1};
    brep_fixtures::Face_Spec ruled;
    ruled.surface_type = GCO_RSURFACE;
    ruled.make_surface = []() -> void* { return ruled_between_lines(); };
    ruled.box = {0, 0, 1, 1};
    for (const Case& c : {Case{"bezier", twisted}, Case{"ruled", ruled}}) {
        SCOPED_TRACE(c.name);
        Settings_Scope settings;
        Brep_Model m;
        ASSERT_EQ(build_one_shell_brep({c.spec}, &m), 0);
        const int face_id = m.face_ids[0];
        const std::vector<double> before = face_corners(m, face_id);
        int failures = 0;
        EXPECT_EQ(refit_face_surfaces_catia(&m.block, &failures), 0);
        EXPECT_EQ(failures, 0);
        EXPECT_EQ(prep_test::type_of(m, prep_test::face(m, face_id)->surfid), GCO_PSURFACE);
        const std::vector<double> after = face_corners(m, face_id);
        ASSERT_EQ(after.size(), before.size());
        for (size_t k = 0; k < before.size(); ++k) EXPECT_NEAR(after[k], before[k], 1e-5) << k;
    }
}

} // namespace

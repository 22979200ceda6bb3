/*
 * Turns working points and facets into a stored facetted solid, and face records into facets, and
 * compares the results with known counts. The creation tests start from a slot that holds a brep:
 * success replaces it in place, while failure has to leave its entity and type as they were. The
 * last two tests hand face and edge records to the dispatcher, which notes for each face the facet
 * count at which it starts.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "catia4/write/conversion/facetted_solids/fsol_building.h"
#include "gco/store/gco_header.h"
#include "gco/store/memory/store_memory.h"
#include "tests/catia4/write/conversion/facetted_solids/face_fixture.h"

namespace {

using namespace fsol_test;

// A block whose slot 0 holds a brep solid of no faces.
struct Brep_Slot {
    surface_test::Block block{2};
    Brep_Slot()
    {
        const int32_t nfaces[1] = {0};
        block.put(0, GCO_BREP, create_bsolid(GCO_BSOLID_FULL, 0, 1, nfaces, nfaces));
    }
    GCO_Data* slot() { return &block.b.gco_data[0]; }
};

// n points and n facets of three points each.
void fill(Work* w, int n)
{
    // Only the count is set, no coordinates. The ids wrap round, so with n = 32767 the last facet
    // is 32766 0 1.
    w->w.npts = n;
    for (int i = 0; i < n; ++i) w->facet({{i, (i + 1) % n, (i + 2) % n}}, {0, 0, 1});
}

TEST(FsolCreation, LimitsOf32767PointsAndFacets)
{
    for (int n : {32767, 32768}) {
        Work w(n, n, 8);
        fill(&w, n);
        Brep_Slot s;
        void* brep = s.slot()->entity;
        Log_Capture log;
        const int rc = create_fsol_from_facets_catia(&w.w, s.slot());
        if (n == 32767) {
            ASSERT_EQ(rc, 0);
            EXPECT_EQ(s.slot()->header->entity_type, GCO_FSOL);
            const auto* f = static_cast<GCO_Fsol*>(s.slot()->entity);
            EXPECT_EQ(f->npts, n);
            EXPECT_EQ(f->nfac, n);
            EXPECT_TRUE(log.has("Solid creation   32767 points,  32767 facets\n"));
            continue;
        }
        EXPECT_EQ(rc, -1);
        EXPECT_TRUE(log.has("Error in size of facetted solid\n"));
        EXPECT_TRUE(log.has("      Solid requires 32768 points,  32768 facets\n"));
        EXPECT_EQ(s.slot()->header->entity_type, GCO_BREP);
        EXPECT_EQ(s.slot()->entity, brep);
    }
}

TEST(FsolCreation, FacetsAreCopiedWholeWithoutColour)
{
    Work w;
    w.point(0, 0, 0), w.point(4, 0, 0), w.point(4, 4, 0), w.point(0, 4, 0);
    w.point(1, 1, 0), w.point(1, 3, 0), w.point(3, 3, 0);
    w.facet({{0, 1, 2, 3}, {4, 5, 6}}, {0, 0, 1});
    w.facet({{0, 2, 1}}, {0, 0, -1});
    Brep_Slot s;
    ASSERT_EQ(create_fsol_from_facets_catia(&w.w, s.slot()), 0);
    const auto* f = static_cast<GCO_Fsol*>(s.slot()->entity);
    ASSERT_EQ(f->nfac, 2);
    EXPECT_EQ(f->facets[0].nloops, 2);
    // Loops lie end to end, each as a count followed by its ids: 1 + 4 values for the outer loop
    // and 1 + 3 for the hole make 9.
    const int32_t loops0[9] = {4, 0, 1, 2, 3, 3, 4, 5, 6};
    EXPECT_EQ(std::memcmp(f->facets[0].loops, loops0, sizeof loops0), 0);
    EXPECT_EQ(f->facets[1].normal.z, -1.0);
    for (int i = 0; i < f->nfac; ++i) EXPECT_EQ(f->facets[i].colour, 16777216);
    // Coordinates are stored x, y, z in a row, so 3 * 6 is the x of point 6 at (3,3,0).
    EXPECT_EQ(f->points[3 * 6], 3.0);
}

TEST(FsolCreation, NoMemoryOrNoBrepLeavesTheSlot)
{
    Work w;
    w.point(0, 0, 0), w.point(1, 0, 0), w.point(0, 1, 0);
    w.facet({{0, 1, 2}}, {0, 0, 1});
    Brep_Slot s;
    void* brep = s.slot()->entity;
    // 0 refuses the first allocation, while 3 lets three through, so that the failure comes
    // partway through the work.
    for (long allowed : {0L, 3L}) {
        Log_Capture log;
        gco_fail_allocations_after(allowed);
        EXPECT_EQ(create_fsol_from_facets_catia(&w.w, s.slot()), -1);
        gco_fail_allocations_after(-1);
        EXPECT_TRUE(log.has("Unable to allocate sufficient memory for solid\n")) << allowed;
        EXPECT_EQ(s.slot()->entity, brep);
        EXPECT_EQ(s.slot()->header->entity_type, GCO_BREP);
    }
    surface_test::Block other(1);
    EXPECT_EQ(create_fsol_from_facets_catia(&w.w, &other.b.gco_data[0]), -1);
}

TEST(FaceDispatch, FailingFaceStopsWithItsIndexAndSurface)
{
    Face_Fixture f;
    const int a = f.line({0, 0, 0}, {1, 0, 0}, 2), b = f.line({1, 0, 0}, {0, 1, 0}, 2);
    const int c = f.line({0, 1, 0}, {0, 0, 0}, 2);
    f.make_face({{a, b, c}});
    // make_face finds no header for the surface and sets type 0, so the type is given by hand to
    // make this a plane face.
    f.face.surface_type = GCO_PLANE; // its plane is not in the block
    std::vector<Face_Ogl_Record> faces{f.face};
    int first = -1;
    Log_Capture log;
    solid_diags = 1;
    const int rc = define_solid_face_facets_catia(&f.block.b, faces.data(), 1, f.edges.data(),
                                                  &f.work.w, &first);
    solid_diags = 0;
    EXPECT_EQ(rc, -1);
    EXPECT_EQ(first, 0);
    EXPECT_TRUE(log.has("Face 0 surface -1 type 22 solid npts 3 nfacs 0\n")) << log.text();
    EXPECT_TRUE(log.has("Failure to create facetted definition of face 0 surface block 1\n"));
}

TEST(FaceDispatch, CurvedFacesGoByTheirEdgeCount)
{
    // A triangle of 5, 5 and 4 points and a lens of two 4-point edges, on a cylinder's record
    // kind (their points lie on the fixture's plane): rows of 9 + 3 and 2 + 1 facets.
    Face_Fixture f;
    f.plane();
    // Four steps along the sides and three along the base give three rows of three four-corner
    // facets, plus three triangles at the apex (1.5, 4). The lens has three steps per edge: a
    // triangle at either end and one four-corner facet between.
    const int S0 = f.line({3, 0, 0}, {1.5, 4, 0}, 5), S1 = f.line({1.5, 4, 0}, {0, 0, 0}, 5);
    const int E = f.line({0, 0, 0}, {3, 0, 0}, 4);
    f.make_face({{S0, S1, E}});
    Face_Ogl_Record triangle = f.face;
    triangle.surface_type = GCO_CYLINDER;
    // The triangle record points into the fixture's counts and list, which another make_face would
    // overwrite, so the lens gets arrays of its own: gco ids in the first half, solid-edge indices
    // in the second.
    std::vector<int32_t> counts{4}, list{2010, 2011, 0, 0};
    const int A = f.line({10, 0, 0}, {13, 0, 0}, 4);
    const int B = f.edge({{13, 0, 0}, {12, 0.5, 0}, {11, 0.5, 0}, {10, 0, 0}});
    // edge() gives new edges to face 0, but these two belong to the second face.
    f.edges[A].face_index[0] = f.edges[B].face_index[0] = 1;
    list[2] = A, list[3] = B;
    counts[0] = 2;
    Face_Ogl_Record lens = triangle;
    lens.nedges = counts.data();
    lens.edge_list = list.data();
    std::vector<Face_Ogl_Record> faces{triangle, lens};
    int first[2] = {-1, -1};
    ASSERT_EQ(define_solid_face_facets_catia(&f.block.b, faces.data(), 2, f.edges.data(), &f.work.w,
                                             first),
              0);
    EXPECT_EQ(first[0], 0);
    EXPECT_EQ(first[1], 12);
    EXPECT_EQ(f.work.w.nfacets, 12 + 3);
}

} // namespace

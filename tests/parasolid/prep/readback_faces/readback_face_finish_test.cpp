// Read-back bodies finished: small edges taken out with their vertices merged, the closed-face
// split switched off by KWC_VALIDATE, face surfaces extended to their edge curves.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "gco/store/curve_records.h"
#include "gco/store/surface_records.h"
#include "gco/store/topology_records.h"
#include "geometry/face_prep/facet_settings.h"
#include "parasolid/prep/readback_faces/readback_face_finish.h"
#include "tests/support/progress_capture.h"
#include "tests/support/store/slot_block.h"

namespace {

// Builds small stores by hand, runs the finishing steps on them and reads the slots back.
// Small_Edge_Model has two faces sharing one very short edge; its tests give the whole slot range
// to a removal call, or a brep to finish_read_back_brep, then look at slot types, vertex lists and
// entry counts. Extension_Model has one face with (u,v) curves for extend_surface_for_trim.
// Records name one another by slot id, so an entity is added before its id is used, and the links
// back from vertices to edges and from edges to faces are filled in afterwards.
GCO_String* segment(double x0, double y0, double x1, double y1)
{
    const double p[6] = {x0, y0, 0, x1, y1, 0};
    return create_string(GCO_STRING_SEGMENT_ARRAY, p, GCO_STRING_END);
}

// Two faces sharing a short edge from (0,0) to (gap, 0); each face has `uses` entries: the short
// edge and uses - 1 others of length 1 (their vertices apart from everything else).
struct Small_Edge_Model {
    Slot_Block b;
    int v0 = 0, v1 = 0, small = 0, faces[2] = {0, 0};
    std::vector<int> others;
    // With uses = 5 there are eight other edges: seven start at v0 and one, the first of the
    // second face, at v1. That one has to change its vertex when v1 is merged into v0.
    Small_Edge_Model(double gap, int uses)
    {
        const double o0[3] = {0, 0, 0}, o1[3] = {gap, 0, 0};
        v0 = b.add(GCO_VERTEX, create_vertex(GCO_VERTEX_FULL, o0, -1, 0, nullptr));
        v1 = b.add(GCO_VERTEX, create_vertex(GCO_VERTEX_FULL, o1, -1, 0, nullptr));
        const int curve = b.add(GCO_STRING, segment(0, 0, gap, 0));
        // No face exists yet, so both face places start at -1; they are filled at the end of each
        // turn of the face loop.
        const int32_t none[2] = {-1, -1}, ends[2] = {v0, v1};
        small = b.add(GCO_EDGE, create_edge(GCO_EDGE_FULL, curve, 0, none, ends));
        link(v0, small), link(v1, small);
        for (int f = 0; f < 2; ++f) {
            std::vector<int> entries = {small};
            for (int k = 1; k < uses; ++k) {
                // Each other edge starts at v0 or v1 so the merge has edges to move.
                const int from = k == 1 ? (f == 0 ? v0 : v1) : v0;
                const double far[3] = {10.0 + f + k, 5, 0};
                // Far ends get a vertex each even where they coincide: k = 2 of the first face and
                // k = 1 of the second both end at (12, 5).
                const int end =
                    b.add(GCO_VERTEX, create_vertex(GCO_VERTEX_FULL, far, -1, 0, nullptr));
                const int c = b.add(GCO_STRING, segment(0, 0, 10.0 + f + k, 5));
                const int32_t ve[2] = {from, end};
                const int e = b.add(GCO_EDGE, create_edge(GCO_EDGE_FULL, c, 0, none, ve));
                link(from, e), link(end, e);
                others.push_back(e);
                entries.push_back(e);
            }
            GCO_Face* face = create_face(GCO_FACE_FULL, 0, 0, 1, uses, 1);
            face->nedges[0] = uses;
            for (int i = 0; i < uses; ++i) face->edgeptr[i] = entries[i];
            faces[f] = b.add(GCO_FACE, face);
            // The short edge is in the entries of both faces, so it passes here twice and takes
            // both face ids; the others take one.
            for (int e : entries) {
                GCO_Edge* edge = b.rec<GCO_Edge>(e);
                edge->faceid[edge->nface++] = faces[f];
            }
        }
    }
    // Grows the vertex's list by one place per call, so its capacity is just ncurves. realloc
    // treats a null list as a first allocation.
    void link(int v, int e)
    {
        GCO_Vertex* vx = b.rec<GCO_Vertex>(v);
        vx->edgelist =
            static_cast<int32_t*>(std::realloc(vx->edgelist, sizeof(int32_t) * (vx->ncurves + 1)));
        vx->edgelist[vx->ncurves++] = e;
    }
    GCO_Data* slots() { return b.block()->gco_data; }
    int count() { return b.block()->num_ents; }
};

// The figures in the table are the sum of the squared distances from the mid point to the two
// ends: 2 x (4e-5)^2 = 3.2e-9 for a gap of 8e-5, and 2 x (5e-5)^2 = 5e-9 for 1e-4.
TEST(Small_Read_Back_Edges, GoWhenBothFacesHaveFiveUsesAndTheMidPointIsCloseEnough)
{
    struct Case {
        double gap;
        int uses;
        bool removed;
    } cases[] = {
        {8e-5, 5, true},  // mid point 4e-5 from both ends: 3.2e-9 below 5e-9
        {8e-5, 3, false}, // a triangle keeps it
        {1e-4, 5, false}, // 5e-5 from both: exactly 5e-9 stays
    };
    for (const Case& c : cases) {
        Small_Edge_Model m(c.gap, c.uses);
        // Set inside the lambda, because stdout_of hands back the printed text; -1 cannot pass for
        // success if the call is not reached.
        int rc = -1;
        // The faces hold no (u,v) curves: the edge's entries go with no free of a missing one.
        const std::string log = quillon_test::stdout_of([&] {
            rc = remove_small_read_back_edges(m.slots(), 0, m.count(), READBACK_SMALL_EDGE_TOL);
        });
        ASSERT_EQ(rc, 0);
        EXPECT_FALSE(quillon_test::has_free_error(log)) << log;
        GCO_Data& edge = m.slots()[m.small];
        // Type 0 marks an emptied slot. The slot itself stays in the block, so the ids held by
        // other records keep their meaning.
        EXPECT_EQ(edge.header->entity_type == 0, c.removed) << c.gap << " " << c.uses;
        if (!c.removed) continue;
        EXPECT_LT(edge.he_id, 0);
        EXPECT_EQ(m.slots()[m.v1].header->entity_type, 0) << "the second vertex merged away";
        for (int f : m.faces) EXPECT_EQ(m.b.rec<GCO_Face>(f)->nedges[0], c.uses - 1);
        // The kept vertex lists every other edge of both once, and they all point to it.
        const GCO_Vertex* v = m.b.rec<GCO_Vertex>(m.v0);
        std::vector<int> listed(v->edgelist, v->edgelist + v->ncurves);
        // adjacent_find compares neighbours only, so equal ids must be brought side by side first.
        std::sort(listed.begin(), listed.end());
        EXPECT_TRUE(std::adjacent_find(listed.begin(), listed.end()) == listed.end());
        EXPECT_EQ(std::count(listed.begin(), listed.end(), m.small), 0);
        for (int e : m.others) {
            const GCO_Edge* oe = m.b.rec<GCO_Edge>(e);
            EXPECT_NE(oe->vertid[0], m.v1);
            if (oe->vertid[0] == m.v0) {
                EXPECT_EQ(std::count(listed.begin(), listed.end(), e), 1);
            }
        }
    }
}

// Gap and uses are those of the case that loses its edge above, but here both faces lie on a
// plane: the call still returns 0 and the edge stays.
TEST(Small_Read_Back_Edges, WithoutReadNurbsOnlyParametricFacesLoseThem)
{
    Small_Edge_Model m(8e-5, 5);
    const double org[3] = {0, 0, 0}, u[3] = {1, 0, 0}, v[3] = {0, 1, 0};
    const int plane =
        m.b.add(GCO_PLANE, create_plane(GCO_PLANE_FULL, 0.0, 0.0, 1.0, 0.0, org, u, v));
    for (int f : m.faces) m.b.rec<GCO_Face>(f)->surfid = plane;
    ASSERT_EQ(remove_small_parametric_edges(m.slots(), 0, m.count(), READBACK_SMALL_EDGE_TOL), 0);
    EXPECT_EQ(m.slots()[m.small].header->entity_type, GCO_EDGE);
}

TEST(Closed_Face_Split, KwcValidateOffSkipsTheSplitOnly)
{
    setenv("KWC_VALIDATE", "OFF", 1);
    // The environment belongs to the whole process, so the variable is unset and reread at the end
    // for the tests that follow. The checks in between are EXPECT, which do not return, so a
    // failed one still reaches that cleanup.
    reread_facet_environment();
    Small_Edge_Model m(8e-5, 5);
    const int32_t nfaces[1] = {2}, ids[2] = {m.faces[0], m.faces[1]};
    const int brep = m.b.add(GCO_BREP, create_bsolid(GCO_BSOLID_FULL, 0, 1, nfaces, ids));
    // Taken after the brep is added, so it is the index just past the last used slot. Coming back
    // unchanged shows that no entity was appended.
    int next = m.count(), rc = -1;
    const std::string log =
        quillon_test::stdout_of([&] { rc = finish_read_back_brep(m.b.block(), brep, 0, &next); });
    EXPECT_EQ(rc, 0);
    EXPECT_FALSE(quillon_test::has_free_error(log)) << log;
    EXPECT_EQ(next, m.count());
    EXPECT_EQ(m.slots()[m.small].header->entity_type, 0) << "the small edge went all the same";
    EXPECT_EQ(m.b.rec<GCO_Brep>(brep)->nfaces[0], 2);
    unsetenv("KWC_VALIDATE");
    reread_facet_environment();
}

// A face on the bilinear psurface over [0, 1]^2 whose (u,v) square reaches u high + over.
struct Extension_Model {
    Slot_Block b;
    int face = 0, surface = 0;
    Extension_Model(double over, bool cylinder)
    {
        if (cylinder) {
            const double c[3] = {0, 0, 0}, r[3] = {1, 0, 0}, a[3] = {0, 0, 1};
            surface = b.add(GCO_CYLINDER, create_cylinder(GCO_CYLINDER_FULL, 1.0, c, r, a));
        } else {
            // Four values per control point, the last being the weight, with u running fastest:
            // (u, v) maps to the point (u, v, 0).
            const double pts[16] = {0, 0, 0, 1, 1, 0, 0, 1, 0, 1, 0, 1, 1, 1, 0, 1};
            const double k[2] = {0, 1}, origin[3] = {0, 0, 0};
            surface = b.add(GCO_PSURFACE, create_psurface(GCO_PSURFACE_NURBS, 1, 1, 2, 2, pts, 0.0,
                                                          k, k, origin, 0, 0, 0, 0, 0, 0, 0));
        }
        const double h = cylinder ? 6.283185307179586 : 1.0;
        // The fifth corner repeats the first, so that i + 1 closes the loop at i = 3. Only the
        // high u side can leave the unit square; the others stay at 0.1 and 0.9.
        const double x[5] = {0.1, 1 + over, 1 + over, 0.1, 0.1}, y[5] = {0.1, 0.1, 0.9, 0.9, 0.1};
        GCO_Face* f = create_face(GCO_FACE_FULL, 0, surface, 1, 4, 1);
        f->nedges[0] = 4;
        for (int i = 0; i < 4; ++i) {
            f->edgeptr[i] = 100 + i; // edge ids: only their sign matters here
            const double pts[8] = {x[i] * (cylinder ? 1 : h), y[i], 0, 1, x[i + 1], y[i + 1], 0, 1};
            const double k[2] = {0, 1}, o[3] = {0, 0, 0}, ext[2] = {0, 1};
            f->edgecurve[i] =
                create_pcurve(GCO_PCURVE_NURBS, 1, 2, pts, k, o, 0, ext, 0, 0, 0, 1, 0);
        }
        face = b.add(GCO_FACE, f);
    }
};

TEST(Surface_Extension, APsurfaceIsExtendedWhenTheCurvesOverhangByMoreThan2e5OfTheRange)
{
    struct Case {
        double over;
        double u_high;
    } cases[] = {{3e-5, 1 + 3e-5}, {1.5e-5, 1.0}};
    // The u range is 1, so the limit is 2e-5: an overhang of 3e-5 moves the high end to 1.00003,
    // while 1.5e-5 leaves it at 1.
    for (const Case& c : cases) {
        Extension_Model m(c.over, false);
        ASSERT_EQ(extend_surface_for_trim(m.b.block(), m.face), 0);
        const GCO_Psurface* ps = m.b.rec<GCO_Psurface>(m.surface);
        // Index of the last u knot: 2 columns of degree 1 have 2 + 1 - 1 = 2 knots, so it is 1.
        EXPECT_NEAR(ps->uknots[ps->ncols + ps->degree_u - 2], c.u_high, 1e-12) << c.over;
    }
}

// The overhang of 0.5 is far above what extends a psurface, yet the call returns 0 and the radius
// is unchanged.
TEST(Surface_Extension, ACylinderIsLeftAsItIs)
{
    Extension_Model m(0.5, true);
    ASSERT_EQ(extend_surface_for_trim(m.b.block(), m.face), 0);
    EXPECT_DOUBLE_EQ(m.b.rec<GCO_Cylinder>(m.surface)->radius, 1.0);
}

} // namespace

// The facet data of a solid stored as attribute rows.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "gco/store/attributes.h"
#include "gco/store/gco_header.h"
#include "gco/store/topology_records.h"
#include "geometry/face_prep/facet_settings.h"
#include "geometry/facets/facet_work.h"
#include "geometry/facets/solid_prep/solid_facet_data.h"
#include "runtime/settings.h"
#include "tests/support/breps/brep_fixtures.h"
#include "tests/support/geometry/surface_kernel_fixtures.h"

using namespace brep_fixtures;
using surface_test::Log_Capture;

namespace {

// A solid's facet run gets this tolerance through Settings_Guard, and several tests compare
// surf_facet_tol with it after the call, which shows that init_face_fsurf_grid leaves the global
// as it found it even when it fails.
constexpr double kTol = 0.01;

// Sets the global tolerance for one test and clears the global settings when the scope ends,
// including when an ASSERT returns early. Tests that loop over cases build one inside the loop, so
// each case starts from the same settings.
struct Settings_Guard {
    Settings_Guard() { surf_facet_tol = kTol; }
    ~Settings_Guard()
    {
        // The tolerance goes back to the unset mark and not to the value found on entry, so guards
        // may follow one another but must not be nested: the inner one would leave the outer scope
        // without a tolerance.
        surf_facet_tol = KVN_FACET_TOL_UNSET;
        reset_facet_settings();
        source_id_label[0] = '\0';
        set_facet_max_face_uv(0);
    }
};

// The row of a code on a slot: its flag, name, type and values (ints or doubles as doubles).
struct Row {
    // Stays false when the slot has no such row. The values are then empty, so comparing them with
    // an expected list fails cleanly, while indexing them first needs a check of the size.
    bool found = false;
    char flag = 0, type = 0;
    std::string name;
    std::vector<double> values;
};

// Copies the row out of the slot's attribute storage, so the result stays usable after a later
// call replaces the rows.
Row row_of(Brep_Model& m, int id, int code)
{
    Row r;
    int at = 0;
    if (find_attribute(m.slots(), id, code, &at) != 0) return r;
    const GCO_Attribute& a = m.slots()[id].attributes->rows[at];
    r.found = true;
    r.flag = a.unknown;
    r.type = a.value_type;
    r.name = a.name;
    // The row's type decides which member of each value is read, 'i' for the integer and anything
    // else for the double. Both end up as doubles, so that one Row can hold either kind.
    for (int k = 0; k < a.nvalues; ++k)
        r.values.push_back(a.value_type == 'i' ? a.values[k].i : a.values[k].d);
    return r;
}

// Counts the rows itself because find_attribute yields a single index and would hide a duplicate.
// A slot without attributes counts as 0.
int rows_with_code(Brep_Model& m, int id, int code)
{
    const GCO_Attributes* a = m.slots()[id].attributes;
    int n = 0;
    for (int k = 0; a != nullptr && k < a->count; ++k) n += a->rows[k].code == code ? 1 : 0;
    return n;
}

// The ids come out in ascending slot order, and the tests expect the solid's edge row to hold
// exactly this order. Slots without a header are passed over.
std::vector<int> edge_ids(Brep_Model& m)
{
    std::vector<int> ids;
    for (int id = 0; id < m.block.num_ents; ++id)
        if (m.slots()[id].header && m.slots()[id].header->entity_type == GCO_EDGE)
            ids.push_back(id);
    return ids;
}

// The origin is zero and the axes are unit x and y, so a (u,v) pair equals the point's x and y.
// The box is given as low u, low v, high u, high v.
Face_Spec plane_box(UvBox box)
{
    return plane_face(Vec3{0, 0, 0}, Vec3{1, 0, 0}, Vec3{0, 1, 0}, box);
}

} // namespace

// Two four-sided tiles with one common side have 4 + 4 - 1 = 7 edges. The test checks the rows on
// the solid, then those on each face, then those on each edge, and finally runs the call again to
// see that rows are replaced and not added.
TEST(SolidFacetData, EveryRowOnTheSolidItsFacesAndEdges)
{
    Settings_Guard guard;
    // two planar tiles sharing their middle edge
    Brep_Model m;
    ASSERT_EQ(build_one_shell_brep(tiles(plane_box(UvBox{0, 0, 10, 5}), 2, 1, 0), &m), 0);
    ASSERT_EQ(init_face_fsurf_grid(&m.block, 0), 0);
    const std::vector<int> edges = edge_ids(m);
    ASSERT_EQ(edges.size(), 7u);
    const Row header = row_of(m, 0, OGL_ATTR_SOLID_HEADER);
    // The number of faces comes first, then the number of edges.
    EXPECT_EQ(header.values, (std::vector<double>{2, 7}));
    EXPECT_EQ(header.name, "BREP_SOL_OGL_DATA_HEADER");
    EXPECT_EQ(header.flag, 'u');
    EXPECT_EQ(header.type, 'i');
    EXPECT_EQ(row_of(m, 0, OGL_ATTR_SOLID_EDGES).values,
              std::vector<double>(edges.begin(), edges.end()));
    for (int face : m.face_ids) {
        EXPECT_EQ(row_of(m, face, OGL_ATTR_FACE_NEDGES).values, (std::vector<double>{4}));
        // Eight values for four edges: the first four are the edges' ids in loop order, the last
        // four are their positions in the solid's edge list. Looking such a position up in that
        // list must lead back to the same id.
        const Row list = row_of(m, face, OGL_ATTR_FACE_EDGES);
        ASSERT_EQ(list.values.size(), 8u);
        const GCO_Face* f = m.rec<GCO_Face>(face);
        for (int k = 0; k < 4; ++k) {
            EXPECT_EQ(list.values[k], f->edgeptr[k]);
            EXPECT_EQ(edges[static_cast<int>(list.values[4 + k])], f->edgeptr[k]); // solid order
        }
        EXPECT_EQ(list.name, "BREP_FACE_OGL_EDGE_LIST");
    }
    int shared = 0;
    for (size_t e = 0; e < edges.size(); ++e) {
        const Row data = row_of(m, edges[e], OGL_ATTR_EDGE_DATA);
        ASSERT_EQ(data.values.size(), 6u);
        const int n = static_cast<int>(data.values[0]);
        EXPECT_EQ(n, 2); // straight: one segment
        EXPECT_EQ(data.values[1], n);
        // A negative sixth value means that the edge has no second face. Of the seven edges just
        // the common one has two, which is why the count must end at 1.
        const bool two = data.values[5] >= 0;
        shared += two ? 1 : 0;
        if (!two) {
            EXPECT_EQ(data.values[3], -1); // one face: no second position
        }
        EXPECT_EQ(row_of(m, edges[e], OGL_ATTR_EDGE_CURVE_T).values, (std::vector<double>{0, 1}));
        // Room is kept for a (u,v) pair per point on each of two faces, so the size is 4n even for
        // an edge with one face. With n = 2 that makes 8 values.
        EXPECT_EQ(row_of(m, edges[e], OGL_ATTR_EDGE_UV).values.size(), 4u * n);
        EXPECT_EQ(row_of(m, edges[e], OGL_ATTR_EDGE_TPT).values.size(), 10u);
        EXPECT_EQ(row_of(m, edges[e], OGL_ATTR_EDGE_IPTS).values.size(), static_cast<size_t>(n));
        EXPECT_EQ(row_of(m, edges[e], OGL_ATTR_EDGE_TPT).type, 'd');
    }
    EXPECT_EQ(shared, 1);
    // a second call replaces every row
    ASSERT_EQ(init_face_fsurf_grid(&m.block, 0), 0);
    for (int code : {OGL_ATTR_SOLID_HEADER, OGL_ATTR_SOLID_EDGES})
        EXPECT_EQ(rows_with_code(m, 0, code), 1);
    // The second face and the fourth edge stand for the others here; a count of 2 would mean that
    // the second call had appended its rows.
    for (int code : {OGL_ATTR_FACE_NEDGES, OGL_ATTR_FACE_EDGES})
        EXPECT_EQ(rows_with_code(m, m.face_ids[1], code), 1);
    for (int code : {OGL_ATTR_EDGE_DATA, OGL_ATTR_EDGE_CURVE_T, OGL_ATTR_EDGE_UV, OGL_ATTR_EDGE_TPT,
                     OGL_ATTR_EDGE_IPTS})
        EXPECT_EQ(rows_with_code(m, edges[3], code), 1);
    EXPECT_EQ(surf_facet_tol, kTol);
}

// A tenth of the tolerance 0.01 is a chord error of 0.001, which on radius 10 is the ratio 1e-4.
// That allows steps of about 0.02828 rad, and 1.8 / 0.02828 = 63.6 rounds up to 64 steps, hence 65
// points.
TEST(SolidFacetData, CurvedEdgesTakeTheirPointsAtATenthOfTheTolerance)
{
    Settings_Guard guard;
    Brep_Model m;
    ASSERT_EQ(build_one_shell_brep({cylinder_face(10, Vec3{0, 0, 0}, UvBox{0, 0.2, 5, 2.0})}, &m),
              0);
    ASSERT_EQ(init_face_fsurf_grid(&m.block, 0), 0);
    // Entry 1 of the loop is the side at u = 5, where v runs from 0.2 to 2.0. On this cylinder v
    // is the angle, so this side is an arc.
    const GCO_Face* f = m.rec<GCO_Face>(m.face_ids[0]);
    // the arc of 1.8 rad at R 10: steps of 2 acos(1 - 1e-4), 64 of them
    const Row arc = row_of(m, f->edgeptr[1], OGL_ATTR_EDGE_DATA);
    EXPECT_EQ(arc.values[0], 65);
    const Row uv = row_of(m, f->edgeptr[1], OGL_ATTR_EDGE_UV);
    // Only the first 65 pairs are read, those of the edge's one face. The u value must stay at 5
    // while v advances in equal steps.
    for (int i = 0; i < 65; ++i) {
        EXPECT_NEAR(uv.values[2 * i], 5.0, 1e-9);
        EXPECT_NEAR(uv.values[2 * i + 1], 0.2 + 1.8 * i / 64, 1e-6) << i;
    }
    // the start vertex's point opens the list, the end vertex's closes it
    const Row ipts = row_of(m, f->edgeptr[1], OGL_ATTR_EDGE_IPTS);
    // The four corner vertices take the solid's point indices 0 to 3, so an index below 4 is a
    // vertex and the points inside the arc start at 4.
    EXPECT_LT(ipts.values.front(), 4);
    EXPECT_LT(ipts.values.back(), 4);
    EXPECT_GE(ipts.values[1], 4);
}

TEST(SolidFacetData, EntriesWithoutGeometryAreLeftOut)
{
    Settings_Guard guard;
    Brep_Model m;
    ASSERT_EQ(build_one_shell_brep({plane_box(UvBox{0, 0, 10, 5})}, &m), 0);
    // a fifth entry without an edge where the loop closes, its (u,v) curve of no length
    GCO_Face* old = m.rec<GCO_Face>(m.face_ids[0]);
    // The replacement face has one loop of five entries on the same surface. It takes over the
    // four real sides and gets a fifth that closes the loop without an edge.
    GCO_Face* f = create_face(GCO_FACE_FULL, 0, old->surfid, 1, 5, 1);
    f->nedges[0] = 5;
    for (int k = 0; k < 4; ++k) {
        f->edgeptr[k] = old->edgeptr[k];
        f->direction[k] = old->direction[k];
        f->edgecurve[k] = old->edgecurve[k];
        // The curve now belongs to the new face. Clearing the old pointer before free_face keeps
        // one curve from having two owners.
        old->edgecurve[k] = nullptr;
    }
    f->edgecurve[4] = uv_segment(0, 0, 0, 0);
    free_face(&old);
    // The slot must point at the new face before the next call, since the face it held has just
    // been freed.
    m.slots()[m.face_ids[0]].entity = f;
    ASSERT_EQ(init_face_fsurf_grid(&m.block, 0), 0);
    // Four and not five: the entry without an edge is missing from the count, and the edge list
    // keeps its 2 x 4 values.
    EXPECT_EQ(row_of(m, m.face_ids[0], OGL_ATTR_FACE_NEDGES).values, (std::vector<double>{4}));
    EXPECT_EQ(row_of(m, m.face_ids[0], OGL_ATTR_FACE_EDGES).values.size(), 8u);
}

// The same displacement is tried at two sizes on a side of length 1. A gap of 0.5 must warn and
// one of 0.2 must not, so the limit lies between these two shares of the curve's length.
TEST(SolidFacetData, GapsBetweenUvCurvesWarnWhenLargeAgainstTheCurves)
{
    for (double gap : {0.5, 0.2}) {
        Settings_Guard guard;
        Log_Capture log;
        std::snprintf(source_id_label, sizeof source_id_label, "%s", "CATIA id");
        Brep_Model m;
        ASSERT_EQ(build_one_shell_brep({plane_box(UvBox{0, 0, 1, 1})}, &m), 0);
        // the second side's (u,v) curve, of length 1, moved up by the gap
        m.rec<GCO_Face>(m.face_ids[0])->edgecurve[1]->origin.y += gap;
        // The return value is left unchecked, as this test is about the message alone.
        init_face_fsurf_grid(&m.block, 0);
        // The edge number in the message counts from zero: edge 1 is the second side, the one
        // whose curve was moved. The label set above stands before both ids.
        const std::string warning = "Warning - face parametric edge curve discontuity - face CATIA "
                                    "id 1 edge 1\nSurface CATIA id 2\n";
        // One comparison covers both directions, the warning being present for 0.5 and absent for
        // 0.2.
        EXPECT_EQ(log.has(warning), gap == 0.5) << gap;
    }
}

// The face grid uses the whole tolerance: 2 acos(1 - 0.01 / 10) = 0.0894502, and 5.2 / 0.0894502 =
// 58.1 rounds up to 59 steps, so 60 values. The limit's size is compared with the grid and its
// sign picks the outcome: a positive limit thins the grid, a negative one rejects the face and
// fails the call.
TEST(SolidFacetData, FaceGridLimitThinsOrRejects)
{
    // a surface of revolution whose face grid is 60 x 30: a generator arc of R 10 over 5.2 rad
    // (59 steps of 0.0894502) turned by 1.47 rad at up to 29.99 from the axis (29 steps)
    const Face_Spec spec = srev_face(20, 0, 10, -2.6, 2.6, 0, 1.47, UvBox{-2.6, 0, 2.6, 1.47});
    struct Case {
        int limit, rc;
        const char* message;
    };
    // 60 is the boundary case: a grid exactly as large as the limit passes without a message.
    const Case cases[] = {
        {40, 0, "ERROR: irregular face data (nuvals=60, nvvals=30), reset to user max (40)\n"},
        {-40, -1, "ERROR: irregular face data (nuvals=60, nvvals=30) - skipping face\n"},
        {60, 0, nullptr},
    };
    for (const Case& c : cases) {
        Settings_Guard guard;
        Log_Capture log;
        // Has to come after the guard is built and before the call; the guard's destructor puts
        // the limit back to 0 for the next case.
        set_facet_max_face_uv(c.limit);
        Brep_Model m;
        ASSERT_EQ(build_one_shell_brep({spec}, &m), 0);
        EXPECT_EQ(init_face_fsurf_grid(&m.block, 0), c.rc) << c.limit;
        if (c.message) {
            EXPECT_TRUE(log.has(c.message)) << log.text();
        } else {
            EXPECT_FALSE(log.has("irregular face data"));
        }
        // The solid's header row exists exactly when the call succeeds, so a rejected face leaves
        // no header behind.
        EXPECT_EQ(row_of(m, 0, OGL_ATTR_SOLID_HEADER).found, c.rc == 0);
        EXPECT_EQ(surf_facet_tol, kTol);
    }
}

// The thinning works in place and picks existing values instead of computing new ones. With 60
// values cut to 40, entry j takes old entry j x 59 / 39, rounded: entry 1 comes from 1.51, so old
// entry 2 with value 0.2, and entry 39 comes from old entry 59.
TEST(SolidFacetData, ThinnedGridKeepsItsEndsAndSpreadsOverTheRange)
{
    std::vector<double> g(60);
    for (int i = 0; i < 60; ++i) g[i] = 0.1 * i;
    int n = 60;
    ASSERT_EQ(thin_face_grid(g.data(), &n, 40), 0);
    ASSERT_EQ(n, 40);
    EXPECT_DOUBLE_EQ(g[0], 0.0);
    EXPECT_DOUBLE_EQ(g[39], 5.9); // the far end of the face stays in the grid
    for (int j = 1; j < 40; ++j) {
        // The stride 59 / 39 is greater than 1, so no two entries round to the same source and the
        // grid stays strictly increasing.
        EXPECT_GT(g[j], g[j - 1]);
        EXPECT_NEAR(g[j], 0.1 * std::lround(j * 59.0 / 39.0), 1e-12);
    }
    // A grid already below the limit keeps its count, and the call still reports success.
    int m = 10;
    EXPECT_EQ(thin_face_grid(g.data(), &m, 40), 0);
    EXPECT_EQ(m, 10);
}

// Built slot by slot: solid 0, face 1, plane 2, edge 3, circle 4 and vertex 5. The edge names
// vertex 5 as both its start and its end, and its second face is -1.
TEST(SolidFacetData, ClosedEdgeHasItsVertexAtBothEnds)
{
    Settings_Guard guard;
    surface_test::Block b(6);
    b.put(2, GCO_PLANE, surface_test::plane_xy());
    const double centre[3] = {0, 0, 0};
    b.put(4, GCO_CONIC, create_conic(GCO_CONIC_ARC, centre, 2.0, 0.0, 6.283185307179586, nullptr));
    const int32_t faces[2] = {1, -1}, verts[2] = {5, 5}, edges[1] = {3};
    b.put(3, GCO_EDGE, create_edge(GCO_EDGE_FULL, 4, 1, faces, verts));
    // The point at angle 0 on the circle of radius 2, where the arc starts and ends.
    const double p[3] = {2, 0, 0};
    b.put(5, GCO_VERTEX, create_vertex(GCO_VERTEX_FULL, p, 0, 1, edges));
    // the disc's (u,v) loop: a 64-sided polygon through the circle's points
    std::vector<double> pts, knots;
    // Runs to 64 inclusive, which gives 65 points with the last one back at the first, so that the
    // loop closes. Each point carries a fourth value, its weight of 1.
    for (int i = 0; i <= 64; ++i) {
        const double a = 6.283185307179586 * i / 64;
        pts.insert(pts.end(), {2 * std::cos(a), 2 * std::sin(a), 0, 1});
        knots.push_back(i);
    }
    const double origin[3] = {0, 0, 0}, ext[2] = {0, 64};
    GCO_Face* f = create_face(GCO_FACE_FULL, 0, 2, 1, 1, 1);
    f->nedges[0] = 1;
    f->edgeptr[0] = 3;
    f->direction[0] = 1;
    f->edgecurve[0] = create_pcurve(GCO_PCURVE_NURBS, 1, 65, pts.data(), knots.data(), origin, 0,
                                    ext, 0, 0, 1, 0, 0);
    b.put(1, GCO_FACE, f);
    const int32_t nfaces[1] = {1}, face_ids[1] = {1};
    b.put(0, GCO_BREP, create_bsolid(GCO_BSOLID_FULL, 1, 1, nfaces, face_ids));
    ASSERT_EQ(init_face_fsurf_grid(&b.b, 0), 0);
    int at = 0;
    ASSERT_EQ(find_attribute(b.slots(), 3, OGL_ATTR_EDGE_IPTS, &at), 0);
    const GCO_Attribute& ipts = b.slots()[3].attributes->rows[at];
    // The solid's single vertex has point index 0, and it must both open and close the list.
    EXPECT_EQ(ipts.values[0].i, 0);
    EXPECT_EQ(ipts.values[ipts.nvalues - 1].i, 0);
    EXPECT_GT(ipts.nvalues, 20);
}

// Each case damages one reference in a sound one-face model. Some ids lie beyond the block, others
// are in range but name an entity of the wrong kind, so a range check alone would not catch them
// all.
TEST(SolidFacetData, BadIdsFailTheSolidAndStoreNothing)
{
    struct Case {
        const char* what;
        // The lambdas capture nothing, which lets them convert to this plain function pointer.
        void (*corrupt)(Brep_Model& m);
    };
    const Case cases[] = {
        {"face list names a surface",
         [](Brep_Model& m) {
             m.rec<GCO_Brep>(0)->faceid[0] = m.rec<GCO_Face>(m.face_ids[0])->surfid;
         }},
        {"loop names a curve",
         [](Brep_Model& m) {
             GCO_Face* f = m.rec<GCO_Face>(m.face_ids[0]);
             f->edgeptr[2] = m.rec<GCO_Edge>(f->edgeptr[2])->curvid;
         }},
        {"edge names a vertex beyond the block",
         [](Brep_Model& m) {
             m.rec<GCO_Edge>(m.rec<GCO_Face>(m.face_ids[0])->edgeptr[1])->vertid[1] = 9999;
         }},
        {"edge names a curve as vertex",
         [](Brep_Model& m) {
             GCO_Edge* e = m.rec<GCO_Edge>(m.rec<GCO_Face>(m.face_ids[0])->edgeptr[1]);
             e->vertid[0] = e->curvid;
         }},
        {"edge names a surface as face",
         [](Brep_Model& m) {
             const GCO_Face* f = m.rec<GCO_Face>(m.face_ids[0]);
             m.rec<GCO_Edge>(f->edgeptr[0])->faceid[0] = f->surfid;
         }},
        {"vertex lists an edge beyond the block",
         [](Brep_Model& m) {
             const GCO_Edge* e = m.rec<GCO_Edge>(m.rec<GCO_Face>(m.face_ids[0])->edgeptr[0]);
             // Here the edge and the face are intact and just the vertex's link back to its edges
             // is wrong; that too must fail the solid.
             m.rec<GCO_Vertex>(e->vertid[0])->edgelist[0] = 123456;
         }},
        {"face slot marked invalid", [](Brep_Model& m) { m.slots()[m.face_ids[0]].he_id = -1; }},
        {"face names a vertex as surface",
         [](Brep_Model& m) {
             GCO_Face* f = m.rec<GCO_Face>(m.face_ids[0]);
             f->surfid = m.rec<GCO_Edge>(f->edgeptr[0])->vertid[0];
         }},
        {"face names a surface beyond the block",
         [](Brep_Model& m) { m.rec<GCO_Face>(m.face_ids[0])->surfid = 4096; }},
        {"edge names a vertex as curve",
         [](Brep_Model& m) {
             GCO_Edge* e = m.rec<GCO_Edge>(m.rec<GCO_Face>(m.face_ids[0])->edgeptr[1]);
             e->curvid = e->vertid[0];
         }},
    };
    for (const Case& c : cases) {
        Settings_Guard guard;
        Log_Capture log;
        Brep_Model m;
        ASSERT_EQ(build_one_shell_brep({cylinder_face(10, Vec3{0, 0, 0}, UvBox{0, 0.2, 5, 2})}, &m),
                  0);
        // The damage is done after the build has succeeded, so the failure that follows comes from
        // the facet preparation.
        c.corrupt(m);
        EXPECT_EQ(init_face_fsurf_grid(&m.block, 0), -1) << c.what;
        EXPECT_FALSE(row_of(m, 0, OGL_ATTR_SOLID_HEADER).found) << c.what;
        // The tolerance has to be back in place on the failing paths as well.
        EXPECT_EQ(surf_facet_tol, kTol) << c.what;
    }
    Settings_Guard guard;
    Brep_Model m;
    ASSERT_EQ(build_one_shell_brep({plane_box(UvBox{0, 0, 1, 1})}, &m), 0);
    // The id is valid, but its slot holds a face where the call needs a solid.
    EXPECT_EQ(init_face_fsurf_grid(&m.block, m.face_ids[0]), -1); // not a solid
    EXPECT_EQ(init_face_fsurf_grid(&m.block, 999), -1);
}

// The empty log matters as much as the return code: none of the thousand faces may raise a
// warning.
TEST(SolidFacetData, ThousandFacesOfEveryKind)
{
    Settings_Guard guard;
    Log_Capture log;
    Brep_Model m;
    ASSERT_EQ(build_one_shell_brep(thousand_face_specs(), &m), 0);
    ASSERT_EQ(m.face_ids.size(), 1000u);
    EXPECT_EQ(init_face_fsurf_grid(&m.block, 0), 0);
    EXPECT_EQ(row_of(m, 0, OGL_ATTR_SOLID_HEADER).values[0], 1000);
    EXPECT_EQ(log.text(), "");
}

TEST(SolidFacetData, DiagnosticsNameVerticesAndWrapLongPointLists)
{
    Settings_Guard guard;
    Log_Capture log;
    solid_diags = 1;
    Brep_Model m;
    ASSERT_EQ(build_one_shell_brep({cylinder_face(10, Vec3{0, 0, 0}, UvBox{0, 0.2, 5, 2.0})}, &m),
              0);
    ASSERT_EQ(init_face_fsurf_grid(&m.block, 0), 0);
    const std::string t = log.text();
    // Entity 3 is the first vertex met and so gets solid vertex number 0.
    EXPECT_NE(t.find("vertex  3 -> solid vertex 0\n"), std::string::npos) << t.substr(0, 400);
    const int arc_curve = m.rec<GCO_Edge>(m.rec<GCO_Face>(m.face_ids[0])->edgeptr[1])->curvid;
    // the arc's 65 point indices: 13 to a line (23 + 13 x 4 > 74)
    const std::string head = "curve  " + std::to_string(arc_curve) + " verts ";
    const size_t at = t.find(head);
    ASSERT_NE(at, std::string::npos);
    // A wrapped line ends in a blank and a newline, so the text up to there holds the first line's
    // numbers only.
    const size_t end = t.find(" \n", at);
    const std::string first_line = t.substr(at + head.size(), end - at - head.size());
    int numbers = 0;
    // Counts the starts of numbers: a character that is not a blank and stands at the beginning or
    // after a blank. The width of the padding therefore doesn't matter.
    for (size_t k = 0; k < first_line.size(); ++k)
        numbers += first_line[k] != ' ' && (k == 0 || first_line[k - 1] == ' ') ? 1 : 0;
    EXPECT_EQ(numbers, 13);
    EXPECT_NE(t.find("curve " + std::to_string(arc_curve) + " - vertices "), std::string::npos);
}

TEST(SolidFacetData, EdgeMissingFromItsVertexListIsLinkedAgain)
{
    Settings_Guard guard;
    Brep_Model m;
    ASSERT_EQ(build_one_shell_brep({plane_box(UvBox{0, 0, 10, 5})}, &m), 0);
    const int edge = m.rec<GCO_Face>(m.face_ids[0])->edgeptr[0];
    const int start = m.rec<GCO_Edge>(edge)->vertid[0];
    GCO_Vertex* v = m.rec<GCO_Vertex>(start);
    // the bottom side leaves its start vertex's list
    int kept = 0;
    // Closes the gap in place. The write position never passes the read position, so no entry is
    // overwritten before it has been looked at.
    for (int k = 0; k < v->ncurves; ++k)
        if (v->edgelist[k] != edge) v->edgelist[kept++] = v->edgelist[k];
    v->ncurves = kept;
    ASSERT_EQ(init_face_fsurf_grid(&m.block, 0), 0);
    const Row ipts = row_of(m, edge, OGL_ATTR_EDGE_IPTS);
    const Row left = row_of(m, m.rec<GCO_Face>(m.face_ids[0])->edgeptr[3], OGL_ATTR_EDGE_IPTS);
    // An equal first index means that the bottom side was joined to the same solid vertex as the
    // left side, although the vertex no longer listed it.
    EXPECT_EQ(ipts.values.front(), left.values.front()); // both start at the corner (0, 0)
}

TEST(SolidFacetData, WorkArraysThatCannotBeHadFailTheSolid)
{
    Settings_Guard guard;
    Log_Capture log;
    Brep_Model m;
    ASSERT_EQ(build_one_shell_brep({cylinder_face(10, Vec3{0, 0, 0}, UvBox{0, 0.2, 5, 2.0})}, &m),
              0);
    // 2 x 130 points of 24 bytes even at 64 percent (3993 bytes) exceed the limit; every other
    // block of the preparation is smaller
    facet_allocation_byte_limit = 3000;
    // EXPECT and not ASSERT, because an ASSERT would return before the limit is cleared on the
    // next line. In full the block needs 2 x 130 x 24 = 6240 bytes, so both that request and the
    // reduced one go over 3000.
    EXPECT_EQ(init_face_fsurf_grid(&m.block, 0), -1);
    facet_allocation_byte_limit = 0;
    EXPECT_TRUE(log.has("Memory unavailable for reduced number - terminating\n"
                        "Initial data allocation failure\n"));
    EXPECT_FALSE(row_of(m, 0, OGL_ATTR_SOLID_HEADER).found);
}

// Faces divided along an iso line: the pieces, their boundaries, holes, surfaces and slots.
#include "geometry/face_split/face_splits.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <string>

#include "gco/attributes/transform_attributes.h"
#include "gco/store/gco_header.h"
#include "gco/store/memory/store_memory.h"
#include "geometry/curves/curve_edit.h"
#include "geometry/face_split/split_internal_domains.h"
#include "geometry/face_split/split_outer_domains.h"
#include "geometry/surfaces/surface_box.h"
#include "geometry/topology/face_access.h"
#include "tests/geometry/face_split/face_split_fixtures.h"

using namespace split_test;

namespace {

struct Split {
    int rc = -1, n_new = 0;
    int* ids = nullptr;
    ~Split() { std::free(ids); }
};

Split split(Model& m, int face, int e, double c)
{
    Split s;
    s.rc = process_split_face(&m.b, face, &m.next, e, c, &s.n_new, &s.ids);
    return s;
}

int count_type(Model& m, int type)
{
    int n = 0;
    for (int id = 0; id < m.next; ++id) n += m.type(id) == type;
    return n;
}

const std::vector<Uv> kUnitSquare = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};

} // namespace

TEST(ProcessSplitFace, UnitSquareAtHalfMakesTwoFacesSharingTheSplitLine)
{
    Model m;
    const int ps = m.add(GCO_PSURFACE, bilinear_like(1, 1, 1, 0.5));
    Face_Builder fb{m, ps};
    const int face = fb.face({kUnitSquare});
    m.link();
    m.solid({face});
    m[face].header->layer_number = 12;
    const int before = m.next;
    const Split s = split(m, face, 1, 0.5);
    ASSERT_EQ(s.rc, 0);
    ASSERT_EQ(s.n_new, 1);
    EXPECT_EQ(m.next, before + 11);
    EXPECT_EQ(count_type(m, GCO_EDGE), 7);
    EXPECT_EQ(count_type(m, GCO_VERTEX), 6);
    EXPECT_EQ(m.type(ps), GCO_EMPTY);
    EXPECT_EQ(m[ps].he_id, -1);
    const GCO_Face* low = m.rec<GCO_Face>(face);
    const GCO_Face* high = m.rec<GCO_Face>(s.ids[0]);
    ASSERT_EQ(low->ndom, 1);
    ASSERT_EQ(high->ndom, 1);
    EXPECT_EQ(low->nedges[0], 4);
    EXPECT_EQ(high->nedges[0], 4);
    EXPECT_EQ(low->solid, 0);
    EXPECT_EQ(high->solid, 0);
    const GCO_Header* h = m[s.ids[0]].header;
    EXPECT_EQ(h->entity_type, GCO_FACE);
    EXPECT_EQ(h->layer_number, 12);
    EXPECT_EQ(h->realm, 'm');
    EXPECT_EQ(h->status, 'y');
    EXPECT_EQ(h->visible, 'y');
    EXPECT_EQ(h->usage, 'g');
    // the split-line edge: made by the low face (direction 1), used back by the high one
    int line = -1;
    for (int k = 0; k < 4; ++k)
        if (low->edgeptr[k] > before) line = k;
    ASSERT_GE(line, 0);
    const int line_edge = low->edgeptr[line];
    EXPECT_EQ(low->direction[line], 1);
    const GCO_Edge* le = m.rec<GCO_Edge>(line_edge);
    EXPECT_EQ(le->nface, 2);
    EXPECT_EQ(le->faceid[0], face);
    EXPECT_EQ(le->faceid[1], s.ids[0]);
    bool found = false;
    for (int k = 0; k < 4; ++k)
        if (high->edgeptr[k] == line_edge) {
            found = true;
            EXPECT_EQ(high->direction[k], -1);
        }
    EXPECT_TRUE(found);
    // the low face lies in u <= 0.5 on its surface; the high face's curves follow its surface,
    // which starts at 0 again: u in 0 .. 0.5 there too
    UvBox lb{}, hb{};
    ASSERT_EQ(face_uv_box(low, &lb), 0);
    ASSERT_EQ(face_uv_box(high, &hb), 0);
    EXPECT_NEAR(lb.umin, 0.0, 1e-12);
    EXPECT_NEAR(lb.umax, 0.5, 1e-12);
    EXPECT_NEAR(hb.umin, 0.0, 1e-12);
    EXPECT_NEAR(hb.umax, 0.5, 1e-12);
    // each old edge names the face that holds it now
    for (const GCO_Face* f : {low, high}) {
        const int id = f == low ? face : s.ids[0];
        for (int k = 0; k < 4; ++k) {
            const GCO_Edge* e = m.rec<GCO_Edge>(f->edgeptr[k]);
            EXPECT_TRUE(e->faceid[0] == id || e->faceid[1] == id) << k;
        }
    }
}

namespace {

// The vertices and the 3D curve ends of a face's edges agree (each edge from its first vertex to
// its second along its curve).
void expect_edges_meet_vertices(Model& m, int face)
{
    const GCO_Face* f = m.rec<GCO_Face>(face);
    for (int k = 0; k < face_entry_total(f); ++k) {
        if (f->edgeptr[k] <= 0) continue;
        const GCO_Edge* e = m.rec<GCO_Edge>(f->edgeptr[k]);
        double ends[6];
        ASSERT_EQ(curve_end_points(m.slots(), e->curvid, ends), 0);
        for (int end = 0; end < 2; ++end) {
            const Vec3 v = m.rec<GCO_Vertex>(e->vertid[end])->org;
            EXPECT_NEAR(ends[3 * end], v.x, 1e-9) << "edge " << f->edgeptr[k] << " end " << end;
            EXPECT_NEAR(ends[3 * end + 1], v.y, 1e-9);
            EXPECT_NEAR(ends[3 * end + 2], v.z, 1e-9);
        }
    }
}

// Consecutive entries of every domain meet in (u, v).
void expect_closed_loops(const GCO_Face* f)
{
    for (int d = 0; d < f->ndom; ++d) {
        const int a = face_domain_start(f, d), n = f->nedges[d];
        for (int k = 0; k < n; ++k) {
            const Uv end = entry_ends(f, a + k).second,
                     start = entry_ends(f, a + (k + 1) % n).first;
            EXPECT_NEAR(end.u, start.u, 1e-9) << "domain " << d << " entry " << k;
            EXPECT_NEAR(end.v, start.v, 1e-9) << "domain " << d << " entry " << k;
        }
    }
}

} // namespace

TEST(ProcessSplitFace, LineOutsideTheFaceChangesNothing)
{
    for (double c : {-0.25, 1.5}) {
        Model m;
        const int ps = m.add(GCO_PSURFACE, bilinear_like(1, 2, 1));
        Face_Builder fb{m, ps};
        const int face = fb.face({kUnitSquare});
        m.link();
        const int before = m.next;
        GCO_Face* held = m.rec<GCO_Face>(face);
        GCO_Face* copy = copy_face(&held);
        const Split s = split(m, face, 1, c);
        EXPECT_EQ(s.rc, 0);
        EXPECT_EQ(s.n_new, 0);
        EXPECT_EQ(s.ids, nullptr);
        EXPECT_EQ(m.next, before);
        EXPECT_TRUE(face_equal(m.rec<GCO_Face>(face), copy));
        free_face(&copy);
    }
}

TEST(ProcessSplitFace, UShapedFaceCrossedFourTimesMakesThreeFaces)
{
    // A U opening upwards, split at v = 1.5 across both arms.
    Model m;
    const int ps = m.add(GCO_PSURFACE, bilinear_like(3, 3, 2, 0.25, {1.5}, {1.0}));
    Face_Builder fb{m, ps};
    const int face = fb.face({{{0, 0}, {3, 0}, {3, 2}, {2, 2}, {2, 1}, {1, 1}, {1, 2}, {0, 2}}});
    m.link();
    const Split s = split(m, face, 2, 1.5);
    ASSERT_EQ(s.rc, 0);
    ASSERT_EQ(s.n_new, 2);
    // the face keeps the bottom (8 entries: 6 old pieces, the two arms' split lines);
    // each arm is a four-sided face above the line
    const GCO_Face* low = m.rec<GCO_Face>(face);
    EXPECT_EQ(low->nedges[0], 8);
    expect_closed_loops(low);
    expect_edges_meet_vertices(m, face);
    for (int i = 0; i < 2; ++i) {
        const GCO_Face* arm = m.rec<GCO_Face>(s.ids[i]);
        EXPECT_EQ(arm->ndom, 1);
        EXPECT_EQ(arm->nedges[0], 4);
        expect_closed_loops(arm);
        expect_edges_meet_vertices(m, s.ids[i]);
        UvBox b{};
        ASSERT_EQ(face_uv_box(arm, &b), 0);
        EXPECT_NEAR(b.vmin, 0.0, 1e-9); // its surface starts at v = 1.5 of the old one
        EXPECT_NEAR(b.vmax, 0.5, 1e-9);
    }
}

TEST(ProcessSplitFace, HolesGoToTheFaceAroundThem)
{
    struct Case {
        double c;
        bool hole_high;
    } cases[] = {{1.0, true}, {3.75, false}};
    for (const Case& k : cases) {
        Model m;
        const int ps = m.add(GCO_PSURFACE, bilinear_like(1, 4, 4, 0.1));
        Face_Builder fb{m, ps};
        const std::vector<Uv> hole = {{2.5, 1.5}, {2.5, 2.5}, {3.5, 2.5}, {3.5, 1.5}};
        const int face = fb.face({{{0, 0}, {4, 0}, {4, 4}, {0, 4}}, hole});
        m.link();
        const int hole_edge = m.rec<GCO_Face>(face)->edgeptr[4];
        const Split s = split(m, face, 1, k.c);
        ASSERT_EQ(s.rc, 0) << k.c;
        ASSERT_EQ(s.n_new, 1);
        const int with = k.hole_high ? s.ids[0] : face, without = k.hole_high ? face : s.ids[0];
        const GCO_Face* f = m.rec<GCO_Face>(with);
        ASSERT_EQ(f->ndom, 2) << k.c;
        EXPECT_EQ(f->nedges[1], 4);
        EXPECT_EQ(m.rec<GCO_Face>(without)->ndom, 1);
        EXPECT_EQ(f->edgeptr[f->nedges[0]], hole_edge);
        // the hole's edges name the face they went to (unchanged when it is the split face)
        for (int j = 0; j < 4; ++j) {
            const GCO_Edge* e = m.rec<GCO_Edge>(f->edgeptr[f->nedges[0] + j]);
            EXPECT_EQ(e->faceid[0], with);
        }
        // its curves moved with the face's surface
        const Uv first = entry_ends(f, f->nedges[0]).first;
        EXPECT_NEAR(first.u, k.hole_high ? 2.5 - k.c : 2.5, 1e-12);
        expect_closed_loops(f);
    }
}

TEST(ProcessSplitFace, AHoleCrossingTheLineJoinsTheOuterBoundaries)
{
    Model m;
    const int ps = m.add(GCO_PSURFACE, bilinear_like(1, 4, 4));
    Face_Builder fb{m, ps};
    const int face = fb.face({{{0, 0}, {4, 0}, {4, 4}, {0, 4}}, {{1, 1}, {1, 3}, {3, 3}, {3, 1}}});
    m.link();
    const Split s = split(m, face, 1, 2.0);
    ASSERT_EQ(s.rc, 0);
    ASSERT_EQ(s.n_new, 1);
    for (int id : {face, s.ids[0]}) {
        const GCO_Face* f = m.rec<GCO_Face>(id);
        EXPECT_EQ(f->ndom, 1);
        EXPECT_EQ(f->nedges[0], 8);
        expect_closed_loops(f);
        expect_edges_meet_vertices(m, id);
    }
}

TEST(ProcessSplitFace, TabulatedCylinderSplitAlongARuling)
{
    // Quarter of a unit cylinder about z, u the generator's angle, v from 0 to 2 along the axis.
    Model m;
    GCO_Conic* circle = create_conic(0);
    circle->type = 'a';
    circle->hmajor = 1;
    circle->start_angle = 0;
    circle->end_angle = kPi / 2;
    mat3_identity(&circle->orient);
    GCO_String* axis = line_string(0, 0, 0, 0, 0, 2);
    GCO_Tcyl* t =
        create_tcylinder(GCO_TCYLINDER_FULL, 0.0, 2.0, GCO_STRING, &axis, GCO_CONIC, &circle);
    free_string(&axis);
    free_conic(&circle);
    const int tc = m.add(GCO_TCYLINDER, t);
    Face_Builder fb{m, tc};
    const int face = fb.face({{{0, 0}, {kPi / 2, 0}, {kPi / 2, 2}, {0, 2}}});
    m.link();
    const Split s = split(m, face, 1, kPi / 4);
    ASSERT_EQ(s.rc, 0);
    ASSERT_EQ(s.n_new, 1);
    for (int id : {face, s.ids[0]}) {
        expect_edges_meet_vertices(m, id); // the ruling runs from vertex to vertex
        expect_closed_loops(m.rec<GCO_Face>(id));
    }
    // a tabulated cylinder keeps its parameters: the high face's curves are not moved
    UvBox b{};
    ASSERT_EQ(face_uv_box(m.rec<GCO_Face>(s.ids[0]), &b), 0);
    EXPECT_NEAR(b.umin, kPi / 4, 1e-9);
    UvBox sb{};
    surface_uv_box(m.slots(), m.rec<GCO_Face>(s.ids[0])->surfid, &sb);
    EXPECT_NEAR(sb.umin, kPi / 4, 1e-12);
    EXPECT_NEAR(sb.umax, kPi / 2, 1e-12);
}

TEST(ProcessSplitFace, AFailedAssemblyIsTakenBackWhole)
{
    // The second loop lies outside the outer one, on the high side of u = 1: no face there
    // surrounds it, and a hole must not be lost.
    Model m;
    const int ps = m.add(GCO_PSURFACE, bilinear_like(1, 4, 2));
    Face_Builder fb{m, ps};
    const int face =
        fb.face({{{0, 0}, {2, 0}, {2, 2}, {0, 2}}, {{3, 0.5}, {3, 1}, {4, 1}, {4, 0.5}}});
    m.link();
    tighten(m);
    const int he = m[ps].he_id, before = m.next;
    Log_Capture log;
    const Split s = split(m, face, 1, 1.0);
    EXPECT_EQ(s.rc, -1);
    EXPECT_EQ(s.n_new, 0);
    EXPECT_EQ(s.ids, nullptr);
    EXPECT_TRUE(log.has("Error in locating split face external domain for internal domain\n"));
    // the two edges cut at the line stay cut (three slots each); nothing else is left
    EXPECT_EQ(m.next, before + 6);
    EXPECT_EQ(m.b.num_ents, m.next);
    for (int id = m.next; id < m.b.max_ents; ++id) {
        EXPECT_EQ(m[id].header, nullptr) << id;
        EXPECT_EQ(m[id].entity, nullptr) << id;
    }
    EXPECT_EQ(m.type(ps), GCO_PSURFACE);
    EXPECT_EQ(m[ps].he_id, he);
    const GCO_Face* f = m.rec<GCO_Face>(face);
    ASSERT_EQ(f->ndom, 2);
    EXPECT_EQ(f->nedges[0], 6);
    EXPECT_EQ(f->nedges[1], 4);
    EXPECT_EQ(f->surfid, ps);
    expect_closed_loops(f);
    expect_edges_meet_vertices(m, face);
    for (int k = 0; k < 10; ++k) {
        const GCO_Edge* e = m.rec<GCO_Edge>(f->edgeptr[k]);
        EXPECT_EQ(e->nface, 1);
        EXPECT_EQ(e->faceid[0], face);
    }
    for (int id = 0; id < m.next; ++id)
        if (m.type(id) == GCO_VERTEX) {
            for (int e : m.edges_of(id)) EXPECT_EQ(m.type(e), GCO_EDGE) << id;
        }
}

TEST(ProcessSplitFace, EveryFailedAllocationLeavesAConsistentFace)
{
    // Allocations of the store fail from the n-th on: whatever the split then answers, the face
    // is whole and every new slot is used or empty.
    bool done = false;
    for (long n = 0; n < 400 && !done; ++n) {
        Model m;
        const int ps = m.add(GCO_PSURFACE, bilinear_like(1, 4, 4, 0.1));
        Face_Builder fb{m, ps};
        const int face = fb.face(
            {{{0, 0}, {4, 0}, {4, 4}, {0, 4}}, {{2.5, 1.5}, {2.5, 2.5}, {3.5, 2.5}, {3.5, 1.5}}});
        m.link();
        tighten(m);
        Log_Capture log;
        gco_fail_allocations_after(n);
        testing::internal::CaptureStdout();
        Split s = split(m, face, 1, 1.0);
        const std::string out = testing::internal::GetCapturedStdout();
        gco_fail_allocations_after(-1);
        // a failure on the way frees only what was made
        EXPECT_EQ(out.find("%GCO_ERR% 1 in Function [free_"), std::string::npos) << n << out;
        if (s.rc == 0) {
            EXPECT_EQ(s.n_new, 1) << n;
            done = true; // from here on the split has all it needs
            continue;
        }
        EXPECT_EQ(s.n_new, 0);
        const GCO_Face* f = m.rec<GCO_Face>(face);
        ASSERT_NE(f, nullptr) << n;
        EXPECT_EQ(f->surfid, ps) << n;
        EXPECT_EQ(m.type(ps), GCO_PSURFACE) << n;
        expect_closed_loops(f);
        expect_edges_meet_vertices(m, face);
        for (int id = m.next; id < m.b.max_ents; ++id) EXPECT_EQ(m[id].header, nullptr) << n;
    }
    EXPECT_TRUE(done);
}

TEST(ProcessSplitFace, NewSurfacesDropASinglePartialDegeneracyMark)
{
    struct Case {
        std::vector<int> values;
        bool kept;
    } cases[] = {{{GCO_PDEGEN_PARTIAL}, false},
                 {{GCO_PDEGEN_SPAN}, true},
                 {{GCO_PDEGEN_PARTIAL, GCO_PDEGEN_PARTIAL}, true}};
    for (const Case& k : cases) {
        Model m;
        const int ps = m.add(GCO_PSURFACE, bilinear_like(1, 1, 1));
        GCO_Attributes* a =
            k.values.size() == 1
                ? create_attributes(1900, 2, GCO_ATTR_PDEGEN_CODE, 'u', "PDEGEN", 'i', 1,
                                    k.values[0], 77, 'u', "OTHER", 'i', 1, 3)
                : create_attributes(1900, 2, GCO_ATTR_PDEGEN_CODE, 'u', "PDEGEN", 'i', 2,
                                    k.values[0], k.values[1], 77, 'u', "OTHER", 'i', 1, 3);
        add_attribute_record(m.slots(), ps, a);
        free_attributes(&a);
        Face_Builder fb{m, ps};
        const int face = fb.face({kUnitSquare});
        m.link();
        const Split s = split(m, face, 1, 0.5);
        ASSERT_EQ(s.rc, 0);
        for (int id : {face, s.ids[0]}) {
            const int surface = m.rec<GCO_Face>(id)->surfid;
            int row = -1;
            EXPECT_EQ(find_attribute(m.slots(), surface, 77, &row), 0);
            EXPECT_EQ(find_attribute(m.slots(), surface, GCO_ATTR_PDEGEN_CODE, &row) == 0, k.kept)
                << k.values.size();
        }
        // the old slot keeps its attributes
        EXPECT_EQ(m[ps].attributes->count, 2);
    }
}

TEST(TraceSplitFaceBoundary, GapsWithoutAFollowerAndLoopsThatDoNotCloseFail)
{
    // Three entries below a u line: 0 ends on the line at v = 1 with no start on the line ahead
    // of it; in the second case 1 and 2 join each other in a ring that never comes back to 0.
    Iso_Split_Work w;
    w.e = 1, w.c = 0.5, w.n = 3;
    w.edge_side = {kSideLow, kSideLow, kSideLow};
    w.curvends = {kEndUnset, kEndOnLine, kEndOnLine, -2, -1, -1};
    w.curveuv = {kEndUvUnset, 1.0, 0.5, kEndUvUnset, kEndUvUnset, kEndUvUnset};
    w.visits = {0, 0, 0};
    std::vector<int> loop;
    int gaps = 0;
    {
        Log_Capture log;
        EXPECT_EQ(trace_split_face_boundary(0, w, &loop, &gaps), -1);
        EXPECT_EQ(log.text(), "Error in split face assembly - unlinked gap in boundary\n");
    }
    // a start on the line ahead (towards greater v for the low side) links the gap
    w.curveuv[2] = 2.0;
    w.visits = {0, 0, 0};
    {
        Log_Capture log;
        EXPECT_EQ(trace_split_face_boundary(0, w, &loop, &gaps), -1);
        EXPECT_EQ(log.text(), "Error in split face assembly - face not closed\n");
        EXPECT_EQ(gaps, 1);
        EXPECT_EQ(loop.size(), 4u); // 0, 1, 2, 1
    }
    w.curvends[5] = 0; // 2 now ends where 0 starts: closed
    w.visits = {0, 0, 0};
    EXPECT_EQ(trace_split_face_boundary(0, w, &loop, &gaps), 0);
    EXPECT_EQ(loop, (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(w.visits, (std::vector<int>{1, 1, 1}));
}

TEST(NextEdgeOnSplitLine, NearestStartAheadOfTheSidesDirection)
{
    // Starts on a v line at u = 1, 2, 2 (equal) and 3; side 2 runs towards greater u.
    Iso_Split_Work w;
    w.e = 2, w.n = 4;
    w.edge_side = {kSideHigh, kSideHigh, kSideHigh, kSideLow};
    w.curvends = {kEndOnLine, 0, kEndOnLine, 0, kEndOnLine, 0, kEndOnLine, 0};
    w.curveuv = {1.0, 0, 2.0, 0, 2.0, 0, 3.0, 0};
    int slot = -1;
    ASSERT_EQ(next_edge_on_split_line(1.5, kSideHigh, w, &slot), 0);
    EXPECT_EQ(slot, 1); // the first of two equally near
    EXPECT_EQ(next_edge_on_split_line(2.0, kSideHigh, w, &slot), -1); // distance 0 is no start
    ASSERT_EQ(next_edge_on_split_line(2.5, kSideLow, w, &slot), -1);  // low side runs the other way
    ASSERT_EQ(next_edge_on_split_line(3.5, kSideLow, w, &slot), 0);
    EXPECT_EQ(slot, 3);
}

namespace {

// A face on the plane S(u, v) = (u, v, 0) bounded by the polygon, with line edges.
int polygon_face(Model& m, int surface, const std::vector<Uv>& corners)
{
    std::vector<int> v, edges;
    for (const Uv& c : corners) v.push_back(m.vertex(c.u, c.v, 0));
    for (size_t k = 0; k < corners.size(); ++k)
        edges.push_back(m.line_edge(v[k], v[(k + 1) % v.size()]));
    const int face = m.face(surface, {(int)corners.size()}, edges);
    for (size_t k = 0; k < corners.size(); ++k) {
        const Uv a = corners[k], b = corners[(k + 1) % corners.size()];
        m.rec<GCO_Face>(face)->edgecurve[k] = uv_line(a.u, a.v, b.u, b.v);
    }
    m.link();
    return face;
}

} // namespace

TEST(ProcessSplitFace, ALoopMeetingTheLineAtOneCornerIsNotSplit)
{
    Model m;
    const int ps = m.add(GCO_PSURFACE, bilinear_like(1, 1, 1));
    const int face = polygon_face(m, ps, {{0, 0}, {0.5, 0.5}, {0, 1}});
    const int before = m.next;
    const Split s = split(m, face, 1, 0.5);
    EXPECT_EQ(s.rc, 0);
    EXPECT_EQ(s.n_new, 0);
    EXPECT_EQ(m.next, before);
    EXPECT_EQ(m.type(ps), GCO_PSURFACE);
}

TEST(ProcessSplitFace, AMissingEdgeCurveOrASideChangeOffTheLineFails)
{
    {
        Model m;
        const int ps = m.add(GCO_PSURFACE, bilinear_like(1, 1, 1));
        const int face = polygon_face(m, ps, {{0, 0}, {1, 0}, {1, 1}, {0, 1}});
        free_pcurve(&m.rec<GCO_Face>(face)->edgecurve[1]);
        Log_Capture log;
        EXPECT_EQ(split(m, face, 1, 0.5).rc, -1);
        EXPECT_TRUE(log.has("Error in face identification for edges\n"));
        EXPECT_EQ(m.type(ps), GCO_PSURFACE);
    }
    // Entries that lie on one side each (within 100 tol for the one reaching u = 0.5001): one
    // change of side lies on the line u = 0.5, the other 1e-4 off it.
    Model m;
    const int ps = m.add(GCO_PSURFACE, bilinear_like(1, 1, 1));
    const int face =
        polygon_face(m, ps, {{0.46, 0}, {0.5, 0}, {0.54, 0}, {0.5001, 0.5}, {0.46, 0.5}});
    int n_new = 0;
    int* ids = nullptr;
    Log_Capture log;
    EXPECT_EQ(sort_iso_split_face_edges(&m.b, face, &m.next, 1, 0.5, 5e-6, &n_new, &ids), -1);
    EXPECT_TRUE(log.has("Error in sort of iso split face edges\n"));
    EXPECT_EQ(ids, nullptr);
}

TEST(AssembleInternalDomain, LoopsReachingTheLineOrNotClosingFail)
{
    Model m;
    const int ps = m.add(GCO_PSURFACE, bilinear_like(1, 1, 1));
    const int face = polygon_face(m, ps, {{0.2, 0.2}, {0.4, 0.2}, {0.4, 0.4}});
    const GCO_Face* old = m.rec<GCO_Face>(face);
    const int F[1] = {face}, sides[1] = {kSideLow}, edge_side[3] = {1, 1, 1};
    struct Case {
        std::vector<int> curvends;
        const char* message;
    } cases[] = {
        {{0, kEndOnLine, 0, -2, 0, 0}, "Error tracing internal domain - split edge found\n"},
        {{0, -1, 0, -2, 0, -1}, "Error in close of internal domain for split face\n"},
    };
    for (const Case& k : cases) {
        int visits[3] = {0, 0, 0};
        Log_Capture log;
        EXPECT_EQ(assemble_internal_domain(&m.b, F, sides, 1, old, edge_side, visits, 3, 0,
                                           k.curvends.data()),
                  -1);
        EXPECT_EQ(log.text(), k.message);
    }
}

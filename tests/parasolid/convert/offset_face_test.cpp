// Offset-face primitives on a face: pieces cut at C0 joints, collapsed segments, curve ends
// snapped onto the surface box, null edges at a pole, the face's arrays put back, the ids
// checked, and the ruled side surface's failures.
#include <cstdlib>
#include <cstring>

#include "gco/store/feature_records.h"
#include "geometry/surfaces/surface_box.h"
#include "parasolid/convert/offset_solid.h"
#include "runtime/settings.h"
#include "tests/parasolid/convert/convert_test_support.h"
#include "tests/parasolid/convert/offset_test_support.h"

using namespace convert_test;
using namespace offset_test;

namespace {

// Builds a small model round one face, runs an offset primitive on it and checks the slots that
// come back. Face_Model::build adds the surface, the edges and then the face, which stores their
// ids; convert adds the primitive and fills a Result. With n pieces round the loop the result has
// 10n + 5 slots: slot 0, n + 2 surface and face pairs, 3n edges, their 3n curves and 2n vertices.
// The tests index records by that arithmetic, so a new layout means new indices. The last test
// calls make_ruled_side_face directly, without a model.
constexpr double kTol = 5e-6;

// A pcurve (u, v) of the given degree through the (u, v) poles with stored knots.
GCO_Pcurve* uv_curve(int degree, const std::vector<std::pair<double, double>>& uv,
                     const std::vector<double>& knots)
{
    std::vector<double> poles;
    // Each pole takes four doubles, u, v, 0 and 1, so points[0] and points[4] in the tests below
    // are the u of the first and second pole.
    for (auto& p : uv) poles.insert(poles.end(), {p.first, p.second, 0.0, 1.0});
    return nurbs(degree, poles, knots);
}
GCO_Pcurve* uv_segment(double u0, double v0, double u1, double v1)
{
    // The knot list holds poles + degree - 1 values, one fewer at each end than the textbook form:
    // 2 poles of degree 1 take 2 knots, 7 poles of degree 2 take 8.
    return uv_curve(1, {{u0, v0}, {u1, v1}}, {0, 1});
}

// Both ids stay -1 until build has run, so build must come before rec and convert.
struct Face_Model {
    Slot_Block model;
    int surface = -1, face = -1;
    // One loop of the given (u,v) curves; edge id 0 where geometry is false.
    void build(int surface_type, void* surface_record, std::vector<GCO_Pcurve*> curves,
               std::vector<bool> geometry = {})
    {
        surface = model.add(surface_type, surface_record);
        const int n = (int)curves.size();
        std::vector<int> edges;
        for (int k = 0; k < n; ++k) {
            // An empty list gives each entry an edge; any other list needs one flag per curve, as
            // it is indexed by k.
            const bool real = geometry.empty() || geometry[k];
            const int32_t faces[2] = {0, 0}, verts[2] = {0, 0};
            edges.push_back(
                real ? model.add(GCO_EDGE, create_edge(GCO_EDGE_FULL, 0, 2, faces, verts)) : 0);
        }
        GCO_Face* f = create_face(GCO_FACE_FULL, 0, surface, 1, n, 1);
        f->nedges[0] = n;
        for (int k = 0; k < n; ++k) {
            // The three arrays run in parallel, one entry per curve; an entry with edge id 0 still
            // gets its curve and direction.
            f->edgeptr[k] = edges[k];
            f->direction[k] = 1;
            f->edgecurve[k] = curves[k];
        }
        face = model.add(GCO_FACE, f);
    }
    GCO_Face* rec() { return model.rec<GCO_Face>(face); }
    // Each call adds a further primitive to the model. The default offsets lie on either side of
    // the face, which makes a solid 2 thick.
    int convert(Result* r, double o1 = -1.0, double o2 = 1.0)
    {
        // units_factor is shared state outside the struct, so it is set before each conversion and
        // no test here depends on what an earlier one left in it.
        units_factor = 1.0;
        GCO_Pofst* rec = create_pofst(GCO_MODE_EMPTY);
        rec->ref_id = face;
        rec->offset1 = o1;
        rec->offset2 = o2;
        GCO_Psol* p = create_psol(GCO_FEATURE_FULL, PSOL_OFFSET);
        p->prim.pofst = rec;
        const int prim = model.add(GCO_PSOL, p);
        GCO_Block* b = model.block();
        return offset_solid_to_brep(&b->gco_data[prim], b->gco_data, b->num_ents, kTol, &r->slots,
                                    &r->count);
    }
};

GCO_Plane* xy_plane()
{
    const double org[3] = {0, 0, 0}, u[3] = {1, 0, 0}, v[3] = {0, 1, 0};
    return create_plane(GCO_PLANE_FULL, 0.0, 0.0, 1.0, 0.0, org, u, v);
}

// Runs (0,0), (s,0), (s,s), (0,s) and back, each segment starting where the one before ends.
std::vector<GCO_Pcurve*> square_loop(double s = 10)
{
    return {uv_segment(0, 0, s, 0), uv_segment(s, 0, s, s), uv_segment(s, s, 0, s),
            uv_segment(0, s, 0, 0)};
}

TEST(OffsetFace, FourEdgePlaneFaceGivesFortyFiveSlots)
{
    Face_Model m;
    m.build(GCO_PLANE, xy_plane(), square_loop());
    GCO_Face* f = m.rec();
    // Keeps the addresses and not copies: the checks at the end want the very same arrays in the
    // face, not equal ones.
    int32_t* ptr = f->edgeptr;
    GCO_Pcurve** curves = f->edgecurve;
    Result r;
    ASSERT_EQ(m.convert(&r), 0);
    // Four pieces give 1 + 2 * 6 + 2 * 12 + 8 = 45, which puts the vertices in slots 37 to 44.
    ASSERT_EQ(r.count, 45);
    conversion_check::Counts counts;
    EXPECT_EQ(joined(conversion_check::check_brep(r.slots, r.count, 0, 0, 1e-6, &counts)), "");
    EXPECT_EQ(counts.faces, 6);
    EXPECT_EQ(counts.edges, 12);
    EXPECT_EQ(counts.vertices, 8);
    // Two loop edges of one offset face and one cross edge meet at each corner.
    for (int v = 37; v < 45; ++v) EXPECT_EQ(r.rec<GCO_Vertex>(v)->ncurves, 3);
    // the surface's he_id on slots 1 and 3, the face's on 2 and 4; the rest 0
    EXPECT_EQ(r.slots[1].he_id, m.surface);
    EXPECT_EQ(r.slots[3].he_id, m.surface);
    EXPECT_EQ(r.slots[2].he_id, m.face);
    EXPECT_EQ(r.slots[4].he_id, m.face);
    EXPECT_EQ(r.slots[0].he_id, 0);
    EXPECT_EQ(r.slots[6].he_id, 0);
    EXPECT_EQ(r.type(1), GCO_PLANE);
    EXPECT_EQ(r.rec<GCO_Plane>(1)->org.z, -1.0);
    EXPECT_EQ(r.rec<GCO_Plane>(3)->org.z, 1.0);
    // The plane's normal is +z, so the lower face at z -1 must be reversed to look out of the
    // solid; the upper one keeps the normal.
    EXPECT_EQ(r.rec<GCO_Face>(2)->dirn, -1);
    EXPECT_EQ(r.rec<GCO_Face>(4)->dirn, 1);
    // the face has its own arrays back
    EXPECT_EQ(f->edgeptr, ptr);
    EXPECT_EQ(f->edgecurve, curves);
    EXPECT_EQ(f->nedges[0], 4);
}

// Per edge count of pieces: an edge of three C0 segments gives three side faces and three
// cross edges; a segment whose ends lie 0.002 apart goes (0.004 stays), first or middle.
TEST(OffsetFace, PiecesAtC0JointsAndCollapsedSegments)
{
    struct Case {
        const char* name;
        GCO_Pcurve* bottom;
        int pieces;
    };
    // In the first case the doubled interior knots of a degree 2 curve make joints at the poles
    // (3, 0) and (6, 0). The others are polylines, with a joint at each inner pole.
    Case cases[] = {
        {"three quadratic segments",
         uv_curve(2, {{0, 0}, {1.5, 0}, {3, 0}, {4.5, 0}, {6, 0}, {8, 0}, {10, 0}},
                  {0, 0, 1, 1, 2, 2, 3, 3}),
         3},
        {"middle segment 0.002", uv_curve(1, {{0, 0}, {5, 0}, {5.002, 0}, {10, 0}}, {0, 1, 2, 3}),
         2},
        {"middle segment 0.004", uv_curve(1, {{0, 0}, {5, 0}, {5.004, 0}, {10, 0}}, {0, 1, 2, 3}),
         3},
        {"first segment 0.002", uv_curve(1, {{0, 0}, {0.002, 0}, {5, 0}, {10, 0}}, {0, 1, 2, 3}),
         2},
    };
    for (Case& c : cases) {
        Face_Model m;
        auto loop = square_loop();
        // The default bottom side is freed because it never reaches the model. Its replacement
        // also runs from (0, 0) to (10, 0), which keeps the loop closed.
        free_pcurve(&loop[0]);
        loop[0] = c.bottom;
        m.build(GCO_PLANE, xy_plane(), loop);
        Result r;
        ASSERT_EQ(m.convert(&r), 0) << c.name;
        // The other three sides stay one piece each: 3 bottom pieces give n = 6 and 65 slots, 2
        // give n = 5 and 55.
        const int n = c.pieces + 3;
        EXPECT_EQ(r.count, 10 * n + 5) << c.name;
        conversion_check::Counts counts;
        EXPECT_EQ(joined(conversion_check::check_brep(r.slots, r.count, 0, 0, 1e-6, &counts)), "")
            << c.name;
        EXPECT_EQ(counts.faces, n + 2) << c.name;
        // Cross edges come after the face pairs and the 2n edges of the two offset faces, and an
        // edge's curve lies 3n slots after it: n = 6 gives edges 29 to 34 and strings 47 to 52.
        for (int e = 4 * n + 5; e < 5 * n + 5; ++e) EXPECT_EQ(r.type(e + 3 * n), GCO_STRING);
        // the face's own curve is whole again
        EXPECT_EQ(m.rec()->nedges[0], 4) << c.name;
        EXPECT_EQ(m.rec()->edgecurve[0], c.bottom) << c.name;
    }
}

TEST(OffsetFace, CurveEndsNearTheBoxSidesSnapOntoThem)
{
    // One value on each side of the limit: 0.0005 becomes exactly 0, 0.002 is left as it is.
    for (double delta : {0.0005, 0.002}) {
        Face_Model m;
        GCO_Psurface* ps = net_surface(1, 1, 2, 2, {{0, 0, 0}, {10, 0, 0}, {0, 10, 0}, {10, 10, 0}},
                                       {0, 10}, {0, 10});
        m.build(GCO_PSURFACE, ps,
                {uv_segment(delta, 0, 10, 0), uv_segment(10, 0, 10, 10),
                 uv_segment(10, 10, delta, 10), uv_segment(delta, 10, delta, 0)});
        Result r;
        ASSERT_EQ(m.convert(&r), 0);
        const double expect = delta < 0.001 ? 0.0 : delta; // 1e-4 of the box width 10
        // Snapping changes the model's own curves, so the outcome is read from the model's face
        // and not from r. The bottom's start has to move with both ends of the left side, or the
        // corner would come apart.
        const GCO_Pcurve* left = m.rec()->edgecurve[3];
        EXPECT_EQ(left->points[0], expect) << delta;
        EXPECT_EQ(left->points[4], expect) << delta;
        EXPECT_EQ(m.rec()->edgecurve[0]->points[0], expect) << delta;
        EXPECT_EQ(joined(r.check()), "") << delta;
    }
}

// A triangle on a psurface whose v-max side is a pole: the pole's entry has no geometry, keeps
// its (u,v) curve on both offset faces, and the pieces either side share the pole's vertex.
TEST(OffsetFace, NullEdgeAtAPoleKeepsItsCurveOnBothFaces)
{
    Face_Model m;
    // Both poles of the second row are (5, 10, 0), so the whole side v = 1 maps to one point.
    GCO_Psurface* ps =
        net_surface(1, 1, 2, 2, {{0, 0, 0}, {10, 0, 0}, {5, 10, 0}, {5, 10, 0}}, {0, 1}, {0, 1});
    int uc = 0, vc = 0;
    UvBox box{};
    psurface_degenerate_flags_default(ps, &uc, &vc, &box);
    // Confirms that the net counts as collapsed in v before the rest relies on it.
    ASSERT_EQ(vc, 2);
    m.build(GCO_PSURFACE, ps,
            {uv_segment(0, 0, 1, 0), uv_segment(1, 0, 1, 1), uv_segment(1, 1, 0, 1),
             uv_segment(0, 1, 0, 0)},
            {true, true, false, true});
    Result r;
    ASSERT_EQ(m.convert(&r), 0);
    // Only the three real edges make pieces: 10 * 3 + 5 = 35. The null entry adds no slot.
    EXPECT_EQ(r.count, 35);
    for (int slot : {2, 4}) {
        const GCO_Face* f = r.rec<GCO_Face>(slot);
        ASSERT_EQ(f->nedges[0], 4);
        EXPECT_EQ(f->edgeptr[2], 0);
        ASSERT_NE(f->edgecurve[2], nullptr);
        EXPECT_EQ(f->edgecurve[2]->points[0], 1.0);
        EXPECT_EQ(f->edgecurve[2]->points[4], 0.0);
        EXPECT_GT(f->edgeptr[1], 0);
        EXPECT_GT(f->edgeptr[3], 0);
    }
    // S1 edge of piece 1 (the right side) ends where piece 2 (the left side) starts
    const GCO_Edge* right = r.rec<GCO_Edge>(2 * 3 + 5 + 1);
    const GCO_Edge* left = r.rec<GCO_Edge>(2 * 3 + 5 + 2);
    EXPECT_EQ(right->vertid[1], left->vertid[0]);
    EXPECT_EQ(joined(r.check(0, 0, 1e-6)), "");
}

TEST(OffsetFace, FailedOffsetResetsTheFaceAndPutsItsArraysBack)
{
    quillon_test::Progress_Capture cap;
    Face_Model m;
    // Both rows of the net are the same segment, so the surface has no area and no normal to
    // offset along.
    m.build(GCO_PSURFACE,
            net_surface(1, 1, 2, 2, {{0, 0, 0}, {10, 0, 0}, {0, 0, 0}, {10, 0, 0}}, {0, 1}, {0, 1}),
            {uv_segment(0, 0, 1, 0), uv_segment(1, 0, 1, 1), uv_segment(1, 1, 0, 1),
             uv_segment(0, 1, 0, 0)});
    int32_t* ptr = m.rec()->edgeptr;
    GCO_Pcurve* first = m.rec()->edgecurve[0];
    Result r;
    int rc = 0;
    const std::string text = cap.written([&] { rc = m.convert(&r); });
    EXPECT_EQ(rc, -1);
    EXPECT_EQ(r.slots, nullptr);
    // The id printed is the face's, the one the primitive refers to, and not that of the surface
    // beneath it.
    EXPECT_NE(text.find("Surface gco id " + std::to_string(m.face) + "\n"), std::string::npos)
        << text;
    EXPECT_EQ(m.model.block()->gco_data[m.face].header->usage, 'n');
    EXPECT_EQ(m.rec()->edgeptr, ptr);
    EXPECT_EQ(m.rec()->edgecurve[0], first);
}

TEST(OffsetFace, OtherSurfacesAndBadIdsAreRefused)
{
    quillon_test::Progress_Capture cap;
    const double c[3] = {0, 0, 0}, ax[3] = {1, 0, 0}, z[3] = {0, 0, 1};
    // A 0 in bad_surfid or bad_edge leaves that id alone, so bad_edge cannot pick the first entry.
    // The message counts from 1: edgeptr[1] is reported as entry 2.
    struct Case {
        const char* name;
        int type;
        void* surface;
        int bad_surfid;
        int bad_edge;
        const char* message;
    };
    Case cases[] = {
        {"cylinder", GCO_CYLINDER, create_cylinder(GCO_CYLINDER_FULL, 5.0, c, ax, z), 0, 0,
         "Error - cannot create offset solid from type 31\n"},
        {"surface id", GCO_PLANE, xy_plane(), 77, 0, "surface 77 is not in the model\n"},
        {"edge id", GCO_PLANE, xy_plane(), 0, 1, "entry 2 has no edge or (u,v) curve\n"},
    };
    for (Case& k : cases) {
        Face_Model m;
        m.build(k.type, k.surface, square_loop());
        if (k.bad_surfid) m.rec()->surfid = k.bad_surfid;
        // This id is in range but names a record of the wrong type, so a range check alone would
        // not catch it.
        if (k.bad_edge) m.rec()->edgeptr[k.bad_edge] = m.face; // a face, not an edge
        Result r;
        int rc = 0;
        const std::string text = cap.written([&] { rc = m.convert(&r); });
        EXPECT_EQ(rc, -1) << k.name;
        EXPECT_EQ(r.slots, nullptr) << k.name;
        EXPECT_NE(text.find(k.message), std::string::npos) << k.name << ": " << text;
    }
}

TEST(OffsetFace, RuledSideFailuresAreReported)
{
    quillon_test::Progress_Capture cap;
    // Both failures come from the curves, so these ids need not name real edges.
    const int edges[4] = {1, 2, 3, 4};
    struct Case {
        const char* name;
        GCO_Pcurve* a;
        GCO_Pcurve* b;
        const char* message;
    };
    // a quadratic whose knots are not clamped cannot be raised to the cubic's degree
    Case cases[] = {
        {"degree", uv_curve(2, {{0, 0}, {0.5, 0}, {1, 0}}, {0, 1, 2, 3}),
         uv_curve(3, {{0, 1}, {0.3, 1}, {0.6, 1}, {1, 1}}, {0, 0, 0, 1, 1, 1}),
         "Error in offset face solid curves - non-equal degree\n"},
        {"knot range", uv_curve(1, {{0, 0}, {1, 0}}, {0, 0}), uv_segment(0, 1, 1, 1),
         "Error in rationalisation of offset face solid curve knot vectors\n"},
    };
    // The first pair fails while degree 2 is raised to 3. The second has equal degrees, but its
    // first curve has knots 0 and 0, a range of no length that cannot be matched to 0 to 1.
    for (Case& c : cases) {
        GCO_Psurface* s = nullptr;
        GCO_Face* f = nullptr;
        int rc = 0;
        const std::string text =
            cap.written([&] { rc = make_ruled_side_face(c.a, c.b, edges, 0, 5, &s, &f); });
        EXPECT_EQ(rc, -1) << c.name;
        EXPECT_EQ(s, nullptr);
        EXPECT_EQ(f, nullptr);
        EXPECT_NE(text.find(c.message), std::string::npos) << c.name << ": " << text;
        // After a failure the curves still belong to the caller, so each case frees its own pair.
        free_pcurve(&c.a);
        free_pcurve(&c.b);
    }
}

} // namespace

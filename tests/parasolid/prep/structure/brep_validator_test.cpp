// The structure check of a brep: a 10 mm cube whose records are broken one way at a time.
#include "parasolid/prep/structure/brep_validator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "gco/store/curve_records.h"
#include "gco/store/gco_header.h"
#include "gco/store/topology_records.h"
#include "geometry/curves/curve_edit.h"
#include "geometry/topology/topology_edits.h"
#include "tests/support/breps/closed_breps.h"
#include "tests/support/progress_capture.h"

namespace {

using brep_fixtures::Brep_Model;

constexpr double SIDE = 10.0;
// The cube's corner (10, 10, 10): the eighth vertex made, the end vertex of its three edges.
constexpr int FAR_CORNER = 8;

// Each test or table case builds its own cube, so one breakage does not leak into the next. The
// brep sits in slot 0, the id that validate() passes. face(k) goes through the ids recorded at
// build time, so it still finds a face after a case has overwritten the brep's own faceid entry.
struct Cube {
    Brep_Model m;
    Cube() { EXPECT_EQ(closed_breps::build_cube(SIDE, &m), 0); }
    GCO_Vertex* vertex(int id) { return m.rec<GCO_Vertex>(id); }
    GCO_Face* face(int k) { return m.rec<GCO_Face>(m.face_ids[k]); }
    GCO_Edge* edge(int id) { return m.rec<GCO_Edge>(id); }
    // Returns a copy of the first ncurves entries, so a caller's loop does not depend on the
    // record's own array.
    std::vector<int> edges_at(int v)
    {
        const GCO_Vertex* r = vertex(v);
        return std::vector<int>(r->edgelist, r->edgelist + r->ncurves);
    }
    // The vertex and the ends of its edges' curves moved by d.
    void move_corner(int v, const Vec3& d, bool with_curves)
    {
        // p refers to the stored vertex, so the new position is already in place when &p.x is
        // handed on as the curve's end point; this relies on x, y and z lying one after the other.
        Vec3& p = vertex(v)->org;
        p = Vec3{p.x + d.x, p.y + d.y, p.z + d.z};
        if (!with_curves) return;
        // An edge may start or finish at v, so the curve end to move is 0 when vertid[0] is v and
        // 1 otherwise. A failed ASSERT_EQ leaves this helper only, not the test that called it.
        for (int e : edges_at(v))
            ASSERT_EQ(set_curve_end_point(m.slots(), edge(e)->curvid, &p.x,
                                          edge(e)->vertid[0] == v ? 0 : 1),
                      0);
    }
    void drop_uv_curves()
    {
        for (int id : m.face_ids) {
            GCO_Face* f = m.rec<GCO_Face>(id);
            for (int k = 0; k < f->nedges[0]; ++k) free_pcurve(&f->edgecurve[k]);
        }
    }
};

int count_of(const std::string& text, const std::string& part)
{
    int n = 0;
    // The search resumes one character after the last hit, so overlapping matches count too: "aa"
    // is found twice in "aaa".
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

struct Outcome {
    int rc;
    std::string text;
};

Outcome validate(Cube& c)
{
    quillon_test::Progress_Capture capture;
    Outcome o{};
    o.text = capture.written([&] { o.rc = validate_brep_default_tol(&c.m.block, 0); });
    return o;
}

TEST(BrepValidator, ASoundCubePassesSilently)
{
    Cube c;
    const Outcome o = validate(c);
    EXPECT_EQ(o.rc, 0);
    EXPECT_EQ(o.text, "");
}

TEST(BrepValidator, AVertexOffItsCurvesFailsBeyondTheDefaultTolerance)
{
    // Scaling each component by 1/sqrt(3) makes the length of the move equal the offset: 0.0004
    // gives about 0.000231 per axis. The move points away from the cube, so the nearest point of
    // each curve is its end and the full 0.000400 is expected, not the 0.000327 measured square to
    // the endless line.
    const double unit = 1.0 / std::sqrt(3.0);
    struct Case {
        double offset;
        int lines; // one per use of each of the corner's three edges by its two faces
    } cases[] = {{0.0002, 0}, {0.0004, 6}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.offset);
        Cube c;
        c.move_corner(FAR_CORNER, Vec3{k.offset * unit, k.offset * unit, k.offset * unit}, false);
        const Outcome o = validate(c);
        EXPECT_EQ(o.rc, k.lines == 0 ? 0 : -1);
        EXPECT_EQ(count_of(o.text, "vertex 1 (id 8) not on curve 0.000400\n"), k.lines) << o.text;
        // Counting the common prefix as well shows that the six curve lines are the only face
        // errors.
        EXPECT_EQ(count_of(o.text, "Error - solid 0 face "), k.lines);
        EXPECT_EQ(count_of(o.text, "Maximum distance error found was 0.000400\n"),
                  k.lines == 0 ? 0 : 1);
    }
}

TEST(BrepValidator, AVertexOffItsFaceIsToldByUvCurveOrSurface)
{
    // The corner and its curves lifted 0.001 out of the top face: its two entries there meet a
    // surface the vertex is off; its side faces' entries end on the surface where it was.
    struct Case {
        // Six entries meet the corner, three edges in two faces each: two belong to the top face
        // and four to the side faces. Without (u,v) curves neither line is expected, and the cube
        // passes with the same lift.
        bool uv_curves;
        int off_surface, off_uv_curve;
    } cases[] = {{true, 2, 4}, {false, 0, 0}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.uv_curves);
        Cube c;
        // The curves move with the corner, so the vertex stays on them and only the face checks
        // have something to report.
        c.move_corner(FAR_CORNER, Vec3{0, 0, 0.001}, true);
        if (!k.uv_curves) c.drop_uv_curves();
        const Outcome o = validate(c);
        EXPECT_EQ(o.rc, k.off_surface + k.off_uv_curve == 0 ? 0 : -1);
        EXPECT_EQ(count_of(o.text, "vertex 1 (id 8) not on surface 0.001000\n"), k.off_surface)
            << o.text;
        EXPECT_EQ(count_of(o.text, "vertex 1 (id 8) not on face uv curve 0.001000\n"),
                  k.off_uv_curve)
            << o.text;
        EXPECT_EQ(count_of(o.text, "not on curve"), 0);
    }
}

TEST(BrepValidator, EachBrokenLinkIsReported)
{
    struct Case {
        const char* name;
        std::function<void(Cube&)> apply;
        const char* line;
    };
    const Case cases[] = {
        {"face slot is a surface",
         [](Cube& c) { c.m.rec<GCO_Brep>(0)->faceid[2] = c.face(2)->surfid; },
         "Error - solid 0 face 2 (id %d) is not a face\n"},
        {"entry names a vertex", [](Cube& c) { c.face(1)->edgeptr[3] = FAR_CORNER; },
         "Error - solid 0 face 1 (id %d) edge 3 (id 8) is not a edge\n"},
        {"edge names another face",
         [](Cube& c) {
             // Only the entry naming face 0 is replaced, so the edge's link to its other face
             // still stands.
             GCO_Edge* e = c.edge(c.face(0)->edgeptr[0]);
             e->faceid[e->faceid[0] == c.m.face_ids[0] ? 0 : 1] = c.m.face_ids[5];
         },
         "does not link to face\n"},
        {"edge of one face", [](Cube& c) { c.edge(c.face(0)->edgeptr[0])->nface = 1; },
         "- nfaces incorrect 1\n"},
        {"entry turned", [](Cube& c) { c.face(0)->direction[0] *= -1; }, "- usage incorrect "},
        {"vertex id 0", [](Cube& c) { c.edge(c.face(0)->edgeptr[0])->vertid[1] = 0; },
         "vertex 1 (id 0) invalid\n"},
        {"vertex slot is a curve",
         [](Cube& c) {
             // A curve's id is a positive id of an occupied slot, so this case fails on the slot's
             // type, where id 0 fails on the id itself.
             GCO_Edge* e = c.edge(c.face(0)->edgeptr[0]);
             e->vertid[0] = e->curvid;
         },
         "is not a vertex\n"},
        {"vertex does not list the edge",
         [](Cube& c) {
             // The edge goes on naming its vertex; only the vertex's list loses the edge, which
             // breaks the link in one direction.
             const int e = c.face(0)->edgeptr[0];
             remove_edge_from_vertex(c.vertex(c.edge(e)->vertid[0]), e);
         },
         "vertex 0 (id 1) does not link to edge\n"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        Cube c;
        k.apply(c);
        const Outcome o = validate(c);
        EXPECT_EQ(o.rc, -1);
        // The face ids of the lines that carry one: the face walked is the brep's entry.
        char want[160];
        // Only the first case's name begins with f. It reads faceid[2], which by now holds the
        // surface id that the message must show; the others read faceid[1]. Patterns without %d
        // ignore the extra argument.
        std::snprintf(want, sizeof want, k.line,
                      c.m.rec<GCO_Brep>(0)->faceid[k.name[0] == 'f' ? 2 : 1]);
        EXPECT_NE(o.text.find(want), std::string::npos) << o.text;
    }
}

TEST(BrepValidator, AVertexOfAnotherBrepIsCodeThreeWithoutDistances)
{
    Cube c;
    c.vertex(FAR_CORNER)->solid = 77;
    c.move_corner(FAR_CORNER, Vec3{1, 1, 1}, false); // far off, yet never measured
    // No distance is negative, so finding -1.0 again after the call shows that nothing was
    // written.
    double distance = -1.0;
    const GCO_Face* f = c.face(1);
    // Finds the entry of face 1 whose edge ends at the corner. The loop has no bound, so face 1
    // must touch the corner.
    int entry = 0;
    while (c.edge(f->edgeptr[entry])->vertid[1] != FAR_CORNER) ++entry;
    EXPECT_EQ(check_edge_vertex_link(&c.m.block, FAR_CORNER, f->edgeptr[entry], c.m.face_ids[1], 0,
                                     BREP_VALIDATE_DEFAULT_TOL, entry, &distance),
              EDGE_VERTEX_NO_SOLID_LINK);
    EXPECT_EQ(distance, -1.0);
    const Outcome o = validate(c);
    EXPECT_EQ(count_of(o.text, "vertex 1 (id 8) does not link to solid\n"), 6) << o.text;
    EXPECT_EQ(count_of(o.text, "not on"), 0);
    EXPECT_EQ(count_of(o.text, "Maximum distance"), 0);
}

TEST(BrepValidator, OnlyABrepSolidIsWalked)
{
    Cube c;
    c.m.block.gco_data[0].header->entity_type = GCO_OPEN_SOLID;
    quillon_test::Progress_Capture capture;
    int rc = 0;
    EXPECT_EQ(capture.written([&] { rc = validate_brep_default_tol(&c.m.block, 0); }),
              "Error - entity 0 is not a brep solid\n");
    EXPECT_EQ(rc, -1);
    // The type is put back so that the two calls below fail on their ids alone: a face's slot and
    // a negative id.
    c.m.block.gco_data[0].header->entity_type = GCO_BREP;
    EXPECT_EQ(validate_brep(&c.m.block, c.m.face_ids[0], 1e-3), -1);
    EXPECT_EQ(validate_brep(&c.m.block, -4, 1e-3), -1);
}

} // namespace

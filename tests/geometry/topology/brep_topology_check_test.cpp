// Consistency checks of B-rep solids with their report, the id walks over a solid, and the
// rigid transform of a solid's members.
#include "geometry/topology/brep_topology_check.h"

#include <gtest/gtest.h>

#include <functional>

#include "store_ops/transforms/brep_transforms.h"
#include "tests/support/fixer/fixer_fixtures.h"
#include "tests/support/store/kind_catalogue.h"
#include "tests/support/store/transform_fixtures.h"

using fixer_test::Box;
using fixer_test::Model;
using surface_test::Log_Capture;
using namespace transform_test;

namespace {

int count_of(const std::string& text, const std::string& needle)
{
    // The search resumes one character after each hit, so overlapping matches count too: "aa"
    // occurs twice in "aaa".
    int n = 0;
    for (size_t at = text.find(needle); at != std::string::npos; at = text.find(needle, at + 1))
        ++n;
    return n;
}

// A freshly built box with its own model, so that a defect put into one instance cannot affect
// another. The solid has id 0, which is why check takes 0 by default.
struct Checked_Box {
    Model m;
    Box box;
    Checked_Box() { box.build(m); }
    std::string check(int* result, int id = 0)
    {
        // The capture lives for one call, so the returned text holds the messages of that check
        // alone.
        Log_Capture log;
        *result = check_brep_topology(&m.b, id);
        return log.text();
    }
};

const char* kStars = "#TMSG0 *******************************************************************\n";

} // namespace

TEST(BrepTopologyCheck, AClosedBoxHasNoExceptions)
{
    Checked_Box c;
    // Starts at a value the check must overwrite; with 0 here, a check that never wrote its result
    // would pass.
    int result = 1;
    EXPECT_EQ(c.check(&result), "");
    EXPECT_EQ(result, 0);
}

TEST(BrepTopologyCheck, AFlippedFaceGivesEightOrientationErrors)
{
    Checked_Box c;
    c.m.rec<GCO_Face>(c.box.faces[0])->dirn = -1;
    int result = 0;
    const std::string text = c.check(&result);
    EXPECT_EQ(result, -1);
    // The turned face has four edges, and each of them is wrong as seen from both faces that share
    // it: 4 * 2 = 8 lines.
    EXPECT_EQ(count_of(text, "- usage incorrect "), 8);
    const std::string summary = std::string("#TMSG0\n") + kStars +
                                "#TMSG0 Topology exceptions for solid id 0 ...\n#TMSG0\n"
                                "#TMSG0     8 Orientation errors\n#TMSG0\n" +
                                kStars;
    // Stops the test if the text is too short. Otherwise the unsigned subtraction below would wrap
    // round and substr would throw.
    ASSERT_GE(text.size(), summary.size());
    EXPECT_EQ(text.substr(text.size() - summary.size()), summary);
}

TEST(BrepTopologyCheck, AnEdgeInTheFaceListIsACorruptBody)
{
    Checked_Box c;
    const int edge = c.box.edges[0];
    // The id is valid but names an edge. A wrong kind of record gives -2, where records of the
    // right kind with wrong links give -1.
    c.m.rec<GCO_Brep>(0)->faceid[2] = edge;
    int result = 0;
    const std::string text = c.check(&result);
    EXPECT_EQ(result, -2);
    EXPECT_NE(text.find("#TMSG1 Error - solid 0 face 2 (id " + std::to_string(edge) +
                        ") is not a face\n"),
              std::string::npos);
    EXPECT_NE(text.find("#TMSG0     1 Entity type errors - corrupt body\n"), std::string::npos);
    // Ids that lie outside the block are reported as the wrong kind, not followed.
    Checked_Box far;
    far.m.rec<GCO_Face>(far.box.faces[1])->edgeptr[0] = 100000;
    // One id above the block and one below zero, in two different lists, so both ends of the range
    // test are covered at both levels.
    far.m.rec<GCO_Brep>(0)->faceid[3] = -7;
    EXPECT_NE(far.check(&result).find("edge id 100000 is not an edge\n"), std::string::npos);
    EXPECT_EQ(result, -2);
}

TEST(BrepTopologyCheck, BackPointerErrorsAreSummedUnlessALoopIsBroken)
{
    Checked_Box back;
    // Just the face's link to its solid is wrong; its loop and edges stay intact, so the summary
    // may offer the hint about resewing.
    back.m.rec<GCO_Face>(back.box.faces[0])->solid = 99;
    int result = 0;
    std::string text = back.check(&result);
    EXPECT_EQ(result, -1);
    EXPECT_NE(text.find("#TMSG2 Error - solid 0 face id " + std::to_string(back.box.faces[0]) +
                        " does not link to solid\n"),
              std::string::npos);
    EXPECT_NE(text.find("#TMSG0     1 Back pointer errors\n"
                        "#TMSG0 It may be possible to extract and resew the faces\n"),
              std::string::npos);

    // Two entries of a loop exchanged: the loop no longer joins up, and the back pointer line
    // is left out of the summary.
    Checked_Box broken;
    GCO_Face* f = broken.m.rec<GCO_Face>(broken.box.faces[0]);
    // The same back pointer defect as before is put in again, so its missing summary line can be
    // due to nothing but the broken loop.
    f->solid = 99;
    std::swap(f->edgeptr[0], f->edgeptr[1]);
    // The directions are exchanged along with the edges, so each edge keeps its own sense and the
    // fault is purely one of order.
    std::swap(f->direction[0], f->direction[1]);
    text = broken.check(&result);
    EXPECT_EQ(result, -1);
    EXPECT_GT(count_of(text, "does not link to\n"), 0);
    EXPECT_EQ(text.find("Back pointer errors"), std::string::npos);
    EXPECT_NE(text.find("Topology exceptions for solid id 0"), std::string::npos);
}

TEST(BrepTopologyCheck, AnOpenSolidEdgeOfOneFaceNeedsNoPartner)
{
    Model m;
    int v[4];
    // The bits of k give the corner: 0 is (0, 0), 1 is (1, 0), 2 is (0, 1) and 3 is (1, 1). The
    // loop runs 0, 1, 3, 2 and back, so the last two edges, built from 2 to 3 and from 0 to 2, are
    // used against their direction.
    for (int k = 0; k < 4; ++k) v[k] = m.vertex(k & 1, k >> 1, 0);
    std::vector<int> edges = {m.line_edge(v[0], v[1]), m.line_edge(v[1], v[3]),
                              m.line_edge(v[2], v[3]), m.line_edge(v[0], v[2])};
    const int plane = m.add(GCO_PLANE, plane_xy());
    const int face = m.face(plane, {4}, edges, {1, 1, -1, -1});
    m.link();
    m.solid({face}, GCO_OPEN_SOLID);
    Log_Capture log;
    EXPECT_EQ(check_brep_topology(&m.b, 0), 0);
    EXPECT_EQ(log.text(), "");
    // As a brep solid the same face leaves each edge one face short.
    m.b.gco_data[0].header->entity_type = GCO_BREP;
    EXPECT_EQ(check_brep_topology(&m.b, 0), -1);
    // The log still spans the earlier call, but that one wrote nothing, so the four lines come
    // from this check, one per edge.
    EXPECT_EQ(count_of(log.text(), "- nfaces incorrect 1\n"), 4);
    // A face id is refused with -1 and a message of its own instead of being walked as a solid.
    EXPECT_EQ(check_brep_topology(&m.b, face), -1);
    EXPECT_NE(log.text().find("#TMSG0 Error - entity " + std::to_string(face) +
                              " is not a brep solid or open solid\n"),
              std::string::npos);
}

TEST(BrepTopologyCheck, LinksOfEdgesAndVertices)
{
    Checked_Box c;
    const int edge = c.box.edges[0];
    const GCO_Edge* e = c.m.rec<GCO_Edge>(edge);
    const int v = e->vertid[0];
    // Codes as the cases show them: 0 linked, 1 not a vertex, 2 the vertex does not list the edge,
    // 3 the vertex belongs to another solid. An id outside the block counts as not a vertex.
    struct Case {
        int vertex, edge, solid, code;
    } cases[] = {{v, edge, 0, 0},
                 {edge, edge, 0, 1},
                 {v, c.box.edges[11], 0, 2},
                 {v, edge, 5, 3},
                 {100000, edge, 0, 1}};
    for (const Case& k : cases)
        EXPECT_EQ(check_vertex_edge_link(&c.m.b, k.vertex, k.edge, k.solid), k.code) << k.vertex;
    EXPECT_EQ(check_edge_face_links(&c.m.b, edge), 0);
    c.m.rec<GCO_Face>(e->faceid[1])->dirn = -1;
    // Turning one of the two faces makes both use the edge in the same sense. Just the size of the
    // code is checked, so its sign is left open here.
    EXPECT_EQ(std::abs(check_edge_face_links(&c.m.b, edge)), 2);
    c.m.rec<GCO_Edge>(edge)->faceid[1] = 100000;
    EXPECT_EQ(check_edge_face_links(&c.m.b, edge), 3);
    // The edits build up: faceid[1] is still outside the block, yet the answer is now 1 and not 3.
    // The face count is therefore tested before the ids are followed.
    c.m.rec<GCO_Edge>(edge)->nface = 1;
    EXPECT_EQ(check_edge_face_links(&c.m.b, edge), 1);
}

TEST(BrepTopologyCheck, TheNextEdgeOfALoopSkipsOneSeparatorAndWraps)
{
    // Five entries in which 0 is a separator: edge 3, separator, edge 4, then two separators.
    GCO_Face* f = make_face(0, {5}, {3, 0, 4, 0, 0});
    struct Case {
        // From entry 0 one separator is skipped to reach 2. From 2 there are two in a row, which
        // is an error. From the last entry the search wraps to the first, and a range of a single
        // entry leads back to itself.
        int pos, first, last, out;
    } cases[] = {{0, 0, 4, 2}, {2, 0, 4, -1}, {4, 0, 4, 0}, {0, 0, 0, 0}};
    for (const Case& c : cases) {
        int out = -1;
        const int r = next_loop_edge_index(f, c.pos, 0, c.first, c.last, &out);
        // A failed call is mapped to -1, so that one column of the table covers both the index and
        // the error.
        EXPECT_EQ(r == 0 ? out : -1, c.out) << c.pos;
    }
    f->edgeptr[0] = 0;
    f->edgeptr[1] = 6;
    int out = -1;
    // Wrapping from entry 4 arrives at the separator in entry 0, which is skipped in turn, so the
    // answer is 1.
    EXPECT_EQ(next_loop_edge_index(f, 4, 0, 0, 4, &out), 0); // past a first separator
    EXPECT_EQ(out, 1);
    free_face(&f);
}

TEST(BrepTopologyCheck, IdWalksStayInsideTheBlock)
{
    Checked_Box c;
    // The box refers to each id that was handed out, so the largest one reached is the one before
    // next.
    EXPECT_EQ(brep_max_gco_id(&c.m.b, 0), c.m.next - 1);
    EXPECT_EQ(brep_max_gco_id(&c.m.b, c.box.faces[0]), -1);
    // Filled with 7 and not with 0, so the walk cannot rely on the caller for a cleared array.
    // Three spare entries lie beyond the last id used.
    std::vector<int> marks(c.m.next + 3, 7);
    int edges = 0, vertices = 0;
    const std::vector<int> faces(c.box.faces.begin(), c.box.faces.end());
    EXPECT_EQ(count_face_edges_vertices(&c.m.b, (int)marks.size(), faces.data(), 6, marks.data(),
                                        &edges, &vertices),
              0);
    // The six faces name 24 edge uses, and each edge is shared by two faces. Twelve means that
    // repeated visits are not counted again.
    EXPECT_EQ(edges, 12);
    EXPECT_EQ(vertices, 8);
    EXPECT_EQ(marks[c.box.planes[0]], -10);
    // Marks only as far as the caller's array reaches.
    std::vector<int> few(3, 7);
    // The array ends at id 2 while the solid uses larger ids, so the walk has to test the size
    // before it sets a mark. The totals are not compared here.
    EXPECT_EQ(count_face_edges_vertices(&c.m.b, 3, faces.data(), 6, few.data(), &edges, &vertices),
              0);
    c.m.rec<GCO_Edge>(c.box.edges[0])->vertid[1] = 100000;
    // A single vertex id outside the block makes the whole query fail; no maximum is given for the
    // part that could be read.
    EXPECT_EQ(brep_max_gco_id(&c.m.b, 0), -1);
}

TEST(BrepTopologyCheck, AVertexTakesTheDegeneratePointsItMatches)
{
    Model m;
    const int v = m.vertex(0, 0, 0);
    const int ps = m.add(GCO_PSURFACE, make_net(1, 1, {0, 1}, {0, 1}, [](int i, int j) {
                             return std::vector<double>{double(j), double(i), 0};
                         }));
    const int face = m.face(ps, {0}, {});
    const int faces[1] = {face};
    // Points: face 0 low side (0, 0, 1), high side (0, 0, 3).
    const double corners[6] = {0, 0, 1, 0, 0, 3};
    // The flags sit two bits up: 1 marks the low side and 2 the high side, so 4 * 1 is low alone
    // and 4 * 3 is both.
    const int low_only[1] = {4 * 1}, both[1] = {4 * 3};
    const int idx[2] = {0, 0}, side1[1] = {1}, sides[2] = {0, 1};
    // The point asked for lies on the high side, but the face is flagged as degenerate on the low
    // side alone, so nothing matches.
    EXPECT_EQ(snap_vertex_to_degenerate_points(&m.b, v, 1, idx, side1, corners, low_only, faces),
              -1);
    EXPECT_EQ(snap_vertex_to_degenerate_points(&m.b, v, 1, idx, side1, corners, both, faces), 0);
    // With the high side flagged, the vertex takes that point, z = 3. The low point of the same
    // face plays no part because it was not asked for.
    EXPECT_EQ(m.rec<GCO_Vertex>(v)->org.z, 3.0);
    // Two points: the vertex at their mean, the matched sides of the net moved onto it.
    EXPECT_EQ(snap_vertex_to_degenerate_points(&m.b, v, 2, idx, sides, corners, both, faces), 0);
    // The mean of z = 1 and z = 3.
    EXPECT_EQ(m.rec<GCO_Vertex>(v)->org.z, 2.0);
    const GCO_Psurface* net = m.rec<GCO_Psurface>(ps);
    // With two columns of four doubles each, offset 2 is z of the first pole and 4 + 2 is z of the
    // last.
    for (int r = 0; r < 2; ++r) {
        EXPECT_EQ(net->rows[r][2], 2.0) << r;     // first pole of each row
        EXPECT_EQ(net->rows[r][4 + 2], 2.0) << r; // last pole of each row
    }
}

TEST(BrepTransforms, ARigidMoveTakesEveryMemberOnce)
{
    Model m;
    Box box;
    box.build(m);
    // A bound smaller than the ids the solid uses does not limit the walk.
    EXPECT_EQ(transform_brep_solid(&m.b, 1, translation(0, 0, 2), 0), 0);
    // Bit 2 of k gives the height of the corner, so corner 5 goes from 1 to 3. Three faces meet at
    // each corner; a move per use instead of per vertex would add 6 and not 2.
    for (int k = 0; k < 8; ++k) EXPECT_EQ(m.rec<GCO_Vertex>(box.v[k])->org.z, (k >> 2 & 1) + 2.0);
    EXPECT_EQ(m.rec<GCO_Plane>(box.planes[1])->org.z, 3.0);
    const GCO_String* s = m.rec<GCO_String>(m.rec<GCO_Edge>(box.edges[0])->curvid);
    // The curve under the edge has to move together with its vertices, or the edge would no longer
    // lie on its ends.
    EXPECT_EQ(s->sections[0].points[2], 2.0);
    EXPECT_EQ(transform_brep_solid(&m.b, 0, identity(), box.faces[0]), -1);
}

TEST(BrepTransforms, AMemberOfAnotherKindIsReportedAndTheRestMoves)
{
    Model m;
    Box box;
    box.build(m);
    // The surface link now names a face, so the walk meets a record that exists but cannot be
    // handled as a surface.
    m.rec<GCO_Face>(box.faces[2])->surfid = box.faces[3];
    Log_Capture log;
    EXPECT_EQ(transform_brep_solid(&m.b, 0, translation(1, 0, 0), 0), -1);
    EXPECT_NE(log.text().find("Error - transform brep solid - unsupported entity\n"
                              "Entity type 25 - gco id " +
                              std::to_string(box.faces[3]) + "\n"),
              std::string::npos);
    // The call returned -1, but the other members have moved. A caller must not take the error to
    // mean that the solid is unchanged.
    EXPECT_EQ(m.rec<GCO_Vertex>(box.v[0])->org.x, 1.0);
    // An id outside the block is reported the same way and not followed.
    m.rec<GCO_Edge>(box.edges[0])->curvid = 100000;
    EXPECT_EQ(transform_brep_solid(&m.b, 99999999, translation(1, 0, 0), 0), -1);
    EXPECT_NE(log.text().find("Entity type -1 - gco id 100000\n"), std::string::npos);
}

TEST(BrepTransforms, AMirrorTurnsTheFacesOfEveryShell)
{
    Model m;
    const int p1 = m.add(GCO_PLANE, plane_xy()), p2 = m.add(GCO_PLANE, plane_xy());
    const int f1 = m.face(p1, {0}, {}), f2 = m.face(p2, {0}, {});
    const int32_t nfaces[2] = {1, 1}, ids[2] = {f1, f2};
    // Two shells of one face each; a walk that stopped after the first shell would leave f2
    // unturned.
    m.put(0, GCO_BREP, create_bsolid(2400, 0, 2, nfaces, ids));
    EXPECT_EQ(transform_brep_solid(&m.b, 0, rows({1, 0, 0, 0, 1, 0, 0, 0, -1}), 0), 0);
    EXPECT_EQ(m.rec<GCO_Face>(f1)->dirn, -1);
    EXPECT_EQ(m.rec<GCO_Face>(f2)->dirn, -1);
    // The plane's normal is reflected as well, from (0, 0, 1) to (0, 0, -1), in addition to the
    // change of dirn.
    EXPECT_EQ(m.rec<GCO_Plane>(p1)->c, -1.0);
}

TEST(BrepTransforms, EverySurfaceKindOfASolidIsMovedRigidly)
{
    Model m;
    const std::vector<Kind_Case> kinds = kind_catalogue();
    std::vector<int> faces, surfaces;
    std::vector<Vec3> before;
    for (const Kind_Case& k : kinds) {
        const bool surface = k.type == GCO_PSURFACE || k.type == GCO_TCYLINDER ||
                             k.type == GCO_SREVOLUTION || k.type == GCO_RSURFACE ||
                             k.type == GCO_PLANE || k.type == GCO_CYLINDER ||
                             k.type == GCO_SPHERE || k.type == GCO_TORUS;
        if (!surface) continue;
        const int s = m.add(k.type, k.make());
        surfaces.push_back(s);
        // Records where a characteristic point of the surface lies before the move; afterwards
        // this value, transformed, must equal a new probe of the moved record.
        before.push_back(k.probe(m[s].entity));
        faces.push_back(m.face(s, {0}, {}));
    }
    // And an edge on a conic and one on a pcurve, used by a loop of the last face.
    GCO_Conic* c = create_conic(-1);
    const int v = m.vertex(0, 0, 0);
    const int on_conic = m.edge(GCO_CONIC, c, v, v);
    const int on_pcurve = m.edge(GCO_PCURVE, uv_line(0, 0, 1, 1), v, v);
    // This face shares surfaces[0] with the first face, so the probe of that surface also shows
    // that a shared surface is moved once.
    const int looped = m.face(surfaces[0], {2}, {on_conic, on_pcurve});
    faces.push_back(looped);
    m.solid(faces);
    const Transform4x3 move = turn_z(0.5, {0, 0, 1});
    EXPECT_EQ(transform_brep_solid(&m.b, 0, move, 0), 0);
    int k = 0;
    for (const Kind_Case& kc : kinds) {
        // Both loops follow the catalogue's order, and k advances only on a matching type, which
        // pairs each surface with its own probe and passes over the kinds left out above.
        if (k >= (int)surfaces.size() || m.type(surfaces[k]) != kc.type) continue;
        EXPECT_LT(gap(kc.probe(m[surfaces[k]].entity), apply(move, before[k])), 1e-12) << kc.name;
        ++k;
    }
    // Without this, a mismatch that stopped k early would leave the remaining surfaces untested in
    // silence.
    EXPECT_EQ(k, (int)surfaces.size());
    EXPECT_EQ(m.rec<GCO_Vertex>(v)->org.z, 1.0);
    // The pcurve lies in the parameter plane, so its second point keeps u = 1 while the surface
    // under it moves.
    EXPECT_EQ(m.rec<GCO_Pcurve>(m.rec<GCO_Edge>(on_pcurve)->curvid)->points[2], 1.0);
    EXPECT_EQ(m.rec<GCO_Conic>(m.rec<GCO_Edge>(on_conic)->curvid)->vertex.z, 1.0);
    // A mirror turns the faces round; those on analytic surfaces are turned back with their
    // edges, whose curves are then made again.
    EXPECT_EQ(transform_brep_solid(&m.b, 0, mirror_x(), 0), 0);
    for (int f : faces) {
        const int surface = m.type(m.rec<GCO_Face>(f)->surfid);
        // Planes are outside this range, so their faces keep the turned sense of -1, as do those
        // on the other kinds.
        const bool analytic = surface >= GCO_CYLINDER && surface <= GCO_TORUS;
        EXPECT_EQ(m.rec<GCO_Face>(f)->dirn, analytic ? 1 : -1) << f;
    }
}

TEST(BrepTopologyCheck, EachKindOfDefectHasItsLine)
{
    struct Case {
        const char* what;
        // Makes the edit first and builds the expected line afterwards, since the ids in the
        // message are read from the altered box.
        std::function<std::string(Checked_Box&)> spoil; // gives the line expected
        int result;
    };
    auto face0 = [](Checked_Box& c) { return c.m.rec<GCO_Face>(c.box.faces[0]); };
    auto edge0 = [&](Checked_Box& c) { return c.m.rec<GCO_Edge>(face0(c)->edgeptr[0]); };
    // Reads the edge id at the time of the call; a case that replaces edgeptr[0] must do so before
    // calling it.
    auto head = [&](Checked_Box& c) {
        return "solid 0 face id " + std::to_string(c.box.faces[0]) + " edge id " +
               std::to_string(face0(c)->edgeptr[0]) + " ";
    };
    const Case cases[] = {
        {"vertex id 0",
         [&](Checked_Box& c) {
             edge0(c)->vertid[0] = 0;
             return "face id " + std::to_string(c.box.faces[0]) + "  edge id " +
                    std::to_string(face0(c)->edgeptr[0]) + "  vertex id 0  invalid\n";
         },
         -2},
        {"a plane as vertex",
         [&](Checked_Box& c) {
             edge0(c)->vertid[1] = c.box.planes[0];
             return "#TMSG4 Error - " + head(c) + "vertex 1 (id " +
                    std::to_string(c.box.planes[0]) + ") is not a vertex\n";
         },
         -2},
        {"vertex without the edge",
         [&](Checked_Box& c) {
             c.m.rec<GCO_Vertex>(edge0(c)->vertid[0])->ncurves = 0;
             return "#TMSG4 Error - " + head(c) + "vertex 0 (id " +
                    std::to_string(edge0(c)->vertid[0]) + ") does not link to edge\n";
         },
         -1},
        {"vertex of another solid",
         [&](Checked_Box& c) {
             c.m.rec<GCO_Vertex>(edge0(c)->vertid[0])->solid = 9;
             return "#TMSG4 Error - " + head(c) + "vertex 0 (id " +
                    std::to_string(edge0(c)->vertid[0]) + ") does not link to solid\n";
         },
         -1},
        {"edge of other faces",
         [&](Checked_Box& c) {
             edge0(c)->faceid[0] = c.box.faces[5];
             edge0(c)->faceid[1] = c.box.faces[4];
             return "#TMSG2 Error - " + head(c) + "does not link to face\n";
         },
         -1},
        {"an edge twice in a loop",
         [&](Checked_Box& c) {
             face0(c)->edgeptr[2] = face0(c)->edgeptr[0];
             return "#TMSG2 Error - " + head(c) + "used twice by face does not have double link\n";
         },
         -1},
        {"vertex loop of another solid",
         [&](Checked_Box& c) {
             // A negative entry in an edge list stands for a loop that is a single vertex, with
             // the id negated.
             face0(c)->edgeptr[1] = -c.box.v[7];
             c.m.rec<GCO_Vertex>(c.box.v[7])->solid = 4;
             return "#TMSG5 Error - vertex id " + std::to_string(c.box.v[7]) +
                    " does not link to solid 0\n";
         },
         -1},
        {"vertex loop on a plane",
         [&](Checked_Box& c) {
             face0(c)->edgeptr[1] = -c.box.planes[2];
             return "#TMSG1 Error - solid 0 face id " + std::to_string(c.box.faces[0]) +
                    " edge id " + std::to_string(-c.box.planes[2]) + " is not a vertex loop\n";
         },
         -2},
    };
    for (const Case& k : cases) {
        // A new box for each case, because the defects are lasting edits and would otherwise add
        // up.
        Checked_Box c;
        const std::string line = k.spoil(c);
        int result = 0;
        const std::string text = c.check(&result);
        // Searches for the line instead of comparing the whole text, as one defect can bring
        // further messages with it.
        EXPECT_NE(text.find(line), std::string::npos) << k.what << "\n" << text;
        EXPECT_EQ(result, k.result) << k.what;
    }
}

// Face entries read from a file may name a vertex where an edge belongs or
// lie outside the block: each is reported, not followed, and the rest moves.
TEST(BrepTransforms, FaceEntriesThatNameNoEdgeAreReported)
{
    Model m;
    Box box;
    box.build(m);
    GCO_Face* f = m.rec<GCO_Face>(box.faces[0]);
    // The id is positive here, so it is read as an edge and not as a vertex loop, and the record
    // found has the wrong kind.
    f->edgeptr[0] = box.v[7];
    f->edgeptr[1] = 100000;
    Log_Capture log;
    EXPECT_EQ(transform_brep_solid(&m.b, 0, translation(0, 0, 1), 0), -1);
    EXPECT_NE(log.text().find("Entity type " + std::to_string(GCO_VERTEX) + " - gco id " +
                              std::to_string(box.v[7]) + "\n"),
              std::string::npos);
    EXPECT_NE(log.text().find("Entity type -1 - gco id 100000\n"), std::string::npos);
    // Every vertex is still reached through the other faces and moved once.
    for (int k = 0; k < 8; ++k) EXPECT_EQ(m.rec<GCO_Vertex>(box.v[k])->org.z, (k >> 2 & 1) + 1.0);
}

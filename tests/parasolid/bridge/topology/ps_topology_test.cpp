// The topology of ZID breps made into kernel bodies by one CRTOBY call, and the refusals told in
// words.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gco/store/gco_header.h"
#include "gco/store/topology_records.h"
#include "geometry/edge_curves/face_edge_data.h"
#include "parasolid/bridge/bridge_settings.h"
#include "parasolid/bridge/topology/ps_topology.h"
#include "platform/kernel/kernel_ki.h"
#include "platform/kernel/kernel_pk.h"
#include "platform/kernel/kernel_session.h"
#include "platform/kernel/kernel_tokens.h"
#include "runtime/messages.h"
#include "tests/parasolid/bridge/bridge_fixture.h"
#include "tests/support/breps/closed_breps.h"
#include "tests/support/breps/quad_torus_brep.h"

namespace {

using brep_fixtures::Brep_Model;

// Holds the topology a test makes, so it is released even when an ASSERT leaves the test early.
// After a refused creation its arrays are null, so the same object can be handed to the next call.
class Ps_Topology_Test : public Bridge_Test {
protected:
    void TearDown() override
    {
        free_ps_topology(&topology);
        Bridge_Test::TearDown();
    }
    Ps_Topology topology;

    // ENENTY gives up to three class codes for a tag, and the second is the one that compares with
    // the KI_class values. A tag that cannot be queried gives -1.
    static int kernel_class(int tag)
    {
        int n = 0, types[3] = {0, 0, 0}, ifail = 0;
        ENENTY(&tag, &n, types, &ifail);
        return ifail == 0 ? types[1] : -1;
    }
    // Counts the entities of class cls connected to the given one, or gives -1 if the kernel
    // refuses the question.
    static int connected(int entity, int cls)
    {
        int list = 0, count = 0, ifail = 0;
        IDCOEN(&entity, &cls, &list, &count, &ifail);
        return ifail == 0 ? count : -1;
    }
    static size_t count_of(const std::string& text, const std::string& part)
    {
        size_t n = 0;
        for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
            ++n;
        return n;
    }
};

TEST_F(Ps_Topology_Test, AUnitCubeBecomesABodyOfSixFacesTwelveEdgesAndEightVertices)
{
    Brep_Model cube;
    ASSERT_EQ(closed_breps::build_cube(1.0, &cube), 0);
    tolm_diags = 1;
    int status = -1;
    const std::string log = log_of([&] { status = create_ps_topology(&cube.block, 0, &topology); });
    ASSERT_EQ(status, 0) << log;
    // The first count goes by the entries in the faces' loops: 6 faces x 4 entries = 24. Each edge
    // of the cube lies in two faces, so 12 remain once repeated edges are merged.
    EXPECT_TRUE(has(log, "Initial topology count total 134, faces 6 loops 6 edges 24\n")) << log;
    EXPECT_TRUE(has(log, "body 1   shells 2 \n")) << log;
    EXPECT_TRUE(has(log, "shell [0] faces -  3  4  5  6  7  8  \n for children of 2\n")) << log;
    // N = 1 body + 1 shell + 6 faces + 6 loops + 12 edges + 8 vertices
    EXPECT_EQ(topology.count, 34);
    // These are positions in tags, counted from 0. The identifiers in the trace and in the
    // kernel's fault states are one higher: faces 3 to 8, loops 9 to 14, edges 15 to 26, vertices
    // 27 to 34.
    EXPECT_EQ(topology.first_face, 2);
    EXPECT_EQ(topology.first_edge, 14);
    EXPECT_EQ(topology.first_vertex, 26);
    EXPECT_EQ(topology.nfaces, 6);
    EXPECT_EQ(topology.nloops, 6);
    EXPECT_EQ(topology.nedges, 12);
    EXPECT_EQ(topology.nvertices, 8);
    // Half-open ranges that follow one another without a gap, so together they check the class of
    // all 34 tags.
    const struct {
        int from, to, cls;
    } blocks[] = {{0, 1, KI_class_body},  {1, 2, KI_class_shell},  {2, 8, KI_class_face},
                  {8, 14, KI_class_loop}, {14, 26, KI_class_edge}, {26, 34, KI_class_vertex}};
    for (const auto& b : blocks)
        for (int p = b.from; p < b.to; ++p) EXPECT_EQ(kernel_class(topology.tags[p]), b.cls) << p;
    const int body = topology.tags[0];
    EXPECT_EQ(connected(body, KI_class_face), 6);
    EXPECT_EQ(connected(body, KI_class_edge), 12);
    EXPECT_EQ(connected(body, KI_class_vertex), 8);
    // the k-th edge tag belongs to the k-th edge gco id: the kernel edge joins the ZID vertices
    for (int k = 0; k < topology.nedges; ++k) {
        // Proves that edge_ids and tags run in parallel: the vertex ids of the record are looked
        // up in vertex_ids, and the tags at the same places must be the ends the kernel reports.
        // Either order of the ends is accepted.
        const GCO_Edge* edge = cube.rec<GCO_Edge>(topology.edge_ids[k]);
        int list = 0, count = 0, ifail = 0, cls = KI_class_vertex, one = 1, ends[2] = {0, 0};
        IDCOEN(&topology.tags[topology.first_edge + k], &cls, &list, &count, &ifail);
        ASSERT_EQ(count, 2);
        int two = 2;
        GTTGLI(&list, &one, &two, ends, &ifail);
        std::vector<int> want;
        for (int v : edge->vertid)
            for (int i = 0; i < topology.nvertices; ++i)
                if (topology.vertex_ids[i] == v) want.push_back(topology.tags[26 + i]);
        EXPECT_TRUE((ends[0] == want[0] && ends[1] == want[1]) ||
                    (ends[0] == want[1] && ends[1] == want[0]))
            << k;
    }
    // every list made for the call is gone again, and the tag list CRTOBY gave
    const std::string calls = journal();
    // The lists IDCOEN made for the test's own questions do not disturb this, as they come from no
    // CRLIST call and are not deleted here.
    EXPECT_EQ(calls_of(calls, "CRLIST").size() + 1, calls_of(calls, "DELENT").size());
}

TEST_F(Ps_Topology_Test, AReversedFaceListsItsLoopBackwardsWithNegatedSenses)
{
    // The same face written the other way round (dirn -1, entries reversed, senses negated)
    // gives the kernel the same loop.
    Brep_Model plain, reversed;
    // Both cubes come from the same builder and so have the same ids, which allows the two traces
    // to be compared as whole texts.
    ASSERT_EQ(closed_breps::build_cube(1.0, &plain), 0);
    ASSERT_EQ(closed_breps::build_cube(1.0, &reversed), 0);
    GCO_Face* face = reversed.rec<GCO_Face>(reversed.face_ids[0]);
    // Changes the record in place: direction of the face, order of the entries and their senses
    // together, so the geometry described stays the same.
    reverse_face_sense(face);
    ASSERT_EQ(face->dirn, -plain.rec<GCO_Face>(plain.face_ids[0])->dirn);
    tolm_diags = 1;
    Ps_Topology other;
    // The trace is the reference here, so this topology goes into a variable of its own and is
    // freed at once.
    const std::string want = log_of([&] { create_ps_topology(&plain.block, 0, &other); });
    free_ps_topology(&other);
    int status = -1;
    const std::string got =
        log_of([&] { status = create_ps_topology(&reversed.block, 0, &topology); });
    EXPECT_EQ(status, 0) << got;
    EXPECT_EQ(got, want);
    // one loop by hand: the first face's four entries, read backwards, each sign -direction
    const GCO_Face* f = reversed.rec<GCO_Face>(reversed.face_ids[0]);
    std::string line = "loop [  0] edges -  ";
    // Builds the trace line the way the kernel sees the loop. The entry with edge_ids[k] has the
    // identifier 15 + k, and its sign is dirn x direction: for k = 2 with dirn -1 and direction 1
    // that is -17. The loop at position 8 has the identifier 9.
    for (int i = 3; i >= 0; --i) {
        int k = 0;
        while (topology.edge_ids[k] != f->edgeptr[i]) ++k;
        line += " " + std::to_string((15 + k) * f->dirn * f->direction[i]) + " ";
    }
    EXPECT_TRUE(has(got, line + " \n for children of 9\n")) << got << "\n" << line;
}

// A cone: a side face bounded by the base circle (a closed edge) with a vertex loop at its
// apex, and the base disc. The apex vertex comes from the vertex loop first.
struct Cone_Model {
    Brep_Model m;
    // The numbers are slots in the block, with the brep itself in slot 0. The tests use them both
    // as ids and to break single records.
    int apex = 1, base = 2, circle = 3, side = 4, disc = 5;
    // By default the side has two loops, the circle and the vertex loop. With side_ndom 1 both
    // entries belong to one loop. An apex_entry of -1 asks for the usual vertex loop entry, which
    // is -apex and so the same number.
    explicit Cone_Model(int side_ndom = 2, int apex_entry = -1)
    {
        expand_gco_block(&m.block, 6);
        m.block.num_ents = 6;
        // Fills one slot with a header of the matching type and its record. he_id is 100 + id, so
        // the side in slot 4 appears in messages as heid 104.
        auto put = [&](int id, int type, void* record) {
            m.block.gco_data[id].header =
                create_entity_header(GCO_HEADER_FULL, type, 0, 'm', 'y', 'y', 'g');
            m.block.gco_data[id].entity = record;
            m.block.gco_data[id].he_id = 100 + id;
        };
        const double top[3] = {0, 0, 1}, bottom[3] = {1, 0, 0};
        const int32_t circle_edges[1] = {3};
        put(apex, GCO_VERTEX, create_vertex(GCO_VERTEX_FULL, top, 0, 0, nullptr));
        put(base, GCO_VERTEX, create_vertex(GCO_VERTEX_FULL, bottom, 0, 1, circle_edges));
        const int32_t faces[2] = {side, disc}, verts[2] = {base, base};
        // Both ends are the base vertex, which is what makes the edge closed.
        put(circle, GCO_EDGE, create_edge(GCO_EDGE_FULL, 0, 2, faces, verts));
        GCO_Face* s = create_face(GCO_FACE_FULL, 0, 0, side_ndom, 2, 1);
        // The entries of all loops lie one after the other in edgeptr, and nedges tells how many
        // belong to each loop. A negative entry names a vertex instead of an edge and so makes a
        // vertex loop.
        s->nedges[0] = side_ndom == 2 ? 1 : 2;
        if (side_ndom == 2) s->nedges[1] = 1;
        s->edgeptr[0] = circle;
        s->direction[0] = 1;
        s->edgeptr[1] = apex_entry == -1 ? -apex : apex_entry;
        s->direction[1] = 1;
        put(side, GCO_FACE, s);
        GCO_Face* d = create_face(GCO_FACE_FULL, 0, 0, 1, 1, 1);
        d->nedges[0] = 1;
        d->edgeptr[0] = circle;
        // Opposite to the sense on the side, so the circle is used once in each direction, as a
        // closed shell needs.
        d->direction[0] = -1;
        put(disc, GCO_FACE, d);
        const int32_t nfaces[1] = {2}, face_ids[2] = {side, disc};
        put(0, GCO_BREP, create_bsolid(GCO_BSOLID_FULL, 1, 1, nfaces, face_ids));
    }
};

TEST_F(Ps_Topology_Test, AClosedEdgeHasOneVertexAndAVertexLoopHasItsVertexAsChild)
{
    Cone_Model cone;
    tolm_diags = 1;
    int status = -1;
    const std::string log =
        log_of([&] { status = create_ps_topology(&cone.m.block, 0, &topology); });
    ASSERT_EQ(status, 0) << log;
    // body, shell, 2 faces, 3 loops, 1 edge, 2 vertices
    EXPECT_EQ(topology.count, 10);
    EXPECT_EQ(topology.nedges, 1);
    ASSERT_EQ(topology.nvertices, 2);
    // The side is the first face and its vertex loop names the apex before any edge's ends are
    // listed. Identifiers follow from that: edge 8, apex 9, base 10.
    EXPECT_EQ(topology.vertex_ids[0], cone.apex);
    EXPECT_EQ(topology.vertex_ids[1], cone.base);
    // the closed edge (identifier 8) has the base vertex (identifier 10) alone
    EXPECT_TRUE(has(log, "edge [  0] vertices -   10 0 \n for children of 8\n")) << log;
    EXPECT_EQ(connected(topology.tags[0], KI_class_vertex), 2);
    EXPECT_EQ(connected(topology.tags[topology.first_edge], KI_class_vertex), 1);
}

TEST_F(Ps_Topology_Test, ALoopWithoutEdgesFailsAndLeavesNoListBehind)
{
    Cone_Model cone(1, 0); // the side: one loop of the circle's entry and a 0 entry
    GCO_Face* side = cone.m.rec<GCO_Face>(cone.side);
    side->edgeptr[0] = 0; // now all 0
    // Taken after the model is built. An equal count afterwards shows that the lists opened before
    // the fault was noticed are deleted again.
    const int before = kernel_entity_count();
    int status = 0;
    const std::string log =
        log_of([&] { status = create_ps_topology(&cone.m.block, 0, &topology); });
    EXPECT_EQ(status, -1);
    EXPECT_TRUE(has(log, "Face 4 heid 104 has no edges !\n")) << log;
    EXPECT_EQ(topology.tags, nullptr);
    EXPECT_EQ(topology.edge_ids, nullptr);
    EXPECT_EQ(kernel_entity_count(), before);
    // The fault is found while the lists are being put together, so the kernel is not asked to
    // make a body.
    EXPECT_TRUE(calls_of(journal(), "CRTOBY").empty());
}

TEST_F(Ps_Topology_Test, AFaceWithoutLoopsHasNoChildList)
{
    Cone_Model cone;
    // The disc stays in the brep as a face but has no loop left. The trace below therefore counts
    // the side's two loops and two entries alone.
    cone.m.rec<GCO_Face>(cone.disc)->ndom = 0;
    tolm_diags = 1;
    const std::string log = log_of([&] { create_ps_topology(&cone.m.block, 0, &topology); });
    EXPECT_TRUE(has(log, "face [  1] loops -  \n for children of 4\n")) << log;
    EXPECT_TRUE(has(log, "faces 2 loops 2 edges 2\n")) << log;
    const std::vector<std::string> crtoby = calls_of(journal(), "CRTOBY");
    // The status is not checked, since what matters is that a face without children still reaches
    // the kernel in one call.
    ASSERT_EQ(crtoby.size(), 1u);
}

// In a fault such as "state:15107/12" the first number is the state CRTOBY returns and the second
// the identifier it blames. The message for each state must name that identifier where it uses
// one, and a state without a text of its own falls to "unexpected return code".
TEST_F(Ps_Topology_Test, EachRefusedStateIsToldInWordsOnTheInfoChannel)
{
    Brep_Model cube;
    ASSERT_EQ(closed_breps::build_cube(1.0, &cube), 0);
    const struct {
        const char* fault;
        const char* line;
    } cases[] = {
        {"CRTOBY=state:15102/1@1",
         "INFO : ... bad body identifier - either it is not the first id, is not the only body "
         "id, or is not present at all\n"},
        {"CRTOBY=state:15103/7@1",
         "INFO : ... duplicate entry in 'ids' integer id 7 occurs more than once\n"},
        {"CRTOBY=state:15107/12@1", "INFO : ... too few children of entity 12\n"},
        {"CRTOBY=state:15113/9@1", "INFO : ... invalid loop 9 : the start and end vertices of the "
                                   "edges in a loop, taking sense into account, do not all match "
                                   "up\n"},
        {"CRTOBY=state:15115/2@1",
         "INFO : ... disjoint shell 2 : the faces in a shell are not all connected (by edges)\n"},
        {"CRTOBY=state:15199/3@1", "INFO : ... unexpected return code\n"},
    };
    for (const auto& c : cases) {
        ASSERT_EQ(kernel_inject_faults(c.fault), 0);
        int status = 0;
        const std::string log =
            log_of([&] { status = create_ps_topology(&cube.block, 0, &topology); });
        EXPECT_EQ(status, -1) << c.fault;
        // "CRTOBY=state:" is 13 characters long, and the five digits of the state follow.
        const std::string state = std::string(c.fault).substr(13, 5);
        EXPECT_TRUE(has(log, "INFO : A fault (" + state +
                                 ") has been encountered when creating the topology of the body "
                                 ":-\n" +
                                 c.line + "INFO : ... The body will be created by sewing\n"))
            << log;
        EXPECT_EQ(topology.tags, nullptr);
        kernel_clear_faults();
    }
    // a failure code of the call itself
    ASSERT_EQ(kernel_inject_faults("CRTOBY=ifail:1013@1"), 0);
    // A failure code is told differently from a state: "A problem" with the code, and no line
    // naming an entity.
    const std::string log = log_of([&] { create_ps_topology(&cube.block, 0, &topology); });
    EXPECT_TRUE(has(log, "INFO : A problem (1013) has been encountered when creating the topology "
                         "of the body\nINFO : ... The body will be created by sewing\n"))
        << log;
    // with the info channel off nothing of a plain refusal is left
    kernel_clear_faults();
    ASSERT_EQ(kernel_inject_faults("CRTOBY=state:15107/12@1"), 0);
    progress_log.info_on = 0;
    EXPECT_EQ(log_of([&] { create_ps_topology(&cube.block, 0, &topology); }), "");
}

TEST_F(Ps_Topology_Test, ANonManifoldVertexIsToldOnTheErrorChannelWithItsEdgesAndFaces)
{
    Brep_Model cube;
    ASSERT_EQ(closed_breps::build_cube(1.0, &cube), 0);
    // the first vertex listed is the cube's corner at the origin (vertex identifier 27)
    ASSERT_EQ(kernel_inject_faults("CRTOBY=state:15116/27@1"), 0);
    // The lines below are expected although the info channel is off: this report goes out through
    // the error channel as a whole, unlike the plain refusals.
    progress_log.info_on = 0;
    const std::string log = log_of([&] { create_ps_topology(&cube.block, 0, &topology); });
    const std::vector<int>& F = cube.face_ids;
    // a and b pick the two faces of an edge from the brep's list, ia and ib are their places in
    // that list. For the cube these are the same numbers, so edge_line(0, 4, 0, 4) is the edge
    // between the first and the fifth face.
    auto edge_line = [&](int a, int b, int ia, int ib) {
        return "faces " + std::to_string(F[a]) + " " + std::to_string(F[b]) + ", index " +
               std::to_string(ia) + " " + std::to_string(ib) + "\n";
    };
    for (const std::string& line :
         {std::string("INFO : A fault (15116) has been encountered"),
          std::string("ERROR: ... non-manifold vertex 27 : this will be returned where the edges "
                      "at a vertex are not all loop-connected.\n"),
          std::string("INFO : ... Vertex at 0.000000 0.000000 0.000000\n"),
          std::string("INFO : ... Vertex has 3 edges\n"), edge_line(0, 4, 0, 4),
          edge_line(0, 2, 0, 2), edge_line(2, 4, 2, 4),
          std::string("INFO : ... Next vertex at 0.000000 1.000000 0.000000\n"),
          std::string("INFO : ... The body will be created by sewing\n")})
        EXPECT_TRUE(has(log, line)) << line << "\n" << log;
    // "Last vertex" is the one listed before the faulty vertex. Identifier 27 is the first vertex,
    // so there is none before it.
    EXPECT_FALSE(has(log, "Last vertex")) << log;
}

TEST_F(Ps_Topology_Test, AVertexRecordNamingIdsOutsideTheBlockIsReportedWithoutReadingThem)
{
    Cone_Model cone;
    GCO_Vertex* base = cone.m.rec<GCO_Vertex>(cone.base);
    base->solid = 4711; // no slot
    // One id beyond the block, one that is a face and one real edge. The first two must be printed
    // with -1 in place of faces and indices, and the report must still go on to the third.
    int32_t bad_edges[3] = {9999, cone.side, cone.circle};
    base->ncurves = 3;
    // The record's own list is kept aside and put back with its count before the model goes away,
    // because the replacement is a local array.
    int32_t* kept = base->edgelist;
    base->edgelist = bad_edges;
    GCO_Edge* circle = cone.m.rec<GCO_Edge>(cone.circle);
    circle->faceid[1] = -7;
    // With ten entities before the vertices, the identifiers are 11 to 13, so 12 is the base
    // vertex. The apex before it can be located, while 12345 after it has no slot and gets no
    // line.
    const int vertex_ids[3] = {cone.apex, cone.base, 12345};
    const std::string log =
        log_of([&] { report_crtoby_fault(0, 15116, 12, 3, vertex_ids, 10, &cone.m.block); });
    base->edgelist = kept;
    base->ncurves = 1;
    EXPECT_TRUE(has(log, "INFO : ... Vertex has 3 edges\n")) << log;
    EXPECT_TRUE(has(log, "edge 9999 - faces -1 -1, index -1 -1\n")) << log;
    EXPECT_TRUE(has(log, "edge 4 - faces -1 -1, index -1 -1\n")) << log;
    // the brep named by solid is no brep: the faces are found, their places are not
    EXPECT_TRUE(has(log, "edge 3 - faces 4 -1, index -1 -1\n")) << log;
    EXPECT_TRUE(has(log, "INFO : ... Last vertex at 0.000000 0.000000 1.000000\n")) << log;
    EXPECT_FALSE(has(log, "Next vertex")) << log;
    // an identifier outside the vertices cannot be located
    const std::string outside =
        log_of([&] { report_crtoby_fault(0, 15116, 99, 3, vertex_ids, 10, &cone.m.block); });
    EXPECT_TRUE(has(outside, "INFO : ... Cannot locate vertex coords - failid 99\n")) << outside;
}

TEST_F(Ps_Topology_Test, AQuadTorusIsAcceptedWithEveryEdgeAndVertexOnce)
{
    Brep_Model torus;
    // 6 x 4 quads give 24 faces and 24 vertices, and 24 x 4 / 2 = 48 edges. 24 - 48 + 24 = 0, as
    // for any torus, so the body has a hole and is not just another cube.
    ASSERT_EQ(quad_torus::build_quad_torus(6, 4, 10.0, 3.0, &torus), 0);
    ASSERT_EQ(create_ps_topology(&torus.block, 0, &topology), 0);
    EXPECT_EQ(topology.nfaces, 24);
    EXPECT_EQ(topology.nedges, 48);
    EXPECT_EQ(topology.nvertices, 24);
    // edges in order of first use: the first face's four entries
    const quad_torus::Ids ids{6, 4};
    // The order follows the loop round the first quad, and the vertices are numbered in the order
    // in which these edges first name them.
    EXPECT_EQ(topology.edge_ids[0], ids.u_edge(0, 0));
    EXPECT_EQ(topology.edge_ids[1], ids.v_edge(1, 0));
    EXPECT_EQ(topology.edge_ids[2], ids.u_edge(0, 1));
    EXPECT_EQ(topology.edge_ids[3], ids.v_edge(0, 0));
    EXPECT_EQ(topology.vertex_ids[0], ids.vertex(0, 0));
    EXPECT_EQ(topology.vertex_ids[1], ids.vertex(1, 0));
}

// The first three cases break one record of the model, the others let a kernel call fail. The
// fifth PTINLI and the tenth CRLIST fail when earlier lists are already open, so the clean-up has
// to work from a half-built state.
TEST_F(Ps_Topology_Test, BadIdsAndKernelFailuresFailWithoutLeavingLists)
{
    const struct {
        const char* what;
        const char* fault;
        const char* line;
    } cases[] = {
        {"face", nullptr, " is no face\n"},
        {"edge", nullptr, " is no edge\n"},
        {"vertex", nullptr, " is no vertex\n"},
        {"", "GTTGLI=ifail:19@1", "Error 19 in reading list of topology tags\n"},
        {"", "PTINLI=ifail:17@5", "Error 17 in creating integer list entity\n"},
        {"", "CRLIST=ifail:21@10", "Error 21 in opening list entity\n"},
    };
    for (const auto& c : cases) {
        // A new model for each case, since the first three leave a broken record behind.
        Cone_Model cone;
        const std::string what = c.what;
        // Each wrong id fails in its own way: a face id naming an edge, an edge entry naming a
        // vertex, and a vertex id of 77 where the block has six slots.
        if (what == "face") cone.m.rec<GCO_Brep>(0)->faceid[1] = cone.circle;
        if (what == "edge") cone.m.rec<GCO_Face>(cone.side)->edgeptr[0] = cone.base;
        if (what == "vertex") cone.m.rec<GCO_Edge>(cone.circle)->vertid[1] = 77;
        if (c.fault != nullptr) {
            ASSERT_EQ(kernel_inject_faults(c.fault), 0);
        }
        const int before = kernel_entity_count();
        int status = 0;
        const std::string log =
            log_of([&] { status = create_ps_topology(&cone.m.block, 0, &topology); });
        EXPECT_EQ(status, -1) << c.line;
        EXPECT_TRUE(has(log, c.line)) << log;
        EXPECT_EQ(topology.tags, nullptr);
        // the lists are gone; a body whose tags cannot be read stays in the partition
        if (std::string(c.line).find("reading list") == std::string::npos) {
            EXPECT_EQ(kernel_entity_count(), before) << c.line;
        }
        kernel_clear_faults();
    }
    // a slot that is no brep
    Cone_Model cone;
    // Slot 1 holds the apex vertex, so the header's type has to be checked before the record is
    // read as a brep.
    EXPECT_EQ(create_ps_topology(&cone.m.block, 1, &topology), -1);
}

} // namespace

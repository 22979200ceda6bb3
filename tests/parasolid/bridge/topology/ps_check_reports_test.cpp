// The kernel body check told per ZID entity, and the verdict whether the body is kept.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gco/attributes/named_attributes.h"
#include "gco/store/topology_records.h"
#include "geometry/analysis/analysis_attributes.h"
#include "parasolid/bridge/bridge_settings.h"
#include "parasolid/bridge/topology/ps_check_reports.h"
#include "parasolid/bridge/topology/ps_tolerances.h"
#include "parasolid/bridge/topology/ps_topology.h"
#include "platform/kernel/kernel_ki.h"
#include "platform/kernel/kernel_session.h"
#include "platform/kernel/kernel_tokens.h"
#include "runtime/messages.h"
#include "tests/parasolid/bridge/bridge_fixture.h"
#include "tests/support/breps/closed_breps.h"
#include "tests/support/kernel/kernel_bodies.h"
#include "tests/support/kernel/kernel_calls.h"

namespace {

// What one CHCKEN call gives back: n is the number of faults, and tokens, entities and positions
// are tags of kernel lists, which the tests hand on to the report functions unchanged. A tag of 0
// means there is no such list.
struct Checked {
    int n = 0, tokens = 0, entities = 0, positions = 0;
};

// Runs the kernel check and expects the call itself to succeed even where faults are found: those
// come back in the lists, not in ifail. The zero count goes with the null options pointer. A
// scripted fault has to be injected before this call to show up in the result.
Checked check_body(int body)
{
    Checked c;
    int none = 0, ifail = 0;
    CHCKEN(&body, &none, nullptr, &c.n, &c.tokens, &c.entities, &c.positions, &ifail);
    EXPECT_EQ(ifail, 0);
    return c;
}

// Each test scripts faults into CHCKEN, passes the returned lists to the report and compares the
// log text and the verdict, where 10 means the body is kept and 0 that it is not. The cube is
// sound, so what the report says of it comes from the script, while the ids and distances it
// prints are looked up in the ZID model and the kernel.
class Ps_Check_Reports : public Bridge_Test {
protected:
    void SetUp() override
    {
        Bridge_Test::SetUp();
        ASSERT_EQ(closed_breps::build_cube(1.0, &cube), 0);
        ASSERT_EQ(create_ps_topology(&cube.block, 0, &topology), 0);
        journal();
    }
    void TearDown() override
    {
        // Reverse order of SetUp: the topology is released before the base fixture is torn down.
        free_ps_topology(&topology);
        Bridge_Test::TearDown();
    }
    // The report of the scripted faults on the cube's body, and its verdict.
    std::string report(const char* faults, int* verdict, int body = 0)
    {
        // The script names a kernel call, the fault tokens it is to return and, after the @, which
        // call is hit. "CHCKEN=faults:13801,13816@1" makes the first check return two faults. A
        // "/tag" behind a token chooses the entity that the fault is reported on.
        EXPECT_EQ(kernel_inject_faults(faults), 0);
        // Zero stands for the cube's own body, which is the first entry of the topology's tags.
        if (body == 0) body = topology.tags[0];
        const Checked c = check_body(body);
        // Cleared before the report runs, so the script touches the check alone and the kernel
        // calls made by the report itself give real answers. A test that needs one of those to
        // fail has to do these steps by hand.
        kernel_clear_faults();
        return log_of([&] {
            *verdict = report_body_check_faults(body, c.tokens, c.entities, c.positions, c.n,
                                                &cube.block, 0, &topology);
        });
    }
    static double volume_of(int body)
    {
        double volume = 0.0, area = 0.0;
        EXPECT_EQ(kernel_bodies::volume_and_area(body, &volume, &area), 0);
        return volume;
    }
    brep_fixtures::Brep_Model cube;
    // The tags array holds the body at index 0, and faces, edges and vertices from first_face,
    // first_edge and first_vertex on. The kernel body built here has topology but no surfaces,
    // curves or points, so volumes and distances can't be had from it until a test attaches
    // geometry.
    Ps_Topology topology;
};

// The fault is scripted on a sound box, so the report has to judge by the volume: 1 x 2 x 3 = 6 is
// positive, the error is ignored, and no NEGENT may appear among the kernel calls.
TEST_F(Ps_Check_Reports, AnInsideOutBodyOfPositiveVolumeIsKeptAsItIs)
{
    const kernel_bodies::Built box =
        kernel_bodies::solid_body(kernel_bodies::cuboid({0, 0, 0}, 1, 2, 3));
    ASSERT_NE(box.body, 0);
    const double before = volume_of(box.body);
    // Starts at a value that is neither 0 nor 10, so a verdict that was not written can't pass for
    // a real one.
    int verdict = -1;
    const std::string log = report("CHCKEN=faults:13801@1", &verdict, box.body);
    EXPECT_EQ(verdict, 10);
    EXPECT_TRUE(has(log, "Body is inside out - tag " + std::to_string(box.body) + "\n")) << log;
    EXPECT_TRUE(has(log, "Volume ok - error ignored\n")) << log;
    EXPECT_NEAR(before, 6.0, 1e-9);
    // Compared exactly, unlike the line above: an untouched body has to give the same figure
    // twice.
    EXPECT_EQ(volume_of(box.body), before);
    EXPECT_TRUE(calls_of(journal(), "NEGENT").empty());
}

// NEGENT first turns the unit cube inside out, so its volume goes from 1 to -1. The report reads
// the negative volume, reverses the body again and keeps it, which the volume taken at the end
// confirms on the body itself and not just in the log.
TEST_F(Ps_Check_Reports, ANegativeVolumeIsTurnedTheRightWayOut)
{
    const kernel_bodies::Built box =
        kernel_bodies::solid_body(kernel_bodies::cuboid({0, 0, 0}, 1, 1, 1));
    int ifail = 0;
    NEGENT(&box.body, &ifail);
    ASSERT_EQ(ifail, 0);
    ASSERT_LT(volume_of(box.body), 0.0);
    int verdict = -1;
    const std::string log = report("CHCKEN=faults:13801@1", &verdict, box.body);
    EXPECT_EQ(verdict, 10);
    EXPECT_TRUE(has(log, "volume -1.0000000000\n")) << log;
    EXPECT_TRUE(has(log, "Body faces reversed\n")) << log;
    EXPECT_GT(volume_of(box.body), 0.0);
    // a body without geometry has no volume
    int failed = -1;
    // With no body given, the report falls back on the cube. Its volume can't be computed, so the
    // orientation can't be settled and the verdict is 0.
    const std::string no_mass = report("CHCKEN=faults:13801@1", &failed);
    EXPECT_EQ(failed, 0);
    EXPECT_TRUE(has(no_mass, "Mass property calc failure 96\n")) << no_mass;
}

// A body is refused as soon as another kind of fault joins: 13801 gives 10 when alone but 0 next
// to 13816, and 13816 gives 10 next to 13829 but 0 next to 13823. Repeats do no harm, as the three
// 13829 show.
TEST_F(Ps_Check_Reports, TheVerdictNeedsASingleInsideOutFaultOrOnlyFaceToFaceFaults)
{
    const struct {
        const char* faults;
        int verdict;
        const char* line;
    } cases[] = {
        {"CHCKEN=faults:13801,13816@1", 0, "Error - face - face inconsistency\n"},
        {"CHCKEN=faults:13829,13829,13829@1", 10,
         "Errors may be incorrect - downgraded to warning\n"
         "Solid will be created\n"},
        {"CHCKEN=faults:13816,13829@1", 10, "Solid will be created\n"},
        {"CHCKEN=faults:13816,13823@1", 0, "Edge not on surface - face 0"},
    };
    for (const auto& c : cases) {
        int verdict = -1;
        const std::string log = report(c.faults, &verdict);
        EXPECT_EQ(verdict, c.verdict) << c.faults;
        EXPECT_TRUE(has(log, c.line)) << c.faults << "\n" << log;
    }
    // The volume is asked for when inside-out is the single fault. The first case has 13801
    // together with another fault, so even there no mass properties may be computed.
    EXPECT_TRUE(calls_of(journal(), "MASSPR").empty());
}

// The report is run on two pairs of faces: faces 0 and 1, which lie opposite each other, and faces
// 0 and 4, which are neighbours. Just the second pair yields an edge mid point.
TEST_F(Ps_Check_Reports, FaceToFaceFaultsNameTheFacesAndTheirSharedEdges)
{
    int verdict = -1;
    const int f0 = topology.tags[topology.first_face], f4 = topology.tags[topology.first_face + 4];
    // the default entity of a face-to-face fault is the body's first two faces
    const std::string log = report("CHCKEN=faults:13829@1", &verdict);
    const GCO_Face* a = cube.rec<GCO_Face>(cube.face_ids[0]);
    const GCO_Face* b = cube.rec<GCO_Face>(cube.face_ids[1]);
    EXPECT_TRUE(has(log, "Error - face - face checking problem - may be ok\n")) << log;
    EXPECT_TRUE(has(log, "Surfaces id " + std::to_string(a->surfid) + " " +
                             std::to_string(b->surfid) + "  origid CATIA id" +
                             std::to_string(a->surfid) + ", CATIA id" + std::to_string(b->surfid) +
                             "\n"))
        << log;
    // the bottom and the top face share no edge
    EXPECT_FALSE(has(log, "edge mid point")) << log;
    // a negative he_id gives the plain gco ids
    cube.slots()[a->surfid].he_id = -1;
    // One negative he_id is enough: it was set on the first surface alone, yet both surfaces and
    // both faces are now named by their gco ids.
    const std::string plain = report("CHCKEN=faults:13829@1", &verdict);
    EXPECT_TRUE(has(plain, "Surface gco ids " + std::to_string(a->surfid) + " " +
                               std::to_string(b->surfid) + "; face gco ids " +
                               std::to_string(cube.face_ids[0]) + " " +
                               std::to_string(cube.face_ids[1]) + "\n"))
        << plain;
    // faces 0 and 4 of the cube meet along the edge from the origin to (0, 1, 0)
    const int pair = kernel_calls::tag_list({f0, f4});
    // The entity list has one entry per fault, and for a face-to-face fault that entry is itself a
    // list of the two face tags, hence the list within a list.
    const int entities = kernel_calls::tag_list({pair});
    int type = KI_list_integers, tokens = 0, one = 1, token = KI_fault_checker_failed;
    // The verdict variable serves here as the error return of the two list calls. The report
    // overwrites it before it is checked.
    CRLIST(&type, &tokens, &verdict);
    // Kernel lists count from 1, so the same variable serves as start position and as number of
    // values.
    PTINLI(&tokens, &one, &one, &token, &verdict);
    const std::string shared = log_of([&] {
        // Position list 0 and fault count 1: the fault comes without a place in space, and the
        // report has to manage with the faces alone.
        verdict = report_body_check_faults(topology.tags[0], tokens, entities, 0, 1, &cube.block, 0,
                                           &topology);
    });
    EXPECT_EQ(verdict, 10);
    // Half way from (0, 0, 0) to (0, 1, 0) is (0, 0.5, 0).
    EXPECT_TRUE(has(shared, " edge mid point 0.000000 0.500000 0.000000\n")) << shared;
}

// Three different faults fall on the same face, 0, and each has to write its own heading followed
// by the same face and surface ids. None of them is face-to-face, so the verdict is 0.
TEST_F(Ps_Check_Reports, FaceFaultsListTheFacesEntries)
{
    // The edge gets two tolerances that the report must keep apart: this attribute on the ZID
    // edge, printed unchanged as offset dist 0.002, and the one set below on the kernel edge,
    // printed as set tol. The kernel's 3e-6 appears there as 0.003, a thousand times larger. The
    // check relies on the topology's first edge also being the first entry of face 0.
    add_named_double_attribute(cube.slots(), topology.edge_ids[0], ATTR_EDGE_TOL,
                               ATTR_EDGE_TOL_NAME, 0.002);
    int replacements = 0, ifail = 0;
    const double t = 3e-6;
    SETLEN(&topology.tags[topology.first_edge], &t, &replacements, &ifail);
    int verdict = -1;
    const std::string log = report("CHCKEN=faults:13823,13822,13826@1", &verdict);
    EXPECT_EQ(verdict, 0);
    const GCO_Face* face = cube.rec<GCO_Face>(cube.face_ids[0]);
    const std::string head = "face 0 id " + std::to_string(cube.face_ids[0]) + " surface " +
                             std::to_string(face->surfid) + "\n";
    EXPECT_TRUE(has(log, "Edge not on surface - " + head)) << log;
    const GCO_Edge* first = cube.rec<GCO_Edge>(face->edgeptr[0]);
    EXPECT_TRUE(has(log, "  edge " + std::to_string(face->edgeptr[0]) + " curve " +
                             std::to_string(first->curvid) +
                             "  set tol 0.003000  offset dist 0.002000 \n"))
        << log;
    EXPECT_TRUE(has(log, "Vertex not on surface - " + head)) << log;
    // The corner at the origin does lie on the surface, so the measured error is zero although the
    // kernel was made to report the vertex as off it.
    EXPECT_TRUE(has(log, " 0.000000  0.000000  0.000000 err 0.0000000000\n")) << log;
    EXPECT_TRUE(has(log, "Loops inconsistent for " + head)) << log;
    EXPECT_TRUE(has(log, "ZID FACE OBJECT STRUCTURE")) << log;
}

// The report finds a ZID face by looking up the fault's tag among the topology's faces. With none
// to search, the four face faults leave the log empty, yet the verdict stays 0: a fault that can't
// be described still counts.
TEST_F(Ps_Check_Reports, WithoutFacesTheFaceFaultsWriteNothing)
{
    Ps_Topology none = topology;
    // Only the count in the copy is changed. The fixture's own topology keeps its faces, and it is
    // the one freed in TearDown.
    none.nfaces = 0;
    const std::vector<int> tokens = {13822, 13823, 13825, 13826};
    for (int token : tokens) {
        const std::string fault = "CHCKEN=faults:" + std::to_string(token) + "@1";
        ASSERT_EQ(kernel_inject_faults(fault.c_str()), 0);
        const Checked c = check_body(topology.tags[0]);
        kernel_clear_faults();
        int verdict = -1;
        const std::string log = log_of([&] {
            verdict = report_body_check_faults(topology.tags[0], c.tokens, c.entities, c.positions,
                                               c.n, &cube.block, 0, &none);
        });
        EXPECT_EQ(log, "") << token;
        EXPECT_EQ(verdict, 0);
    }
    // Unlike the four above, this fault is told even without a face, together with its region in
    // space. Just the line naming the face is left out.
    ASSERT_EQ(kernel_inject_faults("CHCKEN=faults:13805@1"), 0);
    const Checked c = check_body(topology.tags[0]);
    const std::string log = log_of([&] {
        report_body_check_faults(topology.tags[0], c.tokens, c.entities, c.positions, c.n,
                                 &cube.block, 0, &none);
    });
    EXPECT_TRUE(has(log, "Error - geometry self intersects\n in region of X ")) << log;
    EXPECT_FALSE(has(log, "face gco id")) << log;
}

TEST_F(Ps_Check_Reports, AVertexOffItsCurveIsMeasuredOnTheZidEdge)
{
    for (int k = 0; k < topology.nvertices; ++k) {
        int point = 0, sense = 1, ifail = 0;
        create_ps_vertex_point(&cube.block, topology.vertex_ids[k], &point);
        // The cube's kernel vertices have no points of their own, so each gets one made from its
        // ZID vertex. Without them the report would have no position to measure against the curve.
        ATTGEO(&topology.tags[topology.first_vertex + k], &point, &sense, &ifail);
    }
    const int edge_tag = topology.tags[topology.first_edge];
    const std::string fault = "CHCKEN=faults:13818/" + std::to_string(edge_tag) + "@1";
    int verdict = -1;
    const std::string log = report(fault.c_str(), &verdict);
    const GCO_Edge* edge = cube.rec<GCO_Edge>(topology.edge_ids[0]);
    EXPECT_TRUE(has(log, "Vertex not on curve - edge tag " + std::to_string(edge_tag) + "\n"))
        << log;
    EXPECT_TRUE(has(log, "    gco edge id " + std::to_string(topology.edge_ids[0]) +
                             "  vertex ids " + std::to_string(edge->vertid[0]) + " " +
                             std::to_string(edge->vertid[1]) + "\n"))
        << log;
    // The edge's curve runs from 0 to 1 over the unit edge. Its second vertex, at (0, 1, 0), sits
    // at the far end, so the parameter is 1 and the distance 0.
    EXPECT_TRUE(has(log, "vertex " + std::to_string(edge->vertid[1]) + " curve " +
                             std::to_string(edge->curvid) +
                             " dist 0.000000000 param 1.000000000\n"))
        << log;
    EXPECT_TRUE(has(log, "curve extents 0.000000000 1.000000000\n")) << log;
    EXPECT_TRUE(has(log, "coords 0.00000000 1.00000000 0.00000000\n")) << log;
    // the kernel edge has no curve: its distances cannot be had
    EXPECT_TRUE(has(log, "to PS edge error")) << log;
    // 13821 on the same edge adds the ZID vertices' tolerances
    add_named_double_attribute(cube.slots(), edge->vertid[0], ATTR_VERTEX_TOL, ATTR_VERTEX_TOL_NAME,
                               0.25);
    const std::string touch =
        report(("CHCKEN=faults:13821/" + std::to_string(edge_tag) + "@1").c_str(), &verdict);
    EXPECT_TRUE(has(touch, ": gco curve id " + std::to_string(edge->curvid) + " ")) << touch;
    EXPECT_TRUE(
        has(touch, "   vertex " + std::to_string(edge->vertid[0]) + " error attribute 0.250000\n"))
        << touch;
}

// The short form takes neither block nor topology, so it can't name ZID faces. Its lines stop
// where the body report would go on with " - face", which is why the expected texts end in a line
// break right after the fault.
TEST_F(Ps_Check_Reports, OtherFaultsAndTheShortForm)
{
    int verdict = -1;
    const std::string log = report("CHCKEN=faults:13808@1", &verdict);
    EXPECT_TRUE(has(log, "Error - Invalid Geometry Tag")) << log;
    ASSERT_EQ(kernel_inject_faults("CHCKEN=faults:13801,13822,13823,13826,13804,13825@1"), 0);
    const Checked c = check_body(topology.tags[0]);
    const std::string short_form = log_of(
        [&] { EXPECT_EQ(report_face_check_faults(c.tokens, c.entities, c.positions, c.n), 0); });
    for (const char* line :
         {"Body is inside out - tag ", "Vertex not on surface\n", "Edge not on surface\n",
          "Loops inconsistent\n", "Error - geometry self intersects\n",
          "Missing vertex at surface singularity\n"})
        EXPECT_TRUE(has(short_form, line)) << line << "\n" << short_form;
}

// Two switches are needed. With debug_on alone the log must stay empty, so the test also depends
// on debug_print_face being off when it starts.
TEST_F(Ps_Check_Reports, TheDebugFaceReportNeedsItsSwitch)
{
    const double where[3] = {0, 0, 0};
    progress_log.debug_on = 1;
    EXPECT_EQ(log_of([&] {
                  print_fault_face_debug(topology.tags[topology.first_face], where, &cube.block, 0,
                                         &topology);
              }),
              "");
    debug_print_face = 1;
    const std::string log = log_of([&] {
        print_fault_face_debug(topology.tags[topology.first_face], where, &cube.block, 0,
                               &topology);
    });
    EXPECT_TRUE(has(log, "Debug face info for face " + std::to_string(cube.face_ids[0]) + "\n"))
        << log;
    EXPECT_TRUE(has(log, "   Edge tag ")) << log;
}

// Both debug switches are on, so the face's debug report must follow the fault lines. Fault 13804
// reads "face self intersects" here, where the short form calls it "geometry self intersects".
TEST_F(Ps_Check_Reports, GeometryFaultsOfAFaceNameItAndItsRegion)
{
    debug_print_face = 1;
    progress_log.debug_on = 1;
    int verdict = -1;
    const std::string log = report("CHCKEN=faults:13804,13806,13825@1", &verdict);
    const GCO_Face* face = cube.rec<GCO_Face>(cube.face_ids[0]);
    EXPECT_TRUE(has(log, "Error - face self intersects\n in region of X ")) << log;
    EXPECT_TRUE(has(log, "Error - degenerate geometry\n")) << log;
    EXPECT_TRUE(has(log, "   face gco id " + std::to_string(cube.face_ids[0]) + " surface id " +
                             std::to_string(face->surfid) + "\n"))
        << log;
    EXPECT_TRUE(has(log, "Debug face info for face " + std::to_string(cube.face_ids[0]))) << log;
    EXPECT_TRUE(has(log, "Missing vertex at surface singularity - face 0 gco id " +
                             std::to_string(cube.face_ids[0])))
        << log;
    // a face-to-face fault whose entity is a face, not a list of two
    const int entities = kernel_calls::tag_list({topology.tags[topology.first_face]});
    int type = KI_list_integers, tokens = 0, one = 1, token = KI_fault_face_face, ifail = 0;
    CRLIST(&type, &tokens, &ifail);
    PTINLI(&tokens, &one, &one, &token, &ifail);
    const std::string bad = log_of([&] {
        verdict = report_body_check_faults(topology.tags[0], tokens, entities, 0, 1, &cube.block, 0,
                                           &topology);
    });
    EXPECT_TRUE(has(bad, " cannot get face tags ")) << bad;
    EXPECT_EQ(verdict, 10);
    // a pair found among the faces: their places
    const std::string pair = report("CHCKEN=faults:13816@1", &verdict);
    // The scripted pair is the body's first two faces, and their places are counted from zero.
    EXPECT_TRUE(has(pair, "    index  0  1  \n")) << pair;
}

// The reverse of the cube's case: the kernel edge has curves, so distances to the edge and its
// fins can be measured, but the empty topology leads to no ZID edge and no gco ids may appear.
// Fault 13830 is told by its bare number and tag, and the verdict is 0.
TEST_F(Ps_Check_Reports, TheKernelsOwnViewOfAnEdgeWithGeometry)
{
    // a box with its geometry; no ZID topology behind it
    const kernel_bodies::Built box =
        kernel_bodies::solid_body(kernel_bodies::cuboid({0, 0, 0}, 0.001, 0.002, 0.003));
    ASSERT_NE(box.body, 0);
    const Ps_Topology none;
    const std::string fault = "CHCKEN=faults:13818/" + std::to_string(box.edges[0]) + ",13830/" +
                              std::to_string(box.edges[0]) + "@1";
    ASSERT_EQ(kernel_inject_faults(fault.c_str()), 0);
    const Checked c = check_body(box.body);
    int verdict = -1;
    const std::string log = log_of([&] {
        verdict = report_body_check_faults(box.body, c.tokens, c.entities, c.positions, c.n,
                                           &cube.block, 0, &none);
    });
    EXPECT_EQ(verdict, 0);
    EXPECT_FALSE(has(log, "gco edge id")) << log;
    EXPECT_TRUE(has(log, "to PS edge at param ")) << log;
    EXPECT_TRUE(has(log, " distance 0.000000 set tol ")) << log;
    EXPECT_TRUE(has(log, "Fin ")) << log;
    EXPECT_TRUE(has(log, "to PS fin curve ")) << log;
    EXPECT_TRUE(has(log, "CHCKEN error 13830 tag " + std::to_string(box.edges[0]) + "\n")) << log;
}

// The body stays inside out when the kernel turns down the reversal, so the verdict is 0 and the
// log gives the kernel's code.
TEST_F(Ps_Check_Reports, AReversalTheKernelRefuses)
{
    const kernel_bodies::Built box =
        kernel_bodies::solid_body(kernel_bodies::cuboid({0, 0, 0}, 1, 1, 1));
    int ifail = 0;
    NEGENT(&box.body, &ifail);
    ASSERT_EQ(kernel_inject_faults("CHCKEN=faults:13801@1"), 0);
    const Checked c = check_body(box.body);
    // Scripted after the check and after the NEGENT above, so that the first call it meets is the
    // report's own reversal. The report helper of the fixture can't be used here, because it
    // clears the script before it reports.
    ASSERT_EQ(kernel_inject_faults("NEGENT=ifail:106@1"), 0);
    int verdict = -1;
    const std::string log = log_of([&] {
        verdict = report_body_check_faults(box.body, c.tokens, c.entities, c.positions, c.n,
                                           &cube.block, 0, &topology);
    });
    EXPECT_EQ(verdict, 0);
    EXPECT_TRUE(has(log, "Body face reversal failed 106\n")) << log;
}

} // namespace

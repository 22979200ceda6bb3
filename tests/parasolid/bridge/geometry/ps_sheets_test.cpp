// Sheet bodies of single surfaces: the topology table of each grid variant, psurface sheets
// with their patches, the check option, analytic sheets, and the widening of psurface sides.
#include "parasolid/bridge/geometry/ps_sheets.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "gco/store/surface_records.h"
#include "platform/kernel/kernel_ki.h"
#include "tests/parasolid/bridge/bridge_fixture.h"
#include "tests/support/kernel/kernel_calls.h"
#include "tests/support/store/slot_block.h"
#include "tests/support/kernel/zid_records.h"

namespace {

// Builds sheet bodies from psurfaces and analytic surfaces and checks them by counting the faces,
// edges and vertices the kernel ends up with. A psurface is split into a grid of patches, a
// topology table is made for that grid plus one closing face, the kernel turns the table into a
// body, geometry is attached to faces, edges and vertices in that order, and the closing face is
// pierced away. A single patch skips the table. Slot_Block holds the records and hands out the ids
// the builders take. Further tests cover the body checker, failing steps and the widening of open
// sides.
class Sheets : public Bridge_Test {};

using kernel_calls::connected;

// The kernel body a table describes (no geometry), or 0 with the state it refused.
int body_of_table(const Sheet_Topology& t, int* state)
{
    const int n = static_cast<int>(t.ids.size());
    // Makes a kernel list of integers and fills it from position 1. An empty vector skips the fill
    // and gives back the new list as it is.
    auto int_list = [](const std::vector<int>& values) {
        int type = KI_list_integers, list = 0, ifail = 0, one = 1,
            count = static_cast<int>(values.size());
        CRLIST(&type, &list, &ifail);
        if (count > 0) PTINLI(&list, &one, &count, values.data(), &ifail);
        return list;
    };
    std::vector<int> lists;
    // An entry without children is passed as 0 and not as an empty list. The order of the lists
    // must stay that of the table, since the position ties them to classes and ids.
    for (const auto& c : t.children) lists.push_back(c.empty() ? 0 : int_list(c));
    const int classes = int_list(t.classes), ids = int_list(t.ids);
    const int children = kernel_calls::tag_list(lists);
    int type = KI_crtoby_sheet, tags = 0, identifier = 0, ifail = 0;
    // CRTOBY answers in two ways: ifail tells whether the call worked, state whether the table
    // describes a legal body. A refused table therefore shows up in state with ifail still 0, and
    // the caller gets both the state and a body of 0.
    CRTOBY(&type, &classes, &ids, &children, &tags, state, &identifier, &ifail);
    EXPECT_EQ(ifail, 0);
    if (*state != KI_crtoby_ok) return 0;
    int body = 0, one = 1;
    // The new tags come back as a list in which the body is the first entry, so one tag is read
    // from position 1.
    GTTGLI(&tags, &one, &one, &body, &ifail);
    (void)n;
    return body;
}

TEST_F(Sheets, EveryGridVariantIsATopologyTheKernelAccepts)
{
    // The open grid has (nu + 1)(nv + 1) = 4 x 3 = 12 vertices, nu (nv + 1) = 9 edges along u and
    // nv (nu + 1) = 8 along v. Closing a direction merges its first and last line of vertices and
    // edges: closed in v, the 9 edges along u become nu nv = 6. With a collapsed side the edges of
    // that column disappear and its vertices become one.
    struct Case {
        Sheet_Variant variant;
        int vertices, u_edges, v_edges, closing_loops;
    } cases[] = {
        // nu = 3, nv = 2
        {SHEET_OPEN, 12, 9, 8, 1},
        {SHEET_V_CLOSED, 8, 6, 8, 2},     // nv (nu + 1) vertices, nv (2 nu + 1) edges
        {SHEET_U_CLOSED, 9, 9, 6, 2},     // nu (nv + 1) vertices, nu (2 nv + 1) edges
        {SHEET_U_COLLAPSED, 10, 9, 6, 1}, // nu (nv + 1) + 1 vertices, nu + 2 nu nv edges
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.variant);
        const Sheet_Topology t = sheet_topology(3, 2, c.variant);
        EXPECT_EQ(t.faces, 6);
        EXPECT_EQ(t.vertices, c.vertices);
        EXPECT_EQ(t.u_edges, c.u_edges);
        EXPECT_EQ(t.v_edges, c.v_edges);
        // The children of a face are its loops. An open or collapsed grid has one outline, so its
        // closing face has one loop; a tube leaves two separate rims and the closing face must
        // carry both.
        EXPECT_EQ(t.children[static_cast<size_t>(t.closing_face)].size(),
                  static_cast<size_t>(c.closing_loops));
        int state = 0;
        const int body = body_of_table(t, &state);
        ASSERT_EQ(state, KI_crtoby_ok);
        EXPECT_EQ(connected(body, KI_class_face).size(), 7u) << "the patches and the closing face";
        EXPECT_EQ(connected(body, KI_class_edge).size(),
                  static_cast<size_t>(c.u_edges + c.v_edges));
        EXPECT_EQ(connected(body, KI_class_vertex).size(), static_cast<size_t>(c.vertices));
    }
}

// A cubic psurface of 7 x 5 poles with a triple knot at u = 1: two patches along u, one along v.
GCO_Psurface* two_patch_psurface()
{
    // Poles run along u first, each as x, y, z and weight. The knot vectors leave out one repeat
    // at either end: 7 poles of degree 3 take 7 + 3 - 1 = 9 knots, 5 poles take 7. The knot v = 1
    // is single, so it does not split the surface although it separates two spans. The sine wave
    // keeps the net from being flat.
    std::vector<double> net;
    for (int i = 0; i < 5; ++i)
        for (int j = 0; j < 7; ++j)
            net.insert(net.end(), {10.0 * j, 10.0 * i, 5 * std::sin(j) * std::cos(i), 1});
    return zid_records::psurface(3, 3, 7, 5, net, {0, 0, 0, 1, 1, 1, 2, 2, 2},
                                 {0, 0, 0, 1, 2, 2, 2});
}

TEST_F(Sheets, APsurfaceOfTwoPatchesGivesTwoFaces)
{
    Slot_Block slots;
    // The first record added gets id 0, which is the id the error messages in the tests below
    // name.
    const int id = slots.add(GCO_PSURFACE, two_patch_psurface());
    int body = 0;
    ASSERT_EQ(create_ps_sheet_body(slots.block(), id, &body), 0);
    ASSERT_GT(body, 0);
    EXPECT_EQ(kernel_calls::body_type(body), KI_body_sheet);
    EXPECT_EQ(connected(body, KI_class_face).size(), 2u) << "the closing face is pierced";
    // For a 2 x 1 open grid the table has 2 x 2 = 4 edges along u, 1 x 3 = 3 along v and 3 x 2 = 6
    // vertices. The finished body must show the same numbers, as piercing takes away the closing
    // face but none of its edges.
    const Sheet_Topology t = sheet_topology(2, 1, SHEET_OPEN);
    EXPECT_EQ(t.u_edges, 4);
    EXPECT_EQ(t.v_edges, 3);
    EXPECT_EQ(connected(body, KI_class_edge).size(), 7u) << "4 along u, 3 along v";
    EXPECT_EQ(connected(body, KI_class_vertex).size(), 6u);
    const std::string calls = journal();
    // One attachment for every patch, edge and vertex, 2 + 7 + 6 = 15; the closing face gets no
    // surface.
    EXPECT_EQ(calls_of(calls, "ATTGEO").size(), 2u + 7u + 6u);
    EXPECT_EQ(calls_of(calls, "PIERCE").size(), 1u);
    EXPECT_TRUE(calls_of(calls, "CHCKEN").empty()) << "nocheck is the default";
    // The sheet covers the surface: 60 x 40 mm seen from above, a little more over its waves.
    EXPECT_GT(kernel_calls::amount(body), 60 * 40 * 1e-6);
}

TEST_F(Sheets, AFailedStepIsReportedAndGivesNoBody)
{
    // The three ATTGEO rows rely on the order of attachment. Call 1 is a patch; calls 1 and 2 use
    // up the two faces, so call 3 is the first edge; 2 faces and 7 edges make 9, so call 10 is the
    // first vertex. A change to the grid or to that order shifts these numbers. The CRTOBY row
    // fails by its state and not by an ifail, and has to end the build just the same.
    struct Case {
        const char* fault;
        const char* last_line;
    } cases[] = {
        {"CRBSPS=ifail:30@1", "Error in creation of surface patches for sheet surface id 0\n"},
        {"CRCAPO=ifail:30@1", "Error in creation of surface patches for sheet surface id 0\n"},
        {"CRBSPC=ifail:30@1", "Error in creation of surface patches for sheet surface id 0\n"},
        {"CRTOBY=state:15113/9@1", "CRTOBY error 0 ret code 15113\n"},
        {"GTTGLI=ifail:23@1", "Error 23 in reading list of topology tags\n"},
        {"ATTGEO=ifail:105@1", "Error 105 in attaching surface patch to face\n"},
        {"ATTGEO=ifail:105@3", "Error 105 in attaching curve to edge\n"},
        {"ATTGEO=ifail:105@10", "Error 105 in attaching point to vertex\n"},
        {"PIERCE=ifail:30@1", "Error 30 in removing rubber face\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fault);
        kernel_clear_faults();
        ASSERT_EQ(kernel_inject_faults(c.fault), 0);
        Slot_Block slots;
        const int id = slots.add(GCO_PSURFACE, two_patch_psurface());
        int body = 0, result = 0;
        const std::string log =
            log_of([&] { result = create_ps_sheet_body(slots.block(), id, &body); });
        EXPECT_EQ(result, -1);
        // The body starts as 0 and must come back as -1, so a caller cannot mistake an old value
        // for a result.
        EXPECT_EQ(body, -1);
        ASSERT_GE(log.size(), std::string(c.last_line).size());
        // Earlier steps may log lines of their own, so the comparison takes just the tail of the
        // log.
        EXPECT_EQ(log.substr(log.size() - std::string(c.last_line).size()), c.last_line) << log;
    }
}

TEST_F(Sheets, TheCheckOption)
{
    // A single fault 13829 is tolerated: the body is kept, a warning is logged and write_status
    // becomes 1. Two faults reject the body even when both are 13829, and so does a single fault
    // of another kind. The body is also dropped when the checker itself fails, or when GTINLI
    // fails so that the one fault found cannot be identified.
    struct Case {
        const char* faults;
        int result;
        bool kept;
        std::string log;
        int write_status;
    } cases[] = {
        {"", 0, true, "", 0},
        {"CHCKEN=faults:13829@1", 0, true,
         "Error in checker for this sheet body - checker failure\n"
         "Continuing with processing for this sheet body ...\n",
         1},
        {"CHCKEN=faults:13829,13829@1", -1, false, "Sheet body creation - CHCKEN gives 2 errors \n",
         0},
        {"CHCKEN=faults:13804@1", -1, false, "Sheet body creation - CHCKEN gives error 13804\n", 0},
        {"CHCKEN=ifail:30@1", -1, false, "Sheet body creation - CHCKEN gives error 30\n", 0},
        {"CHCKEN=faults:13829@1;GTINLI=ifail:23@1", -1, false,
         "Sheet body creation - CHCKEN gives 1 error\n", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.faults);
        // The checker runs only with nocheck at 0. The run status is reset on each pass because
        // the tolerated fault sets write_status to 1, which would otherwise carry over into the
        // rows that expect 0.
        nocheck = 0;
        run_status = {0, 0};
        kernel_clear_faults();
        if (*c.faults != '\0') {
            ASSERT_EQ(kernel_inject_faults(c.faults), 0);
        }
        Slot_Block slots;
        const int id = slots.add(GCO_PSURFACE, two_patch_psurface());
        int body = 0, result = 0;
        EXPECT_EQ(log_of([&] { result = create_ps_sheet_body(slots.block(), id, &body); }), c.log);
        EXPECT_EQ(result, c.result);
        EXPECT_EQ(body > 0, c.kept);
        EXPECT_EQ(run_status.write_status, c.write_status);
        EXPECT_EQ(calls_of(journal(), "CHCKEN").size(), 1u);
    }
}

TEST_F(Sheets, ASinglePatchIsTheSheetOfItsSurface)
{
    // A Bezier patch, and a closed one of one span each way: no topology table, no cut.
    std::vector<double> net;
    // Four poles of degree 3 each way with no interior knot, so the surface is one Bezier patch.
    // The height alternates between 0 and 3 to keep it from being flat.
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            net.insert(net.end(), {10.0 * j, 10.0 * i, (i + j) % 2 * 3.0, 1});
    std::vector<double> net5;
    for (int i = 0; i < 5; ++i)
        for (int j = 0; j < 5; ++j)
            net5.insert(net5.end(), {10.0 * j, 10.0 * i, (i * j) % 3 * 2.0, 1});
    GCO_Psurface* closed =
        zid_records::psurface(3, 3, 5, 5, net5, {0, 0, 0, 1, 2, 2, 2}, {0, 0, 0, 1, 2, 2, 2});
    // The flag alone marks the record as closed in v: its first and last rows of poles lie apart,
    // at y = 0 and y = 40. The single interior knots still leave one patch each way.
    closed->vclosed = 1;
    GCO_Psurface* records[] = {
        zid_records::psurface(3, 3, 4, 4, net, {0, 0, 0, 1, 1, 1}, {0, 0, 0, 1, 1, 1}), closed};
    for (GCO_Psurface* ps : records) {
        Slot_Block slots;
        const int id = slots.add(GCO_PSURFACE, ps);
        int body = 0;
        ASSERT_EQ(create_ps_sheet_body(slots.block(), id, &body), 0);
        EXPECT_GT(body, 0);
        const std::string calls = journal();
        // The body comes straight from the surface through CRBYGE, so no grid, curves or points
        // are needed.
        EXPECT_EQ(calls_of(calls, "CRBYGE").size(), 1u);
        EXPECT_TRUE(calls_of(calls, "CRTOBY").empty());
        EXPECT_EQ(calls_of(calls, "CRBSPS").size(), 1u);
    }
}

TEST_F(Sheets, AGridClosedInVWithOneSpanIsCutInTheMiddle)
{
    GCO_Psurface* ps = two_patch_psurface();
    Psurface_Patches p;
    // The variant is given by the caller here, not worked out from the record. The surface has a
    // single patch along v, so an edge along v would start and end at the same vertex; cutting it
    // in two gives nv = 2. That makes 2 x 2 = 4 surfaces, nu nv = 4 curves along u, nv (nu + 1) =
    // 6 along v and as many points.
    ASSERT_EQ(create_psurface_patches(ps, SHEET_V_CLOSED, &p), 0);
    EXPECT_EQ(p.nu, 2);
    EXPECT_EQ(p.nv, 2);
    EXPECT_EQ(p.surfaces.size(), 4u);
    EXPECT_EQ(p.u_curves.size(), 4u) << "the top row is the bottom row";
    EXPECT_EQ(p.v_curves.size(), 6u);
    EXPECT_EQ(p.points.size(), 6u);
    for (const auto* tags : {&p.surfaces, &p.u_curves, &p.v_curves, &p.points})
        for (int tag : *tags) EXPECT_GT(tag, 0);
    free_psurface(&ps);
}

TEST_F(Sheets, ATubeClosedInUHasAClosingFaceOfTwoLoops)
{
    Slot_Block slots;
    // The grid is 4 x 1 and closed in u, so it has nu (nv + 1) = 8 vertices and nu (2 nv + 1) = 12
    // edges. Four faces remain once the closing face is gone.
    const int id = slots.add(GCO_PSURFACE, zid_records::closed_cylinder_psurface(10, 5));
    int body = 0;
    std::string log = log_of([&] { ASSERT_EQ(create_ps_sheet_body(slots.block(), id, &body), 0); });
    EXPECT_EQ(log, "");
    EXPECT_EQ(connected(body, KI_class_face).size(), 4u) << "four quarter circles";
    EXPECT_EQ(connected(body, KI_class_vertex).size(), 8u);
    EXPECT_EQ(connected(body, KI_class_edge).size(), 12u);
    // The tube has its own wording for a failed PIERCE, which tells it apart from the open grid's
    // message.
    ASSERT_EQ(kernel_inject_faults("PIERCE=ifail:30@1"), 0);
    log = log_of([&] { create_ps_sheet_body(slots.block(), id, &body); });
    EXPECT_EQ(log, "Error 30 in removing uclosed rubber face\n");
}

TEST_F(Sheets, ACollapsedLowUSideIsOneVertex)
{
    // Degree 1 both ways: the column u = 0 is one point, the apex.
    const std::vector<double> net = {0, 0, 0, 1, 50, 0,  0, 1, 100, 0,   0, 1,
                                     0, 0, 0, 1, 50, 50, 0, 1, 100, 100, 0, 1};
    Slot_Block slots;
    const int id =
        slots.add(GCO_PSURFACE, zid_records::psurface(1, 1, 3, 2, net, {0, 1, 2}, {0, 1}));
    int body = 0;
    ASSERT_EQ(create_ps_sheet_body(slots.block(), id, &body), 0);
    // Two patches along u and one along v: nu (nv + 1) + 1 = 5 vertices and nu + 2 nu nv = 6
    // edges. The apex column adds one vertex and no edge, since an edge there would have no
    // length.
    EXPECT_EQ(connected(body, KI_class_face).size(), 2u);
    EXPECT_EQ(connected(body, KI_class_vertex).size(), 5u);
    EXPECT_EQ(connected(body, KI_class_edge).size(), 6u);
    EXPECT_NEAR(kernel_calls::amount(body), 0.5 * 100 * 100 * 1e-6, 1e-12) << "the triangle's area";
}

TEST_F(Sheets, AnAnalyticSurfaceIsTheSheetOfItsWholeSurface)
{
    const double c[3] = {0, 0, 0}, x[3] = {1, 0, 0}, z[3] = {0, 0, 1};
    Slot_Block slots;
    // The order matters below: index 2 is the sphere, the one whose CRSPSU is made to fail.
    const int surfaces[] = {
        slots.add(GCO_CYLINDER, create_cylinder(3000, 20.0, c, x, z)),
        slots.add(GCO_CONE, create_cone(3100, 40.0, 0.25, c, x, z)),
        slots.add(GCO_SPHERE, create_sphere(3200, 30.0, c, x, z)),
        slots.add(GCO_TORUS, create_torus(3300, 50.0, 10.0, c, x, z)),
    };
    for (int id : surfaces) {
        int body = 0;
        ASSERT_EQ(create_ps_analytic_sheet_body(slots.block(), id, &body), 0) << id;
        EXPECT_EQ(kernel_calls::body_type(body), KI_body_sheet);
    }
    int body = 0;
    // A plane is turned down with -1 and no body, unlike the four kinds above.
    const int plane =
        slots.add(GCO_PLANE, create_plane(GCO_PLANE_FULL, 0.0, 0.0, 1.0, 0.0, c, x, x));
    EXPECT_EQ(create_ps_analytic_sheet_body(slots.block(), plane, &body), -1);
    EXPECT_EQ(body, -1);
    // When the surface cannot be made the answer is -1. When the surface exists and CRBYGE fails,
    // the answer is the kernel's ifail, 30 below, and write_status becomes 1. The body is -1 in
    // the second case as well.
    ASSERT_EQ(kernel_inject_faults("CRSPSU=ifail:925@1"), 0);
    EXPECT_EQ(create_ps_analytic_sheet_body(slots.block(), surfaces[2], &body), -1)
        << "the surface failed";
    ASSERT_EQ(kernel_inject_faults("CRBYGE=ifail:30@1"), 0);
    int result = 0;
    EXPECT_EQ(
        log_of([&] { result = create_ps_analytic_sheet_body(slots.block(), surfaces[2], &body); }),
        "Error 30 in creating body from analytic surface\n");
    EXPECT_EQ(result, 30);
    EXPECT_EQ(body, -1);
    EXPECT_EQ(run_status.write_status, 1);
    // This entry takes a kernel surface instead of a slot. It answers a failing CRBYGE with -1 and
    // not with the ifail, and words its message differently.
    ASSERT_EQ(kernel_inject_faults("CRBYGE=ifail:31@1"), 0);
    EXPECT_EQ(log_of([&] {
                  EXPECT_EQ(create_ps_sheet_from_surface(kernel_calls::plane(c, z), &body), -1);
              }),
              "Error in conversion of surface as sheet body - error 31\n");
}

TEST_F(Sheets, OpenSidesAreWidenedAlongTheirLegs)
{
    // 3 x 2 poles; legs along u of 1 and 2, along v of 4.
    const std::vector<double> net = {0, 0, 0, 1, 1, 0, 0, 1, 3, 0, 0, 1,
                                     0, 4, 0, 1, 1, 4, 0, 1, 3, 4, 0, 1};
    // A side moves outwards only when the leg next to it is longer than the distance. At 0.5 both
    // ends move, 0 to -0.5 and 3 to 3.5; at 1.0 the first leg of 1 stays put while the last leg of
    // 2 moves its end to 4; at 2.0 neither end along u moves, but the legs of 4 along v still do.
    struct Case {
        double distance;
        double first_x, last_x, first_y;
    } cases[] = {
        {0.5, -0.5, 3.5, -0.5},
        {1.0, 0.0, 4.0, -1.0}, // a leg of exactly the distance stays
        {2.0, 0.0, 3.0, -2.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.distance);
        Slot_Block slots;
        const int id =
            slots.add(GCO_PSURFACE, zid_records::psurface(1, 1, 3, 2, net, {0, 1, 2}, {0, 1}));
        ASSERT_EQ(extend_psurface_sides(slots.block(), id, c.distance), 0);
        const GCO_Psurface* ps = slots.rec<GCO_Psurface>(id);
        // A row is flat with four numbers per pole: index 0 is x of the first pole, 8 is x of the
        // third and 5 is y of the second. The last row moves by the same distance the other way,
        // from 4 to 4.5 for a distance of 0.5.
        EXPECT_DOUBLE_EQ(ps->rows[0][0], c.first_x);
        EXPECT_DOUBLE_EQ(ps->rows[0][8], c.last_x);
        EXPECT_DOUBLE_EQ(ps->rows[0][5], c.first_y) << "the first row moved away from the second";
        EXPECT_DOUBLE_EQ(ps->rows[1][5], 4 - c.first_y);
    }
    Slot_Block slots;
    const int id = slots.add(GCO_PSURFACE, zid_records::closed_cylinder_psurface(10, 5));
    const double before = slots.rec<GCO_Psurface>(id)->rows[0][0];
    ASSERT_EQ(extend_psurface_sides(slots.block(), id, 1.0), 0);
    EXPECT_EQ(slots.rec<GCO_Psurface>(id)->rows[0][0], before) << "closed in u: the seam stays";
    EXPECT_EQ(slots.rec<GCO_Psurface>(id)->rows[0][2], -1.0)
        << "open in v: the bottom row moves down";
    // One record was added, so id 5 names no psurface and the call must answer -1.
    EXPECT_EQ(extend_psurface_sides(slots.block(), 5, 1.0), -1);
}

TEST_F(Sheets, NoPsurfaceNoSheet)
{
    Slot_Block slots;
    const double c[3] = {0, 0, 0}, x[3] = {1, 0, 0}, z[3] = {0, 0, 1};
    // A sphere gives the same message as a psurface whose patches fail, because the wrong record
    // type is turned down at the patch step.
    const int id = slots.add(GCO_SPHERE, create_sphere(3200, 30.0, c, x, z));
    int body = 0;
    EXPECT_EQ(log_of([&] { EXPECT_EQ(create_ps_sheet_body(slots.block(), id, &body), -1); }),
              "Error in creation of surface patches for sheet surface id 0\n");
    EXPECT_EQ(body, -1);
}

} // namespace

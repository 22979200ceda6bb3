// A whole open solid as one sheet body: the extra faces that close its boundary rings for the
// topology builder, the geometry attached, refusals that leave the body to sewing, the check
// with its mend, and mass properties.
#include "parasolid/open_solids/open_solid_attach.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "gco/copy/block_copy.h"
#include "gco/store/curve_records.h"
#include "gco/store/gco_header.h"
#include "gco/store/surface_records.h"
#include "gco/store/topology_records.h"
#include "parasolid/bridge/bridge_settings.h"
#include "parasolid/bridge/open_solid_settings.h"
#include "parasolid/bridge/readback_settings.h"
#include "parasolid/bridge/topology/ps_attributes.h"
#include "parasolid/bridge/topology/ps_topology.h"
#include "platform/kernel/kernel_ki.h"
#include "platform/kernel/kernel_session.h"
#include "runtime/settings.h"
#include "tests/parasolid/bridge/bridge_fixture.h"
#include "tests/support/breps/brep_fixtures.h"

namespace {

using brep_fixtures::Brep_Model;

// Two kinds of test share this fixture. Those on the topology builder go through build_topology
// and read the members work and topology; those on the whole attachment call
// attach_open_solid_geometry on the model's own block and leave both members empty. Settings are
// globals, so they are reset on both sides of a test.
class Open_Solid_Attach : public Bridge_Test {
protected:
    void SetUp() override
    {
        Bridge_Test::SetUp();
        reset_open_solid_settings();
        reset_ps_attribute_types();
        // Reading the journal also empties it, so this drops the calls made during set-up and a
        // test counts its own calls from zero.
        journal();
    }
    void TearDown() override
    {
        // Both frees also run after tests that built nothing or have already freed their results,
        // so they must cope with an empty structure.
        free_ps_topology(&topology);
        free_gco_block(&work);
        reset_ps_attribute_types();
        reset_open_solid_settings();
        mprops = 0;
        progress_log.debug_on = 0;
        Bridge_Test::TearDown();
    }
    // Squares of side mm on z = 0 in a row of n, sharing their sides, the solid at slot 0.
    static void squares(Brep_Model* m, double side, int n = 1)
    {
        // The box is one strip that tiles then cuts into n squares: side 10 and n 2 give a 20 by
        // 10 strip, two faces, 7 edges and 6 vertices, the middle edge belonging to both faces.
        const brep_fixtures::Face_Spec whole =
            brep_fixtures::plane_face({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, side * n, side}, 0);
        ASSERT_EQ(brep_fixtures::build_one_shell_brep(brep_fixtures::tiles(whole, n, 1, 0), m), 0);
    }
    // A disc of radius 5 mm on z = 0 bounded by one full circle from one vertex.
    static void disc(Brep_Model* m)
    {
        GCO_Block& b = m->block;
        // Six records are put below and put does not grow the block itself, so the room has to be
        // made first.
        ASSERT_EQ(expand_gco_block(&b, 8), 0);
        // Slots are handed out in call order and the slot number is also the he_id. The literal
        // ids below depend on that order: brep 0, face 1, plane 2, circle 3, vertex 4, edge 5.
        auto put = [&](int type, void* record) {
            const int id = b.num_ents++;
            b.gco_data[id].header =
                create_entity_header(GCO_HEADER_FULL, type, 0, 'm', 'y', 'y', 'g');
            b.gco_data[id].entity = record;
            b.gco_data[id].he_id = id;
            return id;
        };
        const int32_t nfaces[1] = {1}, faceid[1] = {1};
        put(GCO_BREP, create_bsolid(GCO_BSOLID_FULL, 1, 1, nfaces, faceid));
        const int face = put(GCO_FACE, create_face(GCO_FACE_FULL, 0, 2, 1, 1, 1));
        const double o[3] = {0, 0, 0}, u[3] = {1, 0, 0}, v[3] = {0, 1, 0};
        put(GCO_PLANE, create_plane(GCO_PLANE_FULL, 0.0, 0.0, 1.0, 0.0, o, u, v));
        const double centre[3] = {0, 0, 0}, orient[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
        const int circle =
            put(GCO_CONIC, create_conic(GCO_CONIC_ARC, centre, 5.0, 0.0, 2 * PI, orient));
        const double p[3] = {5, 0, 0};
        // Refers ahead to the edge, which is put last and so lands in slot 5; another record put
        // before it would break this link and the face's edgeptr.
        const int32_t edges[1] = {5};
        const int vertex = put(GCO_VERTEX, create_vertex(GCO_VERTEX_FULL, p, 0, 1, edges));
        // The -1 leaves the edge with one face, which makes it a boundary edge, and the same
        // vertex at both ends makes it a closed ring by itself.
        const int32_t faces[2] = {face, -1}, verts[2] = {vertex, vertex};
        put(GCO_EDGE, create_edge(GCO_EDGE_FULL, circle, 1, faces, verts));
        // The face was put before its edge existed, so its single loop is filled in here: one
        // edge, slot 5, run in its own direction.
        GCO_Face* f = static_cast<GCO_Face*>(b.gco_data[face].entity);
        f->nedges[0] = 1;
        f->edgeptr[0] = 5;
        f->direction[0] = 1;
        m->solid_id = 0;
        m->face_ids = {face};
    }
    // The builder gets a copy because it adds slots and changes the brep while it works. The
    // results stay in the members, so a test that calls this in a loop has to free both before the
    // next pass.
    std::string build_topology(Brep_Model& m, int* status)
    {
        EXPECT_EQ(copy_brep_block(&m.block, 0, &work), 0);
        return log_of([&] { *status = build_open_solid_topology(&work, &topology); });
    }
    static int kernel_class(int tag)
    {
        int n = 0, types[3] = {0, 0, 0}, ifail = 0;
        ENENTY(&tag, &n, types, &ifail);
        // The second entry of the type list is the one compared with the KI_class values. A
        // refused call returns the negated ifail, so a failed expectation prints the kernel's
        // error code.
        return ifail == 0 ? types[1] : -ifail;
    }
    static int connected(int entity, int cls)
    {
        int list = 0, count = 0, ifail = 0;
        IDCOEN(&entity, &cls, &list, &count, &ifail);
        // A refused call gives -1 so that it can't be mistaken for an entity with nothing of that
        // class connected, which gives 0.
        return ifail == 0 ? count : -1;
    }
    static int body_type(int body)
    {
        int type = 0, ifail = 0;
        ENBYTY(&body, &type, &ifail);
        return ifail == 0 ? type : -ifail;
    }
    GCO_Block work{};
    Ps_Topology topology{};
};

// The three cases differ in how the ring arises: all four edges of a square, the six outer edges
// of two squares whose shared edge has two faces, and one edge that closes on itself. In each, one
// extra face closes the boundary for the builder and one PIERCE turns the result into a sheet.
TEST_F(Open_Solid_Attach, EachClosedRingOfOneFaceEdgesIsClosedByAnExtraFacePiercedAfterwards)
{
    struct Case {
        const char* name;
        int squares; // 0: the disc
        int edges, vertices;
        const char* note;
    } cases[] = {
        {"one square", 1, 4, 4, "DEBUG : all edges are '1-face' edges\n"},
        {"two squares", 2, 7, 6, "has > 1 face\n"},
        {"a disc of one closed edge", 0, 1, 1, "DEBUG : single edge with same vertex (arc?)\n"},
    };
    progress_log.debug_on = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Brep_Model m;
        if (c.squares > 0)
            squares(&m, 10, c.squares);
        else
            disc(&m);
        // The number of slots in the caller's block is also the index of the first slot appended
        // to the copy, which is where the extra face goes.
        const int slots = m.block.num_ents;
        int status = -1;
        const std::string log = build_topology(m, &status);
        const std::string j = journal();
        ASSERT_EQ(status, 0) << log;
        EXPECT_TRUE(has(log, c.note)) << log;
        EXPECT_EQ(has(log, "all edges are '1-face' edges"), c.squares != 2) << log;
        EXPECT_TRUE(has(log, "DEBUG : Total extra faces = 1, extra loops = 1\n")) << log;
        EXPECT_EQ(calls_of(j, "PIERCE").size(), 1u) << j;
        // The tag array without the extra face and its loop.
        const int faces = c.squares > 0 ? c.squares : 1;
        EXPECT_EQ(topology.nfaces, faces);
        EXPECT_EQ(topology.nloops, faces);
        EXPECT_EQ(topology.nedges, c.edges);
        EXPECT_EQ(topology.nvertices, c.vertices);
        // Each face counts twice, for itself and its loop, beside two leading tags, the first
        // being the body. One square gives 2 + 2 + 4 + 4 = 12, two squares 2 + 4 + 7 + 6 = 19, the
        // disc 2 + 2 + 1 + 1 = 6.
        EXPECT_EQ(topology.count, 2 + 2 * faces + c.edges + c.vertices);
        for (int k = 0; k < faces; ++k)
            EXPECT_EQ(kernel_class(topology.tags[topology.first_face + k]), KI_class_face);
        EXPECT_EQ(kernel_class(topology.tags[topology.first_edge]), KI_class_edge);
        EXPECT_EQ(kernel_class(topology.tags[topology.first_vertex]), KI_class_vertex);
        EXPECT_EQ(connected(topology.tags[0], KI_class_face), faces) << "the extra face is gone";
        EXPECT_EQ(body_type(topology.tags[0]), KI_body_sheet);
        // The work copy's brep lists its own faces again; the extra face's slot is empty.
        EXPECT_EQ(static_cast<GCO_Brep*>(work.gco_data[0].entity)->nfaces[0], faces);
        EXPECT_EQ(work.gco_data[slots].header->entity_type, GCO_EMPTY);
        // The next case builds into the same two members, so this one's storage has to go first.
        free_ps_topology(&topology);
        free_gco_block(&work);
    }
}

TEST_F(Open_Solid_Attach, AChainThatDoesNotCloseUsesUpItsEdgesWithoutAnExtraFace)
{
    Brep_Model m;
    squares(&m, 10);
    // The square's first edge names a second face the solid does not have.
    const int edge = m.rec<GCO_Face>(m.face_ids[0])->edgeptr[0];
    GCO_Edge* e = m.rec<GCO_Edge>(edge);
    // With two faces named, the edge no longer counts as a boundary edge. The other three form a
    // chain whose ends do not meet, hence edge_cnt = 3 and add_it = 0 in the log.
    e->nface = 2;
    e->faceid[1] = 999;
    progress_log.debug_on = 1;
    int status = -1;
    const std::string log = build_topology(m, &status);
    EXPECT_TRUE(has(log, "DEBUG : edge_cnt = 3, add_it = 0\n")) << log;
    EXPECT_TRUE(has(log, "DEBUG : Total extra faces = 0, extra loops = 0\n")) << log;
    EXPECT_TRUE(calls_of(journal(), "PIERCE").empty());
    // Whether the builder accepts a body with such an edge is left open; the face count is checked
    // just when it does.
    if (status == 0) {
        EXPECT_EQ(topology.nfaces, 1);
    }
}

TEST_F(Open_Solid_Attach, ASquareBecomesASheetOfOneFaceWithItsGeometry)
{
    Brep_Model m;
    squares(&m, 10);
    int body = 0, status = -1;
    const std::string log =
        log_of([&] { status = attach_open_solid_geometry(&m.block, 0, &body); });
    const std::string j = journal();
    ASSERT_EQ(status, 0) << log;
    EXPECT_EQ(body_type(body), KI_body_sheet);
    EXPECT_EQ(connected(body, KI_class_face), 1);
    EXPECT_EQ(connected(body, KI_class_edge), 4);
    // One surface, four curves and four points attached.
    EXPECT_EQ(calls_of(j, "ATTGEO").size(), 9u) << j;
    EXPECT_TRUE(calls_of(j, "CHCKEN").empty()) << "nocheck, the default, runs no check";
    double box[6] = {0, 0, 0, 0, 0, 0};
    int ifail = 0;
    ENBXEN(&body, box, &ifail);
    // The kernel works in metres, so 10 mm reads 0.01. The entries compared are the low x and y
    // and the high x and y; z is left out.
    expect_near({box[0], box[1], box[3], box[4]}, {0, 0, 0.01, 0.01}, 1e-9);
    // Zero switches the check on. The journal was emptied above, so the single CHCKEN counted
    // below belongs to the second body.
    nocheck = 0;
    int second = 0;
    log_of([&] { EXPECT_EQ(attach_open_solid_geometry(&m.block, 0, &second), 0); });
    EXPECT_EQ(calls_of(journal(), "CHCKEN").size(), 1u);
}

TEST_F(Open_Solid_Attach, ARefusedSurfaceDeletesTheBodyForSewing)
{
    Brep_Model m;
    squares(&m, 10);
    // The suffix @1+ makes the fault start at the first use and stay on, so no geometry at all can
    // be attached.
    ASSERT_EQ(kernel_inject_faults("ATTGEO=ifail:999@1+"), 0);
    const int before = kernel_entity_count();
    // Both start at values the test does not expect, which shows that the failing call really
    // writes its status and clears the body tag.
    int body = 7, status = 0;
    const std::string log =
        log_of([&] { status = attach_open_solid_geometry(&m.block, 0, &body); });
    const std::string j = journal();
    EXPECT_EQ(status, -1);
    EXPECT_EQ(body, 0);
    EXPECT_TRUE(has(log, "INFO : A problem (999) occurred attaching surface 2 CATIA id 2 to solid "
                         "0 topology\n"))
        << log;
    EXPECT_TRUE(has(log, "INFO : ... The Surface Geometry does not pass Parasolid's checks\n"));
    EXPECT_TRUE(has(log, "INFO : ... The body will be created by sewing\n"));
    ASSERT_FALSE(calls_of(j, "CRTOBY").empty());
    const std::string crtoby = calls_of(j, "CRTOBY")[0];
    EXPECT_EQ(input_of(crtoby, "body_type").at(0), KI_crtoby_sheet);
    // The body went with everything on it; only the refused surface stays free.
    EXPECT_LE(kernel_entity_count(), before + 2);
    EXPECT_TRUE(calls_of(j, "DETGEO").empty()) << "DELENT took the body: nothing to detach";
}

// Surfaces are attached before curves, so a fault from the second ATTGEO on leaves exactly one
// geometry on the body. With DELENT refused as well, the clean-up has to fall back to DETGEO for
// that one.
TEST_F(Open_Solid_Attach, WhenTheBodyCannotBeDeletedItsGeometryIsTakenOffLastFirst)
{
    Brep_Model m;
    squares(&m, 10);
    // The face takes its surface; the first edge's curve is refused; every DELENT fails.
    ASSERT_EQ(
        kernel_inject_faults(
            ("ATTGEO=ifail:999@2+;DELENT=ifail:" + std::to_string(KI_bad_tag) + "@1+").c_str()),
        0);
    int body = 0, status = 0;
    const std::string log =
        log_of([&] { status = attach_open_solid_geometry(&m.block, 0, &body); });
    const std::string j = journal();
    EXPECT_EQ(status, -1);
    EXPECT_TRUE(has(log, "The Curve Geometry does not pass Parasolid's checks\n")) << log;
    EXPECT_TRUE(has(log, " in deleting sheet body tag ")) << log;
    const auto detach = calls_of(j, "DETGEO");
    ASSERT_EQ(detach.size(), 1u) << "the surface, the one geometry attached";
    EXPECT_TRUE(has(log, " in deleting geometry ent tag ")) << log;
}

TEST_F(Open_Solid_Attach, HealingTracesAndARefusedVertex)
{
    struct Case {
        const char* name;
        int heal, diags;
        const char* faults;
        int status;
        const char* line; // null: none to look for
    } cases[] = {
        {"heal works on a copy", 1, 0, "", 0, nullptr},
        {"tolm_diags traces", 0, 1, "", 0, "TOL_MOD : Point tag "},
        // One surface and four curves attached, then the first vertex's point refused.
        {"a refused vertex", 0, 0, "ATTGEO=ifail:999@6", -1,
         "Error 999 in attachment of vertex to opensolid topology\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Brep_Model m;
        squares(&m, 10);
        const int slots = m.block.num_ents;
        heal = c.heal;
        tolm_diags = c.diags;
        ASSERT_EQ(kernel_inject_faults(c.faults), 0);
        int body = 0, status = 99;
        const std::string log =
            log_of([&] { status = attach_open_solid_geometry(&m.block, 0, &body); });
        kernel_clear_faults();
        // These are globals, so they go back to zero here; otherwise the next case would run with
        // this one's setting as well.
        heal = 0;
        tolm_diags = 0;
        EXPECT_EQ(status, c.status) << log;
        if (c.line != nullptr) {
            EXPECT_TRUE(has(log, c.line)) << log;
        }
        // Healing must not leave new records in the caller's block, and a refused attachment must
        // not either.
        EXPECT_EQ(m.block.num_ents, slots) << "the caller's block keeps its slots";
        if (c.diags) {
            EXPECT_TRUE(has(log, "TOL_MOD : Curve tag ")) << log;
        }
    }
}

// What decides the outcome is the second CHCKEN, run after the mend. A fault at @1 alone lets that
// one pass and the body stands; @1+ makes it report the fault again and the body fails, although
// MENDEN answered the same in both cases.
TEST_F(Open_Solid_Attach, ACheckWithFaultsIsMendedWhenAskedElseFailsTheBody)
{
    struct Case {
        bool mend;
        const char* faults;
        int status;
        const char* line;
    } cases[] = {
        {true, "CHCKEN=faults:13826@1;MENDEN=state:15501@1", 0,
         "Solid mend successful  - CHCKEN OK\n"},
        {true, "CHCKEN=faults:13826@1+;MENDEN=state:15501@1", -1,
         " - but CHCKEN gives 1 faults, ifail = 0\n"},
        {false, "CHCKEN=faults:13826@1", -1, "CHCKEN gives 1 errors - MENDEN returns 0, retcod"},
        {true, "CHCKEN=faults:13826@1;MENDEN=state:15502@1", -1, "Solid mend unsuccessful\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.faults);
        Brep_Model m;
        squares(&m, 10);
        // The check is off by default, and without it neither CHCKEN nor the mend would run and
        // the injected faults would go unused.
        nocheck = 0;
        open_solid_environment.ps_mend = c.mend;
        ASSERT_EQ(kernel_inject_faults(c.faults), 0);
        int body = 0, status = 99;
        const std::string log =
            log_of([&] { status = attach_open_solid_geometry(&m.block, 0, &body); });
        EXPECT_EQ(status, c.status) << log;
        EXPECT_TRUE(has(log, c.line)) << log;
        EXPECT_TRUE(has(log, "INFO : CHCKEN returns error 0 (1 faults) for sheet body tag "))
            << log;
        kernel_clear_faults();
    }
}

// The unit follows the size of the area: 25 mm2 is told in millimetres, while a side of
// sqrt(1000), about 31.6 mm, gives 1000 mm2 and is told as 0.001 m2. The volume is zero both times
// because the body is a sheet.
TEST_F(Open_Solid_Attach, MassPropertiesAreToldInMillimetresOnlyForSmallBodies)
{
    struct Case {
        double side;
        const char* line;
    } cases[] = {
        {5, "Body mass properties surface area 25.0000000000 mm**2 volume 0.0000000000 mm**3\n"},
        {std::sqrt(1000.0),
         "Body mass properties surface area 0.0010000000 m**2 volume 0.0000000000 m**3\n"},
    };
    mprops = MPROPS_ON;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.side);
        Brep_Model m;
        squares(&m, c.side);
        int body = 0;
        const std::string log =
            log_of([&] { EXPECT_EQ(attach_open_solid_geometry(&m.block, 0, &body), 0); });
        EXPECT_TRUE(has(log, c.line)) << log;
    }
}

} // namespace

// One brep solid into one kernel body: cubes (some with a psurface face) and a capped cylinder,
// with the options that steer the build and the kernel's answers injected where the build must
// react to them. Kernel lengths are metres for these millimetre models (scale 1000).
#include "parasolid/bodies/brep_body.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <string>
#include <vector>

#include <unistd.h>

#include "gco/store/attributes.h"
#include "gco/store/tables/create_modes.h"
#include "gco/store/gco_header.h"
#include "gco/store/record_kinds.h"
#include "gco/store/surface_records.h"
#include "gco/store/topology_records.h"
#include "parasolid/bridge/bridge_settings.h"
#include "parasolid/bridge/readback_settings.h"
#include "parasolid/bridge/topology/ps_attributes.h"
#include "platform/kernel/kernel_ki.h"
#include "platform/kernel/kernel_session.h"
#include "tests/parasolid/bodies/body_fixture.h"
#include "tests/support/breps/closed_breps.h"
#include "tests/support/kernel/kernel_bodies.h"
#include "tests/support/kernel/kernel_calls.h"
#include "tests/support/occt_check.h"
#include "tests/support/scratch_dir.h"

namespace {

using brep_fixtures::Brep_Model;

// The cube's bottom face (z = 0) and top face (z = a), the top framed at (0, 0, a) with u along
// x and v along y.
constexpr int BOTTOM = 0;
constexpr int TOP = 1;
// The corner (a, a, a): the cube's eighth vertex.
constexpr int FAR_CORNER = 8;

// A degree-1 psurface through columns of (x, z) at every y row; knots are the u and v values.
GCO_Psurface* ruled_psurface(const std::vector<std::pair<double, double>>& columns,
                             const std::vector<double>& uknots, double a, int uclosed)
{
    std::vector<double> poles;
    for (double y : {0.0, a})
        for (const auto& [x, z] : columns) poles.insert(poles.end(), {x, y, z, 1});
    const double vknots[2] = {0, a}, origin[3] = {0, 0, 0};
    return create_psurface(GCO_PSURFACE_NURBS, 1, 1, static_cast<int>(columns.size()), 2,
                           poles.data(), 0.0, uknots.data(), vknots, origin, 0, 0, 0, uclosed, 0, 0,
                           0);
}

// The top face's plane replaced by a psurface whose u, v are the plane's x, y.
void put_top_psurface(Brep_Model& m, GCO_Psurface* ps)
{
    const int surface = m.rec<GCO_Face>(m.face_ids[TOP])->surfid;
    free_gco_entity(m.slots(), surface);
    m.block.gco_data[surface].header->entity_type = GCO_PSURFACE;
    m.block.gco_data[surface].entity = ps;
}

// The faces of the build's order with the top face first, so its attachments come first.
void top_face_first(Brep_Model& m)
{
    GCO_Brep* brep = m.rec<GCO_Brep>(0);
    std::swap(brep->faceid[0], brep->faceid[TOP]);
}

class Brep_Body : public Body_Test {
protected:
    // The build of the model's brep: its result, the body and what it wrote.
    struct Built {
        int result = -99;
        int body = 0;
        std::string log;
        std::string calls;
    };
    Built build(Brep_Model& m, int id = 0)
    {
        journal();
        Built b;
        b.log = log_of([&] { b.result = brep_solid_to_ps_body(&m.block, id, &b.body); });
        b.calls = journal();
        return b;
    }
    static int face_count(int body)
    {
        return static_cast<int>(kernel_calls::connected(body, KI_class_face).size());
    }
    // The position of the first journal line of that call after the line at `after`.
    static size_t line_of(const std::string& calls, const std::string& start, size_t after = 0)
    {
        size_t at = calls.find("\n" + start, after);
        return at == std::string::npos ? at : at + 1;
    }
};

TEST_F(Brep_Body, ACubeAndACylinderBecomeBodiesOfTheirVolumes)
{
    // Built with the senses the faces ask; both come out with their material inside (a positive
    // volume).
    Brep_Model cube, cylinder;
    ASSERT_EQ(closed_breps::build_cube(2.0, &cube), 0);
    ASSERT_EQ(closed_breps::build_capped_cylinder(5.0, 10.0, &cylinder), 0);
    const Built c = build(cube);
    ASSERT_EQ(c.result, 0) << c.log;
    EXPECT_NEAR(volume_of(c.body), 8e-9, 1e-15);
    EXPECT_EQ(face_count(c.body), 6);
    const Built y = build(cylinder);
    ASSERT_EQ(y.result, 0) << y.log;
    EXPECT_NEAR(volume_of(y.body), closed_breps::capped_cylinder_volume(5.0, 10.0) * 1e-9, 1e-12);
    // The cylinder's halves run against their surfaces' (u,v) normal, which points inwards (dirn
    // -1): on the kernel's cylinder, whose normal points outwards, that is sense 1, as for the
    // caps, edges and vertices.
    int against = 0;
    for (const std::string& line : calls_of(y.calls, "ATTGEO"))
        against += line.find("sense=0") != std::string::npos;
    EXPECT_EQ(against, 0);
}

TEST_F(Brep_Body, SolidsOfClosedFacesAreValidWithTheirExactVolumesWithAndWithoutTheCheck)
{
    // Millimetre models in metres: volumes 1e-9, areas 1e-6 of the model's.
    using closed_breps::Round_Solid;
    const Round_Solid kinds[] = {Round_Solid::cylinder, Round_Solid::cylinder_with_seam,
                                 Round_Solid::sphere,   Round_Solid::cone,
                                 Round_Solid::frustum,  Round_Solid::torus};
    for (int check : {0, 1}) {
        nocheck = check ? 0 : 1;
        for (int k = -1; k < static_cast<int>(std::size(kinds)); ++k) {
            const bool cube = k < 0;
            const Round_Solid kind = cube ? Round_Solid::cylinder : kinds[k];
            SCOPED_TRACE(std::string(cube ? "block" : closed_breps::round_solid_name(kind)) +
                         (check ? ", check" : ", nocheck"));
            Brep_Model m;
            ASSERT_EQ(cube ? closed_breps::build_cube(2.0, &m)
                           : closed_breps::build_round_solid(kind, &m),
                      0);
            const Built b = build(m);
            ASSERT_EQ(b.result, 0) << b.log;
            ASSERT_NE(b.body, 0);
            EXPECT_EQ(kernel_calls::fault_count(b.body), 0);
            EXPECT_TRUE(occt_check::shape_valid(b.body));
            double volume = 0, area = 0;
            ASSERT_EQ(kernel_bodies::volume_and_area(b.body, &volume, &area), 0);
            const double v = (cube ? 8 : closed_breps::round_solid_volume(kind)) * 1e-9;
            const double a = (cube ? 24 : closed_breps::round_solid_area(kind)) * 1e-6;
            EXPECT_NEAR(volume, v, 1e-9 * v);
            EXPECT_NEAR(area, a, 1e-9 * a);
        }
    }
}

TEST_F(Brep_Body, ABrepWithoutARecordBuildsNothing)
{
    Brep_Model cube;
    ASSERT_EQ(closed_breps::build_cube(2.0, &cube), 0);
    GCO_Data& slot = cube.block.gco_data[0];
    free_gco_entity(cube.slots(), 0);
    slot.entity = nullptr;
    const int entities = kernel_entity_count();
    Built b;
    b.body = -7;
    journal();
    b.log = log_of([&] { b.result = brep_solid_to_ps_body(&cube.block, 0, &b.body); });
    EXPECT_EQ(b.result, 0);
    EXPECT_EQ(b.body, -7);
    EXPECT_EQ(kernel_entity_count(), entities);
    EXPECT_TRUE(calls_of(journal(), "CRTOBY").empty());
}

TEST_F(Brep_Body, UnderNocheckParameters12And10AreSwitchedOnlyForTheAttachments)
{
    Brep_Model cube;
    ASSERT_EQ(closed_breps::build_cube(2.0, &cube), 0);
    const Built b = build(cube);
    ASSERT_EQ(b.result, 0) << b.log;
    const size_t on12 = line_of(b.calls, "SEINTP(parameter=12, value=1)");
    const size_t on10 = line_of(b.calls, "SEINTP(parameter=10, value=0)");
    const size_t first = line_of(b.calls, "ATTGEO(");
    size_t last = first;
    for (size_t at = first; at != std::string::npos; at = line_of(b.calls, "ATTGEO(", at))
        last = at;
    const size_t back12 = line_of(b.calls, "SEINTP(parameter=12, value=0)");
    const size_t back10 = line_of(b.calls, "SEINTP(parameter=10, value=1)");
    ASSERT_NE(on12, std::string::npos) << b.calls;
    EXPECT_LT(on12, first);
    EXPECT_LT(on10, first);
    EXPECT_GT(back12, last);
    EXPECT_GT(back10, last);
    // The quiet check of the finished body comes after the attachments, with the checks back on.
    ASSERT_EQ(calls_of(b.calls, "CHCKEN").size(), 1u);
    EXPECT_GT(line_of(b.calls, "CHCKEN("), std::max(back12, back10));
    int value = -1, ifail = 0, p12 = 12, p10 = 10;
    OUINTP(&p12, &value, &ifail);
    EXPECT_EQ(value, 0);
    OUINTP(&p10, &value, &ifail);
    EXPECT_EQ(value, 1);

    // With the checker on nothing is switched and the body is checked once.
    nocheck = 0;
    Brep_Model again;
    ASSERT_EQ(closed_breps::build_cube(2.0, &again), 0);
    const Built checked = build(again);
    EXPECT_EQ(checked.result, 0) << checked.log;
    EXPECT_TRUE(calls_of(checked.calls, "SEINTP").empty());
    EXPECT_EQ(calls_of(checked.calls, "CHCKEN").size(), 1u);
}

TEST_F(Brep_Body, UnderNocheckABodyTheKernelFindsInvalidFailsAsAnUnacceptedCheckDoes)
{
    // The top plane lifted 0.5 mm off its edges: attached while the kernel's own checks are off
    // (under check the attachment itself refuses it), and found faulty by the quiet check at the
    // end. Without tolerant modelling nothing covers the gap.
    pstolmodel = 0;
    struct Case {
        const char* name;
        double lift;
        int result;
    } cases[] = {{"sound", 0.0, 0}, {"lifted", 0.5, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Brep_Model cube;
        ASSERT_EQ(closed_breps::build_cube(2.0, &cube), 0);
        auto* top = cube.rec<GCO_Plane>(cube.rec<GCO_Face>(cube.face_ids[TOP])->surfid);
        top->org.z += c.lift;
        top->d -= c.lift;
        const Built b = build(cube);
        EXPECT_EQ(b.result, c.result) << b.log;
        // The failure comes after all geometry was attached: the body is handed back with it.
        ASSERT_GT(b.body, 0);
        EXPECT_EQ(calls_of(b.calls, "CHCKEN").size(), 1u);
        // No fault report and no fault list: one line says why the body failed.
        EXPECT_FALSE(has(b.log, "CHCKEN gives")) << b.log;
        EXPECT_FALSE(has(b.log, "Solid mend unsuccessful")) << b.log;
        EXPECT_FALSE(has(b.log, "Loops inconsistent")) << b.log;
        EXPECT_FALSE(has(b.log, "not on surface")) << b.log;
        EXPECT_EQ(has(b.log, " fails the kernel check with "), c.result != 0) << b.log;
        if (c.result == 0) {
            EXPECT_NEAR(volume_of(b.body), 8e-9, 1e-15);
        }
    }
}

TEST_F(Brep_Body, ANocheckSwitchThatFailsIsReportedAndTheBuildGoesOn)
{
    struct Case {
        const char* faults;
        const char* line;
    } cases[] = {
        {"OUINTP=ifail:105@1", "Errors in applying nocheck requirements for ATTGEO 105 0\n"},
        {"SEINTP=ifail:105@3", "Errors in resetting nocheck requirements for ATTGEO 105 0\n"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.faults);
        Brep_Model cube;
        ASSERT_EQ(closed_breps::build_cube(2.0, &cube), 0);
        ASSERT_EQ(kernel_inject_faults(c.faults), 0);
        const Built b = build(cube);
        kernel_clear_faults();
        EXPECT_EQ(b.result, 0) << b.log;
        EXPECT_NEAR(volume_of(b.body), 8e-9, 1e-15);
        EXPECT_TRUE(has(b.log, c.line)) << b.log;
    }
}

TEST_F(Brep_Body, TheCallersBlockIsLeftAsItWas)
{
    heal = 1;
    validate_solid = 1;
    fix_pdegen = 1;
    ps_fix_small = 1;
    Brep_Model cube, twin;
    ASSERT_EQ(closed_breps::build_cube(2.0, &cube), 0);
    ASSERT_EQ(closed_breps::build_cube(2.0, &twin), 0);
    cube.rec<GCO_Vertex>(FAR_CORNER)->org.x += 0.001; // something for the repairs to do
    twin.rec<GCO_Vertex>(FAR_CORNER)->org.x += 0.001;
    const Built b = build(cube);
    EXPECT_EQ(b.result, 0) << b.log;
    ASSERT_EQ(cube.block.num_ents, twin.block.num_ents);
    for (int id = 0; id < cube.block.num_ents; ++id) {
        const GCO_Data &s = cube.block.gco_data[id], &t = twin.block.gco_data[id];
        ASSERT_EQ(s.header->entity_type, t.header->entity_type) << id;
        EXPECT_EQ(s.he_id, t.he_id) << id;
        EXPECT_EQ(s.tg_id, t.tg_id) << id;
        EXPECT_TRUE(gco_entity_equal(s.header->entity_type, s.entity, t.entity)) << id;
        EXPECT_EQ(s.attributes == nullptr, t.attributes == nullptr) << id;
    }
}

TEST_F(Brep_Body, WithoutPreparationNoFaceIsSplit)
{
    // The top a psurface with a C0 knot across it at x = 1: the preparation splits the face there.
    struct Case {
        int prep;
        int faces;
    } cases[] = {{PS_BREP_PREP_ON, 7}, {PS_BREP_PREP_OFF, 6}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.prep);
        brep_prep = c.prep;
        Brep_Model cube;
        ASSERT_EQ(closed_breps::build_cube(2.0, &cube), 0);
        put_top_psurface(cube, ruled_psurface({{0, 2}, {1, 2}, {2, 2}}, {0, 1, 2}, 2.0, 0));
        const Built b = build(cube);
        ASSERT_EQ(b.result, 0) << b.log;
        EXPECT_EQ(face_count(b.body), c.faces);
        EXPECT_NEAR(volume_of(b.body), 8e-9, 1e-14);
    }
}

TEST_F(Brep_Body, MassPropertiesAreToldInTheUnitsTheirSizeAsks)
{
    mprops = MPROPS_ON;
    struct Case {
        double side;
        const char* line;
    } cases[] = {
        {2.0, "Body mass properties surface area 24.0000000000 mm**2 volume 8.0000000000 mm**3\n"},
        {20.0, "Body mass properties surface area 0.0024000000 m**2 volume 0.0000080000 m**3\n"},
    };
    for (const Case& c : cases) {
        Brep_Model cube;
        ASSERT_EQ(closed_breps::build_cube(c.side, &cube), 0);
        const Built b = build(cube);
        EXPECT_EQ(b.result, 0);
        EXPECT_TRUE(has(b.log, c.line)) << b.log;
        EXPECT_EQ(calls_of(b.calls, "MASSPR").size(), 1u);
    }
    mprops = 0;
    Brep_Model cube;
    ASSERT_EQ(closed_breps::build_cube(2.0, &cube), 0);
    EXPECT_TRUE(calls_of(build(cube).calls, "MASSPR").empty());
}

TEST_F(Brep_Body, ARefusedFlatPsurfaceIsAttachedAsItsPlane)
{
    Brep_Model cube;
    ASSERT_EQ(closed_breps::build_cube(2.0, &cube), 0);
    put_top_psurface(cube, ruled_psurface({{0, 2}, {2, 2}}, {0, 2}, 2.0, 0));
    top_face_first(cube);
    // Refused as it is and again after the repair; its plane is taken.
    ASSERT_EQ(kernel_inject_faults("ATTGEO=ifail:999@1;ATTGEO=ifail:999@2"), 0);
    const Built b = build(cube);
    ASSERT_EQ(b.result, 0) << b.log;
    const size_t rolled = line_of(b.calls, "ROLBLM(");
    ASSERT_NE(rolled, std::string::npos) << b.calls;
    EXPECT_NE(line_of(b.calls, "CRPLSU(", rolled), std::string::npos);
    EXPECT_NEAR(volume_of(b.body), 8e-9, 1e-14);
    EXPECT_EQ(
        cube.block.gco_data[cube.rec<GCO_Face>(cube.face_ids[TOP])->surfid].header->entity_type,
        GCO_PSURFACE);
}

TEST_F(Brep_Body, ARefusedClosedPsurfaceIsTrimmedToItsFace)
{
    Brep_Model cube;
    ASSERT_EQ(closed_breps::build_cube(2.0, &cube), 0);
    // A square tube about the y axis whose first side (u from 0 to 2) is the cube's top; its other
    // three sides take u only to 2.2, so the face is more than nine tenths of the tube and the
    // closed-face trims of the preparation leave the tube as it is.
    put_top_psurface(cube, ruled_psurface({{0, 2}, {2, 2}, {2, 0}, {0, 0}, {0, 2}},
                                          {0, 2, 2.1, 2.15, 2.2}, 2.0, 1));
    top_face_first(cube);
    brep_prep = PS_BREP_PREP_OFF; // prepare_brep would split the tube at its C0 knots
    ASSERT_EQ(kernel_inject_faults("ATTGEO=ifail:999@1;ATTGEO=ifail:999@2"), 0);
    const Built b = build(cube);
    ASSERT_EQ(b.result, 0) << b.log;
    EXPECT_TRUE(has(b.log, "INFO : Attachment ok after fix close\n")) << b.log;
    // After the roll-back the tube is made again cut to the top: two columns, not five.
    const size_t remade = line_of(b.calls, "CRBSPS(", line_of(b.calls, "ROLBLM("));
    ASSERT_NE(remade, std::string::npos) << b.calls;
    EXPECT_EQ(input_of(b.calls.substr(remade, b.calls.find('\n', remade) - remade), "count_u"),
              std::vector<double>{2});
    EXPECT_NEAR(volume_of(b.body), 8e-9, 1e-14);
}

TEST_F(Brep_Body, GeometryThatStaysRefusedEndsTheBuild)
{
    struct Case {
        const char* name;
        const char* faults;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"surface",
         "ATTGEO=ifail:999@1+",
         {"INFO : A problem (999) occurred attaching surface %S CATIA id %S to solid 0 topology\n",
          "INFO : ... The Surface Geometry does not pass Parasolid's checks\n",
          "INFO : ... The body will be created by sewing\n"}},
        {"curve",
         "ATTGEO=ifail:999@7+",
         {"INFO : A problem (999) occurred attaching curve %S CATIA id %S to solid 0 topology\n",
          "INFO : ... The Curve Geometry does not pass Parasolid's checks\n",
          "INFO : ... The body will be created by sewing\n"}},
        {"curve, another code",
         "ATTGEO=ifail:105@7+",
         {"INFO : A problem (105) occurred attaching curve "}},
        {"vertex",
         "ATTGEO=ifail:105@19",
         {"Error 105 in attachment of vertex to solid topology\n"}},
        {"surface not made", "CRPLSU=ifail:105@1", {"Error in creation of surface id %S"}},
        {"vertex point not made",
         "CRCAPO=ifail:105@1",
         {"Error in creation of vertex point id %S"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Brep_Model cube;
        ASSERT_EQ(closed_breps::build_cube(2.0, &cube), 0);
        ASSERT_EQ(kernel_inject_faults(c.faults), 0);
        const int entities = kernel_entity_count();
        const Built b = build(cube);
        kernel_clear_faults();
        EXPECT_EQ(b.result, -1);
        EXPECT_EQ(b.body, 0);
        EXPECT_EQ(kernel_entity_count(), entities) << "the half-built body stays";
        for (std::string line : c.lines) {
            // The ids of the first face's surface or the first edge's curve: not spelled out.
            const size_t cut = line.find("%S");
            if (cut != std::string::npos) line = line.substr(0, cut);
            EXPECT_TRUE(has(b.log, line)) << b.log;
        }
        if (std::string(c.name) == "curve, another code") {
            EXPECT_FALSE(has(b.log, "does not pass")) << b.log;
        }
        // The parameters are put back although the build stopped.
        int value = -1, ifail = 0, p12 = 12;
        OUINTP(&p12, &value, &ifail);
        EXPECT_EQ(value, 0);
    }
}

TEST_F(Brep_Body, APreparationThatFailsEndsTheBuild)
{
    Brep_Model cube;
    ASSERT_EQ(closed_breps::build_cube(2.0, &cube), 0);
    // A seventh face entry naming a curve: no face, which prepare_brep refuses.
    GCO_Brep* brep = cube.rec<GCO_Brep>(0);
    brep->faceid = static_cast<int32_t*>(std::realloc(brep->faceid, 7 * sizeof(int32_t)));
    brep->faceid[6] = cube.rec<GCO_Edge>(cube.rec<GCO_Face>(cube.face_ids[0])->edgeptr[0])->curvid;
    brep->nfaces[0] = 7;
    const Built b = build(cube);
    EXPECT_EQ(b.result, -1);
    EXPECT_TRUE(has(b.log, "Error in preparation of brep solid id 0 for Parasolid\n")) << b.log;
    EXPECT_TRUE(calls_of(b.calls, "CRTOBY").empty());
}

TEST_F(Brep_Body, WithoutAWorkCopyTheStepsWorkOnTheCallersBrep)
{
    Brep_Model cube;
    ASSERT_EQ(closed_breps::build_cube(2.0, &cube), 0);
    // An edge whose curve is a point: the copy refuses it, the curve builder too.
    const int edge = cube.rec<GCO_Face>(cube.face_ids[0])->edgeptr[0];
    const int curve = cube.rec<GCO_Edge>(edge)->curvid;
    free_gco_entity(cube.slots(), curve);
    const double at[3] = {0, 0, 0};
    cube.block.gco_data[curve].entity = create_point(GCO_POINT_ARRAY, at);
    cube.block.gco_data[curve].header->entity_type = GCO_POINT;
    const Built b = build(cube);
    EXPECT_EQ(b.result, -1);
    EXPECT_TRUE(has(b.log, "Failed to copy brep to block\n")) << b.log;
    EXPECT_EQ(calls_of(b.calls, "CRTOBY").size(), 1u);
    EXPECT_TRUE(has(b.log, "Error in creation of curve id " + std::to_string(curve) + " he-id ["))
        << b.log;
}

TEST_F(Brep_Body, FacesOnClosedSurfacesGetTheirEdgeCurvesFirst)
{
    // The capped cylinder's halves without (u,v) edge curves: made before the build needs them.
    Brep_Model cylinder;
    ASSERT_EQ(closed_breps::build_capped_cylinder(5.0, 10.0, &cylinder), 0);
    for (int k = 0; k < 2; ++k) {
        GCO_Face* half = cylinder.rec<GCO_Face>(cylinder.face_ids[static_cast<size_t>(k)]);
        for (int e = 0; e < half->nedges[0]; ++e) free_pcurve(&half->edgecurve[e]);
    }
    const Built b = build(cylinder);
    ASSERT_EQ(b.result, 0) << b.log;
    EXPECT_NEAR(volume_of(b.body), closed_breps::capped_cylinder_volume(5.0, 10.0) * 1e-9, 1e-12);
}

TEST_F(Brep_Body, AFaceThatNamesNoEdgeLeavesTheBrep)
{
    // A seventh face, on a plane of its own, whose only entry has no geometry.
    Brep_Model cube;
    ASSERT_EQ(closed_breps::build_cube(2.0, &cube), 0);
    const int plane = cube.block.num_ents++;
    GCO_Data& plane_slot = cube.block.gco_data[plane];
    plane_slot.header = create_entity_header(GCO_HEADER_FULL, GCO_PLANE, 0, 'm', 'y', 'y', 'g');
    GCO_Plane* source = cube.rec<GCO_Plane>(cube.rec<GCO_Face>(cube.face_ids[0])->surfid);
    plane_slot.entity = copy_plane(&source);
    plane_slot.he_id = plane;
    const int extra = cube.block.num_ents++;
    GCO_Data& slot = cube.block.gco_data[extra];
    slot.header = create_entity_header(GCO_HEADER_FULL, GCO_FACE, 0, 'm', 'y', 'y', 'g');
    GCO_Face* face = create_face(GCO_FACE_FULL, 0, plane, 1, 1, 1);
    face->nedges[0] = 1;
    face->edgeptr[0] = 0;
    face->direction[0] = 1;
    slot.entity = face;
    slot.he_id = extra;
    GCO_Brep* brep = cube.rec<GCO_Brep>(0);
    brep->faceid = static_cast<int32_t*>(std::realloc(brep->faceid, 7 * sizeof(int32_t)));
    brep->faceid[6] = extra;
    brep->nfaces[0] = 7;
    const Built b = build(cube);
    ASSERT_EQ(b.result, 0) << b.log;
    EXPECT_EQ(face_count(b.body), 6);
    EXPECT_NEAR(volume_of(b.body), 8e-9, 1e-14);
}

TEST_F(Brep_Body, WithFixPdegenAPartlyDegenerateSideSplitsItsFace)
{
    // The cube's top as a bilinear psurface (u along x) of four v spans whose x = 0 side stands
    // still over the second: its rows there meet in one point. The face splits at the span's
    // knots into three faces in the work copy; the caller's brep keeps its six. Without the
    // preparation, which would split the psurface at its other knots too.
    // Split, the face with the stalled side keeps a loop entry without an edge where the side
    // stands still: the kernel closes its loop with an edge at that point, as at a sphere's
    // pole, and the body checks clean.
    struct Case {
        bool fix;
        int faces;
        int result;
    } cases[] = {{true, 8, 0}, {false, 6, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fix);
        fix_pdegen = c.fix;
        Brep_Model cube;
        ASSERT_EQ(closed_breps::build_cube(2.0, &cube), 0);
        const double side[5] = {0, 0.5, 0.5, 1, 2}, vknots[5] = {0, 0.5, 1, 1.5, 2};
        std::vector<double> poles;
        for (int r = 0; r < 5; ++r)
            for (int col = 0; col < 2; ++col)
                poles.insert(poles.end(), {2.0 * col, col == 0 ? side[r] : vknots[r], 2, 1});
        const double uknots[2] = {0, 2}, origin[3] = {0, 0, 0};
        put_top_psurface(cube, create_psurface(GCO_PSURFACE_NURBS, 1, 1, 2, 5, poles.data(), 0.0,
                                               uknots, vknots, origin, 0, 0, 0, 0, 0, 0, 0));
        const int before = cube.block.num_ents;
        brep_prep = PS_BREP_PREP_OFF;
        const Built b = build(cube);
        EXPECT_EQ(b.result, c.result) << b.log;
        ASSERT_GT(b.body, 0);
        EXPECT_EQ(face_count(b.body), c.faces) << b.log;
        // Unsplit, the face's (u,v) loop (the plane's) does not follow the stalled side.
        if (c.fix) {
            EXPECT_NEAR(volume_of(b.body), 8e-9, 1e-14);
        }
        EXPECT_EQ(has(b.log, "Partial Degen Fix has increased num_ents from "), c.fix) << b.log;
        EXPECT_EQ(cube.block.num_ents, before);
        EXPECT_EQ(cube.rec<GCO_Brep>(0)->nfaces[0], 6);
    }
    fix_pdegen = false;
}

TEST_F(Brep_Body, ABodySmallerThanItsTolerancesIsRemovedByTheEdgeLengthChecks)
{
    // A cube of 0.002 mm whose top is lifted and bottom lowered 0.00002 mm off their edges: every
    // vertex gets a gap, so its allowance rises to the smallest kernel tolerance (0.005 mm here),
    // which holds every edge whole. At level 0 the checks do not run and the body is built. A
    // body lost that way is a failure, never a success without a body.
    struct Case {
        int level;
        bool body;
    } cases[] = {{3, false}, {0, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        pstolmodel = c.level;
        Brep_Model cube;
        ASSERT_EQ(closed_breps::build_cube(0.002, &cube), 0);
        auto* top = cube.rec<GCO_Plane>(cube.rec<GCO_Face>(cube.face_ids[TOP])->surfid);
        top->org.z += 0.00002;
        top->d -= 0.00002;
        auto* bottom = cube.rec<GCO_Plane>(cube.rec<GCO_Face>(cube.face_ids[BOTTOM])->surfid);
        bottom->org.z -= 0.00002; // its normal points down
        bottom->d -= 0.00002;
        const int entities = kernel_entity_count();
        Built b;
        b.body = -7;
        journal();
        b.log = log_of([&] { b.result = brep_solid_to_ps_body(&cube.block, 0, &b.body); });
        b.calls = journal();
        EXPECT_EQ(has(b.log, "Edge Length checks have removed tiny body\n"), !c.body) << b.log;
        if (c.body) {
            EXPECT_GT(b.body, 0);
            continue;
        }
        EXPECT_EQ(b.result, -1) << b.log;
        EXPECT_EQ(b.body, -7) << "no body handed back";
        EXPECT_TRUE(calls_of(b.calls, "CRTOBY").empty());
        EXPECT_EQ(kernel_entity_count(), entities);
        EXPECT_EQ(cube.rec<GCO_Brep>(0)->nfaces[0], 6) << "the caller's brep keeps its faces";
    }
}

TEST_F(Brep_Body, ABlockWithAnEdgeLineAMicrometreOffItsVerticesKeepsItsVolume)
{
    // A 10 mm block at the default tolerant-modelling level 3. The tolerances cover the 0.001
    // gap and nothing more, so every edge stays and the body is the block's (the gap moves a
    // side by no more than 10 x 10 x 0.001). With the check, a vertex left 0.0005 off its line
    // is refused when it is attached, before any tolerance is set: a failure for the caller to
    // sew, never a success without a body.
    struct Case {
        Vec3 offset;
        bool on_line; // the line still runs through both vertices
    } cases[] = {{{0, 0, 0.001}, false},
                 {{0.001, 0, 0}, false},
                 {{0, 0.001, 0}, true},
                 {{0, -0.001, 0}, true},
                 {{0.000577, 0.000577, 0.000577}, false}};
    for (int checked : {0, 1}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::to_string(checked) + " " + std::to_string(c.offset.x) + " " +
                         std::to_string(c.offset.y) + " " + std::to_string(c.offset.z));
            nocheck = checked ? 0 : 1;
            Brep_Model cube;
            ASSERT_EQ(closed_breps::build_cube(10.0, &cube), 0);
            ASSERT_GT(closed_breps::shift_cube_edge_line(&cube, 10.0, c.offset), 0);
            const Built b = build(cube);
            EXPECT_FALSE(has(b.log, "removed tiny body")) << b.log;
            if (checked && !c.on_line) {
                EXPECT_EQ(b.result, -1) << b.log;
                EXPECT_EQ(b.body, 0);
                EXPECT_TRUE(has(b.log, "Error 105 in attachment of vertex to solid topology\n"))
                    << b.log;
                continue;
            }
            ASSERT_EQ(b.result, 0) << b.log;
            ASSERT_GT(b.body, 0);
            EXPECT_EQ(face_count(b.body), 6);
            EXPECT_NEAR(volume_of(b.body), 1e-6, 0.1e-9);
        }
    }
}

TEST_F(Brep_Body, AnInsideOutFaultOfAPositiveVolumeIsAccepted)
{
    nocheck = 0;
    Brep_Model cube;
    ASSERT_EQ(closed_breps::build_cube(2.0, &cube), 0);
    ASSERT_EQ(kernel_inject_faults("CHCKEN=faults:13801@1"), 0);
    const Built b = build(cube);
    EXPECT_EQ(b.result, 0) << b.log;
    ASSERT_GT(b.body, 0);
    EXPECT_NEAR(volume_of(b.body), 8e-9, 1e-15);
    EXPECT_EQ(calls_of(b.calls, "CHCKEN").size(), 1u);
    EXPECT_TRUE(calls_of(b.calls, "NEGENT").empty());
    EXPECT_FALSE(has(b.log, "Solid mend unsuccessful")) << b.log;
}

TEST_F(Brep_Body, FaultsLeftAfterTheRetriesEndTheBuildWithTheBodyMade)
{
    // The top plane lifted 0.00005 mm off its edges (within the kernel's fit) gives those edges
    // tolerances; the retries set them again at levels 6, 9 and 12 (above pstolmin here).
    nocheck = 0;
    pstolmin = 1e-10;
    struct Case {
        int level;
        size_t checks, rollbacks;
    } cases[] = {{3, 4, 3}, {0, 1, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        pstolmodel = c.level;
        Brep_Model cube;
        ASSERT_EQ(closed_breps::build_cube(2.0, &cube), 0);
        auto* top = cube.rec<GCO_Plane>(cube.rec<GCO_Face>(cube.face_ids[TOP])->surfid);
        top->org.z += 0.00005;
        top->d -= 0.00005;
        ASSERT_EQ(kernel_inject_faults("CHCKEN=faults:13818@1+"), 0);
        const Built b = build(cube);
        kernel_clear_faults();
        EXPECT_EQ(b.result, -1);
        EXPECT_GT(b.body, 0);
        EXPECT_TRUE(has(b.log, "CHCKEN gives 1 errors - MENDEN returns 0\n")) << b.log;
        EXPECT_TRUE(has(b.log, "Solid mend unsuccessful\n"));
        EXPECT_EQ(calls_of(b.calls, "CHCKEN").size(), c.checks);
        EXPECT_EQ(calls_of(b.calls, "ROLBLM").size(), c.rollbacks);
        const auto setlen = calls_of(b.calls, "SETLEN");
        if (c.level == 0) {
            EXPECT_TRUE(setlen.empty());
            continue;
        }
        // The first tolerance set after each roll-back: 6, 9 and 12 times the edge's gap.
        std::vector<double> first;
        for (size_t at = line_of(b.calls, "ROLBLM("); at != std::string::npos;
             at = line_of(b.calls, "ROLBLM(", at)) {
            const size_t s = line_of(b.calls, "SETLEN(", at);
            const size_t e = b.calls.find('\n', s);
            first.push_back(input_of(b.calls.substr(s, e - s), "tolerance").at(0));
        }
        ASSERT_EQ(first.size(), 3u) << b.calls;
        EXPECT_NEAR(first[1] / first[0], 9.0 / 6.0, 1e-9);
        EXPECT_NEAR(first[2] / first[0], 12.0 / 6.0, 1e-9);
    }
}

TEST_F(Brep_Body, AFailedRollMarkOrSimplificationIsReported)
{
    // The seventh mark is the one before the tolerances (six faces first): without it the
    // check's faults get no retry. A simplification that fails leaves the body as it is.
    struct Case {
        const char* faults;
        bool check;
        int result;
        const char* line;
        size_t checks;
    } cases[] = {{"ROLSMK=ifail:105@7;CHCKEN=faults:13818@1+", true, -1,
                  "Error 105 in roll mark setting for tolerant modelling\n", 1},
                 {"SIMPEN=ifail:105@1", false, 0, "Error 105 trying to Simplify Body Tag ", 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.faults);
        nocheck = c.check ? 0 : 1;
        pssimp = PS_PSSIMP_ON;
        Brep_Model cube;
        ASSERT_EQ(closed_breps::build_cube(2.0, &cube), 0);
        ASSERT_EQ(kernel_inject_faults(c.faults), 0);
        const Built b = build(cube);
        kernel_clear_faults();
        EXPECT_EQ(b.result, c.result) << b.log;
        EXPECT_GT(b.body, 0);
        EXPECT_TRUE(has(b.log, c.line)) << b.log;
        EXPECT_EQ(calls_of(b.calls, "CHCKEN").size(), c.checks);
        EXPECT_TRUE(calls_of(b.calls, "ROLBLM").empty());
    }
}

TEST_F(Brep_Body, TraceSimplificationAndTimingFollowTheirSwitches)
{
    gco_tag_map = 1;
    pssimp = PS_PSSIMP_ON;
    char dir[] = "/tmp/quillon_timing_XXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    const std::string path = std::string(dir) + "/timing.csv";
    std::snprintf(timing_file, sizeof timing_file, "%s", path.c_str());
    Brep_Model cube;
    ASSERT_EQ(closed_breps::build_cube(2.0, &cube), 0);
    const Built b = build(cube);
    ASSERT_EQ(b.result, 0) << b.log;
    EXPECT_TRUE(has(b.log, "GCO_TAG_MAP : [Edge  ] ZID Id [")) << b.log;
    EXPECT_TRUE(has(b.log, "GCO_TAG_MAP : [Vert  ] ZID Id [")) << b.log;
    EXPECT_TRUE(has(b.log, "GCO_TAG_MAP [solid body] : ZID Id [0] HeId [0] PS Tag [" +
                               std::to_string(b.body) + "]\n"))
        << b.log;
    EXPECT_EQ(calls_of(b.calls, "SIMPEN").size(), 1u);
    const std::string line = quillon_test::read_file(path);
    std::remove(path.c_str());
    rmdir(dir);
    // The brep's id, the seconds since the first body of the run, a figure per stage (four) and
    // the whole body's: seven numbers, the stages' figures 0 for a cube.
    std::vector<long> figures;
    for (const char* p = line.c_str(); *p != '\0' && *p != '\n';) {
        char* end = nullptr;
        figures.push_back(std::strtol(p, &end, 10));
        p = *end == ',' ? end + 1 : end;
    }
    ASSERT_EQ(figures.size(), 7u) << line;
    EXPECT_EQ(figures[0], 0);
    for (size_t k = 2; k < figures.size(); ++k) EXPECT_EQ(figures[k], 0) << k;
    EXPECT_EQ(line.back(), '\n');
}

} // namespace

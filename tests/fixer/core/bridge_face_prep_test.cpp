// Face preparation for the solid modelling bridge: flat bilinear patches
// become planes in their own slots, and solids of analytic surfaces pass
// unchanged.
#include <gtest/gtest.h>

#include <vector>

#include "fixer/core/bridge_face_prep.h"
#include "gco/attributes/named_attributes_more.h"
#include "gco/attributes/transform_settings.h"
#include "runtime/settings.h"
#include "tests/support/fixer/fixer_fixtures.h"
#include "tests/support/geometry/geom1_fixtures.h"
#include "tests/support/geometry/surface_inversion_fixtures.h"

using namespace fixer_test;

namespace {

// units_factor for one test.
struct Units {
    explicit Units(double f) { units_factor = f; }
    ~Units() { units_factor = 1.0; }
};

// A solid of one face on a bilinear 2 x 2 patch of the unit square whose
// corner (1, 1) lies `lift` above z = 0.
struct Patch_Solid {
    Model m;
    int surface, face;
    explicit Patch_Solid(double lift)
    {
        const std::vector<double> K{0, 1};
        surface = m.add(GCO_PSURFACE, make_net(1, 1, K, K, [lift](int i, int j) {
                            return std::vector<double>{1.0 * j, 1.0 * i, i * j * lift};
                        }));
        face = m.face(surface, {0}, {});
        m.solid({face});
    }
};

} // namespace

TEST(FixSolidPs, FlatBilinearPatchesBecomePlanes)
{
    // The plane tolerance is 1e-6 mm: 1e-6 / units_factor in model units.
    const struct {
        double units, lift;
        int type;
    } cases[] = {{1.0, 0.0, GCO_PLANE},
                 {1.0, 0.5e-6, GCO_PLANE},
                 {1.0, 2e-6, GCO_PSURFACE},
                 {25.4, 0.5e-6 / 25.4, GCO_PLANE},
                 {25.4, 2e-6 / 25.4, GCO_PSURFACE},
                 {25.4, 2e-6, GCO_PSURFACE}};
    for (const auto& c : cases) {
        Units units(c.units);
        Patch_Solid p(c.lift);
        int count = p.m.next;
        ASSERT_EQ(fix_solid_ps(&p.m.b, &count), 0);
        EXPECT_EQ(count, p.m.next);
        EXPECT_EQ(p.m.type(p.surface), c.type) << c.units << " " << c.lift;
        EXPECT_EQ(p.m.rec<GCO_Face>(p.face)->surfid, p.surface);
        if (c.type != GCO_PLANE) continue;
        const GCO_Plane* plane = p.m.rec<GCO_Plane>(p.surface);
        EXPECT_NEAR(std::fabs(plane->c), 1.0, 1e-6);
        EXPECT_NEAR(plane->d, 0.0, 1e-6);
    }
}

TEST(FixSolidPs, AnalyticSurfacesPassUnchanged)
{
    // The unit cube with one face moved onto a cylinder: nothing is replaced,
    // split or reported. A slot beyond the count is not looked at.
    Log_Capture log;
    Model m;
    Box box;
    box.build(m);
    const int cylinder = m.add(GCO_CYLINDER, surface_test::cylinder(1.0));
    m.rec<GCO_Face>(box.faces[0])->surfid = cylinder;
    std::vector<void*> records;
    for (int id = 0; id < m.next; ++id) records.push_back(m[id].entity);
    int count = m.next;
    ASSERT_EQ(fix_solid_ps(&m.b, &count), 0);
    EXPECT_EQ(count, m.next);
    for (int id = 0; id < m.next; ++id) EXPECT_EQ(m[id].entity, records[id]) << id;
    EXPECT_EQ(m.rec<GCO_Brep>(0)->nfaces[0], 6);
    EXPECT_EQ(log.text(), "");
    Patch_Solid p(0.0);
    count = 0;
    ASSERT_EQ(fix_solid_ps(&p.m.b, &count), 0);
    EXPECT_EQ(p.m.type(p.surface), GCO_PSURFACE);
}

namespace {

// The ruled surface between the lines (0,0,0)-(1,0,0) and (0,1,z)-(1,1,0).
GCO_Rsurface* ruled(double z)
{
    return rsurface_of(0, GCO_STRING, line_string(0, 0, 0, 1, 0, 0), GCO_STRING,
                       line_string(0, 1, z, 1, 1, 0));
}

// A face of no entries on the surface, in a solid of its own in slot 0.
struct One_Face_Solid {
    Model m;
    int surface, face;
    One_Face_Solid(int type, void* record)
    {
        surface = m.add(type, record);
        face = m.face(surface, {0}, {});
        m.solid({face});
    }
};

} // namespace

TEST(FixSolidPs, RuledSurfacesBecomePsurfacesAndFlatOnesPlanes)
{
    const struct {
        double z;
        int type;
    } cases[] = {{1.0, GCO_PSURFACE}, {0.0, GCO_PLANE}};
    for (const auto& c : cases) {
        One_Face_Solid s(GCO_RSURFACE, ruled(c.z));
        int count = s.m.next;
        ASSERT_EQ(fix_solid_ps(&s.m.b, &count), 0);
        EXPECT_EQ(s.m.type(s.surface), c.type) << c.z;
    }
    // An open solid is not prepared.
    One_Face_Solid open(GCO_RSURFACE, ruled(1.0));
    open.m[0].header->entity_type = GCO_OPEN_SOLID;
    int count = open.m.next;
    ASSERT_EQ(fix_solid_ps(&open.m.b, &count), 0);
    EXPECT_EQ(open.m.type(open.surface), GCO_RSURFACE);
}

TEST(FixSolidPs, GeneratorsOfMoreThanHalfATurnGoToTheSplitter)
{
    // Arcs of the unit circle turned about z. Exactly pi is left whole; 181
    // degrees is handed to the face splitter, which finds no edge of this face
    // to cut: no failure either way, and the solid keeps its one face.
    const double pi = 4.0 * std::atan(1.0);
    const struct {
        double end;
        bool handed_on;
    } cases[] = {{pi, false}, {181.0 * pi / 180.0, true}};
    for (const auto& c : cases) {
        Log_Capture log;
        GCO_Conic* arc = geom1_test::make_conic('a', 1, 0, 0, c.end);
        One_Face_Solid s(GCO_SREVOLUTION, srev_about_z(GCO_CONIC, arc, 0.0, 2 * pi));
        int count = s.m.next;
        ASSERT_EQ(fix_solid_ps(&s.m.b, &count), 0);
        EXPECT_FALSE(
            log.has("There were 1 failures processing faces in fix_solid_ps for solid 0\n"))
            << c.end << " " << c.handed_on;
        EXPECT_EQ(s.m.rec<GCO_Brep>(0)->nfaces[0], 1);
    }
}

TEST(FixSmallPatches, EndPatchesRuledSurfacesAndGeneratorEnds)
{
    // A kind n strip whose first v span is 0.0005 wide (below 0.001 mm) loses
    // it and is reported by its source id; a face on a ruled surface gets a
    // psurface; a surface of revolution whose generator starts 1e-4 from its
    // axis has that end put on the axis. Slots from the count on are not
    // looked at.
    Log_Capture log;
    std::snprintf(source_id_label, sizeof source_id_label, "%s", "CATIA id");
    Model m;
    const int strip =
        m.add(GCO_PSURFACE, make_net(2, 1, {0, 0, 1, 1}, {0, 0.1, 1, 2}, [](int i, int j) {
                  const double ys[4] = {0, 0.0005, 1, 2};
                  return std::vector<double>{1.0 * j, ys[i], j == 1 ? 0.5 : 0.0};
              }));
    m[strip].he_id = 4711;
    m.face(strip, {0}, {});
    const int rs = m.add(GCO_RSURFACE, ruled(1.0));
    m.face(rs, {0}, {});
    const int srev = m.add(GCO_SREVOLUTION,
                           srev_about_z(GCO_STRING, line_string(1e-4, 0, 0, 1, 0, 1), 0.0, 1.0));
    const int later = m.add(GCO_RSURFACE, ruled(1.0));
    m.face(later, {0}, {});
    EXPECT_EQ(fix_small_patches(&m.b, later), 0);
    source_id_label[0] = '\0';
    EXPECT_EQ(m.rec<GCO_Psurface>(strip)->nrows, 3);
    EXPECT_TRUE(log.has("Surface CATIA id 4711 has been modified to avoid small patches\n"));
    EXPECT_EQ(m.type(rs), GCO_PSURFACE);
    EXPECT_EQ(m.type(later), GCO_RSURFACE);
    const GCO_Generator* g = m.rec<GCO_Srev>(srev)->generator;
    EXPECT_EQ(static_cast<const GCO_String*>(g->curve)->sections[0].points[0], 0.0);
}
TEST(FixSolidPs, AFailedDegenerateLoopFixIsReportedAndTheSolidGoesOn)
{
    // A face on a sphere (closed in v, both u sides collapsed) whose one edge
    // id names no edge gets no edge data, so its loops cannot be checked; the
    // flat patch of the next face still becomes a plane.
    Log_Capture log;
    Model m;
    const int sphere = m.add(GCO_SPHERE, surface_test::sphere(1.0));
    const std::vector<double> K{0, 1};
    const int patch = m.add(GCO_PSURFACE, make_net(1, 1, K, K, [](int i, int j) {
                                return std::vector<double>{1.0 * j, 1.0 * i, 5.0};
                            }));
    m.solid({m.face(sphere, {1}, {patch}), m.face(patch, {0}, {})});
    int count = m.next;
    ASSERT_EQ(fix_solid_ps(&m.b, &count), 0);
    EXPECT_EQ(log.text(), "Error in generation of face 3 edge data\nUnable to check degenerate "
                          "surface id " +
                              std::to_string(sphere) + " for vertex loop\n");
    EXPECT_EQ(m.type(patch), GCO_PLANE);
}

TEST(AppendSplitFaces, EachShellKeepsItsFacesThenItsNewOnes)
{
    // Shells of 2 and 3 faces; the first gains 10, the second 11 and 12.
    const int32_t nfaces[2] = {2, 3}, ids[5] = {1, 2, 3, 4, 5};
    GCO_Brep* solid = create_bsolid(2400, 0, 2, nfaces, ids);
    ASSERT_EQ(append_split_faces(solid, {{10}, {11, 12}}), 0);
    EXPECT_EQ(std::vector<int>(solid->nfaces, solid->nfaces + 2), (std::vector<int>{3, 5}));
    EXPECT_EQ(std::vector<int>(solid->faceid, solid->faceid + 8),
              (std::vector<int>{1, 2, 10, 3, 4, 5, 11, 12}));
    // Nothing added, or too few lists: unchanged.
    ASSERT_EQ(append_split_faces(solid, {{}, {}}), 0);
    EXPECT_EQ(append_split_faces(solid, {{7}}), -1);
    EXPECT_EQ(solid->nfaces[0], 3);
    free_brep(&solid);
}

TEST(FixSolidPs, WithTheSurfaceCheckOnTheSplitStillRuns)
{
    // The face has no check points, so none are carried over; the face still
    // goes to the splitter, which finds no edge of it to cut.
    Log_Capture log;
    surf_check = 1;
    GCO_Conic* arc = geom1_test::make_conic('a', 1, 0, 0, 3.5);
    One_Face_Solid s(GCO_SREVOLUTION, srev_about_z(GCO_CONIC, arc, 0.0, 1.0));
    int count = s.m.next;
    EXPECT_EQ(fix_solid_ps(&s.m.b, &count), 0);
    surf_check = 0;
    EXPECT_FALSE(log.has("There were 1 failures processing faces in fix_solid_ps for solid 0\n"));
    EXPECT_EQ(s.m.rec<GCO_Brep>(0)->nfaces[0], 1);
}

TEST(FixSolidPs, AFaceWithCheckPointsKeepsACopyOfItsSurfaceForTheSplit)
{
    // With check points the face's surface is copied before the split frees it; copying the
    // face slot itself is refused, which aborted the whole preparation.
    Log_Capture log;
    surf_check = 1;
    GCO_Conic* arc = geom1_test::make_conic('a', 1, 0, 0, 3.5);
    One_Face_Solid s(GCO_SREVOLUTION, srev_about_z(GCO_CONIC, arc, 0.0, 1.0));
    const double point[3] = {1, 0, 0}, uv[2] = {0, 0};
    ASSERT_EQ(add_facet_point_attribute(s.m.b.gco_data, s.face, point, uv), 0);
    int count = s.m.next;
    EXPECT_EQ(fix_solid_ps(&s.m.b, &count), 0);
    surf_check = 0;
    EXPECT_FALSE(log.has("unsupported type 25")) << log.text();
}

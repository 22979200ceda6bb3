// Face preparation for the solid modelling bridge: flat bilinear patches
// become planes in their own slots, and solids of analytic surfaces pass
// unchanged.
#include <gtest/gtest.h>

#include <vector>

#include "geometry/bridge_face_prep.h"
#include "runtime/settings.h"
#include "tests/fixer/fixer_fixtures.h"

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

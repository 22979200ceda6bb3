// Preparation of a brep for facetting: block growth by origin, the edge-data
// tolerance, surface conversion and the validation verdict.
#include <gtest/gtest.h>

#include <cstdlib>

#include "gco/gco_header.h"
#include "gco/topology_records.h"
#include "gco/writer_settings.h"
#include "geometry/brep_ogl_prep.h"
#include "runtime/settings.h"
#include "tests/geometry/surface_kernel_fixtures.h"
#include "tests/support/brep_fixtures.h"

using surface_test::Log_Capture;

namespace {

const double kPi = std::acos(-1.0);

// Saves both globals when constructed and puts them back in the destructor, which also runs when
// an ASSERT leaves the test early. The environment variable is removed rather than restored, so a
// value set outside the test is lost.
struct Settings_Guard {
    double tol = surf_facet_tol, uf = units_factor;
    ~Settings_Guard()
    {
        surf_facet_tol = tol;
        units_factor = uf;
        unsetenv("KWC_VALIDATE");
    }
};

TEST(BrepOglPrep, WorkingBlocksArePreGrownBeforeAnyFace)
{
    struct Case {
        int mode;
        bool grown;
    };
    for (const Case c : {Case{GCO_BLOCK_FACE_FACETS, true}, Case{GCO_BLOCK_NX, true},
                         Case{GCO_BLOCK_CATIA4, false}}) {
        // A fresh model for each mode, since a successful call may leave the block enlarged and
        // hide whether the next mode grows it.
        brep_fixtures::Brep_Model m;
        ASSERT_EQ(build_one_shell_brep({brep_fixtures::plane_face({0, 0, 0}, {1, 0, 0}, {0, 1, 0},
                                                                  UvBox{0, 0, 1, 1})},
                                       &m),
                  0);
        m.block.block_mode = c.mode;
        // With the limit equal to the count, growth shows up as a changed max_ents; the growing
        // modes must reach at least five times the count.
        m.block.max_ents = m.block.num_ents; // no spare slot
        const int n = m.block.num_ents;
        // slot 1 is the face, not a solid: only the growth and vertex steps run
        EXPECT_EQ(prepare_brep_for_ogl(&m.block, 1), 0);
        if (c.grown)
            EXPECT_GE(m.block.max_ents, 5 * n) << c.mode;
        else
            EXPECT_EQ(m.block.max_ents, n) << c.mode;
    }
}

TEST(BrepOglPrep, EdgeDataToleranceFollowsDegenerateSides)
{
    Settings_Guard g;
    struct Case {
        double tol, uf;
        int u, v;
        double want;
    };
    // A degenerate side in either direction gives a hundredth of the facet tolerance, 0.01 to
    // 1e-4, and none gives a tenth, 1e-3. The result is divided by units_factor. A negative
    // tolerance, or 1e-4 with degenerate sides (which would give 1e-6), ends at 5e-5.
    const Case cases[] = {
        {0.01, 1.0, 1, 0, 1e-4},         {0.01, 1.0, 0, 3, 1e-4}, {0.01, 1.0, 0, 0, 1e-3},
        {0.01, 25.4, 0, 2, 1e-4 / 25.4}, {-1.0, 1.0, 0, 0, 5e-5}, {1e-4, 1.0, 1, 1, 5e-5},
    };
    for (const Case& c : cases) {
        surf_facet_tol = c.tol;
        units_factor = c.uf;
        EXPECT_DOUBLE_EQ(face_edge_data_tolerance(c.u, c.v), c.want) << c.tol << " " << c.u;
    }
}

// Through the degenerate edge splits and the face validation.
TEST(BrepOglPrep, AFaceIsPreparedAndItsCylinderBecomesAnSrev)
{
    Settings_Guard g;
    setenv("KWC_VALIDATE", "OFF", 1);
    surf_facet_tol = 0.01;
    brep_fixtures::Brep_Model m;
    ASSERT_EQ(build_one_shell_brep(
                  {brep_fixtures::cylinder_face(2.0, {0, 0, 0}, UvBox{0, 0, 3, kPi})}, &m),
              0);
    m.block.block_mode = GCO_BLOCK_FACE_FACETS;
    const int face = m.face_ids[0];
    GCO_Face* f = m.rec<GCO_Face>(face);
    free_pcurve(&f->edgecurve[2]); // one use lost its curve
    ASSERT_EQ(prepare_brep_for_ogl(&m.block, 0), 0);
    // The face is looked up again by its id, so the checks do not depend on the pointer taken
    // before preparation.
    f = m.rec<GCO_Face>(face);
    EXPECT_NE(f->edgecurve[2], nullptr);
    EXPECT_EQ(m.block.gco_data[f->surfid].header->entity_type, GCO_SREVOLUTION);
    EXPECT_GE(m.block.gco_data[0].he_id, 0);
}

} // namespace

// Preparation of a brep for facetting: block growth by origin, the edge-data
// tolerance, surface conversion and the validation verdict.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "gco/store/curve_records.h"
#include "gco/store/gco_header.h"
#include "gco/store/topology_records.h"
#include "geometry/face_prep/facet_settings.h"
#include "geometry/facets/solid_prep/brep_ogl_prep.h"
#include "geometry/facets/drivers/face_facet_driver.h"
#include "runtime/settings.h"
#include "tests/support/breps/brep_fixtures.h"
#include "tests/support/geometry/surface_kernel_fixtures.h"

using surface_test::Log_Capture;

namespace {

const double kPi = std::acos(-1.0);

struct Settings_Guard {
    double tol = surf_facet_tol, uf = units_factor;
    ~Settings_Guard()
    {
        surf_facet_tol = tol;
        units_factor = uf;
        unsetenv("KWC_VALIDATE");
        reread_facet_environment();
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
        brep_fixtures::Brep_Model m;
        ASSERT_EQ(build_one_shell_brep({brep_fixtures::plane_face({0, 0, 0}, {1, 0, 0}, {0, 1, 0},
                                                                  UvBox{0, 0, 1, 1})},
                                       &m),
                  0);
        m.block.block_mode = c.mode;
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
    reread_facet_environment();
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
    f = m.rec<GCO_Face>(face);
    EXPECT_NE(f->edgecurve[2], nullptr);
    EXPECT_EQ(m.block.gco_data[f->surfid].header->entity_type, GCO_SREVOLUTION);
    EXPECT_GE(m.block.gco_data[0].he_id, 0);
}

// A plane face at z = 0 over 0..2 x 0..1; every slot's he_id is its gco id.
void plane_model(brep_fixtures::Brep_Model* m)
{
    ASSERT_EQ(
        build_one_shell_brep(
            {brep_fixtures::plane_face({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, UvBox{0, 0, 2, 1})}, m),
        0);
    m->block.block_mode = GCO_BLOCK_FACE_FACETS;
}

// Solids the face validation refuses: a face on a record that is no surface,
// and a full turn of a cylinder bounded by its top rim alone (a boundary with
// an unlinked gap). With the validation switched off the same solids pass.
TEST(BrepOglPrep, SolidTheValidationRefusesIsMarked)
{
    struct Case {
        const char* name;
        std::function<void(brep_fixtures::Brep_Model*)> build;
    };
    const Case cases[] = {
        {"face on a point",
         [](brep_fixtures::Brep_Model* m) {
             plane_model(m);
             const int sid = m->rec<GCO_Face>(m->face_ids[0])->surfid;
             free_gco_entity(m->block.gco_data, sid);
             free_entity_header(&m->block.gco_data[sid].header);
             m->block.gco_data[sid].header =
                 create_entity_header(GCO_HEADER_FULL, GCO_POINT, 0, 'm', 'y', 'y', 'n');
             m->block.gco_data[sid].entity = create_point(GCO_POINT_XYZ, 0.0, 0.0, 0.0);
         }},
        {"cylinder bounded by one rim",
         [](brep_fixtures::Brep_Model* m) {
             ASSERT_EQ(
                 build_one_shell_brep(
                     {brep_fixtures::cylinder_face(1.0, {0, 0, 0}, UvBox{0, 0, 1, 2 * kPi})}, m),
                 0);
             m->block.block_mode = GCO_BLOCK_FACE_FACETS;
             GCO_Face* f = m->rec<GCO_Face>(m->face_ids[0]);
             for (int k : {0, 2, 3}) free_pcurve(&f->edgecurve[k]);
             f->edgeptr[0] = f->edgeptr[1];
             f->direction[0] = f->direction[1];
             std::swap(f->edgecurve[0], f->edgecurve[1]);
             f->nedges[0] = 1;
         }},
    };
    for (const Case& c : cases)
        for (const bool validate : {true, false}) {
            Settings_Guard g;
            if (!validate) setenv("KWC_VALIDATE", "OFF", 1);
            reread_facet_environment(); // the switch is otherwise read once per process
            surf_facet_tol = 0.01;
            units_factor = 1.0;
            brep_fixtures::Brep_Model m;
            c.build(&m);
            Log_Capture log;
            const int rc = prepare_brep_for_ogl(&m.block, 0);
            const bool refused = log.has("Error - solid 0 is not acceptably defined\n");
            EXPECT_EQ(refused, validate) << c.name << log.text();
            EXPECT_EQ(m.block.gco_data[0].he_id, validate ? -1 : 0) << c.name;
            if (validate) {
                EXPECT_EQ(rc, -1) << c.name;
            }
        }
}

// A full turn of a cylinder closed by a seam edge used both ways: the seam
// goes, the domain falls into the two rims, and each rim is split in two at
// its (u,v) middle.
TEST(BrepOglPrep, SeamUsedTwiceAndSingleEdgeRimsAreResolved)
{
    Settings_Guard g;
    setenv("KWC_VALIDATE", "OFF", 1);
    reread_facet_environment();
    surf_facet_tol = 0.01;
    units_factor = 1.0;
    brep_fixtures::Brep_Model m;
    ASSERT_EQ(build_one_shell_brep(
                  {brep_fixtures::cylinder_face(1.0, {0, 0, 0}, UvBox{0, 0, 1, 2 * kPi})}, &m),
              0);
    GCO_Face* sf = m.rec<GCO_Face>(m.face_ids[0]);
    sf->edgeptr[2] = sf->edgeptr[0];
    sf->direction[2] = -1;
    GCO_Block t{};
    t.block_mode = GCO_BLOCK_FACE_FACETS;
    int s = -1;
    ASSERT_EQ(extract_face_as_brep(&m.block, m.face_ids[0], 0, &t, &s), 0);
    const int seam = static_cast<GCO_Face*>(t.gco_data[s + 1].entity)->edgeptr[0];
    Log_Capture log;
    EXPECT_EQ(prepare_brep_for_ogl(&t, s), 0) << log.text();
    const GCO_Face* f = static_cast<GCO_Face*>(t.gco_data[s + 1].entity);
    std::map<int, int> uses;
    int at = 0;
    for (int d = 0; d < f->ndom; ++d) {
        EXPECT_GE(f->nedges[d], 2) << d;
        for (int k = 0; k < f->nedges[d]; ++k) ++uses[f->edgeptr[at + k]];
        at += f->nedges[d];
    }
    for (const auto& [id, n] : uses) EXPECT_EQ(n, 1) << id;
    EXPECT_EQ(uses.count(seam), 0u);
    EXPECT_EQ(f->ndom, 2);
    EXPECT_EQ(at, 4);
    // the rims' ends at v = 0 and their new middle vertices at v = pi
    std::vector<Vec3> got;
    for (const auto& [id, n] : uses) {
        const GCO_Edge* e = static_cast<GCO_Edge*>(t.gco_data[id].entity);
        for (int v : e->vertid) got.push_back(static_cast<GCO_Vertex*>(t.gco_data[v].entity)->org);
    }
    const Vec3 want[4] = {{1, 0, 0}, {-1, 0, 0}, {1, 0, 1}, {-1, 0, 1}};
    for (const Vec3& w : want) {
        int hits = 0;
        for (const Vec3& o : got)
            if (std::hypot(std::hypot(o.x - w.x, o.y - w.y), o.z - w.z) < 1e-9) ++hits;
        EXPECT_EQ(hits, 2) << w.x << " " << w.z; // each vertex ends both halves of its rim
    }
    free_gco_block(&t);
}

} // namespace

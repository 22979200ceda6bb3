// Simplification of solids: a flat parallelogram net becomes a plane in the
// tcyl mode, a spherical srev a sphere in the analytic mode, and nothing is
// touched in the srev-only mode.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "store_ops/operations/surface_simplification.h"
#include "gco/store/tables/create_modes.h"
#include "gco/store/curve_records.h"
#include "gco/store/gco_header.h"
#include "gco/store/surface_records.h"
#include "gco/store/topology_records.h"
#include "geometry/surfaces/conversion/surface_convert.h"
#include "runtime/messages.h"
#include "tests/support/breps/brep_fixtures.h"
#include "tests/support/scratch_dir.h"

using namespace brep_fixtures;

namespace {

constexpr double PI = 3.141592653589793;

// Sends the progress log to a temporary file for as long as the object lives, so a test can read
// the messages back. Member initialisers run before the constructor body, so saved holds the
// earlier stream before it is replaced. The destructor puts that stream back before closing the
// file, so the log never points at a closed one.
struct Info_Log {
    FILE* saved = progress_log.progress_file;
    FILE* file = std::tmpfile();
    Info_Log()
    {
        progress_log.progress_file = file;
        progress_log.info_on = 1;
    }
    ~Info_Log()
    {
        progress_log.progress_file = saved;
        std::fclose(file);
    }
    std::string text() { return quillon_test::read_from_start(file); }
};

// Goes through the surfid of the first face to the header in that slot, so it reports whatever the
// slot holds now, also after the surface was exchanged in place. The model needs at least one
// face.
int surface_type(Brep_Model& m)
{
    const int id = m.rec<GCO_Face>(m.face_ids[0])->surfid;
    return m.block.gco_data[id].header->entity_type;
}

} // namespace

TEST(SurfaceSimplification, FlatParallelogramNetBecomesAPlaneInTheTcylMode)
{
    Brep_Model m;
    ASSERT_EQ(build_one_shell_brep({plane_face({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1, 1})}, &m),
              0);
    // The face's surface becomes a bilinear net: rows (0,0,0)-(1,0,0) and (0.5,1,0)-(1.5,1,0).
    const double net[] = {0, 0, 0, 1, 1, 0, 0, 1, 0.5, 1, 0, 1, 1.5, 1, 0, 1};
    // Each pole is x, y, z and a weight of 1, so the 16 values make 2 x 2 poles, enough for degree
    // 1 both ways.
    GCO_Psurface* ps = create_psurface(GCO_PSURFACE_BSPLINE, 1, 1, 2, 2, net, 0.0);
    ASSERT_NE(ps, nullptr);
    const int surface = m.rec<GCO_Face>(m.face_ids[0])->surfid;
    // The old surface is released before its slot takes the net. The slot number stays, so the
    // face's surfid still finds the surface. Record and entity_type must change together, because
    // the type tells which record the pointer is.
    free_gco_entity(m.slots(), surface);
    m.block.gco_data[surface].entity = ps;
    m.block.gco_data[surface].header->entity_type = GCO_PSURFACE;
    Info_Log log;
    const Simplify_Settings tcyl_mode{SIMPLIFY_FACES_TCYL, 0, 1};
    EXPECT_EQ(simplify_model_solids(&m.block, m.block.num_ents, 1e-4, -1, tcyl_mode), 1);
    EXPECT_EQ(surface_type(m), GCO_PLANE);
    const GCO_Plane* plane = static_cast<const GCO_Plane*>(m.block.gco_data[surface].entity);
    // The normal may point either way, hence the absolute value.
    EXPECT_NEAR(std::fabs(plane->c), 1.0, 1e-12); // the net lies in z = 0
    const std::string text = log.text();
    EXPECT_NE(text.find("SIMP : Psurf entity " + std::to_string(surface) +
                        " changed to surface type plane\n"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("SIMP : .... to 0 Srevs, 0 Tcyls and 1 Planes\n"), std::string::npos);
}

TEST(SurfaceSimplification, SphericalSrevBecomesASphereOnlyInTheAnalyticMode)
{
    for (int mode : {SIMPLIFY_FACES_SREV, SIMPLIFY_FACES_ANALYTIC}) {
        // A new model for each mode, because a simplification changes the block it works on.
        Brep_Model m;
        ASSERT_EQ(build_one_shell_brep(
                      {srev_face(0, 0, 5, -PI / 4, PI / 4, 0, PI, {-PI / 4, 0, PI / 4, PI})}, &m),
                  0);
        const Simplify_Settings s{mode, 0, 0};
        const int changed = simplify_model_solids(&m.block, m.block.num_ents, 1e-6, -1, s);
        EXPECT_EQ(changed, mode == SIMPLIFY_FACES_ANALYTIC ? 1 : 0);
        EXPECT_EQ(surface_type(m), mode == SIMPLIFY_FACES_ANALYTIC ? GCO_SPHERE : GCO_SREVOLUTION);
    }
}

TEST(SurfaceSimplification, TcylOfACurvedGeneratorIsNoPlane)
{
    const double gen[] = {0, 0, 0, 1, 0, 0};
    const double dir[] = {0, 0, 0, 0, 0, 1};
    GCO_String* g = create_string(GCO_STRING_SEGMENT_ARRAY, gen, GCO_STRING_END);
    GCO_String* d = create_string(GCO_STRING_SEGMENT_ARRAY, dir, GCO_STRING_END);
    GCO_Tcyl* t = create_tcylinder(GCO_TCYLINDER_FULL, 0.0, 1.0, static_cast<int>(GCO_STRING), &d,
                                   static_cast<int>(GCO_STRING), &g);
    // The strings are freed ahead of the assertion, which would leave the test early and skip the
    // release. The cylinder is used after this, so it must not depend on them.
    free_string(&g);
    free_string(&d);
    ASSERT_NE(t, nullptr);
    GCO_Plane* p = nullptr;
    ASSERT_EQ(tcylinder_to_plane(t, &p), 0);
    EXPECT_NEAR(std::fabs(p->b), 1.0, 1e-12); // x and z span it: normal along y
    free_plane(&p);
    // Only the label changes; the record is still a string. It is set back below so that the
    // cylinder is released with the type it really holds.
    t->generator->curve_type = GCO_CONIC; // no longer a line string
    EXPECT_EQ(tcylinder_to_plane(t, &p), -1);
    t->generator->curve_type = GCO_STRING;
    free_tcylinder(&t);
}

// The solid fixer's driver: its refusals, its tolerances, its passes and its
// messages, on box solids.
#include <gtest/gtest.h>

#include <cstdlib>

#include "fixer/fix_solid.h"
#include "fixer/fixer_settings.h"
#include "runtime/settings.h"
#include "tests/fixer/fixer_fixtures.h"

using namespace fixer_test;

namespace {

// The debug variables as a test wants them, removed again afterwards.
struct Debug_Environment {
    explicit Debug_Environment(const char* name)
    {
        unsetenv("DEBUG_FIX_SOLID");
        unsetenv("KW_DEBUG_FIX_SOLID");
        if (name) setenv(name, "", 1);
    }
    ~Debug_Environment()
    {
        unsetenv("DEBUG_FIX_SOLID");
        unsetenv("KW_DEBUG_FIX_SOLID");
        fix_solid_debug = 0;
    }
};

// Every channel open, so that only the fixer's own switch decides.
struct All_Channels : Log_Capture {
    All_Channels()
    {
        progress_log.debug_on = 1;
        progress_log.info_on = 1;
    }
};

int count_of(const std::string& text, const std::string& needle)
{
    int n = 0;
    for (size_t at = text.find(needle); at != std::string::npos; at = text.find(needle, at + 1))
        ++n;
    return n;
}

} // namespace

TEST(FixSolid, RefusesSlotsThatHoldNoSolid)
{
    Model m;
    Box box;
    box.build(m);
    GCO_Vertex* before = copy_vertex(reinterpret_cast<GCO_Vertex**>(&m[box.v[3]].entity));
    for (int id : {box.faces[0], box.planes[0], -1, 100000})
        EXPECT_EQ(fix_solid(&m.b, id, 0, 0.001, 1e-6), -1) << id;
    EXPECT_TRUE(vertex_equal(before, m.rec<GCO_Vertex>(box.v[3])));
    free_vertex(&before);
}

TEST(FixSolid, SurfaceToleranceIsTheSmallerOfTolAndAThousandthMillimetre)
{
    const double saved = units_factor;
    units_factor = 25.4;
    EXPECT_DOUBLE_EQ(fix_solid_surface_tolerance(0.01), 0.001 / 25.4);
    EXPECT_DOUBLE_EQ(fix_solid_surface_tolerance(1e-6), 1e-6);
    units_factor = 0.0;
    EXPECT_DOUBLE_EQ(fix_solid_surface_tolerance(0.01), 0.001);
    units_factor = saved;
}

TEST(FixSolid, ASolidWithinItsGapEndsAfterOnePass)
{
    Debug_Environment env("KW_DEBUG_FIX_SOLID");
    All_Channels log;
    Model m;
    Box box;
    box.build(m);
    EXPECT_EQ(fix_solid(&m.b, 0, 0, 0.001, 1e-6), 0);
    const std::string text = log.text();
    EXPECT_EQ(count_of(text, "Vertex and edge check - pass 1\n"), 1);
    EXPECT_EQ(count_of(text, "Vertex and edge check - pass 2"), 0);
    EXPECT_EQ(m.type(0), GCO_BREP);
    EXPECT_EQ(m.rec<GCO_Vertex>(box.v[7])->org.z, 1.0);
}

TEST(FixSolid, GapsLeftAfterFivePassesAreAFailure)
{
    // A corner 0.01 above its three planes and its edges: the vertex fixers
    // cannot move it yet, so every pass finds it again.
    Debug_Environment env("DEBUG_FIX_SOLID");
    All_Channels log;
    Model m;
    Box box;
    box.build(m);
    m.rec<GCO_Vertex>(box.v[7])->org.z = 1.01;
    EXPECT_EQ(fix_solid(&m.b, 0, 0, 0.001, 1e-3), -1);
    const std::string text = log.text();
    EXPECT_EQ(count_of(text, "Vertex and edge check - pass 5\n"), 1);
    EXPECT_EQ(count_of(text, "Vertex and edge check - pass 6"), 0);
    EXPECT_NEAR(m.rec<GCO_Vertex>(box.v[7])->org.z, 1.01, 1e-15); // kept its last state
}

TEST(FixSolid, AnEdgeOffItsSurfacesFailsTheRefitAndEndsOnePassLater)
{
    Debug_Environment env("DEBUG_FIX_SOLID");
    All_Channels log;
    Model m;
    Box box;
    box.build(m);
    double* p = m.rec<GCO_String>(box.edge_between(m, 4, 5) - 1)->sections[0].points;
    p[2] = p[5] = 1.003;
    EXPECT_EQ(fix_solid(&m.b, 0, 0, 0.001, 1e-3), -1);
    const std::string text = log.text();
    EXPECT_EQ(count_of(text, "Vertex and edge check - pass 2\n"), 1);
    EXPECT_EQ(count_of(text, "Vertex and edge check - pass 3"), 0);
}

TEST(FixSolid, WithoutTheDebugVariablesOnlyTheErrorsAreWritten)
{
    for (const char* name : {static_cast<const char*>(nullptr), "DEBUG_FIX_SOLID"}) {
        // The top face's surface is no surface: its edges cannot be sampled.
        Debug_Environment env(name);
        {
            All_Channels log;
            Model m;
            Box box;
            box.build(m);
            m.rec<GCO_Face>(box.faces[1])->surfid = box.edge_between(m, 0, 1) - 1;
            EXPECT_EQ(fix_solid(&m.b, 0, 0, 0.001, 1e-3), -1);
            EXPECT_TRUE(log.has("Error in fix processing for solid surfaces\n")) << name;
            EXPECT_TRUE(log.has("Error -1 in evaluation of edge for surfaces ")) << name;
            EXPECT_EQ(log.has("Vertex and edge check - pass 1"), name != nullptr);
        }
        // A corner off its planes and edges: the checks' lines.
        All_Channels log;
        Model m;
        Box box;
        box.build(m);
        m.rec<GCO_Vertex>(box.v[0])->org.x = -0.01;
        EXPECT_EQ(fix_solid(&m.b, 0, 0, 0.001, 1e-3), -1);
        for (const char* debug_only : {"Vertex and edge check", "Vertex gco id"})
            EXPECT_EQ(log.has(debug_only), name != nullptr) << debug_only;
        EXPECT_TRUE(log.has("Error in fix processing for solid surfaces\n"));
    }
}

TEST(FixSolidSurfaces, FlatPsurfaceBecomesATabulatedCylinder)
{
    Debug_Environment env("DEBUG_FIX_SOLID");
    read_fix_solid_debug_switch();
    All_Channels log;
    Model m;
    Box box;
    box.build(m);
    // The top face on a flat bilinear psurface over the same square.
    const std::vector<double> K{0, 1};
    const int top = box.planes[1];
    m.put(top, GCO_PSURFACE, make_net(1, 1, K, K, [](int i, int j) {
              return std::vector<double>{1.0 * j, 1.0 * i, 1.0};
          }));
    EXPECT_NE(fix_solid_surfaces(&m.b, 0, 1e-6), 0); // the plane alignment cannot run yet
    EXPECT_EQ(m.type(top), GCO_TCYLINDER);
    EXPECT_TRUE(log.has("Psurface " + std::to_string(top) + " defined as tcyl\n"));
}

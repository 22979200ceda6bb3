// The end of a fit that did not converge: the relaxed refit with its report,
// and the dump of the samples behind DEBUG_FIX_SOLID.
#include "geometry/edge_curves/edge_fit_relaxed.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <regex>
#include <string>
#include <vector>

#include "geometry/curves/curve_eval.h"
#include "geometry/edge_curves/surface_settings.h"
#include "geometry/splines/pcurve_eval.h"
#include "geometry/surfaces/surface_eval.h"
#include "tests/geometry/edge_curves/edge_fit_fixtures.h"

using namespace edge_fit_test;

namespace {

// Exact samples of the ellipse (cos t, sin t, 0.5 + 0.3 cos t) on the unit
// cylinder (u = 0.5 + 0.3 cos t, v = t) over t 0 .. 2, in `spans` spans.
struct Ellipse_Samples {
    Block m{2};
    std::vector<double> uv, duv, surface, curve, params;
    int n;
    explicit Ellipse_Samples(int spans) : n(4 * spans + 1)
    {
        m.put(0, GCO_CYLINDER, cylinder(1.0));
        m.put(1, GCO_CONIC, cylinder_ellipse(0.5, 0.3, 0.0, 2.0));
        for (int i = 0; i < n; ++i) {
            const double t = 2.0 * i / (n - 1), w[2] = {0.5 + 0.3 * std::cos(t), t};
            double S[9], C[6];
            eval_surface_pts_derivs(m.slots(), 0, 1, w, S);
            eval_curve_pts_derivs(m.slots(), 1, 1, &t, 0, C);
            params.push_back(t);
            uv.insert(uv.end(), w, w + 2);
            duv.insert(duv.end(), {-0.3 * std::sin(t), 1.0});
            surface.insert(surface.end(), S, S + 9);
            curve.insert(curve.end(), C, C + 6);
        }
    }
    Edge_Fit_Samples view() const
    {
        return {uv.data(), duv.data(), surface.data(), curve.data(), params.data(), n, 4};
    }
};

struct Switches {
    Switches(int force, int now) { make_face_force = force, force_fit_now = now; }
    ~Switches() { make_face_force = 0, force_fit_now = 0; }
};

} // namespace

TEST(RelaxedRefit, ReportsTheDeviationOfTheFlaggedSpansOnly)
{
    // two long spans: the cubics miss the ellipse by up to about 1e-3
    Ellipse_Samples e(2);
    const std::vector<int> flags = {0, -1};
    GCO_Pcurve* pc = nullptr;
    Switches none(0, 0);
    Log_Capture log;
    ASSERT_EQ(refit_uv_relaxed_report({&e.m.b, 0, 1}, e.view(), {1e-9, 0, 3}, &pc, flags.data()),
              0);
    ASSERT_NE(pc, nullptr);
    EXPECT_EQ(make_face_force, 0);
    EXPECT_EQ(force_fit_now, 0);
    // three inner samples of span 1 (samples 5, 6, 7), two lines each
    const std::string text = log.text();
    const std::regex line(
        "dist to curve ([0-9.]+) to normpt ([0-9.]+)\n      at (-?[0-9.]+) (-?[0-9.]+) "
        "(-?[0-9.]+), (-?[0-9.]+) (-?[0-9.]+) (-?[0-9.]+)\n");
    int count = 0;
    size_t matched = 0;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), line);
         it != std::sregex_iterator(); ++it, ++count) {
        const std::smatch& mt = *it;
        matched += mt.length(0);
        const int i = 5 + count;
        double w[3];
        ASSERT_EQ(eval_pcurve_pts(pc, 1, &e.params[i], 0, w), 0);
        // P lies straight above or below the ellipse on the cylinder, whose
        // developed slope there is -0.3 sin v
        const double s = 0.3 * std::sin(w[1]);
        const double dc = std::fabs(w[0] - 0.5 - 0.3 * std::cos(w[1])) / std::sqrt(1 + s * s);
        EXPECT_NEAR(std::stod(mt[1]), dc, 2e-6) << i;
        EXPECT_GT(dc, 1e-5) << i;
        EXPECT_NEAR(std::stod(mt[3]), std::cos(w[1]), 1e-6) << i;
        EXPECT_NEAR(std::stod(mt[5]), w[0], 1e-6) << i;
        EXPECT_NEAR(std::stod(mt[8]), e.surface[9 * i + 2], 1e-6) << i;
    }
    EXPECT_EQ(count, 3);
    EXPECT_EQ(matched, text.size()) << text;
    free_pcurve(&pc);
}

TEST(RelaxedRefit, TheSwitchesComeBackWhateverHappens)
{
    // a speed jump at a span end fails the size test of pass 0 even when forced
    Ellipse_Samples e(2);
    e.duv[2 * 4] *= 5.0, e.duv[2 * 4 + 1] *= 5.0;
    const std::vector<int> flags = {-1, -1};
    GCO_Pcurve* pc = nullptr;
    {
        Switches before(1, 0);
        EXPECT_EQ(
            refit_uv_relaxed_report({&e.m.b, 0, 1}, e.view(), {1e-9, 0, 0}, &pc, flags.data()), -1);
        EXPECT_EQ(pc, nullptr);
        EXPECT_EQ(make_face_force, 1);
        EXPECT_EQ(force_fit_now, 0);
    }
    // a report that cannot project leaves the fitted curve for the caller
    Ellipse_Samples ok(1);
    ok.m.put(1, GCO_VERTEX, make_vertex(0, 0, 0));
    const std::vector<int> one = {-1};
    Switches before(0, 1);
    EXPECT_EQ(refit_uv_relaxed_report({&ok.m.b, 0, 1}, ok.view(), {1e-9, 0, 3}, &pc, one.data()),
              -1);
    ASSERT_NE(pc, nullptr);
    EXPECT_EQ(make_face_force, 0);
    EXPECT_EQ(force_fit_now, 1);
    free_pcurve(&pc);
}

TEST(EdgeSampleDump, WrittenWhenDebugFixSolidIsSetToAnythingButOFF)
{
    // a psurface with its origin at (1, 2, 3): points are dumped relative to it
    Block m(2);
    GCO_Psurface* ps = cylinder_net();
    ps->origin = Vec3{1, 2, 3};
    m.put(0, GCO_PSURFACE, ps);
    m.put(1, GCO_STRING, line_string(0, 0, 0, 1, 1, 1));
    const double C[6] = {1, 2, 3, 4, 5, 6}, S[6] = {1.5, 2, 3, 4, 5, 7}, uv[4] = {0.25, 0.5, 1, 2};
    const char* saved = std::getenv("DEBUG_FIX_SOLID");
    const std::string keep = saved ? saved : "";
    struct Case {
        const char* value; // null: unset
        bool dumps;
    };
    for (const Case c :
         {Case{"off", true}, Case{"1", true}, Case{"OFF", false}, Case{nullptr, false}}) {
        if (c.value)
            setenv("DEBUG_FIX_SOLID", c.value, 1);
        else
            unsetenv("DEBUG_FIX_SOLID");
        Log_Capture log;
        dump_edge_samples_debug(&m.b, 0, 1, C, S, uv, 2);
        const std::string text = log.text();
        if (!c.dumps) {
            EXPECT_EQ(text, "") << (c.value ? c.value : "unset");
            continue;
        }
        EXPECT_EQ(text.rfind("UV\nX 0.250000 Y 0.500000,\nX 1.000000 Y 2.000000,\n"
                             "Curve and surface normal points relative to surface origin\n"
                             "X 0.000000 Y 0.000000 Z 0.000000,   X 0.500000 Y 0.000000 Z "
                             "0.000000,\n"
                             "X 3.000000 Y 3.000000 Z 3.000000,   X 3.000000 Y 3.000000 Z "
                             "4.000000,\nSurface 0\n",
                             0),
                  0u)
            << text;
        EXPECT_NE(text.find("Curve 1\n"), std::string::npos);
        EXPECT_GT(text.size(), text.find("Curve 1\n") + 8) << "the curve's own dump follows";
    }
    if (saved)
        setenv("DEBUG_FIX_SOLID", keep.c_str(), 1);
    else
        unsetenv("DEBUG_FIX_SOLID");
}

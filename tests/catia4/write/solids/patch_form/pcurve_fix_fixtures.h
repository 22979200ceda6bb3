// Small models for the edge-curve fixing tests: the writer's settings held
// for one test, working curves from point lists, the identity patch surface
// X(u, v) = (u, v, 0) in patch-index space (bilinear patches on whole
// numbers), plane and string records, and index tables 0 .. n.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "catia4/write/model/output_model.h"
#include "catia4/write/solids/patch_form/edge_pcurve_steps.h"
#include "catia4/write/solids/solid_settings.h"
#include "catia4/write/write_keywords.h"
#include "catia4/write/write_settings.h"
#include "gco/store/tables/create_modes.h"
#include "runtime/settings.h"
#include "tests/support/geometry/surface_kernel_fixtures.h"

namespace pcurve_fix_test {

using surface_test::Block;
using surface_test::Log_Capture;

// The settings the fixing reads, set for one test and put back after it.
struct Settings_Scope {
    double saved_dimension, saved_units, saved_vantry, saved_ptol;
    explicit Settings_Scope(double dimension = 10000.0, double units = 1.0)
        : saved_dimension(catia_output_model.model_dimension), saved_units(units_factor),
          saved_vantry(catia_write_settings.vantry_min),
          saved_ptol(catia_write_run_environment.cat_ptol)
    {
        catia_output_model.model_dimension = dimension;
        units_factor = units;
        catia_write_settings.vantry_min = 0.0;
        catia_write_run_environment.cat_ptol = 0.0;
    }
    ~Settings_Scope()
    {
        catia_output_model.model_dimension = saved_dimension;
        units_factor = saved_units;
        catia_write_settings.vantry_min = saved_vantry;
        catia_write_run_environment.cat_ptol = saved_ptol;
    }
};

// A working curve owned by the test: (u, v) points, degree d; knots of a
// Bezier-split curve 0, 1, ... each d times unless given; weights 1 unless given.
struct Work_Curve {
    Pcurve_Work c;
    Work_Curve(int d, const std::vector<double>& uv, std::vector<double> knots = {},
               const std::vector<double>& weights = {})
    {
        c.d = d;
        const int n = static_cast<int>(uv.size() / 2);
        if (knots.empty())
            for (int j = 0; j <= (n - 1) / d; ++j)
                for (int k = 0; k < d; ++k) knots.push_back(j);
        c.rational = weights.empty() ? 0 : 1;
        EXPECT_TRUE(grow_pcurve_work(&c, n + 8));
        std::memcpy(c.pts, uv.data(), sizeof(double) * uv.size());
        for (int i = 0; i < n; ++i) c.w[i] = weights.empty() ? 1.0 : weights[i];
        std::memcpy(c.knots, knots.data(), sizeof(double) * knots.size());
        c.n = n;
    }
    ~Work_Curve() { free_pcurve_work(&c); }
    std::vector<double> points() const { return std::vector<double>(c.pts, c.pts + 2 * c.n); }
    std::vector<double> knots() const
    {
        return std::vector<double>(c.knots, c.knots + c.n + c.d - 1);
    }
    std::vector<double> weights() const { return std::vector<double>(c.w, c.w + c.n); }
};

// The identity surface over [0, nu] x [0, nv]: degree 1, knots 0 .. n.
inline GCO_Psurface* identity_surface(int nu, int nv)
{
    std::vector<double> U, V;
    for (int i = 0; i <= nu; ++i) U.push_back(i);
    for (int j = 0; j <= nv; ++j) V.push_back(j);
    return surface_test::make_net(1, 1, U, V, [](int i, int j) {
        return std::vector<double>{static_cast<double>(j), static_cast<double>(i), 0.0};
    });
}

// The plane z = 0 with X(u, v) = (u, v, 0).
inline GCO_Plane* identity_plane()
{
    return surface_test::plane_xy();
}

// A 3D string through the given (x, y, z) points.
inline GCO_String* string_through(const std::vector<double>& xyz)
{
    return create_string(GCO_STRING_POINT_ARRAY, static_cast<int>(xyz.size() / 3), xyz.data(),
                         GCO_STRING_END);
}

// Index table 0, 1, ..., n (the parameter table the same).
inline Breakpoint_Table whole_table(int n)
{
    Breakpoint_Table t;
    t.patches = n;
    for (int i = 0; i <= n; ++i) {
        t.param.push_back(i);
        t.index.push_back(i);
    }
    return t;
}

// A table of the given parameter values with indices 0 .. n.
inline Breakpoint_Table table_of(const std::vector<double>& values)
{
    Breakpoint_Table t;
    t.patches = static_cast<int>(values.size()) - 1;
    t.param = values;
    for (size_t i = 0; i < values.size(); ++i) t.index.push_back(static_cast<double>(i));
    return t;
}

// A test name from a case's name: blanks and dots become underscores.
struct Case_Name {
    template <typename Info>
    std::string operator()(const Info& info) const
    {
        std::string n = info.param.name;
        for (char& ch : n)
            if (ch == ' ' || ch == '.') ch = '_';
        return n;
    }
};

inline void expect_points(const std::vector<double>& got, const std::vector<double>& want,
                          double tol)
{
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < got.size(); ++i)
        EXPECT_NEAR(got[i], want[i], tol) << "coordinate " << i % 2 << " of point " << i / 2;
}

} // namespace pcurve_fix_test

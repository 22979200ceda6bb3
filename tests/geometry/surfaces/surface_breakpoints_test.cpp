// Surface breakpoints: interior knots of full multiplicity per B-spline
// direction, with the closure and box of the surface.
#include "geometry/surfaces/surface_breakpoints.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/support/geometry/surface_kernel_fixtures.h"

using namespace surface_test;

namespace {

// A flat grid of poles over (j, i).
std::vector<double> grid(int nc, int nr)
{
    std::vector<double> pts;
    for (int i = 0; i < nr; ++i)
        for (int j = 0; j < nc; ++j) pts.insert(pts.end(), {double(j), double(i), 0.0, 1.0});
    return pts;
}

GCO_Psurface* uniform_net(int mode, int du, int dv, int nc, int nr)
{
    const std::vector<double> pts = grid(nc, nr);
    return create_psurface(mode, du, dv, nc, nr, pts.data(), 0.0);
}

void expect_breaks(const double* got, const std::vector<double>& want, const char* what)
{
    ASSERT_NE(got, nullptr) << what;
    for (size_t k = 0; k < want.size(); ++k) EXPECT_DOUBLE_EQ(got[k], want[k]) << what << " " << k;
}

} // namespace

TEST(SurfaceBreakpoints, KnotsOfFullMultiplicityPerDirection)
{
    Block m(4);
    // u: degree 2, knot 1 twice (a C0 line) and knot 1.5 once (smooth);
    // v: degree 3 with a single inner knot
    m.put(0, GCO_PSURFACE,
          make_net(2, 3, {0, 0, 1, 1, 1.5, 2, 2}, {0, 0, 0, 0.5, 1, 1, 1}, [](int i, int j) {
              return std::vector<double>{double(j), double(i), 0.1 * i * j};
          }));
    m.put(1, GCO_PSURFACE, uniform_net(GCO_PSURFACE_BSPLINE, 2, 2, 5, 4)); // 's', degree 2
    m.put(2, GCO_PSURFACE, uniform_net(GCO_PSURFACE_BSPLINE, 1, 3, 4, 5)); // 's', degree 1 in u
    m.put(3, GCO_PSURFACE, uniform_net(GCO_PSURFACE_BEZIER, 3, 3, 4, 4));  // 'z'
    Surface_Breakpoints r;
    ASSERT_EQ(get_surface_breakpoints(&m.b, 0, &r), 0);
    EXPECT_EQ(r.u_span_count, 2);
    expect_breaks(r.u_breaks, {0, 1, 2}, "C0 knot");
    EXPECT_DOUBLE_EQ(r.u_break_tol, 2e-7 * 2);
    EXPECT_EQ(r.v_span_count, 0);
    EXPECT_EQ(r.v_breaks, nullptr);
    EXPECT_EQ(r.v_break_tol, 0.0);
    EXPECT_EQ(r.uv_box.umax, 2.0);
    free_surface_breakpoints(&r);
    EXPECT_EQ(r.u_breaks, nullptr);
    EXPECT_EQ(r.u_span_count, 0);

    ASSERT_EQ(get_surface_breakpoints(&m.b, 1, &r), 0);
    EXPECT_EQ(r.u_span_count + r.v_span_count, 0) << "uniform degree 2";
    ASSERT_EQ(get_surface_breakpoints(&m.b, 2, &r), 0);
    EXPECT_EQ(r.u_span_count, 3) << "uniform degree 1: every inner knot";
    expect_breaks(r.u_breaks, {0, 1, 2, 3}, "degree 1");
    EXPECT_EQ(r.v_span_count, 0);
    free_surface_breakpoints(&r);
    ASSERT_EQ(get_surface_breakpoints(&m.b, 3, &r), 0);
    EXPECT_EQ(r.u_span_count + r.v_span_count, 0) << "Bezier";
}

TEST(SurfaceBreakpoints, GeneratorOfASweptSurfaceGivesTheUBreakpoints)
{
    // a degree-2 profile with a corner at knot 1, turned about z
    const double pts[16] = {1, 0, 0, 1, 1.5, 0, 0.5, 1, 2, 0, 1, 1, 2, 0, 2, 1};
    const double knots[5] = {0, 0, 1, 1, 2}, origin[3] = {0, 0, 0}, ext[2] = {0, 2};
    Block m(4);
    GCO_Pcurve* gen =
        create_pcurve(GCO_PCURVE_NURBS, 2, 4, pts, knots, origin, 0, ext, 0, 0, 0, 0, 0);
    // the same profile swept along z
    GCO_String* dir = line_string(0, 0, 0, 0, 0, 1);
    m.put(3, GCO_TCYLINDER,
          create_tcylinder(GCO_TCYLINDER_FULL, 0.0, 1.0, GCO_STRING, &dir, GCO_PCURVE, &gen));
    free_string(&dir);
    m.put(0, GCO_SREVOLUTION, srev_about_z(GCO_PCURVE, gen, 0.0, kPi));
    m.put(1, GCO_SREVOLUTION, srev_about_z(GCO_STRING, line_string(1, 0, 0, 2, 0, 1), 0.0, kPi));
    m.put(2, GCO_CYLINDER, cylinder(1.0));
    Surface_Breakpoints r;
    ASSERT_EQ(get_surface_breakpoints(&m.b, 0, &r), 0);
    EXPECT_EQ(r.u_span_count, 2);
    expect_breaks(r.u_breaks, {0, 1, 2}, "pcurve generator");
    EXPECT_EQ(r.v_span_count, 0);
    free_surface_breakpoints(&r);
    ASSERT_EQ(get_surface_breakpoints(&m.b, 3, &r), 0);
    EXPECT_EQ(r.u_span_count, 2);
    expect_breaks(r.u_breaks, {0, 1, 2}, "tcyl");
    free_surface_breakpoints(&r);
    ASSERT_EQ(get_surface_breakpoints(&m.b, 3, &r), 0);
    EXPECT_EQ(r.u_span_count, 2);
    expect_breaks(r.u_breaks, {0, 1, 2}, "tcyl");
    free_surface_breakpoints(&r);
    // a string generator, an analytic surface: closure and box only
    ASSERT_EQ(get_surface_breakpoints(&m.b, 1, &r), 0);
    EXPECT_EQ(r.u_span_count + r.v_span_count, 0);
    ASSERT_EQ(get_surface_breakpoints(&m.b, 2, &r), 0);
    EXPECT_EQ(r.u_span_count + r.v_span_count, 0);
    EXPECT_EQ(r.closed_u, 0);
    EXPECT_EQ(r.closed_v, 1);
    EXPECT_DOUBLE_EQ(r.uv_box.vmax, 2 * kPi);
    // an id from a file that names no surface
    Log_Capture log;
    ASSERT_EQ(get_surface_breakpoints(&m.b, 7, &r), 0);
    EXPECT_EQ(r.closed_u + r.closed_v + r.u_span_count + r.v_span_count, 0);
}

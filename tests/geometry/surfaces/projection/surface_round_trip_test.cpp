// Round trips of the typed point inversions: a point put off a surface along
// the normal at (u0, v0) must come back to that surface point at the offset
// distance, on every free-form kind and at the places where inversion is hard
// (corners, seams, poles, an apex).
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "geometry/surfaces/surface_eval.h"
#include "geometry/surfaces/projection/surface_projection.h"
#include "tests/support/geometry/surface_inversion_fixtures.h"

using namespace surface_test;

namespace {

struct Place {
    double u, v;
};

// Every place and offset h in {0, 1e-3, 0.1} (signs given per surface): the
// foot within 10 tol of S(u0, v0), the distance |h| within 10 tol.
void check_round_trips(const std::string& name, int type, void* (*make)(),
                       const std::vector<Place>& places, const std::vector<double>& offsets)
{
    // An offset comes back only while it is smaller than the radius of curvature on the side it
    // goes to; beyond that the place it left is no longer the nearest point. Places and offsets
    // added to the lists must keep to this.
    const double tol = 1e-7;
    for (const Place& at : places)
        for (double h : offsets) {
            // A new surface for each pair of place and offset, so nothing cached by one inversion
            // can help the next.
            Block m(1);
            m.put(0, type, make());
            const double uv0[2] = {at.u, at.v};
            // R0 holds the point in 0 .. 2, Su in 3 .. 5 and Sv in 6 .. 8, which is all
            // off_surface gets to find the normal.
            double R0[9], P[3];
            ASSERT_EQ(eval_surface_pts_derivs(m.slots(), 0, 1, uv0, R0), 0) << name;
            off_surface(R0, h, P);
            // These zeros are not a starting guess: the 0 passed after tol leaves the start to the
            // inversion.
            double uv[2] = {0, 0}, R[9];
            // A type without a case below keeps -9 and fails the check on rc, before the unset R
            // is compared.
            int rc = -9;
            void* e = m[0].entity;
            switch (type) {
            case GCO_PSURFACE:
                rc = project_point_to_psurface(P, static_cast<GCO_Psurface*>(e), tol, 0, 1, R, uv);
                break;
            case GCO_SREVOLUTION:
                rc = project_point_to_srev(P, static_cast<GCO_Srev*>(e), tol, 0, 1, R, uv);
                break;
            case GCO_TCYLINDER:
                rc = project_point_to_tcyl(P, static_cast<GCO_Tcyl*>(e), tol, 0, 1, R, uv);
                break;
            case GCO_RSURFACE:
                rc = project_point_to_rsurface(P, static_cast<GCO_Rsurface*>(e), tol, 0, 1, R, uv);
                break;
            }
            const std::string what = name + " at (" + std::to_string(at.u) + ", " +
                                     std::to_string(at.v) + ") h " + std::to_string(h);
            ASSERT_EQ(rc, 0) << what;
            // Feet are compared as points in space and not as (u, v), because at a seam or a pole
            // different parameters give the same point.
            EXPECT_LT(dist(R, R0), 10 * tol) << what;
            EXPECT_NEAR(dist(P, R), std::fabs(h), 10 * tol) << what;
            // the record is the surface's own at the uv returned
            double E[9];
            ASSERT_EQ(eval_surface_pts_derivs(m.slots(), 0, 1, uv, E), 0) << what;
            // Much tighter than 10 tol = 1e-6: R has to belong to the final uv, not to the step
            // before it.
            EXPECT_LT(dist(E, R), 1e-9) << what;
        }
}

GCO_Psurface* wavy()
{
    // Six columns and five rows of degree 3 make 3 by 2 spans, so u runs 0 .. 3, v runs 0 .. 2,
    // and the places (0, 0) and (3, 2) are opposite corners.
    return make_net(3, 3, uniform_knots(6, 3), uniform_knots(5, 3), [](int i, int j) {
        return std::vector<double>{j / 5.0, i / 4.0, 0.05 * std::sin(j + 2.0 * i)};
    });
}

TEST(InversionRoundTrip, Psurfaces)
{
    const std::vector<double> h = {0.0, 1e-3, 0.1, -0.1};
    check_round_trips(
        "wavy", GCO_PSURFACE, [] { return (void*)wavy(); },
        {{0.3, 0.2}, {1.7, 1.1}, {2.5, 1.9}, {0.0, 0.0}, {3.0, 2.0}, {0.0, 1.3}}, h);
    check_round_trips(
        "cylinder", GCO_PSURFACE, [] { return (void*)cylinder_net(); },
        {{0.4, 0.5}, {2.0, 0.25}, {3.99, 0.7}, {0.01, 0.3}, {0.0, 0.5}}, h);
    check_round_trips("sphere", GCO_PSURFACE, [] { return (void*)sphere_net(); },
                      {{0.4, 0.5}, {2.7, 1.0}, {3.9, 1.6}, {1.0, 0.05}, {0.0, 1.0}},
                      {0.0, 1e-3, 0.1, -0.1});
    check_round_trips("cone", GCO_PSURFACE, [] { return (void*)cone_net(); },
                      {{0.5, 0.6}, {3.5, 0.3}, {2.0, 1.0}, {0.0, 0.5}}, {0.0, 1e-3, 0.1});
}

TEST(InversionRoundTrip, SurfacesOfRevolution)
{
    const std::vector<double> h = {0.0, 1e-3, 0.1, -0.1};
    // Here u follows the generator and v is the angle: 6.0 is close to the full turn of 2 pi, and
    // 0.0 is on the seam.
    check_round_trips(
        "line", GCO_SREVOLUTION, [] { return (void*)srev_line(1, 0, 1, 2); },
        {{0.3, 0.5}, {0.9, 6.0}, {0.5, 0.0}, {0.0, 3.0}}, h);
    check_round_trips(
        "arc", GCO_SREVOLUTION, [] { return (void*)srev_torus(); },
        {{0.3, 0.5}, {-1.2, 4.0}, {1.0, 6.2}, {0.0, 0.01}}, h);
    check_round_trips("cubic", GCO_SREVOLUTION, [] { return (void*)srev_cubic(); },
                      {{0.3, 0.5}, {1.2, 2.0}, {1.9, 5.5}}, {0.0, 1e-3, 0.1});
    // a cone: the generator starts on the axis
    check_round_trips("cone", GCO_SREVOLUTION, [] { return (void*)srev_line(0, 1, 1, 0); },
                      {{0.4, 0.5}, {0.9, 4.0}}, {0.0, 1e-3, 0.1});
}

TEST(InversionRoundTrip, TabulatedCylindersAndRuledSurfaces)
{
    const std::vector<double> h = {0.0, 1e-3, 0.1, -0.1};
    check_round_trips(
        "arc", GCO_TCYLINDER, [] { return (void*)tcyl_of(GCO_CONIC, xy_arc()); },
        {{0.5, 0.3}, {2.5, 1.7}, {0.0, 1.0}}, h);
    check_round_trips(
        "cubic", GCO_TCYLINDER,
        [] {
            // Five poles of degree 3 make two spans, so the place at u = 1.0 is on the knot
            // between them.
            return (void*)tcyl_of(
                GCO_PCURVE,
                cubic_pcurve({{0, 0, 0}, {1, 0.5, 0}, {2, -0.3, 0}, {3, 0.2, 0}, {4, 0, 0}}));
        },
        {{0.5, 0.3}, {1.0, 1.0}, {1.7, 1.9}}, {0.0, 1e-3, 0.1});
    check_round_trips(
        "ruled", GCO_RSURFACE,
        [] {
            // The line is the side v = 0 and the cubic the side v = 1; the cubic's z values twist
            // the rulings between them.
            return (void*)rsurface_of(
                0, GCO_STRING, line_string(0, 0, 0, 2, 0, 0), GCO_PCURVE,
                cubic_pcurve({{0, 1, 0}, {0.7, 1, 0.4}, {1.3, 1.2, -0.3}, {2, 1, 0}}));
        },
        {{0.3, 0.5}, {0.8, 0.2}}, {0.0, 1e-3, 0.1});
}

} // namespace

// Point lists inverted onto the surface kinds an edge lies on: every entry
// gives (u, v) that map back onto the points, and hands the list back in its
// order; the boundary start applies only to open, non-degenerate kind-n nets;
// each failed projection is reported with its place in the list.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <vector>

#include "geometry/surfaces/projection/point_list_inversion.h"
#include "geometry/surfaces/surface_eval.h"
#include "geometry/surfaces/projection/surface_projection.h"
#include "tests/support/geometry/surface_kernel_fixtures.h"

using namespace surface_test;

namespace {

// A curved bicubic patch over (0 .. 3) x (0 .. 3).
GCO_Psurface* bicubic()
{
    // Each pole's z is a factor in j times a factor in i, so the whole surface keeps z = 0.2 (x -
    // 1.5)(y - 1.5): a saddle whose corner poles lie at z = 0.45 and -0.45 in turn.
    const std::vector<double> K = uniform_knots(4, 3);
    return make_net(3, 3, K, K, [](int i, int j) {
        return std::vector<double>{1.0 * j, 1.0 * i, 0.2 * (j - 1.5) * (i - 1.5)};
    });
}

// make builds a new entity on each call, so no two runs share one. It returns a bare void*, so
// type is the only record of what was built and must agree with it.
struct Surface_Case {
    const char* what;
    int type;
    std::function<void*()> make;
    // (u, v) of sample k of n along a curve on the surface
    std::function<void(int k, int n, double* uv)> at;
};

// Each curve runs over k / (n - 1), from 0 at the first sample to 1 at the last. n must be at
// least 2, since n = 1 would divide zero by zero and give NaN parameters.
const Surface_Case kSurfaces[] = {
    {"cylinder", GCO_CYLINDER, [] { return static_cast<void*>(cylinder(2.0)); },
     [](int k, int n, double* uv) {
         uv[0] = -1.0 + 2.0 * k / (n - 1); // height
         // The angle runs from 0.5 to 4.5, past pi but short of 2 pi. With n = 2 the two
         // neighbours are the full 4 radians apart, with n = 101 only 0.04.
         uv[1] = 0.5 + 4.0 * k / (n - 1);  // angle
     }},
    {"sphere", GCO_SPHERE, [] { return static_cast<void*>(sphere(3.0)); },
     [](int k, int n, double* uv) {
         uv[0] = -1.2 + 2.4 * k / (n - 1);
         uv[1] = 1.0 + 3.0 * k / (n - 1);
     }},
    {"torus", GCO_TORUS, [] { return static_cast<void*>(torus(3.0, 1.0)); },
     [](int k, int n, double* uv) {
         uv[0] = 0.3 + 5.0 * k / (n - 1);
         uv[1] = 0.2 + 2.0 * k / (n - 1);
     }},
    {"bicubic", GCO_PSURFACE, [] { return static_cast<void*>(bicubic()); },
     [](int k, int n, double* uv) {
         uv[0] = 0.2 + 2.5 * k / (n - 1);
         // The sine bends the curve so that it is no straight line in (u, v): v falls from 2.7 to
         // about 0.54 and is about 1.9 halfway, where a straight line would be near 1.6.
         uv[1] = 2.7 - 2.2 * k / (n - 1) + 0.3 * std::sin(3.0 * k / (n - 1));
     }},
};

// Which entry inverts the list.
enum Path { ON_SURFACE, MARCHING, FROM_START };

// Runs one entry on slot 0 with tolerance 1e-9. The caller sizes the results beforehand, nine
// numbers per point in S and two in uv. Only FROM_START reads exact, and only its first pair.
int invert(Path path, Block& m, const std::vector<double>& P, std::vector<double>* S,
           std::vector<double>* uv, const std::vector<double>& exact)
{
    // The list length comes from P alone, so a caller shortens the list by shrinking P.
    const int n = static_cast<int>(P.size() / 3);
    switch (path) {
    case ON_SURFACE:
        return invert_point_list_on_surface(P.data(), n, m.slots(), 0, 1e-9, S->data(), uv->data());
    case MARCHING:
        return invert_point_list_marching(P.data(), n, m.slots(), 0, 1e-9, S->data(), uv->data());
    case FROM_START: {
        // the start value a little off the first point's, with its normal
        double D[9];
        // D holds the position, then the u and v tangents. Their cross product gives the reference
        // normal at the exact start, not at the shifted one.
        eval_surface_pts_derivs(m.slots(), 0, 1, exact.data(), D);
        Vec3 ref;
        cross_vectors(Vec3{D[3], D[4], D[5]}, Vec3{D[6], D[7], D[8]}, &ref);
        (*uv)[0] = exact[0] + 0.01;
        (*uv)[1] = exact[1] - 0.01;
        // uv is input and output here: its first pair carries the start value in.
        return invert_point_list_from_start(P.data(), n, m.slots(), 0, 1e-9, ref, S->data(),
                                            uv->data());
    }
    }
    // Reached only for a value outside the enum; it then counts as a failed inversion.
    return -1;
}

} // namespace

TEST(InvertPointListChecks, EveryPathMapsBackOntoThePointsInTheirOrder)
{
    for (const Surface_Case& c : kSurfaces)
        for (int n : {2, 3, 12, 101})
            for (Path path : {ON_SURFACE, MARCHING, FROM_START}) {
                Block m(1);
                m.put(0, c.type, c.make());
                std::vector<double> exact(2 * n), P(3 * n);
                for (int k = 0; k < n; ++k) c.at(k, n, &exact[2 * k]);
                ASSERT_EQ(eval_surface_pts(m.slots(), 0, n, exact.data(), P.data()), 0);
                // The copy is compared exactly further down, so even a rounding change in the list
                // would show.
                const std::vector<double> given = P;
                std::vector<double> S(9 * n), uv(2 * n), back(3 * n);
                ASSERT_EQ(invert(path, m, P, &S, &uv, exact), 0)
                    << c.what << " n " << n << " path " << path;
                EXPECT_EQ(P, given) << c.what << ": the list comes back in its order";
                // Positions are compared, not parameters, because an angle may differ by a full
                // turn and still name the same point.
                ASSERT_EQ(eval_surface_pts(m.slots(), 0, n, uv.data(), back.data()), 0);
                for (int k = 0; k < 3 * n; ++k) {
                    EXPECT_NEAR(back[k], P[k], 1e-7) << c.what << " n " << n << " path " << path;
                    // k counts coordinates, while S has a stride of nine per point: k = 7 is y of
                    // point 2 and reads S[19].
                    EXPECT_NEAR(S[9 * (k / 3) + k % 3], P[k], 1e-7) << c.what;
                }
            }
}

TEST(InvertPointListChecks, BoundaryStartOnlyOnOpenNetsWithoutDegenerateSides)
{
    Block m(4);
    m.put(0, GCO_PSURFACE, bicubic());
    // the same net closed in u (its last column on its first), and one whose
    // first column collapses to a point
    const std::vector<double> K = uniform_knots(4, 3);
    // Column 3 takes the angle of column 0, so the columns stand at 0, 120, 240 and again 0
    // degrees and the first and last poles of each row coincide.
    m.put(1, GCO_PSURFACE, make_net(3, 3, K, K, [](int i, int j) {
              const double a = 2 * kPi * (j == 3 ? 0 : j) / 3.0;
              return std::vector<double>{std::cos(a), std::sin(a), 1.0 * i};
          }));
    // All four poles of column 0 are the origin, while the other columns spread over y = 0 .. 3.
    m.put(2, GCO_PSURFACE, make_net(3, 3, K, K, [](int i, int j) {
              return std::vector<double>{1.0 * j, j == 0 ? 0.0 : 1.0 * i, 0.0};
          }));
    m.put(3, GCO_TORUS, torus(3.0, 1.0));
    // a list starting at the (0, 0) corner of the open net
    const double uvs[6] = {0, 0, 0.3, 0.2, 0.6, 0.4};
    std::vector<double> P(9), S(27), uv(6);
    ASSERT_EQ(eval_surface_pts(m.slots(), 0, 3, uvs, P.data()), 0);
    Log_Capture log;
    // The same list succeeds here first, so the refusals below come from the surface and not from
    // the points.
    EXPECT_EQ(invert_point_list_from_psurface_boundary(P.data(), 3, m.slots(), 0, 1e-9, S.data(),
                                                       uv.data()),
              0);
    for (int id : {1, 2, 3})
        EXPECT_EQ(invert_point_list_from_psurface_boundary(P.data(), 3, m.slots(), id, 1e-9,
                                                           S.data(), uv.data()),
                  -1)
            << id;
    // The capture began before the first call, so the successful run must have stayed silent as
    // well.
    EXPECT_EQ(log.text(), "") << "not applicable is no error";
}

TEST(InvertPointListChecks, FailedProjectionsNameTheirPlaceInTheList)
{
    // a point with no coordinates cannot be projected onto the net
    const double nan = std::numeric_limits<double>::quiet_NaN();
    Block m(1);
    m.put(0, GCO_PSURFACE, bicubic());
    const double good[3][2] = {{0.5, 0.5}, {1.0, 0.7}, {1.5, 0.9}};
    std::vector<double> ok(9);
    ASSERT_EQ(eval_surface_pts(m.slots(), 0, 3, &good[0][0], ok.data()), 0);
    // bad is the index of the point whose three coordinates become NaN; a negative value leaves
    // the list intact.
    auto list = [&](int bad) {
        std::vector<double> P = ok;
        if (bad >= 0) P[3 * bad] = P[3 * bad + 1] = P[3 * bad + 2] = nan;
        return P;
    };
    struct Case {
        const char* what;
        int bad;
        Path path;
        int count;
        const char* message;
    };
    // The words follow the order of work, not the index. Marching starts at the second point, so
    // index 1 is its "first point", index 0 is the "1st point" and index 2 is "point 2". From a
    // given start, index 0 is the "start point" and index 1 the "second point".
    const Case cases[] = {
        {"only", 0, MARCHING, 1, "only point"},     {"first", 1, MARCHING, 3, "first point"},
        {"1st", 0, MARCHING, 3, "1st point"},       {"march", 2, MARCHING, 3, "point 2"},
        {"start", 0, FROM_START, 3, "start point"}, {"second", 1, FROM_START, 3, "second point"},
    };
    for (const Case& c : cases) {
        std::vector<double> P = list(c.bad);
        // Cuts the list to count points, so bad must stay below count or the NaN point would be
        // dropped.
        P.resize(3 * c.count);
        // This is the (u, v) of the first good point, so FROM_START gets a finite start and normal
        // even when point 0 itself is NaN.
        const std::vector<double> exact{0.5, 0.5};
        std::vector<double> S(9 * 3), uv(6);
        Log_Capture log;
        EXPECT_EQ(invert(c.path, m, P, &S, &uv, exact), -1) << c.what;
        // The whole log is compared, so a second message after the first failure would fail the
        // case too.
        EXPECT_EQ(log.text(), std::string("Error in defining normal of ") + c.message +
                                  " of list\n  at location nan nan nan\n")
            << c.what;
    }
}

TEST(ProjectPointToSurface, PointWithoutFiniteCoordinatesHasNoFoot)
{
    const double inf = std::numeric_limits<double>::infinity();
    // One infinite coordinate is enough; the other two are ordinary numbers.
    const double P[3] = {1.0, inf, 0.0};
    for (const Surface_Case& c : kSurfaces) {
        Block m(1);
        m.put(0, c.type, c.make());
        double S[9], uv[2] = {0.25, 0.5};
        EXPECT_EQ(project_point_to_surface(P, m.slots(), 0, 1e-9, 1, 1, S, uv), -1) << c.what;
        // A failed projection must leave the caller's start value as it was. S is not looked at,
        // since it was never initialised.
        EXPECT_EQ(uv[0], 0.25) << c.what;
        EXPECT_EQ(uv[1], 0.5) << c.what;
    }
}

// Derivatives of (u, v) along an edge from the curve tangent and the surface
// partials: the regular frame, finite differences where the frame is
// skewed, and the rules at poles and along box sides.
#include "geometry/edge_curves/edge_uv_derivs.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "geometry/surfaces/degenerate_sides.h"

namespace {

const double kPi = 4.0 * std::atan(1.0);

// Samples of an edge: the same tangent and partials everywhere unless set.
struct Edge_Samples {
    int n;
    std::vector<double> C, S, uv, t, D;
    explicit Edge_Samples(int count)
        : n(count), C(6 * count, 0.0), S(9 * count, 0.0), uv(2 * count, 0.0), t(count),
          D(2 * count, -99.0)
    {
        for (int i = 0; i < n; ++i) t[i] = i;
    }
    void partials(int i, const double* Su, const double* Sv)
    {
        for (int c = 0; c < 3; ++c) {
            S[9 * i + 3 + c] = Su[c];
            S[9 * i + 6 + c] = Sv[c];
        }
    }
    void tangent(int i, const double* dC)
    {
        for (int c = 0; c < 3; ++c) C[6 * i + 3 + c] = dC[c];
    }
    int run(int ucode, int vcode, const UvBox& box)
    {
        return edge_uv_derivatives(C.data(), S.data(), uv.data(), t.data(), n, ucode, vcode, box,
                                   D.data());
    }
};

const UvBox kUnit{0, 0, 1, 1};

} // namespace

TEST(EdgeUvDerivatives, FrameAngleChoosesAnalyticOrFiniteDifferences)
{
    // C' = 0.3 Su + 0.7 Sv; the samples' (u, v) = (0.1 + 0.2 t, 0.1 + 0.1 t)
    struct Case {
        double degrees, su_len;
        double du, dv;
    };
    const Case cases[] = {
        {20.0, 1.0, 0.3, 0.7},   // |cos| 0.94: the frame is trusted
        {15.0, 1.0, 0.2, 0.1},   // |cos| 0.966: finite differences
        {90.0, 101.0, 0.2, 0.1}, // |Su| above 100 |Sv|: finite differences
    };
    for (const Case& k : cases) {
        const double a = k.degrees * kPi / 180;
        const double Su[3] = {k.su_len, 0, 0}, Sv[3] = {std::cos(a), std::sin(a), 0};
        double dC[3];
        for (int c = 0; c < 3; ++c) dC[c] = 0.3 * Su[c] + 0.7 * Sv[c];
        Edge_Samples e(4);
        for (int i = 0; i < 4; ++i) {
            e.partials(i, Su, Sv);
            e.tangent(i, dC);
            e.uv[2 * i] = 0.1 + 0.2 * i;
            e.uv[2 * i + 1] = 0.1 + 0.1 * i;
        }
        ASSERT_EQ(e.run(UV_SIDE_NONE, UV_SIDE_NONE, kUnit), 0) << k.degrees;
        for (int i = 0; i < 4; ++i) {
            EXPECT_NEAR(e.D[2 * i], k.du, 1e-12) << k.degrees << " sample " << i;
            EXPECT_NEAR(e.D[2 * i + 1], k.dv, 1e-12) << k.degrees << " sample " << i;
        }
    }
}

TEST(EdgeUvDerivatives, TwoSamplesOnASkewedFrameTakeTheChord)
{
    const double Su[3] = {1, 0, 0}, Sv[3] = {1, 0.1, 0}, dC[3] = {1, 1, 0};
    Edge_Samples e(2);
    e.t = {0.5, 2.5};
    for (int i = 0; i < 2; ++i) {
        e.partials(i, Su, Sv);
        e.tangent(i, dC);
    }
    e.uv = {0.2, 0.4, 0.6, 0.3};
    ASSERT_EQ(e.run(UV_SIDE_NONE, UV_SIDE_NONE, kUnit), 0);
    for (int i = 0; i < 2; ++i) {
        EXPECT_DOUBLE_EQ(e.D[2 * i], 0.2) << i;
        EXPECT_DOUBLE_EQ(e.D[2 * i + 1], -0.05) << i;
    }
    // samples at one parameter give no difference
    e.t = {1.0, 1.0};
    EXPECT_EQ(e.run(UV_SIDE_NONE, UV_SIDE_NONE, kUnit), -1);
}

TEST(EdgeUvDerivatives, PolesAtTheEndsOnly)
{
    const double zero[3] = {0, 0, 0}, Sv[3] = {0, 2, 0}, Su[3] = {1, 0, 0};
    const double dC[3] = {3, 4, 0}; // |C'| 5: |C'| / |Sv| = 2.5
    // an edge that leaves the pole of a vmin-degenerate side, or reaches it
    for (bool ends_there : {false, true}) {
        Edge_Samples e(3);
        const int pole = ends_there ? 2 : 0;
        for (int i = 0; i < 3; ++i) {
            e.partials(i, i == pole ? zero : Su, Sv);
            e.tangent(i, dC);
            e.uv[2 * i] = 0.5;
            e.uv[2 * i + 1] = ends_there ? 0.5 - 0.25 * i : 0.25 * i;
        }
        ASSERT_EQ(e.run(UV_SIDE_NONE, UV_SIDE_LOW, kUnit), 0) << ends_there;
        EXPECT_EQ(e.D[2 * pole], 0.0);
        EXPECT_DOUBLE_EQ(e.D[2 * pole + 1], ends_there ? -2.5 : 2.5);
        // the same pole without a degenerate code has no rule
        EXPECT_EQ(e.run(UV_SIDE_NONE, UV_SIDE_NONE, kUnit), -1);
    }
    // a pole on the vmax side at the start: the edge leaves it towards vmin
    Edge_Samples top(3);
    for (int i = 0; i < 3; ++i) {
        top.partials(i, i == 0 ? zero : Su, Sv);
        top.tangent(i, dC);
        top.uv[2 * i] = 0.5;
        top.uv[2 * i + 1] = 1.0 - 0.25 * i;
    }
    ASSERT_EQ(top.run(UV_SIDE_NONE, UV_SIDE_HIGH, kUnit), 0);
    EXPECT_EQ(top.D[0], 0.0);
    EXPECT_DOUBLE_EQ(top.D[1], -2.5);
    // a pole in the middle of the edge
    Edge_Samples mid(3);
    for (int i = 0; i < 3; ++i) {
        mid.partials(i, i == 1 ? zero : Su, Sv);
        mid.tangent(i, dC);
        mid.uv[2 * i] = 0.5;
        mid.uv[2 * i + 1] = 0.25 * i;
    }
    EXPECT_EQ(mid.run(UV_SIDE_NONE, UV_SIDE_LOW, kUnit), -1);
    EXPECT_DOUBLE_EQ(mid.D[0], 3.0) << "the sample before is written";
    EXPECT_DOUBLE_EQ(mid.D[1], 2.0);
    EXPECT_EQ(mid.D[2], -99.0) << "the failing sample is not";
    // both partials vanishing
    Edge_Samples flat(2);
    flat.partials(0, zero, zero);
    EXPECT_EQ(flat.run(UV_SIDE_BOTH, UV_SIDE_BOTH, kUnit), -1);
}

TEST(EdgeUvDerivatives, VanishingSvEndsTakeTheirSignFromTheSideOrTheSegment)
{
    const double zero[3] = {0, 0, 0}, Su[3] = {0, 0, 2}, Sv[3] = {0, 1, 0}, dC[3] = {0, 0, 4};
    struct Case {
        const char* what;
        double u0, u_last;
        int ucode;
        bool last;
        double want;
    };
    const Case cases[] = {
        {"first at a low side", 0.0, 0.5, UV_SIDE_LOW, false, 2.0},
        {"last at a low side", 0.5, 0.0, UV_SIDE_LOW, true, -2.0},
        {"first at a high side", 1.0, 0.5, UV_SIDE_HIGH, false, -2.0},
        {"first falling in u", 0.6, 0.2, UV_SIDE_NONE, false, -2.0},
        {"last rising in u", 0.2, 0.6, UV_SIDE_NONE, true, 2.0},
    };
    for (const Case& k : cases) {
        Edge_Samples e(3);
        const int at = k.last ? 2 : 0;
        for (int i = 0; i < 3; ++i) {
            e.partials(i, Su, i == at ? zero : Sv);
            e.tangent(i, dC);
            e.uv[2 * i] = k.u0 + 0.5 * i * (k.u_last - k.u0);
            e.uv[2 * i + 1] = 0.5;
        }
        ASSERT_EQ(e.run(k.ucode, UV_SIDE_NONE, kUnit), 0) << k.what;
        EXPECT_DOUBLE_EQ(e.D[2 * at], k.want) << k.what;
        EXPECT_EQ(e.D[2 * at + 1], 0.0) << k.what;
    }
}

TEST(EdgeUvDerivatives, RunAlongABoxSideClearsTheCrossDerivative)
{
    // a tangent leaning off the side: du/dt 0.1 in the frame, cleared on u = umin
    const double Su[3] = {1, 0, 0}, Sv[3] = {0, 1, 0}, dC[3] = {0.1, 1, 0};
    Edge_Samples e(4);
    for (int i = 0; i < 4; ++i) {
        e.partials(i, Su, Sv);
        e.tangent(i, dC);
        e.uv[2 * i] = i < 3 ? 0.0 : 0.2; // the last sample leaves the side
        e.uv[2 * i + 1] = 0.1 * i;
    }
    ASSERT_EQ(e.run(UV_SIDE_NONE, UV_SIDE_NONE, kUnit), 0);
    const double want_du[4] = {0, 0, 0, 0.1};
    for (int i = 0; i < 4; ++i) {
        EXPECT_DOUBLE_EQ(e.D[2 * i], want_du[i]) << i;
        EXPECT_DOUBLE_EQ(e.D[2 * i + 1], 1.0) << i;
    }
    // along the side v = vmax: dv/dt cleared
    const double dC_v[3] = {1, 0.1, 0};
    Edge_Samples w(3);
    for (int i = 0; i < 3; ++i) {
        w.partials(i, Su, Sv);
        w.tangent(i, dC_v);
        w.uv[2 * i] = 0.1 * i;
        w.uv[2 * i + 1] = 1.0;
    }
    ASSERT_EQ(w.run(UV_SIDE_NONE, UV_SIDE_NONE, kUnit), 0);
    for (int i = 0; i < 3; ++i) {
        EXPECT_DOUBLE_EQ(w.D[2 * i], 1.0) << i;
        EXPECT_EQ(w.D[2 * i + 1], 0.0) << i;
    }
    // steps of at most 0.001 along the side are no run
    for (int i = 0; i < 4; ++i) e.uv[2 * i + 1] = 0.001 * i;
    ASSERT_EQ(e.run(UV_SIDE_NONE, UV_SIDE_NONE, kUnit), 0);
    EXPECT_DOUBLE_EQ(e.D[0], 0.1);
}

TEST(EdgeUvDerivatives, ParallelPartialsAtAnEnd)
{
    // Su and Sv parallel at the first sample, which lies on u = umin; the
    // neighbour moves away in u
    const double Su[3] = {2, 0, 0}, Sv_par[3] = {1, 0, 0}, Sv[3] = {0, 1, 0}, dC[3] = {3, 1, 0};
    Edge_Samples e(3);
    for (int i = 0; i < 3; ++i) {
        e.partials(i, Su, i == 0 ? Sv_par : Sv);
        e.tangent(i, dC);
        e.uv[2 * i] = 0.3 * i;
        e.uv[2 * i + 1] = 0.5 + 0.001 * i;
    }
    ASSERT_EQ(e.run(UV_SIDE_NONE, UV_SIDE_NONE, kUnit), 0);
    EXPECT_DOUBLE_EQ(e.D[0], 1.5); // (nu . C') / |Su|
    EXPECT_EQ(e.D[1], 0.0);
    // inside the edge, or off the box sides, there is no answer
    e.partials(1, Su, Sv_par);
    EXPECT_EQ(e.run(UV_SIDE_NONE, UV_SIDE_NONE, kUnit), -1);
    const double nu[3] = {1, 0, 0}, nv[3] = {1, 0, 0}, end[2] = {0.5, 0.5}, nb[2] = {0.8, 0.5};
    double out[2];
    EXPECT_EQ(uv_derivative_at_singular_end(dC, nu, nv, end, nb, 2, 1, kUnit, out), -1);
    // on a v side with the neighbour moving in v
    const double vend[2] = {0.5, 1.0}, vnb[2] = {0.5, 0.7};
    ASSERT_EQ(uv_derivative_at_singular_end(dC, nu, nv, vend, vnb, 2, 1, kUnit, out), 0);
    EXPECT_EQ(out[0], 0.0);
    EXPECT_DOUBLE_EQ(out[1], 3.0);
}

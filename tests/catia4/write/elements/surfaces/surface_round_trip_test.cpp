// Surfaces written in both flavours, the model closed and read back with
// the CATIA V4 reader: the patchwork form of each psurface kind gives the
// same surface, the NURBS form the same poles, weights and knots.
#include <cmath>

#include "catia4/write/elements/surfaces/psurface_elements.h"
#include "tests/catia4/write/elements/surfaces/surface_test_support.h"

namespace {

using namespace surface_test;

// The bool parameter is passed on to open(), which picks the flavour, so the test body runs once
// for false and once for true.
class SurfaceRoundTrip : public ReadBackTest, public ::testing::WithParamInterface<bool> {};

// The distinct knots of a kind n psurface's stored knots.
std::vector<double> breaks_of(const double* knots, int count)
{
    // Expects ascending knots: a knot is kept when it lies more than 1e-9 above the last one kept,
    // so repeats collapse. {0, 0, 0, 0.4, 1, 1, 1} gives {0, 0.4, 1}, which bounds two spans.
    std::vector<double> b;
    for (int i = 0; i < count; ++i)
        if (b.empty() || knots[i] - b.back() > 1e-9) b.push_back(knots[i]);
    return b;
}

std::vector<double> u_breaks(const GCO_Psurface* ps)
{
    // The stored knots leave out one at each end of the textbook count, hence ncols + degree - 1:
    // five columns of degree 3 have 7.
    return breaks_of(ps->uknots, ps->ncols + ps->degree_u - 1);
}
std::vector<double> v_breaks(const GCO_Psurface* ps)
{
    return breaks_of(ps->vknots, ps->nrows + ps->degree_v - 1);
}

// The largest gap between two surfaces of the same patches, each patch's
// parameters mapped linearly onto the other's.
double largest_gap(const GCO_Psurface* a, const std::vector<double>& au,
                   const std::vector<double>& av, const GCO_Psurface* b)
{
    // The breaks of b come from its stored knots, while those of a are handed in by the caller, so
    // a needs no knot vector of its own.
    const std::vector<double> bu = u_breaks(b), bv = v_breaks(b);
    EXPECT_EQ(bu.size(), au.size());
    EXPECT_EQ(bv.size(), av.size());
    double worst = 0;
    // The count checks above don't stop the function, so the shorter list bounds the loops. With
    // fewer than two breaks nothing is sampled and the answer is 0; the count checks are then what
    // reports the mismatch.
    for (size_t i = 0; i + 1 < std::min(au.size(), bu.size()); ++i)
        for (size_t j = 0; j + 1 < std::min(av.size(), bv.size()); ++j)
            for (int s = 0; s <= 4; ++s)
                for (int t = 0; t <= 4; ++t) {
                    // Both surfaces are sampled at the same fraction of their own patch, edges
                    // included. On a span 0.4 .. 1 the fraction 0.5 is the parameter 0.7, whatever
                    // range the other surface uses.
                    const double x = s / 4.0, y = t / 4.0;
                    const Vec3 p = surface_point(a, au[i] + x * (au[i + 1] - au[i]),
                                                 av[j] + y * (av[j + 1] - av[j]));
                    const Vec3 q = surface_point(b, bu[i] + x * (bu[i + 1] - bu[i]),
                                                 bv[j] + y * (bv[j + 1] - bv[j]));
                    worst = std::max(worst, gap(p, q));
                }
    return worst;
}

std::vector<double> curved_poles(int ncols, int nrows, bool rational)
{
    // Column 2, row 2 gives (3, 2.4, 0.5), z being 0.25 * (10 % 4); its weight is 0.75 when
    // rational, since (2 + 2) % 3 is 1.
    return pole_grid(ncols, nrows, [&](int c, int r) {
        return std::vector<double>{1.5 * c, r + 0.2 * c, 0.25 * ((c * 3 + r * r) % 4),
                                   rational && (c + r) % 3 == 1 ? 0.75 : 1.0};
    });
}

TEST_P(SurfaceRoundTrip, TheReaderFindsTheSurfacesThatWereWritten)
{
    open(GetParam());
    const double origin[3] = {100, -50, 25};
    Psurface bezier = polynomial_psurface('z', 3, 3, 4, 4, curved_poles(4, 4, false));
    // Set after creation because polynomial_psurface takes no origin.
    bezier.ps->origin = {1, 2, 3};
    // Six columns of degree 3 and four rows of degree 2 make 3 x 2 patches with breaks at the
    // whole numbers, as listed in written below.
    Psurface uniform = polynomial_psurface('s', 3, 2, 6, 4, curved_poles(6, 4, false));
    Psurface knotted = nurbs_psurface(3, 2, 5, 3, curved_poles(5, 3, false),
                                      {0, 0, 0, 0.4, 1, 1, 1}, {0, 0, 2, 2}, 0, origin);
    Psurface rational = nurbs_psurface(2, 2, 4, 3, curved_poles(4, 3, true), {0, 0, 0.5, 2, 2},
                                       {0, 0, 1, 1}, 1, origin);
    struct Written {
        const GCO_Psurface* ps;
        std::vector<double> ubreaks, vbreaks;
        int32_t element;
    };
    // The rational surface has no breaks here because it is compared pole by pole and not through
    // largest_gap. It has to stay last: the loop after reading stops one short and written.back()
    // picks it up.
    std::vector<Written> written = {{bezier.ps, {0, 1}, {0, 1}, 0},
                                    {uniform.ps, {0, 1, 2, 3}, {0, 1, 2}, 0},
                                    {knotted.ps, {0, 0.4, 1}, {0, 2}, 0},
                                    {rational.ps, {}, {}, 0}};
    for (size_t k = 0; k < written.size(); ++k) {
        int32_t element[2] = {0, 0};
        int a = 0, b = 0;
        ASSERT_EQ(wr_psurface_element_catia(const_cast<GCO_Psurface*>(written[k].ps), true, element,
                                            &a, &b),
                  0)
            << k;
        // The element number is the key by which slot_of finds the surface again once the model
        // has been read.
        written[k].element = element[0];
    }
    ASSERT_EQ(close_model("SURFACES"), 0);

    ReadBack r;
    ASSERT_EQ(r.read(model_path), 0);
    for (size_t k = 0; k + 1 < written.size(); ++k) {
        SCOPED_TRACE(k);
        const GCO_Data* s = r.slot_of(written[k].element);
        ASSERT_NE(s, nullptr);
        ASSERT_EQ(s->header->entity_type, GCO_PSURFACE);
        EXPECT_LT(largest_gap(written[k].ps, written[k].ubreaks, written[k].vbreaks,
                              static_cast<const GCO_Psurface*>(s->entity)),
                  1e-9);
    }
    const GCO_Data* s = r.slot_of(written.back().element);
    ASSERT_NE(s, nullptr);
    ASSERT_EQ(s->header->entity_type, GCO_PSURFACE);
    const GCO_Psurface* read = static_cast<const GCO_Psurface*>(s->entity);
    // The sizes are asserted before the rows are indexed with the fixed bounds below.
    ASSERT_EQ(read->ncols, 4);
    ASSERT_EQ(read->nrows, 3);
    EXPECT_EQ(read->rational, 1);
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 4; ++col) {
            const double* p = rational.ps->rows[row] + 4 * col;
            const double* q = read->rows[row] + 4 * col;
            // Poles are stored relative to their surface's origin, and the surface read back may
            // have another origin than the one written, so the sums are compared.
            const double o[3] = {origin[0], origin[1], origin[2]};
            const double ro[3] = {read->origin.x, read->origin.y, read->origin.z};
            for (int a = 0; a < 3; ++a) EXPECT_NEAR(q[a] + ro[a], p[a] + o[a], 1e-12);
            EXPECT_NEAR(q[3], p[3], 1e-15);
        }
    // There are 4 + 2 - 1 = 5 u knots. They are compared value for value, so a rescaled parameter
    // range fails here although largest_gap would accept it.
    for (int i = 0; i < 5; ++i) EXPECT_NEAR(read->uknots[i], rational.ps->uknots[i], 1e-15) << i;
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(read->vknots[i], rational.ps->vknots[i], 1e-15) << i;
}

INSTANTIATE_TEST_SUITE_P(BothFlavours, SurfaceRoundTrip, ::testing::Values(false, true));

} // namespace

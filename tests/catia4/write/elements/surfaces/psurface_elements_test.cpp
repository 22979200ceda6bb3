// Psurfaces as surface elements: the choice of form and its warnings, the
// patches of each kind (Bezier, uniform and explicit knots, inserted and
// dropped knots), the degrees of rational patches, the refusals, and the
// fault of a rational net of degree 9.
#include <cmath>

#include "catia4/write/elements/surfaces/psurface_elements.h"
#include "catia4/write/elements/surfaces/psurface_patches.h"
#include "catia4/write/model/writer_codes.h"
#include "tests/catia4/write/elements/surfaces/surface_test_support.h"

namespace {

using namespace surface_test;

// A gently curved net: z varies with the column and the row.
std::vector<double> wavy_poles(int ncols, int nrows, double weight = 1.0)
{
    return pole_grid(ncols, nrows, [&](int c, int r) {
        return std::vector<double>{double(c), double(r), 0.3 * ((c * c + 2 * r) % 5), weight};
    });
}

class PsurfaceElements : public ElementTest {
protected:
    // wr_psurface_element_catia with what it printed on the screen.
    int write(GCO_Psurface* ps, bool nurbs, int32_t element[2], int* a = nullptr, int* b = nullptr,
              std::string* screen = nullptr)
    {
        int ka = -1, kb = -1;
        progress_log.screen_on = 1;
        ::testing::internal::CaptureStdout();
        const int status = wr_psurface_element_catia(ps, nurbs, element, a ? a : &ka, b ? b : &kb);
        const std::string out = ::testing::internal::GetCapturedStdout();
        progress_log.screen_on = 0;
        if (screen != nullptr) *screen = out;
        return status;
    }
};

TEST_F(PsurfaceElements, ABezierPatchInPowerBasisByTheBinomialSums)
{
    // Bilinear: a00 = P00, a10 = P10 - P00, a01 = P01 - P00, a11 = P11 - P10 - P01 + P00.
    const double bilinear_poles[12] = {0, 0, 0, 1, 0, 0, 0, 1, 0, 1, 1, 1};
    double c[12];
    bezier_patch_to_monomial(bilinear_poles, 1, 1, c);
    const double expected[12] = {0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1};
    for (int i = 0; i < 12; ++i) EXPECT_DOUBLE_EQ(c[i], expected[i]) << i;
    // Quadratic in u, linear in v: x = (1 - u)^2 0 + 2u(1 - u) 1 + u^2 4 = 2u + 2u^2.
    const double quad_poles[18] = {0, 0, 0, 1, 0, 0, 4, 0, 0, 0, 1, 0, 1, 1, 0, 4, 1, 0};
    double q[18];
    bezier_patch_to_monomial(quad_poles, 2, 1, q);
    const double x[6] = {0, 2, 2, 0, 0, 0}, y[6] = {0, 0, 0, 1, 0, 0};
    for (int k = 0; k < 6; ++k) {
        EXPECT_DOUBLE_EQ(q[3 * k], x[k]) << k;
        EXPECT_DOUBLE_EQ(q[3 * k + 1], y[k]) << k;
    }
}

TEST_F(PsurfaceElements, EachKindGivesItsPatchesAndTheConstantCoefficientTheFirstPointAndOrigin)
{
    // Kind z: one bicubic patch.
    Psurface z = polynomial_psurface('z', 3, 3, 4, 4, wavy_poles(4, 4));
    z.ps->origin = {10, 20, 30};
    Converted_Packed bz;
    bz.status = bezier_psurface_to_packed_catia(z.ps, &bz.packed);
    ASSERT_EQ(bz.status, 0);
    EXPECT_EQ(bz.a() * bz.b() * bz.c() * bz.d(), 16);
    const Packed_Patch patch(bz.packed, 0);
    EXPECT_EQ(patch.at(0, 0).x, 10.0); // P(0, 0) = (0, 0, 0) plus the origin
    EXPECT_EQ(patch.at(0, 0).z, 30.0);
    EXPECT_LT(largest_patch_gap(bz.packed, z.ps, {0, 1}, {0, 1}), 1e-12);

    // Kind s: 7 x 5 poles of degrees 3 x 2 give 4 x 3 patches of 4 x 3.
    Psurface s = polynomial_psurface('s', 3, 2, 7, 5, wavy_poles(7, 5));
    Converted_Packed bs;
    bs.status = bspline_psurface_to_packed_catia(s.ps, &bs.packed);
    ASSERT_EQ(bs.status, 0);
    EXPECT_EQ(bs.a(), 4);
    EXPECT_EQ(bs.b(), 3);
    EXPECT_EQ(bs.c(11), 4);
    EXPECT_EQ(bs.d(11), 3);
    EXPECT_LT(largest_patch_gap(bs.packed, s.ps, {0, 1, 2, 3, 4}, {0, 1, 2, 3}), 1e-12);
}

TEST_F(PsurfaceElements, InteriorKnotsAreRaisedToTheDegreeAndSurplusOnesDropAColumn)
{
    struct Case {
        const char* name;
        int du, ncols;
        std::vector<double> uknots, ubreaks;
        double within = 1e-12;
    };
    const Case cases[] = {
        {"multiplicity 1, inserted twice", 3, 5, {0, 0, 0, 0.4, 1, 1, 1}, {0, 0.4, 1}},
        {"multiplicity 3, none inserted", 3, 7, {0, 0, 0, 0.5, 0.5, 0.5, 2, 2, 2}, {0, 0.5, 2}},
        {"two of 1 and 2", 3, 7, {0, 0, 0, 1, 2, 2, 3, 3, 3}, {0, 1, 2, 3}},
        // The knots 1e-9 apart are snapped together: the surface moves by about that.
        {"near knots counted as one", 2, 5, {0, 0, 1, 1 + 1e-9, 2, 2}, {0, 1, 2}, 1e-8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const double origin[3] = {1, -1, 2};
        Psurface n = nurbs_psurface(c.du, 2, c.ncols, 3, wavy_poles(c.ncols, 3), c.uknots,
                                    {0, 0, 3, 3}, 0, origin);
        Converted_Packed p;
        p.status = nurbs_psurface_to_packed_catia(n.ps, &p.packed);
        ASSERT_EQ(p.status, 0);
        EXPECT_EQ(p.c(), c.du + 1);
        EXPECT_EQ(p.d(), 3);
        EXPECT_LT(largest_patch_gap(p.packed, n.ps, c.ubreaks, {0, 3}), c.within);
    }
    // Degree 1 with a knot of multiplicity 2: the third column goes (it
    // repeats the second, so the surface stays).
    std::vector<double> poles = wavy_poles(4, 2);
    for (int r = 0; r < 2; ++r)
        for (int k = 0; k < 4; ++k) poles[size_t(16 * r + 8 + k)] = poles[size_t(16 * r + 4 + k)];
    Psurface kinked = nurbs_psurface(1, 1, 4, 2, poles, {0, 1, 1, 2}, {0, 1});
    Converted_Packed p;
    ASSERT_EQ(nurbs_psurface_to_packed_catia(kinked.ps, &p.packed), 0);
    EXPECT_EQ(p.a(), 2);
    EXPECT_LT(largest_patch_gap(p.packed, kinked.ps, {0, 1, 2}, {0, 1}), 1e-12);
}

TEST_F(PsurfaceElements, NetsThatDoNotSplitIntoPatchesAreRefusedWithNothingWritten)
{
    open();
    struct Case {
        const char* name;
        int ncols, nrows;
        std::vector<double> uknots, vknots;
        const char* message;
    };
    const Case cases[] = {
        // A v knot of multiplicity 3 on degree 2: net and knots would disagree.
        {"v knot above the degree",
         3,
         6,
         {0, 0, 1, 1},
         {0, 0, 1, 1, 1, 2, 2},
         "Error - psurface knot multiplicity above its degree - not converted\n"},
        // An end of multiplicity 1: the last patch would have no room.
        {"open end",
         4,
         3,
         {0, 0, 1, 2, 3},
         {0, 0, 1, 1},
         "Error - psurface knots do not match its control points - not converted\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clear_log();
        Psurface n = nurbs_psurface(2, 2, c.ncols, c.nrows, wavy_poles(c.ncols, c.nrows), c.uknots,
                                    c.vknots);
        const int32_t t3 = catia_output_model.t3_counter;
        int32_t element[2] = {-7, -7};
        int a = -5, b = -5;
        EXPECT_EQ(write(n.ps, false, element, &a, &b), CATIA_PSURFACE_NOT_CONVERTED);
        EXPECT_EQ(catia_output_model.t3_counter, t3);
        EXPECT_EQ(element[0], -7);
        EXPECT_EQ(a, -5);
        EXPECT_NE(captured().find(c.message), std::string::npos);
    }
    Psurface z = polynomial_psurface('z', 3, 3, 4, 3, wavy_poles(4, 3));
    int32_t element[2] = {0, 0};
    EXPECT_EQ(write(z.ps, false, element), CATIA_PSURFACE_NOT_CONVERTED);

    // Too few columns for the degree, and a net without knots.
    struct Incomplete {
        const char* name;
        char kind;
        int ncols;
        bool knots;
    };
    for (const Incomplete& c : {Incomplete{"two columns for degree 2", 's', 2, true},
                                Incomplete{"two columns for degree 2", 'n', 2, true},
                                Incomplete{"no knots", 'n', 3, false}}) {
        SCOPED_TRACE(c.name);
        clear_log();
        Psurface n = c.kind == 's'
                         ? polynomial_psurface('s', 2, 2, c.ncols, 3, wavy_poles(c.ncols, 3))
                         : nurbs_psurface(2, 2, c.ncols, 3, wavy_poles(c.ncols, 3), {0, 0, 1, 1},
                                          {0, 0, 1, 1});
        if (!c.knots) {
            std::free(n.ps->uknots);
            n.ps->uknots = nullptr;
        }
        const int32_t t3 = catia_output_model.t3_counter;
        EXPECT_EQ(write(n.ps, false, element), CATIA_PSURFACE_NOT_CONVERTED);
        EXPECT_EQ(catia_output_model.t3_counter, t3);
        EXPECT_NE(captured().find("Error - psurface control net incomplete - not converted\n"),
                  std::string::npos);
    }

    // Centre weight -3 of a biquadratic: the weight function is 0 at (0.5,
    // 0.5), the surface at infinity there; no patch can be fitted.
    std::vector<double> poles = wavy_poles(3, 3);
    poles[4 * 4 + 3] = -3.0;
    Psurface pole = nurbs_psurface(2, 2, 3, 3, poles, {0, 0, 1, 1}, {0, 0, 1, 1}, 1);
    for (bool surfopt : {false, true}) {
        SCOPED_TRACE(surfopt);
        clear_log();
        catia_write_settings.surface_opt = surfopt;
        catia_write_settings.surface_opt_tolerance = 0.001;
        const int32_t t3 = catia_output_model.t3_counter;
        EXPECT_EQ(write(pole.ps, false, element), CATIA_PSURFACE_NOT_CONVERTED);
        EXPECT_EQ(catia_output_model.t3_counter, t3);
        EXPECT_NE(
            captured().find("Error - rational patch could not be approximated - not converted\n"),
            std::string::npos);
    }
}

TEST_F(PsurfaceElements, AnUnknownKindIsNotWritten)
{
    open();
    Psurface s = polynomial_psurface('s', 2, 2, 3, 3, wavy_poles(3, 3));
    s.ps->kind = 'q';
    const int32_t t3 = catia_output_model.t3_counter;
    int32_t element[2] = {0, 0};
    std::string screen;
    EXPECT_EQ(write(s.ps, true, element, nullptr, nullptr, &screen), CATIA_PSURFACE_UNKNOWN_KIND);
    EXPECT_EQ(screen, "Unrecognised surface type\n");
    EXPECT_EQ(catia_output_model.t3_counter, t3);
}

TEST_F(PsurfaceElements, TheFormFollowsTheWeightsWithItsWarnings)
{
    open();
    struct Case {
        const char* name;
        int rational;
        double w1, w2; // weights of poles 1 and 5, the others 1
        bool nurbs;
        int type; // of the entry written
        int c;    // coefficients along u of the patchwork form
        const char* warning;
    };
    const double w = std::sqrt(0.5);
    const Case cases[] = {
        {"truly rational", 1, w, w, true, 47, 0, nullptr},
        {"all weights 1", 1, 1.0, 1.0 + 1e-8, true, 5, 3,
         "Warning: Created Bezier surface beacuse all weights == 1.0\n"},
        {"a negative weight", 1, w, -0.5, true, 5, 10,
         "Warning: Created Bezier surface because surface contains negative weights\n"},
        // The negative weight is the only one off 1: the net stays rational.
        {"only a negative weight", 1, 1.0, -0.5, true, 5, 10,
         "Warning: Created Bezier surface because surface contains negative weights\n"},
        {"not rational", 0, w, w, true, 5, 3, nullptr},
        {"no NURBS wanted", 1, w, w, false, 5, 10, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clear_log();
        std::vector<double> poles = wavy_poles(3, 3);
        poles[4 + 3] = c.w1;
        poles[4 * 5 + 3] = c.w2;
        Psurface n = nurbs_psurface(2, 2, 3, 3, poles, {0, 0, 1, 1}, {0, 0, 1, 1}, c.rational);
        int32_t element[2] = {0, 0};
        int a = -5, b = -5;
        ASSERT_EQ(write(n.ps, c.nurbs, element, &a, &b), 0);
        const Bytes e = entry_of(element[0]);
        EXPECT_EQ(e[4], c.type);
        if (c.type == 5) {
            EXPECT_EQ(a, 1);
            EXPECT_EQ(b, 1);
            const Bytes r = record_at(element[0]);
            EXPECT_EQ(be16(r, kind_of(subrecords(r), 2)->data + 34), c.c);
        } else {
            EXPECT_EQ(a, -5); // set on the patchwork path only
        }
        const std::string log = captured();
        // On the warning channel: without it the lines are gone.
        if (c.warning != nullptr) {
            clear_log();
            progress_log.warnings_on = 0;
            ASSERT_EQ(write(n.ps, c.nurbs, element), 0);
            progress_log.warnings_on = 1;
            EXPECT_EQ(captured().find(c.warning), std::string::npos);
        }
        for (const char* warning :
             {"Warning: Created Bezier surface beacuse all weights == 1.0\n",
              "Warning: Created Bezier surface because surface contains negative weights\n"})
            EXPECT_EQ(log.find(warning) != std::string::npos,
                      c.warning != nullptr && std::string(c.warning) == warning);
    }
}

// A rational net of degrees du x dv (the 30.119 degree rules): the first and
// last pole of rows 0 and 2 meet when `closed`.
Psurface rational_net(int du, int dv, int ncols, bool closed)
{
    std::vector<double> uknots, vknots;
    for (int i = 0; i < du; ++i) uknots.push_back(0);
    for (int i = 1; i < ncols - du; ++i) uknots.push_back(i);
    for (int i = 0; i < du; ++i) uknots.push_back(ncols - du);
    for (int i = 0; i < dv; ++i) vknots.push_back(0);
    for (int i = 0; i < dv; ++i) vknots.push_back(1);
    const int nrows = dv + 1;
    std::vector<double> poles = pole_grid(ncols, nrows, [&](int c, int r) {
        const bool end = closed && (c == 0 || c == ncols - 1);
        const double angle = 2.0 * c / (ncols - 1);
        return std::vector<double>{end ? 0.0 : std::cos(angle), end ? 0.0 : std::sin(angle),
                                   double(r), c % 2 == 1 ? 0.8 : 1.0};
    });
    return nurbs_psurface(du, dv, ncols, nrows, poles, uknots, vknots, 1);
}

TEST_F(PsurfaceElements, RationalPatchesTakeTheDegreesTheNetsShapeGives)
{
    struct Case {
        const char* name;
        int du, dv, ncols;
        bool closed;
        int c, d;
    };
    const Case cases[] = {
        {"cubic by quadratic, four columns closed", 3, 2, 4, true, 4, 10},
        {"cubic by quadratic, four columns open", 3, 2, 4, false, 10, 10},
        {"cubic by quadratic, eleven columns", 3, 2, 11, false, 6, 10},
        {"quadratic", 2, 2, 3, false, 10, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Psurface n = rational_net(c.du, c.dv, c.ncols, c.closed);
        Converted_Packed p;
        ASSERT_EQ(nurbs_psurface_to_packed_catia(n.ps, &p.packed), 0);
        EXPECT_EQ(p.c(), c.c);
        EXPECT_EQ(p.d(), c.d);
    }
}

TEST_F(PsurfaceElements, ARationalNetOfDegreeNineGivesPatchesOfDegreeTen)
{
    // (10 + 1) x (9 + 1) points: more than a room of 10 x 10 would hold.
    std::vector<double> uknots(9, 0.0), vknots(1, 0.0);
    uknots.insert(uknots.end(), 9, 1.0);
    vknots.push_back(1.0);
    std::vector<double> poles = pole_grid(10, 2, [](int c, int r) {
        return std::vector<double>{double(c), double(r), 0.1 * c * c, c % 2 == 1 ? 1.1 : 1.0};
    });
    Psurface n = nurbs_psurface(9, 1, 10, 2, poles, uknots, vknots, 1);
    Converted_Packed p;
    ASSERT_EQ(nurbs_psurface_to_packed_catia(n.ps, &p.packed), 0);
    EXPECT_EQ(p.c(), 11);
    EXPECT_EQ(p.d(), 10);
    EXPECT_LT(largest_patch_gap(p.packed, n.ps, {0, 1}, {0, 1}), 1e-3);
}

} // namespace

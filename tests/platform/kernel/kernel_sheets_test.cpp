// Trimmed sheets from curves in a surface's parameter space, as the open-solid
// face builder makes them: states of good, redundant and open loops.
#include <gtest/gtest.h>

#include <array>

#include "tests/platform/kernel/kernel_fixture.h"
#include "tests/support/kernel/kernel_calls.h"

using namespace kernel_calls;

namespace {

class Sheets : public Kernel_Test {
protected:
    const double origin[3] = {0, 0, 0}, up[3] = {0, 0, 1};
    int surface = 0;
    void SetUp() override
    {
        Kernel_Test::SetUp();
        surface = plane(origin, up);
    }
    int spcurve(const double a[3], const double b[3])
    {
        int n = 0, list = 0, ifail = 0, flag = 1, curve = segment(a, b);
        const double tol = 1e-5;
        CRSPTC(&surface, &curve, &tol, &flag, &n, &list, &ifail);
        EXPECT_EQ(ifail, 0);
        EXPECT_EQ(n, 1);
        return tags_of(list)[0];
    }
    struct Face {
        int ifail = 0, state = 0, body = 0, face = 0;
    };
    Face sheet(const std::vector<std::array<double, 3>>& corners, bool closed, double etol)
    {
        std::vector<int> curves;
        const size_t n = corners.size();
        for (size_t i = 0; i + (closed ? 0 : 1) < n; ++i)
            curves.push_back(spcurve(corners[i].data(), corners[(i + 1) % n].data()));
        const int loops = tag_list({tag_list(curves)});
        Face f;
        const int flag = 1, check = 1, option = KI_crtsfa_repair;
        CRTSFA(&surface, &flag, &loops, &etol, &etol, &check, &option, &f.body, &f.face, &f.state,
               &f.ifail);
        return f;
    }
};

const std::vector<std::array<double, 3>> square = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};

TEST_F(Sheets, AClosedLoopMakesASheetOfOneFaceOnTheSurface)
{
    const Face f = sheet(square, true, 1e-6);
    ASSERT_EQ(f.ifail, 0);
    EXPECT_EQ(f.state, KI_face_ok);
    EXPECT_EQ(body_type(f.body), KI_body_sheet);
    EXPECT_NEAR(amount(f.body), 1.0, 1e-9);
    int on = 0, sense = 0, ifail = 0;
    IDSOFF(&f.face, &on, &sense, &ifail);
    EXPECT_EQ(on, surface);
    EXPECT_EQ(sense, 0);
    EXPECT_EQ(connected(f.face, KI_class_edge).size(), 4u);
    EXPECT_EQ(fault_count(f.body), 0);
}

TEST_F(Sheets, LoopsRunningBackwardsAreTurnedAround)
{
    const std::vector<std::array<double, 3>> backwards(square.rbegin(), square.rend());
    const Face f = sheet(backwards, true, 1e-6);
    ASSERT_EQ(f.ifail, 0);
    EXPECT_EQ(f.state, KI_face_ok);
    EXPECT_NEAR(amount(f.body), 1.0, 1e-9);
}

TEST_F(Sheets, CurvesShorterThanTheEdgeToleranceMakeARedundantFace)
{
    const int count = kernel_entity_count();
    const Face f = sheet(square, true, 2.0);
    EXPECT_EQ(f.ifail, 0);
    EXPECT_EQ(f.state, KI_face_redundant);
    EXPECT_EQ(f.body, 0);
    EXPECT_GT(kernel_entity_count(), count) << "only the curves and lists were made";
}

TEST_F(Sheets, ALoopThatDoesNotCloseMakesNoSenseAndNoFace)
{
    const Face f = sheet(square, false, 1e-6);
    EXPECT_EQ(f.ifail, KI_unsuitable_loop);
    EXPECT_EQ(f.state, KI_face_loops_senseless);
    EXPECT_EQ(f.body, 0);
}

TEST_F(Sheets, AnInjectedStateIsAnsweredWithoutAFace)
{
    ASSERT_EQ(kernel_inject_faults("CRTSFA=state:16405@1"), 0);
    const Face f = sheet(square, true, 1e-6);
    EXPECT_EQ(f.ifail, 0);
    EXPECT_EQ(f.state, KI_face_bad_loops);
    EXPECT_EQ(f.body, 0);
    // A state with an ifail, as a face that fails its check answers; the ifail alone leaves the
    // state as it was.
    ASSERT_EQ(kernel_inject_faults("CRTSFA=state:16403/1061@1;CRTSFA=ifail:914@2"), 0);
    const Face g = sheet(square, true, 1e-6);
    EXPECT_EQ(g.ifail, KI_unsuitable_loop);
    EXPECT_EQ(g.state, KI_face_loops_senseless);
    EXPECT_EQ(g.body, 0);
    const Face h = sheet(square, true, 1e-6);
    EXPECT_EQ(h.ifail, KI_not_approximated);
    EXPECT_EQ(h.state, 0);
}

TEST_F(Sheets, ACurveOffTheSurfaceHasNoSpCurveOnIt)
{
    const double a[3] = {0, 0, 1}, b[3] = {1, 0, 1}, tol = 1e-5;
    int curve = segment(a, b), n = 0, list = 0, ifail = 0, flag = 1;
    CRSPTC(&surface, &curve, &tol, &flag, &n, &list, &ifail);
    EXPECT_EQ(ifail, KI_not_on_surface);
}

TEST_F(Sheets, SpCurvesGivenInParametersComeBackAsGiven)
{
    const int dimension = 2, order = 2, count = 2, periodic = 0, check = 1;
    const double points[] = {0.25, 0.5, 0.75, 0.5}, knots[] = {0, 0, 1, 1};
    int n = 0, list = 0, ifail = 0;
    CRSPCU(&surface, &dimension, &order, &count, points, knots, &periodic, &check, &n, &list,
           &ifail);
    ASSERT_EQ(ifail, 0);
    const int curve = tags_of(list)[0];
    int on = 0, vertices = 0, dim = 0, ord = 0, cnt = 0, kn = 0, per = 0, one = 1, four = 4;
    OUSPCU(&curve, &on, &vertices, &dim, &ord, &cnt, &kn, &per, &ifail);
    ASSERT_EQ(ifail, 0);
    EXPECT_EQ(on, surface);
    EXPECT_EQ(dim, 2);
    EXPECT_EQ(cnt, 2);
    double got[4];
    GTRLLI(&vertices, &one, &four, got, &ifail);
    EXPECT_EQ(std::vector<double>(got, got + 4), std::vector<double>(points, points + 4));
    // A curve leaving a bounded surface's parameter box is refused when checked.
    const double corners[] = {0, 0, 0, 1, 0, 0, 0, 1, 0, 1, 1, 0};
    int patch = 0, zero = 0, three = 3;
    CRBSPS(&three, &order, &order, &count, &count, corners, knots, knots, &zero, nullptr, &patch,
           &ifail);
    const double outside[] = {0.5, 0.5, 2, 0.5};
    CRSPCU(&patch, &dimension, &order, &count, outside, knots, &periodic, &check, &n, &list,
           &ifail);
    EXPECT_EQ(ifail, KI_bad_parameter);
}

} // namespace

namespace {

TEST_F(Sheets, WithTheSpcurveFlagEachFinKeepsAnSpcurveAlongIt)
{
    const Face f = sheet(square, true, 1e-6);
    ASSERT_EQ(f.ifail, 0);
    const std::vector<int> fins = connected(f.face, KI_class_fin);
    ASSERT_EQ(fins.size(), 4u);
    for (int fin : fins) {
        const std::vector<int> curves = connected(fin, KI_class_curve);
        ASSERT_EQ(curves.size(), 1u);
        int type = 0, ifail = 0, on = 0, vertices = 0, dimension = 0, order = 0, count = 0;
        int knots = 0, periodic = 0;
        double start[3], end[3], second[3], r1, r2;
        OUTCUR(&curves[0], &type, start, end, second, &r1, &r2, &ifail);
        EXPECT_EQ(type, KI_curve_spcurve);
        OUSPCU(&curves[0], &on, &vertices, &dimension, &order, &count, &knots, &periodic, &ifail);
        ASSERT_EQ(ifail, 0);
        EXPECT_EQ(on, surface);
        // The sp-curve runs the way the fin does: from its edge's end where the fin is reversed.
        int curve = 0, fin_type = 0, sense = 0;
        double params[2], ends[6];
        OUGEEF(&fin, &curve, &fin_type, params, ends, &sense, &ifail);
        const int first = 1;
        std::vector<double> uv(2 * count);
        GTRLLI(&vertices, &first, &count, uv.data(), &ifail);
        const double* from = sense == 1 ? ends : ends + 3;
        EXPECT_NEAR(uv[0], from[0], 1e-9);
        EXPECT_NEAR(uv[1], from[1], 1e-9);
    }
}

} // namespace

// The kernel's repairs of geometry before it is attached again, and of finished bodies, with
// their failures entered in the issue list.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "parasolid/bridge/bridge_settings.h"
#include "parasolid/bridge/ps_issues.h"
#include "parasolid/bridge/topology/ps_repairs.h"
#include "platform/kernel/kernel_ki.h"
#include "platform/kernel/kernel_session.h"
#include "tests/parasolid/bridge/bridge_fixture.h"
#include "tests/support/kernel/kernel_bodies.h"
#include "tests/support/kernel/kernel_calls.h"

namespace {

// Issue reporting is switched on and the list emptied before each test, so the counts below start
// from zero. The two builders make geometry just bad enough for the kernel to find one degeneracy
// in it.
class Ps_Repairs : public Bridge_Test {
protected:
    void SetUp() override
    {
        Bridge_Test::SetUp();
        report_issues = 1;
        clear_ps_issues();
    }
    // A bilinear patch whose v = 1 side is 1e-6 long: nearly collapsed.
    static int degenerate_patch()
    {
        // The same order, count and knots are passed for u and v. Two points each way give 4
        // points of 3 coordinates, 12 values, and count + order = 4 knots.
        const int dim = 3, order = 2, count = 2, nprops = 0;
        // The points run along u first: the v = 0 side goes from x = 0 to 1, the v = 1 side from
        // 0.5 to 0.500001.
        const double points[12] = {0, 0, 0, 1, 0, 0, 0.5, 1, 0, 0.500001, 1, 0};
        const double knots[4] = {0, 0, 1, 1};
        int surface = 0, ifail = 0;
        CRBSPS(&dim, &order, &order, &count, &count, points, knots, knots, &nprops, nullptr,
               &surface, &ifail);
        EXPECT_EQ(ifail, 0);
        return surface;
    }
    // A cubic Bezier curve whose first leg is 5e-7 long.
    static int degenerate_curve()
    {
        const int dim = 3, order = 4, count = 4, nprops = 0;
        // A Bezier cubic starts with three times its first leg as derivative, here 1.5e-6, so the
        // curve nearly stands still at its start although its ends are 1 apart.
        const double points[12] = {0, 0, 0, 5e-7, 0, 0, 0.6, 0.2, 0, 1, 0, 0};
        const double knots[8] = {0, 0, 0, 0, 1, 1, 1, 1};
        int curve = 0, ifail = 0;
        CRBSPC(&dim, &order, &count, points, knots, &nprops, nullptr, &curve, &ifail);
        EXPECT_EQ(ifail, 0);
        return curve;
    }
};

// The repairs take the tag by pointer and may replace it. With nothing to mend they return 0 and
// must leave the tag as it was.
TEST_F(Ps_Repairs, AUsableSurfaceOrCurveIsLeftAlone)
{
    const double origin[3] = {0, 0, 0}, normal[3] = {0, 0, 1}, to[3] = {1, 0, 0};
    int surface = kernel_calls::plane(origin, normal);
    const int plane = surface;
    EXPECT_EQ(repair_ps_surface(&surface), 0);
    EXPECT_EQ(surface, plane);
    int curve = kernel_calls::segment(origin, to);
    const int line = curve;
    EXPECT_EQ(repair_ps_curve(&curve), 0);
    EXPECT_EQ(curve, line);
}

// A successful fix makes new geometry, and the caller's variable then holds the new tag. The log
// therefore names two tags: the old one where the degeneracy is found, the new one where it is
// repaired.
TEST_F(Ps_Repairs, DegeneraciesAreFixedAndTheRepairedGeometryTaken)
{
    int surface = degenerate_patch();
    const int before = surface;
    const std::string log = log_of([&] { EXPECT_EQ(repair_ps_surface(&surface), 0); });
    EXPECT_NE(surface, before);
    EXPECT_TRUE(has(log, "INFO : Surface " + std::to_string(before) + " has 1 degeneracies\n"))
        << log;
    EXPECT_TRUE(
        has(log, "INFO : Degeneracies in surface " + std::to_string(surface) + " repaired \n"))
        << log;
    const std::vector<std::string> fixes = calls_of(journal(), "PK_SURF_fix_degens");
    ASSERT_EQ(fixes.size(), 1u);
    // The fix is asked to work at 1e-5, ten times the length of the collapsed side, so that side
    // falls within the tolerance.
    EXPECT_EQ(input_of(fixes[0], "tolerance"), std::vector<double>{1e-5});
    int curve = degenerate_curve();
    const int old_curve = curve;
    const std::string curve_log = log_of([&] { EXPECT_EQ(repair_ps_curve(&curve), 0); });
    EXPECT_NE(curve, old_curve);
    EXPECT_TRUE(
        has(curve_log, "INFO : Curve " + std::to_string(old_curve) + " has 1 degeneracies\n"))
        << curve_log;
}

TEST_F(Ps_Repairs, ASelfIntersectingCurveKeepsItsTagUnlessOneCurveComesBack)
{
    // a cubic Bezier with a loop: its control polygon crosses itself
    const int dim = 3, order = 4, count = 4, nprops = 0;
    // The curve is symmetric about x = 0.5 and meets itself at (0.5, 0.375), for u near 0.067 and
    // 0.933.
    const double points[12] = {0, 0, 0, 3, 2, 0, -2, 2, 0, 1, 0, 0};
    const double knots[8] = {0, 0, 0, 0, 1, 1, 1, 1};
    int curve = 0, ifail = 0;
    CRBSPC(&dim, &order, &count, points, knots, &nprops, nullptr, &curve, &ifail);
    ASSERT_EQ(ifail, 0);
    const int before = curve;
    const std::string log = log_of([&] { EXPECT_EQ(repair_ps_curve(&curve), 0); });
    // The fix was called and did not fail, yet the old tag stays, the result is 0 and no repair is
    // claimed in the log.
    EXPECT_EQ(curve, before);
    EXPECT_TRUE(has(log, "INFO : Curve " + std::to_string(before) + " has 1 self-intersections\n"))
        << log;
    EXPECT_FALSE(has(log, "repaired")) << log;
    const std::vector<std::string> fixes = calls_of(journal(), "PK_CURVE_fix_self_int");
    ASSERT_EQ(fixes.size(), 1u);
    // a failing fix is listed
    ASSERT_EQ(kernel_inject_faults("PK_CURVE_fix_self_int=ifail:1034@1"), 0);
    // The curve still has its loop, so the second run finds it again and reaches the fix, which
    // now fails. The count of 1 below also shows that the first run listed nothing.
    repair_ps_curve(&curve);
    ASSERT_EQ(ps_issue_count(), 1);
    EXPECT_STREQ(ps_issue_text(0), "Repair Curve Issue (self-intersect) [KI_cu_self_intersect]");
}

TEST_F(Ps_Repairs, ASelfIntersectingSurfaceKeepsItsTag)
{
    // a looped cubic, symmetric about x = 0 (it passes x = 0 at u = 1/4 and 3/4 at the same
    // point), swept one unit along z: the sheet crosses itself along a line
    const int dim = 3, order_u = 4, order_v = 2, count_u = 4, count_v = 2, nprops = 0;
    // At u = 1/4 the x coordinate is (18a - 26) / 64, which is zero for a = 26/18 = 13/9. There y
    // = 1.125, as it is at u = 3/4.
    const double a = 13.0 / 9.0;
    // The four points along u come first at z = 0 and then again at z = 1, giving 4 x 2 x 3 = 24
    // values.
    const double points[24] = {-1, 0, 0, a, 2, 0, -a, 2, 0, 1, 0, 0,
                               -1, 0, 1, a, 2, 1, -a, 2, 1, 1, 0, 1};
    const double knots_u[8] = {0, 0, 0, 0, 1, 1, 1, 1}, knots_v[4] = {0, 0, 1, 1};
    int surface = 0, ifail = 0;
    CRBSPS(&dim, &order_u, &order_v, &count_u, &count_v, points, knots_u, knots_v, &nprops, nullptr,
           &surface, &ifail);
    ASSERT_EQ(ifail, 0);
    const int before = surface;
    const std::string log = log_of([&] { EXPECT_EQ(repair_ps_surface(&surface), 0); });
    EXPECT_EQ(surface, before);
    // The number of self-intersections is left open: the text before and after it is checked
    // apart.
    EXPECT_TRUE(has(log, "INFO : Surface " + std::to_string(before) + " has ")) << log;
    EXPECT_TRUE(has(log, " self-intersections\n")) << log;
    EXPECT_FALSE(has(log, "repaired")) << log;
    const std::vector<std::string> fixes = calls_of(journal(), "PK_SURF_fix_self_int");
    ASSERT_EQ(fixes.size(), 1u);
    EXPECT_EQ(input_of(fixes[0], "method"), std::vector<double>{24020});
    EXPECT_EQ(input_of(fixes[0], "tolerance"), std::vector<double>{1e-5});
}

// A failing search returns the kernel's own code, here 61, while a failing fix returns -1 and
// keeps the old tag. Of the three failures just the curve's is entered in the issue list, hence
// the count of 1 at the end.
TEST_F(Ps_Repairs, FailedFindsAndFixesGiveTheirResults)
{
    int surface = degenerate_patch();
    ASSERT_EQ(kernel_inject_faults("PK_SURF_find_degens=ifail:61@1"), 0);
    EXPECT_EQ(repair_ps_surface(&surface), 61);
    kernel_clear_faults();
    ASSERT_EQ(kernel_inject_faults("PK_SURF_fix_degens=ifail:999@1"), 0);
    const int before = surface;
    EXPECT_EQ(repair_ps_surface(&surface), -1);
    EXPECT_EQ(surface, before);
    kernel_clear_faults();
    int curve = degenerate_curve();
    ASSERT_EQ(kernel_inject_faults("PK_CURVE_fix_degens=ifail:993@1"), 0);
    EXPECT_EQ(repair_ps_curve(&curve), -1);
    ASSERT_EQ(ps_issue_count(), 1);
    EXPECT_STREQ(ps_issue_text(0), "Repair Curve Issue (fix de-gen)  [KI_cant_make_bspline]");
}

TEST_F(Ps_Repairs, EdgesFacesAndShellsOfABody)
{
    const kernel_bodies::Built box =
        kernel_bodies::solid_body(kernel_bodies::cuboid({0, 0, 0}, 1, 1, 1));
    ASSERT_NE(box.body, 0);
    // No edges or no faces is an error of its own, -1, and adds no issue.
    EXPECT_EQ(repair_ps_edge(0, nullptr), -1);
    EXPECT_EQ(repair_ps_face(0, nullptr), -1);
    EXPECT_EQ(repair_ps_edge(static_cast<int>(box.edges.size()), box.edges.data()), 0);
    EXPECT_EQ(repair_ps_shells(box.body), 0);
    EXPECT_EQ(ps_issue_count(), 0);
    // the second edge refused: told, listed, and the last edge's code returned
    ASSERT_EQ(kernel_inject_faults("PK_EDGE_repair=ifail:1013@2"), 0);
    int code = -1;
    const std::string log = log_of(
        [&] { code = repair_ps_edge(static_cast<int>(box.edges.size()), box.edges.data()); });
    EXPECT_EQ(code, 0);
    const std::string tag = std::to_string(box.edges[1]);
    EXPECT_TRUE(has(log, "INFO : Edge 1 tag " + tag + " Return code from edge repair = 1013\n"))
        << log;
    EXPECT_STREQ(ps_issue_text(0), ("Repair Edge Issue  [KI_not_on_edge] PS TAG " + tag).c_str());
    kernel_clear_faults();
    // The "@1+" makes the first call and those after it fail, so each face is refused and the last
    // one's 141 is returned.
    ASSERT_EQ(kernel_inject_faults("PK_FACE_repair=ifail:141@1+"), 0);
    const std::string faces = log_of([&] {
        EXPECT_EQ(repair_ps_face(static_cast<int>(box.faces.size()), box.faces.data()), 141);
    });
    EXPECT_TRUE(has(faces, "INFO : Self-intersection in face\n")) << faces;
    // One issue from the refused edge and one for each of the cuboid's six faces: 1 + 6 = 7.
    EXPECT_EQ(ps_issue_count(), 7);
}

// A scripted state lets the call succeed with a poor outcome: it is logged, but the result is 0
// and no issue is listed. A scripted ifail makes the call itself fail, so its code is returned and
// listed. That is why three cases leave one issue.
TEST_F(Ps_Repairs, TheShellRepairsStatusIsToldInWords)
{
    const kernel_bodies::Built box =
        kernel_bodies::solid_body(kernel_bodies::cuboid({0, 0, 0}, 1, 1, 1));
    const std::string body = std::to_string(box.body);
    const struct {
        const char* fault;
        int code;
        const char* line;
    } cases[] = {
        {"PK_BODY_repair_shells=state:24601@1", 0, " Shell repair unsuccessful\n"},
        {"PK_BODY_repair_shells=state:24602@1", 0, " Shell repair partially successful\n"},
        {"PK_BODY_repair_shells=ifail:547@1", 547, " Return code from shell repair = 547\n"},
    };
    for (const auto& c : cases) {
        ASSERT_EQ(kernel_inject_faults(c.fault), 0);
        int code = -1;
        const std::string log = log_of([&] { code = repair_ps_shells(box.body); });
        EXPECT_EQ(code, c.code);
        EXPECT_TRUE(has(log, "INFO : Body tag " + body + c.line)) << log;
        kernel_clear_faults();
    }
    ASSERT_EQ(ps_issue_count(), 1);
    EXPECT_STREQ(ps_issue_text(0), "Repair Shell Issue  [KI_non_manifold]");
}

} // namespace

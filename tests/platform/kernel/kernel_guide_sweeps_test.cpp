// A planar profile swept along a chain of guide curves (sizes in mm, held in metres): volumes by
// hand (prisms, Pappus for a profile centred on a bent guide, a translation's A x rise), a face
// giving a solid and a wire a sheet, the chain taken in any order and sense, and the refusals; a
// profile grown or shrunk in its plane, measured by the prism it then sweeps along 100.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "platform/kernel/kernel_ki.h"
#include "platform/kernel/kernel_session.h"
#include "platform/kernel/kernel_solids.h"
#include "platform/kernel/kernel_tokens.h"
#include "tests/platform/kernel/kernel_fixture.h"
#include "tests/support/kernel/kernel_bodies.h"
#include "tests/support/kernel/kernel_calls.h"
#include "tests/support/kernel/kernel_solid_calls.h"

using kernel_calls::body_type;
using kernel_calls::fault_count;
using kernel_calls::segment;
using kernel_calls::tag_list;
using kernel_solid_calls::mass_of;

namespace {

constexpr double mm = 1e-3;
constexpr double mm3 = 1e-9;

using P = std::array<double, 3>;

int seg(P a, P b)
{
    for (double& v : a) v *= mm;
    for (double& v : b) v *= mm;
    return segment(a.data(), b.data());
}

// The planar sheet of one face bounded by the loops of curves, on the plane through origin.
int sheet_of(const P& origin, const P& normal, const std::vector<std::vector<int>>& loops)
{
    const P o = {origin[0] * mm, origin[1] * mm, origin[2] * mm};
    const int surface = kernel_calls::plane(o.data(), normal.data());
    std::vector<int> lists;
    for (const std::vector<int>& l : loops) lists.push_back(tag_list(l));
    const int loops_list = tag_list(lists);
    const int spcurves = 0, check = 1, option = KI_crtsfa_repair;
    const double tolerance = 1e-8;
    int body = 0, face = 0, state = 0, ifail = 0;
    CRTSFA(&surface, &spcurves, &loops_list, &tolerance, &tolerance, &check, &option, &body, &face,
           &state, &ifail);
    EXPECT_EQ(ifail, 0);
    EXPECT_EQ(state, KI_face_ok);
    return body;
}

// The square of side 10 in z = 0 centred on the origin.
std::vector<int> square_loop()
{
    const P c[5] = {{-5, -5, 0}, {5, -5, 0}, {5, 5, 0}, {-5, 5, 0}, {-5, -5, 0}};
    std::vector<int> loop;
    for (int i = 0; i < 4; ++i) loop.push_back(seg(c[i], c[i + 1]));
    return loop;
}

int circle(const P& centre, const P& normal, double radius)
{
    const P c = {centre[0] * mm, centre[1] * mm, centre[2] * mm};
    const double r = radius * mm;
    int curve = 0, ifail = 0;
    CRCICU(c.data(), normal.data(), &r, &curve, &ifail);
    EXPECT_EQ(ifail, 0);
    return curve;
}

// The quarter circle of radius 20 in the XZ plane from (20, 0, 20) round to the origin, its
// centre (20, 0, 0): it starts at the end away from a profile at the origin.
int quarter_arc()
{
    const P c = {20 * mm, 0, 0}, up = {0, -1, 0};
    const double r = 20 * mm;
    int full = 0, arc = 0, ifail = 0;
    CRCICU(c.data(), up.data(), &r, &full, &ifail);
    const double ends[6] = {20 * mm, 0, 20 * mm, 0, 0, 0};
    const int two = 2;
    CRCUPC(&full, &two, ends, &arc, &ifail);
    EXPECT_EQ(ifail, 0);
    return arc;
}

int wire_of(int curve)
{
    const int noptions = 0;
    int body = 0, ifail = 0;
    CRBYGE(&curve, &noptions, nullptr, nullptr, &body, &ifail);
    EXPECT_EQ(ifail, 0);
    return body;
}

std::array<double, 6> box_mm(int entity)
{
    std::array<double, 6> box{};
    int ifail = 0;
    ENBXEN(&entity, box.data(), &ifail);
    EXPECT_EQ(ifail, 0);
    for (double& v : box) v /= mm;
    return box;
}

using GuideSweep = Kernel_Test;

TEST_F(GuideSweep, AFaceSweptAlongItsGuideIsASolidOfTheHandComputedVolume)
{
    const double pi = M_PI;
    struct Case {
        const char* what;
        bool disc;
        int attitude;
        std::vector<std::vector<P>> guide; // polylines; empty: the quarter arc
        double volume;
    } cases[] = {
        {"square along a line", false, KI_sweep_follow_guide, {{{0, 0, 0}, {0, 0, 100}}}, 10000},
        // Mitred at the knee: the wedges on the two sides of a centred profile cancel.
        {"square round a knee",
         false,
         KI_sweep_follow_guide,
         {{{0, 0, 0}, {0, 0, 50}}, {{0, 0, 50}, {50, 0, 50}}},
         10000},
        {"disc along a line", true, KI_sweep_follow_guide, {{{0, 0, 0}, {0, 0, 100}}}, 2500 * pi},
        {"disc round the arc (Pappus)", true, KI_sweep_follow_guide, {}, 25 * pi * 10 * pi},
        // Kept level, the square rises 20 along the arc: area x rise.
        {"square moved along the arc", false, KI_sweep_fixed, {}, 100 * 20},
    };
    for (const Case& c : cases) {
        const int profile =
            c.disc ? sheet_of({0, 0, 0}, {0, 0, 1}, {{circle({0, 0, 0}, {0, 0, 1}, 5)}})
                   : sheet_of({0, 0, 0}, {0, 0, 1}, {square_loop()});
        std::vector<int> curves;
        for (const std::vector<P>& s : c.guide) curves.push_back(seg(s[0], s[1]));
        if (c.guide.empty()) curves.push_back(quarter_arc());
        ASSERT_EQ(kernel_sweep_along_guide(profile, static_cast<int>(curves.size()), curves.data(),
                                           c.attitude, 0),
                  0)
            << c.what;
        EXPECT_EQ(body_type(profile), KI_body_solid) << c.what;
        EXPECT_EQ(fault_count(profile), 0) << c.what;
        EXPECT_NEAR(mass_of(profile).volume / mm3, c.volume, c.volume * 2e-3) << c.what;
    }
}

TEST_F(GuideSweep, AnAnnulusGivesATubeAndTheFixedAttitudeStaysLevel)
{
    // The hole's loop runs the other way round.
    const int annulus =
        sheet_of({0, 0, 0}, {0, 0, 1},
                 {{circle({0, 0, 0}, {0, 0, 1}, 5)}, {circle({0, 0, 0}, {0, 0, -1}, 2)}});
    const int line = seg({0, 0, 0}, {0, 0, 100});
    ASSERT_EQ(kernel_sweep_along_guide(annulus, 1, &line, KI_sweep_follow_guide, 0), 0);
    EXPECT_NEAR(mass_of(annulus).volume / mm3, M_PI * 21 * 100, 1e-2);
    // Along the arc the fixed square ends level at z = 20; turned with the arc it would end
    // upright, spanning z 15..25 at x = 20.
    const int square = sheet_of({0, 0, 0}, {0, 0, 1}, {square_loop()});
    const int arc = quarter_arc();
    ASSERT_EQ(kernel_sweep_along_guide(square, 1, &arc, KI_sweep_fixed, 0), 0);
    const std::array<double, 6> box = box_mm(square);
    EXPECT_NEAR(box[2], 0, 1e-4);
    EXPECT_NEAR(box[5], 20, 1e-4);
    EXPECT_NEAR(box[3], 25, 1e-4);
}

TEST_F(GuideSweep, AWireProfileGivesASheetAndTheChainIsTakenInAnyOrderAndSense)
{
    // A line swept up 30 along two pieces given in every order and sense: each joins the chain
    // at its tail or its head, and the chain runs from the end at the profile.
    const std::pair<P, P> low = {{0, 0, 0}, {0, 0, 10}}, high = {{0, 0, 10}, {0, 0, 30}};
    const auto flip = [](std::pair<P, P> p) { return std::pair<P, P>{p.second, p.first}; };
    const std::vector<std::pair<P, P>> orders[] = {
        {low, high}, {flip(high), flip(low)}, {high, low}, {high, flip(low)}, {flip(low), high}};
    for (size_t k = 0; k < std::size(orders); ++k) {
        const int profile = wire_of(seg({0, 0, 0}, {10, 0, 0}));
        std::vector<int> guide;
        for (const auto& [a, b] : orders[k]) guide.push_back(seg(a, b));
        ASSERT_EQ(kernel_sweep_along_guide(profile, 2, guide.data(), KI_sweep_follow_guide, 0), 0)
            << k;
        EXPECT_EQ(body_type(profile), KI_body_sheet) << k;
        const std::array<double, 6> box = box_mm(profile);
        EXPECT_NEAR(box[2], 0, 1e-4) << k;
        EXPECT_NEAR(box[5], 30, 1e-4) << k;
        EXPECT_NEAR(box[3], 10, 1e-4) << k;
    }
}

TEST_F(GuideSweep, RefusalsChangeNothing)
{
    const int line = seg({0, 0, 0}, {0, 0, 100});
    const int apart[2] = {line, seg({0, 0, 101}, {0, 0, 200})};
    const int unbounded = [] {
        const double o[3] = {0, 0, 0}, d[3] = {0, 0, 1};
        return kernel_calls::line(o, d);
    }();
    const int bent = wire_of(seg({0, 0, 0}, {10, 0, 0}));
    struct Case {
        const char* what;
        int n;
        const int* curves;
        int attitude;
        int code;
    } cases[] = {
        {"a gap in the guide", 2, apart, KI_sweep_follow_guide, KI_guide_not_connected},
        {"an unbounded guide", 1, &unbounded, KI_sweep_follow_guide, KI_bad_argument},
        {"no guide", 0, &line, KI_sweep_follow_guide, KI_bad_argument},
        {"a profile as guide", 1, &bent, KI_sweep_follow_guide, KI_wrong_class},
        {"an unknown attitude", 1, &line, KI_sweep_fixed + 7, KI_bad_argument},
    };
    for (const Case& c : cases) {
        const int square = sheet_of({0, 0, 0}, {0, 0, 1}, {square_loop()});
        EXPECT_EQ(kernel_sweep_along_guide(square, c.n, c.curves, c.attitude, 0), c.code) << c.what;
        EXPECT_EQ(body_type(square), KI_body_sheet) << c.what;
    }
    // A wire bent out of one plane (three lines scribed on a minimum body) is no profile.
    int wire = 0, vertex = 0, ifail = 0;
    CRMINO(&wire, &vertex, &ifail);
    const P bends[4] = {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {10, 10, 10}};
    for (int i = 0; i < 3; ++i) {
        const P a = {bends[i][0] * mm, bends[i][1] * mm, bends[i][2] * mm};
        const P b = {bends[i + 1][0] * mm, bends[i + 1][1] * mm, bends[i + 1][2] * mm};
        int curve = segment(a.data(), b.data()), edge = 0;
        SCRIBE(&wire, &curve, a.data(), b.data(), &edge, &ifail);
        ASSERT_EQ(ifail, 0);
    }
    ASSERT_EQ(body_type(wire), KI_body_wire);
    EXPECT_EQ(kernel_sweep_along_guide(wire, 1, &line, KI_sweep_follow_guide, 0),
              KI_profile_not_planar);
    // A sheet of more than one face is none either.
    const int box =
        kernel_bodies::sheet_body(kernel_bodies::cuboid({0, 0, 0}, 10 * mm, 10 * mm, 10 * mm)).body;
    EXPECT_EQ(kernel_sweep_along_guide(box, 1, &line, KI_sweep_follow_guide, 0), KI_sweep_failed);
    // A solid is no profile.
    const int square = sheet_of({0, 0, 0}, {0, 0, 1}, {square_loop()});
    ASSERT_EQ(kernel_sweep_along_guide(square, 1, &line, KI_sweep_follow_guide, 0), 0);
    EXPECT_EQ(kernel_sweep_along_guide(square, 1, &line, KI_sweep_follow_guide, 0), KI_solid_body);
}

// Guide ends 0.01 apart join when the caller lets gaps of 0.02 close, not at the engine's own.
TEST_F(GuideSweep, GuideEndsJoinAcrossTheGapTheCallerAllows)
{
    const int guide[2] = {seg({0, 0, 0}, {0, 0, 50}), seg({0, 0, 50.01}, {0, 0, 100})};
    struct Case {
        double gap;
        int code;
    } cases[] = {{0, KI_guide_not_connected},
                 {0.005 * mm, KI_guide_not_connected},
                 {0.02 * mm, 0},
                 {-1 * mm, KI_bad_argument},
                 {2, KI_bad_argument}};
    for (const Case& c : cases) {
        const int square = sheet_of({0, 0, 0}, {0, 0, 1}, {square_loop()});
        EXPECT_EQ(kernel_sweep_along_guide(square, 2, guide, KI_sweep_follow_guide, c.gap), c.code)
            << c.gap;
        if (c.code == 0) {
            EXPECT_NEAR(mass_of(square).volume / mm3, 10000, 1);
        }
    }
}

TEST_F(GuideSweep, JournalAndInjectedFault)
{
    const int square = sheet_of({0, 0, 0}, {0, 0, 1}, {square_loop()});
    const int line = seg({0, 0, 0}, {0, 0, 100});
    ASSERT_EQ(kernel_inject_faults("kernel_sweep_along_guide=ifail:1209@1"), 0);
    EXPECT_EQ(kernel_sweep_along_guide(square, 1, &line, KI_sweep_follow_guide, 0),
              KI_sweep_failed);
    EXPECT_EQ(body_type(square), KI_body_sheet);
    kernel_journal_clear();
    ASSERT_EQ(kernel_sweep_along_guide(square, 1, &line, KI_sweep_fixed, 0), 0);
    const std::string journal = kernel_journal_text();
    EXPECT_NE(journal.find("kernel_sweep_along_guide"), std::string::npos) << journal;
    EXPECT_NE(journal.find("attitude=" + std::to_string(KI_sweep_fixed)), std::string::npos)
        << journal;
}

// The L of side 20 with the quarter of 10 at (20, 20) taken away, anticlockwise in z = 0.
std::vector<int> l_loop()
{
    const P c[7] = {{0, 0, 0},   {20, 0, 0}, {20, 10, 0}, {10, 10, 0},
                    {10, 20, 0}, {0, 20, 0}, {0, 0, 0}};
    std::vector<int> loop;
    for (int i = 0; i < 6; ++i) loop.push_back(seg(c[i], c[i + 1]));
    return loop;
}

// Each loop moves out of the face by the distance: the outside grows, a hole shrinks, corners
// stay sharp. Measured as the prism the profile sweeps along a line of 100.
TEST_F(GuideSweep, AnOffsetProfileGrowsItsOutsideAndShrinksItsHoles)
{
    const double pi = M_PI;
    struct Case {
        const char* what;
        int shape; // 0 the square, 1 the square with a hole of radius 2, 2 a disc of radius 5,
                   // 3 an L of 20 less a quarter of 10 (a corner turned in)
        double distance;
        double area;
    } cases[] = {
        {"square out by 1", 0, 1, 144},
        {"square in by 2", 0, -2, 36},
        {"square by 0", 0, 0, 100},
        {"holed square out by 1", 1, 1, 144 - pi},
        {"holed square in by 1", 1, -1, 64 - 9 * pi},
        {"disc out by 1", 2, 1, 36 * pi},
        {"L out by 1", 3, 1, 22 * 22 - 10 * 10},
        {"L in by 1", 3, -1, 18 * 18 - 10 * 10},
    };
    for (const Case& c : cases) {
        std::vector<std::vector<int>> loops{square_loop()};
        if (c.shape == 1) loops.push_back({circle({0, 0, 0}, {0, 0, -1}, 2)});
        if (c.shape == 2) loops = {{circle({0, 0, 0}, {0, 0, 1}, 5)}};
        if (c.shape == 3) loops = {l_loop()};
        const int profile = sheet_of({0, 0, 0}, {0, 0, 1}, loops);
        ASSERT_EQ(kernel_offset_profile(profile, c.distance * mm), 0) << c.what;
        EXPECT_EQ(body_type(profile), KI_body_sheet) << c.what;
        const int line = seg({0, 0, 0}, {0, 0, 100});
        ASSERT_EQ(kernel_sweep_along_guide(profile, 1, &line, KI_sweep_follow_guide, 0), 0)
            << c.what;
        EXPECT_NEAR(mass_of(profile).volume / mm3, c.area * 100, c.area * 100 * 1e-4) << c.what;
    }
}

// An offset that closes a loop (the square in by its half side or more, the hole of radius 2
// out by 2) or takes a hole out through the outside is refused and leaves the profile as it
// was; so are other bodies and distances.
TEST_F(GuideSweep, AnOffsetThatCollapsesALoopIsRefused)
{
    struct Case {
        const char* what;
        bool holed;
        double distance;
    } cases[] = {
        {"square in by 5", false, -5},
        {"square in by 6", false, -6},
        {"hole out by 2", true, 2},
        {"hole out by 3", true, 3},
        // The outside shrunk to 2 x 2, the hole grown to radius 6 through it.
        {"hole through the outside", true, -4},
    };
    for (const Case& c : cases) {
        std::vector<std::vector<int>> loops{square_loop()};
        if (c.holed) loops.push_back({circle({0, 0, 0}, {0, 0, -1}, 2)});
        const int profile = sheet_of({0, 0, 0}, {0, 0, 1}, loops);
        EXPECT_EQ(kernel_offset_profile(profile, c.distance * mm), KI_profile_offset_failed)
            << c.what;
        const int line = seg({0, 0, 0}, {0, 0, 100});
        ASSERT_EQ(kernel_sweep_along_guide(profile, 1, &line, KI_sweep_follow_guide, 0), 0)
            << c.what;
        const double area = c.holed ? 100 - 4 * M_PI : 100;
        EXPECT_NEAR(mass_of(profile).volume / mm3, area * 100, area * 100 * 1e-4) << c.what;
    }
    // A loop of an arc and a line is not one the offset takes.
    const int arc = quarter_arc();
    const int d_shape = sheet_of({0, 0, 0}, {0, -1, 0}, {{arc, seg({0, 0, 0}, {20, 0, 20})}});
    EXPECT_EQ(kernel_offset_profile(d_shape, 1 * mm), KI_profile_offset_failed);
    const int square = sheet_of({0, 0, 0}, {0, 0, 1}, {square_loop()});
    EXPECT_EQ(kernel_offset_profile(square, NAN), KI_bad_argument);
    EXPECT_EQ(kernel_offset_profile(square, INFINITY), KI_bad_argument);
    const int wire = wire_of(seg({0, 0, 0}, {10, 0, 0}));
    EXPECT_EQ(kernel_offset_profile(wire, 1 * mm), KI_wrong_class);
    const int line = seg({0, 0, 0}, {0, 0, 100});
    ASSERT_EQ(kernel_sweep_along_guide(square, 1, &line, KI_sweep_follow_guide, 0), 0);
    EXPECT_EQ(kernel_offset_profile(square, 1 * mm), KI_wrong_class);
    const int box =
        kernel_bodies::sheet_body(kernel_bodies::cuboid({0, 0, 0}, 10 * mm, 10 * mm, 10 * mm)).body;
    EXPECT_EQ(kernel_offset_profile(box, 1 * mm), KI_profile_offset_failed);
}

} // namespace

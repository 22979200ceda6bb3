// The check of created angular dimensions: NX's angle text in degrees or radians against the
// neutral angle, the radius ratio of the two dimension arcs (skipped while either is missing), the
// arrows paired and tested for angles that divide a turn or always with KWL_CHECK_ARROW_POS, the
// limits of the qex variables; the move of a far text towards the dimension arc.
#include <cmath>
#include <string>

#include "nx/write/dimensions/associative/angular_check.h"
#include "nx/write/settings/nx_write_settings.h"
#include "runtime/messages.h"
#include "runtime/settings.h"
#include "tests/nx/write/dimensions/associative/check_fixture.h"

namespace {

using check_test::Check_Test;
using check_test::end_of;
using check_test::Record;
using writer_test::has;

const double PI = 4 * std::atan(1.0);
const double NO_OFFSET[2] = {0, 0};

double radians(double degrees)
{
    return degrees * PI / 180;
}

// --- The value test (no arc, no arrows: nothing else can fail)

TEST_F(Check_Test, AngularValueInDegreesOrRadians)
{
    struct Case {
        const char* what;
        double value;
        const char* units;
        double factor;
        const char* nx_text;
        int expected;
    };
    const Case cases[] = {
        {"degrees", PI / 4, "MM", 1, "45", ANGULAR_CHECK_ACCEPTED},
        {"degrees with places", PI / 4, "MM", 1, "45.00", ANGULAR_CHECK_ACCEPTED},
        {"radians to 4 places", PI / 4, "MM", 1, "0.7854", ANGULAR_CHECK_ACCEPTED},
        {"radians to 3 places", PI / 4, "MM", 1, "0.785", ANGULAR_CHECK_VALUE},
        {"degrees off by 0.01", PI / 4, "MM", 1, "44.99", ANGULAR_CHECK_VALUE},
        {"no number", PI / 4, "MM", 1, "ABC", ANGULAR_CHECK_VALUE},
        {"inch units in a mm model", 1.0, "IN", 1, "0.0394", ANGULAR_CHECK_ACCEPTED},
        {"mm units in a mm model", 1.0, "MM", 1, "0.0394", ANGULAR_CHECK_VALUE},
        {"mm units in an inch model", 1.0, "MM", 25.4, "25.4", ANGULAR_CHECK_ACCEPTED},
        {"not a number", NAN, "MM", 1, "45", ANGULAR_CHECK_VALUE},
    };
    for (const Case& c : cases) {
        units_factor = c.factor;
        Record r;
        r.value(c.value).units(c.units);
        EXPECT_EQ(check_created_angular_dim(r.get(), note({c.nx_text}), NO_OFFSET), c.expected)
            << c.what;
    }
}

TEST_F(Check_Test, AngularWithoutValueOrTextIsAValueMismatch)
{
    Record no_value;
    EXPECT_EQ(check_created_angular_dim(no_value.get(), note({"45"}), NO_OFFSET),
              ANGULAR_CHECK_VALUE);
    EXPECT_EQ(check_created_angular_dim(nullptr, note({"45"}), NO_OFFSET), ANGULAR_CHECK_VALUE);
    Record r;
    r.value(PI / 4);
    EXPECT_EQ(check_created_angular_dim(r.get(), note({}), NO_OFFSET), ANGULAR_CHECK_VALUE);
    EXPECT_EQ(check_created_angular_dim(r.get(), NULL_TAG, NO_OFFSET), ANGULAR_CHECK_VALUE);
    // The last text read counts; one without a number leaves the number before it.
    EXPECT_EQ(check_created_angular_dim(r.get(), note({"30", "45"}), NO_OFFSET),
              ANGULAR_CHECK_ACCEPTED);
    EXPECT_EQ(check_created_angular_dim(r.get(), note({"45", "X"}), NO_OFFSET),
              ANGULAR_CHECK_ACCEPTED);
}

// --- The arrow tests. A note has no arrows and no arc: NX's arrows are both at (0, 0) and its arc
// radius 0, which leaves the radius test out.

TEST_F(Check_Test, ArrowsTestedForAnglesThatDivideATurn)
{
    struct Case {
        const char* what;
        int degrees;
        double off; // how far each neutral arrow is from (0, 0)
        bool check_arrow_pos;
        const char* arrow_tol; // KWL_ANGULAR_DIM_ARROW_TOL, or null
        bool qex;
        int expected;
    };
    const Case cases[] = {
        {"45: 3.5 is within 0.35 of 10", 45, 3.5, false, nullptr, false, ANGULAR_CHECK_ACCEPTED},
        {"45: 3.6 is not", 45, 3.6, false, nullptr, false, ANGULAR_CHECK_ARROWS},
        {"90 divides a turn", 90, 3.6, false, nullptr, false, ANGULAR_CHECK_ARROWS},
        {"50 does not", 50, 3.6, false, nullptr, false, ANGULAR_CHECK_ACCEPTED},
        {"50 with KWL_CHECK_ARROW_POS", 50, 3.6, true, nullptr, false, ANGULAR_CHECK_ARROWS},
        {"50 with KWL_CHECK_ARROW_POS, within", 50, 3.5, true, nullptr, false,
         ANGULAR_CHECK_ACCEPTED},
        {"a wider tolerance with qex", 45, 3.6, false, "0.4", true, ANGULAR_CHECK_ACCEPTED},
        {"a wider tolerance without qex", 45, 3.6, false, "0.4", false, ANGULAR_CHECK_ARROWS},
        {"a narrower tolerance with qex, always", 50, 3.5, true, "0.3", true, ANGULAR_CHECK_ARROWS},
    };
    for (const Case& c : cases) {
        if (c.check_arrow_pos) set_env("KWL_CHECK_ARROW_POS", "1");
        if (c.arrow_tol != nullptr) set_env("KWL_ANGULAR_DIM_ARROW_TOL", c.arrow_tol);
        nx_write_settings.qex = c.qex ? 1 : 0;
        // The drawing's corner at (100, 50): the neutral arrows are taken back by it.
        const double offset[2] = {100, 50};
        Record r;
        r.value(c.degrees).arc(100, 50, 10).arrow(100 + c.off, 50).arrow(100, 50 - c.off);
        EXPECT_EQ(check_created_angular_dim(r.get(), note({std::to_string(c.degrees)}), offset),
                  c.expected)
            << c.what;
        unsetenv("KWL_CHECK_ARROW_POS");
        unsetenv("KWL_ANGULAR_DIM_ARROW_TOL");
        read_nx_write_environment();
    }
}

TEST_F(Check_Test, ArcRadiusIsReadOnlyFromAnArcAndAFirstArrowIsKeptByLaterOnes)
{
    // The first graphic a line: no radius, so no arrow distance is within the limit.
    Record line_first;
    line_first.value(PI / 2);
    quillon_test::add_graphics(line_first.get(), quillon_test::line_of(0, 0, 1, 1));
    line_first.arrow(0.5, 0).arrow(0, 0.5);
    EXPECT_EQ(check_created_angular_dim(line_first.get(), note({"90"}), NO_OFFSET),
              ANGULAR_CHECK_ARROWS);

    // Arrow 1 is the first arrow; arrow 2 the last (a cross between them is no arrow).
    Record r;
    r.value(PI / 2).arc(0, 0, 10).arrow(1, 0).arrow(50, 0).arrow(0, 1);
    quillon_test::add_symbol(r.get(), TERM_CROSS, TERM_VARIANT_NONE, 90, 90);
    EXPECT_EQ(check_created_angular_dim(r.get(), note({"90"}), NO_OFFSET), ANGULAR_CHECK_ACCEPTED);
}

TEST_F(Check_Test, ArrowErrorChannelFollowsTheTest)
{
    progress_log.debug_on = 0;
    Record divides;
    divides.value(45).arc(0, 0, 10).arrow(5, 0).arrow(0, 5);
    const std::string quiet = messages([&] {
        EXPECT_EQ(check_created_angular_dim(divides.get(), note({"45"}), NO_OFFSET),
                  ANGULAR_CHECK_ARROWS);
    });
    EXPECT_FALSE(has(quiet, "Arrow position differs")) << "the debug channel's";

    set_env("KWL_CHECK_ARROW_POS", "1");
    Record other;
    other.value(50).arc(0, 0, 10).arrow(5, 0).arrow(0, 5);
    const std::string info = messages([&] {
        EXPECT_EQ(check_created_angular_dim(other.get(), note({"50"}), NO_OFFSET),
                  ANGULAR_CHECK_ARROWS);
    });
    EXPECT_TRUE(
        has(info, "<DIM_INFO> - Error - Arrow position differs significantly from original\n"))
        << "the info channel's";
}

TEST_F(Check_Test, QexLimitsAreAnnounced)
{
    set_env("KWL_ANGULAR_DIM_TOL", "3");
    set_env("KWL_ANGULAR_DIM_ARROW_TOL", "0.5");
    Record r;
    r.value(45).arc(0, 0, 10);
    const tag_t n = note({"45"});
    const std::string off = messages([&] { check_created_angular_dim(r.get(), n, NO_OFFSET); });
    EXPECT_FALSE(has(off, "Angular dim tolerance set"));
    EXPECT_FALSE(has(off, "Angular dim arrow tolerance set"));
    nx_write_settings.qex = 1;
    const std::string on = messages([&] { check_created_angular_dim(r.get(), n, NO_OFFSET); });
    EXPECT_TRUE(has(on, "<INFO> - Angular dim tolerance set to '3.000000' of radius diff\n"));
    EXPECT_TRUE(has(on, "<INFO> - Angular dim arrow tolerance set to '0.500000' of arc radius\n"));
}

TEST_F(Check_Test, NoArcReadBackSkipsTheRadiusTest)
{
    // A neutral arc of 10 and none created: the ratio would divide by 0.
    Record r;
    r.value(50).arc(0, 0, 10);
    EXPECT_EQ(check_created_angular_dim(r.get(), note({"50"}), NO_OFFSET), ANGULAR_CHECK_ACCEPTED);
}

TEST_F(Check_Test, AngularTracesOnTheirChannels)
{
    set_env("KWL_DEBUG", "1");
    Record r;
    r.value(50).arc(0, 0, 10).arrow(3, 4).arrow(6, 8);
    const tag_t n = note({"50"});
    const std::string traced = messages([&] { check_created_angular_dim(r.get(), n, NO_OFFSET); });
    EXPECT_TRUE(has(traced, "<DIM_INFO> - Original Angular dim info\n"));
    EXPECT_TRUE(has(traced, "<DIM_INFO> - Arc radius = 10.000000\n"));
    EXPECT_TRUE(has(traced, "<DIM_INFO> - Arrow 1 pos = 3.000000 4.000000\n"));
    EXPECT_TRUE(has(traced, "<DIM_INFO> - Arrow 2 pos = 6.000000 8.000000\n"));
    EXPECT_TRUE(has(traced, "Dimension " + std::to_string(static_cast<int>(n)) +
                                " Part 1 Type 3 Modifier 1 Nlines 1\n"));
    EXPECT_TRUE(has(traced, ".............Text Line = 50 (2 characters)\n"));
    EXPECT_TRUE(has(traced, ".............Dim value = 50.000000, rad_dim_value = 0.872665\n"));
    // Created arrows at (0, 0): 5 from arrow 1 either way, so arrow 1 pairs with created arrow 2.
    EXPECT_TRUE(has(traced, "<DIM_INFO> - Dist1 = 5.000000, dist1a = 5.000000\n"));
    EXPECT_TRUE(has(traced, "<DIM_INFO> - Dist between arrow 2 = 10.000000\n"));

    progress_log.write_ents_on = 0;
    const std::string no_write =
        messages([&] { check_created_angular_dim(r.get(), n, NO_OFFSET); });
    EXPECT_FALSE(has(no_write, "Text Line")) << "the write channel's";
    EXPECT_TRUE(has(no_write, "<DIM_INFO> - Original Angular dim info\n"));
}

// --- Against the stand-in's dimensions, made in the model (the WCS plane): an angle between a line
// along x and one at 45 degrees, both from (0, 0), its text on the bisector at 10 (so NX's arc
// has radius 10 about (0, 0) and its arrows at (10, 0) and (7.07, 7.07)); a horizontal distance.

tag_t line_from_origin(double degrees, double length)
{
    UF_CURVE_line_s l;
    l.end_point[0] = length * std::cos(radians(degrees));
    l.end_point[1] = length * std::sin(radians(degrees));
    tag_t t = NULL_TAG;
    EXPECT_EQ(UF_CURVE_create_line(&l, &t), 0);
    return t;
}

// The minor angle between a line along x and one at the degrees, its text on the bisector.
tag_t angle_of(double degrees, double text_radius)
{
    UF_DRF_object_s first = end_of(line_from_origin(0, 20), NX_DRF_END_LAST);
    UF_DRF_object_s second = end_of(line_from_origin(degrees, 20), NX_DRF_END_LAST);
    double origin[3] = {text_radius * std::cos(radians(degrees / 2)),
                        text_radius * std::sin(radians(degrees / 2)), 0};
    tag_t dim = NULL_TAG;
    UF_DRF_text_s text; // NX's own value text
    EXPECT_EQ(UF_DRF_create_angular_dim(NX_ANGULAR_MINOR, &first, &second, &text, origin, &dim), 0);
    return dim;
}

TEST_F(Check_Test, CreatedAngleArcAndArrowsAgainstTheNeutralOnes)
{
    const double c45 = 10 * std::cos(radians(45));
    struct Case {
        const char* what;
        double radius;             // the neutral arc's
        double a1x, a1y, a2x, a2y; // the neutral arrows
        const char* ratio;         // KWL_ANGULAR_DIM_TOL with qex, or null
        int expected;
    };
    const Case cases[] = {
        {"the same arc and arrows", 10, 10, 0, c45, c45, nullptr, ANGULAR_CHECK_ACCEPTED},
        {"arrows in the other order", 10, c45, c45, 10, 0, nullptr, ANGULAR_CHECK_ACCEPTED},
        {"a neutral arc 2.5 times smaller", 4, 10, 0, c45, c45, nullptr, ANGULAR_CHECK_RADIUS},
        {"a neutral arc 2.5 times larger", 25, 10, 0, c45, c45, nullptr, ANGULAR_CHECK_RADIUS},
        {"twice as large is within the ratio", 20, 10, 0, c45, c45, nullptr,
         ANGULAR_CHECK_ACCEPTED},
        {"a ratio of 3 with qex", 4, 10, 0, c45, c45, "3", ANGULAR_CHECK_ACCEPTED},
        {"an arrow 3.4 off", 10, 10, 3.4, c45, c45, nullptr, ANGULAR_CHECK_ACCEPTED},
        {"an arrow 3.6 off", 10, 10, 3.6, c45, c45, nullptr, ANGULAR_CHECK_ARROWS},
        {"the second arrow 3.6 off", 10, 10, 0, c45 + 3.6, c45, nullptr, ANGULAR_CHECK_ARROWS},
    };
    const tag_t dim = angle_of(45, 10);
    // The drawing's corner at (100, 50): the neutral positions are taken back by it.
    const double offset[2] = {100, 50};
    for (const Case& c : cases) {
        if (c.ratio != nullptr) set_env("KWL_ANGULAR_DIM_TOL", c.ratio);
        nx_write_settings.qex = c.ratio != nullptr ? 1 : 0;
        Record r;
        r.value(45).arc(100, 50, c.radius);
        r.arrow(100 + c.a1x, 50 + c.a1y).arrow(100 + c.a2x, 50 + c.a2y);
        EXPECT_EQ(check_created_angular_dim(r.get(), dim, offset), c.expected) << c.what;
        unsetenv("KWL_ANGULAR_DIM_TOL");
        read_nx_write_environment();
    }
}

TEST_F(Check_Test, CreatedAngleItemsAreTracedOnTheWriteChannel)
{
    const tag_t dim = angle_of(45, 10);
    Record r;
    r.value(PI / 4).arc(0, 0, 10).arrow(10, 0).arrow(7.0710678, 7.0710678);
    const std::string text =
        messages([&] { EXPECT_EQ(check_created_angular_dim(r.get(), dim, NO_OFFSET), 0); });
    const std::string label = "Dimension " + std::to_string(static_cast<int>(dim));
    EXPECT_TRUE(has(text, label + " Part 1 Type 4 Modifier 1\n")) << text;
    EXPECT_TRUE(has(text, label + " Part 1 Type 2 Modifier 1 Nsegs 1\n")) << text;
    EXPECT_TRUE(has(text, ".............Origin X = 10, Y = 0, Angle = ")) << text;
    EXPECT_TRUE(has(text, ".............Origin X = 0, Y = 0, Angle = 10\n")) << text;
}

TEST_F(Check_Test, NoNeutralArcSkipsTheRadiusTest)
{
    // NX's arc has radius 10, the neutral record none: the ratio would divide by 0. 50 degrees:
    // no arrow test either.
    const tag_t dim = angle_of(50, 10);
    Record r;
    r.value(50);
    EXPECT_EQ(check_created_angular_dim(r.get(), dim, NO_OFFSET), ANGULAR_CHECK_ACCEPTED);
    r.arc(0, 0, 30); // a neutral arc makes the test run
    EXPECT_EQ(check_created_angular_dim(r.get(), dim, NO_OFFSET), ANGULAR_CHECK_RADIUS);
}

// --- adjust_angular_text_origin

TEST_F(Check_Test, FarTextMovesHalfWayTowardsTheArc)
{
    constexpr double UNSET = -7;
    struct Case {
        const char* what;
        double cx, cy, radius;
        bool leader;
        double x, y;
        double new_x, new_y, distance;
    };
    const Case cases[] = {
        {"30 from an arc of 10: to 20", 0, 0, 10, true, 30, 0, 20, 0, 20},
        {"along the ray from the centre", 5, 5, 10, true, 5, 35, 5, 25, 20},
        {"inside the arc", 0, 0, 10, true, 0, 2, 0, 6, 6},
        {"10.5 from it: stays", 0, 0, 10, true, 0, 10.5, 0, 10.5, 10.5},
        {"no leader: stays", 0, 0, 10, false, 30, 0, 30, 0, 30},
        {"on the centre: no ray, stays", 3, 4, 10, true, 3, 4, 3, 4, 0},
        {"an arc of no radius", 0, 0, 0, true, 8, 0, 4, 0, 4},
        {"a negative radius: nothing", 0, 0, -1, true, 30, 0, 30, 0, UNSET},
    };
    for (const Case& c : cases) {
        Record r;
        r.arc(c.cx, c.cy, c.radius);
        if (c.leader)
            quillon_test::add_graphics(r.get(),
                                       quillon_test::line_of(0, 0, 1, 1, DIM2_ROLE_LEADER));
        double origin[2] = {c.x, c.y};
        double distance = UNSET;
        EXPECT_EQ(adjust_angular_text_origin(r.get(), origin, &distance), 0);
        EXPECT_NEAR(origin[0], c.new_x, 1e-9) << c.what;
        EXPECT_NEAR(origin[1], c.new_y, 1e-9) << c.what;
        EXPECT_NEAR(distance, c.distance, 1e-9) << c.what;
    }
}

TEST_F(Check_Test, OnlyADimensionArcIsTheArc)
{
    constexpr double UNSET = -7;
    double origin[2] = {30, 0};
    double distance = UNSET;
    Record none;
    EXPECT_EQ(adjust_angular_text_origin(none.get(), origin, &distance), 0);
    EXPECT_EQ(distance, UNSET);

    // An extension arc and a leader line come first; the dimension arc after them is used.
    Record r;
    GCO_Dim2_Graphics* extension = quillon_test::arc_of(0, 0, 100, 0, 1);
    extension->type = DIM2_ROLE_EXTENSION;
    quillon_test::add_graphics(r.get(), extension);
    quillon_test::add_graphics(r.get(), quillon_test::line_of(0, 0, 1, 1, DIM2_ROLE_LEADER));
    r.arc(0, 0, 10);
    EXPECT_EQ(adjust_angular_text_origin(r.get(), origin, &distance), 0);
    EXPECT_NEAR(origin[0], 20, 1e-9);
    EXPECT_NEAR(distance, 20, 1e-9);

    Record leader_only;
    quillon_test::add_graphics(leader_only.get(),
                               quillon_test::line_of(0, 0, 1, 1, DIM2_ROLE_LEADER));
    origin[0] = 30;
    distance = UNSET;
    EXPECT_EQ(adjust_angular_text_origin(leader_only.get(), origin, &distance), 0);
    EXPECT_EQ(origin[0], 30);
    EXPECT_EQ(distance, UNSET);
    EXPECT_EQ(adjust_angular_text_origin(nullptr, origin, &distance), 0);
}

TEST_F(Check_Test, TextMoveIsTraced)
{
    set_env("KWL_DEBUG", "1");
    Record r;
    r.arc(0, 0, 10);
    quillon_test::add_graphics(r.get(), quillon_test::line_of(0, 0, 1, 1, DIM2_ROLE_LEADER));
    double origin[2] = {30, 0};
    double distance = 0;
    const std::string traced =
        messages([&] { adjust_angular_text_origin(r.get(), origin, &distance); });
    EXPECT_TRUE(has(traced, "<DIM_INFO> - Text origin = 30.000000 0.000000\n"
                            "<DIM_INFO> -  Arc origin = 0.000000 0.000000\n"
                            "<DIM_INFO> -  Arc radius = 10.000000\n"
                            "<DIM_INFO> -  Text dist  = 30.000000\n"
                            "<DIM_INFO> - New text origin = 20.000000 0.000000\n"
                            "<DIM_INFO> - New Text dist  = 20.000000\n"));
}

} // namespace

// Strings and conics into 2D elements: the smallest length, line ranges, the
// circle's placement in plain and mirrored frames, the conic records.
#include "catia4/write/drafting/conics_2d.h"
#include "catia4/write/drafting/drafting_codes.h"
#include "gco/store/curve_records.h"
#include "tests/catia4/write/drafting/drafting_test_support.h"

namespace {

using namespace drafting_test;

const double kPi = 4.0 * std::atan(1.0);

// All conics share the centre (3, 4), from which the expected centres below follow. The start and
// end are angles for arcs, ellipses and hyperbolas, but lengths for a parabola. Without a matrix
// the frame is the identity; a given one is nine doubles row by row.
GCO_Conic conic(char type, double hmajor, double hminor, double start, double end,
                const double orient[9] = nullptr)
{
    GCO_Conic c{};
    c.record_type = 2;
    c.type = type;
    c.vertex = Vec3{3, 4, 0};
    c.hmajor = hmajor;
    c.hminor = hminor;
    c.start_angle = start;
    c.end_angle = end;
    static const double identity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    std::memcpy(&c.orient.m[0][0], orient ? orient : identity, 9 * sizeof(double));
    return c;
}

// A string of sections of (x, y, z) points; owns its arrays.
struct String_Owner {
    // The record points into sections, and the sections point into points, so the owner has to
    // stay alive while the string is used, and a copy would still refer to the first owner's
    // arrays.
    GCO_String s{};
    std::vector<GCO_String_Section> sections;
    std::vector<std::vector<double>> points;
    explicit String_Owner(std::vector<std::vector<double>> p) : points(std::move(p))
    {
        for (auto& q : points) sections.push_back({static_cast<int16_t>(q.size() / 3), q.data()});
        s.record_type = 3;
        // The section array is linked after the loop, because push_back may move it while it
        // grows.
        s.nsections = static_cast<int16_t>(sections.size());
        s.sections = sections.data();
    }
};

class Conics2d : public DraftingTest, public ::testing::WithParamInterface<bool> {};

// A length of exactly 0.001 is still written. The third line is 5 long in z only and is refused
// with length 0, so the length is measured in the x, y plane.
TEST_F(DraftingTest, LinesBelowTheSmallestLengthAreRefused)
{
    open();
    struct Case {
        std::vector<double> points;
        int status;
        const char* warning;
    } cases[] = {{{0, 0, 0, 0.0009, 0, 0}, 100, "Warning - line length too small - 0.000900"},
                 {{0, 0, 0, 0.001, 0, 0}, 0, nullptr},
                 {{1, 1, 0, 1, 1, 5}, 100, "Warning - line length too small - 0.000000"}};
    for (const Case& c : cases) {
        String_Owner s({c.points});
        int32_t element = 0;
        // The status starts at a value no case expects, so a writer that never sets it fails the
        // check.
        int status = -1;
        wr_2d_string_catia(&s.s, 0, 1, &element, &status);
        EXPECT_EQ(status, c.status);
        if (c.warning) {
            EXPECT_EQ(element, CATIA_JENT_TOO_SMALL);
            EXPECT_NE(captured().find(c.warning), std::string::npos);
        } else {
            EXPECT_GT(element, 0);
        }
    }
}

// The first section runs from x = 0 to 4 at y = 1, so the range 0.25 to 0.75 keeps x = 1 to 3.
TEST_F(DraftingTest, ALineSectionIsCutToTheRangeAndTheLastSectionIsGivenBack)
{
    open();
    String_Owner s({{0, 1, 0, 4, 1, 0}, {0, 0, 0, 1, 0, 0, 1, 1, 0}});
    int32_t element = 0;
    int status = -1;
    // The counter before the call is the number the first new element gets, which is how the line
    // is found although only the last element is handed back.
    const int32_t first = catia_output_model.t3_counter;
    wr_2d_string_catia(&s.s, 0.25, 0.75, &element, &status);
    ASSERT_EQ(status, 0);
    const Bytes line = record_at(first);
    EXPECT_EQ(entry_of(first)[4], CATIA_TYPE_2D_LINE);
    EXPECT_DOUBLE_EQ(be_double(line, 40), 1); // distance
    EXPECT_DOUBLE_EQ(be_double(line, 48), 1); // from x = 1
    EXPECT_DOUBLE_EQ(be_double(line, 56), 3); // to x = 3
    EXPECT_GT(element, first);
    EXPECT_EQ(entry_of(element)[4], CATIA_TYPE_2D_CURVE); // three points: a curve of two lines
    EXPECT_EQ(be16(record_at(element), 24), 2);
}

// The matrix acts on the centre as well as on the angles: (3, 4) becomes (3, -4) when mirrored and
// (-4, 3) when turned. Mirroring also negates the angles and swaps the ends, so 0 to 90 becomes
// -90 to 0, written as 270 to 360.
TEST_F(DraftingTest, CirclesInPlainAndMirroredFrames)
{
    open();
    const double mirrored[9] = {1, 0, 0, 0, -1, 0, 0, 0, -1};
    const double turned[9] = {0, -1, 0, 1, 0, 0, 0, 0, 1}; // first axis along +y
    struct Case {
        const double* orient;
        double cx, cy, start, end; // degrees
    } cases[] = {{nullptr, 3, 4, 0, 90}, {mirrored, 3, -4, 270, 360}, {turned, -4, 3, 90, 180}};
    for (const Case& c : cases) {
        const GCO_Conic arc = conic('a', 10, 10, 0, kPi / 2, c.orient);
        int32_t element = 0;
        int status = -1;
        wr_2d_circle_catia(&arc, &element, &status);
        ASSERT_EQ(status, 0);
        const Bytes r = record_at(element);
        EXPECT_NEAR(be_double(r, 24), c.cx, 1e-12);
        EXPECT_NEAR(be_double(r, 32), c.cy, 1e-12);
        EXPECT_DOUBLE_EQ(be_double(r, 40), 10);
        // The rounded pi is off by about 4e-10, which makes at most about 8e-10 at 360 degrees and
        // stays within the tolerance.
        EXPECT_NEAR(be_double(r, 48), c.start * 3.141592654 / 180, 1e-9);
        EXPECT_NEAR(be_double(r, 56), c.end * 3.141592654 / 180, 1e-9);
    }
    // A radius of 1e-6 over one radian gives an arc of only 1e-6, below the smallest length.
    const GCO_Conic dot = conic('a', 1e-6, 1e-6, 0, 1);
    int32_t element = 0;
    int status = 0;
    wr_2d_circle_catia(&dot, &element, &status);
    EXPECT_EQ(status, CATIA_DRAFTING_TOO_SMALL);
    EXPECT_EQ(element, CATIA_JENT_TOO_SMALL);
    EXPECT_NE(captured().find("Warning - circle length too small"), std::string::npos);
}

TEST_P(Conics2d, EllipseParabolaAndHyperbolaRecords)
{
    open(GetParam());
    struct Case {
        GCO_Conic c;
        void (*writer)(const GCO_Conic*, int32_t*, int*);
        int type;
        // For half axes 5 and 3 the eccentricity is sqrt(1 - 9/25) = 0.8. The parabola's ends are
        // divided by its hmajor, so 4 becomes 4 / 2 = 2. The hyperbola's angle t becomes
        // asinh(tan(t)), and pi/4 gives asinh(1) = 0.8814.
        double values[7]; // e, cx, cy, a, rotation, start, end
    } cases[] = {
        {conic('e', 5, 3, 0.5, 2),
         wr_2d_ellipse_catia,
         CATIA_TYPE_2D_ELLIPSE,
         {0.8, 3, 4, 5, 0, 0.5, 2}},
        {conic('p', 2, 0, -4, 4),
         wr_2d_parabola_catia,
         CATIA_TYPE_2D_PARABOLA,
         {1, 3, 4, 2, 0, -2, 2}},
        {conic('h', 2, 2, kPi / 4, 0),
         wr_2d_hyperbola_catia,
         CATIA_TYPE_2D_HYPERBOLA,
         {std::sqrt(2.0), 3, 4, 2, 0, 0.881373587019543, 0}},
    };
    for (const Case& c : cases) {
        int32_t element = 0;
        int status = -1;
        c.writer(&c.c, &element, &status);
        ASSERT_EQ(status, 0);
        const Bytes r = record_at(element);
        // Seven doubles from byte 24 on fill the record up to byte 80.
        ASSERT_EQ(r.size(), 80u);
        EXPECT_EQ(entry_of(element)[4], c.type);
        for (int i = 0; i < 7; ++i)
            EXPECT_NEAR(model_double(r, 24 + 8 * size_t(i)), c.values[i], 1e-9)
                << c.type << " " << i;
        // The last value starts at byte 72. In IBM form the first byte holds the sign and a
        // base-16 exponent, 0x41 for values from 1 up to 16, while an IEEE 2.0 starts with 0x40. A
        // zero has no such exponent and is left out.
        if (GetParam() && c.values[6] != 0) {
            EXPECT_EQ(r[72] & 0x7F, 0x41); // end in IBM form
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Flavours, Conics2d, ::testing::Bool());

// The longer axis has to become the major one, which turns the frame and shifts the parameters.
// Different pairs of rotation and parameter describe the same point, so the test compares points
// and not the raw angles.
TEST_F(DraftingTest, AnEllipseWithTheLongerMinorAxisIsWrittenAsTheSameCurve)
{
    open();
    int32_t element = 0;
    int status = -1;
    put_2d_ellipse_catia(0, 0, 2, 5, 0, 0, 90, &element, &status);
    ASSERT_EQ(status, 0);
    const Bytes r = record_at(element);
    const double e = be_double(r, 24), a = be_double(r, 48), rot = be_double(r, 56);
    EXPECT_NEAR(e, std::sqrt(1 - 4.0 / 25.0), 1e-12);
    EXPECT_DOUBLE_EQ(a, 5);
    // The point at each end parameter is the source's: (2, 0) and (0, 5).
    const double b = a * std::sqrt(1 - e * e);
    for (int k = 0; k < 2; ++k) {
        const double t = be_double(r, 64 + 8 * size_t(k));
        // A point is taken in the ellipse's own frame and then turned by the written rotation.
        // With a rotation of 90 degrees, a parameter of -90 gives (0, -2) there and (2, 0) after
        // the turn.
        const double lx = a * std::cos(t), ly = b * std::sin(t);
        const double x = lx * std::cos(rot) - ly * std::sin(rot);
        const double y = lx * std::sin(rot) + ly * std::cos(rot);
        EXPECT_NEAR(x, k == 0 ? 2 : 0, 1e-9);
        EXPECT_NEAR(y, k == 0 ? 0 : 5, 1e-9);
    }
}

TEST(ConicViewAngle, TheLastTermAboveTheLimitPicksTheEntry)
{
    const double identity[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    const double turned[3][3] = {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}};
    // Here m[0][0] is 0, whose acos would be pi/2, so the expected 0 can only come from m[0][1] =
    // 1.
    const double side[3][3] = {{0, 1, 0}, {0, 0, 1}, {1, 0, 0}};
    EXPECT_DOUBLE_EQ(conic_view_angle_catia(identity), 0.0);
    EXPECT_DOUBLE_EQ(conic_view_angle_catia(turned), kPi / 2); // no sign from acos
    EXPECT_DOUBLE_EQ(conic_view_angle_catia(side), 0.0);       // acos(m[0][1])
}

} // namespace

namespace {

using namespace drafting_test;

// A mirrored frame negates each parameter and swaps start and end. The ellipse range 0.5 to 2
// becomes 2 pi - 2 to 2 pi - 0.5, while the parabola and hyperbola values are not periodic and
// stay negative. The parabola runs from -4 to 6 because a symmetric range would look the same
// after the swap: -6 / 2 = -3 and 4 / 2 = 2.
TEST_F(DraftingTest, MirroredFramesReverseTheConicParameters)
{
    open();
    debug_level = 20; // the traces of the mirrored frames
    const double mirrored[9] = {1, 0, 0, 0, -1, 0, 0, 0, -1};
    const double two_pi = 2 * kPi;
    struct Case {
        GCO_Conic c;
        void (*writer)(const GCO_Conic*, int32_t*, int*);
        double values[7];
    } cases[] = {
        {conic('e', 5, 3, 0.5, 2, mirrored),
         wr_2d_ellipse_catia,
         {0.8, 3, -4, 5, two_pi, two_pi - 2, two_pi - 0.5}},
        {conic('p', 2, 0, -4, 6, mirrored), wr_2d_parabola_catia, {1, 3, -4, 2, two_pi, -3, 2}},
        {conic('h', 2, 2, 0.25, 0.5, mirrored),
         wr_2d_hyperbola_catia,
         {std::sqrt(2.0), 3, -4, 2, two_pi, std::asinh(std::tan(-0.5)),
          std::asinh(std::tan(-0.25))}},
    };
    for (const Case& c : cases) {
        int32_t element = 0;
        int status = -1;
        c.writer(&c.c, &element, &status);
        ASSERT_EQ(status, 0);
        const Bytes r = record_at(element);
        for (int i = 0; i < 7; ++i)
            EXPECT_NEAR(be_double(r, 24 + 8 * size_t(i)), c.values[i], 1e-9) << c.c.type << i;
    }
    // The level is global, so it goes back to 0 before the log is examined.
    debug_level = 0;
    const std::string log = captured();
    EXPECT_NE(log.find("Reverse ellipse axis"), std::string::npos);
    EXPECT_NE(log.find("Reverse parabola axis"), std::string::npos);
    EXPECT_NE(log.find("Ellipse X axis angle 0"), std::string::npos);
    EXPECT_NE(log.find("Parabola Y axis angle"), std::string::npos);
}

// Each writer must both set the status and give the too-small marker as its element, and the
// warning names the kind of conic.
TEST_F(DraftingTest, TooSmallConicsAndFailedSectionsAreReported)
{
    open();
    for (char type : {'e', 'p', 'h'}) {
        const GCO_Conic c = conic(type, 1e-6, 1e-6, 0, 1e-6);
        int32_t element = 0;
        int status = 0;
        if (type == 'e') wr_2d_ellipse_catia(&c, &element, &status);
        if (type == 'p') wr_2d_parabola_catia(&c, &element, &status);
        if (type == 'h') wr_2d_hyperbola_catia(&c, &element, &status);
        EXPECT_EQ(status, CATIA_DRAFTING_TOO_SMALL) << type;
        EXPECT_EQ(element, CATIA_JENT_TOO_SMALL) << type;
    }
    const std::string log = captured();
    for (const char* kind : {"ellipse", "parabola", "hyperbola"})
        EXPECT_NE(log.find(std::string("Warning - ") + kind + " length too small"),
                  std::string::npos);
    // At debug level 4 a failed section is reported, and the rest is not written.
    debug_level = 4;
    // The first section has no length and fails; the second is a good line of length 5, there to
    // show that writing stops at the failure.
    String_Owner s({{0, 0, 0, 0, 0, 0}, {0, 0, 0, 5, 0, 0}});
    int32_t element = 0;
    int status = 0;
    const int32_t t3 = catia_output_model.t3_counter;
    wr_2d_string_catia(&s.s, 0, 1, &element, &status);
    debug_level = 0;
    EXPECT_EQ(status, CATIA_DRAFTING_TOO_SMALL);
    // An unchanged counter proves that no element was made for the second section either.
    EXPECT_EQ(catia_output_model.t3_counter, t3);
    EXPECT_NE(captured().find("Error 100 creating 2d line"), std::string::npos);
}

} // namespace

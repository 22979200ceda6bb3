// Sections, curve intersections, splits and trims: the curves a plane cuts from a cube and a
// cylinder, the points where lines meet a cube, the pieces a plane or a sheet splits a cube
// into with their caps and attributes, and the cuts that miss or keep nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "platform/kernel/kernel_facets.h"
#include "platform/kernel/kernel_ki.h"
#include "platform/kernel/kernel_session.h"
#include "platform/kernel/kernel_solids.h"
#include "platform/kernel/kernel_tokens.h"
#include "tests/platform/kernel/kernel_fixture.h"
#include "tests/support/kernel/kernel_bodies.h"
#include "tests/support/kernel/kernel_calls.h"
#include "tests/support/kernel/kernel_solid_calls.h"

using kernel_calls::amount;
using kernel_calls::connected;
using kernel_calls::fault_count;
using kernel_calls::tag_list;
using kernel_calls::tags_of;
using kernel_solid_calls::face_middle;
using kernel_solid_calls::he_id_of;
using kernel_solid_calls::mass_of;
using kernel_solid_calls::put_he_id;

namespace {

using Vec = std::array<double, 3>;
// Sizes in the tests are written in millimetres and multiplied out: 30 * mm is 0.03 and 700000 *
// mm3 is 7e-4.
const double mm = 1e-3;  // the layer's lengths are metres
const double mm3 = 1e-9; // cubic millimetres in cubic metres

// The corner is the low one and the axes are fixed to x and y, so a, b and c are the lengths along
// x, y and z. The function returns a value, so it has to use EXPECT, as ASSERT needs a void
// function; after a failure the test still runs on with whatever tag it gets.
int block(double x, double y, double z, double a, double b, double c)
{
    const double corner[3] = {x, y, z}, xa[3] = {1, 0, 0}, ya[3] = {0, 1, 0};
    const double lengths[3] = {a, b, c};
    int body = 0;
    EXPECT_EQ(kernel_make_block(corner, xa, ya, lengths, &body), 0);
    return body;
}

// Makes a new cube on each call, so a test may cut it freely. Its low corner is the origin and its
// volume is 1e6 cubic millimetres, the figure the unchanged checks compare with.
int cube100()
{
    return block(0, 0, 0, 100 * mm, 100 * mm, 100 * mm);
}

// Asks for the types of the tag and uses just the ifail: a tag that names nothing gives a non-zero
// code.
bool alive(int tag)
{
    int ntypes = 0, types[3] = {0, 0, 0}, ifail = 0;
    ENENTY(&tag, &ntypes, types, &ifail);
    return ifail == 0;
}

// The length is asked first to size the buffer, then the values are copied from position 1, as
// list positions count from 1. An empty list skips the copy and gives an empty vector. The section
// tests use it to read the number of curves in each chain.
std::vector<int> ints_of(int list)
{
    int n = 0, ifail = 0, one = 1;
    COLIST(&list, &n, &ifail);
    std::vector<int> values(static_cast<size_t>(n));
    if (n > 0) GTINLI(&list, &one, &n, values.data(), &ifail);
    return values;
}

// The list is flat, three reals to a point, so n points need 3 * n values and point 1 is read from
// places 3, 4 and 5. With n = 0 the list is not touched, so its tag may be 0.
std::vector<Vec> points_of(int list, int n)
{
    int ifail = 0, one = 1, count = 3 * n;
    std::vector<double> xyz(static_cast<size_t>(count));
    if (n > 0) GTRLLI(&list, &one, &count, xyz.data(), &ifail);
    EXPECT_EQ(ifail, 0);
    std::vector<Vec> out;
    for (int i = 0; i < n; ++i) out.push_back({xyz[3 * i], xyz[3 * i + 1], xyz[3 * i + 2]});
    return out;
}

// A curve's ends, from its parameter range.
std::array<Vec, 2> ends_of(int curve)
{
    double range[2] = {0, 0};
    int periodic = 0, ifail = 0, zero = 0;
    ENCUPA(&curve, range, &periodic, &ifail);
    EXPECT_EQ(ifail, 0);
    std::array<Vec, 2> out{};
    // k = 0 evaluates the start of the range and k = 1 its end. The pair therefore follows the
    // curve's own direction, which the chain test relies on when it compares one curve's end with
    // the next one's start.
    for (int k = 0; k < 2; ++k) ENPOPC(&curve, &range[k], &zero, out[k].data(), &ifail);
    return out;
}

double distance(const Vec& a, const Vec& b)
{
    return std::hypot(a[0] - b[0], a[1] - b[1], a[2] - b[2]);
}

// The faces of a body whose middle lies on the plane z = value, with a normal along z.
std::vector<int> faces_at_z(int body, double value)
{
    std::vector<int> out;
    for (int face : connected(body, KI_class_face)) {
        const auto m = face_middle(face);
        // The height alone isn't enough: the side faces of the cube have their middles at z = 50
        // and would match there. The normal is taken without its sign because the cap of an upper
        // piece faces down and that of a lower piece faces up.
        if (std::fabs(m.point[2] - value) < 1e-12 && std::fabs(std::fabs(m.normal[2]) - 1) < 1e-9)
            out.push_back(face);
    }
    return out;
}

// The edge of a body along the z axis (x = y = 0), 0 when none.
int edge_on_z_axis(int body)
{
    for (int edge : connected(body, KI_class_edge)) {
        double box[6] = {0, 0, 0, 0, 0, 0};
        int ifail = 0;
        ENBXEN(&edge, box, &ifail);
        // The box holds the low corner in places 0 to 2 and the high corner in 3 to 5. Both x and
        // both y values must be zero, and the z extent must be real. The height itself is not
        // tested, so the same search finds the part from 0 to 30 and the part from 30 to 100 after
        // a split.
        if (std::fabs(box[0]) < 1e-9 && std::fabs(box[3]) < 1e-9 && std::fabs(box[1]) < 1e-9 &&
            std::fabs(box[4]) < 1e-9 && box[5] - box[2] > 1e-6)
            return edge;
    }
    return 0;
}

// Sets just the z parts and keeps the cutter's defaults elsewhere. With nz = 1 the front is above
// z, with -1 it is below, and 0 leaves a normal of no length for the refusal test.
Kernel_Cutter plane_z(double z, double nz = 1)
{
    Kernel_Cutter c;
    c.point[2] = z;
    c.normal[2] = nz;
    return c;
}

using Sections = Kernel_Test;

TEST_F(Sections, ThePlaneZ30CutsFourChainedLinesFromTheCube)
{
    const int body = cube100();
    const double point[3] = {0, 0, 30 * mm}, normal[3] = {0, 0, 1};
    int curves = 0, chains = 0;
    // Two lists come back: the curves in order, chain after chain, and the number of curves in
    // each chain.
    ASSERT_EQ(kernel_section_body(body, point, normal, &curves, &chains), 0);
    const std::vector<int> tags = tags_of(curves);
    ASSERT_EQ(tags.size(), 4u);
    EXPECT_EQ(ints_of(chains), std::vector<int>{4}) << "one closed chain";
    double length = 0;
    for (size_t i = 0; i < tags.size(); ++i) {
        const auto ends = ends_of(tags[i]);
        length += distance(ends[0], ends[1]);
        EXPECT_NEAR(ends[0][2], 30 * mm, 1e-12);
        EXPECT_NEAR(ends[1][2], 30 * mm, 1e-12);
        // The index wraps round, so the last curve must end where the first one starts. With four
        // curves the pairs are 0-1, 1-2, 2-3 and 3-0, which is what makes the chain closed.
        EXPECT_LT(distance(ends[1], ends_of(tags[(i + 1) % tags.size()])[0]), 1e-9)
            << "each runs on from the one before";
        int type = 0, ifail = 0;
        double p[3], d[3], s[3], r1 = 0, r2 = 0;
        OUTCUR(&tags[i], &type, p, d, s, &r1, &r2, &ifail);
        // A piece of a line may be reported as a line or as a trimmed curve, and either is
        // accepted, because the lengths and ends above already pin down its shape.
        EXPECT_TRUE(type == KI_curve_line || type == KI_curve_trimmed) << type;
    }
    EXPECT_NEAR(length, 400 * mm, 1e-12);
    EXPECT_NEAR(amount(body), 1e6 * mm3, 1e-15) << "the body is not changed";
}

TEST_F(Sections, ACylinderCutAcrossItsAxisGivesOneWholeCircle)
{
    const double base[3] = {0, 0, 0}, axis[3] = {0, 0, 1};
    int body = 0;
    // A cone with the same radius at both ends, 5 and 5, serves as the cylinder.
    ASSERT_EQ(kernel_make_cone(base, axis, 5 * mm, 5 * mm, 10 * mm, &body), 0);
    const double point[3] = {0, 0, 4 * mm};
    int curves = 0, chains = 0;
    ASSERT_EQ(kernel_section_body(body, point, axis, &curves, &chains), 0);
    const std::vector<int> tags = tags_of(curves);
    ASSERT_EQ(tags.size(), 1u) << "the pieces either side of the seam are one circle";
    EXPECT_EQ(ints_of(chains), std::vector<int>{1});
    int type = 0, ifail = 0;
    double centre[3], normal[3], s[3], radius = 0, r2 = 0;
    OUTCUR(&tags[0], &type, centre, normal, s, &radius, &r2, &ifail);
    ASSERT_EQ(ifail, 0);
    EXPECT_EQ(type, KI_curve_circle);
    EXPECT_NEAR(radius, 5 * mm, 1e-12);
    EXPECT_NEAR(centre[2], 4 * mm, 1e-12);
    // The distance of the centre from the z axis, so x and y are held to one bound together.
    EXPECT_NEAR(std::hypot(centre[0], centre[1]), 0, 1e-12);
}

TEST_F(Sections, PiecesOfOneLineAreOneCurve)
{
    // The box [0, 2] x [0, 1] x [0, 1] with each long side in two faces split at x = 1; the
    // chain may start on either half of a split side, or at a corner.
    const int body = kernel_bodies::solid_body(kernel_bodies::two_cube_box()).body;
    ASSERT_NE(body, 0);
    // Three heights with both normals give six sections, and the same four lengths are expected
    // from each of them.
    for (const double z : {0.5, 0.25, 0.75}) {
        for (const double nz : {1.0, -1.0}) {
            const double point[3] = {0, 0, z}, normal[3] = {0, 0, nz};
            int curves = 0, chains = 0;
            ASSERT_EQ(kernel_section_body(body, point, normal, &curves, &chains), 0);
            std::vector<double> lengths;
            for (int curve : tags_of(curves)) {
                const auto ends = ends_of(curve);
                lengths.push_back(distance(ends[0], ends[1]));
            }
            // Sorted because the chain may start on a different side each time. Unjoined pieces
            // would show as six curves of length 1 instead of 1, 1, 2, 2.
            std::sort(lengths.begin(), lengths.end());
            ASSERT_EQ(lengths.size(), 4u) << z << " " << nz;
            EXPECT_NEAR(lengths[0], 1, 1e-12);
            EXPECT_NEAR(lengths[1], 1, 1e-12);
            EXPECT_NEAR(lengths[2], 2, 1e-12);
            EXPECT_NEAR(lengths[3], 2, 1e-12);
            EXPECT_EQ(ints_of(chains), std::vector<int>{4});
        }
    }
}

TEST_F(Sections, ACubeWithAHoleGivesAChainForEachBoundary)
{
    const int body = cube100();
    // The tool starts 10 below the cube and is 120 long, so it ends at z = 110. It sticks out at
    // both ends, and no face of it lies on a face of the cube.
    const double base[3] = {50 * mm, 50 * mm, -10 * mm}, axis[3] = {0, 0, 1};
    const double r = 20 * mm, h = 120 * mm;
    int hole = 0, ifail = 0, results = 0, n = 0;
    CRCYSO(base, axis, &r, &h, &hole, &ifail);
    ASSERT_EQ(ifail, 0);
    const int tools = tag_list({hole});
    // The subtraction leaves its result under the tag of the target, so body is the cube with the
    // hole from here on.
    SUBBYS(&body, &tools, &results, &n, &ifail);
    ASSERT_EQ(ifail, 0);
    const double point[3] = {0, 0, 30 * mm};
    int curves = 0, chains = 0;
    ASSERT_EQ(kernel_section_body(body, point, axis, &curves, &chains), 0);
    std::vector<int> counts = ints_of(chains);
    // The test doesn't fix which boundary comes first, so the counts are sorted before they are
    // compared.
    std::sort(counts.begin(), counts.end());
    EXPECT_EQ(counts, (std::vector<int>{1, 4})) << "the square and the hole's circle";
    int circles = 0;
    for (int curve : tags_of(curves)) {
        int type = 0;
        double p[3], d[3], sec[3], r1 = 0, r2 = 0;
        OUTCUR(&curve, &type, p, d, sec, &r1, &r2, &ifail);
        // Passes over the four sides of the square. The count after the loop makes sure the radius
        // check ran exactly once.
        if (type != KI_curve_circle) continue;
        ++circles;
        EXPECT_NEAR(r1, r, 1e-12);
    }
    EXPECT_EQ(circles, 1);
}

TEST_F(Sections, ACylinderWhoseSideIsInTwoHalvesStillGivesOneCircle)
{
    // Split at x = 0 and united again: the union keeps the halves its inputs were given.
    const double base[3] = {0, 0, 0}, axis[3] = {0, 0, 1};
    int body = 0;
    ASSERT_EQ(kernel_make_cone(base, axis, 5 * mm, 5 * mm, 10 * mm, &body), 0);
    // The normal is turned from z to x, so its z part has to be cleared. The point stays at its
    // default, which puts the plane through the axis and gives two equal halves.
    Kernel_Cutter across;
    across.normal[0] = 1;
    across.normal[2] = 0;
    int front = 0, back = 0, results = 0, n = 0, ifail = 0;
    ASSERT_EQ(kernel_split_body(body, &across, &front, &back), 0);
    // The front half is the target of the union and the back half its tool, so the united body is
    // read from whole afterwards.
    int whole = tags_of(front).at(0);
    const int tools = tag_list({tags_of(back).at(0)});
    UNIBYS(&whole, &tools, &results, &n, &ifail);
    ASSERT_EQ(ifail, 0);
    // A cylinder with an undivided side has three faces, two ends and the side. More than three
    // proves that the side is still divided; otherwise the single circle below would show nothing
    // new.
    ASSERT_GT(connected(whole, KI_class_face).size(), 3u) << "the side stays in two faces";
    const double point[3] = {0, 0, 4 * mm};
    int curves = 0, chains = 0;
    ASSERT_EQ(kernel_section_body(whole, point, axis, &curves, &chains), 0);
    const std::vector<int> tags = tags_of(curves);
    ASSERT_EQ(tags.size(), 1u) << "the two half circles joined";
    int type = 0;
    double centre[3], normal[3], s[3], radius = 0, r2 = 0;
    OUTCUR(&tags[0], &type, centre, normal, s, &radius, &r2, &ifail);
    EXPECT_EQ(type, KI_curve_circle);
    EXPECT_NEAR(radius, 5 * mm, 1e-12);
    EXPECT_NEAR(centre[2], 4 * mm, 1e-12);
}

TEST_F(Sections, APlaneThatMissesTheBodyAndBadPlanesCutNothing)
{
    const int body = cube100();
    const int face = connected(body, KI_class_face)[0];
    const double above[3] = {0, 0, 150 * mm}, z[3] = {0, 0, 1}, none[3] = {0, 0, 0};
    const double nan[3] = {NAN, 0, 0};
    struct Case {
        const char* name;
        int body;
        const double *point, *normal;
        int code;
    };
    // The cube ends at z = 100, so the plane at 150 is clear of it. The normal of no length and
    // the face are tried with the same point, and their own codes show that bad input is reported
    // ahead of a miss.
    const Case cases[] = {
        {"the plane z = 150", body, above, z, KI_plane_misses_body},
        {"a normal of no length", body, above, none, KI_invalid_geometry},
        {"a point not a number", body, nan, z, KI_bad_argument},
        {"a face for the body", face, above, z, KI_wrong_class},
    };
    for (const Case& c : cases) {
        int curves = 0, chains = 0;
        EXPECT_EQ(kernel_section_body(c.body, c.point, c.normal, &curves, &chains), c.code)
            << c.name;
        // A refused call must leave no list behind, so curves keeps the 0 it was given.
        EXPECT_EQ(curves, 0) << c.name;
    }
}

TEST_F(Sections, LinesMeetTheCubeWhereTheyCrossItsFaces)
{
    const int body = cube100();
    // Uses at(0), so a missing top face throws here and no wrong tag is passed on.
    const int top = faces_at_z(body, 100 * mm).at(0);
    // Each line through two of its points.
    const double at[3] = {50 * mm, 50 * mm, -1}, on[3] = {50 * mm, 50 * mm, 1};
    const int vertical = kernel_calls::line(at, on);
    // Along x + y = 200 the line touches the cube on its edge x = y = 100 alone.
    const double edge_at[3] = {0, 200 * mm, 50 * mm}, edge_on[3] = {200 * mm, 0, 50 * mm};
    // Upright at x = 300, well outside the cube's range of 0 to 100.
    const double away_at[3] = {300 * mm, 0, 0}, away_on[3] = {300 * mm, 0, 1};
    const int edge_line = kernel_calls::line(edge_at, edge_on);
    const int away = kernel_calls::line(away_at, away_on);
    // The segment starts inside the cube and leaves through the top at z = 100. The line it lies
    // on also crosses the bottom at z = 0, but that point is outside the segment and must not be
    // reported.
    const double middle[3] = {50 * mm, 50 * mm, 50 * mm}, high[3] = {50 * mm, 50 * mm, 200 * mm};
    const int segment = kernel_calls::segment(middle, high);
    struct Case {
        const char* name;
        int curve, target;
        std::vector<Vec> points;
    };
    // The points are listed in the order they come along the curve, z = 0 before z = 100, because
    // the loop compares them by index.
    const Case cases[] = {
        {"x = y = 50 through the cube",
         vertical,
         body,
         {{50 * mm, 50 * mm, 0}, {50 * mm, 50 * mm, 100 * mm}}},
        {"x = y = 50 through its top face", vertical, top, {{50 * mm, 50 * mm, 100 * mm}}},
        {"through an edge, given once", edge_line, body, {{100 * mm, 100 * mm, 50 * mm}}},
        {"beside the cube", away, body, {}},
        {"a segment from the middle up", segment, body, {{50 * mm, 50 * mm, 100 * mm}}},
    };
    for (const Case& c : cases) {
        // n starts at -1, so the case beside the cube passes only if the call really writes 0.
        int points = 0, n = -1;
        ASSERT_EQ(kernel_intersect_curve(c.curve, c.target, &points, &n), 0) << c.name;
        // Stops the test on a wrong count, since points_of trusts n for how much it reads and the
        // loop indexes the expected points by it.
        ASSERT_EQ(n, static_cast<int>(c.points.size())) << c.name;
        const std::vector<Vec> got = points_of(points, n);
        for (size_t i = 0; i < got.size(); ++i)
            EXPECT_LT(distance(got[i], c.points[i]), 1e-9) << c.name << " point " << i;
    }
}

TEST_F(Sections, CurveIntersectionsRefuseWhatIsNotACurveAndABodyOrFace)
{
    const int body = cube100();
    const int edge = connected(body, KI_class_edge)[0];
    const int face = connected(body, KI_class_face)[0];
    const double at[3] = {50 * mm, 50 * mm, -1}, on[3] = {50 * mm, 50 * mm, 1};
    const int line = kernel_calls::line(at, on);
    const double origin[3] = {0, 0, 0}, up[3] = {0, 0, 1}, x1[3] = {1, 0, 0};
    // The segment from the origin to x = 1 lies in the plane z = 0, so it can be turned into a
    // curve in that plane's parameters.
    int surface = kernel_calls::plane(origin, up), curve = kernel_calls::segment(origin, x1);
    int flag = 1, count = 0, list = 0, ifail = 0;
    const double tol = 1e-5;
    CRSPTC(&surface, &curve, &tol, &flag, &count, &list, &ifail);
    ASSERT_EQ(ifail, 0);
    // A curve by class, but one that lives in a surface's parameters. The intersection is expected
    // to refuse it like an entity of the wrong class.
    const int spcurve = tags_of(list).at(0);
    struct Case {
        const char* name;
        int curve, target, code;
    };
    // A live tag of an unsuitable kind gives the wrong class code, while a tag that names nothing
    // gives the bad tag code.
    const Case cases[] = {
        {"an edge for the target", line, edge, KI_wrong_class},
        {"a face for the curve", face, body, KI_wrong_class},
        {"a tag of nothing for the target", line, 999999, KI_bad_tag},
        {"a curve in a surface's parameters", spcurve, body, KI_wrong_class},
    };
    for (const Case& c : cases) {
        int points = 0, n = 0;
        EXPECT_EQ(kernel_intersect_curve(c.curve, c.target, &points, &n), c.code) << c.name;
    }
    int n = 0;
    // The line and the body are good here, so the missing place for the points is the sole reason
    // for the refusal.
    EXPECT_EQ(kernel_intersect_curve(line, body, nullptr, &n), KI_bad_argument);
}

using Splits = Kernel_Test;

TEST_F(Splits, TheCubeSplitAtZ30GivesTwoSolidsWithCapsAndTheAttributesOfWhatWasCut)
{
    const int body = cube100();
    const int side = kernel_solid_calls::face_at_x(body, 0);
    ASSERT_NE(side, 0);
    // The ids go on before the cut, so that both pieces can be asked for them afterwards. One is
    // on a face and one on an edge that the plane z = 30 passes through.
    put_he_id(side, 4711);
    const int edge = edge_on_z_axis(body);
    ASSERT_NE(edge, 0);
    put_he_id(edge, 4712);
    int front = 0, back = 0;
    const Kernel_Cutter cutter = plane_z(30 * mm);
    ASSERT_EQ(kernel_split_body(body, &cutter, &front, &back), 0);
    const std::vector<int> above = tags_of(front), below = tags_of(back);
    ASSERT_EQ(above.size(), 1u);
    ASSERT_EQ(below.size(), 1u);
    EXPECT_EQ(above[0], body) << "the first piece in front keeps the body's tag";
    struct Expect {
        int piece;
        double volume, centre_z;
    };
    // In millimetres: the upper piece is 100 x 100 x 70 = 700000 with its centre at (30 + 100) / 2
    // = 65, and the lower is 100 x 100 x 30 = 300000 with its centre at 15.
    for (const Expect& e : {Expect{above[0], 700000, 65}, Expect{below[0], 300000, 15}}) {
        EXPECT_EQ(fault_count(e.piece), 0);
        const auto m = mass_of(e.piece);
        EXPECT_NEAR(m.volume, e.volume * mm3, 1e-15);
        EXPECT_NEAR(m.centre[2], e.centre_z * mm, 1e-12);
        // Four shortened sides, one end of the cube and the cap. An extra face would mean a side
        // had been left in parts.
        EXPECT_EQ(connected(e.piece, KI_class_face).size(), 6u);
        const std::vector<int> caps = faces_at_z(e.piece, 30 * mm);
        ASSERT_EQ(caps.size(), 1u);
        EXPECT_NEAR(amount(caps[0]), 10000 * mm * mm, 1e-15);
        // With no id on a face he_id_of answers -1. The cap must not take over the 4711 of the
        // side it borders.
        EXPECT_EQ(he_id_of(caps[0]), -1) << "a cap is new";
        const int piece_side = kernel_solid_calls::face_at_x(e.piece, 0);
        ASSERT_NE(piece_side, 0);
        EXPECT_EQ(he_id_of(piece_side), 4711) << "both pieces of the cut face keep it";
        const int piece_edge = edge_on_z_axis(e.piece);
        ASSERT_NE(piece_edge, 0);
        EXPECT_EQ(he_id_of(piece_edge), 4712) << "both pieces of the cut edge keep it";
    }
}

TEST_F(Splits, APlaneAgainstTheNormalPutsThePiecesOnTheOtherSides)
{
    const int body = cube100();
    int front = 0, back = 0;
    // The plane is the same as in the test before, but the front is now the part below z = 30, so
    // the two volumes change places.
    const Kernel_Cutter cutter = plane_z(30 * mm, -1);
    ASSERT_EQ(kernel_split_body(body, &cutter, &front, &back), 0);
    EXPECT_NEAR(amount(tags_of(front).at(0)), 300000 * mm3, 1e-15);
    EXPECT_NEAR(amount(tags_of(back).at(0)), 700000 * mm3, 1e-15);
}

// A square sheet [low, high]^2 in the plane z = 30 (or at height), its normal +z (or -z when nz
// is -1).
int sheet_at_z30(double low = -50 * mm, double high = 150 * mm, double nz = 1,
                 double height = 30 * mm)
{
    const double origin[3] = {0, 0, height}, up[3] = {0, 0, nz};
    int surface = kernel_calls::plane(origin, up);
    const double l = low, h = high, z = height;
    // The corners go round in the same order for either normal. Which way the sheet faces comes
    // from the surface's normal alone.
    const double corners[4][3] = {{l, l, z}, {h, l, z}, {h, h, z}, {l, h, z}};
    std::vector<int> curves;
    // Joins each corner to the next, the last one back to the first, and turns each segment into a
    // curve in the plane's parameters before it is used as a boundary.
    for (int i = 0; i < 4; ++i) {
        int n = 0, list = 0, ifail = 0, flag = 1;
        int curve = kernel_calls::segment(corners[i], corners[(i + 1) % 4]);
        const double tol = 1e-5;
        CRSPTC(&surface, &curve, &tol, &flag, &n, &list, &ifail);
        EXPECT_EQ(ifail, 0);
        curves.push_back(tags_of(list).at(0));
    }
    // A list inside a list: the outer one holds the loops and the inner one the curves of a loop.
    // There is one loop, so the face has an outer boundary and no holes.
    const int loops = tag_list({tag_list(curves)});
    int body = 0, face = 0, state = 0, ifail = 0;
    const int flag = 1, check = 1, option = KI_crtsfa_repair;
    const double etol = 1e-6;
    CRTSFA(&surface, &flag, &loops, &etol, &etol, &check, &option, &body, &face, &state, &ifail);
    EXPECT_EQ(ifail, 0);
    // Confirms that the trimmed surface came back as a sheet body, which is what the cutter's
    // sheet field needs.
    EXPECT_EQ(kernel_calls::body_type(body), KI_body_sheet);
    return body;
}

TEST_F(Splits, ASheetSplitsTheCubeAsItsPlaneDoesAndStaysAsItWas)
{
    const int body = cube100();
    // With the default size the sheet reaches 50 past the cube on each side in x and y, so it cuts
    // right through.
    const int sheet = sheet_at_z30();
    const int sheet_faces = static_cast<int>(connected(sheet, KI_class_face).size());
    Kernel_Cutter cutter;
    // With a sheet set, the cutter's point and normal don't count. They keep their defaults here,
    // and the volumes still show a cut at z = 30.
    cutter.sheet = sheet;
    int front = 0, back = 0;
    ASSERT_EQ(kernel_split_body(body, &cutter, &front, &back), 0);
    ASSERT_EQ(tags_of(front).size(), 1u);
    ASSERT_EQ(tags_of(back).size(), 1u);
    EXPECT_NEAR(amount(tags_of(front)[0]), 700000 * mm3, 1e-15);
    EXPECT_NEAR(amount(tags_of(back)[0]), 300000 * mm3, 1e-15);
    EXPECT_EQ(fault_count(tags_of(back)[0]), 0);
    // The sheet is not used up by the cut. It stays alive with its number of faces unchanged, so
    // the caller still has it.
    EXPECT_TRUE(alive(sheet));
    EXPECT_EQ(static_cast<int>(connected(sheet, KI_class_face).size()), sheet_faces);
}

TEST_F(Splits, ASheetFacingDownPutsTheLowerPieceInFront)
{
    const int body = cube100();
    Kernel_Cutter cutter;
    // The normal -z makes the region below the sheet the front, as a reversed plane does.
    cutter.sheet = sheet_at_z30(-50 * mm, 150 * mm, -1);
    int front = 0, back = 0;
    ASSERT_EQ(kernel_split_body(body, &cutter, &front, &back), 0);
    EXPECT_NEAR(amount(tags_of(front).at(0)), 300000 * mm3, 1e-15);
    EXPECT_NEAR(amount(tags_of(back).at(0)), 700000 * mm3, 1e-15);
}

TEST_F(Splits, AForkSplitAcrossItsProngsGivesTwoPiecesInFront)
{
    // The cube with a slot x in [30, 70] cut down from its top to z = 50.
    const int body = cube100();
    // The slot block covers x 30 to 70, y -10 to 110 and z 50 to 110. It passes the cube in y and
    // at the top, so the slot is open there and leaves no thin skin.
    const int slot = block(30 * mm, -10 * mm, 50 * mm, 40 * mm, 120 * mm, 60 * mm);
    const int tools = tag_list({slot});
    int results = 0, n = 0, ifail = 0;
    SUBBYS(&body, &tools, &results, &n, &ifail);
    ASSERT_EQ(ifail, 0);
    int front = 0, back = 0;
    // z = 75 lies between the slot's floor at 50 and the top at 100, so the plane meets the two
    // prongs and not the solid part under them.
    const Kernel_Cutter cutter = plane_z(75 * mm);
    ASSERT_EQ(kernel_split_body(body, &cutter, &front, &back), 0);
    const std::vector<int> prongs = tags_of(front), below = tags_of(back);
    ASSERT_EQ(prongs.size(), 2u);
    ASSERT_EQ(below.size(), 1u);
    // When the front falls into several pieces, the first in the list is the one that keeps the
    // body's tag.
    EXPECT_EQ(prongs[0], body);
    // Each prong 30 x 100 x 25; below, 100 x 100 x 75 less the slot's 40 x 100 x 25.
    for (int prong : prongs) {
        EXPECT_NEAR(amount(prong), 75000 * mm3, 1e-15);
        EXPECT_EQ(fault_count(prong), 0);
    }
    // The three pieces add up to 2 x 75000 + 650000 = 800000, the cube less the whole slot of 40 x
    // 100 x 50.
    EXPECT_NEAR(amount(below[0]), 650000 * mm3, 1e-15);
    EXPECT_EQ(faces_at_z(below[0], 75 * mm).size(), 2u) << "a cap under each prong";
}

TEST_F(Splits, ATrimKeepsThePieceOnTheSideItNames)
{
    struct Case {
        const char* name;
        int keep;
        double volume, centre_z;
    };
    const Case cases[] = {
        {"the front", KI_trim_keep_front, 700000, 65},
        {"the back", KI_trim_keep_back, 300000, 15},
    };
    for (const Case& c : cases) {
        // A trim changes the body it is given, so each case starts from a new cube.
        const int body = cube100();
        const Kernel_Cutter cutter = plane_z(30 * mm);
        int kept = 0;
        ASSERT_EQ(kernel_trim_body(body, &cutter, c.keep, &kept), 0) << c.name;
        // The body's tag survives whichever side is kept, the back included, so mass and faults
        // can be read from body directly.
        EXPECT_EQ(tags_of(kept), std::vector<int>{body}) << c.name << ": one piece, the body's tag";
        const auto m = mass_of(body);
        EXPECT_NEAR(m.volume, c.volume * mm3, 1e-15) << c.name;
        EXPECT_NEAR(m.centre[2], c.centre_z * mm, 1e-12) << c.name;
        EXPECT_EQ(fault_count(body), 0) << c.name;
        EXPECT_EQ(faces_at_z(body, 30 * mm).size(), 1u) << c.name << ": its cap";
    }
}

TEST_F(Splits, CutsThatMissOrKeepNothingChangeNothing)
{
    // One body serves all the cases. A case that changed it would also spoil the checks of those
    // after it.
    const int body = cube100();
    const int side = kernel_solid_calls::face_at_x(body, 0);
    put_he_id(side, 4711);
    const std::vector<int> faces = connected(body, KI_class_face);
    // The plane z = 0 holds the bottom face, so the cube touches it and lies wholly in front of
    // it.
    const Kernel_Cutter above = plane_z(150 * mm), touching = plane_z(0);
    Kernel_Cutter sheet_above;
    sheet_above.sheet = sheet_at_z30(-50 * mm, 150 * mm, 1, 150 * mm);
    struct Case {
        const char* name;
        const Kernel_Cutter* cutter;
        int keep; // 0: a split
        int code;
    };
    // A trim that misses has two outcomes. At z = 150 the cube is wholly behind the plane, so
    // keeping the back leaves nothing to cut and reports a miss, while keeping the front would
    // leave no body at all. On the bottom face the cube is wholly in front, so there it is the
    // back that keeps nothing.
    const Case cases[] = {
        {"a split at z = 150", &above, 0, KI_plane_misses_body},
        {"a split on the bottom face", &touching, 0, KI_plane_misses_body},
        {"a trim at z = 150 keeping the back", &above, KI_trim_keep_back, KI_plane_misses_body},
        {"a trim at z = 150 keeping the front", &above, KI_trim_keep_front, KI_trim_keeps_nothing},
        {"a trim on the bottom face keeping the back", &touching, KI_trim_keep_back,
         KI_trim_keeps_nothing},
        {"a trim by a sheet over the body keeping the back", &sheet_above, KI_trim_keep_back,
         KI_plane_misses_body},
        {"a trim by a sheet over the body keeping the front", &sheet_above, KI_trim_keep_front,
         KI_trim_keeps_nothing},
    };
    for (const Case& c : cases) {
        int front = 0, back = 0;
        // A keep of 0 picks the split. For a trim, front serves as the list of kept pieces and
        // back is not used.
        const int code = c.keep == 0 ? kernel_split_body(body, c.cutter, &front, &back)
                                     : kernel_trim_body(body, c.cutter, c.keep, &front);
        EXPECT_EQ(code, c.code) << c.name;
        // The same tags in the same order, so faces that were removed and made again would be
        // noticed even with an equal count.
        EXPECT_EQ(connected(body, KI_class_face), faces) << c.name;
        EXPECT_NEAR(amount(body), 1e6 * mm3, 1e-15) << c.name;
        EXPECT_EQ(he_id_of(side), 4711) << c.name;
    }
}

TEST_F(Splits, BadCuttersAreRefusedWithoutAChange)
{
    const int body = cube100(), other = cube100();
    const int face = connected(body, KI_class_face)[0];
    // plane_z with 0 for nz leaves all three parts of the normal at zero.
    Kernel_Cutter no_normal = plane_z(30 * mm, 0), nan_point = plane_z(NAN), itself, solid,
                  face_cut;
    itself.sheet = body;
    solid.sheet = other;
    face_cut.sheet = face;
    const Kernel_Cutter good = plane_z(30 * mm);
    Kernel_Cutter beside;
    // The sheet covers 200 to 300 in x and y at z = 30. Its plane would cut the cube, but the
    // sheet itself ends before it, so the cut must count as a miss.
    beside.sheet = sheet_at_z30(200 * mm, 300 * mm);
    struct Case {
        const char* name;
        int body;
        const Kernel_Cutter* cutter;
        int keep, code;
    };
    // The body as its own cutter and another solid as the cutter get different codes. The side of
    // no name has keep = 1, which is not 0, so it goes to the trim.
    const Case cases[] = {
        {"a normal of no length", body, &no_normal, 0, KI_invalid_geometry},
        {"a point not a number", body, &nan_point, 0, KI_bad_argument},
        {"the body cutting itself", body, &itself, 0, KI_duplicate_item},
        {"a solid for the sheet", body, &solid, 0, KI_solid_body},
        {"a face for the sheet", body, &face_cut, 0, KI_wrong_class},
        {"a face for the body", face, &good, 0, KI_wrong_class},
        {"a side of no name", body, &good, 1, KI_bad_argument},
        {"a sheet for the body", sheet_at_z30(), &good, 0, KI_bad_argument},
        {"a sheet beside the body", body, &beside, 0, KI_plane_misses_body},
    };
    for (const Case& c : cases) {
        int front = 0, back = 0;
        const int code = c.keep == 0 ? kernel_split_body(c.body, c.cutter, &front, &back)
                                     : kernel_trim_body(c.body, c.cutter, c.keep, &front);
        EXPECT_EQ(code, c.code) << c.name;
        // Looks at the cube even where another entity was passed as the body, so a refused call
        // may not touch it either way.
        EXPECT_NEAR(amount(body), 1e6 * mm3, 1e-15) << c.name;
    }
    int front = 0, back = 0;
    EXPECT_EQ(kernel_split_body(body, nullptr, &front, &back), KI_bad_argument);
}

TEST_F(Splits, AnInjectedFailureChangesNothingAndTheJournalHoldsTheCutter)
{
    const int body = cube100();
    const std::vector<int> faces = connected(body, KI_class_face);
    // Makes the first use of the split return 999. The count ends there, so the next use runs
    // normally.
    ASSERT_EQ(kernel_inject_faults("kernel_split_body=ifail:999@1"), 0);
    const Kernel_Cutter cutter = plane_z(30 * mm);
    int front = 0, back = 0;
    EXPECT_EQ(kernel_split_body(body, &cutter, &front, &back), 999);
    EXPECT_EQ(connected(body, KI_class_face), faces);
    // The entry holds the arguments as well as the code, with sheet=0 for a cut by a plane.
    // Numbers are written with 17 significant digits, so 30 * mm appears as 0.029999999999999999
    // and changing how it is computed could change the text.
    EXPECT_NE(kernel_journal_text().find("kernel_split_body(body=" + std::to_string(body) +
                                         ", sheet=0, point=[0, 0, 0.029999999999999999], "
                                         "normal=[0, 0, 1]) -> code=999 (injected)"),
              std::string::npos)
        << kernel_journal_text();
    // The same body and cutter are used again, which works only if the failed use left both as
    // they were.
    ASSERT_EQ(kernel_split_body(body, &cutter, &front, &back), 0) << "the second use works";
    EXPECT_NEAR(amount(tags_of(back).at(0)), 300000 * mm3, 1e-15);
}

} // namespace

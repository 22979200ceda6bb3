// Squaring of CSG operand directions: parallel classes, axis snapping, perpendicular pairs, and
// the places each direction is written back to.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "store_ops/feature_ops/csg_directions.h"
#include "store_ops/feature_ops/primitive_normalise.h"

namespace {

// atan(1) is a quarter of pi, so dividing by 45 gives pi / 180, the factor from degrees to
// radians.
const double kDeg = std::atan(1.0) / 45.0;

// One operand's lists, owned here; geometry() points into them.
struct Operand {
    std::vector<double> planes; // 7 per plane
    std::vector<double> axes;   // 6 per axis
    std::vector<Vec3> dirs;
    bool excluded = false;

    // The seven values go in as normal, offset, point, so the offset of plane 0 is planes[3] and
    // its point starts at planes[4]. Returning the operand lets a test chain several entries.
    Operand& plane(Vec3 n, double d = 0.0, Vec3 p = {})
    {
        planes.insert(planes.end(), {n.x, n.y, n.z, d, p.x, p.y, p.z});
        return *this;
    }
    // The point comes before the direction, the reverse of a plane, which is why axis_dir reads
    // from 6 * k + 3.
    Operand& axis(Vec3 p, Vec3 dir)
    {
        axes.insert(axes.end(), {p.x, p.y, p.z, dir.x, dir.y, dir.z});
        return *this;
    }
    Operand& dir(Vec3 d)
    {
        dirs.push_back(d);
        return *this;
    }
    // The record borrows the vectors' storage, so the squaring writes straight into this operand
    // and a test reads the results from it. Nothing may be appended while the record is in use,
    // since a growing vector moves its data. Empty lists are given as a null pointer with a count
    // of 0.
    Csg_Operand_Geometry geometry()
    {
        Csg_Operand_Geometry g{};
        g.n_planes = (int32_t)(planes.size() / CSG_PLANE_VALUES);
        g.n_axes = (int32_t)(axes.size() / CSG_AXIS_VALUES);
        g.n_dirs = (int32_t)dirs.size();
        g.planes = planes.empty() ? nullptr : planes.data();
        g.axes = axes.empty() ? nullptr : axes.data();
        g.dirs = dirs.empty() ? nullptr : dirs.data();
        g.excluded = excluded ? 1 : 0;
        return g;
    }
};

// All operands go into one call because directions are matched across operands as well as within
// one. The vector is taken by reference, as the results land in its elements.
void align(std::vector<Operand>& ops)
{
    std::vector<Csg_Operand_Geometry> g;
    for (Operand& op : ops) g.push_back(op.geometry());
    EXPECT_EQ(align_csg_directions(g.data(), (int)g.size()), 0);
}

// A zero vector would divide by zero here and give NaN, so the zero-vector test passes its input
// without this helper.
Vec3 unit(Vec3 v)
{
    double l = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    return {v.x / l, v.y / l, v.z / l};
}

Vec3 plane_normal(const Operand& op, int k)
{
    return {op.planes[7 * k], op.planes[7 * k + 1], op.planes[7 * k + 2]};
}

Vec3 axis_dir(const Operand& op, int k)
{
    return {op.axes[6 * k + 3], op.axes[6 * k + 4], op.axes[6 * k + 5]};
}

// Compares without tolerance. EXPECT_EQ takes -0.0 and 0.0 as equal, so a negated zero component
// still matches.
void expect_exact(const Vec3& got, const Vec3& want)
{
    EXPECT_EQ(got.x, want.x);
    EXPECT_EQ(got.y, want.y);
    EXPECT_EQ(got.z, want.z);
}

TEST(AlignCsgDirections, NearlyEqualNormalsOfTwoOperandsBecomeIdenticalAndKeepTheirPlanes)
{
    std::vector<Operand> ops(2);
    ops[0].plane(unit({0.6, 0.8, 0.0}), -5.0, {1, 2, 3});
    ops[1].plane(unit({0.6, 0.8 + 1e-9, 0.0}), 7.0, {4, 5, 6});
    align(ops);
    Vec3 a = plane_normal(ops[0], 0), b = plane_normal(ops[1], 0);
    expect_exact(a, b);
    // Normalising moves the second normal to about (0.6 - 0.48e-9, 0.8 + 0.36e-9), so a direction
    // blended from the two inputs stays within 1e-9 of the first.
    EXPECT_NEAR(a.x, 0.6, 1e-9);
    EXPECT_NEAR(a.y, 0.8, 1e-9);
    EXPECT_EQ(a.z, 0.0);
    // offsets and points are not directions
    EXPECT_EQ(ops[0].planes[3], -5.0);
    EXPECT_EQ(ops[1].planes[3], 7.0);
    EXPECT_EQ(ops[1].planes[4], 4.0);
    EXPECT_EQ(ops[1].planes[6], 6.0);
}

TEST(AlignCsgDirections, DirectionsAlmostOnAnAxisBecomeThatAxis)
{
    struct Case {
        Vec3 in, want;
    } cases[] = {
        {{1e-11, 0.0, 1.0}, {0, 0, 1}},
        {{1e-12, 1.0, 1e-12}, {0, 1, 0}},
        {{-1.0, 3e-11, -2e-11}, {-1, 0, 0}},
    };
    // The third case checks that the sign survives the snap: a vector near -x becomes (-1, 0, 0),
    // not (1, 0, 0).
    for (const Case& c : cases) {
        std::vector<Operand> ops(1);
        ops[0].axis({9, 8, 7}, c.in);
        align(ops);
        expect_exact(axis_dir(ops[0], 0), c.want);
        EXPECT_EQ(ops[0].axes[0], 9.0); // the axis point stays
        EXPECT_EQ(ops[0].axes[2], 7.0);
    }
}

TEST(AlignCsgDirections, OppositeDirectionsStayExactNegations)
{
    Vec3 d = unit({1.0, 2.0, 3.0});
    Vec3 nearly_minus = unit({-1.0, -2.0 - 1e-9, -3.0});
    std::vector<Operand> ops(2);
    ops[0].dir(d);
    ops[1].plane(nearly_minus);
    align(ops);
    Vec3 a = ops[0].dirs[0], b = plane_normal(ops[1], 0);
    // One direction is a plain one and the other a plane normal, so this also shows that different
    // kinds of entry share a parallel class.
    expect_exact(b, Vec3{-a.x, -a.y, -a.z});
    EXPECT_NEAR(a.x, d.x, 1e-9);
}

TEST(AlignCsgDirections, AMemberOnAnAxisPullsItsLeaderOntoTheAxis)
{
    // The leader has one zero component only; the member lies on the x axis.
    std::vector<Operand> ops(1);
    // The first vector is 5e-9 off x, over a hundred times the largest deviation in the snapping
    // cases above (3e-11).
    ops[0].dir(unit({1.0, 5e-9, 0.0})).dir({1.0, 0.0, 1e-11});
    align(ops);
    expect_exact(ops[0].dirs[0], {1, 0, 0});
    expect_exact(ops[0].dirs[1], {1, 0, 0});
}

TEST(AlignCsgDirections, ANearlyPerpendicularLeaderIsSquaredAgainstAnEarlierOne)
{
    std::vector<Operand> ops(2);
    ops[0].axis({0, 0, 0}, {1, 0, 0});
    // The cosine of 89.999 degrees is about 1.7e-5, so the input is visibly off y before the
    // squaring.
    ops[1].dir({std::cos(89.999 * kDeg), std::sin(89.999 * kDeg), 0.0});
    align(ops);
    expect_exact(axis_dir(ops[0], 0), {1, 0, 0});
    expect_exact(ops[1].dirs[0], {0, 1, 0});
}

TEST(AlignCsgDirections, AnOffAxisLeaderIsTurnedPerpendicularToALaterOneOnAnAxis)
{
    // v is off every axis, J on z: v is turned in the plane of the two.
    Vec3 v = unit({1.0, 0.0, 5e-5});
    std::vector<Operand> ops(1);
    // The dot product of v and z is about 5e-5, some 0.003 degrees from square. The earlier vector
    // is the one that moves here, because the later one lies on an axis.
    ops[0].dir(v).dir({0, 0, 1});
    align(ops);
    Vec3 got = ops[0].dirs[0];
    EXPECT_NEAR(got.x, 1.0, 1e-15);
    EXPECT_NEAR(got.y, 0.0, 1e-15);
    EXPECT_NEAR(got.z, 0.0, 1e-15);
    expect_exact(ops[0].dirs[1], {0, 0, 1});
}

TEST(AlignCsgDirections, DirectionsNeitherParallelNorPerpendicularAreLeftAlone)
{
    Vec3 a = unit({1.0, 2.0, 3.0});
    Vec3 b = unit({1.0, 2.01, 3.0}); // |g - 1| is about 2.5e-6, above the parallel tolerance
    Vec3 c = unit({3.0, -1.0, 0.5});
    std::vector<Operand> ops(1);
    // The third vector is far from both relations: its dot product with the first is 2.5 / 11.98,
    // about 0.21, or roughly 78 degrees.
    ops[0].dir(a).dir(b).dir(c);
    align(ops);
    for (int k = 0; k < 3; ++k) {
        Vec3 want = k == 0 ? a : (k == 1 ? b : c);
        EXPECT_NEAR(ops[0].dirs[k].x, want.x, 1e-15);
        EXPECT_NEAR(ops[0].dirs[k].y, want.y, 1e-15);
        EXPECT_NEAR(ops[0].dirs[k].z, want.z, 1e-15);
    }
}

TEST(AlignCsgDirections, NoDirectionsAndExcludedOperandsChangeNothing)
{
    EXPECT_EQ(align_csg_directions(nullptr, 0), 0);
    std::vector<Operand> ops(2);
    ops[0].excluded = true;
    // The same vector is snapped to z in the axis cases above, so the surviving 1e-11 shows that
    // the excluded operand was left out.
    ops[0].dir({1e-11, 0.0, 1.0});
    align(ops);
    EXPECT_EQ(ops[0].dirs[0].x, 1e-11);
}

TEST(AlignCsgDirections, AZeroVectorStaysAndDoesNotStopTheSquaringOfOthers)
{
    std::vector<Operand> ops(1);
    // The zero vector comes first, so the x and near-y pair after it must still be found and
    // squared.
    ops[0].dir({0, 0, 0}).dir({1, 0, 0}).dir(
        {std::cos(89.999 * kDeg), std::sin(89.999 * kDeg), 0.0});
    align(ops);
    expect_exact(ops[0].dirs[0], {0, 0, 0});
    expect_exact(ops[0].dirs[2], {0, 1, 0});
}

} // namespace

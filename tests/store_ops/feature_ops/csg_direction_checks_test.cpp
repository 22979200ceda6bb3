// Checks of the squaring of CSG operand directions: parallel classes, axis
// snaps and perpendicular pairs, written back to planes, axes and directions.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <vector>

#include "store_ops/feature_ops/csg_directions.h"
#include "store_ops/feature_ops/primitive_normalise.h"

namespace {

// One operand holding the given plane normals, axis directions and plain
// directions (planes and axes get a point (9, 9, 9) that must not change).
struct Operand {
    Csg_Operand_Geometry g{};
    Operand(const std::vector<Vec3>& normals, const std::vector<Vec3>& axes,
            const std::vector<Vec3>& dirs)
    {
        g.n_planes = static_cast<int32_t>(normals.size());
        g.n_axes = static_cast<int32_t>(axes.size());
        g.n_dirs = static_cast<int32_t>(dirs.size());
        g.planes = static_cast<double*>(std::calloc(7 * normals.size() + 1, sizeof(double)));
        g.axes = static_cast<double*>(std::calloc(6 * axes.size() + 1, sizeof(double)));
        g.dirs = static_cast<Vec3*>(std::calloc(dirs.size() + 1, sizeof(Vec3)));
        for (size_t k = 0; k < normals.size(); ++k) {
            double* p = &g.planes[7 * k];
            p[0] = normals[k].x, p[1] = normals[k].y, p[2] = normals[k].z;
            p[3] = 9, p[4] = 9, p[5] = 9, p[6] = 9;
        }
        for (size_t k = 0; k < axes.size(); ++k) {
            double* a = &g.axes[6 * k];
            a[0] = a[1] = a[2] = 9;
            a[3] = axes[k].x, a[4] = axes[k].y, a[5] = axes[k].z;
        }
        for (size_t k = 0; k < dirs.size(); ++k) g.dirs[k] = dirs[k];
    }
    ~Operand() { free_csg_operand_geometry(&g); }
    Vec3 normal(int k) const
    {
        return Vec3{g.planes[7 * k], g.planes[7 * k + 1], g.planes[7 * k + 2]};
    }
    Vec3 axis(int k) const { return Vec3{g.axes[6 * k + 3], g.axes[6 * k + 4], g.axes[6 * k + 5]}; }
};

Vec3 unit(double x, double y, double z)
{
    const double l = std::sqrt(x * x + y * y + z * z);
    return Vec3{x / l, y / l, z / l};
}

void expect_exact(const Vec3& got, const Vec3& want, const char* what)
{
    EXPECT_EQ(got.x, want.x) << what;
    EXPECT_EQ(got.y, want.y) << what;
    EXPECT_EQ(got.z, want.z) << what;
}

} // namespace

TEST(CsgDirectionChecks, SnapsAndParallelClasses)
{
    const Vec3 d = unit(0.3, -0.4, 1.2);
    Operand a({{1e-11, 0, 1}, unit(0.6, 0.8, 0)}, {{1e-12, 1, 1e-12}}, {d});
    Operand b({unit(0.6, 0.8 + 1e-9, 0)}, {{1, 0, 0}}, {{-d.x, -d.y, -d.z}});
    Operand c({}, {}, {{0, 0, 0}});
    Csg_Operand_Geometry records[3] = {a.g, b.g, c.g};
    ASSERT_EQ(align_csg_directions(records, 3), 0);
    expect_exact(a.normal(0), {0, 0, 1}, "near z");
    expect_exact(a.axis(0), {0, 1, 0}, "near y");
    // Parallel within 1e-7: one direction, the mean of both.
    expect_exact(a.normal(1), b.normal(0), "parallel normals");
    EXPECT_NEAR(a.normal(1).y, 0.8, 1e-9);
    // Antiparallel: exact negations of each other.
    expect_exact(b.g.dirs[0], {-a.g.dirs[0].x, -a.g.dirs[0].y, -a.g.dirs[0].z}, "antiparallel");
    expect_exact(c.g.dirs[0], {0, 0, 0}, "zero");
    // The points of planes and axes are not touched.
    EXPECT_EQ(a.g.planes[3], 9.0);
    EXPECT_EQ(a.g.axes[0], 9.0);
    for (auto& r : records) r = Csg_Operand_Geometry{}; // owned by the operands
}

TEST(CsgDirectionChecks, PerpendicularLeaders)
{
    // At 89.999 degrees to the x axis in the xy plane: exactly y. Of two
    // directions 90.001 degrees apart in the plane x = z, off the axes, the
    // later is turned about their common normal.
    const double deg = 4.0 * std::atan(1.0) / 180.0;
    Operand a({}, {{1, 0, 0}}, {{std::cos(89.999 * deg), std::sin(89.999 * deg), 0}});
    ASSERT_EQ(align_csg_directions(&a.g, 1), 0);
    expect_exact(a.axis(0), {1, 0, 0}, "x");
    expect_exact(a.g.dirs[0], {0, 1, 0}, "y");
    const Vec3 u = unit(1, 1, 1), w = unit(1, -2 + 1e-5, 1);
    Operand b({}, {}, {u, w});
    ASSERT_EQ(align_csg_directions(&b.g, 1), 0);
    EXPECT_NEAR(point_dot(b.g.dirs[0], b.g.dirs[1]), 0.0, 1e-15);
    EXPECT_NEAR(b.g.dirs[1].x, 1 / std::sqrt(6.0), 1e-12);
    EXPECT_NEAR(b.g.dirs[1].y, -2 / std::sqrt(6.0), 1e-12);
}

TEST(CsgDirectionChecks, AxesWinOverDirectionsOffThem)
{
    // A direction 1e-5 off x matched with x becomes x; of two perpendicular
    // leaders, the one off its axis is turned when the later lies on one.
    Operand a({}, {}, {unit(1, 1e-5, 0), {1, 0, 0}, unit(1e-5, 1, 0), {0, 0, 1}});
    ASSERT_EQ(align_csg_directions(&a.g, 1), 0);
    expect_exact(a.g.dirs[0], {1, 0, 0}, "near x");
    expect_exact(a.g.dirs[1], {1, 0, 0}, "x");
    Operand b({}, {}, {unit(1e-5, 1, 0.5), {1, 0, 0}});
    ASSERT_EQ(align_csg_directions(&b.g, 1), 0);
    EXPECT_EQ(b.g.dirs[0].x, 0.0);
    EXPECT_NEAR(b.g.dirs[0].y, 2 / std::sqrt(5.0), 1e-15);
    expect_exact(b.g.dirs[1], {1, 0, 0}, "x stays");
}

TEST(CsgDirectionChecks, DirectionsApartStaySeparate)
{
    // 1e-3 radians apart (1 - cos = 5e-7) is beyond the parallel tolerance,
    // and far from perpendicular: both are kept (normalised again).
    const Vec3 p{1, 0, 0}, q{std::cos(1e-3), std::sin(1e-3), 0};
    Operand a({}, {}, {p, q});
    ASSERT_EQ(align_csg_directions(&a.g, 1), 0);
    expect_exact(a.g.dirs[0], p, "first");
    EXPECT_NEAR(a.g.dirs[1].x, q.x, 1e-15);
    EXPECT_NEAR(a.g.dirs[1].y, q.y, 1e-15);
    EXPECT_EQ(align_csg_directions(nullptr, 0), 0);
    Operand none({}, {}, {});
    EXPECT_EQ(align_csg_directions(&none.g, 1), 0);
}

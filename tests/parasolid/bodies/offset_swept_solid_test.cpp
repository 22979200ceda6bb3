// Offset primitives of extruded and revolved psurfaces built as sweeps of their thickened
// profile: volumes by the profile's area, and the cases the route refuses.
#include "parasolid/bodies/offset_swept_solid.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "gco/store/tables/create_modes.h"
#include "gco/store/curve_records.h"
#include "gco/store/feature_records.h"
#include "gco/store/surface_records.h"
#include "geometry/surfaces/surface_box.h"
#include "geometry/surfaces/conversion/surface_convert.h"
#include "geometry/surfaces/surface_eval.h"
#include "geometry/surfaces/conversion/swept_psurfaces.h"
#include "geometry/surfaces/tcyl_direction.h"
#include "parasolid/bridge/topology/ps_attributes.h"
#include "tests/parasolid/bodies/body_fixture.h"
#include "tests/support/kernel/kernel_bodies.h"
#include "tests/support/store/slot_block.h"

namespace {

const double kPi = std::acos(-1.0);

GCO_String* two_points(const Vec3& a, const Vec3& b)
{
    const double p[6] = {a.x, a.y, a.z, b.x, b.y, b.z};
    return create_string(GCO_STRING_POINT_ARRAY, 2, p, GCO_STRING_END);
}

// An arc of radius r about centre in the plane of the frame's x and y columns.
GCO_Conic* arc(const Vec3& centre, double r, double a0, double a1, const double orient[9])
{
    return create_conic(GCO_CONIC_ARC, &centre.x, r, a0, a1, orient);
}

GCO_Generator* generator(int type, void* curve)
{
    GCO_Generator* g = create_generator(GCO_GENERATOR_COPY, type, &curve);
    if (type == GCO_CONIC) free_conic(reinterpret_cast<GCO_Conic**>(&curve));
    if (type == GCO_STRING) free_string(reinterpret_cast<GCO_String**>(&curve));
    return g;
}

// The exact quarter circle of radius r about the z axis (rational quadratic in u) extruded from
// 0 to length along z (linear in v), as a psurface: the poles unweighted with their weights.
GCO_Psurface* extruded_arc(double r, double length, bool downwards = false)
{
    const double w = std::sqrt(0.5);
    std::vector<double> poles;
    for (double z : {0.0, length})
        poles.insert(poles.end(),
                     {r, 0, downwards ? length - z : z, 1, r, r, downwards ? length - z : z, w, 0,
                      r, downwards ? length - z : z, 1});
    const double uknots[4] = {0, 0, 1, 1}, vknots[2] = {0, length}, origin[3] = {0, 0, 0};
    return create_psurface(GCO_PSURFACE_NURBS, 2, 1, 3, 2, poles.data(), 0.0, uknots, vknots,
                           origin, 0, 0, 1, 0, 0, 0, 0);
}

// The curve turned about the z axis from 0 to a1, as a psurface.
GCO_Psurface* revolved(int type, void* curve, double a1)
{
    GCO_String* axis = two_points({0, 0, 0}, {0, 0, 1});
    GCO_Generator* gen = generator(type, curve);
    GCO_Srev* srev = create_srevolution(GCO_SREVOLUTION_FULL, 0.0, a1, &axis, &gen);
    GCO_Psurface* ps = nullptr;
    EXPECT_EQ(srev_to_psurface_rational(srev, &ps), 0);
    free_srevolution(&srev);
    free_string(&axis);
    free_generator(&gen);
    return ps;
}

class Offset_Swept : public Body_Test {
protected:
    struct Built {
        int result = -99, body = 0;
        std::string log;
    };
    Built offset(GCO_Psurface* base, double o1, double o2)
    {
        Slot_Block model;
        const int surface = model.add(GCO_PSURFACE, base);
        GCO_Psol* psol = create_psol(GCO_FEATURE_FULL, PSOL_OFFSET);
        GCO_Feature_Info* info = create_feature_info(GCO_MODE_EMPTY);
        psol->prim.pofst = create_pofst(GCO_FEATURE_FULL, info, surface, Feature_Value{o1, "o1"},
                                        Feature_Value{o2, "o2"});
        free_feature_info(&info);
        const int prim = model.add(GCO_PSOL, psol);
        Built b;
        b.log = log_of([&] {
            b.result = offset_surface_to_swept_solid(&model.block()->gco_data[prim], model.block(),
                                                     &b.body);
        });
        return b;
    }
};

TEST_F(Offset_Swept, AnExtrudedArcBecomesALinearSweepOfItsAnnularSector)
{
    // Radius 10, a quarter turn, length 100, offsets 2 and 5 along the base's normal: outwards
    // for rows running up the z axis; for rows running down it the normal turns inwards (radii
    // 8 and 5) and the arc's plane faces against the sweep.
    struct Case {
        bool downwards;
        double inner, outer;
    } cases[] = {{false, 12, 15}, {true, 5, 8}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.downwards);
        const Built b = offset(extruded_arc(10, 100, c.downwards), 2, 5);
        ASSERT_EQ(b.result, 0) << b.log;
        EXPECT_NEAR(volume_of(b.body) * 1e9,
                    kPi / 4 * (c.outer * c.outer - c.inner * c.inner) * 100, 1e-3);
        EXPECT_TRUE(has(b.log, "Offset surface solid created as linear swept solid\n")) << b.log;
    }
}

TEST_F(Offset_Swept, AnExtrudedLineBecomesALinearSweepOfItsRectangle)
{
    // The flat strip from x = 0 to 10 extruded 20 along y: a rectangle 10 by (2 - 1) swept 20.
    const double poles[16] = {0, 0, 0, 1, 10, 0, 0, 1, 0, 20, 0, 1, 10, 20, 0, 1};
    const double uknots[2] = {0, 10}, vknots[2] = {0, 20}, origin[3] = {0, 0, 0};
    const Built b = offset(create_psurface(GCO_PSURFACE_NURBS, 1, 1, 2, 2, poles, 0.0, uknots,
                                           vknots, origin, 0, 0, 0, 0, 0, 0, 0),
                           1, 2);
    ASSERT_EQ(b.result, 0) << b.log;
    EXPECT_NEAR(volume_of(b.body) * 1e9, 10 * 1 * 20, 1e-6);
    EXPECT_TRUE(has(b.log, "Offset surface solid created as linear swept solid\n")) << b.log;
}

TEST_F(Offset_Swept, ARevolvedLineBecomesARotationalSweepOfItsRectangle)
{
    // The line from (5, 0, 0) to (10, 0, 10) turned a quarter: a cone, no tabulated cylinder.
    GCO_Psurface* base = revolved(GCO_STRING, two_points({5, 0, 0}, {10, 0, 10}), kPi / 2);
    ASSERT_NE(base, nullptr);
    // The offsets run along the base's own normal; at the turn's start the radial direction is x.
    UvBox box{};
    psurface_uv_box(base, &box);
    double d[9];
    const double uv[2] = {(box.umin + box.umax) / 2, box.vmin};
    ASSERT_EQ(eval_psurface_pts_derivs(base, 1, uv, d), 0);
    const Vec3 n{d[4] * d[8] - d[5] * d[7], d[5] * d[6] - d[3] * d[8], d[3] * d[7] - d[4] * d[6]};
    const double radial = n.x / std::hypot(n.x, n.y, n.z);
    // Pappus: the rectangle (the line's length by 2) times the path of its centroid, which lies
    // 2 along the normal from the line's middle at radius 7.5.
    const double length = std::hypot(5.0, 10.0), centroid = 7.5 + 2 * radial;
    const Built b = offset(base, 1, 3);
    ASSERT_EQ(b.result, 0) << b.log;
    EXPECT_NEAR(volume_of(b.body) * 1e9, length * 2 * (kPi / 2) * centroid, 1e-2);
    EXPECT_TRUE(has(b.log, "Offset surface solid created as rotational swept solid\n")) << b.log;
}

TEST_F(Offset_Swept, ARevolvedArcBecomesARotationalSweepOfItsAnnularSector)
{
    // The half circle of radius 3 about (10, 0, 0) in the plane y = 0 (its outer half), turned a
    // quarter about the z axis: a piece of torus. Offsets 1 and 2 along the base's normal give
    // the annular sector between radii 3 + 1 and 3 + 2 (normal outwards) or 3 - 2 and 3 - 1.
    const double upright[9] = {1, 0, 0, 0, 0, 1, 0, -1, 0};
    GCO_Psurface* base =
        revolved(GCO_CONIC, arc({10, 0, 0}, 3, -kPi / 2, kPi / 2, upright), kPi / 2);
    ASSERT_NE(base, nullptr);
    UvBox box{};
    psurface_uv_box(base, &box);
    double d[9];
    const double uv[2] = {(box.umin + box.umax) / 2, (box.vmin + box.vmax) / 2};
    ASSERT_EQ(eval_psurface_pts_derivs(base, 1, uv, d), 0);
    const Vec3 n{d[4] * d[8] - d[5] * d[7], d[5] * d[6] - d[3] * d[8], d[3] * d[7] - d[4] * d[6]};
    // From the tube's centre circle (radius 10 about z) out to the point.
    const double rho = std::hypot(d[0], d[1]);
    const Vec3 out{d[0] - 10 * d[0] / rho, d[1] - 10 * d[1] / rho, d[2]};
    const bool outwards = n.x * out.x + n.y * out.y + n.z * out.z > 0;
    const double r = outwards ? 4 : 1, R = outwards ? 5 : 2;
    // Pappus over the quarter turn: the sector's area times its centroid's radius, the centroid
    // 4 (R^3 - r^3) / (3 pi (R^2 - r^2)) beyond the tube's centre circle.
    const double area = kPi / 2 * (R * R - r * r);
    const double centroid = 10 + 4 * (R * R * R - r * r * r) / (3 * kPi * (R * R - r * r));
    const Built b = offset(base, 1, 2);
    ASSERT_EQ(b.result, 0) << b.log;
    EXPECT_NEAR(volume_of(b.body) * 1e9, kPi / 2 * area * centroid, 1e-2);
    EXPECT_TRUE(has(b.log, "Offset surface solid created as rotational swept solid\n")) << b.log;
}

TEST_F(Offset_Swept, TheRouteRefuses)
{
    // The frame takes a local (x, y, z) to the world's (x, z, -y): the first arc lies about
    // (0, 5, -3) in the plane y = 5.
    const double tilted[9] = {1, 0, 0, 0, 0, 1, 0, -1, 0};
    struct Case {
        const char* name;
        GCO_Psurface* base;
        double o1, o2;
    } cases[] = {
        {"an inner offset beyond the radius", extruded_arc(10, 100), -12, 5},
        {"an arc far off the axis, whose normal cannot be had",
         revolved(GCO_CONIC, arc({0, 3, 5}, 2, 0, kPi, tilted), kPi / 2), 1, 2},
        // The torus piece of the rotational arc route with its arc 0.001 off the axis's plane
        // (its local z is the world's y): refused by the arc plane's test alone.
        {"an arc whose plane misses the axis",
         revolved(GCO_CONIC, arc({10, 0, 0.001}, 3, -kPi / 2, kPi / 2, tilted), kPi / 2), 1, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NE(c.base, nullptr);
        const Built b = offset(c.base, c.o1, c.o2);
        EXPECT_EQ(b.result, -1) << b.log;
        EXPECT_EQ(b.body, 0);
    }
}

TEST_F(Offset_Swept, OnlyATwoPointDirectrixGivesASweepDirection)
{
    const double pts[9] = {0, 0, 1, 0, 0, 4, 0, 0, 9};
    struct Case {
        int points;
        int result;
        double lo, hi;
    } cases[] = {{2, 0, 1, 4}, {3, -1, 0, 0}};
    for (const Case& c : cases) {
        GCO_String* directrix =
            create_string(GCO_STRING_POINT_ARRAY, c.points, pts, GCO_STRING_END);
        GCO_String* gen = two_points({0, 0, 0}, {1, 0, 0});
        GCO_Tcyl* tcyl = create_tcylinder(GCO_TCYLINDER_FULL, 0.0, 1.0, GCO_STRING, &directrix,
                                          GCO_STRING, &gen);
        Vec3 d{};
        double lo = 0, hi = 0;
        EXPECT_EQ(tcyl_line_direction(tcyl, &d, &lo, &hi), c.result) << c.points;
        if (c.result == 0) {
            EXPECT_NEAR(d.z, 1.0, 1e-15);
            EXPECT_NEAR(lo, c.lo, 1e-15);
            EXPECT_NEAR(hi, c.hi, 1e-15);
        }
        free_tcylinder(&tcyl);
        free_string(&directrix);
        free_string(&gen);
    }
}

} // namespace

// Scribed rings, planar faces and sweeps, as the swept-solid and pipe builders
// use them: volumes against their closed forms, faults where the plane is put
// on the wrong side, crossings refused.
#include <gtest/gtest.h>

#include <cmath>

#include "tests/platform/kernel/kernel_fixture.h"
#include "tests/support/kernel/kernel_calls.h"

using namespace kernel_calls;

namespace {

class Sweeps : public Kernel_Test {
protected:
    int minimum_body()
    {
        int body = 0, vertex = 0, ifail = 0;
        CRMINO(&body, &vertex, &ifail);
        EXPECT_EQ(ifail, 0);
        return body;
    }
    int scribe(int body, int curve, const double a[3], const double b[3])
    {
        int edge = 0, ifail = 0;
        SCRIBE(&body, &curve, a, b, &edge, &ifail);
        return ifail;
    }
    // The unit square in z = 0 scribed as a ring of four lines.
    int square()
    {
        const int body = minimum_body();
        const double c[5][3] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 0, 0}};
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(scribe(body, line(c[i], c[i + 1]), c[i], c[i + 1]), 0);
        return body;
    }
    int attach(int entity, int geometry)
    {
        int sense = 1, ifail = 0;
        ATTGEO(&entity, &geometry, &sense, &ifail);
        return ifail;
    }
};

TEST_F(Sweeps, AScribedRingIsTwoFacesWithoutGeometryAndTakesAPlaneOnItsSide)
{
    const int body = square();
    EXPECT_EQ(body_type(body), KI_body_sheet);
    const std::vector<int> faces = connected(connected(body, KI_class_shell)[0], KI_class_face);
    ASSERT_EQ(faces.size(), 2u);
    int surface = 0, sense = 0, ifail = 0;
    IDSOFF(&faces[0], &surface, &sense, &ifail);
    EXPECT_EQ(ifail, KI_missing_geom);
    const double o[3] = {0, 0, 0}, up[3] = {0, 0, 1};
    const int p = plane(o, up);
    ASSERT_EQ(attach(faces[1], p), 0);
    EXPECT_GT(fault_count(body), 0) << "the second face runs the other way about +z";
    DETGEO(&p, &ifail);
    ASSERT_EQ(ifail, 0);
    ASSERT_EQ(attach(faces[0], p), 0);
    EXPECT_EQ(fault_count(body), 0);
    int laterals = 0;
    const double v[3] = {0, 0, 2};
    SWEENT(&body, v, &laterals, &ifail);
    ASSERT_EQ(ifail, 0);
    EXPECT_EQ(body_type(body), KI_body_solid);
    EXPECT_NEAR(amount(body), 2.0, 1e-9);
    EXPECT_EQ(tags_of(laterals).size(), 4u);
}

TEST_F(Sweeps, AScribedCircleSweptAboutAnAxisIsATorusOfItsVolume)
{
    const int body = minimum_body();
    const double centre[3] = {2, 0, 0}, normal[3] = {0, 1, 0}, start[3] = {2.5, 0, 0};
    const double r = 0.5;
    int circle = 0, ifail = 0;
    CRCICU(centre, normal, &r, &circle, &ifail);
    ASSERT_EQ(scribe(body, circle, start, start), 0);
    const std::vector<int> faces = connected(body, KI_class_face);
    ASSERT_EQ(faces.size(), 2u);
    ASSERT_EQ(attach(faces[0], plane(centre, normal)), 0);
    ASSERT_EQ(fault_count(body), 0);
    const double origin[3] = {0, 0, 0}, axis[3] = {0, 0, 1}, turn = 2 * M_PI;
    int laterals = 0;
    SWIENT(&body, origin, axis, &turn, &laterals, &ifail);
    ASSERT_EQ(ifail, 0);
    EXPECT_NEAR(std::fabs(amount(body)), 2 * M_PI * M_PI * 2 * r * r, 1e-6); // 2 pi^2 R r^2
}

TEST_F(Sweeps, AnOpenProfileTurnedFullyClosesASolidThroughItsLateralFaces)
{
    const int body = minimum_body();
    const double c[4][3] = {{0, 0, 0}, {1, 0, 0}, {1, 0, 1}, {0, 0, 1}};
    for (int i = 0; i < 3; ++i) ASSERT_EQ(scribe(body, line(c[i], c[i + 1]), c[i], c[i + 1]), 0);
    EXPECT_EQ(body_type(body), KI_body_wire);
    const double axis[3] = {0, 0, 1}, turn = 2 * M_PI;
    int laterals = 0, ifail = 0, option = KI_crsofa_solid, solids = 0, n = 0, state = 0;
    SWIENT(&body, c[0], axis, &turn, &laterals, &ifail);
    ASSERT_EQ(ifail, 0);
    EXPECT_EQ(body_type(body), KI_body_sheet);
    CRSOFA(&laterals, &option, &solids, &n, &state, &ifail);
    ASSERT_EQ(ifail, 0);
    EXPECT_EQ(state, KI_crsofa_ok);
    ASSERT_EQ(n, 1);
    EXPECT_NEAR(amount(tags_of(solids)[0]), M_PI, 1e-6);
}

TEST_F(Sweeps, AScribedCurveMayNotCrossAnEdgeNorRunThroughAVertex)
{
    const double a[3] = {0, 0, 0}, b[3] = {1, 1, 0}, c[3] = {0, 1, 0}, d[3] = {1, 0, 0};
    int body = minimum_body();
    ASSERT_EQ(scribe(body, line(a, b), a, b), 0);
    EXPECT_EQ(scribe(body, line(c, d), c, d), KI_crossing_edge);
    body = minimum_body();
    ASSERT_EQ(scribe(body, line(a, d), a, d), 0);
    const double below[3] = {1, -1, 0}, above[3] = {1, 1, 0};
    EXPECT_EQ(scribe(body, line(below, above), below, above), KI_crossing_vertex);
    const double off[3] = {5, 5, 5};
    EXPECT_EQ(scribe(body, line(a, d), off, d), KI_bad_end_points);
}

TEST_F(Sweeps, ASolidCylinderHasTheVolumeOfItsRadiusAndHeight)
{
    const double p[3] = {0, 0, 0}, d[3] = {0, 0, 1}, r = 5, h = 100;
    int body = 0, ifail = 0;
    CRCYSO(p, d, &r, &h, &body, &ifail);
    ASSERT_EQ(ifail, 0);
    EXPECT_NEAR(amount(body), M_PI * r * r * h, 1e-6);
    EXPECT_EQ(connected(body, KI_class_face).size(), 3u);
    const double zero = 0;
    CRCYSO(p, d, &zero, &h, &body, &ifail);
    EXPECT_EQ(ifail, KI_radius_eq_0);
}

TEST_F(Sweeps, BodiesOfSingleGeometry)
{
    const double o[3] = {0, 0, 0}, z[3] = {0, 0, 1}, r = 1;
    int cylinder = 0, circle = 0, body = 0, ifail = 0, zero = 0;
    CRCYSU(o, z, &r, &cylinder, &ifail);
    CRBYGE(&cylinder, &zero, nullptr, nullptr, &body, &ifail);
    ASSERT_EQ(ifail, 0);
    EXPECT_EQ(body_type(body), KI_body_sheet);
    int surface = 0, sense = 0;
    IDSOFF(&connected(body, KI_class_face)[0], &surface, &sense, &ifail);
    EXPECT_EQ(surface, cylinder) << "the sheet's face carries the surface given";
    // The unbounded cylinder is cut at +-1000 along its axis: 2 pi r * 2000.
    const double area = 2 * M_PI * r * 2000;
    EXPECT_NEAR(amount(body), area, 1e-6 * area);
    // An edit rebuilds the shape from the graph; the seam on the unbounded line
    // keeps its whole length.
    const double tolerance = 1e-6;
    int replacements = 0;
    SETLEN(&connected(body, KI_class_edge)[0], &tolerance, &replacements, &ifail);
    ASSERT_EQ(ifail, 0);
    EXPECT_NEAR(amount(body), area, 1e-6 * area);
    EXPECT_EQ(fault_count(body), 0);
    CRCICU(o, z, &r, &circle, &ifail);
    CRBYGE(&circle, &zero, nullptr, nullptr, &body, &ifail);
    EXPECT_EQ(body_type(body), KI_body_wire);
    EXPECT_NEAR(amount(body), 2 * M_PI, 1e-9);
    const int p = point(1, 2, 3);
    CRBYGE(&p, &zero, nullptr, nullptr, &body, &ifail);
    EXPECT_EQ(body_type(body), KI_body_minimum);
}

} // namespace

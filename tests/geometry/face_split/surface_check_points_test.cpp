// Surface check points of a split face: their (u, v) before, their sharing out after.
#include "geometry/face_split/surface_check_points.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "gco/attributes/named_attributes_more.h"
#include "gco/attributes/output_prep.h"
#include "gco/attributes/transform_settings.h"
#include "gco/store/attributes.h"
#include "geometry/face_split/face_splits.h"
#include "geometry/topology/entity_list_copy.h"
#include "tests/geometry/face_split/face_split_fixtures.h"

using namespace split_test;

namespace {

// surf_check set for the life of the object.
struct Surface_Check_On {
    // The setting is a global, so a scoped object switches it off again even when a failed ASSERT
    // leaves the test early. It goes back to 0, not to an earlier value, so these objects must not
    // be nested.
    Surface_Check_On() { surf_check = 1; }
    ~Surface_Check_On() { surf_check = 0; }
};

// Each facet point attribute of the entity comes back as five doubles: x, y, z, u, v. The tests
// therefore read u at index 3 and v at index 4.
std::vector<std::vector<double>> points_of(Model& m, int id)
{
    std::vector<std::vector<double>> out;
    // The row is both cursor and result: -1 starts the search, each hit moves it on, and a nonzero
    // return ends the loop.
    for (int row = -1; find_next_attribute(m.slots(), id, GCO_ATTR_FACET_POINT_CODE, &row) == 0;) {
        std::vector<double> v(5);
        int n = 5;
        get_double_attribute_values(m.slots(), id, row, &n, v.data());
        out.push_back(v);
    }
    return out;
}

// The default -9 marks a (u, v) not yet computed; no surface parameter expected in these tests
// equals it.
void add_point(Model& m, int id, double x, double y, double z, double u = -9, double v = -9)
{
    const double P[3] = {x, y, z}, uv[2] = {u, v};
    add_facet_point_attribute(m.slots(), id, P, uv);
}

} // namespace

// The result is 0 inside, 1 on the boundary and -1 outside.
TEST(PointInUvPolygon, InsideOnTheBoundaryAndOutside)
{
    // Polygons are closed: the first corner is repeated and counted, so a square has n = 5.
    const double square[10] = {0, 0, 1, 0, 1, 1, 0, 1, 0, 0};
    // Same square, opposite sense: its middle counts as outside, so loops must run
    // counterclockwise.
    const double clockwise[10] = {0, 0, 0, 1, 1, 1, 1, 0, 0, 0};
    // an L: the notch at u, v > 1 lies inside the box but outside the polygon
    const double ell[14] = {0, 0, 2, 0, 2, 1, 1, 1, 1, 2, 0, 2, 0, 0};
    struct Case {
        const double* poly;
        int n;
        double p[2];
        int where;
    } cases[] = {
        {square, 5, {0.5, 0.5}, 0},  {square, 5, {0.5, 0.0}, 1},    {square, 5, {1.0, 0.25}, 1},
        {square, 5, {1.5, 0.5}, -1}, {square, 5, {0.5, -1e-9}, -1}, {clockwise, 5, {0.5, 0.5}, -1},
        {ell, 7, {0.5, 1.5}, 0},     {ell, 7, {1.5, 1.5}, -1},      {ell, 7, {1.5, 0.5}, 0},
        {ell, 7, {1.5, 1.0}, 1},
    };
    for (const Case& k : cases)
        EXPECT_EQ(point_in_uv_polygon(k.n, k.poly, k.p), k.where) << k.p[0] << ", " << k.p[1];
}

TEST(SamplePcurveListPoints, DegreeStepsBetweenDistinctKnots)
{
    // Four doubles per control point. The knots are stored without the outermost one at each end:
    // 5 + 3 - 1 = 7 values.
    const double pts[20] = {0, 0, 0, 1, 1, 0, 0, 1, 2, 1, 0, 1, 3, 0, 0, 1, 4, 0, 0, 1};
    const double knots[7] = {0, 0, 0, 1, 2, 2, 2}, origin[3] = {0, 0, 0}, ext[2] = {0, 2};
    GCO_Pcurve* curves[2] = {create_pcurve(702, 3, 5, pts, knots, origin, 0, ext, 0, 0, 0, 0, 0),
                             uv_line(4, 0, 4, 1)};
    int count = 0;
    double* uv = nullptr;
    ASSERT_EQ(sample_pcurve_list_points(2, curves, &count, &uv), 0);
    // The cubic has two knot spans of three steps, 2 * 3 + 1 = 7 points. The joint (4, 0) is kept
    // twice, as the cubic's end and the line's start.
    ASSERT_EQ(count, 7 + 2); // 0, 1/3, 2/3, 1, 4/3, 5/3, 2 on the cubic; both ends of the line
    EXPECT_NEAR(uv[0], 0.0, 1e-12);
    EXPECT_NEAR(uv[12], 4.0, 1e-12); // the cubic's end
    EXPECT_NEAR(uv[17], 1.0, 1e-12); // the line's end
    std::free(uv);
    for (GCO_Pcurve*& c : curves) free_pcurve(&c);
}

TEST(UpdateFaceSurfaceCheckData, PointsGetTheirUvOnTheFacesSurface)
{
    Model m;
    const int cyl = m.add(GCO_CYLINDER, cylinder(1.0));
    const int face = m.face(cyl, {0}, {});
    // On this cylinder u runs along the axis and v is the angle, so z = 2 gives u = 2, and the
    // angle is moved into 0 .. 2 pi.
    add_point(m, face, 0, -1, 2);  // at v = -pi/2: kept as 3 pi / 2
    add_point(m, face, 1, 0, 0.5); // at v = 0
    const int none = m.face(cyl, {0}, {});
    const int pt = m.add(GCO_POINT, create_point(100, 0.0, 0.0, 0.0));
    const int odd = m.face(pt, {0}, {}); // on no surface: its point cannot be projected
    add_point(m, odd, 1, 2, 3, 0.25, 0.75);
    EXPECT_EQ(update_face_surface_check_data(&m.b, face), 0); // checking off: nothing done
    EXPECT_EQ(points_of(m, face)[0][3], -9);
    Surface_Check_On on;
    ASSERT_EQ(update_face_surface_check_data(&m.b, face), 0);
    const auto p = points_of(m, face);
    EXPECT_NEAR(p[0][3], 2.0, 1e-12);
    EXPECT_NEAR(p[0][4], 1.5 * kPi, 1e-12);
    EXPECT_NEAR(p[1][3], 0.5, 1e-12);
    EXPECT_NEAR(p[1][4], 0.0, 1e-12);
    // A face without points and an id that is no face both give -1.
    EXPECT_EQ(update_face_surface_check_data(&m.b, none), -1);
    EXPECT_EQ(update_face_surface_check_data(&m.b, cyl), -1);
    Log_Capture log;
    // A failed projection does not fail the call: the point keeps the (u, v) it had.
    EXPECT_EQ(update_face_surface_check_data(&m.b, odd), 0);
    EXPECT_EQ(points_of(m, odd)[0], (std::vector<double>{1, 2, 3, 0.25, 0.75}));
}

TEST(ApportionSurfaceCheckData, PointsGoToThePiecesAroundThem)
{
    Model m;
    const int ps = m.add(GCO_PSURFACE, bilinear_like(1, 2, 1, 0.5));
    Face_Builder fb{m, ps};
    const int face = fb.face({{{0, 0}, {2, 0}, {2, 1}, {0, 1}}});
    m.link();
    // The height 0.5 u v puts each point on the surface, so its x and y are also its expected u
    // and v.
    auto at = [&](double u, double v) { add_point(m, face, u, v, 0.5 * u * v); };
    at(0.5, 0.5), at(1.0, 0.5), at(1.5, 0.5), at(1.5, 0.2);
    Surface_Check_On on;
    // This must come before the split, which empties the old surface's slot; the copy in scratch
    // stands in for it afterwards.
    ASSERT_EQ(update_face_surface_check_data(&m.b, face), 0);
    GCO_Block scratch{};
    const int surface = ps;
    ASSERT_EQ(copy_entity_list(m.slots(), &surface, 1, &scratch), 0);
    int n_new = 0;
    int* ids = nullptr;
    ASSERT_EQ(process_split_face(&m.b, face, &m.next, 1, 1.0, &n_new, &ids), 0);
    ASSERT_EQ(n_new, 1);
    // The low piece keeps the old face's id; only the high one is new.
    const int faces[2] = {face, ids[0]};
    ASSERT_EQ(apportion_surface_check_data(&m.b, faces, 2, &scratch, 0), 0);
    const auto low = points_of(m, face), high = points_of(m, ids[0]);
    // Four points become 2 + 3 = 5, because the one at u = 1.0 lies on the split line and goes to
    // both pieces.
    ASSERT_EQ(low.size(), 2u); // the one inside and the one on the line
    ASSERT_EQ(high.size(), 3u);
    EXPECT_NEAR(low[0][3], 0.5, 1e-9);
    EXPECT_NEAR(low[1][3], 1.0, 1e-9);
    EXPECT_NEAR(high[0][3], 1.0, 1e-9); // still in the old surface's parameters
    EXPECT_NEAR(high[1][3], 1.5, 1e-9);
    EXPECT_NEAR(high[2][4], 0.2, 1e-9);
    // corners that cannot be carried over: the face gets none, the others are served
    Log_Capture log;
    // Scratch holds a single surface, at index 0, so index 1 names none.
    ASSERT_EQ(apportion_surface_check_data(&m.b, faces, 2, &scratch, 1), 0);
    EXPECT_TRUE(log.has("Unable to apportion Surface Check data for split Face " +
                        std::to_string(face) + "\n"));
    EXPECT_TRUE(points_of(m, face).empty());
    std::free(ids);
    free_gco_block(&scratch);
}

// The first call returns early because checking is off, the second because one face leaves nothing
// to share out. Both report success and leave the points alone.
TEST(ApportionSurfaceCheckData, NothingToDoWithCheckingOffOrOneFace)
{
    Model m;
    const int cyl = m.add(GCO_CYLINDER, cylinder(1.0));
    const int a = m.face(cyl, {0}, {}), b = m.face(cyl, {0}, {});
    add_point(m, a, 1, 0, 0, 1, 2);
    add_point(m, b, 1, 0, 0, 3, 4);
    GCO_Block scratch{};
    const int faces[2] = {a, b};
    EXPECT_EQ(apportion_surface_check_data(&m.b, faces, 2, &scratch, 0), 0);
    Surface_Check_On on;
    EXPECT_EQ(apportion_surface_check_data(&m.b, faces, 1, &scratch, 0), 0);
    EXPECT_EQ(points_of(m, a).size(), 1u);
    EXPECT_EQ(points_of(m, b).size(), 1u);
}

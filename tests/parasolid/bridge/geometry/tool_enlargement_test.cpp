// Subtraction tools of a CSG solid enlarged in place: which operands are tools, and how each
// kind of primitive grows.
#include "parasolid/bridge/geometry/tool_enlargement.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "gco/store/contours.h"
#include "gco/store/csg_records.h"
#include "gco/store/feature_records.h"
#include "gco/store/surface_records.h"
#include "tests/parasolid/bridge/bridge_fixture.h"
#include "tests/support/store/slot_block.h"
#include "tests/support/kernel/zid_records.h"

namespace {

// Builds gco records in a slot block, links them by slot id into a list of CSG operations,
// enlarges the tools and reads the same records back, since the growth happens in place. An
// operand above 0 is a slot id, and a negative one names an operation of the same list counted
// from 1, so -1 is the first. The operand that a Subtract takes away is its second, and growth
// spreads from there through the operations it names. The rotational sweeps have a fixture of
// their own on top, which keeps hold of the record built last.
class Enlargement : public Bridge_Test {
protected:
    // Operands name gco ids above 0 (0 and below name operations): slot 0 holds no primitive.
    void SetUp() override
    {
        Bridge_Test::SetUp();
        slots.add(GCO_POINT, create_point(GCO_POINT_XYZ, 0.0, 0.0, 0.0));
    }
    // A cylinder from (0, 0, z0) to (0, 0, z1), a full one (inner radius 0).
    int cylinder(double z0, double z1)
    {
        GCO_Prot* r = create_prot(GCO_MODE_EMPTY);
        r->point1 = Vec3{0, 0, z0};
        r->point2 = Vec3{0, 0, z1};
        r->radius1 = 0;
        r->radius2 = 5;
        // The height repeats what the two points say, so the three must agree here for a later
        // check of the height to mean anything.
        r->height = z1 - z0;
        GCO_Psol* p = create_psol(GCO_FEATURE_FULL, PSOL_CYLINDER);
        p->prim.prot = r;
        return slots.add(GCO_PSOL, p);
    }
    // The plane z = 0 with the normal +z.
    int plane()
    {
        const double o[3] = {0, 0, 0}, x[3] = {1, 0, 0}, y[3] = {0, 1, 0};
        return slots.add(GCO_PLANE, create_plane(GCO_PLANE_FULL, 0.0, 0.0, 1.0, 0.0, o, x, y));
    }
    int csol(const std::vector<Csg_Operation>& ops)
    {
        // One value for each operation, all 0; the two arrays must have the same length because a
        // single count covers both.
        const std::vector<int32_t> values(ops.size(), 0);
        return slots.add(GCO_CSOL, create_csol(GCO_CSOL_FULL, static_cast<int>(ops.size()),
                                               ops.data(), values.data()));
    }
    // Reads the prot member without looking at the kind of primitive, so the id must be one that
    // cylinder() returned.
    GCO_Prot* prot(int id) { return slots.rec<GCO_Psol>(id)->prim.prot; }
    GCO_Plane* plane_of(int id) { return slots.rec<GCO_Plane>(id); }
    int enlarge(int id, double x) { return enlarge_subtraction_tools(slots.block(), id, x); }

    Slot_Block slots;
};

TEST_F(Enlargement, ANegativeDistanceIsAMillionthOfTheScale)
{
    const int body = cylinder(0, 100), tool = cylinder(0, 10);
    const int id = csol({{CSG_SUBTRACT, body, tool}});
    // The distance comes out as 0.001, a millionth of 1000. Both ends move outwards by it, 0 to
    // -0.001 and 10 to 10.001, so the height gains it twice.
    EXPECT_EQ(enlarge(id, -1), 0);
    EXPECT_DOUBLE_EQ(prot(tool)->point1.z, -0.001);
    EXPECT_DOUBLE_EQ(prot(tool)->point2.z, 10.001);
    EXPECT_DOUBLE_EQ(prot(tool)->height, 10.002) << "the height follows the ends";
    EXPECT_EQ(prot(tool)->radius1, 0.0) << "a full cylinder does not become a tube";
    EXPECT_EQ(prot(body)->point1.z, 0.0) << "the body is no tool";
}

TEST_F(Enlargement, EveryPrimitiveUnderAToolOperationGrowsOnce)
{
    const int a = cylinder(0, 10), b = cylinder(20, 30), body = cylinder(0, 100),
              reused = cylinder(40, 50), other = cylinder(60, 70);
    // 1: a with b; 2: body less (1); 3: body less reused; 4: (1) again less reused;
    // 5: other with (5) itself, a ring; 6: body less (5); 7: an operation outside the list.
    const int id = csol({{CSG_UNION, a, b},
                         {CSG_SUBTRACT, body, -1},
                         {CSG_SUBTRACT, body, reused},
                         {CSG_SUBTRACT, -1, reused},
                         {CSG_UNION, other, -5},
                         {CSG_SUBTRACT, body, -5},
                         {CSG_SUBTRACT, body, -9}});
    // Operation 2 takes away -1, which leads through the union to a and b. Operation 6 takes away
    // -5, whose second operand is -5 again, so the walk has to stop at an operation it has already
    // visited. -9 names none of the seven operations and is passed over without an error code.
    EXPECT_EQ(enlarge(id, 0.5), 0);
    EXPECT_DOUBLE_EQ(prot(a)->point1.z, -0.5);
    EXPECT_DOUBLE_EQ(prot(b)->point2.z, 30.5);
    // Growing at each use would give 39.0 here instead of 39.5.
    EXPECT_DOUBLE_EQ(prot(reused)->point1.z, 39.5) << "once, though two subtractions use it";
    EXPECT_DOUBLE_EQ(prot(other)->point1.z, 59.5) << "the ring is followed once";
    // The body is only ever a first operand, so no path from a subtracted operand reaches it.
    EXPECT_EQ(prot(body)->point1.z, 0.0);
}

TEST_F(Enlargement, APlaneMovesByItsPlaceInTheHistory)
{
    struct Case {
        int split_code; // 0: the plane is the direct tool of a Subtract
        // A factor on the distance: with 0.5 the plane ends at z = -1.5, -0.5 or 0.5.
        double shift;   // along the normal
    } cases[] = {{0, -3}, {CSG_SPLIT_POSITIVE, -1}, {CSG_SPLIT_NEGATIVE, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.split_code);
        const int body = cylinder(0, 10), p = plane();
        // A split plane becomes part of a tool only through the second operation, which subtracts
        // the result of the split.
        const int id = c.split_code == 0
                           ? csol({{CSG_SUBTRACT, body, p}})
                           : csol({{c.split_code, body, p}, {CSG_SUBTRACT, body, -1}});
        EXPECT_EQ(enlarge(id, 0.5), 0);
        EXPECT_DOUBLE_EQ(plane_of(p)->org.z, 0.5 * c.shift);
        // The plane's equation follows its point: c z + d = 0 there.
        EXPECT_DOUBLE_EQ(plane_of(p)->c * plane_of(p)->org.z + plane_of(p)->d, 0.0);
    }
}

TEST_F(Enlargement, ALinearSweepsLimitsMoveOut)
{
    GCO_Plswp* r = create_plswp(GCO_MODE_EMPTY);
    // The length is 2 on purpose: a distance of 0.25 must move the limits by 0.25 and not by 0.5,
    // so the direction counts only as a direction.
    r->direction = Vec3{0, 0, 2};
    r->end_dist = 10;
    r->end_plane.origin = Vec3{0, 0, 10};
    GCO_Psol* psol = create_psol(GCO_FEATURE_FULL, PSOL_PRISM);
    psol->prim.plswp = r;
    const int tool = slots.add(GCO_PSOL, psol), body = cylinder(0, 10);
    EXPECT_EQ(enlarge(csol({{CSG_SUBTRACT, body, tool}}), 0.25), 0);
    // The start limit was left at 0 by the create call. Each limit is held twice, as a plane and
    // as a distance, and both forms have to move together.
    EXPECT_DOUBLE_EQ(r->start_plane.origin.z, -0.25);
    EXPECT_DOUBLE_EQ(r->end_plane.origin.z, 10.25);
    EXPECT_DOUBLE_EQ(r->start_dist, -0.25);
    EXPECT_DOUBLE_EQ(r->end_dist, 10.25);
}

class Rotational_Sweep : public Enlargement {
protected:
    // A sweep about the z axis of a profile in the xz plane at x = side: one pcurve (and a
    // string when asked for) from (side, 0, 0).
    int sweep(double start, double end, double side, bool with_string = false)
    {
        pcurve = slots.add(GCO_PCURVE, zid_records::pcurve(1, {side, 0, 0, side, 0, 10}, {0, 1}));
        std::vector<int32_t> ids = {pcurve};
        if (with_string) {
            // The string runs back from the top of the pcurve to its start, and serves as the
            // profile member that is no pcurve.
            const double ends[6] = {side, 0, 10, side, 0, 0};
            ids.push_back(slots.add(GCO_STRING,
                                    create_string(GCO_STRING_SEGMENT_ARRAY, ends, GCO_STRING_END)));
        }
        const int32_t count = static_cast<int32_t>(ids.size());
        // Origin, x axis and y axis of the profile plane; x cross y gives the normal (0, -1, 0).
        const Plane_Frame frame{{side, 0, 0}, {1, 0, 0}, {0, 0, 1}};
        GCO_Prswp* r = create_prswp(GCO_MODE_EMPTY);
        r->contour = build_cont_def(1, &count, ids.data(), 1, &frame);
        r->axis_dir = Vec3{0, 0, 1};
        r->start_angle = start;
        r->end_angle = end;
        GCO_Psol* psol = create_psol(GCO_FEATURE_FULL, PSOL_VASE);
        psol->prim.prswp = r;
        record = r;
        return slots.add(GCO_PSOL, psol);
    }
    // Slot id and record of the latest sweep() call. A second call overwrites both, so results of
    // an earlier sweep must be checked before it.
    int pcurve = 0;
    GCO_Prswp* record = nullptr;
};

TEST_F(Rotational_Sweep, ItsNormalAndInPlaneAxis)
{
    sweep(0, PI / 2, 20);
    Vec3 m, n;
    ASSERT_EQ(compute_plane_normal_axes(record, &m, &n), 0);
    EXPECT_DOUBLE_EQ(n.y, -1.0) << "x axis x y axis of the profile plane";
    EXPECT_DOUBLE_EQ(m.x, 1.0) << "the sweep axis x the normal";
    // With both axes along x their cross product has no length, so there is no normal to return.
    record->contour->plane.y_axis = Vec3{1, 0, 0};
    EXPECT_EQ(compute_plane_normal_axes(record, &m, &n), -1);
    EXPECT_EQ(compute_plane_normal_axes(nullptr, &m, &n), -1);
}

TEST_F(Rotational_Sweep, AQuarterTurnMovesAwayFromItsAxis)
{
    // n = (0, -1, 0), m = (1, 0, 0); mid 45 degrees, x' = x / sin 45: the axis moves by n x - m x
    // (1.414 x), the profile by n x. A profile on the other side turns n and m round.
    struct Case {
        // Factors on the distance 0.5. For side 20 the axis goes to (-0.5, -0.5), a move of 0.707
        // = 0.5 / sin 45, and the profile to y = -0.5.
        double side, axis_x, axis_y, profile_y;
    } cases[] = {{20, -1, -1, -1}, {-20, 1, 1, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.side);
        const int tool = sweep(0, PI / 2, c.side), body = cylinder(0, 10);
        EXPECT_EQ(enlarge(csol({{CSG_SUBTRACT, body, tool}}), 0.5), 0);
        EXPECT_NEAR(record->axis_point.x, 0.5 * c.axis_x, 1e-12);
        EXPECT_NEAR(record->axis_point.y, 0.5 * c.axis_y, 1e-12);
        EXPECT_NEAR(record->contour->plane.origin.y, 0.5 * c.profile_y, 1e-12);
        // The curve has to move with the contour's plane, or the profile would no longer lie in
        // it.
        EXPECT_NEAR(slots.rec<GCO_Pcurve>(pcurve)->origin.y, 0.5 * c.profile_y, 1e-12);
    }
}

TEST_F(Rotational_Sweep, WideSweepsStayAndProfilesThatAreNoPcurveAreReported)
{
    const int wide = sweep(0, PI, 20), body = cylinder(0, 10);
    EXPECT_EQ(enlarge(csol({{CSG_SUBTRACT, body, wide}}), 0.5), 0);
    EXPECT_EQ(record->axis_point.x, 0.0) << "180 degrees: more than 3 radians";
    // From here on the record is that of the narrow sweep.
    const int narrow = sweep(0, PI / 2, 20, true);
    const int id = csol({{CSG_SUBTRACT, body, narrow}});
    EXPECT_EQ(log_of([&] { enlarge(id, 0.5); }), "Error in prepare for rotational sweep curve\n");
    // A profile member that cannot be moved costs a log line only; the axis still gets its -m x
    // part, -0.5.
    EXPECT_NEAR(record->axis_point.x, -0.5, 1e-12) << "the rest of the sweep moves";
}

TEST_F(Enlargement, APsurfaceThatASplitUsesIsWidened)
{
    const std::vector<double> net = {0, 0, 0, 1, 10, 0, 0, 1, 0, 10, 0, 1, 10, 10, 0, 1};
    const int surface =
        slots.add(GCO_PSURFACE, zid_records::psurface(1, 1, 2, 2, net, {0, 1}, {0, 1}));
    const int p = plane();
    // There is no Subtract in this list: being an operand of the Split is enough for the surface
    // to grow, while the plane stays at 0.
    EXPECT_EQ(enlarge(csol({{CSG_SPLIT_POSITIVE, surface, p}}), 0.5), 0);
    // The first pole is the corner (0, 0) of a 10 by 10 square, so widening pushes it out in x and
    // in y.
    EXPECT_DOUBLE_EQ(slots.rec<GCO_Psurface>(surface)->rows[0][0], -0.5);
    EXPECT_DOUBLE_EQ(slots.rec<GCO_Psurface>(surface)->rows[0][1], -0.5);
    EXPECT_EQ(plane_of(p)->org.z, 0.0) << "a Split's surface is no tool";
}

TEST_F(Enlargement, NothingToEnlarge)
{
    const int empty = slots.add(GCO_CSOL, create_csol(GCO_MODE_EMPTY));
    // Having nothing to do counts as success, so the return value does not tell a caller whether
    // anything grew.
    EXPECT_EQ(enlarge(empty, 0.5), 0);
    EXPECT_EQ(enlarge(cylinder(0, 1), 0.5), 0) << "not a CSG solid";
    EXPECT_EQ(enlarge(99, 0.5), 0) << "outside the block";
}

} // namespace

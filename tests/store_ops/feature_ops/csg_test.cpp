// CSG solids: the dump of their history, the rewriting of Until operations, the conversion of a
// cylinder into a prism, and the report of face feature attributes.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "gco/attributes/named_attributes.h"
#include "store_ops/feature_ops/csg_untils.h"
#include "store_ops/operations/feature_attributes.h"
#include "gco/store/records.h"
#include "geometry/analysis/block_attributes.h"
#include "geometry/splines/conic_eval.h"
#include "tests/support/geometry/surface_kernel_fixtures.h"

// Lets GoogleTest print an operation as (code, left, right) when a comparison of operation lists
// fails.
std::ostream& operator<<(std::ostream& os, const Csg_Operation& op)
{
    return os << "(" << op.code << ", " << op.left << ", " << op.right << ")";
}

namespace {

using surface_test::Block;
using surface_test::Log_Capture;

GCO_Psol* cylinder(const Vec3& p1, const Vec3& p2, double radius, std::vector<int32_t> faces = {})
{
    GCO_Feature_Info fi{};
    std::vector<int32_t> flags(faces.size(), 0);
    fi.num_faces = static_cast<int32_t>(faces.size());
    fi.face_ids = faces.data();
    fi.face_flags = flags.data();
    char r[32], h[32];
    // The height follows from the two points, so equal points give a cylinder of zero height,
    // which a test below relies on.
    double height = std::sqrt((p2.x - p1.x) * (p2.x - p1.x) + (p2.y - p1.y) * (p2.y - p1.y) +
                              (p2.z - p1.z) * (p2.z - p1.z));
    // The expressions carry a name in front, as in "p1=3". The tests can therefore tell a text
    // written anew from the number, such as "6" for a diameter, from one taken over.
    std::snprintf(r, sizeof r, "p1=%g", radius);
    std::snprintf(h, sizeof h, "p2=%g", height);
    GCO_Psol* p = create_psol(2600, PSOL_CYLINDER);
    p->prim.prot = create_prot(2600, &fi, &p1, &p2, {0, "0.0"}, {radius, r}, {height, h});
    return p;
}

// The plane through the point with the normal given by its two axes.
GCO_Plane* plane(const Vec3& origin, const Vec3& u, const Vec3& v)
{
    // The normal is u x v, and the offset is chosen so that n . x + d = 0 on the plane. With u =
    // x, v = y and the origin at z = 9 this gives (0, 0, 1) and -9. The normal has unit length
    // only when u and v are perpendicular unit vectors.
    Vec3 n;
    vec_cross(u, v, &n);
    const double o[3] = {origin.x, origin.y, origin.z}, uu[3] = {u.x, u.y, u.z},
                 vv[3] = {v.x, v.y, v.z};
    return create_plane(2500, n.x, n.y, n.z, -(n.x * o[0] + n.y * o[1] + n.z * o[2]), o, uu, vv);
}

GCO_Face* face_on(int surface)
{
    return create_face(2100, 0, surface, 1, 0, 1);
}

// Copies the operations out, so a test can compare the whole list, its length included, in one
// expectation.
std::vector<Csg_Operation> ops_of(const GCO_Csol* c)
{
    return std::vector<Csg_Operation>(c->ops, c->ops + c->num_ops);
}

GCO_Csol* csol(std::vector<Csg_Operation> ops, std::vector<int32_t> values = {})
{
    // Without values each operation gets 0. A list that is given must hold at least one value per
    // operation, because only the number of operations is passed on.
    if (values.empty()) values.assign(ops.size(), 0);
    return create_csol(2800, static_cast<int>(ops.size()), ops.data(), values.data(), 0, nullptr);
}

const double kPi = std::acos(-1.0);

// Slots: 1 the CSG solid, 5 a cylinder from the origin up 10 along z, 9 a body, 20 a face on
// the plane 21 (z = 9 unless given), 22 and 23 more faces and planes for the cases that need them.
struct Until_Model {
    Block b{30};
    Until_Model(std::vector<Csg_Operation> ops, std::vector<int32_t> limit_faces = {20},
                GCO_Plane* limit = nullptr)
    {
        // The limit faces are stored in the cylinder's feature information, and they are what the
        // Until cases vary to get a hole or a prism.
        b.put(5, GCO_PSOL, cylinder({0, 0, 0}, {0, 0, 10}, 3, limit_faces));
        b.put(9, GCO_PSOL, cylinder({0, 0, 0}, {0, 0, 1}, 50));
        b.put(21, GCO_PLANE, limit ? limit : plane({0, 0, 9}, {1, 0, 0}, {0, 1, 0}));
        b.put(20, GCO_FACE, face_on(21));
        // The values differ so that a test can see which operation's value survives a rewrite: 7
        // belongs to the first operation, 8 to the second.
        b.put(1, GCO_CSOL, csol(std::move(ops), {7, 8, 9, 10}));
    }
    // Both accessors read the slot at each call, so a test sees the state after processing and not
    // a pointer kept from before.
    GCO_Csol* solid() { return b.rec<GCO_Csol>(1); }
    GCO_Psol* prim() { return b.rec<GCO_Psol>(5); }
};

} // namespace

TEST(CsgDump, OperationsWithTheirOperands)
{
    Block b(20);
    GCO_Feature_Info fi{};
    const Vec3 c{0, 0, 0};
    GCO_Psol* sphere = create_psol(2600, PSOL_SPHERE);
    sphere->prim.prot = create_prot(2600, &fi, &c, &c, {0, "0"}, {1, "1"}, {0, "0"});
    b.put(12, GCO_PSOL, sphere);
    b.put(7, GCO_PSOL, cylinder({0, 0, 0}, {0, 0, 1}, 1));
    // A single CSG_NULL operation is dumped as one primitive and not as a numbered list of
    // operations.
    b.put(1, GCO_CSOL, csol({{CSG_NULL, 12, 0}}));
    {
        // The inner scope ends this capture before the second dump starts its own.
        Log_Capture log;
        print_csol(b.slots(), 1, b.b.num_ents);
        EXPECT_EQ(log.text(), "----------- CSG Solid history definition -----------\n"
                              "Single primitive gco id 12 sphere\n"
                              "----------- CSG Solid history end ------------------\n \n"
                              "Number of corresponding BREP solids : 0 : IDS : \n");
    }
    GCO_Psol* volume = create_psol(2600, PSOL_VOLUME);
    // The dump names a volume by the solid it refers to, so slot 8 is expected as "gco id 17".
    volume->prim.solid_id = 17;
    b.put(8, GCO_PSOL, volume);
    const int32_t one[1] = {1}, two[2] = {10, 11};
    // One face in the solid is reported as a trimmed surface. Slot 11 differs only in having two,
    // which makes it linked surfaces.
    b.put(10, GCO_OPEN_SOLID, create_bsolid(2400, 1, 1, one, two));
    const int32_t n2[1] = {2};
    b.put(11, GCO_OPEN_SOLID, create_bsolid(2400, 1, 1, n2, two));
    b.put(13, GCO_DITTO, create_ditto(-1));
    b.put(14, GCO_PLANE, create_plane(-1));
    const int32_t breps[2] = {15, 16};
    // A negative operand -n is dumped as the result of operation n: -3 in the sixth entry reads
    // "result of operation 3". Code 1000 matches no operation and operand 99 lies outside the 20
    // slots, so both come out as unknown without ending the dump.
    const Csg_Operation ops[7] = {{CSG_UNTIL, 5, 0},      {CSG_SUBTRACT, -1, 7},
                                  {CSG_UNION, 8, 10},     {CSG_SPLIT_NEGATIVE, 11, 14},
                                  {CSG_ADD_HOLE, 13, 99}, {1000, -3, 0},
                                  {CSG_INSTANCE, -6, 12}};
    const int32_t values[7] = {};
    b.put(2, GCO_CSOL, create_csol(2800, 7, ops, values, 2, breps));
    Log_Capture log;
    print_csol(b.slots(), 2, b.b.num_ents);
    EXPECT_EQ(log.text(),
              "----------- CSG Solid history definition -----------\n"
              "There are 7 operations\n"
              "Oper 1   Until gco id 5 unknown  \n" // slot 5 is empty
              "Oper 2   Subtract gco id 7 cylinder from result of operation 1\n"
              "Oper 3   Union gco id 17 volume with gco id 10 trimmed surface\n"
              "Oper 4   Split gco id 14 plane using gco id 11 linked surfaces\n"
              "Oper 5   Add Hole Feature to gco id 13 macro using gco id 99 unknown\n"
              "Oper 6   Unknown result of operation 3 and  \n"
              "Oper 7   Instance result of operation 6 using gco id 12 sphere\n"
              "----------- CSG Solid history end ------------------\n \n"
              "Number of corresponding BREP solids : 2 : IDS : 15 16 \n")
        << log.text();
}

TEST(CsgDump, KindWordsOfSurfacesAndFaces)
{
    Block b(10);
    b.put(2, GCO_PSURFACE, create_psurface(-1));
    b.put(3, GCO_FACE, face_on(2));
    b.put(4, GCO_CYLINDER, create_cylinder(-1));
    b.put(5, GCO_CONE, create_cone(-1));
    b.put(6, GCO_SPHERE, create_sphere(-1));
    b.put(7, GCO_TORUS, create_torus(-1));
    b.put(8, GCO_POINT, create_point(-1));
    // Each operation pairs two kinds, so four lines cover eight words. A point has no word of its
    // own and is expected as "unknown".
    b.put(1, GCO_CSOL,
          csol({{CSG_UNION, 2, 3},
                {CSG_INTERSECT, 4, 5},
                {CSG_ASSEMBLE, 6, 7},
                {CSG_SEW_POSITIVE, 8, -1}}));
    Log_Capture log;
    print_csol(b.slots(), 1, b.b.num_ents);
    std::string t = log.text();
    EXPECT_NE(t.find("Oper 1   Union gco id 2 surface with gco id 3 face\n"
                     "Oper 2   Intersect gco id 4 cylinder with gco id 5 cone\n"
                     "Oper 3   Assemble gco id 6 sphere with gco id 7 torus\n"
                     "Oper 4   Sew gco id 8 unknown into result of operation 1\n"),
              std::string::npos)
        << t;
}

TEST(CsgDump, OtherEntitiesAreNoCsgSolid)
{
    Block b(3);
    b.put(1, GCO_PLANE, create_plane(-1));
    Log_Capture log;
    print_csol(b.slots(), 1, b.b.num_ents);
    // Slot 5 lies outside the block of three and gets the same message as an entity of the wrong
    // type.
    print_csol(b.slots(), 5, b.b.num_ents);
    EXPECT_EQ(log.text(), "Error - entity is not a CSG solid\nError - entity is not a CSG solid\n");
}

TEST(CsgUntils, CylinderDrilledUpToAPlaneBecomesAHole)
{
    // Operation 2 cuts the Until's result (-1) from body 9. That is the pattern that allows a
    // hole: the two operations become one that adds primitive 5 to body 9.
    Until_Model m({{CSG_UNTIL, 5, 0}, {CSG_SUBTRACT, 9, -1}});
    Log_Capture log;
    progress_log.debug_on = 1;
    EXPECT_EQ(process_csg_until(&m.b.b, 1, 1), 0);
    EXPECT_EQ(ops_of(m.solid()), (std::vector<Csg_Operation>{{CSG_ADD_HOLE, 9, 5}}));
    EXPECT_EQ(m.solid()->op_values[0], 7); // the Until's value stays with its operation
    ASSERT_EQ(m.prim()->prim_type, PSOL_HOLE);
    const GCO_Phole* hole = m.prim()->prim.phole;
    EXPECT_EQ(hole->phole_type, PHOLE_SIMPLE);
    // The radius of 3 becomes a diameter of 6, and its expression is the plain number, not the
    // cylinder's "p1=3".
    EXPECT_EQ(hole->diameter, 6.0);
    EXPECT_STREQ(hole->diameter_exp, "6");
    EXPECT_EQ(hole->depth, 10.0);
    EXPECT_STREQ(hole->depth_exp, "10");
    EXPECT_STREQ(hole->csunk_angle_exp, "0");
    EXPECT_EQ(hole->through_flag, 0);
    // From point2, the end nearer the plane, towards point1.
    const GCO_Feature_Info* fi = hole->feature_info;
    // The limit plane at z = 9 is 1 away from point2 and 9 away from point1, so the hole starts at
    // z = 10 and its x_dir points down.
    EXPECT_EQ(fi->location.z, 10.0);
    EXPECT_EQ(fi->x_dir.z, -1.0);
    EXPECT_EQ(fi->face_ids[0], 20);
    std::string t = log.text();
    EXPECT_NE(t.find("<FEAT> : Until Cylinder found\n<FEAT> : Until changed - new HOLE 5 \n"),
              std::string::npos)
        << t;
    EXPECT_NE(t.find("<FEAT> : CSG change completed\n"), std::string::npos);
}

TEST(CsgUntils, CylinderUsedOtherwiseBecomesAPrismFedToItsConsumer)
{
    struct Case {
        const char* what;
        std::vector<Csg_Operation> ops;
        std::vector<Csg_Operation> want;
    } cases[] = {
        {"a union", {{CSG_UNTIL, 5, 0}, {CSG_UNION, 9, -1}}, {{CSG_UNION, 9, 5}}},
        // The Until is what is cut from: no hole can be made of it.
        {"the left of a subtract",
         {{CSG_UNTIL, 5, 0}, {CSG_SUBTRACT, -1, 9}},
         {{CSG_SUBTRACT, 5, 9}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Until_Model m(c.ops);
        // Taken before the conversion, because the prism needs a profile curve that is appended to
        // the block.
        int before = m.b.b.num_ents;
        EXPECT_EQ(process_csg_until(&m.b.b, 1, 0), 0);
        // The Until is gone and the consumer names primitive 5 directly in the place where it had
        // -1, on whichever side that was.
        EXPECT_EQ(ops_of(m.solid()), c.want);
        EXPECT_EQ(m.solid()->op_values[0], 8); // the consumer's value
        ASSERT_EQ(m.prim()->prim_type, PSOL_PRISM);
        EXPECT_EQ(m.b.b.num_ents, before + 1);                          // the profile circle
        EXPECT_EQ(m.prim()->prim.plswp->feature_info->face_ids[0], 20); // its limits stay
    }
}

TEST(CsgUntils, HoleRewritesTheRealConsumer)
{
    // Operation 2 is unrelated; operation 3 subtracts the Until's result from operation 2's.
    Until_Model m({{CSG_UNTIL, 5, 0}, {CSG_UNION, 9, 9}, {CSG_SUBTRACT, -2, -1}});
    EXPECT_EQ(process_csg_until(&m.b.b, 1, 0), 0);
    // Dropping operation 1 moves the rest up by one, so the operand -2 must become -1 to keep
    // meaning the union.
    EXPECT_EQ(ops_of(m.solid()),
              (std::vector<Csg_Operation>{{CSG_UNION, 9, 9}, {CSG_ADD_HOLE, -1, 5}}));
    // The values move along: the union keeps its 8, and the new hole operation carries the Until's
    // 7.
    EXPECT_EQ(m.solid()->op_values[0], 8);
    EXPECT_EQ(m.solid()->op_values[1], 7);
    EXPECT_EQ(m.prim()->prim_type, PSOL_HOLE);
}

TEST(CsgUntils, UntilsLeftAlone)
{
    struct Case {
        const char* what;
        std::vector<Csg_Operation> ops;
    } cases[] = {
        {"the last operation", {{CSG_UNION, 9, 9}, {CSG_UNTIL, 5, 0}}},
        {"no consumer", {{CSG_UNTIL, 5, 0}, {CSG_UNION, 9, 9}}},
        {"a consumer not read", {{CSG_UNTIL, 5, 0}, {CSG_OP_UNREAD, 9, -1}}},
        {"an operand that is no primitive", {{CSG_UNTIL, 21, 0}, {CSG_UNION, 9, -1}}},
        {"an operand outside the block", {{CSG_UNTIL, 99, 0}, {CSG_UNION, 9, -1}}},
    };
    // In the first two cases nothing after the Until reads its result, and in the third the
    // operation that does has the code CSG_OP_UNREAD. In the last two the operand is the plane in
    // slot 21 or an id beyond the 30 slots. Each time the call still returns 0.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Until_Model m(c.ops);
        EXPECT_EQ(process_csg_until(&m.b.b, 1, 0), 0);
        // Both the operations and the primitive must be unchanged, so no cylinder is converted
        // while its Until stays.
        EXPECT_EQ(ops_of(m.solid()), c.ops);
        EXPECT_EQ(m.prim()->prim_type, PSOL_CYLINDER);
    }
}

TEST(CsgUntils, LimitPlanesDecideBetweenHoleAndPrism)
{
    const double tilt = 0.1 * kPi / 180; // a plane 0.1 degree off square to the axis
    struct Case {
        const char* what;
        std::vector<int32_t> faces;
        GCO_Plane* limit;
        int want_type;
        int through;
    } cases[] = {
        {"tilted plane",
         {20},
         plane({0, 0, 9}, {1, 0, 0}, {0, std::cos(tilt), std::sin(tilt)}),
         PSOL_PRISM,
         0},
        {"two parallel planes", {20, 22}, nullptr, PSOL_HOLE, 1},
        {"a tilted plane first", {23, 20}, nullptr, PSOL_HOLE, 0},
        {"three planes", {20, 22, 23}, nullptr, PSOL_PRISM, 0},
        {"an id outside the block", {20, 999}, nullptr, PSOL_HOLE, 0},
    };
    // A plane given by a case is put into that case's model, so it serves one model only. A null
    // limit leaves the default plane at z = 9.
    for (Case& c : cases) {
        SCOPED_TRACE(c.what);
        Until_Model m({{CSG_UNTIL, 5, 0}, {CSG_SUBTRACT, 9, -1}}, c.faces, c.limit);
        // The axes are given in the order y, x, so the normal is (0, 0, -1): parallel to the
        // default plane but facing the other way. Together the planes at z = 9 and z = -2 bound
        // the hole at both ends, hence the through flag in that case.
        m.b.put(24, GCO_PLANE, plane({0, 0, -2}, {0, 1, 0}, {1, 0, 0}));
        m.b.put(22, GCO_FACE, face_on(24));
        // Here the normal is (-1, 0, 1), 45 degrees off the cylinder's axis, so this plane cannot
        // bound a hole squarely.
        m.b.put(25, GCO_PLANE, plane({0, 0, 0}, {1, 0, 1}, {0, 1, 0}));
        m.b.put(23, GCO_FACE, face_on(25));
        process_csg_until(&m.b.b, 1, 0);
        EXPECT_EQ(m.prim()->prim_type, c.want_type);
        if (c.want_type == PSOL_HOLE) {
            EXPECT_EQ(m.prim()->prim.phole->through_flag, c.through);
            EXPECT_EQ(m.prim()->prim.phole->feature_info->face_ids[0], 20); // swapped first
        }
    }
}

TEST(CsgUntils, NonFaceLimitsMakeAPrismButKeepTheUntil)
{
    // The limit id is 21, a plane entity, where a face is expected. The cylinder is converted all
    // the same, but the two operations stay as they were.
    Until_Model m({{CSG_UNTIL, 5, 0}, {CSG_SUBTRACT, 9, -1}}, {21}); // the plane itself
    EXPECT_EQ(process_csg_until(&m.b.b, 1, 0), 0);
    EXPECT_EQ(m.prim()->prim_type, PSOL_PRISM);
    EXPECT_EQ(m.solid()->num_ops, 2);
}

TEST(CsgUntils, EveryCsgSolidOfTheBlock)
{
    Until_Model m({{CSG_UNTIL, 5, 0}, {CSG_SUBTRACT, 9, -1}});
    // This solid uses the same cylinder and would qualify for a rewrite as well, so its unchanged
    // count of two operations shows that it was skipped.
    m.b.put(2, GCO_CSOL, csol({{CSG_UNTIL, 5, 0}, {CSG_UNION, 9, -1}}));
    m.b[2].he_id = -1; // passed over
    Log_Capture log;
    progress_log.debug_on = 1;
    EXPECT_EQ(process_csg_untils(&m.b.b, 1), 0);
    EXPECT_EQ(m.solid()->num_ops, 1);
    EXPECT_EQ(m.b.rec<GCO_Csol>(2)->num_ops, 2);
    std::string t = log.text();
    // The first and last positions agree, so the message was not written a second time for the
    // solid in slot 2.
    EXPECT_EQ(t.find("<FEAT> : CSG found - checking for untils\n"),
              t.rfind("<FEAT> : CSG found - checking for untils\n"));
    EXPECT_NE(t.find("<FEAT> : After CSG search for UNTILS\n"), std::string::npos);
}

TEST(CylinderToExtrusion, PrismOverACircleOfTheRadius)
{
    Block b(2);
    b.put(1, GCO_PSOL, cylinder({1, 2, 3}, {1, 2, 8}, 2.5, {20}));
    // Set to a value of its own so that the new circle can be seen to take over the layer of the
    // primitive.
    b[1].header->layer_number = 6;
    ASSERT_EQ(cylinder_to_extrusion(&b.b, 1), 0);
    const GCO_Psol* p = b.rec<GCO_Psol>(1);
    ASSERT_EQ(p->prim_type, PSOL_PRISM);
    const GCO_Plswp* prism = p->prim.plswp;
    EXPECT_NEAR(prism->direction.z, 1.0, 1e-15);
    EXPECT_EQ(prism->parallel_limits, 1);
    // The points lie at z = 3 and z = 8, so the prism runs from distance 0 to 5 along z, with its
    // planes at those two heights.
    EXPECT_EQ(prism->end_dist, 5.0);
    EXPECT_STREQ(prism->end_dist_exp, "5");
    EXPECT_STREQ(prism->start_dist_exp, "0.0");
    EXPECT_NEAR(prism->end_plane.origin.z, 8.0, 1e-12);
    EXPECT_NEAR(prism->start_plane.origin.z, 3.0, 1e-12);
    EXPECT_EQ(prism->feature_info->face_ids[0], 20);
    const GCO_Cont_Def* contour = prism->contour;
    ASSERT_EQ(contour->num_sols, 1);
    EXPECT_EQ(contour->sols[0]->closed, 1);
    ASSERT_EQ(contour->sols[0]->doms[0]->num_curves, 1);
    int circle = contour->sols[0]->doms[0]->curve_ids[0];
    // The block had slots 0 and 1, so the first appended entity is 2.
    EXPECT_EQ(circle, 2);
    ASSERT_EQ(b[circle].header->entity_type, GCO_CONIC);
    EXPECT_EQ(b[circle].header->layer_number, 6);
    // Every point of the circle lies 2.5 from point1 in the base plane.
    const double t[3] = {0.0, 0.3, 0.7};
    // Three points of three coordinates each, stored x, y, z one after another.
    double pts[9];
    ASSERT_EQ(eval_conic_pts(b.rec<GCO_Conic>(circle), 3, t, 1, pts), 0);
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(std::hypot(pts[3 * i] - 1, pts[3 * i + 1] - 2), 2.5, 1e-12);
        EXPECT_NEAR(pts[3 * i + 2], 3.0, 1e-12);
    }
}

TEST(CylinderToExtrusion, ZeroHeightAndOtherEntities)
{
    Block b(3);
    b.put(1, GCO_PSOL, cylinder({1, 2, 3}, {1, 2, 3}, 2.5));
    b.put(2, GCO_PLANE, create_plane(-1));
    Log_Capture log;
    // The failure must leave everything as it was: the primitive is still a cylinder and no circle
    // was appended to the three slots.
    EXPECT_EQ(cylinder_to_extrusion(&b.b, 1), -1);
    EXPECT_EQ(log.text(), "ERROR : in cylinder definition - zero height\n");
    EXPECT_EQ(b.rec<GCO_Psol>(1)->prim_type, PSOL_CYLINDER);
    EXPECT_EQ(b.b.num_ents, 3);
    // A plane entity and a slot outside the block are refused too.
    EXPECT_EQ(cylinder_to_extrusion(&b.b, 2), -1);
    EXPECT_EQ(cylinder_to_extrusion(&b.b, 7), -1);
}

TEST(FaceFeatureAttributes, TagOrderNumbers)
{
    struct Case {
        const char* tag;
        int order;
    } cases[] = {{"Pad(12)", 12},  {"BLOCK 7", 7}, {"Extrude", 0}, {"Pad 3)", -1},
                 {"A(1) B(4)", 4}, {"", 0},        {"Hole(2)x", 2}};
    // The number comes from the last pair of brackets, so "A(1) B(4)" gives 4 and text after the
    // bracket is ignored. Without brackets a trailing number counts, as in "BLOCK 7". No number
    // gives 0, and a closing bracket without an opening one gives -1.
    for (const Case& c : cases) EXPECT_EQ(feature_tag_order(c.tag), c.order) << c.tag;
}

namespace {

// A brep solid in slot 1 with faces 2 and 3; primitives 10 (Pad(12)), 11 (Extrude) and
// 12 (BLOCK 7).
struct Attribute_Model {
    Block b{13};
    explicit Attribute_Model(std::vector<const char*> tags = {"Pad(12)", "Extrude", "BLOCK 7"})
    {
        // One group of two faces, which are the entities in slots 2 and 3.
        const int32_t nf[1] = {2}, faces[2] = {2, 3};
        b.put(1, GCO_BREP, create_bsolid(2400, 0, 1, nf, faces));
        b.put(2, GCO_FACE, create_face(2100, 1, 0, 1, 0, 1));
        b.put(3, GCO_FACE, create_face(2100, 1, 0, 1, 0, 1));
        for (int i = 0; i < 3; ++i) {
            b.put(10 + i, GCO_PSOL, create_psol(0));
            add_tag_attribute(b.slots(), 10 + i, tags[i]);
        }
    }
    // Adds one row of primitive ids to a face, in the order given. That order matters, because the
    // report lists primitives as they are first met.
    void features(int face, std::vector<int32_t> ids)
    {
        add_int_arr_attribute_k_u(b.slots(), face, GCO_ATTR_FACE_FEATURES_CODE, "FEATURES",
                                  static_cast<int>(ids.size()), ids.data(), 'k');
    }
};

} // namespace

TEST(FaceFeatureAttributes, ReportBeforeAndAfterSorting)
{
    Attribute_Model m;
    m.features(2, {10, 11, 500}); // 500 lies outside the block
    m.features(3, {12, 10});
    Log_Capture log;
    progress_log.debug_on = 1;
    // The result is 13, the number of slots in the block, and it is the same in the quiet call of
    // the next test.
    EXPECT_EQ(collect_face_feature_attributes(m.b.slots(), m.b.b.num_ents, 1), 13);
    // Before sorting, the primitives stand in the order met on the faces: 10, 11, 12. The tag
    // orders are 12, 0 and 7, so sorting gives 11, 12, 10. Primitive 10 occurs on both faces and
    // collects both ids, while 500 is dropped without a message.
    EXPECT_EQ(log.text(),
              "<FEAT> : Face id 2 Solid 1 Feature(s) : 10 (Pad(12)) 11 (Extrude)\n"
              "<FEAT> : Face id 3 Solid 1 Feature(s) : 12 (BLOCK 7) 10 (Pad(12))\n"
              "<FEAT> : Solid 1 : Feature attribute information (pre-sort): 3 primitives stored \n"
              "<FEAT> : Primitive gco id : 10 (Pad(12)) : Faces : 2 3\n"
              "<FEAT> : Primitive gco id : 11 (Extrude) : Faces : 2\n"
              "<FEAT> : Primitive gco id : 12 (BLOCK 7) : Faces : 3\n"
              "<FEAT> : Solid 1 : Feature attribute information (post-sort): 3 primitives stored \n"
              "<FEAT> : Primitive gco id : 11 (Extrude) : Faces : 2\n"
              "<FEAT> : Primitive gco id : 12 (BLOCK 7) : Faces : 3\n"
              "<FEAT> : Primitive gco id : 10 (Pad(12)) : Faces : 2 3\n");
}

TEST(FaceFeatureAttributes, UnorderedTagsStayUnsortedAndBadRowsAreReported)
{
    Attribute_Model m({"P)", "x", "Q)"});
    // Both tags hold a closing bracket without an opening one, like "Pad 3)" above, so they give
    // no order and 12 stays ahead of 10.
    m.features(2, {12, 10});
    // A feature row of doubles cannot be read as gco ids.
    const double wrong[1] = {10.0};
    // Same code and name as a proper row but of another type. Face 3 gets an error line, and the
    // primitives of face 2 are still listed.
    add_named_double_array_attribute(m.b.slots(), 3, GCO_ATTR_FACE_FEATURES_CODE, "FEATURES", 1,
                                     wrong);
    Log_Capture log;
    progress_log.debug_on = 1;
    collect_face_feature_attributes(m.b.slots(), m.b.b.num_ents, 1);
    std::string t = log.text();
    EXPECT_NE(t.find("(post-sort): 2 primitives stored \n"
                     "<FEAT> : Primitive gco id : 12 (Q)) : Faces : 2\n"
                     "<FEAT> : Primitive gco id : 10 (P)) : Faces : 2\n"),
              std::string::npos)
        << t;
    EXPECT_NE(t.find("<ERROR> : Face id 3 Solid 1 : Feature Attribute Array Error\n"),
              std::string::npos);
    // Nothing is written without the print flag.
    Log_Capture quiet;
    // Debugging is still switched on here, so it is the last argument alone that silences the
    // report.
    EXPECT_EQ(collect_face_feature_attributes(m.b.slots(), m.b.b.num_ents, 0), 13);
    EXPECT_EQ(quiet.text(), "");
}

TEST(FaceFeatureAttributes, ValueLengthOfARow)
{
    Attribute_Model m;
    m.features(2, {10, 11, 12});
    int n = -1;
    EXPECT_EQ(attribute_value_length(m.b.slots(), 2, 0, &n), 0);
    EXPECT_EQ(n, 3);
    // The face has one row, so 0 is the only valid index. An index at the end, a negative one and
    // a face without attributes are all refused with -1.
    EXPECT_EQ(attribute_value_length(m.b.slots(), 2, 1, &n), -1); // index = number of rows
    EXPECT_EQ(attribute_value_length(m.b.slots(), 2, -1, &n), -1);
    EXPECT_EQ(attribute_value_length(m.b.slots(), 3, 0, &n), -1); // no attributes
}

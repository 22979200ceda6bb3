// The analytic CSG primitives (parallelepiped, sphere, cylinder, cone,
// torus) and the split plane, through the CSG step.
#include "catia4/read/primitives/analytic_primitives.h"
#include "gco/store/surface_records.h"
#include "tests/support/catia4/catia4_primitive_test_support.h"

namespace {

// The stored type numbers handed to catia4_add_primitive. They differ from the numbers in the log:
// a CUBOID stored as 3 is reported there as primitive type 9.
enum Stype { CUBOID = 3, SPHERE = 5, CYLINDER = 7, CONE = 9, TORUS = 11, SPLIT = 99 };
// In these tests only solid_on_layer sets this layer, so a result expected on it has to take its
// layer from the solid.
constexpr int SOLID_LAYER = 7;

// Returns the element number, which the tests pass to step() as the solid and expect back as he_id
// of the cuboid's record.
uint32_t solid_on_layer(Catia4Builder& b)
{
    Catia4Entry e = typed(7);
    e.layer = SOLID_LAYER;
    return catia4_add_element(b, e, {{2, Bytes(8, 0)}});
}

// The second radius is stored before the first, and the point (0, 0, 10) before (0, 0, 0). A cone
// that is kept as stored comes back with r1 at (0, 0, 0) and r2 at (0, 0, 10).
Bytes cone_fields(double r1, double r2)
{
    return doubles_at(88, {{24, {r2, r1, 0, 0, 10, 0, 0, 0}}});
}

Bytes split_fields(int flip, const std::vector<double>& o, const std::vector<double>& a,
                   const std::vector<double>& bb)
{
    // The three vectors are interleaved by component, not stored one after the other. Origin (0,
    // 0, 0) with axes (1, 0, 0) and (0, 1, 0) becomes 0 1 0, 0 0 1, 0 0 0.
    Bytes s = doubles_at(104, {{8, {o[0], a[0], bb[0], o[1], a[1], bb[1], o[2], a[2], bb[2]}}});
    put_be16(s, 4, flip);
    return s;
}

} // namespace

TEST_F(Catia4PrimitiveTest, ParallelepipedFromItsCentreAndEdges)
{
    Catia4Builder b = catia4_builder(CATIA4_MAINFRAME);
    const uint32_t solid = solid_on_layer(b);
    // From byte 24 come the centre, three edge vectors of lengths 2, 4 and 6, and one extra
    // length. The expected origin is the centre less half of each edge: (0 - 1, 0 - 2, 0 - 3).
    const uint32_t box = catia4_add_primitive(
        b, CUBOID, doubles_at(128, {{24, {0, 0, 0, 2, 0, 0, 0, 4, 0, 0, 0, 6, 1.5}}}, b.flavour),
        moved(0, 0, 0));
    // The same box with its second edge vector all zero, and without the extra length.
    const uint32_t flat = catia4_add_primitive(
        b, CUBOID, doubles_at(128, {{24, {0, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 6}}}, b.flavour),
        moved(0, 0, 0));
    load(b);
    const Csg_Step_Result r = step(solid, box);
    ASSERT_EQ(r.status, 0);
    const GCO_Psol* psol = psol_at(r.gco_id);
    ASSERT_NE(psol, nullptr);
    ASSERT_EQ(psol->prim_type, PSOL_BOX);
    const GCO_Ppipd* p = psol->prim.ppipd;
    EXPECT_VEC3_NEAR(p->origin, v3(-1, -2, -3), 1e-12);
    EXPECT_VEC3_NEAR(p->x_dir, v3(1, 0, 0), 1e-12);
    EXPECT_VEC3_NEAR(p->z_dir, v3(0, 0, 1), 1e-12);
    const char* texts[3] = {"2", "4", "6"};
    for (int k = 0; k < 3; ++k) {
        EXPECT_DOUBLE_EQ(p->lengths[k], 2.0 * (k + 1));
        EXPECT_STREQ(p->lengths_exp[k], texts[k]);
    }
    EXPECT_STREQ(p->extra_length_exp, "1.5");
    EXPECT_EQ(block.gco_data[r.gco_id].header->layer_number, SOLID_LAYER);
    EXPECT_EQ(block.gco_data[r.gco_id].he_id, static_cast<int>(solid));
    // An edge without length would divide by zero.
    capture_all();
    // The failure is logged twice: one line names the solid, the other the primitive type, and
    // both must be there.
    EXPECT_EQ(step(solid, flat).status, 1889);
    const std::string log = take_log();
    EXPECT_NE(log.find("Error: reading cuboid data - solid " + std::to_string(solid) + "\n"),
              std::string::npos);
    EXPECT_NE(log.find("ERROR  : Error reading primitive type 9 parallelepiped\n"),
              std::string::npos);
}

TEST_F(Catia4PrimitiveTest, RoundPrimitivesCarriedByTrasfc)
{
    Catia4Builder b = catia4_builder(CATIA4_WORKSTATION);
    const uint32_t solid = solid_on_layer(b);
    const std::vector<double> shift = moved(1, 2, 3);
    // The larger radius is stored first but expected as radius2. The centre (1, 1, 1) moves by (1,
    // 2, 3) to (2, 3, 4).
    const uint32_t sphere =
        catia4_add_primitive(b, SPHERE, doubles_at(72, {{32, {5, 4, 1, 1, 1}}}), shift);
    const uint32_t cylinder =
        catia4_add_primitive(b, CYLINDER, doubles_at(96, {{32, {5, 1, 0, 0, 0, 0, 0, 8}}}), shift);
    const uint32_t torus =
        catia4_add_primitive(b, TORUS, doubles_at(88, {{24, {9, 2, 0, 0, 0, 0, 0, 1}}}), shift);
    // These two sit on either side of a limit on r1. At 0.0005 the cone is turned, so its ends and
    // radii change places and point1 becomes (0, 0, 10) with radius 5; at exactly 0.001 it stays
    // as stored.
    const uint32_t apex = catia4_add_primitive(b, CONE, cone_fields(0.0005, 5), moved(0, 0, 0));
    const uint32_t blunt = catia4_add_primitive(b, CONE, cone_fields(0.001, 5), moved(0, 0, 0));
    load(b);
    // A sphere repeats its centre as p2, and a torus has p2 one unit along its axis. Neither has a
    // height, and the text for that is "0.0", not "0".
    struct Case {
        const char* name;
        uint32_t primitive;
        int kind;
        Vec3 p1, p2;
        double r1, r2, height;
        const char* height_text;
    } cases[] = {
        {"sphere", sphere, PSOL_SPHERE, v3(2, 3, 4), v3(2, 3, 4), 4, 5, 0, "0.0"},
        {"cylinder", cylinder, PSOL_CYLINDER, v3(1, 2, 3), v3(1, 2, 11), 1, 5, 8, "8"},
        {"torus", torus, PSOL_TORUS, v3(1, 2, 3), v3(1, 2, 4), 9, 2, 0, "0.0"},
        {"cone with r1 0.0005 turned", apex, PSOL_CONE, v3(0, 0, 10), v3(0, 0, 0), 5, 0.0005, 10,
         "10"},
        {"cone with r1 0.001 kept", blunt, PSOL_CONE, v3(0, 0, 0), v3(0, 0, 10), 0.001, 5, 10,
         "10"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Csg_Step_Result r = step(solid, c.primitive);
        ASSERT_EQ(r.status, 0);
        const GCO_Psol* psol = psol_at(r.gco_id);
        ASSERT_NE(psol, nullptr);
        EXPECT_EQ(psol->prim_type, c.kind);
        const GCO_Prot* p = psol->prim.prot;
        EXPECT_VEC3_NEAR(p->point1, c.p1, 1e-12);
        EXPECT_VEC3_NEAR(p->point2, c.p2, 1e-12);
        EXPECT_DOUBLE_EQ(p->radius1, c.r1);
        EXPECT_DOUBLE_EQ(p->radius2, c.r2);
        EXPECT_DOUBLE_EQ(p->height, c.height);
        EXPECT_STREQ(p->height_exp, c.height_text);
    }
}

TEST_F(Catia4PrimitiveTest, SplitPlaneFlippedMirroredOrDegenerate)
{
    Catia4Builder b = catia4_builder(CATIA4_WORKSTATION);
    const uint32_t solid = solid_on_layer(b);
    const std::vector<double> o = {0, 0, 0}, x = {1, 0, 0}, y = {0, 1, 0};
    const uint32_t plain = catia4_add_primitive(b, SPLIT, split_fields(0, o, x, y), moved(0, 0, 0));
    // A negative flag reverses the second axis, which turns the normal to (0, 0, -1) and leaves
    // the u vector alone.
    const uint32_t flipped =
        catia4_add_primitive(b, SPLIT, split_fields(-1, o, x, y), moved(0, 0, 0));
    const uint32_t mirrored =
        catia4_add_primitive(b, SPLIT, split_fields(0, o, x, y), moved(0, 0, 5, 1, 1, -1));
    // The first axis is only 0.003 long, too short to span a plane.
    const uint32_t degenerate =
        catia4_add_primitive(b, SPLIT, split_fields(0, o, {0.003, 0, 0}, y), moved(0, 0, 0));
    load(b);
    struct Case {
        const char* name;
        uint32_t primitive;
        Vec3 normal, u;
        double d;
    } cases[] = {
        {"as stored", plain, v3(0, 0, 1), v3(1, 0, 0), 0},
        {"second axis flipped", flipped, v3(0, 0, -1), v3(1, 0, 0), 0},
        // Mirrored in z about z = 2.5: the normal the mirrored frame gets is turned back.
        {"mirroring trasfc", mirrored, v3(0, 0, -1), v3(-1, 0, 0), 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Csg_Step_Result r = step(solid, c.primitive);
        ASSERT_EQ(r.status, 0);
        // A split yields a bare plane record, so the entity is read directly and not through
        // psol_at.
        ASSERT_EQ(type_at(r.gco_id), GCO_PLANE);
        const GCO_Plane* p = static_cast<const GCO_Plane*>(block.gco_data[r.gco_id].entity);
        EXPECT_VEC3_NEAR(v3(p->a, p->b, p->c), c.normal, 1e-12);
        EXPECT_VEC3_NEAR(p->uvec, c.u, 1e-12);
        // The record holds a x + b y + c z + d = 0. The mirrored plane lies at z = 5 with normal
        // (0, 0, -1), so d is 5.
        EXPECT_NEAR(p->d, c.d, 1e-12);
        EXPECT_EQ(block.gco_data[r.gco_id].header->layer_number, SOLID_LAYER);
    }
    capture_all();
    // Taken after the good splits, so that the last check shows the refused plane left no entity
    // behind.
    const int before = block.num_ents;
    EXPECT_EQ(step(solid, degenerate).status, -1);
    EXPECT_NE(take_log().find("Degenerate plane defined\n"), std::string::npos);
    EXPECT_EQ(block.num_ents, before);
}

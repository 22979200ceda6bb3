// The helpers the GD&T writers share: the characteristic and material-condition tables, the
// tolerance feature type of a face from NX's face or from the neutral surface, and the
// tolerance feature already over a set of faces.
#include "nx/write/dimensions/gdt/tolerance_features.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "gco/drafting/gdt_codes.h"
#include "platform/nx/nx_uf_forms.h"
#include "tests/nx/write/dimensions/gdt/gdt_writer_fixture.h"

using namespace gdt_test;

namespace {

TEST(GdtTables, CharacteristicsMapToNxCodes)
{
    // Angularity .. total runout in the neutral order, then codes that are no characteristic.
    const int expected[] = {6, 12, 2, 10, 3, 1, 8, 7, 9, 4, 5, 0, 11, 13};
    for (int k = 0; k < 14; ++k)
        EXPECT_EQ(map_gdt_characteristic_ug(5001 + k), expected[k]) << 5001 + k;
    for (int code : {5000, 5015, 5020, 5023, 5101, 0, -1})
        EXPECT_EQ(map_gdt_characteristic_ug(code), -1) << code;
}

TEST(GdtTables, MaterialConditionsMapToNxModifiers)
{
    const struct {
        int condition, modifier;
    } cases[] = {{GDT_ZONE_NONE, 4}, {GDT_ZONE_167, 0}, // (M)
                 {GDT_ZONE_169, 1},                     // (L)
                 {GDT_ZONE_168, 2},                     // (S)
                 {5104, 4},          {-3, 4}};
    for (const auto& c : cases)
        EXPECT_EQ(map_material_condition_ug(c.condition), c.modifier) << c.condition;
}

class Tolerance_Feature_Type : public Gdt_Writer_Test {
protected:
    struct Type {
        int result = -99, zone = -9, type = -9;
        std::string log;
    };
    Type ask(int face)
    {
        Type t;
        t.log = messages([&] {
            t.result =
                ask_tolerance_feature_type_ug(slots(), block_.num_ents, face, &t.zone, &t.type);
        });
        return t;
    }
    Type from_surface(int face)
    {
        Type t;
        t.result =
            tolerance_feature_type_from_surface(slots(), block_.num_ents, face, &t.zone, &t.type);
        return t;
    }

    // A line string from a to b as a generator.
    static GCO_Generator* line_generator(const Vec3& a, const Vec3& b)
    {
        const double p[6] = {a.x, a.y, a.z, b.x, b.y, b.z};
        GCO_Generator* g = create_generator(0);
        g->curve_type = GCO_STRING;
        g->curve = create_string(GCO_STRING_POINT_ARRAY, 2, p, GCO_STRING_END);
        return g;
    }
    // A surface of revolution about the Z axis of the generator.
    int srev(GCO_Generator* generator)
    {
        GCO_Srev* s = create_srevolution(0);
        const double axis[6] = {0, 0, 0, 0, 0, 1};
        s->axis = create_string(GCO_STRING_POINT_ARRAY, 2, axis, GCO_STRING_END);
        s->start_angle = 0;
        s->end_angle = 2 * M_PI;
        s->generator = generator;
        return add(GCO_SREVOLUTION, s);
    }
    // The arc of radius r about (x, 0, z) in the XZ plane (its axes X and Z), from angle a0 to
    // a1.
    static GCO_Generator* arc_generator(double x, double z, double r, double a0, double a1)
    {
        const double own_centre[3] = {x, z, 0};
        const double axes[9] = {1, 0, 0, 0, 0, -1, 0, 1, 0}; // columns X, Z, -Y
        GCO_Generator* g = create_generator(0);
        g->curve_type = GCO_CONIC;
        g->curve = create_conic(GCO_CONIC_ARC, own_centre, r, a0, a1, axes);
        return g;
    }
    int flat_psurface()
    {
        const double pts[16] = {0, 0, 0, 1, 1, 0, 0, 1, 0, 1, 0, 1, 1, 1, 0, 1};
        return add(GCO_PSURFACE, create_psurface(GCO_PSURFACE_BSPLINE, 1, 1, 2, 2, pts, 0.0));
    }
};

TEST_F(Tolerance_Feature_Type, NxFacesGiveZoneAndFeatureType)
{
    const struct {
        const char* what;
        std::function<tag_t()> body;
        int nx_type, zone, type;
    } cases[] = {
        {"block side", [] { return block(); }, UF_MODL_PLANAR_FACE, 0, UF_GDT_PLANE_FEATURE},
        {"solid cylinder", [] { return cylinder(); }, UF_MODL_CYLINDRICAL_FACE, 1,
         UF_GDT_PIN_FEATURE},
        {"hole", [] { return block_with_hole(); }, UF_MODL_CYLINDRICAL_FACE, 1,
         UF_GDT_HOLE_FEATURE},
        {"ball", [] { return sphere(); }, UF_MODL_SPHERICAL_FACE, 2, UF_GDT_BALL_FEATURE},
        {"socket", [] { return block_with_socket(); }, UF_MODL_SPHERICAL_FACE, 2,
         UF_GDT_SOCKET_FEATURE},
    };
    for (const auto& c : cases) {
        const tag_t body = c.body();
        const int face = face_slot(face_of_type(body, c.nx_type));
        const Type t = ask(face);
        EXPECT_EQ(t.result, 0) << c.what << t.log;
        EXPECT_EQ(t.zone, c.zone) << c.what;
        EXPECT_EQ(t.type, c.type) << c.what;
        EXPECT_EQ(t.log, "") << c.what;
    }
}

TEST_F(Tolerance_Feature_Type, AConvexSphericalCapAboutThePoleIsABall)
{
    // A ball of radius 10 cut down to its cap above z = 8: the cap's points lie within 6 of
    // the pole axis, nearer than half the radius, yet the material is inside.
    const tag_t body = sphere();
    block(40, 40, 28, UF_NEGATIVE, -20, -20, -20);
    const Type t = ask(face_slot(face_of_type(body, UF_MODL_SPHERICAL_FACE)));
    EXPECT_EQ(t.result, 0) << t.log;
    EXPECT_EQ(t.zone, 2);
    EXPECT_EQ(t.type, UF_GDT_BALL_FEATURE);
}

TEST_F(Tolerance_Feature_Type, AFaceNotWrittenIsReported)
{
    const int unwritten = face_slot(NULL_TAG);
    Type t = ask(unwritten);
    EXPECT_EQ(t.result, -1);
    EXPECT_EQ(t.log,
              "Error - Invalid ug tag -1, for gco face id " + std::to_string(unwritten) + "\n");
    // Not a face at all, or beyond the block.
    const int point = add(GCO_POINT, nullptr);
    slot(point).tg_id = 5;
    t = ask(point);
    EXPECT_EQ(t.log, "Error - Invalid ug tag 5, for gco face id " + std::to_string(point) + "\n");
    t = ask(block_.num_ents + 3);
    EXPECT_EQ(t.result, -1);
    EXPECT_TRUE(has(t.log, "Error - Invalid ug tag -1, for gco face id ")) << t.log;
}

TEST_F(Tolerance_Feature_Type, NxFailuresAreReportedByCall)
{
    const int face = face_slot(face_of_type(cylinder(), UF_MODL_CYLINDRICAL_FACE));
    for (const char* call :
         {"UF_MODL_ask_face_data", "UF_MODL_ask_face_uv_minmax", "UF_MODL_ask_face_props"}) {
        ASSERT_EQ(nx_inject_faults((std::string(call) + "=ifail:947004@1").c_str()), 0);
        const Type t = ask(face);
        EXPECT_EQ(t.result, -1) << call;
        EXPECT_TRUE(has(t.log, std::string("ERROR : ") + call + " - ")) << t.log;
        nx_clear_faults();
    }
}

TEST_F(Tolerance_Feature_Type, OtherNxFacesAreTypedByTheirNeutralSurface)
{
    // A cone's face is none of NX's four: the neutral surface, a cylinder, decides.
    double origin[3] = {0, 0, 0}, direction[3] = {0, 0, 1};
    char height[] = "10", base[] = "20", top[] = "10";
    char* diameters[2] = {base, top};
    tag_t feature = NULL_TAG;
    ASSERT_EQ(UF_MODL_create_cone1(UF_NULLSIGN, origin, height, diameters, direction, &feature), 0);
    const tag_t cone = face_of_type(body_of(feature), UF_MODL_CONICAL_FACE);
    const int surface = srev(line_generator({5, 0, 0}, {5, 0, 10}));
    Type t = ask(face_slot(cone, surface, -1));
    EXPECT_EQ(t.result, 0) << t.log;
    EXPECT_EQ(t.zone, 1);
    EXPECT_EQ(t.type, UF_GDT_PIN_FEATURE);
    // Without a neutral surface nothing decides.
    t = ask(face_slot(cone));
    EXPECT_EQ(t.result, -1);
    EXPECT_EQ(t.log, "Unable to determine type of feature\n");
}

TEST_F(Tolerance_Feature_Type, NeutralSurfacesGiveZoneAndFeatureType)
{
    // A generator running along the axis gives sense 1: the face's direction decides which
    // side the material lies on (sense times direction below 0: outside, a pin or a ball).
    const int cylinder_up = srev(line_generator({5, 0, 0}, {5, 0, 10}));
    const int cylinder_down = srev(line_generator({5, 0, 10}, {5, 0, 0}));
    // The half circle runs up the axis at its middle: sense 1 too.
    const int sphere = srev(arc_generator(0, 0, 10, -M_PI / 2, M_PI / 2));
    const int torus = srev(arc_generator(20, 0, 5, 0, 2 * M_PI));
    const int cone = srev(line_generator({5, 0, 0}, {10, 0, 10}));
    const struct {
        const char* what;
        int surface, dirn, result, zone, type;
    } cases[] = {
        {"flat psurface", flat_psurface(), 1, 0, 0, UF_GDT_PLANE_FEATURE},
        {"cylinder, along", cylinder_up, 1, 0, 1, UF_GDT_HOLE_FEATURE},
        {"cylinder, along, reversed", cylinder_up, -1, 0, 1, UF_GDT_PIN_FEATURE},
        {"cylinder, against", cylinder_down, 1, 0, 1, UF_GDT_PIN_FEATURE},
        {"sphere", sphere, 1, 0, 2, UF_GDT_SOCKET_FEATURE},
        {"sphere, reversed", sphere, -1, 0, 2, UF_GDT_BALL_FEATURE},
        {"torus", torus, 1, 0, 1, UF_GDT_EDGE_BLEND_FEATURE},
        {"cone", cone, 1, -1, -1, -1},
        {"no surface", -1, 1, -1, -1, -1},
        {"a point", add(GCO_POINT, nullptr), 1, -1, -1, -1},
    };
    for (const auto& c : cases) {
        const Type t = from_surface(face_slot(NULL_TAG, c.surface, c.dirn));
        EXPECT_EQ(t.result, c.result) << c.what;
        EXPECT_EQ(t.zone, c.zone) << c.what;
        EXPECT_EQ(t.type, c.type) << c.what;
    }
    // Not a face.
    EXPECT_EQ(from_surface(cone).result, -1);
}

} // namespace

// What a history reader asks to mirror a set's members: the mirror matrix of a plane (checked
// against reflections worked by hand), a DATUM_PLANE feature's origin and normal, a datum plane
// of a DATUM_CSYS feature found through its point and frame matrix, and the plane of a mirror
// set, kept in the part file (reopened in another process) and checked by its loader.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "platform/nx/nx_session.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_datums.h"
#include "platform/nx/nx_uf_form_reading.h"
#include "platform/nx/nx_uf_history.h"
#include "platform/nx/nx_uf_modl.h"
#include "platform/nx/nx_uf_reading.h"
#include "tests/platform/nx/nx_assembly_fixture.h"
#include "tests/platform/nx/nx_child.h"
#include "tests/platform/nx/nx_fixture.h"
#include "tests/support/scratch_dir.h"

namespace {

using nx_test::objects_of_type;

// The UF calls take their texts as char*, while string literals are const. Nothing may write
// through the returned pointer, since changing a literal is undefined behaviour.
char* text(const char* s)
{
    return const_cast<char*>(s);
}

// The 4x4 row-major matrix applied to a point.
std::vector<double> apply(const double m[16], const double p[3])
{
    // The fourth column is the translation, added as if the point had a fourth coordinate of 1.
    // The bottom row is not read. For the mirror in z = 5 the third row is 0 0 -1 10, so z = 7
    // goes to 3.
    std::vector<double> q(3);
    for (int i = 0; i < 3; ++i)
        q[i] = m[4 * i] * p[0] + m[4 * i + 1] * p[1] + m[4 * i + 2] * p[2] + m[4 * i + 3];
    return q;
}

// The matrix is a call of the session, journalled like the others.
class NxMirrorMatrix : public Nx_Test {};

// A reflection is I - 2 n nT with translation 2 (origin . n) n for a unit n, stored row by row, so
// the translation sits at indices 3, 7 and 11. The last case needs care with scale: 1e-300 squared
// underflows to 0 in a double, so a length from a plain sum of squares would be zero, yet the
// normal still has the direction of x and must be accepted.
TEST_F(NxMirrorMatrix, ReflectsInThePlaneAsWorkedByHand)
{
    // This makes (s, s, 0) a unit normal. For the slanted plane, origin . n is 3 s, so the
    // translation is 2 * 3 s * s = 3 in x and in y, and the off-diagonal entries are -2 s * s =
    // -1.
    const double s = std::sqrt(0.5);
    struct Case {
        const char* what;
        double origin[3], normal[3];
        double expected[16];
    } cases[] = {
        // z = 5: z goes to 10 - z.
        {"the plane z = 5",
         {0, 0, 5},
         {0, 0, 1},
         {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, -1, 10, 0, 0, 0, 1}},
        {"a long normal made unit",
         {3, -4, 5},
         {0, 0, -7},
         {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, -1, 10, 0, 0, 0, 1}},
        // x + y = 3 (through (1, 2, 3), normal (1, 1, 0)): x' = 3 - y, y' = 3 - x.
        {"the slanted plane x + y = 3",
         {1, 2, 3},
         {s, s, 0},
         {0, -1, 0, 3, -1, 0, 0, 3, 0, 0, 1, 0, 0, 0, 0, 1}},
        {"a tiny normal",
         {0, 0, 0},
         {1e-300, 0, 0},
         {-1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}},
    };
    for (const Case& c : cases) {
        double m[16];
        // ASSERT and not EXPECT: after a failed call m may hold nothing, and the comparison below
        // would read indeterminate values.
        ASSERT_EQ(UF_MTX4_mirror(c.origin, c.normal, m), 0) << c.what;
        for (int k = 0; k < 16; ++k) EXPECT_NEAR(m[k], c.expected[k], 1e-12) << c.what << " " << k;
    }
}

// These checks hold for a reflection in whatever plane: the image lies as far below as the point
// lies above, a second application undoes the first, and a point on the plane does not move.
TEST_F(NxMirrorMatrix, MapsAPointToItsReflectionAndTwiceToItself)
{
    // The plane through (1, 2, 3) with normal (1, 2, 2) / 3: (7, 8, 9) lies 2 (7 - 1) / 3 +
    // 2 (8 - 2) / 3 + ... = (6 + 12 + 12) / 3 = 10 above it, so its image is 20 n below: (7, 8, 9)
    // - 20 (1, 2, 2) / 3.
    const double origin[3] = {1, 2, 3}, normal[3] = {1, 2, 2}, p[3] = {7, 8, 9};
    double m[16];
    ASSERT_EQ(UF_MTX4_mirror(origin, normal, m), 0);
    const std::vector<double> image = apply(m, p);
    const double expected[3] = {7 - 20.0 / 3, 8 - 40.0 / 3, 9 - 40.0 / 3};
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(image[i], expected[i], 1e-12) << i;
    // Feeding the image back through the same matrix must return the starting point, because a
    // reflection is its own inverse.
    const std::vector<double> back = apply(m, image.data());
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(back[i], p[i], 1e-12) << i;
    // M M = I, element by element.
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) {
            // The full product also covers the bottom row, which apply never reads. A wrong value
            // there would pass the point checks and show only here.
            double sum = 0;
            for (int k = 0; k < 4; ++k) sum += m[4 * i + k] * m[4 * k + j];
            EXPECT_NEAR(sum, i == j ? 1 : 0, 1e-12) << i << "," << j;
        }
    // The origin is on the plane: it stays.
    const std::vector<double> fixed = apply(m, origin);
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(fixed[i], origin[i], 1e-12) << i;
}

// The refusals fall in two groups: values that define no plane give NX_status_bad_value, and
// missing pointers give NX_status_null_argument.
TEST_F(NxMirrorMatrix, RefusesANormalOfNoDirectionAndMissingArguments)
{
    // A zero normal can be caught by its length, but NaN compares false with everything, so a
    // check such as length <= 0 lets it through. That is why NaN and infinity have cases of their
    // own, in the origin as well as in the normal.
    const double nan = std::nan(""), inf = INFINITY;
    struct Case {
        const char* what;
        double origin[3], normal[3];
    } cases[] = {
        {"a zero normal", {0, 0, 0}, {0, 0, 0}},
        {"an unfinite normal", {0, 0, 0}, {inf, 0, 0}},
        {"a normal not a number", {0, 0, 0}, {nan, 1, 0}},
        {"an origin not a number", {nan, 0, 0}, {0, 0, 1}},
    };
    for (const Case& c : cases) {
        double m[16];
        std::fill_n(m, 16, 7.0);
        EXPECT_EQ(UF_MTX4_mirror(c.origin, c.normal, m), NX_status_bad_value) << c.what;
    }
    const double o[3] = {0, 0, 0}, n[3] = {0, 0, 1};
    double m[16];
    // Each call leaves out one argument and keeps the other two valid, so the status can come only
    // from the missing one.
    EXPECT_EQ(UF_MTX4_mirror(nullptr, n, m), NX_status_null_argument);
    EXPECT_EQ(UF_MTX4_mirror(o, nullptr, m), NX_status_null_argument);
    EXPECT_EQ(UF_MTX4_mirror(o, n, nullptr), NX_status_null_argument);
}

// A feature of the kind over the objects, through the fixture every maker of features uses.
tag_t feature_over(const char* kind, const std::vector<tag_t>& objects)
{
    // The spec holds a pointer into the caller's vector and no copy, so the vector must stay alive
    // and unchanged until nx_create_feature returns.
    Nx_Feature_Spec spec;
    spec.kind = kind;
    spec.objects = objects.data();
    spec.object_count = static_cast<int>(objects.size());
    tag_t f = NULL_TAG;
    // EXPECT is used because ASSERT returns without a value and so compiles only in a void
    // function. A failure is recorded and the caller still gets whatever f holds.
    EXPECT_EQ(nx_create_feature(&spec, &f), 0);
    return f;
}

// The normal need not be of unit length: the tests pass (0, 3, 4) and read back (0, 0.6, 0.8).
tag_t datum_plane(const double origin[3], const double normal[3])
{
    tag_t plane = NULL_TAG;
    EXPECT_EQ(nx_create_datum_plane(origin, normal, 25, &plane), 0);
    return plane;
}

// A DATUM_PLANE feature's answer: its status, origin, normal and texts.
struct Plane_Parms {
    // The defaults are values a good answer does not have: -1 is no status tested for, and "?"
    // differs from the empty text expected, so an answer that was never filled in cannot pass.
    int status = -1;
    double origin[3] = {0, 0, 0}, normal[3] = {0, 0, 0};
    std::string offset = "?", angle = "?";
};

// Asks the feature and takes over the two returned texts: on success they are copied and released,
// on failure both pointers must have been set to null. Each refusal tested through this helper
// therefore checks the null texts as well.
Plane_Parms plane_parms(tag_t feature)
{
    Plane_Parms p;
    // Both pointers start at a literal, so finding null after a refusal proves that the call wrote
    // it.
    char *offset = text("unset"), *angle = text("unset");
    p.status = UF_MODL_ask_datum_plane_parms(feature, p.origin, p.normal, &offset, &angle);
    if (p.status == 0) {
        // The strings copy the characters, so this must come before UF_free releases the buffers.
        p.offset = offset;
        p.angle = angle;
        UF_free(offset);
        UF_free(angle);
    } else {
        EXPECT_EQ(offset, nullptr);
        EXPECT_EQ(angle, nullptr);
    }
    return p;
}

// Tests of the planes themselves use just the helpers of this fixture, while tests of mirror sets
// first call make_mirrored_holes, which fills the tags below. The set is made without a plane; a
// test gives it one through nx_set_mirror_set_plane.
class NxMirrorPlanes : public Nx_Test {
protected:
    tag_t plate_feature = NULL_TAG, plate = NULL_TAG, left = NULL_TAG, right = NULL_TAG;
    tag_t set = NULL_TAG;

    // A plate 100 x 100 x 20 with holes at x 20 and 80, the second mirroring the first in x = 50.
    void make_mirrored_holes()
    {
        double corner[3] = {0, 0, 0};
        char* lengths[3] = {text("100"), text("100"), text("20")};
        ASSERT_EQ(UF_MODL_create_block1(UF_NULLSIGN, corner, lengths, &plate_feature), 0);
        ASSERT_EQ(UF_MODL_ask_feat_body(plate_feature, &plate), 0);
        // The cylinders start at z = -5 and are 30 high, so they end at z = 25 and stick out of
        // the 20 thick plate on both sides. No end face coincides with a face of the plate. The
        // centres 20 and 80 are both 30 away from x = 50.
        double up[3] = {0, 0, 1}, at_left[3] = {20, 50, -5}, at_right[3] = {80, 50, -5};
        ASSERT_EQ(UF_MODL_create_cyl1(UF_NEGATIVE, at_left, text("30"), text("10"), up, &left), 0);
        ASSERT_EQ(UF_MODL_create_cyl1(UF_NEGATIVE, at_right, text("30"), text("10"), up, &right),
                  0);
        // The originals and their images are passed as arrays with counts; here each is a single
        // tag, so its address serves as an array of one.
        ASSERT_EQ(nx_create_mirror_set(&left, 1, &right, 1, &set), 0);
    }

    tag_t plane_of(tag_t mirror_set, int* status)
    {
        // Starts at a value other than NULL_TAG, so when a test sees NULL_TAG after a refusal, the
        // call itself must have cleared the output.
        tag_t plane = 7;
        *status = UF_MODL_ask_plane_of_mirror_set(mirror_set, &plane);
        return plane;
    }
};

TEST_F(NxMirrorPlanes, ADatumPlaneFeatureAnswersItsPlaneWithEmptyTexts)
{
    new_part("parms.prt");
    const double origin[3] = {1, 2, 3}, normal[3] = {0, 3, 4};
    const tag_t plane = datum_plane(origin, normal);
    // The point (9, 9, 9) comes first among the feature's objects and lies away from the plane's
    // origin. An answer that took the origin from the first object, or from a point, would fail
    // below.
    const tag_t f = feature_over(NX_FEATURE_DATUM_PLANE, {point(9, 9, 9), plane});
    const Plane_Parms p = plane_parms(f);
    ASSERT_EQ(p.status, 0);
    // The normal (0, 3, 4) has length 5, which gives (0, 0.6, 0.8). The origin is compared exactly
    // because it should come back unchanged, the normal within a tolerance because it was divided.
    const double unit[3] = {0, 0.6, 0.8};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(p.origin[i], origin[i]) << i;
        EXPECT_NEAR(p.normal[i], unit[i], 1e-15) << i;
    }
    EXPECT_EQ(p.offset, "");
    EXPECT_EQ(p.angle, "");
}

TEST_F(NxMirrorPlanes, DatumPlaneParmsRefuseOtherFeaturesAndAFeatureWithoutItsPlane)
{
    new_part("parms.prt");
    const double origin[3] = {0, 0, 0}, normal[3] = {0, 0, 1};
    const tag_t plane = datum_plane(origin, normal);
    // This feature does hold a datum plane, so its refusal must come from its kind and not from a
    // lack of planes.
    const tag_t csys_kind = feature_over(NX_FEATURE_DATUM_CSYS, {plane});
    const tag_t bare = feature_over(NX_FEATURE_DATUM_PLANE, {point(0, 0, 0)});
    // The feature has to be made while the plane still exists; the deletion below then leaves it
    // with none. The feature named bare never had one, and both must give the same status.
    const tag_t lost = feature_over(NX_FEATURE_DATUM_PLANE, {plane});
    ASSERT_EQ(UF_OBJ_delete_object(plane), 0);
    struct Case {
        const char* what;
        tag_t feature;
        int status;
    } cases[] = {
        {"a DATUM_CSYS feature", csys_kind, NX_status_wrong_type},
        {"a point, no feature", point(1, 1, 1), NX_status_wrong_type},
        {"no object", NULL_TAG, NX_status_bad_tag},
        {"a DATUM_PLANE feature of no plane", bare, NX_status_not_found},
        {"its plane deleted", lost, NX_status_not_found},
    };
    for (const Case& c : cases) EXPECT_EQ(plane_parms(c.feature).status, c.status) << c.what;
    double o[3], n[3];
    char* t = nullptr;
    // With all pointers given, this feature would answer NX_status_not_found. Getting
    // NX_status_null_argument shows that the pointers are checked before the plane is looked for.
    EXPECT_EQ(UF_MODL_ask_datum_plane_parms(bare, o, n, &t, nullptr), NX_status_null_argument);
    EXPECT_EQ(UF_MODL_ask_datum_plane_parms(bare, nullptr, n, &t, &t), NX_status_null_argument);
}

// The reader's path for a plane of a DATUM_CSYS feature: the feature of the plane, its type, its
// first point as the origin and the plane's frame matrix, whose third row is the normal.
TEST_F(NxMirrorPlanes, ADatumCsysPlaneGivesItsOriginByPointAndNormalByFrameMatrix)
{
    new_part("csys.prt");
    // Two normals along axes and two of lengths 3 and 5. The slanted ones show that the other two
    // rows are built for a general direction and that the third row is made unit.
    struct Case {
        double normal[3];
    } cases[] = {{{0, 0, 1}}, {{1, 0, 0}}, {{1, 2, 2}}, {{-3, 0, 4}}};
    for (const Case& c : cases) {
        const double at[3] = {4, 5, 6};
        const tag_t plane = datum_plane(at, c.normal);
        const tag_t origin = point(4, 5, 6);
        const tag_t csys = feature_over(NX_FEATURE_DATUM_CSYS, {origin, plane});
        tag_t f = NULL_TAG;
        // The plane was made before the feature and on its own, so this step shows that a feature
        // can be found from an object it was given later.
        ASSERT_EQ(UF_MODL_ask_object_feat(plane, &f), 0);
        EXPECT_EQ(f, csys);
        char* type = nullptr;
        ASSERT_EQ(UF_MODL_ask_feat_type(f, &type), 0);
        EXPECT_STREQ(type, "DATUM_CSYS");
        // The type text belongs to the caller, as does the array of objects further down; both go
        // back through UF_free.
        UF_free(type);
        int count = 0;
        tag_t* objects = nullptr;
        ASSERT_EQ(UF_MODL_ask_feat_object(f, &count, &objects), 0);
        // The objects come back in the order they were given to feature_over, point first, which
        // is why objects[0] can be read as the origin.
        ASSERT_EQ(count, 2);
        int object_type = 0, subtype = 0;
        ASSERT_EQ(UF_OBJ_ask_type_and_subtype(objects[0], &object_type, &subtype), 0);
        EXPECT_EQ(object_type, UF_point_type);
        double p[3];
        ASSERT_EQ(UF_CURVE_ask_point_data(objects[0], p), 0);
        EXPECT_EQ(p[0], 4);
        UF_free(objects);
        tag_t matrix = NULL_TAG, again = NULL_TAG;
        ASSERT_EQ(UF_CSYS_ask_matrix_of_object(plane, &matrix), 0);
        // A reader may ask for the same plane many times. Both calls must give one tag, or each
        // question would add another matrix.
        ASSERT_EQ(UF_CSYS_ask_matrix_of_object(plane, &again), 0);
        EXPECT_EQ(again, matrix) << "one matrix a plane";
        double m[9];
        ASSERT_EQ(UF_CSYS_ask_matrix_values(matrix, m), 0);
        // The three-argument hypot gives the length of the normal: 3 for (1, 2, 2), 5 for (-3, 0,
        // 4).
        const double length = std::hypot(c.normal[0], c.normal[1], c.normal[2]);
        for (int i = 0; i < 3; ++i) EXPECT_NEAR(m[6 + i], c.normal[i] / length, 1e-15) << i;
        // Rows orthonormal and right-handed: row 0 x row 1 is row 2.
        for (int r = 0; r < 3; ++r)
            for (int s = 0; s < 3; ++s) {
                const double dot =
                    m[3 * r] * m[3 * s] + m[3 * r + 1] * m[3 * s + 1] + m[3 * r + 2] * m[3 * s + 2];
                EXPECT_NEAR(dot, r == s ? 1 : 0, 1e-15) << r << "," << s;
            }
        // Orthonormal rows alone would also allow a left-handed frame, with the third row turned
        // round. The cross product of the first two rows settles the sign.
        const double cross[3] = {m[1] * m[5] - m[2] * m[4], m[2] * m[3] - m[0] * m[5],
                                 m[0] * m[4] - m[1] * m[3]};
        for (int i = 0; i < 3; ++i) EXPECT_NEAR(cross[i], m[6 + i], 1e-15) << i;
    }
}

TEST_F(NxMirrorPlanes, TheFrameMatrixIsNoObjectOfThePartAndAPointHasNone)
{
    const tag_t part = new_part("frame.prt");
    const double at[3] = {0, 0, 0}, normal[3] = {0, 1, 0};
    const tag_t plane = datum_plane(at, normal);
    // Counted before the frame matrix is first asked for, so a matrix that joined the part's
    // objects would raise the second count.
    const size_t matrices = objects_of_type(part, NX_matrix_type).size();
    tag_t matrix = NULL_TAG;
    ASSERT_EQ(UF_CSYS_ask_matrix_of_object(plane, &matrix), 0);
    EXPECT_EQ(objects_of_type(part, NX_matrix_type).size(), matrices) << "never cycled";
    tag_t none = 7;
    EXPECT_EQ(UF_CSYS_ask_matrix_of_object(point(1, 2, 3), &none), NX_status_wrong_type);
    EXPECT_EQ(none, NULL_TAG);
    // Saved without it; closing the part takes it.
    ASSERT_EQ(UF_PART_save(), 0);
    // The matrix tag is kept across the close on purpose: it must then be refused as a dead tag,
    // which shows that the matrix did not outlive its part.
    ASSERT_EQ(UF_PART_close_all(), 0);
    double m[9];
    EXPECT_EQ(UF_CSYS_ask_matrix_values(matrix, m), NX_status_bad_tag);
}

TEST_F(NxMirrorPlanes, AMirrorSetAnswersThePlaneItWasGivenAndNoneBefore)
{
    new_part("plate.prt");
    make_mirrored_holes();
    int status = 0;
    EXPECT_EQ(plane_of(set, &status), NULL_TAG);
    EXPECT_EQ(status, NX_status_not_found);
    const double at[3] = {50, 0, 0}, normal[3] = {1, 0, 0};
    // Both planes have the same origin and normal, so only the tag can tell which of them the set
    // answers.
    const tag_t plane = datum_plane(at, normal), other = datum_plane(at, normal);
    ASSERT_EQ(nx_set_mirror_set_plane(set, plane), 0);
    EXPECT_EQ(plane_of(set, &status), plane);
    EXPECT_EQ(status, 0);
    ASSERT_EQ(nx_set_mirror_set_plane(set, other), 0);
    EXPECT_EQ(plane_of(set, &status), other) << "the last given";
    // A plane deleted since leaves the set with none.
    ASSERT_EQ(UF_OBJ_delete_object(other), 0);
    EXPECT_EQ(plane_of(set, &status), NULL_TAG);
    EXPECT_EQ(status, NX_status_not_found);
}

TEST_F(NxMirrorPlanes, MirrorSetPlanesRefuseWhatIsNoSetOrNoDatumPlane)
{
    new_part("plate.prt");
    make_mirrored_holes();
    const double at[3] = {50, 0, 0}, normal[3] = {1, 0, 0};
    const tag_t plane = datum_plane(at, normal);
    const tag_t p = point(1, 2, 3);
    // Each row has one wrong argument beside a good one, so the status tells which argument was
    // refused. A null tag gives NX_status_bad_tag, an existing object of another kind
    // NX_status_wrong_type.
    struct Case {
        const char* what;
        tag_t set, plane;
        int status;
    } cases[] = {
        {"a feature that is no set", left, plane, NX_status_wrong_type},
        {"a point as the set", p, plane, NX_status_wrong_type},
        {"no set", NULL_TAG, plane, NX_status_bad_tag},
        {"a point as the plane", set, p, NX_status_wrong_type},
        {"the body as the plane", set, plate, NX_status_wrong_type},
        {"no plane", set, NULL_TAG, NX_status_bad_tag},
    };
    for (const Case& c : cases)
        EXPECT_EQ(nx_set_mirror_set_plane(c.set, c.plane), c.status) << c.what;
    int status = 0;
    // After all the refused calls the set must still be without a plane: a refusal may not store
    // anything on its way out.
    EXPECT_EQ(plane_of(set, &status), NULL_TAG) << "nothing kept";
    EXPECT_EQ(status, NX_status_not_found);
    EXPECT_EQ(plane_of(left, &status), NULL_TAG);
    EXPECT_EQ(status, NX_status_wrong_type);
    EXPECT_EQ(UF_MODL_ask_plane_of_mirror_set(set, nullptr), NX_status_null_argument);
    // A plane of another part: the part file could not name it.
    new_part("other.prt");
    // Made after new_part, so it belongs to the other part although its origin and normal equal
    // those of the first plane. The set refuses it for its part alone.
    const tag_t elsewhere = datum_plane(at, normal);
    EXPECT_EQ(nx_set_mirror_set_plane(set, elsewhere), NX_status_wrong_type);
}

TEST_F(NxMirrorPlanes, TheCallsAreJournalledAndTakeAnInjectedFailure)
{
    new_part("plate.prt");
    make_mirrored_holes();
    const double at[3] = {50, 0, 0}, normal[3] = {1, 0, 0};
    const tag_t plane = datum_plane(at, normal);
    ASSERT_EQ(nx_set_mirror_set_plane(set, plane), 0);
    // The fault is tied to the first call of that function: the first plane_of below gets 947048
    // in place of an answer, and the second reaches the set and finds its plane.
    ASSERT_EQ(nx_inject_faults("UF_MODL_ask_plane_of_mirror_set=ifail:947048@1"), 0);
    int status = 0;
    plane_of(set, &status);
    EXPECT_EQ(status, 947048);
    EXPECT_EQ(plane_of(set, &status), plane) << "the next call answers";
    const std::string journal = nx_journal_text();
    // The journal writes arguments as name=value, so the tag of the set can be looked for as text,
    // and likewise the answered plane below.
    EXPECT_NE(journal.find("UF_MODL_ask_plane_of_mirror_set(set=" + std::to_string(set)),
              std::string::npos)
        << journal;
    EXPECT_NE(journal.find("plane=" + std::to_string(plane)), std::string::npos) << journal;
}

// Each mirror set of the part: its plane's origin and normal, or "none".
std::string describe(tag_t part)
{
    std::ostringstream out;
    for (tag_t f : objects_of_type(part, UF_feature_type)) {
        tag_t plane = NULL_TAG;
        // NX_status_wrong_type marks features that are no mirror set, such as the block and the
        // holes, and they are passed over. A set without a plane answers NX_status_not_found with
        // a null tag, so it stays in and is written as "none".
        if (UF_MODL_ask_plane_of_mirror_set(f, &plane) == NX_status_wrong_type) continue;
        out << "set";
        if (plane == NULL_TAG) out << " none";
        tag_t feature = NULL_TAG;
        // The set answers only a plane's tag; origin and normal are read through the feature that
        // owns the plane. A plane without a feature would leave just "set" on the line.
        if (plane != NULL_TAG && UF_MODL_ask_object_feat(plane, &feature) == 0) {
            const Plane_Parms p = plane_parms(feature);
            out << " at " << p.origin[0] << "," << p.origin[1] << "," << p.origin[2] << " normal "
                << p.normal[0] << "," << p.normal[1] << "," << p.normal[2];
        }
        out << "\n";
    }
    return out.str();
}

// The test below names this suite when it reopens the part in a child process. Both processes use
// the same describe function, so their texts can be compared as they are.
TEST(NxMirrorPlanesChild, DescribesThePartItIsGiven)
{
    nx_test::describe_in_child("NxMirrorPlanes", describe);
}

TEST_F(NxMirrorPlanes, TheSetsPlaneIsSavedAndReopensInAnotherProcess)
{
    const tag_t part = new_part("plate.prt");
    make_mirrored_holes();
    // A second set over the same holes, never given a plane. It shows that a missing plane also
    // survives the save and that the plane of one set does not appear on the other.
    tag_t bare = NULL_TAG;
    ASSERT_EQ(nx_create_mirror_set(&left, 1, &right, 1, &bare), 0);
    const double at[3] = {50, 0, 0}, normal[3] = {2, 0, 0};
    const tag_t plane = datum_plane(at, normal);
    // Without this feature, describe could not get from the plane to its origin and normal, and
    // the first line would hold only "set".
    feature_over(NX_FEATURE_DATUM_PLANE, {plane});
    ASSERT_EQ(nx_set_mirror_set_plane(set, plane), 0);
    const std::string expected = describe(part);
    // The text is pinned here before it serves as the expected answer of the child; otherwise two
    // processes wrong in the same way would agree. The normal (2, 0, 0) appears as 1,0,0.
    EXPECT_EQ(expected, "set at 50,0,0 normal 1,0,0\nset none\n");
    // The child reads the part file and not this process's memory, so the save has to come first.
    ASSERT_EQ(UF_PART_save(), 0);
    EXPECT_EQ(
        nx_test::reopened_in_child("NxMirrorPlanesChild", path("plate.prt"), path("child.txt")),
        expected);
}

std::string seed(const std::string& name)
{
    return quillon_test::read_all(std::string(QUILLON_FIXTURES) + "/fuzz/nx_part_fuzz/" + name);
}

TEST_F(NxMirrorPlanes, TheSeedLoadsAndAPlaneNamingNoDatumPlaneIsRefused)
{
    const std::string good = seed("mirror_set_plane.prt");
    tag_t part = NULL_TAG;
    std::string message;
    // The unchanged seed must load before the damaged copies are tried; only then can each refusal
    // be put down to the one edit made to it.
    ASSERT_EQ(nx_load_part_text(good.data(), good.size(), "sets.prt", &part, &message), 0)
        << message;
    EXPECT_EQ(describe(part), "set at 50,0,0 normal 1,0,0\n");
    const std::string set_line = "objects=26 body=@2 plane=@33";
    // The edits stay within one line, so the line numbers in the messages hold. The id 4294967329
    // is 2^32 + 33: cut to 32 bits it would become 33, the id of the real plane, so the reader
    // must refuse the value before narrowing it. The id 99 is a valid number and fails only when
    // it is looked up.
    struct Case {
        const char* what;
        std::string line, changed;
        const char* message;
    } cases[] = {
        {"a feature as the plane", set_line, "objects=26 body=@2 plane=@21",
         "line 63: @21 names no datum plane"},
        {"a plane beyond the part's objects", set_line, "objects=26 body=@2 plane=@99",
         "line 63: @99 names no datum plane"},
        {"a plane beyond any id", set_line, "objects=26 body=@2 plane=@4294967329",
         "line 63: bad value of field \"plane\""},
        {"a plane of a feature that is no set", "objects=33 body=@0",
         "objects=33 body=@0 plane=@33",
         "line 64: a mirror plane of a feature that is no mirror set"},
    };
    for (const Case& c : cases) {
        std::string damaged = good;
        const size_t at = damaged.find(c.line);
        // Stops the test if the seed no longer holds the expected text, since replace with npos
        // would throw.
        ASSERT_NE(at, std::string::npos) << c.what;
        damaged.replace(at, c.line.size(), c.changed);
        // Again a value other than NULL_TAG, so the check below shows that a refused load clears
        // the output tag.
        tag_t other = 7;
        EXPECT_EQ(nx_load_part_text(damaged.data(), damaged.size(), "twin.prt", &other, &message),
                  NX_status_file_damaged)
            << c.what;
        EXPECT_EQ(other, NULL_TAG) << c.what;
        // The message must start from the name passed to the loader, followed by line and reason,
        // so that a user can find the damaged record.
        EXPECT_NE(message.find(std::string("twin.prt: ") + c.message), std::string::npos)
            << c.what << ": " << message;
    }
}

} // namespace

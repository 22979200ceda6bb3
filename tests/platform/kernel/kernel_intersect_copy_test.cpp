// Intersections of bodies and copies of bodies under similarity transforms: the volumes and
// centres they must have, the attributes that follow their faces, the failures that change
// nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "platform/kernel/kernel_ki.h"
#include "platform/kernel/kernel_solids.h"
#include "platform/kernel/kernel_tokens.h"
#include "tests/platform/kernel/kernel_fixture.h"
#include "tests/support/kernel/kernel_calls.h"
#include "tests/support/kernel/kernel_solid_calls.h"

using kernel_calls::connected;
using kernel_calls::fault_count;
using kernel_calls::tag_list;
using kernel_calls::tags_of;
using kernel_solid_calls::face_at_x;
using kernel_solid_calls::he_id_of;
using kernel_solid_calls::mass_of;
using kernel_solid_calls::put_he_id;

namespace {

// Checks body intersection and body copying on small blocks whose volumes, areas and centres can
// be worked by hand. The Intersection tests build a target and its tools, hand the tools over in a
// tag list, and read back the surviving tags, the mass and the face values. The Copies fixture
// makes one block with a different value on each face, edge and vertex, and its helpers compare a
// copy with that block and then confirm that the block itself has not moved. Where calls must
// fail, the entity count is taken just before and compared afterwards, so whatever a test needs
// has to be made before that count.
const double x_axis[3] = {1, 0, 0};
const double y_axis[3] = {0, 1, 0};

// The corner is the lowest one and the lengths run along +x, +y and +z, so block(0.5, 0, 0, 1, 1,
// 1) spans x from 0.5 to 1.5. A failed make is recorded as a test failure, but the function still
// returns.
int block(double x, double y, double z, double a, double b, double c)
{
    const double corner[3] = {x, y, z}, lengths[3] = {a, b, c};
    int body = 0;
    EXPECT_EQ(kernel_make_block(corner, x_axis, y_axis, lengths, &body), 0);
    return body;
}

// Asks for the entity's types merely to see whether the tag is accepted; whatever failure comes
// back counts as not alive.
bool alive(int tag)
{
    int ntypes = 0, types[3] = {0, 0, 0}, ifail = 0;
    ENENTY(&tag, &ntypes, types, &ifail);
    return ifail == 0;
}

using Intersection = Kernel_Test;

TEST_F(Intersection, OverlappingCubesLeaveTheirCommonPartInTheTarget)
{
    // The tool spans x from 0.5 to 1.5, so the common part is x from 0.5 to 1: volume 0.5 and
    // centre x 0.75.
    const int target = block(0, 0, 0, 1, 1, 1), tool = block(0.5, 0, 0, 1, 1, 1);
    const int face = face_at_x(target, 1), tool_face = face_at_x(tool, 0.5);
    ASSERT_NE(face, 0);
    ASSERT_NE(tool_face, 0);
    // The two values differ so that each face of the result can be traced to the body it came
    // from.
    put_he_id(face, 4711);
    put_he_id(tool_face, 815);
    int results = 0, n = 0;
    ASSERT_EQ(kernel_intersect_bodies(target, tag_list({tool}), &results, &n), 0);
    ASSERT_EQ(n, 1);
    EXPECT_EQ(tags_of(results), std::vector<int>{target});
    EXPECT_FALSE(alive(tool)) << "the tool is consumed";
    const auto m = mass_of(target);
    EXPECT_NEAR(m.volume, 0.5, 1e-12);
    EXPECT_NEAR(m.centre[0], 0.75, 1e-12);
    EXPECT_EQ(fault_count(target), 0);
    EXPECT_EQ(connected(target, KI_class_face).size(), 6u);
    // The face is looked up again by its position, so the test does not depend on the face keeping
    // its tag through the operation.
    const int result_face = face_at_x(target, 1);
    ASSERT_NE(result_face, 0);
    EXPECT_EQ(he_id_of(result_face), 4711);
    // The result's face x = 0.5 is the tool's: its attribute comes with it.
    const int from_tool = face_at_x(target, 0.5);
    ASSERT_NE(from_tool, 0);
    EXPECT_EQ(he_id_of(from_tool), 815);
}

TEST_F(Intersection, TwoToolsLeaveWhatTheTargetSharesWithThem)
{
    // Two slabs inside the cube along x: [0.1, 0.3] and [0.6, 0.9], the cube's whole y and z.
    const int target = block(0, 0, 0, 1, 1, 1);
    // The slabs stick out of the cube by 1 on both sides in y and z, so only their x faces cut it.
    // The pieces have volumes 0.2 and 0.3, which add up to 0.5.
    const int a = block(0.1, -1, -1, 0.2, 3, 3), b = block(0.6, -1, -1, 0.3, 3, 3);
    int results = 0, n = 0;
    ASSERT_EQ(kernel_intersect_bodies(target, tag_list({a, b}), &results, &n), 0);
    const std::vector<int> made = tags_of(results);
    ASSERT_EQ(made.size(), 2u) << "two pieces apart";
    EXPECT_EQ(n, 2);
    EXPECT_EQ(made[0], target) << "the target keeps its tag, first";
    // Only the sum is compared, because the test does not fix which of the two pieces the target
    // becomes.
    double total = 0;
    for (int body : made) {
        total += mass_of(body).volume;
        EXPECT_EQ(fault_count(body), 0);
    }
    EXPECT_NEAR(total, 0.5, 1e-12);
    EXPECT_FALSE(alive(a));
    EXPECT_FALSE(alive(b));
}

TEST_F(Intersection, FailuresChangeNothing)
{
    const int target = block(0, 0, 0, 1, 1, 1), outside = block(2, 0, 0, 1, 1, 1);
    // Shares the plane x = 1 with the target and nothing more, so the common volume is zero
    // although the bodies meet.
    const int touching = block(1, 0, 0, 1, 1, 1);
    // A live entity that is not a body: it tells the wrong class apart from a tag that names
    // nothing.
    int point = kernel_calls::point(0, 0, 0);
    struct Case {
        const char* name;
        int target;
        std::vector<int> tools;
        int code;
    };
    // The row with the outside tool given twice expects the duplicate code and not the one for no
    // common volume, so duplicates must be reported ahead of the geometric result.
    const Case cases[] = {
        {"a tool wholly outside", target, {outside}, KI_no_common_volume},
        {"a tool that touches a face", target, {touching}, KI_no_common_volume},
        {"no tools", target, {}, KI_bad_argument},
        {"the target among the tools", target, {target}, KI_duplicate_item},
        {"a tool twice", target, {outside, outside}, KI_duplicate_item},
        {"a tool of no entity", target, {999999}, KI_bad_tag},
        {"a point for a tool", target, {point}, KI_wrong_class},
        {"a point for the target", point, {outside}, KI_wrong_class},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The tag list is an entity too, so it is made before the count is taken; in the other
        // order each case would appear to add one.
        const int tools = tag_list(c.tools), before = kernel_entity_count();
        int results = 0, n = 0;
        EXPECT_EQ(kernel_intersect_bodies(c.target, tools, &results, &n), c.code);
        EXPECT_EQ(kernel_entity_count(), before);
        EXPECT_TRUE(alive(target) && alive(outside));
        EXPECT_NEAR(mass_of(target).volume, 1, 1e-12);
    }
    // Here a live point stands where the tag list belongs, unlike the case above in which the
    // point is an item of the list.
    int results = 0, n = 0;
    EXPECT_EQ(kernel_intersect_bodies(target, point, &results, &n), KI_wrong_class)
        << "the tools must be a tag list";
    EXPECT_EQ(kernel_intersect_bodies(target, tag_list({outside}), nullptr, &n), KI_bad_argument);
}

class Copies : public Kernel_Test {
protected:
    int original = 0;
    void SetUp() override
    {
        Kernel_Test::SetUp();
        // The block spans z from -0.03 to 0, with volume 6e-6 and centre (0.005, 0.01, -0.015).
        // Its three lengths differ and no centre coordinate is zero, so a swapped axis or a lost
        // sign shows up in the centre.
        original = block(0, 0, -0.03, 0.01, 0.02, 0.03);
        // Numbering runs on across the classes: 6 faces, 12 edges and 8 vertices take 100 to 125,
        // so no two of them share a value.
        int value = 100;
        for (int cls : {KI_class_face, KI_class_edge, KI_class_vertex})
            for (int tag : connected(original, cls)) put_he_id(tag, value++);
    }
    int transform(const double m[9], const double t[3])
    {
        int tag = 0;
        EXPECT_EQ(kernel_make_transform(m, t, &tag), 0);
        return tag;
    }
    // Every face, edge and vertex of the copy has a value of the original's, each once.
    void expect_attributes_copied(int copy)
    {
        for (int cls : {KI_class_face, KI_class_edge, KI_class_vertex}) {
            std::vector<int> want, got;
            for (int tag : connected(original, cls)) want.push_back(he_id_of(tag));
            for (int tag : connected(copy, cls)) got.push_back(he_id_of(tag));
            // The order in which a body lists its faces, edges or vertices may differ between
            // original and copy, so the values are compared sorted.
            std::sort(want.begin(), want.end());
            std::sort(got.begin(), got.end());
            EXPECT_EQ(got, want) << "class " << cls;
            // Guards the call to front() below, which is undefined on an empty vector. It leaves
            // only this helper; the calling test goes on.
            ASSERT_FALSE(want.empty());
            EXPECT_GE(want.front(), 100) << "the original keeps its own values";
            // Equal values are neighbours once sorted, so finding no adjacent pair proves that
            // each value occurs once.
            EXPECT_EQ(std::adjacent_find(want.begin(), want.end()), want.end());
        }
    }
    void expect_original_unchanged()
    {
        const auto m = mass_of(original);
        EXPECT_NEAR(m.volume, 6e-6, 1e-18);
        EXPECT_NEAR(m.centre[0], 0.005, 1e-14);
        EXPECT_NEAR(m.centre[2], -0.015, 1e-14);
    }
};

TEST_F(Copies, CopiesUnderSimilaritiesHaveTheirMassPropertiesAndTheOriginalsAttributes)
{
    const double identity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    const double twice[9] = {2, 0, 0, 0, 2, 0, 0, 0, 2};
    // Matrices are written row by row and act on column vectors: the centre (0.005, 0.01) goes to
    // x = -0.01 and y = 0.005.
    const double quarter_turn[9] = {0, -1, 0, 1, 0, 0, 0, 0, 1}; // about z
    const double mirror_x[9] = {-1, 0, 0, 0, 1, 0, 0, 0, 1};
    // The centre goes to x = 2 * 0.01 = 0.02, y = 2 * 0.005 = 0.01 and z = -0.03. The determinant
    // is -8, so the map reverses orientation as well as scaling.
    const double mirror_twice[9] = {0, 2, 0, 2, 0, 0, 0, 0, 2};      // x and y swapped, doubled
    const double through_origin[9] = {-2, 0, 0, 0, -2, 0, 0, 0, -2}; // a point reflection, doubled
    const double none[3] = {0, 0, 0}, along_x[3] = {1, 0, 0};
    struct Case {
        const char* name;
        const double *matrix, *translation;
        double volume, area;
        std::array<double, 3> centre;
    };
    // The block's area is 2 * (2e-4 + 3e-4 + 6e-4) = 2.2e-3. Doubling multiplies the area by 4 and
    // the volume by 8. The translation is added after the matrix is applied: in the last case x is
    // -2 * 0.005 + 1 = 0.99.
    const Case cases[] = {
        {"translated by (1, 0, 0)", identity, along_x, 6e-6, 2.2e-3, {1.005, 0.01, -0.015}},
        {"scaled by 2", twice, none, 4.8e-5, 8.8e-3, {0.01, 0.02, -0.03}},
        {"turned a quarter about z", quarter_turn, none, 6e-6, 2.2e-3, {-0.01, 0.005, -0.015}},
        {"reflected in x = 0", mirror_x, none, 6e-6, 2.2e-3, {-0.005, 0.01, -0.015}},
        {"reflected and moved", mirror_x, along_x, 6e-6, 2.2e-3, {0.995, 0.01, -0.015}},
        {"reflected in x = y and doubled", mirror_twice, none, 4.8e-5, 8.8e-3, {0.02, 0.01, -0.03}},
        {"reflected in the origin and doubled",
         through_origin,
         along_x,
         4.8e-5,
         8.8e-3,
         {0.99, -0.02, 0.03}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int copy = 0;
        ASSERT_EQ(kernel_copy_body_transformed(original, transform(c.matrix, c.translation), &copy),
                  0);
        EXPECT_NE(copy, original);
        EXPECT_EQ(fault_count(copy), 0);
        const auto m = mass_of(copy);
        // The tolerance is relative because the volumes are of the order of 1e-6. The expected
        // volume is positive for the reflections too, so a copy left inside out would fail here.
        EXPECT_NEAR(m.volume, c.volume, 1e-9 * c.volume) << "a valid solid turned outwards";
        EXPECT_NEAR(m.area, c.area, 1e-9 * c.area);
        for (int i = 0; i < 3; ++i) EXPECT_NEAR(m.centre[i], c.centre[i], 1e-12);
        expect_attributes_copied(copy);
        expect_original_unchanged();
    }
}

TEST_F(Copies, TheReflectionAndScaleMakersAgreeWithTheirMatrices)
{
    // The normal has length 3 and points towards -x, so neither its length nor its sense may
    // matter. The mirror plane is x = 0.5, which takes the centre to 2 * 0.5 - 0.005 = 0.995.
    const double point[3] = {0.5, 0, 0}, normal[3] = {-3, 0, 0}, centre[3] = {0, 0, -0.03};
    int mirror = 0, scale = 0, copy = 0;
    ASSERT_EQ(kernel_make_reflection(point, normal, &mirror), 0);
    ASSERT_EQ(kernel_copy_body_transformed(original, mirror, &copy), 0);
    EXPECT_NEAR(mass_of(copy).centre[0], 0.995, 1e-12);
    EXPECT_NEAR(mass_of(copy).volume, 6e-6, 1e-18);
    EXPECT_EQ(fault_count(copy), 0);
    // Scaling keeps the given centre fixed. The block's centre lies 0.015 above z = -0.03, so it
    // ends 0.045 above it, at z = 0.015, and the volume grows by 3 cubed, which is 27.
    ASSERT_EQ(kernel_make_scale(centre, 3, &scale), 0);
    ASSERT_EQ(kernel_copy_body_transformed(original, scale, &copy), 0);
    const auto m = mass_of(copy);
    EXPECT_NEAR(m.volume, 27 * 6e-6, 1e-15);
    EXPECT_NEAR(m.centre[2], -0.03 + 3 * 0.015, 1e-12);
    expect_original_unchanged();
}

TEST_F(Copies, APlainCopyIsWholeWithNewTags)
{
    int copy = 0;
    ASSERT_EQ(kernel_copy_body(original, &copy), 0);
    std::vector<int> a = connected(original, KI_class_face), b = connected(copy, KI_class_face);
    ASSERT_EQ(b.size(), 6u);
    // No face tag may be common to both bodies, so the copy cannot be sharing the original's
    // faces.
    for (int tag : b) EXPECT_TRUE(std::find(a.begin(), a.end(), tag) == a.end());
    EXPECT_EQ(connected(copy, KI_class_edge).size(), 12u);
    EXPECT_EQ(connected(copy, KI_class_vertex).size(), 8u);
    expect_attributes_copied(copy);
    EXPECT_NEAR(mass_of(copy).centre[0], 0.005, 1e-14);
    // Deleting the copy leaves the original as it was.
    int ifail = 0;
    DELENT(&copy, &ifail);
    EXPECT_EQ(ifail, 0);
    expect_original_unchanged();
    expect_attributes_copied(original);
}

TEST_F(Copies, AnAttributeOnTheBodyIsCopiedToo)
{
    int copy = 0;
    // "KWL/HE_ID" lives on faces, edges and vertices; a body's attribute is its colour.
    const char* name = "SDL/TYSA_COLOUR";
    // The name is passed with its length, 15 characters. The counts are variables because the call
    // takes them by address.
    int length = 15, colour = 0, ifail = 0, zero = 0, three = 3, attribute = 0;
    ENDFNM(name, &length, &colour, &ifail);
    ASSERT_NE(colour, 0);
    const double rgb[3] = {0.25, 0.5, 0.75};
    // Only the three reals are given; the other counts are zero and go with null arrays.
    CREATT(&original, &colour, &zero, nullptr, &three, rgb, &zero, nullptr, &zero, nullptr,
           &attribute, &ifail);
    ASSERT_EQ(ifail, 0);
    ASSERT_EQ(kernel_copy_body(original, &copy), 0);
    int found = 0, max = 0, ints = 0, reals = 0, strings = 0, one = 1;
    IDATEN(&copy, &colour, &found, &ifail);
    ASSERT_NE(found, 0);
    // The copy must carry an attribute entity of its own, not a reference to the original's.
    EXPECT_NE(found, attribute);
    OUTATT(&found, &max, &ints, &reals, &strings, &ifail);
    double got[3] = {0, 0, 0};
    GTRLLI(&reals, &one, &three, got, &ifail);
    EXPECT_EQ(got[2], 0.75);
}

TEST_F(Copies, RepeatedCopiesStepByTheTransformation)
{
    // A linear set of three along x by 0.02, and a circular set of four quarter turns about z.
    int step = 0, turn = 0, ifail = 0, copies = 0;
    const double along[3] = {1, 0, 0}, distance = 0.02, origin[3] = {0, 0, 0}, z[3] = {0, 0, 1};
    const double angle = M_PI / 2;
    CRETRA(along, &distance, &step, &ifail);
    CREROT(origin, z, &angle, &turn, &ifail);
    // The count is the number of copies made, without the original. Copy k, counted from 0, has
    // the step applied k + 1 times, so the centres lie at x = 0.025, 0.045 and 0.065.
    ASSERT_EQ(kernel_copy_body_repeated(original, step, 3, &copies), 0);
    std::vector<int> made = tags_of(copies);
    ASSERT_EQ(made.size(), 3u);
    for (size_t k = 0; k < 3; ++k)
        EXPECT_NEAR(mass_of(made[k]).centre[0], 0.005 + 0.02 * double(k + 1), 1e-12);
    ASSERT_EQ(kernel_copy_body_repeated(original, turn, 4, &copies), 0);
    made = tags_of(copies);
    ASSERT_EQ(made.size(), 4u);
    // Each turn takes (x, y) to (-y, x), starting from (0.005, 0.01). The fourth copy has gone the
    // full circle and lies exactly where the original is.
    const double want[4][2] = {{-0.01, 0.005}, {-0.005, -0.01}, {0.01, -0.005}, {0.005, 0.01}};
    for (size_t k = 0; k < 4; ++k) {
        const auto m = mass_of(made[k]);
        EXPECT_NEAR(m.centre[0], want[k][0], 1e-12) << k;
        EXPECT_NEAR(m.centre[1], want[k][1], 1e-12) << k;
        expect_attributes_copied(made[k]);
    }
    // Taken after the two successful sets, so the three refusals below must add nothing to it,
    // neither copies nor a result list.
    const int before = kernel_entity_count();
    EXPECT_EQ(kernel_copy_body_repeated(original, turn, 0, &copies), KI_bad_argument);
    EXPECT_EQ(kernel_copy_body_repeated(original, turn, -2, &copies), KI_bad_argument);
    // A count from a caller's instance set, too many to make: refused before any is made.
    EXPECT_EQ(kernel_copy_body_repeated(original, turn, 100001, &copies), KI_bad_argument);
    EXPECT_EQ(kernel_entity_count(), before);
}

TEST_F(Copies, TransformsThatAreNoSimilarityAndBadTagsAreRefused)
{
    // Each matrix breaks the rule differently: shear has columns that are not perpendicular,
    // uneven has perpendicular columns of lengths 1, 2 and 1, flat loses one direction, and zero
    // has equal columns but no scale at all.
    const double shear[9] = {1, 0.5, 0, 0, 1, 0, 0, 0, 1};
    const double uneven[9] = {1, 0, 0, 0, 2, 0, 0, 0, 1};
    const double flat[9] = {1, 0, 0, 0, 1, 0, 0, 0, 0};
    const double zero[9] = {0, 0, 0, 0, 0, 0, 0, 0, 0};
    // Comparisons with NaN are false, so a test for perpendicular columns alone could let it
    // through; it is expected to be refused as a bad argument instead.
    const double nan[9] = {NAN, 0, 0, 0, 1, 0, 0, 0, 1};
    const double t[3] = {0, 0, 0};
    const int before = kernel_entity_count();
    int tag = 0;
    for (const double* m : {shear, uneven, flat, zero})
        EXPECT_EQ(kernel_make_transform(m, t, &tag), KI_non_orth_matrix);
    EXPECT_EQ(kernel_make_transform(nan, t, &tag), KI_bad_argument);
    const double p[3] = {0, 0, 0}, no_normal[3] = {0, 0, 0};
    EXPECT_EQ(kernel_make_reflection(p, no_normal, &tag), KI_invalid_geometry);
    EXPECT_EQ(kernel_make_scale(p, 0, &tag), KI_bad_argument);
    // A negative factor is refused here, although the same point reflection given as a matrix is
    // accepted by kernel_make_transform.
    EXPECT_EQ(kernel_make_scale(p, -2, &tag), KI_bad_argument);
    EXPECT_EQ(kernel_entity_count(), before);

    const int face = connected(original, KI_class_face)[0];
    int copy = 0, list = tag_list({original});
    // Counted afresh because the tag list made above is itself a new entity.
    const int with_lists = kernel_entity_count();
    EXPECT_EQ(kernel_copy_body(face, &copy), KI_wrong_class);
    EXPECT_EQ(kernel_copy_body(999999, &copy), KI_bad_tag);
    EXPECT_EQ(kernel_copy_body_transformed(original, list, &copy), KI_wrong_class);
    EXPECT_EQ(kernel_copy_body_transformed(original, 999999, &copy), KI_bad_tag);
    EXPECT_EQ(kernel_copy_body(original, nullptr), KI_bad_argument);
    EXPECT_EQ(kernel_entity_count(), with_lists);
}

TEST_F(Copies, ApptraMovesABodyInPlaceByAnyOfThem)
{
    // The block's tags and attributes stay; its volume follows the scale, its orientation the
    // reflection.
    const double twice[9] = {2, 0, 0, 0, 2, 0, 0, 0, 2}, none[3] = {0, 0, 0};
    const double mirror_z[9] = {1, 0, 0, 0, 1, 0, 0, 0, -1};
    const std::vector<int> faces = connected(original, KI_class_face);
    std::vector<std::pair<int, int>> values; // each face's, edge's and vertex's tag and value
    for (int cls : {KI_class_face, KI_class_edge, KI_class_vertex})
        for (int tag : connected(original, cls)) values.emplace_back(tag, he_id_of(tag));
    // The two maps are applied to the same body one after the other, so the second starts from the
    // doubled block.
    for (const double* m : {twice, mirror_z}) {
        const int t = transform(m, none);
        int ifail = 0;
        APPTRA(&original, &t, &ifail);
        ASSERT_EQ(ifail, 0);
        EXPECT_EQ(connected(original, KI_class_face), faces);
        EXPECT_EQ(fault_count(original), 0);
    }
    // Doubling takes the centre's z from -0.015 to -0.03, and the mirror turns that into 0.03. The
    // volume is 8 * 6e-6 and stays positive after the reflection.
    const auto m = mass_of(original);
    EXPECT_NEAR(m.volume, 4.8e-5, 1e-16);
    EXPECT_NEAR(m.centre[2], 0.03, 1e-12);
    // Looked up by the old tags, so this also shows that edges and vertices kept theirs, not only
    // faces.
    for (const auto& [tag, value] : values) EXPECT_EQ(he_id_of(tag), value) << tag;
    expect_attributes_copied(original);
}

TEST_F(Copies, ALinkedCopyComesFromAnotherPartitionIntoTheCurrentOne)
{
    int part = 0, here = 0, copy = 0;
    ASSERT_EQ(kernel_ask_current_partition(&here), 0);
    ASSERT_EQ(kernel_create_partition(&part), 0);
    ASSERT_EQ(kernel_set_current_partition(part), 0);
    // Counted after the switch, so the count belongs to the new partition and not to the one that
    // holds the original.
    const int before = kernel_entity_count();
    const double along_x[3] = {1, 0, 0}, identity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    ASSERT_EQ(kernel_copy_body_transformed(original, transform(identity, along_x), &copy), 0);
    // The transform made for the call accounts for one new entity by itself; only a count above
    // before + 1 shows that the copy came here too.
    EXPECT_GT(kernel_entity_count(), before + 1) << "the copy is in the current partition";
    expect_attributes_copied(copy);
    EXPECT_NEAR(mass_of(copy).centre[0], 1.005, 1e-12);
    ASSERT_EQ(kernel_set_current_partition(here), 0);
    expect_original_unchanged();
}

} // namespace

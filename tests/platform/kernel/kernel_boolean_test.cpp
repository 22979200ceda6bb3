// Booleans of overlapping unit cubes: the volumes of the results, and an
// attribute that follows a face into every face made from it.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "platform/kernel/kernel_ki.h"
#include "platform/kernel/kernel_tokens.h"
#include "tests/platform/kernel/kernel_fixture.h"
#include "tests/support/kernel/kernel_bodies.h"
#include "tests/support/kernel/kernel_calls.h"

#include <vector>

using namespace kernel_bodies;
using kernel_calls::he_id_type;

namespace {

class Boolean : public Kernel_Test {
protected:
    int first = 0, second = 0;
    void SetUp() override
    {
        Kernel_Test::SetUp();
        first = solid_body(cuboid({0, 0, 0}, 1, 1, 1)).body;
        second = solid_body(cuboid({0.5, 0, 0}, 1, 1, 1)).body;
        ASSERT_NE(first, 0);
        ASSERT_NE(second, 0);
    }
    int tools_list()
    {
        int type = KI_list_tags, list = 0, ifail = 0, one = 1;
        CRLIST(&type, &list, &ifail);
        PTTGLI(&list, &one, &one, &second, &ifail);
        return list;
    }
    double volume(int body)
    {
        double v = 0, a = 0;
        EXPECT_EQ(volume_and_area(body, &v, &a), 0);
        return v;
    }
};

TEST_F(Boolean, UnionAndDifferenceHaveTheVolumesOfTheirRegions)
{
    int tools = tools_list(), results = 0, n = 0, ifail = 0;
    UNIBYS(&first, &tools, &results, &n, &ifail);
    ASSERT_EQ(ifail, 0);
    ASSERT_EQ(n, 1);
    EXPECT_NEAR(volume(first), 1.5, 1e-9);
    int ntypes = 0, types[3] = {0, 0, 0};
    ENENTY(&second, &ntypes, types, &ifail);
    EXPECT_EQ(ifail, KI_bad_tag) << "the tool is consumed";

    second = solid_body(cuboid({0.5, 0, 0}, 1, 1, 1)).body;
    const int other = solid_body(cuboid({0, 0, 0}, 1, 1, 1)).body;
    tools = tools_list();
    SUBBYS(&other, &tools, &results, &n, &ifail);
    ASSERT_EQ(ifail, 0);
    ASSERT_EQ(n, 1);
    EXPECT_NEAR(volume(other), 0.5, 1e-9);
}

int count_of(int body, int cls)
{
    return static_cast<int>(kernel_calls::connected(body, cls).size());
}

TEST_F(Boolean, BlocksThatShareSidesUniteIntoOneFacePerSide)
{
    // The cubes' sides y = 0, y = 1, z = 0 and z = 1 overlap: each side of the union is one face.
    int tools = tools_list(), results = 0, n = 0, ifail = 0;
    UNIBYS(&first, &tools, &results, &n, &ifail);
    ASSERT_EQ(ifail, 0);
    EXPECT_EQ(count_of(first, KI_class_face), 6);
    EXPECT_EQ(count_of(first, KI_class_edge), 12);
    EXPECT_EQ(count_of(first, KI_class_vertex), 8);
    EXPECT_EQ(kernel_calls::fault_count(first), 0);
    double v = 0, a = 0;
    ASSERT_EQ(volume_and_area(first, &v, &a), 0);
    EXPECT_NEAR(v, 1.5, 1e-12);
    EXPECT_NEAR(a, 2 * (1.5 + 1.5 + 1), 1e-12);
    int merged = 0;
    MERGEN(&first, &merged);
    EXPECT_EQ(merged, KI_nothing_merged);
}

TEST_F(Boolean, FacesABodyWasGivenInOnePlaneStayApart)
{
    // The box of two cubes keeps its long sides' halves at x < 1; those at x > 1 join the
    // sides of the cube the union adds.
    const int box = solid_body(two_cube_box()).body;
    second = solid_body(cuboid({1.5, 0, 0}, 1, 1, 1)).body;
    int tools = tools_list(), results = 0, n = 0, ifail = 0;
    UNIBYS(&box, &tools, &results, &n, &ifail);
    ASSERT_EQ(ifail, 0);
    EXPECT_EQ(count_of(box, KI_class_face), 10);
    EXPECT_EQ(kernel_calls::fault_count(box), 0);
    EXPECT_NEAR(volume(box), 2.5, 1e-12);
}

// The faces of a body in the plane y = 0 whose box starts left of x = 1; the attribute's
// value on each, or 0.
std::vector<int> values_on_front_faces(int body, int definition)
{
    std::vector<int> values;
    int ifail = 0, one = 1;
    for (int face : kernel_calls::connected(body, KI_class_face)) {
        double box[6];
        ENBXEN(&face, box, &ifail);
        if (std::fabs(box[1]) > 1e-9 || std::fabs(box[4]) > 1e-9 || box[0] > 1 - 1e-9) continue;
        int found = 0, value = 0;
        IDATEN(&face, &definition, &found, &ifail);
        if (found != 0) {
            int ints = 0, reals = 0, strings = 0, chars = 30;
            OUTATT(&found, &chars, &ints, &reals, &strings, &ifail);
            GTINLI(&ints, &one, &one, &value, &ifail);
        }
        values.push_back(value);
    }
    return values;
}

TEST_F(Boolean, AnAttributeOnAFaceIsOnEveryFaceThatCameFromIt)
{
    // The first cube's face y = 0 (its third face), cut in two by a slot through it (a
    // subtraction), or joined with the second cube's face y = 0 (the union).
    const int definition = he_id_type();
    for (bool unite : {false, true}) {
        SCOPED_TRACE(unite ? "union" : "slot");
        const int target = solid_body(cuboid({0, 0, 0}, 1, 1, 1)).body;
        const std::vector<int> faces = kernel_calls::connected(target, KI_class_face);
        ASSERT_EQ(faces.size(), 6u);
        const int value = 4711, zero = 0, one = 1;
        int attribute = 0, ifail = 0;
        CREATT(&faces[2], &definition, &one, &value, &zero, nullptr, &zero, nullptr, &zero, nullptr,
               &attribute, &ifail);
        ASSERT_EQ(ifail, 0);
        second = unite ? solid_body(cuboid({0.5, 0, 0}, 1, 1, 1)).body
                       : solid_body(cuboid({0.4, -1, -1}, 0.2, 1.5, 3)).body;
        int tools = tools_list(), results = 0, n = 0;
        if (unite)
            UNIBYS(&target, &tools, &results, &n, &ifail);
        else
            SUBBYS(&target, &tools, &results, &n, &ifail);
        ASSERT_EQ(ifail, 0);
        ASSERT_EQ(n, 1);
        const std::vector<int> values = values_on_front_faces(target, definition);
        EXPECT_EQ(values, std::vector<int>(unite ? 1 : 2, value));
    }
}

} // namespace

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

TEST_F(Boolean, AnAttributeOnAFaceIsOnEveryFaceThatCameFromIt)
{
    // The first cube's face y = 0 (its third face) is cut by the union where
    // the second cube's face y = 0 overlaps it.
    const int definition = he_id_type();
    int faces_list = 0, nfaces = 0, ifail = 0, cls = KI_class_face, one = 1;
    IDCOEN(&first, &cls, &faces_list, &nfaces, &ifail);
    ASSERT_EQ(nfaces, 6);
    int face = 0, position = 3;
    GTTGLI(&faces_list, &position, &one, &face, &ifail);
    const int value = 4711, zero = 0;
    int attribute = 0;
    CREATT(&face, &definition, &one, &value, &zero, nullptr, &zero, nullptr, &zero, nullptr,
           &attribute, &ifail);
    ASSERT_EQ(ifail, 0);

    int tools = tools_list(), results = 0, n = 0;
    UNIBYS(&first, &tools, &results, &n, &ifail);
    ASSERT_EQ(ifail, 0);
    IDCOEN(&first, &cls, &faces_list, &nfaces, &ifail);
    int tagged = 0;
    for (int i = 1; i <= nfaces; ++i) {
        GTTGLI(&faces_list, &i, &one, &face, &ifail);
        int surface = 0, sense = 0, found = 0;
        IDSOFF(&face, &surface, &sense, &ifail);
        double box[6];
        ENBXEN(&face, box, &ifail);
        // Faces in the plane y = 0 that overlap x in [0, 1] came from the face.
        const bool from_it =
            std::fabs(box[1]) < 1e-9 && std::fabs(box[4]) < 1e-9 && box[0] < 1 - 1e-9;
        IDATEN(&face, &definition, &found, &ifail);
        EXPECT_EQ(found != 0, from_it) << "face " << i;
        if (found == 0) continue;
        ++tagged;
        int ints = 0, reals = 0, strings = 0, read = 0, chars = 30;
        OUTATT(&found, &chars, &ints, &reals, &strings, &ifail);
        GTINLI(&ints, &one, &one, &read, &ifail);
        EXPECT_EQ(read, value);
    }
    EXPECT_GE(tagged, 2) << "the face was split by the union";
}

} // namespace

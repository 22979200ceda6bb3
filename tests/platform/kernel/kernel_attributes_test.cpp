// Attribute types and attributes as the bridge defines and writes them.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "tests/platform/kernel/kernel_fixture.h"
#include "tests/support/kernel/kernel_bodies.h"
#include "tests/support/kernel/kernel_calls.h"

using namespace kernel_calls;

namespace {

// An unknown name is not an error: the call succeeds and gives 0. Starting definition at -1 shows
// that the 0 was really written by the kernel.
int type_named(const char* name)
{
    int length = static_cast<int>(std::strlen(name)), definition = -1, ifail = 0;
    ENDFNM(name, &length, &definition, &ifail);
    EXPECT_EQ(ifail, 0);
    return definition;
}

// Makes an integer list and fills it from position one, as list positions count from 1. Taking the
// vector by value lets callers pass braces and still gives the kernel a writable array.
int int_list(std::vector<int> v)
{
    int type = KI_list_integers, list = 0, ifail = 0, one = 1, n = static_cast<int>(v.size());
    CRLIST(&type, &list, &ifail);
    PTINLI(&list, &one, &n, v.data(), &ifail);
    return list;
}

// The code goes out through ifail so that a test can also expect a refused definition.
int define(const char* name, std::vector<int> owners, std::vector<int> fields, int* ifail)
{
    int length = static_cast<int>(std::strlen(name)), nkeys = 3, definition = 0;
    const int keys[] = {KI_attkey_class, KI_attkey_owners, KI_attkey_fields};
    // Each list belongs to the key at the same index above, so the two arrays must keep the same
    // order and length.
    const int lists[] = {int_list({KI_attclass_moniker}), int_list(owners), int_list(fields)};
    CRATDF(name, &length, &nkeys, keys, lists, &definition, ifail);
    return definition;
}

class Attributes : public Kernel_Test {};

TEST_F(Attributes, TheSessionsOwnTypesExistFromTheStart)
{
    for (const char* name : {"SDL/TYSA_COLOUR", "SDL/TYSA_TRANSLUCENCY", "SDL/TYSA_DENSITY"})
        EXPECT_NE(type_named(name), 0) << name;
    // This name is not one of the session's own: it exists only once a test has defined it, as the
    // last test here does.
    EXPECT_EQ(type_named("KWL/HE_ID"), 0);
}

// The option takes effect when the session starts, so it needs a fixture of its own and cannot be
// set within a test.
class Attributes_Without_System_Types : public Kernel_Test {
    void start_options(Kernel_Start_Options* o) override { o->no_system_attributes = true; }
};

TEST_F(Attributes_Without_System_Types, LeavesThemOutWhenTheStartSaysSo)
{
    EXPECT_EQ(type_named("SDL/TYSA_COLOUR"), 0);
}

TEST_F(Attributes, AGuidTableOfStringsAndAnIntegerComesBackAsWritten)
{
    int ifail = 0;
    const int type = define("MONIKER/GUID_TABLE_ATTRIB", {KI_class_body},
                            {KI_field_string, KI_field_string, KI_field_integer}, &ifail);
    ASSERT_EQ(ifail, 0);
    // The name alone makes it a duplicate, even though the fields differ from the first
    // definition.
    define("MONIKER/GUID_TABLE_ATTRIB", {KI_class_body}, {KI_field_integer}, &ifail);
    EXPECT_EQ(ifail, KI_duplicate_item);
    const int body = kernel_bodies::solid_body(kernel_bodies::cuboid({0, 0, 0}, 1, 1, 1)).body;
    const std::string guid = "{5f0c2a7e-91d4-4b3a-8e6f-2c7d1a9b0e34}",
                      maker = "Quillon Solutions Vextorian";
    // All strings travel as one run of characters without separators, and the lengths say where to
    // cut. Here 38 characters of guid and 27 of maker make 65 in all.
    const std::string chars = guid + maker;
    const int zero = 0, one = 1, two = 2, nchars = static_cast<int>(chars.size());
    const int lengths[] = {static_cast<int>(guid.size()), static_cast<int>(maker.size())};
    int attribute = 0, found = 0;
    // The first zero is the integer field's value and the second is the number of reals, which is
    // why no array of reals follows.
    CREATT(&body, &type, &one, &zero, &zero, nullptr, &two, lengths, &nchars, chars.data(),
           &attribute, &ifail);
    ASSERT_EQ(ifail, 0);
    IDATEN(&body, &type, &found, &ifail);
    EXPECT_EQ(found, attribute);
    int ints = 0, reals = 0, strings = 0, count = 0, max = 30;
    OUTATT(&found, &max, &ints, &reals, &strings, &ifail);
    ASSERT_EQ(ifail, 0);
    // The counts mirror the type's fields: two strings and one integer.
    COLIST(&strings, &count, &ifail);
    EXPECT_EQ(count, 2);
    COLIST(&ints, &count, &ifail);
    EXPECT_EQ(count, 1);
}

TEST_F(Attributes, ValuesThatDoNotFitTheTypeOrItsOwnersAreRefused)
{
    int ifail = 0;
    const int type = define("KWL/HE_ID", {KI_class_face, KI_class_edge, KI_class_vertex},
                            {KI_field_integer}, &ifail);
    const kernel_bodies::Built b =
        kernel_bodies::solid_body(kernel_bodies::cuboid({0, 0, 0}, 1, 1, 1));
    // The type has one integer field and allows faces, edges and vertices as owners. Each of the
    // next three calls breaks one condition and keeps the others, so each code has a single cause.
    const int zero = 0, one = 1, two = 2, values[] = {7, 8};
    int attribute = 0;
    CREATT(&b.faces[0], &type, &two, values, &zero, nullptr, &zero, nullptr, &zero, nullptr,
           &attribute, &ifail);
    EXPECT_EQ(ifail, KI_bad_attribute) << "two integers for one field";
    CREATT(&b.body, &type, &one, values, &zero, nullptr, &zero, nullptr, &zero, nullptr, &attribute,
           &ifail);
    EXPECT_EQ(ifail, KI_bad_attribute) << "a body may not carry it";
    // Stands in the type's place, with a good owner and a fitting value.
    const int dead = 999999;
    CREATT(&b.faces[0], &dead, &one, values, &zero, nullptr, &zero, nullptr, &zero, nullptr,
           &attribute, &ifail);
    EXPECT_EQ(ifail, KI_bad_tag);
    // A second attribute of a type replaces the first.
    CREATT(&b.faces[0], &type, &one, &values[0], &zero, nullptr, &zero, nullptr, &zero, nullptr,
           &attribute, &ifail);
    CREATT(&b.faces[0], &type, &one, &values[1], &zero, nullptr, &zero, nullptr, &zero, nullptr,
           &attribute, &ifail);
    int found = 0, ints = 0, reals = 0, strings = 0, max = 30, value = 0, count = 0;
    IDATEN(&b.faces[0], &type, &found, &ifail);
    OUTATT(&found, &max, &ints, &reals, &strings, &ifail);
    COLIST(&ints, &count, &ifail);
    GTINLI(&ints, &one, &one, &value, &ifail);
    // One integer with the value 8 shows that the second write took over: the 7 was neither kept
    // nor joined by the 8.
    EXPECT_EQ(count, 1);
    EXPECT_EQ(value, 8);
    // This face was never given an attribute, and the search answers with tag 0.
    IDATEN(&b.faces[1], &type, &found, &ifail);
    EXPECT_EQ(found, 0);
}

} // namespace

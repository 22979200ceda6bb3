// Colour, translucency and density read back from the kernel's system attribute types.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "parasolid/readback/rd_attributes.h"
#include "platform/kernel/kernel_ki.h"
#include "tests/parasolid/readback/readback_fixture.h"
#include "tests/support/kernel/kernel_calls.h"

using namespace kernel_calls;

namespace {

// Builds a kernel list of integers: CRLIST makes an empty one and PTINLI stores n values from
// position 1, as list positions count from one. The vector is taken by value because the call
// needs a pointer to writable data.
int int_list(std::vector<int> values)
{
    int type = KI_list_integers, list = 0, ifail = 0, one = 1, n = static_cast<int>(values.size());
    CRLIST(&type, &list, &ifail);
    PTINLI(&list, &one, &n, values.data(), &ifail);
    return list;
}

class Read_Attributes : public Readback_Test {
protected:
    // Gives 0 when the kernel knows no attribute type of that name, which attach_reals checks
    // before it uses the result.
    int type_of_name(const char* name)
    {
        const int length = static_cast<int>(std::strlen(name));
        int definition = 0, ifail = 0;
        ENDFNM(name, &length, &definition, &ifail);
        return definition;
    }
    // CREATT takes a count and an array for integers, reals, strings and characters in turn. The
    // unused kinds pass a count of 0 and a null array. A failed ASSERT leaves this helper only,
    // and the calling test goes on.
    void attach_reals(int entity, const char* name, std::vector<double> reals)
    {
        const int definition = type_of_name(name);
        ASSERT_NE(definition, 0) << name;
        const int nints = 0, nreals = static_cast<int>(reals.size()), nstrings = 0, nchars = 0;
        int attribute = 0, ifail = 0;
        CREATT(&entity, &definition, &nints, nullptr, &nreals, reals.data(), &nstrings, nullptr,
               &nchars, nullptr, &attribute, &ifail);
        ASSERT_EQ(ifail, 0);
    }
    int a_face()
    {
        const double p[3] = {0, 0, 0}, d[3] = {0, 0, 1};
        const double r = 0.001, h = 0.001;
        int body = 0, ifail = 0;
        CRCYSO(p, d, &r, &h, &body, &ifail);
        return connected(body, KI_class_face)[0];
    }
};

TEST_F(Read_Attributes, AColourOfRealsReadsAsThePackedBytes)
{
    const int face = a_face();
    EXPECT_EQ(read_ps_face_colour(face), -1) << "no attribute yet";
    attach_reals(face, "SDL/TYSA_COLOUR", {1.0, 0.5, 0.0});
    // Red is the high byte and fractions are cut off: 1.0 gives FF, 0.5 x 255 = 127.5 gives 127 =
    // 7F, and 0.0 gives 00.
    EXPECT_EQ(read_ps_face_colour(face), 0xFF7F00);
}

TEST_F(Read_Attributes, TranslucencyReadsAsItIs)
{
    const int face = a_face();
    EXPECT_EQ(read_ps_face_translucency(face), -1);
    attach_reals(face, "SDL/TYSA_TRANSLUCENCY", {0.3});
    EXPECT_DOUBLE_EQ(read_ps_face_translucency(face), 0.3);
}

TEST_F(Read_Attributes, DensityIsTakenIntoModelUnits)
{
    const int face = a_face();
    int body = 0, ifail = 0;
    const int cls = KI_class_body;
    int list = 0, n = 0;
    // Density belongs to the body, so the body is looked up from the face by asking for connected
    // entities of the body class.
    IDCOEN(&face, &cls, &list, &n, &ifail);
    body = tags_of(list)[0];
    attach_reals(body, "SDL/TYSA_DENSITY", {7850});
    // The kernel value is 7850 kg per cubic metre. At 25.4 it is 0.128638 kg per cubic inch, times
    // 2.205 pounds = 0.283648; the finer factor 2.20462 gives 0.28360, outside the tolerance. At
    // 1.0 it is 0.00785 grams per cubic millimetre.
    struct Case {
        double units, want, tol;
    } cases[] = {{25.4, 0.28365, 5e-6}, {1.0, 7850e-6, 1e-12}};
    for (const Case& c : cases) {
        units_factor = c.units;
        // The scale is derived from units_factor, so this call has to follow the change and come
        // before the read.
        set_readback_scale_factor();
        double density = 0;
        ASSERT_EQ(read_ps_body_density(body, &density), 0);
        EXPECT_NEAR(density, c.want, c.tol) << c.units;
    }
}

TEST_F(Read_Attributes, WithJtDiagnosticsAColourReportsTheMonikerAttribute)
{
    jt_read_diags = 1;
    const int face = a_face();
    attach_reals(face, "SDL/TYSA_COLOUR", {0, 0, 1});
    // A moniker type as the bridge defines it, and one value on the face.
    const char* name = "MONIKER/MONIKER_DATA_ATTRIB";
    int definition = 0, ifail = 0;
    const int length = static_cast<int>(std::strlen(name));
    // Keys and lists pair up by position: the class is moniker, the owners are faces, and the
    // fields are two integers.
    const int keys[3] = {KI_attkey_class, KI_attkey_owners, KI_attkey_fields};
    const int lists[3] = {int_list({KI_attclass_moniker}), int_list({KI_class_face}),
                          int_list({KI_field_integer, KI_field_integer})};
    const int nkeys = 3;
    CRATDF(name, &length, &nkeys, keys, lists, &definition, &ifail);
    ASSERT_EQ(ifail, 0);
    // Two values give the "2 items" line, and the first of them is the 0 reported as the value.
    const int ints[2] = {0, 4242}, nints = 2, zero = 0;
    int attribute = 0;
    CREATT(&face, &definition, &nints, ints, &zero, nullptr, &zero, nullptr, &zero, nullptr,
           &attribute, &ifail);
    ASSERT_EQ(ifail, 0);
    // The diagnostics add lines to the log but leave the result alone: {0, 0, 1} still reads as
    // blue in the low byte.
    std::string log = log_of([&] { EXPECT_EQ(read_ps_face_colour(face), 0xFF); });
    EXPECT_TRUE(has(log, "2 items in MONIKER/MONIKER_DATA_ATTRIB list")) << log;
    EXPECT_TRUE(has(log, "MONIKER/MONIKER_DATA_ATTRIB value is 0")) << log;
}

class Without_System_Types : public Readback_Test {
protected:
    void SetUp() override
    {
        Readback_Test::SetUp();
        // The options take effect when the kernel starts, so it is stopped after the base set-up
        // and started again without the system attribute types.
        kernel_stop();
        Kernel_Start_Options options;
        options.ignore_environment = true;
        options.journal_in_memory = true;
        options.no_system_attributes = true;
        ASSERT_EQ(kernel_start(&options), 0);
    }
};

TEST_F(Without_System_Types, NoDensityAndNoMessage)
{
    const double p[3] = {0, 0, 0}, d[3] = {0, 0, 1};
    const double r = 0.001, h = 0.001;
    int body = 0, ifail = 0;
    CRCYSO(p, d, &r, &h, &body, &ifail);
    // An arbitrary start value: a failed read must return -1 and leave the caller's density as it
    // was.
    double density = -5;
    std::string log = log_of([&] { EXPECT_EQ(read_ps_body_density(body, &density), -1); });
    EXPECT_EQ(log, "");
    EXPECT_EQ(density, -5);
    log = log_of([&] { EXPECT_EQ(read_ps_face_colour(connected(body, KI_class_face)[0]), -1); });
    EXPECT_EQ(log, "") << "a missing type is silent";
}

} // namespace

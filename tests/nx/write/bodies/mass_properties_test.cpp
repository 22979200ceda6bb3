// The mass-property check of written bodies: a cube's figures in millimetre and inch parts, the
// comparison with read values (a zero read volume, a ditto, a detail whose open solids NX does
// not hold), the accuracy from the environment, the per-body report, and the sums of members'
// read values with their volume-weighted centres and ditto placements.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "gco/attributes/named_attributes.h"
#include "gco/store/attributes.h"
#include "gco/store/structure_records.h"
#include "nx/write/bodies/mass_properties.h"
#include "parasolid/bridge/readback_settings.h"
#include "platform/kernel/kernel_ki.h"
#include "platform/kernel/kernel_solids.h"
#include "platform/kernel/kernel_tokens.h"
#include "runtime/settings.h"
#include "tests/nx/write/utilities/writer_fixture.h"

namespace {

using writer_test::has;
using writer_test::occurrences;

constexpr int READ = 80001;
constexpr int COMPUTED = 980001;

class MassProperties : public writer_test::Writer_Test {
protected:
    void SetUp() override
    {
        Writer_Test::SetUp();
        unsetenv("KW_UG_MASS_PROP_ACC");
        unsetenv("KW_DO_INDIVIDUAL_SOLIDS");
        apply_readback_environment();
        memory_shortage_flag = 0;
    }
    void TearDown() override
    {
        unsetenv("KW_UG_MASS_PROP_ACC");
        unsetenv("KW_DO_INDIVIDUAL_SOLIDS");
        apply_readback_environment();
        Writer_Test::TearDown();
    }

    // A block body of the work part, corner and lengths in part units (metres per unit given).
    tag_t block(double x, double y, double z, double lx, double ly, double lz,
                double metres = 0.001)
    {
        const double c[3] = {x * metres, y * metres, z * metres};
        const double l[3] = {lx * metres, ly * metres, lz * metres};
        const double ax[3] = {1, 0, 0}, ay[3] = {0, 1, 0};
        int kernel = 0;
        EXPECT_EQ(kernel_make_block(c, ax, ay, l, &kernel), 0);
        tag_t body = NULL_TAG;
        EXPECT_EQ(UF_PS_create_obj_from_ps_tag(static_cast<tag_t>(kernel), &body), 0);
        return body;
    }

    // The body with one face pierced: a sheet.
    tag_t sheet(tag_t body)
    {
        tag_t kernel = NULL_TAG;
        EXPECT_EQ(UF_PS_ask_ps_tag_of_object(body, &kernel), 0);
        int entity = static_cast<int>(kernel), cls = KI_class_face, list = 0, n = 0, ifail = 0;
        IDCOEN(&entity, &cls, &list, &n, &ifail);
        int face = 0;
        const int from = 1, one = 1;
        GTTGLI(&list, &from, &one, &face, &ifail);
        PIERCE(&face, &ifail);
        EXPECT_EQ(ifail, 0);
        int type = 0;
        EXPECT_EQ(UF_MODL_ask_body_type(body, &type), 0);
        EXPECT_EQ(type, NX_BODY_TYPE_SHEET);
        return body;
    }

    int slot_with(int type, std::vector<double> read = {}, char usage = 'n', void* record = nullptr)
    {
        const int id = add(type, record);
        slot(id).header->usage = usage;
        if (!read.empty()) {
            EXPECT_EQ(add_named_double_array_attribute(slots(), id, READ, "MPROPS",
                                                       static_cast<int>(read.size()), read.data()),
                      0);
        }
        return id;
    }

    int detail(std::vector<int32_t> members, char usage = 'g')
    {
        GCO_Detail* d = create_detail(2700, static_cast<int>(members.size()), members.data());
        return slot_with(GCO_DETAIL, {}, usage, d);
    }

    // A ditto of the detail: scale, rows of the matrix, then the offset.
    int ditto(int detail_id, double scale, std::vector<double> matrix_and_offset,
              std::vector<double> read = {})
    {
        GCO_Ditto* t = create_ditto(2710, detail_id, scale, matrix_and_offset.data());
        return slot_with(GCO_DITTO, read, 'n', t);
    }

    std::vector<double> row(int id, int code)
    {
        int r = -1;
        if (find_attribute(slots(), id, code, &r) != 0) return {};
        double v[8];
        int n = 8;
        get_double_attribute_values(slots(), id, r, &n, v);
        return std::vector<double>(v, v + n);
    }

    int check(int id, std::vector<tag_t> bodies, double* dev = nullptr, double* cdev = nullptr)
    {
        return check_mass_props_ug(slots(), block_.num_ents, id, static_cast<int>(bodies.size()),
                                   bodies.data(), dev, cdev);
    }
};

const std::vector<double> identity_at_origin = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};

TEST_F(MassProperties, AMillimetreCubeIsPrintedAndStoredScaledFromMetres)
{
    const tag_t cube = block(0, 0, 0, 10, 10, 10);
    const int id = slot_with(GCO_BREP);
    int status = -1;
    const std::string out = messages([&] { status = check(id, {cube}); });
    EXPECT_EQ(status, 0);
    const std::vector<double> stored = row(id, COMPUTED);
    ASSERT_EQ(stored.size(), 5u);
    const double expected[5] = {1000, 600, 5, 5, 5};
    for (int k = 0; k < 5; ++k) EXPECT_NEAR(stored[k], expected[k], 1e-6) << k;
    EXPECT_TRUE(has(out, "INFO : Using Accuracy of 0.990000 for Mass Props calculation\n"));
    EXPECT_TRUE(has(out, "INFO : MASS PROPERTIES PRINT\n")) << out;
    EXPECT_TRUE(has(out, "INFO : Total volume      : 1000         mm**3\n")) << out;
    EXPECT_TRUE(has(out, "INFO : Wetted Area       : 600          mm**2\n")) << out;
    EXPECT_TRUE(
        has(out, "INFO : Centre of gravity : 5.00000000   5.00000000   5.00000000   mm\n\n"))
        << out;
    EXPECT_FALSE(has(out, "COMPARISON"));

    messages([&] { EXPECT_EQ(check(id, {cube}), 0); });
    int rows = 0;
    for (int r = 0; r < slot(id).attributes->count; ++r)
        rows += slot(id).attributes->rows[r].code == COMPUTED ? 1 : 0;
    EXPECT_EQ(rows, 1) << "a second check replaces the computed row";
}

TEST_F(MassProperties, AnInchPartIsAskedInInchesAndNotScaled)
{
    tag_t inch_part = NULL_TAG;
    ASSERT_EQ(UF_PART_new(path("inch.prt").c_str(), UF_PART_ENGLISH, &inch_part), 0);
    units_factor = 25.4;
    const tag_t cube = block(0, 0, 0, 2, 2, 2, 0.0254); // 2 in: 8 in3, 24 in2, centre 1 in
    const int id = slot_with(GCO_BREP);
    const std::string out = messages([&] { EXPECT_EQ(check(id, {cube}), 0); });
    const std::vector<double> stored = row(id, COMPUTED);
    ASSERT_EQ(stored.size(), 5u);
    EXPECT_NEAR(stored[0], 8, 1e-9);
    EXPECT_NEAR(stored[1], 24, 1e-9);
    EXPECT_NEAR(stored[2], 1, 1e-9);
    EXPECT_TRUE(has(out, "INFO : Total volume      : 8            in**3\n")) << out;
    EXPECT_TRUE(has(out, "INFO : Centre of gravity : 1.00000000   1.00000000   1.00000000   in\n"));
}

TEST_F(MassProperties, TheComparisonGivesEachDeviationAndAZeroReadVolumeIsAFullDeviation)
{
    const tag_t cube = block(0, 0, 0, 10, 10, 10);
    const int id = slot_with(GCO_BREP, {1250, 600, 5, 8, 1});
    add_tag_attribute(slots(), id, "BRACKET");
    const int zero = slot_with(GCO_BREP, {0, 600, 5, 5, 5});
    double dev[5] = {}, cdev = 0;
    const std::string out = messages([&] { EXPECT_EQ(check(id, {cube}, dev, &cdev), 0); });
    EXPECT_NEAR(dev[0], 20, 1e-6); // |1000 - 1250| / 1250
    EXPECT_NEAR(dev[1], 0, 1e-6);
    EXPECT_NEAR(dev[2], 0, 1e-6);
    EXPECT_NEAR(dev[3], 3, 1e-6);
    EXPECT_NEAR(dev[4], 4, 1e-6);
    EXPECT_NEAR(cdev, 5, 1e-6); // a 3-4-5 triangle
    EXPECT_TRUE(has(out, "INFO : MASS PROPERTIES COMPARISON (Solid: BRACKET)\n")) << out;
    EXPECT_TRUE(has(out, "INFO : Total volume (input) : 1250         : (output) : 1000         "
                         "mm**3 : Deviation 20.0000 % \n"))
        << out;
    EXPECT_TRUE(has(out, "INFO : Centroid Y   (input) : 8.00000000   : (output) : 5.00000000   "
                         "mm    : Deviation 3.0000  \n"))
        << out;
    EXPECT_TRUE(has(out, "INFO : Centroid Deviation   : 5.0000  mm \n\n")) << out;

    const std::string zero_out = messages([&] { EXPECT_EQ(check(zero, {cube}, dev, &cdev), 0); });
    EXPECT_DOUBLE_EQ(dev[0], 100);
    EXPECT_TRUE(has(zero_out, "(Solid: ZID " + std::to_string(zero) + ")")) << zero_out;
    EXPECT_TRUE(has(zero_out, "Deviation 100.0000 % \n")) << zero_out;
}

TEST_F(MassProperties, ADittoComparesOnlyItsCentroidAndNothingIsStoredForIt)
{
    const tag_t cube = block(0, 0, 0, 10, 10, 10);
    const int d = detail({});
    const int t = ditto(d, 1, identity_at_origin, {1000, 600, 5, 5, 5});
    const int unread = ditto(d, 1, identity_at_origin);
    const std::string out = messages([&] { EXPECT_EQ(check(t, {cube}), 0); });
    EXPECT_TRUE(has(out, "(Instance: ZID " + std::to_string(t) + ")")) << out;
    EXPECT_FALSE(has(out, "Total volume"));
    EXPECT_FALSE(has(out, "Wetted Area"));
    EXPECT_EQ(occurrences(out, "INFO : Centroid "), 4);
    const std::string printed = messages([&] { EXPECT_EQ(check(unread, {cube}), 0); });
    EXPECT_TRUE(has(printed, "MASS PROPERTIES PRINT"));
    EXPECT_FALSE(has(printed, "Total volume"));
    EXPECT_TRUE(has(printed, "Centre of gravity"));
    EXPECT_TRUE(row(t, COMPUTED).empty());
    EXPECT_TRUE(row(unread, COMPUTED).empty());
}

TEST_F(MassProperties, ADetailsOpenSolidAreaComesOutOfTheReadAreaWhenThatIsCloser)
{
    const tag_t cube = block(0, 0, 0, 10, 10, 10);
    const int open = slot_with(GCO_OPEN_SOLID, {0, 200, 0, 0, 0}, 'g');
    const int d = detail({open}, 'n');
    ASSERT_EQ(add_named_double_array_attribute(slots(), d, READ, "MPROPS", 5,
                                               std::vector<double>{1000, 800, 5, 5, 5}.data()),
              0);
    double dev[5] = {};
    double cdev = 0;
    const std::string out = messages([&] { EXPECT_EQ(check(d, {cube}, dev, &cdev), 0); });
    EXPECT_NEAR(dev[1], 0, 1e-6); // 600 against 800 - 200, not 25 %
    EXPECT_TRUE(has(out, "##Corrected area calcs\n")) << out;
    EXPECT_TRUE(has(out, "(Detail: ZID " + std::to_string(d) + ")"));
    EXPECT_TRUE(has(out, "INFO : Wetted Area  (input) : 600          : (output) : 600          "
                         "mm**2 : Deviation 0.0000  % \n"))
        << out;

    // An open-solid area as large as the read area is no correction.
    const int big = slot_with(GCO_OPEN_SOLID, {0, 900, 0, 0, 0}, 'g');
    const int d2 = detail({big}, 'n');
    add_named_double_array_attribute(slots(), d2, READ, "MPROPS", 5,
                                     std::vector<double>{1000, 800, 5, 5, 5}.data());
    const std::string kept = messages([&] { check(d2, {cube}, dev, &cdev); });
    EXPECT_NEAR(dev[1], 25, 1e-6);
    EXPECT_FALSE(has(kept, "Corrected"));
}

TEST_F(MassProperties, TheAccuracyComesFromTheEnvironmentOnlyWithinZeroToOne)
{
    const tag_t cube = block(0, 0, 0, 10, 10, 10);
    const int id = slot_with(GCO_BREP);
    struct Case {
        const char* value;
        const char* line;
    } cases[] = {{"1.5", "Using Accuracy of 0.990000 "},
                 {"-0.2", "Using Accuracy of 0.990000 "},
                 {"0.5", "Using Accuracy of 0.500000 "}};
    for (const Case& c : cases) {
        setenv("KW_UG_MASS_PROP_ACC", c.value, 1);
        apply_readback_environment();
        const std::string out = messages([&] { EXPECT_EQ(check(id, {cube}), 0); });
        EXPECT_TRUE(has(out, c.line)) << c.value << "\n" << out;
    }
}

TEST_F(MassProperties, AFailedCallReturnsItsStatusAndStoresAndPrintsNothing)
{
    const int id = slot_with(GCO_BREP, {1000, 600, 5, 5, 5});
    const int sheet_slot = slot_with(GCO_BREP);
    const tag_t not_a_body = part_;
    int status = 0;
    const std::string out = messages([&] { status = check(sheet_slot, {not_a_body}); });
    EXPECT_NE(status, 0);
    EXPECT_TRUE(row(sheet_slot, COMPUTED).empty());
    EXPECT_FALSE(has(out, "MASS PROPERTIES"));
    EXPECT_EQ(check(id, {}), -1);
    EXPECT_EQ(check_mass_props_ug(slots(), block_.num_ents, block_.num_ents, 1, &not_a_body,
                                  nullptr, nullptr),
              -1);
}

TEST_F(MassProperties, SeveralBodiesAreReportedOneByOneWhenAsked)
{
    const tag_t a = block(0, 0, 0, 10, 10, 10);  // 1000 at (5, 5, 5)
    const tag_t b = block(20, 0, 0, 10, 10, 30); // 3000 at (25, 5, 15)
    const int id = slot_with(GCO_BREP);
    const std::string quiet = messages([&] { EXPECT_EQ(check(id, {a, b}), 0); });
    EXPECT_FALSE(has(quiet, "For gco id"));
    EXPECT_TRUE(row(id, COMPUTED).empty()) << "two bodies are not the solid's one";
    EXPECT_TRUE(has(quiet, "INFO : Centre of gravity : 20.00000000  5.00000000   12.50000000  mm"))
        << quiet;

    setenv("KW_DO_INDIVIDUAL_SOLIDS", "1", 1);
    read_nx_write_environment();
    const std::string out = messages([&] { EXPECT_EQ(check(id, {a, b}), 0); });
    EXPECT_TRUE(has(out, "For gco id " + std::to_string(id) + ", with 2 solids     4000.000000, "))
        << out;
    EXPECT_TRUE(has(out, "     solid 0,  " + std::string(10 - std::to_string(a).size(), ' ') +
                             std::to_string(a) +
                             "     1000.000000, 600.000000,    5.000000, "
                             "5.000000, 5.000000\n"))
        << out;
    EXPECT_TRUE(has(out, "     all solids                4000.000000, 2000.000000,    20.000000, "
                         "5.000000, 12.500000\n"))
        << out;
    unsetenv("KW_DO_INDIVIDUAL_SOLIDS");
    read_nx_write_environment();
}

TEST_F(MassProperties, AFailedBodyOfThePerBodyReportIsNamedAndTheRestGoOn)
{
    const tag_t a = block(0, 0, 0, 10, 10, 10);
    const tag_t b = block(20, 0, 0, 10, 10, 30);
    const int id = slot_with(GCO_BREP);
    setenv("KW_DO_INDIVIDUAL_SOLIDS", "1", 1);
    read_nx_write_environment();
    const std::string bad = std::to_string(NX_status_bad_value);
    ASSERT_EQ(nx_inject_faults(("UF_MODL_ask_mass_props_3d=ifail:" + bad + "@3").c_str()), 0);
    int status = 0;
    const std::string out = messages([&] { status = check(id, {a, b}); });
    nx_clear_faults();
    EXPECT_EQ(status, NX_status_bad_value) << "the status of the last call";
    EXPECT_TRUE(has(out, "     solid 1, error " + bad + "\n")) << out;
    EXPECT_TRUE(has(out, "     all solids                1000.000000, 600.000000,    5.000000, "))
        << out;
    unsetenv("KW_DO_INDIVIDUAL_SOLIDS");
    read_nx_write_environment();
}

TEST_F(MassProperties, TheDesignsAreaIsCorrectedOnlyByOpenSolidsInTheSlotsBeforeIt)
{
    const tag_t cube = block(0, 0, 0, 10, 10, 10);
    slot_with(GCO_OPEN_SOLID, {0, 200, 0, 0, 0});
    const int design = slot_with(GCO_DESIGN, {1000, 800, 5, 5, 5});
    slot_with(GCO_OPEN_SOLID, {0, 100, 0, 0, 0}); // after the design: not looked at
    double dev[5] = {}, cdev = 0;
    const std::string out = messages([&] { EXPECT_EQ(check(design, {cube}, dev, &cdev), 0); });
    EXPECT_NEAR(dev[1], 0, 1e-6);
    EXPECT_TRUE(has(out, "##Corrected area calcs\n")) << out;
}

TEST_F(MassProperties, ADetailIsCheckedWithTheTraceOfItsMembersSums)
{
    block(0, 0, 0, 10, 10, 10);
    const int a = slot_with(GCO_BREP, {1000, 600, 5, 5, 5}, 'g');
    const int d = detail({a});
    add_named_double_array_attribute(slots(), d, READ, "MPROPS", 5,
                                     std::vector<double>{1000, 600, 5, 5, 5}.data());
    const std::string out =
        messages([&] { EXPECT_EQ(apply_detail_valprops(part_, slots(), d, block_.num_ents), 0); });
    const std::string id = std::to_string(d);
    EXPECT_TRUE(has(out, "(Detail: ZID " + id + ")")) << out;
    EXPECT_TRUE(has(out, "apply_detail_valprops detail " + id + "  check properties\n"));
    EXPECT_TRUE(has(out, "##read       1000.000000, 600.000000,  5.000000, 5.000000, 5.000000\n"))
        << out;
    EXPECT_FALSE(has(out, "##calced")) << "no computed values stored on the member";
    EXPECT_TRUE(has(out, "apply_detail_valprops detail " + id + "  end\n"));
}

// Solids A (2 at (1, 0, 0)) and B (6 at (1, 4, 0)); a detail holding C (2 at (1, 2, 3)) placed
// by a ditto scaled 2, turned a quarter about z and moved by (10, 0, 0).
class MassSums : public MassProperties {
protected:
    void SetUp() override
    {
        MassProperties::SetUp();
        a_ = slot_with(GCO_BREP, {2, 10, 1, 0, 0});
        b_ = slot_with(GCO_BREP, {6, 20, 1, 4, 0});
        c_ = slot_with(GCO_BREP, {2, 5, 1, 2, 3}, 'g');
        detail_ = detail({c_});
        ditto_ = ditto(detail_, 2, {0, 1, 0, -1, 0, 0, 0, 0, 1, 10, 0, 0});
    }
    int a_ = 0, b_ = 0, c_ = 0, detail_ = 0, ditto_ = 0;
};

TEST_F(MassSums, ADittoCarriesItsDetailsCentreThroughScaleMatrixAndOffset)
{
    Mass_Properties p;
    ASSERT_EQ(ditto_solid_props(slots(), block_.num_ents, ditto_, READ, &p), 0);
    // c M = (1 * 0 + 2 * -1, 1 * 1, 3) = (-2, 1, 3); 2 (c M) + t = (6, 2, 6).
    const double expected[5] = {2, 5, 6, 2, 6};
    for (int k = 0; k < 5; ++k) EXPECT_NEAR(p.values[k], expected[k], 1e-12) << k;
    EXPECT_EQ(ditto_solid_props(slots(), block_.num_ents, a_, READ, &p), -1);
}

TEST_F(MassSums, TheDesignSumsItsTopSolidsAndDittosWeightedByVolumeWithTheIncomingTotals)
{
    Mass_Properties p;
    p.values[MASS_VOLUME] = 10;
    p.values[MASS_AREA] = 1;
    p.values[MASS_CENTRE] = 0; // 10 at (0, 0, 3)
    p.values[MASS_CENTRE + 2] = 3;
    const std::string out =
        messages([&] { ASSERT_EQ(sum_design_solid_props(slots(), block_.num_ents, READ, &p), 0); });
    // 10 + 2 + 6 + 2 = 20; x (0 + 2 + 6 + 12) / 20, y (0 + 0 + 24 + 4) / 20, z (30 + 12) / 20.
    const double expected[5] = {20, 36, 1.0, 1.4, 2.1};
    for (int k = 0; k < 5; ++k) EXPECT_NEAR(p.values[k], expected[k], 1e-12) << k;
    EXPECT_TRUE(has(out, "          solid " + std::to_string(a_) +
                             "    2.000000, 10.000000,  1.000000, 0.000000, 0.000000\n"))
        << out;
    EXPECT_TRUE(has(out, "          ditto " + std::to_string(ditto_) +
                             "   2.000000, 5.000000,  6.000000, 2.000000, 6.000000\n"))
        << out;
    EXPECT_EQ(occurrences(out, "solid " + std::to_string(c_) + " "), 1)
        << "C is summed through the ditto, never as a used solid at the top";
}

TEST_F(MassSums, ADetailSumsItsMembersAndItsDittosOnlyInMode2)
{
    const int outer = detail({a_, ditto_});
    Mass_Properties members, with_dittos;
    ASSERT_EQ(
        sum_detail_solid_props(slots(), block_.num_ents, outer, READ, &members, MASS_SUM_MEMBERS),
        0);
    ASSERT_EQ(sum_detail_solid_props(slots(), block_.num_ents, outer, READ, &with_dittos,
                                     MASS_SUM_WITH_DITTOS),
              0);
    EXPECT_DOUBLE_EQ(members.values[MASS_VOLUME], 2);
    EXPECT_DOUBLE_EQ(members.values[MASS_CENTRE], 1);
    const double expected[5] = {4, 15, 3.5, 1, 3}; // A and the placed C: (1 + 6) / 2, 2 / 2, 6 / 2
    for (int k = 0; k < 5; ++k) EXPECT_NEAR(with_dittos.values[k], expected[k], 1e-12) << k;
    EXPECT_EQ(sum_detail_solid_props(slots(), block_.num_ents, a_, READ, &members, 1), -1);
}

TEST_F(MassSums, MembersWithoutReadableValuesAreLoggedAndLeftOut)
{
    const int bare = slot_with(GCO_BREP);
    const int short_row = slot_with(GCO_BREP, {7, 7});
    const int d = detail({bare, short_row, a_});
    Mass_Properties p;
    const std::string out = messages(
        [&] { sum_detail_solid_props(slots(), block_.num_ents, d, READ, &p, MASS_SUM_MEMBERS); });
    EXPECT_DOUBLE_EQ(p.values[MASS_VOLUME], 2);
    EXPECT_TRUE(has(out, "Error in finding attribute for solid " + std::to_string(bare) + "\n"));
    EXPECT_TRUE(
        has(out, "Error in getting properties for solid " + std::to_string(short_row) + "\n"));
    const std::string none =
        messages([&] { sum_design_solid_props(slots(), block_.num_ents, COMPUTED, &p); });
    EXPECT_TRUE(has(none, "Error in finding attribute for solid " + std::to_string(a_) + "\n"));
}

TEST_F(MassSums, ADetailReachedThroughItsOwnDittoIsRefusedNotWalkedForEver)
{
    GCO_Detail* self = static_cast<GCO_Detail*>(slot(detail_).entity);
    // The detail now holds C and a ditto of itself.
    const int loop = ditto(detail_, 1, identity_at_origin);
    int32_t* ents = static_cast<int32_t*>(std::realloc(self->ents, 2 * sizeof(int32_t)));
    ASSERT_NE(ents, nullptr);
    ents[1] = loop;
    self->ents = ents;
    self->num_ents = 2;
    Mass_Properties p;
    double area = 0;
    const std::string out = messages([&] {
        EXPECT_EQ(sum_detail_solid_props(slots(), block_.num_ents, detail_, READ, &p,
                                         MASS_SUM_WITH_DITTOS),
                  0);
        EXPECT_EQ(sum_detail_open_solid_areas(slots(), block_.num_ents, detail_, READ, &area,
                                              MASS_SUM_WITH_DITTOS),
                  0);
    });
    EXPECT_DOUBLE_EQ(p.values[MASS_VOLUME], 2);
    EXPECT_TRUE(has(out, "reached again through ditto " + std::to_string(loop))) << out;
}

TEST_F(MassSums, OpenSolidAreasAddTheirSecondValueAndTheirDittosDetails)
{
    const int top = slot_with(GCO_OPEN_SOLID, {0, 7, 0, 0, 0});
    const int inner = slot_with(GCO_OPEN_SOLID, {0, 3, 0, 0, 0}, 'g');
    const int d = detail({inner});
    const int t = ditto(d, 5, identity_at_origin);
    const int late = slot_with(GCO_OPEN_SOLID, {0, 100, 0, 0, 0});
    const int unread = slot_with(GCO_OPEN_SOLID, {});
    double area = 1;
    const std::string out = messages(
        [&] { EXPECT_EQ(sum_open_solid_areas(slots(), block_.num_ents, late, READ, &area), 0); });
    EXPECT_DOUBLE_EQ(area, 1 + 7 + 3) << "the ditto's scale is not applied; slots from late on "
                                         "are not read";
    EXPECT_TRUE(has(out, "        opensol " + std::to_string(top) + "  area 7.000000\n")) << out;
    EXPECT_TRUE(has(out, "        opensol " + std::to_string(inner) + "   area 3.000000\n"));
    EXPECT_TRUE(has(out, "          ditto " + std::to_string(t) + " area 3.000000\n"));
    double all = 0;
    const std::string tail = messages(
        [&] { sum_open_solid_areas(slots(), block_.num_ents, block_.num_ents, READ, &all); });
    EXPECT_DOUBLE_EQ(all, 110);
    EXPECT_TRUE(has(tail, "Error in finding attribute for opensol " + std::to_string(unread)));
    double members = 0;
    const int outer = detail({top, t});
    sum_detail_open_solid_areas(slots(), block_.num_ents, outer, READ, &members, MASS_SUM_MEMBERS);
    EXPECT_DOUBLE_EQ(members, 7);
}

TEST_F(MassProperties, SolidBodiesAreCollectedGrowingBy50AndSheetsAndOthersAreLeftOut)
{
    std::vector<tag_t> given;
    for (int i = 0; i < 51; ++i) given.push_back(block(20.0 * i, 0, 0, 1, 1, 1));
    const double c[3] = {0, 0, 0}, ax[3] = {1, 0, 0}, ay[3] = {0, 1, 0}, l[3] = {1, 1, 1};
    int open = 0;
    ASSERT_EQ(kernel_make_block(c, ax, ay, l, &open), 0);
    given.push_back(sheet(block(0, 50, 0, 1, 1, 1))); // a sheet
    given.push_back(part_);                           // not a body
    int capacity = 50, count = 0;
    auto* tags = static_cast<tag_t*>(std::malloc(capacity * sizeof(tag_t)));
    ASSERT_EQ(collect_solid_bodies_ug(part_, &count, &tags, &capacity,
                                      static_cast<int>(given.size()), given.data()),
              0);
    EXPECT_EQ(count, 51);
    EXPECT_EQ(capacity, 100);
    EXPECT_EQ(tags[50], given[50]);
    int all = 0;
    capacity = 50;
    ASSERT_EQ(collect_solid_bodies_ug(part_, &all, &tags, &capacity, -1, nullptr), 0);
    EXPECT_EQ(all, 51) << "neither the sheet nor the kernel body that is no object";
    std::free(tags);
    EXPECT_EQ(memory_shortage_flag, 0);
}

TEST_F(MassProperties, ADesignIsCheckedAgainstEverySolidBodyOfThePartWithItsTraceUnderDebug)
{
    block(0, 0, 0, 10, 10, 10);
    block(20, 0, 0, 10, 10, 30);
    const int design = slot_with(GCO_DESIGN, {4000, 2000, 20, 5, 12.5});
    const int a = slot_with(GCO_BREP, {1000, 600, 5, 5, 5});
    add_named_double_array_attribute(slots(), a, COMPUTED, "MPROPS", 5,
                                     std::vector<double>{1000, 600, 5, 5, 5}.data());
    int status = -1;
    const std::string out =
        messages([&] { status = apply_detail_valprops(part_, slots(), design, block_.num_ents); });
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(has(out, "INFO : MASS PROPERTIES COMPARISON (Detail: ZID " +
                             std::to_string(design) + ")\n"))
        << out;
    EXPECT_TRUE(has(out, "Deviation 0.0000  % \n"));
    EXPECT_TRUE(has(out, "apply_detail_valprops design " + std::to_string(design) +
                             "  check properties\n"));
    EXPECT_TRUE(has(out, "  read       1000.000000, 600.000000,  5.000000, 5.000000, 5.000000\n"))
        << out;
    EXPECT_TRUE(has(out, "  calced     1000.000000, 600.000000,  5.000000, 5.000000, 5.000000\n"));
    EXPECT_TRUE(has(out, "apply_detail_valprops design " + std::to_string(design) + "  end\n"));
    EXPECT_TRUE(row(design, COMPUTED).empty());

    progress_log.debug_on = 0;
    const std::string quiet =
        messages([&] { apply_detail_valprops(part_, slots(), design, block_.num_ents); });
    EXPECT_FALSE(has(quiet, "apply_detail_valprops"));
}

} // namespace

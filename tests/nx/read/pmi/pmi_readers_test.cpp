// The coordinate system reader, the failed-object report, and the PMI readers' answers while
// they are not built.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "gco/store/drafting_records.h"
#include "gco/store/gco_block.h"
#include "gco/store/structure_records.h"
#include "nx/read/pmi/pmi_readers.h"
#include "nx/read/reader_environment.h"
#include "nx/read/reader_state.h"
#include "platform/nx/nx_session.h"
#include "platform/nx/nx_uf.h"
#include "runtime/progress.h"
#include "runtime/settings.h"
#include "tests/nx/read/base_fixture.h"

namespace {

using reader_base_test::has;

// The fixture owns one output slot that a test hands to the reader. A second successful read into
// the same slot would overwrite the first entity pointer, so a test stores at most one coordinate
// system.
class Nx_Pmi_Readers_Test : public reader_base_test::Reader_Base_Test {
protected:
    void SetUp() override
    {
        Reader_Base_Test::SetUp();
        saved_part("csys.prt");
        // progress_log is a global, so its debug flag is remembered here and put back in TearDown;
        // a test may then switch it on without changing what later tests log.
        debug_was_ = progress_log.debug_on;
    }
    void TearDown() override
    {
        // free_espace takes the address of a typed pointer, hence the cast of the slot's own
        // field. After a refused read the entity is still null and there is nothing to free.
        if (slot_.entity) free_espace(reinterpret_cast<GCO_Espace**>(&slot_.entity));
        progress_log.debug_on = debug_was_;
        Reader_Base_Test::TearDown();
    }
    // A coordinate system at (1, 2, 3) turned a quarter about Z: X along y, Y along -x.
    tag_t csys(const char* name = nullptr)
    {
        // The matrix is not symmetric on purpose of the checks: with rows and columns swapped,
        // [0][1] would read -1 instead of 1 and the comparison would fail.
        const double values[9] = {0, 1, 0, -1, 0, 0, 0, 0, 1};
        const double origin[3] = {1, 2, 3};
        tag_t matrix = NULL_TAG, c = NULL_TAG;
        EXPECT_EQ(UF_CSYS_create_matrix(values, &matrix), 0);
        EXPECT_EQ(UF_CSYS_create_csys(origin, matrix, &c), 0);
        if (name) {
            EXPECT_EQ(UF_OBJ_set_name(c, name), 0);
        }
        return c;
    }
    const GCO_Espace* espace() const { return static_cast<const GCO_Espace*>(slot_.entity); }

    GCO_Data slot_{-1, -1, nullptr, nullptr, nullptr, nullptr};
    int debug_was_ = 0;
};

// The origin in the output's units; the matrix as NX gives it, row by row; scale 1.
struct Csys_Units_Case {
    // The expected factor is part_units over model_units, with a part factor of 0.0 counting as 1:
    // 25.4 over 1 takes the origin (1, 2, 3) to (25.4, 50.8, 76.2).
    double part_units, model_units, factor;
};
class Nx_Csys_Units_Test : public Nx_Pmi_Readers_Test,
                           public ::testing::WithParamInterface<Csys_Units_Case> {};

TEST_P(Nx_Csys_Units_Test, ReadsNameOriginAndMatrix)
{
    // Both factors are globals that the reader takes its scaling from, so they have to be set
    // before the call.
    part_units_factor = GetParam().part_units;
    units_factor = GetParam().model_units;
    const double f = GetParam().factor;
    ASSERT_EQ(RD_csys_UG(csys("DATUM_CSYS"), &slot_), 0);
    ASSERT_NE(espace(), nullptr);
    EXPECT_STREQ(espace()->name, "DATUM_CSYS");
    // The origin is scaled and may round, so it is compared with a small tolerance. Scale and
    // matrix do not depend on units and must match exactly.
    EXPECT_DOUBLE_EQ(espace()->offset.x, 1 * f);
    EXPECT_DOUBLE_EQ(espace()->offset.y, 2 * f);
    EXPECT_DOUBLE_EQ(espace()->offset.z, 3 * f);
    EXPECT_EQ(espace()->scale.x, 1.0);
    EXPECT_EQ(espace()->scale.y, 1.0);
    EXPECT_EQ(espace()->scale.z, 1.0);
    const double rows[3][3] = {{0, 1, 0}, {-1, 0, 0}, {0, 0, 1}};
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) EXPECT_EQ(espace()->mapping.m[r][c], rows[r][c]) << r << c;
    EXPECT_EQ(slot_.header, nullptr) << "the driver completes the slot";
}
INSTANTIATE_TEST_SUITE_P(Units, Nx_Csys_Units_Test,
                         ::testing::Values(Csys_Units_Case{0.0, 1.0, 1.0},
                                           Csys_Units_Case{1.0, 1.0, 1.0},
                                           Csys_Units_Case{25.4, 1.0, 25.4},
                                           Csys_Units_Case{1.0, 25.4, 1 / 25.4}));

TEST_F(Nx_Pmi_Readers_Test, CsysWithoutNameHasAnEmptyNameAndDebugShowsItsValues)
{
    nx_reader_environment.debug = true;
    progress_log.debug_on = 1;
    const tag_t c = csys();
    // An ASSERT inside the lambda leaves the lambda, not the test, so the null check that follows
    // is what keeps the later lines from reading through a null entity.
    const std::string log = messages([&] { ASSERT_EQ(RD_csys_UG(c, &slot_), 0); });
    ASSERT_NE(espace(), nullptr);
    EXPECT_STREQ(espace()->name, "");
    // Unnamed, it is still whole: its origin, a unit scale and NX's matrix row by row.
    EXPECT_EQ(espace()->offset.x, 1.0);
    EXPECT_EQ(espace()->offset.y, 2.0);
    EXPECT_EQ(espace()->offset.z, 3.0);
    EXPECT_EQ(espace()->scale.x, 1.0);
    EXPECT_EQ(espace()->scale.y, 1.0);
    EXPECT_EQ(espace()->scale.z, 1.0);
    EXPECT_EQ(espace()->mapping.m[0][1], 1.0);
    EXPECT_EQ(espace()->mapping.m[1][0], -1.0);
    EXPECT_EQ(espace()->mapping.m[2][2], 1.0);
    EXPECT_TRUE(has(log, "CSYS origin = 1.000000 2.000000 3.000000\n")) << log;
    EXPECT_TRUE(has(log, "Matrix :-\n0.000000 1.000000 0.000000\n")) << log;
    // The text looked for spans two rows, so it also checks their order and that nothing is
    // printed between them.
    EXPECT_TRUE(has(log, "-1.000000 0.000000 0.000000\n0.000000 0.000000 1.000000\n")) << log;
}

TEST_F(Nx_Pmi_Readers_Test, CsysWhoseDataOrMatrixNxCannotGiveStoresNothing)
{
    // The two queries are made to fail in turn. Failing the matrix query shows that a coordinate
    // system whose origin was already obtained is still not stored half filled.
    for (const char* call : {"UF_CSYS_ask_csys_info", "UF_CSYS_ask_matrix_values"}) {
        // The object is made before the fault is set, so that its creation cannot run into it.
        const tag_t c = csys("C1");
        ASSERT_EQ(nx_inject_faults((std::string(call) + "=ifail:947002@1").c_str()), 0);
        const std::string log = messages([&] { EXPECT_EQ(RD_csys_UG(c, &slot_), -1); });
        nx_clear_faults();
        EXPECT_EQ(slot_.entity, nullptr) << call;
        EXPECT_TRUE(has(log, std::string("ERROR : ") + call + " - ")) << log;
    }
    // A tag that is no coordinate system is refused the same way.
    EXPECT_EQ(RD_csys_UG(NULL_TAG, &slot_), -1);
    EXPECT_EQ(slot_.entity, nullptr);
}

TEST_F(Nx_Pmi_Readers_Test, FailedObjectReportNamesTheObjectWholeWhenItHasAName)
{
    const double p[3] = {0, 0, 0};
    tag_t plain = NULL_TAG, named = NULL_TAG, long_named = NULL_TAG;
    ASSERT_EQ(UF_CURVE_create_point(p, &plain), 0);
    ASSERT_EQ(UF_CURVE_create_point(p, &named), 0);
    ASSERT_EQ(UF_CURVE_create_point(p, &long_named), 0);
    ASSERT_EQ(UF_OBJ_set_name(named, "P1"), 0);
    // A name of the greatest length shows that the report does not pass through a shorter fixed
    // buffer.
    const std::string longest(NX_OBJ_NAME_MAX, 'N'); // beyond any 79-character cut
    ASSERT_EQ(UF_OBJ_set_name(long_named, longest.c_str()), 0);
    const std::string log = messages([&] {
        report_object_read_error_ug(plain, "point");
        report_object_read_error_ug(named, "dimension");
        report_object_read_error_ug(long_named, "csys");
    });
    EXPECT_TRUE(has(log, "Error for UG id " + std::to_string(plain) + " type point\n")) << log;
    EXPECT_TRUE(has(log, "Error for UG id " + std::to_string(named) + " ident P1 type dimension\n"))
        << log;
    EXPECT_TRUE(has(log, "Error for UG id " + std::to_string(long_named) + " ident " + longest +
                             " type csys\n"))
        << log;
    EXPECT_EQ(run_status.read_status, 0) << "the caller sets the read status";
}

TEST_F(Nx_Pmi_Readers_Test, RegionOfAnotherSubtypeIsRefusedWithItsOwnLine)
{
    // The slots start zeroed, so a null entity after the call means the refusal wrote nothing
    // there.
    GCO_Data slots[2] = {};
    int counter = 0;
    const std::string log =
        messages([&] { EXPECT_EQ(RD_drafting_region_UG(5, 3, slots, &counter), -1); });
    EXPECT_TRUE(has(log, "INFO : UF_drafting_region_subtype supported only (this type = 3) - "
                         "contact Veltrano\n"))
        << log;
    // Subtype 3 is answered with its own line; the general answer of a reader that is not built
    // must not appear as well.
    EXPECT_FALSE(has(log, "not available")) << log;
    EXPECT_EQ(slots[0].entity, nullptr);
}

} // namespace

// Bodies healed before they are read back: the problem states' texts per list, the heal
// tolerance in model units and the consistency reported around healing (the rebuild from the
// body's topology: brep_rebuild_test.cpp).
#include "tests/nx/read/bodies/ps_bodies_test_support.h"

#include <cstdlib>

#include "nx/read/bodies/ps_bodies_internal.h"
#include "platform/kernel/kernel_session.h"
#include "tests/platform/nx/nx_bodies_fixture.h"

using namespace ps_bodies_test;

namespace {

// Healing is exercised both by calling heal_body_ug directly and through a read with heal_nx_read
// on, and is judged by the messages written and by the NX journal. Faults injected into the kernel
// stand for a body that stays broken, and they are cleared before the base fixture takes the
// session down. The state texts are a plain lookup and are tested without a session.
class Ps_Rebuild_Test : public Ps_Bodies_Test {
protected:
    // The kernel faults go first, so that the base class's clean-up does not run into them. A rule
    // such as CHCKEN with @1+ has no end of its own.
    void TearDown() override
    {
        kernel_clear_faults();
        Ps_Bodies_Test::TearDown();
    }
};

// The same code can have a text in one list and none in another: 227 is named for
// BREP_STATES_MAKE_BODY but is empty for BREP_STATES_HEAL, whose last text here is 225's. Codes on
// either side of the range, 208, 230 and -1, are asked as well.
TEST(Ps_Brep_States, EachListNamesItsCodesAndHealingStopsAt225)
{
    struct Case {
        int code;
        Brep_State_List list;
        const char* text;
    } const cases[] = {
        {209, BREP_STATES_VALIDATE, "Bad loop"},
        {209, BREP_STATES_HEAL, "Bad loop"},
        {210, BREP_STATES_MAKE_BODY, "Dis-joint shell"},
        {220, BREP_STATES_MAKE_BODY, "Vertex not on curve (specify larger tol)"},
        {225, BREP_STATES_HEAL, "not G1 continuous"},
        {226, BREP_STATES_MAKE_BODY, ""},
        {226, BREP_STATES_HEAL, ""},
        {227, BREP_STATES_MAKE_BODY, "required tolerance exceeds user request"},
        {227, BREP_STATES_HEAL, ""},
        {228, BREP_STATES_VALIDATE, "Inconsistent geometry"},
        {229, BREP_STATES_VALIDATE, "Geometry does not pass checks"},
        {229, BREP_STATES_HEAL, ""},
        {208, BREP_STATES_VALIDATE, ""},
        {230, BREP_STATES_MAKE_BODY, ""},
        {-1, BREP_STATES_HEAL, ""},
    };
    // EXPECT_STREQ tells a null pointer from an empty string, so a code without a text must give
    // "" and not null.
    for (const Case& c : cases)
        EXPECT_STREQ(brep_state_text(c.code, c.list), c.text) << c.code << " list " << c.list;
}

TEST_F(Ps_Rebuild_Test, HealingAsksForNineAndAHalfMicronsInModelUnits)
{
    const tag_t body = cube(0, 0, 0, 10, 10, 10);
    for (const double factor : {1.0, 25.4}) {
        units_factor = factor;
        // Cleared on both passes, so that the first heal call found below belongs to the current
        // factor.
        nx_journal_clear();
        std::string log;
        int status = -1;
        log = messages([&] { status = heal_body_ug(body); });
        EXPECT_EQ(status, 0);
        EXPECT_TRUE(has(log, "INFO : UF_BREP_heal_body returns 0 problem states")) << log;
        const std::string journal = nx_journal_text();
        const size_t call = journal.find("UF_BREP_heal_body(");
        ASSERT_NE(call, std::string::npos) << journal;
        // The search starts at the heal call, because an earlier journal entry could have a
        // tolerance of its own.
        const size_t at = journal.find("tolerance=", call);
        ASSERT_NE(at, std::string::npos) << journal.substr(call, 200);
        // The 10 skips the characters of "tolerance=", and strtod stops where the number ends.
        // With 25.4 the value is 0.0095 / 25.4, about 0.000374.
        EXPECT_NEAR(std::strtod(journal.c_str() + at + 10, nullptr), 0.0095 / factor, 1e-12);
        EXPECT_NE(journal.find("option=4", call), std::string::npos) << journal.substr(call, 200);
    }
}

TEST_F(Ps_Rebuild_Test, AFaultLeftByHealingIsReportedBeforeAndAfterWithItsStateLine)
{
    const tag_t body = cube(0, 0, 0, 10, 10, 10);
    // The checker finds a self-intersection and the mend is refused: the state stays.
    ASSERT_EQ(kernel_inject_faults("CHCKEN=faults:13805@1+;MENDEN=ifail:30@1"), 0);
    // The status is left aside here; the messages carry the result.
    const std::string log = messages([&] { heal_body_ug(body); });
    EXPECT_TRUE(has(log, "INFO : consistency issues BEFORE healing")) << log;
    EXPECT_TRUE(has(log, "INFO : consistency issues AFTER healing")) << log;
    // The words in brackets are the heal list's text for code 215.
    EXPECT_TRUE(has(log, "INFO: state 0 code 215 (Self intersecting) is NOT fixed")) << log;
    // At least one such line comes from the check before healing and one from the check after it.
    EXPECT_GE(writer_test::occurrences(log, ", type 70, stype "), 2) << log;
    EXPECT_TRUE(has(log, " - A curve or surface intersects itself")) << log;
}

TEST_F(Ps_Rebuild_Test, TheHealSettingHealsTheBodyBeforeItIsRead)
{
    const tag_t body = cube(0, 0, 0, 10, 10, 10);
    addin_options.body.heal_nx_read = 1;
    std::string log;
    ASSERT_EQ(read(body, 0, 0, &log), 0);
    EXPECT_TRUE(has(log, "INFO : UF_BREP_heal_body returns 0 problem states")) << log;
    // The same body is read again with the setting off, and the log must not mention the heal call
    // at all.
    addin_options.body.heal_nx_read = 0;
    ASSERT_EQ(read(body, 0, 0, &log), 0);
    EXPECT_FALSE(has(log, "UF_BREP_heal_body")) << log;
}

} // namespace

// The NX writer's settings: their defaults and the ordered tests that set them, each on the
// word at the cursor when it is made.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "nx/write/settings/nx_write_settings.h"
#include "runtime/settings.h"

namespace {

struct Pass_Result {
    int composite = 0;
    int position = 0;
    std::string screen;
};

// Runs the tests on the words from position 0.
Pass_Result pass(std::vector<std::string> words)
{
    std::vector<char*> argv;
    for (std::string& w : words) argv.push_back(w.data());
    Pass_Result r;
    testing::internal::CaptureStdout();
    r.composite =
        apply_nx_write_third_pass(static_cast<int>(argv.size()), argv.data(), &r.position);
    r.screen = testing::internal::GetCapturedStdout();
    return r;
}

class NxWriteSettings : public testing::Test {
protected:
    void SetUp() override
    {
        reset_nx_write_settings();
        run_status = Run_Status{0, 0};
    }
    void TearDown() override { SetUp(); }
};

} // namespace

TEST_F(NxWriteSettings, DefaultsAreTheWritersOwn)
{
    const Nx_Write_Settings& s = nx_write_settings;
    EXPECT_EQ(s.poly_sol, 6297);
    EXPECT_EQ(s.non_assoc, 25497);
    EXPECT_EQ(s.plane_create, -1);
    EXPECT_EQ(s.plane_create_tolerance, 1e-6);
    EXPECT_EQ(s.heal_nx, 1);
    EXPECT_EQ(s.heal_nx_tolerance, 0.0095);
    EXPECT_EQ(s.write_attrs, 1);
    EXPECT_EQ(s.set_instance_colours, 1);
    EXPECT_EQ(s.print_solid_summary, 1);
    EXPECT_EQ(s.skip_empty_views, 1);
    EXPECT_EQ(s.from_gco_id, -1);
    EXPECT_EQ(s.to_gco_id, -1);
    EXPECT_EQ(s.max_nerr, 50);
    EXPECT_EQ(s.concat_assy + s.delete_parts, 0);
    EXPECT_EQ(s.equip_id, "");
}

TEST_F(NxWriteSettings, ANaNIsNoNumberAboveZero)
{
    // strtod reads "nan" as a number; it must not pass as a tolerance.
    Pass_Result r = pass({"heal_nx", "nan"});
    EXPECT_EQ(nx_write_settings.heal_nx_tolerance, 0.0095);
    EXPECT_EQ(r.position, 0);
    r = pass({"plane_create", "NAN"});
    EXPECT_EQ(nx_write_settings.plane_create_tolerance, 1e-6);
    EXPECT_EQ(r.position, 0);
}

TEST_F(NxWriteSettings, ATestThatTakesAValueMovesTheCursorOntoItForTheNextTest)
{
    // heal_nx (test 15) takes 0.02; keep_all_bodies (16) is then seen in the same turn.
    Pass_Result r = pass({"heal_nx", "0.02", "keep_all_bodies"});
    EXPECT_EQ(nx_write_settings.heal_nx_tolerance, 0.02);
    EXPECT_EQ(r.position, 1);
    EXPECT_EQ(nx_write_settings.keep_all_bodies, 0); // the word after the value waits its turn
    // A test placed before the one that took the value does not see the next word: seed (11)
    // comes before heal_nx (15).
    r = pass({"heal_nx", "0.02", "seed", "x"});
    EXPECT_EQ(nx_write_settings.seed_part, "");
    // assy_ref_set (12) takes the next word whatever it is, and cmm_port_id (14) then sees it
    // as its own keyword and takes the number after it.
    r = pass({"assy_ref_set", "cmm_port_id", "7"});
    EXPECT_EQ(nx_write_settings.assy_ref_set, "cmm_port_id");
    EXPECT_EQ(nx_write_settings.cmm_port_id, 7);
    // plane_create (7) takes only a number above 0: the word stays for the next turn.
    r = pass({"PLANE_CREATE", "-1"});
    EXPECT_EQ(nx_write_settings.plane_create, 1);
    EXPECT_EQ(nx_write_settings.plane_create_tolerance, 1e-6);
    EXPECT_EQ(r.position, 0);
    r = pass({"assy_ref_set", "cmm_port_id", "7"});
    EXPECT_EQ(r.position, 2);
}

TEST_F(NxWriteSettings, CompositeCurveKeywordEndsThePass)
{
    EXPECT_EQ(pass({"Create_Composite_Curve_From_Group"}).composite, 1);
    EXPECT_EQ(nx_write_settings.composite_curves_from_groups, 1);
    EXPECT_EQ(pass({"soltol"}).composite, 0);
}

TEST_F(NxWriteSettings, MissingValuesReportAndSetTheStatusTheirRowNames)
{
    Pass_Result r = pass({"seed_assy"});
    EXPECT_EQ(r.screen, "Error - Seed assembly file option specified but no file supplied\n");
    EXPECT_EQ(run_status.write_status, 1);
    r = pass({"cmm_xml_reportbasename"});
    EXPECT_EQ(r.screen,
              "Error - 'cmm_xml_reportbasename' option specified but no filename supplied\n");
    EXPECT_EQ(run_status.read_status, 1);
    r = pass({"assy_ref_set"});
    EXPECT_EQ(r.screen,
              "Error - Assembly reference set option specified but no ref set supplied\n");
}

TEST_F(NxWriteSettings, TextFontFileFromTheEnvironmentIsMode2)
{
    setenv("KW_TFONT_FILE", "env.map", 1);
    apply_nx_write_environment();
    unsetenv("KW_TFONT_FILE");
    EXPECT_EQ(nx_write_settings.tfont_mode, NX_TFONT_ENVIRONMENT);
    EXPECT_EQ(nx_write_settings.tfont_file, "env.map");
    pass({"tfont_file_on", "k.map"});
    EXPECT_EQ(nx_write_settings.tfont_mode, NX_TFONT_KEYWORD);
}

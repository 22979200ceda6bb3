// The NX side of the writer's set-up: the session and the kernel's self-intersection check, the
// assy_close load options, new parts (file names, an old file deleted, seeds and their units,
// seed folders, the tolerance and display parameter of a new part), the work view and its
// display values, the nearest colour and the drafting preferences.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

#include "nx/write/session/nx_part_setup.h"
#include "platform/kernel/kernel_ki.h"
#include "platform/kernel/kernel_tokens.h"
#include "runtime/files.h"
#include "tests/nx/write/driver/driver_test_support.h"

namespace {

using driver_test::has;

// The helpers ask the NX session itself, so a test compares what NX holds with what the set-up
// code was told to do. Those that return a value use EXPECT, because a gtest ASSERT can only stand
// in a function returning void.
class NxPartSetup : public driver_test::Driver_Test {
protected:
    // A part of the units and tolerance saved as file, then closed.
    void make_seed(const std::string& file, int units, double tolerance)
    {
        tag_t part = NULL_TAG;
        ASSERT_EQ(UF_PART_new(file.c_str(), units, &part), 0);
        // A tolerance of 0 leaves the new part with the one NX gave it. Any other value must be
        // set before the save, or the seed file would not carry it.
        if (tolerance > 0) {
            ASSERT_EQ(UF_MODL_set_distance_tolerance(tolerance), 0);
        }
        ASSERT_EQ(UF_PART_save(), 0);
        // Closing the part means that a later use of the seed has to open it from disk.
        ASSERT_EQ(UF_PART_close(part, 1, 1), 0);
    }

    double tolerance()
    {
        // No part is passed: the answer is for the current work part, so call this while the part
        // under test is still open.
        double t = 0;
        EXPECT_EQ(UF_MODL_ask_distance_tolerance(&t), 0);
        return t;
    }

    int units_of(tag_t part)
    {
        int units = 0;
        EXPECT_EQ(UF_PART_ask_units(part, &units), 0);
        return units;
    }

    std::string name_of(tag_t part)
    {
        char name[MAX_FSPEC_BUFSIZE] = "";
        EXPECT_EQ(UF_PART_ask_part_name(part, name), 0);
        return name;
    }
};

TEST_F(NxPartSetup, TheSessionStartsOnceAndCheckSetsTheSelfIntersectionParameter)
{
    nocheck = 0;
    // Starts at -1 so that the 0 expected below proves that the call wrote it.
    int status = -1;
    const std::string text = messages([&] { EXPECT_EQ(start_nx_session(&status), 0); });
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(has(text, "Unigraphics release 2606\n")) << text;
    EXPECT_STREQ(nx_program_name(), NX_WRITER_PROGRAM_NAME);
    const int parameter = KI_param_self_int_check;
    int value = 0, ifail = 0;
    OUINTP(&parameter, &value, &ifail);
    EXPECT_EQ(ifail, 0);
    EXPECT_EQ(value, 1);
    // Without check the parameter is left as it is.
    nocheck = 1;
    const int off = 0;
    // The first start left the parameter at 1, so it is put to 0 by hand. A second start that
    // still switched the check on would show up as 1.
    SEINTP(&parameter, &off, &ifail);
    EXPECT_EQ(start_nx_session(&status), 0);
    OUINTP(&parameter, &value, &ifail);
    EXPECT_EQ(value, 0);
}

TEST_F(NxPartSetup, AFailedInitialisationGivesMinusOneWithNxsText)
{
    // The session answers that it is not initialised, and initialising fails.
    ASSERT_EQ(nx_inject_faults("UF_is_initialized=answer:0@1+;UF_initialize=ifail:947017@1"), 0);
    int status = 0;
    const std::string text = messages([&] { EXPECT_EQ(start_nx_session(&status), -1); });
    // The return value only says that the start failed; the reason comes back separately through
    // status.
    EXPECT_EQ(status, NX_status_kernel_failed);
    EXPECT_TRUE(has(text, "Initialization failed because ")) << text;
    EXPECT_TRUE(has(text, "Error initialising the UG system\n")) << text;
    nx_clear_faults();
}

TEST_F(NxPartSetup, AssyCloseZeroesTheThreeLoadOptionsAndNamesABadFile)
{
    UF_ASSEM_options_t before;
    ASSERT_EQ(UF_ASSEM_ask_assem_options(&before), 0);
    // Without this precondition the zeroes expected below could be the session's own defaults and
    // would prove nothing.
    ASSERT_EQ(before.load_components, 1); // the session's defaults
    std::string text = messages([] { EXPECT_EQ(read_load_options(), 0); });
    EXPECT_TRUE(has(text, "INFO: UG load options have been changed to support 'assy_close' "
                          "option\n"))
        << text;
    UF_ASSEM_options_t after;
    ASSERT_EQ(UF_ASSEM_ask_assem_options(&after), 0);
    EXPECT_EQ(after.load_components, 0);
    EXPECT_EQ(after.load_fully, 0);
    EXPECT_EQ(after.load_wave_data, 0);
    // A field outside the three is compared with its earlier value, to show that the whole
    // structure is written back with the rest unchanged.
    EXPECT_EQ(after.load_options, before.load_options);
    // Nothing to change the second time: no set, no line.
    text = messages([] { EXPECT_EQ(read_load_options(), 0); });
    EXPECT_FALSE(has(text, "have been changed")) << text;

    // The first file is never created and the second exists with unusable text, so the two reach
    // different messages.
    const std::string missing = path("none.def"), invalid = path("bad.def");
    std::ofstream(invalid) << "not a load options file\n";
    for (const auto& [file, line] :
         {std::pair{missing, "Warning - The LOAD OPTIONS file " + missing + " does not exist\n"},
          std::pair{invalid, "Error - The LOAD OPTIONS file " + invalid + " is invalid\n"}}) {
        setenv("UGII_LOAD_OPTIONS", file.c_str(), 1);
        // The variable is picked up here and not by read_load_options, so this call has to come
        // between setenv and the reading.
        read_nx_write_environment();
        text = messages([] { read_load_options(); });
        EXPECT_TRUE(has(text, "INFO: Reading load options file '" + file + "'\n")) << text;
        EXPECT_TRUE(has(text, line)) << text;
    }
}

TEST_F(NxPartSetup, ANewPartIsItsFileClosedAndOpenedAgainAndAnOldFileGoesFirst)
{
    tag_t part = NULL_TAG;
    const std::string top = path("top");
    // The name has no extension here, and the part ends up as top.prt.
    ASSERT_EQ(create_new_part_ug(top.c_str(), NX_SEED_NONE, NX_UNITS_MILLIMETRES, 0, &part), 0);
    EXPECT_NE(part, NULL_TAG);
    EXPECT_EQ(name_of(part), top + ".prt");
    EXPECT_TRUE(file_exists((top + ".prt").c_str()));
    const std::string journal = nx_journal_text();
    const size_t saved = journal.find("UF_PART_save"), closed = journal.find("UF_PART_close"),
                 opened = journal.find("UF_PART_open");
    // find gives npos, the largest size_t, for a call that is not in the journal. A missing open
    // would therefore pass the "closed before opened" test, so it is ruled out first. A missing
    // save or close makes one of the comparisons fail by itself.
    ASSERT_NE(opened, std::string::npos) << journal;
    EXPECT_LT(saved, closed) << "saved, closed and opened again";
    EXPECT_LT(closed, opened);
    const tag_t first = part;
    // Again: the old file is deleted with the warning, the new part reopened under a new tag.
    ASSERT_EQ(UF_PART_close_all(), 0);
    const std::string text = messages([&] {
        ASSERT_EQ(create_new_part_ug((top + ".prt").c_str(), NX_SEED_NONE, NX_UNITS_MILLIMETRES, 0,
                                     &part),
                  0);
    });
    EXPECT_TRUE(has(text, "WARNING : Deleting Existing NX part file " + top + ".prt \n")) << text;
    EXPECT_EQ(name_of(part), top + ".prt") << "a name ending with .prt is not extended";
    EXPECT_NE(part, first);
}

TEST_F(NxPartSetup, UnitsGiveTheTargetToleranceAndTheDisplayParameterBecomes2)
{
    // A units_code of 0 leaves the choice to units_factor: 25.4 gives an English part and 1.0 a
    // metric one. The targets are nearly the same length, as 3.94e-7 inch times 25.4 is about
    // 1.0e-5 mm.
    struct Case {
        int units_code;
        double factor;
        int nx_units;
        double target;
    };
    for (const Case& c :
         {Case{NX_UNITS_MILLIMETRES, 1.0, UF_PART_METRIC, 1.001e-5},
          Case{NX_UNITS_INCHES, 25.4, UF_PART_ENGLISH, 3.94e-7},
          Case{0, 25.4, UF_PART_ENGLISH, 3.94e-7}, Case{0, 1.0, UF_PART_METRIC, 1.001e-5}}) {
        units_factor = c.factor;
        tag_t part = NULL_TAG;
        ASSERT_EQ(create_new_part_ug(path("u").c_str(), NX_SEED_NONE, c.units_code, 0, &part), 0);
        EXPECT_EQ(units_of(part), c.nx_units);
        EXPECT_DOUBLE_EQ(tolerance(), c.target);
        EXPECT_TRUE(nx_write_run.distance_tolerance_kept);
        // The run record holds the new-part constant for the units the part really has, separately
        // from the target tolerance that is now set in the part.
        EXPECT_DOUBLE_EQ(nx_write_run.kept_distance_tolerance, c.nx_units == UF_PART_METRIC
                                                                   ? NX_NEW_PART_TOLERANCE_METRIC
                                                                   : NX_NEW_PART_TOLERANCE_ENGLISH);
        UF_DISP_system_params_t p;
        ASSERT_EQ(UF_DISP_ask_system_parameters(&p), 0);
        EXPECT_EQ(p.parameters[NX_DISP_PARAMETER_AT_BYTE_72], NX_DISP_PARAMETER_NEW_VALUE);
        // Each round uses the name "u" again, so the part must be closed before the next one
        // replaces its file.
        ASSERT_EQ(UF_PART_close_all(), 0);
    }
    // Metres are neither: refused before any file is made.
    units_factor = 1000.0;
    tag_t part = NULL_TAG;
    const std::string text = messages(
        [&] { EXPECT_EQ(create_new_part_ug(path("m").c_str(), NX_SEED_NONE, 0, 0, &part), -1); });
    EXPECT_TRUE(has(text, "ERROR : Error in part units - only Metric or English supported by NX\n"))
        << text;
    EXPECT_FALSE(file_exists(path("m.prt").c_str()));
}

TEST_F(NxPartSetup, ASeedOfOtherUnitsIsIgnoredAndOneOfTheSameIsUsedWithItsLowerTolerance)
{
    // 1e-6 lies below the metric target of 1.001e-5, so the tolerance alone tells whether a part
    // came from this seed.
    make_seed(path("mm_seed.prt"), UF_PART_METRIC, 1e-6);
    nx_write_settings.seed_part = path("mm_seed"); // found with .prt appended
    tag_t part = NULL_TAG;
    units_factor = 25.4;
    std::string text = messages([&] {
        // A seed of the wrong units is reported as an error but does not fail the call: the part
        // is made from scratch with the inch target.
        ASSERT_EQ(create_new_part_ug(path("inch").c_str(), NX_SEED_NONE, NX_UNITS_INCHES, 0, &part),
                  0);
    });
    EXPECT_TRUE(has(text, "ERROR : Units mis-match between seed part '" + path("mm_seed.prt") +
                              "' and expected\nERROR : Seed part ignored\n"))
        << text;
    EXPECT_EQ(units_of(part), UF_PART_ENGLISH);
    EXPECT_DOUBLE_EQ(tolerance(), 3.94e-7);
    ASSERT_EQ(UF_PART_close_all(), 0);

    units_factor = 1.0;
    text = messages([&] {
        ASSERT_EQ(
            create_new_part_ug(path("mm").c_str(), NX_SEED_NONE, NX_UNITS_MILLIMETRES, 0, &part),
            0);
    });
    EXPECT_TRUE(has(text, "<INFO> - seed part '" + path("mm_seed.prt") +
                              "' successfully saved as '" + path("mm.prt") + "'\n"))
        << text;
    EXPECT_DOUBLE_EQ(tolerance(), 1e-6) << "a tolerance below the target is kept";
    EXPECT_EQ(name_of(part), path("mm.prt"));
    // The assembly flag takes seed_assy, which is unset: a new part from scratch.
    ASSERT_EQ(UF_PART_close_all(), 0);
    ASSERT_EQ(
        create_new_part_ug(path("assy").c_str(), NX_SEED_NONE, NX_UNITS_MILLIMETRES, 1, &part), 0);
    EXPECT_DOUBLE_EQ(tolerance(), 1.001e-5);
}

TEST_F(NxPartSetup, AMasterSeedIsLookedForInTheSeedFolderJoinedWithASlash)
{
    ASSERT_EQ(platform_make_dir(path("seeds").c_str()), 0);
    // The tolerance of 2e-6 marks the seed: a metric part made from scratch would show 1.001e-5.
    make_seed(path("seeds/seed.prt"), UF_PART_METRIC, 2e-6);
    // The name has neither folder nor extension; the message checked below shows both added,
    // giving seeds/seed.prt.
    setenv("KW_MASTER_SEED_PART", "seed", 1);
    setenv("KWL_UGII_SEED_DIR", path("seeds").c_str(), 1);
    setenv("KWL_DEBUG", "1", 1);
    read_nx_write_environment();
    progress_log.debug_on = 1;
    tag_t part = NULL_TAG;
    const std::string text = messages([&] {
        ASSERT_EQ(
            create_new_part_ug(path("top").c_str(), NX_SEED_MASTER, NX_UNITS_MILLIMETRES, 0, &part),
            0);
    });
    EXPECT_TRUE(has(text, "<INFO> - Seed part '" + path("seeds/seed.prt") + "', access = 1\n"))
        << text;
    EXPECT_DOUBLE_EQ(tolerance(), 2e-6);
    // Seed kind 0 takes no environment seed.
    ASSERT_EQ(UF_PART_close_all(), 0);
    // The seed variables are still set here, so the plain tolerance shows that the seed kind
    // decides whether they are used.
    ASSERT_EQ(
        create_new_part_ug(path("plain").c_str(), NX_SEED_NONE, NX_UNITS_MILLIMETRES, 0, &part), 0);
    EXPECT_DOUBLE_EQ(tolerance(), 1.001e-5);
}

TEST_F(NxPartSetup, TheWorkViewIsIsometricAndItsDisplayValuesFollowTheVariables)
{
    tag_t part = NULL_TAG;
    ASSERT_EQ(create_new_part_ug(path("v").c_str(), NX_SEED_NONE, NX_UNITS_MILLIMETRES, 0, &part),
              0);
    ASSERT_EQ(setup_work_view_ug(), 0);
    Nx_View_State v;
    ASSERT_EQ(nx_work_view_state(part, &v), 0);
    // The matrix holds the view's X axis (h, h, 0) and then its Y axis (-s, s, 2s), with h about
    // 0.707 and s about 0.408. Both have length 1, since s*s + s*s + 4*s*s = 6/6, and they are at
    // right angles. Their cross product has three components of equal size, 2*h*s or about 0.577,
    // which is what makes the view isometric.
    const double h = std::sqrt(0.5), s = std::sqrt(1.0 / 6.0);
    const double expected[6] = {h, h, 0, -s, s, 2 * s};
    for (int i = 0; i < 6; ++i) EXPECT_NEAR(v.matrix[i], expected[i], 1e-12) << i;

    // Digits out of range are passed over; only the characters present count.
    struct Case {
        const char* digits;
        bool silhouette_off;
        int after[6];
        bool changed;
    };
    for (const Case& c :
         {Case{"7", false, {1, 1, 1, 1, 1, 1}, false}, Case{"21", false, {2, 1, 1, 1, 1, 1}, true},
          Case{"", true, {1, 1, 1, 1, 2, 1}, true}, Case{"612223", false, {6, 1, 2, 2, 2, 3}, true},
          Case{"x3", false, {1, 1, 1, 1, 1, 1}, false}}) {
        int values[6] = {1, 1, 1, 1, 1, 1};
        EXPECT_EQ(apply_view_settings(c.digits, c.silhouette_off, values), c.changed) << c.digits;
        for (int i = 0; i < 6; ++i) EXPECT_EQ(values[i], c.after[i]) << c.digits << " " << i;
    }
    setenv("KWC_UG_VIEW_SETTINGS", "21", 1);
    read_nx_write_environment();
    // The view is set up again on the same part, now through the environment; the first two values
    // read back must match the "21" row above.
    ASSERT_EQ(setup_work_view_ug(), 0);
    int values[6] = {};
    ASSERT_EQ(uc6444("", values), 0);
    EXPECT_EQ(values[0], 2);
    EXPECT_EQ(values[1], 1);
}

TEST_F(NxPartSetup, TheNearestColourAndTheDraftingPreferencesComeFromThePart)
{
    tag_t part = NULL_TAG;
    ASSERT_EQ(create_new_part_ug(path("c").c_str(), NX_SEED_NONE, NX_UNITS_MILLIMETRES, 0, &part),
              0);
    const double green[3] = {0, 1, 0};
    int colour = 0, expected = 0;
    std::string name;
    ASSERT_EQ(ask_closest_colour_ug(green, &colour, &name), 0);
    // The expected colour is asked from NX with the same arguments, so the test does not depend on
    // a fixed number in the part's colour table.
    ASSERT_EQ(UF_DISP_ask_closest_color(0, green, 1, &expected), 0);
    EXPECT_EQ(colour, expected);
    char* nx_name = nullptr;
    ASSERT_EQ(UF_DISP_ask_color(colour, 0, &nx_name, nullptr), 0);
    EXPECT_EQ(name, nx_name);
    // UF_DISP_ask_color allocates the name and the caller has to free it, which is done after the
    // comparison.
    UF_free(nx_name);

    read_drafting_preferences_ug();
    int ints[NX_DRF_INTEGER_PREFERENCES];
    double reals[NX_DRF_REAL_PREFERENCES];
    char radius[NX_DRF_SYMBOL_BUFSIZE], diameter[NX_DRF_SYMBOL_BUFSIZE];
    ASSERT_EQ(UF_DRF_ask_preferences(ints, reals, radius, diameter), 0);
    for (int i = 0; i < NX_DRF_INTEGER_PREFERENCES; ++i)
        EXPECT_EQ(nx_drafting_preferences.integers[i], ints[i]) << i;
    EXPECT_STREQ(nx_drafting_preferences.radius_symbol, radius);
    // Checked while a part is open, so that the 1 seen after closing everything can be put down to
    // the failed reading.
    EXPECT_EQ(run_status.write_status, 0);
    // Without a part the preferences fail the write.
    ASSERT_EQ(UF_PART_close_all(), 0);
    const std::string text = messages([] { read_drafting_preferences_ug(); });
    EXPECT_TRUE(has(text, "Error in getting default drafting parameters \n")) << text;
    EXPECT_EQ(run_status.write_status, 1);
}

TEST_F(NxPartSetup, ASeedThatDoesNotOpenIsIgnoredForANewPart)
{
    make_seed(path("seed.prt"), UF_PART_METRIC, 0);
    nx_write_settings.seed_part = path("seed.prt");
    // The fault is for the first open, which here is the seed's. The new part's own re-opening
    // comes later and succeeds, so the call still returns 0. make_seed does not call UF_PART_open
    // and so cannot use the fault up.
    ASSERT_EQ(nx_inject_faults("UF_PART_open=ifail:947009@1"), 0);
    tag_t part = NULL_TAG;
    const std::string text = messages([&] {
        ASSERT_EQ(
            create_new_part_ug(path("n").c_str(), NX_SEED_NONE, NX_UNITS_MILLIMETRES, 0, &part), 0);
    });
    nx_clear_faults();
    EXPECT_TRUE(has(text, "Error - can't open seed part '" + path("seed.prt") + "'\n")) << text;
    EXPECT_TRUE(has(text, "ERROR : Seed part ignored\n")) << text;
    EXPECT_EQ(name_of(part), path("n.prt"));
}

TEST_F(NxPartSetup, EachFailingStepOfANewPartGivesMinusOneWithItsMessage)
{
    // Each row breaks one NX call and names the text it must lead to. The first two texts stop
    // before the variable details, so they match as openings of longer lines.
    struct Case {
        const char* fault;
        const char* line;
    };
    for (const Case& c :
         {Case{"UF_PART_new=ifail:947010@1", "Error in creation of new part ("},
          Case{"UF_PART_save=ifail:947010@1", "Error in save of new part for NX - return code"},
          Case{"UF_PART_close=ifail:947013@1", "ERROR : Error 947013 in closing a new part in "
                                               "Unigraphics system\n"},
          Case{"UF_PART_open=ifail:947009@1", "ERROR : Error 947009 in re-opening a new part in "
                                              "Unigraphics system\n"},
          Case{"UF_DISP_ask_system_parameters=ifail:947004@1",
               "ERROR : Error 947004 in asking system parameters in Unigraphics system\n"},
          Case{"UF_DISP_set_system_parameters=ifail:947004@1",
               "ERROR : Error 947004 in setting system parameters in Unigraphics system\n"},
          Case{"UF_MODL_set_distance_tolerance=ifail:947004@1",
               "ERROR : Error 947004 in setting distance tolerance in Unigraphics system\n"}}) {
        ASSERT_EQ(nx_inject_faults(c.fault), 0);
        tag_t part = NULL_TAG;
        std::string logged;
        // The creation and save failures go to the screen, the others to the progress file.
        const std::string screen = quillon_test::stdout_of([&] {
            logged = messages([&] {
                EXPECT_EQ(create_new_part_ug(path("f").c_str(), NX_SEED_NONE, NX_UNITS_MILLIMETRES,
                                             0, &part),
                          -1)
                    << c.fault;
            });
        });
        const std::string text = screen + logged;
        nx_clear_faults();
        // The tag stays null even when the failure comes after the part was created and saved, so
        // a caller cannot pick up a half-prepared part.
        EXPECT_EQ(part, NULL_TAG);
        EXPECT_TRUE(has(text, c.line)) << c.fault << text;
        // A step that fails late can leave the part open, and the next row uses the same file
        // name. The result is ignored because there may be nothing to close.
        UF_PART_close_all();
    }
}

TEST_F(NxPartSetup, AFailedIsometricViewGoesOnAFailedCentreStops)
{
    tag_t part = NULL_TAG;
    ASSERT_EQ(create_new_part_ug(path("w").c_str(), NX_SEED_NONE, NX_UNITS_MILLIMETRES, 0, &part),
              0);
    // The fault is set after the part exists, so it can only affect the view set-up.
    ASSERT_EQ(nx_inject_faults("uc6434=ifail:947004@1"), 0);
    std::string text = messages([] { EXPECT_EQ(setup_work_view_ug(), 0); });
    EXPECT_TRUE(has(text, "Error in defining isometric view - 947004\nContinuing with default "
                          "view\n"))
        << text;
    ASSERT_EQ(nx_inject_faults("uc6432=ifail:947004@1"), 0);
    // The NX code itself is returned here, not the -1 that create_new_part_ug gives for its
    // failures.
    text = messages([] { EXPECT_EQ(setup_work_view_ug(), 947004); });
    EXPECT_TRUE(has(text, "Error in defining centred view - 947004\n")) << text;
    nx_clear_faults();
}

} // namespace

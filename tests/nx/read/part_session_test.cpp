// The reader's NX session and the opening of the part to read: the release and pmi_release_ok,
// initialisation failures, the load options file and the reader's rules over the assembly
// options, the part name's extension and length, the existence check without JT parts, units,
// internal mode and the end of the session.
#include <gtest/gtest.h>

#include "catia4/read/driver_codes.h"
#include "nx/read/driver/part_session.h"
#include "tests/nx/read/base_fixture.h"

namespace {

using namespace reader_base_test;

// Shared ground for the session tests: the helpers start the session as the reader does and read
// the assembly options back from NX, so the checks see what NX holds, not what the reader meant to
// set.
class NxPartSession : public Reader_Base_Test {
protected:
    UF_ASSEM_options_t options()
    {
        // The call fills the whole structure. A failure is reported with EXPECT because ASSERT
        // returns without a value, which a function returning the options can't do.
        UF_ASSEM_options_t o;
        EXPECT_EQ(UF_ASSEM_ask_assem_options(&o), 0);
        return o;
    }

    // The options the session start leaves.
    UF_ASSEM_options_t started_options()
    {
        // The environment is read again at each start, so a test must set its variables before it
        // calls this helper. The helper also expects a start status of 0; a test of a failing
        // start has to make the two calls itself.
        read_nx_reader_environment();
        EXPECT_EQ(start_nx_read_session(), 0);
        return options();
    }

    // A load options file in the scratch folder, the options given none of the forced values.
    std::string options_file(const std::string& name)
    {
        // The four load flags are 0 here while the reader's full loading sets them to 1, so their
        // sum tells the two apart: 0 when the file applied, 4 when full loading did. Options 6 and
        // 7 hold the opposite of what the reader leaves, which makes its override visible.
        write_file(name, "QLOAD version=1\nload_components=0\nload_fully=0\nload_wave_data=0\n"
                         "option_15=0\noption_6=0\noption_7=1\napply_to_all_levels=0\n");
        return path(name);
    }
};

TEST_F(NxPartSession, TheStartLogsTheReleaseAndSetsPmiReleaseOk)
{
    // The flag has three values in these tests: 0 before a start, 1 after a good one and -1 after
    // a failed one. The first value is checked so that the 1 below can be credited to the start.
    EXPECT_EQ(pmi_release_ok, 0);
    const std::string text = messages([] { EXPECT_EQ(start_nx_read_session(), 0); });
    EXPECT_TRUE(has(text, "Unigraphics release 2606\n")) << text;
    EXPECT_EQ(pmi_release_ok, 1);
    EXPECT_STREQ(nx_program_name(), NX_READ_PROGRAM_NAME);
}

TEST_F(NxPartSession, AFailedInitialisationGivesMinusOneAndLeavesTheReadStatus)
{
    // Each case makes UF_is_initialized answer 0 and UF_initialize fail. The two differ in whether
    // NX has a text for the failure code, which decides the wording and whether a line also goes
    // to the standard output.
    struct Case {
        const char* faults;
        const char* line;   // on the error channel
        const char* screen; // on the standard output, or null
    } cases[] = {
        {"UF_is_initialized=answer:0@1+;UF_initialize=ifail:947017@1",
         "Initialization failed because ", "  Initialization failed because "},
        // A status NX has no text for.
        {"UF_is_initialized=answer:0@1+;UF_initialize=ifail:12345@1",
         "Initialization failed for unknown reason\n", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.faults);
        // The case before leaves a failed start behind, so NX is brought up again if needed before
        // the next faults are injected.
        if (!nx_started()) start();
        ASSERT_EQ(nx_inject_faults(c.faults), 0);
        run_status.read_status = 0;
        // Reset on each round, because the previous case leaves -1 and the check below would pass
        // without this start doing anything.
        pmi_release_ok = 0;
        std::string text;
        // Two captures are nested: the inner one collects the messages into text, the outer one
        // returns what reached the standard output. They are kept apart because the same failure
        // is worded with two leading spaces on the screen.
        const std::string out =
            screen([&] { text = messages([] { EXPECT_EQ(start_nx_read_session(), -1); }); });
        EXPECT_EQ(pmi_release_ok, -1);
        EXPECT_TRUE(has(text, c.line)) << text;
        EXPECT_TRUE(has(text, "Error initialising the UG system\n")) << text;
        EXPECT_FALSE(has(text, "Unigraphics release")) << text;
        if (c.screen != nullptr) {
            EXPECT_TRUE(has(out, c.screen)) << out;
        }
        // This bites in the case without a screen line: there the "because" wording must be
        // absent. With a screen line the second operand is false, so the whole condition is false
        // and the check passes.
        EXPECT_FALSE(has(text, "Initialization failed because ") && c.screen == nullptr) << text;
        // A failed start is told through its return value and pmi_release_ok; the run's read
        // status keeps the 0 set above.
        EXPECT_EQ(run_status.read_status, 0);
    }
}

TEST_F(NxPartSession, WithoutALoadOptionsFileComponentsAreLoadedFully)
{
    Scoped_Current_Folder here(dir_); // no load_options.def here
    // If the folder could not be entered, the search for load_options.def would run in some other
    // folder and the result would depend on what lies there.
    ASSERT_TRUE(here.entered());
    const UF_ASSEM_options_t o = started_options();
    EXPECT_EQ(o.option_6, 1);
    EXPECT_EQ(o.option_7, 0);
    EXPECT_EQ(o.load_components, 1);
    EXPECT_EQ(o.load_fully, 1);
    EXPECT_EQ(o.load_wave_data, 1);
    EXPECT_EQ(o.option_15, 1);
}

TEST_F(NxPartSession, AnAppliedFileKeepsItsValuesButForTheSixthAndSeventh)
{
    const std::string file = options_file("lo.def");
    // The last argument makes setenv replace a value the variable may already have, so the outcome
    // does not depend on the shell that runs the tests.
    setenv("UGII_LOAD_OPTIONS", file.c_str(), 1);
    UF_ASSEM_options_t o;
    const std::string text = messages([&] { o = started_options(); });
    EXPECT_TRUE(has(text, "Setting user load options from file '" + file + "'\n")) << text;
    // The file says 0 and 1 for these two, the session holds 1 and 0: the reader sets them after
    // the file has been applied. The next four values are the file's own.
    EXPECT_EQ(o.option_6, 1);
    EXPECT_EQ(o.option_7, 0);
    EXPECT_EQ(o.load_components, 0);
    EXPECT_EQ(o.load_fully, 0);
    EXPECT_EQ(o.load_wave_data, 0);
    EXPECT_EQ(o.option_15, 0);
    // smart forces full loading over the file.
    catia4_driver_settings.smart = 1;
    // A second start with a session already up is valid and returns 0; it reads the environment
    // and applies the file again. The four flags are each 0 or 1, so a sum of 4 means that all are
    // set, where the file alone gives 0.
    o = started_options();
    EXPECT_EQ(o.load_components + o.load_fully + o.load_wave_data + o.option_15, 4);
}

TEST_F(NxPartSession, TheLocalFileIsTakenOnlyWhenTheVariableIsUnset)
{
    Scoped_Current_Folder here(dir_);
    ASSERT_TRUE(here.entered());
    // Written under the name the reader looks for in the current folder. It is then reported
    // without a folder, unlike a file named by the variable, which is reported as the variable
    // gives it.
    options_file("load_options.def");
    std::string text;
    text = messages([&] { EXPECT_EQ(started_options().load_components, 0); });
    EXPECT_TRUE(has(text, "Setting user load options from file 'load_options.def'\n")) << text;
    // A variable naming a missing file wins over the local file: warned, then full loading.
    const std::string missing = path("none.def");
    setenv("UGII_LOAD_OPTIONS", missing.c_str(), 1);
    UF_ASSEM_options_t o;
    text = messages([&] { o = started_options(); });
    EXPECT_TRUE(has(text, "Warning - The LOAD OPTIONS file " + missing + " does not exist\n"))
        << text;
    // The local file is still present and holds zeros. A sum of 4 therefore shows that the reader
    // did not fall back to it when the named file was missing.
    EXPECT_EQ(o.load_components + o.load_fully + o.load_wave_data + o.option_15, 4);
}

TEST_F(NxPartSession, AnInvalidFileIsAnErrorAndChangesNothingOfItsOwn)
{
    write_file("bad.def", "not a load options file\n");
    // The temporary string lives until the end of the statement and setenv copies its contents, so
    // the pointer need not stay valid afterwards.
    setenv("UGII_LOAD_OPTIONS", path("bad.def").c_str(), 1);
    UF_ASSEM_options_t o;
    const std::string text = messages([&] { o = started_options(); });
    EXPECT_TRUE(has(text, "Error - The LOAD OPTIONS file " + path("bad.def") + " is invalid\n"))
        << text;
    // An unusable file ends like no file at all, with components loaded fully, and the start still
    // returns 0, as started_options expects.
    EXPECT_EQ(o.load_components + o.load_fully + o.load_wave_data + o.option_15, 4);
}

TEST_F(NxPartSession, AnyOtherRestoreFailureIsNamedWithNxsText)
{
    // The file itself is good and holds zeros, so the failure comes from the injected fault alone,
    // and the sum of 4 at the end shows that none of its load values took effect.
    const std::string file = options_file("lo.def");
    setenv("UGII_LOAD_OPTIONS", file.c_str(), 1);
    ASSERT_EQ(nx_inject_faults("UF_ASSEM_restore_load_options=ifail:947004@1"), 0);
    UF_ASSEM_options_t o;
    const std::string text = messages([&] { o = started_options(); });
    EXPECT_TRUE(has(text, "Error 947004 restoring load options - ")) << text;
    EXPECT_EQ(o.load_components + o.load_fully + o.load_wave_data + o.option_15, 4);
}

TEST_F(NxPartSession, ASessionThatStaysUninitialisedIsAnErrorWithoutAFailureText)
{
    // NX starts, but says it is not initialised.
    ASSERT_EQ(nx_inject_faults("UF_is_initialized=answer:0@1+"), 0);
    // Unlike the failed initialisation tested above, UF_initialize is given no fault here. There
    // is no failure code to put into words, so just the general error line appears, but the start
    // still gives -1.
    const std::string text = messages([] { EXPECT_EQ(start_nx_read_session(), -1); });
    EXPECT_TRUE(has(text, "Error initialising the UG system\n")) << text;
    EXPECT_FALSE(has(text, "Initialization failed")) << text;
    EXPECT_EQ(pmi_release_ok, -1);
}

// One combination of the reader's settings, applied over a file that sets all four flags to 0, and
// the options expected from it.
struct Rule_Case {
    const char* what;
    // The settings put in place before the start.
    int smart, struct_read, assy_script, component_mode;
    // The flags expected in NX after the start.
    int load_components, load_fully, load_wave_data, apply_to_all_levels;
};

TEST_F(NxPartSession, TheReadersRulesOverrideInTheirOrder)
{
    const std::string file = options_file("lo.def");
    setenv("UGII_LOAD_OPTIONS", file.c_str(), 1);
    // The combinations show the order. smart gives 1, 1, 1, 0; struct_read after it brings
    // load_fully and load_wave_data back to 0 and sets apply_to_all_levels, giving 1, 0, 0, 1.
    // COMPONENT_ONLY comes last and clears load_components and load_fully: with smart, 1, 1, 1, 0
    // becomes 0, 0, 1, 0, the wave data flag staying. A change of that order breaks the mixed
    // rows.
    const Rule_Case cases[] = {
        {"file alone", 0, 0, 0, COMPONENT_NONE, 0, 0, 0, 0},
        {"smart", 1, 0, 0, COMPONENT_NONE, 1, 1, 1, 0},
        {"struct_read", 0, 1, 0, COMPONENT_NONE, 1, 0, 0, 1},
        {"assy_script", 0, 0, 1, COMPONENT_NONE, 1, 0, 0, 1},
        {"smart and struct_read", 1, 1, 0, COMPONENT_NONE, 1, 0, 0, 1},
        {"component", 0, 0, 0, COMPONENT_ONLY, 0, 0, 0, 0},
        {"smart and component", 1, 0, 0, COMPONENT_ONLY, 0, 0, 1, 0},
        {"struct_read and component", 0, 1, 0, COMPONENT_ONLY, 0, 0, 0, 1},
        {"components (not one)", 0, 0, 0, COMPONENT_EXPLODED, 0, 0, 0, 0},
    };
    for (const Rule_Case& c : cases) {
        SCOPED_TRACE(c.what);
        // All four settings are written on each round, since they are globals that would otherwise
        // carry over from the case before. The options start afresh too, as each start restores
        // the file.
        catia4_driver_settings.smart = c.smart;
        catia4_driver_settings.struct_read = c.struct_read;
        addin_options.assembly.assy_script = c.assy_script;
        catia4_driver_settings.component_mode = c.component_mode;
        const UF_ASSEM_options_t o = started_options();
        EXPECT_EQ(o.load_components, c.load_components);
        EXPECT_EQ(o.load_fully, c.load_fully);
        EXPECT_EQ(o.load_wave_data, c.load_wave_data);
        EXPECT_EQ(o.apply_to_all_levels, c.apply_to_all_levels);
        // These two hold for every combination; none of the settings above affects them.
        EXPECT_EQ(o.option_6, 1);
        EXPECT_EQ(o.option_7, 0);
    }
}

TEST_F(NxPartSession, OptionFailuresAreLoggedAndSettingsStatusIsTheAnswer)
{
    ASSERT_EQ(nx_inject_faults("UF_ASSEM_ask_assem_options=ifail:947004@1;"
                               "UF_ASSEM_set_assem_options=ifail:947004@1"),
              0);
    // The start is called directly because started_options expects 0, and here the answer is NX's
    // status from setting the options.
    read_nx_reader_environment();
    const std::string text = messages([] { EXPECT_EQ(start_nx_read_session(), 947004); });
    EXPECT_TRUE(has(text, "Error in asking Assembly Options - 947004\n")) << text;
    // Both lines appear, so a failure to ask for the options does not keep the reader from trying
    // to set them.
    EXPECT_TRUE(has(text, "Error in setting Assembly Options - 947004\n")) << text;
}

TEST_F(NxPartSession, KwlDebugLogsTheOptionsInUseAndTheSyslog)
{
    setenv("KWL_DEBUG", "1", 1);
    progress_log.debug_on = 1;
    // The options returned are ignored; what counts is the text logged during the start.
    const std::string text = messages([&] { started_options(); });
    EXPECT_TRUE(has(text, "Using load options\nassem_options.load_options = ")) << text;
    for (const char* field :
         {"load_components", "load_fully", "apply_to_all_levels", "load_wave_data"})
        EXPECT_TRUE(has(text, std::string("assem_options.") + field + " = ")) << field;
    // The session's journal goes to no file: NX's failure for the syslog name is reported.
    EXPECT_TRUE(has(text, "UF_ask_syslog_filename")) << text;
}

// ---- opening

struct Name_Case {
    // The name handed to RD_opn_UG and the name that must reach NX, both relative to the scratch
    // folder.
    const char* given;
    const char* opened;
};

TEST_F(NxPartSession, PartNamesGetPrtUnlessTheyEndInJtOrPrtOfAnyCase)
{
    ASSERT_EQ(start_nx_read_session(), 0);
    // The two extensions are treated differently: prt is recognised in any case, jt in lower case
    // alone, so "a.JT" becomes "a.JT.prt".
    const Name_Case cases[] = {
        {"a", "a.prt"},     {"a.JT", "a.JT.prt"}, {"a.jt", "a.jt"},
        {"a.PRT", "a.PRT"}, {"a.Prt", "a.Prt"},   {"a.prt", "a.prt"},
    };
    for (const Name_Case& c : cases) {
        SCOPED_TRACE(c.given);
        // None of these files exists, so the open fails with a status other than 0. The name is
        // judged from the journal of NX calls instead, and the inner capture keeps the error off
        // the test's output.
        const std::string journal =
            journal_of([&] { screen([&] { EXPECT_NE(RD_opn_UG(path(c.given).c_str()), 0); }); });
        EXPECT_TRUE(has(journal, "\"" + path(c.opened) + "\"")) << journal;
        // Guards against a second extension. The quotes are part of the search, so for "a.prt" a
        // call with "a.prt.prt" would be caught here.
        EXPECT_FALSE(has(journal, "\"" + path(c.opened) + ".prt\"")) << journal;
    }
}

TEST_F(NxPartSession, ANameOfMoreThan1156CharactersIsRefusedBeforeNxIsCalled)
{
    ASSERT_EQ(start_nx_read_session(), 0);
    // With ".prt" added the name has 1157 characters.
    const std::string name = "/" + std::string(MAX_FSPEC_NCHARS - 4, 'n');
    std::string text, out;
    const std::string journal = journal_of([&] {
        out = screen([&] { text = messages([&] { EXPECT_EQ(RD_opn_UG(name.c_str()), -1); }); });
    });
    // The length is checked after the extension is added and before the open, so NX does not get
    // the overlong name.
    EXPECT_FALSE(has(journal, "UF_PART_open")) << journal;
    // The message shows the completed name with ".prt", in contrast to the not-found message,
    // which shows the name as it was given.
    const std::string line =
        "Error - part " + name + ".prt name is too long - max length MAX_FSPEC_NCHARS (1156)\n";
    EXPECT_TRUE(has(text, line)) << text;
    EXPECT_TRUE(has(out, "  " + line));
    // 1156 characters go to NX (and are not found there).
    const std::string fits = "/" + std::string(MAX_FSPEC_NCHARS - 5, 'n');
    // One slash, 1151 letters and four characters of extension make 1156, exactly the limit. The
    // returned status does not matter here, just that the open was attempted.
    const std::string opened = journal_of([&] { screen([&] { RD_opn_UG(fits.c_str()); }); });
    EXPECT_TRUE(has(opened, "UF_PART_open")) << opened;
}

TEST_F(NxPartSession, WithoutJtPartsAMissingFileIsNotFoundAndAnExistingOneOpens)
{
    ASSERT_EQ(start_nx_read_session(), 0);
    const tag_t made = saved_part("here.prt", UF_PART_ENGLISH);
    // Saving leaves the part loaded. It is closed so that the tag found after RD_opn_UG proves
    // that this open loaded it from disk.
    ASSERT_EQ(UF_PART_close_all(), 0);
    ASSERT_NE(made, NULL_TAG);
    // With JT parts off the reader checks for itself that the file can be read before it calls NX;
    // the rest of the test depends on this.
    addin_options.assembly.read_jt_parts = 0;
    // Given without its extension, the .prt file is found and opened.
    EXPECT_EQ(RD_opn_UG(path("here").c_str()), 0);
    EXPECT_NE(UF_PART_ask_part_tag(path("here.prt").c_str()), NULL_TAG);
    EXPECT_EQ(units_factor, NX_READ_INCH_UNITS_FACTOR);
    // Closed again so that the missing names are tried in a session without loaded parts.
    ASSERT_EQ(UF_PART_close_all(), 0);
    // A missing name is reported before NX is asked, ".prt" or not.
    for (const char* missing : {"gone", "gone.prt"}) {
        SCOPED_TRACE(missing);
        std::string text, out;
        const std::string journal = journal_of([&] {
            out = screen(
                [&] { text = messages([&] { EXPECT_EQ(RD_opn_UG(path(missing).c_str()), -1); }); });
        });
        EXPECT_FALSE(has(journal, "UF_PART_open")) << journal;
        // The name is reported as given: "gone" appears without the ".prt" that is added for the
        // search.
        const std::string line =
            "Error - part " + path(missing) + " is not found or no read access\n";
        EXPECT_TRUE(has(text, line)) << text;
        EXPECT_TRUE(has(out, "  " + line)) << out;
    }
}

TEST_F(NxPartSession, WithJtPartsAMissingFileIsNxsOpenError)
{
    // read_jt_parts is left as the fixture has it. The reader's own check does not run, so the
    // missing file reaches NX and RD_opn_UG returns NX's status instead of -1.
    ASSERT_EQ(start_nx_read_session(), 0);
    std::string text;
    const std::string out = screen([&] {
        text =
            messages([&] { EXPECT_EQ(RD_opn_UG(path("gone").c_str()), NX_status_file_missing); });
    });
    EXPECT_TRUE(
        has(text, "Error [" + std::to_string(NX_status_file_missing) + "] in opening NX part\n"))
        << text;
    EXPECT_TRUE(has(out, "Error [")) << out;
    // The required part's failure adds its own line and gives -1.
    const std::string more = messages(
        [&] { screen([&] { EXPECT_EQ(open_required_part_ug(path("gone").c_str()), -1); }); });
    EXPECT_TRUE(has(more, "Error opening the required UG model " + path("gone") + " \n\n")) << more;
}

TEST_F(NxPartSession, ThePartsUnitsGiveTheModelUnitFactor)
{
    ASSERT_EQ(start_nx_read_session(), 0);
    saved_part("inch.prt", UF_PART_ENGLISH);
    saved_part("mm.prt", UF_PART_METRIC);
    ASSERT_EQ(UF_PART_close_all(), 0);
    // Set to the metric value first, so that the 25.4 for an inch part must come from the open.
    units_factor = 1.0;
    EXPECT_EQ(RD_opn_UG(path("inch.prt").c_str()), 0);
    EXPECT_EQ(units_factor, 25.4);
    ASSERT_EQ(UF_PART_close_all(), 0);
    EXPECT_EQ(open_required_part_ug(path("mm").c_str()), 0);
    // The factor was still 25.4 from the inch part and is not reset in between, so a metric part
    // actively sets 1.0. Opening through open_required_part_ug also adds the extension and returns
    // 0 on success.
    EXPECT_EQ(units_factor, 1.0);
}

TEST_F(NxPartSession, RoutineTracingFramesTheOpen)
{
    ASSERT_EQ(start_nx_read_session(), 0);
    addin_options.run.print_routine = 1;
    saved_part("t.prt");
    ASSERT_EQ(UF_PART_close_all(), 0);
    std::string text = messages([&] { EXPECT_EQ(RD_opn_UG(path("t").c_str()), 0); });
    EXPECT_TRUE(has(text, "DEBG : Begin RD_opn_UG\n")) << text;
    EXPECT_TRUE(has(text, "DEBG : End RD_opn_UG [0]\n")) << text;
    // The same name rules with JT parts off make the missing file end early with -1; the closing
    // trace line must appear on that path too, with the status in its brackets.
    addin_options.assembly.read_jt_parts = 0;
    text = messages([&] { screen([&] { EXPECT_EQ(RD_opn_UG(path("x").c_str()), -1); }); });
    EXPECT_TRUE(has(text, "DEBG : End RD_opn_UG [-1]\n")) << text;
}

TEST_F(NxPartSession, InternalModeTakesTheLoadedOrDisplayedPartAndOpensNothing)
{
    ASSERT_EQ(start_nx_read_session(), 0);
    addin_options.run.internal_mode = 1;
    // This part stays loaded and displayed, which the next two calls rely on: the first finds it
    // by name, the second falls back to it.
    const tag_t shown = saved_part("shown.prt", UF_PART_ENGLISH);
    ASSERT_NE(shown, NULL_TAG);
    units_factor = 1.0;
    std::string journal = journal_of([&] { EXPECT_EQ(RD_opn_UG(path("shown").c_str()), 0); });
    EXPECT_FALSE(has(journal, "UF_PART_open")) << journal;
    EXPECT_EQ(units_factor, 25.4);
    // A part that is not loaded: the displayed one stands for it.
    units_factor = 1.0;
    journal = journal_of([&] { EXPECT_EQ(RD_opn_UG(path("elsewhere").c_str()), 0); });
    EXPECT_FALSE(has(journal, "UF_PART_open")) << journal;
    EXPECT_EQ(units_factor, 25.4);
    // Nothing loaded, nothing displayed: still 0, units untouched.
    ASSERT_EQ(UF_PART_close_all(), 0);
    units_factor = 1.0;
    EXPECT_EQ(RD_opn_UG(path("shown").c_str()), 0);
    EXPECT_EQ(units_factor, 1.0);
}

TEST_F(NxPartSession, DebuggingLogsTheCurrentLoadOptionsAndInternalModeItsFindings)
{
    ASSERT_EQ(start_nx_read_session(), 0);
    progress_log.debug_on = 1;
    saved_part("d.prt");
    std::string text = messages([&] { EXPECT_EQ(RD_opn_UG(path("d.prt").c_str()), 0); });
    EXPECT_TRUE(has(text, "Current load options\nassem_options.load_options = ")) << text;
    addin_options.run.internal_mode = 1;
    nx_reader_environment.debug = true;
    // Tags differ from run to run, so the expected lines are built from the tag NX reports for the
    // displayed part.
    const tag_t shown = UF_PART_ask_display_part();
    // The name is given without its extension, yet the log shows "d.prt": the extension is added
    // in internal mode as well, before the loaded part is looked up.
    text = messages([&] { EXPECT_EQ(RD_opn_UG(path("d").c_str()), 0); });
    EXPECT_TRUE(has(text, "INFO : Part '" + path("d.prt") + "' load status = 1\n")) << text;
    EXPECT_TRUE(has(text, "INFO : Display Part tag = " + std::to_string(shown) + ", \n")) << text;
    EXPECT_TRUE(has(text, "INFO : partname from displayed tag " + std::to_string(shown) + " = '" +
                              path("d.prt") + "'\n"))
        << text;
}

TEST_F(NxPartSession, UnitsNxCannotGiveLeaveTheFactor)
{
    ASSERT_EQ(start_nx_read_session(), 0);
    // An inch part, so a successful question would have set 25.4; the 1.0 found below shows that
    // the failed one left the factor alone. The open itself still returns 0.
    saved_part("u.prt", UF_PART_ENGLISH);
    ASSERT_EQ(UF_PART_close_all(), 0);
    ASSERT_EQ(nx_inject_faults("UF_PART_ask_units=ifail:947002@1"), 0);
    units_factor = 1.0;
    const std::string text = messages([&] { EXPECT_EQ(RD_opn_UG(path("u").c_str()), 0); });
    EXPECT_EQ(units_factor, 1.0);
    EXPECT_TRUE(has(text, "ERROR : UF_PART_ask_units - ")) << text;
    // A null name is refused with -1.
    EXPECT_EQ(RD_opn_UG(nullptr), -1);
}

TEST_F(NxPartSession, TerminateEndsTheSession)
{
    ASSERT_EQ(start_nx_read_session(), 0);
    // Checked first, because the final check would also pass if the session had not come up.
    ASSERT_TRUE(nx_started());
    terminate_nx_ug();
    EXPECT_FALSE(nx_started());
}

} // namespace

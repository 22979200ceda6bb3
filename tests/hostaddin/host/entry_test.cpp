// The entry: its checks and their boxes, the diagnostics log, the action mode, the displayed
// part, the summary box, and the opening of an imported file.
#include <gtest/gtest.h>

#include "host_fixture.h"

#include "hostaddin/host/addin_session.h"
#include "hostaddin/host/ufusr.h"
#include "runtime/messages.h"
#include "runtime/progress.h"

namespace {

using Entry = Host_Test;

// Eight characters are skipped whatever they are, then the rest is compared. "ABCDEFGHTO_CATIA4"
// leaves "TO_CATIA4" and so is a saved export. The loaded export has to be recognised before the
// plain "TO", since its text starts the same way.
TEST(EntryMode, TheTextBehindThePrefixGivesTheMode)
{
    const struct {
        const char* name;
        int mode;
    } cases[] = {
        {"QUILLON_TO_LOAD_CATIA4", ACTION_EXPORT_LOADED}, // begins with "TO" too
        {"QUILLON_TO_KVN", ACTION_EXPORT_SAVED},
        {"QUILLON_FROM_CADDS", ACTION_IMPORT},
        {"QUILLON_XY", ACTION_NONE},
        {"ABCDEFGHTO_CATIA4", ACTION_EXPORT_SAVED}, // the prefix itself is not compared
        {"QUILLON_", ACTION_NONE},
        {"QUILLON_T", ACTION_NONE},
        {"QUI", ACTION_NONE}, // shorter than the prefix: nothing read beyond it
        {"", ACTION_NONE},
    };
    for (const auto& c : cases) EXPECT_EQ(action_mode_of(c.name), c.mode) << c.name;
    // A null name is answered like an empty one, so the mode can be asked for before the name is
    // checked.
    EXPECT_EQ(action_mode_of(nullptr), ACTION_NONE);
}

// The same number reads differently in the two tables: -3 is a missing output file with the
// pipeline off and a missing .wqx file with it on. With the pipeline off, the unlisted results 2,
// 99 and 101 give an empty text. With it on, 7 and -6 are shown as "Error 7" and "Error -6", while
// 99 stays empty.
TEST(EntrySummary, TextsByResultAndPipelineMode)
{
    const struct {
        int result;
        int pipeline;
        const char* text;
    } cases[] = {
        {0, PIPELINE_OFF, "Process Completed"},
        {1, PIPELINE_OFF, "Process Completed - With Errors"},
        {-3, PIPELINE_OFF, "Process Failed - no output file created"},
        {-1, PIPELINE_OFF, "Process Failed - no output file created"},
        {2, PIPELINE_OFF, ""},
        {99, PIPELINE_OFF, ""},
        {101, PIPELINE_OFF, ""},
        {-5, PIPELINE_SAVED_PART, "QuillonXR Upload Failed (.kvn file not created)"},
        {-4, PIPELINE_SAVED_PART, "QuillonXR Upload Failed (.wqx file failed to upload)"},
        {-3, PIPELINE_LOADED_PART, "QuillonXR Upload Failed (.wqx file not created)"},
        {-2, PIPELINE_SAVED_PART, "QuillonXR FileCopy completed OK - but Corvalink.exe not found"},
        {-1, PIPELINE_SAVED_PART, "QuillonXR Upload Failed - Unable to create upload directory"},
        {0, PIPELINE_LOADED_PART, "QuillonXR Upload - Data successfully sent to server"},
        {7, PIPELINE_SAVED_PART, "QuillonXR Upload Failed (Error 7)"},
        {-6, PIPELINE_SAVED_PART, "QuillonXR Upload Failed (Error -6)"},
        {99, PIPELINE_SAVED_PART, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(summary_text(c.result, c.pipeline), c.text) << c.result << " " << c.pipeline;
}

TEST_F(Entry, WithoutTheInstallationFolderOnlyItsBoxIsShown)
{
    // The custom directory variable is set so that KW_INST is the only thing missing and the box
    // can come from no other check.
    set_variable("UGII_CUSTOM_DIRECTORY_FILE", path("dirs.dat").c_str());
    set_variable("KW_DEBUG", "1");
    displayed_part("a.prt", true);
    call("QUILLON_TO_XR");
    const auto shown = boxes_titled(BOX_TITLE_ERROR);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].type, UF_UI_MESSAGE_ERROR);
    EXPECT_EQ(shown[0].texts,
              (std::vector<std::string>{"Error: KW_INST undefined", "        contact Quillon"}));
    EXPECT_TRUE(boxes_titled(BOX_TITLE_SUMMARY).empty());
    // The run name is filled in when the action is routed, so an empty one shows that the call
    // ended before that point. Other tests here rely on the same sign.
    EXPECT_EQ(addin_session.run_name, ""); // no routing
    // The log must be closed on this early way out too. Its text is read from the file just below.
    EXPECT_EQ(addin_session.diagnostics_log, nullptr);
    EXPECT_NE(read_file(path("hostaddin.txt")).find("<ERROR> - KW_INST is not set\n"),
              std::string::npos);
}

TEST_F(Entry, WithoutEitherCustomDirectoryVariableTheCallEnds)
{
    set_variable("KW_INST", temp_dir().c_str());
    displayed_part("a.prt", true);
    call("QUILLON_TO_XR");
    // Takes the boxes of every title, so a count of one also rules out a summary box.
    const auto shown = boxes();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].title, BOX_TITLE_ERROR);
    EXPECT_EQ(shown[0].texts,
              (std::vector<std::string>{"Error: UGII_CUSTOM_DIRECTORY_FILE and "
                                        "QUILLON_CUSTOM_DIRECTORY_FILE are undefined",
                                        "        contact Quillon"}));
    EXPECT_EQ(addin_session.run_name, "");
}

TEST_F(Entry, EitherCustomDirectoryVariableIsEnoughAndTheQuillonOneIsTranslated)
{
    set_variable("KW_INST", temp_dir().c_str());
    set_variable("KW_DEBUG", "1");
    set_variable("QUILLON_CUSTOM_DIRECTORY_FILE", "/q/dirs.dat");
    // A name of no mode passes through the checks and the log without starting an export or
    // import, which keeps the test to the variables alone.
    call("QUILLON_XY");
    std::string log = read_file(path("hostaddin.txt"));
    EXPECT_NE(log.find("<INFO> - QUILLON_CUSTOM_DIRECTORY_FILE ptr = '/q/dirs.dat'\n"),
              std::string::npos);
    EXPECT_EQ(log.find("\t\t\t\t\tand UGII_CUSTOM_DIRECTORY_FILE set"), std::string::npos);
    EXPECT_FALSE(boxes_titled(BOX_TITLE_SUMMARY).empty());

    // Both: a fresh NX session, since NX reads each variable once.
    UF_PART_close_all();
    // The order matters: parts are closed while the session still runs, then it is stopped and a
    // new one started, and only then is the second variable set and the entry called.
    nx_stop();
    Nx_Start_Options options;
    options.journal_in_memory = true;
    ASSERT_EQ(nx_start(&options), 0);
    set_variable("UGII_CUSTOM_DIRECTORY_FILE", "/u/dirs.dat");
    call("QUILLON_XY");
    // The log is opened anew by each call, so this text holds the second call alone and the
    // earlier check for a missing line is not disturbed.
    log = read_file(path("hostaddin.txt"));
    EXPECT_NE(log.find("<INFO> - QUILLON_CUSTOM_DIRECTORY_FILE ptr = '/q/dirs.dat'\n"
                       "<INFO> - QUILLON_CUSTOM_DIRECTORY_FILE \t\t\t\t\tand "
                       "UGII_CUSTOM_DIRECTORY_FILE set. Value of QUILLON_CUSTOM_DIRECTORY_FILE "
                       "will be used"),
              std::string::npos);
}

// Setting 2 turns on the verbose log and its box, while progress_debug is still just 1. The
// session fields keep their values after the call, which is why they can be checked here.
TEST_F(Entry, DebugSettingTwoOpensTheLogVerboseAndShowsTheBoxOnce)
{
    set_installation();
    set_variable("KW_DEBUG", "2");
    call("QUILLON_XY");
    EXPECT_TRUE(addin_session.verbose);
    EXPECT_EQ(addin_session.progress_debug, 1);
    EXPECT_EQ(addin_session.program_version, "29.2.001");
    const std::string log_path = temp_dir() + "hostaddin.txt";
    auto debug = boxes_titled(BOX_TITLE_DEBUG);
    ASSERT_EQ(debug.size(), 1u);
    EXPECT_EQ(debug[0].type, UF_UI_MESSAGE_INFORMATION);
    EXPECT_EQ(debug[0].texts, (std::vector<std::string>{"Diagnostics file enabled", log_path}));
    EXPECT_EQ(addin_session.diagnostics_log, nullptr); // closed at the end of the call
    const std::string first = read_file(log_path);
    // The length is that of the name passed in: "QUILLON_" has 8 characters and "XY" adds 2,
    // giving 10.
    EXPECT_NE(first.find("<DEBUG> - param = 'QUILLON_XY', param_len = 10\n"), std::string::npos);
    EXPECT_NE(first.find("<ERROR> - System 'QUILLON_XY' not supported\n"), std::string::npos);
    // The closing line has to be the last thing written before the log is closed, so nothing may
    // be logged after it.
    EXPECT_TRUE(first.ends_with("\n     -- Process  Completed --\n"));

    call("QUILLON_XZ");
    // The boxes were not cleared between the calls, so a count that is still one shows that the
    // second call added none.
    EXPECT_EQ(boxes_titled(BOX_TITLE_DEBUG).size(), 1u);
    // Opened anew, truncated: the second call's log alone.
    const std::string second = read_file(log_path);
    EXPECT_EQ(second.find("QUILLON_XY"), std::string::npos);
    EXPECT_NE(second.find("QUILLON_XZ"), std::string::npos);
}

// KWL_DEBUG is asked before KW_DEBUG. Its 1 wins over the 2, and the log is therefore not verbose.
TEST_F(Entry, TheFirstDebugVariableSetIsTheSetting)
{
    set_installation();
    set_variable("KWL_DEBUG", "1");
    set_variable("KW_DEBUG", "2");
    call("QUILLON_XY");
    EXPECT_EQ(addin_session.debug_setting, "1");
    EXPECT_FALSE(addin_session.verbose);
}

TEST_F(Entry, WithoutADebugVariableThereIsNoLog)
{
    set_installation();
    call("QUILLON_XY");
    EXPECT_FALSE(addin_session.debug_set);
    EXPECT_EQ(addin_session.progress_debug, 0);
    EXPECT_TRUE(boxes_titled(BOX_TITLE_DEBUG).empty());
    // An access result of -1 shows that the file was not even created, rather than left empty.
    EXPECT_EQ(access(path("hostaddin.txt").c_str(), F_OK), -1);
}

// Nothing runs for a name of no mode: the summary must not say the process completed.
TEST_F(Entry, ANameOfNoModeFailsRatherThanCompletes)
{
    set_installation();
    // A saved part is displayed so that the failure can be due only to the name, not to a missing
    // part.
    displayed_part("a.prt", true);
    call("QUILLON_XY");
    const auto summary = boxes_titled(BOX_TITLE_SUMMARY);
    ASSERT_EQ(summary.size(), 1u);
    // The box is of the information type although its text reports a failure; the type does not
    // follow the result.
    EXPECT_EQ(summary[0].type, UF_UI_MESSAGE_INFORMATION);
    EXPECT_EQ(summary[0].texts,
              (std::vector<std::string>{"Process Failed - no output file created"}));
}

TEST_F(Entry, AnExportWithoutADisplayedPartEndsWithItsBox)
{
    set_installation();
    for (const char* action : {"QUILLON_TO_XR", "QUILLON_TO_LOAD_CATIA4"}) {
        // Without this the second action would also count the box of the first.
        nx_clear_message_boxes();
        call(action);
        const auto shown = boxes();
        ASSERT_EQ(shown.size(), 1u) << action;
        EXPECT_EQ(shown[0].title, BOX_TITLE_ERROR);
        EXPECT_EQ(shown[0].texts, (std::vector<std::string>{
                                      "Error: Quillon Export selected but no displayed part"}));
        EXPECT_EQ(addin_session.run_name, "");
    }
}

// Unlike an export, an import needs no displayed part. Here it brings no file, so
// open_imported_file shows its box and turns the result into 1, and summary_text gives "Process
// Completed - With Errors" for 1 with the pipeline off.
TEST_F(Entry, AnImportWithoutADisplayedPartGoesOn)
{
    set_installation();
    call("QUILLON_FROM_CADDS");
    // The source comes first in a run name: an import reads from CADDS into NX, while the loaded
    // export below is NX2606_CATIA.
    EXPECT_EQ(addin_session.run_name, "CADDS_NX2606");
    // The import produced no file: its box, then the summary of a run with errors.
    const auto errors = boxes_titled(BOX_TITLE_ERROR);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].texts, (std::vector<std::string>{
                                   "Error: Import failed - check file/directory permissions"}));
    const auto summary = boxes_titled(BOX_TITLE_SUMMARY);
    ASSERT_EQ(summary.size(), 1u);
    EXPECT_EQ(summary[0].texts, (std::vector<std::string>{"Process Completed - With Errors"}));
}

// An import that produced nothing must not open the file an earlier command left named.
TEST_F(Entry, AnImportNeverOpensAnEarlierCommandsFile)
{
    set_installation();
    const tag_t earlier = displayed_part("earlier.prt", true);
    // The part stays on disk but is no longer loaded. It could be opened by mistake, and a tag for
    // its path afterwards would prove that it had been.
    ASSERT_EQ(UF_PART_close(earlier, 1, 1), 0);
    // Plays the part of a name left by an earlier command. The entry has to drop it before the
    // import runs.
    addin_session.imported_file = path("earlier.prt");
    call("QUILLON_FROM_CATIA4"); // the import action answers -1 until it is built
    EXPECT_EQ(UF_PART_ask_part_tag(path("earlier.prt").c_str()), NULL_TAG);
    EXPECT_EQ(boxes_titled(BOX_TITLE_ERROR).size(), 1u);
}

TEST_F(Entry, ANeverSavedPartCannotBeExportedAsSaved)
{
    set_installation();
    displayed_part("new.prt", false);
    call("QUILLON_TO_XR");
    const auto shown = boxes();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].title, BOX_TITLE_ERROR);
    // Stops the test here if a text is missing, since both are read by index below.
    ASSERT_EQ(shown[0].texts.size(), 2u);
    EXPECT_TRUE(shown[0].texts[0].find(path("new.prt")) != std::string::npos);
    // No manager name was chosen: the status of the syslog question stands in (the session's
    // journal goes to no file, so it has none).
    const std::string rc = "(rc=" + std::to_string(NX_status_not_found) + ")";
    EXPECT_TRUE(shown[0].texts[0].ends_with(rc)) << shown[0].texts[0];
    EXPECT_EQ(shown[0].texts[1], "      - Either Save the Part or select 'Export (Loaded)'");
    EXPECT_EQ(addin_session.run_name, "");
}

// The same never saved part that stops a saved export passes here, because the loaded export takes
// the part from the session and needs no file on disk.
TEST_F(Entry, ALoadedExportGoesOnWithoutAFile)
{
    set_installation();
    displayed_part("new.prt", false);
    call("QUILLON_TO_LOAD_CATIA4");
    EXPECT_EQ(addin_session.run_name, "NX2606_CATIA");
    EXPECT_EQ(addin_session.leg_name, "Write_CATIA");
}

TEST_F(Entry, TheUploadSummaryIsShownOnceThenThePipelineModeIsOff)
{
    set_installation();
    displayed_part("a.prt", true);
    call("QUILLON_TO_XR"); // the upload action answers -1 until it is built
    const auto summary = boxes_titled(BOX_TITLE_SUMMARY);
    ASSERT_EQ(summary.size(), 1u);
    EXPECT_EQ(
        summary[0].texts,
        (std::vector<std::string>{"QuillonXR Upload Failed - Unable to create upload directory"}));
    // If the mode stayed on, the next command's result would be read from the upload texts: a
    // plain 0 would announce data sent to the server instead of "Process Completed".
    EXPECT_EQ(addin_options.run.pipeline_mode, PIPELINE_OFF);
}

TEST_F(Entry, AProgressFileLeftOpenIsClosed)
{
    set_installation();
    std::snprintf(progress_log.progress_path, sizeof(progress_log.progress_path), "%s",
                  path("left.log").c_str());
    ASSERT_EQ(open_progress_log(), 0);
    // Makes sure that the file really is open before the call, or the null check at the end would
    // prove nothing.
    ASSERT_NE(progress_log.progress_file, nullptr);
    call("QUILLON_XY");
    EXPECT_EQ(progress_log.progress_file, nullptr);
}

TEST_F(Entry, TheEnvironmentFileOfQuillonEnvIsApplied)
{
    set_installation();
    // Removed first, so that the value found at the end can only come from the file.
    unset_variable("KW_HOST_TEST_A");
    write_file(path("env.txt"), "setenv KW_HOST_TEST_A 1\r\n");
    set_variable("QUILLON_ENV", path("env.txt").c_str());
    call("QUILLON_XY");
    EXPECT_STREQ(addin_options.run.env_file, path("env.txt").c_str());
    // The assignments are kept as NAME=value even when the line was written in the setenv form,
    // and the carriage return of the line end is gone.
    EXPECT_EQ(addin_session.env_assignments, (std::vector<std::string>{"KW_HOST_TEST_A=1"}));
    ASSERT_NE(std::getenv("KW_HOST_TEST_A"), nullptr);
    EXPECT_STREQ(std::getenv("KW_HOST_TEST_A"), "1");
}

TEST_F(Entry, NxThatCannotStartEndsTheCallSilently)
{
    set_installation();
    displayed_part("a.prt", true);
    // The first fault sends the entry on to UF_initialize and the second makes it fail. The call
    // then ends without any box, although the installation and the part are in order.
    ASSERT_EQ(nx_inject_faults("UF_is_initialized=answer:0@1;UF_initialize=ifail:947014@1"), 0);
    call("QUILLON_TO_XR");
    EXPECT_TRUE(boxes().empty());
    EXPECT_EQ(addin_session.run_name, "");
}

TEST_F(Entry, ANullActionNameEndsWithItsBox)
{
    set_installation();
    set_variable("KW_DEBUG", "1");
    // A marker value: if it is still there after the call, the entry did not write to the return
    // code.
    int retcod = RETCOD_UNTOUCHED;
    // Called directly, since this test needs a null name and its own return code variable.
    ufusr(nullptr, &retcod, 0);
    EXPECT_EQ(retcod, RETCOD_UNTOUCHED);
    const auto errors = boxes_titled(BOX_TITLE_ERROR);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].texts,
              (std::vector<std::string>{"Error: param is NULL, calling method undefined",
                                        "        contact Quillon"}));
    EXPECT_TRUE(boxes_titled(BOX_TITLE_SUMMARY).empty());
    EXPECT_EQ(addin_session.diagnostics_log, nullptr);
}

TEST_F(Entry, OnlyTheUgiiCustomDirectoryVariableIsLoggedWithItsValue)
{
    set_variable("KW_INST", temp_dir().c_str());
    set_variable("KW_DEBUG", "1");
    set_variable("UGII_CUSTOM_DIRECTORY_FILE", "/u/dirs.dat");
    call("QUILLON_XY");
    // The match includes the blank between the closing quote and the line end, which the line for
    // the QUILLON variable does not have.
    EXPECT_NE(read_file(path("hostaddin.txt"))
                  .find("<INFO> - UGII_CUSTOM_DIRECTORY_FILE ptr = '/u/dirs.dat' \n"),
              std::string::npos);
}

// The setting's room is fixed: a longer name is refused whole, never cut to another file's name.
TEST_F(Entry, AnEnvironmentFileNameTooLongForItsRoomIsNotApplied)
{
    set_installation();
    // The leaf name alone has as many characters as the setting has bytes, which leaves no room
    // for the terminating zero even before the folder is put in front.
    const std::string name = path(std::string(sizeof(addin_options.run.env_file), 'e'));
    set_variable("QUILLON_ENV", name.c_str());
    call("QUILLON_XY");
    EXPECT_STREQ(addin_options.run.env_file, "");
    EXPECT_TRUE(addin_session.env_assignments.empty());
    EXPECT_EQ(boxes_titled(BOX_TITLE_SUMMARY).size(), 1u); // the call went on
}

TEST_F(Entry, ALoadedExportOfAManagerNameTriesTheCommandLineName)
{
    set_installation();
    set_variable("KW_DEBUG", "1");
    displayed_part("a.prt", false);
    ASSERT_EQ(nx_inject_faults("UF_PART_ask_part_name=text:@DB/123/A@1"), 0);
    call("QUILLON_TO_LOAD_CATIA4");
    const std::string log = read_file(path("hostaddin.txt"));
    // The name begins with "@" and not with a percent sign, so it stays as it is: both log lines
    // show the same text. The run name below shows that the export was still routed.
    EXPECT_NE(log.find("<DEBUG> - NX file '@DB/123/A'\n"), std::string::npos);
    EXPECT_NE(log.find("<DEBUG> - NX file name '@DB/123/A'\n"), std::string::npos);
    EXPECT_EQ(addin_session.run_name, "NX2606_CATIA");
}

TEST(EntryBanner, TheFrameClosesInOneColumn)
{
    // The banner prints the version held in the session. No call has filled it in here, so the
    // test sets it, and the whole session is put back at the end for the tests that follow.
    addin_session.program_version = "29.2.001";
    testing::internal::CaptureStdout();
    print_addin_banner();
    const std::string text = testing::internal::GetCapturedStdout();
    std::vector<std::string> lines;
    size_t start = 0;
    // Splits the output at its line feeds; text after the last one would not become a line.
    for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
        lines.push_back(text.substr(start, end - start));
    ASSERT_GE(lines.size(), 6u);
    EXPECT_EQ(lines[0], "");
    const std::string& stars = lines[1];
    // From the third column on the frame line holds nothing but stars. The two lines inside must
    // have the same length, so the version has to be padded to the frame's width.
    EXPECT_EQ(stars.find_first_not_of('*', 2), std::string::npos);
    EXPECT_EQ(lines[2].size(), stars.size());
    EXPECT_EQ(lines[3].size(), stars.size());
    EXPECT_TRUE(lines[2].starts_with("  * ") && lines[2].ends_with("*"));
    EXPECT_TRUE(lines[3].starts_with("  * Quillon Solutions NX Interface version 29.2.001 "));
    EXPECT_TRUE(lines[3].ends_with("*"));
    EXPECT_EQ(lines[4], stars);
    EXPECT_EQ(lines[6], "  Starting Quillon's NX application ... Please Wait");
    addin_session = Addin_Session();
}

// --- the imported file --------------------------------------------------------------------

class Imported_File : public Host_Test {
protected:
    // A saved part file, no longer loaded.
    std::string saved_part_file(const std::string& name)
    {
        const tag_t part = displayed_part(name, true);
        // Closed so that a tag found later proves the opening. EXPECT is used because an ASSERT
        // cannot stand in a function that returns a value.
        EXPECT_EQ(UF_PART_close(part, 1, 1), 0);
        return path(name);
    }
};

TEST_F(Imported_File, TheFileIsOpenedAndTheResultKept)
{
    for (int result : {0, 1}) {
        // Each round has a file of its own, since the one from the first round stays loaded and
        // would satisfy the tag check of the second.
        const std::string file = saved_part_file("in" + std::to_string(result) + ".prt");
        addin_session.imported_file = file;
        EXPECT_EQ(open_imported_file(result), result);
        EXPECT_NE(UF_PART_ask_part_tag(file.c_str()), NULL_TAG);
    }
    EXPECT_TRUE(boxes().empty());
}

TEST_F(Imported_File, ItsJtSiblingIsOpenedWhenTheFileIsMissing)
{
    const std::string jt = saved_part_file("model.jt");
    // Only model.jt exists. The .prt name is tried first, then the same name with the extension
    // .jt, and the result stays 0 without a box.
    addin_session.imported_file = path("model.prt");
    EXPECT_EQ(open_imported_file(0), 0);
    EXPECT_NE(UF_PART_ask_part_tag(jt.c_str()), NULL_TAG);
    EXPECT_TRUE(boxes().empty());
}

// The last dot of "d.x/model" is in the folder's name. Cutting there would give "d.jt"; the search
// for an extension must stay within the leaf, which gives "d.x/model.jt".
TEST_F(Imported_File, TheSiblingReplacesOnlyTheLeafNamesExtension)
{
    platform_make_dir(path("d.x").c_str());
    const std::string jt = saved_part_file("d.x/model.jt");
    addin_session.imported_file = path("d.x/model");
    EXPECT_EQ(open_imported_file(0), 0);
    EXPECT_NE(UF_PART_ask_part_tag(jt.c_str()), NULL_TAG);
}

// With no file to open, 0 and -3 both become 1 and show the box, while 99 and 5 come back
// unchanged and silent. An empty file name is treated like a missing file.
TEST_F(Imported_File, NeitherFileFailsWithABoxUnlessNothingWasAskedToRun)
{
    const struct {
        int result;
        int expected;
        bool box;
    } cases[] = {{0, 1, true}, {-3, 1, true}, {99, 99, false}, {5, 5, false}};
    for (const auto& c : cases) {
        nx_clear_message_boxes();
        addin_session.imported_file = path("gone.prt");
        EXPECT_EQ(open_imported_file(c.result), c.expected) << c.result;
        EXPECT_EQ(boxes().size(), c.box ? 1u : 0u) << c.result;
    }
    addin_session.imported_file.clear(); // no file named at all
    EXPECT_EQ(open_imported_file(0), 1);
}

TEST_F(Imported_File, AFileThatDoesNotOpenFails)
{
    write_file(path("damaged.prt"), "not a part file\n");
    addin_session.imported_file = path("damaged.prt");
    // The file exists, so it is tried, and the failed opening turns the 0 into 1. A caller cannot
    // take a file's presence as success.
    EXPECT_EQ(open_imported_file(0), 1);
    EXPECT_EQ(UF_PART_ask_part_tag(path("damaged.prt").c_str()), NULL_TAG);
}

} // namespace

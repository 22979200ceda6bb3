// The export of the saved part against the doubles of the run script and the export dialog: the
// modified-part box, the handshake's eight lines, the configuration's arguments, the translator's
// command line and what each failure shows and returns.
#include "hostaddin/host/saved_export.h"

#include <gtest/gtest.h>

#include "hostaddin/host/dialog_handshake.h"
#include "hostaddin/host/menu_actions.h"
#include "hostaddin/host/routing.h"
#include "tests/hostaddin/host/export_fixture.h"
#include "tools/doubles/double_env.h"

namespace {

namespace fs = std::filesystem;
using export_test::box_text;
using export_test::Export_Fixture;
using quillon_test::read_all;
using quillon_test::read_file;

// The lines of a text, without their line feeds.
std::vector<std::string> lines_of(const std::string& text)
{
    std::vector<std::string> lines;
    size_t start = 0;
    // Stopping at the size means a closing line feed adds no empty last line, while empty lines
    // inside the text are kept: "a\n\nb\n" gives "a", "", "b".
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        // A last line without a line feed runs to the end of the text; start then passes the size
        // and the loop ends.
        if (end == std::string::npos) end = text.size();
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

// The calls the run script double recorded, each its argument vector.
std::vector<std::vector<std::string>> calls_of(const std::string& log)
{
    // Starts with one open call for the words to go into. A separator closes it and opens the
    // next, so two recorded calls leave three entries here.
    std::vector<std::vector<std::string>> calls(1);
    for (const std::string& line : lines_of(read_file(log))) {
        if (line == RUNVANE_LOG_SEPARATOR)
            calls.emplace_back();
        else
            calls.back().push_back(line);
    }
    // Drops the call still open after the last separator. With an empty log that is the single
    // starting entry, so the result is empty.
    calls.pop_back();
    return calls;
}

// Puts the doubles into a private installation and gives each test a part, a model path and a
// progress path. A test sets the dialog's answer with answer(), runs export_part(), then reads the
// boxes, the recorded calls and the files left behind.
class SavedExport : public Export_Fixture {
protected:
    void SetUp() override
    {
        // The base set-up comes first because the paths below are built on its root folder.
        Export_Fixture::SetUp();
        install_doubles();
        part = write("parts/a.b.prt", "");
        output = root + "/parts/a.model";
        progress = root + "/progress.log";
        configs = root + "/configs";
        fs::create_directories(configs);
        // After the description line come two name and value pairs. The merge test expects
        // max_nerr 5 on the command line and the kw_cfile pair left out.
        write("configs/Fast.cfg", "the fast one\nkw_cfile\n/cfg/file\nmax_nerr\n5\n");
        setenv(RUNVANE_CONFIGS_VAR, configs.c_str(), 1);
        setenv(RUNVANE_ARGS_LOG_VAR, (root + "/runvane.log").c_str(), 1);
        setenv(TEST_PANEL_LOG_VAR, (root + "/panel.log").c_str(), 1);
        // The script double ends with 0 unless a test sets another code.
        setenv(RUNVANE_EXIT_VAR, "0", 1);
    }

    // The export dialog's answer: its seven lines, then any further ones.
    void answer(const std::string& configuration, const std::string& index,
                const std::string& tail = "", const std::string& progress_line = "")
    {
        // The text copies part, output and progress as they stand now, so a test that changes one
        // of them must do so before calling this. Counted from 0, entry 1 is the part, 2 the model
        // and 4 the progress file.
        const std::string text = "Translator\n" + part + "\n" + output + "\nprogress_file\n" +
                                 (progress_line.empty() ? progress : progress_line) + "\n" +
                                 configuration + "\n" + index + "\n" + tail;
        setenv(TEST_PANEL_ANSWER_VAR, write("answer.txt", text).c_str(), 1);
    }

    int export_part(const char* run_name = "NX2606_CATIA", int output_code = SYSTEM_CATIA4)
    {
        // The tag is asked for at each call, so after restart_with_part() the export gets the new
        // session's displayed part.
        return translate_saved_part(run_name, SYSTEM_NX, output_code, part.c_str(),
                                    UF_PART_ask_display_part(), ".model");
    }

    std::vector<std::vector<std::string>> calls() const { return calls_of(root + "/runvane.log"); }
    // The last call's arguments after the script itself.
    std::vector<std::string> translation() const
    {
        auto all = calls();
        // Without a recorded call back() would be undefined; an empty list makes the comparison in
        // the test fail instead.
        if (all.empty()) return {};
        return {all.back().begin() + 1, all.back().end()};
    }
    // Frames the entries from the configuration onwards with the fixed words around them:
    // {"default", "0"} gives seven words, those two and the closing word, ten in all. It uses the
    // current output and progress, so it follows a test's changes to them.
    std::vector<std::string> expected_translation(std::vector<std::string> further) const
    {
        std::vector<std::string> words = {"NX2606_CATIA",  "-i",    part, "-o", output,
                                          "progress_file", progress};
        words.insert(words.end(), further.begin(), further.end());
        words.push_back("interACTIVE");
        return words;
    }
    // Title, type and text in one string, each text line closed by '|'. Tests call it after each
    // of several exports in a row, so they count on boxes() not repeating those of an earlier
    // export.
    std::string only_box()
    {
        auto shown = boxes();
        // Any other number of boxes returns the count, so the failed comparison says how many
        // there were.
        if (shown.size() != 1) return "boxes: " + std::to_string(shown.size());
        return shown[0].title + "/" + std::to_string(shown[0].type) + "/" + box_text(shown[0]);
    }
    // The entries of the temporary folder whose names begin with "kw_".
    int scratch_left() const
    {
        // Looks at the top level of the folder alone. The underscore matters: kwcprogress51.logi
        // and the UGNX_ handshake files are not counted.
        int count = 0;
        for (const auto& entry : fs::directory_iterator(temp))
            if (entry.path().filename().string().rfind("kw_", 0) == 0) ++count;
        return count;
    }

    // A session of its own with the faults and a new displayed part, not yet on disk.
    void restart_with_part(const char* faults)
    {
        // The fault rules count calls, so each case starts a new session to count from the first
        // call again.
        start_nx(faults);
        part = root + "/parts/m.prt";
        // An earlier case may have saved the part under this name. The file must be gone for
        // UF_PART_new to create it and for the later checks on whether the export saved it.
        std::remove(part.c_str());
        tag_t made = NULL_TAG;
        // A failed ASSERT leaves this helper only; the calling test goes on.
        ASSERT_EQ(UF_PART_new(part.c_str(), UF_PART_METRIC, &made), 0);
        ASSERT_EQ(UF_PART_set_display_part(made), 0);
        output = root + "/parts/m.model";
        // Comes after the new part and output are set, because the answer file holds their paths.
        answer("default", "0");
    }

    // The part to translate, the model path the dialog answers with, the progress file it names,
    // and the folder of configurations given to the script double.
    std::string part, output, progress, configs;
};

TEST_F(SavedExport, LoadOptionsFileHoldsTheEightLinesByteForByte)
{
    answer("default", "0");
    ASSERT_EQ(export_part(), 0);
    EXPECT_TRUE(boxes().empty());
    const std::vector<std::string> log = lines_of(read_all(root + "/panel.log"));
    // One line for the call of the dialog's entry, with the path and its length, then the eight
    // lines of the file.
    ASSERT_EQ(log.size(), 9u);
    const std::string load = temp + "UGNX_export_loadOptions0.txt";
    EXPECT_EQ(log[0], "ufsta " + load + " " + std::to_string(load.size()));
    EXPECT_EQ(log[1], root + "/parts/");
    EXPECT_EQ(log[2], temp + "UGNX_export_options0.txt");
    EXPECT_EQ(log[3], "CATIA");
    EXPECT_EQ(log[4], "NX2606_CATIA");
    EXPECT_EQ(log[5], inst + "bin/runvane.cmd");
    EXPECT_EQ(log[6].rfind(temp + "kw_", 0), 0u) << log[6];
    EXPECT_EQ(fs::path(log[6]).filename(), "kw_config_list.txt");
    // No index has been remembered yet, which the file shows as -1.
    EXPECT_EQ(log[7], "-1");
    EXPECT_EQ(log[8], ".model");

    // The listing named that list file; the translation ran; the scratch files are gone.
    auto all = calls();
    // One call lists the configurations before the dialog, the other translates after it.
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(std::vector<std::string>(all[0].begin() + 1, all[0].end()),
              (std::vector<std::string>{"NX2606_CATIA", "-l", log[6]}));
    EXPECT_EQ(translation(), expected_translation({"default", "0"}));
    // The script word of the translation may end in blanks, which are cut before the comparison
    // with the path.
    std::string script = all[1][0];
    while (!script.empty() && script.back() == ' ') script.pop_back();
    EXPECT_EQ(script, inst + "bin/runvane.cmd");
    EXPECT_FALSE(fs::exists(load));
    EXPECT_FALSE(fs::exists(temp + "UGNX_export_options0.txt"));
    EXPECT_EQ(scratch_left(), 0);
    EXPECT_NE(read_all(progress).find("INFO : runvane NX2606_CATIA started"), std::string::npos);
    // The dialog's index is remembered for the next export.
    EXPECT_EQ(read_all(appdata + "/quillon/nx_exportConf.txt"), "0");
    EXPECT_EQ(addin_session.export_config_index, 0);
}

// The first export stores the index and the folder, the second must offer them to the dialog
// again.
TEST_F(SavedExport, RememberedIndexAndChosenFolderReachTheNextCommand)
{
    const std::string chosen = root + "/chosen";
    fs::create_directories(chosen);
    setenv(TEST_PANEL_OUT_DIR_VAR, chosen.c_str(), 1);
    answer("default", "3");
    ASSERT_EQ(export_part(), 0);
    EXPECT_EQ(read_all(appdata + "/quillon/nx_outDir.txt"), chosen);
    // Removed so that the nine lines counted below come from the second export alone.
    std::remove((root + "/panel.log").c_str());
    ASSERT_EQ(export_part(), 0);
    const std::vector<std::string> log = lines_of(read_all(root + "/panel.log"));
    ASSERT_EQ(log.size(), 9u);
    // The folder is stored without a closing slash and handed to the dialog with one.
    EXPECT_EQ(log[1], chosen + "/");
    EXPECT_EQ(log[7], "3");
}

TEST_F(SavedExport, ChosenConfigurationIsFetchedAndMergedWithoutItsOptionsFile)
{
    answer("Fast", "1");
    ASSERT_EQ(export_part(), 0);
    EXPECT_TRUE(boxes().empty());
    auto all = calls();
    // Listing, fetch of the configuration, translation, in that order.
    ASSERT_EQ(all.size(), 3u);
    ASSERT_EQ(all[1].size(), 5u);
    EXPECT_EQ(all[1][1], "-a");
    EXPECT_EQ(all[1][2], "Fast");
    EXPECT_EQ(all[1][3], "-o");
    // The fetched pairs follow the dialog's own entries.
    EXPECT_EQ(translation(), expected_translation({"Fast", "1", "max_nerr", "5"}));
    EXPECT_EQ(scratch_left(), 0);
}

TEST_F(SavedExport, DefaultInAnyCaseRunsNoConfigurationManager)
{
    answer("Default", "0");
    ASSERT_EQ(export_part(), 0);
    for (const auto& call : calls())
        for (const std::string& word : call) EXPECT_NE(word, "-a");
    // The word keeps the case the dialog gave it; only the test for the default ignores case.
    EXPECT_EQ(translation(), expected_translation({"Default", "0"}));
}

TEST_F(SavedExport, ConfigurationNotProcessedWarnsAndUsesTheDialogsArguments)
{
    // The configuration folder holds Fast.cfg alone, so fetching X fails. The export still returns
    // 0 and adds nothing to the dialog's entries.
    answer("X", "2");
    ASSERT_EQ(export_part(), 0);
    EXPECT_EQ(only_box(), "Translation Error/0/Warning - config 'X' not processed - default "
                          "translator args used|");
    EXPECT_EQ(translation(), expected_translation({"X", "2"}));
    EXPECT_EQ(scratch_left(), 0);
}

TEST_F(SavedExport, RunScriptExitCodeComesBackNegative)
{
    answer("default", "0");
    const struct {
        const char* exit;
        // A positive exit code is negated and a negative one is kept: 3 becomes -3, -101 stays
        // -101.
        int result;
    } cases[] = {{"3", -3}, {"-101", -101}, {"-109", -109}, {"100", -100}};
    for (const auto& c : cases) {
        setenv(RUNVANE_EXIT_VAR, c.exit, 1);
        EXPECT_EQ(export_part(), c.result) << c.exit;
        EXPECT_FALSE(fs::exists(temp + "UGNX_export_options0.txt"));
    }
}

TEST_F(SavedExport, FailedListingWarnsAndTheDialogStillOpens)
{
    answer("default", "0");
    // Fails the listing call alone; the translation still ends with 0, and so does the export.
    setenv(RUNVANE_LIST_EXIT_VAR, "1", 1);
    EXPECT_EQ(export_part(), 0);
    EXPECT_EQ(only_box(), "Translation Error/0/Warning - Listing available configurations - "
                          "default args will be used|");
    EXPECT_EQ(lines_of(read_all(root + "/panel.log")).size(), 9u);
}

TEST_F(SavedExport, DialogResultEndsTheCommandWithItsText)
{
    answer("default", "0");
    setenv(TEST_PANEL_RESULT_VAR, "99", 1);
    EXPECT_EQ(export_part(), DIALOG_CANCELLED);
    EXPECT_EQ(only_box(), "Translation Error/0/Translation Cancelled by User|");
    EXPECT_EQ(calls().size(), 1u); // the listing only
    EXPECT_EQ(scratch_left(), 0);
    // A dialog that ends with a result leaves its load options file in place, unlike a finished
    // run.
    EXPECT_TRUE(fs::exists(temp + "UGNX_export_loadOptions0.txt"));

    setenv(TEST_PANEL_RESULT_VAR, "5", 1);
    EXPECT_EQ(export_part(), DIALOG_NO_OUTPUT_DIRECTORY);
    EXPECT_EQ(only_box(), "Translation Error/0/[ERR=5] - Specified output directory does not "
                          "exist|");
}

TEST_F(SavedExport, FewerThanThreeEntriesIsAConfigFileError)
{
    for (const char* text : {"Translator\n", "Translator\n/p/a.prt\n"}) {
        setenv(TEST_PANEL_ANSWER_VAR, write("answer.txt", text).c_str(), 1);
        EXPECT_EQ(export_part(), EXPORT_BOX_FAILURE) << text;
        EXPECT_EQ(only_box(), "Translation Error/0/Error in processing config file '" + temp +
                                  "UGNX_export_options0.txt'|");
        // Each export lists once, so the count is one here; a translation would make it two.
        EXPECT_EQ(calls().size() % 2, 1u) << "no translation ran";
        // Clears the record so that the next text starts its count from nothing.
        std::remove((root + "/runvane.log").c_str());
    }
}

TEST_F(SavedExport, ManyEntriesAllReachTheCommandLine)
{
    std::string tail;
    std::vector<std::string> further = {"default", "0"};
    // With the seven fixed words, the two of the configuration and the closing word, 160 words
    // follow the script.
    for (int i = 0; i < 150; ++i) {
        tail += "word" + std::to_string(i) + "\n";
        further.push_back("word" + std::to_string(i));
    }
    answer("default", "0", tail);
    ASSERT_EQ(export_part(), 0);
    EXPECT_EQ(translation(), expected_translation(further));
}

TEST_F(SavedExport, QuotedProgressPathIsUsedWithoutItsQuotes)
{
    progress = root + "/my progress.log";
    // The answer carries the quotes while progress does not, so the file must turn up under the
    // bare path, blank included.
    answer("default", "0", "", "\"" + progress + "\"");
    ASSERT_EQ(export_part(), 0);
    EXPECT_NE(read_all(progress).find("runvane NX2606_CATIA started"), std::string::npos);
}

TEST_F(SavedExport, ProgressFileThatCannotBeOpenedStopsBeforeTheRun)
{
    // The folder "none" is never created, so opening fails after the dialog has answered; the one
    // recorded call is the listing.
    progress = root + "/none/progress.log";
    answer("default", "0");
    EXPECT_EQ(export_part(), EXPORT_BOX_FAILURE);
    EXPECT_EQ(only_box(), "Translation Error/0/Progress file '" + progress + "' cannot be opened|");
    EXPECT_EQ(calls().size(), 1u);
}

TEST_F(SavedExport, UnreadableDialogAnswerStopsAsAPanelError)
{
    // The dialog answers 0 and writes no options file.
    EXPECT_EQ(export_part(), EXPORT_BOX_FAILURE);
    EXPECT_EQ(only_box(), "Translation Error/0/Error - processing Vextorian panels|");
    EXPECT_EQ(scratch_left(), 0);
}

TEST_F(SavedExport, RunScriptNotFoundForTheTranslation)
{
    answer("default", "0");
    const std::string empty = root + "/empty_bin";
    fs::create_directories(empty);
    // Points the search for the script at an empty folder while the installation still has its
    // own. The set-up check therefore passes and the translation step is what fails.
    setenv("KWC_LOAD_LIB", empty.c_str(), 1);
    testing::internal::CaptureStdout();
    EXPECT_EQ(export_part(), EXPORT_BOX_FAILURE);
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(only_box(), "Translation Error/0/Vextorian run script not found|");
    EXPECT_FALSE(fs::exists(temp + "UGNX_export_options0.txt"));
    EXPECT_FALSE(fs::exists(temp + "UGNX_export_loadOptions0.txt"));
}

TEST_F(SavedExport, SetUpFailuresHaveTheirBoxesAndResults)
{
    answer("default", "0");
    // An output code the export does not accept, then a run name without its output part; each has
    // its own box.
    EXPECT_EQ(export_part("NX2606_CATIA", 7), EXPORT_BOX_FAILURE);
    EXPECT_EQ(only_box(), "Translation Error/0/Error: Unexpected output CAD system|      Contact "
                          "Quillon|");
    EXPECT_EQ(export_part("NX2606"), EXPORT_BOX_FAILURE);
    EXPECT_EQ(only_box(), "Translation Error/0/Error: no output CAD system|      Contact Quillon|");

    fs::remove(library_folder() + "OutboundPanel.dll");
    EXPECT_EQ(export_part(), EXPORT_SETUP_FAILURE);
    EXPECT_EQ(only_box(), "Translation Error/0/Invalid installation - NO dialog panel found - "
                          "contact Quillon\n|");
    // The record covers all three exports so far, so none of them got as far as the listing.
    EXPECT_TRUE(calls().empty()) << "no listing without a dialog";

    // The dialog library is still missing too, yet the box names the script: the script is checked
    // first.
    fs::remove(inst + "bin/runvane.cmd");
    EXPECT_EQ(export_part(), EXPORT_SETUP_FAILURE);
    EXPECT_EQ(only_box(), "Translation Error/0/Error: file '" + inst +
                              "bin/runvane.cmd' does not exist - check your install|");
    EXPECT_EQ(scratch_left(), 0);
}

TEST_F(SavedExport, ProgressFileThatCannotBeMadeRefusesTheCommand)
{
    // This is the command's own progress file, opened before the dialog; its failure returns
    // EXPORT_REFUSED, not the box failure of the dialog's progress file.
    setenv("KWC_PROG_FILE", (root + "/none/progress.log").c_str(), 1);
    EXPECT_EQ(export_part(), EXPORT_REFUSED);
    EXPECT_EQ(only_box(), "Translation Error/0/Error: Unable to open progress file|");
}

TEST_F(SavedExport, ModifiedPartBoxAsksAndEachAnswerIsFollowed)
{
    // The box answers with the number of the button: 1 Yes, 2 Continue, 3 No.
    restart_with_part("UF_PART_is_modified=answer:1@1+;UF_UI_message_dialog=answer:3@1");
    EXPECT_EQ(export_part(), EXPORT_REFUSED);
    auto shown = boxes();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].title, "Modified Part");
    EXPECT_EQ(shown[0].type, 1);
    EXPECT_EQ(shown[0].buttons, (std::vector<std::string>{"Yes", "Continue", "No"}));
    EXPECT_EQ(shown[0].texts,
              (std::vector<std::string>{"The following part has been modified:", "        " + part,
                                        " ", "Do you want to save it first?", " ",
                                        "Choose Yes to save the part and translate it",
                                        "Choose Continue to ignore any changes and translate it",
                                        "Choose No to cancel the translation"}));
    EXPECT_EQ(box_text(shown[1]), "Translation Canceled by User|");
    // The dialog never opened. This holds only in the first case, since the later ones write the
    // panel log.
    EXPECT_FALSE(fs::exists(root + "/panel.log"));

    restart_with_part("UF_PART_is_modified=answer:1@1+;UF_UI_message_dialog=answer:2@1");
    EXPECT_EQ(export_part(), 0); // Continue: translated as stored, not saved
    EXPECT_EQ(boxes().size(), 1u);
    // The part exists in the session alone, so a file here would mean that Continue had saved it.
    EXPECT_FALSE(fs::exists(part));

    restart_with_part("UF_PART_is_modified=answer:1@1+;UF_UI_message_dialog=answer:1@1");
    EXPECT_EQ(export_part(), 0); // Yes: saved, then translated
    EXPECT_EQ(boxes().size(), 1u);
    EXPECT_TRUE(fs::exists(part));

    // The save fails with code 7, and the fail message becomes the second line of the error box.
    restart_with_part("UF_PART_is_modified=answer:1@1+;UF_UI_message_dialog=answer:1@1;"
                      "UF_PART_save=ifail:7@1;UF_get_fail_message=text:disk full@1");
    EXPECT_EQ(export_part(), EXPORT_SAVE_FAILED);
    shown = boxes();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(box_text(shown[1]), "Error occurred in saving modified part|disk full|");
}

TEST_F(SavedExport, DiagnosticsLogTracesTheArguments)
{
    answer("default", "0");
    const std::string path = root + "/hostaddin.txt";
    addin_session.diagnostics_log = std::fopen(path.c_str(), "w");
    addin_session.debug_set = true;
    // The setting "2" must come out as verbose on and progress_debug 1.
    addin_session.debug_setting = "2";
    ASSERT_EQ(export_part(), 0);
    EXPECT_TRUE(addin_session.verbose);
    EXPECT_EQ(addin_session.progress_debug, 1);
    // Read without closing the log here, so the export must have flushed or closed it by the time
    // it returns.
    const std::string log = read_all(path);
    for (const std::string& line : {std::string("<DEBUG> - command string = 'NX2606_CATIA'\n"),
                                    "<DEBUG> - progress = '" + temp + "kwcprogress51.logi'\n",
                                    "<DEBUG> - part_name = '" + part + "'\n",
                                    std::string("<DEBUG> - argv[0] = 'Translator'\n"),
                                    "<DEBUG> - argv[4] = '" + progress + "'\n"})
        EXPECT_NE(log.find(line), std::string::npos) << line << " in " << log;
    EXPECT_EQ(addin_options.run.run_mode, RUN_MODE_INTERACTIVE);
}

TEST(TranslatorRunCommand, InputAndOutputFromTheListThenTheRestAndTheWord)
{
    std::vector<std::string> command;
    // Fewer than three entries, so no output path: the function refuses and leaves the command
    // empty.
    EXPECT_FALSE(translator_run_command("s  ", "R", {"Translator", "/in"}, &command));
    EXPECT_TRUE(command.empty());
    EXPECT_FALSE(translator_run_command("s  ", "R", {}, &command));
    // The first entry is dropped, and the blanks after the script's name are kept.
    ASSERT_TRUE(translator_run_command("s  ", "R", {"Translator", "/in", "/out"}, &command));
    EXPECT_EQ(command,
              (std::vector<std::string>{"s  ", "R", "-i", "/in", "-o", "/out", "interACTIVE"}));
    // The command still holds the seven words from before; the exact nine expected show that it is
    // replaced, not appended to.
    ASSERT_TRUE(translator_run_command("s", "R", {"T", "/in", "/out", "a", "b"}, &command));
    EXPECT_EQ(command, (std::vector<std::string>{"s", "R", "-i", "/in", "-o", "/out", "a", "b",
                                                 "interACTIVE"}));
}

} // namespace

// The handshake with a dialog library: the texts of its results, the file names and the run's own
// folder, the version folder and the library path, loading the library, the listing, the call of
// ufsta and the reading of the dialog's answer.
#include "hostaddin/host/dialog_handshake.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include "tests/hostaddin/host/export_fixture.h"

namespace {

namespace fs = std::filesystem;
using export_test::box_text;
using export_test::Export_Fixture;
using export_test::messages_of;
using quillon_test::read_all;

class DialogHandshake : public Export_Fixture {
protected:
    Dialog_Handshake prepared()
    {
        Dialog_Handshake handshake;
        EXPECT_EQ(prepare_dialog_handshake(EXPORT_DIALOG, temp, &handshake), 0);
        return handshake;
    }
    // The only box shown since the last look, as title, type and texts.
    std::string only_box()
    {
        auto shown = boxes();
        if (shown.size() != 1) return "boxes: " + std::to_string(shown.size());
        return shown[0].title + "/" + std::to_string(shown[0].type) + "/" + box_text(shown[0]);
    }
};

TEST(DialogResultMessage, EachResultHasItsText)
{
    const struct {
        int result;
        const char* text;
    } cases[] = {{1, "[ERR=1] - Can't open load options file '/t/load.txt'"},
                 {2, "[ERR=2] - Can't access load options file '/t/load.txt'"},
                 {3, "[ERR=3] - No options file defined"},
                 {4, "[ERR=4] - Can't open options file /t/options.txt"},
                 {5, "[ERR=5] - Specified output directory does not exist"},
                 {99, "Translation Cancelled by User"},
                 {0, ""},
                 {6, ""},
                 {-1, ""}};
    for (const auto& c : cases)
        EXPECT_EQ(dialog_result_message(c.result, "/t/options.txt", "/t/load.txt"), c.text)
            << c.result;
}

TEST_F(DialogHandshake, VersionFolderFromTheBaseReleaseElseTheRawVersion)
{
    EXPECT_EQ(nx_version_folder(), "v2606");
    unsetenv("NX_COMPATIBLE_BASE_RELEASE_VERSION");
    setenv("UGII_VERSION", "NX2606.1", 1);
    start_nx();
    EXPECT_EQ(nx_version_folder(), "NX2606.1");
    EXPECT_EQ(prepared().library_path,
              inst + "ugmenus/NX2606.1/ug_customisations/application/OutboundPanel.dll");
    unsetenv("UGII_VERSION");
    start_nx();
    EXPECT_EQ(nx_version_folder(), "");
    EXPECT_EQ(prepared().library_path, "");
}

TEST_F(DialogHandshake, NamesHaveOneSeparatorWhateverTheFoldersEndWith)
{
    setenv("KW_INST", (root + "/inst").c_str(), 1);
    Dialog_Handshake handshake;
    ASSERT_EQ(prepare_dialog_handshake(EXPORT_DIALOG, root + "/temp", &handshake), 0);
    EXPECT_EQ(handshake.temp_dir, temp);
    EXPECT_EQ(handshake.load_options_file, temp + "UGNX_export_loadOptions0.txt");
    EXPECT_EQ(handshake.dialog_options_file, temp + "UGNX_export_options0.txt");
    EXPECT_EQ(handshake.version_folder, "v2606");
    EXPECT_EQ(handshake.library_path, library_folder() + "OutboundPanel.dll");
    EXPECT_EQ(install_folder(), inst);
    EXPECT_EQ(listing_run_script(inst), inst + "bin/runvane.cmd");
    EXPECT_EQ(listing_run_script(""), "");
    remove_configuration_files(&handshake);
}

TEST_F(DialogHandshake, ConfigurationFilesLieInAFolderOfTheCommandsOwn)
{
    Dialog_Handshake first = prepared();
    Dialog_Handshake second = prepared();
    ASSERT_NE(first.run_dir, second.run_dir);
    struct stat info {};
    ASSERT_EQ(stat(first.run_dir.c_str(), &info), 0);
    EXPECT_TRUE(S_ISDIR(info.st_mode));
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    EXPECT_EQ(fs::path(first.run_dir).parent_path().string() + "/", temp);
    EXPECT_EQ(fs::path(first.config_list_file).parent_path(), fs::path(first.run_dir));
    EXPECT_EQ(fs::path(first.config_arguments_file).parent_path(), fs::path(first.run_dir));
    EXPECT_NE(first.config_list_file, first.config_arguments_file);

    quillon_test::write_file(first.config_list_file, "a\"b\n");
    quillon_test::write_file(first.config_arguments_file, "x\n");
    const std::string folder = first.run_dir;
    remove_configuration_files(&first);
    EXPECT_FALSE(fs::exists(folder));
    remove_configuration_files(&second);
    EXPECT_FALSE(fs::exists(second.config_list_file));
}

TEST_F(DialogHandshake, RunFolderThatCannotBeMadeStopsWithABox)
{
    Dialog_Handshake handshake;
    EXPECT_EQ(prepare_dialog_handshake(EXPORT_DIALOG, root + "/none/", &handshake),
              HANDSHAKE_SETUP_FAILED);
    EXPECT_EQ(only_box(), "Translation Error/0/Error - creating temporary folder '" + root +
                              "/none/kw_XXXXXX'|");
}

TEST_F(DialogHandshake, LoadOptionsFileThatCannotBeWrittenStopsWithItsBox)
{
    Dialog_Handshake handshake = prepared();
    handshake.load_options_file = root + "/none/load.txt";
    int result = 0;
    std::string text =
        messages_of(root + "/messages.log", [&] { result = open_load_options_file(&handshake); });
    EXPECT_EQ(result, HANDSHAKE_SETUP_FAILED);
    EXPECT_NE(text.find("Error writing to GUI load_options_file = '" + root + "/none/load.txt'\n"),
              std::string::npos)
        << text;
    EXPECT_EQ(only_box(), "Translation Error/0/Error - writing to GUI loadOptions_file '" + root +
                              "/none/load.txt'|");
    remove_configuration_files(&handshake);
}

TEST_F(DialogHandshake, LoadOptionsAreWrittenALineEach)
{
    Dialog_Handshake handshake = prepared();
    ASSERT_EQ(open_load_options_file(&handshake), 0);
    ASSERT_EQ(write_load_options(&handshake, {"/out/", "a b", "", "-1"}), 0);
    EXPECT_EQ(handshake.load_options, nullptr);
    EXPECT_EQ(read_all(handshake.load_options_file), "/out/\na b\n\n-1\n");
    remove_configuration_files(&handshake);
}

TEST_F(DialogHandshake, MissingLibraryAndLibraryWithoutEntryHaveTheirBoxes)
{
    Dialog_Handshake handshake = prepared();
    ASSERT_EQ(open_load_options_file(&handshake), 0);
    EXPECT_EQ(load_dialog_library(&handshake), HANDSHAKE_SETUP_FAILED);
    EXPECT_EQ(handshake.load_options, nullptr);
    EXPECT_EQ(
        only_box(),
        "Translation Error/0/Invalid installation - NO dialog panel found - contact Quillon\n|");

    write("inst/ugmenus/v2606/ug_customisations/application/OutboundPanel.dll", "no library");
    ASSERT_EQ(open_load_options_file(&handshake), 0);
    EXPECT_EQ(load_dialog_library(&handshake), HANDSHAKE_NO_ENTRY);
    EXPECT_EQ(handshake.load_options, nullptr);
    EXPECT_EQ(handshake.ufsta, nullptr);
    EXPECT_EQ(only_box(),
              "Translation Error/0/Error invoking Dialog Input panel - contact Quillon\n|");

    handshake.library_path.clear(); // no KW_INST or no version folder
    EXPECT_EQ(load_dialog_library(&handshake), HANDSHAKE_SETUP_FAILED);
    boxes();
    remove_configuration_files(&handshake);
}

TEST_F(DialogHandshake, LibraryInAFolderOfNonAsciiNameLoadsAndAnswers)
{
    install_doubles();
    // Deep enough to pass the 1,024 characters a wide path once had room for.
    std::string moved = root;
    for (int i = 0; i < 5; ++i) moved += "/" + std::string(230, static_cast<char>('a' + i));
    fs::create_directories(moved);
    moved += "/inst\xC3\xA9\xE2\x82\xAC/";
    fs::rename(root + "/inst", moved);
    setenv("KW_INST", moved.c_str(), 1);
    setenv("QUILLON_TEST_PANEL_LOG", (root + "/panel.log").c_str(), 1);
    setenv("QUILLON_TEST_PANEL_RESULT", "5", 1);
    Dialog_Handshake handshake = prepared();
    ASSERT_EQ(open_load_options_file(&handshake), 0);
    ASSERT_EQ(load_dialog_library(&handshake), 0) << only_box();
    ASSERT_NE(handshake.ufsta, nullptr);
    ASSERT_EQ(write_load_options(&handshake, {"line"}), 0);
    EXPECT_EQ(call_dialog(handshake), DIALOG_NO_OUTPUT_DIRECTORY);
    const std::string load = handshake.load_options_file;
    EXPECT_EQ(read_all(root + "/panel.log"),
              "ufsta " + load + " " + std::to_string(load.size()) + "\nline\n");
    remove_configuration_files(&handshake);
}

TEST_F(DialogHandshake, LoadOptionsThatDoNotReachTheDiskAreAFailure)
{
    if (!fs::exists("/dev/full")) GTEST_SKIP() << "no full device";
    Dialog_Handshake handshake = prepared();
    handshake.load_options = std::fopen("/dev/full", "w");
    ASSERT_NE(handshake.load_options, nullptr);
    EXPECT_EQ(write_load_options(&handshake, {"/out/", "a"}), HANDSHAKE_SETUP_FAILED);
    EXPECT_EQ(handshake.load_options, nullptr);
    EXPECT_EQ(only_box(), "Translation Error/0/Error - writing to GUI loadOptions_file '" +
                              handshake.load_options_file + "'|");
    remove_configuration_files(&handshake);
}

TEST_F(DialogHandshake, FailedListingWarnsAndGoesOn)
{
    Dialog_Handshake handshake = prepared();
    write("inst/bin/runvane.cmd", "not a program");
    EXPECT_NE(list_configurations(inst + "bin/runvane.cmd", "NX2606_CATIA", handshake), 0);
    EXPECT_EQ(only_box(), "Translation Error/0/Warning - Listing available configurations - "
                          "default args will be used|");
    remove_configuration_files(&handshake);
}

TEST_F(DialogHandshake, FailedDialogShowsItsTextAndRemovesTheConfigurationFiles)
{
    const struct {
        int result;
        const char* box;
    } cases[] = {{DIALOG_NO_OUTPUT_DIRECTORY,
                  "Translation Error/0/[ERR=5] - Specified output directory does not exist|"},
                 {DIALOG_CANCELLED, "Translation Error/0/Translation Cancelled by User|"},
                 {42, "boxes: 0"}};
    for (const auto& c : cases) {
        Dialog_Handshake handshake = prepared();
        quillon_test::write_file(handshake.config_list_file, "a\"b\n");
        quillon_test::write_file(handshake.load_options_file, "kept\n");
        const std::string folder = handshake.run_dir;
        EXPECT_EQ(end_failed_dialog(c.result, &handshake), c.result);
        EXPECT_EQ(only_box(), c.box);
        EXPECT_FALSE(fs::exists(folder));
        EXPECT_EQ(read_all(handshake.load_options_file), "kept\n");
    }
}

TEST_F(DialogHandshake, AnswerGivesLinesSixAndSevenCountingEmptyLines)
{
    const std::string path = write("answer.txt", "Translator\r\n/p/a.prt\n\n/o/a.model\r\n"
                                                 "progress_file\nMy Config\r\n12\r\nextra\n");
    // The empty third line is counted: the name stands on the sixth line of the file.
    Dialog_Answer answer = read_dialog_answer(path);
    EXPECT_TRUE(answer.read);
    EXPECT_EQ(answer.configuration, "My Config");
    EXPECT_TRUE(answer.has_index);
    EXPECT_EQ(answer.configuration_index, 12);

    answer = read_dialog_answer(write("short.txt", "a\nb\nc\nd\ne\nonly six\n"));
    EXPECT_EQ(answer.configuration, "only six");
    EXPECT_FALSE(answer.has_index);

    for (const char* index : {"seven", "3x", "99999999999", ""}) {
        answer = read_dialog_answer(write("bad.txt", std::string("1\n2\n3\n4\n5\nc\n") + index));
        EXPECT_FALSE(answer.has_index) << index;
    }
    answer = read_dialog_answer(write("neg.txt", "1\n2\n3\n4\n5\nc\n-1\n"));
    EXPECT_TRUE(answer.has_index);
    EXPECT_EQ(answer.configuration_index, -1);

    const std::string long_name(2000, 'c');
    answer = read_dialog_answer(write("long.txt", "1\n2\n3\n4\n5\n" + long_name + "\n8\n"));
    EXPECT_EQ(answer.configuration, long_name);
    EXPECT_EQ(answer.configuration_index, 8);

    answer = read_dialog_answer(root + "/none.txt");
    EXPECT_FALSE(answer.read);
    EXPECT_EQ(answer.configuration, "");
}

TEST_F(DialogHandshake, ChangedIndexIsRememberedAndCached)
{
    int remembered = -1;
    Dialog_Answer answer;
    answer.has_index = true;
    answer.configuration_index = 4;
    remember_configuration_index(answer, CACHE_EXPORT_CONFIG, &remembered);
    EXPECT_EQ(remembered, 4);
    const std::string cache = appdata + "/quillon/nx_exportConf.txt";
    ASSERT_EQ(read_all(cache), "4");

    // The same index leaves the cache file as it is.
    quillon_test::write_file(cache, "touched");
    remember_configuration_index(answer, CACHE_EXPORT_CONFIG, &remembered);
    EXPECT_EQ(read_all(cache), "touched");
    answer.has_index = false;
    answer.configuration_index = 9;
    remember_configuration_index(answer, CACHE_EXPORT_CONFIG, &remembered);
    EXPECT_EQ(remembered, 4);

    // Read while still -1, and only then.
    quillon_test::write_file(cache, "7");
    remembered = -1;
    read_remembered_index(CACHE_EXPORT_CONFIG, &remembered);
    EXPECT_EQ(remembered, 7);
    quillon_test::write_file(cache, "2");
    read_remembered_index(CACHE_EXPORT_CONFIG, &remembered);
    EXPECT_EQ(remembered, 7);
    quillon_test::write_file(cache, "junk");
    remembered = -1;
    read_remembered_index(CACHE_EXPORT_CONFIG, &remembered);
    EXPECT_EQ(remembered, -1);
}

} // namespace

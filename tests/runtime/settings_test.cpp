#include "catia4/read/reader_settings.h"
#include "runtime/settings.h"
#include "runtime/settings_tables.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "runtime/messages.h"

namespace {

const char* const progress_variables[] = {"KW_PROGRESS",
                                          "KW_PROGRESS_MESSAGE_HEADER",
                                          "KW_PROGRESS_MESSAGE_FOOTER",
                                          "KW_PROGRESS_MESSAGE_LIST_ENTS",
                                          "KW_PROGRESS_MESSAGE_READ_ENTS",
                                          "KW_PROGRESS_MESSAGE_WRITE_ENTS",
                                          "KW_PROGRESS_MESSAGE_ERRORS",
                                          "KW_PROGRESS_MESSAGE_WARNINGS",
                                          "KW_PROGRESS_MESSAGE_INFO",
                                          "KW_PROGRESS_MESSAGE_DEBUG",
                                          "KW_SCREEN_PRINT",
                                          "KW_PROGRESS_OPTIONS",
                                          "KW_PROGRESS_CLASSIFY",
                                          "KW_PROGRESS_XML"};

class Settings : public ::testing::Test {
protected:
    void SetUp() override { clear_environment(); }
    void TearDown() override
    {
        clear_environment();
        reset_run_settings();
    }
    static void clear_environment()
    {
        for (const char* v : progress_variables) unsetenv(v);
    }
    // Runs the whole pass over "program in out <keywords...>".
    static void run(std::vector<std::string> keywords)
    {
        std::vector<std::string> words = {"program", "in", "out"};
        words.insert(words.end(), keywords.begin(), keywords.end());
        std::vector<char*> argv;
        for (std::string& w : words) argv.push_back(w.data());
        setup_run_settings((int)argv.size(), argv.data(), 3);
    }
    // The same pass; returns what it printed on the standard output.
    static std::string run_printed(std::vector<std::string> keywords)
    {
        testing::internal::CaptureStdout();
        run(std::move(keywords));
        return testing::internal::GetCapturedStdout();
    }
};

// The ten file channels as a string of 0/1: errors warnings info debug read
// write options header footer list.
std::string file_channels()
{
    const Progress_Log& l = progress_log;
    int v[] = {l.errors_on,     l.warnings_on, l.info_on,   l.debug_on,  l.read_ents_on,
               l.write_ents_on, l.options_on,  l.header_on, l.footer_on, l.list_ents_on};
    std::string s;
    for (int x : v) s += x ? '1' : '0';
    return s;
}

TEST_F(Settings, DefaultsAfterAPass)
{
    progress_log.xml_mode = 1;
    run_status.read_status = 4;
    confirm_number = 3;
    run({});
    EXPECT_EQ(file_channels(), "1110111111");
    EXPECT_EQ(progress_log.screen_on, 1);
    EXPECT_EQ(progress_log.xml_mode, 0);
    EXPECT_EQ(progress_log.classify_mode, 0);
    EXPECT_EQ(progress_log.monitor_marker, 0);
    EXPECT_EQ(run_status.read_status, 0);
    EXPECT_EQ(confirm_number, 0);
    EXPECT_EQ(mainframe_model, 0);
}

TEST_F(Settings, EnvironmentPass)
{
    struct Case {
        std::vector<std::pair<const char*, const char*>> environment;
        const char* channels;
    };
    const Case cases[] = {
        {{{"KW_PROGRESS", "NONE"}}, "0000000000"},
        {{{"KW_PROGRESS", "NONE"}, {"KW_PROGRESS_MESSAGE_ERRORS", "ON"}}, "1000000000"},
        {{{"KW_PROGRESS_MESSAGE_DEBUG", "ON"}, {"KW_PROGRESS", "FULL"}}, "1111111111"},
        {{{"KW_PROGRESS", "FULL"}}, "1110111111"},
        {{{"KW_PROGRESS", "SUMMARY"}}, "1000001111"},
        {{{"KW_PROGRESS", "SUMMARY"}, {"KW_PROGRESS_MESSAGE_INFO", "ON"}}, "1010001111"},
        {{{"KW_PROGRESS", "summary"}}, "1110111111"},
        {{{"KW_PROGRESS_MESSAGE_INFO", "off"}}, "1110111111"},
        {{{"KW_PROGRESS_MESSAGE_DEBUG", "on"}}, "1110111111"},
        {{{"KW_PROGRESS_MESSAGE_INFO", "0"}}, "1110111111"},
        {{{"KW_PROGRESS_MESSAGE_INFO", "OFF"}, {"KW_PROGRESS_MESSAGE_LIST_ENTS", "OFF"}},
         "1100111110"},
    };
    for (const Case& c : cases) {
        clear_environment();
        std::string trace;
        for (auto& [name, value] : c.environment) {
            setenv(name, value, 1);
            trace += std::string(name) + "=" + value + " ";
        }
        SCOPED_TRACE(trace);
        run({});
        EXPECT_EQ(file_channels(), c.channels);
    }
}

TEST_F(Settings, EnvironmentModesAndScreen)
{
    setenv("KW_PROGRESS_XML", "ON", 1);
    setenv("KW_PROGRESS_CLASSIFY", "ON", 1);
    setenv("KW_SCREEN_PRINT", "OFF", 1);
    run({});
    EXPECT_EQ(progress_log.xml_mode, 1);
    EXPECT_EQ(progress_log.classify_mode, 1);
    EXPECT_EQ(progress_log.screen_on, 0);
}

TEST_F(Settings, KeywordsActLeftToRightAfterTheEnvironment)
{
    struct Case {
        std::vector<std::string> words;
        const char* channels;
    };
    const Case cases[] = {
        {{"noerrors"}, "0110111111"},
        {{"NOERRORS"}, "0110111111"},
        {{"NoErrors"}, "1110111111"},
        {{"summary", "readents"}, "1000101111"},
        {{"readents", "summary"}, "1000001111"},
        {{"noprogress", "debug"}, "0001000000"},
        {{"no_ent_messages"}, "1110001111"},
        {{"noreadents", "ent_messages"}, "1110111111"},
        {{"nowarnings", "noinfo", "nooptions", "noheader", "nofooter", "nolistents", "nowriteents"},
         "1000100000"},
    };
    for (const Case& c : cases) {
        std::string trace;
        for (const std::string& w : c.words) trace += w + " ";
        SCOPED_TRACE(trace);
        run(c.words);
        EXPECT_EQ(file_channels(), c.channels);
    }
    setenv("KW_PROGRESS_MESSAGE_DEBUG", "ON", 1);
    run({"nodebug"});
    EXPECT_EQ(progress_log.debug_on, 0);
}

TEST_F(Settings, ModeAndMarkerKeywords)
{
    run({"PROGRESS_XML", "classify", "noscreenprint", "progress_bar_rd"});
    EXPECT_EQ(progress_log.xml_mode, 1);
    EXPECT_EQ(progress_log.classify_mode, 1);
    EXPECT_EQ(progress_log.screen_on, 0);
    EXPECT_EQ(progress_log.monitor_marker, 11);
    run({"progress_bar"});
    EXPECT_EQ(progress_log.monitor_marker, 1);
    run({"PROGRESS_BAR_WR", "mvs", "viewer"});
    EXPECT_EQ(progress_log.monitor_marker, 21);
    EXPECT_EQ(mainframe_model, 1);
    EXPECT_EQ(viewer_mode, 1);
}

TEST_F(Settings, DebugLevelTakesOnlyANonZeroNumber)
{
    struct Case {
        std::vector<std::string> words;
        int level;
        int confirm; // shows whether the word after the level was left for the next turn
        const char* printed;
    };
    const Case cases[] = {
        {{"debug_level", "9"}, 9, 0, ""},
        {{"DEBUG_LEVEL", "21x"}, 21, 0, ""},
        {{"debug_level", "0"}, 10, 0, ""},
        {{"debug_level", "confirm", "4"}, 10, 4, ""},
        {{"debug_level"},
         10,
         0,
         "  DEBUG_LEVEL option specified with no number\n  Default level 10 assumed\n"},
        {{"debug_level", "5", "debug_level"},
         5,
         0,
         "  DEBUG_LEVEL option specified with no number\n  Default level 10 assumed\n"},
        {{"nodebug"}, 0, 0, ""},
    };
    for (const Case& c : cases) {
        std::string trace;
        for (const std::string& w : c.words) trace += w + " ";
        SCOPED_TRACE(trace);
        EXPECT_EQ(run_printed(c.words), c.printed);
        EXPECT_EQ(debug_level, c.level);
        EXPECT_EQ(progress_log.debug_on, c.level != 0 ? 1 : 0);
        EXPECT_EQ(confirm_number, c.confirm);
    }
}

TEST_F(Settings, SearchPathKeyword)
{
    run({"search_path", "/a;/b"});
    EXPECT_STREQ(search_path_option, "/a;/b");
    // A later value replaces an earlier one, whatever their lengths.
    run({"SEARCH_PATH", "/short", "search_path", "/a/much/longer/list;/of/folders"});
    EXPECT_STREQ(search_path_option, "/a/much/longer/list;/of/folders");

    // The value is taken whatever it is, so a keyword after it does not act.
    run({"search_path", "noerrors"});
    EXPECT_STREQ(search_path_option, "noerrors");
    EXPECT_EQ(progress_log.errors_on, 1);

    EXPECT_EQ(run_printed({"search_path", "/kept", "search_path"}), "  No search path given\n");
    EXPECT_STREQ(search_path_option, "/kept");
    EXPECT_EQ(run_status.read_status, 0);

    // Every pass starts again without one.
    run({});
    EXPECT_EQ(search_path_option, nullptr);
    run({"Search_Path", "/x"});
    EXPECT_EQ(search_path_option, nullptr);
}

TEST_F(Settings, ProgressFileKeywords)
{
    run({"progress_file", "/tmp/a.log"});
    EXPECT_STREQ(progress_log.progress_path, "/tmp/a.log");
    EXPECT_EQ(progress_log.append_progress, 0);
    run({"append_progress_file", "/tmp/b.log"});
    EXPECT_STREQ(progress_log.progress_path, "/tmp/b.log");
    EXPECT_EQ(progress_log.append_progress, 1);

    EXPECT_EQ(run_printed({"progress_file"}),
              "Error - 'progress_file' option specified but no filename supplied\n");
    EXPECT_EQ(run_status.read_status, 1);
    EXPECT_EQ(run_printed({"append_progress_file"}),
              "Error - 'append_progress_file' option specified but no filename supplied\n");
    EXPECT_EQ(run_status.read_status, 1);
    EXPECT_EQ(progress_log.append_progress, 0);

    // A path longer than the path buffer is refused, and the word is still
    // taken as the keyword's value (not read as a keyword of its own).
    std::string too_long(PROGRESS_PATH_SIZE, 'p');
    EXPECT_EQ(run_printed({"append_progress_file", too_long, "viewer"}),
              "Error - progress file name too long - ignored\n");
    EXPECT_EQ(run_status.read_status, 1);
    EXPECT_EQ(progress_log.append_progress, 0);
    EXPECT_STREQ(progress_log.progress_path, "/tmp/b.log");
    EXPECT_EQ(viewer_mode, 1);
}

TEST_F(Settings, ConfirmNumber)
{
    struct Case {
        std::vector<std::string> words;
        int expected;
    };
    const Case cases[] = {
        {{"confirm", "7"}, 7}, {{"CONFIRM", "3"}, 3},      {{"confirm"}, 1},
        {{"confirm", "0"}, 1}, {{"confirm", "-4"}, 1},     {{"confirm", "mask", "a.msk"}, 1},
        {{"Confirm", "5"}, 0}, {{"confirm", "12abc"}, 12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.words[0] + (c.words.size() > 1 ? " " + c.words[1] : ""));
        run(c.words);
        EXPECT_EQ(confirm_number, c.expected);
    }
}

TEST_F(Settings, CatiaReaderKeywords)
{
    struct Case {
        std::vector<std::string> words;
        int model, noshow, csg, facet;
        int confirm; // shows whether the word after the keyword was left for the next turn
        const char* printed;
    };
    const Case cases[] = {
        {{"model", "3"}, 3, 0, 0, 0, 0, ""},
        {{"MODEL", "12x"}, 12, 0, 0, 0, 0, ""},
        {{"model", "0"}, 1, 0, 0, 0, 0, ""},
        {{"model", "confirm", "4"}, 1, 0, 0, 0, 4, ""},
        {{"model"},
         1,
         0,
         0,
         0,
         0,
         "  MODEL option specified with no model number\n  Default model 1 assumed\n"},
        {{"model", "5", "model"},
         5,
         0,
         0,
         0,
         0,
         "  MODEL option specified with no model number\n  Default model 1 assumed\n"},
        {{"Model", "5"}, 1, 0, 0, 0, 0, ""},
        {{"noshow"}, 1, 1, 0, 0, 0, ""},
        {{"NOSHOW"}, 1, 1, 0, 0, 0, ""},
        {{"csg_entity", "-1"}, 1, 0, -1, 0, 0, ""},
        {{"CSG_ENTITY", "42"}, 1, 0, 42, 0, 0, ""},
        {{"csg_entity", "confirm", "2"}, 1, 0, 0, 0, 2, ""},
        {{"csg_entity"}, 1, 0, 0, 0, 0, ""},
        {{"facet_colour"}, 1, 0, 0, 1, 0, ""},
        {{"FACET_COLOUR", "no_facet_colour"}, 1, 0, 0, 0, 0, ""},
        {{"NO_FACET_COLOUR"}, 1, 0, 0, 0, 0, ""},
    };
    for (const Case& c : cases) {
        std::string trace;
        for (const std::string& w : c.words) trace += w + " ";
        SCOPED_TRACE(trace);
        EXPECT_EQ(run_printed(c.words), c.printed);
        EXPECT_EQ(catia_model_number, c.model);
        EXPECT_EQ(noshow_option, c.noshow);
        EXPECT_EQ(csg_entity, c.csg);
        EXPECT_EQ(facet_colour_option, c.facet);
        EXPECT_EQ(confirm_number, c.confirm);
    }
    // A pass starts again from the defaults.
    run({"model", "7", "noshow", "csg_entity", "9", "facet_colour", "mvs"});
    EXPECT_EQ(mainframe_model, 1);
    run({});
    EXPECT_EQ(catia_model_number, 1);
    EXPECT_EQ(noshow_option, 0);
    EXPECT_EQ(csg_entity, 0);
    EXPECT_EQ(facet_colour_option, 0);
    EXPECT_EQ(mainframe_model, 0);
}

} // namespace

// ---- keyword tables of the subsystems ----

namespace {

int table_probe_value = 0;
int table_probe_environment_runs = 0;

void reset_table_probe()
{
    table_probe_value = 7;
}

void table_probe_environment()
{
    ++table_probe_environment_runs;
}

int table_probe_keyword(int word_count, char** words, int* position)
{
    if (!settings_keyword_is(words[*position], "probe_value")) return 0;
    if (*position + 1 < word_count) {
        table_probe_value = settings_lenient_int(words[*position + 1]);
        *position += 1;
    }
    return 1;
}

const Settings_Table probe_table = {"probe", 1000, reset_table_probe, table_probe_environment,
                                    table_probe_keyword};

} // namespace

TEST(SettingsTables, RegisteredTableTakesPartInEveryPass)
{
    ASSERT_EQ(register_settings_table(&probe_table), 0);
    ASSERT_EQ(register_settings_table(&probe_table), 0); // kept once
    int seen = 0;
    for (int n = 0; n < settings_table_count(); ++n) seen += settings_table_at(n) == &probe_table;
    EXPECT_EQ(seen, 1);
    // The highest order comes last.
    EXPECT_EQ(settings_table_at(settings_table_count() - 1), &probe_table);
    EXPECT_EQ(settings_table_at(settings_table_count()), nullptr);

    table_probe_value = 0;
    int runs = table_probe_environment_runs;
    std::vector<std::string> args = {"prog", "in", "out", "PROBE_VALUE", "42", "model", "3"};
    std::vector<char*> words;
    for (std::string& a : args) words.push_back(a.data());
    setup_run_settings((int)words.size(), words.data(), 3);
    EXPECT_EQ(table_probe_environment_runs, runs + 1);
    EXPECT_EQ(table_probe_value, 42);
    EXPECT_EQ(catia_model_number, 3); // the reader's table is gathered too
    reset_run_settings();
    EXPECT_EQ(table_probe_value, 7);
    EXPECT_EQ(catia_model_number, 1);
}

namespace {

// Two tables owning "shared_word": the first takes no value, the second one value.
int shared_plain = 0, shared_value = 0;
void reset_shared()
{
    shared_plain = shared_value = 0;
}
int shared_plain_keyword(int, char** words, int* position)
{
    if (!settings_keyword_is(words[*position], "shared_word")) return 0;
    shared_plain = 1;
    return 1;
}
int shared_value_keyword(int word_count, char** words, int* position)
{
    if (!settings_keyword_is(words[*position], "shared_word")) return 0;
    if (*position + 1 < word_count) shared_value = settings_lenient_int(words[++*position]);
    return 1;
}
const Settings_Table shared_plain_table = {"shared plain", 998, reset_shared, nullptr,
                                           shared_plain_keyword};
const Settings_Table shared_value_table = {"shared value", 999, reset_shared, nullptr,
                                           shared_value_keyword};

} // namespace

TEST(SettingsTables, AKeywordReachesEveryTableThatOwnsIt)
{
    ASSERT_EQ(register_settings_table(&shared_plain_table), 0);
    ASSERT_EQ(register_settings_table(&shared_value_table), 0);
    std::vector<std::string> args = {"prog", "in", "out", "shared_word", "5", "model", "4"};
    std::vector<char*> words;
    for (std::string& a : args) words.push_back(a.data());
    setup_run_settings((int)words.size(), words.data(), 3);
    EXPECT_EQ(shared_plain, 1);
    EXPECT_EQ(shared_value, 5);
    EXPECT_EQ(catia_model_number, 4) << "read on after the value the second table took";
    reset_run_settings();
}

TEST(SettingsTables, RefusesTableWithoutReset)
{
    const Settings_Table broken = {"broken", 0, nullptr, nullptr, nullptr};
    EXPECT_EQ(register_settings_table(&broken), -1);
    EXPECT_EQ(register_settings_table(nullptr), -1);
}

TEST(SettingsTables, SwitchRowsSetTheirOptionInEitherSpelling)
{
    int mode = -1, other = -1;
    const Settings_Switch rows[] = {
        {"on_word", &mode, 1}, {"off_word", &mode, 0}, {"x", &other, 7}};
    struct Case {
        const char* word;
        bool matched;
        int mode, other;
    } cases[] = {{"on_word", true, 1, -1},  {"OFF_WORD", true, 0, -1}, {"Off_Word", false, -1, -1},
                 {"on_wor", false, -1, -1}, {"X", true, -1, 7},        {"", false, -1, -1}};
    for (const Case& c : cases) {
        mode = other = -1;
        EXPECT_EQ(apply_settings_switch(rows, 3, c.word), c.matched) << c.word;
        EXPECT_EQ(mode, c.mode) << c.word;
        EXPECT_EQ(other, c.other) << c.word;
    }
}

TEST(SettingsTables, NumberWordsStartWithADigitAfterSignAndPoint)
{
    const std::pair<const char*, bool> cases[] = {{"12", true}, {"-0.5", true}, {"+.5", true},
                                                  {".5", true}, {"-.", false},  {"abc", false},
                                                  {"", false},  {"e5", false},  {"+-1", false}};
    for (const auto& [word, expected] : cases)
        EXPECT_EQ(settings_number_word(word), expected) << word;
    EXPECT_FALSE(settings_number_word(nullptr));
}

// hosttov4's command line: the usage check, the reset before each parse, the five passes over a
// word, and each run and log keyword reaching the setting its reader or writer reads.
#include <climits>
#include <cstring>
#include <functional>

#include "addin/options/addin_settings.h"
#include "catia4/read/driver_settings.h"
#include "catia4/write/write_settings.h"
#include "programs/hosttov4/nxv4_keywords.h"
#include "store_ops/neutral_file/writer_settings.h"
#include "tests/programs/hosttov4/nxv4_test_support.h"

namespace {

const Addin_Run_Options& run = addin_options.run;
const Progress_Log& log = progress_log;

struct Reach_Case {
    std::vector<std::string> words;
    std::function<double()> setting;
    double expected;
};

#define AT(expr) [] { return static_cast<double>(expr); }

// The channels that summary turns on, and those it turns off.
int header_group()
{
    return log.header_on + log.footer_on + log.list_ents_on + log.errors_on + log.options_on;
}
int detail_group()
{
    return log.read_ents_on + log.write_ents_on + log.debug_on + log.info_on + log.warnings_on;
}

const Reach_Case reach_cases[] = {
    {{"units", "inches"}, AT(units_factor), 25.4},
    {{"units", "METRES"}, AT(units_factor), 1000},
    {{"units", "Metres"}, AT(units_factor), 1}, // neither spelling: no number, invalid
    {{"units", "2.5"}, AT(units_factor), 2.5},
    {{"unit", "0"}, AT(units_factor), 1},
    {{"UNITS", "-4"}, AT(units_factor), 1},
    {{"units", "inf"}, AT(units_factor), 1}, // no real number: invalid
    {{"units", "1e999"}, AT(units_factor), 1},
    {{"scale", "250"}, AT(run.scale_factor), 250},
    {{"scale", "nan"}, AT(run.scale_factor), 1000},
    {{"SCALE", "0"}, AT(run.scale_factor), 1000},
    {{"from", "12abc"}, AT(addin_options.assembly.from), 12},
    {{"from", "-3"}, AT(addin_options.assembly.from), -1},
    {{"to", "abc"}, AT(addin_options.assembly.to), 0},
    // Numbers past an int's range are held at its ends, never cut to another number.
    {{"from", "4294967297"}, AT(addin_options.assembly.from), INT_MAX},
    {{"to", "-4294967297"}, AT(addin_options.assembly.to), -1},
    {{"confirm", "-4294967295"}, AT(confirm_number), 1},
    {{"debug_level", "4294967296"}, AT(debug_level), INT_MAX},
    {{"TO", "5"}, AT(addin_options.assembly.to), 5},
    {{"confirm"}, AT(confirm_number), 1},
    {{"confirm", "0"}, AT(confirm_number), 1},
    {{"confirm", "4"}, AT(confirm_number), 4},
    {{"CONFIRM", "-2"}, AT(confirm_number), 1},
    {{"confirm", "mask", "m"}, AT(confirm_number), 1}, // the next word is taken whatever it is
    {{"quiet"}, AT(quiet_mode), 1},
    {{"QUIET"}, AT(quiet_mode), 1},
    {{"Quiet"}, AT(quiet_mode), 0},
    {{"quiet", "verbose"}, AT(quiet_mode), 0},
    {{"max_nerr", "7"}, AT(catia_write_settings.max_nerr), 7},
    {{"max_nerr", "7"}, AT(run.max_nerr), 7},
    {{"max_nerr", "9", "max_nerr"}, AT(catia_write_settings.max_nerr + run.max_nerr), 100},
    {{"print_mask"}, AT(run.print_mask), PRINT_MASK_TABLE},
    {{"PRINT_MASK_LAYER"}, AT(run.print_mask), PRINT_MASK_LAYERS},
    {{"print_mask_all"}, AT(run.print_mask), PRINT_MASK_OFF},
    {{"Print_mask"}, AT(run.print_mask), PRINT_MASK_OFF},
    {{"no_level0_msg"}, AT(run.level0_messages), 0},
    {{"NO_LEVEL0_MSG"}, AT(run.level0_messages), 0},
    {{"alt_messages_off"}, AT(run.alt_messages), 0},
    {{"ALT_MESSAGES_OFF"}, AT(run.alt_messages), 0},
    {{"alt_messages_offx"}, AT(run.alt_messages), 1},
    {{"no_ent_messages"},
     AT(catia4_driver_settings.entity_messages + log.read_ents_on + log.write_ents_on),
     0},
    {{"NO_ENT_MESSAGES", "ent_messages"},
     AT(catia4_driver_settings.entity_messages + log.read_ents_on + log.write_ents_on),
     3},
    {{"debug_level", "0"}, AT(debug_level), 1},
    {{"debug_level", "3"}, AT(debug_level), 3},
    {{"DEBUG_LEVEL"}, AT(debug_level), 0},
    {{"noprogress"}, AT(header_group() + detail_group()), 0},
    {{"noprogress"}, AT(log.screen_on), 1},
    {{"summary", "debug"}, AT(header_group() + 10 * log.debug_on), 15},
    {{"summary", "debug"}, AT(detail_group()), 1},
    {{"noheader", "header"}, AT(log.header_on), 1},
    {{"NOINFO"}, AT(log.info_on), 0},
    {{"progress_xml"}, AT(log.xml_mode), 1},
    {{"noscreenprint"}, AT(log.screen_on), 0},
    {{"classify"}, AT(log.classify_mode), 1},
};

TEST_F(Nxv4Test, EachRunKeywordReachesItsSetting)
{
    for (const Reach_Case& k : reach_cases) {
        ASSERT_EQ(parse(k.words), 0);
        std::string words;
        for (const std::string& w : k.words) words += w + " ";
        EXPECT_DOUBLE_EQ(k.setting(), k.expected) << words;
    }
}

struct Message_Case {
    std::vector<std::string> words;
    const char* message;
    int read_status;
};

const Message_Case message_cases[] = {
    {{"units"}, "Error - Units option specified but no value supplied\n", 1},
    {{"units", "0"}, "Error - Units value invalid - 0\n", 0},
    {{"scale"}, "Error - Scale option specified but no value supplied\n", 1},
    {{"scale", "-1"}, "Error - Scale value invalid - -1\n", 0},
    {{"from"}, "Error - FROM option specified but no value supplied\n", 1},
    {{"from", "-3"}, "Error - FROM parameter invalid - -3\n", 0},
    {{"to"}, "Error - TO option specified but no value supplied\n", 1},
    {{"to", "-1"}, "Error - TO parameter invalid - -1\n", 0},
    {{"mask"}, "MASK option specified with no file defined\n", 0},
    {{"progress_file"}, "Error - 'progress_file' option specified but no filename supplied\n", 1},
    {{"APPEND_PROGRESS_FILE"},
     "Error - 'append_progress_file' option specified but no filename supplied\n",
     1},
    {{"env_file"}, "Error - 'env_file' option specified but no filename supplied\n", 1},
    {{"search_path"}, "  No search path given\n", 0},
    {{"alt_messages_dir"}, "ALT_MESSAGES_DIR argument specified with no name - ignored\n", 0},
    {{"debug_level"}, "DEBUG_LEVEL option specified with no value\n", 0},
    // The parser's own messages are not the screen channel's: noscreenprint keeps them.
    {{"noscreenprint", "units"}, "Error - Units option specified but no value supplied\n", 1},
};

TEST_F(Nxv4Test, MissingAndInvalidValuesSayWhichAndSomeSetTheReadStatus)
{
    for (const Message_Case& k : message_cases) {
        ASSERT_EQ(parse(k.words), 0);
        EXPECT_EQ(screen, k.message) << k.words[0];
        EXPECT_EQ(run_status.read_status, k.read_status) << k.words[0];
    }
    // debug_level's message is the screen channel's: noscreenprint before it silences it.
    parse({"noscreenprint", "debug_level"});
    EXPECT_EQ(screen, "");
}

struct Take_Case {
    Nxv4_Pass pass;
    std::vector<std::string> words; // the keyword and what follows it
    int taken;                      // words the keyword takes after itself
};

// Whether the word after a keyword is taken (and so not tested as a keyword by this pass's
// successors at the next position) or left to be read as the next keyword.
const Take_Case take_cases[] = {
    {NXV4_PASS_A, {"units", "mm"}, 0},
    {NXV4_PASS_A, {"units", "2.5"}, 1},
    {NXV4_PASS_A, {"units", "0"}, 0},
    {NXV4_PASS_A, {"scale", "3"}, 1},
    {NXV4_PASS_A, {"scale", "x"}, 0},
    {NXV4_PASS_A, {"from", "-3"}, 0},
    {NXV4_PASS_A, {"from", "4"}, 1},
    {NXV4_PASS_A, {"confirm", "x"}, 1},
    {NXV4_PASS_A, {"max_nerr", "x"}, 1},
    {NXV4_PASS_A, {"mask", "noprogress"}, 1},
    {NXV4_PASS_A, {"env_file", "e"}, 1},
    {NXV4_PASS_A, {"equip_id", "e"}, 0},
    {NXV4_PASS_A, {"search_path", "p"}, 1},
    {NXV4_PASS_A, {"alt_messages_dir", "d"}, 1},
    {NXV4_PASS_A, {"alt_messages_off", "d"}, 0},
    {NXV4_PASS_A, {"progress_file", "p"}, 1},
    {NXV4_PASS_D, {"debug_level", "x"}, 1},
};

TEST_F(Nxv4Test, ValueRulesTakeOrLeaveTheNextWord)
{
    for (const Take_Case& k : take_cases) {
        std::vector<std::string> words = {"hosttov4", "in.prt", "out.model", "TITLE"};
        words.insert(words.end(), k.words.begin(), k.words.end());
        std::vector<char*> argv;
        for (std::string& w : words) argv.push_back(w.data());
        Option_Cursor c{static_cast<int>(argv.size()), argv.data(), NXV4_FIRST_KEYWORD, mask_name,
                        nullptr};
        const Keyword_Rule* rule = matching_rule(nxv4_run_rows(k.pass), c.word());
        ASSERT_NE(rule, nullptr) << k.words[0];
        testing::internal::CaptureStdout();
        rule->apply(c);
        testing::internal::GetCapturedStdout();
        EXPECT_EQ(c.position - NXV4_FIRST_KEYWORD, k.taken) << k.words[0] << " " << k.words[1];
    }
}

TEST_F(Nxv4Test, AWordTakenAsAValueIsStillTestedByTheLaterPasses)
{
    parse({"mask", "noprogress"});
    EXPECT_STREQ(mask_name, "noprogress");
    EXPECT_EQ(header_group() + detail_group(), 0);
    parse({"env_file", "noheader"});
    EXPECT_STREQ(run.env_file, "noheader");
    EXPECT_EQ(log.header_on, 0);
    // Pass A's value is pass D's keyword at the same position.
    parse({"mask", "debug_level", "6"});
    EXPECT_STREQ(mask_name, "debug_level");
    EXPECT_EQ(debug_level, 6);
}

// The tag names the writer writes are the part's names: without them, no tags, whatever a word
// after read the tag switch back on.
TEST_F(Nxv4Test, NamesNotReadTurnTheTagNamesOffAfterTheLoop)
{
    struct Case {
        std::vector<std::string> words;
        bool use_tag;
    };
    const Case cases[] = {
        {{}, true},
        {{"no_read_name"}, false},
        {{"no_read_name", "use_tag"}, false},
        {{"no_read_name", "read_name"}, true},
        {{"no_use_tag", "use_tag"}, true},
    };
    for (const Case& k : cases) {
        parse(k.words);
        EXPECT_EQ(catia_write_settings.use_tag, k.use_tag) << k.words.size();
    }
}

// The writer names detail models and structure items after the assembly option.
TEST_F(Nxv4Test, ConcatAssyReachesTheWriter)
{
    const std::pair<std::vector<std::string>, bool> cases[] = {
        {{}, false},
        {{"contained"}, true},
        {{"CONCAT_ASSY"}, true},
        {{"concat_assy", "no_concat_assy"}, false},
    };
    for (const auto& [words, on] : cases) {
        parse(words);
        EXPECT_EQ(catia_write_settings.concat_assy, on) << words.size();
    }
}

TEST_F(Nxv4Test, TextValuesAreHeldWhole)
{
    parse({"-mF", "b.msk"});
    EXPECT_STREQ(mask_name, "b.msk");
    parse({"mask", "a.msk", "env_file", "site.env", "equip_id", "search_path", "/parts:/lib",
           "alt_messages_dir", "/msgs", "progress_file", "/tmp/p.log"},
          {}, "/data/bracket.prt");
    EXPECT_STREQ(mask_name, "a.msk");
    EXPECT_STREQ(run.env_file, "site.env");
    EXPECT_STREQ(run.equip_id, "/data/bracket.prt");
    ASSERT_NE(search_path_option, nullptr);
    EXPECT_STREQ(search_path_option, "/parts:/lib");
    EXPECT_EQ(run.alt_messages_dir, "/msgs");
    EXPECT_STREQ(log.progress_path, "/tmp/p.log");
    EXPECT_EQ(log.append_progress, 0);
    parse({"APPEND_PROGRESS_FILE", "/tmp/q.log"});
    EXPECT_STREQ(log.progress_path, "/tmp/q.log");
    EXPECT_EQ(log.append_progress, 1);
}

struct Long_Case {
    const char* keyword;
    size_t room; // the field's bytes, its terminating zero included
    std::function<const char*(const char* mask)> field;
    const char* message;
    int read_status;
};

// A name from the command line that does not fit its field is refused whole, the word still
// consumed: never cut into another name, never written past the field.
TEST_F(Nxv4Test, NamesLongerThanTheirFieldsAreRefusedWhole)
{
    const Long_Case cases[] = {
        {"mask", NXV4_MASK_NAME_SIZE, [](const char* m) { return m; },
         "Error - mask file name too long - ignored\n", 0},
        {"env_file", sizeof run.env_file, [](const char*) { return run.env_file; },
         "Error - env_file name too long - ignored\n", 1},
    };
    for (const Long_Case& k : cases) {
        const std::string fits(k.room - 1, 'a'), too_long(k.room, 'b');
        parse({k.keyword, fits});
        EXPECT_EQ(std::strlen(k.field(mask_name)), k.room - 1) << k.keyword;
        EXPECT_EQ(screen, "") << k.keyword;
        parse({k.keyword, too_long, "quiet"});
        EXPECT_STREQ(k.field(mask_name), "") << k.keyword;
        EXPECT_EQ(screen, k.message) << k.keyword;
        EXPECT_EQ(run_status.read_status, k.read_status) << k.keyword;
        EXPECT_EQ(quiet_mode, 1) << k.keyword; // the word after the name is the next keyword
    }
    // equip_id copies the part name, which nothing bounds.
    const std::string fits(sizeof run.equip_id - 1, 'p'), too_long(sizeof run.equip_id, 'q');
    parse({"equip_id"}, {}, fits.c_str());
    EXPECT_EQ(std::strlen(run.equip_id), fits.size());
    parse({"equip_id"}, {}, too_long.c_str());
    EXPECT_STREQ(run.equip_id, "");
    EXPECT_EQ(screen, "Error - equip_id name too long - ignored\n");
}

TEST_F(Nxv4Test, ThreePositionalArgumentsLeaveEverySettingAtItsDefault)
{
    parse({"confirm",
           "3",
           "search_path",
           "/p",
           "units",
           "2",
           "mask",
           "m",
           "quiet",
           "env_file",
           "e",
           "equip_id",
           "scale",
           "9",
           "from",
           "1",
           "to",
           "2",
           "print_mask",
           "max_nerr",
           "4",
           "alt_messages_off",
           "no_level0_msg",
           "no_ent_messages",
           "debug_level",
           "5",
           "summary",
           "progress_xml",
           "units"});
    ASSERT_EQ(run_status.read_status, 1);
    ASSERT_EQ(parse({}), 0);
    EXPECT_EQ(screen, "");
    EXPECT_EQ(run_status.read_status, 0);
    EXPECT_EQ(confirm_number, 0);
    EXPECT_EQ(search_path_option, nullptr);
    EXPECT_EQ(units_factor, 1.0);
    EXPECT_STREQ(mask_name, "");
    EXPECT_EQ(quiet_mode, 0);
    EXPECT_STREQ(run.env_file, "");
    EXPECT_STREQ(run.equip_id, "");
    EXPECT_EQ(run.scale_factor, 1000.0);
    EXPECT_EQ(addin_options.assembly.from, -1);
    EXPECT_EQ(addin_options.assembly.to, -1);
    EXPECT_EQ(run.print_mask, PRINT_MASK_OFF);
    EXPECT_EQ(run.max_nerr, 50);
    EXPECT_EQ(catia_write_settings.max_nerr, 50);
    EXPECT_EQ(run.alt_messages + run.level0_messages + catia4_driver_settings.entity_messages, 3);
    EXPECT_EQ(debug_level, 0);
    EXPECT_EQ(header_group() + detail_group(), 9); // every channel on but debug
    EXPECT_EQ(log.xml_mode + log.classify_mode, 0);
    EXPECT_EQ(log.screen_on, 1);
}

TEST_F(Nxv4Test, FewerThanThreePositionalArgumentsGiveTheUsageAndChangeNothing)
{
    parse({"confirm", "9"});
    std::vector<std::string> words = {"hosttov4", "in.prt", "out.model"};
    std::vector<char*> argv;
    for (std::string& w : words) argv.push_back(w.data());
    for (const bool addin : {false, true}) {
        testing::internal::CaptureStdout();
        EXPECT_EQ(parse_nx_to_catia_options(3, argv.data(), mask_name, Nxv4_Parse_Options{addin}),
                  1);
        EXPECT_EQ(testing::internal::GetCapturedStdout(),
                  addin ? "  Usage - hosttov4 UG-FILE catia_file_name CATIA_TITLE \n"
                        : "  Usage - hosttov4 NX-FILE catia_file_name CATIA_TITLE \n");
        EXPECT_EQ(confirm_number, 9);
    }
}

TEST_F(Nxv4Test, TheAddinVariantIsAFlagOfEachParse)
{
    parse({}, Nxv4_Parse_Options{true});
    EXPECT_TRUE(nxv4_addin_variant);
    parse({});
    EXPECT_FALSE(nxv4_addin_variant);
}

} // namespace

namespace {

// The texts a row answers to: the text itself, or each text of a prefix list.
std::vector<std::string> row_words(const Keyword_Rule& rule)
{
    if (rule.match != PREFIX_LIST) return {rule.text};
    std::vector<std::string> words;
    for (const char* p = rule.text; *p != '\0'; p += std::strlen(p) + 1) words.push_back(p);
    return words;
}

// Every keyword of every pass as the last word, before an empty word and before a negative
// number: the parse reads no word past the end (the sanitizers watch) and always returns 0.
TEST_F(Nxv4Test, EveryKeywordAtTheEndOfTheLineOrBeforeAnOddWordIsSafe)
{
    using Rows = Keyword_Table_View (*)(Nxv4_Pass);
    int tried = 0;
    for (int p = 0; p < NXV4_PASS_COUNT; ++p)
        for (Rows rows : {nxv4_run_rows, nxv4_reading_rows, nxv4_output_rows}) {
            const Keyword_Table_View view = rows(static_cast<Nxv4_Pass>(p));
            for (size_t r = 0; r < view.count; ++r)
                for (const std::string& w : row_words(view.rows[r]))
                    for (const std::vector<std::string>& words :
                         {std::vector<std::string>{w}, {w, ""}, {w, "-1", "x"}}) {
                        EXPECT_EQ(parse(words), 0) << w;
                        ++tried;
                    }
        }
    EXPECT_GT(tried, 300);
}

} // namespace

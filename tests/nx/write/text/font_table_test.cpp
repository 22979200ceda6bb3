// The font mapping file (its lines, the once-per-run read, its messages) and the NX font of a
// ZID font by the writer's font mode, added to the part's font table.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "nx/write/text/font_table.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_notes.h"
#include "tests/nx/write/utilities/writer_fixture.h"

namespace font_table_test {

using writer_test::has;
using writer_test::occurrences;

// Cleared before and after each test, so that neither the caller's shell nor an earlier test
// decides which font a case gets.
const char* const FONT_VARIABLES[] = {"KW_DEFAULT_FONT", "KWL_TFONT_DEBUG", "KW_TFONT_FILE"};

// The font mapping lives in state that outlasts a single call: the settings, the table read from
// the file, the run's font mode and the fonts NX is told to refuse. The fixture puts the variables
// and the mapping back around each test, and its helpers give the tests one log channel, one
// parsed table or one mapped name at a time.
class Font_Table_Test : public writer_test::Writer_Test {
protected:
    void SetUp() override
    {
        for (const char* v : FONT_VARIABLES) unsetenv(v);
        Writer_Test::SetUp();
        // The mapping file is read once and its table kept, so without this reset a test would be
        // answered from the table of the one before it.
        reset_font_mapping();
    }
    void TearDown() override
    {
        nx_refuse_font(nullptr);
        Writer_Test::TearDown();
        for (const char* v : FONT_VARIABLES) unsetenv(v);
        // The variables are unset by now, so this reading takes the values that a test had set
        // back out of the writer's settings.
        read_nx_write_environment();
        reset_font_mapping();
    }

    // What the call writes on one channel of the progress file, the others off.
    std::string on_channel(int Progress_Log::*channel, const std::function<void()>& call)
    {
        // All four switches go off before the chosen one goes on, so the text returned can be
        // compared whole, without lines of another channel in it.
        progress_log.errors_on = progress_log.warnings_on = 0;
        progress_log.info_on = progress_log.debug_on = 0;
        progress_log.*channel = 1;
        const std::string out = messages(call);
        reset_progress_log_switches();
        // The reset is followed by switching debug on, so a test goes on with the debug channel
        // open whichever channel was captured.
        progress_log.debug_on = 1;
        return out;
    }

    // The table the text's lines give in the mode, with what they warn.
    Font_Map_Table read_lines(const std::string& text, int mode, std::string* warnings)
    {
        // The reader gets the bare name "fonts.map" for its messages while the file is opened by
        // its full path. The expected warnings therefore hold no directory that changes from run
        // to run.
        const std::string p = file("fonts.map", text);
        Font_Map_Table table;
        *warnings = on_channel(&Progress_Log::warnings_on, [&] {
            FILE* f = fopen(p.c_str(), "r");
            // A failed ASSERT leaves only the lambda. read_lines still returns its table then,
            // with nothing read into it.
            ASSERT_NE(f, nullptr);
            read_font_mapping_lines(f, "fonts.map", mode, &table);
            fclose(f);
        });
        return table;
    }

    // Sets the file directly in the settings, as if it had come from the command line or, with
    // NX_TFONT_ENVIRONMENT, from the variable. Once a file has been read, reset_font_mapping must
    // be called as well, or the earlier table goes on answering.
    void use_file(const std::string& p, int mode = NX_TFONT_KEYWORD)
    {
        nx_write_settings.tfont_file = p;
        nx_write_settings.tfont_mode = mode;
    }

    // The NX name of the font (add 0), the name given as a modifiable copy.
    static std::string name_of(int number, const char* name = "")
    {
        // map_text_font_ug may lower-case the name in the caller's buffer, so a literal can't be
        // passed. Names of more than 63 characters would be cut here.
        char copy[64];
        snprintf(copy, sizeof copy, "%s", name);
        char nx_name[NX_FONT_NAME_SIZE];
        // Filled without a terminator, so the comparison holds only if the call writes the whole
        // name and its closing null itself.
        memset(nx_name, 'z', sizeof nx_name);
        EXPECT_EQ(map_text_font_ug(number, copy, nx_name, 0), 0);
        return nx_name;
    }

    // The position of the font in the displayed part's font table, or -1 when NX does not add it.
    // The tests compare it with the answer of map_text_font_ug for the same font, which relies on
    // a font added twice keeping one position, whichever of the two calls runs first.
    static int add_position(const char* name)
    {
        tag_t table = NULL_TAG;
        UF_OBJ_cycle_objs_in_part(UF_PART_ask_display_part(), UF_font_table_type, &table);
        int font = 0;
        return UF_UGFONT_add_font(table, name, &font) == 0 ? font : -1;
    }
};

// In mode 0 the first word is a CADDS font number. The comment and the empty line pass without a
// word, 'x1' fails on its first character and 45 on the limit of 29, which leaves the line for
// font 3, stored in lower case.
TEST_F(Font_Table_Test, BadLinesAreWarnedAndSkipped)
{
    std::string w;
    const Font_Map_Table t = read_lines("# comment\n3 Cadds_Font\nx1 other\n45 big\n\n", 0, &w);
    ASSERT_EQ(t.count, 1);
    EXPECT_STREQ(t.entries[0].source, "3");
    EXPECT_STREQ(t.entries[0].target, "cadds_font");
    EXPECT_EQ(w, "Warning - CADDS text font error in user supplied mapping file 'fonts.map'\n"
                 "        - non digit 'x' in cadds font id 'x1'\n"
                 "        - line ignored\n"
                 "Warning - CADDS numeric text font id supplied (45) in mapping file (fonts.map)\n"
                 "          is greater than max allowable (29) - line ignored\n");
}

// Mode 5 takes the first word as a name, mode 0 as a number. Sources of up to 15 and targets of up
// to 47 characters are stored; one character more refuses the line instead of cutting the word.
// Leading blanks, tabs, further words and a closing carriage return do no harm.
TEST_F(Font_Table_Test, LinesWithoutTwoWordsOrWithWordsTooLongAreInvalid)
{
    const std::string source15(15, 's'), source16(16, 's');
    const std::string target47(47, 't'), target48(48, 't');
    struct Case {
        std::string line;
        int mode;
        bool stored;
    };
    const Case cases[] = {
        {"Single", 5, false},
        {"  \t ", 5, false},
        {source15 + " " + target47, 5, true},
        {source16 + " a", 5, false},
        {"a " + target48, 5, false},
        {"  DSUS\tLeroy extra words\r", 5, true},
        {"12 x", 0, true},
        {"-3 x", 0, false},
        {"29 last", 0, true},
        {"30 beyond", 0, false},
        {"99999999999999 big", 0, false},
    };
    for (const Case& c : cases) {
        std::string w;
        const Font_Map_Table t = read_lines(c.line + "\n", c.mode, &w);
        EXPECT_EQ(t.count, c.stored ? 1 : 0) << c.line;
        if (c.stored) {
            // Only stored lines must be silent; the wording for some of the refused ones is
            // checked after the loop.
            EXPECT_EQ(w, "") << c.line;
        }
    }
    std::string w;
    read_lines("Single\n", 5, &w);
    // The warning quotes the line after it has been lower-cased: 'Single' in the file is 'single'
    // here.
    EXPECT_EQ(w, "Warning - Invalid line 'single' in supplied font file ignored\n");
    read_lines("a " + target48 + "\n", 5, &w);
    EXPECT_EQ(w, "Warning - Invalid line 'a " + target48 + "' in supplied font file ignored\n");
    const Font_Map_Table t = read_lines("  DSUS\tLeroy extra\n", 5, &w);
    EXPECT_STREQ(t.entries[0].source, "dsus");
    EXPECT_STREQ(t.entries[0].target, "leroy");
    read_lines("99999999999999 big\n", 0, &w);
    // A number too big for an int is held at 2147483647, the largest int, and so fails the limit
    // of 29 like any other large number instead of wrapping round to a small one.
    EXPECT_TRUE(has(w, "supplied (2147483647) in mapping file")) << w;
}

TEST_F(Font_Table_Test, TheHundredFirstEntryEndsTheReading)
{
    std::string text = "# fonts\n";
    // The remainder keeps every id within 1 to 29, so no line is refused for its number. The ids
    // repeat after 29 lines, and a repeated id still takes an entry of its own: i = 99 has id 13
    // and lands in entries[99].
    for (int i = 0; i < 120; ++i)
        text += std::to_string(i % 29 + 1) + " font" + std::to_string(i) + "\n";
    std::string w;
    const Font_Map_Table t = read_lines(text, 0, &w);
    EXPECT_EQ(t.count, FONT_MAP_ENTRIES_MAX);
    EXPECT_STREQ(t.entries[99].target, "font99");
    // Line 1 is the comment: the 101st entry is line 102.
    EXPECT_EQ(w, "Warning - Max no. of mapping fonts (100) in file (fonts.map) exceeded\n"
                 "        - Mapping beyond line 102 ignored\n");
}

TEST_F(Font_Table_Test, ALineLongerThanItsRoomIsOneLine)
{
    // The first line has 302 characters, of which 255 are read. The 47 left over must be dropped
    // up to the newline; taken as a line of their own they would be parsed as another entry. The
    // line is invalid anyway, since its target is longer than 47 characters.
    const std::string text = "5 " + std::string(300, 'a') + "\n6 Six\n# 7 seven\n";
    std::string w;
    const Font_Map_Table t = read_lines(text, 0, &w);
    ASSERT_EQ(t.count, 1);
    EXPECT_STREQ(t.entries[0].source, "6");
    EXPECT_STREQ(t.entries[0].target, "six");
    EXPECT_EQ(occurrences(w, "Warning - Invalid line '5 aaa"), 1) << w;
    // The line as read: its first 255 characters.
    EXPECT_TRUE(has(w, "'5 " + std::string(253, 'a') + "'")) << w;
    EXPECT_FALSE(has(w, std::string(254, 'a'))) << w;
    // A last line without its newline counts too.
    EXPECT_EQ(read_lines("4 slim", 0, &w).count, 1);
}

TEST_F(Font_Table_Test, TheFileIsReadOnceAnnouncedAndPrinted)
{
    const std::string p = file("fonts.map", "3 Cadds_Font\n7 other_font\n");
    use_file(p);
    std::string debug = on_channel(&Progress_Log::debug_on, [&] { name_of(3); });
    EXPECT_EQ(debug, "\n<FONT_INFO> - User specified font mapping file '" + p +
                         "' via command line arg\n\n<FONT_INFO> - Processing font mapping file '" +
                         p +
                         "'....\n\nUser font mappings\n==================\n"
                         "Source font --mapped to--> Target font\n"
                         "3                -->    cadds_font      \n"
                         "7                -->    other_font      \n\n");
    EXPECT_EQ(font_map_table().count, 2);
    // The same path now holds other text. The next lookup must still answer from the table in
    // memory and print nothing, which shows that the file isn't opened again.
    file("fonts.map", "3 changed\n");
    debug = on_channel(&Progress_Log::debug_on, [&] { EXPECT_EQ(name_of(3), "cadds_font"); });
    EXPECT_EQ(debug, "");
    EXPECT_STREQ(font_mapping_path(), p.c_str());

    reset_font_mapping();
    // After the reset the new text is read, and the mode changes the announcement to name the
    // environment variable as the source of the path.
    use_file(p, NX_TFONT_ENVIRONMENT);
    debug = on_channel(&Progress_Log::debug_on, [&] { EXPECT_EQ(name_of(3), "changed"); });
    EXPECT_TRUE(has(debug, "' via environment variable\n")) << debug;
}

TEST_F(Font_Table_Test, AFileThatCannotBeOpenedLeavesTheBuiltInRules)
{
    struct Case {
        std::string path;
        const char* reason;
    };
    // Two ways for the open to fail: a file that isn't there, and a name component of 300
    // characters, more than the file system takes. The system's own reason goes into the message.
    const Case cases[] = {{path("missing.map"), "No such file or directory"},
                          {"/" + std::string(300, 'd'), "File name too long"}};
    for (const Case& c : cases) {
        // A failed open uses up the one reading of the run too, so the second path would not be
        // tried without this reset.
        reset_font_mapping();
        use_file(c.path);
        const std::string expected = "Error opening user specified text font mapping file (" +
                                     c.path + ")\n " + c.reason + " - default mapping used\n";
        std::string screen;
        const std::string errors = on_channel(&Progress_Log::errors_on, [&] {
            // The screen is captured inside the capture of the progress file, because one failure
            // has to write the same text to both. The lookup itself still succeeds, with the
            // built-in font for 3.
            screen = quillon_test::stdout_of([&] { EXPECT_EQ(name_of(3), "fastfont"); });
        });
        EXPECT_EQ(errors, expected);
        EXPECT_EQ(screen, expected);
        EXPECT_EQ(font_map_table().count, 0);
        // Once per run, opened or not.
        EXPECT_EQ(quillon_test::stdout_of([&] { name_of(3); }), "");
    }
}

TEST_F(Font_Table_Test, NumberedFontsByTheFileThenTheBuiltInTable)
{
    const char* const built_in[] = {
        "blockvar", "full_leroy", "fastfont", "slimfont", "full_leroy", "futura",
        "lubalins", "lubalins",   "blockvar", "blockvar", "blockvar",   "blockvar",
        "blockvar", "greek",      "helvet",   "iso_font", "iso_font",   "blockvar",
        "blockvar", "blockvar",   "blockvar", "blockvar", "iso_font",   "blockvar",
        "blockvar", "full_leroy", "blockvar", "blockvar", "blockvar"};
    // Font numbers start at 1, so number n is at built_in[n - 1]. Numbers outside 1 to 29 get
    // blockvar.
    for (int n = 1; n <= 29; ++n) EXPECT_EQ(name_of(n), built_in[n - 1]) << n;
    EXPECT_EQ(name_of(0), "blockvar");
    EXPECT_EQ(name_of(30), "blockvar");
    EXPECT_EQ(name_of(100), "blockvar");

    set_env("KWL_TFONT_DEBUG", "1");
    use_file(file("fonts.map", "3 Cadds_Font\n"));
    // The file goes before the built-in table: 3 is now cadds_font, where the loop above got
    // fastfont.
    std::string info = on_channel(&Progress_Log::info_on, [&] { name_of(3); });
    EXPECT_EQ(info, "<FONT_INFO> - CADDS font id '3' mapped to 'cadds_font'\n");
    const std::string warn =
        on_channel(&Progress_Log::warnings_on, [&] { EXPECT_EQ(name_of(4), "slimfont"); });
    EXPECT_EQ(warn, "Warning - CADDS font id (4) not in mapping file (" +
                        std::string(font_mapping_path()) + ")\n");
    // Font 4 is not in the file and falls through to the built-in slimfont. The lookup is repeated
    // because the warning and the trace go to different channels.
    const std::string trace =
        on_channel(&Progress_Log::debug_on, [&] { EXPECT_EQ(name_of(4), "slimfont"); });
    EXPECT_EQ(trace, "        - using default mapping (slimfont)\n");
}

// With qex on, the number decides even when a name is given: "DSUS" would be leroy in mode 1, yet
// 3 gives fastfont. Numbers 96 to 127 are chinesef, with 95 and 128 just outside, and the other
// numbers above 29 tried here get the default qex_latin.
TEST_F(Font_Table_Test, QexNumbersEveryFontAndKeepsTheWritersMode)
{
    nx_write_settings.qex = 1;
    nx_write_run.gco_source_system = 1;
    struct Case {
        int number;
        const char* name;
    };
    const Case cases[] = {{100, "chinesef"}, {96, "chinesef"},   {127, "chinesef"},
                          {95, "qex_latin"}, {128, "qex_latin"}, {40, "qex_latin"},
                          {3, "fastfont"}};
    for (const Case& c : cases) EXPECT_EQ(name_of(c.number, "DSUS"), c.name) << c.number;
    // The lookups by number must not leave the run in another mode, since later names are mapped
    // by it.
    EXPECT_EQ(nx_write_run.gco_source_system, 1);
    const std::string trace =
        on_channel(&Progress_Log::debug_on, [&] { EXPECT_EQ(name_of(40), "qex_latin"); });
    EXPECT_EQ(trace, "        - using default font (qex_latin)\n");
    // The variable replaces the default font only; the range 96 to 127 keeps chinesef. A value
    // that is too long is cut to TEXT_FONT_NAME_MAX characters.
    set_env("KW_DEFAULT_FONT", "my_latin");
    EXPECT_EQ(name_of(40), "my_latin");
    EXPECT_EQ(name_of(100), "chinesef");
    set_env("KW_DEFAULT_FONT", std::string(60, 'f'));
    EXPECT_EQ(name_of(40), std::string(TEXT_FONT_NAME_MAX, 'f'));
}

// Mode 1 compares in upper case, so "dsus" is unknown, and takes "KANJI2" for kanji. Mode 5 wants
// "KANJ" exactly and hands other names back unchanged. Modes 2 and 7 look for a keyword anywhere
// in the name, in either case; "Full_Leroy_2" holds "leroy" too, but full_leroy has to win.
// Without a match these two give blockfont.
TEST_F(Font_Table_Test, NamedFontsByTheirMode)
{
    struct Case {
        int mode;
        const char* name;
        const char* nx;
    };
    const Case cases[] = {
        {1, "DSUS", "leroy"},           {1, "KANJI2", "kanji"},
        {1, "ABC", "blockfont"},        {1, "dsus", "blockfont"},
        {5, "KANJ", "kanji"},           {5, "KANJI2", "KANJI2"},
        {5, "Special", "Special"},      {2, "Helvetica-Bold", "helvet"},
        {7, "My_ISO_Font", "iso_font"}, {2, "Full_Leroy_2", "full_leroy"},
        {2, "LEROY", "leroy"},          {2, "Greek", "greek"},
        {2, "Futura", "futura"},        {2, "Courier", "blockfont"},
        {2, "", "blockfont"},
    };
    for (const Case& c : cases) {
        nx_write_run.gco_source_system = c.mode;
        EXPECT_EQ(name_of(0, c.name), c.nx) << c.mode << " " << c.name;
    }
    nx_write_run.gco_source_system = 2;
    char name[] = "Helvetica-Bold";
    char nx_name[NX_FONT_NAME_SIZE];
    EXPECT_EQ(map_text_font_ug(0, name, nx_name, 0), 0);
    // Mode 2 lower-cases the name in the caller's buffer, while mode 5 further down leaves it as
    // it was. A null name is treated like an empty one.
    EXPECT_STREQ(name, "helvetica-bold");
    EXPECT_EQ(map_text_font_ug(0, nullptr, nx_name, 0), 0);
    EXPECT_STREQ(nx_name, "blockfont");
    nx_write_run.gco_source_system = 5;
    char kept[] = "Helvetica-Bold";
    EXPECT_EQ(map_text_font_ug(0, kept, nx_name, 0), 0);
    EXPECT_STREQ(kept, "Helvetica-Bold");
}

// The file's names are matched without regard to case but as whole words: "SPECIAL" finds the
// entry for Special, "Specials" doesn't and comes back as given. The built-in "KANJ" goes before
// the file, so its entry 'other' is never used.
TEST_F(Font_Table_Test, MappedNamesMatchTheFileAndWarnWhenItLacksThem)
{
    nx_write_run.gco_source_system = 5;
    set_env("KWL_TFONT_DEBUG", "1");
    use_file(file("fonts.map", "Special my_special\nKANJ other\n"));
    std::string info =
        on_channel(&Progress_Log::info_on, [&] { EXPECT_EQ(name_of(0, "SPECIAL"), "my_special"); });
    EXPECT_EQ(info, "<FONT_INFO> - Font 'SPECIAL' mapped to 'my_special'\n");
    EXPECT_EQ(name_of(0, "KANJ"), "kanji");
    std::string warn = on_channel(&Progress_Log::warnings_on,
                                  [&] { EXPECT_EQ(name_of(0, "Specials"), "Specials"); });
    EXPECT_EQ(warn, "Warning - font (Specials) not in mapping file (" +
                        std::string(font_mapping_path()) + ")\n");
}

TEST_F(Font_Table_Test, ARefusedBlockfontIsAnError)
{
    // Refusals add up: 3 maps to fastfont, which is refused with a warning, and then its
    // replacement blockfont is refused too. Only this second refusal is an error, answers -1 and
    // fails the run.
    nx_refuse_font("blockfont");
    nx_refuse_font("fastfont");
    char name[] = "";
    char nx_name[NX_FONT_NAME_SIZE];
    // The same refusal twice, once per channel.
    const std::string warn = on_channel(
        &Progress_Log::warnings_on, [&] { EXPECT_EQ(map_text_font_ug(3, name, nx_name, 1), -1); });
    const std::string errors = on_channel(
        &Progress_Log::errors_on, [&] { EXPECT_EQ(map_text_font_ug(3, name, nx_name, 1), -1); });
    EXPECT_EQ(errors,
              "Error " + std::to_string(NX_status_bad_value) + " adding blockfont to FTE\n");
    EXPECT_EQ(warn, "Warning - 'fastfont' font is not available - using 'blockfont'\n");
    EXPECT_EQ(run_status.write_status, RUN_STATUS_FAILED);
    EXPECT_STREQ(nx_name, "blockfont");
}

TEST_F(Font_Table_Test, AddedFontsAnswerTheirPositionAndUnknownOnesBecomeBlockfont)
{
    char nx_name[NX_FONT_NAME_SIZE];
    char none[] = "";
    EXPECT_EQ(map_text_font_ug(3, none, nx_name, 1), add_position("fastfont"));
    EXPECT_STREQ(nx_name, "fastfont");

    nx_write_run.gco_source_system = 2;
    char helvetica[] = "Helvetica-Bold";
    const int helvet = map_text_font_ug(0, helvetica, nx_name, 1);
    EXPECT_EQ(helvet, add_position("helvet"));
    EXPECT_STREQ(nx_name, "helvet");

    // Courier: its own name first, then blockfont.
    char courier[] = "Courier";
    std::string warn = on_channel(&Progress_Log::warnings_on, [&] {
        EXPECT_EQ(map_text_font_ug(0, courier, nx_name, 1), add_position("blockfont"));
    });
    EXPECT_STREQ(nx_name, "blockfont");
    EXPECT_EQ(warn, "");
    EXPECT_EQ(run_status.write_status, 0);
    // A name of no keyword that NX has is kept: its own name, not blockfont.
    char fastfont[] = "FastFont";
    EXPECT_EQ(map_text_font_ug(0, fastfont, nx_name, 1), add_position("fastfont"));
    EXPECT_STREQ(nx_name, "fastfont");

    // A numbered font NX lacks is warned and replaced.
    nx_write_run.gco_source_system = 0;
    nx_refuse_font("slimfont");
    warn = on_channel(&Progress_Log::warnings_on, [&] {
        EXPECT_EQ(map_text_font_ug(4, none, nx_name, 1), add_position("blockfont"));
    });
    EXPECT_EQ(warn, "Warning - 'slimfont' font is not available - using 'blockfont'\n");
    EXPECT_STREQ(nx_name, "blockfont");
    EXPECT_EQ(run_status.write_status, 0);

    // The refusal of slimfont still stands, so font 4 now has neither its own font nor the
    // replacement.
    nx_refuse_font("blockfont");
    std::string errors = on_channel(&Progress_Log::errors_on,
                                    [&] { EXPECT_EQ(map_text_font_ug(4, none, nx_name, 1), -1); });
    EXPECT_TRUE(has(errors, "Error ")) << errors;
    EXPECT_TRUE(has(errors, " adding blockfont to FTE\n")) << errors;
}

} // namespace font_table_test

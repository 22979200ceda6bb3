// The font map file, the default font, font names and where the map file is found.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "addin/pmi/fonts/stroke_fonts.h"
#include "gco/store/records.h"
#include "tests/addin/pmi/pmi_fixtures.h"

using pmi_test::Clean_Fonts;
using pmi_test::Install_Dir;
using quillon_test::Progress_Capture;

namespace {

// A null entry becomes "<null>" because a std::string can't be built from a null pointer, and so
// that a missing file name can be compared in the same list as the real ones.
std::vector<std::string> texts(char** array, int n)
{
    std::vector<std::string> v;
    for (int k = 0; k < n; ++k) v.push_back(array[k] != nullptr ? array[k] : "<null>");
    return v;
}

// The subtext starts out zeroed, so a name shorter than DIM2_FONT_NAME_SIZE is followed by zeros.
// A name of that full length would get no terminator from strncpy.
GCO_Dim2_Subtext named(const char* name)
{
    GCO_Dim2_Subtext s{};
    std::strncpy(s.params.font_name, name, DIM2_FONT_NAME_SIZE);
    return s;
}

// Loads the map into the tables as the gathering step does.
int load_map(const std::string& path)
{
    // Filling the shared stroke_fonts, not a local map, is what lets font_name_to_id and
    // get_default_font see the entries, since neither takes a map as an argument.
    return read_font_map_file(path.c_str(), &stroke_fonts.map, &stroke_fonts.default_font_id);
}

} // namespace

// Seven lines go in and four entries come out. The comment is skipped in silence, while the empty
// line and the one-word line are skipped with an error. The last line also shows that a tab
// separates words and that a carriage return before the newline doesn't end up in the target's
// name.
TEST(FontMap, EntriesAreUpperCasedAndGetTheirTargetsId)
{
    Clean_Fonts clean;
    Install_Dir inst;
    std::string path = inst.write("map.txt", "* comment\n"
                                             "DEFAULT korean\n"
                                             "ms japanese Fonts/Mincho.txt\n"
                                             "Arial Other\n"
                                             "\n"
                                             "lonely\n"
                                             "kaiti\tCHINESE\r\n");
    Progress_Capture capture;
    // Debug output is switched on for this read, the setting under which the INFO lines checked
    // below are expected.
    progress_log.debug_on = 1;
    Stroke_Font_Map map{};
    int id = 0;
    std::string out =
        capture.written([&] { EXPECT_EQ(read_font_map_file(path.c_str(), &map, &id), 0); });
    EXPECT_EQ(id, FONT_ID_KOREAN);
    ASSERT_EQ(map.count, 4);
    EXPECT_EQ(texts(map.font_sys, 4),
              (std::vector<std::string>{"DEFAULT", "MS", "ARIAL", "KAITI"}));
    EXPECT_EQ(texts(map.font_map, 4),
              (std::vector<std::string>{"KOREAN", "JAPANESE", "OTHER", "CHINESE"}));
    // Only the two names are upper-cased. The optional third word keeps its case, as it names a
    // file, and an entry without one holds a null pointer.
    EXPECT_EQ(texts(map.font_file, 4),
              (std::vector<std::string>{"<null>", "Fonts/Mincho.txt", "<null>", "<null>"}));
    // KOREAN is -2, JAPANESE -4 and CHINESE -3. OTHER is no known target, so ARIAL takes the
    // default, which the DEFAULT line at the top has already set to -2.
    EXPECT_EQ(std::vector<int>(map.font_id, map.font_id + 4),
              (std::vector<int>{-2, -4, -2, -3})); // another target: the default id
    EXPECT_NE(out.find("ERROR: Invalid line () in font map stroke file '" + path + "'\n"),
              std::string::npos); // a line holding only its end is no comment
    EXPECT_NE(out.find("ERROR: Invalid line (lonely) in font map stroke file"), std::string::npos);
    EXPECT_NE(out.find("INFO : - font 'MS' mapped to 'JAPANESE'\n"), std::string::npos);
    // Besides the line for each entry, a summary lists the whole map in file order, with the names
    // as stored.
    EXPECT_NE(out.find("\nINFO : Font name mapping gives :-\n"
                       "     :   font 'DEFAULT' mapped to 'KOREAN'\n"
                       "     :   font 'MS' mapped to 'JAPANESE'\n"
                       "     :   font 'ARIAL' mapped to 'OTHER'\n"
                       "     :   font 'KAITI' mapped to 'CHINESE'\n"
                       "\n"),
              std::string::npos);
    // The lists and the copied words are allocated by the read and belong to the caller, so they
    // are released only after the last check that looks at them.
    free_font_map(&map);
}

// A read that yields no entry returns -1 and leaves the map without lists, so there is nothing to
// free here. The id is still written: it goes in as 0 and comes out as FONT_ID_ENGLISH. A line
// that starts with blanks is no entry even if two good words follow, as "  MS KOREAN" shows.
TEST(FontMap, NoEntryLineGivesNoMapButTheEnglishDefault)
{
    Clean_Fonts clean;
    Install_Dir inst;
    struct Case {
        const char* what;
        const char* content;
    } cases[] = {
        {"comments and blank-led lines", "* one\n  MS KOREAN\n*two\n"},
        {"an empty file", ""},
        {"only invalid lines", "\nWORD\n"},
    };
    for (const Case& c : cases) {
        std::string path = inst.write("map.txt", c.content);
        Stroke_Font_Map map{};
        int id = 0;
        EXPECT_EQ(read_font_map_file(path.c_str(), &map, &id), -1) << c.what;
        EXPECT_EQ(map.count, 0) << c.what;
        EXPECT_EQ(map.font_sys, nullptr) << c.what;
        EXPECT_EQ(id, FONT_ID_ENGLISH) << c.what;
    }
}

// In the second case ROMAN is no known target, so the JAPANESE set one line earlier stays. In the
// third there is nothing earlier to keep and English remains. The call returns 0 in all four
// cases, because a line with an unknown target still counts as an entry.
TEST(FontMap, TheLastDefaultLineWinsAndAnUnknownTargetLeavesTheDefault)
{
    Clean_Fonts clean;
    Install_Dir inst;
    struct Case {
        const char* content;
        int default_id;
    } cases[] = {
        {"DEFAULT CHINESE\nDEFAULT JAPANESE\n", FONT_ID_JAPANESE},
        {"DEFAULT JAPANESE\nDEFAULT ROMAN\n", FONT_ID_JAPANESE},
        {"DEFAULT ROMAN\n", FONT_ID_ENGLISH},
        {"X ENGLISH\n", FONT_ID_ENGLISH},
    };
    for (const Case& c : cases) {
        std::string path = inst.write("map.txt", c.content);
        // A new map and id for each case keep one case's result from passing for the next one's.
        Stroke_Font_Map map{};
        int id = 0;
        EXPECT_EQ(read_font_map_file(path.c_str(), &map, &id), 0) << c.content;
        EXPECT_EQ(id, c.default_id) << c.content;
        free_font_map(&map);
    }
}

// Words were read as "%s %s %s" into 63, 55 and 511 characters: a longer word overran them. Lines
// of up to 999 characters were read, so the rest of a longer one was judged as a line of its own.
TEST(FontMap, WordsOverTheirLimitMakeTheLineInvalidAndLongLinesStayWhole)
{
    Clean_Fonts clean;
    Install_Dir inst;
    std::string ok63(63, 'S'), ok55(55, 'T'), ok511(511, 'f');
    // Two of the six lines become entries: the first, whose words are exactly 63, 55 and 511
    // characters long, and the last, whose three words are short. The other four each have one
    // word over its limit. The words KOREAN and "E KOREAN" stand far beyond character 999 to show
    // that the tail of a long line is not taken for a new line.
    std::string content = ok63 + " " + ok55 + " " + ok511 + "\n" +              // at the limits
                          std::string(64, 'S') + " ENGLISH\n" +                 // word 1 long
                          "A " + std::string(56, 'T') + "\n" +                  // word 2 long
                          "B ENGLISH " + std::string(512, 'f') + "\n" +         // word 3 long
                          "C ENGLISH " + std::string(3000, 'g') + " KOREAN\n" + // 3 KB line
                          "D CHINESE x.txt " + std::string(3000, ' ') + "E KOREAN\n";
    std::string path = inst.write("map.txt", content);
    Progress_Capture capture;
    Stroke_Font_Map map{};
    int id = 0;
    std::string out =
        capture.written([&] { EXPECT_EQ(read_font_map_file(path.c_str(), &map, &id), 0); });
    // Cut into pieces of 999 characters, the 3017 characters of line C would end in a piece of 20,
    // thirteen times 'g' and then KOREAN, which would pass as a third entry.
    ASSERT_EQ(map.count, 2);
    EXPECT_EQ(map.font_sys[0], ok63);
    EXPECT_EQ(map.font_file[0], ok511);
    EXPECT_STREQ(map.font_sys[1], "D"); // the words after the third are not read
    EXPECT_STREQ(map.font_file[1], "x.txt");
    size_t invalid = 0;
    // Each search starts one character after the previous hit, so every report is counted once.
    // The exact count matters: a long line read in pieces could be reported more than once.
    for (size_t at = out.find("ERROR: Invalid line ("); at != std::string::npos;
         at = out.find("ERROR: Invalid line (", at + 1))
        ++invalid;
    EXPECT_EQ(invalid, 4u);
    free_font_map(&map);
}

TEST(FontMap, AMissingFileOrFailedAllocationLeavesNoMap)
{
    Clean_Fonts clean;
    Install_Dir inst;
    Progress_Capture capture;
    Stroke_Font_Map map{};
    int id = 0;
    std::string missing = inst.data_dir() + "/none.txt";
    EXPECT_EQ(
        capture.written([&] { EXPECT_EQ(read_font_map_file(missing.c_str(), &map, &id), -1); }),
        "Font mapping file '" + missing + "' does not exist or is not accessible\n");
    EXPECT_EQ(id, FONT_ID_ENGLISH);

    // The single entry has all three words, so reading it needs seven allocations: the four lists,
    // then a copy of each word. With fewer words the last failure would not be reached.
    std::string path = inst.write("map.txt", "MS KOREAN f.txt\n");
    const char* failures[] = {
        "Error malloc'ing 'from' font_sys list\n", "Error malloc'ing 'to' font_map list\n",
        "Error malloc'ing 'to' font_file list\n",  "Error malloc'ing 'to' font_id list\n",
        "Error malloc'ing 'from' font_sys list\n", // the first word's copy
        "Error malloc'ing 'to' font_map list\n",   "Error malloc'ing 'to' font_file list\n",
    };
    for (int k = 0; k < 7; ++k) {
        std::string out = capture.written([&] {
            // The argument is the number of allocations that still succeed, so k = 0 fails the
            // first list and k = 4 the copy of the first word. Passing -1 afterwards lifts the
            // limit again.
            gco_fail_allocations_after(k);
            EXPECT_EQ(read_font_map_file(path.c_str(), &map, &id), -1);
            gco_fail_allocations_after(-1);
        });
        // Comparing the whole output shows that the read stops at the first failure with a single
        // message. The same map is used in every round, which relies on each failed read leaving
        // its count at 0.
        EXPECT_EQ(out, failures[k]) << k;
        EXPECT_EQ(map.count, 0);
    }
}

TEST(FontNames, WithoutAMapThePrefixDecides)
{
    Clean_Fonts clean;
    // The default is set to an id that no prefix in the table yields, so a name that falls back
    // can be told from one that was recognised.
    stroke_fonts.default_font_id = FONT_ID_BUILTIN;
    struct Case {
        const char* name;
        int id;
    } cases[] = {
        {"", FONT_ID_NONE},           {"kaiti", FONT_ID_CHINESE},
        {"KOHG1", FONT_ID_KOREAN},    {"Chinese_T", FONT_ID_CHINESE},
        {"sichuan", FONT_ID_CHINESE}, {"FangSong", FONT_ID_CHINESE},
        {"kanji", FONT_ID_JAPANESE},  {"Mono821", FONT_ID_ENGLISH},
        {"KOH", FONT_ID_BUILTIN},
    };
    // Case doesn't matter, as "kaiti" and "FangSong" show. KOHG1 is Korean, but KOH alone is too
    // short to match and gets the default. An empty name gives FONT_ID_NONE, not the default.
    for (const Case& c : cases) {
        GCO_Dim2_Subtext s = named(c.name);
        EXPECT_EQ(font_name_to_id(&s), c.id) << c.name;
    }
    Progress_Capture capture;
    GCO_Dim2_Subtext arial = named("Arial");
    EXPECT_EQ(capture.written([&] { EXPECT_EQ(font_name_to_id(&arial), FONT_ID_BUILTIN); }),
              "ERROR: Font name 'Arial' unsupported - using default font\n");
    // A name that fills its 16 characters has no terminator: it is read to its end only.
    GCO_Dim2_Subtext full{};
    std::memset(full.params.font_name, 'Z', DIM2_FONT_NAME_SIZE);
    EXPECT_EQ(capture.written([&] { font_name_to_id(&full); }),
              "ERROR: Font name 'ZZZZZZZZZZZZZZZZ' unsupported - using default font\n");
}

TEST(FontNames, WithAMapTheShorterNameIsAPrefixOfTheLonger)
{
    Clean_Fonts clean;
    Install_Dir inst;
    // Once a map is loaded, a name that matches no entry gives FONT_ID_NONE, although the map's
    // own default is Korean.
    ASSERT_EQ(load_map(inst.write("map.txt", "MSGOTHIC JAPANESE\nABC CHINESE\nDEFAULT KOREAN\n")),
              0);
    struct Case {
        const char* name;
        int id;
    } cases[] = {
        {"MS", FONT_ID_JAPANESE}, {"msgothic", FONT_ID_JAPANESE}, {"MSGOTHICUI", FONT_ID_JAPANESE},
        {"ABD", FONT_ID_NONE},    {"A", FONT_ID_CHINESE},         {"Arial", FONT_ID_NONE},
        {"", FONT_ID_NONE},
    };
    // MS is the start of the entry MSGOTHIC, and that entry is in turn the start of MSGOTHICUI, so
    // both match. ABD differs from ABC in its third letter and fails. An empty name would be a
    // prefix of every entry, yet it must match none.
    for (const Case& c : cases) {
        GCO_Dim2_Subtext s = named(c.name);
        EXPECT_EQ(font_name_to_id(&s), c.id) << c.name;
    }
}

TEST(DefaultFont, TheMapsDefaultEntryOrEnglish)
{
    Clean_Fonts clean;
    Install_Dir inst;
    Progress_Capture capture;
    char name[DEFAULT_FONT_NAME_SIZE] = "";
    int id = 0;
    // No map is loaded yet and the stored default is not English. The call therefore reports the
    // mismatch, returns English and also stores it, so that later callers find the corrected id.
    stroke_fonts.default_font_id = FONT_ID_BUILTIN;
    EXPECT_EQ(capture.written([&] { EXPECT_EQ(get_default_font(name, &id), 0); }),
              "ERROR: Default font id mis-match ! (1 -1)\n"
              "INFO : Default Font name set to 'ENGLISH'\n"
              "INFO :     (this can be set using a fontname mapping file)\n");
    EXPECT_STREQ(name, "ENGLISH");
    EXPECT_EQ(id, FONT_ID_ENGLISH);
    EXPECT_EQ(stroke_fonts.default_font_id, FONT_ID_ENGLISH);

    ASSERT_EQ(load_map(inst.write("map.txt", "DEFAULT KOREAN\n")), 0);
    // With a DEFAULT entry that agrees with the stored id, the name comes from the map and nothing
    // is written.
    EXPECT_EQ(capture.written([&] { get_default_font(name, &id); }), "");
    EXPECT_STREQ(name, "KOREAN");
    EXPECT_EQ(id, FONT_ID_KOREAN);
}

TEST(MapFile, FoundThroughTheEnvironmentOrTheInstallation)
{
    Clean_Fonts clean;
    Install_Dir inst;
    Progress_Capture capture;
    std::string own = inst.write("own.txt", "A ENGLISH\n");
    char* path = nullptr;

    setenv("KW_MAP_FONT_STROKED_FILE", own.c_str(), 1);
    EXPECT_EQ(capture.written([&] { EXPECT_EQ(set_stroked_font_map_file(&path), 0); }),
              "\nINFO : Stroked font mapping file set to '" + own + "'\n" +
                  "INFO :    via environment variable KW_MAP_FONT_STROKED_FILE\n");
    EXPECT_EQ(std::string(path), own);
    // The path is handed over as allocated memory, which the caller releases with free.
    std::free(path);

    std::string derived = inst.data_dir() + "/font_map.txt";
    // A variable that names a missing file is no error in itself: the search goes on to the
    // installation's file. That one isn't written until further down, so this call must fail, and
    // moving the write up would change the result.
    setenv("KW_MAP_FONT_STROKED_FILE", "/nonexistent/map.txt", 1);
    EXPECT_EQ(capture.written([&] { EXPECT_EQ(set_stroked_font_map_file(&path), -1); }),
              "\nINFO : environment variable KW_MAP_FONT_STROKED_FILE = '/nonexistent/map.txt'\n"
              "INFO :   but file does NOT EXIST - checking Quillon supplied file\n"
              "\nINFO : Unable to set stroked font mapping file\n"
              "\nINFO :  derived font mapping file '" +
                  derived + "' does not exist\n");

    inst.write("font_map.txt", "A ENGLISH\n");
    unsetenv("KW_MAP_FONT_STROKED_FILE");
    // Cleared so that no value left from the calls above can pass for the result of this one.
    path = nullptr;
    std::string out = capture.written([&] { EXPECT_EQ(set_stroked_font_map_file(&path), 0); });
    // Only the text before the "INFO : ==>" marker is compared in full. Of the hints that follow,
    // a single line is looked for.
    EXPECT_EQ(out.substr(0, out.find("INFO : ==>")),
              "\nINFO : Stroked font mapping file set to (Quillon default) '" + derived + "'\n");
    EXPECT_NE(out.find("     :               map_font_stroked file-name \n"), std::string::npos);
    EXPECT_EQ(std::string(path), derived);
    std::free(path);
}

TEST(MapFile, TheStrokedDataFolderFollowsTheInstallation)
{
    Clean_Fonts clean;
    Progress_Capture capture;
    // KW_INST may end in a slash or not; the folder is the same, with one slash at the joint.
    // Without the variable an error is written and a folder under /tmp is used instead.
    setenv("KW_INST", "/opt/quillon", 1);
    EXPECT_EQ(stroked_data_folder(), "/opt/quillon/data/stroked_data/");
    setenv("KW_INST", "/opt/quillon/", 1);
    EXPECT_EQ(stroked_data_folder(), "/opt/quillon/data/stroked_data/");
    unsetenv("KW_INST");
    std::string folder;
    EXPECT_EQ(capture.written([&] { folder = stroked_data_folder(); }),
              "ERROR : KW_INST not set\n");
    EXPECT_EQ(folder, "/tmp/pmi/");
}

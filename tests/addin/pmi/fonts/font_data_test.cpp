// Stroked font data files, the font lookups and the loading step of a model.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "addin/pmi/fonts/char_codes.h"
#include "addin/pmi/fonts/stroke_fonts.h"
#include "tests/addin/pmi/pmi_fixtures.h"

using pmi_test::add_utf8_subtext;
using pmi_test::Clean_Fonts;
using pmi_test::font_text;
using pmi_test::Install_Dir;
using pmi_test::load_font;
using pmi_test::set_font_name;
using pmi_test::use_font_file;
using quillon_test::add_block;
using quillon_test::add_subtext;
using quillon_test::Model;
using quillon_test::Progress_Capture;

namespace {

// Gives an empty vector for a null table, so a comparison fails with a readable message instead of
// reading through the pointer.
std::vector<int> ints(const int* v, int n)
{
    return v != nullptr ? std::vector<int>(v, v + n) : std::vector<int>{};
}

std::vector<double> doubles(const double* v, int n)
{
    return v != nullptr ? std::vector<double>(v, v + n) : std::vector<double>{};
}

// The font loaded most recently, since loading appends to the list. At least one font must be
// loaded, as the index is not checked.
const Stroke_Font_Data& last_font()
{
    return stroke_fonts.fonts[stroke_fonts.nfonts - 1];
}

} // namespace

TEST(FontData, GlyphsOfTheCodesInTheTableLayout)
{
    Clean_Fonts clean;
    Install_Dir inst;
    // The file begins with the glyph count, then each glyph has a header line C and its code,
    // followed by one line of x y pairs for each stroke.
    std::string path = inst.write("f.txt", "2\nC65\n0 0 500 1000\n1000 0 500 1000\nC9633\n"
                                           "0 0 1000 0 1000 1000 0 1000 0 0\n");
    ASSERT_EQ(load_font(FONT_ID_ENGLISH, path, {65, 9633}), 0);
    const Stroke_Font_Data& f = last_font();
    EXPECT_EQ(f.font_id, FONT_ID_ENGLISH);
    EXPECT_EQ(f.symbol_offset, -1);
    EXPECT_EQ(ints(f.symbols, f.nSymbols), (std::vector<int>{65, 9633}));
    // For each glyph a 0 and then the running number of points at the end of each stroke. Code 65
    // has two strokes of two points, giving 0 2 4; the square has one stroke of five, giving 0 5.
    // One more 0 closes the table.
    EXPECT_EQ(ints(f.fontIndices, f.nfontIndices), (std::vector<int>{0, 2, 4, 0, 5, 0}));
    // Both start tables have one entry more than there are symbols, so the end of a glyph is the
    // start of the next. Code 65 takes the index entries 0 to 2 and the square 3 and 4.
    EXPECT_EQ(ints(f.indexStartPerSymbol, f.nindexStartPerSymbol), (std::vector<int>{0, 3, 5}));
    // These positions count single coordinates and not points: four points take 8 values and the
    // next five take 10, which gives 18.
    EXPECT_EQ(ints(f.pointStartPerSymbol, f.npointStartPerSymbol), (std::vector<int>{0, 8, 18}));
    // Coordinates are divided by 1000 on reading, so 500 in the file is 0.5 in the table.
    EXPECT_EQ(doubles(f.fontPoints, f.nfontPoints),
              (std::vector<double>{0, 0, 0.5, 1, 1, 0, 0.5, 1, 0, 0, 1, 0, 1, 1, 0, 1, 0, 0}));
}

// The sorted codes set a range in the file, from the first header not below 60 to the one that
// reaches 70. Within it the glyphs that are both asked for and have strokes are kept. Of the six
// codes 60 and 69 are absent and 66 is empty, which leaves 65, 67 and 70.
TEST(FontData, OnlyTheCodesAskedForAreTaken)
{
    Clean_Fonts clean;
    Install_Dir inst;
    std::string path =
        inst.write("f.txt", font_text({{40, {"1 1 2 2"}}, // before START: never taken
                                       {65, {"0 0 1000 0"}},
                                       {66, {}}, // a header directly followed by a header
                                       {67, {"0 0 0 1000", "5 5 6 6"}},
                                       {68, {"9 9 9 9"}}, // not asked for
                                       {70, {"7 7 8 8"}},
                                       {90, {"3 3 4 4"}}})); // after END
    Progress_Capture capture;
    progress_log.debug_on = 1;
    std::string out = capture.written([&] {
        ASSERT_EQ(load_font(FONT_ID_KOREAN, path, {60, 65, 66, 67, 69, 70}), 0);
    });
    const Stroke_Font_Data& f = last_font();
    EXPECT_EQ(ints(f.symbols, f.nSymbols), (std::vector<int>{65, 67, 70}));
    // Glyph 67 is the one with two strokes, hence 0 2 4 between two pairs of 0 2. Glyph 66 leaves
    // no entry behind, so the tables stay in step with the symbols.
    EXPECT_EQ(ints(f.fontIndices, f.nfontIndices), (std::vector<int>{0, 2, 0, 2, 4, 0, 2, 0}));
    EXPECT_EQ(ints(f.indexStartPerSymbol, f.nindexStartPerSymbol), (std::vector<int>{0, 2, 5, 7}));
    EXPECT_EQ(ints(f.pointStartPerSymbol, f.npointStartPerSymbol),
              (std::vector<int>{0, 4, 12, 16}));
    // Positions in the file count headers from 0, with 40 at 0, while the number in brackets after
    // a missing code is its place in the list asked for. The range from position 1 to 5 holds five
    // headers, and three of them end up in the tables.
    for (const char* line : {
             "Found START pos (65) for 1st char '60' at pos 1\n",
             "Error - 1st char '60' not in font file\n",
             "Found END pos (70) for last char '70' at pos 5\n",
             "Could not find char '60' (0) in stroking file\n",
             "Previous char '66' (3) has no stroking data - ignoring\n",
             "Could not find char '69' (4) in stroking file\n",
             "inum=5, nchars=5, num = 3\n",
             "Font id (-2) data :-\n  symbol_offset = -1\n  nSymbols = 3\n 65  67  70\n",
         })
        EXPECT_NE(out.find(line), std::string::npos) << line;
}

// Code 68 is not in the file, so the search for the end stops at 70, the first header beyond it.
// That glyph marks the end but is not taken, as it was not asked for, and the load still succeeds
// with 65 alone.
TEST(FontData, ALastCodeMissingFromTheFileEndsTheRangeAtTheNextHeader)
{
    Clean_Fonts clean;
    Install_Dir inst;
    std::string path =
        inst.write("f.txt", font_text({{65, {"0 0 1 1"}}, {70, {"0 0 1 1"}}, {75, {"0 0 1 1"}}}));
    Progress_Capture capture;
    progress_log.debug_on = 1;
    std::string out = capture.written([&] {
        ASSERT_EQ(load_font(FONT_ID_KOREAN, path, {65, 68}), 0);
    });
    EXPECT_NE(out.find("Found END pos (70) for last char '68' at pos 1\n"
                       "Error - Last char '68' not in font file\n"),
              std::string::npos);
    EXPECT_EQ(ints(last_font().symbols, last_font().nSymbols), (std::vector<int>{65}));
}

// Memory that runs out at any step leaves the font list as it was and nothing behind.
TEST(FontData, RunningOutOfMemoryLeavesTheFontListAsItWas)
{
    Clean_Fonts clean;
    Install_Dir inst;
    // One stroke of 61 points, followed by six short ones in the same glyph, so the load has
    // longer point and stroke lists to hold than in the tests above.
    std::string glyphs = "1000 0";
    for (int k = 0; k < 60; ++k) glyphs += " 1 1";
    std::string path = inst.write(
        "f.txt",
        font_text({{65, {glyphs, "0 0 1 1", "0 0 1 1", "0 0 1 1", "0 0 1 1", "0 0 1 1", "0 0 1 1"}},
                   {66, {"0 0 1 1"}}}));
    // Each round lets k allocations succeed before one fails, so the failure moves through the
    // load step by step. The loop ends with the first round that has enough memory, which also
    // shows that the failed rounds did no lasting harm.
    for (long k = 0;; ++k) {
        gco_fail_allocations_after(k);
        int result = load_font(FONT_ID_KOREAN, path, {65, 66});
        // Switches the failures off before the result is looked at, so the expectations and the
        // next round's setup are not hit by them.
        gco_fail_allocations_after(-1);
        if (result == 0) break;
        EXPECT_EQ(stroke_fonts.nfonts, 0);
        EXPECT_EQ(stroke_fonts.fonts, nullptr);
        // Ends the test if the load does not succeed within this many rounds, instead of looping
        // for ever.
        ASSERT_LT(k, 100);
    }
    EXPECT_EQ(ints(last_font().symbols, last_font().nSymbols), (std::vector<int>{65, 66}));
}

TEST(FontData, StrokeLinesAreReadWholeInPairs)
{
    Clean_Fonts clean;
    Install_Dir inst;
    std::string long_line;
    // Adds the point (k, 7) 600 times, which makes a line of several thousand characters that must
    // not be cut or split into two strokes.
    for (int k = 0; k < 600; ++k) long_line += std::to_string(k) + " 7 ";
    // The line ends are carriage return and line feed, so the reader must take neither the header
    // nor the last value of a line wrongly because of the extra character.
    std::string path = inst.write("f.txt", "3\r\nC65\r\n" + long_line +
                                               "\r\nC66\r\n0 0 500\r\n"
                                               "C67\r\n12 x 7\r\n");
    ASSERT_EQ(load_font(FONT_ID_ENGLISH, path, {65, 66, 67}), 0);
    const Stroke_Font_Data& f = last_font();
    EXPECT_EQ(ints(f.symbols, f.nSymbols), (std::vector<int>{65, 66, 67}));
    // 600 points in one stroke; an unpaired last value and a word that is no number end a line.
    EXPECT_EQ(ints(f.fontIndices, f.nfontIndices), (std::vector<int>{0, 600, 0, 1, 0, 0, 0}));
    // 600 points and one more make 601, or 1202 coordinates.
    EXPECT_EQ(f.nfontPoints, 1202);
    // The last point of the long line is (599, 7), found at 2 * 599 = 1198 and divided by 1000.
    EXPECT_EQ(f.fontPoints[1198], 0.599);
    EXPECT_EQ(f.fontPoints[1199], 0.007);
}

TEST(FontData, AFileWithoutUsableGlyphsLeavesTheFontListAsItWas)
{
    Clean_Fonts clean;
    Install_Dir inst;
    // One good font is loaded first, so that a failing load has something to damage: both the
    // count and the address of the list are compared after each case.
    ASSERT_EQ(load_font(FONT_ID_CHINESE, inst.write("good.txt", "1\nC65\n0 0 1 1\n"), {65}), 0);
    Stroke_Font_Data* before = stroke_fonts.fonts;
    struct Case {
        const char* what;
        const char* content;
        const char* trace;
    } cases[] = {
        {"an empty file", "", "Error - Java font file 'nchars = 0'\n"},
        {"no count", "C65\n0 0 1 1\n", "Error - Java font file 'nchars = 0'\n"},
        {"a negative count", "-3\nC65\n0 0 1 1\n", "Error - Java font file 'nchars = -3'\n"},
        {"a count beyond unicode", "99999999\nC65\n0 0 1 1\n",
         "Error - Java font file 'nchars = 99999999'\n"},
        {"a count beyond an int", "99999999999999999999\nC65\n",
         "Error - Java font file 'nchars = 2147483647'\n"},
        {"a count below the first header taken", "1\nC10\nC20\nC65\n",
         "Error - Java font file 'nchars = -1'\n"},
    };
    Progress_Capture capture;
    progress_log.debug_on = 1;
    for (const Case& c : cases) {
        // The same file name is written again for each case, so each load reads the new content
        // from the same path.
        std::string path = inst.write("bad.txt", c.content);
        std::string out = capture.written([&] {
            EXPECT_EQ(load_font(FONT_ID_KOREAN, path, {65, 70}), -1);
        });
        EXPECT_NE(out.find(c.trace), std::string::npos) << c.what << "\n" << out;
        // This line is expected after each kind of unusable count, besides the trace that gives
        // the number, so the user is told which file is at fault.
        EXPECT_NE(
            out.find("ERROR: Stroked font data file '" + path + "' holds no usable glyph count\n"),
            std::string::npos)
            << c.what;
        EXPECT_EQ(stroke_fonts.nfonts, 1) << c.what;
        EXPECT_EQ(stroke_fonts.fonts, before) << c.what;
    }
}

// A count far above the glyphs the file holds sized the tables by the count: it now only bounds
// the range, and the tables take what the codes can use.
TEST(FontData, ALargeCountReadsWhatTheFileHolds)
{
    Clean_Fonts clean;
    Install_Dir inst;
    std::string path = inst.write("f.txt", "1000000\nC65\n0 0 1000 1000\n");
    // The count promises a million glyphs and the file has one. The square is asked for but
    // missing, and the load still succeeds with code 65.
    ASSERT_EQ(load_font(FONT_ID_ENGLISH, path, {65, 9633}), 0);
    EXPECT_EQ(ints(last_font().symbols, last_font().nSymbols), (std::vector<int>{65}));
}

TEST(FontData, TheFontsFileMustBeListed)
{
    Clean_Fonts clean;
    Install_Dir inst;
    Progress_Capture capture;
    int codes[] = {65};
    // Filled in as font id, count, capacity and codes. The codes live on the stack, so this list
    // must not be handed to anything that frees or grows it.
    Font_Char_Codes list = {FONT_ID_KOREAN, 1, 1, codes};
    // Three failures are told apart by their text: no file listed at all, files listed but none
    // for this font, and a listed file that cannot be opened.
    EXPECT_EQ(capture.written([&] {
        EXPECT_EQ(read_stroked_font_data(list, &stroke_fonts.fonts, &stroke_fonts.nfonts), -1);
    }),
              "ERROR - no UTF8 font files read\n");
    // Lists a path for the English font although the file is not there yet. The Korean list still
    // finds nothing, because an entry serves its own font id alone.
    use_font_file(FONT_ID_ENGLISH, inst.data_dir() + "/absent.txt");
    EXPECT_EQ(capture.written([&] {
        EXPECT_EQ(read_stroked_font_data(list, &stroke_fonts.fonts, &stroke_fonts.nfonts), -1);
    }),
              "ERROR - no UTF8 font files read for font -2\n");
    list.font_id = FONT_ID_ENGLISH;
    EXPECT_EQ(capture.written([&] {
        EXPECT_EQ(read_stroked_font_data(list, &stroke_fonts.fonts, &stroke_fonts.nfonts), -1);
    }),
              "Stroked font data file '" + inst.data_dir() +
                  "/absent.txt' does not exist or is not accessible\n");
    // The default font stands for font id -1.
    inst.write("absent.txt", "1\nC65\n0 0 1 1\n");
    list.font_id = FONT_ID_NONE;
    stroke_fonts.default_font_id = FONT_ID_ENGLISH;
    EXPECT_EQ(read_stroked_font_data(list, &stroke_fonts.fonts, &stroke_fonts.nfonts), 0);
    // The loaded data carries the id of the font that was used and not the -1 of the request.
    EXPECT_EQ(last_font().font_id, FONT_ID_ENGLISH);
    // A list without codes is refused even though its file can be read.
    list.count = 0;
    EXPECT_EQ(read_stroked_font_data(list, &stroke_fonts.fonts, &stroke_fonts.nfonts), -1);
}

// The result is an index into the loaded fonts, or -1. A font that is not loaded is replaced by
// the map's default, provided the map has such an entry and that font is loaded.
TEST(FontData, FindFontDataFallsBackToTheMapsDefault)
{
    Clean_Fonts clean;
    Install_Dir inst;
    EXPECT_EQ(find_font_data(FONT_ID_ENGLISH), -1); // nothing loaded
    std::string path = inst.write("f.txt", "1\nC65\n0 0 1 1\n");
    // Korean is loaded first and so has index 0, English index 1. The expectations below rest on
    // this order.
    ASSERT_EQ(load_font(FONT_ID_KOREAN, path, {65}), 0);
    ASSERT_EQ(load_font(FONT_ID_ENGLISH, path, {65}), 0);
    EXPECT_EQ(find_font_data(FONT_ID_ENGLISH), 1);
    EXPECT_EQ(find_font_data(FONT_ID_KOREAN), 0);
    // Without a map there is no default to fall back to, so an unknown id gives -1 although two
    // fonts are loaded.
    EXPECT_EQ(find_font_data(7), -1);
    ASSERT_EQ(read_font_map_file(inst.write("map.txt", "MS JAPANESE\nDEFAULT KOREAN\n").c_str(),
                                 &stroke_fonts.map, &stroke_fonts.default_font_id),
              0);
    EXPECT_EQ(find_font_data(7), 0);
    // The map names the Japanese font, but no data is loaded for it, so it too is served by the
    // Korean default.
    EXPECT_EQ(find_font_data(FONT_ID_JAPANESE), 0);
    // Releases the first map before the second one is read into the same variable.
    free_font_map(&stroke_fonts.map);
    ASSERT_EQ(read_font_map_file(inst.write("map.txt", "MS JAPANESE\n").c_str(), &stroke_fonts.map,
                                 &stroke_fonts.default_font_id),
              0);
    EXPECT_EQ(find_font_data(7), -1); // a map without a DEFAULT entry
}

// The ids from -2 to -5 count as special, and the neighbours -1 and -6 mark both ends of the
// range.
TEST(FontData, SpecialFontsAreTheFourUtf8Fonts)
{
    struct Case {
        int font_id;
        bool special;
    } cases[] = {{-1, false}, {-2, true},  {-3, true}, {-4, true},
                 {-5, true},  {-6, false}, {1, false}};
    for (const Case& c : cases) {
        GCO_Dimension2* d = create_dimension2(0);
        Gco_char_block2* b = add_block(d, 0, 0, 0);
        add_subtext(b, {65});
        // The id is on the second sub-text, so a search that stopped after the first one would
        // give false.
        add_subtext(b, {66})->params.font_id = c.font_id;
        EXPECT_EQ(has_special_font_text(d), c.special) << c.font_id;
        free_dimension2(&d);
    }
    // A dimension without texts gives false and is not an error.
    GCO_Dimension2* empty = create_dimension2(0);
    EXPECT_FALSE(has_special_font_text(empty));
    free_dimension2(&empty);
}

namespace {

// A model of a ZID dimension2 in two sub-texts without font names, a UTF-8 one in the Korean
// font, one outside the model realm and one invalidated.
void fill_model(Model* m)
{
    GCO_Dimension2* zid = create_dimension2(0);
    Gco_char_block2* b = add_block(zid, 0, 0, 0);
    // Codes 66, 65 and 130, with 130 converting to 176. The A in the next sub-text is the
    // duplicate that the trace later reports as removed.
    add_subtext(b, {'B', 'A', 130});
    add_subtext(b, {'A'});
    m->add(GCO_DIMENSION2, zid);
    GCO_Dimension2* utf8 = create_dimension2(0);
    // Holds x and a two-byte character, codes 120 and 233, so the walk must step by the length of
    // each sequence.
    GCO_Dim2_Subtext* s = add_utf8_subtext(add_block(utf8, 0, 0, 0), "x\xC3\xA9");
    set_font_name(s, "kohg");
    m->add(GCO_DIMENSION2, utf8);
    GCO_Dimension2* drawing = create_dimension2(0);
    // The letters Q here and R below serve as markers: neither may turn up in the codes gathered
    // from the model.
    add_subtext(add_block(drawing, 0, 0, 0), {'Q'});
    m->add(GCO_DIMENSION2, drawing, GCO_REALM_DRAWING);
    GCO_Dimension2* gone = create_dimension2(0);
    add_subtext(add_block(gone, 0, 0, 0), {'R'});
    // The last argument is the he_id; -1 is the value of an invalidated entity, which the
    // gathering passes over.
    m->add(GCO_DIMENSION2, gone, GCO_REALM_MODEL, 0, -1);
}

} // namespace

// Follows the whole path: the codes of each sub-text are converted and listed by font, the square
// is added, the lists are sorted and freed of duplicates, and the glyphs are read from the file of
// each font.
TEST(GatherFonts, WithoutAMapTheFourFontFilesServeTheModelsCodes)
{
    Clean_Fonts clean;
    Install_Dir inst;
    // The file has a glyph for 81, the Q of the drawing dimension. Its absence from the loaded
    // symbols shows that this dimension was skipped, and not that the glyph was missing.
    inst.write("font_monospace821BT.txt", font_text({{65, {"0 0 1 1"}},
                                                     {66, {"0 0 1 1"}},
                                                     {81, {"0 0 1 1"}},
                                                     {176, {"0 0 1 1"}},
                                                     {9633, {"0 0 1 1"}}}));
    inst.write("font_gulim.txt", font_text({{120, {"0 0 1 1"}}, {233, {"0 0 1 1"}}}));
    Model m;
    fill_model(&m);
    Progress_Capture capture;
    progress_log.debug_on = 1;
    std::string out = capture.written([&] { EXPECT_EQ(gather_char_stroke_data(&m.block), 0); });
    // All four files are listed although two of them exist; whether a file is there is found out
    // when it is read.
    ASSERT_EQ(stroke_fonts.nfont_files, 4);
    const char* files[] = {"font_gulim.txt", "font_minglui.txt", "font_mincho.txt",
                           "font_monospace821BT.txt"};
    for (int k = 0; k < 4; ++k)
        EXPECT_EQ(stroke_fonts.font_files[k].path, inst.data_dir() + "/" + files[k]);
    // The unnamed sub-texts went to the default font, English once get_default_font had run.
    EXPECT_EQ(stroke_fonts.default_font_id, FONT_ID_ENGLISH);
    // Two fonts have text in the model and a file on disk. English comes first, as the sub-texts
    // of the first dimension use it.
    ASSERT_EQ(stroke_fonts.nfonts, 2);
    EXPECT_EQ(stroke_fonts.fonts[0].font_id, FONT_ID_ENGLISH);
    // The list held 66, 65, 176, 65 and the added 9633, which is the five codes in the trace.
    // Sorting and the removal of one 65 leave these four.
    EXPECT_EQ(ints(stroke_fonts.fonts[0].symbols, stroke_fonts.fonts[0].nSymbols),
              (std::vector<int>{65, 66, 176, 9633}));
    EXPECT_EQ(stroke_fonts.fonts[1].font_id, FONT_ID_KOREAN);
    EXPECT_EQ(ints(stroke_fonts.fonts[1].symbols, stroke_fonts.fonts[1].nSymbols),
              (std::vector<int>{120, 233})); // the square is asked for but not in the file
    for (const char* line : {
             "INFO : Getting char stroke data for dim2 id 0, type = -1\n",
             "\nWarning : The following fontnames are unknown to the Quillon stroking system\n"
             "INFO : The following fontnames will be mapped to the default font 'ENGLISH'\n"
             "INFO :  ==> use a fontname mapping file if you wish to change this\n"
             "     :  'No Fontname'\n\n",
             "INFO : There are 5 unicode chars for font -5\n",
             "1 duplicate integers removed\n65 66 176 9633\n",
             "INFO : First byte = 120 x - normal ascii char ?\n",
         })
        EXPECT_NE(out.find(line), std::string::npos) << line << "\n---\n" << out;
    // The ids follow the order of adding, so 2 is the drawing dimension and 3 the invalidated one.
    // Neither may be traced.
    EXPECT_EQ(out.find("dim2 id 2"), std::string::npos);
    EXPECT_EQ(out.find("dim2 id 3"), std::string::npos);
}

TEST(GatherFonts, AMapNamesTheFontFilesAndTheDefaultFont)
{
    Clean_Fonts clean;
    Install_Dir inst;
    // The first entry gives no file name, so Korean keeps its usual one. The two Japanese entries
    // compete for one id, and the first, with goth.txt, is the one used.
    set_font_map_path(inst.write("map.txt", "DEFAULT KOREAN\nMSGOTHIC JAPANESE goth.txt\n"
                                            "MSMINCHO JAPANESE other.txt\n")
                          .c_str());
    inst.write("font_gulim.txt", font_text({{65, {"0 0 1 1"}}, {9633, {"0 0 1 1"}}}));
    Model m;
    GCO_Dimension2* d = create_dimension2(0);
    Gco_char_block2* b = add_block(d, 0, 0, 0);
    // A name without an entry in the map goes to the default font, here Korean, and is listed in
    // the warning about unknown names.
    set_font_name(add_subtext(b, {'A'}), "Arial");
    set_font_name(add_subtext(b, {'A'}), "MS");
    m.add(GCO_DIMENSION2, d);
    Progress_Capture capture;
    std::string out = capture.written([&] { gather_char_stroke_data(&m.block); });
    ASSERT_EQ(stroke_fonts.nfont_files, 2); // one per distinct id, the first entry of each
    EXPECT_EQ(stroke_fonts.font_files[0].font_id, FONT_ID_KOREAN);
    EXPECT_EQ(stroke_fonts.font_files[0].path, inst.data_dir() + "/font_gulim.txt");
    EXPECT_EQ(stroke_fonts.font_files[1].font_id, FONT_ID_JAPANESE);
    EXPECT_EQ(stroke_fonts.font_files[1].path, inst.data_dir() + "/goth.txt");
    EXPECT_EQ(stroke_fonts.default_font_id, FONT_ID_KOREAN);
    EXPECT_NE(out.find("     :  'Arial'\n"), std::string::npos);
    ASSERT_EQ(stroke_fonts.nfonts, 1); // the Japanese file is missing
    EXPECT_EQ(stroke_fonts.fonts[0].font_id, FONT_ID_KOREAN);
    EXPECT_NE(out.find("Stroked font data file '" + inst.data_dir() +
                       "/goth.txt' does not exist or is not accessible\n"),
              std::string::npos);
}

// The model is empty, so no sub-text asks for a default font. This is where the result differs
// from the test above without a map, in which unnamed sub-texts bring in English.
TEST(GatherFonts, WithoutAnyMapPathTheDefaultIsTheBuiltInFont)
{
    Clean_Fonts clean;
    Install_Dir inst;
    Model m;
    EXPECT_EQ(gather_char_stroke_data(&m.block), 0);
    EXPECT_EQ(stroke_fonts.default_font_id, FONT_ID_BUILTIN);
    EXPECT_EQ(stroke_fonts.nfonts, 0);
    // A named map that holds no entry: the reader has set the English default.
    set_font_map_path(inst.write("map.txt", "* nothing\n").c_str());
    EXPECT_EQ(gather_char_stroke_data(&m.block), 0);
    EXPECT_EQ(stroke_fonts.default_font_id, FONT_ID_ENGLISH);
    EXPECT_EQ(stroke_fonts.nfont_files, 4);
}

TEST(GatherFonts, RunningOutOfMemoryIsReportedAndLeavesTheTablesWhole)
{
    Clean_Fonts clean;
    Install_Dir inst;
    // Both files hold the square, and each has at least one code of the model, so two fonts are
    // loaded once memory suffices.
    inst.write("font_monospace821BT.txt", font_text({{65, {"0 0 1 1"}}, {9633, {"0 0 1 1"}}}));
    inst.write("font_gulim.txt", font_text({{120, {"0 0 1 1"}}, {9633, {"0 0 1 1"}}}));
    Model m;
    fill_model(&m);
    // A UTF-8 sub-text without its string is passed over.
    GCO_Dimension2* absent = create_dimension2(0);
    GCO_Dim2_Subtext* s = add_utf8_subtext(add_block(absent, 0, 0, 0), "x");
    // The characters are reached through the string and must be freed before it. The pointer is
    // then cleared so that neither the gathering nor the later release of the dimension meets
    // freed memory.
    std::free(s->string->gco_chars);
    std::free(s->string);
    s->string = nullptr;
    m.add(GCO_DIMENSION2, absent);
    // The tables are not cleared between rounds, so each gathering starts from what the failed one
    // left and must cope with it.
    for (long k = 0;; ++k) {
        gco_fail_allocations_after(k);
        gather_char_stroke_data(&m.block);
        gco_fail_allocations_after(-1);
        // An entry may be counted only once it has its path; a count raised too early would leave
        // a null here for the next reader.
        for (int f = 0; f < stroke_fonts.nfont_files; ++f)
            EXPECT_NE(stroke_fonts.font_files[f].path, nullptr);
        // Both fonts are present once a round had enough memory for everything, which ends the
        // loop; the limit below stops a run that does not get there.
        if (stroke_fonts.nfonts == 2) break;
        ASSERT_LT(k, 200);
    }
}

TEST(GatherFonts, TheUnfilledSquareIsAddedToEveryList)
{
    // The list is full, with count and capacity both 1, so adding the square has to enlarge it.
    // The codes come from malloc because the block may be reallocated.
    Font_Char_Codes full = {FONT_ID_KOREAN, 1, 1, static_cast<int*>(std::malloc(sizeof(int)))};
    full.codes[0] = 1;
    EXPECT_EQ(add_unfilled_square_code(&full), 0);
    EXPECT_EQ(ints(full.codes, full.count), (std::vector<int>{1, UNICODE_UNFILLED_SQUARE}));
    // The capacity grows from 1 to 2, and the square goes behind the existing code.
    EXPECT_EQ(full.capacity, 2);
    // Freed through the struct, as the address may have changed when the list grew.
    std::free(full.codes);
}

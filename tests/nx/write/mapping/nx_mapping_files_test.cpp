/*
 * Checks how the mapping files for layers, line widths, line fonts, character codes, aspect ratios
 * and attributes are read into tables, and how character maps then change the texts of a block. A
 * typical test writes a small file, names it in an environment variable or passes its path, runs
 * the reader inside messages() and compares result, table and logged text. Some readers fill the
 * caller's tables; read_layer_mapping_files and read_attribute_mapping_files work on the shared
 * nx_mapping_tables and nx_write_environment. After a bare setenv, read_nx_write_environment has
 * to run before the reader. Results differ: for a file that cannot be opened the layer reader
 * still gives 0, the attribute and character map readers -1.
 */
#include "nx/write/mapping/nx_mapping_files.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/nx/write/utilities/writer_fixture.h"
#include "tests/support/store/drafting_fixtures.h"

using writer_test::has;
using writer_test::occurrences;
using writer_test::Writer_Test;

namespace {

class Mapping_Test : public Writer_Test {
protected:
    // Returns the reader's own result and leaves the table in the caller's array, so a test can
    // check both without going through nx_mapping_tables.
    int layer_map_of(const std::string& text, int map[NX_LAYER_TABLE_SIZE])
    {
        set_env("KW_LAY_MAP_FILE", file("layers.map", text));
        return read_layer_map_file(map);
    }
    // Map n's variables (1: the plain names) naming a file of the text.
    void char_map(int n, const char* font, const std::string& text)
    {
        // Map 1 has no number in its variables: n = 1 gives KW_FONT_MAP_NAME, n = 3 gives
        // KW_FONT_MAP_NAME_3 and KW_FONT_CHAR_MAP_FILE_3. The file is named by n too, so several
        // maps can exist side by side in one test.
        const std::string suffix = n == 1 ? "" : "_" + std::to_string(n);
        setenv(("KW_FONT_MAP_NAME" + suffix).c_str(), font, 1);
        setenv(("KW_FONT_CHAR_MAP_FILE" + suffix).c_str(),
               file("chars" + std::to_string(n), text).c_str(), 1);
        // setenv changes only the process environment; this call carries the new values into the
        // writer's settings.
        read_nx_write_environment();
    }
};

} // namespace

TEST_F(Mapping_Test, LayerMapLinesOutOfRangeAndCommentsAreIgnored)
{
    int map[NX_LAYER_TABLE_SIZE];
    // A layer without a usable line keeps its own number. Target 300 and source -1 are out of
    // range and the 8 has no target, while leading blanks and a trailing word do not spoil the
    // line for layer 9.
    EXPECT_EQ(layer_map_of("5 300\n6 12\n#7 20\n8\n-1 4\n 9   200 extra\n256 0\n", map), 0);
    EXPECT_EQ(map[5], 5);
    EXPECT_EQ(map[6], 12);
    EXPECT_EQ(map[7], 7);
    EXPECT_EQ(map[8], 8);
    EXPECT_EQ(map[9], 200);
    // 256 is a valid layer index and 0 a valid target, so the table must have at least 257
    // elements.
    EXPECT_EQ(map[256], 0);
    EXPECT_EQ(map[0], 0);
}

TEST_F(Mapping_Test, LayerMapListsItsMappingsUnderDebug)
{
    set_env("KWL_DEBUG", "1");
    int map[NX_LAYER_TABLE_SIZE];
    // The last line for a layer wins: 6 goes to 12 and then back to 6. Only layers that differ
    // from their own number are listed, which leaves layer 3 alone in the output.
    const std::string out = messages([&] { layer_map_of("6 12\n6 6\n3 1\n", map); });
    EXPECT_EQ(out, "<INFO> - Layer to layer mappings :-\n"
                   "<INFO> - Layer '3' maps to layer '1'\n");
}

TEST_F(Mapping_Test, AMissingLayerMapIsSwitchedOff)
{
    set_env("KW_LAY_MAP_FILE", path("none.map"));
    // A missing file is no error for the caller: the result stays 0, and the switched-off flags
    // below are what tells that no map is in use.
    std::string out = messages([] { EXPECT_EQ(read_layer_mapping_files(0), 0); });
    EXPECT_EQ(out, "Layer number mapping file '" + path("none.map") +
                       "' does not exist or is not accessible\n");
    EXPECT_FALSE(nx_mapping_tables.layer_map_on);
    EXPECT_FALSE(nx_write_environment.lay_map_file.set);
    // Even when switched off, the map holds the identity, so a lookup in it changes no layer.
    for (int i = 0; i < NX_LAYER_TABLE_SIZE; ++i) EXPECT_EQ(nx_mapping_tables.layer_map[i], i);
}

TEST_F(Mapping_Test, WidthAndLineFontTables)
{
    set_env("KWL_DEBUG", "1");
    // Widths 1, 2 and 0 are thick, thin and normal; another number such as 5 is accepted and
    // listed as 'Original'. Layer 300 is out of range, and the line for layer 11 is a comment.
    set_env("KW_LAY_THICK_MAP_FILE", file("w.map", "7 1\n8 2\n9 0\n10 5\n300 1\n#11 1\n"));
    set_env("KW_LAY_LFONT_MAP_FILE", file("f.map", "4 3\n"));
    std::string out = messages([] { EXPECT_EQ(read_layer_mapping_files(1), 0); });
    const Nx_Mapping_Tables& t = nx_mapping_tables;
    EXPECT_TRUE(t.layer_width_on);
    EXPECT_EQ(t.layer_width[7], NX_LAYER_WIDTH_THICK);
    // A layer without an entry holds this mark and not its own number, unlike in the layer map.
    EXPECT_EQ(t.layer_width[11], NX_LAYER_TABLE_NONE);
    EXPECT_TRUE(has(out, "<INFO> - Layer width mappings :-\n"
                         "<INFO> - Layer '7' maps to width 'Thick'\n"
                         "<INFO> - Layer '8' maps to width 'Thin'\n"
                         "<INFO> - Layer '9' maps to width 'Normal'\n"
                         "<INFO> - Layer '10' maps to width 'Original'\n"))
        << out;
    EXPECT_TRUE(t.layer_font_on);
    EXPECT_EQ(t.layer_font[4], 3);
    EXPECT_TRUE(has(out, "<INFO> - Layer '4' maps to linefont '3'\n")) << out;
}

TEST_F(Mapping_Test, TheLineFontTableIsReadOnlyWithQex)
{
    set_env("KW_LAY_LFONT_MAP_FILE", file("f.map", "4 3\n"));
    // The file exists and is valid, so the argument 0 is the only reason the table stays empty.
    EXPECT_EQ(read_layer_mapping_files(0), 0);
    EXPECT_FALSE(nx_mapping_tables.layer_font_on);
    EXPECT_EQ(nx_mapping_tables.layer_font[4], NX_LAYER_TABLE_NONE);
}

TEST_F(Mapping_Test, MissingWidthAndFontFilesSwitchTheirTablesOff)
{
    set_env("KW_LAY_THICK_MAP_FILE", path("w.none"));
    set_env("KW_LAY_LFONT_MAP_FILE", path("f.none"));
    const std::string out = messages([] { read_layer_mapping_files(1); });
    EXPECT_TRUE(has(out, "Layer number vs. line width mapping file '" + path("w.none") +
                             "' does not exist or is not accessible\n"));
    EXPECT_TRUE(has(out, "Layer number vs. line font mapping file '" + path("f.none") +
                             "' does not exist or is not accessible\n"));
    EXPECT_FALSE(nx_mapping_tables.layer_width_on);
    EXPECT_FALSE(nx_write_environment.lay_thick_map_file.set);
    EXPECT_FALSE(nx_write_environment.lay_lfont_map_file.set);
}

TEST_F(Mapping_Test, ALongLineIsCutAndItsRestIsNoLine)
{
    // 300 characters: "5 12" then blanks, then "7 9" past the 255th; the rest is passed over.
    std::string line = "5 12" + std::string(260, ' ') + "7 9\n8 3\n";
    int map[NX_LAYER_TABLE_SIZE];
    // The 7 stands at offset 264 (4 characters and 260 blanks), beyond the cut. If the rest were
    // taken as a line of its own, layer 7 would map to 9; the check of layer 8 shows that reading
    // resumes at the next real line.
    EXPECT_EQ(layer_map_of(line, map), 0);
    EXPECT_EQ(map[5], 12);
    EXPECT_EQ(map[7], 7);
    EXPECT_EQ(map[8], 3);
}

TEST_F(Mapping_Test, FontAspectEntriesInFileOrder)
{
    set_env("KWL_DEBUG", "1");
    std::vector<Nx_Font_Aspect> table;
    const std::string p = file("aspect", "# id ratio\n3 0.75\n4\nx 1\n3 1.5\n");
    // The result is the number of entries, not a status. The line without a ratio and the one with
    // a non-numeric id are passed over, and both entries for font 3 are kept, since the table is a
    // list and not an index by font.
    const std::string out =
        messages([&] { EXPECT_EQ(read_fontid_aspect_map_file(p.c_str(), &table), 2); });
    ASSERT_EQ(table.size(), 2u);
    EXPECT_EQ(table[0].font_id, 3);
    EXPECT_DOUBLE_EQ(table[0].aspect, 0.75);
    EXPECT_DOUBLE_EQ(table[1].aspect, 1.5);
    EXPECT_TRUE(has(out, "<INFO> - Fontid '3' maps to aspect ratio '0.750000'\n")) << out;
    const std::string missing = path("no_aspect");
    EXPECT_EQ(messages([&] { EXPECT_EQ(read_fontid_aspect_map_file(missing.c_str(), &table), 0); }),
              "Fontid aspect ratio mapping file '" + missing +
                  "' does not exist or is not accessible\n");
    // The table still held two entries from the first call, so this shows that a missing file also
    // clears old content.
    EXPECT_TRUE(table.empty());
}

TEST_F(Mapping_Test, FontMapsSkipAnUnsetFileVariable)
{
    set_env("KW_FONT_MAP_NUM", "3");
    // The second pair starts with a blank and is not taken, which is why only 65 is expected in
    // the map; the layer map reader does accept leading blanks.
    char_map(1, "7", "65 66\n* comment\n 67 68\n");
    char_map(3, "9", "97 98\n");
    std::vector<Nx_Font_Char_Map> maps;
    int count = 0;
    const std::string out =
        messages([&] { EXPECT_EQ(read_font_char_map_files(&maps, &count), 0); });
    EXPECT_EQ(out, "Font char mapping file env 'KW_FONT_CHAR_MAP_FILE_2' not set\n");
    // Map 2 leaves no gap: the result is packed, and map 3 lands at index 1. Code that uses the
    // maps must go by font_id and not by the number in the variable name.
    ASSERT_EQ(count, 2);
    EXPECT_EQ(maps[0].font_id, 7);
    EXPECT_EQ(maps[0].from, std::vector<int>({65}));
    EXPECT_EQ(maps[1].font_id, 9);
    EXPECT_EQ(maps[1].to, std::vector<int>({98}));
}

TEST_F(Mapping_Test, MoreThanTenFontMapsAreCutToTen)
{
    for (int n = 1; n <= 12; ++n) char_map(n, std::to_string(n).c_str(), "65 66\n");
    set_env("KW_FONT_MAP_NUM", "12");
    std::vector<Nx_Font_Char_Map> maps;
    int count = 0;
    const std::string out =
        messages([&] { EXPECT_EQ(read_font_char_map_files(&maps, &count), 0); });
    // The first ten are kept, so the last one has font 10; the surplus is reported but does not
    // make the call fail.
    EXPECT_EQ(count, NX_FONT_CHAR_MAPS_MAX);
    EXPECT_EQ(maps.back().font_id, 10);
    EXPECT_TRUE(has(out, "KW_FONT_MAP_NUM 12 above 10")) << out;
}

TEST_F(Mapping_Test, AFailingFontMapAbandonsThemAll)
{
    set_env("KW_FONT_MAP_NUM", "2");
    char_map(1, "7", "65 66\n");
    // Set by hand because char_map would create the file. A variable that names a missing file is
    // an error, whereas an unset one is merely skipped.
    setenv("KW_FONT_MAP_NAME_2", "8", 1);
    setenv("KW_FONT_CHAR_MAP_FILE_2", path("gone").c_str(), 1);
    read_nx_write_environment();
    std::vector<Nx_Font_Char_Map> maps;
    // Starts at a value other than 0 so that the reset on failure can be seen.
    int count = 5;
    std::string out = messages([&] { EXPECT_EQ(read_font_char_map_files(&maps, &count), -1); });
    EXPECT_EQ(out, "Font char mapping file '" + path("gone") +
                       "' does not exist or is not accessible\n");
    // Map 1 was readable, yet it is dropped as well: the caller gets all the maps or none.
    EXPECT_EQ(count, 0);
    EXPECT_TRUE(maps.empty());
    // A file without a data line fails too.
    char_map(2, "8", "* only a comment\n\n");
    out = messages([&] { EXPECT_EQ(read_font_char_map_files(&maps, &count), -1); });
    EXPECT_TRUE(maps.empty());
}

TEST_F(Mapping_Test, FontMapsApplyInMapOrderToTheirFontOnly)
{
    const int dim = add(GCO_DIMENSION2, create_dimension2(0));
    auto* d = static_cast<GCO_Dimension2*>(slot(dim).entity);
    Gco_char_block2* b = quillon_test::add_block(d, 0, 0, 0);
    GCO_Dim2_Subtext* seven = quillon_test::add_subtext(b, {65, 66, 90});
    seven->params.font_id = 7;
    GCO_Dim2_Subtext* other = quillon_test::add_subtext(b, {65});
    other->params.font_id = 8;
    // Both maps are for font 7, so the output of the first is the input of the second. The second
    // pair for 65 tells the search order apart: if the last pair won, 65 would become 70, which
    // map 2 does not know, and the result would be 70 and not 67.
    std::vector<Nx_Font_Char_Map> maps(2);
    maps[0].font_id = maps[1].font_id = 7;
    maps[0].from = {65, 65};
    maps[0].to = {66, 70};
    maps[1].from = {66};
    maps[1].to = {67};
    set_env("KWL_DEBUG", "1");
    const std::string out = messages([&] { EXPECT_EQ(apply_font_char_maps(&block_, maps, 2), 0); });
    // 'A' takes the first pair of map 1 (B), then map 2 (C); 'B' only map 2.
    EXPECT_EQ(seven->string->gco_chars[0], 67);
    EXPECT_EQ(seven->string->gco_chars[1], 67);
    EXPECT_EQ(seven->string->gco_chars[2], 90);
    EXPECT_EQ(other->string->gco_chars[0], 65);
    // The trace gives the net change over both maps, 65 to 67, without the step through 66.
    EXPECT_TRUE(has(out, "<FONT> - gco id 0, itext = 0, stxt = 0, nchar = 0 ('65' => '67')\n"))
        << out;
    // Only the maps counted apply.
    seven->string->gco_chars[0] = 65;
    apply_font_char_maps(&block_, maps, 1);
    EXPECT_EQ(seven->string->gco_chars[0], 66);
}

TEST_F(Mapping_Test, DataPropertyFileEndsAtTheEndMark)
{
    set_env("KWL_DEBUG", "1");
    const std::string p = file("props", "TITLE TEXT\n* comment\n$ end\nLATER TEXT\n");
    std::vector<std::string> list;
    const std::string out =
        messages([&] { EXPECT_EQ(read_data_property_file(p.c_str(), &list), 0); });
    // Only the first word is stored; the second is the type, which shows up in the trace. LATER
    // stands after the end mark and is not read.
    EXPECT_EQ(list, std::vector<std::string>({"TITLE"}));
    EXPECT_TRUE(has(out, "<ATTR> - 'TITLE' (text) added to valid attr list\n")) << out;
    const std::string only_comments = file("props2", " TITLE\n*x\n");
    // No entry comes out of this file, which counts as a failure, and the TITLE of the first read
    // is cleared from the list.
    EXPECT_EQ(read_data_property_file(only_comments.c_str(), &list), -1);
    EXPECT_TRUE(list.empty());
    const std::string missing = path("props3");
    EXPECT_EQ(messages([&] { read_data_property_file(missing.c_str(), &list); }),
              "Attr file '" + missing + "' does not exist or is not accessible\n");
}

TEST_F(Mapping_Test, AttributeMapLinesWithAndWithoutNumbers)
{
    set_env("KWL_DEBUG", "1");
    const std::string p = file("amap", "TITLE DWG_TITLE 40 1\nTITLE DWG_TITLE\n*c\nLONE\n");
    Nx_Attr_Map_Table table;
    const std::string out = messages([&] { EXPECT_EQ(read_attr_map_file(p.c_str(), &table), 0); });
    // Missing numbers become 0, a name without a target is passed over, and the repeated pair is
    // kept as a second entry in file order.
    ASSERT_EQ(table.count(), 2);
    EXPECT_EQ(table.from[0], "TITLE");
    EXPECT_EQ(table.to[0], "DWG_TITLE");
    EXPECT_EQ(table.max_len[0], 40);
    EXPECT_EQ(table.is_date[0], 1);
    EXPECT_EQ(table.max_len[1], 0);
    EXPECT_EQ(table.is_date[1], 0);
    EXPECT_TRUE(has(out, "<ATTR> - attr 'TITLE' mapped to 'DWG_TITLE', max_len = 40, is DATE "
                         "format\n<ATTR> - attr 'TITLE' mapped to 'DWG_TITLE', max_len = 0\n"))
        << out;
    EXPECT_EQ(occurrences(out, "<ATTR> - attr mapped 'TITLE' to 'DWG_TITLE'"), 2);
    const std::string empty = file("amap2", "* nothing\n");
    EXPECT_EQ(read_attr_map_file(empty.c_str(), &table), -1);
    EXPECT_EQ(table.count(), 0);
}

TEST_F(Mapping_Test, AFailedDataPropertyFileReadsNeitherAttributeTable)
{
    set_env("KWCDATAPROP", path("no_props"));
    set_env("KWC_ATTR_MAP", file("amap", "A B 1 0\n"));
    // The attribute map file is valid here, but it is read only after the data property file has
    // been read successfully. The overall result is 0 all the same, so the failure shows only in
    // the flag and the empty table.
    EXPECT_EQ(read_attribute_mapping_files(&block_, 1), 0);
    EXPECT_FALSE(nx_write_environment.data_property_file.set);
    EXPECT_EQ(nx_mapping_tables.attr_map.count(), 0);
    set_env("KWCDATAPROP", file("props", "A TEXT\n"));
    EXPECT_EQ(read_attribute_mapping_files(&block_, 1), 0);
    EXPECT_EQ(nx_mapping_tables.valid_attrs, std::vector<std::string>({"A"}));
    EXPECT_EQ(nx_mapping_tables.attr_map.count(), 1);
    // Without qex nothing of it is read; the clean-up empties the tables.
    free_mapping_tables(1);
    EXPECT_TRUE(nx_mapping_tables.valid_attrs.empty());
    EXPECT_EQ(read_attribute_mapping_files(&block_, 0), 0);
    EXPECT_TRUE(nx_mapping_tables.valid_attrs.empty());
}

TEST_F(Mapping_Test, FontMapsAreAppliedToTheBlockWhenRead)
{
    const int text = add(GCO_DIMENSION2, create_dimension2(0));
    auto* d = static_cast<GCO_Dimension2*>(slot(text).entity);
    GCO_Dim2_Subtext* s = quillon_test::add_subtext(quillon_test::add_block(d, 0, 0, 0), {65});
    s->params.font_id = 7;
    char_map(1, "7", "65 66\n");
    // The one call both reads the map and rewrites the characters of the block in place. It needs
    // neither a data property file nor, in this test, a setting of KW_FONT_MAP_NUM.
    EXPECT_EQ(read_attribute_mapping_files(&block_, 1), 0);
    EXPECT_EQ(s->string->gco_chars[0], 66);
    EXPECT_EQ(nx_mapping_tables.font_maps.size(), 1u);
}

TEST_F(Mapping_Test, FontMapsReachTheLinesOfPlainTexts)
{
    GCO_Text* t = create_text(0);
    t->font_id = 7;
    t->nlines = 1;
    t->string = static_cast<Text_Line*>(std::calloc(1, sizeof(Text_Line)));
    // The count must agree with the array below. A plain text carries the font on the text itself,
    // not on each line, so the map for font 7 covers the whole of it.
    t->string[0].nchars = 2;
    t->string[0].gco_chars = quillon_test::int_array({65, 90});
    add(GCO_TEXT, t);
    set_env("KWL_DEBUG", "1");
    char_map(1, "7", "65 66\n");
    const std::string out =
        messages([&] { EXPECT_EQ(read_attribute_mapping_files(&block_, 1), 0); });
    EXPECT_EQ(t->string[0].gco_chars[0], 66);
    EXPECT_EQ(t->string[0].gco_chars[1], 90);
    // The first line comes from reading the map, the other two from applying it; the unmapped 90
    // leaves no trace between them.
    EXPECT_TRUE(has(out, "<FONT> - char 'A'(65) mapped to 'B' (66)\n"
                         "<FONT> - Char mappings applicable to font '7'\n"
                         "<FONT> - char mapped '65' to '66'\n"))
        << out;
}

TEST_F(Mapping_Test, WhatIsNoPlainFileCannotBeOpened)
{
    // A folder (or a device that never ends) is refused, with each reader's own message.
    set_env("KW_LAY_MAP_FILE", dir_);
    set_env("KW_LAY_THICK_MAP_FILE", "/dev/zero");
    set_env("KW_LAY_LFONT_MAP_FILE", dir_);
    // Capturing starts before the readers run because the layer error goes to the screen as well
    // as to the log, and the two are checked separately.
    testing::internal::CaptureStdout();
    const std::string out = messages([] { EXPECT_EQ(read_layer_mapping_files(1), 0); });
    const std::string screen = testing::internal::GetCapturedStdout();
    EXPECT_EQ(writer_test::occurrences(out, "Error opening user specified layer mapping file (" +
                                                dir_ + ")\n"),
              1)
        << out;
    EXPECT_TRUE(has(screen, "Error opening user specified layer mapping file (" + dir_ + ")\n"));
    EXPECT_TRUE(has(out, "Error opening user specified line width mapping file (/dev/zero)\n"));
    EXPECT_TRUE(has(out, "Error opening user specified line font mapping file (" + dir_ + ")\n"));
    // The identity map stays in force; the tables stay empty.
    EXPECT_TRUE(nx_mapping_tables.layer_map_on);
    EXPECT_EQ(nx_mapping_tables.layer_map[9], 9);
    std::vector<std::string> list;
    Nx_Attr_Map_Table table;
    std::vector<Nx_Font_Aspect> aspects;
    const std::string more = messages([&] {
        EXPECT_EQ(read_data_property_file(dir_.c_str(), &list), -1);
        EXPECT_EQ(read_attr_map_file(dir_.c_str(), &table), -1);
        // The aspect reader gives 0 where the two above give -1, because its result is a count of
        // entries.
        EXPECT_EQ(read_fontid_aspect_map_file(dir_.c_str(), &aspects), 0);
    });
    EXPECT_TRUE(has(more, "Error opening attr file '" + dir_ + "'\n")) << more;
    EXPECT_TRUE(has(more, "Error opening attr mapping file '" + dir_ + "'\n")) << more;
    EXPECT_TRUE(has(more, "Error opening fontid aspect ratio mapping file '" + dir_ + "'\n"))
        << more;
    char_map(1, "7", "65 66\n");
    // char_map has set a font and a good file; only the file variable is replaced by the folder,
    // so the failure can come from nothing but opening it. The settings must be read again
    // afterwards.
    setenv("KW_FONT_CHAR_MAP_FILE", dir_.c_str(), 1);
    read_nx_write_environment();
    std::vector<Nx_Font_Char_Map> maps;
    int count = 0;
    EXPECT_EQ(messages([&] { EXPECT_EQ(read_font_char_map_files(&maps, &count), -1); }),
              "Error opening Font char mapping file '" + dir_ + "'\n");
}

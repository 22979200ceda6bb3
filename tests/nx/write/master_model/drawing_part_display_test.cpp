// The presentation a drawing part takes from its master: the layer visibility map and its use
// on every drawing's sheet view, the master's layer statuses and colour table, the view display
// rewrite in both modes, and the migration of drawing patterns onto a drawing.
#include <gtest/gtest.h>

#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <string>
#include <vector>

#include "nx/write/master_model/drawing_part_display.h"
#include "platform/nx/nx_uf_drawings.h"
#include "platform/nx/nx_uf_patterns.h"
#include "store_ops/reports/entity_summary.h"
#include "tests/nx/write/utilities/writer_fixture.h"

using writer_test::has;
using writer_test::occurrences;
using writer_test::Writer_Test;

namespace {

const char* const own_variables[] = {"KW_LAY_VIS_FILE", "KW_MIGRATE_PATT_MAP_FILE",
                                     "KWL_PATTERN_LAYER", "KWL_PATT_AUTOSCALE", "UGII_PATDIR"};

class Drawing_Part_Display_Test : public Writer_Test {
protected:
    void SetUp() override
    {
        for (const char* v : own_variables) unsetenv(v);
        Writer_Test::SetUp();
        char here[PATH_MAX] = {};
        ASSERT_NE(getcwd(here, sizeof here), nullptr);
        cwd_ = here;
        surface_entity_count = 0;
    }

    void TearDown() override
    {
        if (!cwd_.empty()) {
            EXPECT_EQ(chdir(cwd_.c_str()), 0);
        }
        nx_clear_faults();
        surface_entity_count = 0;
        Writer_Test::TearDown();
        for (const char* v : own_variables) unsetenv(v);
        read_nx_write_environment();
    }

    tag_t drawing(const char* name)
    {
        tag_t tag = NULL_TAG;
        EXPECT_EQ(nx_create_drawing(name, &tag), 0);
        return tag;
    }

    static std::vector<int> flags(const std::string& view)
    {
        std::vector<int> out(NX_LAYER_MAX, -1);
        EXPECT_EQ(uc6446(view.c_str(), out.data()), 0) << view;
        return out;
    }

    static std::vector<int> hidden(const std::string& view)
    {
        std::vector<int> off;
        const std::vector<int> f = flags(view);
        for (int i = 0; i < NX_LAYER_MAX; ++i)
            if (f[i] == 0) off.push_back(i + 1);
        return off;
    }

    static void hide(const std::string& view, std::vector<int> layers)
    {
        std::vector<int> f = flags(view);
        for (int l : layers) f[l - 1] = 0;
        ASSERT_EQ(uc6447(view.c_str(), f.data(), NX_VIEW_LAYERS_FROM_FLAGS), 0);
    }

    std::vector<int> read_map(const std::string& text, int expected = 0)
    {
        std::vector<int> map(NX_DRAWING_LAYER_COUNT, -5);
        EXPECT_EQ(read_layer_vis_map_file(file("vis.txt", text).c_str(), map.data()), expected);
        return map;
    }

    // A part file the pattern calls take as a pattern part.
    std::string pattern_part(const std::string& name)
    {
        return file(name, "QPRT version=1\npart file_id=\"pattern\" units=1 tolerance=0.01 "
                          "modified=0 next_id=1 objects=0\n");
    }

    // The patterns of the work part with what they were placed with, in creation order.
    std::vector<Nx_Pattern_Data> patterns()
    {
        std::vector<Nx_Pattern_Data> out;
        tag_t t = NULL_TAG;
        while (UF_OBJ_cycle_objs_in_part(part_, UF_pattern_type, &t) == 0 && t != NULL_TAG) {
            Nx_Pattern_Data d;
            EXPECT_EQ(nx_pattern_data(t, &d), 0);
            out.push_back(d);
        }
        return out;
    }

    tag_t pattern_tag(size_t index)
    {
        tag_t t = NULL_TAG;
        for (size_t i = 0; i <= index; ++i)
            EXPECT_EQ(UF_OBJ_cycle_objs_in_part(part_, UF_pattern_type, &t), 0);
        return t;
    }

    tag_t model_view(const char* name, const UF_DRAW_view_display_s& display)
    {
        Nx_Model_View_Spec spec;
        spec.name = name;
        spec.type = NX_VIEW_TYPE_DRAWING_MEMBER;
        tag_t view = NULL_TAG;
        EXPECT_EQ(nx_create_model_view(&spec, &view), 0);
        EXPECT_EQ(UF_DRAW_set_view_display(view, &display), 0);
        return view;
    }

    std::string cwd_;
};

// --- The layer visibility mapping file.

TEST_F(Drawing_Part_Display_Test, OnlyLayerValueLinesForLayers1To256SetTheirEntry)
{
    set_env("KWL_DEBUG", "1");
    std::vector<int> map;
    const std::string out = messages([&] {
        map = read_map("# 30 0 is a comment\n"
                       "\n"
                       "25 0\n"
                       "300 0\n"
                       "0 0\n"
                       "7 2\n"
                       "12\n"
                       "eight 0\n"
                       "256 0\r\n"
                       "1 0 trailing words\n");
    });
    std::vector<int> expected(NX_DRAWING_LAYER_COUNT, NX_LAYER_VIS_KEEP);
    expected[25 - 1] = 0;
    expected[7 - 1] = 2;
    expected[256 - 1] = 0;
    expected[1 - 1] = 0;
    EXPECT_EQ(map, expected);
    EXPECT_TRUE(has(out, "<INFO> - Layer vis mappings :-\n")) << out;
    // A value other than 1 is listed, though only 0 switches a layer off.
    for (int layer : {1, 7, 25, 256})
        EXPECT_TRUE(has(out, "<INFO> - Layer '" + std::to_string(layer) + "' to be invisible \n"))
            << layer;
    EXPECT_FALSE(has(out, "Layer '30'"));
    EXPECT_EQ(occurrences(out, "to be invisible"), 4);
}

TEST_F(Drawing_Part_Display_Test, AMissingOrUnopenableFileLeavesEveryEntryOne)
{
    const std::vector<int> keep(NX_DRAWING_LAYER_COUNT, NX_LAYER_VIS_KEEP);
    std::vector<int> map(NX_DRAWING_LAYER_COUNT, 0);
    const std::string missing = path("none.txt");
    std::string out =
        messages([&] { EXPECT_EQ(read_layer_vis_map_file(missing.c_str(), map.data()), -1); });
    EXPECT_EQ(map, keep);
    EXPECT_TRUE(has(out, "Layer number vs. visibility mapping file '" + missing +
                             "' does not exist or is not accessible\n"))
        << out;
    std::fill(map.begin(), map.end(), 0);
    out = messages([&] { EXPECT_EQ(read_layer_vis_map_file(dir_.c_str(), map.data()), -1); });
    EXPECT_EQ(map, keep);
    EXPECT_EQ(occurrences(out, "Error opening user specified layer visibility mapping file (" +
                                   dir_ + ")\n"),
              1) // the error channel's; the screen's goes to the standard output
        << out;
    EXPECT_EQ(read_layer_vis_map_file(nullptr, map.data()), -1);
}

TEST_F(Drawing_Part_Display_Test, TheVisibilityFileVariableReachesItsField)
{
    set_env("KW_LAY_VIS_FILE", "/maps/vis.txt");
    EXPECT_TRUE(nx_write_environment.lay_vis_file.set);
    EXPECT_EQ(nx_write_environment.lay_vis_file.value, "/maps/vis.txt");
    set_env("KW_MIGRATE_PATT_MAP_FILE", "/maps/patt.txt");
    EXPECT_EQ(nx_write_environment.migrate_patt_map_file.value, "/maps/patt.txt");
}

// --- Layers in drawings.

TEST_F(Drawing_Part_Display_Test, AMapsZeroLayersGoOffInEveryDrawingAndNoOtherValueDoesAnything)
{
    drawing("SHT1");
    drawing("SHT2");
    const std::vector<int> map = read_map("25 0\n300 0\n0 0\n7 2\n");
    nx_journal_clear();
    EXPECT_EQ(set_drawing_layer_visibility_ug(map.data()), 0);
    EXPECT_EQ(hidden("SHT1@0"), std::vector<int>{25});
    EXPECT_EQ(hidden("SHT2@0"), std::vector<int>{25});
    EXPECT_EQ(occurrences(nx_journal_text(), "uc6447"), 2);
    // Nothing left to switch: nothing written back.
    nx_journal_clear();
    EXPECT_EQ(set_drawing_layer_visibility_ug(map.data()), 0);
    EXPECT_EQ(occurrences(nx_journal_text(), "uc6447"), 0);
}

TEST_F(Drawing_Part_Display_Test, ADrawingWithNothingToSwitchIsWrittenBackOnlyAfterAnEarlierSwitch)
{
    const std::vector<int> map = read_map("25 0\n");
    struct Case {
        const char* already_off; // the sheet that has layer 25 off before the call
        int writes;
    } cases[] = {{"A@0", 1}, {"B@0", 2}};
    for (const Case& c : cases) {
        ASSERT_EQ(UF_PART_close_all(), 0);
        ASSERT_EQ(UF_PART_new(path(std::string(c.already_off, 1) + ".prt").c_str(), UF_PART_METRIC,
                              &part_),
                  0);
        drawing("A");
        drawing("B");
        hide(c.already_off, {25});
        nx_journal_clear();
        EXPECT_EQ(set_drawing_layer_visibility_ug(map.data()), 0);
        EXPECT_EQ(occurrences(nx_journal_text(), "uc6447"), c.writes) << c.already_off;
        EXPECT_EQ(hidden("A@0"), std::vector<int>{25});
        EXPECT_EQ(hidden("B@0"), std::vector<int>{25});
    }
}

TEST_F(Drawing_Part_Display_Test, AFailedReadOrWriteOfASheetEndsTheCallWithItsStatus)
{
    drawing("SHT1");
    drawing("SHT2");
    const std::vector<int> map = read_map("25 0\n");
    ASSERT_EQ(nx_inject_faults("uc6446=ifail:947004@2"), 0);
    std::string out = messages(
        [&] { EXPECT_EQ(set_drawing_layer_visibility_ug(map.data()), NX_status_bad_value); });
    EXPECT_TRUE(has(out, "uc6446 - asking current dwg layer visibility")) << out;
    EXPECT_EQ(hidden("SHT1@0"), std::vector<int>{25}); // the drawing before keeps its change
    EXPECT_TRUE(hidden("SHT2@0").empty());
    nx_clear_faults();
    ASSERT_EQ(nx_inject_faults("uc6447=ifail:947004@1"), 0);
    out = messages(
        [&] { EXPECT_EQ(set_drawing_layer_visibility_ug(map.data()), NX_status_bad_value); });
    EXPECT_TRUE(has(out, "uc6447 - setting current dwg layer visibility")) << out;
    EXPECT_TRUE(hidden("SHT2@0").empty());
    nx_clear_faults();
    ASSERT_EQ(nx_inject_faults("UF_DRAW_ask_drawings=ifail:947004@1"), 0);
    EXPECT_EQ(set_drawing_layer_visibility_ug(map.data()), NX_status_bad_value);
    nx_clear_faults();
    // A drawing whose name cannot be asked has no sheet view to name: the call ends there.
    ASSERT_EQ(nx_inject_faults("UF_OBJ_ask_name=ifail:947004@1"), 0);
    nx_journal_clear();
    EXPECT_EQ(set_drawing_layer_visibility_ug(map.data()), NX_status_bad_value);
    EXPECT_EQ(occurrences(nx_journal_text(), "uc6446"), 0);
}

TEST_F(Drawing_Part_Display_Test, APartWithoutDrawingsChangesNothing)
{
    const std::vector<int> map = read_map("25 0\n");
    nx_journal_clear();
    EXPECT_EQ(set_drawing_layer_visibility_ug(map.data()), 0);
    EXPECT_EQ(occurrences(nx_journal_text(), "uc6446"), 0);
}

TEST_F(Drawing_Part_Display_Test, TheLayerStatusesAreThoseOfTheWorkPart)
{
    ASSERT_EQ(UF_LAYER_set_status(5, NX_LAYER_STATUS_INVISIBLE), 0);
    ASSERT_EQ(UF_LAYER_set_status(9, NX_LAYER_STATUS_VISIBLE), 0);
    std::vector<int> table(NX_DRAWING_LAYER_COUNT, -1);
    ASSERT_EQ(ask_layer_statuses_ug(table.data()), 0);
    std::vector<int> expected(NX_DRAWING_LAYER_COUNT, NX_LAYER_STATUS_SELECTABLE);
    expected[NX_DEFAULT_WORK_LAYER - 1] = NX_LAYER_STATUS_WORK;
    expected[5 - 1] = NX_LAYER_STATUS_INVISIBLE;
    expected[9 - 1] = NX_LAYER_STATUS_VISIBLE;
    EXPECT_EQ(table, expected);
    ASSERT_EQ(nx_inject_faults("UF_LAYER_ask_status=ifail:947004@3"), 0);
    EXPECT_EQ(ask_layer_statuses_ug(table.data()), NX_status_bad_value);
    EXPECT_EQ(table[2], 0);
    EXPECT_EQ(table[8], NX_LAYER_STATUS_VISIBLE); // the layers after it are still asked
}

// --- The colour table.

TEST_F(Drawing_Part_Display_Test, TheMastersColourTableIsWrittenIntoTheDrawingPart)
{
    const double teal[3] = {0, 0.5, 0.5};
    ASSERT_EQ(UF_DISP_set_color(5, NX_COLOR_MODEL_RGB, "TEAL", teal), 0);
    set_env("KWL_DEBUG", "1");
    std::vector<Colour_Entry> table;
    std::string out = messages([&] { ASSERT_EQ(ask_colour_table_ug(&table), 0); });
    EXPECT_TRUE(has(out, "<INFO> - No of colours in master colour table = 217\n")) << out;
    EXPECT_TRUE(has(out, "<INFO> - Master colour table :-\n")) << out;
    EXPECT_TRUE(has(out, "<INFO> - 5, 'TEAL', 0.000000,0.500000,0.500000\n")) << out;
    ASSERT_EQ(table.size(), static_cast<size_t>(NX_COLOR_COUNT));
    EXPECT_EQ(table[5].number, 5);
    EXPECT_STREQ(table[5].name, "TEAL");
    EXPECT_EQ(table[5].rgb[1], 0.5);

    tag_t drawing_part = NULL_TAG;
    ASSERT_EQ(UF_PART_new(path("dwg.prt").c_str(), UF_PART_METRIC, &drawing_part), 0);
    out = messages([&] { ASSERT_EQ(set_colour_table_ug(table), 0); });
    EXPECT_TRUE(has(out, "<INFO> - setting colour table in dwg part\n")) << out;
    char* name = nullptr;
    double rgb[3] = {};
    ASSERT_EQ(UF_DISP_ask_color(5, NX_COLOR_MODEL_RGB, &name, rgb), 0);
    EXPECT_STREQ(name, "TEAL");
    EXPECT_EQ(rgb[2], 0.5);
    UF_free(name);
    free_colour_table(&table);
    EXPECT_TRUE(table.empty());
}

TEST_F(Drawing_Part_Display_Test, AColourThatCannotBeReadEndsTheTableAndACountThatCannotIsOne)
{
    std::vector<Colour_Entry> table;
    ASSERT_EQ(nx_inject_faults("UF_DISP_ask_color=ifail:947004@4"), 0);
    ASSERT_EQ(ask_colour_table_ug(&table), 0);
    ASSERT_EQ(table.size(), 3u);
    EXPECT_EQ(table[2].number, 2);
    nx_clear_faults();
    ASSERT_EQ(nx_inject_faults("UF_DISP_ask_color_count=ifail:947004@1"), 0);
    EXPECT_EQ(ask_colour_table_ug(&table), 1);
    EXPECT_TRUE(table.empty()); // the earlier table freed first
}

TEST_F(Drawing_Part_Display_Test, ARefusedColourIsReportedTheRestStillWrittenAndTheCallFails)
{
    std::vector<Colour_Entry> table(3);
    const char* names[] = {"ONE", "TWO", "THREE"};
    const int numbers[] = {10, 300, 12}; // 300 is no palette entry
    for (int i = 0; i < 3; ++i) {
        table[i].number = numbers[i];
        table[i].name = const_cast<char*>(names[i]);
        table[i].rgb[0] = 0.25;
    }
    const std::string out =
        messages([&] { EXPECT_EQ(set_colour_table_ug(table), NX_status_bad_value); });
    EXPECT_TRUE(has(out, "UF_DISP_set_color")) << out;
    char* name = nullptr;
    ASSERT_EQ(UF_DISP_ask_color(12, NX_COLOR_MODEL_RGB, &name, nullptr), 0);
    EXPECT_STREQ(name, "THREE");
    UF_free(name);
}

// --- View display.

TEST_F(Drawing_Part_Display_Test, TheViewDisplayRewriteInEachMode)
{
    using D = UF_DRAW_view_display_s;
    struct Case {
        const char* what;
        int mode;
        void (*given)(D&);
        void (*expected)(D&);
    } cases[] = {
        {"normal: both hidden-line values 1 lose the font", NX_VIEW_DISPLAY_NORMAL,
         [](D& d) { d.hidden_line = 1, d.hidden_line_font = 1; },
         [](D& d) { d.hidden_line = 1, d.hidden_line_font = 0; }},
        {"normal: the font alone stays", NX_VIEW_DISPLAY_NORMAL,
         [](D& d) { d.hidden_line = 0, d.hidden_line_font = 1; },
         [](D& d) { d.hidden_line = 0, d.hidden_line_font = 1; }},
        {"hidden line", NX_VIEW_DISPLAY_HIDDEN_LINE,
         [](D& d) { d.hidden_line_font = 3, d.smooth_edge_font = 2; },
         [](D& d) {
             d.smooth_edge_font = 1, d.hidden_line = 1, d.edge_hiding_edge = 1,
             d.hidden_line_font = 0;
         }},
        {"visible colour and font 0", NX_VIEW_DISPLAY_NORMAL,
         [](D& d) { d.visible_line_color = 0, d.visible_line_font = 0; },
         [](D& d) { d.visible_line_color = 7, d.visible_line_font = 1; }},
        {"visible colour and font kept", NX_VIEW_DISPLAY_NORMAL,
         [](D& d) { d.visible_line_color = 3, d.visible_line_font = 2; },
         [](D& d) { d.visible_line_color = 3, d.visible_line_font = 2; }},
        {"widths outside 5..13 become the object's own", NX_VIEW_DISPLAY_NORMAL,
         [](D& d) { d.hidden_line_width = NX_WIDTH_THIN, d.visible_line_width = 13; },
         [](D& d) { d.hidden_line_width = NX_VIEW_WIDTH_ORIGINAL, d.visible_line_width = 13; }},
        {"width 5 kept, 0 the object's own", NX_VIEW_DISPLAY_HIDDEN_LINE,
         [](D& d) { d.hidden_line_width = 5, d.visible_line_width = NX_WIDTH_NORMAL; },
         [](D& d) {
             d.hidden_line_width = 5, d.visible_line_width = NX_VIEW_WIDTH_ORIGINAL,
             d.smooth_edge_font = 1, d.hidden_line = 1, d.edge_hiding_edge = 1;
         }},
    };
    int n = 0;
    for (const Case& c : cases) {
        D given;
        given.visible_line_color = 4; // apart from the colour case, not 0
        given.visible_line_font = 2;
        c.given(given);
        const std::string name = "V" + std::to_string(++n);
        const tag_t view = model_view(name.c_str(), given);
        D expected = given;
        expected.hidden_line_width = NX_VIEW_WIDTH_ORIGINAL;
        expected.visible_line_width = NX_VIEW_WIDTH_ORIGINAL;
        c.expected(expected);
        expected.virtual_intersections = 1;
        expected.auto_update = 1;
        std::string out;
        out = messages([&] { EXPECT_EQ(set_view_display_ug(view, name.c_str(), c.mode), 0); });
        EXPECT_TRUE(has(out, "<INFO> - View '" + name + "' visibility set OK\n")) << c.what;
        D got;
        ASSERT_EQ(UF_DRAW_ask_view_display(view, &got), 0);
        EXPECT_EQ(got.hidden_line, expected.hidden_line) << c.what;
        EXPECT_EQ(got.hidden_line_font, expected.hidden_line_font) << c.what;
        EXPECT_EQ(got.hidden_line_width, expected.hidden_line_width) << c.what;
        EXPECT_EQ(got.edge_hiding_edge, expected.edge_hiding_edge) << c.what;
        EXPECT_EQ(got.smooth_edge_font, expected.smooth_edge_font) << c.what;
        EXPECT_EQ(got.visible_line_font, expected.visible_line_font) << c.what;
        EXPECT_EQ(got.visible_line_color, expected.visible_line_color) << c.what;
        EXPECT_EQ(got.visible_line_width, expected.visible_line_width) << c.what;
        EXPECT_EQ(got.virtual_intersections, 1) << c.what;
        EXPECT_EQ(got.auto_update, 1) << c.what;
        EXPECT_EQ(got.smooth, given.smooth) << c.what;
    }
}

TEST_F(Drawing_Part_Display_Test, AFailedReadOrWriteLeavesTheViewAsItWas)
{
    UF_DRAW_view_display_s given;
    given.visible_line_color = 0;
    const tag_t view = model_view("FRONT", given);
    for (const char* fault :
         {"UF_DRAW_ask_view_display=ifail:947004@1", "UF_DRAW_set_view_display=ifail:947004@1"}) {
        ASSERT_EQ(nx_inject_faults(fault), 0);
        const std::string out = messages([&] {
            EXPECT_EQ(set_view_display_ug(view, "FRONT", NX_VIEW_DISPLAY_NORMAL),
                      NX_status_bad_value);
        });
        EXPECT_FALSE(has(out, "visibility set OK")) << fault;
        nx_clear_faults();
        UF_DRAW_view_display_s got;
        ASSERT_EQ(UF_DRAW_ask_view_display(view, &got), 0);
        EXPECT_EQ(got.visible_line_color, 0) << fault;
    }
    EXPECT_EQ(set_view_display_ug(drawing("SHT1"), "SHT1", NX_VIEW_DISPLAY_NORMAL),
              NX_status_wrong_type);
}

TEST_F(Drawing_Part_Display_Test, TheDebugListingShowsTheRecordBeforeAndAfter)
{
    set_env("KWL_DEBUG", "1");
    UF_DRAW_view_display_s given;
    given.tolerance = 0.5;
    const tag_t view = model_view("FRONT", given);
    const std::string out =
        messages([&] { EXPECT_EQ(set_view_display_ug(view, "FRONT", NX_VIEW_DISPLAY_NORMAL), 0); });
    EXPECT_TRUE(has(out, "<INFO> - View Display Parms - view (tag " +
                             std::to_string(static_cast<int>(view)) + ") 'FRONT'\n"))
        << out;
    EXPECT_TRUE(has(out, "<INFO> -   tolerance = 0.500000\n")) << out;
    EXPECT_TRUE(has(out, "<INFO> - Setting View 'FRONT' visibility to :\n")) << out;
    EXPECT_TRUE(has(out, "<INFO> - View 'FRONT' visibility set to :\n")) << out;
    // Before: colour 0; after the rewrite and read back: 7, in both later listings.
    EXPECT_EQ(occurrences(out, "<INFO> -   visible_line_color = 0\n"), 1) << out;
    EXPECT_EQ(occurrences(out, "<INFO> -   visible_line_color = 7\n"), 2) << out;
}

// --- Pattern migration.

TEST_F(Drawing_Part_Display_Test, AMissingMapStillRetrievesTheKeysOwnPatternAtTheOrigin)
{
    ASSERT_EQ(chdir(dir_.c_str()), 0);
    pattern_part("migrated.prt");
    pattern_part("migrated_3d.prt");
    const tag_t sheet = drawing("SHT1");
    EXPECT_EQ(migrate_drawing_patterns_ug(path("no_map.txt").c_str(), sheet), 0);
    std::vector<Nx_Pattern_Data> got = patterns();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_STREQ(got[0].file_name, "migrated.prt");
    EXPECT_EQ(got[0].drawing, sheet);
    EXPECT_EQ(got[0].auto_scale, NX_PATTERN_AUTOSCALE_KEEP);
    const double expected[NX_PATTERN_PARAMETER_COUNT] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1};
    for (int i = 0; i < NX_PATTERN_PARAMETER_COUNT; ++i)
        EXPECT_EQ(got[0].parameters[i], expected[i]) << i;
    tag_t current = NULL_TAG;
    ASSERT_EQ(UF_DRAW_ask_current_drawing(&current), 0);
    EXPECT_EQ(current, sheet); // opened for the patterns

    // A read that counted surfaces asks for the 3D key; the drawing is current, so not opened.
    surface_entity_count = 2;
    nx_journal_clear();
    EXPECT_EQ(migrate_drawing_patterns_ug(nullptr, sheet), 0);
    EXPECT_EQ(occurrences(nx_journal_text(), "UF_DRAW_open_drawing"), 0);
    got = patterns();
    ASSERT_EQ(got.size(), 2u);
    EXPECT_STREQ(got[1].file_name, "migrated_3d.prt");
}

TEST_F(Drawing_Part_Display_Test, TheMapsPatternsGoAtTheirPositionsInOrder)
{
    const std::string a = pattern_part("valve_a.prt"), b = pattern_part("valve_b.prt");
    const std::string stem_a = a.substr(0, a.size() - 4), stem_b = b.substr(0, b.size() - 4);
    const std::string map =
        file("map.txt", "other x 1 1\nmigrated " + stem_a + " 10 20 1 " + stem_b + " 30 40\n");
    const tag_t sheet = drawing("SHT1");
    drawing("SHT2");
    ASSERT_EQ(uc6494("SHT2"), 0); // another drawing is current: the given one is opened
    set_env("KWL_PATT_AUTOSCALE", "1");
    EXPECT_EQ(migrate_drawing_patterns_ug(map.c_str(), sheet), 0);
    const std::vector<Nx_Pattern_Data> got = patterns();
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(std::string(got[0].file_name), a);
    EXPECT_EQ(got[0].parameters[NX_PATTERN_ORIGIN_AT], 10);
    EXPECT_EQ(got[0].parameters[NX_PATTERN_ORIGIN_AT + 1], 20);
    EXPECT_EQ(std::string(got[1].file_name), b);
    EXPECT_EQ(got[1].parameters[NX_PATTERN_ORIGIN_AT], 30);
    EXPECT_EQ(got[1].parameters[NX_PATTERN_ORIGIN_AT + 1], 40);
    EXPECT_EQ(got[1].parameters[NX_PATTERN_SCALE_AT], 1);
    for (const Nx_Pattern_Data& d : got) {
        EXPECT_EQ(d.drawing, sheet);
        EXPECT_EQ(d.auto_scale, NX_PATTERN_AUTOSCALE_FIT);
    }
}

TEST_F(Drawing_Part_Display_Test, AMissingPatternPartEndsTheMigrationAndTheEarlierOnesStay)
{
    const std::string a = pattern_part("valve_a.prt");
    const std::string stem_a = a.substr(0, a.size() - 4);
    const std::string gone = path("gone");
    const std::string map = file("map.txt", "migrated " + stem_a + " 10 20 1 " + gone + " 30 40\n");
    set_env("KWL_DEBUG", "1");
    const std::string out =
        messages([&] { EXPECT_EQ(migrate_drawing_patterns_ug(map.c_str(), drawing("S")), -1); });
    EXPECT_EQ(patterns().size(), 1u);
    EXPECT_EQ(occurrences(out, "<PATTERN_INFO> Warning - pattern part " + gone +
                                   ".prt is not found or no read access\n"),
              1) // the debug channel's; the screen's goes to the standard output
        << out;
    EXPECT_TRUE(has(out, "<PATTERN_INFO> - Pattern part (1) " + a + " successfully retrieved\n"))
        << out;
}

TEST_F(Drawing_Part_Display_Test, APatternPartIsFoundInThePatternFolderWhenNotBesideTheRun)
{
    ASSERT_EQ(chdir(dir_.c_str()), 0);
    // The folder and the name joined by a backslash, as the variable's folder is written.
    pattern_part("pat\\migrated.prt");
    set_env("UGII_PATDIR", "pat");
    set_env("KWL_DEBUG", "1");
    const std::string out =
        messages([&] { EXPECT_EQ(migrate_drawing_patterns_ug(nullptr, drawing("S")), 0); });
    EXPECT_TRUE(has(out, "<PATTERN_INFO> - patdir mapped name = 'pat\\migrated.prt'\n")) << out;
    const std::vector<Nx_Pattern_Data> got = patterns();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_STREQ(got[0].file_name, "pat\\migrated.prt");
}

TEST_F(Drawing_Part_Display_Test, APatternLayerMovesEachPatternAndAFailedRetrievalEndsWithMinusOne)
{
    const std::string a = pattern_part("valve_a.prt");
    const std::string map = file("map.txt", "migrated " + a.substr(0, a.size() - 4) + "\n");
    set_env("KWL_PATTERN_LAYER", "250");
    set_env("KWL_PATT_AUTOSCALE", "3"); // no mode: 2
    EXPECT_EQ(migrate_drawing_patterns_ug(map.c_str(), drawing("S")), 0);
    UF_OBJ_disp_props_t props;
    ASSERT_EQ(UF_OBJ_ask_display_properties(pattern_tag(0), &props), 0);
    EXPECT_EQ(props.layer, 250);
    EXPECT_EQ(patterns()[0].auto_scale, NX_PATTERN_AUTOSCALE_KEEP);

    ASSERT_EQ(nx_inject_faults("uc5823=ifail:947004@1"), 0);
    const std::string out =
        messages([&] { EXPECT_EQ(migrate_drawing_patterns_ug(map.c_str(), drawing("T")), -1); });
    EXPECT_TRUE(has(out, "retcode from uc5823 = 947004\n")) << out;
    EXPECT_TRUE(has(out, "Error from uc5823 (pattern '" + a.substr(0, a.size() - 4) + "')")) << out;
    EXPECT_EQ(patterns().size(), 1u);
}

TEST_F(Drawing_Part_Display_Test, ADrawingThatCannotBeOpenedRetrievesNothing)
{
    ASSERT_EQ(chdir(dir_.c_str()), 0);
    pattern_part("migrated.prt");
    EXPECT_EQ(migrate_drawing_patterns_ug(nullptr, part_), -1);
    EXPECT_TRUE(patterns().empty());
}

} // namespace

// Drawings of the work part: listed, named, opened (the current drawing), their sheet view's
// 256 layer flags read and written, model views' display settings checked against their ranges,
// and all of it through save and reopen; damaged drawing and view display records refused with
// their line.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "platform/nx/nx_session.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_drawings.h"
#include "tests/platform/nx/nx_assembly_fixture.h"
#include "tests/platform/nx/nx_fixture.h"
#include "tests/support/scratch_dir.h"

namespace {

using namespace nx_test;

class NxDrawings : public Nx_Test {
protected:
    tag_t drawing(const char* name)
    {
        tag_t tag = NULL_TAG;
        EXPECT_EQ(nx_create_drawing(name, &tag), 0);
        return tag;
    }

    tag_t model_view(const char* name)
    {
        Nx_Model_View_Spec spec;
        spec.name = name;
        tag_t view = NULL_TAG;
        EXPECT_EQ(nx_create_model_view(&spec, &view), 0);
        return view;
    }

    std::vector<tag_t> drawings()
    {
        int count = 0;
        tag_t* list = nullptr;
        EXPECT_EQ(UF_DRAW_ask_drawings(&count, &list), 0);
        std::vector<tag_t> out(list, list + count);
        UF_free(list);
        return out;
    }

    tag_t current()
    {
        tag_t tag = 1;
        EXPECT_EQ(UF_DRAW_ask_current_drawing(&tag), 0);
        return tag;
    }

    std::vector<int> flags(const char* view)
    {
        std::vector<int> out(NX_LAYER_MAX, -1);
        EXPECT_EQ(uc6446(view, out.data()), 0) << view;
        return out;
    }

    // The layers the flags show.
    static std::vector<int> shown(const std::vector<int>& flags)
    {
        std::vector<int> layers;
        for (int i = 0; i < NX_LAYER_MAX; ++i)
            if (flags[i] == 1) layers.push_back(i + 1);
        return layers;
    }

    static std::vector<int> every_layer_but(std::vector<int> off)
    {
        std::vector<int> layers;
        for (int l = 1; l <= NX_LAYER_MAX; ++l)
            if (std::find(off.begin(), off.end(), l) == off.end()) layers.push_back(l);
        return layers;
    }
};

TEST_F(NxDrawings, DrawingsAreListedInOrderOpenedByTagOrNameAndTheOpenOneIsCurrent)
{
    const tag_t part = new_part("d.prt");
    EXPECT_TRUE(drawings().empty());
    EXPECT_EQ(current(), NULL_TAG);
    const tag_t a = drawing("SHT1");
    const tag_t b = drawing("SHT2");
    EXPECT_EQ(drawings(), (std::vector<tag_t>{a, b}));
    tag_t again = NULL_TAG;
    EXPECT_EQ(nx_create_drawing("SHT1", &again), NX_status_bad_value);
    EXPECT_EQ(nx_create_drawing("", &again), NX_status_bad_value);
    EXPECT_EQ(nx_create_drawing(std::string(NX_OBJ_NAME_MAX + 1, 'D').c_str(), &again),
              NX_status_name_too_long);
    EXPECT_EQ(again, NULL_TAG);
    // A drawing keeps a name no other drawing of its part has: its file could not be read again.
    EXPECT_EQ(UF_OBJ_set_name(b, "SHT1"), NX_status_bad_value);
    EXPECT_EQ(UF_OBJ_set_name(b, ""), NX_status_bad_value);
    const tag_t top = model_view("TOP");
    model_view("SIDE");
    EXPECT_EQ(UF_OBJ_set_name(top, "SIDE"), NX_status_bad_value);
    EXPECT_EQ(UF_OBJ_set_name(top, "SHT1"), 0); // a view may share a drawing's name
    char name[UF_OBJ_NAME_BUFSIZE] = {};
    ASSERT_EQ(UF_OBJ_ask_name(b, name), 0);
    EXPECT_STREQ(name, "SHT2");

    ASSERT_EQ(UF_DRAW_open_drawing(b), 0);
    EXPECT_EQ(current(), b);
    int state = 0;
    ASSERT_EQ(UF_DRAW_ask_display_state(&state), 0);
    EXPECT_EQ(state, NX_DISPLAY_STATE_DRAWING);
    ASSERT_EQ(uc6494("SHT1"), 0);
    EXPECT_EQ(current(), a);
    EXPECT_EQ(uc6494("SHT3"), NX_status_not_found);
    EXPECT_EQ(current(), a);
    EXPECT_EQ(UF_DRAW_open_drawing(part), NX_status_wrong_type);
    EXPECT_EQ(UF_DRAW_open_drawing(top), NX_status_wrong_type);
    EXPECT_EQ(current(), a);
    // A deleted drawing is neither listed nor current.
    ASSERT_EQ(UF_OBJ_delete_object(a), 0);
    EXPECT_EQ(drawings(), std::vector<tag_t>{b});
    EXPECT_EQ(current(), NULL_TAG);
    EXPECT_EQ(UF_DRAW_open_drawing(a), NX_status_bad_tag);
    UF_DRAW_info_t info;
    EXPECT_EQ(UF_DRAW_ask_drawing_info(b, &info), NX_status_not_found);
}

TEST_F(NxDrawings, ADrawingOfAnotherPartIsNeitherListedNorOpened)
{
    new_part("first.prt");
    const tag_t first = drawing("SHT1");
    new_part("second.prt"); // the work part now
    EXPECT_TRUE(drawings().empty());
    EXPECT_EQ(UF_DRAW_open_drawing(first), NX_status_wrong_type);
    EXPECT_EQ(uc6494("SHT1"), NX_status_not_found);
    EXPECT_EQ(uc6446("SHT1@0", std::vector<int>(NX_LAYER_MAX).data()), NX_status_not_found);
}

TEST_F(NxDrawings, TheSheetViewsFlagsAreReadAndWrittenByFlagsOrFromThePartsLayers)
{
    new_part("d.prt");
    drawing("SHT1");
    drawing("SHT2");
    EXPECT_EQ(shown(flags("SHT1@0")), every_layer_but({}));
    std::vector<int> set(NX_LAYER_MAX, 1);
    set[25 - 1] = 0;
    set[256 - 1] = 0;
    ASSERT_EQ(uc6447("SHT1@0", set.data(), NX_VIEW_LAYERS_FROM_FLAGS), 0);
    EXPECT_EQ(flags("SHT1@0"), set);
    EXPECT_EQ(shown(flags("SHT2@0")), every_layer_but({})); // the other sheet untouched

    // From the part: every layer it does not hold invisible (work, selectable, visible only).
    ASSERT_EQ(UF_LAYER_set_status(7, NX_LAYER_STATUS_INVISIBLE), 0);
    ASSERT_EQ(UF_LAYER_set_status(8, NX_LAYER_STATUS_VISIBLE), 0);
    ASSERT_EQ(uc6447("SHT2@0", nullptr, NX_VIEW_LAYERS_FROM_PART), 0);
    EXPECT_EQ(shown(flags("SHT2@0")), every_layer_but({7}));

    // Refused, nothing changed: a flag neither 0 nor 1, another mode, no flags for mode 2.
    std::vector<int> bad = set;
    bad[3] = 2;
    EXPECT_EQ(uc6447("SHT1@0", bad.data(), NX_VIEW_LAYERS_FROM_FLAGS), NX_status_bad_value);
    EXPECT_EQ(uc6447("SHT1@0", set.data(), 3), NX_status_bad_value);
    EXPECT_EQ(uc6447("SHT1@0", nullptr, NX_VIEW_LAYERS_FROM_FLAGS), NX_status_null_argument);
    EXPECT_EQ(flags("SHT1@0"), set);
}

TEST_F(NxDrawings, AViewIsASheetByItsSuffixAModelViewByItsNameOrTheWorkViewObject)
{
    new_part("d.prt");
    drawing("SHT1");
    std::vector<int> out(NX_LAYER_MAX);
    struct Case {
        const char* view;
        int status;
    } cases[] = {{"SHT1@0", 0},
                 {"SHT1", NX_status_not_found},
                 {"SHT1@1", NX_status_not_found},
                 {"@0", NX_status_not_found},
                 {"SHT2@0", NX_status_not_found},
                 {"", NX_status_not_found}}; // the part's own work view has no layer list
    for (const Case& c : cases) EXPECT_EQ(uc6446(c.view, out.data()), c.status) << c.view;
    EXPECT_EQ(uc6446(nullptr, out.data()), NX_status_null_argument);
    EXPECT_EQ(uc6446("SHT1@0", nullptr), NX_status_null_argument);

    const int top_layers[] = {1, 3};
    Nx_Model_View_Spec spec;
    spec.name = "TOP";
    spec.layers = top_layers;
    spec.layer_count = 2;
    tag_t top = NULL_TAG;
    ASSERT_EQ(nx_create_model_view(&spec, &top), 0);
    EXPECT_EQ(shown(flags("TOP")), (std::vector<int>{1, 3}));
}

TEST_F(NxDrawings, TheWorkViewObjectIsTheEmptyName)
{
    new_part("d.prt");
    const tag_t top = model_view("TOP");
    tag_t layout = NULL_TAG;
    ASSERT_EQ(nx_create_layout("L1", &top, 1, top, &layout), 0);
    std::vector<int> only(NX_LAYER_MAX, 0);
    only[41] = 1;
    ASSERT_EQ(uc6447("", only.data(), NX_VIEW_LAYERS_FROM_FLAGS), 0);
    EXPECT_EQ(shown(flags("TOP")), std::vector<int>{42});
}

TEST_F(NxDrawings, ViewDisplaySettingsStartAtTheDefaultsAndTakeOnlyValuesInTheirRanges)
{
    new_part("d.prt");
    const tag_t view = model_view("FRONT");
    UF_DRAW_view_display_t d;
    d.visible_line_color = 99;
    ASSERT_EQ(UF_DRAW_ask_view_display(view, &d), 0);
    EXPECT_EQ(d.visible_line_color, 0);
    EXPECT_EQ(d.smooth, 1);
    EXPECT_EQ(d.hidden_line, 0);

    UF_DRAW_view_display_t good;
    good.hidden_line = 1;
    good.hidden_line_font = 11;
    good.hidden_line_width = 13;
    good.visible_line_color = 216;
    good.visible_line_width = NX_VIEW_WIDTH_ORIGINAL;
    good.tolerance = 0.25;
    good.extracted_edges = 2;
    good.auto_update = 1;
    ASSERT_EQ(UF_DRAW_set_view_display(view, &good), 0);

    using D = UF_DRAW_view_display_t;
    struct Case {
        const char* what;
        void (*spoil)(D&);
    } cases[] = {
        {"hidden_line 2", [](D& x) { x.hidden_line = 2; }},
        {"hidden_line_font 12", [](D& x) { x.hidden_line_font = 12; }},
        {"hidden_line_width 3", [](D& x) { x.hidden_line_width = 3; }},
        {"hidden_line_width 14", [](D& x) { x.hidden_line_width = 14; }},
        {"visible_line_width -2", [](D& x) { x.visible_line_width = -2; }},
        {"visible_line_color 217", [](D& x) { x.visible_line_color = 217; }},
        {"smooth_edge_font -1", [](D& x) { x.smooth_edge_font = -1; }},
        {"tolerance below 0", [](D& x) { x.tolerance = -0.1; }},
        {"tolerance NaN", [](D& x) { x.tolerance = std::numeric_limits<double>::quiet_NaN(); }},
        {"extracted_edges 3", [](D& x) { x.extracted_edges = 3; }},
        {"auto_update 2", [](D& x) { x.auto_update = 2; }},
    };
    for (const Case& c : cases) {
        D spoilt = good;
        c.spoil(spoilt);
        EXPECT_EQ(UF_DRAW_set_view_display(view, &spoilt), NX_status_bad_value) << c.what;
    }
    D back;
    ASSERT_EQ(UF_DRAW_ask_view_display(view, &back), 0);
    EXPECT_EQ(back.hidden_line_width, 13);
    EXPECT_EQ(back.visible_line_color, 216);
    EXPECT_EQ(back.visible_line_width, NX_VIEW_WIDTH_ORIGINAL);
    EXPECT_EQ(back.tolerance, 0.25);
    EXPECT_EQ(back.auto_update, 1);

    const tag_t sheet = drawing("SHT1");
    EXPECT_EQ(UF_DRAW_ask_view_display(sheet, &back), NX_status_wrong_type);
    EXPECT_EQ(UF_DRAW_set_view_display(view, nullptr), NX_status_null_argument);
    EXPECT_EQ(UF_DRAW_ask_view_display(NULL_TAG, &back), NX_status_bad_tag);
}

TEST_F(NxDrawings, DrawingsSheetLayersAndViewDisplayKeepThroughSaveAndReopen)
{
    new_part("d.prt");
    const tag_t sheet = drawing("SHT1");
    drawing("SHT2");
    std::vector<int> set(NX_LAYER_MAX, 1);
    set[24] = 0;
    ASSERT_EQ(uc6447("SHT1@0", set.data(), NX_VIEW_LAYERS_FROM_FLAGS), 0);
    const tag_t view = model_view("FRONT");
    model_view("PLAIN"); // default settings: no view display record
    UF_DRAW_view_display_t d;
    d.hidden_line = 1;
    d.visible_line_color = 7;
    d.tolerance = 0.125;
    d.auto_update = 1;
    ASSERT_EQ(UF_DRAW_set_view_display(view, &d), 0);
    ASSERT_EQ(UF_DRAW_open_drawing(sheet), 0);
    ASSERT_EQ(UF_PART_save(), 0);
    const std::string text = quillon_test::read_all(path("d.prt"));
    EXPECT_EQ(text.find("view_display of=@"), text.rfind("view_display of=@")) << text;
    ASSERT_EQ(UF_PART_close_all(), 0);

    tag_t part = NULL_TAG;
    UF_PART_load_status_t status;
    ASSERT_EQ(UF_PART_open(path("d.prt").c_str(), &part, &status), 0);
    UF_PART_free_load_status(&status);
    const std::vector<tag_t> list = drawings();
    ASSERT_EQ(list.size(), 2u);
    char name[UF_OBJ_NAME_BUFSIZE] = {};
    ASSERT_EQ(UF_OBJ_ask_name(list[1], name), 0);
    EXPECT_STREQ(name, "SHT2");
    EXPECT_EQ(flags("SHT1@0"), set);
    EXPECT_EQ(shown(flags("SHT2@0")), every_layer_but({}));
    EXPECT_EQ(current(), NULL_TAG); // the open drawing is the session's
    tag_t front = NULL_TAG;
    ASSERT_EQ(UF_VIEW_ask_tag_of_view_name("FRONT", &front), 0);
    UF_DRAW_view_display_t back;
    ASSERT_EQ(UF_DRAW_ask_view_display(front, &back), 0);
    EXPECT_EQ(back.hidden_line, 1);
    EXPECT_EQ(back.visible_line_color, 7);
    EXPECT_EQ(back.tolerance, 0.125);
    EXPECT_EQ(back.auto_update, 1);
    EXPECT_EQ(back.smooth, 1);
}

std::string display_record(int of, const std::string& change = "")
{
    std::string r = "view_display of=@" + std::to_string(of) +
                    " hidden_line=1 hidden_line_font=0 hidden_line_width=0 edge_hiding_edge=0 "
                    "silhouettes=0 smooth=1 tolerance=0 smooth_edge_font=0 visible_line_font=0 "
                    "visible_line_color=7 visible_line_width=0 extracted_edges=0 "
                    "virtual_intersections=0 auto_update=1 hidden_line_color=0 "
                    "smooth_edge_color=0 smooth_edge_width=0 uv_hatch=0 "
                    "hidden_line_numbered_width=-1 smooth_edge_numbered_width=-1";
    if (!change.empty()) {
        const std::string key = change.substr(0, change.find('=') + 1);
        const size_t at = r.find(" " + key) + 1;
        r.replace(at,
                  r.find(' ', at) == std::string::npos ? std::string::npos : r.find(' ', at) - at,
                  change);
    }
    return r;
}

TEST_F(NxDrawings, DamagedDrawingAndViewDisplayRecordsAreRefusedWithTheirLine)
{
    const std::vector<std::string> good = {
        "drawing id=1 layers=1,2,5",
        "name of=@1 text=\"SHT1\"",
        "modelview id=2 type=0 matrix=1,0,0,0,1,0,0,0,1 layers=1",
        "name of=@2 text=\"TOP\"",
        display_record(2),
        "drawing id=3 layers=",
        "name of=@3 text=\"SHT2\""};
    {
        const std::string text = part_file("w", 4, good);
        tag_t part = NULL_TAG;
        std::string message;
        ASSERT_EQ(
            nx_load_part_text(text.data(), text.size(), path("w.prt").c_str(), &part, &message), 0)
            << message;
        EXPECT_EQ(shown(flags("SHT1@0")), (std::vector<int>{1, 2, 5}));
        EXPECT_TRUE(shown(flags("SHT2@0")).empty());
        ASSERT_EQ(UF_PART_close_all(), 0);
    }
    struct Case {
        size_t index; // the record of good replaced (its line is index + 3)
        std::string line;
        std::string error;
        int line_number = 0; // 0: index + 3
    } cases[] = {
        {0, "drawing id=1 layers=5,2", "the sheet's layers must be ascending layer numbers"},
        {0, "drawing id=1 layers=1,257", "the sheet's layers must be ascending layer numbers"},
        {0, "drawing id=1 layers=0", "the sheet's layers must be ascending layer numbers"},
        {6, "name of=@3 text=\"SHT1\"", "a second drawing named \"SHT1\"", 8},
        {6, "point id=9 at=0,0,0", "object id out of range"},
        {4, display_record(1), "@1 names no model view"},
        {6, display_record(2), "a second view display of the view"},
        {4, display_record(2, "visible_line_color=217"), "a view display value out of its range"},
        {4, display_record(2, "hidden_line_width=3"), "a view display value out of its range"},
        {4, display_record(2, "tolerance=-1"), "a view display value out of its range"},
        {4, display_record(2, "auto_update=2"), "bad view display auto_update"},
        {4, display_record(2, "hidden_line_numbered_width=4"),
         "a view display value out of its range"},
        {4, display_record(2, "smooth_edge_width=3"), "a view display value out of its range"},
        {4, display_record(2, "smooth_edge_numbered_width=14"),
         "a view display value out of its range"},
        {4, display_record(2, "smooth=99999999999"), "bad value of field \"smooth\""},
    };
    for (const Case& c : cases) {
        std::vector<std::string> records = good;
        records[c.index] = c.line;
        const std::string text = part_file("w", 4, records);
        tag_t part = NULL_TAG;
        std::string message;
        EXPECT_EQ(
            nx_load_part_text(text.data(), text.size(), path("w.prt").c_str(), &part, &message),
            NX_status_file_damaged)
            << c.line;
        const int line = c.line_number != 0 ? c.line_number : static_cast<int>(c.index) + 3;
        EXPECT_NE(message.find(": line " + std::to_string(line) + ": " + c.error),
                  std::string::npos)
            << c.line << " -> " << message;
        EXPECT_EQ(part, NULL_TAG);
    }
    // A drawing without its name record.
    std::vector<std::string> unnamed = good;
    unnamed.pop_back();
    const std::string text = part_file("w", 4, unnamed);
    tag_t part = NULL_TAG;
    std::string message;
    EXPECT_EQ(nx_load_part_text(text.data(), text.size(), path("w.prt").c_str(), &part, &message),
              NX_status_file_damaged);
    EXPECT_NE(message.find("a drawing without a name"), std::string::npos) << message;
}

} // namespace

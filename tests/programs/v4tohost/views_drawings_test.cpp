// A drawing of two views end to end, each step its own process: a CATIA V4 model with a point of
// its own and a draft "SHEET" whose views FRONT and SIDE each show two drawn points, written as an
// NX part by v4tohost and reopened here, in a process other than the writer's. The part holds one
// drawing with a member view "<view>_D@n" for each view, in placement order, bounded; an
// independent reading of the part file's own records (host_part_records.h) finds the same
// drawing, member views, names and borders, the same view-dependent edits and erasures, and the
// visible-object list of each member view holds the objects that depend on it.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "platform/kernel/kernel_session.h"
#include "platform/nx/nx_session.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_drawings.h"
#include "platform/nx/nx_uf_reading.h"
#include "platform/nx/nx_uf_refsets.h"
#include "platform/nx/nx_uf_views.h"
#include "tests/programs/program_runner.h"
#include "tests/programs/v4tohost/host_part_records.h"
#include "tests/support/catia4/catia4_model_builder.h"

using host_part_records::numbers;
using host_part_records::Record;
using host_part_records::records_of;
using program_test::run_program;
using program_test::Scratch;
using quillon_test::read_file;

namespace {

// Planes 1 and 2 (parallel); the draft's views FRONT (plane 1, at (20, 30) on the sheet, half
// scale) and SIDE (plane 2, at (150, 30)), two drawn points in each, and a model point.
Bytes two_view_model()
{
    Catia4Builder b = catia4_builder(CATIA4_WORKSTATION);
    const Catia4Flavour f = b.flavour;
    Catia4Entry point = catia4_typed_entry(1);
    point.flags = 0x84; // shown, with its own attributes
    catia4_add_element(b, point, {{2, model_doubles({1, 2, 3}, f)}});
    std::vector<Catia4Plane> planes(2);
    planes[0].number = 1;
    planes[1].number = 2;
    planes[1].origin[2] = 10; // parallel to plane 1, 10 above it
    catia4_add_planes(b, planes);
    catia4_add_misc_record(b, 1, {{2, catia4_drafting_defaults({"SANS"}, 1, f)}});
    Catia4Draft d = catia4_add_draft(b, "SHEET");
    Catia4View front;
    front.plane = 1;
    front.name = "FRONT";
    front.scale = 0.5;
    front.tr[0] = 20;
    front.tr[1] = 30;
    catia4_add_view(b, d, front);
    Catia4View side;
    side.plane = 2;
    side.name = "SIDE";
    side.tr[0] = 150;
    side.tr[1] = 30;
    side.clip[0] = 100; // its window on the sheet, about where it stands
    side.clip[1] = 300;
    catia4_add_view(b, d, side);
    // Two drawn points a view, so that each view has extents to bound it.
    catia4_add_element(b, catia4_draw_entry(80, 1), {{2, model_doubles({4, 6}, f)}});
    catia4_add_element(b, catia4_draw_entry(80, 1), {{2, model_doubles({14, 16}, f)}});
    catia4_add_element(b, catia4_draw_entry(80, 2), {{2, model_doubles({7, 8}, f)}});
    catia4_add_element(b, catia4_draw_entry(80, 2), {{2, model_doubles({17, 28}, f)}});
    return catia4_file_bytes({catia4_structure(b)});
}

struct File_View {
    std::string name, drawing, order, rect;
};

// Member views by name, as the file's member_view and name records give them.
std::map<std::string, File_View> file_member_views(const std::vector<Record>& records)
{
    std::map<std::string, std::string> names; // "@id" -> name
    for (const Record& r : records)
        if (r.kind == "name" && r.fields.count("of"))
            names[r.fields.at("of")] = r.fields.at("text");
    std::map<std::string, File_View> out;
    for (const Record& r : records) {
        if (r.kind != "member_view") continue;
        File_View v;
        v.name = names[r.fields.at("of")];
        v.drawing = names[r.fields.at("drawing")];
        v.order = r.fields.at("order");
        v.rect = r.fields.count("rect") ? r.fields.at("rect") : "";
        out[v.name] = v;
    }
    return out;
}

int count_kind(const std::vector<Record>& records, const std::string& kind)
{
    return static_cast<int>(std::count_if(records.begin(), records.end(),
                                          [&](const Record& r) { return r.kind == kind; }));
}

std::string name_of(tag_t t)
{
    char name[UF_OBJ_NAME_BUFSIZE] = "";
    UF_OBJ_ask_name(t, name);
    return name;
}

class Views_Drawings_Test : public ::testing::Test {
protected:
    void TearDown() override
    {
        if (nx_started()) {
            UF_PART_close_all();
            nx_stop();
        }
        if (kernel_started()) kernel_stop();
    }
};

TEST_F(Views_Drawings_Test, ATwoViewDrawingIsReopenedAsWrittenAndItsFileAgrees)
{
    Scratch s("views_drawings");
    const std::string model = s.path("views.model");
    catia4_write_file(model, two_view_model());
    const std::string part_file = s.path("views.prt");
    const auto w = run_program(s, {model, part_file, "draft"}, s.path("write.log"), V4TOHOST_PATH);
    ASSERT_EQ(w.code, 0) << w.screen << read_file(s.path("write.log"));

    Nx_Start_Options options;
    options.ignore_environment = true;
    options.journal_in_memory = true;
    ASSERT_EQ(nx_start(&options), 0);
    tag_t part = NULL_TAG;
    UF_PART_load_status_t status;
    ASSERT_EQ(UF_PART_open(part_file.c_str(), &part, &status), 0);
    UF_PART_free_load_status(&status);

    int count = 0;
    tag_t* drawings = nullptr;
    ASSERT_EQ(UF_DRAW_ask_drawings(&count, &drawings), 0);
    ASSERT_EQ(count, 1);
    const tag_t drawing = drawings[0];
    UF_free(drawings);
    EXPECT_EQ(name_of(drawing), "SHEET");
    tag_t* views = nullptr;
    ASSERT_EQ(UF_DRAW_ask_views(drawing, &count, &views), 0);
    std::vector<tag_t> members(views, views + count);
    UF_free(views);
    ASSERT_EQ(members.size(), 2u);
    const std::vector<std::string> expected = {"FRONT_D@1", "SIDE_D@2"};

    const std::vector<Record> records = records_of(read_file(part_file));
    const std::map<std::string, File_View> in_file = file_member_views(records);
    EXPECT_EQ(count_kind(records, "drawing"), 1);
    ASSERT_EQ(in_file.size(), 2u);
    int edits_seen = 0, erasures_seen = 0;
    for (size_t i = 0; i < members.size(); ++i) {
        const std::string name = name_of(members[i]);
        EXPECT_EQ(name, expected[i]);
        ASSERT_EQ(in_file.count(name), 1u) << name;
        const File_View& f = in_file.at(name);
        EXPECT_EQ(f.drawing, "SHEET");
        EXPECT_EQ(f.order, std::to_string(i + 1));
        Nx_Member_View_Data data;
        ASSERT_EQ(nx_member_view_data(members[i], &data), 0) << name;
        EXPECT_TRUE(data.bounded) << name;
        EXPECT_LT(data.rect[0], data.rect[2]) << name;
        EXPECT_LT(data.rect[1], data.rect[3]) << name;
        const std::vector<double> file_rect = numbers(f.rect);
        ASSERT_EQ(file_rect.size(), 4u) << name << " " << f.rect;
        for (int k = 0; k < 4; ++k) EXPECT_NEAR(file_rect[k], data.rect[k], 1e-9) << name;

        // What depends on the view is among what it shows; its edits are the file's.
        std::vector<tag_t> dependent;
        for (tag_t t = NULL_TAG;
             UF_VIEW_cycle_objects(members[i], NX_VIEW_CYCLE_DEPENDENT, &t) == 0 && t != NULL_TAG;)
            dependent.push_back(t);
        int shown_count = 0, clipped_count = 0;
        tag_t *shown = nullptr, *clipped = nullptr;
        ASSERT_EQ(
            UF_VIEW_ask_visible_objects(members[i], &shown_count, &shown, &clipped_count, &clipped),
            0);
        const int n = static_cast<int>(dependent.size());
        for (tag_t t : dependent) {
            EXPECT_NE(std::find(shown, shown + shown_count, t), shown + shown_count) << name;
            int edits = 0;
            UF_VIEW_vde_data_p_t data_list = nullptr;
            ASSERT_EQ(UF_VIEW_ask_vde_data(t, &edits, &data_list), 0);
            edits_seen += edits;
            UF_free(data_list);
        }
        EXPECT_GE(n, 1) << name;
        UF_free(shown);
        UF_free(clipped);
    }
    EXPECT_EQ(count_kind(records, "view_edit") + count_kind(records, "view_erased"),
              edits_seen + erasures_seen);
}

} // namespace

// A capped one-plane section view through a 100 mm cube, end to end: this process makes the cube
// (a named face, a coloured body) and the section "SECTION_A" at z = 50 with its normal along +Z,
// and saves the part; another process opens the saved part, describes it, reads it through the
// NX reader's part read with trim_section_bodies, and describes it again. The read holds the
// view as one view_3d (the standard views left out) and one cut B-rep of 100 x 100 x 50 =
// 500,000 mm3 (the half opposite the normal) shown in it, the cube hidden there; the part's
// objects, bodies, volumes, face names and colours are as they were before the read.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "addin/options/addin_settings.h"
#include "gco/store/drafting_records.h"
#include "gco/store/gco_block.h"
#include "gco/store/gco_header.h"
#include "gco/store/tables/entity_types.h"
#include "geometry/analysis/entity_extents.h"
#include "nx/read/driver/read_driver.h"
#include "nx/read/views/view_visibility.h"
#include "platform/nx/nx_open.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_modl.h"
#include "tests/nx/read/base_fixture.h"
#include "tests/platform/nx/nx_assembly_fixture.h"
#include "tests/platform/nx/nx_fixture.h"
#include "tests/support/child_suite.h"

namespace {

using namespace reader_base_test;

constexpr const char* PART_VARIABLE = "QUILLON_SECTION_E2E_PART";
constexpr const char* OUT_VARIABLE = "QUILLON_SECTION_E2E_OUT";
constexpr const char* SECTION_VIEW = "SECTION_A";
constexpr const char* FACE_NAME = "CUBE_FACE";
constexpr int BODY_COLOUR = 186;
constexpr const char* READ_MARK = "--- read\n";
constexpr const char* LOG_MARK = "--- log\n";

// What the part holds: per type its objects, per body its volume, and per face its name and
// colour, in the order NX gives them.
std::string describe_part(tag_t part)
{
    std::ostringstream text;
    for (int type :
         {UF_point_type, UF_line_type, UF_circle_type, UF_spline_type, UF_plane_type,
          UF_camera_type, UF_view_type, UF_solid_type, UF_datum_plane_type, UF_feature_type})
        text << "type " << type << ": " << nx_test::objects_of_type(part, type).size() << "\n";
    for (tag_t body : nx_test::objects_of_type(part, UF_solid_type)) {
        UF_OBJ_disp_props_t props;
        UF_OBJ_ask_display_properties(body, &props);
        text << "body colour " << props.color << " layer " << props.layer << " volume "
             << static_cast<long>(body_volume_mm3(body) + 0.5) << "\n";
        uf_list_p_t faces = nullptr;
        if (UF_MODL_ask_body_faces(body, &faces) != 0) continue;
        int count = 0;
        UF_MODL_ask_list_count(faces, &count);
        for (int i = 0; i < count; ++i) {
            tag_t face = NULL_TAG;
            char name[UF_OBJ_NAME_BUFSIZE] = "";
            UF_MODL_ask_list_item(faces, i, &face);
            UF_OBJ_ask_name(face, name);
            UF_OBJ_disp_props_t face_props;
            UF_OBJ_ask_display_properties(face, &face_props);
            text << " face '" << name << "' colour " << face_props.color << "\n";
        }
        UF_MODL_delete_list(&faces);
    }
    return text.str();
}

// The read's view_3d entities and, for the section's view, the B-reps shown in it with their
// volume (from their extents: the cut is a box).
std::string describe_read(const GCO_Block& block)
{
    std::ostringstream text;
    int view_slot = -1, views = 0;
    for (int id = 0; id < block.num_ents; ++id) {
        const GCO_Data& s = block.gco_data[id];
        if (s.header == nullptr || s.header->entity_type != GCO_VIEW_3D) continue;
        ++views;
        const auto* v = static_cast<const GCO_View3d*>(s.entity);
        if (v != nullptr && v->name != nullptr && std::string(v->name) == SECTION_VIEW)
            view_slot = id;
    }
    text << "views " << views << " section view " << (view_slot > 0 ? "found" : "missing") << "\n";
    if (view_slot <= 0) return text.str();
    for (int id = 0; id < block.num_ents; ++id) {
        const GCO_Data& s = block.gco_data[id];
        if (s.header == nullptr || s.header->entity_type != GCO_BREP) continue;
        const int state = get_3d_view_vis_state(block.gco_data, id, view_slot);
        if (state == VIEW_VIS_HIDDEN) text << "hidden brep\n";
        if (state != VIEW_VIS_VIEW_DEPENDENT) continue;
        Box3 box{{1e9, 1e9, 1e9}, {-1e9, -1e9, -1e9}};
        brep_extents(const_cast<GCO_Block*>(&block), id, &box);
        const double volume =
            (box.max[0] - box.min[0]) * (box.max[1] - box.min[1]) * (box.max[2] - box.min[2]);
        text << "shown brep volume " << static_cast<long>(volume + 0.5) << " z " << box.min[2]
             << ".." << box.max[2] << "\n";
    }
    return text.str();
}

// The reading side, run only in the child.
class Model_View_Sections_End_To_End_Child : public Reader_Base_Test {};

TEST_F(Model_View_Sections_End_To_End_Child, DescribesReadsAndDescribesAgain)
{
    const char* part_path = std::getenv(PART_VARIABLE);
    const char* out = std::getenv(OUT_VARIABLE);
    if (part_path == nullptr || out == nullptr) GTEST_SKIP() << "run by the end-to-end test only";
    tag_t part = NULL_TAG;
    UF_PART_load_status_t status;
    ASSERT_EQ(UF_PART_open(part_path, &part, &status), 0);
    UF_PART_free_load_status(&status);
    const std::string before = describe_part(part);

    addin_options.view.read_views = 1;
    addin_options.view.trim_section_bodies = 1;
    addin_options.view.ignore_std_views = 1; // the new part's standard views left out
    // The add-in's in-process read of the displayed part: it stays loaded.
    addin_options.run.internal_mode = 1;
    GCO_Block block{nullptr, 0, 0, -1};
    int result = 0;
    const std::string log =
        messages([&] { result = read_ug_part(part_path, &block, path("out").c_str()); });
    std::ostringstream text;
    text << before << READ_MARK << "result " << (result > 0 ? "read" : "failed") << " status "
         << run_status.read_status << "\n"
         << describe_read(block);
    const tag_t after = UF_PART_ask_part_tag(part_path);
    text << "--- after\n" << (after == NULL_TAG ? "part not loaded\n" : describe_part(after));
    free_gco_block(&block);
    std::ofstream(out) << text.str() << LOG_MARK << log;
}

class Model_View_Sections_End_To_End : public Reader_Base_Test {
protected:
    // The 100 mm cube at the origin, coloured, its first face named.
    tag_t cube()
    {
        double corner[3] = {0, 0, 0};
        char a[] = "100", b[] = "100", c[] = "100";
        char* lengths[3] = {a, b, c};
        tag_t feature = NULL_TAG, body = NULL_TAG;
        EXPECT_EQ(UF_MODL_create_block1(UF_NULLSIGN, corner, lengths, &feature), 0);
        EXPECT_EQ(UF_MODL_ask_feat_body(feature, &body), 0);
        EXPECT_EQ(UF_OBJ_set_color(body, BODY_COLOUR), 0);
        uf_list_p_t faces = nullptr;
        EXPECT_EQ(UF_MODL_ask_body_faces(body, &faces), 0);
        tag_t face = NULL_TAG;
        EXPECT_EQ(UF_MODL_ask_list_item(faces, 0, &face), 0);
        EXPECT_EQ(UF_OBJ_set_name(face, FACE_NAME), 0);
        UF_MODL_delete_list(&faces);
        return body;
    }

    // The capped one-plane section through the cube's middle, normal +Z.
    void section(tag_t body)
    {
        NXOpen::Part* work = NXOpen::Session::GetSession()->Parts()->Work();
        auto* b =
            work->PmiManager()->PmiLightweightSections()->CreateLightweightSectionBuilder(nullptr);
        b->SetViewName(SECTION_VIEW);
        b->SetType(NXOpen::Annotations::LightweightSectionBuilder::TypeOnePlane);
        b->SetOrigin({50, 50, 50});
        b->SetNormal({0, 0, 1});
        b->SetShowCap(true);
        b->SetCapColor({1, 0, 0});
        b->ObjectsToSection()->Add(
            dynamic_cast<NXOpen::NXObject*>(NXOpen::NXObjectManager::Get(body)));
        ASSERT_TRUE(b->Validate());
        EXPECT_NE(b->Commit(), nullptr);
        b->Destroy();
    }
};

TEST_F(Model_View_Sections_End_To_End, TheCutHalfCubeIsShownInItsViewAndThePartIsAsBefore)
{
    const tag_t part = saved_part("cube.prt");
    section(cube());
    ASSERT_EQ(UF_PART_save(), 0);
    char file[MAX_FSPEC_BUFSIZE] = "";
    ASSERT_EQ(UF_PART_ask_part_name(part, file), 0);
    ASSERT_EQ(UF_PART_close_all(), 0);

    const std::string seen =
        child_suite::run_child_suite("Model_View_Sections_End_To_End_Child", PART_VARIABLE, file,
                                     OUT_VARIABLE, path("child.txt"));
    ASSERT_FALSE(seen.empty()) << "the child failed";
    const size_t read_at = seen.find(READ_MARK), after_at = seen.find("--- after\n"),
                 log_at = seen.find(LOG_MARK);
    ASSERT_NE(read_at, std::string::npos) << seen;
    ASSERT_NE(after_at, std::string::npos) << seen;
    const std::string before = seen.substr(0, read_at);
    const std::string read = seen.substr(read_at, after_at - read_at);
    const std::string after = seen.substr(after_at + 10, log_at - after_at - 10);
    EXPECT_TRUE(has(before, "body colour 186 layer 1 volume 1000000\n")) << before;
    EXPECT_TRUE(has(before, " face 'CUBE_FACE' colour ")) << before;
    EXPECT_TRUE(has(read, "result read status 0\n")) << seen;
    EXPECT_TRUE(has(read, "views 1 section view found\n")) << seen;
    EXPECT_EQ(occurrences(read, "hidden brep\n"), 1) << "the cube, the section's target" << seen;
    EXPECT_EQ(occurrences(read, "shown brep volume "), 1) << seen;
    EXPECT_TRUE(has(read, "shown brep volume 500000 z 0..50\n")) << seen;
    EXPECT_EQ(after, before) << seen;
}

} // namespace

// A V4 drawing read back from the NX part v4tohost wrote, in another process: a draft "SHEET"
// with the view "FRONT" of plane 1 at scale 1 and the view "SIDE" of a plane standing on the
// y-z axes at scale 2, and on plane 1 a horizontal distance of DISTANCE between two points. The
// child reads the saved part with the drawings and semantic PMI on: each member view becomes a
// neutral view with the source's scale, its plane's axes as its matrix and the part of the sheet
// NX gives the view as its borders; the NX dimension becomes a linear horizontal dimension2
// holding the source's value.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iomanip>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "addin/options/addin_settings.h"
#include "gco/store/drafting_records.h"
#include "gco/store/gco_block.h"
#include "gco/store/gco_header.h"
#include "nx/read/driver/read_driver.h"
#include "parasolid/bridge/readback_settings.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_drawings.h"
#include "tests/nx/read/driver/read_driver_fixture.h"
#include "tests/nx/write/driver/driver_test_support.h"
#include "tests/programs/program_runner.h"
#include "tests/programs/v4tohost/host_assoc_models.h"
#include "tests/support/child_suite.h"

using driver_test::occurrences;
using program_test::run_program;
using program_test::Scratch;
using quillon_test::read_file;

using namespace host_assoc_models;

namespace {

constexpr const char* child_part = "QUILLON_HOST_DRAWING_CHILD_PART";
constexpr const char* child_out = "QUILLON_HOST_DRAWING_CHILD_OUT";

constexpr double SIDE_SCALE = 2.0;
constexpr double SIDE_TR[2] = {300, 40};
// The side view's plane: its first axis the model's y, its second the model's z.
constexpr double SIDE_V1[3] = {0, 1, 0};
constexpr double SIDE_V2[3] = {0, 0, 1};
constexpr double SIDE_NORMAL[3] = {1, 0, 0};

Bytes two_view_model()
{
    Catia4Builder b = catia4_builder(CATIA4_WORKSTATION);
    std::vector<Catia4Plane> planes(2);
    planes[0].number = 1;
    planes[1].number = 2;
    for (int k = 0; k < 3; ++k) {
        planes[1].v1[k] = SIDE_V1[k];
        planes[1].v2[k] = SIDE_V2[k];
    }
    catia4_add_planes(b, planes);
    catia4_add_misc_record(b, 1, {{2, catia4_dimension_defaults(Catia4DimDefaults{}, b.flavour)}});
    Catia4Draft d = catia4_add_draft(b, "SHEET");
    Catia4View front;
    front.plane = 1;
    front.name = "FRONT";
    front.tr[0] = SHEET_TR[0];
    front.tr[1] = SHEET_TR[1];
    for (int k = 0; k < 4; ++k) front.clip[k] = VIEW_CLIP[k];
    catia4_add_view(b, d, front);
    Catia4View side = front;
    side.plane = 2;
    side.name = "SIDE";
    side.scale = SIDE_SCALE;
    side.tr[0] = SIDE_TR[0];
    side.tr[1] = SIDE_TR[1];
    catia4_add_view(b, d, side);
    add_distance(b);
    return catia4_file_bytes({catia4_structure(b)});
}

// "nx_view <name> borders <4 values>" per member view of the part's drawings, as NX gives them.
std::string describe_nx_views()
{
    std::ostringstream text;
    text << std::setprecision(17);
    const tag_t part = UF_PART_ask_display_part();
    for (tag_t d = NULL_TAG;
         UF_OBJ_cycle_objs_in_part(part, UF_drawing_type, &d) == 0 && d != NULL_TAG;) {
        int count = 0;
        tag_t* views = nullptr;
        if (UF_DRAW_ask_views(d, &count, &views) != 0) continue;
        for (int k = 0; k < count; ++k) {
            char name[UF_OBJ_NAME_BUFSIZE] = "";
            double b[4] = {};
            if (UF_OBJ_ask_name(views[k], name) != 0 || uc6485(name, b) != 0) continue;
            text << "nx_view " << name << " borders " << b[0] << " " << b[1] << " " << b[2] << " "
                 << b[3] << "\n";
        }
        UF_free(views);
    }
    return text.str();
}

// "view <name> scale <x> <y> borders <xmin> <ymin> <xmax> <ymax> matrix <9 values>" per neutral
// view and "dimension2 <dim_type> <sub_type> <value>" per dimension2, then the log.
std::string describe(const GCO_Block& block)
{
    std::ostringstream text;
    text << std::setprecision(17);
    for (int id = 0; id < block.num_ents; ++id) {
        const GCO_Data& s = block.gco_data[id];
        if (s.header == nullptr || s.entity == nullptr) continue;
        if (s.header->entity_type == GCO_VIEW) {
            const GCO_View* v = static_cast<const GCO_View*>(s.entity);
            text << "view " << (v->name != nullptr ? v->name : "") << " scale " << v->scale.x << " "
                 << v->scale.y << " borders " << v->extents.min_extent.x << " "
                 << v->extents.min_extent.y << " " << v->extents.max_extent.x << " "
                 << v->extents.max_extent.y << " matrix";
            for (int r = 0; r < 3; ++r)
                for (int c = 0; c < 3; ++c) text << " " << v->model_to_draw.m[r][c];
            text << "\n";
        } else if (s.header->entity_type == GCO_DIMENSION2) {
            const GCO_Dimension2* d = static_cast<const GCO_Dimension2*>(s.entity);
            text << "dimension2 " << d->dim_type << " " << d->sub_type << " "
                 << (d->nvals > 0 && d->value != nullptr ? d->value[0] : -1.0) << "\n";
        }
    }
    return text.str();
}

struct Read_View {
    double scale[2] = {0, 0};
    double borders[4] = {0, 0, 0, 0};
    double matrix[9] = {};
};

// NX's borders of each member view by name.
std::map<std::string, std::vector<double>> nx_borders_of(const std::string& lines)
{
    std::map<std::string, std::vector<double>> out;
    std::istringstream in(lines);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream w(line);
        std::string key, name, word;
        w >> key >> name >> word;
        if (key != "nx_view") continue;
        std::vector<double> b(4);
        for (double& v : b) w >> v;
        out[name] = b;
    }
    return out;
}

std::map<std::string, Read_View> views_of(const std::string& lines)
{
    std::map<std::string, Read_View> out;
    std::istringstream in(lines);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream w(line);
        std::string key, name, word;
        w >> key;
        if (key != "view") continue;
        w >> name;
        Read_View v;
        w >> word >> v.scale[0] >> v.scale[1] >> word;
        for (double& b : v.borders) w >> b;
        w >> word;
        for (double& m : v.matrix) w >> m;
        out[name] = v;
    }
    return out;
}

// A view's name as read carries its drawing's: the member view whose name holds the source's.
const Read_View* view_named(const std::map<std::string, Read_View>& views, const std::string& name)
{
    for (const auto& [n, v] : views)
        if (n.find(name) != std::string::npos) return &v;
    return nullptr;
}

class HostDrawingChild : public read_driver_test::Read_Driver_Test {};

} // namespace

TEST_F(HostDrawingChild, DescribesTheReadDrawing)
{
    const char* part_file = std::getenv(child_part);
    const char* out_file = std::getenv(child_out);
    if (part_file == nullptr || out_file == nullptr) GTEST_SKIP() << "run by HostDrawing only";
    draft = DRAFT_ALL;
    addin_options.view.read_pmi = PMI_READ_SEMANTIC;
    // What NX gives of the views, from the part opened on its own first.
    tag_t opened = NULL_TAG;
    UF_PART_load_status_t status{};
    std::string nx_views;
    if (UF_PART_open(part_file, &opened, &status) == 0) nx_views = describe_nx_views();
    UF_PART_close_all();
    int result = 0;
    const std::string log =
        messages([&] { result = read_ug_part(part_file, &block_, path("out").c_str()); });
    std::ofstream(out_file) << "result " << (result > 0 ? "read" : "failed") << "\n"
                            << describe(block_) << nx_views << "--- log\n"
                            << log;
}

TEST(HostDrawing, TwoViewsAndAHorizontalDimensionReadBackFromTheWrittenPart)
{
    Scratch s("host_drawing");
    const std::string model = s.path("drawing.model");
    catia4_write_file(model, two_view_model());
    const std::string part_file = s.path("drawing.prt");
    const auto w = run_program(s, {model, part_file, "draft", "dim_draw_realm", "assoc"},
                               s.path("write.log"), V4TOHOST_PATH);
    EXPECT_EQ(w.code, 0) << w.screen << read_file(s.path("write.log"));

    const std::string seen = child_suite::run_child_suite("HostDrawingChild", child_part, part_file,
                                                         child_out, s.path("child.txt"));
    ASSERT_FALSE(seen.empty()) << "the child failed";
    const std::string described = seen.substr(0, seen.find("--- log\n"));
    EXPECT_NE(described.find("result read\n"), std::string::npos) << seen;

    const std::map<std::string, Read_View> views = views_of(described);
    const Read_View* front = view_named(views, "FRONT");
    const Read_View* side = view_named(views, "SIDE");
    ASSERT_NE(front, nullptr) << seen;
    ASSERT_NE(side, nullptr) << seen;
    const double identity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    // The side view looks along -x: its rows the plane's two axes and their normal.
    const double side_rows[9] = {SIDE_V1[0],     SIDE_V1[1],     SIDE_V1[2],
                                 SIDE_V2[0],     SIDE_V2[1],     SIDE_V2[2],
                                 SIDE_NORMAL[0], SIDE_NORMAL[1], SIDE_NORMAL[2]};
    for (int k = 0; k < 9; ++k) {
        EXPECT_NEAR(front->matrix[k], identity[k], 1e-9) << k << "\n" << described;
        EXPECT_NEAR(side->matrix[k], side_rows[k], 1e-9) << k << "\n" << described;
    }
    for (int k = 0; k < 2; ++k) {
        EXPECT_NEAR(front->scale[k], 1.0, 1e-9) << described;
        EXPECT_NEAR(side->scale[k], SIDE_SCALE, 1e-9) << described;
    }
    // The borders: NX's of the member view of the same name.
    const std::map<std::string, std::vector<double>> nx_borders = nx_borders_of(described);
    ASSERT_EQ(nx_borders.size(), 2u) << seen;
    for (const auto& [name, b] : nx_borders) {
        const auto v = views.find(name);
        ASSERT_NE(v, views.end()) << name << "\n" << seen;
        for (int k = 0; k < 4; ++k)
            EXPECT_NEAR(v->second.borders[k], b[k], 1e-9) << name << " " << k;
    }

    // The one dimension: linear (0), horizontal (0), the source's distance.
    ASSERT_EQ(occurrences(described, "dimension2 "), 1) << seen;
    std::istringstream dim(described.substr(described.find("dimension2 ")));
    std::string key;
    int dim_type = -2, sub_type = -2;
    double value = 0;
    dim >> key >> dim_type >> sub_type >> value;
    EXPECT_EQ(dim_type, 0) << seen;
    EXPECT_EQ(sub_type, 0) << seen;
    EXPECT_NEAR(value, DISTANCE, 0.5 * std::pow(10.0, -DECIMALS)) << seen;
}

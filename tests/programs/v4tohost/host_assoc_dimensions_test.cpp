// Associative dimensions end to end: a V4 drawing with a horizontal distance between two points,
// a radius on a circle and an angle between two lines, each naming its geometry, through
// v4tohost with `assoc`, the written part reopened in another process. The distance and the angle
// become NX dimensions of their kind on the NX objects written for their geometry, showing the
// source's value at the source's precision, and nothing is left of a refused candidate.
//
// A V4 radius always carries its "R" as a prefix text, an appended text: NX makes the radius
// dimension on the circle and the "R" goes onto it as its before entry.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_dimensions.h"
#include "platform/nx/nx_uf_drawing_parts.h"
#include "tests/nx/write/driver/driver_test_support.h"
#include "tests/programs/program_runner.h"
#include "tests/programs/v4tohost/host_assoc_models.h"
#include "tests/support/child_suite.h"
#include "tests/programs/v4tohost/host_part_lines.h"

using driver_test::occurrences;
using program_test::run_program;
using program_test::Scratch;
using quillon_test::read_file;

using namespace host_assoc_models;

namespace {

constexpr const char* child_part = "QUILLON_HOST_ASSOC_CHILD_PART";
constexpr const char* child_out = "QUILLON_HOST_ASSOC_CHILD_OUT";

// The value text of a dimension: its text item's first line.
std::string value_text(tag_t dimension)
{
    const int mask[NX_ANN_MASK_SIZE] = {0, 0, 1, 0};
    int cycle = 0, data[NX_ANN_DATA_SIZE], type = 0, form = 0, segments = 0;
    double origin[3], angle = 0;
    std::string text;
    while (UF_DRF_ask_ann_data(&dimension, mask, &cycle, data, &type, &form, &segments, origin,
                               &angle) == 0 &&
           cycle != 0) {
        char line[NX_ANN_TEXT_BUFSIZE] = "";
        int length = 0;
        if (form == NX_ANN_FORM_NOTE_TEXT && uc5574(1, data, line, &length) == 0) text = line;
    }
    return text;
}

// "dimension <subtype>", an "object <NX type> <association> <modifier>" line per association,
// "text <value text>" and an "appended <location> <lines, | between>" line per appended entry for
// every dimension of the part.
void write_dimensions(tag_t part, std::ostream& out)
{
    for (tag_t t = NULL_TAG;
         UF_OBJ_cycle_objs_in_part(part, UF_dimension_type, &t) == 0 && t != NULL_TAG;) {
        int type = 0, subtype = 0;
        UF_OBJ_ask_type_and_subtype(t, &type, &subtype);
        out << "dimension " << subtype << "\n";
        int count = 0;
        UF_DRF_object_p_t objects = nullptr;
        nx_ask_dimension_objects(t, &count, &objects);
        for (int k = 0; k < count; ++k) {
            int object_type = 0, object_subtype = 0;
            UF_OBJ_ask_type_and_subtype(objects[k].object_tag, &object_type, &object_subtype);
            out << "object " << object_type << " " << objects[k].object_assoc_type << " "
                << objects[k].object_assoc_modifier << "\n";
        }
        UF_free(objects);
        out << "text " << value_text(t) << "\n";
        std::vector<Nx_Appended_Text> entries;
        nx_ask_appended_text(t, &entries);
        for (const Nx_Appended_Text& e : entries) {
            out << "appended " << e.location << " ";
            for (size_t k = 0; k < e.lines.size(); ++k) out << (k ? "|" : "") << e.lines[k];
            out << "\n";
        }
    }
}

struct Written_Dimension {
    int subtype = 0;
    std::vector<std::vector<int>> objects; // NX type, association, modifier
    std::string text;
    std::vector<std::string> appended; // "<location> <lines>"
};

std::vector<Written_Dimension> dimensions_of(const std::string& lines)
{
    std::vector<Written_Dimension> out;
    std::istringstream in(lines);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::string key;
        words >> key;
        if (key == "dimension") {
            out.emplace_back();
            words >> out.back().subtype;
        } else if (key == "object" && !out.empty()) {
            std::vector<int> o(3);
            words >> o[0] >> o[1] >> o[2];
            out.back().objects.push_back(o);
        } else if (key == "text" && !out.empty()) {
            std::getline(words >> std::ws, out.back().text);
        } else if (key == "appended" && !out.empty()) {
            std::string entry;
            std::getline(words >> std::ws, entry);
            out.back().appended.push_back(entry);
        }
    }
    return out;
}

const Written_Dimension* of_subtype(const std::vector<Written_Dimension>& all, int subtype)
{
    for (const Written_Dimension& d : all)
        if (d.subtype == subtype) return &d;
    return nullptr;
}

// The text shows the value at the source's decimals: within half a unit of the last of them.
void expect_value_text(const Written_Dimension& d, double value)
{
    ASSERT_FALSE(d.text.empty());
    std::string text = d.text;
    for (char& c : text)
        if (c == ',') c = '.';
    const double shown = std::strtod(text.c_str(), nullptr);
    EXPECT_LE(std::fabs(shown - value), 0.5 * std::pow(10.0, -DECIMALS) + 1e-9) << d.text;
}

} // namespace

TEST(HostAssocChild, DescribesThePartsDimensions)
{
    const char* part_file = std::getenv(child_part);
    const char* out_file = std::getenv(child_out);
    if (part_file == nullptr || out_file == nullptr) GTEST_SKIP() << "run by HostAssoc only";
    host_part_lines::describe_part_with(part_file, out_file, write_dimensions);
}

TEST(HostAssoc, DrawingDimensionsBecomeNxDimensionsOnTheirGeometry)
{
    Scratch s("host_assoc");
    const std::string model = s.path("assoc.model");
    catia4_write_file(model, assoc_model());
    const std::string part_file = s.path("assoc.prt");
    const auto w = run_program(s, {model, part_file, "draft", "dim_draw_realm", "assoc"},
                               s.path("write.log"), V4TOHOST_PATH);
    const std::string log = read_file(s.path("write.log"));
    EXPECT_EQ(w.code, 0) << w.screen << log;
    EXPECT_EQ(occurrences(log, "Error - No text rows for text "), 0) << log;
    EXPECT_EQ(occurrences(log, "Error - Cannot set appended texts of UG dimension "), 0) << log;
    EXPECT_EQ(occurrences(log, "Unable to create UG Associative Dimension "), 0) << log;

    const std::string lines = child_suite::run_child_suite("HostAssocChild", child_part, part_file,
                                                          child_out, s.path("child.txt"));
    ASSERT_FALSE(lines.empty()) << "the child failed";
    const std::vector<Written_Dimension> all = dimensions_of(lines);
    ASSERT_EQ(all.size(), 3u) << lines;

    const Written_Dimension* horizontal = of_subtype(all, UF_dim_horizontal_subtype);
    ASSERT_NE(horizontal, nullptr) << lines;
    ASSERT_EQ(horizontal->objects.size(), 2u);
    for (const auto& o : horizontal->objects) EXPECT_EQ(o[0], UF_point_type) << lines;
    expect_value_text(*horizontal, DISTANCE);

    const Written_Dimension* radius = of_subtype(all, UF_dim_radius_subtype);
    ASSERT_NE(radius, nullptr) << lines;
    ASSERT_EQ(radius->objects.size(), 1u);
    EXPECT_EQ(radius->objects[0][0], UF_circle_type) << lines;
    EXPECT_EQ(radius->appended, std::vector<std::string>{"0 R"}) << lines;
    expect_value_text(*radius, RADIUS);
    EXPECT_EQ(of_subtype(all, UF_dim_assorted_parts_subtype), nullptr) << lines;
    EXPECT_TRUE(horizontal->appended.empty()) << lines;

    const Written_Dimension* angle = of_subtype(all, UF_dim_angular_minor_subtype);
    ASSERT_NE(angle, nullptr) << lines;
    ASSERT_EQ(angle->objects.size(), 2u);
    for (const auto& o : angle->objects) EXPECT_EQ(o[0], UF_line_type) << lines;
    expect_value_text(*angle, ANGLE * 180 / PI);
}

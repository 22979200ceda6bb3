// A V4 drawing's annotations end to end: a hatched square, a text with a leader, a radius with a
// text after its value and a Kanji text, through v4tohost, the written part reopened in another
// process. The square becomes an associative crosshatch on its four boundary lines, hatched as
// the source hatch says; the text a label with its leader; the radius an NX radius dimension
// whose "R" and after text are its appended texts; the Kanji text a UTF-8 note.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_crosshatch.h"
#include "platform/nx/nx_uf_dimensions.h"
#include "platform/nx/nx_uf_drawing_parts.h"
#include "platform/nx/nx_uf_labels.h"
#include "platform/nx/nx_uf_notes.h"
#include "tests/programs/program_runner.h"
#include "tests/programs/v4tohost/host_assoc_models.h"
#include "tests/support/child_suite.h"
#include "tests/programs/v4tohost/host_part_lines.h"
#include "tests/support/catia4/catia4_model_builder.h"

using program_test::run_program;
using program_test::Scratch;
using quillon_test::read_file;

namespace host_annotations_test {

constexpr const char* child_part = "QUILLON_HOST_ANNOTATIONS_CHILD_PART";
constexpr const char* child_out = "QUILLON_HOST_ANNOTATIONS_CHILD_OUT";

constexpr int V4_DRAW_TEXT = 99, V4_DRAW_AREA = 102;
// The square's corners on plane 1, and its hatch: code 28 is general-use hatching at 0 degrees,
// 8 apart.
constexpr double SQUARE_MIN[2] = {150, 100}, SQUARE_SIZE = 40;
constexpr int HATCH_CODE = 28;
constexpr double HATCH_DISTANCE = 8;
// The label's text and anchor, its leader one left leader (angle offset, length).
constexpr double LABEL_AT[2] = {30, 150};
// Host code 0x4867 is Shift_JIS 0x889F, U+4E9C, in UTF-8 E4 BA 9C.
const std::string KANJI_HOST("\x48\x67", 2);
const std::string KANJI_UTF8("\xE4\xBA\x9C");
constexpr double KANJI_AT[2] = {30, 60};
// The radius's free text and its placement byte: after the value.
constexpr const char* AFTER_TEXT = "TYP";
constexpr int V4_PLACE_AFTER = 2;

Bytes annotation_model()
{
    using namespace host_assoc_models;
    Catia4Builder b = catia4_builder(CATIA4_WORKSTATION);
    std::vector<Catia4Plane> planes(1);
    planes[0].number = 1;
    catia4_add_planes(b, planes);
    Catia4DimDefaults defaults;
    defaults.fonts = {"SANS", "KANJ"};
    catia4_add_misc_record(b, 1, {{2, catia4_dimension_defaults(defaults, b.flavour)}});
    Catia4Draft d = catia4_add_draft(b, "SHEET");
    Catia4View v;
    v.plane = 1;
    v.name = "FRONT";
    v.tr[0] = SHEET_TR[0];
    v.tr[1] = SHEET_TR[1];
    for (int k = 0; k < 4; ++k) v.clip[k] = VIEW_CLIP[k];
    catia4_add_view(b, d, v);
    const double x0 = SQUARE_MIN[0], y0 = SQUARE_MIN[1], x1 = x0 + SQUARE_SIZE,
                 y1 = y0 + SQUARE_SIZE;
    catia4_add_element(b, catia4_draw_entry(V4_DRAW_AREA, 1),
                       {{2, catia4_area_record({{{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}},
                                               HATCH_CODE, b.flavour)}});
    Catia4DrawText label;
    label.subtexts = {{1, "DATUM"}};
    label.anchor[0] = LABEL_AT[0];
    label.anchor[1] = LABEL_AT[1];
    label.note = true;
    label.left = {{PI, 20}};
    Catia4Entry text = catia4_draw_entry(V4_DRAW_TEXT, 1);
    catia4_add_element(b, text, {{2, catia4_draw_text_record(label, b.flavour)}});
    Catia4DrawText kanji;
    kanji.subtexts = {{1, KANJI_HOST}};
    kanji.font_index = 2;
    kanji.anchor[0] = KANJI_AT[0];
    kanji.anchor[1] = KANJI_AT[1];
    text.stype = 1;
    catia4_add_element(b, text, {{2, catia4_draw_text_record(kanji, b.flavour)}});
    add_radius(b, AFTER_TEXT, V4_PLACE_AFTER);
    return catia4_file_bytes({catia4_structure(b)});
}

void write_hatch(tag_t hatch, std::ostream& out)
{
    const int mask[NX_ANN_MASK_SIZE] = {1, 0, 0, 0};
    int cycle = 0, data[NX_ANN_DATA_SIZE], type = 0, form = 0, segments = 0;
    double origin[3], angle = 0;
    while (UF_DRF_ask_ann_data(&hatch, mask, &cycle, data, &type, &form, &segments, origin,
                               &angle) == 0 &&
           cycle != 0)
        for (int k = 1; k <= segments; ++k) {
            double a[2], b[2];
            if (UF_DRF_ask_ann_line_seg_ends(k, data, a, b) == 0)
                out << "hatch " << a[0] << " " << a[1] << " " << b[0] << " " << b[1] << "\n";
        }
}

void write_label(tag_t label, std::ostream& out)
{
    Nx_Label_Data d;
    if (nx_ask_label(label, &d) != 0) return;
    out << "label " << d.subtype << " " << d.attach_type << " " << d.rows.size() << "\n";
    for (const std::string& row : d.rows) out << "row " << row << "\n";
}

void write_note(tag_t note, std::ostream& out)
{
    Nx_Note_Data d;
    if (nx_ask_note_data(note, &d) != 0) return;
    for (int l = 0; l < d.line_count; ++l)
        out << "note " << d.text_mode << " " << d.lines[l] << "\n";
    nx_free_note_data(&d);
}

// ---- the child: what the reopened part holds

// "line <x1> <y1> <x2> <y2> <blanked>" a line, "hatch <x1> <y1> <x2> <y2>" a crosshatch segment,
// "label <subtype> <attach type> <rows>" and "row <text>" a label or GD&T symbol, "radius" and
// "appended <location> <text>" a radius dimension's appended lines, "note <mode> <text>" a note
// line.
void write_lines(tag_t part, std::ostream& out)
{
    out.precision(12);
    for (tag_t t = NULL_TAG;
         UF_OBJ_cycle_objs_in_part(part, UF_line_type, &t) == 0 && t != NULL_TAG;) {
        UF_CURVE_line_t l;
        UF_OBJ_disp_props_t props;
        if (UF_CURVE_ask_line_data(t, &l) != 0 || UF_OBJ_ask_display_properties(t, &props) != 0)
            continue;
        out << "line " << l.start_point[0] << " " << l.start_point[1] << " " << l.end_point[0]
            << " " << l.end_point[1] << " " << props.blank_status << "\n";
    }
    for (tag_t t = NULL_TAG;
         UF_OBJ_cycle_objs_in_part(part, UF_drafting_entity_type, &t) == 0 && t != NULL_TAG;) {
        int type = 0, subtype = 0;
        UF_OBJ_ask_type_and_subtype(t, &type, &subtype);
        if (subtype == UF_draft_crosshatch_subtype) write_hatch(t, out);
        if (subtype == UF_draft_label_subtype || subtype == UF_draft_gdt_subtype)
            write_label(t, out);
        if (subtype == UF_draft_note_subtype) write_note(t, out);
    }
    for (tag_t t = NULL_TAG;
         UF_OBJ_cycle_objs_in_part(part, UF_dimension_type, &t) == 0 && t != NULL_TAG;) {
        int type = 0, subtype = 0;
        UF_OBJ_ask_type_and_subtype(t, &type, &subtype);
        if (subtype != UF_dim_radius_subtype) continue;
        out << "radius\n";
        std::vector<Nx_Appended_Text> entries;
        if (nx_ask_appended_text(t, &entries) != 0) continue;
        for (const Nx_Appended_Text& e : entries)
            for (const std::string& line : e.lines)
                out << "appended " << e.location << " " << line << "\n";
    }
}

// The numbers after the word of every child line that starts with it.
std::vector<std::vector<double>> numbers_of(const std::string& lines, const std::string& word)
{
    std::vector<std::vector<double>> out;
    for (const std::string& line : host_part_lines::lines_starting(lines, word)) {
        std::istringstream in(line.substr(word.size()));
        out.emplace_back();
        for (double v; in >> v;) out.back().push_back(v);
    }
    return out;
}

} // namespace host_annotations_test

using namespace host_annotations_test;

TEST(HostAnnotationsChild, DescribesThePartsAnnotations)
{
    const char* part_file = std::getenv(child_part);
    const char* out_file = std::getenv(child_out);
    if (part_file == nullptr || out_file == nullptr) GTEST_SKIP() << "run by HostAnnotations only";
    host_part_lines::describe_part_with(part_file, out_file, write_lines);
}

TEST(HostAnnotations, HatchLabelAppendedTextsAndKanjiReachTheReopenedPart)
{
    Scratch s("host_annotations");
    const std::string model = s.path("annotations.model");
    catia4_write_file(model, annotation_model());
    const std::string part_file = s.path("annotations.prt");
    const auto w = run_program(s, {model, part_file, "draft", "dim_draw_realm", "assoc"},
                               s.path("write.log"), V4TOHOST_PATH);
    const std::string log = read_file(s.path("write.log"));
    EXPECT_EQ(w.code, 0) << w.screen << log;
    EXPECT_EQ(log.find("Assorted Parts"), std::string::npos) << log;
    const std::string lines = child_suite::run_child_suite(
        "HostAnnotationsChild", child_part, part_file, child_out, s.path("child.txt"));
    ASSERT_FALSE(lines.empty()) << "the child failed";

    // The boundary: the square's four sides, shown, on the drawing wherever its corner puts them.
    const std::vector<std::vector<double>> sides = numbers_of(lines, "line");
    ASSERT_EQ(sides.size(), 4u) << lines;
    double low[2] = {1e300, 1e300}, high[2] = {-1e300, -1e300};
    for (const std::vector<double>& l : sides) {
        ASSERT_EQ(l.size(), 5u);
        EXPECT_EQ(l[4], 0) << "a boundary line of the source is not blanked";
        for (int k = 0; k < 2; ++k) {
            low[k] = std::min({low[k], l[k], l[2 + k]});
            high[k] = std::max({high[k], l[k], l[2 + k]});
        }
    }
    EXPECT_NEAR(high[0] - low[0], SQUARE_SIZE, 1e-6);
    EXPECT_NEAR(high[1] - low[1], SQUARE_SIZE, 1e-6);
    // The hatch: lines at 0 degrees through the square's centre and every 8 from it, each across
    // the whole square: 5 of them (the ones 24 away lie outside).
    const std::vector<std::vector<double>> hatch = numbers_of(lines, "hatch");
    ASSERT_EQ(hatch.size(), 5u) << lines;
    const double centre_y = (low[1] + high[1]) / 2;
    for (size_t k = 0; k < hatch.size(); ++k) {
        const std::vector<double>& h = hatch[k];
        EXPECT_NEAR(std::min(h[0], h[2]), low[0], 1e-6) << k;
        EXPECT_NEAR(std::max(h[0], h[2]), high[0], 1e-6) << k;
        EXPECT_NEAR(h[1], h[3], 1e-9) << k;
        EXPECT_NEAR(h[1], centre_y + (static_cast<double>(k) - 2) * HATCH_DISTANCE, 1e-6) << k;
    }
    // The label: one row, its leader at a position (the text names no datum).
    const std::vector<std::vector<double>> labels = numbers_of(lines, "label");
    ASSERT_EQ(labels.size(), 1u) << lines;
    EXPECT_EQ(labels[0][0], UF_draft_label_subtype);
    EXPECT_EQ(labels[0][1], NX_LEADER_ATTACH_POSITION);
    EXPECT_EQ(labels[0][2], 1);
    // Its row: the text with the font change code the label rows close a sub-text with.
    EXPECT_NE(lines.find("row DATUM<C><F>\n"), std::string::npos) << lines;
    // The radius keeps its "R" before its value and the free text after it.
    EXPECT_NE(lines.find("radius\n"), std::string::npos) << lines;
    EXPECT_NE(lines.find("appended " + std::to_string(NX_APPENDED_TEXT_BEFORE) + " R\n"),
              std::string::npos)
        << lines;
    EXPECT_NE(
        lines.find("appended " + std::to_string(NX_APPENDED_TEXT_AFTER) + " " + AFTER_TEXT + "\n"),
        std::string::npos)
        << lines;
    // The Kanji text: one UTF-8 note.
    EXPECT_NE(lines.find("note " + std::to_string(NX_TEXT_MODE_UTF8) + " " + KANJI_UTF8 + "\n"),
              std::string::npos)
        << lines;
}

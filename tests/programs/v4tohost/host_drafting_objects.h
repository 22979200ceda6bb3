// What the v4tohost dimension tests read of a written part's assorted parts objects, two ways:
// the child's lines (the part reopened in another process and asked through the stand-in's
// queries) and the part file's own records read here; both give the same Drafting_Object list.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "nx/write/drafting/drf_preferences.h"
#include "platform/nx/nx_session.h"
#include "platform/nx/nx_tokens.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_drafting_objects.h"
#include "platform/nx/nx_uf_labels.h"
#include "platform/nx/nx_uf_reading.h"
#include "platform/nx/nx_uf_sket_reading.h"
#include "tests/programs/v4tohost/host_part_lines.h"
#include "tests/programs/v4tohost/host_part_records.h"

namespace host_drafting_objects {

struct Arrow {
    int type = 0;
    double x = 0, y = 0, angle = 0;
};
struct Text_Row {
    std::string text;
    double x = 0, y = 0;
};

struct Drafting_Object {
    int type = 0, subtype = 0;
    std::string drawing;                   // "" for none
    std::string view;                      // the view it depends on, "" for none
    int colour = 0;                        // the NX colour
    std::array<double, 3> rgb = {0, 0, 0}; // of that colour in the part's palette
    std::array<double, 9> matrix = {1, 0, 0, 0, 1, 0, 0, 0, 1}; // rows X, Y, Z
    std::array<double, 3> origin = {0, 0, 0};
    std::vector<std::array<double, 5>> arcs; // centre x, y, radius, start, end
    std::vector<Arrow> arrows;
    std::vector<std::vector<double>> lines; // a line entry's segments, 4 doubles each
    int texts = 0;
    // The strings and their origins (x, y), compared when the expected object lists them.
    std::vector<Text_Row> rows;
    // The palette colours of the object's own preferences MPI 79 and MPI 88 (-1: not kept).
    std::array<double, 3> line_text_rgb = {-1, -1, -1}, aid_text_rgb = {-1, -1, -1};
    // A label's or GD&T symbol's origin (x, y) and leader end (x, y); empty for other objects.
    // Its rows are its strings, each at the origin.
    std::vector<double> leader;
};

inline bool is_label_subtype(int subtype)
{
    return subtype == UF_draft_label_subtype || subtype == UF_draft_gdt_subtype;
}

// ---------------------------------------------------------------- the child's lines

inline std::string name_of(tag_t t)
{
    char name[UF_OBJ_NAME_BUFSIZE] = "";
    if (t != NULL_TAG) UF_OBJ_ask_name(t, name);
    return name;
}

// The palette's rgb of an NX colour, -1s when it has none.
inline void colour_rgb(int colour, double rgb[3])
{
    rgb[0] = rgb[1] = rgb[2] = -1;
    char* name = nullptr;
    UF_DISP_ask_color(colour, NX_COLOR_MODEL_RGB, &name, rgb);
    UF_free(name);
}

// "object <type> <subtype> <drawing or -> <colour> <r> <g> <b>", "view <name or ->",
// "plane <9> <3>",
// "prefs <r> <g> <b> <r> <g> <b>" (MPI 79 and 88 as colours), then "arc", "arrow" and
// "line <segments> <values>" lines, "texts <n>" and "string <x> <y> <text>" a text.
inline void write_object(tag_t t, std::ostream& out)
{
    int type = 0, subtype = 0;
    UF_OBJ_ask_type_and_subtype(t, &type, &subtype);
    UF_OBJ_disp_props_t props;
    UF_OBJ_ask_display_properties(t, &props);
    double rgb[3];
    colour_rgb(props.color, rgb);
    tag_t drawing = NULL_TAG;
    double matrix[9] = {}, origin[3] = {};
    nx_ask_drafting_plane(t, &drawing, matrix, origin);
    const std::string on = name_of(drawing);
    out << "object " << type << " " << subtype << " " << (on.empty() ? "-" : on) << " "
        << props.color << " " << rgb[0] << " " << rgb[1] << " " << rgb[2] << "\n";
    int dependent = 0;
    char view[UF_OBJ_NAME_BUFSIZE] = "";
    uc6409(t, &dependent, view);
    out << "view " << (dependent != 0 ? view : "-") << "\nplane";
    for (double m : matrix) out << " " << m;
    for (double o : origin) out << " " << o;
    out << "\n";
    int integers[NX_DRF_INTEGER_PREFERENCES] = {};
    double reals[NX_DRF_REAL_PREFERENCES] = {};
    char radius[NX_DRF_SYMBOL_BUFSIZE] = "", diameter[NX_DRF_SYMBOL_BUFSIZE] = "";
    if (UF_DRF_ask_object_preferences(t, integers, reals, radius, diameter) == 0) {
        double line[3], aid[3];
        colour_rgb(integers[drf_index(MPI_DIMENSION_TEXT_COLOUR)], line);
        colour_rgb(integers[drf_index(MPI_AID_TEXT_COLOUR)], aid);
        out << "prefs " << line[0] << " " << line[1] << " " << line[2] << " " << aid[0] << " "
            << aid[1] << " " << aid[2] << "\n";
    }
    Nx_Label_Data label;
    if (is_label_subtype(subtype) && nx_ask_label(t, &label) == 0) {
        out << "label " << label.origin[0] << " " << label.origin[1] << " "
            << label.model_position[0] << " " << label.model_position[1] << "\n";
        out << "texts " << label.rows.size() << "\n";
        for (const std::string& row : label.rows)
            out << "string " << label.origin[0] << " " << label.origin[1] << " " << row << "\n";
        return;
    }
    UF_DRF_assortpart_arc_t arcs;
    UF_DRF_assortpart_arrow_t arrows;
    UF_DRF_assortpart_line_t lines;
    UF_DRF_assortpart_text_t texts;
    if (nx_ask_assorted_parts(t, &arcs, &arrows, &lines, &texts) != 0) return;
    for (int i = 0; i < arcs.count; ++i) {
        out << "arc";
        for (int k = 0; k < NX_ASSORT_ARC_VALUES; ++k)
            out << " " << arcs.data[NX_ASSORT_ARC_VALUES * i + k];
        out << "\n";
    }
    for (int i = 0; i < arrows.count; ++i) {
        out << "arrow " << arrows.types[i];
        for (int k = 0; k < NX_ASSORT_ARROW_VALUES; ++k)
            out << " " << arrows.data[NX_ASSORT_ARROW_VALUES * i + k];
        out << "\n";
    }
    for (int i = 0, at = 0; i < lines.count; ++i) {
        out << "line " << lines.segments[i];
        for (int k = 0; k < NX_ASSORT_SEGMENT_VALUES * lines.segments[i]; ++k, ++at)
            out << " " << lines.data[at];
        out << "\n";
    }
    out << "texts " << texts.count << "\n";
    for (int i = 0; i < texts.count; ++i)
        out << "string " << texts.data[NX_ASSORT_TEXT_VALUES * i] << " "
            << texts.data[NX_ASSORT_TEXT_VALUES * i + 1] << " " << texts.strings[i] << "\n";
    nx_free_assorted_parts(&arcs, &arrows, &lines, &texts);
}

// "part", then every dimension and drafting aid of the part made from assorted parts, and every
// label and GD&T symbol, in the part's order.
inline void write_part_objects(tag_t part, std::ostream& out)
{
    out.precision(12);
    out << "part\n";
    for (const int type : {UF_dimension_type, UF_drafting_entity_type})
        for (tag_t t = NULL_TAG; UF_OBJ_cycle_objs_in_part(part, type, &t) == 0 && t != NULL_TAG;) {
            int object_type = 0, subtype = 0;
            UF_OBJ_ask_type_and_subtype(t, &object_type, &subtype);
            if (subtype == UF_dim_assorted_parts_subtype ||
                subtype == UF_draft_assorted_parts_subtype ||
                (object_type == UF_drafting_entity_type && is_label_subtype(subtype)))
                write_object(t, out);
        }
}

// The child's work: the part opened in a fresh session, its objects written to out_file.
inline void describe_part(const char* part_file, const char* out_file)
{
    host_part_lines::describe_part_with(part_file, out_file, write_part_objects);
}

// The child's lines back as objects.
inline std::vector<Drafting_Object> objects_of_lines(const std::string& text)
{
    std::vector<Drafting_Object> out;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        std::istringstream in(line);
        std::string word;
        in >> word;
        if (word == "object") {
            Drafting_Object o;
            in >> o.type >> o.subtype >> o.drawing >> o.colour >> o.rgb[0] >> o.rgb[1] >> o.rgb[2];
            if (o.drawing == "-") o.drawing.clear();
            out.push_back(o);
            continue;
        }
        if (out.empty()) continue;
        Drafting_Object& o = out.back();
        if (word == "view") {
            in >> o.view;
            if (o.view == "-") o.view.clear();
        } else if (word == "plane") {
            for (double& m : o.matrix) in >> m;
            for (double& c : o.origin) in >> c;
        } else if (word == "prefs") {
            for (double& c : o.line_text_rgb) in >> c;
            for (double& c : o.aid_text_rgb) in >> c;
        } else if (word == "arc") {
            std::array<double, 5> a{};
            for (double& v : a) in >> v;
            o.arcs.push_back(a);
        } else if (word == "arrow") {
            Arrow a;
            in >> a.type >> a.x >> a.y >> a.angle;
            o.arrows.push_back(a);
        } else if (word == "line") {
            int n = 0;
            in >> n;
            std::vector<double> v(static_cast<size_t>(NX_ASSORT_SEGMENT_VALUES * n));
            for (double& x : v) in >> x;
            o.lines.push_back(v);
        } else if (word == "label") {
            o.leader.assign(4, 0.0);
            for (double& v : o.leader) in >> v;
        } else if (word == "texts") {
            in >> o.texts;
        } else if (word == "string") {
            Text_Row r;
            in >> r.x >> r.y;
            in.get();
            std::getline(in, r.text);
            o.rows.push_back(r);
        }
    }
    return out;
}

// ---------------------------------------------------------------- the part file's records

// A "label" or "gdt_symbol" record: its drawing, view, colour, plane, origin and leader end
// ("model"), and its rows (one a line of its "rows" text) at the origin.
inline Drafting_Object
label_of_record(const host_part_records::Record& r, std::map<std::string, std::string>& names,
                std::map<std::string, int>& colours, std::map<int, std::vector<double>>& palette,
                std::map<std::string, std::string>& views, std::map<std::string, bool>& drawings)
{
    using namespace host_part_records;
    Drafting_Object o;
    o.type = UF_drafting_entity_type;
    o.subtype = r.kind == "label" ? UF_draft_label_subtype : UF_draft_gdt_subtype;
    const std::string drawing = field(r, "drawing");
    if (!drawing.empty() && drawing != "@0") o.drawing = names[drawing];
    const std::string id = "@" + field(r, "id");
    o.colour = colours.count(id) ? colours[id] : -1;
    if (views.count(id))
        o.view = names[views[id]] + (drawings.count(views[id]) ? NX_SHEET_VIEW_SUFFIX : "");
    if (palette.count(o.colour))
        for (int k = 0; k < 3; ++k) o.rgb[k] = palette[o.colour][k];
    const std::vector<double> matrix = numbers(field(r, "matrix")),
                              plane = numbers(field(r, "plane"));
    for (size_t k = 0; k < matrix.size() && k < 9; ++k) o.matrix[k] = matrix[k];
    for (size_t k = 0; k < plane.size() && k < 3; ++k) o.origin[k] = plane[k];
    const std::vector<double> origin = numbers(field(r, "origin")),
                              model = numbers(field(r, "model"));
    if (origin.size() >= 2 && model.size() >= 2)
        o.leader = {origin[0], origin[1], model[0], model[1]};
    std::istringstream rows(field(r, "rows"));
    for (std::string row; std::getline(rows, row);)
        o.rows.push_back(
            {row, origin.size() >= 2 ? origin[0] : 0, origin.size() >= 2 ? origin[1] : 0});
    o.texts = static_cast<int>(o.rows.size());
    return o;
}

// "assorted_parts" records (type, drawing, plane, arcs, arrows, segments and lines, text flags
// and positions, their "assorted_string" records) with the name records of their drawings, their display records' colours and the palette's
// "color" records; an object's subtype is its type's assorted parts subtype. Optional fields
// left out hold their defaults: no drawing, the identity plane at the origin, no pieces.
inline std::vector<Drafting_Object> objects_of_part_file(const std::string& text)
{
    using namespace host_part_records;
    const std::vector<Record> records = records_of(text);
    std::map<std::string, std::string> names;
    std::map<std::string, int> colours;
    std::map<int, std::vector<double>> palette;
    std::map<std::string, std::string> views; // of an object: its view's id
    std::map<std::string, bool> drawings;
    for (const Record& r : records) {
        if (r.kind == "name") names[field(r, "of")] = field(r, "text");
        if (r.kind == "view_dependent") views[field(r, "of")] = field(r, "view");
        if (r.kind == "drawing") drawings["@" + field(r, "id")] = true;
        if (r.kind == "display") colours[field(r, "of")] = std::stoi(field(r, "color"));
        if (r.kind == "color") palette[std::stoi(field(r, "number"))] = numbers(field(r, "rgb"));
    }
    std::vector<Drafting_Object> out;
    for (const Record& r : records) {
        if (r.kind == "label" || r.kind == "gdt_symbol") {
            out.push_back(label_of_record(r, names, colours, palette, views, drawings));
            continue;
        }
        if (r.kind != "assorted_parts") continue;
        Drafting_Object o;
        o.type = std::stoi(field(r, "type"));
        o.subtype = o.type == UF_dimension_type ? UF_dim_assorted_parts_subtype
                                                : UF_draft_assorted_parts_subtype;
        const std::string drawing = field(r, "drawing");
        if (!drawing.empty() && drawing != "@0") o.drawing = names[drawing];
        const std::string id = "@" + field(r, "id");
        o.colour = colours.count(id) ? colours[id] : -1;
        // A drawing stands for its sheet view.
        if (views.count(id))
            o.view = names[views[id]] + (drawings.count(views[id]) ? NX_SHEET_VIEW_SUFFIX : "");
        if (palette.count(o.colour))
            for (int k = 0; k < 3; ++k) o.rgb[k] = palette[o.colour][k];
        const std::vector<double> matrix = numbers(field(r, "matrix")),
                                  origin = numbers(field(r, "origin"));
        for (size_t k = 0; k < matrix.size() && k < 9; ++k) o.matrix[k] = matrix[k];
        for (size_t k = 0; k < origin.size() && k < 3; ++k) o.origin[k] = origin[k];
        const std::vector<double> arcs = numbers(field(r, "arcs"));
        for (size_t i = 0; i + NX_ASSORT_ARC_VALUES <= arcs.size(); i += NX_ASSORT_ARC_VALUES)
            o.arcs.push_back({arcs[i], arcs[i + 1], arcs[i + 2], arcs[i + 3], arcs[i + 4]});
        const std::vector<double> types = numbers(field(r, "arrow_types")),
                                  arrows = numbers(field(r, "arrows"));
        for (size_t i = 0; i < types.size() && NX_ASSORT_ARROW_VALUES * (i + 1) <= arrows.size();
             ++i) {
            const double* a = &arrows[NX_ASSORT_ARROW_VALUES * i];
            o.arrows.push_back({static_cast<int>(types[i]), a[0], a[1], a[2]});
        }
        const std::vector<double> segments = numbers(field(r, "segments")),
                                  lines = numbers(field(r, "lines"));
        size_t at = 0;
        for (double n : segments) {
            const size_t count = static_cast<size_t>(n) * NX_ASSORT_SEGMENT_VALUES;
            if (at + count > lines.size()) break;
            o.lines.emplace_back(lines.begin() + static_cast<long>(at),
                                 lines.begin() + static_cast<long>(at + count));
            at += count;
        }
        o.texts = static_cast<int>(numbers(field(r, "text_flags")).size());
        const std::vector<double> placed = numbers(field(r, "texts"));
        for (const Record& t : records)
            if (t.kind == "assorted_string" && field(t, "of") == id &&
                NX_ASSORT_TEXT_VALUES * (o.rows.size() + 1) <= placed.size()) {
                const size_t k = NX_ASSORT_TEXT_VALUES * o.rows.size();
                o.rows.push_back({field(t, "text"), placed[k], placed[k + 1]});
            }
        out.push_back(o);
    }
    return out;
}

// ---------------------------------------------------------------- comparing

// The object whose first arrow, else first line, starts at (x, y), or the label whose leader
// ends there; null when none.
inline const Drafting_Object* object_at(const std::vector<Drafting_Object>& objects, double x,
                                        double y)
{
    for (const Drafting_Object& o : objects) {
        double ox = 0, oy = 0;
        if (!o.arrows.empty()) {
            ox = o.arrows[0].x;
            oy = o.arrows[0].y;
        } else if (!o.lines.empty() && !o.lines[0].empty()) {
            ox = o.lines[0][0];
            oy = o.lines[0][1];
        } else if (o.leader.size() == 4) {
            ox = o.leader[2];
            oy = o.leader[3];
        } else {
            continue;
        }
        if (std::fabs(ox - x) < 1e-4 && std::fabs(oy - y) < 1e-4) return &o;
    }
    return nullptr;
}

// Angles compared on the circle.
inline double angle_apart(double a, double b)
{
    const double d = std::remainder(a - b, 2 * 3.14159265358979323846);
    return std::fabs(d);
}

inline void expect_same_pieces(const Drafting_Object& got, const Drafting_Object& want,
                               double tolerance)
{
    EXPECT_EQ(got.type, want.type);
    EXPECT_EQ(got.subtype, want.subtype);
    EXPECT_EQ(got.drawing, want.drawing);
    EXPECT_EQ(got.view, want.view);
    ASSERT_EQ(got.arcs.size(), want.arcs.size());
    for (size_t i = 0; i < want.arcs.size(); ++i)
        for (int k = 0; k < 5; ++k) EXPECT_NEAR(got.arcs[i][k], want.arcs[i][k], tolerance) << i;
    ASSERT_EQ(got.arrows.size(), want.arrows.size());
    for (size_t i = 0; i < want.arrows.size(); ++i) {
        EXPECT_EQ(got.arrows[i].type, want.arrows[i].type) << i;
        EXPECT_NEAR(got.arrows[i].x, want.arrows[i].x, tolerance) << i;
        EXPECT_NEAR(got.arrows[i].y, want.arrows[i].y, tolerance) << i;
        EXPECT_LT(angle_apart(got.arrows[i].angle, want.arrows[i].angle), tolerance) << i;
    }
    ASSERT_EQ(got.lines.size(), want.lines.size());
    for (size_t i = 0; i < want.lines.size(); ++i) {
        ASSERT_EQ(got.lines[i].size(), want.lines[i].size()) << i;
        for (size_t k = 0; k < want.lines[i].size(); ++k)
            EXPECT_NEAR(got.lines[i][k], want.lines[i][k], tolerance) << i << " " << k;
    }
    EXPECT_EQ(got.texts, want.texts);
    ASSERT_EQ(got.leader.size(), want.leader.size());
    for (size_t k = 0; k < want.leader.size(); ++k)
        EXPECT_NEAR(got.leader[k], want.leader[k], tolerance) << k;
    if (!want.rows.empty()) {
        ASSERT_EQ(got.rows.size(), want.rows.size());
        for (size_t i = 0; i < want.rows.size(); ++i) {
            EXPECT_EQ(got.rows[i].text, want.rows[i].text) << i;
            EXPECT_NEAR(got.rows[i].x, want.rows[i].x, tolerance) << i;
            EXPECT_NEAR(got.rows[i].y, want.rows[i].y, tolerance) << i;
        }
    }
    for (int k = 0; k < 9; ++k) EXPECT_NEAR(got.matrix[k], want.matrix[k], 1e-9) << k;
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(got.origin[k], want.origin[k], 1e-9) << k;
}

} // namespace host_drafting_objects

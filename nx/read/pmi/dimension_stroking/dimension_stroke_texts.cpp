// The stroked dimension reader's texts: the hole callout stroked above the first text, NX's texts
// laid out again for a dimension facing its view or put in reading order, each rendered by NX
// into one pen record (a reference dimension's value in parentheses), and with the PMI
// attributes setting the texts' literals as the slot's readable text, labelled by kind.
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "addin/options/addin_settings.h"
#include "geometry/analysis/dimension2_graphics.h"
#include "nx/read/pmi/annotation_text.h"
#include "nx/read/pmi/dimension_stroking/dim_stroke_read.h"
#include "nx/read/pmi/dimension_stroking/dim_text_layout.h"
#include "nx/read/pmi/dimension_stroking/hole_callout.h"
#include "nx/read/pmi/stroking/aid_kind.h"
#include "nx/read/pmi/stroking/stroke_logs.h"
#include "nx/read/reader_environment.h"
#include "nx/write/utilities/nx_write_utilities.h"
#include "nx/write/utilities/pen_data.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_dimensions.h"
#include "platform/nx/nx_uf_notes.h"
#include "runtime/messages.h"

namespace {

// KWL_DEBUG above this frames every render and dumps the pen record.
constexpr int RENDER_FRAME_DEBUG_LEVEL = 5;
// Each callout line raises the first text by this many text heights.
constexpr double CALLOUT_LINE_RAISE = 1.3;
// Room a line string is given beyond its characters (the parentheses fit in it).
constexpr size_t LINE_ROOM_EXTRA = 5;
// Texts closer than this in y share a row of the reading order and of the readable text.
constexpr double SAME_ROW_Y = 1e-5;
constexpr const char* LABEL_DIMENSION = "DIM";
constexpr const char* LABEL_FRAME = "FCF";
constexpr const char* LABEL_TEXT = "TXT";
// A text line holding this code is a feature control frame.
constexpr const char* FRAME_CODE = "<&90>";
constexpr const char* TEXT_SEPARATOR = "\\w";
constexpr const char* LABEL_SEPARATOR = "\\x";
constexpr const char* ROW_SEPARATOR = "\\n";

bool render_framed()
{
    return nx_reader_environment.debug_level > RENDER_FRAME_DEBUG_LEVEL;
}

void report_unreadable(const Dim_Stroke_Read& r)
{
    print_error_message("Error - Unable to read text info from dim (tag %d, subtype %d) for "
                        "rendering\n",
                        static_cast<int>(r.tag), r.subtype);
}

// NX's texts: false when NX cannot give them.
bool ask_texts(Dim_Stroke_Read* r)
{
    dim_stroke_free_texts(r);
    const int status = UF_DRF_ask_draft_aid_text_info(r->tag, &r->ntexts, &r->texts);
    if (status != 0 || r->texts == nullptr) {
        if (r->texts != nullptr) UF_DRF_free_text(r->ntexts, &r->texts);
        r->texts = nullptr;
        r->ntexts = 0;
    }
    return status == 0;
}

// The lines as NX takes them back (UF_free_string_array), each with room for its characters
// and LINE_ROOM_EXTRA more; null when memory runs out (what was had given back).
char** allocate_lines(const std::vector<std::string>& texts)
{
    int status = 0;
    const size_t n = texts.size();
    auto** lines = static_cast<char**>(
        UF_allocate_memory(static_cast<unsigned>(sizeof(char*) * (n > 0 ? n : 1)), &status));
    if (lines == nullptr) return nullptr;
    for (size_t k = 0; k < n; ++k) {
        lines[k] = static_cast<char*>(
            UF_allocate_memory(static_cast<unsigned>(texts[k].size() + LINE_ROOM_EXTRA), &status));
        if (lines[k] == nullptr) {
            UF_free_string_array(static_cast<int>(k), lines);
            return nullptr;
        }
        std::memcpy(lines[k], texts[k].c_str(), texts[k].size() + 1);
    }
    return lines;
}

// One render into the pen record, framed for the debug level; the lines given back.
void render(const Dim_Stroke_Read& r, const UF_DRF_draft_aid_text_info_s& info, char** lines,
            int count, Pen_Data* pen)
{
    if (render_framed()) print_debug_message("INFO : Start render info >>>>\n");
    Pen_Render_Text text{r.part, r.tag, count, lines, &info, nullptr};
    if (nx_read_tracing()) text.trace = print_debug_message;
    render_text_to_pen_data(text, pen);
    if (render_framed()) print_debug_message("INFO : End render info >>>>\n");
}

// ---- the hole callout

bool blank(const char* s)
{
    for (; *s != '\0'; ++s)
        if (*s != ' ') return false;
    return true;
}

// The callout lines rendered with the first text's record (the callout's line count) into a
// pen record of their own, their strokes added to the record at once: before the texts'.
void stroke_callout(Dim_Stroke_Read* r, char** callout, int count)
{
    UF_DRF_draft_aid_text_info_s& first = r->texts[0];
    if (first.num_lines > 0 && first.text != nullptr &&
        !blank(stroked_aid_line_text(first.text[0])))
        first.origin[1] += CALLOUT_LINE_RAISE * r->h * count;
    std::vector<std::string> copies(callout, callout + count);
    char** lines = allocate_lines(copies);
    Pen_Data* pen = create_pen_data();
    if (lines != nullptr && pen != nullptr) {
        // The record is only read: a copy that names no lines of its own.
        UF_DRF_draft_aid_text_info_s info = first;
        info.num_lines = count;
        info.text = nullptr;
        render(*r, info, lines, count, pen);
        if (pen->line.num_points > 0 || pen->arc.num_arcs > 0)
            add_pen_data_to_dim2(r->record, pen, r->pen);
    } else {
        print_error_message("ERROR : no memory to stroke the hole callout of tag %d\n",
                            static_cast<int>(r->tag));
    }
    if (lines != nullptr) UF_free_string_array(count, lines);
    free_pen_data(&pen);
}

// ---- reading order

void swap_order(Dim_Stroke_Read* r, int p, int q)
{
    const int t = r->order[p];
    r->order[p] = r->order[q];
    r->order[q] = t;
}

// Highest first, then left to right along a row.
void reading_order(Dim_Stroke_Read* r)
{
    const int n = r->ntexts;
    auto y = [r](int p) { return r->texts[r->order[p]].origin[1]; };
    auto x = [r](int p) { return r->texts[r->order[p]].origin[0]; };
    for (int p = 0; p < n; ++p)
        for (int q = p + 1; q < n; ++q)
            if (y(q) > y(p)) {
                print_debug_message("INFO : Re-ordering text in y-order\n");
                swap_order(r, p, q);
            }
    for (int p = 0; p < n; ++p)
        for (int q = p + 1; q < n; ++q)
            if (std::fabs(y(q) - y(p)) < SAME_ROW_Y && x(q) < x(p)) {
                print_debug_message("INFO : Re-ordering text in x-order\n");
                swap_order(r, p, q);
            }
}

void place_reoriented(Dim_Stroke_Read* r)
{
    const Dim_Reorient_State& v = r->view;
    Dim_Text_Placement place;
    place.h = r->h;
    // Without the first box's corner the rows have no reference: NX's origins are kept.
    place.extents_set = v.extents_set && r->corner_set;
    std::memcpy(place.extents, v.extents, sizeof(place.extents));
    place.box_vector_z = v.box_vector_z;
    place.x_flip = v.x_flip;
    place.y_flip = v.y_flip;
    place.box_length = v.box_length;
    place.box_height = v.box_height;
    place.basic_count = r->basic_count;
    place.basic_list = r->basic_list;
    place.dual_count = r->dual_count;
    place.dual_list = r->dual_list;
    std::memcpy(place.a_t, v.a_t, sizeof(place.a_t));
    std::memcpy(place.v, v.v, sizeof(place.v));
    place_reoriented_dim_texts(r->record, r->texts, r->ntexts, v.order, place);
}

// ---- one text

// Its line strings: NX's, a reference text's in parentheses (each added unless already there).
std::vector<std::string> text_lines(const Dim_Stroke_Read& r, const UF_DRF_draft_aid_text_info_s& t)
{
    const bool linear =
        r.subtype == UF_dim_horizontal_subtype || r.subtype == UF_dim_vertical_subtype ||
        r.subtype == UF_dim_parallel_subtype || r.subtype == UF_dim_perpendicular_subtype;
    const bool brackets = r.reference != 0 && (t.text_type == NX_DIM_TEXT_PREFIX ||
                                               (t.text_type == NX_DIM_TEXT_VALUE && linear));
    std::vector<std::string> lines;
    for (int k = 0; t.text != nullptr && k < t.num_lines; ++k) {
        std::string line = stroked_aid_line_text(t.text[k]);
        if (brackets && line.find('(') == std::string::npos) line.insert(0, "(");
        if (brackets && line.find(')') == std::string::npos) line += ")";
        lines.push_back(line);
    }
    return lines;
}

// The label of the text at rendering position p.
const char* text_label(const Dim_Stroke_Read& r, int p, const std::vector<std::string>& lines)
{
    const int type = r.texts[r.order[p]].text_type;
    if (type == NX_DIM_TEXT_VALUE || type == NX_DIM_TEXT_DUAL) return LABEL_DIMENSION;
    if (type == NX_DIM_TEXT_APPENDED || type == NX_DIM_TEXT_APPENDED_AFTER)
        return !lines.empty() && lines[0].find(FRAME_CODE) != std::string::npos ? LABEL_FRAME
                                                                                : LABEL_TEXT;
    return p == 0 ? LABEL_DIMENSION : nullptr;
}

// What the readable text carries between texts: the labels kept (one equal to the last kept is
// dropped; the first always kept), and the last one kept.
struct Readable_Text {
    std::vector<char*> keys;
    std::string last;
};

void add_readable_text(Dim_Stroke_Read* r, Readable_Text* rt, int p, char** lines, int count,
                       const char* label)
{
    const bool kept = label != nullptr && (p == 0 || rt->last != label);
    if (kept) rt->keys[p] = const_cast<char*>(label);
    if (p == 0) {
        add_pmi_unicode_text_attribute(r->slots, r->slot,
                                       (std::string(label) + TEXT_SEPARATOR).c_str());
    } else if (kept) {
        const double dy = r->texts[r->order[p]].origin[1] - r->texts[r->order[p - 1]].origin[1];
        std::string joint = LABEL_SEPARATOR;
        if (std::fabs(dy) > SAME_ROW_Y) joint += ROW_SEPARATOR;
        append_pmi_unicode_attribute(r->slots, r->slot, (joint + label + TEXT_SEPARATOR).c_str());
    } else {
        append_pmi_unicode_attribute(r->slots, r->slot, " ");
    }
    if (kept) rt->last = label;
    char* literal = nullptr;
    if (text_to_literal(lines, count, rt->keys.data(), p, r->ntexts, &literal) != 0) return;
    if (literal[0] != '\0') append_pmi_unicode_attribute(r->slots, r->slot, literal);
    std::free(literal);
}

// The x range of every position and arc (with its whole radius) the pen record holds.
double stroke_width(const Pen_Data& pen)
{
    double lo = 0, hi = 0;
    bool any = false;
    auto take = [&](double a, double b) {
        lo = any ? std::fmin(lo, a) : a;
        hi = any ? std::fmax(hi, b) : b;
        any = true;
    };
    for (int k = 0; k < pen.line.num_points; ++k) take(pen.line.loc[k].x, pen.line.loc[k].x);
    for (int k = 0; k < pen.arc.num_arcs; ++k)
        take(pen.arc.centre[k].x - pen.arc.radius[k], pen.arc.centre[k].x + pen.arc.radius[k]);
    return hi - lo;
}

void render_one(Dim_Stroke_Read* r, Readable_Text* rt, int p)
{
    const int index = r->order[p];
    const UF_DRF_draft_aid_text_info_s& t = r->texts[index];
    const std::vector<std::string> strings = text_lines(*r, t);
    const int count = static_cast<int>(strings.size());
    if (nx_reader_environment.debug) {
        print_debug_message("INFO :   Text %d, num_lines of text = %d\n", index, count);
        for (int k = 0; k < count; ++k)
            print_debug_message("INFO :    Line %d, text = '%s'\n", k, strings[k].c_str());
    }
    char** lines = allocate_lines(strings);
    if (lines == nullptr) {
        print_error_message("ERROR : no memory for the lines of text %d of tag %d\n", index,
                            static_cast<int>(r->tag));
        return;
    }
    if (addin_options.view.pmi_attr)
        add_readable_text(r, rt, p, lines, count, text_label(*r, p, strings));
    render(*r, t, lines, count, r->pen_data);
    UF_free_string_array(count, lines);
    if (nx_reader_environment.text_size_debug) {
        const std::string first = count > 0 ? strings[0] : std::string();
        print_info_message("### %s Numchars %d height %f aspect_ratio %f gap %f size %f width "
                           "%f\n",
                           first.c_str(), static_cast<int>(first.size()), t.height, t.aspect_ratio,
                           t.gap, t.size, stroke_width(*r->pen_data));
    }
}

} // namespace

void dim_stroke_free_texts(Dim_Stroke_Read* r)
{
    if (r->texts != nullptr) UF_DRF_free_text(r->ntexts, &r->texts);
    r->texts = nullptr;
    r->ntexts = 0;
}

bool dim_stroke_hole_callout(Dim_Stroke_Read* r)
{
    char** callout = nullptr;
    int count = 0;
    get_pmi_hole_callout_data(r->tag, r->record, &callout, &count);
    if (callout == nullptr || count <= 0) {
        free_hole_callout_lines(callout, count);
        return true;
    }
    print_debug_message("INFO : Hole Callout Text - nlines = %d\n", count);
    for (int k = 0; k < count; ++k) print_debug_message("INFO : '%s'\n", callout[k]);
    const bool read = ask_texts(r);
    if (!read) report_unreadable(*r);
    if (read && r->ntexts > 0) stroke_callout(r, callout, count);
    free_hole_callout_lines(callout, count);
    dim_stroke_free_texts(r);
    return read;
}

bool dim_stroke_read_texts(Dim_Stroke_Read* r)
{
    const bool assorted = r->nx_type == UF_dim_assorted_parts_subtype;
    if (!ask_texts(r) && !assorted) {
        report_unreadable(*r);
        return false;
    }
    if (nx_reader_environment.debug)
        print_debug_message("INFO :   dim tag %d return %d lines of text\n",
                            static_cast<int>(r->tag), r->ntexts);
    if (r->ntexts == 0 && !assorted) {
        print_error_message("Error - No text info read from dim (tag %d, subtype = %d) for "
                            "rendering\n",
                            static_cast<int>(r->tag), r->subtype);
        print_info_message("please check output - continuing with graphic data "
                           "(lines/arrows/etc)\n");
    }
    r->order.resize(static_cast<size_t>(r->ntexts));
    for (int i = 0; i < r->ntexts; ++i) r->order[i] = i;
    if (r->ntexts == 0) return true;
    if (r->view.reorient)
        place_reoriented(r);
    else if (addin_options.view.pmi_attr && r->ntexts > 1)
        reading_order(r);
    return true;
}

void dim_stroke_render_texts(Dim_Stroke_Read* r)
{
    if (r->ntexts <= 0) return;
    r->pen_data = create_pen_data();
    if (r->pen_data == nullptr) {
        print_error_message("ERROR : no memory to stroke the texts of tag %d\n",
                            static_cast<int>(r->tag));
        dim_stroke_free_texts(r);
        return;
    }
    Readable_Text rt;
    rt.keys.assign(static_cast<size_t>(r->ntexts), nullptr);
    for (int p = 0; p < r->ntexts; ++p) render_one(r, &rt, p);
    if (render_framed()) {
        print_pen_data(r->pen_data);
        log_stroked_pen_orient(*r->pen_data);
    }
    if (r->pen_data->lost > 0)
        print_error_message("ERROR : %d strokes of the texts of tag %d lost (no memory)\n",
                            r->pen_data->lost, static_cast<int>(r->tag));
    dim_stroke_free_texts(r);
}

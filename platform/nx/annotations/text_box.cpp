// The text box of an annotation with texts, from the layout UF_DRF_render_text draws them with:
// a note's texts with their own values, a label's or GD&T symbol's rows with its drafting aid
// text preferences, a dimension's text records with their kinds' preferences, in the frame of its
// first text (turned by that text's angle).
// The texts a drafting aid with texts hands out (UF_DRF_ask_draft_aid_text_info) are the same;
// a dimension's are its text records and its frames' lines are boxed with them.
#include "platform/nx/annotations/annotation_items.h"
#include "platform/nx/core/call.h"
#include "platform/nx/drafting/dimension_measures.h"
#include "platform/nx/drafting/text_layout.h"
#include "platform/nx/nx_uf_drawing_parts.h"
#include "platform/nx/nx_uf_labels.h"
#include "platform/nx/nx_uf_notes.h"
#include "platform/nx/objects/access.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <string>
#include <vector>

using namespace nx;

namespace {

// A dimension's text records, each with its kind's preferences; none when they hold no text
// values.
std::vector<Note_Text> dimension_texts(const Object& o)
{
    std::vector<Note_Text> texts = dimension_text_records(o);
    const bool sized =
        std::all_of(texts.begin(), texts.end(), [](const Note_Text& t) { return t.size != 0; });
    if (!sized) return {};
    return texts;
}

struct Box {
    double low[2] = {std::numeric_limits<double>::infinity(),
                     std::numeric_limits<double>::infinity()};
    double high[2] = {-std::numeric_limits<double>::infinity(),
                      -std::numeric_limits<double>::infinity()};
    bool any() const { return low[0] <= high[0]; }
    void add(double x, double y)
    {
        low[0] = std::min(low[0], x);
        low[1] = std::min(low[1], y);
        high[0] = std::max(high[0], x);
        high[1] = std::max(high[1], y);
    }
};

// The first text's frame: its origin and its direction in the plane.
struct Frame {
    double origin[2] = {0, 0};
    double cos_a = 1, sin_a = 0;
};

// A point of the plane in the first text's frame.
void add_point(const Frame& f, double x, double y, Box* box)
{
    const double px = x - f.origin[0], py = y - f.origin[1];
    box->add(px * f.cos_a + py * f.sin_a, -px * f.sin_a + py * f.cos_a);
}

// A text's glyphs boxed in the frame: from its origin to its widest line's end, from its
// glyphs' tops to their lowest baseline.
void add_text(const Frame& f, const Note_Text& t, Box* box)
{
    const Text_Extent e = text_extent(t);
    if (!e.drawn) return; // no glyph: nothing drawn
    const double angle = t.angle * std::numbers::pi / 180;
    const double c = std::cos(angle), s = std::sin(angle);
    const double corners[4][2] = {{0, e.bottom}, {e.width, e.bottom}, {0, e.top}, {e.width, e.top}};
    for (const auto& k : corners)
        add_point(f, t.origin[0] + k[0] * c - k[1] * s, t.origin[1] + k[0] * s + k[1] * c, box);
}

bool usable(const Note_Text& t)
{
    return std::isfinite(t.size) && t.size > 0 && std::isfinite(t.aspect_ratio) &&
           t.aspect_ratio > 0 && std::isfinite(t.gap) && std::isfinite(t.line_spacing) &&
           std::isfinite(t.angle);
}

// A tabular note's section: the table's columns across, its header rows and own rows down, from
// its origin (the upper-left corner, in the model).
void section_box(const Object& section, double upper_left[3], double* length, double* height)
{
    std::copy_n(section.drafting.origin, 3, upper_left);
    *length = *height = 0;
    const Object* note = alive_object(store(), section.table.note);
    if (note == nullptr) return;
    const Tabular_Kept& t = note->table;
    for (tag_t k : t.columns)
        if (const Object* o = find_object(store(), k)) *length += o->table.size;
    const auto first = static_cast<std::size_t>(section.table.first_row);
    const auto rows = static_cast<std::size_t>(section.table.row_count);
    for (tag_t r : t.header_rows)
        if (const Object* o = find_object(store(), r)) *height += o->table.size;
    for (std::size_t i = first; i < first + rows && i < t.rows.size(); ++i)
        if (const Object* o = find_object(store(), t.rows[i])) *height += o->table.size;
}

// A smart model instance's lines as one text at its origin carried into its plane, with its
// text preferences; none without lines.
std::vector<Note_Text> smart_instance_texts(const Object& o)
{
    Note_Text t;
    if (o.gdt.smart.lines.empty() ||
        !text_preferences(o.drafting.preferences.reals, NX_NOTE_SIZE_REAL, &t))
        return {};
    const double* m = o.drafting.matrix;
    const double* p = o.drafting.origin;
    for (int i = 0; i < 3; ++i)
        t.origin[i] = m[3 * i] * p[0] + m[3 * i + 1] * p[1] + m[3 * i + 2] * p[2];
    t.lines = o.gdt.smart.lines;
    return {t};
}

} // namespace

bool nx::text_preferences(const std::vector<double>& reals, int at, Note_Text* t)
{
    if (at < 0 || reals.size() < static_cast<size_t>(at) + NX_TEXT_PREFERENCE_VALUES) return false;
    const auto first = reals.begin() + at;
    t->size = first[0];
    t->aspect_ratio = first[1];
    t->gap = first[2];
    t->line_spacing = first[3];
    return true;
}

Text_Extent nx::text_extent(const Note_Text& t)
{
    std::vector<const char*> lines;
    for (const std::string& line : t.lines) lines.push_back(line.c_str());
    const Text_Layout_Start start{t.size, t.aspect_ratio, t.gap, t.line_spacing, t.font};
    Text_Extent e;
    e.top = -std::numeric_limits<double>::infinity();
    e.bottom = std::numeric_limits<double>::infinity();
    for (const Laid_Line& line :
         lay_out_text(start, static_cast<int>(lines.size()), lines.data())) {
        e.width = std::max(e.width, laid_line_width(line));
        for (const Laid_Glyph& g : line.glyphs) {
            e.top = std::max(e.top, g.y + g.height);
            e.bottom = std::min(e.bottom, g.y);
        }
    }
    e.drawn = e.top >= e.bottom;
    if (!e.drawn) e.top = e.bottom = 0;
    return e;
}

std::vector<Note_Text> nx::annotation_texts(const Object& o)
{
    if (o.type == UF_dimension_type) return dimension_texts(o);
    if (is_smart_model_instance(o)) return smart_instance_texts(o);
    if (o.drafting.label.made) {
        Note_Text t;
        if (!text_preferences(o.drafting.preferences.reals, NX_NOTE_SIZE_REAL, &t)) return {};
        std::copy_n(o.drafting.label.origin, 3, t.origin);
        t.lines = o.drafting.label.rows;
        return {t};
    }
    return o.texts;
}

int UF_DRF_ask_annotation_text_box(tag_t annotation, double upper_left[3], double* length,
                                   double* height)
{
    Call c("UF_DRF_ask_annotation_text_box");
    c.in_tag("annotation", annotation);
    if (!c.proceed()) return c.status();
    if (upper_left == nullptr || length == nullptr || height == nullptr)
        return c.finish(NX_status_null_argument);
    int status = 0;
    const Object* o = alive(annotation, &status);
    if (o == nullptr) return c.finish(status);
    if (is_tabular_section(*o)) {
        section_box(*o, upper_left, length, height);
        c.out("upper_left", upper_left, 3).out("length", *length).out("height", *height);
        return c.finish(0);
    }
    if (o->type != UF_drafting_entity_type && o->type != UF_dimension_type &&
        !is_smart_model_instance(*o))
        return c.finish(NX_status_wrong_type);
    const std::vector<Note_Text> texts = annotation_texts(*o);
    if (texts.empty() || !std::all_of(texts.begin(), texts.end(), usable))
        return c.finish(NX_status_bad_value);
    Frame f;
    const double angle = texts.front().angle * std::numbers::pi / 180;
    f.origin[0] = texts.front().origin[0];
    f.origin[1] = texts.front().origin[1];
    f.cos_a = std::cos(angle);
    f.sin_a = std::sin(angle);
    Box box;
    for (const Note_Text& t : texts) add_text(f, t, &box);
    if (o->type == UF_dimension_type)
        for (const Ann_Item& line : dimension_frame_lines(*o, texts)) {
            add_point(f, line.origin[0], line.origin[1], &box);
            add_point(f, line.end[0], line.end[1], &box);
        }
    if (!box.any()) return c.finish(NX_status_bad_value);
    // The upper-left corner in the plane, then in the model through the plane's rows.
    const double x = box.low[0], y = box.high[1];
    const double plane[3] = {f.origin[0] + x * f.cos_a - y * f.sin_a,
                             f.origin[1] + x * f.sin_a + y * f.cos_a, texts.front().origin[2]};
    const double* m = o->drafting.matrix;
    for (int i = 0; i < 3; ++i)
        upper_left[i] = plane[0] * m[i] + plane[1] * m[3 + i] + plane[2] * m[6 + i];
    *length = box.high[0] - box.low[0];
    *height = box.high[1] - box.low[1];
    c.out("upper_left", upper_left, 3).out("length", *length).out("height", *height);
    return c.finish(0);
}

// A note's texts; a label's or GD&T symbol's rows as the one text its text box lays out; a
// dimension's text records, each as long and high as its glyphs lie.
int UF_DRF_ask_draft_aid_text_info(tag_t note, int* count, UF_DRF_draft_aid_text_info_t** info)
{
    Call c("UF_DRF_ask_draft_aid_text_info");
    c.in_tag("note", note);
    if (!c.proceed()) return c.status();
    if (count == nullptr || info == nullptr) return c.finish(NX_status_null_argument);
    *count = 0;
    *info = nullptr;
    int status = 0;
    const Object* o = alive(note, &status);
    if (o == nullptr) return c.finish(status);
    const bool dimension = o->type == UF_dimension_type;
    if (!dimension && (o->type != UF_drafting_entity_type ||
                       (o->subtype != UF_draft_note_subtype && !o->drafting.label.made)))
        return c.finish(NX_status_wrong_type);
    const std::vector<Note_Text> texts = annotation_texts(*o);
    if (!texts.empty() && (*info = hand_out_texts(texts)) == nullptr)
        return c.finish(NX_status_no_memory);
    *count = static_cast<int>(texts.size());
    if (dimension)
        for (int i = 0; i < *count; ++i) (*info)[i].length = text_extent(texts[i]).width;
    c.out("count", *count);
    return c.finish(0);
}

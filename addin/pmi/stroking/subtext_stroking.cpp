/*
 * Turns one sub-text into short lines, character by character, and widens the caller's extents by
 * what they cover. Stroking and measuring run the same walk and differ only in the target: without
 * one the points just widen the extents. Each character becomes a small note at the walk's current
 * point, is stroked, brought back into the text's own frame and added as lines, and the point then
 * moves on along the base angle. Where a character lands depends on the strokes before it, so the
 * characters have to be taken in order.
 */
#include "addin/pmi/stroking/subtext_stroking.h"

#include <cmath>
#include <cstring>
#include <initializer_list>
#include <vector>

#include "addin/pmi/fonts/char_codes.h"
#include "addin/pmi/tessellation/note_stroking.h"
#include "addin/pmi/fonts/stroke_fonts.h"
#include "gco/drafting/dim2_helpers.h"
#include "gco/store/records.h"
#include "gco/store/memory/store_memory.h"
#include "runtime/messages.h"

namespace {

constexpr double NO_EXTENT = 1e20;
constexpr double MIN_GAP_FACTOR = 0.3;  // of the width
constexpr double DEFAULT_SPACING = 0.2; // of the width, for a spacing that is not positive
constexpr double MIN_ADVANCE_FACTOR = 0.5;
constexpr double TURN_TOLERANCE = 1e-5;
constexpr float NOTE_LINE_SPACING = 1.4f;
constexpr int NOTE_KIND_CHARACTER = 5;
constexpr int GENERIC_TYPE_STROKED = 99;
constexpr int COORDS_PER_POINT = 3;
constexpr char BLANK = ' ';

// The line style of the new graphics.
struct Line_Style {
    char visible;
    int colour, line_font, line_density;
    double line_width;
};

// One call's state: the sub-text, its frame and the walk's position.
struct Subtext_Walk {
    const GCO_Dimension2* source;
    GCO_Dimension2* target; // null when measuring
    int ti, si;
    const Gco_char_block2* text;
    const GCO_Dim2_Subtext* sub;
    double theta, width, gap;
    int font;
    std::vector<char> bytes; // terminated
    Vec3 axes[3];            // the text's x axis, y axis and normal
    Line_Style style;
    Vec3 p;          // the start point of the next character, local
    double prev_max; // the previous character's largest x
};

// The extents of one character, and the graphics it added.
struct Char_Result {
    // Both ranges start inverted, so the first point sets them. A character without points leaves
    // them so, and fmin and fmax in widen then keep the caller's extents as they are.
    double min_x = NO_EXTENT, min_y = NO_EXTENT, max_x = -NO_EXTENT, max_y = -NO_EXTENT;
    int added = 0;
    bool failed = false;
};

double character_gap(const GCO_Dim2_Subtext* s, double width)
{
    // Above 1 the spacing counts from 1, so 1.5 means half a width; above 0 and up to 1 it is
    // taken as it is. With width 10, spacing 1.2 gives a gap of 2, raised to 3; spacing 0 gives
    // 0.2 widths, also 2, and is raised to 3 as well.
    double c = s->params.inter_char_spacing;
    if (c > 1)
        c -= 1;
    else if (c <= 0)
        c = DEFAULT_SPACING;
    double gap = c * width;
    print_debug_message("INFO : inter char offset = %f\n", gap);
    if (gap < MIN_GAP_FACTOR * width) {
        print_debug_message("INFO : Adjusting inter char offset from %f to %f\n", gap,
                            MIN_GAP_FACTOR * width);
        gap = MIN_GAP_FACTOR * width;
    }
    return gap;
}

Line_Style line_style_of(const GCO_Dimension2* d, const GCO_Dim2_Subtext* s)
{
    if (d->ngraphics > 0 && d->graphics != nullptr && d->graphics[0] != nullptr) {
        const GCO_Dim2_Graphics* g = d->graphics[0];
        return {g->visible, g->colour, g->line_font, g->line_density, g->line_width};
    }
    return {DRAFT_YES, s->params.colour, LINE_FONT_SOLID, s->params.text_density, -1.0};
}

// The bytes of the sub-text, terminated. False for a UTF-8 sub-text without a string.
bool subtext_bytes(Subtext_Walk* w)
{
    // The test uses the sub-text's own font id, because resolve_utf8_font runs earlier and may
    // have replaced w->font.
    if (w->sub->params.font_id == DIM2_FONT_UTF8 && w->sub->string == nullptr) return false;
    std::string bytes = dim2_subtext_bytes(w->sub);
    // The terminator is copied too, so the vector is never empty and walk_subtext can take its
    // size less one. It also lets a pointer into the middle serve as a string.
    w->bytes.assign(bytes.c_str(), bytes.c_str() + bytes.size() + 1);
    return true;
}

// A UTF-8 sub-text is stroked with the font its name maps to.
void resolve_utf8_font(Subtext_Walk* w)
{
    if (w->font != DIM2_FONT_UTF8) return;
    w->font = font_name_to_id(w->sub);
    if (w->font == FONT_ID_NONE) {
        char name[DEFAULT_FONT_NAME_SIZE];
        get_default_font(name, &w->font);
    }
    if (w->font != DIM2_FONT_UTF8)
        print_debug_message("INFO : text[%d]->stxt[%d] font changed to %d\n", w->ti, w->si,
                            w->font);
}

// Steps 1 to 4 of a call. 0, or -1 (reported) when there is nothing to walk.
int start_walk(Subtext_Walk* w, const double start[3], bool measuring)
{
    const GCO_Dimension2* d = w->source;
    if (w->ti < 0 || w->ti >= d->ntext || d->text == nullptr || d->text[w->ti] == nullptr ||
        w->si < 0 || w->si >= d->text[w->ti]->nstxt || d->text[w->ti]->stxt == nullptr ||
        d->text[w->ti]->stxt[w->si] == nullptr) {
        print_error_message("ERROR: No text[%d]->stxt[%d] to stroke\n", w->ti, w->si);
        return -1;
    }
    w->text = d->text[w->ti];
    w->sub = w->text->stxt[w->si];
    w->theta = w->text->params.base_angle;
    w->font = w->sub->params.font_id;
    w->width = w->sub->params.width;
    w->gap = character_gap(w->sub, w->width);
    print_debug_message("INFO : Base_angle = %f, inter char offset = %f\n", w->theta, w->gap);
    // Only add_line reads the style, and a measuring walk never calls it.
    if (!measuring) w->style = line_style_of(d, w->sub);
    resolve_utf8_font(w);
    if (!subtext_bytes(w)) {
        if (measuring)
            print_error_message("     : - no text in text[%d]->stxt[%d], skipping\n", w->ti, w->si);
        else
            print_debug_message("     : - no text in text[%d]->stxt[%d], skipping\n", w->ti, w->si);
        return -1;
    }
    // The axes are the columns of the orientation matrix. take_points goes back through them with
    // dot products, which works only while they are unit vectors at right angles.
    for (int k = 0; k < 3; ++k)
        w->axes[k] = {w->text->orient.m[0][k], w->text->orient.m[1][k], w->text->orient.m[2][k]};
    w->p = {start[0], start[1], start[2]};
    w->prev_max = w->p.x;
    return 0;
}

void move_along(Subtext_Walk* w, double distance)
{
    w->p.x += distance * std::cos(w->theta);
    w->p.y += distance * std::sin(w->theta);
}

// The one-character note at the walk's start point, in the text's (turned) plane.
PMIAttrNote character_note(const Subtext_Walk& w, char* text, char* label)
{
    Vec3 X = w.axes[0], Y = w.axes[1], Z = w.axes[2], origin;
    // The origin is found with the unturned axes, because move_along has already put the base
    // angle into the point. Turning the axes first would apply the angle twice.
    combine_axes(w.p.x, w.p.y, w.p.z, X, Y, Z, &origin);
    if (std::fabs(w.theta) > TURN_TOLERANCE) {
        rotate_axes_by_angle(&X, &Y, &Z, w.theta);
        print_debug_message("INFO : Rotate vec (base_angle %f) = :\n", w.theta);
        for (const Vec3& v : {X, Y, Z}) print_debug_message("     : %f %f %f\n", v.x, v.y, v.z);
    }
    PMIAttrNote note{};
    PMIAttrHead& h = note.head;
    for (int i = 0; i < 3; ++i) {
        h.plane_origin[i] = static_cast<float>(origin[i]);
        h.x_point[i] = static_cast<float>(origin[i] + X[i]);
        h.y_point[i] = static_cast<float>(origin[i] + Y[i]);
    }
    h.label = label;
    h.flag_a = h.flag_b = 1;
    h.coords_per_point = 2;
    h.note_kind = NOTE_KIND_CHARACTER;
    h.char_height = static_cast<float>(w.sub->params.height);
    // The width as a share of the height: width 1.5 and height 2 give 0.75.
    h.width_factor = static_cast<float>(w.sub->params.width / w.sub->params.height);
    note.line_spacing = NOTE_LINE_SPACING;
    note.justification = NOTE_JUSTIFY_TOP;
    note.note_text = text;
    return note;
}

// Room for n more graphics in the target, traced. False when memory runs out.
bool grow_graphics(GCO_Dimension2* t, int n)
{
    if (t->graphics == nullptr)
        print_debug_message("INFO : Mallocing for ngraphics=%d\n", t->ngraphics + n);
    else
        print_debug_message("INFO : Reallocing for ngraphics=%d (%d + %d)\n", t->ngraphics + n,
                            t->ngraphics, n);
    return grow_dim2_graphics(t, n);
}

// Writes at graphics[ngraphics] without testing for room, so grow_graphics has to come first. The
// z of both points is dropped; a line keeps x and y in the text's frame.
bool add_line(Subtext_Walk* w, const Vec3& a, const Vec3& b)
{
    auto* g = static_cast<GCO_Dim2_Graphics*>(gco_calloc(1, sizeof(GCO_Dim2_Graphics)));
    if (g == nullptr) return false;
    g->type = DIM2_ROLE_RENDER_TEXT;
    g->sub_type = DIM2_GEOM_LINE;
    g->dim_graphics.dim_line = {{a.x, a.y}, {b.x, b.y}};
    g->visible = w->style.visible;
    g->colour = w->style.colour;
    g->line_font = w->style.line_font;
    g->line_density = w->style.line_density;
    g->line_width = w->style.line_width;
    w->target->graphics[w->target->ngraphics++] = g;
    return true;
}

// Step f: every point of the stroked record in the text's frame, its lines for the target.
void take_points(Subtext_Walk* w, const PMIAttrGeneric& g, Char_Result* r)
{
    const PMIAttrHead& h = g.head;
    const Vec3* A = w->axes;
    // poly_index holds the start of each polyline and the end of the last: 0, 5, 6, 9 means points
    // 0 to 4, point 5 alone, and points 6 to 8.
    for (int j = 1; j < h.n_poly_index; ++j) {
        int first = h.poly_index[j - 1], end = h.poly_index[j];
        Vec3 previous{};
        for (int k = first; k < end; ++k) {
            const float* c = h.coord_list + static_cast<long long>(k) * COORDS_PER_POINT;
            Vec3 model{c[0], c[1], c[2]}, local;
            // The dot products with the unturned axes give the same coordinates the walk's point
            // is kept in, so a turned character stays turned in them and its x can be compared
            // with prev_max.
            local = {point_dot(A[0], model), point_dot(A[1], model), point_dot(A[2], model)};
            if (w->target != nullptr) {
                print_debug_message("Pt %d (read) = (%f %f %f)\n", k, model.x, model.y, model.z);
                print_debug_message("  Pt %d (trans) = (%f %f %f)\n", k, local.x, local.y, local.z);
            }
            print_debug_message("Pt %d = (%f %f %f)\n", k, local.x, local.y, local.z);
            r->min_x = std::fmin(r->min_x, local.x);
            r->max_x = std::fmax(r->max_x, local.x);
            r->min_y = std::fmin(r->min_y, local.y);
            r->max_y = std::fmax(r->max_y, local.y);
            // The first point of a polyline only starts it, so a polyline of one point widens the
            // extents but adds no line.
            if (w->target != nullptr && k > first && !r->failed) {
                if (add_line(w, previous, local))
                    ++r->added;
                else
                    r->failed = true;
            }
            previous = local;
        }
    }
}

// Has to match what take_points adds, one line fewer than points per polyline: starts 0, 5, 6, 9
// give 4 + 0 + 2 = 6.
int lines_of(const PMIAttrHead& h)
{
    int n = 0;
    for (int j = 1; j < h.n_poly_index; ++j)
        if (h.poly_index[j] - h.poly_index[j - 1] > 1)
            n += h.poly_index[j] - h.poly_index[j - 1] - 1;
    return n;
}

// Steps b to f for one character at the walk's start point.
Char_Result stroke_character(Subtext_Walk* w, char* text)
{
    Char_Result r;
    print_debug_message("INFO : Origin for str '%s' is (%f %f)\n", text, w->p.x, w->p.y);
    char label[1] = "";
    PMIAttrNote note = character_note(*w, text, label);
    PMIAttrGeneric* g = nullptr;
    r.failed = stroke_generic_note(&note, nullptr, 0, &g, w->font) != 0;
    // The label is the local array above and not heap memory, so it is taken out of the head
    // before the head's graphics are freed.
    note.head.label = nullptr; // the caller's
    free_attr_graphics(&note.head);
    if (g != nullptr && !r.failed) {
        g->attr_flags = 0;
        g->generic_type = GENERIC_TYPE_STROKED;
        const PMIAttrHead& h = g->head;
        int n = h.n_poly_index > 0 ? h.poly_index[h.n_poly_index - 1] * h.coords_per_point : 0;
        print_debug_message("There are %d stroked points\n", n / COORDS_PER_POINT);
        if (n >= 1 && w->target != nullptr && !grow_graphics(w->target, lines_of(h)))
            r.failed = true;
        if (n >= 1 && !r.failed) take_points(w, *g, &r);
        if (n >= 1 && w->target != nullptr)
            print_debug_message("INFO : igra = %d\n", w->target->ngraphics);
    }
    free_generic_attr(&g);
    return r;
}

// The graphics of a character taken back.
void remove_added(Subtext_Walk* w, int added)
{
    // The character's lines are the last ones in the target, so taking that many off the end
    // leaves the earlier characters whole.
    for (int k = 0; w->target != nullptr && k < added; ++k)
        free_dim2_graphics(&w->target->graphics[--w->target->ngraphics]);
}

// Nothing is reset here: the caller sets the start values, and one Subtext_Extents can gather
// several sub-texts.
void widen(Subtext_Extents* e, const Char_Result& r)
{
    e->max_x = std::fmax(e->max_x, r.max_x);
    e->max_y = std::fmax(e->max_y, r.max_y);
    e->min_x = std::fmin(e->min_x, r.min_x);
    e->min_y = std::fmin(e->min_y, r.min_y);
}

// Steps b to h for one character: stroked, moved once when it comes too close to the previous
// one (never the first of the sub-text), then the start point advanced. False when memory ran
// out.
bool stroke_one(Subtext_Walk* w, char* text, bool may_adjust, Subtext_Extents* e)
{
    Char_Result r = stroke_character(w, text);
    // With gap 3, previous maximum 20 and new minimum 21, 21 is below 21.5, so the point moves by
    // 20 - 21 + 6 = 5. At base angle 0 the character then starts at 26, two gaps clear. The first
    // strokes are removed before the second try, or both would stay in the target.
    if (!r.failed && may_adjust && r.min_x < w->prev_max + 0.5 * w->gap) {
        move_along(w, w->prev_max - r.min_x + 2 * w->gap);
        remove_added(w, r.added);
        print_debug_message(
            "INFO : Last char overlap (or too close) with current, origin adjusted to (%f %f)\n",
            w->p.x, w->p.y);
        r = stroke_character(w, text);
    }
    if (r.failed) {
        remove_added(w, r.added);
        print_error_message("ERROR: Out of memory stroking text[%d]->stxt[%d]\n", w->ti, w->si);
        return false;
    }
    // With width 10 and gap 3, a character 7 wide advances 10. One that is 1 wide would advance 4,
    // less than half a width, and gets 5 + 3 = 8. A character without points has a hugely negative
    // d and takes the same minimum.
    double d = r.max_x - r.min_x + w->gap;
    if (MIN_ADVANCE_FACTOR * w->width > d) d = MIN_ADVANCE_FACTOR * w->width + w->gap;
    move_along(w, d);
    print_debug_message("INFO : min_x, min_y = (%f %f), max_x, max_y = (%f %f)\n", r.min_x, r.min_y,
                        r.max_x, r.max_y);
    print_debug_message("INFO : xdelta, ydelta = (%f %f)\n", d * std::cos(w->theta),
                        d * std::sin(w->theta));
    widen(e, r);
    print_debug_message("INFO : Min (x/y) = (%f %f), Max (x/y) = (%f %f)\n", e->min_x, e->min_y,
                        e->max_x, e->max_y);
    w->prev_max = r.max_x;
    return true;
}

// Step 5: the characters from position 0 on.
int walk_subtext(Subtext_Walk* w, Subtext_Extents* e)
{
    size_t length = w->bytes.size() - 1;
    for (size_t i = 0; i < length;) {
        unsigned char byte = static_cast<unsigned char>(w->bytes[i]);
        char markup[MARKUP_BUFFER_SIZE], single[2] = {static_cast<char>(byte), '\0'};
        char* text = single;
        int step = 1;
        // For these fonts each call gets the whole rest of the string, and step passes over the
        // bytes of the character just stroked. Blanks go this way too, without the test below.
        if (w->font < FONT_ID_NONE) {
            // The frame strokes the first character of the rest of the string.
            text = &w->bytes[i];
            step = utf8_sequence_length(byte);
        } else {
            if (stroke_fonts.map.count == 0) {
                // With an empty font map the byte is stroked by its markup; a byte for which none
                // is found is skipped and takes up no room.
                if (gco_char_to_markup(byte, markup) != 0) {
                    ++i;
                    continue;
                }
                text = markup;
            }
            if (text[0] == BLANK) {
                // A blank moves the point by one width without a gap and leaves the extents alone.
                // It has no strokes, so the new point stands in as the maximum that the next
                // character is tested against.
                move_along(w, w->width);
                w->prev_max = w->p.x;
                ++i;
                continue;
            }
        }
        if (!stroke_one(w, text, i > 0, e)) return -1;
        i += static_cast<size_t>(step);
    }
    return 0;
}

int run_walk(Subtext_Walk* w, const double start[3], Subtext_Extents* extents)
{
    if (start_walk(w, start, w->target == nullptr) != 0) return -1;
    return walk_subtext(w, extents);
}

} // namespace

std::string dim2_subtext_bytes(const GCO_Dim2_Subtext* subtext)
{
    const GCO_Char_String* string = subtext->string;
    if (string == nullptr || string->gco_chars == nullptr || string->nchars <= 0) return {};
    if (subtext->params.font_id == DIM2_FONT_UTF8) {
        const char* chars = dim2_string_chars(string);
        // A UTF-8 character takes four bytes at most, so the search for the terminator stops at 4
        // * nchars: 20 bytes for 5 characters.
        return std::string(chars, strnlen(chars, 4 * static_cast<size_t>(string->nchars)));
    }
    std::string bytes;
    // Each code gives one byte, its low eight bits. A zero code is kept, so the result can hold
    // zero bytes inside.
    for (int k = 0; k < string->nchars; ++k) bytes += static_cast<char>(string->gco_chars[k]);
    return bytes;
}

int stroke_dim2_subtext(const GCO_Dimension2* source, GCO_Dimension2* target,
                        const GCO_Attributes* attrs, const double start[3], char* text_buffer,
                        int ti, int si, Subtext_Extents* extents)
{
    // Inside the walk a null target means measuring, so it is turned away here; otherwise the call
    // would succeed without adding a line.
    if (target == nullptr) {
        print_error_message("ERROR: No dimension2 to take the strokes of text[%d]->stxt[%d]\n", ti,
                            si);
        return -1;
    }
    Subtext_Walk w{};
    w.source = source;
    w.target = target;
    w.ti = ti;
    w.si = si;
    return run_walk(&w, start, extents);
}

int measure_dim2_subtext(const GCO_Dimension2* source, const GCO_Attributes* attrs,
                         const double start[3], char* text_buffer, int ti, int si,
                         Subtext_Extents* extents)
{
    // The braces leave the target null, which makes this a measuring walk. Positions and gaps do
    // not depend on the target, so the extents are those that stroking from the same start would
    // give.
    Subtext_Walk w{};
    w.source = source;
    w.ti = ti;
    w.si = si;
    return run_walk(&w, start, extents);
}

// Leaders from a model point to an annotation's text box or text origin.
#include "nx/read/pmi/stroking/text_box_leaders.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>

#include "addin/options/addin_settings.h"
#include "gco/attributes/named_attributes_more.h"
#include "gco/drafting/dim2_helpers.h"
#include "gco/store/drafting_records.h"
#include "gco/store/gco_block.h"
#include "gco/store/gco_header.h"
#include "gco/store/memory/store_memory.h"
#include "gco/store/tables/drafting_codes.h"
#include "maths/vecmath.h"
#include "nx/read/pmi/annotation_walk.h"
#include "nx/read/pmi/stroking/arrow_strokes.h"
#include "nx/read/reader_environment.h"
#include "nx/write/drafting/drf_indices.h"
#include "nx/write/utilities/nx_write_utilities.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_notes.h"
#include "runtime/messages.h"

namespace {

// A drawn leader has no line width of its own.
constexpr double LEADER_LINE_WIDTH = -1.0;
// A roughness record's stub shorter than this is sized from its texts.
constexpr double ROUGHNESS_STUB_MIN = 0.01;
// A roughness stub worked out from the sub-texts counts as none below this, as when the strings
// looked at are empty or missing and the longest count stays 0.
constexpr double ROUGHNESS_STUB_NONE = 1e-5;
// The sub-texts a roughness stub is sized by.
constexpr int ROUGHNESS_STUB_TEXTS = 3;
// Of a stub, the part on the leader's side of where it starts.
constexpr double STUB_LEADER_SHARE = 0.75;
// The two shares add up to 1, so a stub laid across the text origin keeps its full length: one of
// length 4 has 3 on the leader's side and 1 beyond.
constexpr double STUB_FAR_SHARE = 0.25;
constexpr int TEXT_BOX_SIDE_LEFT = 1;

// Tests each pointer and count down to sub-text 0. The builders go on only when this is not null,
// so the helpers after them use text[0] and stxt[0] without testing again.
const GCO_Dim2_Subtext* first_subtext(const GCO_Dimension2* d)
{
    if (d == nullptr || d->ntext < 1 || d->text == nullptr || d->text[0] == nullptr) return nullptr;
    const Gco_char_block2* t = d->text[0];
    if (t->nstxt < 1 || t->stxt == nullptr) return nullptr;
    return t->stxt[0];
}

// What both builders decide before drawing.
struct Leader_Plan {
    // Points are coordinates in the plane of text 0. The end is where the leader itself stops, so
    // with a stub it is no longer the point on the text.
    Vec2 start, end;
    bool stub = false;
    Vec2 stub_start, stub_end;
    double arrow = 0; // 0: none
    int colour = 0, line_font = 0;
};

// A negative size asks for half the text height, so a height of 3.5 gives 1.75. Anything under
// LEADER_ARROW_MIN comes back as exactly 0.0, which is what lets make_parts test for no arrow with
// a plain equality.
double arrow_size_of(const GCO_Dim2_Subtext& s, double arrow_size)
{
    const double b = arrow_size < 0 ? s.params.height / 2 : arrow_size;
    return std::fabs(b) < LEADER_ARROW_MIN ? 0.0 : b;
}

// The stub's length, 0 for none.
double stub_length(const GCO_Dimension2& d, const GCO_Dim2_Subtext& s, double stub)
{
    // Only a roughness record goes on to be sized from its texts; for other kinds a zero, tiny or
    // negative stub simply means none.
    if (d.dim_type != DIM2_KIND_ROUGHNESS) return stub > LEADER_STUB_MIN ? stub : 0.0;
    if (stub >= ROUGHNESS_STUB_MIN) return stub;
    const Gco_char_block2* t = d.text[0];
    int longest = 0;
    // The longest string counts, not the sum: strings of 2, 5 and 3 characters at a width of 2.0
    // give a stub of 10.0. A record may have fewer than three sub-texts, hence the smaller bound,
    // and null entries are passed over.
    for (int i = 0; i < std::min(t->nstxt, ROUGHNESS_STUB_TEXTS); ++i) {
        const GCO_Dim2_Subtext* k = t->stxt[i];
        if (k != nullptr && k->string != nullptr) longest = std::max(longest, k->string->nchars);
    }
    const double a = longest * s.params.width;
    return a < ROUGHNESS_STUB_NONE ? 0.0 : a;
}

// The model point in the text plane: the transpose of the orient (its columns the plane's axes).
Vec2 in_text_plane(const Gco_char_block2& t, const double point[3])
{
    // This is a rotation only: the text's origin is not subtracted, so the result compares
    // directly with t.origin and the box corners. The coordinate along the plane's normal is
    // dropped; with an identity orient, (5, 6, 7) becomes (5, 6).
    const Mat3& m = t.orient;
    Vec2 p{};
    p.x = m.m[0][0] * point[0] + m.m[1][0] * point[1] + m.m[2][0] * point[2];
    p.y = m.m[0][1] * point[0] + m.m[1][1] * point[1] + m.m[2][1] * point[2];
    return p;
}

// Fills in what does not depend on where the text is met. The end, and the stub if there is one,
// are left for the caller to set before add_leader.
Leader_Plan plan_start(const GCO_Dimension2& d, const GCO_Dim2_Subtext& s, const double point[3],
                       double arrow_size, int line_font)
{
    Leader_Plan plan;
    plan.start = in_text_plane(*d.text[0], point);
    plan.arrow = arrow_size_of(s, arrow_size);
    plan.colour = s.params.colour;
    plan.line_font = line_font;
    return plan;
}

GCO_Dim2_Graphics* new_line(const Leader_Plan& plan, Vec2 start, Vec2 end)
{
    Dim2_Graphic_Style style;
    style.colour = plan.colour;
    style.line_font = plan.line_font;
    style.line_width = LEADER_LINE_WIDTH;
    GCO_Dim2_Graphics* g = new_dim2_graphic(DIM2_ROLE_LEADER, DIM2_GEOM_LINE, style);
    // The result may be null when there is no memory; make_parts tests for that and add_leader
    // then gives back the other parts.
    if (g != nullptr) g->dim_graphics.dim_line = {start, end};
    return g;
}

// The arrow at the leader's start, pointing back along it from the text.
GCO_Dim2_Term_Symbol* new_arrow(const Leader_Plan& plan, int leader)
{
    auto* s = static_cast<GCO_Dim2_Term_Symbol*>(gco_calloc(1, sizeof(GCO_Dim2_Term_Symbol)));
    if (s == nullptr) return nullptr;
    // The direction runs from the leader's end back to its start, in degrees, brought into 0 to
    // 360. The stored angle adds a half turn and is not reduced again: a start at (0, 0) with the
    // end at (10, 0) gives 180 here and 360 in the symbol.
    double d =
        std::atan2(plan.start.y - plan.end.y, plan.start.x - plan.end.x) * 180.0 / std::numbers::pi;
    if (d < 0) d += 360.0;
    s->type = TERM_ARROW;
    s->sub_type = TERM_CLOSED;
    // The index the leader will have in the record's graphics, not the index of the arrow.
    s->assoc_graphics = leader;
    s->location = TERM_AT_START;
    s->visible = DRAFT_YES;
    s->length = s->diam = plan.arrow;
    s->angle = 180.0 + d;
    s->symbol_in = TERM_POINTS_IN;
    s->colour = s->int_colour = plan.colour;
    s->line_font = LINE_FONT_SOLID;
    s->line_density = LINE_DENSITY_NORMAL;
    s->line_width = LEADER_LINE_WIDTH;
    s->position = plan.start;
    return s;
}

// Holds the new pieces while the record does not own them yet. They start as null, so whatever was
// not reached is still null when free_parts runs.
struct Leader_Parts {
    GCO_Dim2_Graphics* leader = nullptr;
    GCO_Dim2_Graphics* stub = nullptr;
    GCO_Dim2_Term_Symbol* arrow = nullptr;
    int32_t* arrow_index = nullptr;
};

// For the failure path only: once add_leader has put the parts in the record, they belong to it
// and must not be freed here.
void free_parts(Leader_Parts* p)
{
    free_dim2_graphics(&p->leader);
    free_dim2_graphics(&p->stub);
    gco_free(p->arrow);
    gco_free(p->arrow_index);
}

// Room for them all before any is added: memory running out leaves the record as it was.
bool make_parts(const Leader_Plan& plan, GCO_Dimension2* d, Leader_Parts* p)
{
    // A stub is a second graphic, so it needs a second place. The count of graphics is not raised
    // here.
    if (!grow_dim2_graphics(d, plan.stub ? 2 : 1)) return false;
    p->leader = new_line(plan, plan.start, plan.end);
    if (p->leader == nullptr) return false;
    if (plan.stub && (p->stub = new_line(plan, plan.stub_start, plan.stub_end)) == nullptr)
        return false;
    if (plan.arrow == 0.0) return true;
    // The result is kept in a local first, so a null return does not overwrite the record's
    // pointer. A good one is stored at once, because the block may have moved, while nsymbols
    // stays as it is and the extra place remains unused until add_leader fills it.
    auto* symbols = static_cast<GCO_Dim2_Term_Symbol**>(gco_realloc(
        d->term_symbols, (static_cast<size_t>(d->nsymbols) + 1) * sizeof(GCO_Dim2_Term_Symbol*)));
    if (symbols == nullptr) return false;
    d->term_symbols = symbols;
    // ngraphics has not been raised yet, so it is the index the leader gets in add_leader.
    p->arrow = new_arrow(plan, d->ngraphics);
    p->arrow_index = static_cast<int32_t*>(gco_calloc(1, sizeof(int32_t)));
    return p->arrow != nullptr && p->arrow_index != nullptr;
}

int add_leader(const Leader_Plan& plan, GCO_Dimension2* d, GCO_Data* gco_data, int gco_id)
{
    Leader_Parts p;
    if (!make_parts(plan, d, &p)) {
        free_parts(&p);
        return -1;
    }
    if (p.arrow != nullptr) {
        // The index is taken before the count goes up: with two symbols present the leader refers
        // to symbol 2 and the count becomes 3. The leader then owns this one-entry list.
        p.arrow_index[0] = d->nsymbols;
        p.leader->nsymbols = 1;
        p.leader->term_symbols = p.arrow_index;
        d->term_symbols[d->nsymbols++] = p.arrow;
    }
    // The leader has to go in before the stub, since the arrow already carries this index as its
    // associated graphic. Nothing from the first change of a count onwards can fail.
    d->graphics[d->ngraphics++] = p.leader;
    if (p.stub != nullptr) d->graphics[d->ngraphics++] = p.stub;
    gco_data[gco_id].entity = d;
    return 0;
}

// Negative counts are refused because add_leader uses them as indices. The slot number is tested
// only against 0, so the caller must pass one that lies within its slots.
bool arguments_usable(const GCO_Dimension2* d, const double point[3], const GCO_Data* gco_data,
                      int gco_id)
{
    return first_subtext(d) != nullptr && point != nullptr && gco_data != nullptr && gco_id >= 0 &&
           d->ngraphics >= 0 && d->nsymbols >= 0;
}

// Which arrows the arrow display preference shows.
struct Arrow_Display {
    // The flags matter only in the one-shown mode when arrows are picked by number; on a dimension
    // the arrow is picked by distance instead.
    int mode; // ARROWS_NONE_SHOWN, ARROWS_ONE_SHOWN or ARROWS_ALL_SHOWN
    bool first, second;
};
constexpr int ARROWS_NONE_SHOWN = 0;
constexpr int ARROWS_ONE_SHOWN = 1;
constexpr int ARROWS_ALL_SHOWN = 2;
// The arrows' search mask: lines, arcs, texts none; arrows.
constexpr int ARROW_SEARCH_MASK[NX_ANN_MASK_SIZE] = {0, 0, 0, 1};
// No arrow has been seen nearer a dimension line end than this.
constexpr double ARROW_DISTANCE_START = 1000000.0;

Arrow_Display arrow_display(int preference)
{
    switch (preference) {
    case DRF_ARROWS_BOTH: return {ARROWS_ALL_SHOWN, true, true};
    case DRF_ARROW_FIRST_ONLY: return {ARROWS_ONE_SHOWN, true, false};
    case DRF_ARROW_SECOND_ONLY: return {ARROWS_ONE_SHOWN, false, true};
    default: return {ARROWS_NONE_SHOWN, false, false};
    }
}

// Filled by one step of the annotation walk. The data array goes on to read_dim_arrow_ug as it is,
// and the arrow's number is read out of it.
struct Arrow_Entry {
    int data[NX_ANN_DATA_SIZE] = {};
    int type = 0, form = 0, segments = 0;
    double origin[3] = {0, 0, 0};
    double angle = 0;
    int number() const { return data[NX_ANN_DATA_ARROW_NUMBER]; }
};

void list_arrow(tag_t tag, int index, const Arrow_Entry& e)
{
    list_ann_entry(tag, index, e.type, e.form, e.segments, e.origin, e.angle);
}

bool is_shown(const Arrow_Display& d, int number)
{
    // With only the second shown, number 2 passes and numbers 1 and 3 do not. With all shown the
    // number is not looked at.
    return d.mode == ARROWS_ALL_SHOWN || (number == 1 && d.first) || (number == 2 && d.second);
}

// The smallest distance so far, taken down by the arrow's tip against each end of the record's
// dimension lines.
double nearest_line_end(const GCO_Dimension2& d, const double tip[3], double nearest)
{
    // Only x and y of the tip take part. If the record has no dimension line yet, the value passed
    // in comes back unchanged, so the dimension's lines must be in the record before its arrows
    // are read.
    for (int i = 0; i < d.ngraphics; ++i) {
        const GCO_Dim2_Graphics* g = d.graphics[i];
        if (g == nullptr || g->type != DIM2_ROLE_DIMENSION || g->sub_type != DIM2_GEOM_LINE)
            continue;
        const Dim2_Line& l = g->dim_graphics.dim_line;
        const double ds = std::hypot(l.start.x - tip[0], l.start.y - tip[1]);
        const double de = std::hypot(l.end.x - tip[0], l.end.y - tip[1]);
        print_debug_message("INFO : dist from dim line end (igra = %d) to arrow origin = %f\n", i,
                            std::min(ds, de));
        nearest = std::min(nearest, std::min(ds, de));
    }
    return nearest;
}

// NX's box without a side, sized from sub-text 0 (a record that has graphics only).
bool box_from_subtext(const Gco_char_block2& t, double* length, double* height)
{
    if (t.nstxt < 1 || t.stxt == nullptr || t.stxt[0] == nullptr) return false;
    const GCO_Dim2_Subtext& s = *t.stxt[0];
    // A missing string counts as no characters, which makes the length 0 and the box unusable.
    // Both outputs are written before the size test, so on false they no longer hold NX's values.
    // Ten characters of width 2 at spacing 1.1 give a length of 22.
    const int chars = s.string != nullptr ? s.string->nchars : 0;
    *height = s.params.height * s.params.line_spacing;
    *length = chars * s.params.width * s.params.inter_char_spacing;
    return std::fabs(*length) >= TEXT_BOX_MIN_SIZE && std::fabs(*height) >= TEXT_BOX_MIN_SIZE;
}

} // namespace

int read_dim_arrows_ug(tag_t annotation, GCO_Dimension2* dimension2, const int* mpi,
                       const double* mpr)
{
    if (dimension2 == nullptr || mpi == nullptr || mpr == nullptr) return -1;
    int type = 0, subtype = 0;
    const int asked = UF_OBJ_ask_type_and_subtype(annotation, &type, &subtype);
    if (report_uf_failure("UF_OBJ_ask_type_and_subtype", asked) != 0) return asked;
    const Arrow_Display display = arrow_display(mpi[DRF_I_ARROW_DISPLAY]);
    // Arrows are matched by position only on a dimension with one arrow shown; other objects in
    // that mode go by the arrow's number.
    const bool one_on_dimension = display.mode == ARROWS_ONE_SHOWN && type == UF_dimension_type;
    const bool diags = addin_options.run.rddim_diags != 0;
    double nearest = ARROW_DISTANCE_START;
    // NX keeps its place in the walk through cycle: 0 starts it, and 0 coming back means there are
    // no more arrows.
    int result = 0, cycle = 0;
    for (int index = 0;; ++index) {
        // A fresh entry on each pass keeps values of the arrow before from carrying over.
        Arrow_Entry e;
        const int status = UF_DRF_ask_ann_data(&annotation, ARROW_SEARCH_MASK, &cycle, e.data,
                                               &e.type, &e.form, &e.segments, e.origin, &e.angle);
        if (report_uf_failure("UF_DRF_ask_ann_data", status) != 0) return status;
        // This must come before the entry is used, as the call that ends the walk brings no arrow.
        if (cycle == 0) break;
        if (diags) list_arrow(annotation, index, e);
        if (display.mode == ARROWS_NONE_SHOWN) {
            print_debug_message("INFO : Arrow id %d is NOT shown - ignoring\n", e.number());
        } else if (one_on_dimension) {
            // The minimum carries over from arrow to arrow, yet the one that takes it under the
            // limit is the current one, because the walk stops right there. A tip 0.0005 from a
            // line end is read; one at 0.002 is passed by.
            nearest = nearest_line_end(*dimension2, e.origin, nearest);
            if (nearest < DIM_ARROW_ON_LINE_END) {
                result = read_dim_arrow_ug(dimension2, e.data, mpi, mpr);
                break;
            }
        } else if (is_shown(display, e.number())) {
            result = read_dim_arrow_ug(dimension2, e.data, mpi, mpr);
        }
    }
    return result;
}

int get_annotation_extenst(tag_t annotation, const GCO_Dimension2* record,
                           double extents[TEXT_BOX_VALUES])
{
    if (record == nullptr || extents == nullptr || record->ntext < 1 || record->text == nullptr ||
        record->text[0] == nullptr)
        return -1;
    const Gco_char_block2& t = *record->text[0];
    double p[3] = {0, 0, 0}, length = 0, height = 0;
    const int status = UF_DRF_ask_annotation_text_box(annotation, p, &length, &height);
    // The failure is reported only when debugging, but the test after it applies either way.
    if (nx_read_debugging())
        report_uf_failure("calling UF_DRF_ask_annotation_text_box (get_annotation_extenst)",
                          status);
    if (status != 0) return -1;
    print_debug_message("INFO : text box origin (%f %f %f), box_height = %f, box_length = %f\n",
                        p[0], p[1], p[2], height, length);
    // One missing side is enough for both to be replaced by the sub-text's measures.
    if (record->ngraphics > 0 &&
        (std::fabs(length) < TEXT_BOX_MIN_SIZE || std::fabs(height) < TEXT_BOX_MIN_SIZE) &&
        !box_from_subtext(t, &length, &height))
        return -1;
    const Vec2 ul = in_text_plane(t, p);
    const double a = t.params.base_angle;
    // The base angle is in radians. One vector runs along the text, the other from its top edge
    // down. At angle 0, an upper-left corner of (0, 10) with length 20 and height 5 gives the
    // corners (0, 5), (20, 5), (0, 10) and (20, 10).
    const Vec2 l{length * std::cos(a), length * std::sin(a)};
    const Vec2 h{height * std::sin(a), -height * std::cos(a)};
    const Vec2 corners[4] = {{ul.x + h.x, ul.y + h.y},
                             {ul.x + h.x + l.x, ul.y + h.y + l.y},
                             ul,
                             {ul.x + l.x, ul.y + l.y}};
    for (int k = 0; k < 4; ++k) {
        extents[2 * k] = corners[k].x;
        extents[2 * k + 1] = corners[k].y;
    }
    return 0;
}

int add_dim2_leader_to_text_box(GCO_Dimension2* dimension2, const double point[3], double stub,
                                double arrow_size, int line_font, int side,
                                const double box[TEXT_BOX_VALUES], GCO_Data* gco_data, int gco_id)
{
    if (!arguments_usable(dimension2, point, gco_data, gco_id) || box == nullptr) return -1;
    const GCO_Dim2_Subtext& s = *first_subtext(dimension2);
    Leader_Plan plan = plan_start(*dimension2, s, point, arrow_size, line_font);
    const Gco_char_block2& t = *dimension2->text[0];
    // A roughness record takes text 0's origin and ignores the box, though the box must still be
    // given. Otherwise the y values of two opposite corners are averaged: for a box from (10, 5)
    // to (20, 10), side 1 gives the end (10, 7.5).
    if (dimension2->dim_type == DIM2_KIND_ROUGHNESS)
        plan.end = {t.origin.x, t.origin.y};
    else
        plan.end = {side == TEXT_BOX_SIDE_LEFT ? box[0] : box[2], (box[1] + box[7]) / 2};
    const double a = stub_length(*dimension2, s, stub);
    if (a > 0) {
        plan.stub = true;
        // The stub's start has to be saved before the end is moved away from the text; the stub
        // then finishes where the leader stops, so the two join. With side 1, an edge at x 10 and
        // a stub of 4, the stub runs from 10 to 7.
        plan.stub_start = plan.end;
        plan.end.x += side == TEXT_BOX_SIDE_LEFT ? -STUB_LEADER_SHARE * a : STUB_LEADER_SHARE * a;
        plan.stub_end = plan.end;
    }
    return add_leader(plan, dimension2, gco_data, gco_id);
}

int add_dim2_leader_to_text_origin(GCO_Dimension2* dimension2, const double point[3], double stub,
                                   double arrow_size, int line_font, GCO_Data* gco_data, int gco_id)
{
    if (!arguments_usable(dimension2, point, gco_data, gco_id)) return -1;
    const GCO_Dim2_Subtext& s = *first_subtext(dimension2);
    Leader_Plan plan = plan_start(*dimension2, s, point, arrow_size, line_font);
    const Gco_char_block2& t = *dimension2->text[0];
    plan.end = {t.origin.x, t.origin.y};
    const double a = stub_length(*dimension2, s, stub);
    if (a > 0) {
        plan.stub = true;
        const double ox = t.origin.x;
        // The stub crosses the origin; the leader meets it on the point's side.
        const bool point_left = ox > plan.start.x;
        // With the origin at x 50 and a stub of 4, a point at x 10 gives a leader ending at 47 and
        // a stub from 51 to 47. A point at x 80 gives 51 and a stub from 47 to 51. Equal x counts
        // as the right-hand case.
        plan.end.x = point_left ? ox - STUB_LEADER_SHARE * a : ox + STUB_FAR_SHARE * a;
        plan.stub_start = {point_left ? ox + STUB_FAR_SHARE * a : ox - STUB_LEADER_SHARE * a,
                           t.origin.y};
        plan.stub_end = plan.end;
    }
    return add_leader(plan, dimension2, gco_data, gco_id);
}

int set_annotation_extents_ug(tag_t tag, GCO_Data* slots, int gco_id)
{
    if (slots == nullptr || gco_id < 0) return -1;
    const GCO_Data& slot = slots[gco_id];
    const auto* record = static_cast<const GCO_Dimension2*>(slot.entity);
    // The header decides whenever there is one, whatever the record says of itself; the record's
    // own type is read only without a header.
    const bool dimension2 = slot.header != nullptr
                                ? slot.header->entity_type == GCO_DIMENSION2
                                : record != nullptr && record->record_type == GCO_DIMENSION2;
    if (!dimension2 || record == nullptr || record->ntext < 1) return -1;
    // get_annotation_extenst writes TEXT_BOX_VALUES numbers into this, so the attribute's count
    // must not be smaller than that.
    double extents[GCO_DIM_EXTENTS_VALUES];
    if (get_annotation_extenst(tag, record, extents) != 0) return -1;
    return set_dim_extents_attribute(slots, gco_id, extents);
}

/*
 * Writes a surface finish symbol's limits or tolerances into its sub-texts, and replaces the
 * symbol's record by one made of plain lines. The tolerance texts have to come first, because
 * stroking reads the sub-texts and then frees the record that holds them. Stroking gathers box,
 * corners and angle in a Symbol_Frame, builds a second record beside the old one and adds the
 * copied graphics, the symbol's polylines and the text strokes to it. Only when all that has
 * worked is the result turned back and put into the slot.
 */
#include "addin/pmi/stroking/sfinish_stroking.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "addin/pmi/checks/dim_extents.h"
#include "addin/pmi/checks/dim_reports.h"
#include "addin/pmi/stroking/frame_fitting.h"
#include "addin/pmi/pmi_codes.h"
#include "addin/pmi/stroking/rendered_records.h"
#include "addin/pmi/stroking/sfinish_texts.h"
#include "addin/pmi/checks/tolerance_texts.h"
#include "geometry/analysis/dimension2_graphics.h"
#include "gco/store/entity_dumps.h"
#include "gco/attributes/named_attributes.h"
#include "gco/attributes/named_attributes_more.h"
#include "gco/store/records.h"
#include "gco/store/memory/store_memory.h"
#include "runtime/messages.h"

namespace {

constexpr double ANGLE_TOLERANCE = 1e-4;
constexpr int VALUE_SLOT = 2;
constexpr int TOLERANCE_SLOTS = 7; // slots before the two new ones
constexpr int ALL_SLOTS = 9;
constexpr double NEW_SLOT_SCALE = 0.7;
// Thirteen points give twelve lines of 30 degrees each; the last point falls on the first again,
// which closes the circle.
constexpr int CIRCLE_POINTS = 13;
constexpr float CIRCLE_STEP = 0.523598829905192f; // 30 degrees
constexpr float BAR_DIVISOR = 1.414f * 2.0f;
constexpr double DEFAULT_EXTENT_WIDTHS = 6.0, DEFAULT_EXTENT_HEIGHTS = 4.0;

// Closed V: variants 1, 4, 7, 10; lower circle: 2, 5, 8, 11; upper circle: 3, 4, 5, 9, 10, 11;
// top bar: 0 to 5.
bool closed_v(int v)
{
    // The remainder is the form within a group of three, so sub_types 12, 22, 32 and 2 (variants
    // 1, 4, 7 and 10) all land here.
    return v % 3 == 1;
}
bool lower_circle(int v)
{
    return v % 3 == 2;
}
bool upper_circle(int v)
{
    return (v >= 3 && v <= 5) || v >= 9;
}
bool top_bar(int v)
{
    return v >= 0 && v <= 5;
}

// ---- tolerance texts

std::vector<int> chars_of(const std::string& text)
{
    return std::vector<int>(text.begin(), text.end());
}

std::vector<int> joined(std::vector<int> a, const std::vector<int>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

std::string limit_text(double value, int p, bool forced_sign)
{
    std::string text = format_fixed(value, p, forced_sign);
    strip_trailing_zeros(&text);
    return text;
}

// Slots 7 and 8 as copies of sub-text 0, 0.7 its height high and wide. False when memory runs
// out.
bool add_tolerance_slots(Gco_char_block2* T)
{
    auto* list = static_cast<GCO_Dim2_Subtext**>(
        gco_realloc(T->stxt, ALL_SLOTS * sizeof(GCO_Dim2_Subtext*)));
    if (list == nullptr) return false;
    // The list may have moved, so the record takes the new address at once, before a copy can
    // fail. On null the old list is still in place.
    T->stxt = list;
    double size = NEW_SLOT_SCALE * T->stxt[0]->params.height;
    for (int k = TOLERANCE_SLOTS; k < ALL_SLOTS; ++k) {
        GCO_Dim2_Subtext* s = copy_dim2_subtext(T->stxt[0]);
        if (s == nullptr) return false;
        s->params.height = s->params.width = size;
        // The index is nstxt itself, which tolerances_apply has checked to be 7 on entry. It goes
        // up with each finished copy, so after a failure it covers just the slots that hold a
        // sub-text.
        T->stxt[T->nstxt++] = s;
    }
    return true;
}

struct Slot_Texts {
    bool value = false; // sub-text 2 rewritten
    std::vector<int> value_chars;
    bool extra = false; // slots 7 and 8 added
    std::vector<int> seven, eight;
};

// The tolerances are added to the value with their own signs: value 10, lower -0.2, upper 0.3 and
// one decimal give "9.8 - 10.3" for limits low to high. The record is only read here; the caller
// writes the result into it.
Slot_Texts texts_of(int type, const GCO_Dimension2* d, int p)
{
    double v = d->value[0], lo = d->lower_tol_value[0], up = d->upper_tol_value[0];
    auto F = [p](double x) { return chars_of(limit_text(x, p, false)); };
    auto Fs = [p](double x) { return chars_of(limit_text(x, p, true)); };
    const std::vector<int> dash = chars_of(" - "), blank = {' '}, zero = {'0'};
    const std::vector<int> none;
    switch (type) {
    case TOL_TYPE_LIMITS_LOW_HIGH:
        return {true, joined(joined(F(v + lo), dash), F(v + up)), false, none, none};
    case TOL_TYPE_LIMITS_HIGH_LOW:
        return {true, joined(joined(F(v + up), dash), F(v + lo)), false, none, none};
    // Slot 2 gets a blank and not an empty text, because place_sfinish_texts places slots 7 and 8
    // only when slot 2 has at least one character.
    case TOL_TYPE_LIMITS_HIGH_OVER_LOW: return {true, blank, true, F(v + up), F(v + lo)};
    case TOL_TYPE_LIMITS_LOW_OVER_HIGH: return {true, blank, true, F(v + lo), F(v + up)};
    case TOL_TYPE_PLUS_MINUS: {
        std::vector<int> own = subtext_chars(d->text[0]->stxt[VALUE_SLOT]);
        return {true, joined(joined(own, {' ', TOL_CHAR_PLUS_MINUS}), F(up)), false, none, none};
    }
    case TOL_TYPE_UPPER_OVER_LOWER: return {false, none, true, Fs(up), Fs(lo)};
    case TOL_TYPE_UPPER_OVER_ZERO: return {false, none, true, Fs(up), zero};
    // TOL_TYPE_ZERO_OVER_LOWER is what remains here, since make_sfinish_tolerance_texts turns away
    // types outside the range before it calls.
    default: return {false, none, true, zero, F(lo)};
    }
}

bool tolerances_apply(const GCO_Dimension2* d, int variant)
{
    // Exactly 7 sub-texts are asked for, so a record that already has slots 7 and 8 is left alone
    // on a second call. The pointer tests cover what texts_of and add_tolerance_slots then read
    // without testing.
    const GCO_Dim2_Appearance* a = d->appearance;
    return closed_v(variant) && a != nullptr && a->first_value != nullptr &&
           a->first_value->tolerance_show == DRAFT_YES && d->nvals == 1 && d->value != nullptr &&
           d->lower_tol_value != nullptr && d->upper_tol_value != nullptr && d->ntext == 1 &&
           d->text != nullptr && d->text[0] != nullptr && d->text[0]->nstxt == TOLERANCE_SLOTS &&
           d->text[0]->stxt != nullptr && d->text[0]->stxt[0] != nullptr &&
           d->text[0]->stxt[VALUE_SLOT] != nullptr;
}

// ---- the symbol

// The corners of the dimension extents (x, y of corners 1 to 4) and the frame box.
struct Symbol_Frame {
    // With box set, lower and upper hold values. With extents set, the corners came from the
    // slot's own attribute. With rotated set, the finished graphics have to be turned by -angle at
    // the end.
    bool box = false, extents = false, rotated = false;
    double lower[3] = {}, upper[3] = {};
    double corners[8] = {};
    double angle = 0.0;
};

void trace_corners(const double c[8])
{
    print_debug_message("INFO : Dim extents calculated from Frame extents :-\n");
    print_debug_message("     : (%f %f)\n", c[4], c[5]);
    print_debug_message("     :                   (%f %f)\n", c[6], c[7]);
    print_debug_message("     :  -----------------+\n");
    print_debug_message("     : |                 |\n");
    print_debug_message("     : +-----------------\n");
    print_debug_message("     :                   (%f %f)\n", c[2], c[3]);
    print_debug_message("     : (%f %f)\n", c[0], c[1]);
}

// Step 2: the frame box and extents, and the turn to horizontal.
void frame_and_rotation(GCO_Block* block, int id, GCO_Dimension2* d, Symbol_Frame* f)
{
    const GCO_Attributes* attrs = block->gco_data[id].attributes;
    Gco_char_block2* text = d->text[0];
    // A frame box ends the step at once: neither the extents attributes nor the base angle are
    // looked at, and nothing is turned.
    if (get_frame_extents_attribute(block->gco_data, id, f->lower, f->upper) == 1) {
        f->box = true;
        print_debug_message("INFO : Frame extents supplied :-\n");
        trace_frame_corners(f->lower, f->upper);
        return;
    }
    double rotated[DIM_EXTENTS_ROT_VALUES];
    bool rot_found = false;
    if (attrs != nullptr && get_dim_extents_attribute(attrs, f->corners) == 1) {
        f->extents = f->box = true;
        rot_found = get_rotated_dim_extents(attrs, rotated) == 1;
        if (rot_found) {
            for (int k = 0; k < GCO_DIM_EXTENTS_VALUES; ++k) f->corners[k] = rotated[k];
            f->rotated = true;
            f->angle = rotated[DIM_EXTENTS_ROT_VALUES - 1];
        }
        // The corners run lower left, lower right, upper left, upper right as x, y pairs, so
        // indexes 0 and 1 give the low corner and 6 and 7 the high one.
        f->lower[0] = f->corners[0];
        f->lower[1] = f->corners[1];
        f->upper[0] = f->corners[6];
        f->upper[1] = f->corners[7];
        f->lower[2] = f->upper[2] = text->origin.z;
    }
    double a = text->params.base_angle;
    if (std::fabs(a) <= ANGLE_TOLERANCE) return;
    if (rot_found) {
        print_error_message("ERROR: non zero dim2 base angle, but rotated dim attrs exist\n");
        return;
    }
    // The record is turned by the opposite of its base angle, so that the symbol can be laid out
    // along x and y. A base angle of 0.5 gives an angle of -0.5, and stroke_dim2_sfinish later
    // turns the result by +0.5.
    f->angle = -a;
    f->rotated = rotate_dim2_by_angle(d, f->angle) == 1;
    if (progress_log.debug_on) print_dimension2(d);
}

// Step 5: the extents the top bar reads, when the slot has none of its own.
void symbol_extents(const GCO_Dimension2* d, Symbol_Frame* f)
{
    if (f->extents) return;
    double *c = f->corners, *L = f->lower, *U = f->upper;
    if (f->box) {
        const double corners[8] = {L[0], L[1], U[0], L[1], L[0], U[1], U[0], U[1]};
        std::copy(corners, corners + 8, c);
        trace_corners(c);
        return;
    }
    const Gco_char_block2* text = d->text[0];
    const GCO_Dim2_Subtext_Params& P = text->stxt[0]->params;
    double ox = text->origin.x, oy = text->origin.y;
    // Origin (10, 20), width 2 and height 3 give a box that reaches to (22, 32).
    double ex = ox + DEFAULT_EXTENT_WIDTHS * P.width, ey = oy + DEFAULT_EXTENT_HEIGHTS * P.height;
    const double corners[8] = {ox, oy, ex, oy, ox, ey, ex, ey};
    std::copy(corners, corners + 8, c);
}

// One polyline of the symbol: form factors (in widths across, heights up) placed at the origin in
// single precision, traced and appended. False when memory runs out.
bool add_polyline(GCO_Dimension2* rendered, const GCO_Dimension2* d, const char* heading,
                  const std::vector<float>& factors)
{
    const Gco_char_block2* text = d->text[0];
    float w = static_cast<float>(text->stxt[0]->params.width);
    float h = static_cast<float>(text->stxt[0]->params.height);
    size_t n = factors.size() / 2;
    std::vector<double> points(3 * n);
    float dx = 0.0f, dy = 0.0f;
    for (size_t k = 0; k < n; ++k) {
        dx = factors[2 * k] * w;
        dy = factors[2 * k + 1] * h;
        points[3 * k] = text->origin.x + dx;
        points[3 * k + 1] = text->origin.y + dy;
        points[3 * k + 2] = 0.0;
    }
    // After the loop dx and dy hold the offset of the last point, which is what the two %f of the
    // heading show.
    print_debug_message(heading, dx, dy);
    for (size_t k = 0; k < n; ++k)
        print_debug_message("      (%f %f %f)\n", points[3 * k], points[3 * k + 1],
                            points[3 * k + 2]);
    return append_polyline_graphics(rendered, d, points.data(), static_cast<int>(n)) == 0;
}

// The one r counts in widths across and in heights up, so the circle is round only where sub-text
// 0 is as wide as it is high; otherwise it comes out as an ellipse.
std::vector<float> circle_factors(float cx, float cy, float r)
{
    std::vector<float> f;
    for (int k = 0; k < CIRCLE_POINTS; ++k) {
        float t = static_cast<float>(k) * CIRCLE_STEP;
        f.push_back(cx + r * std::cos(t));
        f.push_back(cy + r * std::sin(t));
    }
    return f;
}

// Step 7: the V, the circles and the bar the variant draws.
bool draw_symbol(GCO_Dimension2* rendered, const GCO_Dimension2* d, int variant,
                 const double corners[8])
{
    const std::vector<float> open = {-0.7f, 1.4f, 0.0f, 0.0f, 1.4f, 2.8f};
    // The closing line starts at (0.7, 1.4), halfway up the long right arm, and runs to the top of
    // the left arm before the V itself follows.
    const std::vector<float> closed = {0.7f, 1.4f, -0.7f, 1.4f, 0.0f, 0.0f, 1.4f, 2.8f};
    bool ok = add_polyline(rendered, d, "INFO : Surface Finish Symbol Points (offset %f %f) :-\n",
                           closed_v(variant) ? closed : open);
    if (ok && lower_circle(variant))
        ok = add_polyline(rendered, d,
                          "INFO : Surface Finish Symbol (Circle-lower) Points (offset %f %f) :-\n",
                          circle_factors(0.0f, 0.965f, 0.44f));
    if (ok && upper_circle(variant))
        ok = add_polyline(rendered, d,
                          "INFO : Surface Finish Symbol (Circle-upper) Points (offset %f %f) :-\n",
                          circle_factors(1.4f, 2.8f, 0.3f));
    if (ok && top_bar(variant)) {
        float w = static_cast<float>(d->text[0]->stxt[0]->params.width);
        // The bar's right end, in widths. The default extents are 6 widths wide, so b is 6 /
        // 2.828, about 2.12, and the bar runs from 1.4 to 2.12 at the height of the long arm's
        // tip. A zero width gives 0 in place of a division by zero.
        float b =
            w != 0.0f ? static_cast<float>(corners[2] - corners[0]) / (w * BAR_DIVISOR) : 0.0f;
        ok = add_polyline(rendered, d,
                          "INFO : Surface Finish Symbol (Top Bar) Points (offset %f %f) :-\n",
                          {1.4f, 2.8f, b, 2.8f});
    }
    return ok;
}

void trace_name(const GCO_Data* slots, int id)
{
    char* tag = dup_tag_attribute(slots, id);
    std::string name = tag != nullptr ? tag : "SFinish" + std::to_string(id);
    std::free(tag);
    print_debug_message("    Annotation Name = %s\n", name.c_str());
}

// A roughness dimension with a first sub-text, or null after the reason (error channel).
GCO_Dimension2* roughness_in(GCO_Block* block, int id)
{
    const GCO_Data& slot = block->gco_data[id];
    if (slot.header == nullptr || slot.header->entity_type != GCO_DIMENSION2 ||
        slot.entity == nullptr) {
        print_error_message("INFO : Gco id %d is not a dim2\n", id);
        return nullptr;
    }
    auto* d = static_cast<GCO_Dimension2*>(slot.entity);
    if (d->dim_type != DIM2_KIND_ROUGHNESS) {
        print_error_message("INFO : Gco id %d is not a dim2 roughness symbol\n", id);
        return nullptr;
    }
    // The symbol's size is its first sub-text's: a text without one is no text to draw from.
    if (dim2_subtext_at(d, 0, 0) == nullptr) {
        print_error_message("INFO : Gco id %d (dim2 roughness symbol) has no text\n", id);
        return nullptr;
    }
    return d;
}

} // namespace

int sfinish_symbol_variant(const GCO_Dimension2* d)
{
    // Sub_type 22 has u = 2 and k = 2 and gives 3 * 1 + 1 = 4; sub_type 2 has k = 0 and gives 9 +
    // 1 = 10. A negative sub_type has a remainder of zero or less and fails the units test.
    int u = d->sub_type % 10, k = d->sub_type / 10;
    if (u < 1 || u > 3) return -1;
    if (k == 0) return 9 + (u - 1);
    if (k >= 1 && k <= 3) return 3 * (k - 1) + (u - 1);
    return -1;
}

int make_sfinish_tolerance_texts(GCO_Dimension2* d)
{
    if (d->dim_type != DIM2_KIND_ROUGHNESS) {
        print_error_message("INFO : not a dim2 roughness symbol\n");
        return -1;
    }
    int variant = sfinish_symbol_variant(d);
    if (variant < 0) return -1;
    if (!tolerances_apply(d, variant)) return 1;
    const GCO_Dim2_Value_Format& format = *d->appearance->first_value;
    if (format.tolerance_type < TOL_TYPE_LIMITS_LOW_HIGH ||
        format.tolerance_type > TOL_TYPE_ZERO_OVER_LOWER) {
        print_info_message("INFO : Invalid tolerance type (%d) in surface finish MMR\n",
                           format.tolerance_type);
        return -1;
    }
    // The texts are worked out before the first write, because the plus-minus text is built from
    // the characters slot 2 still holds.
    Slot_Texts s = texts_of(format.tolerance_type, d, format.toler_precision);
    Gco_char_block2* T = d->text[0];
    bool ok = !s.value || set_subtext_chars(T->stxt[VALUE_SLOT], s.value_chars) == 0;
    // The new slots start as copies of sub-text 0, so their own texts can be set only after the
    // slots have been added.
    if (ok && s.extra)
        ok = add_tolerance_slots(T) && set_subtext_chars(T->stxt[TOLERANCE_SLOTS], s.seven) == 0 &&
             set_subtext_chars(T->stxt[TOLERANCE_SLOTS + 1], s.eight) == 0;
    if (!ok) print_error_message("ERROR: Out of memory writing surface finish tolerances\n");
    return 1;
}

int stroke_dim2_sfinish(GCO_Block* block, int id)
{
    GCO_Dimension2* d = roughness_in(block, id);
    if (d == nullptr) return -1;
    print_debug_message("In stroke_dim2_sfinish GCO_ID = %d\n", id);
    // A form that is not drawn leaves the record as it was: tested before anything turns it.
    int variant = sfinish_symbol_variant(d);
    if (variant < 0) return -1;
    Symbol_Frame f;
    frame_and_rotation(block, id, d, &f);
    GCO_Dimension2* rendered = make_stroked_dim2(d);
    if (rendered == nullptr || stroke_copy_dim2_graphics(d, rendered) != 0) {
        free_dimension2(&rendered);
        return -1;
    }
    symbol_extents(d, &f);
    trace_name(block->gco_data, id);
    if (!draw_symbol(rendered, d, variant, f.corners)) {
        free_dimension2(&rendered);
        return -1;
    }
    // The text strokes have to be in before the turn below, so that they turn with the symbol.
    // Their places are written into the old record's sub-texts, which are freed with it.
    place_sfinish_texts(d, block->gco_data[id].attributes, rendered);
    if (f.rotated) {
        rotate_dim2_graphics(rendered, 0, -f.angle);
        rotate_dim2_term_symbols(rendered, 0, -f.angle);
    }
    for (int t = 0; t < rendered->ntext; ++t) {
        // The strokes carry their own coordinates, so zeroing these origins changes no line in the
        // graphics.
        rendered->text[t]->origin.x = rendered->text[t]->origin.y = 0.0;
        for (int i = 0; i < rendered->text[t]->nstxt; ++i)
            rendered->text[t]->stxt[i]->origin = {0.0, 0.0};
    }
    // Up to here the slot still owns the old record, which is why the failure returns above free
    // only the new one. Now the old record goes and the slot takes over the rendered one.
    free_dimension2(&d);
    block->gco_data[id].entity = rendered;
    return 0;
}

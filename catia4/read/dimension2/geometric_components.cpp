/*
 * Works out the lines and arcs that accompany an annotation's text and adds them to the
 * dimension's graphics. dr_cat_dim_graphics_v4 asks for components by number from 1;
 * choose_component maps a number to a separator, an arc-length symbol, a score line or a
 * stacked-text bar by counting off the kinds present in that fixed order. Score lines and the arc
 * symbol share text_part_edge_line_v4, which measures the box of selected text elements and
 * returns one of its edges. The helpers report which step failed through offset negative statuses,
 * and choose_component folds these into ANN_FAILED.
 */
#include "catia4/read/dimension2/geometric_components.h"

#include <cmath>
#include <vector>

#include "catia4/read/appearance/colours.h"
#include "catia4/read/dimension2/access/annotation_queries.h"
#include "catia4/read/dimension2/access/component_styles.h"
#include "catia4/read/dimension2/access/description_accessors.h"
#include "catia4/read/dimension2/access/dim_descriptor.h"
#include "catia4/read/dimension2/access/dimension2_codes.h"
#include "catia4/read/dimension2/access/plane_vectors.h"
#include "catia4/read/dimension2/access/symbol_helpers.h"
#include "catia4/read/dimension2/dim_text_query.h"
#include "catia4/read/dimension2/text_box.h"
#include "catia4/read/dimension2/text_part_walk.h"
#include "catia4/read/drafting/arrows_areas.h"
#include "gco/store/drafting_records.h"
#include "geometry/curves/curve_inversion.h"
#include "maths/vecmath.h"
#include "runtime/messages.h"
#include "runtime/settings.h"

namespace {

constexpr int DEBUG_FAILURES = 4;
constexpr int COMPONENT_GRAPHICS = 1;
constexpr int KIND_BAR = 4, KIND_ARC = 5;
constexpr int PLOT_ARC = 2;
constexpr int SCOPE_EVERY_KIND = 6;
constexpr int SCORE_BELOW = 1, SCORE_ABOVE = 2, SCORE_MIDDLE = 3;
constexpr int SCOPE_VALUE = 2, SCOPE_ALL = 3;
constexpr double BAR_DENOMINATOR = 0.75, BAR_STACKED = 0.625;
enum { NOT_IN_FILTER = -2, NO_CENTRE = -30 };

P2 corner(const double* box, int k)
{
    return {box[2 * k], box[2 * k + 1]};
}

// Whether an element of the chosen part is taken; -1 for a kind the filter does not know.
int edge_takes(int kind, const Edge_Line_V4& e)
{
    const bool plain = e.dual_elements == 0, all = plain && e.scope == SCOPE_ALL;
    switch (kind) {
    case ITEM_VALUE:
    case ITEM_EXTRA:
    case ITEM_NUMERATOR:
    case ITEM_DENOMINATOR: return plain;
    case ITEM_CHAMFER_VALUE:
    case ITEM_DUAL_CHAMFER_VALUE: return !plain;
    case ITEM_ABOVE: return all && e.placement == SCORE_ABOVE;
    case ITEM_BELOW: return all && e.placement == SCORE_BELOW;
    case ITEM_CHAMFER_SIGN:
    case ITEM_DUAL_CHAMFER_SIGN: return 0;
    default: break;
    }
    const bool stacked = (kind >= 402 && kind <= 405) || (kind >= 502 && kind <= 505);
    if ((kind >= ITEM_UPPER_TOL && kind <= ITEM_LOWER_TOL_2) || kind == ITEM_PREFIX ||
        kind == ITEM_SUFFIX || kind == ITEM_AFTER || kind == ITEM_EXTRA_2 || stacked)
        return all;
    return -1;
}

} // namespace

// Finds the box around the chosen elements of one part and writes the requested edge, lengthened
// at both ends. The geometry is zeroed first, so an error or an unknown placement leaves zeros.
// e.part indexes a two-entry array and must be 0 or 1.
int text_part_edge_line_v4(int position, const Edge_Line_V4& e, double geometry[6])
{
    for (int k = 0; k < 6; ++k) geometry[k] = 0.0;
    std::vector<Text_Element_V4> elements;
    const int status = text_elements_v4(position, &elements);
    if (status != 0) return status;
    std::vector<bool> take(elements.size(), false);
    for (size_t i = 0; i < elements.size(); ++i) {
        if (elements[i].part != e.part) continue;
        const int t = edge_takes(elements[i].kind, e);
        // One unknown kind within the part abandons the whole line, since the box could otherwise
        // be too small. Elements of the other part are not examined.
        if (t < 0) return NOT_IN_FILTER;
        take[i] = t == 1;
    }
    Text_Sizes_V4 sizes;
    if (get_value_text_sizes_v4(position, &sizes) != 0) return 1 - STEP_4;
    const P2 u = text_direction_of(elements), v = left_normal(u);
    Part_Box_V4 parts[2];
    grow_part_boxes(elements, &take, sizes.part_spacing, true, u, parts);
    const Part_Box_V4& p = parts[e.part];
    // The box gives two opposite corners and its length along the text; the other two corners
    // follow from these. This also holds for rotated text, because u and v are the text's own
    // axes.
    const P2 ul = p.ur - p.length * u, ll = p.ll, lr = p.ll + p.length * u, ur = p.ur;
    const double x = e.start_extension, y = e.end_extension, z = e.offset;
    switch (e.placement) {
    // For horizontal text with corners (0, 0) and (10, 3), extensions of 2 and an offset of 1, the
    // lower line runs from (-2, -1) to (12, -1) and the upper from (-2, 4) to (12, 4). The middle
    // line ignores the offset and runs at height 1.5.
    case SCORE_BELOW: put_points(geometry, ll - z * v - x * u, lr - z * v + y * u); break;
    case SCORE_ABOVE: put_points(geometry, ul + z * v - x * u, ur + z * v + y * u); break;
    case SCORE_MIDDLE:
        put_points(geometry, midpoint(ll, ul) - x * u, midpoint(lr, ur) + y * u);
        break;
    default: break;
    }
    return ANN_OK;
}

void separator_between_boxes_v4(const Text_Box_V4& b, const Text_Box_V4& a, double line[4])
{
    const P2 v = left_normal({a.direction[0], a.direction[1]});
    P2 start = corner(a.box, 0), end = corner(a.box, 3);
    const P2 b_ll = corner(b.box, 1), b_lr = corner(b.box, 2);
    double foot[2], t = 0.0, d = 0.0;
    // Copies of a's original top edge: both projections have to refer to it, even after start has
    // been moved.
    const double s0[2] = {start.x, start.y}, e0[2] = {end.x, end.y};
    const double ll[2] = {b_ll.x, b_ll.y}, lr[2] = {b_lr.x, b_lr.y};
    project_point_to_segment(s0, e0, ll, 2, foot, &t, &d);
    // A negative parameter means b reaches further left than a, so the line is stretched to the
    // foot of b's corner; beyond 1 it is stretched on the right in the same way. For a top from
    // (0, 0) to (10, 0) and a bottom from (-2, 4) to (8, 4), only the start moves.
    if (t < 0) start = {foot[0], foot[1]};
    project_point_to_segment(s0, e0, lr, 2, foot, &t, &d);
    if (t > 1) end = {foot[0], foot[1]};
    // Both ends are raised by half the distance found for b's lower-right corner, which keeps the
    // line parallel to a's top. The example above ends as (-2, 2) to (10, 2).
    start = start + (d / 2) * v, end = end + (d / 2) * v;
    line[0] = start.x, line[1] = start.y, line[2] = end.x, line[3] = end.y;
}

int dual_separator_line_v4(int position, double line[4])
{
    Text_Box_V4 b, a;
    if (text_part_box_v4(position, SCOPE_EVERY_KIND, BOX_MAIN_LINE, &b) != 0 ||
        text_part_box_v4(position, SCOPE_EVERY_KIND, BOX_DUAL_LINE, &a) != 0)
        return ANN_FAILED;
    separator_between_boxes_v4(b, a, line);
    return ANN_OK;
}

int arc_symbol_on_chord_v4(const double chord[4], const Graphics_Params_V4& p, double out[6])
{
    P2 p1{chord[0], chord[1]}, p2{chord[2], chord[3]};
    const P2 w = unit_of(p2 - p1), n = left_normal(w);
    p1 = p1 + p.offset2 * n, p2 = p2 + p.offset2 * n;
    const double c = length_of(p2 - p1);
    // The excess is shared between the two ends, so the symbol stays centred over the value. A
    // chord of 20 with a maximum of 12 loses 4 at each end; one of 2 with a minimum of 6 gains 2
    // at each end, because the difference is then negative.
    const double bound = c > p.max_length ? p.max_length : c < p.min_length ? p.min_length : c;
    p1 = p1 + ((c - bound) / 2) * w, p2 = p2 - ((c - bound) / 2) * w;
    const P2 m = midpoint(p1, p2) + p.offset1 * n;
    // The centre lies where the symbol's axis meets the perpendicular bisector of apex and right
    // end. For ends (-3, 0) and (3, 0) and an arc height of 1, it is (0, -4) with radius 5. With a
    // height of 0 the two lines are parallel and there is no centre.
    const P2 half = midpoint(m, p2), across = left_normal(p2 - m);
    double t1 = 0.0, t2 = 0.0;
    Vec2 x{};
    if (intersect_lines_2d({m.x, m.y}, {-n.x, -n.y}, {half.x, half.y}, {across.x, across.y}, &t1,
                           &t2, &x) == 0)
        return NO_CENTRE;
    // Right end first: the arc runs counter-clockwise, so this order carries it over the apex to
    // the left end.
    put_points(out, p2, p1, {x.x, x.y});
    return ANN_OK;
}

int arc_length_symbol_v4(int position, Geometric_Component_V4* out)
{
    for (double& g : out->geometry) g = 0.0;
    Graphics_Params_V4 p;
    int status = dr_cat_dim_graphics_params_v4(position, &p);
    if (status != 0) return status - STEP_1;
    Edge_Line_V4 e;
    // Extensions and offset stay 0, so the chord is exactly the top edge of the value, without its
    // tolerances. The gap and the length limits are applied afterwards by arc_symbol_on_chord_v4.
    e.placement = SCORE_ABOVE, e.scope = SCOPE_VALUE;
    double chord[6];
    status = text_part_edge_line_v4(position, e, chord);
    if (status != 0) return status - STEP_2;
    status = arc_symbol_on_chord_v4(chord, p, out->geometry);
    if (status != 0) return status;
    out->thickness = p.thickness, out->colour = p.colour, out->plot = PLOT_ARC;
    return ANN_OK;
}

// Counts through the text elements in the stacked range and builds the bar of the one whose turn
// it is. If number matches none of them, the status is still ANN_OK and *out keeps the content it
// came with.
int text_geometric_component_v4(int position, int number, Geometric_Component_V4* out)
{
    int count = 0;
    int status = annotation_text_count_v4(position, &count);
    if (status != 0) return status - STEP_1;
    int stacked = 0;
    for (int n = 1; n <= count; ++n) {
        Ann_Text_V4 t;
        int group = 0;
        status = get_dim_text_v4(position, n, &t, &group);
        if (status != 0) return status - STEP_2;
        if (t.kind < ITEM_DENOMINATOR || t.kind > PIECE_DENOMINATOR + ITEM_LOWER_TOL_2) continue;
        if (++stacked != number) continue;
        const double theta = t.sizes[4] * PI_V4 / 180.0;
        const P2 u{std::cos(theta), std::sin(theta)}, v = left_normal(u);
        const double f = t.kind == ITEM_DENOMINATOR ? BAR_DENOMINATOR : BAR_STACKED;
        const P2 c{t.position[0], t.position[1]};
        // The bar is as wide as the element, centred on its position and raised by a share of its
        // height. A denominator 8 wide and 4 high at (10, 5) with angle 0 gets a bar from (6, 8)
        // to (14, 8); the other stacked kinds use 0.625 and would place it at 7.5.
        const double l = t.sizes[0] / 2, h = f * t.sizes[1];
        out->thickness = t.thickness, out->colour = t.colour;
        put_points(out->geometry, c - l * u + h * v, c + l * u + h * v);
        return ANN_OK;
    }
    return ANN_OK;
}

namespace {

// Score line a (from 1) of o score lines.
int score_line(int position, int a, int o, Geometric_Component_V4* out)
{
    Score_Params_V4 s;
    if (value_score_params_v4(position, &s) != 0) return ANN_FAILED;
    out->kind = s.placement;
    out->thickness = s.thickness, out->colour = s.colour;
    const int m = s.value_code, t = s.dual_code;
    Edge_Line_V4 e;
    e.placement = s.placement;
    e.start_extension = s.start_extension, e.end_extension = s.end_extension;
    e.offset = s.offset;
    // Two lines that continue each other within one part drop the extension where they meet, so
    // that they do not overlap; their outer ends keep theirs.
    bool clear_start = false, clear_end = false;
    // A code of 2 or more means that part is scored. With four lines, 1 and 2 cover the text and
    // the dual elements of part 0, and 3 and 4 do the same for part 1. With two lines they are
    // either one per part, when both codes are set, or both in the single scored part.
    if (a == 1 && m >= 2) {
        e.part = 0, e.scope = m, clear_end = (o == 2 && t < 2) || o == 4;
    } else if (a == 1) {
        e.part = 1, e.scope = t, clear_end = o == 2;
    } else if (a == 2 && m >= 2 && t >= 2 && o == 2) {
        e.part = 1, e.scope = t;
    } else if (a == 2 && m >= 2) {
        e.part = 0, e.dual_elements = 1, e.scope = m, clear_start = true;
    } else if (a == 2) {
        e.part = 1, e.dual_elements = 1, e.scope = t, clear_start = true;
    } else if (a == 3) {
        e.part = 1, e.scope = t, clear_end = true;
    } else {
        e.part = 1, e.dual_elements = 1, e.scope = t, clear_start = true;
    }
    if (clear_start) e.start_extension = 0.0;
    if (clear_end) e.end_extension = 0.0;
    return text_part_edge_line_v4(position, e, out->geometry) == 0 ? ANN_OK : ANN_FAILED;
}

// The order of the checks is the numbering of the components. With a separator, an arc symbol, two
// score lines and one bar present, n = 1 to 5 selects them in that order. Moving a check would
// shift the numbers of those after it.
int choose_component(int position, int n, Geometric_Component_V4* out)
{
    Arc_Component_V4 arc;
    if (extension_arc_component_v4(position, &arc) != 0) return ANN_FAILED;
    const int l = arc.present;
    if (n == 1 && l == 1) {
        out->kind = KIND_BAR;
        Line_Style_V4 style;
        double line[4];
        if (separator_style_v4(position, &style) != 0 ||
            dual_separator_line_v4(position, line) != 0)
            return ANN_FAILED;
        out->colour = style.colour, out->thickness = style.thickness;
        put_points(out->geometry, {line[0], line[1]}, {line[2], line[3]});
        return ANN_OK;
    }
    int h = 0;
    if (length_arc_component_v4(position, &h) != 0) return ANN_FAILED;
    if (h != 0 && ((n == 1 && l == 0) || (n == 2 && l == 1))) {
        out->kind = KIND_ARC;
        return arc_length_symbol_v4(position, out) == 0 ? ANN_OK : ANN_FAILED;
    }
    // Number among the score lines and bars, once the separator and the arc symbol are taken off.
    // In the example above n = 3 gives 1, the first score line, and n = 5 gives 3, which less the
    // two score lines is bar 1.
    const int a = n - l - (h != 0 ? 1 : 0);
    int o = 0;
    if (frame_geometric_component_count_v4(position, &o) != 0) return ANN_FAILED;
    if (o > 0 && a <= o) return score_line(position, a, o, out);
    int g = 0;
    if (text_geometric_component_count_v4(position, &g) != 0) return ANN_FAILED;
    if (g <= 0) return ANN_OK;
    out->kind = KIND_BAR;
    return text_geometric_component_v4(position, a - o, out) == 0 ? ANN_OK : ANN_FAILED;
}

} // namespace

// Members count from 1 and their positions lie 8 apart, so member 3 is read at 16. The reset
// ensures that a component which sets no plot or font keeps the defaults, a line in font 1.
void read_geometric_component_v4(int, int member, int n, Geometric_Component_V4* out, int* status)
{
    *out = Geometric_Component_V4{};
    *status = choose_component((member - 1) * 8, n, out);
}

void dr_cat_dim_graphics_v4(int model, int member, int components, GCO_Dimension2* record,
                            int colour)
{
    for (int n = 1; n <= components; ++n) {
        Geometric_Component_V4 c;
        int status = 0;
        read_geometric_component_v4(model, member, n, &c, &status);
        if (status != 0) {
            if (debug_level == DEBUG_FAILURES)
                print_debug_message("Warning: reading graphics data information %d\n", status);
            // A component that cannot be read is dropped and the remaining ones are still added;
            // the message appears at one debug level alone.
            continue;
        }
        int index = c.colour;
        // Colour 0 stands for the annotation's own colour, passed in ready to use, so it must not
        // go through the index conversion.
        if (index == 0)
            index = colour;
        else
            colour_index_to_rgb_v4(model, &index);
        dr_cat_dim_grapics(COMPONENT_GRAPHICS, c.thickness, index, c.font, c.plot, c.geometry,
                           &record->ngraphics, &record->graphics);
    }
}

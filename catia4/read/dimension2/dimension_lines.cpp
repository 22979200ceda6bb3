/*
 * Turns the dimension and extension lines of one member into graphics of the record, leaving out
 * what the mask round the text covers. Each line is queried, given its graphics type and colour,
 * and passed to dr_cat_dim_store_lines_v4. There the mask's sides are gathered into a Mask_Cut,
 * from which the remaining pieces are worked out and stored, and symbols are offered to them. The
 * mask is asked for at the first line that needs it and shared by the member's other lines. The
 * two mask_ functions run the same cutting on a box the caller supplies and store nothing.
 */
#include "catia4/read/dimension2/dimension_lines.h"

#include <cmath>
#include <vector>

#include "catia4/read/appearance/colours.h"
#include "catia4/read/dimension2/access/annotation_queries.h"
#include "catia4/read/dimension2/access/dim_descriptor.h"
#include "catia4/read/dimension2/access/dimension2_codes.h"
#include "catia4/read/dimension2/line_components.h"
#include "catia4/read/dimension2/member_readers.h"
#include "catia4/read/dimension2/terminator_symbols.h"
#include "catia4/read/dimension2/text_part_walk.h"
#include "catia4/read/drafting/arrows_areas.h"
#include "catia4/read/drafting/drafting_settings.h"
#include "gco/store/drafting_records.h"
#include "maths/vecmath.h"
#include "runtime/messages.h"
#include "runtime/settings.h"

namespace {

constexpr int DEBUG_FAILURES = 4, DEBUG_TRACE = 10;
constexpr int LAST_SYMBOL_TYPE = 8; // annotation types up to this attach symbols to their lines
constexpr int FIRST_NOTE_TYPE = 9;  // with pt_assoc, types 9 to 15 draw leaders
constexpr int LAST_NOTE_TYPE = 15;
constexpr int PLOT_LINE = 1, PLOT_ARC = 2, PLOT_CURVE = 3;
constexpr int MASK_SIDES = 4, SIDE_STRAIGHT = 1, MASK_RECTANGLE = 0;
constexpr double MASK_MARGIN_MM = 2.0;
// In radians: the least drop of the end angle that counts as a cut.
constexpr double ARC_CUT = 1e-4;
constexpr double TWO_PI = 2 * M_PI;
constexpr int FAMILY_DIMENSION = 1, FAMILY_OTHER = 2;

// Indexed by the line's type, 1 to 6; entry 0 serves for types outside that range.
const char* const component_names[] = {"",
                                       "dimension main component",
                                       "dimension secondary component",
                                       "main component of the leader",
                                       "secondary component of the leader",
                                       "underscore of a text leader",
                                       "foreshortened segment"};

bool level(int l)
{
    // Levels are matched exactly, so failures show at 4 but not at the fuller trace level 10.
    return debug_level == l;
}

int packed_colour(int model, int index, int annotation_colour)
{
    // Index 0 means the line has no colour of its own and takes the annotation's, which is already
    // packed and must not be converted again.
    if (index == 0) return annotation_colour;
    colour_index_to_rgb_v4(model, &index);
    return index;
}

Vec3 v3(double x, double y)
{
    return {x, y, 0.0};
}

// Direction of a - b in degrees, in [0, 360).
double direction_degrees(const double* a, const double* b)
{
    // The angle points from the second point to the first: a line from (0,0) to (10,0) gives 180,
    // not 0.
    double angle = 0.0, opposite = 0.0;
    vec_angle_from_x_axis(v3(a[0], a[1]), v3(b[0], b[1]), &angle, &opposite);
    return angle * 180.0 / M_PI;
}

int position_of(int member)
{
    // Members count from 1 and positions from 0 in steps of 8, so member 3 is at position 16.
    return (member - 1) * 8;
}

void copy_query(const Line_Component_V4& c, Line_Query_V4* out)
{
    out->type = c.kind;
    out->thickness = c.thickness;
    out->colour = c.colour;
    out->font = c.texture;
    out->plot = c.form;
    // A straight line uses the first four numbers, start and end; an arc adds its centre in the
    // last two.
    for (int k = 0; k < 6; ++k) out->geometry[k] = c.points[k];
}

// The crossings of a straight line with the mask's sides, and the gap an arc
// leaves across them.
struct Mask_Cut {
    // Can exceed 2, while point and t hold just the first two crossings.
    int crossings = 0;
    P2 point[2];
    double t[2] = {};
    // Radians. a1 begins at the arc's start and only rises, a2 begins at its end and only falls,
    // so after the corners a2 is where the gap opens and a1 where it closes. a2_start keeps the
    // uncut end for comparison; wrap is the turn added when the arc passes the x axis.
    double a1 = 0.0, a2 = 0.0, a2_start = 0.0, wrap = 0.0;
};

// Counts the crossing of the straight line g with one mask side; the first
// two are kept with their parameter along the line.
void add_crossing(const double* g, const double* side, Mask_Cut* cut)
{
    double t1 = 0.0, t2 = 0.0;
    Vec2 x{};
    const int hit = intersect_lines_2d({g[0], g[1]}, {g[2] - g[0], g[3] - g[1]}, {side[0], side[1]},
                                       {side[2] - side[0], side[3] - side[1]}, &t1, &t2, &x);
    // t2 runs along the side and must lie within it. t1 runs along the line and is kept as it is,
    // for pieces_of to weigh against the line's ends.
    if (hit == 0 || t2 < 0.0 || t2 > 1.0) return;
    if (cut->crossings < 2) {
        cut->point[cut->crossings] = {x.x, x.y};
        cut->t[cut->crossings] = t1;
    }
    // Counted even when not kept, because pieces_of cuts only at exactly two crossings.
    ++cut->crossings;
}

// The angles of an arc's ends about its centre, the end past the start.
void arc_angles(const double* g, Mask_Cut* cut)
{
    double opposite = 0.0;
    vec_angle_from_x_axis(v3(g[0], g[1]), v3(g[4], g[5]), &cut->a1, &opposite);
    vec_angle_from_x_axis(v3(g[2], g[3]), v3(g[4], g[5]), &cut->a2, &opposite);
    // An arc from 270 to 45 degrees gets its end raised to 405, so that start and end compare in
    // order.
    if (cut->a1 > cut->a2) {
        cut->wrap = TWO_PI;
        cut->a2 += TWO_PI;
    }
    cut->a2_start = cut->a2;
}

// A side's start corner narrows the arc to the gap it leaves.
void add_corner(const double* g, const double* side, Mask_Cut* cut)
{
    double b = 0.0, opposite = 0.0;
    vec_angle_from_x_axis(v3(side[0], side[1]), v3(g[4], g[5]), &b, &opposite);
    // Corners get the same turn as the arc's end, so they are compared on its scale.
    b += cut->wrap;
    // For an arc from 10 to 170 degrees and corners at 80, 85, 95 and 100, a2 ends at 80 and a1 at
    // 100. The pieces are then 10 to 80 and 100 to 170.
    if (cut->a2 > b) cut->a2 = b;
    if (b > cut->a1) cut->a1 = b;
}

// The pieces a mask leaves of a straight line: with exactly two crossings the
// piece from the start to the nearer one (none when it is at the start) and
// from the end to the farther one (none when it is at the end).
Line_Pieces_V4 pieces_of(const double* g, const Mask_Cut& cut)
{
    Line_Pieces_V4 p;
    if (cut.crossings != 2) {
        p.whole = true;
        return p;
    }
    p.whole = false;
    // The sides are met in box order, not in line order, so the nearer crossing has to be picked
    // by its parameter.
    const int k = cut.t[1] > cut.t[0] ? 0 : 1;
    const int other = 1 - k;
    auto add = [&](double x0, double y0, P2 q) {
        double* r = p.piece[p.count++];
        r[0] = x0, r[1] = y0, r[2] = q.x, r[3] = q.y;
    };
    // For (0,0) to (10,0) with crossings at 0.7 and 0.3, the pieces are (0,0) to (3,0) and (10,0)
    // to (7,0); the second runs backwards from the line's end. With crossings at -0.5 and 1.5 the
    // mask covers the whole line and no piece is left.
    if (cut.t[k] > 0) add(g[0], g[1], cut.point[k]);
    if (cut.t[other] < 1) add(g[2], g[3], cut.point[other]);
    return p;
}

// The mask query and its sides, once.
void ask_mask(const Line_Context_V4& ctx, Mask_Sides_V4* m)
{
    // Set before the query, so a failure is remembered too and not asked for again by the member's
    // next line.
    m->asked = true;
    int spare = 0;
    cygami(ctx.model, ctx.member, 1, &m->type, &m->sides, &spare, &m->status);
    if (m->status != 0 || m->type != MASK_RECTANGLE || m->sides != MASK_SIDES) return;
    double direction[2], box[8];
    if (text_mask_box_v4(position_of(ctx.member), direction, box) != 0) {
        // sides is still 4 here, which lets visit_mask tell a failed box from a failed mask query.
        m->status = ANN_FAILED;
        return;
    }
    const double margin = MASK_MARGIN_MM / (units_factor > 0 ? units_factor : 1.0);
    expand_text_box(margin, direction, CORNERS_ACROSS_FIRST, box);
    for (int side = 0; side < MASK_SIDES; ++side) {
        // The sides form a closed ring, each ending where the next starts; the fourth returns to
        // corner 0. Arc cutting relies on this, as it looks at start corners alone.
        const int to = (side + 1) % MASK_SIDES;
        m->kind[side] = SIDE_STRAIGHT;
        double* s = m->side[side];
        s[0] = box[2 * side], s[1] = box[2 * side + 1], s[2] = box[2 * to], s[3] = box[2 * to + 1];
        s[4] = s[5] = 0.0;
    }
}

void visit_mask(const Line_Context_V4& ctx, const Stored_Line_V4& line, Mask_Cut* cut)
{
    Mask_Sides_V4 own;
    // Without a shared mask in the context, the mask is worked out anew for this line.
    Mask_Sides_V4* m = ctx.mask != nullptr ? ctx.mask : &own;
    if (!m->asked) ask_mask(ctx, m);
    if (m->status != 0 && m->sides != MASK_SIDES) {
        if (level(DEBUG_FAILURES))
            print_debug_message("Error: in dr_cat_dim_store_lines_v4 from cygami - %i\n",
                                m->status);
        return;
    }
    // As with the failures, leaving here keeps the cut as it came, so the line is stored whole.
    if (m->type != MASK_RECTANGLE || m->sides != MASK_SIDES) return;
    if (m->status != 0) {
        if (level(DEBUG_FAILURES))
            print_debug_message("Error: in dr_cat_dim_store_lines_v4 from cygamg - %i\n",
                                m->status);
        return;
    }
    const double* g = line.geometry;
    for (int side = 0; side < MASK_SIDES; ++side) {
        if (m->kind[side] != SIDE_STRAIGHT) return;
        const double* s = m->side[side];
        if (line.plot == PLOT_LINE) {
            add_crossing(g, s, cut);
        } else {
            add_corner(g, s, cut);
        }
    }
}

// Stores one piece and offers the symbols to it.
void store_piece(const Line_Context_V4& ctx, const Stored_Line_V4& line, const double g[6],
                 bool attach)
{
    GCO_Dimension2* d = ctx.record;
    const int index = dr_cat_dim_grapics(line.graphics_type, line.thickness, line.colour, line.font,
                                         line.plot, g, &d->ngraphics, &d->graphics);
    // A negative index means no graphic was stored, so there is nothing for a symbol to attach to.
    if (index < 0 || !attach) return;
    const int family =
        line.graphics_type == LINE_GRAPHICS_DIMENSION ? FAMILY_DIMENSION : FAMILY_OTHER;
    // Symbols get the annotation's colour from the context, not the line's own.
    dr_cat_dim_symbols_v4(ctx.model, ctx.member, family, ctx.symbols, line.component, index,
                          ctx.record, ctx.colour);
}

void store_straight(const Line_Context_V4& ctx, const Stored_Line_V4& line, const Mask_Cut& cut)
{
    const Line_Pieces_V4 p = pieces_of(line.geometry, cut);
    if (p.whole) {
        store_piece(ctx, line, line.geometry, ctx.attach);
        return;
    }
    for (int k = 0; k < p.count; ++k) {
        const double piece[6] = {p.piece[k][0], p.piece[k][1], p.piece[k][2], p.piece[k][3], 0, 0};
        // Pieces of a cut line are offered symbols whatever ctx.attach says; only a whole line
        // follows it.
        store_piece(ctx, line, piece, true);
    }
}

// The arcs a mask leaves: start to the gap's start, the gap's end to the end.
Arc_Pieces_V4 arc_pieces_of(const double* g, Mask_Cut cut)
{
    Arc_Pieces_V4 p;
    // Only the fall of a2 is tested: if no corner lies before the arc's end by more than the
    // tolerance, the arc stays whole.
    if (std::fabs(cut.a2_start - cut.a2) <= ARC_CUT) return p;
    p.whole = false;
    const P2 c{g[4], g[5]};
    const double r = length_of(P2{g[0], g[1]} - c);
    if (cut.a2 > TWO_PI) cut.a2 -= TWO_PI;
    if (cut.a1 > TWO_PI) cut.a1 -= TWO_PI;
    // The gap's ends are set on the arc itself, at its radius, and not on the mask's sides, so the
    // gap spans the angle of the whole box.
    const P2 gap_start = c + r * P2{std::cos(cut.a2), std::sin(cut.a2)};
    const P2 gap_end = c + r * P2{std::cos(cut.a1), std::sin(cut.a1)};
    put_points(p.piece[0], {g[0], g[1]}, gap_start, c);
    put_points(p.piece[1], gap_end, {g[2], g[3]}, c);
    return p;
}

void store_arc(const Line_Context_V4& ctx, Stored_Line_V4* line, const Mask_Cut& cut)
{
    double* g = line->geometry;
    const Arc_Pieces_V4 p = arc_pieces_of(g, cut);
    if (p.whole) {
        store_piece(ctx, *line, g, ctx.attach);
        return;
    }
    store_piece(ctx, *line, p.piece[0], ctx.attach);
    store_piece(ctx, *line, p.piece[1], ctx.attach);
    // The caller's first point is left at the end of the gap.
    g[0] = p.piece[1][0], g[1] = p.piece[1][1];
}

} // namespace

Line_Pieces_V4 mask_straight_line_v4(const double line[4], const double box[8])
{
    Mask_Cut cut;
    for (int side = 0; side < MASK_SIDES; ++side) {
        const int to = (side + 1) % MASK_SIDES;
        // The box is taken as given, with its corners in order round the outline; no margin is
        // added here.
        const double s[4] = {box[2 * side], box[2 * side + 1], box[2 * to], box[2 * to + 1]};
        add_crossing(line, s, &cut);
    }
    return pieces_of(line, cut);
}

Arc_Pieces_V4 mask_arc_v4(const double arc[6], const double box[8])
{
    Mask_Cut cut;
    arc_angles(arc, &cut);
    // add_corner reads only the first two numbers of a side, so passing the box from corner 3
    // stays within its eight values.
    for (int side = 0; side < MASK_SIDES; ++side) add_corner(arc, box + 2 * side, &cut);
    return arc_pieces_of(arc, cut);
}

void dr_cat_dim_store_lines_v4(const Line_Context_V4& ctx, Stored_Line_V4* line)
{
    Mask_Cut cut;
    // Must come before the mask is visited: the corners narrow a1 and a2 and need wrap, which are
    // set here.
    if (line->plot == PLOT_ARC) arc_angles(line->geometry, &cut);
    if (ctx.masks > 0) visit_mask(ctx, *line, &cut);
    if (level(DEBUG_TRACE)) {
        if (ctx.masks <= 0)
            print_debug_message("Debug: no mask present\n");
        else
            print_debug_message("Debug: mask is of type %i\n", MASK_RECTANGLE);
    }
    // Only straight lines and arcs reach the record; a curve stores nothing, with a message at the
    // failure level.
    if (line->plot == PLOT_LINE)
        store_straight(ctx, *line, cut);
    else if (line->plot == PLOT_ARC)
        store_arc(ctx, line, cut);
    else if (line->plot == PLOT_CURVE && level(DEBUG_FAILURES))
        print_debug_message("Debug: curvilinear lines not handled\n");
}

void dr_cat_dim_lines_v4(int model, int member, int dimension_lines, int extension_lines,
                         int symbols, int masks, GCO_Dimension2* record, int colour, int type)
{
    Mask_Sides_V4 mask;
    // Dimension lines offer symbols to their whole pieces only for annotation types up to 8. In a
    // ring, type is that of the first member.
    Line_Context_V4 ctx{model,  member, masks, symbols, type <= LAST_SYMBOL_TYPE,
                        record, colour, &mask};
    for (int n = 1; n <= dimension_lines; ++n) {
        Line_Query_V4 q;
        int status = 0;
        cygadk(model, member, n, &q, &status);
        if (status != 0) {
            if (level(DEBUG_FAILURES))
                print_debug_message("Error: in dr_cat_dim_lines_v4 from cygadk - %i\n", status);
            // A line that cannot be read is skipped and the rest still go in, so a partly readable
            // member keeps what it has.
            continue;
        }
        const bool named = q.type >= 1 && q.type <= 6;
        if (level(DEBUG_TRACE))
            print_debug_message("Debug: Dimension line %d type is %s\n", n,
                                component_names[named ? q.type : 0]);
        Stored_Line_V4 line{q.type == 1 || q.type == 2 ? LINE_GRAPHICS_DIMENSION
                                                       : LINE_GRAPHICS_LEADER,
                            n,
                            q.thickness,
                            packed_colour(model, q.colour, colour),
                            q.font,
                            q.plot,
                            {}};
        for (int k = 0; k < 6; ++k) line.geometry[k] = q.geometry[k];
        dr_cat_dim_store_lines_v4(ctx, &line);
        // Every line read overwrites the angle, so the last one decides. For an arc cut by the
        // mask it is taken from the end of the gap, since store_arc has moved the first point
        // there.
        record->dim_angle = direction_degrees(line.geometry, line.geometry + 2);
    }
    // The copy still points at the same mask, so the box is not worked out again; only symbol
    // attachment differs, being on for every type.
    Line_Context_V4 ext = ctx;
    ext.attach = true;
    const bool leaders =
        catia4_drafting_settings.pt_assoc && type >= FIRST_NOTE_TYPE && type <= LAST_NOTE_TYPE;
    for (int n = 1; n <= extension_lines; ++n) {
        Line_Query_V4 q;
        int status = 0;
        read_extension_line_v4(model, member, n, &q, &status);
        if (status != 0) {
            if (level(DEBUG_FAILURES))
                print_debug_message("Warning: reading extension line information %d\n", status);
            continue;
        }
        if (level(DEBUG_TRACE))
            print_debug_message("Debug: Extension line component %d line %d\n", n, q.type);
        Stored_Line_V4 line{leaders ? LINE_GRAPHICS_LEADER : LINE_GRAPHICS_EXTENSION,
                            n,
                            q.thickness,
                            packed_colour(model, q.colour, colour),
                            q.font,
                            q.plot,
                            {}};
        for (int k = 0; k < 6; ++k) line.geometry[k] = q.geometry[k];
        dr_cat_dim_store_lines_v4(ext, &line);
        // Only component 1 sets this angle; if it cannot be read, no later one takes its place.
        if (n == 1) record->proj_angle = direction_degrees(line.geometry, line.geometry + 2);
    }
}

void cygadk(int, int member, int n, Line_Query_V4* out, int* status)
{
    Line_Component_V4 c;
    *status = dim_line_component_v4(position_of(member), n, 1, &c) == 0 ? ANN_OK : ANN_FAILED;
    // On failure the caller's query is left untouched, so the status has to be tested first.
    if (*status == ANN_OK) copy_query(c, out);
}

void read_extension_line_v4(int, int member, int n, Line_Query_V4* out, int* status)
{
    Line_Component_V4 c;
    *status = extension_line_component_v4(position_of(member), n, &c) == 0 ? ANN_OK : ANN_FAILED;
    if (*status == ANN_OK) copy_query(c, out);
}

void cygami(int, int member, int, int* type, int* sides, int* spare, int* status)
{
    int count = 0;
    *type = MASK_RECTANGLE, *spare = 0, *sides = 0;
    // The type is always the rectangle, so it is the side count that tells whether there is a
    // mask: 4 with one, 0 without or on failure.
    if (annotation_mask_count_v4(position_of(member), &count) != 0) {
        *status = ANN_FAILED;
        return;
    }
    *status = ANN_OK;
    if (count != 0) *sides = MASK_SIDES;
}

void cygamg(int model, int member, int mask, int side, int* kind, double geometry[6], int* status)
{
    *kind = 0;
    // Cleared first, so a missing mask or a side outside 1 to 4 comes back as kind 0 with zero
    // geometry, under the status of the mask query.
    for (int k = 0; k < 6; ++k) geometry[k] = 0.0;
    int type = 0, sides = 0, spare = 0;
    cygami(model, member, mask, &type, &sides, &spare, status);
    if (*status != 0 || sides != MASK_SIDES || side < 1 || side > MASK_SIDES) return;
    *kind = SIDE_STRAIGHT;
    double direction[2], box[8];
    if (text_mask_box_v4(position_of(member), direction, box) != 0) {
        *status = ANN_FAILED;
        return;
    }
    const double margin = MASK_MARGIN_MM / (units_factor > 0 ? units_factor : 1.0);
    expand_text_box(margin, direction, CORNERS_ACROSS_FIRST, box);
    // Sides count from 1 and corners from 0: side 2 runs from corner 1 to 2, and side 4 from
    // corner 3 back to 0.
    const int from = side - 1, to = side % MASK_SIDES;
    geometry[0] = box[2 * from], geometry[1] = box[2 * from + 1];
    geometry[2] = box[2 * to], geometry[3] = box[2 * to + 1];
}

int expand_text_box(double margin, const double direction[2], int order, double box[8])
{
    // direction must have length 1, or the margin is scaled with it.
    const P2 u = margin * P2{direction[0], direction[1]};
    const P2 v = left_normal(u);
    // With margin 2 and direction (1,0) the corners move by (-2,2), (2,2), (2,-2) and (-2,-2), so
    // a 10 by 3 box becomes 14 by 7. The order must match the box's: across goes from upper-left
    // to upper-right, down from upper-left to lower-left.
    const P2 across[4] = {-u + v, u + v, u - v, -u - v};
    const P2 down[4] = {-u + v, -u - v, u - v, u + v};
    const P2* move = order == CORNERS_ACROSS_FIRST ? across : down;
    for (int k = 0; k < 4; ++k) box[2 * k] += move[k].x, box[2 * k + 1] += move[k].y;
    return 0;
}

namespace {

// The corners of the parts' boxes: upper-left, upper-right, lower-right, lower-left.
void mask_corners(const Part_Box_V4 parts[2], P2 u, double box[8])
{
    P2 c[4];
    // A second part of length 0 means there is only one, whose box follows from two opposite
    // corners and its length along u.
    if (parts[1].length == 0) {
        const Part_Box_V4& p = parts[0];
        c[0] = p.ur - p.length * u, c[1] = p.ur, c[2] = p.ll + p.length * u, c[3] = p.ll;
    } else {
        // With two parts, the lower edge runs along u through the second part's lower-left corner
        // and the upper edge through the first part's upper-right one.
        const P2 a = parts[1].ll, b = parts[0].ur;
        const P2 feet[3] = {parts[1].ur, parts[0].ll, parts[0].ur};
        double hi = 0.0, lo = 0.0;
        P2 right = a, left = a;
        for (const P2& f : feet) {
            const P2 d = f - a;
            // The distance of a corner along the lower edge, valid because u has length 1.
            // Starting both extremes at 0 keeps the second part's own corner as an end when no
            // other reaches further.
            const double t = d.x * u.x + d.y * u.y;
            if (t > 0 && t > hi) hi = t, right = a + t * u;
            if (t < 0 && t < lo) lo = t, left = a + t * u;
        }
        auto onto_top = [&](P2 p) {
            const P2 d = p - b;
            return b + (d.x * u.x + d.y * u.y) * u;
        };
        // With u (1,0), parts from (0,4) to (10,7) and from (2,0) to (9,3) give a lower edge from
        // (0,0) to (10,0), and its ends lifted to the height of (10,7) make the upper corners
        // (0,7) and (10,7).
        c[0] = onto_top(left), c[1] = onto_top(right), c[2] = right, c[3] = left;
    }
    for (int k = 0; k < 4; ++k) box[2 * k] = c[k].x, box[2 * k + 1] = c[k].y;
}

} // namespace

int text_mask_box_v4(int position, double direction[2], double box[8])
{
    // Zeroed before anything can fail, so an error never leaves old corners in the caller's box.
    for (int k = 0; k < 8; ++k) box[k] = 0.0;
    std::vector<Text_Element_V4> elements;
    const int status = text_elements_v4(position, &elements);
    if (status != 0) return status;
    const P2 u = text_direction_of(elements);
    direction[0] = u.x, direction[1] = u.y;
    Text_Sizes_V4 sizes;
    if (get_value_text_sizes_v4(position, &sizes) != 0) return 1 - STEP_4;
    Part_Box_V4 parts[2];
    // The box fits the text parts closely; the 2 mm margin is added by the callers that cut with
    // it.
    grow_part_boxes(elements, nullptr, sizes.part_spacing, false, u, parts);
    mask_corners(parts, u, box);
    return ANN_OK;
}

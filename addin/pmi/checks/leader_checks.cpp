/*
 * Repairs the termination symbols of a dimension and fits leader lines to the frame around its
 * text. Existing symbols are matched by position to line or arc ends; a dimension without symbols
 * gets new closed arrows on its dimension lines or, when the shared check state does not call it a
 * true dimension, on its leaders. Leader fitting decides which end carries the symbol, then cuts
 * the opposite end at the frame, or falls back to pushing ends that lie inside a box. Changes to
 * existing symbols are reported and counted, while leader moves are only traced.
 */
#include "addin/pmi/checks/leader_checks.h"

#include <cmath>
#include <vector>

#include "addin/pmi/checks/dim_check_state.h"
#include "addin/pmi/checks/dim_reports.h"
#include "addin/pmi/pmi_codes.h"
#include "gco/store/records.h"
#include "gco/store/memory/store_memory.h"
#include "geometry/curves/curve_eval.h"
#include "geometry/curves/curve_intersect.h"
#include "geometry/splines/conic_eval.h"
#include "runtime/messages.h"

namespace {

const double PI = std::acos(-1.0);
// Below this a symbol's length or diameter, or a push distance, counts as zero.
constexpr double SIZE_TOLERANCE = 1e-5;
constexpr double SYMBOL_SIZE_DIVISOR = 3.0;
constexpr double END_TOLERANCE = 1e-4;   // a symbol on a line or arc end
constexpr double ANGLE_TOLERANCE = 1e-4; // degrees
constexpr double NEAR_TEXT = 0.01;       // a leader end on the text origin
// Start value for the search for the smallest leader distance.
constexpr double NO_DISTANCE = 1e20;
constexpr double POINT_MATCH = 0.001; // shared end points of the leader fitting
constexpr double FRAME_TOLERANCE = 0.001;
constexpr double PUSH_TOLERANCE = 1e-4;
constexpr double ORDER_TOLERANCE = 1e-5;
constexpr int ARC_POINTS = 4;
constexpr double HALF_TURN_DEGREES = 180.0;

double direction_degrees(const Vec2& from, const Vec2& to)
{
    // atan2 keeps the quadrant: from (0,0) to (0,2) is 90 degrees, to (-2,0) it is 180. Coincident
    // points give 0.
    return std::atan2(to.y - from.y, to.x - from.x) * HALF_TURN_DEGREES / PI;
}

double plane_distance(const Vec2& a, const Vec2& b)
{
    return std::hypot(a.x - b.x, a.y - b.y);
}

bool near(const Vec2& a, const Vec2& b, double tolerance)
{
    // Tested per axis, so the zone is a square, not a circle; a gap equal to the tolerance does
    // not match.
    return std::fabs(a.x - b.x) < tolerance && std::fabs(a.y - b.y) < tolerance;
}

GCO_Dim2_Graphics* entry(const GCO_Dimension2* d, int k)
{
    // A missing list, an index out of range and a null entry all come back as null, so the loops
    // need a single test.
    return d->graphics != nullptr && k >= 0 && k < d->ngraphics ? d->graphics[k] : nullptr;
}

bool is_straight(const GCO_Dim2_Graphics* g, int role)
{
    return g != nullptr && g->type == role && g->sub_type == DIM2_GEOM_LINE;
}

// Size and colour of created and repaired symbols.
struct Symbol_Source {
    // True once a text supplied the height. Otherwise size stays 0 and must not replace a symbol's
    // own size.
    bool found = false;
    double size = 0.0;
    int colour = 0;
};

Symbol_Source symbol_source(const GCO_Dimension2* d)
{
    Symbol_Source s;
    // The first text that has a sub-text at index 0 decides: a height of 3.6 gives a size of 1.2.
    for (int t = 0; d->text != nullptr && t < d->ntext && !s.found; ++t) {
        const GCO_Dim2_Subtext* first = dim2_subtext_at(d, t, 0);
        if (first == nullptr) continue;
        s = {true, first->params.height / SYMBOL_SIZE_DIVISOR, first->params.colour};
    }
    // Without such a text only the colour has a fallback, taken from graphics entry 0.
    if (!s.found && entry(d, 0) != nullptr) s.colour = entry(d, 0)->colour;
    return s;
}

// ---- assign_term_symbols

// Where a graphics entry ends on a point, with the angles a symbol there takes.
struct End_Match {
    bool ends = false;
    double forward = 0.0, backward = 0.0;
};

End_Match line_end_at(const GCO_Dim2_Graphics* g, const Vec2& p)
{
    const Dim2_Line& l = g->dim_graphics.dim_line;
    End_Match m;
    m.ends = near(l.start, p, END_TOLERANCE) || near(l.end, p, END_TOLERANCE);
    m.forward = direction_degrees(l.start, l.end);
    // Not brought back into the range of atan2: a line at 90 degrees gives 270.
    m.backward = m.forward + HALF_TURN_DEGREES;
    return m;
}

End_Match arc_end_at(const GCO_Dim2_Graphics* g, const Vec2& p)
{
    const Dim2_Arc& a = g->dim_graphics.dim_arc;
    const double centre[2] = {a.origin.x, a.origin.y};
    // The outer two are the arc's ends. The inner two lie close beside them, so the short chords
    // in between stand in for the end tangents.
    const double t[ARC_POINTS] = {0.0, 0.005, 0.995, 1.0};
    double xy[2 * ARC_POINTS];
    arc_points_2d(centre, a.radius, a.start_angle, a.end_angle, ARC_POINTS, t, 2, 1, xy);
    for (const char* format : {"INFO : Arc (2d) points are (%f %f) (%f %f)    (%f %f) (%f %f)\n",
                               "INFO : Arc points are (%f %f) (%f %f)    (%f %f) (%f %f)\n"})
        print_debug_message(format, xy[0], xy[1], xy[2], xy[3], xy[4], xy[5], xy[6], xy[7]);
    Vec2 q[ARC_POINTS];
    for (int k = 0; k < ARC_POINTS; ++k) q[k] = {xy[2 * k], xy[2 * k + 1]};
    End_Match m;
    m.ends = near(q[0], p, END_TOLERANCE) || near(q[3], p, END_TOLERANCE);
    // Both chords run from the inner point to the arc's end. A quarter arc from (1,0) to (0,1)
    // about the origin gives about -90 forward and about 180 backward.
    m.forward = direction_degrees(q[1], q[0]);
    m.backward = direction_degrees(q[2], q[3]);
    return m;
}

// The first entry that takes the symbol: attached, angle and location set, reported.
bool attach_symbol(GCO_Dimension2* d, int i, std::vector<bool>* refused, int* attachments,
                   int* count)
{
    GCO_Dim2_Term_Symbol* sym = d->term_symbols[i];
    for (int k = 0; k < d->ngraphics; ++k) {
        GCO_Dim2_Graphics* g = entry(d, k);
        // On a true dimension only entries of the dimension role can take a symbol; otherwise the
        // role does not matter.
        if (g == nullptr || (dim_check_state.true_dim && g->type != DIM2_ROLE_DIMENSION)) continue;
        End_Match m;
        if (g->sub_type == DIM2_GEOM_LINE) {
            m = line_end_at(g, sym->position);
        } else if (g->sub_type == DIM2_GEOM_ARC) {
            m = arc_end_at(g, sym->position);
        } else {
            // The refused flags are shared by all symbols of one call, so an unsupported entry is
            // reported and counted once, not once per symbol.
            if (!(*refused)[k])
                report_dim2(count,
                            "GCO_ID=   , dim2->graphics[%d]->sub_type (%d) not yet supported for "
                            "symbol termination",
                            k, g->sub_type);
            (*refused)[k] = true;
            continue;
        }
        if (!m.ends) continue;
        // The entry stores the symbol's index in d->term_symbols, so reordering that array later
        // would break the link. Appending comes before the changes below, so running out of memory
        // leaves the symbol's angle and location alone.
        if (!append_int_value(&g->term_symbols, &g->nsymbols, i)) {
            print_error_message("ERROR: Out of memory attaching term_symbol %d\n", i);
            return false;
        }
        ++*attachments;
        // The running total over the whole dimension picks the side. On a dimension line from
        // (0,0) to (10,0) with symbols at its start and then its end, the first gets angle 0 and
        // TERM_AT_START, the second 180 and TERM_AT_END. Entries of other roles take the forward
        // angle whatever the total.
        bool back = g->type == DIM2_ROLE_DIMENSION && *attachments > 1;
        double angle = back ? m.backward : m.forward;
        // The angle is written in either case; only a difference above the tolerance counts as a
        // modification.
        if (std::fabs(angle - sym->angle) > ANGLE_TOLERANCE)
            report_dim2(count, "GCO_ID=   , dim2->term_symbols[%d]->angle (%f) changed to %f", i,
                        sym->angle, angle);
        sym->angle = angle;
        sym->location = back ? TERM_AT_END : TERM_AT_START;
        report_dim2(count, "GCO_ID=   , dim2->graphics[%d] assigned term_symbol (%d)", k, i);
        return true;
    }
    return false;
}

// ---- add_missing_term_symbols

// A new closed arrow at the point, appended to the dimension and to the entry's list.
bool add_arrow(GCO_Dimension2* d, int k, const Vec2& at, double angle, int location,
               const Symbol_Source& source)
{
    // Zeroed memory, so a field not set below is 0.
    auto* s = static_cast<GCO_Dim2_Term_Symbol*>(gco_calloc(1, sizeof(GCO_Dim2_Term_Symbol)));
    if (s == nullptr) return false;
    s->type = TERM_ARROW;
    s->sub_type = TERM_CLOSED;
    s->location = location;
    s->visible = DRAFT_YES;
    s->length = s->diam = source.size;
    s->angle = angle;
    s->colour = s->int_colour = source.colour;
    s->line_font = LINE_FONT_SOLID;
    s->line_density = LINE_DENSITY_NORMAL;
    s->line_width = LINE_WIDTH_UNSET;
    s->position = at;
    auto* grown = static_cast<GCO_Dim2_Term_Symbol**>(gco_realloc(
        d->term_symbols, (static_cast<size_t>(d->nsymbols) + 1) * sizeof(GCO_Dim2_Term_Symbol*)));
    if (grown == nullptr) {
        std::free(s);
        return false;
    }
    // The old array may have moved, so the new pointer is kept even if the next step fails;
    // nsymbols still covers only the entries already filled.
    d->term_symbols = grown;
    GCO_Dim2_Graphics* g = d->graphics[k];
    // d->nsymbols is the index the arrow is about to get. This step can fail and so comes first;
    // storing the pointer and raising the count cannot, so an entry never refers to a symbol that
    // was not added.
    if (!append_int_value(&g->term_symbols, &g->nsymbols, d->nsymbols)) {
        std::free(s);
        return false;
    }
    d->term_symbols[d->nsymbols++] = s;
    return true;
}

// An arrow at the start (forward angle) or the end (plus 180) of line entry k. False when memory
// runs out (reported).
bool arrow_on_line(GCO_Dimension2* d, int k, bool at_end, const Symbol_Source& source)
{
    const Dim2_Line& l = d->graphics[k]->dim_graphics.dim_line;
    double angle = direction_degrees(l.start, l.end);
    bool made = at_end ? add_arrow(d, k, l.end, angle + HALF_TURN_DEGREES, TERM_AT_END, source)
                       : add_arrow(d, k, l.start, angle, TERM_AT_START, source);
    if (!made) print_error_message("ERROR: Out of memory adding term_symbol to graphics %d\n", k);
    return made;
}

int arrows_on_dimension_lines(GCO_Dimension2* d, const Symbol_Source& source, int* count)
{
    int made = 0;
    // A radial dimension gets one arrow, at the start of the line; other kinds get one at each
    // end.
    int per_line = d->dim_type == DIM2_RADIAL ? 1 : 2;
    for (int k = 0; k < d->ngraphics; ++k) {
        const GCO_Dim2_Graphics* g = entry(d, k);
        if (g == nullptr || g->type != DIM2_ROLE_DIMENSION) continue;
        if (g->sub_type != DIM2_GEOM_LINE) {
            report_dim2(count,
                        "GCO_ID=   , dim2->graphics[%d]->sub_type (%d) not yet supported for "
                        "symbol termination",
                        k, g->sub_type);
            continue;
        }
        for (int n = 0; n < per_line; ++n) {
            // Arrows made before the failure stay in the dimension, and the result counts them.
            if (!arrow_on_line(d, k, n == 1, source)) return made;
            ++made;
        }
    }
    return made;
}

struct Leader_Distances {
    int k;
    double ds, de; // from text 0's origin to the start and the end
};

// Leaders touching the reference distance m (or the text origin when m is 0), within 0.01.
int leaders_touching(const std::vector<Leader_Distances>& leaders, double m)
{
    // A leader that touches with both ends still counts once.
    int k = 0;
    for (const Leader_Distances& l : leaders)
        if (std::fabs(l.ds - m) < NEAR_TEXT || std::fabs(l.de - m) < NEAR_TEXT) ++k;
    return k;
}

void trace_leaders(const std::vector<Leader_Distances>& leaders)
{
    for (const Leader_Distances& l : leaders)
        print_debug_message("INFO : leader = %d, dists = %f, diste = %f\n", l.k, l.ds, l.de);
}

int arrows_on_leaders(GCO_Dimension2* d, const Symbol_Source& source, int* count)
{
    // Without a text 0 the distances are measured from (0,0).
    Vec2 R{0.0, 0.0};
    if (d->ntext > 0 && d->text != nullptr && d->text[0] != nullptr)
        R = {d->text[0]->origin.x, d->text[0]->origin.y};
    std::vector<Leader_Distances> leaders;
    for (int k = 0; k < d->ngraphics; ++k)
        if (is_straight(entry(d, k), DIM2_ROLE_LEADER)) {
            const Dim2_Line& l = d->graphics[k]->dim_graphics.dim_line;
            leaders.push_back({k, plane_distance(R, l.start), plane_distance(R, l.end)});
        }
    if (leaders.empty()) {
        report_dim2(count, "GCO_ID=   , dim2->graphics contains no leaders - no symbols added");
        return 0;
    }
    if (leaders.size() == 1) {
        const Leader_Distances& l = leaders[0];
        print_debug_message("INFO : nleaders = %d, dists = %f, diste = %f\n", 1, l.ds, l.de);
        // The arrow goes to the end farther from the text, and to the start when both are equally
        // far.
        return arrow_on_line(d, l.k, l.de > l.ds, source) ? 1 : 0;
    }
    trace_leaders(leaders);
    // The number of leaders that touch the text separates one connected chain from several
    // independent leaders. When no end lies on the text origin, the smallest distance becomes the
    // reference. With leaders at distances 5 to 12 and 12 to 30, nothing is near 0, the reference
    // is 5 and one leader touches.
    int touching = leaders_touching(leaders, 0.0);
    if (touching == 0) {
        double m = NO_DISTANCE;
        for (const Leader_Distances& l : leaders) m = std::fmin(m, std::fmin(l.ds, l.de));
        trace_leaders(leaders);
        touching = leaders_touching(leaders, m);
    }
    if (touching == 1) {
        // One chain: the arrow goes to whichever chain end lies farther from the text.
        const Leader_Distances &first = leaders.front(), &last = leaders.back();
        // Only the first start and the last end are compared, so this relies on the leaders being
        // stored in chain order, head to tail. With distances 5 to 12 and 12 to 30, 30 > 5 puts
        // the arrow at the end of the second leader.
        bool at_last = last.de > first.ds;
        return arrow_on_line(d, at_last ? last.k : first.k, at_last, source) ? 1 : 0;
    }
    int made = 0;
    // Several leaders reach the text, so each is treated alone and gets its arrow at its own far
    // end.
    for (const Leader_Distances& l : leaders) {
        if (!arrow_on_line(d, l.k, l.de > l.ds, source)) break;
        ++made;
    }
    return made;
}

} // namespace

int assign_term_symbols(GCO_Dimension2* d, int* count)
{
    Symbol_Source source = symbol_source(d);
    const GCO_Dim2_Graphics* first = entry(d, 0);
    std::vector<bool> refused(d->ngraphics > 0 ? d->ngraphics : 0, false);
    int attachments = 0;
    for (int i = 0; d->term_symbols != nullptr && i < d->nsymbols; ++i) {
        GCO_Dim2_Term_Symbol* sym = d->term_symbols[i];
        if (sym == nullptr) continue;
        // A size of 0 from a missing text would repair nothing, hence the test on found. Length
        // and diameter are both replaced even when just one of them is near zero.
        if (source.found &&
            (std::fabs(sym->length) < SIZE_TOLERANCE || std::fabs(sym->diam) < SIZE_TOLERANCE)) {
            sym->length = sym->diam = source.size;
            report_dim2(count, "GCO_ID=   , dim2->term_symbols[%d] - invalid length (0.0)", i);
        }
        // Size and colour are settled before attaching, so a symbol that no entry takes is
        // corrected as well.
        if (first != nullptr && sym->colour != first->colour) {
            sym->colour = sym->int_colour = first->colour;
            report_dim2(count,
                        "GCO_ID=   , dim2->term_symbols[%d]->colour different from graphic lines",
                        i);
        }
        // A symbol without a matching end stays unattached and the loop goes on; the total carries
        // over to the next symbol.
        attach_symbol(d, i, &refused, &attachments, count);
    }
    return attachments;
}

int add_missing_term_symbols(GCO_Dimension2* d, int* count)
{
    // New arrows on top of existing symbols could double them, so the call refuses with -1.
    // Otherwise the result is the number of arrows made, which may be 0.
    if (d->nsymbols > 0) {
        report_dim2(count, "GCO_ID=   , expecting dim2->nsymbols = 0 (%d) ", d->nsymbols);
        return -1;
    }
    Symbol_Source source = symbol_source(d);
    // Read from the shared state, so the step that classifies the dimension must have run before.
    if (dim_check_state.true_dim) return arrows_on_dimension_lines(d, source, count);
    return arrows_on_leaders(d, source, count);
}

namespace {

// ---- fit_leader_to_frame

bool shares_end(const Dim2_Line& a, const Vec2& p)
{
    return near(a.start, p, POINT_MATCH) || near(a.end, p, POINT_MATCH);
}

// Rule 1: the first dimension line with symbols that shares an end with the leader. Only line
// entries take part: an arc's first values are its centre and radius, no end point.
int end_by_dimension_lines(const GCO_Dimension2* d, const Dim2_Line& L)
{
    for (int k = 0; k < d->ngraphics; ++k) {
        const GCO_Dim2_Graphics* g = entry(d, k);
        if (!is_straight(g, DIM2_ROLE_DIMENSION) || g->nsymbols <= 0) continue;
        // The start is tested first, so it wins if this dimension line touches both ends of the
        // leader.
        if (shares_end(g->dim_graphics.dim_line, L.start)) return TERM_AT_START;
        if (shares_end(g->dim_graphics.dim_line, L.end)) return TERM_AT_END;
    }
    return 0;
}

// Rule 2: the leader's one symbol.
int end_by_own_symbol(const GCO_Dimension2* d, const GCO_Dim2_Graphics* g)
{
    if (g->nsymbols != 1 || g->term_symbols == nullptr || d->nsymbols <= 0 ||
        d->term_symbols == nullptr)
        return 0;
    // The stored index is checked against the dimension's list before use; a stale one just means
    // that this rule does not decide.
    int s = g->term_symbols[0];
    if (s < 0 || s >= d->nsymbols || d->term_symbols[s] == nullptr) return 0;
    const Vec2& p = d->term_symbols[s]->position;
    const Dim2_Line& L = g->dim_graphics.dim_line;
    if (near(L.start, p, POINT_MATCH)) return TERM_AT_START;
    if (near(L.end, p, POINT_MATCH)) return TERM_AT_END;
    return 0;
}

// Rule 3: symbol lines; the last that touches the leader decides.
int end_by_symbol_lines(const GCO_Dimension2* d, const Dim2_Line& L)
{
    int e = 0;
    for (int k = 0; k < d->ngraphics; ++k) {
        const GCO_Dim2_Graphics* g = entry(d, k);
        if (!is_straight(g, DIM2_ROLE_SYMBOL)) continue;
        if (shares_end(g->dim_graphics.dim_line, L.start))
            e = TERM_AT_START;
        else if (shares_end(g->dim_graphics.dim_line, L.end))
            e = TERM_AT_END;
    }
    return e;
}

// Rule 4: the first other leader that shares an end with it.
int end_by_leader_connection(const GCO_Dimension2* d, int leader)
{
    int others = 0, e = 0;
    const Dim2_Line& L = d->graphics[leader]->dim_graphics.dim_line;
    for (int k = 0; k < d->ngraphics; ++k) {
        const GCO_Dim2_Graphics* g = entry(d, k);
        if (k == leader || !is_straight(g, DIM2_ROLE_LEADER)) continue;
        ++others;
        // Once an end is chosen, later leaders are only counted.
        if (e != 0) continue;
        const Dim2_Line& o = g->dim_graphics.dim_line;
        if (shares_end(o, L.start))
            e = TERM_AT_START;
        else if (shares_end(o, L.end))
            e = TERM_AT_END;
    }
    if (others == 0) {
        print_debug_message("INFO : leader (%d) - unable to match symbol end\n", leader);
        return 0;
    }
    print_debug_message("INFO : leader (%d) - unable to match symbol end, trying leader connect\n",
                        leader);
    if (e == 0) print_debug_message("INFO : leader (%d) - unable to select leader end\n", leader);
    return e;
}

bool has_role(const GCO_Dimension2* d, int role)
{
    for (int k = 0; k < d->ngraphics; ++k)
        if (entry(d, k) != nullptr && entry(d, k)->type == role) return true;
    return false;
}

// 1: the leader's start carries the symbol, 2: its end; 0 when no rule decides.
int symbol_end(const GCO_Dimension2* d, int leader)
{
    const GCO_Dim2_Graphics* g = d->graphics[leader];
    const Dim2_Line& L = g->dim_graphics.dim_line;
    int e = 0;
    // With dimension lines present the leader's own symbol is not consulted, even when rule 1
    // finds nothing. Rules 3 and 4 follow in both cases while e is still 0.
    if (has_role(d, DIM2_ROLE_DIMENSION))
        e = end_by_dimension_lines(d, L);
    else
        e = end_by_own_symbol(d, g);
    if (e == 0 && has_role(d, DIM2_ROLE_SYMBOL)) e = end_by_symbol_lines(d, L);
    if (e == 0) e = end_by_leader_connection(d, leader);
    return e;
}

// One frame curve against the leader: the loose end moves to the first crossing. The status of
// the intersection.
int clip_at(GCO_Dimension2* d, int leader, int frame, void* curve, int curve_type, int loose,
            bool* moved)
{
    Dim2_Line& L = d->graphics[leader]->dim_graphics.dim_line;
    // Built from the current line on every call, so a cut made at an earlier frame curve is
    // already included.
    const double ends[6] = {L.start.x, L.start.y, 0.0, L.end.x, L.end.y, 0.0};
    GCO_String* line = create_string(GCO_STRING_POINT_ARRAY, 2, ends, GCO_STRING_END);
    if (line == nullptr) return -1;
    int n = 0;
    // Null at first, so the frees below do no harm if the intersection fails before setting them.
    double *on_leader = nullptr, *on_frame = nullptr;
    int status = intersect_curves(line, GCO_STRING, curve, curve_type, FRAME_TOLERANCE, &n,
                                  &on_leader, &on_frame);
    if (status == 0 && n >= 1) {
        std::vector<double> points(3 * static_cast<size_t>(n));
        // The crossings arrive as parameters on the leader and become points here, three doubles
        // each; the first crossing has its x and y at 0 and 1.
        if (eval_string_pts(line, n, on_leader, 1, points.data()) == 0) {
            for (int k = 0; k < n; ++k)
                print_debug_message(
                    "INFO : intersection pt of leader (%d) and frame (%d) is (%f %f)\n", leader,
                    frame, points[3 * k], points[3 * k + 1]);
            Vec2& end = loose == TERM_AT_START ? L.start : L.end;
            end = {points[0], points[1]};
            *moved = true;
        }
    }
    std::free(on_leader);
    std::free(on_frame);
    free_string(&line);
    // A leader that misses the curve is no error: the status can be 0 while moved stays unset.
    return status;
}

int clip_at_frames(GCO_Dimension2* d, int leader, int frame_kind, int e)
{
    // The end with the symbol stays fixed and the opposite one may move.
    int loose = e == TERM_AT_START ? TERM_AT_END : TERM_AT_START;
    int status = 0;
    for (int k = 0; k < d->ngraphics; ++k) {
        const GCO_Dim2_Graphics* g = entry(d, k);
        if (g == nullptr || g->type != DIM2_ROLE_FRAME || g->sub_type != frame_kind) continue;
        bool moved = false;
        if (frame_kind == DIM2_GEOM_LINE) {
            const Dim2_Line& f = g->dim_graphics.dim_line;
            const double ends[6] = {f.start.x, f.start.y, 0.0, f.end.x, f.end.y, 0.0};
            GCO_String* line = create_string(GCO_STRING_POINT_ARRAY, 2, ends, GCO_STRING_END);
            status = line != nullptr ? clip_at(d, leader, k, line, GCO_STRING, loose, &moved) : -1;
            if (line != nullptr) free_string(&line);
            // Every frame line is tried against the leader as cut so far. With the symbol at
            // (0,0), the loose end at (10,0) and frame sides at x = 8 and x = 4, the loose end
            // moves to 8 and then to 4. In the other order it moves to 4 at once, and the side at
            // 8 is no longer reached.
            continue;
        }
        const Dim2_Arc& a = g->dim_graphics.dim_arc;
        const double centre[3] = {a.origin.x, a.origin.y, 0.0};
        const double identity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
        GCO_Conic* arc =
            create_conic(GCO_CONIC_ARC, centre, a.radius, a.start_angle, a.end_angle, identity);
        status = arc != nullptr ? clip_at(d, leader, k, arc, GCO_CONIC, loose, &moved) : -1;
        free_conic(&arc);
        // Unlike with lines, the first arc that cuts the leader ends the search.
        if (moved) return 0;
    }
    return status;
}

bool strictly_inside(const Vec2& p, const double box[8])
{
    // The box holds the corners (x0,y0), (x1,y0), (x0,y1), (x1,y1), so index 5 is y1. Its sides
    // must be parallel to the axes with x0 < x1 and y0 < y1; a point on the border is outside.
    return p.x > box[0] && p.x < box[2] && p.y > box[1] && p.y < box[5];
}

int push_out(GCO_Dimension2* d, int leader, const double box[8], double shift, double alpha)
{
    if (std::fabs(shift) <= PUSH_TOLERANCE) return 0;
    Dim2_Line& L = d->graphics[leader]->dim_graphics.dim_line;
    // alpha carries no signs, so the direction is recovered here. The tolerance keeps ends that
    // are level up to rounding from flipping a sign.
    double sx = L.start.x > L.end.x + ORDER_TOLERANCE ? -1.0 : 1.0;
    double sy = L.start.y > L.end.y + ORDER_TOLERANCE ? -1.0 : 1.0;
    // A positive shift steps from the end back towards the start. For start (0,0), end (10,0) and
    // shift 2 the step is (-2,0), so an end inside the box moves to (8,0).
    Vec2 step{-std::cos(alpha) * sx * shift, -std::sin(alpha) * sy * shift};
    bool end_inside = strictly_inside(L.end, box);
    bool start_moved = strictly_inside(L.start, box);
    // Both ends use the same step, so with both inside the whole leader is translated; the result
    // then names only the end.
    if (start_moved) L.start = {L.start.x + step.x, L.start.y + step.y};
    const char* trace = "INFO : leader (%d) overlapping frame - adjusted (end=%d, ang=%f)\n";
    if (end_inside) {
        L.end = {L.end.x + step.x, L.end.y + step.y};
        print_debug_message(trace, leader, TERM_AT_END, alpha);
        return TERM_AT_END;
    }
    if (!start_moved) return 0;
    print_debug_message(trace, leader, TERM_AT_START, alpha);
    return TERM_AT_START;
}

// The kind of the first frame entry, -1 without one.
int frame_kind_of(const GCO_Dimension2* d)
{
    // The first frame entry speaks for the whole frame; clip_at_frames skips frame entries of
    // another kind.
    for (int k = 0; k < d->ngraphics; ++k)
        if (entry(d, k) != nullptr && entry(d, k)->type == DIM2_ROLE_FRAME)
            return entry(d, k)->sub_type;
    return -1;
}

} // namespace

// The result mixes codes: 0 when nothing was done and also after a successful cut, TERM_AT_START
// or TERM_AT_END after a push, otherwise the failing status of the cut. A 0 therefore does not
// prove that the leader is unchanged.
int fit_leader_to_frame(GCO_Dimension2* d, int leader, const double box[8], double shift)
{
    if (!is_straight(entry(d, leader), DIM2_ROLE_LEADER)) return 0;
    const Dim2_Line& L = d->graphics[leader]->dim_graphics.dim_line;
    // For a vertical leader dy / dx is infinite and its arctangent is pi/2. The absolute value
    // drops the direction: dx = 3, dy = -3 gives pi/4, and push_out works the signs out again.
    double dx = L.end.x - L.start.x, dy = L.end.y - L.start.y;
    // The slope between 0 and pi/2; a leader of no length has none.
    double alpha = dx == 0.0 && dy == 0.0 ? 0.0 : std::atan(std::fabs(dy / dx));
    int kind = frame_kind_of(d);
    if (kind != DIM2_GEOM_LINE && kind != DIM2_GEOM_ARC) {
        print_debug_message("INFO : unsupported frame subtype (%d)\n", kind);
        if (std::fabs(shift) < SIZE_TOLERANCE) return 0;
        return push_out(d, leader, box, shift, alpha);
    }
    int e = symbol_end(d, leader);
    // Without a known symbol end a cut could take off the side that carries the symbol, so the
    // push is used instead.
    if (e == 0) return push_out(d, leader, box, shift, alpha);
    // A cut attempt is final: no push follows, even when the frame did not cross the leader.
    int status = clip_at_frames(d, leader, kind, e);
    if (status != 0)
        print_debug_message("INFO : leader (%d) overlapping frame - adjusted (end=%d, ang=%f)\n",
                            leader, status, alpha);
    return status;
}

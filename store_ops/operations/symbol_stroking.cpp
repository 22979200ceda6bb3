/*
 * Turns the termination symbols of a 2D dimension (arrows, triangles, circles, crosses, pluses and
 * squares) into plain line and arc entries in the dimension's graphics. The dispatcher at the end
 * takes the symbols listed by one graphics entry and passes each to the stroker of its kind. A
 * stroker collects its entries first and commits them in one go, so the dimension gets the whole
 * symbol or nothing. Arrows and triangles also look for the line that ends on the symbol, orient
 * themselves by it, and move its end once the commit has succeeded.
 */
#include "store_ops/operations/symbol_stroking.h"

#include <cmath>
#include <cstdlib>
#include <vector>

#include "gco/drafting/dim2_helpers.h"
#include "gco/store/records.h"
#include "gco/store/memory/store_memory.h"
#include "geometry/splines/conic_eval.h"
#include "runtime/messages.h"

namespace {

const double kPi = 4.0 * std::atan(1.0);
// About 15 degrees to each side of the axis, so an arrow head opens by about 30 degrees.
constexpr double kArrowHalfAngle = 0.2617995;
// Half of a 60 degree apex, which makes the stroked triangle equilateral.
constexpr double kTriangleHalfDegrees = 30.0;
constexpr double kPointSetTurn = 6.2832;  // full turn of the cross, plus and diameter points
constexpr double kCircleEndAngle = 6.283; // end angle of every stroked circle
constexpr double kEndMatchTol = 0.001;    // a line end on the symbol's position; direction tests
constexpr double kAngleTol = 1e-4;        // angle comparisons of the direction adjustment
constexpr int kHatchLines = 9;            // t = 0.1 .. 0.9
constexpr int kFilledCircles = 10;        // the circle and nine inner ones
constexpr int kFilledSquares = 10;
constexpr int kOnDimensionLineKinds = 3; // dim_type 0..3: arrows sit on the dimension line

double degrees(double radians)
{
    return radians * 180.0 / kPi;
}

// A negative length goes the opposite way; the triangle stroker uses this for its first apex.
Vec2 along(const Vec2& from, double length, double angle)
{
    return Vec2{from.x + length * std::cos(angle), from.y + length * std::sin(angle)};
}

double distance(const Vec2& a, const Vec2& b)
{
    return std::hypot(a.x - b.x, a.y - b.y);
}

// The entries a stroker makes, appended to the record in one go.
struct Strokes {
    // Borrowed, not owned: the symbol has to outlive the collector, since each new entry copies
    // its style.
    const GCO_Dim2_Term_Symbol* symbol;
    std::vector<GCO_Dim2_Graphics> entries;

    GCO_Dim2_Graphics styled(int sub_type) const
    {
        // Zeroed first, so fields not set here, such as the entry's own symbol list, start out
        // empty.
        GCO_Dim2_Graphics g{};
        g.type = DIM2_ROLE_SYMBOL;
        g.sub_type = sub_type;
        g.visible = DRAFT_YES;
        g.colour = symbol->colour;
        g.line_font = symbol->line_font;
        g.line_density = symbol->line_density;
        g.line_width = symbol->line_width;
        return g;
    }
    void line(const Vec2& a, const Vec2& b)
    {
        GCO_Dim2_Graphics g = styled(DIM2_GEOM_LINE);
        g.dim_graphics.dim_line = Dim2_Line{a, b};
        entries.push_back(g);
    }
    void circle(const Vec2& c, double r)
    {
        GCO_Dim2_Graphics g = styled(DIM2_GEOM_ARC);
        g.dim_graphics.dim_arc = Dim2_Arc{c, r, 0.0, kCircleEndAngle};
        entries.push_back(g);
    }
};

// Appends the entries to the record's graphics; the count follows. False, with nothing added,
// when memory runs out.
bool commit(GCO_Dimension2* d, int* count, const std::vector<GCO_Dim2_Graphics>& entries)
{
    size_t n = entries.size();
    std::vector<GCO_Dim2_Graphics*> made;
    for (const GCO_Dim2_Graphics& e : entries) {
        // The record keeps an array of pointers, so each entry gets its own allocation.
        GCO_Dim2_Graphics* g = static_cast<GCO_Dim2_Graphics*>(gco_malloc(sizeof e));
        if (g == nullptr) break;
        *g = e;
        made.push_back(g);
    }
    // Room is asked for only when all copies exist. On either failure the copies are freed and the
    // count stays as it was.
    if (made.size() != n || !grow_dim2_graphics(d, static_cast<int>(n))) {
        for (GCO_Dim2_Graphics* g : made) std::free(g);
        return false;
    }
    // With 5 entries present and 4 new ones, these go to 5..8 and the count becomes 9.
    for (size_t k = 0; k < n; ++k) d->graphics[d->ngraphics + k] = made[k];
    d->ngraphics += static_cast<int>(n);
    *count = d->ngraphics;
    return true;
}

const GCO_Dim2_Term_Symbol* symbol_at(const GCO_Dimension2* symbols, int s)
{
    // Any index may be passed: one out of range gives null, so callers test only the result.
    if (symbols == nullptr || symbols->term_symbols == nullptr || s < 0 || s >= symbols->nsymbols)
        return nullptr;
    return symbols->term_symbols[s];
}

// The symbol when its kind is one of the two, else null after the stroker's message.
const GCO_Dim2_Term_Symbol* symbol_of_kind(const GCO_Dimension2* symbols, int s, int kind,
                                           int other_kind, const char* refusal)
{
    const GCO_Dim2_Term_Symbol* sym = symbol_at(symbols, s);
    // A stroker for a single kind passes that kind twice. The message shows -1 when there is no
    // symbol at the index.
    if (sym != nullptr && (sym->type == kind || sym->type == other_kind)) return sym;
    print_info_message(refusal, sym != nullptr ? sym->type : -1);
    return nullptr;
}

void hatch_lines(const Vec2& apex, const Vec2& a, const Vec2& b, Strokes* out)
{
    double t[kHatchLines];
    // The fractions run from the side a-b towards the apex and leave out both ends. At 0.1 a hatch
    // line has 0.9 of the length of that side, at 0.9 a tenth of it.
    for (int k = 0; k < kHatchLines; ++k) t[k] = 0.1 * (k + 1);
    Vec2 from[kHatchLines], to[kHatchLines];
    interpolate_points_2d(a, apex, kHatchLines, t, from);
    interpolate_points_2d(b, apex, kHatchLines, t, to);
    for (int k = 0; k < kHatchLines; ++k) out->line(from[k], to[k]);
}

// ---- the line a symbol sits on

struct Leader {
    // Points at the dimension's own entry, not at a copy: the strokers move the line's end through
    // it after the commit.
    GCO_Dim2_Graphics* line = nullptr; // null: none found
    int index = -1;
    int end = 0; // 1 start, 2 end
    Vec2 far{};  // the line's other end
    int x_dir = 1, y_dir = 1;
    double angle = 0; // atan of the line's slope
};

bool on_point(const Vec2& p, const Vec2& q)
{
    // Tests each coordinate by itself, so the match region is a small square and not a circle.
    return std::fabs(p.x - q.x) < kEndMatchTol && std::fabs(p.y - q.y) < kEndMatchTol;
}

// The first line of the role below the count with an end on p (its start tested first).
Leader find_leader(GCO_Dimension2* d, int count, int role, const Vec2& p)
{
    Leader l;
    // Bounded by the caller's count and by the record's own, whichever is smaller.
    for (int k = 0; d->graphics != nullptr && k < count && k < d->ngraphics; ++k) {
        GCO_Dim2_Graphics* g = d->graphics[k];
        if (g == nullptr || g->type != role || g->sub_type != DIM2_GEOM_LINE) continue;
        const Dim2_Line& line = g->dim_graphics.dim_line;
        if (!on_point(line.start, p) && !on_point(line.end, p)) continue;
        l.line = g;
        l.index = k;
        l.end = on_point(line.start, p) ? 1 : 2;
        l.far = l.end == 1 ? line.end : line.start;
        // The arctangent of a slope is the same for both directions along a line, so x_dir and
        // y_dir keep which way the far end lies. For p = (10, 5) and the far end (0, 5) the angle
        // is 0 and x_dir is -1.
        l.angle = std::atan((p.y - l.far.y) / (p.x - l.far.x));
        // A difference below the tolerance, zero included, counts as -1.
        l.x_dir = l.far.x - p.x < kEndMatchTol ? -1 : 1;
        l.y_dir = l.far.y - p.y < kEndMatchTol ? -1 : 1;
        return l;
    }
    return l;
}

// The turn of the direction adjustment: the first row whose angle range holds and whose
// direction test asks for it; 0 when none does.
double turn_for(double theta, const Leader& l)
{
    // Angles close to 0, a half or a full turn are horizontal, where the y direction tells
    // nothing, so the rows testing x_dir come first. For the others y_dir decides: an angle of
    // pi/2 with the far end below (y_dir -1) gets -pi and becomes -pi/2, pointing down the line.
    double a = std::fabs(theta);
    struct Row {
        bool range, when;
        double turn;
    } rows[] = {
        {a < kAngleTol, l.x_dir == -1, -kPi},
        {std::fabs(a - 2 * kPi) < kAngleTol, l.x_dir == -1, -kPi},
        {std::fabs(a - kPi) < kAngleTol, l.x_dir == 1, -kPi},
        {-kPi < theta && theta < kEndMatchTol, l.y_dir == 1, kPi},
        {-2 * kPi < theta && theta <= -kPi, l.y_dir == -1, kPi},
        {kEndMatchTol < theta && theta < kPi, l.y_dir == -1, -kPi},
        {kPi <= theta && theta < 2 * kPi, l.y_dir == 1, -kPi},
    };
    for (const Row& r : rows)
        if (r.range && r.when) return r.turn;
    // Callers compare with exactly 0.0; the turns in the table are plus or minus pi, so zero can
    // only mean no turn.
    return 0.0;
}

void trace_leader(const Leader& l, int s)
{
    print_debug_message("INFO : Leader angle = %f (%f), (symbol %d, ilead = %d, iend = %d)\n",
                        l.angle, degrees(l.angle), s, l.index, l.end);
    print_debug_message("INFO :  Leader x-dir = %d\n", l.x_dir);
    print_debug_message("INFO :  Leader y-dir = %d\n", l.y_dir);
}

void move_leader_end(const Leader& l, const Vec2& to)
{
    // Taken by reference, so the dimension's own line changes.
    Dim2_Line& line = l.line->dim_graphics.dim_line;
    Vec2& end = l.end == 1 ? line.start : line.end;
    print_debug_message("INFO : Moving leader end (%d) from (%f %f) to (%f %f)\n", l.end, end.x,
                        end.y, to.x, to.y);
    end = to;
}

// Where a leader found for an arrow or triangle ends: at base, or the other way along the line
// when that lies farther from its far end than the line is long.
Vec2 settle_base(const Leader& l, const Vec2& base, const Vec2& instead)
{
    const Dim2_Line& line = l.line->dim_graphics.dim_line;
    // For a line from (0, 0) to (10, 0) with the symbol at (10, 0) and length 2, a base at (8, 0)
    // is 8 from the far end and is kept. One at (12, 0) is 12 away, longer than the line, so the
    // other point is returned.
    double before = distance(line.start, line.end), after = distance(base, l.far);
    print_debug_message("INFO : Leader length = %f (before), %f (after)\n", before, after);
    if (after <= before) return base;
    print_debug_message("INFO : Wrong dir - switching\n");
    return instead;
}

void trace_head(double s, const Vec2& tip, const Vec2& p0, const Vec2& p1, const Vec2& p2,
                bool with_axis)
{
    print_debug_message("op0 = %f, p[0] =  (%f %f)\n", s, p0.x, p0.y);
    print_debug_message("          p[1] =  (%f %f)\n", p1.x, p1.y);
    print_debug_message("          p[2] =  (%f %f)\n", p2.x, p2.y);
    if (with_axis) print_debug_message("        pvec   =  (%f %f)\n", p2.x - tip.x, p2.y - tip.y);
}

} // namespace

void interpolate_points_2d(const Vec2& a, const Vec2& b, int n, const double* t, Vec2* out)
{
    // A fraction of 0 gives a and 1 gives b.
    for (int k = 0; k < n; ++k) out[k] = Vec2{a.x + t[k] * (b.x - a.x), a.y + t[k] * (b.y - a.y)};
}

// Fills existing places of the graphics array from *next on instead of appending. It stops at the
// end of the array or when memory runs out; lines written by then stay, and *next is the first
// place not written.
void hatch_triangle(int* next, const Vec2* triangle, GCO_Dimension2* d, int s)
{
    // Here the symbol comes from the same record that receives the lines.
    const GCO_Dim2_Term_Symbol* sym = symbol_at(d, s);
    if (next == nullptr || sym == nullptr || d->graphics == nullptr) return;
    Strokes lines{sym, {}};
    hatch_lines(triangle[0], triangle[1], triangle[2], &lines);
    for (const GCO_Dim2_Graphics& e : lines.entries) {
        if (*next < 0 || *next >= d->ngraphics) return;
        GCO_Dim2_Graphics*& slot = d->graphics[*next];
        if (slot == nullptr) slot = static_cast<GCO_Dim2_Graphics*>(gco_calloc(1, sizeof e));
        if (slot == nullptr) return;
        // The old entry's symbol list is released before the copy overwrites the pointer to it.
        std::free(slot->term_symbols);
        *slot = e;
        ++*next;
    }
}

// ---- arrows

namespace {

// The arrow's tip and direction: on the line that runs into it, turned to point along it, with
// that line's end moved to the arrow's base.
struct Arrow_Place {
    // The angle runs from the tip back towards the head's base, so a head on a line lies over that
    // line.
    Vec2 tip;
    double theta;
    Leader leader;
    Vec2 leader_end;
};

Arrow_Place place_arrow(GCO_Dimension2* d, int count, const GCO_Dim2_Term_Symbol* sym, int s)
{
    Vec2 p = sym->position;
    double h = sym->length;
    double theta = sym->angle * kPi / 180.0;
    bool on_dimension_line = d->dim_type >= DIM2_LINEAR && d->dim_type <= kOnDimensionLineKinds;
    // The dimension type decides which lines are searched: dimension lines for the first kinds,
    // leader lines for the rest.
    int role = on_dimension_line ? DIM2_ROLE_DIMENSION : DIM2_ROLE_LEADER;
    Vec2 q = on_dimension_line ? p : along(p, h, theta);
    // These values hold when no line ends on the symbol: the head is then drawn from q at the
    // symbol's own angle.
    Arrow_Place a{q, theta, find_leader(d, count, role, p), q};
    if (a.leader.line == nullptr) return a;
    print_debug_message("INFO : Arrow angle  = %f (%f)\n", theta, sym->angle);
    trace_leader(a.leader, s);
    if (std::fabs(theta - a.leader.angle) > kAngleTol)
        print_debug_message("INFO : Arrow angle different to leader angle (%f) (%f)??\n", theta,
                            a.leader.angle);
    double turn = turn_for(theta, a.leader);
    if (turn != 0.0) {
        print_debug_message("INFO : Arrow angle adjusted from %f to %f\n", theta, theta + turn);
        theta += turn;
    }
    if (on_dimension_line && sym->symbol_in == DRAFT_ON)
        print_debug_message("INFO : Using (OUT) arrow angle = %f (%f)\n", theta, degrees(theta));
    else
        print_debug_message("INFO : Using arrow angle = %f (%f)\n", theta, degrees(theta));
    // For a leader, q was found with the angle before the turn. After a half turn the two
    // candidates lie on opposite sides of p, and the one that does not lengthen the line is
    // chosen.
    a.leader_end = settle_base(a.leader, q, along(p, h, theta));
    a.tip = p;
    a.theta = theta;
    return a;
}

// The head's entries by the symbol's variant; p2 is the head's base centre.
void arrow_head(const GCO_Dim2_Term_Symbol* sym, const Vec2& tip, double theta, Strokes* out,
                Vec2* base)
{
    // The slanted side is lengthened so that the head measures the symbol's length along its axis:
    // a length of 3 gives sides of about 3.106 and a base centre 3 from the tip.
    double s = sym->length / std::cos(kArrowHalfAngle);
    Vec2 p0 = along(tip, s, theta + kArrowHalfAngle);
    Vec2 p1 = along(tip, s, theta - kArrowHalfAngle);
    Vec2 p2{(p0.x + p1.x) / 2, (p0.y + p1.y) / 2};
    trace_head(s, tip, p0, p1, p2, true);
    // The variant decides the extra lines: open adds the axis, closed the axis and the base,
    // clipped the base, and filled the base and nine hatch lines, 12 entries in all.
    bool axis = sym->sub_type == TERM_OPEN || sym->sub_type == TERM_CLOSED;
    bool closing = sym->sub_type == TERM_CLOSED || sym->sub_type == TERM_FILLED ||
                   sym->sub_type == TERM_CLIPPED;
    print_debug_message("INFO : ngra1,2,3 = %d %d %d\n", 2, axis ? 1 : 0, closing ? 1 : 0);
    out->line(tip, p0);
    out->line(tip, p1);
    if (axis) out->line(tip, p2);
    if (closing) out->line(p0, p1);
    if (sym->sub_type == TERM_FILLED) hatch_lines(tip, p0, p1, out);
    *base = p2;
}

} // namespace

int stroke_arrow_symbol(GCO_Dimension2* d, int* count, GCO_Dimension2* symbols, int s)
{
    const GCO_Dim2_Term_Symbol* sym =
        symbol_of_kind(symbols, s, TERM_ARROW, TERM_DOUBLE_ARROW,
                       "INFO : Symbol type (%d) is not ARROW/DOUBLE_ARROW\n");
    // The kind is checked first, so a symbol of the wrong kind is reported before null arguments
    // are turned away.
    if (sym == nullptr || d == nullptr || count == nullptr) return -1;
    // Only reads the dimension; the line is changed after the commit below.
    Arrow_Place a = place_arrow(d, *count, sym, s);
    Strokes head{sym, {}};
    Vec2 base{};
    arrow_head(sym, a.tip, a.theta, &head, &base);
    if (sym->type == TERM_DOUBLE_ARROW) {
        // The second head sits with its tip on the first head's base.
        size_t m = head.entries.size();
        // The shift from tip to base centre moves the whole copy along the axis by one head
        // length.
        double dx = base.x - a.tip.x, dy = base.y - a.tip.y;
        for (size_t k = 0; k < m; ++k) {
            // Copied by value, because push_back may move the vector's storage and leave a
            // reference into it dangling. For the same reason the loop bound is fixed beforehand.
            GCO_Dim2_Graphics copy = head.entries[k];
            Dim2_Line& l = copy.dim_graphics.dim_line;
            l.start = Vec2{l.start.x + dx, l.start.y + dy};
            l.end = Vec2{l.end.x + dx, l.end.y + dy};
            head.entries.push_back(copy);
        }
    }
    if (!commit(d, count, head.entries)) return -1;
    // Left until the entries are in, so that running out of memory does not leave a shortened line
    // without its arrow.
    if (a.leader.line != nullptr) move_leader_end(a.leader, a.leader_end);
    return 0;
}

// ---- triangles

int stroke_triangle_symbol(GCO_Dimension2* d, int* count, GCO_Dimension2* symbols, int s)
{
    const GCO_Dim2_Term_Symbol* sym = symbol_of_kind(symbols, s, TERM_TRIANGLE, TERM_TRIANGLE,
                                                     "INFO : Symbol type (%d) is not TRIANGLE\n");
    if (sym == nullptr || d == nullptr || count == nullptr) return -1;
    Vec2 p = sym->position;
    double h = sym->length;
    double t = sym->angle * kPi / 180.0;
    // c points from the apex back to the triangle's base, half a turn from the symbol's angle. c0
    // keeps this first value for the other candidate apex.
    double c = (sym->angle + 180.0) * kPi / 180.0, c0 = c;
    // With angle 0, length 2 and p = (10, 0), the apex is (12, 0) and the middle of the base falls
    // on p.
    Vec2 apex = along(p, -h, c);
    print_debug_message("INFO : Orig leader end (%f, %f), triangle origin set to (%f, %f)\n", p.x,
                        p.y, apex.x, apex.y);
    Leader leader = find_leader(d, *count, DIM2_ROLE_LEADER, p);
    if (leader.line != nullptr) {
        print_debug_message("INFO : Triangle_angle = %f (%f)\n", t, sym->angle);
        trace_leader(leader, s);
        if (std::fabs(t - leader.angle) > kAngleTol)
            print_info_message("INFO : Triangle angle different to leader angle (%f) (%f)??\n", t,
                               leader.angle);
        // The turn is looked up for the symbol's angle but added to c; the two differ by half a
        // turn, so the same change suits both.
        double turn = turn_for(t, leader);
        if (turn != 0.0) {
            print_debug_message("INFO : Triangle angle adjusted from %f to %f\n", c, c + turn);
            c += turn;
        }
        print_debug_message("INFO : Using triangle angle = %f (%f)\n", c, degrees(c));
        // Both candidates lie h from p on opposite sides. In the example, with a leader from (0,
        // 0), the apex (12, 0) would lengthen the line, so (8, 0) is taken; c has turned to 0 and
        // the base still centres on p.
        apex = settle_base(leader, apex, along(p, h, c0));
    }
    double half = kTriangleHalfDegrees * kPi / 180.0;
    // For a height of 2 the side is about 2.309.
    double side = h / std::cos(half);
    Vec2 p0 = along(apex, side, c + half), p1 = along(apex, side, c - half);
    trace_head(side, apex, p0, p1, Vec2{(p0.x + p1.x) / 2, (p0.y + p1.y) / 2}, false);
    Strokes shape{sym, {}};
    shape.line(apex, p0);
    shape.line(apex, p1);
    shape.line(p0, p1);
    if (sym->sub_type == TERM_FILLED) hatch_lines(apex, p0, p1, &shape);
    if (!commit(d, count, shape.entries)) return -1;
    // The leader now stops at the apex instead of running through the triangle to its base.
    if (leader.line != nullptr) move_leader_end(leader, apex);
    return 0;
}

// ---- circles, crosses, squares

namespace {

// Four points on the circle of radius r about c at the fractions of a turn, joined first to
// second and third to fourth.
void two_strokes(const Vec2& c, double r, const double (&fractions)[4], Strokes* out)
{
    const double centre[3] = {c.x, c.y, 0.0};
    // Four points as x, y pairs; the order of the fractions decides which two are joined.
    double p[8];
    arc_points_2d(centre, r, 0.0, kPointSetTurn, 4, fractions, 2, 1, p);
    out->line(Vec2{p[0], p[1]}, Vec2{p[2], p[3]});
    out->line(Vec2{p[4], p[5]}, Vec2{p[6], p[7]});
}

// Opposite points of a turn are paired, so both strokes pass through the centre: 45 with 225 and
// 135 with 315 degrees here, 0 with 180 and 90 with 270 degrees for the axes.
const double kDiagonals[4] = {0.125, 0.625, 0.375, 0.875};
const double kAxes[4] = {0.0, 0.5, 0.25, 0.75};

} // namespace

int stroke_circle_symbol(GCO_Dimension2* d, int* count, GCO_Dimension2* symbols, int s)
{
    const GCO_Dim2_Term_Symbol* sym = symbol_of_kind(
        symbols, s, TERM_DOT, TERM_CIRCLE, "INFO : Symbol type (%d) is not CIRCLE or DOT\n");
    if (sym == nullptr || d == nullptr || count == nullptr) return -1;
    Vec2 c = sym->position;
    double r = sym->diam / 2.0;
    Strokes shape{sym, {}};
    shape.circle(c, r);
    if (sym->sub_type == TERM_CROSS_IN_CIRCLE) two_strokes(c, r, kDiagonals, &shape);
    if (sym->sub_type == TERM_INNER_CIRCLE) shape.circle(c, r / 2.0);
    // Filling is done with concentric circles of 0.1 to 0.9 of the radius inside the outer one.
    if (sym->sub_type == TERM_FILLED)
        for (int k = 1; k < kFilledCircles; ++k) shape.circle(c, 0.1 * k * r);
    return commit(d, count, shape.entries) ? 0 : -1;
}

int stroke_cross_symbol(GCO_Dimension2* d, int* count, GCO_Dimension2* symbols, int s)
{
    const GCO_Dim2_Term_Symbol* sym = symbol_of_kind(
        symbols, s, TERM_CROSS, TERM_CROSS, "INFO : Symbol type (%d) is not CROSS symbol\n");
    if (sym == nullptr || d == nullptr || count == nullptr) return -1;
    Strokes shape{sym, {}};
    // The length serves as radius, so each stroke is twice as long as the symbol's length.
    two_strokes(sym->position, sym->length, kDiagonals, &shape);
    return commit(d, count, shape.entries) ? 0 : -1;
}

int stroke_plus_symbol(GCO_Dimension2* d, int* count, GCO_Dimension2* symbols, int s)
{
    const GCO_Dim2_Term_Symbol* sym = symbol_of_kind(
        symbols, s, TERM_PLUS, TERM_PLUS, "INFO : Symbol type (%d) is not PLUS symbol\n");
    if (sym == nullptr || d == nullptr || count == nullptr) return -1;
    Strokes shape{sym, {}};
    two_strokes(sym->position, sym->length, kAxes, &shape);
    return commit(d, count, shape.entries) ? 0 : -1;
}

int stroke_square_symbol(GCO_Dimension2* d, int* count, GCO_Dimension2* symbols, int s)
{
    const GCO_Dim2_Term_Symbol* sym = symbol_of_kind(
        symbols, s, TERM_SQUARE, TERM_SQUARE, "INFO : Symbol type (%d) is not SQUARE symbol\n");
    if (sym == nullptr || d == nullptr || count == nullptr) return -1;
    Vec2 c = sym->position;
    double a = sym->diam / 2.0;
    int n = sym->sub_type == TERM_FILLED ? kFilledSquares : 1;
    Strokes shape{sym, {}};
    for (int j = 0; j < n; ++j) {
        // Half the side of square j, shrinking in equal steps. With a = 5 and ten squares it runs
        // 5, 4.5, ... 0.5; an unfilled square has n = 1 and h = a.
        double h = (n - j) * a / n;
        print_debug_message("INFO : square dist(orig) = %f, new (%f) - (%d of %d)\n", a, h, j, n);
        // The first corner is repeated at the end so that the loop of four lines closes the
        // square.
        Vec2 corners[5] = {{c.x - h, c.y + h},
                           {c.x + h, c.y + h},
                           {c.x + h, c.y - h},
                           {c.x - h, c.y - h},
                           {c.x - h, c.y + h}};
        for (int k = 0; k < 4; ++k) shape.line(corners[k], corners[k + 1]);
    }
    return commit(d, count, shape.entries) ? 0 : -1;
}

// Returns 0 in all cases: the strokers' results are not passed on, and a symbol that cannot be
// stroked does not hold up the ones after it.
int stroke_dim2_term_symbols(GCO_Dimension2* d, int* count, GCO_Dimension2* symbols, int g)
{
    if (d == nullptr || count == nullptr || d->graphics == nullptr || g < 0 || g >= d->ngraphics ||
        d->graphics[g] == nullptr)
        return 0;
    // The entry's list is read by value: the graphics array grows as symbols are stroked.
    std::vector<int> list(d->graphics[g]->term_symbols,
                          d->graphics[g]->term_symbols != nullptr
                              ? d->graphics[g]->term_symbols + d->graphics[g]->nsymbols
                              : d->graphics[g]->term_symbols);
    for (int s : list) {
        const GCO_Dim2_Term_Symbol* sym = symbol_at(symbols, s);
        if (sym == nullptr) continue;
        // A symbol that already has graphics of its own is skipped, so it is not drawn a second
        // time.
        if (sym->ngraphics != 0) {
            print_info_message("INFO : Symbol %d is already graphics (ngra = %d)\n", s,
                               sym->ngraphics);
            continue;
        }
        switch (sym->type) {
        case TERM_ARROW:
        case TERM_DOUBLE_ARROW: stroke_arrow_symbol(d, count, symbols, s); break;
        case TERM_CROSS: stroke_cross_symbol(d, count, symbols, s); break;
        case TERM_DOT:
        case TERM_CIRCLE: stroke_circle_symbol(d, count, symbols, s); break;
        case TERM_TRIANGLE: stroke_triangle_symbol(d, count, symbols, s); break;
        case TERM_PLUS: stroke_plus_symbol(d, count, symbols, s); break;
        case TERM_SQUARE: stroke_square_symbol(d, count, symbols, s); break;
        default:
            print_info_message("INFO : Unsupported termination symbol %d type %d for stroking\n", s,
                               sym->type);
            break;
        }
    }
    return 0;
}

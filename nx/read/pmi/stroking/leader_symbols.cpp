// Leaders of stroked labels and GD&T symbols from NX's label or GD&T symbol information.
#include "nx/read/pmi/stroking/leader_symbols.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <limits>
#include <numbers>

#include "addin/options/addin_settings.h"
#include "gco/drafting/dim2_helpers.h"
#include "gco/store/curve_records.h"
#include "gco/store/drafting_records.h"
#include "gco/store/gco_header.h"
#include "gco/store/memory/store_memory.h"
#include "gco/store/tables/create_modes.h"
#include "gco/store/tables/drafting_codes.h"
#include "geometry/curves/curve_intersect.h"
#include "maths/vecmath.h"
#include "nx/read/display_props.h"
#include "nx/read/pmi/stroking/view_orientation.h"
#include "nx/read/reader_environment.h"
#include "nx/read/reader_state.h"
#include "nx/write/drafting/dim2_graphics.h"
#include "nx/write/drafting/drf_indices.h"
#include "platform/nx/nx_open.h"
#include "runtime/messages.h"

namespace {

namespace NXA = NXOpen::Annotations;

// Shared by leader lines, the all-around circle and leader symbols, so that all three carry the
// same width value.
constexpr double LEADER_WIDTH = -1.0;
// Offsets of the colour, font and density of an item's three preferences.
constexpr int STYLE_COLOUR = 0;
constexpr int STYLE_FONT = 1;
constexpr int STYLE_DENSITY = 2;
constexpr int ALL_AROUND_ON = 1;
// Together with LEADER_LINES_OF_ALL_AROUND this describes a leader of two segments with one line
// in each; wants_all_around tests both.
constexpr int LEADER_SEGMENTS_OF_ALL_AROUND = 2;
constexpr int LEADER_LINES_OF_ALL_AROUND = 2;
constexpr int LEADER_LINES_FOR_CIRCLE = 2;
// Written over the record's sub_type as soon as attach_symbols has added at least one symbol.
constexpr int RECORD_SUB_TYPE_WITH_SYMBOLS = -1;

// A null graphic counts as no leader line. The all-around circle has the leader role but arc
// geometry, so it is passed over here and by each search built on this test.
bool is_leader_line(const GCO_Dim2_Graphics* g)
{
    return g != nullptr && g->type == DIM2_ROLE_LEADER && g->sub_type == DIM2_GEOM_LINE;
}

// --- Termination symbols from NX's leader symbol types.

// The sub-type a type takes from the filled flag.
constexpr int VARIANT_BY_FILL = -2;
// Filled, else open (the triangle).
constexpr int VARIANT_FILLED_OR_OPEN = -3;
// sub_type holds either a real TERM_ value or one of the two negative markers above, which
// symbol_kind replaces. The markers must therefore stay distinct from every TERM_ sub-type.
struct Symbol_Kind {
    int type;
    int sub_type;
};
// Also the length of SYMBOL_KINDS, so the range check in symbol_kind and the table have to grow
// together.
constexpr int NX_LEADER_SYMBOL_TYPES = 16; // 1..15; 0 gives none
constexpr Symbol_Kind NO_SYMBOL = {TERM_UNDEFINED, TERM_VARIANT_NONE};
// By NX's symbol type (the index).
constexpr Symbol_Kind SYMBOL_KINDS[NX_LEADER_SYMBOL_TYPES] = {
    NO_SYMBOL,
    {TERM_ARROW, VARIANT_BY_FILL},
    {TERM_ARROW, TERM_OPEN},
    {TERM_X, TERM_VARIANT_NONE},
    {TERM_DOT, VARIANT_BY_FILL},
    {TERM_ARROW, TERM_OPEN},
    NO_SYMBOL,
    {TERM_TRIANGLE, VARIANT_FILLED_OR_OPEN},
    {TERM_ARROW, VARIANT_BY_FILL},
    {TERM_DOUBLE_ARROW, VARIANT_BY_FILL},
    {TERM_DOUBLE_ARROW, VARIANT_BY_FILL},
    {TERM_DOUBLE_ARROW, TERM_OPEN},
    {TERM_INTEGRAL, TERM_OPEN},
    {TERM_SQUARE, TERM_OPEN},
    {TERM_UPPER_HALF_ARROW, TERM_OPEN},
    {TERM_LOWER_HALF_ARROW, TERM_OPEN},
};

// Looks the type up and settles its sub-type from the filled flag. Type 1 gives TERM_ARROW with
// TERM_FILLED when filled and TERM_CLOSED when not; type 7 unfilled gives TERM_TRIANGLE with
// TERM_OPEN. Types 0 and 6, and types outside the table, return false.
bool symbol_kind(int nx_type, bool filled, Symbol_Kind* kind)
{
    if (nx_type < 0 || nx_type >= NX_LEADER_SYMBOL_TYPES) return false;
    *kind = SYMBOL_KINDS[nx_type];
    // *kind has already been overwritten at this point, so a caller must not use it after false.
    if (kind->type == TERM_UNDEFINED) return false;
    if (kind->sub_type == VARIANT_BY_FILL) kind->sub_type = filled ? TERM_FILLED : TERM_CLOSED;
    if (kind->sub_type == VARIANT_FILLED_OR_OPEN) kind->sub_type = filled ? TERM_FILLED : TERM_OPEN;
    return true;
}

// The angle folded into [0, pi] the way the symbols' angles always were: one turn off, then one
// half turn off, then one half turn on.
double fold_angle(double a)
{
    constexpr double pi = std::numbers::pi;
    if (a > 2 * pi) a -= 2 * pi;
    if (a > pi) a -= pi;
    if (a < 0) a += pi;
    return a;
}

// atan of n / d, a vertical line's +-pi/2 taken from the signs without dividing; NaN (matching
// nothing) for a line of no length.
double slope_angle(double n, double d)
{
    if (d != 0) return std::atan(n / d);
    // A comparison with NaN is false, so a zero-length line fails both tests in along_angle and is
    // left to the pass that ignores the angle.
    if (n == 0) return std::numeric_limits<double>::quiet_NaN();
    return std::copysign(std::numbers::pi / 2, n) * std::copysign(1.0, d);
}

// Compares slopes without regard to the line's direction. r1 is folded up to non-negative and r2
// is left as atan gives it, so a line sloping at -pi / 4 matches c at 3 pi / 4 through r1. c is
// expected to come from fold_angle.
bool along_angle(const Dim2_Line& l, double c)
{
    double r1 = slope_angle(l.end.y - l.start.y, l.end.x - l.start.x);
    if (r1 < 0) r1 += std::numbers::pi;
    const double r2 = slope_angle(l.start.y - l.end.y, l.start.x - l.end.x);
    return std::fabs(r1 - c) < LEADER_SYMBOL_ANGLE_TOL ||
           std::fabs(r2 - c) < LEADER_SYMBOL_ANGLE_TOL;
}

// The best line end so far: its index in the record's graphics, which end it is, and its distance.
// best stays -1 until a line beats the starting distance, which find_symbol_line sets before the
// first pass.
struct Symbol_Search {
    int best = -1;
    int location = TERM_AT_UNDEFINED;
    double distance = 0;
};

// Updates *s with a nearer line end among the leader lines from index first onwards. The
// comparisons are strict, so on equal distances the earlier line is kept, and a point equally far
// from both ends of a line takes its start.
void search_pass(const GCO_Dimension2& d, int first, Vec2 p, bool along, double c, Symbol_Search* s)
{
    for (int i = first; i < d.ngraphics; ++i) {
        const GCO_Dim2_Graphics* g = d.graphics[i];
        if (!is_leader_line(g)) continue;
        const Dim2_Line& line = g->dim_graphics.dim_line;
        if (along && !along_angle(line, c)) continue;
        const double l = std::hypot(p.x - line.start.x, p.y - line.start.y);
        const double m = std::hypot(p.x - line.end.x, p.y - line.end.y);
        // If the end is within the current distance but no nearer than the start, the start is
        // within it too, so the else branch still catches the line.
        if (m < s->distance && m < l) {
            *s = {i, TERM_AT_END, m};
        } else if (l < s->distance) {
            *s = {i, TERM_AT_START, l};
        }
    }
}

double model_unit_factor()
{
    // A factor of zero or below falls back to 1, because find_symbol_line divides by this value.
    return part_units_factor > 0 ? part_units_factor : 1.0;
}

// The nearest leader line end: lines along the angle first, then every line, the best distance
// carried over. False when none lies within the reach.
bool find_symbol_line(const GCO_Dimension2& d, int first, Vec2 p, double c, double size,
                      Symbol_Search* s)
{
    const double reach = LEADER_SYMBOL_REACH_MM / model_unit_factor();
    // The starting distance acts as a limit that scales with the symbol size: a line end at or
    // beyond it is not recorded at all. The fixed reach is a second, separate limit.
    s->distance = size * LEADER_SYMBOL_SEARCH_FACTOR;
    for (const bool along : {true, false}) {
        search_pass(d, first, p, along, c, s);
        // An aligned line within reach ends the search even if a line in another direction is
        // nearer. If the aligned best lies beyond the reach, the second pass has to beat that
        // distance, and the result is tested again.
        if (s->best >= 0 && s->distance <= reach) return true;
    }
    return false;
}

// Builds a symbol that is not yet in any record; the caller owns it until append_leader_symbol
// takes it. Returns null when memory runs out, which append_leader_symbol handles.
GCO_Dim2_Term_Symbol* new_leader_symbol(const Symbol_Kind& kind, const Symbol_Search& s,
                                        const GCO_Dim2_Graphics& line, Vec2 p, double angle,
                                        double size)
{
    auto* t = static_cast<GCO_Dim2_Term_Symbol*>(gco_calloc(1, sizeof(GCO_Dim2_Term_Symbol)));
    if (t == nullptr) return nullptr;
    t->type = kind.type;
    t->sub_type = kind.sub_type;
    // The link to the line is an index into the record's graphics, so reordering or removing
    // graphics later would make it point at another one.
    t->assoc_graphics = s.best;
    t->location = s.location;
    t->visible = DRAFT_YES;
    t->length = t->diam = size;
    // Radians to degrees, 4 atan(1) being pi: pi / 2 is stored as 90. This is the angle as given,
    // not the folded one used for the search.
    t->angle = angle * 180.0 / (4.0 * std::atan(1.0));
    t->symbol_in = TERM_POINTS_IN;
    t->colour = t->int_colour = line.colour;
    t->line_font = LINE_FONT_SOLID;
    t->line_density = LINE_DENSITY_NORMAL;
    t->line_width = LEADER_WIDTH;
    t->position = p;
    return t;
}

// The symbol, its index for the line and room in the record's list, all made before any is
// given: memory running out leaves the record as it was.
int append_leader_symbol(GCO_Dimension2* d, const Symbol_Search& s, GCO_Dim2_Term_Symbol* t)
{
    auto* index = static_cast<int32_t*>(gco_calloc(1, sizeof(int32_t)));
    auto* symbols = static_cast<GCO_Dim2_Term_Symbol**>(gco_realloc(
        d->term_symbols, (static_cast<size_t>(d->nsymbols) + 1) * sizeof(GCO_Dim2_Term_Symbol*)));
    // Stored before the failure check because a successful realloc may have moved the list and
    // released the old block. The spare slot does no harm, as nsymbols has not changed.
    if (symbols != nullptr) d->term_symbols = symbols;
    if (t == nullptr || index == nullptr || symbols == nullptr) {
        gco_free(t);
        gco_free(index);
        return -1;
    }
    GCO_Dim2_Graphics* line = d->graphics[s.best];
    // The symbol's index is the count before it is raised: with 3 symbols present the list gets
    // room for 4, the line stores index 3 and nsymbols becomes 4.
    index[0] = d->nsymbols;
    line->nsymbols = 1;
    line->term_symbols = index;
    d->term_symbols[d->nsymbols++] = t;
    return 0;
}

// --- The all-around circle.

const GCO_Dim2_Subtext* first_subtext(const GCO_Dimension2& d)
{
    if (d.ntext < 1 || d.text == nullptr || d.text[0] == nullptr) return nullptr;
    const Gco_char_block2& t = *d.text[0];
    if (t.nstxt < 1 || t.stxt == nullptr) return nullptr;
    return t.stxt[0];
}

// The tolerance applies to x and y separately, so points match within a square, not a circle.
bool same_point(Vec2 a, Vec2 b)
{
    return std::fabs(a.x - b.x) < LEADER_JOINT_TOL && std::fabs(a.y - b.y) < LEADER_JOINT_TOL;
}

// The last two leader lines, A the later.
bool last_two_leader_lines(const GCO_Dimension2& d, const Dim2_Line** a, const Dim2_Line** b)
{
    *a = *b = nullptr;
    for (int i = d.ngraphics - 1; i >= 0; --i) {
        if (!is_leader_line(d.graphics[i])) continue;
        const Dim2_Line* l = &d.graphics[i]->dim_graphics.dim_line;
        if (*a == nullptr) {
            *a = l;
        } else {
            *b = l;
            return true;
        }
    }
    return false;
}

// --- The datum feature leader check.

GCO_String* two_point_string(double x0, double y0, double x1, double y1)
{
    const double points[6] = {x0, y0, 0, x1, y1, 0};
    return create_string(GCO_STRING_POINT_ARRAY, 2, points, GCO_STRING_END);
}

// The frame edges a vertical leader crosses (lower raised, upper lowered) or a horizontal one
// (left moved right, right moved left), each moved into the box.
void frame_edges(const double* x, bool vertical, GCO_String** e1, GCO_String** e2)
{
    constexpr double in = DATUM_FRAME_EDGE_INSET;
    if (vertical) {
        *e1 = two_point_string(x[0], x[1] + in, x[2], x[3] + in);
        *e2 = two_point_string(x[4], x[5] - in, x[6], x[7] - in);
    } else {
        *e1 = two_point_string(x[0] + in, x[1], x[4] + in, x[5]);
        *e2 = two_point_string(x[6] - in, x[7], x[2] - in, x[3]);
    }
}

bool strings_meet(GCO_String* a, GCO_String* b)
{
    // A string that could not be made counts as not meeting, so a failure here leaves the leader
    // as drawn.
    if (a == nullptr || b == nullptr) return false;
    int count = 0;
    double* pa = nullptr;
    double* pb = nullptr;
    const int rc =
        intersect_curves(a, GCO_STRING, b, GCO_STRING, DATUM_FRAME_MEET_TOL, &count, &pa, &pb);
    // The intersection arrays are not needed, just their count, but they must be released on every
    // outcome; starting them at null makes this valid when none were returned.
    std::free(pa);
    std::free(pb);
    return rc == 0 && count > 0;
}

// Whether the leader line runs into the frame; false for a line neither vertical nor
// horizontal.
bool leader_meets_frame(const Dim2_Line& l, const double* box)
{
    // Vertical is tested first, so a line shorter than the tolerance in both directions is treated
    // as vertical.
    const bool vertical = std::fabs(l.start.x - l.end.x) < LEADER_JOINT_TOL;
    if (!vertical && std::fabs(l.start.y - l.end.y) >= LEADER_JOINT_TOL) return false;
    GCO_String* leader = two_point_string(l.start.x, l.start.y, l.end.x, l.end.y);
    GCO_String* e1 = nullptr;
    GCO_String* e2 = nullptr;
    frame_edges(box, vertical, &e1, &e2);
    const bool meets = strings_meet(leader, e1) || strings_meet(leader, e2);
    free_string(&leader);
    free_string(&e1);
    free_string(&e2);
    return meets;
}

// --- Associated points in the annotation's plane.

constexpr int PLANE_CHECK_NO_PLANE = -1;
// These values are also what check_pmi_planar_assoc_objects returns: 1 in plane, 0 off plane, -1
// when there is no annotation or no plane.
constexpr int PLANE_CHECK_OFF = 0;
constexpr int PLANE_CHECK_IN = 1;

void log_matrix(const NXOpen::Matrix3x3& m)
{
    print_debug_message("INFO Ann matrix\n");
    print_debug_message(" %f %f %f\n", m.Xx, m.Xy, m.Xz);
    print_debug_message(" %f %f %f\n", m.Yx, m.Yy, m.Yz);
    print_debug_message(" %f %f %f\n", m.Zx, m.Zy, m.Zz);
}

// Whether the pick point lies off the plane through q of normal n (logged when it does); a point
// at the origin stands for none.
bool pick_point_off_plane(const NXOpen::Point3d& pick, const double q[3], const double n[3])
{
    const double p[3] = {pick.X, pick.Y, pick.Z};
    print_debug_message("INFO : assocPt = (%f %f %f)\n", p[0], p[1], p[2]);
    if (vec_length({p[0], p[1], p[2]}) < LEADER_ASSOC_POINT_MIN) return false;
    double x[3] = {0, 0, 0};
    // Sends a line from the pick point along the normal, so x is the foot of the perpendicular and
    // dist the true distance to the plane. With normal (0, 0, 1), a plane at z = 5 and a pick at
    // (1, 2, 7), x is (1, 2, 5) and dist is 2. A failed intersection counts as not off the plane.
    if (intersect_line_plane(p, n, q, n, x) != 0) return false;
    const double dist = vec_length({p[0] - x[0], p[1] - x[1], p[2] - x[2]});
    if (dist <= LEADER_ASSOC_PLANE_TOL) return false;
    print_debug_message("INFO : Arrow point is not in plane of PMI (dist = %f)\n", dist);
    return true;
}

// The check itself; *result holds the answer so far when NX throws.
void check_assoc_points(tag_t tag, int* result)
{
    auto* a = dynamic_cast<NXA::Annotation*>(NXOpen::NXObjectManager::Get(tag));
    if (a == nullptr) {
        *result = PLANE_CHECK_NO_PLANE;
        return;
    }
    const NXOpen::Point3d origin = a->AnnotationOrigin();
    NXOpen::Xform* plane = a->AnnotationPlane();
    if (plane == nullptr) {
        *result = PLANE_CHECK_NO_PLANE;
        return;
    }
    const NXOpen::Matrix3x3 m = plane->Orientation();
    log_matrix(m);
    // The third row of the orientation matrix is the plane's normal, and the annotation origin
    // serves as the point on the plane.
    const double n[3] = {m.Zx, m.Zy, m.Zz};
    const double q[3] = {origin.X, origin.Y, origin.Z};
    const int count = a->NumberOfAssociativities();
    // NX numbers associativities from 1. The loop runs on after a point is found off the plane so
    // that each pick point is logged; the result is not set back to in-plane.
    for (int i = 1; i <= count; ++i)
        if (pick_point_off_plane(a->GetAssociativity(i)->PickPoint(), q, n))
            *result = PLANE_CHECK_OFF;
}

// --- The leader stage.

bool leader_drawn(const Stroked_Leader& l)
{
    return l.nsegments >= 1 && l.nsegments <= LEADER_SEGMENTS_MAX && l.segments != nullptr &&
           l.type >= 0 && l.type <= LEADER_TYPE_CODE_MAX;
}

// The leader's lines; *sum grows by the segment's line count for each line drawn (the
// all-around test counts that way). -1 when a line could not be added.
int draw_leader(GCO_Dimension2* d, const Stroked_Leader& l, const int* mpi, int* sum)
{
    for (int s = 0; s < l.nsegments; ++s) {
        const Stroked_Leader_Segment& seg = l.segments[s];
        if (seg.nlines > 0 && seg.lines == nullptr) return -1;
        for (int k = 0; k < seg.nlines; ++k) {
            if (add_leader_line_to_dim2(d, seg.lines, k, mpi) != 0) return -1;
            *sum += seg.nlines;
        }
    }
    return 0;
}

// As sum adds a segment's line count once per line, a segment of n lines adds n * n. Two segments
// therefore give 2 just when each has one line (1 + 1); segments of two and one lines give 4 + 1 =
// 5.
bool wants_all_around(const Label_Leader_Input& in, const Stroked_Leader& l, int sum)
{
    if (in.nleaders != 1 || sum != LEADER_LINES_OF_ALL_AROUND ||
        l.nsegments != LEADER_SEGMENTS_OF_ALL_AROUND)
        return false;
    // The record's own flag is read first, and the shape tests above come before both, so the NX
    // builder in is_all_around_leader is created just when nothing cheaper has decided.
    return in.mpi[DRF_I_GDT_ALL_AROUND] == ALL_AROUND_ON || is_all_around_leader(in.tag) == 1;
}

// Runs after each leader with the whole symbol list. A symbol whose line is not drawn yet finds
// nothing and is tried again after the next leader; one whose nearest line already has a symbol is
// refused. Those refusals are expected, so the return value is ignored.
void attach_symbols(GCO_Dimension2* d, const Label_Leader_Input& in,
                    const Leader_Reorient& reorient)
{
    const int s = d->nsymbols;
    for (int i = 0; i < in.nsymbols; ++i) {
        const Stroked_Leader_Symbol& y = in.symbols[i];
        attach_leader_symbol_to_dim2(d, in.first_graphic, y.position, y.type, y.filled, y.angle,
                                     y.size);
    }
    if (d->nsymbols == s) return;
    d->sub_type = RECORD_SUB_TYPE_WITH_SYMBOLS;
    // s is the symbol count on entry, so symbols from earlier calls are not turned a second time.
    if (reorient.on) reorient_dim2_symbols(d, s, d->nsymbols, reorient.transpose, reorient.view);
}

int draw_one_leader(GCO_Dimension2* d, const Label_Leader_Input& in, const Stroked_Leader& l,
                    const Leader_Reorient& reorient)
{
    // Marks where this leader's graphics begin. The reorientation covers f up to the new count,
    // which includes the all-around circle, and leaves earlier leaders alone.
    const int f = d->ngraphics;
    if (leader_drawn(l)) {
        int sum = 0;
        if (draw_leader(d, l, in.mpi, &sum) != 0) return -1;
        // The result is not checked: a circle that cannot be made does not fail the leader.
        if (wants_all_around(in, l, sum)) add_all_around_circle_to_dim2(d);
    }
    if (reorient.on && d->ngraphics > f)
        reorient_dim2_graphics(d, f, d->ngraphics, reorient.transpose, reorient.view);
    // Skipped when the arrows have already given symbols, which would otherwise be added twice.
    if (in.symbols != nullptr && in.nsymbols > 0 && !in.arrows_gave_symbols)
        attach_symbols(d, in, reorient);
    return 0;
}

} // namespace

int add_leader_line_to_dim2(GCO_Dimension2* record, const double* points, int index, const int* mpi)
{
    if (record == nullptr || points == nullptr || mpi == nullptr || index < 0) return -1;
    const double* p = points + static_cast<size_t>(index) * LEADER_LINE_DOUBLES;
    Dim2_Graphic_Style style;
    style.colour = ug_colour_to_rgb(mpi[DRF_I_ARROW_HEAD_1_STYLE + STYLE_COLOUR]);
    style.line_font = mpi[DRF_I_ARROW_HEAD_1_STYLE + STYLE_FONT];
    style.line_density = mpi[DRF_I_ARROW_HEAD_1_STYLE + STYLE_DENSITY];
    style.line_width = LEADER_WIDTH;
    GCO_Dim2_Graphics* g = append_dim2_graphic(record, DIM2_ROLE_LEADER, DIM2_GEOM_LINE, style);
    if (g == nullptr) return -1;
    // Each end is stored as x, y, z; elements 2 and 5 are z and are dropped for the plane drawing.
    g->dim_graphics.dim_line = {{p[0], p[1]}, {p[3], p[4]}};
    return 0;
}

// Returns 1 when some leader of the feature control frame ends in the all-around terminator. A tag
// of another kind, a missing work part and an NX exception raised while reading give 0.
int is_all_around_leader(tag_t tag)
{
    if (nx_read_tracing()) print_debug_message("DEBG : Begin is_all_around_leader\n");
    int result = 0;
    // Declared outside the try block so that it can still be destroyed after an exception.
    NXA::PmiFeatureControlFrameBuilder* builder = nullptr;
    try {
        auto* fcf = dynamic_cast<NXA::Fcf*>(NXOpen::NXObjectManager::Get(tag));
        NXOpen::Part* part = NXOpen::Session::GetSession()->Parts()->Work();
        if (fcf != nullptr && part != nullptr)
            builder = part->Annotations()->CreatePmiFeatureControlFrameBuilder(fcf);
        NXA::LeaderDataList* leaders = builder != nullptr && builder->Leader() != nullptr
                                           ? builder->Leader()->Leaders()
                                           : nullptr;
        const int n = leaders != nullptr ? leaders->Length() : 0;
        for (int i = 0; i < n && result != 1; ++i) {
            NXA::LeaderData* l = leaders->FindItem(i);
            if (l != nullptr && l->TerminatorType() == NXA::LeaderData::LeaderTypeAllAround)
                result = 1;
        }
    } catch (const NXOpen::NXException& e) {
        std::cout << "ERROR : Exception thrown in 'is_all_around_leader' for draft aid tag " << tag
                  << " Message : " << e.Message() << " Code : " << e.ErrorCode() << std::endl;
    } catch (...) {
        std::cout << "ERROR : Unknown Exception thrown for draft aid Tag in "
                     "'is_all_around_leader'"
                  << tag << std::endl;
    }
    // The builder is used just for reading: it is destroyed without a commit, so the frame is not
    // edited.
    if (builder != nullptr) builder->Destroy();
    if (nx_read_tracing()) print_debug_message("DEBG : End is_all_around_leader [%d]\n", result);
    return result;
}

// Draws the circle at the joint of exactly two leader lines, taking its colour and size from the
// first subtext. Returns -1 and adds nothing when the text or the two lines are missing.
int add_all_around_circle_to_dim2(GCO_Dimension2* record)
{
    if (record == nullptr) return -1;
    const GCO_Dim2_Subtext* sub = first_subtext(*record);
    if (sub == nullptr) return -1;
    int leaders = 0, frames = 0, lines = 0, others = 0;
    count_dim2_graphics(record, &leaders, &frames, &lines, &others);
    const Dim2_Line* a = nullptr;
    const Dim2_Line* b = nullptr;
    if (leaders != LEADER_LINES_FOR_CIRCLE || !last_two_leader_lines(*record, &a, &b)) return -1;
    // With a from (10, 0) to (20, 5) and b from (0, 0) to (10, 0), a's start equals b's end and
    // the joint is (10, 0). If a's start matches neither end of b, a's end is taken without a
    // further test.
    const Vec2 joint =
        same_point(a->start, b->start) || same_point(a->start, b->end) ? a->start : a->end;
    Dim2_Graphic_Style style;
    style.colour = sub->params.colour;
    style.line_width = LEADER_WIDTH;
    GCO_Dim2_Graphics* g = append_dim2_graphic(record, DIM2_ROLE_LEADER, DIM2_GEOM_ARC, style);
    if (g == nullptr) return -1;
    g->dim_graphics.dim_arc = {joint, sub->params.height / ALL_AROUND_RADIUS_DIVISOR, 0.0,
                               ALL_AROUND_END_ANGLE};
    return 0;
}

// Ties the symbol to the nearest leader line end at or after graphic first. Returns -1 with the
// record's symbols unchanged when the type gives no symbol, no line is near enough, the line is
// taken or memory runs out.
int attach_leader_symbol_to_dim2(GCO_Dimension2* record, int first, const double position[3],
                                 int type, int filled, double angle, double size)
{
    if (record == nullptr || position == nullptr || first < 0) return -1;
    Symbol_Kind kind{};
    if (!symbol_kind(type, filled != 0, &kind)) return -1;
    const Vec2 p = {position[0], position[1]};
    Symbol_Search s;
    if (!find_symbol_line(*record, first, p, fold_angle(angle), size, &s)) return -1;
    const GCO_Dim2_Graphics& line = *record->graphics[s.best];
    // A line holds one symbol here. This also stops a repeated offer of the same symbol from
    // adding a duplicate.
    if (line.nsymbols > 0) {
        print_debug_message("INFO : Symbol already attached to leader %d\n", s.best);
        return -1;
    }
    return append_leader_symbol(record, s, new_leader_symbol(kind, s, line, p, angle, size));
}

int check_pmi_planar_assoc_objects(tag_t tag)
{
    // Starts as in-plane, so an annotation with a plane but no associativities passes. After an
    // exception the answer reached so far is returned.
    int result = PLANE_CHECK_IN;
    if (nx_read_tracing()) print_debug_message("DEBG : Begin check_pmi_planar_assoc_objects\n");
    try {
        check_assoc_points(tag, &result);
    } catch (const NXOpen::NXException& e) {
        std::cout << "ERROR : Exception thown in 'check_pmi_planar_assoc_objects' for tag " << tag
                  << " Message : " << e.Message() << " Code : " << e.ErrorCode() << std::endl;
    } catch (...) {
        std::cout << "ERROR : Unknown Exception thown for PMI Tag in "
                     "'check_pmi_planar_assoc_objects'"
                  << tag << std::endl;
    }
    if (nx_read_tracing())
        print_debug_message("DEBG : End check_pmi_planar_assoc_objects [%d]\n", result);
    return result;
}

// Stops at the first leader that fails and returns -1, leaving earlier leaders in the record.
// Symbols are handled per leader, so with no leaders none are attached.
int add_label_leaders_to_dim2(GCO_Dimension2* record, const Label_Leader_Input& in,
                              const Leader_Reorient& reorient)
{
    if (record == nullptr || in.mpi == nullptr || in.nleaders < 0 ||
        (in.nleaders > 0 && in.leaders == nullptr) || in.first_graphic < 0)
        return -1;
    for (int i = 0; i < in.nleaders; ++i)
        if (draw_one_leader(record, in, in.leaders[i], reorient) != 0) return -1;
    return 0;
}

// Returns the number of leader lines collapsed, 0 when the check does not apply, or -1 for a null
// record. box must hold the eight corner values that frame_edges reads.
int check_datum_feature_leaders(GCO_Dimension2* record, const double* box)
{
    if (record == nullptr) return -1;
    if (!addin_options.view.check_leaders || box == nullptr ||
        record->dim_type != DIM2_DATUM_FEATURE)
        return 0;
    int collapsed = 0;
    for (int i = 0; i < record->ngraphics; ++i) {
        GCO_Dim2_Graphics* g = record->graphics[i];
        if (!is_leader_line(g)) continue;
        Dim2_Line& l = g->dim_graphics.dim_line;
        if (!leader_meets_frame(l, box)) continue;
        // The line is reduced to a point and not removed, so the indices that symbols and lines
        // keep of each other remain valid.
        l.start = l.end;
        ++collapsed;
        print_debug_message("INFO : Overlapping leader with datum frame - deleted\n");
    }
    return collapsed;
}

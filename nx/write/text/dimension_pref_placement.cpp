// Where the text and arrows of a dimension2 sit: arrows in or out, the side the leader leaves
// the text from, and which extension lines show.
#include <algorithm>

#include "geometry/curves/curve_inversion.h"
#include "nx/write/drafting/drf_indices.h"
#include "nx/write/text/dimension_pref_steps.h"
#include "nx/write/utilities/nx_write_utilities.h"

namespace {

// Turns the survey results in the state into entries of the integer and real preference arrays,
// which mpi and mpr must already point at. The leader, or without one the first dimension line, is
// compared with a reference coordinate along x or y to pick the leader's side. The extension
// display follows from how many extension lines and arcs were counted and, for a single line, from
// which visible symbol lies nearer to it. Several cases leave the value already in the array
// untouched.
constexpr int PLANE_DIMENSION = 2;

bool is_line(const GCO_Dim2_Graphics* g)
{
    return g != nullptr && g->sub_type == DIM2_GEOM_LINE;
}

double coordinate(const Vec2& p, int axis)
{
    return axis == 0 ? p.x : p.y;
}

// The coordinate the leader is judged against: the text's anchor, else the first symbol's
// position; false when there is neither.
bool reference(const Dim2_Pref_State& s, int axis, double* v, bool* from_text)
{
    const GCO_Dimension2* d = s.d;
    *from_text = d->ntext > 0 && d->text != nullptr && d->text[0] != nullptr;
    if (*from_text) {
        const Gco_char_block2* t = d->text[0];
        const GCO_Dim2_Subtext* st = t->nstxt > 0 && t->stxt != nullptr ? t->stxt[0] : nullptr;
        if (st != nullptr && st->origin_in_use == DIM2_ORIGIN_ABSOLUTE) {
            *v = coordinate(st->origin, axis);
        } else {
            *v = axis == 0 ? t->origin.x : t->origin.y;
        }
        return true;
    }
    const GCO_Dim2_Term_Symbol* first = dim_prefs_symbol(s, 0);
    if (first == nullptr) return false;
    *v = coordinate(first->position, axis);
    return true;
}

// Right when the line lies beyond v (strictly when a text gives v).
int side_of(const Dim2_Line& l, int axis, double v, bool strict)
{
    const double a = coordinate(l.start, axis), b = coordinate(l.end, axis);
    // Both ends must lie beyond v, so a line that straddles it counts as left: ends 10 and 30
    // against v = 20 give left.
    const bool right = strict ? (a > v && b > v) : (a >= v && b >= v);
    return right ? DRF_LEADER_RIGHT : DRF_LEADER_LEFT;
}

int leader_side(const Dim2_Pref_State& s, const GCO_Dim2_Graphics* g, int axis, int current)
{
    if (!is_line(g)) return DRF_LEADER_LEFT;
    double v = 0.0;
    bool from_text = false;
    // Without a text or a symbol there is nothing to compare with, so the preference keeps its
    // value.
    if (!reference(s, axis, &v, &from_text)) return current;
    const Dim2_Line& l = g->dim_graphics.dim_line;
    int side = side_of(l, axis, v, from_text && g->type == DIM2_ROLE_LEADER);
    const GCO_Dim2_Graphics* further = dim_prefs_graphic(s, s.further_leader);
    if (from_text && g->type == DIM2_ROLE_LEADER && is_line(further)) {
        const double a = coordinate(l.start, axis), b = coordinate(l.end, axis);
        // When the text lies within the leader's own span, the leader's ends cannot tell the side,
        // so the start of the further leader decides: leader 10 to 30, text at 20 and further
        // start at 40 give right.
        if (v >= std::min(a, b) && v <= std::max(a, b)) {
            const double start = coordinate(further->dim_graphics.dim_line.start, axis);
            side = start > v ? DRF_LEADER_RIGHT : DRF_LEADER_LEFT;
        }
    }
    return side;
}

void set_leader_orientation(Dim2_Pref_State& s)
{
    const GCO_Dim2_Graphics* leader = dim_prefs_graphic(s, s.leader);
    const GCO_Dim2_Graphics* line =
        leader != nullptr ? leader : dim_prefs_graphic(s, s.dim_line[0]);
    if (line != nullptr && s.mark != DIM2_DIRECTION_OTHER) {
        const int axis = s.mark == DIM2_DIRECTION_X_AXIS ? 0 : 1;
        int& mpi = s.mpi[DRF_I_LEADER_ORIENTATION];
        mpi = leader_side(s, line, axis, mpi);
    }
    if (leader == nullptr) return;
    // With no extension line to style it, extension 1 takes the leader's colour; set_styles later
    // replaces this if there is a dimension line.
    if (s.ext_line[0] < 0)
        map_catia_colour(NX_COLOUR_KIND_RGB, leader->colour, &s.mpi[DRF_I_EXTENSION_1_STYLE]);
    if (s.lines[DIM2_ROLE_LEADER] == 1) s.mpr[DRF_R_STUB_SIZE] = 0.0;
}

double distance_to_line(const Dim2_Line& l, const Vec2& p)
{
    const double a[2] = {l.start.x, l.start.y}, b[2] = {l.end.x, l.end.y}, q[2] = {p.x, p.y};
    double foot[2], t = 0.0, d = 0.0;
    project_point_to_segment(a, b, q, PLANE_DIMENSION, foot, &t, &d);
    return d;
}

void set_extension_display(Dim2_Pref_State& s)
{
    const int n = s.lines[DIM2_ROLE_EXTENSION] + s.arcs[DIM2_ROLE_EXTENSION];
    int& mpi = s.mpi[DRF_I_EXTENSION_DISPLAY];
    if (n == 2) mpi = DRF_EXTENSION_BOTH;
    // Counts other than 1 and 2 leave the display as it was read from NX.
    if (n != 1) return;
    mpi = DRF_EXTENSION_FIRST;
    const GCO_Dim2_Graphics* e = dim_prefs_graphic(s, s.ext_line[0]);
    if (!is_line(e) || s.visible_count != 2) return;
    const GCO_Dim2_Term_Symbol* first = dim_prefs_symbol(s, s.visible[0]);
    const GCO_Dim2_Term_Symbol* second = dim_prefs_symbol(s, s.visible[1]);
    const Dim2_Line& l = e->dim_graphics.dim_line;
    // The line goes with the symbol nearer to it: distances 50 and 0 show the second extension
    // line, and a tie keeps the first.
    if (distance_to_line(l, first->position) > distance_to_line(l, second->position))
        mpi = DRF_EXTENSION_SECOND;
}

} // namespace

void set_dim2_placement_prefs(Dim2_Pref_State& s)
{
    // With DIM_PREFS_NO_DIRECTION neither test holds and the placement stays as it was.
    if (s.direction == TERM_POINTS_IN) s.mpi[DRF_I_PLACEMENT] = DRF_PLACEMENT_ARROWS_IN;
    if (s.direction == TERM_POINTS_OUT) s.mpi[DRF_I_PLACEMENT] = DRF_PLACEMENT_ARROWS_OUT;
    set_leader_orientation(s);
    set_extension_display(s);
}

// What the graphics and terminator symbols of a dimension2 say about its placement: the
// surveys, the arrows' direction and lengths (written back into the record), and the
// placement, leader side and extension line preferences.
#include <cmath>

#include "nx/write/settings/nx_write_settings.h"
#include "nx/write/text/dimension_pref_steps.h"
#include "runtime/messages.h"

namespace {

constexpr double ZERO_LENGTH = 1e-6;

void note_graphic(Dim2_Pref_State& s, const GCO_Dim2_Graphics& g, int i)
{
    if (g.type < DIM2_ROLE_DIMENSION || g.type > DIM2_ROLE_LEADER) return;
    if (g.sub_type == DIM2_GEOM_LINE) ++s.lines[g.type];
    if (g.sub_type == DIM2_GEOM_ARC) ++s.arcs[g.type];
    int* pair = g.type == DIM2_ROLE_DIMENSION ? s.dim_line : s.ext_line;
    if (g.type == DIM2_ROLE_LEADER) {
        (s.leader < 0 ? s.leader : s.further_leader) = i;
    } else if (pair[0] < 0) {
        pair[0] = i;
    } else if (pair[1] < 0) {
        pair[1] = i;
    }
}

// The arrows of a radial inner dimension point at the arc from inside, whatever the record
// says.
void turn_inner_arrows(Dim2_Pref_State& s)
{
    if (nx_write_settings.qex == 0 || s.d->dim_type != DIM2_RADIAL ||
        s.d->sub_type != DIM2_SUB_RADIAL_INNER)
        return;
    for (int i = 0; i < s.d->nsymbols; ++i) {
        GCO_Dim2_Term_Symbol* t = dim_prefs_symbol(s, i);
        if (t != nullptr && t->type == TERM_ARROW && t->symbol_in == TERM_POINTS_OUT)
            t->symbol_in = TERM_POINTS_IN;
    }
}

double arrow_length(const GCO_Dim2_Term_Symbol* t)
{
    return t != nullptr && t->type == TERM_ARROW ? t->length : 0.0;
}

// NX draws no arrow of length 0: one of the two borrows the other's length.
void mend_arrow_lengths(Dim2_Pref_State& s)
{
    if (nx_write_settings.qex == 0 || s.visible_count != 2) return;
    GCO_Dim2_Term_Symbol* t[2] = {dim_prefs_symbol(s, 0), dim_prefs_symbol(s, 1)};
    const double l[2] = {arrow_length(t[0]), arrow_length(t[1])};
    if (l[0] < ZERO_LENGTH && l[1] < ZERO_LENGTH) {
        print_error_message("<INFO> - Error - arrow length = 0.0 - arrow will not be displayed\n");
        return;
    }
    if (l[0] < ZERO_LENGTH && t[0] != nullptr) {
        t[0]->length = l[1];
        print_info_message("<INFO> - arrow 1 length set to non-zero val\n");
    } else if (l[1] < ZERO_LENGTH && t[1] != nullptr) {
        t[1]->length = l[0];
        print_info_message("<INFO> - arrow 2 length set to non-zero val\n");
    }
}

} // namespace

void survey_dim2_graphics(Dim2_Pref_State& s)
{
    for (int i = 0; i < s.d->ngraphics; ++i) {
        const GCO_Dim2_Graphics* g = dim_prefs_graphic(s, i);
        if (g != nullptr) note_graphic(s, *g, i);
    }
    const bool none_known = s.dim_line[0] < 0 && s.ext_line[0] < 0 && s.leader < 0;
    if (none_known && dim_prefs_graphic(s, 0) != nullptr) s.leader = 0;
}

void survey_dim2_symbols(Dim2_Pref_State& s)
{
    turn_inner_arrows(s);
    for (int i = 0; i < s.d->nsymbols; ++i) {
        const GCO_Dim2_Term_Symbol* t = dim_prefs_symbol(s, i);
        if (t == nullptr) continue;
        if (t->type == TERM_ARROW) {
            if (s.direction == DIM_PREFS_NO_DIRECTION) {
                s.direction = t->symbol_in;
            } else if (t->symbol_in != s.direction) {
                print_warn_message("Warning - Conflict in symbol direction in dimension %d\n",
                                   s.id);
            }
        }
        if (t->visible != DRAFT_YES) continue;
        if (s.visible_count < 2) s.visible[s.visible_count] = i;
        ++s.visible_count;
    }
    mend_arrow_lengths(s);
}

// The look of a dimension2's lines and arrows: line width, arrowheads, justification, arrow
// display, radius display, colours and line styles, tolerance values, arrow size and the
// radius text.
#include <cmath>
#include <cstring>

#include "addin/pmi/pmi_codes.h"
#include "gco/store/records.h"
#include "nx/write/drafting/drf_indices.h"
#include "nx/write/text/dimension_pref_steps.h"
#include "nx/write/text/text_prefs.h"
#include "nx/write/utilities/nx_write_utilities.h"
#include "platform/nx/nx_uf_drafting_objects.h"
#include "runtime/messages.h"

namespace {

// Writes the drawing style of a dimension into the preference arrays from the symbols and lines
// that the surveys indexed in the state. set_dim2_graphic_prefs runs the steps in turn; the
// helpers that set preferences take the state as const, yet write through its mpi and mpr
// pointers. An index of -1 makes a lookup return null, and the preference that depends on it is
// then left alone or filled from another line. Arrowheads, fill and arrow size work from the
// visible symbols, while the radius display also looks up an arc in the slot array.
constexpr double ZERO_SIZE = 1e-6;
constexpr double TRIANGLE_ANGLE = 60.0;
constexpr double RADIUS_MATCH_LOW = 0.9999;
constexpr double RADIUS_MATCH_HIGH = 1.0001;

// NX's arrowhead of a terminator symbol; the current value for kinds NX has none for.
int arrowhead_of(const GCO_Dim2_Term_Symbol& t, int current, bool first)
{
    switch (t.type) {
    case TERM_NONE: return NX_ARROWHEAD_NONE;
    // An arrow that is not open counts as closed here; whether it is filled is a separate
    // preference, written by set_filled.
    case TERM_ARROW: return t.sub_type == TERM_OPEN ? NX_ARROWHEAD_OPEN : NX_ARROWHEAD_CLOSED;
    case TERM_DOT: return NX_ARROWHEAD_DOT;
    case TERM_CIRCLE: return NX_ARROWHEAD_ORIGIN_SYMBOL;
    case TERM_TRIANGLE:
        print_warn_message(first ? "Warning - Triangle arrow type - check output\n"
                                 : "Warning - Triangle arrow type  - check output\n");
        return NX_ARROWHEAD_FILLED;
    case TERM_CROSS:
    case TERM_X:
    case TERM_SLASH: return NX_ARROWHEAD_ARCH_CROSS;
    default: return current;
    }
}

void set_arrowheads(const Dim2_Pref_State& s)
{
    const int index[2] = {DRF_I_ARROWHEAD_1, DRF_I_ARROWHEAD_2};
    for (int k = 0; k < 2; ++k) {
        const GCO_Dim2_Term_Symbol* t = dim_prefs_symbol(s, s.visible[k]);
        // A missing symbol leaves its arrowhead alone, and the current value is passed in so that
        // an unmapped type can hand it back.
        if (t != nullptr) s.mpi[index[k]] = arrowhead_of(*t, s.mpi[index[k]], k == 0);
    }
}

void set_justification(const Dim2_Pref_State& s)
{
    if (s.main == nullptr) return;
    const char h = s.main->params.justification, v = s.main->params.vjustification;
    // Anything other than left or right counts as centre; likewise, for the row, anything other
    // than top or bottom counts as middle.
    const int across = h == DIM2_JUSTIFY_LEFT    ? DRF_JUSTIFY_LEFT
                       : h == DIM2_JUSTIFY_RIGHT ? DRF_JUSTIFY_RIGHT
                                                 : DRF_JUSTIFY_CENTRE;
    const int row = v == DIM2_JUSTIFY_TOP      ? DRF_SITE_ROW_TOP
                    : v == DIM2_JUSTIFY_BOTTOM ? DRF_SITE_ROW_BOTTOM
                                               : DRF_SITE_ROW_MIDDLE;
    s.mpi[DRF_I_HORIZONTAL_JUSTIFICATION] = across;
    // Sites are numbered row by row, so this one value depends on both justifications and on the
    // numeric values of the DRF constants.
    s.mpi[DRF_I_ENTITY_SITE] = row * DRF_SITES_PER_ROW + across;
}

// A single arrow on the second dimension line shows as the second one, although the two
// lines would otherwise show both.
void set_arrow_display(const Dim2_Pref_State& s)
{
    const int dimension_lines = s.lines[DIM2_ROLE_DIMENSION] + s.arcs[DIM2_ROLE_DIMENSION];
    int& mpi = s.mpi[DRF_I_ARROW_DISPLAY];
    // With no visible arrow the preference read from NX stands.
    if (s.visible_count == 0) return;
    if (s.visible_count >= 2) {
        mpi = DRF_ARROW_SHOW_BOTH;
        return;
    }
    const GCO_Dim2_Term_Symbol& t = *dim_prefs_symbol(s, s.visible[0]);
    const bool on_second = s.dim_line[1] >= 0 && t.assoc_graphics == s.dim_line[1];
    // With a single dimension line the symbol's location tells the two ends apart, so an arrow at
    // the end is the second one. Arcs do not count in this test.
    const bool at_end = s.lines[DIM2_ROLE_DIMENSION] == 1 && t.location == TERM_AT_END;
    if (on_second || at_end) {
        mpi = DRF_ARROW_SHOW_SECOND;
    } else {
        mpi = dimension_lines > 1 ? DRF_ARROW_SHOW_BOTH : DRF_ARROW_SHOW_FIRST;
    }
}

// The radius of the arc slot, or -1 when the slot holds no arc.
double arc_radius(const Dim2_Pref_State& s, int arc_id)
{
    // Index 0 is refused here, so an arc_id of 0 works as "no arc", although slot_dimension
    // accepts slot 0.
    if (s.slots == nullptr || arc_id <= 0 || arc_id >= s.count) return -1.0;
    const GCO_Data& slot = s.slots[arc_id];
    if (slot.header == nullptr || slot.header->entity_type != GCO_CONIC) return -1.0;
    const GCO_Conic* c = static_cast<const GCO_Conic*>(slot.entity);
    return c != nullptr && c->type == DIM_PREFS_CONIC_ARC ? c->hmajor : -1.0;
}

// NX draws an inner radius dimension to the centre when one of its lines spans the radius.
void set_radius_display(const Dim2_Pref_State& s, int arc_id)
{
    // NO is written before the tests, so an early return still leaves a definite answer instead of
    // the value read from NX.
    s.mpi[DRF_I_RADIUS_TO_CENTRE] = DRF_CHOICE_NO;
    const GCO_Dimension2& d = *s.d;
    if (d.associative != DRAFT_YES || d.dim_type != DIM2_RADIAL ||
        d.sub_type != DIM2_SUB_RADIAL_INNER)
        return;
    const double r = arc_radius(s, arc_id);
    if (r <= 0.0) return;
    print_debug_message("<DIM_INFO> - Arc gco id %d, radius = %f\n", arc_id, r);
    for (int i = 0; i < d.ngraphics; ++i) {
        const GCO_Dim2_Graphics* g = dim_prefs_graphic(s, i);
        if (g == nullptr || g->type != DIM2_ROLE_DIMENSION || g->sub_type != DIM2_GEOM_LINE)
            continue;
        const Dim2_Line& l = g->dim_graphics.dim_line;
        const double dist = std::hypot(l.end.x - l.start.x, l.end.y - l.start.y);
        print_debug_message("<DIM_INFO> - radial dim - dist = %f\n", dist);
        // The window is 0.01 percent each way, limits excluded: for r = 50 a length between 49.995
        // and 50.005 matches. A later line that does not match leaves an earlier match standing.
        if (dist > RADIUS_MATCH_LOW * r && dist < RADIUS_MATCH_HIGH * r)
            s.mpi[DRF_I_RADIUS_TO_CENTRE] = DRF_CHOICE_YES;
    }
}

void set_filled(const Dim2_Pref_State& s)
{
    for (int k = 0; k < 2; ++k) {
        const GCO_Dim2_Term_Symbol* t = dim_prefs_symbol(s, s.visible[k]);
        // One preference serves both arrowheads, so when both symbols exist the second one
        // decides.
        if (t != nullptr)
            s.mpi[DRF_I_FILLED_ARROWHEAD] =
                t->sub_type == TERM_FILLED ? DRF_CHOICE_YES : DRF_CHOICE_NO;
    }
    // Set on every call, whatever symbols were found.
    s.mpi[DRF_I_VERTICAL_JUSTIFICATION] = DRF_VERTICAL_TOP;
}

void set_style(const Dim2_Pref_State& s, int index, int colour, int font, int density, double width)
{
    // The index is the start of a style block, and colour and font sit at fixed offsets from it,
    // so one routine serves extension lines, arrow lines and arrowheads.
    map_catia_colour(NX_COLOUR_KIND_RGB, colour, &s.mpi[index + DRF_STYLE_COLOUR]);
    set_line_font_density_ug(s.mpi, index + DRF_STYLE_FONT, font, density, width);
}

void set_graphic_style(const Dim2_Pref_State& s, int index, int graphic)
{
    const GCO_Dim2_Graphics* g = dim_prefs_graphic(s, graphic);
    if (g != nullptr) set_style(s, index, g->colour, g->line_font, g->line_density, g->line_width);
}

void set_styles(const Dim2_Pref_State& s)
{
    set_graphic_style(s, DRF_I_EXTENSION_1_STYLE, s.ext_line[0]);
    set_graphic_style(s, DRF_I_EXTENSION_2_STYLE, s.ext_line[1]);
    set_graphic_style(s, DRF_I_ARROW_LINE_1_STYLE, s.dim_line[0]);
    // A lone dimension line styles both arrow lines.
    const int second = s.dim_line[1] >= 0 ? s.dim_line[1] : s.dim_line[0];
    set_graphic_style(s, DRF_I_ARROW_LINE_2_STYLE, second);
    const int heads[2] = {DRF_I_ARROW_HEAD_1_STYLE, DRF_I_ARROW_HEAD_2_STYLE};
    for (int k = 0; k < 2; ++k) {
        const GCO_Dim2_Term_Symbol* t = dim_prefs_symbol(s, s.visible[k]);
        if (t != nullptr)
            set_style(s, heads[k], t->colour, t->line_font, t->line_density, t->line_width);
    }
    if (s.ext_line[0] < 0 && s.dim_line[0] >= 0)
        s.mpi[DRF_I_EXTENSION_1_STYLE] = s.mpi[DRF_I_ARROW_LINE_1_STYLE];
}

void set_line_width(const Dim2_Pref_State& s)
{
    const GCO_Dim2_Graphics* g = dim_prefs_graphic(s, s.dim_line[0]);
    if (g == nullptr) return;
    // Only the density of an item's style is the line width.
    int style[DRF_STYLE_DENSITY + 1] = {};
    // The call writes into a scratch array, so the font it also sets does not reach the
    // preferences.
    set_line_font_density_ug(style, DRF_STYLE_FONT, g->line_font, g->line_density, g->line_width);
    s.mpi[DRF_I_LINE_WIDTH] = style[DRF_STYLE_DENSITY];
}

void set_tolerance_values(const Dim2_Pref_State& s, int vi)
{
    const GCO_Dimension2& d = *s.d;
    // The index vi comes from the caller and selects from both tolerance arrays, so it must lie
    // below nvals. When a test fails, the four tolerance values stay as they were.
    if (s.first == nullptr || vi < 0 || vi >= d.nvals || d.upper_tol_value == nullptr ||
        d.lower_tol_value == nullptr)
        return;
    const double upper = d.upper_tol_value[vi], lower = d.lower_tol_value[vi];
    double* mpr = s.mpr;
    // Both unit systems are filled from the one stored value: 0.254 mm also gives 0.01 inch. Units
    // that are neither mm nor inch change nothing.
    if (std::strncmp(s.first->units, DIM2_UNITS_MM, DIM2_UNITS_SIZE) == 0) {
        mpr[DRF_R_UPPER_TOLERANCE_INCH] = upper / DIM_PREFS_MM_PER_INCH;
        mpr[DRF_R_LOWER_TOLERANCE_INCH] = lower / DIM_PREFS_MM_PER_INCH;
        mpr[DRF_R_UPPER_TOLERANCE_METRIC] = upper;
        mpr[DRF_R_LOWER_TOLERANCE_METRIC] = lower;
    } else if (std::strncmp(s.first->units, DIM2_UNITS_INCH, DIM2_UNITS_SIZE) == 0) {
        mpr[DRF_R_UPPER_TOLERANCE_INCH] = upper;
        mpr[DRF_R_LOWER_TOLERANCE_INCH] = lower;
        mpr[DRF_R_UPPER_TOLERANCE_METRIC] = upper * DIM_PREFS_MM_PER_INCH;
        mpr[DRF_R_LOWER_TOLERANCE_METRIC] = lower * DIM_PREFS_MM_PER_INCH;
    }
}

void set_arrow_size(const Dim2_Pref_State& s)
{
    const GCO_Dim2_Term_Symbol* t = dim_prefs_symbol(s, s.visible[0]);
    if (t == nullptr) return;
    s.mpr[DRF_R_ARROW_SIZE] = t->length;
    // When both sizes are practically zero they define no angle, so the current one stays.
    if (t->diam > ZERO_SIZE || t->length > ZERO_SIZE) {
        // The full angle at the tip: twice the angle whose tangent is half the width over the
        // length, with 45 / atan(1) turning radians into degrees. A diam of 2 and a length of 3
        // give about 36.87. A length of 0 causes no division, because atan2 takes the two parts
        // separately.
        const double angle = 2.0 * std::atan2(t->diam, 2.0 * t->length) * 45.0 / std::atan(1.0);
        s.mpr[DRF_R_ARROW_ANGLE] = t->type == TERM_TRIANGLE ? TRIANGLE_ANGLE : angle;
    }
    // Written for every symbol type, not just for dots.
    s.mpr[DRF_R_DOT_DIAMETER] = t->diam;
}

} // namespace

void set_dim2_graphic_prefs(Dim2_Pref_State& s, int value_index, int arc_id)
{
    set_line_width(s);
    set_arrowheads(s);
    set_justification(s);
    set_arrow_display(s);
    if (s.gdt != nullptr && s.gdt->frame != nullptr)
        s.mpi[DRF_I_GDT_COMPOSITE_FRAME] = DRF_GDT_FRAME_SHOWN;
    set_radius_display(s, arc_id);
    set_filled(s);
    set_styles(s);
    if (s.first != nullptr) {
        // Only DRAFT_NO keeps the zeros; any other value suppresses them.
        s.mpi[DRF_I_SUPPRESS_TRAILING_ZEROS] = s.first->suppress_trailing_zeros == DRAFT_NO
                                                   ? DRF_TRAILING_ZEROS_KEPT
                                                   : DRF_TRAILING_ZEROS_SUPPRESSED;
    }
    s.mpi[DRF_I_ANGULAR_MOVE] = DRF_ANGULAR_MOVE_FLIP;
    set_tolerance_values(s, value_index);
    set_arrow_size(s);
    // Runs after the steps above, so it gets the integer array as they left it.
    if (s.d->dim_type == DIM2_RADIAL) strip_cr_radius_text(s.d, s.mpi);
}

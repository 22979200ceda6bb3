/*
 * Copies colour, font and density from the integer preferences onto graphics and termination
 * symbols that the record already holds. Lines and symbols end in the same two steps, a bounds
 * check of the style base and a read of its entries, so an item whose base fails the check keeps
 * its old display. Lines are walked in list order, and that order decides which dimension or
 * extension line counts as the second.
 */
#include "nx/read/pmi/annotation_display.h"

#include "gco/store/drafting_records.h"
#include "nx/read/display_props.h"
#include "nx/write/drafting/drf_indices.h"
#include "platform/nx/nx_tokens.h"

namespace {

// The line fonts NX styles keep (other values draw solid).
constexpr int ANN_FONT_FIRST_KEPT = 2;
constexpr int ANN_FONT_LAST_KEPT = 7;
// Given to graphics only; the symbol setter leaves a symbol's line width as it was.
constexpr double ANN_LINE_WIDTH = -1.0;

struct Style {
    int colour; // RGB
    int font;
    int density;
};

bool style_base(const int* mpi, int base)
{
    // Density is the last of the three entries, so its index being in range covers the colour and
    // font before it.
    return mpi != nullptr && base >= 0 && base + DRF_STYLE_DENSITY < NX_DRF_INTEGER_PREFERENCES;
}

Style style_at(const int* mpi, int base)
{
    const int font = mpi[base + DRF_STYLE_FONT], density = mpi[base + DRF_STYLE_DENSITY];
    Style s;
    s.colour = ug_colour_to_rgb(mpi[base + DRF_STYLE_COLOUR]);
    s.font = font >= ANN_FONT_FIRST_KEPT && font <= ANN_FONT_LAST_KEPT ? font : LINE_FONT_SOLID;
    s.density =
        density == DRF_DENSITY_HEAVY || density == DRF_DENSITY_THIN ? density : LINE_DENSITY_NORMAL;
    return s;
}

// The graphic's base by its place: the first and second of the dimension and extension graphics,
// the first leader, and the rest.
struct Line_Counts {
    int dimensions = 0, extensions = 0, leaders = 0;
};

int line_base(int role, Line_Counts* seen)
{
    // The count is read before it is raised, so n is 0 for the first line of the role, 1 for the
    // second, which alone takes style 2, and 2 or more for those that fall back to style 1.
    if (role == DIM2_ROLE_DIMENSION) {
        const int n = seen->dimensions++;
        return n == 1 ? DRF_I_ARROW_LINE_2_STYLE : DRF_I_ARROW_LINE_1_STYLE;
    }
    if (role == DIM2_ROLE_EXTENSION) {
        const int n = seen->extensions++;
        return n == 1 ? DRF_I_EXTENSION_2_STYLE : DRF_I_EXTENSION_1_STYLE;
    }
    return DRF_I_ARROW_LINE_1_STYLE;
}

int first_of(const GCO_Dimension2* d, int role)
{
    for (int i = 0; i < d->ngraphics; ++i)
        if (d->graphics[i] != nullptr && d->graphics[i]->type == role) return i;
    return -1;
}

} // namespace

void set_dim2_line_display(GCO_Dimension2* dimension2, const int* mpi, int* first_dimension,
                           int* first_extension)
{
    // Set ahead of the guard, so the caller gets a defined -1 even when the record or the
    // preferences are refused.
    if (first_dimension != nullptr) *first_dimension = -1;
    if (first_extension != nullptr) *first_extension = -1;
    if (dimension2 == nullptr || mpi == nullptr || dimension2->graphics == nullptr) return;
    Line_Counts seen;
    for (int i = 0; i < dimension2->ngraphics; ++i) {
        const GCO_Dim2_Graphics* g = dimension2->graphics[i];
        // line_base advances the counts, so it has to run exactly once for each graphic; a null
        // entry is skipped and takes no place in the count.
        if (g != nullptr) set_dim2_graphic_display(dimension2, mpi, line_base(g->type, &seen), i);
    }
    if (first_dimension != nullptr) *first_dimension = first_of(dimension2, DIM2_ROLE_DIMENSION);
    if (first_extension != nullptr) *first_extension = first_of(dimension2, DIM2_ROLE_EXTENSION);
}

void set_dim2_graphic_display(GCO_Dimension2* dimension2, const int* mpi, int base, int graphic)
{
    if (dimension2 == nullptr || !style_base(mpi, base) || graphic < 0 ||
        graphic >= dimension2->ngraphics || dimension2->graphics[graphic] == nullptr)
        return;
    const Style s = style_at(mpi, base);
    GCO_Dim2_Graphics* g = dimension2->graphics[graphic];
    g->colour = s.colour;
    g->line_font = s.font;
    g->line_density = s.density;
    g->line_width = ANN_LINE_WIDTH;
}

void set_dim2_arrow_display(GCO_Dimension2* dimension2, const int* mpi)
{
    if (dimension2 == nullptr) return;
    if (dimension2->nsymbols > 0)
        set_dim2_symbol_display(dimension2, mpi, DRF_I_ARROW_HEAD_1_STYLE, 0);
    if (dimension2->nsymbols > 1)
        set_dim2_symbol_display(dimension2, mpi, DRF_I_ARROW_HEAD_2_STYLE, 1);
}

void set_dim2_symbol_display(GCO_Dimension2* dimension2, const int* mpi, int base, int symbol)
{
    if (dimension2 == nullptr || !style_base(mpi, base) || symbol < 0 ||
        symbol >= dimension2->nsymbols || dimension2->term_symbols[symbol] == nullptr)
        return;
    const Style s = style_at(mpi, base);
    GCO_Dim2_Term_Symbol* t = dimension2->term_symbols[symbol];
    t->colour = t->int_colour = s.colour;
    t->line_font = s.font;
    t->line_density = s.density;
}

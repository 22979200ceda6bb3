#include "nx/read/pmi/pen_graphics.h"

#include "gco/drafting/dim2_helpers.h"
#include "gco/store/drafting_records.h"
#include "gco/store/memory/store_memory.h"
#include "nx/read/display_props.h"
#include "nx/write/utilities/pen_data.h"

namespace {

// A stroke's line width: none of its own.
constexpr double PEN_LINE_WIDTH = -1.0;

struct Pen_Style {
    int colour; // RGB
    int font;
    int density;
};

GCO_Dim2_Graphics* new_graphic(int sub_type, const Pen_Style& pen)
{
    return new_dim2_graphic(DIM2_ROLE_RENDER_TEXT, sub_type,
                            {pen.colour, pen.font, pen.density, PEN_LINE_WIDTH});
}

int pen_down_count(const Pen_Line& line)
{
    int n = 0;
    for (int i = 0; i < line.num_points; ++i)
        if (line.pen[i] == PEN_DOWN) ++n;
    return n;
}

// Every pen-down position ends a segment from the position before it; a pen-up position only
// moves the start. The room was made before: a graphic that cannot be had is left out.
bool add_lines(GCO_Dimension2* d, const Pen_Line& line, const Pen_Style& style)
{
    bool whole = true;
    Vec2 start{0.0, 0.0};
    for (int i = 0; i < line.num_points; ++i) {
        const Vec2 at{line.loc[i].x, line.loc[i].y};
        if (line.pen[i] != PEN_DOWN) {
            start = at;
            continue;
        }
        GCO_Dim2_Graphics* g = new_graphic(DIM2_GEOM_LINE, style);
        if (g == nullptr) {
            whole = false;
        } else {
            g->dim_graphics.dim_line = {start, at};
            d->graphics[d->ngraphics++] = g;
        }
        start = at;
    }
    return whole;
}

bool add_arcs(GCO_Dimension2* d, const Pen_Arc& arc, const Pen_Style& style)
{
    bool whole = true;
    for (int i = 0; i < arc.num_arcs; ++i) {
        GCO_Dim2_Graphics* g = new_graphic(DIM2_GEOM_ARC, style);
        if (g == nullptr) {
            whole = false;
            continue;
        }
        g->dim_graphics.dim_arc = {{arc.centre[i].x, arc.centre[i].y},
                                   arc.radius[i],
                                   arc.start_angle[i],
                                   arc.end_angle[i]};
        d->graphics[d->ngraphics++] = g;
    }
    return whole;
}

} // namespace

int add_pen_data_to_dim2(GCO_Dimension2* record, const Pen_Data* pen_data,
                         const int pen_triple[PEN_TRIPLE_SIZE])
{
    if (record == nullptr || pen_data == nullptr || pen_triple == nullptr) return -1;
    const int lines = pen_down_count(pen_data->line);
    const int count = lines + pen_data->arc.num_arcs;
    if (count == 0) return 0;
    // The room for every graphic at once: the list never holds a slot without its entry.
    if (!grow_dim2_graphics(record, count)) return -1;
    const Pen_Style style{ug_colour_to_rgb(pen_triple[PEN_TRIPLE_COLOUR]),
                          pen_triple[PEN_TRIPLE_FONT], pen_triple[PEN_TRIPLE_DENSITY]};
    const bool lines_whole = add_lines(record, pen_data->line, style);
    const bool arcs_whole = add_arcs(record, pen_data->arc, style);
    return lines_whole && arcs_whole ? 0 : -1;
}

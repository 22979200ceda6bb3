/*
 * Writes a dimension or a cross hatch as one symbol element: its parts are gathered in a symbol
 * buffer while a centre and radius are worked out, then the buffer is put into the model and
 * freed. For a dimension the order matters. Termination symbols go first, because some of them add
 * graphics to the dimension's own list; then come the texts, the centre and radius over the grown
 * list, and last the graphics still flagged 1. An arrow that was written clears the flags of the
 * graphics it stands for, so they are not drawn twice.
 */
#include "catia4/write/drafting/dimension_symbols.h"

#include <cmath>
#include <cstdlib>
#include <vector>

#include "catia4/write/drafting/dimension_writer.h"
#include "catia4/write/drafting/drafting_codes.h"
#include "catia4/write/drafting/elements_2d.h"
#include "catia4/write/drafting/symbol_elements.h"
#include "catia4/write/drafting/text_writer.h"
#include "catia4/write/elements/entities/entity_attributes.h"
#include "catia4/write/model/index_entries.h"
#include "catia4/write/tgid_map.h"
#include "catia4/write/write_settings.h"
#include "gco/attributes/colour_attributes.h"
#include "gco/store/drafting_records.h"
#include "gco/store/gco_block.h"
#include "gco/store/gco_header.h"
#include "runtime/messages.h"
#include "runtime/settings.h"

namespace {

constexpr double PI = 3.141592653589793;
// Slightly less than two pi, so that in degrees the end is about 359.99998 and stays below a full
// 360.
constexpr double FULL_CIRCLE = 6.283185;
constexpr double NOMINAL_CROSS_MM = 2.0;
constexpr double SMALLEST_LINE_MM = 0.001;
constexpr double FULL_TURN_DEGREES = 360.0;
constexpr int SYMBOL_CIRCLES = 5;
constexpr int HATCH_LINE_TYPE = 1;
constexpr int HATCH_THICKNESS = 2;
constexpr int32_t EMPTY_DIMENSION = -3;

// With dreva_options set the 2 mm are converted to model units; otherwise the plain number 2 is
// the divisor for cross sizes.
double nominal_cross_size()
{
    return catia_write_settings.dreva_options ? NOMINAL_CROSS_MM / units_factor : NOMINAL_CROSS_MM;
}

double smallest_line()
{
    return SMALLEST_LINE_MM / units_factor;
}

// The second value of a COLOUR attribute of index kind, else 0.
int override_colour(const GCO_Data* slots, int gco_id)
{
    int first = 0, colour = 0;
    // A stored colour of 0 looks the same as no override, and pen_of then takes the graphic's own
    // colour.
    if (get_colour_attribute(slots, gco_id, &first, &colour) == 0 &&
        first == CATIA_COLOUR_KIND_INDEX)
        return colour;
    return 0;
}

// A new leader entry with the symbol's display; the list keeps one empty
// slot behind its last entry.
GCO_Dim2_Graphics* add_leader(GCO_Dim2_Graphics*** list, int* count, const GCO_Dim2_Term_Symbol& t)
{
    // The count comes from the model: one that does not describe the list is not grown.
    if (*count < 0 || (*list == nullptr && *count > 0)) return nullptr;
    auto* g = static_cast<GCO_Dim2_Graphics*>(std::calloc(1, sizeof(GCO_Dim2_Graphics)));
    if (g == nullptr) return nullptr;
    // Room for the new entry and the empty slot behind it: a list of 3 is grown to 5 pointers.
    void* grown = std::realloc(*list, sizeof(GCO_Dim2_Graphics*) * static_cast<size_t>(*count + 2));
    // A failed realloc leaves the old list valid, so just the new entry is released and the
    // caller's list and count stay as they were.
    if (grown == nullptr) {
        std::free(g);
        return nullptr;
    }
    *list = static_cast<GCO_Dim2_Graphics**>(grown);
    // The geometry and sub_type are still zero from calloc; the caller fills them in through the
    // returned pointer. The list owns the entry.
    g->type = DIM2_ROLE_LEADER;
    g->visible = t.visible;
    g->colour = t.colour;
    g->line_font = t.line_font;
    g->line_density = t.line_density;
    g->line_width = t.line_width;
    (*list)[*count] = g;
    (*list)[*count + 1] = nullptr;
    ++*count;
    return g;
}

bool add_line(GCO_Dim2_Graphics*** list, int* count, const GCO_Dim2_Term_Symbol& t, double x0,
              double y0, double x1, double y1)
{
    GCO_Dim2_Graphics* g = add_leader(list, count, t);
    if (g == nullptr) return false;
    g->sub_type = DIM2_GEOM_LINE;
    g->dim_graphics.dim_line = Dim2_Line{{x0, y0}, {x1, y1}};
    return true;
}

// The state shared by the appends of one entity. The layer and the override colour are fixed at
// the start by symbol_write; status is overwritten by the appends that follow.
struct Symbol_Write {
    GCO_Data* slots;
    int gco_id;
    int layer = 0;
    int colour = 0; // the override, 0 for none
    int status = 0;
    Catia_Symbol_Buffer* buffer = nullptr;
};

// The element does not exist while the buffer is being filled, so the slot gets a placeholder,
// which put_entity_symbol replaces once the symbol has been put.
void mark_written(Symbol_Write& w)
{
    w.slots[w.gco_id].tg_id = map_catia_tgid(w.gco_id, CATIA_JELE_PLACEHOLDER);
}

// The width goes to map_line_density_catia by address. As a by-value parameter it is a copy, so
// the caller's graphic cannot be changed through it. An override colour wins over the colour
// passed in.
Catia_Symbol_Pen pen_of(const Symbol_Write& w, int density, double width, int font, int colour)
{
    Catia_Symbol_Pen pen;
    pen.thickness = map_line_density_catia(density, &width);
    pen.line_type = map_line_font_catia(font);
    pen.layer = w.layer;
    pen.colour = w.colour != 0 ? w.colour : colour;
    return pen;
}

void append_line(Symbol_Write& w, const double a[2], const double b[2], const Catia_Symbol_Pen& pen)
{
    const double smallest = smallest_line();
    // A line of 0.001 mm or less, zero length included, is dropped with a warning. The status is
    // left alone, so this does not count as a failure.
    if (std::hypot(b[0] - a[0], b[1] - a[1]) <= smallest) {
        print_warn_message("Warning dimension line length < %f\n", smallest);
        return;
    }
    w.status = append_symbol_line_catia(a, 1, b, 1, pen, w.buffer);
    if (w.status != 0)
        print_error_message("Error create dimension line failed\n");
    else
        mark_written(w);
}

// A line or arc graphic as a sub-element; other kinds add nothing.
void append_graphic(Symbol_Write& w, const GCO_Dim2_Graphics& g)
{
    const Catia_Symbol_Pen pen = pen_of(w, g.line_density, g.line_width, g.line_font, g.colour);
    if (g.sub_type == DIM2_GEOM_LINE) {
        const Dim2_Line& l = g.dim_graphics.dim_line;
        const double a[2] = {l.start.x, l.start.y}, b[2] = {l.end.x, l.end.y};
        append_line(w, a, b, pen);
    } else if (g.sub_type == DIM2_GEOM_ARC) {
        const Dim2_Arc& arc = g.dim_graphics.dim_arc;
        // The model's angles are in radians, the symbol's in degrees.
        const double start = arc.start_angle * 180.0 / PI;
        double end = arc.end_angle * 180.0 / PI;
        // An arc that runs through zero needs its end above its start: 350 to 10 degrees becomes
        // 350 to 370.
        if (start > end) end += FULL_TURN_DEGREES;
        const double centre[2] = {arc.origin.x, arc.origin.y};
        w.status = append_symbol_circle_catia(centre, arc.radius, start, end, pen, w.buffer);
        if (w.status != 0)
            print_error_message("Error create dimension arc failed\n");
        else
            mark_written(w);
    }
}

// Running sums of graphic positions and the radius they reach.
void add_position(const GCO_Dim2_Graphics& g, double* x, double* y)
{
    if (g.sub_type == DIM2_GEOM_LINE) {
        const Dim2_Line& l = g.dim_graphics.dim_line;
        *x += (l.start.x + l.end.x) / 2.0;
        *y += (l.start.y + l.end.y) / 2.0;
    } else if (g.sub_type == DIM2_GEOM_ARC) {
        *x += g.dim_graphics.dim_arc.origin.x;
        *y += g.dim_graphics.dim_arc.origin.y;
    }
}

// The farthest distance from the centre. An arc is measured as its full circle, so a short arc may
// give more than it covers: an origin 5 away with radius 2 gives 7.
double reach(const GCO_Dim2_Graphics& g, double cx, double cy)
{
    if (g.sub_type == DIM2_GEOM_LINE) {
        const Dim2_Line& l = g.dim_graphics.dim_line;
        return std::fmax(std::hypot(l.start.x - cx, l.start.y - cy),
                         std::hypot(l.end.x - cx, l.end.y - cy));
    }
    if (g.sub_type == DIM2_GEOM_ARC) {
        const Dim2_Arc& a = g.dim_graphics.dim_arc;
        return std::hypot(a.origin.x - cx, a.origin.y - cy) + a.radius;
    }
    return 0.0;
}

// A loop bound that can be used directly: a null list or a negative count gives 0.
int graphics_of(const GCO_Dimension2& d)
{
    return d.graphics != nullptr && d.ngraphics > 0 ? d.ngraphics : 0;
}

// Step 2 for one termination symbol: an arrow sub-element, added graphics,
// or nothing.
void write_term_symbol(Symbol_Write& w, GCO_Dimension2& d, const GCO_Dim2_Term_Symbol& t,
                       double scale, std::vector<int>* flags)
{
    // Kept to notice below whether the symbol has added graphics.
    const int before = d.ngraphics;
    int* count = &d.ngraphics;
    switch (t.type) {
    case TERM_ARROW:
    case TERM_TRIANGLE: {
        double factor = 1.0;
        // The factor is not used further here: for arrows and triangles, the two types that get
        // this far, arrow_kind_catia sets it to 1.
        const int kind = arrow_kind_catia(t.type, t.sub_type, &factor);
        const double theta = t.angle * PI / 180.0;
        const double tip[2] = {t.position.x, t.position.y};
        // The tail lies t.length from the tip in the direction of the angle: tip (0, 0), length 3
        // and 90 degrees give (0, 3).
        const double tail[2] = {tip[0] + t.length * std::cos(theta),
                                tip[1] + t.length * std::sin(theta)};
        // The size is relative to the nominal arrow: length 6 against a nominal 3 at scale 1 gives
        // 2.
        const double s = scale * t.length / nominal_arrow_length_catia();
        const Catia_Symbol_Pen pen = pen_of(w, t.line_density, t.line_width, t.line_font, t.colour);
        w.status = append_symbol_arrow_catia(tip, tail, s, kind, pen, w.buffer);
        if (w.status != 0) {
            print_error_message("Error create arrow/dimension failed\n");
            break;
        }
        mark_written(w);
        // Reached after a successful append. If the arrow fails, its graphics keep their flags and
        // are drawn as plain lines and arcs instead.
        clear_graphic_flags_catia(t.graphics, t.ngraphics, flags);
        break;
    }
    case TERM_CROSS:
    case TERM_SLASH: add_term_symbol_cross(&d.graphics, count, 0, t); break;
    case TERM_X: add_term_symbol_cross(&d.graphics, count, 1, t); break;
    case TERM_DOT: add_term_symbol_circles(&d.graphics, count, SYMBOL_CIRCLES, t); break;
    case TERM_CIRCLE:
        // A filled circle is imitated by five concentric circles; the other sub types get the
        // outline alone.
        add_term_symbol_circles(&d.graphics, count, t.sub_type == TERM_FILLED ? SYMBOL_CIRCLES : 1,
                                t);
        // The circle is already in the list; this puts the two lines of the cross on top of it.
        if (t.sub_type == TERM_CROSS_IN_CIRCLE) add_term_symbol_cross(&d.graphics, count, 0, t);
        break;
    default: break;
    }
    // New graphics get flag 1, so the final loop draws them. The resize keeps the flags already
    // cleared, and without it that loop would index past the end.
    if (d.ngraphics > before) flags->resize(static_cast<size_t>(d.ngraphics), 1);
}

// Termination symbols drawn as graphics of the dimension.
bool adds_graphics(int type)
{
    // Must name the same types as the cases of write_term_symbol that add graphics. A type missing
    // here could make a dimension with just that symbol be skipped as empty.
    return type == TERM_CROSS || type == TERM_SLASH || type == TERM_X || type == TERM_DOT ||
           type == TERM_CIRCLE;
}

// Neither graphics nor texts, nor symbols that make graphics: no centre.
bool nothing_to_draw(const GCO_Dimension2& d)
{
    // Arrows and triangles do not count below: a dimension that has nothing else is treated as
    // having nothing to draw.
    if (graphics_of(d) > 0 || d.ntext > 0) return false;
    for (int k = 0; d.term_symbols != nullptr && k < d.nsymbols; ++k)
        if (d.term_symbols[k] != nullptr && adds_graphics(d.term_symbols[k]->type)) return false;
    return true;
}

// Null for a missing header, another entity type or a missing entity, so a single null test in the
// callers covers all three.
GCO_Dimension2* dimension_of(GCO_Data* slots, int gco_id)
{
    const GCO_Data& s = slots[gco_id];
    if (s.header == nullptr || s.header->entity_type != GCO_DIMENSION2) return nullptr;
    return static_cast<GCO_Dimension2*>(s.entity);
}

GCO_Xhatch* xhatch_of(GCO_Data* slots, int gco_id)
{
    const GCO_Data& s = slots[gco_id];
    if (s.header == nullptr || s.header->entity_type != GCO_XHATCH) return nullptr;
    return static_cast<GCO_Xhatch*>(s.entity);
}

// Reads the slot's header without a test, so dimension_of or xhatch_of must have accepted the slot
// before.
Symbol_Write symbol_write(GCO_Data* slots, int gco_id, Catia_Symbol_Buffer* buffer)
{
    Symbol_Write w{slots, gco_id};
    w.layer = dimension_output_layer_catia(slots[gco_id].header->layer_number);
    w.colour = override_colour(slots, gco_id);
    w.buffer = buffer;
    return w;
}

// Steps 4 and 5: the centre over the graphics and the texts' mean, the
// radius over the graphics.
void centre_and_radius(const GCO_Dimension2& d, double* cx, double* cy, double* radius)
{
    const int n = graphics_of(d);
    // On entry *cx, *cy hold the texts' mean, which counts as one more position. Texts at x = 10
    // with graphics at 1 and 4 give 15 / 3 = 5. Without texts the centre has to come in as zero,
    // since it is added but not counted.
    double x = *cx, y = *cy;
    for (int k = 0; k < n; ++k)
        if (d.graphics[k] != nullptr) add_position(*d.graphics[k], &x, &y);
    const int count = n + (d.ntext >= 1 ? 1 : 0);
    if (count == 0) return;
    *cx = x / count;
    *cy = y / count;
    // A second pass, because the reach can be measured only from the finished centre. The radius
    // passed in is a lower limit.
    for (int k = 0; k < n; ++k)
        if (d.graphics[k] != nullptr) *radius = std::fmax(*radius, reach(*d.graphics[k], *cx, *cy));
}

// Writes the buffer as a symbol; the slot's tg_id names it.
int put_entity_symbol(GCO_Data* slots, int gco_id, const Catia_Symbol_Buffer& buffer, double cx,
                      double cy, double radius, int colour, bool xhatch)
{
    int status = 0;
    // Set before the symbol is put; the status it leaves is then passed on to put_symbol_catia.
    set_layer_catia(dimension_output_layer_catia(slots[gco_id].header->layer_number), &status);
    int32_t element = 0;
    char* ident = nullptr;
    // ident comes back as a string that this function has to free; it may be null, which the
    // message below allows for.
    put_symbol_catia(cx, cy, radius, buffer, colour, &element, &ident, &status);
    slots[gco_id].tg_id = lookup_tgid_map_catia(gco_id, CATIA_JELE_PLACEHOLDER, element);
    log_entity_written_catia(gco_id, slots[gco_id].he_id, xhatch ? element : -1, status,
                             xhatch ? "xhatch" : "dimension");
    print_info_message(xhatch ? "Info: Added xhatch %s catia id %d\n"
                              : "Info: Added symdol %s catia id %d\n",
                       ident != nullptr ? ident : "", element);
    std::free(ident);
    return status;
}

} // namespace

// The first circle is the outermost: diam 10 and n = 5 give radii 5, 4, 3, 2 and 1, while n = 1
// gives just 5. If the list cannot grow, the circles added before stay in it.
int add_term_symbol_circles(GCO_Dim2_Graphics*** list, int* count, int n,
                            const GCO_Dim2_Term_Symbol& t)
{
    for (int i = 0; i < n; ++i) {
        GCO_Dim2_Graphics* g = add_leader(list, count, t);
        if (g == nullptr) return -1;
        g->sub_type = DIM2_GEOM_ARC;
        g->dim_graphics.dim_arc =
            Dim2_Arc{t.position, t.diam / 2.0 / n * (n - i), 0.0, FULL_CIRCLE};
    }
    return 0;
}

int add_term_symbol_cross(GCO_Dim2_Graphics*** list, int* count, int a,
                          const GCO_Dim2_Term_Symbol& t)
{
    const bool in_circle = t.type == TERM_CIRCLE && t.sub_type == TERM_CROSS_IN_CIRCLE;
    // Length 6 against a nominal length of 3 gives d = 2; a cross inside a circle takes its size
    // from the diameter.
    const double d =
        in_circle ? t.diam / nominal_cross_size() : t.length / nominal_arrow_length_catia();
    const double x = t.position.x, y = t.position.y;
    // Around (0, 0) with d = 2 and a = 0 the lines are (-2, 0) to (2, 0) and (0, -2) to (0, 2).
    // With a = 1 they are (-2, -2) to (2, 2) and (2, -2) to (-2, 2).
    if (!add_line(list, count, t, x - d, y - a * d, x + d, y + a * d)) return -1;
    if (!add_line(list, count, t, x + a * d, y - d, x - a * d, y + d)) return -1;
    return 0;
}

int wr_dimension_in_symbol_catia(int, GCO_Data* slots, int gco_id, double scale, double* cx,
                                 double* cy, double* radius, Catia_Symbol_Buffer* buffer)
{
    GCO_Dimension2* d = dimension_of(slots, gco_id);
    if (d == nullptr) return CATIA_DRAFTING_FAILED;
    // Without graphics and texts there is no centre: nothing of it is written.
    if (nothing_to_draw(*d)) return 0;
    Symbol_Write w = symbol_write(slots, gco_id, buffer);
    // One flag per graphic the dimension has now, 1 meaning still to be drawn. Symbols that add
    // graphics lengthen the vector.
    std::vector<int> flags(static_cast<size_t>(graphics_of(*d)), 1);
    for (int k = 0; d->term_symbols != nullptr && k < d->nsymbols; ++k)
        if (d->term_symbols[k] != nullptr)
            write_term_symbol(w, *d, *d->term_symbols[k], scale, &flags);
    // Runs after the symbols, so the flags match the grown list, and before the centre, which
    // starts from what this leaves in *cx and *cy.
    wr_sym_txt_catia(slots, gco_id, &flags, scale, cx, cy, radius, buffer);
    centre_and_radius(*d, cx, cy, radius);
    // The count is read again here, as the symbols may have raised it since the flags were
    // created.
    for (int k = 0; k < graphics_of(*d); ++k)
        if (flags[static_cast<size_t>(k)] == 1 && d->graphics[k] != nullptr)
            append_graphic(w, *d->graphics[k]);
    return w.status;
}

int wr_xhatch_in_symbol_catia(int, GCO_Data* slots, int gco_id, double, double* cx, double* cy,
                              double* radius, Catia_Symbol_Buffer* buffer)
{
    GCO_Xhatch* x = xhatch_of(slots, gco_id);
    if (x == nullptr) return CATIA_DRAFTING_FAILED;
    Symbol_Write w = symbol_write(slots, gco_id, buffer);
    const int nb = x->graphics != nullptr && x->ngraphics > 0 ? x->ngraphics : 0;
    const int nl = x->lines != nullptr && x->nlines > 0 ? x->nlines : 0;
    // Also keeps the divisions below from dividing by zero; centre, radius and buffer stay
    // untouched.
    if (nb + nl == 0) return 0; // no centre: nothing to write
    // Boundary graphics and hatch lines weigh the same: four edges and two hatch lines make a mean
    // of six positions.
    double sx = 0.0, sy = 0.0;
    for (int k = 0; k < nb; ++k)
        if (x->graphics[k] != nullptr) add_position(*x->graphics[k], &sx, &sy);
    for (int k = 0; k < nl; ++k)
        if (x->lines[k] != nullptr) {
            sx += (x->lines[k]->start.x + x->lines[k]->end.x) / 2.0;
            sy += (x->lines[k]->start.y + x->lines[k]->end.y) / 2.0;
        }
    *cx = sx / (nb + nl);
    *cy = sy / (nb + nl);
    for (int k = 0; k < nb; ++k)
        if (x->graphics[k] != nullptr)
            *radius = std::fmax(*radius, reach(*x->graphics[k], *cx, *cy));
    for (int k = 0; k < nl; ++k)
        if (x->lines[k] != nullptr) {
            const Xhatch_Line& l = *x->lines[k];
            *radius = std::fmax(*radius, std::fmax(std::hypot(l.start.x - *cx, l.start.y - *cy),
                                                   std::hypot(l.end.x - *cx, l.end.y - *cy)));
        }
    // Remembers the last boundary graphic, whose thickness and colour the hatch lines take over.
    const GCO_Dim2_Graphics* last = nullptr;
    for (int k = 0; k < nb; ++k)
        if (x->graphics[k] != nullptr) {
            append_graphic(w, *x->graphics[k]);
            last = x->graphics[k];
        }
    // The pen for a hatch without boundary graphics, where there is nothing to take the look from.
    Catia_Symbol_Pen pen{HATCH_THICKNESS, HATCH_LINE_TYPE, w.layer, w.colour};
    if (last != nullptr)
        pen = pen_of(w, last->line_density, last->line_width, HATCH_LINE_TYPE, last->colour);
    // pen_of has passed the constant through the font mapping, so the line type is set again to
    // the plain value.
    pen.line_type = HATCH_LINE_TYPE;
    for (int k = 0; k < nl; ++k)
        if (x->lines[k] != nullptr) {
            const double a[2] = {x->lines[k]->start.x, x->lines[k]->start.y};
            const double b[2] = {x->lines[k]->end.x, x->lines[k]->end.y};
            append_line(w, a, b, pen);
        }
    return w.status;
}

// Looks at graphics and texts, not at termination symbols. For a dimension it therefore gives the
// final answer only after its symbols have been written, when their graphics are in the list. A
// slot without header or entity, or of another type, counts as empty.
bool dimension_symbol_empty_catia(const GCO_Data* slots, int gco_id)
{
    const GCO_Data& s = slots[gco_id];
    if (s.header == nullptr || s.entity == nullptr) return true;
    if (s.header->entity_type == GCO_DIMENSION2) {
        const auto& d = *static_cast<const GCO_Dimension2*>(s.entity);
        return graphics_of(d) == 0 && d.ntext <= 0;
    }
    if (s.header->entity_type == GCO_XHATCH) {
        const auto& x = *static_cast<const GCO_Xhatch*>(s.entity);
        return !(x.graphics != nullptr && x.ngraphics > 0) && !(x.lines != nullptr && x.nlines > 0);
    }
    return true;
}

int wr_dimension_symbol_catia(int mnum, GCO_Data* slots, int gco_id, double scale)
{
    if (dimension_of(slots, gco_id) == nullptr) return CATIA_DRAFTING_FAILED;
    const int colour = override_colour(slots, gco_id);
    double cx = 0.0, cy = 0.0, radius = 0.0;
    Catia_Symbol_Buffer buffer;
    wr_dimension_in_symbol_catia(mnum, slots, gco_id, scale, &cx, &cy, &radius, &buffer);
    // Asked after the writing, since a cross or circle symbol may just have given an empty
    // dimension its first graphics.
    if (dimension_symbol_empty_catia(slots, gco_id)) {
        free_symbol_buffer_catia(&buffer);
        slots[gco_id].tg_id = EMPTY_DIMENSION;
        return 0;
    }
    const int status = put_entity_symbol(slots, gco_id, buffer, cx, cy, radius, colour, false);
    free_symbol_buffer_catia(&buffer);
    return status;
}

int wr_xhatch_symbol_catia(int mnum, GCO_Data* slots, int gco_id, double scale)
{
    if (xhatch_of(slots, gco_id) == nullptr) return CATIA_DRAFTING_FAILED;
    // Can be asked before the writing, as a cross hatch gains no graphics on the way.
    if (dimension_symbol_empty_catia(slots, gco_id)) {
        slots[gco_id].tg_id = EMPTY_DIMENSION;
        return 0;
    }
    const int colour = override_colour(slots, gco_id);
    double cx = 0.0, cy = 0.0, radius = 0.0;
    Catia_Symbol_Buffer buffer;
    wr_xhatch_in_symbol_catia(mnum, slots, gco_id, scale, &cx, &cy, &radius, &buffer);
    const int status = put_entity_symbol(slots, gco_id, buffer, cx, cy, radius, colour, true);
    free_symbol_buffer_catia(&buffer);
    return status;
}

/*
 * Writes a dimension as separate 2D elements on its output layer: arrows with two hidden end
 * points, then texts, then lines and arcs. The steps share one vector of flags, one per graphic.
 * An arrow that was written clears the flags of the graphics it replaces, and the last step draws
 * those still at 1, so the order must be kept. The public helpers for arrow kinds, the nominal
 * length, the layer and the flags also serve the code that writes dimensions as symbols.
 */
#include "catia4/write/drafting/dimension_writer.h"

#include <cmath>

#include "catia4/write/drafting/drafting_codes.h"
#include "catia4/write/drafting/elements_2d.h"
#include "catia4/write/drafting/text_writer.h"
#include "catia4/write/elements/entities/entity_attributes.h"
#include "catia4/write/model/index_entries.h"
#include "catia4/write/write_settings.h"
#include "gco/store/drafting_records.h"
#include "gco/store/gco_block.h"
#include "gco/store/gco_header.h"
#include "runtime/messages.h"
#include "runtime/settings.h"

namespace {

constexpr double PI = 3.141592653589793;
constexpr double DOT_FACTOR = 0.25;
constexpr double NOMINAL_ARROW_MM = 3.0;
constexpr double SMALLEST_LINE_MM = 0.001;
constexpr int TOP_LAYER = 255;
constexpr double FULL_TURN_DEGREES = 360.0;

// The numbers are handed to the arrow writers as they are, so they must not be renumbered.
enum Arrow_Kind {
    ARROW_NONE = 0,
    ARROW_CLOSED = 1,
    ARROW_FILLED = 2,
    ARROW_TRIANGLE = 3,
    ARROW_TRIANGLE_FILLED = 4,
    ARROW_OPEN = 5,
    ARROW_CLIPPED = 6,
    ARROW_CIRCLE_CLOSED = 7,
    ARROW_CIRCLE = 8,
    ARROW_DOT = 9,
    ARROW_CIRCLE_CROSS = 10,
    ARROW_X = 11,
    ARROW_SLASH = 12
};

int arrow_of_arrow(int sub_type)
{
    switch (sub_type) {
    case TERM_CLOSED: return ARROW_CLOSED;
    case TERM_FILLED: return ARROW_FILLED;
    case TERM_CLIPPED: return ARROW_CLIPPED;
    default: return ARROW_OPEN;
    }
}

int arrow_of_circle(int sub_type)
{
    switch (sub_type) {
    case TERM_CLOSED: return ARROW_CIRCLE_CLOSED;
    case TERM_FILLED: return ARROW_DOT;
    case TERM_CROSS_IN_CIRCLE: return ARROW_CIRCLE_CROSS;
    default: return ARROW_CIRCLE;
    }
}

// One element's attribute write: the status takes its code only on a failure.
void keep_failure(int code, int* status)
{
    if (code != 0) *status = code;
}

// Carried through the steps of one dimension. write_arrow resets status as it goes, so it does not
// add up the failures of all parts.
struct Dim_Write {
    GCO_Data* slots;
    int gco_id;
    const GCO_Dimension2* dim;
    double scale;
    std::vector<int> flags;
    int status = 0;
};

// A hidden point of the arrow: its element, or 0 after the message.
int32_t arrow_point(Dim_Write& w, const double p[2], const char* error)
{
    int32_t point = 0;
    put_2d_point_catia(p[0], p[1], &point, &w.status);
    if (w.status != 0) {
        print_error_message(error, w.status);
        // The failure has been reported and the 0 returned makes write_arrow give up this arrow;
        // clearing the status lets the rest of the dimension go on.
        w.status = 0;
        return 0;
    }
    int hidden = 0;
    put_show_flag_catia(point, 0, &hidden);
    if (hidden != 0) {
        print_warn_message("Warning failed to noshow dim point\n");
        // The point exists even if it could not be hidden, so it is still returned and used.
        w.status = hidden;
    }
    return point;
}

void write_arrow(Dim_Write& w, const GCO_Dim2_Term_Symbol& t)
{
    double factor = 1.0;
    const int kind = arrow_kind_catia(t.type, t.sub_type, &factor);
    if (kind == ARROW_NONE) return;
    const double theta = t.angle * PI / 180.0;
    const double tip[2] = {t.position.x, t.position.y};
    const double tail[2] = {tip[0] + t.length * std::cos(theta),
                            tip[1] + t.length * std::sin(theta)};
    w.status = 0;
    const int32_t p = arrow_point(w, tip, "cidpt1 error - error code %i\n");
    if (p == 0) return;
    const int32_t q = arrow_point(w, tail, "cidpt2 error - error code %i\n");
    if (q == 0) return;
    // Drops a failure to hide the points, so that it is not taken for a failure of the arrow.
    w.status = 0;
    // Here the factor counts: a dot of length 6 at scale 1 with a nominal length of 3 gets 0.25 *
    // 6 / 3 = 0.5.
    const double s = factor * w.scale * t.length / nominal_arrow_length_catia();
    int32_t arrow = 0;
    // The tail point goes first, then the tip.
    put_2d_arrow_catia(q, p, s, kind, &arrow, &w.status);
    if (w.status != 0) {
        print_error_message("Error create arrow/dimension failed\n");
        return;
    }
    put_colour_catia(arrow, t.colour, &w.status);
    if (w.status != 0) print_error_message("Error failed to modify symbol colour\n");
    if (t.visible == DRAFT_NO) {
        int hidden = 0;
        put_show_flag_catia(arrow, 0, &hidden);
        keep_failure(hidden, &w.status);
    }
    // Any earlier return leaves the flags at 1, so the graphics are drawn in place of the missing
    // arrow.
    clear_graphic_flags_catia(t.graphics, t.ngraphics, &w.flags);
}

// The attributes of a written line or circle.
void finish_graphic(Dim_Write& w, const GCO_Dim2_Graphics& g, int32_t element)
{
    int code = 0;
    if (g.visible == DRAFT_NO) {
        put_show_flag_catia(element, 0, &code);
        keep_failure(code, &w.status);
    }
    // A copy, because the mapping takes the width by address and the graphic is const.
    double width = g.line_width;
    code = 0;
    put_thickness_catia(element, map_line_density_catia(g.line_density, &width), &code);
    if (code != 0) print_error_message("Error %d failed to modify line thickness\n", code);
    keep_failure(code, &w.status);
    code = 0;
    put_line_style_catia(element, map_line_font_catia(g.line_font), &code);
    if (code != 0) print_error_message("Error %d failed to modify line style\n", code);
    keep_failure(code, &w.status);
    put_colour_catia(element, g.colour, &w.status);
    if (w.status != 0) print_error_message("Error %d failed to modify line colour\n", w.status);
}

void write_graphic(Dim_Write& w, const GCO_Dim2_Graphics& g)
{
    int32_t element = 0;
    if (g.sub_type == DIM2_GEOM_LINE) {
        const Dim2_Line& l = g.dim_graphics.dim_line;
        const double smallest = SMALLEST_LINE_MM / units_factor;
        // Lines of 0.001 mm or less are left out with a warning and without touching the status.
        if (std::hypot(l.end.x - l.start.x, l.end.y - l.start.y) <= smallest) {
            print_warn_message("Warning dimension line length < %f\n", smallest);
            return;
        }
        const double a[2] = {l.start.x, l.start.y}, b[2] = {l.end.x, l.end.y};
        put_2d_line_catia(a, 1, b, 1, &element, &w.status);
        if (w.status != 0) print_error_message("Error create dimension line failed\n");
    } else if (g.sub_type == DIM2_GEOM_ARC) {
        const Dim2_Arc& a = g.dim_graphics.dim_arc;
        const double start = a.start_angle * 180.0 / PI;
        double end = a.end_angle * 180.0 / PI;
        // Keeps the end above the start: 270 to 90 degrees becomes 270 to 450.
        if (start > end) end += FULL_TURN_DEGREES;
        put_2d_circle_catia(a.origin.x, a.origin.y, a.radius, start, end, &element, &w.status);
        if (w.status != 0) print_error_message("Error create dimension arc failed\n");
    } else {
        return;
    }
    // The attributes need an existing element, so a failed line or arc skips them.
    if (w.status == 0) finish_graphic(w, g, element);
}

} // namespace

// The factor is set on each path, for unknown types too, so callers may multiply by it without a
// test. It differs from 1 for a dot alone.
int arrow_kind_catia(int type, int sub_type, double* factor)
{
    *factor = 1.0;
    switch (type) {
    case TERM_ARROW: return arrow_of_arrow(sub_type);
    case TERM_CROSS:
    case TERM_SLASH: return ARROW_SLASH;
    case TERM_DOT: *factor = DOT_FACTOR; return ARROW_DOT;
    case TERM_CIRCLE: return arrow_of_circle(sub_type);
    case TERM_TRIANGLE: return sub_type == TERM_FILLED ? ARROW_TRIANGLE_FILLED : ARROW_TRIANGLE;
    case TERM_X: return ARROW_X;
    default: return ARROW_NONE;
    }
}

// The divisor for arrow sizes. With dreva_options and a units_factor of 25.4 it is 3 / 25.4, about
// 0.118; without the option it is 3.
double nominal_arrow_length_catia()
{
    return catia_write_settings.dreva_options ? NOMINAL_ARROW_MM / units_factor : NOMINAL_ARROW_MM;
}

// A draw_layer setting within 0 and CATIA_MAX_LAYER replaces the entity's layer, and other values
// leave it in force. A result outside 0 to 255 becomes 0: setting -1 with entity layer 300 gives
// 0, with layer 12 it gives 12.
int dimension_output_layer_catia(int entity_layer)
{
    const int option = catia_write_settings.draw_layer;
    const int layer = option >= 0 && option <= CATIA_MAX_LAYER ? option : entity_layer;
    return layer < 0 || layer > TOP_LAYER ? 0 : layer;
}

void clear_graphic_flags_catia(const int* graphics, int count, std::vector<int>* flags)
{
    // The indices come from the model: only those of the dimension's graphics count.
    for (int k = 0; graphics != nullptr && k < count; ++k)
        if (graphics[k] >= 0 && graphics[k] < static_cast<int>(flags->size()))
            (*flags)[static_cast<size_t>(graphics[k])] = 0;
}

int wr_dimension_catia(int mnum, GCO_Data* slots, int gco_id, double scale)
{
    GCO_Data& slot = slots[gco_id];
    if (slot.header == nullptr || slot.header->entity_type != GCO_DIMENSION2 ||
        slot.entity == nullptr)
        return CATIA_DRAFTING_FAILED;
    Dim_Write w{slots, gco_id, static_cast<const GCO_Dimension2*>(slot.entity), scale, {}};
    // Kept apart from w.status, so a refused layer does not make the dimension fail.
    int refused = 0;
    set_layer_catia(dimension_output_layer_catia(slot.header->layer_number), &refused);
    const int ngraphics = w.dim->graphics != nullptr && w.dim->ngraphics > 0 ? w.dim->ngraphics : 0;
    // Sized before the arrows are written, because clear_graphic_flags_catia ignores indices
    // beyond the vector's end.
    w.flags.assign(static_cast<size_t>(ngraphics), 1);
    for (int k = 0; w.dim->term_symbols != nullptr && k < w.dim->nsymbols; ++k)
        if (w.dim->term_symbols[k] != nullptr) write_arrow(w, *w.dim->term_symbols[k]);
    // Gets the flags after the arrows and before the graphics, so a flag cleared by then keeps its
    // graphic from being drawn.
    wr_dim_txt_catia(mnum, slots, gco_id, &w.flags, scale);
    for (int k = 0; k < ngraphics; ++k)
        if (w.flags[static_cast<size_t>(k)] == 1 && w.dim->graphics[k] != nullptr)
            write_graphic(w, *w.dim->graphics[k]);
    log_entity_written_catia(gco_id, slot.he_id, -1, w.status, "dimension");
    return w.status;
}

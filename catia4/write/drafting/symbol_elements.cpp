#include "catia4/write/drafting/symbol_elements.h"

#include <cmath>
#include <cstdlib>

#include "catia4/write/drafting/drafting_codes.h"
#include "catia4/write/drafting/elements_2d.h"
#include "catia4/write/model/output_model.h"
#include "catia4/write/model/record_image.h"
#include "runtime/byte_order.h"

namespace {

constexpr double DEGREES_TO_RADIANS = 3.141592654 / 180.0;
constexpr int HEADER_BYTES = 8;
constexpr int COLOUR_BASE = 0x80;
constexpr int STYLE_SHIFT = 16;

// Grows the buffer by a sub-element of the values and fills it; -1 leaves
// the buffer as it was.
int append(int type, int subtype, const Catia_Symbol_Pen& pen, int style_byte, const double* values,
           int n, Catia_Symbol_Buffer* buffer)
{
    const int bytes = HEADER_BYTES + 8 * n;
    void* grown = std::realloc(buffer->data, static_cast<size_t>(buffer->length + bytes));
    if (grown == nullptr) return CATIA_SYMBOL_NO_MEMORY;
    buffer->data = static_cast<unsigned char*>(grown);
    unsigned char* h = buffer->data + buffer->length;
    put_be16_at(h, 0, bytes / 8);
    h[2] = static_cast<unsigned char>(type);
    h[3] = static_cast<unsigned char>(subtype);
    h[4] = static_cast<unsigned char>(pen.layer);
    h[5] = static_cast<unsigned char>(pen.colour >= 1 ? COLOUR_BASE + pen.colour - 1 : COLOUR_BASE);
    h[6] = static_cast<unsigned char>(pen.thickness);
    h[7] = static_cast<unsigned char>(style_byte);
    for (int i = 0; i < n; ++i)
        put_double_at(h, HEADER_BYTES + 8 * i, values[i], catia_output_model.mainframe);
    buffer->length += bytes;
    return CATIA_DRAFTING_OK;
}

int line_style(const Catia_Symbol_Pen& pen)
{
    return ((pen.line_type - 1) * STYLE_SHIFT) & 0xFF;
}

} // namespace

void free_symbol_buffer_catia(Catia_Symbol_Buffer* buffer)
{
    std::free(buffer->data);
    *buffer = Catia_Symbol_Buffer{};
}

void add_to_symbol_extent_catia(Catia_Symbol_Extent* e, double x, double y)
{
    if (e->empty) {
        e->min[0] = e->max[0] = x;
        e->min[1] = e->max[1] = y;
        e->empty = false;
        return;
    }
    e->min[0] = std::fmin(e->min[0], x);
    e->min[1] = std::fmin(e->min[1], y);
    e->max[0] = std::fmax(e->max[0], x);
    e->max[1] = std::fmax(e->max[1], y);
}

int append_symbol_point_catia(double x, double y, const Catia_Symbol_Pen& pen,
                              Catia_Symbol_Buffer* buffer)
{
    const double v[2] = {x, y};
    Catia_Symbol_Pen p = pen;
    p.thickness = 2;
    return append(CATIA_TYPE_2D_POINT, 0, p, (pen.line_type * STYLE_SHIFT) & 0xFF, v, 2, buffer);
}

int append_symbol_line_catia(const double start[2], int start_limited, const double end[2],
                             int end_limited, const Catia_Symbol_Pen& pen,
                             Catia_Symbol_Buffer* buffer)
{
    double frame[CATIA_VIEW_FRAME_VALUES], form[CATIA_2D_FORM_VALUES];
    // A failed frame leaves no unfilled sub-element behind.
    if (get_view_frame_catia(catia_output_model.current_view_number, frame) != 0)
        return CATIA_DRAFTING_RECORD_FAILED;
    line_normal_form_catia(frame, start, start_limited, end, end_limited, form);
    return append(CATIA_TYPE_2D_LINE, 0, pen, line_style(pen), form, CATIA_2D_FORM_VALUES, buffer);
}

int append_symbol_circle_catia(const double centre[2], double radius, double start, double end,
                               const Catia_Symbol_Pen& pen, Catia_Symbol_Buffer* buffer)
{
    const double v[5] = {centre[0], centre[1], radius, start * DEGREES_TO_RADIANS,
                         end * DEGREES_TO_RADIANS};
    return append(CATIA_TYPE_2D_CIRCLE, 0, pen, line_style(pen), v, 5, buffer);
}

int append_symbol_ellipse_catia(const double centre[2], double a, double b, double rotation,
                                double start, double end, const Catia_Symbol_Pen& pen,
                                Catia_Symbol_Buffer* buffer)
{
    const double v[7] = {std::sqrt(1.0 - b * b / (a * a)),
                         centre[0],
                         centre[1],
                         a,
                         rotation * DEGREES_TO_RADIANS,
                         start * DEGREES_TO_RADIANS,
                         end * DEGREES_TO_RADIANS};
    return append(CATIA_TYPE_2D_ELLIPSE, 0, pen, line_style(pen), v, 7, buffer);
}

int append_symbol_parabola_catia(const double vertex[2], double p, double rotation, double s,
                                 double e, const Catia_Symbol_Pen& pen, Catia_Symbol_Buffer* buffer)
{
    const double v[7] = {1.0, vertex[0], vertex[1], p, rotation * DEGREES_TO_RADIANS, -s, -e};
    return append(CATIA_TYPE_2D_PARABOLA, 0, pen, line_style(pen), v, 7, buffer);
}

int append_symbol_hyperbola_catia(const double centre[2], double a, double asymptote,
                                  double rotation, double start, double end,
                                  const Catia_Symbol_Pen& pen, Catia_Symbol_Buffer* buffer)
{
    const double t = std::tan(asymptote * DEGREES_TO_RADIANS);
    const double v[7] = {std::sqrt(1.0 + t * t),        centre[0], centre[1], a,
                         rotation * DEGREES_TO_RADIANS, start,     end};
    return append(CATIA_TYPE_2D_HYPERBOLA, 0, pen, line_style(pen), v, 7, buffer);
}

int append_symbol_arrow_catia(const double tip[2], const double tail[2], double scale, int kind,
                              const Catia_Symbol_Pen& pen, Catia_Symbol_Buffer* buffer)
{
    double frame[CATIA_VIEW_FRAME_VALUES], form[CATIA_2D_FORM_VALUES];
    if (get_view_frame_catia(catia_output_model.current_view_number, frame) != 0)
        return CATIA_DRAFTING_RECORD_FAILED;
    arrow_geometry_catia(frame, tip, tail, scale, form);
    return append(CATIA_TYPE_ARROW, kind + CATIA_ARROW_SUBTYPE_BASE, pen, line_style(pen), form,
                  CATIA_2D_FORM_VALUES, buffer);
}

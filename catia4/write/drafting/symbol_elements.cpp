/*
 * Collects the sub-elements of a drawing symbol in a growing byte buffer and writes the finished
 * symbol to the model. The append functions each add one header and its values, taking layer,
 * colour, thickness and style from the pen. put_symbol_catia then wraps the buffer in a data
 * record with an Index entry and, if that was appended, adds an instance that refers to the symbol
 * by its address. Lines and arrows depend on the current view, and the records on the output
 * model's counters, so both must be set before the calls.
 */
#include "catia4/write/drafting/symbol_elements.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "catia4/write/drafting/curve_2d.h"
#include "catia4/write/drafting/drafting_codes.h"
#include "catia4/write/drafting/elements_2d.h"
#include "catia4/write/drafting/view_elements.h"
#include "catia4/write/model/address_lists.h"
#include "catia4/write/model/file_ops.h"
#include "catia4/write/model/index_entries.h"
#include "catia4/write/model/output_model.h"
#include "catia4/write/model/record_image.h"
#include "runtime/byte_order.h"

namespace {

// With this rounded pi, 360 degrees becomes 6.283185308, slightly above 2 pi, so compare stored
// angles with a tolerance.
constexpr double DEGREES_TO_RADIANS = 3.141592654 / 180.0;
constexpr int HEADER_BYTES = 8;
constexpr int COLOUR_BASE = 0x80;
constexpr int STYLE_SHIFT = 16;

void put_header(unsigned char* h, int bytes, int type, int subtype, const Catia_Symbol_Pen& pen,
                int style_byte)
{
    // The length counts 8-byte units including this header, so bytes must be a multiple of 8: a
    // point with two values is 24 bytes and stores 3.
    put_be16_at(h, 0, bytes / 8);
    h[2] = static_cast<unsigned char>(type);
    h[3] = static_cast<unsigned char>(subtype);
    h[4] = static_cast<unsigned char>(pen.layer);
    // Colour 1 is stored as 0x80 and colour 5 as 0x84; anything below 1 is stored like colour 1.
    // Values up to 128 fit the byte.
    h[5] = static_cast<unsigned char>(pen.colour >= 1 ? COLOUR_BASE + pen.colour - 1 : COLOUR_BASE);
    h[6] = static_cast<unsigned char>(pen.thickness);
    h[7] = static_cast<unsigned char>(style_byte);
}

// Grows the buffer by a sub-element of the values and fills it; -1 leaves
// the buffer as it was.
int append(int type, int subtype, const Catia_Symbol_Pen& pen, int style_byte, const double* values,
           int n, Catia_Symbol_Buffer* buffer)
{
    const int bytes = HEADER_BYTES + 8 * n;
    // The block may move, so pointers into buffer->data do not survive an append. The length goes
    // up only after the values are written.
    void* grown = catia_realloc(buffer->data, static_cast<size_t>(buffer->length + bytes));
    if (grown == nullptr) return CATIA_SYMBOL_NO_MEMORY;
    buffer->data = static_cast<unsigned char*>(grown);
    unsigned char* h = buffer->data + buffer->length;
    put_header(h, bytes, type, subtype, pen, style_byte);
    for (int i = 0; i < n; ++i)
        put_double_at(h, HEADER_BYTES + 8 * i, values[i], catia_output_model.mainframe);
    buffer->length += bytes;
    return CATIA_DRAFTING_OK;
}

int line_style(const Catia_Symbol_Pen& pen)
{
    // The multiplication puts the line type, less one, in the upper four bits: type 1 gives 0 and
    // type 3 gives 0x20. Type 17 wraps back to 0.
    return ((pen.line_type - 1) * STYLE_SHIFT) & 0xFF;
}

} // namespace

void free_symbol_buffer_catia(Catia_Symbol_Buffer* buffer)
{
    // The reset drops the freed pointer, so the same variable can be filled again.
    std::free(buffer->data);
    *buffer = Catia_Symbol_Buffer{};
}

void add_to_symbol_extent_catia(Catia_Symbol_Extent* e, double x, double y)
{
    // The first point sets both corners; without this the box would also take in whatever min and
    // max held before. Callers must start with empty set.
    if (e->empty) {
        e->min[0] = e->max[0] = x;
        e->min[1] = e->max[1] = y;
        e->empty = false;
        return;
    }
    // fmin and fmax ignore a NaN operand, so a NaN coordinate after the first point leaves a
    // numeric box unchanged.
    e->min[0] = std::fmin(e->min[0], x);
    e->min[1] = std::fmin(e->min[1], y);
    e->max[0] = std::fmax(e->max[0], x);
    e->max[1] = std::fmax(e->max[1], y);
}

int append_symbol_point_catia(double x, double y, const Catia_Symbol_Pen& pen,
                              Catia_Symbol_Buffer* buffer)
{
    const double v[2] = {x, y};
    // The thickness is fixed on a copy, so the caller's pen stays as it was. The style also
    // differs from line_style: no 1 is subtracted, so line type 1 gives 0x10.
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
    // The end points are reduced to a normal form against the current view's frame, so the same
    // points can give other values when another view is current.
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
    // The first value is the eccentricity: a = 5 and b = 3 give sqrt(1 - 9 / 25) = 0.8. It needs a
    // non-zero and b no larger than a, or the root is not a number.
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
    // A parabola has eccentricity 1. The limits are parameters, not angles, so they are negated
    // but not converted: s = 2 and e = -3 are stored as -2 and 3.
    const double v[7] = {1.0, vertex[0], vertex[1], p, rotation * DEGREES_TO_RADIANS, -s, -e};
    return append(CATIA_TYPE_2D_PARABOLA, 0, pen, line_style(pen), v, 7, buffer);
}

int append_symbol_hyperbola_catia(const double centre[2], double a, double asymptote,
                                  double rotation, double start, double end,
                                  const Catia_Symbol_Pen& pen, Catia_Symbol_Buffer* buffer)
{
    // The tangent of the asymptote angle is b / a, which gives the eccentricity: 45 degrees gives
    // sqrt(2), about 1.414. start and end are stored as they come, without conversion to radians.
    const double t = std::tan(asymptote * DEGREES_TO_RADIANS);
    const double v[7] = {std::sqrt(1.0 + t * t),        centre[0], centre[1], a,
                         rotation * DEGREES_TO_RADIANS, start,     end};
    return append(CATIA_TYPE_2D_HYPERBOLA, 0, pen, line_style(pen), v, 7, buffer);
}

int append_symbol_curve_catia(Packed_2D_Curve* curve, const Catia_Symbol_Pen& pen,
                              Catia_Symbol_Buffer* buffer)
{
    const bool mainframe = catia_output_model.mainframe;
    // This works on the caller's curve and must come before the packing, so that the packed bytes
    // and the segment count below describe the same curve.
    add_2d_curve_display_data_catia(curve);
    const std::vector<unsigned char> segments = packed_2d_segment_bytes_catia(*curve, mainframe);
    const int curve_header = 32;
    const int bytes = HEADER_BYTES + curve_header + static_cast<int>(segments.size());
    void* grown = catia_realloc(buffer->data, static_cast<size_t>(buffer->length + bytes));
    if (grown == nullptr) return CATIA_SYMBOL_NO_MEMORY;
    buffer->data = static_cast<unsigned char*>(grown);
    unsigned char* h = buffer->data + buffer->length;
    // Reallocated memory is not cleared, and the fields below leave bytes 4-7 and 28-31 of the
    // curve header unwritten; this makes them zero.
    std::memset(h, 0, static_cast<size_t>(bytes));
    put_header(h, bytes, CATIA_TYPE_2D_CURVE, 0, pen, line_style(pen));
    unsigned char* c = h + HEADER_BYTES;
    put_be16_at(c, 0, curve->first);
    put_be16_at(c, 2, curve->last);
    put_double_at(c, 8, curve->start_fraction, mainframe);
    put_double_at(c, 16, curve->end_fraction, mainframe);
    put_be16_at(c, 24, static_cast<int>(curve->segments.size()));
    put_be16_at(c, 26, curve->marker);
    if (!segments.empty()) std::memcpy(c + curve_header, segments.data(), segments.size());
    buffer->length += bytes;
    return CATIA_DRAFTING_OK;
}

int append_symbol_arrow_catia(const double tip[2], const double tail[2], double scale, int kind,
                              const Catia_Symbol_Pen& pen, Catia_Symbol_Buffer* buffer)
{
    double frame[CATIA_VIEW_FRAME_VALUES], form[CATIA_2D_FORM_VALUES];
    // The frame is fetched before the buffer grows, so a failure here leaves the buffer unchanged.
    if (get_view_frame_catia(catia_output_model.current_view_number, frame) != 0)
        return CATIA_DRAFTING_RECORD_FAILED;
    arrow_geometry_catia(frame, tip, tail, scale, form);
    return append(CATIA_TYPE_ARROW, kind + CATIA_ARROW_SUBTYPE_BASE, pen, line_style(pen), form,
                  CATIA_2D_FORM_VALUES, buffer);
}

namespace {

constexpr int SYMBOL_FIXED_BYTES = 112;
constexpr int SYMBOL_SUBRECORDS = 4;
constexpr int INSTANCE_BYTES = 88;
constexpr int INSTANCE_VALUES = 8;
constexpr int INSTANCE_ENTRY_UNITS = 6;
constexpr int NOT_THE_CURRENT_PLANE = 1;
constexpr int TRAILER_BLANKS = 48;

enum Symbol_Codes {
    TYPE_SYMBOL = 94,
    TYPE_SYMBOL_INSTANCE = 95,
    SUB_SYMBOL_BUFFER = 49,
    SUB_SYMBOL_CIRCLE = 43,
    SUB_SYMBOL_TRAILER = 56,
    SUB_INSTANCE_PLACEMENT = 2
};

unsigned char* symbol_record(double cx, double cy, double radius, const Catia_Symbol_Buffer& b,
                             const Catia_Element_Ident& id, int* bytes)
{
    Catia_Output_Model& m = catia_output_model;
    // All offsets follow from the ident length n and the buffer length len, both whole multiples
    // of 8. With n = 8 and len = 24 the buffer sub-record starts at 32, the circle at 64 and the
    // trailer at 88, and the record ends at 144 = 8 + 24 + 112.
    const int n = id.length, len = b.length;
    *bytes = n + len + SYMBOL_FIXED_BYTES;
    unsigned char* r = static_cast<unsigned char*>(catia_calloc(static_cast<size_t>(*bytes), 1));
    if (r == nullptr) return nullptr;
    put_record_head(r, m.t5_counter, *bytes / 8, CATIA_RECORD_FLAG_PLAIN, SYMBOL_SUBRECORDS,
                    m.record_number++);
    put_ident_subrecord_catia(r, 16, 1, id);
    put_subrecord_header(r, n + 24, 2, SUB_SYMBOL_BUFFER, len / 8 + 1);
    if (len > 0) std::memcpy(r + n + 32, b.data, static_cast<size_t>(len));
    put_subrecord_header(r, n + len + 32, 3, SUB_SYMBOL_CIRCLE, 3);
    // The centre is stored in single precision and the radius in double, so centre coordinates
    // keep only about seven digits.
    put_single_at(r, n + len + 40, cx, m.mainframe);
    put_single_at(r, n + len + 44, cy, m.mainframe);
    put_double_at(r, n + len + 48, radius, m.mainframe);
    put_subrecord_header(r, n + len + 56, 4, SUB_SYMBOL_TRAILER, 7);
    std::memset(r + n + len + 64, ' ', TRAILER_BLANKS);
    return r;
}

// The symbol's Index entry, registered in the draw-symbol list.
unsigned char* symbol_entry(int bytes, int* status)
{
    const Catia_Output_Model& m = catia_output_model;
    Catia_Entry_Frame f;
    f.type = TYPE_SYMBOL;
    f.number = NOT_THE_CURRENT_PLANE;
    f.layer = m.current_layer;
    // The symbol's own entry carries no colour flag; put_instance sets the colour on the instance.
    f.flags = current_flag_byte_catia() & ~CATIA_FLAG_COLOUR;
    f.thickness_code = m.current_thickness;
    f.style_code = (m.current_line_type_line * STYLE_SHIFT) & 0xFF;
    unsigned char* entry = new_index_entry_catia(f, bytes);
    if (entry == nullptr) return nullptr;
    put_be16_at(entry, 34, 1);
    *status = add_element_address_catia(CATIA_LIST_DRAW_SYMBOLS, m.t5_counter);
    // The entry is returned even if the list add failed; put_symbol_catia checks that status
    // separately.
    return entry;
}

void put_instance(uint32_t symbol_address, int* status)
{
    Catia_Output_Model& m = catia_output_model;
    unsigned char* r = static_cast<unsigned char*>(catia_calloc(INSTANCE_BYTES, 1));
    if (r != nullptr) {
        put_record_head(r, m.t5_counter, INSTANCE_BYTES / 8, CATIA_RECORD_FLAG_PLAIN, 1,
                        m.record_number++);
        put_subrecord_header(r, 16, 1, SUB_INSTANCE_PLACEMENT, INSTANCE_VALUES + 1);
        // These values are the same for every instance; the centre and radius stay in the symbol's
        // record.
        const double placement[INSTANCE_VALUES] = {0, 0, 0, 1, 0, 0, 0, 0};
        for (int i = 0; i < INSTANCE_VALUES; ++i)
            put_double_at(r, 24 + 8 * i, placement[i], m.mainframe);
    }
    Catia_Entry_Frame f;
    f.units = INSTANCE_ENTRY_UNITS;
    f.type = TYPE_SYMBOL_INSTANCE;
    f.number = m.current_view_number;
    f.layer = m.current_layer;
    f.flags = current_flag_byte_catia() & ~CATIA_FLAG_COLOUR;
    // Colour 0 leaves the flag clear; otherwise the byte holds the colour less one.
    if (m.current_colour != 0) {
        f.flags |= CATIA_FLAG_COLOUR;
        f.colour_byte = m.current_colour - 1;
    }
    f.thickness_code = m.current_thickness;
    f.style_code = (m.current_line_type_line * STYLE_SHIFT) & 0xFF;
    f.extra_count = 1;
    // This points at the parameter itself, so the entry must be built before the function returns.
    f.extras = &symbol_address;
    unsigned char* entry = new_index_entry_catia(f, INSTANCE_BYTES);
    // The address is registered before the append, while m.t5_counter still has the value written
    // in the record head.
    int list = entry == nullptr ? -1 : add_element_address_catia(CATIA_LIST_SET, m.t5_counter);
    const int appended = append_drafting_element_catia(r, entry);
    if (list != 0 || appended != 0) *status = CATIA_DRAFTING_RECORD_FAILED;
}

} // namespace

void put_symbol_catia(double cx, double cy, double radius, const Catia_Symbol_Buffer& buffer,
                      int colour, int32_t* element, char** ident, int* status)
{
    Catia_Output_Model& m = catia_output_model;
    *status = CATIA_DRAFTING_OK;
    *ident = nullptr;
    // The current colour stays changed after the return, and put_instance reads it from the model.
    m.current_colour = colour;
    Catia_Element_Ident id;
    const int made = make_element_ident_catia(CATIA_SYMBOLS, "SYM ", &id);
    if (made != CATIA_DRAFTING_OK) {
        m.kind_counters[CATIA_SYMBOLS]++; // the counter advances whatever happens
        free_element_ident_catia(&id);
        *status = made;
        return;
    }
    // Both counters are read before anything is appended: the instance needs the symbol's address,
    // not its own.
    const uint32_t address = static_cast<uint32_t>(m.t5_counter);
    *element = m.t3_counter;
    int bytes = 0, list = 0;
    unsigned char* record = symbol_record(cx, cy, radius, buffer, id, &bytes);
    // The record is built first because its size goes into the entry. A null from either step is
    // passed on to the append, whose status decides the result.
    unsigned char* entry = record == nullptr ? nullptr : symbol_entry(bytes, &list);
    if (append_drafting_element_catia(record, entry) != 0 || list != 0)
        *status = CATIA_DRAFTING_RECORD_FAILED;
    // An instance of a symbol that is not there would name an element no reader can find.
    if (*status == CATIA_DRAFTING_OK) put_instance(address, status);
    *ident = id.text;
}

/*
 * Writes 2D points, lines, circles and arrows, each as a data record with the geometry and an
 * index entry with the display state. The put functions work out the values, geometry_record lays
 * them out, and append_2d builds the entry and appends the pair. Current view, layer, colour, line
 * style and the stream counters all come from the shared catia_output_model, so they must be set
 * before the call. Record and entry both read the counters before the append, which is why one
 * element must be finished before the next is begun.
 */
#include "catia4/write/drafting/elements_2d.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "catia4/write/drafting/drafting_codes.h"
#include "catia4/write/drafting/view_elements.h"
#include "catia4/write/model/address_lists.h"
#include "catia4/write/model/file_ops.h"
#include "catia4/write/model/index_entries.h"
#include "catia4/write/model/output_model.h"
#include "catia4/write/model/record_image.h"
#include "catia4/write/model/record_streams.h"
#include "catia4/write/write_settings.h"
#include "geometry/curves/curve_inversion.h"
#include "maths/vecmath.h"
#include "runtime/byte_order.h"

namespace {

// Pi is cut to nine decimals, so 360 degrees becomes 6.283185308, slightly more than 2 pi; compare
// stored angles with a tolerance.
constexpr double DEGREES_TO_RADIANS = 3.141592654 / 180.0;
constexpr double ZERO_LENGTH = 1e-8;
// The sizes follow from the layout in geometry_record: 24 bytes before the values, then 8 per
// value. A point has 2 values, 24 + 16 = 40, and a line or circle has 5, 24 + 40 = 64. The arrow
// adds a second sub-record of 32 bytes, which gives 96.
constexpr int POINT_BYTES = 40;
constexpr int LINE_BYTES = 64;
constexpr int ARROW_BYTES = 96;
constexpr int DEFAULT_THICKNESS_CODE = 2;
// Multiplying by 16 puts a line or point type into the upper four bits of the style byte: type 3
// becomes 48.
constexpr int STYLE_SHIFT = 16;

enum Density { DENSITY_SPECIFIED = 0, DENSITY_NORMAL = 1, DENSITY_THIN = 3 };

bool mainframe()
{
    return catia_output_model.mainframe;
}

// A record of the bytes with one geometry sub-record of the values.
unsigned char* geometry_record(int bytes, int flag, int subrecords, const double* values, int n)
{
    Catia_Output_Model& m = catia_output_model;
    unsigned char* r = static_cast<unsigned char*>(catia_calloc(static_cast<size_t>(bytes), 1));
    if (r == nullptr) return nullptr;
    // The head takes the index address that the entry is about to get, so t5_counter must not move
    // between this call and the append. The record number is used up only once the allocation has
    // succeeded.
    put_record_head(r, m.t5_counter, bytes / 8, flag, subrecords, m.record_number++);
    // The sub-record's length counts its own 8-byte header as well as the values, hence n + 1.
    put_subrecord_header(r, 16, 1, CATIA_SUB_VALUES, n + 1);
    for (int i = 0; i < n; ++i) put_double_at(r, 24 + 8 * i, values[i], mainframe());
    return r;
}

// Builds the entry, appends both; the record is freed.
void append_2d(unsigned char* record, int bytes, int type, int subtype, int thickness, int style,
               bool colour, int32_t* element, int* status)
{
    *status = CATIA_DRAFTING_OK;
    if (record == nullptr) {
        *status = CATIA_DRAFTING_RECORD_FAILED;
        return;
    }
    int list = 0;
    // The entry can be non-null while the address list has failed, so both results are tested.
    // Either failure frees both buffers and is reported under the one record-failed code.
    unsigned char* entry =
        new_2d_index_entry_catia(type, subtype, thickness, style, colour, bytes, element, &list);
    if (entry == nullptr || list != 0) {
        std::free(record);
        std::free(entry);
        *status = CATIA_DRAFTING_RECORD_FAILED;
        return;
    }
    *status = append_drafting_element_catia(record, entry);
}

Vec3 v2(const double p[2])
{
    return Vec3{p[0], p[1], 0.0};
}

// A limit: |P - F|, or model_dimension for an unlimited end, signed by the
// side of P along t.
double limit_of(const Vec3& p, const Vec3& foot, bool limited, const Vec3& t)
{
    Vec3 d;
    vec_sub(p, foot, &d);
    double a = limited ? vec_length(d) : catia_output_model.model_dimension;
    // A point on the foot has no direction to take a sign from, so its limit is plain 0.
    if (a < ZERO_LENGTH) return 0.0;
    vec_normalise_or_zero(&d);
    return point_dot(t, d) < 0.0 ? -a : a;
}

} // namespace

// The element number is the T3 counter before the append, and it is set before the list call, so
// it is valid even when the list's status is not 0. The caller should append the entry before it
// builds another.
unsigned char* new_2d_index_entry_catia(int type, int subtype, int thickness_code, int style_code,
                                        bool colour, int record_bytes, int32_t* element,
                                        int* status)
{
    const Catia_Output_Model& m = catia_output_model;
    Catia_Entry_Frame f;
    f.type = type;
    f.subtype = subtype;
    f.number = m.current_view_number;
    f.layer = m.current_layer;
    f.flags = current_flag_byte_catia();
    // Colour 0 means that no colour is set. Other colours are stored one lower, so colour 5 gives
    // byte 4, and the flag tells a stored 0 from no colour.
    if (colour && m.current_colour != 0) {
        f.flags = (f.flags + CATIA_FLAG_COLOUR) & 0xFF;
        f.colour_byte = m.current_colour - 1;
    }
    f.thickness_code = thickness_code;
    // Only the low byte is kept: type 15 gives 240, the highest that fits, while 16 would wrap to
    // 0.
    f.style_code = style_code & 0xFF;
    unsigned char* entry = new_index_entry_catia(f, record_bytes);
    if (entry == nullptr) {
        *status = -1;
        return nullptr;
    }
    *element = m.t3_counter;
    *status = add_element_address_catia(CATIA_LIST_SET, m.t5_counter);
    return entry;
}

void put_2d_point_catia(double x, double y, int32_t* element, int* status)
{
    const double values[2] = {x, y};
    unsigned char* r = geometry_record(POINT_BYTES, CATIA_RECORD_FLAG_PLAIN, 1, values, 2);
    append_2d(r, POINT_BYTES, CATIA_TYPE_2D_POINT, 0, DEFAULT_THICKNESS_CODE,
              catia_write_settings.point_display_type * STYLE_SHIFT, true, element, status);
}

void put_2d_line_catia(const double start[2], int start_limited, const double end[2],
                       int end_limited, int32_t* element, int* status)
{
    const Catia_Output_Model& m = catia_output_model;
    double frame[CATIA_VIEW_FRAME_VALUES], form[CATIA_2D_FORM_VALUES];
    // The line is stored relative to the origin of the current view's plane, so a plane without a
    // frame fails the call before anything is built.
    if (get_view_frame_catia(m.current_view_number, frame) != 0) {
        *status = CATIA_DRAFTING_RECORD_FAILED;
        return;
    }
    line_normal_form_catia(frame, start, start_limited, end, end_limited, form);
    unsigned char* r = geometry_record(LINE_BYTES, CATIA_RECORD_FLAG_PLAIN, 1, form, 5);
    append_2d(r, LINE_BYTES, CATIA_TYPE_2D_LINE, 0, m.current_thickness,
              m.current_line_type_line * STYLE_SHIFT, true, element, status);
}

void put_2d_circle_catia(double cx, double cy, double radius, double start, double end,
                         int32_t* element, int* status)
{
    const Catia_Output_Model& m = catia_output_model;
    const double values[5] = {cx, cy, radius, start * DEGREES_TO_RADIANS, end * DEGREES_TO_RADIANS};
    unsigned char* r = geometry_record(LINE_BYTES, CATIA_RECORD_FLAG_PLAIN, 1, values, 5);
    append_2d(r, LINE_BYTES, CATIA_TYPE_2D_CIRCLE, 0, m.current_thickness,
              m.current_line_type * STYLE_SHIFT, true, element, status);
}

void put_2d_arrow_catia(int32_t tail, int32_t tip, double scale, int kind, int32_t* element,
                        int* status)
{
    // The end points are read back from T3, so both point elements must have been appended
    // earlier. The geometry does not use the frame; its lookup only makes the call fail when the
    // current plane has none.
    double q[2], p[2], frame[CATIA_VIEW_FRAME_VALUES], form[CATIA_2D_FORM_VALUES];
    if (read_2d_point_catia(tail, &q[0], &q[1]) != 0 ||
        read_2d_point_catia(tip, &p[0], &p[1]) != 0 ||
        get_view_frame_catia(catia_output_model.current_view_number, frame) != 0) {
        *status = CATIA_DRAFTING_RECORD_FAILED;
        return;
    }
    arrow_geometry_catia(frame, p, q, scale, form);
    unsigned char* r = geometry_record(ARROW_BYTES, CATIA_RECORD_FLAG_MASTER, 2, form, 5);
    // The second sub-record starts at byte 64, where the first one with its 5 values ends, and its
    // 4 units of 8 bytes fill the record up to 96.
    if (r != nullptr) put_subrecord_header(r, 64, 2, CATIA_SUB_ARROW_EXTRA, 4);
    append_2d(r, ARROW_BYTES, CATIA_TYPE_ARROW, kind + CATIA_ARROW_SUBTYPE_BASE,
              DEFAULT_THICKNESS_CODE, 0, false, element, status);
}

int map_line_density_catia(int density, double* width)
{
    switch (density) {
    case DENSITY_SPECIFIED: return 3;
    case DENSITY_NORMAL: *width = 0.2; return 2;
    case DENSITY_THIN: *width = 0.1; return 1;
    default: *width = 0.4; return 3;
    }
}

int get_view_frame_catia(int plane, double frame[CATIA_VIEW_FRAME_VALUES])
{
    double stored[CATIA_PLANE_FRAME_VALUES];
    if (read_master_plane_entry_catia(plane, stored) != 0) return -1;
    // The plane table keeps the x components of origin, x axis and y axis together, then the y and
    // the z components. This order regroups them by vector, so frame[1], the origin's y, comes
    // from stored[3].
    static const int order[CATIA_VIEW_FRAME_VALUES] = {0, 3, 6, 1, 4, 7, 2, 5, 8};
    for (int i = 0; i < CATIA_VIEW_FRAME_VALUES; ++i) frame[i] = stored[order[i]];
    return 0;
}

// Describes the line by its normal and distance, independent of the drawing direction. From (0, 3)
// to (4, 3) with the view origin at (0, 0) the result is normal (0, 1), distance 3 and limits 0
// and 4; the reversed line gives the same.
int line_normal_form_catia(const double frame[CATIA_VIEW_FRAME_VALUES], const double start[2],
                           int start_limited, const double end[2], int end_limited,
                           double out[CATIA_2D_FORM_VALUES])
{
    const Vec3 s = v2(start), e = v2(end), o{frame[0], frame[1], 0.0};
    Vec3 d;
    vec_sub(e, s, &d);
    vec_normalise_or_zero(&d);
    Vec3 n{-d.y, d.x, 0.0};
    // The normal is made to point towards positive y. A vertical line has no such choice and gets
    // (-1, 0), so its limits run upwards whichever way it was drawn.
    if (std::fabs(d.x) < ZERO_LENGTH)
        n = Vec3{-1.0, 0.0, 0.0};
    else if (n.y < 0.0)
        n = Vec3{-n.x, -n.y, 0.0};
    out[0] = n.x;
    out[1] = n.y;
    double foot[2], t = 0.0, dist = 0.0;
    const double a2[2] = {s.x, s.y}, b2[2] = {e.x, e.y}, o2[2] = {o.x, o.y};
    project_point_to_segment(a2, b2, o2, 2, foot, &t, &dist);
    const Vec3 f{foot[0], foot[1], 0.0};
    Vec3 fo;
    vec_sub(f, o, &fo);
    vec_normalise_or_zero(&fo);
    out[2] = dist < ZERO_LENGTH ? 0.0 : (point_dot(n, fo) < 0.0 ? -dist : dist);
    const Vec3 along{n.y, -n.x, 0.0};
    const double a = limit_of(s, f, start_limited != 0, along);
    const double b = limit_of(e, f, end_limited != 0, along);
    // The ends are sorted because the direction along the normal form can run against start to
    // end.
    out[3] = std::fmin(a, b);
    out[4] = std::fmax(a, b);
    return 0;
}

// For tail (1, 1) and tip (4, 5) the values are 1, 1, the angle, the length 5 and the scale.
int arrow_geometry_catia(const double[CATIA_VIEW_FRAME_VALUES], const double tip[2],
                         const double tail[2], double scale, double out[CATIA_2D_FORM_VALUES])
{
    const Vec3 p = v2(tip), q = v2(tail);
    double angle = 0.0, opposite = 0.0;
    vec_angle_from_x_axis(p, q, &angle, &opposite);
    Vec3 d;
    vec_sub(p, q, &d);
    out[0] = q.x;
    out[1] = q.y;
    out[2] = angle;
    out[3] = vec_length(d);
    out[4] = scale;
    return 0;
}

// Reads two 8-byte numbers as four words, x first: element 10 is read from words 25 to 28. The
// bytes are decoded as IBM or big-endian IEEE doubles, matching the mainframe setting under which
// geometry_record wrote them. On failure x and y are left untouched.
int read_2d_point_catia(int32_t element, double* x, double* y)
{
    unsigned char bytes[16];
    FILE* t3 = catia_stream(CATIA_T3);
    const char* path = catia_stream_path(CATIA_T3);
    for (int w = 0; w < 4; ++w)
        if (read_word_catia(t3, path, 2 * int64_t(element) + 5 + w, bytes + 4 * w) != 0) return -2;
    *x = mainframe() ? ibm_to_ieee_double(bytes) : read_be_double(bytes);
    *y = mainframe() ? ibm_to_ieee_double(bytes + 8) : read_be_double(bytes + 8);
    return 0;
}

/*
 * Encodes curves in two forms: packed polynomial segments and NURBS. For the polynomial form a
 * native copy is summarised with lengths, boxes, joint angles and display counts, then put in
 * big-endian order and, for a mainframe model, in IBM floating point, before the element copies
 * are built from it. That order is fixed, because summarising reads native fields and the IBM step
 * reads big-endian counts. The NURBS form computes its record layout first and fills five
 * sub-records to match, sampling the source curve for its boxes. Tolerances are held in
 * millimetres and divided by units_factor.
 */
#include "catia4/write/elements/wireframe/curve_records.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "catia4/write/elements/element_frame.h"
#include "catia4/write/elements/element_parts.h"
#include "catia4/write/model/file_ops.h"
#include "catia4/write/model/record_image.h"
#include "catia4/write/model/writer_codes.h"
#include "catia4/write/write_settings.h"
#include "geometry/splines/pcurve_eval.h"
#include "runtime/byte_order.h"
#include "runtime/settings.h"

// Sum of the segments' display counts for the curve last summarised. Each call of
// summarise_poly_curve_catia that gets its memory starts it again from zero, so it must be read
// before the next one.
int catia_curve_display_points = 0;

namespace {

// Byte offsets in the packed head. DISPLAY_BYTE counts from a segment's own start, where halfword
// 0 is the segment's length in doublewords and halfword 2 its coefficients per coordinate.
constexpr int FIRST_SEGMENT_BYTE = 0;
constexpr int LAST_SEGMENT_BYTE = 2;
constexpr int START_BYTE = 8;
constexpr int END_BYTE = 16;
constexpr int COUNT_BYTE = 24;
constexpr int MARK_BYTE = 26;
constexpr int DISPLAY_BYTE = 4; // of a segment
constexpr int BOX_SINGLES = 6;
// Odd on purpose: estimate_segment_length_catia takes points in overlapping triples, so eleven
// samples make five triples and none is left over.
constexpr int SAMPLES = 11;
constexpr int STRAIGHT_ORDER = 3; // segments of fewer coefficients are straight
constexpr double SHORT_STRAIGHT = 1.0;
constexpr double TANGENT_SQUARED_MIN = 1e-9;
constexpr double JOINT_ANGLE_MIN = 1e-6;
constexpr double CLOSURE_TANGENT_SQUARED_MIN = 1e-11;
constexpr double CHORD_TOLERANCE_MM = 0.1;
constexpr double STEP_MM = 15.0;
constexpr double BOX_MARGIN_MM = 0.02;

double dot3(const double* a, const double* b)
{
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

// Coefficient `power` of coordinate `axis` of the segment at byte sb.
double coefficient(const unsigned char* packed, int sb, int k, int axis, int power)
{
    // Coefficients lie coordinate by coordinate, lowest power first. With k = 4, the u squared
    // term of y is number 4 * 1 + 2 = 6, 48 bytes past the segment head.
    return packed_double_catia(packed, sb + CATIA_SEGMENT_HEAD_BYTES + 8 * (axis * k + power));
}

// Horner's scheme from the highest power down, with u running from 0 to 1 inside the segment
// whatever the curve's own parameter range.
void segment_point(const unsigned char* packed, int sb, int k, double u, double* out)
{
    for (int axis = 0; axis < 3; ++axis) {
        double value = 0.0;
        for (int power = k - 1; power >= 0; --power)
            value = value * u + coefficient(packed, sb, k, axis, power);
        out[axis] = value;
    }
}

// c1 (start) and c1 + 2 c2 + ... (end) of a segment.
void segment_tangents(const unsigned char* packed, int sb, int k, double* start, double* end)
{
    // For 1 + 2u + 3u^2 the start tangent is 2 and the end tangent 2 + 2 * 3 = 8. A constant
    // segment has no first power to read and gives zero for both.
    for (int axis = 0; axis < 3; ++axis) {
        start[axis] = k > 1 ? coefficient(packed, sb, k, axis, 1) : 0.0;
        end[axis] = 0.0;
        for (int power = 1; power < k; ++power)
            end[axis] += power * coefficient(packed, sb, k, axis, power);
    }
}

// What the summary keeps of one segment.
struct Segment_Summary {
    // Triples x, y, z; only the first point_count of them are filled, two for a straight segment.
    double points[3 * SAMPLES];
    int point_count = 0;
    double length = 0.0;
    int display = 0;
    double start_tangent[3] = {};
    double end_tangent[3] = {};
};

void sample_segment(const unsigned char* packed, int sb, int k, Segment_Summary* s)
{
    segment_tangents(packed, sb, k, s->start_tangent, s->end_tangent);
    // With at most a constant and a linear term the segment is a line, so its two ends and the
    // length of c1 are exact and no sampling is needed.
    if (k < STRAIGHT_ORDER) {
        segment_point(packed, sb, k, 0.0, s->points);
        for (int axis = 0; axis < 3; ++axis)
            s->points[3 + axis] = s->points[axis] + s->start_tangent[axis];
        s->point_count = 2;
        s->length = std::sqrt(dot3(s->start_tangent, s->start_tangent));
        // One point for each started 15 mm step plus the end, cut to a whole number: length 40
        // with units_factor 1 gives 1 + 2.67, so 3.
        s->display = s->length < SHORT_STRAIGHT
                         ? 2
                         : static_cast<int>(1.0 + s->length / (STEP_MM / units_factor));
        return;
    }
    // u is built up by adding 0.1, so the last sample is at 1 only to within rounding.
    double u = 0.0;
    for (int i = 0; i < SAMPLES; ++i, u += 0.1) segment_point(packed, sb, k, u, s->points + 3 * i);
    s->point_count = SAMPLES;
    estimate_segment_length_catia(s->points, SAMPLES, CHORD_TOLERANCE_MM / units_factor,
                                  STEP_MM / units_factor, &s->length, &s->display);
}

// The angle between the previous segment's end tangent and this one's start.
double joint_angle(const double* previous_end, const double* start)
{
    // A tangent close to zero has no usable direction, so the joint counts as smooth. The cosine
    // is held within -1 and 1 because rounding can push it just outside, where acos has no value.
    const double a = dot3(previous_end, previous_end), b = dot3(start, start);
    if (!(a > TANGENT_SQUARED_MIN && b > TANGENT_SQUARED_MIN)) return 0.0;
    const double c = dot3(previous_end, start) / std::sqrt(a * b);
    return c > 1.0 ? 0.0 : std::acos(c < -1.0 ? -1.0 : c);
}

void put_segment_box(unsigned char* packed, int sb, int k, const Segment_Summary& s)
{
    // The margin also gives thickness to a segment lying flat in an axis plane: z constant at 10
    // yields 9.98 to 10.02 with units_factor 1.
    const float margin = single_value_catia(BOX_MARGIN_MM / units_factor);
    float box[BOX_SINGLES];
    for (int axis = 0; axis < 3; ++axis) {
        double lo = s.points[axis], hi = s.points[axis];
        for (int i = 1; i < s.point_count; ++i) {
            lo = std::fmin(lo, s.points[3 * i + axis]);
            hi = std::fmax(hi, s.points[3 * i + axis]);
        }
        // Values are rounded to single before and after the margin is applied; the order in the
        // box is low then high for x, y and z in turn.
        box[2 * axis] = single_value_catia(single_value_catia(lo) - margin);
        box[2 * axis + 1] = single_value_catia(single_value_catia(hi) + margin);
    }
    // The box follows the 3k coefficients, hence 24 * k bytes past them: 96 for a cubic.
    std::memcpy(packed + sb + CATIA_SEGMENT_HEAD_BYTES + 24 * k, box, sizeof box);
}

// At least two points, and k points when the estimate is below half of k: k = 15 with 5 points
// becomes 15, while 7 points stay 7.
int adjusted_display(int display, int k)
{
    if (display < 2) return 2;
    return display < k / 2 ? k : display;
}

void put_singles(unsigned char* slot, double first, double second)
{
    const float pair[2] = {single_value_catia(first), single_value_catia(second)};
    std::memcpy(slot, pair, sizeof pair);
}

void put_closure(unsigned char* slot, const double* first_point, const double* last_point,
                 double* start_tangent, double* end_tangent)
{
    // Stores the gap between the curve's ends and the angle between its end and start tangents; a
    // smoothly closed curve gives two values near zero.
    double d[3];
    for (int axis = 0; axis < 3; ++axis) d[axis] = last_point[axis] - first_point[axis];
    // Both tangents are scaled to unit length in the caller's arrays, so they no longer hold
    // derivatives afterwards. One too short to scale is left as it is; a zero tangent makes the
    // cosine 0 and the angle PI/2.
    for (double* t : {start_tangent, end_tangent}) {
        const double n = dot3(t, t);
        if (n > CLOSURE_TANGENT_SQUARED_MIN)
            for (int axis = 0; axis < 3; ++axis) t[axis] /= std::sqrt(n);
    }
    double c = dot3(start_tangent, end_tangent);
    c = c > 1.0 ? 1.0 : c < -1.0 ? -1.0 : c;
    put_singles(slot, std::sqrt(dot3(d, d)), std::acos(c));
}

} // namespace

// ---------------------------------------------------------------- packed curves

int packed_halfword_catia(const unsigned char* packed, int byte)
{
    int16_t value;
    // Copied byte by byte because the buffer is plain bytes and need not be aligned; the value is
    // signed, so 32767 is the largest count it can hold.
    std::memcpy(&value, packed + byte, sizeof value);
    return value;
}

void set_packed_halfword_catia(unsigned char* packed, int byte, int value)
{
    // Wider values are cut to 16 bits without a check, so callers have to keep lengths and counts
    // in range.
    const int16_t v = static_cast<int16_t>(value);
    std::memcpy(packed + byte, &v, sizeof v);
}

double packed_double_catia(const unsigned char* packed, int byte)
{
    double value;
    std::memcpy(&value, packed + byte, sizeof value);
    return value;
}

int packed_segment_byte_catia(const unsigned char* packed, int i)
{
    // Each segment carries its own length, so the walk starts from the head every time. It needs
    // native byte order, and with i equal to the segment count it gives the end of the curve.
    int byte = CATIA_PACKED_HEAD_BYTES;
    for (int s = 0; s < i; ++s) byte += 8 * packed_halfword_catia(packed, byte);
    return byte;
}

int packed_curve_length_catia(const unsigned char* packed)
{
    const int m = packed_halfword_catia(packed, COUNT_BYTE);
    return packed_segment_byte_catia(packed, m) / 8;
}

// The buffer must hold packed_curve_units_catia(m, n) doublewords. Clearing it leaves the display
// counts, boxes and summary mark at zero until summarise_poly_curve_catia fills them in.
void pack_3d_curve_catia(int first, int last, double start, double end, int m, int n,
                         const double* coefficients, unsigned char* packed)
{
    const int k = n + 1;
    std::memset(packed, 0, 8 * static_cast<size_t>(packed_curve_units_catia(m, n)));
    set_packed_halfword_catia(packed, FIRST_SEGMENT_BYTE, first);
    set_packed_halfword_catia(packed, LAST_SEGMENT_BYTE, last);
    std::memcpy(packed + START_BYTE, &start, sizeof start);
    std::memcpy(packed + END_BYTE, &end, sizeof end);
    set_packed_halfword_catia(packed, COUNT_BYTE, m);
    for (int s = 0; s < m; ++s) {
        // Equal degrees make equal lengths, so the offset is direct. A cubic takes 3 * 3 + 7 = 16
        // doublewords: one of head, twelve coefficients and three for the box; segment 2 starts
        // 256 bytes after the packed head.
        const int sb = CATIA_PACKED_HEAD_BYTES + 8 * s * (3 * n + 7);
        set_packed_halfword_catia(packed, sb, 3 * n + 7);
        set_packed_halfword_catia(packed, sb + 2, k);
        // The input runs power by power with x, y, z side by side, while the packed form keeps
        // each coordinate together; the copy below transposes between them.
        const double* rows = coefficients + 3 * static_cast<size_t>(s) * k;
        for (int axis = 0; axis < 3; ++axis)
            for (int power = 0; power < k; ++power)
                std::memcpy(packed + sb + CATIA_SEGMENT_HEAD_BYTES + 8 * (axis * k + power),
                            rows + 3 * power + axis, sizeof(double));
    }
}

void estimate_segment_length_catia(const double* P, int points, double chord_tolerance, double step,
                                   double* length, int* count)
{
    // Straight distance between samples i and j.
    auto distance = [P](int i, int j) {
        const double d[3] = {P[3 * j] - P[3 * i], P[3 * j + 1] - P[3 * i + 1],
                             P[3 * j + 2] - P[3 * i + 2]};
        return std::sqrt(dot3(d, d));
    };
    double total = 0.0, steps = 0.0;
    // Triples share their end points, so i moves by two. With an even number of points the last
    // one is not used, and fewer than three give length 0 and count 2.
    for (int i = 0; i + 2 < points; i += 2) {
        const double a = distance(i, i + 1), b = distance(i + 1, i + 2), c = distance(i, i + 2);
        // g is how much longer two chords are than one, and a third of it corrects the length
        // towards the arc. A quarter circle of radius 1 has a + b = 1.5307 and c = 1.4142, so L =
        // 1.5696 against a true 1.5708.
        const double g = std::fabs(a + b - c), L = a + b + g / 3.0;
        const double by_length = L / step;
        double triple = by_length;
        if (L > 1e-4) {
            // For a circular arc this is about half the angle turned, and 0.5 * L / bend is then
            // its radius. The quarter circle gives 0.771 and, with a chord tolerance of 0.1, about
            // 4.9 steps. Very short or nearly flat triples skip this, which avoids dividing by
            // almost nothing, and go by length alone.
            const double bend = std::sqrt(8.0 * g / L);
            if (bend > 1e-4) {
                const double by_deviation =
                    2.0 * bend * std::sqrt(0.5 * L / bend / chord_tolerance);
                triple = std::fmax(by_deviation, by_length);
            }
        }
        // Steps add up as fractions and are cut only at the end: 4.9 in all gives a count of 5,
        // and less than one gives 2.
        total += L;
        steps += triple;
    }
    *length = total;
    *count = steps < 1.0 ? 2 : static_cast<int>(steps) + 1;
}

int summarise_poly_curve_catia(unsigned char* packed, unsigned char** summary, int* slots)
{
    const int m = packed_halfword_catia(packed, COUNT_BYTE);
    // One slot for the total, m for the segment lengths, m - 1 for the joints and a last one for
    // the closure. With m = 3, slot 0 is the total, 1 to 3 the lengths, 4 and 5 the joints and 6
    // the closure.
    const int e = 2 * (m > 0 ? m : 0) + 1;
    unsigned char* out = static_cast<unsigned char*>(catia_calloc(static_cast<size_t>(e), 8));
    if (out == nullptr) return CATIA_IDENT_NO_MEMORY;
    // From here on the packed curve itself is changed: the mark, the display counts and the boxes
    // are written into it, so callers pass a copy of their own.
    set_packed_halfword_catia(packed, MARK_BYTE, CATIA_SUMMARISED_MARK);
    catia_curve_display_points = 0;
    double total = 0.0, first_point[3] = {}, last_point[3] = {}, start_tangent[3] = {};
    double previous_end[3] = {};
    for (int j = 0; j < m; ++j) {
        const int sb = packed_segment_byte_catia(packed, j);
        const int k = packed_halfword_catia(packed, sb + 2);
        Segment_Summary s;
        sample_segment(packed, sb, k, &s);
        if (j == 0) {
            std::memcpy(first_point, s.points, sizeof first_point);
            std::memcpy(start_tangent, s.start_tangent, sizeof start_tangent);
        }
        // Measured only where a curved segment follows another; a straight segment leaves its
        // joint slot at zero.
        const double angle =
            j > 0 && k >= STRAIGHT_ORDER ? joint_angle(previous_end, s.start_tangent) : 0.0;
        put_segment_box(packed, sb, k, s);
        // Adjusted before it is stored, so the segment's field and the running total hold the same
        // count.
        s.display = adjusted_display(s.display, k);
        set_packed_halfword_catia(packed, sb + DISPLAY_BYTE, s.display);
        catia_curve_display_points += s.display;
        std::memcpy(out + 8 * (j + 1), &s.length, sizeof s.length);
        total += s.length;
        // Slot m + j belongs to the joint before segment j. Smaller angles leave the slot at the
        // zeros from the allocation.
        if (angle > JOINT_ANGLE_MIN) put_singles(out + 8 * (m + j), 0.0, angle);
        // Saved after the angle is taken, as the joint needs the tangent of the segment before
        // this one.
        std::memcpy(previous_end, s.end_tangent, sizeof previous_end);
        // Evaluated at exactly 1, since the last sample's u carries the rounding of ten additions.
        segment_point(packed, sb, k, 1.0, last_point);
    }
    std::memcpy(out, &total, sizeof total);
    // previous_end now holds the last segment's end tangent. With no segments the closure slot
    // would be slot 0, which is the total, so it is skipped.
    if (m > 0) put_closure(out + 8 * (2 * m), first_point, last_point, start_tangent, previous_end);
    *summary = out;
    *slots = e;
    return CATIA_OK;
}

// ---------------------------------------------------------------- byte order

namespace {

void swap_halfword(unsigned char* at)
{
    uint16_t v;
    std::memcpy(&v, at, 2);
    v = swap_bytes2(v);
    std::memcpy(at, &v, 2);
}

// The packed curve's fields in order, as (byte, kind) to a visitor; the
// lengths and counts are read through `halfword` so that the walk works on
// either byte order.
enum Field_Kind { HALFWORD, DOUBLE, SINGLE };

template <typename Halfword, typename Visit>
void walk_packed_fields(unsigned char* packed, Halfword halfword, Visit visit)
{
    // Read before anything is visited, because the visitor may reverse the very halfwords that
    // steer the walk.
    const int m = halfword(packed, COUNT_BYTE);
    for (int b : {0, 2, 4, 6}) visit(packed + b, HALFWORD);
    visit(packed + START_BYTE, DOUBLE);
    visit(packed + END_BYTE, DOUBLE);
    int sb = CATIA_PACKED_HEAD_BYTES;
    int lengths[2] = {0, 0};
    for (int j = 0; j < m; ++j) {
        // The segment's length and coefficient count are held before its head is visited, for the
        // same reason; after a swap they would read as other numbers.
        lengths[0] = halfword(packed, sb);
        lengths[1] = halfword(packed, sb + 2);
        for (int b : {0, 2, 4, 6}) visit(packed + sb + b, HALFWORD);
        for (int c = 0; c < 3 * lengths[1]; ++c)
            visit(packed + sb + CATIA_SEGMENT_HEAD_BYTES + 8 * c, DOUBLE);
        for (int c = 0; c < BOX_SINGLES; ++c)
            visit(packed + sb + CATIA_SEGMENT_HEAD_BYTES + 24 * lengths[1] + 4 * c, SINGLE);
        sb += 8 * lengths[0];
    }
    for (int b : {24, 26, 28, 30}) visit(packed + b, HALFWORD);
}

int native_halfword(const unsigned char* packed, int byte)
{
    return packed_halfword_catia(packed, byte);
}

int big_endian_halfword(const unsigned char* packed, int byte)
{
    // The cast brings back the sign, so both readers return the same number for the same field.
    return static_cast<int16_t>(be16_at(packed, byte));
}

// Slots 0..m doubles, then 2m singles.
template <typename Visit>
void walk_summary_fields(unsigned char* summary, int m, Visit visit)
{
    for (int slot = 0; slot <= m; ++slot) visit(summary + 8 * slot, DOUBLE);
    // Two singles fill one doubleword, so with m = 3 the six singles take slots 4 to 6, the joints
    // and the closure.
    for (int single = 0; single < 2 * m; ++single)
        visit(summary + 8 * (m + 1) + 4 * single, SINGLE);
}

} // namespace

void swap_poly_curve_values_catia(unsigned char* packed, unsigned char* summary)
{
    // Both blocks must be in native order on entry. The count is taken first because the walk
    // reverses it, and the summary holds no count of its own.
    const int m = packed_halfword_catia(packed, COUNT_BYTE);
    auto swap = [](unsigned char* at, Field_Kind kind) {
        if (kind == HALFWORD)
            swap_halfword(at);
        else if (kind == DOUBLE)
            swap_bytes8(at);
        else
            swap_word_in_place(at);
    };
    walk_packed_fields(packed, native_halfword, swap);
    if (summary != nullptr) walk_summary_fields(summary, m, swap);
}

void ibm_poly_curve_values_catia(unsigned char* packed, unsigned char* summary)
{
    // Works on blocks that swap_poly_curve_values_catia has already put in big-endian order.
    // Halfwords are left as they are, since only the floating-point fields differ in IBM form.
    const int m = big_endian_halfword(packed, COUNT_BYTE);
    auto to_ibm = [](unsigned char* at, Field_Kind kind) {
        if (kind == DOUBLE)
            ieee_to_ibm_double(at);
        else if (kind == SINGLE)
            ieee_float_to_ibm_inplace(at);
    };
    walk_packed_fields(packed, big_endian_halfword, to_ibm);
    if (summary != nullptr) walk_summary_fields(summary, m, to_ibm);
}

// ---------------------------------------------------------------- polynomial form

namespace {

constexpr int LIMIT_BYTES = 24; // packed bytes 0-23 go to the limits sub-record

unsigned char* build_poly_geometry(Catia_Element_Build* build, const unsigned char* packed, int d,
                                   const unsigned char* summary, int e, bool solid_copy,
                                   const std::vector<unsigned char>& trim)
{
    const int trim_bytes = static_cast<int>(trim.size());
    // The extra five doublewords are two of record head and three sub-record headers; the packed
    // curve's d doublewords are shared out between the first two sub-records.
    const int units =
        d + e + 5 + (trim_bytes > 0 ? (trim_bytes + CATIA_SUBRECORD_HEADER_BYTES) / 8 : 0);
    unsigned char* record = new_part_record_catia(
        build, units, solid_copy ? CATIA_RECORD_GEOMETRY : CATIA_RECORD_MARKED,
        trim_bytes > 0 ? 4 : 3);
    if (record == nullptr) return nullptr;
    int at = put_bytes_subrecord_catia(record, CATIA_RECORD_HEAD_BYTES, 1, CATIA_SUB_LIMITS, packed,
                                       LIMIT_BYTES);
    // The cut at byte 24 makes this sub-record begin with the segment count, followed by the
    // segments.
    at = put_bytes_subrecord_catia(record, at, 2, CATIA_SUB_VALUES, packed + LIMIT_BYTES,
                                   8 * d - LIMIT_BYTES);
    at = put_bytes_subrecord_catia(record, at, 3, CATIA_SUB_CURVE_SUMMARY, summary, 8 * e);
    if (trim_bytes > 0)
        put_bytes_subrecord_catia(record, at, 4, CATIA_SUB_VIEWS, trim.data(), trim_bytes);
    return record;
}

// Borrowed blocks in the model's byte order, with their sizes d and e in doublewords; both copies
// of the element are built from the same pair.
struct Poly_Curve_Images {
    const unsigned char* packed;
    int d;
    const unsigned char* summary;
    int e;
};

int build_poly_copy(Catia_Element_Build* build, const Catia_Element_Ident& ident,
                    const Poly_Curve_Images& images, bool solid_copy,
                    const std::vector<unsigned char>& trim)
{
    Catia_Geometry_Entry geometry;
    geometry.type = CATIA_PART_CURVE_GEOMETRY;
    geometry.display = geometry_display_bytes_catia(solid_copy);
    return build_two_part_copy_catia(
        build, CATIA_PART_CURVE, ident, catia_write_settings.display_settings.curve_type,
        solid_copy,
        [&] {
            return build_poly_geometry(build, images.packed, images.d, images.summary, images.e,
                                       solid_copy, trim);
        },
        geometry);
}

// A native copy of the packed curve, summarised and brought to the model's form.
int prepare_poly_images(const unsigned char* packed, unsigned char** copy, unsigned char** summary,
                        Poly_Curve_Images* images)
{
    const int d = packed_curve_length_catia(packed);
    *copy = static_cast<unsigned char*>(catia_calloc(static_cast<size_t>(d), 8));
    if (*copy == nullptr) return CATIA_IDENT_NO_MEMORY;
    // Summarising and swapping write into the block, and the caller's curve is const and has to
    // stay native.
    std::memcpy(*copy, packed, 8 * static_cast<size_t>(d));
    int e = 0;
    const int status = summarise_poly_curve_catia(*copy, summary, &e);
    // The copy stays with the caller, which frees both blocks whatever the outcome.
    if (status != CATIA_OK) return status;
    swap_poly_curve_values_catia(*copy, *summary);
    if (catia_output_model.mainframe) ibm_poly_curve_values_catia(*copy, *summary);
    *images = {*copy, d, *summary, e};
    return CATIA_OK;
}

} // namespace

int wr_poly_curve_records_catia(const unsigned char* packed, int32_t element[2])
{
    Catia_Element_Ident ident;
    // Null from the start, so the frees at the end hold even when no block was made.
    unsigned char *copy = nullptr, *summary = nullptr;
    Poly_Curve_Images images{};
    int status = make_element_ident_catia(CATIA_CURVES, "*CRV", &ident);
    if (status == CATIA_OK) status = prepare_poly_images(packed, &copy, &summary, &images);
    if (status == CATIA_OK)
        status =
            write_element_copies_catia(element, [&](Catia_Element_Build* build, bool solid_copy,
                                                    const std::vector<unsigned char>& trim) {
                return build_poly_copy(build, ident, images, solid_copy, trim);
            });
    std::free(copy);
    std::free(summary);
    free_element_ident_catia(&ident);
    return status;
}

// ---------------------------------------------------------------- NURBS form

namespace {

constexpr int NURBS_FIRST_HALFWORD = 3;
constexpr int NURBS_SPAN_KIND = 19;
constexpr int NURBS_ENTRY_UNITS = 5;
constexpr int NURBS_SUBTYPE = 1;
constexpr int BOX_SAMPLES = 30;
constexpr double NURBS_BOX_MARGIN_MM = 0.03;

// Rounds up to whole doublewords of four halfwords: five halfwords take two.
int halfword_units(int count)
{
    return (count + 3) / 4;
}

// Doublewords of the five sub-records, headers included.
struct Nurbs_Layout {
    int ident, values, limits, kinds, boxes;
    // The leading 2 is the record head.
    int total() const { return 2 + ident + values + limits + kinds + boxes; }
};

Nurbs_Layout nurbs_layout(const Catia_Nurbs_Curve& c, const Catia_Element_Ident& ident)
{
    // Values take one header, two doublewords of halfword fields, 3N coordinates, N weights, K
    // knots and their multiplicities. With K = 2 and N = 4 that is 2 + 1 + 16 + 3 = 22, then 4 for
    // the limits, 2 for the kinds and 7 for the boxes. The put functions below must fill exactly
    // these sizes.
    const int K = c.knots, N = c.poles;
    return {ident.length / 8 + 1, K + halfword_units(K) + 4 * N + 3, 4, halfword_units(K - 1) + 1,
            3 * K + 1};
}

// Box of the source curve over [a, b]: 30 samples, the margin 0.03 mm around.
bool sample_box(GCO_Pcurve* source, double a, double b, float* box)
{
    double params[BOX_SAMPLES], points[3 * BOX_SAMPLES];
    // Both ends are sampled, as i / 29 runs from 0 to 1. The knots are used directly as parameters
    // of the source, so the source must share the curve's parameter range.
    for (int i = 0; i < BOX_SAMPLES; ++i) params[i] = a + (b - a) * i / (BOX_SAMPLES - 1);
    if (source == nullptr || eval_pcurve_pts(source, BOX_SAMPLES, params, 0, points) != 0)
        return false;
    const float margin = single_value_catia(NURBS_BOX_MARGIN_MM / units_factor);
    for (int axis = 0; axis < 3; ++axis) {
        double lo = points[axis], hi = points[axis];
        for (int i = 1; i < BOX_SAMPLES; ++i) {
            lo = std::fmin(lo, points[3 * i + axis]);
            hi = std::fmax(hi, points[3 * i + axis]);
        }
        box[2 * axis] = single_value_catia(single_value_catia(lo) - margin);
        box[2 * axis + 1] = single_value_catia(single_value_catia(hi) + margin);
    }
    return true;
}

int put_nurbs_values(unsigned char* record, int at, const Catia_Nurbs_Curve& c, int units)
{
    const bool mainframe = catia_output_model.mainframe;
    const int K = c.knots, N = c.poles;
    put_subrecord_header(record, at, 2, CATIA_SUB_VALUES, units);
    // h is the running byte position; each group below moves it by what it wrote, so their order
    // is the layout itself.
    int h = at + CATIA_SUBRECORD_HEADER_BYTES;
    for (int v : {K - 1, NURBS_FIRST_HALFWORD, c.degree, K, N, 0, c.rational, 0}) {
        put_be16_at(record, h, v);
        h += 2;
    }
    for (int i = 0; i < 3 * N; ++i, h += 8) put_double_at(record, h, c.points[i], mainframe);
    for (int i = 0; i < K; ++i) put_be16_at(record, h + 2 * i, c.multiplicities[i]);
    // Moves by whole doublewords, so the knots start aligned even when K is not a multiple of
    // four.
    h += 8 * halfword_units(K);
    for (int i = 0; i < K; ++i, h += 8) put_double_at(record, h, c.knot_values[i], mainframe);
    // A curve without weights still gets N of them, each 1.0, because the layout has reserved the
    // room.
    for (int i = 0; i < N; ++i, h += 8)
        put_double_at(record, h, c.weights != nullptr ? c.weights[i] : 1.0, mainframe);
    // Equals at + 8 * units when the layout is right; build_nurbs_record steps by the layout and
    // ignores this result.
    return h;
}

int put_nurbs_limits_and_kinds(unsigned char* record, int at, const Catia_Nurbs_Curve& c,
                               const Nurbs_Layout& layout)
{
    const bool mainframe = catia_output_model.mainframe;
    const int S = c.knots - 1;
    put_subrecord_header(record, at, 3, CATIA_SUB_LIMITS, layout.limits);
    // After its header this sub-record follows the packed curve's first 24 bytes: first and last
    // number as halfwords, then start and end as doubles at offsets 8 and 16.
    put_be16_at(record, at + 8, 1);
    put_be16_at(record, at + 10, S);
    put_double_at(record, at + 16, c.start, mainframe);
    put_double_at(record, at + 24, c.end, mainframe);
    at += 8 * layout.limits;
    put_subrecord_header(record, at, 4, CATIA_SUB_SPAN_KINDS, layout.kinds);
    for (int i = 0; i < S; ++i) put_be16_at(record, at + 8 + 2 * i, NURBS_SPAN_KIND);
    return at + 8 * layout.kinds;
}

// The boxes sub-record: the whole curve, then each span; false when the
// source cannot be sampled.
bool put_nurbs_boxes(unsigned char* record, int at, const Catia_Nurbs_Curve& c, int units)
{
    const bool mainframe = catia_output_model.mainframe;
    put_subrecord_header(record, at, 5, CATIA_SUB_SPAN_BOXES, units);
    // K boxes for K - 1 spans: with three knots, box 0 covers start to end, box 1 knots 0 to 1 and
    // box 2 knots 1 to 2.
    for (int b = 0; b < c.knots; ++b) {
        float box[BOX_SINGLES];
        const double lo = b == 0 ? c.start : c.knot_values[b - 1];
        const double hi = b == 0 ? c.end : c.knot_values[b];
        // Stops with the record part filled; the failing status then keeps it from being appended.
        if (!sample_box(c.source, lo, hi, box)) return false;
        for (int i = 0; i < BOX_SINGLES; ++i)
            put_single_at(record, at + 8 + 24 * b + 4 * i, box[i], mainframe);
    }
    return true;
}

unsigned char* build_nurbs_record(Catia_Element_Build* build, const Catia_Nurbs_Curve& c,
                                  const Catia_Element_Ident& ident, int* status)
{
    const Nurbs_Layout layout = nurbs_layout(c, ident);
    unsigned char* record = new_part_record_catia(build, layout.total(), CATIA_RECORD_MARKED, 5);
    *status = CATIA_RECORD_NO_MEMORY;
    if (record == nullptr) return nullptr;
    // Sub-records are numbered 1 to 5 in the order they are put, and each one starts where the
    // layout says the last ended.
    int at = put_ident_subrecord_catia(record, CATIA_RECORD_HEAD_BYTES, 1, ident);
    put_nurbs_values(record, at, c, layout.values);
    at += 8 * layout.values;
    at = put_nurbs_limits_and_kinds(record, at, c, layout);
    // A source the boxes cannot sample gives no element, as one too short would.
    *status = put_nurbs_boxes(record, at, c, layout.boxes)
                  ? static_cast<int>(CATIA_OK)
                  : static_cast<int>(CATIA_ELEMENT_TOO_SHORT);
    // Returned even when the boxes failed, so the caller has to go by *status and not by the
    // pointer. The record stays with the build.
    return record;
}

int add_nurbs_entry(Catia_Element_Build* build)
{
    const Catia_Display_Settings& settings = catia_write_settings.display_settings;
    // There is one element here and no separate solid copy, so the solid-writing mode only changes
    // how this one is displayed.
    const Catia_Display_Bytes display = element_display_bytes_catia(solid_writing_mode_catia() > 0);
    Catia_Entry_Frame frame;
    frame.units = NURBS_ENTRY_UNITS;
    frame.type = CATIA_PART_NURBS_CURVE;
    frame.subtype = NURBS_SUBTYPE;
    frame.layer = catia_output_model.current_layer;
    frame.flags = display.flags;
    frame.colour_byte = display.colour;
    frame.thickness_code = settings.thickness;
    frame.style_code = display_type_byte_catia(settings.curve_type);
    return add_part_entry_catia(build, frame, CATIA_LIST_SET);
}

} // namespace

int wr_nurbs_curve_records_catia(const Catia_Nurbs_Curve& curve, int32_t* element)
{
    // Counts that the record's halfwords cannot hold, or a curve of no span,
    // make no element.
    if (curve.knots < 2 || curve.poles < 1 || curve.knots > 0x7FFF || curve.poles > 0x7FFF)
        return CATIA_ELEMENT_TOO_SHORT;
    Catia_Element_Ident ident;
    int status = make_element_ident_catia(CATIA_CURVES, "*CRV", &ident);
    Catia_Element_Build build;
    // Started before any status is looked at, so freeing the build at the end is valid on every
    // path.
    start_element_build_catia(&build);
    if (status == CATIA_OK) build_nurbs_record(&build, curve, ident, &status);
    if (status == CATIA_OK) status = add_nurbs_entry(&build);
    // Nothing reaches the streams until the record and its entry are both complete; *element is
    // set only after the append succeeds.
    if (status == CATIA_OK) status = append_element_build_catia(&build);
    if (status == CATIA_OK) *element = build.parts[0].data_address;
    free_element_build_catia(&build);
    free_element_ident_catia(&ident);
    return status;
}

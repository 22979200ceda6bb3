/*
 * Turns a packed 2D polynomial curve into the data record and index entry of a 2D curve element.
 * The display data comes first: a box and a point count per segment, taken from sample points,
 * with the counts summed in the global catia_curve_display_points. The record builder then packs
 * these fields, so it must run after them. Record and entry are handed on together, and both are
 * freed if the entry cannot be made.
 */
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "catia4/write/drafting/curve_2d.h"
#include "catia4/write/drafting/drafting_codes.h"
#include "catia4/write/drafting/elements_2d.h"
#include "catia4/write/drafting/view_elements.h"
#include "catia4/write/elements/wireframe/curve_records.h"
#include "catia4/write/model/file_ops.h"
#include "catia4/write/model/output_model.h"
#include "catia4/write/model/record_image.h"
#include "runtime/settings.h"

namespace {

constexpr double CHORD_TOLERANCE_MM = 0.1;
constexpr double STEP_MM = 15.0;
constexpr double MARGIN_MM = 0.02;
constexpr float SMALLEST_NORMAL = 1.17549435e-38f; // 2^-126
constexpr int SAMPLES = 11;
constexpr int CURVE_FIXED_BYTES = 64;
// A multiplier, not a bit count: line type 3 becomes 48.
constexpr int STYLE_SHIFT = 16;

// Results too small for a normal float become plain zero, so 1e-40 gives 0.
float rounded(double v)
{
    const float f = static_cast<float>(v);
    return std::fabs(f) < SMALLEST_NORMAL ? 0.0f : f;
}

// Coefficients run from the constant upwards: {1, 2, 3} at t = 2 gives 1 + 4 + 12 = 17.
double evaluate(const std::vector<double>& c, double t)
{
    double value = 0.0, power = 1.0;
    for (double cj : c) {
        value += cj * power;
        power *= t;
    }
    return value;
}

// The samples of a segment: its ends when straight, else 11 at t += 0.1.
int segment_samples(const Packed_2D_Segment& s, double* xy)
{
    // At t = 1 a line has reached x[0] + x[1]; degree 0 has no x[1], so both ends are the same
    // point.
    if (s.degree + 1 < 3) {
        xy[0] = s.x[0];
        xy[1] = s.y[0];
        xy[2] = s.x[0] + (s.degree >= 1 ? s.x[1] : 0.0);
        xy[3] = s.y[0] + (s.degree >= 1 ? s.y[1] : 0.0);
        return 2;
    }
    double t = 0.0;
    for (int i = 0; i < SAMPLES; ++i, t += 0.1) {
        xy[2 * i] = evaluate(s.x, t);
        xy[2 * i + 1] = evaluate(s.y, t);
    }
    return SAMPLES;
}

void segment_display(Packed_2D_Segment& s, float margin)
{
    const double step = STEP_MM / units_factor;
    double xy[2 * SAMPLES];
    const int n = segment_samples(s, xy);
    int count = 0;
    if (n == 2) {
        const double length = std::hypot(xy[2] - xy[0], xy[3] - xy[1]);
        // With a step of 15, a line of length 40 gets int(1 + 2.67) = 3 points.
        count = length < 1.0 ? 2 : static_cast<int>(1.0 + length / step);
    } else {
        double length = 0.0;
        count = count_display_points_catia(xy, n, CHORD_TOLERANCE_MM / units_factor, step, &length);
    }
    // The order is least x, greatest x, least y, greatest y.
    float box[4] = {rounded(xy[0]), rounded(xy[0]), rounded(xy[1]), rounded(xy[1])};
    for (int i = 1; i < n; ++i) {
        const float x = rounded(xy[2 * i]), y = rounded(xy[2 * i + 1]);
        if (x < box[0]) box[0] = x;
        if (x > box[1]) box[1] = x;
        if (y < box[2]) box[2] = y;
        if (y > box[3]) box[3] = y;
    }
    s.box[0] = box[0] - margin;
    s.box[1] = box[1] + margin;
    s.box[2] = box[2] - margin;
    s.box[3] = box[3] + margin;
    s.display_points = count < CATIA_DISPLAY_POINTS_MIN ? CATIA_DISPLAY_POINTS_MIN : count;
    catia_curve_display_points += s.display_points;
}

int segment_words(const Packed_2D_Curve& curve)
{
    int b = 0;
    for (const Packed_2D_Segment& s : curve.segments) b += s.words();
    return b;
}

} // namespace

// Takes the points in triples that share their end points: 11 samples give five, starting at 0, 2,
// 4, 6 and 8. The count should be odd, as the last chord of an even count is in no triple.
int count_display_points_catia(const double* p, int count, double chord_tolerance, double step,
                               double* length)
{
    double need = 0.0;
    *length = 0.0;
    for (int i = 0; i + 2 < count; i += 2) {
        const double* a = p + 2 * i;
        const double d1 = std::hypot(a[2] - a[0], a[3] - a[1]);
        const double d2 = std::hypot(a[4] - a[2], a[5] - a[3]);
        const double c = std::hypot(a[4] - a[0], a[5] - a[1]);
        const double f = std::fabs(d1 + d2 - c);
        // f is the excess of two chords over the one across them. Halving a chord cuts its error
        // to about a quarter, so f / 3 estimates what the arc length still lacks.
        const double l = d1 + d2 + f / 3.0;
        double h = l / step;
        if (l > 1e-4) {
            // For a circular arc s is about half its angle and 0.5 * l / s its radius. With l =
            // 10, s = 0.5 and a tolerance of 0.1, h is 2 * 0.5 * sqrt(100) = 10. The 1e-4 limits
            // keep a near zero l or s out of the divisions.
            const double s = std::sqrt(8.0 * f / l);
            if (s > 1e-4)
                h = std::fmax(l / step, 2.0 * s * std::sqrt((0.5 * l / s) / chord_tolerance));
        }
        need += h;
        *length += l;
    }
    if (need < 1.0) return CATIA_DISPLAY_POINTS_MIN;
    if (need > CATIA_DISPLAY_POINTS_MAX) return CATIA_DISPLAY_POINTS_MAX;
    return static_cast<int>(need) + 1;
}

int add_2d_curve_display_data_catia(Packed_2D_Curve* curve)
{
    curve->marker = CATIA_PACKED_DISPLAY_MARKER;
    // segment_display adds to this total, so it has to start at zero for the curve.
    catia_curve_display_points = 0;
    const float margin = rounded(MARGIN_MM / units_factor);
    for (Packed_2D_Segment& s : curve->segments) segment_display(s, margin);
    return 0;
}

// A segment is 8 bytes of counts, the x and y coefficients as doubles, then the box as four
// singles. words() must match that, since it sizes the buffer: four coefficients per axis need 1 +
// 4 + 4 + 2 = 11 words.
std::vector<unsigned char> packed_2d_segment_bytes_catia(const Packed_2D_Curve& curve,
                                                         bool mainframe)
{
    std::vector<unsigned char> out(8 * static_cast<size_t>(segment_words(curve)), 0);
    int at = 0;
    for (const Packed_2D_Segment& s : curve.segments) {
        unsigned char* b = out.data();
        put_be16_at(b, at, s.words());
        put_be16_at(b, at + 2, s.degree + 1);
        put_be16_at(b, at + 4, s.display_points);
        at += 8;
        for (double c : s.x) put_double_at(b, (at += 8) - 8, c, mainframe);
        for (double c : s.y) put_double_at(b, (at += 8) - 8, c, mainframe);
        for (float v : s.box) {
            uint32_t bits;
            std::memcpy(&bits, &v, 4);
            put_single_bits_at(b, at, bits, mainframe);
            at += 4;
        }
    }
    return out;
}

// With b = 11 the record has 152 bytes: segments from 32, limits from 120. The lengths in the
// headers count words of 8 bytes. The caller owns the result.
unsigned char* build_2d_curve_data_record_catia(const Packed_2D_Curve& curve, int* bytes)
{
    Catia_Output_Model& m = catia_output_model;
    const int b = segment_words(curve);
    *bytes = 8 * b + CURVE_FIXED_BYTES;
    unsigned char* r = static_cast<unsigned char*>(catia_calloc(static_cast<size_t>(*bytes), 1));
    if (r == nullptr) return nullptr;
    // The record number advances here, after the null test, so a failed allocation uses none up.
    put_record_head(r, m.t5_counter, b + 8, CATIA_RECORD_FLAG_PLAIN, 2, m.record_number++);
    put_subrecord_header(r, 16, 1, CATIA_SUB_VALUES, b + 2);
    put_be16_at(r, 24, static_cast<int>(curve.segments.size()));
    put_be16_at(r, 26, curve.marker);
    const std::vector<unsigned char> segments = packed_2d_segment_bytes_catia(curve, m.mainframe);
    std::memcpy(r + 32, segments.data(), segments.size());
    const int limits = 8 * b + 32;
    put_subrecord_header(r, limits, 2, CATIA_SUB_LIMITS, 4);
    put_be16_at(r, limits + 8, curve.first);
    put_be16_at(r, limits + 10, curve.last);
    put_double_at(r, limits + 16, curve.start_fraction, m.mainframe);
    put_double_at(r, limits + 24, curve.end_fraction, m.mainframe);
    return r;
}

void put_2d_curve_catia(Packed_2D_Curve* curve, int32_t* element, int* status)
{
    const Catia_Output_Model& m = catia_output_model;
    // Must precede the record, which stores the marker, boxes and point counts set here.
    add_2d_curve_display_data_catia(curve);
    int bytes = 0;
    unsigned char* record = build_2d_curve_data_record_catia(*curve, &bytes);
    if (record == nullptr) {
        *status = CATIA_DRAFTING_RECORD_FAILED;
        return;
    }
    int list = 0;
    unsigned char* entry =
        new_2d_index_entry_catia(CATIA_TYPE_2D_CURVE, 0, m.current_thickness,
                                 m.current_line_type * STYLE_SHIFT, true, bytes, element, &list);
    if (entry == nullptr || list != 0) {
        std::free(record);
        std::free(entry);
        *status = CATIA_DRAFTING_RECORD_FAILED;
        return;
    }
    *status = append_drafting_element_catia(record, entry);
}

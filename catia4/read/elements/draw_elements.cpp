// Draw elements.
#include "catia4/read/elements/draw_elements.h"

#include <cmath>
#include <vector>

#include "catia4/read/driver_codes.h"
#include "catia4/read/driver_settings.h"
#include "catia4/read/elements/curve_segments.h"
#include "catia4/read/elements/model_values.h"
#include "catia4/read/elements/wireframe.h"
#include "gco/store/tables/create_modes.h"
#include "gco/store/curve_records.h"
#include "gco/store/entity_dumps.h"
#include "runtime/messages.h"
#include "runtime/settings.h"

namespace {

// Each count is the least number of 8-byte values its converter reads. A shorter record is refused
// before any value is touched, and values beyond the count are ignored.
enum {
    DPOINT_VALUES = 2,
    DLINE_VALUES = 5,
    DCIRCLE_VALUES = 5,
    DPARABOLA_VALUES = 6,
    DELLIPSE_VALUES = 7,
    DHYPERBOLA_VALUES = 7
};
// Given to every conic made here, so no record gets a turned matrix of its own; its plane stays
// that of the drawing.
const double identity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};

// Gives the four conic converters their common ending: a null record becomes -1 and leaves *out as
// it was.
int stored(GCO_Conic* conic, GCO_Conic** out)
{
    if (conic == nullptr) return -1;
    *out = conic;
    return 0;
}

} // namespace

int dr_cat_dpoint(const unsigned char* values, int count, GCO_Point** out)
{
    if (count < DPOINT_VALUES) return -1;
    GCO_Point* p = create_point(GCO_POINT_XYZ, model_value(values, 0), model_value(values, 1), 0.0);
    if (p == nullptr) return -1;
    *out = p;
    return 0;
}

// The line is held as its unit normal (nx, ny), its distance d from the origin and two distances
// t0 and t1 along it. With normal (0, 1), d = 2, t0 = 0 and t1 = 3 the foot is (0, 2) and the ends
// are (0, 2) and (3, 2).
int dr_cat_dline(const unsigned char* values, int count, GCO_String** out)
{
    if (count < DLINE_VALUES) return -1;
    const double nx = model_value(values, 0), ny = model_value(values, 1),
                 d = model_value(values, 2);
    const double t0 = model_value(values, 3), t1 = model_value(values, 4);
    // The foot of the normal, then the direction (ny, -nx).
    const double fx = d * nx, fy = d * ny;
    const double ends[6] = {fx + t0 * ny, fy - t0 * nx, 0.0, fx + t1 * ny, fy - t1 * nx, 0.0};
    GCO_String* line = create_string(GCO_STRING_SEGMENT_ARRAY, ends, GCO_STRING_END);
    if (line == nullptr) return -1;
    *out = line;
    return 0;
}

int dr_cat_dcircle(const unsigned char* values, int count, GCO_Conic** out)
{
    if (count < DCIRCLE_VALUES) return -1;
    const double vertex[3] = {model_value(values, 0), model_value(values, 1), 0.0};
    return stored(create_conic(GCO_CONIC_ARC, vertex, model_value(values, 2),
                               model_value(values, 3), model_value(values, 4), identity),
                  out);
}

int dr_cat_dellipse(const unsigned char* values, int count, GCO_Conic** out)
{
    if (count < DELLIPSE_VALUES) return -1;
    // The eccentricity comes first and the second half axis is not stored but derived: e = 0.6 and
    // a = 5 give sqrt(25 * 0.64) = 4. The root is real only for e up to 1.
    const double e = model_value(values, 0), a = model_value(values, 3);
    const double vertex[3] = {model_value(values, 1), model_value(values, 2), 0.0};
    return stored(create_conic(GCO_CONIC_ELLIPSE, vertex, model_value(values, 4), a,
                               std::sqrt(a * a * (1.0 - e * e)), model_value(values, 5),
                               model_value(values, 6), identity),
                  out);
}

int dr_cat_dparabola(const unsigned char* values, int count, GCO_Conic** out)
{
    if (count < DPARABOLA_VALUES) return -1;
    // The stored limits are in units of p, so both are scaled by it: p = 2 with limits -1 and 3
    // gives -2 and 6.
    const double p = model_value(values, 2);
    const double vertex[3] = {model_value(values, 0), model_value(values, 1), 0.0};
    // The end limit is value 4 and the start limit value 5.
    return stored(create_conic(GCO_CONIC_PARABOLA, vertex, model_value(values, 3), p,
                               model_value(values, 5) * p, model_value(values, 4) * p, identity),
                  out);
}

int dr_cat_dhyperbola(const unsigned char* values, int count, GCO_Conic** out)
{
    if (count < DHYPERBOLA_VALUES) return -1;
    // As for the ellipse the second half axis is derived, here for e of at least 1: e = 1.25 and a
    // = 4 give 0.75 * 4 = 3. The limits are turned into angles whose tangent is conic_sinh_v4 of
    // the stored value, so they lie within pi/2 either side of 0.
    const double e = model_value(values, 0), a = model_value(values, 3);
    const double vertex[3] = {model_value(values, 1), model_value(values, 2), 0.0};
    return stored(create_conic(GCO_CONIC_HYPERBOLA, vertex, model_value(values, 4), a,
                               std::sqrt(e * e - 1.0) * a,
                               std::atan(conic_sinh_v4(model_value(values, 5))),
                               std::atan(conic_sinh_v4(model_value(values, 6))), identity),
                  out);
}

// ---------------------------------------------------------------- draw curves

namespace {

// Bytes of the values: the limits, then the segment sub-record's data.
enum {
    // Both segment numbers are 16-bit words inside value 0. The local limits fill values 1 and 2,
    // so the segment count starts value 3 (byte 24) and the first segment value 4 (byte 32).
    LIMIT_SEGMENTS = 0,
    LIMIT_END_SEGMENT = 2,
    SEGMENT_COUNT_BYTE = 24,
    FIRST_SEGMENT_BYTE = 32
};
constexpr int LIMIT_VALUES = 3;
// Measured in a segment's local parameter, which runs from 0 to 1.
constexpr double SNAP = 0.001;
constexpr int DEBUG_DOUBLES = 8;
constexpr int DEBUG_WORDS = 20;
constexpr int MAX_POLES = 32767;

// t0 is local to segment start and t1 to segment end until the B-spline conversion rewrites both
// as parameters of the whole curve.
struct Curve_Limits {
    int trim = 0, start = 0, end = 0; // 0-based segment indexes
    double t0 = 0.0, t1 = 1.0;
};

// The limits of the curve; the end index kept inside the segments.
Curve_Limits draw_curve_limits(const unsigned char* values, int segments)
{
    Curve_Limits l;
    const int s = value_word16(values, LIMIT_SEGMENTS), m = value_word16(values, LIMIT_END_SEGMENT);
    l.t0 = model_value(values, 1);
    l.t1 = model_value(values, 2);
    l.start = s - 1;
    l.end = m - 1;
    // Only limits that name the full chain exactly leave trim at 0.
    if (s == 1 && m == segments && l.t0 == 0.0 && l.t1 == 1.0) return l;
    l.trim = 1;
    // A start at the very end of a segment is the start of the next: index 1 with t0 = 0.9995
    // becomes index 2 with t0 = 0. The end is treated the same way backwards, index 3 with t1 =
    // 0.0004 becoming index 2 with t1 = 1.
    if (std::fabs(1.0 - l.t0) < SNAP) {
        l.t0 = 0.0;
        ++l.start;
    }
    if (std::fabs(l.t1) < SNAP) {
        l.t1 = 1.0;
        --l.end;
    }
    if (l.end > segments - 1) {
        l.end = segments - l.start;
        l.start = 0;
    }
    // Stored numbers outside the chain name no segment: the limits stay on it.
    if (l.start < 0) l.start = 0;
    // The clamps come after the snaps because a snap can itself step one past the chain: an end
    // index of 0 with t1 near 0 turns into -1 and is put back to 0 below.
    if (l.start > segments - 1) l.start = segments - 1;
    if (l.end > segments - 1) l.end = segments - 1;
    if (l.end < 0) l.end = 0;
    return l;
}

// Runs before the caller has checked count, so both loops keep inside the values themselves. Word
// i ends at byte 2 * i + 2, so two values (16 bytes) print at most 8 words.
void debug_draw_curve(const unsigned char* values, int count)
{
    print_debug_message("Debug: in dr_cat_dcrv xmat->ddata = \n");
    for (int i = 0; i < DEBUG_DOUBLES && i < count; ++i)
        print_debug_message("\t%f\n", model_value(values, i));
    print_debug_message("Debug: in dr_cat_dcrv xmat->sdata = \n");
    for (int i = 0; i < DEBUG_WORDS && 2 * i + 2 <= 8 * count; ++i)
        print_debug_message("\t%d\n", value_word16(values, 2LL * i));
}

} // namespace

int dr_cat_dcrv(const unsigned char* values, int count, GCO_Pcurve** out)
{
    if (debug_level == V4_DEBUG_STEPS) debug_draw_curve(values, count);
    // The three limit values and the one with the segment count must be followed by at least one
    // value of segments.
    if (count <= LIMIT_VALUES + 1) return -1;
    const int n = value_word16(values, SEGMENT_COUNT_BYTE);
    Segment_Chain_V4 chain;
    if (n < 1 || !walk_curve_segments_v4(values, count, FIRST_SEGMENT_BYTE, n, 2, &chain))
        return -1;
    // One degree serves the whole chain, that of the highest order found; unpacking pads the lower
    // orders with zeros.
    const int order = chain.largest_order, degree = order - 1;
    // Neighbouring segments share a pole: four cubics need 3 * 4 + 1 = 13. The product is taken in
    // 64 bits and tested before anything is allocated from it.
    const long long poles_needed = static_cast<long long>(degree) * n + 1;
    if (degree < 1 || poles_needed > MAX_POLES) return -1;
    Curve_Limits l = draw_curve_limits(values, n);
    std::vector<double> x(static_cast<size_t>(n) * order), y(x.size()), z(x.size());
    unpack_curve_segments_2d_v4(values, chain, order, x.data(), y.data(), z.data());
    // Room for the exact conversion, the larger case. The knots number poles + degree - 1, which
    // is degree * (n + 1): 15 for those four cubics.
    std::vector<double> poles(3 * poles_needed), knots(static_cast<size_t>(degree) * (n + 1));
    double origin[3];
    int npoles = 0;
    const Catia4_Driver_Settings& s = catia4_driver_settings;
    // The smooth fit is tried only when the setting asks for it. If it fails, the exact conversion
    // fills the same arrays, so npoles must be read only after this statement.
    if (s.cont == 0 || segments_to_bspline_cont(n, degree, x.data(), y.data(), z.data(), &l.t0,
                                                &l.t1, l.start, l.end, s.cont_tolerance, &npoles,
                                                poles.data(), origin, knots.data()) == -1)
        segments_to_bspline(n, degree, x.data(), y.data(), z.data(), &l.t0, &l.t1, l.start, l.end,
                            &npoles, poles.data(), origin, knots.data());
    // The record takes four doubles a pole, the last a weight; weights of 1 keep the curve
    // polynomial. The poles stay relative to origin, which is passed beside them.
    std::vector<double> points(4 * static_cast<size_t>(npoles));
    for (int i = 0; i < npoles; ++i) {
        for (int c = 0; c < 3; ++c) points[4 * i + c] = poles[3 * i + c];
        points[4 * i + 3] = 1.0;
    }
    // Taken after the conversion, when l.t0 and l.t1 are no longer local to their segments.
    const double extents[2] = {l.t0, l.t1};
    GCO_Pcurve* pcurve = create_pcurve(GCO_PCURVE_NURBS, degree, npoles, points.data(),
                                       knots.data(), origin, l.trim, extents, 0, 0, 0, 0, 0);
    if (pcurve == nullptr) return -1;
    if (debug_level == V4_DEBUG_DRAW_CURVE) print_pcurve(pcurve);
    *out = pcurve;
    return 0;
}

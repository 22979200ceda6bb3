// Curve elements into pcurves, exactly or by the continuity fit, with the
// knots of their B-spline block where it matches what was made.
#include "catia4/read/elements/bspline_curves.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "catia4/read/driver_settings.h"
#include "catia4/read/elements/curve_segments.h"
#include "catia4/read/elements/free_form_codes.h"
#include "catia4/read/elements/model_values.h"
#include "catia4/read/model/big_endian.h"
#include "catia4/read/model/index_entries.h"
#include "catia4/read/model/queries.h"
#include "catia4/read/model/subrecords.h"
#include "catia4/read/reader_codes.h"
#include "gco/store/curve_records.h"
#include "gco/store/entity_dumps.h"
#include "geometry/curves/curve_edit.h"
#include "runtime/messages.h"
#include "runtime/settings.h"

// ---------------------------------------------------------------- the B-spline block

void read_bspline_block_v4(int catia_id, int* length, unsigned char* block, int* ier)
{
    // Must be read before *length is cleared, since the one argument carries the room in and the
    // byte count out. With the count at 0 from here on, the early returns report that nothing was
    // copied.
    const int room = *length * 8;
    *length = 0;
    if (!valid_catia_id_v4(catia_id)) {
        *ier = V4_BROKEN_LINK;
        return;
    }
    int bytes = 0;
    unsigned char* data = get_subrecord_v4((catia_id - 1) * 8, V4_SUB_COUNT_75, 1, &bytes, ier);
    if (!data) return;
    // A length of 12 units with its two bytes reversed reads as 3072, or 24576 bytes, more than a
    // sub-record of 96 bytes has, so the leading 16-bit words are swapped in place. The size is
    // tested first because the swap touches BLOCK_SWAPPED_BYTES bytes.
    if (bytes >= BLOCK_SWAPPED_BYTES &&
        static_cast<long long>(bytes) < 8LL * be_int16_v4(data + BLOCK_LENGTH_BYTE))
        for (int i = 0; i < BLOCK_SWAPPED_BYTES; i += 2) std::swap(data[i], data[i + 1]);
    // Never more than the sub-record holds, nor than the caller's room.
    const int copied = bytes < room ? bytes : room;
    if (copied > 0) std::memcpy(block, data, static_cast<size_t>(copied));
    // The buffer from get_subrecord_v4 belongs to this function, so a new return placed after the
    // null test has to free it too.
    std::free(data);
    *length = copied;
}

// Asks for the size, reads into a zeroed buffer of that size, then cuts the vector to what was
// copied. The vector may have been changed even when the result is false.
bool load_bspline_block_v4(int model, int catia_id, std::vector<unsigned char>* block)
{
    if (model <= 0 || catia_id <= 0) return false;
    int units = 0, ier = 0;
    get_subrecord75_count_v4(&model, &catia_id, &units, &ier);
    if (ier != V4_OK || units <= 0) return false;
    block->assign(static_cast<size_t>(units) * 8, 0);
    int length = units;
    read_bspline_block_v4(catia_id, &length, block->data(), &ier);
    if (ier != V4_OK) return false;
    // The size must be the true byte count, because callers pass it to bspline_block_part_v4 as
    // the bound for its checks.
    block->resize(static_cast<size_t>(length));
    return true;
}

// Reads the fixed fields, then places the knots behind them. Positions count from the start of the
// block, so part->next can be handed back as the start of the following part. On false *part may
// be half filled.
bool bspline_block_part_v4(const unsigned char* block, int bytes, int at, Bspline_Part_V4* part)
{
    if (at < 0 || static_cast<long long>(at) + BLOCK_KNOTS_BYTE > bytes) return false;
    const unsigned char* p = block + at;
    part->length = be_int16_v4(p + BLOCK_LENGTH_BYTE);
    part->poles = be_int16_v4(p + BLOCK_POLES_BYTE);
    part->degree = be_int16_v4(p + BLOCK_DEGREE_BYTE);
    part->rational = be_int16_v4(p + BLOCK_RATIONAL_BYTE);
    part->knot_type = be_int16_v4(p + BLOCK_KNOT_TYPE_BYTE);
    part->start = model_double_v4(p + BLOCK_START_BYTE);
    part->end = model_double_v4(p + BLOCK_END_BYTE);
    if (part->poles < 1 || part->degree < 1) return false;
    part->knots = nullptr;
    part->next = at + BLOCK_KNOTS_BYTE;
    // A uniform part stores no knots: the pointer stays null and the next part begins right after
    // the fixed fields.
    if (part->knot_type == BLOCK_UNIFORM) return true;
    // For 7 poles of degree 3 that is 11 knots, or 88 bytes. The sum is done in 64 bits, so large
    // counts cannot wrap round and pass the check below.
    const long long knots_end =
        part->next + 8LL * (static_cast<long long>(part->poles) + part->degree + 1);
    if (knots_end > bytes) return false;
    // Points into the caller's block, so the part must not be used after that block is gone.
    part->knots = p + BLOCK_KNOTS_BYTE;
    part->next = static_cast<int>(knots_end);
    return true;
}

// An empty result means that no knots are stored; the callers turn it into a null pointer for
// make_inner_knots.
std::vector<double> bspline_part_knots_v4(const Bspline_Part_V4& part)
{
    std::vector<double> knots;
    if (!part.knots) return knots;
    const int n = part.poles + part.degree + 1;
    knots.resize(n);
    for (int i = 0; i < n; ++i) knots[i] = model_double_v4(part.knots + 8LL * i);
    return knots;
}

// ---------------------------------------------------------------- curve elements

namespace {

// What one curve element becomes on its way to a pcurve.
struct Curve_Work {
    int n = 0;        // segments in the values
    int segments = 0; // segments converted (a closed chain gone round: more than n)
    // The order is the largest among the segments; x, y and z each hold that many coefficients per
    // segment.
    int order = 0, degree = 0;
    std::vector<double> x, y, z;
    int limited = 0, start_segment = 0, end_segment = 0;
    double t0 = 0.0, t1 = 1.0;
    bool wrapped = false;
    // Set by the conversion. The buffers are sized for the exact conversion, so this count, not
    // their size, says how many poles are in use.
    int poles = 0;
    std::vector<double> pole_values, knots;
    double origin[3] = {0.0, 0.0, 0.0};
};

bool all_finite(const std::vector<double>& v)
{
    for (double d : v)
        if (!std::isfinite(d)) return false;
    return true;
}

// The segments of the values, unpacked: false when they are damaged.
bool take_segments(const unsigned char* values, int count, Curve_Work* w)
{
    // The count is in 8-byte values. The fixed part in front of the first segment must be there
    // before the segment count is read from it.
    if (count < CURVE_FIRST_SEGMENT_BYTE / 8) return false;
    w->n = value_word16(values, CURVE_SEGMENT_COUNT_BYTE);
    Segment_Chain_V4 chain;
    if (w->n < 1 ||
        !walk_curve_segments_v4(values, count, CURVE_FIRST_SEGMENT_BYTE, w->n, 3, &chain))
        return false;
    w->order = chain.largest_order;
    w->degree = w->order - 1;
    // The order counts coefficients, so the lowest one allowed is 2, a straight segment.
    if (w->degree < 1 || w->order > MAX_SEGMENT_ORDER_V4) return false;
    const size_t size = static_cast<size_t>(w->n) * w->order;
    w->x.resize(size);
    w->y.resize(size);
    w->z.resize(size);
    unpack_curve_segments_v4(values, chain, w->order, w->x.data(), w->y.data(), w->z.data());
    return all_finite(w->x) && all_finite(w->y) && all_finite(w->z);
}

// The limits, and the copies of a closed chain gone round past its end.
bool take_limits(const unsigned char* values, Curve_Work* w)
{
    int start_index = 0, end_number = 0;
    w->limited = curve_limits_v4(values, w->n, w->order, w->x.data(), w->y.data(), &start_index,
                                 &end_number, &w->t0, &w->t1);
    if (w->limited < 0) return false;
    w->segments = w->n;
    // With 4 segments and an end number of 6 the chain becomes 6 segments long, and the first two
    // are copied in behind the fourth. The wrapped flag makes read_curve_cat trim the result.
    if (w->limited == 1 && end_number > w->n) {
        w->wrapped = true;
        w->segments = end_number;
        const size_t once = static_cast<size_t>(w->n) * w->order;
        for (std::vector<double>* c : {&w->x, &w->y, &w->z}) {
            c->resize(static_cast<size_t>(w->segments) * w->order);
            std::copy(c->begin(), c->begin() + (c->size() - once), c->begin() + once);
        }
    }
    w->start_segment = start_index + 1;
    w->end_segment = end_number - 1;
    // Checked after the chain may have grown. Neighbouring segments share an end pole, so degree 5
    // and 3 segments make 5 * 3 + 1 = 16 poles.
    return static_cast<long long>(w->degree) * w->segments + 1 <= MAX_PCURVE_POLES_V4;
}

void convert_segments(Curve_Work* w, bool continuity)
{
    const long long room = static_cast<long long>(w->degree) * w->segments + 1;
    w->pole_values.assign(3 * room, 0.0);
    // Room for two knots fewer than the full vector of poles + degree + 1: degree 3 with 2
    // segments makes 7 poles and 9 knots, not 11.
    w->knots.assign(static_cast<size_t>(w->degree) * (w->segments + 1), 0.0);
    // The fit works on copies of the limits, so that when it fails the exact conversion below
    // still starts from the original ones.
    double t0 = w->t0, t1 = w->t1;
    if (continuity && segments_to_bspline_cont(
                          w->segments, w->degree, w->x.data(), w->y.data(), w->z.data(), &t0, &t1,
                          w->start_segment, w->end_segment, catia4_driver_settings.cont_tolerance,
                          &w->poles, w->pole_values.data(), w->origin, w->knots.data()) == 0) {
        w->t0 = t0;
        w->t1 = t1;
        return;
    }
    segments_to_bspline(w->segments, w->degree, w->x.data(), w->y.data(), w->z.data(), &w->t0,
                        &w->t1, w->start_segment, w->end_segment, &w->poles, w->pole_values.data(),
                        w->origin, w->knots.data());
}

void dump_block(const Bspline_Part_V4& b, const std::vector<double>& knots)
{
    print_debug_message("Debug: Length of B-Spline block LEN   %d\n", b.length);
    print_debug_message("Debug: Number of control points npt   %d\n", b.poles);
    print_debug_message("Debug: Degree of the curve      ndeg  %d\n", b.degree);
    print_debug_message("Debug: Rationality index        irat  %d %s form\n", b.rational,
                        b.rational == BLOCK_POLYNOMIAL ? "Debug:Polynomial" : "Rational");
    print_debug_message("Debug: Type of knot sequence    itype %d %s sequence\n", b.knot_type,
                        b.knot_type == BLOCK_UNIFORM ? "Debug:Uniform" : "Non-uniform");
    print_debug_message("Debug: Starting Parameter       vdeb  %lf\n", b.start);
    print_debug_message("Debug: Ending Parameter         vfin  %lf\n", b.end);
    if (knots.empty()) {
        print_debug_message("Debug: Knot vector not stored\n");
        return;
    }
    print_debug_message("Debug: Knot vector\n");
    for (size_t i = 0; i < knots.size(); ++i)
        print_debug_message("Debug: T(%d) %lf\n", static_cast<int>(i), knots[i]);
}

// The block's knots and extent where its B-spline is the one made.
void apply_block(const Bspline_Part_V4& b, Curve_Work* w)
{
    const std::vector<double> stored = bspline_part_knots_v4(b);
    if (debug_level == V4_DEBUG_BSPLINE_DUMP) dump_block(b, stored);
    // Stored knots suit a curve with the same pole count and degree. The continuity fit can end
    // with another pole count, and then the knots made by the conversion stay.
    if (b.poles == w->poles && b.degree == w->degree) {
        if (make_inner_knots(b.degree, b.poles, b.start, b.end,
                             stored.empty() ? nullptr : stored.data(), w->knots.data()) == 0) {
            // The block's range goes with its knots. Once they replace the made ones, the old t0
            // and t1 would belong to another parametrisation.
            w->limited = 1;
            w->t0 = b.start;
            w->t1 = b.end;
        } else {
            print_warn_message("Warning: Non standard knot sequence found for bspline curve\n");
        }
    } else if (b.knot_type != BLOCK_UNIFORM) {
        // A uniform block that does not match is passed over without a message, as it has no
        // stored knots to lose.
        print_warn_message("Warning: Using optimised knot sequence for control polygon\n");
        print_warn_message("         instead of associated knot sequence\n");
    }
}

// Widens the poles from 3 to 4 doubles, the fourth being a weight of 1, as the segments are plain
// polynomials.
GCO_Pcurve* make_pcurve(const Curve_Work& w)
{
    std::vector<double> points(4 * static_cast<size_t>(w.poles));
    for (int i = 0; i < w.poles; ++i) {
        for (int c = 0; c < 3; ++c) points[4 * i + c] = w.pole_values[3 * i + c];
        points[4 * i + 3] = 1.0;
    }
    const double extents[2] = {w.t0, w.t1};
    return create_pcurve(GCO_PCURVE_NURBS, w.degree, w.poles, points.data(), w.knots.data(),
                         w.origin, w.limited, extents, 0, 0, 0, 0, 0);
}

} // namespace

// The order of the steps matters: the segments give the order that the limits need, the conversion
// gives the pole count that apply_block compares, and the trim works on the finished pcurve. *out
// is written on success only.
int read_curve_cat(int model, int catia_id, const unsigned char* values, int count,
                   GCO_Pcurve** out)
{
    // Must live as long as part, whose knots point into it.
    std::vector<unsigned char> block;
    Bspline_Part_V4 part;
    const bool has_block =
        load_bspline_block_v4(model, catia_id, &block) &&
        bspline_block_part_v4(block.data(), static_cast<int>(block.size()), 0, &part);
    Curve_Work w;
    if (!take_segments(values, count, &w) || !take_limits(values, &w)) return -1;
    // A block says the curve was a B-spline: its joints are fitted again.
    convert_segments(&w, catia4_driver_settings.cont != 0 || has_block);
    if (has_block) apply_block(part, &w);
    GCO_Pcurve* pcurve = make_pcurve(w);
    if (!pcurve) return -1;
    int result = 0;
    // trim_pcurve gets the address of the pointer, so the pcurve to free, print or return is
    // whatever the variable holds after the call.
    if (w.wrapped && (result = trim_pcurve(&pcurve)) != 0) {
        free_pcurve(&pcurve);
        return -1;
    }
    if (debug_level == V4_DEBUG_BSPLINE_DUMP && has_block) print_pcurve(pcurve);
    *out = pcurve;
    return result;
}

// Curve elements cut into pcurves, and the merge of tangent neighbours.
#include "catia4/read/elements/contour_curves.h"

#include <cmath>
#include <vector>

#include "catia4/read/elements/curve_segments.h"
#include "catia4/read/elements/model_values.h"
#include "gco/store/curve_records.h"
#include "maths/bspline_basis.h"
#include "runtime/settings.h"

namespace {

// Where the values of a curve element keep their fields (bytes).
constexpr long long SEGMENT_COUNT_BYTE = 24;
constexpr long long FIRST_SEGMENT_BYTE = 32;
// Four values are 32 bytes, the least that holds the segment count at byte 24; the first segment
// starts right behind them.
constexpr int HEADER_VALUES = 4;
constexpr int DIMENSIONS = 3;
// Tolerance of the tangent test of neighbours, in millimetres.
constexpr double TANGENT_TOLERANCE_MM = 0.001;

// The relimitation of the chain: 1 limited, 0 whole, -1 when the limits name
// segments the chain does not have.
int chain_limits(const unsigned char* values, const Segment_Chain_V4& chain, int* first, int* last,
                 double* start, double* end)
{
    // Each segment is unpacked at the largest order of the chain, giving the arrays one fixed
    // stride. The limits are then worked out from x and y alone.
    const int n = static_cast<int>(chain.starts.size()), order = chain.largest_order;
    std::vector<double> x(static_cast<size_t>(n) * order), y(x.size()), z(x.size());
    unpack_curve_segments_v4(values, chain, order, x.data(), y.data(), z.data());
    return curve_limits_v4(values, n, order, x.data(), y.data(), first, last, start, end);
}

// The list owns its pcurves, so a failed read has to free the pieces already made before dropping
// the pointers.
void free_all(std::vector<GCO_Pcurve*>* list)
{
    for (GCO_Pcurve*& p : *list) free_pcurve(&p);
    list->clear();
}

} // namespace

// Turns one polynomial segment into a NURBS pcurve of the same degree with unit weights. start and
// end are local parameters, 0 to 1 for the whole segment. The caller owns *out, which stays null
// on an early failure.
int curve_segment_to_pcurve(const unsigned char* values, const Segment_Chain_V4& chain, int i,
                            double start, double end, GCO_Pcurve** out)
{
    *out = nullptr;
    const int c = chain.orders[i];
    const int d = c - 1;
    if (d < 1 || d > kBsplineMaxDegree) return -1;
    // Skips the one value in front of the coefficients and counts in values, not bytes. A segment
    // at byte 32 with order 4 has base 5: x in values 5 to 8, y in 9 to 12, z in 13 to 16.
    const int base = static_cast<int>((chain.starts[i] + 8) / 8);
    // A single span of degree d needs 2d knots here, d at each end; points are 4 doubles each, the
    // weight last.
    std::vector<double> x(c), y(c), z(c), poles(3 * c), knots(2 * d), points(4 * c);
    for (int k = 0; k < c; ++k) {
        x[k] = model_value(values, base + k);
        y[k] = model_value(values, base + c + k);
        z[k] = model_value(values, base + 2 * c + k);
    }
    // s and e are passed by address, and the extents below use what the conversion leaves in them.
    double s = start, e = end, origin[3];
    int npoles = 0;
    segments_to_bspline(1, d, x.data(), y.data(), z.data(), &s, &e, 0, 0, &npoles, poles.data(),
                        origin, knots.data());
    for (int k = 0; k < c; ++k) {
        for (int q = 0; q < 3; ++q) points[4 * k + q] = poles[3 * k + q];
        points[4 * k + 3] = 1.0;
    }
    // Decided from the caller's start and end, not from s and e, which the conversion may have
    // changed.
    const int trim = start > 0.0 || end < 1.0 ? 1 : 0;
    const double extents[2] = {s, e};
    *out = create_pcurve(GCO_PCURVE_NURBS, d, c, points.data(), knots.data(), origin, trim, extents,
                         0, 0, 0, 0, 0);
    return *out ? 0 : -1;
}

// Both limits are exclusive: first = 1 and last = 4 give segments 2 and 3, with start applied to 2
// and end to 3. On failure the pieces made so far stay in the list for the caller to free.
int curve_segments_to_pcurves(const unsigned char* values, const Segment_Chain_V4& chain,
                              bool trimmed, int first, int last, double start, double end,
                              std::vector<GCO_Pcurve*>* list)
{
    const int n = static_cast<int>(chain.starts.size());
    for (int i = 0; i < n; ++i) {
        if (trimmed && !(first < i && i < last)) continue;
        const double s = trimmed && i == first + 1 ? start : 0.0;
        const double e = trimmed && i + 1 == last ? end : 1.0;
        GCO_Pcurve* p = nullptr;
        if (curve_segment_to_pcurve(values, chain, i, s, e, &p) != 0) return -1;
        list->push_back(p);
    }
    return 0;
}

int util_curve_to_pcurves(const unsigned char* values, int count, std::vector<GCO_Pcurve*>* list)
{
    // Clears the pointers without freeing them, so the list must not own pcurves on entry.
    list->clear();
    if (values == nullptr || count < HEADER_VALUES) return -1;
    // Phase 1: the segments, each lying whole inside the values.
    const int n = value_word16(values, SEGMENT_COUNT_BYTE);
    Segment_Chain_V4 chain;
    if (n < 1 || !walk_curve_segments_v4(values, count, FIRST_SEGMENT_BYTE, n, DIMENSIONS, &chain))
        return -1;
    // Phase 2: the relimitation.
    int first = 0, last = 0;
    double start = 0.0, end = 1.0;
    const int trimmed = chain_limits(values, chain, &first, &last, &start, &end);
    if (trimmed < 0) return -1;
    // Limits that enclose nothing are a success with an empty list, not an error.
    if (trimmed == 1 && last < first) return 0;
    // Phase 3: the pieces in range; a relimitation past the end of a closed
    // curve goes on from its first segment.
    int status =
        curve_segments_to_pcurves(values, chain, trimmed == 1, first, last, start, end, list);
    // With 4 segments, first = 2 and last = 6, the call above gives segment 3 whole, as no index
    // reaches last. This one gives 0 and 1, with end applied to 1.
    if (status == 0 && trimmed == 1 && last > n)
        status = curve_segments_to_pcurves(values, chain, true, -1, last - n, 0.0, end, list);
    if (status != 0) {
        free_all(list);
        return -1;
    }
    return merge_tangent_pcurves(list);
}

// ---------------------------------------------------------------- merging

namespace {

struct Leg {
    double v[3];
    double length;
};

// Both points belong to the same pcurve, so its origin cancels out. The weight is ignored;
// curve_segment_to_pcurve sets it to 1.
Leg leg(const GCO_Pcurve* p, int from, int to)
{
    Leg l;
    for (int q = 0; q < 3; ++q) l.v[q] = p->points[4 * to + q] - p->points[4 * from + q];
    l.length = std::sqrt(l.v[0] * l.v[0] + l.v[1] * l.v[1] + l.v[2] * l.v[2]);
    return l;
}

// Whether piece b continues piece a with a matching tangent; its ratio |B| / |A|.
bool joins(const GCO_Pcurve* a, const GCO_Pcurve* b, double tol, double* ratio)
{
    // Merging keeps one degree for the whole run, so pieces of unequal degree never join.
    if (a->degree != b->degree || a->npoints < 2 || b->npoints < 2) return false;
    const Leg A = leg(a, a->npoints - 2, a->npoints - 1), B = leg(b, 0, 1);
    // Written as negated comparisons so that a NaN length is refused too. A.length is the divisor
    // of the ratio below and must not be 0.
    if (!(B.length > tol) || !(A.length > 0.0)) return false;
    // Checks that the joint divides the line from the pole before it to the pole after it in the
    // ratio of the legs. A = (3,0,0), B = (1,0,0) gives r = 0.75 and a miss of 0; A = (1,0,0), B =
    // (0,1,0) gives r = 0.5 and a miss of about 0.707, a corner.
    const double r = A.length / (A.length + B.length);
    double miss = 0.0;
    for (int q = 0; q < 3; ++q) {
        const double m = A.v[q] - r * (A.v[q] + B.v[q]);
        miss += m * m;
    }
    if (!(std::sqrt(miss) < tol)) return false;
    *ratio = B.length / A.length;
    return true;
}

int knot_count(const GCO_Pcurve* p)
{
    // No extra knot is kept at either end: 4 points of degree 3 have 6 knots.
    return p->npoints + p->degree - 1;
}

// The merged form of the pieces [from, to] of the list with the ratios of their joints.
GCO_Pcurve* merge_run(const std::vector<GCO_Pcurve*>& list, int from, int to,
                      const std::vector<double>& ratios)
{
    const GCO_Pcurve* f = list[from];
    const int d = f->degree;
    std::vector<double> points, knots;
    double base = 0.0, scale = 1.0, previous_length = 0.0, end_extent = 0.0;
    for (int j = from; j <= to; ++j) {
        const GCO_Pcurve* p = list[j];
        const int m = knot_count(p);
        const double k0 = p->knots[0];
        if (j == from) {
            knots.assign(p->knots, p->knots + m);
            base = k0;
        } else {
            const double span = p->knots[d] - k0;
            // Stretches the piece's knots so that the derivative is continuous at the joint, which
            // is what lets one joint knot and the joint point go. Two cubics with knots 0 0 0 1 1
            // 1 and ratio 1/3 become 0 0 0 1 1 4/3 4/3 4/3: 8 knots for 6 points.
            scale = span > 0.0 ? previous_length * ratios[j - 1] / span : 1.0;
            base = knots.back();
            knots.pop_back(); // the joint keeps multiplicity degree - 1
            for (int k = d; k < m; ++k) knots.push_back(base + (p->knots[k] - k0) * scale);
            points.resize(points.size() - 4); // the joint point gives way to the next leg
        }
        // Kept in the rescaled parameter, so that the scale of the next piece builds on this one.
        previous_length = (p->knots[m - 1] - k0) * scale;
        // Poles are relative to their own piece's origin; the shift brings them to that of the
        // first piece.
        const double shift[3] = {p->origin.x - f->origin.x, p->origin.y - f->origin.y,
                                 p->origin.z - f->origin.z};
        // Later pieces start at their second point, because their first is the joint that has just
        // been dropped.
        for (int k = j == from ? 0 : 1; k < p->npoints; ++k) {
            for (int q = 0; q < 3; ++q) points.push_back(p->points[4 * k + q] + shift[q]);
            points.push_back(p->points[4 * k + 3]);
        }
        // Maps the last piece's end into the merged knots: in the cubic example above, an extent
        // of 0.5 becomes 1 + 0.5 / 3, about 1.167.
        if (j == to) end_extent = base + (p->extents[1] - k0) * scale;
    }
    const GCO_Pcurve* l = list[to];
    // Only the outer ends of a run count. The first piece keeps its own knots, so its start extent
    // needs no mapping.
    const int trim = f->trim == 1 || l->trim == 1 ? 1 : 0;
    const double extents[2] = {f->trim == 1 ? f->extents[0] : knots.front(),
                               l->trim == 1 ? end_extent : knots.back()};
    const double origin[3] = {f->origin.x, f->origin.y, f->origin.z};
    return create_pcurve(GCO_PCURVE_NURBS, d, static_cast<int>(points.size() / 4), points.data(),
                         knots.data(), origin, trim, extents, 0, 0, 0, 0, 0);
}

} // namespace

int merge_tangent_pcurves(std::vector<GCO_Pcurve*>* list)
{
    const int n = static_cast<int>(list->size());
    if (n < 2) return 0;
    // Points are in model units, so the tolerance is too: a units_factor of 1000 makes it
    // 0.000001.
    const double tol = TANGENT_TOLERANCE_MM / units_factor;
    std::vector<double> ratios(n, 0.0);
    // Entry k describes the joint between k and k + 1. The last entry has no joint and stays
    // false.
    std::vector<bool> joined(n, false);
    for (int k = 0; k + 1 < n; ++k) joined[k] = joins((*list)[k], (*list)[k + 1], tol, &ratios[k]);
    std::vector<GCO_Pcurve*> out;
    // Takes the longest run from k each time: joints {yes, yes, no, yes} among 5 pieces give the
    // runs 0 to 2 and 3 to 4.
    for (int k = 0; k < n;) {
        int end = k;
        while (end + 1 < n && joined[end]) ++end;
        GCO_Pcurve* merged = end > k ? merge_run(*list, k, end, ratios) : nullptr;
        if (merged) {
            // The pieces are freed only now, since merge_run reads them. After this the merged
            // curve alone stands for them in out.
            for (int j = k; j <= end; ++j) free_pcurve(&(*list)[j]);
            out.push_back(merged);
        } else {
            // A run that cannot be made stays as its pieces.
            for (int j = k; j <= end; ++j) out.push_back((*list)[j]);
        }
        k = end + 1;
    }
    // The old pointers, some of them freed, leave with out; destroying the vector does not touch
    // the pcurves.
    list->swap(out);
    return 0;
}

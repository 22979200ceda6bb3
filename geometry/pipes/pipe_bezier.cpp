// Splitting a pipe centre line into polynomial Bezier pieces.
#include <cstring>

#include "gco/store/curve_records.h"
#include "gco/store/gco_header.h"
#include "geometry/curves/curve_edit.h"
#include "maths/bspline_fit.h"
#include "geometry/pipes/pipe_swept.h"
#include "geometry/splines/knot_groups.h"
#include "geometry/splines/pcurve_bezier.h"
#include "geometry/splines/pcurve_eval.h"
#include "runtime/messages.h"

namespace {

constexpr int kDim = 3;
// Degree of the polynomial that replaces a rational piece; a piece without weights keeps its own
// degree.
constexpr int kRationalPieceDegree = 7;
constexpr int kPolySamples = 15;
constexpr double kWeightFloor = 0.001;

// A Bezier piece pcurve: weights 1, p zeros and p ones, the source origin.
GCO_Pcurve* piece_pcurve(const double* pts, int p, const Vec3& origin)
{
    // A curve of n points and degree p has n + p - 1 knots here, so one piece of p + 1 points
    // needs 2p. For a cubic they are 0, 0, 0, 1, 1, 1, the zeros coming from the vector's initial
    // fill.
    std::vector<double> P(4 * static_cast<size_t>(p + 1)), K(2 * static_cast<size_t>(p));
    for (int i = 0; i <= p; ++i) {
        for (int c = 0; c < kDim; ++c) P[4 * i + c] = pts[kDim * i + c];
        P[4 * i + 3] = 1.0;
    }
    for (int i = 0; i < p; ++i) K[p + i] = 1.0;
    const double o[3] = {origin.x, origin.y, origin.z}, ext[2] = {0.0, 1.0};
    return create_pcurve(GCO_PCURVE_NURBS, p, p + 1, P.data(), K.data(), o, 0, ext, 0, 0, 0, 0, 0);
}

void free_pieces(std::vector<GCO_Pcurve*>* pieces)
{
    for (GCO_Pcurve*& pc : *pieces) free_if(&pc, free_pcurve);
    pieces->clear();
}

// The Bezier pieces of one pcurve appended to pieces. false when it cannot
// be split.
bool split_one_pcurve(const GCO_Pcurve* pc, std::vector<GCO_Pcurve*>* pieces)
{
    // Fewer than degree + 1 points do not make up one span.
    if (!pc->points || pc->degree < 1 || pc->npoints < pc->degree + 1) return false;
    const int n = pc->npoints, p = pc->degree;
    std::vector<double> P(kDim * static_cast<size_t>(n)), W(static_cast<size_t>(n)),
        K(static_cast<size_t>(n + p - 1));
    for (int i = 0; i < n; ++i) {
        // Coordinates and weight are stored four to a point and are split here, because the
        // segment routine takes them as separate arrays.
        for (int c = 0; c < kDim; ++c) P[kDim * i + c] = pc->points[4 * i + c];
        W[i] = pc->points[4 * i + 3];
    }
    for (int i = 0; i < n + p - 1; ++i) K[i] = pcurve_knot(pc, i);
    std::vector<double> segs;
    int count = 0, d = 0;
    if (bspline_to_bezier_segments(P.data(), n, p, K.data(), pc->rational > 0 ? 1 : 0, W.data(),
                                   &segs, &count, &d) != 0)
        return false;
    for (int s = 0; s < count; ++s) {
        GCO_Pcurve* piece =
            piece_pcurve(&segs[kDim * static_cast<size_t>(s) * (d + 1)], d, pc->origin);
        // Pieces appended so far stay in the list; split_pipe_centre_line frees them.
        if (!piece) return false;
        pieces->push_back(piece);
    }
    return true;
}

} // namespace

int rational_bezier_to_polynomial(const double* points, const double* weights, int p, int dim,
                                  int q, double* out)
{
    // Two end points and two end tangents fix four control points, hence at least a cubic.
    if (dim != kDim || p < 1 || q < 3) return -1;
    // Phase 1: homogeneous points and the end tangents.
    std::vector<double> H(4 * static_cast<size_t>(p + 1));
    for (int i = 0; i <= p; ++i) {
        // Multiplied by the weight here, so the points passed in must be plain coordinates.
        for (int c = 0; c < kDim; ++c) H[4 * i + c] = points[kDim * i + c] * weights[i];
        H[4 * i + 3] = weights[i];
    }
    // The derivative of a rational Bezier at its start is p w1 / w0 times (P1 - P0). For a
    // quadratic with weights 1, 0.7071, 1 the factor is about 1.414. When the end weight is at or
    // below the floor the ratio is not formed and the factor is p, as for equal weights.
    const double s0 = weights[0] > kWeightFloor ? p * weights[1] / weights[0] : p;
    const double s1 = weights[p] > kWeightFloor ? p * weights[p - 1] / weights[p] : p;
    double T0[3], T1[3];
    for (int c = 0; c < kDim; ++c) {
        T0[c] = s0 * (points[kDim + c] - points[c]);
        T1[c] = s1 * (points[kDim * p + c] - points[kDim * (p - 1) + c]);
    }
    // Phase 2: samples and the fit.
    double t[kPolySamples], S[kDim * kPolySamples];
    for (int i = 0; i < kPolySamples; ++i) {
        // Divided by 14, so the first sample falls on 0 and the last on 1.
        t[i] = static_cast<double>(i) / (kPolySamples - 1);
        if (eval_rational_bezier_point(H.data(), kDim, p, t[i], &S[kDim * i]) != 0) return -1;
    }
    // Writes q + 1 control points, so out must have room for 3(q + 1) doubles.
    return fit_bspline_with_end_tangents(S, kPolySamples, t, T0, T1, kDim, q + 1, out);
}

int bspline_to_bezier_segments(const double* points, int n, int p, const double* knots,
                               int rational, const double* weights, std::vector<double>* out,
                               int* segments, int* degree)
{
    // Emptied before any test, and count and degree are set at the very end, so a failure hands
    // back no segments.
    out->clear();
    *segments = *degree = 0;
    if (!points || !knots || p < 1 || n < p + 1 || (rational && !weights)) return -1;
    Knot_Groups g;
    std::vector<double> P, W;
    if (!group_knots(knots, n, p, &g)) return -1;
    // Once every inner knot has multiplicity p, the control points of a span are its Bezier points
    // and can be read off directly.
    if (!insert_to_full_multiplicity(points, weights, n, p, rational, &g, &P, &W)) return -1;
    const int m = static_cast<int>(g.breaks.size()) - 1;
    const int d = rational ? kRationalPieceDegree : p;
    const size_t seg = kDim * static_cast<size_t>(d + 1);
    out->resize(seg * m);
    for (int l = 0; l < m; ++l) {
        // Neighbouring spans share an end point, so the step is p and not p + 1: for a cubic, span
        // 0 takes points 0 to 3 and span 1 points 3 to 6.
        const size_t at = static_cast<size_t>(l) * p;
        if (!rational) {
            // Copying seg doubles fits because d equals p when there are no weights.
            std::memcpy(&(*out)[seg * l], &P[kDim * at], sizeof(double) * seg);
        } else if (rational_bezier_to_polynomial(&P[kDim * at], &W[at], p, kDim, d,
                                                 &(*out)[seg * l]) != 0) {
            out->clear();
            return -1;
        }
    }
    *segments = m;
    *degree = d;
    return 0;
}

int split_pipe_centre_line(int count, const int* curve_ids, GCO_Data* slots, int num_slots,
                           std::vector<GCO_Pcurve*>* pieces)
{
    pieces->clear();
    for (int k = 0; k < count; ++k) {
        const int id = curve_ids[k];
        const bool in_block = id >= 0 && id < num_slots && slots[id].header && slots[id].entity;
        const int type = in_block ? slots[id].header->entity_type : -1;
        // Strings are expected to be pcurves by now, converted by classify_pipe_centre_line.
        // Conics are not converted there, so a line mixing them with other curves ends here.
        if (type != GCO_PCURVE) {
            print_error_message("Error - unsupported curve for split contour");
            print_error_message(" - type %d\n", type);
            free_pieces(pieces);
            return -1;
        }
        // Points into the slot itself, as trim_pcurve is given the address of the pointer; the
        // trimmed curve stays in the model and is read again through holder afterwards.
        GCO_Pcurve** holder = reinterpret_cast<GCO_Pcurve**>(&slots[id].entity);
        if ((*holder)->trim != 0 && trim_pcurve(holder) != 0) {
            print_error_message("Pipe centre line curve cannot be trimmed\n");
            print_error_message("Error in conversion\n");
            free_pieces(pieces);
            return -1;
        }
        if (!split_one_pcurve(*holder, pieces)) {
            // The pieces of earlier curves go too: the caller gets the whole line or nothing.
            free_pieces(pieces);
            return -1;
        }
    }
    return pieces->empty() ? -1 : 0;
}

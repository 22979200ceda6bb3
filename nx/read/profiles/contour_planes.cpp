/*
 * Builds planes, held as nine doubles, from sampled profile curves, and shifts planes or curve
 * points along a direction. get_contour_plane samples every curve into one list first, then tries
 * triples of points from that list until one gives a plane. get_limit_plane moves such a plane's
 * origin, while get_profile_limit_point works from a single curve and needs no plane. No state is
 * kept between calls.
 */
#include "nx/read/profiles/contour_planes.h"

#include <vector>

#include "gco/store/surface_records.h"
#include "geometry/curves/curve_eval.h"
#include "geometry/curves/curve_intersect.h"
#include "nx/read/features/suppression_queries.h"

namespace {

constexpr int kEvalNormalised = 1;
constexpr int kPointsPerCurve = 5;
constexpr int kPlaneAttempts = 3;

void trace_three_points(const double* p0, const double* p1, const double* p2)
{
    FEAT_TRACE("<FEAT> :  pts  = %f %f %f\n", p0[0], p0[1], p0[2]);
    FEAT_TRACE("<FEAT> :         %f %f %f\n", p1[0], p1[1], p1[2]);
    FEAT_TRACE("<FEAT> :         %f %f %f\n", p2[0], p2[1], p2[2]);
}

// Indices into the 5-per-curve sample list of the points of attempt a. One curve starts with its
// points at 0, 0.5 and 0.75; more curves spread the three points over the list.
void attempt_indices(int count, int a, int* index)
{
    // A lone curve needs its own table because the formula below would leave its five samples:
    // with count 1 and a 2 the last index would be 2 + 4 - 1 = 5.
    static const int kSingleCurve[kPlaneAttempts][3] = {{0, 2, 3}, {0, 3, 4}, {1, 3, 4}};
    if (count == 1) {
        for (int i = 0; i < 3; ++i) index[i] = kSingleCurve[a][i];
        return;
    }
    // With two curves, attempt 0 takes samples 1, 3 and 7: the first curve at 0.25 and 0.75, the
    // second at 0.5. The last attempt reaches 4 * count + 1, which fits in 5 * count samples from
    // two curves on; a fourth attempt would overrun the list for two.
    index[0] = a + 1;
    index[1] = a + 2 * count - 1;
    index[2] = a + 4 * count - 1;
}

} // namespace

int get_contour_plane(GCO_Data* slots, const int* ids, int count, double* plane)
{
    if (slots == nullptr || ids == nullptr || count < 1 || plane == nullptr) return -1;
    FEAT_TRACE("<FEAT> : ncurves = %d\n", count);
    static const double kParams[kPointsPerCurve] = {0.0, 0.25, 0.5, 0.75, 1.0};
    std::vector<double> pts(static_cast<size_t>(count) * kPointsPerCurve * 3);
    for (int i = 0; i < count; ++i) {
        const int rc = eval_curve_pts(slots, ids[i], kPointsPerCurve, kParams, kEvalNormalised,
                                      &pts[static_cast<size_t>(i) * kPointsPerCurve * 3]);
        // Points of a curve that cannot be evaluated would be unset: no plane from them.
        if (rc != 0) {
            FEAT_TRACE("<FEAT> : error %d evaluating curve %d\n", rc, ids[i]);
            return rc;
        }
    }
    int rc = -1;
    for (int a = 0; a < kPlaneAttempts; ++a) {
        int index[3];
        attempt_indices(count, a, index);
        const double* p0 = &pts[3 * static_cast<size_t>(index[0])];
        const double* p1 = &pts[3 * static_cast<size_t>(index[1])];
        const double* p2 = &pts[3 * static_cast<size_t>(index[2])];
        trace_three_points(p0, p1, p2);
        GCO_Plane* pl = nullptr;
        rc = create_3pt_plane(p0, p1, p2, &pl);
        // Three points in a line fix no plane, so a failed triple only moves on to the next; rc
        // keeps its error for the return after the loop.
        if (rc != 0) continue;
        // These pointers lead into pl, so the copy has to finish before free_plane.
        const Vec3* axes[3] = {&pl->org, &pl->uvec, &pl->vvec};
        for (int k = 0; k < 3; ++k)
            for (int c = 0; c < 3; ++c) plane[3 * k + c] = (*axes[k])[c];
        free_plane(&pl);
        FEAT_TRACE("<FEAT> :  gpln = %f %f %f\n", plane[0], plane[1], plane[2]);
        FEAT_TRACE("<FEAT> :         %f %f %f\n", plane[3], plane[4], plane[5]);
        FEAT_TRACE("<FEAT> :         %f %f %f\n", plane[6], plane[7], plane[8]);
        return 0;
    }
    FEAT_TRACE("<FEAT> : error %d from create_3pt_plane\n", rc);
    return rc;
}

int get_limit_plane(const double* plane, double distance, const double* direction, double* out)
{
    if (plane == nullptr || direction == nullptr || out == nullptr) return -1;
    double moved[9];
    for (int c = 0; c < 3; ++c) {
        // The direction is not normalised, so its length scales the move: distance 5 along (0, 0,
        // 2) shifts the origin by 10.
        moved[c] = plane[c] + distance * direction[c];
        moved[3 + c] = plane[3 + c];
        moved[6 + c] = plane[6 + c];
    }
    for (int k = 0; k < 9; ++k) out[k] = moved[k];
    FEAT_TRACE("<FEAT> -  pln = %f %f %f\n", out[0], out[1], out[2]);
    FEAT_TRACE("<FEAT> -        %f %f %f\n", out[3], out[4], out[5]);
    FEAT_TRACE("<FEAT> -        %f %f %f\n", out[6], out[7], out[8]);
    return 0;
}

void get_profile_limit_point(GCO_Data* slots, int curve, const double* direction, double distance,
                             double* point, double* vector)
{
    if (slots == nullptr || direction == nullptr || point == nullptr || vector == nullptr) return;
    static const double kParams[3] = {0.0, 0.5, 1.0};
    double pts[9];
    if (eval_curve_pts(slots, curve, 3, kParams, kEvalNormalised, pts) != 0) {
        FEAT_TRACE("<FEAT> : error evaluating curve %d\n", curve);
        return;
    }
    for (int k = 0; k < 3; ++k)
        FEAT_TRACE("<FEAT> :  pts  = %f %f %f\n", pts[3 * k], pts[3 * k + 1], pts[3 * k + 2]);
    for (int c = 0; c < 3; ++c) {
        // The sample at 0 is only traced; pts[3..5] is the middle and pts[6..8] the end. vector
        // must not share storage with direction, which is read after vector[c] is written.
        vector[c] = pts[6 + c] - pts[3 + c];
        point[c] = pts[3 + c] + distance * direction[c];
    }
    FEAT_TRACE("<FEAT> :  vec  = %f %f %f\n", vector[0], vector[1], vector[2]);
    FEAT_TRACE("<FEAT> :  pt   = %f %f %f\n", point[0], point[1], point[2]);
}

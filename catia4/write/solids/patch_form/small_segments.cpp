#include <cmath>
#include <vector>

#include "catia4/write/solids/patch_form/edge_pcurve_steps.h"
#include "gco/store/gco_header.h"
#include "geometry/surfaces/surface_eval.h"
#include "runtime/messages.h"

namespace {

constexpr double MIDDLE_NUDGE = 1e-6;
constexpr double SAME_VALUE = 1e-9;
constexpr double DROPPED_END_MM = 0.01;

struct Junctions {
    std::vector<double> J; // (u, v) per junction
    std::vector<double> X; // 3D point per junction
    int count() const { return static_cast<int>(J.size() / 2); }
    void remove(int r)
    {
        J.erase(J.begin() + 2 * r, J.begin() + 2 * r + 2);
        X.erase(X.begin() + 3 * r, X.begin() + 3 * r + 3);
    }
};

double length_between(const Junctions& js, int a, int b)
{
    const double* p = js.X.data() + 3 * a;
    const double* q = js.X.data() + 3 * b;
    return std::sqrt((p[0] - q[0]) * (p[0] - q[0]) + (p[1] - q[1]) * (p[1] - q[1]) +
                     (p[2] - q[2]) * (p[2] - q[2]));
}

// The patch of the middle of the neighbouring segment and that of the short
// segment j .. j + 1 nudged towards it agree: shared is the junction the two
// segments share, other the neighbour's far end.
bool merge_stays_in_patch(const Junctions& js, int j, int shared, int other)
{
    for (int k = 0; k < 2; ++k) {
        const double s = js.J[2 * shared + k], o = js.J[2 * other + k];
        const double neighbour = std::trunc((s + o) / 2.0 + MIDDLE_NUDGE);
        const double mid = (js.J[2 * j + k] + js.J[2 * (j + 1) + k]) / 2.0;
        // the short segment's middle leans towards the neighbour's far end:
        // the way the next segment runs, against the way the previous one ran
        const double runs = o - s;
        double mine = neighbour;
        if (runs < -SAME_VALUE)
            mine = std::trunc(mid - MIDDLE_NUDGE);
        else if (runs > SAME_VALUE)
            mine = std::trunc(mid + MIDDLE_NUDGE);
        if (mine != neighbour) return false;
    }
    return true;
}

// The junction to remove for the short segment j of s, -1 when none.
int junction_to_remove(const Junctions& js, int j, bool plane, const Pcurve_Fix_Settings& settings)
{
    const int s = js.count() - 1;
    if (j < s - 1 && (plane || merge_stays_in_patch(js, j, j + 1, j + 2))) return j + 1;
    if (j > 0 && (plane || merge_stays_in_patch(js, j, j, j - 1))) return j;
    const bool vantry = settings.vantry_min > 0.0;
    if (j == 0 && vantry) return 0;
    if (j == s - 1 &&
        (vantry || length_between(js, j, j + 1) < DROPPED_END_MM / settings.units_factor))
        return s;
    return -1;
}

} // namespace

int remove_small_pcurve_segments(Pcurve_Work* c, GCO_Data* surface, double tol,
                                 const Pcurve_Fix_Settings& settings)
{
    // Phase 1: the junctions on the surface.
    const int d = c->d;
    Junctions js;
    for (int i = 0; i < c->n; i += d) {
        js.J.push_back(c->pts[2 * i]);
        js.J.push_back(c->pts[2 * i + 1]);
    }
    js.X.resize(3 * js.J.size() / 2);
    if (eval_surface_pts(surface, 0, js.count(), js.J.data(), js.X.data()) != 0) {
        print_error_message("  Failure to evaluate edge curve segments end points\n");
        return PCURVE_FIX_SMALL_SEGMENT_KEPT;
    }
    const bool plane = surface->header != nullptr && surface->header->entity_type == GCO_PLANE;
    // Phase 2: the segments, a merged one's place examined again.
    int result = PCURVE_FIXED;
    for (int j = 0; j < js.count() - 1;) {
        const double len = length_between(js, j, j + 1);
        if (!(len * len < tol * tol)) {
            ++j;
            continue;
        }
        const int r = js.count() > 2 ? junction_to_remove(js, j, plane, settings) : -1;
        if (r >= 0) {
            js.remove(r);
            remove_pcurve_work_points(c, r == j + 1 ? j * d + 1 : j * d, r);
            continue;
        }
        if (js.count() == 2) {
            result = PCURVE_FIX_ALL_TOO_SMALL;
        } else {
            print_error_message("Edge curve segment too small %f but cannot be removed\n", len);
            result = PCURVE_FIX_SMALL_SEGMENT_KEPT;
        }
        ++j;
    }
    return result;
}

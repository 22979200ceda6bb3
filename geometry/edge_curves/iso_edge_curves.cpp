#include "geometry/edge_curves/iso_edge_curves.h"

#include <cmath>
#include <utility>
#include <vector>

#include "gco/store/curve_records.h"
#include "geometry/curves/curve_inversion.h"
#include "geometry/splines/uv_primitives.h"
#include "geometry/surfaces/degenerate_sides.h"
#include "geometry/surfaces/surface_box.h"
#include "geometry/surfaces/surface_eval.h"
#include "geometry/topology/face_access.h"
#include "maths/vecmath.h"

namespace {

constexpr double kEndsAgree = 1e-5;
constexpr double kHeldWindow = 0.01;
constexpr double kSnapWindow = 0.1;
constexpr double kDegenerateEnd = 1e-4;

// Coordinate a (0 u, 1 v) of point i.
double coord(const double* uv, int i, int a)
{
    return uv[2 * i + a];
}

// The list with coordinate a of every point set to value, and the surface
// points there. false when the surface cannot be evaluated.
bool snapped_surface_points(GCO_Data* slots, int surface_id, const double* uv, int n, int a,
                            double value, std::vector<double>* snapped, std::vector<double>* S)
{
    snapped->assign(uv, uv + 2 * static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) (*snapped)[2 * i + a] = value;
    S->resize(3 * static_cast<size_t>(n));
    return eval_surface_pts(slots, surface_id, n, snapped->data(), S->data()) == 0;
}

// The last point of a constant-v line that ends on a degenerate u side is
// not checked: every v meets there.
bool ends_on_degenerate_u_side(GCO_Data* slots, int surface_id, double u_last)
{
    int ucode = 0, vcode = 0;
    UvBox box{0, 0, 1, 1};
    surface_degenerate_flags_default(slots, surface_id, &ucode, &vcode, &box);
    return (low_side_degenerate(ucode) && std::fabs(u_last - box.umin) < kDegenerateEnd) ||
           (high_side_degenerate(ucode) && std::fabs(u_last - box.umax) < kDegenerateEnd);
}

// The line of constant coordinate a through the first point.
int held_line(GCO_Block* block, int surface_id, int curve_id, const double* P, const double* uv,
              int n, double tol, int a, GCO_Pcurve** out)
{
    *out = nullptr;
    if (n < 2 || block_entity_type(block, surface_id) < 0) return -1;
    GCO_Data* slots = block->gco_data;
    // Phase 1: the held coordinate agrees at the ends and stays near the first.
    const double held = coord(uv, 0, a);
    if (!(std::fabs(held - coord(uv, n - 1, a)) < kEndsAgree)) return -1;
    for (int i = 0; i < n; ++i)
        if (!(std::fabs(coord(uv, i, a) - held) <= kHeldWindow)) return -1;
    // Phase 2: the surface along the line, against the points or the curve.
    std::vector<double> snapped, S;
    if (!snapped_surface_points(slots, surface_id, uv, n, a, held, &snapped, &S)) return -1;
    int last = n - 1;
    if (a == 1 && ends_on_degenerate_u_side(slots, surface_id, coord(uv, n - 1, 0))) last = n - 2;
    for (int i = 1; i <= last; ++i) {
        const double* Si = &S[3 * i];
        if (distance3(P + 3 * i, Si) <= tol) continue;
        double pt[3], t = 0.0, d = 0.0;
        if (project_point_to_curve(slots, curve_id, Si, pt, &t, &d) != 0 || !(d <= tol)) return -1;
    }
    // Phase 3: from the first point to the last one's other coordinate.
    const int b = 1 - a;
    double end[2];
    end[a] = held;
    end[b] = coord(uv, n - 1, b);
    create_uv_line_pcurve(uv[0], uv[1], end[0], end[1], out);
    return *out ? 0 : -1;
}

// The snapped line and its largest deviation.
int snapped_line(GCO_Block* block, int surface_id, const double* P, const double* uv, int n,
                 int direction, double value, double tol, GCO_Pcurve** out, double* deviation)
{
    *out = nullptr;
    if (n < 2 || (direction != ISO_U && direction != ISO_V)) return -1;
    if (block_entity_type(block, surface_id) < 0) return -1;
    const int a = direction == ISO_U ? 0 : 1;
    // Phase 1: the interior points lie near the value.
    for (int i = 1; i + 1 < n; ++i)
        if (!(std::fabs(coord(uv, i, a) - value) <= kSnapWindow)) return -1;
    // Phase 2: each point near its surface point, or near the chord there.
    std::vector<double> snapped, S;
    if (!snapped_surface_points(block->gco_data, surface_id, uv, n, a, value, &snapped, &S))
        return -1;
    double worst = 0.0;
    for (int i = 1; i < n; ++i) {
        double d = distance3(P + 3 * i, &S[3 * i]);
        if (!(d <= tol)) {
            double foot[3], t = 0.0;
            project_point_to_segment(&S[3 * (i - 1)], &S[3 * i], P + 3 * i, 3, foot, &t, &d);
            if (!(d <= tol)) return -1;
        }
        if (d > worst) worst = d;
    }
    create_uv_line_pcurve(snapped[0], snapped[1], snapped[2 * (n - 1)], snapped[2 * n - 1], out);
    if (!*out) return -1;
    if (deviation) *deviation = worst;
    return 0;
}

// An end pair agrees in u: the snapped u line, or the snapped v line through
// the start when that one deviates less on an edge that runs more in u.
int snapped_u_route(GCO_Block* block, int surface_id, int curve_id, const double* P,
                    const double* uv, int n, double tol, GCO_Pcurve** out)
{
    double c;
    if (std::fabs(uv[0] - uv[2]) < kEndsAgree)
        c = uv[2];
    else if (std::fabs(uv[2 * (n - 2)] - uv[2 * (n - 1)]) < kEndsAgree)
        c = uv[2 * (n - 2)];
    else
        return -1;
    double dev_u = 0.0, dev_v = 0.0;
    if (create_iso_edge_curve_at_value(block, surface_id, curve_id, P, uv, n, ISO_U, c, tol, out,
                                       &dev_u) != 0)
        return -1;
    const double du_ends = std::fabs(uv[0] - uv[2 * (n - 1)]);
    const double dv_ends = std::fabs(uv[1] - uv[2 * n - 1]);
    GCO_Pcurve* along_v = nullptr;
    if (du_ends > dv_ends &&
        create_iso_edge_curve_at_value(block, surface_id, curve_id, P, uv, n, ISO_V, uv[1], tol,
                                       &along_v, &dev_v) == 0) {
        if (dev_v < dev_u) std::swap(*out, along_v);
        free_pcurve(&along_v);
    }
    return 0;
}

} // namespace

int create_const_u_edge_curve(GCO_Block* block, int surface_id, int curve_id, const double* points,
                              const double* uv, int n, double tol, GCO_Pcurve** out)
{
    return held_line(block, surface_id, curve_id, points, uv, n, tol, 0, out);
}

int create_const_v_edge_curve(GCO_Block* block, int surface_id, int curve_id, const double* points,
                              const double* uv, int n, double tol, GCO_Pcurve** out)
{
    return held_line(block, surface_id, curve_id, points, uv, n, tol, 1, out);
}

int create_iso_edge_curve_at_value(GCO_Block* block, int surface_id, int, const double* points,
                                   const double* uv, int n, int direction, double value, double tol,
                                   GCO_Pcurve** out, double* deviation)
{
    return snapped_line(block, surface_id, points, uv, n, direction, value, tol, out, deviation);
}

int create_iso_edge_curve_at_value_simple(GCO_Block* block, int surface_id, int curve_id,
                                          const double* points, const double* uv, int n,
                                          int direction, double value, double tol, GCO_Pcurve** out)
{
    return create_iso_edge_curve_at_value(block, surface_id, curve_id, points, uv, n, direction,
                                          value, tol, out, nullptr);
}

int create_iso_edge_curve(GCO_Block* block, int surface_id, int curve_id, const double* P,
                          const double* uv, int n, double tol, GCO_Pcurve** out)
{
    *out = nullptr;
    if (n < 2) return -1;
    const double du_ends = std::fabs(uv[0] - uv[2 * (n - 1)]);
    const double dv_ends = std::fabs(uv[1] - uv[2 * n - 1]);
    bool const_v_failed = false;
    // Phase 1: ends equal in u: the held lines; else a snapped u line.
    if (du_ends < kEndsAgree) {
        if (dv_ends < du_ends) {
            if (create_const_v_edge_curve(block, surface_id, curve_id, P, uv, n, tol, out) == 0)
                return 0;
            const_v_failed = true;
        }
        if (create_const_u_edge_curve(block, surface_id, curve_id, P, uv, n, tol, out) == 0)
            return 0;
    } else if (snapped_u_route(block, surface_id, curve_id, P, uv, n, tol, out) == 0) {
        return 0;
    }
    // Phase 2: the v lines.
    if (const_v_failed) return -1;
    if (dv_ends < kEndsAgree)
        return create_const_v_edge_curve(block, surface_id, curve_id, P, uv, n, tol, out);
    if (std::fabs(uv[1] - uv[3]) < kEndsAgree)
        return create_iso_edge_curve_at_value_simple(block, surface_id, curve_id, P, uv, n, ISO_V,
                                                     uv[3], tol, out);
    if (std::fabs(uv[2 * (n - 2) + 1] - uv[2 * n - 1]) < kEndsAgree)
        return create_iso_edge_curve_at_value_simple(block, surface_id, curve_id, P, uv, n, ISO_V,
                                                     uv[2 * (n - 2) + 1], tol, out);
    return -1;
}

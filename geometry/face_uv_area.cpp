/*
 * Measures how a face's loops run in the (u, v) space of its surface, as twice a signed area. On a
 * closed surface the loops are first aligned to its period, then each is summed as curve integrals
 * plus straight joins, and a positive sum is corrected for what the loops leave open on a closed
 * or degenerate surface. The alignment may move curve origins, so curves the face already had get
 * theirs back, while curves made for the measurement are freed.
 */
#include "geometry/face_uv_area.h"

#include <cmath>
#include <vector>

#include "gco/curve_records.h"
#include "gco/topology_records.h"
#include "geometry/curve_trim.h"
#include "geometry/edge_curves.h"
#include "geometry/face_access.h"
#include "geometry/face_edge_data.h"
#include "geometry/surface_box.h"

namespace {

void curve_end(const GCO_Pcurve* pc, int last, double* xy)
{
    const int k = last ? pc->npoints - 1 : 0;
    xy[0] = pc->points[4 * k] + pc->origin.x;
    xy[1] = pc->points[4 * k + 1] + pc->origin.y;
}

// Twice the integral along the straight piece from a to b, of u dv in mode 2 and of v du
// otherwise. From (0, 1) to (2, 3) mode 1 gives 2 * 4 = 8, twice the area 4 under the line.
double join(const double* a, const double* b, int mode)
{
    return mode == 2 ? (a[0] + b[0]) * (b[1] - a[1]) : (b[0] - a[0]) * (a[1] + b[1]);
}

} // namespace

int loop_uv_area(GCO_Face* f, int domain, int close, int mode, double* area)
{
    *area = 0.0;
    const int start = face_domain_start(f, domain);
    if (f == nullptr || start < 0) return -1;
    double first[2], prev[2];
    bool any = false;
    for (int k = start; k < start + f->nedges[domain]; ++k) {
        GCO_Pcurve* pc = f->edgecurve ? f->edgecurve[k] : nullptr;
        // A missing curve is stepped over, and the next join then runs straight across the gap it
        // leaves.
        if (pc == nullptr || pc->points == nullptr || pc->npoints < 1) continue;
        double a = 0.0, s[2];
        if (pcurve_area_integral(pc, mode, &a) == 0) *area += a;
        curve_end(pc, 0, s);
        if (any)
            *area += join(prev, s, mode);
        else
            first[0] = s[0], first[1] = s[1];
        curve_end(pc, 1, prev);
        any = true;
    }
    if (any && close == 1) *area += join(prev, first, mode);
    return 0;
}

namespace {

// Judged by the first entry alone; later entries may still be null and are tested where they are
// read.
bool face_has_curves(const GCO_Face* f)
{
    return face_entry_total(f) > 0 && f->edgecurve != nullptr && f->edgecurve[0] != nullptr;
}

// The wrapping loop's gap closed along the degenerate side.
double degenerate_gap(const GCO_Face* f, int wrapping, int uc, int vc, int ud, int vd,
                      const UvBox& box, double sign)
{
    const int s0 = face_domain_start(f, wrapping), n = f->nedges[wrapping];
    const GCO_Pcurve* a = f->edgecurve[s0];
    const GCO_Pcurve* b = f->edgecurve[s0 + n - 1];
    if (a == nullptr || b == nullptr) return 0.0;
    double st[2], en[2], add = 0.0;
    curve_end(a, 0, st);
    curve_end(b, 1, en);
    // Adds the run back along the degenerate side, doubled like the loop sums. With u 0 .. 1, vmax
    // 1 and a loop at v = 0.25 running up in u, the loop gives 0.5 and the side 2 * 1 * (0 - 1) =
    // -2, in all -1.5: minus twice the 0.75 between them.
    if (uc && vd > 0) {
        if (en[0] > st[0] && vd >= 2) add += 2 * sign * box.vmax * (box.umin - box.umax);
        if (en[0] < st[0] && vd != 2) add += 2 * sign * box.vmin * (box.umax - box.umin);
    } else if (vc && ud >= 1) {
        if (en[1] < st[1] && ud > 1) add += 2 * sign * box.umax * (box.vmax - box.vmin);
        if (en[1] > st[1] && ud != 2) add += 2 * sign * box.umin * (box.vmin - box.vmax);
    }
    return add;
}

double measure(GCO_Face* f, int uc, int vc, int ud, int vd, const UvBox& box)
{
    const int c = (uc ? 1 : 0) + (vc ? 1 : 0);
    int last = 0, wraps = 0;
    std::vector<int> wrap(f->ndom, 0);
    if (c == 1) {
        last = align_loop_uv_period(f, 0, uc, vc, ud, vd, box);
        wrap[0] = last > 0;
        if (ud == 3 || vd == 3)
            for (int d = 1; d < f->ndom; ++d) {
                last = align_loop_uv_period(f, d, uc, vc, ud, vd, box);
                wrap[d] = last > 0;
            }
        else if (vc)
            last = 2;
    } else if (c == 2) {
        for (int d = 0; d < f->ndom; ++d) {
            last = align_loop_uv_period(f, d, uc, vc, ud, vd, box);
            wrap[d] = last > 0;
        }
    } else {
        last = ud > 0 ? 2 : 1;
    }
    for (int w : wrap) wraps += w;
    const int mode = last == 2 ? 2 : 1;
    const double sign = last == 2 ? -1.0 : 1.0;
    double value = 0.0;
    bool negative = false;
    int wrapping = -1;
    for (int d = 0; d < f->ndom; ++d) {
        double A = 0.0;
        const bool wraps_period = c > 0 && wrap[d];
        // A wrapping loop is left open, since its ends lie a period apart and a straight join back
        // would cut across the domain.
        loop_uv_area(f, d, wraps_period ? 0 : 1, mode, &A);
        value += sign * A;
        if (sign * A < 0.0) negative = true;
        if (wraps_period) wrapping = d;
    }
    if (!(value > 0.0)) return value;
    const double box_term = 2 * (box.umax - box.umin) * (box.vmax - box.vmin);
    const bool full = (uc && vc) || (uc && vd == 3) || (vc && ud == 3);
    // On a surface closed all round a positive sum can come from holes alone. A hole of area 0.3
    // in a unit box sums to 0.6, and 0.6 - 2 = -1.4 is minus twice the 0.7 around it.
    if (full) {
        if (uc && vc)
            value -= box_term;
        else if (wraps > 0)
            value -= 0.5 * box_term * wraps;
        else if (!negative)
            value -= box_term;
        return value;
    }
    if (wraps != 1 || (ud == 0 && vd == 0) || wrapping < 0) return value;
    return value + degenerate_gap(f, wrapping, uc, vc, ud, vd, box, sign);
}

void free_face_curves(GCO_Face* f)
{
    for (int k = 0; f->edgecurve && k < face_entry_total(f); ++k)
        if (f->edgecurve[k]) free_pcurve(&f->edgecurve[k]);
}

} // namespace

int compute_face_uv_area(GCO_Block* block, int face_id, double* area)
{
    *area = 0.0;
    GCO_Face* f = block_face(block, face_id);
    if (f == nullptr) return -1;
    int uc = 0, vc = 0, ud = 0, vd = 0;
    UvBox box{};
    if (check_surface_closed(block->gco_data, f->surfid, &uc, &vc, &box) != 0) return -1;
    UvBox dbox{};
    surface_degenerate_flags_default(block->gco_data, f->surfid, &ud, &vd, &dbox);
    if (f->ndom == 0 || (f->ndom == 1 && f->nedges[0] == 0)) {
        if ((uc && vc) || (uc && vd == 3) || (vc && ud == 3)) {
            *area = -2 * (box.umax - box.umin) * (box.vmax - box.vmin);
            return 0;
        }
        return -1;
    }
    const bool generated = !face_has_curves(f);
    if (generated && regenerate_face_edge_data(block, face_id) != 0) return -1;
    f = block_face(block, face_id);
    std::vector<Vec3> origins;
    // Null curves get a placeholder so that origins and curve entries keep the same index.
    if (!generated && (uc || vc))
        for (int k = 0; k < face_entry_total(f); ++k)
            origins.push_back(f->edgecurve[k] ? f->edgecurve[k]->origin : Vec3{0, 0, 0});
    auto restore = [&] {
        for (size_t k = 0; k < origins.size(); ++k)
            if (f->edgecurve[k]) f->edgecurve[k]->origin = origins[k];
    };
    double value = measure(f, uc, vc, ud, vd, box);
    restore();
    if (generated) {
        free_face_curves(f);
        // A value near zero or slightly positive does not settle the sense, so the curves are made
        // another way and measured again; if they cannot be made, the first value stands.
        if (value > -0.001 && value < 0.1 && generate_face_edge_data_alt(block, face_id) == 0) {
            f = block_face(block, face_id);
            value = measure(f, uc, vc, ud, vd, box);
            free_face_curves(f);
        }
    }
    *area = value;
    return 0;
}

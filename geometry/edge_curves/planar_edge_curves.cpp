#include "geometry/edge_curves/planar_edge_curves.h"

#include <utility>

#include "gco/store/curve_records.h"
#include "gco/store/gco_header.h"
#include "gco/store/surface_records.h"
#include "geometry/curves/curve_convert.h"
#include "geometry/curves/curve_edit.h"
#include "geometry/edge_curves/edge_curves.h"
#include "geometry/topology/face_access.h"

namespace {

// (u, v) of the model point Q on the plane.
void plane_uv(const GCO_Plane* pl, const double* Q, double* u, double* v)
{
    *u = 0.0;
    *v = 0.0;
    for (int c = 0; c < 3; ++c) {
        *u += (Q[c] - pl->org[c]) * pl->uvec[c];
        *v += (Q[c] - pl->org[c]) * pl->vvec[c];
    }
}

void plane_point(const GCO_Plane* pl, double u, double v, double* P)
{
    for (int c = 0; c < 3; ++c) P[c] = pl->org[c] + u * pl->uvec[c] + v * pl->vvec[c];
}

// The edge curve as a pcurve: the slot's own record, or a temporary one that
// *temp holds for the caller to free. -1 after the message for another type.
int edge_curve_as_pcurve(GCO_Block* block, int curve_id, GCO_Pcurve** pc, GCO_Pcurve** temp)
{
    *pc = *temp = nullptr;
    const int type = block_entity_type(block, curve_id);
    void* rec = type < 0 ? nullptr : block->gco_data[curve_id].entity;
    switch (type) {
    case GCO_CONIC:
        if (conic_to_pcurve_exact(static_cast<GCO_Conic*>(rec), temp) != 0) return -1;
        break;
    case GCO_STRING:
        if (string_to_pcurve(static_cast<GCO_String*>(rec), temp) != 0) return -1;
        break;
    case GCO_PCURVE: *pc = static_cast<GCO_Pcurve*>(rec); return 0;
    default: return report_unsupported_edge_curve(type);
    }
    *pc = *temp;
    return *pc ? 0 : -1;
}

} // namespace

int project_pcurve_to_plane_uv(const GCO_Plane* plane, GCO_Pcurve* source, double* ends,
                               GCO_Pcurve** out)
{
    *out = nullptr;
    if (!plane || !source || !source->points || source->npoints < 1) return -1;
    // Phase 1: the trimmed copy.
    GCO_Pcurve* copy = copy_pcurve(&source);
    if (!copy) return -1;
    if (trim_pcurve(&copy) != 0 || !copy || copy->npoints < 1) {
        if (copy) free_pcurve(&copy);
        return -1;
    }
    // Phase 2: the origin's (u, v) becomes the new origin.
    const double o[3] = {copy->origin.x, copy->origin.y, copy->origin.z};
    double u0, v0;
    plane_uv(plane, o, &u0, &v0);
    // Phase 3: every pole projected, the weights kept; the ends from the end poles.
    const int n = copy->npoints;
    for (int i = 0; i < n; ++i) {
        double* q = copy->points + 4 * i;
        const double Q[3] = {o[0] + q[0], o[1] + q[1], o[2] + q[2]};
        double u, v;
        plane_uv(plane, Q, &u, &v);
        q[0] = u - u0;
        q[1] = v - v0;
        q[2] = 0.0;
        if (i == 0) plane_point(plane, u, v, ends);
        if (i == n - 1) plane_point(plane, u, v, ends + 3);
    }
    copy->origin = Vec3{u0, v0, 0.0};
    // the poles moved: a cache built on the model-space poles is stale
    free_pcurve_eval_data(&copy->eval_cache);
    *out = copy;
    return 0;
}

int create_planar_edge_curve(GCO_Block* block, int plane_id, int curve_id, int sense, double* ends,
                             GCO_Pcurve** out)
{
    *out = nullptr;
    const GCO_Plane* plane = static_cast<GCO_Plane*>(block_record(block, plane_id, GCO_PLANE));
    if (!plane) return -1;
    GCO_Pcurve *pc = nullptr, *temp = nullptr;
    if (edge_curve_as_pcurve(block, curve_id, &pc, &temp) != 0) return -1;
    const int r = project_pcurve_to_plane_uv(plane, pc, ends, out);
    if (r == 0 && sense < 0) {
        reverse_pcurve(out);
        for (int c = 0; c < 3; ++c) std::swap(ends[c], ends[3 + c]);
    }
    if (temp) free_pcurve(&temp);
    return r;
}

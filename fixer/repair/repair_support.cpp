/*
 * Gives the vertex and edge repairs checked access to the block: lookups resolve an id through the
 * fixer accessors and answer a wrong one with -1, false or null. Point queries project onto a
 * surface or curve and then derive a unit normal or tangent, failing when that direction has no
 * usable length. Curve records are swapped in their slots or trimmed through a holder, so a record
 * pointer taken before such a call must be fetched again afterwards.
 */
#include "fixer/repair/repair_support.h"

#include <vector>

#include "gco/store/tables/create_modes.h"
#include "gco/store/curve_records.h"
#include "geometry/curves/curve_edit.h"
#include "geometry/curves/curve_eval.h"
#include "geometry/curves/curve_inversion.h"
#include "geometry/surfaces/projection/surface_projection.h"
#include "geometry/topology/fixer_access.h"

namespace {

bool is_fixer_surface(GCO_Block* block, int s)
{
    const int type = fixer_slot_type(block, s);
    return type == GCO_PLANE || type == GCO_PSURFACE || type == GCO_TCYLINDER ||
           type == GCO_SREVOLUTION || type == GCO_RSURFACE || type == GCO_CYLINDER ||
           type == GCO_CONE || type == GCO_SPHERE || type == GCO_TORUS;
}

} // namespace

int surface_foot(GCO_Block* block, int s, const double* P, double tol, int start, Surface_Foot* f)
{
    if (!is_fixer_surface(block, s)) return -1;
    double r[9];
    if (project_point_to_surface(P, block->gco_data, s, tol, start, 0, r, f->uv) != 0) return -1;
    Vec3 n;
    // r holds the foot and then the two partial derivatives, whose cross product gives the normal.
    // Where they vanish or run parallel, as at the tip of a cone, the call fails with foot, normal
    // and dist not yet written.
    if (vec_cross_unit(Vec3{r[3], r[4], r[5]}, Vec3{r[6], r[7], r[8]}, &n, 1e-12) != 0) return -1;
    for (int c = 0; c < 3; ++c) {
        f->foot[c] = r[c];
        f->normal[c] = n[c];
    }
    f->dist = distance3(P, f->foot);
    return 0;
}

int curve_point_tangent(GCO_Block* block, int c, const double* P, double tol, double* point,
                        double* tangent, double* param)
{
    if (!fixer_is_curve(block, c)) return -1;
    double t = 0, d = 0, out[6];
    if (project_point_to_curve_tol(block->gco_data, c, P, tol, point, &t, &d) != 0) return -1;
    // The derivative follows the point in out, so the tangent points towards increasing parameter.
    if (eval_curve_pts_derivs(block->gco_data, c, 1, &t, 0, out) != 0) return -1;
    Vec3 T{out[3], out[4], out[5]};
    if (vec_normalise(&T) != 0) return -1;
    tangent[0] = T.x;
    tangent[1] = T.y;
    tangent[2] = T.z;
    if (param) *param = t;
    return 0;
}

bool read_vertex(GCO_Block* block, int vertex_id, double* p)
{
    const GCO_Vertex* v = fixer_vertex(block, vertex_id);
    if (!v) return false;
    p[0] = v->org.x;
    p[1] = v->org.y;
    p[2] = v->org.z;
    return true;
}

bool write_vertex(GCO_Block* block, int vertex_id, const double* p)
{
    GCO_Vertex* v = fixer_vertex(block, vertex_id);
    if (!v) return false;
    v->org = Vec3{p[0], p[1], p[2]};
    return true;
}

const Edge_Data* edge_row(const Edge_Data* edges, int nedges, int row)
{
    return edges && row >= 0 && row < nedges ? &edges[row] : nullptr;
}

int edge_curve_id(GCO_Block* block, int edge_id)
{
    const GCO_Edge* e = fixer_edge(block, edge_id);
    return e && fixer_is_curve(block, e->curvid) ? e->curvid : -1;
}

void replace_curve(GCO_Block* block, int id, int type, void* record)
{
    // The old record is freed first, so callers must already have read all they need from it. id
    // is used unchecked.
    free_gco_entity(block->gco_data, id);
    block->gco_data[id].entity = record;
    block->gco_data[id].header->entity_type = static_cast<uint8_t>(type);
}

namespace {

bool closed_pcurve(const GCO_Pcurve* pc)
{
    const double* a = pc->points;
    const double* b = pc->points + 4 * (pc->npoints - 1);
    for (int c = 0; c < 3; ++c)
        if (std::fabs(a[c] - b[c]) > 0.001) return false;
    return true;
}

// The closed pcurve run twice: its poles again after the shared end pole,
// its knots again shifted by the period, the seam knot kept at full
// multiplicity so the curve is the same shape twice over.
GCO_Pcurve* doubled_pcurve(const GCO_Pcurve* pc)
{
    // A clamped cubic of 4 poles has the 6 knots 0 0 0 1 1 1; doubled, it has 7 poles and the 9
    // knots 0 0 0 1 1 1 2 2 2, again poles + degree - 1.
    const int n = pc->npoints, p = pc->degree, nk = n + p - 1;
    const double R = pc->knots[nk - 1] - pc->knots[0];
    std::vector<double> pts(pc->points, pc->points + 4 * n), knots(pc->knots, pc->knots + nk);
    pts.insert(pts.end(), pc->points + 4, pc->points + 4 * n);
    for (int i = p; i < nk; ++i) knots.push_back(pc->knots[i] + R);
    const double origin[3] = {pc->origin.x, pc->origin.y, pc->origin.z};
    const double ext[2] = {knots.front(), knots.back()};
    return create_pcurve(GCO_PCURVE_NURBS, p, 2 * n - 1, pts.data(), knots.data(), origin, 0, ext,
                         0, static_cast<int>(pc->rational), 0, 0, 0);
}

} // namespace

int trim_pcurve_wrapped(GCO_Pcurve** holder, double lo, double hi)
{
    GCO_Pcurve* pc = *holder;
    if (!pc || !pc->knots || pc->npoints < 2) return -1;
    const int nk = pc->npoints + pc->degree - 1;
    const double k0 = pc->knots[0], k1 = pc->knots[nk - 1], R = k1 - k0, eps = 1e-9 * R;
    const bool over = lo < k0 - eps || hi > k1 + eps;
    if (over && closed_pcurve(pc) && hi - lo < R && 2 * pc->npoints - 1 <= INT16_MAX) {
        // The doubled curve extends upwards from k0, so only a range starting before k0 is
        // shifted: with knots from 0 to 1, -0.25 to 0.25 becomes 0.75 to 1.25, while 0.75 to 1.25
        // is used as it stands.
        if (lo < k0 - eps) {
            lo += R;
            hi += R;
        }
        GCO_Pcurve* twice = doubled_pcurve(pc);
        if (!twice) return -1;
        free_pcurve(holder);
        *holder = twice;
    }
    (*holder)->extents[0] = lo;
    (*holder)->extents[1] = hi;
    (*holder)->trim = 1;
    return trim_pcurve(holder);
}

// Extra steps on a pcurve edge where its chords stray from the surfaces of its faces.
#include <algorithm>
#include <cmath>

#include "gco/store/curve_records.h"
#include "gco/store/gco_header.h"
#include "gco/store/topology_records.h"
#include "geometry/curves/curve_inversion.h"
#include "geometry/facets/facet_params.h"
#include "geometry/splines/pcurve_eval.h"
#include "geometry/surfaces/surface_eval.h"
#include "geometry/surfaces/projection/surface_projection.h"
#include "geometry/topology/face_access.h"

namespace {

// One face of the edge: its surface, its (u,v) curve of the edge (null when it has none) and
// whether the face runs the edge backwards (its (u,v) curve then runs from the edge's end).
struct Refine_Face {
    int surf_id = -1;
    GCO_Pcurve* uv_curve = nullptr;
    bool reversed = false;
    double last_uv[2] = {0.0, 0.0};
    bool have_uv = false;
    bool projected = false; // the current point's uv was found by projection at this step
    double prev_uv[2] = {0.0, 0.0}, cur_uv[2] = {0.0, 0.0};
};

struct Refine_Edge {
    GCO_Block* block = nullptr;
    GCO_Pcurve* curve = nullptr;
    double lo = 0.0, hi = 1.0, tol = 0.0;
    bool surface_mode = false;
    int nfaces = 0;
    Refine_Face f[2];
};

int first_position(const GCO_Face* face, int edge_id)
{
    const int total = face_entry_total(face);
    for (int k = 0; k < total; ++k)
        if (face->edgeptr[k] == edge_id) return k;
    return -1;
}

// The edge's ZID faces with their curves; false when the edge does not qualify.
bool load_edge(GCO_Block* block, const Solid_Edge_Ogl_Record* rec, Refine_Edge* r)
{
    r->curve = static_cast<GCO_Pcurve*>(block_record(block, rec->curve_id, GCO_PCURVE));
    const GCO_Face* first = block_face(block, rec->faces[0]);
    if (r->curve == nullptr || rec->faces[0] < 0 || first == nullptr) return false;
    const int pos = rec->positions[0];
    if (pos < 0 || pos >= face_entry_total(first)) return false;
    const int edge_id = first->edgeptr[pos];
    const GCO_Edge* e = static_cast<GCO_Edge*>(block_record(block, edge_id, GCO_EDGE));
    if (edge_id <= 0 || e == nullptr || e->curvid != rec->curve_id) return false;
    r->block = block;
    pcurve_param_range(r->curve, &r->lo, &r->hi);
    bool all_curves = true;
    const int nface = std::min<int>(e->nface, 2);
    for (int k = 0; k < nface; ++k) {
        const GCO_Face* face = block_face(block, e->faceid[k]);
        const int p = face != nullptr ? first_position(face, edge_id) : -1;
        if (e->faceid[k] < 0 || p < 0) continue;
        Refine_Face& rf = r->f[r->nfaces++];
        rf.surf_id = face->surfid;
        rf.uv_curve = face->edgecurve != nullptr ? face->edgecurve[p] : nullptr;
        rf.reversed = face->direction[p] < 1;
        all_curves = all_curves && rf.uv_curve != nullptr;
    }
    r->surface_mode = r->nfaces > 0 && all_curves;
    return r->hi != r->lo;
}

bool uv_on_face(const Refine_Edge& r, const Refine_Face& f, double t, double* uv)
{
    double x = (t - r.lo) / (r.hi - r.lo), q[3];
    if (f.reversed) x = 1.0 - x;
    if (eval_pcurve_pts(f.uv_curve, 1, &x, 1, q) != 0) return false;
    uv[0] = q[0];
    uv[1] = q[1];
    return true;
}

// The edge's point at parameter t: on the 3D curve, or on the first face's surface at the uv
// of its (u,v) curve; in surface mode each face's uv is kept.
bool edge_point(Refine_Edge* r, double t, double* P)
{
    if (!r->surface_mode) return eval_pcurve_pts(r->curve, 1, &t, 0, P) == 0;
    for (int k = 0; k < r->nfaces; ++k)
        if (!uv_on_face(*r, r->f[k], t, r->f[k].cur_uv)) return false;
    return eval_surface_pts(r->block->gco_data, r->f[0].surf_id, 1, r->f[0].cur_uv, P) == 0;
}

bool project(Refine_Edge* r, Refine_Face* f, const double* P, double* uv)
{
    double result[9];
    uv[0] = f->last_uv[0];
    uv[1] = f->last_uv[1];
    if (project_point_to_surface(P, r->block->gco_data, f->surf_id, 0.01 * r->tol,
                                 f->have_uv ? 1 : 0, 1, result, uv) != 0)
        return false;
    f->last_uv[0] = uv[0];
    f->last_uv[1] = uv[1];
    f->have_uv = true;
    return true;
}

// Steps the face asks for between the previous point A and the point B (squared distance J).
int face_request(Refine_Edge* r, Refine_Face* f, const double* A, const double* B, double J)
{
    if (!r->surface_mode) {
        const bool had = f->projected;
        f->projected = false;
        if (!had && !project(r, f, A, f->prev_uv)) return 0;
        if (!project(r, f, B, f->cur_uv)) return 0;
        f->projected = true;
    }
    const double mid[2] = {0.5 * (f->prev_uv[0] + f->cur_uv[0]),
                           0.5 * (f->prev_uv[1] + f->cur_uv[1])};
    double M[3], foot[3], s, W;
    if (eval_surface_pts(r->block->gco_data, f->surf_id, 1, mid, M) != 0) return 0;
    project_point_to_segment(A, B, M, 3, foot, &s, &W);
    if (!(W > r->tol)) return 0;
    const double a = std::sqrt(W / r->tol), b = 0.1 * std::sqrt(J) / r->tol;
    return static_cast<int>(std::min({a, b, 1.0e6}));
}

// The parameter of whole step i, and the breakpoint below it.
double step_param(int i, int total, int last, const double* params, const double* counts, int* H)
{
    if (i >= total) {
        *H = last - 1;
        return params[last];
    }
    while (*H + 1 < last && counts[*H + 1] < i) ++*H;
    const double dc = counts[*H + 1] - counts[*H];
    if (!(dc > 0.0)) return params[*H];
    return params[*H] + (i - counts[*H]) / dc * (params[*H + 1] - params[*H]);
}

// N more steps spread over breakpoints 1 .. H (in proportion to their parameter), the full N
// from H + 1 on.
void add_steps(int N, int H, int last, const double* params, double* counts)
{
    const double span = params[H + 1] - params[0];
    for (int k = 1; k <= H; ++k)
        counts[k] += span != 0.0 ? N * (params[k] - params[0]) / span : 0.0;
    for (int k = H + 1; k <= last; ++k) counts[k] += N;
}

} // namespace

int refine_edge_steps_on_faces(GCO_Block* block, const Solid_Edge_Ogl_Record* edge, double tol,
                               int last, const double* params, double* counts)
{
    Refine_Edge r;
    if (block == nullptr || edge == nullptr || last < 1 || !(tol > 0.0) ||
        !load_edge(block, edge, &r))
        return -1;
    r.tol = tol;
    const double steps = std::ceil(counts[last] - 0.01);
    if (!(steps < 1.0e7)) return -1;
    int total = static_cast<int>(steps), H = 0;
    double A[3], B[3];
    if (!edge_point(&r, params[0], A)) return -1;
    for (int k = 0; k < r.nfaces; ++k) std::copy(r.f[k].cur_uv, r.f[k].cur_uv + 2, r.f[k].prev_uv);
    for (int i = 1; i <= total; ++i) {
        if (!edge_point(&r, step_param(i, total, last, params, counts, &H), B)) return -1;
        const double J = (B[0] - A[0]) * (B[0] - A[0]) + (B[1] - A[1]) * (B[1] - A[1]) +
                         (B[2] - A[2]) * (B[2] - A[2]);
        int N = 0;
        for (int k = 0; k < r.nfaces; ++k) {
            if (J > 100.0 * tol * tol)
                N = std::max(N, face_request(&r, &r.f[k], A, B, J));
            else
                r.f[k].projected = false;
        }
        if (N >= 1 && H + 1 <= last) {
            add_steps(N, H, last, params, counts);
            total += N;
            i += N;
        }
        std::copy(B, B + 3, A);
        for (int k = 0; k < r.nfaces; ++k)
            std::copy(r.f[k].cur_uv, r.f[k].cur_uv + 2, r.f[k].prev_uv);
    }
    return 0;
}

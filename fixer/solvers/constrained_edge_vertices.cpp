#include "fixer/solvers/constrained_edge_vertices.h"

#include <cmath>
#include <cstdio>

#include "fixer/constraints/swept_geometry.h"
#include "fixer/core/fixer_settings.h"
#include "fixer/solvers/fix_support.h"
#include "geometry/brep/edge_params.h"
#include "geometry/curves/curve_intersect.h"
#include "geometry/curves/curve_inversion.h"
#include "geometry/surfaces/projection/iso_line_intersection.h"
#include "geometry/surfaces/surface_box.h"
#include "geometry/surfaces/surface_eval.h"
#include "geometry/surfaces/projection/surface_projection.h"
#include "geometry/topology/fixer_access.h"

using namespace swept;

namespace {

// How a vertex stands towards the edge being refitted.
enum Point_Kind { KIND_FREE = 0, KIND_CROSSED = 1, KIND_HELD = 2 };

constexpr double kProjectTol = 1e-10;

// A failure that stops the whole edge, against one that leaves only this vertex.
constexpr int kStop = -2;

struct End {
    int row = -1;
    GCO_Vertex* vertex = nullptr;
    Vec3 V{}; // position on entry
    double uv[2]{};
    double S[9]{}; // surface point, Su, Sv at uv
    int kind = KIND_FREE;
};

struct Edge_Job {
    Fix_Context c;
    int surface, edge_row, b, curve;
    const char* label;
    UvBox box;
    End ends[2];
};

// S's box; for a srev after its generator ends near the axis went onto it.
void surface_box(Edge_Job& job)
{
    GCO_Block* block = job.c.block;
    surface_uv_box(block->gco_data, job.surface, &job.box);
    GCO_Srev* srev = fixer_record<GCO_Srev>(block, job.surface, GCO_SREVOLUTION);
    if (!srev) return;
    int u_code = 0, v_code = 0;
    UvBox box;
    if (snap_srev_generator_to_axis(srev, 1e-5, &u_code, &v_code, &box) < 0)
        fix_message(Fix_Channel::Trace, "Error in degenerate srev processing for surface %d",
                    job.surface);
    else
        job.box = box;
}

// The projection of the vertex onto S; on an iso edge a parameter more than
// 0.01 from x that gives the same point at x (a seam, a full turn) becomes x.
bool project_end(Edge_Job& job, End& e, double x)
{
    GCO_Data* slots = job.c.block->gco_data;
    const double P[3] = {e.V.x, e.V.y, e.V.z};
    if (project_point_to_surface(P, slots, job.surface, kProjectTol, 0, 1, e.S, e.uv) != 0)
        return false;
    if (job.b <= 0 || std::fabs(e.uv[job.b - 1] - x) <= 0.01) return true;
    double uv[2] = {e.uv[0], e.uv[1]}, R[9];
    uv[job.b - 1] = x;
    if (eval_surface_pts_derivs(slots, job.surface, 1, uv, R) == 0 &&
        distance3(at(R), at(e.S)) < 1e-4) {
        e.uv[job.b - 1] = x;
        for (int k = 0; k < 9; ++k) e.S[k] = R[k];
    }
    return true;
}

// On a meridian of a srev over a full turn the two angles are taken within
// half a turn of each other: vertices on both sides of the seam would
// otherwise meet half a turn away, at the mean of 0+ and 2 pi-.
void unwrap_seam(Edge_Job& job)
{
    const double two_pi = 8.0 * std::atan(1.0);
    if (job.b != 2 || !fixer_record<GCO_Srev>(job.c.block, job.surface, GCO_SREVOLUTION) ||
        job.box.vmax - job.box.vmin < two_pi - 1e-9)
        return;
    double& p1 = job.ends[1].uv[1];
    const double p0 = job.ends[0].uv[1];
    if (p1 - p0 > 0.5 * two_pi) p1 -= two_pi;
    if (p0 - p1 > 0.5 * two_pi) p1 += two_pi;
}

// Kind 1 when the vertex's curve H crosses the edge (|cos| below 0.9 against
// S's iso direction, or the edge's own tangent off iso lines), else kind 2.
int crossing_kind(Edge_Job& job, const End& e)
{
    const int H = job.c.vertex_data[e.row].fix_ref[0];
    Vec3 foot, T, R;
    double t;
    if (curve_tangent_at(job.c.block, H, e.V, &foot, &t, &T) != 0) return KIND_HELD;
    double r_min = 1e-6, t_min = 1e-6;
    if (job.b > 0) {
        R = at(job.b == 1 ? e.S + 6 : e.S + 3);
        r_min = 1e-8;
        t_min = 1e-9;
    } else if (curve_tangent_at(job.c.block, job.curve, e.V, &foot, &t, &R) != 0) {
        return KIND_HELD;
    }
    const double RR = dot(R, R), TT = dot(T, T);
    if (RR <= r_min || TT <= t_min) return KIND_HELD;
    return std::fabs(dot(T, R)) / std::sqrt(RR * TT) < 0.9 ? KIND_CROSSED : KIND_HELD;
}

int point_kind(Edge_Job& job, const End& e)
{
    switch (job.c.vertex_data[e.row].fix_state) {
    case 1: return crossing_kind(job, e);
    case 2: return KIND_HELD;
    default: return KIND_FREE;
    }
}

// The iso line's parameter from the two vertices' own.
double decide_iso_value(const Edge_Job& job)
{
    const double p0 = job.ends[0].uv[job.b - 1], p1 = job.ends[1].uv[job.b - 1];
    const int k0 = job.ends[0].kind, k1 = job.ends[1].kind;
    const double mean = 0.5 * (p0 + p1);
    if (k0 == KIND_HELD && k1 == KIND_HELD) {
        if (std::fabs(p0 - p1) > 1e-4 && fix_solid_debug)
            print_error_message("Vertex error - over constrained vertices\n");
        return mean;
    }
    if (k0 + k1 < 2) return mean;
    if (k0 == KIND_HELD) return p0;
    return k1 == KIND_HELD ? p1 : mean;
}

void trace_move(const Edge_Job& job, const End& e, const Vec3& to)
{
    char head[256];
    std::snprintf(head, sizeof head, "%s vertex %d shift", job.label,
                  job.c.vertex_data[e.row].vertex);
    trace_shift(Fix_Channel::Trace, head, e.V, to);
}

// Where the vertex's curve H meets the edge: on S's iso line, or (off iso
// lines) on the edge's own curve, where a failure keeps the vertex.
int place_crossed(Edge_Job& job, End& e, int end)
{
    Vertex_Data& v = job.c.vertex_data[e.row];
    const int H = v.fix_ref[0];
    int h_type = 0, c_type = 0;
    void* h = curve_record(job.c.block, H, &h_type);
    double X[3] = {e.V.x, e.V.y, e.V.z}, t;
    if (job.b > 0) {
        if (!h || intersect_curve_with_iso_line(h, h_type, job.c.block->gco_data, job.surface,
                                                job.b, e.uv, X, kProjectTol, &t) != 0)
            return kStop;
    } else {
        void* own = curve_record(job.c.block, job.curve, &c_type);
        double Y[3] = {X[0], X[1], X[2]};
        if (h && own &&
            intersect_curves_near_point(h, h_type, own, c_type, Y, kProjectTol, &t) == 0)
            for (int k = 0; k < 3; ++k) X[k] = Y[k];
    }
    fix_message(Fix_Channel::Trace, "%s vertex %d constrained to %d and %d", job.label, v.vertex, H,
                job.curve);
    trace_move(job, e, at(X));
    e.vertex->org = at(X);
    mark_crossing(v, job.curve, end);
    return 0;
}

// A free vertex: onto the edge's curve and then S, or onto S's iso line at
// its own other parameter, snapped to the ends of S's box.
int place_free(Edge_Job& job, End& e, int end)
{
    GCO_Data* slots = job.c.block->gco_data;
    Vertex_Data& v = job.c.vertex_data[e.row];
    double P[3];
    if (job.b == 0) {
        const double V[3] = {e.V.x, e.V.y, e.V.z};
        double foot[3], t, d, R[9], uv[2];
        if (project_point_to_curve(slots, job.curve, V, foot, &t, &d) != 0 ||
            project_point_to_surface(foot, slots, job.surface, kProjectTol, 0, 1, R, uv) != 0)
            return -1;
        for (int k = 0; k < 3; ++k) P[k] = R[k];
    } else {
        const int o = job.b == 1 ? 1 : 0;
        const double lo = o == 0 ? job.box.umin : job.box.vmin;
        const double hi = o == 0 ? job.box.umax : job.box.vmax;
        if (std::fabs(e.uv[o] - lo) <= 1e-5)
            e.uv[o] = lo;
        else if (std::fabs(e.uv[o] - hi) <= 1e-5)
            e.uv[o] = hi;
        if (eval_surface_pts(slots, job.surface, 1, e.uv, P) != 0) return -1;
    }
    fix_message(Fix_Channel::Trace, "%s vertex %d constrained to %d", job.label, v.vertex,
                job.curve);
    trace_move(job, e, at(P));
    e.vertex->org = at(P);
    mark_on_curve(v, job.curve, end);
    return 0;
}

// A held vertex stays; on an iso edge its entry records the edge's curve.
void keep_held(Edge_Job& job, const End& e, const double* Q, int end)
{
    Vertex_Data& v = job.c.vertex_data[e.row];
    if (job.b <= 0) return;
    if (fix_solid_debug) {
        if (!same_point(at(Q), e.V, 1e-9))
            fix_message(Fix_Channel::Trace, "%s fixed vertex %d error %.10f %.10f %.10f", job.label,
                        v.vertex, Q[0] - e.V.x, Q[1] - e.V.y, Q[2] - e.V.z);
        else
            fix_message(Fix_Channel::Trace, "%s fixed vertex %d on curves %d, %d", job.label,
                        v.vertex, v.fix_ref[0], job.curve);
    }
    if (v.fix_state < 2) mark_crossing(v, job.curve, end);
}

int place_end(Edge_Job& job, int i)
{
    End& e = job.ends[i];
    double Q[3];
    if (eval_surface_pts(job.c.block->gco_data, job.surface, 1, e.uv, Q) != 0) return -1;
    switch (e.kind) {
    case KIND_CROSSED: return place_crossed(job, e, i);
    case KIND_FREE: return place_free(job, e, i);
    default: keep_held(job, e, Q, i); return 0;
    }
}

} // namespace

int fix_constrained_edge_vertices(GCO_Block* block, int surface, int edge_row, int b, double* x,
                                  const char* label, Edge_Data* edge_data, Vertex_Data* vertex_data)
{
    Edge_Job job{{block, nullptr, nullptr, edge_data, vertex_data, 0.0, 0.0},
                 surface,
                 edge_row,
                 b,
                 -1,
                 label,
                 {},
                 {}};
    job.curve = edge_curve(job.c, edge_row);
    if (job.curve < 0) return -1;
    for (int i = 0; i < 2; ++i) {
        End& e = job.ends[i];
        e.row = edge_vertex_row(job.c, edge_row, i);
        e.vertex = vertex_of_row(job.c, e.row);
        if (!e.vertex) return -1;
        e.V = e.vertex->org;
    }
    surface_box(job);
    for (End& e : job.ends)
        if (!project_end(job, e, *x)) return -1;
    unwrap_seam(job);
    for (End& e : job.ends) e.kind = point_kind(job, e);
    if (b > 0) *x = decide_iso_value(job);
    int result = 0;
    for (int i = 0; i < 2; ++i) {
        if (b > 0) job.ends[i].uv[b - 1] = *x;
        const int rc = place_end(job, i);
        if (rc == kStop) return -1;
        if (rc != 0) result = -1;
    }
    return result;
}

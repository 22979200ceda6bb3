#include "parasolid/prep/repairs/face_steps.h"

#include <cmath>
#include <cstdlib>

#include "gco/attributes/colour_attributes.h"
#include "gco/copy/block_copy.h"
#include "gco/store/tables/create_modes.h"
#include "gco/store/curve_records.h"
#include "gco/store/gco_header.h"
#include "gco/store/surface_records.h"
#include "gco/store/topology_records.h"
#include "geometry/curves/curve_edit.h"
#include "geometry/curves/curve_inversion.h"
#include "geometry/edge_curves/face_edge_data.h"
#include "maths/bspline_basis.h"
#include "geometry/splines/pcurve_eval.h"
#include "geometry/surfaces/edits/psurface_trim.h"
#include "geometry/surfaces/surface_box.h"
#include "geometry/surfaces/surface_breakpoints.h"
#include "geometry/surfaces/surface_eval.h"
#include "geometry/topology/fixer_access.h"
#include "geometry/topology/topology_edits.h"
#include "maths/vecmath.h"
#include "parasolid/bridge/bridge_settings.h"
#include "runtime/messages.h"

namespace {

constexpr double BOW_TIE_TOL_MM = 1e-5;
constexpr double KNOT_LINE_REACH = 0.01; // (u,v) distance of a junction from a knot line
constexpr double MOVE_FAILURE_LIMIT = 1e-8;
constexpr int ERROR_SURFACE_COLOUR = 65280;  // green
constexpr int ERROR_CURVE_COLOUR = 16711680; // red
constexpr int COLOUR_KIND = 100;
constexpr char ERROR_BLOCK_USAGE = 'n';

// Distinct knots of one direction with their multiplicities (stored form: the first and last
// count one less than in the full vector, so a knot's column is the sum of the earlier counts).
struct Distinct_Knots {
    int count = 0;
    double* values = nullptr;
    int* mults = nullptr;
    ~Distinct_Knots()
    {
        free(values);
        free(mults);
    }
};

void direction_knots(const GCO_Psurface* ps, bool along_u, Distinct_Knots* out)
{
    const int degree = along_u ? ps->degree_u : ps->degree_v;
    const int n = along_u ? ps->ncols : ps->nrows;
    const double* knots = along_u ? ps->uknots : ps->vknots;
    if (ps->kind == 'n' && knots != nullptr)
        distinct_knots_with_mults(knots, n + degree - 1, &out->count, &out->values, &out->mults);
    else
        uniform_distinct_knots(degree, n, &out->count, &out->values, &out->mults);
}

const double* net_point(const GCO_Psurface* ps, int row, int col)
{
    return ps->rows[row] + 4 * col;
}

bool near_xyz(const double* a, const double* b, double tol)
{
    return std::fabs(a[0] - b[0]) <= tol && std::fabs(a[1] - b[1]) <= tol &&
           std::fabs(a[2] - b[2]) <= tol;
}

// The control column (along_u) or row at index i collapses to one point.
bool line_collapsed(const GCO_Psurface* ps, bool along_u, int i, double tol)
{
    if (along_u) {
        if (i < 0 || i >= ps->ncols) return false;
        for (int r = 1; r < ps->nrows; ++r)
            if (!near_xyz(net_point(ps, r, i), net_point(ps, 0, i), tol)) return false;
        return true;
    }
    if (i < 0 || i >= ps->nrows) return false;
    for (int c = 1; c < ps->ncols; ++c)
        if (!near_xyz(net_point(ps, i, c), net_point(ps, i, 0), tol)) return false;
    return true;
}

// The line index of each interior distinct knot.
void interior_lines(const Distinct_Knots& k, int* lines)
{
    int sum = 0;
    for (int i = 0; i < k.count; ++i) {
        if (i > 0 && i < k.count - 1) lines[i] = sum;
        sum += k.mults[i];
    }
}

} // namespace

void find_bow_tie_knot(const GCO_Psurface* ps, double tol, int* in_u, int* in_v, double* knot)
{
    *in_u = 0;
    *in_v = 0;
    if (ps == nullptr || ps->rows == nullptr || ps->ncols < 1 || ps->nrows < 1) return;
    for (int d = 0; d < 2; ++d) {
        const bool along_u = d == 0;
        Distinct_Knots k;
        direction_knots(ps, along_u, &k);
        if (k.count < 3) continue;
        int* lines = static_cast<int*>(calloc(static_cast<size_t>(k.count), sizeof(int)));
        if (lines == nullptr) continue;
        interior_lines(k, lines);
        for (int i = 1; i < k.count - 1; ++i) {
            if (!line_collapsed(ps, along_u, lines[i], tol)) continue;
            bool later_open = false, all_later_collapsed = true;
            for (int j = i + 1; j < k.count - 1; ++j) {
                const bool c = line_collapsed(ps, along_u, lines[j], tol);
                if (!c) later_open = true;
                all_later_collapsed = all_later_collapsed && c;
            }
            // u: a collapse followed by an open column; v: a collapse that runs to the last
            // interior knot.
            if (along_u ? later_open : all_later_collapsed) {
                (along_u ? *in_u : *in_v) = 1;
                *knot = k.values[i];
                free(lines);
                return;
            }
        }
        free(lines);
    }
}

int trim_bow_tie_surfaces(GCO_Block* block, int brep_id)
{
    const GCO_Brep* brep = fixer_solid(block, brep_id);
    if (brep == nullptr) return 0;
    const int nfaces = static_cast<int>(brep_face_count(brep));
    for (int f = 0; f < nfaces; ++f) {
        const int face_id = brep->faceid[f];
        const GCO_Face* face = fixer_face(block, face_id);
        GCO_Psurface* ps =
            face ? fixer_record<GCO_Psurface>(block, face->surfid, GCO_PSURFACE) : nullptr;
        if (ps == nullptr) continue;
        int in_u = 0, in_v = 0;
        double knot = 0;
        find_bow_tie_knot(ps, model_tolerance(BOW_TIE_TOL_MM), &in_u, &in_v, &knot);
        UvBox box;
        if ((!in_u && !in_v) || face_uv_box(face, &box) != 0) continue;
        const double lo = in_u ? box.umin : box.vmin, hi = in_u ? box.umax : box.vmax;
        UvBox range;
        psurface_uv_box(ps, &range);
        const double s0 = in_u ? range.umin : range.vmin, s1 = in_u ? range.umax : range.vmax;
        int rc = 0;
        if (knot <= lo)
            rc = in_u ? trim_psurface_u_clamped(ps, knot, s1)
                      : trim_psurface_v_clamped(ps, knot, s1);
        else if (knot >= hi)
            rc = in_u ? trim_psurface_u_clamped(ps, s0, knot)
                      : trim_psurface_v_clamped(ps, s0, knot);
        if (rc != 0 && progress_log.progress_file != nullptr)
            fprintf(progress_log.progress_file,
                    "Error in trim for bow tie degenerate surface %d face %d\n", face->surfid,
                    face_id);
    }
    return 0;
}

namespace {

// One junction of a loop: the previous entry's end meets the current entry's start.
struct Junction {
    double P[2], P2[2]; // previous (u,v) curve: last and second-to-last points
    double C[2], C2[2]; // current (u,v) curve: first and second points
};

bool uv_point(const GCO_Pcurve* pc, int i, double* out)
{
    if (pc == nullptr || pc->points == nullptr || pc->npoints < 1) return false;
    i = i < 0 ? 0 : (i >= pc->npoints ? pc->npoints - 1 : i);
    out[0] = pc->points[4 * i] + pc->origin.x;
    out[1] = pc->points[4 * i + 1] + pc->origin.y;
    return true;
}

bool junction_of(const GCO_Pcurve* prev, const GCO_Pcurve* cur, Junction* j)
{
    return uv_point(prev, prev ? prev->npoints - 1 : 0, j->P) &&
           uv_point(prev, prev ? prev->npoints - 2 : 0, j->P2) && uv_point(cur, 0, j->C) &&
           uv_point(cur, 1, j->C2);
}

// A knot line F of direction d (0 u, 1 v) is accepted at the junction when it parts the
// previous curve's last leg from the current curve's first leg (or from either end point).
bool knot_line_parts(const Junction& j, int d, double F)
{
    const double mP = (j.P2[d] + j.P[d]) / 2, mC = (j.C2[d] + j.C[d]) / 2;
    return (F - mP) * (F - mC) < 0 || (F - mP) * (F - j.C[d]) <= 0 || (F - mP) * (F - j.P[d]) <= 0;
}

// The last breakpoint of the direction near the junction whose surface point lies within tol
// of the end; false with none. -1 in *failed when the surface cannot be evaluated.
bool knot_line_candidate(GCO_Block* block, int surface, const Surface_Breakpoints& bp, int d,
                         const Junction& j, const double* end, double tol, double* value,
                         bool* failed)
{
    const int spans = d == 0 ? bp.u_span_count : bp.v_span_count;
    const double* breaks = d == 0 ? bp.u_breaks : bp.v_breaks;
    bool found = false;
    for (int i = 1; i < spans; ++i) {
        const double F = breaks[i];
        if (std::fabs(F - j.P[d]) > KNOT_LINE_REACH && std::fabs(F - j.C[d]) > KNOT_LINE_REACH)
            continue;
        if (!knot_line_parts(j, d, F)) continue;
        double uv[2] = {j.P[0], j.P[1]};
        uv[d] = F;
        double pt[3];
        if (eval_surface_pts(block->gco_data, surface, 1, uv, pt) != 0) {
            *failed = true;
            return false;
        }
        if (distance3(pt, end) < tol) {
            *value = F;
            found = true;
        }
    }
    return found;
}

// Moves the curve's junction end (start when at_start) onto the point; a pcurve is trimmed so
// that the point's projection becomes that end first. 0, -1 for a failed trim, -2 for a
// failed move.
int move_curve_end(GCO_Block* block, int curve_id, bool at_start, const double* point)
{
    GCO_Pcurve* pc = fixer_record<GCO_Pcurve>(block, curve_id, GCO_PCURVE);
    if (pc != nullptr) {
        double foot[3], t = 0, d = 0, N = 0, M = 0;
        if (project_point_to_curve(block->gco_data, curve_id, point, foot, &t, &d) == 0) {
            pcurve_param_range(pc, &N, &M);
            int closed = 0;
            double range[2];
            const bool is_closed =
                check_curve_closed(&block->gco_data[curve_id], &closed, range) == 0 && closed;
            // On a closed curve a projection at the wrong end is taken one period round.
            if (is_closed && at_start && M - t < t - N) t -= M - N;
            if (is_closed && !at_start && t - N < M - t) t += M - N;
            if (at_start && t > N && t < M) {
                pc->trim = 1;
                pc->extents[0] = t;
                pc->extents[1] = M;
                if (trim_pcurve(&pc) != 0) return -1;
                block->gco_data[curve_id].entity = pc;
            } else if (!at_start && t < M && t > N) {
                pc->trim = 1;
                pc->extents[0] = N;
                pc->extents[1] = t;
                if (trim_pcurve(&pc) != 0) return -1;
                block->gco_data[curve_id].entity = pc;
            }
        }
    }
    return set_curve_end_point(block->gco_data, curve_id, point, at_start ? 0 : 1) == 0 ? 0 : -2;
}

// The junction end of an edge's curve in loop order: its start when the entry runs along it and
// the junction is the entry's start (or against it at the entry's end).
bool curve_junction_end(GCO_Block* block, const GCO_Edge* edge, bool entry_start, int direction,
                        double* end, bool* at_start)
{
    double ends[6];
    if (curve_end_points(block->gco_data, edge->curvid, ends) != 0) return false;
    *at_start = entry_start == (direction > 0);
    for (int k = 0; k < 3; ++k) end[k] = ends[(*at_start ? 0 : 3) + k];
    return true;
}

// Records a failed move or trim in the result: trims always, moves when they were large.
void note_move(int rc, double distance, int* result)
{
    if (rc == -1 || (rc == -2 && distance > MOVE_FAILURE_LIMIT)) *result = -1;
}

// One junction; 0, -1 for a hard failure (stops the walk), or 1 when a move failed (noted).
int process_junction(GCO_Block* block, const GCO_Face* face, int prev, int cur,
                     const Surface_Breakpoints& bp, double tol, int* result)
{
    GCO_Edge* edge = fixer_edge(block, face->edgeptr[cur]);
    Junction j;
    if (edge == nullptr || !junction_of(face->edgecurve[prev], face->edgecurve[cur], &j)) return 0;
    double end[3];
    bool cur_at_start = true;
    if (!curve_junction_end(block, edge, true, face->direction[cur], end, &cur_at_start)) return -1;
    double Fu = 0, Hv = 0;
    bool failed = false;
    const bool has_u = knot_line_candidate(block, face->surfid, bp, 0, j, end, tol, &Fu, &failed);
    const bool has_v = knot_line_candidate(block, face->surfid, bp, 1, j, end, tol, &Hv, &failed);
    if (failed) return -1;
    if (!has_u && !has_v) return 0;
    const double uv[2] = {has_u ? Fu : j.P[0], has_v ? Hv : j.P[1]};
    double point[3];
    if (eval_surface_pts(block->gco_data, face->surfid, 1, uv, point) != 0) return -1;
    const double moved = distance3(point, end);
    if (moved > tol * 1e-10)
        note_move(move_curve_end(block, edge->curvid, cur_at_start, point), moved, result);
    const int vertex = edge->vertid[face->direction[cur] > 0 ? 0 : 1];
    if (GCO_Vertex* v = fixer_vertex(block, vertex)) v->org = Vec3{point[0], point[1], point[2]};
    GCO_Edge* prev_edge = fixer_edge(block, face->edgeptr[prev]);
    bool prev_at_start = true;
    double prev_end[3];
    if (prev_edge != nullptr && curve_junction_end(block, prev_edge, false, face->direction[prev],
                                                   prev_end, &prev_at_start)) {
        const double d = distance3(point, prev_end);
        if (d < tol && d > tol * 1e-10)
            note_move(move_curve_end(block, prev_edge->curvid, prev_at_start, point), d, result);
    }
    return 0;
}

} // namespace

int process_brep_faces_for_ps(GCO_Block* block, int face_id, double tol)
{
    GCO_Face* face = fixer_face(block, face_id);
    if (face == nullptr) return -1;
    if (face_entry_count(face) > 0 && face->edgecurve[0] == nullptr)
        regenerate_face_edge_data(block, face_id);
    Surface_Breakpoints bp{};
    if (get_surface_breakpoints(block, face->surfid, &bp) != 0) return -1;
    int result = 0;
    if (bp.u_span_count < 2 && bp.v_span_count < 2) {
        free_surface_breakpoints(&bp);
        return 0;
    }
    int first = 0;
    for (int d = 0; d < face->ndom && result == 0; ++d) {
        const int n = face->nedges[d];
        for (int k = 0, prev = first + n - 1; k < n; prev = first + k, ++k) {
            const int cur = first + k;
            if (face->edgeptr[cur] <= 0 || face->edgeptr[prev] < 0) continue;
            if (process_junction(block, face, prev, cur, bp, tol, &result) < 0) {
                result = -1;
                break;
            }
        }
        first += n;
    }
    free_surface_breakpoints(&bp);
    return result;
}

namespace {

// The edge of entry i of the face when it is a positive edge id, else -1.
int entry_edge(GCO_Block* block, const GCO_Face* face, int i)
{
    return face->edgeptr[i] > 0 && fixer_edge(block, face->edgeptr[i]) ? face->edgeptr[i] : -1;
}

// The corner of edge `cur` (its start in loop order) and the previous edge gets a new vertex.
int split_corner(GCO_Block* block, int brep_id, int cur, int cur_dir, int prev)
{
    GCO_Edge* edge = fixer_edge(block, cur);
    const int old_id = loop_start_vertex(edge, cur_dir);
    GCO_Vertex* old_v = fixer_vertex(block, old_id);
    if (old_v == nullptr || old_v->ncurves < 3) return 0;
    if (block->num_ents >= block->max_ents && expand_gco_block(block, 2) != 0) return -1;
    old_v = fixer_vertex(block, old_id);
    edge = fixer_edge(block, cur);
    const int id = block->num_ents;
    const int32_t edges[2] = {cur, prev};
    const double org[3] = {old_v->org.x, old_v->org.y, old_v->org.z};
    GCO_Vertex* v = create_vertex(GCO_VERTEX_FULL, org, brep_id, prev > 0 ? 2 : 1, edges);
    GCO_Header* header = copy_entity_header(&block->gco_data[old_id].header);
    if (v == nullptr || header == nullptr) {
        free_vertex(&v);
        free_entity_header(&header);
        return -1;
    }
    GCO_Data& slot = block->gco_data[id];
    slot.header = header;
    slot.entity = v;
    slot.he_id = block->gco_data[old_id].he_id;
    block->num_ents = id + 1;
    edge->vertid[cur_dir > 0 ? 0 : 1] = id;
    remove_edge_from_vertex(old_v, cur);
    if (GCO_Edge* p = prev > 0 ? fixer_edge(block, prev) : nullptr) {
        for (int k = 1; k >= 0; --k)
            if (p->vertid[k] == old_id) {
                p->vertid[k] = id;
                break;
            }
        remove_edge_from_vertex(old_v, prev);
    }
    return 0;
}

} // namespace

int split_shared_vertices(GCO_Block* block, int brep_id)
{
    const GCO_Brep* brep = fixer_solid(block, brep_id);
    if (brep == nullptr) return 0;
    const int nfaces = static_cast<int>(brep_face_count(brep));
    for (int f = 0; f < nfaces; ++f) {
        const int face_id = fixer_solid(block, brep_id)->faceid[f];
        const GCO_Face* face = fixer_face(block, face_id);
        if (face == nullptr) continue;
        int first = 0;
        for (int d = 0; d < face->ndom; ++d) {
            const int n = face->nedges[d];
            int last = first + n - 1;
            if (n > 1 && face->edgeptr[last] <= 0 && face->ndom > 1) --last;
            int prev = n > 0 ? entry_edge(block, face, last) : -1;
            for (int i = first; i < first + n; ++i) {
                face = fixer_face(block, face_id);
                const int cur = entry_edge(block, face, i);
                if (cur < 0) continue;
                if (split_corner(block, brep_id, cur, face->direction[i], prev) != 0) return -1;
                prev = cur;
            }
            first += n;
        }
    }
    return 0;
}

namespace {

// Puts a record into the error block's next slot with a new header of usage 'n' on the layer.
int add_error_slot(GCO_Block* errors, int type, void* record, int layer, int colour)
{
    GCO_Header* header =
        create_entity_header(GCO_HEADER_FULL, type, layer, 0, 0, 1, ERROR_BLOCK_USAGE);
    if (header == nullptr) return -1;
    const int id = errors->num_ents;
    GCO_Data& slot = errors->gco_data[id];
    slot.header = header;
    slot.entity = record;
    slot.he_id = id;
    errors->num_ents = id + 1;
    return set_colour_attribute(errors->gco_data, id, COLOUR_KIND, colour);
}

} // namespace

int add_face_to_error_block(GCO_Block* errors, int* layer, GCO_Block* block, int face_id)
{
    const GCO_Face* face = fixer_face(block, face_id);
    if (face == nullptr || errors == nullptr) return -1;
    const int n = static_cast<int>(face_entry_count(face));
    const int need = 1 + n;
    if (errors->max_ents - errors->num_ents < need &&
        expand_gco_block(errors, need - (errors->max_ents - errors->num_ents)) != 0)
        return -1;
    if (fixer_slot_type(block, face->surfid) > 0) {
        const int id = errors->num_ents;
        if (copy_gco_data(block->gco_data, face->surfid, errors->gco_data, id) == 0) {
            errors->num_ents = id + 1;
            errors->gco_data[id].header->usage = ERROR_BLOCK_USAGE;
            errors->gco_data[id].header->layer_number = (*layer)++;
            set_colour_attribute(errors->gco_data, id, COLOUR_KIND, ERROR_SURFACE_COLOUR);
        }
    }
    for (int i = 0; i < n; ++i) {
        if (face->edgeptr[i] <= 0 || face->edgecurve[i] == nullptr) continue;
        GCO_Pcurve* copy = copy_pcurve(&face->edgecurve[i]);
        if (copy == nullptr) return -1;
        add_error_slot(errors, GCO_PCURVE, copy, (*layer)++, ERROR_CURVE_COLOUR);
    }
    return 0;
}

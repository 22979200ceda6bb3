/*
 * Drives the fix of one B-spline face: constraints towards the faces in its before list become at
 * most one target curve per side, fix_psurf_sides fits the net to them, and free corners then snap
 * to nearby vertices. For each constraint build_side_targets picks a shared edge with choose_edge
 * and lets build_target make the curve, from an iso line of the neighbour, the edge's own curve or
 * the side flattened into a plane. The sides array owns these curves until release_targets frees
 * them. A lone CONSTRAINT_FILLET with at most one face before it leaves this path early.
 */
#include "fixer/solvers/psurf/psurf_solver.h"

#include <algorithm>
#include <cmath>

#include "fixer/solvers/psurf/psurf_edge_refits.h"
#include "fixer/solvers/psurf/psurf_type10.h"
#include "fixer/solvers/surface_solvers.h"
#include "geometry/curves/curve_edit.h"
#include "geometry/curves/plane_projection.h"
#include "geometry/curves/record_conversions.h"
#include "geometry/curves/uv_curve_mark.h"
#include "geometry/edge_curves/edge_curves.h"
#include "geometry/surfaces/iso_curves.h"
#include "geometry/surfaces/projection/surface_projection.h"
#include "geometry/surfaces/conversion/uv_curves.h"
#include "geometry/topology/fixer_access.h"
#include "runtime/settings.h"

namespace {

constexpr int kSides = 4;
// The iso coordinates of two vertices on one iso line agree within this.
constexpr double kIsoAgree = 0.01;
// Squared distance (times units_factor squared) within which a free corner
// snaps to a vertex.
constexpr double kCornerSnap2 = 6e-4;
// The edge curve taken in its own direction when it is carried onto a surface.
constexpr int kAlongCurve = 1;

// The edge of the face along a side: the shared edge with N, matched by form.
struct Chosen_Edge {
    int row = -1;
    int neighbour_form = 0;
};

// An edge shared with N whose form on S equals the side is preferred; failing that, one shared
// with N under another form serves. Among several of the same kind the last one found wins, and
// row stays -1 when N shares no edge.
Chosen_Edge choose_edge(const Fix_Context& c, int face, int S, int N, int side)
{
    int rows[256];
    const int n = face_edge_rows(c, face, rows, 256);
    int match = -1, fallback = -1;
    for (int i = 0; i < n; ++i) {
        const Edge_Data& e = c.edge_data[rows[i]];
        if (edge_other_surface(e, S) != N) continue;
        (edge_form(e, S) == side ? match : fallback) = rows[i];
    }
    Chosen_Edge out;
    out.row = match >= 0 ? match : fallback;
    if (out.row >= 0) {
        const Edge_Data& e = c.edge_data[out.row];
        // The neighbour's form is the other pair of the edge's entries.
        out.neighbour_form = e.surface1 == S ? e.side2 : e.side1;
    }
    return out;
}

// The target of type 0 and above 7: the edge's curve carried onto N as a
// pcurve with N's uv curve mark.
int edge_curve_on(const Fix_Context& c, int N, int edge_row, void** target)
{
    const int curve = edge_curve(c, edge_row);
    double ends[6];
    GCO_Pcurve* uv = nullptr;
    // The intermediate curve on N is freed whatever the conversion returns. The caller owns
    // *target on success; on failure it is not written.
    if (curve < 0 || fixer_slot_type(c.block, N) < 0 ||
        create_edge_curve_alt(c.block, N, curve, kAlongCurve, ends, &uv) != 0 || !uv)
        return -1;
    GCO_Pcurve* pc = nullptr;
    const int rc = uv_pcurve_to_model_curve(uv, &c.block->gco_data[N], 0.1 * c.gap_tol, &pc);
    free_pcurve(&uv);
    if (rc != 0 || !pc) {
        if (pc) free_pcurve(&pc);
        return -1;
    }
    // With this mark massage_points_to_surface projects its points onto N itself and uses the
    // curve just for the parameter.
    set_uv_curve_mark(pc, N);
    *target = pc;
    return 0;
}

// The side's own boundary flattened into the plane N.
int own_side_on_plane(const Fix_Context& c, int S, int N, int side, int* type, void** target,
                      bool* iso_failed)
{
    int dir = 0;
    double param = 0;
    psurf_side_iso(side, &dir, &param);
    if (extract_iso_curve(c.block->gco_data, S, dir, param, 1, type, target) != 0 || !*target) {
        *iso_failed = true;
        return -1;
    }
    const GCO_Plane* plane = fixer_slot_type(c.block, N) == GCO_PLANE
                                 ? static_cast<GCO_Plane*>(c.block->gco_data[N].entity)
                                 : nullptr;
    // Stays -1 when N is no plane or the curve is neither pcurve nor string. The extracted curve
    // is then freed below and *target becomes null.
    int rc = -1;
    if (plane && *type == GCO_PCURVE)
        rc = project_pcurve_onto_plane(static_cast<GCO_Pcurve*>(*target), plane);
    else if (plane && *type == GCO_STRING)
        rc = project_string_onto_plane(static_cast<GCO_String*>(*target), plane);
    if (rc != 0) {
        free_curve_record(*type, *target);
        *target = nullptr;
    }
    return rc;
}

// Skip leaves the side as it was and lets the next constraint go on, while Fail ends the whole
// solve with -1.
enum class Built { Target, Skip, Fail };

// The target curve of one constraint by its type.
Built build_target(const Fix_Context& c, int face, int S, const constraint_item& k, int side,
                   const Chosen_Edge& ch, int* type, void** target)
{
    const int N = k.surf_gco_id, E = ch.neighbour_form;
    // The neighbour's side form picks the iso direction: along UMIN or UMAX u is constant, hence
    // ISO_CONSTANT_U. Forms below 1 land there too, but the related and parallel cases divert them
    // to the edge's curve first.
    int U = E < EDGE_SIDE_VMIN ? ISO_CONSTANT_U : ISO_CONSTANT_V;
    auto iso = [&](int dir, double value, const char* fail, int code) {
        if (extract_iso_curve(c.block->gco_data, N, dir, value, 0, type, target) == 0 && *target)
            return Built::Target;
        fix_message(Fix_Channel::Trace, fail, code);
        return Built::Fail;
    };
    auto along_edge = [&]() {
        if (edge_curve_on(c, N, ch.row, target) == 0) {
            *type = GCO_PCURVE;
            return Built::Target;
        }
        fix_message(Fix_Channel::Trace, "Error in psurf edge constraint type 0");
        return Built::Skip;
    };
    switch (k.type) {
    case CONSTRAINT_IDENTICAL:
    case CONSTRAINT_SAME_SURFACE: return iso(U, k.value2, "iso gen error for psurf %d", k.type);
    case CONSTRAINT_RELATED:
    case CONSTRAINT_PARALLEL: {
        fix_message(Fix_Channel::Trace, "psurf psurf type %d match required", k.type);
        if (E < 1) return along_edge();
        if (E == EDGE_SIDE_CONSTANT_U) U = ISO_CONSTANT_U;
        if (E == EDGE_SIDE_CONSTANT_V) U = ISO_CONSTANT_V;
        // ch.row is a valid row here, because build_side_targets passes over constraints without a
        // shared edge.
        const Edge_Data& e = c.edge_data[ch.row];
        if (iso_curve_between_vertices(c, N, U, e.start_vertex, e.end_vertex, type, target) == 0)
            return Built::Target;
        fix_message(Fix_Channel::Trace, "iso gen error for psurf 6");
        return Built::Fail;
    }
    case CONSTRAINT_TOUCH: return iso(ISO_CONSTANT_V, k.value2, "iso gen error for psurf %d", 5);
    case CONSTRAINT_RULING: return iso(ISO_CONSTANT_U, k.value2, "iso gen error for psurf %d", 6);
    case CONSTRAINT_PIPE: {
        bool iso_failed = false;
        if (own_side_on_plane(c, S, N, side, type, target, &iso_failed) == 0) return Built::Target;
        if (iso_failed) fix_message(Fix_Channel::Trace, "iso gen error for psurf 6");
        return Built::Fail;
    }
    default: return along_edge();
    }
    (void)face;
}

// A side that already has a target: which one stays. true when the new
// constraint is to build its own.
bool repeat_takes_new(const Fix_Context& c, const constraint_item& k, const Psurf_Side_Target& s)
{
    // The numeric order of the constraint constants matters here: types from IDENTICAL to RULING
    // let the newer constraint build its own target, while those that reach the tests below keep
    // the first one.
    if (k.type >= CONSTRAINT_IDENTICAL && k.type <= CONSTRAINT_RULING) {
        fix_message(Fix_Channel::Trace, "Error in psurf repeat edge constraint type %d", k.type);
        return true;
    }
    if (k.type == CONSTRAINT_PIPE) {
        const bool planes = fixer_slot_type(c.block, s.target_surf) == GCO_PLANE &&
                            fixer_slot_type(c.block, k.surf_gco_id) == GCO_PLANE;
        // The comparison only picks the trace text; the first target stays either way. Both slots
        // must be known as planes before the casts.
        const bool same =
            planes &&
            compare_planes(static_cast<GCO_Plane*>(c.block->gco_data[k.surf_gco_id].entity),
                           static_cast<GCO_Plane*>(c.block->gco_data[s.target_surf].entity),
                           c.gap_tol) > 0;
        fix_message(Fix_Channel::Trace, same ? "psurf constraint - matching plane"
                                             : "psurf constraint - non match edge");
        return false;
    }
    fix_message(Fix_Channel::Trace, "Error in psurf repeat edge constraint type 0");
    return false;
}

// Clears the pointers, so a repeated call frees nothing twice. The constrained flags and edge rows
// stay, because fix_psurf_vertex_corners reads them afterwards.
void release_targets(Psurf_Side_Target* sides)
{
    for (int i = 0; i < kSides; ++i)
        if (sides[i].target) {
            free_curve_record(sides[i].target_type, sides[i].target);
            sides[i].target = nullptr;
        }
}

// The first face constraint towards face f.
const constraint_item* constraint_towards(const surface_constraints& r, int f)
{
    for (int i = 0; i < r.fconstraint; ++i)
        if (r.constraints[i].face_id == f) return &r.constraints[i];
    return nullptr;
}

// Steps 2 and 3: the targets of the sides. 0, -1 remembered (unsupported
// side), or kFail when an iso curve failed.
constexpr int kFail = -2;
// On kFail the targets built so far are still in sides, and the caller has to release them.
int build_side_targets(const Fix_Context& c, int face, int S, Psurf_Side_Target* sides)
{
    const surface_constraints& R = c.records[face];
    int result = 0;
    for (int b = 0; b < R.nbefore; ++b) {
        const constraint_item* k = constraint_towards(R, R.beforelist[b]);
        if (!k) continue;
        const int side = k->iso_type;
        if (side < EDGE_SIDE_UMIN || side > EDGE_SIDE_VMAX) {
            fix_message(Fix_Channel::Trace, "psurf constraint isurface %d type %d not supported", S,
                        side);
            // Remembered while the remaining constraints are still worked through; psurf_solver
            // then leaves out the fix because the result is not 0.
            result = -1;
            continue;
        }
        const Chosen_Edge ch = choose_edge(c, face, S, k->surf_gco_id, side);
        if (ch.row < 0) continue; // no shared edge: nothing to build the target from
        fix_message(Fix_Channel::Trace, "psurf fix edge %d type %d to surface %d", side - 1,
                    k->type, k->surf_gco_id);
        Psurf_Side_Target& s = sides[side - 1];
        if (s.constrained && !repeat_takes_new(c, *k, s)) continue;
        int type = 0;
        void* target = nullptr;
        const Built built = build_target(c, face, S, *k, side, ch, &type, &target);
        if (built == Built::Fail) return kFail;
        if (built == Built::Skip) continue;
        // The old curve is freed only once its replacement exists, so a Skip or Fail above leaves
        // the side with its earlier target.
        if (s.target) free_curve_record(s.target_type, s.target);
        s = Psurf_Side_Target{1, ch.row, k->surf_gco_id, type, target};
    }
    // Sides without a constraint get just an edge row, whose vertices later serve as snap points
    // for the free corners.
    int rows[256];
    const int n = face_edge_rows(c, face, rows, 256);
    for (int i = 0; i < n; ++i) {
        const int form = edge_form(c.edge_data[rows[i]], S);
        if (form >= EDGE_SIDE_UMIN && form <= EDGE_SIDE_VMAX && !sides[form - 1].constrained)
            sides[form - 1].edge = rows[i];
    }
    return result;
}

} // namespace

// UMIN and UMAX give constant u at 0 and 1, VMIN and VMAX constant v at 0 and 1. For another form
// both outputs stay as the caller set them, so they need initial values.
void psurf_side_iso(int form, int* direction, double* parameter)
{
    if (form < EDGE_SIDE_UMIN || form > EDGE_SIDE_VMAX) return;
    *direction = form <= EDGE_SIDE_UMAX ? ISO_CONSTANT_U : ISO_CONSTANT_V;
    *parameter = form == EDGE_SIDE_UMIN || form == EDGE_SIDE_VMIN ? 0.0 : 1.0;
}

// Projects both vertices onto N and takes the iso line at the mean of their parameters. For
// constant u with uv (0.300, 0.9) and (0.304, 0.2), the difference 0.004 is within kIsoAgree, so
// the line lies at u = 0.302 and is trimmed to v from 0.2 to 0.9. On success the caller owns the
// curve.
int iso_curve_between_vertices(const Fix_Context& c, int N, int direction, int v1, int v2,
                               int* type, void** curve)
{
    *curve = nullptr;
    double uv[2][2];
    const int rows[2] = {v1, v2};
    for (int k = 0; k < 2; ++k) {
        const GCO_Vertex* V = vertex_of_row(c, rows[k]);
        const double P[3] = {V ? V->org.x : 0, V ? V->org.y : 0, V ? V->org.z : 0};
        double R[9];
        uv[k][0] = uv[k][1] = 0;
        if (!V || fixer_slot_type(c.block, N) < 0 ||
            project_point_to_surface(P, c.block->gco_data, N, 1e-9, 0, 1, R, uv[k]) != 0)
            return -1;
    }
    const int iso = direction == ISO_CONSTANT_U ? 0 : 1;
    if (std::fabs(uv[0][iso] - uv[1][iso]) > kIsoAgree) return -1;
    if (extract_iso_curve(c.block->gco_data, N, direction, 0.5 * (uv[0][iso] + uv[1][iso]), 0, type,
                          curve) != 0 ||
        !*curve)
        return -1;
    GCO_Pcurve* pc = *type == GCO_PCURVE ? static_cast<GCO_Pcurve*>(*curve) : nullptr;
    if (pc) {
        pc->trim = 1;
        pc->extents[0] = std::min(uv[0][1 - iso], uv[1][1 - iso]);
        pc->extents[1] = std::max(uv[0][1 - iso], uv[1][1 - iso]);
    }
    // An iso curve that is not a pcurve cannot be trimmed here, so it is freed and reported as a
    // failure.
    if (!pc || trim_pcurve(&pc) != 0) {
        free_curve_record(*type, *curve);
        *curve = nullptr;
        return -1;
    }
    *curve = pc;
    return 0;
}

// Treats just the corners where neither adjoining side is constrained, since the others were
// already placed by the sides stage. The corner pole moves alone, with no blend over the net.
int fix_psurf_vertex_corners(const Fix_Context& c, int S, const Psurf_Side_Target* sides)
{
    GCO_Psurface* ps = psurface_of(c.block, S);
    if (!ps) return -1;
    // At a units_factor of 1 the reach is about 0.0245: a vertex 0.02 away gives 0.0004 and snaps,
    // one 0.03 away gives 0.0009 and does not.
    const double uf = units_factor != 0.0 ? units_factor : 1.0, tol2 = kCornerSnap2 / (uf * uf);
    struct Corner {
        int row, col, first, second;
    } const corners[4] = {{0, 0, EDGE_SIDE_UMIN, EDGE_SIDE_VMIN},
                          {ps->nrows - 1, 0, EDGE_SIDE_UMIN, EDGE_SIDE_VMAX},
                          {0, ps->ncols - 1, EDGE_SIDE_UMAX, EDGE_SIDE_VMIN},
                          {ps->nrows - 1, ps->ncols - 1, EDGE_SIDE_UMAX, EDGE_SIDE_VMAX}};
    for (const Corner& k : corners) {
        if (sides[k.first - 1].constrained || sides[k.second - 1].constrained) continue;
        double* P = ps->rows[k.row] + 4 * k.col;
        for (int side : {k.first, k.second}) {
            const int edge = sides[side - 1].edge;
            if (edge < 0) continue;
            bool snapped = false;
            // The first vertex within reach wins, not the nearest, and the U side's edge is tried
            // before the V side's. After a snap both loops stop, so the pole is not moved twice.
            for (int end = 0; end < 2 && !snapped; ++end) {
                const GCO_Vertex* V = vertex_of_row(c, edge_vertex_row(c, edge, end));
                if (!V) continue;
                const Vec3 d{V->org.x - (P[0] + ps->origin.x), V->org.y - (P[1] + ps->origin.y),
                             V->org.z - (P[2] + ps->origin.z)};
                if (point_dot(d, d) >= tol2) continue;
                P[0] = V->org.x - ps->origin.x;
                P[1] = V->org.y - ps->origin.y;
                P[2] = V->org.z - ps->origin.z;
                snapped = true;
            }
            if (snapped) break;
        }
    }
    free_psurface_eval_data(&ps->eval_cache);
    return 0;
}

int psurf_solver(GCO_Block* block, int face, surface_constraints* records, Face_Edge_Map* face_data,
                 Edge_Data* edge_data, Vertex_Data* vertex_data, double gap_tol)
{
    if (!block || !records || !face_data || !edge_data || !vertex_data) return -1;
    const Fix_Context c{block, records, face_data, edge_data, vertex_data, gap_tol, 0.0};
    const surface_constraints& R = records[face];
    const int S = R.surf_gco_id;
    const bool one_type10 =
        R.nconstraint == 1 && R.constraints && R.constraints[0].type == CONSTRAINT_FILLET;
    // With one face before it the lone fillet has its own routine, and with none the net is left
    // as it is. With more, the general path below runs.
    if (one_type10 && R.nbefore == 1) return fix_psurf_type10(c, face);
    if (one_type10 && R.nbefore == 0) return 0;
    Psurf_Side_Target sides[kSides];
    int result = build_side_targets(c, face, S, sides);
    if (result == kFail) {
        release_targets(sides);
        return -1;
    }
    const bool any = std::any_of(sides, sides + kSides,
                                 [](const Psurf_Side_Target& s) { return s.constrained != 0; });
    if (result == 0 && any) result = fix_psurf_sides(c, face, sides);
    // Released before the result is checked, so the error return leaks no target either. Freeing
    // through the array also reaches curves that a refit has put in place of the first ones.
    release_targets(sides);
    if (result != 0) return result;
    return fix_psurf_vertex_corners(c, S, sides);
}

// The tidying of a projection primitive's vectors and of the face to project, in the caller's
// model, before the solid is built.
#include <cmath>
#include <vector>

#include "gco/store/conversion/conversion_block.h"
#include "gco/store/curve_records.h"
#include "gco/store/feature_records.h"
#include "gco/store/gco_header.h"
#include "gco/store/surface_records.h"
#include "gco/store/topology_records.h"
#include "geometry/splines/uv_primitives.h"
#include "parasolid/convert/close_surface.h"
#include "parasolid/convert/convert_common.h"
#include "parasolid/convert/projection.h"
#include "runtime/messages.h"
#include "runtime/settings.h"

using namespace convert;

namespace {

// Model lengths in millimetres: the line and plane fits, and the tidying of their directions.
constexpr double kFlatMm = 0.01;
constexpr double kTidyMm = 0.0001;
// Share of the fit tolerance that tidies a psurface side's directions.
constexpr double kSideTidyShare = 0.01;

// Writes three doubles, so the weight in the fourth place of a pole survives.
void put(double* p, const Vec3& v)
{
    p[0] = v.x;
    p[1] = v.y;
    p[2] = v.z;
}

// One end of a row of points: P0 the end, P1 its neighbour, P2 the next one.
void fix_reentrant_end(double* P0, double* P1, const double* P2, const Vec3& W, double tol,
                       const char* text)
{
    // w is the part of P2 - P0 perpendicular to W, in other words the row's heading as seen along
    // W. For W = (0,0,1) and d2 = (4,0,7) it is (1,0,0).
    const Vec3 d2 = sub(at(P2), at(P0));
    Vec3 w = cross(cross(W, d2), W);
    // The row runs along W here, so it has no heading to judge by and is left alone.
    if (vec_normalise(&w) != 0) return;
    const double s2 = dot(d2, w), s1 = dot(sub(at(P1), at(P0)), w);
    if (s1 >= 0.0) return;
    const double e = -s1;
    // The second test keeps the mirrored neighbour from passing P2. With s1 = -0.002, s2 = 4 and
    // tol 0.01, P1 moves 0.004 along w and ends 0.002 in front of P0; its height along W does not
    // change.
    if (e < tol && e < s2) {
        put(P1, add(at(P1), scale(w, 2.0 * e)));
    } else if (e > tol) {
        print_warn_message("%s\n", text);
        print_warn_message("    %f %f %f\n", P1[0], P1[1], P1[2]);
    }
}

// Both ends of n points reached through pt(k).
template <typename Pt>
void fix_both_ends(int n, Pt pt, const Vec3& W, double tol, const char* text)
{
    // Needs n of at least 3, which the callers check. With exactly 3 points both calls work on the
    // same middle point, and the second sees what the first did.
    fix_reentrant_end(pt(0), pt(1), pt(2), W, tol, text);
    fix_reentrant_end(pt(n - 1), pt(n - 2), pt(n - 3), W, tol, text);
}

const char kSurfaceEdgeText[] = "Warning for project surface edge - reentrant at";
const char kEdgeCurveText[] = "Warning for project primitive edge curve - reentrant at";

// The points (3 doubles each, gathered) put on their line or plane within tol; collapse: a
// chord shorter than tol sets every point to the first. 1 when changed.
int flatten_points(std::vector<double>* P, double tol, double tidy_tol, bool collapse)
{
    const int n = (int)P->size() / 3;
    std::vector<double> t((size_t)n), s((size_t)n, 0.0);
    double origin[3], D[3], W[3] = {0, 0, 0};
    int far = 0;
    // A negative result is treated as a chord too short for a direction, 0 as not straight, and a
    // positive one as a line. The plane fit then reuses the origin, D, t and far found here.
    const int line = fit_line_to_points(P->data(), n, tol, origin, D, t.data(), &far);
    if (line < 0) {
        if (!collapse) return 0;
        for (int k = 1; k < n; ++k)
            for (int c = 0; c < 3; ++c) (*P)[3 * k + c] = (*P)[c];
        return 1;
    }
    if (line == 0 &&
        fit_plane_to_points(P->data(), n, tol, origin, D, t.data(), far, W, s.data()) != 1)
        return 0;
    // For a line, second and the s values are all zero, so the sum below serves both cases without
    // a branch.
    Vec3 dir = at(D), second = at(W);
    tidy_unit_vector(&dir, tidy_tol);
    if (line == 0) tidy_unit_vector(&second, tidy_tol);
    // Rebuilding from the tidied directions makes the coordinates exact: once a tiny y component
    // of dir is set to 0, the points of a line all get the origin's y.
    for (int k = 0; k < n; ++k)
        put(&(*P)[3 * k], add(at(origin), add(scale(dir, t[k]), scale(second, s[k]))));
    return 1;
}

// Follows edge to curve and accepts a pcurve that has points. pc can be set even when the result
// is false, so callers must go by the return value.
bool pcurve_in_model(GCO_Data* slots, int num_slots, int edge_id, GCO_Pcurve** pc)
{
    if (!slot_holds_type(slots, num_slots, edge_id, GCO_EDGE)) return false;
    const int c = static_cast<const GCO_Edge*>(slots[edge_id].entity)->curvid;
    if (!slot_holds_type(slots, num_slots, c, GCO_PCURVE)) return false;
    *pc = static_cast<GCO_Pcurve*>(slots[c].entity);
    return (*pc)->points != nullptr && (*pc)->npoints >= 1;
}

void flatten_edge_pcurve(GCO_Pcurve* pc, double tol, double tidy_tol)
{
    std::vector<double> P;
    // Takes x, y, z without the curve's origin or weight. The fit does not depend on a shift, and
    // the results go back into the same relative places.
    for (int k = 0; k < pc->npoints; ++k)
        P.insert(P.end(), pc->points + 4 * k, pc->points + 4 * k + 3);
    if (pc->npoints < 2 || flatten_points(&P, tol, tidy_tol, false) == 0) return;
    for (int k = 0; k < pc->npoints; ++k)
        for (int c = 0; c < 3; ++c) pc->points[4 * k + c] = P[3 * k + c];
    // The cached evaluation data belongs to the old points and must go once they move.
    if (pc->eval_cache != nullptr) free_pcurve_eval_data(&pc->eval_cache);
}

} // namespace

int tidy_unit_vector(Vec3* v, double tol)
{
    int small = 0;
    // Counts before changing anything, so a vector refused with -1 is left as it was.
    for (int c = 0; c < 3; ++c) small += std::fabs((*v)[c]) < tol;
    if (small == 3) return -1;
    for (int c = 0; c < 3; ++c)
        if (std::fabs((*v)[c]) < tol) (*v)[c] = 0.0;
    // Measured after the zeroing: with tol 0.0001, (0.000001, 0, 0.99999) becomes (0, 0, 0.99999)
    // and then (0, 0, 1). A vector of length 5 keeps its length.
    const double L = vec_length(*v);
    if (std::fabs(L - 1.0) < tol) *v = scale(*v, 1.0 / L);
    return 0;
}

void tidy_projection_vectors(GCO_Pproj* proj, double tol)
{
    tidy_unit_vector(&proj->proj_dir, tol);
    tidy_unit_vector(&proj->proj_plane.x_axis, tol);
    tidy_unit_vector(&proj->proj_plane.y_axis, tol);
}

void fix_reentrant_psurface_edges(GCO_Psurface* ps, const Vec3& W, double tol)
{
    const int nc = ps->ncols, nr = ps->nrows;
    // An end, its neighbour and the next point are needed, so shorter rows are skipped. The corner
    // points themselves never move, and so the rows and columns that share them stay joined.
    if (nc > 2)
        for (int r : {0, nr - 1})
            fix_both_ends(
                nc, [&](int k) { return ps->rows[r] + 4 * k; }, W, tol, kSurfaceEdgeText);
    if (nr > 2)
        for (int c : {0, nc - 1})
            fix_both_ends(
                nr, [&](int k) { return ps->rows[k] + 4 * c; }, W, tol, kSurfaceEdgeText);
    if (ps->eval_cache != nullptr) free_psurface_eval_data(&ps->eval_cache);
}

void fix_reentrant_edge_curves(GCO_Data* slots, int num_slots, const GCO_Face* face, const Vec3& W,
                               double tol)
{
    const int total = (int)face_entry_count(face);
    for (int e = 0; e < total; ++e) {
        GCO_Pcurve* pc = nullptr;
        // Entries of 0 or less name no edge and must be skipped before the slot lookup.
        if (face->edgeptr[e] <= 0 || !pcurve_in_model(slots, num_slots, face->edgeptr[e], &pc) ||
            pc->npoints <= 2)
            continue;
        fix_both_ends(
            pc->npoints, [&](int k) { return pc->points + 4 * k; }, W, tol, kEdgeCurveText);
        if (pc->eval_cache != nullptr) free_pcurve_eval_data(&pc->eval_cache);
    }
}

int flatten_psurface_boundary(GCO_Psurface* ps, double tol)
{
    const int nc = ps->ncols, nr = ps->nrows;
    struct Line {
        bool row;
        int at, n;
    };
    const Line lines[4] = {{true, 0, nc}, {true, nr - 1, nc}, {false, 0, nr}, {false, nc - 1, nr}};
    for (const Line& l : lines) {
        auto pt = [&](int k) { return l.row ? ps->rows[l.at] + 4 * k : ps->rows[k] + 4 * l.at; };
        if (l.n < 2) continue;
        std::vector<double> P;
        // Points are gathered afresh for each side. A corner belongs to two sides, so a column
        // works on the corners its rows have already moved.
        for (int k = 0; k < l.n; ++k) P.insert(P.end(), pt(k), pt(k) + 3);
        // Called with the tolerance of flatten_planar_face_curves, this share comes to 0.01 x 0.01
        // = 0.0001 mm, the same as kTidyMm.
        if (flatten_points(&P, tol, kSideTidyShare * tol, true) == 0) continue;
        for (int k = 0; k < l.n; ++k)
            for (int c = 0; c < 3; ++c) pt(k)[c] = P[3 * k + c];
    }
    if (ps->eval_cache != nullptr) free_psurface_eval_data(&ps->eval_cache);
    return 0;
}

int flatten_planar_face_curves(GCO_Data* slots, int num_slots, int face_id)
{
    const double tol = kFlatMm / units_factor, tidy_tol = kTidyMm / units_factor;
    const GCO_Face* face = static_cast<const GCO_Face*>(slots[face_id].entity);
    // Other surface types pass through untouched. The face slot itself is not tested, so face_id
    // must hold a face.
    if (slot_holds_type(slots, num_slots, face->surfid, GCO_PSURFACE))
        flatten_psurface_boundary(static_cast<GCO_Psurface*>(slots[face->surfid].entity), tol);
    const int total = (int)face_entry_count(face);
    for (int e = 0; e < total; ++e) {
        GCO_Pcurve* pc = nullptr;
        if (face->edgeptr[e] > 0 && pcurve_in_model(slots, num_slots, face->edgeptr[e], &pc))
            flatten_edge_pcurve(pc, tol, tidy_tol);
    }
    return 0;
}

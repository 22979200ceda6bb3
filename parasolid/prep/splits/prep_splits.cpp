/*
 * Cuts psurface faces and edge pcurves at knots where they may have a corner, and where they close
 * on themselves. For a face, the edge data is built first, as the trims rest on its (u,v) box;
 * then come vertex loops, closed directions, C0 knots in u and v, and a last pass over closed
 * directions. An edge curve is trimmed to its vertices and cleaned before it is split. The
 * original id keeps one piece and the others get new ids, so pointers are looked up again after a
 * split. New face ids travel in a growing list that later steps walk.
 */
#include "parasolid/prep/splits/prep_splits.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "fixer/core/end_patches.h"
#include "gco/store/curve_records.h"
#include "gco/store/gco_header.h"
#include "gco/store/surface_records.h"
#include "gco/store/topology_records.h"
#include "geometry/curves/curve_edit.h"
#include "geometry/curves/curve_inversion.h"
#include "geometry/curves/curve_trim.h"
#include "geometry/edge_curves/face_edge_data.h"
#include "geometry/face_prep/face_vertex_loops.h"
#include "geometry/face_split/edge_split_points.h"
#include "maths/bspline_basis.h"
#include "geometry/splines/pcurve_eval.h"
#include "geometry/surfaces/edits/psurface_trim.h"
#include "geometry/surfaces/surface_box.h"
#include "geometry/topology/face_access.h"
#include "geometry/topology/fixer_access.h"
#include "geometry/topology/topology_edits.h"
#include "maths/vecmath.h"
#include "parasolid/bridge/bridge_settings.h"
#include "parasolid/prep/repairs/curve_refix.h"
#include "parasolid/prep/trace_files.h"
#include "runtime/messages.h"
#include "runtime/settings.h"

namespace {

constexpr double EDGE_DATA_TOL_MM = 2e-6;
// Directions here are 1 for u and 2 for v, while closed_face_prep.cpp counts them 0 and 1.
constexpr int U_DIR = 1;

// Distinct knots (relative tolerance 1e-7) of a B-spline direction with their multiplicities.
struct Knot_Runs {
    std::vector<double> values;
    std::vector<int> mults;
};

Knot_Runs knot_runs(int degree, int n, char kind, const double* knots)
{
    Knot_Runs r;
    int count = 0;
    double* values = nullptr;
    int* mults = nullptr;
    // A direction stores n + degree - 1 knots, so a clamped end has multiplicity degree: a cubic
    // with 4 points has 0 0 0 1 1 1. Kinds other than 'n' get generated uniform knots.
    if (kind == 'n' && knots != nullptr)
        distinct_knots_with_mults(knots, n + degree - 1, &count, &values, &mults);
    else
        uniform_distinct_knots(degree, n, &count, &values, &mults);
    for (int i = 0; i < count; ++i) {
        r.values.push_back(values[i]);
        r.mults.push_back(mults[i]);
    }
    free(values);
    free(mults);
    return r;
}

// Interior distinct knots whose multiplicity equals the degree.
std::vector<double> c0_knots(const Knot_Runs& r, int degree)
{
    std::vector<double> out;
    // The first and last runs are left out because clamped ends have this multiplicity too. A
    // cubic with knots 0 0 0 1 1 1 2 2 2 gives just 1.
    for (size_t i = 1; i + 1 < r.values.size(); ++i)
        if (r.mults[i] == degree) out.push_back(r.values[i]);
    return out;
}

Knot_Runs psurface_runs(const GCO_Psurface* ps, bool along_u)
{
    return along_u ? knot_runs(ps->degree_u, ps->ncols, ps->kind, ps->uknots)
                   : knot_runs(ps->degree_v, ps->nrows, ps->kind, ps->vknots);
}

int psurface_c0_count(const GCO_Psurface* ps, bool along_u)
{
    if (ps->kind != 'n') return 0;
    return static_cast<int>(
        c0_knots(psurface_runs(ps, along_u), along_u ? ps->degree_u : ps->degree_v).size());
}

GCO_Psurface* face_psurface(GCO_Block* block, int face_id)
{
    const GCO_Face* face = fixer_face(block, face_id);
    return face ? fixer_record<GCO_Psurface>(block, face->surfid, GCO_PSURFACE) : nullptr;
}

double lo_of(const UvBox& b, int d)
{
    return d == U_DIR ? b.umin : b.vmin;
}
double hi_of(const UvBox& b, int d)
{
    return d == U_DIR ? b.umax : b.vmax;
}

int trim_direction(GCO_Psurface* ps, int d, double lo, double hi)
{
    return d == U_DIR ? trim_psurface_u_clamped(ps, lo, hi) : trim_psurface_v_clamped(ps, lo, hi);
}

void append_ids(const int* ids, int count, std::vector<int>* list)
{
    for (int i = 0; i < count; ++i) list->push_back(ids[i]);
}

// split_face_at_iso_param with room for every face the block could hold; the new ids appended.
int split_at_iso(GCO_Block* block, int face_id, int direction, double value, std::vector<int>* list,
                 int* made)
{
    std::vector<int> ids(static_cast<size_t>(std::max(16, block->max_ents)));
    int next = block->num_ents, count = 0;
    const int rc = split_face_at_iso_param(block, face_id, direction, value, &next, &count,
                                           ids.data(), static_cast<int>(ids.size()));
    if (next > block->num_ents) block->num_ents = next;
    *made = rc == 0 ? count : 0;
    if (rc == 0) append_ids(ids.data(), count, list);
    return rc;
}

} // namespace

void psurface_split_counts(GCO_Psurface* ps, int* nu, int* nv)
{
    *nu = 1 + psurface_c0_count(ps, true);
    *nv = 1 + psurface_c0_count(ps, false);
    // Closedness is asked only while one direction still has a single piece. A closed u with one
    // C0 knot, and an open v without any, give 3 and 1.
    if (*nu > 1 && *nv > 1) return;
    int cu = 0, cv = 0;
    UvBox box;
    psurface_closed_flags_default(ps, &cu, &cv, &box);
    *nu += cu ? 1 : 0;
    *nv += cv ? 1 : 0;
}

int pcurve_split_count(GCO_Pcurve* pc)
{
    const Knot_Runs r = knot_runs(pc->degree, pc->npoints, pc->kind, pc->knots);
    int closed = 0;
    double range[2];
    check_pcurve_closed(pc, &closed, range);
    return 1 + (pc->kind == 'n' ? static_cast<int>(c0_knots(r, pc->degree).size()) : 0) +
           (closed ? 1 : 0);
}

std::vector<double> edge_data_attempt_tolerances()
{
    std::vector<double> tols{model_tolerance(EDGE_DATA_TOL_MM)};
    const int retries = pstolmodel > 0 ? 3 : 2;
    for (int i = 0; i < retries; ++i) tols.push_back(tols.back() * 10);
    return tols;
}

int extend_psurface_to_face(GCO_Psurface* ps, const UvBox& face_box, int d)
{
    if (ps == nullptr) return -1;
    UvBox range;
    psurface_uv_box(ps, &range);
    const double s0 = lo_of(range, d), s1 = hi_of(range, d);
    const double f0 = lo_of(face_box, d), f1 = hi_of(face_box, d);
    // m is the overhang past the face and g how near the border the face must come to need it.
    // Unlike in extend_face_surface, closed or degenerate directions are not tested here, so that
    // choice rests with the caller.
    const double m = 5e-5 * (f1 - f0), g = (d == U_DIR ? 1e-8 : 2e-7) * (s1 - s0);
    double lo = s0, hi = s1;
    if (f0 < s0 + g) lo = f0 - m;
    if (f1 > s1 - g) hi = f1 + m;
    if (lo == s0 && hi == s1) return 0;
    return trim_direction(ps, d, lo, hi) == 0 ? 1 : -1;
}

namespace {

// Clears the direction's closed flag and the cached degenerate-side code after a trim.
void mark_trimmed(GCO_Psurface* ps, int d)
{
    (d == U_DIR ? ps->uclosed : ps->vclosed) = 0;
    ps->degenerate_code = 0;
}

} // namespace

int trim_psurface_to_face(GCO_Block* block, int face_id, int d, const UvBox& face_box)
{
    GCO_Psurface* ps = face_psurface(block, face_id);
    if (ps == nullptr) return -1;
    const Knot_Runs r = psurface_runs(ps, d == U_DIR);
    if (r.values.size() < 2) return -1;
    const double f0 = lo_of(face_box, d), f1 = hi_of(face_box, d);
    const double g = 5e-6 * (f1 - f0), h = 0.001 * (f1 - f0);
    double lo = r.values.front(), hi = r.values.back();
    bool taken = false;
    size_t i = 1;
    // The trim goes to the nearest distinct knots enclosing the face: knots 0 1 2 3 4 and a face
    // from 1.2 to 2.6 give 1 to 3. The second loop goes on from the same i, which keeps hi above
    // lo.
    for (; i + 1 < r.values.size() && r.values[i] <= f0 + g; ++i) {
        lo = r.values[i];
        taken = true;
    }
    for (; i + 1 < r.values.size(); ++i)
        if (r.values[i] >= f1 - g) {
            hi = r.values[i];
            taken = true;
            break;
        }
    // Without a usable interior knot the cut is made 0.1% of the extent outside the face: 0.2 to
    // 0.6 on a single span 0 to 1 gives 0.1996 to 0.6004. When neither side has that much to
    // spare, nothing can be cut.
    if (!taken) {
        if (r.values.front() < f0 - h) lo = f0 - h;
        if (r.values.back() > f1 + h) hi = f1 + h;
        if (lo == r.values.front() && hi == r.values.back()) return -1;
    }
    if (trim_direction(ps, d, lo, hi) != 0) return -1;
    mark_trimmed(ps, d);
    // A knot may lie up to g inside the face, so the surface is stretched back over the border.
    const int ext = extend_psurface_to_face(ps, face_box, d);
    return ext == 1 ? 1 : 0;
}

int trim_psurface_at_face_knots(GCO_Block* block, int face_id, int d)
{
    GCO_Psurface* ps = face_psurface(block, face_id);
    const GCO_Face* face = fixer_face(block, face_id);
    UvBox box;
    if (ps == nullptr || ps->kind != 'n' || face_uv_box(face, &box) != 0) return 0;
    const Knot_Runs r = psurface_runs(ps, d == U_DIR);
    const std::vector<double> c0 = c0_knots(r, d == U_DIR ? ps->degree_u : ps->degree_v);
    const double f0 = lo_of(box, d), f1 = hi_of(box, d), e = f1 - f0;
    // With pstolmodel from 1 to 99 a knot may lie a tenth of the extent inside the face, but at
    // most 0.01: extent 0.05 gives 0.005 and extent 3 gives 0.01. Otherwise the slack is 5e-6 of
    // the extent.
    const double t = pstolmodel >= 1 && pstolmodel <= 99 ? (e <= 0.1 ? 0.1 * e : 0.01) : 5e-6 * e;
    const double k_first = r.values.front(), k_last = r.values.back();
    double s = k_first, end = k_last;
    bool found = false;
    size_t i = 0;
    // Of the C0 knots at or below the face's low end the nearest wins, and likewise above its high
    // end. With range 0 to 3, C0 knots at 1 and 2 and a face from 1.1 to 1.9, the surface is cut
    // to 1 to 2.
    for (; i < c0.size() && c0[i] <= f0 + t; ++i)
        if (std::fabs(c0[i] - f0) < std::fabs(s - f0)) {
            s = c0[i];
            found = true;
        }
    for (; i < c0.size(); ++i) {
        if (c0[i] >= f1 - t && std::fabs(c0[i] - f1) < std::fabs(end - f1)) {
            end = c0[i];
            found = true;
        }
        if (c0[i] >= f1) break;
    }
    bool changed = false;
    if (found) {
        if (trim_direction(ps, d, s, end) != 0) return -1;
        ps->degenerate_code = 0;
        changed = true;
    }
    const int other = d == U_DIR ? 2 : 1;
    const int e1 = extend_psurface_to_face(ps, box, d),
              e2 = extend_psurface_to_face(ps, box, other);
    return changed || e1 == 1 || e2 == 1 ? 1 : 0;
}

int split_closed_psurface_face(GCO_Block* block, int face_id, int* changed,
                               std::vector<int>* new_faces)
{
    GCO_Psurface* ps = face_psurface(block, face_id);
    if (ps == nullptr) return -1;
    int cu = 0, cv = 0;
    UvBox range;
    psurface_closed_flags_default(ps, &cu, &cv, &range);
    if (!cu && !cv) return 0;
    GCO_Face* face = fixer_face(block, face_id);
    // The box below is measured from the (u,v) curves, so they are generated when the first entry
    // has none.
    if ((face_entry_count(face) > 0 && face->edgecurve[0] == nullptr &&
         generate_face_edge_data_alt(block, face_id) != 0))
        return -1;
    UvBox box;
    if (face_uv_box(fixer_face(block, face_id), &box) != 0) return -1;
    for (int d = 1; d <= 2; ++d) {
        if (!(d == U_DIR ? cu : cv)) continue;
        ps = face_psurface(block, face_id);
        if (ps == nullptr) break;
        // With less than 99% of the range covered the face does not go round, and cutting the
        // surface opens it without a new face.
        if (0.99 * (hi_of(range, d) - lo_of(range, d)) > hi_of(box, d) - lo_of(box, d)) {
            if (trim_psurface_to_face(block, face_id, d, box) < 0) return -1;
            *changed = 1;
            continue;
        }
        // The face wraps round: split at the interior knot of greatest multiplicity.
        const Knot_Runs r = psurface_runs(ps, d == U_DIR);
        double at = r.values.size() >= 2 ? (r.values[0] + r.values[1]) / 2 : 0;
        int best = 0;
        for (size_t i = 1; i + 1 < r.values.size(); ++i)
            if (r.mults[i] > best) {
                best = r.mults[i];
                at = r.values[i];
            }
        int made = 0;
        split_at_iso(block, face_id, d, at, new_faces, &made);
    }
    return 0;
}

// Splits at the first C0 knot that yields new faces, then calls itself on the original id and on
// the new pieces for the knots that remain. A result of 1 stands for a trimmed surface, a negative
// one for failure.
int split_face_at_multiple_knots(GCO_Block* block, int face_id, int d, std::vector<int>* new_faces)
{
    GCO_Psurface* ps = face_psurface(block, face_id);
    if (ps == nullptr || ps->kind != 'n') return 0;
    const int trimmed = trim_psurface_at_face_knots(block, face_id, d);
    if (trimmed < 0) return trimmed;
    ps = face_psurface(block, face_id);
    const int degree = d == U_DIR ? ps->degree_u : ps->degree_v;
    if (degree + 1 >= (d == U_DIR ? ps->ncols : ps->nrows)) return trimmed == 1 ? 1 : 0;
    const Knot_Runs r = psurface_runs(ps, d == U_DIR);
    int rc = 0, made = 0;
    for (size_t i = 1; i + 1 < r.values.size() && made == 0; ++i) {
        if (r.mults[i] != degree) continue;
        const size_t before = new_faces->size();
        rc = split_at_iso(block, face_id, d, r.values[i], new_faces, &made);
        // Positive codes are turned negative, because 1 is kept for a trim.
        if (rc != 0) return rc < 0 ? rc : -rc;
        if (made == 0) continue;
        // The pieces are split again in the same direction until no C0 knot is left.
        const std::vector<int> pieces(new_faces->begin() + static_cast<long>(before),
                                      new_faces->end());
        rc = split_face_at_multiple_knots(block, face_id, d, new_faces);
        for (size_t k = 0; k < pieces.size() && rc >= 0; ++k)
            rc = split_face_at_multiple_knots(block, pieces[k], d, new_faces);
    }
    if (made == 0 && trimmed == 1) return 1;
    return rc;
}

namespace {

// The face's edge data built afresh; the retries at ten times the tolerance run in traces of
// their own that are dropped, and the first attempt's messages reach the log only when every
// attempt failed. 0, or the first attempt's failure code.
int build_face_edge_data(GCO_Block* block, int face_id)
{
    const int he_id = block->gco_data[face_id].he_id;
    const std::vector<double> tols = edge_data_attempt_tolerances();
    Trace_File first;
    open_trace_file(&first);
    const int rc = generate_face_edge_data(block, face_id, tols[0], 0);
    if (rc == 0) {
        discard_trace_file(&first);
        return 0;
    }
    for (size_t i = 1; i < tols.size(); ++i) {
        Trace_File retry;
        open_trace_file(&retry);
        // Each retry starts from the he_id the slot had on entry, whatever the attempt before it
        // left there.
        block->gco_data[face_id].he_id = he_id;
        const int again = generate_face_edge_data(block, face_id, tols[i], 0);
        discard_trace_file(&retry);
        if (again == 0) {
            discard_trace_file(&first);
            return 0;
        }
    }
    commit_trace_file(&first);
    print_error_message("Error in generation of edge data for face id %d\n", face_id);
    return rc;
}

// Runs the split in one direction on the face and then on every face listed from `from` on.
void split_listed_at_knots(GCO_Block* block, int face_id, int d, std::vector<int>* faces,
                           size_t from, int* result)
{
    int rc = split_face_at_multiple_knots(block, face_id, d, faces);
    if (rc != 0) *result = rc;
    // The list grows while it is walked, as splits append to it, so its size is read in each round
    // and new pieces get their turn. A trim's 1 survives later zeros; a negative code ends the
    // walk.
    for (size_t k = from; k < faces->size() && *result >= 0; ++k) {
        rc = split_face_at_multiple_knots(block, (*faces)[k], d, faces);
        if (rc != 0) *result = rc;
    }
}

} // namespace

int split_psurface_face(GCO_Block* block, int face_id, int* changed, std::vector<int>* new_faces)
{
    GCO_Psurface* ps = face_psurface(block, face_id);
    if (ps == nullptr) return -1;
    // A face whose surface has no C0 knot in either direction leaves here, before its edge data is
    // touched, even if the surface is closed.
    const bool c0_u = ps->degree_u + 1 < ps->ncols && psurface_c0_count(ps, true) > 0;
    const bool c0_v = ps->degree_v + 1 < ps->nrows && psurface_c0_count(ps, false) > 0;
    if (!c0_u && !c0_v) return 0;
    free_face_uv_curves(fixer_face(block, face_id));
    const int built = build_face_edge_data(block, face_id);
    if (built != 0) return built;
    close_uv_loop_gaps(block, face_id);
    const size_t start = new_faces->size();
    int search = 0, k = 0;
    int* ids = nullptr;
    int result = process_face_vertex_loops(block, face_id, &search, &block->num_ents, &k, &ids);
    append_ids(ids, ids ? k : 0, new_faces);
    free(ids);
    if (k == 0) result += split_closed_psurface_face(block, face_id, changed, new_faces);
    if (result == 0) split_listed_at_knots(block, face_id, U_DIR, new_faces, start, &result);
    if (result >= 0) split_listed_at_knots(block, face_id, 2, new_faces, start, &result);
    if (result == 1) {
        *changed = 1;
        result = 0;
    }
    if (result != 0) return result;
    // Runs again after the knot splits, since the face or a piece may still close in a direction
    // that the splits left whole.
    int rc = split_closed_psurface_face(block, face_id, changed, new_faces);
    for (size_t i = start; i < new_faces->size() && rc == 0; ++i)
        rc = split_closed_psurface_face(block, (*new_faces)[i], changed, new_faces);
    return rc;
}

// ---- edge curves

namespace {

int stored_knot_count(const GCO_Pcurve* pc)
{
    return pc->npoints + pc->degree - 1;
}

// Sets the trim and applies it (knot values kept). 0 or -1.
int apply_trim(GCO_Pcurve** pc, double a, double b)
{
    (*pc)->trim = 1;
    (*pc)->extents[0] = a;
    (*pc)->extents[1] = b;
    return trim_pcurve_extent(pc);
}

// Cuts one end span when the end point lies within tol of the span's middle and far end; a
// failed trim puts the old trim back.
void cut_end_span(GCO_Pcurve** pc, bool at_start, const double* end_point, const double* far,
                  const double* mid, double tol)
{
    // The middle is tested as well as the far end, so a span that swings out and comes back is
    // kept.
    if (distance3(end_point, far) > tol || distance3(end_point, mid) > tol) return;
    const double old0 = (*pc)->extents[0], old1 = (*pc)->extents[1];
    double a = 0, b = 0;
    pcurve_param_range(*pc, &a, &b);
    // With the start run at indices 0 to degree - 1, knots[degree] is the first knot past it and
    // knots[npoints - 2] the last one before the end run. For 0 0 0 1 1 1 2 2 2 with 7 points both
    // are 1.
    const double cut = at_start ? (*pc)->knots[(*pc)->degree] : (*pc)->knots[(*pc)->npoints - 2];
    if (apply_trim(pc, at_start ? cut : a, at_start ? b : cut) != 0) {
        (*pc)->extents[0] = old0;
        (*pc)->extents[1] = old1;
        trim_pcurve_extent(pc);
    }
}

} // namespace

int trim_degenerate_end_spans(GCO_Pcurve** pc, double tol)
{
    if (pc == nullptr || *pc == nullptr || (*pc)->knots == nullptr) return -1;
    // A pending trim is applied first, so that the knots read below belong to the part in use.
    if (trim_pcurve_extent(pc) != 0) return -1;
    GCO_Pcurve* c = *pc;
    if (c->npoints <= c->degree + 1) return 0;
    double ends[6];
    if (pcurve_end_points(c, ends) != 0) return -1;
    const int p = c->degree, n = c->npoints;
    // Order: far end of the first span, far end of the last, then the two middles; the offsets
    // into pts below follow it.
    const double params[4] = {c->knots[p], c->knots[n - 2], (c->knots[0] + c->knots[p]) / 2,
                              (c->knots[n - 2] + c->knots[n - 1]) / 2};
    double pts[12];
    if (eval_pcurve_pts(c, 4, params, 0, pts) != 0) return -1;
    cut_end_span(pc, true, ends, pts, pts + 6, tol);
    if ((*pc)->npoints > (*pc)->degree + 1)
        cut_end_span(pc, false, ends + 3, pts + 3, pts + 9, tol);
    return 0;
}

namespace {

// Removes one occurrence of the C0 knot at distinct index i (joint control point c) and remaps
// the later knots so the following segments keep the joint's speed.
void remove_joint(GCO_Pcurve* pc, const Knot_Runs& r, size_t i, int c, double a, double b)
{
    const double ki = r.values[i], kp = r.values[i - 1], kn = r.values[i + 1];
    // J stretches the later knots so that the speed is the same on both sides of the joint. With
    // knots 0 1 2 and legs a = 1, b = 3, J is 3 and the knot 2 moves to 4: the right leg of 3 over
    // a span of 3 matches the left leg of 1 over 1.
    const double J = (b / a) * (ki - kp) / (kn - ki);
    const int nk = stored_knot_count(pc);
    int first = 0;
    while (first < nk && std::fabs(pc->knots[first] - ki) > 1e-12 * std::max(1.0, std::fabs(ki)))
        ++first;
    for (int k = first; k + 1 < nk; ++k) pc->knots[k] = pc->knots[k + 1];
    for (int k = first; k < nk - 1; ++k)
        if (pc->knots[k] > ki) pc->knots[k] = ki + J * (pc->knots[k] - ki);
    for (int k = c; k + 1 < pc->npoints; ++k)
        for (int j = 0; j < 4; ++j) pc->points[4 * k + j] = pc->points[4 * (k + 1) + j];
    --pc->npoints;
    if (pc->trim)
        pc->extents[1] = pc->extents[1] > ki ? ki + J * (pc->extents[1] - ki) : pc->extents[1];
    free_pcurve_eval_data(&pc->eval_cache);
}

} // namespace

void remove_smooth_knots(GCO_Pcurve* pc, double x)
{
    if (pc == nullptr || pc->kind != 'n' || pc->degree < 2 || pc->knots == nullptr) return;
    // done is the highest knot judged so far. A removal restarts the scan with fresh runs but
    // changes only later knots, so joints already kept are not tested again.
    double done = -1e300;
    for (;;) {
        const Knot_Runs r = knot_runs(pc->degree, pc->npoints, pc->kind, pc->knots);
        bool removed = false;
        int c = 0;
        // c sums the multiplicities before run i, which for a clamped start is the index of the
        // joint's control point: 3 for the first joint of a cubic.
        for (size_t i = 0; i + 1 < r.values.size(); c += r.mults[i], ++i) {
            if (i == 0 || r.mults[i] != pc->degree || r.values[i] <= done) continue;
            done = r.values[i];
            const double *P0 = pc->points + 4 * (c - 1), *P1 = P0 + 4, *P2 = P0 + 8;
            const double a = distance3(P1, P0), b = distance3(P2, P1);
            // Without a first leg there is no direction to compare, and remove_joint divides by a.
            if (a == 0) continue;
            const double H = a / (a + b);
            double dev2 = 0;
            for (int k = 0; k < 3; ++k) {
                // P1 is compared with the point at share H of the chord from P0 to P2. For P0
                // (0,0), P1 (1,0) and P2 (3,0), H is 1/3 and the deviation 0; with P2 at (1,2) it
                // is about 0.94, a corner.
                const double d = (P1[k] - P0[k]) - H * (P2[k] - P0[k]);
                dev2 += d * d;
            }
            // On a rational curve the weights must follow the same line, or dropping the point
            // would alter the shape.
            if (pc->rational && std::fabs(H * (P2[3] - P0[3]) - (P1[3] - P0[3])) >= 1e-8) continue;
            if (std::sqrt(dev2) >= x) continue;
            remove_joint(pc, r, i, c, a, b);
            removed = true;
            break;
        }
        if (!removed) return;
    }
}

namespace {

GCO_Pcurve* edge_pcurve(GCO_Block* block, int edge_id)
{
    const GCO_Edge* e = fixer_edge(block, edge_id);
    return e ? fixer_record<GCO_Pcurve>(block, e->curvid, GCO_PCURVE) : nullptr;
}

// The entry's (u,v) parameter of the point, pulled in from the curve's ends.
int uv_split_param(GCO_Block* block, int surface, GCO_Pcurve* uv, const double* point, double* t)
{
    if (uv == nullptr || eval_face_edge_points(block->gco_data, surface, uv, point, t) != 0)
        return -1;
    double a = 0, b = 0;
    pcurve_param_range(uv, &a, &b);
    // A parameter within 1e-6 of the range from an end is moved to 1e-4 of the range inside it, so
    // that the split does not fall on the end. On 0 to 1, 5e-7 becomes 1e-4.
    const double near = 1e-6 * std::fabs(b - a);
    if (std::fabs(*t - a) < near) *t = a + 100 * near;
    if (std::fabs(b - *t) < near) *t = b - 100 * near;
    return 0;
}

// Collapsed spans between two C0 knots closer than 5e-6 of the knot range are taken out.
bool remove_collapsed_spans(GCO_Pcurve* pc)
{
    bool changed = false;
    for (bool again = true; again;) {
        again = false;
        const Knot_Runs r = knot_runs(pc->degree, pc->npoints, pc->kind, pc->knots);
        if (r.values.size() < 3) break;
        const double span = r.values.back() - r.values.front();
        const int p = pc->degree;
        int c = 0; // first control point index of distinct knot i's joint
        for (size_t i = 0; i + 1 < r.values.size(); c += r.mults[i], ++i) {
            const bool c0_i = i == 0 || r.mults[i] == p,
                       c0_n = i + 2 == r.values.size() || r.mults[i + 1] == p;
            if (!c0_i || !c0_n || r.values[i + 1] - r.values[i] >= 5e-6 * span) continue;
            if (pc->npoints - p < p + 1) break;
            // Degree points go: after the first point for the first span, before the last for
            // the last span, else from the span's first joint on; the two knot runs merge.
            const int from = i == 0 ? 1 : (i + 2 == r.values.size() ? pc->npoints - 1 - p : c);
            for (int k = from; k + p < pc->npoints; ++k)
                for (int j = 0; j < 4; ++j) pc->points[4 * k + j] = pc->points[4 * (k + p) + j];
            const int nk = stored_knot_count(pc);
            const int kfrom = c + (i == 0 ? 0 : 0);
            // The two knot runs become one at their mean, and the shift below closes the gap: runs
            // at 1 and 1.000002 in a range of 0 to 2 merge at 1.000001. c serves as knot index and
            // as control point index alike.
            for (int k = 0; k < p && kfrom + k + p < nk; ++k)
                pc->knots[kfrom + k + p] = (pc->knots[kfrom + k] + pc->knots[kfrom + k + p]) / 2;
            for (int k = kfrom; k + p < nk; ++k) pc->knots[k] = pc->knots[k + p];
            pc->npoints -= p;
            free_pcurve_eval_data(&pc->eval_cache);
            changed = again = true;
            break;
        }
    }
    return changed;
}

// The parameter a closed pcurve is split at: the interior distinct knot farthest from both ends
// (first on ties), else the middle of the first two knots; with middle_half, kept within the
// middle half of the range.
double closed_split_param(GCO_Pcurve* pc, bool middle_half)
{
    const Knot_Runs r = knot_runs(pc->degree, pc->npoints, pc->kind, pc->knots);
    const double k0 = r.values.front(), k1 = r.values.back();
    double c = (r.values[0] + r.values[1]) / 2, best = -1;
    if (r.values.size() >= 3)
        for (size_t i = 1; i + 1 < r.values.size(); ++i) {
            // The product peaks in the middle: on 0 to 10 with knots 2, 5 and 9 it is 16, 25 and
            // 9, so 5 is taken.
            const double v = (r.values[i] - k0) * (k1 - r.values[i]);
            if (v > best) {
                best = v;
                c = r.values[i];
            }
        }
    double a = 0, b = 0;
    pcurve_param_range(pc, &a, &b);
    // A knot in the outer quarters is given up for the middle of the range, so neither piece is
    // short: 0.1 on 0 to 1 becomes 0.5.
    if (middle_half && (c < a + (b - a) / 4 || c > b - (b - a) / 4)) c = (a + b) / 2;
    return c;
}

bool pcurve_is_closed(GCO_Pcurve* pc)
{
    int closed = 0;
    double range[2];
    return check_pcurve_closed(pc, &closed, range) == 0 && closed;
}

} // namespace

int split_edge_at_param(GCO_Block* block, int edge_id, double s)
{
    const GCO_Edge* edge = fixer_edge(block, edge_id);
    if (edge == nullptr || edge_pcurve(block, edge_id) == nullptr) return -1;
    // Three slots are needed: n for the second curve, n + 1 and n + 2 for what split_edge_entity
    // adds. The slot array is read after this point because growing the block may move it.
    if (block->max_ents - block->num_ents < 3 &&
        expand_gco_block(block, 3 - (block->max_ents - block->num_ents)) != 0)
        return -1;
    const int n = block->num_ents, curve_id = edge->curvid;
    GCO_Data* slots = block->gco_data;
    GCO_Pcurve* first = static_cast<GCO_Pcurve*>(slots[curve_id].entity);
    GCO_Pcurve* second = copy_pcurve(&first);
    GCO_Header* header = copy_entity_header(&slots[curve_id].header);
    if (second == nullptr || header == nullptr) {
        free_pcurve(&second);
        free_entity_header(&header);
        return -1;
    }
    slots[n].entity = second;
    slots[n].header = header;
    slots[n].he_id = slots[curve_id].he_id;
    block->num_ents = n + 1;
    double a = 0, b = 0;
    pcurve_param_range(first, &a, &b);
    if (apply_trim(&first, a, s) != 0 || apply_trim(&second, s, b) != 0) return -1;
    // The trim takes the records by address and may replace them, so both slots are written again.
    slots[curve_id].entity = first;
    slots[n].entity = second;
    // After its trim the second half begins at its first control point, which with the origin
    // added is the split point.
    const Vec3 point{second->points[0] + second->origin.x, second->points[1] + second->origin.y,
                     second->points[2] + second->origin.z};
    block->num_ents = n + 3;
    if (split_edge_entity(slots, edge_id, n, point, n + 2, n + 1, block->num_ents) != 0) return -1;
    const double P[3] = {point.x, point.y, point.z};
    for (int k = 0; k < 2; ++k) {
        const int face_id = fixer_edge(block, edge_id)->faceid[k];
        GCO_Face* face = face_id >= 0 ? fixer_face(block, face_id) : nullptr;
        if (face == nullptr) continue;
        int domain = -1, pos = 0, at = 0;
        if (find_edge_in_face(face, edge_id, &domain, &pos, &at) != 0) continue;
        double t = 0;
        // The (u,v) curve has a parameter of its own, so s cannot be used and the split point is
        // located on that curve instead.
        if (uv_split_param(block, face->surfid, face->edgecurve[at], P, &t) != 0 ||
            split_face_edge_uv_curve(block, face_id, domain, at, t, n + 2) != 0)
            return -1;
    }
    return 0;
}

int divide_edge_curve(GCO_Block* block, int edge_id, int* changed)
{
    GCO_Pcurve* pc = edge_pcurve(block, edge_id);
    if (pc == nullptr) return -1;
    const GCO_Edge* edge = fixer_edge(block, edge_id);
    const int curve_id = edge->curvid;
    const Knot_Runs runs = knot_runs(pc->degree, pc->npoints, pc->kind, pc->knots);
    if (pc->kind != 'n' || c0_knots(runs, pc->degree).empty()) {
        if (!pcurve_is_closed(pc)) return 0;
        *changed = 1;
        return split_edge_at_param(block, edge_id, closed_split_param(pc, false));
    }
    // An edge with the same vertex at both ends is not trimmed, as one projected point cannot give
    // two ends.
    if (edge->vertid[0] != edge->vertid[1]) {
        double t[2], a = 0, b = 0;
        for (int k = 0; k < 2; ++k) {
            const GCO_Vertex* v = fixer_vertex(block, edge->vertid[k]);
            double foot[3], d = 0;
            const double org[3] = {v ? v->org.x : 0, v ? v->org.y : 0, v ? v->org.z : 0};
            if (v == nullptr || project_point_to_pcurve(pc, org, foot, &t[k], &d) != 0) return -1;
        }
        pcurve_param_range(pc, &a, &b);
        if (t[0] > a || t[1] < b) {
            pc->trim = 1;
            pc->extents[0] = t[0];
            pc->extents[1] = t[1];
        }
        if (pc->trim) {
            if (trim_pcurve(&pc) != 0) return -1;
            block->gco_data[curve_id].entity = pc;
            *changed = 1;
        }
    }
    // Collapsed spans go first, since the joint removal divides by span lengths and would scale
    // later knots by extreme factors.
    if (remove_collapsed_spans(pc)) *changed = 1;
    const int before = pc->npoints;
    remove_smooth_knots(pc, pstolmodel >= 1 && pstolmodel <= 99 ? 1e-4 : 1e-8);
    if (pc->npoints != before) {
        // Removal rescales later knots, so the extents are set to the whole new range; index
        // npoints lies in the end run for the degrees of 2 and more that removal accepts.
        pc->trim = 1;
        pc->extents[0] = pc->knots[0];
        pc->extents[1] = pc->knots[pc->npoints];
        *changed = 1;
    }
    const std::vector<double> c0 =
        c0_knots(knot_runs(pc->degree, pc->npoints, pc->kind, pc->knots), pc->degree);
    // The highest knot is cut first, as edge_id keeps the lower part each time: on 0 to 3 with
    // knots 1 and 2, the cut at 2 leaves 0 to 2, in which 1 can still be cut.
    for (size_t i = c0.size(); i-- > 0;)
        if (split_edge_at_param(block, edge_id, c0[i]) != 0) return -1;
    pc = edge_pcurve(block, edge_id);
    if (pc != nullptr && pcurve_is_closed(pc)) {
        *changed = 1;
        return split_edge_at_param(block, edge_id, closed_split_param(pc, true));
    }
    return 0;
}

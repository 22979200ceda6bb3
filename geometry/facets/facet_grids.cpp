// The (u,v) grids of faces on swept, ruled and free-form surfaces.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "gco/store/attributes.h"
#include "gco/store/curve_records.h"
#include "gco/store/gco_header.h"
#include "gco/store/surface_records.h"
#include "gco/store/topology_records.h"
#include "geometry/face_prep/facet_settings.h"
#include "geometry/face_prep/surface_face_trims.h"
#include "geometry/facets/facet_params.h"
#include "geometry/surfaces/iso_curves.h"
#include "geometry/topology/face_access.h"
#include "runtime/messages.h"
#include "runtime/settings.h"

namespace {

// Grid values beyond this per direction are no faceting any machine can hold.
constexpr double kMaxGridValues = 1.0e7;

// Replaces one direction's grid values by a copy of values.
bool set_grid(Face_Ogl_Record* f, bool along_u, const std::vector<double>& values)
{
    // The copy is complete before the record changes, so a failed allocation leaves the old grid
    // and its count as they were.
    double* a = static_cast<double*>(facet_malloc(sizeof(double) * values.size()));
    if (a == nullptr) return false;
    std::copy(values.begin(), values.end(), a);
    // The reference stands for the chosen pointer member itself, so the free and the assignment
    // below act on the record, which owns its array.
    double*& target = along_u ? f->uvals : f->vvals;
    std::free(target);
    target = a;
    (along_u ? f->nuvals : f->nvvals) = static_cast<int32_t>(values.size());
    return true;
}

// The grid values where the merged counts over the 21 samples reach 0 .. N, N = ceil(M[20]).
bool merged_grid(const double* samples, double* M, std::vector<double>* out)
{
    // M holds ns + 1 cumulative counts with the total in M[ns]. The limit is tested before the
    // cast to int, and the negated comparison turns away a NaN as well.
    const int ns = FACET_MERGE_SAMPLES;
    if (!(M[ns] < kMaxGridValues)) return false;
    int N = static_cast<int>(std::ceil(M[ns]));
    if (N < 1 || !(M[ns] > 0.0)) {
        // curves without steps: the samples' ends alone
        N = 1;
        for (int i = 0; i <= ns; ++i) M[i] = static_cast<double>(i) / ns;
    } else {
        // Scaling puts the total on a whole number, so the last step is as full as the others.
        // With M[ns] = 6.3, N is 7 and the counts grow by 7 / 6.3, about 1.11.
        const double scale = N / M[ns];
        for (int i = 0; i <= ns; ++i) M[i] *= scale;
    }
    out->assign(N + 1, 0.0);
    invert_step_distribution(ns, M, samples, N, out->data());
    return true;
}

const char* label()
{
    return source_id_label;
}

int surface_he_id(GCO_Block* block, int id)
{
    return block->gco_data[id].he_id;
}

// ---- psurface

// Grid values of one direction from the iso-curves at the fractions 0.05, 0.5 and 0.95 of the
// other direction (iso_direction 1: curves of constant u, giving the v values).
bool psurface_direction_grid(GCO_Psurface* ps, int iso_direction, std::vector<double>* out)
{
    const int ns = FACET_MERGE_SAMPLES;
    // M has to start at zero because the merge keeps the larger of the old and new count. After
    // three merges it holds, at each sample, the highest count that one of the curves reaches
    // there.
    double samples[ns + 1], M[ns + 1] = {};
    const double at[3] = {0.05, 0.5, 0.95};
    for (int c = 0; c < 3; ++c) {
        GCO_Pcurve* pc = nullptr;
        if (extract_psurface_iso_curve(ps, iso_direction, at[c], 1, &pc) != 0 || pc == nullptr)
            return false;
        const int size = pcurve_step_capacity(pc);
        std::vector<double> counts(std::max(size, 1)), params(std::max(size, 1));
        std::vector<int> flags(std::max(size, 1));
        int last = 0;
        const bool ok = size > 0 && pcurve_facet_params(pc, counts.data(), params.data(),
                                                        flags.data(), &last) == 0;
        // The iso-curve belongs to this loop and is freed before the result is tested, so the
        // failure return does not leak it.
        free_pcurve(&pc);
        if (!ok || last < 1) return false;
        // The samples span the first curve's parameter range only. The merge compares fractions of
        // the ranges, so the other two curves may run over different parameters.
        if (c == 0)
            for (int i = 0; i <= ns; ++i)
                samples[i] = params[0] + 0.05 * i * (params[last] - params[0]);
        merge_step_distribution(samples, M, ns, params.data(), counts.data(), last, 1);
    }
    return merged_grid(samples, M, out);
}

// ---- swept surfaces

struct Swept_Steps {
    std::vector<double> points, fractions;
    int n = 0;
};

// A null generator counts as zero steps and takes the same error path as a refused curve. On
// success there are n + 1 points of three coordinates and n + 1 matching fractions.
bool sweep_steps(GCO_Generator* g, double tol, const char* kind, int he_id, Swept_Steps* s)
{
    s->n = g != nullptr ? generator_curve_nsegs(g->curve, g->curve_type, tol) : 0;
    if (s->n <= 0) {
        print_error_message("Failure to evaluate nsegs for generator curve of %s %s %d\n", kind,
                            label(), he_id);
        return false;
    }
    s->points.assign(3 * static_cast<size_t>(s->n + 1), 0.0);
    s->fractions.assign(s->n + 1, 0.0);
    if (eval_generator_curve_steps(g->curve, g->curve_type, s->n, s->points.data(),
                                   s->fractions.data()) != 0) {
        print_error_message("Failure to evaluate points for generator curve of %s %s %d\n", kind,
                            label(), he_id);
        return false;
    }
    return true;
}

std::vector<double> sweep_u_values(GCO_Generator* g, const Swept_Steps& s)
{
    double lo, hi;
    generator_curve_range(g->curve, g->curve_type, &lo, &hi);
    std::vector<double> u(s.n + 1);
    // The fractions run from 0 to 1 and are mapped onto the generator's own range. For a range of
    // 0.5 to 2.5 and fractions 0, 0.25, 0.5, 0.75, 1 the values are 0.5, 1, 1.5, 2, 2.5.
    for (int i = 0; i <= s.n; ++i) u[i] = lo + s.fractions[i] * (hi - lo);
    return u;
}

// The largest squared distance of a step point from the axis line of the srev.
bool srev_radius2(const GCO_Srev* sr, const Swept_Steps& s, double* R2)
{
    const GCO_String* axis = sr->axis;
    if (axis == nullptr || axis->nsections < 1 || axis->sections == nullptr ||
        axis->sections[0].npts < 2 || axis->sections[0].points == nullptr) {
        print_error_message(
            "  Srev unsupported axis definition nsegs %d nlocs %d\n", axis ? axis->nsections : 0,
            axis && axis->nsections > 0 && axis->sections ? axis->sections[0].npts : 0);
        return false;
    }
    // The axis line is taken through the first two points of the first section; further points are
    // not read.
    const double* A = axis->sections[0].points;
    Vec3 w{A[3] - A[0], A[4] - A[1], A[5] - A[2]};
    // The direction must have unit length, or the dot product below would not be a distance along
    // the axis.
    if (vec_normalise(&w) != 0) return false;
    *R2 = 0.0;
    for (int i = 0; i <= s.n; ++i) {
        const double* P = s.points.data() + 3 * i;
        const double d[3] = {P[0] - A[0], P[1] - A[1], P[2] - A[2]};
        const double t = d[0] * w.x + d[1] * w.y + d[2] * w.z;
        // Removing the part along the axis leaves the radial offset, whose squared length is the
        // squared radius.
        const double r[3] = {d[0] - t * w.x, d[1] - t * w.y, d[2] - t * w.z};
        *R2 = std::max(*R2, r[0] * r[0] + r[1] * r[1] + r[2] * r[2]);
    }
    return true;
}

bool srev_v_values(const GCO_Srev* sr, double R2, double tol, std::vector<double>* v)
{
    const double R = std::sqrt(R2);
    // A chord over angle a on radius R strays by R * (1 - cos(a / 2)), which is solved for a at
    // tol. With R = 10 and tol = 0.05 that is about 0.2, so a full turn takes 32 steps unless the
    // cap is smaller. The first branch also keeps a zero radius out of the division.
    const double a = tol * tol > R2 ? FACET_MAX_ARC_STEP
                                    : std::min(FACET_MAX_ARC_STEP, 2.0 * std::acos(1.0 - tol / R));
    const double sweep = std::fabs(sr->end_angle - sr->start_angle);
    const double steps = std::ceil(sweep / a);
    // The angle comes out as zero when tol / R is lost in rounding. The division above then gives
    // no usable count, and this test stops it before the cast.
    if (!(a > 0.0) || !(steps < kMaxGridValues)) return false;
    const int nv = static_cast<int>(steps) + 1;
    v->assign(nv, sr->start_angle);
    // Working from the signed difference keeps the direction of the sweep, even when the end angle
    // is the smaller. A zero sweep gives nv = 1, so the loop and its division by nv - 1 are not
    // reached.
    for (int j = 1; j < nv; ++j)
        (*v)[j] = sr->start_angle + j * (sr->end_angle - sr->start_angle) / (nv - 1);
    return true;
}

} // namespace

// The record is traced back to its face through its first edge: of the edge's faces, at most two,
// the first one on the record's surface is taken. The result is -1 when there is no edge or no
// match.
int face_record_face_id(GCO_Block* block, const Face_Ogl_Record* f)
{
    if (f == nullptr || f->edge_list == nullptr || face_record_edge_count(f) <= 0) return -1;
    const GCO_Edge* e = static_cast<GCO_Edge*>(block_record(block, f->edge_list[0], GCO_EDGE));
    if (e == nullptr) return -1;
    const int nface = std::min<int>(e->nface, 2);
    for (int k = 0; k < nface; ++k) {
        const GCO_Face* face = block_face(block, e->faceid[k]);
        if (face != nullptr && face->surfid == f->surfid) return e->faceid[k];
    }
    return -1;
}

int define_psurface_uv_grid(GCO_Block* block, int index, Face_Ogl_Record* faces, double tol)
{
    Face_Ogl_Record* f = &faces[index];
    GCO_Psurface* ps = static_cast<GCO_Psurface*>(block_record(block, f->surfid, GCO_PSURFACE));
    if (ps == nullptr) return -1;
    std::vector<double> v, u;
    // Curves of constant u give the v values, and the second call gives the u values. If the
    // second fails, the new v grid is already in the record, so a caller must go by the return
    // value.
    if (!psurface_direction_grid(ps, 1, &v) || !set_grid(f, false, v)) return -1;
    if (!psurface_direction_grid(ps, 2, &u) || !set_grid(f, true, u)) return -1;
    return 0;
}

int define_tcyl_uv_grid(GCO_Block* block, int index, Face_Ogl_Record* faces, double tol)
{
    Face_Ogl_Record* f = &faces[index];
    GCO_Tcyl* tc = static_cast<GCO_Tcyl*>(block_record(block, f->surfid, GCO_TCYLINDER));
    if (tc == nullptr) return -1;
    Swept_Steps s;
    if (!sweep_steps(tc->generator, tol, "tcyl", surface_he_id(block, f->surfid), &s)) return -1;
    if (!set_grid(f, true, sweep_u_values(tc->generator, s))) return -1;
    // Across the sweep two values are enough, the low and the high bound; the detail is all in u.
    if (!set_grid(f, false, {tc->low_bound, tc->high_bound})) return -1;
    return 0;
}

int define_srev_uv_grid(GCO_Block* block, int index, Face_Ogl_Record* faces, double tol)
{
    Face_Ogl_Record* f = &faces[index];
    GCO_Srev* sr = static_cast<GCO_Srev*>(block_record(block, f->surfid, GCO_SREVOLUTION));
    if (sr == nullptr) return -1;
    Swept_Steps s;
    if (!sweep_steps(sr->generator, tol, "srev", surface_he_id(block, f->surfid), &s)) return -1;
    if (!set_grid(f, true, sweep_u_values(sr->generator, s))) return -1;
    double R2 = 0.0;
    std::vector<double> v;
    // The step points made for u are used again here to find the largest radius, so the v steps
    // are fine enough for the widest of those points.
    if (!srev_radius2(sr, s, &R2) || !srev_v_values(sr, R2, tol, &v)) return -1;
    return set_grid(f, false, v) ? 0 : -1;
}

int define_rsurface_uv_grid(GCO_Block* block, int index, Face_Ogl_Record* faces, double tol)
{
    Face_Ogl_Record* f = &faces[index];
    GCO_Rsurface* rs = static_cast<GCO_Rsurface*>(block_record(block, f->surfid, GCO_RSURFACE));
    if (rs == nullptr) return -1;
    // The zeroed pair lets the failure path free d[0] even if no distribution was ever built.
    Step_Distribution d[2] = {};
    bool ok = rs->generators != nullptr;
    for (int c = 0; ok && c < 2; ++c) {
        const GCO_Generator* g = rs->generators[c];
        ok = g != nullptr && curve_step_distribution(g->curve, g->curve_type, &d[c]) == 0;
    }
    if (!ok) {
        // Only d[0] needs freeing, because curve_step_distribution leaves nothing allocated in its
        // output when it fails.
        free_step_distribution(&d[0]);
        print_error_message("Failure to calculate segment distribution for rsurf %s %d\n", label(),
                            surface_he_id(block, f->surfid));
        return -1;
    }
    const int ns = FACET_MERGE_SAMPLES;
    double samples[ns + 1], M[ns + 1] = {};
    // Both generators are merged over plain fractions from 0 to 1, whatever their own parameter
    // ranges are.
    for (int i = 0; i <= ns; ++i) samples[i] = 0.05 * i;
    merge_step_distribution(samples, M, ns, d[0].params, d[0].counts, d[0].last, 1);
    // With a nonzero jdir the second generator is read from its end, so its counts line up with
    // the opposite end of the first.
    merge_step_distribution(samples, M, ns, d[1].params, d[1].counts, d[1].last,
                            rs->jdir == 0 ? 1 : -1);
    free_step_distribution(&d[0]);
    free_step_distribution(&d[1]);
    std::vector<double> u;
    if (!merged_grid(samples, M, &u) || !set_grid(f, true, u)) return -1;
    return set_grid(f, false, {rs->vstart, rs->vend}) ? 0 : -1;
}

namespace {

// The face's surface brought to the face before its grid is made: extended across a seam it
// crosses, cut down to the face, widened to cover it.
int fit_surface_to_face(GCO_Block* block, int face_id)
{
    int row = 0;
    // A zero from find_attribute leaves the surface as it stands and counts as success.
    if (find_attribute(block->gco_data, face_id, OGL_ATTR_FACE_NEDGES, &row) == 0) return 0;
    if (extend_closed_psurface_to_face(block, face_id) != 0) return -1;
    if (trim_closed_surface_to_face(block, face_id) != 0) return -1;
    if (trim_surface_to_face(block, face_id) != 0) return -1;
    return 0;
}

} // namespace

int define_curved_face_uv_grid(GCO_Block* block, int index, Face_Ogl_Record* faces, double tol)
{
    if (block == nullptr || faces == nullptr || index < 0) return -1;
    Face_Ogl_Record* f = &faces[index];
    const int face_id = face_record_face_id(block, f);
    // Fitting must come before the switch, since the grid is computed from the surface's current
    // bounds. A record whose face is not found is still gridded, on the surface as it is.
    if (face_id >= 0 && fit_surface_to_face(block, face_id) != 0) return -1;
    switch (f->surface_type) {
    case GCO_PSURFACE: return define_psurface_uv_grid(block, index, faces, tol);
    case GCO_TCYLINDER: return define_tcyl_uv_grid(block, index, faces, tol);
    case GCO_SREVOLUTION: return define_srev_uv_grid(block, index, faces, tol);
    case GCO_RSURFACE: return define_rsurface_uv_grid(block, index, faces, tol);
    // Other surface types get no grid here and their record is left alone, which is not an error.
    default: return 0;
    }
}

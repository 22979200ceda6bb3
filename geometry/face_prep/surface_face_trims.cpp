/*
 * Fits the surface under a face to the face's (u,v) box, by lengthening a closed net by a whole
 * period, cutting the surface down or widening its open sides. The block-level functions resolve
 * the face to its surface slot, compare the surface's range with the face's box, and treat u
 * before v. A cut works on the face's range moved into the surface's own period, so afterwards the
 * knots or the face's curves are adjusted to agree again. Nothing done in u is undone when v
 * fails, so a caller that gets -1 may hold a changed surface.
 */
#include "geometry/face_prep/surface_face_trims.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "gco/store/curve_records.h"
#include "gco/store/gco_header.h"
#include "gco/store/memory/store_memory.h"
#include "gco/store/surface_records.h"
#include "gco/store/topology_records.h"
#include "geometry/face_prep/facet_settings.h"
#include "geometry/surfaces/edits/psurface_trim.h"
#include "geometry/surfaces/surface_box.h"
#include "geometry/surfaces/edits/surface_range_trims.h"
#include "geometry/topology/face_access.h"

namespace {

constexpr int kMaxNetCount = 32767; // net counts are 16-bit

// Knot vectors are demanded only of kind 'n'; the other kinds pass without them because
// extend_psurface_period has them made before it stores the longer vector.
bool net_usable(const GCO_Psurface* ps)
{
    if (ps == nullptr || ps->rows == nullptr || ps->rows[0] == nullptr || ps->ncols < 2 ||
        ps->nrows < 2 || ps->degree_u < 1 || ps->degree_v < 1)
        return false;
    return ps->kind != 'n' || (ps->uknots != nullptr && ps->vknots != nullptr);
}

// The new net of a period extension: n poles of a direction followed by poles 1 .. n - 1 again.
double* extended_net(const GCO_Psurface* ps, bool along_u, int* cols, int* rows)
{
    // Pole 0 is left out of the second run because on a closed net it coincides with pole n - 1,
    // which already ends the first. With n = 5 the new direction has 9 poles, and new indices 5 to
    // 8 take old poles 1 to 4. The layout is the same whichever side the period goes on; only the
    // knots tell the two apart.
    const int nc = ps->ncols, nr = ps->nrows;
    *cols = along_u ? 2 * nc - 1 : nc;
    *rows = along_u ? nr : 2 * nr - 1;
    double* net =
        static_cast<double*>(gco_malloc(sizeof(double) * 4 * static_cast<size_t>(*cols) * *rows));
    if (net == nullptr) return nullptr;
    for (int i = 0; i < *rows; ++i)
        for (int j = 0; j < *cols; ++j) {
            const int si = along_u || i < nr ? i : i - nr + 1;
            const int sj = !along_u || j < nc ? j : j - nc + 1;
            std::memcpy(net + 4 * (static_cast<size_t>(i) * *cols + j), ps->rows[si] + 4 * sj,
                        4 * sizeof(double));
        }
    return net;
}

// Builds the knots for 2n - 1 poles: the old m = n + p - 1 and n - 1 more, copied one period away.
// For n = 4, p = 3 and knots 0 0 0 1 1 1 with period 1, forwards appends K[3..5] + 1 and gives 0 0
// 0 1 1 1 2 2 2; backwards puts K[0..2] - 1 in front and gives -1 -1 -1 0 0 0 1 1 1. The old knots
// keep their values, so existing parameters stay valid. A side other than PERIOD_FORWARDS counts
// as backwards.
double* extended_knots(const double* K, int n, int p, double period, int side)
{
    const int m = n + p - 1;
    double* k = static_cast<double*>(gco_malloc(sizeof(double) * (m + n - 1)));
    if (k == nullptr) return nullptr;
    if (side == PERIOD_FORWARDS) {
        std::memcpy(k, K, sizeof(double) * m);
        for (int i = 0; i < n - 1; ++i) k[m + i] = K[p + i] + period;
    } else {
        for (int i = 0; i < n - 1; ++i) k[i] = K[i] - period;
        std::memcpy(k + n - 1, K, sizeof(double) * m);
    }
    return k;
}

} // namespace

int extend_psurface_period(GCO_Psurface* ps, int direction, int side)
{
    if (direction != UV_DIRECTION_U && direction != UV_DIRECTION_V) return 0;
    if (!net_usable(ps)) return -1;
    const bool along_u = direction == UV_DIRECTION_U;
    int uc = 0, vc = 0;
    UvBox box;
    psurface_closed_flags_default(ps, &uc, &vc, &box);
    if ((along_u ? uc : vc) != 1) return -1;
    const int n = along_u ? ps->ncols : ps->nrows, p = along_u ? ps->degree_u : ps->degree_v;
    // The largest n that passes is 16384, which gives 32767 poles; one more would not fit the
    // int16_t counts stored below.
    if (2 * n - 1 > kMaxNetCount) return -1;
    // everything new is made before the surface changes
    double* K = psurface_knots_copy(ps, along_u);
    int cols = 0, rows = 0;
    double* net = extended_net(ps, along_u, &cols, &rows);
    double** row_ptrs = static_cast<double**>(gco_calloc(rows, sizeof(double*)));
    const double period = along_u ? box.umax - box.umin : box.vmax - box.vmin;
    double* knots = K != nullptr ? extended_knots(K, n, p, period, side) : nullptr;
    std::free(K);
    // give_psurface_knots comes last in the chain because it alone alters the surface: the short
    // circuit skips it when an allocation has failed, so the psurface is then still as it was.
    if (net == nullptr || row_ptrs == nullptr || knots == nullptr || !give_psurface_knots(ps)) {
        std::free(net);
        std::free(row_ptrs);
        std::free(knots);
        return -1;
    }
    // rows[0] is freed as the one buffer holding all the poles, so the new row pointers are
    // likewise set into a single block, with row 0 at its start.
    std::free(ps->rows[0]);
    std::free(ps->rows);
    for (int i = 0; i < rows; ++i) row_ptrs[i] = net + 4 * static_cast<size_t>(i) * cols;
    ps->rows = row_ptrs;
    // A reference to the member, so that the old vector is freed and the new one installed in the
    // same field. The other direction keeps its knots.
    double*& own = along_u ? ps->uknots : ps->vknots;
    std::free(own);
    own = knots;
    ps->ncols = static_cast<int16_t>(cols);
    ps->nrows = static_cast<int16_t>(rows);
    ps->degenerate_code = 0;
    // The cached evaluation data was derived from the old net and knots and would give stale
    // points if kept.
    free_psurface_eval_data(&ps->eval_cache);
    return 0;
}

namespace {

struct Face_Surface {
    GCO_Face* face = nullptr;
    int surf_id = -1;
    int type = -1;
};

// Fills in the face, its surface id and the surface's type. On false the fields may be only partly
// set, so callers return before using them.
bool face_surface(GCO_Block* block, int face_id, Face_Surface* fs)
{
    fs->face = block_face(block, face_id);
    if (fs->face == nullptr) return false;
    fs->surf_id = fs->face->surfid;
    fs->type = block_entity_type(block, fs->surf_id);
    return fs->type >= 0;
}

} // namespace

int extend_closed_psurface_to_face(GCO_Block* block, int face_id)
{
    Face_Surface fs;
    if (!face_surface(block, face_id, &fs)) return -1;
    if (fs.type != GCO_PSURFACE) return 0;
    GCO_Psurface* ps = static_cast<GCO_Psurface*>(block->gco_data[fs.surf_id].entity);
    int uc = 0, vc = 0;
    UvBox S, F;
    psurface_closed_flags_default(ps, &uc, &vc, &S);
    if (uc != 1 && vc != 1) return 0;
    if (face_uv_box(fs.face, &F) != 0) return -1;
    for (int d = 0; d < 2; ++d) {
        const bool along_u = d == 0;
        if ((along_u ? uc : vc) != 1) continue;
        const double smin = along_u ? S.umin : S.vmin, smax = along_u ? S.umax : S.vmax;
        const double fmin = along_u ? F.umin : F.vmin, fmax = along_u ? F.umax : F.vmax;
        const double P = smax - smin, W = fmax - fmin;
        const int direction = along_u ? UV_DIRECTION_U : UV_DIRECTION_V;
        // At most one side can qualify: a face past both ends would be wider than P and fail the
        // 0.9 test. With the surface on 0..1 and the face on 0.8..1.3, W is 0.5 and the net grows
        // forwards to 0..2. One call adds no more than one period per direction, however far the
        // face reaches.
        int side = 0;
        if (fmax > smax && W < 0.9 * P)
            side = PERIOD_FORWARDS;
        else if (smin > fmin && W < 0.9 * P)
            side = PERIOD_BACKWARDS;
        if (side != 0 && extend_psurface_period(ps, direction, side) != 0) return -1;
    }
    return 0;
}

int remap_face_pcurves(GCO_Face* face, int which, const UvBox& from, const UvBox& to)
{
    if (face == nullptr) return -1;
    const bool map_u = which == UV_DIRECTION_U || which == UV_DIRECTION_BOTH;
    const bool map_v = which == UV_DIRECTION_V || which == UV_DIRECTION_BOTH;
    // The negated comparison also turns away a NaN width. An unmapped direction is not tested, so
    // its scale may be infinite or NaN, but that scale is then never applied.
    if ((map_u && !(from.umax - from.umin >= 1e-6)) || (map_v && !(from.vmax - from.vmin >= 1e-6)))
        return -1;
    const double su = (to.umax - to.umin) / (from.umax - from.umin);
    const double sv = (to.vmax - to.vmin) / (from.vmax - from.vmin);
    const int total = face_entry_total(face);
    for (int k = 0; face->edgecurve != nullptr && k < total; ++k) {
        GCO_Pcurve* pc = face->edgecurve[k];
        if (pc == nullptr || pc->points == nullptr || pc->npoints < 1) continue;
        // Points are stored relative to the curve's origin. The mapped first point becomes the new
        // origin, so points[0] ends at 0. Mapping u from 2..4 to 0..1 with origin 2.5 and offsets
        // 0 and 1 gives origin 0.25 and offsets 0 and 0.5.
        const double ou = (pc->origin.x + pc->points[0] - from.umin) * su + to.umin;
        const double ov = (pc->origin.y + pc->points[1] - from.vmin) * sv + to.vmin;
        for (int i = 0; i < pc->npoints; ++i) {
            double* P = pc->points + 4 * i;
            if (map_u) P[0] = (pc->origin.x + P[0] - from.umin) * su + to.umin - ou;
            if (map_v) P[1] = (pc->origin.y + P[1] - from.vmin) * sv + to.vmin - ov;
        }
        // The origin is replaced only after the loop, since each point above is still read against
        // the old one.
        if (map_u) pc->origin.x = ou;
        if (map_v) pc->origin.y = ov;
        free_pcurve_eval_data(&pc->eval_cache);
    }
    return 0;
}

namespace {

// One direction of a closed-surface trim: the surface's range, the face's range (shifted by a
// period when the face lies one period off) and whether a cut is allowed.
struct Trim_Direction {
    double smin, smax, fmin, fmax;
    double shift = 0.0; // added to the face's range to bring it onto the surface's
    bool allowed = true;
};

void decide_closed_direction(Trim_Direction* t)
{
    // E, a twentieth of the period, is the slack for faces that slightly overrun the seam. On a
    // surface of 0..1 a face on 0.8..1.3 reaches more than 0.05 to both sides of 1, so it
    // straddles and no cut is made in this direction.
    const double D = t->smax - t->smin, E = 0.05 * D;
    if ((t->fmin < t->smin - E && t->fmax > t->smin + E) ||
        (t->fmin < t->smax - E && t->fmax > t->smax + E)) {
        t->allowed = false; // the face straddles the seam
        return;
    }
    // A face wholly beyond one end, by less than about a period, is moved by D. On 0..1 a face on
    // 1.2..1.5 gets shift -1 and becomes 0.2..0.5, while one on -0.4..-0.2 gets shift +1 and
    // becomes 0.6..0.8.
    if (t->smin - D - E < t->fmin && t->fmin < t->smin - E && t->fmax < t->smin + 0.01 * E)
        t->shift = D;
    else if (t->smax + E < t->fmax && t->fmax < t->smax + D + E && t->fmin > t->smax - 0.01 * E)
        t->shift = -D;
    t->fmin += t->shift;
    t->fmax += t->shift;
    // An unshifted face must have its middle on the surface. This rejects a face too far off for a
    // single shift, such as 2.3..2.6 on 0..1.
    if (t->shift == 0.0) {
        const double mid = 0.5 * (t->fmin + t->fmax);
        t->allowed = !(mid < t->smin || mid > t->smax);
    }
}

// The cut range: a side more than E inside the surface moves to the face plus the margin. false
// when neither side moves.
bool cut_range(const Trim_Direction& t, double margin, double* start, double* end)
{
    // For a surface on 0..1, a face on 0.2..0.5 and margin 0.01 the cut is 0.19..0.51. A side
    // within 0.05 of the surface's bound stays exactly there, which is why the exact comparison
    // below can tell whether anything moved.
    const double D = t.smax - t.smin, E = 0.05 * D;
    *start = t.fmin - t.smin > E ? t.fmin - margin * D : t.smin;
    *end = t.smax - t.fmax > E ? t.fmax + margin * D : t.smax;
    return *start != t.smin || *end != t.smax;
}

bool string_generator(const GCO_Generator* g)
{
    // A swept surface without a generator counts as not on a string, so its curves are left alone.
    return g != nullptr && g->curve_type == GCO_STRING;
}

// Whether the face's curves must follow a u cut: the surface's u then runs 0 .. 1 again.
bool u_cut_remaps(GCO_Block* block, const Face_Surface& fs)
{
    void* e = block->gco_data[fs.surf_id].entity;
    switch (fs.type) {
    case GCO_RSURFACE: return true;
    case GCO_TCYLINDER: return string_generator(static_cast<GCO_Tcyl*>(e)->generator);
    case GCO_SREVOLUTION: return string_generator(static_cast<GCO_Srev*>(e)->generator);
    default: return false;
    }
}

// A cut psurface keeps the parameters the face's curves are written in.
void rebase_psurface_knots(GCO_Psurface* ps, bool along_u, double offset)
{
    // The counts are read after the cut, so the loop covers the knots of the cut net. The closed
    // flag is cleared because a part of the period no longer meets itself.
    const int n = along_u ? ps->ncols : ps->nrows, p = along_u ? ps->degree_u : ps->degree_v;
    double* K = along_u ? ps->uknots : ps->vknots;
    for (int k = 0; K != nullptr && k < n + p - 1; ++k) K[k] += offset;
    if (along_u)
        ps->uclosed = 0;
    else
        ps->vclosed = 0;
    free_psurface_eval_data(&ps->eval_cache);
}

int cut_direction(GCO_Block* block, const Face_Surface& fs, bool along_u, double start, double end,
                  double shift, const UvBox& S)
{
    GCO_Data* slots = block->gco_data;
    GCO_Psurface* ps =
        fs.type == GCO_PSURFACE ? static_cast<GCO_Psurface*>(slots[fs.surf_id].entity) : nullptr;
    // a cut net must keep the knots it was cut on: kinds s and z get theirs first
    if (ps != nullptr && !give_psurface_knots(ps)) return -1;
    const int rc = along_u ? cut_surface_u_range(slots, fs.surf_id, start, end)
                           : cut_surface_v_range(slots, fs.surf_id, start, end);
    if (rc != 0) return -1;
    surface_trimmed_flag = 1;
    // start lies in the surface's own period, while the face's curves are still where they were
    // before the shift; subtracting the shift returns to their parameters. With start 0.19 and
    // shift -1 the offset is 1.19, just below a face that begins at 1.2.
    if (ps != nullptr) rebase_psurface_knots(ps, along_u, start - shift);
    if (along_u && u_cut_remaps(block, fs)) {
        // The same return to the curves' parameters: a cut of 0.19..0.51 with shift -1 maps from
        // 1.19..1.51, so u = 1.2 becomes 0.03125.
        const UvBox from{start - shift, S.vmin, end - shift, S.vmax};
        const UvBox to{0.0, S.vmin, 1.0, S.vmax};
        remap_face_pcurves(fs.face, UV_DIRECTION_U, from, to); // the trim stands either way
    }
    return 0;
}

} // namespace

int trim_closed_surface_to_face_with_margin(GCO_Block* block, int face_id, double margin)
{
    surface_trimmed_flag = 0;
    Face_Surface fs;
    UvBox F, S, closed_box;
    int uc = 0, vc = 0;
    if (!face_surface(block, face_id, &fs) || face_uv_box(fs.face, &F) != 0) return -1;
    surface_uv_box(block->gco_data, fs.surf_id, &S);
    if (check_surface_closed(block->gco_data, fs.surf_id, &uc, &vc, &closed_box) != 0) return -1;
    // Both directions are measured before either cut. An open direction skips
    // decide_closed_direction and keeps the defaults, shift 0 and cut allowed, so it can be cut as
    // well.
    Trim_Direction tu{S.umin, S.umax, F.umin, F.umax};
    Trim_Direction tv{S.vmin, S.vmax, F.vmin, F.vmax};
    if (uc == 1) decide_closed_direction(&tu);
    if (vc == 1) decide_closed_direction(&tv);
    double start, end;
    // The order of the conditions matters: cut_range fills start and end before cut_direction uses
    // them. A face covering 0.9 of the range or more leaves the surface uncut, which is not an
    // error.
    if (tu.allowed && 0.9 * (S.umax - S.umin) > tu.fmax - tu.fmin &&
        cut_range(tu, margin, &start, &end) &&
        cut_direction(block, fs, true, start, end, tu.shift, S) != 0)
        return -1;
    if (tv.allowed && fs.type != GCO_RSURFACE && 0.9 * (S.vmax - S.vmin) > tv.fmax - tv.fmin &&
        cut_range(tv, margin, &start, &end) &&
        cut_direction(block, fs, false, start, end, tv.shift, S) != 0)
        return -1;
    return 0;
}

int trim_closed_surface_to_face(GCO_Block* block, int face_id)
{
    return trim_closed_surface_to_face_with_margin(block, face_id, 0.01);
}

namespace {

// The widened range of one open direction: a side that is not degenerate moves to 5e-5 of the
// face's extent beyond the face when the face runs past it.
bool widen_range(int code, double smin, double smax, double fmin, double fmax, double* start,
                 double* end)
{
    // Sides only ever move outwards. With the surface on 0..10 and the face on -1..9, m is 0.0005,
    // so the range becomes -1.0005..10.
    const double m = 5e-5 * (fmax - fmin);
    const bool low_degenerate = code == 1 || code == 3, high_degenerate = code == 2 || code == 3;
    *start = !low_degenerate && smin > fmin ? fmin - m : smin;
    *end = !high_degenerate && fmax > smax ? fmax + m : smax;
    return *start != smin || *end != smax;
}

} // namespace

int trim_surface_to_face(GCO_Block* block, int face_id)
{
    Face_Surface fs;
    if (!face_surface(block, face_id, &fs)) return -1;
    GCO_Data* slots = block->gco_data;
    int cu = 0, cv = 0, uc = 0, vc = 0;
    UvBox D, S, F;
    surface_degenerate_flags_default(slots, fs.surf_id, &cu, &cv, &D);
    if (check_surface_closed(slots, fs.surf_id, &uc, &vc, &S) != 0) return -1;
    if (face_uv_box(fs.face, &F) != 0) return -1;
    double start, end;
    // A closed direction is left alone here; extend_closed_psurface_to_face deals with a face that
    // crosses the seam of a psurface.
    if (uc != 1 && widen_range(cu, S.umin, S.umax, F.umin, F.umax, &start, &end) &&
        trim_surface_u_range(slots, fs.surf_id, start, end) != 0)
        return -1;
    if (vc != 1 && widen_range(cv, S.vmin, S.vmax, F.vmin, F.vmax, &start, &end) &&
        trim_surface_v_range(slots, fs.surf_id, start, end) != 0)
        return -1;
    return 0;
}

/*
 * Takes one surface block's facets from (u,v) polygons, possibly with holes, to triangles lying on
 * the surface with normals. Triangulation bridges each facet's holes into its outer loop, cuts the
 * resulting polygon into a shared triangle buffer, then swaps the block's facet array for the new
 * one. Evaluation needs facets of a single loop, so it comes after triangulation; it moves the
 * points to their surface positions and fills in facet and vertex normals. Whether the surface's
 * normals are continuous, judged from its kind and knots, decides if a point is evaluated once for
 * the facets sharing it or separately by each of them.
 */
#include "geometry/facets/triangulation/fsurf_triangulation.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "gco/store/curve_records.h"
#include "gco/store/gco_header.h"
#include "gco/store/surface_records.h"
#include "geometry/face_prep/facet_settings.h"
#include "geometry/facets/facet_work.h"
#include "geometry/facets/triangulation/polygon_triangulation.h"
#include "geometry/surfaces/surface_box.h"
#include "geometry/surfaces/surface_eval.h"
#include "maths/bspline_basis.h"

namespace {

// Point indices of every loop within the record.
bool facet_points_sound(const OGL_Facet& f, int npts)
{
    // loops is one flat run of counts, each followed by that many point indices. For {4, 0,1,2,3,
    // 3, 4,5,6} pos goes from 0 to 5, then to 9. The walk trusts the counts to stay within the
    // allocation; only their sign and the indices are checked.
    if (f.nloops < 0 || (f.nloops > 0 && f.loops == nullptr)) return false;
    for (int l = 0, pos = 0; l < f.nloops; ++l) {
        if (f.loops[pos] < 0) return false;
        for (int i = 1; i <= f.loops[pos]; ++i)
            if (f.loops[pos + i] < 0 || f.loops[pos + i] >= npts) return false;
        pos += f.loops[pos] + 1;
    }
    return true;
}

// Cuts one facet into the sink; the weight it adds (0 when it went well).
int triangulate_one_facet(const OGL_Fsurf* fsurf, const OGL_Facet& f, const Triangle_Sink& sink)
{
    const int before = *sink.count;
    if (!facet_points_sound(f, fsurf->npts)) return 5;
    const long v = ogl_facet_vertex_count(&f);
    // Bridging a hole repeats two points, the hole's leftmost vertex and the bridge vertex, hence
    // two spare entries per loop. A square with a triangular hole has v = 7 and becomes a polygon
    // of 9 corners.
    std::vector<double> uv(2 * (v + 2 * f.nloops + 2));
    std::vector<int> ids(v + 2 * f.nloops + 2);
    // Gathers (u,v) in loop order, one entry per loop position, so a point used twice is copied
    // twice. The bridging step reads the coordinates in this order and writes the joined polygon
    // back over them.
    for (int l = 0, pos = 0, k = 0; l < f.nloops; ++l) {
        for (int i = 1; i <= f.loops[pos]; ++i, ++k) {
            uv[2 * k] = fsurf->uv[2 * f.loops[pos + i]];
            uv[2 * k + 1] = fsurf->uv[2 * f.loops[pos + i] + 1];
        }
        pos += f.loops[pos] + 1;
    }
    int n = static_cast<int>(v);
    bridge_fsurf_facet_holes(f.nloops, f.loops, uv.data(), ids.data(), &n);
    if (triangulate_polygon(sink, n, uv.data(), ids.data(), surf_facet_tol) == 0) return 0;
    return *sink.count == before ? 5 : 1;
}

// Also serves for a half-built array: only the first n facets' arrays are freed, and a null
// vertex_normals is harmless to free.
void free_facet_arrays(OGL_Facet* facets, int n)
{
    for (int i = 0; i < n; ++i) {
        std::free(facets[i].loops);
        std::free(facets[i].vertex_normals);
    }
    std::free(facets);
}

// One facet per triangle; null without memory.
OGL_Facet* make_triangle_facets(const std::vector<Polygon_Facet>& tris,
                                const std::vector<int>& from, const OGL_Fsurf* fsurf, int count)
{
    // At least one record is requested, since a zero-size allocation may give null and would read
    // as out of memory here.
    auto* facets = static_cast<OGL_Facet*>(facet_calloc(std::max(count, 1), sizeof(OGL_Facet)));
    if (facets == nullptr) return nullptr;
    for (int t = 0; t < count; ++t) {
        auto* loops = static_cast<int32_t*>(facet_malloc(4 * sizeof(int32_t)));
        if (loops == nullptr) {
            free_facet_arrays(facets, t);
            return nullptr;
        }
        loops[0] = 3;
        std::copy(tris[t].ids, tris[t].ids + 3, loops + 1);
        OGL_Facet& f = facets[t];
        std::copy(fsurf->facets[from[t]].normal, fsurf->facets[from[t]].normal + 3, f.normal);
        f.nloops = 1;
        f.loops = loops;
    }
    return facets;
}

} // namespace

// Works in two walks: the first adds up the triangles each facet can give, the second cuts into a
// buffer of that size. An unsound facet gets no room and weighs 5, so ten of them reach the limit
// of 50 and end the walk.
int triangulate_fsurf_facets(OGL_Fsurf* fsurf)
{
    if (fsurf == nullptr || fsurf->facets == nullptr || fsurf->nfacets <= 0) return 0;
    long total = 0;
    for (int i = 0; i < fsurf->nfacets; ++i) {
        const OGL_Facet& f = fsurf->facets[i];
        if (facet_points_sound(f, fsurf->npts)) total += facet_triangle_count(f.nloops, f.loops);
    }
    // Sized once and never grown while cutting, because the sink holds a raw pointer into it.
    std::vector<Polygon_Facet> tris(static_cast<size_t>(std::max(total, 1L)));
    std::vector<int> from(tris.size());
    int count = 0, weight = 0;
    for (int i = 0; i < fsurf->nfacets && weight < FSURF_FAILURE_LIMIT; ++i) {
        const OGL_Facet& f = fsurf->facets[i];
        const int before = count;
        // Each facet's capacity ends at its own share, so one that goes wrong cannot use up the
        // room counted for the facets after it.
        const int room =
            facet_points_sound(f, fsurf->npts) ? facet_triangle_count(f.nloops, f.loops) : 0;
        weight +=
            triangulate_one_facet(fsurf, f, Triangle_Sink{tris.data(), &count, before + room});
        // Remembers the source facet of each new triangle, including those from a facet that
        // failed part way, so its normal can be copied.
        std::fill(from.begin() + before, from.begin() + count, i);
    }
    // Must run before the old facets are freed, since it reads their normals; on failure the
    // record is still untouched.
    OGL_Facet* facets = make_triangle_facets(tris, from, fsurf, count);
    if (facets == nullptr) return -1;
    free_facet_arrays(fsurf->facets, fsurf->nfacets);
    fsurf->facets = facets;
    fsurf->nfacets = count;
    fsurf->facet_capacity = count;
    // A facet left uncut leaves its area out of the face: never a success.
    return weight > 0 ? -1 : 0;
}

int bridge_fsurf_facet_holes(int nloops, const int* loops, double* uv, int* ids, int* n)
{
    return bridge_facet_holes(Bridge_Rule::fsurf, nloops, loops, uv, ids, n);
}

void set_fsurf_box(OGL_Fsurf* fsurf)
{
    if (fsurf == nullptr || fsurf->npts <= 0 || fsurf->points == nullptr) return;
    // Starting from the first point, not from zero, keeps the origin out of a box that does not
    // contain it.
    Box3 box{{fsurf->points[0], fsurf->points[1], fsurf->points[2]},
             {fsurf->points[0], fsurf->points[1], fsurf->points[2]}};
    for (int i = 1; i < fsurf->npts; ++i)
        for (int c = 0; c < 3; ++c) {
            box.min[c] = std::min(box.min[c], fsurf->points[3 * i + c]);
            box.max[c] = std::max(box.max[c], fsurf->points[3 * i + c]);
        }
    fsurf->box = box;
}

// The normal follows the right-hand rule: (0,0,0), (1,0,0), (0,1,0) give (0,0,1). On -1 the output
// is left as it was, which the evaluation below relies on.
int triangle_unit_normal(const double* p1, const double* p2, const double* p3, double tol,
                         double* normal)
{
    const Vec3 a{p2[0] - p1[0], p2[1] - p1[1], p2[2] - p1[2]};
    const Vec3 b{p3[0] - p1[0], p3[1] - p1[1], p3[2] - p1[2]};
    Vec3 n;
    if (vec_cross_unit(a, b, &n, tol) != 0) return -1;
    normal[0] = n.x;
    normal[1] = n.y;
    normal[2] = n.z;
    return 0;
}

namespace {

constexpr int FLAG_UNSET = -1;

// 0 when an interior distinct knot has the full multiplicity `degree`, else 1.
int knots_flag(const double* knots, int count, int degree)
{
    if (knots == nullptr || count <= 0) return 1;
    int nd = 0;
    double* values = nullptr;
    int* mults = nullptr;
    // The two arrays are handed over to this function, which frees them below.
    distinct_knots_with_mults(knots, count, &nd, &values, &mults);
    int flag = 1;
    // The first and last distinct knots are skipped, as full multiplicity there is just the end of
    // the domain. With degree 3, the knots 0,0,0,1,1,1,2,2,2 give multiplicities 3,3,3, and the
    // middle one clears the flag; 0,0,0,1,2,2,2 keeps it.
    for (int i = 1; i + 1 < nd; ++i)
        if (mults[i] >= degree) flag = 0;
    std::free(values);
    std::free(mults);
    return flag;
}

int pcurve_flag(const GCO_Pcurve* pc)
{
    if (pc->kind != 'n') return 1;
    // The knot vector holds npoints + degree - 1 values, without the extra knot at each end that
    // some conventions add: 5 points of degree 3 have 7 knots.
    return knots_flag(pc->knots, pc->npoints + pc->degree - 1, pc->degree);
}

int generator_flag(const GCO_Generator* g)
{
    if (g == nullptr || g->curve == nullptr) return FLAG_UNSET;
    switch (g->curve_type) {
    case GCO_CONIC:
    case GCO_STRING: return 1;
    case GCO_PCURVE: return pcurve_flag(static_cast<const GCO_Pcurve*>(g->curve));
    default: return FLAG_UNSET;
    }
}

int psurface_flag(const GCO_Psurface* ps)
{
    if (ps->kind != 'n') return 1;
    const int u = knots_flag(ps->uknots, ps->ncols + ps->degree_u - 1, ps->degree_u);
    const int v = knots_flag(ps->vknots, ps->nrows + ps->degree_v - 1, ps->degree_v);
    return u && v ? 1 : 0;
}

int surface_flag(int type, const void* e)
{
    switch (type) {
    case GCO_PSURFACE: return psurface_flag(static_cast<const GCO_Psurface*>(e));
    case GCO_TCYLINDER: return generator_flag(static_cast<const GCO_Tcyl*>(e)->generator);
    case GCO_SREVOLUTION: return generator_flag(static_cast<const GCO_Srev*>(e)->generator);
    case GCO_RSURFACE: {
        const auto* rs = static_cast<const GCO_Rsurface*>(e);
        if (rs->generators == nullptr) return FLAG_UNSET;
        const int a = generator_flag(rs->generators[0]), b = generator_flag(rs->generators[1]);
        // The unknown case must be caught first: FLAG_UNSET is -1, which counts as true in the
        // test below and would pass as continuous.
        if (a == FLAG_UNSET || b == FLAG_UNSET) return FLAG_UNSET;
        return a && b ? 1 : 0;
    }
    case GCO_PLANE:
    case GCO_CYLINDER:
    case GCO_CONE:
    case GCO_SPHERE:
    case GCO_TORUS: return 1;
    default: return FLAG_UNSET;
    }
}

// Gives -1 for a null array, a negative id or an empty slot. The array's size is not passed in, so
// the caller must keep id below it.
int slot_type(GCO_Data* slots, int id)
{
    if (slots == nullptr || id < 0 || slots[id].header == nullptr || slots[id].entity == nullptr)
        return -1;
    return slots[id].header->entity_type;
}

} // namespace

int surface_normals_continuous(GCO_Data* slots, int surfid, int* flag)
{
    const int type = slot_type(slots, surfid);
    if (type < 0) return -1;
    const int f = surface_flag(type, slots[surfid].entity);
    if (f == FLAG_UNSET) return -1;
    *flag = f;
    return 0;
}

namespace {

// A point normal that could not be computed.
constexpr double NO_NORMAL = 100.0;
// Components of a unit normal lie between -1 and 1, so a first component of 50 or more can only be
// the marker.
constexpr double NO_NORMAL_LIMIT = 50.0;
constexpr double NORMAL_TOL = 1e-6;

// Lives for one evaluation call and is carried from facet to facet. With continuous normals, uses
// is just 0 or 1; otherwise it is the count behind each point's running mean.
struct Point_Eval_State {
    std::vector<int> uses;      // facets that have set the point
    std::vector<double> normal; // 3 per point (continuous normals)
    double margin_u = 0.0, margin_v = 0.0;
    bool continuous = false;
};

// ev holds the position in 0 to 2, the u derivative in 3 to 5 and the v derivative in 6 to 8.
// Fails where the derivatives vanish or are parallel, as at a sphere's pole.
bool derivs_normal(const double* ev, double* n)
{
    const Vec3 su{ev[3], ev[4], ev[5]}, sv{ev[6], ev[7], ev[8]};
    Vec3 c;
    if (vec_cross_unit(su, sv, &c, NORMAL_TOL) != 0) return false;
    n[0] = c.x;
    n[1] = c.y;
    n[2] = c.z;
    return true;
}

// Continuous normals: each point evaluated once at its own (u,v).
int eval_facet_shared(OGL_Fsurf* fsurf, OGL_Facet& f, GCO_Data* slots, int surfid,
                      Point_Eval_State& st)
{
    const int nv = f.loops[0];
    for (int i = 0; i < nv; ++i) {
        const int p = f.loops[1 + i];
        // The first facet to reach a point evaluates and moves it; later ones only copy the stored
        // normal.
        if (st.uses[p] == 0) {
            double ev[9];
            if (eval_surface_pts_derivs(slots, surfid, 1, fsurf->uv + 2 * p, ev) != 0) return -1;
            std::copy(ev, ev + 3, fsurf->points + 3 * p);
            if (!derivs_normal(ev, &st.normal[3 * p])) st.normal[3 * p] = NO_NORMAL;
            st.uses[p] = 1;
        }
        // Where the point has no normal, each facet puts in its own, so neighbours may differ
        // there.
        const double* n = st.normal[3 * p] >= NO_NORMAL_LIMIT ? f.normal : &st.normal[3 * p];
        std::copy(n, n + 3, f.vertex_normals + 3 * i);
    }
    return 0;
}

// Normals that may jump: each facet evaluates its vertices inside its own (u,v) box and takes
// first-order positions, averaged over the facets sharing a point.
int eval_facet_own(OGL_Fsurf* fsurf, OGL_Facet& f, GCO_Data* slots, int surfid,
                   Point_Eval_State& st)
{
    const int nv = f.loops[0];
    double lo[2] = {1e300, 1e300}, hi[2] = {-1e300, -1e300};
    for (int i = 0; i < nv; ++i)
        for (int c = 0; c < 2; ++c) {
            lo[c] = std::min(lo[c], fsurf->uv[2 * f.loops[1 + i] + c]);
            hi[c] = std::max(hi[c], fsurf->uv[2 * f.loops[1 + i] + c]);
        }
    const double margin[2] = {st.margin_u, st.margin_v};
    // Pulling the box in keeps evaluation off a crease along the facet's border, so the
    // derivatives come from the facet's own side. With a u range of 10 the margin is 1e-5, and a
    // vertex at u = 0.5 on the low side is evaluated at 0.50001. A box narrower than two margins
    // shrinks to its middle.
    for (int c = 0; c < 2; ++c) {
        lo[c] += margin[c];
        hi[c] -= margin[c];
        if (lo[c] > hi[c]) lo[c] = hi[c] = 0.5 * (lo[c] + hi[c]);
    }
    for (int i = 0; i < nv; ++i) {
        const int p = f.loops[1 + i];
        const double* uv = fsurf->uv + 2 * p;
        const double at[2] = {std::clamp(uv[0], lo[0], hi[0]), std::clamp(uv[1], lo[1], hi[1])};
        double ev[9];
        if (eval_surface_pts_derivs(slots, surfid, 1, at, ev) != 0) return -1;
        const double du = uv[0] - at[0], dv = uv[1] - at[1];
        double* P = fsurf->points + 3 * p;
        const int k = st.uses[p];
        for (int c = 0; c < 3; ++c) {
            // The derivatives carry the position back from the shifted place to the vertex's true
            // (u,v); above, du is -1e-5.
            const double q = ev[c] + ev[3 + c] * du + ev[6 + c] * dv;
            // Running mean: with k = 2, a mean of 4 and a new value of 7 give (2*4 + 7) / 3 = 5.
            // At k = 0 the point's earlier position drops out.
            P[c] = (k * P[c] + q) / (k + 1);
        }
        st.uses[p] = k + 1;
        if (!derivs_normal(ev, f.vertex_normals + 3 * i))
            std::copy(f.normal, f.normal + 3, f.vertex_normals + 3 * i);
    }
    return 0;
}

} // namespace

int eval_fsurf_points_normals(OGL_Fsurf* fsurf, GCO_Data* slots, int surfid)
{
    if (fsurf == nullptr || slot_type(slots, surfid) < 0) return -1;
    Point_Eval_State st;
    UvBox box;
    surface_uv_box(slots, surfid, &box);
    if (slot_type(slots, surfid) != GCO_PLANE) {
        st.margin_u = 1e-6 * (box.umax - box.umin);
        st.margin_v = 1e-6 * (box.vmax - box.vmin);
    }
    int flag = 0;
    // A kind without a known answer is evaluated facet by facet, the safe way.
    if (surface_normals_continuous(slots, surfid, &flag) != 0) flag = 0;
    st.continuous = flag == 1;
    st.uses.assign(std::max(fsurf->npts, 1), 0);
    if (st.continuous) st.normal.assign(3 * std::max(fsurf->npts, 1), 0.0);
    for (int i = 0; i < fsurf->nfacets; ++i) {
        OGL_Facet& f = fsurf->facets[i];
        // Checked before any index is used, since the evaluators read only the first loop and
        // index uses, uv and points by its entries.
        if (f.nloops != 1 || !facet_points_sound(f, fsurf->npts)) return -1;
        f.owner = surfid;
        const int nv = f.loops[0];
        // Set before the vertices are evaluated, because it stands in for missing vertex normals.
        // A degenerate triangle keeps the normal it already had.
        if (nv > 2)
            triangle_unit_normal(fsurf->points + 3 * f.loops[1], fsurf->points + 3 * f.loops[2],
                                 fsurf->points + 3 * f.loops[3], NORMAL_TOL, f.normal);
        // Normals from an earlier call are replaced. If the allocation fails the field is null, so
        // freeing the facet later stays valid.
        std::free(f.vertex_normals);
        f.vertex_normals = static_cast<double*>(facet_malloc(3 * sizeof(double) * std::max(nv, 1)));
        if (f.vertex_normals == nullptr) return -1;
        const int r = st.continuous ? eval_facet_shared(fsurf, f, slots, surfid, st)
                                    : eval_facet_own(fsurf, f, slots, surfid, st);
        // Stops at the first failure without undoing anything: facets already handled keep their
        // new normals, and their points stay moved.
        if (r != 0) return -1;
    }
    return 0;
}

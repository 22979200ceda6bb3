#include "geometry/face_split/degenerate_face_split.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "gco/store/curve_records.h"
#include "gco/store/gco_header.h"
#include "gco/store/surface_records.h"
#include "gco/store/topology_records.h"
#include "geometry/face_split/face_splits.h"
#include "maths/bspline_basis.h"
#include "geometry/surfaces/surface_box.h"
#include "geometry/topology/face_access.h"
#include "geometry/topology/fixer_codes.h"

namespace {

constexpr int kSlotsPerCrossing = 5;
// The list of new faces grows by this many times the faces of a split.
constexpr int kListGrowth = 5;

// Which pass: the v pass splits at v knots (coordinate 2) and tests the first and last columns,
// the u pass at u knots (coordinate 1) and tests the first and last rows.
enum Pass { V_PASS, U_PASS };

const GCO_Psurface* face_psurface(GCO_Block* block, int face_id)
{
    const GCO_Face* f = block_face(block, face_id);
    const auto* ps =
        f ? static_cast<const GCO_Psurface*>(block_record(block, f->surfid, GCO_PSURFACE))
          : nullptr;
    if (!ps || !ps->rows || ps->ncols < 1 || ps->nrows < 1) return nullptr;
    if (ps->kind == 'n' && (!ps->uknots || !ps->vknots)) return nullptr;
    return ps;
}

// Point r along the pass's direction on side q (0 the first, 1 the last column or row).
const double* side_point(const GCO_Psurface* ps, Pass pass, int q, int r)
{
    return pass == V_PASS ? ps->rows[r] + 4 * (q == 0 ? 0 : ps->ncols - 1)
                          : ps->rows[q == 0 ? 0 : ps->nrows - 1] + 4 * r;
}

// Whether the side's control points r0 .. r0 + degree lie within tol of the first.
bool side_collapsed(const GCO_Psurface* ps, Pass pass, int q, int r0, int degree, int count,
                    double tol)
{
    if (degree < 1) return true;
    const double* a = side_point(ps, pass, q, r0);
    for (int i = 1; i <= degree; ++i) {
        if (r0 + i >= count) return false;
        const double* b = side_point(ps, pass, q, r0 + i);
        for (int k = 0; k < 3; ++k)
            if (std::fabs(b[k] - a[k]) > tol) return false;
    }
    return true;
}

struct Spans {
    int d = 0;
    double* t = nullptr;
    int* mult = nullptr;
    ~Spans()
    {
        std::free(t);
        std::free(mult);
    }
};

// The distinct knots of the pass's direction with their multiplicities.
void pass_knots(const GCO_Psurface* ps, Pass pass, Spans* s)
{
    const int degree = pass == V_PASS ? ps->degree_v : ps->degree_u;
    const int count = pass == V_PASS ? ps->nrows : ps->ncols;
    if (ps->kind == 'n')
        distinct_knots_with_mults(pass == V_PASS ? ps->vknots : ps->uknots, count + degree - 1,
                                  &s->d, &s->t, &s->mult);
    else
        uniform_distinct_knots(degree, count, &s->d, &s->t, &s->mult);
}

// Whether a side of the span starting at row (column) r0 collapses, the sides wholly collapsed
// passed over.
bool span_collapses(const GCO_Psurface* ps, Pass pass, int r0, double tol, int ucode, int vcode)
{
    const int degree = pass == V_PASS ? ps->degree_v : ps->degree_u;
    const int count = pass == V_PASS ? ps->nrows : ps->ncols;
    const int code = pass == V_PASS ? ucode : vcode; // the sides this pass tests
    const bool low_whole = code == DEGENERATE_LOW || code == DEGENERATE_BOTH;
    const bool high_whole = code == DEGENERATE_HIGH || code == DEGENERATE_BOTH;
    if (!low_whole && side_collapsed(ps, pass, 0, r0, degree, count, tol)) return true;
    return !high_whole && side_collapsed(ps, pass, 1, r0, degree, count, tol);
}

int run_pass(GCO_Block* block, int face_id, double tol, int* capacity, int* count, int** list,
             Pass pass);

// The ids a split made appended to the list. false when the list cannot grow.
bool append_ids(const int* ids, int m, int* capacity, int* count, int** list)
{
    if (*count + m > *capacity) {
        const int grown = *capacity + kListGrowth * m;
        void* p = std::realloc(*list, sizeof(int) * (size_t)grown);
        if (!p) return false;
        *list = static_cast<int*>(p);
        *capacity = grown;
    }
    if (m > 0) std::memcpy(*list + *count, ids, sizeof(int) * (size_t)m);
    return true;
}

// One split at the knot w, then the passes again over the face and the faces it made. res
// receives the split's own result; the function's result is that of the passes after it (or
// -1 for a failed growth).
int split_at(GCO_Block* block, int face_id, double tol, int* capacity, int* count, int** list,
             Pass pass, double w, int* res, bool* split)
{
    *split = false;
    const int e = pass == V_PASS ? 2 : 1;
    const int h = estimate_split_slot_count(block, face_id, e, w);
    if (h > 0 && block->num_ents + h > block->max_ents && expand_gco_block(block, h) != 0)
        return -1;
    int m = 0;
    int* made = nullptr;
    *res = process_split_face(block, face_id, &block->num_ents, e, w, &m, &made);
    if (*res == 0 && !append_ids(made, m, capacity, count, list)) {
        std::free(made);
        return -1;
    }
    std::free(made);
    if (*res != 0 || m == 0) return 0;
    *split = true;
    const int first = *count;
    *count += m;
    // the faces are on new surfaces now, each with its own knots: the v pass looks at them again
    int r = run_pass(block, face_id, tol, capacity, count, list, V_PASS);
    for (int i = 0; r == 0 && i < m; ++i)
        r = run_pass(block, (*list)[first + i], tol, capacity, count, list, V_PASS);
    return r;
}

int run_pass(GCO_Block* block, int face_id, double tol, int* capacity, int* count, int** list,
             Pass pass)
{
    const GCO_Psurface* ps = face_psurface(block, face_id);
    if (!ps) return -1;
    int ucode = 0, vcode = 0;
    UvBox box{};
    psurface_degenerate_flags(const_cast<GCO_Psurface*>(ps), tol, &ucode, &vcode, &box);
    const int degree = pass == V_PASS ? ps->degree_v : ps->degree_u;
    if ((pass == V_PASS ? ps->nrows : ps->ncols) <= degree + 1) return 0;
    Spans s;
    pass_knots(ps, pass, &s);
    if (s.d - 1 <= 0) return 0;
    int result = 0;
    double w = s.t[1];
    for (int j = 0, r0 = 0; j < s.d - 1; r0 += s.mult[j + 1], ++j) {
        if (span_collapses(ps, pass, r0, tol, ucode, vcode)) {
            int res = 0;
            bool split = false;
            const int r =
                split_at(block, face_id, tol, capacity, count, list, pass, w, &res, &split);
            if (r < 0 || split) return r;
            result = res; // the last attempt is the answer
        }
        w = s.t[j + 1];
    }
    return result;
}

} // namespace

int split_face_degenerate_v(GCO_Block* block, int face_id, double tol, int* capacity, int* count,
                            int** list)
{
    return run_pass(block, face_id, tol, capacity, count, list, V_PASS);
}

int split_face_degenerate_u(GCO_Block* block, int face_id, double tol, int* capacity, int* count,
                            int** list)
{
    return run_pass(block, face_id, tol, capacity, count, list, U_PASS);
}

int estimate_split_slot_count(GCO_Block* block, int face_id, int e, double c)
{
    const GCO_Face* f = block_face(block, face_id);
    const GCO_Pcurve* C = f && f->edgecurve && face_entry_total(f) > 0 ? f->edgecurve[0] : nullptr;
    if (!C) return -1;
    if (face_entry_total(f) == 0) return 0;
    if (e != 1 && e != 2) return 0;
    if (!C->points || C->npoints < 1) return 0;
    const double x = c - (e == 1 ? C->origin.x : C->origin.y);
    auto a = [&](int k) { return C->points[4 * k + e - 1]; };
    int crossings = 0;
    double lo = a(0), hi = a(0);
    for (int k = 1; k < C->npoints; ++k) {
        if ((a(k - 1) - x) * (a(k) - x) <= 0.0) ++crossings;
        lo = std::fmin(lo, a(k));
        hi = std::fmax(hi, a(k));
    }
    if ((hi + 1e-5 - x) * (lo - 1e-5 - x) <= 0.0) ++crossings;
    return kSlotsPerCrossing * crossings;
}

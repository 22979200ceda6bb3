/*
 * Checks a B-rep solid against the raw words of its volume and, separately, tests which way its
 * first shell faces; both correct a shell by negating the dirn of its faces and leave edges, loops
 * and surfaces alone. The raw check settles the counts before it reads any orientation. The
 * orientation test walks the edge uses of shell 0, keeps one running Extreme for the vertex of
 * largest x, and acts on the sign of its measure only once the walk is complete.
 */
#include "catia4/read/solids/brep/bodies/volume_shell_checks.h"

#include <vector>

#include "catia4/read/model/big_endian.h"
#include "catia4/read/solids/brep/brep_slots.h"
#include "geometry/curves/curve_eval.h"
#include "maths/vecmath.h"
#include "geometry/surfaces/projection/surface_projection.h"
#include "runtime/messages.h"

namespace {

// The shell count and the face counts take n + 1 words, filled up to a multiple of four before the
// orientations begin: with 3 shells these start at word 4, with 4 shells at word 8.
constexpr int ORIENTATION_WORD_GROUP = 4;
constexpr int FIRST_OF_PAIR_ALONG = 255;
constexpr double PROJECTION_TOL = 0.01;
constexpr double NORMAL_TOL = 1e-6;

void turn_over(GCO_Block* block, const GCO_Brep* b, int first, int count)
{
    for (int i = first; i < first + count; ++i) {
        GCO_Face* f = brep_face(block, b->faceid[i]);
        if (f) f->dirn = -f->dirn;
    }
}

// The orientation values of the data, two per word from the given word on.
bool orientation_values(const unsigned char* data, long long bytes, int from, int count,
                        std::vector<int>* out)
{
    // The first face of a pair is read from the word exceeding 255, the second from its being odd:
    // 256 gives 1 and -1, 257 gives 1 and 1, and 1 gives -1 and 1.
    for (int i = 0; i < count; ++i) {
        const long long at = 2LL * (from + i / 2);
        if (at + 2 > bytes) return false;
        const int word = be_int16_v4(data + at);
        out->push_back(i % 2 == 0 ? (word > FIRST_OF_PAIR_ALONG ? 1 : -1)
                                  : (word % 2 != 0 ? 1 : -1));
    }
    return true;
}

} // namespace

int check_volume_shell_data(GCO_Block* block, int brep, const unsigned char* data, long long bytes)
{
    const GCO_Brep* b = brep_record<GCO_Brep>(block, brep, GCO_BREP);
    if (!b || !data || bytes < 2) return -1;
    const int n = be_int16_v4(data);
    if (n != b->nshells || 2LL * (n + 1) > bytes) return -1;
    int total = 0;
    for (int k = 0; k < n; ++k) {
        if (be_int16_v4(data + 2 * (k + 1)) != b->nfaces[k]) return -2;
        total += b->nfaces[k];
    }
    std::vector<int> value;
    if (!orientation_values(data, bytes, (n / ORIENTATION_WORD_GROUP) * ORIENTATION_WORD_GROUP + 4,
                            total, &value))
        return -1;
    for (int k = 0, first = 0; k < n; first += b->nfaces[k], ++k) {
        // The first face sets what the rest of its shell must match, so a shell that disagrees
        // throughout is turned over while one odd face ends the check. Shells turned over before
        // that stay turned. A slot without a face counts as disagreeing.
        bool agrees_first = true;
        for (int i = first; i < first + b->nfaces[k]; ++i) {
            const GCO_Face* f = brep_face(block, b->faceid[i]);
            const bool agrees = f && value[i] * f->dirn > 0;
            if (i == first)
                agrees_first = agrees;
            else if (agrees != agrees_first)
                return b->faceid[i];
        }
        if (!agrees_first) turn_over(block, b, first, b->nfaces[k]);
    }
    return 0;
}

namespace {

// One edge use of a loop at the vertex it starts from.
struct Use {
    // T follows the curve's own parameter, whichever way the loop runs, while leaves has the sign
    // corrected to point away from the vertex. At the vertex of largest x a straight edge cannot
    // leave towards larger x, so the flattest edges are those with leaves nearest 0.
    int edge = 0, curve = 0, direction = 1;
    Vec3 T{0, 0, 0};
    double leaves = 0.0; // x of the unit tangent leaving the vertex
};

bool unit_tangent(GCO_Block* block, int curve, double at, Vec3* T)
{
    double out[6];
    if (!brep_is_curve(block, curve) ||
        eval_curve_pts_derivs(block->gco_data, curve, 1, &at, 1, out) != 0) {
        print_error_message("Error: in evaluating edge curve for volume check\n");
        print_error_message("gco id of curve is %d\n", curve);
        return false;
    }
    *T = Vec3{out[3], out[4], out[5]};
    vec_normalise(T);
    return true;
}

// The use of slot k leaving its start vertex, and the previous use of the
// loop (one null edge stepped over) arriving there.
bool uses_at(GCO_Block* block, const GCO_Face* f, int s, int n, int k, Use* own, Use* previous)
{
    const GCO_Edge* e = brep_edge(block, f->edgeptr[k]);
    own->edge = f->edgeptr[k];
    own->curve = e->curvid;
    own->direction = f->direction[k] > 0 ? 1 : -1;
    if (!unit_tangent(block, own->curve, own->direction > 0 ? 0.0 : 1.0, &own->T)) return false;
    own->leaves = own->direction > 0 ? own->T.x : -own->T.x;
    // Steps back one slot and wraps inside the loop: with s = 4 and n = 3, slot 4 is preceded by
    // slot 6.
    int p = s + (k - s + n - 1) % n;
    if (f->edgeptr[p] <= 0) p = s + (p - s + n - 1) % n;
    const GCO_Edge* pe = brep_edge(block, f->edgeptr[p]);
    if (!pe) {
        *previous = *own;
        return true;
    }
    previous->edge = f->edgeptr[p];
    previous->curve = pe->curvid;
    previous->direction = f->direction[p] > 0 ? 1 : -1;
    if (!unit_tangent(block, previous->curve, previous->direction > 0 ? 1.0 : 0.0, &previous->T))
        return false;
    previous->leaves = previous->direction > 0 ? -previous->T.x : previous->T.x;
    return true;
}

// The x of the face's normal at the vertex, times its sense (*found false
// without a normal). 0, or -1 when the vertex cannot be projected.
int face_normal_x(GCO_Block* block, const GCO_Face* f, const Vec3& at, bool* found, double* x)
{
    *found = false;
    const double P[3] = {at.x, at.y, at.z};
    double result[9], uv[2] = {0, 0};
    if (!brep_is_surface(block, f->surfid) ||
        project_point_to_surface(P, block->gco_data, f->surfid, PROJECTION_TOL, 0, 1, result, uv) !=
            0) {
        print_error_message("Error: in evaluating face normal for volume check\n");
        print_error_message("gco id of surface is %d\n", f->surfid);
        return -1;
    }
    // Parallel or vanishing surface derivatives, as at a pole, are no failure: found stays false
    // and visit_use falls back on the edge tangents.
    Vec3 N;
    if (vec_cross_unit(Vec3{result[3], result[4], result[5]}, Vec3{result[6], result[7], result[8]},
                       &N, NORMAL_TOL) == 0) {
        *found = true;
        *x = N.x * f->dirn;
    }
    return 0;
}

struct Extreme {
    bool any = false;
    int vertex = -1;
    double x = 0.0;
    int best_edge = 0;
    double best = 0.0, second = 0.0, measure = 0.0;
};

// A use at the extreme vertex met again: the measure of the flattest pair.
void compare_use(Extreme& m, const Use& own, const Use& prev, double candidate)
{
    // On a cube, a side face met first at the extreme vertex gives best 0, second -1 and measure
    // 0. The end face shares the best edge and its other edge also leaves with 0, which beats -1,
    // so the measure becomes that face's normal x, 1 or -1, and the sign is decided.
    if (own.edge == m.best_edge) {
        if (prev.leaves > m.second) {
            m.second = prev.leaves;
            m.measure = candidate;
        }
    } else if (prev.edge == m.best_edge) {
        if (own.leaves > m.second) {
            m.second = own.leaves;
            m.measure = candidate;
        }
    } else {
        // The two tests run in turn so that the larger value ends as best: with best -0.5, own
        // -0.3 and prev -0.1, own is taken first, then prev replaces it and own becomes second.
        if (own.leaves > m.best) {
            m.best_edge = own.edge;
            m.best = own.leaves;
            m.second = prev.leaves;
            m.measure = candidate;
        }
        if (prev.leaves > m.best) {
            m.best_edge = prev.edge;
            m.best = prev.leaves;
            m.second = own.leaves;
            m.measure = candidate;
        }
    }
}

int visit_use(GCO_Block* block, const GCO_Face* f, int s, int n, int k, Extreme& m)
{
    const GCO_Edge* e = brep_edge(block, f->edgeptr[k]);
    if (!e) return 0;
    const int v = f->direction[k] > 0 ? e->vertid[0] : e->vertid[1];
    const GCO_Vertex* vertex = brep_vertex(block, v);
    if (!vertex) return 0;
    // Only a strictly larger x moves the extreme, so among vertices of equal x the first one met
    // is kept, and later uses count only if they start from that same vertex.
    const bool further = !m.any || vertex->org.x > m.x;
    if (!further && v != m.vertex) return 0;
    Use own, prev;
    if (!uses_at(block, f, s, n, k, &own, &prev)) return -1;
    bool found = false;
    double normal_x = 0.0;
    if (face_normal_x(block, f, vertex->org, &found, &normal_x) != 0) return -1;
    if (further) {
        m = Extreme{true, v, vertex->org.x};
        const bool own_best = own.leaves >= prev.leaves;
        m.best_edge = own_best ? own.edge : prev.edge;
        m.best = own_best ? own.leaves : prev.leaves;
        m.second = own_best ? prev.leaves : own.leaves;
        m.measure = found ? normal_x : 0.0;
        return 0;
    }
    double candidate = normal_x;
    if (!found) {
        Vec3 c{0, 0, 0};
        vec_cross(own.T, prev.T, &c);
        // The direction signs turn both tangents to leave the vertex, and their cross product
        // times the face's sense takes the place of the missing normal.
        candidate = f->dirn * own.direction * (-prev.direction) * c.x;
    }
    compare_use(m, own, prev, candidate);
    return 0;
}

} // namespace

int check_volume_orientation(GCO_Block* block, int brep)
{
    const GCO_Brep* b = brep_record<GCO_Brep>(block, brep, GCO_BREP);
    if (!b || b->nshells < 1 || !b->nfaces || !b->faceid) return 0;
    Extreme m;
    for (int i = 0; i < b->nfaces[0]; ++i) {
        const GCO_Face* f = brep_face(block, b->faceid[i]);
        for (int d = 0, s = 0; f && d < f->ndom; s += f->nedges[d], ++d)
            for (int k = s; k < s + f->nedges[d]; ++k)
                if (f->edgeptr[k] > 0 && visit_use(block, f, s, f->nedges[d], k, m) != 0) return -1;
    }
    // At the largest x an outward normal cannot point towards smaller x, so a negative measure
    // means the shell is inside out. A measure of 0, also left when no vertex was found, changes
    // nothing.
    if (m.measure < 0) turn_over(block, b, 0, b->nfaces[0]);
    return 0;
}

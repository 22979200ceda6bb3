#include "parasolid/prep/small_features/short_edge_thin_faces.h"

#include <algorithm>
#include <cstdlib>
#include <unordered_set>

#include "fixer/core/topology_edit_log.h"
#include "gco/store/curve_records.h"
#include "geometry/brep/edge_collapse.h"
#include "geometry/brep/edge_params.h"
#include "geometry/brep/vertex_position.h"
#include "geometry/curves/curve_edit.h"
#include "geometry/curves/curve_eval.h"
#include "geometry/curves/curve_inversion.h"
#include "geometry/curves/record_conversions.h"
#include "maths/vecmath.h"
#include "geometry/topology/fixer_access.h"
#include "geometry/topology/topology_edits.h"
#include "runtime/messages.h"

namespace {

// The short-edge test: the fraction of the curve's range between samples, and the tolerance of
// the kept vertex's move (times x).
constexpr double QUARTER = 0.25;
constexpr int QUARTER_SAMPLES = 3;
constexpr double VERTEX_MOVE_FRACTION = 0.1;
// The thinness test: steps per span beyond a pcurve's degree, and for other curves; how far the
// other curve's range is narrowed at each end; the projection tolerance and the allowance on x.
constexpr int PCURVE_EXTRA_STEPS = 3;
constexpr int OTHER_CURVE_STEPS = 10;
constexpr double RANGE_NARROWING = 0.005;
constexpr double PROJECTION_TOL = 1e-9;
constexpr double THIN_ALLOWANCE = 1.01;
// Sample placement shared with the two-edge merge of short edges against vertex tolerances.
constexpr double END_PULL = 0.0001;
constexpr double LAST_STEP_FRACTION = 0.666;

// --- Removals, logged while the topology edit log is on

void log_and_clear(GCO_Block* block, int id, int flag)
{
    const int type = fixer_slot_type(block, id);
    if (type <= 0) return;
    if (topology_edit_log_on == 1) log_topology_edit(id, block->gco_data[id].he_id, flag, type);
    clear_gco_entity(block->gco_data, id);
}

void clear_edge_with_curve(GCO_Block* block, int edge_id)
{
    const GCO_Edge* edge = fixer_edge(block, edge_id);
    if (edge == nullptr) return;
    log_and_clear(block, edge->curvid, TOPOLOGY_EDIT_CLEARED);
    log_and_clear(block, edge_id, TOPOLOGY_EDIT_CLEARED);
}

void clear_face_with_surface(GCO_Block* block, int brep_id, int face_id)
{
    const GCO_Face* face = fixer_face(block, face_id);
    if (face == nullptr) return;
    // Out of the list of the shell that holds it, so every other shell keeps its own faces.
    remove_face_from_solid_list(block, brep_id, face_id);
    log_and_clear(block, face->surfid, TOPOLOGY_EDIT_CLEARED);
    log_and_clear(block, face_id, TOPOLOGY_EDIT_CLEARED);
}

void drop_edge_from_vertices(GCO_Block* block, const GCO_Edge* edge, int edge_id)
{
    for (int k = 0; k < 2; ++k)
        if (GCO_Vertex* v = fixer_vertex(block, edge->vertid[k]))
            remove_edge_from_vertex(v, edge_id);
}

// --- The thinness test of one curve against another

// The range a curve's own parameters run over: a string's from its first to its last point
// (its evaluation and projection count segments), other kinds' as curve_param_range gives it.
int own_param_range(GCO_Block* block, int curve_id, double* start, double* end)
{
    if (fixer_slot_type(block, curve_id) == GCO_STRING) {
        const auto* s = static_cast<const GCO_String*>(block->gco_data[curve_id].entity);
        if (s->nsections < 1 || s->sections == nullptr || s->sections[0].npts < 2) return -1;
        *start = 0.0;
        *end = s->sections[0].npts - 1.0;
        return 0;
    }
    return curve_param_range(block->gco_data, curve_id, start, end);
}

// The base values and steps per span of a curve: a pcurve's distinct knots and its degree + 3,
// else its range ends and 10.
bool base_values(GCO_Block* block, int curve_id, std::vector<double>* base, int* g)
{
    base->clear();
    const auto* pc = fixer_record<GCO_Pcurve>(block, curve_id, GCO_PCURVE);
    if (pc != nullptr && pc->knots != nullptr && pc->npoints + pc->degree - 1 >= 2) {
        int count = 0;
        double* knots =
            distinct_knot_values(pc->knots, pc->npoints + pc->degree - 1, pc->degree, &count);
        if (knots != nullptr) base->assign(knots, knots + count);
        std::free(knots);
        *g = pc->degree + PCURVE_EXTRA_STEPS;
        if (base->size() >= 2) return true;
        base->clear();
    }
    double start = 0.0, end = 0.0;
    if (own_param_range(block, curve_id, &start, &end) != 0) return false;
    *base = {start, end};
    if (pc == nullptr) *g = OTHER_CURVE_STEPS;
    return true;
}

// Every sample of curve a lies within 1.01 x of curve b, and some project strictly inside b's
// range narrowed by 0.5 % at each end.
bool runs_along(GCO_Block* block, int a, int b, double x)
{
    std::vector<double> params;
    if (!thin_face_curve_samples(block, a, &params)) return false;
    std::vector<double> points(3 * params.size());
    if (eval_curve_pts(block->gco_data, a, static_cast<int>(params.size()), params.data(), 0,
                       points.data()) != 0)
        return false;
    double b0 = 0.0, b1 = 0.0;
    if (own_param_range(block, b, &b0, &b1) != 0) return false;
    b0 += RANGE_NARROWING * (b1 - b0);
    b1 -= RANGE_NARROWING * (b1 - b0);
    void* other = block->gco_data[b].entity;
    const int other_type = fixer_slot_type(block, b);
    int inside = 0;
    for (size_t i = 0; i < params.size(); ++i) {
        double foot[3], t = 0.0, d = 0.0;
        if (project_point_to_curve_by_kind(other, other_type, &points[3 * i], PROJECTION_TOL, foot,
                                           &t, &d) != 0 ||
            d > THIN_ALLOWANCE * x)
            return false;
        if (t > b0 && t < b1) ++inside;
    }
    return inside > 0;
}

// --- The merge of a thin face

// F was the body's last face: it goes with its edges, their curves, its vertices and surface.
void remove_last_face(GCO_Block* block, int brep_id, int face_id)
{
    const GCO_Face* face = fixer_face(block, face_id);
    for (int k = 0; k < 2; ++k) {
        const int edge_id = face->edgeptr[k];
        const GCO_Edge* edge = fixer_edge(block, edge_id);
        if (edge == nullptr) continue;
        drop_edge_from_vertices(block, edge, edge_id);
        for (int end = 0; end < 2; ++end) {
            const GCO_Vertex* v = fixer_vertex(block, edge->vertid[end]);
            if (v != nullptr && v->ncurves == 0)
                log_and_clear(block, edge->vertid[end], TOPOLOGY_EDIT_REMOVED);
        }
        clear_edge_with_curve(block, edge_id);
    }
    clear_face_with_surface(block, brep_id, face_id);
}

// The entry of N that names e0 names e1 instead, with the sense carried across F. False, and N
// unchanged, when no entry names e0 or one already names e1.
bool hand_edge_to_neighbour(GCO_Block* block, const GCO_Face* F, int n_id, int e0, int e1)
{
    GCO_Face* N = fixer_face(block, n_id);
    if (N == nullptr) return false;
    const int total = static_cast<int>(face_entry_count(N));
    const int* first = std::find(N->edgeptr, N->edgeptr + total, e0);
    if (first == N->edgeptr + total) return false;
    const int at = static_cast<int>(first - N->edgeptr);
    for (int k = 0; k < total; ++k)
        if (k != at && N->edgeptr[k] == e1) return false;
    N->edgeptr[at] = e1;
    N->direction[at] = -(F->direction[0] * F->direction[1] * N->direction[at]);
    return true;
}

// e1 gives up F; an edge left with no face is taken off its vertices (its record stays).
void release_second_edge(GCO_Block* block, GCO_Edge* edge1, int e1, int face_id)
{
    if (edge1->faceid[0] == face_id) edge1->faceid[0] = edge1->faceid[1];
    edge1->faceid[1] = -1;
    edge1->nface = 1;
    if (edge1->faceid[0] == -1) drop_edge_from_vertices(block, edge1, e1);
}

bool first_shell_nearly_empty(GCO_Block* block, int brep_id)
{
    const GCO_Brep* brep = fixer_solid(block, brep_id);
    return brep != nullptr && brep->nshells >= 1 && brep->nfaces[0] < 2;
}

// --- The short-edge scan

// The start of a shell's faces in the brep's face list.
int shell_start(const GCO_Brep* brep, int shell)
{
    int start = 0;
    for (int s = 0; s < shell; ++s) start += std::max(brep->nfaces[s], 0);
    return start;
}

int shell_position(const GCO_Brep* brep, int shell, int face_id)
{
    const int start = shell_start(brep, shell);
    for (int p = 0; p < brep->nfaces[shell]; ++p)
        if (brep->faceid[start + p] == face_id) return p;
    return -1;
}

// An edge between two faces is examined from the face that uses it forwards; an edge of one face
// from it whatever its sense.
bool examined(GCO_Block* block, const GCO_Face* face, int entry)
{
    const GCO_Edge* edge = fixer_edge(block, face->edgeptr[entry]);
    return edge != nullptr && (face->direction[entry] * face->dirn > 0 || edge->nface == 1);
}

// Shorter than x: the vertices' distance, then the distance from the start of the curve of the
// points at a quarter, a half and three quarters of it, up to the first that reaches beyond x.
bool edge_is_short(GCO_Block* block, int edge_id, double x)
{
    const GCO_Edge* edge = fixer_edge(block, edge_id);
    const GCO_Vertex* v0 = fixer_vertex(block, edge->vertid[0]);
    const GCO_Vertex* v1 = fixer_vertex(block, edge->vertid[1]);
    if (v0 == nullptr || v1 == nullptr) return false;
    double length = distance3(v0->org, v1->org);
    if (length >= x) return false;
    double range[2], s = 0.0, step = QUARTER;
    int mode = 1;
    if (get_edge_curve_params(block, edge_id, range) == 0) {
        s = range[0];
        step = (range[1] - range[0]) * QUARTER;
        mode = 0;
    }
    double start[3], point[3];
    if (eval_curve_pts(block->gco_data, edge->curvid, 1, &s, mode, start) != 0) return true;
    for (int k = 1; k <= QUARTER_SAMPLES; ++k) {
        const double t = s + k * step;
        if (eval_curve_pts(block->gco_data, edge->curvid, 1, &t, mode, point) != 0) continue;
        length = distance3(point, start);
        if (length > x) break;
    }
    return length < x;
}

// Collapses the edge into its end vertex, places that vertex and tests the faces it bounded for
// thinness. 0, or -1 when the collapse fails (reported; nothing changed).
int collapse_short_edge(GCO_Block* block, int brep_id, int edge_id, double x)
{
    const GCO_Edge* edge = fixer_edge(block, edge_id);
    const int gone = edge->vertid[0], kept = edge->vertid[1];
    const Vec3 p0 = fixer_vertex(block, gone)->org, p1 = fixer_vertex(block, kept)->org;
    const int named = std::clamp(static_cast<int>(edge->nface), 0, 2);
    const int faces[2] = {named > 0 ? edge->faceid[0] : -1, named > 1 ? edge->faceid[1] : -1};
    if (collapse_edge(block, edge_id, gone) != 0) {
        print_error_message("Error in deletion of short edge %d\n", edge_id);
        return -1;
    }
    if (fixer_vertex(block, kept) != nullptr &&
        fix_vertex_position(block, kept, VERTEX_MOVE_FRACTION * x) != 0)
        fixer_vertex(block, kept)->org =
            Vec3{(p0.x + p1.x) / 2, (p0.y + p1.y) / 2, (p0.z + p1.z) / 2};
    for (int face_id : faces) {
        const GCO_Face* f = fixer_face(block, face_id);
        if (f != nullptr && f->ndom == 1 && f->nedges[0] == 2)
            remove_thin_two_edge_face(block, brep_id, face_id, x);
    }
    return 0;
}

// Where the scan goes on after faces may have gone: at the first face that followed the scanned
// one, is still in the shell and was not scanned yet (the shell's end when none is). A shell that
// lists a face twice has it scanned once: going back to its first place would scan for ever.
int next_position(const GCO_Brep* brep, int shell, const std::vector<int>& following,
                  const std::unordered_set<int>& scanned)
{
    for (int id : following) {
        if (scanned.count(id) != 0) continue;
        const int p = shell_position(brep, shell, id);
        if (p >= 0) return p;
    }
    return brep->nfaces[shell];
}

// Scans the face at position pos of the shell: the position to scan next, or -1 when the brep's
// record has gone. Faces may go while it runs (the scanned one among them, or others before or
// after it); the scan then goes on at the first face that followed it and is still there, so no
// face is skipped or scanned twice. While the scanned face stays, all its entries are examined.
int scan_face(GCO_Block* block, int brep_id, int shell, int pos, double x,
              std::unordered_set<int>* scanned)
{
    const GCO_Brep* brep = fixer_solid(block, brep_id);
    const int start = shell_start(brep, shell);
    const int face_id = brep->faceid[start + pos];
    scanned->insert(face_id);
    const std::vector<int> following(brep->faceid + start + pos + 1,
                                     brep->faceid + start + brep->nfaces[shell]);
    int domain = 0, j = 0;
    for (;;) {
        const GCO_Face* face = fixer_face(block, face_id);
        if (face == nullptr || shell_position(brep, shell, face_id) < 0 || domain >= face->ndom)
            break;
        if (j >= face->nedges[domain]) {
            ++domain;
            j = 0;
            continue;
        }
        int entry = j;
        for (int d = 0; d < domain; ++d) entry += face->nedges[d];
        const int edge_id = face->edgeptr[entry];
        const int loop_entries = face->nedges[domain];
        if (edge_id > 0 && examined(block, face, entry) && edge_is_short(block, edge_id, x) &&
            collapse_short_edge(block, brep_id, edge_id, x) == 0) {
            brep = fixer_solid(block, brep_id);
            if (brep == nullptr) return -1;
            face = fixer_face(block, face_id);
            // The entry went from the loop: the one now in its place is examined next.
            if (face != nullptr && domain < face->ndom && face->nedges[domain] < loop_entries)
                continue;
        }
        ++j;
    }
    return next_position(brep, shell, following, *scanned);
}

} // namespace

std::vector<double> two_edge_sample_params(const std::vector<double>& base, int g)
{
    std::vector<double> s;
    const double s0 = (1 - END_PULL) * base[0] + END_PULL * base[1];
    s.push_back(s0);
    s.push_back(s0 + (base[1] - s0) / (3.0 * g));
    double step = 0.0;
    for (size_t j = 1; j < base.size(); ++j) {
        step = (base[j] - (j == 1 ? s0 : base[j - 1])) / g;
        for (int k = 1; k < g; ++k) s.push_back(s.back() + step);
        s.push_back(base[j]);
    }
    s.back() = s[s.size() - 2] + LAST_STEP_FRACTION * step;
    const size_t last = base.size() - 1;
    s.push_back((1 - END_PULL) * base[last] + END_PULL * base[last - 1]);
    return s;
}

bool thin_face_curve_samples(GCO_Block* block, int curve_id, std::vector<double>* params)
{
    std::vector<double> base;
    int g = OTHER_CURVE_STEPS;
    if (!base_values(block, curve_id, &base, &g)) return false;
    *params = two_edge_sample_params(base, g);
    return true;
}

int remove_thin_two_edge_face(GCO_Block* block, int brep_id, int face_id, double x)
{
    const GCO_Face* F = fixer_face(block, face_id);
    if (F == nullptr || F->ndom > 1 || F->nedges[0] != 2) return 0;
    const int e0 = F->edgeptr[0], e1 = F->edgeptr[1];
    // A face of two uses of one edge is a seam, not two edges side by side.
    if (e0 <= 0 || e1 <= 0 || e0 == e1) return 0;
    GCO_Edge* edge0 = fixer_edge(block, e0);
    GCO_Edge* edge1 = fixer_edge(block, e1);
    if (edge0 == nullptr || edge1 == nullptr) return 0;
    if (!runs_along(block, edge0->curvid, edge1->curvid, x) ||
        !runs_along(block, edge1->curvid, edge0->curvid, x))
        return 0;

    const int n_id = edge0->faceid[0] != face_id ? edge0->faceid[0] : edge0->faceid[1];
    if (n_id == face_id) return 0;
    if (n_id < 0 && first_shell_nearly_empty(block, brep_id)) {
        remove_last_face(block, brep_id, face_id);
        return 0;
    }
    if (n_id < 0) {
        release_second_edge(block, edge1, e1, face_id);
    } else {
        if (!hand_edge_to_neighbour(block, F, n_id, e0, e1)) return 0;
        edge1->faceid[edge1->faceid[0] == face_id ? 0 : 1] = n_id;
    }
    for (int k = 0; k < 2; ++k)
        if (GCO_Vertex* v = fixer_vertex(block, edge1->vertid[k])) remove_edge_from_vertex(v, e0);
    clear_edge_with_curve(block, e0);
    clear_face_with_surface(block, brep_id, face_id);
    return 0;
}

int delete_short_edges_with_thin_check(GCO_Block* block, int brep_id, double x)
{
    for (int shell = 0;; ++shell) {
        const GCO_Brep* brep = fixer_solid(block, brep_id);
        if (brep == nullptr || shell >= brep->nshells) return 0;
        std::unordered_set<int> scanned;
        for (int pos = 0;;) {
            brep = fixer_solid(block, brep_id);
            if (brep == nullptr) return 0;
            if (pos >= brep->nfaces[shell]) break;
            pos = scan_face(block, brep_id, shell, pos, x, &scanned);
            if (pos < 0) return 0;
        }
    }
}

int merge_thin_two_edge_faces(GCO_Block* block, int brep_id, double x)
{
    int sum = 0;
    for (int shell = 0;; ++shell) {
        const GCO_Brep* brep = fixer_solid(block, brep_id);
        if (brep == nullptr || shell >= brep->nshells) return sum;
        for (int pos = 0; pos < brep->nfaces[shell];) {
            const int at = shell_start(brep, shell) + pos;
            const int face_id = brep->faceid[at];
            const GCO_Face* f = fixer_face(block, face_id);
            if (f != nullptr && f->ndom == 1 && f->nedges[0] == 2) {
                sum += remove_thin_two_edge_face(block, brep_id, face_id, x);
                brep = fixer_solid(block, brep_id);
                if (brep == nullptr) return sum;
                // The face went: the next one stands where it stood.
                if (pos < brep->nfaces[shell] && brep->faceid[at] != face_id) continue;
            }
            ++pos;
        }
    }
}

/*
 * Measures a face's loops in (u, v) and checks how its edges and a shell's faces hang together.
 * The area path shifts each loop by whole periods, sums the curve integrals with straight joins
 * between them, then corrects the total for closed surfaces and degenerate sides. The result is
 * twice the area with its sign turned: a counterclockwise loop counts negative, a hole positive.
 * The two edge checks walk the same list of neighbouring entries and report or mark on request.
 * The shell check lets the vertices farthest along x, y and z vote on which way the face normals
 * point.
 */
#include "geometry/face_split/face_loop_checks.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "gco/attributes/named_attributes.h"
#include "gco/store/curve_records.h"
#include "gco/store/gco_header.h"
#include "gco/store/topology_records.h"
#include "geometry/brep/face_loops.h"
#include "geometry/curves/curve_trim.h"
#include "geometry/edge_curves/edge_curves.h"
#include "geometry/edge_curves/face_edge_data.h"
#include "maths/vecmath.h"
#include "geometry/surfaces/surface_box.h"
#include "geometry/surfaces/projection/surface_projection.h"
#include "geometry/topology/face_access.h"
#include "runtime/messages.h"

namespace {

// The two line integrals for a loop's area, v du and u dv. Round a closed loop they have the same
// size and opposite sign, which Alignment::sign evens out.
enum { AREA_Y_DX = 1, AREA_X_DY = 2 };
enum { WRAPS_U = 1, WRAPS_V = 2 };
// A degenerate flag of 1 means the low side alone, as the tests in degenerate_side_term show.
constexpr int DEGENERATE_HIGH = 2, DEGENERATE_BOTH = 3;
// A first measure strictly between these bounds is too near zero to settle the sign, so
// measure_generated tries again with other curves: 0.05 is retried, -0.5 is kept.
constexpr double REGENERATE_LOW = -0.001, REGENERATE_HIGH = 0.1;

// Null unless the id is in range and the header carries the type asked for. The cast is unchecked,
// so T has to be the struct that belongs to type.
template <class T>
T* record_of(GCO_Block* block, int id, int type)
{
    if (block == nullptr || id < 0 || id >= block->num_ents) return nullptr;
    GCO_Data& s = block->gco_data[id];
    if (s.header == nullptr || s.header->entity_type != type) return nullptr;
    return static_cast<T*>(s.entity);
}

int entry_count(const GCO_Face* f)
{
    int n = 0;
    for (int d = 0; d < f->ndom; ++d) n += f->nedges[d];
    return n;
}

// Entries of all domains lie in one face-wide array, so a domain starts after the counts before
// it: with nedges {4, 3, 5}, domain 2 starts at entry 7.
int domain_first(const GCO_Face* f, int domain)
{
    int first = 0;
    for (int d = 0; d < domain; ++d) first += f->nedges[d];
    return first;
}

// Points are stored four values apart, relative to origin, which is why a period shift need only
// change the origin. With 3 points the last one starts at index 8. The curve must have passed
// usable().
void curve_ends(const GCO_Pcurve* c, double* start, double* end)
{
    const double* p = c->points;
    const int last = (c->npoints - 1) * 4;
    start[0] = p[0] + c->origin.x;
    start[1] = p[1] + c->origin.y;
    end[0] = p[last] + c->origin.x;
    end[1] = p[last + 1] + c->origin.y;
}

// Twice the trapezoid under the straight segment from a to b. Summed round the counterclockwise
// unit square, AREA_Y_DX gives -2 and AREA_X_DY gives +2.
double join(const double* a, const double* b, int mode)
{
    return mode == AREA_Y_DX ? (b[0] - a[0]) * (a[1] + b[1]) : (a[0] + b[0]) * (b[1] - a[1]);
}

bool usable(const GCO_Pcurve* c)
{
    return c != nullptr && c->points != nullptr && c->npoints > 0;
}

// The loop's first curve start and last curve end.
bool loop_ends(const GCO_Face* f, int domain, double* start, double* end)
{
    const int first = domain_first(f, domain), n = f->nedges[domain];
    bool any = false;
    for (int k = first; k < first + n; ++k) {
        const GCO_Pcurve* c = f->edgecurve[k];
        if (!usable(c)) continue;
        double s[2], e[2];
        curve_ends(c, s, e);
        if (!any) start[0] = s[0], start[1] = s[1];
        end[0] = e[0], end[1] = e[1];
        any = true;
    }
    return any;
}

// What the measure needs to know of the surface. box_term is twice the box's area, to match the
// doubled loop sums.
struct Surface_Facts {
    int uclosed = 0, vclosed = 0, udeg = 0, vdeg = 0;
    UvBox box{};
    double box_term() const { return 2.0 * (box.umax - box.umin) * (box.vmax - box.vmin); }
    // Closed all round: both ways, or one way with both sides of the other degenerate.
    bool whole() const
    {
        return (uclosed && vclosed) || (uclosed && vdeg == DEGENERATE_BOTH) ||
               (vclosed && udeg == DEGENERATE_BOTH);
    }
};

// The integral used for all loops of the face, the sign that brings it to the common convention,
// and which loops run once round the surface.
struct Alignment {
    int mode = AREA_Y_DX;
    double sign = 1.0;
    std::vector<int> wraps; // per domain: 1 u, 2 v, 0 none
    int wrap_count = 0;
};

Alignment align_domains(GCO_Face* f, const Surface_Facts& s)
{
    Alignment a;
    a.wraps.assign(static_cast<size_t>(f->ndom), 0);
    const int closed = (s.uclosed ? 1 : 0) + (s.vclosed ? 1 : 0);
    int last = 0;
    auto align = [&](int d) {
        last = align_loop_uv_period(f, d, s.uclosed, s.vclosed, s.udeg, s.vdeg, s.box);
        if (last > 0) {
            a.wraps[static_cast<size_t>(d)] = last;
            ++a.wrap_count;
        }
    };
    // With no closed direction nothing is shifted or counted as wrapping; every loop will be
    // closed, so either integral serves.
    if (closed == 0) {
        last = s.udeg > 0 ? WRAPS_V : WRAPS_U;
    } else if (closed == 1) {
        align(0);
        const int first = last;
        // Every loop is aligned, not the first alone: a band round the surface has two loops
        // that each wrap once, and the one not known to wrap would be closed across the band,
        // cancelling its own contribution and leaving the band's sign to the order of its loops.
        for (int d = 1; d < f->ndom; ++d) align(d);
        // Unless one direction is degenerate at both sides, the closed direction picks the
        // integral. Otherwise the result of the last loop aligned stands.
        if (s.udeg != DEGENERATE_BOTH && s.vdeg != DEGENERATE_BOTH)
            last = s.vclosed ? WRAPS_V : first;
    } else {
        for (int d = 0; d < f->ndom; ++d) align(d);
    }
    a.mode = last == WRAPS_V ? AREA_X_DY : AREA_Y_DX;
    a.sign = last == WRAPS_V ? -1.0 : 1.0;
    return a;
}

// A loop that wraps once round a surface with a degenerate side is closed
// along that side.
double degenerate_side_term(const GCO_Face* f, const Surface_Facts& s, const Alignment& a)
{
    // Called with a single wrapping loop, so the first one found decides. The direction it runs in
    // tells which side the face reaches; if that side is not degenerate the term is 0.
    for (int d = 0; d < f->ndom; ++d) {
        const int w = a.wraps[static_cast<size_t>(d)];
        double start[2], end[2];
        if (w == 0 || !loop_ends(f, d, start, end)) continue;
        const UvBox& b = s.box;
        if (w == WRAPS_U && s.vdeg > 0) {
            // For a box with u from 0 to 6 and vmax 1, a loop at v = 0.5 running up in u sums to
            // 6. The way back along vmax adds 2 * 1 * (0 - 6) = -12, and the total of -6 is minus
            // twice the 3 between loop and side.
            if (end[0] > start[0] && s.vdeg >= DEGENERATE_HIGH)
                return 2.0 * a.sign * b.vmax * (b.umin - b.umax);
            if (end[0] < start[0] && s.vdeg != DEGENERATE_HIGH)
                return 2.0 * a.sign * b.vmin * (b.umax - b.umin);
        } else if (w == WRAPS_V && s.udeg >= 1) {
            if (end[1] < start[1] && s.udeg > 1) return 2.0 * a.sign * b.umax * (b.vmax - b.vmin);
            if (end[1] > start[1] && s.udeg != DEGENERATE_HIGH)
                return 2.0 * a.sign * b.umin * (b.vmin - b.vmax);
        }
        return 0.0;
    }
    return 0.0;
}

// Shifts curve origins through align_domains, so the caller must restore them or discard the
// curves.
double measure(GCO_Face* f, const Surface_Facts& s)
{
    const Alignment a = align_domains(f, s);
    const bool closed = s.uclosed || s.vclosed;
    double value = 0.0;
    bool negative = false;
    for (int d = 0; d < f->ndom; ++d) {
        // A wrapping loop stays open, since a join back across the period would cancel it. For a
        // band with u from 0 to 6, the loop at v = 1 running up gives 12 and the one at v = 3
        // running down gives -36: together -24, minus twice the band's 12.
        const int close = closed && a.wraps[static_cast<size_t>(d)] > 0 ? 0 : 1;
        double area = 0.0;
        loop_uv_area(f, d, close, a.mode, &area);
        value += a.sign * area;
        if (a.sign * area < 0.0) negative = true;
    }
    // A total at or below zero already has the sign of a bounded region. A positive one means the
    // loops go round what is left out, so the rest of the surface is brought in below.
    if (value <= 0.0) return value;
    if (s.whole()) {
        // On a 2 by 1 box the term is 4; a clockwise hole of area 0.5 gives 1, and 1 - 4 = -3 is
        // minus twice the 1.5 that remains. In the one-way closed case each wrapping loop takes
        // off half the term instead, and without wraps nothing is taken off if some loop was
        // negative.
        if (s.uclosed && s.vclosed)
            value -= s.box_term();
        else if (a.wrap_count > 0)
            value -= 0.5 * s.box_term() * a.wrap_count;
        else if (!negative)
            value -= s.box_term();
    } else if (a.wrap_count == 1 && (s.udeg > 0 || s.vdeg > 0)) {
        value += degenerate_side_term(f, s, a);
    }
    return value;
}

// One stored curve is enough for the face to be measured on its own curves; entries without one
// are bridged by joins.
bool has_curves(const GCO_Face* f)
{
    if (f->edgecurve == nullptr) return false;
    const int n = entry_count(f);
    for (int k = 0; k < n; ++k)
        if (f->edgecurve[k] != nullptr) return true;
    return false;
}

// Measures on curves made for the measure (method 1, or the alternate one).
int measure_generated(GCO_Block* block, int face_id, const Surface_Facts& s, double* area)
{
    GCO_Face* f = record_of<GCO_Face>(block, face_id, GCO_FACE);
    if (regenerate_face_edge_data(block, face_id) != 0 || f->edgecurve == nullptr) {
        free_face_uv_curves(f);
        return -1;
    }
    *area = measure(f, s);
    free_face_uv_curves(f);
    // The second measure replaces the first only if the alternate curves can be made; otherwise
    // the first stands.
    if (*area > REGENERATE_LOW && *area < REGENERATE_HIGH &&
        generate_face_edge_data_alt(block, face_id) == 0) {
        *area = measure(f, s);
        free_face_uv_curves(f);
    }
    return 0;
}

// Edge ids start above 0: an entry of 0 or less holds no edge, and a negative one names a vertex.
bool edge_ok(GCO_Block* block, int id)
{
    return id > 0 && record_of<GCO_Edge>(block, id, GCO_EDGE) != nullptr;
}

} // namespace

int loop_uv_area(const GCO_Face* face, int domain, int close, int mode, double* area)
{
    *area = 0.0;
    if (face == nullptr || domain < 0 || domain >= face->ndom || face->edgecurve == nullptr)
        return -1;
    const int first = domain_first(face, domain), n = face->nedges[domain];
    double first_start[2] = {0, 0}, previous_end[2] = {0, 0};
    bool any = false;
    for (int k = first; k < first + n; ++k) {
        GCO_Pcurve* c = face->edgecurve[k];
        // A skipped entry leaves previous_end as it was, so the next join spans the gap in a
        // straight line.
        if (!usable(c)) continue;
        double integral = 0.0, start[2], end[2];
        if (pcurve_area_integral(c, mode, &integral) == 0) *area += integral;
        curve_ends(c, start, end);
        if (any)
            *area += join(previous_end, start, mode);
        else
            first_start[0] = start[0], first_start[1] = start[1];
        previous_end[0] = end[0], previous_end[1] = end[1];
        any = true;
    }
    // With close set, the loop is shut from its last end to its first start. If no curve was
    // usable the area stays 0 and the call still succeeds.
    if (any && close) *area += join(previous_end, first_start, mode);
    return 0;
}

int compute_face_uv_area(GCO_Block* block, int face_id, double* area)
{
    *area = 0.0;
    GCO_Face* f = record_of<GCO_Face>(block, face_id, GCO_FACE);
    if (f == nullptr) return -1;
    Surface_Facts s;
    if (check_surface_closed(block->gco_data, f->surfid, &s.uclosed, &s.vclosed, &s.box) != 0)
        return -1;
    UvBox ignored;
    surface_degenerate_flags_default(block->gco_data, f->surfid, &s.udeg, &s.vdeg, &ignored);
    // A face without loops covers its whole surface, which has a finite measure only when the
    // surface is closed all round; then it is minus the full box term, the sign of a bounded
    // region.
    if (f->ndom <= 0 || f->nedges == nullptr || (f->ndom == 1 && f->nedges[0] <= 0)) {
        if (!s.whole()) return -1;
        *area = -s.box_term();
        return 0;
    }
    if (!has_curves(f)) return measure_generated(block, face_id, s, area);
    // Alignment shifts curve origins by whole periods; they are put back.
    const int n = entry_count(f);
    std::vector<Vec3> origins(static_cast<size_t>(n));
    for (int k = 0; k < n; ++k)
        if (f->edgecurve[k] != nullptr) origins[static_cast<size_t>(k)] = f->edgecurve[k]->origin;
    *area = measure(f, s);
    for (int k = 0; k < n; ++k)
        if (f->edgecurve[k] != nullptr) f->edgecurve[k]->origin = origins[static_cast<size_t>(k)];
    return 0;
}

namespace {

struct Loop_Pair {
    int previous, current; // face-wide entries
};

// Every entry with an edge and its predecessor in the loop, when that is
// another entry holding an edge.
std::vector<Loop_Pair> loop_pairs(GCO_Block* block, const GCO_Face* f)
{
    std::vector<Loop_Pair> pairs;
    for (int d = 0, first = 0; d < f->ndom; first += f->nedges[d], ++d) {
        const int last = first + f->nedges[d] - 1;
        for (int k = first; k <= last; ++k) {
            int previous = -1;
            // Entries without an edge form no pair, and neither does an edge that is its own
            // predecessor, as in a loop of one edge.
            if (!edge_ok(block, f->edgeptr[k])) continue;
            if (find_previous_loop_edge(f, k, d, first, last, &previous) != 0 || previous == k)
                continue;
            if (!edge_ok(block, f->edgeptr[previous])) continue;
            pairs.push_back({previous, k});
        }
    }
    return pairs;
}

// The reversal that would join the two entries, by their ends as used.
void suggest_reversal(int face_id, int a, int ps, int pe, int b, int cs, int ce)
{
    // Called when pe differs from cs; the first match wins. With a running 1 to 2: b from 1 to 3
    // asks for a to be reversed, b from 3 to 2 for b, and b from 3 to 1 for both. If no ends
    // match, only the error is printed.
    print_error_message("#AMSG4  Face %d edge %d to %d vertex connectivity error\n", face_id, a, b);
    if (ps == cs)
        print_info_message("#AMSG4     Reverse edge %d to achieve vertex connectivity\n", a);
    else if (pe == ce)
        print_info_message("#AMSG4     Reverse edge %d to achieve vertex connectivity\n", b);
    else if (ps == ce)
        print_info_message("#AMSG4     Reverse edges %d and %d to achieve vertex connectivity\n", a,
                           b);
}

} // namespace

// Counts the places where an edge, taken in its direction of use, does not end at the vertex where
// the next one starts. The return value is 0 even when errors are counted; -1 means the face was
// not found, and count is then left unwritten.
int check_face_vertex_connectivity(GCO_Block* block, int face_id, int mode, int* count)
{
    GCO_Face* f = record_of<GCO_Face>(block, face_id, GCO_FACE);
    if (f == nullptr) return -1;
    *count = 0;
    for (const Loop_Pair& p : loop_pairs(block, f)) {
        const int a = f->edgeptr[p.previous], b = f->edgeptr[p.current];
        const GCO_Edge* pe = record_of<GCO_Edge>(block, a, GCO_EDGE);
        const GCO_Edge* ce = record_of<GCO_Edge>(block, b, GCO_EDGE);
        const int pd = f->direction[p.previous], cd = f->direction[p.current];
        if (loop_end_vertex(pe, pd) == loop_start_vertex(ce, cd)) continue;
        *count += 1;
        if (mode & LOOP_CHECK_REPORT)
            suggest_reversal(face_id, a, loop_start_vertex(pe, pd), loop_end_vertex(pe, pd), b,
                             loop_start_vertex(ce, cd), loop_end_vertex(ce, cd));
        if (mode & LOOP_CHECK_MARK) {
            // Each edge of the pair is marked with the id of the other, so the break can be found
            // from both sides.
            add_named_int_attribute(block->gco_data, a, ATTR_EDGE_CONNECTIVITY_ERROR,
                                    ATTR_EDGE_CONNECTIVITY_ERROR_NAME, b);
            add_named_int_attribute(block->gco_data, b, ATTR_EDGE_CONNECTIVITY_ERROR,
                                    ATTR_EDGE_CONNECTIVITY_ERROR_NAME, a);
        }
    }
    return 0;
}

// Counts an edge that directly follows itself in a loop. Entries 7, 4, 4, 9 give one; an edge used
// twice with others between, as a seam is, gives none.
int check_face_edge_adjacency(GCO_Block* block, int face_id, int mode, int* count)
{
    *count = 0;
    GCO_Face* f = record_of<GCO_Face>(block, face_id, GCO_FACE);
    if (f == nullptr) return -1;
    for (const Loop_Pair& p : loop_pairs(block, f)) {
        const int e = f->edgeptr[p.current];
        if (f->edgeptr[p.previous] != e) continue;
        *count += 1;
        if (mode & LOOP_CHECK_REPORT)
            print_info_message("#AMSG4  Face %d edge %d used twice in adjacent positions\n",
                               face_id, e);
        if (mode & LOOP_CHECK_MARK)
            for (int twice = 0; twice < 2; ++twice)
                add_named_int_attribute(block->gco_data, e, ATTR_EDGE_ADJACENCY,
                                        ATTR_EDGE_ADJACENCY_NAME, e);
    }
    return 0;
}

namespace {

constexpr double PROJECT_TOL = 1e-5;
// Starting value of the search for a maximum. A vertex at or below it on an axis is not taken, and
// best keeps the caller's -1 if none lies above.
constexpr double EXTREME_START = -1000000.0;
enum { AXES = 3 };

double coordinate(const Vec3& v, int axis)
{
    return axis == 0 ? v.x : axis == 1 ? v.y : v.z;
}

// The vertices with the largest x, y and z among the ends of the edges that
// name a face of the shell first, and the vertices of its vertex loops.
void extreme_vertices(GCO_Block* block, const std::vector<int>& faces, int* best)
{
    double top[AXES] = {EXTREME_START, EXTREME_START, EXTREME_START};
    auto consider = [&](int v) {
        const GCO_Vertex* vx = record_of<GCO_Vertex>(block, v, GCO_VERTEX);
        if (vx == nullptr) return;
        for (int a = 0; a < AXES; ++a)
            if (coordinate(vx->org, a) > top[a]) top[a] = coordinate(vx->org, a), best[a] = v;
    };
    for (int face_id : faces) {
        const GCO_Face* f = record_of<GCO_Face>(block, face_id, GCO_FACE);
        const int n = entry_count(f);
        for (int k = 0; k < n; ++k) {
            const int e = f->edgeptr[k];
            // A negative entry is a vertex loop, holding the vertex id with its sign turned.
            if (e < 0) consider(-e);
            const GCO_Edge* edge = e > 0 ? record_of<GCO_Edge>(block, e, GCO_EDGE) : nullptr;
            // An edge shared by two faces is looked at from the first face it names, which spares
            // a second visit.
            if (edge == nullptr || edge->faceid[0] != face_id) continue;
            consider(edge->vertid[0]);
            consider(edge->vertid[1]);
        }
    }
}

// The face normal component along the axis at the vertex, times dirn; false
// when the projection or the normal fails.
bool normal_component(GCO_Block* block, int face_id, const Vec3& at, int axis, double* value)
{
    const GCO_Face* f = record_of<GCO_Face>(block, face_id, GCO_FACE);
    const double p[3] = {at.x, at.y, at.z};
    // The projection gives the foot with its two derivatives (9 values).
    double d[9], uv[2] = {0, 0};
    if (project_point_to_surface(p, block->gco_data, f->surfid, PROJECT_TOL, 0, 1, d, uv) != 0)
        return false;
    Vec3 n;
    // The unit normal is the cross product of the two derivatives; dirn then turns it to the side
    // the face uses. Parallel or vanishing derivatives give no normal, and the face is left out of
    // the vote.
    if (vec_cross_unit({d[3], d[4], d[5]}, {d[6], d[7], d[8]}, &n, PROJECT_TOL) != 0) return false;
    *value = coordinate(n, axis) * f->dirn;
    return true;
}

// The vote of one extreme vertex: the face at it whose normal leans most along the axis.
int vertex_vote(GCO_Block* block, int vertex_id, int axis, const std::vector<int>& faces)
{
    // At the vertex farthest along an axis, an outward normal leans towards that axis, so the sign
    // of the strongest component is the vote. Components 0.2 and -0.9 give -1. Each face of the
    // shell is asked once, though several edges at the vertex may share it.
    const GCO_Vertex* v = record_of<GCO_Vertex>(block, vertex_id, GCO_VERTEX);
    if (v == nullptr) return 0;
    double best = 0.0;
    std::vector<int> visited;
    for (int k = 0; v->edgelist != nullptr && k < v->ncurves; ++k) {
        const GCO_Edge* e = record_of<GCO_Edge>(block, v->edgelist[k], GCO_EDGE);
        for (int side = 0; e != nullptr && side < 2; ++side) {
            const int face = e->faceid[side];
            if (std::find(faces.begin(), faces.end(), face) == faces.end() ||
                std::find(visited.begin(), visited.end(), face) != visited.end())
                continue;
            visited.push_back(face);
            double c = 0.0;
            if (normal_component(block, face, v->org, axis, &c) && std::fabs(c) > std::fabs(best))
                best = c;
        }
    }
    if (std::fabs(best) <= 0.0) return 0;
    return best > 0.0 ? 1 : -1;
}

} // namespace

// Outward becomes 1 when the normals point out of the shell and -1 when they point in, by majority
// of up to three votes: 1, 1, -1 gives 1. A tie such as 1, -1, 0 leaves 0 and returns -1, the same
// code as for a bad id or shell.
int check_brep_face_orientation(GCO_Block* block, int id, int shell, int* outward)
{
    *outward = 0;
    const GCO_Brep* b = record_of<GCO_Brep>(block, id, GCO_BREP);
    if (b == nullptr || b->complet != 0 || shell < 0 || shell >= b->nshells) return -1;
    // Faces of all shells lie in one list: with nfaces {6, 4}, shell 1 takes entries 6 to 9.
    int first = 0;
    for (int s = 0; s < shell; ++s) first += b->nfaces[s];
    std::vector<int> faces(b->faceid + first, b->faceid + first + b->nfaces[shell]);
    int best[AXES] = {-1, -1, -1};
    extreme_vertices(block, faces, best);
    int sum = 0;
    for (int a = 0; a < AXES; ++a)
        if (best[a] >= 0) sum += vertex_vote(block, best[a], a, faces);
    *outward = sum > 0 ? 1 : sum < 0 ? -1 : 0;
    return sum == 0 ? -1 : 0;
}

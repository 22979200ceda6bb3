#include "geometry/face_split/face_split_domains.h"

#include <cmath>
#include <cstdlib>
#include <vector>

#include "gco/store/curve_records.h"
#include "gco/store/topology_records.h"
#include "geometry/brep/face_self_intersection.h"
#include "geometry/curves/curve_inversion.h"
#include "geometry/curves/curve_trim.h"
#include "geometry/edge_curves/edge_curves.h"
#include "geometry/edge_curves/face_edge_data.h"
#include "geometry/surfaces/surface_box.h"
#include "geometry/topology/face_positions.h"

namespace {

// ---- self-intersection

// The parameter window of an edge on its curve: the ends of its segment list,
// each replaced by its vertex's foot on the curve when that can be had.
bool edge_window(GCO_Block* block, const GCO_Edge* edge, const Curve_Segment_List* list,
                 Param_Window* window)
{
    const int curve = edge_curve_id(block, edge);
    if (curve < 0 || !list || list->count < 1 || !list->segments) return false;
    window->lo = list->segments[0].t0;
    window->hi = list->segments[list->count - 1].t1;
    for (int k = 0; k < 2; ++k) {
        const GCO_Vertex* v = fixer_vertex(block, edge->vertid[k]);
        if (!v) continue;
        const double P[3] = {v->org.x, v->org.y, v->org.z};
        double foot[3], t, d;
        if (project_point_to_curve(block->gco_data, curve, P, foot, &t, &d) == 0)
            (k == 0 ? window->lo : window->hi) = t;
    }
    return true;
}

struct Edge_Pair {
    Curve_Segment_List *l1, *l2;
    const GCO_Edge *e1, *e2;
    Param_Window G, D;
    double L, M;                // 5 % of each window as it was first taken
    int s1, e1_end, s2, e2_end; // the shared-end flags
    bool skip;
};

// Narrows the windows at one pair of shared ends (end sides +1 start, -1
// end): to where the curves separate, by 5 % when that is not found; the pair
// is skipped when the curves stay together. `narrow_first` takes 5 % off
// before the search as well.
void separate_at(Edge_Pair* p, int side1, int side2, double c, bool narrow_first)
{
    double* g = side1 > 0 ? &p->G.lo : &p->G.hi;
    double* h = side2 > 0 ? &p->D.lo : &p->D.hi;
    const double dg = side1 * p->L, dh = side2 * p->M;
    if (narrow_first) {
        *g += dg;
        *h += dh;
    }
    double tg = 0.0, th = 0.0;
    int status = 0;
    if (find_shared_vertex_separation(p->l1, p->l2, side1, side2, c, p->G, p->D, &tg, &th,
                                      &status) != 0 ||
        status < 2) {
        *g += dg;
        *h += dh;
    } else if (status == 3) {
        p->skip = true;
    } else {
        *g = tg;
        *h = th;
    }
}

// The windows of the pair narrowed at the vertices the two edges share.
void separate_shared_ends(Edge_Pair* p, double c)
{
    const int32_t* a = p->e1->vertid;
    const int32_t* b = p->e2->vertid;
    if (a[0] == b[0]) {
        p->s1 = p->s2 = 1;
        separate_at(p, 1, 1, c, false);
    } else if (a[0] == b[1]) {
        p->s1 = p->e2_end = 1;
        separate_at(p, 1, -1, c, false);
    }
    if (!(p->D.lo <= p->D.hi) || p->skip) return;
    if (a[1] == b[1]) {
        p->e1_end = p->e2_end = 1;
        separate_at(p, -1, -1, c, false);
    } else if (a[1] == b[0]) {
        p->e1_end = p->s2 = 1;
        separate_at(p, -1, 1, c, true);
    }
}

// One pair of edges: the search within the narrowed windows and its report.
// 0 with *result set when the pair was searched, else 1.
int search_edge_pair(GCO_Block* block, int face_id, Edge_Pair* p, double c, int* result)
{
    if (!edge_window(block, p->e1, p->l1, &p->G) || !edge_window(block, p->e2, p->l2, &p->D))
        return 1;
    p->L = 0.05 * (p->G.hi - p->G.lo);
    p->M = 0.05 * (p->D.hi - p->D.lo);
    separate_shared_ends(p, c);
    if (!(p->D.lo <= p->D.hi) || p->skip) return 1;
    intersect_segment_lists(p->l1, p->l2, p->G, p->D, c);
    *result = report_face_intersections(p->l1, p->s1, p->s2, p->e1_end, p->e2_end, p->G, p->D,
                                        block, face_id, p->e1->curvid, p->e2->curvid, c);
    return 0;
}

} // namespace

int check_face_self_intersection(GCO_Block* block, int face_id, Curve_Segment_List** lists,
                                 double c)
{
    const GCO_Face* face = fixer_face(block, face_id);
    const int n = face_position_count(face);
    if (n < 2 || !lists) return 0;
    // The lists go one per edge position, in order.
    std::vector<int> list_of(n, -1);
    for (int i = 0, k = 0; i < n; ++i)
        if (face->edgeptr[i] > 0) list_of[i] = k++;
    int result = 0;
    for (int i = 0; i < n - 1; ++i) {
        const GCO_Edge* e1 = position_edge(block, face, i);
        if (!e1) continue;
        for (int j = i + 1; j < n; ++j) {
            const GCO_Edge* e2 = position_edge(block, face, j);
            if (!e2) continue;
            Edge_Pair p{
                lists[list_of[i]], lists[list_of[j]], e1, e2, {}, {}, 0, 0, 0, 0, 0, 0, false};
            search_edge_pair(block, face_id, &p, c, &result);
        }
    }
    return result;
}

namespace {

// ---- split domains

// The integration of one candidate: mode 1 (y dx) or 2 (x dy) with its sign,
// and the surface's closure and box.
struct Area_Frame {
    int mode = 1;
    double sign = 1.0;
    int uclosed = 0, vclosed = 0;
    UvBox box{};
};

struct Sub_Loop {
    double area = 0.0;
    bool wraps = false;
    int first_edge = 0; // 0 until an edge with a curve is met
};

void curve_ends(const GCO_Pcurve* pc, double* start, double* end)
{
    const double* p0 = pc->points;
    const double* p1 = pc->points + 4 * (pc->npoints - 1);
    start[0] = p0[0] + pc->origin.x;
    start[1] = p0[1] + pc->origin.y;
    end[0] = p1[0] + pc->origin.x;
    end[1] = p1[1] + pc->origin.y;
}

// The straight join from (ue, ve) to (us, vs) in the frame's mode.
double join_term(const Area_Frame& f, const double* e, const double* s)
{
    return f.mode == 1 ? (s[1] + e[1]) * (s[0] - e[0]) : (s[1] - e[1]) * (s[0] + e[0]);
}

// The signed area the positions enclose, closed back to the start unless the
// loop wraps round a closed direction.
Sub_Loop sub_loop_area(const GCO_Face* face, const std::vector<int>& positions, const Area_Frame& f)
{
    Sub_Loop out;
    double first[2] = {0, 0}, last[2] = {0, 0};
    bool any = false;
    for (int pos : positions) {
        GCO_Pcurve* pc = face->edgecurve[pos];
        if (!pc || pc->npoints < 1 || !pc->points) continue;
        double s[2], e[2], area = 0.0;
        curve_ends(pc, s, e);
        if (pcurve_area_integral(pc, f.mode, &area) == 0) out.area += f.sign * area;
        if (any)
            out.area += f.sign * join_term(f, last, s);
        else
            first[0] = s[0], first[1] = s[1];
        if (out.first_edge == 0 && face->edgeptr[pos] > 0) out.first_edge = face->edgeptr[pos];
        last[0] = e[0];
        last[1] = e[1];
        any = true;
    }
    if (!any) return out;
    out.wraps = (f.uclosed && std::fabs(first[0] - last[0]) > 0.5 * (f.box.umax - f.box.umin)) ||
                (f.vclosed && std::fabs(first[1] - last[1]) > 0.5 * (f.box.vmax - f.box.vmin));
    if (!out.wraps) out.area += f.sign * join_term(f, last, first);
    return out;
}

bool face_has_curves(const GCO_Face* face)
{
    return face->edgecurve && face->edgecurve[0];
}

struct Split_Search {
    GCO_Block* block;
    int face_id;
    GCO_Face* face;
    std::vector<int> listed; // pairs: position, start vertex
    bool generated = false;
};

// The closure, box and integration mode for one candidate, the (u,v) curves
// built first when the face has none. 0, or -1.
int candidate_frame(Split_Search* s, Area_Frame* f)
{
    if (!face_has_curves(s->face)) {
        // Whatever gets built is freed again, also after a failure.
        s->generated = true;
        if (regenerate_face_edge_data(s->block, s->face_id) != 0) return -1;
    }
    if (fixer_face_surface(s->block, s->face_id) < 0 ||
        check_surface_closed(s->block->gco_data, s->face->surfid, &f->uclosed, &f->vclosed,
                             &f->box) != 0)
        return -1;
    int ucode = 0, vcode = 0;
    UvBox degenerate_box{};
    surface_degenerate_flags_default(s->block->gco_data, s->face->surfid, &ucode, &vcode,
                                     &degenerate_box);
    if ((f->uclosed || f->vclosed) &&
        align_loop_uv_period(s->face, 0, f->uclosed, f->vclosed, ucode, vcode, f->box) == 2) {
        f->mode = 2;
        f->sign = -1.0;
    }
    return 0;
}

// Whether the four edges entering and leaving the two passes are distinct.
bool four_distinct_edges(const Split_Search& s, int j, int k)
{
    const int count = static_cast<int>(s.listed.size() / 2);
    auto edge = [&](int l) { return s.face->edgeptr[s.listed[2 * l]]; };
    const int ids[4] = {edge(j == 0 ? count - 1 : j - 1), edge(j), edge(k - 1), edge(k)};
    for (int x = 0; x < 4; ++x)
        for (int y = x + 1; y < 4; ++y)
            if (ids[x] == ids[y]) return false;
    return true;
}

// The candidate at listed passes j < k through one vertex: 1 when the outer
// loop splits there, 0 when not, -1 on failure.
int test_candidate(Split_Search* s, int j, int k, int* second_edge, int* first_edge)
{
    Area_Frame f;
    if (candidate_frame(s, &f) != 0) return -1;
    const int pj = s->listed[2 * j], pk = s->listed[2 * k];
    const int last = loop_entry_count(s->face, 0) - 1;
    std::vector<int> one, two;
    for (int p = pj; p < pk; ++p) one.push_back(p);
    for (int p = pk; p <= last; ++p) two.push_back(p);
    for (int p = 0; p < pj; ++p) two.push_back(p);
    const Sub_Loop a1 = sub_loop_area(s->face, one, f), a2 = sub_loop_area(s->face, two, f);
    if (a1.first_edge == 0 || a2.first_edge == 0) return 0;
    const bool split = (a2.wraps && a1.area < 0.0) || (a1.wraps && a2.area < 0.0) ||
                       (!a1.wraps && !a2.wraps && a1.area * a2.area > 0.0);
    if (!split) return 0;
    *second_edge = a2.first_edge;
    *first_edge = a1.first_edge;
    return 1;
}

} // namespace

void free_face_split_work(int* work, GCO_Face* face, int generated)
{
    std::free(work);
    if (generated != 1 || !face || !face->edgecurve) return;
    const int n = face_position_count(face);
    for (int i = 0; i < n; ++i)
        if (face->edgecurve[i]) free_pcurve(&face->edgecurve[i]);
}

int find_face_split_domains(GCO_Block* block, int face_id, int* second_edge, int* first_edge,
                            int* vertex)
{
    GCO_Face* face = fixer_face(block, face_id);
    const int count = loop_entry_count(face, 0);
    if (count < 2) return 0;
    Split_Search s{block, face_id, face, {}, false};
    for (int p = 0; p < count; ++p)
        if (const GCO_Edge* e = position_edge(block, face, p)) {
            s.listed.push_back(p);
            s.listed.push_back(position_start_vertex(face, p, e));
        }
    const int listed = static_cast<int>(s.listed.size() / 2);
    int result = 0;
    for (int k = 1; k < listed && result == 0; ++k)
        for (int j = 0; j < k && result == 0; ++j) {
            if (s.listed[2 * j + 1] != s.listed[2 * k + 1] || !four_distinct_edges(s, j, k))
                continue;
            result = test_candidate(&s, j, k, second_edge, first_edge);
            if (result == 1) *vertex = s.listed[2 * k + 1];
        }
    if (s.generated) free_face_split_work(nullptr, face, 1);
    return result;
}

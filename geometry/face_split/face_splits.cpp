#include "geometry/face_split/face_splits.h"

#include <cmath>
#include <cstdlib>
#include <vector>

#include "gco/store/curve_records.h"
#include "gco/store/gco_header.h"
#include "gco/store/topology_records.h"
#include "geometry/curves/curve_edit.h"
#include "geometry/face_split/face_split_work.h"
#include "geometry/face_split/iso_line_edge_cuts.h"
#include "geometry/face_split/split_internal_domains.h"
#include "geometry/face_split/split_outer_domains.h"
#include "geometry/face_split/split_slots.h"
#include "geometry/surfaces/surface_box.h"
#include "geometry/topology/face_access.h"
#include "runtime/messages.h"

namespace {

// Tolerance factors of the side test when a curve seems to cross the line.
constexpr double kSideRetries[] = {10.0, 100.0, 1000.0, 10000.0};

enum Side_State { BELOW, ON, ABOVE };

} // namespace

int edge_side_of_iso_line(const GCO_Pcurve* pc, int e, double c, double tol, int* side,
                          int* on_line)
{
    if (!pc || !pc->points || pc->npoints < 1 || (e != 1 && e != 2)) return -1;
    const int ie = e - 1, n = pc->npoints;
    const double o = e == 1 ? pc->origin.x : pc->origin.y;
    auto x = [&](int k) { return o + pc->points[4 * k + ie]; };
    Side_State state = x(0) < c - tol ? BELOW : (x(0) < c + tol ? ON : ABOVE);
    for (int k = 1; k < n; ++k) {
        if (x(k) < c - tol) {
            if (state == ABOVE) return -1;
            state = BELOW;
        } else if (x(k) > c + tol) {
            if (state == BELOW) return -1;
            state = ABOVE;
        }
    }
    *on_line = state == ON ? 1 : 0;
    if (state != ON) {
        *side = state == BELOW ? kSideLow : kSideHigh;
        return 0;
    }
    // along the line: the side whose boundary runs that way
    const int io = 2 - e;
    const bool rising = pc->points[4 * (n - 1) + io] > pc->points[io];
    *side = e == 1 ? (rising ? kSideLow : kSideHigh) : (rising ? kSideHigh : kSideLow);
    return 0;
}

namespace {

// Step 2 of the sort: every entry's side. false after the message.
bool classify_entries(const GCO_Face* f, Iso_Split_Work& w, double tol)
{
    for (int s = 0; s < w.n; ++s) {
        const GCO_Pcurve* pc = f->edgecurve ? f->edgecurve[s] : nullptr;
        int side = 0, on_line = 0;
        bool found = edge_side_of_iso_line(pc, w.e, w.c, tol, &side, &on_line) == 0;
        for (double factor : kSideRetries)
            if (!found)
                found = edge_side_of_iso_line(pc, w.e, w.c, tol * factor, &side, &on_line) == 0;
        if (!found) {
            print_error_message("Error in face identification for edges\n");
            return false;
        }
        w.edge_side[s] = side;
    }
    return true;
}

// The start (end 0) or end (end 1) (u, v) of an entry's curve.
void entry_end(const GCO_Face* f, int s, int end, double* uv)
{
    double ends[6] = {0, 0, 0, 0, 0, 0};
    pcurve_end_points(f->edgecurve[s], ends);
    uv[0] = ends[3 * end];
    uv[1] = ends[3 * end + 1];
}

// Step 4 of the sort over one domain: how the ends of its entries join. *on_line tells whether a
// join lies on the line, *failed whether a change of side happens off it.
void join_domain(const GCO_Face* f, int first, int count, Iso_Split_Work& w, double tol,
                 bool* on_line, bool* failed)
{
    const int ie = w.e - 1, along = 2 - w.e;
    int prev = first + count - 1;
    double P[2], S[2];
    entry_end(f, prev, 1, P);
    for (int s = first; s < first + count; ++s) {
        entry_end(f, s, 0, S);
        if (w.edge_side[s] == w.edge_side[prev]) {
            w.curvends[2 * s] = -prev;
            w.curvends[2 * prev + 1] = -s;
        } else if (!(std::fabs(S[ie] - w.c) <= tol && std::fabs(P[ie] - w.c) <= tol)) {
            print_error_message("Error in sort of iso split face edges\n");
            *failed = true;
        } else {
            w.curvends[2 * s] = kEndOnLine;
            w.curvends[2 * prev + 1] = kEndOnLine;
            w.curveuv[2 * s] = S[along];
            w.curveuv[2 * prev + 1] = P[along];
            *on_line = true;
        }
        prev = s;
        entry_end(f, s, 1, P);
    }
}

} // namespace

int sort_iso_split_face_edges(GCO_Block* block, int face_id, int* num_ents, int e, double c,
                              double tol, int* n_new, int** new_ids)
{
    *n_new = 0;
    *new_ids = nullptr;
    const GCO_Face* f = block_face(block, face_id);
    if (!f || (e != 1 && e != 2)) return -1;
    Iso_Split_Work w;
    w.e = e, w.c = c, w.n = face_entry_total(f);
    w.edge_side.assign((size_t)w.n, 0);
    w.curvends.assign(2 * (size_t)w.n, kEndUnset);
    w.curveuv.assign(2 * (size_t)w.n, kEndUvUnset);
    w.visits.assign((size_t)w.n, 0);
    if (!classify_entries(f, w, tol)) return -1;
    bool on_line = false, failed = false;
    for (int d = 0; d < f->ndom; ++d)
        if (f->nedges[d] > 0)
            join_domain(f, face_domain_start(f, d), f->nedges[d], w, tol, &on_line, &failed);
    if (!on_line) return 0;
    if (failed) return -1;
    return assemble_split_faces(block, face_id, num_ents, w, n_new, new_ids);
}

namespace {

bool end_on_line(const Iso_Split_Work& w, int s)
{
    return w.curvends[2 * s] > 0 || w.curvends[2 * s + 1] > 0;
}

// The first entry with an end on the line that no boundary took yet, one below the line first
// when low_first. -1 when there is none.
int next_start(const Iso_Split_Work& w, bool low_first)
{
    for (int s = 0; low_first && s < w.n; ++s)
        if (end_on_line(w, s) && w.edge_side[s] == kSideLow) return s;
    for (int s = 0; s < w.n; ++s)
        if (end_on_line(w, s) && w.visits[s] == 0) return s;
    return -1;
}

// The edges of the old face with their faces, for a failed assembly to put back.
void note_edges(GCO_Block* block, const GCO_Face* f, Split_Journal* j)
{
    for (int s = 0; s < face_entry_total(f); ++s) {
        const auto* edge =
            static_cast<const GCO_Edge*>(block_record(block, f->edgeptr[s], GCO_EDGE));
        if (f->edgeptr[s] > 0 && edge)
            j->edges.push_back(Split_Journal::Edge_Faces{
                f->edgeptr[s], edge->nface, {edge->faceid[0], edge->faceid[1]}});
    }
}

void take_off_vertex(GCO_Block* block, int vertex, int edge)
{
    auto* v = static_cast<GCO_Vertex*>(block_record(block, vertex, GCO_VERTEX));
    if (!v || !v->edgelist) return;
    int kept = 0;
    for (int k = 0; k < v->ncurves; ++k)
        if (v->edgelist[k] != edge) v->edgelist[kept++] = v->edgelist[k];
    v->ncurves = kept;
}

// Everything a failed assembly did, taken back: the old record in the face's slot, the edges'
// faces, the split-line edges off their vertices, the new slots emptied and the counters back.
void undo_assembly(GCO_Block* block, int face_id, GCO_Face* old, const Split_Journal& j,
                   int* num_ents)
{
    GCO_Data& s = block->gco_data[face_id];
    if (s.entity != old) {
        free_face(reinterpret_cast<GCO_Face**>(&s.entity));
        s.entity = old;
    }
    for (const Split_Journal::Edge_Faces& x : j.edges) {
        auto* edge = static_cast<GCO_Edge*>(block_record(block, x.edge, GCO_EDGE));
        edge->nface = x.nface;
        edge->faceid[0] = x.faceid[0];
        edge->faceid[1] = x.faceid[1];
    }
    for (int id : j.line_edges) {
        const auto* edge = static_cast<const GCO_Edge*>(block_record(block, id, GCO_EDGE));
        if (!edge) continue;
        take_off_vertex(block, edge->vertid[0], id);
        take_off_vertex(block, edge->vertid[1], id);
    }
    for (int id : j.slots) empty_slot(block, id);
    block->num_ents = j.block_count_at_start;
    *num_ents = j.next_at_start;
}

// Step 6: a psurface face's curves follow its surface, whose range starts at 0 again.
void shift_face_curves(GCO_Block* block, int id, int e, const double* shift)
{
    GCO_Face* f = block_face(block, id);
    for (int s = 0; f && s < face_entry_total(f); ++s) {
        GCO_Pcurve* pc = f->edgecurve ? f->edgecurve[s] : nullptr;
        if (!pc || !pc->points) continue;
        for (int k = 0; k < pc->npoints; ++k) pc->points[4 * k + e - 1] -= shift[e - 1];
        free_pcurve_eval_data(&pc->eval_cache);
    }
}

// Step 7: the old surface's slot loses its record (keeping header, relations and attributes),
// the old face record goes.
void retire_old(GCO_Block* block, int surface, GCO_Face* old)
{
    GCO_Data& s = block->gco_data[surface];
    free_gco_entity(block->gco_data, surface);
    s.entity = nullptr;
    s.he_id = GCO_ID_NONE;
    if (s.header) s.header->entity_type = GCO_EMPTY;
    free_face(&old);
}

struct Assembly {
    std::vector<int> F, sides;
    std::vector<double> shift; // two per face
    int k = 0;
};

// Steps 2 to 5: the outer domains, then the holes. -1 at the first failure.
int assemble_domains(GCO_Block* block, int face_id, int* num_ents, Iso_Split_Work& w, GCO_Face* old,
                     Split_Journal* j, Assembly* a)
{
    a->F.assign(2 * (size_t)w.n + 1, -1);
    a->sides.assign(2 * (size_t)w.n + 1, 0);
    a->shift.assign(4 * (size_t)w.n + 2, 0.0);
    a->F[0] = 0; // the first face reuses the old face's slot
    for (int start = next_start(w, true); start >= 0 && a->k < 2 * w.n;
         start = next_start(w, false)) {
        if (assemble_split_domain(block, face_id, num_ents, w, start, &a->F[a->k], old, j,
                                  &a->shift[2 * a->k]) != 0)
            return -1;
        a->sides[a->k] = w.edge_side[start];
        a->F[++a->k] = -1;
    }
    for (int s = 0; s < w.n; ++s)
        if (w.visits[s] == 0 && assemble_internal_domain(block, a->F.data(), a->sides.data(), a->k,
                                                         old, w.edge_side.data(), w.visits.data(),
                                                         w.n, s, w.curvends.data()) != 0)
            return -1;
    return 0;
}

} // namespace

int assemble_split_faces(GCO_Block* block, int face_id, int* num_ents, Iso_Split_Work& w,
                         int* n_new, int** new_ids)
{
    *n_new = 0;
    *new_ids = nullptr;
    GCO_Face* old = block_face(block, face_id);
    if (!old) return -1;
    const int old_surface = old->surfid;
    const bool psurface = block_entity_type(block, old_surface) == GCO_PSURFACE;
    Split_Journal j;
    j.next_at_start = *num_ents;
    j.block_count_at_start = block->num_ents;
    note_edges(block, old, &j);
    Assembly a;
    int* ids = nullptr;
    if (assemble_domains(block, face_id, num_ents, w, old, &j, &a) != 0 ||
        (a.k > 1 && !(ids = static_cast<int*>(std::malloc(sizeof(int) * (a.k - 1)))))) {
        undo_assembly(block, face_id, old, j, num_ents);
        return -1;
    }
    for (int i = 0; psurface && i < a.k; ++i)
        shift_face_curves(block, a.F[i], w.e, &a.shift[2 * i]);
    retire_old(block, old_surface, old);
    for (int i = 1; i < a.k; ++i) ids[i - 1] = a.F[i];
    *n_new = a.k - 1;
    *new_ids = ids;
    return 0;
}

int process_split_face(GCO_Block* block, int face_id, int* num_ents, int direction, double value,
                       int* n_new, int** new_ids)
{
    if (n_new) *n_new = 0;
    if (new_ids) *new_ids = nullptr;
    const GCO_Face* f = block_face(block, face_id);
    if (!f || !num_ents || !n_new || !new_ids || (direction != 1 && direction != 2)) return -1;
    UvBox box{};
    if (face_uv_box(f, &box) != 0) return 0;
    const double lo = direction == 1 ? box.umin : box.vmin;
    const double hi = direction == 1 ? box.umax : box.vmax;
    if (value < lo || value > hi) return 0;
    const double tol = std::fmin(5e-6 * (hi - lo), 5e-6);
    if (split_face_edges_at_iso_line(block, face_id, num_ents, direction, value, tol) != 0)
        return -1;
    return sort_iso_split_face_edges(block, face_id, num_ents, direction, value, tol, n_new,
                                     new_ids);
}

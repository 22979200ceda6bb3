// The attachment face of a flange is read with the model rolled back before the flange, so its
// boundary shares no edge with the flange's faces. Re-edging stitches it to them: each of its
// open edges is replaced by the flange open edge joining the same two points, or, when one finds
// no partner, its first loop is rebuilt from the flange's open edges chained by their vertices.
#include <cmath>
#include <vector>

#include "gco/store/entity_dumps.h"
#include "gco/store/gco_block.h"
#include "gco/store/gco_header.h"
#include "gco/store/memory/store_memory.h"
#include "gco/store/topology_records.h"
#include "nx/read/features/flange_feature.h"
#include "nx/read/features/suppression_queries.h"

namespace {

constexpr double VERTEX_TOLERANCE = 1e-6;
// An edge one face uses; a stitched one has two.
constexpr int OPEN_EDGE_FACES = 1;
constexpr int SHARED_EDGE_FACES = 2;

template <typename T>
T* record_at(const GCO_Data* slots, int num_ents, int id, int type)
{
    if (slots == nullptr || id < 0 || id >= num_ents) return nullptr;
    const GCO_Data& s = slots[id];
    if (s.header == nullptr || s.header->entity_type != type) return nullptr;
    return static_cast<T*>(s.entity);
}

GCO_Edge* edge_at(const GCO_Data* slots, int num_ents, int id)
{
    return record_at<GCO_Edge>(slots, num_ents, id, GCO_EDGE);
}
GCO_Face* face_at(const GCO_Data* slots, int num_ents, int id)
{
    return record_at<GCO_Face>(slots, num_ents, id, GCO_FACE);
}
GCO_Vertex* vertex_at(const GCO_Data* slots, int num_ents, int id)
{
    return record_at<GCO_Vertex>(slots, num_ents, id, GCO_VERTEX);
}

bool same_point(const Vec3& a, const Vec3& b)
{
    return std::fabs(a.x - b.x) <= VERTEX_TOLERANCE && std::fabs(a.y - b.y) <= VERTEX_TOLERANCE &&
           std::fabs(a.z - b.z) <= VERTEX_TOLERANCE;
}

int entry_total(const GCO_Face* f)
{
    if (f->nedges == nullptr) return 0;
    int total = 0;
    const int ndom = f->ndom > 0 ? f->ndom : 1;
    for (int d = 0; d < ndom; ++d) total += f->nedges[d] > 0 ? f->nedges[d] : 0;
    return total;
}

// The sense a face gives the edge: its dirn times the direction of the edge's entry in its first
// domain; 1 when the face or the entry cannot be found there.
int owner_sense(const GCO_Data* slots, int num_ents, int face_id, int edge)
{
    const GCO_Face* f = face_at(slots, num_ents, face_id);
    if (f == nullptr || f->nedges == nullptr || f->edgeptr == nullptr || f->direction == nullptr)
        return 1;
    for (int k = 0; k < f->nedges[0] && k < entry_total(f); ++k)
        if (f->edgeptr[k] == edge) return f->dirn * f->direction[k];
    return 1;
}

// What one re-edging works on.
struct Reedge {
    GCO_Data* slots;
    int num_ents;
    int flange_start;
    int attachment_start;
    int face_id = -1;
    GCO_Face* face = nullptr;
    std::vector<int> attachment_open; // k
    std::vector<int> flange_open;     // m
};

bool is_open_edge(const Reedge& r, int id)
{
    const GCO_Edge* e = edge_at(r.slots, r.num_ents, id);
    return e != nullptr && e->nface == OPEN_EDGE_FACES;
}

bool is_attachment_open(const Reedge& r, int id)
{
    for (int a : r.attachment_open)
        if (a == id) return true;
    return false;
}

// The first face from the attachment start and its open edges; false (error written) when the
// face or the edges of its first domain are missing.
bool find_attachment_face(Reedge* r)
{
    for (int id = r->attachment_start; id < r->num_ents && r->face == nullptr; ++id) {
        r->face = face_at(r->slots, r->num_ents, id);
        if (r->face != nullptr) r->face_id = id;
    }
    if (r->face == nullptr || r->face->nedges == nullptr || r->face->nedges[0] <= 0 ||
        r->face->edgeptr == nullptr || r->face->direction == nullptr) {
        print_error_message("Error - Unable to find edges for attached face\n");
        return false;
    }
    for (int id = r->attachment_start; id < r->num_ents; ++id)
        if (is_open_edge(*r, id)) r->attachment_open.push_back(id);
    return true;
}

// The flange's open edges in slot order, at most as many as the attachment face has: one more
// empties both lists, as no stitching can then be right.
void collect_flange_open_edges(Reedge* r)
{
    for (int id = r->flange_start; id < r->attachment_start; ++id) {
        const GCO_Data& s = r->slots[id];
        if (s.header == nullptr) continue;
        if (s.header->entity_type == GCO_FACE && nx_reader_environment.code_debug) {
            print_debug_message("FACE gco id %d\n", id);
            print_face(static_cast<const GCO_Face*>(s.entity));
        }
        if (s.header->entity_type != GCO_EDGE) continue;
        print_read_message("EDGE gco id %d\n", id);
        if (!is_open_edge(*r, id)) continue;
        if (r->flange_open.size() == r->attachment_open.size()) {
            print_error_message("Error - processing edges referencing a single face\n");
            r->flange_open.clear();
            r->attachment_open.clear();
            return;
        }
        r->flange_open.push_back(id);
    }
}

// The face entry that holds the edge, searched over all the face's entries; -1 without.
int entry_of(const GCO_Face* f, int edge)
{
    const int total = entry_total(f);
    for (int k = 0; k < total; ++k)
        if (f->edgeptr[k] == edge) return k;
    return -1;
}

// The flange edge takes the attachment edge's place in the face: both faces now use it.
void take_edge_into_face(Reedge* r, int entry, int d, int direction)
{
    GCO_Edge* e = edge_at(r->slots, r->num_ents, d);
    e->nface = SHARED_EDGE_FACES;
    e->faceid[1] = r->face_id;
    r->face->edgeptr[entry] = d;
    r->face->direction[entry] = direction;
}

// Each attachment open edge replaced by the first flange open edge on the same two points; the
// matching stops at the first without one. True when all were matched.
bool match_by_vertices(Reedge* r)
{
    for (int a : r->attachment_open) {
        int partner = -1;
        for (int d : r->flange_open)
            if (match_edge_by_vertices(r->slots, r->num_ents, a, d) == 1) {
                partner = d;
                break;
            }
        // An open edge of another slot than the face has no entry to take the partner.
        const int entry = partner >= 0 ? entry_of(r->face, a) : -1;
        if (entry < 0) return false;
        const GCO_Edge* e = edge_at(r->slots, r->num_ents, partner);
        take_edge_into_face(r, entry, partner,
                            owner_sense(r->slots, r->num_ents, e->faceid[0], partner));
        r->slots[a].he_id = GCO_ID_NONE;
    }
    return true;
}

} // namespace

int match_edge_by_vertices(const GCO_Data* slots, int num_ents, int a, int b)
{
    const GCO_Edge* ea = edge_at(slots, num_ents, a);
    const GCO_Edge* eb = edge_at(slots, num_ents, b);
    if (ea == nullptr || eb == nullptr) return 0;
    const GCO_Vertex* va[2] = {vertex_at(slots, num_ents, ea->vertid[0]),
                               vertex_at(slots, num_ents, ea->vertid[1])};
    const GCO_Vertex* vb[2] = {vertex_at(slots, num_ents, eb->vertid[0]),
                               vertex_at(slots, num_ents, eb->vertid[1])};
    if (va[0] == nullptr || va[1] == nullptr || vb[0] == nullptr || vb[1] == nullptr) return 0;
    int first = -1, second = -1;
    if (same_point(va[0]->org, vb[0]->org) && same_point(va[1]->org, vb[1]->org))
        first = eb->vertid[0], second = eb->vertid[1];
    else if (same_point(va[0]->org, vb[1]->org) && same_point(va[1]->org, vb[0]->org))
        first = eb->vertid[1], second = eb->vertid[0];
    else
        return 0;
    FEAT_TRACE("INFO : Vertex %d matches vertex %d (and %d matches %d)\n", ea->vertid[0], first,
               ea->vertid[1], second);
    FEAT_TRACE("INFO : Edge %d to be replaced with edge %d\n", a, b);
    return 1;
}

namespace {

// The face's first domain made `count` entries long, its other domains kept after it; the
// entries kept where they were, new ones empty, the (u,v) curves of dropped ones freed. False
// when memory runs out (the face unchanged).
bool resize_first_domain(GCO_Face* f, int count)
{
    const int old_first = f->nedges[0];
    const int rest = entry_total(f) - old_first;
    const size_t total = static_cast<size_t>(count + rest > 0 ? count + rest : 1);
    auto* edges = static_cast<int32_t*>(gco_calloc(total, sizeof(int32_t)));
    auto* directions = static_cast<int32_t*>(gco_calloc(total, sizeof(int32_t)));
    auto* curves = static_cast<GCO_Pcurve**>(gco_calloc(total, sizeof(GCO_Pcurve*)));
    if (edges == nullptr || directions == nullptr || curves == nullptr) {
        gco_free(edges);
        gco_free(directions);
        gco_free(curves);
        return false;
    }
    for (int k = 0; k < count; ++k) {
        const bool kept = k < old_first;
        edges[k] = kept ? f->edgeptr[k] : 0;
        directions[k] = kept ? f->direction[k] : 1;
        curves[k] = kept && f->edgecurve != nullptr ? f->edgecurve[k] : nullptr;
    }
    for (int k = count; k < old_first; ++k)
        if (f->edgecurve != nullptr && f->edgecurve[k] != nullptr) free_pcurve(&f->edgecurve[k]);
    for (int k = 0; k < rest; ++k) {
        edges[count + k] = f->edgeptr[old_first + k];
        directions[count + k] = f->direction[old_first + k];
        curves[count + k] = f->edgecurve != nullptr ? f->edgecurve[old_first + k] : nullptr;
    }
    gco_free(f->edgeptr);
    gco_free(f->direction);
    gco_free(f->edgecurve);
    f->edgeptr = edges;
    f->direction = directions;
    f->edgecurve = curves;
    f->nedges[0] = count;
    return true;
}

bool shares_vertex(const GCO_Edge* a, const GCO_Edge* b)
{
    return a != nullptr && b != nullptr &&
           (a->vertid[0] == b->vertid[0] || a->vertid[0] == b->vertid[1] ||
            a->vertid[1] == b->vertid[0] || a->vertid[1] == b->vertid[1]);
}

// The flange edge placed at a position of the rebuilt loop, its direction against the flange
// face's sense.
void place_in_loop(Reedge* r, int position, int d)
{
    const GCO_Edge* e = edge_at(r->slots, r->num_ents, d);
    const int sense = owner_sense(r->slots, r->num_ents, e->faceid[0], d);
    take_edge_into_face(r, position, d, -sense * r->face->dirn);
}

// The first loop rebuilt from the flange's open edges, each following one that shares a vertex
// with the edge before it; a position no edge follows keeps what it held.
void rebuild_loop(Reedge* r)
{
    if (nx_reader_environment.debug)
        print_warn_message("INFO : Warning - No matching vertices found for attached face\n");
    const int m = static_cast<int>(r->flange_open.size());
    if (!resize_first_domain(r->face, m)) {
        print_error_message("Error - no memory to re-edge face %d\n", r->face_id);
        return;
    }
    std::vector<bool> placed(r->flange_open.size(), false);
    place_in_loop(r, 0, r->flange_open[0]);
    placed[0] = true;
    for (int f = 1; f < m; ++f) {
        const GCO_Edge* before = edge_at(r->slots, r->num_ents, r->face->edgeptr[f - 1]);
        for (size_t j = 1; j < r->flange_open.size(); ++j) {
            if (placed[j] ||
                !shares_vertex(before, edge_at(r->slots, r->num_ents, r->flange_open[j])))
                continue;
            place_in_loop(r, f, r->flange_open[j]);
            placed[j] = true;
            break;
        }
    }
    for (int a : r->attachment_open) r->slots[a].he_id = GCO_ID_NONE;
    for (bool p : placed)
        if (!p) print_error_message("Error - edge matching failed\n");
}

// The vertices no longer count the attachment edges the flange's edges replaced.
void drop_replaced_edges_from_vertices(const Reedge& r)
{
    for (int id = r.flange_start; id < r.num_ents; ++id) {
        GCO_Vertex* v = vertex_at(r.slots, r.num_ents, id);
        if (v == nullptr || v->edgelist == nullptr) continue;
        const int listed = v->ncurves;
        for (int j = 0; j < listed; ++j) {
            if (v->ncurves > 0 && is_attachment_open(r, v->edgelist[j])) --v->ncurves;
            if (v->ncurves == 0)
                print_error_message("INFO : Vertex %d has no edges - invalidated\n", id);
        }
    }
}

} // namespace

int reedge_attached_face(GCO_Data* slots, int* num_ents, int flange_start, int attachment_start)
{
    if (slots == nullptr || num_ents == nullptr || flange_start < 0 ||
        attachment_start < flange_start || attachment_start > *num_ents) {
        print_error_message("Error - Unable to find edges for attached face\n");
        return -1;
    }
    Reedge r{slots, *num_ents, flange_start, attachment_start, -1, nullptr, {}, {}};
    if (!find_attachment_face(&r)) return -1;
    // Nothing to stitch: the face only turns to close the flange.
    if (r.attachment_open.empty()) {
        r.face->dirn = -r.face->dirn;
        return 0;
    }
    collect_flange_open_edges(&r);
    if (r.flange_open.empty() || r.flange_open.size() != r.attachment_open.size())
        print_debug_message("<FEAT> - Info - Mis-match of bad edges for attached face\n");
    // With no flange open edge left to try, the face stays as read, turned.
    if (r.flange_open.empty() || match_by_vertices(&r))
        r.face->dirn = -r.face->dirn;
    else
        rebuild_loop(&r);
    drop_replaced_edges_from_vertices(r);
    if (nx_reader_environment.debug) {
        print_debug_message("INFO : Re-edged face %d ==> \n", r.face_id);
        print_face(r.face);
    }
    return 0;
}

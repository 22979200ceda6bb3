// A face of a brep copied into a block as a one-face open solid.
#include <algorithm>
#include <cstdlib>
#include <vector>

#include "gco/copy/block_copy.h"
#include "gco/store/attributes.h"
#include "gco/store/gco_header.h"
#include "gco/store/topology_records.h"
#include "geometry/edge_curves/face_edge_data.h"
#include "geometry/facets/drivers/face_facet_driver.h"
#include "geometry/topology/brep_topology_check.h"
#include "geometry/topology/entity_list_copy.h"
#include "runtime/messages.h"

namespace {

constexpr int kFixedSlots = 3;

struct Extract {
    GCO_Block* src;
    GCO_Block* dst;
    int refresh;
    int face_id;
    int g = 0, w = 0, layer = 0;
    bool doubles = false;
    std::vector<int> source_edge; // per use: the source entry
    int top = 0;                  // one past the last slot written, for the undoing of a failure

    GCO_Data* s() { return refresh ? dst->gco_data : src->gco_data; }
    int ns() { return refresh ? dst->num_ents : src->num_ents; }
    bool is(int id, int type)
    {
        return id >= 0 && id < ns() && s()[id].header && s()[id].entity &&
               s()[id].header->entity_type == type;
    }
    GCO_Face* face() { return static_cast<GCO_Face*>(s()[face_id].entity); }
    GCO_Header* header(int type, char usage)
    {
        return create_entity_header(GCO_HEADER_FULL, type, layer, 'm', 'y', 'y', usage);
    }
    void claim(int id) { top = std::max(top, id + 1); }
    // The record in slot id under a new header; false, the record freed, when either could not
    // be made (a record without a header has no type to be freed by later).
    bool place(int id, int type, void* record, int he_id, char usage = 'g')
    {
        GCO_Header* h = record ? header(type, usage) : nullptr;
        if (!h) {
            Gco_Free_Routine free_record = gco_free_routine(type);
            if (record && free_record) free_record(&record);
            return false;
        }
        claim(id);
        GCO_Data& d = dst->gco_data[id];
        d.header = h;
        d.entity = record;
        d.he_id = he_id;
        d.tg_id = GCO_ID_NONE;
        return true;
    }
    GCO_Edge* edge(int id) { return static_cast<GCO_Edge*>(dst->gco_data[id].entity); }
};

// -2 unless the face's solid lists it; the layer of that solid.
int check_solid(Extract* x)
{
    const int sid = x->face()->solid;
    if (!x->is(sid, GCO_BREP) && !x->is(sid, GCO_OPEN_SOLID)) return -2;
    const GCO_Brep* b = static_cast<GCO_Brep*>(x->s()[sid].entity);
    const size_t n = brep_face_count(b);
    bool listed = false;
    for (size_t k = 0; k < n && !listed; ++k) listed = b->faceid[k] == x->face_id;
    if (!listed) return -2;
    x->layer = x->s()[sid].header->layer_number;
    return 0;
}

int room(Extract* x)
{
    const GCO_Face* f = x->face();
    const size_t total = face_entry_count(f);
    int need = kFixedSlots;
    for (size_t k = 0; k < total; ++k) need += f->edgeptr[k] != 0 ? (f->edgeptr[k] > 0 ? 3 : 1) : 0;
    if (x->dst->max_ents - x->dst->num_ents < need && expand_gco_block(x->dst, need) != 0) {
        print_error_message("Error in processing - insufficient memory\n");
        return -3;
    }
    return 0;
}

// Solid, face and surface in g .. g + 2.
int fixed_slots(Extract* x)
{
    const int g = x->g;
    GCO_Face* sf = x->face();
    const int32_t nf[1] = {1}, fid[1] = {g + 1};
    const int he = x->s()[x->face_id].he_id;
    if (!x->place(g, GCO_OPEN_SOLID, create_bsolid(GCO_BSOLID_FULL, 1, 1, nf, fid), he, 'n'))
        return -3;
    GCO_Face* f = copy_face(&sf);
    if (!f) return -1;
    f->solid = g;
    f->surfid = g + 2;
    if (!x->place(g + 1, GCO_FACE, f, he)) return -3;
    GCO_Attributes* a = x->s()[x->face_id].attributes;
    if (a) {
        x->dst->gco_data[g + 1].attributes = copy_attributes(&a);
        if (!x->dst->gco_data[g + 1].attributes) return -1;
    }
    const int surf = sf->surfid;
    // gco ids count from 0: a surface in the block's first slot is a surface like any other
    if (surf < 0 || surf >= x->ns() || !x->s()[surf].header || !x->s()[surf].entity) return -1;
    x->claim(g + 2);
    if (copy_gco_data(x->s(), surf, x->dst->gco_data, g + 2) != 0) return -1;
    x->dst->gco_data[g + 2].tg_id = GCO_ID_NONE;
    return 0;
}

// First pass: vertex loops, null edges and edges (each with its curve).
int copy_uses(Extract* x)
{
    GCO_Face* f = static_cast<GCO_Face*>(x->dst->gco_data[x->g + 1].entity);
    const int total = static_cast<int>(face_entry_count(f));
    x->source_edge.assign(f->edgeptr, f->edgeptr + total);
    for (int k = 0; k < total; ++k) {
        const int e = x->source_edge[k];
        if (e == 0) continue;
        if (e < 0) {
            if (!x->is(-e, GCO_VERTEX)) return -1;
            GCO_Vertex* sv = static_cast<GCO_Vertex*>(x->s()[-e].entity);
            GCO_Vertex* v = copy_vertex(&sv);
            if (!v) return -3;
            v->solid = x->g;
            if (!x->place(x->w, GCO_VERTEX, v, x->s()[-e].he_id)) return -3;
            f->edgeptr[k] = -x->w++;
            continue;
        }
        int earlier = -1;
        for (int q = 0; q < k && earlier < 0; ++q)
            if (x->source_edge[q] == e) earlier = q;
        if (earlier >= 0) {
            GCO_Edge* ne = x->edge(f->edgeptr[earlier]);
            ne->nface = 2;
            ne->faceid[1] = x->g + 1;
            f->edgeptr[k] = f->edgeptr[earlier];
            x->doubles = true;
            continue;
        }
        if (!x->is(e, GCO_EDGE)) return -1;
        const GCO_Edge* se = static_cast<GCO_Edge*>(x->s()[e].entity);
        const int c = se->curvid;
        if (c < 0 || c >= x->ns() || !x->s()[c].header || !x->s()[c].entity) return -1;
        const int32_t faces[2] = {x->g + 1, GCO_ID_NONE};
        GCO_Edge* ne = create_edge(GCO_EDGE_FULL, x->w + 1, 1, faces, se->vertid);
        if (!ne) return -1;
        if (!x->place(x->w, GCO_EDGE, ne, x->s()[e].he_id)) return -3;
        x->claim(x->w + 1);
        if (copy_gco_data(x->s(), se->curvid, x->dst->gco_data, x->w + 1) != 0) return -1;
        x->dst->gco_data[x->w + 1].tg_id = GCO_ID_NONE;
        f->edgeptr[k] = x->w;
        x->w += 2;
    }
    return 0;
}

int& use_start(Extract* x, const GCO_Face* f, int k)
{
    return x->edge(f->edgeptr[k])->vertid[f->direction[k] > 0 ? 0 : 1];
}
int& use_end(Extract* x, const GCO_Face* f, int k)
{
    return x->edge(f->edgeptr[k])->vertid[f->direction[k] > 0 ? 1 : 0];
}

// Another already-joined use of the same new edge as position k.
int other_use(const GCO_Face* f, int k, int before, int skip)
{
    for (int q = 0; q < before; ++q)
        if (q != k && q != skip && f->edgeptr[q] == f->edgeptr[k]) return q;
    return -1;
}

bool new_vertex(Extract* x, int id)
{
    return id >= x->g && id < x->w && x->dst->gco_data[id].header &&
           x->dst->gco_data[id].header->entity_type == GCO_VERTEX;
}

int edge_count_in(const GCO_Vertex* v, int e)
{
    int n = 0;
    for (int i = 0; i < v->ncurves; ++i) n += v->edgelist[i] == e;
    return n;
}

// A shared junction of a face with double edges; true when one was used.
bool share_junction(Extract* x, const GCO_Face* f, int k, int p, int done)
{
    const int q = other_use(f, k, done, p);
    if (q >= 0 && new_vertex(x, use_end(x, f, q))) {
        const int v = use_end(x, f, q);
        GCO_Vertex* vx = static_cast<GCO_Vertex*>(x->dst->gco_data[v].entity);
        if (edge_count_in(vx, f->edgeptr[p]) < 2) add_vertex_edge(x->dst, v, f->edgeptr[p]);
        use_end(x, f, p) = v;
        use_start(x, f, k) = v;
        return true;
    }
    const int qp = other_use(f, p, done, p);
    if (qp >= 0 && new_vertex(x, use_end(x, f, p))) {
        const int v = use_end(x, f, p);
        add_vertex_edge(x->dst, v, f->edgeptr[k]);
        use_start(x, f, k) = v;
        return true;
    }
    return false;
}

// The junction vertex at the start of use k, after use p, copied from the source.
int new_junction(Extract* x, const GCO_Face* f, int k, int p)
{
    const GCO_Edge* se = static_cast<GCO_Edge*>(x->s()[x->source_edge[k]].entity);
    const int sv = se->vertid[f->direction[k] > 0 ? 0 : 1];
    if (!x->is(sv, GCO_VERTEX)) return -1;
    GCO_Vertex* src = static_cast<GCO_Vertex*>(x->s()[sv].entity);
    const int cur = f->edgeptr[k], prev = f->edgeptr[p];
    const int32_t list[2] = {cur, prev};
    const int n = src->ncurves == 1 ? 1 : 2;
    GCO_Vertex* v = create_vertex(GCO_VERTEX_FULL, &src->org.x, x->g, n, list);
    const int id = x->w++;
    if (!x->place(id, GCO_VERTEX, v, x->s()[sv].he_id)) return -3;
    if (n == 1 && prev != cur && add_vertex_edge(x->dst, id, prev) != 0)
        print_error_message("Error in addition of vertex to edge\n");
    use_start(x, f, k) = id;
    use_end(x, f, p) = id;
    return 0;
}

// Second pass: the vertices where the edge uses of each domain meet.
int join_uses(Extract* x)
{
    const GCO_Face* f = static_cast<GCO_Face*>(x->dst->gco_data[x->g + 1].entity);
    for (int d = 0, start = 0; d < f->ndom; start += f->nedges[d], ++d) {
        std::vector<int> uses;
        for (int k = start; k < start + f->nedges[d]; ++k)
            if (f->edgeptr[k] > 0) uses.push_back(k);
        for (size_t i = 0; i < uses.size(); ++i) {
            const int k = uses[i], p = uses[(i + uses.size() - 1) % uses.size()];
            if (x->doubles && share_junction(x, f, k, p, k)) continue;
            const int rc = new_junction(x, f, k, p);
            if (rc != 0) return rc;
        }
    }
    return 0;
}

} // namespace

int extract_face_as_brep(GCO_Block* source, int face_id, int refresh, GCO_Block* target,
                         int* brep_id)
{
    *brep_id = GCO_ID_NONE;
    Extract x{source, target, refresh, face_id, 0, 0, 0, false, {}, 0};
    // The face id is checked against the block before its slot is read.
    if (!x.is(face_id, GCO_FACE)) return -1;
    int rc = check_solid(&x);
    if (rc == 0) rc = room(&x);
    if (rc != 0) return rc;
    x.g = x.top = target->num_ents;
    x.w = x.g + kFixedSlots;
    // The checked accessors see the slots being filled; they are counted in once all are made.
    target->num_ents = target->max_ents;
    rc = fixed_slots(&x);
    if (rc == 0) rc = copy_uses(&x);
    if (rc == 0) rc = join_uses(&x);
    if (rc != 0) {
        // A failure takes back every slot it wrote: the target is left as it was (in refresh
        // mode that is the model itself).
        for (int id = x.g; id < x.top; ++id) release_gco_slot(&target->gco_data[id]);
        target->num_ents = x.g;
        return rc;
    }
    target->num_ents = x.w;
    *brep_id = x.g;
    if (check_brep_topology(target, x.g) != 0) print_error_message("Error in topology\n");
    return 0;
}

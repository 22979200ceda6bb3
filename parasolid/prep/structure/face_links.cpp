/*
 * Goes round each loop of one face and carries the vertex where the last edge was left, so that
 * the next edge can be tested to start there. check_face_links seeds that vertex from the loop's
 * last edge, which closes the ring; check_entry tests one edge's links and moves the vertex on.
 * The walk continues after a failure.
 */
#include "parasolid/prep/structure/face_links.h"

#include "gco/store/gco_header.h"
#include "gco/store/topology_records.h"
#include "runtime/messages.h"

namespace {

template <typename T>
const T* record(const GCO_Block* block, int id, int type)
{
    // Callers pass ids as they find them in the records, so the range is tested before gco_data is
    // indexed. Id 0 is let through and judged by its type.
    if (id < 0 || id >= block->num_ents) return nullptr;
    const GCO_Data& s = block->gco_data[id];
    if (s.header == nullptr || s.header->entity_type != type) return nullptr;
    return static_cast<const T*>(s.entity);
}

bool lists(const GCO_Vertex* v, int edge)
{
    for (int k = 0; k < v->ncurves; ++k)
        if (v->edgelist[k] == edge) return true;
    return false;
}

// The vertex where the entry leaves the edge in loop order; 0 when it is no edge.
int exit_vertex(const GCO_Block* block, const GCO_Face* f, int k)
{
    const GCO_Edge* e = record<GCO_Edge>(block, f->edgeptr[k], GCO_EDGE);
    if (e == nullptr) return 0;
    return f->direction[k] > 0 ? e->vertid[1] : e->vertid[0];
}

// The checks of one positive entry; false when any failed.
bool check_entry(const GCO_Block* block, int face_id, const GCO_Face* f, int k, int n,
                 int* previous)
{
    const int id = f->edgeptr[k];
    const GCO_Edge* e = record<GCO_Edge>(block, id, GCO_EDGE);
    if (e == nullptr) {
        print_error_message("Error in face edge entity type\n");
        return false;
    }
    bool ok = true;
    bool names = false;
    for (int j = 0; j < e->nface && j < 2; ++j) names = names || e->faceid[j] == face_id;
    if (!names) {
        print_error_message("Error - face id %d  edge %d (id %d) does not link to face\n", face_id,
                            n, id);
        ok = false;
    }
    for (int j = 0; j < 2; ++j) {
        const int vid = e->vertid[j];
        const GCO_Vertex* v = record<GCO_Vertex>(block, vid, GCO_VERTEX);
        if (vid <= 0) {
            print_error_message("Error - face id %d edge %d (id %d) vertex %d (id %d) invalid\n",
                                face_id, n, id, j, vid);
            ok = false;
        } else if (v == nullptr) {
            print_error_message("Error - face id %d edge %d (id %d) vertex %d invalid\n", face_id,
                                n, id, vid);
            ok = false;
        } else if (!lists(v, id)) {
            print_error_message("Error - face id %d edge %d (id %d) vertex %d does not link to "
                                "edge\n",
                                face_id, n, id, vid);
            ok = false;
        }
    }
    // For an edge with vertices 11 and 12, direction 1 needs *previous to be 11 and leaves 12 in
    // it; direction -1 needs 12 and leaves 11.
    const int start = f->direction[k] > 0 ? e->vertid[0] : e->vertid[1];
    // A mismatch does not hold *previous back: it still moves to this edge's exit, so one break in
    // the ring is reported once.
    if (start != *previous) {
        print_error_message("Error - face id %d edge (id %d) to previous edge vertex linkage "
                            "error\n",
                            face_id, id);
        ok = false;
    }
    *previous = f->direction[k] > 0 ? e->vertid[1] : e->vertid[0];
    return ok;
}

} // namespace

int check_face_links(const GCO_Block* block, int face_id)
{
    const GCO_Face* f = record<GCO_Face>(block, face_id, GCO_FACE);
    if (f == nullptr) return -1;
    bool ok = true;
    int first = 0, n = 0;
    // first grows by nedges[d] before d moves on, also after a continue. n runs on over the loops
    // and counts entries that name no edge too.
    for (int d = 0; d < f->ndom; first += f->nedges[d], ++d) {
        const int count = f->nedges[d];
        if (count < 1) continue;
        int last = first + count - 1;
        // The loop's closing entry may name no edge. For entries 5, 7, 0 last steps from 2 to 1,
        // and the ring is taken up where edge 7 is left.
        if (f->edgeptr[last] <= 0 && count > 1) --last;
        int previous = f->edgeptr[last] > 0 ? exit_vertex(block, f, last) : 0;
        for (int k = first; k < first + count; ++k, ++n)
            if (f->edgeptr[k] > 0 && !check_entry(block, face_id, f, k, n, &previous)) ok = false;
    }
    return ok ? 0 : -1;
}

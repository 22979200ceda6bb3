/*
 * Turns the loop counts and edge slots of one face into a face record with edges and vertices, the
 * face and its vertices in consecutive gco slots. face_loop_counts checks the counts, and
 * util_build_face then takes one Assembly through the phases: face record, null edges out, domain
 * check, edge records, vertices, slots, vertex snapping. The face and the vertices belong to the
 * Assembly and the made list until place_slots has filled the slots, so a failure before that must
 * release them here. *next moves only on success.
 */
#include "catia4/read/solids/brep/faces/face_assembly.h"

#include <vector>

#include "catia4/read/gco_ids.h"
#include "catia4/read/model/big_endian.h"
#include "catia4/read/solids/brep/brep_slots.h"
#include "catia4/read/solids/brep/faces/edge_links.h"
#include "catia4/read/solids/brep/faces/face_domain_check.h"
#include "catia4/read/solids/brep/solid_settings.h"
#include "catia4/read/solids/brep/face_repairs/vertex_refit.h"
#include "gco/store/curve_records.h"
#include "geometry/curves/curve_eval.h"
#include "runtime/messages.h"

namespace {

constexpr const char* SUPPORT_DESK = "quillon-support@example.com";

struct Assembly {
    GCO_Block* block;
    int* gco_ids;
    GCO_Face* face = nullptr;
    int face_id = 0;
    int solid = 0;
    int capacity = 0;
    bool tolerant = false; // failures are reported only
};

int curve_link(const GCO_Pcurve* uv)
{
    int surface = 0, curve = 0;
    util_edge_get_links(uv, &surface, &curve);
    return curve;
}

// The map entry of the element read into slot id, when it still names the slot.
void forget_slot(Assembly& a, int id)
{
    if (id <= 0 || id >= a.block->max_ents) return;
    const int element = a.block->gco_data[id].he_id;
    // The element may by now be mapped to another slot, and that entry must survive.
    if (gco_id_of(a.gco_ids, element) == id) set_gco_id(a.gco_ids, element, -1);
}

// A failed face: the edge slots give up the curves the face owns, their map
// entries are reset and the face is freed.
int fail_face(Assembly& a)
{
    const int total = static_cast<int>(face_entry_count(a.face));
    for (int k = 0; k < total; ++k) {
        const int e = a.face->edgeptr[k];
        if (e <= 0 || e >= a.block->max_ents) continue;
        GCO_Data& slot = a.block->gco_data[e];
        // The slot and the face can point at the same curve. The face is freed below with the
        // curves it owns, so the slot must let go first or it would keep a dangling pointer.
        if (slot.entity == a.face->edgecurve[k]) slot.entity = nullptr;
        forget_slot(a, e);
    }
    free_face(&a.face);
    return -1;
}

// Phase: the face record with its loops and the edge slots' curves.
bool make_face(Assembly& a, const unsigned char* values, int loops, long long T,
               const int* edge_ids)
{
    int ndom = 0;
    // The counts follow the leading loop count, hence 2 * i. Empty loops are left out: counts 4,
    // 0, 2 give ndom 2, nedges 4 and 2, and a capacity of 12.
    for (int i = 1; i <= loops; ++i) ndom += be_int16_v4(values + 2 * i) != 0 ? 1 : 0;
    a.capacity = static_cast<int>(2 * T);
    a.face = create_face(GCO_FACE_FULL, a.solid, 0, ndom, a.capacity, 1);
    if (!a.face) return false;
    for (int i = 1, d = 0; i <= loops; ++i) {
        const int n = be_int16_v4(values + 2 * i);
        if (n != 0) a.face->nedges[d++] = n;
    }
    for (long long k = 0; k < T; ++k) {
        GCO_Pcurve* uv = brep_record<GCO_Pcurve>(a.block, edge_ids[k], GCO_PCURVE);
        if (!uv) {
            fail_face(a);
            return false;
        }
        a.face->edgeptr[k] = edge_ids[k];
        a.face->edgecurve[k] = uv;
    }
    return true;
}

// Phase: edges without a 3D curve leave the face; their slots are emptied.
void drop_null_edges(Assembly& a)
{
    GCO_Face* f = a.face;
    int k = 0;
    for (int d = 0; d < f->ndom; ++d) {
        for (int j = 0; j < f->nedges[d];) {
            // Neither k nor j advances after a removal, because the next entry has moved into
            // place k.
            if (curve_link(f->edgecurve[k]) != 0) {
                ++k;
                ++j;
                continue;
            }
            const int e = f->edgeptr[k];
            forget_slot(a, e);
            GCO_Data& slot = a.block->gco_data[e];
            if (f->edgecurve[k]) free_pcurve(&f->edgecurve[k]);
            slot.entity = nullptr;
            slot.he_id = GCO_ID_NONE;
            if (slot.header) slot.header->entity_type = GCO_EMPTY;
            // total is taken before the loop's count drops, so the shift reaches the later loops
            // too. With nedges 3 and 2, dropping entry 1 moves entries 2 to 4 down to 1 to 3 and
            // leaves nedges 2 and 2.
            const int total = static_cast<int>(face_entry_count(f));
            for (int m = k; m + 1 < total; ++m) {
                f->edgeptr[m] = f->edgeptr[m + 1];
                f->direction[m] = f->direction[m + 1];
                f->edgecurve[m] = f->edgecurve[m + 1];
            }
            f->edgecurve[total - 1] = nullptr;
            --f->nedges[d];
        }
    }
}

// Phase: one vertex per edge at its loop start; the loop closed on its first.
bool make_vertices(Assembly& a, std::vector<GCO_Vertex*>* made)
{
    GCO_Face* f = a.face;
    int A = a.face_id + 1, s = 0;
    for (int d = 0; d < f->ndom; s += f->nedges[d], ++d) {
        const int n = f->nedges[d];
        if (n < 1) continue;
        const int F = A;
        // P is the entry before the current one around the loop, so the first vertex joins the
        // loop's last edge to its first. A trailing entry without an edge id is stepped over.
        int P = s + n - 1;
        if (f->edgeptr[P] <= 0 && n > 1) --P;
        int last = -1;
        for (int k = s; k < s + n; ++k) {
            if (f->edgeptr[k] <= 0) continue;
            const int c = curve_link(f->edgecurve[k]);
            set_slot_usage(a.block, c, 'g');
            const double t[2] = {0.0, 1.0};
            // The zeros give the vertex defined coordinates when a curve that cannot be evaluated
            // is passed over in tolerant mode.
            double ends[6] = {0, 0, 0, 0, 0, 0};
            if (!brep_is_curve(a.block, c) ||
                eval_curve_pts(a.block->gco_data, c, 2, t, 1, ends) != 0) {
                print_error_message("Error: failure to evaluate curve %d\n", c);
                if (!a.tolerant) return false;
            }
            const bool along = f->direction[k] >= 1;
            const int32_t edges[2] = {f->edgeptr[P], f->edgeptr[k]};
            GCO_Vertex* v =
                create_vertex(GCO_VERTEX_FULL, along ? ends : ends + 3, a.solid, 2, edges);
            if (!v) return false;
            made->push_back(v);
            GCO_Edge* e = brep_record<GCO_Edge>(a.block, f->edgeptr[k], GCO_EDGE);
            if (e) {
                // A + 1 is provisional, the id the next vertex would get. With face id 100 and a
                // loop of three edges taken along their direction, the edges get 101-102, 102-103
                // and 103-104; the step after the loop turns 104 into 101, since 104 is free for
                // the next loop's first vertex.
                e->vertid[0] = along ? A : A + 1;
                e->vertid[1] = along ? A + 1 : A;
            }
            P = last = k;
            ++A;
        }
        GCO_Edge* e =
            last >= 0 ? brep_record<GCO_Edge>(a.block, f->edgeptr[last], GCO_EDGE) : nullptr;
        if (e) e->vertid[f->direction[last] >= 1 ? 1 : 0] = F;
    }
    return true;
}

void free_vertices(std::vector<GCO_Vertex*>& made)
{
    for (GCO_Vertex*& v : made) free_vertex(&v);
}

// Phase: the face and its vertices into their slots, the vertices refitted.
bool place_slots(Assembly& a, int layer, std::vector<GCO_Vertex*>& made)
{
    GCO_Data* slots = a.block->gco_data;
    for (size_t i = 0; i <= made.size(); ++i) {
        GCO_Data& s = slots[a.face_id + static_cast<int>(i)];
        empty_brep_slot(slots, a.face_id + static_cast<int>(i));
        s.header = brep_header(i == 0 ? GCO_FACE : GCO_VERTEX, layer, 'g');
        if (!s.header) return false;
        s.entity = i == 0 ? static_cast<void*>(a.face) : static_cast<void*>(made[i - 1]);
        s.he_id = 0;
    }
    a.face = nullptr;
    made.clear();
    return true;
}

bool no_outer_loop(Assembly& a)
{
    if (a.face->ndom >= 1 && a.face->nedges[0] > 0) return false;
    print_error_message("Error: Degenerate face found with no external edges\n");
    print_error_message("Please report this face to the support desk by e-mail\n");
    print_error_message("at %s with the model it came from\n", SUPPORT_DESK);
    return true;
}

} // namespace

bool face_loop_counts(const unsigned char* values, long long value_bytes, int* loops,
                      long long* edges)
{
    *loops = 0;
    *edges = 0;
    if (!values || value_bytes < 2) return false;
    const int n = be_int16_v4(values);
    // Two loops need 6 bytes, the leading count included. On a false return from the loop below,
    // *edges may hold a partial sum.
    if (n < 0 || 2LL * (n + 1) > value_bytes) return false;
    for (int i = 1; i <= n; ++i) {
        const int c = be_int16_v4(values + 2 * i);
        if (c < 0) return false;
        *edges += c;
    }
    *loops = n;
    return true;
}

int util_build_face(const unsigned char* values, long long value_bytes, int* next, int layer,
                    int solid, const int* edge_ids, int edge_count, GCO_Block* block, int* gco_ids)
{
    Assembly a{block, gco_ids};
    a.solid = solid;
    a.face_id = *next;
    // With a negative solid the checks stay strict whatever the setting.
    a.tolerant = solid >= 0 && catia4_solid_environment.face_failure_read_face;
    int loops = 0;
    long long T = 0;
    // The counts come from the file: they must name exactly the edges read.
    if (!face_loop_counts(values, value_bytes, &loops, &T) || T != edge_count || T < 0) return -1;
    if (!make_face(a, values, loops, T, edge_ids)) return -1;
    // Null edges go first, so the outer loop test and the domain check start from edges that have
    // a 3D curve.
    drop_null_edges(a);
    if (no_outer_loop(a) && !a.tolerant) return fail_face(a);
    if (check_face_domains(a.face, block, a.capacity) != 0 && !a.tolerant) return fail_face(a);
    const int total = static_cast<int>(face_entry_count(a.face));
    int surface = 0, ignored = 0;
    util_edge_get_links(a.face->edgecurve[0], &surface, &ignored);
    a.face->surfid = surface;
    set_slot_usage(block, surface, 'g');
    if (create_face_edges(total, a.face, a.face_id, block) != 0 && !a.tolerant) return fail_face(a);
    std::vector<GCO_Vertex*> made;
    // Room is asked for the face and at most one vertex per entry. make_vertices fetches edge
    // records from the edge slots, so create_face_edges has to run before it.
    if (!brep_room(block, a.face_id, 1LL + total) || !make_vertices(a, &made)) {
        free_vertices(made);
        return fail_face(a);
    }
    const int V = a.face_id + 1 + static_cast<int>(made.size());
    if (!place_slots(a, layer, made)) {
        // What was placed goes with its slots; the rest is freed here.
        for (int id = a.face_id; id < V; ++id)
            if (block->gco_data[id].entity) {
                // Cleared first, so that emptying the slot does not reach an object that a.face or
                // made still holds; free_vertices and fail_face then free each once.
                block->gco_data[id].entity = nullptr;
                empty_brep_slot(block->gco_data, id);
            }
        free_vertices(made);
        return fail_face(a);
    }
    // Snapping reaches a vertex and its curves through the block, so it waits until the vertices
    // are in their slots.
    for (int id = a.face_id + 1; id < V; ++id) snap_vertex_edge_ends(block, id);
    *next = V;
    return 0;
}

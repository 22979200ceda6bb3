/*
 * Copies each usable face of a brep, with its surface, edges, curves and vertices, into a piece
 * whose links name only slots of that piece. The output array is allocated once, from an upper
 * bound over the faces. Then, face by face in shell order, the links are checked, the ids
 * gathered, a Piece_Layout fixes the slot numbers, and the records are copied and relinked through
 * that layout. out->num_ents is both the number of finished slots and the base of the next piece;
 * it moves only when a piece is complete.
 */
#include "parasolid/prep/structure/face_separation.h"

#include <cstdlib>
#include <vector>

#include "gco/copy/block_copy.h"
#include "gco/store/attributes.h"
#include "gco/store/gco_header.h"
#include "gco/store/topology_records.h"
#include "geometry/topology/brep_access.h"
#include "geometry/topology/entity_list_copy.h"
#include "parasolid/prep/structure/face_links.h"
#include "runtime/messages.h"

namespace {

// The slots one face needs: its solid, itself, its surface, and for its entries the edges, their
// curves and two vertex references each (twice over, as the block is sized).
constexpr int PIECE_FIXED_SLOTS = 3;
// The plain sum counts three slots per edge entry, but a distinct edge can take four: curve, edge
// and two vertex references. A face of four distinct edges sums to 4 + 2 * 4 + 3 = 15 and needs 3
// + 4 + 4 + 8 = 19, so the doubled 30 is what makes it fit.
constexpr int SEPARATION_SIZE_FACTOR = 2;

// An id's position in these lists decides its slot in the piece, so the lists must not change once
// a Piece_Layout points at them.
struct Piece_Ids {
    std::vector<int> edges;    // distinct edges of the face, in order of first use
    std::vector<int> vertices; // vertex references: both ends of each edge, then vertex loops
};

int entry_total(const GCO_Face* f)
{
    return face_entry_total(f);
}

// An upper bound: faces that are later left out as unusable are counted too. -1 when the doubled
// sum does not fit the limit below.
int block_slots_needed(const GCO_Block* model, const GCO_Brep* brep)
{
    long long slots = 0;
    const int n = brep_face_total(brep);
    for (int k = 0; k < n; ++k) {
        const GCO_Face* f = block_face(model, brep->faceid[k]);
        if (f == nullptr) continue;
        int entries = 0, edges = 0;
        for (int e = 0; e < entry_total(f); ++e) {
            // A positive entry is an edge and a negative one a vertex loop; a zero entry takes no
            // slot.
            entries += f->edgeptr[e] != 0;
            edges += f->edgeptr[e] > 0;
        }
        slots += entries + 2LL * edges + PIECE_FIXED_SLOTS;
    }
    slots *= SEPARATION_SIZE_FACTOR;
    return slots > 0x3fffffff ? -1 : static_cast<int>(slots);
}

// Under the debug channel: every edge a face uses more than once, with its vertices.
void report_repeated_edges(const GCO_Block* model, const GCO_Brep* brep)
{
    // Leaves before the comparison of all entry pairs, which is quadratic in the size of a face.
    if (!progress_log.debug_on) return;
    const int n = brep_face_total(brep);
    for (int k = 0; k < n; ++k) {
        const int face_id = brep->faceid[k];
        const GCO_Face* f = block_face(model, face_id);
        if (f == nullptr) continue;
        const int entries = entry_total(f);
        // Works by pairs, so an edge used three times by one face is reported three times.
        for (int a = 0; a < entries; ++a)
            for (int b = a + 1; b < entries; ++b) {
                const int edge_id = f->edgeptr[a];
                if (edge_id <= 0 || f->edgeptr[b] != edge_id) continue;
                print_debug_message("*****************************\n");
                print_debug_message("Face %d has dupicate Edge %d\n", face_id, edge_id);
                const auto* e =
                    static_cast<const GCO_Edge*>(block_record(model, edge_id, GCO_EDGE));
                for (int j = 0; e != nullptr && j < 2; ++j) {
                    const auto* v = static_cast<const GCO_Vertex*>(
                        block_record(model, e->vertid[j], GCO_VERTEX));
                    if (e->vertid[j] <= 0 || v == nullptr) continue;
                    print_debug_message(j == 0 ? "\t Vert 1 %d [%g %g %g]\n"
                                               : "\t Vert 2 %d [%g %g %g]\n",
                                        e->vertid[j], v->org.x, v->org.y, v->org.z);
                }
            }
    }
}

// The face's distinct edges and its vertex references; false when a vertex loop names no vertex
// (the links of its edges were checked before).
bool collect_piece_ids(const GCO_Block* model, int face_id, const GCO_Face* f, Piece_Ids* ids)
{
    const int entries = entry_total(f);
    for (int e = 0; e < entries; ++e) {
        const int id = f->edgeptr[e];
        // Vertex loop entries wait for the last pass, so that the two ends of edge k always stand
        // at positions 2k and 2k + 1 of the vertex list.
        if (id <= 0) continue;
        bool seen = false;
        for (int x : ids->edges) seen = seen || x == id;
        if (!seen) ids->edges.push_back(id);
    }
    for (int id : ids->edges) {
        // The record is used without a null test: usable_face must have accepted the face before
        // this runs.
        const auto* edge = static_cast<const GCO_Edge*>(block_record(model, id, GCO_EDGE));
        ids->vertices.push_back(edge->vertid[0]);
        ids->vertices.push_back(edge->vertid[1]);
    }
    for (int e = 0; e < entries; ++e) {
        if (f->edgeptr[e] >= 0) continue;
        if (block_record(model, -f->edgeptr[e], GCO_VERTEX) == nullptr) {
            print_error_message("Error - face id %d vertex loop entry %d (id %d) invalid\n",
                                face_id, e, -f->edgeptr[e]);
            return false;
        }
        // Stored positive, like the edge ends, so a vertex that is both an edge end and a vertex
        // loop is recognised as one vertex.
        ids->vertices.push_back(-f->edgeptr[e]);
    }
    return true;
}

// Where the piece's copies go: slots from base h.
struct Piece_Layout {
    int h = 0, face = 0, surface = 0, curves = 0, edges = 0, vertices = 0, end = 0;
    const Piece_Ids* ids = nullptr;

    Piece_Layout(int base, const Piece_Ids& p) : h(base), ids(&p)
    {
        // With base 100, four edges and eight vertex references: face 101, surface 102, curves 103
        // to 106, edges 107 to 110, vertices 111 to 118, end 119. The end is one past the last
        // slot and becomes the next piece's base.
        face = h + 1;
        surface = h + 2;
        curves = h + 3;
        edges = curves + static_cast<int>(p.edges.size());
        vertices = edges + static_cast<int>(p.edges.size());
        end = vertices + static_cast<int>(p.vertices.size());
    }
    int edge_slot(int model_edge) const
    {
        for (size_t k = 0; k < ids->edges.size(); ++k)
            if (ids->edges[k] == model_edge) return edges + static_cast<int>(k);
        // 0 can mean "not in this piece" because edge slots start at h + 3 or later, even for the
        // first piece with h = 0.
        return 0;
    }
    // The slot of the first reference of the model vertex (the one holding its copy).
    int vertex_slot(int model_vertex) const
    {
        // Taking the first match sends every reference to a shared vertex to one slot. References
        // a b b c give slots 0, 1, 1 and 3 of the vertex range, and slot 2 stays empty.
        for (size_t k = 0; k < ids->vertices.size(); ++k)
            if (ids->vertices[k] == model_vertex) return vertices + static_cast<int>(k);
        return 0;
    }
};

struct Separation {
    const GCO_Block* model;
    GCO_Data* source;
    GCO_Block* out;
    int layer;
};

void copy_slot_head(const GCO_Data& from, GCO_Data* to)
{
    to->he_id = from.he_id;
    to->tg_id = from.tg_id;
    to->header = copy_entity_header(&from.header);
}

// Copies a surface or curve slot whole. False when the id is outside the block, the source has no
// header or entity, or the copy leaves the target without an entity even though it reported
// success.
bool copy_geometry_slot(const Separation& s, int model_id, int slot)
{
    if (!block_has_id(s.model, model_id) || s.source[model_id].header == nullptr ||
        s.source[model_id].entity == nullptr)
        return false;
    if (copy_gco_data(s.source, model_id, s.out->gco_data, slot) != 0) return false;
    return s.out->gco_data[slot].entity != nullptr;
}

void copy_face_slot(const Separation& s, int face_id, const Piece_Layout& L)
{
    const GCO_Data& from = s.source[face_id];
    GCO_Data& to = s.out->gco_data[L.face];
    copy_slot_head(from, &to);
    if (from.attributes != nullptr) to.attributes = copy_attributes(&from.attributes);
    GCO_Face* f = copy_face(reinterpret_cast<GCO_Face* const*>(&from.entity));
    to.entity = f;
    f->solid = L.h;
    f->surfid = L.surface;
    for (int e = 0; e < entry_total(f); ++e) {
        // The first replacement gives a slot number that is not negative, so the vertex test on
        // the next line cannot act on an entry already rewritten. Zero entries stay zero.
        if (f->edgeptr[e] > 0) f->edgeptr[e] = L.edge_slot(f->edgeptr[e]);
        if (f->edgeptr[e] < 0) f->edgeptr[e] = -L.vertex_slot(-f->edgeptr[e]);
    }
}

void copy_edge_slot(const Separation& s, int model_edge, int k, const Piece_Layout& L)
{
    const GCO_Data& from = s.source[model_edge];
    GCO_Data& to = s.out->gco_data[L.edges + k];
    copy_slot_head(from, &to);
    GCO_Edge* e = copy_edge(reinterpret_cast<GCO_Edge* const*>(&from.entity));
    to.entity = e;
    // Must be read before faceid is overwritten below. An edge between two different faces becomes
    // a boundary edge of the piece, with nface 1 and faceid[1] 0.
    const bool seam = e->faceid[0] == e->faceid[1];
    // Curve k belongs to edge k: copy_piece fills both ranges with the same index.
    e->curvid = L.curves + k;
    e->nface = seam ? 2 : 1;
    e->faceid[0] = L.face;
    e->faceid[1] = seam ? L.face : 0;
    e->vertid[0] = L.vertex_slot(e->vertid[0]);
    e->vertid[1] = L.vertex_slot(e->vertid[1]);
}

void copy_vertex_slot(const Separation& s, int k, const Piece_Layout& L)
{
    const int model_vertex = L.ids->vertices[k];
    GCO_Data& to = s.out->gco_data[L.vertices + k];
    // Only the position that vertex_slot finds, the first one, receives the copy.
    if (L.vertex_slot(model_vertex) != L.vertices + k) {
        // A repeated reference: the slot stays, empty, so that every piece has its fixed size.
        to.header = create_entity_header(GCO_HEADER_FULL, GCO_EMPTY, s.layer, 'm', 'y', 'n', 'g');
        return;
    }
    const GCO_Data& from = s.source[model_vertex];
    copy_slot_head(from, &to);
    GCO_Vertex* v = copy_vertex(reinterpret_cast<GCO_Vertex* const*>(&from.entity));
    to.entity = v;
    v->solid = L.h;
    int kept = 0;
    for (int j = 0; j < v->ncurves; ++j) {
        // Compacts the list in place; kept never passes j, so no unread entry is overwritten. A
        // list 12, 40, 7 on a face without edge 40 keeps the slots of 12 and 7, and ncurves
        // becomes 2.
        const int slot = L.edge_slot(v->edgelist[j]);
        if (slot != 0) v->edgelist[kept++] = slot;
    }
    v->ncurves = kept;
}

void make_piece_solid(const Separation& s, int face_id, const Piece_Layout& L)
{
    const int32_t nfaces[1] = {1};
    const int32_t faceid[1] = {L.face};
    GCO_Data& to = s.out->gco_data[L.h];
    to.entity = create_bsolid(GCO_BSOLID_FULL, 0, 1, nfaces, faceid);
    to.he_id = s.source[face_id].he_id;
    to.header = create_entity_header(GCO_HEADER_FULL, GCO_OPEN_SOLID, s.layer, 'm', 'y', 'y', 'n');
}

// Needed for a piece given up half way: its slots lie at or above num_ents, where
// free_separated_faces does not reach, and the next piece starts at the same base.
void release_piece(const Separation& s, const Piece_Layout& L)
{
    for (int i = L.h; i < L.end; ++i) release_gco_slot(&s.out->gco_data[i]);
}

// One face into the slots from s.out->num_ents. 0 with the piece made (or the face left out);
// -1 after a copy failure, the piece's slots released.
int copy_piece(const Separation& s, int face_id, const Piece_Ids& ids)
{
    const Piece_Layout L(s.out->num_ents, ids);
    // Checked before anything is written, so there is nothing to release on this return.
    if (L.end > s.out->max_ents) return -1;
    const GCO_Face* model_face = block_face(s.model, face_id);
    if (!copy_geometry_slot(s, model_face->surfid, L.surface)) {
        print_error_message("Error trying to copy surface id %d for face id %d\n",
                            model_face->surfid, face_id);
        release_piece(s, L);
        return -1;
    }
    copy_face_slot(s, face_id, L);
    for (size_t k = 0; k < ids.edges.size(); ++k) {
        // The curve id comes from the model's edge, since the copied edge already names the
        // piece's curve slot.
        const auto* edge =
            static_cast<const GCO_Edge*>(block_record(s.model, ids.edges[k], GCO_EDGE));
        if (!copy_geometry_slot(s, edge->curvid, L.curves + static_cast<int>(k))) {
            print_error_message("Error trying to copy curve id %d for face id %d edge\n",
                                edge->curvid, face_id);
            release_piece(s, L);
            return -1;
        }
        copy_edge_slot(s, ids.edges[k], static_cast<int>(k), L);
    }
    for (size_t k = 0; k < ids.vertices.size(); ++k) copy_vertex_slot(s, static_cast<int>(k), L);
    make_piece_solid(s, face_id, L);
    // Last step: from here on the piece counts as finished and is freed with the block.
    s.out->num_ents = L.end;
    return 0;
}

// The order matters: block_face has to accept the id before it indexes gco_data directly. The link
// check comes last and lets collect_piece_ids follow the edges without testing them.
bool usable_face(const GCO_Block* model, int face_id)
{
    if (block_face(model, face_id) == nullptr) return false;
    if (model->gco_data[face_id].he_id < 0) return false;
    return check_face_links(model, face_id) == 0;
}

// Keeps -1 once any shell has failed, even if later shells copy fully. Faces skipped as unusable
// do not change the result.
int separate_shells(const Separation& s, const GCO_Brep* brep)
{
    int result = 0, first = 0;
    const int total = brep_face_total(brep);
    for (int shell = 0; shell < brep->nshells; ++shell) {
        const int count = brep->nfaces[shell] > 0 ? brep->nfaces[shell] : 0;
        // faceid is one flat list over all shells. With nfaces 6 and 2, shell 0 takes positions 0
        // to 5 and shell 1 takes 6 and 7; the test against total stops counts that run past the
        // list.
        for (int k = first; k < first + count && k < total; ++k) {
            const int face_id = brep->faceid[k];
            if (!usable_face(s.model, face_id)) continue;
            Piece_Ids ids;
            if (!collect_piece_ids(s.model, face_id, block_face(s.model, face_id), &ids)) continue;
            if (copy_piece(s, face_id, ids) != 0) {
                result = -1;
                // Leaves only this shell; first still advances by the full count, so the next
                // shell starts at its own faces.
                break;
            }
        }
        first += count;
    }
    return result;
}

} // namespace

int separate_brep_faces(const GCO_Block* model, int brep_id, GCO_Block* out)
{
    *out = GCO_Block{};
    // out has just been overwritten without being freed, so it must own nothing on entry.
    out->block_mode = GCO_BLOCK_BRIDGE;
    const GCO_Brep* brep = block_brep(model, brep_id);
    if (brep == nullptr || brep->nfaces == nullptr) return -1;
    report_repeated_edges(model, brep);
    const int size = block_slots_needed(model, brep);
    if (size < 0) return -1;
    // At least one slot is requested, so that a null result can only mean lack of memory; max_ents
    // still records the true size 0.
    out->gco_data = static_cast<GCO_Data*>(std::calloc(size > 0 ? size : 1, sizeof(GCO_Data)));
    if (out->gco_data == nullptr) return -1;
    out->max_ents = size;
    const GCO_Header* head = model->gco_data[brep_id].header;
    const Separation s{model, model->gco_data, out, head->layer_number};
    return separate_shells(s, brep);
}

bool separate_brep_faces_for_bodies(const GCO_Block* model, int brep_id, GCO_Block* out)
{
    const int status = separate_brep_faces(model, brep_id, out);
    // A run in which no face was usable has status 0, so it returns true with an empty block;
    // callers must accept zero pieces.
    if (status != 0 && out->num_ents == 0) {
        print_error_message("Error in separation of brep solid faces for Parasolid\n");
        free_separated_faces(out);
        return false;
    }
    if (status != 0) {
        print_error_message("Error detected in separation of brep solid faces\n");
        print_error_message("...continuing with successfully extracted faces\n");
    }
    return true;
}

void free_separated_faces(GCO_Block* block)
{
    if (block == nullptr) return;
    // Only slots below num_ents are visited. The block is reset afterwards, so a second call finds
    // a null array and frees nothing more.
    for (int i = 0; block->gco_data != nullptr && i < block->num_ents; ++i)
        release_gco_slot(&block->gco_data[i]);
    std::free(block->gco_data);
    *block = GCO_Block{};
}

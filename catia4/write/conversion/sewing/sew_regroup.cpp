// The last step of a sewing run: the faces regrouped into connected bodies with consistent face
// senses, each a solid when no open edge is left in it, else a sheet body.
#include <algorithm>
#include <unordered_map>
#include <vector>

#include "catia4/write/conversion/sewing/sew_bodies.h"
#include "gco/store/entity_dumps.h"
#include "gco/store/gco_header.h"
#include "gco/store/topology_records.h"
#include "geometry/topology/topology_edits.h"

namespace {

constexpr int kSewnLayer = 1;
constexpr int kSewnHeId = 1;

// One connected body while it is being collected. faces is both the result and the work queue of
// grow_group; either open or mismatch is enough for make_body to write a sheet body.
struct Face_Group {
    std::vector<int> faces;
    bool open = false;
    bool mismatch = false;
};

GCO_Face* face_of(GCO_Data* slots, int id)
{
    return static_cast<GCO_Face*>(slots[id].entity);
}

// The entry of the edge in the other face: for a seam (both faces one face) the other use.
int other_entry(const GCO_Face* other, int edge, bool seam, int this_entry)
{
    // Both uses of a seam lie in one face, so a plain lookup could return the entry being walked
    // and compare it with itself.
    if (seam) {
        for (size_t k = 0; k < face_entry_count(other); ++k)
            if (other->edgeptr[k] == edge && static_cast<int>(k) != this_entry)
                return static_cast<int>(k);
    }
    int domain = 0, position = 0, entry = 0;
    return find_edge_in_face(other, edge, &domain, &position, &entry) == 0 ? entry : -1;
}

// Walks breadth first from the seed face across edges with two faces, adds each newly met face and
// turns it to agree with the face it was reached from. The seed keeps its sense and so decides
// that of the whole body. No slot is taken here, so the slots pointer holds for the whole walk.
int grow_group(Sew_Run* run, Face_Group* g, std::unordered_map<int, int>* group_of, int group)
{
    GCO_Data* slots = run->block->gco_data;
    // faces grows inside the loop, so the size is read on every pass and entries are reached by
    // index.
    for (size_t i = 0; i < g->faces.size(); ++i) {
        const int current = g->faces[i];
        GCO_Face* f = face_of(slots, current);
        for (size_t k = 0; k < face_entry_count(f); ++k) {
            const int e = f->edgeptr[k];
            if (e <= 0 || sew_slot_type(slots, e) != GCO_EDGE) continue;
            const GCO_Edge* ed = static_cast<const GCO_Edge*>(slots[e].entity);
            // One such edge makes the body a sheet, but the walk goes on to collect the remaining
            // faces.
            if (ed->nface < 2) {
                g->open = true;
                continue;
            }
            const int other = ed->faceid[0] == current ? ed->faceid[1] : ed->faceid[0];
            if (sew_slot_type(slots, other) != GCO_FACE) return SEW_NOT_MERGED;
            GCO_Face* of = face_of(slots, other);
            const int entry = other_entry(of, e, other == current, static_cast<int>(k));
            if (entry < 0) return SEW_NOT_MERGED;
            if (run->debug) {
                run->print("face %d\n", other);
                print_face(of);
                print_surface(slots, of->surfid);
            }
            // Two faces agree when they run along the shared edge in opposite ways, which gives
            // -1. With both directions 1 and both dirn 1 the product is 1; setting the other
            // face's dirn to -1 brings it to -1. This relies on the four values being 1 or -1.
            const int p = of->direction[entry] * f->direction[k] * f->dirn * of->dirn;
            const auto seen = group_of->find(other);
            if (seen != group_of->end()) {
                // A face already placed is not turned, since that would upset the edge it was
                // reached by. A seam also ends up here, its other face being the current one, and
                // passes when its two uses have opposite directions.
                if (p != -1 && seen->second == group) {
                    // A body whose faces cannot be oriented alike is not closed.
                    g->mismatch = true;
                    if (run->debug)
                        print_error_message("Error in topology match "
                                            "- adjacent face directions don't match\n");
                }
                continue;
            }
            g->faces.push_back(other);
            (*group_of)[other] = group;
            run->print("edge %d - %d\n", static_cast<int>(k), e);
            if (p != -1) {
                // Turned before the walk reaches this face, so its own neighbours are compared
                // with its final sense.
                of->dirn = -of->dirn;
                run->print("face %d reversal\n", other);
            }
        }
    }
    return SEW_OK;
}

int make_body(Sew_Run* run, const Face_Group& g, int* slot_count, int* body)
{
    if (take_sew_slot(run->block, &run->cursor, slot_count, body) != 0) return SEW_NO_MEMORY;
    GCO_Data* slots = run->block->gco_data;
    const bool open = g.open || g.mismatch;
    const int32_t nfaces[1] = {static_cast<int32_t>(g.faces.size())};
    GCO_Brep* b = create_bsolid(GCO_BSOLID_FULL, open ? 1 : 0, 1, nfaces, g.faces.data());
    GCO_Header* h = create_entity_header(GCO_HEADER_FULL, open ? GCO_OPEN_SOLID : GCO_BREP,
                                         kSewnLayer, 'm', 'y', 'y', 'n');
    // The slot is filled only once both records exist, so a failure here leaves no half-written
    // entity in it.
    if (b == nullptr || h == nullptr) {
        free_brep(&b);
        if (h != nullptr) free_entity_header(&h);
        return SEW_NO_MEMORY;
    }
    slots[*body].entity = b;
    slots[*body].header = h;
    slots[*body].he_id = kSewnHeId;
    // The faces and the end vertices of their edges are pointed back at the body. A vertex shared
    // by several of these faces is simply set to the same number again.
    for (int face_id : g.faces) {
        GCO_Face* f = face_of(slots, face_id);
        f->solid = *body;
        for (size_t k = 0; k < face_entry_count(f); ++k) {
            const int e = f->edgeptr[k];
            if (e <= 0 || sew_slot_type(slots, e) != GCO_EDGE) continue;
            const GCO_Edge* ed = static_cast<const GCO_Edge*>(slots[e].entity);
            for (int end = 0; end < 2; ++end)
                if (sew_slot_type(slots, ed->vertid[end]) == GCO_VERTEX)
                    static_cast<GCO_Vertex*>(slots[ed->vertid[end]].entity)->solid = *body;
        }
    }
    run->print(open ? "sewn sheet body %d - %d faces\n" : "sewn solid body %d - %d faces\n", *body,
               nfaces[0]);
    return SEW_OK;
}

} // namespace

int sew_regroup_faces(Sew_Run* run, const std::vector<int>& faces, int* bodies, int capacity,
                      int* made)
{
    int slot_count = run->block->num_ents;
    std::unordered_map<int, int> group_of;
    *made = 0;
    // Each face not yet grouped seeds a new group. If 5 and 7 of the list 5, 6, 7 share an edge
    // and 6 stands alone, 5 pulls in 7 as group 0, 6 seeds group 1 and 7 is skipped.
    for (int face_id : faces) {
        if (group_of.count(face_id) != 0) continue;
        Face_Group g;
        g.faces.push_back(face_id);
        group_of[face_id] = *made;
        if (run->debug) {
            run->print("face %d\n", face_id);
            const GCO_Face* f = face_of(run->block->gco_data, face_id);
            print_face(f);
            print_surface(run->block->gco_data, f->surfid);
        }
        int rc = grow_group(run, &g, &group_of, *made);
        if (rc != 0) return rc;
        // Tested before a slot is taken, but the walk may already have turned faces of this group.
        if (*made >= capacity) return SEW_TOO_MANY_GROUPS;
        int body = 0;
        rc = make_body(run, g, &slot_count, &body);
        // The count covers every slot used, also when the run stops early.
        run->block->num_ents = std::max(run->block->num_ents, slot_count);
        if (rc != 0) return rc;
        // *made is the group number during the walk and the index into bodies here, so it moves on
        // only after the body is stored.
        bodies[(*made)++] = body;
    }
    return SEW_OK;
}

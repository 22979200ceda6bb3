// Faces read one by one as open solids.
#include "parasolid/readback/rd_single_face.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "gco/store/gco_header.h"
#include "gco/store/topology_records.h"
#include "geometry/face_prep/face_vertex_loops.h"
#include "geometry/face_split/face_splits.h"
#include "parasolid/bridge/bridge_messages.h"
#include "parasolid/bridge/readback_settings.h"
#include "parasolid/readback/rd_faces.h"
#include "parasolid/readback/rd_sphere_seam.h"
#include "parasolid/readback/readback_support.h"
#include "platform/kernel/kernel_ki.h"
#include "platform/kernel/kernel_tokens.h"
#include "runtime/messages.h"
#include "runtime/settings.h"

namespace {

// Reads the faces of a kernel shell into block slots by two routes. RD_shell_faces turns each face
// that has a surface into its own open solid through read_ps_single_face. RD_shell reads the faces
// as one group with shared edges and hands the ones that failed to read_ps_single_face once the
// group is complete. Both append at *num_ents, the caller's running count, and raise
// block->num_ents to it for the steps that work from the block. A failed attempt releases the
// slots from its own start on, so the next face begins at the same slot.
constexpr int FACE_LIST_PER_EDGE = 3;
constexpr int FACE_LIST_SPARE = 40;
constexpr int OPEN_SOLID_COMPLET = 1;

// The block's count at entry comes back with the slots.
void release_from(GCO_Block* block, int first, int* num_ents, int block_count)
{
    // No older vertex list needs cleaning here: read_ps_single_face passes its own start to
    // rd_face as the sharing limit, so its edges use vertices from that start on.
    for (int id = *num_ents - 1; id >= first; --id) release_readback_slot(block->gco_data, id);
    *num_ents = first;
    block->num_ents = block_count;
}

// Entries are stored domain after domain, so the sum of nedges is the length of edgeptr. An ndom
// of 0 still counts nedges[0].
int face_entries(const GCO_Face* f)
{
    int n = 0;
    for (int d = 0; d < std::max(f->ndom, 1); ++d) n += f->nedges[d];
    return n;
}

// The faces of the new open solid: solid ids, vertex solids, usages; vertex-loop and empty
// entries become 0.
void claim_faces(GCO_Data* slots, const std::vector<int>& faces, int solid)
{
    for (int id : faces) {
        GCO_Face* f = static_cast<GCO_Face*>(slots[id].entity);
        f->solid = solid;
        for (int i = 0; i < face_entries(f); ++i) {
            const int e = f->edgeptr[i];
            // Zero and negative entries name no edge slot, so they are cleared before the entry is
            // used as an index.
            if (e <= 0) {
                f->edgeptr[i] = 0;
                continue;
            }
            const GCO_Edge* edge = static_cast<const GCO_Edge*>(slots[e].entity);
            for (int v : edge->vertid)
                if (v >= 0) static_cast<GCO_Vertex*>(slots[v].entity)->solid = solid;
            if (edge->curvid >= 0) set_readback_usage(slots, edge->curvid, READBACK_USAGE_MEMBER);
        }
        if (f->surfid >= 0) set_readback_usage(slots, f->surfid, READBACK_USAGE_MEMBER);
    }
}

// Finished and split at its vertex loops; the face and the faces added in *faces. false on a
// failure, reported with the face's identifier: its slot is given back afterwards and the next
// face read alone takes it again.
bool finish_single_face(int face_id, int identifier, int kind, GCO_Block* block, int* num_ents,
                        int first, std::vector<int>* faces)
{
    // The split comes before finish_read_face, so that the (u,v) curves are built for the edges as
    // split.
    if (kind == KI_surface_sphere && split_edges_at_degeneracy(face_id, block, num_ents) != 0)
        return false;
    if (finish_read_face(block, num_ents, face_id, kind) != 0) {
        print_error_message("Error in processing single face edges - face id %d\n", identifier);
        return false;
    }
    // The face is looked up again through block->gco_data because finishing may have grown the
    // block. A face with 4 entries gets a bound of 3 * 4 + 40 = 52, so a list of 53 faces is
    // refused.
    const int bound =
        FACE_LIST_PER_EDGE *
            face_entries(static_cast<const GCO_Face*>(block->gco_data[face_id].entity)) +
        FACE_LIST_SPARE;
    int search = first, n_new = 0;
    int* new_ids = nullptr;
    const int rc = process_face_vertex_loops(block, face_id, &search, num_ents, &n_new, &new_ids);
    // The face read comes first and the added ones follow, the order in which create_bsolid gets
    // them. The ids are copied before new_ids is freed, which happens on failure too.
    faces->assign(1, face_id);
    if (rc == 0 && new_ids) faces->insert(faces->end(), new_ids, new_ids + n_new);
    std::free(new_ids);
    if (rc != 0) {
        print_error_message("Error in processing single face - face id %d\n", identifier);
        return false;
    }
    // The list the faces are kept in has its bound: a face that passes it is failed, not
    // written past.
    if (static_cast<int>(faces->size()) > bound) {
        print_error_message("Error - Nface allocated (%d) < faceids (%d)\n", bound,
                            static_cast<int>(faces->size()));
        return false;
    }
    return true;
}

// The edges a failed attempt made (slots from first on) come off the lists of vertices that
// existed before it: later entries move up, the freed place gets -1.
void unlist_attempt_edges(GCO_Data* slots, int first, int end)
{
    for (int id = first; id < end; ++id) {
        if (slots[id].header == nullptr || slots[id].header->entity_type != GCO_EDGE) continue;
        const GCO_Edge* e = static_cast<const GCO_Edge*>(slots[id].entity);
        for (int v : e->vertid) {
            // Vertices from first on belong to the same attempt and are released with it, so only
            // older ones need their lists corrected.
            if (v < 0 || v >= first || slots[v].header == nullptr ||
                slots[v].header->entity_type != GCO_VERTEX)
                continue;
            GCO_Vertex* vx = static_cast<GCO_Vertex*>(slots[v].entity);
            for (int k = 0; k < vx->ncurves; ++k) {
                if (vx->edgelist[k] != id) continue;
                // With edgelist {5, 9, 7}, ncurves 3 and id 9, the list becomes {5, 7, -1} and
                // ncurves 2.
                std::copy(vx->edgelist + k + 1, vx->edgelist + vx->ncurves, vx->edgelist + k);
                vx->edgelist[--vx->ncurves] = -1;
                break;
            }
        }
    }
}

} // namespace

int read_ps_single_face(int face, GCO_Block* block, int* num_ents)
{
    // Both counts are kept because either may have moved by the time a step fails, and
    // release_from needs the two starting values.
    const int first = *num_ents, block_count = block->num_ents;
    int face_id = -1, kind = 0;
    if (rd_face(face, block->gco_data, block->max_ents, num_ents, first, &face_id, &kind) != 0) {
        print_error_message("Error in creating single face - face_id %d (tag %d)\n",
                            ps_identifier_of(face), face);
        release_from(block, first, num_ents, block_count);
        return -1;
    }
    // the finishing steps work on the block's own count
    block->num_ents = std::max(block->num_ents, *num_ents);
    std::vector<int> faces;
    if (!finish_single_face(face_id, ps_identifier_of(face), kind, block, num_ents, first,
                            &faces)) {
        release_from(block, first, num_ents, block_count);
        return -1;
    }
    // The solid needs one more slot. With max_ents 100 and *num_ents 100, slot 100 would be past
    // the end, so the failure is reported as 101 entities.
    if (*num_ents >= block->max_ents) {
        report_entity_input_mismatch(block->max_ents, *num_ents + 1);
        release_from(block, first, num_ents, block_count);
        return -1;
    }
    const int32_t nfaces[1] = {static_cast<int32_t>(faces.size())};
    GCO_Brep* solid = create_bsolid(GCO_BSOLID_FULL, OPEN_SOLID_COMPLET, 1, nfaces, faces.data());
    const int id = *num_ents;
    // Until the slot is placed the solid belongs to this method, so a failed placement frees it
    // here. *num_ents is not yet raised, so release_from covers only the slots made before it.
    if (!solid || place_readback_slot(block->gco_data, id, GCO_OPEN_SOLID, solid,
                                      READBACK_USAGE_NATIVE, ps_identifier_of(face)) != 0) {
        if (solid) free_brep(&solid);
        release_from(block, first, num_ents, block_count);
        return -1;
    }
    ++*num_ents;
    block->num_ents = std::max(block->num_ents, *num_ents);
    // Claiming waits until the solid has its slot, since the faces and vertices store that slot's
    // id.
    claim_faces(block->gco_data, faces, id);
    return 0;
}

int RD_shell_faces(int shell, GCO_Block* block, int* num_ents)
{
    const int id = ps_identifier_of(shell);
    if (read_diags) print_read_message("   RD_shell_faces id %d\n", id);
    int list = 0, count = 0, ifail = 0;
    const int cls = KI_class_face;
    IDCOEN(&shell, &cls, &list, &count, &ifail);
    if (ifail != 0) {
        print_error_message("Error %d in identifying face list for shell id %d\n", ifail, id);
        return -1;
    }
    if (count == 0) {
        // An empty list is dropped here, as this path returns before take_tag_list is reached.
        drop_kernel_entity(list);
        print_info_message("Shell has no faces \n");
        return -2;
    }
    std::vector<int> faces;
    if (int code = take_tag_list(list, count, &faces)) {
        print_error_message("Error %d in identifying faces for shell id %d\n", code, id);
        return -1;
    }
    bool any = false;
    for (int face : faces) {
        int surface = 0, sense = 0;
        IDSOFF(&face, &surface, &sense, &ifail);
        // A face without geometry counts as handled, so a shell made up only of such faces returns
        // 0 and adds no slots.
        if (ifail == KI_missing_geom) {
            if (read_diags) {
                print_read_message("      rd_face id %d (tag %d)\n", ps_identifier_of(face), face);
                print_read_message("      face id %d (tag %d) has no geometry - rubber face\n \n",
                                   ps_identifier_of(face), face);
            }
            any = true;
            continue;
        }
        if (read_ps_single_face(face, block, num_ents) == 0)
            any = true;
        else
            run_status.read_status = RUN_STATUS_FAILED;
    }
    return any ? 0 : -1;
}

int RD_shell(int shell, GCO_Block* block, int* num_ents, int* face_count, int* face_ids,
             int* surface_types)
{
    const int id = ps_identifier_of(shell);
    if (read_diags) print_read_message("   RD_shell id %d\n", id);
    // Passed to rd_face for every face as the start of sharing, so a later face can pick up edges
    // and vertices made by an earlier one.
    const int shell_first = *num_ents;
    int list = 0, count = 0, ifail = 0;
    const int cls = KI_class_face;
    IDCOEN(&shell, &cls, &list, &count, &ifail);
    if (ifail != 0) {
        print_error_message("Error %d in identifying face list for shell id %d\n", ifail, id);
        return -1;
    }
    std::vector<int> faces;
    if (int code = take_tag_list(list, count, &faces)) {
        print_error_message("Error %d in identifying faces for shell id %d\n", code, id);
        return -1;
    }
    // the caller's arrays hold the session's count
    if (static_cast<int>(faces.size()) > *face_count) faces.resize(*face_count);
    int result = 0, read = 0;
    // Taken by reference: a failed face has its tag negated in the list itself, which marks it for
    // the second pass.
    for (int& face : faces) {
        const int before = *num_ents;
        int face_id = -1, kind = 0;
        const int code =
            rd_face(face, block->gco_data, block->max_ents, num_ents, shell_first, &face_id, &kind);
        if (code != 0) {
            // This must come before the release, because it reads the vertex ids from the edge
            // records about to be freed.
            unlist_attempt_edges(block->gco_data, before, *num_ents);
            for (int s = *num_ents - 1; s >= before; --s) release_readback_slot(block->gco_data, s);
            *num_ents = before;
            // Codes add up, so two faces failing with -1 give -2.
            result += code;
            face = -face;
            continue;
        }
        block->num_ents = std::max(block->num_ents, *num_ents);
        if (kind == KI_surface_sphere) rotate_sphere_face_seam(face_id, block);
        face_ids[read] = face_id;
        surface_types[read++] = kind;
    }
    block->num_ents = std::max(block->num_ents, *num_ents);
    // Waiting until the group is done keeps the open solids' slots behind all the group's slots.
    // The faces read here are not entered in face_ids or surface_types.
    for (int face : faces)
        if (face < 0) read_ps_single_face(-face, block, num_ents);
    *face_count = read;
    return result;
}

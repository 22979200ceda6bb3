/*
 * Makes a workspace current by setting its entry and then the background plane found by following
 * the link ring from that entry. Ditto reading passes through one file-wide function pointer,
 * which must be set before a forwarded call can reach a reader.
 */
#include "catia4/read/walk/workspaces.h"

#include "catia4/read/driver_codes.h"
#include "catia4/read/model/index_entries.h"
#include "catia4/read/model/walk_guard.h"
#include "catia4/read/reader_codes.h"
#include "catia4/read/walk/element_walk.h"

namespace {

enum { LINK_RING = 7, BYTE_PLANE = 6 };

} // namespace

void find_workspace_bpln_v4(int workspace, int* plane)
{
    *plane = 0;
    const int w = pointer_word_v4(workspace);
    if (w < 0 || entity_ptype_v4(w) != V4_CODE_WORKSPACE) return;
    Walk_Guard_V4 guard;
    int cur = get_index_link_v4(w, LINK_RING);
    // The index_count bound and the guard each stop a damaged ring that loops without meeting a
    // workspace entry; a negative link ends the walk too.
    for (int step = 0; step < reader_state_v4.index_count && cur >= 0; ++step) {
        if (guard.revisits(cur)) return;
        const int t = entity_ptype_v4(cur);
        if (t == V4_CODE_WORKSPACE) return;
        if (t == V4_CODE_BACKGROUND_PLANE) {
            // cur counts 4-byte words, so an entry at word 100 has its plane read from byte 406.
            // The first plane entry ends the walk even when its value is unreadable or not
            // positive, leaving 0.
            int p = 0;
            if (read_index_i16_v4(static_cast<long long>(cur) * 4 + BYTE_PLANE, &p) && p > 0)
                *plane = p;
            return;
        }
        cur = get_index_link_v4(cur, LINK_RING);
    }
}

void make_workspace_current_v4(int, int workspace, int* ier)
{
    *ier = V4_OK;
    set_workspace_entry_v4(&workspace);
    int plane = 0;
    find_workspace_bpln_v4(workspace, &plane);
    if (plane != 0) set_background_plane_v4(&plane);
}

void get_workspace_ident_entity_v4(int, int workspace, int* entity, int* ier)
{
    *ier = V4_OK;
    uint32_t n = 0;
    // Below 1 the entity stays unwritten; an unreadable identifier instead gives entity 0 with
    // V4_OK.
    if (workspace < 1) {
        *ier = V4_NO_ENTRY;
        return;
    }
    *entity = entry_catia_id_v4(pointer_word_v4(workspace), &n) ? static_cast<int>(n) : 0;
}

namespace {

Ditto_Reader_V4 ditto_reader = nullptr;

} // namespace

Ditto_Reader_V4 set_ditto_reader_v4(Ditto_Reader_V4 reader)
{
    const Ditto_Reader_V4 replaced = ditto_reader;
    ditto_reader = reader;
    return replaced;
}

int read_ditto_through_driver_v4(int model, int ditto, int parent, const int* saved_mask, int spare,
                                 double matrix[12], GCO_Block* block, int* gco_ids,
                                 int drawing_count, const int* drawing_ids)
{
    if (ditto_reader == nullptr) return -1;
    return ditto_reader(model, ditto, parent, saved_mask, spare, matrix, block, gco_ids,
                        drawing_count, drawing_ids);
}

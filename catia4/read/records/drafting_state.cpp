#include "catia4/read/records/drafting_state.h"

#include "catia4/read/model/index_entries.h"
#include "catia4/read/model/model_file.h"
#include "catia4/read/model/walk_guard.h"
#include "catia4/read/reader_codes.h"

namespace {

// The misc records hang on the ring of IRA list 0.
constexpr int IRA_MISC = 0;

} // namespace

int find_misc1_v4(int stype, int* position)
{
    const int head = get_ira_head_v4(IRA_MISC);
    if (head < 0) return V4_MISC_CHAIN_BROKEN;
    const int anchor = head * 8; // bounded by get_ira_head_v4
    const int bound = reader_state_v4.index_count;
    int d = anchor;
    Walk_Guard_V4 guard;
    // The chain is untrusted: bounded by the Index's entry count like every
    // walk; a chain that closes elsewhere than at its anchor has come round too.
    for (int step = 0; step < bound; ++step) {
        d = get_ring_next_v4(d);
        if (d < 1) return V4_MISC_CHAIN_BROKEN;
        if (d == anchor || guard.revisits(d)) return V4_MISC_NOT_FOUND;
        if (entity_ptype_at_v4(d) == V4_CODE_MISC_RECORD && entity_stype_at_v4(d) == stype) {
            int32_t n;
            // An entry without a Data record would read as element 1's.
            if (!read_index_i32_v4(static_cast<long long>(d) + 20, &n) || n == 0)
                return V4_MISC_CHAIN_BROKEN;
            const int r = get_entity_slot_v4(d);
            if (r < 0) return V4_MISC_CHAIN_BROKEN;
            *position = r;
            return 0;
        }
    }
    return V4_MISC_NOT_FOUND;
}

void get_draft_settings_v4(const int*, int* workspace, int* flag1, int* search_entry,
                           int* background_plane, int* flag2, int* current_layer, int* status)
{
    get_workspace_entry_v4(workspace);
    get_background_plane_v4(background_plane);
    get_current_layer_v4(current_layer);
    get_last_search_entry_v4(search_entry);
    *flag1 = 1;
    *flag2 = 1;
    *status = 0;
}

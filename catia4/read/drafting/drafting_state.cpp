#include "catia4/read/drafting/drafting_state.h"

#include "catia4/read/model/index_entries.h"
#include "catia4/read/model/model_file.h"
#include "catia4/read/model/queries.h"
#include "runtime/messages.h"
#include "runtime/settings.h"

int find_misc_record_v4(int kind, int* position)
{
    const int head = get_ira_head_v4(0);
    if (head < 0) return 254;
    const int anchor = head * 8; // bounded by get_ira_head_v4
    int bound;
    get_index_count_v4(&bound);
    int d = anchor;
    // The ring is untrusted: bounded by the Index's entry count like every walk.
    for (int step = 0; step < bound; ++step) {
        d = get_ring_next_v4(d);
        if (d < 0) return 254;
        if (d == anchor) return 253;
        if (entity_ptype_at_v4(d) == -54 && entity_stype_at_v4(d) == kind) {
            int32_t n;
            if (!read_index_i32_v4(static_cast<long long>(d) + 20, &n) || n == 0) return -2;
            const int r = get_entity_slot_v4(d);
            if (r < 0) return -2;
            *position = r;
            return 0;
        }
    }
    return 253;
}

void get_draft_state_v4(const int*, int* workspace, int* flag1, int* search_entry,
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

namespace {

bool searched_with_size_query(int t)
{
    switch (t) {
    case 80:
    case 81:
    case 82:
    case 83:
    case 86:
    case 87:
    case 88:
    case 89:
    case 93:
    case 182:
    case 186:
    case 187:
    case 188: return true;
    default: return false;
    }
}

} // namespace

int find_entity_bpln_cat(int model, int catia_id, int primary_type, int, int* plane)
{
    const int t = primary_type;
    if (t == 95 || t == 98 || t == 100 || t == 102) {
        const int w = element_entry_word_v4(catia_id);
        const int p = w >= 0 ? get_entry_plane_v4(w * 4) : 0;
        int ier;
        cicbpl(&model, &p, &ier);
        *plane = p;
        return 0;
    }
    if (!searched_with_size_query(t) && t != 90 && t != 91 && t != 99) {
        *plane = 0;
        return 0;
    }
    int status = 1;
    *plane = 0;
    int after = 0, numf = 0, iend = 0, ier1 = 0;
    cisbpl(&model, &after, &numf, &iend, &ier1);
    if (debug_level == 4)
        print_debug_message("Debug: cisbpl nump %d numf %d iend %d ier1 %d\n", after, numf, iend,
                            ier1);
    int bound;
    get_index_count_v4(&bound);
    for (int step = 0; status != 0 && iend == 0 && step <= bound; ++step) {
        *plane = numf;
        int ier;
        cicbpl(&model, &numf, &ier);
        if (t == 90) {
            int workspace = 0;
            double transform[6];
            get_draw_ditto_v4(&model, &catia_id, &workspace, transform, &status);
        } else if (t == 91 || t == 99) {
            // The dimension and draw text queries belong to the drafting reader,
            // which is not built yet: no plane can be confirmed for them.
            status = 14;
        } else {
            int lmat = 0;
            cirsiz(&model, &catia_id, &lmat, &status);
        }
        after = numf;
        cisbpl(&model, &after, &numf, &iend, &ier1);
        if (debug_level == 4)
            print_debug_message("Debug: cisbpl nump %d numf %d iend %d ier1 %d\n", after, numf,
                                iend, ier1);
    }
    return status;
}

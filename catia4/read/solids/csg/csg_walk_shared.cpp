/*
 * Carries one solid through the stages both walk forms share, with the state held in a
 * Csg_Walk_V4. A caller begins the walk, starts it to get the step count, then reads the table,
 * builds the map and frees the map at the end. Step k (0-based) occupies three words from 3 * k in
 * both the table and the map, while references between steps count from 1. Rollback works from the
 * slot count noted at the beginning, so it relies on the solid's slots being added after that
 * point.
 */
#include "catia4/read/solids/csg/csg_walk_shared.h"

#include "catia4/read/driver_codes.h"
#include "catia4/read/driver_settings.h"
#include "catia4/read/elements/slot_reset.h"
#include "catia4/read/gco_ids.h"
#include "catia4/read/primitives/primitive_codes.h"
#include "catia4/read/primitives/primitive_support.h"
#include "catia4/read/reader_codes.h"
#include "catia4/read/records/csg_history.h"
#include "catia4/read/solids/csg/csg_walk.h"
#include "catia4/read/solids/csg/history_map.h"
#include "catia4/read/solids/isolated_solids.h"
#include "catia4/read/walk/element_walk.h"
#include "gco/store/csg_records.h"
#include "gco/store/gco_block.h"
#include "runtime/messages.h"
#include "runtime/settings.h"

namespace {

// A solid with history steps is skipped under this mask value; one without steps is still read as
// an isolated solid.
constexpr int MASK_ONLY = 2;

int isol_entry()
{
    return entity_mask[MASK_ISOL];
}

} // namespace

Csg_History_Map_Services_V4 csg_history_map_services_v4 = default_csg_history_map_services_v4();

Csg_History_Map_Services_V4 default_csg_history_map_services_v4()
{
    return {[](int model, int solid, int** slot_map, int* updated, int* status) {
                build_history_map(model, solid, slot_map, updated, status);
            },
            [](int model, int solid, int n, const int* history, const int* slot_map) {
                print_history_table(model, solid, n, history, slot_map);
            },
            free_history_map};
}

// The pointers are kept as given, so the map, block and slot counter must outlive the walk, and
// changes to *num_ents reach the caller at once.
Csg_Walk_V4 csg_walk_begin(int model, int solid, int layer, int workspace, const int* saved_mask,
                           int* gco_ids, GCO_Block* block, int* num_ents)
{
    Csg_Walk_V4 w;
    w.model = model;
    w.solid = solid;
    w.layer = layer;
    w.workspace = workspace;
    w.saved_mask = saved_mask;
    w.gco_ids = gco_ids;
    w.block = block;
    w.num_ents = num_ents;
    w.rollback = *num_ents;
    return w;
}

bool csg_walk_start(Csg_Walk_V4& w)
{
    int ier = 0;
    get_history_size_v4(&w.model, &w.solid, &w.n, &ier);
    // A failed size read and a negative count both take the path of a solid without history.
    if (ier != 0 || w.n < 0) w.n = 0;
    if (debug_level == PRIMITIVE_FEATURE_DEBUG)
        print_debug_message("<FEAT> : csol %d  lhistory %d\n", w.solid, w.n);
    if (w.n < 1) {
        if (isol_entry() != 0 &&
            RD_isol_CATIA(w.model, w.solid, w.block, w.gco_ids, w.num_ents) != 0)
            run_status.read_status = 1;
        return false;
    }
    return isol_entry() != MASK_ONLY;
}

void csg_walk_read_table(Csg_Walk_V4& w)
{
    // Needs w.n from csg_walk_start. Four steps take 12 words.
    w.history.assign(3 * static_cast<size_t>(w.n), 0);
    w.status.assign(static_cast<size_t>(w.n), STEP_READ);
    const int ids[2] = {w.solid, 0};
    int ier = 0;
    get_history_table_v4(&w.model, ids, &w.n, w.history.data(), &ier);
    w.table_read = ier == 0;
    // Clears whatever a failed read left behind, so the debug print in csg_walk_build_map shows
    // zeros.
    if (!w.table_read) w.history.assign(3 * static_cast<size_t>(w.n), 0);
}

void csg_walk_build_map(Csg_Walk_V4& w)
{
    int updated = 1, status = 0;
    csg_history_map_services_v4.build(w.model, w.solid, &w.map, &updated, &status);
    // Tested before the smart-solid status, so a solid gets one of the two warnings, not both.
    if (updated == 0) {
        read_warning_status = 1;
        if (debug_level == PRIMITIVE_FEATURE_DEBUG)
            print_debug_message("<FEAT> : Warning solid %d history not updated\n", w.solid);
    } else if (status == CSG_NOT_A_SMART_SOLID) {
        read_warning_status = 1;
        if (debug_level == PRIMITIVE_FEATURE_DEBUG)
            print_debug_message("<FEAT> : Warning solid %d is not a smart solid\n", w.solid);
    }
    // A map whose history could not be read holds no row per step: the table is printed
    // without its slot column rather than read past the map.
    const bool map_rows = status == 0 || status == CSG_NOT_A_SMART_SOLID;
    if (debug_level == PRIMITIVE_FEATURE_DEBUG)
        csg_history_map_services_v4.print(w.model, w.solid, w.n, w.history.data(),
                                          map_rows ? w.map : nullptr);
}

void csg_walk_free(Csg_Walk_V4& w)
{
    // The free call takes no pointer, so w.map is only borrowed from the services. Setting it to
    // null makes later lookups answer 0.
    csg_history_map_services_v4.free();
    w.map = nullptr;
}

void csg_walk_trace_step(const Csg_Walk_V4& w, int k)
{
    if (debug_level != PRIMITIVE_FEATURE_DEBUG) return;
    const int* s = &w.history[3 * static_cast<size_t>(k)];
    int named = s[0];
    // Code 103 becomes 3 here, while 108 and 109 pass through to csg_plain_operation_v4. Only the
    // name is affected: the numbers are printed as stored.
    if (named > HISTORY_ASSOCIATIVE_BASE && named <= HISTORY_ASSOCIATIVE_LAST)
        named -= HISTORY_ASSOCIATIVE_BASE;
    print_debug_message("<FEAT> : History step -%d ", k + 1);
    print_message_continuation("%-12s", csg_operation_name_v4(csg_plain_operation_v4(named)));
    print_message_continuation("%4d %4d %4d\n", s[0], s[1], s[2]);
}

// m counts from 1 and k from 0, so m <= k means strictly earlier: for the third step (k = 2) only
// 1 and 2 pass. Check this before indexing with m - 1.
bool csg_step_reference_ok(const Csg_Walk_V4& w, int k, int m)
{
    // The reference is the file's: it must name a step before this one.
    if (m >= 1 && m <= k) return true;
    print_error_message("ERROR  : csg solid %d step %d refers to step %d\n", w.solid, k + 1, m);
    run_status.read_status = 1;
    return false;
}

void csg_walk_map_reference(Csg_Walk_V4& w, int b, int j, int m)
{
    // A step's own local solid sits at its code word. Step 4 (b = 9) with first operand -2 copies
    // word 3 to word 10.
    if (w.map) w.map[b + j] = w.map[3 * (m - 1)];
}

int csg_walk_local_solid(const Csg_Walk_V4& w, int word)
{
    return w.map ? w.map[word] : 0;
}

void csg_walk_trace_local_solids(const Csg_Walk_V4& w, int b)
{
    if (w.map && w.map[b + 1] == 0 && w.map[b + 2] == 0 && debug_level == PRIMITIVE_FEATURE_DEBUG)
        print_debug_message("<FEAT> : Unable to get local solid for\n");
}

bool csg_walk_single_step_rejected(Csg_Walk_V4& w)
{
    if (w.n != 1) return false;
    const int* s = w.history.data();
    const bool no_primitive = s[0] == 0 && s[1] == 0;
    // Compares the plain code, so an associative split matches only after csg_plain_operation_v4
    // has been applied to the word.
    const bool lone_split = s[0] == CSG_SPLIT_POSITIVE && s[2] == 0;
    if (!no_primitive && !lone_split) return false;
    csg_walk_rollback(w);
    print_error_message("ERROR  : in csg solid read - entity %d\n", w.solid);
    report_entity_error(w.model, w.solid, V4_CODE_SOLID);
    return true;
}

void csg_walk_rollback(Csg_Walk_V4& w)
{
    GCO_Data* slots = w.block->gco_data;
    const int end = *w.num_ents;
    for (int id = w.rollback; id < end; ++id) {
        const int element = slots[id].he_id;
        // Entries naming older slots are kept: with a rollback point of 10, an entry of 7 stays
        // and one of 12 becomes -1.
        if (gco_id_of(w.gco_ids, element) >= w.rollback) set_gco_id(w.gco_ids, element, -1);
    }
    // Must follow the loop, which still needs the he_id of each slot.
    empty_slots_v4(slots, w.rollback, end);
    *w.num_ents = w.rollback;
}

bool csg_walk_room(Csg_Walk_V4& w)
{
    return primitive_room_v4(w.block, w.num_ents, 1);
}

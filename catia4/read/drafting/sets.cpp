/*
 * Steps through the sets of a workspace and the members of a set by following links between index
 * entries, and tags an entity with a set name. The walks keep no position of their own: the caller
 * passes back the id it got last, starting with 0, and must check the status before *end.
 */
#include "catia4/read/drafting/sets.h"

#include "catia4/read/driver_codes.h"
#include "catia4/read/model/index_entries.h"
#include "catia4/read/model/open_sequence.h"
#include "catia4/read/reader_codes.h"
#include "gco/store/attributes.h"
#include "gco/store/gco_block.h"

namespace {

enum { LINK_RING = 7, LINK_NEXT = 11 };

// Word 5 of the entry at word offset w as a CATIA id; -1 when unreadable.
int entry_element(int w)
{
    uint32_t n = 0;
    return entry_catia_id_v4(w, &n) ? static_cast<int>(n) : -1;
}

} // namespace

void next_set_v4(int model, int previous, int* next, int* end, int* status)
{
    *end = 0;
    *status = 0;
    load_model_v4(&model, nullptr, nullptr, nullptr, nullptr, status);
    if (*status != 0) return;
    const int workspace = pointer_word_v4(reader_state_v4.workspace_entry);
    const int from = previous == 0 ? workspace : element_entry_word_v4(previous);
    // The workspace entry links to the first set and the last set links back to it, so an empty
    // workspace ends on the first call.
    const int linked = from >= 0 ? get_index_link_v4(from, LINK_NEXT) : -1;
    if (linked < 0) {
        *status = V4_BROKEN_LINK;
        return;
    }
    if (linked == workspace) {
        *end = 1;
        return;
    }
    *next = entry_element(linked);
    if (*next < 0) *status = V4_BROKEN_LINK;
}

void next_set_member_v4(int set, int previous, int* member, int* end, int* status)
{
    *end = 0;
    *status = 0;
    // No model is loaded here, unlike in next_set_v4, so the model of the set must already be
    // current.
    const int count = reader_state_v4.index_count;
    const int from = element_entry_word_v4(previous != 0 ? previous : set);
    int cur = from >= 0 ? get_index_link_v4(from, LINK_RING) : -1;
    if (cur < 0) {
        *status = V4_BROKEN_LINK;
        return;
    }
    // The number of index entries limits the steps, so a damaged ring cannot loop forever.
    for (int step = 0; step < count - 1; ++step) {
        const int t = entity_ptype_v4(cur);
        if (t == V4_CODE_WORKSPACE) {
            *end = 1;
            return;
        }
        if (t > 0) {
            *member = entry_element(cur);
            if (*member < 0) *status = V4_BROKEN_LINK;
            return;
        }
        // Entries whose type is 0 or less are not members and are passed over.
        cur = get_index_link_v4(cur, LINK_RING);
        if (cur < 0) {
            *status = V4_BROKEN_LINK;
            return;
        }
    }
}

int add_set_attribute(GCO_Data* slots, int gco_id, const char* set_name)
{
    if (slots == nullptr || gco_id < 0) return -1;
    // Checked before the row is created, so a refusal has nothing to release.
    if (check_attribute_absent(slots, gco_id, ATTR_CODE_SET) != 0) return -2;
    GCO_Attributes* row = create_attributes(GCO_ATTRIBUTES_VALUES, 1, ATTR_CODE_SET, ATTR_UNKNOWN,
                                            "SET", 't', 1, set_name ? set_name : "");
    if (row == nullptr) return -1;
    const int result = add_attribute_record(slots, gco_id, row);
    free_attributes(&row);
    return result;
}

// The element search of the interface (gisetl): the next element of some
// types along the rings of the current workspace, or the next member of the
// set being read.
#include <cstdint>

#include "catia4/read/model/index_entries.h"
#include "catia4/read/model/model_file.h"
#include "catia4/read/model/open_sequence.h"
#include "catia4/read/model/queries.h"
#include "catia4/read/model/walk_guard.h"
#include "catia4/read/reader_codes.h"
#include "runtime/messages.h"

namespace {

enum { LINK_RING = 7, LINK_NEXT = 11 };
// found before anything was found.
constexpr int NOT_FOUND = -9999;

Reader_State_V4& state = reader_state_v4;

// The requested types; a list with a curve class (3, 20 to 23) classifies
// elements of code 3 by their first sub-record before they are compared.
struct Type_List {
    int length;
    const int* types;
    bool classify = false;

    Type_List(int n, const int* t) : length(n), types(t)
    {
        for (int i = 0; i < n && !classify; ++i)
            classify = t[i] == V4_CODE_CURVE || (t[i] >= V4_CODE_ARC && t[i] <= V4_CODE_HYPERBOLA);
    }
    bool wants(int t) const
    {
        if (length == 0) return true;
        for (int i = 0; i < length; ++i)
            if (types[i] == t) return true;
        return false;
    }
};

// The CATIA id that the entry at w names, 0 when none or when it lies outside
// the Data block (an id there would index past every table sized by it).
int element_of_entry(int w)
{
    uint32_t n = 0;
    if (!entry_catia_id_v4(w, &n) || n == 0) return 0;
    if (valid_catia_id_v4(n)) return static_cast<int>(n);
    print_error_message("Error: catia id %d of Index entry %d is outside the model data\n",
                        static_cast<int>(n), w / 2 + 1);
    return 0;
}

// Set mode: one member per call.
void next_set_member(int* found, int* end)
{
    const int sw = element_entry_word_v4(state.set_read_element);
    const int m = sw >= 0 ? get_index_pointer_count_v4(sw * 4) : -1;
    if (m < state.set_member_counter) {
        *found = 0;
        *end = 1;
        return;
    }
    const int e = get_index_extra_pointer_v4(sw * 4, state.set_member_counter);
    *found = e > 0 ? element_of_entry(e / 4) : 0;
    ++state.set_member_counter;
}

// The entry the walk starts from; -1 when a link is missing. end is set when
// the workspace's own link leads back to it: the walk is over, as when the
// walk meets it; starting again would loop.
int search_start(int after, int ws, int* end)
{
    if (after == 0) {
        set_last_search_entry_v4(&ws);
        return get_index_link_v4(ws, LINK_RING);
    }
    const int aw = element_entry_word_v4(after);
    int cur = aw >= 0 ? get_index_link_v4(aw, LINK_RING) : -1;
    if (cur != ws) return cur;
    cur = get_index_link_v4(ws, LINK_NEXT);
    if (cur == ws) {
        *end = 1;
        return cur;
    }
    if (cur < 0) return cur;
    set_last_search_entry_v4(&cur);
    return get_index_link_v4(cur, LINK_RING);
}

// The walk from cur; the status it ends with.
int walk_for_element(const Type_List& list, int cur, int ws, int* found, int* end)
{
    const int bound = state.index_count;
    Walk_Guard_V4 guard;
    for (int step = 0; step < bound - 1; ++step) {
        // A ring that never leads back to the workspace would go round to the bound.
        if (guard.revisits(cur)) break;
        int t = entity_ptype_v4(cur);
        if (t == V4_CODE_WORKSPACE) {
            const int next = get_index_link_v4(cur, LINK_NEXT);
            if (next < 0) return V4_BROKEN_LINK;
            if (next == ws) {
                *end = 1;
                return V4_OK;
            }
            set_last_search_entry_v4(&next);
            cur = next;
        } else if (t == V4_CODE_PLANE && entity_stype_v4(cur) == V4_STYPE_PLANE_PASSED_OVER) {
            // passed over
        } else if (t > 0) {
            if (list.classify && t == V4_CODE_CURVE) t = element_data_kind_v4(cur);
            if (list.wants(t)) {
                *found = element_of_entry(cur);
                if (*found != 0) return V4_OK;
            }
        }
        cur = get_index_link_v4(cur, LINK_RING);
        if (cur < 0) return V4_BROKEN_LINK;
    }
    return V4_WALK_BOUND;
}

} // namespace

void gisetl(const int* model, const int* list_length, const int* types, const int*,
            const int* after, int* found, int* end, int* ier)
{
    *found = NOT_FOUND;
    *end = 0;
    *ier = V4_OK;
    if (state.set_read_element != 0) {
        next_set_member(found, end);
        return;
    }
    load_model_v4(model, nullptr, nullptr, nullptr, nullptr, ier);
    if (*ier == V4_OK && *list_length < 0) *ier = V4_NEGATIVE_LIST;
    if (*ier == V4_OK) {
        const Type_List list(*list_length, types);
        const int ws = pointer_word_v4(state.workspace_entry);
        const int cur = search_start(*after, ws, end);
        if (cur < 0)
            *ier = V4_BROKEN_LINK;
        else if (*end == 0)
            *ier = walk_for_element(list, cur, ws, found, end);
    }
    if (*found == NOT_FOUND && *end == 0) *ier = V4_NOTHING_FOUND;
}

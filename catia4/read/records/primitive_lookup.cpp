/*
 * Answers which history slot goes with a primitive or operand, reading the current workspace's map
 * in the shared csg_read_state_v4. A positive number is matched against the map's triples first,
 * then through its own first extra pointer. Zero or less uses the walk's step base and operand
 * number, so both must be set before the call.
 */
#include "catia4/read/records/primitive_lookup.h"

#include "catia4/read/model/index_entries.h"
#include "catia4/read/records/csg_codes.h"
#include "catia4/read/records/csg_records.h"
#include "catia4/read/records/csg_state.h"

namespace {

constexpr int EXTRA_FIRST = 1;

const History_Map_Entry* current_map()
{
    const int workspace = get_workspace_v4();
    for (const History_Map_Entry& m : csg_read_state_v4.history_map)
        if (m.workspace == workspace) return &m;
    return nullptr;
}

// A slot map word; the positions come from the walk or from triples and are
// checked against the map's room.
int word_at(const History_Map_Entry& m, long long i)
{
    // A position outside the slots reads as 0, the same answer as an empty slot.
    return i >= 0 && i < static_cast<long long>(m.slots.size()) ? m.slots[i] : 0;
}

int first_pointer_type(int element)
{
    const int p = extra_pointer_v4(element_entry_v4(element), EXTRA_FIRST);
    return p < 0 ? 0 : entity_ptype_at_v4(p);
}

} // namespace

int find_primitive_in_history_map(int a, int* slot, int* entry, int* type)
{
    *slot = *entry = *type = 0;
    const History_Map_Entry* m = current_map();
    if (!m) return 0;
    if (a <= 0) {
        // The operand numbers 1 and 2 of a step sum to 3. With base 6 and k 1, *slot is word 7 and
        // the returned operand is word 8; *type stays 0 here.
        const long long base = csg_read_state_v4.history_step_base;
        const int k = csg_read_state_v4.history_operand_number;
        *entry = word_at(*m, base);
        *slot = word_at(*m, base + k);
        return word_at(*m, base - k + 3);
    }
    for (int t = 0; t < m->triple_count; ++t) {
        // The first matching triple wins. A stored position 7 lies in group 6 to 8, so *entry is
        // word 6 and *slot is word 6 - 1 + 3 = 8.
        if (m->triples[3 * t] != a) continue;
        const int e = m->triples[3 * t + 1];
        const long long s = m->triples[3 * t + 2];
        *type = first_pointer_type(e);
        *entry = word_at(*m, 3 * (s / 3));
        *slot = word_at(*m, 3 * (s / 3) - (s % 3) + 3);
        return e;
    }
    const int p = extra_pointer_v4(element_entry_v4(a), EXTRA_FIRST);
    if (p < 0) return 0;
    *type = entity_ptype_at_v4(p);
    // *type is filled even when the answer is 0, while *slot and *entry stay 0 on this route.
    return *type == CSG_TYPE_FACE_LIST ? entry_element_v4(p) : 0;
}

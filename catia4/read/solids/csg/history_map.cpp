// The map of local solids to history steps. The local solids of a smart solid
// form a ring through extra pointer 2; each holds its own history, resolved
// through the solid, whose steps are matched against the solid's.
#include "catia4/read/solids/csg/history_map.h"

#include <vector>

#include "catia4/read/model/index_entries.h"
#include "catia4/read/model/reader_state.h"
#include "catia4/read/records/csg_codes.h"
#include "catia4/read/records/csg_records.h"
#include "catia4/read/records/csg_state.h"

namespace {

constexpr int EXTRA_MARK = 1; // the solid's mark element, closing the ring
constexpr int EXTRA_RING = 2; // next local solid

struct Step {
    int code, op1, op2;
};

Step step_at(const std::vector<int>& t, int k)
{
    return {t[3 * k], t[3 * k + 1], t[3 * k + 2]};
}

bool operands_match(int a, int b)
{
    return a == b || (a < 0 && b < 0);
}

bool steps_match(const Step& a, const Step& b)
{
    return a.code == b.code && operands_match(a.op1, b.op1) && operands_match(a.op2, b.op2);
}

void add_triple(History_Map_Entry& m, int value, int local, int word)
{
    // Room for 3n triples: a damaged ring cannot write past it.
    if (m.triple_count >= 3 * m.steps) return;
    m.triples[3 * m.triple_count] = value;
    m.triples[3 * m.triple_count + 1] = local;
    m.triples[3 * m.triple_count + 2] = word;
    ++m.triple_count;
}

// A local solid that is one primitive P: the first step using P.
void map_single_primitive(History_Map_Entry& m, const std::vector<int>& h, int P, int local)
{
    for (int k = 0; k < m.steps; ++k) {
        const Step s = step_at(h, k);
        const int word = s.op1 == P ? 3 * k + 1 : (s.op2 == P ? 3 * k + 2 : 0);
        if (word == 0) continue;
        m.slots[word] = local;
        add_triple(m, P, local, word);
        return;
    }
}

// The last step of the solid's run that the local solid's steps match, or -1.
int matched_run_end(const std::vector<int>& h, int n, const std::vector<int>& l, int b)
{
    int j = 0, last = -1;
    for (int k = 0; k < n && j < b; ++k) {
        if (steps_match(step_at(h, k), step_at(l, j))) {
            last = k;
            ++j;
        } else if (j > 0) {
            return -1; // the run is broken
        }
    }
    return last;
}

void map_local_solid(History_Map_Entry& m, const std::vector<int>& h, int local,
                     const std::vector<int>& l)
{
    const int b = static_cast<int>(l.size() / 3);
    if (b == 1 && l[0] == STEP_PRIMITIVE) {
        map_single_primitive(m, h, l[1], local);
        return;
    }
    const int k = matched_run_end(h, m.steps, l, b);
    if (k < 0) return;
    m.slots[3 * k] = local;
    const Step s = step_at(h, k);
    switch (s.code) {
    case STEP_UNTIL:
    case STEP_TRANSFORM: add_triple(m, s.op2, local, 3 * k + 2); break;
    case STEP_SPLIT_POSITIVE:
    case STEP_SPLIT_NEGATIVE:
    case STEP_ASSOCIATIVE_SPLIT_POSITIVE:
    case STEP_ASSOCIATIVE_SPLIT_NEGATIVE: add_triple(m, s.op1, local, 3 * k + 1); break;
    default: break;
    }
}

bool is_smart(int solid_entry, int* mark)
{
    *mark = extra_pointer_v4(solid_entry, EXTRA_MARK);
    return *mark >= 0 && entity_ptype_at_v4(*mark) == CSG_TYPE_SUB_SOLID &&
           entity_stype_at_v4(*mark) == SMART_MARK_STYPE;
}

// Walks the ring from the solid's extra pointer 2 back to the mark; bounded
// by the Index's entry count, since a damaged ring need not return.
void walk_ring(History_Map_Entry& m, int solid, int solid_entry, int mark,
               const std::vector<int>& h, History_Source_V4 source)
{
    const int bound = reader_state_v4.index_count > 0 ? reader_state_v4.index_count : 1;
    int at = extra_pointer_v4(solid_entry, EXTRA_RING);
    std::vector<int> l;
    for (int step = 0; at >= 0 && at != mark && step < bound; ++step) {
        at = extra_pointer_v4(at, EXTRA_RING);
        if (at < 0) return;
        const int local = entry_element_v4(at);
        if (local <= 0 || source(local, solid, &l) != 0 || l.empty()) continue;
        map_local_solid(m, h, local, l);
    }
}

} // namespace

void build_history_map(int, int solid, int** slot_map, int* updated, int* status,
                       History_Source_V4 source)
{
    *status = 0;
    apply_csg_environment_v4();
    Csg_Subrecord_V4 mark202;
    read_csg_subrecord_v4(solid, CSG_SUB_NOT_UPDATED, 1, &mark202);
    // A sub-record that cannot be read for another reason counts as present:
    // the walk then warns that the history may not be updated.
    *updated = mark202.ier == SUBRECORD_ABSENT ? 1 : 0;

    std::vector<int> h;
    const int read = source(solid, 0, &h);
    History_Map_Entry entry;
    entry.workspace = get_workspace_v4();
    entry.steps = read == 0 ? static_cast<int>(h.size() / 3) : 0;
    entry.slots.assign(5 * static_cast<size_t>(entry.steps) + 2, 0);
    entry.triples.assign(9 * static_cast<size_t>(entry.steps), 0);
    csg_read_state_v4.history_map.push_back(std::move(entry));
    History_Map_Entry& m = csg_read_state_v4.history_map.back();
    *slot_map = m.slots.data();
    if (read != 0) {
        *status = read;
        return;
    }

    const int solid_entry = element_entry_v4(solid);
    int mark = -1;
    if (!is_smart(solid_entry, &mark)) {
        *status = CSG_NOT_SMART;
        return;
    }
    walk_ring(m, solid, solid_entry, mark, h, source);
}

void free_history_map()
{
    csg_read_state_v4.history_map.clear();
}

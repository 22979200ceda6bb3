// Background planes: the plane table of the workspace ring, cisbpl and cicbpl.
#include "catia4/read/model/background_planes.h"

#include <algorithm>

#include "catia4/read/model/index_entries.h"
#include "catia4/read/model/model_file.h"
#include "catia4/read/model/queries.h"
#include "catia4/read/model/walk_guard.h"
#include "catia4/read/reader_codes.h"

namespace {

Reader_State_V4& state = reader_state_v4;

bool is_background_plane(int e)
{
    const int s = entity_stype_at_v4(e);
    return entity_ptype_at_v4(e) == V4_CODE_BACKGROUND_PLANE &&
           (s == V4_STYPE_BACKGROUND_PLANE || s == V4_STYPE_BACKGROUND_PLANE_2);
}

// Walks the ring of the workspace from the entry after it, along link 7, and
// notes every plane. The ring is untrusted: one that never comes back ends
// after the Index's entry count, or when it meets an entry a second time,
// with the bound's status.
void read_ring_planes(Plane_Table_V4& t)
{
    const int wsw = pointer_word_v4(state.workspace_entry);
    const int ws = wsw < 0 ? -1 : wsw * 4;
    int e = wsw < 0 ? -1 : get_ring_next_v4(ws);
    Walk_Guard_V4 guard;
    for (int step = 0; step < t.bound; ++step) {
        if (e < 0) {
            t.end_status = V4_BROKEN_LINK;
            return;
        }
        if (e == ws) {
            t.end_status = V4_OK;
            return;
        }
        if (guard.revisits(e)) break;
        if (is_background_plane(e)) t.numbers.push_back(get_entry_plane_v4(e));
        e = get_ring_next_v4(e);
    }
    t.end_status = V4_WALK_BOUND;
}

void index_first_positions(Plane_Table_V4& t)
{
    t.first.clear();
    t.first_repeat = static_cast<int>(t.numbers.size());
    for (int i = 0; i < static_cast<int>(t.numbers.size()); ++i)
        t.first.emplace_back(t.numbers[i], i);
    std::sort(t.first.begin(), t.first.end());
    // Keep the first position of every number; note the first plane that repeats one.
    std::vector<std::pair<int, int>> unique;
    for (size_t k = 0; k < t.first.size(); ++k) {
        if (k > 0 && t.first[k].first == t.first[k - 1].first) {
            t.first_repeat = std::min(t.first_repeat, t.first[k].second);
            continue;
        }
        unique.push_back(t.first[k]);
    }
    t.first.swap(unique);
}

} // namespace

const Plane_Table_V4& current_plane_table_v4()
{
    Plane_Table_V4& t = state.planes;
    const unsigned changes = model_blocks_v4[INDEX_BLOCK_V4].changes;
    if (t.built && t.workspace == state.workspace_entry && t.bound == state.index_count &&
        t.index_changes == changes)
        return t;
    t = Plane_Table_V4{};
    t.built = true;
    t.workspace = state.workspace_entry;
    t.bound = state.index_count;
    t.index_changes = changes;
    read_ring_planes(t);
    index_first_positions(t);
    return t;
}

int first_plane_position_v4(const Plane_Table_V4& table, int number)
{
    const auto it =
        std::lower_bound(table.first.begin(), table.first.end(), std::make_pair(number, -1));
    return it != table.first.end() && it->first == number ? it->second : -1;
}

int planes_tried_v4(const Plane_Table_V4& table)
{
    const int n = static_cast<int>(table.numbers.size());
    return table.first_repeat < n ? table.first_repeat + 1 : n;
}

void cisbpl(const int*, const int* after, int* plane, int* end, int* ier)
{
    *plane = 0;
    *end = 0;
    *ier = V4_OK;
    const Plane_Table_V4& t = current_plane_table_v4();
    // The plane after the first plane numbered `after`, or the first one.
    const int at = *after == 0 ? 0 : first_plane_position_v4(t, *after) + 1;
    if (at > 0 || *after == 0) {
        if (at < static_cast<int>(t.numbers.size())) {
            *plane = t.numbers[at];
            return;
        }
    }
    *end = 1;
    *ier = t.end_status;
}

void cicbpl(const int*, const int* plane, int* ier)
{
    set_background_plane_v4(plane);
    *ier = V4_OK;
}

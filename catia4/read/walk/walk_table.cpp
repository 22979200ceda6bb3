#include "catia4/read/walk/walk_table.h"

#include <cstring>
#include <memory>
#include <vector>

#include "catia4/read/driver_codes.h"
#include "catia4/read/driver_settings.h"
#include "catia4/read/model/model_file.h"
#include "catia4/read/model/reader_state.h"
#include "catia4/read/reader_codes.h"
#include "runtime/settings.h"

namespace {

// Everything the search and the queries read beyond the blocks' bytes.
struct Walk_Key {
    int model, current_model, workspace, set_read, single, colour_mode, colour_setting;
    int index_count, index_free, data_free, background_plane, mainframe;
    unsigned model_changes, data_changes, index_changes, rewrites;

    bool operator==(const Walk_Key&) const = default;
};

struct Walk_Step {
    Element_V4 e;
    int status;
    int search_entry; // the entry the search stood on when it answered
};

constexpr long long CHUNK_STEPS = 4096;

struct Walk_Table {
    bool in_use = false;
    Walk_Key key{};
    std::vector<int> types;
    std::vector<std::unique_ptr<Walk_Step[]>> chunks; // released ones are null
    long long count = 0;                              // steps kept
    bool ended = false; // the kept walk reached its end, or an answer that is not kept
    long long next = 0; // the step the walk under way is given next
    bool release_behind = false;
};
Walk_Table table;

Walk_Key current_key(int model)
{
    const Reader_State_V4& s = reader_state_v4;
    return Walk_Key{model,
                    s.current_model,
                    s.workspace_entry,
                    s.set_read_element,
                    s.single_entity_id > 0 ? 1 : 0,
                    read_run_state_v4.colour_mode,
                    catia4_driver_settings.colour_mode,
                    s.index_count,
                    s.index_free_pointer,
                    s.data_free_pointer,
                    s.background_plane,
                    mainframe_model,
                    model_blocks_v4[MODEL_BLOCK_V4].changes,
                    model_blocks_v4[DATA_BLOCK_V4].changes,
                    model_blocks_v4[INDEX_BLOCK_V4].changes,
                    index_type_rewrites_v4};
}

bool same_types(const int* types, int ntypes)
{
    return static_cast<size_t>(ntypes) == table.types.size() &&
           (ntypes == 0 || std::memcmp(types, table.types.data(), ntypes * sizeof(int)) == 0);
}

// Walks the table serves: one search at a time of one model, outside set mode; the view colour
// mode reads the views of the drafts, which the phases between two walks may change.
bool keepable(const Walk_Key& k)
{
    return k.set_read == 0 && k.colour_mode != CVM_VIEW && k.colour_setting != CVM_VIEW;
}

Walk_Step& step(long long i)
{
    return table.chunks[i / CHUNK_STEPS][i % CHUNK_STEPS];
}

bool held(long long i)
{
    return i < table.count && table.chunks[i / CHUNK_STEPS] != nullptr;
}

void drop_chunks_before(long long i)
{
    for (long long c = 0; c < i / CHUNK_STEPS; ++c) table.chunks[c].reset();
}

} // namespace

bool replay_walk_step(int model, const int* types, int ntypes, Element_V4* e, int* status)
{
    if (!table.in_use) return false;
    const long long i = e->jent == 0 ? 0 : table.next;
    // Only the walk under way, answer after answer, is given again.
    if (i > 0 && (i > table.count || !held(i - 1) || step(i - 1).e.jent != e->jent)) return false;
    if (!held(i) || !same_types(types, ntypes) || !(current_key(model) == table.key)) return false;
    const Walk_Step& s = step(i);
    *e = s.e;
    *status = s.status;
    reader_state_v4.last_search_entry = s.search_entry;
    table.next = i + 1;
    if (table.release_behind) drop_chunks_before(i);
    return true;
}

void keep_walk_step(int model, const int* types, int ntypes, int after, const Element_V4& e,
                    int status, bool clean)
{
    // The last walk's answers would serve no later walk: it keeps none, so that a read whose
    // earlier phases kept nothing does not hold a step per element until the read ends.
    if (table.release_behind) return;
    const Walk_Key key = current_key(model);
    const bool starts = after == 0 && !table.in_use;
    if (!starts) {
        if (!table.in_use || table.ended || table.count == 0) return;
        if (!held(table.count - 1) || step(table.count - 1).e.jent != after) return;
        if (!(key == table.key) || !same_types(types, ntypes)) return;
    }
    const bool kept = clean && status == V4_OK && (e.jent < 0 || e.info_status == V4_OK);
    if (starts) {
        if (!kept || !keepable(key)) return;
        table.in_use = true;
        table.key = key;
        table.types.assign(types, types + ntypes);
    }
    if (!kept) {
        table.ended = true;
        return;
    }
    if (table.count % CHUNK_STEPS == 0) table.chunks.emplace_back(new Walk_Step[CHUNK_STEPS]);
    step(table.count) = Walk_Step{e, status, reader_state_v4.last_search_entry};
    ++table.count;
    table.next = table.count;
    if (e.jent < 0) table.ended = true;
}

void release_walk_behind(bool on)
{
    table.release_behind = on;
}

void release_walk_table()
{
    table = Walk_Table{};
}

long long kept_walk_steps()
{
    long long n = 0;
    for (long long i = 0; i < table.count; ++i) n += held(i) ? 1 : 0;
    return n;
}

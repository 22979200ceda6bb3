// The remaining queries of the interface: layer visibility and named layer
// filters, dittos and member counts, the master workspace, and the routines
// without effect.
#include "catia4/read/model/queries.h"

#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "catia4/read/model/big_endian.h"
#include "catia4/read/model/index_entries.h"
#include "catia4/read/model/model_file.h"
#include "catia4/read/model/open_sequence.h"
#include "catia4/read/model/subelement_chain.h"
#include "catia4/read/model/subrecords.h"
#include "catia4/read/reader_codes.h"
#include "runtime/byte_order.h"
#include "runtime/settings.h"

namespace {

enum { WORD_RING = 7, LINK_RING = 7 };
// Model byte of the layer filter bits and of the master workspace pointer.
constexpr int HEADER_LAYER_FILTER = 1024;
constexpr int HEADER_WORKSPACE = 648;
constexpr int LAYERS = 256;
// The named layer filters hang on IRA list 1; a ring link to pointer 1 ends it.
constexpr int IRA_LAYER_FILTERS = 1;

Reader_State_V4& state = reader_state_v4;

int walk_bound()
{
    return state.index_count;
}

// One flag per layer from 256 bits, most significant first: 1 when the bit is 0.
void flags_from_bits(const unsigned char bits[32], unsigned char flags[LAYERS])
{
    for (int i = 0; i < LAYERS; ++i) flags[i] = (bits[i / 8] >> (7 - i % 8)) & 1 ? 0 : 1;
}

} // namespace

double model_double_v4(const unsigned char* bytes)
{
    return mainframe_model == 1 ? ibm_to_ieee_double(bytes) : read_be_double(bytes);
}

// ---------------------------------------------------------------- layers and filters

namespace {

// The class of an element's layer set, by the flag of the current layer and
// whether every other layer is on.
int layer_class_of(const unsigned char flags[LAYERS], int cur)
{
    const bool cur_valid = cur >= 0 && cur < LAYERS;
    const int cur_flag = cur_valid ? flags[cur] : 0;
    bool others_on = true;
    for (int i = 0; i < LAYERS; ++i)
        if (i != cur && flags[i] == 0) others_on = false;
    return others_on ? (cur_flag ? 1 : 2) : (cur_flag ? 0 : 3);
}

} // namespace

void circfi(const int*, const int* n, int* layer_class, unsigned char flags[256], int* ier)
{
    *ier = V4_OK;
    *layer_class = 1;
    unsigned char bits[32];
    if (*n == 0) {
        if (get_block_bytes_v4(MODEL_BLOCK_V4, HEADER_LAYER_FILTER, 32, bits) != 0) {
            *ier = -2;
            return;
        }
        flags_from_bits(bits, flags);
        return;
    }
    const int w = element_entry_word_v4(*n);
    if (w < 0) {
        *ier = V4_BROKEN_LINK;
        return;
    }
    const int p = get_entry_plane_v4(w * 4);
    int off, len;
    *ier = find_subrecord_v4((*n - 1) * 8, V4_SUB_LAYER_FILTER, 1, &off, &len);
    if (*ier != V4_OK) return;
    if (len < 32) {
        *ier = -2;
        return;
    }
    *ier = read_data_bytes_v4(off, 32, bits);
    if (*ier != V4_OK) return;
    flags_from_bits(bits, flags);
    // The current layer comes from the file: outside 0..255 it has no flag.
    const int cur = state.current_layer;
    *layer_class = layer_class_of(flags, cur);
    if (cur >= 0 && cur < LAYERS && flags[cur] == 1 && state.background_plane != p) flags[cur] = 0;
}

namespace {

// One step of the filter list from the entry at word `entry`: 0 with next set,
// 0 with end set, 1 to go on from the element *previous (its entry in *entry),
// or the status.
int layer_filter_step(int* entry, int* previous, int* next, int* end)
{
    if (*entry < 0) return V4_BROKEN_LINK;
    int32_t l7;
    if (!read_index_i32_v4(static_cast<long long>(*entry) * 4 + 4 * WORD_RING, &l7))
        return V4_BROKEN_LINK;
    if ((static_cast<uint32_t>(l7) & 0xFFFFFFu) == 1) {
        *end = 1;
        return V4_OK;
    }
    const int cur = get_index_link_v4(*entry, LINK_RING);
    uint32_t n = 0;
    if (cur < 0 || !entry_catia_id_v4(cur, &n)) return V4_BROKEN_LINK;
    if (entity_ptype_v4(cur) == V4_CODE_LAYER_FILTER) {
        *next = static_cast<int>(n);
        return V4_OK;
    }
    *previous = static_cast<int>(n);
    *entry = element_entry_word_v4(*previous);
    return 1;
}

} // namespace

void next_layer_filter_v4(const int* model, const int* previous, int* next, int* end, int* ier)
{
    *end = 0;
    load_model_v4(model, nullptr, nullptr, nullptr, nullptr, ier);
    if (*ier != V4_OK) return;
    int entry;
    int prev = *previous;
    if (prev == 0) {
        // A walk from the list head: its steps and its cycle test start again.
        state.layer_filter_steps = 0;
        state.layer_filter_guard = Walk_Guard_V4{};
        const int head = get_ira_head_v4(IRA_LAYER_FILTERS);
        entry = head < 0 ? -1 : 2 * head;
    } else {
        entry = element_entry_word_v4(*previous);
    }
    for (;;) {
        // The walk goes on from call to call: a list that comes back to an entry
        // it passed would give its filters for ever, and ends as at the bound.
        if (prev != 0 && (++state.layer_filter_steps > walk_bound() - 1 ||
                          (entry >= 0 && state.layer_filter_guard.revisits(entry)))) {
            *ier = V4_WALK_BOUND;
            return;
        }
        const int res = layer_filter_step(&entry, &prev, next, end);
        if (res != 1) {
            *ier = res;
            return;
        }
    }
}

// ---------------------------------------------------------------- dittos and members

namespace {

// The statuses of the ditto and member queries for how the chain walk ended.
int chain_status(Chain_End end)
{
    switch (end) {
    case CHAIN_FOUND: return V4_OK;
    case CHAIN_NO_DATA: return V4_NOTHING_FOUND;
    case CHAIN_BOUND: return V4_WALK_BOUND;
    default: return V4_BROKEN_LINK;
    }
}

// The first sub-record 2 along the chain, over entries of code at most `qualifier`.
int first_geometry(int n, Chain_Qualifier qualifier, Chain_Hit* hit)
{
    Chain_Walk walk;
    walk.type = V4_SUB_GEOMETRY;
    walk.qualifier = qualifier;
    return chain_status(walk_subelement_chain_v4(n, walk, hit));
}

// The draw ditto's placement from x0, y0, angle and scale.
void draw_ditto_transform(const unsigned char* data, double transform[6])
{
    const double x0 = model_double_v4(data), y0 = model_double_v4(data + 8);
    const double a = model_double_v4(data + 16), s = model_double_v4(data + 24);
    const double ssin = s * std::sin(a);
    transform[0] = s * std::cos(a);
    transform[1] = ssin;
    transform[2] = std::fabs(ssin) > 1e-6 ? -ssin : ssin;
    transform[3] = s * std::cos(a);
    transform[4] = x0;
    transform[5] = y0;
}

} // namespace

void get_draw_ditto_v4(const int*, const int* n, int* workspace, double transform[6], int* ier)
{
    *ier = V4_OK;
    const int w = element_entry_word_v4(*n);
    if (w < 0) {
        *ier = V4_NO_DRAFT_DATA;
        return;
    }
    if (get_entry_plane_v4(w * 4) != state.background_plane) {
        *ier = V4_ANOTHER_PLANE;
        return;
    }
    int len = 0;
    unsigned char* data = get_subrecord_v4((*n - 1) * 8, V4_SUB_GEOMETRY, 1, &len, ier);
    if (!data) {
        *ier = *ier == V4_COPY_NO_MEMORY ? V4_NO_MEMORY : V4_NO_DRAFT_DATA;
        return;
    }
    if (len < 32) {
        std::free(data);
        *ier = V4_NO_DRAFT_DATA;
        return;
    }
    draw_ditto_transform(data, transform);
    std::free(data);
    *ier = V4_OK;
    const int link = find_nth_link_v4(w * 4, V4_LINK_WORKSPACE, 1);
    if (link < 0) {
        *ier = V4_NO_DRAFT_DATA;
        return;
    }
    *workspace = link / 8 + 1;
}

void get_ditto_workspace_v4(const int*, const int* n, int* workspace, unsigned char matrix[96],
                            int* ier)
{
    Chain_Hit hit;
    *ier = first_geometry(*n, Chain_Qualifier::AT_MOST_MINUS_2, &hit);
    if (*ier != V4_OK) return;
    int32_t l32;
    if (!read_data_i32_v4(hit.header + 4, &l32) || static_cast<long long>(l32) * 8 - 8 < 96 ||
        get_block_bytes_v4(DATA_BLOCK_V4, static_cast<int>(hit.header + 8), 96, matrix) != 0) {
        *ier = V4_BROKEN_LINK;
        return;
    }
    const int link = find_typed_link_v4(hit.holder, V4_LINK_WORKSPACE, 1);
    if (link < 0) {
        *ier = V4_NOTHING_TO_READ;
        return;
    }
    *workspace = link / 2 + 1;
}

void get_member_count_v4(const int*, const int* n, int* count, int* ier)
{
    Chain_Hit hit;
    *ier = first_geometry(*n, Chain_Qualifier::AT_MOST_0, &hit);
    if (*ier != V4_OK) return;
    int c;
    if (!read_data_i16_v4(hit.header + 8, &c)) {
        *ier = V4_BROKEN_LINK;
        return;
    }
    *count = c;
    if (c <= 0) *ier = V4_NOTHING_TO_READ;
}

// ---------------------------------------------------------------- the master workspace

void reset_workspace_v4(const int*, int* ier)
{
    unsigned char b[4];
    const int head = get_block_bytes_v4(MODEL_BLOCK_V4, HEADER_WORKSPACE, 4, b) == 0
                         ? static_cast<int>(be_int32_v4(b))
                         : 0;
    set_workspace_entry_v4(&head);
    *ier = V4_OK;
}

// ---------------------------------------------------------------- routines without effect

void trace_cat_error(const int*) {}
void trace_solid_error(const int*) {}

void next_workspace_stub(const int*, const int*, int* next, int*, int* end, int* ier)
{
    *next = 0;
    *end = 1;
    *ier = 0;
}

void is_detail_external_stub(const int*, const int*, int*, int* ier)
{
    *ier = 0;
}
void process_external_detail_stub(const int*, const int*, int* ier)
{
    *ier = 0;
}
void delete_element_stub(const int*, const int*, int* ier)
{
    *ier = 0;
}
void solid_mass_props_stub(const int*, const int*, int*) {}
void volume_mass_props_stub(const int*, const int*, double*, int*) {}
void create_volume_stub(const int*, const int*, const int*, int*) {}

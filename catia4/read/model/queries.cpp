// Emulated interface queries over the model blocks.
#include "catia4/read/model/queries.h"

#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "catia4/read/appearance/colours.h"
#include "catia4/read/drafting/drafting_state.h"
#include "catia4/read/model/big_endian.h"
#include "catia4/read/model/index_entries.h"
#include "catia4/read/model/model_file.h"
#include "catia4/read/model/open_sequence.h"
#include "catia4/read/model/subrecords.h"
#include "catia4/read/records/pipe_values.h"
#include "runtime/byte_order.h"
#include "runtime/messages.h"
#include "catia4/read/reader_settings.h"
#include "runtime/settings.h"

int set_read_element_v4 = 0;
int set_member_counter_v4 = 0;

namespace {

int walk_bound()
{
    return reader_state_v4.index_count;
}
int workspace_word()
{
    return pointer_word_v4(reader_state_v4.workspace_entry);
}

bool word5(int w, int* n)
{
    int32_t v;
    if (w < 0 || !read_index_i32_v4(static_cast<long long>(w) * 4 + 20, &v)) return false;
    uint32_t u = static_cast<uint32_t>(v);
    // The variable only matters when the top byte is set.
    if (u > 0xFFFFFFu && std::getenv("KW_QOV_FULL_DRA")) u &= 0xFFFFFFu;
    *n = static_cast<int>(u);
    return true;
}

int byte_of(int w, int at)
{
    int v;
    return read_index_u8_v4(static_cast<long long>(w) * 4 + at, &v) ? v : 0;
}

bool is_draw_element(int t)
{
    return t == 80 || t == 81 || t == 83 || t == 89 || t == 182 || t == 186 || t == 187 || t == 188;
}

// Which linked entries a sub-element chain may continue into.
enum ChainQualifier { NEGATIVE, NEGATIVE_NOT_CONVERTED, AT_MOST_MINUS_2, AT_MOST_0 };
enum ChainEnd { CHAIN_FOUND, CHAIN_NO_QUALIFYING, CHAIN_NO_DATA, CHAIN_BOUND, CHAIN_EMPTY_RECORD };

struct ChainHit {
    long long header = -1; // Data byte offset of the sub-record header
    int holder = -1;       // word offset of the Index entry of the record that holds it
};

// Walks the element's record and its sub-elements for a sub-record type. A walk
// that keeps the last one found reports how it ended; the caller decides.
ChainEnd walk_chain(int n, int type, ChainQualifier qualifier, bool zero_continues, bool keep_last,
                    bool step32, ChainHit* hit)
{
    if (!valid_catia_id_v4(n)) return CHAIN_NO_DATA;
    long long rec = (static_cast<long long>(n) - 1) * 8;
    const int bound = walk_bound();
    for (int step = 0; step < bound - 1; ++step) {
        int32_t w0;
        if (!read_data_i32_v4(rec, &w0)) return CHAIN_NO_DATA;
        const uint32_t p = static_cast<uint32_t>(w0) & 0xFFFFFFu;
        const int holder = p >= 1 ? static_cast<int>(2 * p - 2) : -1;
        int c;
        if (!read_data_i16_v4(rec + 10, &c)) return CHAIN_NO_DATA;
        if (c < 0 || (c == 0 && !zero_continues)) return CHAIN_EMPTY_RECORD;
        long long h = rec + 16;
        for (int i = 0; i < c; ++i) {
            int t, l16;
            int32_t l32;
            if (!read_data_i16_v4(h + 2, &t) || !read_data_i32_v4(h + 4, &l32) ||
                !read_data_i16_v4(h + 6, &l16))
                return CHAIN_NO_DATA;
            if (t == type) {
                hit->header = h;
                hit->holder = holder;
                if (!keep_last) return CHAIN_FOUND;
            }
            h += step32 ? static_cast<long long>(l32) * 8 : 8LL * static_cast<uint16_t>(l16);
        }
        const int next = holder >= 0 ? get_index_link_v4(holder, 11) : -1;
        const int nt = next >= 0 ? entity_ptype_v4(next) : 0;
        bool qualifies = false;
        switch (qualifier) {
        case NEGATIVE: qualifies = nt < 0; break;
        case NEGATIVE_NOT_CONVERTED: qualifies = nt < 0 && nt != -99; break;
        case AT_MOST_MINUS_2: qualifies = nt <= -2; break;
        case AT_MOST_0: qualifies = nt <= 0; break;
        }
        if (next < 0 || !qualifies) return CHAIN_NO_QUALIFYING;
        const int r = get_index_link_v4(next, 5);
        if (r < 0) return CHAIN_NO_DATA;
        rec = static_cast<long long>(r) * 4;
    }
    return CHAIN_BOUND;
}

// L of the first sub-record of the type along the chain (16- or 32-bit length word), 0 when none.
long long chain_length(int n, int type, bool whole_word, bool zero_continues = false)
{
    ChainHit hit;
    if (walk_chain(n, type, NEGATIVE, zero_continues, false, false, &hit) != CHAIN_FOUND) return 0;
    if (whole_word) {
        int32_t l;
        return read_data_i32_v4(hit.header + 4, &l) ? l : 0;
    }
    int l;
    return read_data_i16_v4(hit.header + 6, &l) ? static_cast<uint16_t>(l) : 0;
}

// D: data bytes of occurrence 1 of the sub-record in the record and its continuation; -1 when missing.
long long data_length(int n, int type)
{
    int off, len;
    if (!valid_catia_id_v4(n)) return -1;
    if (find_subrecord_v4((n - 1) * 8, type, 1, &off, &len) != 0) return -1;
    return len;
}

long long pipe_size(const int* model, int n, int ptype)
{
    int count = 0, ier = 0;
    count_pipe_segments_v4(model, &n, &count, &ier);
    if (ier != 0) return 0;
    long long lmat = 4LL * count + 1;
    int previous = 0;
    for (int i = 0; i < count; ++i) {
        int segment = n;
        if (ptype == 163) {
            int graphic = 0, kind = 0, end = 0;
            next_pipe_segment_v4(model, &n, &previous, &segment, &graphic, &kind, &end, &ier);
            if (ier != 0 || end != 0) return 0;
            previous = segment;
        }
        int size = 0;
        get_pipe_segment_size_v4(model, &n, &segment, &size, &ier);
        if (ier != 0) return 0;
        lmat += size;
    }
    return lmat;
}

int clamp_int(long long v)
{
    return v > INT_MAX ? INT_MAX : v < INT_MIN ? INT_MIN : static_cast<int>(v);
}

} // namespace

double model_double_v4(const unsigned char* bytes)
{
    return mainframe_model == 1 ? ibm_to_ieee_double(bytes) : read_be_double(bytes);
}

// ---------------------------------------------------------------- element search

void gisetl(const int* model, const int* list_length, const int* types, const int*,
            const int* after, int* found, int* end, int* ier)
{
    *found = -9999;
    *end = 0;
    *ier = 0;
    if (set_read_element_v4 != 0) {
        const int sw = element_entry_word_v4(set_read_element_v4);
        const int m = sw >= 0 ? get_index_pointer_count_v4(sw * 4) : -1;
        if (m < set_member_counter_v4) {
            *found = 0;
            *end = 1;
            return;
        }
        const int e = get_index_extra_pointer_v4(sw * 4, set_member_counter_v4);
        int n = 0;
        *found = e > 0 && word5(e / 4, &n) ? n : 0;
        if (*found != 0 && !valid_catia_id_v4(*found)) {
            // As in the walk below: an id outside the Data block is no member.
            print_error_message("Error: catia id %d of Index entry %d is outside the model data\n",
                                *found, e / 8 + 1);
            *found = 0;
        }
        ++set_member_counter_v4;
        return;
    }
    load_model_v4(model, nullptr, nullptr, nullptr, nullptr, ier);
    if (*ier == 0 && *list_length < 0) *ier = 406;
    if (*ier == 0) {
        bool classify = false;
        for (int i = 0; i < *list_length; ++i)
            if (types[i] == 3 || (types[i] >= 20 && types[i] <= 23)) classify = true;
        const int ws = workspace_word();
        int cur;
        if (*after == 0) {
            set_last_search_entry_v4(&ws);
            cur = get_index_link_v4(ws, 7);
        } else {
            const int aw = element_entry_word_v4(*after);
            cur = aw >= 0 ? get_index_link_v4(aw, 7) : -1;
            if (cur == ws) {
                cur = get_index_link_v4(ws, 11);
                if (cur == ws) {
                    // The workspace's own link leads back to it: the walk is over,
                    // as when the walk below meets it; starting again would loop.
                    *end = 1;
                } else if (cur >= 0) {
                    set_last_search_entry_v4(&cur);
                    cur = get_index_link_v4(cur, 7);
                }
            }
        }
        if (cur < 0) *ier = 1992;
        const int bound = walk_bound();
        int step = 0;
        for (; *ier == 0 && *end == 0 && step < bound - 1; ++step) {
            int t = entity_ptype_v4(cur);
            if (t == 0) {
                const int next = get_index_link_v4(cur, 11);
                if (next < 0) {
                    *ier = 1992;
                    break;
                }
                if (next == ws) {
                    *end = 1;
                    break;
                }
                set_last_search_entry_v4(&next);
                cur = next;
            } else if (t == 4 && entity_stype_v4(cur) == 24) {
                // passed over
            } else if (t > 0) {
                if (classify && t == 3) t = element_data_kind_v4(cur);
                bool wanted = *list_length == 0;
                for (int i = 0; !wanted && i < *list_length; ++i) wanted = types[i] == t;
                int n = 0;
                if (wanted && word5(cur, &n) && n != 0) {
                    if (valid_catia_id_v4(n)) {
                        *found = n;
                        break;
                    }
                    // An id outside the Data block would index past every table sized by it.
                    print_error_message(
                        "Error: catia id %d of Index entry %d is outside the model data\n", n,
                        cur / 2 + 1);
                }
            }
            cur = get_index_link_v4(cur, 7);
            if (cur < 0) {
                *ier = 1992;
                break;
            }
        }
        if (*ier == 0 && *found == -9999 && *end == 0 && step >= bound - 1) *ier = 1991;
    }
    if (*found == -9999 && *end == 0) *ier = 1999;
}

// ---------------------------------------------------------------- element attributes

void cirtps(const int*, const int* n, int* ptype, int* stype, int* reserved, int* ier)
{
    *ier = 0;
    *stype = 1;
    *reserved = 0;
    const int w = element_entry_word_v4(*n);
    if (w < 0) {
        *ptype = 0;
        *ier = 1992;
        return;
    }
    *ptype = entity_ptype_v4(w);
    if (*ptype == 3 || *ptype == 203) {
        const int c = element_data_kind_v4(w);
        if (*ptype == 3)
            *ptype = c;
        else
            *ptype = c == 0 ? 0 : c == 103 ? 204 : 203;
    }
    if (*ptype == 3 || *ptype == 5) {
        int count = 0, status = 0;
        get_subrecord75_count_v4(nullptr, n, &count, &status);
        if (status == 0 && count > 0) *stype = 2;
    }
    if (*ptype == 98 || *ptype == 100 || *ptype == -123 || *ptype == -3)
        *stype = static_cast<int8_t>(entity_stype_v4(w));
}

void cirsiz(const int* model, const int* n, int* lmat, int* ier)
{
    *ier = 0;
    *lmat = 0;
    const int w = element_entry_word_v4(*n);
    if (w < 0) {
        *ier = 1992;
        return;
    }
    int t = entity_ptype_v4(w);
    if (is_draw_element(t)) {
        int bp;
        get_background_plane_v4(&bp);
        if (get_entry_plane_v4(w * 4) != bp) {
            *ier = 14;
            return;
        }
    }
    long long size = 0;
    switch (t) {
    case 1: size = 3; break;
    case 2:
    case 202: size = 8; break;
    case 3:
    case 203: {
        const int c = element_data_kind_v4(w);
        if (c == 103)
            size = 16;
        else if (c == 3) {
            // Here a record without sub-records passes the walk on along the chain.
            const long long l = chain_length(*n, 2, false, true);
            size = l > 0 ? l + 2 : 0;
        } else {
            *ier = 1997;
            return;
        }
        break;
    }
    case 4: size = 9; break;
    case 5: {
        const long long l = chain_length(*n, 2, true);
        size = l > 0 ? l - 1 : 0;
        break;
    }
    case 6:
    case 7: {
        const long long l = chain_length(*n, 2, false);
        size = l > 0 ? l - 1 : 0;
        break;
    }
    case 8: size = 12; break;
    case 12: {
        const long long d = data_length(*n, 2);
        size = d < 0 ? 0 : d / 8 + 3;
        break;
    }
    case 14: {
        const long long d = data_length(*n, 2);
        size = d < 0 ? 0 : d / 8;
        break;
    }
    case 18: {
        int off, len;
        if (find_subrecord_v4((*n - 1) * 8, 41, 1, &off, &len) != 0) {
            size = 0;
            break;
        }
        int m;
        if (len < 34 || !read_data_i16_v4(off + 32LL, &m)) {
            size = 0;
            break;
        }
        // The pair count must fit in the sub-record that holds the pairs.
        if (m < 0 || 40LL + 16LL * m > len) {
            *ier = 1889;
            return;
        }
        size = 2LL * m + 14;
        break;
    }
    case 80: size = 2; break;
    case 81: size = 5; break;
    case 83: size = 6; break;
    case 89: {
        const long long d = data_length(*n, 2);
        size = d < 0 ? -1 : d / 8 + 3;
        break;
    }
    case 94: {
        const long long d = data_length(*n, 49);
        size = d < 0 ? -1 : d / 8;
        break;
    }
    case 100: {
        const long long d2 = data_length(*n, 2);
        const long long d194 = data_length(*n, 194);
        size = d2 < 0 ? -1 : d194 < 0 ? d2 / 8 + 1 : (d2 + d194) / 8;
        break;
    }
    case 102: {
        const long long d = data_length(*n, 2);
        size = d < 0 ? -1 : d / 8 + 1;
        break;
    }
    case 117:
    case 217: {
        ChainHit hit;
        // Only a chain that ends at an entry that does not qualify gives the last one found.
        if (walk_chain(*n, 2, NEGATIVE_NOT_CONVERTED, false, true, true, &hit) ==
                CHAIN_NO_QUALIFYING &&
            hit.header >= 0) {
            int32_t l;
            size = read_data_i32_v4(hit.header + 4, &l) ? static_cast<long long>(l) - 1 : 0;
            if (size < 0) size = 0;
        }
        break;
    }
    case 163:
    case 164:
        size = pipe_size(model, *n, t);
        if (size == 0) {
            *ier = 1998;
            return;
        }
        break;
    case 165: size = 14; break;
    case 182: size = 5; break;
    case 186:
    case 187:
    case 188: size = 7; break;
    case -2: {
        const long long l = chain_length(*n, 59, false);
        size = l > 0 ? l - 1 : 0;
        break;
    }
    default: *ier = 153; return;
    }
    *lmat = clamp_int(size);
    if (*lmat == 0) *ier = 1997;
}

void cirlay(const int*, const int* n, int* lay, int* ier)
{
    const int w = element_entry_word_v4(*n);
    *ier = 0;
    *lay = w >= 0 ? byte_of(w, 10) : 0;
    if (w < 0) *ier = 1992;
}

void cirvis(const int*, const int* n, int* sho, int* pic, int* col, int* blnk, int* thk, int* lng,
            int* ier)
{
    if (*n <= 0) {
        *ier = 1;
        return;
    }
    const int w = element_entry_word_v4(*n);
    if (w < 0) {
        *ier = 1992;
        return;
    }
    *ier = 0;
    const int t = entity_ptype_v4(w);
    const int f = byte_of(w, 12);
    const int h = byte_of(w, 13);
    *sho = (t == 13 || t == 163) ? (f >> 6) & 1 : (f >> 2) & 1;
    *pic = (f >> 1) & 1;
    *blnk = (h >> 7) & 1;
    const int c = h & 0x7f;
    *col = (f & 0x80) ? c + 1 : 0;
    if (c >= 125) {
        if (t == 7 || t == 13 || t == 28 || t == 117 || t == 317 ||
            (t == 6 && std::getenv("KW_CATIA4_CATIA5_FACES"))) {
            *col = 0;
        } else if (c == 127 && std::getenv("KW_CATIA5_CATIA4")) {
            *col = t == -2 ? 127 : 0;
        } else {
            *sho = 0;
            *pic = 0;
        }
    }
    *thk = byte_of(w, 14);
    *lng = (byte_of(w, 15) >> 4) + 1;
}

int entity_info(int model, int n, int* ptype, int* stype, int* lmat, int* lay, int* sho, int* col,
                int* coldef)
{
    int ier = 0, reserved = 0;
    *lmat = 0;
    *lay = 0;
    *sho = 0;
    *col = 0;
    cirtps(&model, &n, ptype, stype, &reserved, &ier);
    if (debug_level == 5)
        print_debug_message("Debug: cirtps ptype %d stype %d ier %d\n", *ptype, *stype, ier);
    const int t = *ptype;
    const bool sized = !(t == 28 || t == 24 || t == 212 || t == 317 || t == 13 || t == 35 ||
                         t == -3 || t == 91 || t == 90 || t == 95 || t == 98 || t == 99 ||
                         t == 46 || t == 47 || t == 37 || (t == 17 && *stype == 2));
    if (ier == 0 && sized) {
        cirsiz(&model, &n, lmat, &ier);
        if (debug_level == 5)
            print_debug_message("Debug: in entity_info cirsiz lmat %d ier %d\n", *lmat, ier);
        if (ier == 14) {
            int plane = 0;
            if (find_entity_bpln_cat(model, n, *ptype, *stype, &plane) == 0)
                cirsiz(&model, &n, lmat, &ier);
        }
    } else {
        *lmat = 0;
    }
    if (debug_level == 5)
        print_debug_message("Debug: in entity_info lmat = %d ier = %d\n", *lmat, ier);
    if (ier == 0) {
        cirlay(&model, &n, lay, &ier);
        if (debug_level == 5) print_debug_message("Debug: cirlay lay %d ier %d\n", *lay, ier);
    }
    int pic = 0, blnk = 0, thk = 0, lng = 0;
    if (ier == 0) cirvis(&model, &n, sho, &pic, col, &blnk, &thk, &lng, &ier);
    *coldef = 0;
    if (*col == 0 && t != 28 && t != 90 && t != 163) {
        *col = colour_from_visualisation_mode(model, n, t);
        *coldef = 1;
    }
    if (debug_level == 5)
        print_debug_message(
            "Debug: cirvis ent %d sho %d pic %d col %d blnk %d thk %d lng %d ier %d\n", n, *sho,
            pic, *col, blnk, thk, lng, ier);
    return ier;
}

// ---------------------------------------------------------------- layers and filters

void circfi(const int*, const int* n, int* layer_class, unsigned char flags[256], int* ier)
{
    *ier = 0;
    *layer_class = 1;
    unsigned char bits[32];
    if (*n == 0) {
        if (get_block_bytes_v4(MODEL_BLOCK_V4, 1024, 32, bits) != 0) {
            *ier = -2;
            return;
        }
        for (int i = 0; i < 256; ++i) flags[i] = (bits[i / 8] >> (7 - i % 8)) & 1 ? 0 : 1;
        return;
    }
    const int w = element_entry_word_v4(*n);
    if (w < 0) {
        *ier = 1992;
        return;
    }
    const int p = get_entry_plane_v4(w * 4);
    int off, len;
    *ier = find_subrecord_v4((*n - 1) * 8, 21, 1, &off, &len);
    if (*ier != 0) return;
    if (len < 32) {
        *ier = -2;
        return;
    }
    *ier = read_data_bytes_v4(off, 32, bits);
    if (*ier != 0) return;
    for (int i = 0; i < 256; ++i) flags[i] = (bits[i / 8] >> (7 - i % 8)) & 1 ? 0 : 1;
    int cur;
    get_current_layer_v4(&cur);
    // The current layer comes from the file: outside 0..255 it has no flag.
    const bool cur_valid = cur >= 0 && cur <= 255;
    const int cur_flag = cur_valid ? flags[cur] : 0;
    bool others_on = true;
    for (int i = 0; i < 256; ++i)
        if (i != cur && flags[i] == 0) others_on = false;
    *layer_class = others_on ? (cur_flag ? 1 : 2) : (cur_flag ? 0 : 3);
    int bp;
    get_background_plane_v4(&bp);
    if (cur_valid && cur_flag == 1 && bp != p) flags[cur] = 0;
}

namespace {
int filter_steps = 0;
}

void next_layer_filter_v4(const int* model, const int* previous, int* next, int* end, int* ier)
{
    *end = 0;
    load_model_v4(model, nullptr, nullptr, nullptr, nullptr, ier);
    if (*ier != 0) return;
    int prev = *previous;
    int entry;
    if (prev == 0) {
        filter_steps = 0;
        const int head = get_ira_head_v4(1);
        entry = head < 0 ? -1 : 2 * head;
    } else {
        entry = element_entry_word_v4(prev);
    }
    for (;;) {
        if (prev != 0 && ++filter_steps > walk_bound() - 1) {
            *ier = 1991;
            return;
        }
        if (entry < 0) {
            *ier = 1992;
            return;
        }
        int32_t l7;
        if (!read_index_i32_v4(static_cast<long long>(entry) * 4 + 28, &l7)) {
            *ier = 1992;
            return;
        }
        const int cur = get_index_link_v4(entry, 7);
        if ((static_cast<uint32_t>(l7) & 0xFFFFFFu) == 1) {
            *end = 1;
            return;
        }
        if (cur < 0) {
            *ier = 1992;
            return;
        }
        int n = 0;
        if (!word5(cur, &n)) {
            *ier = 1992;
            return;
        }
        if (entity_ptype_v4(cur) == -5) {
            *next = n;
            return;
        }
        prev = n;
        entry = element_entry_word_v4(prev);
    }
}

// ---------------------------------------------------------------- background planes

void cisbpl(const int*, const int* after, int* plane, int* end, int* ier)
{
    *plane = 0;
    *end = 0;
    *ier = 0;
    const int wsw = workspace_word();
    const int ws = wsw < 0 ? -1 : wsw * 4;
    int e = wsw < 0 ? -1 : get_ring_next_v4(ws);
    bool passed = *after == 0;
    const int bound = walk_bound();
    // The ring is untrusted: a ring that never comes back ends after the Index's
    // entry count, with end 1 and the bound's status.
    for (int step = 0; step < bound; ++step) {
        if (e < 0) {
            *end = 1;
            *ier = 1992;
            return;
        }
        if (e == ws) {
            *end = 1;
            return;
        }
        const int w = e / 4;
        const int s = entity_stype_v4(w);
        if (entity_ptype_v4(w) == 83 && (s == 128 || s == 129)) {
            const int number = get_entry_plane_v4(e);
            if (passed) {
                *plane = number;
                return;
            }
            if (number == *after) passed = true;
        }
        e = get_ring_next_v4(e);
    }
    *end = 1;
    *ier = 1991;
}

void cicbpl(const int*, const int* plane, int* ier)
{
    set_background_plane_v4(plane);
    *ier = 0;
}

// ---------------------------------------------------------------- dittos and members

void get_draw_ditto_v4(const int*, const int* n, int* workspace, double transform[6], int* ier)
{
    *ier = 0;
    const int w = element_entry_word_v4(*n);
    if (w < 0) {
        *ier = 1994;
        return;
    }
    int bp;
    get_background_plane_v4(&bp);
    if (get_entry_plane_v4(w * 4) != bp) {
        *ier = 14;
        return;
    }
    int len = 0;
    unsigned char* data = get_subrecord_v4((*n - 1) * 8, 2, 1, &len, ier);
    if (!data) {
        *ier = *ier == -9999 ? 1998 : 1994;
        return;
    }
    if (len < 32) {
        std::free(data);
        *ier = 1994;
        return;
    }
    const double x0 = model_double_v4(data), y0 = model_double_v4(data + 8);
    const double a = model_double_v4(data + 16), s = model_double_v4(data + 24);
    std::free(data);
    const double ssin = s * std::sin(a);
    transform[0] = s * std::cos(a);
    transform[1] = ssin;
    transform[2] = std::fabs(ssin) > 1e-6 ? -ssin : ssin;
    transform[3] = s * std::cos(a);
    transform[4] = x0;
    transform[5] = y0;
    *ier = 0;
    const int link = find_nth_link_v4(w * 4, 0, 1);
    if (link < 0) {
        *ier = 1994;
        return;
    }
    *workspace = link / 8 + 1;
}

void get_ditto_workspace_v4(const int*, const int* n, int* workspace, unsigned char matrix[96],
                            int* ier)
{
    *ier = 0;
    ChainHit hit;
    switch (walk_chain(*n, 2, AT_MOST_MINUS_2, false, false, false, &hit)) {
    case CHAIN_FOUND: break;
    case CHAIN_NO_DATA: *ier = 1999; return;
    case CHAIN_BOUND: *ier = 1991; return;
    default: *ier = 1992; return;
    }
    int32_t l32;
    if (!read_data_i32_v4(hit.header + 4, &l32) || static_cast<long long>(l32) * 8 - 8 < 96 ||
        get_block_bytes_v4(DATA_BLOCK_V4, static_cast<int>(hit.header + 8), 96, matrix) != 0) {
        *ier = 1992;
        return;
    }
    const int link = find_typed_link_v4(hit.holder, 0, 1);
    if (link < 0) {
        *ier = 1997;
        return;
    }
    *workspace = link / 2 + 1;
}

void get_member_count_v4(const int*, const int* n, int* count, int* ier)
{
    *ier = 0;
    ChainHit hit;
    switch (walk_chain(*n, 2, AT_MOST_0, false, false, false, &hit)) {
    case CHAIN_FOUND: break;
    case CHAIN_NO_DATA: *ier = 1999; return;
    case CHAIN_BOUND: *ier = 1991; return;
    default: *ier = 1992; return;
    }
    int c;
    if (!read_data_i16_v4(hit.header + 8, &c)) {
        *ier = 1992;
        return;
    }
    *count = c;
    if (c <= 0) *ier = 1997;
}

// ---------------------------------------------------------------- pipes

void next_pipe_segment_v4(const int* model, const int* pipe, const int* previous, int* segment,
                          int* graphic, int* kind, int* end, int* ier)
{
    *ier = 0;
    *end = 0;
    *graphic = 0;
    const int pw = element_entry_word_v4(*pipe);
    const int code = pw >= 0 ? entity_ptype_v4(pw) : 0;
    if (code != 163 && code != 164) {
        *ier = 4001;
        return;
    }
    if (code == 164) {
        *segment = *pipe;
        *kind = 3;
        return;
    }
    const int R = get_index_link_v4(pw, 10);
    if (R < 0) {
        *ier = 1992;
        return;
    }
    int d = R;
    if (*previous != 0) {
        d = element_entry_word_v4(*previous);
        if (d < 0) {
            *ier = 1992;
            return;
        }
    }
    const int bound = walk_bound();
    for (int step = 0; step < bound; ++step) {
        d = get_index_link_v4(d, 11);
        if (d < 0) {
            *ier = 1992;
            return;
        }
        if (d == R) {
            *segment = 0;
            *end = 1;
            return;
        }
        int dn = 0;
        word5(d, &dn);
        int sho = 0, pic, col, blnk, thk, lng;
        cirvis(model, &dn, &sho, &pic, &col, &blnk, &thk, &lng, ier);
        const int ds = entity_stype_v4(d);
        if (!(entity_ptype_v4(d) == -24 && ds >= 1 && ds <= 3)) continue;
        int f = d;
        int graphic_word = -1;
        bool own = false;
        for (int search = 0;; ++search) {
            if (search >= bound) {
                *segment = 0;
                *end = 1;
                *ier = 1991;
                return;
            }
            if (get_index_pointer_count_v4(f * 4) <= 4) break;
            const int g = get_index_link_v4(f, 14);
            if (g >= 0 && entity_ptype_v4(g) == -24 && entity_stype_v4(g) == 4) {
                graphic_word = g;
                break;
            }
            const int h = get_index_link_v4(f, 15);
            if (h >= 0 && entity_ptype_v4(h) == -24 && entity_stype_v4(h) == 4) {
                graphic_word = h;
                break;
            }
            if (g == f && h == f) {
                own = true;
                break;
            }
            int nf = f;
            if (h >= 0 && get_index_pointer_count_v4(h * 4) == 5) {
                const int x = get_index_link_v4(h, 14);
                const int l = x >= 0 ? get_index_pointer_count_v4(x * 4) : -1;
                nf = l > 3                ? get_index_link_v4(x, 13)
                     : (l == 2 || l == 3) ? get_index_link_v4(x, 11)
                                          : x;
            }
            if (nf == f || nf < 0) {
                *segment = 0;
                *end = 1;
                *ier = 1;
                return;
            }
            f = nf;
        }
        if (own && f != d) graphic_word = f;
        if (graphic_word >= 0) {
            int gn = 0;
            word5(graphic_word, &gn);
            if (!own) *graphic = gn;
            int gier = 0;
            cirvis(model, &gn, &sho, &pic, &col, &blnk, &thk, &lng, &gier);
        }
        if (sho == 1 || noshow_option != 0) {
            *segment = dn;
            *kind = ds;
            return;
        }
    }
    *segment = 0;
    *end = 1;
    *ier = 1991;
}

void count_pipe_segments_v4(const int* model, const int* pipe, int* count, int* ier)
{
    *ier = 0;
    *count = 0;
    const int pw = element_entry_word_v4(*pipe);
    const int code = pw >= 0 ? entity_ptype_v4(pw) : 0;
    if (code == 164) {
        *count = 1;
        return;
    }
    int previous = 0;
    const int bound = walk_bound();
    for (int i = 0; i < bound; ++i) {
        int segment = 0, graphic = 0, kind = 0, end = 0, status = 0;
        next_pipe_segment_v4(model, pipe, &previous, &segment, &graphic, &kind, &end, &status);
        if (status != 0) {
            *ier = status + 1000;
            return;
        }
        if (end != 0) return;
        ++*count;
        previous = segment;
    }
    *ier = 3001;
}

void reset_workspace_v4(const int*, int* ier)
{
    const int head = get_block_size_v4(MODEL_BLOCK_V4) >= 652 ? [] {
        unsigned char b[4];
        get_block_bytes_v4(MODEL_BLOCK_V4, 648, 4, b);
        return static_cast<int>(be_int32_v4(b));
    }() : 0;
    set_workspace_entry_v4(&head);
    *ier = 0;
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

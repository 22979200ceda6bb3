// Index entries, links and type codes.
#include "catia4/read/model/index_entries.h"

#include <climits>
#include <cstdlib>

#include "catia4/read/model/big_endian.h"
#include "catia4/read/model/model_file.h"
#include "runtime/messages.h"
#include "catia4/read/reader_settings.h"
#include "runtime/settings.h"

int reading_csg_primitives_v4 = 0;
int reading_skin_v4 = 0;

namespace {

bool env_set(const char* name)
{
    return std::getenv(name) != nullptr;
}

int index_free()
{
    return reader_state_v4.index_free_pointer;
}
int data_free()
{
    return reader_state_v4.data_free_pointer;
}
int walk_bound()
{
    return reader_state_v4.index_count;
}

// Byte offset of the entry at pointer p, or -1 when p is 0 or beyond the Index.
int pointer_to_offset(uint32_t p)
{
    if (p == 0) return -1;
    long long off = (static_cast<long long>(p) - 1) * 8;
    if (off > INT_MAX) return -1;
    return static_cast<int>(off);
}

// Word 5 of the entry at word w: the CATIA id, 24 or 32 bits.
bool read_word5(int w, uint32_t* n)
{
    int32_t v;
    if (!read_index_i32_v4(static_cast<long long>(w) * 4 + 20, &v)) return false;
    *n = static_cast<uint32_t>(v);
    // The variable only matters when the top byte is set.
    if (*n > 0xFFFFFFu && env_set("KW_QOV_FULL_DRA")) *n &= 0xFFFFFFu;
    return true;
}

// Word offset of the entry that link k of the entry at w points to; -1 when the
// link is missing. No bound beyond the entry and the Index block.
int link_word(int w, int k)
{
    return get_index_link_v4(w, k);
}

// The type code without following links of a nested entry: a nested type byte
// 17 or 131 never equals the codes those checks look for, so a fixed stand-in
// keeps a cycle of such entries from recursing without end.
int ptype(int w, int depth);

int polyhedral(int w, int depth)
{
    if (depth > 0) return -1001;
    return check_polyhedral_v4(w);
}

int ptype(int w, int depth)
{
    int t, s;
    long long e = static_cast<long long>(w) * 4;
    if (w < 0 || !read_index_u8_v4(e + 4, &t) || !read_index_u8_v4(e + 5, &s)) return -9999;
    const int csg = csg_entity;
    switch (t) {
    case 12: return 24;
    case 14: return s == 2 ? 15 : 14;
    case 16:
        if (!env_set("KW_ALLOW_CATIA_POL_ENT")) return 16;
        [[fallthrough]];
    case 17: {
        if (depth > 0) return 117;
        int b = link_word(w, 10);
        if (b < 0 || b == w) return 117;
        if (ptype(b, depth + 1) != -2) return 117;
        if (entity_stype_v4(b) == 1) return 317;
        int c = link_word(w, 11);
        if (c < 0 || c == w) return 117;
        if (ptype(c, depth + 1) == -2 && entity_stype_v4(c) == 1) return 317;
        return 117;
    }
    case 21:
    case 22:
    case 23:
    case 24:
        if (s == 103) return 164;
        if (s == 101) return 165;
        return -t;
    case 82:
    case 86:
    case 87:
    case 88: return t + 100;
    case 131: return polyhedral(w, depth);
    case 232:
        if (reading_csg_primitives_v4 == 1) {
            if (s == 5 || s == 6 || s == 7) return s;
            if (s == 16 && env_set("KW_ALLOW_CATIA_POL_ENT")) return 117;
        }
        return 200 + static_cast<int8_t>(s);
    case 249: return 12;
    case 253:
        if (s == 52 && reading_skin_v4 == 1) return 13;
        if (s == 0 && csg > 0) return 13;
        return -3;
    case 254:
        if (s == 0 && csg > 0) return 7;
        return -2;
    default: return t <= 128 ? t : t - 256;
    }
}

} // namespace

int pointer_word_v4(long long p)
{
    if (p < 1 || 2 * p - 2 > INT_MAX / 4) return -1;
    return static_cast<int>(2 * p - 2);
}

int get_entity_slot_v4(int e)
{
    if (e < 0) return -2;
    uint32_t n;
    if (!read_word5(e / 4, &n)) return -2;
    if (n == 0) return 0;
    long long r = (static_cast<long long>(n) - 1) * 8;
    return r > INT_MAX ? -2 : static_cast<int>(r);
}

int get_index_types_v4(int e, int* type, int* secondary_type, int* plane)
{
    unsigned char b[4];
    int res = e < 0 ? -2 : get_block_bytes_v4(INDEX_BLOCK_V4, e + 4, 4, b);
    if (res != 0) return res;
    *type = b[0];
    *secondary_type = b[1];
    *plane = be_int16_v4(b + 2);
    return 0;
}

int get_entry_plane_v4(int e)
{
    int v;
    return read_index_i16_v4(static_cast<long long>(e) + 6, &v) && e >= 0 ? v : -1;
}

int get_ring_next_v4(int e)
{
    int32_t v;
    if (e < 0 || !read_index_i32_v4(static_cast<long long>(e) + 28, &v)) return -2;
    return pointer_to_offset(static_cast<uint32_t>(v) & 0xFFFFFFu);
}

int get_link6_v4(int e)
{
    int32_t v;
    if (e < 0 || !read_index_i32_v4(static_cast<long long>(e) + 24, &v)) return -2;
    return pointer_to_offset(static_cast<uint32_t>(v) & 0xFFFFFFu);
}

int get_index_pointer_count_v4(int e)
{
    int v;
    if (e < 0 || !read_index_i16_v4(static_cast<long long>(e) + 32, &v)) return -2;
    return v;
}

int get_index_extra_pointer_v4(int e, int b)
{
    int m = get_index_pointer_count_v4(e);
    if (m == -2) return -2;
    if (b < 1 || m < b) return -1;
    int32_t v;
    if (!read_index_i32_v4(static_cast<long long>(e) + 36 + 4LL * b, &v)) return -2;
    uint32_t p = static_cast<uint32_t>(v) & 0xFFFFFFu;
    if (p == 0) return 0;
    return pointer_to_offset(p);
}

int get_link_typed_v4(int e, int b, int* type)
{
    int length;
    if (e < 0 || !read_index_i16_v4(e, &length)) return -999;
    const long long at = static_cast<long long>(e) + 36 + 4LL * b;
    if (b < 1 || 36 + 4LL * b + 4 > static_cast<long long>(length) * 8) return -1;
    int32_t v;
    if (!read_index_i32_v4(at, &v)) return -999;
    *type = static_cast<int8_t>(static_cast<uint32_t>(v) >> 24);
    uint32_t p = static_cast<uint32_t>(v) & 0xFFFFFFu;
    if (p == 0) return -1;
    return pointer_to_offset(p);
}

int find_nth_link_v4(int e, int type, int count)
{
    int found = 0;
    for (int b = 1;; ++b) {
        int t = 0;
        int r = get_link_typed_v4(e, b, &t);
        if (r < 0) return r;
        if (t == type && ++found >= count) return r;
    }
}

int get_index_link_v4(int w, int k)
{
    if (w < 0 || k < 0) return -1;
    const long long e = static_cast<long long>(w) * 4;
    int length;
    if (!read_index_i16_v4(e, &length)) return -1;
    if (static_cast<long long>(length) * 2 < k + 1LL) return -1;
    int32_t word;
    if (!read_index_i32_v4(e + 4LL * k, &word)) return -1;
    uint32_t v = static_cast<uint32_t>(word);
    if (k == 5) {
        if (v > 0xFFFFFFu && env_set("KW_QOV_FULL_DRA")) v &= 0xFFFFFFu;
        if (v == 0) v = static_cast<uint32_t>(resolve_missing_data_v4(w));
        if (v < 1 || v > static_cast<uint32_t>(data_free() < 0 ? 0 : data_free())) return -1;
    } else {
        v &= 0xFFFFFFu;
        if (v < 1 || v > static_cast<uint32_t>(index_free() < 0 ? 0 : index_free())) return -1;
    }
    long long r = 2LL * v - 2;
    return r > INT_MAX ? -1 : static_cast<int>(r);
}

int find_typed_link_v4(int w, int type, int count)
{
    if (w < 0) return -1;
    const long long e = static_cast<long long>(w) * 4;
    int length;
    if (!read_index_i16_v4(e, &length)) return -1;
    int found = 0;
    for (long long k = 10; k < static_cast<long long>(length) * 2; ++k) {
        int32_t word;
        if (!read_index_i32_v4(e + 4 * k, &word)) return -1;
        if (word == 0) continue;
        if (static_cast<int8_t>(static_cast<uint32_t>(word) >> 24) != type) continue;
        if (++found < count) continue;
        uint32_t p = static_cast<uint32_t>(word) & 0xFFFFFFu;
        if (p < 1 || static_cast<long long>(p) > index_free()) return -1;
        return static_cast<int>(2LL * p - 2);
    }
    return -1;
}

int entity_ptype_v4(int w)
{
    return ptype(w, 0);
}

int entity_ptype_at_v4(int e)
{
    return e < 0 ? -9999 : entity_ptype_v4(e / 4);
}

int entity_stype_v4(int w)
{
    int s;
    if (w < 0 || !read_index_u8_v4(static_cast<long long>(w) * 4 + 5, &s)) return -9999;
    return s;
}

int entity_stype_at_v4(int e)
{
    return e < 0 ? -9999 : entity_stype_v4(e / 4);
}

int element_data_kind_v4(int w)
{
    int r = get_index_link_v4(w, 5);
    if (r < 0) return 0;
    const int bound = walk_bound();
    for (int step = 0; step < bound - 1; ++step) {
        const long long rec = static_cast<long long>(r) * 4;
        int n;
        if (!read_data_i16_v4(rec + 10, &n) || n < 0) return 0;
        long long h = rec + 16;
        for (int i = 0; i < n; ++i) {
            int type, length;
            if (!read_data_i16_v4(h + 2, &type) || !read_data_i16_v4(h + 6, &length)) return 0;
            if (type == 2) return 103;
            if (type == 3) return 3;
            h += 8LL * static_cast<uint16_t>(length);
        }
        int32_t w0;
        if (!read_data_i32_v4(rec, &w0)) return 0;
        uint32_t p = static_cast<uint32_t>(w0) & 0xFFFFFFu;
        if (p < 1) return 0;
        int next = get_index_link_v4(static_cast<int>(2 * p - 2), 11);
        if (next < 0 || entity_ptype_v4(next) >= 0) return 0;
        r = get_index_link_v4(next, 5);
        if (r < 0) return 0;
    }
    return 0;
}

int check_polyhedral_v4(int w)
{
    const int b = link_word(w, 10);
    const int c = link_word(w, 11);
    const int d = link_word(w, 12);
    if (b != c || b != d) return -1001;
    if (b < 0) return -1011;
    if (b == w) return -1021;
    if (ptype(b, 1) != -23) return -1002;
    const int bound = walk_bound();
    int i = 0;
    int cur = link_word(b, 11);
    // The ring is untrusted: it must come round within the Index's entry count.
    for (int step = 0; step < bound; ++step) {
        if (cur < 0) return -1012;
        if (cur == b) return i > 0 ? 163 : -1003;
        if (cur == w) return -1022;
        const int s = entity_stype_v4(cur);
        if (ptype(cur, 1) == -24 && s >= 0 && s <= 3) {
            const int l12 = link_word(cur, 12);
            const int l13 = link_word(cur, 13);
            if (l12 < 0 || l13 < 0) return -1013;
            if (l12 == cur || l13 == cur) return -1023;
            if (ptype(l12, 1) != -21 || ptype(l13, 1) != -21) return -1005;
            ++i;
        }
        cur = link_word(cur, 11);
    }
    return -1991;
}

int get_halfword_v4(int32_t word, int half)
{
    uint32_t u = static_cast<uint32_t>(word);
    return half == 1 ? static_cast<int16_t>(u >> 16) : static_cast<int16_t>(u & 0xFFFFu);
}

int get_ira_head_v4(int ira_type)
{
    static const int head_offsets[9] = {584, 872, 648, 592, 612, 628, 712, 604, 700};
    if (ira_type < 0 || ira_type > 8) {
        print_error_message("Error: Invalid ira type %d\n", ira_type);
        return -1;
    }
    unsigned char b[4];
    if (get_block_bytes_v4(MODEL_BLOCK_V4, head_offsets[ira_type], 4, b) != 0) return -1;
    const int32_t head = be_int32_v4(b);
    // Twice the result addresses the head entry: a head beyond the Index is none.
    if (head < 1 || head > (INT_MAX / 8)) return -1;
    return head - 1;
}

int resolve_missing_data_v4(int w)
{
    const int a = entity_ptype_v4(w);
    const long long e = static_cast<long long>(w) * 4;
    int length;
    if (!read_index_i16_v4(e, &length)) return 0;
    if (a > 200) {
        const int32_t emptied[2] = {157, 0};
        if (put_block_data_v4(INDEX_BLOCK_V4, 1, static_cast<int>(e) + 4, 2, emptied) != 0)
            return 0;
        if (length > 5) {
            int32_t l11;
            if (!read_index_i32_v4(e + 44, &l11)) return 0;
            // The link is untrusted: an entry outside the Index reads as no type,
            // and the write below must not grow the block for it.
            const uint32_t fp = static_cast<uint32_t>(l11) & 0xFFFFFFu;
            if (fp < 1 || fp > static_cast<uint32_t>(index_free() < 0 ? 0 : index_free())) return 0;
            const int f = pointer_to_offset(fp);
            if (f < 0 || !block_bytes_at_v4(INDEX_BLOCK_V4, f, 24)) return 0;
            if (entity_ptype_at_v4(f) >= 0) return 0;
            const int32_t moved[2] = {232, a - 200};
            if (put_block_data_v4(INDEX_BLOCK_V4, 1, f + 4, 2, moved) != 0) return 0;
            int32_t n;
            if (!read_index_i32_v4(static_cast<long long>(f) + 20, &n)) return 0;
            return n;
        }
        return 0;
    }
    if (a == -99 && length > 5) {
        int32_t l11;
        if (!read_index_i32_v4(e + 44, &l11)) return 0;
        int f = pointer_to_offset(static_cast<uint32_t>(l11) & 0xFFFFFFu);
        if (f < 0 || entity_ptype_at_v4(f) <= 200) return 0;
        int32_t n;
        if (!read_index_i32_v4(static_cast<long long>(f) + 20, &n)) return 0;
        return n;
    }
    return 0;
}

void next_member_v4(const int* owner, const int* previous, int* member, int* end, int* ier)
{
    *ier = 0;
    *end = 0;
    const int ow = element_entry_word_v4(*owner);
    if (ow < 0) {
        *ier = 1992;
        return;
    }
    const long long oe = static_cast<long long>(ow) * 4;
    const int m = get_index_pointer_count_v4(static_cast<int>(oe));
    if (m <= 0) {
        *ier = 1997;
        return;
    }
    if (*previous != 0) {
        int32_t v;
        if (!valid_catia_id_v4(*previous) ||
            !read_data_i32_v4((static_cast<long long>(*previous) - 1) * 8, &v)) {
            *ier = 2061;
            return;
        }
        for (int k = 10; k <= 9 + m; ++k) {
            int32_t word;
            if (!read_index_i32_v4(oe + 4LL * k, &word)) {
                *ier = 1992;
                return;
            }
            if (word != v) continue;
            int32_t next = 0;
            if (k == 9 + m || !read_index_i32_v4(oe + 4LL * (k + 1), &next) || next == 0) {
                *end = 1;
                return;
            }
            int nw = get_index_link_v4(ow, k + 1);
            uint32_t n;
            if (nw < 0 || !read_word5(nw, &n)) {
                *ier = 1992;
                return;
            }
            *member = static_cast<int>(n);
            return;
        }
        *ier = 2061;
        return;
    }
    for (int k = 10; k <= 9 + m; ++k) {
        int lw = get_index_link_v4(ow, k);
        if (lw < 0) {
            *ier = 1992;
            return;
        }
        const int t = entity_ptype_v4(lw);
        if (t == 6 || t == 12 || (t == 13 && lw != ow)) {
            uint32_t n;
            if (!read_word5(lw, &n)) {
                *ier = 1992;
                return;
            }
            *member = static_cast<int>(n);
            return;
        }
    }
    *end = 1;
}

void get_face_base_surface_v4(const int* element, int* surface, int* type, int* ier)
{
    *ier = 0;
    int w = element_entry_word_v4(*element);
    if (w < 0) {
        *ier = 1992;
        return;
    }
    if (entity_ptype_v4(w) == 6) {
        w = get_index_link_v4(w, 10);
        if (w < 0) {
            *ier = 1992;
            return;
        }
    }
    w = get_index_link_v4(w, 12);
    if (w < 0) {
        *ier = 1992;
        return;
    }
    const int bound = walk_bound();
    for (int step = 0; step < bound - 1; ++step) {
        const int t = entity_ptype_v4(w);
        if (t >= 0) {
            uint32_t n;
            if (!read_word5(w, &n)) {
                *ier = 1992;
                return;
            }
            *surface = static_cast<int>(n);
            *type = t;
            return;
        }
        w = get_index_link_v4(w, 10);
        if (w < 0) {
            *ier = 1992;
            return;
        }
    }
    *ier = 1991;
}

void cirmnp(const int* edge, int* curve, int* kind, int* ier)
{
    *ier = 0;
    const int E = element_entry_word_v4(*edge);
    if (E < 0) {
        *ier = 1992;
        return;
    }
    int d = E;
    const int bound = walk_bound();
    for (int step = 0; step < bound - 1; ++step) {
        const int e = get_index_link_v4(d, 11);
        if (e < 0) {
            *ier = 1992;
            return;
        }
        if (e == d) {
            *kind = 0;
            return;
        }
        const int t = entity_ptype_v4(e);
        int g = e;
        if (t < 0) {
            g = get_index_link_v4(e, 10);
            if (g < 0) {
                *ier = 1992;
                return;
            }
        }
        if (t == 12) {
            if (e == E) {
                *kind = 0;
                return;
            }
            d = e;
            continue;
        }
        *kind = t == 24 ? 2 : 1;
        uint32_t n;
        if (!read_word5(g, &n)) {
            *ier = 1992;
            return;
        }
        *curve = static_cast<int>(n);
        return;
    }
    *ier = 1991;
}

// Value readers of the element types.
#include "catia4/read/records/element_values.h"

#include <climits>
#include <cstdlib>
#include <cstring>

#include "catia4/read/drafting/drafting_state.h"
#include "catia4/read/model/big_endian.h"
#include "catia4/read/model/index_entries.h"
#include "catia4/read/model/model_file.h"
#include "catia4/read/model/queries.h"
#include "catia4/read/model/subrecords.h"
#include "catia4/read/records/pipe_values.h"
#include "runtime/messages.h"
#include "catia4/read/reader_settings.h"
#include "runtime/settings.h"

unsigned char* facet_colour_table_v4 = nullptr;
int facet_colour_count_v4 = 0;

void free_facet_colour_table_v4()
{
    std::free(facet_colour_table_v4);
    facet_colour_table_v4 = nullptr;
    facet_colour_count_v4 = 0;
}

namespace {

constexpr int INVALID_VALUES = 1889;

int walk_bound()
{
    return reader_state_v4.index_count;
}

// The destination array: lmat values; every copy is checked against it, so a
// sub-record that is longer than the size query said cannot overrun the caller.
struct Values {
    unsigned char* data;
    long long capacity; // values
};

bool put(Values& v, long long index, long long data_offset, long long bytes)
{
    if (index < 0 || bytes < 0 || index * 8 + bytes > v.capacity * 8) return false;
    if (bytes == 0) return true;
    const unsigned char* from =
        block_bytes_at_v4(DATA_BLOCK_V4, data_offset, static_cast<int>(bytes));
    if (!from) // outside the block: the accessor refuses it with its message
        return get_block_bytes_v4(DATA_BLOCK_V4, static_cast<int>(data_offset),
                                  static_cast<int>(bytes), v.data + index * 8) == 0;
    std::memcpy(v.data + index * 8, from, static_cast<size_t>(bytes));
    return true;
}

struct SubHeader {
    int type;
    long long data;    // Data byte offset of the data
    long long bytes;   // data length by the 16-bit length word
    long long bytes32; // data length by the 32-bit length word
};

bool header_at(long long h, SubHeader* s)
{
    int t, l16;
    int32_t l32;
    if (!read_data_i16_v4(h + 2, &t) || !read_data_i32_v4(h + 4, &l32) ||
        !read_data_i16_v4(h + 6, &l16))
        return false;
    s->type = t;
    s->data = h + 8;
    s->bytes = 8LL * static_cast<uint16_t>(l16) - 8;
    s->bytes32 = 8LL * l32 - 8;
    return true;
}

// Next record of a chain: link 11 of the record's Index entry, which must be
// negative, then its link 5. 0 ok, else the status.
int continuation(long long rec, long long* next, int below = 0)
{
    int32_t w0;
    if (!read_data_i32_v4(rec, &w0)) return 1992;
    const uint32_t p = static_cast<uint32_t>(w0) & 0xFFFFFFu;
    if (p < 1) return 1992;
    const int l11 = get_index_link_v4(static_cast<int>(2 * p - 2), 11);
    if (l11 < 0 || entity_ptype_v4(l11) >= below) return 1992;
    const int r = get_index_link_v4(l11, 5);
    if (r < 0) return 1999;
    *next = static_cast<long long>(r) * 4;
    return 0;
}

// The chained walk for one wanted sub-record (two_kinds = false) or two
// (sub-records 3 and 2 in the same record). copy() returns 0 or a status.
template <typename Copy>
int chained(long long rec, int first_type, int second_type, bool double_count, Copy copy,
            long long* holder = nullptr)
{
    const bool two = second_type != 0;
    const int bound = walk_bound();
    int counter = 1;
    while (counter < bound) {
        if (double_count) {
            ++counter;
            if (counter > bound - 1) return 1991;
        }
        int c;
        if (!read_data_i16_v4(rec + 10, &c)) return 1992;
        if (two ? c < 0 : c < 1) return 1992;
        long long h = rec + 16;
        int got = 0;
        for (int i = 0; i < c; ++i) {
            SubHeader s;
            if (!header_at(h, &s)) return 1992;
            if (s.type == first_type || (two && s.type == second_type)) {
                const int status = copy(s);
                if (status != 0) return status;
                if (holder) *holder = rec;
                if (!two || ++got == 2) return 0;
            }
            h = s.data - 8 + s.bytes + 8;
        }
        long long next;
        const int status = continuation(rec, &next);
        if (status != 0) return status;
        rec = next;
        ++counter;
    }
    return 1991;
}

// Bytes of a copy at value index cut to what the array holds: a sub-record that
// is longer than its size rule counted never runs past the caller's values.
long long fitting(const Values& v, long long index, long long bytes)
{
    const long long room = (v.capacity - index) * 8;
    return bytes < room ? bytes : room < 0 ? 0 : room;
}

int read_whole(int r, int type, Values& v, long long index, long long* bytes_out = nullptr)
{
    int off, len;
    if (find_subrecord_v4(r, type, 1, &off, &len) != 0) return -2;
    if (!put(v, index, off, fitting(v, index, len))) return -3;
    if (bytes_out) *bytes_out = len;
    return 0;
}

int read_type18(int r, Values& v)
{
    int len2, ier;
    unsigned char* sr2 = get_subrecord_v4(r, 2, 1, &len2, &ier);
    if (!sr2) return ier;
    if (len2 < 168 || v.capacity < 14) {
        std::free(sr2);
        return INVALID_VALUES;
    }
    std::memcpy(v.data + 8, sr2 + 48, 72);
    std::memcpy(v.data + 80, sr2 + 136, 32);
    std::free(sr2);
    int len41;
    unsigned char* sr41 = get_subrecord_v4(r, 41, 1, &len41, &ier);
    if (!sr41) return ier;
    const int m = len41 >= 34 ? be_int16_v4(sr41 + 32) : -1;
    // The pair count is checked against the sub-record and the array.
    if (m < 0 || 40LL + 16LL * m > len41 || 14LL + 2LL * m > v.capacity) {
        std::free(sr41);
        return INVALID_VALUES;
    }
    const int32_t host = m;
    std::memcpy(v.data, &host, 4);
    for (int i = 0; i < m; ++i) std::memcpy(v.data + 8 * (14 + 2 * i), sr41 + 40 + 16 * i, 16);
    std::free(sr41);
    return ier;
}

int read_type165(int r, Values& v)
{
    int len, ier;
    int which = 1;
    unsigned char* sr = get_subrecord_v4(r, 11886, 1, &len, &ier);
    if (!sr) {
        which = 2;
        sr = get_subrecord_v4(r, 11915, 1, &len, &ier);
        if (!sr) return ier;
    }
    if (len < (which == 1 ? 112 : 120) || v.capacity < 14) {
        std::free(sr);
        return INVALID_VALUES;
    }
    std::memset(v.data, 0, 8);
    v.data[3] = static_cast<unsigned char>(which);
    std::memcpy(v.data + 8, sr + 16, 96);
    if (which == 2)
        std::memcpy(v.data + 104, sr + 112, 8);
    else
        std::memset(v.data + 104, 0, 8);
    std::free(sr);
    return 0;
}

int read_faceted(int r, Values& v, int* written)
{
    // 1. the last sub-record 2 of the whole chain
    long long rec = r;
    long long last = -1;
    const int bound = walk_bound();
    int counter = 1;
    for (;;) {
        int c;
        if (!read_data_i16_v4(rec + 10, &c) || c < 0) return 1992;
        long long h = rec + 16;
        for (int i = 0; i < c; ++i) {
            SubHeader s;
            if (!header_at(h, &s)) return 1992;
            if (s.type == 2) last = h;
            h = s.data + s.bytes32;
        }
        int32_t w0;
        if (!read_data_i32_v4(rec, &w0)) break;
        const uint32_t p = static_cast<uint32_t>(w0) & 0xFFFFFFu;
        const int l11 = p >= 1 ? get_index_link_v4(static_cast<int>(2 * p - 2), 11) : -1;
        const int t = l11 >= 0 ? entity_ptype_v4(l11) : 0;
        if (l11 < 0 || t >= 0 || t == -99) break;
        const int nr = get_index_link_v4(l11, 5);
        if (nr < 0) return 1999;
        rec = static_cast<long long>(nr) * 4;
        if (++counter >= bound) return 1991;
    }
    if (last < 0) return 1992;
    SubHeader s;
    header_at(last, &s);
    const long long L = s.bytes32 / 4; // words of data
    if (L < 2 || s.data + 4 * L > get_block_size_v4(DATA_BLOCK_V4)) return INVALID_VALUES;
    const long long limit = L < 2 * v.capacity ? L : 2 * v.capacity; // words the array may take
    auto word_at = [&](long long word, int byte) {
        int x = 0;
        read_data_i16_v4(s.data + 4 * word + byte, &x);
        return x;
    };
    const int nv = word_at(0, 0), nf = word_at(0, 2), ne = word_at(1, 0);
    if (nv < 4 || nf < 1 || ne < 6) return INVALID_VALUES;
    long long src = 0, dst = 0; // word positions
    auto copy_words = [&](long long from, long long words) {
        if (from < 0 || words < 0 || from + words > L || dst + words > limit) return false;
        if (get_block_bytes_v4(DATA_BLOCK_V4, static_cast<int>(s.data + 4 * from),
                               static_cast<int>(4 * words), v.data + 4 * dst) != 0)
            return false;
        dst += words;
        return true;
    };
    if (!copy_words(0, 2)) return INVALID_VALUES;
    src = 10;
    if (!copy_words(src, 6LL * nv)) return INVALID_VALUES;
    src += 6LL * nv;
    long long loops_total = 0;
    const bool colours = facet_colour_option != 0;
    for (int f = 0; f < nf; ++f) {
        if (src + 4 > L) return INVALID_VALUES;
        const int nl = word_at(src, 2);
        const int colour_field = word_at(src, 4) & 0xFFFF;
        src += 4;
        if (nl < 1) return INVALID_VALUES;
        if (colours) {
            const long long grown = facet_colour_count_v4 + static_cast<long long>(nl);
            unsigned char* table =
                grown <= INT_MAX
                    ? static_cast<unsigned char*>(std::realloc(facet_colour_table_v4, grown))
                    : nullptr;
            if (!table) return INVALID_VALUES;
            facet_colour_table_v4 = table;
            const int cf = (colour_field & 0x8000) ? (colour_field & 0x7FFF) : 128;
            for (int l = 0; l < nl; ++l)
                table[facet_colour_count_v4 + l] =
                    static_cast<unsigned char>(l == 0 ? cf + 1 : -(cf + 1));
            facet_colour_count_v4 = static_cast<int>(grown);
        }
        for (int l = 0; l < nl; ++l) {
            if (src + 2 > L) return INVALID_VALUES;
            const int k = word_at(src, 2);
            if (k < 1) return INVALID_VALUES;
            const long long header_dst = dst;
            if (!copy_words(src, 2)) return INVALID_VALUES;
            if (l == 0) {
                const uint16_t neg = swap_bytes2(static_cast<uint16_t>(-k));
                std::memcpy(v.data + 4 * header_dst + 2, &neg, 2);
            }
            src += 2;
            if (!copy_words(src, 6)) return INVALID_VALUES;
            src += 6;
            const long long items = src; // word position of the item list
            long long blocks = 0;
            if (!copy_words(src, 2)) return INVALID_VALUES;
            src += 2;
            ++blocks;
            long long used = 0; // numbers used by the items so far
            for (int i = 0; i < k; ++i) {
                const long long at = items * 2 + used; // halfword position of the item's count
                if (at / 2 + 1 > src) return INVALID_VALUES;
                int c = 0;
                read_data_i16_v4(s.data + 2 * at, &c);
                if (c < 0) return INVALID_VALUES;
                used += 1 + c;
                while (used > 4 * blocks) {
                    if (!copy_words(src, 2)) return INVALID_VALUES;
                    src += 2;
                    ++blocks;
                }
                if (used == 4 * blocks && i + 1 < k) {
                    if (!copy_words(src, 2)) return INVALID_VALUES;
                    src += 2;
                    ++blocks;
                }
            }
            ++loops_total;
        }
    }
    const uint16_t loops_be = swap_bytes2(static_cast<uint16_t>(loops_total));
    std::memcpy(v.data + 6, &loops_be, 2);
    const long long edge_values = (3LL * ne + 3) / 4;
    if (!copy_words(src, 2 * edge_values)) return INVALID_VALUES;
    *written = static_cast<int>(dst / 2);
    return 0;
}

} // namespace

void read_element_values_v4(const int* mnum, const int* jent, int* lmat, unsigned char* values,
                            int* ier)
{
    *ier = 0;
    const int capacity = *lmat;
    cirsiz(mnum, jent, lmat, ier);
    if (*ier == 0 && capacity > 0 && capacity < *lmat) *ier = -1;
    if (*ier != 0) return;
    // Without a capacity the caller vouches for room for lmat values.
    Values v{values, capacity > 0 ? capacity : *lmat};
    const int w = element_entry_word_v4(*jent);
    const long long r = (static_cast<long long>(*jent) - 1) * 8;
    int t = entity_ptype_v4(w);
    if (t == 202) t = 2;
    if (t == 217) t = 117;
    auto first_bytes = [&](long long index, long long bytes) {
        return [&v, index, bytes](const SubHeader& s) {
            if (s.bytes < bytes) return INVALID_VALUES;
            return put(v, index, s.data, bytes) ? 0 : INVALID_VALUES;
        };
    };
    auto all_from = [&](long long index) {
        return [&v, index](const SubHeader& s) {
            if (s.bytes < 0) return INVALID_VALUES;
            return put(v, index, s.data, fitting(v, index, s.bytes)) ? 0 : INVALID_VALUES;
        };
    };
    switch (t) {
    case 1: *ier = chained(r, 2, 0, false, first_bytes(0, 24)); break;
    case 2:
        *ier = chained(r, 3, 2, false, [&](const SubHeader& s) {
            return s.type == 3 ? first_bytes(0, 16)(s) : first_bytes(2, 48)(s);
        });
        break;
    case 3:
    case 203: {
        const int kind = element_data_kind_v4(w);
        if (kind == 3) {
            *ier = chained(r, 3, 2, false, [&](const SubHeader& s) {
                return s.type == 3 ? first_bytes(0, 24)(s) : all_from(3)(s);
            });
        } else if (kind == 103) {
            long long holder = -1;
            *ier = chained(r, 2, 0, true, first_bytes(9, 56), &holder);
            if (*ier != 0) break;
            int32_t w0 = 0;
            read_data_i32_v4(holder, &w0);
            const uint32_t p = static_cast<uint32_t>(w0) & 0xFFFFFFu;
            const int l14 = p >= 1 ? get_index_link_v4(static_cast<int>(2 * p - 2), 14) : -1;
            if (l14 < 0) {
                *ier = 1992;
                break;
            }
            const int pr = get_index_link_v4(l14, 5);
            if (pr < 0) {
                *ier = 1999;
                break;
            }
            *ier = chained(static_cast<long long>(pr) * 4, 2, 0, false, first_bytes(0, 72));
        } else {
            *ier = 1997;
        }
        break;
    }
    case 4: *ier = chained(r, 2, 0, false, first_bytes(0, 72)); break;
    case 5:
        *ier = chained(r, 2, 0, false, [&](const SubHeader& s) {
            return s.bytes32 >= 0 && put(v, 0, s.data, fitting(v, 0, s.bytes32)) ? 0
                                                                                 : INVALID_VALUES;
        });
        break;
    case 6:
    case 7: *ier = chained(r, 2, 0, false, all_from(0)); break;
    case 8: *ier = chained(r, 2, 0, false, first_bytes(0, 96)); break;
    case 12:
        *ier = chained(r, 3, 2, false, [&](const SubHeader& s) {
            return s.type == 3 ? first_bytes(0, 24)(s) : all_from(3)(s);
        });
        break;
    case 14: {
        int off, len;
        if (find_subrecord_v4(static_cast<int>(r), 2, 1, &off, &len) != 0) {
            *ier = 1998;
            break;
        }
        *ier = put(v, 0, off, fitting(v, 0, len)) ? 0 : 1999;
        break;
    }
    case 18: *ier = read_type18(static_cast<int>(r), v); break;
    case -2: *ier = chained(r, 59, 0, true, all_from(0)); break;
    case 80:
    case 81:
    case 83:
    case 182:
    case 186:
    case 188: *ier = read_whole(static_cast<int>(r), 2, v, 0); break;
    case 89: {
        int off, len;
        if (find_subrecord_v4(static_cast<int>(r), 3, 1, &off, &len) != 0) {
            *ier = -2;
            break;
        }
        if (len < 24 || !put(v, 0, off, 24)) {
            *ier = -3;
            break;
        }
        *ier = read_whole(static_cast<int>(r), 2, v, 3);
        break;
    }
    case 94: *ier = read_whole(static_cast<int>(r), 49, v, 0); break;
    case 100: {
        long long bytes = 0;
        *ier = read_whole(static_cast<int>(r), 2, v, 0, &bytes);
        if (*ier != 0) break;
        int off, len;
        if (find_subrecord_v4(static_cast<int>(r), 194, 1, &off, &len) != 0) {
            if (bytes + 4 <= v.capacity * 8) std::memset(v.data + bytes, 0, 4);
            break;
        }
        if (bytes % 8 != 0 || !put(v, bytes / 8, off, fitting(v, bytes / 8, len))) *ier = -5;
        break;
    }
    case 102: *ier = read_whole(static_cast<int>(r), 2, v, 0); break;
    case 187: {
        int off, len;
        unsigned char work[56];
        if (find_subrecord_v4(static_cast<int>(r), 2, 1, &off, &len) != 0) {
            *ier = -2;
            break;
        }
        if (len < 56 || read_data_bytes_v4(off, 56, work) != 0) {
            *ier = -3;
            break;
        }
        if (v.capacity < 6) {
            *ier = INVALID_VALUES;
            break;
        }
        static const int order[6] = {1, 2, 3, 4, 6, 5};
        for (int i = 0; i < 6; ++i) std::memcpy(v.data + 8 * i, work + 8 * order[i], 8);
        break;
    }
    case 117: {
        int written = 0;
        *ier = read_faceted(static_cast<int>(r), v, &written);
        if (*ier == 0) *lmat = written;
        break;
    }
    case 163:
    case 164: {
        const int word = static_cast<int>(r / 4);
        read_pipe_values_v4(&word, values, ier);
        break;
    }
    case 165: *ier = read_type165(static_cast<int>(r), v); break;
    default: *ier = 153; break;
    }
}

int read_element_buffer_v4(const int* mnum, const int* jent, int count, unsigned char** buffer,
                           int* capacity)
{
    if (count > *capacity) {
        std::free(*buffer);
        *buffer = static_cast<unsigned char*>(std::malloc(static_cast<size_t>(count) * 8));
        if (!*buffer) {
            *capacity = 0;
            return -9999;
        }
        *capacity = count;
    }
    // Without an expected count the buffer's own room is the capacity: a
    // capacity of 0 would let the values run past it.
    int lmat = count > 0 ? count : *capacity;
    int ier = 0;
    if (lmat <= 0 || !*buffer) {
        cirsiz(mnum, jent, &lmat, &ier);
        return ier != 0 ? ier : -1;
    }
    read_element_values_v4(mnum, jent, &lmat, *buffer, &ier);
    return ier;
}

void read_text_subrecord_v4(const int*, const int* jent, int*, int* length, char* text,
                            int text_capacity, unsigned char point[24], int* code, int* flag,
                            int* ier)
{
    *ier = 0;
    if (!valid_catia_id_v4(*jent)) {
        *ier = 1992;
        return;
    }
    long long rec = (static_cast<long long>(*jent) - 1) * 8;
    const int bound = walk_bound();
    for (int counter = 1; counter < bound; ++counter) {
        int c;
        if (!read_data_i16_v4(rec + 10, &c)) {
            *ier = 1992;
            return;
        }
        if (c < 1) {
            *ier = 1997;
            return;
        }
        long long h = rec + 16;
        for (int i = 0; i < c; ++i) {
            SubHeader s;
            if (!header_at(h, &s)) {
                *ier = 1992;
                return;
            }
            if (s.type == 4) {
                int x;
                if (s.bytes < 40 || !read_data_i16_v4(s.data, &x)) {
                    *ier = INVALID_VALUES;
                    return;
                }
                *code = x;
                get_block_bytes_v4(DATA_BLOCK_V4, static_cast<int>(s.data + 8), 24, point);
                read_data_i16_v4(s.data + 34, length);
                read_data_i16_v4(s.data + 38, &x);
                *flag = x == 90 ? 1 : 0;
                // The stored length is untrusted: the copy is cut to the sub-record and the caller's room.
                long long bytes = *length > 0 ? (static_cast<long long>(*length) + 3) / 4 * 4 : 0;
                if (bytes > s.bytes - 40) bytes = s.bytes - 40;
                if (bytes > text_capacity) bytes = text_capacity;
                if (bytes < 0) bytes = 0;
                if (*length > bytes) *length = static_cast<int>(bytes);
                if (*length < 0) *length = 0;
                if (bytes > 0)
                    get_block_bytes_v4(DATA_BLOCK_V4, static_cast<int>(s.data + 40),
                                       static_cast<int>(bytes), text);
                return;
            }
            h = s.data + s.bytes;
        }
        long long next;
        *ier = continuation(rec, &next, -1);
        if (*ier != 0) return;
        rec = next;
    }
    *ier = 1991;
}

unsigned char* get_misc1_subrecord_v4(int kind, int type, int occurrence, int* length, int* ier)
{
    *length = 0;
    int position = 0;
    *ier = find_misc_record_v4(kind, &position);
    if (*ier != 0) {
        if (debug_level == 20) print_error_message("Error: Failed to get misc1 dra\n");
        return nullptr;
    }
    int off, len;
    *ier = find_subrecord_v4(position, type, occurrence, &off, &len);
    if (*ier != 0) {
        if (debug_level == 20)
            print_warn_message("Warning: Failed to find mics1 sub record type %d\n", type);
        return nullptr;
    }
    unsigned char* copy = static_cast<unsigned char*>(std::malloc(len > 0 ? len : 1));
    if (!copy) {
        *ier = -1;
        if (debug_level == 20)
            print_debug_message("Error: Failed to malloc memory for misc1 sub record %d data\n",
                                type);
        return nullptr;
    }
    *ier = read_data_bytes_v4(off, len, copy);
    if (*ier != 0 && debug_level == 20)
        print_debug_message("Error: Failed to read sub record %d for misc1\n", type);
    *length = len;
    return copy;
}

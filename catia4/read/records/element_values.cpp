// Value readers of the element types.
#include "catia4/read/records/element_values.h"

#include <climits>
#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

#include "catia4/read/model/big_endian.h"
#include "catia4/read/model/index_entries.h"
#include "catia4/read/model/model_file.h"
#include "catia4/read/model/pipe_values.h"
#include "catia4/read/model/queries.h"
#include "catia4/read/model/subrecords.h"
#include "catia4/read/model/walk_guard.h"
#include "catia4/read/reader_codes.h"
#include "catia4/read/reader_settings.h"
#include "catia4/read/records/drafting_state.h"
#include "runtime/messages.h"
#include "runtime/settings.h"

const unsigned char* facet_colour_table_v4(int* count)
{
    const std::vector<unsigned char>& colours = reader_state_v4.facet_colours;
    *count = static_cast<int>(colours.size());
    return colours.empty() ? nullptr : colours.data();
}

void free_facet_colour_table_v4()
{
    reader_state_v4.facet_colours = std::vector<unsigned char>{};
}

namespace {

enum { WORD_DATA = 5, LINK_NEXT = 11, LINK_PLANE = 14 };
// Statuses of the readers of whole sub-records.
enum { WHOLE_MISSING = -2, WHOLE_UNREADABLE = -3, SECOND_PART_UNREADABLE = -5 };
// The capacity given is below what the element needs.
constexpr int CAPACITY_TOO_SMALL = -1;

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

// Next record of a chain: link 11 of the record's Index entry, whose code must
// be below `below`, then its link 5. 0 ok, else the status.
int continuation(long long rec, long long* next, int below = 0)
{
    int32_t w0;
    if (!read_data_i32_v4(rec, &w0)) return V4_BROKEN_LINK;
    const uint32_t p = static_cast<uint32_t>(w0) & 0xFFFFFFu;
    if (p < 1) return V4_BROKEN_LINK;
    const int l11 = get_index_link_v4(static_cast<int>(2 * p - 2), LINK_NEXT);
    if (l11 < 0 || entity_ptype_v4(l11) >= below) return V4_BROKEN_LINK;
    const int r = get_index_link_v4(l11, WORD_DATA);
    if (r < 0) return V4_NOTHING_FOUND;
    *next = static_cast<long long>(r) * 4;
    return 0;
}

// What the chained walk looks for: one sub-record type, or two in the same
// walk (sub-records 3 and 2 of lines and curves).
enum class Count { ONCE, TWICE };
struct Chained_Read {
    int first_type;
    int second_type = 0;
    Count count = Count::ONCE; // the conic and type -2 readers count each record twice
};

// The chained walk; copy() returns 0 or a status. holder receives the record
// that held the (last) sub-record copied.
template <typename Copy>
int chained(long long rec, const Chained_Read& read, Copy copy, long long* holder = nullptr)
{
    const bool two = read.second_type != 0;
    const int bound = walk_bound();
    Walk_Guard_V4 guard;
    int counter = 1;
    while (counter < bound) {
        if (read.count == Count::TWICE && ++counter > bound - 1) return V4_WALK_BOUND;
        // A chain that comes back to a record would run to the bound.
        if (guard.revisits(rec)) return V4_WALK_BOUND;
        int c;
        if (!read_data_i16_v4(rec + 10, &c)) return V4_BROKEN_LINK;
        if (two ? c < 0 : c < 1) return V4_BROKEN_LINK;
        long long h = rec + 16;
        int got = 0;
        for (int i = 0; i < c; ++i) {
            SubHeader s;
            if (!header_at(h, &s)) return V4_BROKEN_LINK;
            if (s.type == read.first_type || (two && s.type == read.second_type)) {
                const int status = copy(s);
                if (status != 0) return status;
                if (holder) *holder = rec;
                if (!two || ++got == 2) return 0;
            }
            // A header of length 0 would be read again for every count.
            if (s.bytes < 0) return V4_BROKEN_LINK;
            h = s.data + s.bytes;
        }
        long long next;
        const int status = continuation(rec, &next);
        if (status != 0) return status;
        rec = next;
        ++counter;
    }
    return V4_WALK_BOUND;
}

// Bytes of a copy at value index cut to what the array holds: a sub-record that
// is longer than its size rule counted never runs past the caller's values.
long long fitting(const Values& v, long long index, long long bytes)
{
    const long long room = (v.capacity - index) * 8;
    return bytes < room ? bytes : room < 0 ? 0 : room;
}

// Copies of a chained walk: the first bytes of a sub-record, or all of it.
auto first_bytes(Values& v, long long index, long long bytes)
{
    return [&v, index, bytes](const SubHeader& s) {
        if (s.bytes < bytes) return static_cast<int>(V4_INVALID_VALUES);
        return put(v, index, s.data, bytes) ? 0 : static_cast<int>(V4_INVALID_VALUES);
    };
}

auto all_from(Values& v, long long index)
{
    return [&v, index](const SubHeader& s) {
        if (s.bytes < 0) return static_cast<int>(V4_INVALID_VALUES);
        return put(v, index, s.data, fitting(v, index, s.bytes))
                   ? 0
                   : static_cast<int>(V4_INVALID_VALUES);
    };
}

// Limits (sub-record 3) at value 0, then the geometry (sub-record 2) from
// `from`: a line's six reals, or all of it.
enum class Geometry { LINE, WHOLE };
int limits_then_geometry(long long r, Values& v, long long limit_bytes, long long from,
                         Geometry geometry)
{
    return chained(r, {V4_SUB_LIMITS, V4_SUB_GEOMETRY}, [&](const SubHeader& s) {
        if (s.type == V4_SUB_LIMITS) return first_bytes(v, 0, limit_bytes)(s);
        return geometry == Geometry::WHOLE ? all_from(v, from)(s) : first_bytes(v, from, 48)(s);
    });
}

int read_whole(int r, int type, Values& v, long long index, long long* bytes_out = nullptr)
{
    int off, len;
    if (find_subrecord_v4(r, type, 1, &off, &len) != 0) return WHOLE_MISSING;
    if (!put(v, index, off, fitting(v, index, len))) return WHOLE_UNREADABLE;
    if (bytes_out) *bytes_out = len;
    return 0;
}

// A conic: its sub-record 2 at values 9-15, then the plane that link 14 of the
// entry of the record holding it designates, at values 0-8.
int read_conic(long long r, Values& v)
{
    long long holder = -1;
    int ier = chained(r, {V4_SUB_GEOMETRY, 0, Count::TWICE}, first_bytes(v, 9, 56), &holder);
    if (ier != 0) return ier;
    int32_t w0 = 0;
    read_data_i32_v4(holder, &w0);
    const uint32_t p = static_cast<uint32_t>(w0) & 0xFFFFFFu;
    const int l14 = p >= 1 ? get_index_link_v4(static_cast<int>(2 * p - 2), LINK_PLANE) : -1;
    if (l14 < 0) return V4_BROKEN_LINK;
    const int pr = get_index_link_v4(l14, WORD_DATA);
    if (pr < 0) return V4_NOTHING_FOUND;
    return chained(static_cast<long long>(pr) * 4, {V4_SUB_GEOMETRY}, first_bytes(v, 0, 72));
}

int read_curve_or_conic(int w, long long r, Values& v)
{
    const int kind = element_data_kind_v4(w);
    if (kind == V4_CODE_CURVE) return limits_then_geometry(r, v, 24, 3, Geometry::WHOLE);
    if (kind == V4_CODE_CONIC) return read_conic(r, v);
    return V4_NOTHING_TO_READ;
}

int read_type18(int r, Values& v)
{
    int len2, ier;
    unsigned char* sr2 = get_subrecord_v4(r, V4_SUB_GEOMETRY, 1, &len2, &ier);
    if (!sr2) return ier;
    if (len2 < 168 || v.capacity < 14) {
        std::free(sr2);
        return V4_INVALID_VALUES;
    }
    std::memcpy(v.data + 8, sr2 + 48, 72);
    std::memcpy(v.data + 80, sr2 + 136, 32);
    std::free(sr2);
    int len41;
    unsigned char* sr41 = get_subrecord_v4(r, V4_SUB_PAIRS, 1, &len41, &ier);
    if (!sr41) return ier;
    const int m = len41 >= 34 ? be_int16_v4(sr41 + 32) : -1;
    // The pair count is checked against the sub-record and the array.
    if (m < 0 || 40LL + 16LL * m > len41 || 14LL + 2LL * m > v.capacity) {
        std::free(sr41);
        return V4_INVALID_VALUES;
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
    unsigned char* sr = get_subrecord_v4(r, V4_SUB_165_FIRST, 1, &len, &ier);
    if (!sr) {
        which = 2;
        sr = get_subrecord_v4(r, V4_SUB_165_SECOND, 1, &len, &ier);
        if (!sr) return ier;
    }
    if (len < (which == 1 ? 112 : 120) || v.capacity < 14) {
        std::free(sr);
        return V4_INVALID_VALUES;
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

int read_constraint(int r, Values& v)
{
    int off, len;
    if (find_subrecord_v4(r, V4_SUB_GEOMETRY, 1, &off, &len) != 0) return V4_NO_MEMORY;
    return put(v, 0, off, fitting(v, 0, len)) ? 0 : V4_NOTHING_FOUND;
}

int read_draw_curve(int r, Values& v)
{
    int off, len;
    if (find_subrecord_v4(r, V4_SUB_LIMITS, 1, &off, &len) != 0) return WHOLE_MISSING;
    if (len < 24 || !put(v, 0, off, 24)) return WHOLE_UNREADABLE;
    return read_whole(r, V4_SUB_GEOMETRY, v, 3);
}

int read_type100(int r, Values& v)
{
    long long bytes = 0;
    const int ier = read_whole(r, V4_SUB_GEOMETRY, v, 0, &bytes);
    if (ier != 0) return ier;
    int off, len;
    if (find_subrecord_v4(r, V4_SUB_SECOND_PART, 1, &off, &len) != 0) {
        if (bytes + 4 <= v.capacity * 8) std::memset(v.data + bytes, 0, 4);
        return 0;
    }
    if (bytes % 8 != 0 || !put(v, bytes / 8, off, fitting(v, bytes / 8, len)))
        return SECOND_PART_UNREADABLE;
    return 0;
}

int read_draw_parabola(int r, Values& v)
{
    int off, len;
    unsigned char work[56];
    if (find_subrecord_v4(r, V4_SUB_GEOMETRY, 1, &off, &len) != 0) return WHOLE_MISSING;
    if (len < 56 || read_data_bytes_v4(off, 56, work) != 0) return WHOLE_UNREADABLE;
    if (v.capacity < 6) return V4_INVALID_VALUES;
    static const int order[6] = {1, 2, 3, 4, 6, 5};
    for (int i = 0; i < 6; ++i) std::memcpy(v.data + 8 * i, work + 8 * order[i], 8);
    return 0;
}

// ---------------------------------------------------------------- faceted solids

// The last sub-record 2 of the whole chain (stepping by the 32-bit lengths).
int last_geometry_of_chain(int r, long long* last)
{
    long long rec = r;
    const int bound = walk_bound();
    Walk_Guard_V4 guard;
    int counter = 1;
    for (;;) {
        if (guard.revisits(rec)) return V4_WALK_BOUND;
        int c;
        if (!read_data_i16_v4(rec + 10, &c) || c < 0) return V4_BROKEN_LINK;
        long long h = rec + 16;
        for (int i = 0; i < c; ++i) {
            SubHeader s;
            // A header that does not move on would be read again for every count.
            if (!header_at(h, &s) || s.bytes32 < 0) return V4_BROKEN_LINK;
            if (s.type == V4_SUB_GEOMETRY) *last = h;
            h = s.data + s.bytes32;
        }
        int32_t w0;
        if (!read_data_i32_v4(rec, &w0)) break;
        const uint32_t p = static_cast<uint32_t>(w0) & 0xFFFFFFu;
        const int l11 = p >= 1 ? get_index_link_v4(static_cast<int>(2 * p - 2), LINK_NEXT) : -1;
        const int t = l11 >= 0 ? entity_ptype_v4(l11) : 0;
        if (l11 < 0 || t >= 0 || t == V4_CODE_CONVERTED) break;
        const int nr = get_index_link_v4(l11, WORD_DATA);
        if (nr < 0) return V4_NOTHING_FOUND;
        rec = static_cast<long long>(nr) * 4;
        if (++counter >= bound) return V4_WALK_BOUND;
    }
    return *last < 0 ? V4_BROKEN_LINK : 0;
}

// The copy of a faceted solid's data, in 4-byte words: from `src` of the
// sub-record (L words) to `dst` of the values (at most `limit` words).
struct Facet_Copy {
    Values& v;
    long long data; // Data byte offset of the sub-record's data
    long long L;
    long long limit;
    long long src = 0, dst = 0;
    std::vector<unsigned char> colours; // one per loop, while the option is on

    int halfword(long long word, int byte) const
    {
        int x = 0;
        read_data_i16_v4(data + 4 * word + byte, &x);
        return x;
    }
    bool copy_words(long long words)
    {
        if (src < 0 || words < 0 || src + words > L || dst + words > limit) return false;
        if (get_block_bytes_v4(DATA_BLOCK_V4, static_cast<int>(data + 4 * src),
                               static_cast<int>(4 * words), v.data + 4 * dst) != 0)
            return false;
        src += words;
        dst += words;
        return true;
    }
};

// The item list of a loop: k items, each a count and its numbers, stored in
// whole blocks of four numbers; only the blocks the items use are copied.
bool copy_items(Facet_Copy& fc, int k)
{
    const long long items = fc.src; // word position of the item list
    long long blocks = 1;
    if (!fc.copy_words(2)) return false;
    long long used = 0; // numbers used by the items so far
    for (int i = 0; i < k; ++i) {
        const long long at = items * 2 + used; // halfword position of the item's count
        if (at / 2 + 1 > fc.src) return false;
        int c = 0;
        read_data_i16_v4(fc.data + 2 * at, &c);
        if (c < 0) return false;
        used += 1 + c;
        while (used > 4 * blocks) {
            if (!fc.copy_words(2)) return false;
            ++blocks;
        }
        if (used == 4 * blocks && i + 1 < k) {
            if (!fc.copy_words(2)) return false;
            ++blocks;
        }
    }
    return true;
}

// One loop: its header (item count negated for a face's first loop), its
// three reals and its items.
bool copy_loop(Facet_Copy& fc, bool first)
{
    if (fc.src + 2 > fc.L) return false;
    const int k = fc.halfword(fc.src, 2);
    if (k < 1) return false;
    const long long header_dst = fc.dst;
    if (!fc.copy_words(2)) return false;
    if (first) {
        const uint16_t neg = swap_bytes2(static_cast<uint16_t>(-k));
        std::memcpy(fc.v.data + 4 * header_dst + 2, &neg, 2);
    }
    return fc.copy_words(6) && copy_items(fc, k);
}

// One face: its header is not copied; its loops are. Returns the loop count, -1 on invalid data.
int copy_face(Facet_Copy& fc, bool colours)
{
    if (fc.src + 4 > fc.L) return -1;
    const int nl = fc.halfword(fc.src, 2);
    const int colour_field = fc.halfword(fc.src, 4) & 0xFFFF;
    fc.src += 4;
    if (nl < 1) return -1;
    if (colours) {
        const int c = (colour_field & 0x8000) ? (colour_field & 0x7FFF) : 128;
        for (int l = 0; l < nl; ++l)
            fc.colours.push_back(static_cast<unsigned char>(l == 0 ? c + 1 : -(c + 1)));
    }
    for (int l = 0; l < nl; ++l)
        if (!copy_loop(fc, l == 0)) return -1;
    return nl;
}

// The compaction of one faceted sub-record (header at byte h): 0 or 1889.
int compact_faceted(long long h, Values& v, std::vector<unsigned char>* colours, int* written)
{
    SubHeader s;
    if (!header_at(h, &s)) return V4_INVALID_VALUES;
    const long long L = s.bytes32 / 4; // words of data
    if (L < 2 || s.data + 4 * L > get_block_size_v4(DATA_BLOCK_V4)) return V4_INVALID_VALUES;
    Facet_Copy fc{v, s.data, L, L < 2 * v.capacity ? L : 2 * v.capacity, 0, 0, {}};
    const int nv = fc.halfword(0, 0), nf = fc.halfword(0, 2), ne = fc.halfword(1, 0);
    if (nv < 4 || nf < 1 || ne < 6) return V4_INVALID_VALUES;
    if (!fc.copy_words(2)) return V4_INVALID_VALUES;
    fc.src = 10;
    if (!fc.copy_words(6LL * nv)) return V4_INVALID_VALUES;
    long long loops_total = 0;
    try {
        for (int f = 0; f < nf; ++f) {
            const int loops = copy_face(fc, colours != nullptr);
            if (loops < 0) return V4_INVALID_VALUES;
            loops_total += loops;
        }
    } catch (const std::bad_alloc&) {
        return V4_INVALID_VALUES;
    }
    const uint16_t loops_be = swap_bytes2(static_cast<uint16_t>(loops_total));
    std::memcpy(v.data + 6, &loops_be, 2);
    if (!fc.copy_words(2 * ((3LL * ne + 3) / 4))) return V4_INVALID_VALUES;
    *written = static_cast<int>(fc.dst / 2);
    if (colours) colours->swap(fc.colours);
    return 0;
}

int read_faceted(int r, Values& v, int* written)
{
    long long last = -1;
    const int found = last_geometry_of_chain(r, &last);
    if (found != 0) return found;
    const bool colours = facet_colour_option != 0;
    std::vector<unsigned char> table;
    const int status = compact_faceted(last, v, colours ? &table : nullptr, written);
    // The colours are the solid's only once all of it was accepted.
    if (status == 0 && colours) reader_state_v4.facet_colours.swap(table);
    return status;
}

// ---------------------------------------------------------------- dispatch

// The reader of type code t; the status it gives.
int read_values_of_type(int t, int w, long long r, Values& v, int* lmat)
{
    const int rec = static_cast<int>(r);
    switch (t) {
    case V4_CODE_POINT: return chained(r, {V4_SUB_GEOMETRY}, first_bytes(v, 0, 24));
    case V4_CODE_LINE: return limits_then_geometry(r, v, 16, 2, Geometry::LINE);
    case V4_CODE_CURVE: return read_curve_or_conic(w, r, v);
    case V4_CODE_PLANE: return chained(r, {V4_SUB_GEOMETRY}, first_bytes(v, 0, 72));
    case V4_CODE_SURFACE:
        return chained(r, {V4_SUB_GEOMETRY}, [&](const SubHeader& s) {
            return s.bytes32 >= 0 && put(v, 0, s.data, fitting(v, 0, s.bytes32))
                       ? 0
                       : static_cast<int>(V4_INVALID_VALUES);
        });
    case V4_CODE_FACE:
    case V4_CODE_CSG_SOLID: return chained(r, {V4_SUB_GEOMETRY}, all_from(v, 0));
    case V4_CODE_AXIS_SYSTEM: return chained(r, {V4_SUB_GEOMETRY}, first_bytes(v, 0, 96));
    case V4_CODE_EDGE: return limits_then_geometry(r, v, 24, 3, Geometry::WHOLE);
    case V4_CODE_CONSTRAINT: return read_constraint(rec, v);
    case V4_CODE_STR: return read_type18(rec, v);
    case V4_CODE_VOLUME: return chained(r, {V4_SUB_FACES, 0, Count::TWICE}, all_from(v, 0));
    case V4_CODE_DRAW_POINT:
    case V4_CODE_DRAW_LINE:
    case V4_CODE_BACKGROUND_PLANE:
    case V4_CODE_DRAW_CIRCLE:
    case V4_CODE_DRAW_ELLIPSE:
    case V4_CODE_DRAW_HYPERBOLA:
    case V4_CODE_ANNOTATION_102: return read_whole(rec, V4_SUB_GEOMETRY, v, 0);
    case V4_CODE_DRAW_CURVE: return read_draw_curve(rec, v);
    case V4_CODE_94: return read_whole(rec, V4_SUB_VALUES_49, v, 0);
    case V4_CODE_ANNOTATION_100: return read_type100(rec, v);
    case V4_CODE_DRAW_PARABOLA: return read_draw_parabola(rec, v);
    case V4_CODE_FACETED_SOLID: {
        int written = 0;
        const int ier = read_faceted(rec, v, &written);
        if (ier == 0) *lmat = written;
        return ier;
    }
    case V4_CODE_PIPE:
    case V4_CODE_PIPE_CURVE: {
        int ier = 0;
        const int word = static_cast<int>(r / 4);
        read_pipe_values_v4(&word, v.data, v.capacity, &ier);
        return ier;
    }
    case V4_CODE_165: return read_type165(rec, v);
    default: return V4_NO_SIZE_RULE;
    }
}

} // namespace

int compact_faceted_subrecord_v4(long long header, unsigned char* values, long long capacity,
                                 int* written)
{
    if (values == nullptr || capacity < 1) return V4_INVALID_VALUES;
    Values v{values, capacity};
    return compact_faceted(header, v, nullptr, written);
}

void read_element_values_v4(const int* mnum, const int* jent, int* lmat, unsigned char* values,
                            int* ier)
{
    *ier = V4_OK;
    const int capacity = *lmat;
    cirsiz(mnum, jent, lmat, ier);
    if (*ier == V4_OK && capacity > 0 && capacity < *lmat) *ier = CAPACITY_TOO_SMALL;
    if (*ier != V4_OK) return;
    // Without a capacity the caller vouches for room for lmat values.
    Values v{values, capacity > 0 ? capacity : *lmat};
    const int w = element_entry_word_v4(*jent);
    const long long r = (static_cast<long long>(*jent) - 1) * 8;
    int t = entity_ptype_v4(w);
    // The primitive forms read as their elements.
    if (t == V4_CODE_LINE_PRIMITIVE) t = V4_CODE_LINE;
    if (t == V4_CODE_CURVE_PRIMITIVE) t = V4_CODE_CURVE;
    if (t == V4_CODE_FACETED_PRIMITIVE) t = V4_CODE_FACETED_SOLID;
    *ier = read_values_of_type(t, w, r, v, lmat);
}

int read_element_buffer_v4(const int* mnum, const int* jent, int count, unsigned char** buffer,
                           int* capacity)
{
    if (count > *capacity) {
        std::free(*buffer);
        *buffer = static_cast<unsigned char*>(std::malloc(static_cast<size_t>(count) * 8));
        if (!*buffer) {
            *capacity = 0;
            return V4_COPY_NO_MEMORY;
        }
        *capacity = count;
    }
    // Without an expected count the buffer's own room is the capacity: a
    // capacity of 0 would let the values run past it.
    int lmat = count > 0 ? count : *capacity;
    int ier = V4_OK;
    if (lmat <= 0 || !*buffer) {
        cirsiz(mnum, jent, &lmat, &ier);
        return ier != V4_OK ? ier : CAPACITY_TOO_SMALL;
    }
    read_element_values_v4(mnum, jent, &lmat, *buffer, &ier);
    return ier;
}

namespace {

// The text sub-record's flag field: 90 sets the flag.
constexpr int TEXT_FLAG_SET = 90;

// The text sub-record's fields: code, point, length, flag and the text cut
// to the sub-record and the caller's room.
void copy_text_subrecord(const SubHeader& s, int* length, char* text, int text_capacity,
                         unsigned char point[24], int* code, int* flag)
{
    int x = 0;
    read_data_i16_v4(s.data, &x);
    *code = x;
    get_block_bytes_v4(DATA_BLOCK_V4, static_cast<int>(s.data + 8), 24, point);
    read_data_i16_v4(s.data + 34, length);
    read_data_i16_v4(s.data + 38, &x);
    *flag = x == TEXT_FLAG_SET ? 1 : 0;
    // The stored length is untrusted: the copy is cut to the sub-record and the caller's room.
    long long bytes = *length > 0 ? (static_cast<long long>(*length) + 3) / 4 * 4 : 0;
    if (bytes > s.bytes - 40) bytes = s.bytes - 40;
    if (bytes > text_capacity) bytes = text_capacity;
    if (bytes < 0) bytes = 0;
    if (*length > bytes) *length = static_cast<int>(bytes);
    if (*length < 0) *length = 0;
    if (bytes > 0)
        get_block_bytes_v4(DATA_BLOCK_V4, static_cast<int>(s.data + 40), static_cast<int>(bytes),
                           text);
}

// The first sub-record 4 along the chain (continuations of code below -1);
// 0 with *found set, else the status.
int find_text_subrecord(long long rec, SubHeader* found)
{
    const int bound = walk_bound();
    Walk_Guard_V4 guard;
    for (int counter = 1; counter < bound; ++counter) {
        if (guard.revisits(rec)) break;
        int c;
        if (!read_data_i16_v4(rec + 10, &c)) return V4_BROKEN_LINK;
        if (c < 1) return V4_NOTHING_TO_READ;
        long long h = rec + 16;
        for (int i = 0; i < c; ++i) {
            SubHeader s;
            // A header of length 0 would be read again for every count.
            if (!header_at(h, &s) || (s.type != V4_SUB_TEXT && s.bytes < 0)) return V4_BROKEN_LINK;
            if (s.type == V4_SUB_TEXT) {
                *found = s;
                return 0;
            }
            h = s.data + s.bytes;
        }
        long long next;
        const int status = continuation(rec, &next, -1);
        if (status != 0) return status;
        rec = next;
    }
    return V4_WALK_BOUND;
}

} // namespace

void read_text_subrecord_v4(const int*, const int* jent, int*, int* length, char* text,
                            int text_capacity, unsigned char point[24], int* code, int* flag,
                            int* ier)
{
    *ier = V4_OK;
    if (!valid_catia_id_v4(*jent)) {
        *ier = V4_BROKEN_LINK;
        return;
    }
    SubHeader s;
    *ier = find_text_subrecord((static_cast<long long>(*jent) - 1) * 8, &s);
    if (*ier != V4_OK) return;
    int code_field;
    if (s.bytes < 40 || !read_data_i16_v4(s.data, &code_field)) {
        *ier = V4_INVALID_VALUES;
        return;
    }
    copy_text_subrecord(s, length, text, text_capacity, point, code, flag);
}

unsigned char* get_misc1_subrecord_v4(int kind, int type, int occurrence, int* length, int* ier)
{
    *length = 0;
    int position = 0;
    *ier = find_misc1_v4(kind, &position);
    if (*ier != 0) {
        if (debug_level == V4_DEBUG_BLOCKS) print_error_message("Error: Failed to get misc1 dra\n");
        return nullptr;
    }
    int off, len;
    *ier = find_subrecord_v4(position, type, occurrence, &off, &len);
    if (*ier != 0) {
        if (debug_level == V4_DEBUG_BLOCKS)
            print_warn_message("Warning: Failed to find mics1 sub record type %d\n", type);
        return nullptr;
    }
    unsigned char* copy = static_cast<unsigned char*>(std::malloc(len > 0 ? len : 1));
    if (!copy) {
        *ier = -1;
        if (debug_level == V4_DEBUG_BLOCKS)
            print_debug_message("Error: Failed to malloc memory for misc1 sub record %d data\n",
                                type);
        return nullptr;
    }
    *ier = read_data_bytes_v4(off, len, copy);
    if (*ier != 0 && debug_level == V4_DEBUG_BLOCKS)
        print_debug_message("Error: Failed to read sub record %d for misc1\n", type);
    *length = len;
    return copy;
}

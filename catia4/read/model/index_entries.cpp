// Index entries, links and type codes.
#include "catia4/read/model/index_entries.h"

#include <climits>
#include <cstdlib>

#include "catia4/read/model/big_endian.h"
#include "catia4/read/model/model_file.h"
#include "catia4/read/model/walk_guard.h"
#include "catia4/read/reader_codes.h"
#include "catia4/read/reader_settings.h"
#include "runtime/messages.h"
#include "runtime/settings.h"

namespace {

// Entry fields and links by word number.
enum { WORD_DATA = 5, WORD_RING = 7, LINK_BASE = 10, LINK_NEXT = 11, LINK_12 = 12, LINK_13 = 13 };

// The highest Index pointer a link may name. A negative value is replaced by 0 before it is
// compared as unsigned, since the cast alone would turn it into a huge limit and let bad pointers
// through.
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
    // Only the range of int is tested here. An offset past the loaded Index is refused later, by
    // the bounded read that uses it. Pointer 1 gives offset 0 and pointer 3 gives 16.
    if (off > INT_MAX) return -1;
    return static_cast<int>(off);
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
    if (depth > 0) return V4_POLY_LINKS_DIFFER;
    return check_polyhedral_v4(w);
}

// Type byte 17 (and 16 with KW_ALLOW_CATIA_POL_ENT): a solid, polyhedral when
// its linked volume entry says so.
int solid_code(int w, int depth)
{
    // check_polyhedral_v4 and this function ask for the codes of linked entries at depth 1, so
    // links are followed one level deep and two solids that name each other end here.
    if (depth > 0) return V4_CODE_FACETED_SOLID;
    const int b = link_word(w, LINK_BASE);
    if (b < 0 || b == w) return V4_CODE_FACETED_SOLID;
    if (ptype(b, depth + 1) != V4_CODE_VOLUME) return V4_CODE_FACETED_SOLID;
    if (entity_stype_v4(b) == 1) return V4_CODE_POLYHEDRAL_SOLID;
    // Link 11 gets its turn only when link 10 leads to a volume whose secondary type is not 1; a
    // link 10 that leads to anything else has already settled the answer.
    const int c = link_word(w, LINK_NEXT);
    if (c < 0 || c == w) return V4_CODE_FACETED_SOLID;
    if (ptype(c, depth + 1) == V4_CODE_VOLUME && entity_stype_v4(c) == 1)
        return V4_CODE_POLYHEDRAL_SOLID;
    return V4_CODE_FACETED_SOLID;
}

// Type byte 232: a CSG primitive, 200 + its kind.
int primitive_code(int s)
{
    const Reader_State_V4& st = reader_state_v4;
    if (st.reading_csg_primitives == 1) {
        if (s == V4_CODE_SURFACE || s == V4_CODE_FACE || s == V4_CODE_CSG_SOLID) return s;
        if (s == V4_STYPE_POLYHEDRAL_PRIMITIVE && catia4_read_environment.allow_polyhedral)
            return V4_CODE_FACETED_SOLID;
    }
    // The kind is a signed byte: 5 gives 205, but 250 counts as -6 and gives 194, which
    // resolve_missing_data_v4 does not take for a primitive.
    return V4_CODE_PRIMITIVE_BASE + static_cast<int8_t>(s);
}

// The code depends on more than the entry's bytes: the settings, csg_entity and the reading flags
// of the reader state also choose it. The same entry can therefore change its code between phases
// of a read, so a code should not be kept across them.
int ptype(int w, int depth)
{
    int t, s;
    long long e = static_cast<long long>(w) * 4;
    if (w < 0 || !read_index_u8_v4(e + 4, &t) || !read_index_u8_v4(e + 5, &s)) return V4_CODE_NONE;
    switch (t) {
    case V4_BYTE_COMPOSITE_CURVE: return V4_CODE_COMPOSITE_CURVE;
    case V4_BYTE_CONSTRAINT:
        return s == V4_STYPE_CONSTRAINT_2 ? V4_CODE_CONSTRAINT_2 : V4_CODE_CONSTRAINT;
    case V4_BYTE_POLYHEDRAL:
        if (!catia4_read_environment.allow_polyhedral) return V4_CODE_POLYHEDRAL;
        return solid_code(w, depth);
    case V4_BYTE_SOLID: return solid_code(w, depth);
    case V4_BYTE_PIPE_NODE:
    case V4_BYTE_NEGATIVE_22:
    case V4_BYTE_POLYHEDRAL_RING:
    case V4_BYTE_PIPE_SEGMENT:
        if (s == V4_STYPE_PIPE_CURVE) return V4_CODE_PIPE_CURVE;
        if (s == V4_STYPE_165) return V4_CODE_165;
        // These entries get the negated type byte, 24 giving -24. Walks such as cirmnp and
        // element_data_kind_v4 use the sign to tell helper entries from elements.
        return -t;
    case V4_BYTE_DRAW_CIRCLE:
    case V4_BYTE_DRAW_ELLIPSE:
    case V4_BYTE_DRAW_PARABOLA:
    case V4_BYTE_DRAW_HYPERBOLA: return t + 100;
    case V4_BYTE_PIPE: return polyhedral(w, depth);
    case V4_BYTE_PRIMITIVE: return primitive_code(s);
    case V4_BYTE_EDGE: return V4_CODE_EDGE;
    case V4_BYTE_SKIN:
        if (s == V4_STYPE_SKIN_PART && reader_state_v4.reading_skin == 1) return V4_CODE_SKIN;
        if (s == 0 && csg_entity > 0) return V4_CODE_SKIN;
        return V4_CODE_SKIN_PART;
    case V4_BYTE_VOLUME:
        if (s == 0 && csg_entity > 0) return V4_CODE_CSG_SOLID;
        return V4_CODE_VOLUME;
    // Bytes above the limit are read as signed and come out negative, 250 as -6, so they too count
    // as helper entries in the walks.
    default: return t <= V4_BYTE_HIGHEST_POSITIVE ? t : t - 256;
    }
}

} // namespace

int pointer_word_v4(long long p)
{
    // A pointer counts units of two words, so pointer 1 is word 0 and pointer 4 is word 6. The
    // limit leaves room for callers to multiply the result by 4 without overflow.
    if (p < 1 || 2 * p - 2 > INT_MAX / 4) return -1;
    return static_cast<int>(2 * p - 2);
}

// Turns the id in word 5 into the byte offset of its Data record, id 5 into 32. The id is not
// compared with the size of the Data block; -2 stands for an unreadable entry or an offset too
// large for int.
int get_entity_slot_v4(int e)
{
    if (e < 0) return -2;
    uint32_t n;
    if (!entry_catia_id_v4(e / 4, &n)) return -2;
    if (n == 0) return 0;
    long long r = (static_cast<long long>(n) - 1) * 8;
    return r > INT_MAX ? -2 : static_cast<int>(r);
}

// Fetches type, secondary type and plane with one read of four bytes. On failure the outputs keep
// their old values and the result is not 0, so test it before using them.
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
    // The sign of e needs its own test because the field lies 6 bytes on: e = -6 would read offset
    // 0, which is inside the block.
    return read_index_i16_v4(static_cast<long long>(e) + 6, &v) && e >= 0 ? v : -1;
}

// Works in byte offsets, unlike get_index_link_v4, and does not compare the pointer with the free
// pointer. An empty link gives -1 and an unreadable one -2; the top byte of the word is not part
// of the pointer.
int get_ring_next_v4(int e)
{
    int32_t v;
    if (e < 0 || !read_index_i32_v4(static_cast<long long>(e) + 4 * WORD_RING, &v)) return -2;
    return pointer_to_offset(static_cast<uint32_t>(v) & 0xFFFFFFu);
}

int get_link6_v4(int e)
{
    int32_t v;
    if (e < 0 || !read_index_i32_v4(static_cast<long long>(e) + 24, &v)) return -2;
    return pointer_to_offset(static_cast<uint32_t>(v) & 0xFFFFFFu);
}

// The count is a signed halfword, so a damaged entry can give a negative number; callers must not
// use it as a size unchecked.
int get_index_pointer_count_v4(int e)
{
    int v;
    if (e < 0 || !read_index_i16_v4(static_cast<long long>(e) + 32, &v)) return -2;
    return v;
}

// b counts from 1, and extra pointer 1 is word 10 at byte 40, so extra pointer b is the same word
// as link 9 + b of get_index_link_v4. Callers accept only a result above 0 as an entry: 0 is an
// empty pointer, -1 a b outside the count, -2 a failed read.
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
    // The limit is the entry's own length in 8-byte units, not its pointer count. With length 6
    // the entry has 48 bytes: b = 2 ends exactly at 48 and passes, b = 3 would end at 52 and gives
    // -1.
    if (b < 1 || 36 + 4LL * b + 4 > static_cast<long long>(length) * 8) return -1;
    int32_t v;
    if (!read_index_i32_v4(at, &v)) return -999;
    *type = static_cast<int8_t>(static_cast<uint32_t>(v) >> 24);
    uint32_t p = static_cast<uint32_t>(v) & 0xFFFFFFu;
    if (p == 0) return -1;
    return pointer_to_offset(p);
}

// Ends at the first negative result, so an empty link stops the search even if links follow it,
// whereas find_typed_link_v4 skips empty words. The loop needs no bound of its own because b runs
// past the entry's length in the end.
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

// Word 5 leads to a word offset in the Data block, any other k to one in the Index, so the caller
// must know which block to read with the result.
int get_index_link_v4(int w, int k)
{
    if (w < 0 || k < 0) return -1;
    const long long e = static_cast<long long>(w) * 4;
    int length;
    if (!read_index_i16_v4(e, &length)) return -1;
    // A length unit is two words: length 6 covers words 0 to 11, so k = 11 is accepted and k = 12
    // is not.
    if (static_cast<long long>(length) * 2 < k + 1LL) return -1;
    int32_t word;
    if (!read_index_i32_v4(e + 4LL * k, &word)) return -1;
    uint32_t v = static_cast<uint32_t>(word);
    if (k == WORD_DATA) {
        v = catia_id_of_word5_v4(v);
        // An empty word 5 is looked up through link 11, and that can rewrite type bytes in the
        // Index. Asking for link 5 is therefore not a pure read, and an entry's type code may
        // differ afterwards.
        if (v == 0) v = static_cast<uint32_t>(resolve_missing_data_v4(w));
        if (v < 1 || v > static_cast<uint32_t>(data_free() < 0 ? 0 : data_free())) return -1;
    } else {
        v &= 0xFFFFFFu;
        if (v < 1 || v > static_cast<uint32_t>(index_free() < 0 ? 0 : index_free())) return -1;
    }
    long long r = 2LL * v - 2;
    return r > INT_MAX ? -1 : static_cast<int>(r);
}

// Scans from word 10 to the end of the entry for the count-th link whose top byte is type. The
// byte is compared as signed, so 255 has to be asked for as -1; a count below 2 gives the first
// match.
int find_typed_link_v4(int w, int type, int count)
{
    if (w < 0) return -1;
    const long long e = static_cast<long long>(w) * 4;
    int length;
    if (!read_index_i16_v4(e, &length)) return -1;
    int found = 0;
    for (long long k = LINK_BASE; k < static_cast<long long>(length) * 2; ++k) {
        int32_t word;
        if (!read_index_i32_v4(e + 4 * k, &word)) return -1;
        if (word == 0) continue;
        if (static_cast<int8_t>(static_cast<uint32_t>(word) >> 24) != type) continue;
        if (++found < count) continue;
        uint32_t p = static_cast<uint32_t>(word) & 0xFFFFFFu;
        // A bad pointer in the wanted match ends the search with -1; later links of the same type
        // are not tried in its place.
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
    return e < 0 ? V4_CODE_NONE : entity_ptype_v4(e / 4);
}

int entity_stype_v4(int w)
{
    int s;
    if (w < 0 || !read_index_u8_v4(static_cast<long long>(w) * 4 + 5, &s)) return V4_CODE_NONE;
    return s;
}

int entity_stype_at_v4(int e)
{
    return e < 0 ? V4_CODE_NONE : entity_stype_v4(e / 4);
}

namespace {

// The kind a record's sub-records give: 103 (geometry first), 3 (limits first),
// 0 when it holds neither, -1 when a header cannot be read or does not advance.
int record_data_kind(long long rec)
{
    // The halfword at byte 10 is the number of sub-records and the first header starts at byte 16.
    // Whichever of the two known types comes first decides the kind.
    int n;
    if (!read_data_i16_v4(rec + 10, &n) || n < 0) return -1;
    long long h = rec + 16;
    for (int i = 0; i < n; ++i) {
        int type, length;
        if (!read_data_i16_v4(h + 2, &type) || !read_data_i16_v4(h + 6, &length)) return -1;
        if (type == V4_SUB_GEOMETRY) return V4_CODE_CONIC;
        if (type == V4_SUB_LIMITS) return V4_CODE_CURVE;
        // A header of length 0 would be read again and again.
        if (static_cast<uint16_t>(length) == 0) return -1;
        // The length is in 8-byte units and is taken as unsigned, so 3 moves on by 24 bytes and a
        // value with its top bit set still moves forward, never back.
        h += 8LL * static_cast<uint16_t>(length);
    }
    return 0;
}

} // namespace

// Looks at the element's record and, while that holds neither geometry nor limits, moves on to the
// record of the next helper entry. A broken link, a repeated record and a chain without a kind all
// give 0, so the caller cannot tell them apart.
int element_data_kind_v4(int w)
{
    int r = get_index_link_v4(w, WORD_DATA);
    if (r < 0) return 0;
    const int bound = walk_bound();
    Walk_Guard_V4 guard;
    for (int step = 0; step < bound - 1; ++step) {
        const long long rec = static_cast<long long>(r) * 4;
        if (guard.revisits(rec)) return 0;
        const int kind = record_data_kind(rec);
        if (kind != 0) return kind < 0 ? 0 : kind;
        int32_t w0;
        if (!read_data_i32_v4(rec, &w0)) return 0;
        // Word 0 of a Data record points back to its Index entry. Link 11 of that entry names the
        // next one, which must have a negative code to continue the same element.
        uint32_t p = static_cast<uint32_t>(w0) & 0xFFFFFFu;
        if (p < 1) return 0;
        int next = get_index_link_v4(static_cast<int>(2 * p - 2), LINK_NEXT);
        if (next < 0 || entity_ptype_v4(next) >= 0) return 0;
        r = get_index_link_v4(next, WORD_DATA);
        if (r < 0) return 0;
    }
    return 0;
}

namespace {

// A member of a polyhedral ring: a segment (code -24, secondary 0 to 3) whose
// two ends are nodes. 0 when cur is a member, 1 when it is passed over, else the
// check code.
int polyhedral_member(int cur)
{
    // Depth 1 keeps the type lookups from starting another ring check from inside this one.
    const int s = entity_stype_v4(cur);
    if (ptype(cur, 1) != V4_CODE_PIPE_SEGMENT || s < 0 || s > V4_STYPE_SEGMENT_CURVE) return 1;
    const int l12 = link_word(cur, LINK_12);
    const int l13 = link_word(cur, LINK_13);
    if (l12 < 0 || l13 < 0) return V4_POLY_END_MISSING;
    if (l12 == cur || l13 == cur) return V4_POLY_END_SELF;
    if (ptype(l12, 1) != V4_CODE_PIPE_NODE || ptype(l13, 1) != V4_CODE_PIPE_NODE)
        return V4_POLY_END_NOT_NODE;
    return 0;
}

} // namespace

int check_polyhedral_v4(int w)
{
    const int b = link_word(w, LINK_BASE);
    const int c = link_word(w, LINK_NEXT);
    const int d = link_word(w, LINK_12);
    // Missing links read as -1, so three missing ones are equal and reach the next test, while one
    // or two missing ones count as different.
    if (b != c || b != d) return V4_POLY_LINKS_DIFFER;
    if (b < 0) return V4_POLY_LINK_MISSING;
    if (b == w) return V4_POLY_LINKS_SELF;
    if (ptype(b, 1) != V4_CODE_POLYHEDRAL_RING) return V4_POLY_RING_NOT_23;
    const int bound = walk_bound();
    int members = 0;
    int cur = link_word(b, LINK_NEXT);
    Walk_Guard_V4 guard;
    // The ring is untrusted: it must come round within the Index's entry count,
    // and a ring that closes elsewhere than at b ends as at that bound.
    for (int step = 0; step < bound; ++step) {
        if (cur < 0) return V4_POLY_RING_BROKEN;
        // Success is the pipe code itself, and failures are check codes that ptype hands on as the
        // entry's type. A ring b, segment, node, segment, b has two members, because the node is
        // passed over.
        if (cur == b) return members > 0 ? static_cast<int>(V4_CODE_PIPE) : V4_POLY_NO_MEMBERS;
        if (cur == w) return V4_POLY_RING_THROUGH_SELF;
        if (guard.revisits(cur)) break;
        const int member = polyhedral_member(cur);
        if (member == 0)
            ++members;
        else if (member != 1)
            return member;
        cur = link_word(cur, LINK_NEXT);
    }
    return V4_POLY_WALK_BOUND;
}

// Half 1 is the upper halfword and any other value the lower one, both signed: 0x0001FFFF gives 1
// and -1.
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
    // The Model block stores a pointer counted from 1. A head of 4 gives 3, and the entry is then
    // at word 6.
    return head - 1;
}

namespace {

// The entry F at link 11 of an entry longer than 5 units, as a byte offset
// inside the Index; -1 when there is none.
int linked_primitive_entry(long long e)
{
    int32_t l11;
    if (!read_index_i32_v4(e + 4 * LINK_NEXT, &l11)) return -1;
    // The link is untrusted: an entry outside the Index reads as no type,
    // and a write for it must not grow the block.
    const uint32_t fp = static_cast<uint32_t>(l11) & 0xFFFFFFu;
    if (fp < 1 || fp > static_cast<uint32_t>(index_free() < 0 ? 0 : index_free())) return -1;
    const int f = pointer_to_offset(fp);
    // Word 5 ends at byte 24, so this test covers both the type bytes about to be written and the
    // id about to be read.
    if (f < 0 || !block_bytes_at_v4(INDEX_BLOCK_V4, f, 24)) return -1;
    return f;
}

int word5_at(int f)
{
    int32_t n;
    return read_index_i32_v4(static_cast<long long>(f) + 20, &n) ? n : 0;
}

} // namespace

// Finds the data of an entry whose word 5 is empty. The first call on a primitive moves its kind
// to the entry F at link 11 and marks the entry as converted; a later call takes the second branch
// and reads word 5 of F without writing.
int resolve_missing_data_v4(int w)
{
    // The code must be taken before the type bytes are overwritten, since the kind for F comes
    // from it: 205 gives F the secondary type 5.
    const int a = entity_ptype_v4(w);
    const long long e = static_cast<long long>(w) * 4;
    int length;
    if (!read_index_i16_v4(e, &length)) return 0;
    if (a > V4_CODE_PRIMITIVE_BASE) {
        // Neither rewrite touches a link or a background plane entry.
        if (put_entry_type_bytes_v4(static_cast<int>(e), V4_BYTE_CONVERTED, 0) != 0) return 0;
        // Link 11 is the last word of the sixth unit, so a shorter entry has none. The entry has
        // already been converted at this point, and stays so when no usable F follows.
        if (length <= 5) return 0;
        const int f = linked_primitive_entry(e);
        if (f < 0 || entity_ptype_at_v4(f) >= 0) return 0;
        if (put_entry_type_bytes_v4(f, V4_BYTE_PRIMITIVE, a - V4_CODE_PRIMITIVE_BASE) != 0)
            return 0;
        return word5_at(f);
    }
    if (a == V4_CODE_CONVERTED && length > 5) {
        int32_t l11;
        if (!read_index_i32_v4(e + 4 * LINK_NEXT, &l11)) return 0;
        int f = pointer_to_offset(static_cast<uint32_t>(l11) & 0xFFFFFFu);
        if (f < 0 || entity_ptype_at_v4(f) <= V4_CODE_PRIMITIVE_BASE) return 0;
        return word5_at(f);
    }
    return 0;
}

namespace {

// Member after previous: the owner's word after the one equal to word 0 of
// previous's record.
void member_after(int ow, int m, int previous, int* member, int* end, int* ier)
{
    const long long oe = static_cast<long long>(ow) * 4;
    int32_t v;
    if (!valid_catia_id_v4(previous) ||
        !read_data_i32_v4((static_cast<long long>(previous) - 1) * 8, &v)) {
        *ier = V4_NOT_A_MEMBER;
        return;
    }
    // The members are words 10 to 9 + m, so m = 3 means words 10, 11 and 12.
    for (int k = LINK_BASE; k <= LINK_BASE - 1 + m; ++k) {
        int32_t word;
        if (!read_index_i32_v4(oe + 4LL * k, &word)) {
            *ier = V4_BROKEN_LINK;
            return;
        }
        // Whole words are compared, top byte included, so the record's word 0 must match the
        // owner's link in its link type as well as in its pointer.
        if (word != v) continue;
        int32_t next = 0;
        if (k == LINK_BASE - 1 + m || !read_index_i32_v4(oe + 4LL * (k + 1), &next) || next == 0) {
            *end = 1;
            return;
        }
        // The following link is taken whatever its type code is; the filter on faces, edges and
        // skins applies only to the first member.
        int nw = get_index_link_v4(ow, k + 1);
        uint32_t n;
        if (nw < 0 || !entry_catia_id_v4(nw, &n)) {
            *ier = V4_BROKEN_LINK;
            return;
        }
        *member = static_cast<int>(n);
        return;
    }
    *ier = V4_NOT_A_MEMBER;
}

} // namespace

// A previous of 0 asks for the first member, and the member returned is passed in as previous for
// the next call. When end or an error is set, member is left unwritten.
void next_member_v4(const int* owner, const int* previous, int* member, int* end, int* ier)
{
    *ier = V4_OK;
    *end = 0;
    const int ow = element_entry_word_v4(*owner);
    if (ow < 0) {
        *ier = V4_BROKEN_LINK;
        return;
    }
    const int m = get_index_pointer_count_v4(ow * 4);
    if (m <= 0) {
        *ier = V4_NOTHING_TO_READ;
        return;
    }
    if (*previous != 0) {
        member_after(ow, m, *previous, member, end, ier);
        return;
    }
    for (int k = LINK_BASE; k <= LINK_BASE - 1 + m; ++k) {
        int lw = get_index_link_v4(ow, k);
        if (lw < 0) {
            *ier = V4_BROKEN_LINK;
            return;
        }
        const int t = entity_ptype_v4(lw);
        // A skin entry can name itself among its links; without the second test it would be
        // returned as its own member.
        if (t == V4_CODE_FACE || t == V4_CODE_EDGE || (t == V4_CODE_SKIN && lw != ow)) {
            uint32_t n;
            if (!entry_catia_id_v4(lw, &n)) {
                *ier = V4_BROKEN_LINK;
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
    *ier = V4_OK;
    int w = element_entry_word_v4(*element);
    // A face is first replaced by the entry at its link 10; for other elements link 12 is read
    // directly.
    if (w >= 0 && entity_ptype_v4(w) == V4_CODE_FACE) w = get_index_link_v4(w, LINK_BASE);
    if (w >= 0) w = get_index_link_v4(w, LINK_12);
    const int bound = walk_bound();
    Walk_Guard_V4 guard;
    for (int step = 0; step < bound - 1; ++step) {
        if (w < 0) {
            *ier = V4_BROKEN_LINK;
            return;
        }
        if (guard.revisits(w)) break;
        const int t = entity_ptype_v4(w);
        if (t >= 0) {
            uint32_t n;
            if (!entry_catia_id_v4(w, &n)) {
                *ier = V4_BROKEN_LINK;
                return;
            }
            *surface = static_cast<int>(n);
            *type = t;
            return;
        }
        // A negative code marks a helper entry, so the walk goes on through link 10. A missing
        // link is noticed at the top of the next step, or after the loop if this was the last
        // step.
        w = get_index_link_v4(w, LINK_BASE);
    }
    *ier = w < 0 ? V4_BROKEN_LINK : V4_WALK_BOUND;
}

// Follows link 11 from the edge past other edges to the first entry that is not one. The kind is 2
// for a composite curve, 1 for another, and 0 when the chain returns to the edge or stops at a
// self-link; curve is not written for 0.
void cirmnp(const int* edge, int* curve, int* kind, int* ier)
{
    *ier = V4_OK;
    const int E = element_entry_word_v4(*edge);
    if (E < 0) {
        *ier = V4_BROKEN_LINK;
        return;
    }
    int d = E;
    const int bound = walk_bound();
    Walk_Guard_V4 guard;
    for (int step = 0; step < bound - 1 && !guard.revisits(d); ++step) {
        const int e = get_index_link_v4(d, LINK_NEXT);
        if (e < 0) {
            *ier = V4_BROKEN_LINK;
            return;
        }
        if (e == d) {
            *kind = 0;
            return;
        }
        const int t = entity_ptype_v4(e);
        // A helper entry carries no curve of its own here, so the id is taken from the entry at
        // its link 10, while kind is still judged by e.
        const int g = t < 0 ? get_index_link_v4(e, LINK_BASE) : e;
        if (g < 0) {
            *ier = V4_BROKEN_LINK;
            return;
        }
        if (t == V4_CODE_EDGE) {
            if (e == E) {
                *kind = 0;
                return;
            }
            d = e;
            continue;
        }
        *kind = t == V4_CODE_COMPOSITE_CURVE ? 2 : 1;
        uint32_t n;
        if (!entry_catia_id_v4(g, &n)) {
            *ier = V4_BROKEN_LINK;
            return;
        }
        *curve = static_cast<int>(n);
        return;
    }
    *ier = V4_WALK_BOUND;
}

// ---------------------------------------------------------------- owners

namespace {

// Index entry bytes of the owner walk.
enum { BYTE_TYPE = 4, BYTE_STYPE = 5, BYTE_PLANE = 6 };
// Secondary types of the set-type owners and of the entries that end the walk.
enum { STYPE_SET = 35, STYPE_OWNER_36 = 36, STYPE_OWNER_37 = 37, STYPE_RING_END = 128 };

bool entry_bytes(long long e, int* type, int* stype)
{
    return read_index_u8_v4(e + BYTE_TYPE, type) && read_index_u8_v4(e + BYTE_STYPE, stype);
}

// The owner kind of a set-type entry: 1, 2 or 4; 0 for any other entry.
int owner_kind(long long e)
{
    int type = 0, stype = 0;
    if (!entry_bytes(e, &type, &stype) || type != 0) return 0;
    return stype == STYPE_SET ? 1 : stype == STYPE_OWNER_36 ? 2 : stype == STYPE_OWNER_37 ? 4 : 0;
}

// The owner ring (word 7) of the element's own entry e.
void walk_own_ring(int e, int* owner, int* kind, int* first)
{
    Walk_Guard_V4 guard;
    int g = get_ring_next_v4(e);
    for (int step = 0; step < reader_state_v4.index_count && g >= 0 && g != e; ++step) {
        if (guard.revisits(g)) return;
        int type = 0, stype = 0;
        if (!entry_bytes(g, &type, &stype)) return;
        // Such an entry ends the ring without naming an owner: only first is set, and
        // find_parent_entity_v4 continues from it along the extra pointers.
        if (type == 0 && (stype == 0 || stype == STYPE_RING_END)) {
            *first = g;
            return;
        }
        const int k = owner_kind(g);
        // A set-type entry is both first and owner, which tells the caller that no second walk is
        // needed.
        if (k != 0) {
            *first = *owner = g;
            *kind = k;
            return;
        }
        g = get_ring_next_v4(g);
    }
}

// Along extra pointer 1 from first, the first set-type entry.
void walk_extra_pointers(int first, int* owner, int* kind)
{
    Walk_Guard_V4 guard;
    int g = get_index_extra_pointer_v4(first, 1);
    // The test is for g above 0 because an empty extra pointer is returned as 0 and a failed one
    // as a negative number.
    for (int step = 0; step < reader_state_v4.index_count && g > 0 && g != first; ++step) {
        if (guard.revisits(g)) return;
        const int k = owner_kind(g);
        if (k != 0) {
            *owner = g;
            *kind = k;
            return;
        }
        g = get_index_extra_pointer_v4(g, 1);
    }
}

} // namespace

void find_parent_entity_v4(int, int jent, int* owner, int* kind, int* first, int* plane, int* ier)
{
    *owner = -2;
    *first = -1;
    *ier = V4_OK;
    // kind is input as well as output: a caller that reuses the variable must set it to -1 again
    // to start from the last search entry. A debug_level of -1 forces the walk of the element's
    // own ring.
    if (debug_level == -1 || *kind != -1) {
        const int w = element_entry_word_v4(jent);
        if (w < 0) {
            *ier = V4_BROKEN_LINK;
            return;
        }
        *plane = get_entry_plane_v4(w * 4);
        walk_own_ring(w * 4, owner, kind, first);
    } else {
        const long long w = reader_state_v4.last_search_entry;
        // Rounds the word offset down to the start of its 8-byte unit: words 4 and 5 both give
        // byte 16. A negative w gives a negative offset, which the next test refuses.
        const long long e = (w + 2) / 2 * 8 - 8;
        int p = 0;
        if (e >= 0 && read_index_i16_v4(e + BYTE_PLANE, &p) && e <= INT_MAX) {
            *first = static_cast<int>(e);
            *plane = p;
            const int k = owner_kind(e);
            if (k != 0) {
                *owner = *first;
                *kind = k;
            }
        } else {
            *ier = V4_BROKEN_LINK;
        }
    }
    if (*first > 0 && *owner != *first) walk_extra_pointers(*first, owner, kind);
    // Up to here first and owner are byte offsets, as the walks need, and only now become an id
    // and a pointer. An owner at byte 16 becomes 3; the initial -2 divides to 0 and becomes 1, the
    // value for no owner.
    uint32_t n = 0;
    *first = *first >= 0 && entry_catia_id_v4(*first / 4, &n) ? static_cast<int>(n) : -1;
    *owner = *owner / 8 + 1;
}

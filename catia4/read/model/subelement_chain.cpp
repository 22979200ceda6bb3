// The sub-element chain walk.
#include "catia4/read/model/subelement_chain.h"

#include <cstdint>

#include "catia4/read/model/index_entries.h"
#include "catia4/read/model/walk_guard.h"
#include "catia4/read/reader_codes.h"

namespace {

// Link 11 of a record's entry leads to the next entry, and word 5 of that entry gives its Data
// record in 4-byte words, which the walk turns into a byte offset.
enum { WORD_DATA = 5, LINK_NEXT = 11 };

bool qualifies(Chain_Qualifier q, int code)
{
    switch (q) {
    case Chain_Qualifier::NEGATIVE: return code < 0;
    case Chain_Qualifier::NEGATIVE_NOT_CONVERTED: return code < 0 && code != V4_CODE_CONVERTED;
    case Chain_Qualifier::AT_MOST_MINUS_2: return code <= V4_CODE_VOLUME;
    case Chain_Qualifier::AT_MOST_0: return code <= 0;
    }
    // Only a value outside the enumeration gets here; nothing qualifies, so the walk ends after
    // the current record.
    return false;
}

// The sub-records of one record; CHAIN_FOUND when the visitor stops the walk,
// CHAIN_NO_QUALIFYING when the record is done and the walk may go on.
Chain_End search_record(long long rec, int holder, const Chain_Walk& walk,
                        const Chain_Visitor& visit)
{
    int c;
    if (!read_data_i16_v4(rec + 10, &c)) return CHAIN_NO_DATA;
    // A negative count ends the walk under either setting. An accepted zero skips the loop below
    // and returns CHAIN_NO_QUALIFYING, which sends the walk on to the next entry.
    if (c < 0 || (c == 0 && !walk.empty_record_continues)) return CHAIN_EMPTY_RECORD;
    long long h = rec + 16;
    for (int i = 0; i < c; ++i) {
        int t, l16;
        int32_t l32;
        if (!read_data_i16_v4(h + 2, &t) || !read_data_i32_v4(h + 4, &l32) ||
            !read_data_i16_v4(h + 6, &l16))
            return CHAIN_BAD_SUBRECORD;
        // The visitor runs before the length is checked, so a match counts even when its header
        // could not be stepped over.
        if (visit(h, t, holder)) return CHAIN_FOUND;
        // Lengths count 8-byte units from the header itself: 3 moves h by 24 bytes. The cast keeps
        // a low halfword of 0x8001 at 32769 instead of a negative step.
        const long long step = walk.whole_length ? l32 : static_cast<uint16_t>(l16);
        // A header that does not move on would be read again for every count.
        if (step <= 0) return CHAIN_BAD_SUBRECORD;
        h += 8 * step;
    }
    return CHAIN_NO_QUALIFYING;
}

} // namespace

Chain_End visit_subelement_chain_v4(int n, const Chain_Walk& walk, const Chain_Visitor& visit,
                                    bool* without_data)
{
    if (without_data) *without_data = false;
    if (!valid_catia_id_v4(n)) return CHAIN_NO_DATA;
    long long rec = (static_cast<long long>(n) - 1) * 8;
    const int bound = reader_state_v4.index_count;
    Walk_Guard_V4 guard;
    // An index_count of 1 or less gives CHAIN_BOUND without reading a record.
    for (int step = 0; step < bound - 1; ++step) {
        if (guard.revisits(rec)) return CHAIN_BOUND;
        int32_t w0;
        if (!read_data_i32_v4(rec, &w0)) return CHAIN_NO_DATA;
        // The low 24 bits of the record's first word are a 1-based entry number: 3 gives word
        // offset 4. With 0 there is no holder; the record is still searched, but the walk cannot
        // continue from it.
        const uint32_t p = static_cast<uint32_t>(w0) & 0xFFFFFFu;
        const int holder = p >= 1 ? static_cast<int>(2 * p - 2) : -1;
        const Chain_End in_record = search_record(rec, holder, walk, visit);
        if (in_record != CHAIN_NO_QUALIFYING) return in_record;
        const int next = holder >= 0 ? get_index_link_v4(holder, LINK_NEXT) : -1;
        if (next < 0 || !qualifies(walk.qualifier, entity_ptype_v4(next)))
            return CHAIN_NO_QUALIFYING;
        const int r = get_index_link_v4(next, WORD_DATA);
        if (r < 0) {
            if (without_data) *without_data = true;
            return CHAIN_NO_DATA;
        }
        rec = static_cast<long long>(r) * 4;
    }
    return CHAIN_BOUND;
}

Chain_End walk_subelement_chain_v4(int n, const Chain_Walk& walk, Chain_Hit* hit)
{
    // With keep_last the lambda never stops the walk, so each later match overwrites the hit. The
    // result is then not CHAIN_FOUND, and hit->header tells whether anything matched.
    return visit_subelement_chain_v4(n, walk, [&](long long h, int t, int holder) {
        if (t != walk.type) return false;
        hit->header = h;
        hit->holder = holder;
        return !walk.keep_last;
    });
}

long long subelement_chain_length_v4(int n, int type, Length_Word word, Empty_Record empty)
{
    Chain_Walk walk;
    walk.type = type;
    walk.empty_record_continues = empty == Empty_Record::CONTINUES;
    Chain_Hit hit;
    // Each other ending becomes 0, so a caller cannot tell a missing sub-record from an unreadable
    // one.
    if (walk_subelement_chain_v4(n, walk, &hit) != CHAIN_FOUND) return 0;
    if (word == Length_Word::WHOLE_32) {
        // The 32-bit length is untrusted: a sub-record that runs out of the Data
        // block has no size that a caller could allocate for.
        int32_t l;
        if (!read_data_i32_v4(hit.header + 4, &l)) return 0;
        return hit.header + 8LL * l <= get_block_size_v4(DATA_BLOCK_V4) ? l : 0;
    }
    int l;
    return read_data_i16_v4(hit.header + 6, &l) ? static_cast<uint16_t>(l) : 0;
}

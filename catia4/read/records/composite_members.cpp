// Composite curve members appended as elements at the free pointers.
#include "catia4/read/records/composite_members.h"

#include <cstdint>
#include <cstdlib>

#include "catia4/read/model/big_endian.h"
#include "catia4/read/model/index_entries.h"
#include "catia4/read/model/model_file.h"
#include "catia4/read/model/queries.h"
#include "catia4/read/model/subrecords.h"
#include "catia4/read/reader_codes.h"

namespace {

enum { LINK_NEXT = 11 };
// The new Data record: its entry's pointer, one identifier sub-record of
// eight blanks.
constexpr int DATA_BYTES = 32, DATA_UNITS = 4;
// The new Index entry: six units, two extra pointers to the member.
constexpr int ENTRY_BYTES = 48, ENTRY_UNITS = 6;
constexpr int ENTRY_MARK = 191, ENTRY_THICKNESS = 2, ENTRY_FIELD_16 = 256, ENTRY_FIELD_18 = 4;
constexpr int EXTRA_POINTERS = 2;
constexpr int TYPE_BYTE_LINE = 2, TYPE_BYTE_CURVE = 3, STYPE_CURVE_MEMBER = 13;
constexpr unsigned char BLANK = 0x20;

void put16(unsigned char* b, int at, int v)
{
    b[at] = static_cast<unsigned char>((v >> 8) & 0xFF);
    b[at + 1] = static_cast<unsigned char>(v & 0xFF);
}

void put32(unsigned char* b, int at, uint32_t v)
{
    for (int i = 0; i < 4; ++i) b[at + i] = static_cast<unsigned char>(v >> (24 - 8 * i));
}

// Room in the block for `bytes` from byte `at`. The free pointers stay
// inside their blocks, so a record starts at most at the block's end; a
// write that starts there grows the block first.
bool make_room(int kind, long long at, int bytes)
{
    const int size = get_block_size_v4(kind);
    if (size >= at + bytes) return true;
    const int32_t zero = 0;
    if (at > size || put_block_data_v4(kind, 1, size, 1, &zero) != 0) return false;
    return get_block_size_v4(kind) >= at + bytes;
}

// Writes the bytes at byte `at` of the block: false when they do not all fit.
bool write_bytes(int kind, long long at, const unsigned char* bytes, int count)
{
    if (at < 0 || at > INT32_MAX - count || !make_room(kind, at, count)) return false;
    int32_t slots[ENTRY_BYTES];
    for (int i = 0; i < count; ++i) slots[i] = bytes[i];
    return put_block_data_v4(kind, 1, static_cast<int>(at), count, slots) == 0;
}

// A member of type -8, -9 or -10; a curve member (-9) must have limits that
// do not start with two zero fields. 0 or the status.
int check_member(int member_entry, int type)
{
    if (type != V4_CODE_CONTINUATION_CONIC && type != V4_CODE_CONTINUATION_CURVE &&
        type != V4_CODE_CONTINUATION_LINE)
        return V4_NOTHING_TO_READ;
    if (type != V4_CODE_CONTINUATION_CURVE) return V4_OK;
    const int r = get_entity_slot_v4(member_entry * 4);
    if (r < 0) return V4_NO_MEMORY;
    int length = 0, ier = 0;
    unsigned char* limits = get_subrecord_v4(r, V4_SUB_LIMITS, 1, &length, &ier);
    const bool usable =
        limits && length >= 4 && (be_int16_v4(limits) != 0 || be_int16_v4(limits + 2) != 0);
    std::free(limits);
    return usable ? V4_OK : V4_NO_MEMORY;
}

void member_entry_bytes(int member_entry, int type, int data_pointer, int entry_pointer,
                        unsigned char* e)
{
    for (int i = 0; i < ENTRY_BYTES; ++i) e[i] = 0;
    put16(e, 0, ENTRY_UNITS);
    put16(e, 2, ENTRY_MARK);
    const bool line = type == V4_CODE_CONTINUATION_LINE;
    e[4] = line ? TYPE_BYTE_LINE : TYPE_BYTE_CURVE;
    e[5] = line ? 0 : STYPE_CURVE_MEMBER;
    // The member's display flags and colour.
    int flags = 0, colour = 0;
    read_index_u8_v4(static_cast<long long>(member_entry) * 4 + 12, &flags);
    read_index_u8_v4(static_cast<long long>(member_entry) * 4 + 13, &colour);
    e[12] = static_cast<unsigned char>(flags);
    e[13] = static_cast<unsigned char>(colour);
    e[14] = ENTRY_THICKNESS;
    put16(e, 16, ENTRY_FIELD_16);
    put16(e, 18, ENTRY_FIELD_18);
    put32(e, 20, static_cast<uint32_t>(data_pointer));
    put16(e, 32, EXTRA_POINTERS);
    put32(e, 36, static_cast<uint32_t>(entry_pointer));
    const uint32_t link = (static_cast<uint32_t>(V4_LINK_CONTINUATION) << 24) |
                          (static_cast<uint32_t>(member_entry / 2 + 1) & 0xFFFFFFu);
    put32(e, 40, link);
    put32(e, 44, link);
}

} // namespace

void append_member_element_v4(int member_entry, int* new_id, int* ier)
{
    Reader_State_V4& s = reader_state_v4;
    const int P = s.data_free_pointer, Q = s.index_free_pointer;
    *ier = V4_OK;
    if (P < 1 || Q < 1 || member_entry < 0) {
        *ier = V4_NO_MEMORY;
        return;
    }
    unsigned char data[DATA_BYTES] = {};
    put32(data, 0, static_cast<uint32_t>(Q));
    put32(data, 4, 4);
    put16(data, 8, 1);
    put16(data, 10, 1);
    put16(data, 16, 1);
    put16(data, 18, V4_SUB_IDENTIFIER);
    put32(data, 20, 2);
    for (int i = 24; i < DATA_BYTES; ++i) data[i] = BLANK;
    // The record lies past the free pointer until the entry is made: a member
    // refused below leaves it to be overwritten by the next one.
    if (!write_bytes(DATA_BLOCK_V4, 8LL * (P - 1), data, DATA_BYTES)) {
        *ier = V4_NO_MEMORY;
        return;
    }
    const int type = entity_ptype_v4(member_entry);
    *ier = check_member(member_entry, type);
    if (*ier != V4_OK) return;
    unsigned char entry[ENTRY_BYTES];
    member_entry_bytes(member_entry, type, P, Q, entry);
    if (!write_bytes(INDEX_BLOCK_V4, 8LL * (Q - 1), entry, ENTRY_BYTES)) {
        *ier = V4_NO_MEMORY;
        return;
    }
    *new_id = P;
    s.data_free_pointer = P + DATA_UNITS;
    s.index_free_pointer = Q + ENTRY_UNITS;
    s.index_count += 1;
}

void read_ccv_members_v4(const int* mnum, const int* jent, int* count, std::vector<int>* ids,
                         int* ier)
{
    ids->clear();
    get_member_count_v4(mnum, jent, count, ier);
    if (*ier != V4_OK) return;
    ids->assign(*count, -1);
    *ier = V4_NO_MEMORY;
    int entry = element_entry_word_v4(*jent);
    for (int i = 0; i < *count && entry >= 0; ++i) {
        entry = get_index_link_v4(entry, LINK_NEXT);
        if (entry < 0) break;
        int id = 0, status = 0;
        append_member_element_v4(entry, &id, &status);
        if (status == V4_OK) {
            (*ids)[i] = id;
            *ier = V4_OK;
        }
    }
}

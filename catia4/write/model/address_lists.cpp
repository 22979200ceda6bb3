/*
 * Collects the addresses of Index entries while records are written, and later patches them as
 * ring pointers into the T5 blocks. The sign of a list entry only marks the start of a ring, so
 * addresses go through magnitude before they are used. link_list_rings_catia keeps a cursor per
 * list and therefore needs its blocks in rising order, after the entries they hold have been
 * listed. Adding to the root list also refreshes the record number stored in the model root
 * record, by way of the T5 and T3 streams.
 */
#include "catia4/write/model/address_lists.h"

#include <cstdlib>

#include "catia4/write/model/file_ops.h"
#include "catia4/write/model/output_model.h"
#include "catia4/write/model/record_streams.h"
#include "catia4/write/model/writer_codes.h"

namespace {

constexpr int BLOCK_WORDS = 20;
constexpr int BACK_POINTER_BYTE = 24;
constexpr uint32_t ADDRESS_MASK = 0xFFFFFF;
constexpr uint32_t TAG_MASK = 0xFF000000u;
constexpr int RECORD_LENGTH_BYTE = 4;
constexpr int SUBRECORD_COUNT_BYTE = 8; // the word whose low half counts the sub-records
constexpr int FIRST_SUBRECORD_BYTE = 16;
constexpr int NUMBER_SUBRECORD_TYPE = 108;

Catia_Address_List* list_of(int row)
{
    return row >= 0 && row < CATIA_ADDRESS_LISTS ? &catia_output_model.lists[row] : nullptr;
}

int32_t magnitude(int32_t address)
{
    return address < 0 ? -address : address;
}

// Works out the ring that holds entry i of a list with rings, reusing the
// bounds found last while they still hold.
void find_ring(Catia_Address_List& list, int i)
{
    // The bounds hold only while the list has not grown, as an append may lengthen the last ring.
    // Without this reuse each entry of a long ring would walk the whole ring again.
    if (list.ring_for_last == list.last && i >= list.ring_first && i <= list.ring_last) return;
    int first = i;
    while (first > 0 && list.entries[first] >= 0) --first;
    int last = i;
    while (last < list.last && list.entries[last + 1] >= 0) ++last;
    list.ring_first = first;
    list.ring_last = last;
    list.ring_for_last = list.last;
}

// The back and forward neighbours of entry i.
void neighbours(Catia_Address_List& list, int i, int32_t* back, int32_t* forward)
{
    // For the entries -10, 20, 30, -40 the first has back 30 and forward 20, and the third has
    // back 20 and forward 10. The last is a ring of its own and points to itself both ways.
    int first = 0, last = list.last;
    if (list.entries[0] < 0) {
        find_ring(list, i);
        first = list.ring_first;
        last = list.ring_last;
    }
    *back = magnitude(list.entries[i == first ? last : i - 1]);
    *forward = magnitude(list.entries[i == last ? first : i + 1]);
}

uint32_t load_be(const unsigned char* p)
{
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3];
}

void store_be(unsigned char* p, uint32_t v)
{
    p[0] = static_cast<unsigned char>(v >> 24);
    p[1] = static_cast<unsigned char>(v >> 16);
    p[2] = static_cast<unsigned char>(v >> 8);
    p[3] = static_cast<unsigned char>(v);
}

// Keeps the pointer's tag byte and sets its address.
void set_pointer(unsigned char* p, int32_t address)
{
    // A pointer word 0x12000040 given the address 0x80 becomes 0x12000080.
    store_be(p, (load_be(p) & TAG_MASK) | (static_cast<uint32_t>(address) & ADDRESS_MASK));
}

} // namespace

int32_t* grow_element_list_catia(int row)
{
    Catia_Address_List* list = list_of(row);
    if (list == nullptr) return nullptr;
    // Capacities run 1, 2, 4, 8 and so on.
    const int capacity = list->capacity > 0 ? 2 * list->capacity : 1;
    // The result is held apart from list->entries so that a failed call does not lose the old
    // array.
    void* grown = catia_realloc(list->entries, sizeof(int32_t) * capacity);
    if (grown == nullptr) return nullptr;
    list->entries = static_cast<int32_t*>(grown);
    list->capacity = capacity;
    return list->entries;
}

int add_element_address_catia(int row, int32_t address)
{
    Catia_Address_List* list = list_of(row);
    if (list == nullptr) return CATIA_BAD_LIST_ROW;
    int status = CATIA_OK;
    // last is the index of the last entry, not a count, so it is -1 in an empty list.
    const int index = list->last + 1;
    if (index >= list->capacity && grow_element_list_catia(row) == nullptr) {
        status = CATIA_APPEND_FAILED;
    } else {
        // The first negative entry turns a plain list into one with rings, and neighbours tells
        // the two apart by the sign of entry 0. Adding -30 to 10, 20 gives -10, 20, -30: the rings
        // 10, 20 and 30.
        if (address < 0 && list->last >= 0 && list->entries[0] > 0)
            list->entries[0] = -list->entries[0];
        list->entries[index] = address;
        list->last = index;
    }
    // This runs after a failed append as well, and its own result is not passed on: the status
    // returned speaks of the append alone.
    if (row == CATIA_LIST_ROOT && list->last >= 0 && list->entries[0] != 0)
        find_master_record_catia(magnitude(list->entries[0]));
    return status;
}

int link_list_rings_catia(unsigned char* block, int64_t block_number, int row)
{
    Catia_Address_List* list = list_of(row);
    if (list == nullptr) return CATIA_BAD_LIST_ROW;
    int i = list->next_to_link;
    for (; i <= list->last; ++i) {
        // Word numbers count from 1. Back word 19 lies in block (19 + 19) / 20 = 1, at byte 72,
        // with the forward pointer at 76; back word 21 opens block 2 at byte 0.
        const int64_t back_word =
            catia_word_address(magnitude(list->entries[i]), BACK_POINTER_BYTE);
        // back_word is odd, so the forward pointer after it lies in the same block.
        const int64_t entry_block = (back_word + BLOCK_WORDS - 1) / BLOCK_WORDS;
        // The cursor stays on this entry, and the call for a later block takes it up again.
        if (entry_block > block_number) break;
        // An entry out of address order whose block has passed cannot be
        // patched any more; it must not hold up the entries after it.
        if (entry_block < block_number) continue;
        int32_t back = 0, forward = 0;
        neighbours(*list, i, &back, &forward);
        const int at = static_cast<int>((back_word - 1) % BLOCK_WORDS) * 4;
        set_pointer(block + at, back);
        set_pointer(block + at + 4, forward);
    }
    list->next_to_link = i;
    return CATIA_OK;
}

int find_master_record_catia(int32_t entry_address)
{
    FILE* t3 = catia_stream(CATIA_T3);
    FILE* t5 = catia_stream(CATIA_T5);
    const char* t3_path = catia_stream_path(CATIA_T3);
    uint32_t data = 0, count = 0, header = 0, length = 0, units = 0;
    // The word at byte 20 of an Index entry is the address of its Data record.
    if (read_host_word_catia(t5, catia_stream_path(CATIA_T5), catia_word_address(entry_address, 20),
                             &data) != 0)
        return CATIA_MASTER_DATA_UNREAD;
    const int64_t b = static_cast<int32_t>(data);
    // The record length counts units of two words, as the sub-record lengths below do.
    if (read_host_word_catia(t3, t3_path, catia_word_address(b, RECORD_LENGTH_BYTE), &units) != 0 ||
        read_host_word_catia(t3, t3_path, catia_word_address(b, SUBRECORD_COUNT_BYTE), &count) != 0)
        return CATIA_MASTER_COUNT_UNREAD;
    // A root record copied from a start part may say anything: only
    // sub-records inside the record are visited, and one of length 0 or
    // less ends the walk.
    const int64_t end = catia_word_address(b, 0) + 2 * static_cast<int64_t>(units);
    int64_t w = catia_word_address(b, FIRST_SUBRECORD_BYTE);
    // Both words of a sub-record's head, type and length, have to lie before end. A record
    // starting at word 101 with 6 units has end 113, and its first sub-record starts at word 105.
    for (uint32_t k = 0; k < (count & 0xFFFF) && w + 1 < end; ++k) {
        if (read_host_word_catia(t3, t3_path, w, &header) != 0) return CATIA_MASTER_TYPE_UNREAD;
        if (read_host_word_catia(t3, t3_path, w + 1, &length) != 0)
            return CATIA_MASTER_LENGTH_UNREAD;
        const int64_t words = 2 * static_cast<int64_t>(static_cast<int32_t>(length));
        if (words <= 0 || w + words > end) return CATIA_OK;
        if ((header & 0xFFFF) == NUMBER_SUBRECORD_TYPE) {
            // A length of one unit covers just the two head words, so there is no content word to
            // store into.
            if (words < 3) return CATIA_OK;
            if (write_host_word_catia(t3, t3_path, w + 2,
                                      static_cast<uint32_t>(catia_output_model.record_number)) != 0)
                return CATIA_MASTER_NUMBER_UNWRITTEN;
            return CATIA_OK;
        }
        w += words;
    }
    return CATIA_OK;
}

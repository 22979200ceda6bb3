// The steps every copy from a start part shares: stamping a copy with its new
// addresses, appending it, walking a ring or the Index in file order, and
// looking a start part address up among the copies made.
#pragma once

#include <cstdint>
#include <cstdio>
#include <unordered_map>
#include <vector>

#include "catia4/write/model/output_model.h"
#include "catia4/write/model/start_part.h"

// Index entry bytes the copies renew.
enum Catia_Copy_Entry_Byte {
    COPY_TYPE_BYTE = 4,
    COPY_SUBTYPE_BYTE = 5,
    COPY_NUMBER_BYTE = 6,
    COPY_DATA_ADDRESS_BYTE = 20,
    COPY_OWN_ADDRESS_BYTE = 36,
    COPY_RECORD_NUMBER_BYTE = 12 // of the Data record
};
constexpr uint32_t COPY_ADDRESS_MASK = 0xFFFFFF;

// A walk's visitor says: go on (0), stop without a failure, or fail (> 0).
constexpr int COPY_WALK_ON = 0;
constexpr int COPY_WALK_STOP = -1;

// The entry and its Data record get the addresses they take: entry word 5
// the T3 counter, entry word 9 and Data word 0 the T5 counter; numbered, Data
// word 3 the record number counter, which then rises.
void stamp_copy_catia(Start_Part_Bytes& entry, Start_Part_Bytes& record, bool numbered);
// The Data record to T3, then the entry to T5: 0, or 4.
int append_copy_catia(FILE* t3, FILE* t5, const Start_Part_Bytes& entry,
                      const Start_Part_Bytes& record);
// The entry's number (bytes 6-7) one higher.
void raise_copy_number_catia(Start_Part_Bytes& entry);
// Every extra pointer of the entry whose address is from gets the address
// to, its tag byte kept.
void remap_extra_pointers_catia(Start_Part_Bytes& entry, int32_t from, int32_t to);
// The type and subtype bytes; -1 for an empty entry.
int copy_type_of(const Start_Part_Bytes& entry);
int copy_subtype_of(const Start_Part_Bytes& entry);

// Walks a ring from start's forward pointer until the pointer taken is end;
// an entry met before, outside the Index section or unreadable ends the
// walk. visit(entry, address) returns COPY_WALK_ON, COPY_WALK_STOP or a
// failure. The first failure, else 0; *came_back tells whether end came
// back.
template <class Visit>
int walk_start_part_ring(int32_t start, int32_t end, Visit visit, bool* came_back = nullptr)
{
    if (came_back != nullptr) *came_back = false;
    Start_Part_Walk walk;
    walk.visit(start);
    const Start_Part_Bytes first = read_start_part_entry(start);
    if (first.empty()) return 0;
    for (int32_t at = start_part_entry_next(first);;) {
        if (at == end) {
            if (came_back != nullptr) *came_back = true;
            return 0;
        }
        if (!walk.visit(at)) return 0;
        Start_Part_Bytes entry = read_start_part_entry(at);
        if (entry.empty()) return 0;
        const int32_t next = start_part_entry_next(entry);
        const int status = visit(entry, at);
        if (status == COPY_WALK_STOP) return 0;
        if (status != COPY_WALK_ON) return status;
        at = next;
    }
}

// Visits the Index entries in file order from address 1 (each next address
// word 9 plus the entry's length) until one cannot be read or an address
// comes again. Returns as walk_start_part_ring.
template <class Visit>
int scan_start_part_file_order(Visit visit)
{
    Start_Part_Walk walk;
    for (int32_t at = 1; walk.visit(at);) {
        Start_Part_Bytes entry = read_start_part_entry(at);
        if (entry.empty()) return 0;
        const int32_t next = start_part_next_entry_address(entry);
        const int status = visit(entry, at);
        if (status == COPY_WALK_STOP) return 0;
        if (status != COPY_WALK_ON) return status;
        at = next;
    }
    return 0;
}

// The pairs of a table looked up by their start part address (the first
// pair of an address counts).
class Copy_Lookup {
public:
    explicit Copy_Lookup(const std::vector<Catia_Address_Pair>& pairs);
    // The new address of a start part address; false when it has none.
    bool find(int32_t start_part, int32_t* copy) const;

private:
    std::unordered_map<int32_t, int32_t> map_;
};

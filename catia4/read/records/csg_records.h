// Small reads of smart-solid records: element numbers and Index entries,
// extra pointers, and bounded fields of sub-record copies.
#pragma once

#include <cstdlib>

// The byte offset of element n's Index entry; -1 when there is none.
int element_entry_v4(int n);
// The element number held by the Index entry at byte offset e; 0 when none.
int entry_element_v4(int e);
// Extra pointer k of the entry at e as an Index byte offset; -1 when missing.
int extra_pointer_v4(int e, int k);

// A sub-record copy of an element (data after the 8-byte header). Every field
// read is bounded by its length: a short sub-record reads as missing.
struct Csg_Subrecord_V4 {
    unsigned char* data = nullptr;
    int length = 0;
    int ier = 0;
    Csg_Subrecord_V4() = default;
    Csg_Subrecord_V4(const Csg_Subrecord_V4&) = delete;
    Csg_Subrecord_V4& operator=(const Csg_Subrecord_V4&) = delete;
    ~Csg_Subrecord_V4() { std::free(data); }
    bool ok() const { return data != nullptr; }
    bool holds(long long offset, long long width) const
    {
        return data && offset >= 0 && width >= 0 && offset + width <= length;
    }
    int i16(long long offset) const;     // 0 outside
    int i32(long long offset) const;     // 0 outside
    double real(long long offset) const; // a model double; 0 outside
};
// Occurrence `occurrence` of the sub-record type of element n (by number).
void read_csg_subrecord_v4(int n, int type, int occurrence, Csg_Subrecord_V4* out);

// Stores into the big-endian byte images of CATIA V4 records, header cards
// and Index entries, in the flavour of the model being written: reals are
// IEEE in the workstation flavour and IBM hexadecimal in the mainframe
// flavour; texts marked as model texts are EBCDIC in the mainframe flavour.
//
// Data record head (every Data record): word 0 the T5 address of its Index
// entry, word 1 its length in doublewords, halfword 8 a flag (1 or 0x8001),
// halfword 10 the number of sub-records, word 3 the record number. Sub-records
// follow from byte 16, each with a header of a halfword number (from 1), a
// halfword type and a word length in doublewords, header included.
#pragma once

#include <cstdint>

constexpr int CATIA_RECORD_HEAD_BYTES = 16;
constexpr int CATIA_SUBRECORD_HEADER_BYTES = 8;
// Halfword 8 of a Data record.
constexpr int CATIA_RECORD_FLAG_PLAIN = 1;
constexpr int CATIA_RECORD_FLAG_MASTER = 0x8001;

void put_be16_at(unsigned char* image, int byte, int value);
void put_be32_at(unsigned char* image, int byte, uint32_t value);
uint32_t be32_at(const unsigned char* image, int byte);
int be16_at(const unsigned char* image, int byte); // unsigned

// A single from a double: narrowed, 0 below the smallest normal single,
// big-endian, IBM in the mainframe flavour.
void put_single_at(unsigned char* image, int byte, double value, bool mainframe);
// A single given by its IEEE bit pattern, IBM in the mainframe flavour.
void put_single_bits_at(unsigned char* image, int byte, uint32_t bits, bool mainframe);
// A double, big-endian IEEE or IBM.
void put_double_at(unsigned char* image, int byte, double value, bool mainframe);
// length bytes of text, blank-padded; EBCDIC when ebcdic is set.
void put_text_at(unsigned char* image, int byte, const char* text, int length, bool ebcdic);

void put_record_head(unsigned char* record, int32_t entry_address, int length_units, int flag,
                     int subrecords, int32_t record_number);
void put_subrecord_header(unsigned char* record, int byte, int number, int type, int length_units);

// Sub-record header fields at byte at of a record.
inline int subrecord_type_at(const unsigned char* record, int at)
{
    return be16_at(record, at + 2);
}
inline int64_t subrecord_bytes_at(const unsigned char* record, int at)
{
    return 8 * static_cast<int64_t>(static_cast<int32_t>(be32_at(record, at + 4)));
}
// The number of sub-records a record's head counts (halfword 10).
inline int subrecord_count_of(const unsigned char* record)
{
    return be16_at(record, 10);
}

// Visits the sub-records of a record of the given size from byte 16 in
// order (next = current + 8 × length), at most max_count of them (-1: to
// the record's end). A sub-record is visited only whole inside the record: a
// length of 0 or less, or one past the record, ends the walk (a record
// copied from another model may say anything). visit(at, bytes) returns true
// to stop there. The byte of the sub-record it stopped at, else -1.
template <class Visit>
int walk_subrecords(const unsigned char* record, int64_t size, int max_count, Visit visit)
{
    int64_t at = CATIA_RECORD_HEAD_BYTES;
    for (int k = 0; max_count < 0 || k < max_count; ++k) {
        if (at + CATIA_SUBRECORD_HEADER_BYTES > size) return -1;
        const int64_t bytes = subrecord_bytes_at(record, static_cast<int>(at));
        if (bytes <= 0 || at + bytes > size) return -1;
        if (visit(static_cast<int>(at), static_cast<int>(bytes))) return static_cast<int>(at);
        at += bytes;
    }
    return -1;
}

// Extra pointer i (from 1) of an Index entry (from byte 40) as a whole word,
// and its 24-bit address replaced with its tag byte kept.
inline uint32_t extra_pointer_at(const unsigned char* entry, int i)
{
    return be32_at(entry, 40 + 4 * (i - 1));
}
inline void set_extra_pointer_address(unsigned char* entry, int i, int32_t address)
{
    const uint32_t word = extra_pointer_at(entry, i);
    put_be32_at(entry, 40 + 4 * (i - 1),
                (word & 0xFF000000u) | (static_cast<uint32_t>(address) & 0xFFFFFFu));
}

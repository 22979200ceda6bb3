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

// The element address lists of the writer state and the closing of their
// rings. Every Index entry hangs in a ring through its back pointer (entry
// bytes 24-27) and forward pointer (28-31): a tag byte above a 24-bit T5
// address. Writers never patch these: they add the entry's address to one of
// the eight lists (rows, output_model.h), and the close links each list into
// its rings while it copies T5 block by block.
//
// A list without a negative entry is one ring in list order. A negative
// entry starts a new ring (the list then holds rings; entry 0 is made
// negative too): a ring runs from its negative entry to the entry before the
// next negative one, or to the last.
#pragma once

#include <cstdint>

// Appends an address to a list (a negative one starts a ring). 0; -2 for a
// row outside 0 to 7; 4 when the list cannot grow (the list is then left as
// it was). An add to row 2 also stores the record number counter into the
// model root record (find_master_record_catia with entry 0 of row 2).
int add_element_address_catia(int row, int32_t address);

// Doubles a list's capacity. The list's array, or null for a bad row or a
// failed allocation (the list then unchanged).
int32_t* grow_element_list_catia(int row);

// Patches the ring pointers of the row's entries that lie in T5 block
// block_number (from 1, 80 bytes, given in block), from the row's
// next-to-link entry on; moves that cursor past them. 0, or -2 for a bad row.
int link_list_rings_catia(unsigned char* block, int64_t block_number, int row);

// Stores the record number counter, big-endian, in the first content word of
// the type-108 sub-record of the Data record of the Index entry at the
// address. 0 (also when there is none); -2 to -6 for a word that cannot be
// read or written (writer_codes.h).
int find_master_record_catia(int32_t entry_address);

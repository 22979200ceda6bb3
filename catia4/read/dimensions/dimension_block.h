// A dimension's geometry block as every dimension query reads it: a copy of
// the element's sub-record 2 (or of the cached member of a symbol), read with
// every offset checked, and the drafting defaults beside it. The counts of
// the block place its areas; they are untrusted, so a read past the copy
// marks the block short instead of reading on.
#pragma once

#include <vector>

#include "catia4/read/dimensions/dimension_codes.h"

struct Dim_Block {
    std::vector<unsigned char> bytes;
    bool short_read = false; // an offset past the copy was asked for

    long long size() const { return static_cast<long long>(bytes.size()); }
    bool holds(long long at, long long n) const { return at >= 0 && n >= 0 && at + n <= size(); }
    // Unsigned byte, big-endian signed halfword, and a 4-byte real of the
    // model's flavour widened to a double; 0 (and short_read) past the end.
    int u8(long long at);
    int i16(long long at);
    double real(long long at);
};

// The copy of element jdim's block: 0, 1994 (no block, or an empty or
// unreadable one) or 1998 (no memory).
int load_dim_block(int jdim, Dim_Block* b);

// The element's Index type and secondary type bytes: a cached member of a
// symbol is a dimension of its member's secondary type. 0 or the read status.
int dim_entity_types(int jdim, int* type, int* stype);
// The secondary type alone; -1 when it cannot be read.
int dim_secondary_type(int jdim);
// The class of a secondary type (Dim_Class).
int dim_class_of(int stype);

// The first `bytes` bytes of the drafting defaults (sub-record 2 of the misc1
// record of kind 1): 0, or -1 when they cannot be read or are shorter.
int read_dim_defaults(int bytes, Dim_Block* defaults);

// The witness cells of a distance walked for `wanted` witness lines.
// SIGNED: the int16 run lengths, until they add up to wanted or one is not
// positive. LOW_BYTE: the low byte of each, until they add up to wanted or
// wanted cells are taken. The cells taken; *lines (may be null) the run
// lengths of those whose length reaches 1e-4 in single precision.
enum class Witness_Walk { SIGNED, LOW_BYTE };
int walk_witness_cells(Dim_Block& b, int wanted, Witness_Walk rule, int* lines);

// Byte offset of witness or text cell j of a distance.
inline long long dim_cell(long long j, int field)
{
    return DIM_CELLS + DIM_CELL_BYTES * j + field;
}

// A word of a graphic table holding two 32-bit integers, the first in the
// lower half.
double table_pair(int first, int second);
int table_first(double word);
int table_second(double word);

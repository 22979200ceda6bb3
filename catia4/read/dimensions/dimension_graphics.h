// The drawn form of a type-91 dimension, which the model keeps only as its
// geometry block and the drafting defaults: the counts and lengths of its
// graphic tables (cirdgl), the tables themselves (cirdgv), and the decoding
// of the block's header both share.
//
// A table is an array of 8-byte words; a word holding two integers keeps them
// as table_pair does. Word 0 is the header (entries, length in words).
#pragma once

#include <vector>

struct Dim_Block;

// One table: its words and their number. Nothing is written past length.
struct Dim_Table {
    double* words = nullptr;
    int length = 0;
    // Writes word `at`; false (nothing written) outside the table.
    bool put(long long at, double value)
    {
        if (at < 0 || at >= length) return false;
        words[at] = value;
        return true;
    }
};
struct Dim_Tables {
    Dim_Table wit, ldl, cdl, vdl, smb, txt;
};

struct Dim_Graphic_Counts {
    int nbwit = 0, nbldl = 0, nbcdl = 0, nbvdl = 0, nbsmb = 0, nbtxt = 0;
    int lenwit = 0, lenldl = 0, lencdl = 0, lenvdl = 0, lensmb = 0, lentxt = 0;
};

// What the header decoder finds.
struct Dim_Header {
    int nbval = 0;
    int dim_class = 0; // Dim_Class
    int subkind = 0;   // the secondary type of an angle, type - 80 of a radius
    int nbwit = 0, W = 0, nbldl = 0, nbcdl = 0, nbvdl = 0, nbsmb = 0;
    int symbol = 0; // Dim_Symbol_Code
    int ansi = 0;
};

// ier 0; 1994 no block, a block too short for its counts, or texts that
// cannot be listed; 1998 no memory; 5063 an unknown type or unreadable
// defaults; 5064 a class without graphics. The counts are valid on 0 only.
void cirdgl(const void* context, int jent, Dim_Graphic_Counts* c, int* ier);

// Fills the tables, which the caller made with cirdgl's lengths and zeroed.
// ier as cirdgl's, and 5065 for counts that do not fit the class, 1994 for a
// generator's failure or defaults the texts cannot read. After a failure the
// tables may be partly written.
void cirdgv(const void* context, int jent, Dim_Tables* t, int* ier);

// The header of the block of the Data record at data_offset: 0, -2 for a
// class without graphics, -3 for an unknown type or unreadable defaults
// (with the unknown type's error line), -4 for a block too short for its
// counts.
int decode_dim_graphic_header(int data_offset, Dim_Block& b, Dim_Header* h);

// Tables owned by a reader: each made with its length from cirdgl and zeroed.
struct Dim_Table_Store {
    std::vector<double> wit, ldl, cdl, vdl, smb, txt;
    // false when the memory cannot be had. ldl_factor widens the leader table
    // (an ANSI radius appends leader lines to it).
    bool make(const Dim_Graphic_Counts& c, int ldl_factor = 1);
    Dim_Tables tables();
};

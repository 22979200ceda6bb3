// Type-91 dimensions: the entry that turns one into a dimension2 entity, the
// general-data query that classifies it (and tells the plane search whether
// it lies on the current plane), and the two helpers every dimension query
// uses.
#pragma once

struct GCO_Data;

// The general data of a dimension.
struct Dim_General {
    int ityp = 0; // Dim_Class
    int nbval = 0, nbtxt = 0, nbpar = 0, nbwit = 0, iwitns = 0;
    int itolm[2] = {0, 0}; // the tolerance byte's low and high 4 bits
};

// ier 0; 14 not on the current plane; -1 not a drafting element; 1994 no
// readable block, a block too short for its class, or a broken link chain;
// 1998 no memory; 5063 an unknown secondary type (with its error line); 5064
// a kind that is not converted.
void cirdig(int model, int jdim, Dim_General* g, int* ier);

// 0; 14 when the element is not on the current plane; -1 when it is no
// drafting element.
int check_dim_bpln_v4(int model, int jdim);

// Copies the geometry block of the element whose Data record is at
// `position` (the cached member of a symbol when the cache holds a
// dimension) into buffer, at most capacity 8-byte units: 0; -2 no block; -3
// unreadable, or longer than the buffer.
int read_dim_geometry_v4(int position, unsigned char* buffer, int capacity);

// The dimension into slot *num_ents (the block has room), which is then
// advanced: realm 'd' when a drawing carries the plane, else 'v', realm_id
// the plane. 0, or the failing status (nothing made; -1 when the record or
// its header cannot be made).
int dr_cat_dimension(int model, int jdim, int layer, int usage, int bpln, int colour, int* num_ents,
                     GCO_Data* slots);

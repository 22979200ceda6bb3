// Solid-level records of a CATIA V4 model: mass properties and transparency
// of solids and volumes, the bodies of exact solids, and the bodies of
// isolated (faceted) solids with their faceted data. Element arguments are
// CATIA ids; the model number is not used.
#pragma once

// The 11 mass properties (volume, centre of gravity x, y, z, six further
// values, surface area) from sub-record 13. ier 1997 when it is missing, too
// short or unreadable.
void get_mass_properties_v4(const int* mnum, const int* id, double props[11], int* ier);
// flag 0 when the element is shown semi-transparent (sub-record 173), else 1.
// ier 1 for an id of 0 or less, 2 when the sub-record cannot be read.
void get_solid_subrecord_value_v4(const int* mnum, const int* id, int* flag, int* ier);

// The bodies of an exact solid: their number (-1 when the solid has no body
// group), and their CATIA ids in link order (ids holds room for *count;
// *count returns the number written).
void count_solide_bodies_v4(const int* id, int* count);
void list_solide_bodies_v4(const int* id, int* count, int* ids);

// The faceted data of the sub-record 2 whose header lies at word `position`
// of the Data block: its length in 4-byte words from its first data word
// through the edge table. ier 0 when it is valid and lies inside the
// sub-record, else -1.
void measure_facet_data_v4(const int* position, int* size, int* ier);

// The valid bodies of an isolated solid (the sub-records 2 of its chain that
// measure_facet_data_v4 accepts). ier: the chain walk's status (1991, 1992,
// 1999), else the measurement of the last sub-record 2.
void count_isol_bodies_v4(const int* mnum, const int* id, int* count, int* ier);
// The length in 4-byte words of the faceted data of valid body k (from 1).
// ier 4001 (the bound reached), 4002 (the chain ended first), 1992, 1999.
void get_isol_body_sizes_v4(const int* mnum, const int* id, const int* k, int* size, int* ier);
// The faceted values of valid body k in the faceted solid's layout: *count
// holds the room of values (8-byte values) and returns the number written.
// ier 4002, 1991, 1992, 1999, or 1889 for invalid data or too little room.
void get_isol_body_data_v4(const int* mnum, const int* id, const int* k, int* count,
                           unsigned char* values, int* ier);

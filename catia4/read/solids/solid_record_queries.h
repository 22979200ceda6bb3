// The solid-level records the solids reader asks of the model: mass
// properties, transparency, the bodies of exact solids and of isolated
// solids. Element arguments are CATIA ids.
#pragma once

// The 11 mass properties (volume, centre of gravity x, y, z, six further
// values, surface area) from sub-record 13; ier non-zero when unreadable.
void get_mass_properties_v4(const int* mnum, const int* id, double props[11], int* ier);
// flag 0 when the element is shown semi-transparent, else 1; ier non-zero
// when the sub-record cannot be read.
void get_solid_subrecord_value_v4(const int* mnum, const int* id, int* flag, int* ier);
// The volumes of an exact solid: their number (-1 when it cannot be counted)
// and their CATIA ids in link order (room for *count; *count returns the
// number written).
void count_solide_bodies_v4(const int* id, int* count);
void list_solide_bodies_v4(const int* id, int* count, int* ids);
// The bodies of an isolated solid, the size of body k (from 1) in 4-byte
// words and its faceted values in a one-body solid's layout (*count holds
// the room in 8-byte values and returns the number written).
void count_isol_bodies_v4(const int* mnum, const int* id, int* count, int* ier);
void get_isol_body_sizes_v4(const int* mnum, const int* id, const int* k, int* size, int* ier);
void get_isol_body_data_v4(const int* mnum, const int* id, const int* k, int* count,
                           unsigned char* values, int* ier);

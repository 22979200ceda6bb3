// Sub-records of Data records, element identifiers, the annotation cache and
// the volume face and shell tables.
//
// r = byte offset of a Data record; n = a CATIA id; lengths in bytes unless stated.
#pragma once

int find_subrecord_v4(int r, int type, int occurrence, int* data_offset, int* data_length);
int read_data_bytes_v4(int offset, int length, void* destination);
// A new buffer (the caller frees it) with the sub-record's data, or null.
unsigned char* get_subrecord_v4(int r, int type, int occurrence, int* length, int* ier);
// Occurrence 1 copied into destination, cut to capacity bytes.
void read_subrecord_v4(int r, int type, void* destination, int capacity, int* ier);
int find_continuation_record_v4(int r);

// Identifiers: the buffer holds buffer_size bytes; a longer identifier is cut
// (to buffer_size bytes raw, to buffer_size - 1 characters and a terminator in text form).
void get_ident_raw_v4(const int* ignored, const int* n, int* length, char* buffer, int buffer_size,
                      int* ier);
void get_ident(const int* ignored, const int* n, int* length, char* buffer, int buffer_size,
               int* ier);
void get_entry_ident_v4(const int* ignored, const int* p, int* length, char* buffer,
                        int buffer_size, int* ier);

void get_subrecord75_count_v4(const int* ignored, const int* n, int* count, int* ier);

// The annotation cache: kind 91, 98 or 99, CATIA id, length in 8-byte units and
// a buffer that stays the caller's.
void set_cached_entity_v4(int kind, int n, int length_units, const unsigned char* buffer);
void get_cached_entity_v4(int* kind, int* n, int* length_units, const unsigned char** buffer);

int read_entity_subrecord_bytes_v4(int r, int size, void* destination);
int get_geometry_subrecord_len_v4(int r);

// Shell table of a volume; table is a new array of count ints (the caller frees it).
void read_volume_shells_v4(const int* ignored, const int* n, int* value, int* count, double box[6],
                           int** table, int* status);
// Face table of a volume. The four arrays hold capacity entries; counts beyond
// them are refused with ier 1889.
void read_volume_faces_v4(const int* ignored, const int* n, int* shell_count, int* faces_per_shell,
                          int* members, int* orientations, int capacity, int* ier);

// Element values: the 8-byte values that hold an element's geometry in a fixed
// layout per type code, copied from its Data record and continuation records.
#pragma once

// values holds lmat 8-byte values on entry (capacity); lmat returns the number
// the element needs (faceted solids: the number written).
void read_element_values_v4(const int* mnum, const int* jent, int* lmat, unsigned char* values,
                            int* ier);
// Grows the caller's buffer to count values when needed, then reads. Returns ier.
int read_element_buffer_v4(const int* mnum, const int* jent, int count, unsigned char** buffer,
                           int* capacity);
// The faceted data of the sub-record 2 whose header lies at byte `header` of
// the Data block, compacted into values (capacity 8-byte values) in the
// faceted solid's layout, without facet colours: 0 with the number of values
// written, or 1889 when the data is invalid or does not fit.
int compact_faceted_subrecord_v4(long long header, unsigned char* values, long long capacity,
                                 int* written);
// Sub-record 4 of an element; text receives at most text_capacity bytes.
void read_text_subrecord_v4(const int* mnum, const int* jent, int* reserved, int* length,
                            char* text, int text_capacity, unsigned char point[24], int* code,
                            int* flag, int* ier);
// A new copy (the caller frees it) of a sub-record of the misc1 record of that kind; length in bytes.
unsigned char* get_misc1_subrecord_v4(int kind, int type, int occurrence, int* length, int* ier);

// Facet colours: one byte per loop of the last faceted solid read, and
// accepted, while the facet colour option is on (null and 0 when none). A
// solid refused with 1889 leaves the table as it was. The faceted-solid
// converter frees it.
const unsigned char* facet_colour_table_v4(int* count);
void free_facet_colour_table_v4();

// Attribute lists of an entity: numbered, named rows of typed values.
#pragma once

#include <cstdint>

#include "gco/store/tables/create_modes.h"
#include "gco/store/gco_block.h"

constexpr char ATTR_KNOWN = 'k';
constexpr char ATTR_UNKNOWN = 'u';

// One 8-byte value cell; each value sits at the start of its own cell.
union GCO_Value_Cell {
    char c;
    double d;
    float f;
    int32_t i;
    int16_t s;
    char* t;
    unsigned char* bytes;
    int64_t raw;
};
static_assert(sizeof(GCO_Value_Cell) == 8, "value cells are 8 bytes");

// A name holds at most GCO_ATTR_NAME_SIZE - 1 characters.
constexpr int GCO_ATTR_NAME_SIZE = 80;
// Counts of rows and values are 16-bit.
constexpr int GCO_MAX_INT16_COUNT = 32767;

// 24 bytes. The name is the one copy gco_attribute_name holds of it, never freed; a row made by
// the store always has one ("" for none).
struct GCO_Attribute {
    char unknown;
    char value_type;
    int16_t nvalues;
    int32_t code;
    const char* name;
    GCO_Value_Cell* values;
};
static_assert(sizeof(GCO_Attribute) == 24, "an attribute row is 24 bytes");

// The held copy of a name, cut to GCO_ATTR_NAME_SIZE - 1 characters: the same pointer for the
// same text, "" for null or empty, null only when memory runs out. Held for the life of the
// program, so that rows copy the pointer and compare it as the text.
const char* gco_attribute_name(const char* text);

struct GCO_Attributes {
    int16_t count;
    GCO_Attribute* rows;
};

// Attribute code 1 is the visibility mask: value 0 an int bit count n, value 1 a byte buffer of
// (n + 8) / 8 bytes owned by the row (bit n stands for the ids beyond the mask).
constexpr int GCO_ATTR_MASK_CODE = 1;

// Modes: 0 / -1 empty; 1900 values as arguments; 1901 copy of n rows (const GCO_Attribute *);
// 1902 one value array per row. Rows of 1900 / 1902: code (int), flag (char), name (const char *),
// value_type (char), nvalues (int), then the values.
GCO_Attributes* create_attributes(int mode, int n, ...);
// mode '=' / 'c': GCO_Attributes ** source holder; 'e': const GCO_Attribute *; 'g': int code.
GCO_Attributes* modify_attributes(GCO_Attributes** holder, int mode, ...);
GCO_Attributes* copy_attributes(GCO_Attributes* const* holder);
void free_attributes(GCO_Attributes** holder);
void free_attribute(GCO_Attribute* row);

int delete_attribute(GCO_Data* slots, int id, int row);
int add_attribute_record(GCO_Data* slots, int id, GCO_Attributes* list);
int find_attribute(GCO_Data* slots, int id, int code, int* row);
int find_next_attribute(GCO_Data* slots, int id, int code, int* row);
int check_attribute_absent(GCO_Data* slots, int id, int code);
int get_attribute_info(GCO_Data* slots, int id, int row, int* code, char* value_type, int* nvalues);
// n: in the capacity of out, on return the number copied. -1 for the visibility mask row
// (code 1), whose cells hold a bit count and a buffer.
int get_int_attribute_values(GCO_Data* slots, int id, int row, int* n, int32_t* out);
int get_double_attribute_values(GCO_Data* slots, int id, int row, int* n, double* out);
int get_text_attribute_values(GCO_Data* slots, int id, int row, int* n, char** out);
int fetch_text_attribute_values(GCO_Data* slots, int id, int row, int* n, char*** out_ref);
char* get_text_attribute(GCO_Data* slots, int id, int code);
int resize_attribute_values(GCO_Data* slots, int id, int row, int n, char value_type);
int set_text_attribute_values(GCO_Data* slots, int id, int row, int n, const char* const* texts);
int set_real_attribute_values(GCO_Data* slots, int id, int row, int n, const double* values);

// Adder of one integer row with a known-or-unknown flag.
int add_int_attribute_k_u(GCO_Data* slots, int id, int code, const char* name, int value,
                          char flag);

// Deep comparison of two lists (null equals null).
bool attributes_equal(const GCO_Attributes* a, const GCO_Attributes* b);

// Facetted solid kind from the slot's rows: 2 when a "TEXTURE_UV" row (46239)
// is present, else 1 for a "CGR_FLAG" row (46238) holding "CGR", else 0.
int get_cgr_texture_flag(const GCO_Data* slot);

// User attributes of CATIA V4 elements: the project's attribute table (from
// the model's project record or the project site file) and the named
// attributes an element's attributes become on its slot; and the rendering
// attributes the solids reader attaches.
#pragma once

#include <string>

struct GCO_Data;

// Adds the element's user attributes to the slot (when attribute mapping is
// on and a table can be had). The entity type is not used. Returns 0.
int read_model_attributes(int model, int catia_id, int entity_type, GCO_Data* slot);

// Loads the attribute table once per run and logs it.
void load_attribute_table_v4();

// The next attribute number of one kind (Catia4_Attribute_Kind) of the
// element after the entry last given (current 0 for the first); done when
// there is none.
void next_attribute_value_v4(int model, int catia_id, int kind, int current, int* next, int* done,
                             int* status);

// Definition lookups by number: status 0, or 71 when the number is not defined
// or there is no table.
void find_discrete_attribute(int number, int* comment_count, std::string* ident, std::string* value,
                             int* status);
void find_numeric_attribute(int number, std::string* unit, std::string* ident, std::string* comment,
                            int* status);
void find_alphanumeric_attribute(int number, std::string* ident, std::string* value, int* status);
void find_binary_attribute(int number, std::string* ident, std::string* value, int* status);
void find_discrete_comment(int number, int index, std::string* text, int* status);

// The element's own value of a numeric or alphanumeric attribute.
void get_numeric_attribute_value_v4(int model, int catia_id, int number, int* present,
                                    double* value, int* status);
void get_alphanumeric_attribute_value_v4(int model, int catia_id, int number, int* present,
                                         std::string* text, int* status);

// One user attribute (code 44444, flag 'u') merged into the slot's list;
// nothing without a name (or a text). Return 0.
int add_text_attribute_cat(GCO_Data* slot, const char* name, const char* text);
int add_int_attribute_cat(GCO_Data* slot, const char* name, int value);
int add_real_attribute_cat(GCO_Data* slot, const char* name, double value);

// A rendering attribute (Catia4_Render_Type) of two values; -2, without
// change, when the slot already has that type's code; else 0.
int add_render_attributes_cat(GCO_Data* slots, int gco_id, double first, double second, int type);

// Copies a fixed-width field, terminates it and drops its trailing blanks.
void copy_trimmed_text(int width, char* out, const char* in);

// The function interface of the NX stand-in: the UF_* calls the suite makes, declared as their
// callers use them. Every call returns 0 for success or a status (nx_tokens.h), and writes one
// journal line while the journal is on. A null pointer, a stale tag or a value out of range is a
// status, never a crash; a failed call changes nothing. Memory a call hands out comes from one
// allocator and goes back through UF_free, UF_free_string_array or UF_EVAL_free.
#pragma once

#include "platform/nx/nx_tokens.h"

// --- Session.
int UF_initialize();     // starts the session (nx_start with defaults) unless it runs
int UF_is_initialized(); // 1 only after a successful start
int UF_terminate();      // ends the session (nx_stop)
int UF_MISC_set_program_name(const char* name); // kept for the process, session or not
// Our text for each status of nx_tokens.h into message (UF_UI_MAX_STRING_BUFSIZE bytes); for
// another status an empty text and a non-zero answer.
int UF_get_fail_message(int status, char* message);

// --- Memory.
void UF_free(void* data);
void UF_free_string_array(int count, char** strings);
struct UF_EVAL_s;
using UF_EVAL_p_t = UF_EVAL_s*;
int UF_EVAL_free(UF_EVAL_p_t evaluator);

// --- Objects.
// "<part file id>:<object id>", the same after save and reopen; UF_free it. Null for no alive
// object.
char* UF_TAG_ask_handle_of_tag(tag_t object);
tag_t UF_TAG_ask_tag_of_handle(const char* handle); // NULL_TAG when no loaded object has it
int UF_OBJ_ask_status(tag_t object);                // UF_OBJ_ALIVE, NX_OBJ_DELETED, NX_OBJ_UNKNOWN
int UF_OBJ_ask_type_and_subtype(tag_t object, int* type, int* subtype);
int UF_OBJ_is_type_displayable(int type, int* displayable);

struct UF_OBJ_disp_props_s {
    int layer = 0;
    int color = 0;
    int blank_status = 0;
    int line_width = 0;
    int font = 0;
    logical highlight_status = 0;
};
using UF_OBJ_disp_props_t = UF_OBJ_disp_props_s;
using UF_OBJ_disp_props_p_t = UF_OBJ_disp_props_s*;
int UF_OBJ_ask_display_properties(tag_t object, UF_OBJ_disp_props_p_t properties);
int UF_OBJ_set_color(tag_t object, int color);
int UF_OBJ_set_layer(tag_t object, int layer);
int UF_OBJ_set_blank_status(tag_t object, int blank_status);
int UF_OBJ_set_font(tag_t object, int font);
int UF_OBJ_set_line_width(tag_t object, int width);
int UF_OBJ_set_name(tag_t object, const char* name); // at most NX_OBJ_NAME_MAX characters
int UF_OBJ_ask_name(tag_t object, char* name);       // UF_OBJ_NAME_BUFSIZE; NX_status_not_found
int UF_OBJ_delete_object(tag_t object);
// The next alive object of the type after *object (NULL_TAG: from the start) in creation order;
// NULL_TAG after the last.
int UF_OBJ_cycle_objs_in_part(tag_t part, int type, tag_t* object);

// --- User attributes of objects and parts, kept in the order set.
struct UF_ATTR_value_s {
    int type = 0; // UF_ATTR_integer .. UF_ATTR_string
    union {
        int integer;
        double real;
        int time[2]; // date, time
        char* string;
    } value = {0};
};
using UF_ATTR_value_t = UF_ATTR_value_s;
// index: UF_ATTR_NOT_ARRAY for one value, 0, 1 ... for an array; update is taken and unused.
int UF_ATTR_set_integer_user_attribute(tag_t object, const char* title, int index, int value,
                                       logical update);
int UF_ATTR_set_real_user_attribute(tag_t object, const char* title, int index, double value,
                                    logical update);
int UF_ATTR_set_string_user_attribute(tag_t object, const char* title, int index, const char* value,
                                      logical update);
int UF_ATTR_set_null_user_attribute(tag_t object, const char* title, int index, logical update);
int UF_ATTR_assign(tag_t object, const char* title, UF_ATTR_value_t value);
// *title_type: the type of the title's attribute (of the type asked, or NX_ATTR_any), 0 if none.
int UF_ATTR_find_attribute(tag_t object, int type, const char* title, int* title_type);
// Ours, for tests and readers: the i-th attribute (creation order). The string is the store's.
struct Nx_Attribute_View {
    const char* title = nullptr;
    int type = 0;
    int index = UF_ATTR_NOT_ARRAY;
    UF_ATTR_value_t value;
};
int nx_attribute_count(tag_t object, int* count);
int nx_attribute_at(tag_t object, int position, Nx_Attribute_View* attribute);

// --- Parts.
struct UF_PART_load_status_s {
    logical failed = 0;
    int n_parts = 0;
    char** file_names = nullptr; // n_parts, from the one allocator
    int* statuses = nullptr;
};
using UF_PART_load_status_t = UF_PART_load_status_s;
using UF_PART_load_status_p_t = UF_PART_load_status_s*;
int UF_PART_free_load_status(UF_PART_load_status_p_t status);

int UF_PART_new(const char* file_name, int units, tag_t* part);
int UF_PART_save();                         // the work part
int UF_PART_save_as(const char* file_name); // the work part, which takes the new name
int UF_PART_close(tag_t part, int scope, int mode);
int UF_PART_close_all();
int UF_PART_open(const char* file_name, tag_t* part, UF_PART_load_status_p_t status);
int UF_PART_is_modified(tag_t part); // 1 or 0
tag_t UF_PART_ask_display_part();
int UF_PART_set_display_part(tag_t part);          // also the work part
int UF_PART_ask_part_name(tag_t part, char* name); // MAX_FSPEC_BUFSIZE
int UF_PART_ask_units(tag_t part, int* units);
tag_t UF_PART_ask_part_tag(const char* file_name); // NULL_TAG when no part of that name is loaded

// --- Points, lines and coordinate systems (in the work part).
struct UF_CURVE_line_s {
    double start_point[3] = {0, 0, 0};
    double end_point[3] = {0, 0, 0};
};
using UF_CURVE_line_t = UF_CURVE_line_s;
using UF_CURVE_line_p_t = UF_CURVE_line_s*;
int UF_CURVE_create_point(const double point[3], tag_t* object);
int UF_CURVE_ask_point_data(tag_t object, double point[3]);
int UF_CURVE_create_line(const UF_CURVE_line_s* line, tag_t* object);
int UF_CURVE_ask_line_data(tag_t object, UF_CURVE_line_p_t line);
// Nine values, row-major, orthonormal and right-handed.
int UF_CSYS_create_matrix(const double values[9], tag_t* matrix);
int UF_CSYS_ask_matrix_values(tag_t matrix, double values[9]);
int UF_CSYS_create_csys(const double origin[3], tag_t matrix, tag_t* csys);
int UF_CSYS_ask_csys_info(tag_t csys, tag_t* matrix, double origin[3]);

// --- The kernel entities of objects. No object has one yet: both answer NX_status_no_kernel_entity.
int UF_PS_ask_ps_tag_of_object(tag_t object, tag_t* ps_tag);
int UF_PS_ask_object_of_ps_tag(tag_t ps_tag, tag_t* object);

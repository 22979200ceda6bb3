// The rows of the table of selected and default options that the batch
// programs print, and the rows of the settings both programs share
// (shared_options.h). Every row goes to the options channel; the option name
// and description are part of the format and the value its argument, so that
// the XML form of the channel takes them apart.
#pragma once

#include <string>

#include "programs/common/shared_options.h"

// An ordinary row: option (15), value (20) and description (34) columns.
void option_row(const char* option, const char* value, const char* description);
// A row whose value is "ON".
void option_on(const char* option, const char* description);
// A continuation row: the description alone.
void option_more(const char* description);
// A value that spans the value and description columns.
void option_span(const char* option, const char* value);
// A value printed with a format ("%-7d", "%-7g").
std::string option_int_text(const char* format, int v);
std::string option_real_text(const char* format, double v);

// The values the shared rows show whose settings have a home of their own in
// each program (a reader's or a writer's).
struct Shared_Row_Values {
    const int* entity_mask = nullptr; // the program's masks, for print_mask
    const int* layer_mask = nullptr;
    int pt_assoc = 0, smart = 0, csg_brep = 0, mprops = 0;
    int draft_all = 0;                // every drawing is processed
    const char* draft_name = nullptr; // the one draft processed, or null
    int component_mode = 0;           // Shared_Option_Code SELECT_*
    const char* component_name = "";
    int struct_read = 0, max_nerr = MAX_NERR_DEFAULT, face_feat_attr = 0, validate = 0;
    int polys_to_tris = 1, remove_assembly = 0;
    bool entity_messages_row = false; // the row of entity conversion messages turned off
    int entity_messages = 1;
    // The description of the remove_axis_ row: v4toneutral's table keeps the
    // text it has always printed, neutraltov4's says what the switch does.
    const char* remove_axis_description = "Create file listing attributes";
};

// The shared rows, in the table's order, from the mask file name to g_use_iseg_n.
void print_shared_option_rows(const Shared_Options& o, const Shared_Row_Values& v,
                              const char* mask_name);

// The listing of an extrude feature's section on the info channel: its rules with their inputs,
// tolerances, connectors, points and output objects, then its output curves. The output objects
// are the extrude reader's profile references.
#pragma once

#include <string>
#include <vector>

#include "platform/nx/nx_types.h"

struct UF_SC_input_data_s;
struct UF_CURVE_struct_s;

// The output objects of a section's rules, each with its parent string ("Extrude Section").
struct Section_Outputs {
    std::vector<tag_t> tags;
    std::vector<std::string> parents;
};

// Lists the section and returns its rules' output objects (none when the section cannot be
// asked or its rules have none). 0.
int dump_section_data(tag_t section, Section_Outputs* outputs);
// The rule part of the listing, and the output objects.
void dump_section_rules(tag_t section, Section_Outputs* outputs);
// The inputs of each of n rules by its type.
void dump_rule_inputs(int n, const int* types, const UF_SC_input_data_s* inputs);
// "%s = eid %d:  %s (%d/%d)\n" for an object; nothing for NULL_TAG.
void dump_section_object(const char* label, tag_t object);
// The name of an NX type and subtype, from the installation's uf_object_types.h (read once a
// read; "(uf_object_types.h not found)" without it).
void get_object_type_name(int type, int subtype, std::string* name);
// One output curve.
void dump_curve_struct(UF_CURVE_struct_s* curve);
// The error lines of a failed call made at line of file; the status (nothing for 0).
int report_section_call_error(const char* file, int line, const char* call, int status);
// One info line each.
void dump_int(const char* label, int value);
void dump_double(const char* label, double value);
void dump_logical(const char* label, int value);
void dump_string(const char* label, const char* value);
// rows rows of per_row values; later rows indented by the label's length + 3.
void dump_doubles(const char* label, const double* values, int rows, int per_row);

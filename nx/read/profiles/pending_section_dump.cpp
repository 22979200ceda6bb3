// Until the section listing is built a section gives no output object.
#include "nx/read/profiles/section_dump.h"

// Outputs that are given are reset and the listing calls print nothing, so a caller can run its
// whole sequence and get an empty result.
int dump_section_data(tag_t, Section_Outputs* outputs)
{
    if (outputs != nullptr) *outputs = Section_Outputs{};
    return 0;
}
void dump_section_rules(tag_t, Section_Outputs* outputs)
{
    if (outputs != nullptr) *outputs = Section_Outputs{};
}
void dump_rule_inputs(int, const int*, const UF_SC_input_data_s*) {}
void dump_section_object(const char*, tag_t) {}
void get_object_type_name(int, int, std::string* name)
{
    // The text of OBJECT_TYPES_NOT_FOUND, whatever the type and subtype.
    if (name != nullptr) *name = "(uf_object_types.h not found)";
}
void dump_curve_struct(UF_CURVE_struct_s*) {}
int report_section_call_error(const char*, int, const char*, int status)
{
    // The status passes through unreported, so a caller testing the result still sees a failed
    // call.
    return status;
}
void dump_int(const char*, int) {}
void dump_double(const char*, double) {}
void dump_logical(const char*, int) {}
void dump_string(const char*, const char*) {}
void dump_doubles(const char*, const double*, int, int) {}

// The texts the section listing's error lines give for each NX call it makes, and the source
// name they quote.
#pragma once

constexpr const char* SECTION_DUMP_SOURCE = "dbio/src/UG/RD_UG/csol/get_section_data";

constexpr const char* CALL_ASK_SECTION = "UF_MODL_ask_section(section, &n_rules, &sec_rules, "
                                         "&starting_object, starting_point, direction)";
constexpr const char* CALL_FREE_SECTION_DATA = "UF_MODL_free_section_data(&sec_rules[ii])";
constexpr const char* CALL_ASK_OUTPUT_CURVES =
    "UF_MODL_ask_output_curves_from_section( section, &n_curves, &indices, &curve_structs)";
constexpr const char* CALL_ASK_CURVE_STRUCT =
    "UF_CURVE_ask_curve_struct_data(curve_struct, &type, &curve_data)";
constexpr const char* CALL_ASK_TYPE = "UF_OBJ_ask_type_and_subtype(object, &type, &subtype)";
constexpr const char* CALL_BASE_DIR = "UF_translate_variable(\"UGII_BASE_DIR\", &base_dir)";
constexpr const char* CALL_API_DIR = "uc4575(base_dir, 100, \"ugopen\", api_dir)";
constexpr const char* CALL_HEADER_FILE = "uc4575(api_dir, 0, \"uf_object_types.h\", uoth_file)";

// The names of NX object types and subtypes that the section listing prints, taken from the
// "#define UF_<name> <value>" lines of the installation's ugopen/uf_object_types.h: a name
// ending in "_type" names a type, the lines after it up to the next such name its subtypes.
// A header is the installation's, not ours: lines of any length and bytes of any value are
// read without reading past a buffer.
#pragma once

#include <cstddef>
#include <cstdio>
#include <string>

#include "nx/read/reader_state.h"

// Types named without the header.
constexpr int NX_LISTED_EXPRESSION_TYPE = 65536; // "expression"
constexpr int NX_LISTED_PART_TYPE = 65537;       // "part"
// The longest header line and name read; a line with more is skipped whole.
constexpr int OBJECT_TYPE_LINE_MAX = 395;
constexpr int OBJECT_TYPE_NAME_MAX = 128;

constexpr const char* OBJECT_TYPES_NOT_FOUND = "(uf_object_types.h not found)";

// One "#define UF_%s %d" line: the name after "UF_" and the value.
struct Object_Type_Define {
    std::string name;
    int value = 0;
};

// Parses length characters of a line (without its end) as "#define UF_%s %d" reads it: "#define",
// blanks (or none), "UF_", a name up to a blank, blanks, a decimal value (a sign allowed, the
// rest of the line ignored). False for any other line, a name longer than OBJECT_TYPE_NAME_MAX
// or a value outside int.
bool parse_object_type_define(const char* line, std::size_t length, Object_Type_Define* define);
// The next line of the file that parses; false at the end. Lines longer than
// OBJECT_TYPE_LINE_MAX are skipped; a line ends at '\n' (or a NUL, as a C line reader sees it).
bool next_object_type_define(std::FILE* file, Object_Type_Define* define);

// The name of the type and subtype read from the header at path from its start, as for every
// object without a cache; OBJECT_TYPES_NOT_FOUND when it cannot be opened.
std::string object_type_name_from_header(const char* path, int type, int subtype);
// Every type's and subtype's name of the header at path, each as object_type_name_from_header
// gives it; found false when it cannot be opened.
Nx_Object_Type_Names read_object_type_names(const char* path);
// The name of the type and subtype from names read by read_object_type_names.
std::string object_type_name_from_table(const Nx_Object_Type_Names& names, int type, int subtype);

// The installation's header path (UGII_BASE_DIR, its "ugopen" folder, "uf_object_types.h"),
// each call's failure reported; false when a call fails or the variable is not set or empty.
bool object_types_header_path(std::string* path);

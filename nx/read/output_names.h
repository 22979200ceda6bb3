// The output name of a part or detail: the KW_CATIA5_* rules the assembly script, the dittos and
// the details' names all follow.
#pragma once

#include <string>

// The name through the KW_CATIA5_* rules of nx_reader_environment (null: the prefix alone); a
// result longer than KW_CATIA5_MAX_NAME_LEN is reported, not cut.
std::string convert_output_name(const char* name);

// assy_script: a script that translates each component part on its own and then reads the
// assembly structure once, in place of reading the assembly; and the output names of parts.
#pragma once

#include <string>

// 0 always (a script that cannot be written is reported, nothing more).
int write_assy_script();
// The name through the KW_CATIA5_* rules (null: the prefix alone).
std::string convert_output_name(const char* name);

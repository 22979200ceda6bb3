// The output folder a dialog proposes, published as KW_OUT_DIR and remembered in "nx_outDir.txt".
#pragma once

#include <string>

// The folder (ending with a separator) and the part's base name (its leaf name before the first
// '.'); the result of writing the cache file (0 or -1).
int get_output_dir_spec(const char* part_name, std::string* folder, std::string* base_name);

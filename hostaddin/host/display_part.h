// The displayed part of the session and the NX Manager names of a part.
#pragma once

#include <string>

#include "platform/nx/nx_tokens.h"

// 0 with the displayed part's full name and tag and the NX version number (always
// ADDIN_NX_VERSION); -1 when NX Open cannot start or no part is displayed (mode is an
// Action_Mode; an export logs the missing part).
int find_display_part(std::string* name, tag_t* tag, int* version, int mode);

// Rewrites a '%' NX Manager name into a name with a file on disk, by what is loaded and the
// preference (0: the KW_USE_* variables decide; 1 the command-line name, 2 the described name, 3
// the part number); *kind is a Manager_Name_Kind, unchanged when nothing was chosen. Returns the
// last NX status received.
int resolve_manager_part_name(std::string* name, tag_t display_tag, int* kind, int preference);

// Routing of a menu action name to its menu action: the run name, the write leg, the pipeline mode,
// the extension or file filter and the system codes. Each returns the action's result, or -1 for
// a name it does not take (after its box).
#pragma once

#include "platform/nx/nx_tokens.h"

// System codes of the menu actions and of the direction code (stored as small integers).
enum System_Code : int {
    SYSTEM_CADDS = 0,
    SYSTEM_CATIA4 = 1,
    SYSTEM_NX = 5,
    SYSTEM_OTHER_6 = 6, // a system the direction table accepts that no router names
    SYSTEM_3DPDF = 'A',
    SYSTEM_NEUTRAL = 'a', // also the visualisation pipeline upload
    SYSTEM_CATIA5I = 'b',
    SYSTEM_CATIA5 = 'y'
};

int route_export_saved(const char* part_name, tag_t part_tag, const char* action,
                       const char* version_word);
int route_export_loaded(const char* part_name, tag_t part_tag, const char* action,
                        const char* version_word);
int route_import(const char* part_name, const char* action, const char* version_word);

// Routing of a menu action name to its menu action: the run name, the write leg, the pipeline mode,
// the extension or file filter and the system codes. Each returns the action's result, or -1 for
// a name it does not take (after its box).
#pragma once

#include "hostaddin/host/menu_actions.h"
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

// The menu actions a router may run; the routers without a table use the add-in's own. Tests
// hand in functions that record what they were given.
struct Menu_Action_Table {
    int (*saved)(const char*, int, int, const char*, tag_t, const char*) = translate_saved_part;
    int (*saved_3dpdf)(const char*, int, int, const char*, tag_t) = translate_saved_part_to_3dpdf;
    int (*saved_upload)(const char*, int, int, const char*, tag_t) = upload_saved_part;
    int (*loaded)(const char*, int, int, const char*, tag_t, const char*) = translate_loaded_part;
    int (*loaded_3dpdf)(const char*, int, int, const char*) = translate_loaded_part_to_3dpdf;
    int (*loaded_upload)(const char*, int, int, const char*) = upload_loaded_part;
    int (*import)(const char*, int, int, const char*, const char*) = translate_import;
};

int route_export_saved(const char* part_name, tag_t part_tag, const char* action,
                       const char* version_word);
int route_export_loaded(const char* part_name, tag_t part_tag, const char* action,
                        const char* version_word);
int route_import(const char* part_name, const char* action, const char* version_word);

int route_export_saved(const Menu_Action_Table& actions, const char* part_name, tag_t part_tag,
                       const char* action, const char* version_word);
int route_export_loaded(const Menu_Action_Table& actions, const char* part_name, tag_t part_tag,
                        const char* action, const char* version_word);
int route_import(const Menu_Action_Table& actions, const char* part_name, const char* action,
                 const char* version_word);

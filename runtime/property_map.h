// The CAD property mapping file (option cad_prop_map_file): one line per
// attribute name, "source,target,derived from,default value,value type,default
// units". When the named file does not exist, a commented template listing
// every attribute name met during the run is written instead.
#pragma once

#include <cstdint>

// "Data derived from" values of a mapping line, as the template lists them.
enum {
    DERIVE_DO_NOT_CONVERT = 0,
    DERIVE_SOURCE_VALUES = 1,
    DERIVE_CALCULATED = 2,
    DERIVE_DEFAULT_ALWAYS = 3,
    DERIVE_DEFAULT_WHERE_MISSING = 4,
    DERIVE_NULL_WHERE_MISSING = 5,
    DERIVE_SOURCE_VALUES_HIDDEN = 6
};

struct Property_Mapping {
    char* source_name; // unescaped
    char* target_name; // unescaped
    int32_t derive_from;
    char* default_value;
    char* value_type;
    char* default_units;
    int32_t report_pending; // 1 until the first lookup that found it reported
};

// Looks the attribute name up; 1 when a mapping applies (outputs set; the texts
// belong to the loaded table or, for a default mapping's target, are the name
// itself), 0 when none applies (outputs unchanged). The file is loaded at the
// first lookup and kept for the process.
int map_cad_property(const char* path, const char* name, const char** target_name,
                     int32_t* derive_from, const char** default_value, const char** value_type,
                     const char** default_units);

// Releases the loaded table; the next lookup reads the file again.
void free_property_mappings();

#include "nx/write/assemblies/pattern_files.h"

int read_pattern_map_file(const char*, double, double, const char*, Pattern_List* list)
{
    if (list != nullptr) list->entries.clear();
    return 1;
}

int read_pattern_transform_file(const char*, const char*, double*, double*)
{
    return 1;
}

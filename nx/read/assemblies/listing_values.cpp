#include "nx/read/assemblies/listing_values.h"

int get_component_layer(tag_t, int*)
{
    return 0;
}
int ask_object_listing_value_ug(tag_t, const char*, std::string*)
{
    return 0;
}
void listing_file_path_ug(std::string* path, int)
{
    path->clear();
}
int find_listing_value(const char*, const char*, std::string*)
{
    return 0;
}

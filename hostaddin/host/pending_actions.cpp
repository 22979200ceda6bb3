// The menu actions whose work comes later: each refuses, showing no box.
#include "hostaddin/host/menu_actions.h"

namespace {
constexpr int ACTION_NOT_BUILT = -1;
}

int translate_loaded_part(const char*, int, int, const char*, tag_t, const char*)
{
    return ACTION_NOT_BUILT;
}
int translate_saved_part_to_3dpdf(const char*, int, int, const char*, tag_t)
{
    return ACTION_NOT_BUILT;
}
int translate_loaded_part_to_3dpdf(const char*, int, int, const char*)
{
    return ACTION_NOT_BUILT;
}
int upload_saved_part(const char*, int, int, const char*, tag_t)
{
    return ACTION_NOT_BUILT;
}
int upload_loaded_part(const char*, int, int, const char*)
{
    return ACTION_NOT_BUILT;
}
int translate_import(const char*, int, int, const char*, const char*)
{
    return ACTION_NOT_BUILT;
}

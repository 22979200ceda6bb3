// Interim until the saved-part export lands in this folder.
#include "hostaddin/host/menu_actions.h"

int translate_saved_part(const char*, int, int, const char*, tag_t, const char*)
{
    return -1;
}

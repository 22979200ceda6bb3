// NX Manager: off, with no parts (the registry of a test's parts comes next).
#include "platform/nx/core/call.h"
#include "platform/nx/nx_uf.h"

using nx::Call;

int UF_is_ugmanager_active(logical* active)
{
    Call c("UF_is_ugmanager_active");
    if (!c.proceed()) return c.status();
    if (active == nullptr) return c.finish(NX_status_bad_value);
    *active = 0;
    c.out("active", 0);
    return c.finish(0);
}

int UF_UGMGR_convert_name_to_cli(const char*, char*)
{
    return NX_status_not_initialized;
}
int UF_UGMGR_decode_part_filename(const char*, char*, char*, char*, char*)
{
    return NX_status_not_initialized;
}
int UF_UGMGR_ask_part_tag(const char*, UF_UGMGR_tag_t*)
{
    return NX_status_not_initialized;
}
int UF_UGMGR_ask_part_name_desc(UF_UGMGR_tag_t, char*, char*)
{
    return NX_status_not_initialized;
}
int nx_ugmgr_register_part(const Nx_Manager_Part*)
{
    return NX_status_bad_value;
}
void nx_ugmgr_clear() {}

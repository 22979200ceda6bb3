// Drawing patterns and the origin of drafting objects.
#include "platform/nx/core/call.h"
#include "platform/nx/nx_uf_patterns.h"

using namespace nx;

int uc5823(const char* file_name, const char*, int, const double*, tag_t* pattern)
{
    Call c("uc5823");
    c.in_text("file_name", file_name);
    if (!c.proceed()) return c.status();
    if (pattern != nullptr) *pattern = NULL_TAG;
    return c.finish(NX_status_not_found);
}

int UF_PATT_set_params(tag_t pattern, const int*)
{
    Call c("UF_PATT_set_params");
    c.in_tag("pattern", pattern);
    if (!c.proceed()) return c.status();
    return c.finish(NX_status_bad_tag);
}

int UF_DRF_ask_origin(tag_t drafting_object, double*)
{
    Call c("UF_DRF_ask_origin");
    c.in_tag("drafting_object", drafting_object);
    if (!c.proceed()) return c.status();
    return c.finish(NX_status_bad_tag);
}

int nx_pattern_data(tag_t, Nx_Pattern_Data*)
{
    return NX_status_bad_tag;
}

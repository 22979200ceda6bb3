// Objects erased from views, made dependent on a view, and view-dependent edits of curves.
// Interim: every call refuses until views keep them.
#include "platform/nx/core/call.h"
#include "platform/nx/nx_uf_views.h"

using namespace nx;

namespace {
int refuse(const char* name)
{
    Call c(name);
    if (!c.proceed()) return c.status();
    return c.finish(NX_status_not_found);
}
} // namespace

int uc6400(const char*, tag_t) { return refuse("uc6400"); }
int uc6402(const char*, tag_t) { return refuse("uc6402"); }
int uc6406(const char*, tag_t, const double[2], int, int, int) { return refuse("uc6406"); }
int UF_VIEW_ask_vde_data(tag_t, int* count, UF_VIEW_vde_data_p_t* edits)
{
    if (count != nullptr) *count = 0;
    if (edits != nullptr) *edits = nullptr;
    return refuse("UF_VIEW_ask_vde_data");
}

// Views by name and by tag: save, centre and scale, clipping, layouts, copy, rename, delete and
// zoom. Interim: every call refuses until views hold their own state.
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

int uc6450(const char*, const char*, int, int) { return refuse("uc6450"); }
int uc6430(const char*, double[3], double*) { return refuse("uc6430"); }
int uc6431(const char*, const double[3], double) { return refuse("uc6431"); }
int uc6436(const char*, int*, int*, double*, double*) { return refuse("uc6436"); }
int uc6437(const char*, int, int, double, double) { return refuse("uc6437"); }
int uc6466(char*, char*) { return refuse("uc6466"); }
int uc6460(const char*, int, const char* const[], int, double) { return refuse("uc6460"); }
int uc6468(const char*, int, double) { return refuse("uc6468"); }
int UF_VIEW_copy_view(tag_t, const char*, tag_t*) { return refuse("UF_VIEW_copy_view"); }
int UF_VIEW_rename(tag_t, const char*) { return refuse("UF_VIEW_rename"); }
int UF_VIEW_delete(tag_t) { return refuse("UF_VIEW_delete"); }
int UF_VIEW_ask_zoom_scale(tag_t, double*) { return refuse("UF_VIEW_ask_zoom_scale"); }
int UF_VIEW_zoom_view(tag_t, double) { return refuse("UF_VIEW_zoom_view"); }
int UF_VIEW_update_view(tag_t) { return refuse("UF_VIEW_update_view"); }

// Interim: export and the drawing calls of drawing parts are not in the stand-in yet.
#include "platform/nx/core/call.h"
#include "platform/nx/nx_uf_drawing_parts.h"

using namespace nx;

// Reads none of its arguments; once the call may proceed the answer is NX_status_not_found.
int UF_PART_export_with_options(const char*, int, const tag_t[], const UF_PART_export_options_s*)
{
    Call c("UF_PART_export_with_options");
    if (!c.proceed()) return c.status();
    return c.finish(NX_status_not_found);
}
// Makes no Call, so nothing is recorded, and answers false whatever the type.
bool UF_OBJ_is_type_transferable(int)
{
    return false;
}
int UF_DRAW_ask_view_of_drawing(tag_t, tag_t* view)
{
    Call c("UF_DRAW_ask_view_of_drawing");
    // Cleared before proceed, so both returns leave NULL_TAG in the caller's variable.
    if (view != nullptr) *view = NULL_TAG;
    if (!c.proceed()) return c.status();
    return c.finish(NX_status_not_found);
}
int UF_DRAW_rename_drawing(tag_t, const char*)
{
    Call c("UF_DRAW_rename_drawing");
    if (!c.proceed()) return c.status();
    return c.finish(NX_status_not_found);
}

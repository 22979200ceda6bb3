// The text renderer this build does not have yet: it refuses and draws nothing.
#include "platform/nx/core/call.h"
#include "platform/nx/nx_uf_notes.h"

using namespace nx;

int UF_DRF_render_text(tag_t, tag_t, int, char**, const UF_DRF_draft_aid_text_info_t*,
                       const UF_DRF_render_callbacks_t*, void*)
{
    Call c("UF_DRF_render_text");
    if (!c.proceed()) return c.status();
    return c.finish(NX_status_bad_value);
}

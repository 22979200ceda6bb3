// Interim answers until slots, pockets and pads are built: refused, nothing made.
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_forms.h"

namespace {
// Answers the eight slot, pocket and pad calls alike: each hands its output pointer to one shared
// helper, which clears the tag and gives back a fixed status. The other parameters are unnamed
// because their values are never read, so a null text or a zero direction gets the same answer as
// good input. No state is kept between calls, so their order makes no difference.
int not_built(tag_t* out)
{
    // Cleared although the call fails, so a caller that ignores the status finds NULL_TAG and not
    // an old tag.
    if (out != nullptr) *out = NULL_TAG;
    return NX_status_not_built;
}
} // namespace

int UF_MODL_create_rect_slot(double[3], double[3], double[3], char*, char*, char*, tag_t, tag_t,
                             tag_t, tag_t* f)
{
    return not_built(f);
}
int UF_MODL_create_ball_slot(double[3], double[3], double[3], char*, char*, char*, tag_t, tag_t,
                             tag_t, tag_t* f)
{
    return not_built(f);
}
int UF_MODL_create_u_slot(double[3], double[3], double[3], char*, char*, char*, char*, tag_t, tag_t,
                          tag_t, tag_t* f)
{
    return not_built(f);
}
int UF_MODL_create_t_slot(double[3], double[3], double[3], char*, char*, char*, char*, char*, tag_t,
                          tag_t, tag_t, tag_t* f)
{
    return not_built(f);
}
int UF_MODL_create_dove_tail_slot(double[3], double[3], double[3], char*, char*, char*, char*,
                                  tag_t, tag_t, tag_t, tag_t* f)
{
    return not_built(f);
}
int UF_MODL_create_rect_pocket(double[3], double[3], double[3], char* [3], char*, char*, char*,
                               tag_t, tag_t* f)
{
    return not_built(f);
}
int UF_MODL_create_cyl_pocket(double[3], double[3], char*, char*, char*, char*, tag_t, tag_t* f)
{
    return not_built(f);
}
int UF_MODL_create_rect_pad(double[3], double[3], double[3], char* [3], char*, char*, tag_t,
                            tag_t* f)
{
    return not_built(f);
}

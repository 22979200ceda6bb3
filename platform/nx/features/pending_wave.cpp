// Interim answers until links, imports, scaling and mirroring are built: refused, nothing made.
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_wave.h"

namespace {
int not_built(tag_t* out)
{
    if (out != nullptr) *out = NULL_TAG;
    return NX_status_not_built;
}
} // namespace

int UF_SO_create_xform_assy_ctxt(tag_t, tag_t, tag_t, tag_t* x)
{
    return not_built(x);
}
int UF_WAVE_create_linked_body(tag_t, tag_t, tag_t, logical, tag_t* f)
{
    return not_built(f);
}
int UF_PART_import(const char*, UF_import_part_modes_s*, double[6], double[3], double, tag_t* g)
{
    return not_built(g);
}
int UF_MODL_create_uniform_scale(tag_t, int, char*, tag_t* f)
{
    return not_built(f);
}
int UF_MODL_create_mirror_body(tag_t, tag_t, tag_t* f)
{
    return not_built(f);
}

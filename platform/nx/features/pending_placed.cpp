// Interim answers until holes, grooves, bosses, and datum planes are built:
// refused, nothing made.
#include "platform/nx/features/feature_tools.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_forms.h"

namespace {
// Hole, groove, boss and datum plane calls all end in one helper, which nulls the output tag when
// there is one and returns the same status whatever the inputs. The tool body query has two
// outputs of other types, so it resets them itself.
int not_built(tag_t* out)
{
    if (out != nullptr) *out = NULL_TAG;
    return NX_status_not_built;
}
} // namespace

int UF_MODL_create_simple_hole(double[3], double[3], char*, char*, char*, tag_t, tag_t, tag_t* f)
{
    return not_built(f);
}
int UF_MODL_create_c_sunk_hole(double[3], double[3], char*, char*, char*, char*, char*, tag_t,
                               tag_t, tag_t* f)
{
    return not_built(f);
}
int UF_MODL_create_c_bore_hole(double[3], double[3], char*, char*, char*, char*, char*, tag_t,
                               tag_t, tag_t* f)
{
    return not_built(f);
}
int UF_MODL_create_rect_groove(double[3], double[3], char*, char*, tag_t, tag_t* f)
{
    return not_built(f);
}
int UF_MODL_create_ball_groove(double[3], double[3], char*, char*, tag_t, tag_t* f)
{
    return not_built(f);
}
int UF_MODL_create_u_groove(double[3], double[3], char*, char*, char*, tag_t, tag_t* f)
{
    return not_built(f);
}
int UF_MODL_create_boss(double[3], double[3], char*, char*, char*, tag_t, tag_t* f)
{
    return not_built(f);
}
int UF_MODL_create_fixed_dplane(double[3], double[3], tag_t* p)
{
    return not_built(p);
}

// The qualified name defines the function in namespace nx, outside the unnamed namespace, so other
// source files can link to it. Either output may be null, since each is checked separately.
int nx::feature_tool_body(const Part&, const Object&, const double*, int* tool, int* sign)
{
    // Zero stands for no body, so a caller must test the status before using the tool.
    if (tool != nullptr) *tool = 0;
    if (sign != nullptr) *sign = UF_NULLSIGN;
    return NX_status_not_built;
}

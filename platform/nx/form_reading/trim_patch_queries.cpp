// What a history reader asks of a patch and of a plane object: the patch's operands and side as
// its creator kept them, the plane's origin and normal.
#include "platform/nx/core/call.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_form_parms.h"
#include "platform/nx/objects/access.h"

#include <algorithm>

using namespace nx;

namespace {

// A made patch keeps its body and sheet as its inputs and its side as its one value; reopened,
// a sheet that no feature made is not kept (the part file keeps alive objects only).
constexpr size_t PATCH_SHEET_INPUT = 1;
constexpr size_t PLANE_VALUES = 6; // origin, unit normal

} // namespace

int UF_MODL_ask_patch_body_parms(tag_t feature, tag_t* target, tag_t* tool_sheet, int* reverse)
{
    Call c("UF_MODL_ask_patch_body_parms");
    c.in_tag("feature", feature);
    if (!c.proceed()) return c.status();
    if (target == nullptr || tool_sheet == nullptr || reverse == nullptr)
        return c.finish(NX_status_null_argument);
    *target = *tool_sheet = NULL_TAG;
    *reverse = 0;
    int status = 0;
    const Object* f = alive_of_type(feature, UF_feature_type, &status);
    if (f == nullptr) return c.finish(status);
    if (f->text != NX_FEATURE_PATCH) return c.finish(NX_status_wrong_type);
    // A patch as data was made by nothing of ours: it has no operands to give.
    if (!f->model.modelled || f->inputs.empty() || f->values.empty())
        return c.finish(NX_status_not_found);
    *target = f->inputs[0];
    if (f->inputs.size() > PATCH_SHEET_INPUT) *tool_sheet = f->inputs[PATCH_SHEET_INPUT];
    *reverse = f->values[0] != 0 ? NX_PATCH_KEEP_FRONT : NX_PATCH_KEEP_BEHIND;
    c.out_tag("target", *target).out_tag("tool_sheet", *tool_sheet).out("reverse", *reverse);
    return c.finish(0);
}

int UF_MODL_ask_plane(tag_t plane, double origin[3], double normal[3])
{
    Call c("UF_MODL_ask_plane");
    c.in_tag("plane", plane);
    if (!c.proceed()) return c.status();
    if (origin == nullptr || normal == nullptr) return c.finish(NX_status_null_argument);
    int status = 0;
    const Object* p = alive_of_type(plane, UF_plane_type, &status);
    if (p == nullptr) return c.finish(status);
    if (p->values.size() < PLANE_VALUES) return c.finish(NX_status_not_found);
    std::copy_n(p->values.data(), 3, origin);
    std::copy_n(p->values.data() + 3, 3, normal);
    c.out("origin", origin, 3).out("normal", normal, 3);
    return c.finish(0);
}

// The components of a datum coordinate system feature: what a feature set reader takes for the
// feature's object when the feature made no body.
#include "platform/nx/nx_uf_form_parms.h"

#include "platform/nx/core/call.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/objects/access.h"

using namespace nx;

namespace {

// The first `count` alive objects of the type among the feature's made objects, in order; the
// rest NULL_TAG.
void made_of_type(const Object& feature, int type, tag_t* out, int count)
{
    for (int i = 0; i < count; ++i) out[i] = NULL_TAG;
    int found = 0;
    for (tag_t t : feature.links) {
        const Object* o = alive_object(store(), t);
        if (o != nullptr && o->type == type && found < count) out[found++] = t;
    }
}

} // namespace

int UF_MODL_ask_datum_csys_components(tag_t feature, tag_t* csys, tag_t* origin, tag_t axes[3],
                                      tag_t planes[3])
{
    Call c("UF_MODL_ask_datum_csys_components");
    c.in_tag("feature", feature);
    if (!c.proceed()) return c.status();
    if (csys == nullptr || origin == nullptr || axes == nullptr || planes == nullptr)
        return c.finish(NX_status_null_argument);
    *csys = *origin = NULL_TAG;
    for (int i = 0; i < 3; ++i) axes[i] = planes[i] = NULL_TAG;
    int status = 0;
    const Object* f = alive_of_type(feature, UF_feature_type, &status);
    if (f != nullptr && f->text != NX_FEATURE_DATUM_CSYS)
        f = nullptr, status = NX_status_wrong_type;
    if (f == nullptr) return c.finish(status);
    made_of_type(*f, UF_coordinate_system_type, csys, 1);
    made_of_type(*f, UF_point_type, origin, 1);
    made_of_type(*f, UF_datum_axis_type, axes, 3);
    made_of_type(*f, UF_datum_plane_type, planes, 3);
    c.out_tag("csys", *csys);
    return c.finish(0);
}

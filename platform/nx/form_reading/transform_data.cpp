// The fixtures that give a feature as data (nx_create_feature) of kind SCALE, CIRCULAR_ISET or
// LINEAR_ISET what a history reader asks back of it (transform_parms.cpp): the scales and sets
// the creators cannot make (an axisymmetric or general scale, a set whose texts NX left out).
#include "platform/nx/core/call.h"
#include "platform/nx/core/rules.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_form_parms.h"
#include "platform/nx/objects/access.h"

#include <cstring>
#include <string>
#include <vector>

using namespace nx;

namespace {

// The feature as data of the kind, or null with the call finished (NX_status_wrong_type for a
// made feature or another kind).
Object* data_feature(Call& c, tag_t feature, const char* kind)
{
    int status = 0;
    Object* f = alive_of_type(feature, UF_feature_type, &status);
    if (f != nullptr && (f->text != kind || f->model.modelled))
        f = nullptr, status = NX_status_wrong_type;
    if (f == nullptr) c.finish(status);
    return f;
}

// NULL_TAG, or an alive object of the part: 0, NX_status_bad_tag or NX_status_wrong_type.
int part_object(tag_t object, tag_t part)
{
    if (object == NULL_TAG) return 0;
    int status = 0;
    const Object* o = alive(object, &status);
    if (o == nullptr) return status;
    return o->part == part ? 0 : NX_status_wrong_type;
}

// The set's texts, a null one kept missing; false for one longer than NX's buffer holds (never
// read past it).
bool set_texts(const std::vector<const char*>& given, Transform_Data* out)
{
    for (size_t k = 0; k < given.size(); ++k) {
        if (given[k] == nullptr) {
            out->absent |= 1 << k;
            out->texts.emplace_back();
            continue;
        }
        const size_t length = strnlen(given[k], static_cast<size_t>(NX_EXPRESSION_TEXT_SIZE));
        if (length > static_cast<size_t>(NX_EXPRESSION_TEXT_MAX)) return false;
        out->texts.emplace_back(given[k], length);
    }
    return true;
}

int keep_set_texts(Call& c, tag_t feature, const char* kind, const std::vector<const char*>& given)
{
    Object* f = data_feature(c, feature, kind);
    if (f == nullptr) return c.status();
    Transform_Data kept;
    if (!set_texts(given, &kept)) return c.finish(NX_status_bad_value);
    kept.kept = true;
    f->transform_data = std::move(kept);
    mark_modified(store(), *f);
    return c.finish(0);
}

} // namespace

int nx_set_scale_data(tag_t feature, int type, tag_t point, tag_t direction, tag_t csys,
                      const char* const factors[NX_SCALE_FACTOR_COUNT])
{
    Call c("nx_set_scale_data");
    c.in_tag("feature", feature).in("type", type).in_tag("point", point);
    c.in_tag("direction", direction).in_tag("csys", csys);
    if (!c.proceed()) return c.status();
    if (factors == nullptr) return c.finish(NX_status_null_argument);
    for (int k = 0; k < NX_SCALE_FACTOR_COUNT; ++k)
        if (factors[k] == nullptr) return c.finish(NX_status_null_argument);
    Object* f = data_feature(c, feature, NX_FEATURE_SCALE);
    if (f == nullptr) return c.status();
    if (type < NX_SCALE_UNIFORM || type > NX_SCALE_GENERAL) return c.finish(NX_status_bad_value);
    for (const tag_t t : {point, direction, csys})
        if (const int status = part_object(t, f->part); status != 0) return c.finish(status);
    Transform_Data kept;
    for (int k = 0; k < NX_SCALE_FACTOR_COUNT; ++k) {
        const size_t length = strnlen(factors[k], static_cast<size_t>(NX_SCALE_FACTOR_SIZE));
        if (length >= static_cast<size_t>(NX_SCALE_FACTOR_SIZE))
            return c.finish(NX_status_bad_value);
        kept.texts.emplace_back(factors[k], length);
    }
    kept.kept = true;
    kept.type = type;
    kept.point = point;
    kept.direction = direction;
    kept.csys = csys;
    f->transform_data = std::move(kept);
    mark_modified(store(), *f);
    return c.finish(0);
}

int nx_set_circular_iset_data(tag_t feature, const char* radius, const char* number,
                              const char* angle)
{
    Call c("nx_set_circular_iset_data");
    c.in_tag("feature", feature).in_text("radius", radius).in_text("number", number);
    c.in_text("angle", angle);
    if (!c.proceed()) return c.status();
    return keep_set_texts(c, feature, NX_FEATURE_CIRCULAR_ISET, {radius, number, angle});
}

int nx_set_linear_iset_data(tag_t feature, const char* number_x, const char* number_y,
                            const char* offset_x, const char* offset_y)
{
    Call c("nx_set_linear_iset_data");
    c.in_tag("feature", feature).in_text("number_x", number_x).in_text("number_y", number_y);
    c.in_text("offset_x", offset_x).in_text("offset_y", offset_y);
    if (!c.proceed()) return c.status();
    return keep_set_texts(c, feature, NX_FEATURE_LINEAR_ISET,
                          {number_x, number_y, offset_x, offset_y});
}

// What every drafting object keeps of its own: the drafting preferences (a dimension's, a
// drafting aid's or a sketch dimension's copy; a radius dimension's text angle as it stands), a
// dimension's inspection display, and its view dependence by view name.
#include "platform/nx/core/call.h"
#include "platform/nx/core/part_settings.h"
#include "platform/nx/core/rules.h"
#include "platform/nx/drafting/dimension_measures.h"
#include "platform/nx/drafting/drawings.h"
#include "platform/nx/drafting/model_views.h"
#include "platform/nx/nx_uf_drafting_objects.h"
#include "platform/nx/nx_uf_sket_reading.h"
#include "platform/nx/objects/access.h"

#include <algorithm>
#include <cstring>
#include <string>

using namespace nx;

namespace {

bool drafting_type(int type)
{
    return type == UF_dimension_type || type == UF_drafting_entity_type;
}

// The preferences the alive object keeps, or null with the status (NX_status_wrong_type for an
// object that is no drafting object).
Object_Preferences* preferences_of(tag_t tag, int* status)
{
    Object* o = alive(tag, status);
    if (o == nullptr) return nullptr;
    if (drafting_type(o->type)) return &o->drafting.preferences;
    if (o->type == NX_sketch_constraint_type && o->subtype == NX_dimensional_constraint_subtype)
        return &o->constraint.preferences;
    *status = NX_status_wrong_type;
    return nullptr;
}

bool kept(const Object_Preferences& p)
{
    return p.integers.size() == static_cast<size_t>(NX_DRF_INTEGER_PREFERENCES) &&
           p.reals.size() == static_cast<size_t>(NX_DRF_REAL_PREFERENCES);
}

// The alive dimension, or null with the status.
Object* dimension_of(tag_t tag, int* status)
{
    return alive_of_type(tag, UF_dimension_type, status);
}

} // namespace

int UF_DRF_ask_object_preferences(tag_t object, int integers[NX_DRF_INTEGER_PREFERENCES],
                                  double reals[NX_DRF_REAL_PREFERENCES], char* radius_symbol,
                                  char* diameter_symbol)
{
    Call c("UF_DRF_ask_object_preferences");
    c.in_tag("object", object);
    if (!c.proceed()) return c.status();
    if (integers == nullptr || reals == nullptr || radius_symbol == nullptr ||
        diameter_symbol == nullptr)
        return c.finish(NX_status_null_argument);
    int status = 0;
    const Object_Preferences* p = preferences_of(object, &status);
    if (p == nullptr) return c.finish(status);
    if (!kept(*p)) return c.finish(NX_status_not_found);
    std::copy(p->integers.begin(), p->integers.end(), integers);
    std::copy(p->reals.begin(), p->reals.end(), reals);
    // A radius dimension's text angle is where its text stands about the arc's centre now.
    double angle = 0;
    if (const Object* o = find_object(store(), object);
        o != nullptr && radius_text_angle(*o, &angle))
        reals[NX_MPR_TEXT_ANGLE - 1] = angle;
    // The symbols are checked to fit NX_DRF_SYMBOL_BUFSIZE when kept.
    std::memcpy(radius_symbol, p->radius_symbol.c_str(), p->radius_symbol.size() + 1);
    std::memcpy(diameter_symbol, p->diameter_symbol.c_str(), p->diameter_symbol.size() + 1);
    c.out("integers", integers, NX_DRF_INTEGER_PREFERENCES)
        .out("reals", reals, NX_DRF_REAL_PREFERENCES)
        .out_text("radius", radius_symbol)
        .out_text("diameter", diameter_symbol);
    return c.finish(0);
}

int UF_DRF_set_object_preferences(tag_t object, const int integers[NX_DRF_INTEGER_PREFERENCES],
                                  const double reals[NX_DRF_REAL_PREFERENCES],
                                  const char* radius_symbol, const char* diameter_symbol)
{
    Call c("UF_DRF_set_object_preferences");
    c.in_tag("object", object)
        .in("integers", integers, NX_DRF_INTEGER_PREFERENCES)
        .in("reals", reals, NX_DRF_REAL_PREFERENCES)
        .in_text("radius", radius_symbol)
        .in_text("diameter", diameter_symbol);
    if (!c.proceed()) return c.status();
    if (integers == nullptr || reals == nullptr || radius_symbol == nullptr ||
        diameter_symbol == nullptr)
        return c.finish(NX_status_null_argument);
    int status = 0;
    Object_Preferences* p = preferences_of(object, &status);
    if (p == nullptr) return c.finish(status);
    // The rules of the part's own preferences (UF_DRF_set_preferences).
    if (!finite_values(reals, NX_DRF_REAL_PREFERENCES) || !valid_symbol(radius_symbol) ||
        !valid_symbol(diameter_symbol))
        return c.finish(NX_status_bad_value);
    p->integers.assign(integers, integers + NX_DRF_INTEGER_PREFERENCES);
    p->reals.assign(reals, reals + NX_DRF_REAL_PREFERENCES);
    p->radius_symbol = radius_symbol;
    p->diameter_symbol = diameter_symbol;
    mark_modified(store(), *find_object(store(), object));
    return c.finish(0);
}

int UF_DRF_set_dim_inspection_type(tag_t dimension, int type)
{
    Call c("UF_DRF_set_dim_inspection_type");
    c.in_tag("dimension", dimension).in("type", type);
    if (!c.proceed()) return c.status();
    int status = 0;
    Object* o = dimension_of(dimension, &status);
    if (o == nullptr) return c.finish(status);
    if (type != NX_DIM_INSPECTION_NONE && type != NX_DIM_INSPECTION_ON)
        return c.finish(NX_status_bad_value);
    if (o->drafting.inspection != type) {
        o->drafting.inspection = type;
        mark_modified(store(), *o);
    }
    return c.finish(0);
}

int nx_ask_dim_inspection_type(tag_t dimension, int* type)
{
    Call c("nx_ask_dim_inspection_type");
    c.in_tag("dimension", dimension);
    if (!c.proceed()) return c.status();
    if (type == nullptr) return c.finish(NX_status_null_argument);
    int status = 0;
    const Object* o = dimension_of(dimension, &status);
    if (o == nullptr) return c.finish(status);
    *type = o->drafting.inspection;
    c.out("type", *type);
    return c.finish(0);
}

int uc6401(const char* view_name, tag_t object)
{
    Call c("uc6401");
    c.in_text("view", view_name).in_tag("object", object);
    if (!c.proceed()) return c.status();
    if (view_name == nullptr) return c.finish(NX_status_null_argument);
    int status = 0;
    Object* o = alive(object, &status);
    if (o == nullptr) return c.finish(status);
    if (!drafting_type(o->type)) return c.finish(NX_status_wrong_type);
    tag_t view = NULL_TAG;
    if (*view_name != '\0') {
        Part* part = the_work_part(c);
        if (part == nullptr) return c.status();
        const Object* named = view_key_named(*part, view_name);
        if (named == nullptr) return c.finish(NX_VIEW_STATUS_NO_VIEW);
        if (o->part != part->tag) return c.finish(NX_status_bad_value);
        view = named->tag;
    }
    if (o->view != view) {
        o->view = view;
        mark_modified(store(), *o);
    }
    return c.finish(0);
}

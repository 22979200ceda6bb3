// What every drafting object keeps of its own: the drafting preferences (a dimension's, a
// drafting aid's or a sketch dimension's copy; a radius dimension's text angle as it stands), a
// dimension's inspection display and appended texts, and its view dependence by view name.
#include "platform/nx/core/call.h"
#include "platform/nx/core/part_settings.h"
#include "platform/nx/core/rules.h"
#include "platform/nx/drafting/dimension_measures.h"
#include "platform/nx/drafting/drawings.h"
#include "platform/nx/drafting/model_views.h"
#include "platform/nx/nx_uf_dimensions.h"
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
    if (drafting_type(o->type) || is_tabular_section(*o) || is_smart_model_instance(*o))
        return &o->drafting.preferences;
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

// The alive associative dimension (one made with association records), or null with the status.
Object* associative_dimension_of(tag_t tag, int* status)
{
    Object* o = dimension_of(tag, status);
    if (o == nullptr) return nullptr;
    if (o->drafting.assorted || o->drafting.associations.empty()) {
        *status = NX_status_wrong_type;
        return nullptr;
    }
    return o;
}

// One line as given: its length read no further than one past the longest a line may be.
int check_appended_line(const char* line)
{
    if (line == nullptr) return NX_status_null_argument;
    const size_t length = strnlen(line, NX_APPENDED_TEXT_LINE_MAX + 1);
    if (length > static_cast<size_t>(NX_APPENDED_TEXT_LINE_MAX)) return NX_status_bad_value;
    // A line break would make two lines of one.
    return std::memchr(line, '\n', length) == nullptr ? 0 : NX_status_bad_value;
}

int check_appended_entries(int count, const UF_DRF_appended_text_t* entries)
{
    if (count < 0 || count > NX_APPENDED_TEXT_LOCATIONS) return NX_status_bad_value;
    if (count > 0 && entries == nullptr) return NX_status_null_argument;
    bool used[NX_APPENDED_TEXT_LOCATIONS] = {};
    for (int i = 0; i < count; ++i) {
        const UF_DRF_appended_text_t& e = entries[i];
        if (e.location < NX_APPENDED_TEXT_BEFORE || e.location > NX_APPENDED_TEXT_BELOW ||
            used[e.location])
            return NX_status_bad_value;
        used[e.location] = true;
        if (e.num_lines < 1 || e.num_lines > NX_APPENDED_TEXT_LINES_MAX) return NX_status_bad_value;
        if (e.text == nullptr) return NX_status_null_argument;
        for (int k = 0; k < e.num_lines; ++k)
            if (const int s = check_appended_line(e.text[k])) return s;
    }
    return 0;
}

} // namespace

int UF_DRF_set_appended_text(tag_t dimension, int count, const UF_DRF_appended_text_t* entries)
{
    Call c("UF_DRF_set_appended_text");
    c.in_tag("dimension", dimension).in("count", count);
    if (!c.proceed()) return c.status();
    int status = 0;
    Object* o = associative_dimension_of(dimension, &status);
    if (o == nullptr) return c.finish(status);
    if ((status = check_appended_entries(count, entries)) != 0) return c.finish(status);
    std::vector<Nx_Appended_Text> kept;
    for (int i = 0; i < count; ++i) {
        Nx_Appended_Text entry;
        entry.location = entries[i].location;
        c.in("location", entry.location).in("num_lines", entries[i].num_lines);
        for (int k = 0; k < entries[i].num_lines; ++k) {
            c.in_text("line", entries[i].text[k]);
            entry.lines.emplace_back(entries[i].text[k]);
        }
        kept.push_back(std::move(entry));
    }
    o->drafting.appended_entries = std::move(kept);
    mark_modified(store(), *o);
    return c.finish(0);
}

int nx_ask_appended_text(tag_t dimension, std::vector<Nx_Appended_Text>* entries)
{
    Call c("nx_ask_appended_text");
    c.in_tag("dimension", dimension);
    if (!c.proceed()) return c.status();
    if (entries == nullptr) return c.finish(NX_status_null_argument);
    entries->clear();
    int status = 0;
    const Object* o = associative_dimension_of(dimension, &status);
    if (o == nullptr) return c.finish(status);
    *entries = o->drafting.appended_entries;
    c.out("count", static_cast<int>(entries->size()));
    return c.finish(0);
}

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

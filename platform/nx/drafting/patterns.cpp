// Drawing patterns: a pattern part placed by reference (the pattern keeps the file it came from,
// checked to be a part file when placed, but never loads it), and the origin of drafting
// objects.
#include "platform/nx/core/call.h"
#include "platform/nx/core/rules.h"
#include "platform/nx/drafting/drawings.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_patterns.h"
#include "platform/nx/objects/access.h"
#include "platform/nx/part/assembly_load.h"
#include "platform/nx/part/qprt_io.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

using namespace nx;

namespace {

// 0 when the file holds a part, NX_status_file_missing or NX_status_file_damaged.
int check_pattern_part(const std::string& name)
{
    std::string text;
    if (!assembly::read_regular_file(name, &text)) return NX_status_file_missing;
    qprt::Loaded loaded;
    std::string message;
    return qprt::load_text(text.data(), text.size(), name, &loaded, &message) == 0
               ? 0
               : NX_status_file_damaged;
}

int check_arguments(const char* file_name, const char* pattern_name, int auto_scale,
                    const double* parameters)
{
    if (file_name[0] == '\0' || std::strlen(file_name) > static_cast<size_t>(NX_FILE_NAME_MAX))
        return NX_status_bad_value;
    if (pattern_name[0] != '\0' && check_name(pattern_name) != 0) return NX_status_name_too_long;
    if (auto_scale != NX_PATTERN_AUTOSCALE_FIT && auto_scale != NX_PATTERN_AUTOSCALE_KEEP)
        return NX_status_bad_value;
    return valid_pattern_parameters(parameters) ? 0 : NX_status_bad_value;
}

// The drawing new patterns of the part go onto: its current one, none in modelling.
tag_t current_drawing_of(Part& part)
{
    const Object* drawing =
        part.display_state == NX_DISPLAY_STATE_DRAWING ? current_drawing(part) : nullptr;
    return drawing == nullptr ? NULL_TAG : drawing->tag;
}

} // namespace

int uc5823(const char* file_name, const char* pattern_name, int auto_scale,
           const double parameters[NX_PATTERN_PARAMETER_COUNT], tag_t* pattern)
{
    Call c("uc5823");
    c.in_text("file_name", file_name).in_text("pattern_name", pattern_name);
    c.in("auto_scale", auto_scale).in("parameters", parameters, NX_PATTERN_PARAMETER_COUNT);
    if (!c.proceed()) return c.status();
    if (file_name == nullptr || pattern_name == nullptr || parameters == nullptr ||
        pattern == nullptr)
        return c.finish(NX_status_null_argument);
    *pattern = NULL_TAG;
    if (const int s = check_arguments(file_name, pattern_name, auto_scale, parameters); s != 0)
        return c.finish(s);
    Part* part = work_part(store());
    if (part == nullptr) return c.finish(NX_status_no_work_part);
    if (const int s = check_pattern_part(file_name); s != 0) return c.finish(s);
    Object* o = add_object(store(), *part, UF_pattern_type, NX_pattern_subtype);
    if (o == nullptr) return c.finish(NX_status_tags_exhausted);
    o->pattern_file = file_name;
    o->pattern_mode = auto_scale;
    o->values.assign(parameters, parameters + NX_PATTERN_PARAMETER_COUNT);
    o->name = pattern_name;
    o->pattern_drawing = current_drawing_of(*part);
    *pattern = o->tag;
    c.out_tag("pattern", *pattern);
    return c.finish(0);
}

int UF_PATT_set_params(tag_t pattern, const int values[NX_PATTERN_DISPLAY_VALUES])
{
    Call c("UF_PATT_set_params");
    c.in_tag("pattern", pattern);
    if (values != nullptr) c.in("values", values, NX_PATTERN_DISPLAY_VALUES);
    if (!c.proceed()) return c.status();
    if (values == nullptr) return c.finish(NX_status_null_argument);
    int status = 0;
    Object* o = alive_of_type(pattern, UF_pattern_type, &status);
    if (o == nullptr) return c.finish(status);
    for (int i = 0; i < NX_PATTERN_DISPLAY_VALUES; ++i)
        if (values[i] != 0 && values[i] != 1) return c.finish(NX_status_bad_value);
    std::copy_n(values, NX_PATTERN_DISPLAY_VALUES, o->pattern_display);
    mark_modified(store(), *o);
    return c.finish(0);
}

int UF_DRF_ask_origin(tag_t drafting_object, double origin[3])
{
    Call c("UF_DRF_ask_origin");
    c.in_tag("drafting_object", drafting_object);
    if (!c.proceed()) return c.status();
    if (origin == nullptr) return c.finish(NX_status_null_argument);
    int status = 0;
    const Object* o = alive_of_type(drafting_object, UF_drafting_entity_type, &status);
    if (o == nullptr) return c.finish(status);
    const double none[3] = {0, 0, 0};
    std::copy_n(o->texts.empty() ? none : o->texts.front().origin, 3, origin);
    c.out("origin", origin, 3);
    return c.finish(0);
}

int nx_pattern_data(tag_t pattern, Nx_Pattern_Data* data)
{
    if (session() == nullptr) return NX_status_not_initialized;
    if (data == nullptr) return NX_status_null_argument;
    int status = 0;
    const Object* o = alive_of_type(pattern, UF_pattern_type, &status);
    if (o == nullptr) return status;
    *data = Nx_Pattern_Data{};
    const size_t n = std::min(o->pattern_file.size(), static_cast<size_t>(NX_FILE_NAME_MAX));
    std::memcpy(data->file_name, o->pattern_file.data(), n);
    data->auto_scale = o->pattern_mode;
    std::copy_n(o->values.begin(), std::min<size_t>(o->values.size(), NX_PATTERN_PARAMETER_COUNT),
                data->parameters);
    std::copy_n(o->pattern_display, NX_PATTERN_DISPLAY_VALUES, data->display);
    data->drawing = o->pattern_drawing;
    return 0;
}

// What part occurrences hold of their own, by instance path: found on the live occurrences at a
// save, written as records, read back into the part and given to the occurrences built at open.
#include "platform/nx/part/occurrence_data.h"

#include "platform/nx/core/rules.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/part/qprt_check.h"
#include "platform/nx/part/qprt_format.h"
#include "platform/nx/part/qprt_io.h"

#include <algorithm>

namespace nx::assembly {
namespace {

bool is_part_occurrence(const Object& o)
{
    return o.occurrence && o.type == UF_component_type && o.status == UF_OBJ_ALIVE;
}

// What the occurrence holds beyond its instance; false when nothing.
bool own_data(Store& store, const Object& o, Occurrence_Data* data)
{
    const Object* instance = find_object(store, o.instance);
    const Display shown = instance == nullptr ? Display() : instance->display;
    data->display_set = o.display.color != shown.color || o.display.blank != shown.blank;
    data->color = o.display.color;
    data->blank = o.display.blank;
    data->attributes = o.attributes;
    return data->display_set || !data->attributes.empty();
}

} // namespace

std::vector<int> instance_path(Store& store, const Object& part_occurrence)
{
    std::vector<int> path;
    const Object* at = &part_occurrence;
    while (at != nullptr && at->occurrence && at->instance != NULL_TAG &&
           path.size() <= occurrence_path_max) {
        const Object* instance = find_object(store, at->instance);
        if (instance == nullptr) return {};
        path.push_back(instance->id);
        at = find_object(store, at->parent_occurrence);
    }
    std::reverse(path.begin(), path.end());
    return path;
}

Occurrence_Map occurrence_data_now(Store& store, const Part& assembly)
{
    Occurrence_Map data = assembly.occurrence_data;
    for (tag_t t : assembly.objects) {
        const Object* o = find_object(store, t);
        if (o == nullptr || !is_part_occurrence(*o)) continue;
        const std::vector<int> path = instance_path(store, *o);
        if (path.empty()) continue;
        Occurrence_Data own;
        if (own_data(store, *o, &own))
            data[path] = own;
        else
            data.erase(path);
    }
    return data;
}

void keep_occurrence_data(Store& store, Part& assembly)
{
    assembly.occurrence_data = occurrence_data_now(store, assembly);
}

void apply_occurrence_data(Store& store, const Part& assembly)
{
    if (assembly.occurrence_data.empty()) return;
    for (tag_t t : assembly.objects) {
        Object* o = find_object(store, t);
        if (o == nullptr || !is_part_occurrence(*o)) continue;
        const auto it = assembly.occurrence_data.find(instance_path(store, *o));
        if (it == assembly.occurrence_data.end()) continue;
        if (it->second.display_set) {
            o->display.color = it->second.color;
            o->display.blank = it->second.blank;
        }
        o->attributes = it->second.attributes;
    }
}

} // namespace nx::assembly

namespace nx::qprt {
namespace {

Value path_value(const std::vector<int>& path)
{
    Value v;
    v.integers.assign(path.begin(), path.end());
    return v;
}

Value integer_value(long long n)
{
    Value v;
    v.integer = n;
    return v;
}

Value text_value(const std::string& text)
{
    Value v;
    v.text = text;
    return v;
}

std::string line(Kind kind, std::vector<Value> values)
{
    Record r;
    r.kind = &record_kind(kind);
    r.values = std::move(values);
    return format_record(r) + "\n";
}

// The path of a record: 1..occurrence_path_max ids, each above 0; null with the error.
bool read_path(Check& c, const Record& r, std::vector<int>* path)
{
    const std::vector<long long>& ids = field(r, "path").integers;
    if (ids.empty() || ids.size() > assembly::occurrence_path_max)
        return fail(c, "an occurrence path of 1 to 64 component ids");
    for (long long id : ids) {
        if (id < 1) return fail(c, "an occurrence path's id must be above 0");
        path->push_back(static_cast<int>(id));
    }
    return true;
}

} // namespace

std::string occurrence_records_text(Store& store, const Part& assembly)
{
    std::string out;
    for (const auto& [path, data] : assembly::occurrence_data_now(store, assembly)) {
        if (data.display_set)
            out += line(Kind::occurrence,
                        {path_value(path), integer_value(data.color), integer_value(data.blank)});
        for (const Attribute& a : data.attributes)
            out += line(Kind::occurrence_attribute,
                        {path_value(path), text_value(a.title), integer_value(a.type),
                         integer_value(a.index), text_value(attribute_lexeme(a)),
                         integer_value(a.locked ? 1 : 0)});
    }
    return out;
}

bool check_occurrence_record(Check& c, const Record& r)
{
    std::vector<int> path;
    if (!read_path(c, r, &path)) return false;
    Occurrence_Data& data = c.out->part.occurrence_data[path];
    if (r.kind->kind == Kind::occurrence) {
        const int color = integer_field(r, "color"), blank = integer_field(r, "blank");
        if (data.display_set) return fail(c, "an occurrence path given twice");
        if (!valid_color(color) || !valid_blank(blank))
            return fail(c, "bad occurrence colour or blank status");
        data.display_set = true;
        data.color = color;
        data.blank = blank;
        return true;
    }
    Attribute a;
    if (!read_attribute_fields(c, r, &a)) return false;
    const size_t before = data.attributes.size();
    if (set_attribute(&data.attributes, a) != 0 || data.attributes.size() == before)
        return fail(c, "occurrence attribute \"" + a.title + "\" refused or given twice");
    return true;
}

} // namespace nx::qprt

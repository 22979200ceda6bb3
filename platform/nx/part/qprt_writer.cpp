#include "platform/nx/nx_tokens.h"
#include "platform/nx/nx_types.h"
#include "platform/nx/part/qprt_format.h"
#include "platform/nx/part/qprt_io.h"

#include <unistd.h>

#include <cstdio>

namespace nx::qprt {
namespace {

Value integer(long long v)
{
    Value value;
    value.integer = v;
    return value;
}

Value reals(const double* values, int count)
{
    Value value;
    value.reals.assign(values, values + count);
    return value;
}

Value text(const std::string& t)
{
    Value value;
    value.text = t;
    return value;
}

std::string attribute_lexeme(const Attribute& a)
{
    switch (a.type) {
    case UF_ATTR_integer: return std::to_string(a.integer);
    case UF_ATTR_real: return format_real(a.real);
    case UF_ATTR_time: return std::to_string(a.time[0]) + "," + std::to_string(a.time[1]);
    case UF_ATTR_string: return quote(a.text);
    default: return "null";
    }
}

void add(std::string* out, Kind kind, std::vector<Value> values)
{
    Record record;
    record.kind = &record_kind(kind);
    record.values = std::move(values);
    *out += format_record(record);
    *out += '\n';
}

void add_attributes(std::string* out, int owner, const Attribute_List& attributes)
{
    for (const Attribute& a : attributes)
        add(out, Kind::attribute,
            {integer(owner), text(a.title), integer(a.type), integer(a.index),
             text(attribute_lexeme(a))});
}

// The record that makes the object: its kind, its id, its values, its reference.
void add_geometry(std::string* out, Store& store, const Object& o)
{
    const double* v = o.values.data();
    if (o.type == UF_point_type) add(out, Kind::point, {integer(o.id), reals(v, 3)});
    if (o.type == UF_line_type) add(out, Kind::line, {integer(o.id), reals(v, 3), reals(v + 3, 3)});
    if (o.type == NX_matrix_type) add(out, Kind::matrix, {integer(o.id), reals(v, 9)});
    if (o.type == UF_coordinate_system_type) {
        const Object* m = find_object(store, o.reference);
        add(out, Kind::csys, {integer(o.id), reals(v, 3), integer(m == nullptr ? 0 : m->id)});
    }
}

void add_object(std::string* out, Store& store, const Object& o)
{
    add_geometry(out, store, o);
    const Nx_Type_Entry* entry = nx_find_type(o.type, o.subtype);
    if (entry != nullptr && entry->displayable) {
        const Display& d = o.display;
        add(out, Kind::display,
            {integer(o.id), integer(d.layer), integer(d.color), integer(d.blank), integer(d.font),
             integer(d.width)});
    }
    if (!o.name.empty()) add(out, Kind::name, {integer(o.id), text(o.name)});
    add_attributes(out, o.id, o.attributes);
}

} // namespace

std::string part_text(Store& store, const Part& part)
{
    std::vector<const Object*> alive;
    for (tag_t tag : part.objects)
        if (const Object* o = alive_object(store, tag)) alive.push_back(o);
    std::string out;
    add(&out, Kind::header, {integer(format_version)});
    add(&out, Kind::part,
        {text(part.file_id), integer(part.units), reals(&part.tolerance, 1), integer(0),
         integer(part.next_id), integer(static_cast<long long>(alive.size()))});
    if (const Object* self = find_object(store, part.tag))
        add_attributes(&out, 0, self->attributes);
    for (const Object* o : alive) add_object(&out, store, *o);
    return out;
}

int save_text(const std::string& path, const std::string& text)
{
    const std::string temporary = path + ".saving-" + std::to_string(getpid());
    std::FILE* f = std::fopen(temporary.c_str(), "wb");
    if (f == nullptr) return NX_status_file_write;
    const bool written = std::fwrite(text.data(), 1, text.size(), f) == text.size();
    const bool closed = std::fclose(f) == 0;
    if (!written || !closed || std::rename(temporary.c_str(), path.c_str()) != 0) {
        std::remove(temporary.c_str());
        return NX_status_file_write;
    }
    return 0;
}

} // namespace nx::qprt

#include "platform/nx/core/part_settings.h"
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

Value integers(const int* values, size_t count)
{
    Value value;
    value.integers.assign(values, values + count);
    return value;
}

Value integers(const std::vector<int>& values)
{
    return integers(values.data(), values.size());
}

Value reals(const std::vector<double>& values)
{
    return reals(values.data(), static_cast<int>(values.size()));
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
    if (o.type == UF_datum_axis_type)
        add(out, Kind::daxis, {integer(o.id), reals(v, 3), reals(v + 3, 3)});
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

void add_palette(std::string* out, const std::vector<Colour>& palette)
{
    const std::vector<Colour>& ours = default_palette();
    for (size_t n = 0; n < palette.size(); ++n)
        if (!same_colour(palette[n], ours[n]))
            add(out, Kind::color,
                {integer(static_cast<long long>(n)), text(palette[n].name),
                 reals(palette[n].rgb, 3)});
}

// The settings records, each only where the part's differ from a new part's.
void add_settings(std::string* out, const Part_Settings& s, int units)
{
    const Part_Settings fresh = new_part_settings(units);
    const Creation_Defaults& c = s.creation;
    if (s.display_parameters != fresh.display_parameters || s.gdt_standard != fresh.gdt_standard ||
        s.gdt_edge_selection != fresh.gdt_edge_selection || s.work_layer != fresh.work_layer ||
        c.color != fresh.creation.color || c.font != fresh.creation.font ||
        c.width != fresh.creation.width)
        add(out, Kind::settings,
            {integers(s.display_parameters), integer(s.gdt_standard), integer(s.gdt_edge_selection),
             integer(s.work_layer), integer(c.color), integer(c.font), integer(c.width)});
    const View_Settings& v = s.work_view;
    if (!same_view(v, fresh.work_view))
        add(out, Kind::view,
            {reals(v.matrix, 9), reals(v.centre, 3), reals(&v.size, 1),
             integers(v.display, NX_VIEW_DISPLAY_VALUE_COUNT)});
    const Drafting_Preferences& d = s.drafting;
    if (!same_drafting(d, fresh.drafting))
        add(out, Kind::drafting,
            {integers(d.integers), reals(d.reals), text(d.radius_symbol), text(d.diameter_symbol),
             integers(d.text_integers), reals(d.text_reals)});
    for (const auto& [layer, status] : s.layer_status)
        add(out, Kind::layer, {integer(layer), integer(status)});
    for (const auto& [key, width] : c.widths)
        add(out, Kind::create_width, {integer(key.first), integer(key.second), integer(width)});
    add_palette(out, s.palette);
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
    add_settings(&out, part.settings, part.units);
    if (const Object* self = find_object(store, part.tag))
        add_attributes(&out, 0, self->attributes);
    for (const Object* o : alive) add_object(&out, store, *o);
    const Object* wcs = alive_object(store, part.wcs);
    if (wcs != nullptr && part.wcs != part.own_csys) add(&out, Kind::wcs, {integer(wcs->id)});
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

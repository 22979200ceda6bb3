// Drawings (their sheet view's layers) and the display settings of model views in the part file.
#include "platform/nx/core/view_display.h"
#include "platform/nx/part/qprt_drawings.h"

namespace nx::qprt {
namespace {

void add_record(std::string* out, Kind kind, std::vector<Value> values)
{
    Record record;
    record.kind = &record_kind(kind);
    record.values = std::move(values);
    *out += format_record(record);
    *out += '\n';
}

Value number(long long v)
{
    Value value;
    value.integer = v;
    return value;
}

bool valid_layers(const std::vector<long long>& layers)
{
    for (size_t i = 0; i < layers.size(); ++i)
        if (layers[i] < NX_LAYER_MIN || layers[i] > NX_LAYER_MAX ||
            (i > 0 && layers[i] <= layers[i - 1]))
            return false;
    return true;
}

bool check_drawing(Check& c, const Record& r)
{
    const std::vector<long long>& layers = field(r, "layers").integers;
    if (!valid_layers(layers)) return fail(c, "the sheet's layers must be ascending layer numbers");
    Object* o = new_object(c, r, UF_drawing_type, NX_drawing_subtype);
    if (o == nullptr) return false;
    o->layers.assign(layers.begin(), layers.end());
    c.late.push_back(r);
    c.late.back().line = c.line;
    return true;
}

bool check_view_display(Check& c, const Record& r)
{
    Object* view = owner_of_type(c, r, UF_view_type, "model view");
    if (view == nullptr) return false;
    if (!c.view_displays.insert(view->id).second)
        return fail(c, "a second view display of the view");
    UF_DRAW_view_display_s display;
    size_t i = 1; // the fields after "of", one per member in order
    for (const View_Display_Member& m : view_display_members()) {
        const Value& v = r.values[i++];
        const double value = m.real != nullptr ? v.reals[0] : static_cast<double>(v.integer);
        if (!set_view_display_value(&display, m, value))
            return fail(c, std::string("bad view display ") + m.key);
    }
    if (!valid_view_display(display)) return fail(c, "a view display value out of its range");
    view->view_display = display;
    return true;
}

} // namespace

void add_drawing_records(std::string* out, const Object& o)
{
    if (o.type == UF_drawing_type) {
        Value layers;
        layers.integers.assign(o.layers.begin(), o.layers.end());
        add_record(out, Kind::drawing, {number(o.id), layers});
    }
    if (o.type != UF_view_type || same_view_display(o.view_display, UF_DRAW_view_display_s{}))
        return;
    std::vector<Value> values = {number(o.id)};
    for (const View_Display_Member& m : view_display_members()) {
        Value v;
        if (m.real != nullptr)
            v.reals = {o.view_display.*m.real};
        else
            v.integer = static_cast<long long>(view_display_value(o.view_display, m));
        values.push_back(v);
    }
    add_record(out, Kind::view_display, std::move(values));
}

bool check_drawing_record(Check& c, const Record& r)
{
    return r.kind->kind == Kind::drawing ? check_drawing(c, r) : check_view_display(c, r);
}

bool late_drawing(Check& c, const Record& r)
{
    const Object& o = c.out->objects[c.object_of_id.at(field(r, "id").integer)];
    if (o.name.empty()) return fail(c, "a drawing without a name");
    return c.drawing_names.insert(o.name).second ||
           fail(c, "a second drawing named \"" + o.name + "\"");
}

} // namespace nx::qprt

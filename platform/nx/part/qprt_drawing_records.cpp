// Drawings (their sheet view's layers and sheet data), the display settings of model views, the
// placements of member and section views, and drafting objects made from loose pieces (with
// their texts, inspection display and preferences) in the part file.
#include "platform/nx/core/rules.h"
#include "platform/nx/core/store.h"
#include "platform/nx/core/view_display.h"
#include "platform/nx/part/qprt_drawings.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <type_traits>

namespace nx::qprt {
namespace {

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
        double value = m.real != nullptr ? v.reals[0] : static_cast<double>(v.integer);
        if (m.numbered && m.optional && v.integer == 0) value = NX_VIEW_NUMBERED_WIDTH_NONE;
        if (!set_view_display_value(&display, m, value))
            return fail(c, std::string("bad view display ") + m.key);
    }
    if (!valid_view_display(display)) return fail(c, "a view display value out of its range");
    view->view_display = display;
    return true;
}

Value reals(std::initializer_list<double> values)
{
    Value value;
    value.reals = values;
    return value;
}

bool finite_reals(const Record& r, const char* key)
{
    for (double v : field(r, key).reals)
        if (!std::isfinite(v)) return false;
    return true;
}

bool flag_field(const Record& r, const char* key)
{
    const long long v = field(r, key).integer;
    return v == 0 || v == 1;
}

bool check_sheet(Check& c, const Record& r)
{
    Object* drawing = owner_of_type(c, r, UF_drawing_type, "drawing");
    if (drawing == nullptr) return false;
    if (!c.sheets.insert(drawing->id).second) return fail(c, "a second sheet of the drawing");
    Sheet_Data& s = drawing->sheet;
    s.set = true;
    s.size_state = integer_field(r, "size_state");
    s.size_code = integer_field(r, "code");
    s.size[0] = field(r, "size").reals[0];
    s.size[1] = field(r, "size").reals[1];
    s.scale = field(r, "scale").reals[0];
    s.units = integer_field(r, "units");
    s.projection = integer_field(r, "projection");
    if (field(r, "size_state").integer != s.size_state || !valid_sheet(s))
        return fail(c, "a sheet value out of its range");
    return true;
}

bool member_values_valid(const Record& r)
{
    const std::vector<double>& rect = field(r, "rect").reals;
    const bool bounded = field(r, "bounded").integer == 1;
    return finite_reals(r, "reference") && finite_reals(r, "rect") &&
           std::isfinite(field(r, "scale").reals[0]) && field(r, "scale").reals[0] > 0 &&
           std::isfinite(field(r, "angle").reals[0]) && flag_field(r, "bounded") &&
           flag_field(r, "perspective") && (!bounded || (rect[0] < rect[2] && rect[1] < rect[3]));
}

bool check_member_view(Check& c, const Record& r)
{
    Object* view = owner_of_type(c, r, UF_view_type, "model view");
    if (view == nullptr) return false;
    if (view->view_type != NX_VIEW_TYPE_DRAWING_MEMBER)
        return fail(c, "a placement of a view that is no member view");
    if (!c.member_views.insert(view->id).second) return fail(c, "a second placement of the view");
    const long long order = field(r, "order").integer;
    if (order < 1 || order > c.out->part.next_id) return fail(c, "a placement order out of range");
    if (!c.member_orders.insert(order).second) return fail(c, "a placement order given twice");
    if (!member_values_valid(r)) return fail(c, "a member view value out of its range");
    Member_View& m = view->member;
    m.drawing = static_cast<tag_t>(field(r, "drawing").integer);
    m.source = static_cast<tag_t>(field(r, "view").integer);
    m.order = static_cast<int>(order);
    m.reference[0] = field(r, "reference").reals[0];
    m.reference[1] = field(r, "reference").reals[1];
    m.scale = field(r, "scale").reals[0];
    m.bounded = field(r, "bounded").integer == 1;
    for (int i = 0; i < 4; ++i) m.rect[i] = field(r, "rect").reals[i];
    m.angle = field(r, "angle").reals[0];
    m.perspective = field(r, "perspective").integer == 1;
    c.late.push_back(r);
    c.late.back().line = c.line;
    return true;
}

bool non_zero_direction(const Record& r, const char* key)
{
    const std::vector<double>& v = field(r, key).reals;
    return finite_reals(r, key) && (v[0] != 0 || v[1] != 0 || v[2] != 0);
}

bool check_section_view(Check& c, const Record& r)
{
    Object* view = owner_of_type(c, r, UF_view_type, "model view");
    if (view == nullptr) return false;
    if (c.member_views.count(view->id) == 0)
        return fail(c, "a section view without its placement before it");
    if (!c.sxviews.insert(view->id).second) return fail(c, "a second section of the view");
    if (!non_zero_direction(r, "step") || !non_zero_direction(r, "arrow") ||
        !finite_reals(r, "point") || !flag_field(r, "background") || !flag_field(r, "crosshatch"))
        return fail(c, "a section view value out of its range");
    Member_View& m = view->member;
    m.section = true;
    m.parent = static_cast<tag_t>(field(r, "parent").integer);
    for (int i = 0; i < 3; ++i) {
        m.step[i] = field(r, "step").reals[i];
        m.arrow[i] = field(r, "arrow").reals[i];
    }
    m.point[0] = field(r, "point").reals[0];
    m.point[1] = field(r, "point").reals[1];
    m.background = integer_field(r, "background");
    m.crosshatch = integer_field(r, "crosshatch");
    c.late.push_back(r);
    c.late.back().line = c.line;
    return true;
}

// The object a reference field names, of the type; null with the error.
const Object* referred(Check& c, const Record& r, const char* key, int type, const char* what)
{
    const long long id = field(r, key).integer;
    const auto it = c.object_of_id.find(id);
    if (it == c.object_of_id.end() || c.out->objects[it->second].type != type)
        return fail(c, reference_text(id) + " names no " + what), nullptr;
    return &c.out->objects[it->second];
}

bool late_member_view(Check& c, const Record& r)
{
    if (referred(c, r, "drawing", UF_drawing_type, "drawing") == nullptr) return false;
    if (field(r, "view").integer == 0) return true;
    const Object* from = referred(c, r, "view", UF_view_type, "model view");
    if (from == nullptr) return false;
    return from->view_type == NX_VIEW_TYPE_MODELING ||
           fail(c, reference_text(field(r, "view").integer) + " names no modelling view");
}

bool late_section_view(Check& c, const Record& r)
{
    const Object* parent = referred(c, r, "parent", UF_view_type, "model view");
    if (parent == nullptr) return false;
    const Object& view = c.out->objects[c.object_of_id.at(field(r, "of").integer)];
    if (parent->id == view.id || c.member_views.count(parent->id) == 0 ||
        parent->member.drawing != view.member.drawing)
        return fail(c, "a section view's parent is no member view of its drawing");
    return true;
}

void add_sheet_record(std::string* out, const Object& o)
{
    const Sheet_Data& s = o.sheet;
    add_record(out, Kind::drawing_sheet,
               {integer(o.id), integer(s.size_state), integer(s.size_code),
                reals({s.size[0], s.size[1]}), reals({s.scale}), integer(s.units),
                integer(s.projection)});
}

// The id of the alive object of the same part, or 0.
long long id_of(Store& store, const Object& o, tag_t tag)
{
    const Object* other = alive_object(store, tag);
    return other != nullptr && other->part == o.part ? other->id : 0;
}

void add_member_records(std::string* out, Store& store, const Object& o)
{
    const Member_View& m = o.member;
    const long long drawing = id_of(store, o, m.drawing);
    if (drawing == 0) return; // its drawing is gone: an unplaced view
    add_record(out, Kind::member_view,
               {integer(o.id), integer(drawing), integer(id_of(store, o, m.source)),
                integer(m.order), reals({m.reference[0], m.reference[1]}), reals({m.scale}),
                integer(m.bounded ? 1 : 0), reals({m.rect[0], m.rect[1], m.rect[2], m.rect[3]}),
                reals({m.angle}), integer(m.perspective ? 1 : 0)});
    const long long parent = id_of(store, o, m.parent);
    if (!m.section || parent == 0) return;
    add_record(out, Kind::section_view,
               {integer(o.id), integer(parent), reals({m.step[0], m.step[1], m.step[2]}),
                reals({m.arrow[0], m.arrow[1], m.arrow[2]}), reals({m.point[0], m.point[1]}),
                integer(m.background), integer(m.crosshatch)});
}

// --- Drafting objects made from loose pieces.

bool drafting_object_type(int type)
{
    return type == UF_dimension_type || type == UF_drafting_entity_type;
}

template <typename T>
Value list(const std::vector<T>& values)
{
    Value v;
    if constexpr (std::is_same_v<T, double>)
        v.reals = values;
    else
        v.integers.assign(values.begin(), values.end());
    return v;
}

Value text_value(const std::string& text)
{
    Value v;
    v.text = text;
    return v;
}

void add_assorted_parts(std::string* out, Store& store, const Object& o)
{
    const Drafting_Object& d = o.drafting;
    add_record(out, Kind::assorted_parts,
               {integer(o.id), integer(o.type), integer(id_of(store, o, d.drawing)),
                list(std::vector<double>(d.matrix, d.matrix + 9)),
                list(std::vector<double>(d.origin, d.origin + 3)), list(d.arc_flags), list(d.arcs),
                list(d.arrow_types), list(d.arrows), list(d.line_segments), list(d.lines),
                list(d.text_flags), list(d.text_positions)});
    for (const std::string& s : d.strings)
        add_record(out, Kind::assorted_string, {integer(o.id), text_value(s)});
}

bool int32_values(const std::vector<long long>& values, long long low)
{
    return std::all_of(values.begin(), values.end(),
                       [low](long long v) { return v >= low && v <= INT32_MAX; });
}

// Items of per reals each with an integer each, their count within what an int counts.
bool items_match(const Record& r, const char* integers, const char* reals, size_t per)
{
    const size_t n = field(r, integers).integers.size();
    return n <= static_cast<size_t>(INT32_MAX) / per && field(r, reals).reals.size() == n * per &&
           int32_values(field(r, integers).integers, INT32_MIN) && finite_reals(r, reals);
}

// The segment counts, each not below 0, make up the lines' reals exactly; the running total is
// bounded by them, so no count however large overflows it.
bool segments_match(const Record& r)
{
    const std::vector<long long>& segments = field(r, "segments").integers;
    const size_t values = field(r, "lines").reals.size();
    const size_t per = NX_ASSORT_SEGMENT_VALUES;
    if (segments.size() > static_cast<size_t>(INT32_MAX) || values > INT32_MAX / per * per)
        return false;
    size_t total = 0;
    for (long long n : segments) {
        if (n < 0 || static_cast<unsigned long long>(n) > values / per - total) return false;
        total += static_cast<size_t>(n);
    }
    return total * per == values && finite_reals(r, "lines");
}

bool check_assorted_parts(Check& c, const Record& r)
{
    const long long type = field(r, "type").integer;
    if (type != UF_dimension_type && type != UF_drafting_entity_type)
        return fail(c, "bad assorted parts type");
    if (!items_match(r, "arc_flags", "arcs", NX_ASSORT_ARC_VALUES) ||
        !items_match(r, "arrow_types", "arrows", NX_ASSORT_ARROW_VALUES) ||
        !items_match(r, "text_flags", "texts", NX_ASSORT_TEXT_VALUES) || !segments_match(r))
        return fail(c, "the assorted parts' counts do not match their values");
    const std::vector<double>& matrix = field(r, "matrix").reals;
    if (!valid_matrix(matrix.data()) || !finite_reals(r, "origin"))
        return fail(c, "bad assorted parts plane");
    Object* o = new_object(c, r, static_cast<int>(type),
                           type == UF_dimension_type ? UF_dim_assorted_parts_subtype
                                                     : UF_draft_assorted_parts_subtype);
    if (o == nullptr) return false;
    Drafting_Object& d = o->drafting;
    d.assorted = true;
    d.drawing = static_cast<tag_t>(field(r, "drawing").integer);
    std::copy(matrix.begin(), matrix.end(), d.matrix);
    std::copy_n(field(r, "origin").reals.begin(), 3, d.origin);
    auto ints = [&r](const char* key) {
        const std::vector<long long>& v = field(r, key).integers;
        return std::vector<int>(v.begin(), v.end());
    };
    d.arc_flags = ints("arc_flags"), d.arrow_types = ints("arrow_types");
    d.line_segments = ints("segments"), d.text_flags = ints("text_flags");
    d.arcs = field(r, "arcs").reals, d.arrows = field(r, "arrows").reals;
    d.lines = field(r, "lines").reals, d.text_positions = field(r, "texts").reals;
    c.late.push_back(r);
    c.late.back().line = c.line;
    return true;
}

// A string of the texts of an assorted parts object read before it, no more than its texts.
bool check_assorted_string(Check& c, const Record& r)
{
    size_t index = 0;
    Object* o = owner(c, r, &index);
    if (o == nullptr) return false;
    if (!o->drafting.assorted)
        return fail(c, reference_text(o->id) + " names no assorted parts object");
    Drafting_Object& d = o->drafting;
    if (d.strings.size() >= d.text_flags.size())
        return fail(c, "more strings than texts of " + reference_text(o->id));
    d.strings.push_back(field(r, "text").text);
    return true;
}

bool check_dim_inspection(Check& c, const Record& r)
{
    Object* o = owner_of_type(c, r, UF_dimension_type, "dimension");
    if (o == nullptr) return false;
    if (field(r, "type").integer != NX_DIM_INSPECTION_ON) return fail(c, "bad inspection type");
    if (o->drafting.inspection != NX_DIM_INSPECTION_NONE)
        return fail(c, "a second inspection type of " + reference_text(o->id));
    o->drafting.inspection = NX_DIM_INSPECTION_ON;
    return true;
}

// Once every record is read: the drawing it lies on, and a string for every text.
bool late_assorted_parts(Check& c, const Record& r)
{
    if (field(r, "drawing").integer != 0 &&
        referred(c, r, "drawing", UF_drawing_type, "drawing") == nullptr)
        return false;
    const Object& o = c.out->objects[c.object_of_id.at(field(r, "id").integer)];
    return o.drafting.strings.size() == o.drafting.text_flags.size() ||
           fail(c, "fewer strings than texts of " + reference_text(o.id));
}

void add_drafting_preferences(std::string* out, const Object& o)
{
    const Object_Preferences& p = o.drafting.preferences;
    if (p.integers.size() != static_cast<size_t>(NX_DRF_INTEGER_PREFERENCES)) return;
    add_record(out, Kind::object_preferences,
               {integer(o.id), list(p.integers), list(p.reals), text_value(p.radius_symbol),
                text_value(p.diameter_symbol)});
}

} // namespace

void add_drawing_records(std::string* out, Store& store, const Object& o)
{
    if (o.type == UF_drawing_type) {
        Value layers;
        layers.integers.assign(o.layers.begin(), o.layers.end());
        add_record(out, Kind::drawing, {integer(o.id), layers});
        if (o.sheet.set) add_sheet_record(out, o);
    }
    if (o.type == UF_view_type && o.view_type == NX_VIEW_TYPE_DRAWING_MEMBER)
        add_member_records(out, store, o);
    if (o.type != UF_view_type || same_view_display(o.view_display, UF_DRAW_view_display_s{}))
        return;
    std::vector<Value> values = {integer(o.id)};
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

void add_drafting_records(std::string* out, Store& store, const Object& o)
{
    if (!drafting_object_type(o.type)) return;
    if (o.drafting.assorted) add_assorted_parts(out, store, o);
    if (o.type == UF_dimension_type && o.drafting.inspection != NX_DIM_INSPECTION_NONE)
        add_record(out, Kind::dim_inspection, {integer(o.id), integer(o.drafting.inspection)});
    add_drafting_preferences(out, o);
}

bool check_drawing_record(Check& c, const Record& r)
{
    switch (r.kind->kind) {
    case Kind::assorted_parts: return check_assorted_parts(c, r);
    case Kind::assorted_string: return check_assorted_string(c, r);
    case Kind::dim_inspection: return check_dim_inspection(c, r);
    case Kind::drawing: return check_drawing(c, r);
    case Kind::drawing_sheet: return check_sheet(c, r);
    case Kind::member_view: return check_member_view(c, r);
    case Kind::section_view: return check_section_view(c, r);
    default: return check_view_display(c, r);
    }
}

bool late_drawing(Check& c, const Record& r)
{
    if (r.kind->kind == Kind::assorted_parts) return late_assorted_parts(c, r);
    if (r.kind->kind == Kind::member_view) return late_member_view(c, r);
    if (r.kind->kind == Kind::section_view) return late_section_view(c, r);
    const Object& o = c.out->objects[c.object_of_id.at(field(r, "id").integer)];
    if (o.name.empty()) return fail(c, "a drawing without a name");
    return c.drawing_names.insert(o.name).second ||
           fail(c, "a second drawing named \"" + o.name + "\"");
}

} // namespace nx::qprt

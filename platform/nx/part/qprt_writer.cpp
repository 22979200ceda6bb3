#include "platform/kernel/kernel_ki.h"
#include "platform/kernel/kernel_solids.h"
#include "platform/kernel/kernel_tokens.h"
#include "platform/nx/core/curve_rules.h"
#include "platform/nx/core/kernel_labels.h"
#include "platform/nx/core/part_settings.h"
#include "platform/nx/core/rules.h"
#include "platform/nx/nx_tokens.h"
#include "platform/nx/nx_types.h"
#include "platform/nx/nx_uf_notes.h"
#include "platform/nx/nx_uf_wave.h"
#include "platform/nx/part/arrangements.h"
#include "platform/nx/part/occurrence_data.h"
#include "platform/nx/part/qprt_drawings.h"
#include "platform/nx/part/qprt_format.h"
#include "platform/nx/part/qprt_io.h"
#include "platform/nx/part/qprt_sketches.h"
#include "platform/nx/part/qprt_symbol_records.h"
#include "platform/nx/part/qprt_view_records.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <set>

namespace nx::qprt {
namespace {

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

} // namespace

std::string attribute_lexeme(const Attribute& a)
{
    switch (a.type) {
    case UF_ATTR_integer: return std::to_string(a.integer);
    case UF_ATTR_real: return format_real(a.real);
    case UF_ATTR_time: return std::to_string(a.time[0]) + "," + std::to_string(a.time[1]);
    case UF_ATTR_string:
    case UF_ATTR_reference: return quote(a.text);
    default: return "null";
    }
}

namespace {

void add_attributes(std::string* out, int owner, const Attribute_List& attributes)
{
    for (const Attribute& a : attributes)
        add_record(out, Kind::attribute,
                   {integer(owner), text(a.title), integer(a.type), integer(a.index),
                    text(attribute_lexeme(a)), integer(a.locked ? 1 : 0)});
}

bool is_body(const Object& o)
{
    return o.type == UF_solid_type && o.subtype == UF_solid_body_subtype;
}

// A body's kernel body as transmit text and its kernel type; false when the kernel cannot write
// it.
bool body_text(const Object& o, std::string* text, int* type)
{
    int ifail = 0;
    *type = 0;
    if (o.kernel_body != 0) ENBYTY(&o.kernel_body, type, &ifail);
    return ifail == 0 && (*type == KI_body_solid || *type == KI_body_sheet) &&
           kernel_transmit_text(1, &o.kernel_body, text) == 0;
}

// The labels each body's kernel body holds, by body tag and subtype (a face or edge object is
// written as alive only when its body still holds its label, else as consumed, so that the file
// always reads back).
using Held_Labels = std::map<std::pair<tag_t, int>, std::set<int>>;

// A body whose faces (edges) the kernel does not give keeps no records of them (written as
// consumed, their labels would refuse the file).
void add_held(Held_Labels* held, int definition, const Object& body, int subtype, int cls)
{
    std::vector<int> entities;
    if (kernel_topology(body.kernel_body, cls, &entities) != 0) return;
    std::set<int>& labels = (*held)[{body.tag, subtype}];
    for (int entity : entities) {
        int label = 0;
        if (read_label(definition, entity, &label) == 0 && label > 0) labels.insert(label);
    }
}

Held_Labels held_labels(Store& store, const std::vector<const Object*>& objects)
{
    Held_Labels held;
    std::set<tag_t> bodies;
    for (const Object* o : objects)
        if (o->type == UF_solid_type && o->subtype != UF_solid_body_subtype) bodies.insert(o->body);
    int definition = 0;
    if (bodies.empty() || label_definition(&definition) != 0) return held;
    for (tag_t t : bodies)
        if (const Object* body = alive_object(store, t); body != nullptr && is_body(*body)) {
            add_held(&held, definition, *body, UF_solid_face_subtype, KI_class_face);
            add_held(&held, definition, *body, UF_solid_edge_subtype, KI_class_edge);
        }
    return held;
}

// Whether the body of a face or edge object is written and holds its label.
bool label_held(const Held_Labels& held, const Object& o)
{
    const auto it = held.find({o.body, o.subtype});
    return it != held.end() && it->second.count(o.label) != 0;
}

bool written(const Held_Labels& held, const Object& o)
{
    if (o.type == UF_sketch_type && !o.sketch.placed) return false; // still being made
    // An assembly-context transform is session state: a linked body keeps its placement.
    if (o.type == UF_smart_object_type && o.subtype == NX_xform_subtype) return false;
    if (o.type != UF_solid_type || o.subtype == UF_solid_body_subtype) return true;
    // A face or edge goes with its written body, consumed when the body lacks its label.
    return held.count({o.body, o.subtype}) != 0;
}

// A face's or edge's record; consumed (the optional flag) when its body does not hold its label.
void add_topology(std::string* out, Store& store, const Held_Labels& held, const Object& o)
{
    const Object* body = find_object(store, o.body);
    const bool consumed = !label_held(held, o);
    add_record(out, o.subtype == UF_solid_face_subtype ? Kind::face : Kind::edge,
               {integer(o.id), integer(body == nullptr ? 0 : body->id), integer(o.label),
                integer(consumed ? 1 : 0)});
}

// A body's record (sheet or solid, with its transmit text) and its density.
void add_body(std::string* out, const Object& o)
{
    if (!is_body(o)) return;
    std::string body;
    int type = 0;
    if (!body_text(o, &body, &type)) return;
    add_record(out, type == KI_body_solid ? Kind::solid : Kind::sheet, {integer(o.id), text(body)});
    if (o.density_units != 0)
        add_record(out, Kind::density,
                   {integer(o.id), reals(&o.density, 1), integer(o.density_units)});
}

// The record of an arc, conic, spline, B-surface, plane or body.
void add_curve_or_surface(std::string* out, Store& store, const Object& o)
{
    const double* v = o.values.data();
    const Object* m = find_object(store, o.reference);
    const long long matrix = m == nullptr ? 0 : m->id;
    if (o.type == UF_circle_type)
        add_record(out, Kind::arc,
                   {integer(o.id), integer(matrix), reals(v, 2), reals(v + 2, 3), reals(v + 5, 1)});
    if (o.type == UF_conic_type)
        add_record(out, Kind::conic,
                   {integer(o.id), integer(o.subtype), integer(matrix), reals(v, 1),
                    reals(v + 1, 2), reals(v + 3, 3), reals(v + 6, 2)});
    if (o.type == UF_spline_type) {
        const Spline_View s = spline_view(o.values);
        add_record(out, Kind::spline,
                   {integer(o.id), integer(s.order), reals(v + 2, 2),
                    reals(s.knots, s.count + s.order), reals(s.poles, s.count * pole_values)});
    }
    if (o.type == UF_bsurf_type) {
        const int nu = static_cast<int>(v[0]), nv = static_cast<int>(v[1]);
        const int ou = static_cast<int>(v[2]), ov = static_cast<int>(v[3]);
        const double* ku = v + bsurf_header_count;
        const int counts[2] = {nu, nv}, orders[2] = {ou, ov};
        add_record(out, Kind::bsurf,
                   {integer(o.id), integers(counts, 2), integers(orders, 2), reals(ku, nu + ou),
                    reals(ku + nu + ou, nv + ov),
                    reals(ku + nu + ou + nv + ov, nu * nv * pole_values)});
    }
    if (o.type == UF_plane_type)
        add_record(out, Kind::plane, {integer(o.id), reals(v, 3), reals(v + 3, 3)});
    if (o.type == UF_solid_type) add_body(out, o);
}

// The record that makes the object: its kind, its id, its values, its reference.
void add_geometry(std::string* out, Store& store, const Object& o)
{
    const double* v = o.values.data();
    if (o.type == UF_point_type) add_record(out, Kind::point, {integer(o.id), reals(v, 3)});
    if (o.type == UF_line_type)
        add_record(out, Kind::line, {integer(o.id), reals(v, 3), reals(v + 3, 3)});
    if (o.type == NX_matrix_type) add_record(out, Kind::matrix, {integer(o.id), reals(v, 9)});
    if (o.type == UF_datum_axis_type)
        add_record(out, Kind::daxis, {integer(o.id), reals(v, 3), reals(v + 3, 3)});
    if (o.type == UF_coordinate_system_type) {
        const Object* m = find_object(store, o.reference);
        add_record(out, Kind::csys,
                   {integer(o.id), reals(v, 3), integer(m == nullptr ? 0 : m->id)});
    }
    add_curve_or_surface(out, store, o);
}

// An alive object, or a face or edge a feature consumed (kept with its body): what the file keeps.
const Object* saved_object(Store& store, tag_t tag)
{
    const Object* o = find_object(store, tag);
    if (o == nullptr) return nullptr;
    if (o->status == UF_OBJ_ALIVE) return o;
    return o->status == NX_OBJ_CONSUMED && is_topology(*o) ? o : nullptr;
}

// The ids of the alive objects of the list.
Value alive_ids(Store& store, const std::vector<tag_t>& tags)
{
    Value value;
    for (tag_t t : tags)
        if (const Object* o = alive_object(store, t)) value.integers.push_back(o->id);
    return value;
}

// The ids of the alive objects that are no occurrences (never written, their ids not kept).
Value alive_own_ids(Store& store, const std::vector<tag_t>& tags)
{
    Value value;
    for (tag_t t : tags)
        if (const Object* o = alive_object(store, t); o != nullptr && !o->occurrence)
            value.integers.push_back(o->id);
    return value;
}

Value integers_of(const std::vector<int>& values)
{
    Value value;
    value.integers.assign(values.begin(), values.end());
    return value;
}

std::string joined_lines(const std::vector<std::string>& lines)
{
    std::string text;
    for (size_t i = 0; i < lines.size(); ++i) (text += i ? "\n" : "") += lines[i];
    return text;
}

// "<file_id>:<id>" of an alive object of a loaded part, or "".
std::string handle_text(Store& store, tag_t tag)
{
    const Object* o = alive_object(store, tag);
    const Part* part = o == nullptr ? nullptr : find_part(store, o->part);
    return part == nullptr ? std::string() : part->file_id + ":" + std::to_string(o->id);
}

// The id of an instance's alive master of the same part, else 0 (no instance).
int master_id(Store& store, const Object& feature)
{
    const Object* m = alive_object(store, feature.master);
    return m != nullptr && m->part == feature.part ? m->id : 0;
}

// What a modelling feature is applied again from; its texts one a line.
void add_feature_model(std::string* out, Store& store, const Object& o)
{
    std::string texts;
    for (size_t i = 0; i < o.model.texts.size(); ++i)
        texts += (i == 0 ? "" : "\n") + o.model.texts[i];
    add_record(out, Kind::feature_model,
               {integer(o.id), text(o.text), integer(o.model.sign), text(texts),
                alive_ids(store, o.model.parents), alive_ids(store, o.model.expressions),
                integers(o.model.face_labels), integers(o.model.edge_labels),
                integers(o.model.trim_labels), integer(o.model.trim_option),
                integers(o.model.form_labels), alive_ids(store, o.model.made_parents)});
}

Value sweep_method(Store& store, const Sweep_Method& m)
{
    const Object* o = alive_object(store, m.id);
    return integers(std::vector<int>{m.method, m.inter, o == nullptr ? 0 : o->id});
}

// What a sweep along a path was made from: its strings, methods and settings.
void add_sweep_path(std::string* out, Store& store, const Object& o)
{
    const Sweep_Path& p = o.model.sweep;
    add_record(out, Kind::sweep_path,
               {integer(o.id), integer(p.form), integers(p.guide.counts), integers(p.guide.dirs),
                integers(p.section.counts), integers(p.section.dirs), integers(p.spine.counts),
                integers(p.spine.dirs), sweep_method(store, p.orientation),
                reals(p.orientation.value, 3), sweep_method(store, p.scaling),
                reals(p.scaling.value, 3),
                integers(std::vector<int>{p.alignment, p.interpolation, p.body_type}),
                reals(p.tolerances, 3)});
}

// A mirror set's plane: the id of its alive datum plane, else 0 (none).
int mirror_plane_id(Store& store, const Object& o)
{
    const Object* p = alive_object(store, o.mirror_plane);
    return p != nullptr && p->part == o.part && p->type == UF_datum_plane_type ? p->id : 0;
}

// A feature with its flags, its WAVE link's source (as found, else as its file gave it) and its
// reference parents.
void add_feature(std::string* out, Store& store, const Held_Labels& held, const Object& o)
{
    const Object* body = alive_object(store, o.reference);
    std::string link = handle_text(store, o.link_source);
    if (link.empty()) link = o.link_handle;
    add_record(out, Kind::feature,
               {integer(o.id), text(o.text), alive_ids(store, o.inputs), reals(o.values),
                alive_ids(store, o.links), integer(body == nullptr ? 0 : body->id),
                integer(o.suppressed ? 1 : 0), text(link), integer(o.link_broken ? 1 : 0),
                integer(master_id(store, o)),
                integer(o.boolean == NX_FEATURE_BOOLEAN_NONE ? 0 : o.boolean),
                integer(mirror_plane_id(store, o))});
    for (const Feature_Parent& p : o.parents) {
        const Object* parent = saved_object(store, p.parent);
        if (parent == nullptr || parent->part != o.part || parent->id < 1 ||
            !written(held, *parent))
            continue;
        add_record(out, Kind::feature_parent,
                   {integer(o.id), integer(parent->id), text(p.description)});
    }
    if (o.model.modelled) add_feature_model(out, store, o);
    if (o.model.modelled && o.model.sweep.form != NX_SWEEP_FORM_NONE) add_sweep_path(out, store, o);
}

// The clipping fields of a view record, left out (empty) at a new view's.
void clipping_values(const View_Settings& v, Value* status, Value* distances)
{
    const View_Settings fresh;
    if (std::equal(v.clip_status, v.clip_status + 2, fresh.clip_status) &&
        std::equal(v.clip_distance, v.clip_distance + 2, fresh.clip_distance))
        return;
    *status = integers(v.clip_status, 2);
    *distances = reals(v.clip_distance, 2);
}

// The XY clip and projection fields of a view record, left out (empty) at a new view's.
void projection_values(const View_Settings& v, Value* xy_clip, Value* projection, Value* eye)
{
    const View_Settings fresh;
    if (!std::equal(v.xy_clip, v.xy_clip + 4, fresh.xy_clip)) *xy_clip = reals(v.xy_clip, 4);
    if (v.projection == fresh.projection) return;
    *projection = integer(v.projection);
    *eye = reals(&v.eye_distance, 1);
}

// A model view: its type, orientation and layers, then what differs from a new view's state.
void add_modelview(std::string* out, const Object& o, const double* matrix)
{
    const View_Settings& v = o.view_state;
    const View_Settings fresh;
    Value centre, size, display, clipping, distances;
    if (!std::equal(v.centre, v.centre + 3, fresh.centre)) centre = reals(v.centre, 3);
    if (v.size != fresh.size) size = reals(&v.size, 1);
    if (!std::equal(v.display, v.display + NX_VIEW_DISPLAY_VALUE_COUNT, fresh.display))
        display = integers(v.display, NX_VIEW_DISPLAY_VALUE_COUNT);
    clipping_values(v, &clipping, &distances);
    Value xy_clip, projection, eye;
    projection_values(v, &xy_clip, &projection, &eye);
    add_record(out, Kind::modelview,
               {integer(o.id), integer(o.view_type), reals(matrix, 9), integers(o.layers), centre,
                size, display, clipping, distances, xy_clip, projection, eye});
}

// Components, explosions and model views.
void add_assembly_or_view(std::string* out, const Object& o)
{
    const double* v = o.values.data();
    if (o.type == NX_instance_type)
        add_record(out, Kind::component,
                   {integer(o.id), text(o.child_file), text(o.refset_name), text(o.instance_name),
                    reals(v, 3), reals(v + 3, 9), integer(o.display.layer),
                    integer(o.display.color), integer(o.display.blank), integer(o.layer_option)});
    if (o.type == NX_explosion_type) add_record(out, Kind::explosion, {integer(o.id)});
    // A view's orientation as it holds it (a view made without one: the identity).
    static const double identity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    if (o.type == UF_view_type) add_modelview(out, o, o.values.size() == 9 ? v : identity);
}

// A drawing pattern, with the drawing of its part it is on.
void add_pattern(std::string* out, Store& store, const Object& o)
{
    if (o.values.size() != NX_PATTERN_PARAMETER_COUNT) return;
    const Object* drawing = alive_object(store, o.pattern_drawing);
    const bool on_drawing = drawing != nullptr && drawing->part == o.part;
    add_record(out, Kind::pattern,
               {integer(o.id), text(o.pattern_file), integer(o.pattern_mode),
                reals(o.values.data(), NX_PATTERN_PARAMETER_COUNT),
                integers(o.pattern_display, NX_PATTERN_DISPLAY_VALUES),
                integer(on_drawing ? drawing->id : 0)});
}

// A layout: its alive views, its work view and whether it is its part's current one.
void add_layout(std::string* out, Store& store, const Object& o)
{
    const Object* work = alive_object(store, o.reference);
    const Part* part = find_part(store, o.part);
    add_record(out, Kind::layout,
               {integer(o.id), alive_ids(store, o.links), integer(work == nullptr ? 0 : work->id),
                integer(part != nullptr && part->layout == o.tag ? 1 : 0)});
}

// An arrangement: the alive components it places with their placements, and whether it is its
// part's active one.
void add_arrangement(std::string* out, Store& store, const Object& o)
{
    Value components, placements;
    for (size_t i = 0; i < o.links.size(); ++i) {
        const Object* component = alive_object(store, o.links[i]);
        const size_t from = i * assembly::placement_values;
        if (component == nullptr || component->part != o.part ||
            o.values.size() < from + assembly::placement_values)
            continue;
        components.integers.push_back(component->id);
        placements.reals.insert(placements.reals.end(), o.values.begin() + static_cast<long>(from),
                                o.values.begin() + static_cast<long>(from) +
                                    assembly::placement_values);
    }
    const Part* part = find_part(store, o.part);
    add_record(out, Kind::arrangement,
               {integer(o.id), components, placements,
                integer(part != nullptr && part->active_arrangement == o.tag ? 1 : 0)});
}

// What refers an object to others of its part: its view dependence, its erasures and edits in
// views, its promotion.
void add_references(std::string* out, Store& store, const Object& o)
{
    const Object* view = alive_object(store, o.view);
    if (view != nullptr && view->part == o.part)
        add_record(out, Kind::view_dependent, {integer(o.id), integer(view->id)});
    for (const View_Edit& e : o.view_edits) {
        const Object* edit_view = alive_object(store, e.view);
        if (edit_view == nullptr || edit_view->part != o.part) continue; // its view is gone
        if (e.erased)
            add_record(out, Kind::view_erased, {integer(o.id), integer(edit_view->id)});
        else
            add_record(out, Kind::view_edit,
                       {integer(o.id), integer(edit_view->id),
                        reals(std::vector<double>{e.start, e.end}), integer(e.color),
                        integer(e.font), integer(e.width)});
    }
    const Object* component = alive_object(store, o.promotion_component);
    if (component != nullptr && component->part == o.part)
        add_record(out, Kind::promotion,
                   {integer(o.id), integer(component->id), integer(o.promoted_id)});
}

// The ids of a facet model's face tags, one a facet face; none unless every face is still a
// written face of the saved solid (a list with a gap would give later faces the wrong ids).
Value face_tag_ids(Store& store, const Held_Labels& held, const Object& model, const Object* solid)
{
    Value value;
    if (solid == nullptr || model.links.size() != static_cast<size_t>(model.facet_faces))
        return value;
    for (tag_t t : model.links) {
        const Object* face = alive_object(store, t);
        if (face == nullptr || face->body != solid->tag || !label_held(held, *face)) return Value();
        value.integers.push_back(face->id);
    }
    return value;
}

void add_facet_model(std::string* out, Store& store, const Held_Labels& held, const Object& o)
{
    const Object* solid = alive_object(store, o.facet_solid);
    if (solid != nullptr && solid->part != o.part) solid = nullptr;
    add_record(out, Kind::facet_model,
               {integer(o.id), integer(o.finished ? 1 : 0),
                integer(solid != nullptr ? solid->id : 0), integer(o.facet_faces),
                face_tag_ids(store, held, o, solid)});
    for (const Facet& f : o.facets)
        add_record(out, Kind::facet,
                   {integer(o.id), reals(f.vertices), reals(f.normals), integers_of(f.adjacencies),
                    integer(o.facet_faces > 0 ? f.face : 0)});
}

// The id of an object of the part that is written, else 0 (a face or edge its body lost).
long long written_id(Store& store, const Held_Labels& held, const Object& owner, tag_t t)
{
    const Object* o = saved_object(store, t);
    return o != nullptr && o->part == owner.part && o->id > 0 && written(held, *o) ? o->id : 0;
}

// What a blend, face blend or chamfer answers a history reader beside its feature_model: a made
// blend's edges are its reference parents and its points its texts, so only a blend as data
// writes them.
void add_form_data(std::string* out, Store& store, const Held_Labels& held, const Object& o)
{
    const Form_Data& d = o.form_data;
    if (!d.kept) return;
    const std::string* t = d.chamfer_texts;
    add_record(out, Kind::form_data,
               {integer(o.id), integer(d.flag), integers(d.options, NX_EDGE_BLEND_OPTION_COUNT),
                reals(&d.tolerance, 1), text(o.model.modelled ? "" : d.radius), integer(d.subtype),
                text(t[0]), text(t[1]), text(t[2])});
    for (size_t i = 0; i < d.edges.size(); ++i) {
        const Blend_Edge& e = d.edges[i];
        add_record(out, Kind::blend_edge,
                   {integer(o.id), integer(written_id(store, held, o, e.edge)),
                    integer(written_id(store, held, o, e.cliff_edge)), text(e.first_text),
                    text(e.second_text)});
        for (const Blend_Point& p : e.points)
            add_record(out, Kind::blend_point,
                       {integer(o.id), integer(static_cast<long long>(i)), text(p.radius),
                        reals(&p.parameter, 1)});
    }
}

// What a scale or instance set as data answers a history reader.
void add_transform_data(std::string* out, Store& store, const Held_Labels& held, const Object& o)
{
    const Transform_Data& d = o.transform_data;
    if (!d.kept || o.model.modelled) return;
    std::vector<Value> values = {integer(o.id),
                                 integer(d.type),
                                 integer(written_id(store, held, o, d.point)),
                                 integer(written_id(store, held, o, d.direction)),
                                 integer(written_id(store, held, o, d.csys)),
                                 integer(d.absent)};
    for (size_t k = 0; k < 4; ++k) values.push_back(text(k < d.texts.size() ? d.texts[k] : ""));
    add_record(out, Kind::transform_data, std::move(values));
}

// What a placed feature as data answers a history reader: its texts one a line.
void add_placed_parms(std::string* out, const Object& o)
{
    const Placed_Parms& d = o.placed_parms;
    if (!d.kept) return;
    Value given;
    for (int g : d.given) given.integers.push_back(g);
    std::string texts;
    for (size_t i = 0; i < d.texts.size(); ++i) texts += (i == 0 ? "" : "\n") + d.texts[i];
    add_record(out, Kind::placed_parms, {integer(o.id), integer(d.through), given, text(texts)});
}

// A smart container with its written members.
void add_smart_container(std::string* out, Store& store, const Held_Labels& held, const Object& o)
{
    Value members;
    for (tag_t t : o.links)
        if (const long long id = written_id(store, held, o, t); id != 0)
            members.integers.push_back(id);
    add_record(out, Kind::smart_container,
               {integer(o.id), integer(o.subtype), integer(o.rule_count), members});
}

// Features, facet models, groups, expressions, font tables and notes, with their parts.
void add_composite(std::string* out, Store& store, const Held_Labels& held, const Object& o)
{
    if (o.type == UF_feature_type) add_feature(out, store, held, o);
    if (o.type == UF_feature_type) add_form_data(out, store, held, o);
    if (o.type == UF_feature_type) add_transform_data(out, store, held, o);
    if (o.type == UF_feature_type)
        add_face_operation_data(out, o, [&](tag_t t) { return written_id(store, held, o, t); });
    if (o.type == UF_feature_type) add_placed_parms(out, o);
    if (o.type == UF_smart_container_type) add_smart_container(out, store, held, o);
    if (o.type == UF_faceted_model_type) add_facet_model(out, store, held, o);
    if (o.type == UF_group_type) // its occurrence members by key (occurrence_data.cpp)
        add_record(out, Kind::group, {integer(o.id), alive_own_ids(store, o.links)});
    if (o.type == UF_reference_set_type &&
        o.values.size() == NX_REFSET_ORIGIN_VALUES + NX_REFSET_MATRIX_VALUES)
        add_record(out, Kind::refset,
                   {integer(o.id), reals(o.values.data(), NX_REFSET_ORIGIN_VALUES),
                    reals(o.values.data() + NX_REFSET_ORIGIN_VALUES, NX_REFSET_MATRIX_VALUES),
                    alive_ids(store, o.links), integer(o.subtype)});
    if (o.type == UF_layer_category_type)
        add_record(out, Kind::layer_category,
                   {integer(o.id), text(o.text), text(o.description), integers_of(o.layers)});
    if (o.type == NX_expression_type)
        add_record(
            out, Kind::expression,
            {integer(o.id), text(o.text), reals(o.values), text(o.group), text(o.expression_type)});
    if (o.type == UF_font_table_type) {
        add_record(out, Kind::font_table, {integer(o.id)});
        for (const std::string& name : o.fonts)
            add_record(out, Kind::font, {integer(o.id), text(name)});
    }
    if (o.type == UF_drafting_entity_type && o.subtype == UF_draft_note_subtype) {
        add_record(out, Kind::note, {integer(o.id)});
        for (const Note_Text& t : o.texts)
            add_record(
                out, Kind::note_text,
                {integer(o.id), integer(t.type), integer(t.font), reals(t.origin, 3),
                 reals(&t.size, 1), reals(&t.height, 1), reals(&t.gap, 1),
                 reals(&t.line_spacing, 1), text(joined_lines(t.lines)),
                 t.angle != 0 ? reals(&t.angle, 1) : Value(),
                 t.aspect_ratio != NX_NOTE_DEFAULT_ASPECT ? reals(&t.aspect_ratio, 1) : Value(),
                 integer(t.text_mode)});
    }
}

// Datum planes, trace lines and PMI objects without data (a drafting entity of the note
// subtype is its note record's).
void add_datum_or_pmi(std::string* out, Store& store, const Object& o)
{
    const double* v = o.values.data();
    if (o.type == UF_datum_plane_type)
        add_record(out, Kind::dplane,
                   {integer(o.id), reals(v, 3), reals(v + 3, 3), reals(v + 6, 1)});
    if (o.type == UF_traceline_type) {
        const Object* shape = find_object(store, o.reference);
        add_record(out, Kind::traceline,
                   {integer(o.id), integer(shape == nullptr ? 0 : shape->id)});
    }
    const bool note = o.type == UF_drafting_entity_type && o.subtype == UF_draft_note_subtype;
    // One made from loose pieces is its assorted_parts record, an associative one its dimension
    // record, a label or GD&T symbol its own (qprt_drawing_records.cpp).
    // A tabular note and its sections are their tabular records (qprt_symbol_records.cpp).
    if (!note && !o.drafting.assorted && !o.drafting.label.made && !o.drafting.crosshatch.made &&
        !o.drafting.symbol.made && o.drafting.associations.empty() && !tabular_records_object(o) &&
        !is_smart_model_instance(o) && valid_pmi_object(o.type, o.subtype))
        add_record(out, Kind::pmi_object, {integer(o.id), integer(o.type), integer(o.subtype)});
}

void add_object(std::string* out, Store& store, const Held_Labels& held, const Object& o)
{
    if (is_topology(o)) add_topology(out, store, held, o);
    add_geometry(out, store, o);
    add_datum_or_pmi(out, store, o);
    add_composite(out, store, held, o);
    add_assembly_or_view(out, o);
    if (o.type == NX_layout_type) add_layout(out, store, o);
    if (o.type == NX_arrangement_type) add_arrangement(out, store, o);
    add_drawing_records(out, store, o);
    // An associative dimension's record makes it: before what refers to it.
    add_dimension_records(out, o, [&](tag_t t) { return written_id(store, held, o, t); });
    add_label_records(out, o, [&](tag_t t) { return written_id(store, held, o, t); });
    add_crosshatch_record(out, o, [&](tag_t t) { return written_id(store, held, o, t); });
    // A symbol's or tabular note's record makes it: before its preferences.
    add_symbol_records(out, o);
    add_smart_instance_records(out, store, o,
                               [&](tag_t t) { return written_id(store, held, o, t); });
    add_tabular_records(out, store, o, [&](tag_t t) { return written_id(store, held, o, t); });
    add_drafting_records(out, store, o);
    add_view_records(out, store, o);
    add_section_symbol_record(out, o);
    add_explosion_records(out, store, o);
    if (o.type == UF_pattern_type) add_pattern(out, store, o);
    add_section_records(out, store, o, [&](tag_t t) { return written_id(store, held, o, t); });
    add_sketch_records(out, store, o);
    add_gdt_records(out, store, o, [&](tag_t t) { return written_id(store, held, o, t); });
    add_pmi_records(out, o, [&](tag_t t) { return written_id(store, held, o, t); });
    add_association_records(out, o, [&](tag_t t) { return written_id(store, held, o, t); });
    const Nx_Type_Entry* entry = nx_find_type(o.type, o.subtype);
    if (entry != nullptr && entry->displayable) {
        const Display& d = o.display;
        add_record(out, Kind::display,
                   {integer(o.id), integer(d.layer), integer(d.color), integer(d.blank),
                    integer(d.font), integer(d.width), integer(o.translucency)});
    }
    if (!o.name.empty()) add_record(out, Kind::name, {integer(o.id), text(o.name)});
    add_attributes(out, o.id, o.attributes);
    add_boolean_attribute_records(out, o);
    add_references(out, store, o);
}

void add_palette(std::string* out, const std::vector<Colour>& palette)
{
    const std::vector<Colour>& ours = default_palette();
    for (size_t n = 0; n < palette.size(); ++n)
        if (!same_colour(palette[n], ours[n]))
            add_record(out, Kind::color,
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
        add_record(out, Kind::settings,
                   {integers(s.display_parameters), integer(s.gdt_standard),
                    integer(s.gdt_edge_selection), integer(s.work_layer), integer(c.color),
                    integer(c.font), integer(c.width)});
    const View_Settings& v = s.work_view;
    if (!same_view(v, fresh.work_view)) {
        Value clipping, distances, xy_clip, projection, eye;
        clipping_values(v, &clipping, &distances);
        projection_values(v, &xy_clip, &projection, &eye);
        add_record(out, Kind::view,
                   {reals(v.matrix, 9), reals(v.centre, 3), reals(&v.size, 1),
                    integers(v.display, NX_VIEW_DISPLAY_VALUE_COUNT), clipping, distances, xy_clip,
                    projection, eye});
    }
    const Drafting_Preferences& d = s.drafting;
    if (!same_drafting(d, fresh.drafting))
        add_record(out, Kind::drafting,
                   {integers(d.integers), reals(d.reals), text(d.radius_symbol),
                    text(d.diameter_symbol), integers(d.text_integers), reals(d.text_reals)});
    for (const auto& [layer, status] : s.layer_status)
        add_record(out, Kind::layer, {integer(layer), integer(status)});
    for (const auto& [key, width] : c.widths)
        add_record(out, Kind::create_width,
                   {integer(key.first), integer(key.second), integer(width)});
    add_palette(out, s.palette);
}

} // namespace

std::string part_text(Store& store, const Part& part)
{
    std::vector<const Object*> alive; // with the faces and edges features consumed
    for (tag_t tag : part.objects)
        if (const Object* o = saved_object(store, tag); o != nullptr && !o->occurrence)
            alive.push_back(o);
    // A custom symbol's components (out of the creation order) follow the part's objects, after
    // the matrices their arcs and conics lie in; its symbol_components record makes them its own
    // again.
    for (size_t i = 0, n = alive.size(); i < n; ++i)
        if (alive[i]->type == UF_drafting_entity_type)
            for (tag_t m : alive[i]->table.members)
                if (const Object* o = alive_object(store, m)) alive.push_back(o);
    const Held_Labels held = held_labels(store, alive);
    std::erase_if(alive,
                  [&](const Object* o) { return !written(held, *o) || !gdt_written(store, *o); });
    std::string out;
    add_record(&out, Kind::header, {integer(format_version)});
    add_record(&out, Kind::part,
               {text(part.file_id), integer(part.units), reals(&part.tolerance, 1), integer(0),
                integer(part.next_id), integer(static_cast<long long>(alive.size()))});
    add_settings(&out, part.settings, part.units);
    add_pmi_numbering_record(&out, part);
    if (const Object* self = find_object(store, part.tag))
        add_attributes(&out, 0, self->attributes);
    for (const Object* o : alive) add_object(&out, store, held, *o);
    add_feature_order(&out, store, part);
    const Object* wcs = alive_object(store, part.wcs);
    if (wcs != nullptr && part.wcs != part.own_csys)
        add_record(&out, Kind::wcs, {integer(wcs->id)});
    out += occurrence_records_text(store, part);
    return out;
}

int check_bodies(Store& store, const Part& part)
{
    for (tag_t tag : part.objects) {
        const Object* o = alive_object(store, tag);
        std::string body;
        int type = 0;
        if (o != nullptr && is_body(*o) && !o->occurrence && !body_text(*o, &body, &type))
            return NX_status_file_write;
    }
    return 0;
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

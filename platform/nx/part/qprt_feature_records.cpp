// The feature_model record: what a modelling feature is applied again from, checked once every
// object is read (its parents and expressions may be written after it).
#include "platform/nx/part/qprt_check.h"

#include "platform/nx/core/placed_rules.h"
#include "platform/nx/core/rules.h"
#include "platform/nx/core/sweep_rules.h"
#include "platform/nx/nx_uf_body_features.h"
#include "platform/nx/nx_uf_form_parms.h"

#include <algorithm>
#include <cmath>

namespace nx::qprt {

namespace {

constexpr const char* modelling_kinds[] = {
    NX_FEATURE_BLOCK,      NX_FEATURE_CYLINDER,      NX_FEATURE_CONE,        NX_FEATURE_SPHERE,
    NX_FEATURE_REVOLUTION, NX_FEATURE_BOOLEAN,       NX_FEATURE_PATCH,       NX_FEATURE_TRIM,
    NX_FEATURE_THICKEN,    NX_FEATURE_BLEND,         NX_FEATURE_CHAMFER,     NX_FEATURE_TAPER,
    NX_FEATURE_HOLLOW,     NX_FEATURE_OFFSET,        NX_FEATURE_LINKED_BODY, NX_FEATURE_SCALE,
    NX_FEATURE_MIRROR,     NX_FEATURE_CIRCULAR_ISET, NX_FEATURE_LINEAR_ISET, NX_FEATURE_SKIN,
    NX_FEATURE_FLANGE};
constexpr const char* form_kinds[] = {NX_FEATURE_BLEND,  NX_FEATURE_CHAMFER, NX_FEATURE_TAPER,
                                      NX_FEATURE_HOLLOW, NX_FEATURE_OFFSET,  NX_FEATURE_FLANGE};
// A taper keeps its origin and unit direction; a unit length within this.
constexpr size_t taper_values = 6;
constexpr double unit_tolerance = 1e-9;

bool form_kind(const std::string& kind)
{
    return std::any_of(std::begin(form_kinds), std::end(form_kinds),
                       [&kind](const char* k) { return kind == k; });
}

bool modelling_kind(const std::string& kind)
{
    return placed_rule_of(kind) != nullptr ||
           std::any_of(std::begin(modelling_kinds), std::end(modelling_kinds),
                       [&kind](const char* k) { return kind == k; });
}

// A placed feature: its kind's texts and sign, its body first among its inputs, a frame of
// location, unit direction and a unit length direction square to it.
bool placed_valid(Check& c, const Object& f, const Feature_Model& m)
{
    const Placed_Rule* k = placed_rule_of(f.text);
    if (k == nullptr) return true;
    if (m.texts.size() != k->text_count || m.sign != k->sign)
        return fail(c, "a placed feature with other texts or sign than its kind's");
    const auto it = f.inputs.empty() ? c.object_of_id.end()
                                     : c.object_of_id.find(static_cast<long long>(f.inputs[0]));
    if (it == c.object_of_id.end() || c.out->objects[it->second].type != UF_solid_type ||
        c.out->objects[it->second].subtype != UF_solid_body_subtype)
        return fail(c, "a placed feature without its body");
    const std::vector<double>& v = f.values;
    if (v.size() != placed_value_count) return fail(c, "a placed feature without its frame");
    // Unit and square within this, as made.
    constexpr double frame_tolerance = 1e-9;
    const double zz = v[3] * v[3] + v[4] * v[4] + v[5] * v[5];
    const double xx = v[6] * v[6] + v[7] * v[7] + v[8] * v[8];
    const double zx = v[3] * v[6] + v[4] * v[7] + v[5] * v[8];
    if (!(std::fabs(zz - 1) < frame_tolerance && std::fabs(xx - 1) < frame_tolerance &&
          std::fabs(zx) < frame_tolerance) ||
        !std::isfinite(v[0] + v[1] + v[2]))
        return fail(c, "a placed feature without its frame");
    return true;
}

// The texts, one a line; none for an empty field.
std::vector<std::string> split_lines(const std::string& text)
{
    std::vector<std::string> lines;
    if (text.empty()) return lines;
    size_t start = 0;
    for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
        lines.push_back(text.substr(start, end - start));
    lines.push_back(text.substr(start));
    return lines;
}

// Each id names an object of the type (what: its word); false with the error.
bool ids_of_type(Check& c, const std::vector<long long>& ids, int type, const char* what,
                 std::vector<tag_t>* out)
{
    for (long long id : ids) {
        const auto it = c.object_of_id.find(id);
        if (id < 1 || it == c.object_of_id.end() || c.out->objects[it->second].type != type)
            return fail(c, reference_text(id) + " names no " + what);
        out->push_back(static_cast<tag_t>(id));
    }
    return true;
}

bool labels_valid(const std::vector<long long>& labels, std::vector<int>* out)
{
    for (long long l : labels) {
        if (l < 1 || l > INT32_MAX) return false;
        out->push_back(static_cast<int>(l));
    }
    return true;
}

// The trim of a sweep: labels once each of the faces of its one solid input, the option
// matching their count; a sign of an extrusion combines with that body, a thickened sheet has
// none.
bool trim_valid(Check& c, const Record& r, const Object& f, Feature_Model* m)
{
    const long long option = field(r, "trim_option").integer;
    if (option < NX_SWEEP_TRIM_NONE || option > NX_SWEEP_TRIM_BETWEEN_FACES)
        return fail(c, "bad trim option");
    m->trim_option = static_cast<int>(option);
    std::vector<int> labels;
    if (!labels_valid(field(r, "trim_faces").integers, &labels))
        return fail(c, "bad trim face label");
    for (size_t i = 0; i < labels.size(); ++i)
        if (std::find(labels.begin(), labels.begin() + i, labels[i]) != labels.begin() + i)
            return fail(c, "a trim face twice");
    const size_t wanted = option == NX_SWEEP_TRIM_TO_FACE ? 1 : 2;
    if (option != NX_SWEEP_TRIM_NONE && labels.size() != wanted)
        return fail(c, "the trim option differs from the trim face count");
    int solids = 0;
    for (tag_t t : f.inputs)
        if (const auto it = c.object_of_id.find(static_cast<long long>(t));
            it != c.object_of_id.end() && c.out->objects[it->second].type == UF_solid_type &&
            c.out->objects[it->second].subtype == UF_solid_body_subtype)
            ++solids;
    if (!labels.empty() && (f.text != NX_FEATURE_EXTRUSION || solids != 1))
        return fail(c, "trim faces without one trim body");
    const bool thicken = f.text == NX_FEATURE_THICKEN;
    if ((thicken && m->sign != UF_NULLSIGN) ||
        (f.text == NX_FEATURE_EXTRUSION && m->sign != UF_NULLSIGN && labels.empty()))
        return fail(c, "a feature sign without a body to combine with");
    m->trim_labels = std::move(labels);
    return true;
}

// An edge blend's values: per edge its point count, then its points' parameters in 0..1; its
// texts the default radius and one a point.
bool edge_blend_values(const std::vector<double>& v, size_t edges, size_t texts)
{
    size_t at = 0, points = 0;
    for (size_t e = 0; e < edges; ++e) {
        if (at >= v.size() || !(v[at] >= 0) || v[at] != std::floor(v[at]) ||
            v[at] > static_cast<double>(v.size()))
            return false;
        const size_t n = static_cast<size_t>(v[at++]);
        if (at + n > v.size()) return false;
        for (size_t k = 0; k < n; ++k, ++at)
            if (!(v[at] >= 0 && v[at] <= 1)) return false;
        points += n;
    }
    return at == v.size() && texts == points + 1;
}

// What a form feature keeps, by kind: its values and its count of texts.
bool form_values(const Object& f, size_t targets, size_t texts)
{
    const std::vector<double>& v = f.values;
    if (f.text == NX_FEATURE_BLEND)
        return v.empty() ? texts == 1 : edge_blend_values(v, targets, texts);
    if (f.text == NX_FEATURE_CHAMFER) {
        if (v.size() != 1) return false;
        if (v[0] == NX_CHAMFER_SINGLE_OFFSET) return texts == 1;
        return (v[0] == NX_CHAMFER_DOUBLE_OFFSET || v[0] == NX_CHAMFER_OFFSET_ANGLE) && texts == 2;
    }
    if (f.text == NX_FEATURE_TAPER) {
        if (v.size() != taper_values || texts != 1) return false;
        const double length = std::sqrt(v[3] * v[3] + v[4] * v[4] + v[5] * v[5]);
        return std::isfinite(v[0] + v[1] + v[2]) && std::fabs(length - 1) < unit_tolerance;
    }
    // A flange is swept out of its one attachment face.
    if (f.text == NX_FEATURE_FLANGE) return v.empty() && texts == 1 && targets == 1;
    return v.empty() && texts == 1; // a hollow, a face offset
}

// A form feature's targets: labels once each, of its one input, a solid body; no sign. Any
// other feature has none.
bool form_valid(Check& c, const Record& r, const Object& f, Feature_Model* m)
{
    std::vector<int> labels;
    if (!labels_valid(field(r, "targets").integers, &labels)) return fail(c, "bad target label");
    if (!form_kind(f.text)) {
        if (!labels.empty()) return fail(c, "targets of a feature that is no form feature");
        return true;
    }
    for (size_t i = 0; i < labels.size(); ++i)
        if (std::find(labels.begin(), labels.begin() + i, labels[i]) != labels.begin() + i)
            return fail(c, "a target twice");
    const auto it = f.inputs.size() == 1 ? c.object_of_id.find(static_cast<long long>(f.inputs[0]))
                                         : c.object_of_id.end();
    if (it == c.object_of_id.end() || c.out->objects[it->second].type != UF_solid_type ||
        c.out->objects[it->second].subtype != UF_solid_body_subtype)
        return fail(c, "a form feature without its one body");
    if (labels.empty()) return fail(c, "a form feature without targets");
    if (m->sign != UF_NULLSIGN) return fail(c, "a form feature with a sign");
    if (!form_values(f, labels.size(), m->texts.size()))
        return fail(c, "a form feature whose values or texts do not match its kind");
    m->form_labels = std::move(labels);
    return true;
}

// The format's integers each fit an int.
std::vector<int> ints_of(const std::vector<long long>& values)
{
    return std::vector<int>(values.begin(), values.end());
}

void read_strings(const Record& r, const char* counts, const char* dirs, Sweep_Strings* s)
{
    s->counts = ints_of(field(r, counts).integers);
    s->dirs = ints_of(field(r, dirs).integers);
}

// A method: its kind, interpolation and object (an id of the file or 0), and its values.
bool read_method(Check& c, const Record& r, const char* key, const char* values, Sweep_Method* m)
{
    const std::vector<int> v = ints_of(field(r, key).integers);
    m->method = v[0];
    m->inter = v[1];
    if (v[2] != 0 && c.object_of_id.count(v[2]) == 0)
        return fail(c, reference_text(v[2]) + " names no object");
    m->id = static_cast<tag_t>(v[2]);
    for (int k = 0; k < 3; ++k) m->value[k] = field(r, values).reals[static_cast<size_t>(k)];
    return true;
}

bool curve_type(int type)
{
    return type == UF_line_type || type == UF_circle_type || type == UF_spline_type ||
           type == UF_conic_type;
}

} // namespace

bool late_sweep_path(Check& c, const Record& r)
{
    Object* f = owner_of_type(c, r, UF_feature_type, "feature");
    if (f == nullptr) return false;
    if (!f->model.modelled || (f->text != NX_FEATURE_EXTRUSION && f->text != NX_FEATURE_SKIN))
        return fail(c, "a sweep_path before its feature's feature_model");
    if (f->model.sweep.form != NX_SWEEP_FORM_NONE)
        return fail(c, "a second sweep_path of the feature");
    Sweep_Path p;
    p.form = integer_field(r, "form");
    read_strings(r, "guide", "guide_dirs", &p.guide);
    read_strings(r, "section", "section_dirs", &p.section);
    read_strings(r, "spine", "spine_dirs", &p.spine);
    const std::vector<int> settings = ints_of(field(r, "settings").integers);
    if (!read_method(c, r, "orientation", "orientation_values", &p.orientation) ||
        !read_method(c, r, "scaling", "scaling_values", &p.scaling))
        return false;
    p.alignment = settings[0];
    p.interpolation = settings[1];
    p.body_type = settings[2];
    for (int k = 0; k < 3; ++k)
        p.tolerances[k] = field(r, "tolerances").reals[static_cast<size_t>(k)];
    std::string problem;
    if (check_sweep_path(p, f->inputs.size(), &problem) != 0)
        return fail(c, "bad sweep_path: " + problem);
    for (tag_t t : f->inputs) {
        const auto it = c.object_of_id.find(static_cast<long long>(t));
        if (it == c.object_of_id.end() || !curve_type(c.out->objects[it->second].type))
            return fail(c, "a sweep along a path of " + reference_text(t) + ", no curve");
    }
    if (f->text == NX_FEATURE_SKIN && p.form != NX_SWEEP_FORM_FREE)
        return fail(c, "a SKIN whose sweep_path is no free-form sweep");
    const size_t texts = p.form == NX_SWEEP_FORM_FREE ? 0 : 2;
    if (f->model.texts.size() != texts || f->values.size() != 1 ||
        (f->values[0] != 0 && f->values[0] != 1))
        return fail(c, "a sweep_path whose feature keeps other texts or values");
    f->model.sweep = p;
    return true;
}

bool late_feature_model(Check& c, const Record& r)
{
    Object* f = owner_of_type(c, r, UF_feature_type, "feature");
    if (f == nullptr) return false;
    if (f->model.modelled) return fail(c, "a second feature_model of the feature");
    // What the form_data checks depends on whether the feature is made: the model comes first.
    if (f->form_data.kept) return fail(c, "a feature_model after the feature's form_data");
    const std::string& kind = field(r, "kind").text;
    if (!modelling_kind(kind)) return fail(c, "unknown modelling feature kind \"" + kind + "\"");
    if (kind != f->text) return fail(c, "the kind differs from its feature's");
    const long long sign = field(r, "sign").integer;
    if (sign < UF_NULLSIGN || sign > UF_UNSIGNED) return fail(c, "bad feature sign");
    Feature_Model m;
    m.modelled = true;
    m.sign = static_cast<int>(sign);
    m.texts = split_lines(field(r, "texts").text);
    if (!ids_of_type(c, field(r, "parents").integers, UF_feature_type, "feature", &m.parents) ||
        !ids_of_type(c, field(r, "expressions").integers, NX_expression_type, "expression",
                     &m.expressions))
        return false;
    if (!ids_of_type(c, field(r, "made_parents").integers, UF_feature_type, "feature",
                     &m.made_parents))
        return false;
    m.made_parents_kept = !m.made_parents.empty();
    // A feature applies to features made before it, and stands on them.
    for (const std::vector<tag_t>* list : {&m.parents, &m.made_parents})
        for (tag_t p : *list)
            if (static_cast<int>(p) >= f->id)
                return fail(c, "parent " + reference_text(p) + " made after the feature");
    if (!labels_valid(field(r, "faces").integers, &m.face_labels) ||
        !labels_valid(field(r, "edges").integers, &m.edge_labels))
        return fail(c, "bad face or edge label");
    if (!trim_valid(c, r, *f, &m) || !form_valid(c, r, *f, &m) || !placed_valid(c, *f, m))
        return false;
    // Applied with the values its expressions were saved with.
    for (tag_t e : m.expressions) {
        const Object& exp = c.out->objects[c.object_of_id[static_cast<long long>(e)]];
        m.applied.push_back(exp.values.empty() ? 0 : exp.values[0]);
    }
    // Its body was saved as the feature was last applied.
    m.applied_suppressed = f->suppressed;
    f->model = std::move(m);
    return true;
}

namespace {

// The object of a file id, or null.
const Object* object_of(const Check& c, tag_t id)
{
    const auto it = c.object_of_id.find(id);
    return it == c.object_of_id.end() ? nullptr : &c.out->objects[it->second];
}

bool set_kind(const std::string& kind)
{
    return kind == NX_FEATURE_MIRROR_SET || kind == NX_FEATURE_CIRCULAR_ISET ||
           kind == NX_FEATURE_LINEAR_ISET;
}

// A mirror set's mirrored features (its inputs) and members (its objects): features that are no
// sets, none both.
bool mirror_set_valid(Check& c, const Object& set)
{
    for (const std::vector<tag_t>* ids : {&set.inputs, &set.links})
        for (tag_t id : *ids) {
            const Object* f = object_of(c, id);
            if (f == nullptr || f->type != UF_feature_type || set_kind(f->text))
                return fail(c, reference_text(id) + " names no feature of the mirror set");
        }
    for (tag_t id : set.links)
        if (std::find(set.inputs.begin(), set.inputs.end(), id) != set.inputs.end())
            return fail(c, reference_text(id) + " is both mirrored and a member");
    const Object* plane = object_of(c, set.mirror_plane);
    if (set.mirror_plane != NULL_TAG && (plane == nullptr || plane->type != UF_datum_plane_type))
        return fail(c, reference_text(set.mirror_plane) + " names no datum plane");
    return true;
}

// A member of an instance set (its first input the set) copies one of the features the set
// lists after its body.
bool instance_valid(Check& c, const Object& instance)
{
    if (instance.inputs.empty() || instance.master == NULL_TAG) return true;
    const Object* set = object_of(c, instance.inputs[0]);
    if (set == nullptr || set->type != UF_feature_type ||
        (set->text != NX_FEATURE_CIRCULAR_ISET && set->text != NX_FEATURE_LINEAR_ISET))
        return true;
    if (std::find(set->inputs.begin() + (set->inputs.empty() ? 0 : 1), set->inputs.end(),
                  instance.master) == set->inputs.end())
        return fail(c, reference_text(instance.master) + " is no feature its set lists");
    return true;
}

// A feature set's members (its inputs): features made before it, each once. Made before, so that
// no set holds itself however the sets nest.
bool fset_members_valid(Check& c, const Object& set)
{
    for (size_t i = 0; i < set.inputs.size(); ++i) {
        const tag_t id = set.inputs[i];
        const Object* f = object_of(c, id);
        if (f == nullptr || f->type != UF_feature_type || f->id >= set.id ||
            std::find(set.inputs.begin(), set.inputs.begin() + i, id) != set.inputs.begin() + i)
            return fail(c, reference_text(id) + " names no earlier feature of the feature set");
    }
    return true;
}

} // namespace

bool feature_set_valid(Check& c, const Object& feature)
{
    if (feature.mirror_plane != NULL_TAG && feature.text != NX_FEATURE_MIRROR_SET)
        return fail(c, "a mirror plane of a feature that is no mirror set");
    if (feature.text == NX_FEATURE_SET) return fset_members_valid(c, feature);
    if (feature.text == NX_FEATURE_MIRROR_SET) return mirror_set_valid(c, feature);
    if (feature.text == NX_FEATURE_INSTANCE) return instance_valid(c, feature);
    return true;
}

bool body_features_valid(Check& c)
{
    // A skin is applied as the free-form sweep its sweep_path keeps; without one it could not be
    // built again. Every other kind read as a body is a feature as data, loaded as made.
    for (const Check::Pending& p : c.pending) {
        const Object& f = c.out->objects[p.object];
        if (f.type != UF_feature_type || f.text != NX_FEATURE_SKIN || !f.model.modelled) continue;
        c.line = p.line;
        if (f.model.sweep.form != NX_SWEEP_FORM_FREE)
            return fail(c, "a SKIN feature without its free-form sweep_path");
    }
    return true;
}

namespace {

bool form_reading_kind(const std::string& kind)
{
    return kind == NX_FEATURE_BLEND || kind == NX_FEATURE_FACE_BLEND || kind == NX_FEATURE_CHAMFER;
}

// @0 or an edge of the part; its id into *edge.
bool edge_field(Check& c, const Record& r, const char* key, tag_t* edge)
{
    const long long id = field(r, key).integer;
    *edge = static_cast<tag_t>(id);
    if (id == 0) return true;
    const Object* o = object_of(c, static_cast<tag_t>(id));
    if (id < 1 || o == nullptr || o->type != UF_solid_type || o->subtype != UF_solid_edge_subtype)
        return fail(c, reference_text(id) + " names no edge");
    return true;
}

// The chamfer subtype of the feature: a made chamfer's its own, one as data 1-3; 0 for a blend.
bool form_subtype_valid(const Object& f, long long subtype)
{
    if (f.text != NX_FEATURE_CHAMFER) return subtype == NX_CHAMFER_NONE;
    if (f.model.modelled) return f.values.size() == 1 && subtype == f.values[0];
    return subtype >= NX_CHAMFER_SINGLE_OFFSET && subtype <= NX_CHAMFER_OFFSET_ANGLE;
}

bool late_form_data(Check& c, const Record& r)
{
    Object* f = owner_of_type(c, r, UF_feature_type, "feature");
    if (f == nullptr) return false;
    if (!form_reading_kind(f->text))
        return fail(c, "form_data of a feature that is no blend, face blend or chamfer");
    if (f->form_data.kept) return fail(c, "a second form_data of the feature");
    Form_Data d;
    d.flag = integer_field(r, "flag"); // the format's integers fit an int
    const std::vector<long long>& options = field(r, "options").integers;
    for (size_t k = 0; k < options.size(); ++k) {
        if (options[k] < INT8_MIN || options[k] > INT8_MAX) return fail(c, "bad edge blend option");
        d.options[k] = static_cast<int>(options[k]);
    }
    d.tolerance = field(r, "tolerance").reals[0]; // the format's reals are finite
    d.radius = field(r, "radius").text;
    const char* keys[NX_CHAMFER_TEXT_COUNT] = {"offset1", "offset2", "angle"};
    for (int k = 0; k < NX_CHAMFER_TEXT_COUNT; ++k) d.chamfer_texts[k] = field(r, keys[k]).text;
    for (const std::string* t :
         {&d.radius, &d.chamfer_texts[0], &d.chamfer_texts[1], &d.chamfer_texts[2]})
        if (!fits_expression_buffer(*t)) return fail(c, "a form_data text too long");
    if (!form_subtype_valid(*f, field(r, "subtype").integer))
        return fail(c, "bad chamfer subtype of the form_data");
    d.subtype = static_cast<int>(field(r, "subtype").integer);
    d.kept = true;
    f->form_data = std::move(d);
    return true;
}

// The blend whose edge data the record adds to: a blend with its form_data read.
Object* blend_of(Check& c, const Record& r)
{
    Object* f = owner_of_type(c, r, UF_feature_type, "feature");
    if (f == nullptr) return nullptr;
    if (f->text != NX_FEATURE_BLEND || !f->form_data.kept)
        return fail(c, std::string("a ") + r.kind->word + " before its blend's form_data"), nullptr;
    return f;
}

bool late_blend_edge(Check& c, const Record& r)
{
    Object* f = blend_of(c, r);
    if (f == nullptr) return false;
    Blend_Edge e;
    // @0: a made blend's (its edges are its reference parents), or an edge the file did not keep.
    if (!edge_field(c, r, "edge", &e.edge) || !edge_field(c, r, "cliff", &e.cliff_edge))
        return false;
    if (f->model.modelled && e.edge != NULL_TAG)
        return fail(c, "a made blend's blend_edge names its edge");
    if (f->model.modelled && f->form_data.edges.size() >= f->model.form_labels.size())
        return fail(c, "more blend_edge records than the blend's targets");
    e.first_text = field(r, "first").text;
    e.second_text = field(r, "second").text;
    if (!fits_expression_buffer(e.first_text) || !fits_expression_buffer(e.second_text))
        return fail(c, "a blend_edge text too long");
    f->form_data.edges.push_back(std::move(e));
    return true;
}

bool late_blend_point(Check& c, const Record& r)
{
    Object* f = blend_of(c, r);
    if (f == nullptr) return false;
    if (f->model.modelled) return fail(c, "a blend_point of a made blend");
    const long long edge = field(r, "edge").integer;
    if (edge < 0 || edge >= static_cast<long long>(f->form_data.edges.size()))
        return fail(c, "a blend_point of no blend_edge before it");
    Blend_Point p;
    p.radius = field(r, "radius").text;
    p.parameter = field(r, "parameter").reals[0];
    if (!fits_expression_buffer(p.radius)) return fail(c, "a blend_point text too long");
    if (!(p.parameter >= 0 && p.parameter <= 1)) return fail(c, "bad blend_point parameter");
    f->form_data.edges[static_cast<size_t>(edge)].points.push_back(std::move(p));
    return true;
}

// --- What scales and instance sets as data answer.

// The texts a kind's transform_data holds, and their most characters.
struct Transform_Texts {
    size_t count;
    size_t most;
};

bool transform_texts(const std::string& kind, Transform_Texts* out)
{
    if (kind == NX_FEATURE_SCALE)
        *out = {NX_SCALE_FACTOR_COUNT, NX_SCALE_FACTOR_SIZE - 1};
    else if (kind == NX_FEATURE_CIRCULAR_ISET)
        *out = {3, NX_EXPRESSION_TEXT_MAX};
    else if (kind == NX_FEATURE_LINEAR_ISET)
        *out = {4, NX_EXPRESSION_TEXT_MAX};
    else
        return false;
    return true;
}

// A scale's object: @0 or an object of the part (still its file id).
bool transform_object(Check& c, const Record& r, const char* key, tag_t* object)
{
    const long long id = field(r, key).integer;
    *object = static_cast<tag_t>(id);
    if (id != 0 && (id < 1 || object_of(c, static_cast<tag_t>(id)) == nullptr))
        return fail(c, reference_text(id) + " names no object of the part");
    return true;
}

bool late_transform_data(Check& c, const Record& r)
{
    Object* f = owner_of_type(c, r, UF_feature_type, "feature");
    if (f == nullptr) return false;
    Transform_Texts shape{};
    if (!transform_texts(f->text, &shape) || f->model.modelled)
        return fail(c, "transform_data of a feature that is no scale or instance set as data");
    if (f->transform_data.kept) return fail(c, "a second transform_data of the feature");
    Transform_Data d;
    const bool scale = f->text == NX_FEATURE_SCALE;
    const long long type = field(r, "type").integer, absent = field(r, "absent").integer;
    if (scale ? type < NX_SCALE_UNIFORM || type > NX_SCALE_GENERAL : type != 0)
        return fail(c, "bad transform_data type");
    if (absent < 0 || absent >= (scale ? 1 : 1LL << shape.count))
        return fail(c, "bad transform_data absent texts");
    if (!transform_object(c, r, "point", &d.point) ||
        !transform_object(c, r, "direction", &d.direction) ||
        !transform_object(c, r, "csys", &d.csys))
        return false;
    if (!scale && (d.point != NULL_TAG || d.direction != NULL_TAG || d.csys != NULL_TAG))
        return fail(c, "an instance set's transform_data names objects");
    const char* keys[] = {"first", "second", "third", "fourth"};
    for (size_t k = 0; k < 4; ++k) {
        const std::string& t = field(r, keys[k]).text;
        const bool missing = k >= shape.count || (absent & (1LL << k)) != 0;
        if ((missing && !t.empty()) || t.size() > shape.most)
            return fail(c, "a transform_data text too long or where none is");
        if (k < shape.count) d.texts.push_back(t);
    }
    d.kept = true;
    d.type = static_cast<int>(type);
    d.absent = static_cast<int>(absent);
    f->transform_data = std::move(d);
    return true;
}

// --- What a placed feature as data answers (form_reading/placed_parms.cpp).

// The given flags and texts of the kind's count, a text only where given; false with the error.
bool placed_texts(Check& c, const Record& r, const Placed_Rule& rule, Placed_Parms* d)
{
    for (long long g : field(r, "given").integers) {
        if (g != 0 && g != 1) return fail(c, "a placed_parms given flag not 0 or 1");
        d->given.push_back(static_cast<int>(g));
    }
    d->texts = split_lines(field(r, "texts").text);
    // No placed kind has fewer than two texts, so the empty field never stands for one.
    if (d->given.size() != rule.text_count || d->texts.size() != rule.text_count)
        return fail(c, "a placed_parms whose texts are not its kind's");
    for (size_t k = 0; k < d->texts.size(); ++k) {
        if (!fits_expression_buffer(d->texts[k])) return fail(c, "a placed_parms text too long");
        if (!d->given[k] && !d->texts[k].empty())
            return fail(c, "a placed_parms text that is not given");
    }
    return true;
}

bool late_placed_parms(Check& c, const Record& r)
{
    Object* f = owner_of_type(c, r, UF_feature_type, "feature");
    if (f == nullptr) return false;
    const Placed_Rule* rule = placed_rule_of(f->text);
    if (rule == nullptr) return fail(c, "placed_parms of a feature that is no placed feature");
    if (f->model.modelled) return fail(c, "placed_parms of a made feature");
    if (f->placed_parms.kept) return fail(c, "a second placed_parms of the feature");
    Placed_Parms d;
    if (!placed_texts(c, r, *rule, &d)) return false;
    const long long through = field(r, "through").integer;
    const bool runs_through =
        rule->faces == Placed_Faces::through || rule->faces == Placed_Faces::ends;
    if (through != 0 && (through != 1 || !runs_through))
        return fail(c, "a bad placed_parms through flag");
    d.through = static_cast<int>(through);
    d.kept = true;
    f->placed_parms = std::move(d);
    return true;
}

} // namespace

bool late_form_record(Check& c, const Record& r)
{
    switch (r.kind->kind) {
    case Kind::placed_parms: return late_placed_parms(c, r);
    case Kind::form_data: return late_form_data(c, r);
    case Kind::blend_edge: return late_blend_edge(c, r);
    case Kind::blend_point: return late_blend_point(c, r);
    case Kind::transform_data: return late_transform_data(c, r);
    default: return true;
    }
}

} // namespace nx::qprt

// The checks of the assembly and view records: components and explosions as they are read;
// promotions, view dependence and feature parents once every object is read, as they may name
// objects written after them.
#include "platform/nx/core/part_settings.h"
#include "platform/nx/core/rules.h"
#include "platform/nx/nx_open.h"
#include "platform/nx/nx_types.h"
#include "platform/nx/part/arrangements.h"
#include "platform/nx/part/qprt_bodies.h"
#include "platform/nx/part/qprt_check.h"
#include "platform/nx/part/qprt_drawings.h"
#include "platform/nx/part/qprt_sketches.h"
#include "platform/nx/part/qprt_symbol_records.h"
#include "platform/nx/part/qprt_view_records.h"

#include <algorithm>
#include <cmath>
#include <set>

namespace nx::qprt {
namespace {

// A component's reference set: NX_REFSET_NAME_BUFSIZE bytes with the terminator.
constexpr size_t refset_max = static_cast<size_t>(NX_REFSET_NAME_BUFSIZE) - 1;

// A std::string may hold a NUL in its middle, where C code would end the name. The five bytes
// "AB", NUL, "CD" have size 5 but read as "AB" through a char pointer, so a length test alone
// would let a cut name pass.
bool no_nul(const std::string& text)
{
    return text.find('\0') == std::string::npos;
}

// A component record is read in one pass, with no late check. The fields are tested first and the
// object is made last, so a refused field leaves no half-filled component among the objects.
bool check_component(Check& c, const Record& r)
{
    const std::string& file = field(r, "file").text;
    const std::string& refset = field(r, "refset").text;
    const std::string& instance = field(r, "instance").text;
    if (!plain_text(file, static_cast<size_t>(MAX_FSPEC_NCHARS)))
        return fail(c, "bad component part file name");
    // The limit is one below the buffer size because the terminator takes the last byte. An empty
    // reference set name passes both tests.
    if (refset.size() > refset_max || !no_nul(refset))
        return fail(c, "bad component reference set name");
    if (instance.size() > static_cast<size_t>(NX_OBJ_NAME_MAX) || !no_nul(instance))
        return fail(c, "bad component instance name");
    const std::vector<double>& origin = field(r, "origin").reals;
    const std::vector<double>& matrix = field(r, "matrix").reals;
    if (!valid_matrix(matrix.data())) return fail(c, "the component matrix is not orthonormal");
    // The three values are gathered into a local Display so that check_display judges them
    // together, with 0 meaning all are in range. The same Display is then stored whole on the
    // object.
    Display d;
    d.layer = integer_field(r, "layer");
    d.color = integer_field(r, "color");
    d.blank = integer_field(r, "blank");
    if (check_display(d) != 0) return fail(c, "a component display value out of its range");
    const int layer_option = integer_field(r, "layer_option");
    if (layer_option != NXOpen::NX_COMPONENT_LAYER_SPECIFIED &&
        layer_option != NXOpen::NX_COMPONENT_LAYER_ORIGINAL &&
        layer_option != NXOpen::NX_COMPONENT_LAYER_WORK)
        return fail(c, "bad component layer option");
    // A null here means that the error is already set, so a plain false is enough.
    Object* o = new_object(c, r, NX_instance_type, NX_subtype_none);
    if (o == nullptr) return false;
    o->child_file = file;
    o->refset_name = refset;
    o->instance_name = instance;
    // The origin comes first and the matrix after it, so the matrix starts at index 3. An
    // arrangement's placements use the same order for a component.
    o->values = origin;
    o->values.insert(o->values.end(), matrix.begin(), matrix.end());
    o->display = d;
    o->layer_option = layer_option;
    return true;
}

// An optional list field of the count, or left out.
bool given(const std::vector<double>& reals, size_t count, bool* present)
{
    *present = !reals.empty();
    // With a count of 3, an empty list gives true with present false, three values give true with
    // present true, and two values give false. present is set even when the result is false, so a
    // caller must test the result first.
    return reals.empty() || reals.size() == count;
}

// A model view's optional state fields over a new view's state.
bool read_view_state(Check& c, const Record& r, View_Settings* v)
{
    bool present = false;
    const std::vector<double>& centre = field(r, "centre").reals;
    if (!given(centre, 3, &present) ||
        !finite_values(centre.data(), static_cast<int>(centre.size())))
        return fail(c, "bad view centre");
    // A field left out keeps the value that View_Settings started with, so the defaults of that
    // type decide how a view without these fields looks.
    if (present) std::copy(centre.begin(), centre.end(), v->centre);
    const std::vector<double>& size = field(r, "size").reals;
    // The test is written as a negated "finite and above 0", which refuses NaN and infinity as
    // well as 0 and negative values. present guards size[0], as the list may be empty.
    if (!given(size, 1, &present) || (present && !(std::isfinite(size[0]) && size[0] > 0)))
        return fail(c, "the view's extent must be a finite value above 0");
    if (present) v->size = size[0];
    const std::vector<long long>& display = field(r, "display").integers;
    if (!display.empty()) {
        if (display.size() != static_cast<size_t>(NX_VIEW_DISPLAY_VALUE_COUNT))
            return fail(c, "bad view display values");
        std::copy(display.begin(), display.end(), v->display);
        if (!valid_view_display(v->display)) return fail(c, "bad view display values");
    }
    // Clipping and projection both write into the same state. The && stops at the first one that
    // fails, so its error is the one reported.
    return read_view_clipping(c, r, v) && read_view_projection(c, r, v);
}

} // namespace

// Reads the two clip planes into v, a status and a distance for each. v may already be changed
// when this returns false, so a caller must drop the state then, as check_modelview does with its
// local one.
bool read_view_clipping(Check& c, const Record& r, View_Settings* v)
{
    const std::vector<long long>& status = field(r, "clipping").integers;
    const std::vector<double>& distance = field(r, "clip_distances").reals;
    // With both lists left out, v keeps its clipping. One list without the other falls through to
    // the size test and is refused.
    if (status.empty() && distance.empty()) return true;
    if (status.size() != 2 || distance.size() != 2)
        return fail(c, "a view's clipping needs two statuses and two distances");
    for (int plane = 0; plane < 2; ++plane) {
        const long long s = status[static_cast<size_t>(plane)];
        // The range is tested on the long long, before the cast to int, so a huge number cannot
        // wrap round to a valid status. The test needs the status constants to run without gaps
        // from NX_VIEW_CLIP_OFF to NX_VIEW_CLIP_AUTOMATIC.
        if (s < NX_VIEW_CLIP_OFF || s > NX_VIEW_CLIP_AUTOMATIC)
            return fail(c, "bad view clipping status");
        v->clip_status[plane] = static_cast<int>(s);
        v->clip_distance[plane] = distance[static_cast<size_t>(plane)];
    }
    // The distances are judged after the loop because the rule ties both planes and their statuses
    // together, so it needs the full pair.
    if (!valid_view_clipping(v->clip_status, v->clip_distance))
        return fail(c, "bad view clip distances (the front plane behind the back one?)");
    return true;
}

// Reads the XY clip, then the projection. The two are independent, and a view without an XY clip
// still has its projection read.
bool read_view_projection(Check& c, const Record& r, View_Settings* v)
{
    const std::vector<double>& xy_clip = field(r, "xy_clip").reals;
    if (!xy_clip.empty()) {
        if (xy_clip.size() != 4 || !valid_view_xy_clip(xy_clip.data()))
            return fail(c, "a view's XY clip needs four values, each minimum below its maximum");
        std::copy(xy_clip.begin(), xy_clip.end(), v->xy_clip);
    }
    // A file written before views kept a projection has neither field: a parallel view.
    const long long projection = field(r, "projection").integer;
    const std::vector<double>& eye = field(r, "eye_distance").reals;
    // Nothing is written to v for a parallel view, so this relies on the state passed in being
    // parallel already. A parallel view that does carry an eye distance does not match here and is
    // refused by the next test.
    if ((projection == 0 || projection == NX_VIEW_PARALLEL) && eye.empty()) return true;
    // The size test must come first, as it guards eye[0] in the last one. A perspective view
    // without an eye distance is refused here too.
    if (eye.size() != 1 || projection != NX_VIEW_PERSPECTIVE ||
        !valid_view_projection(NX_VIEW_PERSPECTIVE, eye[0]))
        return fail(c, "a view's perspective needs its eye distance, finite above 0");
    v->projection = NX_VIEW_PERSPECTIVE;
    v->eye_distance = eye[0];
    return true;
}

namespace {

// Builds a model view from its required fields and the optional state. The object is made after
// all of them pass, and the state is filled in a local first so that a failure leaves nothing
// behind.
bool check_modelview(Check& c, const Record& r)
{
    const int type = integer_field(r, "type");
    const std::vector<double>& matrix = field(r, "matrix").reals;
    const std::vector<long long>& layers = field(r, "layers").integers;
    if (type != NX_VIEW_TYPE_MODELING && type != NX_VIEW_TYPE_DRAWING_MEMBER)
        return fail(c, "bad view type");
    if (!valid_matrix(matrix.data())) return fail(c, "the view matrix is not orthonormal");
    // Strictly ascending order also rules out duplicates: 1, 5, 9 passes, while 1, 5, 5 and 5, 1
    // are refused. An empty list passes.
    for (size_t i = 0; i < layers.size(); ++i)
        if (layers[i] < NX_LAYER_MIN || layers[i] > NX_LAYER_MAX ||
            (i > 0 && layers[i] <= layers[i - 1]))
            return fail(c, "the view's layers must be ascending layer numbers");
    View_Settings state;
    if (!read_view_state(c, r, &state)) return false;
    Object* o = new_object(c, r, UF_view_type, NX_subtype_none);
    if (o == nullptr) return false;
    o->view_type = type;
    o->values = matrix;
    o->view_state = state;
    // The matrix is held twice, in values and in view_state, because read_view_state does not set
    // it. Code that changes one copy must change the other too.
    std::copy(matrix.begin(), matrix.end(), o->view_state.matrix);
    o->layers.assign(layers.begin(), layers.end());
    return true;
}

// The object a reference field names, of the type when type is not 0; null with the error.
Object* named(Check& c, const Record& r, const char* key, int type, const char* what)
{
    // The lookup needs the map of ids to be complete, which is why the callers here run from
    // check_late_records and not while objects are still being read.
    const long long id = field(r, key).integer;
    const auto it = c.object_of_id.find(id);
    Object* o = it == c.object_of_id.end() ? nullptr : &c.out->objects[it->second];
    // The comma operator records the error through fail and then yields the null pointer. A type
    // of 0 accepts an object of any type, leaving the caller to narrow it down.
    if (o == nullptr || (type != 0 && o->type != type))
        return fail(c, reference_text(id) + " names no " + what), nullptr;
    return o;
}

// Ties a body to the component it is promoted from. The record makes no object of its own but
// fills in two fields of its owner, which must exist by now.
bool late_promotion(Check& c, const Record& r)
{
    size_t index = 0;
    Object* body = owner(c, r, &index);
    if (body == nullptr) return false;
    if (!is_body_record(*body)) return fail(c, reference_text(body->id) + " names no body");
    const Object* component = named(c, r, "component", NX_instance_type, "component");
    if (component == nullptr) return false;
    // The promoted body's id is tested for being at least 1 but is not looked up among this part's
    // objects, unlike the component's id.
    const long long promoted = field(r, "body").integer;
    if (promoted < 1) return fail(c, "bad promoted body id");
    // NULL_TAG marks a body with no promotion yet. Without this test a second record would
    // silently replace the first.
    if (body->promotion_component != NULL_TAG) return fail(c, "a second promotion of the body");
    // What is stored is the component's id in the file, held in a tag field, and not yet a real
    // tag.
    body->promotion_component = static_cast<tag_t>(component->id);
    body->promoted_id = static_cast<int>(promoted);
    return true;
}

// Makes the owning object dependent on one view, held as the view's file id in o->view.
bool late_view_dependent(Check& c, const Record& r)
{
    size_t index = 0;
    Object* o = owner(c, r, &index);
    if (o == nullptr) return false;
    // A model view, or a drawing: its sheet view.
    const Object* view = named(c, r, "view", 0, "model view or drawing");
    if (view == nullptr) return false;
    if (view->type != UF_view_type && view->type != UF_drawing_type)
        return fail(c, reference_text(view->id) + " names no model view or drawing");
    // This covers drawings as well as model views, so neither can be the dependent object. It also
    // stops chains and loops of views that depend on each other.
    if (o->type == UF_view_type || o->type == UF_drawing_type)
        return fail(c, "a view cannot depend on a view");
    if (o->view != NULL_TAG) return fail(c, "a second view dependence of the object");
    o->view = static_cast<tag_t>(view->id);
    return true;
}

// Adds one parent to a feature. A feature may have several such records, and as the late records
// run in the order they were queued, parents keeps that order.
bool late_feature_parent(Check& c, const Record& r)
{
    Object* feature = owner_of_type(c, r, UF_feature_type, "feature");
    if (feature == nullptr) return false;
    const Object* parent = named(c, r, "parent", 0, "object");
    if (parent == nullptr) return false;
    // This catches a direct self-reference. A longer loop, such as feature 4 with parent 7 and
    // feature 7 with parent 4, is not looked for here.
    if (parent->id == feature->id) return fail(c, "a feature cannot be its own parent");
    const std::string& text = field(r, "text").text;
    if (!plain_text(text, static_cast<size_t>(NX_OBJ_NAME_MAX)))
        return fail(c, "bad feature parent description");
    feature->parents.push_back({static_cast<tag_t>(parent->id), text});
    return true;
}

// A drawing pattern; the drawing it names is checked once every object is read.
bool check_pattern(Check& c, const Record& r)
{
    const std::string& file = field(r, "file").text;
    if (!plain_text(file, static_cast<size_t>(MAX_FSPEC_NCHARS)))
        return fail(c, "bad pattern part file name");
    const long long mode = field(r, "mode").integer;
    if (mode != NX_PATTERN_AUTOSCALE_FIT && mode != NX_PATTERN_AUTOSCALE_KEEP)
        return fail(c, "bad pattern auto-scale mode");
    // The parameters are judged as one set and then stored unchanged in values.
    const std::vector<double>& p = field(r, "parameters").reals;
    if (!valid_pattern_parameters(p.data())) return fail(c, "bad pattern parameters");
    const std::vector<long long>& display = field(r, "display").integers;
    for (long long v : display)
        if (v != 0 && v != 1) return fail(c, "bad pattern display switch");
    Object* o = new_object(c, r, UF_pattern_type, NX_pattern_subtype);
    if (o == nullptr) return false;
    o->pattern_file = file;
    o->pattern_mode = static_cast<int>(mode);
    o->values = p;
    std::copy(display.begin(), display.end(), o->pattern_display);
    o->pattern_drawing = static_cast<tag_t>(field(r, "drawing").integer);
    // A pattern without a drawing needs no late check, so its record is not queued. late_pattern
    // can therefore count on a drawing id being given.
    if (o->pattern_drawing != NULL_TAG) {
        c.late.push_back(r);
        c.late.back().line = c.line;
    }
    return true;
}

// Nothing is stored here, as check_pattern has already put the drawing's id on the object. The
// lookup just proves that the id names a drawing.
bool late_pattern(Check& c, const Record& r)
{
    return named(c, r, "drawing", UF_drawing_type, "drawing") != nullptr;
}

// Makes the layout with the ids of its views and work view as written. Whether they name model
// views is left to late_layout, as the views may come later in the file.
bool check_layout(Check& c, const Record& r)
{
    const long long current = field(r, "current").integer;
    if (current != 0 && current != 1) return fail(c, "bad current flag");
    // current_layout_id is 0 until a current layout has been read, so it serves as the "already
    // seen" mark. It is set further down, once the object has been made.
    if (current == 1 && c.out->current_layout_id != 0) return fail(c, "a second current layout");
    Object* o = new_object(c, r, NX_layout_type, NX_layout_subtype);
    if (o == nullptr) return false;
    for (long long id : field(r, "views").integers)
        o->links.push_back(id < 1 ? NULL_TAG : static_cast<tag_t>(id));
    o->reference = static_cast<tag_t>(field(r, "work").integer);
    if (current == 1) c.out->current_layout_id = o->id;
    // The queued copy takes the current line, so that an error found later is reported at this
    // record and not at the end of the file.
    c.late.push_back(r);
    c.late.back().line = c.line;
    return true;
}

// A layout's views: distinct model views, the work view among them.
bool late_layout(Check& c, const Record& r)
{
    // links and reference still hold file ids at this point, which is why they can be looked up in
    // object_of_id.
    const Object& layout = c.out->objects[c.object_of_id.at(field(r, "id").integer)];
    std::set<tag_t> seen;
    for (tag_t id : layout.links) {
        const auto it = c.object_of_id.find(id);
        if (id == NULL_TAG || it == c.object_of_id.end() ||
            c.out->objects[it->second].type != UF_view_type)
            return fail(c, reference_text(id) + " names no model view");
        // insert gives false in second when the id is already in the set, so one call both tests
        // for a duplicate and records the id.
        if (!seen.insert(id).second) return fail(c, "a view twice in the layout");
    }
    // seen holds exactly the views that passed, so the work view needs no type check of its own. A
    // layout with no views is refused here, as no work view can be in an empty set.
    return seen.count(layout.reference) == 1 ||
           fail(c, "the layout's work view is not one of its views");
}

// An arrangement; the components it names are checked once every object is read.
bool check_arrangement(Check& c, const Record& r)
{
    const std::vector<long long>& components = field(r, "components").integers;
    const std::vector<double>& placements = field(r, "placements").reals;
    const long long active = field(r, "active").integer;
    // Two components need 24 values. This must be tested before the loop, which reads through a
    // bare pointer and relies on the full count. No components with no placements passes.
    if (placements.size() != components.size() * assembly::placement_values)
        return fail(c, "an arrangement needs 12 placement values a component");
    for (size_t i = 0; i < components.size(); ++i) {
        // For the second component, i is 1 and p starts at value 12: values 12 to 14 are its
        // origin, and its matrix starts at value 15.
        const double* p = placements.data() + i * assembly::placement_values;
        if (!std::isfinite(p[0]) || !std::isfinite(p[1]) || !std::isfinite(p[2]) ||
            !valid_matrix(p + 3))
            return fail(c, "bad arrangement placement");
    }
    if (active != 0 && active != 1) return fail(c, "bad active flag");
    // The part has one active arrangement at most. NULL_TAG means that none has been read yet.
    if (active == 1 && c.out->part.active_arrangement != NULL_TAG)
        return fail(c, "a second active arrangement");
    Object* o = new_object(c, r, NX_arrangement_type, NX_subtype_none);
    if (o == nullptr) return false;
    for (long long id : components) o->links.push_back(id < 1 ? NULL_TAG : static_cast<tag_t>(id));
    o->values = placements;
    // The id until commit gives the tag.
    if (active == 1) c.out->part.active_arrangement = static_cast<tag_t>(o->id);
    c.late.push_back(r);
    c.late.back().line = c.line;
    return true;
}

// An arrangement's components: distinct components of the part; its name one no other has.
bool late_arrangement(Check& c, const Record& r)
{
    const Object& a = c.out->objects[c.object_of_id.at(field(r, "id").integer)];
    std::set<tag_t> seen;
    for (tag_t id : a.links) {
        const auto it = c.object_of_id.find(id);
        if (id == NULL_TAG || it == c.object_of_id.end() ||
            c.out->objects[it->second].type != NX_instance_type)
            return fail(c, reference_text(id) + " names no component");
        if (!seen.insert(id).second) return fail(c, "a component twice in the arrangement");
    }
    // Unnamed arrangements skip the name test, so there may be several. Names are gathered in
    // c.arrangement_names across calls, so of two equal names the arrangement checked later gets
    // the error.
    return a.name.empty() || c.arrangement_names.insert(a.name).second ||
           fail(c, "a second arrangement named \"" + a.name + "\"");
}

} // namespace

// Sends a record to the check for its kind while the file is being read. A new kind needs a case
// here, or it falls to the default and the file is refused.
bool check_reading_record(Check& c, const Record& r)
{
    switch (r.kind->kind) {
    case Kind::component: return check_component(c, r);
    // An explosion is made bare. Its views and positions come in records of their own, which the
    // next two cases handle.
    case Kind::explosion: return new_object(c, r, NX_explosion_type, NX_subtype_none) != nullptr;
    case Kind::explosion_view:
    case Kind::explosion_position: return check_explosion_record(c, r);
    case Kind::modelview: return check_modelview(c, r);
    case Kind::layout: return check_layout(c, r);
    case Kind::drawing:
    case Kind::view_display:
    case Kind::drawing_sheet:
    case Kind::member_view:
    case Kind::section_view:
    case Kind::assorted_parts:
    case Kind::assorted_string:
    case Kind::dim_inspection:
    case Kind::dimension:
    case Kind::dim_object:
    case Kind::dim_text:
    case Kind::dim_appended:
    case Kind::ordinate_origin:
    case Kind::ordinate_margin:
    case Kind::ordinate_dim: return check_drawing_record(c, r);
    case Kind::pattern: return check_pattern(c, r);
    case Kind::arrangement: return check_arrangement(c, r);
    case Kind::camera:
    case Kind::lwsection:
    case Kind::view_sync:
    case Kind::lwsection_shape:
    case Kind::sxline:
    case Kind::sxsegment:
    case Kind::kanji_object: return check_view_record(c, r);
    case Kind::lwsection_symbol: return check_section_symbol_record(c, r);
    case Kind::id_symbol:
    case Kind::ud_symbol:
    case Kind::ud_symbol_entry: return check_symbol_record(c, r);
    case Kind::smart_instance:
    case Kind::smart_line:
    case Kind::product_definition:
    case Kind::pd_text:
    case Kind::pd_attribute:
    case Kind::pd_value:
    case Kind::pd_value_data:
    case Kind::pd_string: return check_smart_record(c, r);
    case Kind::boolean_attribute: return check_boolean_attribute(c, r);
    case Kind::promotion:
    case Kind::view_dependent:
    case Kind::view_erased:
    case Kind::view_edit:
    case Kind::feature_parent:
    case Kind::feature_model:
    case Kind::sweep_path:
    case Kind::form_data:
    case Kind::blend_edge:
    case Kind::blend_point:
    case Kind::transform_data:
    case Kind::hollow_data:
    case Kind::hollow_offset:
    case Kind::subdiv_data:
    case Kind::placed_parms:
    case Kind::sweep_data:
        // These kinds add data to objects that may not have been read yet, so the record is queued
        // without looking at its fields. A bad value in one is thus reported after the reading,
        // with the line kept here.
        c.late.push_back(r);
        c.late.back().line = c.line;
        return true;
    default: return fail(c, std::string("a ") + r.kind->word + " record out of place");
    }
}

// Runs the queued records in order and then the checks that span the whole part. It stops at the
// first failure, and must run after the last object is read, as the late checks look ids up in the
// finished map.
bool check_late_records(Check& c)
{
    for (const Record& r : c.late) {
        // fail takes no line of its own, so c.line is set back to the record's line before any
        // check can report an error.
        c.line = r.line;
        bool ok = true;
        if (r.kind->kind == Kind::promotion) ok = late_promotion(c, r);
        if (r.kind->kind == Kind::view_dependent) ok = late_view_dependent(c, r);
        if (r.kind->kind == Kind::feature_parent) ok = late_feature_parent(c, r);
        if (r.kind->kind == Kind::feature_model) ok = late_feature_model(c, r);
        if (r.kind->kind == Kind::sweep_path) ok = late_sweep_path(c, r);
        // The checks under "if (ok)" are called whatever the kind, and are expected to return true
        // for a record that is not theirs. The guard keeps a later one from replacing an earlier
        // false.
        if (ok) ok = late_form_record(c, r);
        if (ok) ok = late_face_operation_record(c, r);
        if (ok) ok = late_section_record(c, r);
        if (ok) ok = late_sketch_record(c, r);
        if (r.kind->kind == Kind::layout) ok = late_layout(c, r);
        if (r.kind->kind == Kind::drawing || r.kind->kind == Kind::member_view ||
            r.kind->kind == Kind::section_view || r.kind->kind == Kind::assorted_parts ||
            r.kind->kind == Kind::note_plane || r.kind->kind == Kind::label ||
            r.kind->kind == Kind::gdt_symbol || r.kind->kind == Kind::crosshatch)
            ok = late_drawing(c, r);
        // This range depends on the order of the Kind enumerators. A kind inserted between
        // dimension and ordinate_dim would be sent to late_drawing as well.
        if (r.kind->kind >= Kind::dimension && r.kind->kind <= Kind::ordinate_dim)
            ok = late_drawing(c, r);
        if (r.kind->kind == Kind::pattern) ok = late_pattern(c, r);
        if (r.kind->kind == Kind::arrangement) ok = late_arrangement(c, r);
        if (r.kind->kind == Kind::camera || r.kind->kind == Kind::lwsection ||
            r.kind->kind == Kind::sxline || r.kind->kind == Kind::sxsegment)
            ok = late_view_record(c, r);
        if (r.kind->kind == Kind::object_occurrence_view) ok = late_object_occurrence_view(c, r);
        if (r.kind->kind == Kind::occurrence_hidden) ok = late_occurrence_hidden(c, r);
        if (ok) ok = check_late_edit_record(c, r);
        if (ok) ok = late_explosion_record(c, r);
        if (ok) ok = late_pmi_record(c, r);
        if (ok) ok = late_association_record(c, r);
        if (!ok) return false;
    }
    // These take no record, as they judge the objects as a whole, and they come last so that the
    // links set by the late records are in place. The first to fail ends the chain.
    return body_features_valid(c) && symbols_valid(c) && bag_leaders_valid(c) &&
           pmi_dimensions_valid(c) && tabular_notes_valid(c) && smart_instances_valid(c);
}

} // namespace nx::qprt

// UF_OBJ_* and UF_TAG_*: status, type, display, names, deletion and cycling of the store's objects.
#include "platform/kernel/kernel_ki.h"
#include "platform/nx/core/call.h"
#include "platform/nx/core/memory.h"
#include "platform/nx/core/rules.h"
#include "platform/nx/nx_types.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_reading.h"
#include "platform/nx/objects/access.h"
#include "platform/nx/objects/type_index.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

using namespace nx;

namespace {

std::string handle_of(Store& s, const Object& object)
{
    const Part* part = find_part(s, object.part);
    return (part == nullptr ? std::string() : part->file_id) + ":" + std::to_string(object.id);
}

// The alive, displayable object of the tag, or null with the status.
Object* displayable(tag_t tag, int* status)
{
    Object* object = alive(tag, status);
    if (object == nullptr) return nullptr;
    const Nx_Type_Entry* entry = nx_find_type(object->type, object->subtype);
    if (entry == nullptr || !entry->displayable) {
        *status = NX_status_not_displayable;
        return nullptr;
    }
    return object;
}

// One display property set through a check; a refused value changes nothing.
int set_display(const char* name, const char* label, tag_t tag, int value, bool (*valid)(int),
                int Display::*field)
{
    Call c(name);
    c.in_tag("object", tag).in(label, value);
    if (!c.proceed()) return c.status();
    int status = 0;
    Object* object = displayable(tag, &status);
    if (object == nullptr) return c.finish(status);
    if (!valid(value)) return c.finish(NX_status_bad_value);
    object->display.*field = value;
    mark_modified(store(), *object);
    return c.finish(0);
}

// Whether an alive object of the part refers to the object (a csys to its matrix): deleting it
// would leave a part that cannot be saved whole.
// `allowed` referrers are let go (the features that go with a body).
bool referred_to(const Object& object, size_t allowed = 0)
{
    const Part* part = find_part(store(), object.part);
    if (part == nullptr) return false;
    size_t referrers = 0;
    for (tag_t t : part->objects) {
        const Object* o = alive_object(store(), t);
        if (o != nullptr && o->reference == object.tag) ++referrers;
    }
    return referrers > allowed;
}

// The alive features of the body's part whose body it is.
std::vector<Object*> features_of_body(const Object& body)
{
    std::vector<Object*> features;
    const Part* part = find_part(store(), body.part);
    if (part == nullptr) return features;
    for (tag_t t : part->objects) {
        Object* o = alive_object(store(), t);
        if (o != nullptr && o->type == UF_feature_type && o->reference == body.tag)
            features.push_back(o);
    }
    return features;
}

// Drawings and model views are found by name, one a name in their part, and their part file
// refuses a second or an empty one: a name that would make the saved part unreadable.
bool name_refused(const Object& object, const std::string& name)
{
    if (object.type != UF_drawing_type && object.type != UF_view_type) return false;
    // A sheet view is named after its drawing (UF_DRAW_rename_drawing renames both).
    if (object.view_type == NX_VIEW_TYPE_DRAWING_SHEET) return true;
    if (name.empty()) return true;
    Part* part = find_part(store(), object.part);
    if (part == nullptr) return false;
    for (tag_t t : objects_of_type(*part, object.type, object.subtype, false)) {
        const Object* o = alive_object(store(), t);
        if (o != nullptr && o->tag != object.tag && o->part == object.part && o->name == name)
            return true;
    }
    return false;
}

// Marks the object deleted; a body's kernel body, faces and edges go with it.
void delete_one(Object& object)
{
    object.status = NX_OBJ_DELETED;
    if (object.kernel_body != 0) {
        int ifail = 0;
        DELENT(&object.kernel_body, &ifail);
        object.kernel_body = 0;
        delete_body_topology(store(), object);
    }
    mark_modified(store(), object);
}

// Whether an alive feature of the part takes the feature, or a body it made, as an input.
bool has_child_feature(const Object& feature)
{
    const Part* part = find_part(store(), feature.part);
    if (part == nullptr) return false;
    for (tag_t t : part->objects) {
        const Object* o = alive_object(store(), t);
        if (o == nullptr || o->type != UF_feature_type || o->tag == feature.tag) continue;
        for (tag_t in : o->inputs)
            if (in == feature.tag ||
                std::find(feature.links.begin(), feature.links.end(), in) != feature.links.end())
                return true;
    }
    return false;
}

// The alive body objects the feature made that no other alive feature has as its body.
std::vector<Object*> bodies_made_only_by(const Object& feature)
{
    std::vector<Object*> bodies;
    for (tag_t t : feature.links) {
        Object* b = alive_object(store(), t);
        if (b == nullptr || b->type != UF_solid_type || b->subtype != UF_solid_body_subtype)
            continue;
        const std::vector<Object*> users = features_of_body(*b);
        if (std::all_of(users.begin(), users.end(),
                        [&](const Object* f) { return f->tag == feature.tag; }))
            bodies.push_back(b);
    }
    return bodies;
}

// A sketch goes with its feature and constraints, unless a feature sweeps it.
int delete_sketch(Object& sketch)
{
    Object* feature = alive_object(store(), sketch.reference);
    if (feature != nullptr && has_child_feature(*feature)) return NX_status_in_use;
    for (tag_t t : sketch.sketch.constraints)
        if (Object* k = alive_object(store(), t)) delete_one(*k);
    if (feature != nullptr) delete_one(*feature);
    if (store().active_sketch == sketch.tag) store().active_sketch = NULL_TAG;
    delete_one(sketch);
    return 0;
}

// A tabular note goes with its sections and members.
void delete_tabular_note_parts(Object& note)
{
    delete_members(store(), note);
    for (tag_t t : note.table.sections)
        if (Object* s = alive_object(store(), t)) delete_one(*s);
}

// A drawing goes with its sheet view and member views, and with what depends on them: drawn in
// those views only, it would otherwise come back in every view of the model. A drafting object
// in the drawing's plane goes too: its positions mean nothing without it.
// A section line's segments and their curves go with it, and only with it.
void delete_section_line_parts(const Object& line)
{
    if (line.type != UF_section_line_type) return;
    for (tag_t t : line.links) {
        Object* segment = alive_object(store(), t);
        if (segment == nullptr || segment->type != NX_section_segment_type) continue;
        if (Object* curve = alive_object(store(), segment->reference)) delete_one(*curve);
        delete_one(*segment);
    }
}

void delete_drawing_views(Part& part, Object& drawing)
{
    std::vector<tag_t> views = {drawing.tag};
    if (Object* sheet = find_object(store(), drawing.sheet_view)) sheet->status = NX_OBJ_DELETED;
    for (tag_t t : part.objects)
        if (Object* v = alive_object(store(), t); v != nullptr && v->type == UF_view_type &&
                                                  v->view_type == NX_VIEW_TYPE_DRAWING_MEMBER &&
                                                  v->member.drawing == drawing.tag) {
            views.push_back(t);
            delete_one(*v);
        }
    // An ordinate origin and margin are referred to by what hangs on them until that goes: a
    // pass after a pass that deleted something takes them too.
    for (bool deleted = true; deleted;) {
        deleted = false;
        for (tag_t t : part.objects) {
            Object* o = alive_object(store(), t);
            if (o == nullptr || is_topology(*o) || referred_to(*o)) continue;
            if ((o->view != NULL_TAG &&
                 std::find(views.begin(), views.end(), o->view) != views.end()) ||
                o->drafting.drawing == drawing.tag) {
                delete_one(*o);
                delete_section_line_parts(*o);
                deleted = true;
            }
        }
    }
    if (part.current_drawing == drawing.tag) part.current_drawing = NULL_TAG;
}

} // namespace

char* UF_TAG_ask_handle_of_tag(tag_t tag)
{
    Call c("UF_TAG_ask_handle_of_tag");
    c.in_tag("object", tag);
    if (!c.proceed()) return nullptr;
    // A deleted object is saved with no part: a handle of it would name nothing after a reopen.
    int status = 0;
    const Object* object = alive(tag, &status);
    if (object == nullptr) return c.finish(status), nullptr;
    std::string handle = handle_of(store(), *object);
    if (const calls::Fault_Entry* f = c.injected();
        f != nullptr && f->kind == calls::Fault_Kind::text)
        handle = f->text;
    c.out_text("handle", handle.c_str());
    return allocate_text(handle);
}

tag_t UF_TAG_ask_tag_of_handle(const char* handle)
{
    Call c("UF_TAG_ask_tag_of_handle");
    c.in_text("handle", handle);
    if (!c.proceed()) return NULL_TAG;
    if (handle == nullptr) return c.finish(NX_status_null_argument), NULL_TAG;
    for (const auto& [tag, object] : store().objects) {
        if (object.status != UF_OBJ_ALIVE || handle_of(store(), object) != handle) continue;
        c.out_tag("object", tag);
        return tag;
    }
    c.finish(NX_status_not_found);
    return NULL_TAG;
}

int UF_OBJ_ask_status(tag_t tag)
{
    Call c("UF_OBJ_ask_status");
    c.in_tag("object", tag);
    if (!c.proceed()) return NX_OBJ_UNKNOWN;
    Object* object = find_object(store(), tag);
    // A face or edge answers the model as it stands: a replay may have consumed or revived it.
    if (object != nullptr) refresh_face_or_edge(*object);
    int answer = object == nullptr ? NX_OBJ_UNKNOWN : object->status;
    if (const calls::Fault_Entry* f = c.injected();
        f != nullptr && f->kind == calls::Fault_Kind::answer)
        answer = f->code;
    c.out("state", answer);
    return answer;
}

int UF_OBJ_ask_type_and_subtype(tag_t tag, int* type, int* subtype)
{
    Call c("UF_OBJ_ask_type_and_subtype");
    c.in_tag("object", tag);
    if (!c.proceed()) return c.status();
    if (type == nullptr || subtype == nullptr) return c.finish(NX_status_null_argument);
    int status = 0;
    // A consumed face or edge still exists: a reader asks its type before its status.
    const Object* object = alive_or_consumed(tag, &status);
    if (object == nullptr) return c.finish(status);
    *type = object->type;
    *subtype = object->subtype;
    if (shows_lightweight_section(*object)) *subtype = NX_VIEW_SUBTYPE_LIGHTWEIGHT_SECTION;
    if (const calls::Fault_Entry* f = c.injected();
        f != nullptr && f->kind == calls::Fault_Kind::answer)
        *type = f->code;
    c.out("type", *type).out("subtype", *subtype);
    return c.finish(0);
}

int UF_OBJ_is_type_displayable(int type, int* is_displayable)
{
    Call c("UF_OBJ_is_type_displayable");
    c.in("type", type);
    if (!c.proceed()) return c.status();
    if (is_displayable == nullptr) return c.finish(NX_status_null_argument);
    const Nx_Type_Entry* entry = nx_find_type(type);
    if (entry == nullptr) return c.finish(NX_status_bad_value);
    *is_displayable = entry->displayable ? 1 : 0;
    c.out("displayable", *is_displayable);
    return c.finish(0);
}

int UF_OBJ_ask_display_properties(tag_t tag, UF_OBJ_disp_props_p_t properties)
{
    Call c("UF_OBJ_ask_display_properties");
    c.in_tag("object", tag);
    if (!c.proceed()) return c.status();
    if (properties == nullptr) return c.finish(NX_status_null_argument);
    int status = 0;
    const Object* object = alive_or_consumed(tag, &status);
    if (object != nullptr && !is_topology(*object)) object = displayable(tag, &status);
    if (object == nullptr) return c.finish(status);
    const Display& d = object->display;
    *properties = UF_OBJ_disp_props_t{d.layer, d.color, d.blank, d.width, d.font, 0};
    c.out("layer", d.layer).out("color", d.color).out("blank", d.blank);
    c.out("width", d.width).out("font", d.font);
    return c.finish(0);
}

int UF_OBJ_set_color(tag_t tag, int color)
{
    return set_display("UF_OBJ_set_color", "color", tag, color, valid_color, &Display::color);
}

int UF_OBJ_set_layer(tag_t tag, int layer)
{
    return set_display("UF_OBJ_set_layer", "layer", tag, layer, valid_layer, &Display::layer);
}

int UF_OBJ_set_blank_status(tag_t tag, int blank)
{
    return set_display("UF_OBJ_set_blank_status", "blank_status", tag, blank, valid_blank,
                       &Display::blank);
}

int UF_OBJ_set_font(tag_t tag, int font)
{
    return set_display("UF_OBJ_set_font", "font", tag, font, valid_font, &Display::font);
}

int UF_OBJ_set_line_width(tag_t tag, int width)
{
    return set_display("UF_OBJ_set_line_width", "width", tag, width, valid_width, &Display::width);
}

int UF_OBJ_set_name(tag_t tag, const char* name)
{
    Call c("UF_OBJ_set_name");
    c.in_tag("object", tag).in_text("name", name);
    if (!c.proceed()) return c.status();
    int status = 0;
    Object* object = alive(tag, &status);
    if (object == nullptr) return c.finish(status);
    // A part's file holds no name of the part: one set here would be lost at the save.
    if (object->type == NX_part_type) return c.finish(NX_status_wrong_type);
    if (const int refused = check_name(name); refused != 0) return c.finish(refused);
    if (name_refused(*object, name)) return c.finish(NX_status_bad_value);
    object->name = name;
    if (Object* sheet = find_object(store(), object->sheet_view)) // a drawing's: named after it
        sheet->name = object->name + NX_SHEET_VIEW_SUFFIX;
    mark_modified(store(), *object);
    return c.finish(0);
}

int UF_OBJ_ask_name(tag_t tag, char* name)
{
    Call c("UF_OBJ_ask_name");
    c.in_tag("object", tag);
    if (!c.proceed()) return c.status();
    if (name == nullptr) return c.finish(NX_status_null_argument);
    int status = 0;
    const Object* object = alive(tag, &status);
    if (object == nullptr) return c.finish(status);
    std::string text = object->name;
    if (const calls::Fault_Entry* f = c.injected();
        f != nullptr && f->kind == calls::Fault_Kind::text)
        text = f->text.substr(0, NX_OBJ_NAME_MAX);
    if (text.empty()) return c.finish(NX_status_not_found);
    std::memcpy(name, text.c_str(), text.size() + 1);
    c.out_text("name", name);
    return c.finish(0);
}

int UF_OBJ_delete_object(tag_t tag)
{
    Call c("UF_OBJ_delete_object");
    c.in_tag("object", tag);
    if (!c.proceed()) return c.status();
    int status = 0;
    Object* object = alive(tag, &status);
    if (object == nullptr) return c.finish(status);
    // A face or an edge goes only with its body.
    if (object->type == NX_part_type || is_topology(*object)) return c.finish(NX_status_wrong_type);
    // A tabular note's sections, rows, columns and cells go only with their note, a smart model
    // instance's product definition and attributes only with it, a custom symbol's components
    // only with it.
    if (object->table.note != NULL_TAG) return c.finish(NX_status_in_use);
    // A section line's segment goes only with its section line.
    if (object->type == NX_section_segment_type) return c.finish(NX_status_in_use);
    // The part keeps its own coordinate system, and the WCS stays one.
    Part* part = find_part(store(), object->part);
    // A sketch and its feature go together, with the sketch's constraints.
    if (object->type == UF_feature_type && object->text == NX_FEATURE_SKETCH &&
        object->links.size() == 1)
        if (Object* sketch = alive_object(store(), object->links[0])) object = sketch;
    if (object->type == UF_sketch_type) return c.finish(delete_sketch(*object));
    // A solid body goes with the features that made or changed it, as NX deletes a body with its
    // history; anything else that refers to it keeps it. A feature takes the bodies it made
    // that no other feature uses.
    std::vector<Object*> features;
    if (object->type == UF_solid_type && object->subtype == UF_solid_body_subtype)
        features = features_of_body(*object);
    if (object->type == UF_feature_type && object->model.modelled) {
        if (has_child_feature(*object)) return c.finish(NX_status_in_use);
        for (Object* body : bodies_made_only_by(*object)) delete_one(*body);
    }
    const bool features_held =
        std::any_of(features.begin(), features.end(), [](Object* f) { return referred_to(*f); });
    if (features_held || referred_to(*object, features.size()) || object->id < 0 ||
        (part != nullptr && part->wcs == tag))
        return c.finish(NX_status_in_use);
    // A form feature changed a body it did not make: its work comes off the body with it.
    if (object->type == UF_feature_type && part != nullptr)
        if (const int refused = withdraw_form_feature(*part, *object)) return c.finish(refused);
    for (Object* f : features) delete_one(*f);
    delete_one(*object);
    if (object->type == UF_tabular_note_type) delete_tabular_note_parts(*object);
    delete_section_line_parts(*object);
    // A smart model instance's product definition and a custom symbol's components go with it.
    if (object->type == UF_smart_object_type || object->type == UF_drafting_entity_type)
        delete_members(store(), *object);
    if (object->type == UF_drawing_type && part != nullptr) delete_drawing_views(*part, *object);
    return c.finish(0);
}

int UF_OBJ_cycle_objs_in_part(tag_t part_tag, int type, tag_t* object)
{
    Call c("UF_OBJ_cycle_objs_in_part");
    c.in_tag("part", part_tag).in("type", type).in_tag("object", object == nullptr ? 0 : *object);
    if (!c.proceed()) return c.status();
    if (object == nullptr) return c.finish(NX_status_null_argument);
    const Part* part = find_part(store(), part_tag);
    if (part == nullptr) return c.finish(NX_status_not_part);
    // From the object's own place, so that a walk over a part is linear in its size.
    size_t from = 0;
    if (*object != NULL_TAG) {
        const Object* start = find_object(store(), *object);
        if (start == nullptr || start->part != part_tag || start->order >= part->objects.size() ||
            part->objects[start->order] != *object)
            return c.finish(NX_status_bad_tag);
        from = start->order + 1;
    }
    tag_t next = NULL_TAG;
    for (size_t i = from; i < part->objects.size() && next == NULL_TAG; ++i) {
        const Object* o = find_object(store(), part->objects[i]);
        if (o != nullptr && o->status == UF_OBJ_ALIVE && o->type == type && !is_topology(*o))
            next = o->tag;
    }
    *object = next;
    c.out_tag("object", next);
    return c.finish(0);
}

// What part occurrences hold of their own, by instance path: found on the live occurrences at a
// save, written as records, read back into the part and given to the occurrences built at open.
#include "platform/nx/part/occurrence_data.h"

#include "platform/nx/core/rules.h"
#include "platform/nx/core/view_edit_rules.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/part/qprt_check.h"
#include "platform/nx/part/qprt_format.h"
#include "platform/nx/part/qprt_io.h"

#include <algorithm>
#include <limits>

namespace nx::assembly {
namespace {

// Includes the alive test because the callers fetch objects with find_object and make no such test
// themselves.
bool is_part_occurrence(const Object& o)
{
    return o.occurrence && o.type == UF_component_type && o.status == UF_OBJ_ALIVE;
}

// What the occurrence holds beyond its instance; false when nothing.
bool own_data(Store& store, const Object& o, Occurrence_Data* data)
{
    // The instance's display is the baseline, or a default Display when the instance can't be
    // found.
    const Object* instance = find_object(store, o.instance);
    const Display shown = instance == nullptr ? Display() : instance->display;
    // One flag covers colour and blank status. If the instance has colour 5 and the occurrence 7,
    // both values are kept, even when the blank status is the same.
    data->display_set = o.display.color != shown.color || o.display.blank != shown.blank;
    data->color = o.display.color;
    data->blank = o.display.blank;
    data->attributes = o.attributes;
    // The views it is hidden in by their ids: the assembly's own views only (the part's own work
    // view, no object, is not kept).
    for (tag_t view : o.hidden_views)
        if (const Object* v = alive_object(store, view);
            v != nullptr && v->type == UF_view_type && v->part == o.part && !v->occurrence)
            data->hidden_views.push_back(v->id);
    // False tells occurrence_data_now to drop the record kept for this path, so a change that was
    // undone does not return at the next open.
    return data->display_set || !data->attributes.empty() || !data->hidden_views.empty();
}

bool is_object_occurrence(const Object& o)
{
    // A body occurrence keeps its own blank status too (a component's solids blanked behind
    // the bodies linked from them).
    return o.occurrence && o.type != UF_component_type &&
           (o.type != UF_solid_type || o.subtype == UF_solid_body_subtype) &&
           o.status == UF_OBJ_ALIVE;
}

// What the object occurrence holds beyond its prototype (edits by the views' ids); false when
// nothing.
bool own_object_data(Store& store, const Object& o, Object_Occurrence_Data* data)
{
    // Blank status is compared with the prototype here, not with an instance as for part
    // occurrences; a missing prototype counts as not blanked.
    const Object* prototype = find_object(store, o.prototype);
    const int shown = prototype == nullptr ? UF_OBJ_NOT_BLANKED : prototype->display.blank;
    data->blank_set = o.display.blank != shown;
    data->blank = o.display.blank;
    // The edit is a copy because its view field changes meaning: on a live occurrence it is a tag,
    // in the kept data an id of the assembly. apply_object_data turns it back.
    for (View_Edit edit : o.view_edits) {
        const Object* view = alive_object(store, edit.view);
        // An edit whose view has gone or belongs to another part is left out of the kept data.
        if (view == nullptr || view->part != o.part) continue;
        edit.view = static_cast<tag_t>(view->id);
        data->edits.push_back(edit);
    }
    return data->blank_set || !data->edits.empty();
}

// The assembly's objects by id (the views its object occurrences' edits name).
std::map<int, tag_t> tags_by_id(Store& store, const Part& assembly)
{
    std::map<int, tag_t> tags;
    // Occurrences are left out, so an id leads to an object the assembly itself owns.
    for (tag_t t : assembly.objects)
        if (const Object* o = alive_object(store, t); o != nullptr && !o->occurrence)
            tags[o->id] = t;
    return tags;
}

} // namespace

// The key of any occurrence: a part occurrence's path with no handle, or an object
// occurrence's; an empty path for the root or what is no occurrence.
Object_Occurrence_Key any_occurrence_key(Store& store, const Object& o)
{
    // The empty handle marks a part occurrence. It can't clash with an object occurrence, whose
    // handle contains a ':'.
    if (is_part_occurrence(o)) return {instance_path(store, o), std::string()};
    return object_occurrence_key(store, o);
}

// The assembly's live occurrences by key.
std::map<Object_Occurrence_Key, tag_t> occurrences_by_key(Store& store, const Part& assembly)
{
    std::map<Object_Occurrence_Key, tag_t> found;
    for (tag_t t : assembly.objects)
        if (const Object* o = alive_object(store, t); o != nullptr && o->occurrence) {
            Object_Occurrence_Key key = any_occurrence_key(store, *o);
            // The root and objects without a usable key have an empty path and are skipped. If two
            // occurrences share a key, emplace keeps the first.
            if (!key.first.empty()) found.emplace(std::move(key), t);
        }
    return found;
}

namespace {

// The groups' kept occurrence members join them as their occurrences are built.
void apply_group_occurrences(Store& store, const Part& assembly)
{
    if (assembly.group_occurrences.empty()) return;
    const std::map<Object_Occurrence_Key, tag_t> found = occurrences_by_key(store, assembly);
    for (tag_t t : assembly.objects) {
        Object* group = alive_object(store, t);
        if (group == nullptr || group->type != UF_group_type) continue;
        // Groups are matched by id, the same number the group records are written with.
        const auto kept = assembly.group_occurrences.find(group->id);
        if (kept == assembly.group_occurrences.end()) continue;
        for (const Object_Occurrence_Key& key : kept->second) {
            // Keys whose occurrence isn't built are passed over here but stay in
            // group_occurrences, from where the next save takes them. The search in links keeps a
            // second call from adding a member twice.
            const auto it = found.find(key);
            if (it != found.end() && std::find(group->links.begin(), group->links.end(),
                                               it->second) == group->links.end())
                group->links.push_back(it->second);
        }
    }
}

void apply_object_data(Store& store, const Part& assembly)
{
    if (assembly.object_occurrence_data.empty()) return;
    // Built once for the whole loop, since each edit needs its view's id turned into a tag.
    const std::map<int, tag_t> tags = tags_by_id(store, assembly);
    for (tag_t t : assembly.objects) {
        Object* o = find_object(store, t);
        if (o == nullptr || !is_object_occurrence(*o)) continue;
        const auto it = assembly.object_occurrence_data.find(object_occurrence_key(store, *o));
        if (it == assembly.object_occurrence_data.end()) continue;
        // Without blank_set the occurrence keeps the status it was built with.
        if (it->second.blank_set) o->display.blank = it->second.blank;
        // Cleared first so that applying the data again replaces the edits and doesn't double
        // them.
        o->view_edits.clear();
        for (View_Edit edit : it->second.edits) {
            const auto view = tags.find(static_cast<int>(edit.view));
            if (view == tags.end()) continue;
            edit.view = view->second;
            o->view_edits.push_back(edit);
        }
    }
}

} // namespace

// Makes the lasting name of an object occurrence: the instance path of its component and a handle
// for its prototype. It returns an empty key when any link is missing, which callers recognise by
// the empty path.
Object_Occurrence_Key object_occurrence_key(Store& store, const Object& occurrence)
{
    const Object* part_occurrence = find_object(store, occurrence.part_occurrence);
    const Object* prototype = find_object(store, occurrence.prototype);
    if (!is_object_occurrence(occurrence) || part_occurrence == nullptr || prototype == nullptr)
        return {};
    const Part* part = find_part(store, prototype->part);
    if (part == nullptr) return {};
    // For a part with file id "F" and a prototype with id 42 the handle is "F:42". The file id is
    // needed because the number belongs to one part.
    return {instance_path(store, *part_occurrence),
            part->file_id + ":" + std::to_string(prototype->id)};
}

Object_Occurrence_Map object_occurrence_data_now(Store& store, const Part& assembly)
{
    // Starts from the kept data and corrects it with what is live, so edits on components that
    // aren't built now survive a save.
    Object_Occurrence_Map data = assembly.object_occurrence_data;
    for (tag_t t : assembly.objects) {
        const Object* o = find_object(store, t);
        if (o == nullptr || !is_object_occurrence(*o)) continue;
        const Object_Occurrence_Key key = object_occurrence_key(store, *o);
        // Without this test, occurrences that have no key would overwrite one another under the
        // empty one.
        if (key.first.empty()) continue;
        Object_Occurrence_Data own;
        if (own_object_data(store, *o, &own))
            data[key] = own;
        else
            data.erase(key);
    }
    return data;
}

std::map<int, std::vector<Object_Occurrence_Key>> group_occurrences_now(Store& store,
                                                                        const Part& assembly)
{
    // Entries are replaced or erased group by group below, starting from what was kept.
    std::map<int, std::vector<Object_Occurrence_Key>> now = assembly.group_occurrences;
    // Tells a member that was taken out of the group from one that isn't built. With K1, K2 and K3
    // kept, K1 live and linked, K2 live but no longer linked and K3 not built, the result is K1
    // and K3.
    const std::map<Object_Occurrence_Key, tag_t> found = occurrences_by_key(store, assembly);
    for (tag_t t : assembly.objects) {
        const Object* group = alive_object(store, t);
        if (group == nullptr || group->type != UF_group_type) continue;
        std::vector<Object_Occurrence_Key> keys;
        // Links to ordinary objects are passed over; this map holds occurrence members and nothing
        // else.
        for (tag_t m : group->links)
            if (const Object* o = alive_object(store, m); o != nullptr && o->occurrence)
                if (Object_Occurrence_Key key = any_occurrence_key(store, *o); !key.first.empty())
                    keys.push_back(std::move(key));
        // Kept for occurrences not built now (a child not loaded): kept still.
        if (const auto kept = assembly.group_occurrences.find(group->id);
            kept != assembly.group_occurrences.end())
            for (const Object_Occurrence_Key& key : kept->second)
                if (found.count(key) == 0 && std::find(keys.begin(), keys.end(), key) == keys.end())
                    keys.push_back(key);
        // A group without occurrence members has no entry, so no empty lists are kept.
        if (keys.empty())
            now.erase(group->id);
        else
            now[group->id] = std::move(keys);
    }
    // The loop above visits living groups, so entries of deleted groups are still in the map. Each
    // remaining id is therefore looked up among the assembly's living groups.
    std::erase_if(now, [&](const auto& entry) {
        for (tag_t t : assembly.objects)
            if (const Object* o = alive_object(store, t);
                o != nullptr && o->type == UF_group_type && o->id == entry.first)
                return false;
        return true; // its group is gone
    });
    return now;
}

// Names a part occurrence by the ids of the instances leading to it from the root. Unlike tags,
// these can be written to the file and matched when the tree is built anew.
std::vector<int> instance_path(Store& store, const Object& part_occurrence)
{
    std::vector<int> path;
    const Object* at = &part_occurrence;
    // Climbs towards the root, which has no instance and so ends the loop with an empty path of
    // its own. The size test stops the climb if the parent links never reach a root.
    while (at != nullptr && at->occurrence && at->instance != NULL_TAG &&
           path.size() <= occurrence_path_max) {
        const Object* instance = find_object(store, at->instance);
        // A partial path could match a different component, so a missing instance gives up the
        // whole path.
        if (instance == nullptr) return {};
        path.push_back(instance->id);
        at = find_object(store, at->parent_occurrence);
    }
    // The ids were collected from the bottom up: a component of instance 7 inside instance 3 gives
    // 7, 3 and is turned into 3, 7.
    std::reverse(path.begin(), path.end());
    return path;
}

Occurrence_Map occurrence_data_now(Store& store, const Part& assembly)
{
    // As for object occurrences, kept records of components not built now are carried over, and
    // live ones are set or erased.
    Occurrence_Map data = assembly.occurrence_data;
    for (tag_t t : assembly.objects) {
        const Object* o = find_object(store, t);
        if (o == nullptr || !is_part_occurrence(*o)) continue;
        const std::vector<int> path = instance_path(store, *o);
        // The root has an empty path, and read_path refuses one, so nothing is kept for it.
        if (path.empty()) continue;
        Occurrence_Data own;
        if (own_data(store, *o, &own))
            data[path] = own;
        else
            data.erase(path);
    }
    return data;
}

// Brings the part's kept data up to date with its live occurrences, which must still exist at this
// point. What apply_occurrence_data later gives to rebuilt occurrences comes from these three
// maps.
void keep_occurrence_data(Store& store, Part& assembly)
{
    assembly.occurrence_data = occurrence_data_now(store, assembly);
    assembly.object_occurrence_data = object_occurrence_data_now(store, assembly);
    assembly.group_occurrences = group_occurrences_now(store, assembly);
}

void apply_occurrence_data(Store& store, const Part& assembly)
{
    // Object and group data go first because each has its own test for being empty; the return
    // below concerns the component data and would otherwise skip them.
    apply_object_data(store, assembly);
    apply_group_occurrences(store, assembly);
    if (assembly.occurrence_data.empty()) return;
    const std::map<int, tag_t> tags = tags_by_id(store, assembly);
    for (tag_t t : assembly.objects) {
        Object* o = find_object(store, t);
        if (o == nullptr || !is_part_occurrence(*o)) continue;
        const auto it = assembly.occurrence_data.find(instance_path(store, *o));
        if (it == assembly.occurrence_data.end()) continue;
        // Without the flag the display built from the instance stays, even though the record may
        // carry attributes or hidden views.
        if (it->second.display_set) {
            o->display.color = it->second.color;
            o->display.blank = it->second.blank;
        }
        // Replaces the whole list, so attributes set on the occurrence before this call are lost.
        o->attributes = it->second.attributes;
        o->hidden_views.clear();
        // Ids that name no living object of the assembly are skipped, so the live list holds tags
        // that resolved.
        for (int id : it->second.hidden_views)
            if (const auto view = tags.find(id); view != tags.end())
                o->hidden_views.push_back(view->second);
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

// The values carry no names, so a caller must list them in the order of the kind's fields.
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
    // An empty path would mean the root, which holds no data of its own.
    if (ids.empty() || ids.size() > assembly::occurrence_path_max)
        return fail(c, "an occurrence path of 1 to 64 component ids");
    for (long long id : ids) {
        if (id < 1) return fail(c, "an occurrence path's id must be above 0");
        path->push_back(static_cast<int>(id));
    }
    return true;
}

// The prototype handle of a record: "<file id>:<id>", 1..occurrence_handle_max characters.
bool read_handle(Check& c, const Record& r, std::string* handle)
{
    *handle = field(r, "object").text;
    if (!plain_text(*handle, assembly::occurrence_handle_max) ||
        handle->find(':') == std::string::npos)
        return fail(c, "bad object occurrence handle");
    return true;
}

// An erasure or edit of an object occurrence; its view is checked once every object is read.
bool read_occurrence_edit(Check& c, const Record& r, View_Edit* e)
{
    // Both ends are read by position, so the record must carry two reals in this field.
    const std::vector<double>& range = field(r, "range").reals;
    // Kept as a number until it has been checked, because the comparison with 1 would turn a value
    // such as 2 into a plain false.
    const long long erased = field(r, "erased").integer;
    // Holds the view's id for now, as in the kept data; apply_object_data swaps in the tag.
    e->view = static_cast<tag_t>(field(r, "view").integer);
    e->start = range[0];
    e->end = range[1];
    e->color = integer_field(r, "color");
    e->font = integer_field(r, "font");
    e->width = integer_field(r, "width");
    e->erased = erased == 1;
    if (erased != 0 && erased != 1) return fail(c, "bad erased flag");
    if (!valid_edit_range(e->start, e->end) || !valid_edit_style(e->color, e->font, e->width))
        return fail(c, "bad object occurrence edit");
    // An erasure takes the whole curve: a record with erased 1 and range 0..0.5 is refused, as is
    // one in a visible font.
    if (e->erased && (e->start != 0 || e->end != 1 || e->font != NX_FONT_INVISIBLE))
        return fail(c, "an erasure covers 0..1 in font 0");
    // The view may come later in the file, so the record is queued for
    // late_object_occurrence_view. The copy is given the current line, so that a late error can
    // point to it.
    c.late.push_back(r);
    c.late.back().line = c.line;
    return true;
}

bool check_object_occurrence_record(Check& c, const Record& r, const std::vector<int>& path)
{
    std::string handle;
    if (!read_handle(c, r, &handle)) return false;
    // Creates the entry on first use, so the blank record and the view records of one occurrence
    // may come in either order and meet here.
    Object_Occurrence_Data& data = c.out->part.object_occurrence_data[{path, handle}];
    if (r.kind->kind == Kind::object_occurrence) {
        const int blank = integer_field(r, "blank");
        // The flag doubles as the mark that this record has been seen, which makes a second one an
        // error.
        if (data.blank_set) return fail(c, "an object occurrence given twice");
        if (!valid_blank(blank)) return fail(c, "bad object occurrence blank status");
        data.blank_set = true;
        data.blank = blank;
        return true;
    }
    View_Edit e;
    if (!read_occurrence_edit(c, r, &e)) return false;
    // Two erasures in one view are refused, while several edits that are no erasures may share a
    // view, for instance on different ranges.
    for (const View_Edit& other : data.edits)
        if (e.erased && other.erased && other.view == e.view)
            return fail(c, "the object occurrence is erased from the view twice");
    data.edits.push_back(e);
    return true;
}

// An occurrence member of a group read before it: once a group.
bool check_group_occurrence(Check& c, const Record& r, const std::vector<int>& path)
{
    // The group's id is needed as the map key right away, so unlike a view it must already have
    // been read.
    const Object* group = owner_of_type(c, r, UF_group_type, "group");
    if (group == nullptr) return false;
    std::string handle;
    // An empty handle is allowed here and means the part occurrence at the path itself, matching
    // any_occurrence_key; otherwise the handle must be well formed.
    if (!field(r, "object").text.empty() && !read_handle(c, r, &handle)) return false;
    std::vector<Object_Occurrence_Key>& keys = c.out->part.group_occurrences[group->id];
    const Object_Occurrence_Key key{path, handle};
    if (std::find(keys.begin(), keys.end(), key) != keys.end())
        return fail(c, "an occurrence member of the group given twice");
    keys.push_back(key);
    return true;
}

// A view the occurrence is hidden in, once a path; the view is checked once every object is read.
bool check_occurrence_hidden(Check& c, const Record& r, Occurrence_Data* data)
{
    const long long view = field(r, "view").integer;
    // The range is tested on the wide integer, before the cast to int could change the value.
    if (view < 1 || view > std::numeric_limits<int>::max())
        return fail(c, reference_text(view) + " names no model view");
    const int id = static_cast<int>(view);
    if (std::find(data->hidden_views.begin(), data->hidden_views.end(), id) !=
        data->hidden_views.end())
        return fail(c, "the occurrence is hidden in the view twice");
    data->hidden_views.push_back(id);
    // Whether the id names a view can't be told yet, so late_occurrence_hidden gets a copy with
    // its line.
    c.late.push_back(r);
    c.late.back().line = c.line;
    return true;
}

} // namespace

bool late_occurrence_hidden(Check& c, const Record& r)
{
    const long long id = field(r, "view").integer;
    // The map gives an index into the objects read so far, so this must run after the last object
    // has been read.
    const auto it = c.object_of_id.find(id);
    const Object* view = it == c.object_of_id.end() ? nullptr : &c.out->objects[it->second];
    if (view == nullptr || view->type != UF_view_type)
        return fail(c, reference_text(id) + " names no model view");
    return true;
}

bool late_object_occurrence_view(Check& c, const Record& r)
{
    const long long id = field(r, "view").integer;
    const auto it = c.object_of_id.find(id);
    const Object* view = it == c.object_of_id.end() ? nullptr : &c.out->objects[it->second];
    // Drawings are accepted as well as model views, unlike for a hidden component, because an
    // object can be edited in either.
    if (view == nullptr || (view->type != UF_view_type && view->type != UF_drawing_type))
        return fail(c, reference_text(id) + " names no model view or drawing");
    return true;
}

// Writes the records from the live state merged with the kept data, without changing the part. The
// maps are ordered by key, so the same data gives the same text. With nothing to keep the result
// is empty.
std::string occurrence_records_text(Store& store, const Part& assembly)
{
    std::string out;
    for (const auto& [path, data] : assembly::occurrence_data_now(store, assembly)) {
        // A component that has attributes or hidden views but the display of its instance gets no
        // occurrence record.
        if (data.display_set)
            out += line(Kind::occurrence,
                        {path_value(path), integer_value(data.color), integer_value(data.blank)});
        for (const Attribute& a : data.attributes)
            out += line(Kind::occurrence_attribute,
                        {path_value(path), text_value(a.title), integer_value(a.type),
                         integer_value(a.index), text_value(attribute_lexeme(a)),
                         integer_value(a.locked ? 1 : 0)});
        for (int view : data.hidden_views)
            out += line(Kind::occurrence_hidden, {path_value(path), integer_value(view)});
    }
    // check_group_occurrence looks up the group while reading, so this text has to come after the
    // groups in the file.
    for (const auto& [group, keys] : assembly::group_occurrences_now(store, assembly))
        for (const Object_Occurrence_Key& key : keys)
            out += line(Kind::group_occurrence,
                        {integer_value(group), path_value(key.first), text_value(key.second)});
    for (const auto& [key, data] : assembly::object_occurrence_data_now(store, assembly)) {
        if (data.blank_set)
            out += line(Kind::object_occurrence,
                        {path_value(key.first), text_value(key.second), integer_value(data.blank)});
        for (const View_Edit& e : data.edits) {
            Value range;
            range.reals = {e.start, e.end};
            // The view is already an id here, since own_object_data replaced the tag.
            Value view = integer_value(static_cast<long long>(e.view));
            out += line(Kind::object_occurrence_view,
                        {path_value(key.first), text_value(key.second), view, range,
                         integer_value(e.color), integer_value(e.font), integer_value(e.width),
                         integer_value(e.erased ? 1 : 0)});
        }
    }
    return out;
}

// Reads back one record of the kinds written by occurrence_records_text. The path is common to
// them all and is checked first; the kind then decides which map of the part receives the data.
bool check_occurrence_record(Check& c, const Record& r)
{
    std::vector<int> path;
    if (!read_path(c, r, &path)) return false;
    if (r.kind->kind == Kind::object_occurrence || r.kind->kind == Kind::object_occurrence_view)
        return check_object_occurrence_record(c, r, path);
    if (r.kind->kind == Kind::group_occurrence) return check_group_occurrence(c, r, path);
    // Taken after the object and group kinds have returned, so their paths leave no empty entry in
    // the component map.
    Occurrence_Data& data = c.out->part.occurrence_data[path];
    if (r.kind->kind == Kind::occurrence_hidden) return check_occurrence_hidden(c, r, &data);
    if (r.kind->kind == Kind::occurrence) {
        const int color = integer_field(r, "color"), blank = integer_field(r, "blank");
        // An entry may already exist through an attribute or hidden view record, so the test is on
        // display_set and not on the path being new.
        if (data.display_set) return fail(c, "an occurrence path given twice");
        if (!valid_color(color) || !valid_blank(blank))
            return fail(c, "bad occurrence colour or blank status");
        data.display_set = true;
        data.color = color;
        data.blank = blank;
        return true;
    }
    // The kind left at this point is the attribute of an occurrence.
    Attribute a;
    if (!read_attribute_fields(c, r, &a)) return false;
    const size_t before = data.attributes.size();
    // A repeated attribute replaces the earlier one and leaves the list the same length. If the
    // list has 1 entry before and after the call, nothing was added and the record is refused as a
    // duplicate.
    if (set_attribute(&data.attributes, a) != 0 || data.attributes.size() == before)
        return fail(c, "occurrence attribute \"" + a.title + "\" refused or given twice");
    return true;
}

} // namespace nx::qprt

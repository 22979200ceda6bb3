// Export of objects of the work part into another loaded part: each listed object copied with
// what it needs (the matrix of an arc, conic or csys, the curve of a trace line, the drawing of
// a sheet or member view), its tag references turned to the copies; a type that cannot be
// transferred left out; member views of an exported drawing carried onto the component
// occurrences of what they showed.
#include "platform/kernel/kernel_ki.h"
#include "platform/kernel/kernel_session.h"
#include "platform/kernel/kernel_solids.h"
#include "platform/nx/core/call.h"
#include "platform/nx/core/rules.h"
#include "platform/nx/core/session.h"
#include "platform/nx/nx_types.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_drawing_parts.h"
#include "platform/nx/part_services/export_views.h"

#include <algorithm>
#include <map>
#include <string>
#include <vector>

using namespace nx;

namespace {

Store& store()
{
    return session()->store;
}

constexpr const char* part_extension = ".prt";

std::string without_extension(const std::string& name)
{
    const std::string ext = part_extension;
    return name.ends_with(ext) ? name.substr(0, name.size() - ext.size()) : name;
}

// The loaded part whose file name without ".prt" is the name, as given or as a full path.
Part* export_target(const std::string& name)
{
    const std::string full = full_file_name(name);
    for (Part& part : store().parts) {
        const std::string base = without_extension(part.file_name);
        if (base == name || without_extension(full_file_name(part.file_name)) == full) return &part;
    }
    return nullptr;
}

// One export: the sources in the order their copies are made (what an object needs before it)
// and each source's copy.
struct Export {
    Part* source = nullptr;
    Part* target = nullptr;
    std::vector<tag_t> order;
    std::map<tag_t, tag_t> copies;
    int left_out = 0;
};

bool transferable(const Object& o)
{
    if (o.occurrence || is_topology(o) || o.id < 0) return false;
    const Nx_Type_Entry* entry = nx_find_type(o.type, o.subtype);
    return entry != nullptr && entry->transferable;
}

bool is_sheet_view(const Object& o)
{
    return o.type == UF_view_type && o.view_type == NX_VIEW_TYPE_DRAWING_SHEET;
}

bool is_member_view(const Object& o)
{
    return o.type == UF_view_type && o.view_type == NX_VIEW_TYPE_DRAWING_MEMBER;
}

// The tags an object cannot be saved without: its matrix or curve, a member view's drawing and
// parent view, the drawing a drafting object lies on, and a crosshatch's curves and view.
std::vector<tag_t> needed_by(const Object& o)
{
    std::vector<tag_t> needed;
    if (o.reference != NULL_TAG) needed.push_back(o.reference);
    if (o.drafting.drawing != NULL_TAG) needed.push_back(o.drafting.drawing); // its plane
    for (const UF_DRF_object_s& a : o.drafting.associations) // what a dimension measures
        for (tag_t t : {a.object_tag, a.object_view_tag, a.object2_tag})
            if (t != NULL_TAG) needed.push_back(t);
    if (o.drafting.label.made) { // what a label's leader is tied to
        const UF_DRF_object_s& a = o.drafting.label.association;
        for (tag_t t : {a.object_tag, a.object_view_tag, a.object2_tag})
            if (t != NULL_TAG) needed.push_back(t);
    }
    const Crosshatch_Kept& k = o.drafting.crosshatch; // what a crosshatch's hatch comes from
    for (tag_t t : k.curves)
        if (t != NULL_TAG) needed.push_back(t);
    if (k.view != NULL_TAG) needed.push_back(k.view);
    if (is_member_view(o)) {
        needed.push_back(o.member.drawing);
        if (o.member.parent != NULL_TAG) needed.push_back(o.member.parent);
    }
    return needed;
}

// Enters the source object (after what it needs) once; false when it is not of the source part.
bool enter(Export& e, tag_t tag, int depth = 0)
{
    constexpr int depth_max = 8; // matrix of a curve of a trace line ...: a short chain
    Object* o = alive_object(store(), tag);
    if (o == nullptr || o->part != e.source->tag || depth > depth_max) return false;
    if (is_sheet_view(*o)) return enter(e, o->reference, depth + 1); // with its drawing
    if (e.copies.count(tag) != 0) return true;
    for (tag_t t : needed_by(*o)) enter(e, t, depth + 1);
    if (e.copies.count(tag) != 0) return true; // a chain that came round to it
    e.copies[tag] = NULL_TAG;
    e.order.push_back(tag);
    return true;
}

// A name no other alive object of the type in the part has: the name, else "<name>_<n>" with
// the lowest n free (drawings and views are found by name).
std::string free_name(const Part& part, const Object& o)
{
    if (o.type != UF_drawing_type && o.type != UF_view_type) return o.name;
    auto taken = [&](const std::string& name) {
        for (tag_t t : part.objects)
            if (const Object* other = alive_object(store(), t);
                other != nullptr && other->type == o.type && other->name == name)
                return true;
        return false;
    };
    std::string name = o.name;
    for (int n = 1; taken(name); ++n) {
        std::string suffix = "_";
        suffix.append(std::to_string(n));
        const size_t room = static_cast<size_t>(NX_OBJ_NAME_MAX) - suffix.size();
        name.assign(o.name, 0, std::min(o.name.size(), room));
        name.append(suffix);
    }
    return name;
}

tag_t copy_of(const Export& e, tag_t source)
{
    const auto it = e.copies.find(source);
    return it == e.copies.end() ? NULL_TAG : it->second;
}

// The copy's kernel body: the source's copied into the target's partition.
int copy_kernel_body(const Export& e, Object& copy)
{
    if (copy.kernel_body == 0) return 0;
    int current = 0, body = 0;
    kernel_ask_current_partition(&current);
    const bool placed = !e.target->partitions.empty() &&
                        kernel_set_current_partition(e.target->partitions.front()) == 0;
    const int ifail = placed ? kernel_copy_body(copy.kernel_body, &body) : NX_status_bad_partition;
    kernel_set_current_partition(current);
    copy.kernel_body = ifail == 0 ? body : 0;
    copy.links.clear(); // its faces and edges get objects of their own when asked for
    copy.label = 0;
    return ifail == 0 ? 0 : NX_status_kernel_failed;
}

// The copy's references turned to the copies; a reference to what was not exported is dropped.
void point_at_copies(const Export& e, Object& copy)
{
    copy.reference = copy_of(e, copy.reference);
    copy.view = copy_of(e, copy.view);
    copy.frame_matrix = NULL_TAG; // the source's, of the source part
    copy.scale_point = NULL_TAG;
    std::vector<tag_t> links;
    for (tag_t t : copy.links)
        if (const tag_t c = copy_of(e, t); c != NULL_TAG) links.push_back(c);
    copy.links = std::move(links);
    std::erase_if(copy.view_edits, [&](View_Edit& edit) {
        edit.view = copy_of(e, edit.view);
        return edit.view == NULL_TAG;
    });
    copy.member.drawing = copy_of(e, copy.member.drawing);
    copy.member.source = copy_of(e, copy.member.source);
    copy.member.parent = copy_of(e, copy.member.parent);
    copy.pattern_drawing = copy_of(e, copy.pattern_drawing);
    copy.drafting.drawing = copy_of(e, copy.drafting.drawing);
    for (UF_DRF_object_s& a : copy.drafting.associations)
        for (tag_t* t : {&a.object_tag, &a.object_view_tag, &a.object2_tag}) *t = copy_of(e, *t);
    for (UF_DRF_assoc_data_s& a : copy.drafting.assoc_entries)
        for (tag_t* t : {&a.assoc_object_1, &a.assoc_object_2, &a.object_view}) *t = copy_of(e, *t);
    UF_DRF_object_s& l = copy.drafting.label.association;
    for (tag_t* t : {&l.object_tag, &l.object_view_tag, &l.object2_tag}) *t = copy_of(e, *t);
    for (tag_t& t : copy.drafting.crosshatch.curves) t = copy_of(e, t);
    copy.drafting.crosshatch.view = copy_of(e, copy.drafting.crosshatch.view);
    copy.drafting.crosshatch.derived = false; // its hatch as its copied curves give it
    copy.drafting.ordinate_origin = copy_of(e, copy.drafting.ordinate_origin);
    copy.drafting.ordinate_margin = copy_of(e, copy.drafting.ordinate_margin);
    copy.facet_solid = copy_of(e, copy.facet_solid);
    for (Nx_Leader_Bag& b : copy.drafting.builder_bag.leaders)
        for (tag_t* t : {&b.arrow_object, &b.arrow_view}) *t = copy_of(e, *t);
    std::erase_if(copy.drafting.shown_in_views, [&](tag_t& t) {
        t = copy_of(e, t);
        return t == NULL_TAG;
    });
    std::erase_if(copy.drafting.pmi_dimension.associated_objects, [&](tag_t& t) {
        t = copy_of(e, t);
        return t == NULL_TAG;
    });
    for (Nx_Label_Leader& l : copy.drafting.label_leaders)
        std::erase_if(l.objects, [&](UF_DRF_label_object_s& o) {
            o.object = copy_of(e, o.object);
            o.view = copy_of(e, o.view);
            return o.object == NULL_TAG;
        });
}

// A new object of the target for the source: all the source holds but its identity in its
// part, its session state and its history.
Object* make_copy(Export& e, const Object& source, int* status)
{
    Object* made = add_object(store(), *e.target, source.type, source.subtype);
    if (made == nullptr) return *status = NX_status_tags_exhausted, nullptr;
    Object copy = source;
    copy.tag = made->tag;
    copy.part = made->part;
    copy.id = made->id;
    copy.order = made->order;
    copy.model_stamp = made->model_stamp;
    copy.type_order = 0;
    copy.sheet_view = NULL_TAG;
    copy.inputs.clear();
    copy.name = free_name(*e.target, source);
    *made = std::move(copy);
    e.copies[source.tag] = made->tag;
    *status = copy_kernel_body(e, *made);
    return made;
}

// The order of the member views placed in the target goes on after its own.
void place_member_views(const Export& e)
{
    int last = 0;
    for (tag_t t : e.target->objects)
        if (const Object* o = alive_object(store(), t);
            o != nullptr && is_member_view(*o) && e.copies.count(t) == 0)
            last = std::max(last, o->member.order);
    for (tag_t source : e.order)
        if (Object* o = alive_object(store(), copy_of(e, source));
            o != nullptr && is_member_view(*o))
            o->member.order = ++last;
}

// A copy that could not be made whole leaves nothing: the copies made so far go, with the
// kernel bodies made for them.
void undo_copies(Export& e)
{
    for (const auto& [source, copy] : e.copies) {
        Object* o = find_object(store(), copy);
        if (o == nullptr) continue;
        if (o->kernel_body != 0) {
            int ifail = 0;
            DELENT(&o->kernel_body, &ifail);
        }
        store().objects.erase(copy);
    }
    std::erase_if(e.target->objects, [](tag_t t) { return store().objects.count(t) == 0; });
    for (size_t i = 0; i < e.target->objects.size(); ++i)
        store().objects[e.target->objects[i]].order = i;
    e.target->type_index = Type_Index{}; // positions moved: built again when next asked
}

int copy_all(Export& e)
{
    for (tag_t t : e.order) {
        int status = 0;
        if (make_copy(e, store().objects[t], &status) == nullptr || status != 0) {
            undo_copies(e);
            return status == 0 ? NX_status_tags_exhausted : status;
        }
    }
    for (tag_t t : e.order) point_at_copies(e, store().objects[copy_of(e, t)]);
    place_member_views(e);
    for (tag_t t : e.order)
        if (const Object& source = store().objects[t]; is_member_view(source))
            carry_view_to_occurrences(store(), *e.target, source, copy_of(e, t));
    return 0;
}

// The list entered: NX_status_bad_tag for an object that is not of the work part.
int enter_list(Export& e, int count, const tag_t objects[])
{
    for (int i = 0; i < count; ++i) {
        Object* o = alive_object(store(), objects[i]);
        if (o == nullptr || o->part != e.source->tag) return NX_status_bad_tag;
        if (!is_sheet_view(*o) && !transferable(*o)) {
            ++e.left_out;
            continue;
        }
        enter(e, objects[i]);
    }
    // What was entered only as needed may itself be of a type that stays (a feature's body ...).
    std::erase_if(e.order, [&](tag_t t) {
        const Object& o = store().objects[t];
        const bool keep = transferable(o) || o.type == NX_matrix_type;
        if (!keep) e.copies.erase(t);
        return !keep;
    });
    return 0;
}

void journal_request(Call& c, const char* part_name, int count, const tag_t objects[],
                     const UF_PART_export_options_s* options)
{
    c.in_text("part_name", part_name).in("count", count);
    std::string list;
    for (int i = 0; objects != nullptr && i < count; ++i) {
        if (i > 0) list.push_back(',');
        list.append(std::to_string(objects[i]));
    }
    c.in_raw("objects", list);
    if (options == nullptr) return;
    c.in("new_part", static_cast<int>(options->new_part));
    c.in("first_mode", options->first_mode).in("second_mode", options->second_mode);
}

bool valid_mode(int mode)
{
    return mode >= 0 && mode <= NX_EXPORT_MODE_MAX;
}

} // namespace

int UF_PART_export_with_options(const char* part_name, int count, const tag_t objects[],
                                const UF_PART_export_options_s* options)
{
    Call c("UF_PART_export_with_options");
    journal_request(c, part_name, count, objects, options);
    if (!c.proceed()) return c.status();
    if (part_name == nullptr || options == nullptr || (count > 0 && objects == nullptr))
        return c.finish(NX_status_null_argument);
    if (count < 0 || options->new_part != 0 || !valid_mode(options->first_mode) ||
        !valid_mode(options->second_mode))
        return c.finish(NX_status_bad_value);
    Export e;
    e.source = work_part(store());
    if (e.source == nullptr) return c.finish(NX_status_no_work_part);
    e.target = export_target(part_name);
    if (e.target == nullptr) return c.finish(NX_status_not_found);
    if (e.target == e.source) return c.finish(NX_status_bad_value);
    if (const int status = enter_list(e, count, objects); status != 0) return c.finish(status);
    if (const int status = copy_all(e); status != 0) return c.finish(status);
    c.out("copied", static_cast<int>(e.order.size())).out("left_out", e.left_out);
    int answer = e.left_out > 0 ? NX_status_export_partial : 0;
    if (const calls::Fault_Entry* f = c.injected();
        f != nullptr && f->kind == calls::Fault_Kind::answer)
        answer = f->code;
    return c.finish(answer);
}

bool UF_OBJ_is_type_transferable(int type)
{
    Call c("UF_OBJ_is_type_transferable");
    c.in("type", type);
    if (!c.proceed()) return false;
    const Nx_Type_Entry* entry = nx_find_type(type);
    const bool answer = entry != nullptr && entry->transferable;
    c.out("transferable", answer ? 1 : 0);
    c.finish(0);
    return answer;
}

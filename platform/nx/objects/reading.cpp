// What the NX reader asks of a part's objects: cycling (all of them, or by type and subtype
// through the part's type index), displayability, translucency, view dependence, and the older
// counting calls answered from the kernel bodies of ours.
#include "platform/kernel/kernel_ki.h"
#include "platform/kernel/kernel_tokens.h"
#include "platform/nx/core/call.h"
#include "platform/nx/core/kernel_labels.h"
#include "platform/nx/nx_types.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/objects/access.h"
#include "platform/nx/objects/type_index.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

using namespace nx;

namespace {

// The next alive object of the key's list after position from; NULL_TAG after the last. An
// object of the list that changed type since is not one of the key.
tag_t next_alive(const std::vector<tag_t>& list, std::size_t from, int type, int subtype)
{
    // Tags whose object has died or changed type are stepped over, not treated as the end. A start
    // at or past the list's size, SIZE_MAX included, runs no step and gives NULL_TAG.
    for (std::size_t i = from; i < list.size(); ++i) {
        const Object* o = alive_object(store(), list[i]);
        if (o != nullptr && o->type == type && o->subtype == subtype) return list[i];
    }
    return NULL_TAG;
}

// The displayable alive object, or null with the status.
Object* displayable_object(tag_t tag, int* status)
{
    Object* o = alive(tag, status);
    if (o == nullptr) return nullptr;
    // A type without an entry in the table is refused just like one whose entry is not
    // displayable.
    const Nx_Type_Entry* entry = nx_find_type(o->type, o->subtype);
    if (entry == nullptr || !entry->displayable) {
        *status = NX_status_not_displayable;
        return nullptr;
    }
    return o;
}

// --- Counts of kernel topology.

// The kernel body of an alive body object (a solid or a sheet; a body occurrence: its
// prototype's), or 0.
int kernel_body_of(tag_t tag)
{
    const Object* o = alive_object(store(), tag);
    if (o == nullptr || o->type != UF_solid_type || o->subtype != UF_solid_body_subtype) return 0;
    // An occurrence that has a kernel body of its own uses it; otherwise one step is taken to the
    // prototype. A prototype that is itself an occurrence gives 0, so chains are not followed.
    if (o->occurrence && o->kernel_body == 0) {
        const Object* prototype = alive_object(store(), o->prototype);
        return prototype != nullptr && !prototype->occurrence ? prototype->kernel_body : 0;
    }
    return o->kernel_body;
}

// The kernel entity whose loops an object's trim loops are: a face object's face, a sheet's
// body; 0 for an untrimmed surface.
int trimmed_entity(const Object& o)
{
    // Only the object's own fields are read; the prototype of an occurrence is not asked. The 0 is
    // read in two ways: uf5363 reports an untrimmed surface, while uf5364 refuses, having no loop
    // to pick.
    if (o.type != UF_solid_type) return 0;
    if (o.subtype == UF_solid_face_subtype) return o.kernel_entity;
    return o.subtype == UF_solid_body_subtype ? o.kernel_body : 0;
}

// Whether the older calls take the object as a surface: a B-surface, a plane, a sheet or a face.
bool surface_like(const Object& o)
{
    if (o.type == UF_bsurf_type || o.type == UF_plane_type) return true;
    if (o.type != UF_solid_type) return false;
    if (o.subtype == UF_solid_face_subtype) return o.kernel_entity != 0;
    if (o.subtype != UF_solid_body_subtype || o.kernel_body == 0) return false;
    int type = 0, ifail = 0;
    // Solids and sheets share one type and subtype, so only the kernel can tell them apart. A
    // failed enquiry counts as not a surface.
    ENBYTY(&o.kernel_body, &type, &ifail);
    return ifail == 0 && type == KI_body_sheet;
}

} // namespace

tag_t UF_OBJ_cycle_all(tag_t part_tag, tag_t object)
{
    // The frame shared by the calls below: inputs are recorded first, proceed may end the call
    // before any lookup, and finish takes the status on the way out. Keep finish on each return
    // path after proceed.
    Call c("UF_OBJ_cycle_all");
    c.in_tag("part", part_tag).in_tag("object", object);
    if (!c.proceed()) return NULL_TAG;
    const Part* part = find_part(store(), part_tag);
    if (part == nullptr) return c.finish(NX_status_not_part), NULL_TAG;
    std::size_t from = 0;
    if (object != NULL_TAG) {
        // The start comes from find_object, while results must pass alive_object. What the start
        // must satisfy is its place: the slot given by its order in this part's list still holds
        // its tag. A tag of another part is refused.
        const Object* start = find_object(store(), object);
        if (start == nullptr || start->part != part_tag || start->order >= part->objects.size() ||
            part->objects[start->order] != object)
            return c.finish(NX_status_bad_tag), NULL_TAG;
        // With objects a, b, c and b given, order is 1 and the search begins at 2, so c is the
        // first candidate.
        from = start->order + 1;
    }
    tag_t next = NULL_TAG;
    // Dead objects and topology are skipped. Running off the end leaves NULL_TAG with status 0, so
    // the end of the walk is not an error.
    for (std::size_t i = from; i < part->objects.size() && next == NULL_TAG; ++i) {
        const Object* o = alive_object(store(), part->objects[i]);
        if (o != nullptr && !is_topology(*o)) next = o->tag;
    }
    c.out_tag("next", next);
    c.finish(0);
    return next;
}

int UF_MODL_ask_object(int type, int subtype, tag_t* object)
{
    Call c("UF_MODL_ask_object");
    c.in("type", type).in("subtype", subtype);
    c.in_tag("object", object == nullptr ? NULL_TAG : *object);
    if (!c.proceed()) return c.status();
    if (object == nullptr) return c.finish(NX_status_null_argument);
    Part* part = work_part(store());
    if (part == nullptr) return c.finish(NX_status_no_work_part);
    // The last argument is true only when a walk begins, that is when NULL_TAG came in. Later
    // steps depend on each object's type_order still matching its position in this list.
    const std::vector<tag_t>& list = objects_of_type(*part, type, subtype, *object == NULL_TAG);
    // An injected answer V stands for the objects after the last: the walk never ends.
    const calls::Fault_Entry* f = c.injected();
    const bool endless = f != nullptr && f->kind == calls::Fault_Kind::answer;
    std::size_t from = 0;
    if (*object != NULL_TAG) {
        const Object* start = find_object(store(), *object);
        const bool listed = start != nullptr && start->type_order < list.size() &&
                            list[start->type_order] == *object;
        if (!listed && !endless) return c.finish(NX_status_bad_tag);
        // An unlisted tag gets this far only under an injected answer. SIZE_MAX makes next_alive
        // find nothing, so the injected tag is handed out again: after the last object the caller
        // gets V, passes V back, and gets V once more.
        from = listed ? start->type_order + 1 : SIZE_MAX;
    }
    *object = next_alive(list, from, type, subtype);
    if (*object == NULL_TAG && endless) *object = static_cast<tag_t>(f->code);
    c.out_tag("object", *object);
    return c.finish(0);
}

int UF_OBJ_is_displayable(tag_t tag, int* is_displayable)
{
    Call c("UF_OBJ_is_displayable");
    c.in_tag("object", tag);
    if (!c.proceed()) return c.status();
    if (is_displayable == nullptr) return c.finish(NX_status_null_argument);
    int status = 0;
    const Object* o = alive(tag, &status);
    if (o == nullptr) return c.finish(status);
    // Unlike displayable_object, a type that cannot be displayed is an answer of 0 here and not a
    // refusal; only a tag that is not alive fails.
    const Nx_Type_Entry* entry = nx_find_type(o->type, o->subtype);
    *is_displayable = entry != nullptr && entry->displayable ? 1 : 0;
    c.out("displayable", *is_displayable);
    return c.finish(0);
}

int UF_OBJ_ask_translucency(tag_t tag, int* translucency)
{
    Call c("UF_OBJ_ask_translucency");
    c.in_tag("object", tag);
    if (!c.proceed()) return c.status();
    if (translucency == nullptr) return c.finish(NX_status_null_argument);
    int status = 0;
    const Object* o = displayable_object(tag, &status);
    if (o == nullptr) return c.finish(status);
    *translucency = o->translucency;
    // The injected answer replaces the stored value only after the object has passed its checks,
    // so a bad tag still fails. It is not held to the range that the setter enforces.
    if (const calls::Fault_Entry* f = c.injected();
        f != nullptr && f->kind == calls::Fault_Kind::answer)
        *translucency = f->code;
    c.out("translucency", *translucency);
    return c.finish(0);
}

int UF_OBJ_set_translucency(tag_t tag, int translucency)
{
    Call c("UF_OBJ_set_translucency");
    c.in_tag("object", tag).in("translucency", translucency);
    if (!c.proceed()) return c.status();
    int status = 0;
    Object* o = displayable_object(tag, &status);
    if (o == nullptr) return c.finish(status);
    // Both limits are allowed values. The object is checked first, so a bad tag together with a
    // bad value reports the tag's status, and a refused value leaves the object unmodified.
    if (translucency < NX_TRANSLUCENCY_MIN || translucency > NX_TRANSLUCENCY_MAX)
        return c.finish(NX_status_bad_value);
    o->translucency = translucency;
    mark_modified(store(), *o);
    return c.finish(0);
}

int uc6409(tag_t tag, int* view_dependent, char* view_name)
{
    Call c("uc6409");
    c.in_tag("object", tag);
    if (!c.proceed()) return c.status();
    if (view_dependent == nullptr || view_name == nullptr) return c.finish(NX_status_null_argument);
    int status = 0;
    const Object* o = alive(tag, &status);
    if (o == nullptr) return c.finish(status);
    // The view is looked up anew on each call. Once it is no longer alive, the object reads as not
    // view dependent, with an empty name.
    const Object* view = alive_object(store(), o->view);
    *view_dependent = view != nullptr ? 1 : 0;
    std::string name = view != nullptr ? view->name : std::string();
    // nx_set_view_dependent stores the drawing in place of its sheet view, so the sheet view's
    // name is put together here from the drawing's name and the suffix.
    if (view != nullptr && view->type == UF_drawing_type) name += NX_SHEET_VIEW_SUFFIX;
    // One more byte than the name, for the ending zero. The call takes no length, so the caller's
    // buffer must hold the name, any suffix and that zero.
    std::memcpy(view_name, name.c_str(), name.size() + 1);
    c.out("view_dependent", *view_dependent).out_text("view", view_name);
    return c.finish(0);
}

int nx_set_view_dependent(tag_t tag, tag_t view)
{
    Call c("nx_set_view_dependent");
    c.in_tag("object", tag).in_tag("view", view);
    if (!c.proceed()) return c.status();
    int status = 0;
    Object* o = displayable_object(tag, &status);
    if (o == nullptr) return c.finish(status);
    // NULL_TAG skips the checks and clears the dependence. Any other tag must be an alive view of
    // the object's own part.
    if (view != NULL_TAG) {
        const Object* v = alive_of_type(view, UF_view_type, &status);
        if (v == nullptr) return c.finish(status);
        if (v->part != o->part) return c.finish(NX_status_bad_value);
        // A drawing stands for its sheet view in what depends on the view.
        if (v->view_type == NX_VIEW_TYPE_DRAWING_SHEET) view = v->reference;
    }
    o->view = view;
    mark_modified(store(), *o);
    return c.finish(0);
}

void uf6546(const tag_t* body, int* flag, int* count)
{
    Call c("uf6546");
    c.in_tag("body", body == nullptr ? NULL_TAG : *body);
    if (!c.proceed()) {
        // The function returns nothing, so the flag doubles as the status: 0 on success, otherwise
        // the code that finish also receives.
        if (flag != nullptr) *flag = c.status();
        if (count != nullptr) *count = 0;
        return;
    }
    if (flag == nullptr || count == nullptr || body == nullptr) {
        if (flag != nullptr) *flag = NX_status_null_argument;
        if (count != nullptr) *count = 0;
        c.finish(NX_status_null_argument);
        return;
    }
    *count = 0;
    *flag = NX_status_no_kernel_entity;
    // The flag already holds NX_status_no_kernel_entity, and it stays for an object without a body
    // as well as for a failed topology query. Only a successful query overwrites both outputs.
    const int kernel_body = kernel_body_of(*body);
    std::vector<int> faces;
    if (kernel_body != 0 && kernel_topology(kernel_body, KI_class_face, &faces) == 0) {
        *flag = 0;
        *count = static_cast<int>(faces.size());
    }
    c.out("flag", *flag).out("count", *count);
    c.finish(*flag);
}

int uf5411(tag_t tag)
{
    Call c("uf5411");
    c.in_tag("object", tag);
    if (!c.proceed()) return c.status();
    int status = 0;
    const Object* o = alive(tag, &status);
    if (o == nullptr) return c.finish(status);
    // The status is the whole answer: 0 for a surface, NX_status_wrong_type for an alive object
    // that is not one.
    return c.finish(surface_like(*o) ? 0 : NX_status_wrong_type);
}

void uf5363(const tag_t* object, int* count, int* flag)
{
    Call c("uf5363");
    c.in_tag("object", object == nullptr ? NULL_TAG : *object);
    // Cleared before proceed because no status can be returned: each refusal below leaves 0 in
    // both outputs without having to set them.
    if (count != nullptr) *count = 0;
    if (flag != nullptr) *flag = 0;
    if (!c.proceed()) return;
    if (object == nullptr || count == nullptr || flag == nullptr) {
        c.finish(NX_status_null_argument);
        return;
    }
    const Object* o = alive_object(store(), *object);
    if (o == nullptr || !surface_like(*o)) {
        c.finish(o == nullptr ? NX_status_bad_tag : NX_status_wrong_type);
        return;
    }
    std::vector<int> loops;
    const int entity = trimmed_entity(*o);
    // With entity 0 the kernel is not asked and the list stays empty, which gives count 0 and flag
    // 1. A face with two loops gives count 2 and flag 0.
    if (entity != 0 && kernel_topology(entity, KI_class_loop, &loops) != 0) {
        c.finish(NX_status_kernel_failed);
        return;
    }
    *count = static_cast<int>(loops.size());
    *flag = entity == 0 ? 1 : 0;
    c.out("count", *count).out("flag", *flag);
    c.finish(0);
}

void uf5364(const tag_t* object, const int* item, int* count)
{
    Call c("uf5364");
    c.in_tag("object", object == nullptr ? NULL_TAG : *object);
    if (item != nullptr) c.in("item", *item);
    if (count != nullptr) *count = 0;
    if (!c.proceed()) return;
    if (object == nullptr || item == nullptr || count == nullptr) {
        c.finish(NX_status_null_argument);
        return;
    }
    const Object* o = alive_object(store(), *object);
    const int entity = o == nullptr ? 0 : trimmed_entity(*o);
    std::vector<int> loops, fins;
    // An untrimmed surface, which uf5363 accepts, is refused here as the wrong type, and so is an
    // entity whose loops the kernel cannot list.
    if (entity == 0 || kernel_topology(entity, KI_class_loop, &loops) != 0) {
        c.finish(o == nullptr ? NX_status_bad_tag : NX_status_wrong_type);
        return;
    }
    // Loops are numbered from 1. With three loops, items 1 to 3 are valid and item 3 reads
    // loops[2]; 0 and 4 are refused. This check must stay ahead of the indexing below.
    if (*item < 1 || *item > static_cast<int>(loops.size())) {
        c.finish(NX_status_bad_value);
        return;
    }
    // The second query starts from the chosen loop rather than the face or body, so the count is
    // of that loop's edges alone.
    if (kernel_topology(loops[static_cast<std::size_t>(*item - 1)], KI_class_edge, &fins) != 0) {
        c.finish(NX_status_kernel_failed);
        return;
    }
    *count = static_cast<int>(fins.size());
    c.out("count", *count);
    c.finish(0);
}

int UF_DISP_load_color_table()
{
    Call c("UF_DISP_load_color_table");
    if (!c.proceed()) return c.status();
    if (work_part(store()) == nullptr) return c.finish(NX_status_no_work_part);
    return c.finish(0); // the palette is the work part's, always loaded
}

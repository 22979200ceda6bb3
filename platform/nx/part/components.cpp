// Building assemblies in the session: components added to a loaded part, the part occurrence of
// an instance, the objects of a part occurrence, a closed child loaded again, undo marks dropped.
#include "platform/nx/core/call.h"
#include "platform/nx/core/session.h"
#include "platform/nx/nx_open.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/part/assembly_load.h"
#include "platform/nx/ui/undo_marks.h"

#include <cctype>
#include <cmath>
#include <cstring>

using namespace nx;

namespace {

Store& store()
{
    return session()->store;
}

// The longest reference set name a component record keeps.
constexpr size_t component_refset_max = 384;
// Axes shorter than this, or nearer to parallel, place nothing.
constexpr double axis_tolerance = 1e-9;

// The rows X, Y, Z of a proper orthonormal matrix from the X and Y axes given: X made unit, Y
// made unit at right angles to it, Z their cross product. False for axes not independent.
bool placement_matrix(const double axes[6], double out[9])
{
    double x[3] = {axes[0], axes[1], axes[2]}, y[3] = {axes[3], axes[4], axes[5]};
    const double lx = std::sqrt(x[0] * x[0] + x[1] * x[1] + x[2] * x[2]);
    if (!(lx > axis_tolerance) || !std::isfinite(lx)) return false;
    for (double& v : x) v /= lx;
    const double d = x[0] * y[0] + x[1] * y[1] + x[2] * y[2];
    for (int i = 0; i < 3; ++i) y[i] -= d * x[i];
    const double ly = std::sqrt(y[0] * y[0] + y[1] * y[1] + y[2] * y[2]);
    if (!(ly > axis_tolerance) || !std::isfinite(ly)) return false;
    for (double& v : y) v /= ly;
    const double z[3] = {x[1] * y[2] - x[2] * y[1], x[2] * y[0] - x[0] * y[2],
                         x[0] * y[1] - x[1] * y[0]};
    for (int i = 0; i < 3; ++i) out[i] = x[i], out[3 + i] = y[i], out[6 + i] = z[i];
    return true;
}

// The file's name without folder and extension, upper case: a component's default name.
std::string default_instance_name(const std::string& file)
{
    const size_t slash = file.find_last_of("/\\");
    std::string base = slash == std::string::npos ? file : file.substr(slash + 1);
    const size_t dot = base.rfind('.');
    if (dot != std::string::npos && dot > 0) base.resize(dot);
    for (char& ch : base) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    if (base.size() > static_cast<size_t>(NX_OBJ_NAME_MAX)) base.resize(NX_OBJ_NAME_MAX);
    return base;
}

bool has_ref_set(const Part& part, const std::string& name)
{
    for (tag_t t : part.objects)
        if (const Object* o = alive_object(store(), t);
            o != nullptr && o->type == UF_reference_set_type && o->name == name)
            return true;
    return false;
}

// What add_part_to_assembly was asked, checked.
struct Component_Request {
    std::string file, refset, name;
    double origin[3] = {0, 0, 0};
    double matrix[9] = {};
    int layer = 0;
};

int check_request(const char* part_name, const char* refset_name, const char* instance_name,
                  const double origin[3], const double axes[6], int layer, Component_Request* r)
{
    if (part_name == nullptr || origin == nullptr || axes == nullptr)
        return NX_status_null_argument;
    r->file = part_name;
    r->refset = refset_name == nullptr ? "" : refset_name;
    r->name = instance_name == nullptr || *instance_name == '\0' ? default_instance_name(r->file)
                                                                 : std::string(instance_name);
    if (r->file.empty()) return NX_status_bad_value;
    if (r->file.size() > static_cast<size_t>(MAX_FSPEC_NCHARS) ||
        r->refset.size() > component_refset_max ||
        r->name.size() > static_cast<size_t>(NX_OBJ_NAME_MAX))
        return NX_status_name_too_long;
    if (layer != 0 && layer != NXOpen::NX_COMPONENT_LAYER_ORIGINAL &&
        (layer < NX_LAYER_MIN || layer > NX_LAYER_MAX))
        return NX_status_bad_value;
    for (int i = 0; i < 3; ++i)
        if (!std::isfinite(origin[i])) return NX_status_bad_value;
    if (!placement_matrix(axes, r->matrix)) return NX_status_bad_value;
    std::copy(origin, origin + 3, r->origin);
    r->layer = layer;
    return 0;
}

// The component record of the parent for the loaded child, and its part occurrences.
int add_component(Part& parent, tag_t child, const Component_Request& r, tag_t* instance)
{
    Object* o = add_object(store(), parent, NX_instance_type, NX_subtype_none);
    if (o == nullptr) return NX_status_tags_exhausted;
    o->child_file = r.file;
    o->refset_name = r.refset;
    o->instance_name = r.name;
    o->values.assign(r.origin, r.origin + 3);
    o->values.insert(o->values.end(), r.matrix, r.matrix + 9);
    if (r.layer == NXOpen::NX_COMPONENT_LAYER_ORIGINAL)
        o->layer_option = r.layer; // its objects keep their own layers
    else if (r.layer != 0)
        o->display.layer = r.layer;
    o->prototype = child;
    const tag_t tag = o->tag;
    if (int status = assembly::add_component_occurrence(store(), parent, tag)) {
        std::erase(parent.objects, tag);
        store().objects.erase(tag);
        return status;
    }
    mark_modified(store(), store().objects[tag]);
    *instance = tag;
    return 0;
}

const Object* part_occurrence(tag_t tag)
{
    const Object* o = alive_object(store(), tag);
    return o != nullptr && o->occurrence && o->type == UF_component_type ? o : nullptr;
}

} // namespace

int UF_ASSEM_add_part_to_assembly(tag_t parent_part, const char* part_name, const char* refset_name,
                                  const char* instance_name, const double origin[3],
                                  const double csys_matrix[6], int layer, tag_t* instance,
                                  UF_PART_load_status_s* error_status)
{
    Call c("UF_ASSEM_add_part_to_assembly");
    c.in_tag("parent_part", parent_part).in_text("part_name", part_name);
    c.in_text("refset_name", refset_name).in_text("instance_name", instance_name);
    if (origin != nullptr) c.in("origin", origin, 3);
    if (csys_matrix != nullptr) c.in("csys_matrix", csys_matrix, 6);
    c.in("layer", layer);
    if (error_status != nullptr) *error_status = UF_PART_load_status_t{};
    if (!c.proceed()) return c.status();
    if (instance == nullptr) return c.finish(NX_status_null_argument);
    *instance = NULL_TAG;
    Part* parent = find_part(store(), parent_part);
    if (parent == nullptr) return c.finish(NX_status_not_part);
    Component_Request r;
    if (int status =
            check_request(part_name, refset_name, instance_name, origin, csys_matrix, layer, &r))
        return c.finish(status);
    tag_t child = NULL_TAG;
    assembly::Listed listed;
    std::string message;
    if (int status = assembly::load_component_part(*session(), parent_part, r.file, &child, &listed,
                                                   &message)) {
        if (!message.empty()) session()->last_load_error = message;
        assembly::fill_load_status(error_status, {listed});
        return c.finish(status);
    }
    if (!r.refset.empty() && !has_ref_set(*find_part(store(), child), r.refset))
        return c.finish(NX_status_not_found);
    if (int status = add_component(*find_part(store(), parent_part), child, r, instance))
        return c.finish(status);
    c.out_tag("instance", *instance);
    return c.finish(0);
}

tag_t UF_ASSEM_ask_part_occ_of_inst(tag_t parent_part_occ, tag_t instance)
{
    Call c("UF_ASSEM_ask_part_occ_of_inst");
    c.in_tag("parent_part_occ", parent_part_occ).in_tag("instance", instance);
    if (!c.proceed()) return NULL_TAG;
    const Object* inst = alive_object(store(), instance);
    if (inst == nullptr || inst->type != NX_instance_type)
        return c.finish(NX_status_bad_tag), NULL_TAG;
    tag_t parent = parent_part_occ;
    if (parent == NULL_TAG) {
        const Part* part = find_part(store(), inst->part);
        parent = part == nullptr ? NULL_TAG : part->root_occurrence;
    }
    const Object* up = part_occurrence(parent);
    if (parent_part_occ != NULL_TAG && up == nullptr) return c.finish(NX_status_bad_tag), NULL_TAG;
    tag_t found = NULL_TAG;
    for (size_t i = 0; up != nullptr && found == NULL_TAG && i < up->children.size(); ++i)
        if (const Object* o = part_occurrence(up->children[i]);
            o != nullptr && o->instance == instance)
            found = o->tag;
    c.out_tag("part_occ", found);
    return found;
}

tag_t UF_ASSEM_cycle_ents_in_part_occ(tag_t part_occ, tag_t object)
{
    Call c("UF_ASSEM_cycle_ents_in_part_occ");
    c.in_tag("part_occ", part_occ).in_tag("object", object);
    if (!c.proceed()) return NULL_TAG;
    const Object* occ = part_occurrence(part_occ);
    if (occ == nullptr) return c.finish(NX_status_bad_tag), NULL_TAG;
    const Part* owner = find_part(store(), occ->part);
    const Object* from = alive_object(store(), object);
    if (owner == nullptr || (object != NULL_TAG && (from == nullptr || from->part != occ->part)))
        return c.finish(NX_status_bad_tag), NULL_TAG;
    tag_t next = NULL_TAG;
    for (size_t i = from == nullptr ? 0 : from->order + 1;
         next == NULL_TAG && i < owner->objects.size(); ++i)
        if (const Object* o = alive_object(store(), owner->objects[i]);
            o != nullptr && o->occurrence && o->type != UF_component_type &&
            o->part_occurrence == part_occ)
            next = o->tag;
    c.out_tag("next", next);
    return next;
}

int UF_ASSEM_ensure_child_loaded(tag_t part_occ, UF_PART_load_status_s* error_status)
{
    Call c("UF_ASSEM_ensure_child_loaded");
    c.in_tag("part_occ", part_occ);
    if (error_status != nullptr) *error_status = UF_PART_load_status_t{};
    if (!c.proceed()) return c.status();
    const Object* occ = part_occurrence(part_occ);
    if (occ == nullptr) return c.finish(NX_status_bad_tag);
    if (occ->instance == NULL_TAG) return c.finish(0); // the root: its part is loaded
    Object& component = store().objects[occ->instance];
    if (find_part(store(), component.prototype) != nullptr &&
        find_part(store(), occ->prototype) != nullptr)
        return c.finish(0);
    tag_t child = NULL_TAG;
    assembly::Listed listed;
    std::string message;
    if (int status = assembly::load_component_part(*session(), component.part, component.child_file,
                                                   &child, &listed, &message)) {
        if (!message.empty()) session()->last_load_error = message;
        assembly::fill_load_status(error_status, {listed});
        return c.finish(status);
    }
    component.prototype = child;
    return c.finish(assembly::rebuild_below_occurrence(store(), part_occ));
}

int UF_UNDO_delete_all_marks()
{
    Call c("UF_UNDO_delete_all_marks");
    if (!c.proceed()) return c.status();
    c.in("marks", undo_mark_count());
    delete_all_undo_marks();
    return c.finish(0);
}

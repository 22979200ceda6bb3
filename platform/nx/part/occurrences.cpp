// The occurrences of a loaded assembly: its root part occurrence (never cycled), a part
// occurrence for each component down the tree (as far as the children are loaded) and a body
// occurrence of each body of each loaded child, all objects of the assembly part that are never
// saved; its promotions found among its body occurrences; WAVE link sources found by handle.
#include "platform/nx/nx_uf_body_features.h"
#include "platform/nx/part/assembly_load.h"

#include "platform/nx/part/arrangements.h"
#include "platform/nx/part/occurrence_data.h"
#include "platform/nx/part/qprt_bodies.h"

#include <algorithm>

namespace nx::assembly {
namespace {

// Levels of the tree below the root (the loader's bound, kept here for parts loaded earlier),
// and the occurrences of one tree: a tree of shared children grows as the product of its
// components a level, which a damaged set of files must not turn into a session that runs out.
constexpr int depth_max = 64;
constexpr size_t occurrences_max = 100000;

struct Builder {
    Store& store;
    tag_t owner = NULL_TAG;
    int next_id = 0; // occurrences take ids below the part's own, never saved
    std::vector<tag_t> made;
    int status = 0; // why the tree could not be built
};

// A new occurrence object of the owner; in its creation order (cycled) unless the root.
Object* new_occurrence(Builder& b, int type, int subtype, bool cycled)
{
    if (b.made.size() >= occurrences_max) return b.status = NX_status_bad_value, nullptr;
    const tag_t t = new_tag();
    if (t == NULL_TAG) return b.status = NX_status_tags_exhausted, nullptr;
    Object& o = b.store.objects[t];
    o.tag = t;
    o.type = type;
    o.subtype = subtype;
    o.part = b.owner;
    o.id = b.next_id--;
    o.occurrence = true;
    b.made.push_back(t);
    if (cycled) {
        Part* part = find_part(b.store, b.owner);
        o.order = part->objects.size();
        part->objects.push_back(t);
    }
    return &o;
}

// parent x the component's placement: rotation columns the child's axes (the matrix's rows),
// the origin the translation.
void compose(const double parent[16], const std::vector<double>& placement, double out[16])
{
    double local[16] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1};
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c) local[r * 4 + c] = placement[3 + c * 3 + r];
        local[r * 4 + 3] = placement[r];
    }
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) {
            double sum = 0;
            for (int k = 0; k < 4; ++k) sum += parent[r * 4 + k] * local[k * 4 + c];
            out[r * 4 + c] = sum;
        }
}

// The alive objects of the part that pass the test, in creation order.
template <typename Test>
std::vector<tag_t> objects_of(Store& store, const Part& part, Test test)
{
    std::vector<tag_t> out;
    for (tag_t t : part.objects)
        if (const Object* o = alive_object(store, t); o != nullptr && test(*o)) out.push_back(t);
    return out;
}

bool add_part_occurrence(Builder& b, tag_t parent, tag_t instance, int depth);

// The model objects whose occurrences an assembly shows of a component: points, lines, arcs,
// planes, datum planes and coordinate systems that depend on no view of their part.
bool has_object_occurrence(const Object& o)
{
    if (o.occurrence || o.view != NULL_TAG) return false;
    switch (o.type) {
    case UF_point_type:
    case UF_line_type:
    case UF_circle_type:
    case UF_plane_type:
    case UF_datum_plane_type: return true;
    case UF_coordinate_system_type: return o.subtype == NX_subtype_none;
    default: return false;
    }
}

// The point at values[at] placed by the transform (rows, translation in the last column); a
// direction only turned.
void place_values(const double t[16], std::vector<double>& values, size_t at, bool direction)
{
    if (at + 3 > values.size()) return;
    double out[3];
    for (int r = 0; r < 3; ++r) {
        out[r] = direction ? 0 : t[r * 4 + 3];
        for (int k = 0; k < 3; ++k) out[r] += t[r * 4 + k] * values[at + static_cast<size_t>(k)];
    }
    std::copy(out, out + 3, values.begin() + static_cast<long>(at));
}

// Where the occurrence's geometry lies in the assembly: a point, a line's ends, a plane's
// origin and normal, a csys origin (an arc and a csys keep their prototype's matrix).
void place_occurrence(const double t[16], Object& o)
{
    place_values(t, o.values, 0, false);
    if (o.type == UF_line_type) place_values(t, o.values, 3, false);
    if (o.type == UF_plane_type || o.type == UF_datum_plane_type)
        place_values(t, o.values, 3, true);
}

// The object occurrences below the moved part occurrences placed again from their prototypes.
void place_object_occurrences(Store& store, const std::vector<tag_t>& moved)
{
    for (auto& [tag, o] : store.objects) {
        if (!o.occurrence || o.type == UF_component_type || o.type == UF_solid_type ||
            o.type == UF_circle_type ||
            std::find(moved.begin(), moved.end(), o.part_occurrence) == moved.end())
            continue;
        const Object* prototype = alive_object(store, o.prototype);
        if (prototype == nullptr) continue;
        o.values = prototype->values;
        place_occurrence(store.objects[o.part_occurrence].transform, o);
    }
}

bool add_object_occurrences(Builder& b, tag_t occurrence, const Part& part)
{
    const auto objects = objects_of(b.store, part, has_object_occurrence);
    for (tag_t object : objects) {
        const Object& prototype = b.store.objects[object];
        Object* o = new_occurrence(b, prototype.type, prototype.subtype, true);
        if (o == nullptr) return false;
        o->prototype = object;
        o->part_occurrence = occurrence;
        o->display = prototype.display;
        o->name = prototype.name;
        o->attributes = prototype.attributes;
        o->values = prototype.values;
        o->reference = prototype.reference;
        if (o->type != UF_circle_type) place_occurrence(b.store.objects[occurrence].transform, *o);
    }
    return true;
}

// Below a part occurrence of a loaded part: a body occurrence of each of its bodies, then a part
// occurrence of each of its components.
bool add_contents(Builder& b, tag_t occurrence, const Part& part, int depth)
{
    const auto bodies = objects_of(
        b.store, part, [](const Object& o) { return qprt::is_body_record(o) && !o.occurrence; });
    for (tag_t body : bodies) {
        Object* o = new_occurrence(b, UF_solid_type, UF_solid_body_subtype, true);
        if (o == nullptr) return false;
        const Object& prototype = b.store.objects[body];
        o->prototype = body;
        o->part_occurrence = occurrence;
        o->display = prototype.display;
        o->name = prototype.name;
    }
    if (!add_object_occurrences(b, occurrence, part)) return false;
    const auto instances =
        objects_of(b.store, part, [](const Object& o) { return o.type == NX_instance_type; });
    for (tag_t instance : instances)
        if (!add_part_occurrence(b, occurrence, instance, depth + 1)) return false;
    return true;
}

bool add_part_occurrence(Builder& b, tag_t parent, tag_t instance, int depth)
{
    if (depth > depth_max) return true;
    Object* o = new_occurrence(b, UF_component_type, UF_part_occurrence_subtype, true);
    if (o == nullptr) return false;
    const Object& component = b.store.objects[instance];
    const Part* child = find_part(b.store, component.prototype);
    Object& up = b.store.objects[parent];
    o->instance = instance;
    o->parent_occurrence = parent;
    o->prototype = child == nullptr ? NULL_TAG : child->tag;
    o->display = component.display;
    o->name = component.instance_name;
    o->refset_name = component.refset_name;
    o->instance_name = component.instance_name;
    // A child not loaded: its name beside its parent, or as written when that would not fit
    // the part name's buffer.
    const Part* parent_part = find_part(b.store, component.part);
    const std::string found = parent_part == nullptr
                                  ? component.child_file
                                  : beside(parent_part->file_name, component.child_file);
    o->occurrence_file = child != nullptr ? child->file_name
                         : found.size() <= static_cast<size_t>(MAX_FSPEC_NCHARS)
                             ? found
                             : component.child_file;
    o->values = placement_in(b.store, used_arrangement(b.store, up), component);
    compose(up.transform, o->values, o->transform);
    up.children.push_back(o->tag);
    return child == nullptr || add_contents(b, o->tag, *child, depth);
}

// The body occurrence a promotion of the owner promotes: under the child occurrence of its
// component, of the child's body of its id.
tag_t promoted_occurrence(Store& store, const Object& root, const Object& promotion)
{
    for (tag_t child : root.children) {
        const Object& occ = store.objects[child];
        if (occ.instance != promotion.promotion_component) continue;
        for (const auto& [tag, o] : store.objects)
            if (o.occurrence && o.part_occurrence == child && o.type == UF_solid_type) {
                const Object* prototype = alive_object(store, o.prototype);
                if (prototype != nullptr && prototype->id == promotion.promoted_id) return tag;
            }
    }
    return NULL_TAG;
}

void find_promotions(Store& store, const Part& part, const Object& root)
{
    for (tag_t t : part.objects)
        if (Object* o = alive_object(store, t);
            o != nullptr && !o->occurrence && o->promotion_component != NULL_TAG)
            o->promoted = promoted_occurrence(store, root, *o);
    // A promotion's feature has the promoted occurrence as its parent, never saved with it.
    for (tag_t t : part.objects)
        if (Object* f = alive_object(store, t);
            f != nullptr && f->type == UF_feature_type && f->text == NX_FEATURE_PROMOTION) {
            const Object* body = alive_object(store, f->reference);
            if (body != nullptr && body->promoted != NULL_TAG)
                f->parents = {Feature_Parent{body->promoted, NX_COPIED_BODY_TEXT}};
        }
}

void undo(Builder& b)
{
    Part* part = find_part(b.store, b.owner);
    for (tag_t t : b.made) b.store.objects.erase(t);
    std::erase_if(part->objects, [&](tag_t t) { return b.store.objects.count(t) == 0; });
}

// The lowest id the part's occurrences have taken (new ones go below it).
int lowest_occurrence_id(Store& store, const Part& part)
{
    int lowest = own_matrix_id - 1;
    for (const auto& [tag, o] : store.objects)
        if (o.occurrence && o.part == part.tag) lowest = std::min(lowest, o.id);
    return lowest;
}

// Levels from the root to the part occurrence.
int occurrence_depth(Store& store, tag_t part_occurrence)
{
    int depth = 0;
    for (tag_t t = part_occurrence; depth <= depth_max; ++depth) {
        const Object* o = alive_object(store, t);
        if (o == nullptr || o->instance == NULL_TAG) break;
        t = o->parent_occurrence;
    }
    return depth;
}

// Every occurrence lying below the part occurrence (its object occurrences, its child part
// occurrences and theirs) removed.
void drop_below(Store& store, Part& owner, tag_t part_occurrence)
{
    std::vector<tag_t> dropped, work = store.objects[part_occurrence].children;
    for (const auto& [tag, o] : store.objects)
        if (o.occurrence && o.part_occurrence == part_occurrence) dropped.push_back(tag);
    while (!work.empty()) {
        const tag_t t = work.back();
        work.pop_back();
        dropped.push_back(t);
        const Object& o = store.objects[t];
        work.insert(work.end(), o.children.begin(), o.children.end());
        for (const auto& [tag, b] : store.objects)
            if (b.occurrence && b.part_occurrence == t) dropped.push_back(tag);
    }
    for (tag_t t : dropped) store.objects.erase(t);
    std::erase_if(owner.objects, [&](tag_t t) { return store.objects.count(t) == 0; });
    for (size_t i = 0; i < owner.objects.size(); ++i) store.objects[owner.objects[i]].order = i;
    owner.type_index = Type_Index{}; // its positions moved: built again when next asked
    store.objects[part_occurrence].children.clear();
}

} // namespace

void place_below(Store& store, tag_t part_occurrence)
{
    std::vector<tag_t> work = {part_occurrence}, moved;
    for (size_t depth = 0; !work.empty() && depth <= depth_max; ++depth) {
        std::vector<tag_t> next;
        for (tag_t t : work) {
            const Object& up = store.objects[t];
            const tag_t arrangement = used_arrangement(store, up);
            for (tag_t child : up.children) {
                Object& o = store.objects[child];
                const Object* component = alive_object(store, o.instance);
                if (component == nullptr) continue;
                o.values = placement_in(store, arrangement, *component);
                compose(up.transform, o.values, o.transform);
                next.push_back(child);
                moved.push_back(child);
            }
        }
        work = std::move(next);
    }
    place_object_occurrences(store, moved);
}

int build_occurrences(Store& store, Part& part)
{
    const auto instances =
        objects_of(store, part, [](const Object& o) { return o.type == NX_instance_type; });
    if (instances.empty() || part.root_occurrence != NULL_TAG) return 0;
    Builder b{store, part.tag, own_matrix_id - 1, {}};
    Object* root = new_occurrence(b, UF_component_type, UF_part_occurrence_subtype, false);
    if (root == nullptr) return b.status;
    root->prototype = part.tag;
    root->occurrence_file = part.file_name;
    const tag_t root_tag = root->tag;
    for (tag_t instance : instances)
        if (!add_part_occurrence(b, root_tag, instance, 1)) {
            undo(b);
            return b.status;
        }
    part.root_occurrence = root_tag;
    find_promotions(store, part, store.objects[root_tag]);
    apply_occurrence_data(store, part);
    return 0;
}

int add_component_occurrence(Store& store, Part& part, tag_t instance)
{
    if (part.root_occurrence == NULL_TAG) return build_occurrences(store, part);
    Builder b{store, part.tag, lowest_occurrence_id(store, part) - 1, {}};
    if (!add_part_occurrence(b, part.root_occurrence, instance, 1)) {
        undo(b);
        std::erase_if(store.objects[part.root_occurrence].children,
                      [&](tag_t t) { return store.objects.count(t) == 0; });
        return b.status;
    }
    return 0;
}

int rebuild_below_occurrence(Store& store, tag_t part_occurrence)
{
    Object& occ = store.objects[part_occurrence];
    Part* owner = find_part(store, occ.part);
    if (owner == nullptr) return NX_status_not_part;
    // What the occurrences below hold of their own comes back to them by path.
    keep_occurrence_data(store, *owner);
    drop_below(store, *owner, part_occurrence);
    const Object& component = store.objects[occ.instance];
    const Part* child = find_part(store, component.prototype);
    occ.prototype = child == nullptr ? NULL_TAG : child->tag;
    if (child == nullptr) return 0;
    occ.occurrence_file = child->file_name;
    Builder b{store, owner->tag, lowest_occurrence_id(store, *owner) - 1, {}};
    const int depth = occurrence_depth(store, part_occurrence);
    if (!add_contents(b, part_occurrence, *child, depth)) {
        undo(b);
        store.objects[part_occurrence].children.clear();
        return b.status;
    }
    apply_occurrence_data(store, *owner);
    return 0;
}

void find_link_sources(Store& store)
{
    for (Part& part : store.parts) {
        if (!part.wave_data_loaded) continue;
        for (tag_t t : part.objects) {
            Object* f = alive_object(store, t);
            if (f == nullptr || f->type != UF_feature_type || f->link_handle.empty() ||
                alive_object(store, f->link_source) != nullptr)
                continue;
            const size_t colon = f->link_handle.rfind(':');
            const Part* source = find_part_by_identity(store, f->link_handle.substr(0, colon));
            const int id = std::stoi(f->link_handle.substr(colon + 1));
            if (source == nullptr) continue;
            for (tag_t s : source->objects)
                if (const Object* o = alive_object(store, s); o != nullptr && o->id == id)
                    f->link_source = s;
        }
    }
}

} // namespace nx::assembly

// The modelling features' engine: marks and body states before each feature, the labels of the
// faces and edges a feature made, the feature made or undone whole, and the replay.
#include "platform/nx/features/modelling.h"

#include "platform/kernel/kernel_ki.h"
#include "platform/kernel/kernel_pk.h"
#include "platform/kernel/kernel_session.h"
#include "platform/kernel/kernel_solids.h"
#include "platform/kernel/kernel_tokens.h"
#include "platform/nx/bodies/body_topology.h"
#include "platform/nx/core/kernel_labels.h"
#include "platform/nx/core/session.h"
#include "platform/nx/features/feature_references.h"
#include "platform/nx/features/model_kernel.h"
#include "platform/nx/objects/access.h"

#include <algorithm>
#include <set>

using namespace nx;

namespace {

bool is_modelling_body(const Object& o)
{
    return o.type == UF_solid_type && !o.occurrence;
}

// Every body, face and edge object of the part with its kernel body, status and links.
std::vector<Body_State> body_states(const Part& part)
{
    std::vector<Body_State> states;
    for (tag_t t : part.objects) {
        const Object* o = find_object(store(), t);
        if (o != nullptr && is_modelling_body(*o))
            states.push_back({o->tag, o->kernel_body, o->status, o->links});
    }
    return states;
}

// The objects as the states say; a body object made since is dead until a feature revives it
// (its faces and edges are left as they are, to be found again by label).
void restore_states(Part& part, const std::vector<Body_State>& states)
{
    std::vector<tag_t> known;
    for (const Body_State& s : states) {
        Object* o = find_object(store(), s.body);
        if (o == nullptr) continue;
        o->kernel_body = s.kernel_body;
        o->status = s.status;
        // Faces and edges made since stay linked, to be found again by label.
        std::vector<tag_t> links = s.links;
        for (tag_t t : o->links)
            if (std::find(links.begin(), links.end(), t) == links.end()) links.push_back(t);
        o->links = links;
        known.push_back(s.body);
    }
    std::sort(known.begin(), known.end());
    for (tag_t t : part.objects) {
        Object* o = find_object(store(), t);
        if (o == nullptr || !is_modelling_body(*o) || is_topology(*o)) continue;
        if (!std::binary_search(known.begin(), known.end(), t)) o->status = NX_OBJ_DELETED;
    }
    store().entity_objects.clear();
}

// The kernel faces (edges) of the body without our label, in the kernel's order.
int unlabelled(int kernel_body, int kernel_class, int definition, std::vector<int>* out)
{
    std::vector<int> entities;
    if (kernel_topology(kernel_body, kernel_class, &entities) != 0) return NX_status_kernel_failed;
    for (int e : entities) {
        int label = 0;
        if (read_label(definition, e, &label) != 0) return NX_status_kernel_failed;
        if (label == 0) out->push_back(e);
    }
    return 0;
}

// Gives the entities the feature's labels (a replay), or new ones above every label the body
// holds, kept in the feature (its first application).
int label_entities(const Object& body, int kernel_class, const std::vector<int>& entities,
                   bool replay, std::vector<int>* labels)
{
    int definition = 0;
    if (label_definition(&definition) != 0) return NX_status_kernel_failed;
    std::vector<int> all;
    if (kernel_topology(body.kernel_body, kernel_class, &all) != 0) return NX_status_kernel_failed;
    int next = 1;
    for (int e : all) {
        int label = 0;
        read_label(definition, e, &label);
        next = std::max(next, label + 1);
    }
    for (tag_t t : body.links)
        if (const Object* o = find_object(store(), t); o != nullptr)
            next = std::max(next, o->label + 1);
    size_t used = 0;
    for (int e : entities) {
        int label = 0;
        if (replay && used < labels->size())
            label = (*labels)[used++];
        else {
            label = next++;
            if (!replay) labels->push_back(label);
        }
        if (write_label(definition, e, label) != 0) return NX_status_kernel_failed;
    }
    return 0;
}

// Labels the new faces and edges of the bodies the feature made or changed, then brings their
// objects up to date (faces in creation order follow from the labels).
int label_feature_topology(Object& f, bool replay)
{
    int definition = 0;
    if (label_definition(&definition) != 0) return NX_status_kernel_failed;
    std::vector<tag_t> bodies = f.links;
    if (f.reference != NULL_TAG) bodies.insert(bodies.begin(), f.reference);
    size_t face_from = 0, edge_from = 0;
    for (tag_t t : bodies) {
        Object* body = alive_object(store(), t);
        if (body == nullptr || body->kernel_body == 0) continue;
        std::vector<int> faces, edges;
        if (int s = unlabelled(body->kernel_body, KI_class_face, definition, &faces)) return s;
        if (int s = unlabelled(body->kernel_body, KI_class_edge, definition, &edges)) return s;
        std::vector<int> face_labels(f.model.face_labels.begin() + face_from,
                                     f.model.face_labels.end());
        std::vector<int> edge_labels(f.model.edge_labels.begin() + edge_from,
                                     f.model.edge_labels.end());
        if (!replay) face_labels.clear(), edge_labels.clear();
        if (int s = label_entities(*body, KI_class_face, faces, replay, &face_labels)) return s;
        if (int s = label_entities(*body, KI_class_edge, edges, replay, &edge_labels)) return s;
        if (!replay) {
            f.model.face_labels.insert(f.model.face_labels.end(), face_labels.begin(),
                                       face_labels.end());
            f.model.edge_labels.insert(f.model.edge_labels.end(), edge_labels.begin(),
                                       edge_labels.end());
        }
        face_from = std::min(f.model.face_labels.size(), face_from + faces.size());
        edge_from = std::min(f.model.edge_labels.size(), edge_from + edges.size());
        // At a replay the objects wait for the last feature: a face a later feature makes again
        // must not be taken for gone meanwhile.
        if (replay) continue;
        std::vector<tag_t> objects;
        if (int s = body_topology_objects(*body, Topology::face, &objects)) return s;
        if (int s = body_topology_objects(*body, Topology::edge, &objects)) return s;
    }
    return 0;
}

// The face and edge objects of every alive body of the part brought up to date.
void refresh_topology(const Part& part)
{
    const std::vector<tag_t> tags = part.objects; // new face objects join the part's
    for (tag_t t : tags) {
        Object* o = alive_object(store(), t);
        if (o == nullptr || o->type != UF_solid_type || is_topology(*o) || o->kernel_body == 0)
            continue;
        std::vector<tag_t> objects;
        body_topology_objects(*o, Topology::face, &objects);
        body_topology_objects(*o, Topology::edge, &objects);
    }
}

// The partition the feature works in: its first input body's, else (a new body) the one it
// worked in before, else the current one.
int home_partition(const Object& f, bool replay)
{
    for (tag_t t : f.inputs)
        if (const Object* o = alive_object(store(), t);
            o != nullptr && o->type == UF_solid_type && o->kernel_body != 0) {
            int partition = 0;
            if (kernel_partition_of(o->kernel_body, &partition) == 0) return partition;
        }
    int current = 0;
    if (replay && f.model.partition != 0) return f.model.partition;
    kernel_ask_current_partition(&current);
    return current;
}

// Input bodies of other partitions are moved into the home partition (current): a copy, with
// the attributes that label its faces and edges, takes the original's place.
int gather_inputs(const Object& f, int home)
{
    for (tag_t t : f.inputs) {
        Object* o = alive_object(store(), t);
        int partition = 0;
        if (o == nullptr || o->type != UF_solid_type || o->kernel_body == 0 ||
            kernel_partition_of(o->kernel_body, &partition) != 0 || partition == home)
            continue;
        int copy = 0, ifail = 0;
        if (kernel_copy_body(o->kernel_body, &copy) != 0) return NX_status_kernel_failed;
        const int original = o->kernel_body;
        DELENT(&original, &ifail);
        o->kernel_body = copy;
    }
    store().entity_objects.clear();
    return 0;
}

// Takes the mark and the states, applies, labels. On failure back to the mark. A suppressed
// feature takes its mark and does nothing.
int apply_in_home(Part& part, Object& f, bool replay, bool use_applied)
{
    const PK_MARK_create_o_t options;
    if (int s = gather_inputs(f, f.model.partition)) return s;
    if (PK_MARK_create_2(&options, &f.model.mark) != 0) return NX_status_kernel_failed;
    f.model.before = body_states(part);
    f.model.applied_suppressed = f.suppressed;
    if (f.suppressed) return 0;
    int status = apply_feature(part, f, replay, use_applied);
    if (status == 0) status = label_feature_topology(f, replay);
    if (status != 0) {
        PK_MARK_goto_2(f.model.mark, nullptr);
        restore_states(part, f.model.before);
        return status;
    }
    return 0;
}

int apply_marked(Part& part, Object& f, bool replay, bool use_applied)
{
    int current = 0;
    kernel_ask_current_partition(&current);
    f.model.partition = home_partition(f, replay);
    if (f.model.partition != current && kernel_set_current_partition(f.model.partition) != 0)
        return NX_status_bad_partition;
    const int status = apply_in_home(part, f, replay, use_applied);
    if (f.model.partition != current) kernel_set_current_partition(current);
    if (status != 0) return status;
    if (!use_applied) {
        f.model.applied.clear();
        for (tag_t e : f.model.expressions) {
            const Object* o = find_object(store(), e);
            f.model.applied.push_back(o != nullptr && !o->values.empty() ? o->values[0] : 0);
        }
    }
    return 0;
}

// The part's alive modelling features in history order.
std::vector<Object*> modelling_features(const Part& part)
{
    std::vector<Object*> out;
    for (Object* o : features_in_history(part))
        if (o->model.modelled) out.push_back(o);
    return out;
}

bool values_changed(const Object& f)
{
    if (f.suppressed != f.model.applied_suppressed) return true;
    for (size_t i = 0; i < f.model.expressions.size(); ++i) {
        const Object* e = alive_object(store(), f.model.expressions[i]);
        if (e == nullptr || e->values.empty()) return true;
        if (i >= f.model.applied.size() || e->values[0] != f.model.applied[i]) return true;
    }
    return false;
}

// The copies uf6511 made that the replayed features take and the roll-back left dead.
std::vector<Object*> copies_to_remake(const std::vector<Object*>& features, size_t first)
{
    std::vector<Object*> copies;
    for (size_t i = first; i < features.size(); ++i)
        for (tag_t t : features[i]->inputs) {
            Object* o = find_object(store(), t);
            if (o != nullptr && o->copied_from != NULL_TAG && o->status != UF_OBJ_ALIVE &&
                std::find(copies.begin(), copies.end(), o) == copies.end())
                copies.push_back(o);
        }
    return copies;
}

// The pending copies made before the feature are copied again from their bodies as the replay
// has left them: at the place in the history where they were made at first.
int remake_copies_before(const Part& part, const Object& f, std::vector<Object*>& pending)
{
    for (auto it = pending.begin(); it != pending.end();) {
        Object* copy = *it;
        if (copy->order > f.order) {
            ++it;
            continue;
        }
        const Object* source = alive_object(store(), copy->copied_from);
        if (source == nullptr || source->kernel_body == 0 || source->part != part.tag)
            return NX_status_bad_value;
        int kernel_copy = 0;
        if (int status = copy_in_partition(source->kernel_body, &kernel_copy)) return status;
        copy->kernel_body = kernel_copy;
        copy->status = UF_OBJ_ALIVE;
        mark_modified(store(), *copy);
        it = pending.erase(it);
    }
    return 0;
}

// Applies the features from index first on, with the copies they take made again on the way;
// the index of the one that failed, or -1.
int apply_from(Part& part, const std::vector<Object*>& features, size_t first, bool use_applied,
               int* status)
{
    std::vector<Object*> pending = copies_to_remake(features, first);
    for (size_t i = first; i < features.size(); ++i) {
        *status = remake_copies_before(part, *features[i], pending);
        if (*status == 0) *status = apply_marked(part, *features[i], true, use_applied);
        if (*status != 0) return static_cast<int>(i);
    }
    return -1;
}

} // namespace

int nx::copy_in_partition(int kernel_body, int* copy)
{
    int home = 0, current = 0;
    if (kernel_partition_of(kernel_body, &home) != 0 || kernel_ask_current_partition(&current) != 0)
        return NX_status_kernel_failed;
    if (home != current && kernel_set_current_partition(home) != 0) return NX_status_bad_partition;
    const int copied = kernel_copy_body(kernel_body, copy);
    if (home != current) kernel_set_current_partition(current);
    return copied == 0 ? 0 : NX_status_kernel_failed;
}

Object* nx::last_feature_body(const Part& part)
{
    const std::vector<Object*> features = modelling_features(part);
    for (auto it = features.rbegin(); it != features.rend(); ++it)
        if (Object* body = alive_object(store(), (*it)->reference);
            body != nullptr && body->type == UF_solid_type)
            return body;
    return nullptr;
}

int nx::make_modelling_feature(Part& part, Object& f)
{
    f.model.modelled = true;
    f.model.made_parents = input_features(f);
    f.model.made_parents_kept = true;
    if (const int status = apply_marked(part, f, false, false); status != 0) {
        f.status = NX_OBJ_DELETED;
        for (tag_t e : f.model.made_expressions)
            if (Object* o = find_object(store(), e)) o->status = NX_OBJ_DELETED;
        return status;
    }
    mark_modified(store(), f);
    return 0;
}

int nx::make_feature_with_texts(Part& part, Object& f)
{
    if (const int status = prepare_texts(part, f); status != 0) {
        f.status = NX_OBJ_DELETED;
        return status;
    }
    return make_modelling_feature(part, f);
}

namespace {

// Back to the marks of the features from first on: in each partition they worked in, the
// earliest. False when a mark is gone (a part reopened keeps none).
bool back_to_marks(const std::vector<std::pair<int, int>>& marks)
{
    for (const auto& [partition, mark] : marks)
        if (PK_MARK_goto_2(mark, nullptr) != 0) return false;
    return true;
}

// A body the replay does not rebuild, kept through the roll-back as a copy in a scratch
// partition: bodies made or changed since the marks by other calls than the replayed features.
struct Kept {
    Object* body = nullptr;
    int partition = 0;
    int copy = 0;
};

bool rolled_back(const std::vector<std::pair<int, int>>& marks, int partition)
{
    for (const auto& pm : marks)
        if (pm.first == partition) return true;
    return false;
}

// The alive bodies of the rolled partitions that no replayed feature takes or makes.
std::vector<Kept> bodies_to_keep(const Part& part, const std::vector<Object*>& features,
                                 size_t first, const std::vector<std::pair<int, int>>& marks)
{
    std::vector<tag_t> rebuilt;
    for (size_t i = first; i < features.size(); ++i) {
        const Object& f = *features[i];
        rebuilt.insert(rebuilt.end(), f.inputs.begin(), f.inputs.end());
        rebuilt.insert(rebuilt.end(), f.links.begin(), f.links.end());
        rebuilt.push_back(f.reference);
    }
    std::vector<Kept> kept;
    for (tag_t t : part.objects) {
        Object* o = alive_object(store(), t);
        int partition = 0;
        if (o == nullptr || o->type != UF_solid_type || is_topology(*o) || o->kernel_body == 0 ||
            std::find(rebuilt.begin(), rebuilt.end(), t) != rebuilt.end() ||
            kernel_partition_of(o->kernel_body, &partition) != 0 || !rolled_back(marks, partition))
            continue;
        kept.push_back({o, partition, 0});
    }
    return kept;
}

// Copies the kept bodies into the scratch partition (made current meanwhile).
int keep_aside(std::vector<Kept>& kept, int* scratch)
{
    if (kept.empty()) return 0;
    int current = 0;
    kernel_ask_current_partition(&current);
    if (kernel_create_partition(scratch) != 0 || kernel_set_current_partition(*scratch) != 0)
        return NX_status_kernel_failed;
    int status = 0;
    for (Kept& k : kept)
        if (status == 0 && kernel_copy_body(k.body->kernel_body, &k.copy) != 0)
            status = NX_status_kernel_failed;
    kernel_set_current_partition(current);
    if (status != 0) kernel_delete_partition(*scratch), *scratch = 0;
    return status;
}

// The kept bodies back in their partitions, in place of what the roll-back left of them.
void bring_back(std::vector<Kept>& kept, int scratch)
{
    if (scratch == 0) return;
    int current = 0;
    kernel_ask_current_partition(&current);
    for (Kept& k : kept) {
        int copy = 0, ifail = 0;
        kernel_set_current_partition(k.partition);
        if (k.body->kernel_body != 0) DELENT(&k.body->kernel_body, &ifail);
        if (kernel_copy_body(k.copy, &copy) != 0) continue;
        k.body->kernel_body = copy;
        k.body->status = UF_OBJ_ALIVE;
    }
    kernel_set_current_partition(current);
    kernel_delete_partition(scratch);
    store().entity_objects.clear();
}

// Back to the marks with the part's bodies as they were then, the kept ones as they are now.
bool roll_back(Part& part, const std::vector<Object*>& features, size_t first,
               const std::vector<std::pair<int, int>>& marks)
{
    std::vector<Kept> kept = bodies_to_keep(part, features, first, marks);
    int scratch = 0;
    if (keep_aside(kept, &scratch) != 0) return false;
    if (!back_to_marks(marks)) {
        if (scratch != 0) kernel_delete_partition(scratch);
        return false;
    }
    restore_states(part, features[first]->model.before);
    bring_back(kept, scratch);
    return true;
}

// The earliest mark in each partition the features from first on worked in (partition, mark).
std::vector<std::pair<int, int>> marks_from(const std::vector<Object*>& features, size_t first)
{
    std::vector<std::pair<int, int>> marks;
    for (size_t i = first; i < features.size(); ++i) {
        const Feature_Model& m = features[i]->model;
        bool seen = false;
        for (const auto& pm : marks) seen = seen || pm.first == m.partition;
        if (!seen) marks.emplace_back(m.partition, m.mark);
    }
    return marks;
}

// Whether the replay may go back to the marks: a reopened part's features have none, and going
// back past an undo mark would lose it (the kernel forgets the marks after the one it goes to),
// so the model is then built forward from its first feature instead.
bool marks_kept(const std::vector<std::pair<int, int>>& marks)
{
    for (const auto& [partition, mark] : marks)
        if (mark == 0 || undo_mark_after(partition, mark)) return false;
    return true;
}

// --- A part reopened keeps no marks: its bodies are built again from the first modelling
// feature on, from what each feature keeps.

// The part file keeps alive objects only: the tool body a Boolean or a patch consumed comes
// back with no object, its feature with no body and the operation with its target alone. The
// tool's feature (the operation's parent that did not make the target) gets a dead body object
// again, the operation's second input, for the rebuild to make it anew.
void restore_consumed_tools(Part& part, const std::vector<Object*>& features)
{
    for (Object* f : features) {
        const bool two_operands = f->text == NX_FEATURE_BOOLEAN || f->text == NX_FEATURE_PATCH;
        if (!two_operands || f->inputs.size() != 1) continue;
        const tag_t target = f->inputs[0];
        Object* tool_feature = nullptr;
        for (tag_t p : f->model.parents) {
            Object* parent = alive_object(store(), p);
            if (parent == nullptr || parent->type != UF_feature_type || !parent->model.modelled ||
                parent->reference == target ||
                std::find(parent->links.begin(), parent->links.end(), target) !=
                    parent->links.end())
                continue;
            tool_feature = parent;
        }
        if (tool_feature == nullptr || !tool_feature->links.empty() ||
            alive_object(store(), tool_feature->reference) != nullptr)
            continue;
        Object* body = add_object(store(), part, UF_solid_type, UF_solid_body_subtype);
        if (body == nullptr) return;
        body->status = NX_OBJ_DELETED;
        tool_feature->links.push_back(body->tag);
        tool_feature->reference = body->tag;
        f->inputs.push_back(body->tag);
        // Named again as the operation's tool, as before the save.
        add_reference(*f,
                      f->text == NX_FEATURE_BOOLEAN ? Reference_Role::tool_body
                                                    : Reference_Role::tool_sheet,
                      body->tag);
    }
}

// The solid body objects (no faces or edges) the features make or change, in history order,
// with the copies of them they take; false when a feature takes a body no earlier feature made,
// whose shape before it the part no longer holds.
bool rebuilt_bodies(const std::vector<Object*>& features, std::vector<Object*>* bodies)
{
    auto add = [&](tag_t t) {
        Object* o = find_object(store(), t);
        if (o != nullptr && is_modelling_body(*o) && !is_topology(*o) &&
            std::find(bodies->begin(), bodies->end(), o) == bodies->end())
            bodies->push_back(o);
    };
    auto made = [&](tag_t t) {
        return std::any_of(bodies->begin(), bodies->end(), [&](Object* o) { return o->tag == t; });
    };
    for (const Object* f : features) {
        const bool two_operands = f->text == NX_FEATURE_BOOLEAN || f->text == NX_FEATURE_PATCH;
        if (two_operands && f->inputs.size() != 2) return false; // a tool no feature made
        for (tag_t t : f->inputs) {
            const Object* o = find_object(store(), t);
            if (o == nullptr || o->type != UF_solid_type || is_topology(*o)) continue;
            if (!made(o->copied_from != NULL_TAG ? o->copied_from : t)) return false;
            add(t);
        }
        for (tag_t t : f->links) add(t);
        add(f->reference);
    }
    return true;
}

// What a rebuild changes, to put back should it fail.
struct Rebuild_Undo {
    std::vector<Body_State> states;
    std::vector<Feature_Model> models;
    std::vector<std::vector<tag_t>> links;
    std::vector<Kept> kept;
    int scratch = 0;
};

// A feature making a new body works again in the partition that body is in.
void keep_partitions(const std::vector<Object*>& features)
{
    for (Object* f : features) {
        const Object* body = f->links.empty() ? nullptr : alive_object(store(), f->links[0]);
        int partition = 0;
        if (body != nullptr && body->kernel_body != 0 &&
            kernel_partition_of(body->kernel_body, &partition) == 0)
            f->model.partition = partition;
    }
}

// The bodies taken down: their kernel bodies kept aside, then deleted, the objects dead until
// their features make them again (faces and edges stay linked, found again by label).
int tear_down(const Part& part, const std::vector<Object*>& features,
              const std::vector<Object*>& bodies, Rebuild_Undo* undo)
{
    undo->states = body_states(part);
    for (const Object* f : features) {
        undo->models.push_back(f->model);
        undo->links.push_back(f->links);
    }
    for (Object* b : bodies) {
        int partition = 0;
        if (b->status != UF_OBJ_ALIVE || b->kernel_body == 0) continue;
        if (kernel_partition_of(b->kernel_body, &partition) != 0) return NX_status_kernel_failed;
        undo->kept.push_back({b, partition, 0});
    }
    if (int status = keep_aside(undo->kept, &undo->scratch)) return status;
    keep_partitions(features);
    for (Object* b : bodies) {
        int ifail = 0;
        if (b->kernel_body != 0) DELENT(&b->kernel_body, &ifail);
        b->kernel_body = 0;
        b->status = NX_OBJ_DELETED;
    }
    store().entity_objects.clear();
    return 0;
}

// The part as before the rebuild: what the features made since deleted, the kept bodies back.
void undo_rebuild(Part& part, const std::vector<Object*>& features,
                  const std::vector<Object*>& bodies, Rebuild_Undo& undo)
{
    std::vector<tag_t> known;
    for (const Body_State& s : undo.states) known.push_back(s.body);
    for (tag_t t : part.objects) {
        Object* o = find_object(store(), t);
        if (o == nullptr || !is_modelling_body(*o) || is_topology(*o) || o->kernel_body == 0)
            continue;
        const bool rebuilt = std::find(bodies.begin(), bodies.end(), o) != bodies.end();
        const bool is_new = std::find(known.begin(), known.end(), t) == known.end();
        if (!rebuilt && !is_new) continue;
        int ifail = 0;
        DELENT(&o->kernel_body, &ifail);
        o->kernel_body = 0;
        if (is_new) o->status = NX_OBJ_DELETED;
    }
    for (const Body_State& s : undo.states)
        if (Object* o = find_object(store(), s.body)) {
            o->status = s.status;
            o->links = s.links;
        }
    for (size_t i = 0; i < features.size(); ++i) {
        features[i]->model = undo.models[i];
        features[i]->links = undo.links[i];
    }
    bring_back(undo.kept, undo.scratch);
    refresh_topology(part);
}

// The part's modelling features applied again from the first, with its bodies taken down first;
// NX_status_update_failed (nothing changed) when a feature takes a body no feature made; else
// 0, or the failing feature's status with the part as it was.
int rebuild_from_start(Part& part, const std::vector<Object*>& features)
{
    restore_consumed_tools(part, features);
    std::vector<Object*> bodies;
    if (!rebuilt_bodies(features, &bodies)) return NX_status_update_failed;
    Rebuild_Undo undo;
    if (int status = tear_down(part, features, bodies, &undo)) {
        if (undo.scratch != 0) kernel_delete_partition(undo.scratch);
        return status;
    }
    int status = 0;
    if (apply_from(part, features, 0, false, &status) >= 0) {
        undo_rebuild(part, features, bodies, undo);
        return status;
    }
    if (undo.scratch != 0) kernel_delete_partition(undo.scratch);
    refresh_topology(part);
    mark_modified(store(), *features[0]);
    return 0;
}

// Whether feature a needs feature b: b among its inputs or parents, or a body b made.
bool needs(const Object& a, const Object& b)
{
    auto holds = [](const std::vector<tag_t>& list, tag_t t) {
        return std::find(list.begin(), list.end(), t) != list.end();
    };
    if (holds(a.inputs, b.tag) || holds(a.model.parents, b.tag)) return true;
    for (tag_t t : a.inputs)
        if (t != NULL_TAG && (t == b.reference || holds(b.links, t))) return true;
    return false;
}

// The history with the moved features after the target, or empty when that cannot be.
std::vector<Object*> moved_history(const Part& part, tag_t target, const std::vector<tag_t>& moved)
{
    std::vector<Object*> rest, taken;
    for (Object* f : features_in_history(part)) {
        const bool is_moved = std::find(moved.begin(), moved.end(), f->tag) != moved.end();
        (is_moved ? taken : rest).push_back(f);
    }
    const auto at =
        std::find_if(rest.begin(), rest.end(), [&](Object* f) { return f->tag == target; });
    if (at == rest.end() || taken.size() != moved.size()) return {};
    rest.insert(at + 1, taken.begin(), taken.end());
    for (size_t i = 0; i < rest.size(); ++i)
        for (size_t j = i + 1; j < rest.size(); ++j)
            if (needs(*rest[i], *rest[j])) return {};
    return rest;
}

} // namespace

std::vector<Object*> nx::features_in_history(const Part& part)
{
    std::vector<Object*> out;
    std::set<tag_t> seen;
    for (tag_t t : part.history)
        if (Object* o = alive_object(store(), t);
            o != nullptr && o->type == UF_feature_type && seen.insert(t).second)
            out.push_back(o);
    for (tag_t t : part.objects)
        if (Object* o = alive_object(store(), t);
            o != nullptr && o->type == UF_feature_type && seen.count(t) == 0)
            out.push_back(o);
    return out;
}

int nx::reorder_history(Part& part, tag_t target, const std::vector<tag_t>& moved)
{
    const std::vector<Object*> order = moved_history(part, target, moved);
    if (order.empty()) return NX_status_reorder_refused;
    const std::vector<Object*> old_features = modelling_features(part);
    const std::vector<tag_t> old_history = part.history;
    part.history.clear();
    for (const Object* f : order) part.history.push_back(f->tag);
    const std::vector<Object*> features = modelling_features(part);
    size_t first = 0;
    while (first < features.size() && features[first] == old_features[first]) ++first;
    if (first == features.size()) return 0;
    const std::vector<std::pair<int, int>> marks = marks_from(old_features, first);
    if (!marks_kept(marks)) {
        // A reopened part: built again in the new order, or left in the old one as it was.
        const int status = rebuild_from_start(part, features);
        if (status != 0) part.history = old_history;
        return status;
    }
    if (!roll_back(part, old_features, first, marks)) {
        part.history = old_history;
        return NX_status_update_failed;
    }
    int status = 0;
    if (apply_from(part, features, first, false, &status) < 0) {
        refresh_topology(part);
        mark_modified(store(), *features[first]);
        return 0;
    }
    // The new order does not build: the old one again.
    part.history = old_history;
    if (roll_back(part, features, first, marks_from(features, first))) {
        int again = 0;
        apply_from(part, old_features, first, true, &again);
        refresh_topology(part);
    }
    return status;
}

void nx::restore_used_up_tools(Part& part)
{
    restore_consumed_tools(part, modelling_features(part));
}

int nx::replay_part(Part& part)
{
    const std::vector<Object*> features = modelling_features(part);
    size_t first = 0;
    while (first < features.size() && !values_changed(*features[first])) ++first;
    if (first == features.size()) return 0;
    const std::vector<std::pair<int, int>> marks = marks_from(features, first);
    if (!marks_kept(marks)) return rebuild_from_start(part, features);
    if (!roll_back(part, features, first, marks)) return NX_status_update_failed;
    // The features that build with the new values before one fails record them as applied:
    // the values to go back to are those from before this replay.
    std::vector<std::vector<double>> applied;
    for (size_t i = first; i < features.size(); ++i) applied.push_back(features[i]->model.applied);
    int status = 0;
    if (apply_from(part, features, first, false, &status) < 0) {
        refresh_topology(part);
        mark_modified(store(), *features[first]);
        return 0;
    }
    // The new values do not build: the model as it was, from the values last applied.
    for (size_t i = first; i < features.size(); ++i)
        features[i]->model.applied = applied[i - first];
    if (roll_back(part, features, first, marks)) {
        int again = 0;
        apply_from(part, features, first, true, &again);
        refresh_topology(part);
    }
    return status;
}

// Suppression and deletion of a list of features: a suppressed or deleted feature takes every
// feature built on it along, a feature comes back only with its parents, and the part's
// modelling features are replayed after every change.
#include "platform/nx/bodies/object_lists.h"
#include "platform/nx/core/call.h"
#include "platform/nx/features/feature_tools.h"
#include "platform/nx/features/modelling.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_history.h"
#include "platform/nx/objects/access.h"

#include <algorithm>
#include <vector>

using namespace nx;

namespace {

bool holds(const std::vector<tag_t>& list, tag_t tag)
{
    return tag != NULL_TAG && std::find(list.begin(), list.end(), tag) != list.end();
}

bool holds(const std::vector<Object*>& list, const Object* o)
{
    return std::find(list.begin(), list.end(), o) != list.end();
}

// Whether feature g builds on feature f: f among its inputs, modelling parents or reference
// parents, or one of those an object f made, or g one of f's made objects (a set's member).
bool builds_on(const Object& g, const Object& f)
{
    if (&g == &f) return false;
    // A set's instance [0] is its master standing in the set: it goes and comes with the master.
    if (first_instance(g)) return g.master == f.tag;
    if (holds(g.inputs, f.tag) || holds(g.model.parents, f.tag) || holds(f.links, g.tag))
        return true;
    for (tag_t t : g.inputs)
        if (holds(f.links, t)) return true;
    for (const Feature_Parent& p : g.parents)
        if (p.parent == f.tag || holds(f.links, p.parent)) return true;
    return false;
}

// The items of a list the session made: 0, or the status that refuses the list. Asked through
// the list calls, whose lines the journal then holds.
int list_items(uf_list_p_t list, std::vector<tag_t>* items)
{
    if (list == nullptr) return NX_status_null_argument;
    if (!known_object_list(list)) return NX_status_bad_value;
    int count = 0;
    if (const int status = UF_MODL_ask_list_count(list, &count); status != 0) return status;
    for (int i = 0; i < count; ++i) {
        tag_t item = NULL_TAG;
        if (const int status = UF_MODL_ask_list_item(list, i, &item); status != 0) return status;
        items->push_back(item);
    }
    return 0;
}

// The alive features the items name, each once, a set's instance [0] with its master; 0 or the
// status of the first that is none.
int listed_features(const std::vector<tag_t>& items, std::vector<Object*>* features)
{
    for (tag_t t : items) {
        int status = 0;
        Object* o = alive_of_type(t, UF_feature_type, &status);
        if (o == nullptr) return status;
        if (!holds(*features, o)) features->push_back(o);
        if (Object* m = first_instance(*o) ? alive_object(store(), o->master) : nullptr;
            m != nullptr && !holds(*features, m))
            features->push_back(m);
    }
    return 0;
}

// The parts of the features, each once.
std::vector<Part*> parts_of(const std::vector<Object*>& features)
{
    std::vector<Part*> parts;
    for (const Object* f : features)
        if (Part* p = find_part(store(), f->part);
            p != nullptr && std::find(parts.begin(), parts.end(), p) == parts.end())
            parts.push_back(p);
    return parts;
}

// What a suppression call changes: the features whose state it flips, and those it cannot bring
// back because a parent stays suppressed.
struct Change {
    std::vector<Object*> flipped;
    std::vector<Object*> held_back;
};

// The listed features of the history and every feature built on one of them, transitively, in
// history order. Passes repeat until none is added: a set's members may come before the set.
std::vector<Object*> with_dependants(const std::vector<Object*>& history,
                                     const std::vector<Object*>& listed)
{
    std::vector<Object*> going;
    for (bool added = true; added;) {
        added = false;
        for (Object* g : history) {
            if (holds(going, g)) continue;
            bool goes = holds(listed, g);
            for (const Object* f : going) goes = goes || builds_on(*g, *f);
            if (goes) going.push_back(g), added = true;
        }
    }
    std::vector<Object*> ordered;
    for (Object* g : history)
        if (holds(going, g)) ordered.push_back(g);
    return ordered;
}

void plan_suppression(const std::vector<Object*>& history, const std::vector<Object*>& listed,
                      Change* change)
{
    for (Object* g : with_dependants(history, listed))
        if (!g->suppressed) change->flipped.push_back(g);
}

// The listed suppressed features whose parents are active or come back with them, in history
// order; the others are held back.
void plan_unsuppression(const std::vector<Object*>& history, const std::vector<Object*>& listed,
                        Change* change)
{
    // A parent that comes back later in the history (a set after its members) counts once it is
    // planned: passes repeat until none is added.
    std::vector<Object*> candidates;
    for (Object* g : history)
        if (g->suppressed && holds(listed, g)) candidates.push_back(g);
    for (bool added = true; added;) {
        added = false;
        for (Object* g : candidates) {
            if (holds(change->flipped, g)) continue;
            bool parents_active = true;
            for (const Object* f : history) {
                const bool active = !f->suppressed || holds(change->flipped, f);
                if (f != g && !active && builds_on(*g, *f)) parents_active = false;
            }
            if (parents_active) change->flipped.push_back(g), added = true;
        }
    }
    for (Object* g : candidates)
        if (!holds(change->flipped, g)) change->held_back.push_back(g);
}

void flip(const std::vector<Object*>& features, bool suppressed)
{
    for (Object* o : features) {
        o->suppressed = suppressed;
        mark_modified(store(), *o);
    }
}

// Applies the planned change to the part and replays it; a replay that fails puts the
// suppression back as it was. A part whose history cannot be replayed (NX_status_update_failed:
// features as data, bodies no feature made) only records the change.
int change_part(Part& part, const std::vector<Object*>& listed, bool suppressed, Change* change)
{
    const std::vector<Object*> history = features_in_history(part);
    Change here;
    if (suppressed)
        plan_suppression(history, listed, &here);
    else
        plan_unsuppression(history, listed, &here);
    if (!here.flipped.empty()) {
        flip(here.flipped, suppressed);
        const int status = replay_part(part);
        if (status != 0 && status != NX_status_update_failed) {
            flip(here.flipped, !suppressed);
            replay_part(part);
            return status;
        }
    }
    change->flipped.insert(change->flipped.end(), here.flipped.begin(), here.flipped.end());
    change->held_back.insert(change->held_back.end(), here.held_back.begin(), here.held_back.end());
    return 0;
}

// Puts back every part changed before one that failed.
void undo_parts(const std::vector<Part*>& parts, size_t count, const Change& change,
                bool suppressed)
{
    flip(change.flipped, !suppressed);
    for (size_t i = 0; i < count; ++i) replay_part(*parts[i]);
}

int set_suppressed(const char* name, uf_list_p_t list, bool suppressed)
{
    Call c(name);
    if (!c.proceed()) return c.status();
    std::vector<tag_t> items;
    if (const int status = list_items(list, &items); status != 0) return c.finish(status);
    c.in("count", static_cast<int>(items.size()));
    std::vector<Object*> listed;
    if (const int status = listed_features(items, &listed); status != 0) return c.finish(status);
    const std::vector<Part*> parts = parts_of(listed);
    Change change;
    for (size_t i = 0; i < parts.size(); ++i)
        if (const int status = change_part(*parts[i], listed, suppressed, &change); status != 0) {
            undo_parts(parts, i, change, suppressed);
            return c.finish(status);
        }
    c.out("changed", static_cast<int>(change.flipped.size()));
    if (change.held_back.empty()) return c.finish(0);
    c.out_tag("held_back", change.held_back.front()->tag);
    return c.finish(NX_status_parent_suppressed);
}

} // namespace

int UF_MODL_suppress_feature(uf_list_s* features)
{
    return set_suppressed("UF_MODL_suppress_feature", features, true);
}

int UF_MODL_unsuppress_feature(uf_list_s* features)
{
    return set_suppressed("UF_MODL_unsuppress_feature", features, false);
}

namespace {

// A part's share of a deletion: the features going (the listed and their dependants) and those
// of them suppressed for the replay that takes their work off the bodies.
struct Deletion {
    Part* part = nullptr;
    std::vector<Object*> going;
    std::vector<Object*> flipped;
};

// Puts the suppression of the parts' features back and replays them.
void restore_deletions(std::vector<Deletion>& deletions)
{
    for (Deletion& d : deletions) {
        flip(d.flipped, false);
        replay_part(*d.part);
    }
}

// Every part replayed with its going features suppressed: their work comes off the bodies (a
// Boolean's tool body is its own again, a body only they made is gone). A part whose history
// cannot be replayed keeps its bodies. 0, or the failing replay's status with all as it was.
int take_off_bodies(const std::vector<Object*>& listed, std::vector<Deletion>* deletions)
{
    for (Part* part : parts_of(listed)) {
        Deletion d;
        d.part = part;
        d.going = with_dependants(features_in_history(*part), listed);
        for (Object* g : d.going)
            if (!g->suppressed) d.flipped.push_back(g);
        flip(d.flipped, true);
        deletions->push_back(d);
        const int status = d.flipped.empty() ? 0 : replay_part(*part);
        if (status != 0 && status != NX_status_update_failed) {
            restore_deletions(*deletions);
            return status;
        }
    }
    return 0;
}

// The feature's record kept, not alive; with it the objects it made other than bodies (datums,
// a sketch and its constraints) and the expressions its texts made that nothing else uses.
void retire(Part& part, Object& f)
{
    f.status = NX_OBJ_DELETED;
    mark_modified(store(), f);
    for (tag_t t : f.links) {
        Object* o = alive_object(store(), t);
        if (o == nullptr || o->type == UF_solid_type || o->type == UF_feature_type ||
            is_topology(*o))
            continue;
        for (tag_t k : o->sketch.constraints)
            if (Object* constraint = alive_object(store(), k)) constraint->status = NX_OBJ_DELETED;
        if (store().active_sketch == o->tag) store().active_sketch = NULL_TAG;
        o->status = NX_OBJ_DELETED;
        mark_modified(store(), *o);
    }
    for (tag_t e : f.model.made_expressions)
        if (Object* o = alive_object(store(), e); o != nullptr && !expression_in_use(part, *o))
            o->status = NX_OBJ_DELETED;
}

// The going features leave the part: their records retired, the history without them.
int commit_deletions(std::vector<Deletion>& deletions)
{
    int count = 0;
    for (Deletion& d : deletions) {
        for (Object* f : d.going) f->status = NX_OBJ_DELETED; // expressions then count users
        for (Object* f : d.going) retire(*d.part, *f), ++count;
        std::vector<tag_t>& history = d.part->history;
        history.erase(std::remove_if(history.begin(), history.end(),
                                     [&](tag_t t) {
                                         const Object* o = find_object(store(), t);
                                         return o != nullptr && o->status != UF_OBJ_ALIVE;
                                     }),
                      history.end());
    }
    return count;
}

} // namespace

// The listed features and every feature built on one of them go, as NX deletes a feature with
// its dependants: first the model is replayed with them suppressed, then their records retire.
int UF_MODL_delete_feature(uf_list_p_t features)
{
    Call c("UF_MODL_delete_feature");
    if (!c.proceed()) return c.status();
    std::vector<tag_t> items;
    if (const int status = list_items(features, &items); status != 0) return c.finish(status);
    c.in("count", static_cast<int>(items.size()));
    std::vector<Object*> listed;
    if (const int status = listed_features(items, &listed); status != 0) return c.finish(status);
    std::vector<Deletion> deletions;
    if (const int status = take_off_bodies(listed, &deletions); status != 0)
        return c.finish(status);
    c.out("deleted", commit_deletions(deletions));
    return c.finish(0);
}

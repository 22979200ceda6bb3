// Explosions of assembly parts: the model views that show one and the positions of the part
// occurrences it moves, kept by instance path so that they hold again after a reopen.
#include "platform/nx/core/call.h"
#include "platform/nx/core/session.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/part/occurrence_data.h"

#include <algorithm>
#include <cmath>
#include <string>

using namespace nx;

namespace {

constexpr int e_values = 16;
constexpr int e_last = 15; // e[3][3]

Store& store()
{
    return session()->store;
}

Object* explosion_object(tag_t tag)
{
    Object* o = find_object(store(), tag);
    return o != nullptr && o->status == UF_OBJ_ALIVE && o->type == NX_explosion_type ? o : nullptr;
}

Object* model_view_object(tag_t tag)
{
    Object* o = find_object(store(), tag);
    return o != nullptr && o->status == UF_OBJ_ALIVE && o->type == UF_view_type &&
                   o->view_type == NX_VIEW_TYPE_MODELING
               ? o
               : nullptr;
}

const Object* part_occurrence(tag_t tag)
{
    const Object* o = alive_object(store(), tag);
    return o != nullptr && o->occurrence && o->type == UF_component_type ? o : nullptr;
}

// Whether the part occurrence lies in the tree of the part's root (the depth bounded as the
// tree is).
bool in_assembly(const Object& occurrence, tag_t part_tag)
{
    const Part* part = find_part(store(), part_tag);
    if (part == nullptr || part->root_occurrence == NULL_TAG) return false;
    const Object* at = &occurrence;
    for (size_t depth = 0; at != nullptr && depth <= assembly::occurrence_path_max + 1; ++depth) {
        if (at->tag == part->root_occurrence) return true;
        at = find_object(store(), at->parent_occurrence);
    }
    return false;
}

bool has_components(const Part& part)
{
    for (tag_t t : part.objects)
        if (const Object* o = alive_object(store(), t); o != nullptr && o->type == NX_instance_type)
            return true;
    return false;
}

bool valid_position(const double* e)
{
    for (int i = 0; i < e_values; ++i)
        if (!std::isfinite(e[i])) return false;
    return e[e_last] != 0;
}

bool is_identity(const double* e)
{
    static const double identity[e_values] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    return std::equal(e, e + e_values, identity);
}

} // namespace

int UF_ASSEM_ask_view_explosion(tag_t view, tag_t* explosion)
{
    Call c("UF_ASSEM_ask_view_explosion");
    c.in_tag("view", view);
    if (explosion != nullptr) *explosion = NULL_TAG;
    if (!c.proceed()) return c.status();
    if (explosion == nullptr) return c.finish(NX_status_null_argument);
    const Object* v = model_view_object(view);
    if (v == nullptr) return c.finish(NX_status_bad_tag);
    const Object* shown = explosion_object(v->explosion);
    *explosion = shown != nullptr && shown->part == v->part ? shown->tag : NULL_TAG;
    c.out_tag("explosion", *explosion);
    return c.finish(0);
}

int UF_ASSEM_ask_comp_position(tag_t explosion, tag_t part_occ, double e_pos[4][4])
{
    Call c("UF_ASSEM_ask_comp_position");
    c.in_tag("explosion", explosion).in_tag("part_occ", part_occ);
    if (!c.proceed()) return c.status();
    if (e_pos == nullptr) return c.finish(NX_status_null_argument);
    const Object* x = explosion_object(explosion);
    const Object* occ = part_occurrence(part_occ);
    if (x == nullptr || occ == nullptr) return c.finish(NX_status_bad_tag);
    if (!in_assembly(*occ, x->part)) return c.finish(NX_status_bad_value);
    const std::vector<int> path = assembly::instance_path(store(), *occ);
    Explosion_Position found;
    for (const Explosion_Position& p : x->explosion_positions)
        if (p.path == path) found = p;
    std::copy(found.e, found.e + e_values, &e_pos[0][0]);
    c.out("e_pos", found.e, e_values);
    return c.finish(0);
}

int nx_create_explosion(tag_t part_tag, const char* name, tag_t* explosion)
{
    Call c("nx_create_explosion");
    c.in_tag("part", part_tag).in_text("name", name);
    if (explosion != nullptr) *explosion = NULL_TAG;
    if (!c.proceed()) return c.status();
    if (name == nullptr || explosion == nullptr) return c.finish(NX_status_null_argument);
    Part* part = find_part(store(), part_tag);
    if (part == nullptr) return c.finish(NX_status_not_part);
    const std::string text = name;
    if (text.empty()) return c.finish(NX_status_bad_value);
    if (text.size() > static_cast<size_t>(NX_OBJ_NAME_MAX))
        return c.finish(NX_status_name_too_long);
    if (!has_components(*part)) return c.finish(NX_status_bad_value); // nothing to move
    Object* o = add_object(store(), *part, NX_explosion_type, NX_subtype_none);
    if (o == nullptr) return c.finish(NX_status_tags_exhausted);
    o->name = text;
    *explosion = o->tag;
    c.out_tag("explosion", o->tag);
    return c.finish(0);
}

int nx_set_view_explosion(tag_t view, tag_t explosion)
{
    Call c("nx_set_view_explosion");
    c.in_tag("view", view).in_tag("explosion", explosion);
    if (!c.proceed()) return c.status();
    Object* v = model_view_object(view);
    const Object* x = explosion == NULL_TAG ? nullptr : explosion_object(explosion);
    if (v == nullptr || (explosion != NULL_TAG && x == nullptr)) return c.finish(NX_status_bad_tag);
    if (x != nullptr && x->part != v->part) return c.finish(NX_status_bad_value);
    v->explosion = explosion;
    mark_modified(store(), *v);
    return c.finish(0);
}

int nx_set_explosion_position(tag_t explosion, tag_t part_occ, const double e_pos[4][4])
{
    Call c("nx_set_explosion_position");
    c.in_tag("explosion", explosion).in_tag("part_occ", part_occ);
    if (e_pos != nullptr) c.in("e_pos", &e_pos[0][0], e_values);
    if (!c.proceed()) return c.status();
    if (e_pos == nullptr) return c.finish(NX_status_null_argument);
    Object* x = explosion_object(explosion);
    const Object* occ = part_occurrence(part_occ);
    if (x == nullptr || occ == nullptr) return c.finish(NX_status_bad_tag);
    if (!in_assembly(*occ, x->part) || !valid_position(&e_pos[0][0]))
        return c.finish(NX_status_bad_value);
    Explosion_Position position;
    position.path = assembly::instance_path(store(), *occ);
    if (position.path.empty()) return c.finish(NX_status_bad_value); // the root does not move
    std::copy(&e_pos[0][0], &e_pos[0][0] + e_values, position.e);
    std::vector<Explosion_Position>& kept = x->explosion_positions;
    kept.erase(std::remove_if(kept.begin(), kept.end(),
                              [&](const Explosion_Position& p) { return p.path == position.path; }),
               kept.end());
    if (!is_identity(position.e)) kept.push_back(position);
    mark_modified(store(), *x);
    return c.finish(0);
}

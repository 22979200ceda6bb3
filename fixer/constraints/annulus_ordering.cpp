/*
 * Orders the faces of an annulus, a group of surfaces of revolution and tabulated cylinders linked
 * by constraints, by adding "this face after that one" relations to the constraint records.
 * Starting from one face of revolution, a recursive walk gathers the linked faces as members and
 * the faces that repeat them as equivalents, each tied to a representative. Every member with a
 * conic generator is then ordered against a single closing face and its ring neighbours, and each
 * new relation is carried over to equivalent faces. The equivalents are ordered after their
 * members last. The Annulus lists are complete before any relation is set, because the rules use
 * them to tell inside faces from outside ones.
 */
#include "fixer/constraints/annulus_ordering.h"

#include <algorithm>

#include "fixer/constraints/constraint_ordering.h"
#include "geometry/topology/fixer_access.h"
#include "fixer/core/fixer_settings.h"
#include "fixer/constraints/swept_geometry.h"
#include "runtime/messages.h"

namespace {

const GCO_Generator* generator_of(GCO_Block* block, int surface)
{
    switch (fixer_slot_type(block, surface)) {
    case GCO_SREVOLUTION: return fixer_record<GCO_Srev>(block, surface, GCO_SREVOLUTION)->generator;
    case GCO_TCYLINDER: return fixer_record<GCO_Tcyl>(block, surface, GCO_TCYLINDER)->generator;
    default: return nullptr;
    }
}

bool holds(const std::vector<int>& list, int face)
{
    return std::find(list.begin(), list.end(), face) != list.end();
}

// Serves as the visited test of the recursive collection: a face already in either list is not
// entered again, which ends the walk on closed rings and keeps the two lists disjoint.
bool listed(const Annulus& a, int face)
{
    return holds(a.members, face) || holds(a.equivalents, face);
}

int type_of(GCO_Block* block, const surface_constraints* records, int f)
{
    return fixer_slot_type(block, records[f].surf_gco_id);
}

// A zero rc means the relation was set. The faces are printed later one first, the reverse of
// set_face_after, which takes the earlier face first.
void trace_relation(int rc, const char* format, int later, int earlier)
{
    if (rc == 0 && fix_solid_debug) print_debug_message(format, later, earlier);
}

} // namespace

// Tells whether constraint c leads from face f to another member. The test depends on the
// direction: the kind of f and the kind of the neighbour have different roles in each case.
bool is_annulus_link(GCO_Block* block, const surface_constraints* records, int f,
                     constraint_item* c)
{
    const int kind = type_of(block, records, f);
    const int t = fixer_slot_type(block, c->surf_gco_id);
    const bool conic_tcyl =
        t == GCO_TCYLINDER && swept::conic_of(generator_of(block, c->surf_gco_id));
    switch (c->type) {
    case CONSTRAINT_PARALLEL:
        if (kind != GCO_SREVOLUTION) return false;
        // This case writes to the record: a parallel constraint of a surface of revolution is
        // given the constant-u direction, where the other cases only compare the direction already
        // stored.
        c->iso_type = ISO_CONSTANT_U;
        return true;
    case CONSTRAINT_TOUCH:
        return kind == GCO_TCYLINDER && t == GCO_SREVOLUTION && c->iso_type == ISO_CONSTANT_V;
    case CONSTRAINT_RULING:
        return kind == GCO_SREVOLUTION && conic_tcyl && c->iso_type == ISO_CONSTANT_U;
    case CONSTRAINT_FILLET:
        if (kind != GCO_SREVOLUTION && kind != GCO_TCYLINDER) return false;
        if (t == GCO_SREVOLUTION) return c->iso_type == ISO_CONSTANT_U;
        // For a fillet to a conic tabulated cylinder the direction expected depends on f: constant
        // u from a surface of revolution, constant v from another tabulated cylinder.
        return conic_tcyl &&
               c->iso_type == (kind == GCO_SREVOLUTION ? ISO_CONSTANT_U : ISO_CONSTANT_V);
    default: return false;
    }
}

bool is_equivalent_link(GCO_Block* block, const surface_constraints* records, int f,
                        const constraint_item& c)
{
    // The range test relies on the order of the enumerators: every type from CONSTRAINT_IDENTICAL
    // to CONSTRAINT_RELATED counts as equivalent.
    if (c.type >= CONSTRAINT_IDENTICAL && c.type <= CONSTRAINT_RELATED) return true;
    return c.type == CONSTRAINT_SAME_PROFILE && type_of(block, records, f) == GCO_SREVOLUTION &&
           fixer_slot_type(block, c.surf_gco_id) == GCO_SREVOLUTION;
}

// Adds all faces reached from f through equivalent links, directly or through other equivalents.
// The face f has to be listed already, or a link back would add it as its own equivalent. The
// arrays equivalents and representatives run in parallel and grow together.
int collect_equivalent_faces(GCO_Block* block, surface_constraints* records, int f, Annulus* a)
{
    const size_t start = a->equivalents.size();
    for (int j = 0; j < records[f].fconstraint; ++j) {
        const constraint_item& c = records[f].constraints[j];
        if (c.face_id < 0 || listed(*a, c.face_id) || !is_equivalent_link(block, records, f, c))
            continue;
        a->equivalents.push_back(c.face_id);
        a->representatives.push_back(f);
    }
    // The end is fixed before recursing because the calls append to the same list. Entries are
    // read by index, since growth can move the storage.
    const size_t own = a->equivalents.size();
    for (size_t k = start; k < own; ++k)
        collect_equivalent_faces(block, records, a->equivalents[k], a);
    // The nested calls left intermediate faces as representatives. If face 3 repeats as 5 and 5 as
    // 8, the lists hold 5, 8 with representatives 3, 5, and this makes them 3, 3.
    for (size_t k = start; k < a->equivalents.size(); ++k) a->representatives[k] = f;
    return 0;
}

// Walks depth first from f, whose links count for the member at index i. An equivalent face is
// walked under its representative's index, so its links add to that member's count.
int collect_annulus(GCO_Block* block, surface_constraints* records, int f, int i, Annulus* a)
{
    const size_t start = a->equivalents.size();
    collect_equivalent_faces(block, records, f, a);
    // Bounds the equivalents of f itself; the recursion below appends those of other members
    // behind them.
    const size_t found = a->equivalents.size();
    for (int j = 0; j < records[f].fconstraint; ++j) {
        constraint_item* c = &records[f].constraints[j];
        if (c->face_id < 0 || listed(*a, c->face_id) || !is_annulus_link(block, records, f, c))
            continue;
        ++a->links[i];
        a->members.push_back(c->face_id);
        // The new member starts at 1 for the link it was reached by. Links to faces already listed
        // are not counted, so in a ring A-B-C walked from A the counts are 1, 2, 1, without the
        // link from C back to A.
        a->links.push_back(1);
        collect_annulus(block, records, c->face_id, static_cast<int>(a->members.size()) - 1, a);
    }
    for (size_t k = start; k < found; ++k) collect_annulus(block, records, a->equivalents[k], i, a);
    return 0;
}

// A neighbour appears once per constraint, so a face joined to f by two constraints is returned
// twice.
std::vector<int> annulus_outside_neighbours(const surface_constraints* records, int f,
                                            const Annulus& a)
{
    std::vector<int> out;
    for (int j = 0; j < records[f].fconstraint; ++j) {
        const int n = records[f].constraints[j].face_id;
        if (n >= 0 && !listed(a, n)) out.push_back(n);
    }
    return out;
}

namespace {

// A face's class: its representative for an equivalent, itself for a
// representative, else -1.
int class_of(const Annulus& a, int face)
{
    // Members without equivalents also give -1, because representatives names only faces that have
    // some.
    for (size_t k = 0; k < a.equivalents.size(); ++k)
        if (a.equivalents[k] == face) return a.representatives[k];
    return holds(a.representatives, face) ? face : -1;
}

bool in_class(const Annulus& a, int face, int cls)
{
    if (cls < 0) return false;
    if (face == cls) return true;
    for (size_t k = 0; k < a.equivalents.size(); ++k)
        if (a.equivalents[k] == face && a.representatives[k] == cls) return true;
    return false;
}

} // namespace

// Called with a pair of neighbours to carry their order over to equivalent faces. When x has no
// class, its other neighbours in y's class are put after x; otherwise each other face of x's class
// gets its neighbours among y and y's class put after it.
void order_equivalent_neighbours(surface_constraints* records, int x, int y, const Annulus& a)
{
    if (a.equivalents.empty()) return;
    const int cy = class_of(a, y), cx = class_of(a, x);
    if (cx < 0) {
        for (int j = 0; j < records[x].fconstraint; ++j) {
            const int z = records[x].constraints[j].face_id;
            if (z >= 0 && z != y && in_class(a, z, cy))
                trace_relation(set_face_after(records, x, z), "constraint 21b - %d is after %d\n",
                               z, x);
        }
        return;
    }
    for (size_t k = 0; k < a.equivalents.size(); ++k) {
        const int q = a.equivalents[k];
        if (a.representatives[k] != cx || q == x) continue;
        for (int j = 0; j < records[q].fconstraint; ++j) {
            const int z = records[q].constraints[j].face_id;
            if (z >= 0 && (z == y || in_class(a, z, cy)))
                trace_relation(set_face_after(records, q, z), "constraint 21a - %d is after %d\n",
                               z, q);
        }
    }
}

namespace {

void trace_lists(const surface_constraints* records, int f, const Annulus& a)
{
    print_debug_message("Annulus constraints %d  starting with constraint %d surface %d\n",
                        static_cast<int>(a.members.size()), f, records[f].surf_gco_id);
    for (int m : a.members) print_debug_message("%d ", records[m].surf_gco_id);
    print_debug_message(" \n");
    print_debug_message("Equivalent constraints %d \n", static_cast<int>(a.equivalents.size()));
    for (int e : a.equivalents) print_debug_message("%d ", records[e].surf_gco_id);
    print_debug_message(" \n\n");
}

void trace_member(const surface_constraints* records, int m, int links, const Annulus& a)
{
    print_debug_message("   face %d  surface %d n-annulus %d\n", m, records[m].surf_gco_id, links);
    print_debug_message("      equivs");
    bool any = false;
    for (size_t k = 0; k < a.equivalents.size(); ++k)
        if (a.representatives[k] == m) {
            print_debug_message("  %d", records[a.equivalents[k]].surf_gco_id);
            any = true;
        }
    print_debug_message(any ? " \n" : " none\n");
}

bool closing_surface(GCO_Block* block, int surface)
{
    const int t = fixer_slot_type(block, surface);
    return t == GCO_PLANE || (t == GCO_TCYLINDER && swept::string_of(generator_of(block, surface)));
}

// Rules 20a and 20b: the single flat face that closes member m. 1 when it
// counts as a link.
int close_member(GCO_Block* block, surface_constraints* records, int m, const Annulus& a)
{
    const std::vector<int> outside = annulus_outside_neighbours(records, m, a);
    // Two outside entries, even for the same face, leave no single closing face, so the rule does
    // not apply.
    if (outside.size() != 1) return 0;
    const int n = outside[0];
    // The face n was read from m's own constraints, so an index exists and is not tested.
    const int j = find_face_constraint(records, m, n);
    const constraint_item& c = records[m].constraints[j];
    if (c.type != CONSTRAINT_TOUCH || !closing_surface(block, c.surf_gco_id)) return 0;
    if (set_face_after(records, n, m) == 0) {
        if (!annulus_outside_neighbours(records, n, a).empty()) {
            trace_relation(0, "constraint 20a - %d is after %d\n", m, n);
            order_equivalent_neighbours(records, n, m, a);
        } else {
            trace_relation(0, "constraint 20b - %d is after %d\n", m, n);
            order_equivalent_neighbours(records, m, n, a);
        }
    }
    // The closing face counts even when set_face_after refused the relation, so the ring rules
    // then have one link left to give.
    return 1;
}

bool ring_surface(GCO_Block* block, int surface)
{
    const int t = fixer_slot_type(block, surface);
    const GCO_Generator* g = generator_of(block, surface);
    if (t == GCO_TCYLINDER) return swept::arc_of(g) != nullptr;
    return t == GCO_SREVOLUTION && (swept::string_of(g) || swept::arc_of(g));
}

// Rules 20c and 20d: member m against its ring neighbours.
void order_ring_neighbours(GCO_Block* block, surface_constraints* records, int m, int links,
                           const Annulus& a)
{
    // The count starts at 1 when a closing face was found, else 0, and the loop stops at 2. A
    // closed member is thus put after at most one ring neighbour, an unclosed one after at most
    // two.
    for (size_t i = 0; i < a.members.size() && links < 2; ++i) {
        const int other = a.members[i];
        const int j = other == m ? -1 : find_face_constraint(records, m, other);
        if (j < 0 || !ring_surface(block, records[m].constraints[j].surf_gco_id)) continue;
        // When m already precedes the neighbour, the relation is set in that direction and uses up
        // no link. Asking for the opposite order would contradict the one in place.
        if (face_precedes(records, m, other)) {
            const int rc = set_face_after(records, m, other);
            trace_relation(rc, "constraint 20d - %d is after %d\n", other, m);
            if (rc == 0) order_equivalent_neighbours(records, m, other, a);
        } else {
            const int rc = set_face_after(records, other, m);
            trace_relation(rc, "constraint 20c - %d is after %d\n", m, other);
            if (rc == 0) order_equivalent_neighbours(records, other, m, a);
            // Counted whether or not the relation could be set.
            ++links;
        }
    }
}

// Rule 20e: each member's equivalent faces after the entry they repeat.
void order_equivalents(surface_constraints* records, const Annulus& a)
{
    for (int m : a.members) {
        std::vector<int> w{m};
        for (size_t k = 0; k < a.equivalents.size(); ++k)
            if (a.representatives[k] == m) w.push_back(a.equivalents[k]);
        std::vector<char> settled(w.size(), 0);
        // The member itself is the settled start from which the chain of its equivalents grows.
        settled[0] = 1;
        for (size_t q = 1; q < w.size(); ++q)
            for (int j = 0; j < records[w[q]].fconstraint && !settled[q]; ++j) {
                const int n = records[w[q]].constraints[j].face_id;
                // Only earlier, settled entries are accepted, so each equivalent hangs on a chain
                // that leads back to the member. With member 3 and equivalents 5 and 8, where 5
                // meets 3 and 8 meets only 5, face 5 goes after 3 and 8 after 5.
                for (size_t s = 0; s < q && !settled[q]; ++s) {
                    if (w[s] != n || !settled[s]) continue;
                    trace_relation(set_face_after(records, n, w[q]),
                                   "constraint 20e - %d is after %d\n", w[q], n);
                    settled[q] = 1;
                }
            }
        // An equivalent that has no constraint to an earlier settled face gets no relation here;
        // this is only reported in debug runs.
        for (size_t q = 1; q < w.size(); ++q)
            if (!settled[q] && fix_solid_debug)
                print_debug_message("Error in 20e set for face %d surface %d\n", w[q],
                                    records[w[q]].surf_gco_id);
    }
}

} // namespace

// Returns -1 when f is not a surface of revolution and 0 otherwise, also when no other member was
// found and nothing was ordered. The last argument is not used.
int order_annulus_constraints(GCO_Block* block, surface_constraints* records, int f, int)
{
    if (type_of(block, records, f) != GCO_SREVOLUTION) return -1;
    Annulus a;
    a.members.push_back(f);
    // The start face was reached by no link, so its count begins at 0, unlike the members found
    // later.
    a.links.push_back(0);
    collect_annulus(block, records, f, 0, &a);
    if (a.members.size() == 1) return 0;
    if (fix_solid_debug) trace_lists(records, f, a);
    for (size_t i = 0; i < a.members.size(); ++i) {
        const int m = a.members[i];
        if (fix_solid_debug) trace_member(records, m, a.links[i], a);
        const GCO_Srev* s = fixer_record<GCO_Srev>(block, records[m].surf_gco_id, GCO_SREVOLUTION);
        // Members that are tabulated cylinders or have no conic generator get no ordering of their
        // own here, but they can still be placed as ring neighbours of others, and their
        // equivalents are ordered below.
        if (!s || !swept::conic_of(s->generator)) continue;
        const int closed = close_member(block, records, m, a);
        order_ring_neighbours(block, records, m, closed, a);
    }
    order_equivalents(records, a);
    return 0;
}

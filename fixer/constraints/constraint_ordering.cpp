/*
 * Builds the before/after relation between the faces of a group from their constraint records, and
 * places faces by it. New relations pass through record_after and set_face_after, which ask
 * face_precedes whether the opposite path exists and refuse a relation that would close a cycle.
 * order_face_by_kind gathers a face's open constraints and, when one or two remain, applies
 * numbered rules that record relations. A relation recorded for one face can settle a constraint
 * of another, so results depend on the lists as they stand at the call. Deleting unclassified
 * constraints and placing linked faces both read those same lists.
 */
#include "fixer/constraints/constraint_ordering.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "fixer/constraints/fillet_block_ordering.h"
#include "geometry/topology/fixer_access.h"
#include "fixer/core/fixer_settings.h"
#include "fixer/constraints/surface_comparison.h"
#include "fixer/constraints/swept_geometry.h"
#include "fixer/constraints/vertex_constraint_ordering.h"
#include "geometry/curves/record_conversions.h"
#include "runtime/messages.h"

namespace {

// Marks of the faces a face_precedes walk has met: a face is met in this
// walk when its stamp equals the walk's. Rows grow the array on demand.
struct Walk_Marks {
    std::vector<unsigned> stamp;
    unsigned current = 0;
    std::vector<int> stack;
};

Walk_Marks& walk_marks()
{
    // One instance serves all walks, so the arrays keep their capacity from call to call. Two
    // walks must therefore never overlap: the second would clear the stack and change the stamp of
    // the first.
    static Walk_Marks marks;
    return marks;
}

bool first_visit(Walk_Marks& m, int face)
{
    // Growing to twice the row leaves room for later faces: row 10 on an empty array gives 36
    // entries. New entries hold 0, which is never the current stamp during a walk, so they read as
    // not met.
    if (face >= static_cast<int>(m.stamp.size())) m.stamp.resize(2 * face + 16, 0);
    if (m.stamp[face] == m.current) return false;
    m.stamp[face] = m.current;
    return true;
}

} // namespace

// Walks backwards from b through the beforelists until a turns up. With 3 in the beforelist of 5
// and 1 in that of 3, asking whether 1 precedes 5 takes 5 from the stack, pushes 3, then finds 1
// in the list of 3 and returns 1.
int face_precedes(const surface_constraints* records, int a, int b)
{
    if (a < 0 || b < 0) return 0;
    if (a == b) return 1;
    Walk_Marks& m = walk_marks();
    // Raising the stamp forgets the previous walk without clearing the array. After the unsigned
    // counter wraps to 0, old stamps could match again, hence the full reset and the restart at 1.
    if (++m.current == 0) { // the stamps wrapped: start them afresh
        std::fill(m.stamp.begin(), m.stamp.end(), 0);
        m.current = 1;
    }
    m.stack.clear();
    m.stack.push_back(b);
    first_visit(m, b);
    while (!m.stack.empty()) {
        const surface_constraints& r = records[m.stack.back()];
        m.stack.pop_back();
        for (int i = 0; i < r.nbefore; ++i) {
            const int x = r.beforelist[i];
            // The test comes before the mark, so the walk ends as soon as a is listed and a itself
            // is never pushed.
            if (x == a) return 1;
            if (x >= 0 && first_visit(m, x)) m.stack.push_back(x);
        }
    }
    return 0;
}

int set_face_after(surface_constraints* records, int x, int y)
{
    if (x < 0 || y < 0) return -1;
    // A path from y to x would become a cycle once y is put after x. With 4 already after 2, a
    // request to put 2 after 4 finds that 2 precedes 4 and is refused. The case x == y falls under
    // the same test, since face_precedes returns 1 for equal rows. The second test keeps x from
    // entering the beforelist twice.
    if (face_precedes(records, y, x) || in_before_list(records[y], x)) return -1;
    return record_after_directly(records, x, y);
}

int record_after(surface_constraints* records, int x, int y, const char* format,
                 Message_Writer write)
{
    if (set_face_after(records, x, y) != 0) return -1;
    // The later face is passed first, so a format has to read "y is after x". A refused relation
    // returned above and leaves no trace.
    if (fix_solid_debug) write(format, y, x);
    return 0;
}

namespace {

bool is_face_constraint_type(int type, int low, int high)
{
    return type >= low && type <= high;
}

} // namespace

int tcyl_constraint_pair_kind(GCO_Block* block, const surface_constraints* records, int f,
                              const constraint_item& a, const constraint_item& b)
{
    // Two rulings give kind 1 whatever their values. Two parallels give kind 2 only when the
    // face's generator is a conic and their value1 lie more than a tenth of its angular span
    // apart: with a span of 3.0, values 0.2 and 0.6 give 2, while 0.2 and 0.4 give 0.
    if (a.type == CONSTRAINT_RULING && b.type == CONSTRAINT_RULING) return 1;
    if (a.type != CONSTRAINT_PARALLEL || b.type != CONSTRAINT_PARALLEL) return 0;
    const GCO_Tcyl* t = fixer_record<GCO_Tcyl>(block, records[f].surf_gco_id, GCO_TCYLINDER);
    const GCO_Conic* c = t ? swept::conic_of(t->generator) : nullptr;
    if (!c) return 0;
    const double span = std::fabs(c->end_angle - c->start_angle);
    return std::fabs(a.value1 - b.value1) > 0.1 * span ? 2 : 0;
}

namespace {

// The neighbour's side of a flat contact: plane, flat tcyl, a straight srev
// met on a meridian, or another tcyl met on a ruling.
bool flat_contact_side(GCO_Block* block, const surface_constraints* records, int f,
                       const constraint_item& c)
{
    const int type = fixer_slot_type(block, c.surf_gco_id);
    if (type == GCO_PLANE) return true;
    // The iso type needed here is the one on the neighbour's surface, so it is read from the
    // constraint the neighbour holds back towards f. Without a neighbour face or such a constraint
    // iso stays -1, and then only a plane or a flat tcyl can still pass.
    const int back = c.face_id >= 0 ? find_face_constraint(records, c.face_id, f) : -1;
    const int iso = back >= 0 ? records[c.face_id].constraints[back].iso_type : -1;
    if (type == GCO_TCYLINDER) {
        const GCO_Tcyl* t = fixer_record<GCO_Tcyl>(block, c.surf_gco_id, GCO_TCYLINDER);
        return swept::string_of(t->generator) != nullptr || iso == ISO_CONSTANT_U;
    }
    if (type == GCO_SREVOLUTION) {
        const GCO_Srev* s = fixer_record<GCO_Srev>(block, c.surf_gco_id, GCO_SREVOLUTION);
        return swept::string_of(s->generator) != nullptr && iso == ISO_CONSTANT_V;
    }
    return false;
}

} // namespace

int srev_constraint_pair_kind(GCO_Block* block, const surface_constraints* records, int f,
                              const constraint_item& a, const constraint_item& b)
{
    // Both constraints must touch along constant v, the srev's own generator must be straight, and
    // both neighbours must be flat at the contact. One failure gives 0; this function has no kind
    // 2.
    for (const constraint_item* c : {&a, &b})
        if (c->type != CONSTRAINT_TOUCH || c->iso_type != ISO_CONSTANT_V) return 0;
    const GCO_Srev* s = fixer_record<GCO_Srev>(block, records[f].surf_gco_id, GCO_SREVOLUTION);
    if (!s || !swept::string_of(s->generator)) return 0;
    return flat_contact_side(block, records, f, a) && flat_contact_side(block, records, f, b) ? 1
                                                                                              : 0;
}

int constraint_surfaces_equal(GCO_Block* block, const constraint_item& a, const constraint_item& b,
                              double tol)
{
    const int type = fixer_slot_type(block, a.surf_gco_id);
    // Surfaces of different kinds are never compared. The type test also guards the casts below,
    // since both entities are read as the one type in the switch.
    if (type < 0 || type != fixer_slot_type(block, b.surf_gco_id)) return 0;
    void* sa = block->gco_data[a.surf_gco_id].entity;
    void* sb = block->gco_data[b.surf_gco_id].entity;
    switch (type) {
    case GCO_TCYLINDER:
        return compare_tcyls(static_cast<GCO_Tcyl*>(sa), static_cast<GCO_Tcyl*>(sb), tol) != 0;
    case GCO_SREVOLUTION: {
        double p1, p2;
        // Only the return code matters here; the two output values are dropped.
        const int rc =
            compare_srevs(static_cast<GCO_Srev*>(sa), static_cast<GCO_Srev*>(sb), tol, &p1, &p2);
        return (rc >= COMPARE_IDENTICAL && rc <= COMPARE_RELATED) || rc == COMPARE_SAME_PROFILE;
    }
    case GCO_PLANE: {
        const int rc =
            compare_planes(static_cast<GCO_Plane*>(sa), static_cast<GCO_Plane*>(sb), tol);
        return rc == 1 || rc == 2;
    }
    default: return 0;
    }
}

namespace {

// Rule 5's count for the scan's constraint towards n: every face constraint
// of f whose neighbour is covered by n counts, and the others once for each
// time they stand in f's afterlist.
int rule5_count(const surface_constraints* records, int f, int n)
{
    // A neighbour h is covered by n when it is n, when n has a face constraint with it, or when a
    // third face constrained with n has a strong enough constraint towards h. Suppose f has
    // constraints to 4, 7 and 9, n is 4, 4 is constrained with 7, and 9 stands once in f's
    // afterlist: the sum is 3, equal to fconstraint, and rule 5 applies.
    const surface_constraints& r = records[f];
    const surface_constraints* rn = n >= 0 ? &records[n] : nullptr;
    int sum = 0;
    for (int k = 0; k < r.fconstraint; ++k) {
        const int h = r.constraints[k].face_id;
        bool covered = h == n || (rn && h >= 0 && find_face_constraint(records, n, h) >= 0);
        for (int j = 0; rn && h >= 0 && !covered && j < rn->fconstraint; ++j) {
            const int m = rn->constraints[j].face_id;
            // A path through f proves nothing about n, because f is linked to each h it is asked
            // about.
            if (m < 0 || m == f) continue;
            const int t = find_face_constraint(records, m, h);
            if (t < 0) continue;
            const int type = records[m].constraints[t].type;
            covered = type < CONSTRAINT_PARALLEL || type == CONSTRAINT_SAME_PROFILE;
        }
        // A covered constraint counts once, even if its neighbour also stands in the afterlist.
        if (covered) {
            ++sum;
            continue;
        }
        for (int i = 0; i < r.nafter; ++i)
            if (r.afterlist[i] == h) ++sum;
    }
    return sum;
}

void apply_rule5(surface_constraints* records, int f)
{
    // Puts f after each neighbour that is in neither list yet, unless f already precedes it. The
    // lists are read again on each turn, so a relation recorded for one constraint is seen by the
    // next.
    const surface_constraints& r = records[f];
    for (int k = 0; k < r.fconstraint; ++k) {
        const constraint_item& c = r.constraints[k];
        const int h = c.face_id;
        if (c.type == CONSTRAINT_VERTEX || h < 0 || in_before_list(r, h) || in_after_list(r, h) ||
            face_precedes(records, f, h))
            continue;
        record_after(records, h, f, "constraint 5 - %d is after %d\n", print_info_message);
    }
}

bool in_list(const std::vector<int>& list, int j)
{
    for (int x : list)
        if (x == j) return true;
    return false;
}

// The open list after the rule 5 scan.
std::vector<int> open_constraints(surface_constraints* records, int f)
{
    // The result holds positions in the constraint array, not face rows. The first loop takes the
    // constraints from CONSTRAINT_PARALLEL upwards, apart from vertex ones, whose neighbour is not
    // already after f; the second adds the chain types or empties the list.
    const surface_constraints& r = records[f];
    std::vector<int> open;
    for (int j = 0; j < r.fconstraint; ++j) {
        const constraint_item& c = r.constraints[j];
        if (c.type >= CONSTRAINT_PARALLEL && c.type != CONSTRAINT_VERTEX &&
            !in_after_list(r, c.face_id))
            open.push_back(j);
    }
    for (int j = 0; j < r.fconstraint; ++j) {
        const constraint_item& c = r.constraints[j];
        const bool chain =
            is_face_constraint_type(c.type, CONSTRAINT_IDENTICAL, CONSTRAINT_RELATED) ||
            c.type == CONSTRAINT_SAME_PROFILE || (c.type == CONSTRAINT_PIPE && !in_list(open, j));
        if (!chain) continue;
        const int n = c.face_id;
        // A chain neighbour that is already before f settles the matter: the open list is dropped,
        // and the caller's pair rules do nothing for this face.
        if (in_before_list(r, n)) {
            open.clear();
            break;
        }
        if (in_after_list(r, n)) continue;
        // The count reaches fconstraint when each constraint is accounted for by n or by the
        // afterlist. The loop goes on after the rule, so a later chain neighbour that has just
        // entered the beforelist ends the scan.
        if (rule5_count(records, f, n) == r.fconstraint) {
            apply_rule5(records, f);
            open.clear();
        } else {
            open.push_back(j);
        }
    }
    return open;
}

void order_equal_pair(surface_constraints* records, int f, int n1, int n2)
{
    const surface_constraints& r = records[f];
    // u and v tell that a neighbour's place relative to f is already settled, on either side.
    const bool u = in_before_list(r, n1) || face_precedes(records, f, n1);
    const bool v = in_before_list(r, n2) || face_precedes(records, f, n2);
    if (!u && !v) {
        int a = n1, b = n2;
        // Both neighbours lie on the same surface, so one leads and the other follows, with f in
        // between. If the second already precedes the first they trade places: for n1 = 3 and n2 =
        // 8 with 8 before 3, f goes after 8 and 3 goes after f.
        if (face_precedes(records, b, a)) swap_ints(&a, &b);
        record_after(records, a, f, "constraint 8 - %d is after %d\n", print_info_message);
        record_after(records, f, b, "constraint 8 - %d is after %d\n", print_info_message);
    } else if (v && !u) {
        record_after(records, f, n1, "constraint 7 - %d is after %d\n", print_info_message);
    } else if (u && !v) {
        record_after(records, f, n2, "constraint 8 - %d is after %d\n", print_info_message);
    }
}

void order_open_pair(GCO_Block* block, surface_constraints* records, int f, int kind,
                     const constraint_item& a, const constraint_item& b, double tol)
{
    const int n1 = a.face_id, n2 = b.face_id;
    const int pair = kind == GCO_TCYLINDER     ? tcyl_constraint_pair_kind(block, records, f, a, b)
                     : kind == GCO_SREVOLUTION ? srev_constraint_pair_kind(block, records, f, a, b)
                                               : 0;
    const surface_constraints& r = records[f];
    // Two different surfaces must both be in place before f can be fitted between them, so both
    // neighbours go before f. Equal surfaces instead take the leading and following roles of
    // order_equal_pair.
    if (pair == 1 && !constraint_surfaces_equal(block, a, b, tol)) {
        if (!in_before_list(r, n1) && !face_precedes(records, f, n1))
            record_after(records, n1, f, "constraint 3 - %d is after %d\n", print_info_message);
        if (!in_before_list(records[f], n2) && !face_precedes(records, f, n2))
            record_after(records, n2, f, "constraint 4 - %d is after %d\n", print_info_message);
    } else if (pair == 1) {
        order_equal_pair(records, f, n1, n2);
    } else if (pair == 2 && !face_precedes(records, f, n1) && !face_precedes(records, f, n2)) {
        record_after(records, n1, f, "constraint 4a - %d is after %d\n", print_info_message);
        record_after(records, n2, f, "constraint 4b - %d is after %d\n", print_info_message);
    }
}

} // namespace

void order_face_by_kind(GCO_Block* block, surface_constraints* records, int f, int kind, double tol)
{
    // Only one or two open constraints can be decided. With none, or with three and more, the
    // function records nothing beyond what rule 5 may have recorded during the scan.
    const std::vector<int> open = open_constraints(records, f);
    const surface_constraints& r = records[f];
    if (open.size() == 1) {
        const int n = r.constraints[open[0]].face_id;
        if (!in_before_list(r, n) && !face_precedes(records, f, n))
            record_after(records, n, f, "constraint 2 - %d is after %d\n", print_info_message);
    } else if (open.size() == 2) {
        const constraint_item* a = &r.constraints[open[0]];
        const constraint_item* b = &r.constraints[open[1]];
        // The lower type comes first, which decides who is n1 and n2 in the pair rules and so the
        // order in which their relations are recorded. Equal types keep their order in the open
        // list.
        if (b->type < a->type) std::swap(a, b);
        const constraint_item ca = *a, cb = *b;
        order_open_pair(block, records, f, kind, ca, cb, tol);
    }
}

void delete_unordered_constraints(surface_constraints* records, const int* group, int n)
{
    int faces = 0;
    for (int k = 0; k < n; ++k) {
        const int f = group[k];
        surface_constraints& r = records[f];
        bool first = true;
        // j advances only past constraints that are kept. After a deletion the same position is
        // examined again, so the loop counts on delete_face_constraint to close the gap and lower
        // fconstraint.
        for (int j = 0; j < r.fconstraint;) {
            const constraint_item& c = r.constraints[j];
            if (c.type == CONSTRAINT_VERTEX || in_before_list(r, c.face_id) ||
                in_after_list(r, c.face_id)) {
                ++j;
                continue;
            }
            // The trace has to come before the deletion, since c refers to the entry about to be
            // removed.
            if (fix_solid_debug) {
                if (first)
                    print_info_message("Face %d constraints not fully ordered - total %d, nbefore "
                                       "%d nafter %d\n",
                                       f, r.fconstraint, r.nbefore, r.nafter);
                if (c.type <= 0)
                    print_info_message("   deleted type 0 with face %d between surface %d and %d\n",
                                       c.face_id, r.surf_gco_id, c.surf_gco_id);
                else
                    print_info_message("   deleted type %d with face %d between surface %d and %d, "
                                       "isotype %d\n",
                                       c.type, c.face_id, r.surf_gco_id, c.surf_gco_id, c.iso_type);
            }
            if (first) ++faces;
            first = false;
            delete_face_constraint(&r, j);
        }
    }
    if (fix_solid_debug && faces > 0)
        print_info_message("Constraints deleted for %d faces\n", faces);
}

int faces_before_placed(const surface_constraints* records, int f, const int* order, int k)
{
    // An empty beforelist gives 0 at once. With order starting 4, 2 and k = 2, a beforelist of 2
    // and 4 gives 0, while 2 and 6 gives -1.
    const surface_constraints& r = records[f];
    for (int i = 0; i < r.nbefore; ++i) {
        bool found = false;
        for (int j = 0; j < k && !found; ++j) found = order[j] == r.beforelist[i];
        if (!found) return -1;
    }
    return 0;
}

namespace {

int group_position(const int* group, int n, int face)
{
    // placed is indexed by this position, not by the face row, so a face outside the group must be
    // turned away at -1 before placed is read.
    for (int i = 0; i < n; ++i)
        if (group[i] == face) return i;
    return -1;
}

} // namespace

void place_linked_faces(GCO_Block* block, const surface_constraints* records, int f, int* order,
                        int* k, char* placed, const int* group, int n)
{
    const int kind = fixer_slot_type(block, records[f].surf_gco_id);
    if (kind != GCO_SREVOLUTION && kind != GCO_TCYLINDER && kind != GCO_PLANE) return;
    const surface_constraints& r = records[f];
    for (int j = 0; j < r.nconstraint && *k < n; ++j) {
        const constraint_item& c = r.constraints[j];
        if (!is_face_constraint_type(c.type, CONSTRAINT_IDENTICAL, CONSTRAINT_RELATED)) continue;
        const int at = group_position(group, n, c.face_id);
        // Each placement raises *k, so a neighbour that was waiting only for one placed earlier in
        // this loop passes too. One skipped because a before face is missing is not tried again in
        // this call.
        if (at < 0 || placed[at] || faces_before_placed(records, c.face_id, order, *k) != 0)
            continue;
        order[(*k)++] = c.face_id;
        placed[at] = 1;
    }
}

/*
 * Stores, edits and prints the constraint records, each of which owns three heap arrays. Every
 * addition first secures room through one growth helper and raises the count afterwards, so a
 * failed addition leaves the record's contents as they were. Insertion and deletion keep face
 * constraints in front of point constraints by shifting the tail of the array. A zeroed record is
 * a valid empty one, and the lists of two faces are kept mirrored by writing both sides or
 * neither.
 */
#include "fixer/constraints/surface_constraints.h"

#include <cstdlib>
#include <cstring>

#include "runtime/messages.h"

namespace {

// Grows a malloc'ed array to hold at least need entries (doubling). false
// when memory runs out (the array then unchanged).
template <typename T>
bool grow(T** array, int* room, int need)
{
    if (need <= *room) return true;
    // Room starts at 4 and doubles until it suffices: a need of 9 with room 4 goes to 8 and then
    // 16.
    int next = *room > 0 ? *room : 4;
    while (next < need) next *= 2;
    // realloc on a null array acts as malloc, so zeroed records need no special case. The result
    // is held apart until it is checked, because the old block stays valid when realloc fails.
    T* bigger = static_cast<T*>(std::realloc(*array, sizeof(T) * static_cast<size_t>(next)));
    if (!bigger) return false;
    *array = bigger;
    *room = next;
    return true;
}

bool list_holds(const int* list, int count, int face)
{
    for (int i = 0; i < count; ++i)
        if (list[i] == face) return true;
    return false;
}

// Clearing pointers and room makes a second call harmless and lets the next growth start afresh.
// The counts are not touched, so a record that stays in use needs them reset by the caller.
void free_arrays(surface_constraints* r)
{
    std::free(r->afterlist);
    std::free(r->beforelist);
    std::free(r->constraints);
    r->afterlist = r->beforelist = nullptr;
    r->constraints = nullptr;
    r->item_room = r->before_room = r->after_room = 0;
}

} // namespace

surface_constraints* create_surface_constraints(int n)
{
    // At least one record is requested, because calloc of zero entries may return null, which
    // would look like a lack of memory.
    return static_cast<surface_constraints*>(
        std::calloc(n > 0 ? n : 1, sizeof(surface_constraints)));
}

// n must be the count given at creation, since the records do not store it and each one's arrays
// are freed by index.
void release_surface_constraints(surface_constraints* records, int n)
{
    if (!records) return;
    for (int i = 0; i < n; ++i) free_arrays(&records[i]);
    std::free(records);
}

int allocate_constraint_arrays(surface_constraints* r, int items, int list_room)
{
    free_arrays(r);
    r->nconstraint = r->fconstraint = r->pconstraint = 0;
    r->nbefore = r->nafter = 0;
    if (grow(&r->constraints, &r->item_room, items > 0 ? items : 1) &&
        grow(&r->beforelist, &r->before_room, list_room > 0 ? list_room : 1) &&
        grow(&r->afterlist, &r->after_room, list_room > 0 ? list_room : 1))
        return 0;
    // A later allocation can fail after an earlier one succeeded, so everything is freed again
    // rather than leaving a record with only some of its arrays.
    free_arrays(r);
    return -1;
}

// The returned pointer holds only until the next growth of this record, which may move the array.
// Only nconstraint is raised; counting the entry in fconstraint or pconstraint is left to the
// caller.
constraint_item* append_constraint(surface_constraints* r)
{
    if (!grow(&r->constraints, &r->item_room, r->nconstraint + 1)) return nullptr;
    constraint_item* item = &r->constraints[r->nconstraint++];
    *item = constraint_item{};
    return item;
}

// item must not refer to an entry of r itself, since growth may move the array and the shift
// overwrites entries. With fconstraint 2 and nconstraint 5, entries 2 to 4 move to 3 to 5 and the
// new one takes index 2.
int insert_face_constraint(surface_constraints* r, const constraint_item& item)
{
    if (!grow(&r->constraints, &r->item_room, r->nconstraint + 1)) return -1;
    const int at = r->fconstraint;
    std::memmove(&r->constraints[at + 1], &r->constraints[at],
                 sizeof(constraint_item) * static_cast<size_t>(r->nconstraint - at));
    r->constraints[at] = item;
    ++r->nconstraint;
    ++r->fconstraint;
    return 0;
}

// An index outside the face constraints is ignored, so a point constraint cannot be removed this
// way. The next entry takes over index j, so a loop that deletes must look at j again before it
// advances.
void delete_face_constraint(surface_constraints* r, int j)
{
    if (j < 0 || j >= r->fconstraint) return;
    std::memmove(&r->constraints[j], &r->constraints[j + 1],
                 sizeof(constraint_item) * static_cast<size_t>(r->nconstraint - j - 1));
    --r->nconstraint;
    --r->fconstraint;
}

// Writes one side only and does not look for duplicates; the caller must add the matching
// afterlist entry to keep the lists mirrored.
int add_before(surface_constraints* r, int face)
{
    if (!grow(&r->beforelist, &r->before_room, r->nbefore + 1)) return -1;
    r->beforelist[r->nbefore++] = face;
    return 0;
}

int add_after(surface_constraints* r, int face)
{
    if (!grow(&r->afterlist, &r->after_room, r->nafter + 1)) return -1;
    r->afterlist[r->nafter++] = face;
    return 0;
}

bool in_before_list(const surface_constraints& r, int face)
{
    return list_holds(r.beforelist, r.nbefore, face);
}

bool in_after_list(const surface_constraints& r, int face)
{
    return list_holds(r.afterlist, r.nafter, face);
}

int record_after_directly(surface_constraints* records, int x, int y)
{
    // A neighbour without a face has row -1 and cannot be ordered.
    if (x < 0 || y < 0) return -1;
    if (add_after(&records[x], y) != 0) return -1;
    if (add_before(&records[y], x) == 0) return 0;
    // Lowering the count is enough to undo the first step, because y was just appended as the last
    // entry.
    --records[x].nafter; // both sides or neither
    return -1;
}

int find_face_constraint(const surface_constraints* records, int f, int n)
{
    const surface_constraints& r = records[f];
    // The search stops at fconstraint because a point constraint's face_id is a vertex row: vertex
    // 7 must not be taken for face 7.
    for (int j = 0; j < r.fconstraint; ++j)
        if (r.constraints[j].face_id == n) return j;
    return -1;
}

namespace {

void print_list(const char* head, const int* list, int count)
{
    print_info_message("%s", head);
    for (int i = 0; i < count; ++i) print_info_message(" %3d", list[i]);
    print_info_message(" \n ");
}

void print_entry(int f, int j, const constraint_item& c)
{
    print_info_message("constraint[%d].constraints[%d] data\n\n", f, j);
    print_info_message("type %d  surf gco_id %d  face_id %d   iso_type  %d\n", c.type,
                       c.surf_gco_id, c.face_id, c.iso_type);
    print_info_message("value1 %f  value2 %f\n", c.value1, c.value2);
    print_info_message("org   %f  %f %f\n", c.org[0], c.org[1], c.org[2]);
    print_info_message("vec   %f  %f %f\n", c.vec[0], c.vec[1], c.vec[2]);
    print_info_message(" \n");
}

} // namespace

void print_surface_constraints(const surface_constraints* records, const int* group, int n)
{
    for (int k = 0; k < n; ++k) {
        const int f = group[k];
        const surface_constraints& r = records[f];
        print_info_message("constraint %d face %d\n\n", k, f);
        print_info_message("surf gco_id %5d     nconstraint %2d   fconstraint %2d    pconstraint "
                           "%2d\n",
                           r.surf_gco_id, r.nconstraint, r.fconstraint, r.pconstraint);
        print_info_message("nbefore %2d    nafter %2d\n", r.nbefore, r.nafter);
        if (r.nbefore > 0) print_list("beforelist ", r.beforelist, r.nbefore);
        if (r.nafter > 0) print_list("afterlist  ", r.afterlist, r.nafter);
        print_info_message(" \n\n");
        // Covers face and point constraints alike, in stored order, so the entries from
        // fconstraint onwards are the point constraints.
        for (int j = 0; j < r.nconstraint; ++j) print_entry(f, j, r.constraints[j]);
        print_info_message("End of constraint[%d] --------\n\n\n", f);
    }
}

void print_unordered_face(const surface_constraints* records, const Face_Edge_Map* face_data, int k,
                          int f)
{
    const surface_constraints& r = records[f];
    print_info_message("\nface %d constraint %d surf gco_id %d face gco id %d\n", k, f,
                       r.surf_gco_id, face_data[f].face);
    print_info_message("nconstraint %d     ", r.nconstraint);
    print_info_message("fconstraint %d     ", r.fconstraint);
    print_info_message("pconstraint %d\n", r.pconstraint);
    print_info_message("nbefore %d\n", r.nbefore);
    if (r.nbefore > 0) {
        print_info_message("before_list ");
        for (int i = 0; i < r.nbefore; ++i) print_info_message("%d ", r.beforelist[i]);
        print_info_message("\n");
    }
    print_info_message("nafter %d\n", r.nafter);
    if (r.nafter > 0) {
        print_info_message("after_list ");
        for (int i = 0; i < r.nafter; ++i) print_info_message("%d ", r.afterlist[i]);
        print_info_message("\n");
    }
    // Unlike the full dump, this lists face constraints only; point constraints show up just in
    // the counts above.
    for (int j = 0; j < r.fconstraint; ++j) {
        const constraint_item& c = r.constraints[j];
        print_info_message("    constraint %d id %d\n", j, c.face_id);
        print_info_message("       type  %d", c.type);
        print_info_message("       gco id  %d", c.surf_gco_id);
        print_info_message("       iso type  %d\n", c.iso_type);
    }
}

// The face lists of local solids, and the references of primitives that the
// element and primitive reader asks for.
#include <algorithm>
#include <climits>
#include <cstdlib>
#include <numeric>

#include "catia4/read/model/index_entries.h"
#include "catia4/read/records/csg_codes.h"
#include "catia4/read/records/csg_records.h"
#include "catia4/read/records/local_solids.h"
#include "catia4/read/records/primitive_lookup.h"
#include "runtime/messages.h"

namespace {

// Builds the face lists of local solids as two vectors kept in step: the index entries of the
// faces and one number per face. list_local_solid_faces_v4 takes the pointers of a face list entry
// directly; for other entries append_sub_solid adds one sub-solid's faces at a time, number_faces
// fills in their numbers, and the whole list can then be sorted by number. get_pick_elements_v4
// works one level up: it reads relimited edges, has get_local_solid_faces_v4 turn them into face
// elements and returns these as an allocated array.
constexpr int FIRST_SUB_SOLID = 3; // extra pointers 1 and 2 are no sub-solids
constexpr int FIRST_FACE = 3;      // of a sub-solid
// The largest int, so that faces left without a number sort behind the numbered ones.
constexpr int UNNUMBERED_FACE = INT_MAX;
constexpr int BAD_SUB_SOLID = 2, FEW_POINTERS = 3;

// Face numbers of a sub-solid's faces (appended at `first`) from its
// sub-record 2: groups of positions, each giving one number. Groups are
// read while they lie wholly in the sub-record; positions outside the
// sub-solid's faces are passed over.
void number_faces(int sub_solid, size_t first, std::vector<int>* numbers)
{
    Csg_Subrecord_V4 groups;
    read_csg_subrecord_v4(entry_element_v4(sub_solid), CSG_SUB_FACE_NUMBERS, 1, &groups);
    // Positions count from the first face of this sub-solid; faces of earlier ones lie before
    // first and are not touched.
    const long long faces = static_cast<long long>(numbers->size() - first);
    const int count = groups.i32(0);
    long long at = 40;
    for (int g = 0; g < count && groups.holds(at, 16); ++g) {
        const int c = groups.i16(at + 2), number = groups.i16(at + 10);
        if (c < 0) return;
        // Positions take 4 bytes and are padded to a multiple of 8: three of them fill 12 bytes
        // but occupy 16, so the next group starts 32 bytes on.
        const long long size = 16 + 8LL * ((c + 1) / 2);
        if (!groups.holds(at, size)) return;
        for (int i = 0; i < c; ++i) {
            const long long position = groups.i32(at + 16 + 4LL * i);
            if (position >= 1 && position <= faces) (*numbers)[first + position - 1] = number;
        }
        at += size;
    }
}

void stable_sort_by_number(std::vector<int>* faces, std::vector<int>* numbers)
{
    // Sorting indices lets both vectors be rearranged alike. Stability keeps faces with equal
    // numbers, the unnumbered ones included, in the order they were appended.
    std::vector<size_t> order(faces->size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t a, size_t b) { return (*numbers)[a] < (*numbers)[b]; });
    std::vector<int> f, n;
    for (size_t i : order) {
        f.push_back((*faces)[i]);
        n.push_back((*numbers)[i]);
    }
    *faces = std::move(f);
    *numbers = std::move(n);
}

// Writes status on failure only; a refused sub-solid then adds no faces.
void append_sub_solid(int local, int x, std::vector<int>* faces, std::vector<int>* numbers,
                      int* status)
{
    const int pt = entity_ptype_at_v4(x), st = entity_stype_at_v4(x);
    if ((pt != CSG_TYPE_SUB_SOLID && pt != CSG_TYPE_SUB_SOLID_2) || st != SUB_SOLID_STYPE) {
        print_error_message("ERROR  : Invalid local solid %d type %d %d\n", local, pt, st);
        *status = BAD_SUB_SOLID;
        return;
    }
    const int m = get_index_pointer_count_v4(x);
    if (m < FIRST_FACE) {
        print_error_message("ERROR  : Invalid number of xtra pointers for local solid %d\n", local);
        *status = FEW_POINTERS;
        return;
    }
    const size_t first = faces->size();
    for (int k = FIRST_FACE; k <= m; ++k) {
        const int f = extra_pointer_v4(x, k);
        // A skipped pointer takes no position, so number_faces counts the faces kept, not the
        // pointers.
        if (f < 0) continue;
        faces->push_back(f);
        numbers->push_back(UNNUMBERED_FACE);
    }
    number_faces(x, first, numbers);
}

} // namespace

std::vector<int> list_local_solid_faces_v4(int local, bool sorted, int* count,
                                           std::vector<int>* numbers, int* status)
{
    std::vector<int> faces;
    numbers->clear();
    *count = 0;
    // An empty list for lack of a local solid is no error here: status stays as the caller set it.
    if (local <= 0) return faces;
    const int e = element_entry_v4(local);
    const int m = get_index_pointer_count_v4(e);
    if (entity_ptype_at_v4(e) == CSG_TYPE_FACE_LIST) {
        for (int k = 1; k <= m; ++k) {
            const int f = extra_pointer_v4(e, k);
            if (f < 0) continue;
            faces.push_back(f);
            // The number is the zero-based pointer position, so skipped pointers leave gaps: valid
            // pointers 1 and 3 give 0 and 2. The numbers already ascend, hence sorted has no
            // effect on this branch.
            numbers->push_back(k - 1);
        }
        *count = static_cast<int>(faces.size());
        return faces;
    }
    for (int k = FIRST_SUB_SOLID; k <= m; ++k) {
        const int x = extra_pointer_v4(e, k);
        // A refused sub-solid does not end the loop, so the list can hold the faces of the others
        // while status reports the failure.
        if (x >= 0) append_sub_solid(local, x, &faces, numbers, status);
    }
    if (sorted) stable_sort_by_number(&faces, numbers);
    *count = static_cast<int>(faces.size());
    return faces;
}

// Returns null with number 0 when no face is found or the allocation fails; otherwise the caller
// releases the array with free.
int* get_pick_elements_v4(int kind, int count, int entry, int* number, int* status)
{
    *number = 0;
    *status = 0;
    std::vector<int> found;
    int references = 0;
    const int m = get_index_pointer_count_v4(entry);
    for (int k = 1; k <= m && references < count; ++k) {
        const int x = extra_pointer_v4(entry, k);
        if (x < 0 || entity_ptype_at_v4(x) != CSG_TYPE_RELIMITED_EDGE) continue;
        int type = 0, position = 0, referenced = -1, ier = 0, n = 0;
        get_relimited_edge_v4(x, &type, &position, &referenced, &ier);
        if (ier != 0 || type != kind) continue;
        // Counted before the edge is resolved, so count limits the matching edges, not the faces,
        // and an edge that yields no face still uses up one.
        ++references;
        const std::vector<int> faces =
            get_local_solid_faces_v4(type, position, referenced, &n, status);
        found.insert(found.end(), faces.begin(), faces.end());
    }
    if (found.empty()) return nullptr;
    int* list = static_cast<int*>(std::malloc(found.size() * sizeof(int)));
    if (!list) return nullptr;
    std::copy(found.begin(), found.end(), list);
    *number = static_cast<int>(found.size());
    return list;
}

int get_import_source_v4(int primitive)
{
    if (primitive <= 0) return 0;
    int slot = 0, entry = 0, type = 0;
    const int e = find_primitive_in_history_map(primitive, &slot, &entry, &type);
    return e > 0 ? e : 0;
}

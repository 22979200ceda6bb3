// Relimited edges and local solids. A relimited edge names a face of the
// local solid of a primitive by a reference type and a position; the types
// decide how the position is counted over the local solid's faces.
#include "catia4/read/records/local_solids.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdarg>
#include <cstdio>

#include "catia4/read/model/index_entries.h"
#include "catia4/read/records/csg_codes.h"
#include "catia4/read/records/csg_records.h"
#include "catia4/read/records/primitive_lookup.h"
#include "runtime/messages.h"
#include "runtime/settings.h"

namespace {

// Turns a relimited edge into the elements of the faces it refers to. get_relimited_edge_v4 reads
// type, position and referenced entry; get_local_solid_faces_v4 passes them to resolve, which
// chooses a path by the entry's subtype and the reference type: a direct pointer, the pick table,
// a chain to another edge, a transformed solid or the general path. Face lists hold index entries,
// and these become element numbers when appended to the result. Some paths never write status, so
// callers start it at 0. eval_functional_surface_v4 runs the whole sequence for one element and
// reports the base surface of the first face.
constexpr int EXTRA_FIRST = 1, EXTRA_REFERENCED = 2;
constexpr int CHAIN_DEPTH_BOUND = 64;
constexpr double FULL_TURN = 6.283185307179586;
// In radians, like the full turn: a span of 6.2827 is less than 0.0005 short and still counts as
// full.
constexpr double TURN_TOLERANCE = 0.001;

// Statuses of the resolution.
enum Resolution_Status : int {
    NO_LOCAL_SOLID = 2,
    NO_FACE_LIST = 4,
    TOO_FEW_FACES = 5,
    TOO_FEW_TRANSFORMED = 10,
    CHAIN_TOO_DEEP = 12,
};

// Reference types.
enum Reference_Type : int {
    REF_RAISED_2 = 2,
    REF_REVOLUTION = 5,
    REF_RAISED_6 = 6,
    REF_RAISED_7 = 7,
    REF_PLANES = 10,
    REF_FACE_LIST_13 = 13,
    REF_PICK_14 = 14,
    REF_PICK_15 = 15,
    REF_PICK_16 = 16,
    REF_FIRST_POINTER = 30,
    REF_POSITION_41 = 41,
    REF_CHAIN = 61,
    REF_PICK_72 = 72,
    REF_PICK_73 = 73,
    REF_TRANSFORMED = 80,
};
constexpr int KNOWN_GENERAL[] = {1, 2, 3, 4, 5, 6, 7, 10, 11, 12, 13, 21, 41, 52, 60, 70, 71};
// Types whose positions count faces in the order of their numbers; the other general types use the
// order of the pointers.
constexpr int SORTED_GENERAL[] = {7, 10, 13, 21, 41, 52};
constexpr int PICK_PRIMARY = 2, PICK_AUTOMATIC = 3;

// Relimited edge layouts of sub-record 190.
struct Relimited_Layout {
    int length, code, type_at, position_at;
};
constexpr Relimited_Layout LAYOUTS[] = {{40, 4, 28, 36}, {56, 6, 44, 52}};

template <size_t N>
bool one_of(int v, const int (&list)[N])
{
    return std::find(std::begin(list), std::end(list), v) != std::end(list);
}

// Positions of these types are stored 2 lower than the faces are counted: a stored 1 means 3.
bool raised_by_2(int type)
{
    return type == REF_RAISED_2 || type == REF_RAISED_6 || type == REF_RAISED_7;
}

bool pick_table_type(int type)
{
    return type == REF_PICK_14 || type == REF_PICK_15 || type == REF_PICK_16 ||
           type == REF_PICK_72 || type == REF_PICK_73;
}

// Gives surface 0 and type 0 when the base surface cannot be read, so a failed face never passes
// for a plane.
int base_surface(int face_entry, int* type = nullptr)
{
    int face = entry_element_v4(face_entry), surface = 0, t = 0, ier = 0;
    get_face_base_surface_v4(&face, &surface, &t, &ier);
    if (type) *type = ier == 0 ? t : 0;
    return ier == 0 ? surface : 0;
}

// L's faces less those that P shares, by face or (when not every face of P
// was matched) by base surface.
std::vector<int> faces_less_sibling(std::vector<int> faces, const std::vector<int>& sibling)
{
    size_t matched = 0;
    std::vector<int> kept;
    for (int f : faces) {
        if (std::find(sibling.begin(), sibling.end(), f) != sibling.end())
            ++matched;
        else
            kept.push_back(f);
    }
    // With all of the sibling's faces found, or no sibling faces at all, the comparison by face is
    // enough. With faces a, c, d and sibling a, b only one of two is matched, so c and d are also
    // dropped if they lie on the base surface of a or b.
    if (matched >= sibling.size()) return kept;
    std::vector<int> surfaces;
    for (int f : sibling) surfaces.push_back(base_surface(f));
    std::vector<int> out;
    for (int f : kept)
        if (std::find(surfaces.begin(), surfaces.end(), base_surface(f)) == surfaces.end())
            out.push_back(f);
    return out;
}

struct Lookup {
    int local = 0, sibling = 0, operation = 0, type = 0;
};

Lookup lookup(int referenced)
{
    Lookup l;
    l.local = find_primitive_in_history_map(entry_element_v4(referenced), &l.sibling, &l.operation,
                                            &l.type);
    return l;
}

// Drops numbers and status, so a failure shows only as a shorter or empty list. A local solid of 0
// gives an empty list, which lets callers subtract a sibling that does not exist.
std::vector<int> local_faces(int local, bool sorted)
{
    int count = 0, status = 0;
    std::vector<int> numbers;
    return list_local_solid_faces_v4(local, sorted, &count, &numbers, &status);
}

// The index counts from 0. One outside the list adds nothing and sets no status, so callers may
// pass a computed index unchecked.
void append_face(std::vector<int>* out, const std::vector<int>& faces, long long index)
{
    if (index >= 0 && index < static_cast<long long>(faces.size()))
        out->push_back(entry_element_v4(faces[index]));
}

// Declared ahead because chain_path calls back into it.
void resolve(int type, int position, int referenced, int depth, std::vector<int>* out, int* status);

void pick_table_path(int type, int p, int referenced, std::vector<int>* out, int* status)
{
    const Lookup l = lookup(referenced);
    std::vector<int> faces = local_faces(l.local, true);
    // The sibling's faces must go before any indexing, since row i of the pick table stands for
    // face i of what remains.
    if (l.local == l.operation) faces = faces_less_sibling(faces, local_faces(l.sibling, false));
    if (faces.empty()) return;
    Csg_Subrecord_V4 table;
    read_csg_subrecord_v4(entry_element_v4(referenced), CSG_SUB_PICKS, 1, &table);
    *status = 0;
    const int entries = table.i16(6) / 2;
    if (type == REF_PICK_16) {
        // These faces follow the ones that have a table row: with 4 entries, position 1 is index
        // 4, the fifth face.
        append_face(out, faces, static_cast<long long>(p) + entries - 1);
        return;
    }
    int automatic = 0;
    // Rows are 12 bytes long from byte 24. The holds test ends the loop when the stored count runs
    // past the sub-record.
    for (int i = 0; i < entries && table.holds(24 + 12LL * i, 4); ++i) {
        const int kind = table.i16(24 + 12LL * i), at = table.i16(24 + 12LL * i + 2);
        const bool primary = type == REF_PICK_14 || type == REF_PICK_72;
        if (primary && kind == PICK_PRIMARY && at == p) return append_face(out, faces, i);
        // Automatic picks are counted rather than looked up by a stored position, and the counter
        // moves only on rows of that kind: for kinds 2, 3, 3 and position 2 it is the third row,
        // hence the third face.
        if (!primary && kind == PICK_AUTOMATIC && ++automatic == p)
            return append_face(out, faces, i);
    }
}

// Follows the first relimited edge found among the referenced entry's pointers from position p on.
// Later edges are not tried, even if that one fails; with none found, nothing is added and status
// is left alone.
void chain_path(int p, int referenced, int depth, std::vector<int>* out, int* status)
{
    if (depth >= CHAIN_DEPTH_BOUND) {
        // Relimited edges that name each other would be followed forever.
        *status = CHAIN_TOO_DEEP;
        print_progress_raw("Error: Relimited edge chain deeper than %d at %d\n", CHAIN_DEPTH_BOUND,
                           entry_element_v4(referenced));
        return;
    }
    const int n = get_index_pointer_count_v4(referenced);
    for (int k = std::max(p, 1); k <= n; ++k) {
        const int x = extra_pointer_v4(referenced, k);
        if (x < 0 || entity_ptype_at_v4(x) != CSG_TYPE_RELIMITED_EDGE) continue;
        int t = 0, q = 0, r = -1;
        get_relimited_edge_v4(x, &t, &q, &r, status);
        // The depth must grow with each link, as it is the only thing that ends a loop of edges.
        if (*status == 0) resolve(t, q, r, depth + 1, out, status);
        return;
    }
}

void transformed_path(int p, int referenced, std::vector<int>* out, int* status)
{
    const Lookup l = lookup(referenced);
    if (l.local < 1) {
        *status = NO_LOCAL_SOLID;
        print_progress_raw("Error: Failed to find local solid for transformation\n");
        return;
    }
    const std::vector<int> faces =
        faces_less_sibling(local_faces(l.local, false), local_faces(l.sibling, false));
    if (static_cast<long long>(faces.size()) < p || p < 1) {
        *status = TOO_FEW_TRANSFORMED;
        return;
    }
    append_face(out, faces, p - 1);
}

// A revolution that is not a full turn has two more faces before the ones
// that positions count.
int revolution_position(int p, int referenced)
{
    Csg_Subrecord_V4 values;
    read_csg_subrecord_v4(entry_element_v4(referenced), CSG_SUB_CHARACTERISTICS, 1, &values);
    // The two angles are the doubles at bytes 72 and 80; without both, the position is used as it
    // stands.
    if (!values.holds(72, 16)) return p;
    const double span = std::fabs(values.real(80) - values.real(72));
    // For a half turn position 1 becomes 3; for a full turn it stays 1. The absolute value makes
    // the order of the angles irrelevant.
    return std::fabs(span - FULL_TURN) > TURN_TOLERANCE ? p + 2 : p;
}

// Sub-record 206 renumbers positions; true when p was renumbered.
bool renumber_position(int type, int referenced, int* p)
{
    Csg_Subrecord_V4 table;
    read_csg_subrecord_v4(entry_element_v4(referenced), CSG_SUB_RENUMBERING, 1, &table);
    // The rows start at byte 8, so a sub-record no longer than that renumbers nothing and p keeps
    // its value.
    if (table.length <= 8) return false;
    // resolve has already added 2 for these types, while the rows are compared with the position
    // as the edge stores it.
    if (raised_by_2(type)) *p -= 2;
    const int entries = table.i16(2);
    for (int i = 0; i < entries && table.holds(8 + 6LL * i, 6); ++i) {
        const long long at = 8 + 6LL * i;
        // A row holds type, old position and new position. For type 2 with stored position 1, p
        // arrives as 3, is lowered to 1, and a row 2, 1, 4 makes it 4.
        if (table.i16(at) == type && table.i16(at + 2) == *p) {
            *p = table.i16(at + 4);
            return true;
        }
    }
    return false;
}

void trace_positions(int type, int p, const std::vector<int>& numbers)
{
    print_debug_message("<DEBUG> : %d %d\n", type, p);
    for (size_t i = 0; i < numbers.size(); i += 5) {
        print_debug_message("<DEBUG> : ");
        for (size_t j = i; j < std::min(i + 5, numbers.size()); ++j)
            print_message_continuation("%5d %5d ", static_cast<int>(j + 1), numbers[j]);
        print_message_continuation("\n");
    }
}

// The faces of group p, runs of faces on one base surface; type 10 groups
// planes only.
void grouped_faces(int type, int p, const std::vector<int>& faces, std::vector<int>* out)
{
    // Groups are runs, not sets: base surfaces A, A, B, A form groups 1, 1, 2, 3, so group 2 is
    // the third face alone. For type 10 a face that is not a plane is skipped without ending the
    // run: plane A, cylinder B, plane A is one group.
    int group = 0, surface = 0;
    for (size_t i = 0; i < faces.size(); ++i) {
        int surface_type = 0;
        const int s = base_surface(faces[i], &surface_type);
        const bool may_start = type != REF_PLANES || surface_type == CSG_TYPE_PLANE;
        // The test for group 0 lets the first face start a group even if its base surface reads as
        // 0, the initial value of surface.
        if (may_start && (group == 0 || s != surface)) {
            ++group;
            surface = s;
        } else if (!may_start) {
            continue;
        }
        if (group == p && s == surface) out->push_back(entry_element_v4(faces[i]));
    }
}

void general_path(int type, int p, int referenced, std::vector<int>* out, int* status)
{
    const Lookup l = lookup(referenced);
    if (l.local < 1) {
        *status = NO_LOCAL_SOLID;
        print_progress_raw("ERROR  : Failed to find local solid\n");
        return;
    }
    // The shift for partial revolutions comes before renumbering, so table rows are matched
    // against the shifted position.
    if (type == REF_REVOLUTION) p = revolution_position(p, referenced);
    const bool sorted = one_of(type, SORTED_GENERAL);
    const bool renumbered = renumber_position(type, referenced, &p);
    *status = 0;
    // The list call writes status only on failure, so it has to be 0 before the call for the test
    // after it to mean anything.
    int count = 0;
    std::vector<int> numbers;
    const std::vector<int> faces =
        list_local_solid_faces_v4(l.local, sorted, &count, &numbers, status);
    if (debug_level == CSG_DEBUG_FEATURES && type == REF_POSITION_41)
        trace_positions(type, p, numbers);
    if (*status != 0) return;
    // Checks p against the number of faces, although it may count groups: with 6 faces in 4
    // groups, position 5 passes and gives an empty result with status 0.
    if (!faces.empty() && p >= 1 && static_cast<long long>(faces.size()) >= p) {
        // In these cases p is the position of a single face; otherwise it is the number of a
        // group, which can yield several faces.
        if (l.type == CSG_TYPE_FACE_LIST || renumbered || type == REF_POSITION_41)
            append_face(out, faces, p - 1);
        else
            grouped_faces(type, p, faces, out);
    } else if (!faces.empty()) {
        *status = TOO_FEW_FACES;
        print_progress_raw("ERROR  : Local solid %d has %d faces wanted face %d\n", l.local,
                           static_cast<int>(faces.size()), p);
    } else {
        *status = NO_FACE_LIST;
        print_progress_raw("ERROR  : Failed to get faces for local solid %d\n", l.local);
    }
}

void resolve(int type, int p, int referenced, int depth, std::vector<int>* out, int* status)
{
    const bool known = one_of(type, KNOWN_GENERAL) || pick_table_type(type) ||
                       type == REF_FIRST_POINTER || type == REF_CHAIN || type == REF_TRANSFORMED;
    // An unknown type is reported but not refused; unless the referenced entry is indirect, it
    // goes on to general_path.
    if (!known)
        print_progress_raw("Error: Unknown type %d for relimited edge %d\n", type,
                           entry_element_v4(referenced));
    if (raised_by_2(type)) p += 2;
    // Tested before the type, so for such an entry the subtype overrides the reference type. The
    // face is pointer p of the entry that the first pointer leads to, with the raise by 2 already
    // in p.
    if (entity_stype_at_v4(referenced) == INDIRECT_FACES_STYPE) {
        const int x = extra_pointer_v4(extra_pointer_v4(referenced, EXTRA_FIRST), p);
        if (x >= 0) out->push_back(entry_element_v4(x));
        return;
    }
    if (pick_table_type(type)) return pick_table_path(type, p, referenced, out, status);
    if (type == REF_FIRST_POINTER) {
        const int x = extra_pointer_v4(referenced, EXTRA_FIRST);
        if (x >= 0) out->push_back(entry_element_v4(x));
        return;
    }
    if (type == REF_CHAIN) return chain_path(p, referenced, depth, out, status);
    if (type == REF_TRANSFORMED) return transformed_path(p, referenced, out, status);
    general_path(type, p, referenced, out, status);
}

} // namespace

// On failure type, position and referenced keep the caller's values. Status 1 means the entity is
// no relimited edge, 2 that its sub-record cannot be read, 3 that the layout is not recognised.
void get_relimited_edge_v4(int edge, int* type, int* position, int* referenced, int* status)
{
    *status = 0;
    const int pt = entity_ptype_at_v4(edge), st = entity_stype_at_v4(edge);
    const int n = entry_element_v4(edge);
    if (pt != CSG_TYPE_RELIMITED_EDGE || st != RELIMITED_EDGE_STYPE) {
        *status = 1;
        // Messages give the entry as a one-based number: entry 16 prints as 3.
        print_error_message("Error: Failed to get relimited edge from entity %d type %d %d\n",
                            edge / 8 + 1, pt, st);
        return;
    }
    Csg_Subrecord_V4 sub;
    read_csg_subrecord_v4(n, CSG_SUB_RELIMITED, 1, &sub);
    if (!sub.ok()) {
        *status = 2;
        print_error_message("Error: Failed to get subrecord for relimited edge %d\n", edge / 8 + 1);
        return;
    }
    for (const Relimited_Layout& l : LAYOUTS) {
        // Length and code must both match, since together they decide where type and position lie:
        // 40 bytes with code 4 has them at 28 and 36.
        if (sub.length != l.length || sub.i16(2) != l.code) continue;
        *type = sub.i32(l.type_at);
        *position = sub.i32(l.position_at);
        *referenced = extra_pointer_v4(edge, EXTRA_REFERENCED);
        return;
    }
    *status = 3;
    print_error_message("Error: Unrecognized subrecord for relimited edge %d type %d %d\n",
                        edge / 8 + 1, pt, st);
}

std::vector<int> get_local_solid_faces_v4(int type, int position, int referenced, int* count,
                                          int* status)
{
    std::vector<int> out;
    // Starts the chain depth at 0 and does not clear status.
    resolve(type, position, referenced, 0, &out, status);
    *count = static_cast<int>(out.size());
    return out;
}

// Count is 1 even on failure, while kind is written only on success: 10 for a plane, 5 for any
// other surface. Status 1 means the element is no relimited edge, 2 that it gave no face; other
// values come from the base surface call.
void eval_functional_surface_v4(int, int element, int* surface, int* count, int* kind, int* status)
{
    *status = 0;
    *count = 1;
    const int e = element_entry_v4(element);
    if (entity_ptype_at_v4(e) != CSG_TYPE_RELIMITED_EDGE) {
        *status = 1;
        return;
    }
    int type = 0, position = 0, referenced = -1, ier = 0, n = 0;
    get_relimited_edge_v4(e, &type, &position, &referenced, &ier);
    if (ier != 0) {
        *status = 2;
        return;
    }
    const std::vector<int> faces = get_local_solid_faces_v4(type, position, referenced, &n, &ier);
    if (faces.empty() || ier != 0) {
        *status = 2;
        return;
    }
    // Further faces of a group are ignored. The list already holds element numbers, so no
    // conversion is needed here, unlike in base_surface.
    int face = faces[0], surface_type = 0;
    get_face_base_surface_v4(&face, surface, &surface_type, &ier);
    if (ier != 0) {
        *status = ier;
        return;
    }
    *kind = surface_type == CSG_TYPE_PLANE ? 10 : 5;
}

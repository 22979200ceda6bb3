// Pick records of feature primitives. The pick table (sub-record 224) lists
// entries of (type, number, reference); its counts come from the file, so
// every entry is read only while it lies in the sub-record.
#include "catia4/read/solids/csg/pick_records.h"

#include "catia4/read/model/index_entries.h"
#include "catia4/read/records/csg_codes.h"
#include "catia4/read/records/csg_records.h"
#include "catia4/read/records/local_solids.h"
#include "catia4/read/records/primitive_lookup.h"
#include "runtime/messages.h"
#include "runtime/settings.h"

namespace {

// Group type for a reference that names a face directly instead of going through a relimited edge.
constexpr int DIRECT_FACE = 10;
constexpr int ENTRY_BYTES = 6, FIRST_ENTRY = 24; // words 12 + 3k

struct Table_Entry {
    int type = 0, number = 0, reference = 0;
};

bool table_entry(const Csg_Subrecord_V4& t, int k, Table_Entry* out)
{
    // Entry 3 starts at byte 24 + 18 = 42 and needs the bytes up to 47. The offset is computed in
    // 64 bits, so a large index from the file cannot wrap round to a valid position.
    const long long at = FIRST_ENTRY + static_cast<long long>(ENTRY_BYTES) * k;
    if (!t.holds(at, ENTRY_BYTES)) return false;
    *out = {t.i16(at), t.i16(at + 2), t.i16(at + 4)};
    return true;
}

// A group whose reference resolves to no face stays in its pick, empty.
void resolve_group(Pick_Faces* g)
{
    // The status of the face lookup stays local; callers see a failed lookup only as an empty face
    // list.
    int n = 0, status = 0;
    g->faces = get_local_solid_faces_v4(g->type, g->pos, g->prim, &n, &status);
}

// The face group a reference R of the primitive (entry offset e) names.
bool reference_group(int e, int reference, Pick_Faces* g, int* status)
{
    if (reference <= 0) {
        g->type = DIRECT_FACE;
        // Zero and negative references select an extra pointer at twice their magnitude: -3 gives
        // pointer 6, 0 gives pointer 0.
        g->pos = -2 * reference;
        g->prim = extra_pointer_v4(e, g->pos);
        g->faces.clear();
        // A negative pointer leaves the face list empty, yet the reference still counts as
        // resolved.
        if (g->prim >= 0) g->faces.push_back(entry_element_v4(g->prim));
        return true;
    }
    // A positive reference is itself the number of an extra pointer, and the relimited edge it
    // leads to supplies type, position and primitive. A failure here ends the caller's loop over
    // the table.
    get_relimited_edge_v4(extra_pointer_v4(e, reference), &g->type, &g->pos, &g->prim, status);
    if (*status != 0) return false;
    resolve_group(g);
    return true;
}

bool same_reference(const Pick_Faces& a, const Pick_Faces& b)
{
    // The resolved faces are not compared; two groups are equal when they were named in the same
    // way.
    return a.type == b.type && a.pos == b.pos && a.prim == b.prim;
}

// Compares only with the first `functional` picks, the ones read from the extra pointers, and
// accepts the two faces in either order.
bool repeats_functional(const std::vector<Feature_Pick>& picks, size_t functional,
                        const Feature_Pick& p)
{
    for (size_t i = 0; i < functional; ++i) {
        const Feature_Pick& f = picks[i];
        if ((same_reference(f.face1, p.face1) && same_reference(f.face2, p.face2)) ||
            (same_reference(f.face1, p.face2) && same_reference(f.face2, p.face1)))
            return true;
    }
    return false;
}

void dump_group(const Pick_Faces& g, int indent)
{
    print_debug_message("%*stype %3d pos %3d prim %6d nface %3d", indent, "", g.type, g.pos, g.prim,
                        static_cast<int>(g.faces.size()));
    for (size_t i = 0; i < g.faces.size(); ++i) {
        if (i % 10 == 0 && g.faces.size() > 2) print_message_continuation("\nDebug: Faces ");
        print_message_continuation("%6d ", g.faces[i]);
    }
    print_message_continuation("\n");
}

void dump_pick(const Feature_Pick& p)
{
    if (debug_level != CSG_DEBUG_DUMPS) return;
    dump_group(p.face1, 0);
    dump_group(p.face2, 26);
    for (const Pick_Faces& t : p.trims) dump_group(t, 0);
}

// Functional edges held by the primitive's extra pointers, up to the first
// that fails to read.
void functional_picks(int e, bool single, std::vector<Feature_Pick>* picks)
{
    // Extra pointers are numbered from 1, so the last one is m itself.
    const int m = get_index_pointer_count_v4(e);
    for (int k = 1; k <= m; ++k) {
        const int x = extra_pointer_v4(e, k);
        if (debug_level == CSG_DEBUG_DUMPS)
            print_debug_message("Debug: xtra %6d %6d ", k, x / 8 + 1);
        Feature_Pick p;
        int status = 0;
        // False with status 0 means an edge that is not functional, and the loop goes on to the
        // next pointer. Any other status ends the loop but is not passed on, so the picks found so
        // far are kept and the caller still reads the table.
        if (read_trim_edge_pick_v4(single, x, &p, &status))
            picks->push_back(std::move(p));
        else if (status != 0)
            return;
    }
}

// Writes *status only on failure, so callers must have cleared it beforehand.
bool check_primitive(int e, int primitive, const int* stypes, int n_stypes, const char* what,
                     int* status)
{
    const int pt = entity_ptype_at_v4(e), st = entity_stype_at_v4(e);
    bool ok = pt == CSG_TYPE_FEATURE_PRIMITIVE;
    bool listed = false;
    for (int i = 0; i < n_stypes; ++i) listed = listed || st == stypes[i];
    if (ok && listed) return true;
    print_error_message("ERROR  : Failed to get primitive %s for entity %6d type %6d %6d\n", what,
                        primitive, pt, st);
    *status = 1;
    return false;
}

} // namespace

// Collects picks in two passes: first those of the relimited edges behind the extra pointers, then
// the pairs of the pick table that add something to them. A reference that fails in the second
// pass sets *status, but the picks gathered before it are still returned and counted, so a nonzero
// status does not imply an empty result.
std::vector<Feature_Pick> get_edge_picks_v4(int primitive, bool single, int* count, int* status)
{
    *status = 0;
    *count = 0;
    std::vector<Feature_Pick> picks;
    const int e = element_entry_v4(primitive);
    const int stypes[] = {FEATURE_STYPE_FILLET, FEATURE_STYPE_CHAMFER};
    if (!check_primitive(e, primitive, stypes, 2, "edges", status)) return picks;
    Csg_Subrecord_V4 table;
    read_csg_subrecord_v4(primitive, CSG_SUB_PICKS, 1, &table);
    // The two counts lie at bytes 4 and 6, so eight bytes are needed before either is read.
    if (!table.holds(0, 8)) {
        print_error_message("ERROR  : Failed to get subrecord for primitive %6d\n", primitive);
        *status = 2;
        return picks;
    }
    functional_picks(e, single, &picks);
    // Taken before the table adds to the list, so that table picks are compared with the
    // functional ones and not with each other.
    const size_t functional = picks.size();
    // Once functional picks exist, table pairs of the primary type are reported as automatic;
    // without any, they stay primary.
    const int default_kind = functional > 0 ? PICK_AUTOMATIC : PICK_PRIMARY;
    // M is the highest pick number accepted and T the number of entries. One pick takes two
    // entries, one for each face, so T = 6 gives three passes of the loop.
    const int M = table.i16(4), T = table.i16(6);
    if (T % 2 != 0)
        print_warn_message("WARNING: Check sr 224 %6d type %6d %6d\n", primitive,
                           entity_ptype_at_v4(e), entity_stype_at_v4(e));
    bool gap = false;
    int previous = 0;
    for (int i = 0; i < T / 2; ++i) {
        Table_Entry a, b;
        // T may promise more than the sub-record holds; the loop ends at the first pair that is
        // not complete.
        if (!table_entry(table, 2 * i, &a) || !table_entry(table, 2 * i + 1, &b)) break;
        // Numbers 1, 2, 4 set the gap at the third pair, as 4 > 2 + 1. A jump at the second pair
        // is not looked at. Once set, the flag holds for the rest of the table.
        if (i >= 2 && a.number > previous + 1) gap = true;
        // Updated before the filters below, so pairs that are skipped still take part in the gap
        // test.
        previous = a.number;
        if (a.number > M) {
            if (debug_level > CSG_DEBUG_FEATURES)
                print_warn_message("WARNING: Exceeded pick num\n");
            continue;
        }
        if (a.type != PICK_PRIMARY && a.type != PICK_AUTOMATIC) continue;
        if (debug_level > CSG_DEBUG_FEATURES && a.type != b.type)
            print_warn_message("WARNING: Non matching pick type\n");
        if (debug_level > CSG_DEBUG_FEATURES && a.number != b.number)
            print_warn_message("WARNING: Non matching pick num\n");
        Feature_Pick p;
        if (!reference_group(e, a.reference, &p.face1, status) ||
            !reference_group(e, b.reference, &p.face2, status))
            break;
        // A pair that repeats a functional pick is dropped only if it is not automatic and no gap
        // came before it; after a gap, repeats are kept.
        if (repeats_functional(picks, functional, p) && a.type != PICK_AUTOMATIC && !gap) continue;
        p.kind = a.type == PICK_AUTOMATIC ? PICK_AUTOMATIC : default_kind;
        dump_pick(p);
        picks.push_back(std::move(p));
    }
    *count = static_cast<int>(picks.size());
    return picks;
}

namespace {

constexpr int FORM_FUNCTIONAL = 250, FORM_TRIMMED = 7, FORM_NO_TRIMMING = 251;
constexpr int FORM_BYTE = 7, KIND_WORD_BYTE = 2, FIRST_GROUP_BYTE = 8;
constexpr int SHORT_GROUP = 8, LONG_GROUP = 16; // four and eight words
constexpr int FUNCTIONAL_SINGLE = 6, FUNCTIONAL_FIRST = 7, FUNCTIONAL_LAST = 11;
// Pointer numbers for the groups of a relimited edge: the faces use 2 and 3 and the trims follow
// from 4, in the order of their groups.
constexpr int EXTRA_FACE1 = 2, EXTRA_FACE2 = 3, EXTRA_FIRST_TRIM = 4;

// The face group of the eight-word group at `at`; false when it does not lie
// wholly in the sub-record.
bool face_group(const Csg_Subrecord_V4& s, long long at, int entry, int pointer, Pick_Faces* g)
{
    if (!s.holds(at, LONG_GROUP)) return false;
    // Type and position come from the group itself, but the primitive comes from the entry's extra
    // pointer. Group and pointer number must therefore advance together, or faces would be looked
    // up on the wrong primitive.
    g->type = s.i32(at + 4);
    g->pos = s.i32(at + 12);
    g->prim = extra_pointer_v4(entry, pointer);
    resolve_group(g);
    return true;
}

// The first face group after the skipped groups.
long long first_face_group(const Csg_Subrecord_V4& s)
{
    long long at = FIRST_GROUP_BYTE;
    // Short groups are passed over while their first word is 1, then one long group is passed over
    // as well. With two short groups the scan goes 8, 16, 24, and the first face group starts at
    // 24 + 16 = 40. The result may lie past the end, so face_group checks it again.
    while (s.holds(at, SHORT_GROUP) && s.i16(at) == 1) {
        if (debug_level == CSG_DEBUG_DUMPS)
            print_debug_message("Info: %6d %6d %6d %6d\n", s.i16(at), s.i16(at + 2), s.i16(at + 4),
                                s.i16(at + 6));
        at += SHORT_GROUP;
    }
    if (debug_level == CSG_DEBUG_DUMPS && s.holds(at, LONG_GROUP))
        print_debug_message("Info: %6d %6d %6d %6d %6d %6d %6d %6d\n", s.i16(at), s.i16(at + 2),
                            s.i16(at + 4), s.i16(at + 6), s.i16(at + 8), s.i16(at + 10),
                            s.i16(at + 12), s.i16(at + 14));
    return at + LONG_GROUP;
}

bool functional_pick(const Csg_Subrecord_V4& s, bool single, int entry, Feature_Pick* p,
                     int* status)
{
    const int n = entry_element_v4(entry);
    const int K = s.i16(KIND_WORD_BYTE);
    // Kinds 7 to 11 are functional in any case, kind 6 only when the caller asks for single edges.
    const bool functional =
        (K >= FUNCTIONAL_FIRST && K <= FUNCTIONAL_LAST) || (K == FUNCTIONAL_SINGLE && single);
    if (!functional) {
        print_debug_message("<HERE>: FOUND EDGE %d\n", n);
        return false;
    }
    print_debug_message("<HERE>: FOUND FUNCTIONAL EDGE %d\n", n);
    const long long at = first_face_group(s);
    bool ok;
    // Kind 6 carries one face group, which goes into face2; face1 keeps its default values.
    if (K == FUNCTIONAL_SINGLE)
        ok = face_group(s, at, entry, EXTRA_FACE1, &p->face2);
    else
        ok = face_group(s, at, entry, EXTRA_FACE1, &p->face1) &&
             face_group(s, at + LONG_GROUP, entry, EXTRA_FACE2, &p->face2);
    if (!ok) *status = 2; // a short sub-record counts as missing
    return ok;
}

bool trimmed_pick(const Csg_Subrecord_V4& s, int entry, Feature_Pick* p, int* status)
{
    long long at = first_face_group(s);
    if (!face_group(s, at, entry, EXTRA_FACE1, &p->face1) ||
        !face_group(s, at + LONG_GROUP, entry, EXTRA_FACE2, &p->face2)) {
        *status = 2;
        return false;
    }
    at += 2 * LONG_GROUP;
    // The trims have no count: groups are taken until the sub-record ends or a group fails the
    // test below.
    for (int k = EXTRA_FIRST_TRIM; s.holds(at, LONG_GROUP); ++k, at += LONG_GROUP) {
        // A type that needs more than 16 bits marks the end of the trims: 5 shifts to 0 and goes
        // on, 65536 shifts to 1 and stops.
        if ((static_cast<unsigned>(s.i32(at + 4)) >> 16) != 0) break;
        Pick_Faces t;
        // The result can be ignored because the loop condition has already checked that the whole
        // group lies in the sub-record.
        face_group(s, at, entry, k, &t);
        p->trims.push_back(std::move(t));
    }
    return true;
}

} // namespace

// Checks the entry's type, then lets the form byte choose the layout. Status 1 is a wrong entity,
// 2 a missing or short sub-record, 3 an unknown form and 4 an edge without trimming, which is
// reported without a message. False with status 0 is no error but an edge that is not functional.
// *p is reset only after these checks, so an early failure leaves it untouched.
bool read_trim_edge_pick_v4(bool single, int entry, Feature_Pick* p, int* status)
{
    *status = 0;
    const int pt = entity_ptype_at_v4(entry), st = entity_stype_at_v4(entry);
    const int n = entry_element_v4(entry);
    if (pt != CSG_TYPE_RELIMITED_EDGE || st != RELIMITED_EDGE_STYPE) {
        print_error_message("Error: Failed to get trimming edge from entity %6d type %6d %6d\n",
                            entry / 8 + 1, pt, st);
        *status = 1;
        return false;
    }
    Csg_Subrecord_V4 s;
    read_csg_subrecord_v4(n, CSG_SUB_RELIMITED, 1, &s);
    if (!s.holds(0, FORM_BYTE + 1)) {
        print_error_message("Error: Failed to get subrecord for trimming relimited edge %6d\n", n);
        *status = 2;
        return false;
    }
    const int form = s.data[FORM_BYTE];
    if (form == FORM_NO_TRIMMING) {
        *status = 4;
        return false;
    }
    if (form != FORM_FUNCTIONAL && form != FORM_TRIMMED) {
        print_error_message("Error: Unrecognised subrecord for trimming relimited edge %6d\n", n);
        *status = 3;
        return false;
    }
    *p = Feature_Pick{};
    const bool made = form == FORM_FUNCTIONAL ? functional_pick(s, single, entry, p, status)
                                              : trimmed_pick(s, entry, p, status);
    if (made) dump_pick(*p);
    return made;
}

namespace {

// Layout of the shell characteristics: a 16-bit count at byte 42 and 32-bit references from byte
// 48 on.
constexpr int FACE_PICK_COUNT_BYTE = 42, FACE_PICK_FIRST_BYTE = 48;
constexpr int PICK_TYPE_4 = 4, PICK_TYPE_10 = 10;

// Ties a primitive's subtype to the sub-record that holds its face picks and to the entry types
// taken from it; -1 fills up rows with fewer than three types.
struct Face_Pick_Source {
    int stype;
    int subrecord;
    int accepted[3];
};
constexpr Face_Pick_Source FACE_PICK_SOURCES[] = {
    {FEATURE_STYPE_DRAFT, CSG_SUB_PICKS, {PICK_PRIMARY, PICK_AUTOMATIC, -1}},
    {FEATURE_STYPE_SHELL, CSG_SUB_CHARACTERISTICS, {PICK_PRIMARY, -1, -1}},
    {FEATURE_STYPE_UNTIL, CSG_SUB_PICKS, {PICK_TYPE_4, -1, -1}},
    {FEATURE_STYPE_THICKNESS, CSG_SUB_PICKS, {PICK_PRIMARY, PICK_AUTOMATIC, PICK_TYPE_10}},
};

bool accepted(const Face_Pick_Source& s, int type)
{
    for (int a : s.accepted)
        if (a == type) return true;
    return false;
}

// Entry k of the source: from the pick table, or for a shell from its
// characteristics (type 2, number k). False when it lies outside.
bool face_entry(const Csg_Subrecord_V4& t, bool table, int k, Table_Entry* out)
{
    if (table) return table_entry(t, k, out);
    // Shell references are four bytes apart, so entry 3 lies at 48 + 12 = 60.
    const long long at = FACE_PICK_FIRST_BYTE + 4LL * k;
    if (!t.holds(at, 4)) return false;
    *out = {PICK_PRIMARY, k, t.i32(at)};
    return true;
}

} // namespace

// Works like the edge version, but each entry is a pick of its own, there is no pass over
// functional edges, and the pick keeps the type of its entry as its kind. A reference that fails
// ends the loop with *status set, and the earlier picks are still returned.
std::vector<Feature_Pick> get_face_picks_v4(int primitive, int* count, int* status)
{
    *status = 0;
    *count = 0;
    std::vector<Feature_Pick> picks;
    const int e = element_entry_v4(primitive);
    const int st = entity_stype_at_v4(e);
    const Face_Pick_Source* source = nullptr;
    for (const Face_Pick_Source& s : FACE_PICK_SOURCES)
        if (s.stype == st) source = &s;
    // For a subtype without a source the list holds just -1. The code below uses source unchecked
    // and depends on check_primitive refusing that case.
    const int stypes[] = {source ? st : -1};
    if (!check_primitive(e, primitive, stypes, 1, "faces", status)) return picks;
    Csg_Subrecord_V4 t;
    read_csg_subrecord_v4(primitive, source->subrecord, 1, &t);
    const bool table = source->subrecord == CSG_SUB_PICKS;
    if (!t.holds(0, table ? 8 : FACE_PICK_COUNT_BYTE + 2)) {
        print_error_message("ERROR  : Failed to get subrecord for primitive %6d\n", primitive);
        *status = 2;
        return picks;
    }
    const int M = table ? t.i16(4) : t.i16(FACE_PICK_COUNT_BYTE);
    // A shell has a single count, used both as limit and as number of entries. Its numbers run
    // from 0 to M - 1, so the test against M can only reject entries of a pick table.
    const int T = table ? t.i16(6) : M;
    Table_Entry a;
    for (int k = 0; k < T && face_entry(t, table, k, &a); ++k) {
        if (a.number > M) {
            if (debug_level > CSG_DEBUG_FEATURES)
                print_warn_message("WARNING: Exceeded pick num\n");
            continue;
        }
        // Entries of other types are skipped without a message and do not end the loop.
        if (!accepted(*source, a.type)) continue;
        if (debug_level > CSG_DEBUG_FEATURES && a.reference > 0) {
            if (a.type != PICK_PRIMARY && a.type != PICK_AUTOMATIC)
                print_warn_message("WARNING: Unknown pick type\n");
            const long long next = FIRST_ENTRY + 6LL * k + 4 + 8;
            if (table && t.holds(next, 2) && t.i16(next) != a.number)
                print_warn_message("WARNING: Non matching pick num\n");
        }
        Feature_Pick p;
        p.kind = a.type;
        // A face pick has no second face; -1 in all three fields marks that, and its face list
        // stays empty.
        p.face2.type = p.face2.pos = p.face2.prim = -1;
        if (!reference_group(e, a.reference, &p.face1, status)) break;
        dump_pick(p);
        picks.push_back(std::move(p));
    }
    *count = static_cast<int>(picks.size());
    return picks;
}

std::vector<int> get_history_solid_faces_v4(int feature_type, int* count)
{
    *count = 0;
    int slot = 0, entry = 0, type = 0;
    int local = find_primitive_in_history_map(0, &slot, &entry, &type);
    // The lookup gives two candidates, its return value and the slot; the until feature takes its
    // faces from the slot, the other types from the return value.
    if (feature_type == FEATURE_STYPE_UNTIL) local = slot;
    std::vector<int> faces;
    if (local <= 0) {
        print_error_message("ERROR  : Verify that solid is smart and updated\n");
        return faces;
    }
    int n = 0, status = 0;
    std::vector<int> numbers;
    // The list yields entry offsets, which are turned into element numbers, the form that
    // select_candidate_faces_gco expects. The list's status is not looked at, so a failure there
    // shows only in the number of faces returned.
    for (int f : list_local_solid_faces_v4(local, false, &n, &numbers, &status))
        faces.push_back(entry_element_v4(f));
    *count = static_cast<int>(faces.size());
    return faces;
}

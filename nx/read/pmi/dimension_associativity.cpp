// The datums of an annotation's dimension2: the objects NX's drafting associativity names (taken,
// limited, then refined to what a datum can stand for), then, in the PMI association modes, the
// objects of the PMI association model.
#include "nx/read/pmi/dimension_associativity.h"

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <string>
#include <vector>

#include "addin/options/addin_settings.h"
#include "gco/store/drafting_records.h"
#include "gco/store/memory/store_memory.h"
#include "gco/store/tables/drafting_codes.h"
#include "nx/read/display_props.h"
#include "nx/write/utilities/nx_write_utilities.h"
#include "platform/nx/nx_open.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_assemblies.h"
#include "platform/nx/nx_uf_dimensions.h"
#include "runtime/messages.h"

namespace {

// The association settings, read once per annotation.
struct Assoc_Settings {
    // PMI_ASSOC_NONE stops all datum reading in dr_ug_dim2_associativity. A mode above it adds the
    // PMI association model's objects after the drafting ones, and a mode below it gives the
    // drafting datums alone.
    int mode = PMI_ASSOC_UNSET;
    // The two passes count against this differently: create_datums counts only the datums it makes
    // itself, while pmi_associativity compares the record's whole ndatum.
    int limit = PMI_ASSOC_LIMIT_DEFAULT;
    bool body_prefer = false;
    bool unique_occ = false;
};

Assoc_Settings assoc_settings()
{
    const Addin_View_Options& view = addin_options.view;
    // The values are taken by position, so their order must stay that of the fields of
    // Assoc_Settings.
    return {view.pmi_assoc, view.pmi_assoc_limit, view.pmi_assoc_body_prefer != 0,
            addin_options.assembly.unique_occ != 0};
}

// An object of one of these types becomes a DATUM_PMI_OBJECT datum in pmi_datum, unless an earlier
// test there has already typed it.
constexpr int PMI_OBJECT_TYPES[] = {
    UF_drafting_entity_type, UF_dimension_type,    NX_pmi_object_type, UF_drafting_region_type,
    UF_smart_object_type,    UF_tabular_note_type, UF_gdt_type};

struct Nx_Type {
    int type = 0;
    int subtype = 0;
};

bool is_solid(const Nx_Type& t, int subtype)
{
    return t.type == UF_solid_type && t.subtype == subtype;
}
// Every solid subtype other than the body passes here, so the test is wider than the face and edge
// subtypes that refine_datum tells apart.
bool is_face_or_edge(const Nx_Type& t)
{
    return t.type == UF_solid_type && t.subtype != UF_solid_body_subtype;
}

// The type of an entry's object, through the failure report; logged as the rest of a line.
bool ask_entry_type(tag_t object, const char* context, Nx_Type* t)
{
    // On failure the log line begun by the caller is left open; log_persistent_handle therefore
    // prints the line end itself.
    if (report_uf_failure(context, UF_OBJ_ask_type_and_subtype(object, &t->type, &t->subtype)) != 0)
        return false;
    print_debug_message(" (type = %d, subtype = %d)", t->type, t->subtype);
    print_debug_message("\n");
    return true;
}

constexpr const char* TYPE_OF_OBJECT_1 = "UF_OBJ_ask_type_and_subtype for assoc_obj_1";
constexpr const char* TYPE_OF_OBJECT_2 = "UF_OBJ_ask_type_and_subtype for assoc_obj_2";

// An entry may name one object or both. Throughout the drafting pass object 1 stands for the
// entry, and object 2 counts only when object 1 is null.
bool names_object(const UF_DRF_assoc_data_s& e)
{
    return e.assoc_object_1 != NULL_TAG || e.assoc_object_2 != NULL_TAG;
}

// The body preference holds for the annotation when one of its entries' objects is a body.
bool body_preferred(const UF_DRF_assoc_data_s* entries, int count)
{
    for (int k = 0; k < count; ++k) {
        const UF_DRF_assoc_data_s& e = entries[k];
        if (!names_object(e)) continue;
        // A body given as object 2 beside a non-null object 1 does not switch the preference on,
        // since only the object that would become the datum is asked for its type.
        const bool first = e.assoc_object_1 != NULL_TAG;
        Nx_Type t;
        if (ask_entry_type(first ? e.assoc_object_1 : e.assoc_object_2,
                           first ? TYPE_OF_OBJECT_1 : TYPE_OF_OBJECT_2, &t) &&
            is_solid(t, UF_solid_body_subtype))
            return true;
    }
    return false;
}

// Which entries become datums: every one naming an object; with the body preference, an entry's
// object 1 unless it is a face or an edge, an object 2 alone only when it is a body.
std::vector<bool> select_entries(const UF_DRF_assoc_data_s* entries, int count, bool prefer)
{
    // Flags parallel to the entries keep NX's order for create_datums. With the preference on, the
    // entries (face, none), (body, none) and (none, edge) give false, true, false; with it off all
    // three are true.
    std::vector<bool> taken(static_cast<std::size_t>(count), false);
    for (int k = 0; k < count; ++k) {
        const UF_DRF_assoc_data_s& e = entries[k];
        if (!prefer || !names_object(e)) {
            taken[k] = names_object(e);
            continue;
        }
        // From here the preference is on and the entry names an object. An entry whose type cannot
        // be read is not taken.
        Nx_Type t;
        if (e.assoc_object_1 != NULL_TAG)
            taken[k] =
                ask_entry_type(e.assoc_object_1, TYPE_OF_OBJECT_1, &t) && !is_face_or_edge(t);
        else
            taken[k] = ask_entry_type(e.assoc_object_2, TYPE_OF_OBJECT_2, &t) &&
                       is_solid(t, UF_solid_body_subtype);
    }
    return taken;
}

// "Assoc obj <tag>, persis '<handle>'" with the object's type, when NX gives a handle.
bool log_persistent_handle(tag_t object, const char* context)
{
    // The handle string is NX's allocation and has to go back through UF_free once it has been
    // printed.
    char* handle = UF_TAG_ask_handle_of_tag(object);
    if (handle == nullptr) return false;
    print_debug_message("Assoc obj %d, persis '%s'", static_cast<int>(object), handle);
    UF_free(handle);
    Nx_Type t;
    if (!ask_entry_type(object, context, &t)) print_debug_message("\n");
    return true;
}

// Room for n more datum pointers; false when memory runs out (the record as it was).
bool grow_datums(GCO_Dimension2* d, int n)
{
    // Nothing to add leaves the array alone, so the reallocation is never asked for a size of zero
    // on an empty record.
    if (n <= 0) return true;
    const std::size_t size = static_cast<std::size_t>(d->ndatum + n) * sizeof(GCO_Dim2_Datum*);
    // The result goes into a separate pointer first: on failure d->datum still holds the old array
    // and its datums. ndatum is not changed here; append_datum raises it as each place is filled.
    void* grown = gco_realloc(d->datum, size);
    if (grown == nullptr) return false;
    d->datum = static_cast<GCO_Dim2_Datum**>(grown);
    return true;
}

// Writes at d->datum[ndatum] without checking for room, so grow_datums must have succeeded for at
// least this many datums beforehand. The record owns the new datum.
bool append_datum(GCO_Dimension2* d, const GCO_Dim2_Datum& value)
{
    GCO_Dim2_Datum* datum = static_cast<GCO_Dim2_Datum*>(gco_calloc(1, sizeof(GCO_Dim2_Datum)));
    if (datum == nullptr) return false;
    *datum = value;
    d->datum[d->ndatum++] = datum;
    return true;
}

// Frees datum k and moves the later ones down one place, keeping their order: A, B, C with k = 1
// becomes A, C and a null pointer, with ndatum 2. The index k then names the next datum, which
// refine_datums relies on.
void remove_datum(GCO_Dimension2* d, int k)
{
    gco_free(d->datum[k]);
    std::copy(d->datum + k + 1, d->datum + d->ndatum, d->datum + k);
    d->datum[--d->ndatum] = nullptr;
}

// An entry's datum: its object 1 (no point on it for an arc centre), else its object 2.
GCO_Dim2_Datum datum_of_entry(const UF_DRF_assoc_data_s& e)
{
    // At this stage he_id carries an NX tag, not a gco id; add_pmi_datum_attributes replaces it
    // once the part's entities are read. The kind stays DATUM_UNKNOWN until refine_datum has
    // looked at the object.
    if (e.assoc_object_1 == NULL_TAG)
        return {static_cast<int32_t>(e.assoc_object_2), 0, DATUM_UNKNOWN, 0};
    const int point = e.point_type == NX_DRF_ASSOC_ARC_CENTER ? DATUM_NO_POINT : 0;
    return {static_cast<int32_t>(e.assoc_object_1), 0, DATUM_UNKNOWN, point};
}

// The datums of the taken entries in order, at most the limit of them: 0, -1 when memory ran out.
int create_datums(GCO_Dimension2* d, const UF_DRF_assoc_data_s* entries, int count,
                  const std::vector<bool>& taken, int limit)
{
    // The taken entries are counted first so that the array grows once. Five taken entries with a
    // limit of 3 ask for room for 3, and a negative limit counts as 0 for the size.
    int wanted = 0;
    for (int k = 0; k < count; ++k) wanted += taken[k] ? 1 : 0;
    if (!grow_datums(d, std::min(wanted, std::max(limit, 0)))) return -1;
    int created = 0;
    for (int k = 0; k < count; ++k) {
        // Tested before the entry is looked at, so the warning says that entries remained, not
        // that one of them would have become a datum. With a limit of 2, a third entry warns even
        // when it was not taken.
        if (created >= limit) {
            print_warn_message("WARNING : PMI association limit reached (%d)\n", limit);
            break;
        }
        const UF_DRF_assoc_data_s& e = entries[k];
        // The objects are logged before the taken test, so entries passed over by the body
        // preference still show up in the debug output.
        if (e.assoc_object_1 != NULL_TAG &&
            !log_persistent_handle(e.assoc_object_1, TYPE_OF_OBJECT_1))
            print_debug_message("Assoc obj %d, persis tag fail\n",
                                static_cast<int>(e.assoc_object_1));
        if (e.assoc_object_1 == NULL_TAG && e.assoc_object_2 != NULL_TAG)
            log_persistent_handle(e.assoc_object_2, TYPE_OF_OBJECT_2);
        if (!taken[k]) continue;
        // Datums appended before a memory failure stay in the record and are counted in ndatum;
        // the caller still refines them.
        if (!append_datum(d, datum_of_entry(e))) return -1;
        ++created;
    }
    print_debug_message("DEBUG: ndatum populated = %d\n", created);
    return 0;
}

// A point datum moves to the face it was made on, else to its edge; false when it is to go (no
// parents, neither shown nor alive).
bool refine_point(GCO_Dim2_Datum* datum, int take_it)
{
    // Starting from the point kind lets the loop below rank the parents by the datum's current
    // kind: a face replaces a point or an edge, an edge replaces only a point.
    datum->type = DATUM_POINT;
    print_debug_message("datum point type %d\n", datum->type);
    const tag_t point = static_cast<tag_t>(datum->he_id);
    int count = 0;
    tag_t* parents = nullptr;
    if (report_uf_failure("UF_SO_ask_parents", UF_SO_ask_parents(point, UF_SO_ASK_FACES_AND_EDGES,
                                                                 &count, &parents)) != 0)
        count = 0;
    // The first face wins wherever it stands in the list. For parents edge 51, face 60, edge 52
    // the datum goes from the point to edge 51, then to face 60, and edge 52 is only logged.
    for (int k = 0; k < count; ++k) {
        Nx_Type t;
        const int parent = static_cast<int>(parents[k]);
        // A parent whose type cannot be read is skipped, but it still counts as a parent in the
        // test after the loop.
        if (report_uf_failure("UF_OBJ_ask_type_and_subtype",
                              UF_OBJ_ask_type_and_subtype(parents[k], &t.type, &t.subtype)) != 0)
            continue;
        if (is_solid(t, UF_solid_face_subtype)) {
            if (datum->type == DATUM_FACE) {
                print_debug_message("Additional datum face %d\n", parent);
                continue;
            }
            print_debug_message("Reset datum from %d to face %d\n", datum->he_id, parent);
            *datum = {parent, datum->picture, DATUM_FACE, datum->dim_point};
        } else if (is_solid(t, UF_solid_edge_subtype)) {
            if (datum->type == DATUM_FACE || datum->type == DATUM_EDGE) {
                print_debug_message("Additional datum %d type %d stype %d\n", parent, t.type,
                                    t.subtype);
                continue;
            }
            print_debug_message("Reset datum from %d to edge %d\n", datum->he_id, parent);
            *datum = {parent, datum->picture, DATUM_EDGE, datum->dim_point};
        } else if (t.type != NX_smart_scalar_type) {
            print_debug_message("Additional unused datum %d type %d stype %d\n", parent, t.type,
                                t.subtype);
        }
    }
    UF_free(parents);
    // One parent of whatever kind is enough to keep the datum, even when none was a face or an
    // edge and it still names the point. Without parents it stays only if take_it is set or NX
    // reports the point as alive.
    if (count > 0 || take_it != 0 || UF_OBJ_ask_status(point) == UF_OBJ_ALIVE) return true;
    print_debug_message("Removing non alive datum %d\n", datum->he_id);
    return false;
}

// One datum by its object's kind: an occurrence as its prototype, a point on its parents, a face
// or an edge typed; false when it is to go.
bool refine_datum(GCO_Dim2_Datum* datum)
{
    Nx_Type t;
    // Only take_it and the type are used afterwards; the layer, colour, font and width are there
    // because the call fills them too.
    int layer = 0, take_it = 0, colour = 0, font = 0, width = 0;
    tag_t object = static_cast<tag_t>(datum->he_id);
    ask_object_display_props_ug(object, &t.type, &t.subtype, &layer, &take_it, &colour, &font,
                                &width);
    // This has to come before the kind is tested: the second call overwrites the type and take_it
    // with the prototype's, and refine_point then asks for the parents of the prototype. An
    // occurrence without a prototype is kept under its own tag.
    if (UF_ASSEM_is_occurrence(object)) {
        const tag_t prototype = UF_ASSEM_ask_prototype_of_occ(object);
        if (prototype != NULL_TAG) {
            ask_object_display_props_ug(prototype, &t.type, &t.subtype, &layer, &take_it, &colour,
                                        &font, &width);
            datum->he_id = static_cast<int32_t>(prototype);
        }
    }
    if (t.type == UF_point_type) return refine_point(datum, take_it);
    if (is_solid(t, UF_solid_face_subtype)) {
        datum->type = DATUM_FACE;
        print_debug_message("datum %d face\n", datum->he_id);
    } else if (is_solid(t, UF_solid_edge_subtype)) {
        datum->type = DATUM_EDGE;
        print_debug_message("datum %d edge\n", datum->he_id);
    }
    // Objects of other kinds, bodies among them, are kept with the kind they came with, which is
    // DATUM_UNKNOWN for a datum made by datum_of_entry.
    return true;
}

// Starts at the first datum added by this pass, so those already in the record are left as they
// are. The index advances only when a datum stays, because remove_datum puts the following one in
// its place.
void refine_datums(GCO_Dimension2* d, int first)
{
    for (int k = first; k < d->ndatum;)
        if (refine_datum(d->datum[k]))
            ++k;
        else
            remove_datum(d, k);
}

// NX's drafting associativity of the annotation: 0, -1 when memory ran out.
int classic_associativity(tag_t tag, GCO_Dimension2* d, const Assoc_Settings& s)
{
    int count = 0;
    UF_DRF_assoc_data_t* entries = nullptr;
    // A failed query counts as an annotation without drafting associativity, not as an error: the
    // status is 0 and the PMI association model can still be read.
    if (report_uf_failure("UF_DRF_ask_associativity_data",
                          UF_DRF_ask_associativity_data(tag, &count, &entries)) != 0)
        return 0;
    print_debug_message("INFO : number of associative items %d\n", count);
    int named = 0;
    for (int k = 0; k < count; ++k) named += names_object(entries[k]) ? 1 : 0;
    print_debug_message("DEBUG: No of assoc objects read(%d), calc (%d)\n", count, named);
    int status = 0;
    if (named > 0) {
        // The setting is tested first, so the type queries and log lines of body_preferred occur
        // only when the preference is on.
        const bool prefer = s.body_prefer && body_preferred(entries, count);
        const std::vector<bool> taken = select_entries(entries, count, prefer);
        // Remembered before anything is appended, to mark where this pass's datums begin.
        const int first = d->ndatum;
        status = create_datums(d, entries, count, taken, s.limit);
        // Runs whatever create_datums answered, so that datums made before a memory failure are
        // refined too; the failure is still returned.
        refine_datums(d, first);
    }
    UF_free(entries);
    return status;
}

// A PMI association's datum: its kind from the object's type.
GCO_Dim2_Datum pmi_datum(tag_t object, int index)
{
    Nx_Type t;
    report_uf_failure("UF_OBJ_ask_type_and_subtype",
                      UF_OBJ_ask_type_and_subtype(object, &t.type, &t.subtype));
    print_debug_message("INFO : datum[%d] is type (%d %d)\n", index, t.type, t.subtype);
    // Stays of unknown kind when no test below matches, for instance for a solid subtype other
    // than face, edge or body.
    GCO_Dim2_Datum d{static_cast<int32_t>(object), 0, DATUM_UNKNOWN, 0};
    if (t.type == UF_point_type) {
        d.type = DATUM_POINT;
    } else if (t.type == UF_solid_type) {
        if (t.subtype == UF_solid_face_subtype) d.type = DATUM_FACE;
        if (t.subtype == UF_solid_edge_subtype) d.type = DATUM_EDGE;
        if (t.subtype == UF_solid_body_subtype) d.type = DATUM_SOLID_BODY;
    } else if (t.type == UF_component_type || t.type == NX_instance_occurrence_type) {
        // The component kind matters later: find_datum_entity searches by |tg_id| as well as by
        // he_id only for datums of this kind.
        d = {d.he_id, 0, DATUM_COMPONENT, DATUM_AT_OBJECT};
    } else if (is_pmi_object_type(t.type) != 0) {
        d = {d.he_id, 0, DATUM_PMI_OBJECT, DATUM_AT_OBJECT};
    }
    return d;
}

// Compares with the datums as refined, so a face that the drafting pass reached through a point on
// it is recognised when the PMI model names the face itself.
bool has_datum_of(const GCO_Dimension2* d, tag_t object)
{
    for (int k = 0; k < d->ndatum; ++k)
        if (d->datum[k] != nullptr && d->datum[k]->he_id == static_cast<int32_t>(object))
            return true;
    return false;
}

// The PMI association model's objects after the drafting datums: 0, -1 when memory ran out.
int pmi_associativity(tag_t tag, GCO_Dimension2* d, const Assoc_Settings& s)
{
    std::vector<tag_t> tags;
    int occurrences = 0;
    // The option values go in the order unique_occ, body_prefer, the reverse of their order in
    // Assoc_Settings; both are bool, so a swap would compile unnoticed.
    read_tag_pmi_assoc_object(tag, {s.unique_occ, s.body_prefer}, &tags, &occurrences);
    print_debug_message("INFO : %d new PMI associations (dim2->ndatum = %d)\n",
                        static_cast<int>(tags.size()), d->ndatum);
    for (tag_t t : tags) print_debug_message("       datum %d\n", static_cast<int>(t));
    bool grown = false;
    for (std::size_t k = 0; k < tags.size(); ++k) {
        // The limit here covers the drafting datums too: with a limit of 5 and 3 datums present,
        // at most 2 are added.
        if (d->ndatum >= s.limit) {
            print_warn_message("WARNING : PMI association limit reached (%d)\n", s.limit);
            break;
        }
        // Repeats are dropped only when no occurrence was counted. With occurrences the list holds
        // part occurrences each followed by its members, and those runs are passed on with their
        // repeats.
        if (occurrences <= 0 && has_datum_of(d, tags[k])) continue;
        // The array grows once, before the first datum that is really added, with room for all the
        // tags. A list made up of repeats therefore leaves it untouched.
        if (!grown && !grow_datums(d, static_cast<int>(tags.size()))) return -1;
        grown = true;
        if (!append_datum(d, pmi_datum(tags[k], static_cast<int>(k)))) return -1;
    }
    return 0;
}

} // namespace

int is_pmi_object_type(int nx_type)
{
    return std::find(std::begin(PMI_OBJECT_TYPES), std::end(PMI_OBJECT_TYPES), nx_type) !=
                   std::end(PMI_OBJECT_TYPES)
               ? 1
               : 0;
}

int dr_ug_dim2_associativity(tag_t tag, GCO_Dimension2* dimension2)
{
    if (dimension2 == nullptr) return -1;
    const Assoc_Settings s = assoc_settings();
    if (s.mode == PMI_ASSOC_NONE) return 0;
    int status = classic_associativity(tag, dimension2, s);
    // Skipped after a memory failure in the drafting pass, whose -1 is then the answer.
    if (status == 0 && s.mode > PMI_ASSOC_NONE) status = pmi_associativity(tag, dimension2, s);
    // Depends on the datums present, not on the status: a record that got some datums before
    // memory ran out is still marked associative. Without datums the field keeps its earlier
    // value.
    if (dimension2->ndatum > 0) {
        dimension2->associative = 'y';
        print_debug_message("INFO : (dim2->ndatum = %d)\n", dimension2->ndatum);
    }
    return status;
}

// ---- the PMI association model
namespace {

namespace NXA = NXOpen::Annotations;

// Applies to each of the two searches separately. The counter is raised before the test, so
// exactly 1000 items are examined and a match further on is not found.
constexpr int PMI_GDT_SEARCH_MAX = 1000; // the datum symbols and frames looked through

std::string object_name(tag_t object)
{
    char name[UF_OBJ_NAME_BUFSIZE] = "";
    int length = 0;
    get_object_name_ug(&object, &length, name);
    return name;
}

// Covers shadow part occurrences as well as ordinary ones, so both kinds are recorded as
// components by survey_occurrences.
bool is_component(const Nx_Type& t)
{
    return t.type == UF_component_type && (t.subtype == UF_part_occurrence_subtype ||
                                           t.subtype == NX_shadow_part_occurrence_subtype);
}

// Unlike ask_entry_type this neither reports a failure nor logs the type.
Nx_Type type_of(tag_t object)
{
    Nx_Type t;
    UF_OBJ_ask_type_and_subtype(object, &t.type, &t.subtype);
    return t;
}

// The format must take six values in this order: tag, name, type, subtype, prototype tag and
// instance tag, that is one %d, one %s and four %d.
void log_occurrence(const char* format, tag_t object, const Nx_Type& t)
{
    print_debug_message(format, static_cast<int>(object), object_name(object).c_str(), t.type,
                        t.subtype, static_cast<int>(UF_ASSEM_ask_prototype_of_occ(object)),
                        static_cast<int>(UF_ASSEM_ask_inst_of_part_occ(object)));
}

// The groups of occurrences by the part occurrence they lie in, heads in the order opened.
struct Occurrence_Groups {
    std::vector<tag_t> components; // the associated components, each once
    // Set during the first pass and read in the second, so a face is passed over even when the
    // body comes after it in NX's list.
    bool body_occurrence = false;
    std::vector<std::pair<tag_t, std::vector<tag_t>>> groups;

    // Adds the member to the head's group, opening the group at the end if there is none; a null
    // member only opens it. The calls (80, 11), (90, 13), (80, 12) give 80 with 11 and 12, then 90
    // with 13.
    void join(tag_t head, tag_t member)
    {
        for (auto& g : groups)
            if (g.first == head) {
                if (member != NULL_TAG) g.second.push_back(member);
                return;
            }
        groups.push_back({head, {}});
        if (member != NULL_TAG) groups.back().second.push_back(member);
    }
};

// The first pass with unique_occ: the occurrences counted and logged, the components recorded,
// each opening its group.
void survey_occurrences(const std::vector<NXOpen::NXObject*>& objects, Occurrence_Groups* g,
                        int* occurrences)
{
    for (NXOpen::NXObject* o : objects) {
        const tag_t t = o->Tag();
        if (t == NULL_TAG || !UF_ASSEM_is_occurrence(t)) continue;
        // group_occurrence counts the same occurrence again, so the total is two for each. The
        // code here tests it only against zero, as a sign that occurrences were met.
        ++*occurrences;
        const Nx_Type type = type_of(t);
        log_occurrence("INFO : Occurrence Objtag %d '%s' is type, stype (%d, %d), proto_tag = "
                       "%d, inst_tag = %d\n",
                       t, type);
        if (is_component(type) &&
            std::find(g->components.begin(), g->components.end(), t) == g->components.end())
            g->components.push_back(t);
        if (is_solid(type, UF_solid_body_subtype)) g->body_occurrence = true;
    }
    print_debug_message("INFO : there %d associated component types\n",
                        static_cast<int>(g->components.size()));
    // Opening these groups now puts the associated components ahead of the part occurrences found
    // in the second pass, and lists them even though they never receive members.
    for (tag_t c : g->components) g->join(c, NULL_TAG);
}

// A shadow part occurrence as the part occurrence it stands for (unchanged when NX gives none).
tag_t exploded_part_occurrence(tag_t shadow)
{
    tag_t part_occ = NULL_TAG;
    if (report_uf_failure("UF_ASSEM_ask_exploded_object for shadow occ",
                          UF_ASSEM_ask_exploded_object(shadow, &part_occ)) != 0 ||
        part_occ == NULL_TAG)
        return shadow;
    print_debug_message("INFO : shadow part occ %d has associated part occ tag %d\n",
                        static_cast<int>(shadow), static_cast<int>(part_occ));
    const Nx_Type t = type_of(part_occ);
    print_debug_message("INFO : assoc part occ (tag %d) is type %d, %d\n",
                        static_cast<int>(part_occ), t.type, t.subtype);
    return part_occ;
}

// The second pass's occurrence with unique_occ: grouped under its part occurrence, or passed over.
void group_occurrence(tag_t t, int index, int count, const Pmi_Assoc_Options& options,
                      Occurrence_Groups* g, std::vector<tag_t>* tags, int* occurrences)
{
    ++*occurrences;
    const Nx_Type type = type_of(t);
    log_occurrence("INFO : Occurrence objtag %d '%s' is type, stype (%d, %d), proto_tag = %d, "
                   "inst_tag = %d\n",
                   t, type);
    // An ordinary part occurrence already has its own group from survey_occurrences.
    if (type.type == UF_component_type && type.subtype == UF_part_occurrence_subtype) return;
    if (options.body_prefer && g->body_occurrence && is_face_or_edge(type)) return;
    const tag_t prototype = UF_ASSEM_ask_prototype_of_occ(t);
    tag_t part_occ = UF_ASSEM_ask_part_occurrence(t);
    // Without a part occurrence there is no group to join, so the prototype goes straight into the
    // tags and ends up before all the groups.
    if (part_occ == NULL_TAG || !UF_ASSEM_is_occurrence(part_occ)) {
        if (prototype != NULL_TAG) tags->push_back(prototype);
        return;
    }
    print_debug_message("INFO : Assoc obj %d (%d of %d) type, stype %d, %d is in part occ %d "
                        "'%s'\n",
                        static_cast<int>(t), index + 1, count, type.type, type.subtype,
                        static_cast<int>(part_occ), object_name(part_occ).c_str());
    const Nx_Type owner = type_of(part_occ);
    // Resolved before the lookups below, so that objects reached through a shadow share the group
    // of the real part occurrence, or are recognised as lying in an associated component.
    if (owner.type == UF_component_type && owner.subtype == NX_shadow_part_occurrence_subtype)
        part_occ = exploded_part_occurrence(part_occ);
    // The component is itself associated and already listed, so an object inside it is not listed
    // separately.
    if (std::find(g->components.begin(), g->components.end(), part_occ) != g->components.end())
        return;
    g->join(part_occ, prototype);
}

} // namespace

void read_pmi_associated_objects(NXA::AssociatedObject* object, const Pmi_Assoc_Options& options,
                                 std::vector<tag_t>* tags, int* occurrences)
{
    if (object == nullptr || tags == nullptr || occurrences == nullptr) return;
    const std::vector<NXOpen::NXObject*> objects = object->GetObjects();
    if (objects.empty()) return;
    Occurrence_Groups g;
    // The whole list has to be surveyed before the loop: grouping needs to know every associated
    // component and whether a body occurs anywhere.
    if (options.unique_occ) survey_occurrences(objects, &g, occurrences);
    const int count = static_cast<int>(objects.size());
    for (int k = 0; k < count; ++k) {
        const tag_t t = objects[static_cast<std::size_t>(k)]->Tag();
        if (t == NULL_TAG) continue;
        if (!UF_ASSEM_is_occurrence(t)) {
            tags->push_back(t);
        } else if (!options.unique_occ) {
            // Without unique_occ an occurrence is simply replaced by its prototype, or dropped if
            // it has none, and the occurrence count is not raised.
            if (const tag_t prototype = UF_ASSEM_ask_prototype_of_occ(t); prototype != NULL_TAG)
                tags->push_back(prototype);
        } else {
            group_occurrence(t, k, count, options, &g, tags, occurrences);
        }
    }
    if (*occurrences <= 0) return;
    // The groups follow the objects already listed. With unique_occ on, plain object 5, component
    // 70, a face inside 70, and two faces of part occurrence 80 with prototypes 11 and 12 give 5,
    // 70, 80, 11, 12.
    for (const auto& [head, members] : g.groups) {
        tags->push_back(head);
        tags->insert(tags->end(), members.begin(), members.end());
    }
}

namespace {

// The PMI the annotation displays: true when one does (its objects appended).
bool read_displayed_pmi(NXOpen::Part* part, tag_t tag, const Pmi_Assoc_Options& options,
                        std::vector<tag_t>* tags, int* occurrences)
{
    for (NXA::Pmi* pmi : *part->PmiManager()->Pmis())
        for (NXA::Annotation* shown : pmi->GetDisplayInstances()) {
            // The tag compared is that of the display instance, the annotation on screen, while
            // the associated objects are asked from the PMI that owns it.
            if (shown == nullptr || shown->Tag() != tag) continue;
            read_pmi_associated_objects(pmi->GetAssociatedObject(), options, tags, occurrences);
            if (!tags->empty())
                print_debug_message("Pmi Tag %d, Assocs %d \n", static_cast<int>(tag),
                                    static_cast<int>(tags->size()));
            // True means that the annotation was found, even if it has no associated objects;
            // read_tag_pmi_assoc_object then tries no other search.
            return true;
        }
    return false;
}

bool read_datum_symbol(NXOpen::Part* part, tag_t tag, const Pmi_Assoc_Options& options,
                       std::vector<tag_t>* tags, int* occurrences)
{
    int examined = 0;
    for (NXA::Datum* datum : *part->Annotations()->Datums()) {
        if (++examined > PMI_GDT_SEARCH_MAX) break;
        if (datum == nullptr || datum->Tag() != tag) continue;
        const NXOpen::NXString label = datum->Label();
        read_pmi_associated_objects(datum->GetAssociatedObject(), options, tags, occurrences);
        print_debug_message("Tag %d, Datum label %s Assocs %d \n", static_cast<int>(tag),
                            label.GetText() != nullptr ? label.GetText() : "",
                            static_cast<int>(tags->size()));
        return true;
    }
    return false;
}

// A feature control frame's objects, then the annotation its associative origin is placed on.
bool read_control_frame(NXOpen::Part* part, tag_t tag, const Pmi_Assoc_Options& options,
                        std::vector<tag_t>* tags, int* occurrences)
{
    int examined = 0;
    for (NXA::Fcf* frame : *part->Annotations()->Fcfs()) {
        if (++examined > PMI_GDT_SEARCH_MAX) break;
        if (frame == nullptr || frame->Tag() != tag) continue;
        read_pmi_associated_objects(frame->GetAssociatedObject(), options, tags, occurrences);
        print_debug_message("Tag %d, FCF Assocs %d\n", static_cast<int>(tag),
                            static_cast<int>(tags->size()));
        // The annotation that the frame is placed on counts as one more associated object, listed
        // last. The origin point is filled by the call but not used.
        if (frame->HasAssociativeOrigin()) {
            NXOpen::Point3d origin;
            const NXA::AssociativeOriginData data = frame->GetAssociativeOrigin(&origin);
            if (data.OtherAnnotation != nullptr && data.OtherAnnotation->Tag() != NULL_TAG)
                tags->push_back(data.OtherAnnotation->Tag());
        }
        return true;
    }
    return false;
}

} // namespace

int read_tag_pmi_assoc_object(tag_t tag, const Pmi_Assoc_Options& options, std::vector<tag_t>* tags,
                              int* occurrences)
{
    if (tags == nullptr || occurrences == nullptr) return 0;
    try {
        // The searches go through the display part, so an annotation that is not among that part's
        // own is not found and adds nothing.
        NXOpen::Part* part = NXOpen::Session::GetSession()->Parts()->Display();
        if (part == nullptr) return 0;
        // The order decides which source is used: the first search to find the annotation ends the
        // reading, and control frames are tried only after the other two have failed.
        if (read_displayed_pmi(part, tag, options, tags, occurrences) ||
            read_datum_symbol(part, tag, options, tags, occurrences))
            return 0;
        read_control_frame(part, tag, options, tags, occurrences);
    } catch (const NXOpen::NXException& e) {
        // The exception stops here. Tags appended before it stay in the list, and the caller still
        // turns them into datums, since the answer is 0 on every path.
        std::printf("ERROR : Exception thrown in 'read_tag_pmi_assoc_object' for tag %d Message : "
                    "%s Code : %d\n",
                    static_cast<int>(tag), e.Message().c_str(), e.ErrorCode());
        std::fflush(stdout);
    } catch (...) {
        const std::string what = "for (assoc) PMI Tag " + std::to_string(static_cast<int>(tag));
        report_unknown_exception(what.c_str());
    }
    return 0;
}

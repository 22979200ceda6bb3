// The objects of the work part to read, in the object cycle's order of types and subtypes, and
// the estimate of the ZID entities they make (which sizes the gco block).
#include "nx/read/driver/entity_count.h"

#include <climits>
#include <cstring>
#include <new>
#include <string>

#include "addin/options/addin_settings.h"
#include "catia4/read/driver_settings.h"
#include "gco/store/gco_header.h"
#include "geometry/face_prep/facet_settings.h"
#include "nx/read/body_history/body_details.h"
#include "nx/read/display_props.h"
#include "nx/read/driver/pending_reader_parts.h"
#include "nx/read/reader_environment.h"
#include "nx/read/reader_state.h"
#include "nx/write/utilities/nx_write_utilities.h"
#include "parasolid/bridge/readback_settings.h"
#include "platform/nx/nx_uf.h"
#include "runtime/messages.h"

namespace {

// Computed from the table itself, so adding or removing an entry needs no change here;
// advance_entry uses it to tell the last entry from the others.
constexpr int COUNT_TYPES = sizeof NX_COUNT_TYPES / sizeof NX_COUNT_TYPES[0];
constexpr int INITIAL_TAGS = 20000;
constexpr int TAGS_GROWTH = 5000;
constexpr int TAGS_MIN_FREE = 10;
// The ZID entities an object of a kind makes, per count NX gives and besides.
constexpr int BODY_ENTITIES_PER_FACE = 50;
// Replaces the 50 per face when there are more than 10 section views and no factor above 1 has
// been set in the reader environment.
constexpr int SECTIONED_BODY_ENTITIES_PER_FACE = 150;
constexpr int SECTION_VIEWS_FOR_LARGER_ESTIMATE = 10;
constexpr int SURFACE_ENTITIES_PER_ITEM = 12;
constexpr int SURFACE_ENTITIES_BESIDES = 9;
// Stands in for the item count when uf5411 gives non-zero or uf5363 counts nothing, which makes
// the estimate 12 * 4 + 9 = 57.
constexpr int SURFACE_ITEMS_UNKNOWN = 4;
constexpr int SURFACE_ITEMS_OF_TRIMMING = 4; // a trimmed surface's besides its loops
constexpr int OTHER_OBJECT_ENTITIES = 1;

// Where the walk over the count table stands between two calls of next_entity_ug. A null cursor
// means that the entry's first object is still to be asked for.
struct Cycle {
    int position = 0;        // the table entry being cycled
    tag_t cursor = NULL_TAG; // the last object NX gave for it
};
// One position for the whole process: two walks interleaved through next_entity_ug would each move
// the other's place.
Cycle cycle;

int tag_int(tag_t tag)
{
    return static_cast<int>(tag);
}

// The name for use in messages; a null tag or a failed lookup gives an empty string, so the result
// can go straight into a format.
std::string object_name(tag_t tag)
{
    char name[UF_OBJ_NAME_BUFSIZE] = "";
    if (tag == NULL_TAG || UF_OBJ_ask_name(tag, name) != 0) return std::string();
    return name;
}

// Types 16 to 22, 43 and 46 are also met in the body entry.
bool taken_by_entry(int entry_type, int type)
{
    if (type == entry_type) return true;
    if (entry_type != UF_solid_type) return false;
    return (type >= NX_READ_SURFACE_TYPE_FIRST && type <= NX_READ_BODY_SURFACE_TYPE_LAST) ||
           type == UF_bsurf_type || type == UF_plane_type;
}

// Keeps each pair of occurrence and prototype once, so counting the same part again does not
// lengthen the list. Both occurrence_candidate and note_pmi_occurrence add through here.
void record_pmi_occurrence(tag_t occurrence, tag_t prototype)
{
    for (const Pmi_Occurrence& p : nx_reader_state.pmi_occurrences)
        if (p.occurrence == occurrence && p.prototype == prototype) return;
    nx_reader_state.pmi_occurrences.push_back({occurrence, prototype});
    print_debug_message("INFO : PMI tag %d is an occurrence with  prototype  tag = %d\n",
                        tag_int(occurrence), tag_int(prototype));
}

// A body read elsewhere as the body of a part structure entry (a smart detail's feature body).
bool processed_in_part_structure(tag_t tag, tag_t prototype)
{
    for (const Part_Struc& e : nx_reader_state.part_struc) {
        // Entries with a negative body_tag are passed over before any comparison, as tags are
        // compared here as plain ints.
        if (e.body_tag < 0) continue;
        if (e.body_tag == tag_int(tag) ||
            (prototype != NULL_TAG && e.body_tag == tag_int(prototype)))
            return true;
    }
    return false;
}

// Whether a body occurrence is read here: that of a promotion, or one nothing else reads.
bool body_occurrence_candidate(tag_t tag, tag_t prototype)
{
    // Debug output only; the decision starts below and does not depend on it.
    if (nx_reader_environment.code_debug) {
        print_debug_message("<FEAT> - body_proto = %d, jadf = %d\n", tag_int(prototype),
                            tag_int(tag));
        print_part_struc_ug();
    }
    // With a prototype, promotion alone decides and the part structure is not consulted. The
    // lookup further down is therefore reached only with a null prototype, and there it compares
    // just the occurrence's own tag.
    if (prototype != NULL_TAG) {
        if (UF_OBJ_is_object_a_promotion(prototype) != 0) return true;
        print_debug_message(
            "<FEAT> - solid - ent '%d' (proto %d) is an occurrence - processed elsewhere\n",
            tag_int(tag), tag_int(prototype));
        return false;
    }
    if (!processed_in_part_structure(tag, prototype)) return true;
    print_debug_message("<FEAT> - solid occ - ent '%d' (proto %d) is already processed\n",
                        tag_int(tag), tag_int(prototype));
    return false;
}

// Occurrences read here: components, and body occurrences of promotions (unless a single named
// component is read).
bool occurrence_candidate(tag_t tag, int type)
{
    // In every other combination of ditto and the reference set option, the object is accepted
    // here without asking NX whether it is an occurrence.
    const bool examined = ditto == 1 || (ditto == 0 && addin_options.assembly.ref_set == 0);
    if (!examined || UF_ASSEM_is_occurrence(tag) == 0) return true;
    const tag_t prototype = UF_ASSEM_ask_prototype_of_occ(tag);
    print_debug_message("INFO : obj tag %d is an occurrence with  prototype  tag = %d\n",
                        tag_int(tag), tag_int(prototype));
    // Recorded before the type tests, because an occurrence that is neither a component nor a
    // solid is refused below and does not reach note_pmi_occurrence in count_step.
    if (addin_options.view.read_assy_pmi != 0 && gco_type_of_ug_type(type) == GCO_DIMENSION2)
        record_pmi_occurrence(tag, prototype);
    if (type == UF_component_type) return true;
    // Components have already been accepted above, so in this mode the test drops the remaining
    // occurrences, promoted bodies included.
    if (catia4_driver_settings.component_mode == COMPONENT_ONLY) return false;
    if (type != UF_solid_type) {
        if (nx_reader_environment.code_debug)
            print_debug_message("<INFO> - occurence  - ignoring ent '%d', type %d\n", tag_int(tag),
                                type);
        return false;
    }
    return body_occurrence_candidate(tag, prototype);
}

// Every object of every type and subtype below the limit (KWL_LIST_ALL_TYPES).
void list_all_types()
{
    for (int type = 0; type < NX_READ_TYPE_LIMIT; ++type)
        for (int subtype = 0; subtype < NX_READ_TYPE_LIMIT; ++subtype) {
            int count = 0;
            tag_t object = NULL_TAG;
            // The object is passed in as the place to continue from and comes back as the next
            // one; starting from null gives the first. The variable is local, so this listing does
            // not move the file's own cycle.
            while (UF_MODL_ask_object(type, subtype, &object) == 0 && object != NULL_TAG) {
                print_info_message("Ptype %d  Stype %d Id %d\n", type, subtype, tag_int(object));
                ++count;
            }
            if (count > 0)
                print_info_message("---Ptype %d  Stype %d Count %d\n", type, subtype, count);
        }
}

// The entry's type is exhausted: the next entry, or the end of the table (back to its start).
void advance_entry(Next_Entity* next)
{
    // The cursor belongs to the exhausted type; cleared, it makes the next entry start from its
    // first object.
    cycle.cursor = NULL_TAG;
    if (cycle.position + 1 < COUNT_TYPES) {
        if (face_split_diags != 0)
            print_debug_message("   loop jadf = 0, type index %d ", cycle.position);
        ++cycle.position;
        if (face_split_diags != 0)
            print_message_continuation(" next type %d\n", NX_COUNT_TYPES[cycle.position].type);
        return;
    }
    if (face_split_diags != 0)
        print_debug_message("   loop jadf = 0, type index %d end\n", cycle.position);
    // The end is reported once and the position goes back to 0, so the next call of next_entity_ug
    // begins a new walk without a reset.
    next->end = 1;
    cycle.position = 0;
    if (nx_reader_environment.list_all_types) list_all_types();
}

// The object NX gives and whether it is a candidate of the entry.
bool candidate(tag_t object, Next_Entity* next)
{
    // Colour, font and width are filled because the call takes them, and are not used further.
    int colour = 0, font = 0, width = 0;
    // Type, subtype, layer and show flag are written into next before the object is judged, so a
    // refused object leaves its values there until the following one overwrites them.
    ask_object_display_props_ug(object, &next->type, &next->subtype, &next->layer, &next->take_it,
                                &colour, &font, &width);
    bool is_candidate = next->layer != 0;
    // An object on layer 0 is refused, except one of this type, which is accepted and also marked
    // as shown so that the later requirement test sees it that way.
    if (next->type == NX_READ_GDT_TYPE && next->layer == 0) {
        is_candidate = true;
        next->take_it = 1;
    }
    if (face_split_diags != 0)
        print_debug_message("  read entity jadf %d ptype %d stype %d layer %d show %d\n",
                            tag_int(object), next->type, next->subtype, next->layer, next->take_it);
    // The type and layer tests come before occurrence_candidate because that function can add to
    // the PMI list; an object refused by either test must not be recorded.
    if (!taken_by_entry(NX_COUNT_TYPES[cycle.position].type, next->type)) return false;
    return is_candidate && occurrence_candidate(object, next->type);
}

} // namespace

// A walk that reached its end has already put the cycle back at the start. One stopped early, for
// example by the step limit, leaves it in mid-table, and the next walk would go on from there
// unless this is called.
void reset_next_entity_cycle()
{
    cycle = Cycle{};
}

// Gives the next candidate, or end = 1 with a null tag. The place in the walk comes from the
// stored cycle, not from previous, which serves only to avoid handing out the same object twice
// running, as when two neighbouring entries both yield it. Callers must test end first: at the
// end, the type and layer fields may still hold those of the last refused object.
void next_entity_ug(tag_t previous, Next_Entity* next)
{
    if (next == nullptr) return;
    *next = Next_Entity{};
    if (face_split_diags != 0)
        print_debug_message("next_entity call jadp %d type index %d type %d, name '%s'\n",
                            tag_int(previous), cycle.position, NX_COUNT_TYPES[cycle.position].type,
                            object_name(previous).c_str());
    while (next->end == 0) {
        const Nx_Count_Type entry = NX_COUNT_TYPES[cycle.position];
        tag_t object = cycle.cursor;
        // An error from NX counts as the end of this type, so the walk goes on with the next entry
        // instead of stopping.
        if (UF_MODL_ask_object(entry.type, entry.subtype, &object) != 0) object = NULL_TAG;
        if (face_split_diags != 0)
            print_debug_message("   loop type %d jadf %d \n", entry.type, tag_int(object));
        // A cycle that gives the same object again has nothing more of the type.
        if (object == NULL_TAG || object == cycle.cursor) {
            advance_entry(next);
            continue;
        }
        // Moved on before the object is judged; otherwise a refused object would be asked for
        // again and the loop would not get past it.
        cycle.cursor = object;
        if (candidate(object, next) && object != previous) {
            next->tag = object;
            break;
        }
    }
    if (next->end != 0) next->tag = NULL_TAG;
    if (face_split_diags != 0)
        print_debug_message("  end next entity jadf %d ptype %d stype %d layer %d show %d\n",
                            tag_int(next->tag), next->type, next->subtype, next->layer,
                            next->take_it);
}

// Estimates 50 entities per face and one for the body, raised when there are section views. A body
// of 6 faces gives 301; a set factor of 3 makes that 903, while 12 section views without a factor
// give 150 * 6 + 1 = 901. A non-zero flag from uf6546 gives 0.
int estimate_body_entities_ug(tag_t body)
{
    int flag = 0, faces = 0;
    uf6546(&body, &flag, &faces);
    if (flag != 0) return 0;
    uf_list_s* list = nullptr;
    // The face list is asked for just to report errors; the estimate rests on the face count from
    // uf6546, so a failure here does not change it.
    const int status = UF_MODL_ask_body_faces(body, &list);
    if (status != 0) {
        print_error_message("ask body faces error %d for solid %d\n", status, tag_int(body));
    } else {
        int count = 0;
        const int count_status = UF_MODL_ask_list_count(list, &count);
        if (count_status != 0 || count <= 0)
            print_read_message("body %d face count %d error %d\n", tag_int(body), count,
                               count_status);
        UF_MODL_delete_list(&list);
    }
    int estimate = BODY_ENTITIES_PER_FACE * faces + 1;
    const int sections = nx_reader_state.num_section_views;
    if (sections > 0) {
        // A set factor above 1 takes precedence over the larger estimate per face, and it applies
        // from the first section view on. A factor of 1 or less falls through to the test on the
        // number of views.
        if (nx_reader_environment.xsec_gco_fac_set && nx_reader_environment.xsec_gco_fac > 1)
            estimate *= nx_reader_environment.xsec_gco_fac;
        else if (sections > SECTION_VIEWS_FOR_LARGER_ESTIMATE)
            estimate = SECTIONED_BODY_ENTITIES_PER_FACE * faces + 1;
    }
    return estimate;
}

// Takes 12 entities per item and 9 besides, the items being the edges of all loops plus 4 when the
// surface is trimmed. A trimmed surface with loops of 4 and 1 edges has 4 + 5 = 9 items, so 12 * 9
// + 9 = 117.
int estimate_surface_entities_ug(tag_t object)
{
    int items = SURFACE_ITEMS_UNKNOWN;
    if (uf5411(object) == 0) {
        int count = 0, untrimmed = 0;
        uf5363(&object, &count, &untrimmed);
        if (count != 0) {
            items = untrimmed == 0 ? SURFACE_ITEMS_OF_TRIMMING : 0;
            // uf5364 is given the loop number counted from 1, hence the bounds.
            for (int item = 1; item <= count; ++item) {
                int edges = 0;
                uf5364(&object, &item, &edges);
                items += edges;
            }
        }
    }
    return SURFACE_ENTITIES_PER_ITEM * items + SURFACE_ENTITIES_BESIDES;
}

namespace {

// Whether the solid table lets the body be read: not when an entry that names it is not
// required, unless an occurrence entry of it is.
bool solid_table_allows(tag_t body)
{
    // A body that no entry names is allowed. The first pass matches either tag of an entry, the
    // second only the occurrence: an entry marked required that names the body just by its own tag
    // does not outweigh an unrequired one.
    const std::vector<Solid_Req>& solids = nx_reader_state.solids;
    bool unrequired = false;
    for (const Solid_Req& s : solids)
        if ((s.tag == body || s.sol_occ == body) && s.required == 0) {
            unrequired = true;
            break;
        }
    if (!unrequired) return true;
    for (const Solid_Req& s : solids)
        if (s.sol_occ == body && s.required != 0) {
            print_info_message("<INFO> - Solid '%d' - some instances are required\n",
                               tag_int(body));
            return true;
        }
    print_info_message("<INFO> - NOT required (e.g. blanked etc) => Solid '%d' ignored\n",
                       tag_int(body));
    return false;
}

// Can withdraw the requirement but not grant it: a body refused by is_entity_required_ug stays
// refused whatever the table says.
bool solid_required(const Next_Entity& n, bool required)
{
    print_debug_message("INFO : Checking body tag %d '%s', layer %d\n", tag_int(n.tag),
                        object_name(n.tag).c_str(), n.layer);
    if (!solid_table_allows(n.tag)) required = false;
    if (nx_reader_environment.code_debug) {
        UF_OBJ_disp_props_s props{}; // NX changes nothing when it cannot give them
        UF_OBJ_ask_display_properties(n.tag, &props);
        print_debug_message("Object %d is a solid body (blank_status = %d, show = %d, req = %d)\n",
                            tag_int(n.tag), props.blank_status, n.take_it, required ? 1 : 0);
        if (required) {
            const logical occurrence = UF_ASSEM_is_occurrence(n.tag);
            print_debug_message("Occurrence status of solid %d = %d\n", tag_int(n.tag), occurrence);
            if (occurrence != 0)
                print_debug_message("body_proto for body %d = %d\n", tag_int(n.tag),
                                    tag_int(UF_ASSEM_ask_prototype_of_occ(n.tag)));
        }
    }
    return required && n.tag != NULL_TAG;
}

// Catches the occurrences that occurrence_candidate accepted without examining them. It runs for
// non-solid candidates whether or not they are required, so an unlisted dimension can still be
// recorded.
void note_pmi_occurrence(const Next_Entity& n)
{
    if (addin_options.view.read_assy_pmi == 0 || gco_type_of_ug_type(n.type) != GCO_DIMENSION2)
        return;
    if (UF_ASSEM_is_occurrence(n.tag) == 0) return;
    record_pmi_occurrence(n.tag, UF_ASSEM_ask_prototype_of_occ(n.tag));
}

// A view-dependent object of a modelling view (with KW_ONLY_WORK_VIEW_ENTS: of the work view).
bool in_work_view(const Next_Entity& n, const char* view_name)
{
    // The views are compared by exact name, not by tag. If the work view or its name cannot be
    // had, the object counts as not being in it and is left out.
    tag_t work_view = NULL_TAG;
    if (report_uf_failure("UF_VIEW_ask_work_view", UF_VIEW_ask_work_view(&work_view)) != 0)
        return false;
    char work_name[UF_OBJ_NAME_BUFSIZE] = "";
    if (report_uf_failure("UF_OBJ_ask_name for work view", UF_OBJ_ask_name(work_view, work_name)) !=
        0)
        return false;
    print_debug_message("Entity %d, view dep in view '%s', work_view = '%s'\n", tag_int(n.tag),
                        view_name, work_name);
    if (std::strcmp(view_name, work_name) == 0) return true;
    if (nx_reader_environment.debug)
        print_debug_message(
            "<DEBUG> - ignoring ent %d (type %d, stype %d) - view dep in '%s' (work view = '%s')\n",
            tag_int(n.tag), n.type, n.subtype, view_name, work_name);
    return false;
}

// Objects that do not depend on a view pass at once. The others must clear the draft and
// environment settings, then belong to a modelling view, and lastly to the work view if that is
// asked for. Any failed NX lookup on the way refuses the object.
bool view_dependence_allows(const Next_Entity& n, bool solid)
{
    int dependent = 0;
    char view_name[UF_OBJ_NAME_BUFSIZE] = "";
    if (report_uf_failure("uc6409", uc6409(n.tag, &dependent, view_name)) != 0) return false;
    if (dependent != 1) return true;
    if (solid) print_debug_message("Body %d has view_dep = %d\n", tag_int(n.tag), dependent);
    if (draft > 0 || nx_reader_environment.no_model_view_ents) return false;
    tag_t view = NULL_TAG;
    if (report_uf_failure("UF_VIEW_ask_tag_of_view_name",
                          UF_VIEW_ask_tag_of_view_name(view_name, &view)) != 0)
        return false;
    int view_type = 0, view_subtype = 0;
    if (report_uf_failure("UF_VIEW_ask_type", UF_VIEW_ask_type(view, &view_type, &view_subtype)) !=
        0)
        return false;
    if (view_type != NX_VIEW_TYPE_MODELING) {
        if (nx_reader_environment.code_debug)
            print_debug_message(
                "ignore view dep ent %d (type %d, %d), view type (%d) - not model realm\n",
                tag_int(n.tag), n.type, n.subtype, view_type);
        return false;
    }
    return !nx_reader_environment.only_work_view_ents || in_work_view(n, view_name);
}

// The range ends at a different constant from the one in taken_by_entry, and one more type is
// added, so being met in the body entry and being estimated as a surface are separate questions.
bool surface_estimated(int type)
{
    return (type >= NX_READ_SURFACE_TYPE_FIRST && type <= NX_READ_ESTIMATED_SURFACE_TYPE_LAST) ||
           type == UF_bsurf_type || type == UF_plane_type || type == NX_READ_SURFACE_ESTIMATE_TYPE;
}

// The type is the one is_entity_required_ug leaves in count_step's local copy, which can differ
// from the type the cycle gave.
int estimate_of(tag_t tag, int type)
{
    if (type == UF_solid_type || type == NX_READ_FACE_BODY_TYPE)
        return estimate_body_entities_ug(tag);
    if (surface_estimated(type)) return estimate_surface_entities_ug(tag);
    return OTHER_OBJECT_ENTITIES;
}

// Room for the next tags: grown by a step when fewer than a few places are free.
bool make_room(std::vector<tag_t>* tags)
{
    // With a capacity of 20000, the list grows to at least 25000 once it holds 19991 tags, as 9
    // places are then free. Since room is made beforehand, the push_back in count_step does not
    // reallocate, and running out of memory is met here, where it is caught.
    if (tags->capacity() - tags->size() >= static_cast<size_t>(TAGS_MIN_FREE)) return true;
    try {
        tags->reserve(tags->capacity() + TAGS_GROWTH);
    } catch (const std::bad_alloc&) {
        print_error_message("Error in data reallocation for entity list\n");
        return false;
    }
    return true;
}

struct Count_Totals {
    // Wider than int so that the sum over many bodies can pass INT_MAX; count_ents_ug_within cuts
    // it back at the end.
    long long estimate = 0;
    int num_ents = 0;
    int num_sols = 0;
};

// One step: the next candidate judged and, when required, listed. 0, 1 at the cycle's end, -1
// when the list cannot grow.
int count_step(std::vector<tag_t>* tags, tag_t* previous, Count_Totals* totals)
{
    Next_Entity n;
    next_entity_ug(*previous, &n);
    if (n.end != 0) return 1;
    *previous = n.tag;
    // A copy, because the requirement test may change it through the pointer; the solid, PMI and
    // view tests go on using n.type as the cycle gave it.
    int type = n.type;
    bool required = is_entity_required_ug(n.tag, &type, n.layer, n.take_it) == 1;
    const bool solid = n.type == UF_solid_type && n.subtype == UF_solid_body_subtype;
    if (solid)
        required = solid_required(n, required);
    else
        note_pmi_occurrence(n);
    // Asked only while the object is still required, which spares the NX view lookups for those
    // already refused.
    if (required && !view_dependence_allows(n, solid)) required = false;
    // Done before the requirement is looked at, so a failure to grow can end the count even on an
    // object that would not be listed.
    if (!make_room(tags)) return -1;
    if (!required) return 0;
    tags->push_back(n.tag);
    ++totals->num_ents;
    // Solids are counted in num_ents as well, so num_sols is a part of that number and not an
    // addition to it.
    if (solid) ++totals->num_sols;
    totals->estimate += estimate_of(n.tag, type);
    return 0;
}

} // namespace

// Returns the entity estimate, not the number of objects, or -1 on failure; an empty part gives 0
// with an empty list. After a failure in mid-walk, the list and the two counts hold what was found
// up to then.
int count_ents_ug_within(std::vector<tag_t>* tags, int* num_ents, int* num_sols, int step_limit)
{
    if (tags == nullptr || num_ents == nullptr || num_sols == nullptr) return -1;
    tags->clear();
    *num_ents = 0;
    *num_sols = 0;
    try {
        tags->reserve(INITIAL_TAGS);
    } catch (const std::bad_alloc&) {
        print_error_message("Error in data allocation for entity list\n");
        return -1;
    }
    Count_Totals totals;
    tag_t previous = NULL_TAG;
    int state = 0;
    // A step is one candidate, required or not, and finding the end takes a step of its own. Three
    // candidates thus need a limit of at least 4; with 3, the state is still 0 after the loop and
    // the count is reported as exceeding the maximum.
    for (int step = 0; step < step_limit && state == 0; ++step) {
        state = count_step(tags, &previous, &totals);
        *num_ents = totals.num_ents;
        *num_sols = totals.num_sols;
    }
    if (state < 0) return -1;
    if (state == 0) {
        print_error_message("Error - maximum number of entities exceeded \n");
        return -1;
    }
    // An estimate too large for int is returned as INT_MAX, so it cannot turn negative and be
    // taken for the error value.
    return totals.estimate > INT_MAX ? INT_MAX : static_cast<int>(totals.estimate);
}

int count_ents_ug(std::vector<tag_t>* tags, int* num_ents, int* num_sols)
{
    return count_ents_ug_within(tags, num_ents, num_sols, NX_COUNT_STEP_LIMIT);
}

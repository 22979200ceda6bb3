// The objects of one drawing view (or of the sheet, view -1): its view-dependent objects read,
// erased bodies and edited objects given "ENT VIS ATTR" rows, and the view's bit mask of what it
// shows.
#include "nx/read/drawings/view_visibility_rows.h"

#include <new>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "addin/options/addin_settings.h"
#include "gco/store/attributes.h"
#include "gco/store/gco_block.h"
#include "gco/store/gco_header.h"
#include "gco/store/tables/drafting_codes.h"
#include "gco/store/topology_records.h"
#include "nx/read/drawings/drawings.h"
#include "nx/read/drawings/view_dependent_objects.h"
#include "nx/read/views/ent_vis_attributes.h"
#include "nx/read/views/view_visibility.h"
#include "nx/write/utilities/nx_write_utilities.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_views.h"
#include "runtime/messages.h"

namespace {

// The NX types a neutral entity type stands for.
struct Type_Match {
    int nx_type;
    int gco_type;
};
// Looked up by NX type, many to one: a circle and a conic both stand for GCO_CONIC. A pattern has
// no row because it takes no neutral slot.
constexpr Type_Match TYPE_MATCHES[] = {
    {UF_point_type, GCO_POINT},
    {UF_line_type, GCO_STRING},
    {UF_circle_type, GCO_CONIC},
    {UF_conic_type, GCO_CONIC},
    {UF_spline_type, GCO_PCURVE},
    {NX_READ_KANJI_NOTE_TYPE, GCO_DIMENSION2},
    {UF_drafting_entity_type, GCO_DIMENSION2},
    {UF_dimension_type, GCO_DIMENSION2},
    {UF_section_line_type, GCO_DIMENSION2},
};

// An erased object's row: over its whole length, font 0 (erased), the width and colour kept.
constexpr double WHOLE_START = 0.0;
constexpr double WHOLE_END = 1.0;
constexpr int ERASED_FONT = 0;
constexpr int ERASED_WIDTH = 0;

bool diagnosing()
{
    return addin_options.run.rddim_diags != 0;
}

// The slot ids below count of each he_id, in ascending order.
using Slot_Index = std::unordered_map<int, std::vector<int>>;

// Adds the slots of [from, count) without clearing what is there. Callers pass ranges that follow
// on from one another, which keeps each list ascending: he_id 700 in slots 3 and 9 gives {3, 9}. A
// he_id changed afterwards is not followed.
void index_slots(const GCO_Data* slots, int from, int count, Slot_Index* index)
{
    for (int id = from; id < count; ++id) (*index)[slots[id].he_id].push_back(id);
}

// Null, not an empty list, stands for an object without a slot. A list enters the index with its
// first id, so a caller that has checked for null may use front().
const std::vector<int>* slots_of(const Slot_Index& index, tag_t object)
{
    const auto it = index.find(static_cast<int>(object));
    return it == index.end() ? nullptr : &it->second;
}

// State of one view's pass, shared by the collecting, marking and reading steps. next_id and block
// are the caller's own, so slots taken here count there even when a later step fails.
struct View_Run {
    int* next_id = nullptr;
    GCO_Block* block = nullptr;
    int view = -1;
    // Points at the caller's text and is not copied, so it has to outlive the run.
    const char* name = "";
    tag_t drawing = NULL_TAG;
    int unit_code = 0;
    Slot_Index index;
    std::vector<tag_t> objects; // the section lines, then the visible objects
    std::vector<tag_t> members; // section line members met while reading
    // Counts objects, not slots: a dimension stored in three slots adds one.
    int read_count = 0;
};

// Every object of the mode in turn to take (which answers 0 to go on); 0 or the failing status.
template <class Take>
int cycle(const View_Run& r, int mode, Take take)
{
    // NULL_TAG asks for the first object; then the tag just returned goes back in as the cursor,
    // and NULL_TAG coming out ends the list. The takers receive the tag by value, so they cannot
    // move the cursor.
    tag_t t = NULL_TAG;
    for (;;) {
        if (const int status = uc6457(r.name, mode, &t); status != 0) {
            print_read_message("Error trying to obtain object for view %s\n", r.name);
            return status;
        }
        if (t == NULL_TAG) return 0;
        // A taker that wants to pass over an object must answer 0; another answer ends the cycle
        // and becomes its result.
        if (const int result = take(t); result != 0) return result;
    }
}

// The object's NX type: true, or false after the read channel's line.
bool object_type(tag_t object, int* type, int* subtype)
{
    if (UF_OBJ_ask_type_and_subtype(object, type, subtype) == 0) return true;
    print_read_message("error getting object type for UG entity %d\n", static_cast<int>(object));
    return false;
}

int collect_section_lines(View_Run& r)
{
    // Held apart from r.objects until the cycle has ended, so a failing cycle adds none. Being
    // appended before collect_visible runs, section lines are read ahead of the visible objects.
    std::vector<tag_t> sections;
    const int status = cycle(r, NX_VIEW_OBJECTS_DEPENDENT, [&](tag_t t) {
        int type = 0, subtype = 0;
        if (diagnosing())
            print_debug_message("<DIAGS> - object (%d) is View Dependent\n", static_cast<int>(t));
        if (UF_OBJ_ask_type_and_subtype(t, &type, &subtype) != 0) return 0;
        if (diagnosing()) print_debug_message("<DIAGS> - type %d, subtype %d\n", type, subtype);
        if (type == UF_section_line_type) sections.push_back(t);
        return 0;
    });
    if (status != 0) return status;
    if (diagnosing() && !sections.empty())
        print_debug_message("<DIAGS> - No of section lines = %d\n",
                            static_cast<int>(sections.size()));
    for (tag_t t : sections) {
        r.objects.push_back(t);
        if (diagnosing())
            print_debug_message("<DIAGS> - section id %d added\n", static_cast<int>(t));
    }
    return 0;
}

int collect_visible(View_Run& r)
{
    print_read_message("Processing Visible Objects in View %s\n", r.name);
    int count = 0;
    const int status = cycle(r, NX_VIEW_OBJECTS_VISIBLE, [&](tag_t t) {
        if (diagnosing())
            print_debug_message("Object (%d) %d is visible\n", count, static_cast<int>(t));
        // Appended without a check for duplicates, which read_objects sorts out. The list serves
        // twice: as the reading order, and later as the shown objects from which the bit mask is
        // made.
        r.objects.push_back(t);
        ++count;
        return 0;
    });
    if (status != 0) return status;
    print_read_message("No of visible objects in view %s = %d\n", r.name, count);
    return 0;
}

// Erased bodies: a row of font 0 on their first slot. Other erased objects are not shown by
// the bit mask already.
int mark_erased(View_Run& r)
{
    print_read_message("Processing Erased Objects in View %s\n", r.name);
    int count = 0;
    const int status = cycle(r, NX_VIEW_OBJECTS_ERASED, [&](tag_t t) {
        // Counts whatever NX lists as erased, so the number logged at the end can exceed the
        // number of rows added.
        ++count;
        if (diagnosing()) print_debug_message("Object %d is erased\n", static_cast<int>(t));
        int type = 0, subtype = 0;
        if (!object_type(t, &type, &subtype) || type != UF_solid_type) return 0;
        const std::vector<int>* ids = slots_of(r.index, t);
        // A body that was not read into a slot has nothing to carry the row; the cycle goes on.
        if (ids == nullptr) return 0;
        if (diagnosing())
            print_debug_message("Erase object '%d' (gco id %d) from view %d\n", static_cast<int>(t),
                                ids->front(), r.view);
        return add_ent_vis_attr(r.block->gco_data, ids->front(), r.view, WHOLE_START, WHOLE_END,
                                ERASED_FONT, ERASED_WIDTH, ENT_VIS_COLOUR_UNCHANGED);
    });
    if (status != 0) return status;
    print_read_message("No of erased objects in view %s = %d\n", r.name, count);
    return 0;
}

// The object's edits in this view (on the sheet: all of them, the sheet has no tag of its own
// here) as rows on every slot of the object. An edit of another view is left to that view's
// pass, so that no row is written twice.
int add_edit_rows(View_Run& r, tag_t object)
{
    int count = 0;
    UF_VIEW_vde_data_p_t edits = nullptr;
    // A failed query is reported and answered with 0, so mark_modified goes on to the next object.
    if (const int status = UF_VIEW_ask_vde_data(object, &count, &edits); status != 0) {
        report_uf_failure("UF_VIEW_ask_vde_data", status);
        return 0;
    }
    const std::vector<int>* ids = slots_of(r.index, object);
    int result = 0;
    // A failing row ends both loops through their conditions, not by a return, because the array
    // from NX must still reach UF_free. An object in slots 12 and 40 with two edits of this view
    // gets four rows; one without slots has its edits logged at most.
    for (int i = 0; i < count && result == 0; ++i) {
        const UF_VIEW_vde_data_s& e = edits[i];
        if (diagnosing()) {
            print_debug_message("index %d, view_tag = %d\n", i, static_cast<int>(e.view_tag));
            print_debug_message("Param range %f to %f\n", e.start_parameter, e.end_parameter);
            print_debug_message("color = %d, font = %d, width = %d\n", e.color, e.font, e.width);
        }
        // With view -1 no edit is passed over, and the row then carries the edit's own view tag,
        // not -1.
        if (r.view != -1 && static_cast<int>(e.view_tag) != r.view) continue;
        for (std::size_t k = 0; ids != nullptr && k < ids->size() && result == 0; ++k)
            result = add_ent_vis_attr(r.block->gco_data, (*ids)[k], static_cast<int>(e.view_tag),
                                      e.start_parameter, e.end_parameter, e.font, e.width, e.color);
    }
    UF_free(edits);
    return result;
}

int mark_modified(View_Run& r)
{
    print_read_message("Processing Modified Objects in View %s\n", r.name);
    int count = 0;
    const int status = cycle(r, NX_VIEW_OBJECTS_MODIFIED, [&](tag_t t) {
        ++count;
        if (diagnosing()) print_debug_message("Object %d is modified\n", static_cast<int>(t));
        return add_edit_rows(r, t);
    });
    if (status != 0) return status;
    print_read_message("No of modified objects in view %s = %d\n", r.name, count);
    return 0;
}

// Whether the object's first slot already holds it as a model entity of its type.
bool read_as_model_entity(const View_Run& r, tag_t object, int type)
{
    const std::vector<int>* ids = slots_of(r.index, object);
    if (ids == nullptr) return false;
    // Only the first slot decides. If it belongs to a view or to the sheet, the answer is false
    // and the object is read again, into a slot for the present view; a curve already read into
    // the model is not doubled.
    const int id = ids->front();
    const GCO_Header* h = r.block->gco_data[id].header;
    if (h == nullptr || h->realm != GCO_REALM_MODEL ||
        match_ug_type_to_gco_type(object, r.block->gco_data, id, type) == 0)
        return false;
    if (diagnosing())
        print_debug_message("object %d, type %d, (gco id %d) already processed as model entity\n",
                            static_cast<int>(object), type, id);
    return true;
}

void read_objects(View_Run& r)
{
    print_read_message("Processing VISIBLE Objects in View %s\n", r.name);
    View_Dependent_Place place;
    place.view = r.view;
    place.view_name = r.name;
    place.drawing = static_cast<int>(r.drawing);
    place.unit_code = r.unit_code;
    int member_count = 0;
    // Count and list are both needed: without them read_section_line drops the members, and
    // nullify_section_members would have nothing to go by.
    place.section_line_count = &member_count;
    place.section_lines = &r.members;
    // A section line is listed first and again among the visible objects: it is read once.
    std::unordered_set<tag_t> listed;
    for (tag_t t : r.objects) {
        if (!listed.insert(t).second) continue;
        if (diagnosing()) print_debug_message("Processing object id = %d\n", static_cast<int>(t));
        int type = 0, subtype = 0;
        // Solid objects take no new slot here, but they stay in r.objects, where the mask needs
        // them.
        if (!object_type(t, &type, &subtype) || type == UF_solid_type) continue;
        if (read_as_model_entity(r, t, type)) continue;
        // The reader answers 0 whether or not it stored something, so a moved next_id is the sign
        // of a read.
        const int before = *r.next_id;
        read_view_dependent_object_ug(t, r.next_id, r.block, place);
        if (*r.next_id > before) ++r.read_count;
        // Takes in the entity and the members stored after it: from 20 to a next_id of 23, slots
        // 20, 21 and 22. If nothing was read the range is empty.
        index_slots(r.block->gco_data, before, *r.next_id, &r.index);
    }
}

// Section line members were read as dimension2 entities of their own: the section line holds
// them, so their slots no longer stand for an NX object.
void nullify_section_members(View_Run& r)
{
    // Needs the complete member list, so it runs after the last read, and over the whole block. It
    // must also precede the mask: create_view_vis_attr indexes he_id afresh, and with -1 there a
    // member's tag no longer leads to its slot.
    const std::unordered_set<int> members(r.members.begin(), r.members.end());
    GCO_Data* slots = r.block->gco_data;
    for (int id = 0; id < *r.next_id && !members.empty(); ++id) {
        // A member's tag on a slot of another type, such as a model curve, leaves that slot's
        // he_id alone.
        if (slots[id].header == nullptr || slots[id].header->entity_type != GCO_DIMENSION2 ||
            members.count(slots[id].he_id) == 0)
            continue;
        slots[id].he_id = -1;
        if (diagnosing())
            print_debug_message("ZID entity %d nullified as it is part of a section line\n", id);
    }
}

int build_view_mask(View_Run& r)
{
    // The mask hangs on the view's own slot, the first one with the view's tag as he_id; without
    // it the result is 1.
    const std::vector<int>* ids = slots_of(r.index, static_cast<tag_t>(r.view));
    if (ids == nullptr) {
        print_read_message("Error - unable to create view visibility mask for view `%s`\n", r.name);
        return 1;
    }
    // One bit more than the slots in use: with next_id 40 the ids run from 0 to 39 and the mask
    // has 41 bits.
    const int result = create_view_vis_attr(*r.next_id + 1, r.block->gco_data, ids->front(), r.name,
                                            r.objects.data(), static_cast<int>(r.objects.size()));
    if (result != 0)
        print_read_message("Error %d trying to create visibility attribute for view %s\n", result,
                           r.name);
    return result;
}

int run_view(View_Run& r)
{
    if (diagnosing())
        print_debug_message("<DIAGS> - Processing View Dependent Objects in View %s\n", r.name);
    // Marking comes before read_objects, so its rows go to slots filled before this view's
    // objects; an object read below gets its font and width from add_display_attributes instead. A
    // failure up to here returns before a slot is taken, though rows already added stay.
    int status = collect_section_lines(r);
    if (status == 0) status = collect_visible(r);
    if (status == 0) status = mark_erased(r);
    if (status == 0) status = mark_modified(r);
    if (status != 0) return status;
    read_objects(r);
    nullify_section_members(r);
    if (diagnosing())
        print_debug_message("Total number of View Dependent objects in view %s = %d\n", r.name,
                            r.read_count);
    return r.view == -1 ? 0 : build_view_mask(r);
}

// ---- the view's bit mask

struct Mask_Run {
    GCO_Data* slots = nullptr;
    int nbits = 0;
    const char* name = "";
    // Refers to the row inside the new attribute record, so bits set through it land there, even
    // from functions that take the run as const.
    View_Bits bits;
    Slot_Index index; // the slots below nbits by he_id
    // The view's object tags, for a quick test of a body's faces and edges.
    std::unordered_set<int> listed;
};

// Whether any object of the list is in the view's list.
bool any_listed(const Mask_Run& m, uf_list_p_t list)
{
    // Stays 0 if NX gives no count, and the answer is then false. An item that cannot be had is
    // passed over.
    int count = 0;
    UF_MODL_ask_list_count(list, &count);
    for (int i = 0; i < count; ++i) {
        tag_t item = NULL_TAG;
        if (UF_MODL_ask_list_item(list, i, &item) == 0 && m.listed.count(static_cast<int>(item)))
            return true;
    }
    return false;
}

// A body is shown only through one of its faces, or failing that its edges, in the list.
bool body_shown(const Mask_Run& m, tag_t body)
{
    uf_list_p_t faces = nullptr;
    if (const int status = UF_MODL_ask_body_faces(body, &faces); status != 0)
        report_uf_failure("Error getting faces for UG body in create_view_vis_attr", status);
    // Without a face list the edges are still tried, so a failed query does not hide the body by
    // itself.
    const bool by_face = faces != nullptr && any_listed(m, faces);
    // The caller has to free a list that NX hands out, so this comes before the early return.
    UF_MODL_delete_list(&faces);
    if (by_face) return true;
    uf_list_p_t edges = nullptr;
    if (const int status = UF_MODL_ask_body_edges(body, &edges); status != 0)
        report_uf_failure("Error getting edges for UG body in create_view_vis_attr", status);
    const bool by_edge = edges != nullptr && any_listed(m, edges);
    UF_MODL_delete_list(&edges);
    return by_edge;
}

// An edge's curve is shown with it; a curve id outside the mask sets nothing.
void enable_edge_curve(const Mask_Run& m, int edge_id)
{
    // The cast rests on enable_object, which calls this only for slots whose header says GCO_EDGE.
    const auto* edge = static_cast<const GCO_Edge*>(m.slots[edge_id].entity);
    if (edge == nullptr) return;
    // curvid is itself a slot id: an edge in slot 25 with curvid 31 leaves bits 25 and 31 set.
    if (!set_view_bit(m.bits, edge->curvid)) {
        print_debug_message("Curve gco id %d of edge %d lies outside the mask of view %s\n",
                            edge->curvid, edge_id, m.name);
        return;
    }
    if (diagnosing())
        print_debug_message(
            "UG curve entity ZID id %d (for edge %d) ZID id %d enabled in view %s \n", edge->curvid,
            edge_id, edge->curvid, m.name);
}

void enable_object(const Mask_Run& m, tag_t object)
{
    int type = 0, subtype = 0;
    if (!object_type(object, &type, &subtype)) return;
    // The test is for bodies alone; other solid subtypes go straight on to their slots.
    if (type == UF_solid_type && subtype == UF_solid_body_subtype && !body_shown(m, object)) return;
    const std::vector<int>* ids = slots_of(m.index, object);
    const int o = static_cast<int>(object);
    for (std::size_t k = 0; ids != nullptr && k < ids->size(); ++k) {
        const int id = (*ids)[k];
        const GCO_Header* h = m.slots[id].header;
        // A slot without a header still gets its bit; -1 merely keeps it out of the edge step.
        const int gco_type = h == nullptr ? -1 : h->entity_type;
        if (diagnosing())
            print_debug_message("UG entity %d type %d, stype %d, ZID id %d ZID type %d\n", o, type,
                                subtype, id, gco_type);
        // The index holds ids below nbits - 1, so this id lies inside the mask and the answer
        // needs no check, unlike a curvid taken from a record.
        set_view_bit(m.bits, id);
        if (diagnosing())
            print_debug_message("UG entity %d ZID id %d enabled in view %s \n", o, id, m.name);
        if (gco_type == GCO_EDGE) enable_edge_curve(m, id);
    }
    if (ids == nullptr && diagnosing())
        print_debug_message("UG entity %d not enabled in view %s \n", o, m.name);
}

// The view slot's earlier bit masks go: the new one replaces them.
void drop_mask_rows(GCO_Data* slots, int view_id)
{
    int row = -1;
    // Deleting a row makes its found position stale, so the search is repeated until none is left.
    while (find_attribute(slots, view_id, GCO_ATTR_MASK_CODE, &row) == 0)
        delete_attribute(slots, view_id, row);
}

} // namespace

// The first table row for nx_type decides: a section line against a GCO_DIMENSION2 slot gives 1,
// against a GCO_STRING slot 0. Null slots, a negative id or a slot without a header also give 0;
// the caller keeps id below the block's size. tag serves the log alone.
int match_ug_type_to_gco_type(tag_t tag, const GCO_Data* slots, int id, int nx_type)
{
    if (slots == nullptr || id < 0 || slots[id].header == nullptr) return 0;
    const int gco_type = slots[id].header->entity_type;
    for (const Type_Match& m : TYPE_MATCHES) {
        if (m.nx_type != nx_type) continue;
        if (m.gco_type != gco_type) return 0;
        if (diagnosing())
            print_debug_message("Entity %d (type %d) matches gco id %d (type %d)\n",
                                static_cast<int>(tag), nx_type, id, gco_type);
        return 1;
    }
    // A pattern is expected to have no neutral type, so it is not logged as unmatched.
    if (nx_type != UF_pattern_type && diagnosing())
        print_debug_message("Entity %d (UG type %d) has no matching ZID type\n",
                            static_cast<int>(tag), nx_type);
    return 0;
}

int RD_view_dependent_objects_UG(int* next_id, GCO_Block* block, int view, const char* view_name,
                                 tag_t drawing, int unit_code)
{
    // next_id equal to max_ents is accepted: a full block takes no new entity, but its slots can
    // still get rows and the view its mask.
    if (next_id == nullptr || block == nullptr || block->gco_data == nullptr || *next_id < 0 ||
        *next_id > block->max_ents)
        return -1;
    View_Run r;
    r.next_id = next_id;
    r.block = block;
    r.view = view;
    r.name = view_name == nullptr ? "" : view_name;
    r.drawing = drawing;
    r.unit_code = unit_code;
    // The index and the lists grow throughout the run, so all of it stands inside the try. Slots
    // read before memory ran out stay counted in the caller's next_id.
    try {
        index_slots(block->gco_data, 0, *next_id, &r.index);
        return run_view(r);
    } catch (const std::bad_alloc&) {
        print_error_message("Error malloc'ing section_type_ids\n");
        print_screen_message("Error malloc'ing section_type_ids\n");
        return -1;
    }
}

int create_view_vis_attr(int nbits, GCO_Data* slots, int view_id, const char* view_name,
                         const tag_t* objects, int count)
{
    // objects may be null when count is 0; the result is then a mask with no bit set. The view's
    // own slot must lie below nbits.
    if (slots == nullptr || nbits <= 0 || view_id < 0 || view_id >= nbits || count < 0 ||
        (count > 0 && objects == nullptr))
        return -1;
    Mask_Run m;
    m.slots = slots;
    m.nbits = nbits;
    m.name = view_name == nullptr ? "" : view_name;
    GCO_Attributes* record = nullptr;
    try {
        // Slot nbits - 1 is the one past the block's: no he_id of its own.
        index_slots(slots, 0, nbits - 1, &m.index);
        for (int i = 0; i < count; ++i) m.listed.insert(static_cast<int>(objects[i]));
        // One bit per slot, rounded up, with a spare byte when nbits is a multiple of 8: 41 bits
        // take 6 bytes, and so do 40.
        const std::vector<unsigned char> zeros(static_cast<std::size_t>(nbits) / 8 + 1, 0);
        record = create_attributes(GCO_ATTRIBUTES_VALUES, 1, GCO_ATTR_MASK_CODE, ATTR_KNOWN,
                                   VIEW_ENT_VIS_BITMASK_NAME, 'i', 2, nbits, zeros.data());
    } catch (const std::bad_alloc&) {
        record = nullptr;
    }
    if (record == nullptr || record->count != 1) {
        print_error_message("Error creating view attribute ENTITY VISIBILITY DATA\n");
        free_attributes(&record);
        return -1;
    }
    m.bits = view_bits_of_row(record->rows[0]);
    print_read_message(" Processing Visible Objects in View %s\n", m.name);
    for (int i = 0; i < count; ++i) enable_object(m, objects[i]);
    // The old rows go only once the new record exists; had its making failed, the return above
    // would have left them in place.
    drop_mask_rows(slots, view_id);
    const int attached = add_attribute_record(slots, view_id, record);
    // Released whether or not it was attached, so m.bits must not be used from here on.
    free_attributes(&record);
    if (attached != 0) {
        print_error_message("Error creating view attribute ENTITY VISIBILITY DATA\n");
        return -1;
    }
    return 0;
}

// A feature's reference edges and faces into gco ids: read through the kernel while the model
// stands before the feature (or as their alive successors), datum planes as ZID planes, and the
// faces of smart face containers added to the references.
#include "nx/read/features/reference_edges.h"

#include "gco/store/gco_block.h"
#include "gco/store/gco_header.h"
#include "gco/store/surface_records.h"
#include "gco/store/tables/create_modes.h"
#include "gco/store/topology_records.h"
#include "nx/read/features/kernel_reads.h"
#include "nx/read/features/parent_types.h"
#include "nx/read/features/suppression_queries.h"
#include "nx/read/surface_records.h"
#include "nx/write/utilities/nx_write_utilities.h"
#include "parasolid/bridge/readback_settings.h"
#include "parasolid/readback/rd_faces.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_form_reading.h"
#include "runtime/messages.h"

namespace {

// The parent text of a container's faces among the references: get_parent_type_from_string
// maps it to FACE_REF.
constexpr const char* CONTAINER_FACE_PARENT = "Face_ref";

// The alive object for *object, whose status is given: itself, or the alive successor NX gives
// (put in its place). The status of what *object holds then.
int alive_or_successor(tag_t* object, int status, int (*ask_alive)(tag_t, tag_t*),
                       const char* context)
{
    // An alive object is returned at once, without asking NX for a successor.
    if (status == UF_OBJ_ALIVE) return status;
    tag_t successor = NULL_TAG;
    // A failure is only reported. The successor then stays NULL_TAG unless NX wrote one, and the
    // test below rejects that.
    report_uf_failure(context, ask_alive(*object, &successor));
    const int successor_status =
        successor == NULL_TAG ? NX_OBJ_UNKNOWN : UF_OBJ_ask_status(successor);
    FEAT_TRACE("<FEAT> - new tag is '%d', status = %d\n", static_cast<int>(successor),
               successor_status);
    // The caller's tag is replaced only by a successor that is itself alive. Otherwise both the
    // tag and its old status stand, so callers can simply compare the result with UF_OBJ_ALIVE.
    if (successor == NULL_TAG || successor_status != UF_OBJ_ALIVE) return status;
    *object = successor;
    return successor_status;
}

// The alive edge read through the kernel, sharing what was read from *num_ents on. 0, -1 or NX's status.
int read_alive_edge(tag_t edge, int type, int subtype, GCO_Data* slots, int capacity, int* num_ents,
                    int* gco_id)
{
    FEAT_TRACE("<FEAT> - ref_parent %d is of type %d, subtype %d\n", static_cast<int>(edge), type,
               subtype);
    // Remembers where this read starts, because rd_edge_ps moves *num_ents. With 40 before and 43
    // after, slots 40 to 42 are the new ones that get marked below.
    const int base = *num_ents;
    tag_t ps_edge = NULL_TAG;
    if (const int s = UF_PS_ask_ps_tag_of_object(edge, &ps_edge); s != 0) {
        report_uf_failure("Failure from UF_PS_ask_ps_tag_of_object", s);
        print_debug_message("<FEAT> - ERROR - getting ps tag for edge %d\n",
                            static_cast<int>(edge));
        // NX's own status goes back to the caller here, unlike the plain -1 for a failed kernel
        // read.
        return s;
    }
    // Set before each kernel read in this code, for edges and faces alike.
    set_readback_scale_factor();
    const int ps = static_cast<int>(ps_edge);
    if (rd_edge_ps(ps, slots, capacity, num_ents, base, gco_id) != 0) {
        print_debug_message("<FEAT> - ERROR - reading edge %d via PS\n", ps);
        return -1;
    }
    FEAT_TRACE("<FEAT> - edge %d read into gco at pos %d\n", *gco_id, *gco_id);
    FEAT_TRACE("<FEAT> - No of ents read via PS edge processing = %d\n", *num_ents - base);
    mark_feature_read_slots(slots, base, *num_ents);
    return 0;
}

} // namespace

int get_alive_edge_gco_id(tag_t edge, GCO_Data* slots, int capacity, int* num_ents, int* gco_id)
{
    if (gco_id == nullptr || !block_in_use(slots, num_ents, capacity)) return -1;
    int type = 0, subtype = 0;
    // The type is asked for the tag as given, before any successor replaces it; the trace in
    // read_alive_edge therefore shows the type of the original object.
    if (const int s = UF_OBJ_ask_type_and_subtype(edge, &type, &subtype); s != 0) {
        report_uf_failure("Failure from UF_OBJ_ask_type_and_subtype", s);
        return s;
    }
    if (type == UF_solid_type && subtype == UF_solid_edge_subtype) {
        const int status = UF_OBJ_ask_status(edge);
        FEAT_TRACE("<FEAT> - Tag %d has status %d\n", static_cast<int>(edge), status);
        // The edge is a by-value parameter, so a successor put in its place stays inside this
        // function and the caller keeps the old tag.
        if (alive_or_successor(&edge, status, UF_MODL_ask_alive_edge, "UF_MODL_ask_alive_edge") !=
            UF_OBJ_ALIVE) {
            print_debug_message("<FEAT> - ERROR - edge %d is NOT ALIVE\n", static_cast<int>(edge));
            return -1;
        }
        return read_alive_edge(edge, type, subtype, slots, capacity, num_ents, gco_id);
    }
    if (type == UF_smart_container_type) {
        print_debug_message("<FEAT> INFO : parent object %d is (new) smart container type\n",
                            static_cast<int>(edge));
        // Not a read error, although the value is negative: callers must test for it before they
        // treat a negative answer as a failure.
        return REFERENCE_SMART_CONTAINER;
    }
    print_debug_message("<FEAT> - ERROR - object %d is not an edge (type = %d, subtype = %d)\n",
                        static_cast<int>(edge), type, subtype);
    return -1;
}

namespace {

// What get_ref_face_gco_id hands out for the one reference it reads.
struct Ref_Read {
    // The pointers lead straight to the caller's variables, so what the helpers write is visible
    // there at once. Only hand_out raises the counter; clear_outputs leaves it alone.
    GCO_Data* slots;
    int* num_ents;
    int capacity;
    int* gco_id;
    int* found;
    int* counter;
};

void clear_outputs(const Ref_Read& r)
{
    *r.gco_id = 0;
    *r.found = 0;
}

void hand_out(const Ref_Read& r, int id)
{
    *r.gco_id = id;
    *r.found = 1;
    ++*r.counter;
}

// The alive face read through the kernel, its new slots' he_ids negated. 0 or -1.
int read_reference_face(tag_t face, int type, int subtype, const Ref_Read& r)
{
    // ask_matching_reference has already tried to put an alive successor in place, so a face that
    // is not alive here has none.
    const int status = UF_OBJ_ask_status(face);
    FEAT_TRACE("<FEAT> -Tag %d has status %d\n", static_cast<int>(face), status);
    if (status != UF_OBJ_ALIVE) {
        print_debug_message("<FEAT> - ERROR - face %d is NOT ALIVE\n", static_cast<int>(face));
        clear_outputs(r);
        return -1;
    }
    FEAT_TRACE("<FEAT> - ref_parent %d is of type %d, subtype %d\n", static_cast<int>(face), type,
               subtype);
    const int base = *r.num_ents;
    tag_t ps_face = NULL_TAG;
    if (const int s = UF_PS_ask_ps_tag_of_object(face, &ps_face); s != 0) {
        report_uf_failure("Failure from UF_PS_ask_ps_tag_of_object", s);
        print_debug_message("<FEAT> - ERROR - getting ps tag for face %d\n",
                            static_cast<int>(face));
        clear_outputs(r);
        return -1;
    }
    const int ps = static_cast<int>(ps_face);
    FEAT_TRACE("<FEAT> - ps tag for face %d is %d\n", static_cast<int>(face), ps);
    set_readback_scale_factor();
    int id = -1, surface_type = 0, read = -1;
    {
        // The mode object lives just for the rd_face call. The inner block ends its lifetime
        // before the result is examined, on success and failure alike.
        const Face_Read_Mode mode;
        read = rd_face(ps, r.slots, r.capacity, r.num_ents, base, &id, &surface_type);
    }
    if (read != 0) {
        print_debug_message("<FEAT> - ERROR - reading face %d via PS\n", ps);
        clear_outputs(r);
        return -1;
    }
    FEAT_TRACE("<FEAT> - face %d read into gco at pos %d\n", id, id);
    FEAT_TRACE("<FEAT> - No of ents read via PS face processing = %d\n", *r.num_ents - base);
    mark_feature_read_slots(r.slots, base, *r.num_ents);
    // The record is looked up for the trace line only; a slot without one shows surfid -1.
    const auto* record = static_cast<const GCO_Face*>(r.slots[id].entity);
    FEAT_TRACE("<FEAT> - surfid = %d, gco_face_id = %d, base = %d, *ngco = %d\n",
               record != nullptr ? record->surfid : -1, id, base, *r.num_ents);
    // The range starts at base so that only this read's slots are negated. A wider range would
    // flip the he_ids of faces read earlier a second time.
    negate_read_slot_he_ids(r.slots, base, *r.num_ents);
    hand_out(r, id);
    return 0;
}

// An earlier plane slot read for the datum plane, or -1.
int plane_read_before(tag_t plane, const Ref_Read& r)
{
    // Searches the whole block from slot 0, not just the latest read, and the first match wins.
    // The header is tested before its type is read, since a slot may have none.
    for (int id = 0; id < *r.num_ents; ++id) {
        const GCO_Data& s = r.slots[id];
        if (s.header != nullptr && s.header->entity_type == GCO_PLANE &&
            s.he_id == static_cast<int>(plane))
            return id;
    }
    return -1;
}

// The datum plane as a new plane slot at *num_ents, he_id -1. 0 or -1.
int read_new_plane(tag_t plane, const Ref_Read& r)
{
    const int id = *r.num_ents;
    GCO_Data& s = r.slots[id];
    // The plane's slot is the one slot this read adds: a full block reads nothing.
    if (id >= r.capacity || ask_plane_data_ug(plane, &s) != 0) {
        print_debug_message("<FEAT> - ERROR - reading datum plane entity (plane - ug tag %d)\n",
                            static_cast<int>(plane));
        return -1;
    }
    UF_OBJ_disp_props_t props;
    report_uf_failure("UF_OBJ_ask_display_properties",
                      UF_OBJ_ask_display_properties(plane, &props));
    // The header takes over the plane's NX layer, and a blanked plane gets DRAFT_NO where a
    // visible one gets DRAFT_YES.
    s.header = create_entity_header(
        GCO_HEADER_FULL, GCO_PLANE, props.layer, GCO_REALM_MODEL, DRAFT_YES,
        props.blank_status == UF_OBJ_BLANKED ? DRAFT_NO : DRAFT_YES, DRAFT_USAGE_SERVING);
    // The plane record already hangs in the slot at this point. It is freed and the pointer
    // cleared, so that the slot does not keep an address that is no longer valid.
    if (s.header == nullptr) {
        auto* record = static_cast<GCO_Plane*>(s.entity);
        free_plane(&record);
        s.entity = nullptr;
        return -1;
    }
    s.relations = nullptr;
    s.attributes = nullptr;
    s.he_id = GCO_ID_NONE;
    // The count goes up last, so after any failure above the slot still lies outside the used part
    // of the block.
    ++*r.num_ents;
    return 0;
}

// The datum plane, found among the planes read before or read anew. 0 or -1.
int read_reference_plane(tag_t plane, const Ref_Read& r)
{
    FEAT_TRACE("<FEAT> -Tag %d (Datum plane) has status %d\n", static_cast<int>(plane),
               UF_OBJ_ask_status(plane));
    int id = plane_read_before(plane, r);
    if (id >= 0) {
        FEAT_TRACE("<FEAT> -     plane_id (%d) already read (gco id = %d)\n",
                   static_cast<int>(plane), id);
        // The header cannot be null here, because plane_read_before returns only slots that have
        // one.
        r.slots[id].header->usage = DRAFT_USAGE_SERVING;
        print_debug_message("<FEAT> - plane %d already read into gco at pos %d\n",
                            static_cast<int>(plane), id);
    } else {
        if (read_new_plane(plane, r) != 0) {
            clear_outputs(r);
            return -1;
        }
        // A successful read adds exactly one slot: with 12 entities before, the plane is in slot
        // 12 and the count is 13.
        id = *r.num_ents - 1;
    }
    hand_out(r, id);
    return 0;
}

// The matching reference's type, asked, and its alive successor in its place when it is
// not alive. false when its type cannot be asked.
bool ask_matching_reference(tag_t* tag, int* type, int* subtype)
{
    if (const int s = UF_OBJ_ask_type_and_subtype(*tag, type, subtype); s != 0) {
        if (*tag == NULL_TAG)
            print_debug_message("<FEAT> - Error - face tag returned is a NULL TAG\n");
        report_uf_failure("Failure from UF_OBJ_ask_type_and_subtype", s);
        return false;
    }
    FEAT_TRACE("<FEAT> - ref_parent %d is of type %d, subtype %d\n", static_cast<int>(*tag), *type,
               *subtype);
    if (const int status = UF_OBJ_ask_status(*tag); status != UF_OBJ_ALIVE) {
        print_debug_message("<FEAT> - Error - face tag '%d' is not alive\n",
                            static_cast<int>(*tag));
        // The answer is not needed, as the tag itself is updated. Without an alive successor the
        // function still returns true, and read_reference_face then turns the dead face down.
        alive_or_successor(tag, status, UF_MODL_ask_alive_face, "UF_MODL_ask_alive_face");
    }
    return true;
}

} // namespace

int get_ref_face_gco_id(GCO_Data* slots, int* num_ents, int capacity, int count,
                        const char* const* names, tag_t* tags, int type, int ordinal, int* counter,
                        int* gco_id, int* found)
{
    // Null names or tags are accepted when count is 0; the loops then do nothing and the result is
    // -1.
    if (!block_in_use(slots, num_ents, capacity) || counter == nullptr || gco_id == nullptr ||
        found == nullptr || (count > 0 && (names == nullptr || tags == nullptr)))
        return -1;
    for (int i = 0; i < count; ++i) {
        FEAT_TRACE("<FEAT> - ref_parent_names[%d] = %s\n", i, names[i] ? names[i] : "");
        FEAT_TRACE("<FEAT> - ref_parents[%d] = %d\n", i, static_cast<int>(tags[i]));
    }
    const Ref_Read r{slots, num_ents, capacity, gco_id, found, counter};
    int result = -1, matches = 0;
    for (int i = 0; i < count; ++i) {
        if (names[i] == nullptr || get_parent_type_from_string(names[i]) != type) continue;
        // Counted before the reference is examined, so one whose type cannot be asked still uses
        // up its ordinal. If entries 0 and 2 have the wanted type, ordinal 2 means entry 2,
        // whatever happened to entry 0.
        ++matches;
        FEAT_TRACE("<FEAT> ==> processing face - feature ref type %d\n", type);
        int nx_type = 0, subtype = 0;
        // ask_matching_reference stands first so that it runs for each match, not just the wanted
        // one. For the same reason the loop goes on after a successful read: later tags also get
        // their successors.
        if (!ask_matching_reference(&tags[i], &nx_type, &subtype) || matches != ordinal) continue;
        if (nx_type == UF_solid_type && subtype == UF_solid_face_subtype) {
            if (read_reference_face(tags[i], nx_type, subtype, r) == 0) result = 0;
        } else if (nx_type == UF_datum_plane_type) {
            if (read_reference_plane(tags[i], r) == 0) result = 0;
        }
    }
    // When no read was tried, as for an ordinal past the matches or an object that is neither face
    // nor datum plane, *gco_id and *found keep the caller's values.
    return result;
}

int add_smart_face_container_faces(tag_t object, std::vector<tag_t>* tags,
                                   std::vector<std::string>* names)
{
    if (tags == nullptr || names == nullptr) return -1;
    int type = 0, subtype = 0;
    if (const int s = UF_OBJ_ask_type_and_subtype(object, &type, &subtype); s != 0) {
        report_uf_failure("Failure from UF_OBJ_ask_type_and_subtype", s);
        // An object whose type cannot be asked counts as no container, so both vectors stay as
        // they are.
        return 0;
    }
    if (type != UF_smart_container_type) return 0;
    int rules = 0, count = 0;
    tag_t* faces = nullptr;
    if (report_uf_failure("Error calling UF_MODL_ask_smart_face_container",
                          UF_MODL_ask_smart_face_container(object, &rules, &faces, &count)) != 0)
        count = 0;
    FEAT_TRACE("<FEAT> - %d rules returned from container\n", rules);
    FEAT_TRACE("<FEAT> - %d faces returned from container\n", count);
    // A name a tag lacks would be read as another tag's: the names stand beside the tags first.
    names->resize(tags->size());
    for (int i = 0; i < count && faces != nullptr; ++i) {
        // Tag and name are added in pairs to keep the indexes equal. The container's own tag stays
        // in the list: two tags plus a container of three faces make five.
        tags->push_back(faces[i]);
        names->emplace_back(CONTAINER_FACE_PARENT);
    }
    // The array belongs to NX's allocator and is released once its tags have been copied.
    UF_free(faces);
    return REFERENCE_SMART_CONTAINER;
}

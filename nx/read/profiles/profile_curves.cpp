// A sweep's profile objects as ZID curves: curves of the block reused under the object's tag, an
// edge's curve from a body read before copied for the profile, the rest read from NX (curves) or
// through the kernel (edges, or their alive successors).
#include "nx/read/profiles/profile_curves.h"

#include "gco/copy/block_copy.h"
#include "gco/store/gco_block.h"
#include "gco/store/gco_header.h"
#include "gco/store/tables/create_modes.h"
#include "gco/store/tables/drafting_codes.h"
#include "gco/store/topology_records.h"
#include "geometry/curves/curve_edit.h"
#include "nx/read/features/suppression_queries.h"
#include "nx/read/wireframe.h"
#include "nx/write/utilities/nx_write_utilities.h"
#include "parasolid/bridge/readback_settings.h"
#include "parasolid/readback/rd_faces.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_form_reading.h"
#include "platform/nx/nx_uf_reading.h"
#include "runtime/messages.h"

namespace {

// An NX curve type of older parts: a curve of the block read under it is reused as a pcurve, but
// the type is not read itself.
constexpr int NX_OLDER_SPLINE_TYPE = 7;

// One read of a profile: the block, the list it fills and the status of its last NX call.
struct Profile_Read {
    GCO_Data* slots;
    int capacity;
    int* next_id;
    std::vector<int>* ids;
    int last_status = 0;
};

struct Object_Kind {
    int type = 0;
    int subtype = 0;
};

bool is_edge(const Object_Kind& k)
{
    return k.type == UF_solid_type && k.subtype == UF_solid_edge_subtype;
}

bool is_readable_curve(int nx_type)
{
    return nx_type == UF_line_type || nx_type == UF_circle_type || nx_type == UF_conic_type ||
           nx_type == UF_spline_type;
}

// The ZID type a slot must have to be the NX curve's; GCO_EMPTY for an object that is no curve.
int matching_curve_type(int nx_type)
{
    switch (nx_type) {
    case UF_line_type: return GCO_STRING;
    case UF_circle_type:
    case UF_conic_type: return GCO_CONIC;
    case NX_OLDER_SPLINE_TYPE:
    case UF_spline_type: return GCO_PCURVE;
    default: return GCO_EMPTY;
    }
}

int slot_type_of(const GCO_Data& s)
{
    return s.header != nullptr ? s.header->entity_type : static_cast<int>(GCO_EMPTY);
}

bool is_curve_slot(const Profile_Read& r, int id)
{
    if (id < 0 || id >= *r.next_id || r.slots[id].entity == nullptr) return false;
    const int type = slot_type_of(r.slots[id]);
    return type == GCO_CONIC || type == GCO_STRING || type == GCO_PCURVE;
}

// The status of an NX call, remembered as the loop's last and reported when it failed.
int nx_call(Profile_Read& r, const char* failure, int status)
{
    r.last_status = status;
    return report_uf_failure(failure, status);
}

Object_Kind ask_kind(Profile_Read& r, tag_t tag)
{
    Object_Kind k;
    nx_call(r, "Failure from UF_OBJ_ask_type_and_subtype",
            UF_OBJ_ask_type_and_subtype(tag, &k.type, &k.subtype));
    FEAT_TRACE("<FEAT> -    Profile curve %d is of type %d, subtype %d\n", static_cast<int>(tag),
               k.type, k.subtype);
    return k;
}

// The traces of a curve's end points and their gap; upper: the wording of a curve found.
void trace_ends(GCO_Data* slots, int id, bool upper)
{
    if (!nx_reader_environment.debug) return;
    double e[6] = {0, 0, 0, 0, 0, 0};
    curve_end_points(slots, id, e);
    if (upper)
        print_debug_message("<FEAT> - Endpoints are %f %f %f, %f %f %f\n", e[0], e[1], e[2], e[3],
                            e[4], e[5]);
    else
        print_debug_message("<FEAT> - endpoints are %f %f %f, %f %f %f\n", e[0], e[1], e[2], e[3],
                            e[4], e[5]);
    double gap = 0;
    curve_end_gap(e, &gap);
    print_debug_message("<FEAT> - dist between ends = %f\n", gap);
}

// A slot for the next new entity: false, after the error line, when the block is full.
bool room_for(const Profile_Read& r, tag_t tag)
{
    if (*r.next_id < r.capacity) return true;
    print_error_message(
        "<FEAT> - Error - no room in the gco block (%d slots) for profile curve %d\n", r.capacity,
        static_cast<int>(tag));
    return false;
}

void warn_ignored(tag_t tag, int type)
{
    FEAT_TRACE("<FEAT> - WARNING - matching he_id of curve %d is of type '%d'\n",
               static_cast<int>(tag), type);
    FEAT_TRACE("<FEAT> -           - ignoring\n");
}

// The body of a gco edge: its NX edge's, or, when NX cannot tell, the he_id of the solid of its
// first face. False when neither is known.
bool gco_edge_body(Profile_Read& r, int edge_id, tag_t* body)
{
    const GCO_Data& edge = r.slots[edge_id];
    if (nx_call(r, "UF_MODL_ask_edge_body for gco edge",
                UF_MODL_ask_edge_body(static_cast<tag_t>(edge.he_id), body)) == 0)
        return true;
    const auto* e = static_cast<const GCO_Edge*>(edge.entity);
    const int face = e != nullptr ? e->faceid[0] : -1;
    // Ids read from the block are checked before they are followed.
    if (face < 1 || face >= *r.next_id || slot_type_of(r.slots[face]) != GCO_FACE ||
        r.slots[face].entity == nullptr)
        return false;
    const int solid = static_cast<const GCO_Face*>(r.slots[face].entity)->solid;
    if (solid < 0 || solid >= *r.next_id || r.slots[solid].header == nullptr) return false;
    *body = static_cast<tag_t>(r.slots[solid].he_id);
    FEAT_TRACE("<FEAT> -  gco edge %d (he_id = %d) is of body '%d'\n", edge_id, edge.he_id,
               static_cast<int>(*body));
    return true;
}

// A slot of the block read before for the object: its gco id, and whether it is an edge's
// curve the profile must copy; -1 when there is none.
struct Block_Match {
    int id = -1;
    bool copy = false;
};

// The gco edge's curve when the edge lies on the profile edge's body; -1 otherwise.
int curve_of_matching_edge(Profile_Read& r, int edge_id, tag_t edge_body, bool* ignored)
{
    tag_t body = NULL_TAG;
    *ignored = !gco_edge_body(r, edge_id, &body);
    if (*ignored) return -1;
    if (body == NULL_TAG || body != edge_body) {
        FEAT_TRACE("<FEAT> - gco id edge is of body %d (not %d)\n", static_cast<int>(body),
                   static_cast<int>(edge_body));
        return -1;
    }
    const int curve = static_cast<const GCO_Edge*>(r.slots[edge_id].entity)->curvid;
    *ignored = !is_curve_slot(r, curve);
    return *ignored ? -1 : curve;
}

Block_Match search_block(Profile_Read& r, tag_t tag, const Object_Kind& kind, tag_t edge_body)
{
    const int wanted = matching_curve_type(kind.type);
    for (int id = 0; id < *r.next_id; ++id) {
        const GCO_Data& s = r.slots[id];
        if (s.he_id != static_cast<int>(tag)) continue;
        const int type = slot_type_of(s);
        if (wanted != GCO_EMPTY && type == wanted && s.entity != nullptr) return {id, false};
        bool ignored = true;
        if (is_edge(kind) && type == GCO_EDGE && s.entity != nullptr) {
            const int curve = curve_of_matching_edge(r, id, edge_body, &ignored);
            if (curve >= 0) return {curve, true};
        }
        if (ignored) warn_ignored(tag, type);
    }
    return {};
}

// Step three: the slot found joins the list; an edge's curve is replaced there by a copy of
// the profile's own, so that the body's edge keeps its curve.
bool take_found(Profile_Read& r, tag_t tag, const Block_Match& m)
{
    FEAT_TRACE("<FEAT> - gco id (%d) is he_id match and is type %d\n", m.id,
               slot_type_of(r.slots[m.id]));
    FEAT_TRACE("<FEAT> -   <DIAGS> - swcurves %d is gco id %d\n", static_cast<int>(r.ids->size()),
               m.id);
    r.slots[m.id].header->usage = DRAFT_USAGE_SERVING;
    trace_ends(r.slots, m.id, true);
    if (!m.copy) {
        r.ids->push_back(m.id);
        return true;
    }
    const int copy = *r.next_id;
    if (!room_for(r, tag)) return false;
    if (copy_gco_data(r.slots, m.id, r.slots, copy) != 0) {
        print_debug_message("<FEAT> - <ERROR> - copying edge curve %d into gco\n", m.id);
        return false;
    }
    r.ids->push_back(copy);
    ++*r.next_id;
    return true;
}

// The edge alive: itself, or its alive successor put in its place. False when neither is.
bool make_alive(Profile_Read& r, tag_t* edge)
{
    int status = UF_OBJ_ask_status(*edge);
    if (status != UF_OBJ_ALIVE) {
        tag_t successor = NULL_TAG;
        nx_call(r, "UF_MODL_ask_alive_edge", UF_MODL_ask_alive_edge(*edge, &successor));
        const int successor_status =
            successor == NULL_TAG ? NX_OBJ_UNKNOWN : UF_OBJ_ask_status(successor);
        FEAT_TRACE("<FEAT> - new tag is '%d', status = %d\n", static_cast<int>(successor),
                   successor_status);
        if (successor_status == UF_OBJ_ALIVE) {
            *edge = successor;
            status = successor_status;
        } else if (nx_reader_environment.debug) {
            int suppressed = FEATURE_STATE_UNKNOWN;
            UF_MODL_ask_suppress_feature(*edge, &suppressed);
            print_debug_message("<FEAT> - Feature %d - suppress status = %d\n",
                                static_cast<int>(*edge), suppressed);
        }
    }
    FEAT_TRACE("<FEAT> - status of profile edge %d = %d\n", static_cast<int>(*edge), status);
    if (status == UF_OBJ_ALIVE) return true;
    FEAT_TRACE("<FEAT> - ERROR - edge is not alive and sweep has been suppressed\n");
    return false;
}

// An edge not in the block, read through the kernel from *next_id on; its curve joins the list.
bool read_edge(Profile_Read& r, tag_t* edge)
{
    if (!make_alive(r, edge)) return false;
    tag_t ps_edge = NULL_TAG;
    if (nx_call(r, "Failure from UF_PS_ask_ps_tag_of_object",
                UF_PS_ask_ps_tag_of_object(*edge, &ps_edge)) != 0)
        return false;
    set_readback_scale_factor();
    const int ps = static_cast<int>(ps_edge);
    int edge_id = -1;
    if (rd_edge_ps(ps, r.slots, r.capacity, r.next_id, *r.next_id, &edge_id) != 0 || edge_id < 0 ||
        edge_id >= *r.next_id ||
        !is_curve_slot(r, static_cast<const GCO_Edge*>(r.slots[edge_id].entity)->curvid)) {
        print_debug_message("<FEAT> - <ERROR> - reading edge %d via PS\n", ps);
        return false;
    }
    r.slots[edge_id].he_id = static_cast<int>(*edge);
    const int curve = static_cast<const GCO_Edge*>(r.slots[edge_id].entity)->curvid;
    r.ids->push_back(curve);
    print_debug_message("<FEAT> - edge read into gco at pos %d (edge curve = %d)\n", edge_id,
                        curve);
    trace_ends(r.slots, curve, false);
    return true;
}

// A curve not in the block, read from NX into the slot *next_id.
bool read_curve(Profile_Read& r, tag_t tag, int nx_type)
{
    UF_OBJ_disp_props_t props;
    nx_call(r, "UF_OBJ_ask_display_properties", UF_OBJ_ask_display_properties(tag, &props));
    FEAT_TRACE("<FEAT> - blank status of profile curve %d = %d\n", static_cast<int>(tag),
               props.blank_status);
    FEAT_TRACE("<FEAT> - Reading curve %d (type %d) into gco\n", static_cast<int>(tag), nx_type);
    if (!room_for(r, tag)) return false;
    const int id = *r.next_id;
    GCO_Data& s = r.slots[id];
    int zid_type = GCO_EMPTY;
    if (get_curve_data(tag, &s, &zid_type) != 0) {
        print_debug_message("<FEAT> - <ERROR> - reading curve %d into gco\n",
                            static_cast<int>(tag));
        return false;
    }
    s.header = create_entity_header(
        GCO_HEADER_FULL, zid_type, props.layer, GCO_REALM_MODEL, DRAFT_YES,
        props.blank_status == UF_OBJ_BLANKED ? DRAFT_NO : DRAFT_YES, DRAFT_USAGE_SERVING);
    if (s.header == nullptr) {
        // A record without a header has no type to be freed or written by: it goes now.
        gco_free_routine(zid_type)(&s.entity);
        s.entity = nullptr;
        print_debug_message("<FEAT> - <ERROR> - reading curve %d into gco\n",
                            static_cast<int>(tag));
        return false;
    }
    s.he_id = static_cast<int>(tag);
    r.ids->push_back(id);
    FEAT_TRACE("<FEAT> - curve %d read into gco at pos %d\n", static_cast<int>(tag), id);
    trace_ends(r.slots, id, true);
    ++*r.next_id;
    return true;
}

// Step four: an object of the profile not in the block, by its kind.
bool read_new(Profile_Read& r, tag_t* tag)
{
    FEAT_TRACE("\n");
    FEAT_TRACE("<FEAT> - Warning - profile curve %d not found in gco\n", static_cast<int>(*tag));
    const Object_Kind kind = ask_kind(r, *tag);
    if (is_edge(kind)) return read_edge(r, tag);
    if (is_readable_curve(kind.type)) return read_curve(r, *tag, kind.type);
    print_debug_message("<FEAT> - <ERROR> - profile_curve %d is of type '%d' (not processed)\n",
                        static_cast<int>(*tag), kind.type);
    return false;
}

bool read_profile_object(Profile_Read& r, tag_t* tag)
{
    const Object_Kind kind = ask_kind(r, *tag);
    tag_t body = NULL_TAG;
    if (is_edge(kind)) {
        nx_call(r, "UF_MODL_ask_edge_body", UF_MODL_ask_edge_body(*tag, &body));
        FEAT_TRACE("<FEAT> -  edge is of body '%d'\n", static_cast<int>(body));
    }
    const Block_Match m = search_block(r, *tag, kind, body);
    if (m.id >= 0) return take_found(r, *tag, m);
    return read_new(r, tag);
}

} // namespace

int read_profile_curves(GCO_Data* slots, int capacity, int* next_id, int count, tag_t* tags,
                        std::vector<int>* ids)
{
    if (ids != nullptr) ids->clear();
    if (slots == nullptr || next_id == nullptr || ids == nullptr || count < 0 ||
        (count > 0 && tags == nullptr) || *next_id < 0 || *next_id > capacity) {
        print_error_message("<FEAT> - Error - profile curves asked without a block, a list or "
                            "room in the block\n");
        return count > 0 ? -count : -1;
    }
    Profile_Read r{slots, capacity, next_id, ids};
    int failed = 0;
    for (int i = 0; i < count; ++i)
        if (!read_profile_object(r, &tags[i])) ++failed;
    return failed > 0 ? -failed : r.last_status;
}

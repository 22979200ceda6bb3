// Questions about promoted, linked and extracted bodies, answered from the part's promoted and
// extracted body lists, and the colour question of a detail's bodies.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

#include "gco/store/feature_records.h"
#include "gco/store/gco_header.h"
#include "gco/store/structure_records.h"
#include "nx/read/history/body_queries.h"
#include "nx/read/nx_list.h"
#include "nx/read/reader_environment.h"
#include "nx/read/reader_state.h"
#include "nx/write/utilities/nx_write_utilities.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_reading.h"
#include "runtime/messages.h"

namespace {

constexpr const char* LINKED_BODY_FEATURE = "LINKED_BODY";
constexpr const char* PROMOTE_BODY_FEATURE = "PROMOTE_BODY";
constexpr const char* BREP_FEATURE = "BREP";

bool debug_on()
{
    return nx_reader_environment.debug;
}

int slot_type(const GCO_Data* slots, int id)
{
    const GCO_Header* h = slots[id].header;
    return h == nullptr ? -1 : h->entity_type;
}

// The feature's NX type; empty when NX cannot give it (reported with the context).
std::string feature_type(tag_t feature, const char* context)
{
    char* type = nullptr;
    if (report_uf_failure(context, UF_MODL_ask_feat_type(feature, &type)) != 0) return {};
    std::string answer = type != nullptr ? type : "";
    UF_free(type);
    return answer;
}

bool is_promoting_feature_type(const std::string& type)
{
    return type == LINKED_BODY_FEATURE || type == PROMOTE_BODY_FEATURE;
}

// A promote record whose parent is the body and whose noted features make it a derived body.
bool promote_entry_names(tag_t body)
{
    for (const Promote_Body& entry : nx_reader_state.promote_bodies) {
        if (entry.parent_body_tag != body) continue;
        const size_t noted =
            std::min(entry.feature_types.size(), static_cast<size_t>(std::max(entry.num_feat, 0)));
        for (size_t i = 0; i < noted; ++i)
            if (is_promoting_feature_type(entry.feature_types[i])) return true;
    }
    return false;
}

bool extract_entry_names(tag_t body)
{
    const int id = static_cast<int>(body);
    for (const Extract_Body& entry : nx_reader_state.extract_bodies) {
        if (entry.body_id == body) return true;
        // The parent is minus an NX tag until the feature reader makes it a gco id.
        if (entry.parent_body_id == id || entry.parent_body_id == -id) return true;
    }
    return false;
}

} // namespace

int is_parent_of_derived_body(tag_t body)
{
    if (body == NULL_TAG) return 0;
    return promote_entry_names(body) || extract_entry_names(body) ? 1 : 0;
}

int is_promotion_tool_body(tag_t body)
{
    if (body == NULL_TAG) return 0;
    for (const Promote_Body& entry : nx_reader_state.promote_bodies)
        if (entry.tool_body_tag == body) return 1;
    return 0;
}

int is_brep_feature(tag_t feature)
{
    const std::string type = feature_type(feature, "UF_MODL_ask_feat_type in BREP check");
    if (type != BREP_FEATURE) return 0;
    if (debug_on())
        print_debug_message("<INFO> - Feat %d is type '%s'\n", static_cast<int>(feature),
                            type.c_str());
    return 1;
}

namespace {

// The NX tag a csol or a body psol stands for; 0 for any other slot.
int referenced_candidate(const GCO_Data* slots, int gco_id)
{
    const int type = slot_type(slots, gco_id);
    if (type == GCO_PSOL) {
        const auto* psol = static_cast<const GCO_Psol*>(slots[gco_id].entity);
        if (psol == nullptr || psol->prim_type != PSOL_VOLUME) return 0;
    } else if (type != GCO_CSOL) {
        return 0;
    }
    // A dropped psol's he_id is negated: no tag.
    return std::max(slots[gco_id].he_id, 0);
}

bool referenced_solid(tag_t tag)
{
    int nx_type = 0, nx_subtype = 0;
    if (report_uf_failure("UF_OBJ_ask_type_and_subtype",
                          UF_OBJ_ask_type_and_subtype(tag, &nx_type, &nx_subtype)) != 0)
        return false;
    if (debug_on())
        print_debug_message("<INFO> - ftag is type %d, stype %d\n", nx_type, nx_subtype);
    return nx_type == UF_solid_type && nx_subtype == UF_solid_body_subtype &&
           is_promotion_tool_body(tag) != 0;
}

} // namespace

int is_referenced_body(GCO_Data* slots, int gco_id)
{
    if (slots == nullptr || gco_id < 0) return 0;
    const int ftag = referenced_candidate(slots, gco_id);
    if (debug_on()) print_debug_message("<INFO> - ftag = %d\n", ftag);
    if (ftag == 0) return 0;
    const bool referenced = referenced_solid(static_cast<tag_t>(ftag));
    if (debug_on())
        print_debug_message(referenced ? "<INFO> - ftag is a referenced body\n"
                                       : "<INFO> - ftag is NOT a referenced body\n");
    return referenced ? 1 : 0;
}

namespace {

bool is_default_colour(int colour)
{
    const Nx_Colour_Table& table = nx_reader_state.colours;
    return colour == table.default_object_colour || colour == table.default_create_colour;
}

// Whether NX gives the object a colour other than the two default ones.
bool has_own_colour(tag_t object)
{
    UF_OBJ_disp_props_t props;
    if (report_uf_failure("UF_OBJ_ask_display_properties",
                          UF_OBJ_ask_display_properties(object, &props)) != 0)
        return false;
    return !is_default_colour(props.color);
}

// The body's LINKED_BODY features; 0 when its features cannot be had.
int linked_feature_count(tag_t body)
{
    Nx_List features;
    if (report_uf_failure("UF_MODL_ask_body_feats", UF_MODL_ask_body_feats(body, &features.list)) !=
        0)
        return 0;
    int count = 0;
    if (report_uf_failure("UF_MODL_ask_list_count",
                          UF_MODL_ask_list_count(features.list, &count)) != 0)
        return 0;
    print_debug_message("<FEAT> - No of feats = %d\n", count);
    if (count <= 0) return 0;
    int linked = 0;
    for (int i = 0; i < count; ++i) {
        tag_t feature = NULL_TAG;
        if (report_uf_failure("UF_MODL_ask_list_item",
                              UF_MODL_ask_list_item(features.list, i, &feature)) != 0)
            continue;
        if (feature_type(feature, "UF_MODL_ask_feat_type") == LINKED_BODY_FEATURE) ++linked;
    }
    print_debug_message("INFO : Body tag %d has %d LINKED_BODY features\n", static_cast<int>(body),
                        linked);
    return linked;
}

// Whether the body, when displayable, or else one of its faces has a colour of its own.
bool body_has_own_colour(tag_t body)
{
    int displayable = 0;
    if (report_uf_failure("UF_OBJ_is_displayable", UF_OBJ_is_displayable(body, &displayable)) ==
            0 &&
        displayable != 0 && has_own_colour(body))
        return true;
    Nx_List faces;
    if (report_uf_failure("UF_MODL_ask_body_faces", UF_MODL_ask_body_faces(body, &faces.list)) != 0)
        return false;
    int count = 0;
    if (report_uf_failure("UF_MODL_ask_list_count", UF_MODL_ask_list_count(faces.list, &count)) !=
        0)
        return false;
    for (int i = 0; i < count; ++i) {
        tag_t face = NULL_TAG;
        if (report_uf_failure("UF_MODL_ask_list_item for faces",
                              UF_MODL_ask_list_item(faces.list, i, &face)) != 0)
            continue;
        if (has_own_colour(face)) return true;
    }
    return false;
}

// The detail's record when the slot holds one; else null.
const GCO_Detail* detail_record(const GCO_Data* slots, int detail_id)
{
    if (slots == nullptr || detail_id < 0 || slot_type(slots, detail_id) != GCO_DETAIL)
        return nullptr;
    return static_cast<const GCO_Detail*>(slots[detail_id].entity);
}

bool is_body_slot(int type)
{
    return type == GCO_BREP || type == GCO_OPEN_SOLID;
}

} // namespace

int detail_has_own_colour(int end, GCO_Data* slots, int detail_id, int* linked_bodies)
{
    int linked = 0;
    int result = DETAIL_NO_BODY;
    const GCO_Detail* detail = detail_record(slots, detail_id);
    for (int i = 0; detail != nullptr && detail->ents != nullptr && i < detail->num_ents; ++i) {
        const int member = detail->ents[i];
        if (member < 0 || member >= end) continue;
        // Bodies come first in a detail: a first member of another kind means none to look at.
        if (!is_body_slot(slot_type(slots, member))) {
            if (result == DETAIL_NO_BODY) break;
            continue;
        }
        result = DETAIL_DEFAULT_COLOURED;
        const GCO_Data& slot = slots[member];
        print_debug_message("INFO : Detail %d contains body (tag %d, %d), gco id %d\n", detail_id,
                            slot.he_id, std::abs(slot.tg_id), member);
        if (slot.he_id <= 0) {
            linked = 0;
            continue;
        }
        const tag_t body = static_cast<tag_t>(slot.he_id);
        linked = linked_feature_count(body);
        if (body_has_own_colour(body)) {
            result = DETAIL_OWN_COLOUR;
            break;
        }
    }
    if (linked_bodies != nullptr) *linked_bodies = linked;
    return result;
}

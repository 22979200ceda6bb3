// Questions about promoted, linked and extracted bodies, answered from the part's promoted and
// extracted body lists, and the colour question of a detail's bodies.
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

constexpr int NO_BREP_SOLID = -1;
constexpr int BODIES_DEFAULT_COLOURED = 0;
constexpr int BODY_COLOURED = 1;
constexpr const char* LINKED_BODY_FEATURE = "LINKED_BODY";
constexpr const char* PROMOTE_BODY_FEATURE = "PROMOTE_BODY";
constexpr const char* BREP_FEATURE = "BREP";


int slot_type(const GCO_Data* slots, int id)
{
    const GCO_Header* h = slots[id].header;
    return h == nullptr ? -1 : h->entity_type;
}

// The feature's NX type; empty when NX cannot give it (reported).
std::string feature_type(tag_t feature)
{
    char* type = nullptr;
    if (report_uf_failure("UF_MODL_ask_feat_type", UF_MODL_ask_feat_type(feature, &type)) != 0)
        return {};
    std::string answer = type != nullptr ? type : "";
    UF_free(type);
    return answer;
}

bool is_promoting_feature_type(const std::string& type)
{
    return type == LINKED_BODY_FEATURE || type == PROMOTE_BODY_FEATURE;
}

bool promote_entry_names(tag_t tag)
{
    for (const Promote_Body& entry : nx_reader_state.promote_bodies) {
        if (entry.body_tag != tag) continue;
        for (const std::string& type : entry.feature_types)
            if (is_promoting_feature_type(type)) return true;
    }
    return false;
}

bool extract_entry_names(tag_t tag)
{
    const int id = static_cast<int>(tag);
    for (const Extract_Body& entry : nx_reader_state.extract_bodies) {
        if (entry.body_id == tag) return true;
        // The parent is minus an NX tag until the feature reader makes it a gco id.
        if (entry.parent_body_id == id || entry.parent_body_id == -id) return true;
    }
    return false;
}

bool is_default_colour(int colour)
{
    const Nx_Colour_Table& table = nx_reader_state.colours;
    return colour == table.default_object_colour || colour == table.default_create_colour;
}

// The object's colour when NX gives its display properties; false when it gives none.
bool object_colour(tag_t object, int* colour)
{
    UF_OBJ_disp_props_t props;
    if (report_uf_failure("UF_OBJ_ask_display_properties",
                          UF_OBJ_ask_display_properties(object, &props)) != 0)
        return false;
    *colour = props.color;
    return true;
}

// The body's LINKED_BODY features added to *linked.
void count_linked_features(tag_t body, int* linked)
{
    Nx_List features;
    if (report_uf_failure("UF_MODL_ask_body_feats", UF_MODL_ask_body_feats(body, &features.list)) !=
        0)
        return;
    int count = 0;
    if (UF_MODL_ask_list_count(features.list, &count) != 0) return;
    for (int i = 0; i < count; ++i) {
        tag_t feature = NULL_TAG;
        if (UF_MODL_ask_list_item(features.list, i, &feature) != 0) continue;
        if (feature_type(feature) == LINKED_BODY_FEATURE) ++*linked;
    }
}

// Whether the body, when displayable, or one of its faces has a colour of its own.
bool body_has_own_colour(tag_t body)
{
    int displayable = 0, colour = 0;
    if (UF_OBJ_is_displayable(body, &displayable) == 0 && displayable != 0 &&
        object_colour(body, &colour) && !is_default_colour(colour))
        return true;
    Nx_List faces;
    if (report_uf_failure("UF_MODL_ask_body_faces", UF_MODL_ask_body_faces(body, &faces.list)) != 0)
        return false;
    int count = 0;
    if (UF_MODL_ask_list_count(faces.list, &count) != 0) return false;
    for (int i = 0; i < count; ++i) {
        tag_t face = NULL_TAG;
        if (UF_MODL_ask_list_item(faces.list, i, &face) != 0) continue;
        if (object_colour(face, &colour) && !is_default_colour(colour)) return true;
    }
    return false;
}

// The detail's record; null for a slot that holds none.
const GCO_Detail* detail_record(const GCO_Data* slots, int detail_id)
{
    if (slots == nullptr || detail_id < 0 || slot_type(slots, detail_id) != GCO_DETAIL)
        return nullptr;
    return static_cast<const GCO_Detail*>(slots[detail_id].entity);
}

} // namespace

int is_parent_of_derived_body(tag_t tag)
{
    if (tag == NULL_TAG) return 0;
    return promote_entry_names(tag) || extract_entry_names(tag) ? 1 : 0;
}

int is_promotion_tool_body(tag_t body)
{
    if (body == NULL_TAG) return 0;
    for (const Promote_Body& entry : nx_reader_state.promote_bodies)
        if (entry.body_tag == body) return 1;
    return 0;
}

int is_brep_feature(tag_t feature)
{
    return feature_type(feature) == BREP_FEATURE ? 1 : 0;
}

int is_referenced_body(GCO_Data* slots, int gco_id)
{
    if (slots == nullptr || gco_id < 0) return 0;
    const int type = slot_type(slots, gco_id);
    if (type == GCO_PSOL) {
        const auto* psol = static_cast<const GCO_Psol*>(slots[gco_id].entity);
        if (psol == nullptr || psol->prim_type != PSOL_VOLUME) return 0;
    } else if (type != GCO_CSOL) {
        return 0;
    }
    const tag_t body = static_cast<tag_t>(slots[gco_id].he_id);
    if (slots[gco_id].he_id <= 0) return 0;
    int nx_type = 0, nx_subtype = 0;
    if (UF_OBJ_ask_type_and_subtype(body, &nx_type, &nx_subtype) != 0) return 0;
    if (nx_type != UF_solid_type || nx_subtype != UF_solid_body_subtype) return 0;
    if (is_promotion_tool_body(body) == 0) return 0;
    if (nx_reader_environment.debug) print_debug_message("<INFO> - ftag is a referenced body\n");
    return 1;
}

int detail_has_own_colour(int ditto_id, GCO_Data* slots, int detail_id, int* linked_bodies)
{
    int linked = 0;
    int result = NO_BREP_SOLID;
    const GCO_Detail* detail = detail_record(slots, detail_id);
    for (int i = 0; detail != nullptr && i < detail->num_ents; ++i) {
        const int member = detail->ents[i];
        if (member < 0 || member >= ditto_id) continue;
        const int type = slot_type(slots, member);
        if (type != GCO_BREP && type != GCO_OPEN_SOLID) continue;
        result = BODIES_DEFAULT_COLOURED;
        if (slots[member].he_id <= 0) continue;
        const tag_t body = static_cast<tag_t>(slots[member].he_id);
        count_linked_features(body, &linked);
        if (body_has_own_colour(body)) {
            result = BODY_COLOURED;
            break;
        }
    }
    if (linked_bodies != nullptr) *linked_bodies = linked;
    return result;
}

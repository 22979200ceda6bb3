#include "nx/read/sketches/group_details.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <optional>

#include "gco/attributes/colour_attributes.h"
#include "gco/attributes/named_attributes.h"
#include "gco/store/gco_block.h"
#include "gco/store/gco_header.h"
#include "gco/store/structure_records.h"
#include "gco/store/tables/drafting_codes.h"
#include "nx/read/display_props.h"
#include "nx/read/features/feature_records.h"
#include "nx/read/group_members.h"
#include "nx/read/reader_state.h"
#include "nx/write/utilities/nx_write_utilities.h"
#include "platform/nx/nx_open.h"
#include "platform/nx/nx_uf.h"
#include "runtime/messages.h"
#include "runtime/settings.h"

namespace {

int entity_type_of(const GCO_Data& s)
{
    return s.header != nullptr ? s.header->entity_type : -1;
}

// A member's type matches the slot's: a body read as a sheet too, in a group.
bool type_matches(int slot_type, int zid_type, Member_Match match)
{
    if (slot_type == zid_type) return true;
    return match == Member_Match::group && zid_type == GCO_BREP && slot_type == GCO_OPEN_SOLID;
}

long long key_of(const GCO_Data& s, bool by_target)
{
    return by_target ? std::llabs(static_cast<long long>(s.tg_id))
                     : static_cast<long long>(s.he_id);
}

// The slots 0..n-1 in use by the key, each key's slots ascending.
std::vector<std::pair<long long, int>> keyed_slots(const GCO_Block& b, int n, bool by_target)
{
    std::vector<std::pair<long long, int>> keyed;
    keyed.reserve(static_cast<std::size_t>(n));
    for (int id = 0; id < n; ++id)
        if (b.gco_data[id].header != nullptr)
            keyed.emplace_back(key_of(b.gco_data[id], by_target), id);
    std::sort(keyed.begin(), keyed.end());
    return keyed;
}

// The slots by he_id and |tg_id|, made once a read: a member lookup is then a search of its
// key's slots, not a pass over the block.
const Slot_Index& index_of(Group_Read* r)
{
    Slot_Index& x = r->index;
    if (x.indexed == 0 && r->block->num_ents > 0) {
        x.indexed = r->block->num_ents;
        x.by_he_id = keyed_slots(*r->block, x.indexed, false);
        x.by_target = keyed_slots(*r->block, x.indexed, true);
    }
    return x;
}

// The first slot in use (in gco id order) of the key for which holds is true: the indexed
// slots of the key, then the slots added since; -1 when none.
template <typename Holds>
int first_slot(Group_Read* r, bool by_target, long long key, Holds holds)
{
    const Slot_Index& x = index_of(r);
    const std::vector<std::pair<long long, int>>& keyed = by_target ? x.by_target : x.by_he_id;
    auto it = std::lower_bound(keyed.begin(), keyed.end(), std::make_pair(key, -1));
    for (; it != keyed.end() && it->first == key; ++it)
        if (holds(r->block->gco_data[it->second])) return it->second;
    for (int id = x.indexed; id < r->block->num_ents; ++id) {
        const GCO_Data& s = r->block->gco_data[id];
        if (s.header != nullptr && key_of(s, by_target) == key && holds(s)) return id;
    }
    return -1;
}

// The first slot that the member matches directly, or -1.
int direct_slot(Group_Read* r, tag_t tag, int zid_type, Member_Match match)
{
    const long long key = static_cast<long long>(tag);
    const int by_type = first_slot(r, false, key, [&](const GCO_Data& s) {
        return type_matches(entity_type_of(s), zid_type, match);
    });
    if (match != Member_Match::feature_set) return by_type;
    const int by_target = first_slot(r, true, key, [](const GCO_Data&) { return true; });
    if (by_type < 0 || by_target < 0) return by_type < 0 ? by_target : by_type;
    return by_type < by_target ? by_type : by_target;
}

// A body read through its facets: the slot that names minus the tag (tg_id below -1, the
// member's type) gives the facetted body's identifier, the slot of that he_id of type 28 or 47.
int facetted_slot(Group_Read* r, tag_t tag, int zid_type)
{
    const int brep = first_slot(r, false, -static_cast<long long>(tag), [&](const GCO_Data& s) {
        return s.tg_id < -1 && entity_type_of(s) == zid_type;
    });
    if (brep < 0) return -1;
    const long long body = -static_cast<long long>(r->block->gco_data[brep].tg_id);
    return first_slot(r, false, body, [](const GCO_Data& s) {
        const int type = entity_type_of(s);
        return type == GCO_FSOL || type == GCO_FSOL2;
    });
}

} // namespace

Group_Look ask_group_look(tag_t tag)
{
    Group_Look look;
    UF_OBJ_disp_props_t props;
    if (report_uf_failure("UF_OBJ_ask_display_properties",
                          UF_OBJ_ask_display_properties(tag, &props)) != 0)
        return look;
    look.asked = true;
    look.layer = props.layer;
    look.blank = props.blank_status;
    look.colour = props.color;
    return look;
}

std::string nx_object_name(tag_t tag)
{
    char name[UF_OBJ_NAME_BUFSIZE] = "";
    int length = 0;
    get_object_name_ug(&tag, &length, name);
    return name;
}

bool is_group_detail_of(const GCO_Block& block, int id, tag_t tag)
{
    if (block.gco_data == nullptr || id < 0 || id >= block.num_ents) return false;
    const GCO_Data& s = block.gco_data[id];
    return entity_type_of(s) == GCO_GROUP && s.he_id == static_cast<long long>(tag);
}

int find_group_detail(const Group_Read& r, tag_t tag)
{
    for (int id = r.first < 0 ? 0 : r.first; id < r.block->num_ents; ++id)
        if (is_group_detail_of(*r.block, id, tag)) return id;
    return -1;
}

namespace {

// The detail's record and header in the slot; false (the slot emptied again) when one could
// not be made.
bool place_group_detail(GCO_Data* s, tag_t tag, const Group_Look& look, char usage)
{
    const char visible = look.asked && look.blank == UF_OBJ_BLANKED ? DRAFT_NO : DRAFT_YES;
    s->entity = create_detail(GCO_GROUP_MEMBERS, 0, nullptr);
    s->header = create_entity_header(GCO_HEADER_FULL, GCO_GROUP, look.layer, GCO_REALM_MODEL,
                                     DRAFT_YES, visible, usage);
    if (s->entity != nullptr && s->header != nullptr) {
        s->he_id = static_cast<int32_t>(tag);
        s->tg_id = 0; // names no tag: the feature set lookup matches |tg_id|
        s->relations = nullptr;
        s->attributes = nullptr;
        return true;
    }
    GCO_Detail* d = static_cast<GCO_Detail*>(s->entity);
    free_detail(&d);
    free_entity_header(&s->header);
    *s = GCO_Data{GCO_ID_NONE, GCO_ID_NONE, nullptr, nullptr, nullptr, nullptr};
    return false;
}

// The name and colour attributes of a new detail.
void name_group_detail(GCO_Data* slots, int id, const std::string& name, const Group_Look& look)
{
    if (!name.empty()) add_tag_attribute(slots, id, name.c_str());
    if (!look.asked) return;
    const int rgb = ug_colour_to_rgb(look.colour);
    if (rgb < 0) return;
    add_colour_attribute_k_u(slots, id, GCO_COLOUR_SOURCE_RGB, rgb, 'k');
    if (const std::optional<std::string> colour = ask_colour_name_ug(look.colour))
        add_material_name_attribute(slots, id, colour->c_str(), 0);
}

} // namespace

int create_group_detail(Group_Read* r, tag_t tag, const std::string& name, const Group_Look& look,
                        char usage)
{
    GCO_Block* b = r->block;
    // The next free slot must be one the block holds: it grows as the store grows it.
    if (b->num_ents >= b->max_ents && expand_gco_block(b, 1) != 0) {
        print_error_message("ERROR : no room for the group detail of tag %d\n", as_int(tag));
        run_status.read_status = RUN_STATUS_FAILED;
        return -1;
    }
    const int id = b->num_ents;
    if (!place_group_detail(&b->gco_data[id], tag, look, usage)) {
        print_error_message("ERROR : no memory for the group detail of tag %d\n", as_int(tag));
        run_status.read_status = RUN_STATUS_FAILED;
        return -1;
    }
    ++b->num_ents;
    name_group_detail(b->gco_data, id, name, look);
    print_debug_message("INFO : Group '%s' created at gco id %d\n", name.c_str(), id);
    return id;
}

int find_member_slot(Group_Read* r, tag_t tag, int zid_type, Member_Match match)
{
    const int id = direct_slot(r, tag, zid_type, match);
    if (id >= 0 || nx_reader_state.num_convergent_bodies <= 0) return id;
    return facetted_slot(r, tag, zid_type);
}

int add_member_to_group_detail(Group_Read* r, int detail, int member, bool trace)
{
    if (add_group_member(r->block, detail, member) != 0) return -1;
    GCO_Data& m = r->block->gco_data[member];
    if (trace)
        print_debug_message("INFO : Gco id %d (type %d) added to group %d\n", member,
                            entity_type_of(m), detail);
    if (m.header != nullptr) m.header->usage = DRAFT_USAGE_SERVING;
    return 0;
}

std::string feature_trace(NXOpen::Features::Feature* feature, bool with_tag)
{
    std::string line = "Feature name = '" + feature->GetFeatureName() + "' '" + feature->Name() +
                       "', Type '" + feature->FeatureType() + "'";
    if (with_tag) line += " Tag " + std::to_string(as_int(feature->Tag()));
    if (feature->ContainerFeature() != nullptr) line += " is a CONTAINER feature";
    return line + "\n";
}

void print_group_exception(const char* routine, const char* message, int code)
{
    std::printf("ERROR : Exception thrown in '%s' : Message : %s Code : %d\n", routine,
                message != nullptr ? message : "", code);
    std::fflush(stdout);
}

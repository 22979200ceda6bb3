// The full walk's last step for one part: at the top, every detail's members become generators;
// below it, the part's members (cut down to its reference set) become its detail, named after
// the part and the reference set.
#include <algorithm>
#include <cctype>
#include <cstring>

#include "addin/options/addin_settings.h"
#include "catia4/read/driver_settings.h"
#include "gco/store/gco_block.h"
#include "gco/store/gco_header.h"
#include "gco/store/structure_records.h"
#include "gco/store/tables/drafting_codes.h"
#include "nx/read/assemblies/assembly_walk_steps.h"
#include "nx/read/assemblies/refset_members.h"
#include "nx/read/assemblies/structure_walk.h"
#include "nx/read/attributes/part_attributes.h"
#include "nx/read/bodies/solid_mass.h"
#include "nx/read/features/parameter_expressions.h"
#include "nx/read/history/body_queries.h"
#include "nx/read/reader_environment.h"
#include "nx/read/reader_state.h"
#include "nx/read/sketches/sketches.h"
#include "parasolid/bridge/readback_settings.h"
#include "platform/nx/nx_uf.h"
#include "runtime/messages.h"
#include "runtime/settings.h"

namespace {

// collect_range takes entities with this usage as members. Detail headers are created with the
// generator usage instead, so a detail lying inside a range is not picked up as a member by its
// usage.
constexpr char USAGE_NORMAL = 'n';
constexpr char USAGE_GENERATOR = 'g';

int tag_int(tag_t tag)
{
    return static_cast<int>(tag);
}

// The displayed part's expressions; what could not be read fails the read, and what was read
// stays.
void read_smart_expressions(GCO_Block* block)
{
    // The steps share one status: room for the counted expressions is secured before they are
    // read, and a failed step skips those after it.
    int count = 0;
    int status = count_part_expressions(&count);
    if (status == 0 && count > 0 && ensure_walk_capacity(block, count) != 0)
        status = PART_EXPRESSIONS_NO_ROOM;
    if (status == 0)
        status = read_part_expressions(block->gco_data, block->max_ents, &block->num_ents);
    if (status == 0) return;
    print_error_message("ERROR : part expressions not read - status %d\n", status);
    run_status.read_status = RUN_STATUS_FAILED;
}

// Appends to the block, so in make_detail it must run before the members are collected, or the new
// entities would fall outside the range.
void read_smart_entities(Walk_Call* call)
{
    if (!catia4_driver_settings.smart) return;
    GCO_Block* block = call->block;
    read_smart_expressions(block);
    if (addin_options.body.smart_sketch)
        cycle_sketches_ug(block->gco_data, block->max_ents, &block->num_ents);
}

// Every member of every detail made becomes a generator.
void mark_generators(GCO_Block* block)
{
    print_debug_message("Assembly processing complete - top level part\n");
    for (const Part_Struc& e : nx_reader_state.part_struc) {
        // Entries without a detail are skipped here, as is an id that does not lead to a detail
        // record. Entries that share a detail mark its members twice, with the same result.
        const int id = e.gco_detail_id;
        if (id < 0 || id >= block->num_ents || block->gco_data[id].header == nullptr ||
            block->gco_data[id].header->entity_type != GCO_DETAIL)
            continue;
        const auto* detail = static_cast<const GCO_Detail*>(block->gco_data[id].entity);
        // place_detail accepts a detail without a record when it has no members, so the pointer
        // can be null.
        if (detail == nullptr) continue;
        for (int k = 0; k < detail->num_ents; ++k) {
            const int member = detail->ents[k];
            if (member < 0 || member >= block->num_ents) continue;
            GCO_Header* h = block->gco_data[member].header;
            if (h == nullptr) continue;
            h->usage = USAGE_GENERATOR;
            if (nx_reader_environment.debug)
                print_debug_message("  setting gco_id %d to ENTITY_USAGE_GENERATOR\n", member);
        }
    }
}

// --- the detail's members

// A feature slot of a promoted BREP body takes the body as its he_id; the body, or NULL_TAG.
tag_t promoted_feature_body(GCO_Data& slot)
{
    // he_id is read as a feature tag, so a slot without a positive one can't qualify.
    if (slot.he_id <= 0 || slot.header == nullptr || slot.header->entity_type != GCO_PSOL)
        return NULL_TAG;
    const tag_t feature = static_cast<tag_t>(slot.he_id);
    int type = 0, subtype = 0;
    if (UF_OBJ_ask_type_and_subtype(feature, &type, &subtype) != 0 || type != UF_feature_type)
        return NULL_TAG;
    tag_t body = NULL_TAG;
    if (UF_MODL_ask_feat_body(feature, &body) != 0 || body == NULL_TAG) return NULL_TAG;
    if (is_promotion_tool_body(body) == 0 || is_brep_feature(feature) == 0) return NULL_TAG;
    // This changes the slot, so the function is more than a query. he_id now names a body and no
    // longer a feature, and a second call on the same slot gives NULL_TAG.
    slot.he_id = tag_int(body);
    return body;
}

// The range is half open and cut to the block: first 10 and end 14 with 12 entities gives ids 10
// and 11.
void collect_range(Walk_Call* call, int first, int end, std::vector<int>* members, tag_t* body)
{
    GCO_Block* block = call->block;
    end = std::min(end, block->num_ents);
    for (int id = std::max(first, 0); id < end; ++id) {
        GCO_Data& slot = block->gco_data[id];
        bool member =
            slot.he_id >= 0 && slot.header != nullptr && slot.header->usage == USAGE_NORMAL;
        // A promoted body joins whatever its usage is. If the range holds several, *body ends as
        // the last one.
        if (catia4_driver_settings.smart) {
            const tag_t b = promoted_feature_body(slot);
            if (b != NULL_TAG) {
                *body = b;
                member = true;
            }
        }
        if (member) members->push_back(id);
    }
}

// Joins the ranges noted earlier, stored as first and end pairs, with the tail of the block. With
// ranges {5, 9}, read_start 20 and 23 entities, the slots looked at are 5 to 8 and 20 to 22.
std::vector<int> detail_members(Walk_Call* call, tag_t* body)
{
    std::vector<int> members;
    for (size_t k = 0; k + 1 < call->ranges.size(); k += 2)
        collect_range(call, call->ranges[k], call->ranges[k + 1], &members, body);
    // A negative read_start means no start was noted for the part's own entities; the tail then
    // begins at its dittos.
    const int first = call->read_start >= 0 ? call->read_start : call->dittos_start;
    collect_range(call, first, call->block->num_ents, &members, body);
    return members;
}

// detail_id is the id the detail is about to get; its slot is not filled yet. In smart mode the
// CSG marking comes after the reference set filter, so it works on the members that remain.
void filter_members(Walk_Call* call, const std::string& refset, int detail_id,
                    std::vector<int>* members)
{
    GCO_Block* block = call->block;
    const bool smart = catia4_driver_settings.smart != 0;
    if (addin_options.assembly.ref_set && !refset.empty() && refset != WALK_REFSET_NONE) {
        filter_ref_set_members_ug(block->gco_data, block->num_ents, detail_id, members,
                                  refset.c_str());
        if (smart) mark_csg_generators_ug(block->gco_data, detail_id, members);
    } else if (smart) {
        mark_csg_generators_ug(block->gco_data, detail_id, members);
    }
}

// --- the detail's name

bool ends_with_extension_nocase(const std::string& name)
{
    // Just the name's characters are lowered, so the match relies on the extension constant being
    // lower case.
    const size_t n = std::strlen(WALK_PART_EXTENSION);
    if (name.size() <= n) return false;
    for (size_t k = 0; k < n; ++k)
        if (std::tolower(static_cast<unsigned char>(name[name.size() - n + k])) !=
            WALK_PART_EXTENSION[k])
            return false;
    return true;
}

// Puts the reference set between the name and the extension: "bracket" used under "A" becomes
// "bracket_A" plus the extension. The extension is added even when the path had none.
std::string detail_name(const Walk_Call& call, const std::string& refset, bool* with_refset)
{
    std::string name = call.part_path;
    if (ends_with_extension_nocase(name))
        name.resize(name.size() - std::strlen(WALK_PART_EXTENSION));
    *with_refset =
        addin_options.assembly.ref_set_part_name && !refset.empty() && refset != WALK_REFSET_NONE;
    if (*with_refset) name += "_" + refset;
    return name + WALK_PART_EXTENSION;
}

} // namespace

namespace {

// The detail's attributes and mass properties (step 12.8).
void add_detail_extras(Walk_Call* call, int id, int members)
{
    GCO_Block* block = call->block;
    int added = 0;
    // Mass properties are applied just to a detail that has members.
    if (mprops == MPROPS_ON && members > 0)
        apply_detail_valprops(call->part, block, id, static_cast<int>(call->tags.size()),
                              call->tags.data());
    if (addin_options.body.read_attrs)
        read_user_attributes_ug(block->gco_data, id, call->part, &added);
    if (addin_options.body.read_expressions)
        get_nx_part_expressions(block->gco_data, id, call->part, &added);
    if (addin_options.assembly.read_lay_cat)
        read_layer_categories_ug(block->gco_data, id, call->part, &added);
}

// The detail record and header at the next free id; false when memory runs out.
bool place_detail(Walk_Call* call, const std::vector<int>& members)
{
    // Fills the slot at num_ents without advancing the count; make_detail does that once the
    // detail is to be kept.
    GCO_Block* block = call->block;
    if (ensure_walk_capacity(block, 1) != 0) return false;
    const int id = block->num_ents;
    GCO_Data& slot = block->gco_data[id];
    slot.entity =
        create_detail(GCO_DETAIL_MEMBERS, static_cast<int>(members.size()), members.data());
    slot.header = create_entity_header(GCO_HEADER_FULL, GCO_DETAIL, 0, GCO_REALM_MODEL, 'y', 'y',
                                       USAGE_GENERATOR);
    // A null record is a failure just when there were members to store. What was created is freed
    // before returning.
    if (slot.header == nullptr || (slot.entity == nullptr && !members.empty())) {
        free_gco_entity(block->gco_data, id);
        return false;
    }
    slot.he_id = tag_int(call->part);
    slot.relations = nullptr;
    slot.attributes = nullptr;
    if (addin_options.assembly.layer_mode == ALL_LAYERS)
        add_layer_status_ug(block->gco_data, id, call->part);
    return true;
}

bool make_detail(Walk_Call* call, Part_Struc* entry)
{
    GCO_Block* block = call->block;
    // Comes first so that the expressions and sketches it appends lie below the detail's id and
    // can become its members.
    read_smart_entities(call);
    const std::string refset = addin_options.assembly.ref_set ? entry->refset_name : "";
    tag_t body = NULL_TAG;
    std::vector<int> members = detail_members(call, &body);
    // The same start that detail_members uses for the tail, kept for the entry's range.
    const int range_first = call->read_start >= 0 ? call->read_start : call->dittos_start;
    // Nothing between here and place_detail advances num_ents, so this is the id the detail is
    // placed at.
    const int id = block->num_ents;
    filter_members(call, refset, id, &members);
    if (!place_detail(call, members)) {
        print_error_message("Error - no memory for the detail of part %s\n",
                            call->part_path.c_str());
        return false;
    }
    bool with_refset = false;
    const std::string name = detail_name(*call, refset, &with_refset);
    const bool kept = !members.empty() || addin_options.assembly.read_empty_parts;
    if (!kept) {
        // No detail: the slot is given back for the next entity.
        free_gco_entity(block->gco_data, id);
        // num_ents was not advanced, so the next entity takes this slot and must find it blank,
        // with no pointers to what was just freed.
        block->gco_data[id] =
            GCO_Data{GCO_ID_NONE, GCO_ID_NONE, nullptr, nullptr, nullptr, nullptr};
        entry->gco_detail_id = WALK_DETAIL_EMPTY;
    } else {
        if (with_refset) add_ref_set_attribute(block->gco_data, id, refset.c_str());
        set_detail_name_ug(name.c_str(), nx_reader_state.top_part_path.c_str(), block->gco_data,
                           id);
        entry->gco_detail_id = id;
    }
    if (body != NULL_TAG) entry->body_tag = tag_int(body);
    entry->start_ngco = range_first;
    // The end is exclusive: it is the id of the detail, or of the slot given back when the part is
    // empty.
    entry->end_ngco = id;
    if (!kept) return true;
    add_detail_extras(call, id, static_cast<int>(members.size()));
    print_read_message("Detail %d Part Tag %d Part name %s\n\n", id, tag_int(call->part),
                       call->part_path.c_str());
    // Advanced last, after the attributes and properties are attached, and not at all for a part
    // that is dropped.
    ++block->num_ents;
    return true;
}

} // namespace

// The top part gets no detail of its own. The generators are marked there because the children
// were walked first, so the details they made are already in the list.
bool finish_walk_part(Walk_Call* call)
{
    if (call->top) {
        read_smart_entities(call);
        mark_generators(call->block);
        return true;
    }
    // The first matching entry without a detail gets it and the loop ends. When none matches,
    // nothing is made and the part still counts as finished.
    for (Part_Struc& e : nx_reader_state.part_struc)
        if (walk_entry_matches(e, *call) && e.gco_detail_id == WALK_DETAIL_NOT_MADE)
            return make_detail(call, &e);
    return true;
}

// The full walk's reading of one part's own entities: the part displayed again, its layer mask
// and units, the objects counted and cut down to the reference set (or to the solids the
// assembly needs), room made in the block, repeated solids copied and the rest read.
#include <algorithm>
#include <new>

#include "addin/options/addin_settings.h"
#include "catia4/read/driver_settings.h"
#include "gco/store/gco_block.h"
#include "gco/store/memory/store_memory.h"
#include "nx/read/assemblies/assembly_walk.h"
#include "nx/read/assemblies/assembly_walk_steps.h"
#include "nx/read/assemblies/refset_members.h"
#include "nx/read/assemblies/refset_transforms.h"
#include "nx/read/display_props.h"
#include "nx/read/entities/entity_reader.h"
#include "nx/read/history/body_queries.h"
#include "nx/read/reader_environment.h"
#include "nx/read/reader_state.h"
#include "nx/write/utilities/nx_write_utilities.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_assemblies.h"
#include "runtime/messages.h"
#include "runtime/settings.h"

namespace {

// Tags are unsigned, and the messages here print them with %d.
int tag_int(tag_t tag)
{
    return static_cast<int>(tag);
}

// --- steps 6 and 7

bool display_walk_part(Walk_Call* call)
{
    call->arrangements.clear();
    // NX is asked directly first. Only if that fails is set_active_display_part tried with the
    // path, and even its failure is accepted when the right part turns out to be on display.
    if (UF_PART_set_display_part(call->part) == 0) return true;
    if (set_active_display_part(call->part, call->part_path.c_str()) == 0 ||
        UF_PART_ask_display_part() == call->part)
        return true;
    print_error_message("Error setting the displayed part\n");
    print_error_message("    ==> tag = %d\n", tag_int(call->part));
    call->result = WALK_FAILED;
    return false;
}

// Leaves part_units_factor set for the rest of this part's walk: the ditto pass scales its origins
// by it. The layer mask is applied only for visible layers, and only when that service has been
// installed.
void set_walk_units(const Walk_Call& call)
{
    if (addin_options.assembly.layer_mode == VISIBLE_LAYERS &&
        assembly_walk_services.apply_layer_mask != nullptr)
        assembly_walk_services.apply_layer_mask();
    int units = 0;
    report_uf_failure("UF_PART_ask_units", UF_PART_ask_units(call.part, &units));
    part_units_factor = units == UF_PART_METRIC ? 1.0 : WALK_INCH_FACTOR;
}

// --- step 8: which counted objects this part's read takes

bool is_component_occ(tag_t tag)
{
    int type = 0, subtype = 0;
    UF_OBJ_ask_type_and_subtype(tag, &type, &subtype);
    return type == UF_component_type && subtype == UF_part_occurrence_subtype;
}

// tag_stays keeps these types ahead of its reference-set test when assembly PMI is wanted.
bool is_pmi_type(int type)
{
    return type == UF_drafting_entity_type || type == UF_dimension_type ||
           type == UF_drafting_region_type || type == UF_smart_object_type || type == UF_gdt_type;
}

// A body that the required-solids table names stays only when it is required there.
bool body_required(tag_t body)
{
    // The table may name a body by its occurrence or by its prototype, so both tags are compared
    // with each row.
    const tag_t proto = UF_ASSEM_is_occurrence(body) ? UF_ASSEM_ask_prototype_of_occ(body) : body;
    // Only the rows the table holds are searched, whatever the occurrence count says.
    const std::vector<Solid_Req>& table = nx_reader_state.solids;
    // The first row that names the body decides, as every path after the match returns. A body no
    // row names falls through to the end and stays.
    for (const Solid_Req& r : table) {
        const bool named = r.tag == body || r.tag == proto ||
                           (r.sol_occ != NULL_TAG && (r.sol_occ == body || r.sol_occ == proto));
        if (!named) continue;
        if (r.required) return true;
        // A row that matched by its plain tag and is not required settles the matter. Only a match
        // through sol_occ goes on to look for another row of the same occurrence that is required.
        if (r.sol_occ == NULL_TAG || (r.sol_occ != body && r.sol_occ != proto)) return false;
        for (const Solid_Req& other : table)
            if (other.required && (other.sol_occ == body || other.sol_occ == proto)) {
                if (nx_reader_environment.debug)
                    print_warn_message("Warning - Some instances of solid %d are reqd\n",
                                       tag_int(body));
                return true;
            }
        return false;
    }
    return true;
}

// The tests run in order of precedence. Wanted PMI stays whatever the reference set says. With a
// reference set found, membership decides, or being the parent of a derived body. Without one,
// component occurrences go, solid bodies follow the required-solids table and the rest stays.
bool tag_stays(const Walk_Call& call, tag_t tag)
{
    int type = 0, subtype = 0;
    UF_OBJ_ask_type_and_subtype(tag, &type, &subtype);
    if (addin_options.view.read_pmi != PMI_READ_NONE && addin_options.view.read_assy_pmi &&
        is_pmi_type(type))
        return true;
    if (call.refset_found)
        return std::find(call.refset_members.begin(), call.refset_members.end(), tag) !=
                   call.refset_members.end() ||
               is_parent_of_derived_body(tag) != 0;
    if (type == UF_component_type && subtype == UF_part_occurrence_subtype) return false;
    if (type == UF_solid_type && subtype == UF_solid_body_subtype) return body_required(tag);
    return true;
}

// Fills the tag list, then filters it. On failure the list is emptied and counted stays false, yet
// read_walk_part carries on with the call.
bool count_walk_entities(Walk_Call* call)
{
    int num_ents = 0, num_sols = 0;
    const auto count = assembly_walk_services.count_entities;
    // A counting service that is not installed is treated like a failed count.
    call->estimate = count != nullptr ? count(&call->tags, &num_ents, &num_sols) : WALK_FAILED;
    if (call->estimate < 0) {
        print_error_message("Error in counting UG entities\n");
        call->result = WALK_FAILED;
        call->tags.clear();
        return false;
    }
    call->tags.resize(static_cast<size_t>(std::max(num_ents, 0)));
    std::vector<tag_t> kept;
    for (tag_t tag : call->tags) {
        // Counted before the filter, so occurrences that are then dropped still make
        // read_walk_entities switch the unique-occurrence setting.
        if (is_component_occ(tag)) ++call->component_occs;
        if (tag_stays(*call, tag)) kept.push_back(tag);
    }
    call->tags.swap(kept);
    call->counted = true;
    return true;
}

// --- step 10

const Part_Struc* read_before(const Walk_Call& call)
{
    // An entry made without members (-2) also counts as read; only "not made" (-1) is passed over.
    for (const Part_Struc& e : nx_reader_state.part_struc)
        if (walk_entry_matches(e, call) && e.gco_detail_id != WALK_DETAIL_NOT_MADE) return &e;
    return nullptr;
}

// A solid that copy_repeat_solid_ug copies (answer 1) leaves the list, so read_ug_gco does not
// read it again. The other tags keep their order.
void drop_repeated_solids(Walk_Call* call)
{
    std::vector<tag_t> kept;
    for (tag_t tag : call->tags) {
        if (copy_repeat_solid_ug(call->part_path.c_str(), call->refset.c_str(), tag, call->block) ==
            1) {
            print_debug_message("Entity %d already processed - copied for this part %s and "
                                "refset %s\n",
                                tag_int(tag), call->part_path.c_str(), call->refset.c_str());
            continue;
        }
        kept.push_back(tag);
    }
    call->tags.swap(kept);
}

// The tag is looked up again from the path, and a failure is only reported: the read goes ahead.
void display_top_part_again(const Walk_Call& call)
{
    const tag_t part = UF_PART_ask_part_tag(call.part_path.c_str());
    report_uf_failure("UF_PART_set_display_part", UF_PART_set_display_part(part));
    print_debug_message("INFO : Top part %d '%s' is_loaded = %d\n", tag_int(part),
                        call.part_path.c_str(), UF_PART_is_loaded(call.part_path.c_str()));
}

bool read_walk_entities(Walk_Call* call)
{
    GCO_Block* block = call->block;
    // A part already read under the same entry is not read twice; its slots are taken over as a
    // range. Start 40 and end 55 add slots 40 to 54, while start and end both 40 add nothing.
    if (const Part_Struc* e = read_before(*call)) {
        print_debug_message("detail '%d' already processed\n", e->gco_detail_id);
        if (e->start_ngco >= 0 && e->end_ngco > e->start_ngco)
            call->ranges.insert(call->ranges.end(), {e->start_ngco, e->end_ngco});
        return true;
    }
    // Set before the copying, so that copied solids fall within this part's members too.
    call->read_start = block->num_ents;
    drop_repeated_solids(call);
    // Asked again although read_walk_part made room already, because the copies may have used part
    // of it.
    if (ensure_walk_capacity(block, call->estimate) != 0) {
        call->result = WALK_FAILED;
        return false;
    }
    int& unique_occ = addin_options.assembly.unique_occ;
    const int saved_unique = unique_occ;
    // The setting is global, so it is changed for this one read and put back before the result is
    // tested; a failed read cannot leave it switched.
    if (call->component_occs > 0 && unique_occ) unique_occ = WALK_UNIQUE_OCC_READING;
    if (call->top) display_top_part_again(*call);
    const int read =
        read_ug_gco(block->max_ents, block->gco_data, &block->num_ents, call->tags.data(),
                    static_cast<int>(call->tags.size()), call->part_path.c_str());
    unique_occ = saved_unique;
    if (read < 0) {
        print_error_message("Error in reading UG database \n");
        call->result = WALK_FAILED;
        return false;
    }
    return true;
}

} // namespace

int ensure_walk_capacity(GCO_Block* block, int need)
{
    need = std::max(need, 0);
    // With 1000 slots and 990 used, a need of 10 returns at once. A need of 11 grows the array to
    // 1001 plus the set_size extra, which spares a growth on every small request.
    if (block->max_ents - block->num_ents >= need) return 0;
    // Summed as a long so that the limit test below sees the true size; max_ents has 32 bits and
    // could not hold more.
    const long size = static_cast<long>(block->num_ents) + need + nx_reader_environment.set_size;
    void* grown = size > 0x7fffffffL
                      ? nullptr
                      : gco_realloc(block->gco_data, static_cast<size_t>(size) * sizeof(GCO_Data));
    if (grown == nullptr) {
        // The old array stays the block's: nothing it holds is lost.
        print_error_message("Error realloc'ing lgco_data\n");
        return WALK_FAILED;
    }
    // The array may have moved, so pointers and references into it from before this call no longer
    // hold.
    block->gco_data = static_cast<GCO_Data*>(grown);
    // Only the added slots are cleared. The loop starts at the old max_ents, so it has to run
    // before that is updated.
    for (long id = block->max_ents; id < size; ++id)
        block->gco_data[id] =
            GCO_Data{GCO_ID_NONE, GCO_ID_NONE, nullptr, nullptr, nullptr, nullptr};
    block->max_ents = static_cast<int32_t>(size);
    print_info_message("lgco_data realloc'd OK\n");
    print_info_message("No of entities now allocated = %d\n", block->max_ents);
    return 0;
}

// The order matters: the part must be on display before its units, layers and objects are asked
// for, and the count gives the estimate that sizes the block.
bool read_walk_part(Walk_Call* call)
{
    if (!display_walk_part(call)) return false;
    set_walk_units(*call);
    if (!count_walk_entities(call)) return true; // the dittos and the detail are still made
    // Room is made before read_walk_entities starts, since it copies repeated solids into the
    // block ahead of its own capacity check.
    if (ensure_walk_capacity(call->block, call->estimate) != 0) {
        call->result = WALK_FAILED;
        return false;
    }
    return read_walk_entities(call);
}

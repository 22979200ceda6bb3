// read_ug_part's passes before the read: the valid reference sets (and the assembly script), the
// solid table with its promotions and smart's body checks, the explosions, then the gco block and
// its design slot with the part's attributes.
#include <algorithm>
#include <climits>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include "addin/options/addin_settings.h"
#include "catia4/read/driver_settings.h"
#include "gco/attributes/file_attributes.h"
#include "gco/attributes/named_attributes.h"
#include "gco/store/gco_block.h"
#include "gco/store/gco_header.h"
#include "gco/store/structure_records.h"
#include "gco/store/tables/drafting_codes.h"
#include "geometry/face_prep/facet_settings.h"
#include "nx/read/assemblies/assembly_script.h"
#include "nx/read/attributes/part_attributes.h"
#include "nx/read/bodies/solid_mass.h"
#include "nx/read/display_props.h"
#include "nx/read/driver/body_checks.h"
#include "nx/read/driver/display_setup.h"
#include "nx/read/driver/pending_reader_parts.h"
#include "nx/read/driver/read_driver_steps.h"
#include "nx/read/reader_environment.h"
#include "nx/read/reader_state.h"
#include "nx/write/utilities/nx_write_utilities.h"
#include "parasolid/bridge/readback_settings.h"
#include "platform/nx/nx_uf.h"
#include "runtime/messages.h"
#include "runtime/paths.h"
#include "runtime/settings.h"

namespace {

// ---- reference sets and the assembly script

// False when the assembly script was written (nothing is read then) or could not be.
bool collect_refsets_or_write_script(Nx_Read_Run* run)
{
    const int assy_script = addin_options.assembly.assy_script;
    if (!addin_options.assembly.ref_set && !assy_script) return true;
    collect_valid_refsets_ug(run->part);
    if (nx_reader_state.valid_refsets.empty() || !assy_script) return true;
    if (write_assy_script() == 0) {
        run->result = 0;
        return false;
    }
    run_status.read_status = RUN_STATUS_FAILED;
    run->result = -1;
    return false;
}

// ---- the solid table

bool is_solid_body(int type, int subtype)
{
    return type == UF_solid_type && subtype == UF_solid_body_subtype;
}

int count_part_solids(tag_t part)
{
    int count = 0;
    for (tag_t t = UF_OBJ_cycle_all(part, NULL_TAG); t != NULL_TAG; t = UF_OBJ_cycle_all(part, t)) {
        int type = 0, subtype = 0;
        if (report_uf_failure("ask_type_and_subtype",
                              UF_OBJ_ask_type_and_subtype(t, &type, &subtype)) == 0 &&
            is_solid_body(type, subtype))
            ++count;
    }
    return count;
}

// The table sized for the larger of the two solid counts; false when it cannot be had.
bool make_solid_table(Nx_Read_Run* run, int count)
{
    const int size = std::max(count, run->num_sols);
    if (nx_reader_environment.debug) print_debug_message("<FEAT> - %d solids\n", size);
    if (size <= 0) return true;
    try {
        nx_reader_state.solids.reserve(static_cast<size_t>(size));
        nx_reader_state.iocc.reserve(static_cast<size_t>(size));
    } catch (const std::bad_alloc&) {
        run->result = -1;
        return false;
    }
    return true;
}

// An occurrence's prototype, its component, and a promoted prototype listed.
void note_body_occurrence(Solid_Req* entry)
{
    const bool debug = nx_reader_environment.debug;
    entry->sol_occ = UF_ASSEM_ask_prototype_of_occ(entry->tag);
    if (debug)
        print_debug_message("INFO: body_proto for body %d = %d\n", entry->tag, entry->sol_occ);
    tag_t component = NULL_TAG;
    ask_component_of_body_occ(entry->tag, &component);
    ++nx_reader_state.num_occurrences;
    if (!UF_OBJ_is_object_a_promotion(entry->sol_occ)) return;
    nx_reader_state.promos.push_back(entry->sol_occ);
    if (debug) {
        tag_t base = NULL_TAG;
        if (report_uf_failure("UF_MODL_prom_map_object_down",
                              UF_MODL_prom_map_object_down(entry->sol_occ, &base)) == 0)
            print_debug_message("INFO : prom map obj down is tag %d\n", base);
    }
    print_debug_message("INFO : solid tag %d body proto %d is a promotion - may not be required\n",
                        entry->tag, entry->sol_occ);
}

// Whether the body is read: the filter, a layer of 1 to 256, and alive.
int solid_required(tag_t body)
{
    // A display NX cannot give leaves layer 0, on which no body is read (NX changes nothing on a
    // failure: the values must not be left indeterminate).
    UF_OBJ_disp_props_t props{};
    report_uf_failure("UF_OBJ_ask_display_properties", UF_OBJ_ask_display_properties(body, &props));
    int type = UF_solid_type;
    int required = is_entity_required_ug(body, &type, props.layer,
                                         props.blank_status == UF_OBJ_NOT_BLANKED) != 0;
    if (required && (props.layer < NX_SOLID_LAYER_FIRST || props.layer > NX_SOLID_LAYER_LAST)) {
        print_info_message("INFO : solid tag %d is NOT required (invalid layer %d)\n", body,
                           props.layer);
        required = 0;
    }
    if (required) {
        const int status = UF_OBJ_ask_status(body);
        if (status != UF_OBJ_ALIVE) {
            print_info_message("INFO : solid tag %d has status = %d\n", body, status);
            required = 0;
        }
    }
    return required;
}

void add_solid_entry(tag_t body)
{
    Solid_Req entry;
    entry.tag = body;
    entry.required = solid_required(body);
    const bool occurrence = UF_ASSEM_is_occurrence(body) != 0;
    if (occurrence) note_body_occurrence(&entry);
    nx_reader_state.solids.push_back(entry);
    nx_reader_state.iocc.push_back(occurrence ? 1 : 0);
    if (nx_reader_environment.debug)
        print_debug_message("<FEAT> - solid tag '%d', iocc = %d, sol_occ = %d, required = %d\n",
                            entry.tag, occurrence ? 1 : 0, entry.sol_occ, entry.required);
}

// Every object of the part adds one to the estimate; its solid bodies fill the table.
void fill_solid_table(Nx_Read_Run* run)
{
    for (tag_t t = UF_OBJ_cycle_all(run->part, NULL_TAG); t != NULL_TAG;
         t = UF_OBJ_cycle_all(run->part, t)) {
        ++run->estimate;
        int type = 0, subtype = 0;
        report_uf_failure("ask_type_and_subtype", UF_OBJ_ask_type_and_subtype(t, &type, &subtype));
        if (face_split_diags) {
            char name[UF_OBJ_NAME_BUFSIZE] = "";
            int length = 0;
            get_object_name_ug(&t, &length, name);
            print_debug_message("Object %d ('%s') is type %d, subtype %d\n", t, name, type,
                                subtype);
        }
        if (is_solid_body(type, subtype)) add_solid_entry(t);
    }
}

// A promoted prototype that is not exactly one solid of the table: its first required occurrence
// is not read (the promotion is).
void revise_promoted_prototypes()
{
    std::vector<Solid_Req>& solids = nx_reader_state.solids;
    print_debug_message("num_promos = %d\n", static_cast<int>(nx_reader_state.promos.size()));
    for (tag_t proto : nx_reader_state.promos) {
        const auto count = std::count_if(solids.begin(), solids.end(),
                                         [proto](const Solid_Req& s) { return s.tag == proto; });
        if (count == 1) continue;
        for (Solid_Req& s : solids) {
            if (s.sol_occ != proto || !s.required) continue;
            s.required = 0;
            print_debug_message("INFO : Body proto %d, sol tag %d (req=%d) is NOT required\n",
                                proto, s.tag, static_cast<int>(count));
            break;
        }
    }
    if (nx_reader_state.promos.empty()) return;
    print_debug_message("INFO : revised solid processing requirements :-\n");
    for (const Solid_Req& s : solids)
        print_debug_message("INFO : solid tag '%d', sol_occ = %d, required = %d\n", s.tag,
                            s.sol_occ, s.required);
}

void check_smart_bodies()
{
    const std::vector<Solid_Req> solids = nx_reader_state.solids; // the checks may list bodies
    for (size_t i = 0; i < solids.size(); ++i) {
        if (nx_reader_state.iocc[i] == 0) {
            check_linked_body(NULL_TAG, solids[i].tag);
            continue;
        }
        // Only the low byte of the promotion check's answer tells "neither".
        const int promoted = check_promoted_body(solids[i].sol_occ, solids[i].tag);
        if (static_cast<unsigned char>(promoted) == 0)
            check_extract_body(solids[i].sol_occ, solids[i].tag);
    }
}

void ask_part_explosions(tag_t part)
{
    int count = 0;
    tag_t* explosions = nullptr;
    if (report_uf_failure("UF_ASSEM_ask_explosions",
                          UF_ASSEM_ask_explosions(part, &count, &explosions)) == 0)
        nx_reader_state.num_explosions = count;
    if (explosions != nullptr) UF_free(explosions);
}

// ---- the block and its design slot

bool allocate_read_block(GCO_Block* block, long long capacity)
{
    if (capacity > INT32_MAX / static_cast<long long>(sizeof(GCO_Data))) return false;
    void* slots = std::malloc(static_cast<size_t>(capacity) * sizeof(GCO_Data));
    if (slots == nullptr) return false;
    block->gco_data = static_cast<GCO_Data*>(slots);
    block->max_ents = static_cast<int32_t>(capacity);
    block->num_ents = 0;
    block->block_mode = GCO_BLOCK_NX;
    for (long long i = 0; i < capacity; ++i)
        block->gco_data[i] = GCO_Data{GCO_ID_NONE, GCO_ID_NONE, nullptr, nullptr, nullptr, nullptr};
    return true;
}

std::string part_base_name(const std::string& path)
{
    std::vector<char> copy(path.begin(), path.end());
    copy.push_back('\0');
    char *dir = nullptr, *name = nullptr, *ext = nullptr;
    split_path(copy.data(), &dir, &name, &ext);
    return name != nullptr ? name : "";
}

// The design entity: header, record, read leg, file, version and mode attributes, the default
// view, he_id and TAG. False when memory runs out for its header or record.
bool make_design_slot(const Nx_Read_Run* run, GCO_Block* block)
{
    const std::string base = part_base_name(run->this_part);
    GCO_Data* slot = &block->gco_data[0];
    slot->header =
        create_entity_header(GCO_HEADER_FULL, GCO_DESIGN, 0, GCO_REALM_MODEL, 'n', 'n', 'n');
    slot->entity =
        create_design(GCO_DESIGN_FULL, base.c_str(), NX_READ_LEG_CODE, 0, 0, units_factor);
    block->num_ents = 1;
    if (slot->header == nullptr || slot->entity == nullptr) return false;
    set_gco_read_leg_code(block, NX_READ_LEG_CODE);
    add_file_attributes(run->part_path.c_str(), block, 0);
    add_attr_version_ug(block->gco_data, 0, addin_options.read.version_text.c_str());
    const bool interactive = addin_options.run.run_mode == RUN_MODE_INTERACTIVE;
    add_named_text_attribute(block->gco_data, 0, NX_ATTR_VEXTORIAN_MODE, NX_VEXTORIAN_MODE_NAME,
                             interactive ? NX_MODE_INTERACTIVE : NX_MODE_ON_DEMAND);
    if (nx_reader_state.default_view_tag != NULL_TAG)
        add_default_view_attrs_ug(nx_reader_state.default_view_name.c_str(),
                                  nx_reader_state.default_view_tag, block->gco_data, 0);
    slot->he_id = NX_DESIGN_HE_ID;
    add_tag_attribute(block->gco_data, 0, base.c_str());
    return true;
}

// The part's attributes on the design slot, as selected.
void add_design_part_attributes(const Nx_Read_Run* run, GCO_Block* block)
{
    if (mprops > 0) apply_detail_valprops(run->part, block, 0, -1, nullptr);
    int added = 0;
    if (addin_options.body.read_attrs)
        read_user_attributes_ug(block->gco_data, 0, run->part, &added);
    if (addin_options.body.read_expressions)
        get_nx_part_expressions(block->gco_data, 0, run->part, &added);
    if (addin_options.assembly.read_lay_cat)
        read_layer_categories_ug(block->gco_data, 0, run->part, &added);
    if (addin_options.view.read_pmi > PMI_READ_RENDERED)
        add_gdt_standard_ug(run->part, block->gco_data, 0);
    if (addin_options.assembly.layer_mode == ALL_LAYERS)
        add_layer_status_ug(block->gco_data, 0, run->part);
}

} // namespace

bool run_nx_solids_pass(Nx_Read_Run* run)
{
    if (!collect_refsets_or_write_script(run)) return false;
    if (!make_solid_table(run, count_part_solids(run->part))) return false;
    fill_solid_table(run);
    revise_promoted_prototypes();
    if (catia4_driver_settings.smart) check_smart_bodies();
    if (addin_options.view.read_views > 0 && addin_options.view.read_exploded_views)
        ask_part_explosions(run->part);
    return true;
}

bool build_nx_read_block(Nx_Read_Run* run, GCO_Block* block)
{
    if (!allocate_read_block(block, nx_read_block_capacity(run->estimate))) {
        print_error_message("Error: in memory allocation for gco read - insufficient memory\n");
        run_status.read_status = RUN_STATUS_FAILED;
        run->result = -1;
        return false;
    }
    nx_reader_state.initial_capacity = block->max_ents;
    if (!make_design_slot(run, block)) {
        print_error_message("Error: in memory allocation for gco read - insufficient memory\n");
        run_status.read_status = RUN_STATUS_FAILED;
        run->result = -1;
        return false;
    }
    add_design_part_attributes(run, block);
    return true;
}

// read_ug_part's read and what follows it: the assembly walk or the flat entity read, drawings
// and patterns, the 3D view passes with the model extents, translucency, PMI datums and the
// display put back, the flat read's explosion, and the clean-up with NX's end.
#include <cmath>
#include <string>

#include "addin/options/addin_settings.h"
#include "catia4/read/driver_settings.h"
#include "catia4/read/solids/brep/solid_settings.h"
#include "gco/attributes/named_attributes.h"
#include "gco/attributes/named_attributes_more.h"
#include "gco/attributes/output_prep.h"
#include "gco/store/gco_block.h"
#include "gco/store/gco_header.h"
#include "gco/store/memory/store_memory.h"
#include "geometry/analysis/entity_extents.h"
#include "nx/read/assemblies/assembly_walk.h"
#include "nx/read/assemblies/drawing_patterns.h"
#include "nx/read/assemblies/refset_transforms.h"
#include "nx/read/assemblies/structure_walk.h"
#include "nx/read/body_history/body_details.h"
#include "nx/read/drawings/pattern_info.h"
#include "nx/read/driver/display_setup.h"
#include "nx/read/driver/entity_count.h"
#include "nx/read/driver/loaded_parts.h"
#include "nx/read/driver/part_session.h"
#include "nx/read/driver/pending_reader_parts.h"
#include "nx/read/driver/read_driver_steps.h"
#include "nx/read/entities/entity_reader.h"
#include "nx/read/pmi/datum_attributes.h"
#include "nx/read/reader_environment.h"
#include "nx/read/reader_state.h"
#include "nx/read/views/cutting_planes.h"
#include "nx/read/views/exploded_views.h"
#include "nx/write/driver/pending_writers.h"
#include "nx/write/utilities/nx_write_utilities.h"
#include "parasolid/bridge/readback_settings.h"
#include "platform/nx/nx_uf.h"
#include "runtime/data_package.h"
#include "runtime/messages.h"
#include "runtime/settings.h"
#include "store_ops/operations/detail_explosion.h"
#include "store_ops/operations/feature_attributes.h"

namespace {

bool stop_read(Nx_Read_Run* run, const char* message, int result)
{
    print_error_message("%s", message);
    run_status.read_status = RUN_STATUS_FAILED;
    run->result = result;
    return false;
}

constexpr const char* ASSEMBLY_FAILED = "ERROR : failure to process NX part as assembly \n";

// The data package of the part just walked, then the display part put back. Its result ends the
// read; failed copies (a positive count) must not read as a count of slots.
bool copy_data_package(Nx_Read_Run* run)
{
    // The copy takes the part files from the list of the parts the walk met.
    if (publish_loaded_parts() != 0) {
        free_loaded_parts();
        return stop_read(run, "ERROR : no memory for the list of parts to copy\n", -1);
    }
    const int copied =
        make_wqx_package(nx_reader_state.top_part_path.c_str(), run->output_name.c_str());
    free_loaded_parts();
    if (UF_PART_ask_display_part() != run->part)
        report_uf_failure("UF_PART_set_display_part to input part",
                          UF_PART_set_display_part(run->part));
    if (copied > 0) {
        // The package's copy stores its error count as the read status, but not when the
        // top-level part itself could not be copied: a failed copy is a failed read either way.
        if (run_status.read_status == RUN_STATUS_OK) run_status.read_status = copied;
        run->result = -1;
    } else {
        run->result = copied;
    }
    return false;
}

// The structure without geometry (struct_read, upload_WQX): details and dittos only.
bool walk_structure_only(Nx_Read_Run* run, GCO_Block* block)
{
    const tag_t root = UF_ASSEM_ask_root_part_occ(run->part);
    int& ref_set = addin_options.assembly.ref_set;
    const int saved_ref_set = ref_set;
    const bool upload = addin_options.run.pipeline_mode == PIPELINE_SAVED_PART;
    if (upload) ref_set = 0;
    const bool walked = root == NULL_TAG || process_assembly_struct(root, block, "") == 0;
    ref_set = saved_ref_set;
    if (!walked) return stop_read(run, ASSEMBLY_FAILED, -1);
    if (upload) return copy_data_package(run);
    if (!nx_reader_environment.no_ref_set_trans) post_process_ref_set_dittos_ug(block);
    return true;
}

bool walk_full_assembly(Nx_Read_Run* run, GCO_Block* block)
{
    assembly_walk_services.count_entities = count_ents_ug;
    assembly_walk_services.apply_layer_mask = set_part_layer_mask_ug;
    const tag_t root = UF_ASSEM_ask_root_part_occ(run->part);
    if (process_assembly_tag(run->this_part.c_str(), root, run->part, block,
                             run->top_refset.c_str()) != 0)
        return stop_read(run, ASSEMBLY_FAILED, -1);
    if (nx_read_debugging()) print_part_struc_ug();
    return true;
}

// ---- the 3D view passes

void print_box(const Box3& box)
{
    print_debug_message("     : (%f %f %f)  (%f %f %f)\n", box.min[0], box.min[1], box.min[2],
                        box.max[0], box.max[1], box.max[2]);
}

// The box of one brep or ditto slot (with its log lines); false for any other slot.
bool slot_extents(GCO_Block* block, int id, Box3* box)
{
    static const Transform4x3 identity = {{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {0, 0, 0}}};
    const GCO_Data& slot = block->gco_data[id];
    if (slot.he_id < 0 || slot.header == nullptr || slot.header->usage == 'g') return false;
    *box = box_empty();
    if (slot.header->entity_type == GCO_BREP) {
        print_debug_message("INFO : Brep (%d) Extents \n", id);
        brep_extents(block, id, box);
    } else if (slot.header->entity_type == GCO_DITTO) {
        char* name = dup_tag_attribute(block->gco_data, id);
        print_debug_message("INFO : Ditto (%d) ", id);
        print_message_continuation("'%s' ", name != nullptr ? name : "");
        print_message_continuation(" extents \n");
        gco_free(name);
        ditto_extents_default(block, id, identity, box);
    } else {
        return false;
    }
    print_box(*box);
    return true;
}

// The model extents box of the breps and dittos read, for the section views' cutting planes.
void add_model_extents(GCO_Block* block)
{
    Box3 total;
    for (int k = 0; k < 3; ++k) {
        total.min[k] = nx_reader_state.extents_min[k];
        total.max[k] = nx_reader_state.extents_max[k];
    }
    for (int id = 0; id < block->num_ents; ++id) {
        Box3 box;
        if (slot_extents(block, id, &box)) box_merge(box, &total);
    }
    double squared = 0;
    for (int k = 0; k < 3; ++k) {
        nx_reader_state.extents_min[k] = total.min[k];
        nx_reader_state.extents_max[k] = total.max[k];
        squared += (total.max[k] - total.min[k]) * (total.max[k] - total.min[k]);
    }
    print_debug_message("INFO : Total Model Extents \n");
    print_box(total);
    print_debug_message("INFO : Model Extents dist = %f\n", std::sqrt(squared));
}

bool is_model_view_slot(const GCO_Data& slot)
{
    return slot.header != nullptr && slot.header->entity_type == GCO_VIEW_3D &&
           slot.header->usage == 'n';
}

} // namespace

bool read_nx_structure_or_entities(Nx_Read_Run* run, GCO_Block* block)
{
    if (run->drafting_only) return true;
    const bool assembly = ditto == 1 || (ditto == 0 && !addin_options.assembly.ref_set);
    if (assembly && (catia4_driver_settings.struct_read ||
                     addin_options.run.pipeline_mode == PIPELINE_SAVED_PART))
        return walk_structure_only(run, block);
    if (assembly) return walk_full_assembly(run, block);
    if (read_ug_gco(block->max_ents, block->gco_data, &block->num_ents, run->tags.data(),
                    run->num_ents, run->this_part.c_str()) >= 1)
        return true;
    return stop_read(run, "  Error in reading NX database \n", block->num_ents);
}

bool read_nx_drafting(Nx_Read_Run* run, GCO_Block* block)
{
    if (draft <= 0) return true;
    // The drawings list their patterns afresh.
    nx_reader_state.patterns.clear();
    clear_pattern_info_list();
    const int drawings = read_drawings_ug(block);
    // The patterns met go to the pattern parts' reader even when a drawing failed.
    process_ug_patterns();
    if (drawings != 0)
        return stop_read(run, "  Error in reading 2D drafting NX entities \n", block->num_ents);
    if (!nx_reader_state.patterns.empty() &&
        read_pattern_parts_ug(block, nx_reader_state.patterns) != 0)
        return stop_read(run, "  Error in processing NX patterns \n", block->num_ents);
    // Patterns placed inside pattern parts are met only now, after the hand-over: not read.
    for (const Pattern_Info* p = pattern_info_list(); p != nullptr; p = p->next) {
        print_error_message("Error - pattern %s in a pattern part not read\n",
                            p->part_name.c_str());
        run_status.read_status = RUN_STATUS_FAILED;
    }
    clear_pattern_info_list();
    return true;
}

void read_nx_3d_view_passes(GCO_Block* block)
{
    const bool sections = nx_reader_state.num_section_views > 0;
    if (sections) add_model_extents(block);
    int first = 0;
    while (first < block->num_ents && !is_model_view_slot(block->gco_data[first])) ++first;
    if (first == 0 || first >= block->num_ents) return;
    print_info_message("INFO : Processing top level views\n");
    print_debug_message("     : Num ents = %d, v_start = %d\n", block->num_ents, first);
    if (sections) process_pmi_cutting_plane_symbols(block, first);
    process_3d_view_dep_ents(block->gco_data, first, block->num_ents);
    if (addin_options.assembly.print_vismask) {
        print_debug_message("INFO : processing 3d view dep ents from %d of %d\n", first,
                            block->num_ents);
        for (int id = first; id < block->num_ents; ++id)
            if (block->gco_data[id].header != nullptr &&
                block->gco_data[id].header->entity_type == GCO_VIEW_3D)
                print_view_visibility_bits_ug(block->gco_data, id);
    }
    // A failed query leaves a view without its explosion: the read is not complete.
    if (nx_reader_state.num_explosions > 0 && process_exploded_views(block, first) != 0)
        run_status.read_status = RUN_STATUS_FAILED;
}

void add_nx_translucency_attributes(GCO_Block* block)
{
    for (int id = 0; id < block->num_ents; ++id) {
        const GCO_Data& slot = block->gco_data[id];
        if (slot.header == nullptr || slot.he_id <= 0) continue;
        const int type = slot.header->entity_type;
        if (type != GCO_BREP && type != GCO_OPEN_SOLID && type != GCO_FACE) continue;
        int percent = 0;
        if (report_uf_failure("UF_OBJ_ask_translucency",
                              UF_OBJ_ask_translucency(static_cast<tag_t>(slot.he_id), &percent)) !=
                0 ||
            percent == 0)
            continue;
        print_debug_message("INFO : gco id %d (Type %d) has translucency %d\n", id, type, percent);
        add_material_property_attribute(block->gco_data, id, GCO_MATERIAL_FIRST_VALUE,
                                        (NX_PERCENT - percent) / NX_PERCENT, GCO_OPACITY, 'k');
    }
}

void finish_nx_pmi(const Nx_Read_Run* run, GCO_Block* block)
{
    add_pmi_datum_attributes(block->gco_data, 0, block->num_ents);
    if (!addin_options.run.internal_mode) return;
    const tag_t shown = UF_PART_ask_display_part();
    if (shown != run->part) {
        print_debug_message("INFO : orig part tag %d, disp_part_tag = %d\n", run->part, shown);
        report_uf_failure("UF_PART_set_display_part to input part",
                          UF_PART_set_display_part(run->part));
    }
    const std::string& view = nx_reader_state.default_view_name;
    if (view.empty()) return;
    int type = 0, subtype = 0;
    if (report_uf_failure("UF_VIEW_ask_type",
                          UF_VIEW_ask_type(nx_reader_state.default_view_tag, &type, &subtype)) != 0)
        return;
    if (set_iso_layout_view_ug(view.c_str()) == 0)
        print_debug_message("INFO : Set view back to default '%s'\n", view.c_str());
}

bool explode_nx_flat_details(Nx_Read_Run* run, GCO_Block* block)
{
    if (ditto != 0 || addin_options.assembly.ref_set) return true;
    // The explosion compacts the block into a new one: the block's mode (the NX read leg) is
    // kept across it.
    const int32_t mode = block->block_mode;
    const int exploded = explode_details(block);
    block->block_mode = mode;
    if (exploded == 0) return true;
    return stop_read(run, "ERROR : failure to explode structure \n", -1);
}

void end_nx_read(Nx_Read_Run* run, GCO_Block* block, bool complete)
{
    (void)run;
    if (nx_reader_environment.debug)
        for (const Valid_Refset& r : nx_reader_state.valid_refsets)
            print_debug_message("INFO : Part '%s', (Tag %d), refset '%s'\n", r.part_name.c_str(),
                                r.occ_tag, r.refset_name.c_str());
    reset_nx_reader_state();
    if (complete && !addin_options.run.internal_mode) {
        UF_PART_close_all();
        print_info_message("INFO : Terminating NX\n");
        terminate_nx_ug();
    }
    close_feature_audit_file();
    if (complete && catia4_solid_settings.face_feat_attr && nx_reader_environment.debug)
        collect_face_feature_attributes(block->gco_data, block->num_ents, 1);
}

// read_ug_gco: the set-up, the loop (entity_loop.cpp) and the passes after it (entity_passes.cpp)
// in order, and the small services its routes share.
#include "nx/read/entities/entity_reader.h"

#include <cstdlib>
#include <string>

#include "addin/options/addin_settings.h"
#include "addin/pmi/stroke_settings.h"
#include "catia4/read/driver_settings.h"
#include "gco/store/gco_block.h"
#include "gco/store/gco_header.h" // Gco_Entity_Type
#include "nx/read/entities/entity_attributes.h"
#include "nx/read/entities/entity_read_state.h"
#include "nx/read/part_names.h"
#include "nx/read/reader_environment.h"
#include "nx/read/reader_state.h"
#include "nx/write/utilities/nx_write_utilities.h"
#include "parasolid/bridge/readback_settings.h"
#include "runtime/messages.h"
#include "runtime/settings.h"

// Flag options become plain bools, while the mode and view settings (pmi_mode, read_views,
// create_facet, read_facet) keep their integer values because the code tests them against more
// than on and off. The result is a copy, so an option changed while a read is running does not
// reach that read.
Nx_Entity_Settings take_entity_settings()
{
    const Addin_Options& o = addin_options;
    Nx_Entity_Settings s;
    s.pmi_mode = o.view.read_pmi;
    s.stroke_pmi = pmi_stroke_settings.stroke != 0;
    s.read_assy_pmi = o.view.read_assy_pmi != 0;
    s.read_views = o.view.read_views;
    s.read_names = o.assembly.read_name != 0;
    s.read_attrs = o.body.read_attrs != 0;
    s.smart = catia4_driver_settings.smart != 0;
    // Only the exact value MPROPS_ON switches this on; unlike the flags around it, another
    // non-zero value counts as off.
    s.mprops = mprops == MPROPS_ON;
    s.csg_brep = catia4_driver_settings.csg_brep != 0;
    s.create_facet = o.body.create_facet;
    s.read_facet = o.body.read_facet;
    s.fsol2 = o.body.fsol2 != 0;
    s.facet_solid_read = o.body.facet_solid_read != 0;
    s.part_cleanup = o.body.part_cleanup != 0;
    s.tag_solids = o.body.tag_solids != 0;
    s.read_groups = o.assembly.read_groups != 0;
    s.print_vismask = o.assembly.print_vismask != 0;
    s.internal_mode = o.run.internal_mode != 0;
    s.debug = nx_reader_environment.debug;
    s.list_entities = nx_reader_environment.list_entities;
    return s;
}

tag_t entity_read_part_tag(const Nx_Entity_Read* read)
{
    if (read->settings.internal_mode) return UF_PART_ask_display_part();
    return UF_PART_ask_part_tag(nx_read_opened_name(read->part_name).c_str());
}

// Needs settings, part_name and top_part filled in already, which is why set_up_entity_read calls
// it after those. A failed switch is only reported, and the read goes on with the displayed part
// it has.
void show_part_for_pmi(const Nx_Entity_Read* read)
{
    if (!read->settings.read_assy_pmi || read->top_part) return;
    const tag_t part = UF_PART_ask_part_tag(nx_read_opened_name(read->part_name).c_str());
    if (part == UF_PART_ask_display_part()) return;
    report_uf_failure("UF_PART_set_display_part to input part", UF_PART_set_display_part(part));
}

void set_up_entity_read(Nx_Entity_Read* read)
{
    read->settings = take_entity_settings();
    // facet_parameters has no initial value of its own and is filled only here, so nothing may use
    // it when create_facet is CREATE_FACET_NONE.
    if (read->settings.create_facet != CREATE_FACET_NONE) {
        report_uf_failure("UF_FACET_ask_default_parameters",
                          UF_FACET_ask_default_parameters(&read->facet_parameters));
        // The facets keep the faces they lie on, for the facetted solids' face links.
        read->facet_parameters.store_face_tags = 1;
    }
    read->fsol_type = read->settings.fsol2 ? GCO_FSOL2 : GCO_FSOL;
    read->top_part = nx_reader_state.top_part_path == read->part_name;
    show_part_for_pmi(read);
    // The counter is noted before anything is read, so the slots of this read can be told from
    // earlier ones: with 12 on entry and 20 after the loop, they are 12 to 19.
    read->first_id = *read->counter;
}

void list_unread_pmi(Nx_Entity_Read* read, tag_t tag)
{
    // The array, its length and its capacity go by address because the append may have to move and
    // grow the array.
    if (append_tag_ug(static_cast<int>(tag), &read->unread_pmi, &read->num_unread_pmi,
                      &read->unread_pmi_capacity) == 0)
        return;
    // Without the tag the naming pass would take the object for one read.
    print_error_message("Error - unable to extend the unread PMI list\n");
    // Nothing is returned to the caller, so the run status is what carries the failure out while
    // the loop continues.
    run_status.read_status = RUN_STATUS_FAILED;
}

void finish_read_entity(Nx_Entity_Read* read, const Nx_Entity_Object* object, int gco_id,
                        int zid_type, const char* kind)
{
    // Routes may pass the id of a record they did not get: -1 or an id at capacity is dropped
    // here. With a capacity of 100, ids 0 to 99 pass.
    if (gco_id < 0 || gco_id >= read->capacity) return;
    const GCO_Data& slot = read->slots[gco_id];
    // A slot with neither header nor entity was never filled, so there is nothing to finish.
    if (slot.header == nullptr && slot.entity == nullptr) return;
    finish_entity_ug(object->tag, read->slots, gco_id, read->counter, zid_type, kind,
                     object->semantic_pmi_id, object->stroked_pmi_id, object->linked_pmi_id);
}

// Serves both the failed pre-pass and the normal end. Pointers and counts are reset, so a second
// call finds nothing to free. The row counts and settings stay, which lets the entity table be
// printed afterwards.
void free_entity_read(Nx_Entity_Read* read)
{
    std::free(read->unread_pmi);
    read->unread_pmi = nullptr;
    read->num_unread_pmi = read->unread_pmi_capacity = 0;
    read->feature_list.clear();
    read->solid_ent_ids.clear();
    read->queued_bodies = 0;
}

int read_ug_gco(int capacity, GCO_Data* slots, int* num_ents, tag_t* tags, int count,
                const char* part_name)
{
    if (num_ents == nullptr) return -1;
    Nx_Entity_Read read;
    read.capacity = capacity;
    read.slots = slots;
    read.counter = num_ents;
    read.tags = tags;
    // A null list or a negative count becomes an empty list, so the later steps need no check of
    // their own.
    read.count = tags != nullptr && count > 0 ? count : 0;
    read.part_name = part_name != nullptr ? part_name : "";
    set_up_entity_read(&read);
    // The pre-pass must come before the loop, because it fills the queue by which bodies are sent
    // to the feature route. Its failure ends the call before any listed object is read.
    if (read.settings.smart && preprocess_solid_features_ug(&read) != 0) {
        free_entity_read(&read);
        return -1;
    }
    // Without slots the loop and the passes are left out, and the call returns the counter as it
    // stands.
    if (slots != nullptr) {
        read_listed_entities(&read);
        // The body queue can go only now, since the loop's solid route looks bodies up in it. The
        // unread PMI list has to last longer, until name_pmi_objects has used it.
        finish_solid_features_ug(&read);
        resolve_gdt_relations(&read);
        retire_facetted_bodies(&read);
        name_pmi_objects(&read);
        read_part_3d_views(&read);
    }
    free_entity_read(&read);
    print_entity_table(&read);
    return *num_ents;
}

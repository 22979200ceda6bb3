/*
 * Writes one slot of the model as an NX object. process_entity filters the slot, then write_entity
 * sets the display state and creation defaults, dispatches to the writer, and names and finishes
 * what was made. Display state and defaults belong to the NX session and not to the entity, so
 * both are put back afterwards.
 */
#include "nx/write/driver/process_entity.h"

#include <cstring>

#include "gco/attributes/named_attributes.h"
#include "gco/store/memory/store_memory.h"
#include "gco/store/records.h"
#include "gco/store/settings/store_settings.h"
#include "nx/write/driver/entity_appearance.h"
#include "nx/write/driver/pending_writers.h"
#include "nx/write/driver/write_wrappers.h"
#include "nx/write/prep/nx_model_prep.h"
#include "nx/write/settings/nx_write_environment.h"
#include "nx/write/settings/nx_write_run.h"
#include "nx/write/settings/nx_write_settings.h"
#include "nx/write/utilities/nx_failure_text.h"
#include "nx/write/utilities/nx_write_utilities.h"
#include "platform/nx/nx_uf.h"
#include "runtime/messages.h"
#include "runtime/settings.h"

// The identity matrix row by row, then a zero offset; used when the caller passes no transform.
const double NX_IDENTITY_TRANSFORM[12] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};

namespace {

// The header is tested before its usage is read. A skipped slot is no failure: process_entity
// gives 0 for it.
bool skipped(const GCO_Data& s)
{
    return s.he_id < 0 || s.header == nullptr || s.header->usage == GCO_USAGE_GENERATOR ||
           !entity_passes_masks(&s);
}

// The message must hold one integer format, since the NX status is printed through it. A failure
// marks the write as failed but does not stop the entity.
void set_display_state(int state, const char* message)
{
    const int s = UF_DRAW_set_display_state(state);
    if (s == 0) return;
    print_error_message(message, s);
    run_status.write_status = RUN_STATUS_FAILED;
}

void print_processing_line(const GCO_Data& s, int id, const char* name)
{
    const GCO_Header& h = *s.header;
    print_write_message("INFO : Processing Gco id %d %s %d type %d realm %c id %d layer %d ", id,
                        source_id_label, s.he_id, h.entity_type, h.realm, h.realm_id,
                        h.layer_number);
    if (name != nullptr && nx_write_environment.debug)
        print_message_continuation("INFO : TAGname %s (len=%d)", name,
                                   static_cast<int>(std::strlen(name)));
    print_message_continuation("\n");
}

// A failed save is only a debug message and does not change the entity's result.
void save_after_entity()
{
    if (nx_write_environment.debug) print_debug_message("INFO : Entity processed - saving...\n");
    const int s = UF_PART_save();
    if (s != 0) print_debug_message("Error in UF_PART_save - %d\n", s);
}

int write_entity(const char* part_name, GCO_Data* slots, int count, int id, double scale,
                 const double* transform)
{
    GCO_Data& s = slots[id];
    char* name = dup_tag_attribute(slots, id);
    print_processing_line(s, id, name);
    // Entities of the drawing realm need the drawing state, but a drawing entity itself is made in
    // the modelling state.
    const int state = s.header->realm == GCO_REALM_DRAWING && s.header->entity_type != GCO_DRAWING
                          ? NX_DISPLAY_STATE_DRAWING
                          : NX_DISPLAY_STATE_MODELLING;
    set_display_state(state, "Error in setting drawing/modelling mode- %d\n");
    // Must come before the dispatch so that the new object is made under these defaults. They are
    // restored below whether or not the writer succeeded.
    Nx_Creation_Defaults defaults = apply_layer_tables(slots, id);
    Nx_Wrapped w = dispatch_entity(part_name, slots, count, id, scale, transform);
    // Both tests are needed: a writer may give 0 without delivering an object, and then there is
    // nothing to count, tag or finish.
    if (w.result == 0 && w.tag != NULL_TAG) {
        ++nx_write_run.objects_written;
        s.tg_id = static_cast<int32_t>(w.tag);
        // A name chosen by the writer wins over the slot's tag name, which may be null. The tag
        // name is freed only after its last use here.
        const char* own = w.has_own_name ? w.own_name.c_str() : name;
        finish_new_object(slots, count, id, &w.tag, own, w.owns_appearance, &defaults);
    }
    restore_creation_defaults(&defaults);
    report_entity_write_ug(id, w.tag, w.result, w.type_text);
    gco_free(name);
    return w.result;
}

} // namespace

int process_entity(const char* part_name, GCO_Data* slots, int count, int id, double scale,
                   const double transform[12])
{
    const bool trace = nx_write_settings.dev_debug != 0;
    if (trace) print_info_message("DEBG : Begin process_entity\n");
    int result = 0;
    if (slots != nullptr && id >= 0 && id < count && !skipped(slots[id]))
        result = write_entity(part_name, slots, count, id, scale,
                              transform != nullptr ? transform : NX_IDENTITY_TRANSFORM);
    // Runs for skipped slots too, so every call leaves the session in the modelling state.
    set_display_state(NX_DISPLAY_STATE_MODELLING, "Error in setting modelling mode- %d\n");
    if (nx_write_settings.nx_extra_save != 0) save_after_entity();
    if (trace) print_info_message("DEBG : End process_entity [%d]\n", result);
    return result;
}

// A query that fails counts as attribute not found. The name is looked up for the debug line only,
// so an error there still gives 1.
int is_pt_assoc_dim_ug(tag_t tag)
{
    int found = 0;
    if (UF_ATTR_find_attribute(tag, UF_ATTR_null, NX_PT_ASSOC_TITLE, &found) != 0 || found == 0)
        return 0;
    if (nx_write_environment.debug) {
        char name[UF_OBJ_NAME_BUFSIZE] = "";
        const int s = UF_OBJ_ask_name(tag, name);
        if (s == 0)
            print_debug_message("Dim Tag %d, name '%s' is a PT_ASSOC dim\n", static_cast<int>(tag),
                                name);
        else
            print_debug_message("Error %d trying to obtain Pt name\n", s);
    }
    return 1;
}

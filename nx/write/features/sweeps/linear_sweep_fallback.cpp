// When the extrusions give no solid: sheets deleted and the profile extruded again without its
// sketch, then for a profile of pcurves alone the primitive written as a B-rep solid from its
// pcurves as the model holds them.
#include "gco/store/curve_records.h"
#include "gco/store/gco_block.h"
#include "gco/store/gco_header.h"
#include "nx/write/bodies/solid_writer.h"
#include "nx/write/features/sweeps/linear_sweep_steps.h"
#include "nx/write/utilities/nx_write_utilities.h"
#include "platform/nx/nx_uf.h"
#include "runtime/messages.h"

namespace {

// The usage letter under which the solid writer writes a slot (it passes over others).
constexpr char SWEEP_WRITE_USAGE = 'n';

// The curves the given-up sketch held: they are made again, so these go (NX may have deleted
// them with the sketch already).
void delete_profile_curves(Linear_Sweep& s)
{
    for (tag_t curve : s.curve_tags)
        if (UF_OBJ_ask_status(curve) == UF_OBJ_ALIVE)
            report_uf_failure("Failure to delete curve for extruded feature",
                              UF_OBJ_delete_object(curve));
    s.curve_tags.clear();
    s.tag_runs.clear();
}

} // namespace

bool retry_after_sheets(Linear_Sweep& s)
{
    if (!s.objects.empty() || s.features.empty()) return false;
    print_error_message("ERROR : Sheet body created as Extruded Feature\n");
    delete_sweep_features(s, "Failure to delete sheet body extruded feature");
    fail_sweep_write();
    if (s.sketch != NULL_TAG && !s.sketch_given_up) {
        print_info_message("INFO : Removing sketch and retrying\n");
        report_uf_failure("Failure to delete sketch for extruded feature",
                          UF_OBJ_delete_object(s.sketch));
        s.sketch = NULL_TAG;
        s.sketch_given_up = true;
        delete_profile_curves(s);
        return true;
    }
    if (s.all_pcurve)
        print_error_message("ERROR : Parasolid processing will be used for this feature\n");
    return false;
}

void restore_profile_pcurves(Linear_Sweep& s)
{
    for (Kept_Pcurve& kept : s.pcurves) {
        GCO_Data& slot = s.slots[kept.id];
        if (slot.header->entity_type == GCO_PCURVE) {
            // The mending kept the pcurve (its ends perhaps moved): the slot's record stands.
            free_pcurve(&kept.copy);
            continue;
        }
        free_gco_entity(s.slots, kept.id);
        slot.header->entity_type = GCO_PCURVE;
        slot.entity = kept.copy;
        kept.copy = nullptr;
    }
    s.pcurves.clear();
}

int write_sweep_brep(Linear_Sweep& s)
{
    restore_profile_pcurves(s);
    GCO_Header* header = s.slots[s.id].header;
    const char usage = header->usage;
    header->usage = SWEEP_WRITE_USAGE;
    tag_t body = NULL_TAG;
    int status = wr_solid_ug(s.slots, *s.entity_count, s.id, &body);
    header->usage = usage;
    if (status == 0 && body == NULL_TAG) status = -1;
    if (status != 0) return status;
    s.objects.assign(1, body);
    print_info_message("INFO : Linear sweep solid successfully created via Parasolid\n");
    return 0;
}

void blank_profile_curves(const Linear_Sweep& s)
{
    for (tag_t curve : s.curve_tags)
        if (UF_OBJ_ask_status(curve) == UF_OBJ_ALIVE)
            report_uf_failure("Failure to blank extruded feature curve",
                              UF_OBJ_set_blank_status(curve, UF_OBJ_BLANKED));
}

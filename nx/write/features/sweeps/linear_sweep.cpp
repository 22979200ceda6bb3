// The linear sweep writer: a prism primitive extruded once per contour solid, up to the other
// operand's faces (taking the operation's Boolean over), past trimming objects that then split
// it, or between its own lengths; retried along a fixed ladder and written as a B-rep solid
// when NX gives no solid of a profile of pcurves. The operation's code, the pcurves of the
// profile and the primitive's usage are given back on every path; the record is never changed.
#include <cstdlib>

#include "gco/features/feature_slots.h"
#include "gco/store/feature_records.h"
#include "gco/store/gco_header.h"
#include "nx/write/features/sweeps.h"
#include "nx/write/features/sweeps/linear_sweep_steps.h"
#include "nx/write/settings/nx_write_settings.h"
#include "runtime/messages.h"
#include "runtime/settings.h"

namespace {

// The prism record of slot id; null when the slot holds none (or no contour).
GCO_Plswp* linear_sweep_record(GCO_Data* slots, int entity_count, int id)
{
    const auto* psol = feature_record<const GCO_Psol>(slots, entity_count, id, GCO_PSOL);
    if (psol == nullptr || psol->prim_type != PSOL_PRISM || psol->prim.plswp == nullptr)
        return nullptr;
    return psol->prim.plswp->contour != nullptr ? psol->prim.plswp : nullptr;
}

// Limits, trim faces, lengths, the mended profile and the first texts. 0 or -1 (reported).
int prepare_sweep(Linear_Sweep& s)
{
    find_sweep_limits(s);
    read_trim_bodies(s);
    select_sweep_trim_faces(s);
    orient_sweep_lengths(s);
    if (gather_profile_curves(s) != 0 || prepare_profile_curves(s) != 0) return -1;
    return make_first_texts(s);
}

// The extrusions, made again from bare curves once when a sketch gave sheets. 0 with objects;
// -1 with *ended when the curves could not be made; else the last failure's status (or -1).
int extrude_sweep(Linear_Sweep& s, bool* ended)
{
    for (;;) {
        if (s.make_curves && create_profile_curves(s) != 0) {
            *ended = true;
            return -1;
        }
        run_extrusion_attempts(s);
        keep_solid_features(s);
        if (!retry_after_sheets(s)) break;
    }
    if (!s.objects.empty()) return 0;
    return s.failure != 0 ? s.failure : -1;
}

// Phases 2 and 3: the extrusions or the B-rep route, then the curves blanked and the splits.
int build_sweep(Linear_Sweep& s)
{
    bool ended = false;
    int status = extrude_sweep(s, &ended);
    if (status != 0 && !ended && s.all_pcurve) status = write_sweep_brep(s);
    if (status != 0) fail_sweep_write();
    blank_profile_curves(s);
    // Without extrusion bodies there is nothing to split: a B-rep solid is built to the record's
    // own limits already.
    if (status != 0 || s.bodies.empty()) {
        blank_trim_objects(s);
        return status;
    }
    status = split_by_trim_objects(s);
    // An extrusion that was not cut stands past its limits: no result.
    if (status != 0) fail_sweep_write();
    return status;
}

// The operation keeps the Boolean unless a trimmed extrusion took it over; the pcurves back.
void settle_sweep(Linear_Sweep& s, int status)
{
    const bool took_boolean =
        status == 0 && s.face_trim && s.sign != UF_NULLSIGN && !s.bodies.empty();
    if (!took_boolean) s.record->operation = s.operation;
    restore_profile_pcurves(s);
    free_extrusion_texts(s.first);
    free_extrusion_texts(s.later);
}

int hand_out(const Linear_Sweep& s, int* count, tag_t** tags)
{
    *tags = static_cast<tag_t*>(std::malloc(s.objects.size() * sizeof(tag_t)));
    if (*tags == nullptr) return print_error_return("ERROR : out of memory for extruded solids\n");
    for (size_t i = 0; i < s.objects.size(); ++i) (*tags)[i] = s.objects[i];
    *count = static_cast<int>(s.objects.size());
    return 0;
}

} // namespace

bool sweep_diags()
{
    return nx_write_settings.feat_diags != 0;
}

void fail_sweep_write()
{
    run_status.write_status = RUN_STATUS_FAILED;
}

int wr_linear_sweep_ug(GCO_Data* slots, int* entity_count, int id, Csg_Operation_Record* record,
                       int operand, int* count, tag_t** tags)
{
    if (count == nullptr || tags == nullptr) return -1;
    *count = 0;
    *tags = nullptr;
    GCO_Plswp* sweep =
        entity_count != nullptr ? linear_sweep_record(slots, *entity_count, id) : nullptr;
    if (sweep == nullptr || record == nullptr || (operand != 0 && operand != 1)) {
        print_error_message("ERROR : gco id %d is not a linear sweep operand\n", id);
        fail_sweep_write();
        return -1;
    }
    Linear_Sweep s;
    s.slots = slots;
    s.entity_count = entity_count;
    s.id = id;
    s.record = record;
    s.operand = operand;
    s.sweep = sweep;
    s.operation = record->operation;

    // Phase 1: limits, trim faces, lengths, profile and texts.
    int status = prepare_sweep(s);
    // Phases 2 and 3: the extrusions (or the B-rep solid) and their splits.
    if (status == 0) status = build_sweep(s);
    settle_sweep(s, status);
    return status == 0 ? hand_out(s, count, tags) : status;
}

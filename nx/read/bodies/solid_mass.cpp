// The validation properties (MPROPS) of the design and the details a part read gives: NX's
// mass properties of the part's solid bodies, and for a detail that places others through
// dittos the sums over its own solids and dittos.
#include "nx/read/bodies/solid_mass.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "gco/attributes/named_attributes_more.h"
#include "gco/attributes/transform_attributes.h"
#include "gco/store/gco_block.h"
#include "gco/store/gco_header.h"
#include "gco/store/structure_records.h"
#include "nx/read/reader_environment.h"
#include "nx/write/bodies/mass_properties.h"
#include "nx/write/bodies/mass_properties/mass_property_steps.h"
#include "nx/write/utilities/nx_write_utilities.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_reading.h"
#include "platform/nx/nx_uf_refsets.h"
#include "runtime/messages.h"
#include "runtime/settings.h"
#include "store_ops/transforms/mass_properties.h"

namespace {

// Gets volume, area and centre of a part's solid bodies from NX and stores them as MPROPS on a
// design or detail. The driver is apply_detail_valprops: it switches to an absolute work
// coordinate system, collects and filters the bodies, has compute_mass_props_ug measure them, and
// for a detail lets sum_detail replace that result when dittos are present. The order matters,
// since sum_detail runs last and its values win. Valprops_Run carries the body list and the
// changed session state from enter_absolute to leave_run. The two sum functions at the end work on
// the gco block and pass their values through a Mass_Properties.
constexpr int BODY_LIST_STEP = 50;
constexpr double FIRST_ACCURACY = 1.0;
constexpr double RETRY_ACCURACY = 0.95;
constexpr double NOTHING_FOUND = 1e-11;
// Compared with the difference on each axis, not with the distance between the centres: 0.0008 off
// on all three axes is a distance of about 0.0014 and still counts as agreement.
constexpr double GROUP_CENTRE_TOLERANCE = 0.001;

// Safe to call with an unchecked id from an entity list: a negative id, one past num_ents or an
// empty slot gives false. A true answer covers the header; callers still test the entity pointer.
bool slot_type_is(const GCO_Block* b, int id, int type)
{
    return b != nullptr && b->gco_data != nullptr && id >= 0 && id < b->num_ents &&
           b->gco_data[id].header != nullptr && b->gco_data[id].header->entity_type == type;
}

// The format has to hold exactly five floating-point conversions, as the values go through
// variable arguments.
void log_five(const char* format, const double* v)
{
    print_debug_message(format, v[0], v[1], v[2], v[3], v[4]);
}

// What the run changed and puts back on every way out: the debug channel, the work coordinate
// system, the temporary absolute one.
struct Valprops_Run {
    int debug_was = 0;
    tag_t old_wcs = NULL_TAG;
    tag_t absolute = NULL_TAG;
    // Set once the switch has succeeded. It is separate from absolute because the temporary system
    // can exist without having become the work one; it must then be deleted, but there is nothing
    // to switch back.
    bool wcs_changed = false;
    // Heap list owned by the run, allocated with malloc and released with free in leave_run.
    tag_t* bodies = nullptr;
    int count = 0;
    int capacity = 0;
};

void log_current_wcs(tag_t wcs)
{
    tag_t matrix = NULL_TAG;
    double origin[3] = {0, 0, 0}, m[9] = {0, 0, 0, 0, 0, 0, 0, 0, 0};
    if (UF_CSYS_ask_csys_info(wcs, &matrix, origin) != 0 ||
        UF_CSYS_ask_matrix_values(matrix, m) != 0)
        return;
    print_debug_message("INFO : Current Csys Org = %f %f %f\n", origin[0], origin[1], origin[2]);
    print_debug_message("INFO : Current Csys Matrix = %f %f %f\n", m[0], m[1], m[2]);
    print_debug_message("INFO :                       %f %f %f\n", m[3], m[4], m[5]);
    print_debug_message("INFO :                       %f %f %f\n", m[6], m[7], m[8]);
}

// The absolute system made the work one; a failure leaves the work one as it was.
void enter_absolute(Valprops_Run* run)
{
    int status = UF_CSYS_ask_wcs(&run->old_wcs);
    if (status != 0) {
        report_uf_failure("calling UF_CSYS_ask_wcs", status);
        return; // nothing to put back: the requests run in whatever system is current
    }
    if (nx_reader_environment.debug) log_current_wcs(run->old_wcs);
    const double identity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1}, zero[3] = {0, 0, 0};
    tag_t matrix = NULL_TAG;
    status = UF_CSYS_create_matrix(identity, &matrix);
    // The coordinate system is built on the matrix object, so the matrix has to be made first; a
    // failure of either is reported by the one message below.
    if (status == 0) status = UF_CSYS_create_csys(zero, matrix, &run->absolute);
    if (status != 0) {
        report_uf_failure("calling UF_CSYS_create_csys", status);
        return;
    }
    // When this fails, run->absolute stays set, so leave_run still deletes the unused system.
    status = UF_CSYS_set_wcs(run->absolute);
    if (status != 0) report_uf_failure("calling UF_CSYS_set_wcs", status);
    run->wcs_changed = status == 0;
}

// Copes with a run that stopped at any stage: a null list, an unchanged work system and a missing
// temporary one are each passed over.
void leave_run(Valprops_Run* run)
{
    std::free(run->bodies);
    run->bodies = nullptr;
    // The old work system goes back before the temporary one is deleted, because until then the
    // object to delete is the one in use.
    if (run->wcs_changed) {
        const int status = UF_CSYS_set_wcs(run->old_wcs);
        if (status != 0) report_uf_failure("calling UF_CSYS_set_wcs", status);
    }
    if (run->absolute != NULL_TAG) {
        const int status = UF_OBJ_delete_object(run->absolute);
        if (status != 0) report_uf_failure("calling UF_OBJ_delete_object", status);
    }
    // Restored last, so that the steps above still log under the run's own setting.
    progress_log.debug_on = run->debug_was;
}

bool holds_ditto(const GCO_Block* block, int detail_id)
{
    if (!slot_type_is(block, detail_id, GCO_DETAIL)) return false;
    const auto* d = static_cast<const GCO_Detail*>(block->gco_data[detail_id].entity);
    for (int i = 0; d != nullptr && d->ents != nullptr && i < d->num_ents; ++i)
        if (slot_type_is(block, d->ents[i], GCO_DITTO)) return true;
    return false;
}

// A detail's own solids and dittos summed; with a ditto the sums become its MPROPS.
void sum_detail(GCO_Block* block, int id)
{
    print_debug_message("apply_detail_valprops detail %d  check properties\n", id);
    // Must start at zero: sum_detail_mprops adds to the values it is handed.
    double sums[GCO_MPROPS_VALUES] = {0, 0, 0, 0, 0};
    const double identity[12] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};
    sum_detail_mprops(block, id, sums, MASS_SUM_WITH_DITTOS, identity);
    log_five("             %f, %f,  %f, %f, %f\n", sums);
    print_debug_message("apply_detail_valprops detail %d  end\n", id);
    // Without a ditto the sums are just logged, and the MPROPS that compute_mass_props_ug put on
    // the detail stand.
    if (!holds_ditto(block, id)) return;
    // The former values serve the message alone; a detail that has no MPROPS yet skips it and gets
    // the sums all the same.
    double old[GCO_MPROPS_VALUES] = {0, 0, 0, 0, 0};
    if (get_mprops_attribute_part(block->gco_data, id, old) == 0)
        for (int k = 0; k < 3; ++k)
            print_info_message("Reset props from %f to %f\n", old[MASS_CENTRE + k],
                               sums[MASS_CENTRE + k]);
    set_mass_property_attribute(block->gco_data, id, sums, GCO_MPROPS_VALUES);
}

} // namespace

int apply_detail_valprops(tag_t part, GCO_Block* block, int gco_id, int mode, const tag_t* bodies)
{
    // Returns before anything is changed, so this exit needs no leave_run; each later one does.
    if (block == nullptr || block->gco_data == nullptr || gco_id < 0 || gco_id >= block->num_ents ||
        block->gco_data[gco_id].header == nullptr)
        return -1;
    Valprops_Run run;
    run.debug_was = progress_log.debug_on;
    progress_log.debug_on = 1;
    run.capacity = BODY_LIST_STEP;
    run.bodies = static_cast<tag_t*>(std::malloc(BODY_LIST_STEP * sizeof(tag_t)));
    if (run.bodies == nullptr) {
        memory_shortage_flag = 1;
        print_warn_message("Warning - Unable to process Val Props due to memory loss\n");
        // At this point the coordinate system is untouched and the list is null, so this just puts
        // the debug channel back.
        leave_run(&run);
        return -1;
    }
    enter_absolute(&run);
    // The list and its capacity go in by address, so the list may be another block afterwards;
    // read it through run.bodies and keep no earlier copy of the pointer.
    int status =
        collect_solid_bodies_ug(part, &run.count, &run.bodies, &run.capacity, mode, bodies);
    if (status == 0) filter_visible_solids_ug(part, &run.count, run.bodies, mode);
    // With no body left the request is skipped and the status stays 0; a detail still reaches
    // sum_detail, which can give it MPROPS from its dittos.
    if (status == 0 && run.count > 0)
        status = compute_mass_props_ug(block, gco_id, run.count, run.bodies);
    // Reached whatever the status is, so a detail with dittos gets its sums even after the NX
    // requests failed. For a design this is no more than a log line.
    if (slot_type_is(block, gco_id, GCO_DESIGN))
        print_debug_message("apply_detail_valprops design %d  check properties\n", gco_id);
    else if (slot_type_is(block, gco_id, GCO_DETAIL))
        sum_detail(block, gco_id);
    leave_run(&run);
    return status;
}

// Packs the list in place, keeping its order. A body list given by the caller (mode other than -1)
// is left alone, and when the view cannot be asked the list stays whole.
int filter_visible_solids_ug(tag_t part, int* count, tag_t* bodies, int mode)
{
    if (mode != -1 || count == nullptr || bodies == nullptr) return 0;
    tag_t view = NULL_TAG;
    int n_visible = 0, n_clipped = 0;
    tag_t *visible = nullptr, *clipped = nullptr;
    if (UF_VIEW_ask_work_view(&view) != 0 ||
        UF_VIEW_ask_visible_objects(view, &n_visible, &visible, &n_clipped, &clipped) != 0)
        return 0;
    print_debug_message("Number visible %d  Number clipped %d\n", n_visible, n_clipped);
    int kept = 0;
    for (int i = 0; i < *count; ++i) {
        tag_t owner = NULL_TAG;
        // The visibility test applies to bodies owned by this part. One owned by another part, or
        // whose owner cannot be found, is kept without the test.
        const bool ours = UF_OBJ_ask_owning_part(bodies[i], &owner) == 0 && owner == part;
        if (ours && std::find(visible, visible + n_visible, bodies[i]) == visible + n_visible) {
            print_debug_message(
                "Solid %d removed from mass props calc list : not visible in work view\n",
                bodies[i]);
            continue;
        }
        // kept is never ahead of i, so no unread entry is overwritten. With A, B, C and B not
        // visible, A stays at 0, C moves to 1 and the count becomes 2.
        bodies[kept++] = bodies[i];
    }
    *count = kept;
    // NX allocated both arrays, so they go back through UF_free and not std::free.
    UF_free(visible);
    UF_free(clipped);
    return 0;
}

namespace {

// One body alone, in the model's units; false when the request failed.
bool ask_body(tag_t body, double accuracy, const Mass_Units& units, Mass_Properties* m,
              Mass_Answer* answer)
{
    return ask_mass_properties(&body, 1, accuracy, units, m, answer) == 0;
}

// Judges the raw NX answer, and all five values have to be near zero together. A centroid at the
// origin alone proves nothing: a body centred there has x and y of 0 but a real area and volume.
bool nothing_found(const Mass_Answer& a)
{
    const double* r = a.raw;
    return std::fabs(r[NX_MASS_AREA]) < NOTHING_FOUND &&
           std::fabs(r[NX_MASS_VOLUME]) < NOTHING_FOUND &&
           std::fabs(r[NX_MASS_MASS]) < NOTHING_FOUND &&
           std::fabs(r[NX_MASS_CENTROID]) < NOTHING_FOUND &&
           std::fabs(r[NX_MASS_CENTROID + 1]) < NOTHING_FOUND;
}

// The detail's brep solid read from this body gives the values it carries; false without one.
bool values_of_read_solid(const GCO_Block* block, int detail_id, tag_t body, Mass_Properties* m)
{
    if (!slot_type_is(block, detail_id, GCO_DETAIL)) return false;
    const auto* d = static_cast<const GCO_Detail*>(block->gco_data[detail_id].entity);
    for (int i = 0; d != nullptr && d->ents != nullptr && i < d->num_ents; ++i) {
        const int id = d->ents[i];
        if (!slot_type_is(block, id, GCO_BREP) || block->gco_data[id].he_id != (int32_t)body)
            continue;
        if (get_mprops_attribute(block->gco_data, id, m->values) == 0) {
            print_debug_message(" : reset from solid properties\n");
            return true;
        }
    }
    return false;
}

// The body's values, asked again at a lower accuracy when NX found nothing; false: left out
// (the request failed) or *failed set (no values could be found).
bool body_values(const GCO_Block* block, int id, tag_t body, const Mass_Units& units,
                 Mass_Properties* m, bool* failed)
{
    Mass_Answer first;
    const int status = ask_mass_properties(&body, 1, FIRST_ACCURACY, units, m, &first);
    if (status != 0) {
        print_debug_message("     solid %d, error %d\n", body, status);
        return false;
    }
    if (!nothing_found(first)) return true;
    Mass_Properties again;
    Mass_Answer second;
    if (ask_body(body, RETRY_ACCURACY, units, &again, &second) && !nothing_found(second)) {
        const double z = m->values[MASS_CENTRE + 2];
        *m = again;
        m->values[MASS_CENTRE + 2] = z;
        print_debug_message("Reduced accuracy values\n");
        return true;
    }
    print_debug_message("Reduced accuracy value calc failed\n");
    if (!values_of_read_solid(block, id, body, m)) *failed = true;
    return true;
}

} // namespace

// Measures the bodies as one group and again one by one, then stores the group's values unless the
// two centres disagree. Any group request that fails ends it before an attribute is written.
int compute_mass_props_ug(GCO_Block* block, int gco_id, int count, const tag_t* bodies)
{
    if (block == nullptr || block->gco_data == nullptr || gco_id < 0 || gco_id >= block->num_ents ||
        bodies == nullptr || count < 1)
        return -1;
    print_info_message("Apply mass props\n");
    const Mass_Units units = mass_units();
    Mass_Properties group;
    Mass_Answer answer;
    int status = ask_mass_properties(bodies, count, FIRST_ACCURACY, units, &group, &answer);
    if (status != 0) return status;
    const double* g = group.values;
    print_debug_message("For gco id %d, with %d solids, %f, %f,    %f, %f, %f\n", gco_id, count,
                        g[0], g[1], g[2], g[3], g[4]);
    Mass_Properties summed;
    double moment[3] = {0, 0, 0};
    bool failed = false;
    for (int i = 0; i < count; ++i) {
        Mass_Properties m;
        if (!body_values(block, gco_id, bodies[i], units, &m, &failed)) continue;
        const double* v = m.values;
        print_debug_message("     solid %d,  %10d     %f, %f,    %f, %f, %f\n", i, bodies[i], v[0],
                            v[1], v[2], v[3], v[4]);
        summed.values[MASS_VOLUME] += v[MASS_VOLUME];
        summed.values[MASS_AREA] += v[MASS_AREA];
        // Centres cannot be added directly, so each is weighted by its volume. Volumes 2 and 6
        // with x at 1 and 5 give a moment of 32, and 32 / 8 puts the common x at 4.
        for (int k = 0; k < 3; ++k) moment[k] += v[MASS_VOLUME] * v[MASS_CENTRE + k];
    }
    const double volume = summed.values[MASS_VOLUME];
    // A single body keeps the group answer, and the volume test also guards the division below.
    if (count > 1 && volume > 0) {
        for (int k = 0; k < 3; ++k) summed.values[MASS_CENTRE + k] = moment[k] / volume;
        log_five("     all solids individual     %f, %f,    %f, %f, %f\n", summed.values);
        log_five("     all solids as group       %f, %f,    %f, %f, %f\n", group.values);
        double d2 = 0;
        bool apart = false;
        for (int k = 0; k < 3; ++k) {
            const double d = summed.values[MASS_CENTRE + k] - group.values[MASS_CENTRE + k];
            d2 += d * d;
            apart = apart || std::fabs(d) > GROUP_CENTRE_TOLERANCE;
        }
        // A body without usable values would distort the sums, so with failed set the group answer
        // stays even when the centres are apart.
        if (apart && !failed) {
            print_info_message(" replace solids as group because err = %f\n", std::sqrt(d2));
            // Volume and area are replaced along with the centre, so the stored five values come
            // from one source.
            group = summed;
        }
    }
    if (set_mass_property_attribute(block->gco_data, gco_id, group.values, GCO_MPROPS_VALUES) != 0)
        status = -1;
    return status;
}

// Adds to what props already holds, so the caller sets the starting values. The values are copied
// back whatever the status is, and the transform is not read.
int sum_detail_mprops(GCO_Block* block, int detail_id, double props[5], int mode, const double*)
{
    if (block == nullptr || props == nullptr) return -1;
    Mass_Properties p;
    std::copy(props, props + GCO_MPROPS_VALUES, p.values);
    const int status = sum_detail_solid_props(block->gco_data, block->num_ents, detail_id,
                                              GCO_ATTR_MPROPS_CODE, &p, mode);
    std::copy(p.values, p.values + GCO_MPROPS_VALUES, props);
    return status;
}

// Unlike sum_detail_mprops this overwrites props: what it held before plays no part. The mode and
// the transform are not read.
int sum_ditto_mprops(GCO_Block* block, int ditto_id, double props[5], int, const double*)
{
    if (block == nullptr || props == nullptr) return -1;
    Mass_Properties p;
    const int status =
        ditto_solid_props(block->gco_data, block->num_ents, ditto_id, GCO_ATTR_MPROPS_CODE, &p);
    std::copy(p.values, p.values + GCO_MPROPS_VALUES, props);
    return status;
}

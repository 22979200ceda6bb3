// The end of a CSG solid's write: the result named, coloured and checked, or replaced by the
// solid's back-up B-rep solids; the working lists released.
#include <cstdio>
#include <cstdlib>
#include <set>
#include <vector>

#include "gco/attributes/colour_attributes.h"
#include "gco/attributes/named_attributes.h"
#include "gco/store/csg_records.h"
#include "gco/store/gco_header.h"
#include "nx/write/bodies/mass_properties.h"
#include "nx/write/bodies/solid_writer.h"
#include "nx/write/features/csg/csg_solid_steps.h"
#include "nx/write/settings/nx_write_settings.h"
#include "nx/write/utilities/nx_write_utilities.h"
#include "parasolid/bridge/readback_settings.h"
#include "runtime/messages.h"
#include "runtime/settings.h"
#include "runtime/solid_summary.h"

namespace {

// Room for a sanitised name and its "#<body>" ending.
constexpr size_t BODY_NAME_SIZE = NX_SANITISED_NAME_MAX + 16;

// Reads the colour once from the solid's attributes and gives it to each body. When
// get_colour_attribute returns non-zero, the bodies keep the colour they already have.
void colour_bodies(const Csg_Solid_Write& w, int count, const tag_t* tags)
{
    int kind = 0, colour = 0;
    if (get_colour_attribute(w.slots, w.id, &kind, &colour) != 0) return;
    // A kind other than NX's own is translated first, in place, because UF_OBJ_set_color expects
    // an NX colour number.
    if (kind != NX_COLOUR_KIND_NX) map_catia_colour(kind, colour, &colour);
    for (int j = 0; j < count; ++j) UF_OBJ_set_color(tags[j], colour);
}

// Body 0 takes the TAG name, body j the name and "#j"; a refused or empty name gives "ENT<tag>".
void name_bodies(const Csg_Solid_Write& w, int count, const tag_t* tags)
{
    // The copy belongs to this function: sanitise_name edits it in place and it is freed at the
    // end. Three bodies of a solid tagged BOX become BOX, BOX#1 and BOX#2.
    char* tag = dup_tag_attribute(w.slots, w.id);
    if (tag == nullptr) return;
    sanitise_name(tag);
    for (int j = 0; j < count; ++j) {
        char name[BODY_NAME_SIZE];
        if (j == 0)
            std::snprintf(name, sizeof name, "%s", tag);
        else
            std::snprintf(name, sizeof name, "%s#%d", tag, j);
        // The empty test comes first, so an empty tag goes straight to the ENT name without asking
        // NX.
        if (tag[0] == '\0' || UF_OBJ_set_name(tags[j], name) != 0) set_ent_name_ug(tags[j]);
    }
    std::free(tag);
}

// Depends on the global mprops switch, which finish_csg_result must restore before calling. When
// the switch is off or the check fails, w.deviations keeps its -1 values, which mean not computed.
void check_mass_properties(Csg_Solid_Write& w, int count, const tag_t* tags)
{
    if (mprops != MPROPS_ON) return;
    double deviation[5] = {0, 0, 0, 0, 0};
    double centroid = 0.0;
    if (check_mass_props_ug(w.slots, w.entity_count, w.id, count, tags, deviation, &centroid) != 0)
        return;
    // Volume and area are picked out of the five deviations by index; the centroid comes back
    // through its own argument.
    w.deviations[0] = deviation[MASS_VOLUME];
    w.deviations[1] = deviation[MASS_AREA];
    w.deviations[2] = centroid;
}

// Every object the solid's operands and operations left, once, the latest first.
std::vector<tag_t> partial_objects(const Csg_Solid_Write& w)
{
    std::vector<tag_t> all;
    // The index runs over results but also reads records and result_counts, so the three vectors
    // must stay parallel, with one entry for each operation.
    for (size_t i = 0; i < w.results.size(); ++i) {
        const Csg_Operation_Record& r = w.records[i];
        for (int k = 0; k < 2; ++k) {
            int n = 0;
            // A negative operand refers to an earlier operation's results list, whose objects are
            // collected through results below, so just positive operands have their lists read
            // here.
            if (r.operands[k] <= 0 || r.body_lists[k] == nullptr ||
                UF_MODL_ask_list_count(r.body_lists[k], &n) != 0)
                continue;
            for (int j = 0; j < n; ++j) {
                tag_t t = NULL_TAG;
                if (UF_MODL_ask_list_item(r.body_lists[k], j, &t) == 0) all.push_back(t);
            }
        }
        for (int j = 0; w.results[i] != nullptr && j < w.result_counts[i]; ++j)
            all.push_back(w.results[i][j]);
    }
    std::vector<tag_t> out;
    std::set<tag_t> seen;
    // Walking backwards puts later operations first, and the set drops repeats. Collected tags 11,
    // 12, 11, 20 come out as 20, 11, 12.
    for (auto t = all.rbegin(); t != all.rend(); ++t)
        if (*t != NULL_TAG && seen.insert(*t).second) out.push_back(*t);
    return out;
}

// The partial result would stand beside the back-ups that replace it.
void delete_partial_result(const Csg_Solid_Write& w, int* count, tag_t** tags)
{
    for (tag_t t : partial_objects(w)) {
        // Some of the collected tags may no longer be alive, for instance a body consumed by a
        // later operation, so the status is asked before each delete. A failed delete is reported
        // and the loop goes on.
        if (UF_OBJ_ask_status(t) != UF_OBJ_ALIVE) continue;
        report_uf_failure("Failure to delete partial CSG body", UF_OBJ_delete_object(t));
    }
    *count = 0;
    *tags = nullptr;
}

} // namespace

void finish_csg_result(Csg_Solid_Write& w, int saved_mprops, int* count, tag_t** tags)
{
    // With last_kept at -1 the caller's count and tags are left as they came in. Otherwise *tags
    // points at the array held in w.results and is not a copy, which is why release_csg_write must
    // be told which array to spare.
    if (w.last_kept >= 0) {
        *count = w.result_counts[static_cast<size_t>(w.last_kept)];
        *tags = w.results[static_cast<size_t>(w.last_kept)];
    }
    if (!w.failed) {
        // Needs w.summary to be a real index by now, since its starting value of -1 would turn
        // into a huge one in the cast.
        solid_outcomes.csgs[static_cast<size_t>(w.summary)].success = 1;
        colour_bodies(w, *count, *tags);
        name_bodies(w, *count, *tags);
        // Restored before the check because check_mass_properties returns at once unless mprops is
        // MPROPS_ON.
        mprops = saved_mprops;
        check_mass_properties(w, *count, *tags);
        return;
    }
    // The run is still marked as failed, but clearing w.failed makes fall_back_to_backups return
    // at once, so the partial result survives. A list failure skips this and stays pending.
    if (nx_write_settings.filefail != 0 && !w.list_failure) {
        run_status.write_status = RUN_STATUS_FAILED;
        w.failed = false;
        w.status = 0;
    }
}

void fall_back_to_backups(Csg_Solid_Write& w, int* count, tag_t** tags)
{
    // Must run after finish_csg_result, which may clear the failure. Without back-ups the partial
    // result is left in place and not deleted.
    if (!w.failed || w.csol->num_breps < 1 || w.csol->brep_ids == nullptr) return;
    print_debug_message("<FEAT> : CSG processing has failed...... \n");
    print_debug_message("<FEAT> : BREP processing beginning...... \n");
    delete_partial_result(w, count, tags);
    for (int b = 0; b < w.csol->num_breps; ++b) {
        const int id = w.csol->brep_ids[b];
        if (id < 0 || id >= w.entity_count || w.slots[id].header == nullptr) {
            print_error_message("ERROR : back-up B-rep solid gco id %d is not in the model\n", id);
            continue;
        }
        // The usage letter is switched just for the duration of the write and then put back, so
        // the back-up stays out of the driver's own walk. The new tag is not added to *count or
        // *tags, which stay empty.
        w.slots[id].header->usage = CSG_WRITE_USAGE;
        tag_t tag = NULL_TAG;
        wr_brep_solid_entity_ug(w.slots, w.entity_count, id, &tag);
        w.slots[id].header->usage = CSG_BACKUP_USAGE;
    }
}

void release_csg_write(Csg_Solid_Write& w, const tag_t* handed_over)
{
    for (Csg_Operation_Record& r : w.records) {
        for (int k = 0; k < 2; ++k) {
            // A negative operand's body list is the results list of an earlier operation, released
            // through result_lists below; deleting it here as well would release it twice.
            if (r.operands[k] > 0 && r.body_lists[k] != nullptr)
                UF_MODL_delete_list(&r.body_lists[k]);
            if (r.feature_lists[k] != nullptr) UF_MODL_delete_list(&r.feature_lists[k]);
        }
    }
    for (uf_list_p_t& l : w.result_lists)
        if (l != nullptr) UF_MODL_delete_list(&l);
    // The arrays come from malloc or calloc, hence free. The caller's array is recognised by its
    // pointer; passing null releases them all.
    for (tag_t* t : w.results)
        if (t != handed_over) std::free(t);
}

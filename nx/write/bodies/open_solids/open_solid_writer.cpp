// The open-solid writer: the kernel bridge builds the bodies in a partition of their own, each
// becomes an NX body (open_solid_body.cpp), and several bodies are listed on the open solid.
#include "nx/write/bodies/open_solid_writer.h"

#include <cstdlib>
#include <new>

#include "gco/attributes/named_attributes.h"
#include "gco/attributes/transform_settings.h"
#include "gco/store/attributes.h"
#include "gco/store/gco_header.h"
#include "nx/write/bodies/open_solids/open_solid_steps.h"
#include "nx/write/settings/nx_write_environment.h"
#include "nx/write/settings/nx_write_settings.h"
#include "nx/write/utilities/nx_failure_text.h"
#include "nx/write/utilities/nx_write_utilities.h"
#include "parasolid/bridge/bridge_settings.h"
#include "parasolid/bridge/open_solid_settings.h"
#include "parasolid/bridge/signal_frame.h"
#include "parasolid/open_solids/open_solid_bodies.h"
#include "platform/nx/nx_uf.h"
#include "runtime/messages.h"
#include "runtime/settings.h"
#include "runtime/solid_summary.h"

Open_Solid_Bridge open_solid_bridge_override = nullptr;

namespace {

constexpr int SMALL_MODEL_SLOTS = 1000;
constexpr int SMALL_MODEL_CAPACITY = 20000;
constexpr int MEDIUM_MODEL_SLOTS = 10000;
constexpr int MEDIUM_MODEL_BODIES_PER_SLOT = 10;
constexpr int LARGE_MODEL_SLOTS = 50000;
constexpr int LARGE_MODEL_BODIES_PER_SLOT = 2;

// The cleaned TAG and the colour common to the faces.
void take_name_and_colour(Open_Solid_Write& w)
{
    // The attribute text comes back as an allocated copy that belongs to this function. It is
    // freed once the string holds its own copy, before the cleaning.
    char* tag = dup_tag_attribute(w.slots, w.id);
    if (tag != nullptr) {
        w.has_name = true;
        w.name = tag;
        std::free(tag);
        sanitise_name(w.name);
    }
    // A kind still negative after the call means the faces share no colour. has_colour then stays
    // false, and colour_open_solid_body goes through the faces one by one.
    int kind = -1, value = -1;
    brep_face_colour(&w.block, w.id, &kind, &value);
    if (kind >= 0) {
        w.has_colour = true;
        map_catia_colour(kind, value, &w.colour);
    }
}

// The lists (create_wire switched off for the run), and the id range when tracking is wanted.
bool prepare_lists(Open_Solid_Write& w)
{
    // Both lists get their full size here because the bridge fills ps_bodies through a bare
    // pointer and cannot make it grow. The NULL_TAG entries remain for bodies that never become NX
    // bodies.
    try {
        const int capacity = open_solid_list_capacity(w.count);
        w.ps_bodies.assign(capacity, 0);
        w.nx_bodies.assign(capacity, NULL_TAG);
    } catch (const std::bad_alloc&) {
        print_error_message("ERROR : in malloc of body lists for opensolid %d\n", w.id);
        return false;
    }
    // This changes the shared setting, and nothing in this function puts it back.
    nx_write_settings.create_wire = 0;
    const bool assoc = nx_write_settings.non_assoc == NX_ASSOC;
    // The id range serves only the surface check, the associativity and the names, so the search
    // is skipped when none of them is on.
    if (surf_check == 0 && !assoc && nx_write_settings.write_names == 0) return true;
    // A range that cannot be found does not stop the writing. It leaves tracking false, and
    // write_open_solid_body then skips track_body, the surface check included.
    w.tracking = get_brep_id_range(w.slots, w.id, &w.lowest, &w.highest, w.count) == 0;
    if (w.tracking && nx_write_environment.debug)
        print_debug_message("<SURF_CHCK> - gco opensolid %d ranges (%d - %d)\n", w.id, w.lowest,
                            w.highest);
    return true;
}

// The signal frame and a partition of the open solid's own, current.
bool open_partition()
{
    // The signal frame is set before the first partition call, and the bridge runs only after both
    // partition calls have succeeded, so its bodies are built in the new partition.
    set_ps_signal_handlers();
    tag_t partition = NULL_TAG;
    int status = report_uf_failure("UF_PS_create_partition", UF_PS_create_partition(&partition));
    if (status == 0)
        status = report_uf_failure("UF_PS_set_current_partition",
                                   UF_PS_set_current_partition(partition));
    return status == 0;
}

// The bridge's bodies, between the extra saves; false when there are none to write.
bool build_kernel_bodies(Open_Solid_Write& w)
{
    extra_save("INFO : Calling PS - saving...\n");
    const int capacity = static_cast<int>(w.ps_bodies.size());
    Open_Solid_Bridge bridge = open_solid_bridge_override;
    // Without an override, the topology driver is taken only when ps_use2d is 0 and ps_fix_osol is
    // not. Any other combination gives open_solid_to_ps_bodies.
    if (bridge == nullptr)
        bridge = ps_use2d != 0 || ps_fix_osol == 0 ? open_solid_to_ps_bodies
                                                   : open_solid_topology_to_ps_bodies;
    const int status = bridge(&w.block, w.id, w.ps_bodies.data(), &w.ps_count, capacity,
                              &solid_outcomes.open_faces_ok, &solid_outcomes.open_faces_failed);
    // The count is cut to the capacity because the body loop and settle_results index both lists
    // up to ps_count.
    if (w.ps_count > capacity) w.ps_count = capacity;
    // With filefail set, a failing bridge status is tolerated as long as it gave at least one
    // body. No bodies at all is a failure whatever the setting.
    if ((status != 0 && nx_write_settings.filefail == 0) || w.ps_count <= 0) return false;
    extra_save("INFO : PS file created - saving...\n");
    return true;
}

// The output tag and the slot's tg_id, and the list of several bodies.
void settle_results(Open_Solid_Write& w, tag_t* tag)
{
    if (w.ps_count == 1) {
        *tag = w.nx_bodies[0];
        w.slots[w.id].tg_id = static_cast<int32_t>(w.nx_bodies[0]);
        return;
    }
    // Entry b of the list belongs to kernel body b, so failed bodies stay in it as 0. If body 0
    // fails and body 1 becomes tag 512, the list is 0, 512 and the output tag is 512, since
    // w.first skips the gap.
    std::vector<int32_t> values(w.nx_bodies.begin(), w.nx_bodies.begin() + w.ps_count);
    add_int_arr_attribute_k_u(w.slots, w.id, OPEN_SOLID_BODIES_CODE, OPEN_SOLID_BODIES_NAME,
                              w.ps_count, values.data(), ATTR_KNOWN);
    if (w.status != 0) return;
    *tag = w.first;
    w.slots[w.id].tg_id = static_cast<int32_t>(w.first);
}

// Returns -1 so that callers can report, mark the run as failed and leave in one statement.
int fail_open_solid(int id)
{
    print_error_message("ERROR : processing opensolid %d in Parasolid\n", id);
    run_status.write_status = RUN_STATUS_FAILED;
    return -1;
}

} // namespace

// The steps do not rise evenly: 999 slots give 20000, 1000 give 10000, 9999 give 99990, 10000 give
// 20000, 49999 give 99998 and 50000 give 50000.
int open_solid_list_capacity(int count)
{
    if (count < SMALL_MODEL_SLOTS) return SMALL_MODEL_CAPACITY;
    if (count < MEDIUM_MODEL_SLOTS) return MEDIUM_MODEL_BODIES_PER_SLOT * count;
    if (count < LARGE_MODEL_SLOTS) return LARGE_MODEL_BODIES_PER_SLOT * count;
    return count;
}

// A failed save is only printed, so it does not stop the writing. The line goes through "%s", so a
// percent sign in it is printed as it stands.
void extra_save(const char* line)
{
    if (nx_write_settings.nx_extra_save == 0) return;
    print_debug_message("%s", line);
    const int status = report_uf_failure("UF_PART_save", UF_PART_save());
    if (status != 0) print_debug_message("Error in UF_PART_save - %d\n", status);
}

int wr_open_solid_ug(GCO_Data* slots, int count, int id, tag_t* tag)
{
    if (tag != nullptr) *tag = NULL_TAG;
    // The null and range tests must come before the header test, which indexes the slots with id.
    if (slots == nullptr || tag == nullptr || id < 0 || id >= count || slots[id].header == nullptr)
        return fail_open_solid(id);
    Open_Solid_Write w;
    w.slots = slots;
    w.count = count;
    w.id = id;
    w.block = GCO_Block{slots, count, count, 0, 0};
    // Brings the tolerance to part units: with a units_factor of 25.4, a setting of 0.0254 becomes
    // 0.001. A factor of 0 or less leaves the setting undivided.
    w.heal_tolerance =
        nx_write_settings.heal_nx_tolerance / (units_factor > 0 ? units_factor : 1.0);
    // This needs w.block and w.id, which are set above.
    take_name_and_colour(w);
    // The order matters: the lists must exist before the bridge fills them, and the partition must
    // be current before it builds bodies.
    if (!prepare_lists(w) || !open_partition() || !build_kernel_bodies(w))
        return fail_open_solid(id);

    // A body that fails leaves its NULL_TAG entry and the loop goes on with the next one.
    for (int b = 0; b < w.ps_count; ++b) write_open_solid_body(w, b);
    settle_results(w, tag);
    if (nx_write_environment.debug && w.faces_without_colour > 0)
        print_debug_message("INFO : no colour attributes found on %d faces\n",
                            w.faces_without_colour);
    if (w.status == 0) return 0;
    print_error_message("ERROR : code %d, %s\n", w.status,
                        nx_fail_text_or_unknown(w.status).c_str());
    run_status.write_status = RUN_STATUS_FAILED;
    return -1;
}

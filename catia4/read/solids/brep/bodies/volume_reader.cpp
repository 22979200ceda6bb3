/*
 * Turns a volume into a solid that occupies one slot, followed by the slots of its faces. A single
 * working record passes through the steps: appearance, member list, shell table, faces, topology,
 * solid record, final checks and attributes. Its brep and ngco fields bound the slots taken so
 * far, which is also the range that a rollback empties. A status below BREP_OK discards the
 * volume, while a higher one keeps it as an open solid. A second entry point reads the member
 * faces as separate entities, without a solid around them.
 */
#include "catia4/read/solids/brep/bodies/volume_reader.h"

#include <cstdlib>
#include <numeric>
#include <vector>

#include "catia4/read/appearance/colours.h"
#include "catia4/read/appearance/model_attributes.h"
#include "catia4/read/driver_codes.h"
#include "catia4/read/driver_settings.h"
#include "catia4/read/gco_ids.h"
#include "catia4/read/model/index_entries.h"
#include "catia4/read/model/queries.h"
#include "catia4/read/model/reader_state.h"
#include "catia4/read/model/subrecords.h"
#include "catia4/read/reader_codes.h"
#include "catia4/read/records/solid_records.h"
#include "catia4/read/solids/brep/bodies/member_walk.h"
#include "catia4/read/solids/brep/bodies/skin_reader.h"
#include "catia4/read/solids/brep/bodies/volume_check.h"
#include "catia4/read/solids/brep/bodies/volume_shell_checks.h"
#include "catia4/read/solids/brep/brep_codes.h"
#include "catia4/read/solids/brep/brep_slots.h"
#include "catia4/read/solids/brep/faces/face_elements.h"
#include "catia4/read/solids/brep/faces/face_reader.h"
#include "catia4/read/solids/brep/faces/standalone_face.h"
#include "catia4/read/solids/brep/faces/surface_check_points.h"
#include "catia4/read/solids/brep/solid_settings.h"
#include "catia4/read/walk/element_walk.h"
#include "gco/attributes/colour_attributes.h"
#include "gco/attributes/named_attributes.h"
#include "gco/attributes/transform_settings.h"
#include "geometry/topology/brep_topology_check.h"
#include "runtime/messages.h"
#include "runtime/settings.h"

namespace {

constexpr int IDENT_BUFFER = 257;
constexpr int TRANSPARENT_FLAG = 0;
// These two values just tell the cases apart; the opacity attribute is written from the constants
// further down.
constexpr int ALPHA_TRANSPARENT = 100, ALPHA_OPAQUE = 255;
constexpr int FOREIGN_COLOUR = 127;
constexpr double OPACITY_VALUE = 100.0, OPACITY_ALPHA = 100.0;
enum { ORIENTATION_ALONG = 1, VOLUME_COMPLETE = 0 };

// The slots from brep up to but not including ngco belong to this volume until it is accepted, so
// ngco must move with each slot taken or given back.
struct Volume_Read {
    int model, volume, colour_in;
    int* gco_ids;
    GCO_Block* block;
    int brep = 0, ngco = 0;
    const Catia4_Solid_Environment& env = catia4_solid_environment;
    char ident[IDENT_BUFFER] = "";
    int alpha = ALPHA_OPAQUE;
    int colour = 0, layer = 0;
    // Allocated by the shell reader and released by RD_volume_CATIA, as this struct has no
    // destructor.
    int* face_colours = nullptr; // one colour index per face position
    int face_colour_count = 0;
    // Set once a face has been left out; from then on the result cannot be a closed solid and the
    // closed-solid checks are skipped.
    bool open = false;
    bool table = false; // the shell table was read
    // shells holds face counts, and the faces of the table lie end to end in members_of_table,
    // with orientations running parallel to them.
    std::vector<int> members{}, shells{}, members_of_table{}, orientations{};
    std::vector<int> faces{}; // gco ids of the faces read, in list order
    std::vector<int> face_shell{};
    double acc[FACE_ACCUMULATOR_SIZE] = {0, 0, 0, 0, 0};
};

// A non-zero mode in the run state takes precedence over the driver setting.
int solid_colour_mode()
{
    return read_run_state_v4.colour_mode != 0 ? read_run_state_v4.colour_mode
                                              : catia4_driver_settings.colour_mode;
}

// Step: identity, transparency and the volume's colours.
void volume_appearance(Volume_Read& r)
{
    element_identifier(r.model, r.volume, r.ident, IDENT_BUFFER);
    // Starts at 1, and the error status is tested as well, so a volume whose flag cannot be read
    // is opaque.
    int flag = 1, ier = 0;
    get_solid_subrecord_value_v4(&r.model, &r.volume, &flag, &ier);
    r.alpha = ier == V4_OK && flag == TRANSPARENT_FLAG ? ALPHA_TRANSPARENT : ALPHA_OPAQUE;
    int ptype, stype, lmat, sho, col = 0, coldef = 0;
    const int status =
        entity_info(r.model, r.volume, &ptype, &stype, &lmat, &r.layer, &sho, &col, &coldef);
    // With face colours switched off, the volume colour stays 0 and no list is read, so faces fall
    // back to their own colours.
    if (!catia4_solid_settings.face_colours) return;
    r.colour = col;
    // The caller's colour replaces a missing one, and also a defaulted one when colours go by
    // layer.
    if (col == 0 || (coldef && solid_colour_mode() == CVM_LAYER)) r.colour = r.colour_in;
    if (status != V4_OK || ptype != V4_CODE_VOLUME) return;
    int value = 0, count = 0;
    double box[6];
    read_volume_shells_v4(&r.model, &r.volume, &value, &count, box, &r.face_colours, &ier);
    r.face_colour_count = count;
    // A failed read costs the colour list but not the volume; pointer and count are cleared
    // together so that later steps see no list.
    if (ier != 0) {
        trace_cat_error(&ier);
        std::free(r.face_colours);
        r.face_colours = nullptr;
        r.face_colour_count = 0;
    }
}

// Step: the volume's members in order. false after a member error.
bool volume_members(Volume_Read& r)
{
    int previous = 0;
    Member_Seen seen;
    // The walk is bounded in two ways, by this step limit and by stopping at a member met before,
    // so a chain that loops back cannot run forever. The repeated member is not added.
    for (int step = 0; step < MEMBER_WALK_STEPS; ++step) {
        int member = 0, end = 0, ier = 0;
        next_member_v4(&r.volume, &previous, &member, &end, &ier);
        if (ier != V4_OK) {
            print_error_message("Error: whilst processing volume %d, error %d\n", r.volume, ier);
            trace_cat_error(&ier);
            return false;
        }
        if (end != 0 || seen.again(member)) break;
        r.members.push_back(member);
        previous = member;
    }
    return true;
}

// Step: the shell table, shells without faces dropped.
void shell_table(Volume_Read& r)
{
    const int capacity = static_cast<int>(r.members.size());
    // Without the table, faces are later taken straight from the member list.
    if (r.env.original_solid || capacity < 1) return;
    std::vector<int> per(static_cast<size_t>(capacity)), faces(static_cast<size_t>(capacity), 0),
        flags(static_cast<size_t>(capacity), ORIENTATION_ALONG);
    int count = 0, ier = 0;
    read_volume_faces_v4(&r.model, &r.volume, &count, per.data(), faces.data(), flags.data(),
                         capacity, &ier);
    // A table that cannot be read is not fatal: the table flag stays false and the member list is
    // used instead.
    if (ier != 0) {
        trace_cat_error(&ier);
        return;
    }
    // An empty shell owns no entries in the flat face list, so dropping its count leaves the other
    // faces in place. Counts of 4, 0 and 2 become 4 and 2, and the first six faces are kept.
    for (int k = 0; k < count; ++k) {
        if (per[k] == 0)
            print_warn_message("Warn: volume %d shell %d has 0 faces removing shell\n", r.volume,
                               k);
        else
            r.shells.push_back(per[k]);
    }
    const int total = std::accumulate(r.shells.begin(), r.shells.end(), 0);
    r.members_of_table.assign(faces.begin(), faces.begin() + total);
    r.orientations.assign(flags.begin(), flags.begin() + total);
    r.table = true;
}

// The volume given up: its slots emptied, every map entry naming one reset.
void undo_volume(Volume_Read& r, int from)
{
    // Entry 0 of the map holds its length negated, with the entries proper at 1 to M. Negating in
    // 64 bits avoids overflow.
    if (r.gco_ids && r.gco_ids[0] < 0) {
        const long long M = -static_cast<long long>(r.gco_ids[0]);
        for (long long n = 1; n <= M; ++n)
            if (r.gco_ids[n] >= from && r.gco_ids[n] < r.ngco) r.gco_ids[n] = -1;
    }
    // The range ends at ngco, so a caller that rewinds ngco must do so after this call.
    for (int id = from; id < r.ngco && id < r.block->max_ents; ++id)
        empty_brep_slot(r.block->gco_data, id);
}

// Walks the running totals of the shell sizes. With sizes 4 and 2, position 4 falls in shell 1,
// and position 6 gives -1.
int shell_of_position(const Volume_Read& r, int pos)
{
    for (int k = 0, first = 0; k < static_cast<int>(r.shells.size()); first += r.shells[k], ++k)
        if (pos < first + r.shells[k]) return k;
    return -1;
}

int chosen_colour(const Volume_Read& r, int pos, int own)
{
    if (r.face_colours && catia4_solid_settings.face_colours) {
        // Positions beyond the list count as unlisted. With a volume colour of 3 and a list of 0
        // and 5, positions 0, 1 and 2 get 3, 5 and 3.
        const int listed = pos < r.face_colour_count ? r.face_colours[pos] : 0;
        if (r.colour == FOREIGN_COLOUR) return r.colour_in;
        return listed == 0 ? r.colour : listed;
    }
    // Without a list, a volume colour of at least 1 overrides the face's own colour.
    return !r.face_colours && r.colour >= 1 ? r.colour : own;
}

// The new face slots of one face: sense from the table, and its colour.
void dress_face(Volume_Read& r, int from, int pos, int rgb)
{
    // One element can fill several slots, so the whole range taken since the face began is
    // searched for face records.
    for (int id = from; id < r.ngco; ++id) {
        GCO_Face* f = brep_face(r.block, id);
        if (!f) continue;
        if (r.table) f->dirn = r.orientations[pos] == ORIENTATION_ALONG ? 1 : -1;
        add_colour_attribute(r.block->gco_data, id, GCO_COLOUR_SOURCE_RGB, rgb);
        // A -2 from the add is not treated as a failure; the colour is then written by the set
        // call.
        if (catia4_solid_settings.face_colours &&
            add_colour_attribute(r.block->gco_data, f->surfid, GCO_COLOUR_SOURCE_RGB, rgb) == -2)
            set_colour_attribute(r.block->gco_data, f->surfid, GCO_COLOUR_SOURCE_RGB, rgb);
    }
}

// One face of the volume. 0, or a status that ends the volume.
int read_volume_face(Volume_Read& r, int pos)
{
    // This must stay the exact opposite of the condition that read_faces uses for its count, or
    // pos would index the wrong list.
    const bool by_members = !r.table || r.env.check_solid || r.env.original_solid;
    const int face = by_members ? r.members[pos] : r.members_of_table[pos];
    int ptype, stype, lmat, sho, col, coldef;
    if (entity_info(r.model, face, &ptype, &stype, &lmat, &r.layer, &sho, &col, &coldef) != V4_OK) {
        print_error_message("Error: Volume %d face %d processing failed \n", r.volume, face);
        return SKIN_FACE_INFO_FAILED;
    }
    if (ptype != V4_CODE_FACE) {
        print_error_message("Error: volume %d face %d is not face\n", r.volume, face);
        return SKIN_MEMBER_NOT_FACE;
    }
    // Marks where this face's slots begin, both for undoing a failed face and for colouring a good
    // one.
    const int start = r.ngco;
    const int status =
        RD_face_CATIA(r.model, face, lmat, r.layer, r.brep, r.gco_ids, r.block, &r.ngco, r.acc);
    if (status < 0) {
        print_error_message("Error: whilst reading face %d for volume %d\n", face, r.volume);
        // The offset keeps a face reader's status apart from the statuses of the volume itself.
        if (!r.env.allow_face_failure) return status - READER_STATUS_OFFSET;
        set_gco_id(r.gco_ids, face, -1);
        r.open = true;
        // Under original_solid the slots taken by the failed face stay in place; otherwise they
        // are emptied and ngco goes back, so the next face reuses them.
        if (!r.env.original_solid) {
            const int shell = shell_of_position(r, pos);
            // The shell loses the failed face, which keeps the sum of the counts equal to the
            // number of faces read.
            if (shell >= 0) --r.shells[shell];
            undo_volume(r, start);
            r.ngco = start;
        }
        return 0;
    }
    const int id = gco_id_of(r.gco_ids, face);
    // A face can succeed without leaving a slot. It is then missing from the face list, and
    // shell_checks notices that the counts no longer add up.
    if (id <= 0) return 0;
    int rgb = chosen_colour(r, pos, col);
    // The conversion below overwrites its argument, so the index is kept for the trace message.
    const int index = rgb;
    colour_index_to_rgb_v4(r.model, &rgb);
    if (debug_level == BREP_DEBUG_TRACE) {
        print_debug_message("DEBUG: Face %d has colour %d ", face, index);
        print_message_continuation(" %d\n", rgb);
    }
    dress_face(r, start, pos, rgb);
    r.faces.push_back(id);
    return 0;
}

// A check given up under KW_ALLOW_CATIA_SOLIDE_FAILURE: the volume dropped.
int give_up_solid(Volume_Read& r)
{
    if (debug_level == BREP_DEBUG_TRACE)
        print_debug_message("DEBUG: KW_ALLOW_CATIA_SOLIDE_FAILURE set\n");
    // Marks are reset while the slots are still filled, before the rollback empties them.
    reset_entity_marks(r.block, r.brep, r.ngco, r.gco_ids);
    undo_volume(r, r.brep);
    return FACE_READ_ERROR;
}

// The fallback when the shell counts cannot be relied on: a single shell holding all the faces
// read.
void one_shell(Volume_Read& r)
{
    r.shells.assign(1, static_cast<int>(r.faces.size()));
}

// Steps: topology check, shells and stitching. The status, or -1 when the
// volume is given up.
int shell_checks(Volume_Read& r)
{
    int status = BREP_OK;
    const int nfaces = static_cast<int>(r.faces.size());
    // Strict pairing is pointless once a face has been left out, because its neighbours' edges
    // would have no partner.
    if ((r.env.check_solid || r.env.original_solid) && !r.open) {
        if (check_volume_topology(nfaces, r.faces.data(), r.block, r.ngco, r.gco_ids) != 0) {
            one_shell(r);
            status = VOLUME_TOPOLOGY_FAILED;
        } else {
            int count = 0;
            int* per = nullptr;
            if (group_faces_into_shells(nfaces, r.faces.data(), r.block, r.ngco, &count, &per) !=
                0) {
                status = VOLUME_SHELLS_FAILED;
            } else {
                // The shells found through the edges replace the counts that came from the table.
                r.shells.assign(per, per + count);
            }
            // Needed on both paths, because the array can be set even when grouping fails.
            std::free(per);
        }
        if (status != BREP_OK && r.env.allow_solide_failure) return give_up_solid(r);
    }
    // The solid is built from these counts, so they must cover the face list exactly. Counts of 4
    // and 2 with five faces read become one shell of 5.
    if (std::accumulate(r.shells.begin(), r.shells.end(), 0) != nfaces) one_shell(r);
    // Shells that passed the strict check are already stitched and are left alone. Those that were
    // not checked, that failed, or that lack a face are stitched by the skin routine, which
    // accepts free borders.
    if (!r.env.original_solid && (!r.env.check_solid || status != BREP_OK || r.open)) {
        for (int k = 0, first = 0; k < static_cast<int>(r.shells.size()); first += r.shells[k], ++k)
            if (util_skin_sort(r.shells[k], r.faces.data() + first, r.block, r.ngco, r.gco_ids) !=
                0) {
                status = VOLUME_SHELLS_FAILED;
                if (r.env.allow_solide_failure) return give_up_solid(r);
                // Stops at the first shell that fails; the shells after it remain unstitched, and
                // the volume goes on as an open solid.
                break;
            }
    }
    return status;
}

// Step: the B-rep record and header in slot brep.
bool make_brep(Volume_Read& r, int status)
{
    // The header type depends on both conditions, so a volume with a missing face is open even if
    // no check has failed.
    const bool closed = status == BREP_OK && !r.open;
    GCO_Brep* b = create_bsolid(GCO_BSOLID_FULL, VOLUME_COMPLETE, static_cast<int>(r.shells.size()),
                                r.shells.data(), r.faces.data());
    GCO_Header* h = brep_header(closed ? GCO_BREP : GCO_OPEN_SOLID, r.layer, 'n');
    // Either part may be missing, so both are released before giving up and the slot is left
    // untouched.
    if (!b || !h) {
        free_brep(&b);
        free_entity_header(&h);
        return false;
    }
    if (debug_level == BREP_DEBUG_TRACE)
        print_debug_message("Debug: in RD_volume_CATIA() after create_bsolid() \n");
    empty_brep_slot(r.block->gco_data, r.brep);
    GCO_Data& slot = r.block->gco_data[r.brep];
    slot.entity = b;
    slot.header = h;
    slot.he_id = r.volume;
    set_gco_id(r.gco_ids, r.volume, r.brep);
    return true;
}

// Step: the closed solid against the volume's raw data, else by its extreme vertex.
int solid_checks(Volume_Read& r)
{
    int ptype = 0, stype, lmat = 0, lay, sho, col, coldef;
    const int info =
        entity_info(r.model, r.volume, &ptype, &stype, &lmat, &lay, &sho, &col, &coldef);
    long long size = lmat;
    // For this type the size from the entity does not include one value per face, so these are
    // added before reading.
    if (ptype == V4_CODE_CSG_SOLID) size += static_cast<long long>(r.faces.size());
    Face_Values raw;
    // Stays in force when the raw values could not be read, so the returned status tells which
    // check the volume failed.
    int failed_status = VOLUME_ORIENTATION_FAILED;
    // The size is computed in 64 bits and passed on as an int, hence the upper bound before the
    // cast.
    if (info == V4_OK && size > 0 && size <= INT32_MAX && start_face_values(&raw) &&
        read_face_element_values(r.model, r.volume, static_cast<int>(size), &raw) == V4_OK) {
        const int result = check_volume_shell_data(r.block, r.brep, raw.data, 8 * size);
        failed_status = VOLUME_SHELL_DATA_FAILED;
        if (result == -1)
            print_warn_message("Warning: VOLUME domain count\n");
        else if (result == -2)
            print_warn_message("Warning: VOLUME domain face count\n");
        else if (result != 0)
            print_warn_message("Warning: VOLUME face normal direction gco id %d\n", result);
        if (result == 0) {
            free_face_values(&raw);
            return BREP_OK;
        }
    }
    free_face_values(&raw);
    // Also reached after a mismatch in the raw data, so a volume can fail that comparison and
    // still be accepted by its orientation.
    if (check_volume_orientation(r.block, r.brep) == 0) return BREP_OK;
    // The record itself is kept; changing the header type is enough to turn the closed solid into
    // an open one.
    r.block->gco_data[r.brep].header->entity_type = GCO_OPEN_SOLID;
    return failed_status;
}

// Steps: tag, colours, opacity, surface checks and the topology report.
void decorate_volume(Volume_Read& r)
{
    // The surface checks and the topology report bound ids by the block's count.
    Counted_Slots counted(r.block, r.ngco);
    GCO_Data* slots = r.block->gco_data;
    // An empty identifier leaves the solid without a tag.
    if (r.ident[0]) add_tag_attribute(slots, r.brep, r.ident);
    int rgb = r.colour;
    colour_index_to_rgb_v4(r.model, &rgb);
    add_colour_attribute(slots, r.brep, GCO_COLOUR_SOURCE_RGB, rgb);
    for (int f : r.faces) {
        add_colour_attribute(slots, f, GCO_COLOUR_SOURCE_RGB, rgb);
        if (r.alpha == ALPHA_TRANSPARENT)
            add_render_attributes_cat(slots, f, OPACITY_VALUE, OPACITY_ALPHA, RENDER_OPACITY);
        if (surf_check) check_face_surface(nullptr, r.block, f);
    }
    if (r.env.eval_solid) check_brep_topology(r.block, r.brep);
    if (debug_level == BREP_DEBUG_TRACE)
        print_debug_message("Debug: in RD_volume_CATIA() after util_vol_io() \n");
}

int read_faces(Volume_Read& r)
{
    // The table's list is used just when neither solid mode asks for the plain member list, in
    // step with read_volume_face.
    const int count = r.table && !r.env.check_solid && !r.env.original_solid
                          ? static_cast<int>(r.members_of_table.size())
                          : static_cast<int>(r.members.size());
    for (int pos = 0; pos < count; ++pos) {
        const int status = read_volume_face(r, pos);
        if (status != 0) return status;
    }
    return BREP_OK;
}

} // namespace

int RD_volume_CATIA(int model, int volume, int* gco_ids, int colour, GCO_Block* block, int* next)
{
    Volume_Read r{model, volume, colour, gco_ids, block};
    if (debug_level == BREP_DEBUG_TRACE) print_debug_message("Debug: in RD_volume_CATIA()\n");
    // The solid takes the first slot and faces are added after it, so the solid's id is known
    // before any face is read.
    r.brep = *next;
    r.ngco = r.brep + 1;
    reader_state_v4.item_start = r.brep;
    // Room is checked before the slot is touched. Nothing has been allocated yet, so this return
    // has nothing to release.
    if (!brep_room(block, r.brep, 1)) return FACE_READ_ERROR;
    empty_brep_slot(block->gco_data, r.brep);
    volume_appearance(r);
    int status = volume_members(r) ? BREP_OK : FACE_READ_ERROR;
    if (status == BREP_OK) {
        shell_table(r);
        status = read_faces(r);
    }
    if (debug_level == BREP_DEBUG_TRACE)
        print_debug_message("Debug: in RD_volume_CATIA() after loop thro faces\n");
    if (status == BREP_OK) status = shell_checks(r);
    if (status >= BREP_OK) {
        if (status == BREP_OK && !r.open) {
            // Done after the topology checks, since the loose closure test counts edges that two
            // faces share, and before the solid is compared with its source data.
            close_volume_surfaces(static_cast<int>(r.faces.size()), r.faces.data(), block);
            if (debug_level == BREP_DEBUG_TRACE)
                print_debug_message("Debug: in RD_volume_CATIA() after util_vol_sort() \n");
        }
        // Also runs for a status above BREP_OK, which yields an open solid instead of losing the
        // faces.
        if (!make_brep(r, status)) status = FACE_READ_ERROR;
    }
    if (status == BREP_OK && !r.open) {
        status = solid_checks(r);
        if (status != BREP_OK && r.env.allow_solide_failure) status = give_up_solid(r);
    }
    // Placed ahead of the returns below, so the list is released on failure as well as on success.
    std::free(r.face_colours);
    // *next has not been advanced, so the caller can use the same slots for the next entity.
    if (status < BREP_OK) {
        undo_volume(r, r.brep);
        return status;
    }
    // Gives a volume that lacks a face its own status, unless an earlier check has already set
    // one.
    if (status == BREP_OK && r.open) status = VOLUME_OPEN_AFTER_FACE_FAILURE;
    decorate_volume(r);
    *next = r.ngco;
    reader_state_v4.item_start = r.ngco;
    return status;
}

int RD_volume_faces_CATIA(int model, int volume, int* gco_ids, GCO_Block* block, int* next)
{
    if (debug_level == BREP_DEBUG_TRACE) print_debug_message("Debug: in RD_volume_faces_CATIA()\n");
    int ngco = *next;
    reader_state_v4.item_start = ngco;
    int previous = 0;
    for (int step = 0; step < MEMBER_WALK_STEPS; ++step) {
        int face = 0, end = 0, ier = 0;
        next_member_v4(&volume, &previous, &face, &end, &ier);
        if (ier != V4_OK) {
            print_error_message("Error: whilst processing volume faces %d, error %d\n", volume,
                                ier);
            abandon_slots(block, *next, ngco, gco_ids);
            return FACE_READ_ERROR;
        }
        if (end != 0) break;
        // Advanced before the skips below, otherwise a skipped face would be fetched again at the
        // next step.
        previous = face;
        // A face that already has a map entry is not read twice, whether it came from another
        // element or occurred earlier in this walk.
        if (gco_id_of(gco_ids, face) != -1) continue;
        int ptype, stype, lmat, lay, sho, col, coldef;
        if (entity_info(model, face, &ptype, &stype, &lmat, &lay, &sho, &col, &coldef) != V4_OK) {
            print_error_message("Error: Volume %d face %d processing failed \n", volume, face);
            // Missing information or a wrong member type discards all the faces read in this call,
            // unlike a face that merely fails to read.
            abandon_slots(block, *next, ngco, gco_ids);
            return SKIN_FACE_INFO_FAILED;
        }
        if (ptype != V4_CODE_FACE) {
            print_error_message("Error: volume %d face %d is not face\n", volume, face);
            abandon_slots(block, *next, ngco, gco_ids);
            return SKIN_MEMBER_NOT_FACE;
        }
        if (read_face_gco(model, face, lmat, lay, gco_ids, block, &ngco) < 0) {
            print_error_message("Error: whilst reading face %d of volume %d\n", face, volume);
            // A face that cannot be read is reported and left out, and the walk continues with the
            // next one.
            continue;
        }
        const int w = gco_id_of(gco_ids, face);
        if (w <= 0) continue;
        char ident[IDENT_BUFFER];
        if (element_identifier(model, face, ident, IDENT_BUFFER) > 0)
            add_tag_attribute(block->gco_data, w, ident);
        // Faces read this way show their own colour; the volume's colour plays no part.
        colour_index_to_rgb_v4(model, &col);
        add_colour_attribute(block->gco_data, w, GCO_COLOUR_SOURCE_RGB, col);
    }
    *next = ngco;
    reader_state_v4.item_start = ngco;
    return BREP_OK;
}

// The element loop of a detail's workspace and of an exploded ditto's.
#include "catia4/read/driver/workspace_loop.h"

#include <climits>
#include <new>

#include "catia4/read/annotations/drafting_phases.h"
#include "catia4/read/appearance/colours.h"
#include "catia4/read/drafting/drafting_slots.h"
#include "catia4/read/drafting/entity_visibility.h"
#include "catia4/read/drafting/texts_3d.h"
#include "catia4/read/driver/dittos.h"
#include "catia4/read/driver_settings.h"
#include "catia4/read/elements/bspline_curves.h"
#include "catia4/read/elements/bspline_surfaces.h"
#include "catia4/read/elements/composite_curves.h"
#include "catia4/read/elements/element_dispatch.h"
#include "catia4/read/elements/pipes.h"
#include "catia4/read/elements/planes_axes.h"
#include "catia4/read/gco_ids.h"
#include "catia4/read/masks/mask_file.h"
#include "catia4/read/model/reader_state.h"
#include "catia4/read/reader_codes.h"
#include "catia4/read/reader_settings.h"
#include "catia4/read/solids/csg/csg_solid_reader.h"
#include "catia4/read/solids/solid_phases.h"
#include "catia4/read/walk/element_walk.h"
#include "catia4/read/walk/entity_count.h"
#include "gco/attributes/colour_attributes.h"
#include "gco/attributes/named_attributes.h"
#include "gco/store/gco_block.h"
#include "gco/store/gco_header.h"
#include "runtime/messages.h"
#include "runtime/settings.h"

namespace {

// Fetches the array from the block at each call. read_pipe can have the block reallocated before
// it hands the slots on, so a pointer kept from before that growth must not be used after it.
GCO_Data* slots(Read_Context_V4& r)
{
    return r.block->gco_data;
}

// A reference to the block's own counter, which is also the index of the next free slot. Readers
// that get its address commit slots by advancing it, and read_element and read_axis do so with ++.
int& num_ents(Read_Context_V4& r)
{
    return r.block->num_ents;
}

// Null goes with a drawing_count of 0, so the pair always describes the same list.
const int* drawing_list(const Read_Context_V4& r)
{
    return r.drawings.empty() ? nullptr : r.drawings.data();
}

int drawing_count(const Read_Context_V4& r)
{
    return static_cast<int>(r.drawings.size());
}

// A detail takes the slots first..end-1 as members.
void append(const Workspace_Loop_V4& w, int first, int end)
{
    // Without a member list there is nothing to record, so the readers call this for both kinds of
    // workspace without testing.
    if (!w.members) return;
    // With first 12 and end 15 the list gains 12, 13 and 14; equal bounds add nothing. A push_back
    // that runs out of memory is caught in workspace_element_loop, which ends the read.
    for (int id = first; id < end; ++id) w.members->push_back(id);
}

// ---------------------------------------------------------------- the kinds of their own

void read_nested_ditto(Read_Context_V4& r, const Workspace_Loop_V4& w, const Element_V4& e)
{
    const Catia4_Driver_Settings& s = catia4_driver_settings;
    // A hidden ditto is read only when noshow_option is 1.
    if (e.sho != 1 && noshow_option != 1) return;
    // In COMPONENT_ONLY mode a detail stops following nested dittos once the component has been
    // found, while an exploded ditto follows them only if struct_read is set.
    if (w.detail && s.component_mode == COMPONENT_ONLY && read_run_state_v4.component_found) return;
    if (!w.detail && s.component_mode == COMPONENT_ONLY && s.struct_read == 0) return;
    double matrix[12];
    const int result = read_ditto_gco(r.model, e.jent, w.workspace, r.saved_mask, 0, matrix,
                                      r.block, r.gco_ids, drawing_count(r), drawing_list(r));
    if (result < 0) print_error_message("Error: processing nested ditto - %d\n", result);
    // Only the last slot becomes a member, whatever else the ditto added: if the count went from
    // 20 to 26, slot 25 is listed. A positive result lists nothing and prints nothing.
    if (result == 0) append(w, num_ents(r) - 1, num_ents(r));
}

void read_composite(Read_Context_V4& r, const Workspace_Loop_V4& w, const Element_V4& e)
{
    // The count before the read marks where the new slots begin, since read_ccv_gco advances it by
    // itself.
    const int first = num_ents(r);
    if (read_ccv_gco(r.model, e.jent, e.lay, e.col, w.ccv_usage, &num_ents(r), slots(r),
                     r.reserved_end) != 0) {
        fail_entity(r.model, e.jent, e.ptype);
        return;
    }
    append(w, first, num_ents(r));
    log_processed_entity(r.model, e.jent, e.lay, "composite curve", -1);
    read_element_texts(r, e);
}

void read_solid(Read_Context_V4& r, const Workspace_Loop_V4& w, const Element_V4& e)
{
    const int first = num_ents(r);
    // A failing solid only marks the run's status; the loop goes on with the next element, and no
    // member is listed.
    if (RD_isol_CATIA(r.model, e.jent, r.block, r.gco_ids, &num_ents(r)) != 0) {
        run_status.read_status = 1;
        return;
    }
    // The colouring and listing below are for details only; an exploded ditto's solids stay as
    // RD_isol_CATIA left them.
    if (!w.detail) return;
    // Starts as the element's colour index and is converted in place once, then given to each slot
    // the solid made.
    int rgb = e.col;
    colour_index_to_rgb_v4(r.model, &rgb);
    for (int id = first; id < num_ents(r); ++id)
        add_colour_attribute(slots(r), id, GCO_COLOUR_SOURCE_RGB, rgb);
    append(w, first, num_ents(r));
}

// NURBS are read, but a detail does not list them.
void read_nurbs(Read_Context_V4& r, Element_V4& e)
{
    // Only the NURBS bit counts here: a mask result of 3 (plain and B-spline) skips the element, 4
    // or 7 reads it. The check gets the address of e.lay, so the layer passed on below is the one
    // it leaves there.
    if ((gcheck_mask_cat(e.ptype, e.stype, &e.lay, e.sho) & MASK_BIT_NURBS) == 0) return;
    const int result = e.ptype == V4_CODE_NURBS_CURVE
                           ? read_nurbs_curve_cat(r.model, e.jent, e.ptype, e.lay, e.col, e.sho,
                                                  r.gco_ids, &num_ents(r), slots(r))
                           : read_nurbs_surface_cat(r.model, e.jent, e.ptype, e.lay, e.col, e.sho,
                                                    r.gco_ids, &num_ents(r), slots(r));
    if (result != 0)
        fail_entity(r.model, e.jent, e.ptype);
    else
        read_element_texts(r, e);
}

// ---------------------------------------------------------------- the generic path

enum class Road { NONE, ELEMENT, AXIS, PIPE };

// The kinds a workspace's generic path reads, with their names in the read lines.
Road road_of(Read_Context_V4& r, Element_V4& e, bool detail)
{
    // Besides choosing the road, this sets r.name, which read_element and read_axis print later,
    // and may change e.stype.
    switch (e.ptype) {
    case V4_CODE_POINT: r.name = "point"; return Road::ELEMENT;
    case V4_CODE_LINE: r.name = "line "; return Road::ELEMENT;
    case V4_CODE_PLANE: r.name = "plane"; return Road::ELEMENT;
    case V4_CODE_ARC: r.name = "arc  "; return Road::ELEMENT;
    case V4_CODE_ELLIPSE:
    case V4_CODE_PARABOLA:
    case V4_CODE_HYPERBOLA:
    case V4_CODE_CONIC: r.name = "conic"; return Road::ELEMENT;
    case V4_CODE_PIPE: r.name = "pipe"; return Road::PIPE;
    // Axis systems are read for a detail only; in an exploded ditto they end here, before their
    // values are fetched.
    case V4_CODE_AXIS_SYSTEM: r.name = "3d axis"; return detail ? Road::AXIS : Road::NONE;
    case V4_CODE_CURVE:
    case V4_CODE_SURFACE: {
        const bool curve = e.ptype == V4_CODE_CURVE, bspline = e.stype == V4_STYPE_BSPLINE;
        r.name = curve ? (bspline ? "bspline curve" : "curve")
                       : (bspline ? "bspline surface" : "surface");
        // A B-spline whose mask entry lacks the B-spline bit is read as a plain curve or surface
        // instead of being dropped. With an entry of 5, 5 & 2 is 0, so e.stype becomes
        // V4_STYPE_PLAIN.
        if (bspline && (entity_mask[curve ? MASK_CURVE : MASK_SURFACE] & MASK_BIT_BSPLINE) == 0)
            e.stype = V4_STYPE_PLAIN;
        return Road::ELEMENT;
    }
    default: return Road::NONE;
    }
}

void read_element(Read_Context_V4& r, const Workspace_Loop_V4& w, const Element_V4& e)
{
    // The element is built in the first free slot while the count stays put. A failure therefore
    // leaves the slot uncommitted, and empty_uncommitted_slots clears up after the dispatch.
    const int id = num_ents(r);
    GCO_Data* slot = &slots(r)[id];
    if (read_element_gco(r.model, e.jent, r.xmat.data, e.lmat, e.ptype, e.stype, e.lay, w.usage,
                         slot) != 0) {
        fail_entity(r.model, e.jent, e.ptype);
        return;
    }
    slot->header->realm_id = 0;
    slot->he_id = e.jent;
    slot->tg_id = 0;
    // An exploded copy keeps its visibility when drafting is read; a detail
    // member takes the ditto's.
    if (!w.detail && catia4_driver_settings.drafting_level > 0 &&
        read_entity_subparts_v4(r.model, slots(r), id, id, e.jent, r.xmat.data, e.lmat, e.ptype,
                                drawing_count(r), drawing_list(r)) != 0)
        print_error_message("Error: reading entity visibility\n");
    add_element_tag_and_colour(r, id, e.jent, e.col);
    log_processed_entity(r.model, e.jent, e.lay, r.name, id);
    ++num_ents(r);
    append(w, id, id + 1);
    read_element_texts(r, e);
}

void read_axis(Read_Context_V4& r, const Workspace_Loop_V4& w, const Element_V4& e)
{
    const Catia4_Driver_Settings& s = catia4_driver_settings;
    // Axes need struct_read, and in any component mode other than COMPONENT_NONE the component
    // must already have been found.
    if (s.struct_read == 0 ||
        (s.component_mode != COMPONENT_NONE && read_run_state_v4.component_found == 0))
        return;
    const int id = num_ents(r);
    const int result =
        read_axis_gco(r.model, e.jent, r.xmat.data, e.lmat, e.lay, w.usage, &slots(r)[id]);
    // Only -1 counts as a failure. Other nonzero results, such as AXIS_DEFAULT_SYSTEM, leave the
    // axis out silently, with the count unchanged.
    if (result == -1) fail_entity(r.model, e.jent, e.ptype);
    if (result != 0) return;
    set_gco_id(r.gco_ids, e.jent, id);
    slots(r)[id].he_id = e.jent;
    log_processed_entity(r.model, e.jent, e.lay, r.name, id);
    ++num_ents(r);
    append(w, id, id + 1);
}

void read_pipe(Read_Context_V4& r, const Workspace_Loop_V4& w, const Element_V4& e)
{
    // A segment makes up to four slots, more than the element's weight reserved: room for
    // all of them first, as the model's own road does.
    const long long wanted =
        static_cast<long long>(num_ents(r)) + pipe_slot_bound(r.xmat.data, e.lmat) + 1;
    // The sum is held in a long long so that it cannot wrap, and the INT_MAX test comes first so
    // that the cast to int keeps its value. With 100 slots in use and a bound of 8, wanted is 109.
    if (wanted > INT_MAX ||
        (wanted > r.block->max_ents && realloc_gco_data(r.block, static_cast<int>(wanted),
                                                        drawing_count(r), drawing_list(r)) != 0)) {
        fail_entity(r.model, e.jent, e.ptype);
        return;
    }
    // The reserved end is only ever raised, so room already reserved beyond the pipe's need is
    // kept.
    if (wanted > r.reserved_end) r.reserved_end = static_cast<int>(wanted);
    const int first = num_ents(r);
    // Only PIPES_GROUPED selects the group reader; PIPELINES_GROUPED and PIPES_UNGROUPED both go
    // to read_pipe_cat.
    int ier = 0;
    (catia4_driver_settings.pipe_grouping == PIPES_GROUPED ? read_pipe_group_cat : read_pipe_cat)(
        r.xmat.data, e.lmat, e.jent, e.lay, e.col, slots(r), &num_ents(r), &ier);
    // The element's entry in the id table points to the last slot the pipe made, though all its
    // slots become members below.
    if (ier == 0)
        set_gco_id(r.gco_ids, e.jent, num_ents(r) - 1);
    else
        run_status.read_status = 1;
    append(w, first, num_ents(r));
}

// false when the value buffer cannot grow: the workspace's read ends.
bool read_generic(Read_Context_V4& r, const Workspace_Loop_V4& w, Element_V4& e)
{
    // The tests run before any data is fetched: type and layer mask, then set mask, then road. An
    // element refused by one of them returns true, meaning skipped, and the walk goes on.
    const int ichk = gcheck_mask_cat(e.ptype, e.stype, &e.lay, e.sho);
    if (ichk == 0 || match_set_mask(r.model, e.jent) == 0) return true;
    const Road road = road_of(r, e, w.detail);
    if (road == Road::NONE) return true;
    // The buffer must hold e.lmat values before dr_cat_data fills it. The message gives the size
    // in bytes, 8 per value: 1000 values make 8000.
    if (!grow_values(&r.xmat, e.lmat)) {
        if (w.detail)
            print_error_message("Error: malloc of %d failed for xmat\n", 8 * e.lmat);
        else
            print_error_message("no malloc of xmat\n");
        return false;
    }
    // Unreadable data costs this element only, unlike a buffer that cannot grow.
    if (dr_cat_data(r.model, e.jent, e.lmat, &r.xmat) != 0) {
        fail_entity(r.model, e.jent, e.ptype);
        return true;
    }
    switch (road) {
    case Road::ELEMENT: read_element(r, w, e); break;
    case Road::AXIS: read_axis(r, w, e); break;
    case Road::PIPE: read_pipe(r, w, e); break;
    case Road::NONE: break;
    }
    return true;
}

bool skipped_kind(int ptype)
{
    switch (ptype) {
    case V4_CODE_ANNOTATION:
    case V4_CODE_DIMENSION:
    case V4_CODE_ANNOTATION_102:
    case V4_CODE_ANNOTATION_100:
    case V4_CODE_DRAW_TEXT:
    case V4_CODE_SKIN:
    case V4_CODE_SKIN_2:
    case V4_CODE_POLYHEDRAL_SOLID: return true;
    default: return false;
    }
}

// One wanted element: false when the read must end.
bool dispatch(Read_Context_V4& r, const Workspace_Loop_V4& w, Element_V4& e)
{
    // Only the generic road can end the walk; the other readers record their failures themselves
    // and let it continue.
    switch (e.ptype) {
    case V4_CODE_DITTO: read_nested_ditto(r, w, e); return true;
    case V4_CODE_COMPOSITE_CURVE: read_composite(r, w, e); return true;
    case V4_CODE_SOLID:
    case V4_CODE_FACETED_SOLID: read_solid(r, w, e); return true;
    case V4_CODE_NURBS_CURVE:
    case V4_CODE_NURBS_SURFACE: read_nurbs(r, e); return true;
    // Skipped kinds give true at once through the short circuit, without reaching the masks.
    default: return skipped_kind(e.ptype) || read_generic(r, w, e);
    }
}

} // namespace

int workspace_solid_phases(Read_Context_V4& r)
{
    const Catia4_Driver_Settings& s = catia4_driver_settings;
    const int workspace = reader_state_v4.workspace_entry;
    // CSG runs exactly once: before the exact solids when smart is set, after them otherwise. A
    // failure is recorded in read_status and the later phases still run.
    if (s.smart && read_csg_gco(r.model, r.count, workspace, r.saved_mask, r.gco_ids, r.block,
                                &num_ents(r)) != 0)
        run_status.read_status = 1;
    if (entity_mask[MASK_BREP] == 1 &&
        read_solide_gco(r.model, r.gco_ids, r.block, drawing_count(r), drawing_list(r)) != 0) {
        print_error_message("Error: processing ditto solides\n");
        run_status.read_status = 1;
    }
    if (!s.smart && read_csg_gco(r.model, r.count, workspace, r.saved_mask, r.gco_ids, r.block,
                                 &num_ents(r)) != 0)
        run_status.read_status = 1;
    if (entity_mask[MASK_BREP] == 1) {
        const int status =
            read_body_entities_cat(r.model, r.gco_ids, r.block, drawing_count(r), drawing_list(r));
        if (status != 0) {
            print_error_message("Error: processing volumes %d\n", status);
            run_status.read_status = 1;
            // Returning here leaves out the skin and face phases, whereas a failure of the exact
            // solids above does not stop them.
            return -1;
        }
    }
    if (entity_mask[MASK_SKIN] == 1) {
        const int status = read_skin_entities_cat(r.model, 0, r.gco_ids, r.block, drawing_count(r),
                                                  drawing_list(r));
        if (status != 0) {
            print_error_message("Error: processing skins %d\n", status);
            run_status.read_status = 1;
            return -1;
        }
    }
    if (entity_mask[MASK_FACE] == 1) {
        const int status =
            read_face_entities_cat(r.model, r.count, r.gco_ids, r.block, &num_ents(r));
        // A face failure marks the status but the function still returns 0, so the caller sees it
        // only in run_status.
        if (status != 0) {
            print_error_message("Error: processing faces %d\n", status);
            run_status.read_status = 1;
        }
    }
    return 0;
}

int workspace_element_loop(Read_Context_V4& r, const Workspace_Loop_V4& w)
{
    Element_V4 e;
    // A ring delivers each element once: one that comes again ends the walk.
    std::vector<bool> met(static_cast<size_t>(-static_cast<long long>(r.gco_ids[0])) + 1, false);
    try {
        // Each element delivered uses up a round, wanted or not, so r.count bounds the whole walk
        // and not just the elements read.
        for (int round = 0; round < r.count && e.jent >= 0; ++round) {
            const int s = next_entity(r.model, &e);
            if (s != V4_OK) {
                print_screen_message("next entity error %d\n", s);
                run_status.read_status = 1;
                return -1;
            }
            // A negative pointer marks the end of the elements and is a normal finish.
            if (e.jent < 0) break;
            // met has one entry for each pointer from 0 to the negated gco_ids[0]: a value of -500
            // gives 501 entries. A pointer beyond that is not tracked, and only the round limit
            // then stops a ring.
            if (e.jent < static_cast<int>(met.size())) {
                if (met[e.jent]) break;
                met[e.jent] = true;
            }
            if (!element_wanted(r.model, r.gco_ids, &e)) continue;
            // V4_ANOTHER_PLANE is accepted like V4_OK. Room is reserved only for an element with a
            // usable status, and either failure skips just that element.
            if ((e.info_status != V4_OK && e.info_status != V4_ANOTHER_PLANE) ||
                !reserve_element_room(r, e)) {
                fail_entity(r.model, e.jent, e.ptype);
                continue;
            }
            const bool go_on = dispatch(r, w, e);
            // Must come before the go_on test, so that slots left half filled are emptied even
            // when the read ends here.
            empty_uncommitted_slots(r);
            if (!go_on) return -1;
        }
    } catch (const std::bad_alloc&) {
        print_error_message("Error: realloc of %d failed for ditto ids array\n",
                            static_cast<int>(w.members ? 2 * w.members->size() * sizeof(int) : 0));
        return -1;
    }
    return 0;
}

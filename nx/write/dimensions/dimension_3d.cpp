/*
 * Makes one NX annotation from a stored dimension2 and hands back its tag. The record is first
 * prepared in place, then its arrows, graphics and texts are gathered into one set of loose
 * pieces, from which a single assorted object is created. Names, view independence and checks
 * follow, since they need the finished tag. Each exit of the creating function passes through
 * end_routine, which gives the WCS back.
 */
#include "nx/write/dimensions/dimension_3d.h"

#include "gco/attributes/named_attributes.h"
#include "gco/store/attributes.h"
#include "gco/store/drafting_records.h"
#include "gco/store/entity_dumps.h"
#include "gco/store/gco_block.h"
#include "gco/store/gco_header.h"
#include "gco/store/tables/entity_types.h"
#include "nx/write/dimensions/assorted_sets.h"
#include "nx/write/dimensions/char_spacing.h"
#include "nx/write/dimensions/dimension_3d_attributes.h"
#include "nx/write/dimensions/dimension_3d_pieces.h"
#include "nx/write/dimensions/fsol_graphics.h"
#include "nx/write/dimensions/plane_wcs.h"
#include "nx/write/drafting/slot_records.h"
#include "nx/write/entities/wireframe.h"
#include "nx/write/settings/nx_write_environment.h"
#include "nx/write/settings/nx_write_settings.h"
#include "nx/write/text/text_prefs.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_drafting_objects.h"
#include "runtime/messages.h"
#include "runtime/settings.h"

namespace {

// The text preferences come from the annotation itself: the first value, no datum, no
// appended text site.
constexpr int TEXT_VALUE_INDEX = 0;
constexpr int TEXT_NO_DATUM = 0;
constexpr int TEXT_NO_SITE = 0;

bool routine_trace()
{
    return nx_write_settings.dev_debug != 0;
}

void fail_write()
{
    run_status.write_status = RUN_STATUS_FAILED;
}

// Runs on each return path, also where the WCS was not entered (a rejected slot, a dimension
// without a first text), so leave() has to accept that state.
int end_routine(Plane_Wcs& wcs, int result)
{
    wcs.leave();
    if (routine_trace())
        print_info_message("DEBG : End create_3d_non_associative_dimension2_ug [%d]\n", result);
    return result;
}

GCO_Dimension2* dimension_of(GCO_Data* slots, int count, int id)
{
    return slot_record<GCO_Dimension2>(slots, count, id, GCO_DIMENSION2);
}

// Fills drawn as lines, the spacing refitted once per annotation, the text and colour
// preferences set for the annotation about to be made.
void prepare_annotation(GCO_Data* slots, int count, int id, GCO_Dimension2* d)
{
    const int graphics_before = d->ngraphics;
    expand_dim2_fsol_graphics(slots, count, id);
    if (nx_write_settings.dim_diags == NX_DIM_DIAGS_ON && d->ngraphics > graphics_before) {
        print_info_message("INFO : Dim %d (after Fsol graphic lines added\n", id);
        print_dimension2(d);
    }
    // find_attribute gives 0 when the marker is present, so the fit runs only on an unmarked
    // record. The marker is added only after a fit that returned 0: a second write of the same
    // record then leaves the spacing alone, while a failed fit is tried again.
    int row = 0;
    if (nx_write_environment.adjust_step_char_width &&
        find_attribute(slots, id, GCO_ATTR_SPACING_ADJUSTED_CODE, &row) != 0 &&
        fit_dim2_char_spacing(d) == 0)
        add_named_int_attribute(slots, id, GCO_ATTR_SPACING_ADJUSTED_CODE,
                                GCO_ATTR_SPACING_ADJUSTED_NAME, GCO_ATTR_SPACING_ADJUSTED_CODE);
    d->associative = DRAFT_NO;
    set_dimension2_text_ug(slots, count, id, TEXT_VALUE_INDEX, TEXT_NO_DATUM, TEXT_NO_SITE,
                           nullptr);
    set_dim2_drafting_colours_ug(slots, id);
}

void gather_pieces(GCO_Data* slots, int count, int id, GCO_Dimension2* d, const Dim3d_Plane& plane,
                   Assorted_Sets& sets)
{
    add_dim3d_arrows(*d, id, sets);
    add_dim3d_graphics(slots, count, id, *d, plane, sets);
    // Has to stand before the texts: their rows are made from the record, so the frames must be
    // gone from it by then or the box would come from both the graphics and the text.
    remove_basic_value_frames(d);
    add_dim3d_texts(*d, id, sets);
}

} // namespace

int create_3d_non_associative_dimension2_ug(GCO_Data* slots, int count, int id, int view_flag,
                                            tag_t* tag)
{
    if (routine_trace())
        print_info_message("DEBG : Begin create_3d_non_associative_dimension2_ug\n");
    Plane_Wcs wcs;
    GCO_Dimension2* d = dimension_of(slots, count, id);
    // Cleared before the checks, so an early return does not leave the caller with an old tag.
    if (tag != nullptr) *tag = NULL_TAG;
    if (d == nullptr || tag == nullptr) {
        print_error_message("Error - Entity %d is not a dimension2 to write\n", id);
        fail_write();
        return end_routine(wcs, -1);
    }
    prepare_annotation(slots, count, id, d);
    const Dim3d_Plane plane = dim3d_plane_of(*d);
    // Without a first text the WCS is left alone and the pieces are used in model axes.
    if (plane.from_text && wcs.enter(plane) != 0) return end_routine(wcs, -1);

    Assorted_Sets sets;
    gather_pieces(slots, count, id, d, plane, sets);
    const Assorted_Kind kind =
        d->appearance != nullptr ? Assorted_Kind::dimension : Assorted_Kind::drafting_aid;
    // A zero status with a null tag counts as a failure too.
    if (create_assorted_object(sets, kind, tag) != 0 || *tag == NULL_TAG) {
        *tag = NULL_TAG;
        print_error_message("Error creating non-associative UG dimension \n");
        fail_write();
        return end_routine(wcs, -1);
    }
    assign_dim3d_names_ug(slots, id, *d, *tag);
    // The annotation exists by now. When its view dependency cannot be removed the result is -1
    // but *tag keeps the object, unlike a failed creation, which clears it.
    if (view_flag < 0) {
        const int status = uc6401("", *tag);
        if (status != 0) {
            print_error_message("Error %d removing view dependency from UG entity %d \n", status,
                                *tag);
            fail_write();
            return end_routine(wcs, -1);
        }
    }
    check_created_dim3d_ug(slots, id, plane, *tag);
    return end_routine(wcs, 0);
}

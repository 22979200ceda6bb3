/*
 * Runs the attempts to create a drawing dimension and turns their outcome into a final status. The
 * state travels in Dim2_Write: each attempt clears the tag, calls a creator from
 * dimension_creators and stores its result, so result and tag describe the last attempt made. An
 * attempt on the named datums may fall through to one on created points; success sets done and
 * colours the dimension. The assorted form is a separate step, and finish_drawing_dimension must
 * come last because it judges whatever result and tag were left.
 */
#include "gco/store/entity_dumps.h"
#include "gco/store/records.h"
#include "nx/write/dimensions/dimension_creators.h"
#include "nx/write/dimensions/dimension_paths.h"
#include "nx/write/dimensions/dimension_writer.h"
#include "nx/write/settings/nx_write_environment.h"
#include "nx/write/settings/nx_write_settings.h"
#include "nx/write/utilities/nx_write_utilities.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_drafting_objects.h"
#include "runtime/messages.h"

namespace {

// An associative dimension drawn with this many frame lines is an inspection dimension.
constexpr int INSPECTION_FRAME_LINES = 4;

// Both are needed: a creator may return 0 and still leave the tag null.
bool made(int result, tag_t tag)
{
    return result == 0 && tag != NULL_TAG;
}

bool qex()
{
    return nx_write_settings.qex != 0;
}

bool pt_assoc()
{
    return nx_write_settings.pt_assoc != 0;
}

void on_associative_success(Dim2_Write& w)
{
    w.done = true;
    if (qex() && nx_write_environment.set_inspection_dims) {
        // Fills w.counts, so it has to run before the frame count is read.
        count_graphics(w);
        if (w.counts.frames == INSPECTION_FRAME_LINES)
            report_uf_failure("UF_DRF_set_dim_inspection_type",
                              UF_DRF_set_dim_inspection_type(w.tag, NX_DIM_INSPECTION_ON));
    }
    colour_dimension(w);
}

// The attempt on points and lines created from the extension lines; prepare: the working copy
// is first built for it.
void attempt_on_created_points(Dim2_Write& w, bool prepare)
{
    // The result of the preparation only decides on the debug print; the creation is tried either
    // way, with whatever working copy there is.
    if (prepare) {
        const int prepared =
            dimension_creators.prepare_pt_assoc(w.slots, w.count, w.id, &w.working_copy);
        if (prepared == 0 && w.working_copy != nullptr && nx_write_environment.debug)
            print_dimension2(w.working_copy);
    }
    w.tag = NULL_TAG;
    // Replaces the result of an earlier attempt on the datums.
    w.result = dimension_creators.on_created_datums(w.slots, w.count, w.id, w.drawing, &w.tag,
                                                    &w.working_copy, &w.adjustment);
    if (made(w.result, w.tag)) {
        assign_pt_assoc_attr_ug(w.tag);
        on_associative_success(w);
        return;
    }
    print_warn_message("<DIM_INFO> - Warning - Unable to create UG Associative Dimension %d using "
                       "created points as datums\n",
                       w.id);
    print_warn_message("Dimension will be created as a non-associative UG dimension\n");
}

// The attempt on the datums the dimension names; some refusals go straight to assorted parts.
void attempt_on_datums(Dim2_Write& w)
{
    w.tag = NULL_TAG;
    w.result = dimension_creators.associative_2d(w.slots, w.count, w.id, w.drawing, &w.tag,
                                                 &w.working_copy, &w.adjustment);
    if (made(w.result, w.tag)) {
        on_associative_success(w);
        return;
    }
    // No second attempt on created points follows for this result; the tag is not that of a made
    // dimension and done is not set here.
    if (w.result == DIM_ASSOC_VIEWS_DIFFER) {
        print_warn_message("<DIM_INFO> - Warning - dims with datum objects in different views "
                           "are not exported\n");
        return;
    }
    // With pt_assoc on, a refusal still goes on to the created points.
    if (w.result == DIM_ASSOC_REFUSED && !pt_assoc()) return;
    if (qex() && nx_write_environment.no_point_assoc_dims) return;
    if (nx_write_environment.debug && nx_write_settings.dim_diags != NX_DIM_DIAGS_ON)
        print_dimension2(w.dimension);
    print_warn_message("<DIM_INFO> - Warning - Unable to create UG Associative Dimension %d using "
                       "supplied datum(s) (%d %d)\n",
                       w.id, w.result, pt_assoc() ? 1 : 0);
    print_debug_message("INFO : Attempting PT ASSOC dim create\n");
    attempt_on_created_points(w, pt_assoc());
}

} // namespace

// Makes at most one choice, in this order: the named datums, created points for a record with
// values, created points because pt_assoc asks for them. It can also choose nothing, leaving
// result and tag untouched: an associative record with two datums, no value text and nvals 0
// matches no branch when ignore_fake is off.
void try_associative(Dim2_Write& w)
{
    const GCO_Dimension2* d = w.dimension;
    const Nx_Write_Environment& e = nx_write_environment;
    const bool value_text = has_dim2_value_text(d) != 0;
    if (d->associative == DRAFT_YES && (value_text || (e.ignore_fake && qex()))) {
        attempt_on_datums(w);
    } else if (d->nvals != 0 && (value_text || (!e.no_point_assoc_dims && qex()))) {
        print_debug_message("INFO : attempting PT ASSOC dim create\n");
        attempt_on_created_points(w, pt_assoc());
    } else if ((d->associative == DRAFT_NO || d->ndatum == 0) && pt_assoc()) {
        print_debug_message("INFO : Attempting PT ASSOC dim create\n");
        attempt_on_created_points(w, true);
    }
}

void write_assorted(Dim2_Write& w, Assorted_For what)
{
    if (w.associative_mode && what == Assorted_For::dimension)
        print_info_message(
            "<INFO> - <NON ASSOC> - Creating dimension as 'Assorted Parts Dimension'\n");
    w.tag = NULL_TAG;
    // Set before the call, so a failed try is recorded as well.
    w.assorted_tried = true;
    w.result = dimension_creators.assorted(w.slots, w.count, w.id, w.drawing, &w.tag);
    // On failure done keeps its value and the result stays in w for the final judgement.
    if (w.result != 0) return;
    w.done = true;
    colour_dimension(w);
}

// Returns 0 for a made dimension or an empty text annotation, -1 otherwise. Result 0 with a null
// tag gives 0 when text_count is 0, but -1 when text_count is 2; a nonzero result gives -1 in both
// cases.
int finish_drawing_dimension(Dim2_Write& w)
{
    if (made(w.result, w.tag)) {
        if (w.label_attempted && nx_write_environment.reapply_label_prefs)
            reapply_label_prefs_ug(w.tag);
        return 0;
    }
    // Only a text annotation whose writer made nothing, and reported nothing, is no failure.
    if (w.text_count == 0 && w.result == 0) {
        print_warn_message("Warning - Dimension %d is a text dim with no text\n", w.id);
        w.tag = NULL_TAG;
        return 0;
    }
    print_error_message("Error - Creating UG Non-associative Dimension %d\n", w.id);
    return -1;
}

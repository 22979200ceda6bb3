/*
 * Checks that a slot holds a usable dimension2, gathers the state of the call and hands it to the
 * model or drawing road, then turns the road's answer into the caller's tag and the write status.
 * The font calibration stands before all of that, since it ends the program instead of writing a
 * dimension. The creator table and the run state are globals that outlive a call: the first can be
 * replaced, the second remembers what must happen once or stay switched. The remaining functions
 * answer questions about a dimension's kind and texts, or work on an NX object already made.
 */
#include "nx/write/dimensions/dimension_writer.h"

#include <cstdlib>

#include "addin/pmi/pmi_codes.h"
#include "gco/attributes/colour_attributes.h"
#include "gco/store/entity_dumps.h"
#include "gco/store/records.h"
#include "nx/write/dimensions/associative_dimensions.h"
#include "nx/write/dimensions/assorted_dimension.h"
#include "nx/write/dimensions/dimension_3d.h"
#include "nx/write/dimensions/dimension_creators.h"
#include "nx/write/dimensions/dimension_paths.h"
#include "nx/write/dimensions/framed_assorted_dimension.h"
#include "nx/write/drafting/dim2_graphics.h"
#include "nx/write/drafting/drf_preferences.h"
#include "nx/write/frames/labels.h"
#include "nx/write/kanji/kanji_notes.h"
#include "nx/write/settings/nx_write_environment.h"
#include "nx/write/settings/nx_write_settings.h"
#include "nx/write/text/dimension_notes.h"
#include "nx/write/utilities/nx_write_utilities.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_drafting_objects.h"
#include "platform/nx/nx_uf_sket_reading.h"
#include "runtime/messages.h"
#include "runtime/settings.h"

Calibration_Exit calibration_exit = std::exit;
Dimension_Writer_Run dimension_writer_run;

Dimension_Creators default_dimension_creators()
{
    // The struct has no default values, so a creator added to it needs its own assignment here, or
    // its pointer is indeterminate.
    Dimension_Creators c;
    c.abc_font_file = create_abc_font_file;
    c.merge_text_frames = merge_dim2_text_frames;
    c.count_graphics = count_dim2_graphics;
    c.leader_stub = set_leader_stub_ug;
    c.note = wr_dim2_note_ug;
    c.kanji_note = wr_kanji_note_ug;
    c.chinese_note = wr_chinese_note_ug;
    c.label = wr_label_ug;
    c.framed_label = wr_label_non_assoc_dim2_ug;
    c.assorted = create_non_associative_dimension2_ug;
    c.assorted_3d = create_3d_non_associative_dimension2_ug;
    c.associative_3d = create_3d_associative_dimension2_ug;
    c.associative_2d = create_associative_dimension2_ug;
    c.prepare_pt_assoc = prepare_pt_assoc_dimension2;
    c.on_created_datums = create_dimension2_with_created_datums_ug;
    return c;
}

// Filled during static initialisation, so a static initialiser in another source file must not
// call through it.
Dimension_Creators dimension_creators = default_dimension_creators();

void reset_dimension_writer_run()
{
    // Only the run state goes back to its defaults; the creators and calibration_exit keep what
    // was put in them.
    dimension_writer_run = Dimension_Writer_Run{};
}

namespace {

// Kinds NX takes as associative 3D dimensions, and the last sub_type of each (from 0).
constexpr int ANY_SUB_TYPE = -1;
constexpr int LINEAR_LAST_ASSOC_SUB_TYPE = 5;  // horizontal ... perpendicular / distance
constexpr int RADIAL_LAST_ASSOC_SUB_TYPE = 14; // radial outer ... radius edge

struct Assoc_3d_Kind {
    int dim_type;
    int last_sub_type; // ANY_SUB_TYPE: every one
};

// One row for each dim_type, because the lookup stops at the first row that matches. A kind
// without a row is not associative in 3D.
constexpr Assoc_3d_Kind ASSOC_3D_KINDS[] = {
    {DIM2_LINEAR, LINEAR_LAST_ASSOC_SUB_TYPE},
    {DIM2_RADIAL, RADIAL_LAST_ASSOC_SUB_TYPE},
    {DIM2_ANGULAR, ANY_SUB_TYPE},
    {DIM2_ARC_LENGTH, ANY_SUB_TYPE},
    {DIM2_KIND_ORDINATE, ANY_SUB_TYPE},
};

bool routine_trace()
{
    return nx_write_settings.dev_debug != 0;
}

// Hands its argument back, so a return statement can trace and answer in one step.
int end_trace(int result)
{
    if (routine_trace()) print_info_message("DEBG : End wr_dimension_ug [%d]\n", result);
    return result;
}

// An unset variable counts as off, and so does any other spelling, such as "on".
bool switch_on(const Nx_Env_Text& v)
{
    return v.set && v.value == NX_DIM_SWITCH_ON;
}

// Knows no slot count, so the caller must make sure that id lies below it; only null slots and
// negative ids are caught here.
const GCO_Dimension2* dimension_at(const GCO_Data* slots, int id)
{
    if (slots == nullptr || id < 0) return nullptr;
    const GCO_Data& s = slots[id];
    if (s.header == nullptr || s.header->entity_type != GCO_DIMENSION2) return nullptr;
    return static_cast<const GCO_Dimension2*>(s.entity);
}

// The slot is a dimension2 with its record: else the error line, the write status, false.
bool check_entity(const GCO_Data* slots, int count, int id)
{
    // The range is tested before the slot is read, so a bad id gives the same error line as a
    // wrong type.
    const bool in_block = slots != nullptr && id >= 0 && id < count;
    const GCO_Header* h = in_block ? slots[id].header : nullptr;
    if (h == nullptr || h->entity_type != GCO_DIMENSION2) {
        run_status.write_status = RUN_STATUS_FAILED;
        print_error_message("Error - Dimension %d does not have correct type\n", id);
        return false;
    }
    // The steps after this check read the record without testing it again.
    if (slots[id].entity == nullptr) {
        run_status.write_status = RUN_STATUS_FAILED;
        print_error_message("Error - Dimension %d has no dimension2 record\n", id);
        return false;
    }
    return true;
}

// The font calibration is made from the first dimension met and ends the program with 0 whatever
// it gave: the run was only for the measurements, and the part is not saved.
bool run_calibration(GCO_Data* slots, int count, int id)
{
    if (!switch_on(nx_write_environment.create_abc_font_file)) return false;
    if (dimension_writer_run.calibration_tried) return false;
    // Set before the creator runs, so a failed calibration is not tried again on the next
    // dimension.
    dimension_writer_run.calibration_tried = true;
    if (dimension_creators.abc_font_file(slots, count, id) != 0) {
        print_error_message("Error - ABC font file not created from dimension %d\n", id);
        run_status.write_status = RUN_STATUS_FAILED;
    }
    // The trace has to come first, because std::exit does not return.
    end_trace(0);
    calibration_exit(0);
    return true;
}

// Reading the mode can also change it: once the switch is seen on, it is latched in the run state
// and later calls stay non-associative, even if the environment value is changed back.
bool associative_mode()
{
    if (switch_on(nx_write_environment.create_non_assoc))
        dimension_writer_run.non_assoc_switched = true;
    return nx_write_settings.non_assoc == NX_ASSOC && !dimension_writer_run.non_assoc_switched;
}

// Needs a slot that check_entity has passed, since the record is used at once.
Dim2_Write start_call(GCO_Data* slots, int count, int id)
{
    Dim2_Write w;
    w.slots = slots;
    w.count = count;
    w.id = id;
    // This is the slot's own record and not a copy, so the merging of text frames below is seen by
    // everything that reads the slot later.
    w.dimension = static_cast<GCO_Dimension2*>(slots[id].entity);
    w.associative_mode = associative_mode();
    int kind = 0;
    // Only whether a colour was found and its value are kept; the kind is asked for because the
    // call returns it.
    w.has_colour = get_colour_attribute(slots, id, &kind, &w.colour) == 0;
    // Printed before the merge, so the dump shows the texts as they came in.
    if (nx_write_settings.dim_diags == NX_DIM_DIAGS_ON) print_dimension2(w.dimension);
    // Left unmerged when the merge fails: the texts are then written one by one.
    dimension_creators.merge_text_frames(w.dimension);
    return w;
}

} // namespace

int wr_dimension_ug(GCO_Data* slots, int count, int id, tag_t* tag)
{
    // Cleared ahead of the checks, so the early returns leave no stale tag with the caller. A null
    // pointer is accepted.
    if (tag != nullptr) *tag = NULL_TAG;
    if (routine_trace()) print_info_message("DEBG : Begin wr_dimension_ug\n");
    if (!check_entity(slots, count, id)) return end_trace(-1);
    // No trace here, as run_calibration has already written the closing line.
    if (run_calibration(slots, count, id)) return 0;

    Dim2_Write w = start_call(slots, count, id);
    // Every realm other than the model one takes the drawing road.
    const bool model = slots[id].header->realm == GCO_REALM_MODEL;
    const int result = model ? write_model_dimension(w) : write_drawing_dimension(w);
    // Covers the failures of both roads in one place; check_entity sets the status itself because
    // it returns earlier.
    if (result != 0) run_status.write_status = RUN_STATUS_FAILED;
    // A road can fail with an object already made, for instance when the WCS could not be set
    // back. The caller then gets 0 and not that object's tag.
    if (tag != nullptr) *tag = result == 0 ? w.tag : NULL_TAG;
    return end_trace(result);
}

int is_assoc_3d_dim_kind(const GCO_Data* slots, int id)
{
    const GCO_Dimension2* d = dimension_at(slots, id);
    if (d == nullptr) return 0;
    for (const Assoc_3d_Kind& k : ASSOC_3D_KINDS) {
        if (k.dim_type != d->dim_type) continue;
        if (k.last_sub_type == ANY_SUB_TYPE) return 1;
        // Both ends count as inside: a linear dimension of sub_type 5 gives 1, while 6 or -1 gives
        // 0.
        return d->sub_type >= 0 && d->sub_type <= k.last_sub_type ? 1 : 0;
    }
    return 0;
}

int has_dim2_value_text(const GCO_Dimension2* dimension)
{
    if (dimension == nullptr || dimension->text == nullptr) return 0;
    // One value text is enough, so the search stops at the first; a negative or zero ntext gives
    // 0.
    for (int t = 0; t < dimension->ntext; ++t) {
        const Gco_char_block2* b = dimension->text[t];
        if (b != nullptr && b->text_type == TEXT_KIND_VALUE) return 1;
    }
    return 0;
}

int assign_pt_assoc_attr_ug(tag_t tag)
{
    UF_ATTR_value_t value;
    // A null attribute carries no data, so the type is all that is filled in and the title alone
    // is the mark.
    value.type = UF_ATTR_null;
    const int status = report_uf_failure("UF_ATTR_assign for pt_assoc ",
                                         UF_ATTR_assign(tag, NX_PT_ASSOC_TITLE, value));
    if (status == 0 && nx_write_environment.debug)
        print_debug_message("<ATTR> - pt_assoc attr successfully assigned\n");
    return status;
}

// Reads the preferences into local arrays and writes the same values back to the same object.
int reapply_label_prefs_ug(tag_t tag)
{
    int integers[NX_DRF_INTEGER_PREFERENCES] = {};
    double reals[NX_DRF_REAL_PREFERENCES] = {};
    char radius[NX_DRF_SYMBOL_BUFSIZE] = {};
    char diameter[NX_DRF_SYMBOL_BUFSIZE] = {};
    // Must succeed before anything is set; otherwise the zeroed arrays would overwrite the label's
    // real preferences.
    if (report_uf_failure("UF_DRF_ask_object_preferences",
                          UF_DRF_ask_object_preferences(tag, integers, reals, radius, diameter)) !=
        0)
        return -1;
    // The array is not indexed by the MPI constant itself; drf_index turns it into the position.
    if (nx_write_environment.debug)
        print_debug_message("<DIM_INFO> - Leader line from L/R = %d\n",
                            integers[drf_index(MPI_LEADER_ORIENTATION)]);
    if (report_uf_failure("UF_DRF_set_object_preferences",
                          UF_DRF_set_object_preferences(tag, integers, reals, radius, diameter)) !=
        0)
        return -1;
    return 0;
}

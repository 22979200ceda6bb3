// The driver's entity passes under the error budget: expressions and part attributes, sketches,
// the model entities, colours, shared views, the work view, GD&T, drawings, drawing views, the
// entities of drawings, and the texts and dimensions.
#include <vector>

#include "catia4/read/driver_settings.h"
#include "gco/store/records.h"
#include "nx/write/attributes/part_attributes.h"
#include "nx/write/driver/driver_steps.h"
#include "nx/write/driver/pending_writers.h"
#include "nx/write/driver/process_entity.h"
#include "nx/write/driver/write_wrappers.h"
#include "nx/write/gdt/nx_gdt_pass.h"
#include "nx/write/palette/colour_palette.h"
#include "nx/write/prep/nx_model_prep.h"
#include "nx/write/session/nx_part_setup.h"
#include "nx/write/settings/nx_write_run.h"
#include "nx/write/settings/nx_write_settings.h"
#include "nx/write/utilities/drawing_of_entity.h"
#include "runtime/messages.h"
#include "runtime/settings.h"

// Prints only: it changes neither the error count nor the run's status. The number shown is the
// limit, not the count reached.
void print_budget_spent(const char* label)
{
    print_error_message("<ERROR-%s> - Max number of errors (%d) encountered - aborting\n", label,
                        nx_write_settings.max_nerr);
}

bool budget_spent_check(const Driver_Run& run, const char* label)
{
    // A limit of 0 is spent from the start, since a count of 0 already reaches it.
    const bool spent = nx_write_run.error_count >= nx_write_settings.max_nerr;
    // The message depends on debug, the result does not.
    if (spent && run.debug) print_budget_spent(label);
    return spent;
}

// Called before each entity, and counts the failure left in kept by the one before. The loops test
// their index first, so after the last entity there is no further call and kept is still pending.
bool Budgeted_Pass::admit()
{
    // Tested before kept is counted, so one more entity is let through. With a limit of 3, a count
    // of 2 and kept set, this call raises the count to 3 and returns true; the next one refuses.
    if (nx_write_run.error_count >= nx_write_settings.max_nerr) return false;
    if (kept != 0) {
        ++nx_write_run.error_count;
        kept = 0;
    }
    return true;
}

namespace {

// Reads the header without a test, so callers check the slot with slot_is or test the header for
// null first.
bool is_usage(const GCO_Data& s, char usage)
{
    return s.header->usage == usage;
}

// The slots a pass covers: the block's and the copies placed after them for views sharing a
// number.
int current_count(const Driver_Run& run)
{
    // Worked out at each use because prepare_multiple_views_ug is handed run.extra to fill part
    // way through write_entities.
    return run.block->num_ents + run.extra;
}

// Does nothing unless the smart setting is on. The expressions are gathered in slot order and
// handed over in a single call, outside the error budget.
void create_expressions(Driver_Run& run)
{
    if (catia4_driver_settings.smart == 0) return;
    std::vector<int> ids;
    for (int i = run.start; i < run.end; ++i) {
        const GCO_Data& s = run.block->gco_data[i];
        if (slot_is(s, GCO_EXPRESSION) && is_usage(s, GCO_USAGE_NORMAL)) ids.push_back(i);
    }
    if (!ids.empty())
        create_expressions_ug(run.block->gco_data, current_count(run), static_cast<int>(ids.size()),
                              ids.data());
}

void write_sketches(Driver_Run& run)
{
    Budgeted_Pass pass;
    for (int i = run.start; i < run.end && pass.admit(); ++i) {
        const GCO_Data& s = run.block->gco_data[i];
        if (!slot_is(s, GCO_SKETCH) || !is_usage(s, GCO_USAGE_NORMAL)) continue;
        pass.handled(wr_sketch_entity_ug(run.block->gco_data, current_count(run), i));
    }
    pass.close(run);
}

// Types refused here are left to the steps before and after the model pass. A type not listed
// falls to the default and is written with the model entities.
bool is_model_pass_type(int type)
{
    switch (type) {
    case GCO_TEXT:
    case GCO_DIMENSION:
    case GCO_DRAWING:
    case GCO_VIEW:
    case GCO_DIMENSION2:
    case GCO_XHATCH:
    case GCO_EXPRESSION: return false;
    default: return true;
    }
}

// The view of a view-dependent entity within the output range, -1 when none.
int view_of(const Driver_Run& run, const GCO_Header& h)
{
    if (h.realm != GCO_REALM_VIEW) return -1;
    for (int i = run.start; i < run.end; ++i) {
        const GCO_Data& v = run.block->gco_data[i];
        // realm_id is compared with the view's number, while the result is a slot index: a
        // realm_id of 3 matching the view in slot 40 gives 40. The first match wins.
        if (slot_is(v, GCO_VIEW) && v.entity != nullptr &&
            static_cast<const GCO_View*>(v.entity)->number == h.realm_id)
            return i;
    }
    return -1;
}

// Step 43.
void write_model_entities(Driver_Run& run)
{
    if (budget_spent_check(run, BUDGET_EXTRA)) return;
    Budgeted_Pass pass;
    for (int i = run.start; i < run.end && pass.admit(); ++i) {
        GCO_Data* slots = run.block->gco_data;
        const GCO_Data& s = slots[i];
        // The header is tested for null before its type is read, so the order of these conditions
        // must stay.
        if (s.he_id < 0 || s.header == nullptr || !is_model_pass_type(s.header->entity_type))
            continue;
        const int view = view_of(run, *s.header);
        // Model entities pass without a view. View-dependent ones need their view in the output
        // range, and those of a drawing get -1 and wait for step 51.
        if (s.header->realm != GCO_REALM_MODEL && view < 0) continue;
        if (is_usage(s, GCO_USAGE_GENERATOR) || !entity_passes_masks(&s)) continue;
        const int r =
            process_entity(run.part_name, slots, current_count(run), i, 1.0, NX_IDENTITY_TRANSFORM);
        pass.handled(r);
        // Read again from the block rather than through the earlier reference, so the result is
        // right even if writing moved the slots.
        const GCO_Data& written = run.block->gco_data[i];
        // Visual attributes need an NX object to be set on, hence the test for a tag above 0.
        if (written.header->realm == GCO_REALM_MODEL && written.tg_id > 0)
            wr_visattr_ug(static_cast<tag_t>(written.tg_id), run.block->gco_data,
                          current_count(run), i, view);
    }
    pass.close(run);
}

// Steps 44 to 48. False to go to the clean-up.
bool views_gdt_and_preferences(Driver_Run& run)
{
    set_colour_palette_ug(run.block->gco_data, current_count(run));
    const int r = prepare_multiple_views_ug(run.part_name, run.start, run.end, 1.0,
                                            NX_IDENTITY_TRANSFORM, &run.extra, run.block);
    // A failure ends the run only when nothing has been written yet; otherwise the remaining steps
    // go on with what there is.
    if (r != 0 && nx_write_run.objects_written == 0) {
        run.pass_status = r;
        return false;
    }
    if (setup_work_view_ug() != 0) {
        print_error_message("ERROR : Error in defining the view in Unigraphics system\n");
        // A missing work view marks the run as failed, but GD&T and the later passes are still
        // attempted.
        run_status.write_status = RUN_STATUS_FAILED;
    }
    wr_true_GDT_UG(run.block->gco_data, current_count(run), run.part);
    read_drafting_preferences_ug();
    return true;
}

// Step 49.
void write_drawings(Driver_Run& run)
{
    // Drawings get a pass of their own ahead of their contents, because step 51 has to open the
    // drawing of each entity it writes.
    if (budget_spent_check(run, BUDGET_DWGS)) return;
    Budgeted_Pass pass;
    for (int i = run.start; i < run.end && pass.admit(); ++i) {
        if (!slot_is(run.block->gco_data[i], GCO_DRAWING)) continue;
        pass.handled(process_entity(run.part_name, run.block->gco_data, current_count(run), i, 1.0,
                                    NX_IDENTITY_TRANSFORM));
    }
    pass.close(run);
}

bool is_drawing_pass_type(int type)
{
    // Texts, dimensions and hatches are left to step 52, drawings and views to their own steps.
    // Unlike the model pass, this one leaves out details too; the caller adds the test for the
    // drawing realm.
    return type != GCO_TEXT && type != GCO_DIMENSION && type != GCO_DRAWING && type != GCO_VIEW &&
           type != GCO_DIMENSION2 && type != GCO_XHATCH && type != GCO_DETAIL;
}

// Step 51: every slot, whatever the output range.
void write_drawing_entities(Driver_Run& run)
{
    if (budget_spent_check(run, BUDGET_DRAW)) return;
    Budgeted_Pass pass;
    // The bound is worked out on each turn and includes the extra copies for views sharing a
    // number.
    for (int i = 0; i < current_count(run) && pass.admit(); ++i) {
        const GCO_Data& s = run.block->gco_data[i];
        if (s.he_id < 0 || s.header == nullptr || !is_drawing_pass_type(s.header->entity_type) ||
            s.header->realm != GCO_REALM_DRAWING)
            continue;
        int drawing = -1;
        if (open_drawing_of_entity_ug(run.block->gco_data, current_count(run), i, &drawing) == -1) {
            // The entity is skipped, and its failure is charged at the next admit. The decrement
            // under qex offsets that in advance: a count of 4 drops to 3 and is back at 4 after
            // the charge.
            pass.handled(-1);
            // With qex a missing drawing costs no error here.
            if (nx_write_settings.qex != 0) --nx_write_run.error_count;
            continue;
        }
        pass.handled(process_entity(run.part_name, run.block->gco_data, current_count(run), i, 1.0,
                                    NX_IDENTITY_TRANSFORM));
        const GCO_Data& written = run.block->gco_data[i];
        if (written.tg_id >= 1)
            wr_visattr_ug(static_cast<tag_t>(written.tg_id), run.block->gco_data,
                          current_count(run), i, drawing);
    }
    pass.close(run);
}

bool is_text_pass_entity(const GCO_Data& s)
{
    const int type = s.header->entity_type;
    if (type == GCO_TEXT || type == GCO_XHATCH) return true;
    // Dimensions with relations are left out of this pass; a missing relations record and an empty
    // one are treated alike. Texts and hatches are taken in either case.
    return (type == GCO_DIMENSION || type == GCO_DIMENSION2) &&
           (s.relations == nullptr || s.relations->count == 0);
}

// Step 52: every slot, whatever the output range.
void write_texts_and_dimensions(Driver_Run& run)
{
    if (budget_spent_check(run, BUDGET_DIMS)) return;
    Budgeted_Pass pass;
    for (int i = 0; i < current_count(run) && pass.admit(); ++i) {
        const GCO_Data& s = run.block->gco_data[i];
        if (s.he_id < 0 || s.header == nullptr || !is_text_pass_entity(s)) continue;
        pass.handled(process_entity(run.part_name, run.block->gco_data, current_count(run), i, 1.0,
                                    NX_IDENTITY_TRANSFORM));
    }
    pass.close(run);
}

} // namespace

// Gives false only when the shared views failed with nothing written, and the drawing and text
// passes are then left out.
bool write_entities(Driver_Run& run)
{
    create_expressions(run);
    const int attrs = nx_write_settings.write_attrs;
    int written = 0;
    // Part attributes are taken from slot 0, so the block must hold at least one slot.
    if ((attrs == NX_WRITE_ATTRS_ON || attrs == NX_WRITE_ATTRS_ALL) && current_count(run) > 0)
        write_part_attributes_ug(run.block->gco_data, 0, run.part, &written);
    write_sketches(run);
    // Errors from the sketches do not eat into the budget: the model entities and the passes after
    // them start again from 0 and share one count.
    nx_write_run.error_count = 0;
    if (run.debug && nx_write_settings.max_nerr <= 0) print_budget_spent(BUDGET_EXTRA);
    write_model_entities(run);
    if (!views_gdt_and_preferences(run)) return false;
    write_drawings(run);
    // Views are placed once the drawings exist and before the entities and texts that belong to
    // them.
    process_drawing_views_ug(run.part_name, run.start, run.end, run.extra, 1.0,
                             NX_IDENTITY_TRANSFORM, run.block);
    write_drawing_entities(run);
    write_texts_and_dimensions(run);
    return true;
}

// Every dimension preference from one dimension2: the texts set their kinds first (each call
// reads and writes NX's preferences itself), then the dimension's own preferences are read,
// set from the record and written back in one go.
#include <cmath>
#include <cstdlib>

#include "addin/pmi/pmi_codes.h"
#include "gco/store/records.h"
#include "nx/write/session/nx_part_setup.h"
#include "nx/write/settings/nx_write_environment.h"
#include "nx/write/settings/nx_write_settings.h"
#include "nx/write/text/dimension_pref_steps.h"
#include "nx/write/text/text_prefs.h"
#include "nx/write/utilities/nx_write_utilities.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_notes.h"
#include "runtime/messages.h"
#include "runtime/settings.h"

namespace {

// Runs the whole conversion of one dimension record and handles the exchange with NX's
// preferences. set_dimension2_text_ug finds the record, lets the texts act, reads the preferences
// into the shared nx_drafting_preferences, has the surveys and set steps work on that buffer in
// place, and writes it back. The buffer goes back to NX only when both reads succeeded. The
// lookups and the angle conversion used by the step files are defined here too.
constexpr double DEFAULT_LINE_DIST_FACTOR = 10.0;

// KWL_TXT_TO_DIMLIME_FAC; a factor that is no positive number would divide by zero or flip
// the text to the far side, so the default stands then.
double line_dist_factor()
{
    const Nx_Env_Text& v = nx_write_environment.txt_to_dimline_fac;
    if (!v.set) return DEFAULT_LINE_DIST_FACTOR;
    // Text that is no number reads as 0, and atof can also return infinity or NaN, so both tests
    // are needed.
    const double read = std::atof(v.c_str());
    const double f = std::isfinite(read) && read > 0.0 ? read : DEFAULT_LINE_DIST_FACTOR;
    print_debug_message("<DIM_INFO> - text to dim line dist factor = %f\n", f);
    return f;
}

void take_appearance(Dim2_Pref_State& s)
{
    const GCO_Dim2_Appearance* a = s.d->appearance;
    // All or nothing: one missing part leaves first and dual null and the standard and tolerance
    // type at -1, so later steps need to test only first.
    if (a == nullptr || a->first_value == nullptr || a->dual_value == nullptr) return;
    s.first = a->first_value;
    s.dual = a->dual_value;
    s.standard = a->standard;
    s.tolerance_type = a->first_value->tolerance_type;
}

GCO_Dimension2* slot_dimension(GCO_Data* slots, int count, int id)
{
    if (slots == nullptr || id < 0 || id >= count) return nullptr;
    const GCO_Data& slot = slots[id];
    // The entity pointer carries no type of its own; the header's entity type is what makes the
    // cast below valid.
    if (slot.header == nullptr || slot.header->entity_type != GCO_DIMENSION2) return nullptr;
    return static_cast<GCO_Dimension2*>(slot.entity);
}

int read_preferences(int id)
{
    Nx_Drafting_Preferences& p = nx_drafting_preferences;
    const int status =
        UF_DRF_ask_preferences(p.integers, p.reals, p.radius_symbol, p.diameter_symbol);
    if (status != 0) {
        print_error_message("Error in getting drafting parameters for dimension %d\n", id);
        run_status.write_status = RUN_STATUS_FAILED;
        report_uf_failure("UF_DRF_ask_preferences", status);
        return -1;
    }
    // The slant block goes back with the preferences: a failed read would write garbage.
    const int slant = uf5523(p.text_integers, p.text_reals);
    // Either failed read marks the run as failed, and the -1 stops the caller before the surveys
    // and the write back.
    if (slant != 0) {
        print_error_message("Error in getting drafting parameters for dimension %d\n", id);
        run_status.write_status = RUN_STATUS_FAILED;
        report_uf_failure("uf5523", slant);
        return -1;
    }
    return 0;
}

int write_preferences(int id)
{
    const Nx_Drafting_Preferences& p = nx_drafting_preferences;
    const int status =
        UF_DRF_set_preferences(p.integers, p.reals, p.radius_symbol, p.diameter_symbol);
    if (status != 0) {
        print_error_message("Error in setting drafting parameters for dimension %d\n", id);
        run_status.write_status = RUN_STATUS_FAILED;
        report_uf_failure("UF_DRF_set_preferences", status);
        return -1;
    }
    const int slant = uf5524(p.text_integers, p.text_reals);
    // The first call has already set its preferences in NX by now, and a failure here does not
    // take them back.
    if (slant != 0) {
        print_error_message("Error in setting drafting parameters for dimension %d\n", id);
        run_status.write_status = RUN_STATUS_FAILED;
        report_uf_failure("uf5524", slant);
        return -1;
    }
    return 0;
}

} // namespace

const GCO_Dim2_Graphics* dim_prefs_graphic(const Dim2_Pref_State& s, int i)
{
    // Survey indices start at -1 for "not found", so callers can pass them straight in and test
    // the result for null.
    if (i < 0 || i >= s.d->ngraphics || s.d->graphics == nullptr) return nullptr;
    return s.d->graphics[i];
}

GCO_Dim2_Term_Symbol* dim_prefs_symbol(const Dim2_Pref_State& s, int i)
{
    if (i < 0 || i >= s.d->nsymbols || s.d->term_symbols == nullptr) return nullptr;
    return s.d->term_symbols[i];
}

double dim_prefs_positive_degrees(double radians)
{
    const double degrees = radians * 45.0 / std::atan(1.0);
    // An angle of -pi/2 gives -90 and then 270. At most one turn is added, so the result is not
    // negative for angles from -2 pi up.
    return degrees < 0.0 ? degrees + 360.0 : degrees;
}

int set_dimension2_text_ug(GCO_Data* slots, int count, int id, int value_index, int arc_id,
                           int appended_site, GCO_Dimension2* dimension)
{
    Dim2_Pref_State s;
    s.slots = slots;
    s.count = count;
    s.id = id;
    // A record handed in takes precedence over the slot; the slots still serve to find the arc for
    // the radius display.
    s.d = dimension != nullptr ? dimension : slot_dimension(slots, count, id);
    if (s.d == nullptr) {
        print_error_message("Error - no dimension2 record for dimension %d\n", id);
        return -1;
    }
    s.line_dist_factor = line_dist_factor();
    // Must come before the texts, whose calls pass the tolerance type on.
    take_appearance(s);
    set_dim2_text_kinds(s);

    // The read has to follow the texts: a copy taken earlier would undo their settings when
    // written back.
    if (read_preferences(id) != 0) return -1;
    // The state points into the shared buffer, not at a copy, so whatever the steps write is what
    // write_preferences sends.
    s.mpi = nx_drafting_preferences.integers;
    s.mpr = nx_drafting_preferences.reals;
    // The surveys fill the indices, counts and arrow direction that the set steps below read, so
    // they run first.
    survey_dim2_graphics(s);
    survey_dim2_symbols(s);
    set_dim2_placement_prefs(s);
    set_dim2_value_prefs(s, appended_site);
    set_dim2_graphic_prefs(s, value_index, arc_id);
    return write_preferences(id);
}

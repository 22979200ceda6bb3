/*
 * Takes one solid out of the slots, through the external converter and back into the NX part as
 * bodies. wr_solid_ug prepares the output tag and the trace lines; write_solid then runs
 * preparation, filing, conversion with import, and clean-up, passing a Solid_Write along. Steps
 * after the filing report trouble by setting its failure field and returning early, and clean_up
 * turns that field into the result. B-reps also get a record in the shared solid_outcomes list,
 * and their own files are deleted at once, whereas the other kinds leave the shared neutral file
 * for later solids.
 */
#include "nx/write/bodies/solid_writer.h"

#include <string>
#include <unistd.h>
#include <vector>

#include "gco/store/gco_block.h"
#include "gco/store/gco_header.h"
#include "nx/write/bodies/body_stage.h"
#include "nx/write/bodies/converter/converter_environment.h"
#include "nx/write/bodies/converter/converter_location.h"
#include "nx/write/bodies/converter/solid_conversion.h"
#include "nx/write/bodies/converter/solid_import.h"
#include "nx/write/bodies/converter/solid_neutral_file.h"
#include "nx/write/bodies/converter/solid_preparation.h"
#include "nx/write/settings/nx_write_settings.h"
#include "parasolid/bridge/open_solid_settings.h"
#include "platform/nx/nx_uf.h"
#include "runtime/files.h"
#include "runtime/messages.h"
#include "runtime/settings.h"
#include "runtime/solid_summary.h"

namespace {

// The failure code of a step that has no NX status of its own.
constexpr int SOLID_STEP_FAILED = -1;
// Means that the solid has no record; 0 cannot serve, being the index of the first one.
constexpr int NO_OUTCOME = -1;

// One call's state, from the preparation to the clean-up.
struct Solid_Write {
    Imported_Solid solid;
    bool brep = false;
    int outcome = NO_OUTCOME;       // its record in the run's B-solid list
    Solid_Temp_Names names;         // the base and its folder
    bool neutral_written = false;   // base.gco is there
    bool keep_neutral = false;      // kept for DEBUG_FIX_SOLID
    bool converted_cleanly = false; // the summary gave one successful B-solid
    Transmit_Files transmit;
    // Set just before the import calls; report_failure_code asks NX for a message only from then
    // on.
    bool import_started = false;
    // Stays 0 while the steps succeed; any other value makes clean_up return -1.
    int failure = 0;
};

// The record is kept as an index and looked up on each use, because a pointer might not outlive
// growth of the list.
Bsolid_Outcome* outcome_of(const Solid_Write& w)
{
    return w.outcome == NO_OUTCOME ? nullptr : &solid_outcomes.bsolids[w.outcome];
}

// Steps 1.6 and 1.7: the neutral file, and for a B-rep its summary record.
bool file_neutral(GCO_Data* slots, int count, int id, Solid_Write& w)
{
    if (!w.brep) {
        w.neutral_written = file_shared_solids(slots, count, w.solid.kind_word, &w.names);
        return w.neutral_written;
    }
    GCO_Block compact{};
    if (!copy_brep_solid(slots, count, id, &compact)) return false;
    Bsolid_Outcome record;
    record.gco_id = id;
    record.he_id = slots[id].he_id;
    // The record is added before the filing, so a B-rep that cannot be filed is still listed,
    // while one that cannot be copied is not.
    solid_outcomes.bsolids.push_back(record);
    w.outcome = static_cast<int>(solid_outcomes.bsolids.size()) - 1;
    w.neutral_written = file_brep_solid(&compact, &w.names);
    return w.neutral_written;
}

// Step 4.5: the B-rep converter's summary of the solid.
void take_summary(const Converter_Summary& s, bool import, Solid_Write& w)
{
    if (!w.brep) return;
    Bsolid_Outcome* record = outcome_of(w);
    // Face counts are taken over whenever they were read, even if the rest of the summary turns
    // out incomplete.
    if (record != nullptr && s.faces_read) {
        record->faces_ok = s.faces_ok;
        record->faces_failed = s.faces_failed;
    }
    if (summary_obtained(s)) {
        // A summary with one failure still lets the import go on, but the record will not be
        // marked as a success.
        w.converted_cleanly = import && s.failures == 0;
        return;
    }
    print_warn_message("WARNING : Solid Summary not obtained from HEXMEND conversion\n");
    print_warn_message("WARNING : No of BSolids = %d No of successes = %d No failed %d \n",
                       s.bsolids, s.successes, s.failures);
    // Reached only without a usable summary: the neutral file is then spared by delete_brep_files.
    if (open_solid_environment.debug_fix_solid) w.keep_neutral = true;
}

void save_part(const char* what)
{
    // These saves are optional, and a failing one gives just a debug line; it does not fail the
    // solid.
    if (nx_write_settings.nx_extra_save == 0) return;
    print_debug_message("%s", what);
    const int status = UF_PART_save();
    if (status != 0) print_debug_message("Error in UF_PART_save - %d\n", status);
}

// Sections 5 and 6: the transmit files into the part, and the body stage.
void import_bodies(Solid_Write& w, tag_t* tag)
{
    // The processor has to run first, because its result in w.transmit decides which names are
    // chosen.
    post_process_transmit_files(w.names.base, w.solid.kind_word, &w.transmit);
    save_part("INFO : PS file created - saving...\n");
    std::vector<std::string> files;
    if (!choose_import_files(w.names.base, w.transmit, &files)) {
        w.failure = SOLID_STEP_FAILED;
        return;
    }
    w.import_started = true;
    // The list goes straight into w.solid, so clean_up can delete it even if the import fails
    // halfway.
    w.failure =
        import_transmit_files(files, w.solid.kind_word, &w.solid.bodies, &w.solid.body_count);
    if (w.failure != 0) return;
    tag_t first = NULL_TAG;
    w.failure = process_imported_bodies(w.solid, &first);
    *tag = first;
}

// Sections 2 to 6.
void convert_and_import(Solid_Write& w, int id, tag_t* tag)
{
    Solid_Converter_Call call;
    call.program = locate_solid_converter();
    if (!solid_converter_found(call.program)) {
        w.failure = SOLID_STEP_FAILED;
        return;
    }
    check_schema_folder();
    call.neutral_file = neutral_file_of(w.names.base);
    call.base = w.names.base;
    call.progress_file = solid_converter_progress_file();
    call.brep = w.brep;
    call.id = id;
    const Solid_Conversion c = convert_solid(call, w.solid.kind_word);
    if (!c.started) {
        w.failure = SOLID_STEP_FAILED;
        return;
    }
    take_summary(c.summary, c.import, w);
    if (!c.import) {
        // Without an import the exit code cannot be 0, since convert_solid imports on 0, so this
        // assignment does register as a failure.
        w.failure = c.exit_code;
        return;
    }
    import_bodies(w, tag);
}

void report_failure_code(const Solid_Write& w)
{
    // Earlier failures carry -1 or the converter's exit code, which NX has no text for, and have
    // had their own message already.
    if (!w.import_started) return;
    char text[UF_UI_MAX_STRING_BUFSIZE] = "";
    if (UF_get_fail_message(w.failure, text) == 0 && text[0] != '\0')
        print_error_message("ERROR : code %d, %s\n", w.failure, text);
    else
        print_error_message("ERROR : code %d, %s\n", w.failure,
                            "Unable to obtain UF error message");
}

void delete_brep_files(const Solid_Write& w)
{
    const Converter_Environment& e = converter_environment;
    // The unlink stands last in the condition, so it is tried only when the file was written and
    // none of the three reasons to keep it applies. A failed deletion sets the write status but
    // leaves the solid's result alone.
    if (w.neutral_written && !e.no_del_ps_files && !e.retain_gco && !w.keep_neutral &&
        unlink(neutral_file_of(w.names.base).c_str()) != 0) {
        print_error_message("ERROR : in Deleting Temporary ZID file in %s solid for NX\n",
                            w.solid.kind_word);
        run_status.write_status = RUN_STATUS_FAILED;
    }
    if (!e.no_del_ps_files) delete_transmit_files(w.names.base);
    // Comes after the deletions, as the folder can go only once it is empty; if a file was kept,
    // the folder stays with it.
    remove_solid_temp_folder(w.names);
}

// Section 7.
int clean_up(Solid_Write& w)
{
    // This frees the list and not the bodies in it, which remain in the part.
    if (w.solid.bodies != nullptr) UF_MODL_delete_list(&w.solid.bodies);
    if (w.failure != 0) {
        report_failure_code(w);
        run_status.write_status = RUN_STATUS_FAILED;
    }
    // Applies to shared solids as well, so one solid's processed files do not linger under the
    // base that the next one uses.
    if (w.transmit.post_processor_ran && !converter_environment.no_del_ps_files)
        delete_processed_files(w.names.base);
    // For the other kinds the neutral file must survive, because later solids of the part are
    // converted from it.
    if (w.brep) delete_brep_files(w);
    if (w.failure != 0) return -1;
    // Success is recorded only here, after the import and body stage: a clean conversion whose
    // import failed has already returned -1.
    if (Bsolid_Outcome* record = outcome_of(w); record != nullptr && w.converted_cleanly)
        record->success = 1;
    save_part("INFO : Solid created - Saving...\n");
    return 0;
}

int write_solid(GCO_Data* slots, int count, int id, tag_t* tag)
{
    // Checked before anything reads slots[id]; the helpers further down rely on it.
    if (slots == nullptr || id < 0 || id >= count) {
        print_error_message("ERROR : Invalid Solid type found -- %d\n", 0);
        run_status.write_status = RUN_STATUS_FAILED;
        return -1;
    }
    // Needed before the filing, which takes the temporary folder setting from this environment.
    ensure_converter_environment();
    Solid_Write w;
    prepare_imported_solid(slots, count, id, &w.solid);
    w.brep = w.solid.type == GCO_BREP;
    // Leaving without clean_up is possible because the filing functions remove their own folder on
    // failure and set the write status, and no body list exists yet.
    if (!file_neutral(slots, count, id, w)) return -1;
    convert_and_import(w, id, tag);
    return clean_up(w);
}

} // namespace

int wr_solid_ug(GCO_Data* slots, int count, int id, tag_t* tag)
{
    tag_t ignored = NULL_TAG;
    // A caller that does not want the tag may pass null; the local variable then takes it, so the
    // later steps can write without a test. Resetting it means that a failure before the body
    // stage gives NULL_TAG.
    if (tag == nullptr) tag = &ignored;
    *tag = NULL_TAG;
    const bool trace = nx_write_settings.dev_debug != 0;
    if (trace) print_info_message("DEBG : Begin wr_solid_ug\n");
    const int result = write_solid(slots, count, id, tag);
    if (trace)
        print_info_message(result == 0 ? "DEBG : End wr_solid_ug [0]\n"
                                       : "DEBG : End wr_solid_ug [-1]\n");
    return result;
}

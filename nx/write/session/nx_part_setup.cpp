/*
 * Brings up the NX session and then reads or adjusts what the writer depends on: load options,
 * work view, drafting preferences and colours. start_nx_session has to succeed first, because the
 * functions that talk to NX need an initialised session. The environment must also have been read
 * by then, since load options and view settings come from nx_write_environment. Results go back as
 * NX status codes, except that the drafting preferences are left in a shared global and their
 * failure is marked in run_status.
 */
#include "nx/write/session/nx_part_setup.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "nx/write/settings/nx_write_environment.h"
#include "nx/write/settings/nx_write_run.h"
#include "nx/write/utilities/nx_failure_text.h"
#include "nx/write/utilities/nx_write_utilities.h"
#include "parasolid/bridge/bridge_settings.h"
#include "platform/kernel/kernel_ki.h"
#include "platform/kernel/kernel_tokens.h"
#include "platform/nx/nx_uf.h"
#include "runtime/files.h"
#include "runtime/messages.h"
#include "runtime/settings.h"

// All zeros until read_drafting_preferences_ug has filled it.
Nx_Drafting_Preferences nx_drafting_preferences;

namespace {

constexpr int NX_INITIALISED = 1;
constexpr int SELF_INTERSECTION_CHECK_ON = 1;

const Nx_Write_Environment& env()
{
    return nx_write_environment;
}

} // namespace

int start_nx_session(int* status)
{
    // This status survives only when NX is already initialised; otherwise UF_initialize replaces
    // it. Success is judged by UF_is_initialized below, so a non-zero status can come back
    // together with a return of 0.
    int s = UF_MISC_set_program_name(NX_WRITER_PROGRAM_NAME);
    if (UF_is_initialized() != NX_INITIALISED) {
        s = UF_initialize();
        if (s != 0) {
            char text[UF_UI_MAX_STRING_BUFSIZE] = "";
            if (UF_get_fail_message(s, text) == 0 && text[0] != '\0')
                print_error_message("Initialization failed because %s\n", text);
            else
                print_error_message("Initialization failed for unknown reason %d\n", s);
        }
    }
    if (status != nullptr) *status = s;
    if (UF_is_initialized() != NX_INITIALISED) {
        print_error_message("Error initialising the UG system\n");
        return -1;
    }
    print_info_message("Unigraphics release %d\n", NX_WRITER_RELEASE);
    if (progress_log.debug_on) {
        char* name = nullptr;
        // NX allocates the name, so it is released with UF_free after printing.
        if (report_uf_failure("UF_ask_syslog_filename", UF_ask_syslog_filename(&name)) == 0) {
            print_debug_message("INFO : NX syslog '%s'\n", name != nullptr ? name : "");
            UF_free(name);
        }
    }
    // Parasolid's self-intersection check is switched on unless nocheck asks otherwise. A failure
    // is reported, but the session still counts as started.
    if (nocheck == 0) {
        const int parameter = KI_param_self_int_check, value = SELF_INTERSECTION_CHECK_ON;
        int ifail = 0;
        SEINTP(&parameter, &value, &ifail);
        if (ifail != 0)
            print_error_message("Error %d in default setting for self-itersection checks\n", ifail);
    }
    return 0;
}

namespace {

// The load options file: UGII_LOAD_OPTIONS, else load_options.def here when it exists.
std::string load_options_file()
{
    if (env().load_options.set) return env().load_options.value;
    constexpr const char* local = "load_options.def";
    return file_exists(local) ? std::string(local) : std::string();
}

// Failures are only reported: read_load_options carries on with whatever options NX then holds.
void restore_load_options(const std::string& file)
{
    print_info_message("INFO: Reading load options file '%s'\n", file.c_str());
    const int s = UF_ASSEM_restore_load_options(file.c_str());
    if (s == NX_LOAD_OPTIONS_MISSING)
        print_error_message("Warning - The LOAD OPTIONS file %s does not exist\n", file.c_str());
    else if (s == NX_LOAD_OPTIONS_INVALID)
        print_error_message("Error - The LOAD OPTIONS file %s is invalid\n", file.c_str());
    else if (s != 0)
        print_error_message("Error %d restoring load options - %s\n", s, nx_fail_text(s).c_str());
}

// Tells whether the field had to be changed, so that the options are written back only when
// needed.
bool clear_option(int* field)
{
    if (*field == 0) return false;
    *field = 0;
    return true;
}

} // namespace

int read_load_options()
{
    const std::string file = load_options_file();
    if (!file.empty()) restore_load_options(file);
    // Asked after the file has been restored, so the clearing below also overrides what the file
    // switched on.
    UF_ASSEM_options_t options;
    const int s =
        report_uf_failure("UF_ASSEM_ask_assem_options", UF_ASSEM_ask_assem_options(&options));
    if (s != 0) return s;
    if (env().debug) {
        print_debug_message("<ASSY_OPT> - assem_options.load_components = %d\n",
                            options.load_components);
        print_debug_message("<ASSY_OPT> - assem_options.load_fully = %d\n", options.load_fully);
        print_debug_message("<ASSY_OPT> - assem_options.load_wave_data = %d\n",
                            options.load_wave_data);
    }
    bool changed = clear_option(&options.load_components);
    // The call stands to the left of || on purpose: with changed first, a true value would skip
    // the call and leave the option on.
    changed = clear_option(&options.load_fully) || changed;
    changed = clear_option(&options.load_wave_data) || changed;
    if (!changed) return 0;
    const int t =
        report_uf_failure("UF_ASSEM_set_assem_options", UF_ASSEM_set_assem_options(&options));
    if (t == 0)
        print_info_message("INFO: UG load options have been changed to support 'assy_close' "
                           "option\n");
    return t;
}

int setup_work_view_ug()
{
    // X is (0.707, 0.707, 0) and Y is (-0.408, 0.408, 0.816). Both have length 1 and their dot
    // product is 0, as a view matrix needs; their cross product, the view normal, is (0.577,
    // -0.577, 0.577).
    const double h = std::sqrt(0.5), s6 = std::sqrt(1.0 / 6.0);
    const double axes[6] = {h, h, 0.0, -s6, s6, 2.0 * s6};
    int s = uc6434("", NX_VIEW_MATRIX_BY_X_AND_Y, NULL_TAG, axes);
    // A failed orientation is tolerated, while a failed fit or read of the settings ends the
    // set-up with its status.
    if (s != 0) {
        print_error_message("Error in defining isometric view - %d\n", s);
        print_error_message("Continuing with default view\n");
    }
    s = uc6432("", NX_VIEW_FIT);
    if (s != 0) {
        print_error_message("Error in defining centred view - %d\n", s);
        return s;
    }
    int values[NX_VIEW_DISPLAY_VALUE_COUNT] = {};
    s = uc6444("", values);
    if (s != 0) {
        print_error_message("Error in reading work view settings- %d\n", s);
        return s;
    }
    if (!apply_view_settings(env().view_settings.value, env().silhouette_off, values)) return 0;
    s = uc6445("", values);
    if (s != 0) print_error_message("Error in setting work view settings- %d\n", s);
    // The values are read back even after a failed set, and an error of this read takes precedence
    // in the result.
    const int t = uc6444("", values);
    if (t != 0) print_error_message("Error in reading new work view settings- %d\n", t);
    return t != 0 ? t : s;
}

bool apply_view_settings(const std::string& digits, bool silhouette_off, int values[6])
{
    // The highest digit accepted at each position; the lowest is 1. With all values at 1, "30x2"
    // gives {3, 1, 1, 2, 1, 1}: the 0 and the x are skipped but still use up their positions.
    static const int highest[NX_VIEW_DISPLAY_VALUE_COUNT] = {6, 2, 2, 2, 2, 3};
    constexpr int SILHOUETTE_VALUE = 4, SILHOUETTE_OFF = 2;
    bool changed = false;
    for (size_t i = 0; i < digits.size() && i < NX_VIEW_DISPLAY_VALUE_COUNT; ++i) {
        const char c = digits[i];
        if (c < '0' || c > '9') continue;
        const int v = c - '0';
        if (v < 1 || v > highest[i] || v == values[i]) continue;
        values[i] = v;
        changed = true;
    }
    // Comes after the digits, so it overrides a fifth digit that asked for something else.
    if (silhouette_off && values[SILHOUETTE_VALUE] != SILHOUETTE_OFF) {
        values[SILHOUETTE_VALUE] = SILHOUETTE_OFF;
        changed = true;
    }
    return changed;
}

void read_drafting_preferences_ug()
{
    Nx_Drafting_Preferences& p = nx_drafting_preferences;
    const int s = UF_DRF_ask_preferences(p.integers, p.reals, p.radius_symbol, p.diameter_symbol);
    // The failure marks the run as failed but does not return, so the text parameters are still
    // read.
    if (s != 0) {
        print_error_message("Error in getting default drafting parameters \n");
        run_status.write_status = RUN_STATUS_FAILED;
        report_uf_failure("UF_DRF_ask_preferences", s);
    }
    uf5523(p.text_integers, p.text_reals);
}

int ask_closest_colour_ug(const double rgb[3], int* colour, std::string* name)
{
    int number = 0;
    int s = report_uf_failure(
        "UF_DISP_ask_closest_color",
        UF_DISP_ask_closest_color(NX_COLOR_MODEL_RGB, rgb, NX_COLOR_MATCH_RGB_DISTANCE, &number));
    if (s != 0) return s;
    // Set before the name is asked for, so the caller has the number even when the second query
    // fails; the name is then left untouched. Either output may be null.
    if (colour != nullptr) *colour = number;
    char* text = nullptr;
    s = report_uf_failure("UF_DISP_ask_color ",
                          UF_DISP_ask_color(number, NX_COLOR_MODEL_RGB, &text, nullptr));
    if (s == 0 && name != nullptr) *name = text != nullptr ? text : "";
    UF_free(text);
    return s;
}

/*
 * Brings up the NX session for a read and gets the input part from it. start_nx_read_session comes
 * first: it joins NX and fixes the assembly load options that later opens run under. RD_opn_UG
 * then turns a path into a part and sets units_factor from it; internal mode takes a part NX
 * already holds, while a batch run opens files and may open the assembly a second time over its JT
 * files. open_component_part_ug only finds out which name opens and, in a batch run, closes all
 * parts again, so it belongs before the real open.
 */
#include "nx/read/driver/part_session.h"

#include <cstring>
#include <unistd.h>
#include <vector>

#include "addin/options/addin_settings.h"
#include "catia4/read/driver_settings.h"
#include "nx/read/reader_environment.h"
#include "nx/read/reader_state.h"
#include "nx/write/utilities/nx_write_utilities.h"
#include "platform/nx/nx_uf.h"
#include "runtime/messages.h"
#include "runtime/settings.h"

namespace {

constexpr int NX_INITIALISED = 1;
constexpr const char* LOCAL_LOAD_OPTIONS_FILE = "load_options.def";
constexpr const char* PART_EXTENSION = ".prt";
constexpr const char* JT_EXTENSION = ".jt";
// A component part made from a JT file, and what the JT file's name puts in its place.
constexpr const char* JT_PART_SUFFIX = "_jt.prt";

// NX's text for a status ("" when it has none).
std::string nx_text(int status)
{
    char text[UF_UI_MAX_STRING_BUFSIZE] = "";
    if (UF_get_fail_message(status, text) != 0) return "";
    return text;
}

// NX's own message for a failed call, on the error channel, when it has one.
void print_nx_text(int status)
{
    const std::string text = nx_text(status);
    if (!text.empty()) print_error_message("%s\n", text.c_str());
}

bool ends_with(const std::string& text, const char* tail)
{
    // The size test has to come first: for a text shorter than the tail, the unsigned subtraction
    // would wrap to a huge position.
    const std::size_t n = std::strlen(tail);
    return text.size() >= n && text.compare(text.size() - n, n, tail) == 0;
}

bool is_separator(char c)
{
    return c == '/' || c == '\\';
}

// The text up to and including its last separator ('/' or '\\'); "" when it has none.
std::string folder_of(const std::string& path)
{
    // The separator is kept, so folder_of(path) plus the rest gives the path again: "/w/car.prt"
    // splits into "/w/" and "car.prt".
    const std::size_t at = path.find_last_of("/\\");
    return at == std::string::npos ? std::string() : path.substr(0, at + 1);
}

// An existence check, as NX's callers make it (folders exist too).
bool exists(const std::string& path)
{
    return access(path.c_str(), F_OK) == 0;
}

bool internal_mode()
{
    return addin_options.run.internal_mode != 0;
}

// NX is asked to free the record only when it holds something, and the record is then reset. A
// second call on the same record therefore does nothing, and the record can be handed to another
// open.
void free_status(UF_PART_load_status_t* status)
{
    if (status->n_parts > 0 || status->file_names != nullptr || status->statuses != nullptr)
        UF_PART_free_load_status(status);
    *status = UF_PART_load_status_t{};
}

// ---- load options

// The title and the five options the reader logs (debug channel).
void log_load_options(const char* title)
{
    print_debug_message("%s", title);
    UF_ASSEM_options_t o;
    if (UF_ASSEM_ask_assem_options(&o) != 0) return;
    print_debug_message("assem_options.load_options = %d\n", o.load_options);
    print_debug_message("assem_options.load_components = %d\n", o.load_components);
    print_debug_message("assem_options.load_fully = %d\n", o.load_fully);
    print_debug_message("assem_options.apply_to_all_levels = %d\n", o.apply_to_all_levels);
    print_debug_message("assem_options.load_wave_data = %d\n", o.load_wave_data);
}

// The assembly options; a failure is logged and leaves the record as given.
void ask_options(UF_ASSEM_options_t* o)
{
    const int s = UF_ASSEM_ask_assem_options(o);
    if (s == 0) return;
    print_nx_text(s);
    print_error_message("Error in asking Assembly Options - %d\n", s);
}

int set_options(const UF_ASSEM_options_t& o)
{
    const int s = UF_ASSEM_set_assem_options(&o);
    if (s != 0) {
        print_nx_text(s);
        print_error_message("Error in setting Assembly Options - %d\n", s);
    }
    return s;
}

// The load options file: UGII_LOAD_OPTIONS as given, else load_options.def here when it exists;
// "" for none.
std::string load_options_file()
{
    // The variable wins as soon as it is set, even to an empty text; the local file is looked for
    // only when it is not set at all.
    if (nx_reader_environment.load_options_set) return nx_reader_environment.load_options;
    return exists(LOCAL_LOAD_OPTIONS_FILE) ? LOCAL_LOAD_OPTIONS_FILE : "";
}

// true when a file was chosen and NX took it.
bool apply_load_options_file()
{
    const std::string file = load_options_file();
    // Only an empty name without the variable means that no file was chosen. An empty value that
    // was set still goes to NX, whose status picks the message.
    if (file.empty() && !nx_reader_environment.load_options_set) return false;
    const int s = UF_ASSEM_restore_load_options(file.c_str());
    if (s == 0)
        print_info_message("Setting user load options from file '%s'\n", file.c_str());
    else if (s == NX_LOAD_OPTIONS_MISSING)
        print_warn_message("Warning - The LOAD OPTIONS file %s does not exist\n", file.c_str());
    else if (s == NX_LOAD_OPTIONS_INVALID)
        print_error_message("Error - The LOAD OPTIONS file %s is invalid\n", file.c_str());
    else
        print_error_message("Error %d restoring load options - %s\n", s, nx_text(s).c_str());
    return s == 0;
}

// The reader's own rules over the options, each later one overriding the earlier.
void apply_reader_rules(UF_ASSEM_options_t* o, bool file_applied)
{
    // The order of the blocks decides the result. With smart, struct_read and COMPONENT_ONLY
    // together, load_fully goes 1, 0, 0 and load_components 1, 1, 0, while load_wave_data stays at
    // the 0 of the second block. When a file was applied and none of the three conditions holds,
    // only option_6 and option_7 change.
    const Catia4_Driver_Settings& d = catia4_driver_settings;
    o->option_6 = 1;
    o->option_7 = 0;
    if (d.smart != 0 || !file_applied) {
        o->load_components = 1;
        o->load_fully = 1;
        o->load_wave_data = 1;
        o->option_15 = 1;
    }
    if (d.struct_read != 0 || addin_options.assembly.assy_script != 0) {
        o->load_components = 1;
        o->load_fully = 0;
        o->load_wave_data = 0;
        o->apply_to_all_levels = 1;
    }
    if (d.component_mode == COMPONENT_ONLY) {
        o->load_components = 0;
        o->load_fully = 0;
    }
}

// ---- session

bool join_session()
{
    // A session that is already initialised is joined as it is. After an attempt the state is
    // asked again, so the answer rests on what NX reports and not on the status of the call.
    if (UF_is_initialized() != NX_INITIALISED) {
        const int s = UF_initialize();
        if (s != 0) {
            const std::string text = nx_text(s);
            if (text.empty()) {
                print_error_message("Initialization failed for unknown reason\n");
            } else {
                print_error_message("Initialization failed because %s\n", text.c_str());
                print_screen_message("  Initialization failed because %s\n", text.c_str());
            }
        }
    }
    if (UF_is_initialized() == NX_INITIALISED) return true;
    print_error_message("Error initialising the UG system\n");
    return false;
}

void log_syslog()
{
    char* name = nullptr;
    if (report_uf_failure("UF_ask_syslog_filename", UF_ask_syslog_filename(&name)) != 0) return;
    print_debug_message("INFO : NX syslog '%s'\n", name != nullptr ? name : "");
    UF_free(name);
}

} // namespace

int start_nx_read_session()
{
    UF_MISC_set_program_name(NX_READ_PROGRAM_NAME);
    // The value stays -1 when the session cannot be joined and becomes 1 only after join_session
    // succeeds.
    pmi_release_ok = -1;
    if (!join_session()) return -1;
    pmi_release_ok = 1;
    print_info_message("Unigraphics release %d\n", NX_READ_RELEASE);
    if (nx_read_debugging()) log_syslog();
    // The file has to be restored before the options are asked: ask_options then returns the
    // file's values, the rules change some of them, and set_options writes the whole record back.
    // Asked earlier, the record would overwrite what the file had set.
    const bool applied = apply_load_options_file();
    UF_ASSEM_options_t o;
    ask_options(&o);
    apply_reader_rules(&o, applied);
    const int s = set_options(o);
    if (nx_reader_environment.debug) log_load_options("Using load options\n");
    return s;
}

// ---- the component's part

namespace {

std::string with_part_extension(const std::string& name)
{
    // The comparison is case-sensitive: "wheel.prt" stays as it is, while "wheel" becomes
    // "wheel.prt" and "wheel.PRT" becomes "wheel.PRT.prt".
    return ends_with(name, PART_EXTENSION) ? name : name + PART_EXTENSION;
}

// The candidate counts as opened: loaded fully (internal mode), or opened quietly.
bool candidate_opens(const std::string& candidate)
{
    const bool debug = nx_reader_environment.debug;
    // Internal mode opens nothing here, and a candidate that is only partly loaded is refused.
    if (internal_mode()) {
        const int state = UF_PART_is_loaded(candidate.c_str());
        if (debug) print_debug_message("load status of '%s' = %d\n", candidate.c_str(), state);
        return state == NX_PART_FULLY_LOADED;
    }
    tag_t part = NULL_TAG;
    UF_PART_load_status_t status;
    // A part opened by this trial stays open in the session; open_component_part_ug closes it once
    // the search is over.
    const int s = UF_PART_open_quiet(candidate.c_str(), &part, &status);
    if (debug) {
        print_debug_message("retcode from UF_PART_open_quiet = %d on part '%s'\n", s,
                            candidate.c_str());
        print_debug_message("load status of '%s' = %d\n", candidate.c_str(),
                            UF_PART_is_loaded(candidate.c_str()));
    }
    free_status(&status);
    return s == 0 && part != NULL_TAG;
}

// The folders to look in, each ending in a separator (or "").
std::vector<std::string> component_folders(const UF_ASSEM_options_t& o, const std::string& folder)
{
    // Without search folders there is exactly one entry to try: the input part's folder, or "" so
    // that the bare name goes to NX.
    if (o.load_options != NX_LOAD_FROM_SEARCH_FOLDERS)
        return {o.load_options == NX_READ_LOAD_FROM_DIRECTORY ? folder : std::string()};
    std::vector<std::string> folders;
    int count = 0;
    char** names = nullptr;
    logical* sub_dirs = nullptr;
    const int s = UF_ASSEM_ask_search_directories(&count, &names, &sub_dirs);
    if (s != 0) {
        print_error_message("Error %d asking search directories - %s\n", s, nx_text(s).c_str());
        return folders;
    }
    for (int i = 0; i < count && names != nullptr; ++i) {
        std::string f = names[i] != nullptr ? names[i] : "";
        // Either separator counts as an ending, so "C:\parts\" is kept and "/lib" becomes "/lib/";
        // the names can then simply be appended.
        if (f.empty() || !is_separator(f.back())) f += '/';
        folders.push_back(f);
    }
    if (names != nullptr) UF_free_string_array(count, names);
    UF_free(sub_dirs);
    return folders;
}

} // namespace

int open_component_part_ug(const char* component, const char* input_path, std::string* resolved)
{
    if (component == nullptr || input_path == nullptr || resolved == nullptr) return -1;
    UF_ASSEM_options_t o;
    ask_options(&o);
    const std::string input = input_path;
    // An empty folder in internal mode leaves the whole input path as base, since nothing is cut
    // off in front.
    const std::string folder = internal_mode() ? std::string() : folder_of(input);
    const std::string base = input.substr(folder.size());
    bool found = false;
    for (const std::string& f : component_folders(o, folder)) {
        // Two names are tried in each folder before the next one. For component "wheel" and input
        // "/w/car.prt" in the input's folder they are "/w/wheel" and "/w/car.prt_wheel", each
        // given ".prt" for the trial only. The first that opens ends the search, so the order of
        // the folders settles duplicates.
        for (const std::string& name : {f + component, f + base + "_" + component}) {
            if (!candidate_opens(with_part_extension(name))) continue;
            *resolved = name;
            found = true;
            break;
        }
        if (found) break;
    }
    // This closes all parts of the session, found or not, and not just the trial ones. Only the
    // resolved name survives, so the caller must not hold part tags across this call.
    if (!internal_mode()) UF_PART_close_all();
    return found ? 0 : -1;
}

// ---- opening the part

namespace {

// NX's failure of an open, on the screen and error channels; the screen's line of the JT opens
// and of the reopen is indented.
void report_open_failure(int s, bool indented_error)
{
    const std::string text = nx_text(s);
    if (!text.empty()) {
        print_screen_message("  %s\n", text.c_str());
        print_error_message("%s\n", text.c_str());
    }
    print_screen_message(indented_error ? "  Error [%d] in opening NX part\n"
                                        : "Error [%d] in opening NX part\n",
                         s);
    print_error_message("Error [%d] in opening NX part\n", s);
}

// The old status is dropped before the open, which lets a caller reuse one record for several
// opens. The new one is left filled for the caller to read and free, also after a failure.
int open_part(const std::string& name, tag_t* part, UF_PART_load_status_t* status, bool indented)
{
    free_status(status);
    const int s = UF_PART_open(name.c_str(), part, status);
    if (s != 0) report_open_failure(s, indented);
    return s;
}

// The JT files that stand for the listed parts that did not load and were made from JT files.
std::vector<std::string> jt_files_of(const UF_PART_load_status_t& status, const std::string& folder)
{
    std::vector<std::string> files;
    for (int i = 0; i < status.n_parts; ++i) {
        // A status of 0 marks a part that did load, so it needs no JT file.
        if (status.statuses == nullptr || status.statuses[i] == 0) continue;
        if (status.file_names == nullptr || status.file_names[i] == nullptr) continue;
        const std::string listed = status.file_names[i];
        const std::size_t at = listed.rfind(JT_PART_SUFFIX);
        if (at == std::string::npos) continue;
        // A listed name that already contains the folder is not given it twice: with folder "/w/",
        // both "/w/bolt_jt.prt" and "bolt_jt.prt" lead to "/w/bolt.jt".
        const bool in_folder = !folder.empty() && listed.find(folder) != std::string::npos;
        const std::string stem = listed.substr(0, at);
        files.push_back((in_folder ? stem : folder + stem) + JT_EXTENSION);
    }
    return files;
}

// Components made from JT files load from the JT files, the assembly then again over them.
void open_jt_files(const std::vector<std::string>& files)
{
    // Closing all parts invalidates the tag of the first open, so the caller has to open the
    // assembly again afterwards. The options set below are not put back here, and that reopen runs
    // under them too.
    UF_PART_close_all();
    log_load_options("Current load options\n");
    UF_ASSEM_options_t o;
    ask_options(&o);
    o.load_fully = 0;
    o.apply_to_all_levels = 1;
    o.load_wave_data = 0;
    if (set_options(o) == 0) log_load_options("Adjusted load options\n");
    print_debug_message("INFO : Opening JT files referenced by assembly\n");
    for (const std::string& file : files) {
        print_debug_message("INFO : Opening JT file '%s'\n", file.c_str());
        tag_t jt = NULL_TAG;
        UF_PART_load_status_t status;
        // The result is not used: a JT file that fails is reported by open_part and the remaining
        // ones are still tried.
        open_part(file, &jt, &status, true);
        free_status(&status);
    }
}

// Every part the load status lists as not loaded, named; the run's read status set.
void report_load_status(const UF_PART_load_status_t& status)
{
    // The open itself may have returned 0 while components are missing, so the failure is recorded
    // in the run's status and not in the result of the open.
    if (!status.failed) return;
    run_status.read_status = 1;
    if (status.n_parts <= 0) {
        print_screen_message("  Error loading NX part - status = failed\n");
        print_error_message("  Error loading NX part - status = failed\n");
        return;
    }
    for (int i = 0; i < status.n_parts; ++i) {
        const int code = status.statuses != nullptr ? status.statuses[i] : 0;
        const char* name = status.file_names != nullptr && status.file_names[i] != nullptr
                               ? status.file_names[i]
                               : "";
        print_error_message("Error %d loading part %s\n", code, name);
        print_screen_message("  Error %d loading part %s\n", code, name);
        const std::string reason = code > 0 ? nx_text(code) : std::string();
        if (!reason.empty()) {
            print_error_message("  reason %s\n", reason.c_str());
            print_screen_message("  reason %s\n", reason.c_str());
        }
    }
}

// The name checks of a batch open: 0 with the name to open, or -1 after the message.
int check_part_name(const std::string& given, std::string* name)
{
    // The extension is tried only when the given path does not exist: "/w/car" becomes
    // "/w/car.prt" if that file is there. When JT parts are read, the existence test is skipped
    // and NX decides.
    if (addin_options.assembly.read_jt_parts == 0 && !exists(given)) {
        const std::string with_prt = given + PART_EXTENSION;
        if (!exists(with_prt)) {
            print_error_message("Error - part %s is not found or no read access\n", given.c_str());
            print_screen_message("  Error - part %s is not found or no read access\n",
                                 given.c_str());
            return -1;
        }
        *name = with_prt;
    }
    // The length is checked last, on the name that will really be opened, so an extension added
    // above counts towards the limit.
    if (name->size() > static_cast<std::size_t>(MAX_FSPEC_NCHARS)) {
        print_error_message("Error - part %s name is too long - max length MAX_FSPEC_NCHARS (%d)\n",
                            name->c_str(), MAX_FSPEC_NCHARS);
        print_screen_message(
            "  Error - part %s name is too long - max length MAX_FSPEC_NCHARS (%d)\n",
            name->c_str(), MAX_FSPEC_NCHARS);
        return -1;
    }
    return 0;
}

int open_batch_part(const std::string& given, std::string name, tag_t* part)
{
    if (check_part_name(given, &name) != 0) return -1;
    const std::string folder = folder_of(name);
    UF_PART_load_status_t status;
    int s = open_part(name, part, &status, false);
    if (status.n_parts > 0 && addin_options.assembly.read_jt_parts != 0) {
        // The names are copied out of the status here, which is why it can be freed before the JT
        // files are opened.
        const std::vector<std::string> jt_files = jt_files_of(status, folder);
        if (!jt_files.empty()) {
            free_status(&status);
            open_jt_files(jt_files);
        }
        // The assembly is opened again when JT files were loaded, and also when there were none
        // but the first open gave no part. Its status replaces the first one in s, so a successful
        // reopen returns 0.
        if (!jt_files.empty() || *part == NULL_TAG) s = open_part(name, part, &status, true);
    }
    // The report waits for the last open, so components that the reopen managed to load are not
    // named as failed.
    report_load_status(status);
    free_status(&status);
    return s;
}

// Internal mode: the part NX has loaded, or the one it displays; nothing is opened.
int take_loaded_part(const std::string& name, tag_t* part)
{
    // A fully loaded part of that name goes before the displayed one. With neither, the tag stays
    // as the caller set it and the result is still 0; RD_opn_UG starts from NULL_TAG and then
    // leaves the units alone.
    const int state = UF_PART_is_loaded(name.c_str());
    const tag_t display = UF_PART_ask_display_part();
    if (nx_reader_environment.debug) {
        print_debug_message("INFO : Part '%s' load status = %d\n", name.c_str(), state);
        print_debug_message("INFO : Display Part tag = %d, \n", static_cast<int>(display));
        char shown[MAX_FSPEC_BUFSIZE] = "";
        if (display != NULL_TAG && UF_PART_ask_part_name(display, shown) == 0)
            print_debug_message("INFO : partname from displayed tag %d = '%s'\n",
                                static_cast<int>(display), shown);
    }
    if (state == NX_PART_FULLY_LOADED)
        *part = UF_PART_ask_part_tag(name.c_str());
    else if (display != NULL_TAG)
        *part = display;
    return 0;
}

void take_part_units(tag_t part)
{
    int units = 0;
    // A failed query keeps the previous units_factor and does not fail the open.
    if (report_uf_failure("UF_PART_ask_units", UF_PART_ask_units(part, &units)) != 0) return;
    units_factor = units == UF_PART_METRIC ? 1.0 : NX_READ_INCH_UNITS_FACTOR;
}

} // namespace

int RD_opn_UG(const char* path)
{
    const bool tracing = nx_read_tracing();
    if (tracing) print_info_message("DEBG : Begin RD_opn_UG\n");
    if (path == nullptr) {
        if (tracing) print_info_message("DEBG : End RD_opn_UG [-1]\n");
        return -1;
    }
    const std::string given = path;
    // Both names are passed on in a batch run: the given path is the one tested for existence, the
    // derived name is the one opened unless ".prt" had to be added to the given path.
    const std::string name = nx_read_opened_name(given);
    if (nx_read_debugging()) log_load_options("Current load options\n");
    tag_t part = NULL_TAG;
    const int result =
        internal_mode() ? take_loaded_part(name, &part) : open_batch_part(given, name, &part);
    if (result == 0 && part != NULL_TAG) take_part_units(part);
    if (tracing) print_info_message("DEBG : End RD_opn_UG [%d]\n", result);
    return result;
}

int open_required_part_ug(const char* path)
{
    // Whatever non-zero status comes back is reduced to -1, so a caller that needs the NX status
    // has to use RD_opn_UG.
    if (RD_opn_UG(path) == 0) return 0;
    const char* p = path != nullptr ? path : "";
    print_screen_message("  Error opening the required UG model %s \n\n", p);
    print_error_message("Error opening the required UG model %s \n\n", p);
    return -1;
}

void terminate_nx_ug()
{
    UF_terminate();
}

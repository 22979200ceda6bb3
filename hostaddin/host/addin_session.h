// The add-in's state for one NX session (it lives as long as the library is loaded) and the
// helpers every menu action shares: the message box, the diagnostics log "<temp>hostaddin.txt",
// and the reporters of NX statuses. Diagnostics lines begin "<INFO> - ", "<DEBUG> - ",
// "<WARNING> - " or "<ERROR> - " and are written only while the log is open.
//
// pipeline_mode is addin_options.run.pipeline_mode (addin/options/addin_settings.h): the router
// sets it, the option "upload_WQX" and the reset of the options overwrite it, ufusr reads it for
// the summary and puts it back to PIPELINE_OFF.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "platform/nx/nx_tokens.h"

// What the action name asks for (the text behind "QUILLON_").
enum Action_Mode : int {
    ACTION_NONE = 0,
    ACTION_EXPORT_SAVED = 1,
    ACTION_EXPORT_LOADED = 2,
    ACTION_IMPORT = 3
};

// The kinds of NX Manager name resolve_manager_part_name chose (MANAGER_NAME_NONE: none).
enum Manager_Name_Kind : int {
    MANAGER_NAME_NONE = 0,
    MANAGER_NAME_CLI = 1,        // command-line name, by preference
    MANAGER_NAME_DESCRIBED = 2,  // the name UF_UGMGR_ask_part_name_desc gives, by preference
    MANAGER_NAME_NUMBER = 3,     // part number, by preference
    MANAGER_NAME_CLI_LOADED = 4, // command-line name: that part is loaded and its file exists
    MANAGER_NAME_NUMBER_LOADED = 5,
    MANAGER_NAME_DECODED_FILE = 6, // the decoded file name: the described part is loaded
    MANAGER_NAME_DATABASE_FILE = 8 // full name of the part the database tag names
};

// The program version the run headers print, and the NX version the add-in is built for.
constexpr const char* ADDIN_PROGRAM_VERSION = "29.2.001";
constexpr int ADDIN_NX_VERSION = 2606;

// Message box titles.
constexpr const char* BOX_TITLE_ERROR = "Translation Error";
constexpr const char* BOX_TITLE_SUMMARY = "Translation Summary";
constexpr const char* BOX_TITLE_DEBUG = "Debug Info";

// The value of the diagnostics setting that also turns verbose traces on.
constexpr int DEBUG_SETTING_VERBOSE = 2;

struct Addin_Session {
    bool debug_set = false;    // one of KWL_DEBUG, KWC_DEBUG, KW_DEBUG is set
    std::string debug_setting; // its value (read again at every ufusr call)
    FILE* diagnostics_log = nullptr;
    std::string diagnostics_path;
    bool diagnostics_box_shown = false; // "Debug Info" once per NX session
    bool verbose = false;
    int progress_debug = 0; // 1 while the diagnostics log is on
    std::string program_version;
    // What apply_env_file put into the environment; kept for the session.
    std::vector<std::string> env_assignments;
    std::string imported_file; // the import action's result file, "" for none
    std::string run_name;      // set by the routers
    std::string leg_name;
    // The configuration index the export actions last chose; -1 until read from its cache file.
    int export_config_index = -1;
    // get_output_dir_spec has read the cached output folder in this session.
    bool output_dir_cache_read = false;
};
extern Addin_Session addin_session;

// As at library load (tests); closes an open diagnostics log.
void reset_addin_session();

// printf to the diagnostics log while it is open (flushed at once); nothing otherwise.
void diagnostics(const char* format, ...) __attribute__((format(printf, 1, 2)));
bool diagnostics_on();
void close_diagnostics_log();

// One NX message box with the texts (a null text stays null), no translation and no custom
// buttons; the response is not used. Returns 0.
int show_message_dialog(const char* title, int type, int count, const char* const* texts);
// The same with texts of the caller's; "Translation Error", type error, is show_error_box.
int show_message_dialog(const char* title, int type, const std::vector<std::string>& texts);
int show_error_box(const std::vector<std::string>& texts);

// Status 0: 0. Otherwise "Error <context> - <failure text>\n" on the diagnostics log when the
// text can be had and the log is on; returns the status.
int log_uf_failure(const char* context, int status);
// Status 0: 0. Otherwise, when the failure text can be had, "ERROR : <routine> - <text>\n" on
// standard error and on file when given; returns the status.
int print_uf_failure(const char* routine, int status, FILE* file);

// NX Open started (UF_initialize when it is not), the diagnostics lines of a start; false when it
// cannot be.
bool start_nx_open();
// A path that names something on disk (an empty one names nothing).
bool exists_on_disk(const std::string& path);

// Sets progress_debug (and verbose when the setting reads as 2) from the diagnostics setting.
void set_progress_debug_from_setting();

// The banner on standard output and the info channel.
void print_addin_banner();

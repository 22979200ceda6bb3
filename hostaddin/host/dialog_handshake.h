// The frame every menu action shares with its dialog library: the handshake files, the dialog
// library's ufsta, the configuration listing, and the dialog's answer. Each action names its
// files and library in a Dialog_Kind and walks the frame in this order: prepare_dialog_handshake,
// open_load_options_file, load_dialog_library, list_configurations, write_load_options,
// call_dialog (end_failed_dialog for a result other than 0), read_dialog_answer.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

// Results of ufsta.
enum Dialog_Result : int {
    DIALOG_OK = 0,
    DIALOG_NO_LOAD_OPTIONS = 1,
    DIALOG_LOAD_OPTIONS_UNREADABLE = 2,
    DIALOG_NO_OPTIONS_FILE = 3,
    DIALOG_OPTIONS_FILE_UNWRITABLE = 4,
    DIALOG_NO_OUTPUT_DIRECTORY = 5,
    DIALOG_CANCELLED = 99
};

// The signature of a dialog library's export ufsta: the load options file's path (a copy made for
// the call), the result (0 before the call) and the path's length.
using Ufsta_Entry = void (*)(char* load_options_file, int* result, int length);

// The text for a dialog result ("" for one without).
std::string dialog_result_message(int result, const char* dialog_options_file,
                                  const char* load_options_file);

// Results of the frame's steps besides 0.
constexpr int HANDSHAKE_SETUP_FAILED = -1; // no run folder, no load options file, no library
constexpr int HANDSHAKE_NO_ENTRY = 1;      // the library does not load or has no ufsta

// The handshake files and the dialog library of one kind of menu action: the file names in the
// temporary folder are <temp><name><HANDSHAKE_FILE_NUMBER>.txt.
struct Dialog_Kind {
    const char* load_options_name;
    const char* dialog_options_name;
    const char* library;
};
constexpr int HANDSHAKE_FILE_NUMBER = 0;
constexpr Dialog_Kind EXPORT_DIALOG = {"UGNX_export_loadOptions", "UGNX_export_options",
                                       "OutboundPanel.dll"};

// The lines of the export dialog's options file the add-in reads itself.
constexpr int DIALOG_LINE_CONFIGURATION = 6;
constexpr int DIALOG_LINE_CONFIGURATION_INDEX = 7;

// One command's handshake. The configuration list and arguments files lie in a folder of the
// command's own under the temporary folder (only its user may enter it), removed with them.
struct Dialog_Handshake {
    std::string temp_dir; // ends with a separator
    std::string run_dir;  // "" until made
    std::string config_arguments_file;
    std::string config_list_file;
    std::string version_folder; // "" when NX names none
    std::string library_path;   // "" without KW_INST or a version folder
    std::string load_options_file;
    std::string dialog_options_file;
    FILE* load_options = nullptr;
    Ufsta_Entry ufsta = nullptr;
};

// KW_INST with a separator at its end; "" when it is not set.
std::string install_folder();
// "<inst>bin/runvane.cmd", the run script the listing and the configuration manager use.
std::string listing_run_script(const std::string& install);
// "v" + NX_COMPATIBLE_BASE_RELEASE_VERSION, else UGII_VERSION as it is, else "".
std::string nx_version_folder();
// <inst>ugmenus/<version folder>/ug_customisations/application/<library>; "" without either.
std::string dialog_library_path(const std::string& install, const std::string& version_folder,
                                const char* library);

// The names, the run folder, the version folder and the library path. HANDSHAKE_SETUP_FAILED
// (after its box) when the run folder cannot be made.
int prepare_dialog_handshake(const Dialog_Kind& kind, const std::string& temp_dir,
                             Dialog_Handshake* handshake);
// 0, or HANDSHAKE_SETUP_FAILED after the messages and the box.
int open_load_options_file(Dialog_Handshake* handshake);
// 0 with ufsta found; HANDSHAKE_SETUP_FAILED for a missing library file, HANDSHAKE_NO_ENTRY for
// one that does not load or has no ufsta (the box shown and the load options file closed).
int load_dialog_library(Dialog_Handshake* handshake);
// The run script with "-l" into the configuration list file; the warning box when it fails or
// leaves no file (the dialog then offers its "default" alone). Returns the exit code.
int list_configurations(const std::string& run_script, const std::string& translator_id,
                        const Dialog_Handshake& handshake);
// Each line with a line feed, then the file closed. 0, or HANDSHAKE_SETUP_FAILED when a write
// fails (after the box the failed open gives).
int write_load_options(Dialog_Handshake* handshake, const std::vector<std::string>& lines);
void close_load_options_file(Dialog_Handshake* handshake);
// ufsta with a copy of the load options file's path; the dialog's result.
int call_dialog(const Dialog_Handshake& handshake);
// A result other than 0: its box (when it has a text), the configuration files removed; returns
// the result.
int end_failed_dialog(int result, Dialog_Handshake* handshake);

// What the add-in reads of the dialog options file itself.
struct Dialog_Answer {
    bool read = false; // the file exists and opened
    std::string configuration;
    bool has_index = false;
    int configuration_index = -1;
};
Dialog_Answer read_dialog_answer(const std::string& dialog_options_file);

// The remembered index, read from its cache file while it is still -1.
void read_remembered_index(const char* cache_file, int* remembered);
// A dialog's index that differs from the remembered one replaces it and goes to the cache file.
void remember_configuration_index(const Dialog_Answer& answer, const char* cache_file,
                                  int* remembered);

// The configuration list and arguments files and the run folder.
void remove_configuration_files(Dialog_Handshake* handshake);
// The dialog options file and the load options file.
void remove_dialog_files(const Dialog_Handshake& handshake);

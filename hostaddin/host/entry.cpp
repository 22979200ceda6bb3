// The entry NX calls for every menu command: the session's set-up (diagnostics log, installation,
// environment file, custom directory file, displayed part, NX Manager names), the routing of the
// action, the opening of an imported file, and the summary box.
#include "hostaddin/host/ufusr.h"

#include <cstdlib>
#include <cstring>
#include <string_view>

#include "addin/options/addin_settings.h"
#include "hostaddin/host/addin_session.h"
#include "hostaddin/host/display_part.h"
#include "hostaddin/host/env_file.h"
#include "hostaddin/host/routing.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_listing.h"
#include "runtime/data_package.h"
#include "runtime/files.h"
#include "runtime/messages.h"
#include "runtime/progress.h"

namespace {

constexpr const char* PROCESS_COMPLETED_LINE = "\n     -- Process  Completed --\n";
constexpr const char* CONTACT_LINE = "        contact Quillon";
constexpr const char* DIAGNOSTICS_FILE_NAME = "hostaddin.txt";
constexpr std::string_view ACTION_PREFIX = "QUILLON_";
constexpr const char* IMPORTED_SIBLING_EXTENSION = ".jt";
// Results the summary and the imported file's opening know by name.
constexpr int RESULT_OK = 0;
constexpr int RESULT_WITH_ERRORS = 1;
constexpr int RESULT_SET_UP_FAILED = -1;
constexpr int RESULT_NO_OUTPUT_DIRECTORY = 5; // the dialog's answer: nothing was asked to run
constexpr int RESULT_CANCELLED = 99;

// Closes the diagnostics log on every way out of the entry once it may have been opened.
struct Diagnostics_Closer {
    ~Diagnostics_Closer() { close_diagnostics_log(); }
};

void read_debug_setting()
{
    addin_session.debug_set = false;
    addin_session.debug_setting.clear();
    for (const char* variable : {"KWL_DEBUG", "KWC_DEBUG", "KW_DEBUG"}) {
        if (const char* value = std::getenv(variable)) {
            addin_session.debug_set = true;
            addin_session.debug_setting = value;
            return;
        }
    }
}

void open_diagnostics_log()
{
    read_debug_setting();
    if (!addin_session.debug_set) return;
    if (std::atoi(addin_session.debug_setting.c_str()) == DEBUG_SETTING_VERBOSE)
        addin_session.verbose = true;
    char temp[TEMP_DIR_BUFFER_SIZE] = "";
    find_temp_dir(temp);
    addin_session.diagnostics_path = std::string(temp) + DIAGNOSTICS_FILE_NAME;
    close_diagnostics_log();
    addin_session.diagnostics_log = std::fopen(addin_session.diagnostics_path.c_str(), "w");
    if (addin_session.diagnostics_log == nullptr || addin_session.diagnostics_box_shown) return;
    addin_session.diagnostics_box_shown = true;
    show_message_dialog(BOX_TITLE_DEBUG, UF_UI_MESSAGE_INFORMATION,
                        {"Diagnostics file enabled", addin_session.diagnostics_path});
}

bool check_install_folder()
{
    const char* install = std::getenv("KW_INST");
    if (install == nullptr) {
        diagnostics("<ERROR> - KW_INST is not set\n");
        return false;
    }
    diagnostics("<INFO> - KW_INST is set to '%s'\n", install);
    return true;
}

void apply_session_env_file()
{
    const char* value = std::getenv("QUILLON_ENV");
    if (value == nullptr) return;
    diagnostics("<INFO> - QUILLON_ENV ptr = '%s'\n", value);
    // The setting has a fixed room: a name that does not fit is refused, never cut.
    if (std::strlen(value) >= sizeof(addin_options.run.env_file)) {
        print_error_message("Error: env file name too long - '%s' not applied\n", value);
        return;
    }
    std::strcpy(addin_options.run.env_file, value);
    apply_env_file(&addin_session.env_assignments);
}

// false when neither variable is set.
bool check_custom_directory()
{
    const char* ugii = std::getenv("UGII_CUSTOM_DIRECTORY_FILE");
    const char* quillon = std::getenv("QUILLON_CUSTOM_DIRECTORY_FILE");
    if (ugii != nullptr)
        diagnostics("<INFO> - UGII_CUSTOM_DIRECTORY_FILE env is set to '%s'\n", ugii);
    if (quillon != nullptr)
        diagnostics("<INFO> - QUILLON_CUSTOM_DIRECTORY_FILE env is set to '%s'\n", quillon);
    if (ugii == nullptr && quillon == nullptr) {
        diagnostics("<WARNING> - UGII_CUSTOM_DIRECTORY_FILE and QUILLON_CUSTOM_DIRECTORY_FILE are "
                    "not set\n");
        return false;
    }
    char* value = nullptr;
    const int rc = UF_translate_variable(quillon != nullptr ? "QUILLON_CUSTOM_DIRECTORY_FILE"
                                                            : "UGII_CUSTOM_DIRECTORY_FILE",
                                         &value);
    diagnostics("<INFO> - ret_code = %d from UF_translate_variable\n", rc);
    if (value == nullptr) return true;
    if (quillon != nullptr) {
        diagnostics("<INFO> - QUILLON_CUSTOM_DIRECTORY_FILE ptr = '%s'\n", value);
        if (ugii != nullptr)
            diagnostics("<INFO> - QUILLON_CUSTOM_DIRECTORY_FILE \t\t\t\t\tand "
                        "UGII_CUSTOM_DIRECTORY_FILE set. Value of QUILLON_CUSTOM_DIRECTORY_FILE "
                        "will be used");
    } else {
        diagnostics("<INFO> - UGII_CUSTOM_DIRECTORY_FILE ptr = '%s' \n", value);
    }
    UF_free(value);
    return true;
}

int log_syslog_name()
{
    char* name = nullptr;
    const int status = UF_ask_syslog_filename(&name);
    log_uf_failure("UF_ask_syslog_filename", status);
    if (status == 0 && name != nullptr) diagnostics("<INFO> - syslog file name is '%s'\n", name);
    if (name != nullptr) UF_free(name);
    return status;
}

void refuse(const std::vector<std::string>& texts)
{
    close_diagnostics_log();
    show_error_box(texts);
}

struct Displayed_Part {
    std::string name;
    tag_t tag = NULL_TAG;
    int version = ADDIN_NX_VERSION;
    int status = 0; // of find_display_part
};

// A saved-part export needs the part's file; a loaded-part export tries the manager's name.
bool check_saved_file(int mode, Displayed_Part* part, int syslog_status)
{
    if (mode != ACTION_EXPORT_SAVED && mode != ACTION_EXPORT_LOADED) return true;
    diagnostics("<DEBUG> - Checking if '%s' exists\n", part->name.c_str());
    if (exists_on_disk(part->name)) return true;
    int kind = syslog_status;
    if (mode == ACTION_EXPORT_LOADED) {
        diagnostics("<DEBUG> - NX file '%s'\n", part->name.c_str());
        if (!part->name.empty() && (part->name[0] == '%' || part->name[0] == '@')) {
            resolve_manager_part_name(&part->name, part->tag, &kind, MANAGER_NAME_CLI);
            diagnostics("<DEBUG> - NX file name '%s'\n", part->name.c_str());
        }
        return true;
    }
    resolve_manager_part_name(&part->name, part->tag, &kind, 0);
    if (exists_on_disk(part->name)) return true;
    diagnostics("<ERROR> - 'Export (Saved)' selected but NX part '%s' does not exist\n",
                part->name.c_str());
    diagnostics("<ERROR> -  Either Save the Part or select 'Export (Loaded)'\n");
    diagnostics("%s", PROCESS_COMPLETED_LINE);
    refuse({"Error: 'Export (Saved)' selected but NX part '" + part->name +
                "' does not exist (rc=" + std::to_string(kind) + ")",
            "      - Either Save the Part or select 'Export (Loaded)'"});
    return false;
}

int route_action(int mode, const Displayed_Part& part, const char* param)
{
    const std::string version_word = "NX" + std::to_string(part.version);
    switch (mode) {
    case ACTION_EXPORT_SAVED:
        return route_export_saved(part.name.c_str(), part.tag, param, version_word.c_str());
    case ACTION_EXPORT_LOADED:
        return route_export_loaded(part.name.c_str(), part.tag, param, version_word.c_str());
    case ACTION_IMPORT: {
        // Only what this import produces may be opened, never an earlier command's file.
        addin_session.imported_file.clear();
        return open_imported_file(route_import(part.name.c_str(), param, version_word.c_str()));
    }
    default: break;
    }
    // Nothing ran: the summary must not say the process completed.
    diagnostics("<ERROR> - System '%s' not supported\n", param);
    return RESULT_SET_UP_FAILED;
}

void finish_call(int result)
{
    diagnostics("<DEBUG> - return code from translation = %d\n", result);
    if (progress_log.progress_file != nullptr) close_progress_log();
    const std::string text = summary_text(result, addin_options.run.pipeline_mode);
    addin_options.run.pipeline_mode = PIPELINE_OFF;
    if (!text.empty()) show_message_dialog(BOX_TITLE_SUMMARY, UF_UI_MESSAGE_INFORMATION, {text});
    diagnostics("%s", PROCESS_COMPLETED_LINE);
}

// The displayed part and the checks of the part's file; false when the call ends here.
bool find_part(int mode, int syslog_status, Displayed_Part* part)
{
    part->status = find_display_part(&part->name, &part->tag, &part->version, mode);
    const bool exporting = mode == ACTION_EXPORT_SAVED || mode == ACTION_EXPORT_LOADED;
    if (part->status != 0 && exporting) {
        diagnostics("<ERROR> - failed to get display part\n");
        diagnostics("%s", PROCESS_COMPLETED_LINE);
        refuse({"Error: Quillon Export selected but no displayed part"});
        return false;
    }
    if (part->status != 0) part->name.clear(), part->tag = NULL_TAG;
    diagnostics("<DEBUG> - UGVER = %d\n", part->version);
    if (!part->name.empty())
        diagnostics("<DEBUG> - Display part = '%s', tag = %d, import_export = %d\n",
                    part->name.c_str(), static_cast<int>(part->tag), mode);
    else
        diagnostics("\n");
    return check_saved_file(mode, part, syslog_status);
}

// The checks before the action name is looked at; false when the call ends here.
bool set_up_session(int* syslog_status)
{
    if (!check_install_folder()) {
        refuse({"Error: KW_INST undefined", CONTACT_LINE});
        return false;
    }
    apply_session_env_file();
    if (!check_custom_directory()) {
        refuse({"Error: UGII_CUSTOM_DIRECTORY_FILE and QUILLON_CUSTOM_DIRECTORY_FILE are undefined",
                CONTACT_LINE});
        return false;
    }
    *syslog_status = log_syslog_name();
    return true;
}

// The same path with its last extension (of the leaf name) replaced by ".jt".
std::string jt_sibling(const std::string& path)
{
    const size_t leaf = path.find_last_of('/');
    const size_t dot = path.find_last_of('.');
    if (dot == std::string::npos || (leaf != std::string::npos && dot < leaf))
        return path + IMPORTED_SIBLING_EXTENSION;
    return path.substr(0, dot) + IMPORTED_SIBLING_EXTENSION;
}

} // namespace

int action_mode_of(const char* param)
{
    if (param == nullptr) return ACTION_NONE;
    const std::string_view name(param);
    if (name.size() < ACTION_PREFIX.size()) return ACTION_NONE;
    const std::string_view rest = name.substr(ACTION_PREFIX.size());
    if (rest.starts_with("TO"))
        return rest.starts_with("TO_LOAD") ? ACTION_EXPORT_LOADED : ACTION_EXPORT_SAVED;
    return rest.starts_with("FROM") ? ACTION_IMPORT : ACTION_NONE;
}

int open_imported_file(int result)
{
    std::string file = addin_session.imported_file;
    if (exists_on_disk(file)) {
        if (result != RESULT_OK)
            diagnostics("<WARNING> - Translation errors have occurred - check progress file\n");
        diagnostics("<DEBUG> - Opening imported file '%s'\n", file.c_str());
    } else if (!file.empty() && exists_on_disk(jt_sibling(file))) {
        file = jt_sibling(file);
    } else {
        diagnostics("<ERROR> - Import failed - check progress file\n");
        diagnostics("<DEBUG> - Opening imported file '%s'\n", file.c_str());
        if (result == RESULT_CANCELLED || result == RESULT_NO_OUTPUT_DIRECTORY) return result;
        show_error_box({"Error: Import failed - check file/directory permissions"});
        return RESULT_WITH_ERRORS;
    }
    tag_t part = NULL_TAG;
    UF_PART_load_status_t load_status;
    const int status = UF_PART_open(file.c_str(), &part, &load_status);
    UF_PART_free_load_status(&load_status);
    if (part != NULL_TAG) return result;
    log_uf_failure("<ERROR> - opening part", status);
    return RESULT_WITH_ERRORS;
}

std::string summary_text(int result, int pipeline_mode)
{
    if (pipeline_mode != PIPELINE_OFF) {
        switch (result) {
        case UPLOAD_NO_NEUTRAL_FILE: return "QuillonXR Upload Failed (.kvn file not created)";
        case WQX_UPLOAD_NOT_STARTED: return "QuillonXR Upload Failed (.wqx file failed to upload)";
        case WQX_NO_PACKAGE: return "QuillonXR Upload Failed (.wqx file not created)";
        case WQX_TOOL_MISSING:
            return "QuillonXR FileCopy completed OK - but Corvalink.exe not found";
        case WQX_UNUSABLE_FOLDERS:
            return "QuillonXR Upload Failed - Unable to create upload directory";
        case WQX_OK: return "QuillonXR Upload - Data successfully sent to server";
        case RESULT_CANCELLED: return "";
        default: return "QuillonXR Upload Failed (Error " + std::to_string(result) + ")";
        }
    }
    if (result == RESULT_OK) return "Process Completed";
    if (result == RESULT_WITH_ERRORS) return "Process Completed - With Errors";
    if (result < 0) return "Process Failed - no output file created";
    return "";
}

extern "C" void ufusr(char* param, int* /*retcod: never written*/, int param_len)
{
    if (!start_nx_open()) return;
    open_diagnostics_log();
    Diagnostics_Closer closer;
    int syslog_status = 0;
    if (!set_up_session(&syslog_status)) return;
    if (param == nullptr) {
        diagnostics("<ERROR> - param is NULL, calling method undefined\n");
        diagnostics("%s", PROCESS_COMPLETED_LINE);
        refuse({"Error: param is NULL, calling method undefined", CONTACT_LINE});
        return;
    }
    diagnostics("<DEBUG> - param = '%s', param_len = %d\n", param, param_len);
    const int mode = action_mode_of(param);
    set_progress_debug_from_setting();
    addin_session.program_version = ADDIN_PROGRAM_VERSION;
    print_addin_banner();
    Displayed_Part part;
    if (!find_part(mode, syslog_status, &part)) return;
    finish_call(route_action(mode, part, param));
}

// The export of the displayed part as stored on disk: the modified-part box, the progress file,
// the export dialog with the configuration listing, the configuration's arguments merged into the
// dialog's options, and the run script with the translator's command line.
#include "hostaddin/host/saved_export.h"

#include <cstdlib>
#include <cstring>

#include "addin/config/cache_files.h"
#include "addin/config/cfile_options.h"
#include "addin/config/options_files.h"
#include "addin/options/addin_settings.h"
#include "hostaddin/host/addin_session.h"
#include "hostaddin/host/dialog_handshake.h"
#include "hostaddin/host/menu_actions.h"
#include "hostaddin/host/output_dir.h"
#include "hostaddin/host/run_script.h"
#include "platform/nx/nx_uf.h"
#include "platform/windows/process.h"
#include "runtime/files.h"
#include "runtime/messages.h"
#include "runtime/processes.h"
#include "runtime/progress.h"
#include "runtime/settings.h"

namespace {

constexpr const char* MODIFIED_PART_TITLE = "Modified Part";
// The entries the options file's list has room for after its own.
constexpr int ARGUMENT_LIST_ROOM = 5;
// The entries a translator's list needs: its first word, the input and the output.
constexpr size_t TRANSLATOR_ENTRIES_MIN = 3;
constexpr const char* PROGRESS_FILE_WORD = "progress_file";

// What one export holds from the start of the command to its end.
struct Saved_Export {
    std::string run_name;
    std::string part_name;
    std::string translator_id;
    std::string install;
    Dialog_Handshake handshake;
    std::string output_dir;
    std::string arguments_file; // "" when nothing is to be merged
};

// The handshake's scratch files and the progress file do not outlive the command.
struct Export_Scope {
    Saved_Export* run;
    ~Export_Scope()
    {
        close_load_options_file(&run->handshake);
        remove_configuration_files(&run->handshake);
        close_progress_log();
    }
};

int confirm_modified_part(const std::string& part_name, tag_t part_tag)
{
    if (UF_PART_is_modified(part_tag) != 1) return 0;
    int response = ask_save_modified_part(
        {"The following part has been modified:", "        " + part_name, " ",
         "Do you want to save it first?", " ", "Choose Yes to save the part and translate it",
         "Choose Continue to ignore any changes and translate it",
         "Choose No to cancel the translation"});
    if (response == MODIFIED_PART_SAVE) {
        int status = UF_PART_save();
        if (status == 0) return 0;
        char text[UF_UI_MAX_STRING_BUFSIZE] = "";
        UF_get_fail_message(status, text);
        show_error_box({"Error occurred in saving modified part", text});
        return EXPORT_SAVE_FAILED;
    }
    if (response == MODIFIED_PART_CANCEL) {
        show_error_box({"Translation Canceled by User"});
        return EXPORT_REFUSED;
    }
    return 0;
}

// The direction code, the system suffix and the progress file.
int open_export_progress(int input_code, int output_code, Saved_Export* run)
{
    if (append_direction_code(input_code, output_code) == 0) {
        diagnostics("<ERROR> - Unexpected output CAD system\n");
        show_error_box({"Error: Unexpected output CAD system", "      Contact Quillon"});
        return EXPORT_BOX_FAILURE;
    }
    size_t underscore = run->run_name.find('_');
    if (underscore == std::string::npos) {
        diagnostics("<ERROR> - No output CAD system\n");
        show_error_box({"Error: no output CAD system", "      Contact Quillon"});
        return EXPORT_BOX_FAILURE;
    }
    diagnostics("<DEBUG> - command string = '%s'\n", run->run_name.c_str());
    diagnostics("<DEBUG> - progress = '%s'\n", progress_log.progress_path);
    diagnostics("<DEBUG> - part_name = '%s'\n", run->part_name.c_str());
    if (open_progress_log() != 0) {
        diagnostics("<ERROR> - Unable to open progress file\n");
        show_error_box({"Error: Unable to open progress file"});
        return EXPORT_REFUSED;
    }
    run->translator_id = "NX" + std::to_string(ADDIN_NX_VERSION) + run->run_name.substr(underscore);
    return 0;
}

// Every translation starts from the settings of a fresh program, run interactively.
void reset_export_settings()
{
    reset_run_settings();
    reset_addin_options();
    addin_options.run.env_file[0] = '\0';
    set_progress_debug_from_setting();
    addin_options.run.run_mode = RUN_MODE_INTERACTIVE;
}

// The listing's run script, the handshake names and the load options file.
int prepare_export_dialog(Saved_Export* run)
{
    char temp[TEMP_DIR_BUFFER_SIZE];
    find_temp_dir(temp);
    run->install = install_folder();
    const std::string script = listing_run_script(run->install);
    if (!file_exists(script.c_str())) {
        diagnostics("<ERROR> - runvane '%s' does not exist\n", script.c_str());
        show_error_box({"Error: file '" + script + "' does not exist - check your install"});
        return EXPORT_SETUP_FAILURE;
    }
    int result = prepare_dialog_handshake(EXPORT_DIALOG, temp, &run->handshake);
    if (result == 0) result = open_load_options_file(&run->handshake);
    if (result != 0) return result;
    std::string base_name;
    get_output_dir_spec(run->part_name.c_str(), &run->output_dir, &base_name);
    read_remembered_index(CACHE_EXPORT_CONFIG, &addin_session.export_config_index);
    return load_dialog_library(&run->handshake);
}

// The listing, the eight lines, the dialog; the dialog's result.
int show_export_dialog(const std::string& extension, Saved_Export* run)
{
    Dialog_Handshake& handshake = run->handshake;
    const std::string script = listing_run_script(run->install);
    list_configurations(script, run->translator_id, handshake);
    const std::string suffix = run->translator_id.substr(run->translator_id.find('_') + 1);
    int result = write_load_options(&handshake,
                                    {run->output_dir, handshake.dialog_options_file, suffix,
                                     run->translator_id, script, handshake.config_list_file,
                                     std::to_string(addin_session.export_config_index), extension});
    if (result != 0) return result;
    result = call_dialog(handshake);
    return result == DIALOG_OK ? DIALOG_OK : end_failed_dialog(result, &handshake);
}

// The dialog's answer, the configuration's arguments merged into its options, the options
// normalised and the chosen output folder remembered. 0, or the action's result.
int apply_dialog_answer(Saved_Export* run)
{
    Dialog_Handshake& handshake = run->handshake;
    Dialog_Answer answer = read_dialog_answer(handshake.dialog_options_file);
    remember_configuration_index(answer, CACHE_EXPORT_CONFIG, &addin_session.export_config_index);
    run->arguments_file = handshake.config_arguments_file;
    fetch_configuration_arguments(listing_run_script(run->install).c_str(),
                                  answer.configuration.c_str(), &run->arguments_file);
    if (!run->arguments_file.empty() && file_exists(run->arguments_file.c_str())) {
        int merged = merge_configuration_arguments(
            handshake.dialog_options_file.c_str(), run->arguments_file.c_str(),
            addin_options.run.run_mode == RUN_MODE_INTERACTIVE);
        diagnostics("<DEBUG> - merge_configuration_arguments = %d\n", merged);
    }
    remove_configuration_files(&handshake);
    int converted = convert_dialog_options_to_input_file(handshake.dialog_options_file.c_str());
    diagnostics("<DEBUG> - convert_dialog_options_to_input_file = %d\n", converted);
    if (converted != 0) {
        print_error_message("Error - processing Vextorian panels\n");
        show_error_box({"Error - processing Vextorian panels"});
        return EXPORT_BOX_FAILURE;
    }
    const char* chosen = std::getenv("KW_OUT_DIR");
    if (chosen != nullptr && run->output_dir != chosen) write_cache_file(CACHE_OUTPUT_DIR, chosen);
    return 0;
}

// The dialog's options as the translator's argument list; false (after the box) when they
// cannot be read or name no input and output.
bool read_translator_arguments(const Dialog_Handshake& handshake,
                               std::vector<std::string>* arguments)
{
    int count = 0;
    char** list = nullptr;
    int result = read_options_file_lines(handshake.dialog_options_file.c_str(), nullptr,
                                         ARGUMENT_LIST_ROOM, &count, &list);
    for (int i = 0; i < count; ++i) arguments->push_back(list[i] != nullptr ? list[i] : "");
    free_argument_list(count, list);
    if (result == CFILE_READ_OK && arguments->size() >= TRANSLATOR_ENTRIES_MIN) return true;
    diagnostics("<ERROR> - processing config file '%s'\n", handshake.dialog_options_file.c_str());
    show_error_box({"Error in processing config file '" + handshake.dialog_options_file + "'"});
    return false;
}

// The path behind the last "progress_file" entry (its enclosing quotes removed), else the
// command's own progress path.
std::string translator_progress_path(const std::vector<std::string>& arguments)
{
    std::string path = progress_log.progress_path;
    for (size_t i = 0; i < arguments.size(); ++i) {
        diagnostics("<DEBUG> - argv[%d] = '%s'\n", static_cast<int>(i), arguments[i].c_str());
        if (arguments[i] == PROGRESS_FILE_WORD && i + 1 < arguments.size()) path = arguments[i + 1];
    }
    if (path.size() > 2 && path.front() == '"' && path.back() == '"')
        path = path.substr(1, path.size() - 2);
    return path;
}

// The translator's progress file made afresh and closed, so that the translator writes it.
bool prepare_translator_progress(const std::string& path)
{
    close_progress_log();
    if (copy_progress_path(path.c_str()) && open_progress_log() == 0) {
        close_progress_log();
        return true;
    }
    show_error_box({"Progress file '" + path + "' cannot be opened"});
    return false;
}

// Minus the code the run script gave: its own negative codes arrive modulo 256 (-101 as 155).
int run_script_result(int code)
{
    if (code >= PLATFORM_STATUS_SIGNAL_BASE && code <= PLATFORM_STATUS_ALL_BITS)
        code -= PLATFORM_STATUS_ALL_BITS + 1;
    return -std::abs(code);
}

// The run script with the translator's command line; minus its exit code, or the result.
int run_translator(Saved_Export* run)
{
    Dialog_Handshake& handshake = run->handshake;
    std::string script;
    if (locate_run_script(&script) != 0) {
        remove_dialog_files(handshake);
        show_error_box({"Vextorian run script not found"});
        return EXPORT_BOX_FAILURE;
    }
    std::vector<std::string> arguments;
    std::vector<std::string> command;
    if (!read_translator_arguments(handshake, &arguments) ||
        !prepare_translator_progress(translator_progress_path(arguments)) ||
        !translator_run_command(script, run->run_name, arguments, &command))
        return EXPORT_BOX_FAILURE;
    std::vector<const char*> pointers;
    for (const std::string& entry : command) pointers.push_back(entry.c_str());
    pointers.push_back(nullptr);
    int code = diagnostics_on() ? run_process(pointers.data()) : run_converter(pointers.data());
    remove_dialog_files(handshake);
    return run_script_result(code);
}

} // namespace

int ask_save_modified_part(const std::vector<std::string>& texts)
{
    std::vector<std::string> copies = texts;
    std::vector<char*> pointers;
    for (std::string& text : copies) pointers.push_back(text.data());
    UF_UI_message_buttons_t buttons;
    buttons.button1 = buttons.button2 = buttons.button3 = 1;
    buttons.label1 = "Yes";
    buttons.label2 = "Continue";
    buttons.label3 = "No";
    buttons.response1 = MODIFIED_PART_SAVE;
    buttons.response2 = MODIFIED_PART_CONTINUE;
    buttons.response3 = MODIFIED_PART_CANCEL;
    int response = 0;
    UF_UI_message_dialog(MODIFIED_PART_TITLE, UF_UI_MESSAGE_WARNING, pointers.data(),
                         static_cast<int>(pointers.size()), 0, &buttons, &response);
    return response;
}

bool translator_run_command(const std::string& run_script, const std::string& run_name,
                            const std::vector<std::string>& arguments,
                            std::vector<std::string>* command)
{
    if (arguments.size() < TRANSLATOR_ENTRIES_MIN) return false;
    *command = {run_script, run_name, "-i", arguments[1], "-o", arguments[2]};
    command->insert(command->end(), arguments.begin() + TRANSLATOR_ENTRIES_MIN, arguments.end());
    command->push_back(INTERACTIVE_WORD);
    return true;
}

int translate_saved_part(const char* run_name, int input_code, int output_code,
                         const char* part_name, tag_t part_tag, const char* extension)
{
    Saved_Export run;
    run.run_name = run_name != nullptr ? run_name : "";
    run.part_name = part_name != nullptr ? part_name : "";
    int result = confirm_modified_part(run.part_name, part_tag);
    if (result != 0) return result;
    Export_Scope scope{&run};
    result = open_export_progress(input_code, output_code, &run);
    if (result != 0) return result;
    reset_export_settings();
    result = prepare_export_dialog(&run);
    if (result == 0) result = show_export_dialog(extension != nullptr ? extension : "", &run);
    if (result == 0) result = apply_dialog_answer(&run);
    if (result == 0) result = run_translator(&run);
    return result;
}

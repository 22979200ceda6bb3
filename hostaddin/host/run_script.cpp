// The direction code, the run script's folder and path, the configuration manager's arguments and
// the normalisation of the dialog's options file.
#include "hostaddin/host/run_script.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <unistd.h>
#include <vector>

#include "hostaddin/host/addin_session.h"
#include "hostaddin/host/routing.h"
#include "runtime/files.h"
#include "runtime/messages.h"
#include "runtime/processes.h"
#include "runtime/settings.h"
#include "runtime/strings.h"

namespace {

// The outputs an NX input may go to; every other input goes to NX whatever its output.
constexpr int nx_outputs[] = {SYSTEM_CATIA4,  SYSTEM_CADDS,  SYSTEM_OTHER_6, SYSTEM_NEUTRAL,
                              SYSTEM_CATIA5I, SYSTEM_CATIA5, SYSTEM_3DPDF};
constexpr int inputs_to_nx[] = {SYSTEM_CATIA4,  SYSTEM_CADDS,   SYSTEM_OTHER_6,
                                SYSTEM_NEUTRAL, SYSTEM_CATIA5I, SYSTEM_CATIA5};
// System codes below this are digits in the direction code; the others are their own letter.
constexpr int DIGIT_CODE_LIMIT = 10;

bool listed(const int* first, const int* last, int code)
{
    for (const int* p = first; p != last; ++p)
        if (*p == code) return true;
    return false;
}

char direction_char(int code)
{
    return code >= 0 && code < DIGIT_CODE_LIMIT ? static_cast<char>('0' + code)
                                                : static_cast<char>(code);
}

bool ends_with_separator(const std::string& text)
{
    return !text.empty() && (text.back() == '/' || text.back() == '\\');
}

std::string join_path(const std::string& folder, const char* name)
{
    return ends_with_separator(folder) ? folder + name : folder + "/" + name;
}

const char* set_value(const char* name)
{
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0' ? value : nullptr;
}

} // namespace

int append_direction_code(int input_code, int output_code)
{
    if (input_code == SYSTEM_NX) {
        if (!listed(std::begin(nx_outputs), std::end(nx_outputs), output_code)) {
            print_info_message("Unexpected (unsupported) output CAD system '%d'\n", output_code);
            return 0;
        }
        set_program_systems(direction_char(input_code), direction_char(output_code));
    } else {
        if (!listed(std::begin(inputs_to_nx), std::end(inputs_to_nx), input_code)) {
            print_info_message("Unexpected (unsupported) input CAD system '%d'\n", input_code);
            return 0;
        }
        set_program_systems(direction_char(input_code), direction_char(SYSTEM_NX));
    }
    size_t length = std::strlen(progress_log.progress_path);
    if (length + 1 < sizeof progress_log.progress_path) {
        progress_log.progress_path[length] = MENU_PROGRESS_SUFFIX;
        progress_log.progress_path[length + 1] = '\0';
    }
    return 1;
}

int GetExecDir(std::string* folder)
{
    if (const char* load_lib = set_value("KWC_LOAD_LIB")) {
        *folder = load_lib;
        print_debug_message("INFO : Setting  executable location to : %s (from KWC_LOAD_LIB) \n",
                            folder->c_str());
    } else if (const char* inst = set_value("KW_INST")) {
        *folder = join_path(inst, "bin");
        print_debug_message("INFO : Setting  executable location to : %s (from KW_INST) \n",
                            folder->c_str());
    } else {
        *folder = ADDIN_DEFAULT_EXEC_DIR;
        print_warn_message("WARNING : Neither KWC_LOAD_LIB nor KW_INST is set \n");
        print_warn_message("WARNING : Setting  executable location to : %s \n", folder->c_str());
    }
    if (dir_exists(folder->c_str())) return 0;
    std::printf("ERROR : Converter Executable Directory (%s) not found \n", folder->c_str());
    print_error_message("ERROR : Please set KW_INST or KWC_LOAD_LIB \n");
    print_error_message("  e.g. set KW_INST=C:\\quillon or set KWC_LOAD_LIB=C:\\quillon\\bin \n");
    return -1;
}

int CheckGui_ug(const char* folder, const char* script, std::string* path)
{
    *path = join_path(folder, script);
    if (!file_exists(path->c_str())) {
        std::printf("ERROR : GUI Executable (%s) not found \n", path->c_str());
        print_info_message("ERROR : GUI Exutable (%s) not found \n", path->c_str());
        return -1;
    }
    *path += RUN_SCRIPT_PATH_TAIL;
    return 0;
}

int locate_run_script(std::string* path)
{
    std::string folder;
    if (GetExecDir(&folder) != 0) {
        print_info_message("*** launch gui - couldn't find exe directory\n");
        return -1;
    }
    print_debug_message("INFO : GetExecDir returns '%s\n", folder.c_str());
    if (CheckGui_ug(folder.c_str(), RUN_SCRIPT_NAME, path) != 0) {
        print_error_message("*** launch gui - couldn't find exe [%s] in directory [%s]\n",
                            RUN_SCRIPT_NAME, folder.c_str());
        print_screen_message("*** launch gui - couldn't find exe [%s] in directory [%s]\n",
                             RUN_SCRIPT_NAME, folder.c_str());
        return -1;
    }
    print_debug_message("INFO : CheckGui_ug returns '%s'\n", path->c_str());
    return 0;
}

std::string quoted_argument(const std::string& text)
{
    return "\"" + text + "\"";
}

int run_script_command(const char* const* arguments)
{
    int code = diagnostics_on() ? run_process(arguments) : run_converter(arguments);
    report_run_script_exit_code(code);
    return code;
}

void fetch_configuration_arguments(const char* run_script, const char* configuration,
                                   std::string* arguments_file)
{
    if (configuration == nullptr || *configuration == '\0' ||
        text_equal_nocase(configuration, DEFAULT_CONFIGURATION))
        return;
    const std::string script = quoted_argument(run_script);
    const std::string name = quoted_argument(configuration);
    const std::string file = quoted_argument(*arguments_file);
    const char* arguments[] = {script.c_str(), "-a", name.c_str(), "-o", file.c_str(), nullptr};
    int code = run_script_command(arguments);
    if (code == RUN_SCRIPT_OK && !arguments_file->empty() && file_exists(arguments_file->c_str()))
        return;
    arguments_file->clear();
    show_error_box({std::string("Warning - config '") + configuration +
                    "' not processed - default translator args used"});
}

bool read_file_lines(const char* path, std::vector<std::string>* lines)
{
    FILE* file = open_regular_file(path, "rb");
    if (file == nullptr) return false;
    std::string line;
    bool pending = false;
    for (int c = std::fgetc(file); c != EOF; c = std::fgetc(file)) {
        if (c == '\n') {
            lines->push_back(line);
            line.clear();
            pending = false;
            continue;
        }
        line += static_cast<char>(c);
        pending = true;
    }
    bool failed = std::ferror(file) != 0;
    std::fclose(file);
    if (pending) lines->push_back(line);
    return !failed;
}

namespace {

// Blanks, tabs, carriage returns and other control characters at the end go; a letter above
// 0x7F is no control character and stays.
void trim_trailing_controls(std::string* line)
{
    while (!line->empty() && static_cast<unsigned char>(line->back()) <= ' ') line->pop_back();
}

// The lines, each with a line feed, replace the file: written beside it and renamed over it, so
// that a failed write leaves the file as it was.
bool replace_with_lines(const char* path, const std::vector<std::string>& lines)
{
    std::string scratch = std::string(path) + ".XXXXXX";
    int descriptor = mkstemp(scratch.data());
    if (descriptor < 0) return false;
    FILE* file = fdopen(descriptor, "w");
    if (file == nullptr) {
        close(descriptor);
        unlink(scratch.c_str());
        return false;
    }
    bool written = true;
    for (const std::string& line : lines)
        written = written && std::fwrite(line.data(), 1, line.size(), file) == line.size() &&
                  std::fputc('\n', file) != EOF;
    written = std::fclose(file) == 0 && written;
    if (written && std::rename(scratch.c_str(), path) == 0) return true;
    unlink(scratch.c_str());
    return false;
}

} // namespace

int convert_dialog_options_to_input_file(const char* path)
{
    std::vector<std::string> lines;
    if (path == nullptr || !read_file_lines(path, &lines)) return -1;
    for (std::string& line : lines) trim_trailing_controls(&line);
    return replace_with_lines(path, lines) ? 0 : -1;
}

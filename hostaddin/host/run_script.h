// What every menu action shares for the run script runvane.cmd: the direction code that names
// the progress file, the lookup of the script, a named configuration's translator arguments
// through the configuration manager, and the normalisation of the dialog's options file.
#pragma once

#include <string>
#include <vector>

// The run script and the installation's folder that holds it when neither KWC_LOAD_LIB nor
// KW_INST names one (the Windows installation's "C:\quillon\bin" on this host).
constexpr const char* RUN_SCRIPT_NAME = "runvane.cmd";
constexpr const char* ADDIN_DEFAULT_EXEC_DIR = "/opt/quillon/bin";
// What CheckGui_ug puts behind the script's path: it reaches the translator's command line so.
constexpr const char* RUN_SCRIPT_PATH_TAIL = "  ";
// The letter behind the progress file path of a menu command.
constexpr char MENU_PROGRESS_SUFFIX = 'i';
// The configuration that needs no arguments of the configuration manager (any case).
constexpr const char* DEFAULT_CONFIGURATION = "default";

// 1 with the progress file path set for the pair (the program's systems, then "i" appended to
// the path); 0 for a pair the table does not accept.
int append_direction_code(int input_code, int output_code);

// The executable folder: KWC_LOAD_LIB, else KW_INST + "/bin", else the default folder. 0 when it
// exists, else -1.
int GetExecDir(std::string* folder);
// folder + separator (unless it ends with one) + script, followed by two blanks; 0 when the
// script exists, else -1.
int CheckGui_ug(const char* folder, const char* script, std::string* path);
// "<executable folder>/runvane.cmd  "; 0, or -1.
int locate_run_script(std::string* path);

// The text inside double quotes: a child gets it as one argument, without them.
std::string quoted_argument(const std::string& text);
// Runs a command of the run script: through run_process while the diagnostics log is on, else
// through run_converter; the exit code is reported and returned.
int run_script_command(const char* const* arguments);

// Runs the configuration manager for a configuration that is neither empty nor "default" (any
// case). On failure *arguments_file is emptied (nothing is merged) and the warning box shown.
void fetch_configuration_arguments(const char* run_script, const char* configuration,
                                   std::string* arguments_file);

// Every line of a regular file, whole, without its line feed (a last line without one too);
// false when it cannot be opened or read.
bool read_file_lines(const char* path, std::vector<std::string>* lines);

// Rewrites the dialog options file with every line's trailing characters of code 0x20 or less
// removed (whole lines, any number). 0, or -1 when it cannot be read or rewritten; a file that
// cannot be rewritten is left as it was.
int convert_dialog_options_to_input_file(const char* path);

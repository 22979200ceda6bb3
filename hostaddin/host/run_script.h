// What every menu action shares for the run script runvane.cmd: the direction code that names
// the progress file, the lookup of the script, a named configuration's translator arguments
// through the configuration manager, and the normalisation of the dialog's options file.
#pragma once

#include <string>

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

// Runs the configuration manager for a configuration that is neither empty nor "default" (any
// case). On failure *arguments_file is emptied (nothing is merged) and the warning box shown.
void fetch_configuration_arguments(const char* run_script, const char* configuration,
                                   std::string* arguments_file);

// Rewrites the dialog options file with every line's trailing characters of code 0x20 or less
// removed. 0, or -1 when it cannot be read or rewritten.
int convert_dialog_options_to_input_file(const char* path);

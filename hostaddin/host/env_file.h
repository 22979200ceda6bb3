// The environment file named by the env_file setting (addin_options.run.env_file): "setenv NAME
// VALUE" and "set NAME=VALUE" lines put into the process environment.
#pragma once

#include <string>
#include <vector>

enum Env_File_Result : int {
    ENV_FILE_OK = 0,
    ENV_FILE_UNUSABLE = 1, // missing or unreadable (env_file is cleared)
    ENV_FILE_NO_MEMORY = 2
};

// Clears *assignments, applies the file; on success *assignments holds what was put into the
// environment. ENV_FILE_OK for no file named; otherwise the result above or the non-zero result
// of the last assignment (the lines after a failed one are still applied).
int apply_env_file(std::vector<std::string>* assignments);

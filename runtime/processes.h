// Child processes: translators, converters, the run script and the upload tool.
// A command is a null-terminated array of argument texts. Each entry reaches the
// child as exactly one argument; an entry the caller wrapped in double quotes
// reaches it without them (as a Windows child's own parser would give it). The
// entries joined with blanks are only written to the log.
//
// A program name without '/' is looked up on PATH, as a Windows command line
// looks up a bare name.
//
// Exit codes are those the shell sees: 0..255, 128 + signal number for a child
// ended by a signal, 127 for a program that was not found and 126 for one that
// could not be run.
#pragma once

// Runs the command and waits; returns its exit code, or the start failure code.
int run_process(const char* const* arguments);
// Starts the command in the background (own process group); 1 when started,
// else the start failure code. standard_input, when given, is handed to the
// child on its standard input and never appears in the arguments or the log.
int run_process_async(const char* const* arguments, const char* standard_input = nullptr);
// Runs argument 0 (quotes around it removed) with the other arguments and
// waits; reports failing exit codes. Returns the exit code or the start failure code.
int run_converter(const char* const* arguments);
// Exit codes of the run script and the upload tool, and the start failures
// that read as a missing executable.
enum {
    RUN_SCRIPT_OK = 0,
    RUN_SCRIPT_INVALID_HANDLE = 6, // what the closing of the handles of a failed start gives
    RUN_SCRIPT_COMMAND_NOT_FOUND = 9009,
    RUN_SCRIPT_NO_KW_INST = -101,
    RUN_SCRIPT_BAD_ARGUMENTS = -102,
    RUN_SCRIPT_NO_TRANSLATOR = -103,
    RUN_SCRIPT_INPUT_UNREADABLE = -104,
    RUN_SCRIPT_OUTPUT_INACCESSIBLE = -105,
    RUN_SCRIPT_PROPS_INACCESSIBLE = -106,
    RUN_SCRIPT_BAD_CONFIG = -107,
    RUN_SCRIPT_NOT_REGISTERED = -108,
    RUN_SCRIPT_INPUT_NOT_READ = -109
};

// Writes the message for an exit code of the run script or the upload tool on
// the screen and info channels; returns 0. 126 and 127 (a program that could
// not be started) read as a missing executable; 128..255 read as the negative
// code the tool returned (155 as -101).
int report_run_script_exit_code(int code);
// The system's text for the last error (errno), empty for 0.
const char* windows_error_text();
// Creates one folder; 0 on success, 1 on failure (system text on the errors channel).
int kw_create_dir(const char* path);
// Copies a file, replacing the destination; 0 only when the whole file was
// written, 1 on failure (system text on the errors channel).
int kw_copy_file(const char* source, const char* destination);

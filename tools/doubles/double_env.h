// The doubles of the outside programs: their file names and the variables of ours that steer
// them. Each double reads its variables once, at its start. A switch is on when it is set and
// neither empty nor "0"; a number is read whole (a variable that is not a whole number is taken
// as unset).
#pragma once

#include <optional>
#include <string>

// The programs' file names, as the suite looks for them.
constexpr const char* HEXMEND_PROGRAM_NAME = "hexmend381.exe";
constexpr const char* KVN_JT_PROGRAM_NAME = "kvn_jt.cmd";
constexpr const char* GE_PROC_PROGRAM_NAME = "ge_proc_copy";
constexpr const char* RUNVANE_PROGRAM_NAME = "runvane.cmd";
constexpr const char* TALLOWMERE_PROGRAM_NAME = "Tallowmere.cmd";
constexpr const char* TEST_PANEL_LIBRARY_NAME = "OutboundPanel.dll";
constexpr const char* NXHOST_PROGRAM_NAME = "nxhost";
constexpr const char* UFUSR_PROBE_LIBRARY_NAME = "ufusr_probe.dll";

// The B-rep converter.
constexpr const char* HEXMEND_EXIT_VAR = "QUILLON_HEXMEND_EXIT";             // exit code N
constexpr const char* HEXMEND_NO_OUTPUT_VAR = "QUILLON_HEXMEND_NO_OUTPUT";   // no transmit file
constexpr const char* HEXMEND_SPLIT_VAR = "QUILLON_HEXMEND_SPLIT";           // a file per body
constexpr const char* HEXMEND_NO_SUMMARY_VAR = "QUILLON_HEXMEND_NO_SUMMARY"; // no solid summary
constexpr const char* HEXMEND_SHORT_SUMMARY_VAR = "QUILLON_HEXMEND_SHORT_SUMMARY"; // cut lines
constexpr const char* HEXMEND_FAILED_FACES_VAR = "QUILLON_HEXMEND_FAILED_FACES";   // N failed
constexpr const char* HEXMEND_ARGS_LOG_VAR = "QUILLON_HEXMEND_ARGS_LOG";           // a file

// The Parasolid post-processor.
constexpr const char* GE_PROC_EXIT_VAR = "QUILLON_GE_PROC_EXIT";
constexpr const char* GE_PROC_ARGS_LOG_VAR = "QUILLON_GE_PROC_ARGS_LOG";

// The JT conversion script.
constexpr const char* KVN_JT_EXIT_VAR = "QUILLON_KVN_JT_EXIT";
constexpr const char* KVN_JT_ARGS_LOG_VAR = "QUILLON_KVN_JT_ARGS_LOG";

// The run script: its configurations (a folder of "<name>.cfg" files: the description, then the
// arguments one a line), the log of its calls, a forced exit of a translation or of a listing.
constexpr const char* RUNVANE_CONFIGS_VAR = "QUILLON_RUNVANE_CONFIGS";
constexpr const char* RUNVANE_ARGS_LOG_VAR = "QUILLON_RUNVANE_ARGS_LOG";
constexpr const char* RUNVANE_EXIT_VAR = "QUILLON_RUNVANE_EXIT";
constexpr const char* RUNVANE_LIST_EXIT_VAR = "QUILLON_RUNVANE_LIST_EXIT";
// The line the call log holds after each call's arguments.
constexpr const char* RUNVANE_LOG_SEPARATOR = "----";
// The translator the run name NX2606_CATIA starts, found beside the script.
constexpr const char* RUNVANE_CATIA4_RUN_NAME = "NX2606_CATIA";
constexpr const char* RUNVANE_CATIA4_PROGRAM = "hosttov4";

// The configuration manager: the log of its calls (its arguments appended, one a line).
constexpr const char* TALLOWMERE_ARGS_LOG_VAR = "QUILLON_TALLOWMERE_ARGS_LOG";

// The test export dialog (read at each call of ufsta): the log of its calls, its result, the
// file it copies onto the dialog options file, the folder it puts into KW_OUT_DIR.
constexpr const char* TEST_PANEL_LOG_VAR = "QUILLON_TEST_PANEL_LOG";
constexpr const char* TEST_PANEL_RESULT_VAR = "QUILLON_TEST_PANEL_RESULT";
constexpr const char* TEST_PANEL_ANSWER_VAR = "QUILLON_TEST_PANEL_ANSWER";
constexpr const char* TEST_PANEL_OUT_DIR_VAR = "QUILLON_TEST_PANEL_OUT_DIR";

// The NX process: its exit codes (the session reads its own variables, QUILLON_NX_JOURNAL and
// QUILLON_NX_FAULTS among them).
enum Nxhost_Exit : int {
    NXHOST_OK = 0, // every action handed to ufusr
    NXHOST_USAGE = 2,
    NXHOST_NO_SESSION = 3, // the session did not start
    NXHOST_NO_PART = 4,    // the part did not open or could not be displayed
    NXHOST_NO_LIBRARY = 5, // the add-in did not load
    NXHOST_NO_ENTRY = 6    // the add-in has no ufusr
};

// The add-in's probe (nxhost's tests): each call of its ufusr appended to this file.
constexpr const char* UFUSR_PROBE_LOG_VAR = "QUILLON_UFUSR_PROBE_LOG";

// The environment's answers.
bool double_env_switch(const char* name);
std::optional<int> double_env_int(const char* name);
std::string double_env_text(const char* name); // "" when unset

// Appends the argument vector, argv[0] first, one per line, to the file the variable names (when
// it names one). 0, or -1 when the file cannot be written (a message on standard error).
int log_double_arguments(const char* log_variable, int argc, char** argv);

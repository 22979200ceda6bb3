// Process-wide run settings: the message-log switches, the run status, and the
// few run options the run-time services read. Each program's option parser
// resets them, applies the environment, then the command-line keywords.
#pragma once

// Read and write status of the run; 0 when all went well, 1 (or another
// positive count) for errors met. The negative values below mark a crash or an
// early end; the confirm file tells them apart.
enum {
    RUN_STATUS_OK = 0,
    RUN_STATUS_FAILED = 1,          // errors met: the program ends with completion code 1
    RUN_STATUS_CRASHED = -999,      // stopped by SIGSEGV, SIGILL or SIGFPE
    RUN_STATUS_STOPPED = -998,      // usage or progress-file failure (read), SIGINT (write)
    RUN_STATUS_NOTHING_READ = -997, // the read failed or gave no entities; an early end
    RUN_STATUS_ENDED_EARLY = -996   // any other early end a program reports
};

struct Run_Status {
    int read_status;
    int write_status;
};

extern Run_Status run_status;

// 1 once a writer could not get the memory its validation properties need (those checks were
// then left out); 0 at the start of the process.
extern int memory_shortage_flag;

// Confirm file number; 0 means no confirm file.
extern int confirm_number;

// 1: viewer mode (keyword "viewer"); changes the banner and the input list.
extern int viewer_mode;

// 1: the CATIA V4 model is in the mainframe flavour (keyword "mvs").
extern int mainframe_model;

// Millimetres per model unit (1 by default); scales default tolerances.
extern double units_factor;

// The option "units" (millimetres per unit of the input's coordinates), which
// replaces the unit that the input file states; 0 when not given.
extern double units_option;

// The unit factor a reader takes for its file: the option's when it is given
// (with an info line when it differs from the file's), else the file's.
double input_units_factor(double file_factor);

// The word messages print before a source identifier ("CATIA id" in the
// CATIA V4 to NX program), at most 19 characters; set by the program at
// start-up and not touched by the settings pass. Empty by default.
enum { SOURCE_ID_LABEL_SIZE = 20 };
extern char source_id_label[SOURCE_ID_LABEL_SIZE];

// Count of read warnings raised by the readers; the entity summary reports it.
extern int read_warning_count;

// Debug level of the run (keyword "debug_level"); 0 when not given.
extern int debug_level;

// The program's system pair: source and target system characters
// ("1" and "5" in v4tohost). Set by the program identity routine.
extern char program_source_system;
extern char program_target_system;

// Sets the program's system pair; called first by every main routine, it also
// chooses the progress-file name.
void set_program_systems(char source_code, char target_code);

// Gives every setting its default, the registered tables' too. The progress path and the open progress file
// are kept: the path is chosen before the parser runs.
void reset_run_settings();

// Reads KW_PROGRESS, then the KW_PROGRESS_MESSAGE_* switches, KW_SCREEN_PRINT,
// KW_PROGRESS_OPTIONS, KW_PROGRESS_CLASSIFY and KW_PROGRESS_XML, in that order;
// then the environment of every registered table.
void apply_settings_environment();
// Only the progress variables (the first part of apply_settings_environment).
void apply_progress_environment();
// Only the environment of every registered table, for a parser that chooses its
// progress channels by keywords alone.
void apply_settings_table_environments();

// Tests the word at *position against the run keywords, then against the
// keyword table of every subsystem (settings_tables.h): each table that owns
// the word takes it. Returns 1 when it matched (a keyword that takes a value
// moves *position onto the value word, the furthest any table took), 0 when
// the word is no run keyword (*position unchanged).
int apply_settings_keyword(int word_count, char** words, int* position);

// Walks the words from first_keyword to the end, left to right.
void parse_settings_keywords(int word_count, char** words, int first_keyword);

// The whole pass: defaults, environment, then the keywords from first_keyword.
void setup_run_settings(int word_count, char** words, int first_keyword);

// Copies a path into the progress log's path; a path that does not fit is
// refused with "Error - progress file name too long - ignored\n" and the read
// status 1. True when copied.
bool copy_progress_path(const char* path);

// ---- Search path option (read by init_search_path) ----
// Value of the keyword "search_path" (also "SEARCH_PATH"); overrides every
// search path variable. Null by default.
extern char* search_path_option;
// Stores a copy of the keyword's value, reallocated to fit; a null value clears
// the setting and prints "  No search path given\n" on the standard output.
void set_search_path_option(const char* value);

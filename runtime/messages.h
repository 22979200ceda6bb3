// The message channels: one printf-like writer per channel, each with an on/off
// switch, writing into the run's progress file (plain, classify or XML), and
// the screen channel writing to the standard output.
#pragma once

#include <cstdio>

#if defined(__GNUC__)
#define QUILLON_PRINTF(fmt, args) __attribute__((format(printf, fmt, args)))
#else
#define QUILLON_PRINTF(fmt, args)
#endif

enum { PROGRESS_PATH_SIZE = 32768, FORMAT_BUFFER_SIZE = 4096 };

// Open sections of the XML progress file.
enum {
    SECTION_NONE = 0,
    SECTION_HEADER = 1,
    SECTION_OPTIONS = 3,
    SECTION_READ_LEG = 4,
    SECTION_WRITE_LEG = 6
};

// States of the progress-monitor marker (keywords "progress_bar",
// "progress_bar_rd", "progress_bar_wr"); each marker printed adds 1.
enum {
    MONITOR_MARKER_NONE = 0,
    MONITOR_MARKER_READ_THEN_WRITE = 1,
    MONITOR_MARKER_WRITE_AFTER_READ = 2,
    MONITOR_MARKER_READ_ONLY = 11,
    MONITOR_MARKER_WRITE_ONLY = 21
};

// The process-wide message-log state.
struct Progress_Log {
    FILE* progress_file; // open progress file, or null
    char progress_path[PROGRESS_PATH_SIZE];
    int append_progress; // 1: append to an existing file
    int screen_on;
    int errors_on;
    int warnings_on;
    int info_on;
    int debug_on;
    int read_ents_on;
    int write_ents_on;
    int options_on;
    int header_on;
    int footer_on;
    int list_ents_on;
    int xml_mode;
    int classify_mode;
    int section; // SECTION_*
    int last_channel_on;
    char format_buffer[FORMAT_BUFFER_SIZE];
    int monitor_marker; // MONITOR_MARKER_*
};

extern Progress_Log progress_log;

// Calls of the message writers so far, whatever their channel and whether it is on: work that
// is done once and given again without being redone checks that it printed nothing.
extern unsigned long message_calls;

// Second process-wide file: the feature audit file (opened on request).
extern FILE* feature_audit_file;

// Gives the channel switches, modes and markers their defaults (screen and
// every file channel on except debug; plain mode; no section).
void reset_progress_log_switches();

int print_screen_message(const char* format, ...) QUILLON_PRINTF(1, 2);

int print_error_message(const char* format, ...) QUILLON_PRINTF(1, 2);
int print_warn_message(const char* format, ...) QUILLON_PRINTF(1, 2);
int print_info_message(const char* format, ...) QUILLON_PRINTF(1, 2);
int print_debug_message(const char* format, ...) QUILLON_PRINTF(1, 2);
int print_read_message(const char* format, ...) QUILLON_PRINTF(1, 2);
int print_write_message(const char* format, ...) QUILLON_PRINTF(1, 2);

// Whether a message of the read-entities or write-entities channel would reach the progress
// file. A caller whose per-entity line costs work to build (an identifier read back from a
// model) asks first; when the line would be dropped it calls skip_read_message or
// skip_write_message instead, which leave the progress-monitor marker, the call count and the
// channel that a continuation follows as the print would have left them.
bool read_messages_kept();
bool write_messages_kept();
int skip_read_message();
int skip_write_message();

int print_option_message(const char* format, ...) QUILLON_PRINTF(1, 2);
int print_header_message(const char* format, ...) QUILLON_PRINTF(1, 2);
int print_footer_message(const char* format, ...) QUILLON_PRINTF(1, 2);
int print_list_message(const char* format, ...) QUILLON_PRINTF(1, 2);

// Continues the message of the channel called last (silent when it was off).
void print_message_continuation(const char* format, ...) QUILLON_PRINTF(1, 2);

// Writes the text on the errors channel, as text (never as a format); returns -1.
int print_error_return(const char* text);

// Writes straight into the progress file, outside the message channels (whatever their switches,
// without a prefix). The count of characters, or 0 without a progress file.
int print_progress_raw(const char* format, ...) QUILLON_PRINTF(1, 2);
// The text as it is, straight into the progress file as print_progress_raw writes, then flushed.
void print_progress_text(const char* text);

// Opens the file named by KW_FEATURE_AUDIT_FILE (if set); 0 or -1.
int open_feature_audit_file();

// Closes the feature audit file, if open.
void close_feature_audit_file();

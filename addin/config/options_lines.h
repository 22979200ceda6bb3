// The reading that every options-file reader of this folder shares: where a located file is
// looked for, how a file is opened without waiting, one whole line at a time (never in pieces),
// what a line gives under each reader's rules, and the argument list the arguments go into.
#pragma once

#include <cstddef>
#include <cstdio>
#include <string>

// Results the readers share (the values their callers know).
enum Options_Read_Result : int {
    OPTIONS_READ_OK = 0,
    OPTIONS_READ_UNOPENED = 101,
    OPTIONS_READ_NO_MEMORY = 102,
    OPTIONS_READ_NO_REWIND = 103,
};

// What one line gives.
enum class Line_Form {
    KEYWORD_AND_VALUE, // the keyword, and the rest after its blanks quoted when it holds a blank
    WHOLE,             // the text from its first non-blank, as written
    WHOLE_QUOTED,      // the same, quoted when it holds a blank
};

struct Line_Rules {
    Line_Form form = Line_Form::WHOLE;
    // The text ends at its first carriage return (a lone one too), not only at a trailing one.
    bool cut_at_carriage_return = false;
};

// Separately allocated texts with a count and the room the list was allocated with, of which
// `spare` entries after the texts stay free for the caller.
struct Argument_List {
    char** words = nullptr;
    int count = 0;
    int room = 0;
    int spare = 0;
};

// The first file found for the given path, KW_CFILE, the current folder and HOME, each through
// locate_cfile with the extension; empty when none gives one. The environment is read once a call.
std::string find_options_file(const char* path, const char* extension);

// A regular file or a named pipe opened for reading without waiting for a writer; null for a
// folder, a device (it would never end) or a file that cannot be opened.
FILE* open_options_file(const std::string& path);

// The next line into *line with its line feed when it has one; false at the end of the file.
bool read_whole_line(FILE* file, std::string* line);

// Counts the lines, rewinds and allocates a list with room for fixed + 2 x lines texts, spare of
// them kept free. OPTIONS_READ_NO_REWIND when the file cannot be read or read again,
// OPTIONS_READ_NO_MEMORY when the list cannot be had; the list is then empty.
int start_argument_list(FILE* file, long fixed, int spare, Argument_List* list);

// A copy of the n bytes, in double quotes when asked, appended; the list grows when it would
// leave fewer than its spare entries free (a file that grew after it was counted). False when
// memory runs out (the list is kept as it was).
bool add_argument(Argument_List* list, const char* text, size_t n, bool quoted);

// The arguments of every further line of the file under the rules. OPTIONS_READ_NO_MEMORY or,
// for a read that failed part-way, OPTIONS_READ_NO_REWIND; the list then holds what came before.
int add_file_arguments(FILE* file, const Line_Rules& rules, Argument_List* list);

// The first located file (find_options_file) read under the rules into a list with room for
// extra more texts: *count 0 and *list null first; no file found, or none that opens: an empty
// list and OPTIONS_READ_OK. On any other result nothing is handed out.
int read_located_options(const char* path, const char* extension, const Line_Rules& rules,
                         int extra, int* count, char*** list);

// Frees every text and the list, and empties it.
void discard_argument_list(Argument_List* list);

// The next `count` allocations of the readers succeed and every later one fails (tests of the
// paths that run out of memory); a negative count lifts the limit.
void options_fail_allocations_after(long count);

// Translator options files read into argument lists: the dialog options file, the configuration
// arguments file appended to it, and the file a kw_ifile or kw_cfile argument names. Lists are
// those of cfile_options.h (free them with free_argument_list). Every line is read whole.
#pragma once

#include <cstdio>

enum Merge_Result : int {
    MERGE_OK = 0,
    MERGE_NO_OPTIONS_FILE = -1,        // the options file is named but does not exist
    MERGE_ARGUMENTS_UNREADABLE = -3,   // the arguments file cannot be opened (or read to its end)
    MERGE_OPTIONS_NOT_APPENDABLE = -4, // the options file cannot be opened for appending (or
                                       // written)
};

// Appends the arguments file to the options file, line ends included; an options file whose
// last line has no line end gets one first. skip_cfile_entries (the interactive run mode): a line
// whose first eight characters are "kw_cfile" in any case is left out together with the line
// after it, whatever that holds.
int merge_configuration_arguments(const char* options_file, const char* arguments_file,
                                  bool skip_cfile_entries);

// Found as read_cfile_options finds its file; each line gives one argument, as written from its
// first non-blank to its last. Results of Cfile_Read_Result; the list has room for extra more.
int read_options_file_lines(const char* path, const char* extension, int extra, int* count,
                            char*** list);

enum Input_Options_Result : int {
    INPUT_OPTIONS_OK = 0,
    INPUT_OPTIONS_UNOPENED = 101,
    INPUT_OPTIONS_NO_MEMORY = 102,
    INPUT_OPTIONS_NO_REWIND = 103, // the file cannot be read a second time, or read to its end
    INPUT_OPTIONS_NO_FILE_ARGUMENT = 104
};

// The list with the file named by a "kw_ifile" (second argument, the first kept before the
// file's) or "kw_cfile" (at index + 1, index 0 or more; arguments 0 to index kept before) argument
// replaced by its lines, one argument each from the first non-blank to the last (a line ends at
// its first carriage return), quoted when it holds a blank; the arguments after the file name
// follow. Lines of blanks and those whose first non-blank is '*' give nothing. With verbose 1 a
// failure is told on the screen. *count 0 and *list null first; nothing handed out on failure.
int read_input_options_file(int argc, const char* const* argv, int index, int verbose, int* count,
                            char*** list);

enum Line_Read_Result : int { LINE_READ_OK = 0, LINE_READ_END = -1, LINE_READ_ERROR = -2 };
// One line of at most size - 1 characters (size 2 or more), cut at its first carriage return or
// line feed: a longer line is the rest of it on the next call.
int read_line_stripped(FILE* file, char* buffer, int size);

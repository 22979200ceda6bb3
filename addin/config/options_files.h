// Translator options files read into argument lists: the dialog options file, the configuration
// arguments file appended to it, and the file a kw_ifile or kw_cfile argument names. Lists are
// those of cfile_options.h (free them with free_argument_list).
#pragma once

#include <cstdio>

enum Merge_Result : int {
    MERGE_OK = 0,
    MERGE_NO_OPTIONS_FILE = -1,
    MERGE_ARGUMENTS_UNREADABLE = -3,
    MERGE_OPTIONS_NOT_APPENDABLE = -4
};

// Appends the arguments file to the options file, line ends included. skip_cfile_entries (the
// interactive run mode): a line whose first eight characters are "kw_cfile" in any case is left
// out together with the line after it.
int merge_configuration_arguments(const char* options_file, const char* arguments_file,
                                  bool skip_cfile_entries);

// Found as read_cfile_options finds its file; each line gives one argument, as written from its
// first non-blank. Results of Cfile_Read_Result.
int read_options_file_lines(const char* path, const char* extension, int extra, int* count,
                            char*** list);

enum Input_Options_Result : int {
    INPUT_OPTIONS_OK = 0,
    INPUT_OPTIONS_UNOPENED = 101,
    INPUT_OPTIONS_NO_MEMORY = 102,
    INPUT_OPTIONS_NO_REWIND = 103,
    INPUT_OPTIONS_NO_FILE_ARGUMENT = 104
};

// The list with the file named by a "kw_ifile" (second argument) or "kw_cfile" (at index + 1)
// argument replaced by its lines, one argument each, quoted when it holds a blank.
int read_input_options_file(int argc, const char* const* argv, int index, int verbose, int* count,
                            char*** list);

enum Line_Read_Result : int { LINE_READ_OK = 0, LINE_READ_END = -1, LINE_READ_ERROR = -2 };
// One line of at most size - 1 characters, cut at its first carriage return or line feed.
int read_line_stripped(FILE* file, char* buffer, int size);

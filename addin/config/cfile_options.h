// Options files that users keep beside their parts (kw_cfile files): finding
// one, and reading it into an argument list, a keyword and its value a line.
#pragma once

#include <string>

// Results of read_cfile_options.
enum Cfile_Read_Result : int {
    CFILE_READ_OK = 0,          // read, or no file found (an empty list)
    CFILE_READ_NO_MEMORY = 102, // nothing handed out
    CFILE_READ_NO_REWIND = 103, // the file cannot be read a second time
};

// The options file that the name stands for: trailing blanks and one trailing
// separator removed; a folder stands for "kw_cfile." + extension inside it.
// Empty when there is no name or no such file (a device is no file).
std::string locate_cfile(const char* name, const char* extension);

// Reads the first options file found, in this order: the given path (may be
// null), the value of KW_CFILE, the current folder, the HOME folder. Each
// line (whole, whatever its length) gives its keyword, and the rest of the line
// after the blanks as a second argument, put in double quotes when it holds a
// blank and is not quoted already; empty lines and lines whose first non-blank
// is '*' give nothing. *count and *list are 0 and null first; the list has
// room for `extra` more entries after the file's. The caller frees it with
// free_argument_list.
int read_cfile_options(const char* path, const char* extension, int extra, int* count,
                       char*** list);

// Frees the first count texts of the list and the list itself.
void free_argument_list(int count, char** list);

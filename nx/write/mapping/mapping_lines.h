// The line reader the mapping files share: lines of at most NX_MAPPING_LINE_MAX characters (the
// rest of a longer line is passed over, never read as a line of its own), and the two ways a
// named file can fail before its first line.
#pragma once

#include <cstdio>

#include "nx/write/mapping/nx_mapping_files.h"

enum class Mapping_Open { opened, missing, unopenable };

// The file for reading; *file is null unless opened. Anything but a plain file (a folder, a
// device, a pipe) cannot be opened as one.
Mapping_Open open_mapping_file(const char* path, FILE** file);
// The next line into line (NX_MAPPING_LINE_MAX + 1 bytes) without its line end; false at the end.
bool read_mapping_line(FILE* file, char* line);

// Up to `wanted` decimal integers from text as "%d" reads them (blanks skipped, a sign, digits),
// into out; the number read. A number outside int counts as not read. *rest (when given) is
// where reading stopped.
int scan_ints(const char* text, int wanted, int* out, const char** rest = nullptr);
// One word (a run of non-blanks, at most NX_MAPPING_LINE_MAX characters) into word; false when
// the text holds none. *rest is where reading stopped.
bool scan_word(const char* text, char* word, const char** rest);

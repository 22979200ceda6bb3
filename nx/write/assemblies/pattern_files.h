// The pattern mapping file (a reference name to up to five pattern parts at drawing offsets) and
// the pattern transform file (reference names whose patterns are placed unrotated at the
// origin): plain text, read line by line.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

// The most pattern parts one reference maps to.
constexpr int NX_PATTERN_LIST_MAX = 5;
// The characters of a mapping or transform file line that are read; the rest of a longer line
// is dropped.
constexpr std::size_t NX_PATTERN_LINE_MAX = 255;

// A pattern part (its file name without ".prt") at a drawing position.
struct Pattern_Entry {
    std::string file;
    double x = 0;
    double y = 0;
};

struct Pattern_List {
    std::vector<Pattern_Entry> entries; // at most NX_PATTERN_LIST_MAX
};

// The first line of the mapping file whose first field is reference (exactly) decides: its
// pattern parts, each at its offset plus the origin. 0 with the list; 1 (the list empty) when
// the file is missing, cannot be opened, or yields no entry for the reference (a null path or
// reference: missing, no entry).
int read_pattern_map_file(const char* path, double origin_x, double origin_y, const char* reference,
                          Pattern_List* list);
// When a line's first word is reference (exactly), matrix becomes the identity (rows) and
// origin (0, 0, 0). 0, or 1 when the file is missing or cannot be opened, or an argument is null
// (nothing changed).
int read_pattern_transform_file(const char* path, const char* reference, double matrix[9],
                                double origin[3]);

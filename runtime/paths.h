// Path helpers and the part search path. Paths may use '\' or '/' as their
// separator; paths the suite builds itself use the host separator.
#pragma once

#include <cstdint>

class Generic_Char_Linked_List;

// Splits the path in place: *dir (or null), *name and *ext (or null) point into
// it. Returns 0, or -1 for a null or empty path.
int split_path(char* path, char** dir, char** name, char** ext);

// The path cut at its last '\' (or, when there is none, its last '/'); the
// whole path when it has neither. Kept in a buffer of this helper.
const char* path_dir_part(const char* path);
// Points into the path after its last '\' (or '/'); null when there is no
// separator or nothing after it.
const char* path_file_part(const char* path);
// A new text (caller frees): '/' becomes '\', and a '\' not followed by
// another '\' is doubled.
char* path_to_escaped_backslashes(const char* path);
// Copies what follows the last c into tail and cuts the text there; when c
// does not occur, tail gets the whole text and the text becomes empty.
// Returns 1 when tail is not null.
int split_at_last_char(char* text, char* tail, char c);
// Clears the list and fills it with the non-empty components of the path.
void split_path_components(const char* path, Generic_Char_Linked_List* list);

// The folders searched for referenced parts, in order. The caller owns the
// array and every text in it.
struct Search_Path {
    int32_t count;
    int32_t capacity; // entries allocated; 10 at start, grown by 10
    char** entries;
};
using Search_Path_List = Search_Path;

// Fills the list from the search_path option, else the variable named by
// `variable` (when given), else KW_SEARCH_PATH, else VOZ_PATH. A value naming
// a file gives one folder per line. Returns the number of folders; 0 when no
// search path is defined; -1 when memory runs out; -2 or -3 when the list
// file cannot be read (read error, early end).
int init_search_path(const char* variable, Search_Path* list);
// As init_search_path, with the value the caller chose from what it read once (the search_path
// option, its own variable, KW_SEARCH_PATH, VOZ_PATH, the first set); null or empty: none.
int init_search_path_from(const char* chosen, Search_Path* list);

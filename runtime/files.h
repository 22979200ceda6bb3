// Files, folders and temporary names. Temporary files live in one folder chosen
// from environment variables; paths the suite builds use the host separator.
// File helpers answer 1 for success and 0 for failure or absence unless stated
// otherwise; null arguments give 0 or null.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

class Generic_Char_Linked_List;
class Generic_Char_Big_Buffer;
class Generic_String;

// Size of the caller's buffer for find_temp_dir, get_temp_dir and
// temp_dir_from_env; a value that would not fit is not taken.
enum { TEMP_DIR_BUFFER_SIZE = 4096 };

// --- temporary folders ------------------------------------------------------

// First of KWC_TEMP_DIR, KWC_TMP_DIR, KW_TEMP_DIR, KW_TMP_DIR, TEMP, TMP that is
// longer than one character and an existing folder, ending with a separator;
// else the host's temporary folder. Returns 0.
int find_temp_dir(char* buffer);
// One variable for find_temp_dir: 1 when it names an existing folder (buffer
// filled, separator appended); 0 otherwise (a missing folder is reported on
// the debug channel and empties the buffer).
int temp_dir_from_env(const char* variable, char* buffer);
// KWC_TEMP_DIR, TEMP or TMP (longer than one character), else the host's
// temporary folder; a separator is appended when missing.
void get_temp_dir(char* buffer);
// KWC_TEMP_DIR, KW_TEMP_DIR, KW_TMP_DIR, TEMP or TMP, else the host's temporary
// folder when it exists; looked up once and kept. Null when there is none.
const char* temp_dir_cached();
// KW_TEMP_DIR, KWC_TEMP_DIR, TEMP or TMP, else the host's temporary folder, in
// a new allocation with 128 bytes of room after the text.
char* get_temp_dir_alloc();

// Names under temp_dir_cached(), each a new allocation (null without a folder).
char* temp_file_path(const char* name, const char* ext);
char* temp_subdir_file_path(const char* sub, const char* name, const char* ext);
char* process_temp_file_path(const char* name, const char* ext);
char* process_temp_subdir_file_path(const char* sub, const char* name, const char* ext);
// The folder "<temp>/<pid>_<name>", emptied and created afresh.
char* fresh_process_temp_dir(const char* name);

// --- tests and reads ----------------------------------------------------------

int file_exists(const char* path);
// Non-zero when the path names a folder; trailing separators are ignored.
int dir_exists(const char* path);
// The position of the last host separator in the text; -1 when there is none
// or no text is given.
int find_last_backslash(const char* text);
// 1 when the path names an existing folder, or names nothing that exists and
// the part before its last host separator is an existing folder (a new file in
// an existing folder); 0 otherwise, also for a name without a separator that
// does not exist.
int path_in_existing_directory(const char* path);
// 1 when the text is exactly a letter followed by ':'.
int is_drive_spec(const char* text);
// Size in bytes, 0 when the file cannot be examined (INT32_MAX when larger).
int32_t file_size(const char* path);
// size / 1000 when the size is above 1000 bytes, else 0.
int32_t file_size_kb(const char* path);
// Modification time in seconds since 1970, 0 when the file cannot be examined.
int64_t file_mtime(const char* path);
// Seconds since the last modification (0 for a stamp ahead of the clock), -1 for a file that
// cannot be examined.
int64_t file_age_seconds(const char* path);
// The file opened with fopen's mode when it is a regular file, else null: a
// device or a pipe as input could be read for ever. The line readers below
// open their files this way.
FILE* open_regular_file(const char* path, const char* mode);
// The most read_first_line keeps of a line.
constexpr size_t READ_LINE_LIMIT = 1 << 16;
// The next line of the file into *line, without its line feed (a carriage
// return before it stays). A line of more than limit characters is read to its
// end and kept empty, with *too_long set, so that no line costs more memory
// than the bound. False when the file ended before the line's first character.
bool read_bounded_line(FILE* file, size_t limit, std::string* line, bool* too_long);
// Lines, counted as reads of at most 1022 characters; 0 when it cannot be opened.
int count_file_lines(const char* path);
// The whole file in a new allocation of its size; null on any failure.
char* read_file_bytes(const char* path);
// The whole file as one terminated text; null for a missing or empty file.
char* read_text_file(const char* path);
// The same; an empty text when the file exists but cannot be opened.
char* read_whole_text_file(const char* path);
// *line: the first line without its end in a new allocation, or null when that
// line is empty. 1, or 0 when the file cannot be opened or memory runs out.
int read_first_line(const char* path, char** line);
// Clears the buffer and appends every line with its line end (pieces of at
// most 1022 characters). Returns the count.
int read_lines(const char* path, Generic_Char_Big_Buffer* buffer);
int read_lines_limited(const char* path, Generic_Char_Big_Buffer* buffer, int max);
// Folder of an existing file when it is an existing folder; own buffer.
const char* existing_file_dir(const char* path);
// Copy of KW_INST with 128 bytes of room, when it names an existing folder.
char* install_dir();
// The current folder followed by the host separator.
void current_dir_with_separator(Generic_String* string);
// Appends every entry name of the folder, "." and ".." included.
int list_directory(const char* dir, Generic_Char_Linked_List* list);
// Sum of file_size_kb over the folder's files whose names end with the suffix
// (all files for null), recursing into subfolders when asked.
int32_t dir_size_kb(const char* dir, const char* suffix, int recurse);

// --- changes ------------------------------------------------------------------

int append_text_to_file(const char* path, const char* text);
// Puts the text (or bytes) before the content of an existing file. The new
// content is written to a unique file beside it and renamed over it, so the
// original stays whole until the new one is complete.
int prepend_text_to_file(const char* path, const char* text);
int prepend_bytes_to_file(const char* path, const char* bytes, int32_t length);
// 1 only when the whole file was copied (every write and the close checked).
int copy_file(const char* source, const char* target);
// Copies the folder tree into the target, replacing files; 1 on success.
int copyDirTree(const char* source, const char* target);
// 0 when the folder already exists; else creates it and returns dir_exists.
int make_dir(const char* path);
// 1 when the folder existed and is gone; 0 otherwise.
int remove_dir_tree(const char* path);
// Moves the file onto the target, replacing it; 1 only when the move succeeded.
int move_file(const char* source, const char* target);
int move_file_quoted(const char* source, const char* target);

// --- properties -------------------------------------------------------------

// Account name of the file's owner, when shorter than size. 1, or 0.
int file_owner(const char* path, char* name, int size);

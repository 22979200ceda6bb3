// Values NX gives only in an information listing: the temporary listing file's path and one
// keyed value read back from such a file. The NX reader and writer share them.
#pragma once

#include <string>

// The longest piece of a listing line read at a time.
constexpr int LISTING_LINE_CHUNK = 395;

// The temporary listing file's path for the NX file type; "" when NX cannot give one.
void listing_file_path_ug(std::string* path, int file_type);
// 1 and the value of the first line holding the key: the text one character past the key, its
// leading blanks skipped and its line end dropped ("" when the line ends at or just after the
// key; nothing past the line is read). 0 when none or the file cannot be opened.
int find_listing_value(const char* path, const char* key, std::string* value);

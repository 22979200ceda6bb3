// Temporary files of the session and the listing window's device: NX's temporary folder, a
// unique file name, a path of a file type, the deletion of such a file. The listing window itself
// and the information listing are class-interface calls (nx_open.h: ListingWindow, Information).
#pragma once

#include "platform/nx/nx_tokens.h"

// File types of uc4575 and uc4561, with the extension each gives its file.
constexpr int NX_FILE_TYPE_PART = 2;    // ".prt"
constexpr int NX_FILE_TYPE_LISTING = 4; // ".lis"
// Of uc4575 alone: a file named in full and a folder (no extension added).
constexpr int NX_FILE_TYPE_AS_NAMED = 0;
constexpr int NX_FILE_TYPE_DIRECTORY = 100;
// The longest unique name uc4577 writes (its buffer holds one more character).
constexpr int NX_UNIQUE_NAME_MAX = 30;
constexpr int NX_UNIQUE_NAME_BUFSIZE = NX_UNIQUE_NAME_MAX + 1;

// The session's value of the variable (allocated: UF_free it), or null when it has none. An unset
// UGII_TMP_DIR is the session's own temporary folder.
int UF_translate_variable(const char* variable, char** translation);
// A file name no earlier call of the process gave (at most NX_UNIQUE_NAME_MAX characters).
int uc4577(char* name);
// The path of the file of that type and name in the folder ("" the current one): folder, '/',
// name and the type's extension (MAX_FSPEC_BUFSIZE; a longer path: NX_status_bad_value).
int uc4575(const char* folder, int file_type, const char* name, char* path);
// Deletes the file of that type (its extension added to the path when missing);
// NX_status_file_missing when there is none.
int uc4561(const char* path, int file_type);

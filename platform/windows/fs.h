// Files, folders and the environment on POSIX: the stand-in for CreateDirectoryW,
// CopyFileW, FindFirstFileA/FindNextFileA, the file-owner lookup, _putenv, and
// for the command interpreter's recursive copy, tree removal and move, which are
// done here with file functions, never through a shell.
//
// Functions returning int give 0 on success or the errno of the first failure.
#pragma once

#include <cstddef>

// The host's path separator, used wherever a path is built.
constexpr char PLATFORM_SEPARATOR = '/';
constexpr const char* PLATFORM_SEPARATOR_TEXT = "/";

// The folder that stands where a Windows default of c:\temp (or c:\) is named.
constexpr const char* PLATFORM_DEFAULT_TEMP_DIR = "/tmp";

// Creates one folder (its parent must exist); EEXIST when it already exists.
int platform_make_dir(const char* path);

// Copies a regular file, replacing an existing target; every write and the
// close are checked, so 0 means the whole content arrived.
int platform_copy_file(const char* source, const char* target);

// Copies the content of the source folder into the target folder (created when
// missing), recursively, replacing files that exist. Symbolic links to folders
// are not followed.
int platform_copy_tree(const char* source, const char* target);

// Removes the folder with all its content; symbolic links are removed, never
// followed.
int platform_remove_tree(const char* path);

// Moves a file onto the target path, replacing an existing target; across file
// systems it copies and then removes the source.
int platform_move(const char* source, const char* target);

// Calls visit for every entry of the folder, "." and ".." included, in the
// order the system lists them; stops early when visit returns non-zero.
int platform_list_dir(const char* path, int (*visit)(const char* name, void* context),
                      void* context);

// Account name of the file's owner into name (size bytes, terminated).
int platform_file_owner(const char* path, char* name, size_t size);

// The system's text for an error number (an empty text for 0).
const char* platform_error_text(int error_number);

// Removes a variable from the process environment, so no child inherits it.
void platform_unset_env(const char* name);

// The process number.
int platform_process_id();

// Creates and opens a new file with a name no other call can get, in the
// folder, starting with the prefix (mode 0600: only the user can read it). The
// path goes into path (size bytes) and the open descriptor into *fd.
int platform_create_unique_file(const char* directory, const char* prefix, char* path, size_t size,
                                int* fd);

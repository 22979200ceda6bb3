// Dynamic libraries: the stand-in for LoadLibraryW, GetProcAddress and FreeLibrary on dlopen,
// dlsym and dlclose. The path is opened as given (the suite installs its libraries under their
// Windows names, ".dll" included); a wide path is taken as UTF-32 and opened as UTF-8.
#pragma once

using HMODULE = void*;
using FARPROC = void (*)();
using BOOL = int;

// The library, or null when it cannot be loaded (platform_library_error says why).
HMODULE LoadLibraryW(const wchar_t* path);
// The exported routine, or null.
FARPROC GetProcAddress(HMODULE library, const char* name);
// Non-zero when the library was released.
BOOL FreeLibrary(HMODULE library);
// The loader's text for the last failure of these calls on this thread, "" without one.
const char* platform_library_error();

#include "platform/windows/library.h"

#include <dlfcn.h>

#include <cstring>
#include <string>

namespace {

thread_local std::string last_error;

void note_error()
{
    const char* text = dlerror();
    last_error = text == nullptr ? "" : text;
}

// UTF-8 of a UTF-32 text; false for a value that is no character.
bool to_utf8(const wchar_t* wide, std::string* out)
{
    for (const wchar_t* p = wide; *p != L'\0'; ++p) {
        const auto c = static_cast<unsigned long>(*p);
        if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return false;
        if (c < 0x80) {
            *out += static_cast<char>(c);
        } else if (c < 0x800) {
            *out += static_cast<char>(0xC0 | (c >> 6));
            *out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            *out += static_cast<char>(0xE0 | (c >> 12));
            *out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            *out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            *out += static_cast<char>(0xF0 | (c >> 18));
            *out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            *out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            *out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return true;
}

} // namespace

HMODULE LoadLibraryW(const wchar_t* path)
{
    std::string name;
    if (path == nullptr || *path == L'\0' || !to_utf8(path, &name)) {
        last_error = "no library path";
        return nullptr;
    }
    HMODULE library = dlopen(name.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) note_error();
    return library;
}

FARPROC GetProcAddress(HMODULE library, const char* name)
{
    if (library == nullptr || name == nullptr) {
        last_error = "no library or no name";
        return nullptr;
    }
    dlerror();
    void* address = dlsym(library, name);
    if (address == nullptr) {
        note_error();
        return nullptr;
    }
    FARPROC routine = nullptr;
    std::memcpy(&routine, &address, sizeof routine);
    return routine;
}

BOOL FreeLibrary(HMODULE library)
{
    if (library == nullptr) {
        last_error = "no library";
        return 0;
    }
    if (dlclose(library) != 0) {
        note_error();
        return 0;
    }
    return 1;
}

const char* platform_library_error()
{
    return last_error.c_str();
}

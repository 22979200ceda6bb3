#include "addin/config/cfile_options.h"

#include <cstdlib>
#include <sys/stat.h>

#include "addin/config/options_lines.h"
#include "platform/windows/fs.h"

namespace {

constexpr const char* CFILE_STEM = "kw_cfile.";

bool is_dir(const std::string& path)
{
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// A file, or a named pipe (opened without waiting for a writer). A folder or a
// device is no options file: a device such as /dev/zero would never end.
bool is_file(const std::string& path)
{
    struct stat st;
    return stat(path.c_str(), &st) == 0 && (S_ISREG(st.st_mode) || S_ISFIFO(st.st_mode));
}

bool exists(const std::string& path)
{
    struct stat st;
    return stat(path.c_str(), &st) == 0;
}

} // namespace

std::string locate_cfile(const char* name, const char* extension)
{
    if (name == nullptr) return {};
    std::string path = name;
    while (!path.empty() && path.back() == ' ') path.pop_back();
    if (path.size() > 1 && (path.back() == '\\' || path.back() == PLATFORM_SEPARATOR))
        path.pop_back();
    if (path.empty() || !exists(path)) return {};
    if (is_dir(path)) {
        path += PLATFORM_SEPARATOR_TEXT;
        path += CFILE_STEM;
        if (extension != nullptr) path += extension;
    }
    return is_file(path) ? path : std::string{};
}

int read_cfile_options(const char* path, const char* extension, int extra, int* count, char*** list)
{
    return read_located_options(path, extension, Line_Rules{Line_Form::KEYWORD_AND_VALUE, false},
                                extra, count, list);
}

void free_argument_list(int count, char** list)
{
    if (list == nullptr) return;
    for (int i = 0; i < count; ++i) std::free(list[i]);
    std::free(list);
}

#include "addin/config/cache_files.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "addin/config/options_lines.h"
#include "platform/windows/fs.h"
#include "runtime/files.h"
#include "runtime/messages.h"
#include "runtime/processes.h"

namespace {

constexpr const char* CACHE_SUBDIR = "quillon";
constexpr const char* CACHE_TEMP_PREFIX = ".cache_";

// The folder once found; empty until then.
std::string cache_dir;

void report_create_failure(const std::string& dir)
{
    print_info_message(
        "INFO : failed to create dir '%s' - used for storing persistent user defaults\n",
        dir.c_str());
}

// The folder exists afterwards (created when it was missing).
bool ensure_dir(const std::string& dir)
{
    if (dir_exists(dir.c_str())) return true;
    kw_create_dir(dir.c_str());
    return dir_exists(dir.c_str()) != 0;
}

// "<APPDATA>/quillon", made when missing; empty (and told) when there is none.
std::string locate_cache_dir()
{
    const char* appdata = std::getenv("APPDATA");
    if (appdata == nullptr) {
        const char* text =
            "INFO : env APPDATA directory not specified (persistent defaults not retained)\n";
        print_screen_message("%s", text);
        print_info_message("%s", text);
        return {};
    }
    std::string base = appdata;
    if (base.size() > 1 && (base.back() == PLATFORM_SEPARATOR || base.back() == '\\'))
        base.pop_back();
    if (!dir_exists(base.c_str())) {
        const char* format = "INFO : env APPDATA directory '%s' specified does not exist\n";
        print_screen_message(format, base.c_str());
        print_info_message(format, base.c_str());
        return {};
    }
    std::string dir = base + PLATFORM_SEPARATOR_TEXT + CACHE_SUBDIR;
    if (!ensure_dir(dir)) {
        report_create_failure(dir);
        return {};
    }
    return dir;
}

// The cache folder is known after this, or told to be missing.
bool cache_dir_known()
{
    if (cache_dir.empty()) find_cache_dir();
    return !cache_dir.empty();
}

std::string cache_path(const char* name)
{
    return cache_dir + PLATFORM_SEPARATOR_TEXT + name;
}

// The value of the first line: up to its line end (LF or CR LF), or a NUL where a text ends.
int first_line_value(FILE* file, const std::string& path, std::string* value)
{
    std::string line;
    if (!read_whole_line(file, &line) || std::ferror(file)) {
        print_info_message("INFO : Error reading from cache file '%s' \n", path.c_str());
        return CACHE_FAILED;
    }
    line.resize(std::min(line.find('\0'), line.size()));
    if (line.empty()) {
        print_info_message("INFO : Error reading from cache file '%s' {blank line]\n",
                           path.c_str());
        return CACHE_FAILED;
    }
    if (line.back() == '\n') line.pop_back();
    if (!line.empty() && line.back() == '\r') line.pop_back();
    *value = line;
    return CACHE_OK;
}

// The value in a file of its own beside the cache file, then put in its place: a write that
// fails part-way leaves the old value whole.
bool write_all(int fd, const char* text, size_t size)
{
    while (size > 0) {
        const ssize_t n = write(fd, text, size);
        if (n <= 0) return false;
        text += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

bool replace_file(const std::string& path, const char* value)
{
    std::vector<char> temp(cache_dir.size() + std::strlen(CACHE_TEMP_PREFIX) + 16);
    int fd = -1;
    if (platform_create_unique_file(cache_dir.c_str(), CACHE_TEMP_PREFIX, temp.data(), temp.size(),
                                    &fd) != 0)
        return false;
    const bool written = write_all(fd, value, std::strlen(value));
    const bool closed = close(fd) == 0;
    if (written && closed && std::rename(temp.data(), path.c_str()) == 0) return true;
    unlink(temp.data());
    return false;
}

} // namespace

int find_cache_dir()
{
    if (!cache_dir.empty()) {
        if (ensure_dir(cache_dir)) return CACHE_OK;
        report_create_failure(cache_dir);
        return CACHE_FAILED;
    }
    cache_dir = locate_cache_dir();
    if (!cache_dir.empty()) return CACHE_OK;
    print_error_message("INFO : Cache dir not set\n");
    return CACHE_FAILED;
}

int read_cache_file(const char* name, std::string* value)
{
    if (name == nullptr || value == nullptr || !cache_dir_known()) return CACHE_FAILED;
    if (!ensure_dir(cache_dir)) {
        report_create_failure(cache_dir);
        return CACHE_FAILED;
    }
    const std::string path = cache_path(name);
    struct stat info;
    if (stat(path.c_str(), &info) != 0) {
        print_info_message("INFO : cache file '%s' does not exist\n", path.c_str());
        return CACHE_FAILED;
    }
    FILE* file = open_regular_file(path.c_str(), "r");
    if (file == nullptr) {
        print_info_message("INFO : cache file '%s' cannot be opened \n", path.c_str());
        return CACHE_FAILED;
    }
    const int result = first_line_value(file, path, value);
    std::fclose(file);
    return result;
}

int write_cache_file(const char* name, const char* value)
{
    if (value == nullptr || value[0] == '\0' || name == nullptr) return CACHE_FAILED;
    if (!cache_dir_known()) return CACHE_FAILED;
    const std::string path = cache_path(name);
    if (!replace_file(path, value)) {
        print_info_message("INFO : cache file '%s' cannot be created\n", path.c_str());
        return CACHE_FAILED;
    }
    return CACHE_OK;
}

void reset_cache_dir()
{
    cache_dir.clear();
}

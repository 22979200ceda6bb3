#include "addin/config/cfile_options.h"

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/windows/fs.h"

namespace {

constexpr char COMMENT_MARK = '*';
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

FILE* open_for_reading(const std::string& path)
{
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK);
    if (fd < 0) return nullptr;
    FILE* file = fdopen(fd, "r");
    if (file == nullptr) close(fd);
    return file;
}

bool exists(const std::string& path)
{
    struct stat st;
    return stat(path.c_str(), &st) == 0;
}

// Without its line end and trailing blanks (a CR of a CRLF line too).
size_t stripped_length(const char* line, size_t n)
{
    while (n > 0 && (line[n - 1] == ' ' || line[n - 1] == '\n' || line[n - 1] == '\r')) --n;
    return n;
}

char* copy_text(const char* text, size_t n, bool quoted)
{
    char* copy = static_cast<char*>(std::malloc(n + (quoted ? 3 : 1)));
    if (copy == nullptr) return nullptr;
    char* at = copy;
    if (quoted) *at++ = '"';
    std::memcpy(at, text, n);
    at += n;
    if (quoted) *at++ = '"';
    *at = '\0';
    return copy;
}

struct Word_List {
    char** words;
    int count;
    int room;
};

// The arguments of one line: its keyword, and the rest of the line after the
// blanks when there is any. False when memory runs out.
bool add_line_words(Word_List& list, const char* line, size_t n)
{
    n = stripped_length(line, n);
    size_t at = 0;
    while (at < n && line[at] == ' ') ++at;
    if (at == n || line[at] == COMMENT_MARK) return true;
    size_t end = at;
    while (end < n && line[end] != ' ') ++end;
    const char* parts[2] = {line + at, nullptr};
    size_t lengths[2] = {end - at, 0};
    while (end < n && line[end] == ' ') ++end;
    if (end < n) {
        parts[1] = line + end;
        lengths[1] = n - end;
    }
    for (int k = 0; k < 2 && parts[k] != nullptr; ++k) {
        const char* t = parts[k];
        const size_t len = lengths[k];
        const bool already = len >= 2 && t[0] == '"' && t[len - 1] == '"';
        const bool quote = k == 1 && std::memchr(t, ' ', len) != nullptr && !already;
        if (list.count >= list.room) return false;
        char* copy = copy_text(t, len, quote);
        if (copy == nullptr) return false;
        list.words[list.count++] = copy;
    }
    return true;
}

long count_lines(FILE* file)
{
    long lines = 0;
    int c = 0;
    int last = '\n';
    while ((c = std::fgetc(file)) != EOF) {
        if (c == '\n') ++lines;
        last = c;
    }
    if (last != '\n') ++lines; // a last line without its end
    return lines;
}

// Every line of the open file into a list with room for extra more entries.
int read_lines_into(FILE* file, int extra, int* count, char*** list)
{
    const long lines = count_lines(file);
    if (std::fseek(file, 0, SEEK_SET) != 0) return CFILE_READ_NO_REWIND;
    std::clearerr(file);
    const long room = (extra > 0 ? extra : 0) + 2 * lines;
    if (lines > INT_MAX / 4 || room > INT_MAX) return CFILE_READ_NO_MEMORY;
    Word_List words{static_cast<char**>(std::calloc(room > 0 ? room : 1, sizeof(char*))), 0,
                    static_cast<int>(room)};
    if (words.words == nullptr) return CFILE_READ_NO_MEMORY;
    char* line = nullptr;
    size_t size = 0;
    ssize_t n = 0;
    bool ok = true;
    while (ok && (n = getline(&line, &size, file)) > 0)
        ok = add_line_words(words, line, static_cast<size_t>(n));
    std::free(line);
    if (!ok) {
        free_argument_list(words.count, words.words);
        return CFILE_READ_NO_MEMORY;
    }
    *count = words.count;
    *list = words.words;
    return CFILE_READ_OK;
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
        path += extension;
    }
    return is_file(path) ? path : std::string{};
}

int read_cfile_options(const char* path, const char* extension, int extra, int* count, char*** list)
{
    *count = 0;
    *list = nullptr;
    char cwd[4096];
    const char* places[] = {path, std::getenv("KW_CFILE"),
                            getcwd(cwd, sizeof cwd) != nullptr ? cwd : nullptr,
                            std::getenv("HOME")};
    std::string found;
    for (const char* place : places)
        if (found.empty()) found = locate_cfile(place, extension);
    if (found.empty()) return CFILE_READ_OK;
    FILE* file = open_for_reading(found);
    if (file == nullptr) return CFILE_READ_OK;
    const int result = read_lines_into(file, extra, count, list);
    std::fclose(file);
    return result;
}

void free_argument_list(int count, char** list)
{
    if (list == nullptr) return;
    for (int i = 0; i < count; ++i) std::free(list[i]);
    std::free(list);
}

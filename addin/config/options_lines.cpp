#include "addin/config/options_lines.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "addin/config/cfile_options.h"

namespace {

constexpr char BLANK = ' ';
constexpr char COMMENT_MARK = '*';
constexpr char QUOTE = '"';

long allocations_left = -1;

bool allocation_refused()
{
    if (allocations_left < 0) return false;
    if (allocations_left == 0) return true;
    --allocations_left;
    return false;
}

void* list_alloc(size_t count, size_t size)
{
    return allocation_refused() ? nullptr : std::calloc(count, size);
}

void* list_realloc(void* block, size_t bytes)
{
    return allocation_refused() ? nullptr : std::realloc(block, bytes);
}

char* text_alloc(size_t bytes)
{
    return allocation_refused() ? nullptr : static_cast<char*>(std::malloc(bytes));
}

bool has_blank(const char* text, size_t n)
{
    return std::memchr(text, BLANK, n) != nullptr;
}

bool quoted_already(const char* text, size_t n)
{
    return n >= 2 && text[0] == QUOTE && text[n - 1] == QUOTE;
}

// The characters of the line that count: up to a NUL (a text ends there), without the line end,
// the carriage return and the blanks before it; under the rules, up to a first carriage return.
size_t line_text_length(const std::string& line, const Line_Rules& rules)
{
    size_t n = line.find('\0');
    if (n == std::string::npos) n = line.size();
    if (rules.cut_at_carriage_return) n = std::min(n, line.find('\r'));
    while (n > 0 && (line[n - 1] == BLANK || line[n - 1] == '\n' || line[n - 1] == '\r')) --n;
    return n;
}

// The keyword, then the rest of the line after the blanks that follow it.
bool add_keyword_and_value(Argument_List* list, const char* text, size_t n)
{
    size_t end = 0;
    while (end < n && text[end] != BLANK) ++end;
    if (!add_argument(list, text, end, false)) return false;
    size_t value = end;
    while (value < n && text[value] == BLANK) ++value;
    if (value == n) return true;
    const char* rest = text + value;
    const size_t length = n - value;
    return add_argument(list, rest, length,
                        has_blank(rest, length) && !quoted_already(rest, length));
}

bool add_line_arguments(Argument_List* list, const std::string& line, const Line_Rules& rules)
{
    const size_t n = line_text_length(line, rules);
    size_t start = 0;
    while (start < n && line[start] == BLANK) ++start;
    if (start == n || line[start] == COMMENT_MARK) return true;
    const char* text = line.data() + start;
    const size_t length = n - start;
    switch (rules.form) {
    case Line_Form::KEYWORD_AND_VALUE: return add_keyword_and_value(list, text, length);
    case Line_Form::WHOLE: return add_argument(list, text, length, false);
    case Line_Form::WHOLE_QUOTED:
        return add_argument(list, text, length,
                            has_blank(text, length) && !quoted_already(text, length));
    }
    return true;
}

bool grow_to(Argument_List* list, long room)
{
    if (room > INT_MAX) return false;
    void* words = list_realloc(list->words, static_cast<size_t>(room) * sizeof(char*));
    if (words == nullptr) return false;
    list->words = static_cast<char**>(words);
    list->room = static_cast<int>(room);
    return true;
}

} // namespace

std::string find_options_file(const char* path, const char* extension)
{
    char cwd[PATH_MAX];
    const char* places[] = {path, std::getenv("KW_CFILE"),
                            getcwd(cwd, sizeof cwd) != nullptr ? cwd : nullptr,
                            std::getenv("HOME")};
    for (const char* place : places) {
        std::string found = locate_cfile(place, extension);
        if (!found.empty()) return found;
    }
    return {};
}

FILE* open_options_file(const std::string& path)
{
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK);
    if (fd < 0) return nullptr;
    struct stat info;
    const bool readable =
        fstat(fd, &info) == 0 && (S_ISREG(info.st_mode) || S_ISFIFO(info.st_mode));
    FILE* file = readable ? fdopen(fd, "r") : nullptr;
    if (file == nullptr) close(fd);
    return file;
}

bool read_whole_line(FILE* file, std::string* line)
{
    line->clear();
    int c = 0;
    while ((c = std::getc(file)) != EOF) {
        line->push_back(static_cast<char>(c));
        if (c == '\n') break;
    }
    return !line->empty();
}

int start_argument_list(FILE* file, long fixed, int spare, Argument_List* list)
{
    *list = {};
    long lines = 0;
    int last = '\n';
    for (int c = 0; (c = std::getc(file)) != EOF; last = c)
        if (c == '\n' && lines < LONG_MAX) ++lines;
    if (last != '\n') ++lines; // a last line without its end
    if (std::ferror(file) || std::fseek(file, 0, SEEK_SET) != 0) return OPTIONS_READ_NO_REWIND;
    std::clearerr(file);
    if (fixed < spare || spare < 0 || lines > (INT_MAX - fixed) / 2) return OPTIONS_READ_NO_MEMORY;
    const long room = fixed + 2 * lines;
    list->words = static_cast<char**>(list_alloc(room > 0 ? room : 1, sizeof(char*)));
    if (list->words == nullptr) return OPTIONS_READ_NO_MEMORY;
    list->room = static_cast<int>(room);
    list->spare = spare;
    return OPTIONS_READ_OK;
}

bool add_argument(Argument_List* list, const char* text, size_t n, bool quoted)
{
    if (list->count + list->spare >= list->room &&
        !grow_to(list, 2L * list->room + 1 + list->spare))
        return false;
    char* copy = text_alloc(n + (quoted ? 3 : 1));
    if (copy == nullptr) return false;
    char* at = copy;
    if (quoted) *at++ = QUOTE;
    if (n > 0) std::memcpy(at, text, n);
    at += n;
    if (quoted) *at++ = QUOTE;
    *at = '\0';
    list->words[list->count++] = copy;
    return true;
}

int add_file_arguments(FILE* file, const Line_Rules& rules, Argument_List* list)
{
    std::string line;
    while (read_whole_line(file, &line))
        if (!add_line_arguments(list, line, rules)) return OPTIONS_READ_NO_MEMORY;
    return std::ferror(file) ? OPTIONS_READ_NO_REWIND : OPTIONS_READ_OK;
}

int read_located_options(const char* path, const char* extension, const Line_Rules& rules,
                         int extra, int* count, char*** list)
{
    *count = 0;
    *list = nullptr;
    const std::string found = find_options_file(path, extension);
    if (found.empty()) return OPTIONS_READ_OK;
    FILE* file = open_options_file(found);
    if (file == nullptr) return OPTIONS_READ_OK;
    Argument_List arguments;
    const int spare = std::max(extra, 0);
    int result = start_argument_list(file, spare, spare, &arguments);
    if (result == OPTIONS_READ_OK) result = add_file_arguments(file, rules, &arguments);
    std::fclose(file);
    if (result != OPTIONS_READ_OK) {
        discard_argument_list(&arguments);
        return result;
    }
    *count = arguments.count;
    *list = arguments.words;
    return OPTIONS_READ_OK;
}

void discard_argument_list(Argument_List* list)
{
    free_argument_list(list->count, list->words);
    *list = {};
}

void options_fail_allocations_after(long count)
{
    allocations_left = count;
}

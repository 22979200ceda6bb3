/*
 * Opens the mapping files and cuts them into lines, words and numbers for the table readers. A
 * reader opens the file, takes line after line, and passes each through the scanners, handing the
 * rest pointer of one scan to the next; closing the file is left to the reader. No state is kept
 * between calls.
 */
#include "nx/write/mapping/mapping_lines.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

Mapping_Open open_mapping_file(const char* path, FILE** file)
{
    *file = nullptr;
    if (path == nullptr || path[0] == '\0' || access(path, F_OK) != 0) return Mapping_Open::missing;
    *file = std::fopen(path, "r");
    if (*file == nullptr) return Mapping_Open::unopenable;
    // A folder, a device or a pipe is no mapping file: reading one could fail or never end.
    struct stat info {};
    if (fstat(fileno(*file), &info) != 0 || !S_ISREG(info.st_mode)) {
        std::fclose(*file);
        *file = nullptr;
        return Mapping_Open::unopenable;
    }
    return Mapping_Open::opened;
}

bool read_mapping_line(FILE* file, char* line)
{
    line[0] = '\0';
    int length = 0, c = 0;
    bool any = false;
    while ((c = std::fgetc(file)) != EOF) {
        any = true;
        if (c == '\n') break;
        if (length < NX_MAPPING_LINE_MAX) line[length++] = static_cast<char>(c);
    }
    line[length] = '\0';
    // The carriage return is removed after the loop, so files with CR LF line ends give the same
    // text as those with LF alone.
    if (length > 0 && line[length - 1] == '\r') line[length - 1] = '\0';
    return any;
}

namespace {

bool is_blank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

} // namespace

int scan_ints(const char* text, int wanted, int* out, const char** rest)
{
    int count = 0;
    const char* at = text;
    while (count < wanted) {
        char* end = nullptr;
        // strtol sets errno on overflow but does not clear it on success, so an old ERANGE would
        // reject a good number.
        errno = 0;
        const long value = std::strtol(at, &end, 10);
        if (end == at || errno == ERANGE || value < INT_MIN || value > INT_MAX) break;
        out[count++] = static_cast<int>(value);
        at = end;
    }
    if (rest != nullptr) *rest = at;
    return count;
}

bool scan_word(const char* text, char* word, const char** rest)
{
    const char* at = text;
    while (*at != '\0' && is_blank(*at)) ++at;
    int length = 0;
    while (*at != '\0' && !is_blank(*at) && length < NX_MAPPING_LINE_MAX) word[length++] = *at++;
    word[length] = '\0';
    *rest = at;
    return length > 0;
}

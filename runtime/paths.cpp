#include "runtime/paths.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/stat.h>

#include "runtime/containers.h"
#include "runtime/messages.h"
#include "runtime/settings.h"

int split_path(char* path, char** dir, char** name, char** ext)
{
    if (dir != nullptr) *dir = nullptr;
    if (ext != nullptr) *ext = nullptr;
    if (name != nullptr) *name = path;
    if (path == nullptr || path[0] == '\0') return -1;
    bool seen_dot = false;
    for (size_t i = strlen(path); i-- > 0;) {
        if (path[i] == '.' && !seen_dot) {
            seen_dot = true;
            path[i] = '\0';
            if (ext != nullptr) *ext = path + i + 1;
        } else if (path[i] == '/' || path[i] == '\\') {
            path[i] = '\0';
            if (name != nullptr) *name = path + i + 1;
            if (dir != nullptr) *dir = path;
            break;
        }
    }
    return 0;
}

namespace {

const char* last_separator(const char* path)
{
    const char* back = strrchr(path, '\\');
    return back != nullptr ? back : strrchr(path, '/');
}

} // namespace

const char* path_dir_part(const char* path)
{
    static char* buffer = nullptr;
    free(buffer);
    buffer = nullptr;
    if (path == nullptr) return nullptr;
    const char* cut = last_separator(path);
    size_t length = cut != nullptr ? static_cast<size_t>(cut - path) : strlen(path);
    buffer = static_cast<char*>(malloc(length + 1));
    if (buffer == nullptr) return nullptr;
    memcpy(buffer, path, length);
    buffer[length] = '\0';
    return buffer;
}

const char* path_file_part(const char* path)
{
    if (path == nullptr) return nullptr;
    const char* cut = last_separator(path);
    if (cut == nullptr || cut[1] == '\0') return nullptr;
    return cut + 1;
}

char* path_to_escaped_backslashes(const char* path)
{
    if (path == nullptr) return nullptr;
    std::string out;
    size_t length = strlen(path);
    for (size_t i = 0; i < length; ++i) {
        char c = path[i];
        if (c == '/') {
            out += '\\';
        } else if (c == '\\') {
            // A backslash already doubled by its follower is kept once.
            out += (i + 1 < length && path[i + 1] == '\\') ? "\\" : "\\\\";
        } else {
            out += c;
        }
    }
    char* copy = static_cast<char*>(malloc(out.size() + 1));
    if (copy != nullptr) memcpy(copy, out.c_str(), out.size() + 1);
    return copy;
}

int split_at_last_char(char* text, char* tail, char c)
{
    if (text == nullptr || tail == nullptr) return tail != nullptr ? 1 : 0;
    char* at = strrchr(text, c);
    if (at == nullptr || c == '\0') {
        memmove(tail, text, strlen(text) + 1);
        text[0] = '\0';
        return 1;
    }
    memmove(tail, at + 1, strlen(at + 1) + 1);
    *at = '\0';
    return 1;
}

void split_path_components(const char* path, Generic_Char_Linked_List* list)
{
    if (list == nullptr) return;
    list->clear();
    if (path == nullptr) return;
    std::string part;
    for (const char* p = path;; ++p) {
        if (*p == '\\' || *p == '/' || *p == '\0') {
            if (!part.empty()) list->append(part.c_str());
            part.clear();
            if (*p == '\0') break;
            continue;
        }
        unsigned char ch = static_cast<unsigned char>(*p);
        if (ch >= 32 && ch <= 126) part += *p;
    }
}

// --- search path --------------------------------------------------------------

namespace {

const char* first_set(const char* variable)
{
    if (search_path_option != nullptr && search_path_option[0] != '\0') return search_path_option;
    const char* names[] = {variable, "KW_SEARCH_PATH", "VOZ_PATH"};
    for (const char* name : names) {
        if (name == nullptr || name[0] == '\0') continue;
        const char* value = getenv(name);
        if (value != nullptr && value[0] != '\0') return value;
    }
    return nullptr;
}

// Reads the list file named by the value: one folder per line.
int read_list_file(const char* path, std::string* content)
{
    FILE* file = fopen(path, "rb");
    if (file == nullptr) return -2;
    struct stat info;
    if (fstat(fileno(file), &info) != 0) {
        fclose(file);
        return -2;
    }
    size_t size = static_cast<size_t>(info.st_size);
    content->assign(size, '\0');
    size_t got = size > 0 ? fread(&(*content)[0], 1, size, file) : 0;
    int result = 0;
    if (got != size) result = feof(file) ? -3 : -2;
    fclose(file);
    return result;
}

int memory_failure(const char* text)
{
    print_error_message("%s", text);
    run_status.read_status = 1;
    return -1;
}

} // namespace

int init_search_path(const char* variable, Search_Path* list)
{
    return init_search_path_from(first_set(variable), list);
}

int init_search_path_from(const char* chosen, Search_Path* list)
{
    if (list == nullptr) return -1;
    list->count = 0;
    list->capacity = 10;
    list->entries = static_cast<char**>(calloc(10, sizeof(char*)));
    if (list->entries == nullptr) {
        list->capacity = 0;
        print_error_message("Memory Allocation Problem allocating search path\n");
        run_status.read_status = 1;
        return -1;
    }

    const char* value = chosen != nullptr && chosen[0] != '\0' ? chosen : nullptr;
    if (value == nullptr) {
        print_warn_message("No search path defined\n");
        print_warn_message("          Will attempt to find Parts in current directory\n\n");
        print_warn_message("          Refer to Vextorian documentation on setting search path\n");
        return 0;
    }

    std::string text = value;
    const char* separators = ";";
    struct stat info;
    if (stat(text.c_str(), &info) == 0 && S_ISREG(info.st_mode)) {
        std::string content;
        int result = read_list_file(text.c_str(), &content);
        if (result != 0) return result;
        text = content;
        separators = "\r\n";
    }

    size_t i = 0;
    while (i < text.size()) {
        size_t start = text.find_first_not_of(separators, i);
        if (start == std::string::npos) break;
        size_t end = text.find_first_of(separators, start);
        if (end == std::string::npos) end = text.size();
        std::string piece = text.substr(start, end - start);
        i = end;
        if (list->count == list->capacity) {
            char** grown = static_cast<char**>(
                realloc(list->entries, sizeof(char*) * static_cast<size_t>(list->capacity + 10)));
            if (grown == nullptr)
                return memory_failure("Memory Allocation Problem re-allocating path\n");
            list->entries = grown;
            list->capacity += 10;
        }
        char* copy = static_cast<char*>(malloc(piece.size() + 1));
        if (copy == nullptr)
            return memory_failure(list->count == 0
                                      ? "Memory Allocation Problem allocating path\n"
                                      : "Memory Allocation Problem re-allocating path\n");
        memcpy(copy, piece.c_str(), piece.size() + 1);
        list->entries[list->count++] = copy;
    }

    print_option_message("\nSearch paths are (in order):\n");
    for (int32_t k = 0; k < list->count; ++k) print_option_message("    %s\n", list->entries[k]);
    print_option_message("\n");
    return list->count;
}

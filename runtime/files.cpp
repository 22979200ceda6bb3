#include "runtime/files.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/windows/fs.h"
#include "runtime/containers.h"
#include "runtime/messages.h"
#include "runtime/strings.h"

namespace {

const char SEP = PLATFORM_SEPARATOR;

bool is_separator(char c)
{
    return c == '/' || c == '\\';
}

char* dup_with_room(const std::string& text, size_t room)
{
    char* copy = static_cast<char*>(malloc(text.size() + 1 + room));
    if (copy != nullptr) memcpy(copy, text.c_str(), text.size() + 1);
    return copy;
}

// The value of the first variable of the list that is set and not empty.
template <size_t N>
const char* first_variable(const char* const (&names)[N])
{
    for (const char* name : names) {
        const char* value = getenv(name);
        if (value != nullptr && value[0] != '\0') return value;
    }
    return nullptr;
}

bool fits(const std::string& text)
{
    return text.size() + 1 < TEMP_DIR_BUFFER_SIZE;
}

} // namespace

// --- temporary folders ------------------------------------------------------

int temp_dir_from_env(const char* variable, char* buffer)
{
    if (variable == nullptr || buffer == nullptr) return 0;
    const char* value = getenv(variable);
    if (value == nullptr || strlen(value) <= 1) return 0;
    std::string dir = value;
    if (!fits(dir)) return 0;
    if (is_separator(dir.back())) dir.pop_back();
    if (!dir_exists(dir.c_str())) {
        print_debug_message("Error - tmp dir '%s' set via env '%s' does not exist\n", dir.c_str(),
                            variable);
        buffer[0] = '\0';
        return 0;
    }
    dir += SEP;
    memcpy(buffer, dir.c_str(), dir.size() + 1);
    return 1;
}

int find_temp_dir(char* buffer)
{
    if (buffer == nullptr) return 0;
    buffer[0] = '\0';
    const char* names[] = {"KWC_TEMP_DIR", "KWC_TMP_DIR", "KW_TEMP_DIR",
                           "KW_TMP_DIR",   "TEMP",        "TMP"};
    for (const char* name : names)
        if (temp_dir_from_env(name, buffer)) return 0;
    std::string fallback = std::string(PLATFORM_DEFAULT_TEMP_DIR) + SEP;
    memcpy(buffer, fallback.c_str(), fallback.size() + 1);
    return 0;
}

void get_temp_dir(char* buffer)
{
    if (buffer == nullptr) return;
    const char* names[] = {"KWC_TEMP_DIR", "TEMP", "TMP"};
    std::string dir = PLATFORM_DEFAULT_TEMP_DIR;
    for (const char* name : names) {
        const char* value = getenv(name);
        if (value != nullptr && strlen(value) > 1 && fits(std::string(value) + SEP)) {
            dir = value;
            break;
        }
    }
    if (!is_separator(dir.back())) dir += SEP;
    memcpy(buffer, dir.c_str(), dir.size() + 1);
}

const char* temp_dir_cached()
{
    static char* cached = nullptr;
    if (cached != nullptr) return cached;
    const char* names[] = {"KWC_TEMP_DIR", "KW_TEMP_DIR", "KW_TMP_DIR", "TEMP", "TMP"};
    const char* value = first_variable(names);
    if (value == nullptr && dir_exists(PLATFORM_DEFAULT_TEMP_DIR))
        value = PLATFORM_DEFAULT_TEMP_DIR;
    if (value != nullptr) cached = dup_with_room(value, 0);
    return cached;
}

char* get_temp_dir_alloc()
{
    const char* names[] = {"KW_TEMP_DIR", "KWC_TEMP_DIR", "TEMP", "TMP"};
    const char* value = first_variable(names);
    return dup_with_room(value != nullptr ? value : PLATFORM_DEFAULT_TEMP_DIR, 128);
}

namespace {

enum Process_Prefix { NO_PROCESS_PREFIX, PROCESS_PREFIX };

// "<dir>/<sub>/<pid>_<name>.<ext>" with the optional parts left out.
char* temp_name(const char* sub, const char* name, const char* ext, Process_Prefix prefix)
{
    const char* dir = temp_dir_cached();
    if (dir == nullptr || name == nullptr) return nullptr;
    std::string path = dir;
    if (sub != nullptr) {
        std::string folder = path + SEP + sub;
        make_dir(folder.c_str());
        if (!dir_exists(folder.c_str())) return nullptr;
        path = folder;
    }
    path += SEP;
    if (prefix == PROCESS_PREFIX) path += std::to_string(platform_process_id()) + "_";
    path += name;
    if (ext != nullptr) {
        path += '.';
        path += ext;
    }
    size_t room = strlen(dir) + 128;
    return dup_with_room(path, path.size() + 1 < room ? room - path.size() - 1 : 0);
}

} // namespace

char* temp_file_path(const char* name, const char* ext)
{
    return temp_name(nullptr, name, ext, NO_PROCESS_PREFIX);
}

char* temp_subdir_file_path(const char* sub, const char* name, const char* ext)
{
    return sub != nullptr ? temp_name(sub, name, ext, NO_PROCESS_PREFIX) : nullptr;
}

char* process_temp_file_path(const char* name, const char* ext)
{
    return temp_name(nullptr, name, ext, PROCESS_PREFIX);
}

char* process_temp_subdir_file_path(const char* sub, const char* name, const char* ext)
{
    return sub != nullptr ? temp_name(sub, name, ext, PROCESS_PREFIX) : nullptr;
}

char* fresh_process_temp_dir(const char* name)
{
    const char* dir = temp_dir_cached();
    if (dir == nullptr) return nullptr;
    std::string path = std::string(dir) + SEP + std::to_string(platform_process_id()) + "_" +
                       (name != nullptr ? name : "");
    if (dir_exists(path.c_str())) remove_dir_tree(path.c_str());
    make_dir(path.c_str());
    if (!dir_exists(path.c_str())) return nullptr;
    return dup_with_room(path, 128);
}

// --- tests and reads ----------------------------------------------------------

int file_exists(const char* path)
{
    if (path == nullptr) return 0;
    // Opened without waiting: a pipe would hold the open until a writer came.
    const int fd = open(path, O_RDONLY | O_NONBLOCK);
    if (fd < 0) return 0;
    // A folder opens for reading here but is no file (nor can it be opened as
    // one where the suite was designed).
    struct stat info;
    bool regular = fstat(fd, &info) == 0 && !S_ISDIR(info.st_mode);
    close(fd);
    return regular ? 1 : 0;
}

int dir_exists(const char* path)
{
    if (path == nullptr || path[0] == '\0') return 0;
    std::string dir = path;
    while (dir.size() > 1 && is_separator(dir.back())) dir.pop_back();
    struct stat info;
    return stat(dir.c_str(), &info) == 0 && S_ISDIR(info.st_mode) ? 1 : 0;
}

int find_last_backslash(const char* text)
{
    if (text == nullptr) return -1;
    const char* last = std::strrchr(text, PLATFORM_SEPARATOR);
    return last == nullptr ? -1 : static_cast<int>(last - text);
}

int path_in_existing_directory(const char* path)
{
    if (path == nullptr || path[0] == '\0') return 0;
    if (dir_exists(path)) return 1;
    struct stat info;
    if (stat(path, &info) == 0) return 0;
    const int k = find_last_backslash(path);
    if (k < 0) return 0;
    // A separator in the first place names the root folder.
    const std::string folder = k == 0 ? std::string(1, PLATFORM_SEPARATOR) : std::string(path, k);
    return dir_exists(folder.c_str());
}

int is_drive_spec(const char* text)
{
    if (text == nullptr) return 0;
    bool letter = (text[0] >= 'a' && text[0] <= 'z') || (text[0] >= 'A' && text[0] <= 'Z');
    return letter && text[1] == ':' && text[2] == '\0' ? 1 : 0;
}

int32_t file_size(const char* path)
{
    struct stat info;
    if (path == nullptr || stat(path, &info) != 0) return 0;
    return info.st_size > INT32_MAX ? INT32_MAX : static_cast<int32_t>(info.st_size);
}

int32_t file_size_kb(const char* path)
{
    int32_t size = file_size(path);
    return size > 1000 ? size / 1000 : 0;
}

int64_t file_mtime(const char* path)
{
    struct stat info;
    if (path == nullptr || stat(path, &info) != 0) return 0;
    return static_cast<int64_t>(info.st_mtime);
}

int64_t file_age_seconds(const char* path)
{
    int64_t mtime = file_mtime(path);
    if (mtime == 0) return -1;
    // The file system stamps from a finer clock than time() reads, so a file written this
    // second can look a second younger than now: never a negative age (-1 means unreadable).
    const int64_t age = static_cast<int64_t>(time(nullptr)) - mtime;
    return age < 0 ? 0 : age;
}

FILE* open_regular_file(const char* path, const char* mode)
{
    struct stat info;
    if (path == nullptr || stat(path, &info) != 0 || !S_ISREG(info.st_mode)) return nullptr;
    return fopen(path, mode);
}

bool read_bounded_line(FILE* file, size_t limit, std::string* line, bool* too_long)
{
    line->clear();
    *too_long = false;
    int c = getc(file);
    if (c == EOF) return false;
    for (; c != EOF && c != '\n'; c = getc(file)) {
        if (*too_long) continue;
        if (line->size() < limit) {
            line->push_back(static_cast<char>(c));
            continue;
        }
        *too_long = true;
        line->clear();
    }
    return true;
}

int count_file_lines(const char* path)
{
    if (path == nullptr) return 0;
    FILE* file = open_regular_file(path, "r");
    if (file == nullptr) return 0;
    char piece[1023];
    int count = 0;
    while (fgets(piece, sizeof piece, file) != nullptr) ++count;
    fclose(file);
    return count;
}

namespace {

// Reads the whole file; -1 when it cannot be opened, -2 when it cannot be
// read whole.
int read_whole(const char* path, std::string* content)
{
    FILE* file = fopen(path, "rb");
    if (file == nullptr) return -1;
    char chunk[8192];
    size_t got;
    while ((got = fread(chunk, 1, sizeof chunk, file)) > 0) content->append(chunk, got);
    int result = ferror(file) ? -2 : 0;
    fclose(file);
    return result;
}

} // namespace

char* read_file_bytes(const char* path)
{
    if (path == nullptr) return nullptr;
    std::string content;
    if (read_whole(path, &content) != 0) return nullptr;
    char* bytes = static_cast<char*>(malloc(content.size() > 0 ? content.size() : 1));
    if (bytes != nullptr) memcpy(bytes, content.data(), content.size());
    return bytes;
}

char* read_text_file(const char* path)
{
    if (path == nullptr || file_size(path) == 0) return nullptr;
    std::string content;
    if (read_whole(path, &content) != 0 || content.empty()) return nullptr;
    // A text up to 100000 bytes keeps 512 bytes of room after it, as callers
    // of the line-by-line form expect.
    return dup_with_room(content, content.size() <= 100000 ? 512 : 0);
}

char* read_whole_text_file(const char* path)
{
    if (path == nullptr) return nullptr;
    struct stat info;
    if (stat(path, &info) != 0 || info.st_size == 0) return nullptr;
    std::string content;
    int result = read_whole(path, &content);
    if (result == -1) return dup_with_room("", 0);
    if (result != 0) return nullptr;
    return dup_with_room(content, 512);
}

int read_first_line(const char* path, char** line)
{
    if (path == nullptr || line == nullptr) return 0;
    *line = nullptr;
    FILE* file = open_regular_file(path, "rb");
    if (file == nullptr) return 0;
    size_t capacity = 256, length = 0;
    char* text = static_cast<char*>(malloc(capacity));
    if (text == nullptr) {
        fclose(file);
        return 0;
    }
    int c;
    // A line without an end is kept up to the bound and read no further.
    while (length < READ_LINE_LIMIT && (c = fgetc(file)) != EOF && c != '\r' && c != '\n') {
        if (length + 1 >= capacity) {
            char* grown = static_cast<char*>(realloc(text, capacity * 2));
            if (grown == nullptr) {
                free(text);
                fclose(file);
                return 0;
            }
            text = grown;
            capacity *= 2;
        }
        text[length++] = static_cast<char>(c);
    }
    fclose(file);
    text[length] = '\0';
    if (length == 0) {
        free(text);
        text = nullptr;
    }
    *line = text;
    return 1;
}

int read_lines_limited(const char* path, Generic_Char_Big_Buffer* buffer, int max)
{
    if (path == nullptr || buffer == nullptr) return 0;
    buffer->clear();
    FILE* file = open_regular_file(path, "r");
    if (file == nullptr) return 0;
    char piece[1023];
    int count = 0;
    while ((max < 0 || count < max) && fgets(piece, sizeof piece, file) != nullptr) {
        if (buffer->append(piece)) ++count;
    }
    fclose(file);
    return count;
}

int read_lines(const char* path, Generic_Char_Big_Buffer* buffer)
{
    return read_lines_limited(path, buffer, -1);
}

const char* existing_file_dir(const char* path)
{
    static char* buffer = nullptr;
    free(buffer);
    buffer = nullptr;
    if (path == nullptr || !file_exists(path)) return nullptr;
    std::string dir = path;
    size_t cut = dir.find_last_of("\\/");
    if (cut == std::string::npos) return nullptr;
    dir.resize(cut);
    while (dir.size() > 1 && is_separator(dir.back())) dir.pop_back();
    if (dir.empty() && cut == 0) dir = SEP; // a file in the root folder
    if (dir.empty() || !dir_exists(dir.c_str())) return nullptr;
    buffer = dup_with_room(dir, 0);
    return buffer;
}

char* install_dir()
{
    const char* value = getenv("KW_INST");
    if (value == nullptr || !dir_exists(value)) return nullptr;
    return dup_with_room(value, 128);
}

void current_dir_with_separator(Generic_String* string)
{
    if (string == nullptr) return;
    char dir[1024];
    if (getcwd(dir, sizeof dir) == nullptr) return;
    std::string text = dir;
    text += SEP;
    string->assign(text.c_str());
}

namespace {

int append_name(const char* name, void* context)
{
    static_cast<Generic_Char_Linked_List*>(context)->append(name);
    return 0;
}

struct Size_Walk {
    std::string dir;
    const char* suffix;
    int recurse;
    int32_t total;
};

int add_entry_size(const char* name, void* context)
{
    Size_Walk* walk = static_cast<Size_Walk*>(context);
    if (strcmp(name, ".") == 0 || strcmp(name, "..") == 0) return 0;
    std::string path = walk->dir + SEP + name;
    // A link to a folder is not followed: it could lead back up the tree.
    struct stat link_info;
    if (lstat(path.c_str(), &link_info) == 0 && S_ISLNK(link_info.st_mode) &&
        dir_exists(path.c_str()))
        return 0;
    if (dir_exists(path.c_str())) {
        if (walk->recurse) walk->total += dir_size_kb(path.c_str(), walk->suffix, 1);
        return 0;
    }
    if (walk->suffix == nullptr || text_ends_with(name, walk->suffix, 1))
        walk->total += file_size_kb(path.c_str());
    return 0;
}

} // namespace

int list_directory(const char* dir, Generic_Char_Linked_List* list)
{
    if (dir == nullptr || list == nullptr) return 0;
    if (platform_list_dir(dir, append_name, list) != 0) {
        printf("ERROR : Unable to open Directory [%s]\n", dir);
        return 0;
    }
    return 1;
}

int32_t dir_size_kb(const char* dir, const char* suffix, int recurse)
{
    if (dir == nullptr || !dir_exists(dir)) return 0;
    Size_Walk walk = {dir, suffix, recurse, 0};
    while (walk.dir.size() > 1 && is_separator(walk.dir.back())) walk.dir.pop_back();
    platform_list_dir(dir, add_entry_size, &walk);
    return walk.total;
}

// --- changes ------------------------------------------------------------------

int append_text_to_file(const char* path, const char* text)
{
    if (path == nullptr || text == nullptr) return 0;
    FILE* file = fopen(path, "a");
    if (file == nullptr) return 0;
    size_t length = strlen(text);
    bool written = fwrite(text, 1, length, file) == length;
    bool closed = fclose(file) == 0;
    return written && closed ? 1 : 0;
}

namespace {

bool write_all(int fd, const char* bytes, size_t length)
{
    while (length > 0) {
        ssize_t put = write(fd, bytes, length);
        if (put < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        bytes += put;
        length -= static_cast<size_t>(put);
    }
    return true;
}

// Writes head + the old content into a unique file in the same folder, then
// renames it over the original: the original is never left half-written.
int prepend_to_file(const char* path, const char* head, size_t head_length)
{
    if (path == nullptr || head == nullptr) return 0;
    struct stat info;
    if (stat(path, &info) != 0 || !S_ISREG(info.st_mode)) return 0;
    std::string old;
    if (read_whole(path, &old) != 0) return 0;

    std::string dir = path;
    size_t cut = dir.find_last_of(SEP);
    std::string base = cut == std::string::npos ? dir : dir.substr(cut + 1);
    dir = cut == std::string::npos ? "." : (cut == 0 ? std::string(1, SEP) : dir.substr(0, cut));
    std::string prefix = base + "_kw_tmp_copyfile_";

    std::string temp(dir.size() + prefix.size() + 16, '\0');
    int fd = -1;
    if (platform_create_unique_file(dir.c_str(), prefix.c_str(), &temp[0], temp.size(), &fd) != 0)
        return 0;
    temp.resize(strlen(temp.c_str()));
    bool ok = write_all(fd, head, head_length) && write_all(fd, old.data(), old.size());
    ok = fchmod(fd, info.st_mode & 07777) == 0 && ok;
    ok = close(fd) == 0 && ok;
    if (ok) ok = rename(temp.c_str(), path) == 0;
    if (!ok) {
        unlink(temp.c_str());
        return 0;
    }
    return 1;
}

} // namespace

int prepend_text_to_file(const char* path, const char* text)
{
    return text != nullptr ? prepend_to_file(path, text, strlen(text)) : 0;
}

int prepend_bytes_to_file(const char* path, const char* bytes, int32_t length)
{
    if (length < 0) return 0;
    return prepend_to_file(path, bytes, static_cast<size_t>(length));
}

int copy_file(const char* source, const char* target)
{
    if (source == nullptr || target == nullptr) return 0;
    return platform_copy_file(source, target) == 0 ? 1 : 0;
}

namespace {

// Paths were quoted for the command interpreter once; a quote inside a path is
// still refused so the results match on every host.
bool holds_quote(const char* path)
{
    return strchr(path, '"') != nullptr;
}

} // namespace

int copyDirTree(const char* source, const char* target)
{
    if (source == nullptr || target == nullptr || holds_quote(source) || holds_quote(target))
        return 0;
    std::string description = std::string("\"") + source + "\" \"" + target + "\"";
    print_debug_message("copyDirTree %s\n", description.c_str());
    return platform_copy_tree(source, target) == 0 ? 1 : 0;
}

int make_dir(const char* path)
{
    if (path == nullptr || dir_exists(path)) return 0;
    platform_make_dir(path);
    return dir_exists(path);
}

int remove_dir_tree(const char* path)
{
    if (path == nullptr || holds_quote(path) || !dir_exists(path)) return 0;
    platform_remove_tree(path);
    return dir_exists(path) ? 0 : 1;
}

int move_file(const char* source, const char* target)
{
    if (source == nullptr || target == nullptr || holds_quote(source) || holds_quote(target))
        return 0;
    if (!file_exists(source)) return 0;
    if (platform_move(source, target) != 0) return 0;
    return file_exists(target);
}

int move_file_quoted(const char* source, const char* target)
{
    return move_file(source, target);
}

// --- properties -------------------------------------------------------------

int file_owner(const char* path, char* name, int size)
{
    if (path == nullptr || name == nullptr || size <= 0) return 0;
    return platform_file_owner(path, name, static_cast<size_t>(size)) == 0 ? 1 : 0;
}

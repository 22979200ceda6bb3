#include "platform/windows/fs.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

int platform_make_dir(const char* path)
{
    if (path == nullptr || path[0] == '\0') return ENOENT;
    return mkdir(path, 0777) == 0 ? 0 : errno;
}

int platform_copy_file(const char* source, const char* target)
{
    if (source == nullptr || target == nullptr || source[0] == '\0' || target[0] == '\0')
        return ENOENT;
    int in = open(source, O_RDONLY | O_CLOEXEC);
    if (in < 0) return errno;
    struct stat info;
    if (fstat(in, &info) != 0) {
        int err = errno;
        close(in);
        return err;
    }
    if (S_ISDIR(info.st_mode)) {
        close(in);
        return EISDIR;
    }
    // Truncating the target would destroy a source that is the same file.
    struct stat target_info;
    if (stat(target, &target_info) == 0 && target_info.st_dev == info.st_dev &&
        target_info.st_ino == info.st_ino) {
        close(in);
        return EINVAL;
    }
    int out = open(target, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, info.st_mode & 0777);
    if (out < 0) {
        int err = errno;
        close(in);
        return err;
    }
    int err = 0;
    char buffer[8192];
    for (;;) {
        ssize_t got = read(in, buffer, sizeof buffer);
        if (got < 0) {
            if (errno == EINTR) continue;
            err = errno;
            break;
        }
        if (got == 0) break;
        ssize_t done = 0;
        while (done < got) {
            ssize_t put = write(out, buffer + done, static_cast<size_t>(got - done));
            if (put < 0) {
                if (errno == EINTR) continue;
                err = errno;
                break;
            }
            done += put;
        }
        if (err != 0) break;
    }
    close(in);
    if (close(out) != 0 && err == 0) err = errno;
    return err;
}

namespace {

std::string join_path(const char* dir, const char* name)
{
    std::string path = dir;
    if (!path.empty() && path.back() != PLATFORM_SEPARATOR) path += PLATFORM_SEPARATOR;
    path += name;
    return path;
}

int read_entry_names(const char* dir, std::vector<std::string>* names)
{
    DIR* handle = opendir(dir);
    if (handle == nullptr) return errno;
    errno = 0;
    while (struct dirent* entry = readdir(handle)) {
        if (strcmp(entry->d_name, ".") != 0 && strcmp(entry->d_name, "..") != 0)
            names->push_back(entry->d_name);
    }
    int err = errno;
    closedir(handle);
    return err;
}

} // namespace

namespace {

// The absolute form of a path whose last component may not exist yet.
std::string resolved_path(const char* path)
{
    char resolved[PATH_MAX];
    if (realpath(path, resolved) != nullptr) return resolved;
    std::string text = path;
    while (text.size() > 1 && text.back() == PLATFORM_SEPARATOR) text.pop_back();
    size_t cut = text.rfind(PLATFORM_SEPARATOR);
    std::string parent = cut == std::string::npos ? "." : (cut == 0 ? "/" : text.substr(0, cut));
    std::string last = cut == std::string::npos ? text : text.substr(cut + 1);
    if (realpath(parent.c_str(), resolved) == nullptr) return std::string();
    return join_path(resolved, last.c_str());
}

int copy_tree(const char* source, const char* target);

} // namespace

int platform_copy_tree(const char* source, const char* target)
{
    if (source == nullptr || target == nullptr || source[0] == '\0' || target[0] == '\0')
        return ENOENT;
    // A target inside the source would copy itself without end.
    std::string from = resolved_path(source);
    std::string to = resolved_path(target);
    if (!from.empty() && !to.empty() &&
        (to == from || (to.size() > from.size() && to.compare(0, from.size(), from) == 0 &&
                        (from == "/" || to[from.size()] == PLATFORM_SEPARATOR))))
        return EINVAL;
    return copy_tree(source, target);
}

namespace {

int copy_tree(const char* source, const char* target)
{
    struct stat info;
    if (stat(source, &info) != 0) return errno;
    if (!S_ISDIR(info.st_mode)) return ENOTDIR;
    struct stat target_info;
    if (stat(target, &target_info) != 0) {
        if (mkdir(target, info.st_mode & 0777) != 0) return errno;
    } else if (!S_ISDIR(target_info.st_mode)) {
        return ENOTDIR;
    }
    std::vector<std::string> names;
    int err = read_entry_names(source, &names);
    if (err != 0) return err;
    for (const std::string& name : names) {
        std::string from = join_path(source, name.c_str());
        std::string to = join_path(target, name.c_str());
        struct stat entry;
        if (lstat(from.c_str(), &entry) != 0) return errno;
        if (S_ISLNK(entry.st_mode)) {
            // A link is copied as the file it names; a link to a folder could
            // loop and is left out.
            if (stat(from.c_str(), &entry) != 0 || S_ISDIR(entry.st_mode)) continue;
        }
        if (S_ISDIR(entry.st_mode))
            err = copy_tree(from.c_str(), to.c_str());
        else if (S_ISREG(entry.st_mode))
            err = platform_copy_file(from.c_str(), to.c_str());
        if (err != 0) return err;
    }
    return 0;
}

} // namespace

int platform_remove_tree(const char* path)
{
    if (path == nullptr || path[0] == '\0') return ENOENT;
    struct stat info;
    if (lstat(path, &info) != 0) return errno;
    if (!S_ISDIR(info.st_mode)) return unlink(path) == 0 ? 0 : errno;
    std::vector<std::string> names;
    int err = read_entry_names(path, &names);
    if (err != 0) return err;
    for (const std::string& name : names) {
        err = platform_remove_tree(join_path(path, name.c_str()).c_str());
        if (err != 0) return err;
    }
    return rmdir(path) == 0 ? 0 : errno;
}

int platform_move(const char* source, const char* target)
{
    if (source == nullptr || target == nullptr || source[0] == '\0' || target[0] == '\0')
        return ENOENT;
    if (rename(source, target) == 0) return 0;
    if (errno != EXDEV) return errno;
    int err = platform_copy_file(source, target);
    if (err != 0) return err;
    return unlink(source) == 0 ? 0 : errno;
}

int platform_list_dir(const char* path, int (*visit)(const char* name, void* context),
                      void* context)
{
    if (path == nullptr || visit == nullptr) return ENOENT;
    DIR* handle = opendir(path);
    if (handle == nullptr) return errno;
    errno = 0;
    int err = 0;
    while (struct dirent* entry = readdir(handle)) {
        if (visit(entry->d_name, context) != 0) break;
        errno = 0;
    }
    err = errno;
    closedir(handle);
    return err;
}

int platform_file_owner(const char* path, char* name, size_t size)
{
    if (path == nullptr || name == nullptr || size == 0) return EINVAL;
    struct stat info;
    if (stat(path, &info) != 0) return errno;
    long suggested = sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(suggested > 0 ? static_cast<size_t>(suggested) : 16384);
    struct passwd entry;
    struct passwd* found = nullptr;
    int err = getpwuid_r(info.st_uid, &entry, buffer.data(), buffer.size(), &found);
    if (err != 0) return err;
    if (found == nullptr || found->pw_name == nullptr) return ENOENT;
    if (strlen(found->pw_name) >= size) return ERANGE;
    strcpy(name, found->pw_name);
    return 0;
}

const char* platform_error_text(int error_number)
{
    if (error_number == 0) return "";
    return strerror(error_number);
}

void platform_unset_env(const char* name)
{
    if (name != nullptr && name[0] != '\0') unsetenv(name);
}

int platform_process_id()
{
    return static_cast<int>(getpid());
}

int platform_create_unique_file(const char* directory, const char* prefix, char* path, size_t size,
                                int* fd)
{
    if (directory == nullptr || path == nullptr || fd == nullptr) return EINVAL;
    std::string pattern = join_path(directory, prefix != nullptr ? prefix : "");
    pattern += "XXXXXX";
    if (pattern.size() + 1 > size) return ENAMETOOLONG;
    memcpy(path, pattern.c_str(), pattern.size() + 1);
    int handle = mkostemp(path, O_CLOEXEC); // created with mode 0600
    if (handle < 0) {
        int err = errno;
        path[0] = '\0';
        return err;
    }
    *fd = handle;
    return 0;
}

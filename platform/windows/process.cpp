#include "platform/windows/process.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

// Puts the whole text into a fresh pipe before the child exists. The read end
// is still open, so no SIGPIPE can arise; the write end is non-blocking, so a
// text larger than the pipe fails here instead of hanging the caller.
int fill_input_pipe(const char* text, int* read_end)
{
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) return errno;
    int flags = fcntl(fds[1], F_GETFL);
    if (flags < 0 || fcntl(fds[1], F_SETFL, flags | O_NONBLOCK) != 0) {
        int err = errno;
        close(fds[0]);
        close(fds[1]);
        return err;
    }
    size_t length = strlen(text);
    size_t done = 0;
    while (done < length) {
        ssize_t n = write(fds[1], text + done, length - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            int err = errno == EAGAIN ? EMSGSIZE : errno;
            close(fds[0]);
            close(fds[1]);
            return err;
        }
        done += static_cast<size_t>(n);
    }
    if (close(fds[1]) != 0) {
        int err = errno;
        close(fds[0]);
        return err;
    }
    *read_end = fds[0];
    return 0;
}

// The program name as a Windows command line reads it: blanks after the name separate it from
// the first argument, so they are no part of it (the add-in's located run script ends with two).
std::string program_name(const char* name)
{
    std::string text = name;
    const size_t end = text.find_last_not_of(" \t");
    text.erase(end == std::string::npos ? 0 : end + 1);
    return text;
}

} // namespace

int platform_spawn(const char* const* argv, const Platform_Spawn_Options* options, pid_t* pid)
{
    if (argv == nullptr || argv[0] == nullptr || pid == nullptr) return ENOENT;
    const std::string program = program_name(argv[0]);
    if (program.empty()) return ENOENT;
    std::vector<const char*> vector(argv, argv + 1);
    for (const char* const* a = argv + 1; *a != nullptr; ++a) vector.push_back(*a);
    vector.push_back(nullptr);
    vector[0] = program.c_str();

    Platform_Spawn_Options none;
    if (options == nullptr) options = &none;

    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attributes;
    int err = posix_spawn_file_actions_init(&actions);
    if (err != 0) return err;
    err = posix_spawnattr_init(&attributes);
    if (err != 0) {
        posix_spawn_file_actions_destroy(&actions);
        return err;
    }

    int input_fd = -1;
    short flags = 0;
    if (options->standard_input != nullptr) {
        err = fill_input_pipe(options->standard_input, &input_fd);
        if (err == 0) err = posix_spawn_file_actions_adddup2(&actions, input_fd, STDIN_FILENO);
    }
    if (err == 0 && options->new_process_group) {
        flags |= POSIX_SPAWN_SETPGROUP;
        err = posix_spawnattr_setpgroup(&attributes, 0);
    }
    if (err == 0) err = posix_spawnattr_setflags(&attributes, flags);

    if (err == 0) {
        // posix_spawnp searches PATH only for a name without '/'.
        char* const* args = const_cast<char* const*>(vector.data());
        err = posix_spawnp(pid, program.c_str(), &actions, &attributes, args, environ);
    }

    if (input_fd >= 0) close(input_fd);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    return err;
}

int platform_wait(pid_t pid, int* exit_code)
{
    int status = 0;
    for (;;) {
        pid_t got = waitpid(pid, &status, 0);
        if (got == pid) break;
        if (got < 0 && errno == EINTR) continue;
        return got < 0 ? errno : ECHILD;
    }
    int code;
    if (WIFEXITED(status))
        code = WEXITSTATUS(status);
    else if (WIFSIGNALED(status))
        code = PLATFORM_STATUS_SIGNAL_BASE + WTERMSIG(status);
    else
        code = PLATFORM_STATUS_ALL_BITS;
    if (exit_code != nullptr) *exit_code = code;
    return 0;
}

int platform_start_failure_status(int error_number)
{
    return (error_number == ENOENT || error_number == ENOTDIR) ? PLATFORM_STATUS_NOT_FOUND
                                                               : PLATFORM_STATUS_NOT_RUNNABLE;
}

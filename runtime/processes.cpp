#include "runtime/processes.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <sys/wait.h>
#include <vector>

#include "platform/windows/fs.h"
#include "platform/windows/process.h"
#include "runtime/messages.h"
#include "runtime/progress.h"

namespace {

enum { MAX_PATH_TEXT = 1023 };

std::string join_command(const char* const* arguments)
{
    std::string line;
    if (arguments == nullptr) return line;
    for (const char* const* a = arguments; *a != nullptr; ++a) {
        line += *a;
        line += ' ';
    }
    return line;
}

std::string without_quotes(const char* argument)
{
    size_t length = strlen(argument);
    if (length >= 2 && argument[0] == '"' && argument[length - 1] == '"')
        return std::string(argument + 1, length - 2);
    return argument;
}

// The argument vector the child receives: one entry per argument.
struct Child_Arguments {
    std::vector<std::string> texts;
    std::vector<const char*> pointers;

    explicit Child_Arguments(const char* const* arguments)
    {
        if (arguments != nullptr)
            for (const char* const* a = arguments; *a != nullptr; ++a)
                texts.push_back(without_quotes(*a));
        for (const std::string& text : texts) pointers.push_back(text.c_str());
        pointers.push_back(nullptr);
    }
};

bool progress_open()
{
    return progress_log.progress_file != nullptr;
}

// What the progress file's buffer holds reaches the file before a child starts, which may
// write into the same file.
void flush_progress_for_child()
{
    if (progress_open()) fflush(progress_log.progress_file);
}

// The child may have written into the progress file while it was closed.
void reopen_progress_file()
{
    progress_log.append_progress = 1;
    open_progress_log();
}

// Background children are collected once they have ended, so none is left
// behind as a zombie for the life of a long session.
std::vector<pid_t>& background_children()
{
    static std::vector<pid_t> children;
    return children;
}

void collect_ended_children()
{
    std::vector<pid_t>& children = background_children();
    for (size_t i = 0; i < children.size();) {
        if (waitpid(children[i], nullptr, WNOHANG) != 0)
            children.erase(children.begin() + static_cast<long>(i));
        else
            ++i;
    }
}

} // namespace

int run_process(const char* const* arguments)
{
    std::string line = join_command(arguments);
    if (progress_open()) print_debug_message("Command: %s", line.c_str());

    Child_Arguments child(arguments);
    Platform_Spawn_Options options;
    pid_t pid = 0;
    flush_progress_for_child();
    int err = child.texts.empty() ? ENOENT : platform_spawn(child.pointers.data(), &options, &pid);
    if (err == 0) {
        int code = 0;
        err = platform_wait(pid, &code);
        if (err == 0) {
            if (!progress_open()) reopen_progress_file();
            if (progress_open())
                print_info_message("Vextorian process returned exit code %d\n", code);
            return code;
        }
        if (progress_open()) print_error_message("ERROR: %d invoking WaitForSingleObject\n", err);
        return err;
    }
    if (!progress_open()) reopen_progress_file();
    if (progress_open()) print_error_message("ERROR: %d invoking CreateProcess\n", err);
    return platform_start_failure_status(err);
}

int run_process_async(const char* const* arguments, const char* standard_input)
{
    collect_ended_children();
    Child_Arguments child(arguments);
    Platform_Spawn_Options options{.new_process_group = true, .standard_input = standard_input};
    pid_t pid = 0;
    flush_progress_for_child();
    int err = child.texts.empty() ? ENOENT : platform_spawn(child.pointers.data(), &options, &pid);
    if (err == 0) {
        background_children().push_back(pid);
        print_debug_message("IFO : Asynch process launched OK\n");
        return 1;
    }
    print_error_message("ERROR: %d invoking CreateProcess\n", err);
    return platform_start_failure_status(err);
}

int run_converter(const char* const* arguments)
{
    Child_Arguments child(arguments);
    if (child.texts.empty()) return platform_start_failure_status(ENOENT);
    const char* program = child.texts[0].c_str();
    Platform_Spawn_Options options;
    pid_t pid = 0;
    flush_progress_for_child();
    int err = platform_spawn(child.pointers.data(), &options, &pid);
    if (err != 0) return platform_start_failure_status(err);
    int code = 0;
    err = platform_wait(pid, &code);
    if (err != 0) return err;
    if (code == PLATFORM_STATUS_ALL_BITS) {
        // All bits of the status set (-1): the converter could not run at all.
        const char* lines[] = {"Error converter '%s' cannot be invoked - system error\n",
                               "This is usually caused by lack of processes ",
                               "- try closing some processes and resubmit job.\n"};
        print_screen_message(lines[0], program);
        print_screen_message("%s", lines[1]);
        print_screen_message("%s", lines[2]);
        print_error_message(lines[0], program);
        print_error_message("%s", lines[1]);
        print_error_message("%s", lines[2]);
    } else if (code > 0) {
        print_screen_message("Error %d converter '%s'\n", code, program);
        print_error_message("Error %d converter '%s'\n", code, program);
    }
    return code;
}

namespace {

void report_line(const char* text)
{
    print_screen_message("%s", text);
    print_info_message("%s", text);
}

} // namespace

int report_run_script_exit_code(int code)
{
    // A child's negative exit code arrives modulo 256 (-101 as 155).
    int c = (code >= PLATFORM_STATUS_SIGNAL_BASE && code <= PLATFORM_STATUS_ALL_BITS)
                ? code - (PLATFORM_STATUS_ALL_BITS + 1)
                : code;
    switch (c) {
    case RUN_SCRIPT_OK: break;
    case RUN_SCRIPT_INVALID_HANDLE:
    case RUN_SCRIPT_COMMAND_NOT_FOUND:
    case PLATFORM_STATUS_NOT_RUNNABLE: // the start failures of run_process and run_converter
    case PLATFORM_STATUS_NOT_FOUND: report_line("ERROR: Executable not found\n"); break;
    case RUN_SCRIPT_NO_KW_INST: report_line("ERROR: Env KW_INST not set\n"); break;
    case RUN_SCRIPT_BAD_ARGUMENTS:
        report_line("ERROR: Input arguments not correct format\n");
        report_line("ERROR: Incorrect/no Vextorian specified\n");
        break;
    case RUN_SCRIPT_NO_TRANSLATOR: report_line("ERROR: Incorrect/no Vextorian specified\n"); break;
    case RUN_SCRIPT_INPUT_UNREADABLE:
    case RUN_SCRIPT_INPUT_NOT_READ: report_line("ERROR: Unable to read Input file\n"); break;
    case RUN_SCRIPT_OUTPUT_INACCESSIBLE:
        report_line("ERROR: Unable to access Output file\n");
        break;
    case RUN_SCRIPT_PROPS_INACCESSIBLE:
        report_line("ERROR: Unable to access QuillonProps file\n");
        break;
    case RUN_SCRIPT_BAD_CONFIG:
        report_line("ERROR: Config file missing or not of the correct Quillon format\n");
        break;
    case RUN_SCRIPT_NOT_REGISTERED:
        report_line("ERROR: Unable to find translator in the registry\n");
        break;
    default:
        print_screen_message("ERROR: Unrecognised error code %d\n", code);
        print_info_message("ERROR: Unrecognised error code %d\n", code);
        break;
    }
    return 0;
}

const char* windows_error_text()
{
    return platform_error_text(errno);
}

int kw_create_dir(const char* path)
{
    int err = (path == nullptr)              ? ENOENT
              : strlen(path) > MAX_PATH_TEXT ? ENAMETOOLONG
                                             : platform_make_dir(path);
    if (err != 0) {
        print_error_message("%s\n", platform_error_text(err));
        return 1;
    }
    printf("Dir created OK \n");
    return 0;
}

int kw_copy_file(const char* source, const char* destination)
{
    int err = (source == nullptr || destination == nullptr) ? ENOENT
              : (strlen(source) > MAX_PATH_TEXT || strlen(destination) > MAX_PATH_TEXT)
                  ? ENAMETOOLONG
                  : platform_copy_file(source, destination);
    if (err != 0) {
        print_error_message("%s\n", platform_error_text(err));
        return 1;
    }
    printf("Okay \n");
    return 0;
}

/*
 * Turns the read and write statuses in run_status into one number and appends it as a line to a
 * numbered file. Ordinary code writes through stdio in write_confirm_file, while a signal handler
 * uses write_confirm_file_from_signal, which needs the path that prepare_signal_confirm_file built
 * beforehand. Both take the number from confirm_status_code, so a script sees the same codes
 * either way.
 */
#include "programs/common/confirm_file.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

#include "runtime/output_status.h"
#include "runtime/settings.h"

namespace {

enum { CONFIRM_PATH_SIZE = 1024, READ_ERRORS = 1, WRITE_ERRORS_ADD = 2 };

struct Status_Code {
    int status;
    int code;
};
const Status_Code read_codes[] = {
    {RUN_STATUS_CRASHED, 10},
    {RUN_STATUS_STOPPED, 13},
    {RUN_STATUS_NOTHING_READ, 14},
    {RUN_STATUS_ENDED_EARLY, 15},
};
const Status_Code write_codes[] = {{RUN_STATUS_CRASHED, 11}, {RUN_STATUS_STOPPED, 12}};

// Built before any signal can need it.
char signal_path[CONFIRM_PATH_SIZE];
// Is 1 only while signal_path holds a complete path; the handler writes nothing otherwise.
volatile int signal_path_ready = 0;

} // namespace

int confirm_status_code(int read_status, int write_status)
{
    int code = read_status == 0 ? 0 : READ_ERRORS;
    for (const Status_Code& c : read_codes)
        if (c.status == read_status) code = c.code;
    if (write_status == 0) return code;
    for (const Status_Code& c : write_codes)
        if (c.status == write_status) return c.code;
    // An unlisted write failure keeps the read code visible: read code 0 gives 2, 1 gives 3 and 14
    // gives 16. The listed write statuses have already returned 11 or 12, whatever the read gave.
    return code + WRITE_ERRORS_ADD;
}

int write_confirm_file(int n)
{
    if (n <= 0) return 0;
    char path[CONFIRM_PATH_SIZE];
    if (confirm_file_path(n, path, sizeof path) != 0) return -1;
    FILE* file = std::fopen(path, "a");
    if (file == nullptr) return -1;
    char line[16];
    std::snprintf(line, sizeof line, "%d",
                  confirm_status_code(run_status.read_status, run_status.write_status));
    write_text_line(file, line);
    close_text_file(file);
    return 0;
}

void report_status_to_confirm_file(int argc, char** argv)
{
    for (int i = 1; i + 1 < argc; ++i) {
        if (argv[i] == nullptr || argv[i + 1] == nullptr || std::strcmp(argv[i], "confirm") != 0)
            continue;
        const int n = std::atoi(argv[i + 1]);
        if (n <= 0) continue;
        // A failure already recorded is kept, so its own code reaches the file.
        if (run_status.read_status == 0 && run_status.write_status == 0)
            run_status.read_status = RUN_STATUS_NOTHING_READ;
        write_confirm_file(n);
        return;
    }
}

void prepare_signal_confirm_file(int n)
{
    // Cleared first, so a signal that arrives during the rebuild does not use a half-written path.
    signal_path_ready = 0;
    if (n <= 0 || confirm_file_path(n, signal_path, sizeof signal_path) != 0) return;
    signal_path_ready = 1;
}

void write_confirm_file_from_signal()
{
    if (!signal_path_ready) return;
    const int fd = open(signal_path, O_WRONLY | O_APPEND | O_CREAT, 0644);
    if (fd < 0) return;
    // Digits from the right; the code is small and never negative.
    char text[16];
    int at = sizeof text;
    text[--at] = '\n';
    int code = confirm_status_code(run_status.read_status, run_status.write_status);
    do {
        text[--at] = static_cast<char>('0' + code % 10);
        code /= 10;
    } while (code > 0 && at > 0);
    ssize_t ignored = write(fd, text + at, sizeof text - static_cast<size_t>(at));
    (void)ignored;
    close(fd);
}

// Child processes on POSIX: the stand-in for CreateProcessA, ShellExecuteExA,
// WaitForSingleObject and GetExitCodeProcess. A child is always started from an
// argument vector with posix_spawn; no command line is ever handed to a shell.
#pragma once

#include <sys/types.h>

struct Platform_Spawn_Options {
    // The child gets a process group of its own, so it runs on in the
    // background and a terminal interrupt of the caller does not reach it.
    bool new_process_group = false;
    // Text handed to the child on its standard input (then end of file), or
    // null to let the child inherit the caller's standard input. Used for
    // secrets, which must never appear in an argument vector.
    const char* standard_input = nullptr;
};

// Starts argv[0] with the argument vector argv (null-terminated). A program
// name without '/' is looked up on PATH, as a Windows command line looks up a
// bare name (with /bin:/usr/bin when PATH is not set; the current folder only
// when PATH names it). Blanks (spaces, tabs) at the end of argv[0] are no part
// of the name, as on a Windows command line: the child is started, and sees
// itself named, without them. Returns 0 and sets *pid, or the errno of the
// failed start (the child never ran; ENOENT for a name of blanks only).
int platform_spawn(const char* const* argv, const Platform_Spawn_Options* options, pid_t* pid);

// Waits without a time limit for the child. Returns 0 and sets *exit_code to its
// status as the shell sees it: the exit code modulo 256 (0..255), or 128 plus the
// signal number when a signal ended it. Returns the errno of a failed wait.
int platform_wait(pid_t pid, int* exit_code);

// Statuses as a POSIX shell reports them: a program it could not find or could
// not run, the base that a signal number is added to, and the largest code.
enum {
    PLATFORM_STATUS_NOT_FOUND = 127,
    PLATFORM_STATUS_NOT_RUNNABLE = 126,
    PLATFORM_STATUS_SIGNAL_BASE = 128,
    PLATFORM_STATUS_ALL_BITS = 255
};

// The status for a program that could not be started: PLATFORM_STATUS_NOT_FOUND
// when it was not found, PLATFORM_STATUS_NOT_RUNNABLE when it could not be run.
int platform_start_failure_status(int error_number);

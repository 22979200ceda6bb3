// Signal recovery points and the out-of-memory report.
//
// A protected stretch:
//     push_signal_recovery();
//     int sig = recovery_top ? sigsetjmp(recovery_top->context, 1) : 0;
//     if (sig == 0) { ...work...; pop_signal_recovery(); }
//     else          { ...report last_signal; the point is already popped... }
// A signal outside every recovery point ends the run with exit code -999.
#pragma once

#include <csetjmp>
#include <csignal>

struct Signal_Recovery {
    sigjmp_buf context;    // filled by the caller with sigsetjmp(context, 1)
    Signal_Recovery* link; // enclosing recovery point, or null
    bool owned;            // made by push_signal_recovery (freed when popped), else the caller's
};

extern Signal_Recovery* recovery_top;
extern int last_signal;
extern int handlers_installed;

// Called for a signal met outside every recovery point, before the default
// end; a program that ends its run its own way sets it (it must not return
// and may only use async-signal-safe calls). Null by default.
extern void (*fatal_signal_hook)(int signal_number);

enum { SIGNAL_EXIT_CODE = -999 };

// The handlers cover the faults (SIGSEGV, SIGILL, SIGFPE, SIGBUS), the
// interrupt and the requests to stop (SIGTERM, SIGHUP, SIGQUIT).
void install_signal_handlers();
void push_signal_recovery();
// The same with a point the caller holds (on its stack, for a stretch that ends before the
// caller returns): nothing is allocated or freed for it.
void push_signal_recovery_at(Signal_Recovery* point);
void pop_signal_recovery();
// Jumps to the innermost recovery point (popping it, last_signal set); returns
// only when there is none. For handlers of their own (the kernel bridge's).
void jump_to_signal_recovery(int signal_number);
[[noreturn]] void handle_signal(int signal_number);
// SIGTERM, SIGHUP and SIGQUIT: the run is asked to end. A recovery point that
// would go on after a signal (the next part, the next kernel call) cleans up
// and hands such a request on with handle_signal instead, so it reaches the
// point that ends the write in order, or the program's own end.
bool is_stop_request(int signal_number);

// A work that can end in order only at its safe points (the CATIA V4 write:
// between entities, between the steps of a model) defers the interrupt and
// the requests to stop while it runs: the handler only notes them, and the
// work looks at pending_stop_request at its safe points and unwinds from
// there, so that nothing half made (a buffer, a file, a lock) is left. Calls
// nest; after the last end a signal is met at once again.
void defer_stop_requests();
void end_stop_deferral();
// The signal noted and not yet taken, or 0.
int pending_stop_request();
// The noted signal (last_signal set to it), cleared; 0 when none.
int take_stop_request();

// Holds off the interrupt and the requests to stop while a file is created
// and its name recorded, so that a stop never leaves a file no one knows of.
void hold_stop_signals(sigset_t* saved);
void release_stop_signals(const sigset_t* saved);

// 0 for a non-null pointer; -1 for null, after the out-of-memory report.
int check_alloc(const void* pointer, const char* routine_name);

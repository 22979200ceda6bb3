#include "runtime/interrupts.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <unistd.h>

#include "runtime/messages.h"
#include "runtime/progress.h"

Signal_Recovery* recovery_top = nullptr;
int last_signal = 0;
int handlers_installed = 0;
void (*fatal_signal_hook)(int) = nullptr;

namespace {

// A bus error is a memory fault too: a mapped file cut short under the reader gives one.
// A request to end the run (a terminal hang-up, quit, or a kill's default
// signal) is met like the interrupt, so that no run ends without its files
// put in order.
const int handled_signals[] = {SIGSEGV, SIGINT, SIGILL, SIGFPE, SIGBUS, SIGTERM, SIGHUP, SIGQUIT};

// The number a caller gives for an end with no signal behind it.
enum { NO_SIGNAL = 0 };

// A work that ends in order at its safe points has asked for the interrupt
// and the requests to stop to wait for them (a count of such works).
volatile sig_atomic_t stop_deferral = 0;
volatile sig_atomic_t pending_stop = 0;

bool deferrable(int signal_number)
{
    return signal_number == SIGINT || is_stop_request(signal_number);
}

extern "C" void signal_entry(int signal_number)
{
    if (stop_deferral > 0 && deferrable(signal_number)) {
        pending_stop = signal_number;
        return;
    }
    handle_signal(signal_number);
}

sigset_t deferrable_set()
{
    sigset_t set;
    sigemptyset(&set);
    for (int s : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) sigaddset(&set, s);
    return set;
}

} // namespace

void install_signal_handlers()
{
    struct sigaction action = {};
    action.sa_handler = signal_entry;
    sigemptyset(&action.sa_mask);
    // The handler leaves by siglongjmp, which restores the signal mask saved by
    // sigsetjmp(context, 1), so a recovered signal is not left blocked.
    action.sa_flags = 0;
    for (int s : handled_signals) sigaction(s, &action, nullptr);
    handlers_installed = 1;
}

void push_signal_recovery()
{
    if (!handlers_installed) install_signal_handlers();
    Signal_Recovery* point = (Signal_Recovery*)malloc(sizeof(Signal_Recovery));
    if (check_alloc(point, "push_signal_recovery") != 0) {
        // The caller's sigsetjmp would otherwise overwrite the enclosing point.
        fflush(stdout);
        _exit(SIGNAL_EXIT_CODE);
    }
    point->owned = true;
    point->link = recovery_top;
    recovery_top = point;
}

void push_signal_recovery_at(Signal_Recovery* point)
{
    if (!handlers_installed) install_signal_handlers();
    point->owned = false;
    point->link = recovery_top;
    recovery_top = point;
}

void pop_signal_recovery()
{
    if (!handlers_installed) {
        install_signal_handlers();
        return;
    }
    Signal_Recovery* point = recovery_top;
    if (point == nullptr) return;
    recovery_top = point->link;
    if (point->owned) free(point);
}

void jump_to_signal_recovery(int signal_number)
{
    if (recovery_top == nullptr) return;
    Signal_Recovery* point = recovery_top;
    sigjmp_buf context;
    __builtin_memcpy(&context, &point->context, sizeof(sigjmp_buf));
    recovery_top = point->link;
    if (point->owned) free(point);
    last_signal = signal_number;
    siglongjmp(context, signal_number);
}

bool is_stop_request(int signal_number)
{
    return signal_number == SIGTERM || signal_number == SIGHUP || signal_number == SIGQUIT;
}

void defer_stop_requests()
{
    stop_deferral = stop_deferral + 1;
}

void end_stop_deferral()
{
    if (stop_deferral > 0) stop_deferral = stop_deferral - 1;
}

int pending_stop_request()
{
    return pending_stop;
}

int take_stop_request()
{
    const int s = pending_stop;
    pending_stop = 0;
    if (s != 0) last_signal = s;
    return s;
}

void hold_stop_signals(sigset_t* saved)
{
    const sigset_t set = deferrable_set();
    sigprocmask(SIG_BLOCK, &set, saved);
}

void release_stop_signals(const sigset_t* saved)
{
    sigprocmask(SIG_SETMASK, saved, nullptr);
}

void handle_signal(int signal_number)
{
    install_signal_handlers();
    jump_to_signal_recovery(signal_number);
    if (fatal_signal_hook != nullptr) fatal_signal_hook(signal_number);
    char reason[64];
    switch (signal_number) {
    case SIGILL: snprintf(reason, sizeof reason, " due to too many illegal instructions\n"); break;
    case SIGFPE: snprintf(reason, sizeof reason, " due to too many floating point errors\n"); break;
    case SIGSEGV: snprintf(reason, sizeof reason, " due to segmentation violation\n"); break;
    case NO_SIGNAL: snprintf(reason, sizeof reason, " due to unknown error\n"); break;
    default:
        snprintf(reason, sizeof reason, " due to unknown error (signal %d)\n", signal_number);
        break;
    }
    print_screen_message("Program terminating %s\n", reason);
    fflush(stdout);
    write_pending_progress_from_signal();
    // The run is abandoned as it stands: no exit handlers, no further output.
    _exit(SIGNAL_EXIT_CODE);
}

int check_alloc(const void* pointer, const char* routine_name)
{
    if (pointer != nullptr) return 0;
    print_screen_message("*****************************************\n");
    print_screen_message("* FATAL ERROR - Out of Memory in MALLOC *\n");
    print_screen_message("*****************************************\n");
    print_error_message(" FATAL Error - Memory Allocation Error Encountered\n");
    print_error_message("             - in Routine %s\n",
                        routine_name != nullptr ? routine_name : "");
    return -1;
}

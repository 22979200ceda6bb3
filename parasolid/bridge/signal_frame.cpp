#include "parasolid/bridge/signal_frame.h"

#include <csignal>
#include <cstdio>
#include <initializer_list>
#include <pthread.h>
#include <unistd.h>

#include "platform/kernel/kernel_ki.h"
#include "runtime/interrupts.h"
#include "runtime/messages.h"
#include "runtime/settings.h"

namespace {

// The code of the last signal, kept by the handler for the lines written after the jump.
volatile sig_atomic_t signal_code = 0;

extern "C" void ps_signal_entry(int signal_number, siginfo_t* info, void*)
{
    ps_signal_handler(signal_number, info != nullptr ? info->si_code : 0);
}

void write_line(const char* format, int value)
{
    print_screen_message(format, value);
    print_error_message(format, value);
}

// The first lines of every signal: the catch and the abort of the kernel's operation. The
// KABORT ifail.
int report_signal(int signal_number, int code)
{
    print_screen_message("SIGNAL %d CODE %d caught by Parasolid signal handler \n", signal_number,
                         code);
    print_error_message("SIGNAL %d CODE %d caught by Parasolid signal handler \n", signal_number,
                        code);
    int abort_code = KI_abort_operation, ifail = 0;
    KABORT(&abort_code, &ifail);
    return ifail;
}

[[noreturn]] void end_after_signal()
{
    print_screen_message("Attempt to restart after catastrophic error has failed\n");
    print_error_message("Attempt to restart after catastrophic error has failed\n");
    print_screen_message("Program terminating\n");
    print_error_message("Program terminating\n");
    fflush(stdout);
    _exit(RUN_STATUS_CRASHED);
}

bool resumable(int signal_number)
{
    return signal_number == SIGINT || signal_number == SIGILL || signal_number == SIGFPE;
}

// After the jump, outside the handler: the signal's lines, the abort, and the way on.
void recover_from_signal(int signal_number)
{
    const int code = signal_code;
    signal_code = 0;
    const int ifail = report_signal(signal_number, code);
    // A request to end the run goes on to the point that ends the write in order.
    if (is_stop_request(signal_number)) handle_signal(signal_number);
    if (!resumable(signal_number)) end_after_signal();
    write_line("Error - KABORT failure %d\n", ifail);
    write_line("Attempt to resume after system error code %d\n", signal_number);
    run_status.write_status = RUN_STATUS_FAILED;
}

} // namespace

void set_ps_signal_handlers()
{
    struct sigaction action = {};
    action.sa_sigaction = ps_signal_entry;
    sigemptyset(&action.sa_mask);
    // The handler leaves by siglongjmp; the frame unblocks the signal it caught (the only one
    // the empty sa_mask adds while the handler runs).
    action.sa_flags = SA_SIGINFO;
    for (int s : {SIGSEGV, SIGINT, SIGILL, SIGFPE}) sigaction(s, &action, nullptr);
    // The recovery points must not put the run-time's own handlers back.
    handlers_installed = 1;
}

void ps_signal_handler(int signal_number, int code)
{
    signal_code = code;
    jump_to_signal_recovery(signal_number);
    // No recovery point: no kernel call to abandon and nothing safe to resume into (a SIGFPE or
    // SIGILL would fault again at once), so the run ends here.
    report_signal(signal_number, code);
    end_after_signal();
}

int run_ps_guarded(Ps_Work work, void* context)
{
    // One recovery point per kernel call, on this frame and without the signal mask: saving
    // the mask is a system call per kernel call. Both handlers that jump here block only the
    // signal they caught (an empty sa_mask), and a signal comes only while unblocked, so
    // unblocking it after the jump gives back the mask the call began with.
    Signal_Recovery point;
    push_signal_recovery_at(&point);
    if (sigsetjmp(point.context, 0) == 0) {
        work(context);
        pop_signal_recovery();
        return 0;
    }
    // The jump set last_signal (ours or the run-time's handler made it).
    const int caught = last_signal;
    sigset_t unblock;
    sigemptyset(&unblock);
    sigaddset(&unblock, caught);
    pthread_sigmask(SIG_UNBLOCK, &unblock, nullptr);
    recover_from_signal(caught);
    return caught;
}

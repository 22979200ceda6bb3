// Kernel work under the bridge's signal frame. Every kernel call of the bridge runs through
// ps_call, inside a recovery point (runtime/interrupts.h):
//
//     int ifail = 0;
//     if (ps_call(CRCAPO, &x, &y, &z, &point, &ifail) != 0) ...
//
// A SIGINT, SIGILL or SIGFPE during the call makes the handler jump back to that point; outside
// the handler the frame then writes "SIGNAL %d CODE %d caught by Parasolid signal handler \n",
// calls KABORT (which undoes the interrupted call), writes "Error - KABORT failure %d\n" (its
// ifail, 0 too) and "Attempt to resume after system error code %d\n", sets the write status 1,
// and the call comes back with the ifail KI_aborted. A SIGSEGV writes the first line and KABORT
// the same way, then "Attempt to restart after catastrophic error has failed\n" and "Program
// terminating\n", and ends the process with -999. Each line goes on the screen and the error
// channel.
//
// The call's arguments are held as the pointers given (nothing with a destructor lives across
// the recovery point); a call never returns into a signal.
#pragma once

#include <tuple>
#include <type_traits>

#include "platform/kernel/kernel_tokens.h"

// Installs ps_signal_handler for SIGSEGV, SIGINT, SIGILL and SIGFPE in place of the handlers
// installed before. The NX open-solid writer calls it once before its open solids.
void set_ps_signal_handlers();

// The handler: keeps the signal and its code and jumps back to the innermost recovery point.
// A signal outside every recovery point has no call to abandon: the lines are written, KABORT
// called, and the process ends with -999 whatever the signal.
void ps_signal_handler(int signal_number, int code);

// Runs work(context) under a recovery point. 0, or the signal caught (the lines written, the
// status set; a SIGSEGV does not come back).
typedef void (*Ps_Work)(void* context);
int run_ps_guarded(Ps_Work work, void* context);

// One kernel call (its last argument the ifail) under the frame. The ifail: the call's own, or
// KI_aborted after a signal.
template <class... P, class... A>
int ps_call(void (*call)(P...), A... args)
{
    static_assert(sizeof...(P) == sizeof...(A), "every argument of the call is given");
    struct Bound {
        void (*call)(P...);
        std::tuple<P...> args;
    };
    Bound bound{call, std::tuple<P...>(args...)};
    static_assert(std::is_trivially_destructible_v<Bound>, "only pointers cross the frame");
    int* ifail = std::get<sizeof...(P) - 1>(bound.args);
    const int caught = run_ps_guarded(
        [](void* b) {
            Bound* x = static_cast<Bound*>(b);
            std::apply(x->call, x->args);
        },
        &bound);
    if (caught != 0) *ifail = KI_aborted;
    return *ifail;
}

// One PK call (returning its error code) under the frame: its code, or KI_aborted after a signal.
template <class... P, class... A>
int pk_call(int (*call)(P...), A... args)
{
    static_assert(sizeof...(P) == sizeof...(A), "every argument of the call is given");
    struct Bound {
        int (*call)(P...);
        std::tuple<P...> args;
        int code;
    };
    Bound bound{call, std::tuple<P...>(args...), 0};
    static_assert(std::is_trivially_destructible_v<Bound>, "only pointers cross the frame");
    const int caught = run_ps_guarded(
        [](void* b) {
            Bound* x = static_cast<Bound*>(b);
            x->code = std::apply(x->call, x->args);
        },
        &bound);
    return caught != 0 ? KI_aborted : bound.code;
}

// The frame of every interface call: the session test, the argument test, the
// journal line, the injected faults, the mapping of engine exceptions to codes
// and the all-or-nothing commit. A call reads:
//
//     Call c("CRLIST", ifail);
//     if (!c.check(type, list)) return;      // no session, or a null argument
//     c.in("type", *type);
//     if (!c.proceed()) return;              // an injected failure answered
//     c.run([&] { return make_list(*type, list); });
//     c.out("list", *list);
//
// run() undoes everything the work changed when it fails (or throws, or is
// aborted), so a failed call leaves the partitions as they were. What the
// journal line and the undo need lives in the session (Open_Call), so a
// signal handler may leave a call by a jump: the call is closed when the
// session is next used (close_interrupted_calls).
#pragma once

#include "platform/kernel/core/faults.h"
#include "platform/kernel/kernel_tokens.h"

#include <string>

namespace kernel {

class Call {
public:
    Call(const char* name, int* ifail); // a KI call
    explicit Call(const char* name);    // a PK call: the code is returned
    ~Call();
    Call(const Call&) = delete;
    Call& operator=(const Call&) = delete;

    // True when a session runs and no pointer given is null (else the code is set).
    template <typename... P>
    bool check(const P*... pointers)
    {
        if (!session_running()) return false;
        const bool all = ((pointers != nullptr) && ...);
        if (!all) set_code(KI_bad_argument);
        return all;
    }

    // Journal entries (no-ops while the journal is off).
    Call& in(const char* label, int value);
    Call& in(const char* label, double value);
    Call& in(const char* label, const int* values, long count);
    Call& in(const char* label, const double* values, long count);
    Call& in_text(const char* label, const char* text, long length);
    Call& out(const char* label, int value);
    Call& out(const char* label, double value);
    Call& out(const char* label, const int* values, long count);
    Call& out(const char* label, const double* values, long count);

    // After the inputs: false when an injected failure answered for the call.
    bool proceed();
    // An injected state or fault list for this use of the call, or null.
    const Fault_Entry* injected() const { return injection_; }

    template <typename F>
    int run(F&& work, int exception_code = KI_kernel_failure)
    {
        begin_work();
        int code = 0;
        try {
            code = work();
        } catch (...) {
            code = exception_code;
        }
        return end_work(code);
    }

    int code() const { return code_; }
    bool failed() const { return code_ != 0; }

private:
    bool session_running();
    void set_code(int code);
    void open_frame();
    void begin_work();
    int end_work(int code);
    void add(bool output, const char* label, const std::string& value);

    // Nothing here owns memory: a jump out of the call must leak nothing.
    const char* name_;
    int* ifail_ = nullptr;
    bool pk_ = false;
    bool journal_ = false;
    int code_ = 0;
    const Fault_Entry* injection_ = nullptr;
    int signal_ = 0;
    bool injected_failure_ = false;
    int frame_ = -1; // index of the session's Open_Call, -1 without a session
};

// Every tag of a list of a given class, for arguments that must name one.
bool is_class(int tag, int cls);

} // namespace kernel

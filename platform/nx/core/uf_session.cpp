// UF_initialize and its family: the session calls of the function interface.
#include "platform/nx/core/call.h"
#include "platform/nx/core/memory.h"
#include "platform/nx/core/messages.h"
#include "platform/nx/core/session.h"
#include "platform/nx/nx_session.h"
#include "platform/nx/nx_uf.h"

#include <cstring>

using namespace nx;

// Starts the session first when none is running, and only then opens the Call, so a first call and
// a repeated one are handled alike from there on. When a session is already up, the start is
// skipped and the call goes straight to its own answer.
int UF_initialize()
{
    if (!nx_started()) {
        const int status = nx_start(nullptr);
        // A failed start returns before any Call exists, so nothing below runs without a session.
        if (status != 0) return status;
    }
    Call c("UF_initialize");
    if (!c.proceed()) {
        // An injected failure leaves no session behind, as a failed start would.
        const int status = c.status();
        // The status is copied out and the line written before nx_stop ends the session the Call
        // was opened in.
        c.write_line();
        nx_stop();
        return status;
    }
    return c.finish(0);
}

// Answers 0 both when there is no session and when the call is not let through, so a caller cannot
// tell these apart from the result.
int UF_is_initialized()
{
    if (!nx_started()) return 0;
    Call c("UF_is_initialized");
    if (!c.proceed()) return 0;
    int answer = 1;
    // An injected answer replaces the 1: with code 0, a running session reports itself as not
    // initialized.
    if (const calls::Fault_Entry* f = c.injected();
        f != nullptr && f->kind == calls::Fault_Kind::answer)
        answer = f->code;
    c.out("initialized", answer);
    return answer;
}

int UF_terminate()
{
    if (!nx_started()) return NX_status_not_initialized;
    {
        // The inner block ends the Call's life before nx_stop runs, so its destructor still finds
        // the session it was opened in. Without the braces it would be destroyed after the stop.
        Call c("UF_terminate");
        if (!c.proceed()) return c.status();
    }
    return nx_stop();
}

// Works with or without a session: proceed is asked only when one is started, and the name is set
// either way. A null name is refused before an injected failure gets its turn.
int UF_MISC_set_program_name(const char* name)
{
    Call c("UF_MISC_set_program_name");
    c.in_text("name", name);
    if (name == nullptr) return c.finish(NX_status_null_argument);
    if (nx_started() && !c.proceed()) return c.status();
    set_program_name(name);
    return c.finish(0);
}

// The buffer must hold NX_FAIL_MESSAGE_MAX + 1 characters, as the terminator may be written at
// index NX_FAIL_MESSAGE_MAX. The text can be asked for without a session, so each use of proceed
// and finish is guarded by nx_started.
int UF_get_fail_message(int status, char* message)
{
    Call c("UF_get_fail_message");
    c.in("status", status);
    if (message == nullptr)
        return nx_started() ? c.finish(NX_status_null_argument) : NX_status_null_argument;
    if (nx_started() && !c.proceed()) return c.status();
    int answer = nx_fail_text(status, message);
    if (const calls::Fault_Entry* f = c.injected();
        f != nullptr && f->kind == calls::Fault_Kind::text) {
        // strncpy adds no terminator when the text fills the whole count, so the next line sets
        // one. The injected text overwrites the one looked up, and the answer becomes 0 even if
        // the lookup gave another.
        std::strncpy(message, f->text.c_str(), NX_FAIL_MESSAGE_MAX);
        message[NX_FAIL_MESSAGE_MAX] = '\0';
        answer = 0;
    }
    c.out_text("message", message);
    return nx_started() ? c.finish(answer) : answer;
}

int UF_ask_syslog_filename(char** name)
{
    Call c("UF_ask_syslog_filename");
    if (!c.proceed()) return c.status();
    if (name == nullptr) return c.finish(NX_status_null_argument);
    *name = nullptr;
    // Our system log is the journal's file; standard error and no journal are no file.
    const std::string& path = session()->journal_path;
    if (path.empty() || path == "-") return c.finish(NX_status_not_found);
    if ((*name = allocate_text(path)) == nullptr) return c.finish(NX_status_no_memory);
    c.out_text("name", *name);
    return c.finish(0);
}

// The result pointer is nulled before the first possible return, so after a failure the caller
// reads null and not a stale pointer.
int UF_get_customer_default(const char* name, int unused, char** value)
{
    Call c("UF_get_customer_default");
    c.in_text("name", name).in("unused", unused);
    if (value != nullptr) *value = nullptr;
    if (!c.proceed()) return c.status();
    if (name == nullptr || value == nullptr) return c.finish(NX_status_null_argument);
    const auto& defaults = session()->customer_defaults;
    const auto it = defaults.find(name);
    std::string text;
    if (it != defaults.end()) text = it->second;
    // An injected text wins whether or not the default is set. Otherwise the test is on the entry
    // and not on its text, so a default set to "" is found and returned as an empty string.
    if (const calls::Fault_Entry* f = c.injected();
        f != nullptr && f->kind == calls::Fault_Kind::text)
        text = f->text;
    else if (it == defaults.end())
        // The model reference set's default is one NX ships unset: its own answer.
        return c.finish(std::strcmp(name, NX_MODEL_REFSET_DEFAULT) == 0 ? NX_CUSTOMER_DEFAULT_UNSET
                                                                        : NX_status_not_found);
    if ((*value = allocate_text(text)) == nullptr) return c.finish(NX_status_no_memory);
    c.out_text("value", *value);
    return c.finish(0);
}

// A null value removes the default, while "" stores an empty one, which UF_get_customer_default
// then reports as found. Removing a name that was never set also succeeds.
int nx_set_customer_default(const char* name, const char* value)
{
    Call c("nx_set_customer_default");
    c.in_text("name", name).in_text("value", value);
    if (!c.proceed()) return c.status();
    if (name == nullptr) return c.finish(NX_status_null_argument);
    if (*name == '\0') return c.finish(NX_status_bad_value);
    auto& defaults = session()->customer_defaults;
    if (value == nullptr)
        defaults.erase(name);
    else
        defaults[name] = value;
    return c.finish(0);
}

/*
 * Starts, holds and ends the one session of the process. nx_start fills a local Session and
 * publishes it only once the fault lists, the kernel and the journal file have all succeeded, so a
 * failed start leaves no session behind. nx_stop goes the other way: parts first, while the kernel
 * still runs, then the kernel, then the Session. The program name and the generation count live
 * outside the Session and outlast it.
 */
#include "platform/nx/core/session.h"

#include "platform/kernel/kernel_session.h"

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace nx {
namespace {

std::unique_ptr<Session> the_session;
// Rises with each successful start and is not lowered by a stop, so a kept value tells whether the
// session is still the same one.
unsigned generation = 0;
std::string program_name;

struct Environment {
    std::string journal, faults, script;
    // Tells a variable that is set but empty from one that is not set: the empty one is still
    // parsed.
    bool has_faults = false;
};

// The environment is read here once; nothing reads it per call.
Environment read_environment()
{
    Environment e;
    if (const char* v = std::getenv("QUILLON_NX_JOURNAL")) e.journal = v;
    if (const char* v = std::getenv("QUILLON_NX_FAULTS")) {
        e.faults = v;
        e.has_faults = true;
    }
    if (const char* v = std::getenv("QUILLON_NX_SCRIPT")) e.script = v;
    return e;
}

int start_kernel(Session& s)
{
    // A kernel that already runs is joined, not owned: started_kernel stays false and
    // ignore_environment has no effect on it. The journal in memory can be switched on for it but
    // is not switched off.
    if (kernel_started()) {
        if (s.options.journal_in_memory) kernel_journal_in_memory(true);
        return 0;
    }
    Kernel_Start_Options k;
    k.ignore_environment = s.options.ignore_environment;
    k.journal_in_memory = s.options.journal_in_memory;
    if (kernel_start(&k) != 0) return NX_status_kernel_failed;
    s.started_kernel = true;
    return 0;
}

// A joined kernel keeps running and only loses the journal file this session gave it.
void stop_kernel(Session& s)
{
    if (s.started_kernel)
        kernel_stop();
    else if (s.set_journal_file)
        kernel_journal_to_file(nullptr);
}

} // namespace

Session* session()
{
    return the_session.get();
}

unsigned session_generation()
{
    return generation;
}

bool undo_mark_after(int partition, int mark)
{
    const Session* s = session();
    if (s == nullptr) return false;
    // The mark itself does not count: with (3, 12) held, asking for partition 3 after mark 10
    // gives true, after mark 12 false.
    for (const auto& [p, m] : s->undo_kernel_marks)
        if (p == partition && m > mark) return true;
    return false;
}

} // namespace nx

using namespace nx;

int nx_start(const Nx_Start_Options* options)
{
    if (the_session) return NX_status_session_running;
    auto s = std::make_unique<Session>();
    if (options != nullptr) s->options = *options;
    if (s->options.faults != nullptr && !calls::parse_fault_list(s->options.faults, &s->faults))
        return NX_status_bad_fault_list;
    s->options.faults = nullptr; // the caller's text is not kept
    Environment env;
    if (!s->options.ignore_environment) env = read_environment();
    // Both lists are parsed before the kernel is touched, so a bad one needs nothing undone.
    if (env.has_faults && !calls::parse_fault_list(env.faults.c_str(), &s->faults))
        return NX_status_bad_fault_list;
    s->script_path = env.script;
    s->journal_path = env.journal;
    if (const int status = start_kernel(*s); status != 0) return status;
    // Asked before a part makes a partition of its own: remove_part returns to this one.
    kernel_ask_current_partition(&s->store.base_partition);
    if (!env.journal.empty()) {
        if (kernel_journal_to_file(env.journal.c_str()) != 0) {
            stop_kernel(*s);
            return NX_status_file_write;
        }
        s->set_journal_file = true;
    }
    the_session = std::move(s);
    ++generation;
    return 0;
}

int nx_stop()
{
    if (!the_session) return NX_status_not_initialized;
    // Each part's kernel partitions go with it, also from a kernel session that stays.
    Store& store = the_session->store;
    while (!store.parts.empty()) remove_part(store, store.parts.back().tag);
    // Reads the session's flags, so it must come before the reset.
    stop_kernel(*the_session);
    the_session.reset();
    return 0;
}

bool nx_started()
{
    return the_session != nullptr;
}

int nx_inject_faults(const char* text)
{
    if (!the_session) return NX_status_not_initialized;
    return calls::parse_fault_list(text, &the_session->faults) ? 0 : NX_status_bad_fault_list;
}

void nx_clear_faults()
{
    if (the_session) the_session->faults.clear();
}

std::string nx_journal_text()
{
    return kernel_journal_text();
}

void nx_journal_clear()
{
    kernel_journal_clear();
}

const char* nx_program_name()
{
    return program_name.c_str();
}

const char* nx_script_path()
{
    // The pointer is into the session's own string and must not be used after nx_stop.
    return the_session ? the_session->script_path.c_str() : "";
}

std::string nx_last_load_error()
{
    return the_session ? the_session->last_load_error : std::string();
}

namespace nx {

void set_program_name(const char* name)
{
    program_name = name;
}

} // namespace nx

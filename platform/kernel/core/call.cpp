/*
 * Keeps the journal text and the undo marks of an interface call in a frame on the session's
 * stack. The constructor pushes the frame, in and out add text to it, begin_work marks the undo
 * logs, end_work keeps or rolls back the changes, and the destructor writes the line and drops the
 * frame. A frame still on the stack when the next call opens is taken for an interrupted one and
 * undone. So a Call must not be constructed while another is still at work.
 */
#include "platform/kernel/core/call.h"

#include "platform/kernel/core/session.h"

#include <csignal>
#include <cstdio>

namespace kernel {
namespace {

std::string real_text(double v)
{
    char buffer[40];
    // 17 significant digits bring a double back exactly when read again, at the price of 0.1
    // showing as 0.10000000000000001. The longest result has 24 characters, well inside the
    // buffer.
    std::snprintf(buffer, sizeof buffer, "%.17g", v);
    return buffer;
}

template <typename T, typename F>
std::string array_text(const T* values, long count, F format)
{
    if (values == nullptr) return "null";
    std::string text = "[";
    for (long i = 0; i < count; ++i) {
        if (i > 0) text += ", ";
        text += format(values[i]);
    }
    return text + "]";
}

std::string int_text(int v)
{
    return std::to_string(v);
}

} // namespace

Call::Call(const char* name, int* ifail) : name_(name), ifail_(ifail), journal_(journal_on())
{
    if (ifail_ != nullptr) *ifail_ = 0;
    open_frame();
}

Call::Call(const char* name) : name_(name), pk_(true), journal_(journal_on())
{
    open_frame();
}

void Call::open_frame()
{
    Session* s = session();
    if (s == nullptr) return;
    // This empties the stack before the push, so leftovers of a call left by a jump are rolled
    // back before the new one sees the partitions.
    close_interrupted_calls();
    Open_Call frame;
    frame.name = name_;
    frame.pk = pk_;
    frame.journal = journal_;
    s->open_calls.push_back(std::move(frame));
    frame_ = static_cast<int>(s->open_calls.size()) - 1;
}

Call::~Call()
{
    Session* s = session();
    // The frame may be gone already, for instance when the session was stopped in the meantime;
    // then there is nothing to write or drop.
    if (s == nullptr || frame_ < 0 || frame_ >= static_cast<int>(s->open_calls.size())) return;
    if (journal_) {
        const Open_Call& f = s->open_calls[static_cast<size_t>(frame_)];
        // A finished line reads like CRLIST(type=1) -> list=12 ifail=0.
        std::string line = std::string(name_) + "(" + f.inputs + ") ->";
        if (!f.outputs.empty()) line += " " + f.outputs;
        line += (pk_ ? " code=" : " ifail=") + std::to_string(code_);
        if (injected_failure_) line += " (injected)";
        journal_write(line);
    }
    // The frame goes before the handler runs, so a handler that makes calls of its own, or leaves
    // by a jump, finds no open frame of this call.
    s->open_calls.resize(static_cast<size_t>(frame_));
    if (pk_ && code_ != 0 && s->callbacks.handler_fn != nullptr)
        s->callbacks.handler_fn(name_, code_);
}

bool Call::session_running()
{
    if (session() != nullptr) return true;
    set_code(KI_no_session);
    journal_ = false;
    return false;
}

void Call::set_code(int code)
{
    code_ = code;
    if (ifail_ != nullptr) *ifail_ = code;
}

void Call::add(bool output, const char* label, const std::string& value)
{
    Session* s = session();
    if (s == nullptr || frame_ < 0) return;
    Open_Call& f = s->open_calls[static_cast<size_t>(frame_)];
    std::string* text = output ? &f.outputs : &f.inputs;
    if (!text->empty()) *text += ", ";
    *text += label;
    *text += '=';
    *text += value;
}

Call& Call::in(const char* label, int value)
{
    if (journal_) add(false, label, int_text(value));
    return *this;
}

Call& Call::in(const char* label, double value)
{
    if (journal_) add(false, label, real_text(value));
    return *this;
}

Call& Call::in(const char* label, const int* values, long count)
{
    if (journal_) add(false, label, array_text(values, count, int_text));
    return *this;
}

Call& Call::in(const char* label, const double* values, long count)
{
    if (journal_) add(false, label, array_text(values, count, real_text));
    return *this;
}

Call& Call::in_text(const char* label, const char* text, long length)
{
    if (!journal_) return *this;
    std::string quoted = "null";
    if (text != nullptr) {
        quoted = '"';
        quoted.append(text, length > 0 ? length : 0);
        quoted += '"';
    }
    add(false, label, quoted);
    return *this;
}

Call& Call::out(const char* label, int value)
{
    // Outputs are written only for a call that has not failed, since after a failure they may hold
    // nothing meaningful.
    if (journal_ && code_ == 0) add(true, label, int_text(value));
    return *this;
}

Call& Call::out(const char* label, double value)
{
    if (journal_ && code_ == 0) add(true, label, real_text(value));
    return *this;
}

Call& Call::out(const char* label, const int* values, long count)
{
    if (journal_ && code_ == 0) add(true, label, array_text(values, count, int_text));
    return *this;
}

Call& Call::out(const char* label, const double* values, long count)
{
    if (journal_ && code_ == 0) add(true, label, array_text(values, count, real_text));
    return *this;
}

// Only an ifail fault ends the call here. A signal is held back until end_work, and the other
// kinds are left for the call itself to fetch through injected().
bool Call::proceed()
{
    Session* s = session();
    if (s == nullptr) return false;
    const Fault_Entry* fault = fire_fault(&s->faults, name_);
    if (fault == nullptr) return true;
    if (fault->kind == Fault_Kind::ifail) {
        injected_failure_ = true;
        set_code(fault->code);
        return false;
    }
    if (fault->kind == Fault_Kind::signal)
        signal_ = fault->code;
    else
        injection_ = fault;
    return true;
}

void Call::begin_work()
{
    Session* s = session();
    ++s->call_depth;
    // A request left from before this work must not abort it.
    abort_requested = 0;
    Open_Call& f = s->open_calls[static_cast<size_t>(frame_)];
    f.undo_sizes.clear();
    f.current = s->current;
    for (auto& p : s->partitions) {
        p->clear_fresh();
        f.undo_sizes.push_back(p->undo.size());
    }
    // Set last: close_interrupted_calls rolls back only a working frame, and by now the marks of
    // the partitions are complete.
    f.working = true;
}

namespace {

void undo_work(Session* s, const Open_Call& f, bool failed)
{
    for (size_t i = 0; i < s->partitions.size(); ++i) {
        Partition& p = *s->partitions[i];
        // Marks go by partition index. A partition added after begin_work has none and is rolled
        // back to 0: with marks {4, 2} and three partitions, the sizes are 4, 2 and 0.
        if (failed) p.roll_back(i < f.undo_sizes.size() ? f.undo_sizes[i] : 0);
        p.forget_undo();
    }
    --s->call_depth;
}

} // namespace

int Call::end_work(int code)
{
    Session* s = session();
    // An injected signal is raised with the work done, so that an abort from its
    // handler has something to undo.
    if (signal_ != 0) std::raise(signal_);
    // An abort request wins even over work that succeeded: the code becomes non-zero, and so the
    // changes are rolled back below.
    if (abort_requested) {
        code = KI_aborted;
        abort_requested = 0;
    }
    Open_Call& f = s->open_calls[static_cast<size_t>(frame_)];
    undo_work(s, f, code != 0);
    f.working = false;
    set_code(code);
    return code;
}

void close_interrupted_calls()
{
    Session* s = session();
    if (s == nullptr || s->open_calls.empty()) return;
    // Read before the loop, because the flag tells the journal whether the calls were aborted or
    // merely interrupted, and it is cleared at the end.
    const bool aborted = abort_requested != 0;
    while (!s->open_calls.empty()) {
        const Open_Call& f = s->open_calls.back();
        if (f.working) {
            undo_work(s, f, true);
            // A jump out of the work may have skipped the destructor of a Partition_Scope, so the
            // current partition is taken back from the frame.
            s->current = f.current;
        }
        if (f.journal && journal_on())
            journal_write(std::string(f.name) + "(" + f.inputs + ") ->" +
                          (f.pk ? " code=" : " ifail=") + std::to_string(KI_aborted) +
                          (aborted ? " (aborted)" : " (interrupted)"));
        s->open_calls.pop_back();
    }
    abort_requested = 0;
}

bool is_class(int tag, int cls)
{
    const Entity* e = find_entity(tag);
    return e != nullptr && e->cls == cls;
}

} // namespace kernel

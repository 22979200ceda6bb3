#include "platform/kernel/core/call.h"

#include "platform/kernel/core/session.h"

#include <csignal>
#include <cstdio>

namespace kernel {
namespace {

std::string real_text(double v)
{
    char buffer[40];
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
}

Call::Call(const char* name) : name_(name), pk_(true), journal_(journal_on()) {}

Call::~Call()
{
    Session* s = session();
    if (journal_ && s != nullptr) {
        std::string line = std::string(name_) + "(" + inputs_ + ") ->";
        if (!outputs_.empty()) line += " " + outputs_;
        line += (pk_ ? " code=" : " ifail=") + std::to_string(code_);
        if (injected_failure_) line += " (injected)";
        journal_write(line);
    }
    if (pk_ && code_ != 0 && s != nullptr && s->callbacks.handler_fn != nullptr)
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

void Call::add(std::string* text, const char* label, const std::string& value)
{
    if (!text->empty()) *text += ", ";
    *text += label;
    *text += '=';
    *text += value;
}

Call& Call::in(const char* label, int value)
{
    if (journal_) add(&inputs_, label, int_text(value));
    return *this;
}

Call& Call::in(const char* label, double value)
{
    if (journal_) add(&inputs_, label, real_text(value));
    return *this;
}

Call& Call::in(const char* label, const int* values, long count)
{
    if (journal_) add(&inputs_, label, array_text(values, count, int_text));
    return *this;
}

Call& Call::in(const char* label, const double* values, long count)
{
    if (journal_) add(&inputs_, label, array_text(values, count, real_text));
    return *this;
}

Call& Call::in_text(const char* label, const char* text, long length)
{
    if (journal_)
        add(&inputs_, label,
            text == nullptr ? "null" : "\"" + std::string(text, length > 0 ? length : 0) + "\"");
    return *this;
}

Call& Call::out(const char* label, int value)
{
    if (journal_ && code_ == 0) add(&outputs_, label, int_text(value));
    return *this;
}

Call& Call::out(const char* label, double value)
{
    if (journal_ && code_ == 0) add(&outputs_, label, real_text(value));
    return *this;
}

Call& Call::out(const char* label, const int* values, long count)
{
    if (journal_ && code_ == 0) add(&outputs_, label, array_text(values, count, int_text));
    return *this;
}

Call& Call::out(const char* label, const double* values, long count)
{
    if (journal_ && code_ == 0) add(&outputs_, label, array_text(values, count, real_text));
    return *this;
}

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
    abort_requested = 0;
    undo_sizes_.clear();
    for (auto& p : s->partitions) {
        p->fresh.clear();
        undo_sizes_.push_back(p->undo.size());
    }
}

int Call::end_work(int code)
{
    Session* s = session();
    // An injected signal is raised with the work done, so that an abort from its
    // handler has something to undo.
    if (signal_ != 0) std::raise(signal_);
    if (abort_requested) {
        code = KI_aborted;
        abort_requested = 0;
    }
    for (size_t i = 0; i < s->partitions.size(); ++i) {
        Partition& p = *s->partitions[i];
        if (code != 0) p.roll_back(i < undo_sizes_.size() ? undo_sizes_[i] : 0);
        p.forget_undo();
    }
    --s->call_depth;
    set_code(code);
    return code;
}

bool is_class(int tag, int cls)
{
    const Entity* e = find_entity(tag);
    return e != nullptr && e->cls == cls;
}

} // namespace kernel

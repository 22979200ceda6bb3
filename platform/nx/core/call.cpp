/*
 * Gathers the text of one NX call as it runs and appends it to the kernel journal as a single
 * line. The constructor settles whether a session runs and whether the journal is on; the in and
 * out methods then add labelled values to two separate texts, and finish records the status. The
 * destructor writes the line, so early returns are journalled too. Between inputs and work,
 * proceed decides whether the call goes ahead, is refused for want of a session, or meets an
 * injected fault.
 */
#include "platform/nx/core/call.h"

#include "platform/kernel/kernel_session.h"
#include "platform/nx/core/session.h"

#include <cstdio>

namespace nx {
namespace {

// Seventeen significant digits let a double be read back exactly, at the price of forms like
// 0.10000000000000001 for 0.1. The longest such text has 24 characters, well within the buffer.
std::string real_text(double v)
{
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, "%.17g", v);
    return buffer;
}

std::string reals_text(const double* values, int count)
{
    // A null array is told apart from an empty one, which gives "[]".
    if (values == nullptr) return "null";
    std::string text = "[";
    for (int i = 0; i < count; ++i) {
        if (i > 0) text += ", ";
        text += real_text(values[i]);
    }
    return text + "]";
}

std::string ints_text(const int* values, int count)
{
    if (values == nullptr) return "null";
    std::string text = "[";
    for (int i = 0; i < count; ++i) {
        if (i > 0) text += ", ";
        text += std::to_string(values[i]);
    }
    return text + "]";
}

} // namespace

std::string quoted(const char* text)
{
    if (text == nullptr) return "null";
    std::string q = "\"";
    for (const char* p = text; *p != '\0'; ++p) {
        if (*p == '"' || *p == '\\') q += '\\';
        q += *p;
    }
    return q + "\"";
}

std::string quoted_list(const std::vector<std::string>& texts)
{
    std::string text = "[";
    for (size_t i = 0; i < texts.size(); ++i)
        text += (i > 0 ? ", " : "") + quoted(texts[i].c_str());
    return text + "]";
}

// The name is kept as a pointer, not copied, so it must outlive the frame; a string literal does.
Call::Call(const char* name) : name_(name)
{
    running_ = session() != nullptr;
    journal_ = running_ && kernel_journal_on();
    if (!running_) status_ = NX_status_not_initialized;
}

Call::~Call()
{
    write_line();
}

void Call::write_line()
{
    // An early write_line sets written_, which keeps the destructor from writing a second line.
    // Anything added after that write is lost.
    if (!journal_ || written_) return;
    written_ = true;
    std::string line = std::string(name_) + "(" + inputs_ + ") ->";
    if (!outputs_.empty()) line += " " + outputs_;
    line += " status=" + std::to_string(status_);
    if (injected_failure_) line += " (injected)";
    kernel_journal_append(line);
}

void Call::add(bool output, const char* label, const std::string& value)
{
    if (!journal_) return;
    std::string& text = output ? outputs_ : inputs_;
    if (!text.empty()) text += ", ";
    text += label;
    text += '=';
    text += value;
}

Call& Call::in(const char* label, int value)
{
    // Tested here as well as in add, to save making the text when the journal is off.
    if (journal_) add(false, label, std::to_string(value));
    return *this;
}

Call& Call::in(const char* label, double value)
{
    if (journal_) add(false, label, real_text(value));
    return *this;
}

Call& Call::in_tag(const char* label, tag_t value)
{
    if (journal_) add(false, label, std::to_string(value));
    return *this;
}

Call& Call::in_text(const char* label, const char* text)
{
    if (journal_) add(false, label, quoted(text));
    return *this;
}

Call& Call::in(const char* label, const double* values, int count)
{
    if (journal_) add(false, label, reals_text(values, count));
    return *this;
}

Call& Call::in(const char* label, const int* values, int count)
{
    if (journal_) add(false, label, ints_text(values, count));
    return *this;
}

Call& Call::out(const char* label, const int* values, int count)
{
    if (journal_) add(true, label, ints_text(values, count));
    return *this;
}

Call& Call::in_raw(const char* label, const std::string& value)
{
    if (journal_) add(false, label, value);
    return *this;
}

Call& Call::out(const char* label, int value)
{
    if (journal_) add(true, label, std::to_string(value));
    return *this;
}

Call& Call::out(const char* label, double value)
{
    if (journal_) add(true, label, real_text(value));
    return *this;
}

Call& Call::out_tag(const char* label, tag_t value)
{
    if (journal_) add(true, label, std::to_string(value));
    return *this;
}

Call& Call::out_text(const char* label, const char* text)
{
    if (journal_) add(true, label, quoted(text));
    return *this;
}

Call& Call::out(const char* label, const double* values, int count)
{
    if (journal_) add(true, label, reals_text(values, count));
    return *this;
}

Call& Call::out_raw(const char* label, const std::string& value)
{
    if (journal_) add(true, label, value);
    return *this;
}

bool Call::proceed()
{
    if (!running_) return false;
    // The session is read only after the running_ test, as it is null without one.
    const calls::Fault_Entry* fault = calls::fire_fault(&session()->faults, name_);
    if (fault == nullptr) return true;
    // A fault of this kind ends the call with its code. Other kinds let it go ahead, with the
    // entry kept for injected() and no mark in the line.
    if (fault->kind == calls::Fault_Kind::ifail) {
        status_ = fault->code;
        injected_failure_ = true;
        return false;
    }
    injection_ = fault;
    return true;
}

int Call::finish(int status)
{
    // The last status given is the one journalled; a running call that never comes here shows 0.
    status_ = status;
    return status;
}

} // namespace nx

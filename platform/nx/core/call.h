// The frame of every NX call: the session test, the journal line (name, inputs as passed, arrays
// in full, outputs, status) and the injected faults. A call reads:
//
//     Call c("UF_OBJ_set_color");
//     c.in("object", object).in("color", color);
//     if (!c.proceed()) return c.status();   // no session, or an injected failure
//     ...
//     return c.finish(status);
//
// The line is written when the frame ends, after any kernel lines of the call's work, into the
// kernel layer's one journal.
#pragma once

#include "platform/calls/faults.h"
#include "platform/nx/nx_tokens.h"

#include <string>
#include <vector>

namespace nx {

class Call {
public:
    explicit Call(const char* name);
    ~Call();
    Call(const Call&) = delete;
    Call& operator=(const Call&) = delete;

    Call& in(const char* label, int value);
    Call& in(const char* label, double value);
    Call& in_tag(const char* label, tag_t value);
    Call& in_text(const char* label, const char* text);
    Call& in(const char* label, const double* values, int count);
    Call& in(const char* label, const int* values, int count);
    Call& in_raw(const char* label, const std::string& value);
    Call& out(const char* label, int value);
    Call& out(const char* label, double value);
    Call& out_tag(const char* label, tag_t value);
    Call& out_text(const char* label, const char* text);
    Call& out(const char* label, const double* values, int count);
    Call& out(const char* label, const int* values, int count);
    Call& out_raw(const char* label, const std::string& value);

    // False when no session runs or an injected failure answered (the status says which).
    bool proceed();
    // The answer or text injected for this use of the call, or null.
    const calls::Fault_Entry* injected() const { return injection_; }
    int finish(int status);
    int status() const { return status_; }
    // Writes the line now (a call that ends the session writes it before it ends).
    void write_line();

private:
    void add(bool output, const char* label, const std::string& value);

    const char* name_;
    bool journal_ = false;
    bool written_ = false;
    bool running_ = false;
    bool injected_failure_ = false;
    int status_ = 0;
    const calls::Fault_Entry* injection_ = nullptr;
    std::string inputs_, outputs_;
};

// The journal's form of a text: quoted, with \" and \\.
std::string quoted(const char* text);
// The journal's form of a list of texts: ["a", "b"].
std::string quoted_list(const std::vector<std::string>& texts);

} // namespace nx

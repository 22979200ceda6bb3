// Reading the words of a transmit file from a buffer that may be damaged or
// hostile: every word is bounded, every number checked, every count weighed
// against what remains of the buffer before anything is allocated for it.
#pragma once

#include <cstddef>
#include <string>

namespace kernel {

class Scanner {
public:
    Scanner(const char* data, size_t size) : p_(data), end_(data + size) {}

    bool word(std::string* w);
    bool expect(const char* w);
    bool integer(long* v, long lo, long hi);
    bool real(double* v);
    // A count of items of at least `item_bytes` characters each.
    bool count(long* n, long item_bytes);
    // <length>:<characters>, at most max characters.
    bool text(std::string* s, long max);
    bool at_end();

    bool fail(const std::string& message);
    const std::string& error() const { return error_; }

private:
    void skip_blanks();
    const char* p_;
    const char* end_;
    int line_ = 1;
    std::string error_;
};

} // namespace kernel

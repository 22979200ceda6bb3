/*
 * Splits the buffer at blanks into words and turns them into numbers, counts and length-prefixed
 * texts. The number readers take their characters from word(), count goes through integer, and all
 * reading moves the one position p_ forward. The first failure stays in error_, and from then on
 * word and text refuse to read, so a caller may chain reads and look at the error once.
 */
#include "platform/kernel/transmit/transmit_scanner.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace kernel {
namespace {

// Longer words are no number or keyword of the format.
constexpr long max_word = 64;

bool blank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

} // namespace

void Scanner::skip_blanks()
{
    while (p_ < end_ && blank(*p_)) {
        if (*p_ == '\n') ++line_;
        ++p_;
    }
}

bool Scanner::fail(const std::string& message)
{
    // Later failures do not replace the first message, which names the line where reading went
    // wrong.
    if (error_.empty()) error_ = "line " + std::to_string(line_) + ": " + message;
    return false;
}

bool Scanner::word(std::string* w)
{
    if (!error_.empty()) return false;
    skip_blanks();
    // The loop stops at 65 characters, one past the limit, so a word of exactly 64 still passes.
    const char* start = p_;
    while (p_ < end_ && !blank(*p_) && p_ - start <= max_word) ++p_;
    if (p_ == start) return fail("a word is missing");
    if (p_ - start > max_word) return fail("a word is too long");
    w->assign(start, static_cast<size_t>(p_ - start));
    return true;
}

bool Scanner::expect(const char* w)
{
    std::string got;
    if (!word(&got)) return false;
    return got == w || fail(std::string("\"") + w + "\" expected, \"" + got + "\" found");
}

bool Scanner::integer(long* v, long lo, long hi)
{
    std::string w;
    if (!word(&w)) return false;
    errno = 0;
    char* stop = nullptr;
    const long x = std::strtol(w.c_str(), &stop, 10);
    if (errno != 0 || *stop != '\0') return fail("\"" + w + "\" is no whole number");
    if (x < lo || x > hi) return fail(w + " is out of range");
    *v = x;
    return true;
}

bool Scanner::real(double* v)
{
    std::string w;
    if (!word(&w)) return false;
    errno = 0;
    char* stop = nullptr;
    const double x = std::strtod(w.c_str(), &stop);
    // strtod accepts words such as nan and turns overflow into infinity; isfinite refuses both.
    if (*stop != '\0' || !std::isfinite(x)) return fail("\"" + w + "\" is no finite number");
    *v = x;
    return true;
}

bool Scanner::count(long* n, long item_bytes)
{
    skip_blanks();
    // Taken before the count itself is read: with item_bytes 2 and 10 characters left, 5 passes
    // and 6 fails.
    const long left = static_cast<long>(end_ - p_);
    if (!integer(n, 0, 100000000)) return false;
    return *n * item_bytes <= left || fail("a count is larger than the file can hold");
}

bool Scanner::text(std::string* s, long max)
{
    if (!error_.empty()) return false;
    skip_blanks();
    const char* colon = p_;
    while (colon < end_ && colon - p_ < 12 && *colon >= '0' && *colon <= '9') ++colon;
    if (colon == p_ || colon >= end_ || *colon != ':') return fail("a text lacks its length");
    const long length = std::strtol(std::string(p_, colon).c_str(), nullptr, 10);
    if (length < 0 || length > max || length > end_ - colon - 1) return fail("a text is too long");
    s->assign(colon + 1, static_cast<size_t>(length));
    // A text may hold newlines that skip_blanks never sees, so they are counted here to keep later
    // messages on the right line.
    for (const char* q = p_; q < colon + 1 + length; ++q)
        if (*q == '\n') ++line_;
    p_ = colon + 1 + length;
    return true;
}

bool Scanner::at_end()
{
    skip_blanks();
    return p_ == end_;
}

} // namespace kernel

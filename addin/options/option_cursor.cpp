/*
 * Matches option words against keyword rows and turns the words behind a keyword into settings. A
 * keyword loop passes its cursor to apply_keyword_group or apply_first_group; the first fitting
 * row stores its value or runs its action. The value helpers look at the word after the cursor and
 * step onto it once it is used, so the loop's closing step moves past it. A refused number leaves
 * target and cursor as they were.
 */
#include "addin/options/option_cursor.h"

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

#include "runtime/settings.h"
#include "runtime/settings_tables.h"

namespace {

char upper(char c)
{
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

char lower(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool same_ignoring_case(const char* word, const char* text)
{
    // A shorter word fails here on its terminator, so word is not read past its end.
    for (; *text != '\0'; ++text, ++word)
        if (lower(*word) != lower(*text)) return false;
    return *word == '\0';
}

// The text as given, or the text with its letters in upper case, at the start of word.
bool begins_with_case2(const char* word, const char* text)
{
    const size_t n = std::strlen(text);
    if (std::strncmp(word, text, n) == 0) return true;
    // Mixed case fails: the text "kvn" accepts "kvn_x" and "KVN_X" but not "Kvn_x".
    for (size_t i = 0; i < n; ++i)
        if (word[i] != upper(text[i])) return false;
    return true;
}

bool contains_case2(const char* word, const char* text)
{
    for (const char* p = word; *p != '\0'; ++p)
        if (begins_with_case2(p, text)) return true;
    return false;
}

} // namespace

bool keyword_matches(Addin_Keyword_Match match, const char* text, const char* word)
{
    if (word == nullptr) return false;
    switch (match) {
    case CASE2: return settings_keyword_is(word, text);
    case EXACT: return std::strcmp(word, text) == 0;
    case ANY_CASE: return same_ignoring_case(word, text);
    case PREFIX: return std::strncmp(word, text, std::strlen(text)) == 0;
    case PREFIX2: return begins_with_case2(word, text);
    case CONTAINS2: return contains_case2(word, text);
    }
    return false;
}

bool apply_keyword_group(const Keyword_Group& group, Addin_Option_Cursor& c)
{
    const char* word = c.word();
    for (size_t i = 0; i < group.count; ++i) {
        const Keyword_Row& row = group.rows[i];
        if (!keyword_matches(row.match, row.text, word)) continue;
        if (row.apply != nullptr)
            row.apply(c);
        else
            *row.target = row.value;
        // The search ends here, so a narrow row has to stand before a wider prefix row that also
        // fits its word.
        return true;
    }
    return false;
}

bool number_word(const char* word, double* value)
{
    // strtod would take an empty word as 0 with end on the terminator, which the test below would
    // accept.
    if (word == nullptr || *word == '\0') return false;
    char* end = nullptr;
    errno = 0;
    const double v = std::strtod(word, &end);
    // The whole word must be used: "12mm" stops at 'm' and fails, and "inf" parses but is not
    // finite.
    if (*end != '\0' || errno == ERANGE || !std::isfinite(v)) return false;
    *value = v;
    return true;
}

bool integer_word(const char* word, int* value)
{
    if (word == nullptr || *word == '\0') return false;
    char* end = nullptr;
    errno = 0;
    const long v = std::strtol(word, &end, 10);
    // long can be wider than int, hence the explicit range test; "12.5" fails at the point.
    if (*end != '\0' || errno == ERANGE || v < INT_MIN || v > INT_MAX) return false;
    *value = static_cast<int>(v);
    return true;
}

int lenient_int(const char* word)
{
    // Saturated, so that a long run of digits stays a large number.
    const long v = std::strtol(word, nullptr, 10);
    return v < INT_MIN ? INT_MIN : v > INT_MAX ? INT_MAX : static_cast<int>(v);
}

double lenient_double(const char* word)
{
    const double v = std::strtod(word, nullptr);
    // Overflow gives 0 here, not the largest number as in lenient_int: "1e999" becomes 0, "2.5mm"
    // becomes 2.5.
    return std::isfinite(v) ? v : 0.0;
}

bool take_text(Addin_Option_Cursor& c, std::string* target)
{
    const char* v = c.next();
    if (v == nullptr) return false;
    try {
        *target = v;
    } catch (const std::bad_alloc&) {
        target->clear();
        return false;
    }
    c.take();
    return true;
}

bool take_path(Addin_Option_Cursor& c, char* target, size_t size, const char* what)
{
    const char* v = c.next();
    if (v == nullptr) return false;
    // Consumed before the length test, so that a refused name is not tried as a keyword next.
    c.take();
    const size_t n = std::strlen(v);
    // The terminator needs a byte too: a field of 32768 bytes holds at most 32767 characters.
    if (n >= size) {
        std::printf("Error - %s name too long - ignored\n", what);
        run_status.read_status = RUN_STATUS_FAILED;
        return false;
    }
    std::memcpy(target, v, n + 1);
    return true;
}

bool take_number_in(Addin_Option_Cursor& c, double* target, double low, double high)
{
    double v = 0;
    // Both limits are excluded: with low at 0, a value of 0 is refused and its word stays for the
    // loop to test as a keyword.
    if (!number_word(c.next(), &v) || !(v > low && v < high)) return false;
    *target = v;
    c.take();
    return true;
}

void missing_value(const char* message, bool status)
{
    std::fputs(message, stdout);
    if (status) run_status.read_status = RUN_STATUS_FAILED;
}

bool apply_first_group(Addin_Option_Cursor& c, const Keyword_Group* const* tables, int table_count)
{
    for (int t = 0; t < table_count; ++t)
        if (apply_keyword_group(*tables[t], c)) return true;
    return false;
}

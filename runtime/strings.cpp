/*
 * Helpers for C strings: edits, number scans, sorting, comparisons, environment lookups and
 * splitting into lists. The in-place edits never lengthen the text, while the helpers that take a
 * char** to one text replace the caller's malloc block. Some others return a new malloc block, or
 * null, for the caller to free. Those that return const char* answer from a static buffer of their
 * own through keep_result, so a result holds only until the next call of the same helper, and such
 * a helper must not run in two threads at once.
 */
#include "runtime/strings.h"

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

#include "runtime/containers.h"
#include "runtime/messages.h"
#include "runtime/progress.h"

std::string format_text_va(const char* format, va_list args)
{
    va_list again;
    // The measuring pass uses up args, so the writing pass needs a copy taken beforehand.
    va_copy(again, args);
    const int length = std::vsnprintf(nullptr, 0, format, args);
    std::string text;
    // A negative length reports a format error; it gives an empty string, as a length of 0 does.
    // For "%d-%s" with 12 and "ab" the length is 5, and the second pass writes those 5 characters
    // and the zero.
    if (length > 0) {
        text.resize(static_cast<size_t>(length));
        // The string's own terminator takes the final zero.
        std::vsnprintf(text.data(), text.size() + 1, format, again);
    }
    va_end(again);
    return text;
}

namespace {

bool is_digit(char c)
{
    return c >= '0' && c <= '9';
}
bool is_printable(unsigned char c)
{
    return c >= 32 && c <= 126;
}

// Changes A to Z only, whatever the locale; the other bytes pass through. The comparisons without
// case rest on this.
char lower_ascii(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c;
}

// The text must not be null. The copy comes from malloc, so it can be released with free, by
// keep_result too.
char* dup_text(const char* text)
{
    size_t length = strlen(text);
    char* copy = static_cast<char*>(malloc(length + 1));
    if (copy != nullptr) memcpy(copy, text, length + 1);
    return copy;
}

char* dup_string(const std::string& text)
{
    char* copy = static_cast<char*>(malloc(text.size() + 1));
    if (copy != nullptr) memcpy(copy, text.c_str(), text.size() + 1);
    return copy;
}

// Each helper that answers from a buffer of its own keeps one of these: the
// previous result is freed when the next one is stored.
const char* keep_result(char** buffer, char* result)
{
    // The callers build the new result before the old one is freed here, so a helper's last result
    // may be passed back to it as an argument.
    free(*buffer);
    *buffer = result;
    return result;
}

// Reads a decimal number at text[*i], leaving *i after its digits. Values too
// large for an int saturate instead of overflowing.
long read_number(const char* text, size_t* i)
{
    long value = 0;
    while (is_digit(text[*i])) {
        if (value < INT_MAX) value = value * 10 + (text[*i] - '0');
        if (value > INT_MAX) value = INT_MAX;
        ++*i;
    }
    return value;
}

bool is_range_separator(char c)
{
    return c == ' ' || c == ',' || c == '-';
}

} // namespace

// --- case, blanks, fields -------------------------------------------------

void str_to_upper(char* text)
{
    if (text == nullptr) return;
    for (; *text; ++text)
        if (*text >= 'a' && *text <= 'z') *text = static_cast<char>(*text - 32);
}

void str_to_lower(char* text)
{
    if (text == nullptr) return;
    for (; *text; ++text) *text = lower_ascii(*text);
}

void trim_trailing_blanks(char* text)
{
    if (text == nullptr) return;
    size_t length = strlen(text);
    while (length > 0 && text[length - 1] == ' ') text[--length] = '\0';
}

void extract_field(int index, const int* offsets, const int* lengths, const char* record,
                   char* destination)
{
    // The destination needs room for the field's length and a zero. It is emptied first, so a bad
    // index, offset or length leaves an empty string and not old text.
    if (destination == nullptr) return;
    destination[0] = '\0';
    if (offsets == nullptr || lengths == nullptr || record == nullptr || index < 0) return;
    int offset = offsets[index];
    int length = lengths[index];
    size_t record_length = strlen(record);
    if (offset < 0 || length <= 0 || static_cast<size_t>(offset) >= record_length) return;
    size_t n = 0;
    const char* from = record + offset;
    // A record that ends inside the field gives a shorter field.
    while (n < static_cast<size_t>(length) && from[n] != '\0') {
        destination[n] = from[n];
        ++n;
    }
    destination[n] = '\0';
}

// --- numbers and sorting --------------------------------------------------

void parse_number_ranges(const char* text, int count, int* flags)
{
    if (flags == nullptr || count <= 0) return;
    for (int i = 0; i < count; ++i) flags[i] = 0;
    if (text == nullptr) return;

    size_t i = 0;
    while (text[i] && !is_digit(text[i])) ++i;
    while (text[i]) {
        long v = read_number(text, &i);
        while (text[i] && !is_range_separator(text[i])) ++i;

        long w = v;
        char at = text[i];
        if (at == ' ') {
            // A blank may stand before the ',' or '-' that decides the range.
            size_t k = i;
            while (text[k] && text[k] != ',' && text[k] != '-' && !is_digit(text[k])) ++k;
            // In "2 - 4" the scan meets the '-' and the range is 2 to 4. In "2 4" it meets a digit
            // first, so 2 stands alone and 4 is read in the next round.
            if (text[k] == ',' || text[k] == '-') {
                i = k;
                at = text[k];
            } else {
                at = '\0';
            }
        }
        if (at == '-') {
            ++i;
            while (text[i] && !is_digit(text[i])) ++i;
            // A '-' with no number after it leaves w equal to v, so "4-" sets flag 4 alone.
            if (is_digit(text[i])) {
                w = read_number(text, &i);
                while (text[i] && !is_range_separator(text[i])) ++i;
                if (text[i]) ++i;
            }
        } else if (at == ',') {
            ++i;
        }

        // The test against count bounds the writes, and it also ends the loop early when a huge
        // upper number was read.
        for (long k = v < 0 ? 0 : v; k <= w && k < count; ++k) flags[k] = 1;

        while (text[i] && !is_digit(text[i])) ++i;
    }
}

void print_time_now()
{
    time_t now = time(nullptr);
    struct tm local;
    char text[64];
    if (localtime_r(&now, &local) == nullptr || asctime_r(&local, text) == nullptr) return;
    // The text of asctime_r already ends in a newline, so the format has none.
    print_info_message("  %s", text);
}

namespace {

// Ascending bubble sort that stops on a pass without swaps; on_swap(j) follows each swap of
// entries j and j + 1 (equal values keep their order).
template <class T, class On_Swap>
void bubble_sort(T* values, int count, On_Swap on_swap)
{
    if (values == nullptr) return;
    for (int pass = 0; pass < count - 1; ++pass) {
        bool swapped = false;
        // Each pass carries the largest remaining value to the end, so the next pass can stop one
        // entry sooner.
        for (int j = 0; j + 1 < count - pass; ++j) {
            if (values[j] > values[j + 1]) {
                T t = values[j];
                values[j] = values[j + 1];
                values[j + 1] = t;
                on_swap(j);
                swapped = true;
            }
        }
        // A pass without swaps proves the order, so sorted input costs a single pass.
        if (!swapped) break;
    }
}

} // namespace

void sort_doubles(double* values, int count)
{
    bubble_sort(values, count, [](int) {});
}

// Each swap of two values swaps their texts as well, which keeps pairs together. The texts may be
// null; then only the values are sorted.
void sort_ints_with_texts(int32_t* values, char** texts, int count)
{
    bubble_sort(values, count, [texts](int j) {
        if (texts != nullptr) swap_text_entries(texts, j, j + 1);
    });
}

void swap_text_entries(char** texts, int i, int j)
{
    if (texts == nullptr || i == j) return;
    // Both copies are made before an entry is freed, so a failed allocation leaves the two entries
    // as they were. The entries must be malloc blocks or null, and pointers kept to the old texts
    // are no longer valid after the swap.
    char* a = texts[i] ? dup_text(texts[i]) : nullptr;
    char* b = texts[j] ? dup_text(texts[j]) : nullptr;
    if ((texts[i] && a == nullptr) || (texts[j] && b == nullptr)) {
        free(a);
        free(b);
        return;
    }
    free(texts[i]);
    free(texts[j]);
    texts[i] = b;
    texts[j] = a;
}

// --- comparisons and searches ---------------------------------------------

int text_equal_nocase(const char* a, const char* b)
{
    if (a == nullptr || b == nullptr) return 0;
    for (; *a && *b; ++a, ++b)
        if (lower_ascii(*a) != lower_ascii(*b)) return 0;
    // The loop stops at the end of the shorter text; the two are equal only if both ended there.
    return *a == *b ? 1 : 0;
}

namespace {

// Does not look for a terminator: the callers make sure that both texts have n characters.
bool same_span(const char* a, const char* b, size_t n, int exact)
{
    for (size_t i = 0; i < n; ++i) {
        if (exact ? a[i] != b[i] : lower_ascii(a[i]) != lower_ascii(b[i])) return false;
    }
    return true;
}

} // namespace

int text_ends_with(const char* text, const char* suffix, int exact)
{
    if (text == nullptr || suffix == nullptr) return 0;
    size_t lt = strlen(text), ls = strlen(suffix);
    // The suffix must be shorter than the text, so a text does not count as ending with itself. An
    // empty suffix matches any text that is not empty. text_starts_with keeps the same rule.
    if (ls >= lt) return 0;
    return same_span(text + lt - ls, suffix, ls, exact) ? 1 : 0;
}

int text_starts_with(const char* text, const char* prefix, int exact)
{
    if (text == nullptr || prefix == nullptr) return 0;
    size_t lt = strlen(text), lp = strlen(prefix);
    if (lp >= lt) return 0;
    return same_span(text, prefix, lp, exact) ? 1 : 0;
}

int find_substring(const char* text, const char* pattern)
{
    if (text == nullptr || pattern == nullptr) return -1;
    size_t lt = strlen(text), lp = strlen(pattern);
    if (lp == 0 || lt < lp) return -1;
    size_t m = 0;
    for (size_t j = 0; j < lt; ++j) {
        if (text[j] == pattern[m]) {
            if (++m == lp) return static_cast<int>(j) - static_cast<int>(lp);
        } else {
            m = 0;
        }
    }
    return -1;
}

// On a mismatch the search goes back to the character after the start of the failed match. For
// "aab" in "aaab" it fails at j = 2 with m = 2, resumes at j = 1 and completes the match at j = 3.
int text_contains(const char* text, const char* pattern)
{
    if (text == nullptr || pattern == nullptr) return 0;
    size_t lt = strlen(text), lp = strlen(pattern);
    if (lp == 0 || lt < lp) return 0;
    size_t m = 0;
    for (size_t j = 0; j < lt; ++j) {
        if (text[j] == pattern[m]) {
            if (++m == lp) return 1;
        } else if (m > 0) {
            j -= m; // resume after the first character of the failed match
            m = 0;
        }
    }
    return 0;
}

// Counts runs of digits from 0: in "a12b7", n = 0 gives 12 and n = 1 gives 7. The result is -1
// when there are fewer runs. Signs are not read, so "-5" gives 5.
int nth_number_in_text(const char* text, int n)
{
    if (text == nullptr || text[0] == '\0' || n < 0) return -1;
    int run = 0;
    size_t i = 0;
    while (text[i]) {
        if (!is_digit(text[i])) {
            ++i;
            continue;
        }
        if (run == n) return static_cast<int>(read_number(text, &i));
        while (is_digit(text[i])) ++i;
        ++run;
    }
    return -1;
}

int has_non_numeric_char(const char* text)
{
    if (text == nullptr) return 0;
    for (; *text; ++text) {
        unsigned char c = static_cast<unsigned char>(*text);
        bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        bool punct = c > 32 && c < 127 && !letter && !is_digit(static_cast<char>(c));
        // Digits, blanks, '-' and bytes outside the printable range pass. A '.' or '+' counts as
        // non-numeric, so "-12" gives 0 and "12.5" gives 1.
        if (letter || (punct && c != '-')) return 1;
    }
    return 0;
}

// An empty text gives 1, since no character fails the test; is_real_detail_name relies on this for
// a bare "#".
int is_all_digits(const char* text)
{
    if (text == nullptr) return 0;
    for (; *text; ++text)
        if (!is_digit(*text)) return 0;
    return 1;
}

int is_real_detail_name(const char* name)
{
    if (name == nullptr || name[0] == '\0') return 0;
    // A '#' followed by digits only is not a real name: "#12" and "#" give 0, "#12a" and "12" give
    // 1.
    return name[0] == '#' && is_all_digits(name + 1) ? 0 : 1;
}

// --- in-place edits --------------------------------------------------------

void text_remove_char(char* text, char c)
{
    if (text == nullptr) return;
    // out never gets ahead of in, so the text can be packed in its own memory.
    char* out = text;
    for (const char* in = text; *in; ++in)
        if (*in != c) *out++ = *in;
    *out = '\0';
}

void text_remove_control_chars(char* text)
{
    if (text == nullptr) return;
    char* out = text;
    // Keeps the bytes 32 to 127. Bytes from 128 up are dropped along with the control characters,
    // so accented letters are lost.
    for (const char* in = text; *in; ++in)
        if (is_printable(static_cast<unsigned char>(*in)) || *in == 127) *out++ = *in;
    *out = '\0';
}

void text_replace_char(char* text, char a, char b)
{
    if (text == nullptr) return;
    for (; *text; ++text)
        if (*text == a) *text = b;
}

void strip_quotes(char* text)
{
    if (text == nullptr) return;
    size_t length = strlen(text);
    // The length test keeps a lone quote from being taken as both the opening and the closing one.
    if (length >= 2 && text[0] == '"' && text[length - 1] == '"') {
        // The ranges overlap, which memmove allows. For a quoted ab the length is 4: two
        // characters move down and the zero goes to index 2.
        memmove(text, text + 1, length - 2);
        text[length - 2] = '\0';
    }
}

int strip_extension(char* text)
{
    if (text != nullptr) {
        char* dot = strrchr(text, '.');
        // Cuts at the last dot only: "a.b.c" becomes "a.b". A text without a dot stays as it is.
        if (dot != nullptr) *dot = '\0';
    }
    return 0;
}

// The extension is given without its dot: "part.old.txt" with "prt" becomes "part.old.prt", and a
// text without a dot gets ".prt" added. The text must be a malloc block, because realloc may move
// it; pointers into the old text are then invalid.
int replace_extension(char** text, const char* ext)
{
    if (text == nullptr || *text == nullptr || (*text)[0] == '\0' || ext == nullptr ||
        ext[0] == '\0')
        return 0;
    std::string rest = *text;
    size_t dot = rest.rfind('.');
    if (dot != std::string::npos) rest.resize(dot);
    rest += '.';
    rest += ext;
    char* grown = static_cast<char*>(realloc(*text, rest.size() + 1));
    // The old block is still valid after a failed realloc, and the caller's pointer has not been
    // touched.
    if (grown == nullptr) return 0;
    memcpy(grown, rest.c_str(), rest.size() + 1);
    *text = grown;
    return 1;
}

// --- new allocations -------------------------------------------------------

char* replace_suffix(const char* text, const char* suffix, const char* replacement)
{
    // This test also turns away null arguments, so the strlen calls below get real strings. A null
    // replacement just removes the suffix.
    if (!text_ends_with(text, suffix, 1)) return nullptr;
    std::string result(text, strlen(text) - strlen(suffix));
    if (replacement != nullptr) result += replacement;
    return dup_string(result);
}

char* text_replace_all(const char* text, const char* old, const char* new_text)
{
    if (text == nullptr || old == nullptr || new_text == nullptr) return nullptr;
    size_t lt = strlen(text), lo = strlen(old), ln = strlen(new_text);
    // The old text must be shorter than the whole text, so a text made up of just the old text
    // gives null.
    if (lo >= lt || lo == 0) return nullptr;
    std::string out;
    out.reserve(lt + 1);
    size_t m = 0;
    bool replaced = false;
    for (size_t j = 0; j < lt; ++j) {
        out += text[j];
        if (text[j] == old[m]) {
            if (++m == lo) {
                // The characters of the match are already in out and are taken off before the new
                // text goes in. For "xabz" with "ab" to "Q", out runs "xab", "x", "xQ", "xQz".
                // Inserted text is not searched again.
                out.resize(out.size() - lo);
                out.append(new_text, ln);
                m = 0;
                replaced = true;
            }
        } else {
            m = 0;
        }
    }
    // Null means that nothing was replaced (or that memory ran out); the caller then goes on with
    // its own text.
    return replaced ? dup_string(out) : nullptr;
}

int text_append_alloc(char** text, const char* tail)
{
    if (text == nullptr || *text == nullptr || (*text)[0] == '\0' || tail == nullptr ||
        tail[0] == '\0')
        return 0;
    size_t a = strlen(*text), b = strlen(tail);
    // The joined text is built in a new block and the old one freed last, so the tail may point
    // into the text itself. On failure the old text stays.
    char* joined = static_cast<char*>(malloc(a + b + 1));
    if (joined == nullptr) return 0;
    memcpy(joined, *text, a);
    memcpy(joined + a, tail, b + 1);
    free(*text);
    *text = joined;
    return 1;
}

// Copies the text with extra spare bytes after its terminator, for a caller that will lengthen it
// in place. A negative extra counts as 0.
char* text_dup_with_room(const char* text, int extra)
{
    if (text == nullptr) return nullptr;
    size_t length = strlen(text);
    size_t room = extra > 0 ? static_cast<size_t>(extra) : 0;
    char* copy = static_cast<char*>(malloc(length + 1 + room));
    if (copy != nullptr) memcpy(copy, text, length + 1);
    return copy;
}

// --- results in a buffer of each helper -----------------------------------

const char* text_concat3(const char* text, const char* prefix, const char* suffix)
{
    static char* buffer = nullptr;
    if (text == nullptr) return keep_result(&buffer, nullptr);
    std::string result;
    if (prefix != nullptr) result += prefix;
    result += text;
    if (suffix != nullptr) result += suffix;
    return keep_result(&buffer, dup_string(result));
}

const char* substring_line(const char* text, int start, int n, const char* default_text)
{
    static char* buffer = nullptr;
    // A start at the last character or beyond gives the default, which gets no newline added.
    if (text == nullptr || n <= 0 || start < 0 || static_cast<size_t>(start) + 1 >= strlen(text))
        return keep_result(&buffer, dup_text(default_text != nullptr ? default_text : ""));
    // strnlen stops at the end of the text when n reaches past it. "abcdef" with start 2 and n 3
    // gives "cde" and a newline.
    std::string result(text + start, strnlen(text + start, static_cast<size_t>(n)));
    result += '\n';
    return keep_result(&buffer, dup_string(result));
}

const char* wide_to_narrow(const wchar_t* wide)
{
    static char* buffer = nullptr;
    if (wide == nullptr) return keep_result(&buffer, nullptr);
    // Sized for UTF-8: up to four bytes per character.
    size_t length = wcslen(wide);
    char* out = static_cast<char*>(malloc(4 * length + 1));
    if (out == nullptr) return keep_result(&buffer, nullptr);
    size_t k = 0;
    for (size_t i = 0; i < length; ++i) {
        uint32_t c = static_cast<uint32_t>(wide[i]);
        if (c >= 0xD800 && c <= 0xDFFF) c = '?'; // a lone surrogate has no UTF-8 form
        if (c < 0x80) {
            out[k++] = static_cast<char>(c);
        } else if (c < 0x800) {
            out[k++] = static_cast<char>(0xC0 | (c >> 6));
            out[k++] = static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            // Three bytes take 4, 6 and 6 bits, high bits first: 0x20AC becomes E2 82 AC.
            out[k++] = static_cast<char>(0xE0 | (c >> 12));
            out[k++] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out[k++] = static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x110000) {
            out[k++] = static_cast<char>(0xF0 | (c >> 18));
            out[k++] = static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            out[k++] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out[k++] = static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out[k++] = '?';
        }
    }
    out[k] = '\0';
    return keep_result(&buffer, out);
}

char* to_utf8(const char* text)
{
    return latin1_to_utf8(text);
}

int check_utf8(const char* text)
{
    return is_valid_utf8(text);
}

const char* getenv_percent(const char* name)
{
    static char* buffer = nullptr;
    if (name == nullptr) return keep_result(&buffer, nullptr);
    size_t length = strlen(name);
    // The name must have a character besides the two signs, so "%%" is looked up as it stands.
    if (length > 2 && name[0] == '%') {
        std::string bare(name + 1);
        // A closing '%' may stand at one of the last three characters.
        for (size_t back = 1; back <= 3 && back <= bare.size(); ++back) {
            if (bare[bare.size() - back] == '%') {
                bare.resize(bare.size() - back);
                break;
            }
        }
        const char* value = getenv(bare.c_str());
        if (value != nullptr) return keep_result(&buffer, dup_text(value));
    }
    // Reached for a plain name, and also when the bare name is not set; then the name is tried
    // with its signs.
    const char* value = getenv(name);
    return keep_result(&buffer, value != nullptr ? dup_text(value) : nullptr);
}

// Replaces each %NAME% by its value and leaves a reference that is not set as written. An empty
// result is returned as null, so callers must test for it.
const char* expand_env_refs(const char* text)
{
    static char* buffer = nullptr;
    if (text == nullptr) return keep_result(&buffer, nullptr);
    enum { MAX_REFERENCE = 254 };
    std::string out;
    std::string reference;
    bool open = false;
    for (const char* p = text; *p; ++p) {
        char c = *p;
        if (!open) {
            if (c == '%') {
                open = true;
                reference.assign(1, '%');
            } else {
                out += c;
            }
            continue;
        }
        reference += c;
        if (c == '%') {
            // getenv_percent keeps a buffer of its own, so this call does not disturb the one
            // here; its value is copied into out at once.
            const char* value = getenv_percent(reference.c_str());
            out += value != nullptr ? value : reference;
            // A blank or too many characters show that the '%' opened no reference, so the text
            // collected goes out unchanged: "50% of" stays "50% of".
            open = false;
        } else if (c == ' ' || reference.size() > MAX_REFERENCE) {
            out += reference;
            open = false;
        }
    }
    // A '%' that was never closed, as in "100%", is put back with what followed it.
    if (open) out += reference;
    if (out.empty()) return keep_result(&buffer, nullptr);
    return keep_result(&buffer, dup_string(out));
}

// --- splitting ---------------------------------------------------------------

namespace {

// For "a,,b," split at ',': DROP_EMPTY gives a and b; KEEP_EMPTY gives a, an empty field and b;
// KEEP_EMPTY_AND_LAST adds one more empty field for the end.
enum Empty_Fields { DROP_EMPTY, KEEP_EMPTY, KEEP_EMPTY_AND_LAST };
enum Field_Bytes { PRINTABLE_BYTES, ALL_BYTES };

void split_fields(const char* text, Generic_Char_Linked_List* list, char c, Empty_Fields empties,
                  Field_Bytes bytes)
{
    if (text == nullptr || list == nullptr) return;
    std::string field;
    for (const char* p = text;; ++p) {
        // The separator is tested before the printable filter, so a control character can still
        // separate fields when such bytes are dropped from them.
        if (*p == c || *p == '\0') {
            bool last = *p == '\0';
            bool keep = !field.empty() || empties == KEEP_EMPTY_AND_LAST ||
                        (empties == KEEP_EMPTY && !last);
            if (keep) list->append(field.c_str());
            field.clear();
            if (last) break;
            continue;
        }
        if (bytes == ALL_BYTES || is_printable(static_cast<unsigned char>(*p))) field += *p;
    }
}

} // namespace

void split_words_quoted(const char* text, Generic_Char_Linked_List* list)
{
    if (list == nullptr) return;
    list->clear();
    if (text == nullptr) return;
    std::string word;
    bool quoted = false;
    for (const char* p = text; *p; ++p) {
        unsigned char ch = static_cast<unsigned char>(*p);
        if (!is_printable(ch)) continue;
        // The quotes stay in the word. Blanks between them do not split, so a quoted part and the
        // characters touching it form one word; an unclosed quote runs to the end of the text.
        if (*p == '"') quoted = !quoted;
        if (*p == ' ' && !quoted) {
            if (!word.empty()) list->append(word.c_str());
            word.clear();
            continue;
        }
        word += *p;
    }
    if (!word.empty()) list->append(word.c_str());
}

void split_at_char(const char* text, Generic_Char_Linked_List* list, char c)
{
    if (list == nullptr) return;
    list->clear();
    split_fields(text, list, c, DROP_EMPTY, PRINTABLE_BYTES);
}

void split_at_char_keep_empty(const char* text, Generic_Char_Linked_List* list, char c)
{
    if (list == nullptr) return;
    list->clear();
    split_fields(text, list, c, KEEP_EMPTY, PRINTABLE_BYTES);
}

// Adds to the list without clearing it. An empty text still adds one empty field, while a null
// text adds none.
void split_at_char_append(const char* text, Generic_Char_Linked_List* list, char c)
{
    split_fields(text, list, c, KEEP_EMPTY_AND_LAST, PRINTABLE_BYTES);
}

void split_at_char_append_raw(const char* text, Generic_Char_Linked_List* list, char c)
{
    split_fields(text, list, c, KEEP_EMPTY_AND_LAST, ALL_BYTES);
}

void split_lines(const char* text, Generic_Char_Linked_List* list)
{
    if (list == nullptr) return;
    list->clear();
    // Empty lines are dropped, but all bytes are kept, so a '\r' before the newline stays at the
    // end of its line.
    split_fields(text, list, '\n', DROP_EMPTY, ALL_BYTES);
}

std::vector<Line_Word> split_blank_words(const std::string& line)
{
    std::vector<Line_Word> words;
    size_t at = 0;
    while (at < line.size()) {
        while (at < line.size() && line[at] == ' ') ++at;
        const size_t start = at;
        while (at < line.size() && line[at] != ' ') ++at;
        // After trailing blanks start is the end of the line and no word is added. "  ab c" gives
        // "ab" at 2 and "c" at 5; tabs do not separate words.
        if (at > start) words.push_back({line.substr(start, at - start), start});
    }
    return words;
}

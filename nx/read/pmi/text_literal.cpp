// The stroked readers' literal form of an annotation text: the grammar's codes as one string, the
// symbols as "\X2\" ... "\X0\" hexadecimal runs and the structure as two-character marks
// (backslash and a letter). Sizes, fonts, densities, gaps, slants, scores and spacing are the
// strokes' business: their codes add nothing here.
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

#include "nx/read/pmi/annotation_text.h"
#include "nx/read/pmi/symbol_codes.h"
#include "nx/read/pmi/text_parse.h"
#include "runtime/messages.h"

using namespace pmi_text;

namespace {

constexpr const char* MARK_LINE_BREAK = "\\n";
constexpr const char* MARK_UPPER = "\\u";
constexpr const char* MARK_FRACTION = "\\v";
constexpr const char* MARK_CELL = "\\w";
constexpr const char* RUN_START = "\\X2\\";
constexpr const char* RUN_END = "\\X0\\";
constexpr int PRINTABLE_FIRST = 32;
constexpr int SYMBOL_FIRST = 128;
constexpr int UNICODE_DIGITS = 4;
constexpr char CODE_OPEN = '<';
constexpr char CODE_CLOSE = '>';
constexpr char STACK_BREAK = '!';
constexpr char ESCAPE = '$';
constexpr int AMP_FRAME_COMPOSITE = 60;
constexpr int AMP_FRAME_SINGLE = 70;
constexpr int AMP_FRAME_RETURN = 80;
constexpr int AMP_FRAME_END = 90;
constexpr const char* LITERAL_HASH_LETTERS = "bcdefgh";
constexpr const char* LITERAL_AMP_LETTERS = "EFST";
constexpr const char* IGNORED_CODES = "ACDFGINUZ";
constexpr const char* FRACTION_CODES = "QRV";
constexpr const char* LETTER_CODES = "()EJMOPS";

struct Literal {
    std::string text;
    int frame_mode = FRAME_NONE;
    bool frame_started = false;
    bool stacked = false;
    bool upper_open = false; // an 'H' code wrote its opening mark
    bool lower_open = false; // an 'L' code wrote its opening mark
};

void add_chars(Literal& l, const std::string& text)
{
    for (char c : text) add_literal_char(&l.text, static_cast<signed char>(c));
}

bool among(const char* set, char x)
{
    return x != '\0' && std::strchr(set, x) != nullptr;
}

void hash_code(Literal& l, char x)
{
    if (among(LITERAL_HASH_LETTERS, x)) return add_literal_char(&l.text, hash_symbol(x));
    add_literal_char(&l.text, '#');
    print_warn_message("Warning - Unknown control character <#%c> found in Text\n", x);
}

void amp_number(Literal& l, long n)
{
    if (const int symbol = amp_number_symbol(n)) return add_literal_char(&l.text, symbol);
    switch (n) {
    case AMP_FRAME_COMPOSITE: l.frame_mode = FRAME_COMPOSITE; return;
    case AMP_FRAME_SINGLE: l.frame_mode = FRAME_SINGLE; return;
    case AMP_FRAME_RETURN:
        l.text += MARK_LINE_BREAK;
        l.frame_started = false;
        return;
    case AMP_FRAME_END:
        l.frame_mode = FRAME_NONE;
        l.frame_started = false;
        return;
    default: break;
    }
    add_literal_char(&l.text, '&');
    print_warn_message("Warning - Unknown control character <&%ld> found in Text\n", n);
}

void amp_code(Literal& l, const std::string& code)
{
    const char x = code.size() > 1 ? code[1] : '\0';
    if (!std::isalpha(static_cast<unsigned char>(x)))
        return amp_number(l, std::strtol(code.c_str() + 1, nullptr, 10));
    if (among(LITERAL_AMP_LETTERS, x)) return add_literal_char(&l.text, amp_letter_symbol(x));
    add_literal_char(&l.text, '&');
    print_warn_message("Warning - Unknown control character <&%c> found in Text\n", x);
}

void plus_code(Literal& l)
{
    if (l.frame_mode == FRAME_NONE) return add_literal_char(&l.text, '|');
    if (l.frame_started || l.frame_mode == FRAME_COMPOSITE) l.text += MARK_CELL;
    l.frame_started = true;
}

void half_code(Literal& l, bool upper)
{
    bool& open = upper ? l.upper_open : l.lower_open;
    if (upper)
        l.text += open ? std::string(MARK_LINE_BREAK) + MARK_UPPER : std::string(MARK_UPPER);
    else
        l.text += open ? std::string(MARK_UPPER) : std::string(MARK_UPPER) + MARK_LINE_BREAK;
    open = !open;
}

void fraction_code(Literal& l, const std::string& code)
{
    print_warn_message("Warning - Fraction via <R> or <Q> or <V> \n");
    l.text += MARK_FRACTION;
    for (size_t i = 1; i < code.size(); ++i) {
        if (code[i] == STACK_BREAK)
            l.text += MARK_LINE_BREAK;
        else
            add_literal_char(&l.text, static_cast<signed char>(code[i]));
    }
    l.text += MARK_FRACTION;
}

void blank_code(Literal& l, const std::string& code)
{
    double x = 0;
    if (code.size() > 1) {
        x = std::strtod(code.c_str() + 1, nullptr);
        if (!std::isfinite(x)) x = 0;
    }
    bool non_integer = false;
    for (int k = blank_count(x, &non_integer); k > 0; --k) add_literal_char(&l.text, ' ');
    if (non_integer) print_warn_message("Warning - Non integer in <B> Text\n");
}

// The code between p's '<' and q's '>' (code, without its brackets); true when parsing goes on
// right after its letter (a stacked text).
bool control_code(Literal& l, const std::string& line, size_t p, size_t q, const std::string& code)
{
    const char first = code.empty() ? '\0' : code[0];
    const char x = line[p + 2 <= q ? p + 2 : q];
    if (first == '#') {
        hash_code(l, x);
    } else if (first == '$') {
        if (const int symbol = dollar_code_symbol(x)) {
            add_literal_char(&l.text, symbol);
        } else {
            add_literal_char(&l.text, '$');
            print_warn_message("Warning - Unknown control character <$%c> found in Text\n", x);
        }
    } else if (first == '%') {
        print_warn_message("Warning - UD symbol %%%s unsupported \n", code.c_str() + 1);
        add_chars(l, code);
    } else if (first == '&') {
        amp_code(l, code);
    } else if (first == '+') {
        plus_code(l);
    } else if (first == 'B') {
        blank_code(l, code);
    } else if (first == 'H' || first == 'L') {
        half_code(l, first == 'H');
    } else if (first == 'T') {
        l.stacked = true;
        l.text += MARK_UPPER;
        return true;
    } else if (among(FRACTION_CODES, first)) {
        fraction_code(l, code);
    } else if (among(LETTER_CODES, first)) {
        add_literal_char(&l.text, letter_symbol(first));
    } else if (!among(IGNORED_CODES, first)) {
        print_warn_message("Warning - Unknown control character <%c> found in Text\n", line[p + 1]);
        add_chars(l, line.substr(p, q - p + 1));
    }
    return false;
}

void literal_line(Literal& l, const std::string& line)
{
    size_t i = 0;
    while (i < line.size()) {
        const char c = line[i];
        if (c == CODE_OPEN) {
            const size_t q = line.find(CODE_CLOSE, i + 1);
            if (q == std::string::npos) {
                add_literal_char(&l.text, CODE_OPEN);
                print_error_message("Error - Mismatched <> in text string\n");
                ++i;
            } else {
                i = control_code(l, line, i, q, line.substr(i + 1, q - i - 1)) ? i + 2 : q + 1;
            }
        } else if (l.stacked && c == STACK_BREAK) {
            l.text += MARK_LINE_BREAK;
            ++i;
        } else if (l.stacked && c == CODE_CLOSE) {
            l.text += MARK_UPPER;
            ++i;
        } else if (c == ESCAPE && i + 1 < line.size() && escape_symbol(line[i + 1]) != 0) {
            add_literal_char(&l.text, escape_symbol(line[i + 1]));
            i += 2;
        } else {
            add_literal_char(&l.text, static_cast<signed char>(c));
            ++i;
        }
    }
}

} // namespace

void add_literal_char(std::string* literal, int code)
{
    if (code >= PRINTABLE_FIRST && code < SYMBOL_FIRST) {
        literal->push_back(static_cast<char>(code));
        return;
    }
    char hex[UNICODE_DIGITS + 1] = "";
    if (ug_symbol_to_unicode(code, hex) == 1) {
        // Adjacent symbols share one run.
        const size_t end = std::strlen(RUN_END);
        if (literal->size() > end && literal->compare(literal->size() - end, end, RUN_END) == 0)
            literal->resize(literal->size() - end);
        else
            *literal += RUN_START;
        *literal += hex;
        *literal += RUN_END;
        return;
    }
    print_debug_message("INFO : Adding gco_char '%c' (%d) as ordinary char? \n",
                        static_cast<char>(code), code);
    literal->push_back(static_cast<char>(code));
}

int text_to_literal(char** lines, int line_count, char** keys, int index, int text_count,
                    char** out)
{
    if (out != nullptr) *out = nullptr;
    if (out == nullptr || line_count < 0) return -1;
    print_debug_message("INFO : >>> Processing %d of %d texts\n", index, text_count);
    const bool keyed =
        keys != nullptr && index >= 0 && index < text_count && keys[index] != nullptr;
    const char* key = keyed ? keys[index] : "";
    print_debug_message("INFO :     Current key = '%s'\n", key);
    Literal l;
    for (int i = 0; i < line_count; ++i) {
        if (i > 0) l.text += MARK_LINE_BREAK;
        literal_line(l, lines != nullptr && lines[i] != nullptr ? lines[i] : "");
    }
    print_debug_message("INFO : Literal = '%s'\n", l.text.c_str());
    *out = static_cast<char*>(std::malloc(l.text.size() + 1));
    if (*out == nullptr) return -1;
    std::memcpy(*out, l.text.c_str(), l.text.size() + 1);
    return 0;
}

#include "nx/write/master_model/title_block_values.h"

#include <cstring>

#include "nx/write/settings/nx_write_environment.h"
#include "nx/write/settings/nx_write_settings.h"
#include "runtime/messages.h"

namespace {

constexpr char CONTROL_START = '<';
constexpr char CONTROL_END = '>';
constexpr int FONT_DEFAULT = 0;

bool debug_on()
{
    return nx_write_environment.debug;
}

int len_of(const std::string& s)
{
    return static_cast<int>(s.size());
}

bool fits(const std::string& s, int max_len)
{
    return s.size() <= static_cast<size_t>(max_len);
}

bool is_digit(char c)
{
    return c >= '0' && c <= '9';
}

bool is_digit_like(char c)
{
    return is_digit(c) || std::strchr(":(),-./ ", c) != nullptr;
}

bool is_font_control_at(const std::string& text, size_t pos)
{
    return pos + 1 < text.size() && text[pos] == CONTROL_START && text[pos + 1] == 'F';
}

enum class Change_Lines { ORIG_NEW, OLD_NEW };

// The stage's line, then the text before and after it, as each stage spells them.
void debug_change(const char* what, Change_Lines lines, const std::string& before,
                  const std::string& after)
{
    if (!debug_on()) return;
    print_debug_message("%s", what);
    if (lines == Change_Lines::ORIG_NEW) {
        print_debug_message("<INFO> - Orig string '%s'\n", before.c_str());
        print_debug_message("<INFO> -  New string '%s'\n", after.c_str());
    } else {
        print_debug_message("<INFO> - Old string '%s'\n", before.c_str());
        print_debug_message("<INFO> - New string '%s'\n", after.c_str());
    }
}

void report_too_long(const std::string& s, int len, int max_len)
{
    print_error_message("<INFO> - Error - string too long - '%s', len = %d, max_len = %d\n",
                        s.c_str(), len, max_len);
}

void report_chopped(const std::string& s, const char* title)
{
    print_error_message("<INFO> - Error - string chopped '%s' for attribute '%s'\n", s.c_str(),
                        title);
}

void warn_unbalanced(const std::string& value)
{
    int starts = 0, ends = 0;
    for (char c : value) {
        starts += c == CONTROL_START;
        ends += c == CONTROL_END;
    }
    if ((starts > 0 || ends > 0) && starts != ends) {
        print_warn_message("<INFO> - Warning - Mis-match between No. of start (%d) and end (%d) "
                           "control characters\n",
                           starts, ends);
    }
}

// --- Values without controls.

void remove_trailing_blanks(std::string& value)
{
    size_t end = value.size();
    while (end > 1 && value[end - 1] == ' ') --end;
    value.resize(end);
}

int shorten_plain_value(const char* title, std::string& value, int max_len, bool chop)
{
    if (std::strcmp(title, NX_TITLE_DOC_NUMBER) == 0) {
        std::string packed;
        for (char c : value) {
            if (c != ' ') packed += c;
        }
        if (packed.size() != value.size()) {
            value = packed;
            print_info_message("<INFO> - String '%s' - space chars removed from attr '%s'\n",
                               value.c_str(), title);
            if (fits(value, max_len)) return 0;
        }
        // The equipment identifier is the document number: never cut.
        if (!nx_write_settings.equip_id.empty()) return 0;
    }
    const std::string before = value;
    remove_trailing_blanks(value);
    if (chop && !fits(value, max_len)) {
        report_too_long(before, len_of(before), max_len);
        value.resize(static_cast<size_t>(max_len));
        report_chopped(value, title);
    }
    return 0;
}

// --- Values with controls: the stages after the cosmetic one.

std::string drop_font_controls_before_digits(const std::string& value)
{
    std::string copy;
    size_t i = 0;
    while (i < value.size()) {
        if (value[i] == CONTROL_START) {
            size_t pos = i;
            if (!is_font_control_required(value, pos)) {
                i = pos;
                continue;
            }
        }
        copy += value[i++];
    }
    return copy;
}

// The font a font control at pos selects, or -1 when it is malformed.
int font_selected(const std::string& text, size_t pos)
{
    if (pos + 2 >= text.size()) return -1;
    const char c = text[pos + 2];
    if (c == CONTROL_END) return FONT_DEFAULT;
    if (is_digit(c)) return c - '0';
    return -1;
}

std::string drop_repeated_fonts(const std::string& text)
{
    std::string copy;
    int current = FONT_DEFAULT;
    size_t i = 0;
    while (i < text.size()) {
        if (!is_font_control_at(text, i)) {
            copy += text[i++];
            continue;
        }
        const size_t close = text.find(CONTROL_END, i);
        const int font = font_selected(text, i);
        if (font < 0) {
            print_error_message("<INFO> - Error parsing '%s' for control font chars\n",
                                text.c_str() + i);
        } else if (debug_on()) {
            print_debug_message("<INFO> - curr_font = %d, last_font = %d\n", font, current);
        }
        if (font < 0 || close == std::string::npos || font != current) {
            // Kept: a change of font, or a control this pass cannot read.
            if (font >= 0) current = font;
            copy += text[i++];
            continue;
        }
        i = close + 1;
    }
    return copy;
}

void chop_working_copy(const char* title, std::string& work, int max_len)
{
    report_too_long(work, len_of(work), max_len);
    work.resize(static_cast<size_t>(max_len));
    report_chopped(work, title);
    // No control may stay open at the end.
    for (size_t i = work.size(); i-- > 0;) {
        if (work[i] == CONTROL_END) return;
        if (work[i] == CONTROL_START) {
            work.resize(i);
            print_info_message("<INFO> - '%s', control chars at string end removed\n",
                               work.c_str());
            return;
        }
    }
}

// Stages 1 and 2; true when the value fits after them, with *result the answer.
bool shorten_early(std::string& value, int max_len, int* result)
{
    std::string out;
    const int cosmetic = remove_cosmetic_controls(value, max_len, out);
    if (cosmetic != 0) {
        debug_change("<INFO> - Cosmetic cntrl chars removed\n", Change_Lines::ORIG_NEW, value, out);
        value = out;
        *result = cosmetic;
        if (fits(value, max_len)) return true;
    } else if (debug_on()) {
        print_debug_message("<INFO> - No cosmetic cntrl chars removed\n");
    }
    if (consolidate_font_controls(value, out) != 0) {
        debug_change("<INFO> - Fonts consolodated\n", Change_Lines::ORIG_NEW, value, out);
        value = out;
        *result = 1;
        if (fits(value, max_len)) return true;
    } else if (debug_on()) {
        print_debug_message("<INFO> - No font consolodation\n");
    }
    return false;
}

int shorten_controlled_value(const char* title, std::string& value, int max_len, bool chop)
{
    int result = 0;
    if (shorten_early(value, max_len, &result)) return result;
    std::string work = drop_font_controls_before_digits(value);
    if (fits(work, max_len)) {
        value = work;
        return 0;
    }
    if (debug_on()) {
        print_debug_message("<INFO> - string too long - '%s', len = %d, max_len = %d\n",
                            work.c_str(), len_of(work), max_len);
    }
    work = drop_repeated_fonts(work);
    if (!fits(work, max_len)) {
        std::string out;
        const int leading = remove_leading_controls(work, max_len, out);
        if (leading != 0) {
            debug_change("<INFO> - Leading cntrl chars removed\n", Change_Lines::OLD_NEW, work,
                         out);
            if (fits(out, max_len)) {
                value = out;
                return leading;
            }
            work = out;
        }
    }
    if (chop && !fits(work, max_len)) chop_working_copy(title, work, max_len);
    value = work;
    return 0;
}

} // namespace

int shorten_attr_value(const char* title, std::string& value, int max_len, bool chop)
{
    if (max_len <= NX_ATTR_LEN_NO_LIMIT || fits(value, max_len)) return 0;
    warn_unbalanced(value);
    if (value.find(CONTROL_START) == std::string::npos) {
        return shorten_plain_value(title, value, max_len, chop);
    }
    return shorten_controlled_value(title, value, max_len, chop);
}

int remove_cosmetic_controls(const std::string& text, int max_len, std::string& out)
{
    std::string cut = text;
    while (!cut.empty() && cut.back() == CONTROL_END) {
        const size_t open = cut.rfind(CONTROL_START);
        if (open == std::string::npos) break;
        cut.resize(open);
    }
    if (fits(cut, max_len)) {
        out = cut;
        return 1;
    }
    std::string copy;
    int removed = 0;
    size_t i = 0;
    while (i < cut.size()) {
        const bool cosmetic = cut[i] == CONTROL_START && i + 1 < cut.size() &&
                              (cut[i + 1] == 'C' || cut[i + 1] == 'G');
        const size_t close = cosmetic ? cut.find(CONTROL_END, i) : std::string::npos;
        if (close == std::string::npos) {
            copy += cut[i++];
            continue;
        }
        ++removed;
        i = close + 1;
    }
    if (removed != 0) out = copy;
    return removed;
}

int consolidate_font_controls(const std::string& text, std::string& out)
{
    std::string copy;
    int changed = 0;
    size_t i = 0;
    while (i < text.size()) {
        const bool dropped_font = is_font_control_at(text, i) && i + 2 < text.size() &&
                                  (text[i + 2] == '2' || text[i + 2] == '3');
        if (!dropped_font) {
            copy += text[i++];
            continue;
        }
        if (debug_on()) {
            print_debug_message("<INFO> - ignoring font change to font id '%d'\n",
                                text[i + 2] - '0');
        }
        copy += "<F";
        // The whole number goes: <F23> selects font 2, and must not turn into font 3.
        i += 2;
        while (i < text.size() && is_digit(text[i])) ++i;
        changed = 1;
    }
    if (changed != 0) out = copy;
    return changed;
}

namespace {

// After the '>' at close: true when only digit-like characters follow up to a '<' (at least
// one of them) or the text's end; *resume is the first digit-like character.
bool only_digits_follow(const std::string& text, size_t close, size_t* resume)
{
    const size_t start = close + 1;
    *resume = start;
    if (start < text.size() && text[start] == CONTROL_START) return false;
    for (size_t j = start; j < text.size(); ++j) {
        const char c = text[j];
        if (c == CONTROL_START) return true;
        if (!is_digit_like(c)) {
            if (debug_on()) {
                print_debug_message("<INFO> - non-digit '%c' at pos %d in str '%s'\n", c,
                                    static_cast<int>(j), text.c_str());
            }
            return false;
        }
        if (debug_on()) {
            print_debug_message("<INFO> - char '%c' at pos %d in str '%s'\n", c,
                                static_cast<int>(j), text.c_str());
            print_debug_message("<INFO> - start = %d, ipos = %d\n", static_cast<int>(start),
                                static_cast<int>(j));
        }
    }
    return true;
}

} // namespace

bool is_font_control_required(const std::string& text, size_t& pos)
{
    if (debug_on()) {
        print_debug_message("<INFO> - '<' at Pos %d, ipos = %d, str = '%s'\n",
                            static_cast<int>(pos), static_cast<int>(pos), text.c_str());
    }
    if (!is_font_control_at(text, pos)) return true;
    const size_t close = text.find(CONTROL_END, pos);
    size_t resume = pos;
    const bool required = close == std::string::npos || !only_digits_follow(text, close, &resume);
    if (!required) pos = resume;
    if (debug_on()) {
        print_debug_message("<INFO> - is_req = %d, ipos = %d\n", required ? 1 : 0,
                            static_cast<int>(pos));
    }
    return required;
}

int remove_leading_controls(const std::string& text, int max_len, std::string& out)
{
    if (max_len > NX_ATTR_SHORT_FIELD_MAX || text.empty() || text[0] != CONTROL_START) return 0;
    std::string copy;
    int removed = 0;
    size_t i = 0;
    while (i < text.size()) {
        const size_t close =
            text[i] == CONTROL_START ? text.find(CONTROL_END, i) : std::string::npos;
        if (close == std::string::npos) {
            copy += text[i++];
            continue;
        }
        ++removed;
        i = close + 1;
    }
    if (removed != 0) out = copy;
    return removed;
}

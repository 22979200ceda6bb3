// The splits of title-block values: a sequence value into revision, status and sequence, a date
// value into its date in ISO form and the name written after it.
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <new>
#include <string_view>

#include "nx/write/master_model/title_block_attrs.h"
#include "nx/write/settings/nx_write_environment.h"
#include "runtime/messages.h"

namespace {

constexpr char CONTROL_START = '<';
constexpr char CONTROL_END = '>';
constexpr char BLANK = ' ';

// The status words, searched in this order.
const char* const status_words[] = {"RELEASED", "WORKING", "REQUEST"};
constexpr const char* REVISION_MARK = "REV";
// SEQUENCE takes the first digit and at most this many digits in all.
constexpr size_t SEQUENCE_DIGITS_MAX = 2;

// Date separators, in the order the conversion prefers them.
constexpr const char* DATE_SEPARATORS = "-/,.";
constexpr int DATE_SEPARATOR_KINDS = 4;
enum Separator_Kind { DASH, SLASH, COMMA, DOT };
constexpr int DATE_SEPARATORS_NEEDED = 2;
constexpr int DATE_PARTS = 3;
constexpr int DAY_MIN = 1;
constexpr int DAY_MAX = 31;
constexpr int MONTH_MIN = 1;
constexpr int MONTH_MAX = 12;
// Two-digit years below this are in the 2000s, the others in the 1900s; a year from the full
// century on is taken as written.
constexpr int YEAR_PIVOT = 60;
constexpr int CENTURY_19 = 1900;
constexpr int CENTURY_20 = 2000;
constexpr int TM_YEAR_BASE = 1900;
// "%Y-%m-%d" and its end: a year of more than four digits does not fit.
constexpr size_t DATE_TEXT_BUFSIZE = 11;
// A date part longer than this is no number of a date.
constexpr size_t DATE_PART_DIGITS_MAX = 9;

bool debug_on()
{
    return nx_write_environment.debug;
}

bool is_digit(char c)
{
    return c >= '0' && c <= '9';
}

bool is_letter(char c)
{
    return std::isalpha(static_cast<unsigned char>(c)) != 0;
}

// --- Sequence split.

// Upper case, '.' and ',' as blanks.
std::string sequence_copy(const char* value)
{
    std::string copy = value;
    for (char& c : copy) {
        if (c == '.' || c == ',') c = BLANK;
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return copy;
}

bool extract_sequence(const std::string& copy, std::string* sequence)
{
    const size_t first = copy.find_first_of("0123456789");
    if (first == std::string::npos) {
        print_info_message("<INFO> - Error - no digit in string - can't extract REVISION\n");
        return false;
    }
    size_t end = first + 1;
    while (end < copy.size() && end - first < SEQUENCE_DIGITS_MAX && is_digit(copy[end])) ++end;
    *sequence = copy.substr(first, end - first);
    if (debug_on()) print_info_message("<INFO> - Extracted SEQUENCE = '%s'\n", sequence->c_str());
    return true;
}

// The first status word found, taken out of the copy.
bool extract_status(std::string* copy, std::string* status)
{
    for (const char* word : status_words) {
        const size_t at = copy->find(word);
        if (at == std::string::npos) continue;
        *status = word;
        copy->erase(at, std::strlen(word));
        if (debug_on()) print_info_message("<INFO> - Extracted STATUS = '%s'\n", word);
        return true;
    }
    print_error_message("<ERROR> - Error - no STATUS in string '%s'\n", copy->c_str());
    return false;
}

bool extract_revision(const std::string& copy, std::string* revision)
{
    const size_t mark = copy.find(REVISION_MARK);
    if (mark == std::string::npos) return false;
    for (size_t i = mark + std::strlen(REVISION_MARK); i < copy.size(); ++i) {
        if (!is_letter(copy[i])) continue;
        *revision = std::string(1, copy[i]);
        if (debug_on()) print_info_message("<INFO> - Extracted Rev = '%s'\n", revision->c_str());
        return true;
    }
    return false;
}

// --- Date split.

struct Control_Counts {
    int starts = 0;
    int ends = 0;
};

Control_Counts count_controls(const std::string& value)
{
    Control_Counts n;
    for (char c : value) {
        n.starts += c == CONTROL_START;
        n.ends += c == CONTROL_END;
    }
    return n;
}

// Every closed sequence from '<' to the next '>' left out.
std::string without_controls(const std::string& value)
{
    std::string out;
    for (size_t i = 0; i < value.size(); ++i) {
        const size_t close =
            value[i] == CONTROL_START ? value.find(CONTROL_END, i + 1) : std::string::npos;
        if (close == std::string::npos) {
            out += value[i];
            continue;
        }
        i = close;
    }
    return out;
}

// False (no pair at all) when the controls do not pair up; *value without them otherwise.
bool strip_date_controls(std::string* value)
{
    if (value->find_first_of("<>") == std::string::npos) return true;
    print_warn_message("<INFO> - Warning - control characters in DATE string '%s'\n",
                       value->c_str());
    const Control_Counts n = count_controls(*value);
    if (n.starts != n.ends) {
        print_warn_message("<INFO> - Warning - Mis-match between No. of start (%d) and end (%d) "
                           "control characters\n",
                           n.starts, n.ends);
        return false;
    }
    *value = without_controls(*value);
    print_info_message("<INFO> - control characters removed from date - now '%s'\n",
                       value->c_str());
    return true;
}

// The name written after the date: only when a letter comes after a blank, neither of them at
// the start.
bool cut_trailing_name(std::string* value, std::string* name)
{
    size_t letter = 0;
    while (letter < value->size() && !is_letter((*value)[letter])) ++letter;
    if (letter == value->size() || letter == 0) return false;
    const size_t blank = value->rfind(BLANK, letter);
    if (blank == std::string::npos || blank == 0) return false;
    *name = split_trailing_word(value);
    while (!value->empty() && value->back() == BLANK) value->pop_back();
    return true;
}

const char* name_title(const char* title)
{
    if (std::strcmp(title, NX_TITLE_DRAWN_DATE) == 0) return NX_TITLE_DRAWN_BY;
    if (std::strcmp(title, NX_TITLE_CHECKED_DATE) == 0) return NX_TITLE_CHECKED_BY;
    return NX_TITLE_APPROVED_BY;
}

struct Separator_Counts {
    int of_kind[DATE_SEPARATOR_KINDS] = {};
    int non_digit = 0;
};

Separator_Counts count_separators(const std::string& value)
{
    Separator_Counts n;
    for (char c : value) {
        const char* kind = c != '\0' ? std::strchr(DATE_SEPARATORS, c) : nullptr;
        if (kind != nullptr)
            ++n.of_kind[kind - DATE_SEPARATORS];
        else if (!is_digit(c) && c != BLANK)
            ++n.non_digit;
    }
    return n;
}

// Digits, blanks and one separator kind, exactly twice (no other kind).
bool is_date_text(const std::string& value)
{
    const Separator_Counts n = count_separators(value);
    int kinds = 0, twice = 0;
    for (int k : n.of_kind) {
        kinds += k > 0;
        twice += k == DATE_SEPARATORS_NEEDED;
    }
    if (n.non_digit == 0 && kinds == 1 && twice == 1) return true;
    print_error_message("<INFO> - Error - invalid date format '%s'\n", value.c_str());
    if (debug_on())
        print_error_message(" len = %d, nslash = %d, ndash = %d, ncomma = %d, ndot = %d, "
                            "non_digit = %d\n",
                            static_cast<int>(value.size()), n.of_kind[SLASH], n.of_kind[DASH],
                            n.of_kind[COMMA], n.of_kind[DOT], n.non_digit);
    return false;
}

struct Date_Parts {
    std::string text[DATE_PARTS]; // as written, in the order of the date
};

// The three parts between the separators of the text (blanks removed).
Date_Parts date_parts(const std::string& compact)
{
    const size_t kind = std::string_view(DATE_SEPARATORS).find_first_of(compact);
    const char separator =
        DATE_SEPARATORS[kind == std::string_view::npos ? static_cast<size_t>(DOT) : kind];
    Date_Parts parts;
    size_t start = 0;
    for (int k = 0; k < DATE_PARTS; ++k) {
        const size_t end = k + 1 < DATE_PARTS ? compact.find(separator, start) : compact.size();
        if (end == std::string::npos) break;
        parts.text[k] = compact.substr(start, end - start);
        start = end + 1;
    }
    return parts;
}

bool part_number(const std::string& text, int* number)
{
    if (text.empty() || text.size() > DATE_PART_DIGITS_MAX) return false;
    for (char c : text)
        if (!is_digit(c)) return false;
    *number = std::atoi(text.c_str());
    return true;
}

struct Date {
    int day = 0, month = 0, year = 0;
};

// The parts in the order day, month, year (or year, month, day); false with the error line when
// one of them is missing.
bool read_parts(const Date_Parts& parts, bool year_first, const std::string& compact, Date* date)
{
    const std::string& day = parts.text[year_first ? 2 : 0];
    const std::string& year = parts.text[year_first ? 0 : 2];
    if (part_number(day, &date->day) && part_number(parts.text[1], &date->month) &&
        part_number(year, &date->year))
        return true;
    print_error_message("<INFO> - Error - Unable to extract day/month/year from date string '%s'\n",
                        compact.c_str());
    if (debug_on())
        print_error_message("day = '%s, mon = '%s', year = '%s'\n", day.c_str(),
                            parts.text[1].c_str(), year.c_str());
    return false;
}

bool valid_day(const Date_Parts& parts, bool year_first, const std::string& compact,
               const Date& date)
{
    if (date.day >= DAY_MIN && date.day <= DAY_MAX) return true;
    print_error_message("<INFO> - Error - extracting valid day ('%s'?) from date '%s'\n",
                        parts.text[year_first ? 2 : 0].c_str(), compact.c_str());
    return false;
}

// Day, month, year; with a day out of range, year, month, day.
bool read_date(const std::string& compact, Date* date)
{
    const Date_Parts parts = date_parts(compact);
    if (!read_parts(parts, false, compact, date)) return false;
    if (valid_day(parts, false, compact, *date)) return true;
    print_error_message("<INFO> -       - re-trying with alternate date format (YYMMDD)\n");
    return read_parts(parts, true, compact, date) && valid_day(parts, true, compact, *date);
}

int full_year(int year)
{
    if (year >= CENTURY_19) return year;
    return year < YEAR_PIVOT ? CENTURY_20 + year : CENTURY_19 + year;
}

bool is_leap(int year)
{
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int days_in_month(int month, int year)
{
    static const int days[MONTH_MAX] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && is_leap(year) ? 29 : days[month - 1];
}

// The date as "%Y-%m-%d"; strftime's count (0: no text) for a month or day that is no date's.
size_t format_date(const Date& date, char text[DATE_TEXT_BUFSIZE])
{
    text[0] = '\0';
    if (date.month < MONTH_MIN || date.month > MONTH_MAX) return 0;
    if (date.day > days_in_month(date.month, date.year)) return 0;
    std::tm tm{};
    tm.tm_mday = date.day;
    tm.tm_mon = date.month - 1;
    tm.tm_year = date.year - TM_YEAR_BASE;
    return std::strftime(text, DATE_TEXT_BUFSIZE, "%Y-%m-%d", &tm);
}

// The value as an ISO date into *iso; false (the text stays) when it is none.
bool convert_date(const std::string& value, std::string* iso)
{
    if (!is_date_text(value)) return false;
    std::string compact;
    for (char c : value)
        if (c != BLANK) compact += c;
    Date date;
    if (!read_date(compact, &date)) return false;
    date.year = full_year(date.year);
    if (debug_on())
        print_debug_message("<INFO> - date '%s => iday = '%d, imon = '%d', iyear = '%d'\n",
                            compact.c_str(), date.day, date.month, date.year);
    char text[DATE_TEXT_BUFSIZE];
    const size_t written = format_date(date, text);
    if (written == 0) {
        print_error_message("<INFO> - Error %d from strftime - date conversion aborted\n",
                            static_cast<int>(written));
        return false;
    }
    *iso = text;
    print_info_message("<INFO> Date converted '%s' to '%s'\n", value.c_str(), text);
    return true;
}

std::string date_value(const std::string& value)
{
    return value.substr(0, NX_DATE_ATTR_VALUE_MAX);
}

} // namespace

std::string split_trailing_word(std::string* text)
{
    while (!text->empty() && text->back() == BLANK) text->pop_back();
    const size_t blank = text->rfind(BLANK);
    const size_t start = blank == std::string::npos ? 0 : blank + 1;
    std::string word = text->substr(start);
    text->erase(start);
    return word;
}

std::vector<Attr_Pair> split_sequence_attr(const char* value)
{
    if (value == nullptr) return {};
    std::string copy = sequence_copy(value);
    std::string sequence, status, revision;
    const bool got_sequence = extract_sequence(copy, &sequence);
    const bool got_status = extract_status(&copy, &status);
    const bool got_revision = extract_revision(copy, &revision);
    if (!got_sequence || !got_status || !got_revision)
        print_info_message("<INFO> - Error splitting JX_CDF_SEQUENCE value '%s'\n", value);
    std::vector<Attr_Pair> pairs;
    try {
        if (got_revision) pairs.push_back({NX_TITLE_REVISION, revision});
        if (got_status) pairs.push_back({NX_TITLE_STATUS, status});
        if (got_sequence) pairs.push_back({NX_TITLE_SEQUENCE, sequence});
    } catch (const std::bad_alloc&) {
        print_error_message("Error malloc'ing split attr values\n");
        return {};
    }
    return pairs;
}

int split_date_attr(const char* title, const char* value, std::vector<Attr_Pair>* pairs)
{
    pairs->clear();
    if (title == nullptr || value == nullptr) return -1;
    std::string text = value;
    if (!strip_date_controls(&text)) return -1;
    std::string name;
    const bool named = cut_trailing_name(&text, &name);
    std::string date = text;
    convert_date(text, &date);
    try {
        pairs->push_back({std::string(title) + NX_DATE_TITLE_SUFFIX, date_value(date)});
        pairs->push_back({title, date_value(date)});
        if (named) pairs->push_back({name_title(title), date_value(name)});
    } catch (const std::bad_alloc&) {
        pairs->clear();
        print_error_message("Error malloc'ing split date attr values\n");
    }
    return 0;
}

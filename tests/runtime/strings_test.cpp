/*
 * Pins down the exact results of the text helpers: formatting, number ranges, searching, in-place
 * edits, allocation, encoding, environment references, sorting and splitting. Many tests run a
 * table of inputs through one helper, and the functions at the top turn flags, lists and variadic
 * calls into values that can be compared. Where a helper hands over allocated text the test frees
 * it; other results are only read. The time and environment tests change process-wide state and
 * undo their own changes before they end.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>
#include <vector>

#include "runtime/containers.h"
#include "runtime/messages.h"
#include "runtime/strings.h"
#include "tests/support/scratch_dir.h"

namespace {

// Returns the flagged indices in rising order. The flags start at 9, so an entry that
// parse_number_ranges fails to clear shows up as an extra number.
std::vector<int> flagged(const char* text, int count = 12)
{
    std::vector<int> flags(count, 9);
    parse_number_ranges(text, count, flags.data());
    std::vector<int> set;
    for (int i = 0; i < count; ++i)
        if (flags[i]) set.push_back(i);
    return set;
}

std::vector<std::string> entries(const Generic_Char_Linked_List& list)
{
    std::vector<std::string> out;
    for (int32_t i = 0; i < list.getCount(); ++i)
        out.push_back(list.getAt(static_cast<uint32_t>(i)));
    return out;
}

std::string formatted(const char* format, ...) QUILLON_PRINTF(1, 2);
// format_text_va takes a va_list, so this wrapper lets the tests pass plain arguments.
std::string formatted(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    std::string text = format_text_va(format, args);
    va_end(args);
    return text;
}

} // namespace

TEST(FormatText, WholeTextOfAnyLength)
{
    EXPECT_EQ(formatted("face %d colour %s\n", 12, "red"), "face 12 colour red\n");
    EXPECT_EQ(formatted("%s", ""), "");
    // Longer than any fixed line buffer: nothing is cut and nothing follows the text.
    const std::string wide(5000, 'x');
    const std::string text = formatted("<%s>%d", wide.c_str(), 7);
    // 5000 letters, two angle brackets and one digit make 5003.
    EXPECT_EQ(text.size(), 5003u);
    EXPECT_EQ(text, "<" + wide + ">7");
}

TEST(NumberRanges, FlagsEveryNamedNumber)
{
    struct Case {
        const char* text;
        std::vector<int> expected;
    } cases[] = {
        {"1,3-5 7", {1, 3, 4, 5, 7}},
        {"2 - 4", {2, 3, 4}},
        {"1 3", {1, 3}}, // a blank before a number, not a range sign
        {"5-3", {}},
        {"3-", {3}},
        {"x7y", {7}},
        {"0,11,12,40", {0, 11}}, // numbers at or above the count are ignored
        {"-2", {2}},             // a '-' before a number is no sign
        {"", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(flagged(c.text), c.expected) << c.text;
}

TEST(Substrings, FindSubstringKeepsItsOffByOneAndNoRestart)
{
    // The result is one less than the zero-based position: "cd" starts at 2 in "abcdef" and gives
    // 1. A match at 0 therefore looks like no match, and only text_contains tells the two apart.
    struct Case {
        const char* text;
        const char* pattern;
        int find;
        int contains;
    } cases[] = {
        {"abcdef", "cd", 1, 1}, {"abc", "ab", -1, 1}, // occurrence at position 0 also gives -1
        {"aaab", "aab", -1, 1},                       // the failed partial match is not retried
        {"ab", "abc", -1, 0},   {"abc", "x", -1, 0},  {nullptr, "a", -1, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(find_substring(c.text, c.pattern), c.find) << (c.text ? c.text : "null");
        EXPECT_EQ(text_contains(c.text, c.pattern), c.contains) << (c.text ? c.text : "null");
    }
    EXPECT_EQ(static_cast<uint32_t>(find_substring("abc", "x")), 4294967295u);
}

TEST(TextTests, EndsStartsAndNumbers)
{
    // A text does not count as ending with itself; the suffix must be shorter. The last argument
    // set to 1 makes the comparison case-sensitive.
    EXPECT_EQ(text_ends_with("abc", "abc", 1), 0);
    EXPECT_EQ(text_ends_with("file.PRT", ".prt", 0), 1);
    EXPECT_EQ(text_ends_with("file.PRT", ".prt", 1), 0);
    EXPECT_EQ(text_starts_with("Hello", "he", 0), 1);
    EXPECT_EQ(text_starts_with("Hello", "he", 1), 0);
    EXPECT_EQ(text_equal_nocase("MiXed", "mixED"), 1);
    EXPECT_EQ(text_equal_nocase("abc", "abcd"), 0);
    // Numbers are counted from 0, so index 1 skips 12 and finds 345, and -1 means there is no such
    // number.
    EXPECT_EQ(nth_number_in_text("a12b345", 1), 345);
    EXPECT_EQ(nth_number_in_text("a12b345", 2), -1);
    EXPECT_EQ(nth_number_in_text("", 0), -1);
    // A minus sign passes as numeric, but a decimal point does not.
    EXPECT_EQ(has_non_numeric_char("12-3"), 0);
    EXPECT_EQ(has_non_numeric_char("12.3"), 1);
    EXPECT_EQ(is_all_digits(""), 1);
    EXPECT_EQ(is_all_digits("12a"), 0);
}

TEST(TextEdits, InPlaceChanges)
{
    // The last byte lies outside ASCII and must come through unchanged.
    char upper[] = "ab-Cz\xe9";
    str_to_upper(upper);
    EXPECT_STREQ(upper, "AB-CZ\xe9");
    // Only blanks are trimmed, so the cut stops at the tab and the blank before it survives.
    char blanks[] = "name \t  ";
    trim_trailing_blanks(blanks);
    EXPECT_STREQ(blanks, "name \t");
    // The literal is split because a hex escape would otherwise take the following c as another
    // digit. Byte 0x7f stays while 0x80 goes.
    char controls[] = "a\tb\x7f\x80"
                      "c\n";
    text_remove_control_chars(controls);
    EXPECT_STREQ(controls, "ab\x7f"
                           "c");
    char quoted[] = "\"x y\"";
    strip_quotes(quoted);
    EXPECT_STREQ(quoted, "x y");
    char one_quote[] = "\"";
    strip_quotes(one_quote);
    EXPECT_STREQ(one_quote, "\"");

    // Offsets count from 0: field 1 starts at 3 and takes four characters, DEFG. Field 2 asks for
    // five from 8, where two are left.
    char record[] = "ABCDEFGHIJ";
    int offsets[] = {0, 3, 8};
    int lengths[] = {2, 4, 5};
    char field[16] = "old";
    extract_field(1, offsets, lengths, record, field);
    EXPECT_STREQ(field, "DEFG");
    extract_field(2, offsets, lengths, record, field);
    EXPECT_STREQ(field, "IJ"); // stops at the end of the record
}

TEST(TextAllocations, ReplaceAndAppend)
{
    // The helper may replace the pointer, so it gets its address and heap memory. Only the part
    // after the last dot changes.
    char* ext = strdup("part.old.model");
    EXPECT_EQ(replace_extension(&ext, "kvn"), 1);
    EXPECT_STREQ(ext, "part.old.kvn");
    free(ext);

    // Inserted text is not searched again; otherwise a replacement containing the old text would
    // never finish.
    char* replaced = text_replace_all("a-b-c", "-", "--");
    EXPECT_STREQ(replaced, "a--b--c");
    free(replaced);
    // Null means that nothing was replaced, so the caller has to go on using its own text.
    EXPECT_EQ(text_replace_all("abc", "x", "y"), nullptr);
    EXPECT_EQ(text_replace_all("ab", "ab", "y"), nullptr); // old not shorter than the text
    char* removed = text_replace_all("xaxbx", "x", "");
    EXPECT_STREQ(removed, "ab");
    free(removed);

    char* suffix = replace_suffix("model.prt", ".prt", "_asm.prt");
    EXPECT_STREQ(suffix, "model_asm.prt");
    free(suffix);
    EXPECT_EQ(replace_suffix("model.PRT", ".prt", "x"), nullptr);

    char* grown = strdup("ab");
    EXPECT_EQ(text_append_alloc(&grown, "cd"), 1);
    EXPECT_STREQ(grown, "abcd");
    // Appending nothing returns 0 and leaves the text with the caller, who still frees it.
    EXPECT_EQ(text_append_alloc(&grown, ""), 0);
    free(grown);
}

TEST(TextBuffers, ConcatAndSubstringLine)
{
    // The arguments are text, prefix and suffix. A null suffix is skipped, but a null text gives
    // null.
    EXPECT_STREQ(text_concat3("mid", "<", nullptr), "<mid");
    EXPECT_EQ(text_concat3(nullptr, "<", ">"), nullptr);
    // Takes three characters from position 2 and adds a newline; the default text comes back
    // without one.
    EXPECT_STREQ(substring_line("abcdef", 2, 3, "d"), "cde\n");
    EXPECT_STREQ(substring_line("abcdef", 5, 3, "dflt"), "dflt"); // start + 1 >= length
    EXPECT_STREQ(substring_line(nullptr, 0, 3, nullptr), "");
}

TEST(TextBuffers, WideToNarrowIsSizedForUtf8)
{
    // Two-byte sizing would overflow on these: 3 and 4 bytes per character.
    const wchar_t wide[] = {L'a', 0x20AC, 0x1F600, 0x20AC, 0x1F600, 0};
    // The five characters take 1 + 3 + 4 + 3 + 4 = 15 bytes.
    EXPECT_STREQ(wide_to_narrow(wide), "a\xE2\x82\xAC\xF0\x9F\x98\x80\xE2\x82\xAC\xF0\x9F\x98\x80");
    EXPECT_STREQ(wide_to_narrow(L""), "");
}

TEST(TextBuffers, WideToNarrowForms)
{
    // The values sit on the edges of the one, two, three and four byte forms. For 0xE9 the upper
    // bits give 0xC0 + 3 = 0xC3 and the lower six give 0x80 + 0x29 = 0xA9.
    struct Case {
        wchar_t character;
        const char* expected;
    } cases[] = {
        {0x7F, "\x7F"},
        {0xE9, "\xC3\xA9"},
        {0x7FF, "\xDF\xBF"},
        {0xFFFF, "\xEF\xBF\xBF"},
        {0x10FFFF, "\xF4\x8F\xBF\xBF"},
        {0xD800, "?"},   // a lone surrogate has no UTF-8 form
        {0x110000, "?"}, // beyond Unicode
    };
    for (const Case& c : cases) {
        const wchar_t wide[] = {c.character, 0};
        EXPECT_STREQ(wide_to_narrow(wide), c.expected) << (unsigned)c.character;
    }
    EXPECT_EQ(wide_to_narrow(nullptr), nullptr);
}

TEST(TimeNow, WrittenOnTheInfoChannel)
{
    reset_progress_log_switches();
    char name[] = "/tmp/quillon_time_XXXXXX";
    // mkstemp leaves the file open; only the name is needed, since fopen opens it again.
    close(mkstemp(name));
    progress_log.progress_file = fopen(name, "w");
    print_time_now();
    // Closing flushes the buffered line, so it must come before the file is read. The global
    // pointer is then cleared because it would refer to a closed stream.
    fclose(progress_log.progress_file);
    progress_log.progress_file = nullptr;
    EXPECT_THAT(quillon_test::read_file(name),
                ::testing::MatchesRegex("  [A-Z][a-z]{2} [A-Z][a-z]{2} [ 1-3][0-9] "
                                        "[0-2][0-9]:[0-5][0-9]:[0-6][0-9] [0-9]{4}\n"));
    unlink(name);
}

TEST(Environment, PercentReferences)
{
    setenv("QTEST_HOME", "/home/q", 1);
    unsetenv("QTEST_MISSING");
    EXPECT_STREQ(getenv_percent("%QTEST_HOME%"), "/home/q");
    EXPECT_STREQ(getenv_percent("QTEST_HOME"), "/home/q");
    EXPECT_EQ(getenv_percent("%QTEST_MISSING%"), nullptr);
    EXPECT_STREQ(expand_env_refs("%QTEST_HOME%/bin"), "/home/q/bin");
    EXPECT_STREQ(expand_env_refs("a %QTEST_MISSING% b"), "a %QTEST_MISSING% b");
    EXPECT_STREQ(expand_env_refs("50% of %QTEST_HOME%"), "50% of /home/q"); // a blank abandons "% "
    EXPECT_STREQ(expand_env_refs("x%QTEST_HOME"), "x%QTEST_HOME");          // still open at the end
    // An empty text gives null rather than an empty result, so callers have to check for it.
    EXPECT_EQ(expand_env_refs(""), nullptr);
    unsetenv("QTEST_HOME");
}

TEST(Sorting, BubbleSortsCarryTexts)
{
    double values[] = {3.5, -1, 2, 2};
    sort_doubles(values, 4);
    EXPECT_EQ(std::vector<double>(values, values + 4), (std::vector<double>{-1, 2, 2, 3.5}));

    // Each text moves with its key, and a null text moves like any other: 30 goes last and takes
    // "thirty" along.
    int32_t keys[] = {30, 10, 20};
    char* texts[] = {strdup("thirty"), nullptr, strdup("twenty")};
    sort_ints_with_texts(keys, texts, 3);
    EXPECT_EQ(keys[0], 10);
    EXPECT_EQ(texts[0], nullptr);
    EXPECT_STREQ(texts[1], "twenty");
    EXPECT_STREQ(texts[2], "thirty");
    for (char* t : texts) free(t);
}

TEST(Splitting, FieldRulesPerHelper)
{
    // One list serves all the helpers, so leftovers show which of them clear it first and which
    // append.
    Generic_Char_Linked_List list;
    split_at_char_keep_empty("a,,b", &list, ',');
    EXPECT_EQ(entries(list), (std::vector<std::string>{"a", "", "b"}));
    // The leading separator yields an empty entry, but the trailing one adds nothing.
    split_at_char_keep_empty(",a,", &list, ',');
    EXPECT_EQ(entries(list), (std::vector<std::string>{"", "a"}));

    list.clear();
    split_at_char_append("a,", &list, ',');
    EXPECT_EQ(entries(list), (std::vector<std::string>{"a", ""}));
    split_at_char_append("", &list, ','); // appends, does not clear
    EXPECT_EQ(entries(list), (std::vector<std::string>{"a", "", ""}));

    // Empty fields are dropped and so is the control character, which turns "y\x01z" into "yz".
    split_at_char("x;;y\x01z;", &list, ';');
    EXPECT_EQ(entries(list), (std::vector<std::string>{"x", "yz"}));

    list.clear();
    split_at_char_append_raw("p\tq;", &list, ';');
    EXPECT_EQ(entries(list), (std::vector<std::string>{"p\tq", ""}));

    // Blanks inside quotes do not split, and the quotes stay part of the word.
    split_words_quoted("one \"two three\"  four", &list);
    EXPECT_EQ(entries(list), (std::vector<std::string>{"one", "\"two three\"", "four"}));

    // Only the newline splits: the carriage return stays and the empty line is dropped.
    split_lines("l1\r\n\nl2", &list);
    EXPECT_EQ(entries(list), (std::vector<std::string>{"l1\r", "l2"}));

    // A null text still clears the list.
    split_at_char(nullptr, &list, ',');
    EXPECT_EQ(list.getCount(), 0);

    list.append("old");
    split_to_char_linked_list("1.5,,2\x7f,", &list, ','); // clears first; empty runs add nothing
    EXPECT_EQ(entries(list), (std::vector<std::string>{"1.5", "2"}));
}

TEST(TextEdits, SmallInPlaceHelpers)
{
    // Lambdas without captures convert to plain function pointers, so helpers with extra arguments
    // fit the same table.
    struct Case {
        void (*edit)(char*);
        const char* text;
        const char* expected;
    } cases[] = {
        {[](char* t) { text_remove_char(t, '-'); }, "a-b--c-", "abc"},
        {[](char* t) { text_replace_char(t, '\\', '/'); }, "c:\\d\\e", "c:/d/e"},
        {[](char* t) { strip_extension(t); }, "a.b.prt", "a.b"},
        {[](char* t) { strip_extension(t); }, "noext", "noext"},
        {[](char* t) { str_to_lower(t); }, "MiX-9", "mix-9"},
    };
    for (const Case& c : cases) {
        // The edits write in place and string literals must not be modified, so each case works on
        // a copy.
        char buffer[32];
        strcpy(buffer, c.text);
        c.edit(buffer);
        EXPECT_STREQ(buffer, c.expected) << c.text;
    }
    // Room for ten more characters is asked for, and the ten digits plus the terminator use it up.
    char* room = text_dup_with_room("ab", 10);
    strcat(room, "0123456789"); // the extra bytes are usable
    EXPECT_STREQ(room, "ab0123456789");
    free(room);
    EXPECT_EQ(text_dup_with_room(nullptr, 4), nullptr);

    char* texts[] = {strdup("x"), nullptr};
    swap_text_entries(texts, 0, 1);
    EXPECT_EQ(texts[0], nullptr);
    EXPECT_STREQ(texts[1], "x");
    // After the swap the allocated text belongs to entry 1, so only that one is freed.
    free(texts[1]);
}

TEST(Environment, OverlongReferenceIsCopiedAsWritten)
{
    // A name of 255 characters is too long to be looked up even though the variable is set, while
    // one of 253 is still replaced.
    std::string name(255, 'Q');
    setenv(name.c_str(), "value", 1);
    std::string text = "%" + name + "%";
    EXPECT_EQ(std::string(expand_env_refs(text.c_str())), text);
    std::string short_name(253, 'R');
    setenv(short_name.c_str(), "v", 1);
    EXPECT_STREQ(expand_env_refs(("<%" + short_name + "%>").c_str()), "<v>");
    unsetenv(name.c_str());
    unsetenv(short_name.c_str());
}

// Words between blanks keep where they start: runs of blanks, blanks at either end, a tab kept
// inside its word.
TEST(BlankWords, EachWordWithItsStart)
{
    // Starts count from 0: in "ON LAY 1 5-7" the words begin at 0, 3, 7 and 9.
    struct Case {
        const char* line;
        std::vector<std::pair<std::string, size_t>> words;
    };
    const Case cases[] = {
        {"", {}},
        {"   ", {}},
        {"ON LAY 1 5-7", {{"ON", 0}, {"LAY", 3}, {"1", 7}, {"5-7", 9}}},
        {"  OFF  DRAW\tX  ", {{"OFF", 2}, {"DRAW\tX", 7}}},
    };
    for (const Case& c : cases) {
        std::vector<std::pair<std::string, size_t>> got;
        for (const Line_Word& w : split_blank_words(c.line)) got.emplace_back(w.text, w.start);
        EXPECT_EQ(got, c.words) << c.line;
    }
}

namespace {

struct Real_Name_Case {
    const char* name;
    int expected;
};

} // namespace

TEST(RealDetailName, GeneratedFormsAreNotReal)
{
    // A name is generated when it is a # followed by nothing but digits, or by nothing at all.
    // "#12a" fails on its letter, " #1" on the leading blank and "##1" on the second #.
    const Real_Name_Case cases[] = {{nullptr, 0}, {"", 0},     {"#", 0},
                                    {"#123", 0},  {"#12a", 1}, {"bracket", 1},
                                    {"1#2", 1},   {" #1", 1},  {"##1", 1}};
    for (const Real_Name_Case& c : cases)
        EXPECT_EQ(is_real_detail_name(c.name), c.expected) << (c.name ? c.name : "(null)");
}

// Character codes: UTF-8 to unicode, ZID codes to unicode and to built-in font markup, and the
// code lists.
#include "addin/pmi/fonts/char_codes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/addin/pmi/pmi_fixtures.h"

using quillon_test::Progress_Capture;

// Each lead byte gives its low bits and each following byte six more. C2 B0 is 2 * 64 + 48 = 176,
// and E2 8C 80 is 2 * 4096 + 12 * 64 + 0 = 8960. The result has sixteen bits, so 0x1F600 keeps
// 0xF600 = 62976.
TEST(Utf8, SequencesDecodeToTheLowSixteenBits)
{
    struct Case {
        std::vector<unsigned char> bytes;
        int code;
    } cases[] = {
        {{0x41}, 65},
        {{0xC2, 0xB0}, 176},               // degree sign
        {{0xE2, 0x8C, 0x80}, 8960},        // diameter sign
        {{0xE2, 0x96, 0xA1}, 9633},        // unfilled square
        {{0xF0, 0x9F, 0x98, 0x80}, 62976}, // U+1F600 loses its plane
    };
    for (const Case& c : cases) {
        uint16_t code = 0;
        EXPECT_EQ(utf8_to_unicode(c.bytes.data(), static_cast<int>(c.bytes.size()), &code), 0);
        EXPECT_EQ(code, c.code);
    }
}

TEST(Utf8, ALengthOutsideOneToFourIsRefused)
{
    Progress_Capture capture;
    unsigned char bytes[5] = {0x41, 0x41, 0x41, 0x41, 0x41};
    // The 7 is a marker: a refused length must leave the caller's code as it was, besides
    // returning -1.
    uint16_t code = 7;
    std::string out = capture.written([&] { EXPECT_EQ(utf8_to_unicode(bytes, 5, &code), -1); });
    EXPECT_EQ(out, "Error - Invalid nbyte value 5 for UTF8 to unicode conversion\n");
    EXPECT_EQ(code, 7);
}

// A byte from 0x80 to 0xBF cannot start a sequence and is taken as one character of one byte. From
// 0xF8 up the byte is reported as invalid, yet the length given is still 3, so callers get a
// positive step in each of these cases. The trace shows the byte signed and unsigned: 0xC3 is -61
// and 195.
TEST(Utf8, TheFirstByteGivesTheSequenceLength)
{
    struct Case {
        unsigned char first;
        int length;
        const char* trace; // on the debug channel
        const char* error; // on the error channel
    } cases[] = {
        {0x41, 1, "", ""},
        {0x00, 1, "INFO : First byte = 0 0 (Outside 3-byte range)\n", ""}, // the terminator
        {0xE2, 3, "", ""},
        {0xC3, 2, "INFO : First byte = -61 195 (Outside 3-byte range)\n", ""},
        {0xF0, 4, "INFO : First byte = -16 240 (Outside 3-byte range)\n", ""},
        {0x80, 1,
         "INFO : First byte = -128 128 (Outside 3-byte range)\n"
         "INFO : assuming ascii (1-byte) special char\n",
         ""},
        {0xBF, 1,
         "INFO : First byte = -65 191 (Outside 3-byte range)\n"
         "INFO : assuming ascii (1-byte) special char\n",
         ""},
        {0xF8, 3, "INFO : First byte = -8 248 (Outside 3-byte range)\n",
         "Error - Invalid 1st byte in UTF8 sequence\n"},
        {0xFF, 3, "INFO : First byte = -1 255 (Outside 3-byte range)\n",
         "Error - Invalid 1st byte in UTF8 sequence\n"},
    };
    Progress_Capture capture;
    for (const Case& c : cases) {
        // With debug off the error line must still come, and alone. The second call, with debug
        // on, expects the trace first and the error after it.
        progress_log.debug_on = 0;
        EXPECT_EQ(capture.written([&] { EXPECT_EQ(utf8_sequence_length(c.first), c.length); }),
                  c.error)
            << static_cast<int>(c.first);
        progress_log.debug_on = 1;
        EXPECT_EQ(capture.written([&] { utf8_sequence_length(c.first); }),
                  std::string(c.trace) + c.error);
    }
}

// A sequence whose lead byte promises more bytes than the text holds: only the text's own bytes
// are read (the buffer below ends with the terminator), it converts as the unfilled square, and
// the step ends the walk at the end of the text.
TEST(Utf8, ASequenceCutShortByTheEndOfTheTextIsNoCharacter)
{
    struct Case {
        std::vector<char> text; // terminated, nothing after it
        size_t available;
        // The step is the number of bytes to move on. It stops at the terminator, so E2 8C gives 2
        // and not the promised 3, and a lone terminator gives 0 without a character.
        int step, code;
    } cases[] = {
        {{'\xE2', '\x8C', '\0'}, 4, 2, UNICODE_UNFILLED_SQUARE},
        {{'\xF0', '\0'}, 4, 1, UNICODE_UNFILLED_SQUARE},
        {{'\xE2', '\x8C', '\x80', '\0'}, 4, 3, 8960},
        {{'\xE2', '\x8C', '\x80', '\0'}, 2, 2, UNICODE_UNFILLED_SQUARE}, // cut by the count
        {{'A', '\0'}, 4, 1, 65},
        {{'\0'}, 4, 0, -1},
    };
    for (const Case& c : cases) {
        std::vector<char> heap(c.text); // exactly as long as the text: ASan sees a read past it
        // Preset to -1, the code expected for the terminator, where there is no character to
        // report.
        int code = -1;
        EXPECT_EQ(utf8_code_at(heap.data(), c.available, &code), c.step);
        EXPECT_EQ(code, c.code);
    }
}

// C3 A9 is 3 * 64 + 41 = 233, or e9. The second text lacks its third byte and is traced as having
// no value. It has no first-byte line, because E2 lies in the 3-byte range and that line is for
// bytes outside it.
TEST(Utf8, TheConversionIsTracedWithItsBytes)
{
    Progress_Capture capture;
    progress_log.debug_on = 1;
    int code = 0;
    EXPECT_EQ(capture.written([&] { utf8_code_at("\xC3\xA9", 4, &code); }),
              "INFO : First byte = -61 195 (Outside 3-byte range)\n"
              "INFO : unicode value for utf8 2-char (\xC3\xA9) is 233 (e9)\n");
    EXPECT_EQ(capture.written([&] { utf8_code_at("\xE2\x8C", 4, &code); }),
              "INFO : No unicode value for utf8 3-char (\xE2\x8C) in lookup table\n");
}

// Negative codes are wrapped by 256 before the lookup: -126 becomes 130 and gives 176, -105
// becomes 151 and gives 9188. A code without an entry, such as 32, 134 or 300, gives the unfilled
// square 9633 and still returns 0.
TEST(ZidCodes, ConvertThroughTheTable)
{
    struct Case {
        int zid, unicode;
    } cases[] = {
        {130, 176},  {132, 177}, {131, 8960}, {151, 9188}, {164, 9008}, {196, 916},   {189, 63401},
        {142, 126},  {65, 65},   {33, 33},    {126, 126},  {-126, 176}, {-105, 9188}, {32, 9633},
        {127, 9633}, {10, 9633}, {0, 9633},   {134, 9633}, {300, 9633}, {-300, 9633},
    };
    for (const Case& c : cases) {
        uint16_t code = 0;
        EXPECT_EQ(gco_char_to_unicode(c.zid, &code), 0);
        EXPECT_EQ(code, c.unicode) << c.zid;
    }
}

// The buffer is filled in each case, also when the result is -1, so a caller that ignores the
// result still has a terminated text. A question mark alone does not tell failure: 128 and 141
// give it with 0, while 9 and 189 give it with -1. Here too -89 wraps to 167 and gives the same
// markup.
TEST(ZidCodes, MarkupOfTheBuiltInFont)
{
    struct Case {
        int zid;
        const char* text;
        int result;
    } cases[] = {
        {167, "<c><F\x09>M", 0},
        {-89, "<c><F\x09>M", 0},
        {173, "<F\x09><s>S", 0},
        {145, "<F\x08>s<F\x08>r", 0},
        {130, "<F\x01>`", 0},
        {132, "<F\x01>\\", 0},
        {165, "<F\x06>D", 0},
        {187, "(c)", 0},
        {10, "\n", 0},
        {65, "A", 0},
        {32, " ", 0},
        {127, "\x7f", 0},
        {124, "!", 0},
        {128, "?", 0},
        {141, "?", 0},
        {188, "<c><F\x09>U", 0},
        {9, "?", -1},
        {0, "?", -1},
        {189, "?", -1},
        {255, "?", -1},
    };
    for (const Case& c : cases) {
        // A new buffer without initial content for each code, so the text and its terminator must
        // both come from this call.
        char buffer[MARKUP_BUFFER_SIZE];
        EXPECT_EQ(gco_char_to_markup(c.zid, buffer), c.result) << c.zid;
        EXPECT_STREQ(buffer, c.text) << c.zid;
    }
}

TEST(CodeLists, DuplicatesAreRemovedAfterSorting)
{
    Progress_Capture capture;
    progress_log.debug_on = 1;
    int values[] = {5, 3, 5, 1, 3};
    int n = 5;
    // Sorting gives 1 3 3 5 5, from which two values go. The count is updated through the pointer,
    // and what lies behind the new count is not looked at.
    EXPECT_EQ(capture.written([&] { remove_duplicate_ints(values, &n); }),
              "2 duplicate integers removed\n");
    EXPECT_EQ(std::vector<int>(values, values + n), (std::vector<int>{1, 3, 5}));
    // A list that is already free of duplicates writes no line, even with the debug channel on.
    EXPECT_EQ(capture.written([&] { remove_duplicate_ints(values, &n); }), "");
    int none = 0;
    // An empty list may come with a null pointer and still counts as success.
    EXPECT_EQ(remove_duplicate_ints(nullptr, &none), 0);
}

TEST(CodeLists, TracedTenToALine)
{
    Progress_Capture capture;
    progress_log.debug_on = 1;
    std::vector<int> codes = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
    // The tenth code is followed by a line break in place of the blank, and the eleventh starts a
    // new line. With the flag set each code has a blank of its own in front, which makes two
    // blanks between codes.
    EXPECT_EQ(capture.written([&] { trace_code_list(codes.data(), 11, false); }),
              "1 2 3 4 5 6 7 8 9 10\n11\n");
    EXPECT_EQ(capture.written([&] { trace_code_list(codes.data(), 2, true); }), " 1  2\n");
}

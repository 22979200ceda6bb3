// The parts of a ZID text's notes that need no NX: which lines one note takes (the limits, the
// full scan, a first line alone past the limit), the row of a line bounded by characters and by
// bytes, the Kanji codes with their cuts, and the origins of later notes and Kanji notes.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <numbers>
#include <string>
#include <vector>

#include "gco/store/structure_records.h"
#include "nx/write/text/text_note_chunks.h"
#include "nx/write/text/text_notes.h"
#include "tests/support/progress_capture.h"

namespace {

constexpr double TOL = 1e-12;

// A text of the given line lengths, every character 'A' (or the Shift-JIS pair 0x88 0x9F for a
// Kanji text, a last odd byte 0x41); freed with it.
struct Text_Holder {
    GCO_Text* text = nullptr;
    explicit Text_Holder(const std::vector<int>& lengths, bool kanji = false)
    {
        text = create_text(GCO_MODE_DEFAULT);
        text->nlines = static_cast<int>(lengths.size());
        text->string = static_cast<Text_Line*>(std::calloc(lengths.size() + 1, sizeof(Text_Line)));
        for (size_t l = 0; l < lengths.size(); ++l) {
            Text_Line& line = text->string[l];
            line.nchars = lengths[l];
            line.gco_chars = static_cast<int32_t*>(std::calloc(lengths[l] + 1, sizeof(int32_t)));
            for (int c = 0; c < lengths[l]; ++c)
                line.gco_chars[c] = !kanji ? 'A' : (c % 2 == 0 ? 0x88 : 0x9F);
            if (kanji && lengths[l] % 2 == 1) line.gco_chars[lengths[l] - 1] = 0x41;
        }
    }
    ~Text_Holder() { free_text(&text); }
    Text_Holder(const Text_Holder&) = delete;
    Text_Holder& operator=(const Text_Holder&) = delete;
};

int count_of(const std::string& text, const std::string& what)
{
    int n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

// ---- Shift-JIS to row and cell

TEST(TextNoteChunks, ShiftJisPairsBecomeTheirRowAndCell)
{
    struct Case {
        int first, second;
        int row, cell;
    };
    // Rows and cells of JIS X 0208 looked up by hand for each pair.
    const Case cases[] = {
        {0x88, 0x9F, 16, 1},   // the first kanji row's first cell
        {0x81, 0x40, 1, 1},    // the ideographic space
        {0x81, 0x7E, 1, 63},   // the last cell below 0x80
        {0x81, 0x80, 1, 64},   // the byte 0x7F skipped
        {0x82, 0x9F, 4, 1},    // second byte 0x9F starts the even row
        {0x88, 0xFC, 16, 94},  // the last cell of an even row
        {0xE0, 0x40, 63, 1},   // a first byte above 0x9F
        {0x188, 0x29F, 16, 1}, // only the low bytes count
    };
    for (const Case& c : cases) {
        int first = c.first, second = c.second;
        sjis_to_kuten(&first, &second);
        EXPECT_EQ(first, c.row) << std::hex << c.first << " " << c.second;
        EXPECT_EQ(second, c.cell) << std::hex << c.first << " " << c.second;
    }
    int only = 0x88;
    sjis_to_kuten(&only, nullptr); // no pair: nothing changed, nothing read
    sjis_to_kuten(nullptr, &only);
    EXPECT_EQ(only, 0x88);
}

// ---- chunks

TEST(TextNoteChunks, LinesAreChunkedByTheNoteLimitsAndTheRowCount)
{
    struct Case {
        const char* what;
        std::vector<int> lengths;
        bool kanji;
        int first;
        int count, widest;
        bool last;
        const char* warning; // "" for none
    };
    std::vector<int> hundred(100, 1), hundred_one(101, 1);
    const Case cases[] = {
        {"3 lines of 10", {10, 10, 10}, false, 0, 3, 10, true, ""},
        {"exactly 600", {300, 300}, false, 0, 2, 300, true, ""},
        {"601: the crossing line starts the next",
         {300, 300, 1},
         false,
         0,
         2,
         300,
         false,
         "Text will be subdivided\n"},
        {"the next chunk", {300, 300, 1}, false, 2, 1, 1, true, ""},
        {"the crossing line counts in the widest",
         {10, 595},
         false,
         0,
         1,
         595,
         false,
         "> 600 Characters"},
        {"100 lines are one note", hundred, false, 0, 100, 1, true, ""},
        {"101 lines: the 100th goes on", hundred_one, false, 0, 99, 1, false, ""},
        {"the rest of 101", hundred_one, false, 99, 2, 1, true, ""},
        {"a first line past the limit alone",
         {700, 10},
         false,
         0,
         1,
         700,
         false,
         "> 600 Characters"},
        {"the last line past the limit alone", {700}, false, 0, 1, 700, true, "> 600 Characters"},
        {"Kanji 1300 bytes", {650, 650}, true, 0, 2, 650, true, ""},
        {"Kanji 1301 bytes", {650, 651}, true, 0, 1, 651, false, "Text will be shortened\n"},
        {"a first Kanji line past the limit", {1302}, true, 0, 1, 1302, true, "> 650 Characters"},
        {"601 plain characters are no Kanji limit", {601}, true, 0, 1, 601, true, ""},
    };
    for (const Case& c : cases) {
        Text_Holder h(c.lengths, c.kanji);
        quillon_test::Progress_Capture capture;
        Text_Chunk chunk;
        const std::string text =
            capture.written([&] { chunk = scan_text_chunk(*h.text, c.first, c.kanji, 7); });
        EXPECT_EQ(chunk.first, c.first) << c.what;
        EXPECT_EQ(chunk.count, c.count) << c.what;
        EXPECT_EQ(chunk.widest, c.widest) << c.what;
        EXPECT_EQ(chunk.last, c.last) << c.what;
        if (c.warning[0] == '\0') {
            EXPECT_EQ(text, "") << c.what;
        } else {
            EXPECT_NE(text.find(c.warning), std::string::npos) << c.what << "\n" << text;
            EXPECT_NE(text.find(" 7 has > 6"), std::string::npos) << c.what << "\n" << text;
        }
    }
}

TEST(TextNoteChunks, EveryTextIsWrittenInChunksThatMakeProgress)
{
    // A text of long lines mixed with short ones: every line in exactly one chunk, in order.
    const std::vector<int> lengths = {5, 900, 300, 200, 10, 601, 1};
    Text_Holder h(lengths);
    quillon_test::Progress_Capture capture;
    std::vector<int> firsts;
    capture.written([&] {
        int first = 0;
        for (int n = 0; n < 20; ++n) {
            const Text_Chunk c = scan_text_chunk(*h.text, first, false, 1);
            firsts.push_back(c.first);
            ASSERT_GE(c.count, 1);
            if (c.last) break;
            first = c.first + c.count;
        }
    });
    EXPECT_EQ(firsts, (std::vector<int>{0, 1, 2, 5, 6}));
}

TEST(TextNoteChunks, ALineWithoutCodesOrWithANegativeCountIsEmpty)
{
    Text_Line none{5, nullptr};
    int32_t codes[2] = {'A', 'B'};
    Text_Line negative{-3, codes};
    Text_Line two{2, codes};
    EXPECT_EQ(text_line_length(none), 0);
    EXPECT_EQ(text_line_length(negative), 0);
    EXPECT_EQ(text_line_length(two), 2);
}

// ---- rows

// Characters as their own byte, 'W' as a five-byte code, 'E' as the longest code there is.
int fake_char_text(int code, char text[NX_CHAR_TEXT_SIZE])
{
    if (code == 'W') {
        std::strcpy(text, "<&10>");
    } else if (code == 'E') {
        std::memset(text, 'e', NX_CHAR_TEXT_SIZE - 1);
        text[NX_CHAR_TEXT_SIZE - 1] = '\0';
    } else {
        text[0] = static_cast<char>(code);
        text[1] = '\0';
    }
    return 0;
}

TEST(TextNoteChunks, ARowHoldsAtMost132CharactersAndNeverSplitsACode)
{
    struct Case {
        const char* what;
        std::string line;
        size_t row_length;
        bool warned;
    };
    const Case cases[] = {
        {"132 characters", std::string(132, 'a'), 132, false},
        {"140 characters", std::string(140, 'a'), 132, true},
        {"codes filling the row exactly", std::string(127, 'a') + "W", 132, false},
        {"a code past the row's end", std::string(128, 'a') + "W", 128, true},
        {"30 five-byte codes", std::string(30, 'W'), 130, true},
        {"140 five-byte codes: one warning", std::string(140, 'W'), 130, true},
        {"the longest code", std::string(17, 'E'), 16 * (NX_CHAR_TEXT_SIZE - 1), true},
        {"an empty line", "", 0, false},
    };
    for (const Case& c : cases) {
        std::vector<int32_t> codes(c.line.begin(), c.line.end());
        Text_Line line{static_cast<int32_t>(codes.size()), codes.data()};
        if (codes.empty()) line.gco_chars = nullptr;
        char row[NX_NOTE_ROW_SIZE + 8];
        std::memset(row, '#', sizeof row);
        quillon_test::Progress_Capture capture;
        const std::string text =
            capture.written([&] { text_note_row(line, 4, 9, row, fake_char_text); });
        EXPECT_EQ(std::strlen(row), c.row_length) << c.what;
        EXPECT_EQ(row[NX_NOTE_ROW_SIZE], '#') << c.what << ": written past the row";
        // Only whole codes: a row of 'W's is made of "<&10>" pieces.
        if (!c.line.empty() && c.line[0] == 'W') {
            std::string whole;
            while (whole.size() < c.row_length) whole += "<&10>";
            EXPECT_EQ(std::string(row), whole) << c.what;
        }
        const int warnings =
            count_of(text, "Warning : ZID Text 9 has > 132 Characters in line 4\n");
        EXPECT_EQ(warnings, c.warned ? 1 : 0) << c.what << "\n" << text;
        EXPECT_EQ(count_of(text, "Line will be shortened\n"), c.warned ? 1 : 0) << c.what;
    }
}

// ---- Kanji codes

TEST(TextNoteChunks, KanjiLinesAreCutToTheirWholeCharacters)
{
    // Each pair 0x88 0x9F is the code 1601; line 1 ends in an odd byte.
    Text_Holder h({301, 7, 4}, true);
    const Text_Chunk chunk{0, 3, 301, true};
    int codes[NX_KANJI_CODES_MAX];
    std::memset(codes, 0x7F, sizeof codes);
    quillon_test::Progress_Capture capture;
    int lines = 0;
    const std::string text =
        capture.written([&] { lines = kanji_note_codes(*h.text, chunk, 5, codes); });
    EXPECT_EQ(lines, 3);
    ASSERT_EQ(codes[0], 132);
    EXPECT_EQ(codes[1], 1601);
    EXPECT_EQ(codes[132], 1601);
    ASSERT_EQ(codes[133], 3);
    EXPECT_EQ(codes[136], 1601);
    EXPECT_EQ(codes[137], 2);
    EXPECT_EQ(codes[140], 0) << "the 0 after the last line";
    EXPECT_EQ(count_of(text, "Warning : ZID Kanji Text 5 has > 132 Characters in line 0\n"), 1);
    EXPECT_EQ(count_of(text, "Line will be shortened\n"), 1);
    EXPECT_EQ(count_of(text, "Warning : ZID Kanji Text 5 has odd number of bytes\n"), 1);
    EXPECT_EQ(count_of(text, "Warning : Kanji Text will be truncated \n"), 1);
    // The text keeps its Shift-JIS bytes: a second note of it gives the same codes.
    EXPECT_EQ(h.text->string[0].gco_chars[0], 0x88);
    EXPECT_EQ(h.text->string[0].gco_chars[1], 0x9F);
    int again[NX_KANJI_CODES_MAX];
    capture.written([&] { kanji_note_codes(*h.text, chunk, 5, again); });
    EXPECT_EQ(std::memcmp(codes, again, 141 * sizeof(int)), 0);
}

TEST(TextNoteChunks, KanjiCodesStopAtLine50AndAtTheCodeArray)
{
    std::vector<int> lengths(60, 2);
    Text_Holder h(lengths, true);
    int codes[NX_KANJI_CODES_MAX];
    quillon_test::Progress_Capture capture;
    // Lines 45..59: only 45..49 are written.
    capture.written([&] { EXPECT_EQ(kanji_note_codes(*h.text, {45, 15, 2, true}, 1, codes), 5); });
    for (int l = 0; l < 5; ++l) {
        EXPECT_EQ(codes[2 * l], 1);
        EXPECT_EQ(codes[2 * l + 1], 1601);
    }
    EXPECT_EQ(codes[10], 0);
    capture.written([&] { EXPECT_EQ(kanji_note_codes(*h.text, {50, 10, 2, true}, 1, codes), 0); });
    EXPECT_EQ(codes[0], 0);
    // A chunk no scan makes (50 full lines): the lines that fit, and the closing 0 in the array.
    Text_Holder wide(std::vector<int>(50, KANJI_LINE_BYTES_MAX), true);
    int lines = 0;
    capture.written([&] { lines = kanji_note_codes(*wide.text, {0, 50, 264, true}, 1, codes); });
    EXPECT_EQ(lines, (NX_KANJI_CODES_MAX - 1) / 133);
    EXPECT_EQ(codes[lines * 133], 0);
}

// ---- origins

TEST(TextNoteChunks, LaterNotesStartOneLinePitchPerLineAlongTheTextsDown)
{
    Text_Holder h({1});
    GCO_Text& t = *h.text;
    t.origin = Vec3{100, 200, 7};
    t.params.height = 2;
    t.params.line_spacing = 1.5; // pitch (2 x 1.5 - 1) x 2 = 4
    t.params.base_angle = std::numbers::pi / 6;
    double origin[3];
    text_note_origin(t, 0, origin);
    EXPECT_NEAR(origin[0], 100, TOL);
    EXPECT_NEAR(origin[1], 200, TOL);
    text_note_origin(t, 3, origin);
    EXPECT_NEAR(origin[0], 100 + 12 * 0.5, TOL);
    EXPECT_NEAR(origin[1], 200 - 12 * std::sqrt(3.0) / 2, TOL);
    EXPECT_NEAR(origin[2], 7, TOL);
}

TEST(TextNoteChunks, AKanjiNoteIsMovedFromItsAnchorByItsJustification)
{
    Text_Holder h({1});
    GCO_Text& t = *h.text;
    t.params.height = 4;
    t.params.width = 2;
    t.params.inter_char_spacing = 2.5;
    const Kanji_Cell cell = kanji_note_cell(t);
    EXPECT_NEAR(cell.height, 5, TOL);
    EXPECT_NEAR(cell.width, 2.5, TOL);
    EXPECT_NEAR(cell.gap, (2.5 - 1.25) / 1.25 * 2.5, TOL);
    t.params.inter_char_spacing = 1;
    EXPECT_EQ(kanji_note_cell(t).gap, 0) << "a negative gap is none";

    struct Case {
        char h, v;
        double dx, dy;
    };
    // 7 bytes: 3 characters, extent 2 x (2.5 + 2.5) + 2.5 = 12.5; 2 lines of 5.
    const Case cases[] = {
        {'l', 'b', 0, 0},
        {'c', 'm', -6.25, -5},
        {'r', 't', -12.5, -10},
        {'x', 'y', 0, 0},
    };
    for (const Case& c : cases) {
        t.params.justification = c.h;
        t.params.vjustification = c.v;
        double origin[3] = {1, 2, 3};
        justify_kanji_origin(t, cell, 7, 2, origin);
        EXPECT_NEAR(origin[0], 1 + c.dx, TOL) << c.h;
        EXPECT_NEAR(origin[1], 2 + c.dy, TOL) << c.v;
        EXPECT_EQ(origin[2], 3);
    }
}

} // namespace

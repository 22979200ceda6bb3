// Notes made by the calls: rows and lines kept as given (never read past a row or past its
// NUL), Kanji codes walked by their counts within their bound, the plane, view and preferences
// of an assorted parts object, the text taking the drafting-aid text preferences; every refusal
// makes no note.
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "platform/nx/nx_uf_drafting_objects.h"
#include "platform/nx/nx_uf_drawings.h"
#include "platform/nx/nx_uf_notes.h"
#include "platform/nx/nx_uf_reading.h"
#include "platform/nx/nx_uf_sket_reading.h"
#include "tests/platform/nx/nx_fixture.h"

namespace {

// Rows in a block of exactly their size, so that a read past the last row is caught.
struct Rows {
    std::vector<char> block;
    explicit Rows(const std::vector<std::string>& lines)
        : block(lines.size() * NX_NOTE_ROW_SIZE, 'x')
    {
        for (size_t i = 0; i < lines.size(); ++i)
            std::memcpy(&block[i * NX_NOTE_ROW_SIZE], lines[i].c_str(), lines[i].size() + 1);
    }
    const char (*rows() const)[NX_NOTE_ROW_SIZE]
    {
        return reinterpret_cast<const char(*)[NX_NOTE_ROW_SIZE]>(block.data());
    }
};

struct Note_Read {
    Nx_Note_Data data;
    std::vector<std::string> lines;
    std::vector<int> codes;
    int status = 0;
    explicit Note_Read(tag_t note)
    {
        status = nx_ask_note_data(note, &data);
        for (int i = 0; i < data.line_count; ++i) lines.emplace_back(data.lines[i]);
        if (data.codes != nullptr) codes.assign(data.codes, data.codes + data.code_count);
        Nx_Note_Data copy = data;
        nx_free_note_data(&copy);
    }
};

int note_count(tag_t part)
{
    int count = 0;
    tag_t o = NULL_TAG;
    while (UF_OBJ_cycle_objs_in_part(part, UF_drafting_entity_type, &o) == 0 && o != NULL_TAG)
        ++count;
    return count;
}

class Nx_Notes : public Nx_Test {
protected:
    void SetUp() override
    {
        Nx_Test::SetUp();
        part_ = new_part("notes.prt");
    }

    // The drafting-aid text preferences and the slant set to known values.
    void set_text_preferences()
    {
        int integers[NX_DRF_INTEGER_PREFERENCES];
        double reals[NX_DRF_REAL_PREFERENCES];
        char r[NX_DRF_SYMBOL_BUFSIZE], d[NX_DRF_SYMBOL_BUFSIZE];
        ASSERT_EQ(UF_DRF_ask_preferences(integers, reals, r, d), 0);
        reals[NX_NOTE_SIZE_REAL] = 3.5;
        reals[NX_NOTE_ASPECT_REAL] = 0.8;
        reals[NX_NOTE_GAP_REAL] = 0.25;
        reals[NX_NOTE_LINE_SPACING_REAL] = 1.5;
        reals[NX_NOTE_ANGLE_REAL] = 30;
        integers[NX_NOTE_FONT_INTEGER] = 2;
        ASSERT_EQ(UF_DRF_set_preferences(integers, reals, r, d), 0);
        int block[NX_TEXT_PARAMETER_INTEGERS];
        double slant[NX_TEXT_PARAMETER_REALS];
        ASSERT_EQ(uf5523(block, slant), 0);
        slant[NX_TEXT_PARAMETER_SLANT] = 15;
        ASSERT_EQ(uf5524(block, slant), 0);
    }

    // A WCS at (1, 2, 3) turned 90 degrees about Z.
    void turned_wcs()
    {
        const double m[9] = {0, 1, 0, -1, 0, 0, 0, 0, 1}, origin[3] = {1, 2, 3};
        tag_t matrix = NULL_TAG, csys = NULL_TAG;
        ASSERT_EQ(UF_CSYS_create_matrix(m, &matrix), 0);
        ASSERT_EQ(UF_CSYS_create_csys(origin, matrix, &csys), 0);
        ASSERT_EQ(UF_CSYS_set_wcs(csys), 0);
    }

    tag_t part_ = NULL_TAG;
};

TEST_F(Nx_Notes, RowsBecomeANoteInTheWcsWithTheAidTextPreferences)
{
    set_text_preferences();
    turned_wcs();
    // A full row of 132 characters: its NUL is the row's last byte.
    const std::string full(NX_NOTE_ROW_TEXT, 'W');
    const Rows rows({"AB$<C", full, ""});
    const double origin[3] = {10, -4, 0.5};
    const tag_t note = uc5540(3, rows.rows(), origin);
    ASSERT_NE(note, NULL_TAG);
    int type = 0, subtype = 0;
    ASSERT_EQ(UF_OBJ_ask_type_and_subtype(note, &type, &subtype), 0);
    EXPECT_EQ(type, UF_drafting_entity_type);
    EXPECT_EQ(subtype, UF_draft_note_subtype);

    const Note_Read read(note);
    ASSERT_EQ(read.status, 0);
    EXPECT_FALSE(read.data.kanji);
    EXPECT_EQ(read.lines, (std::vector<std::string>{"AB$<C", full, ""}));
    EXPECT_EQ(read.data.origin[0], 10);
    EXPECT_EQ(read.data.origin[1], -4);
    EXPECT_EQ(read.data.origin[2], 0.5);
    EXPECT_EQ(read.data.slant, 15);

    tag_t drawing = 7;
    double matrix[9], plane_origin[3];
    ASSERT_EQ(nx_ask_drafting_plane(note, &drawing, matrix, plane_origin), 0);
    EXPECT_EQ(drawing, NULL_TAG);
    EXPECT_EQ(std::vector<double>(matrix, matrix + 9),
              (std::vector<double>{0, 1, 0, -1, 0, 0, 0, 0, 1}));
    EXPECT_EQ(std::vector<double>(plane_origin, plane_origin + 3), (std::vector<double>{1, 2, 3}));

    int count = 0;
    UF_DRF_draft_aid_text_info_t* info = nullptr;
    ASSERT_EQ(UF_DRF_ask_draft_aid_text_info(note, &count, &info), 0);
    ASSERT_EQ(count, 1);
    EXPECT_EQ(info->text_type, NX_NOTE_TEXT_USER);
    EXPECT_EQ(info->size, 3.5);
    EXPECT_EQ(info->height, 3.5); // the character height is the size
    EXPECT_EQ(info->aspect_ratio, 0.8);
    EXPECT_EQ(info->gap, 0.25);
    EXPECT_EQ(info->line_spacing, 1.5);
    EXPECT_EQ(info->text_font, 2);
    EXPECT_EQ(info->num_lines, 3);
    EXPECT_STREQ(info->text[0].string, "AB$<C");
    EXPECT_EQ(info->length, NX_NOTE_ROW_TEXT * 3.5); // the longest line's characters x size
    EXPECT_EQ(UF_DRF_free_text(count, &info), 0);
}

TEST_F(Nx_Notes, ANoteKeepsThePreferencesOfItsMakingAndLosesItsViewByUc6401)
{
    set_text_preferences();
    const Rows rows({"ONE"});
    const double origin[3] = {0, 0, 0};
    const tag_t note = uc5540(1, rows.rows(), origin);
    ASSERT_NE(note, NULL_TAG);
    // Later preferences change neither the kept copy nor the slant.
    int integers[NX_DRF_INTEGER_PREFERENCES];
    double reals[NX_DRF_REAL_PREFERENCES];
    char r[NX_DRF_SYMBOL_BUFSIZE], d[NX_DRF_SYMBOL_BUFSIZE];
    ASSERT_EQ(UF_DRF_ask_preferences(integers, reals, r, d), 0);
    reals[NX_NOTE_SIZE_REAL] = 9;
    ASSERT_EQ(UF_DRF_set_preferences(integers, reals, r, d), 0);
    int block[NX_TEXT_PARAMETER_INTEGERS] = {};
    double slant[NX_TEXT_PARAMETER_REALS] = {-5};
    ASSERT_EQ(uf5524(block, slant), 0);
    ASSERT_EQ(UF_DRF_ask_object_preferences(note, integers, reals, r, d), 0);
    EXPECT_EQ(reals[NX_NOTE_SIZE_REAL], 3.5);
    EXPECT_EQ(integers[NX_NOTE_FONT_INTEGER], 2);
    EXPECT_EQ(Note_Read(note).data.slant, 15);

    int dependent = -1;
    char view[UF_OBJ_NAME_BUFSIZE] = "";
    ASSERT_EQ(uc6401("", note), 0);
    ASSERT_EQ(uc6409(note, &dependent, view), 0);
    EXPECT_EQ(dependent, 0);
}

TEST_F(Nx_Notes, ANoteOnTheOpenDrawingLiesOnItAndDependsOnItsSheetView)
{
    tag_t sheet = NULL_TAG;
    ASSERT_EQ(nx_create_drawing("SH1", &sheet), 0);
    ASSERT_EQ(UF_DRAW_open_drawing(sheet), 0);
    char line[] = "ON SHEET";
    char* lines[] = {line};
    const double origin[3] = {40, 30, 0};
    tag_t note = NULL_TAG;
    ASSERT_EQ(UF_DRF_create_note(1, lines, origin, NX_NOTE_ORIENTATION_HORIZONTAL, &note), 0);
    tag_t drawing = NULL_TAG;
    double matrix[9], plane_origin[3];
    ASSERT_EQ(nx_ask_drafting_plane(note, &drawing, matrix, plane_origin), 0);
    EXPECT_EQ(drawing, sheet);
    int dependent = 0;
    char view[UF_OBJ_NAME_BUFSIZE] = "";
    ASSERT_EQ(uc6409(note, &dependent, view), 0);
    EXPECT_EQ(dependent, 1);
    EXPECT_STREQ(view, "SH1@0");
    const Note_Read read(note);
    EXPECT_EQ(read.lines, std::vector<std::string>{"ON SHEET"});
    EXPECT_EQ(read.data.origin[0], 40);
}

TEST_F(Nx_Notes, RefusedRowsAndLinesMakeNoNote)
{
    const double origin[3] = {0, 0, 0}, far[3] = {0, std::numeric_limits<double>::infinity(), 0};
    const Rows one({"A"});
    Rows no_nul({"A"});
    no_nul.block.assign(NX_NOTE_ROW_SIZE, 'x'); // 133 bytes of text: no room for the NUL
    const Rows line_break({"A\nB"});
    const Rows many(std::vector<std::string>(NX_NOTE_ROWS_MAX + 1, "R"));
    EXPECT_EQ(uc5540(0, one.rows(), origin), NULL_TAG);
    EXPECT_EQ(uc5540(-1, one.rows(), origin), NULL_TAG);
    EXPECT_EQ(uc5540(NX_NOTE_ROWS_MAX + 1, many.rows(), origin), NULL_TAG);
    EXPECT_EQ(uc5540(1, no_nul.rows(), origin), NULL_TAG);
    EXPECT_EQ(uc5540(1, line_break.rows(), origin), NULL_TAG);
    EXPECT_EQ(uc5540(1, one.rows(), far), NULL_TAG);
    EXPECT_EQ(uc5540(1, nullptr, origin), NULL_TAG);
    EXPECT_EQ(uc5540(1, one.rows(), nullptr), NULL_TAG);

    char a[] = "A", broken[] = "A\nB";
    char* lines[] = {a, nullptr};
    char* breaks[] = {broken};
    struct Case {
        int count;
        char** lines;
        const double* origin;
        int orientation;
        int status;
    } cases[] = {
        {1, lines, origin, 1, NX_status_bad_value},
        {0, lines, origin, NX_NOTE_ORIENTATION_HORIZONTAL, NX_status_bad_value},
        {NX_NOTE_ROWS_MAX + 1, lines, origin, NX_NOTE_ORIENTATION_HORIZONTAL, NX_status_bad_value},
        {2, lines, origin, NX_NOTE_ORIENTATION_HORIZONTAL, NX_status_null_argument},
        {1, breaks, origin, NX_NOTE_ORIENTATION_HORIZONTAL, NX_status_bad_value},
        {1, lines, far, NX_NOTE_ORIENTATION_HORIZONTAL, NX_status_bad_value},
        {1, nullptr, origin, NX_NOTE_ORIENTATION_HORIZONTAL, NX_status_null_argument},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.count);
        tag_t note = 7;
        EXPECT_EQ(UF_DRF_create_note(k.count, k.lines, k.origin, k.orientation, &note), k.status);
        EXPECT_EQ(note, NULL_TAG);
    }
    EXPECT_EQ(note_count(part_), 0);
    // The largest note that is taken: NX_NOTE_ROWS_MAX rows.
    EXPECT_NE(uc5540(NX_NOTE_ROWS_MAX, many.rows(), origin), NULL_TAG);
}

// UTF-8 mode: lines checked as UTF-8 and kept with their mode; locale mode takes any bytes. The
// mode is the session's until set again, and only 0 and 1 are modes.
TEST_F(Nx_Notes, InUtf8ModeLinesMustBeUtf8AndKeepTheirMode)
{
    EXPECT_EQ(nx_ask_text_mode(), NX_TEXT_MODE_LOCALE);
    EXPECT_EQ(UF_TEXT_set_text_mode(2), NX_status_bad_value);
    EXPECT_EQ(UF_TEXT_set_text_mode(-1), NX_status_bad_value);
    EXPECT_EQ(nx_ask_text_mode(), NX_TEXT_MODE_LOCALE);
    const double origin[3] = {1, 2, 0};
    struct Case {
        const char* what;
        std::string line;
        bool utf8; // well-formed UTF-8
    };
    const Case cases[] = {
        {"ASCII", "AB", true},
        {"two, three and four bytes", "\xC2\xB0\xE4\xBA\x9C\xF0\x9F\x98\x80", true},
        {"largest code point", "\xF4\x8F\xBF\xBF", true},
        {"Latin-1 byte", "\xB0", false},
        {"cut sequence", "\xE4\xBA", false},
        {"stray continuation", "A\x9C", false},
        {"overlong slash", "\xC0\xAF", false},
        {"overlong three bytes", "\xE0\x80\xAF", false},
        {"surrogate", "\xED\xA0\x80", false},
        {"past U+10FFFF", "\xF4\x90\x80\x80", false},
        {"lead F5", "\xF5\x80\x80\x80", false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        std::vector<char> text(k.line.begin(), k.line.end());
        text.push_back('\0');
        char* lines[] = {text.data()};
        for (int mode : {NX_TEXT_MODE_UTF8, NX_TEXT_MODE_LOCALE}) {
            ASSERT_EQ(UF_TEXT_set_text_mode(mode), 0);
            EXPECT_EQ(nx_ask_text_mode(), mode);
            tag_t note = 7;
            const int status =
                UF_DRF_create_note(1, lines, origin, NX_NOTE_ORIENTATION_HORIZONTAL, &note);
            const bool taken = mode == NX_TEXT_MODE_LOCALE || k.utf8;
            EXPECT_EQ(status, taken ? 0 : NX_status_bad_value);
            EXPECT_EQ(note != NULL_TAG, taken);
            if (note == NULL_TAG) continue;
            const Note_Read read(note);
            EXPECT_EQ(read.data.text_mode, mode);
            ASSERT_EQ(read.lines.size(), 1u);
            EXPECT_EQ(read.lines[0], k.line);
        }
    }
    // Rows take the mode too; a Kanji note has no lines and stays in locale mode.
    ASSERT_EQ(UF_TEXT_set_text_mode(NX_TEXT_MODE_UTF8), 0);
    EXPECT_EQ(uc5540(1, Rows({"\xB0"}).rows(), origin), NULL_TAG);
    const tag_t row_note = uc5540(1, Rows({"\xC2\xB0"}).rows(), origin);
    ASSERT_NE(row_note, NULL_TAG);
    EXPECT_EQ(Note_Read(row_note).data.text_mode, NX_TEXT_MODE_UTF8);
    const int codes[] = {1, 1601, 0};
    tag_t kanji = NULL_TAG;
    ASSERT_EQ(uf5505(codes, 0, 1, 0, origin, 0, 3, 3, 0, &kanji), 0);
    EXPECT_EQ(Note_Read(kanji).data.text_mode, NX_TEXT_MODE_LOCALE);
    // A scripted refusal leaves the mode as it was.
    ASSERT_EQ(nx_inject_faults("UF_TEXT_set_text_mode=ifail:3@1"), 0);
    EXPECT_EQ(UF_TEXT_set_text_mode(NX_TEXT_MODE_LOCALE), 3);
    EXPECT_EQ(nx_ask_text_mode(), NX_TEXT_MODE_UTF8);
    nx_clear_faults();
    ASSERT_EQ(UF_TEXT_set_text_mode(NX_TEXT_MODE_LOCALE), 0);
}

TEST_F(Nx_Notes, KanjiCodesAreKeptThroughTheirZeroCountWithTheValuesAsGiven)
{
    // Two lines: 16-01 and 94-94, then 03-47.
    const int codes[] = {2, 1601, 9494, 1, 347, 0, 5555}; // the 5555 after the end is not read
    const double origin[3] = {1, 2, 0};
    tag_t note = NULL_TAG;
    ASSERT_EQ(uf5505(codes, 0, 1.0, 0.5, origin, 0, 4.375, 3.125, 0.25, &note), 0);
    const Note_Read read(note);
    ASSERT_EQ(read.status, 0);
    EXPECT_TRUE(read.data.kanji);
    EXPECT_EQ(read.codes, (std::vector<int>{2, 1601, 9494, 1, 347, 0}));
    EXPECT_EQ(read.data.line_count, 0);
    EXPECT_EQ(read.data.scale, 1.0);
    EXPECT_EQ(read.data.angle, 0.5);
    EXPECT_EQ(read.data.height, 4.375);
    EXPECT_EQ(read.data.width, 3.125);
    EXPECT_EQ(read.data.gap, 0.25);
    EXPECT_EQ(read.data.origin[1], 2);
    int count = 0;
    UF_DRF_draft_aid_text_info_t* info = nullptr;
    ASSERT_EQ(UF_DRF_ask_draft_aid_text_info(note, &count, &info), 0);
    EXPECT_EQ(count, 1);
    EXPECT_EQ(info->num_lines, 0);
    UF_DRF_free_text(count, &info);

    // A block of exactly NX_KANJI_CODES_MAX ints ending in its 0 count is taken whole.
    std::vector<int> full(NX_KANJI_CODES_MAX, 101);
    full[0] = NX_KANJI_CODES_MAX - 2;
    full.back() = 0;
    ASSERT_EQ(uf5505(full.data(), 0, 1.0, 0, origin, 0, 1, 1, 0, &note), 0);
    EXPECT_EQ(Note_Read(note).codes.size(), static_cast<size_t>(NX_KANJI_CODES_MAX));
}

TEST_F(Nx_Notes, BadKanjiCodesAreRefusedWithoutReadingPastTheirBound)
{
    const double origin[3] = {0, 0, 0};
    // Each block is exactly NX_KANJI_CODES_MAX ints: a read past it is caught.
    auto block = [](std::vector<int> head) {
        head.resize(NX_KANJI_CODES_MAX, 101);
        return head;
    };
    std::vector<int> no_end(NX_KANJI_CODES_MAX, 101);
    no_end[0] = NX_KANJI_CODES_MAX - 1;           // its codes fill the block: no room for the 0
    std::vector<int> ones(NX_KANJI_CODES_MAX, 1); // counts of 1 and codes of 1 (row 0)
    const std::vector<int> cases[] = {
        block({1, 1, 0}),     // row 0
        block({1, 195, 0}),   // cell 95
        block({1, 9501, 0}),  // row 95
        block({1, 1600, 0}),  // cell 0
        block({1, -1601, 0}), // negative code
        block({-1, 1601, 0}), // negative count
        block({0}),           // no line
        block({2, 1601, 0}),  // the count runs into the next
        no_end,
        ones,
        block({1, 1601, 1, 1601, 5, 101}), // no 0 within the bound
    };
    for (const std::vector<int>& codes : cases) {
        SCOPED_TRACE(codes[0]);
        tag_t note = 7;
        EXPECT_EQ(uf5505(codes.data(), 0, 1, 0, origin, 0, 1, 1, 0, &note), NX_status_bad_value);
        EXPECT_EQ(note, NULL_TAG);
    }
    const int good[] = {1, 1601, 0};
    const double nan = std::numeric_limits<double>::quiet_NaN();
    tag_t note = 7;
    EXPECT_EQ(uf5505(good, 0, 1, 0, origin, 0, nan, 1, 0, &note), NX_status_bad_value);
    EXPECT_EQ(uf5505(nullptr, 0, 1, 0, origin, 0, 1, 1, 0, &note), NX_status_null_argument);
    EXPECT_EQ(uf5505(good, 0, 1, 0, origin, 0, 1, 1, 0, nullptr), NX_status_null_argument);
    EXPECT_EQ(note_count(part_), 0);
}

TEST_F(Nx_Notes, ReadBackRefusesOtherObjectsAndGivesEveryBlockBack)
{
    Nx_Note_Data data;
    const tag_t point_tag = point(1, 2, 3);
    EXPECT_EQ(nx_ask_note_data(point_tag, &data), NX_status_wrong_type);
    const Rows rows({"A", "B"});
    const double origin[3] = {0, 0, 0};
    const tag_t note = uc5540(2, rows.rows(), origin);
    EXPECT_EQ(nx_ask_note_data(note, nullptr), NX_status_null_argument);
    tag_t aid = NULL_TAG;
    ASSERT_EQ(nx_create_pmi_object(UF_drafting_entity_type, UF_draft_assorted_parts_subtype, &aid),
              0);
    EXPECT_EQ(nx_ask_note_data(aid, &data), NX_status_wrong_type);
    const size_t before = nx_allocated_count();
    ASSERT_EQ(nx_ask_note_data(note, &data), 0);
    EXPECT_EQ(data.line_count, 2);
    nx_free_note_data(&data);
    EXPECT_EQ(nx_allocated_count(), before);
    EXPECT_EQ(data.lines, nullptr);
    nx_free_note_data(nullptr); // nothing to free
}

} // namespace

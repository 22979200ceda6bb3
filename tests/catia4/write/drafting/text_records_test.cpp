// Text element records: the six sub-records, the Data record and Index
// entry, the symbol sub-element form, and the two amendments, byte by byte
// against hand-worked sizes and values in both flavours.
#include "catia4/write/drafting/symbol_elements.h"
#include "catia4/write/drafting/text_records.h"
#include "catia4/write/model/file_ops.h"
#include "tests/catia4/write/drafting/drafting_test_support.h"

namespace {

using namespace drafting_test;

// Runs each test once per file flavour, chosen by the bool given to open(). Expected numbers are
// the same for both; only the way singles, doubles and characters are read back differs, and the
// helpers hide that.
class TextRecords : public DraftingTest, public ::testing::WithParamInterface<bool> {
protected:
    // Belongs to the fixture so that TearDown releases it even when an ASSERT ends a test early.
    Catia_Symbol_Buffer buffer;
    void SetUp() override
    {
        DraftingTest::SetUp();
        // The text state is shared between tests. It is reset here as well as in TearDown, so a
        // test starts with the default font, factors and justification whatever ran before.
        reset_text_state_catia();
    }
    void TearDown() override
    {
        free_symbol_buffer_catia(&buffer);
        reset_text_state_catia();
        DraftingTest::TearDown();
    }
    static bool mf() { return catia_output_model.mainframe; }
    static double single_at(const Bytes& b, size_t at) { return model_single(b, at); }
    // Characters are EBCDIC in the mainframe flavour and plain text otherwise; expected strings
    // can then be written once.
    static std::string chars_at(const Bytes& b, size_t at, size_t n)
    {
        return mf() ? ebcdic_text(b, at, n) : text(b, at, n);
    }
    // The data of sub-record 165 of a text element.
    static size_t string_data(const Bytes& r)
    {
        for (const Subrecord& s : subrecords(r))
            if (s.kind == 165) return s.data;
        // 0 cannot be a real offset, as the record opens with its own header, so it serves as "not
        // found".
        return 0;
    }
};

// The characters start at byte 44 and the part is filled up to a multiple of 8: 44 + 4 = 48 fits
// exactly, 44 + 5 = 49 becomes 56, and 44 + 12 = 56 fits again.
TEST_P(TextRecords, TheStringSubrecordGrowsByWholeDoublewords)
{
    open(GetParam());
    // Kind 2 adds a third single. In both cases its place is the end of the characters rounded up
    // to 4, plus one zero word: 4 characters give 48 + 4 = 52 and size 56, 5 give 52 + 4 = 56 and,
    // rounded up, size 64.
    struct Case {
        int n, kind;
        int size;
        int third_at; // -1 none
    } cases[] = {{4, 1, 48, -1}, {5, 1, 56, -1}, {4, 2, 56, 52}, {5, 2, 64, 56}, {12, 1, 56, -1}};
    const unsigned char chars[12] = {'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H', 'I', 'J', 'K', 'L'};
    for (const Case& c : cases) {
        Catia_Text_Part part;
        ASSERT_EQ(encode_text_string_catia(c.n, chars, c.kind, 0.75f, &part), 0);
        // Copied out and freed before the first ASSERT on the bytes, so a failing case does not
        // leak the part.
        const Bytes b(part.data, part.data + part.size);
        free_text_part_catia(&part);
        ASSERT_EQ(int(b.size()), c.size) << c.n << " " << c.kind;
        // The character count stands twice in the part, at 24 and at 42, and the two must agree.
        EXPECT_EQ(be16(b, 24), c.n);
        EXPECT_EQ(be16(b, 42), c.n);
        EXPECT_EQ(b[27], 1);
        EXPECT_EQ(be16(b, 30), c.kind == 2 ? 0x050B : 0x0501);
        EXPECT_NEAR(single_at(b, 8), 3.5, 1e-6);
        EXPECT_NEAR(single_at(b, 12), 1.4, 1e-6);
        EXPECT_EQ(chars_at(b, 44, size_t(c.n)), std::string(chars, chars + c.n));
        if (c.third_at >= 0) {
            EXPECT_NEAR(single_at(b, size_t(c.third_at)), 0.75, 1e-6);
            // The gap between the characters and the third factor must be zeroed, not left with
            // whatever the allocation held.
            for (size_t i = 44 + size_t(c.n); i < size_t(c.third_at); ++i) EXPECT_EQ(b[i], 0) << i;
        } else {
            for (size_t i = 44 + size_t(c.n); i < b.size(); ++i) EXPECT_EQ(b[i], 0) << i;
        }
    }
}

// Sets each piece of state the writer takes from outside its arguments (view, layer, colour,
// justification, direction mode) to a value that differs from its neighbours, so a mix-up of
// fields shows in the record or in the Index entry.
TEST_P(TextRecords, TheStandaloneElementHasSixSubrecordsAndItsIndexEntry)
{
    open(GetParam());
    const Made view = new_view();
    catia_output_model.current_view_number = view.plane;
    catia_output_model.current_layer = 12;
    catia_output_model.current_colour = 5;
    catia_text_state.justification_code = 8;
    catia_write_settings.text_direction_mode = 3;
    const unsigned char chars[5] = {'H', 'E', 'L', 'L', 'O'};
    // Kept from before the call, because the record, its Index entry and the set list must all
    // carry this number while the call moves the counter on.
    const int32_t t5 = catia_output_model.t5_counter;
    int32_t element = 0;
    int status = -1;
    create_text_element_catia(10.5, -2.0, 90.0, 5, chars, &element, &status);
    ASSERT_EQ(status, 0);
    const Bytes r = record_at(element);
    // 44 bytes ahead of the characters plus 5 characters is 49, rounded up to 56.
    const size_t size165 = 56;
    // The 296 are the fixed part: the five other sub-records hold 48 + 120 + 8 + 8 + 48 = 232
    // bytes, the six sub-record headers take 48, and 16 are left for the head of the record.
    ASSERT_EQ(r.size(), 296 + size165);
    EXPECT_EQ(be32(r, 0), uint32_t(t5));
    EXPECT_EQ(be32(r, 4), (296 + size165) / 8);
    EXPECT_EQ(be16(r, 8), 0x8001);
    EXPECT_EQ(be16(r, 10), 6);
    const std::vector<Subrecord> subs = subrecords(r);
    ASSERT_EQ(subs.size(), 6u);
    // Units count doublewords including the header: 160 has 48 bytes of data and so 6 + 1 = 7
    // units, 165 has 56 and so 8. Code 163 is not used.
    const int codes[6] = {160, 161, 162, 164, 165, 166}, units[6] = {7, 16, 2, 2, 8, 7};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(subs[size_t(i)].number, i + 1);
        EXPECT_EQ(subs[size_t(i)].kind, codes[i]);
        EXPECT_EQ(subs[size_t(i)].units, units[i]);
    }
    const auto dbl = [&](size_t at) { return model_double(r, at); };
    const size_t p = subs[0].data, l = subs[1].data;
    EXPECT_EQ(be16(r, p + 2), 0x10C);
    EXPECT_EQ(dbl(p + 32), 10.5);
    EXPECT_EQ(dbl(p + 40), -2.0);
    // The angle goes in as degrees and is stored in radians, with the shorter pi: 90 gives about
    // 1.570796327.
    EXPECT_NEAR(dbl(l + 64), 90.0 * 3.141592654 / 180.0, 1e-12);
    EXPECT_EQ(dbl(l + 24), 5.0);
    EXPECT_NEAR(single_at(r, l + 96), 0.2, 1e-6);
    EXPECT_EQ(r[l + 110], 2);
    EXPECT_EQ(r[l + 111], 8) << "justification code";
    EXPECT_EQ(r[l + 115], 3) << "writing rule";
    EXPECT_EQ(chars_at(r, subs[2].data + 4, 4), "    ");
    EXPECT_EQ(chars_at(r, subs[3].data + 6, 2), "  ");
    EXPECT_NEAR(single_at(r, subs[5].data + 28), -4.9, 1e-6);
    EXPECT_EQ(chars_at(r, subs[4].data + 44, 5), "HELLO");

    const Bytes e = entry_of(element);
    ASSERT_EQ(e.size(), 48u);
    EXPECT_EQ(be16(e, 0), 6);
    EXPECT_EQ(e[4], 98);
    EXPECT_EQ(e[5], 1);
    EXPECT_EQ(be16(e, 6), view.plane);
    EXPECT_EQ(e[10], 12);
    EXPECT_EQ(e[12], 0x67 + 0x80);
    EXPECT_EQ(e[13], 4);
    EXPECT_EQ(e[14], 2);
    EXPECT_EQ(e[16], 1);
    // The top byte of this word is the 1 checked just above, so it is masked off. The lower three
    // bytes hold the record length in doublewords, 352 / 8 = 44.
    EXPECT_EQ(be32(e, 16) & 0xFFFFFF, (296 + size165) / 8);
    EXPECT_EQ(be32(e, 20), uint32_t(element));
    EXPECT_EQ(be16(e, 32), 2);
    EXPECT_EQ(be32(e, 36), uint32_t(t5));
    EXPECT_EQ(be32(e, 40), uint32_t(t5) + 0x7A000000u);
    EXPECT_EQ(be32(e, 44), uint32_t(t5) + 0x7A000000u);
    // The element is also put in the set's list, as its last entry.
    EXPECT_EQ(list_entries(CATIA_LIST_SET).back(), t5);
}

// The font state alone selects the longer form of the string part; the call has no argument for
// it. With 4 characters the factor lies at byte 52, as in the encoder test.
TEST_P(TextRecords, AFontOfKindTwoCarriesItsThirdFactor)
{
    open(GetParam());
    catia_text_state.font.kind = 2;
    catia_text_state.font.factors[2] = 1.5f;
    const unsigned char chars[4] = {'A', 'B', 'C', 'D'};
    int32_t element = 0;
    int status = -1;
    create_text_element_catia(0, 0, 0, 4, chars, &element, &status);
    ASSERT_EQ(status, 0);
    const Bytes r = record_at(element);
    ASSERT_EQ(r.size(), 296 + 56u);
    EXPECT_NEAR(single_at(r, string_data(r) + 52), 1.5, 1e-6);
}

// Whichever allocation fails, the call must answer 1994 with both counters where they were. The
// rounds run on one open model, so each also shows that the failure before it left the model
// usable.
TEST_P(TextRecords, ARecordThatCannotBeBuiltAppendsNothing)
{
    open(GetParam());
    const unsigned char chars[1] = {'A'};
    for (long n = 1; n <= 8; ++n) { // six parts, the record, the entry
        const int32_t t3 = catia_output_model.t3_counter, t5 = catia_output_model.t5_counter;
        arm_catia_file_fault(CATIA_OP_ALLOC, n);
        int32_t element = 0;
        int status = -1;
        create_text_element_catia(0, 0, 0, 1, chars, &element, &status);
        reset_catia_file_faults();
        EXPECT_EQ(status, 1994) << n;
        EXPECT_EQ(catia_output_model.t3_counter, t3) << n;
        EXPECT_EQ(catia_output_model.t5_counter, t5) << n;
    }
}

// In a symbol a text has no sub-record headers. A 72-byte head, one doubleword plus eight slots of
// 8 bytes, tells where each part lies and how long it is, and the parts follow it without gaps.
TEST_P(TextRecords, ASymbolTextSitsBehindItsSlotHeader)
{
    open(GetParam());
    // 200 bytes already in the buffer stand for earlier sub-elements, so positions counted from
    // the text's own start would be found out. The memory is on the heap because TearDown gives it
    // to the buffer's free function.
    buffer.data = static_cast<unsigned char*>(std::calloc(200, 1));
    buffer.length = 200;
    const unsigned char chars[3] = {'A', 'B', 'C'};
    int status = -1;
    // "CHR_DSIS" is font 10; the ratios from h = 7 and w = 4.75 (u = 1).
    append_symbol_text_catia(1, 2, 0, 3, chars, 7.0, 4.75, 3, "CHR_DSIS", 0, &buffer, &status);
    ASSERT_EQ(status, 0);
    const int sizes[6] = {48, 120, 8, 8, 48, 48}; // 165 is 44 + 3 rounded up
    // 72 for the head and 280 for the parts make 352 bytes, so the length in the header is 44
    // doublewords.
    int total = 72;
    for (int s : sizes) total += s;
    ASSERT_EQ(buffer.length, 200 + total);
    const Bytes h(buffer.data + 200, buffer.data + buffer.length);
    EXPECT_EQ(be16(h, 0), total / 8);
    EXPECT_EQ(h[2], 98);
    EXPECT_EQ(h[3], 1);
    EXPECT_EQ(h[4], 0);
    EXPECT_EQ(h[5], 0x82);
    EXPECT_EQ(h[6], 2);
    EXPECT_EQ(h[7], 0);
    // Slots: 160, 161, 162, none, 164, 165, 166, none.
    const int part_of_slot[8] = {0, 1, 2, -1, 3, 4, 5, -1};
    // Positions count doublewords from the start of the whole buffer: (200 + 72) / 8 = 34. The
    // used slots then read 34, 40, 55, 56, 57 and 63, while at follows the same parts in bytes
    // from the start of the text.
    int position = 34, at = 72;
    size_t string_at = 0;
    for (int s = 0; s < 8; ++s) {
        const int k = part_of_slot[s];
        // An unused slot holds 0 for both position and length, and does not move the position of
        // the next part.
        EXPECT_EQ(be32(h, 8 + 8 * size_t(s)), uint32_t(k < 0 ? 0 : position)) << s;
        EXPECT_EQ(be32(h, 12 + 8 * size_t(s)), uint32_t(k < 0 ? 0 : sizes[k] / 8)) << s;
        if (k < 0) continue;
        if (k == 4) string_at = size_t(at);
        position += sizes[k] / 8;
        at += sizes[k];
    }
    EXPECT_EQ(be16(h, string_at + 24), 3);
    EXPECT_EQ(h[string_at + 27], 10);
    // Height and width are stored as ratios to the base sizes 3.5 and 2.375, so both come out as 2
    // here.
    EXPECT_NEAR(single_at(h, string_at + 16), 7.0 / 3.5, 1e-6);
    EXPECT_NEAR(single_at(h, string_at + 20), 4.75 / 2.375, 1e-6);
    EXPECT_EQ(chars_at(h, string_at + 44, 3), "ABC");
}

TEST_P(TextRecords, ASymbolBufferThatCannotGrowKeepsItsContents)
{
    open(GetParam());
    // Puts a point in first, so there are real contents to lose when the later growth fails.
    ASSERT_EQ(append_symbol_point_catia(0, 0, Catia_Symbol_Pen{}, &buffer), 0);
    const Bytes before(buffer.data, buffer.data + buffer.length);
    const unsigned char chars[1] = {'A'};
    int status = 0;
    arm_catia_file_fault(CATIA_OP_ALLOC, 7); // the six parts, then the buffer
    append_symbol_text_catia(0, 0, 0, 1, chars, 1, 1, 0, "CHR_DSUS", 0, &buffer, &status);
    // The status tells the two failures apart: -1 when the buffer cannot grow, 1994 when one of
    // the text's parts cannot be built. In both cases the buffer keeps its length and its bytes.
    EXPECT_EQ(status, -1);
    EXPECT_EQ(Bytes(buffer.data, buffer.data + buffer.length), before);
    arm_catia_file_fault(CATIA_OP_ALLOC, 2);
    append_symbol_text_catia(0, 0, 0, 1, chars, 1, 1, 0, "CHR_DSUS", 0, &buffer, &status);
    EXPECT_EQ(status, 1994);
    EXPECT_EQ(Bytes(buffer.data, buffer.data + buffer.length), before);
}

// Works on one finished element, step by step, so each amendment starts from the state the one
// before left in the record.
TEST_P(TextRecords, TheAmendmentsRewriteTheRatiosAndTheFont)
{
    open(GetParam());
    const unsigned char chars[2] = {'A', 'B'};
    int32_t element = 0;
    int status = -1;
    create_text_element_catia(0, 0, 0, 2, chars, &element, &status);
    ASSERT_EQ(status, 0);
    const Bytes before = record_at(element);
    const size_t s = string_data(before);

    // A zero size is no error: the status is 0 and the record stays byte for byte the same, even
    // though the height given is valid.
    amend_text_size_catia(element, 7.0, 0.0, &status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(record_at(element), before) << "a zero width writes nothing";
    amend_text_font_catia(element, "CHR_DSIS", 0.0, &status);
    EXPECT_EQ(record_at(element), before) << "a zero height writes nothing";

    catia_text_state.font.factors[0] = 2.0f;
    catia_text_state.font.factors[1] = 0.5f;
    // The font's own factors divide the ratios: the height gives 7 / (3.5 * 2) = 1 and the width
    // 4.75 / (2.375 * 0.5) = 4.
    amend_text_size_catia(element, 7.0, 4.75, &status);
    EXPECT_EQ(status, 0);
    Bytes r = record_at(element);
    EXPECT_NEAR(single_at(r, s + 16), 7.0 / (3.5 * 2.0), 1e-6);
    EXPECT_NEAR(single_at(r, s + 20), 4.75 / (2.375 * 0.5), 1e-6);

    // The font state's number (above 1) replaces the font byte; q over 3.5.
    catia_text_state.font.number = 10;
    amend_text_font_catia(element, "CHR_DSIS", 5.25, &status);
    EXPECT_EQ(status, 0);
    r = record_at(element);
    // 5.25 / 3.5 = 1.5, although the height factor of 2 is still set: unlike the size amendment,
    // the font amendment does not divide by it.
    EXPECT_NEAR(single_at(r, s + 16), 1.5, 1e-6);
    EXPECT_EQ(r[s + 27], 10);
    // The count shares a word with the font byte, so the amendment has to read that word, change
    // one byte and write it back.
    EXPECT_EQ(be16(r, s + 24), 2) << "the count beside the font byte kept";
    // Fonts 0 and 1 leave the byte.
    catia_text_state.font.number = 1;
    r[s + 27] = 0;
    amend_text_font_catia(element, "CHR_DSIS", 3.5, &status);
    EXPECT_EQ(record_at(element)[s + 27], 10);
}

TEST_P(TextRecords, AnExportWithoutAStartPartTakesFont63ForFontOne)
{
    open(GetParam());
    const unsigned char chars[1] = {'A'};
    // The font comes from the graphism name here. Only an export together with font 1 gives 63;
    // the second case changes the file type alone and the third the name alone, and both keep the
    // plain font.
    struct Case {
        int file_type;
        const char* graphism;
        int font;
    } cases[] = {{CATIA_FILE_EXPORT, "CHR_DSUS", 63},
                 {CATIA_FILE_MODEL, "CHR_DSUS", 1},
                 {CATIA_FILE_EXPORT, "CHR_DSIS", 10}};
    for (const Case& c : cases) {
        int32_t element = 0;
        int status = -1;
        create_text_element_catia(0, 0, 0, 1, chars, &element, &status);
        ASSERT_EQ(status, 0);
        catia_write_settings.catia_file_type = c.file_type;
        // With no number in the font state the amendment falls back on the graphism name; a number
        // above 1 would take precedence over it.
        catia_text_state.font.number = -1; // the register gave none
        amend_text_font_catia(element, c.graphism, 3.5, &status);
        EXPECT_EQ(status, 0);
        const Bytes r = record_at(element);
        EXPECT_EQ(r[string_data(r) + 27], c.font) << c.graphism << " " << c.file_type;
    }
    catia_write_settings.catia_file_type = CATIA_FILE_MODEL;
}

TEST_P(TextRecords, AnAmendmentOfAnUnreadableElementFails)
{
    open(GetParam());
    // Starts at 0, so the 1994 can only come from the call.
    int status = 0;
    amend_text_size_catia(99999, 1.0, 1.0, &status);
    EXPECT_EQ(status, 1994);
    amend_text_font_catia(99999, "CHR_DSUS", 1.0, &status);
    EXPECT_EQ(status, 1994);
}

// A word that cannot be read or written ends the amendment with 1994; after
// a failed read nothing is written. The accesses are counted on a good
// amendment first: the record's walk, the base height, the font word.
TEST_P(TextRecords, AnAmendmentStopsAtItsFirstFailedWord)
{
    open(GetParam());
    catia_text_state.font.number = 10;
    // Gives each case an untouched element with ratios of 1 and font 1, because an amendment that
    // fails halfway leaves its first change in place. All have the same 2 characters, so the
    // offset s found once holds for every one.
    const auto fresh_text = [] {
        const unsigned char chars[2] = {'A', 'B'};
        int32_t element = 0;
        int status = -1;
        create_text_element_catia(0, 0, 0, 2, chars, &element, &status);
        EXPECT_EQ(status, 0);
        return element;
    };
    int32_t element = fresh_text();
    const size_t s = string_data(record_at(element));
    int status = -1;
    // Clears the call counts, so that reads and writes below are those of this one amendment and
    // not of the set-up.
    reset_catia_file_faults();
    amend_text_font_catia(element, "CHR_DSIS", 7.0, &status);
    // The number of reads is measured, not written down, so a change in how the record is walked
    // does not break the cases. The last read is the font word, the one before it the base height.
    const long reads = catia_file_faults.calls[CATIA_OP_READ];
    ASSERT_EQ(status, 0);
    ASSERT_EQ(catia_file_faults.calls[CATIA_OP_WRITE], 2) << "the height ratio, the font word";
    struct Case {
        const char* what;
        Catia_File_Op op;
        long n;
        // Tells how far the amendment got. The order is base height read, ratio write, font word
        // read, font word write, so a failure at the font word leaves the new ratio 7 / 3.5 = 2
        // beside the old font; nothing is rolled back.
        bool ratio_written;
    } cases[] = {{"base height read", CATIA_OP_READ, reads - 1, false},
                 {"font word read", CATIA_OP_READ, reads, true},
                 {"height ratio write", CATIA_OP_WRITE, 1, false},
                 {"font word write", CATIA_OP_WRITE, 2, true}};
    for (const Case& c : cases) {
        element = fresh_text();
        arm_catia_file_fault(c.op, c.n);
        amend_text_font_catia(element, "CHR_DSIS", 7.0, &status);
        reset_catia_file_faults();
        EXPECT_EQ(status, 1994) << c.what;
        const Bytes r = record_at(element);
        EXPECT_EQ(r[s + 27], 1) << c.what << ": the font byte kept";
        EXPECT_NEAR(single_at(r, s + 16), c.ratio_written ? 2.0 : 1.0, 1e-6) << c.what;
    }
    // The size amendment: a failed height write leaves the width unwritten.
    for (const long n : {1L, 2L}) {
        element = fresh_text();
        arm_catia_file_fault(CATIA_OP_WRITE, n);
        amend_text_size_catia(element, 7.0, 4.75, &status);
        reset_catia_file_faults();
        EXPECT_EQ(status, 1994) << n;
        const Bytes r = record_at(element);
        // The height is written before the width. If write 1 fails both ratios stay 1; if write 2
        // fails the height is already 2, and the width keeps 1 where 4.75 / 2.375 = 2 was due.
        EXPECT_NEAR(single_at(r, s + 16), n == 1 ? 1.0 : 2.0, 1e-6) << n;
        EXPECT_NEAR(single_at(r, s + 20), 1.0, 1e-6) << n;
    }
}

// Bool() gives false and true, so the whole suite runs in both flavours.
INSTANTIATE_TEST_SUITE_P(Flavours, TextRecords, ::testing::Bool());

} // namespace

/*
 * Checks how the display word of a T5 index entry is changed in place, what a new entry takes from
 * the current settings, and how line fonts and identifiers are formed. The display tests append
 * one element, write a known word into its entry, run an operation and read the word back, so a
 * byte changed by mistake shows as well as one left unset. The word's top byte is the flag,
 * followed by colour, thickness and style. Refusals come back through the status argument.
 */
#include "catia4/write/model/index_entries.h"

#include "tests/catia4/write/model/catia4_write_test_support.h"

namespace {

using namespace catia4_write_test;

// Not among the operations' own codes, so finding it afterwards shows that the status was not
// written.
constexpr int UNTOUCHED = 12345;

class DisplayBytes : public CatiaWriteTest {
protected:
    int32_t element = 0;
    int32_t entry = 0;
    void SetUp() override
    {
        CatiaWriteTest::SetUp();
        ASSERT_EQ(open_model(), 0);
        // Taken before the append, while the counter still gives the address the new entry will
        // get; read afterwards it would name the next one.
        entry = catia_output_model.t5_counter;
        element = append_element(1);
    }
    // Sets the display word (flag, colour, thickness, style bytes).
    void set_display(uint32_t word)
    {
        // Word 2 * entry + 2, counted from one, is the word at byte 8 * (entry - 1) + 12 that
        // display() reads: for entry 6, word 14 and byte 52.
        ASSERT_EQ(write_host_word_catia(catia_stream(CATIA_T5), catia_stream_path(CATIA_T5),
                                        2 * int64_t(entry) + 2, word),
                  0);
    }
    uint32_t display() { return be32(stream_bytes(CATIA_T5), 8 * (size_t(entry) - 1) + 12); }
};

TEST_F(DisplayBytes, ShowAndHideTurnTheShowBitsOnlyWhereAllowed)
{
    struct Case {
        int flag_in, mode, flag_out, status;
    };
    // 0x44 are the show bits, 0x22 the pick bits and 0x80 the colour bit: hiding 0x67 clears 0x44
    // and leaves 0x23. A hide needs the pick bits, so 0x45 and 0xC5 give 553, while a show that
    // finds neither pair set does nothing and reports nothing.
    const Case cases[] = {
        {0x67, 0, 0x23, UNTOUCHED}, // hidden, still pickable
        {0x23, 1, 0x67, UNTOUCHED},
        {0x45, 0, 0x45, 553},       // shown but not pickable: the hide is refused
        {0x67, 1, 0x67, UNTOUCHED}, // already so
        {0x23, 0, 0x23, UNTOUCHED},
        {0x01, 1, 0x01, UNTOUCHED}, // neither shown nor pickable: left alone
        {0x67, 2, 0x67, 552},
        {0xC5, 0, 0xC5, 553}, // a colour bit is no pick bit
    };
    for (const Case& c : cases) {
        set_display(uint32_t(c.flag_in) << 24 | 0x00110203);
        int status = UNTOUCHED;
        put_show_flag_catia(element, c.mode, &status);
        EXPECT_EQ(status, c.status) << std::hex << c.flag_in << " mode " << c.mode;
        EXPECT_EQ(display(), uint32_t(c.flag_out) << 24 | 0x00110203) << std::hex << c.flag_in;
    }
    int status = UNTOUCHED;
    put_show_flag_catia(0, 0, &status); // no element: nothing, no status
    EXPECT_EQ(status, UNTOUCHED);
}

TEST_F(DisplayBytes, ColoursSetTheColourBitAndByte)
{
    struct Case {
        uint32_t word_in;
        int colour;
        uint32_t word_out;
        int status;
        int current;
    };
    // A colour from 1 to 125 sets 0x80 in the flag and stores colour - 1: 125 turns 0x67 into 0xE7
    // and gives byte 0x7C. Zero clears both. The order of the rows matters, since the refused
    // colours must leave the 1 set by the third row.
    const Case cases[] = {
        {0x67000203, 125, 0xE77C0203, 0, 125},
        {0xE77C0203, 0, 0x67000203, 0, 0},
        {0x67000203, 1, 0xE7000203, 0, 1},
        {0x67000203, 126, 0x67000203, 452, 1}, // the current colour stays the last good one
        {0x67000203, -1, 0x67000203, 452, 1},
        {0x01000203, 5, 0x01000203, 0, 5}, // remembered, not stored
    };
    for (const Case& c : cases) {
        set_display(c.word_in);
        int status = UNTOUCHED;
        put_colour_catia(element, c.colour, &status);
        EXPECT_EQ(status, c.status) << c.colour;
        EXPECT_EQ(display(), c.word_out) << c.colour;
        EXPECT_EQ(catia_output_model.current_colour, c.current) << c.colour;
    }
    int status = UNTOUCHED;
    // Without an element the colour call still reports 0, unlike the show call, which leaves the
    // status alone.
    put_colour_catia(-3, 5, &status);
    EXPECT_EQ(status, 0);
}

TEST_F(DisplayBytes, ThicknessAndLineStyleCodesAreWrittenEvenForAHiddenUnpickableEntry)
{
    // Codes 1 to 6 give 2 * (code - 1), so 4 gives 6; the codes tried below 1 give 10, as 6 does.
    const int thickness[][2] = {{0, 10}, {1, 0}, {2, 2}, {3, 4}, {4, 6}, {5, 8}, {6, 10}, {-4, 10}};
    for (const auto& t : thickness) {
        set_display(0x01000000);
        int status = UNTOUCHED;
        put_thickness_catia(element, t[0], &status);
        EXPECT_EQ(status, UNTOUCHED);
        EXPECT_EQ(display(), 0x01000000u | uint32_t(t[1]) << 8) << t[0];
    }
    // The style goes in the high half of the byte as (code - 1) modulo 16: 6 gives 0x50, 17 wraps
    // to 0x00 and 0 to 0xF0.
    const int styles[][2] = {{1, 0x00}, {3, 0x20}, {6, 0x50}, {17, 0x00}, {0, 0xF0}};
    for (const auto& s : styles) {
        set_display(0x01000000);
        int status = UNTOUCHED;
        put_line_style_catia(element, s[0], &status);
        EXPECT_EQ(display(), 0x01000000u | uint32_t(s[1])) << s[0];
    }
}

TEST_F(DisplayBytes, StreamFailuresGive901To903AndChangeNothing)
{
    struct Case {
        Catia_File_Op op;
        long n;
        int status;
    };
    // The second number picks which read or write fails, so the rows show two reads ahead of the
    // write, with a status for each.
    const Case cases[] = {
        {CATIA_OP_READ, 1, 901}, {CATIA_OP_READ, 2, 902}, {CATIA_OP_WRITE, 1, 903}};
    for (const Case& c : cases) {
        set_display(0x67000000);
        const auto run = [&](auto&& operation) {
            arm_catia_file_fault(c.op, c.n);
            int status = UNTOUCHED;
            operation(&status);
            reset_catia_file_faults();
            EXPECT_EQ(status, c.status) << c.op << " " << c.n;
            EXPECT_EQ(display(), 0x67000000u);
        };
        run([&](int* s) { put_show_flag_catia(element, 0, s); });
        run([&](int* s) { put_colour_catia(element, 7, s); });
        run([&](int* s) { put_thickness_catia(element, 3, s); });
        run([&](int* s) { put_line_style_catia(element, 3, s); });
    }
}

TEST_F(DisplayBytes, NewEntriesTakeTheCurrentLayerShowAndPick)
{
    int status = UNTOUCHED;
    set_layer_catia(254, &status);
    EXPECT_EQ(status, 0);
    for (int bad : {255, -1}) {
        set_layer_catia(bad, &status);
        EXPECT_EQ(status, 351);
        EXPECT_EQ(catia_output_model.current_layer, 254);
    }
    const int flags[][3] = {{1, 1, 0x67}, {0, 1, 0x23}, {1, 0, 0x45}, {0, 0, 0x01}};
    for (const auto& f : flags) {
        catia_output_model.current_show = f[0];
        catia_output_model.current_pick = f[1];
        EXPECT_EQ(current_flag_byte_catia(), f[2]);
    }
    catia_output_model.current_show = catia_output_model.current_pick = 1;
    const int32_t a = catia_output_model.t5_counter;
    append_element(1);
    const Bytes index = stream_bytes(CATIA_T5);
    EXPECT_EQ(index[8 * size_t(a - 1) + 10], 254);
    EXPECT_EQ(index[8 * size_t(a - 1) + 12], 0x67);
}

TEST(LineFonts, NeutralFontCodesMapToCatiaLineStyles)
{
    // Fonts 2 and 6 share style 3, and 4 and 7 share style 4; 0 and 9, on either side of the
    // mapped codes, fall back to 1.
    const int cases[][2] = {{1, 1}, {2, 3}, {6, 3}, {3, 5}, {4, 4},
                            {7, 4}, {5, 2}, {8, 6}, {0, 1}, {9, 1}};
    for (const auto& c : cases) EXPECT_EQ(map_line_font_catia(c[0]), c[1]) << c[0];
}

class Identifiers : public CatiaWriteTest {};

TEST_F(Identifiers, PrefixAndNumberFillTheFieldAndNeverPassIt)
{
    struct Case {
        const char* prefix;
        int number, length;
        const char* ident;
    };
    // Blanks at the prefix's end are dropped before the number, and blanks fill what is left. A
    // cut number loses its last digits, so 123456 and 123499 would both give *CRV1234.
    const Case cases[] = {
        {"*PT ", 7, 8, "*PT7    "},
        {"*CRV", 123, 8, "*CRV123 "},
        {"SYM ", 12, 8, "SYM12   "},
        {"*CRV", 9999, 8, "*CRV9999"},
        {"*SUR", 12345, 16, "*SUR12345       "},
        {"*CRV", 123456, 8, "*CRV1234"}, // too wide: cut at the field's end
        {"*PT ", 1234567, 8, "*PT12345"},
        {"DET ", 0, 8, "DET0    "},
    };
    for (const Case& c : cases) {
        char field[32];
        std::memset(field, '#', sizeof field);
        EXPECT_EQ(make_ident_catia(c.prefix, c.number, field, c.length), 0);
        EXPECT_EQ(std::string(field, size_t(c.length)), c.ident);
        EXPECT_EQ(field[c.length], '\0');
        EXPECT_EQ(field[c.length + 1], '#') << "written past the field";
    }
}

TEST_F(Identifiers, APendingNameWinsWhenNamesAreUsed)
{
    Catia_Output_Model& m = catia_output_model;
    std::strcpy(m.pending_name, "BRACKET ");
    m.pending_name_length = 8;
    char field[32];
    std::memset(field, '#', sizeof field);
    make_ident_catia("*PT ", 7, field, 16);
    EXPECT_EQ(std::string(field, 8), "BRACKET ");
    EXPECT_EQ(std::string(field + 8, 9), std::string(9, '\0')); // zeros after a shorter name
    EXPECT_EQ(field[17], '#');
    make_ident_catia("*PT ", 7, field, 4); // no more than the field
    EXPECT_EQ(std::string(field, 5), std::string("BRAC\0", 5));
    // With names switched off, or with a pending length of 0 as below, the prefix and number are
    // used again although pending_name still holds its text.
    catia_write_settings.use_tag = false;
    make_ident_catia("*PT ", 7, field, 8);
    EXPECT_EQ(std::string(field, 8), "*PT7    ");
    catia_write_settings.use_tag = true;
    m.pending_name_length = 0;
    make_ident_catia("*PT ", 7, field, 8);
    EXPECT_EQ(std::string(field, 8), "*PT7    ");
}

} // namespace

// The note frame: layout of a note, the built-in font and its markup, the loaded fonts, the
// orientation attributes and the 16-bit limits of the ends.
#include "addin/pmi/tessellation/tess_frames.h"

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <string>
#include <vector>

#include "addin/pmi/tessellation/polyline_buffers.h"
#include "addin/pmi/fonts/stroke_fonts.h"
#include "tests/addin/pmi/pmi_fixtures.h"

using pmi_test::Clean_Fonts;
using pmi_test::coords_of;
using pmi_test::ends_of;
using pmi_test::font_text;
using pmi_test::Install_Dir;
using pmi_test::load_font;
using quillon_test::Progress_Capture;

namespace {

// A note of characters 2 high and 1 wide (a = 2, w = 1).
PMIAttrNote note_of(const char* text, int justification = NOTE_JUSTIFY_LEFT)
{
    // Zeroed fields mean no circle frame and a line spacing of 0, which the layout replaces by its
    // own default.
    PMIAttrNote n{};
    n.head.char_height = 2.0f;
    n.head.width_factor = 0.5f;
    n.justification = justification;
    n.note_text = const_cast<char*>(text);
    return n;
}

// Plain copies of both buffers, so that tests can compare whole vectors. ends holds a leading 0
// and then the running point count after each polyline; coords holds two floats a point.
struct Stroked {
    std::vector<int> ends;
    std::vector<float> coords;
};

// Strokes a note into empty buffers. The result of createPolylines is checked here, so a test that
// expects an error message also demands that the call still answers 1.
Stroked stroke(const PMIAttrNote& n, const PMIAttrGeneric* attrs = nullptr, int font_id = 1)
{
    PMITessNoteFrame_GCO frame(n, attrs);
    frame.setFontId(font_id);
    Generic_Short_Buffer ends;
    Generic_Float_Buffer coords;
    EXPECT_EQ(frame.createPolylines(ends, coords), 1);
    return {ends_of(ends), coords_of(coords)};
}

// An attribute record holding the name and value pairs.
struct Attributes {
    std::vector<PMIAttrEntry> entries;
    PMIAttrGeneric record{};
    explicit Attributes(std::initializer_list<std::pair<const char*, const char*>> pairs)
    {
        for (auto& [name, value] : pairs)
            entries.push_back({const_cast<char*>(name), const_cast<char*>(value), 0});
        // The record points into the vector's storage, so this must follow the last push_back:
        // growth would move the entries and leave the pointer dangling.
        record.attributes = entries.data();
        record.n_attributes = static_cast<int>(entries.size());
    }
};

// The built-in 'A' on the grid of 22: (10,22)-(2,1), (10,22)-(18,1), (5,8)-(15,8).
const double A_POINTS[] = {0.4545, 1.0,    0.0909, 0.0455, 0.4545, 1.0,
                           0.8182, 0.0455, 0.2273, 0.3636, 0.6818, 0.3636};

// Every point of the built-in A at cursor t and baseline l (a = 2, w = 1).
void expect_a_at(const std::vector<float>& coords, size_t first, double t, double l)
{
    // Stops before reading past the end when too few points came out. The argument first counts
    // floats, not points: a second A begins at 12.
    ASSERT_GE(coords.size(), first + 12);
    for (int k = 0; k < 6; ++k) {
        // The cursor t is added to x as it is, while the baseline l is added before scaling by the
        // height 2. So l counts in character heights: l = -0.2 lowers the glyph by 0.4.
        EXPECT_FLOAT_EQ(coords[first + 2 * k], static_cast<float>(A_POINTS[2 * k] + t)) << k;
        EXPECT_FLOAT_EQ(coords[first + 2 * k + 1],
                        static_cast<float>((A_POINTS[2 * k + 1] + l) * 2))
            << k;
    }
}

int occurrences(const std::string& text, const std::string& part)
{
    int n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

} // namespace

// Null text is not an error: the call still answers 1. Empty text differs, as it leaves the
// leading 0 in the ends.
TEST(NoteFrame, ANullTextLeavesTheBuffersUntouched)
{
    Clean_Fonts clean;
    PMIAttrNote n = note_of(nullptr);
    PMITessNoteFrame_GCO frame(n);
    Generic_Short_Buffer ends;
    Generic_Float_Buffer coords;
    EXPECT_EQ(frame.createPolylines(ends, coords), 1);
    EXPECT_EQ(ends.getCount(), 0u); // not even the leading 0
    EXPECT_EQ(coords.getCount(), 0u);
}

TEST(NoteFrame, TheBuiltInAIsThreeLinesOfTwoPoints)
{
    Clean_Fonts clean;
    Stroked s = stroke(note_of("A"));
    EXPECT_EQ(s.ends, (std::vector<int>{0, 2, 4, 6}));
    ASSERT_EQ(s.coords.size(), 12u);
    expect_a_at(s.coords, 0, 0.2, 0.0);
}

// The second A starts after the first one's right edge, 18/22 = 0.8182, plus a gap of 0.2. A blank
// has no edge to measure and moves the cursor by w / a = 0.5 plus the same gap.
TEST(NoteFrame, GlyphsAdvanceByTheirWidthAndABlankByTheCharacterWidth)
{
    Clean_Fonts clean;
    Stroked two = stroke(note_of("AA"));
    expect_a_at(two.coords, 12, 0.2 + 0.8182 + 0.2, 0.0);
    Stroked blank = stroke(note_of(" A"));
    EXPECT_EQ(blank.ends, (std::vector<int>{0, 2, 4, 6})); // the blank draws nothing
    expect_a_at(blank.coords, 0, 0.2 + 1.0 / 2.0 + 0.2, 0.0);
}

// The buffers already hold one polyline of four points, that is eight floats. The A's ends are
// counted from that 4, giving 6, 8, 10, and no second 0 is written. The two buffers have to agree
// beforehand.
TEST(NoteFrame, NewPolylinesContinueThoseInTheBuffers)
{
    Clean_Fonts clean;
    PMIAttrNote n = note_of("A");
    PMITessNoteFrame_GCO frame(n);
    Generic_Short_Buffer ends;
    Generic_Float_Buffer coords;
    ends.addTo(0);
    ends.addTo(4);
    for (int k = 0; k < 8; ++k) coords.addTo(9.0f);
    frame.createPolylines(ends, coords);
    EXPECT_EQ(ends_of(ends), (std::vector<int>{0, 4, 6, 8, 10}));
    expect_a_at(coords_of(coords), 8, 0.2, 0.0);
}

TEST(NoteFrame, TheJustificationChoosesTheStart)
{
    Clean_Fonts clean;
    // A global that the layout from the top reads. It must differ from NOTE_TOP_SOURCE_SYSTEM
    // here, since that value selects the other formula, tested next.
    program_source_system = '5';
    Attributes wide({{"FRAME_WIDTH", "10"}});
    // N is the number of characters. Right: 0.5 - 2 = -1.5, or 10 / 2 - 2 = 3 in the frame.
    // Centred: 3 / 2 is 1 in integers, so 0.25 - 1 = -0.75; the circle drops the 0.25. From the
    // top, a spacing of 1.4 gives l = -2 / 2.8 = -0.714, and a spacing of 0 counts as 0.5, giving
    // -2 / 1 = -2.
    struct Case {
        const char* what;
        const char* text;
        int justification;
        int circle;
        const PMIAttrGeneric* attrs;
        float line_spacing;
        double t, l;
    } cases[] = {
        {"right: W / a - N", "AB", NOTE_JUSTIFY_RIGHT, 0, nullptr, 0, 0.5 - 2, 0},
        {"right in a frame 10 wide", "AB", NOTE_JUSTIFY_RIGHT, 0, &wide.record, 0, 5 - 2, 0},
        {"centred, N halved as an integer", "ABC", 0, 0, nullptr, 0, 0.25 - 1, 0},
        {"in a circle", "ABC", 0, 1, nullptr, 0, -1, 0},
        {"from the top: one line below", "A", NOTE_JUSTIFY_TOP, 0, nullptr, 1.4f, 0.2,
         -(2.0 / (1.4 * 2.0))},
        {"from the top, line spacing 0.5 when not positive", "A", NOTE_JUSTIFY_TOP, 0, nullptr, 0,
         0.2, -2.0},
    };
    for (const Case& c : cases) {
        PMIAttrNote n = note_of(c.text, c.justification);
        n.circle_frame = c.circle;
        n.line_spacing = c.line_spacing;
        Stroked s = stroke(n, c.attrs);
        // Set before the helper is called, so that a failure inside it names the case.
        SCOPED_TRACE(c.what);
        expect_a_at(s.coords, 0, c.t, c.l);
    }
}

// The note is the same as in the 1.4 case above, and just the source system differs: the baseline
// comes out at +1.4 and not at -0.714.
TEST(NoteFrame, FromTheTopUnderSourceSystemIAFrameOfTheNoteIsLaidOut)
{
    Clean_Fonts clean;
    program_source_system = NOTE_TOP_SOURCE_SYSTEM;
    PMIAttrNote n = note_of("A", NOTE_JUSTIFY_TOP);
    n.line_spacing = 1.4f;
    // H = (L + 1) d a + L a = 7.6, l = H / a - 1 - d = 1.4
    expect_a_at(stroke(n).coords, 0, 0.2, 1.4);
}

// The first margin uses d = 0.5, so 2 d a = 2 comes off the height of 10. The gap of 4 then sets d
// = 4 / 2 = 2, and the second baseline lies 3 lower, at -3.2.
TEST(NoteFrame, LinesShareTheFrameHeight)
{
    Clean_Fonts clean;
    Attributes high({{"FRAME_HEIGHT", "10"}});
    // V = 10 - 2 d a = 8, gap (8 - 2 a) / 1 = 4, d = 2, l = -(a / H) = -0.2; the next line 1 + d
    // lower and back at t.
    Stroked s = stroke(note_of("A\nA"), &high.record);
    // One leading 0 and three ends for each A; the line end itself draws nothing with the built-in
    // font.
    EXPECT_EQ(s.ends.size(), 7u);
    expect_a_at(s.coords, 0, 0.2, -0.2);
    expect_a_at(s.coords, 12, 0.2, -3.2);
}

// The two lines end up centred on the circle. V is about 7.798, so d = 1.899 and l = 0.949: the
// first line's top is at (1 + l) * 2 = 3.899 and the second line's foot at (l - 1 - d) * 2 =
// -3.899.
TEST(NoteFrame, LinesInACircleShareItsChord)
{
    Clean_Fonts clean;
    Attributes round({{"FRAME_RADIUS", "5"}});
    PMIAttrNote n = note_of("A\nA", 0);
    n.circle_frame = 1;
    // N = 1: t = 0. 2R = 10 > N a = 2: V = 2 sqrt(25 - 1) less 2 d a (2); the gap (V - 2a) / 1
    // makes d = gap / a; l = V / 2a - 1, the next line 1 + d lower.
    double V = 2 * std::sqrt(24.0) - 2, d = (V - 4) / 2, l = V / 4 - 1;
    Stroked s = stroke(n, &round.record);
    ASSERT_EQ(s.coords.size(), 24u);
    EXPECT_NEAR(s.coords[0], 0.4545, 1e-6);
    EXPECT_NEAR(s.coords[1], (1 + l) * 2, 1e-5);
    EXPECT_NEAR(s.coords[12], 0.4545, 1e-6);
    EXPECT_NEAR(s.coords[13], (1 + l - 1 - d) * 2, 1e-5);
}

// Among several TEXT_ANGLE entries the last one with a value decides: neither the earlier "0" nor
// the null entry cancels the quarter turn. Attributes that do not concern the turn, such as
// XOFFSET, may stand between them.
TEST(NoteFrame, AnAngleTurnsThePointsUnlessTheOrientationIsRelative)
{
    Clean_Fonts clean;
    Stroked plain = stroke(note_of("A"));
    Attributes turned({{"ORIENTATION", "ANGLE"},
                       {"TEXT_ANGLE", "0"},
                       {"XOFFSET", "3"},
                       {"TEXT_ANGLE", nullptr},
                       {"TEXT_ANGLE", "1.5707963"}});
    Stroked s = stroke(note_of("A"), &turned.record);
    ASSERT_EQ(s.coords.size(), plain.coords.size());
    for (size_t k = 0; k < plain.coords.size(); k += 2) {
        // The angle is written with eight digits and so falls just short of pi / 2, which calls
        // for a tolerance.
        EXPECT_NEAR(s.coords[k], plain.coords[k + 1], 1e-6); // (X, Y) stored as (Y, -X)
        EXPECT_NEAR(s.coords[k + 1], -plain.coords[k], 1e-6);
    }
    Attributes relative(
        {{"ORIENTATION", "ANGLE"}, {"TEXT_ANGLE", "1.5707963"}, {"ORIENTATION_REF", "VIEW"}});
    // Compared exactly: with ORIENTATION_REF present the points must be left alone, not turned by
    // an angle of zero. The two cases below expect the same, VERTICAL without an angle and FLAT
    // despite one.
    EXPECT_EQ(stroke(note_of("A"), &relative.record).coords, plain.coords);
    Attributes vertical({{"ORIENTATION", "VERTICAL"}});
    EXPECT_EQ(stroke(note_of("A"), &vertical.record).coords, plain.coords);
    Attributes other({{"ORIENTATION", "FLAT"}, {"TEXT_ANGLE", "1.5707963"}});
    EXPECT_EQ(stroke(note_of("A"), &other.record).coords, plain.coords);
}

// The circle and hexagon of the markup stayed unturned while the glyphs inside them turned.
TEST(NoteFrame, MarkupShapesTurnWithTheGlyphs)
{
    Clean_Fonts clean;
    Attributes turned({{"ORIENTATION", "ANGLE"}, {"TEXT_ANGLE", "1.5707963"}});
    // One text for each shape: the circle, and the hexagon, which needs font 9 selected first.
    // Each must obey the same (Y, -X) rule as the letters drawn with it.
    for (const char* text : {"<c>M", "<F\x09><s>S"}) {
        Stroked plain = stroke(note_of(text));
        Stroked s = stroke(note_of(text), &turned.record);
        ASSERT_EQ(s.coords.size(), plain.coords.size()) << text;
        for (size_t k = 0; k < plain.coords.size(); k += 2) {
            EXPECT_NEAR(s.coords[k], plain.coords[k + 1], 1e-5) << text << " " << k;
            EXPECT_NEAR(s.coords[k + 1], -plain.coords[k], 1e-5) << text << " " << k;
        }
    }
}

// The font markup stands between the circle and the M and must not use up the lift: the M is still
// the next character drawn. With 13 points in the circle, the M begins at float 26.
TEST(NoteFrame, ACircleMarkupDrawsThirteenPointsAndLiftsTheNextCharacter)
{
    Clean_Fonts clean;
    Stroked s = stroke(note_of("<c><F\x09>M"));
    // The circle, then the four strokes of M (font 9 holds the letters of font 1).
    EXPECT_EQ(s.ends, (std::vector<int>{0, 13, 15, 17, 19, 21}));
    EXPECT_FLOAT_EQ(s.coords[0], static_cast<float>(0.2 + 0.568182));
    EXPECT_FLOAT_EQ(s.coords[1], static_cast<float>(0.977273 * 2));
    // M's first point (3/22, 1) at scale 0.7, lifted by 0.25, the cursor 0.2 past the circle.
    EXPECT_FLOAT_EQ(s.coords[26], static_cast<float>(0.1364 * 0.7 - 0.15 + 0.4));
    // The first 0.2 is the usual start and the second the step past the circle, hence 0.4. The
    // glyph is shrunk to 0.7 and moved by -0.15, so x is 0.0955 - 0.15 + 0.4 = 0.3455.
    EXPECT_FLOAT_EQ(s.coords[27], static_cast<float>((0.7 - 0.15 + 0.25) * 2));
}

// The S that follows the markup is not drawn a further time: four polylines come out, the hexagon,
// the S and the two strokes of the T, ending at 7, 27, 29 and 31 points.
TEST(NoteFrame, AnStMarkupInFontNineDrawsAHexagonAndTheLetters)
{
    Clean_Fonts clean;
    Stroked s = stroke(note_of("<F\x09><s>S"));
    // Hexagon (7 points), S (one stroke of 20 points), T (two strokes).
    EXPECT_EQ(s.ends, (std::vector<int>{0, 7, 27, 29, 31}));
    // The hexagon's x is scaled by the height, (0.2 + 0.5) * 2 = 1.4, whereas a glyph's x is not.
    EXPECT_FLOAT_EQ(s.coords[0], static_cast<float>((0.2 + 0.5) * 2)); // x in heights
    EXPECT_FLOAT_EQ(s.coords[1], static_cast<float>(0.4 * 2));
}

// The cases are told apart by stroke counts: u has two strokes in font 1 and one in font 9. The
// markup byte is the raw value 9, so the digit '9' does not match and "<F9>" is drawn as 1 + 3 + 1
// + 1 strokes.
TEST(NoteFrame, WhatIsNoMarkupIsDrawnAsCharacters)
{
    Clean_Fonts clean;
    struct Case {
        const char* what;
        // A char vector can hold a byte after the terminator. In the first case the '>' lies
        // beyond it and must not complete the markup.
        std::vector<char> text; // terminated
        size_t polylines;
    } cases[] = {
        {"3C 46 00 3E: '<' and 'F' up to the terminator", {'<', 'F', '\0', '>'}, 1 + 3},
        {"a font markup of byte '9'", {'<', 'F', '9', '>', '\0'}, 1 + 3 + 1 + 1},
        {"an ST markup outside font 9", {'<', 's', '>', 'S', '\0'}, 1 + 1 + 1 + 1},
        {"a line end drops the font markup: u of font 1",
         {'<', 'F', '\x09', '>', '\n', 'u', '\0'},
         2},
        {"the font markup applies to the next item: u of font 9",
         {'<', 'F', '\x09', '>', 'u', '\0'},
         1},
        {"a second font markup replaces the first",
         {'<', 'F', '\x09', '>', '<', 'F', '\x01', '>', 'u', '\0'},
         2},
    };
    for (const Case& c : cases) {
        Stroked s = stroke(note_of(c.text.data()));
        // One more than the strokes, for the leading 0.
        EXPECT_EQ(s.ends.size(), 1 + c.polylines) << c.what;
    }
}

TEST(NoteFrame, ACodeOutsideTheBuiltInFontIsReportedAndSkipped)
{
    Clean_Fonts clean;
    Progress_Capture capture;
    Stroked s;
    EXPECT_EQ(capture.written([&] {
        // The literal is split because a hex escape takes in as many hex digits as follow, and A
        // is one. The byte 0xC8 has to be reported as 200, not as the negative value of a signed
        // char.
        s = stroke(note_of("\xC8"
                           "A"));
    }),
              "Error - unable to find symbol '200' in font file\n");
    EXPECT_EQ(s.ends, (std::vector<int>{0, 2, 4, 6}));
    expect_a_at(s.coords, 0, 0.2, 0.0); // the skipped byte did not move the cursor
}

// The bytes C3 A9 decode to 233, so the two strokes of that glyph are drawn and the Z after it is
// ignored. A lone C3 falls back to the square of 9633 without a message, while a whole character
// that is missing from the font is reported first.
TEST(NoteFrame, AUtf8FontStrokesTheFirstCharacterOfTheText)
{
    Clean_Fonts clean;
    Install_Dir inst;
    std::string path =
        inst.write("f.txt", font_text({{65, {"0 0 1000 0"}},
                                       {233, {"0 0 0 1000", "0 0 500 500"}},
                                       {9633, {"0 0 1000 0 1000 1000 0 1000 0 0"}}}));
    // The list names the codes to load from the file; the square has to be among them to serve as
    // the fallback.
    ASSERT_EQ(load_font(FONT_ID_KOREAN, path, {65, 233, 9633}), 0);
    Progress_Capture capture;
    struct Case {
        const char* text;
        std::vector<int> ends;
        const char* errors;
    } cases[] = {
        {"\xC3\xA9Z", {0, 2, 4}, ""},
        {"\xC3", {0, 5}, ""}, // cut short by the terminator: the unfilled square
        {"Z",
         {0, 5},
         "Error - unable to find unicode '90' in font file\n"
         "      - using default 'unfilled square' symbol '9633' instead\n"},
        {" ", {0}, ""}, // a blank without glyph only moves the cursor
        {"", {0}, ""},
    };
    for (const Case& c : cases) {
        Stroked s;
        EXPECT_EQ(capture.written([&] { s = stroke(note_of(c.text), nullptr, FONT_ID_KOREAN); }),
                  c.errors);
        EXPECT_EQ(s.ends, c.ends) << c.text;
    }
    Stroked e = stroke(note_of("\xC3\xA9"), nullptr, FONT_ID_KOREAN);
    // Font units are thousandths, with x scaled by the width 1 and y by the height 2: (500, 500)
    // becomes (0.2 + 0.5, 1).
    EXPECT_EQ(e.coords, (std::vector<float>{0.2f, 0, 0.2f, 2, 0.2f, 0, 0.7f, 1}));
}

// Reading a map changes how text is taken: bytes are looked up in the loaded fonts, and even a
// line end counts as a character and no longer starts a new line.
TEST(NoteFrame, WithAMapEveryByteIsACharacterOfTheLoadedFonts)
{
    Clean_Fonts clean;
    Install_Dir inst;
    ASSERT_EQ(read_font_map_file(inst.write("map.txt", "DEFAULT ENGLISH\n").c_str(),
                                 &stroke_fonts.map, &stroke_fonts.default_font_id),
              0);
    Progress_Capture capture;
    // The map is there but no font is loaded yet, so the lookup of the font itself fails. The text
    // is given up with one message.
    EXPECT_EQ(capture.written([&] { stroke(note_of("A")); }),
              "ERROR: Font id 1 not found in stroking data files\n");
    std::string path = inst.write(
        "f.txt", font_text({{65, {"0 0 1000 1000"}}, {9633, {"0 0 1000 0 1000 1000 0 1000 0 0"}}}));
    ASSERT_EQ(load_font(FONT_ID_ENGLISH, path, {65, 9633}), 0);
    Stroked s;
    // The line end has no glyph: the unfilled square, as for B.
    EXPECT_EQ(capture.written([&] { s = stroke(note_of("A\nB")); }),
              "Error - unable to find unicode '66' in font file\n"
              "      - using default 'unfilled square' symbol '9633' instead\n");
    // The A adds 2 points, then the line end and the B add a square of 5 each: 2, 7, 12. Of the
    // two squares, only the one for B is reported.
    EXPECT_EQ(s.ends, (std::vector<int>{0, 2, 7, 12}));
    Stroked blank = stroke(note_of(" A"));
    // The blank moves the cursor by 0.5 and a gap, as with the built-in font, and this A starts at
    // its own x of 0.
    EXPECT_FLOAT_EQ(blank.coords[0], 0.2f + 0.5f + 0.2f);

    // A default font without the square: the character draws nothing.
    free_font_map(&stroke_fonts.map);
    ASSERT_EQ(read_font_map_file(inst.write("map.txt", "DEFAULT KOREAN\n").c_str(),
                                 &stroke_fonts.map, &stroke_fonts.default_font_id),
              0);
    // The same file as before, but only code 65 is asked for, so the square is absent although the
    // file contains it.
    ASSERT_EQ(load_font(FONT_ID_KOREAN, path, {65}), 0);
    EXPECT_EQ(capture.written([&] { s = stroke(note_of("B")); }),
              "Error - unable to find unicode '66' in font file\n"
              "Error - unable to find default 'unfilled square' symbol '9633' in font file\n");
    // The leading 0 is written even when no character can be drawn.
    EXPECT_EQ(s.ends, (std::vector<int>{0}));
}

// The ends are signed 16-bit: the 4096th M (8 points each) would take the points past 32767 and
// wrap the ends negative. It is refused whole; the buffers keep whole polylines.
TEST(NoteFrame, AGlyphThatWouldPassThe16BitPointLimitIsNotAppended)
{
    Clean_Fonts clean;
    std::string text(4100, 'M');
    Progress_Capture capture;
    Stroked s;
    std::string out = capture.written([&] { s = stroke(note_of(text.c_str())); });
    // 4095 glyphs make 4095 * 8 = 32760 points, and one more would make 32768. The last 5 of the
    // 4100 characters are therefore refused, each with its own message; 77 is the code of M.
    EXPECT_EQ(occurrences(out, "ERROR: Polyline buffers full - character 77 not stroked\n"), 5);
    // Four strokes to an M, plus the leading 0. A refused glyph must leave neither ends nor
    // coordinates behind, which the last end and the float count confirm.
    EXPECT_EQ(s.ends.size(), 1u + 4 * 4095);
    EXPECT_EQ(s.ends.back(), 8 * 4095);
    EXPECT_EQ(s.coords.size(), 2u * 8 * 4095);
}

TEST(NoteFrame, AGlyphThatWouldPassTheEntryLimitIsNotAppended)
{
    Clean_Fonts clean;
    Install_Dir inst;
    ASSERT_EQ(read_font_map_file(inst.write("map.txt", "DEFAULT ENGLISH\n").c_str(),
                                 &stroke_fonts.map, &stroke_fonts.default_font_id),
              0);
    // A glyph of ten strokes without points: ten entries a character.
    std::string path = inst.write("f.txt", "1\nC65\n\n\n\n\n\n\n\n\n\n\n");
    ASSERT_EQ(load_font(FONT_ID_ENGLISH, path, {65}), 0);
    // The empty strokes add no points, so the point limit cannot be what stops this text; the
    // number of entries is.
    std::string text(6560, 'A');
    Progress_Capture capture;
    Stroked s;
    std::string out = capture.written([&] { s = stroke(note_of(text.c_str())); });
    // 6553 characters and the leading 0 make 65531 entries. Ten more would pass 65535, so the last
    // 7 of 6560 are refused whole, although four entries would still fit.
    EXPECT_EQ(occurrences(out, "ERROR: Polyline buffers full - character 65 not stroked\n"), 7);
    EXPECT_EQ(s.ends.size(), 1u + 10 * 6553);
}

// Both copying and assigning must carry over the note, the attributes and the font id.
TEST(NoteFrame, CopiesKeepTheirRecordsAndFont)
{
    PMIAttrNote n = note_of("A");
    Attributes attrs({{"FRAME_WIDTH", "10"}});
    PMITessNoteFrame_GCO frame(n, &attrs.record);
    frame.setFontId(9);
    PMITessNoteFrame_GCO copy(frame);
    EXPECT_EQ(copy.getFontId(), 9);
    // Starts from a different note, so that equal coordinates after the assignment prove that the
    // note was replaced and not just the font id.
    PMIAttrNote other = note_of("B");
    PMITessNoteFrame_GCO assigned(other);
    assigned = frame;
    EXPECT_EQ(assigned.getFontId(), 9);
    Generic_Short_Buffer a, b;
    Generic_Float_Buffer ca, cb;
    // Two pairs of buffers are needed because createPolylines appends to what it is given.
    frame.createPolylines(a, ca);
    assigned.createPolylines(b, cb);
    EXPECT_EQ(coords_of(ca), coords_of(cb));
    // Used and deleted through the base type, which relies on a virtual destructor there. A new
    // frame starts with the built-in font until setFontId is called.
    PMITessFrame_GCO* base = new PMITessNoteFrame_GCO(n);
    EXPECT_EQ(base->getFontId(), FONT_ID_BUILTIN);
    delete base;
}

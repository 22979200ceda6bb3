// Annotation texts into dimension2 text records: the control codes of one line (symbols, blanks,
// escapes, unknown codes kept with their warning), sub-texts at a parameter change, stacked texts,
// frames and scores, several lines and where they move the origin, the text types by form code,
// fonts and UTF-8 lines, attribute values, and lines longer than any fixed room.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "addin/options/addin_settings.h"
#include "addin/pmi/pmi_codes.h"
#include "gco/store/drafting_records.h"
#include "gco/store/memory/store_memory.h"
#include "nx/read/display_props.h"
#include "nx/read/pmi/annotation_text.h"
#include "nx/read/reader_environment.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_drawing_parts.h"
#include "platform/nx/nx_uf_notes.h"
#include "tests/nx/read/filter_fixture.h"

using reader_filter_test::has;
using reader_filter_test::Reader_Filter_Test;

namespace {

// Used where a value has been through pi or a decimal factor such as 1.333. Values that come out
// exactly are compared with EXPECT_EQ, and origins summed over several lines use the looser 1e-9.
constexpr double kEps = 1e-12;

// Buffers for one round trip of the session's drafting preferences. Tests ask first, change a few
// slots and set the whole lot back, so slots they do not touch keep their session values. Filling
// a fresh Prefs without asking would reset them all to zero.
struct Prefs {
    int mpi[NX_DRF_INTEGER_PREFERENCES] = {};
    double mpr[NX_DRF_REAL_PREFERENCES] = {};
    char r[NX_DRF_SYMBOL_BUFSIZE] = "R", d[NX_DRF_SYMBOL_BUFSIZE] = "D";
};

// Copies exactly nchars codes and does not look for a terminator, so a sub-text with no characters
// gives an empty vector.
std::vector<int> codes_of(const GCO_Dim2_Subtext& s)
{
    return std::vector<int>(s.string->gco_chars, s.string->gco_chars + s.string->nchars);
}

std::vector<int> codes(const std::string& text)
{
    std::vector<int> c;
    // The cast fixes the sign on platforms where plain char is unsigned. Bytes above 127 must come
    // out negative, as the record holds them: 0xC2 is 194, and 194 - 256 = -62.
    for (char ch : text) c.push_back(static_cast<signed char>(ch));
    return c;
}

class Annotation_Text : public Reader_Filter_Test {
protected:
    // The base fixture has to be set up first, since the colour, the record and the note are all
    // made in its session. Colour 3 is set to pure green, which is why frames, scores and texts
    // are all expected to have colour 0x00FF00.
    void SetUp() override
    {
        Reader_Filter_Test::SetUp();
        const double green[3] = {0, 1, 0};
        ASSERT_EQ(UF_DISP_set_color(3, NX_COLOR_MODEL_RGB, "Green", green), 0);
        record_ = create_dimension2(0);
        ASSERT_NE(record_, nullptr);
        note_ = make_note({"A"});
    }
    // The record goes before the base fixture is torn down, the reverse of the order in SetUp.
    // Tests that swap the record free the earlier one themselves, so only the current one is left
    // here.
    void TearDown() override
    {
        free_dimension2(&record_);
        Reader_Filter_Test::TearDown();
    }

    // A note made with drafting aid text of size 4, aspect 0.5, gap 2, line spacing 2 (so 3 in
    // the record: a gap of 2 x the height between lines), colour 3, font 1, density 2; text
    // angle 30 degrees; the appended text site 3; frame size preference f.
    tag_t make_note(const std::vector<std::string>& lines, double frame_size = 0)
    {
        // The preferences are set before the note is created, and the note is what the reader is
        // later given. A test that changes a text preference therefore makes a new note
        // afterwards. Slots not named here, such as mpi[10], pass through with the values the test
        // gave them.
        Prefs p;
        EXPECT_EQ(UF_DRF_ask_preferences(p.mpi, p.mpr, p.r, p.d), 0);
        p.mpr[44] = 4, p.mpr[45] = 0.5, p.mpr[46] = 2, p.mpr[47] = 2;
        p.mpi[87] = 3, p.mpi[88] = 1, p.mpi[89] = 2;
        p.mpr[3] = 30, p.mpi[8] = 3, p.mpr[14] = frame_size;
        EXPECT_EQ(UF_DRF_set_preferences(p.mpi, p.mpr, p.r, p.d), 0);
        std::vector<std::string> copies = lines;
        // The pointers are taken once the copies are complete. Growing the vector of strings after
        // this would move short strings and leave the pointers dangling.
        std::vector<char*> pointers;
        for (std::string& l : copies) pointers.push_back(l.data());
        const double at[3] = {10, 20, 3};
        tag_t n = NULL_TAG;
        EXPECT_EQ(UF_DRF_create_note(static_cast<int>(pointers.size()), pointers.data(), at,
                                     NX_NOTE_ORIENTATION_HORIZONTAL, &n),
                  0);
        return n;
    }

    // The text of the given lines read as an annotation's (mode 2) text, form 0.
    const Gco_char_block2& read(std::vector<std::string> lines, int mode = NX_DIM2_MODE_ANNOTATION,
                                int form = 0)
    {
        std::vector<char*> pointers;
        for (std::string& l : lines) pointers.push_back(l.data());
        // The call moves the origin in place, so it is reset before each read. Without this the
        // offsets of several reads in one test would add up.
        origin_[0] = 10, origin_[1] = 20, origin_[2] = 3;
        EXPECT_EQ(dr_ug_dim2_text(record_, mode, note_, nullptr, pointers.data(),
                                  static_cast<int>(pointers.size()), form, origin_, &value_),
                  0);
        // Each call appends one text entry to the record, so the newest is the last. The reference
        // is to the record's own block, not a copy, and is dead once free_dimension2 has run on
        // the record.
        return *record_->text[record_->ntext - 1];
    }
    std::string log_of(const std::vector<std::string>& lines)
    {
        // The text read stays in the record as its last entry, so a test can check the log first
        // and then look at record_->text.
        return messages([&] { read(lines); });
    }
    // Every sub-text's codes one after another.
    std::vector<int> all_codes(const Gco_char_block2& b)
    {
        // Joining the codes hides where the sub-texts split, so a case can state its expected
        // characters without knowing whether a control code started a new sub-text.
        std::vector<int> c;
        for (int i = 0; i < b.nstxt; ++i) {
            const std::vector<int> s = codes_of(*b.stxt[i]);
            c.insert(c.end(), s.begin(), s.end());
        }
        return c;
    }

    GCO_Dimension2* record_ = nullptr;
    tag_t note_ = NULL_TAG;
    double origin_[3] = {10, 20, 3};
    // Receives the number of a form 1 text. It starts at -1 so that a value written by the call
    // can be told from none.
    double value_ = -1;
};

// One line of text with the codes it must give. The message is a part of the expected log, not the
// whole of it.
struct Code_Case {
    const char* line;
    std::vector<int> codes;
    const char* message; // "" none expected
};

TEST_F(Annotation_Text, ControlCodesGiveTheirCharacterCodes)
{
    // Unknown codes come in two kinds. After '&', '#' or '$' only that character is kept, so <#X>
    // gives '#'. An unknown letter keeps the whole code with its brackets, so <K1> gives four
    // characters. <B3> gives three blanks, while <B> and <B0> give one. A UTF-8 sequence cut short
    // stays as signed bytes: 0xE2 0x8C gives -30 and -116.
    const Code_Case cases[] = {
        {"<&5>", {155}, ""},
        {"<&1>", {151}, ""},
        {"<&13>", {163}, ""},
        {"<&14>", {165}, ""},
        {"<&15>", {164}, ""},
        {"<&99>", {'&'}, "Warning - Unknown control character <&99> found in Text"},
        {"<&000014>", {165}, ""}, // the whole number, never cut after 5 characters
        {"<&A><&C><&E><&F><&G><&N><&S><&T><&X>", {195, 191, 176, 175, 192, 193, 173, 174, 194}, ""},
        {"<&DP>", {196}, ""},
        {"<&DX>", {}, ""},
        {"<&D>", {}, ""},
        {"<&Q>", {'&'}, "Warning - Unknown control character <&Q> found in Text"},
        {"<&q>", {'&'}, "Warning - Unknown control character <&q> found in Text"},
        {"<#B><#b><#C><#D><#E><#F><#G><#H><#h>", {137, 137, 133, 139, 143, 150, 144, 145, 145}, ""},
        {"<#X>", {'#'}, "Warning - Unknown control character <#X> found in Text"},
        {"<$s><$t>", {130, 132}, ""},
        {"<$x>", {'$'}, "Warning - Unknown control character <$x> found in Text"},
        {"<%SYM>", {'%', 'S', 'Y', 'M'}, "Warning - UD symbol %SYM unsupported in dim_tag "},
        {"<(>a<)>", {40, 'a', 41}, ""},
        {"<E><J><M><O><P><S>", {169, 146, 167, 131, 170, 168}, ""},
        {"a<N>b", {'a', 'b'}, ""},
        {"<B2.4>", {32, 32}, "Warning - Non integer in <B> Text"},
        {"<B3>", {32, 32, 32}, ""},
        {"<B0>", {32}, ""},
        {"<B>", {32}, ""},
        {"<R1!2>", {'1', '/', '2'}, "Warning - Fraction via <R> or <Q> or <V> "},
        {"<Q3!4>", {'3', '/', '4'}, "Warning - Fraction via <R> or <Q> or <V> "},
        {"<K1>", codes("<K1>"), "Warning - Unknown control character <K> found in Text"},
        {"<>", codes("<>"), "Warning - Unknown control character <>> found in Text"},
        {"<abc>", codes("<abc>"), "Warning - Unknown control character <a> found in Text"},
        {"<!FCF,1>", codes("<!FCF,1>"), ""},
        {"<W!0 T>", codes("<W!0 T>"), ""},
        {"<XYZ", {'<', 'X', 'Y', 'Z'}, "Error - Mismatched <> in text string"},
        {"a>b", {'a', '>', 'b'}, ""},
        {"$a$b$c$d$e$f$g$h$i$j$k$l$m",
         {152, 151, 153, 154, 155, 156, 160, 159, 158, 157, 163, 161, 162},
         ""},
        {"$n$o$p$q$r$s$t$u$$$<$>", {165, 167, 170, 168, 131, 130, 132, 135, '$', '<', '>'}, ""},
        {"$z", {'$', 'z'}, ""},
        {"a$", {'a', '$'}, ""},
        {"\xC2\xB1", {132}, ""},
        {"\xC2", {-62}, ""},
        {"\xE9x", {-23, 'x'}, ""},
        {"\xE2\x8C\x80\xE2\x8C\x93\xE2\x8C\x96\xE2\x8C\xA2", {131, 156, 160, 155}, ""},
        {"\xE2\x8C\x01", {}, ""},
        {"\xE2\x8C", {-30, -116}, ""},
    };
    for (const Code_Case& c : cases) {
        // A new record for each case keeps its text at index 0 and makes the ntext check below
        // mean that this one line added exactly one text.
        free_dimension2(&record_);
        record_ = create_dimension2(0);
        std::string log = log_of({c.line});
        ASSERT_EQ(record_->ntext, 1);
        EXPECT_EQ(all_codes(*record_->text[0]), c.codes) << c.line;
        // An empty message skips the log check for that case.
        if (*c.message != '\0') {
            EXPECT_TRUE(has(log, c.message)) << c.line << "\n" << log;
        }
    }
}

TEST_F(Annotation_Text, TheFirstSubTextTakesTheDraftingAidTextPreferences)
{
    const Gco_char_block2& b = read({"AB"});
    EXPECT_EQ(b.text_type, TEXT_KIND_SIMPLE);
    EXPECT_EQ(b.nlines, 1);
    ASSERT_EQ(b.nstxt, 1);
    EXPECT_EQ(b.params.justification, 'l');
    EXPECT_EQ(b.params.vjustification, 'b');
    EXPECT_EQ(b.params.proportional, 'n');
    EXPECT_EQ(b.params.direction, 'l');
    // The preference is in degrees and the record in radians: 30 degrees is pi / 6.
    EXPECT_NEAR(b.params.base_angle, std::numbers::pi / 6, kEps);
    EXPECT_EQ(b.frame, nullptr);
    EXPECT_EQ(b.score, nullptr);
    const GCO_Dim2_Subtext& s = *b.stxt[0];
    EXPECT_EQ(s.nline, 1);
    EXPECT_EQ(s.params.height, 4);
    // Width is the height times the aspect ratio: 4 x 0.5 = 2.
    EXPECT_EQ(s.params.width, 2);
    EXPECT_EQ(s.params.line_spacing, 3);
    // The gap preference of 2 is scaled by 1.333, giving 2.666. The <G> codes are checked against
    // the same factor in a later test.
    EXPECT_NEAR(s.params.inter_char_spacing, 2.666, kEps);
    EXPECT_EQ(s.params.colour, 0x00FF00);
    EXPECT_EQ(s.params.font_id, 1);
    EXPECT_EQ(s.params.text_density, 2);
    EXPECT_EQ(codes_of(s), codes("AB"));
    // One line: the origin stays.
    EXPECT_EQ(b.origin.x, 10);
    EXPECT_EQ(b.origin.y, 20);
    EXPECT_EQ(b.origin.z, 3);
    // The 30 degree text angle is held in base_angle alone. The orientation matrix stays the
    // identity, so the rotation is not applied twice.
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) EXPECT_EQ(b.orient.m[i][j], i == j ? 1 : 0);

    // With this switch on, the same gap of 2 gives 1.2 instead of 2.666. It stays on for the rest
    // of the test, where only justification is checked.
    nx_reader_environment.step_gap_fix = true;
    EXPECT_NEAR(read({"A"}).stxt[0]->params.inter_char_spacing, 1.2, kEps);

    // Horizontal justification by the preference; any other value is left.
    for (const auto& [preference, justification] :
         {std::pair{3, 'r'}, std::pair{2, 'c'}, std::pair{9, 'l'}}) {
        Prefs p;
        ASSERT_EQ(UF_DRF_ask_preferences(p.mpi, p.mpr, p.r, p.d), 0);
        // make_note asks the preferences again and overwrites only its own slots, so this value
        // reaches the new note.
        p.mpi[10] = preference;
        ASSERT_EQ(UF_DRF_set_preferences(p.mpi, p.mpr, p.r, p.d), 0);
        note_ = make_note({"A"});
        EXPECT_EQ(read({"A"}).params.horiz_just, justification) << preference;
    }
}

// Each size is taken from the base height of 4, not from the sub-text before. <C2> gives 8 and
// <C1> then gives 4, not 8. <H> gives 2, and <L> straight after it gives 2 again, not 1. <C>
// returns to the base. Widths follow with the aspect of 0.5.
TEST_F(Annotation_Text, SizeCodesStartSubTextsAtTheirHeights)
{
    const Gco_char_block2& b = read({"<C2>AB<C1>CD<H>e<L>f<C>g"});
    // Six letters and five codes make five sub-texts: the code that opens the line does not leave
    // an empty sub-text in front of it.
    ASSERT_EQ(b.nstxt, 5);
    const double heights[] = {8, 4, 2, 2, 4};
    const double widths[] = {4, 2, 1, 1, 2};
    const char* texts[] = {"AB", "CD", "e", "f", "g"};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(b.stxt[i]->params.height, heights[i]) << i;
        EXPECT_EQ(b.stxt[i]->params.width, widths[i]) << i;
        EXPECT_EQ(codes_of(*b.stxt[i]), codes(texts[i])) << i;
        EXPECT_EQ(b.stxt[i]->nline, 1);
    }
}

TEST_F(Annotation_Text, ParameterCodesChangeTheNextSubText)
{
    const Gco_char_block2& b = read({"a<D3>b<D7>c<D>d<G2>e<G>f<I15>g<Z3>h<Z0.5>i<F1>j"});
    // Nine codes split the ten letters, so the sub-text at index i is the one after the i-th code.
    // A code changes what follows it and never the text before it.
    ASSERT_EQ(b.nstxt, 10);
    EXPECT_EQ(b.stxt[1]->params.text_density, 3);
    // A density of 7 is not taken over as it stands: it gives 1, which differs from both the 3
    // before it and the base of 2.
    EXPECT_EQ(b.stxt[2]->params.text_density, 1);
    EXPECT_EQ(b.stxt[3]->params.text_density, 2); // the base density
    // <G2> gives 2.666 x 3 / 1.333 = 6, and <G> gives 2.666 x 2 / 1.333 = 4. Both start from the
    // base spacing of 2.666, so the 6 does not carry into the second code.
    EXPECT_NEAR(b.stxt[4]->params.inter_char_spacing, 2.666 * 3 / 1.333, kEps);
    EXPECT_NEAR(b.stxt[5]->params.inter_char_spacing, 2.666 * 2 / 1.333, kEps);
    // The slant is given in degrees as well: 15 degrees is pi / 12.
    EXPECT_NEAR(b.stxt[6]->params.slant, std::numbers::pi / 12, kEps);
    EXPECT_NEAR(b.stxt[7]->params.line_spacing, 3 * 3 / 1.5, kEps);
    // <Z3> gives 3 x 3 / 1.5 = 6. The same rule would give 1 for <Z0.5>, but the expected spacing
    // is 1.5, so values this small must not be assumed to follow it.
    EXPECT_NEAR(b.stxt[8]->params.line_spacing, 1.5, kEps);
    // Font 1 is also the base font, so this code shows its effect by starting a new sub-text and
    // not by a changed id.
    EXPECT_EQ(b.stxt[9]->params.font_id, 1);
    EXPECT_EQ(codes_of(*b.stxt[9]), codes("j"));
    // A spacing code that is the whole line leaves one blank.
    const Gco_char_block2& z = read({"<Z2>"});
    EXPECT_EQ(all_codes(z), std::vector<int>{32});
}

TEST_F(Annotation_Text, AStackedTextIsAnUpperAndALowerSubText)
{
    const Gco_char_block2& b = read({"<T12!34>"});
    ASSERT_EQ(b.nstxt, 2);
    EXPECT_EQ(codes_of(*b.stxt[0]), codes("12"));
    EXPECT_EQ(b.stxt[0]->origin_in_use, DIM2_ORIGIN_UPPER);
    EXPECT_EQ(codes_of(*b.stxt[1]), codes("34"));
    EXPECT_EQ(b.stxt[1]->origin_in_use, DIM2_ORIGIN_LOWER);
    // The two parts of a plain stack share one line, so the origin does not move.
    EXPECT_EQ(origin_[1], 20);

    // Text before it is its own sub-text; text after the '>' a new one; a further '!' breaks
    // the lower part, raising the entry's origin by its height along the text's up direction.
    const Gco_char_block2& c = read({"x<T1!2!3>y"});
    ASSERT_EQ(c.nstxt, 5);
    const char* texts[] = {"x", "1", "2", "3", "y"};
    // The parts on either side of the first '!' get 2 and 3. The part after the second '!' has 0,
    // like ordinary text, because it has become a line of its own.
    const int uses[] = {0, 2, 3, 0, 0};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(codes_of(*c.stxt[i]), codes(texts[i])) << i;
        EXPECT_EQ(c.stxt[i]->origin_in_use, uses[i]) << i;
    }
    // The single input line counts as two, since the inner '!' adds one. nlines can therefore be
    // larger than the number of lines passed in.
    EXPECT_EQ(c.nlines, 2);
    EXPECT_EQ(c.stxt[3]->nline, 2);
    // Both sides of the inner break take the raised spacing of 4.5, where the base is 3.
    EXPECT_EQ(c.stxt[2]->params.line_spacing, 4.5);
    EXPECT_EQ(c.stxt[3]->params.line_spacing, 4.5);
    // A move of 4 along text turned by 30 degrees raises y by 4 x 0.866 = 3.464, so y goes from 20
    // to about 23.464.
    EXPECT_NEAR(origin_[1], 20 + 4 * std::cos(std::numbers::pi / 6), kEps);
}

TEST_F(Annotation_Text, AFrameGoesOnTheSubTextsOfItsCellsUpToItsEnd)
{
    // Turned on for the f_lines trace that the end of the loop looks for in the log.
    nx_reader_environment.debug = true;
    for (const auto& [mode, type] :
         {std::pair{"<&70>", TEXT_FRAME_RECTANGULAR}, std::pair{"<&60>", TEXT_FRAME_COMPOSITE}}) {
        // A new record for each frame kind, because the block is then read from index 0.
        free_dimension2(&record_);
        record_ = create_dimension2(0);
        const std::string log = log_of({std::string(mode) + "<+>A<+>B<&90>"});
        const Gco_char_block2& b = *record_->text[0];
        ASSERT_EQ(b.nstxt, 2) << mode;
        EXPECT_EQ(codes_of(*b.stxt[0]), codes("A"));
        ASSERT_NE(b.stxt[0]->frame, nullptr) << mode;
        EXPECT_EQ(b.stxt[0]->frame->type, type);
        EXPECT_EQ(b.stxt[0]->frame->length, -1.0);
        EXPECT_EQ(b.stxt[0]->frame->height, -1.0);
        EXPECT_EQ(b.stxt[0]->frame->end_size, -1.0);
        EXPECT_EQ(b.stxt[0]->frame->colour, 0x00FF00);
        EXPECT_EQ(b.stxt[0]->frame->int_colour, 0x00FF00);
        EXPECT_EQ(b.stxt[0]->frame->line_font, 1);
        EXPECT_EQ(b.stxt[0]->frame->ngraphics, 0);
        EXPECT_EQ(codes_of(*b.stxt[1]), codes("B"));
        // B is the sub-text in which <&90> ends the frame, and that one carries no frame record.
        // Only A before it does.
        EXPECT_EQ(b.stxt[1]->frame, nullptr) << mode;
        // The line is marked as a frame line: f_lines holds 2 flags per line, line 1 set.
        EXPECT_TRUE(has(log, type == TEXT_FRAME_COMPOSITE ? "setting composite f_lines[1]"
                                                          : "setting non-composite f_lines[1]"))
            << log;
        EXPECT_TRUE(has(log, "f_lines settings :-\n0 1\n")) << log;
    }
}

TEST_F(Annotation_Text, FrameReturnsSeparatorsAndBarsOutsideAFrame)
{
    // '&80' starts the frame's next line; '&90' takes the frame from the sub-text it ends in.
    const Gco_char_block2& b = read({"<&70><+>A<&80><+>B<&90>"});
    ASSERT_EQ(b.nstxt, 2);
    EXPECT_EQ(b.nlines, 2);
    EXPECT_EQ(codes_of(*b.stxt[0]), codes("A"));
    EXPECT_EQ(b.stxt[0]->nline, 1);
    EXPECT_NE(b.stxt[0]->frame, nullptr);
    EXPECT_EQ(codes_of(*b.stxt[1]), codes("B"));
    EXPECT_EQ(b.stxt[1]->nline, 2);
    EXPECT_EQ(b.stxt[1]->frame, nullptr);
    // A separator's lone '|' at the end is dropped.
    const Gco_char_block2& c = read({"<&70><+>A<+><&90><+><&90>"});
    // The <&90> after A leaves frame mode, so the next <+> is an ordinary bar. It is alone in the
    // last sub-text and is removed with it, which leaves A as the only one.
    ASSERT_EQ(c.nstxt, 1);
    EXPECT_EQ(codes_of(*c.stxt[0]), codes("A"));
    // Not at the end, or with more than the bar, it stays.
    EXPECT_EQ(read({"<&70><+>A<+><&90><+><&90>B"}).nstxt, 2);
    EXPECT_EQ(all_codes(read({"X<&90><+><&90>"})), codes("X|"));
    // Without frame mode '+' is a bar.
    EXPECT_EQ(all_codes(read({"a<+>b"})), codes("a|b"));
}

// The same code opens and closes a score, so the second <A> ends what the first began. C lies
// between the two scores and has none. The closing <U> at the end of the line leaves no empty
// fourth sub-text.
TEST_F(Annotation_Text, ScoresOpenAndCloseWithTheirCodes)
{
    const Gco_char_block2& b = read({"<A>AB<A>C<U>D<U>"});
    ASSERT_EQ(b.nstxt, 3);
    ASSERT_NE(b.stxt[0]->score, nullptr);
    EXPECT_EQ(b.stxt[0]->score->type, TEXT_SCORE_OVER);
    EXPECT_EQ(b.stxt[0]->score->colour, 0x00FF00);
    EXPECT_EQ(b.stxt[0]->score->graphics, -1);
    EXPECT_EQ(b.stxt[0]->score->line_font, 1);
    EXPECT_EQ(b.stxt[1]->score, nullptr);
    EXPECT_EQ(codes_of(*b.stxt[1]), codes("C"));
    ASSERT_NE(b.stxt[2]->score, nullptr);
    EXPECT_EQ(b.stxt[2]->score->type, TEXT_SCORE_UNDER);
    EXPECT_EQ(codes_of(*b.stxt[2]), codes("D"));
}

TEST_F(Annotation_Text, LinesAreSubTextsAndMoveTheOriginDownAlongTheTextsUpDirection)
{
    const Gco_char_block2& b = read({"A", "B", "C"});
    ASSERT_EQ(b.nstxt, 3);
    EXPECT_EQ(b.nlines, 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(b.stxt[i]->nline, i + 1);
        EXPECT_EQ(codes_of(*b.stxt[i]), std::vector<int>{'A' + i});
    }
    // Height 4, line spacing 3: a gap of 4 x 3 - 4 = 8; two lines of 12 below the first.
    const double y = 2 * (4 + 8), a = std::numbers::pi / 6;
    // Down along text turned by angle a is (sin a, -cos a). With y = 24 the origin goes to x = 10
    // + 12 = 22 and y = 20 - 20.785 = -0.785. The angle is not zero, so a move along the sheet's
    // own y axis would fail here.
    EXPECT_NEAR(b.origin.x, 10 + y * std::sin(a), 1e-9);
    EXPECT_NEAR(b.origin.y, 20 - y * std::cos(a), 1e-9);
    EXPECT_EQ(b.origin.z, 3);

    // An empty line is an empty sub-text of its own.
    const Gco_char_block2& c = read({"A", "", "B", ""});
    ASSERT_EQ(c.nstxt, 4);
    EXPECT_EQ(c.nlines, 4);
    EXPECT_EQ(c.stxt[1]->string->nchars, 0);
    EXPECT_EQ(c.stxt[2]->nline, 3);
    EXPECT_EQ(c.stxt[3]->string->nchars, 0);
    EXPECT_EQ(c.stxt[3]->nline, 4);
    // A code that ends the last line with its sub-text leaves no empty one behind.
    EXPECT_EQ(read({"A", "B<C2>"}).nstxt, 2);
}

TEST_F(Annotation_Text, StackedPartsOfALaterLineRaiseTheOffset)
{
    // Line 2 "x" (12: height 4 and gap 8), its upper part 4 and lower part 4, line 3 12.
    const Gco_char_block2& b = read({"A", "x<T1!2>", "B"});
    // The five are A, x, the upper 1, the lower 2 and B.
    ASSERT_EQ(b.nstxt, 5);
    const double y = 12 + 4 + 4 + 12, a = std::numbers::pi / 6;
    EXPECT_NEAR(b.origin.y, 20 - y * std::cos(a), 1e-9);
    // An inner break of a stacked part on a text of two lines clears that line's frame flag.
    const Gco_char_block2& c = read({"<T1!2!3>", "B"});
    EXPECT_EQ(c.nlines, 3);
    EXPECT_EQ(c.stxt[c.nstxt - 1]->nline, 3);
}

TEST_F(Annotation_Text, MemoryRunningOutLeavesTheRecordAsItWas)
{
    // Every allocation in turn refused: the call either builds the whole record or adds none.
    int refused = 0;
    // k is the number of allocations let through before one is refused. It grows until the call
    // succeeds, and the loop stops there, since larger values would refuse nothing in the call.
    for (long k = 0; k < 200; ++k) {
        free_dimension2(&record_);
        record_ = create_dimension2(0);
        // The lines are chosen to make the call allocate many kinds of thing: frames, a score,
        // stacked parts and several lines.
        std::vector<std::string> lines = {"<&70><+>A<+>B<&90><A>s<A>", "<T1!2!3>", "C"};
        std::vector<char*> pointers;
        for (std::string& l : lines) pointers.push_back(l.data());
        double origin[3] = {0, 0, 0};
        // Set only after the record, the lines and the pointers exist, so that the refusals fall
        // within the read.
        gco_fail_allocations_after(k);
        int status = 0;
        messages([&] {
            status = dr_ug_dim2_text(record_, NX_DIM2_MODE_ANNOTATION, note_, nullptr,
                                     pointers.data(), 3, 0, origin, nullptr);
        });
        // Switched off before anything else runs, because the next turn has to create a new
        // record.
        gco_fail_allocations_after(-1);
        if (status == -1) {
            ++refused;
            // A refused call must not leave a half-built text counted in the record.
            EXPECT_EQ(record_->ntext, 0) << k;
        } else {
            EXPECT_EQ(status, 0);
            ASSERT_EQ(record_->ntext, 1) << k;
            EXPECT_EQ(record_->text[0]->nstxt, 7) << k;
            break;
        }
    }
    // Guards against the loop proving nothing. If the call succeeded at once, no failure path
    // would have been run.
    EXPECT_GT(refused, 5);
}

TEST_F(Annotation_Text, FrameLinesTakeTheFrameMargin)
{
    // Frame size 2 (> 1): half a frame margin 0.5 x (2 - 1) x 4 = 2 at a frame line's edge.
    note_ = make_note({"A"}, 2.0);
    const Gco_char_block2& b = read({"<&70><+>A<&90>", "<&70><+>B<&90>", "C"});
    ASSERT_EQ(b.nstxt, 3);
    // Line 2 follows a frame line and is one: 4 + 2 x 2; line 3 follows one: 4 + 2 + 8.
    const double y = (4 + 4) + (4 + 2 + 8), a = std::numbers::pi / 6;
    // The steps are 8 and 14, so y = 22 and the origin goes to 20 - 19.053 = 0.947. Three plain
    // lines would move by 24, which shows that a step between two framed lines uses the margins in
    // place of the line gap.
    EXPECT_NEAR(b.origin.y, 20 - y * std::cos(a), 1e-9);
}

// A mode and form with the text kind they must give. The height tells which group of size
// preferences was read.
struct Type_Case {
    int mode, form, text_type;
    double height; // the text kind's size
};

TEST_F(Annotation_Text, TheTextTypeAndKindFollowTheFormCode)
{
    Prefs p;
    ASSERT_EQ(UF_DRF_ask_preferences(p.mpi, p.mpr, p.r, p.d), 0);
    // The four text groups get the heights 1, 2, 3 and 4, so a height found in the record names
    // its group: 2 for the tolerance forms 3 and 4, 3 for the texts before and after, 4 for
    // annotation mode.
    p.mpr[32] = 1, p.mpr[36] = 2, p.mpr[40] = 3, p.mpr[44] = 4, p.mpi[8] = 4, p.mpi[30] = 5;
    ASSERT_EQ(UF_DRF_set_preferences(p.mpi, p.mpr, p.r, p.d), 0);
    char line[] = "A";
    char* lines[] = {line};
    const double at[3] = {0, 0, 0};
    // Created directly because make_note would put its own value of 3 back into mpi[8].
    ASSERT_EQ(UF_DRF_create_note(1, lines, at, NX_NOTE_ORIENTATION_HORIZONTAL, &note_), 0);
    const Type_Case cases[] = {
        {1, 1, TEXT_KIND_VALUE, 1},     {1, 2, TEXT_KIND_DUAL_VALUE, 1},
        {1, 3, TEXT_KIND_UPPER_TOL, 2}, {1, 4, TEXT_KIND_DUAL_UPPER_TOL, 2},
        {1, 5, TEXT_KIND_PREFIX, 1},    {1, 6, TEXT_KIND_BEFORE, 3},
        {1, 52, TEXT_KIND_BEFORE, 3},   {1, 30, TEXT_KIND_AFTER, 3},
        {1, 53, TEXT_KIND_AFTER, 3},    {1, 9, TEXT_KIND_SIMPLE, 1},
        {2, 1, TEXT_KIND_SIMPLE, 4},
    };
    for (const Type_Case& c : cases) {
        const Gco_char_block2& b = read({"7"}, c.mode, c.form);
        EXPECT_EQ(b.text_type, c.text_type) << c.mode << " " << c.form;
        EXPECT_EQ(b.stxt[0]->params.height, c.height) << c.mode << " " << c.form;
    }
    // A form 1 text's number is the value.
    value_ = 0;
    read({"12.5"}, NX_DIM2_MODE_DIMENSION, 1);
    EXPECT_EQ(value_, 12.5);
    // An associative text annotation is a dimension value.
    record_->dim_type = DIM2_TEXT;
    record_->associative = 'y';
    EXPECT_EQ(read({"7"}).text_type, TEXT_KIND_VALUE);
}

// The site in mpi[8] means different things for different forms: site 6 is above for form 7 but
// below for form 41, and site 1 is below for form 7 but after for form 41.
TEST_F(Annotation_Text, AppendedSitesAndTheEntitySiteWarning)
{
    const struct {
        int site, form, text_type;
    } cases[] = {{1, 7, TEXT_KIND_BELOW},  {3, 7, TEXT_KIND_ABOVE},  {6, 7, TEXT_KIND_ABOVE},
                 {4, 7, TEXT_KIND_BEFORE}, {5, 7, TEXT_KIND_BEFORE}, {2, 7, TEXT_KIND_AFTER},
                 {6, 41, TEXT_KIND_BELOW}, {1, 41, TEXT_KIND_AFTER}};
    for (const auto& c : cases) {
        Prefs p;
        ASSERT_EQ(UF_DRF_ask_preferences(p.mpi, p.mpr, p.r, p.d), 0);
        // An entity site of 0 gives the warning in every case, and the text type must still come
        // out right.
        p.mpi[8] = c.site, p.mpi[30] = 0;
        ASSERT_EQ(UF_DRF_set_preferences(p.mpi, p.mpr, p.r, p.d), 0);
        char line[] = "A";
        char* lines[] = {line};
        const double at[3] = {0, 0, 0};
        ASSERT_EQ(UF_DRF_create_note(1, lines, at, NX_NOTE_ORIENTATION_HORIZONTAL, &note_), 0);
        const std::string log =
            messages([&] { EXPECT_EQ(read({"7"}, 1, c.form).text_type, c.text_type); });
        EXPECT_TRUE(has(log, "Warning - Unexpected value 0 for Entity Site")) << log;
    }
}

TEST_F(Annotation_Text, CjkFontsAreNamedAndTheirLinesKeptAsUtf8)
{
    tag_t table = NULL_TAG;
    ASSERT_EQ(UF_OBJ_cycle_objs_in_part(UF_PART_ask_display_part(), UF_font_table_type, &table), 0);
    // The font ids are handed out by the table, so the test uses what it gets back and assumes no
    // fixed numbers.
    int kanji = 0, chinese = 0, leroy = 0;
    ASSERT_EQ(UF_UGFONT_add_font(table, "kanji", &kanji), 0);
    ASSERT_EQ(UF_UGFONT_add_font(table, "chinese", &chinese), 0);
    ASSERT_EQ(UF_UGFONT_add_font(table, "full_leroy", &leroy), 0);
    Prefs p;
    ASSERT_EQ(UF_DRF_ask_preferences(p.mpi, p.mpr, p.r, p.d), 0);
    p.mpi[88] = kanji;
    ASSERT_EQ(UF_DRF_set_preferences(p.mpi, p.mpr, p.r, p.d), 0);
    char line[] = "A";
    char* lines[] = {line};
    const double at[3] = {0, 0, 0};
    ASSERT_EQ(UF_DRF_create_note(1, lines, at, NX_NOTE_ORIENTATION_HORIZONTAL, &note_), 0);
    const Gco_char_block2& b = read({"\xE6\x97\xA5<B>", "x"});
    ASSERT_EQ(b.nstxt, 2);
    EXPECT_STREQ(b.stxt[0]->params.font_name, "KANJ");
    // The record has the UTF-8 marker here and not the font's own id. A reader of the record needs
    // it to know that the string holds bytes and not character codes.
    EXPECT_EQ(b.stxt[0]->params.font_id, DIM2_FONT_UTF8);
    // Three bytes for the one character plus the three of <B>. The control code is kept as text,
    // where a parsed line would have turned it into a blank.
    EXPECT_EQ(b.stxt[0]->string->nchars, 6);
    EXPECT_STREQ(dim2_string_chars(b.stxt[0]->string), "\xE6\x97\xA5<B>");
    EXPECT_STREQ(dim2_string_chars(b.stxt[1]->string), "x");
    // The second line's sub-text has line number 1, where a parsed second line has 2.
    EXPECT_EQ(b.stxt[1]->nline, 1);
    // The session is back in locale mode.
    EXPECT_EQ(nx_ask_text_mode(), NX_TEXT_MODE_LOCALE);

    // A font code names its font; full_leroy is proportional; chinese is a CJK font.
    p.mpi[88] = leroy;
    ASSERT_EQ(UF_DRF_set_preferences(p.mpi, p.mpr, p.r, p.d), 0);
    ASSERT_EQ(UF_DRF_create_note(1, lines, at, NX_NOTE_ORIENTATION_HORIZONTAL, &note_), 0);
    const std::string code = "a<F" + std::to_string(kanji) + ">b";
    const Gco_char_block2& c = read({code});
    EXPECT_EQ(c.params.proportional, 'y');
    EXPECT_STREQ(c.stxt[0]->params.font_name, "full_leroy");
    ASSERT_EQ(c.nstxt, 2);
    EXPECT_STREQ(c.stxt[1]->params.font_name, "KANJ");
    // A font chosen by a code inside a parsed line keeps its real id. The UTF-8 marker is used
    // when the note's own font is a CJK one.
    EXPECT_EQ(c.stxt[1]->params.font_id, kanji);
    p.mpi[88] = chinese;
    ASSERT_EQ(UF_DRF_set_preferences(p.mpi, p.mpr, p.r, p.d), 0);
    ASSERT_EQ(UF_DRF_create_note(1, lines, at, NX_NOTE_ORIENTATION_HORIZONTAL, &note_), 0);
    EXPECT_STREQ(read({"x"}).stxt[0]->params.font_name, "chinese");
    EXPECT_EQ(read({"x"}).stxt[0]->params.font_id, DIM2_FONT_UTF8);

    // A failed switch to UTF-8 is logged and the lines are parsed as bytes.
    ASSERT_EQ(nx_inject_faults("UF_TEXT_set_text_mode=ifail:947004@1"), 0);
    std::string log =
        messages([&] { EXPECT_EQ(read({"<$s>"}).stxt[0]->string->gco_chars[0], 130); });
    EXPECT_TRUE(has(log, "ERROR : UF_TEXT_set_text_mode to UTF8 - ")) << log;
}

TEST_F(Annotation_Text, AttributeCodesGiveTheAttributesValue)
{
    ASSERT_EQ(UF_ATTR_set_string_user_attribute(note_, "MAT", UF_ATTR_NOT_ARRAY, "STEEL", false),
              0);
    // The code names the object by its tag in decimal, followed by the attribute's title. The note
    // is given its own tag, so no second object is needed.
    const std::string code = "<W!" + std::to_string(note_) + " MAT>";
    const std::string log = log_of({"x" + code});
    EXPECT_EQ(all_codes(*record_->text[0]), codes("xSTEEL"));
    EXPECT_TRUE(has(log, "INFO : Adding attr text 'STEEL' for draft ent ")) << log;
    // A value longer than the old 396 characters comes whole.
    const std::string long_value(600, 'v');
    ASSERT_EQ(UF_ATTR_set_string_user_attribute(note_, "LONG", UF_ATTR_NOT_ARRAY,
                                                long_value.c_str(), false),
              0);
    EXPECT_EQ(all_codes(read({"<W!" + std::to_string(note_) + " LONG>"})), codes(long_value));
    // An attribute the object lacks keeps the code.
    const std::string missing = "<W&!" + std::to_string(note_) + " NONE>";
    EXPECT_EQ(all_codes(read({missing})), codes(missing));
}

TEST_F(Annotation_Text, GetAttrTextValueReadsTheTagAndTitle)
{
    ASSERT_EQ(UF_ATTR_set_string_user_attribute(note_, "T", UF_ATTR_NOT_ARRAY, "V", false), 0);
    const std::string n = std::to_string(note_);
    // A known start value shows that a failed call leaves the output as it was.
    std::string value = "kept";
    // In order: no title, a letter other than W, no digits for the tag, a tag of 0, and a number
    // too large for 64 bits.
    const std::vector<std::string> bad_codes = {"<W!1>", "<X!123 T>", "<W! abc>", "<W!0 TT>",
                                                "<W!99999999999999999999 T>"};
    for (const std::string& bad : bad_codes) {
        EXPECT_EQ(get_attr_text_value(bad.c_str(), &value), -1) << bad;
        EXPECT_EQ(value, "kept");
    }
    EXPECT_EQ(get_attr_text_value(nullptr, &value), -1);
    EXPECT_EQ(get_attr_text_value(("<W!" + n + " T>").c_str(), &value), 0);
    EXPECT_EQ(value, "V");
    // A colon separates the tag from the title as well as a blank does, and the '&' form is read
    // the same way.
    EXPECT_EQ(get_attr_text_value(("<W&!" + n + ":T>").c_str(), &value), 0);
    EXPECT_EQ(value, "V");
    // NX's failure is its status, logged.
    ASSERT_EQ(nx_inject_faults("UF_ATTR_read_value=ifail:947004@1"), 0);
    const std::string log = messages(
        [&] { EXPECT_EQ(get_attr_text_value(("<W!" + n + " T>").c_str(), &value), 947004); });
    EXPECT_TRUE(has(log, "ERROR : UF_ATTR_read_value - ")) << log;
}

TEST_F(Annotation_Text, LongTextsAreKeptWhole)
{
    // Longer than the old line (255), pending (500), attribute (396) and name (63) limits.
    std::string line(700, 'x');
    line += "<%" + std::string(100, 'N') + ">";
    const Gco_char_block2& b = read({line});
    ASSERT_EQ(b.nstxt, 1);
    // 700 letters, the '%' and 100 letters of the name make 801. The brackets are not kept.
    EXPECT_EQ(b.stxt[0]->string->nchars, 700 + 1 + 100);
    // A damaged blank count is bounded.
    EXPECT_EQ(all_codes(read({"<B1e300>"})).size(), 1000u);
    EXPECT_EQ(all_codes(read({"<Bnan>"})).size(), 1u);
}

TEST_F(Annotation_Text, LinesAreAskedOfNxWholeWhenNoStringsAreGiven)
{
    // 304 characters with its code at the very end, so a line cut anywhere would lose the final
    // 130.
    const std::string long_line = std::string(300, 'y') + "<$s>";
    note_ = make_note({"A<$t>", long_line});
    const int mask[NX_ANN_MASK_SIZE] = {0, 0, 1, 0};
    int flag = 0, data[NX_ANN_DATA_SIZE] = {}, type = 0, form = 0, segments = 0;
    double origin[3] = {}, angle = 0;
    // The annotation data is asked first because the read below gets no strings and has to fetch
    // each line from NX through it. The segment count becomes its number of lines.
    ASSERT_EQ(
        UF_DRF_ask_ann_data(&note_, mask, &flag, data, &type, &form, &segments, origin, &angle), 0);
    ASSERT_EQ(segments, 2);
    ASSERT_EQ(dr_ug_dim2_text(record_, NX_DIM2_MODE_ANNOTATION, note_, data, nullptr, segments, 0,
                              origin, nullptr),
              0);
    const Gco_char_block2& b = *record_->text[0];
    ASSERT_EQ(b.nstxt, 2);
    EXPECT_EQ(codes_of(*b.stxt[0]), (std::vector<int>{'A', 132}));
    std::vector<int> second(300, 'y');
    second.push_back(130);
    EXPECT_EQ(codes_of(*b.stxt[1]), second);
}

TEST_F(Annotation_Text, BadArgumentsAndFailedQueries)
{
    double origin[3] = {0, 0, 0};
    // A null record and a negative line count are both refused with -1 before anything is added to
    // the record.
    EXPECT_EQ(dr_ug_dim2_text(nullptr, 2, note_, nullptr, nullptr, 1, 0, origin, nullptr), -1);
    EXPECT_EQ(dr_ug_dim2_text(record_, 2, note_, nullptr, nullptr, -1, 0, origin, nullptr), -1);
    EXPECT_EQ(record_->ntext, 0);
    // No lines: one empty sub-text.
    ASSERT_EQ(dr_ug_dim2_text(record_, 2, note_, nullptr, nullptr, 0, 0, origin, nullptr), 0);
    // Zero lines is not an error: it still adds a text, which keeps the rule that a text has at
    // least one sub-text.
    EXPECT_EQ(record_->text[0]->nstxt, 1);
    EXPECT_EQ(record_->text[0]->stxt[0]->string->nchars, 0);
    // Failed preference and slant queries: logged, the fixed defaults.
    ASSERT_EQ(
        nx_inject_faults("UF_DRF_ask_object_preferences=ifail:947004@1;uf5523=ifail:947004@1"), 0);
    const std::string log = log_of({"A"});
    EXPECT_TRUE(has(log, "ERROR : UF_DRF_ask_object_preferences - ")) << log;
    EXPECT_TRUE(has(log, "ERROR : uf5523 - ")) << log;
    // Index 1, since the call with no lines already added text 0. The height is the default of 1
    // and not the note's 4, because the preferences could not be read.
    EXPECT_EQ(record_->text[1]->stxt[0]->params.height, 1.0);
    // A text line NX will not give is empty.
    int data[NX_ANN_DATA_SIZE] = {};
    // The data block is all zero and no strings are given, so there is no line to fetch. The call
    // still returns 0 and adds its text.
    ASSERT_EQ(dr_ug_dim2_text(record_, 2, note_, data, nullptr, 1, 0, origin, nullptr), 0);
    EXPECT_EQ(record_->text[2]->stxt[0]->string->nchars, 0);
}

TEST_F(Annotation_Text, DimensionDiagnosticsTraceTheLines)
{
    addin_options.run.rddim_diags = 1;
    // The single byte 0xB1 is rewritten as the code <$t> before parsing. The trace therefore shows
    // 4 characters for a line of one byte, its first character is '<' with code 60, and the result
    // is 132, as for <$t> itself.
    const std::string log = log_of({"\xB1"});
    EXPECT_EQ(all_codes(*record_->text[0]), std::vector<int>{132});
    EXPECT_TRUE(has(log, ".............Text Line 1 = <$t> (4 characters)")) << log;
    EXPECT_TRUE(has(log, "char 0 = '<' '60'")) << log;
}

} // namespace

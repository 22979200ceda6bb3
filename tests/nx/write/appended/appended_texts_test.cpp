// The appended texts of an associative dimension: the texts sorted by where they lie about the
// value, like texts merged, each location's lines with their stacked tolerance, frame and font
// codes, the appended-text preferences on the dimension, the entries NX keeps, the framed path's
// refusal of sloped text and its stop at the tenth line.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "addin/pmi/pmi_codes.h"
#include "gco/store/drafting_records.h"
#include "gco/store/memory/store_memory.h"
#include "gco/store/tables/drafting_codes.h"
#include "nx/write/appended/appended_texts.h"
#include "nx/write/drafting/drf_indices.h"
#include "nx/write/settings/nx_write_environment.h"
#include "nx/write/settings/nx_write_settings.h"
#include "nx/write/text/font_table.h"
#include "platform/nx/nx_session.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_dimensions.h"
#include "platform/nx/nx_uf_sket_reading.h"
#include "tests/nx/write/utilities/writer_fixture.h"
#include "tests/support/store/drafting_fixtures.h"

namespace appended_texts_test {

using writer_test::has;
using writer_test::occurrences;

constexpr double HEIGHT = 2.5;
constexpr double LINE_SPACING = 1.5; // over the factor 1.5: NX's line spacing 1
constexpr int FONT = 3;
constexpr int OTHER_FONT = 5;
constexpr double PI = 3.14159265358979323846;
const char* const LINES_FULL = "Warning TEXT ignored - for associative Dimension\n";
const char* const NOT_ORTHOGONAL = "Error - only horiz/vertical appended text supported\n";

const char* const VARIABLES[] = {"KWL_APP_LINE_SPACE_FAC", "KWL_LINE_SPACE_FAC", "KWL_DEBUG",
                                 "KW_DEFAULT_FRAME_FONT_ID"};

// One sub-text: where it is, how its origin is meant, its characters.
struct Sub {
    double x = 0, y = 0;
    int use = DIM2_ORIGIN_ABSOLUTE;
    std::string chars = "A";
    int font = FONT;
    int frame = -99; // a frame of this type; -99 none
    int nline = 1;
    int colour = 1;
};

struct Dimension_Holder {
    GCO_Dimension2* d = create_dimension2(0);
    ~Dimension_Holder() { free_dimension2(&d); }

    // A text of the kind at (x, y) with the sub-texts (height 2.5, aspect 1, no gap, line
    // spacing 1.5), at the angle.
    Gco_char_block2* text(int kind, double x, double y, const std::vector<Sub>& subs,
                          double angle = 0)
    {
        Gco_char_block2* b = quillon_test::add_block(d, x, y, 0);
        b->text_type = kind;
        b->params.base_angle = angle;
        for (const Sub& s : subs) {
            GCO_Dim2_Subtext* st = quillon_test::add_subtext(b, {});
            free(st->string->gco_chars);
            st->string->nchars = static_cast<int32_t>(s.chars.size());
            st->string->gco_chars =
                static_cast<int32_t*>(calloc(s.chars.size() + 1, sizeof(int32_t)));
            for (size_t k = 0; k < s.chars.size(); ++k)
                st->string->gco_chars[k] = static_cast<unsigned char>(s.chars[k]);
            st->origin_in_use = s.use;
            st->origin = Vec2{s.x, s.y};
            st->nline = s.nline;
            st->params.height = HEIGHT;
            st->params.width = HEIGHT;
            st->params.line_spacing = LINE_SPACING;
            st->params.font_id = s.font;
            st->params.colour = s.colour;
            st->params.text_density = DRF_DENSITY_NORMAL;
            if (s.frame != -99) {
                st->frame = static_cast<GCO_Text_Frame*>(calloc(1, sizeof(GCO_Text_Frame)));
                st->frame->type = s.frame;
            }
        }
        return b;
    }
    // A text of one sub-text of the characters at its origin.
    Gco_char_block2* simple(int kind, double x, double y, const std::string& chars,
                            double angle = 0)
    {
        return text(kind, x, y, {Sub{x, y, DIM2_ORIGIN_ABSOLUTE, chars}}, angle);
    }
    void frame_text(Gco_char_block2* t, int ngraphics)
    {
        t->frame = static_cast<GCO_Text_Frame*>(calloc(1, sizeof(GCO_Text_Frame)));
        t->frame->type = TEXT_FRAME_USE_GRAPHICS;
        t->frame->ngraphics = ngraphics;
    }
    std::string chars(int text, int sub = 0) const
    {
        const GCO_Char_String* s = d->text[text]->stxt[sub]->string;
        std::string out;
        for (int k = 0; k < s->nchars; ++k) out += static_cast<char>(s->gco_chars[k]);
        return out;
    }
};

using Entries = std::vector<Nx_Appended_Text>;

std::string shown(const Entries& entries)
{
    std::string out;
    for (const Nx_Appended_Text& e : entries) {
        out += std::to_string(e.location) + ":";
        for (const std::string& l : e.lines) out += "[" + l + "]";
        out += " ";
    }
    return out;
}

// A part whose appended-text and drafting-aid text preferences are the sub-texts' (size 2.5,
// aspect 1, line spacing 1, the sub-texts' font, normal density), so that a sub-text needs no
// size, spacing or font code; one horizontal dimension to put the texts on.
class Appended_Texts_Test : public writer_test::Writer_Test {
protected:
    void SetUp() override
    {
        for (const char* v : VARIABLES) unsetenv(v);
        Writer_Test::SetUp();
        reset_font_mapping();
        int mpi[NX_DRF_INTEGER_PREFERENCES] = {};
        double mpr[NX_DRF_REAL_PREFERENCES] = {};
        char radius[NX_DRF_SYMBOL_BUFSIZE] = {}, diameter[NX_DRF_SYMBOL_BUFSIZE] = {};
        ASSERT_EQ(UF_DRF_ask_preferences(mpi, mpr, radius, diameter), 0);
        for (const Drf_Text_Kind& k : {DRF_APPENDED_TEXT, DRF_AID_TEXT}) {
            mpi[k.integer_base + DRF_KIND_FONT] = fastfont_position();
            mpi[k.integer_base + DRF_KIND_DENSITY] = DRF_DENSITY_NORMAL;
            mpr[k.real_base + DRF_KIND_SIZE] = HEIGHT;
            mpr[k.real_base + DRF_KIND_ASPECT] = 1;
            mpr[k.real_base + DRF_KIND_LINE_SPACING] = 1;
        }
        ASSERT_EQ(UF_DRF_set_preferences(mpi, mpr, radius, diameter), 0);
        UF_CURVE_line_s l;
        l.end_point[0] = 10;
        tag_t line = NULL_TAG;
        ASSERT_EQ(UF_CURVE_create_line(&l, &line), 0);
        UF_DRF_object_s a, b;
        a.object_tag = b.object_tag = line;
        a.object_assoc_type = b.object_assoc_type = NX_DRF_ASSOC_END_POINT;
        a.object_assoc_modifier = NX_DRF_END_FIRST;
        b.object_assoc_modifier = NX_DRF_END_LAST;
        UF_DRF_text_s text;
        double origin[3] = {5, 5, 0};
        ASSERT_EQ(UF_DRF_create_horizontal_dim(&a, &b, &text, origin, &dim_), 0);
    }
    void TearDown() override
    {
        Writer_Test::TearDown();
        for (const char* v : VARIABLES) unsetenv(v);
        read_nx_write_environment();
        reset_font_mapping();
    }

    static int fastfont_position()
    {
        tag_t table = NULL_TAG;
        UF_OBJ_cycle_objs_in_part(UF_PART_ask_display_part(), UF_font_table_type, &table);
        int font = 0;
        if (UF_UGFONT_add_font(table, "fastfont", &font) != 0 || font < 1) return 1;
        return font;
    }

    // The plain path (framed: frame kind 1 and the frame line count) on the dimension: its
    // answer, what it wrote and the entries kept.
    struct Run {
        int status = -9;
        std::string log;
        Entries entries;
    };
    Run plain(GCO_Dimension2* d)
    {
        Run r;
        r.log = messages([&] { r.status = set_appended_text_ug(dim_, d); });
        EXPECT_EQ(nx_ask_appended_text(dim_, &r.entries), 0);
        return r;
    }
    Run framed(GCO_Dimension2* d, int frame_lines = 1, int kind = 1)
    {
        Run r;
        r.log =
            messages([&] { r.status = set_framed_appended_text_ug(dim_, d, kind, frame_lines); });
        EXPECT_EQ(nx_ask_appended_text(dim_, &r.entries), 0);
        return r;
    }
    double appended_real(int offset)
    {
        int mpi[NX_DRF_INTEGER_PREFERENCES] = {};
        double mpr[NX_DRF_REAL_PREFERENCES] = {};
        char radius[NX_DRF_SYMBOL_BUFSIZE] = {}, diameter[NX_DRF_SYMBOL_BUFSIZE] = {};
        EXPECT_EQ(UF_DRF_ask_object_preferences(dim_, mpi, mpr, radius, diameter), 0);
        return mpr[DRF_APPENDED_TEXT.real_base + offset];
    }

    tag_t dim_ = NULL_TAG;
};

// A value "10" at the origin and the texts of the case about it: the entries, by location in
// order of first use, a line each text.
TEST_F(Appended_Texts_Test, TextsAroundTheValueBecomeItsEntries)
{
    struct Text {
        int kind;
        double x, y;
        std::string chars;
    };
    struct Case {
        const char* name;
        std::vector<Text> texts;
        const char* entries;
    };
    const std::string diameter(1, static_cast<char>(ZID_CHAR_DIAMETER));
    const Case cases[] = {
        {"one left, two right on the value's line",
         {{TEXT_KIND_SIMPLE, -5, 0.5, "X"}, {TEXT_KIND_SIMPLE, 8, -0.5, "YZ"}},
         "0:[X] 1:[YZ] "},
        {"first use decides the entry order",
         {{TEXT_KIND_SUFFIX, 8, 0, "S"}, {TEXT_KIND_PREFIX, -5, 0, "P"}},
         "1:[S] 0:[P] "},
        {"a lone diameter sign left of the value is Fake and unwritten",
         {{TEXT_KIND_PREFIX, -5, 0, diameter}},
         ""},
        {"a diameter sign with more stays a before text",
         {{TEXT_KIND_PREFIX, -5, 0, diameter + "2"}},
         "0:[<O>2] "},
        {"at the value's x a text keeps its type", {{TEXT_KIND_ABOVE, 0, 1, "U"}}, "2:[U] "},
        // Off the value's line the first sub-text starts a line of its own.
        {"far below the value: a below text", {{TEXT_KIND_SIMPLE, 1, -4, "B"}}, "3:[][B] "},
        {"above the value's line and not below it: its own type",
         {{TEXT_KIND_ABOVE, 3, 2, "T"}},
         "2:[T] "},
        {"an insert text is no appended text", {{TEXT_KIND_INSERT, 0, 0, "I"}}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Dimension_Holder h;
        h.simple(TEXT_KIND_VALUE, 0, 0, "10");
        for (const Text& t : c.texts) h.simple(t.kind, t.x, t.y, t.chars);
        ASSERT_EQ(UF_DRF_set_appended_text(dim_, 0, nullptr), 0);
        nx_journal_clear();
        const Run r = plain(h.d);
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(shown(r.entries), c.entries) << r.log;
        EXPECT_EQ(occurrences(nx_journal_text(), "UF_DRF_set_appended_text"),
                  c.entries[0] != '\0' ? 1 : 0);
    }
}

// A text beginning with an upper part counts on the value's line up to one and a half heights
// above it (here 3 of 3.75): right of the value an after text; without the upper part a text
// there keeps its type.
TEST_F(Appended_Texts_Test, AnUpperPartReachesHigherOntoTheValuesLine)
{
    for (const int use :
         {static_cast<int>(DIM2_ORIGIN_UPPER), static_cast<int>(DIM2_ORIGIN_ABSOLUTE)}) {
        SCOPED_TRACE(use);
        Dimension_Holder h;
        h.simple(TEXT_KIND_VALUE, 0, 0, "10");
        h.text(TEXT_KIND_ABOVE, 8, 3, {Sub{8, 3, use, "U"}});
        classify_appended_texts(h.d);
        EXPECT_EQ(h.d->text[1]->text_type,
                  use == DIM2_ORIGIN_UPPER ? TEXT_KIND_AFTER : TEXT_KIND_ABOVE);
    }
}

// Two before texts alike become one sub-text, the left one's characters first; in another
// colour they stay two sub-texts of one text. Below texts on one line merge nearest first.
TEST_F(Appended_Texts_Test, LikeTextsMergeTheLeftOneReceiving)
{
    {
        Dimension_Holder h;
        h.simple(TEXT_KIND_VALUE, 0, 0, "10");
        h.simple(TEXT_KIND_BEFORE, -3, 0, "B");
        h.simple(TEXT_KIND_PREFIX, -6, 0, "A");
        EXPECT_EQ(classify_appended_texts(h.d), 0);
        ASSERT_EQ(h.d->ntext, 2);
        EXPECT_EQ(h.d->text[1]->text_type, TEXT_KIND_BEFORE);
        ASSERT_EQ(h.d->text[1]->nstxt, 1);
        EXPECT_EQ(h.chars(1), "AB");
        EXPECT_DOUBLE_EQ(h.d->text[1]->origin.x, -6) << "the left text received";
    }
    {
        Dimension_Holder h;
        h.simple(TEXT_KIND_VALUE, 0, 0, "10");
        h.simple(TEXT_KIND_BEFORE, -3, 0, "B");
        h.text(TEXT_KIND_PREFIX, -6, 0, {Sub{-6, 0, DIM2_ORIGIN_ABSOLUTE, "A", FONT, -99, 1, 4}});
        EXPECT_EQ(classify_appended_texts(h.d), 0);
        ASSERT_EQ(h.d->ntext, 2);
        ASSERT_EQ(h.d->text[1]->nstxt, 2);
        EXPECT_EQ(h.chars(1, 0), "A");
        EXPECT_EQ(h.chars(1, 1), "B");
        const Run r = plain(h.d);
        EXPECT_EQ(shown(r.entries), "0:[AB] ");
    }
    {
        Dimension_Holder h;
        h.simple(TEXT_KIND_VALUE, 0, 0, "10");
        h.simple(TEXT_KIND_BELOW, 0, -5, "M");
        h.simple(TEXT_KIND_BELOW, 10, -5, "R");
        h.simple(TEXT_KIND_SIMPLE, -3, -5.5, "L");
        h.simple(TEXT_KIND_BELOW, 0, -10, "D");
        EXPECT_EQ(classify_appended_texts(h.d), 0);
        ASSERT_EQ(h.d->ntext, 3);
        EXPECT_EQ(h.chars(1), "LMR");
        EXPECT_EQ(h.chars(2), "D") << "a below text on another line stays";
    }
}

// Without a value text (or with one text) nothing is reclassified or merged.
TEST_F(Appended_Texts_Test, WithoutAValueTextTheTypesStay)
{
    Dimension_Holder h;
    h.simple(TEXT_KIND_SIMPLE, 0, 0, "S");
    h.simple(TEXT_KIND_BEFORE, -5, 0, "A");
    h.simple(TEXT_KIND_BEFORE, -9, 0, "B");
    EXPECT_EQ(classify_appended_texts(h.d), 0);
    ASSERT_EQ(h.d->ntext, 3);
    EXPECT_EQ(h.d->text[0]->text_type, TEXT_KIND_SIMPLE);
    Dimension_Holder one;
    one.simple(TEXT_KIND_SIMPLE, 0, 0, "S");
    EXPECT_EQ(classify_appended_texts(one.d), 0);
    EXPECT_EQ(one.d->text[0]->text_type, TEXT_KIND_SIMPLE);
}

// Over two-line limits the value's line is a height lower and its band twice as wide.
TEST_F(Appended_Texts_Test, TwoLineLimitsLowerTheValuesLine)
{
    for (const int tolerance : {3, 1}) {
        SCOPED_TRACE(tolerance);
        Dimension_Holder h;
        h.d->appearance = static_cast<GCO_Dim2_Appearance*>(calloc(1, sizeof(GCO_Dim2_Appearance)));
        h.d->appearance->first_value =
            static_cast<GCO_Dim2_Value_Format*>(calloc(1, sizeof(GCO_Dim2_Value_Format)));
        h.d->appearance->first_value->tolerance_type = tolerance;
        h.text(TEXT_KIND_VALUE, 0, 0, {Sub{0, 0}, Sub{0, -2.5}});
        h.simple(TEXT_KIND_SIMPLE, 5, -4, "S");
        classify_appended_texts(h.d);
        EXPECT_EQ(h.d->text[1]->text_type, tolerance == 3 ? TEXT_KIND_AFTER : TEXT_KIND_BELOW);
    }
}

TEST(Appended_Merge, MergeMovesSubTextsAndFailsWholeWhenMemoryRunsOut)
{
    Dimension_Holder h;
    Gco_char_block2* a = h.text(TEXT_KIND_BEFORE, 0, 0, {});
    Gco_char_block2* b = h.simple(TEXT_KIND_BEFORE, 1, 0, "B");
    EXPECT_EQ(merge_dim2_texts(a, b), 0);
    EXPECT_EQ(a->nstxt, 1) << "a without sub-texts takes b's";
    EXPECT_EQ(b->nstxt, 0);
    EXPECT_EQ(b->stxt, nullptr);

    Gco_char_block2* c =
        h.text(TEXT_KIND_BEFORE, 2, 0, {Sub{2, 0, DIM2_ORIGIN_ABSOLUTE, "C"}, Sub{3, 0}});
    Gco_char_block2* e =
        h.text(TEXT_KIND_BEFORE, 4, 0, {Sub{4, 0, DIM2_ORIGIN_ABSOLUTE, "E", OTHER_FONT}});
    std::strncpy(e->stxt[0]->params.font_name, "OTHER", DIM2_FONT_NAME_SIZE);
    gco_allocations_left = 0;
    EXPECT_EQ(merge_dim2_texts(c, e), -1);
    gco_allocations_left = -1;
    EXPECT_EQ(c->nstxt, 2);
    EXPECT_EQ(e->nstxt, 1) << "nothing moved";
    EXPECT_EQ(merge_dim2_texts(c, e), 0);
    EXPECT_EQ(c->nstxt, 3);
    EXPECT_EQ(e->nstxt, 0);

    // Alike in all but the font name: two sub-texts; alike: one string, refused whole too.
    Gco_char_block2* f = h.simple(TEXT_KIND_BEFORE, 5, 0, "F");
    Gco_char_block2* g = h.simple(TEXT_KIND_BEFORE, 6, 0, "GH");
    gco_allocations_left = 0;
    EXPECT_EQ(merge_dim2_texts(f, g), -1);
    gco_allocations_left = -1;
    EXPECT_EQ(f->stxt[0]->string->nchars, 1);
    EXPECT_EQ(merge_dim2_texts(f, g), 0);
    EXPECT_EQ(f->stxt[0]->string->nchars, 3);
    EXPECT_EQ(g->nstxt, 1) << "b keeps its sub-text when its characters were joined";
}

// A stacked tolerance in an after text: upper and lower within a height on one line; farther
// apart the group closes and the lower part starts a new line.
TEST_F(Appended_Texts_Test, StackedTolerancesShareALineWithinAHeight)
{
    struct Case {
        double lower_y;
        const char* entries;
    };
    const Case cases[] = {
        {-1.5, "1:[<T+0.1!-0.2>] "},
        {-2.5, "1:[<T+0.1>][-0.2] "},
    };
    for (const Case& c : cases) {
        Dimension_Holder h;
        h.simple(TEXT_KIND_VALUE, 0, 0, "10");
        h.text(
            TEXT_KIND_AFTER, 5, 0,
            {Sub{5, 0.5, DIM2_ORIGIN_UPPER, "+0.1"}, Sub{5, c.lower_y, DIM2_ORIGIN_LOWER, "-0.2"}});
        const Run r = plain(h.d);
        EXPECT_EQ(shown(r.entries), c.entries) << c.lower_y << "\n" << r.log;
    }
}

// At 45 degrees the plain path starts a line where the step from the last sub-text is not along
// the text; the framed path refuses such text.
TEST_F(Appended_Texts_Test, SlopedTextIsWrittenPlainAndRefusedFramed)
{
    Dimension_Holder h;
    h.simple(TEXT_KIND_VALUE, 0, 0, "10", PI / 4);
    h.text(TEXT_KIND_AFTER, 5, 5,
           {Sub{5, 5, DIM2_ORIGIN_ABSOLUTE, "A"}, Sub{6, 6, DIM2_ORIGIN_ABSOLUTE, "B"},
            Sub{6, 3, DIM2_ORIGIN_ABSOLUTE, "C"}, Sub{6, 4, DIM2_ORIGIN_ABSOLUTE, "D"}},
           PI / 4);
    set_env("KWL_DEBUG", "1");
    nx_journal_clear();
    const Run f = framed(h.d);
    EXPECT_EQ(f.status, APPENDED_NOT_ORTHOGONAL);
    EXPECT_EQ(occurrences(f.log, NOT_ORTHOGONAL), 1) << f.log;
    EXPECT_TRUE(f.entries.empty());
    EXPECT_EQ(occurrences(nx_journal_text(), "UF_DRF_set"), 0) << "nothing set";
    const Run r = plain(h.d);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(shown(r.entries), "1:[AB][C][D] ") << r.log;
    EXPECT_TRUE(has(r.log, "<DIM_INFO> - opp/adj = 1.000000, tan(ang) = 1.000000\n")) << r.log;
    // The tables under KWL_DEBUG: entries, each location's entry and lines, each line stored.
    for (const char* line :
         {"<INFO> - num_app_texts = 1\n", "<INFO> - below = -1, num_below_texts = 0\n",
          "<INFO> - after = 0, num_after_texts = 3\n",
          "<INFO> - before = -1, num_before_texts = 0\n",
          "<INFO> after_str[0] = 'AB', after_text[0] = 'AB'\n",
          "<INFO> after_str[2] = 'D', after_text[2] = 'D'\n"})
        EXPECT_EQ(occurrences(r.log, line), 1) << line << r.log;
    EXPECT_TRUE(
        has(r.log, "<DIM_INFO> - last_stxt_xcoord, last_stxt_ycoord = (6.000000,6.000000)\n"))
        << r.log;
}

// Only limit texts: the preferences are set from the first of them, no entry is made.
TEST_F(Appended_Texts_Test, LimitTextsSetThePreferencesAndWriteNothing)
{
    Dimension_Holder h;
    h.simple(TEXT_KIND_VALUE, 0, 0, "10");
    GCO_Dim2_Subtext_Params& p = h.simple(DIM2_TEXT_UPPER_LIMIT, 5, 1, "+1")->stxt[0]->params;
    p.height = 5;
    p.width = 4;
    h.simple(DIM2_TEXT_LOWER_LIMIT, 5, -1, "-1");
    nx_journal_clear();
    const Run r = plain(h.d);
    EXPECT_EQ(r.status, 0);
    EXPECT_TRUE(r.entries.empty());
    EXPECT_EQ(occurrences(nx_journal_text(), "UF_DRF_set_appended_text"), 0);
    EXPECT_EQ(occurrences(nx_journal_text(), "UF_DRF_set_object_preferences"), 1);
    EXPECT_DOUBLE_EQ(appended_real(DRF_KIND_SIZE), 5);
    EXPECT_DOUBLE_EQ(appended_real(DRF_KIND_ASPECT), 0.8);
}

// The four preferences from the first sub-text at or after the first appended text; the line
// spacing over 1.5, or over KWL_APP_LINE_SPACE_FAC with the qex option (not KWL_LINE_SPACE_FAC).
TEST_F(Appended_Texts_Test, AppendedPreferencesAndTheirLineSpaceFactor)
{
    struct Case {
        bool qex;
        const char* factor;
        double spacing;
        bool line;
    };
    const Case cases[] = {
        {false, nullptr, 2, false}, {false, "2", 2, false}, {true, nullptr, 2, false},
        {true, "2", 1.5, true},     {true, "0", 2, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.qex ? "qex " : "") + (c.factor ? c.factor : "unset"));
        nx_write_settings.qex = c.qex ? 1 : 0;
        set_env("KWL_LINE_SPACE_FAC", "3");
        set_env("KWL_DEBUG", "1");
        if (c.factor != nullptr)
            set_env("KWL_APP_LINE_SPACE_FAC", c.factor);
        else {
            unsetenv("KWL_APP_LINE_SPACE_FAC");
            read_nx_write_environment();
        }
        Dimension_Holder h;
        h.simple(TEXT_KIND_VALUE, 0, 0, "10")->stxt[0]->params.height = 7;
        h.text(TEXT_KIND_PREFIX, -5, 0, {});
        GCO_Dim2_Subtext_Params& p = h.simple(TEXT_KIND_ABOVE, 0, 3, "A")->stxt[0]->params;
        p.height = 5;
        p.width = 4;
        p.inter_char_spacing = 0.2;
        p.line_spacing = 3;
        h.simple(TEXT_KIND_SUFFIX, 5, 0, "S")->stxt[0]->params.height = 9;
        const Run r = plain(h.d);
        EXPECT_DOUBLE_EQ(appended_real(DRF_KIND_SIZE), 5);
        EXPECT_DOUBLE_EQ(appended_real(DRF_KIND_ASPECT), 0.8);
        EXPECT_DOUBLE_EQ(appended_real(DRF_KIND_GAP), 0.2);
        EXPECT_DOUBLE_EQ(appended_real(DRF_KIND_LINE_SPACING), c.spacing);
        EXPECT_EQ(has(r.log, "<DIM_INFO> - Line Space fac = 2.000000\n"), c.line) << r.log;
    }
}

// A failing preference call is reported and the texts are still set; an ask that failed sets
// nothing back.
TEST_F(Appended_Texts_Test, FailingPreferenceCallsAreReportedAndTheTextsStillSet)
{
    const struct {
        const char* fault;
        const char* line;
        int sets;
    } cases[] = {
        {"UF_DRF_ask_object_preferences=ifail:947004@1", "ERROR : UF_DRF_ask_preferences - ", 0},
        {"UF_DRF_set_object_preferences=ifail:947004@1", "ERROR : UF_DRF_set_preferences - ", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fault);
        Dimension_Holder h;
        h.simple(TEXT_KIND_VALUE, 0, 0, "10");
        h.simple(TEXT_KIND_SUFFIX, 5, 0, "S");
        ASSERT_EQ(nx_inject_faults(c.fault), 0);
        nx_journal_clear();
        const Run r = plain(h.d);
        nx_clear_faults();
        EXPECT_EQ(r.status, 0);
        EXPECT_TRUE(has(r.log, c.line)) << r.log;
        EXPECT_EQ(occurrences(nx_journal_text(), "UF_DRF_set_object_preferences"), c.sets);
        EXPECT_EQ(shown(r.entries), "1:[S] ");
    }
}

// A framed after text whose frame ends after it (ngraphics 3) ends with "<+><&90>"; the next
// framed sub-text opens a new frame. 2 continues with a new frame line, 1 leaves it open.
TEST_F(Appended_Texts_Test, FramedTextsEndTheirFrameByTheirGraphicsCount)
{
    struct Case {
        int ngraphics;
        const char* entries;
    };
    const Case cases[] = {
        {3, "1:[<&70><+>A<+><&90><&70><+>B<+><&90>] "},
        {2, "1:[<&70><+>A<+><&80><+>B<+><&80>] "},
        {1, "1:[<&70><+>A<+>B<+>] "},
    };
    for (const Case& c : cases) {
        Dimension_Holder h;
        h.simple(TEXT_KIND_VALUE, 0, 0, "10");
        h.frame_text(
            h.text(TEXT_KIND_AFTER, 5, 0, {Sub{5, 0, 1, "A", FONT, TEXT_FRAME_USE_GRAPHICS}}),
            c.ngraphics);
        h.frame_text(
            h.text(TEXT_KIND_AFTER, 8, 0, {Sub{8, 0, 1, "B", FONT, TEXT_FRAME_USE_GRAPHICS}}),
            c.ngraphics);
        const Run r = framed(h.d);
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(shown(r.entries), c.entries) << c.ngraphics << "\n" << r.log;
    }
}

// Frames inside the framed path: the composite kind, an unknown kind taken as single, a new
// line inside the frame within the analysis' frame lines and past them, a text type change.
TEST_F(Appended_Texts_Test, FramedLinesFollowTheAnalysis)
{
    struct Case {
        const char* name;
        int kind, frame_lines;
        const char* entries;
        const char* line;
    };
    const Case cases[] = {
        {"composite", 2, 2, "0:[<&60><+>A<+><&80>B] 1:[<&90>C] ", nullptr},
        {"single", 1, 2, "0:[<&70><+>A<+><&80><+>B] 1:[<&90>C] ", nullptr},
        {"unknown kind", 7, 2, "0:[<&70><+>A<+><&80>B] 1:[<&90>C] ",
         "Possible error - frame type 7 unrecognised, assuming single \n"},
        {"past the frame lines", 1, 1, "0:[<&70><+>A<+><&90>B] 1:[C] ", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Dimension_Holder h;
        h.text(TEXT_KIND_BEFORE, -5, 0,
               {Sub{-5, 0, 1, "A", FONT, TEXT_FRAME_USE_GRAPHICS},
                Sub{-5, -3.75, 1, "B", FONT, TEXT_FRAME_USE_GRAPHICS}});
        h.simple(TEXT_KIND_AFTER, 5, 0, "C");
        const Run r = framed(h.d, c.frame_lines, c.kind);
        EXPECT_EQ(shown(r.entries), c.entries) << r.log;
        if (c.line != nullptr) {
            EXPECT_TRUE(has(r.log, c.line)) << r.log;
        }
    }
}

// A font change on the framed path: "<C><F>" when no frame is open, and the last font follows.
TEST_F(Appended_Texts_Test, FramedFontChangesEndOutsideFrames)
{
    Dimension_Holder h;
    h.text(TEXT_KIND_AFTER, 5, 0,
           {Sub{5, 0, 1, "A"}, Sub{6, 0, 1, "B", OTHER_FONT}, Sub{7, 0, 1, "C"},
            Sub{8, 0, 1, "D", OTHER_FONT, TEXT_FRAME_USE_GRAPHICS}});
    const Run r = framed(h.d);
    EXPECT_EQ(shown(r.entries), "1:[A<F3>B<C><F>C<C><F><&70><+><F3>D] ") << r.log;
}

// Vertical framed text: lines by x.
TEST_F(Appended_Texts_Test, VerticalFramedTextTakesItsLinesAlongX)
{
    Dimension_Holder h;
    h.text(TEXT_KIND_ABOVE, 0, 0, {Sub{0, 0, 1, "A"}, Sub{0, 40, 1, "B"}, Sub{3.75, 0, 1, "C"}},
           PI / 2);
    const Run r = framed(h.d);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(shown(r.entries), "2:[AB][C] ") << r.log;
}

// The fault mended: new lines that take a location to its tenth line stop the text there with
// the plain path's warning, in place of lines written past the tables.
TEST_F(Appended_Texts_Test, FramedTextStopsAtTheTenthLine)
{
    struct Case {
        const char* name;
        int subtexts;
        double step;
        int lines;
        const char* last; // the last line, a later text on its line
    };
    const Case cases[] = {
        {"ten lines fit", 10, -3.75, 10, "JZ"},
        {"the eleventh and all after it dropped", 12, -3.75, 10, "J"},
        // The location is used up: its lines below the first stay empty.
        {"one far away", 2, -10000, 10, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Dimension_Holder h;
        std::vector<Sub> subs;
        for (int k = 0; k < c.subtexts; ++k)
            subs.push_back(Sub{0, c.step * k, 1, std::string(1, static_cast<char>('A' + k))});
        h.text(TEXT_KIND_BELOW, 0, 0, subs);
        h.simple(TEXT_KIND_BELOW, 0, c.step * (c.subtexts - 1), "Z");
        const Run r = framed(h.d);
        ASSERT_EQ(r.entries.size(), 1u) << r.log;
        ASSERT_EQ(static_cast<int>(r.entries[0].lines.size()), c.lines) << r.log;
        EXPECT_EQ(r.entries[0].lines[0], "A");
        EXPECT_EQ(r.entries[0].lines.back(), c.last);
        EXPECT_EQ(occurrences(r.log, LINES_FULL), c.subtexts == 10 ? 0 : 1) << r.log;
    }
}

// The plain path: one line a text, the tenth filled warned, the eleventh text dropped.
TEST_F(Appended_Texts_Test, PlainLinesStopAtTheTenth)
{
    Dimension_Holder h;
    h.simple(TEXT_KIND_VALUE, 0, 0, "10");
    for (int k = 0; k < 11; ++k)
        h.simple(TEXT_KIND_ABOVE, 0, 2, std::string(1, static_cast<char>('a' + k)));
    const Run r = plain(h.d);
    ASSERT_EQ(r.entries.size(), 1u);
    ASSERT_EQ(r.entries[0].lines.size(), 10u);
    EXPECT_EQ(r.entries[0].lines[9], "j");
    EXPECT_EQ(occurrences(r.log, LINES_FULL), 1) << r.log;

    // One text of twelve lines: cut at the tenth, the rest dropped.
    Dimension_Holder tall;
    tall.simple(TEXT_KIND_VALUE, 0, 0, "10");
    std::vector<Sub> subs;
    for (int k = 0; k < 12; ++k)
        subs.push_back(Sub{0, 2 - 3.0 * k, 1, std::string(1, static_cast<char>('a' + k))});
    tall.text(TEXT_KIND_ABOVE, 0, 2, subs);
    const Run t = plain(tall.d);
    ASSERT_EQ(t.entries.size(), 1u);
    ASSERT_EQ(t.entries[0].lines.size(), 10u);
    EXPECT_EQ(t.entries[0].lines[0], "a");
    EXPECT_EQ(t.entries[0].lines[9], "j");
    EXPECT_EQ(occurrences(t.log, LINES_FULL), 1) << t.log;
}

// The plain builder on one text: new lines by the letter's axis, drawn frames, font ends.
TEST_F(Appended_Texts_Test, ThePlainBuilderPutsOneTextOntoItsLines)
{
    struct Case {
        const char* name;
        char letter;
        std::vector<Sub> subs;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"horizontal: 3 lower is a new line", 'y', {Sub{0, 0}, Sub{0, -3, 1, "B"}}, {"A", "B"}},
        {"horizontal: 2 lower is not", 'y', {Sub{0, 0}, Sub{0, -2, 1, "B"}}, {"AB"}},
        {"horizontal: a relative sub-text is", 'y', {Sub{0, 0}, Sub{0, 0, 0, "B"}}, {"A", "B"}},
        {"vertical: 3 along x is", 'x', {Sub{0, 0}, Sub{3, 0, 1, "B"}}, {"A", "B"}},
        {"vertical: far along y is not", 'x', {Sub{0, 0}, Sub{0, 50, 1, "B"}}, {"AB"}},
        {"a rectangle frame: separators, closed at the end",
         'y',
         {Sub{0, 0, 1, "A", FONT, TEXT_FRAME_RECTANGULAR},
          Sub{1, 0, 0, "B", FONT, TEXT_FRAME_RECTANGULAR}},
         {"<&70><+>A<+>B<+><&90>"}},
        {"a square frame over two frame lines",
         'y',
         {Sub{0, 0, 1, "A", FONT, TEXT_FRAME_SQUARE},
          Sub{1, 0, 1, "B", FONT, TEXT_FRAME_SQUARE, 2}},
         {"<&70><+>A<+><&80><+>B<+><&90>"}},
        {"a composite frame closed by a sub-text without one",
         'y',
         {Sub{0, 0, 1, "A", FONT, TEXT_FRAME_COMPOSITE}, Sub{1, 0, 1, "B"}},
         {"<&60><+>A<+><&90>B"}},
        {"a sub-text after a stacked pair closes it",
         'y',
         {Sub{0, 0.5, DIM2_ORIGIN_UPPER, "+1"}, Sub{0, -1, DIM2_ORIGIN_LOWER, "-1"},
          Sub{2, 0, 1, "X"}},
         {"<T+1!-1>X"}},
        {"a circle opens no frame", 'y', {Sub{0, 0, 1, "A", FONT, TEXT_FRAME_CIRCLE}}, {"A"}},
        {"another font ends with <C><F>", 'y', {Sub{0, 0, 1, "A", OTHER_FONT}}, {"<F3>A<C><F>"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Dimension_Holder h;
        const Gco_char_block2* t = h.text(TEXT_KIND_AFTER, 0, 0, c.subs);
        Appended_State s;
        s.letter = c.letter;
        s.reference_font = FONT;
        char lines[APPENDED_LINES][TEXT_ROW_SIZE] = {};
        int line = 0;
        EXPECT_EQ(build_appended_rows(s, &line, APPENDED_LINES, t, lines), 0);
        ASSERT_EQ(line, static_cast<int>(c.lines.size()));
        for (int k = 0; k < line; ++k) EXPECT_EQ(lines[k], c.lines[k]) << k;
        EXPECT_FALSE(s.frame_open || s.tolerance_open || s.lower_written) << "closed at the end";
    }
}

} // namespace appended_texts_test

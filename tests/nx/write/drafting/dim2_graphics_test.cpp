// Graphics counts and the leader stub: which graphics count as leaders, frames, dimension lines
// and others; which leader line becomes the stub by symbol, text or orientation; the text over
// the stub; and the failures that leave the part's preferences as they were.
#include "nx/write/drafting/dim2_graphics.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>
#include <vector>

#include "addin/pmi/pmi_codes.h"
#include "gco/store/drafting_records.h"
#include "nx/write/drafting/drf_preferences.h"
#include "tests/nx/write/utilities/writer_fixture.h"

namespace {

using writer_test::has;
using writer_test::Writer_Test;

constexpr int PCURVE_ID = 12;
constexpr double TOL = 1e-12;
// The stub size the part holds before a test sets it.
constexpr double OLD_STUB = 3.25;

struct Graphic {
    int type;
    int sub_type;
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};

Graphic leader(double x0, double y0, double x1, double y1)
{
    return {DIM2_ROLE_LEADER, DIM2_GEOM_LINE, x0, y0, x1, y1};
}
Graphic line(int type, double x0, double y0, double x1, double y1)
{
    return {type, DIM2_GEOM_LINE, x0, y0, x1, y1};
}
Graphic curve(int type, int sub_type)
{
    return {type, sub_type};
}

template <class T>
T* calloc_of(size_t n)
{
    return static_cast<T*>(std::calloc(n == 0 ? 1 : n, sizeof(T)));
}

GCO_Dim2_Graphics* new_graphic(const Graphic& g)
{
    GCO_Dim2_Graphics* r = calloc_of<GCO_Dim2_Graphics>(1);
    r->type = g.type;
    r->sub_type = g.sub_type;
    r->visible = 'y';
    if (g.sub_type == DIM2_GEOM_LINE)
        r->dim_graphics.dim_line = Dim2_Line{{g.x0, g.y0}, {g.x1, g.y1}};
    else if (g.sub_type == DIM2_GEOM_ARC)
        r->dim_graphics.dim_arc = Dim2_Arc{{g.x0, g.y0}, 1, 0, 1};
    else
        r->dim_graphics.dim_pcurve = PCURVE_ID;
    return r;
}

struct Symbol {
    int type;
    double x, y;
};

struct Text {
    double x, y;             // the text block's origin
    int sub_origin_use = -1; // -1: no sub-text
    double sub_x = 0, sub_y = 0;
};

GCO_Dimension2* new_dimension(const std::vector<Graphic>& graphics,
                              const std::vector<Symbol>& symbols = {}, const Text* text = nullptr)
{
    GCO_Dimension2* d = create_dimension2(0);
    d->ngraphics = static_cast<int>(graphics.size());
    d->graphics = calloc_of<GCO_Dim2_Graphics*>(graphics.size());
    for (size_t k = 0; k < graphics.size(); ++k) d->graphics[k] = new_graphic(graphics[k]);
    d->nsymbols = static_cast<int>(symbols.size());
    d->term_symbols = calloc_of<GCO_Dim2_Term_Symbol*>(symbols.size());
    for (size_t k = 0; k < symbols.size(); ++k) {
        GCO_Dim2_Term_Symbol* s = calloc_of<GCO_Dim2_Term_Symbol>(1);
        s->type = symbols[k].type;
        s->position = Vec2{symbols[k].x, symbols[k].y};
        d->term_symbols[k] = s;
    }
    if (text != nullptr) {
        d->ntext = 1;
        d->text = calloc_of<Gco_char_block2*>(1);
        Gco_char_block2* b = create_dim2_text(0);
        b->origin = Vec3{text->x, text->y, 0};
        if (text->sub_origin_use >= 0) {
            b->nstxt = 1;
            b->stxt = calloc_of<GCO_Dim2_Subtext*>(1);
            b->stxt[0] = create_dim2_subtext(0);
            b->stxt[0]->origin_in_use = text->sub_origin_use;
            b->stxt[0]->origin = Vec2{text->sub_x, text->sub_y};
        }
        d->text[0] = b;
    }
    return d;
}

struct Counts {
    int leaders = -9, frames = -9, dimension_lines = -9, others = -9;
    bool operator==(const Counts&) const = default;
};

Counts counts_of(const GCO_Dimension2* d)
{
    Counts c;
    EXPECT_EQ(count_dim2_graphics(d, &c.leaders, &c.frames, &c.dimension_lines, &c.others), 0);
    return c;
}

std::string shown(const Counts& c)
{
    return std::to_string(c.leaders) + " " + std::to_string(c.frames) + " " +
           std::to_string(c.dimension_lines) + " " + std::to_string(c.others);
}

class Leader_Stub_Test : public Writer_Test {
protected:
    void SetUp() override
    {
        Writer_Test::SetUp();
        Drf_Preference_Arrays p;
        ASSERT_EQ(ask_drf_preferences(NULL_TAG, &p), 0);
        p.reals[drf_index(MPR_STUB_SIZE)] = OLD_STUB;
        ASSERT_EQ(set_drf_preferences(NULL_TAG, p), 0);
        ASSERT_EQ(ask_drf_preferences(NULL_TAG, &before_), 0);
    }

    struct Outcome {
        int result = 0;
        double stub = -1;
        std::string text;
    };

    // The stub set for a dimension of the graphics: the result, MPR 10 after, the messages.
    Outcome stub_of(const std::vector<Graphic>& graphics, const std::vector<Symbol>& symbols = {},
                    const Text* text = nullptr)
    {
        const int id = add(GCO_DIMENSION2, new_dimension(graphics, symbols, text));
        Outcome o;
        o.text = messages([&] { o.result = set_leader_stub_ug(slots(), id); });
        Drf_Preference_Arrays after;
        EXPECT_EQ(ask_drf_preferences(NULL_TAG, &after), 0);
        o.stub = after.reals[drf_index(MPR_STUB_SIZE)];
        expect_others_unchanged(after);
        return o;
    }

    // Every preference but the stub size is as it was.
    void expect_others_unchanged(const Drf_Preference_Arrays& after) const
    {
        for (int i = 0; i < NX_DRF_INTEGER_PREFERENCES; ++i)
            EXPECT_EQ(after.integers[i], before_.integers[i]) << "integer " << i;
        for (int i = 0; i < NX_DRF_REAL_PREFERENCES; ++i) {
            if (i == drf_index(MPR_STUB_SIZE)) continue;
            EXPECT_EQ(after.reals[i], before_.reals[i]) << "real " << i;
        }
        EXPECT_STREQ(after.radius_symbol, before_.radius_symbol);
        EXPECT_STREQ(after.diameter_symbol, before_.diameter_symbol);
    }

    Drf_Preference_Arrays before_;
};

const double NaN = std::numeric_limits<double>::quiet_NaN();

} // namespace

// Each kind of graphic alone, and a few together: where it counts. The 1e-6 test is on x or y.
TEST(Dim2GraphicsCount, EachGraphicCountsWhereItsRoleAndShapePutIt)
{
    struct Case {
        const char* what;
        std::vector<Graphic> graphics;
        Counts expected;
    };
    const int F = DIM2_ROLE_FRAME, S = DIM2_ROLE_SEPARATOR, D = DIM2_ROLE_DIMENSION;
    const Case cases[] = {
        {"a leader line", {leader(0, 0, 5, 0)}, {1, 0, 0, 0}},
        {"a zero-length leader line", {leader(2, 3, 2, 3)}, {0, 0, 0, 0}},
        {"a leader apart by 1e-6 in y", {leader(0, 0, 0, 1e-6)}, {1, 0, 0, 0}},
        {"a leader apart by 5e-7 in x and y", {leader(0, 0, 5e-7, 5e-7)}, {0, 0, 0, 0}},
        {"a leader pcurve", {curve(DIM2_ROLE_LEADER, DIM2_GEOM_PCURVE)}, {1, 0, 0, 0}},
        {"leader arc, conic and fsol",
         {curve(DIM2_ROLE_LEADER, DIM2_GEOM_ARC), curve(DIM2_ROLE_LEADER, DIM2_GEOM_CONIC),
          curve(DIM2_ROLE_LEADER, DIM2_GEOM_FSOL)},
         {0, 0, 0, 0}},
        {"a frame of four lines, one of them zero-length",
         {line(F, 0, 0, 10, 0), line(F, 10, 0, 10, 5), line(F, 10, 5, 10, 5), line(F, 0, 5, 0, 0)},
         {0, 4, 0, 0}},
        {"a frame arc", {curve(F, DIM2_GEOM_ARC)}, {0, 0, 0, 1}},
        {"a separator line and a separator pcurve",
         {line(S, 0, 0, 0, 5), curve(S, DIM2_GEOM_PCURVE)},
         {0, 1, 0, 1}},
        {"a dimension line", {line(D, 0, 0, 0, 5)}, {0, 0, 1, 0}},
        {"a zero-length dimension line and a dimension arc",
         {line(D, 1, 1, 1, 1), curve(D, DIM2_GEOM_ARC)},
         {0, 0, 0, 0}},
        {"extension, symbol, score, added and render graphics",
         {line(DIM2_ROLE_EXTENSION, 0, 0, 0, 0), curve(DIM2_ROLE_SYMBOL, DIM2_GEOM_ARC),
          line(5, 0, 0, 1, 1), line(10, 0, 0, 1, 1), curve(DIM2_ROLE_LAST, DIM2_GEOM_FSOL_3D)},
         {0, 0, 0, 5}},
        {"a mixed label",
         {leader(0, 0, 5, 0), leader(5, 0, 5, 5), curve(DIM2_ROLE_LEADER, DIM2_GEOM_PCURVE),
          line(F, 0, 0, 1, 0), line(D, 0, 0, 9, 0), line(DIM2_ROLE_EXTENSION, 0, 0, 0, 9)},
         {3, 1, 1, 1}},
    };
    for (const Case& c : cases) {
        GCO_Dimension2* d = new_dimension(c.graphics);
        EXPECT_EQ(shown(counts_of(d)), shown(c.expected)) << c.what;
        free_dimension2(&d);
    }
}

// A null record, no graphics, a count without an array and a missing entry: all four are 0.
TEST(Dim2GraphicsCount, MissingGraphicsCountNothingAndEveryCountIsSet)
{
    EXPECT_EQ(counts_of(nullptr), Counts({0, 0, 0, 0}));
    GCO_Dimension2* d = new_dimension({});
    EXPECT_EQ(counts_of(d), Counts({0, 0, 0, 0}));
    std::free(d->graphics); // a damaged record: a count and no array
    d->graphics = nullptr;
    d->ngraphics = 3;
    EXPECT_EQ(counts_of(d), Counts({0, 0, 0, 0}));
    d->ngraphics = 0;
    free_dimension2(&d);

    d = new_dimension({leader(0, 0, 1, 0), line(DIM2_ROLE_FRAME, 0, 0, 1, 0)});
    std::free(d->graphics[0]);
    d->graphics[0] = nullptr;
    EXPECT_EQ(counts_of(d), Counts({0, 1, 0, 0}));
    d->ngraphics = -2;
    EXPECT_EQ(counts_of(d), Counts({0, 0, 0, 0}));
    d->ngraphics = 2;
    free_dimension2(&d);
}

TEST_F(Writer_Test, GraphicsCountTracesOnlyUnderKwlDebug)
{
    GCO_Dimension2* d = new_dimension(
        {leader(0, 0, 1, 0), leader(1, 0, 1, 1), line(DIM2_ROLE_DIMENSION, 0, 0, 4, 0),
         line(DIM2_ROLE_FRAME, 0, 0, 1, 0), curve(DIM2_ROLE_SYMBOL, DIM2_GEOM_ARC)});
    EXPECT_EQ(messages([&] { counts_of(d); }), "");
    set_env("KWL_DEBUG", "1");
    EXPECT_EQ(messages([&] { counts_of(d); }),
              "<DIM_INFO> - Dim ngraphics = 5\n"
              "<DIM_INFO> -  Num Leaders = 2, frames = 1, others = 1\n");
    free_dimension2(&d);
}

// No anchor: the only horizontal line, else the only vertical one, else the shortest (the first
// of equal lengths); oblique lines count as neither.
TEST_F(Leader_Stub_Test, WithoutAnchorsTheOrientationRuleChooses)
{
    struct Case {
        const char* what;
        std::vector<Graphic> leaders;
        double stub;
        const char* chosen;
    };
    const Case cases[] = {
        {"two horizontal and one vertical: the vertical",
         {leader(0, 0, 10, 0), leader(0, 5, 20, 5), leader(30, 0, 30, 7)},
         7,
         "INFO : Using Leader Stub id 2\n"},
        {"one horizontal among oblique ones, not the shortest",
         {leader(0, 0, 3, 4), leader(0, 0, 8, 0), leader(0, 0, 6, 8)},
         8,
         "INFO : Using Leader Stub id 1\n"},
        {"two of each: the shortest",
         {leader(0, 0, 9, 0), leader(0, 0, 0, 6), leader(1, 0, 1, 9), leader(0, 2, 7, 2)},
         6,
         "INFO : Using Leader Stub id 1\n"},
        {"oblique of equal lengths: the first",
         {leader(0, 0, 6, 8), leader(0, 0, 3, 4), leader(10, 0, 13, 4)},
         5,
         "INFO : Using Leader Stub id 1\n"},
        {"nearly vertical within 1e-4",
         {leader(0, 0, 5e-5, 4), leader(0, 0, 5, 5), leader(0, 0, 6, 6)},
         std::hypot(5e-5, 4),
         "INFO : Using Leader Stub id 0\n"},
    };
    for (const Case& c : cases) {
        const Outcome o = stub_of(c.leaders);
        EXPECT_EQ(o.result, 0) << c.what;
        EXPECT_NEAR(o.stub, c.stub, TOL) << c.what;
        EXPECT_TRUE(has(o.text, c.chosen)) << c.what << "\n" << o.text;
    }
    EXPECT_EQ(run_status.write_status, 0);
}

// With a text anchor: the line nearest it by either end; the first sub-text's origin is the
// anchor only when it is absolute.
TEST_F(Leader_Stub_Test, TheTextRuleTakesTheLineNearestTheAnchor)
{
    // Far horizontal 10 long, near horizontal 6 long, vertical 4 long (the orientation rule's).
    const std::vector<Graphic> leaders = {leader(100, 0, 110, 0), leader(3, 0, 9, 0),
                                          leader(50, 0, 50, 4)};
    struct Case {
        const char* what;
        Text text;
        double stub;
    };
    const Case cases[] = {
        {"the block's origin", {0, 0}, 6},
        {"an absolute sub-text origin", {0, 0, DIM2_ORIGIN_ABSOLUTE, 120, 0}, 10},
        {"a relative sub-text origin", {0, 0, DIM2_ORIGIN_RELATIVE, 120, 0}, 6},
        {"nearest by its end", {113, 1}, 10},
    };
    for (const Case& c : cases) {
        const Outcome o = stub_of(leaders, {}, &c.text);
        EXPECT_EQ(o.result, 0) << c.what;
        EXPECT_NEAR(o.stub, c.stub, TOL) << c.what;
        EXPECT_TRUE(has(o.text, "INFO : Using Leader stub id ")) << c.what << "\n" << o.text;
    }
}

// A text over the chosen stub: no stub, 0.0, the line ends in either order and included.
TEST_F(Leader_Stub_Test, ATextOverTheStubSetsTheSizeToNought)
{
    struct Case {
        const char* what;
        std::vector<Graphic> leaders;
        Text text;
        double stub;
    };
    const Case cases[] = {
        {"over a horizontal stub", {leader(0, 0, 10, 0), leader(20, 0, 20, 8)}, {5, 2}, 0.0},
        {"over a horizontal stub drawn right to left, at its end",
         {leader(10, 0, 0, 0), leader(20, 0, 20, 8)},
         {10, -3},
         0.0},
        {"beside a horizontal stub", {leader(0, 0, 10, 0), leader(20, 0, 20, 8)}, {-1, 0}, 10},
        {"beside a vertical stub, within its x",
         {leader(0, 0, 0, 10), leader(20, 0, 30, 0)},
         {0, 11},
         10},
        {"level with a vertical stub", {leader(0, 10, 0, 0), leader(20, 0, 30, 0)}, {-2, 4}, 0.0},
        {"by an oblique stub", {leader(0, 0, 3, 4), leader(20, 0, 30, 0)}, {1, 1}, 5},
    };
    for (const Case& c : cases) {
        const Outcome o = stub_of(c.leaders, {}, &c.text);
        EXPECT_EQ(o.result, 0) << c.what;
        EXPECT_NEAR(o.stub, c.stub, TOL) << c.what;
    }
    const Text over = {5, 2};
    const Outcome o = stub_of({leader(0, 0, 10, 0), leader(20, 0, 20, 8)}, {}, &over);
    EXPECT_TRUE(has(o.text, "INFO : Setting leader stub length = 0.0\n")) << o.text;
}

// The first drawn symbol picks the line reaching farthest from it, before the text is asked;
// lines starting at the symbol and symbols of no kind are passed over.
TEST_F(Leader_Stub_Test, TheSymbolRuleComesFirst)
{
    // A starts at the symbol (0,0); B reaches 11.66 from it, C 14.
    const std::vector<Graphic> leaders = {leader(0, 0, 10, 0), leader(10, 0, 10, 6),
                                          leader(10, 0, 14, 0)};
    // Every line starts at (10,0): one horizontal 10 long, two vertical.
    const std::vector<Graphic> from_one_point = {leader(10, 0, 20, 0), leader(10, 0, 10, 3),
                                                 leader(10, 0, 10, 5)};
    const Text near_b = {9, 6.5}; // the text rule's choice would be B (6 long)
    struct Case {
        const char* what;
        const std::vector<Graphic>& leaders;
        std::vector<Symbol> symbols;
        const Text* text;
        double stub;
        const char* chosen;
    };
    const Case cases[] = {
        {"an arrow at the start of A, a text by B",
         leaders,
         {{TERM_ARROW, 0, 0}},
         &near_b,
         4,
         "INFO : Using leader stub id 2\n"},
        {"symbols of no kind before it",
         leaders,
         {{TERM_NONE, 10, 6}, {TERM_UNDEFINED, 10, 6}, {TERM_DOT, 0, 0}},
         &near_b,
         4,
         "INFO : Using leader stub id 2\n"},
        {"every symbol of no kind: the text rule",
         leaders,
         {{TERM_NONE, 0, 0}, {TERM_UNDEFINED, 0, 0}},
         &near_b,
         6,
         "INFO : Using Leader stub id 1\n"},
        {"every line starts at the symbol: the orientation rule",
         from_one_point,
         {{TERM_ARROW, 10, 0}},
         nullptr,
         10,
         "INFO : Using Leader Stub id 0\n"},
    };
    for (const Case& c : cases) {
        const Outcome o = stub_of(c.leaders, c.symbols, c.text);
        EXPECT_EQ(o.result, 0) << c.what;
        EXPECT_NEAR(o.stub, c.stub, TOL) << c.what;
        EXPECT_TRUE(has(o.text, c.chosen)) << c.what << "\n" << o.text;
    }
    // Equal reach: the first line stays.
    const Outcome o = stub_of({leader(5, 0, 5, 3), leader(-5, 0, -5, -3)}, {{TERM_ARROW, 0, 0}});
    EXPECT_NEAR(o.stub, 3, TOL);
    EXPECT_TRUE(has(o.text, "INFO : Using leader stub id 0\n")) << o.text;
}

// Fewer than two leaders: -1, no message, nothing changed. Leaders that are all pcurves: the
// error line, -1, nothing changed; a zero-length line never becomes the stub.
TEST_F(Leader_Stub_Test, WithoutLeaderLinesNothingChanges)
{
    const Graphic pcurve = curve(DIM2_ROLE_LEADER, DIM2_GEOM_PCURVE);
    struct Case {
        const char* what;
        std::vector<Graphic> graphics;
        const char* text;
    };
    const Case cases[] = {
        {"no graphics", {}, ""},
        {"one leader", {leader(0, 0, 5, 0), line(DIM2_ROLE_DIMENSION, 0, 0, 5, 0)}, ""},
        {"one leader and a zero-length one", {leader(0, 0, 5, 0), leader(1, 1, 1, 1)}, ""},
        {"all pcurves", {pcurve, pcurve}, "Error - unable to extract leader line info\n"},
        {"pcurves and a zero-length line",
         {pcurve, leader(1, 1, 1, 1), pcurve},
         "Error - unable to extract leader line info\n"},
    };
    for (const Case& c : cases) {
        const Outcome o = stub_of(c.graphics);
        EXPECT_EQ(o.result, -1) << c.what;
        EXPECT_EQ(o.stub, OLD_STUB) << c.what;
        EXPECT_EQ(o.text, c.text) << c.what;
    }
    // A pcurve is counted but is never the stub: the one line is.
    const Outcome o = stub_of({pcurve, leader(0, 0, 0, 2.5)});
    EXPECT_EQ(o.result, 0);
    EXPECT_EQ(o.stub, 2.5);
    EXPECT_EQ(run_status.write_status, 0);
}

// A failed read or write of the preferences: its error line, the write status, -1, and the
// preferences as they were.
TEST_F(Leader_Stub_Test, AFailedPreferenceCallSetsTheWriteStatus)
{
    const std::vector<Graphic> leaders = {leader(0, 0, 10, 0), leader(0, 0, 0, 4)};
    struct Case {
        const char* fault;
        const char* text;
    };
    const Case cases[] = {
        {"UF_DRF_ask_preferences=ifail:947004@1",
         "Error in getting drafting parameters for dimension %d\n"},
        {"UF_DRF_set_preferences=ifail:947004@1",
         "Error in setting drafting parameters for dimension %d\n"},
    };
    for (const Case& c : cases) {
        run_status.write_status = 0;
        const int id = add(GCO_DIMENSION2, new_dimension(leaders));
        ASSERT_EQ(nx_inject_faults(c.fault), 0);
        int result = 0;
        const std::string text = messages([&] { result = set_leader_stub_ug(slots(), id); });
        nx_clear_faults();
        char expected[128];
        std::snprintf(expected, sizeof expected, c.text, id);
        EXPECT_EQ(result, -1) << c.fault;
        EXPECT_TRUE(has(text, expected)) << c.fault << "\n" << text;
        EXPECT_EQ(run_status.write_status, 1) << c.fault;
        Drf_Preference_Arrays after;
        ASSERT_EQ(ask_drf_preferences(NULL_TAG, &after), 0);
        EXPECT_EQ(after.reals[drf_index(MPR_STUB_SIZE)], OLD_STUB) << c.fault;
        expect_others_unchanged(after);
    }
}

// A damaged line whose length is not a number is no stub: the warning and 0.0. A slot that holds
// no dimension2 is refused.
TEST_F(Leader_Stub_Test, NoStubFoundAndNoDimensionAreReported)
{
    const Outcome o = stub_of({leader(NaN, 0, 0, 5), leader(NaN, 1, 2, 6)});
    EXPECT_EQ(o.result, 0);
    EXPECT_EQ(o.stub, 0.0);
    EXPECT_TRUE(has(o.text, "Warning - unable to determine leader line stub, set to 0.0\n"))
        << o.text;

    // Counts without their arrays and a text block without its sub-texts: no symbol, the
    // block's origin as the anchor (over neither line: the nearer, 4 long).
    GCO_Dimension2* d = new_dimension({leader(0, 0, 4, 0), leader(20, 0, 20, 9)});
    d->nsymbols = 2;
    std::free(d->term_symbols);
    d->term_symbols = nullptr;
    d->ntext = 1;
    d->text = calloc_of<Gco_char_block2*>(1);
    d->text[0] = create_dim2_text(0);
    d->text[0]->origin = Vec3{-1, 0, 0};
    d->text[0]->nstxt = 1;
    const int damaged = add(GCO_DIMENSION2, d);
    std::string text = messages([&] { EXPECT_EQ(set_leader_stub_ug(slots(), damaged), 0); });
    EXPECT_TRUE(has(text, "INFO : Using Leader stub id 0\n")) << text;
    d->nsymbols = 0;
    d->text[0]->nstxt = 0;

    const int other = add(GCO_CONIC, nullptr);
    EXPECT_EQ(messages([&] { EXPECT_EQ(set_leader_stub_ug(slots(), other), -1); }),
              "Error - Dimension " + std::to_string(other) + " does not have correct type\n");
    const int empty = add(GCO_DIMENSION2, nullptr);
    EXPECT_EQ(messages([&] { EXPECT_EQ(set_leader_stub_ug(slots(), empty), -1); }),
              "Error - Dimension " + std::to_string(empty) + " does not have correct type\n");
    EXPECT_EQ(messages([&] { EXPECT_EQ(set_leader_stub_ug(nullptr, 0), -1); }),
              "Error - Dimension 0 does not have correct type\n");
}

// KWL_DEBUG lists the leader table: one row per line whose ends are apart, z 0.
TEST_F(Leader_Stub_Test, KwlDebugListsTheLeaderTable)
{
    set_env("KWL_DEBUG", "1");
    const Outcome o = stub_of({curve(DIM2_ROLE_LEADER, DIM2_GEOM_PCURVE), leader(1, 2, 4, 6),
                               leader(0, 0, 0, 0), leader(4, 6, 9, 6)});
    EXPECT_EQ(o.result, 0);
    EXPECT_EQ(o.stub, 5.0);
    EXPECT_TRUE(has(o.text, "DEBUG : Leader info :\n"
                            "DEBUG : leader_info[0].gid = 1\n"
                            "DEBUG : leader_info[0].start = (1.000000 2.000000 0.000000)\n"
                            "DEBUG : leader_info[0].end = (4.000000 6.000000 0.000000)\n"
                            "DEBUG : leader_info[0].length = 5.000000\n"
                            "DEBUG : leader_info[0].orient = 3\n"
                            "DEBUG : leader_info[1].gid = 3\n"
                            "DEBUG : leader_info[1].start = (4.000000 6.000000 0.000000)\n"
                            "DEBUG : leader_info[1].end = (9.000000 6.000000 0.000000)\n"
                            "DEBUG : leader_info[1].length = 5.000000\n"
                            "DEBUG : leader_info[1].orient = 1\n"
                            "INFO : Using Leader Stub id 1\n"
                            "INFO : Setting leader stub length = 5.000000\n"))
        << o.text;
}

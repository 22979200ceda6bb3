// Termination symbols repaired and created, and leaders fitted to text frames.
#include "addin/pmi/checks/leader_checks.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "addin/pmi/checks/dim_check_state.h"
#include "addin/pmi/pmi_codes.h"
#include "gco/store/records.h"
#include "tests/addin/pmi/pmi_fixtures.h"

using quillon_test::add_block;
using quillon_test::add_graphics;
using quillon_test::add_subtext;
using quillon_test::add_symbol;
using quillon_test::arc_of;
using quillon_test::graphics_of;
using quillon_test::int_array;
using quillon_test::line_of;
using quillon_test::Progress_Capture;

namespace {

// A dimension2 whose text 0 sits at (tx, ty) with one sub-text 6 high in colour 0x112233, the
// check state clean (true_dim as given) and the debug channel written.
struct Dim {
    // Owned by the fixture. The blocks, graphics and symbols that tests add hang on it and are
    // reached through it.
    GCO_Dimension2* d = create_dimension2(0);
    Progress_Capture capture;
    // The report counter passed to the calls under test; it starts at 0, so its value is the
    // number of reports in the test.
    int count = 0;
    explicit Dim(bool true_dim = false, double tx = 0, double ty = 0)
    {
        // The state is shared by the whole program, so what an earlier test left must go first.
        // The reset also clears true_dim, which is why that is set after it.
        reset_dim_check_state(&dim_check_state);
        dim_check_state.true_dim = true_dim;
        GCO_Dim2_Subtext* s = add_subtext(add_block(d, tx, ty, 0), {'A'});
        // A created or repaired symbol takes a third of this height, hence the 2.0 expected in
        // several tests.
        s->params.height = 6;
        s->params.colour = 0x112233;
        progress_log.debug_on = 1;
    }
    ~Dim()
    {
        free_dimension2(&d);
        reset_dim_check_state(&dim_check_state);
    }
    // A copy would free the same dimension2 twice.
    Dim(const Dim&) = delete;
    Dim& operator=(const Dim&) = delete;
    // Hands the entry back, so a test can go on to set its colour or other fields.
    GCO_Dim2_Graphics* add(GCO_Dim2_Graphics* g)
    {
        add_graphics(d, g);
        return g;
    }
    GCO_Dim2_Term_Symbol& symbol(int k) { return *d->term_symbols[k]; }
    // Reads entry k as a line without looking at its sub_type, so k must be the index of a line.
    Dim2_Line& line(int k) { return d->graphics[k]->dim_graphics.dim_line; }
    std::string run(const std::function<void()>& call) { return capture.written(call); }
};

// The list holds indices into the term_symbols of the dimension2, not symbols. The count is set
// with it, since the two must agree.
GCO_Dim2_Graphics* with_symbols(GCO_Dim2_Graphics* g, std::initializer_list<int32_t> list)
{
    g->term_symbols = int_array(list);
    g->nsymbols = static_cast<int32_t>(list.size());
    return g;
}

// A frame of four lines around (0,0)-(10,5), in the order given by the side names.
void add_frame(Dim* dim, const std::string& order)
{
    // The order matters, because the fit meets the frame lines in the order of their entries. Each
    // letter adds one side: bottom, right, top or left.
    for (char side : order) {
        if (side == 'b') dim->add(line_of(0, 0, 10, 0, DIM2_ROLE_FRAME));
        if (side == 'r') dim->add(line_of(10, 0, 10, 5, DIM2_ROLE_FRAME));
        if (side == 't') dim->add(line_of(10, 5, 0, 5, DIM2_ROLE_FRAME));
        if (side == 'l') dim->add(line_of(0, 5, 0, 0, DIM2_ROLE_FRAME));
    }
}

int occurrences(const std::string& text, const std::string& part)
{
    int n = 0;
    // Stepping on by one character and not by the length of the part means that overlapping
    // matches count as well.
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

// A box without area, for tests whose result does not depend on the extents.
const double NO_BOX[8] = {};

} // namespace

TEST(AssignTermSymbols, ASymbolWithoutLengthTakesAThirdOfTheTextHeightOnce)
{
    Dim dim;
    dim.add(line_of(50, 50, 60, 50)); // ends nowhere near the symbol
    GCO_Dim2_Term_Symbol* s = add_symbol(dim.d, TERM_ARROW, TERM_CLOSED, 0, 0);
    // A valid diameter beside a missing length: the repair replaces both, 6 / 3 = 2.0, and counts
    // as one report.
    s->diam = 2.5;
    std::string out = dim.run([&] { EXPECT_EQ(assign_term_symbols(dim.d, &dim.count), 0); });
    EXPECT_DOUBLE_EQ(s->length, 2.0);
    EXPECT_DOUBLE_EQ(s->diam, 2.0);
    EXPECT_EQ(dim.count, 1);
    EXPECT_EQ(out, "<ERR-DIM2> : GCO_ID=   , dim2->term_symbols[0] - invalid length (0.0)\n");
    EXPECT_EQ(s->location, 0); // lying on no end: left alone, unreported
}

TEST(AssignTermSymbols, ColourFollowsGraphicsEntryZero)
{
    Dim dim;
    dim.add(line_of(50, 50, 60, 50))->colour = 0xFF0000;
    GCO_Dim2_Term_Symbol* s = add_symbol(dim.d, TERM_ARROW, TERM_CLOSED, 0, 0);
    // Both sizes are given, so that the repair of a missing length stays out of the expected
    // output.
    s->length = s->diam = 1;
    s->colour = 7;
    std::string out = dim.run([&] { assign_term_symbols(dim.d, &dim.count); });
    // The colour comes from graphics entry 0, although the symbol lies on no line and the text has
    // another colour. int_colour has to follow along with it.
    EXPECT_EQ(s->colour, 0xFF0000);
    EXPECT_EQ(s->int_colour, 0xFF0000);
    EXPECT_EQ(out, "<ERR-DIM2> : GCO_ID=   , dim2->term_symbols[0]->colour different from "
                   "graphic lines\n");
}

TEST(AssignTermSymbols, TheSecondAttachmentToADimensionLineTakesItsEndAngle)
{
    Dim dim(true);
    dim.add(line_of(0, 0, 10, 0, DIM2_ROLE_LEADER)); // not a dimension line: passed by a true dim
    dim.add(line_of(0, 0, 10, 0));
    // Both symbols start at angle 0 and sit on the two ends of the line, with sizes set to keep
    // the length report away.
    for (double x : {0.0, 10.0}) add_symbol(dim.d, TERM_ARROW, TERM_CLOSED, x, 0)->length = 1;
    for (int k : {0, 1}) dim.symbol(k).diam = 1;
    // The result counts attachments, here 2, while the count of 3 below also includes the report
    // of the changed angle.
    std::string out = dim.run([&] { EXPECT_EQ(assign_term_symbols(dim.d, &dim.count), 2); });
    // The angle points from the symbol's end into the line: 0 degrees from (0,0), and 180 back
    // from (10,0).
    EXPECT_DOUBLE_EQ(dim.symbol(0).angle, 0.0);
    EXPECT_EQ(dim.symbol(0).location, TERM_AT_START);
    EXPECT_DOUBLE_EQ(dim.symbol(1).angle, 180.0);
    EXPECT_EQ(dim.symbol(1).location, TERM_AT_END);
    // The leader lies on the same points and comes first, yet in a true dimension it gets no
    // symbol; both go to entry 1.
    EXPECT_EQ(dim.d->graphics[0]->nsymbols, 0);
    ASSERT_EQ(dim.d->graphics[1]->nsymbols, 2);
    EXPECT_EQ(dim.d->graphics[1]->term_symbols[1], 1);
    EXPECT_EQ(out, "<ERR-DIM2> : GCO_ID=   , dim2->graphics[1] assigned term_symbol (0)\n"
                   "<ERR-DIM2> : GCO_ID=   , dim2->term_symbols[1]->angle (0.000000) changed to "
                   "180.000000\n"
                   "<ERR-DIM2> : GCO_ID=   , dim2->graphics[1] assigned term_symbol (1)\n");
    EXPECT_EQ(dim.count, 3);
}

TEST(AssignTermSymbols, AnArcEndGivesTheChordDirectionIntoIt)
{
    Dim dim;
    const double pi = std::acos(-1.0);
    // A quarter circle of radius 1 about the origin, whose start (1,0) is where the symbol sits.
    dim.add(arc_of(0, 0, 1, 0, pi / 2));
    GCO_Dim2_Term_Symbol* s = add_symbol(dim.d, TERM_ARROW, TERM_CLOSED, 1, 0);
    s->length = s->diam = 1;
    std::string out = dim.run([&] { EXPECT_EQ(assign_term_symbols(dim.d, &dim.count), 1); });
    // From the point at 0.5 % of the span back to the start: -(90 - 0.45 / 2) degrees.
    EXPECT_NEAR(s->angle, -89.775, 1e-9);
    EXPECT_EQ(s->location, TERM_AT_START);
    EXPECT_EQ(occurrences(out, "INFO : Arc (2d) points are (1.000000 0.000000)"), 1);
    EXPECT_EQ(occurrences(out, "INFO : Arc points are (1.000000 0.000000)"), 1);
}

TEST(AssignTermSymbols, AnEntryThatCannotCarryASymbolIsReportedOnce)
{
    Dim dim;
    dim.add(graphics_of(DIM2_GEOM_CONIC));
    // Two symbols would each run into the conic entry; the report belongs to the entry and must
    // appear once, not once per symbol.
    for (int k = 0; k < 2; ++k) add_symbol(dim.d, TERM_ARROW, TERM_CLOSED, 5, 5)->length = 1;
    for (int k : {0, 1}) dim.symbol(k).diam = 1;
    std::string out = dim.run([&] { EXPECT_EQ(assign_term_symbols(dim.d, &dim.count), 0); });
    EXPECT_EQ(out, "<ERR-DIM2> : GCO_ID=   , dim2->graphics[0]->sub_type (2) not yet supported "
                   "for symbol termination\n");
}

TEST(AddMissingTermSymbols, ATrueLinearDimensionGetsAnArrowAtBothEndsOfEachLine)
{
    Dim dim(true);
    dim.add(line_of(0, 0, 0, 4));
    dim.add(line_of(3, 0, 3, -4, DIM2_ROLE_EXTENSION)); // not a dimension line
    dim.add(line_of(10, 4, 10, 0));
    // Two dimension lines with two ends each give 4; the extension line between them gets none.
    EXPECT_EQ(add_missing_term_symbols(dim.d, &dim.count), 4);
    ASSERT_EQ(dim.d->nsymbols, 4);
    struct Case {
        int symbol, line;
        double x, y, angle;
        int location;
    } cases[] = {{0, 0, 0, 0, 90, TERM_AT_START},
                 {1, 0, 0, 4, 270, TERM_AT_END},
                 {2, 2, 10, 4, -90, TERM_AT_START},
                 {3, 2, 10, 0, 90, TERM_AT_END}};
    for (const Case& c : cases) {
        const GCO_Dim2_Term_Symbol& s = dim.symbol(c.symbol);
        EXPECT_DOUBLE_EQ(s.position.x, c.x) << c.symbol;
        EXPECT_DOUBLE_EQ(s.position.y, c.y) << c.symbol;
        EXPECT_DOUBLE_EQ(s.angle, c.angle) << c.symbol;
        EXPECT_EQ(s.location, c.location) << c.symbol;
        // Arrows are created in pairs, start before end, so the symbol number modulo 2 is its
        // place in the list of its line.
        EXPECT_EQ(dim.d->graphics[c.line]->term_symbols[c.symbol % 2], c.symbol);
    }
    EXPECT_EQ(dim.d->graphics[1]->nsymbols, 0);
    // Every field of a created arrow.
    const GCO_Dim2_Term_Symbol& s = dim.symbol(0);
    EXPECT_EQ(s.type, TERM_ARROW);
    EXPECT_EQ(s.sub_type, TERM_CLOSED);
    EXPECT_EQ(s.assoc_graphics, 0);
    EXPECT_EQ(s.visible, 'y');
    // A third of the height 6 of text 0's sub-text, whose colour the arrow has too.
    EXPECT_DOUBLE_EQ(s.length, 2.0);
    EXPECT_DOUBLE_EQ(s.diam, 2.0);
    EXPECT_EQ(s.symbol_in, 0);
    EXPECT_EQ(s.colour, 0x112233);
    EXPECT_EQ(s.int_colour, 0x112233);
    EXPECT_EQ(s.line_font, 1);
    EXPECT_EQ(s.line_density, 1);
    EXPECT_DOUBLE_EQ(s.line_width, -1.0);
    EXPECT_EQ(s.ngraphics, 0);
    EXPECT_EQ(dim.count, 0); // the check reports the creation itself
}

TEST(AddMissingTermSymbols, ARadiusDimensionGetsOneArrowPerLineAtItsStart)
{
    Dim dim(true);
    // This type turns the two arrows per line of a linear dimension into one at the start.
    dim.d->dim_type = DIM2_RADIAL;
    // The line runs from (5,5) to the origin, so the arrow at the start points along (-5,-5),
    // which is -135 degrees.
    dim.add(line_of(5, 5, 0, 0));
    // The arc gets a report and no arrow, and it does not stop the line before it from getting
    // one; the result counts the line alone.
    dim.add(arc_of(0, 0, 2, 0, 1));
    std::string out = dim.run([&] { EXPECT_EQ(add_missing_term_symbols(dim.d, &dim.count), 1); });
    EXPECT_DOUBLE_EQ(dim.symbol(0).position.x, 5);
    EXPECT_DOUBLE_EQ(dim.symbol(0).angle, -135);
    EXPECT_EQ(out, "<ERR-DIM2> : GCO_ID=   , dim2->graphics[1]->sub_type (1) not yet supported "
                   "for symbol termination\n");
}

TEST(AddMissingTermSymbols, LeadersGetTheirArrowAwayFromTheText)
{
    // Distances are taken from the origin of text 0 at (0,0). In "equal ends" both ends are 5 away
    // and the tie goes to the start; in "end farther" it is 1 against 8. In a chain the search
    // follows touching ends, so the arrow lands on the last leader, or on the first if the chain
    // is drawn inwards.
    struct Case {
        const char* name;
        std::vector<std::array<double, 4>> leaders;
        std::vector<std::array<double, 3>> arrows; // x, y, leader index
    } cases[] = {
        // Equal distances from the text origin: the start.
        {"equal ends", {{{-3, 4, 3, 4}}}, {{{-3, 4, 0}}}},
        {"end farther", {{{1, 0, 8, 0}}}, {{{8, 0, 0}}}},
        // A chain leaving the text origin: one arrow at its far end.
        {"chain", {{{0, 0, 5, 0}}, {{5, 0, 5, 5}}, {{5, 5, 9, 9}}}, {{{9, 9, 2}}}},
        // The same chain drawn towards the text: the first leader's start is the far end.
        {"chain inwards", {{{9, 9, 5, 5}}, {{5, 5, 5, 0}}, {{5, 0, 0, 0}}}, {{{9, 9, 0}}}},
        // Two leaders from the text: one arrow each.
        {"two from text", {{{0, 0, 5, 0}}, {{0, 0, 0, -5}}}, {{{5, 0, 0}}, {{0, -5, 1}}}},
        // None touches the text: the closest ends decide, here one leader.
        {"chain off text", {{{1, 0, 5, 0}}, {{5, 0, 9, 0}}}, {{{9, 0, 1}}}},
    };
    // Each case gets a new fixture, because a dimension2 that already has symbols is refused.
    for (const Case& c : cases) {
        Dim dim;
        for (const auto& l : c.leaders) dim.add(line_of(l[0], l[1], l[2], l[3], DIM2_ROLE_LEADER));
        EXPECT_EQ(add_missing_term_symbols(dim.d, &dim.count), static_cast<int>(c.arrows.size()))
            << c.name;
        // Stops here if the number is wrong, since the loop below indexes the symbols by it.
        ASSERT_EQ(dim.d->nsymbols, static_cast<int>(c.arrows.size())) << c.name;
        for (size_t k = 0; k < c.arrows.size(); ++k) {
            EXPECT_DOUBLE_EQ(dim.symbol(k).position.x, c.arrows[k][0]) << c.name;
            EXPECT_DOUBLE_EQ(dim.symbol(k).position.y, c.arrows[k][1]) << c.name;
            const GCO_Dim2_Graphics* g = dim.d->graphics[static_cast<int>(c.arrows[k][2])];
            ASSERT_EQ(g->nsymbols, 1) << c.name;
            // Symbols are numbered in the order of the expected arrows, so a leader's one entry
            // must be the index k.
            EXPECT_EQ(g->term_symbols[0], static_cast<int>(k)) << c.name;
        }
    }
}

TEST(AddMissingTermSymbols, TheChainArrowAtAnEndPointsBackAlongItsLeader)
{
    Dim dim;
    dim.add(line_of(0, 0, 4, 4, DIM2_ROLE_LEADER));
    std::string out = dim.run([&] { add_missing_term_symbols(dim.d, &dim.count); });
    // The leader climbs at 45 degrees and the arrow sits at its end, so it points back at 225. The
    // traced distances are 0 for the start and 4 times the square root of 2, about 5.656854, for
    // the end.
    EXPECT_DOUBLE_EQ(dim.symbol(0).angle, 45 + 180);
    EXPECT_EQ(dim.symbol(0).location, TERM_AT_END);
    EXPECT_EQ(out, "INFO : nleaders = 1, dists = 0.000000, diste = 5.656854\n");
}

TEST(AddMissingTermSymbols, RefusesADimensionWithSymbolsAndReportsNoLeaders)
{
    Dim with;
    add_symbol(with.d, TERM_ARROW, TERM_CLOSED, 0, 0);
    // -1 marks the refusal, as opposed to 0 for a dimension2 in which nothing was found to carry
    // an arrow. The number in brackets is the count of symbols already there.
    std::string out =
        with.run([&] { EXPECT_EQ(add_missing_term_symbols(with.d, &with.count), -1); });
    EXPECT_EQ(out, "<ERR-DIM2> : GCO_ID=   , expecting dim2->nsymbols = 0 (1) \n");
    EXPECT_EQ(with.d->nsymbols, 1);

    Dim without;
    // An extension line does not count as a leader, so there is nothing to put an arrow on.
    without.add(line_of(0, 0, 1, 1, DIM2_ROLE_EXTENSION));
    out = without.run([&] { EXPECT_EQ(add_missing_term_symbols(without.d, &without.count), 0); });
    EXPECT_EQ(out,
              "<ERR-DIM2> : GCO_ID=   , dim2->graphics contains no leaders - no symbols added\n");
}

TEST(AddMissingTermSymbols, AText0WithoutSubtextLendsNothingAndReadsNothingMissing)
{
    Dim dim;
    // The count must go to 0 together with the sub-text, or it would still announce one that has
    // been freed.
    free_dim2_subtext(&dim.d->text[0]->stxt[0]);
    dim.d->text[0]->nstxt = 0;
    add_subtext(add_block(dim.d, 0, 0, 0), {'B'})->params.height = 9; // a later text lends
    dim.add(line_of(0, 0, 4, 0, DIM2_ROLE_LEADER));
    EXPECT_EQ(add_missing_term_symbols(dim.d, &dim.count), 1);
    // The size comes from the second text, 9 / 3 = 3.0, since text 0 has no sub-text to take it
    // from.
    EXPECT_DOUBLE_EQ(dim.symbol(0).length, 3.0);
}

TEST(FitLeaderToFrame, ALeaderIsClippedAtItsFirstFrameCrossingThenRetested)
{
    // The leader runs from the carried end at (20,-10) into the box, crossing its right side at
    // (10, 0.625) and its top at (100/17, 5).
    for (const char* order : {"brtl", "tlbr"}) {
        Dim dim;
        // This line carries symbol 0 and touches the leader at (20,-10). That contact makes the
        // leader's start the carried end, which must stay, and leaves its other end free to be
        // clipped.
        dim.add(with_symbols(line_of(20, -10, 30, -10), {0}));
        add_symbol(dim.d, TERM_ARROW, TERM_CLOSED, 30, -10);
        // The slope is -17/16: at x = 10 the leader is at -10 + 10 * 17/16 = 0.625.
        dim.add(line_of(20, -10, 4, 7, DIM2_ROLE_LEADER));
        add_frame(&dim, order);
        // The result stays 0 although the leader is clipped; it tells which end the shift moved,
        // and the shift is 0 here.
        std::string out = dim.run([&] { EXPECT_EQ(fit_leader_to_frame(dim.d, 1, NO_BOX, 0), 0); });
        EXPECT_DOUBLE_EQ(dim.line(1).start.x, 20) << order;
        EXPECT_NEAR(dim.line(1).end.x, 10, 1e-9) << order;
        EXPECT_NEAR(dim.line(1).end.y, 0.625, 1e-9) << order;
        // Frame order "tlbr" meets the top first and the right side again after it.
        int clips = occurrences(out, "INFO : intersection pt of leader (1)");
        // With the right side met before the top, one clip is enough, because the shortened leader
        // no longer reaches the top. With the top first, the leader ends at (100/17, 5) and still
        // crosses the right side, so it is clipped again. Both orders end at the same point.
        EXPECT_EQ(clips, std::string(order) == "brtl" ? 1 : 2) << order << out;
    }
}

TEST(FitLeaderToFrame, TheCarriedEndIsFoundByEachRule)
{
    // The leader crosses the box's left side at (0, 2.5) between (-5, 2.5) and (5, 2.5).
    struct Case {
        const char* name;
        double kept_x;  // the end that stays
        double loose_x; // where the other one ends
    } cases[] = {{"own symbol at start", -5, 0},
                 {"symbol line at end", 5, 0},
                 {"connected leader at start", -5, 0},
                 {"dimension line at end", 5, 0}};
    for (const Case& c : cases) {
        Dim dim;
        // Held as a std::string so that the comparisons below go by the text and not by the
        // address of the literal.
        std::string name = c.name;
        if (name == "own symbol at start") {
            add_symbol(dim.d, TERM_ARROW, TERM_CLOSED, -5, 2.5);
            // The leader lists symbol 0 itself, and the symbol's position matches its start, so
            // that end is the carried one.
            dim.add(with_symbols(line_of(-5, 2.5, 5, 2.5, DIM2_ROLE_LEADER), {0}));
        } else if (name == "own symbol at end") {
            add_symbol(dim.d, TERM_ARROW, TERM_CLOSED, 5, 2.5);
            dim.add(with_symbols(line_of(-5, 2.5, 5, 2.5, DIM2_ROLE_LEADER), {0}));
        } else if (name == "connected leader at end") {
            dim.add(line_of(-5, 2.5, 5, 2.5, DIM2_ROLE_LEADER));
            dim.add(line_of(9, 9, 5, 2.5, DIM2_ROLE_LEADER));
        } else if (name == "symbol line at end") {
            dim.add(line_of(-5, 2.5, 5, 2.5, DIM2_ROLE_LEADER));
            // A line of the symbol role touching (5, 2.5) marks the leader's end as carried, so
            // the start is the one clipped.
            dim.add(line_of(5, 2.5, 6, 3, DIM2_ROLE_SYMBOL));
        } else if (name == "connected leader at start") {
            dim.add(line_of(-5, 2.5, 5, 2.5, DIM2_ROLE_LEADER));
            // No symbol is involved here: the contact with another leader at (-5, 2.5) is enough
            // to hold the start.
            dim.add(line_of(-9, 9, -5, 2.5, DIM2_ROLE_LEADER));
        } else {
            // The leader's end touches the dimension line that carries the symbols.
            dim.add(line_of(-5, 2.5, 5, 2.5, DIM2_ROLE_LEADER));
            // The symbol is at the far end (9, 2.5), not at the contact. What counts is that the
            // touching line has a symbol in its list.
            dim.add(with_symbols(line_of(9, 2.5, 5, 2.5), {0}));
            add_symbol(dim.d, TERM_ARROW, TERM_CLOSED, 9, 2.5);
        }
        // The left side alone gives a single crossing, at (0, 2.5), so the result depends on
        // nothing but the choice of end.
        add_frame(&dim, "l");
        fit_leader_to_frame(dim.d, 0, NO_BOX, 0);
        const Dim2_Line& l = dim.line(0);
        // The carried end is not computed anew, so it can be found by exact comparison; the other
        // end is then the clipped one.
        double kept = l.start.x == c.kept_x ? l.start.x : l.end.x;
        double loose = l.start.x == c.kept_x ? l.end.x : l.start.x;
        EXPECT_DOUBLE_EQ(kept, c.kept_x) << c.name;
        EXPECT_NEAR(loose, c.loose_x, 1e-9) << c.name;
    }
}

TEST(FitLeaderToFrame, AnArcFrameClipsAtItsFirstCrossing)
{
    Dim dim;
    dim.add(with_symbols(line_of(20, 0, 30, 0), {0}));
    add_symbol(dim.d, TERM_ARROW, TERM_CLOSED, 30, 0);
    dim.add(line_of(20, 0, 1, 0, DIM2_ROLE_LEADER));
    // A full circle of radius 5 about the origin. The leader runs from x = 20 to x = 1, so it
    // meets the circle at (5,0) and stops short of (-5,0).
    GCO_Dim2_Graphics* circle = arc_of(0, 0, 5, 0, 2 * std::acos(-1.0));
    // Makes the arc part of the frame, since the fit goes by this role.
    circle->type = DIM2_ROLE_FRAME;
    dim.add(circle);
    EXPECT_EQ(fit_leader_to_frame(dim.d, 1, NO_BOX, 0), 0);
    EXPECT_NEAR(dim.line(1).end.x, 5, 1e-6);
    EXPECT_NEAR(dim.line(1).end.y, 0, 1e-6);
}

TEST(FitLeaderToFrame, WithoutAFrameOrACarriedEndOnlyTheShiftMovesIt)
{
    // The box as four x, y corners: (0,0), (10,0), (0,10) and (10,10).
    const double box[8] = {0, 0, 10, 0, 0, 10, 10, 10};
    struct Case {
        const char* name;
        double x0, y0, x1, y1, shift;
        // 0 if no end was moved, 1 for the start, 2 for the end. An end exactly on the edge, such
        // as (10,5), does not count as inside and stays.
        int result;
        double sx, sy, ex, ey; // expected start and end
    } cases[] = {
        {"no shift", 20, 20, 5, 5, 0, 0, 20, 20, 5, 5},
        // Towards the start by the shift: (2, 2) / sqrt 2 in each direction.
        {"end inside", 20, 20, 5, 5, 2, 2, 20, 20, 5 + std::sqrt(2.0), 5 + std::sqrt(2.0)},
        {"start inside", 5, 5, 20, 5, 1, 1, 4, 5, 20, 5},
        {"both outside", -5, -5, 20, -5, 1, 0, -5, -5, 20, -5},
        {"on the edge", 10, 5, 20, 5, 1, 0, 10, 5, 20, 5},
    };
    for (const Case& c : cases) {
        Dim dim;
        dim.add(line_of(c.x0, c.y0, c.x1, c.y1, DIM2_ROLE_LEADER));
        std::string out = dim.run(
            [&] { EXPECT_EQ(fit_leader_to_frame(dim.d, 0, box, c.shift), c.result) << c.name; });
        EXPECT_NEAR(dim.line(0).start.x, c.sx, 1e-12) << c.name;
        EXPECT_NEAR(dim.line(0).start.y, c.sy, 1e-12) << c.name;
        EXPECT_NEAR(dim.line(0).end.x, c.ex, 1e-12) << c.name;
        EXPECT_NEAR(dim.line(0).end.y, c.ey, 1e-12) << c.name;
        // rfind with position 0 can match at the very beginning alone, so this asks that the trace
        // starts with the line. The subtype is -1 because the model has no frame entry.
        EXPECT_EQ(out.rfind("INFO : unsupported frame subtype (-1)\n", 0), 0u) << c.name;
    }
}

TEST(FitLeaderToFrame, ALoneLeaderWithoutSymbolEndIsPushedNotClipped)
{
    const double box[8] = {0, 0, 10, 0, 0, 10, 10, 10};
    Dim dim;
    // No symbol exists and no other leader touches this one, so neither end can be taken as
    // carried.
    dim.add(line_of(20, 5, 5, 5, DIM2_ROLE_LEADER));
    add_frame(&dim, "r");
    std::string out = dim.run([&] { EXPECT_EQ(fit_leader_to_frame(dim.d, 0, box, 3), 2); });
    // The end inside the box moves by the shift towards the start, 5 + 3 = 8. Clipping at the
    // frame side would have given 10.
    EXPECT_DOUBLE_EQ(dim.line(0).end.x, 8);
    EXPECT_NE(out.find("INFO : leader (0) - unable to match symbol end\n"), std::string::npos);
    // The end number is the one returned, and the angle is the direction of the push, from (5,5)
    // towards (20,5), hence 0.
    EXPECT_NE(out.find("INFO : leader (0) overlapping frame - adjusted (end=2, ang=0.000000)\n"),
              std::string::npos);
}

TEST(FitLeaderToFrame, NotAStraightLeaderIsLeftAlone)
{
    Dim dim;
    dim.add(line_of(0, 0, 5, 5)); // a dimension line
    add_frame(&dim, "b");
    // The shift is not 0, so an unchanged line shows that the role was refused and not merely that
    // there was nothing to move.
    EXPECT_EQ(fit_leader_to_frame(dim.d, 0, NO_BOX, 1), 0);
    // The model has two entries, so index 7 is past the end; it must give 0 without a read beyond
    // the list.
    EXPECT_EQ(fit_leader_to_frame(dim.d, 7, NO_BOX, 1), 0);
    EXPECT_DOUBLE_EQ(dim.line(0).end.x, 5);
}

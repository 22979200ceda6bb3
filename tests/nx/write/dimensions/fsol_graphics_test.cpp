// An annotation's fsol graphics as lines (two per triangle as text strokes, the closing one as a
// render line), invisible graphics dropped, the style of the first other entry, the growth of
// the new list, damaged fsol ids and facets skipped with an error, memory failures leaving the
// graphics as they were; and the drafting colour preferences from the texts, frames, leaders and
// graphics, or a rendered annotation's COLOUR attribute.
#include "nx/write/dimensions/fsol_graphics.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "addin/pmi/pmi_codes.h"
#include "gco/attributes/colour_attributes.h"
#include "gco/store/drafting_records.h"
#include "gco/store/memory/store_memory.h"
#include "gco/store/tables/drafting_codes.h"
#include "gco/store/topology_records.h"
#include "nx/write/drafting/drf_preferences.h"
#include "nx/write/utilities/nx_write_utilities.h"
#include "tests/nx/write/utilities/writer_fixture.h"

namespace {

using writer_test::has;
using writer_test::occurrences;

// Colours are packed as 0xRRGGBB.
constexpr int RED = 0xFF0000;
constexpr int GREEN = 0x00FF00;
constexpr int BLUE = 0x0000FF;
constexpr int YELLOW = 0xFFFF00;
// Lies outside the range of packed colours, so it cannot be mixed up with black, which is 0. In
// Sub it also means no frame, and in the table of colour cases that the preferences stay.
constexpr int NO_COLOUR = -1;

struct Pt {
    double x, y, z;
};

// A facet by its loops, each a list of point indices.
using Facet = std::vector<std::vector<int>>;

// What a line entry should hold.
struct Line {
    int role;
    double x0, y0, x1, y1;
};

// The four fields that an expanded line takes over from another entry.
struct Style {
    int colour, font, density;
    double width;
};

// Builds fsols, graphics entries and dimension2 records straight in the store, then runs the
// expansion or the colour setting on them by slot id. The add functions return slot ids, while
// entry, line and fsol return loose entries that a dimension takes over.
class Fsol_Graphics_Test : public writer_test::Writer_Test {
protected:
    void TearDown() override
    {
        // The allocation limit is global and outlives a test that leaves early through an ASSERT.
        // It is lifted before the base class tears down, so that neither that nor the next test
        // runs out of memory.
        gco_fail_allocations_after(-1);
        Writer_Test::TearDown();
    }

    // Adds an fsol whose points lie flat as x, y, z triples, point i starting at 3 * i. The facets
    // refer to points by index, and these indices are not checked here, so that tests can build
    // damaged facets.
    int add_fsol(const std::vector<Pt>& pts, const std::vector<Facet>& facets)
    {
        GCO_Fsol* f = create_fsol(GCO_FSOL_SIZES, (int)pts.size(), (int)facets.size());
        for (size_t i = 0; i < pts.size(); ++i) {
            f->points[3 * i] = pts[i].x;
            f->points[3 * i + 1] = pts[i].y;
            f->points[3 * i + 2] = pts[i].z;
        }
        for (size_t k = 0; k < facets.size(); ++k) set_loops(&f->facets[k], facets[k]);
        return add(GCO_FSOL, f);
    }

    // Writes the loops as one run of integers, each loop as its count followed by its indices.
    // {{0, 1, 2}, {3, 9}} becomes 3, 0, 1, 2, 2, 3, 9.
    static void set_loops(Fsol_Facet* facet, const Facet& loops)
    {
        size_t ints = 0;
        // One extra integer per loop for its count, so the example above needs 4 + 3 = 7.
        for (const auto& l : loops) ints += 1 + l.size();
        facet->nloops = (int)loops.size();
        // With no loops nothing is allocated, and the facet has a count of 0.
        if (loops.empty()) return;
        // Store memory, as the record that owns it is released by the store's own functions.
        facet->loops = static_cast<int32_t*>(gco_malloc(ints * sizeof(int32_t)));
        size_t at = 0;
        for (const auto& l : loops) {
            facet->loops[at++] = (int32_t)l.size();
            for (int p : l) facet->loops[at++] = p;
        }
    }

    // The memory is zeroed, so an entry has no symbols and empty geometry until the caller fills
    // them in. Role and geometry are separate: type is the role, sub_type says which member of
    // dim_graphics is in use.
    static GCO_Dim2_Graphics* entry(int role, int sub_type, char visible = 'y',
                                    Style s = {0, 0, 0, 0.0})
    {
        auto* g = static_cast<GCO_Dim2_Graphics*>(gco_calloc(1, sizeof(GCO_Dim2_Graphics)));
        g->type = role;
        g->sub_type = sub_type;
        g->visible = visible;
        g->colour = s.colour;
        g->line_font = s.font;
        g->line_density = s.density;
        g->line_width = s.width;
        return g;
    }
    static GCO_Dim2_Graphics* line(double x0, double y0, double x1, double y1, char visible = 'y',
                                   Style s = {0, 0, 0, 0.0}, int role = DIM2_ROLE_DIMENSION)
    {
        GCO_Dim2_Graphics* g = entry(role, DIM2_GEOM_LINE, visible, s);
        g->dim_graphics.dim_line = Dim2_Line{Vec2{x0, y0}, Vec2{x1, y1}};
        return g;
    }
    static GCO_Dim2_Graphics* fsol(int id, char visible = 'y')
    {
        GCO_Dim2_Graphics* g = entry(DIM2_ROLE_SYMBOL, DIM2_GEOM_FSOL, visible);
        // The entry names its fsol by entity id, not by pointer. That lets a test refer to a
        // missing entity or one of the wrong type.
        g->dim_graphics.dim_fsol = id;
        return g;
    }

    // A dimension2 with one text block (unless without_text) holding the graphics given.
    int add_dimension(const std::vector<GCO_Dim2_Graphics*>& graphics, bool without_text = false)
    {
        GCO_Dimension2* d = create_dimension2(0);
        // The text block is there by default because expansion gives up with -1 on a dimension
        // without text. Its sub-text has neither colour nor frame, so it does not decide a colour
        // unless a test sets one.
        if (!without_text) add_text(d, TEXT_KIND_VALUE, {{NO_COLOUR, NO_COLOUR}});
        if (!graphics.empty()) {
            d->graphics = static_cast<GCO_Dim2_Graphics**>(
                gco_calloc(graphics.size(), sizeof(GCO_Dim2_Graphics*)));
            // The pointers are stored, not copied: from here on the entries belong to the
            // dimension, so an entry must not be given to two of them.
            for (size_t k = 0; k < graphics.size(); ++k) d->graphics[k] = graphics[k];
            d->ngraphics = (int)graphics.size();
        }
        return add(GCO_DIMENSION2, d);
    }

    // A text block of the kind whose sub-texts have these (colour, frame colour) pairs; a frame
    // colour of NO_COLOUR means no frame.
    struct Sub {
        int colour, frame;
    };
    // Appends a block to the dimension's texts, keeping their order, which the colour rules depend
    // on.
    static void add_text(GCO_Dimension2* d, int kind, const std::vector<Sub>& subs)
    {
        Gco_char_block2* b = create_dim2_text(0);
        b->text_type = kind;
        // An empty list gives a block without sub-texts, a case of its own in the colour tests.
        if (!subs.empty()) {
            b->stxt =
                static_cast<GCO_Dim2_Subtext**>(gco_calloc(subs.size(), sizeof(GCO_Dim2_Subtext*)));
            for (size_t k = 0; k < subs.size(); ++k) {
                GCO_Dim2_Subtext* s = create_dim2_subtext(0);
                s->params.colour = subs[k].colour;
                if (subs[k].frame != NO_COLOUR) {
                    s->frame = static_cast<GCO_Text_Frame*>(gco_calloc(1, sizeof(GCO_Text_Frame)));
                    s->frame->colour = subs[k].frame;
                }
                b->stxt[k] = s;
            }
            b->nstxt = (int)subs.size();
        }
        // Grows the array by one place. The result is stored back into d->text below, since the
        // block may have moved.
        auto** grown = static_cast<Gco_char_block2**>(
            gco_realloc(d->text, (d->ntext + 1) * sizeof(Gco_char_block2*)));
        grown[d->ntext++] = b;
        d->text = grown;
    }

    GCO_Dimension2* dim(int id) { return static_cast<GCO_Dimension2*>(slot(id).entity); }

    int expand(int id) { return expand_dim2_fsol_graphics(slots(), block_.num_ents, id); }

    // The first entries are these lines (and no more unless `more`).
    static void expect_lines(const GCO_Dimension2* d, const std::vector<Line>& want,
                             const Style& style, const std::string& what, int more = 0)
    {
        // Stops this helper here when the count is wrong, as the loop would otherwise read past
        // the end of the list.
        ASSERT_EQ(d->ngraphics, (int)want.size() + more) << what;
        for (size_t k = 0; k < want.size(); ++k) {
            const GCO_Dim2_Graphics* g = d->graphics[k];
            const Dim2_Line& l = g->dim_graphics.dim_line;
            EXPECT_EQ(g->type, want[k].role) << what << " " << k;
            EXPECT_EQ(g->sub_type, DIM2_GEOM_LINE) << what << " " << k;
            EXPECT_EQ(g->visible, 'y') << what << " " << k;
            EXPECT_EQ(l.start.x, want[k].x0) << what << " " << k;
            EXPECT_EQ(l.start.y, want[k].y0) << what << " " << k;
            EXPECT_EQ(l.end.x, want[k].x1) << what << " " << k;
            EXPECT_EQ(l.end.y, want[k].y1) << what << " " << k;
            EXPECT_EQ(g->colour, style.colour) << what << " " << k;
            EXPECT_EQ(g->line_font, style.font) << what << " " << k;
            EXPECT_EQ(g->line_density, style.density) << what << " " << k;
            EXPECT_EQ(g->line_width, style.width) << what << " " << k;
            // Lines made from an fsol belong to no symbol, even when the entry that gave the style
            // has a symbol list.
            EXPECT_EQ(g->nsymbols, 0) << what << " " << k;
            EXPECT_EQ(g->term_symbols, nullptr) << what << " " << k;
        }
    }

    // The unit square's corners, z ignored by the lines.
    const std::vector<Pt> square = {{0, 0, 5}, {2, 0, 5}, {2, 1, 5}, {0, 1, 5}};
};

constexpr int TXT = DIM2_ROLE_RENDER_TEXT;
constexpr int REN = DIM2_ROLE_RENDER;
constexpr Style NO_STYLE = {0, 0, 0, 0.0};

// The lines of the square's triangles (0, 1, 2) and (0, 2, 3).
const std::vector<Line> two_triangles = {
    {TXT, 0, 0, 2, 0}, {TXT, 2, 0, 2, 1}, {REN, 0, 0, 2, 1},
    {TXT, 0, 0, 2, 1}, {TXT, 2, 1, 0, 1}, {REN, 0, 0, 0, 1},
};

} // namespace

TEST_F(Fsol_Graphics_Test, TwoTrianglesBecomeSixLinesAndTheFsolStays)
{
    // Both triangles use the diagonal from 0 to 2, and it is drawn once for each: first as a
    // closing line, then as a stroke. The closing line also runs from the loop's first point to
    // its last, (0, 0) to (2, 1), not back from the last to the first.
    const int f = add_fsol(square, {{{0, 1, 2}}, {{0, 2, 3}}});
    const int id = add_dimension({fsol(f)});
    const std::string out = messages([&] { EXPECT_EQ(expand(id), 0); });
    expect_lines(dim(id), two_triangles, NO_STYLE, "two triangles");
    EXPECT_TRUE(has(out, "INFO : Dim->ngraphics set to 6\n")) << out;
    EXPECT_EQ(run_status.write_status, 0);
    // Only the entry that refers to the fsol is replaced. The entity keeps its record and facets,
    // as others may refer to it.
    ASSERT_NE(slot(f).entity, nullptr);
    EXPECT_EQ(static_cast<GCO_Fsol*>(slot(f).entity)->nfac, 2);
}

TEST_F(Fsol_Graphics_Test, InvisibleGraphicsGoAndTheFirstOtherEntryGivesTheStyle)
{
    // The two styles differ in every field, so a line with a mix of them would fail.
    const Style s1 = {0x336699, 2, 3, 0.35}, s2 = {RED, 5, 1, 0.7};
    const int f = add_fsol(square, {{{0, 1, 2}}});
    // Uses other corners than the visible fsol, so its lines would be noticed if it were drawn.
    const int hidden_f = add_fsol(square, {{{1, 2, 3}}});
    const std::vector<Line> triangle = {{TXT, 0, 0, 2, 0}, {TXT, 2, 0, 2, 1}, {REN, 0, 0, 2, 1}};

    // One invisible line and one visible fsol: the line goes, its style is the fsol's.
    const int a = add_dimension({line(9, 9, 8, 8, 'n', s1), fsol(f)});
    // The style is that of the hidden line, although the line itself is gone from the result.
    EXPECT_EQ(expand(a), 0);
    expect_lines(dim(a), triangle, s1, "invisible line first");

    // An invisible fsol is not drawn but gives the style; the lines after are copied as they are.
    const int b = add_dimension({fsol(hidden_f, 'n'), fsol(f), line(4, 5, 6, 7, 'y', s2)});
    // In dimension c this is the first entry that is not the visible fsol. Its style s2 must win
    // over s1 of the hidden line after it.
    GCO_Dim2_Graphics* arc = entry(DIM2_ROLE_DIMENSION, DIM2_GEOM_ARC, 'y', s2);
    arc->dim_graphics.dim_arc = Dim2_Arc{Vec2{1, 1}, 3, 0.5, 1.5};
    // The symbol list is a separate allocation that a copy of the entry has to bring along.
    arc->nsymbols = 2;
    arc->term_symbols = static_cast<int32_t*>(gco_malloc(2 * sizeof(int32_t)));
    arc->term_symbols[0] = 4;
    arc->term_symbols[1] = 7;
    const int c = add_dimension({fsol(f), arc, line(1, 2, 3, 4, 'n', s1)});
    EXPECT_EQ(expand(b), 0);
    EXPECT_EQ(expand(c), 0);
    // NO_STYLE is the hidden fsol's zeroed style. Had that entry been passed over, the lines would
    // show s2 from the line at the end.
    expect_lines(dim(b), triangle, NO_STYLE, "invisible fsol first", 1);
    // The triangle fills entries 0 to 2, so the copied line is entry 3. It keeps its own colour
    // and width.
    EXPECT_EQ(dim(b)->graphics[3]->colour, RED);
    EXPECT_EQ(dim(b)->graphics[3]->line_width, 0.7);
    EXPECT_EQ(dim(b)->graphics[3]->dim_graphics.dim_line.start.y, 5);

    // The arc, copied with its symbol list, gives the style though it comes after the fsol.
    expect_lines(dim(c), triangle, s2, "arc after the fsol", 1);
    const GCO_Dim2_Graphics* copied = dim(c)->graphics[3];
    // The new list holds copies, so a pointer to an entry taken before the expansion must not be
    // used after it.
    EXPECT_NE(copied, arc);
    EXPECT_EQ(copied->sub_type, DIM2_GEOM_ARC);
    EXPECT_EQ(copied->dim_graphics.dim_arc.radius, 3);
    ASSERT_EQ(copied->nsymbols, 2);
    EXPECT_EQ(copied->term_symbols[1], 7);
}

TEST_F(Fsol_Graphics_Test, NothingToExpandLeavesTheGraphics)
{
    const int f = add_fsol(square, {{{0, 1, 2}}});
    // Without text the expansion fails with -1; with text but no visible fsol it succeeds with 0
    // and does nothing.
    const struct {
        const char* what;
        std::vector<GCO_Dim2_Graphics*> graphics;
        bool without_text;
        int result;
    } cases[] = {
        {"no text lines", {fsol(f), line(0, 0, 1, 1, 'n')}, true, -1},
        {"no visible fsol", {line(0, 0, 1, 1, 'n'), fsol(f, 'n'), line(0, 0, 2, 2)}, false, 0},
        {"no graphics", {}, false, 0},
    };
    for (const auto& c : cases) {
        const int id = add_dimension(c.graphics, c.without_text);
        GCO_Dim2_Graphics** before = dim(id)->graphics;
        EXPECT_EQ(expand(id), c.result) << c.what;
        // The same list pointer shows that nothing was rebuilt. Hidden entries therefore stay too:
        // they are dropped only when there is an fsol to expand.
        EXPECT_EQ(dim(id)->graphics, before) << c.what;
        EXPECT_EQ(dim(id)->ngraphics, (int)c.graphics.size()) << c.what;
        for (size_t k = 0; k < c.graphics.size(); ++k)
            EXPECT_EQ(dim(id)->graphics[k], c.graphics[k]) << c.what << " " << k;
    }
    EXPECT_EQ(expand(f), -1); // not a dimension2
    EXPECT_EQ(expand(-1), -1);
    // One past the last slot, the first id out of range at the upper end.
    EXPECT_EQ(expand(block_.num_ents), -1);
    // Refusing an id or a dimension without text returns -1 but does not mark the run as failed.
    EXPECT_EQ(run_status.write_status, 0);
}

TEST_F(Fsol_Graphics_Test, AFacetOfSeveralLoopsDrawsEachLoopClosed)
{
    // A quadrilateral with a triangular hole, and a two-point loop (its line twice).
    const std::vector<Pt> pts = {{0, 0, 0}, {4, 0, 0}, {4, 4, 0}, {0, 4, 0},
                                 {1, 1, 0}, {2, 1, 0}, {1, 2, 0}};
    // The loops are neither joined nor cut into triangles. Each gives as many lines as it has
    // points: 4 for the outline, 3 for the hole and 2 for the two-point loop, 9 in all. That last
    // loop has one stroke from point 1 to point 5, and its closing line is the same.
    const int f = add_fsol(pts, {{{0, 1, 2, 3}, {4, 5, 6}}, {{1, 5}}});
    const int id = add_dimension({fsol(f)});
    EXPECT_EQ(expand(id), 0);
    expect_lines(dim(id),
                 {{TXT, 0, 0, 4, 0},
                  {TXT, 4, 0, 4, 4},
                  {TXT, 4, 4, 0, 4},
                  {REN, 0, 0, 0, 4},
                  {TXT, 1, 1, 2, 1},
                  {TXT, 2, 1, 1, 2},
                  {REN, 1, 1, 1, 2},
                  {TXT, 4, 0, 2, 1},
                  {REN, 4, 0, 2, 1}},
                 NO_STYLE, "loops");
}

TEST_F(Fsol_Graphics_Test, DamagedFsolIdsAndFacetsAreSkippedWithAnError)
{
    // A slot of another type, which must be refused by its type, and below it an fsol slot whose
    // record is missing.
    const int point = add(GCO_POINT, nullptr);
    const int empty_fsol = add(GCO_FSOL, nullptr);
    // Counts that promise points the record does not hold.
    const int pointless = add_fsol(square, {{{0, 1, 2}}});
    auto* p = static_cast<GCO_Fsol*>(slot(pointless).entity);
    gco_free(p->points);
    // Cleared after the free, so that the store does not release the points a second time. The
    // point count still says 4.
    p->points = nullptr;
    // The field lines counts those left from the good facets: 6 when just the middle facet is bad,
    // 0 when the whole fsol is refused. In the rows that name an fsol id themselves the facets are
    // not used.
    const struct {
        const char* what;
        std::vector<Facet> facets; // a second, damaged facet between two good ones
        int fsol_id;               // -2: the fsol made from the facets
        const char* error;
        int lines;
    } cases[] = {
        {"index npts", {{{0, 1, 4}}}, -2, "facet 1 point index 4 outside the fsol's 4 points", 6},
        {"index -1", {{{0, -1, 2}}}, -2, "facet 1 point index -1 outside the fsol's 4 points", 6},
        {"index in the second loop", {{{0, 1, 2}, {3, 9}}}, -2, "facet 1 point index 9", 6},
        {"one point", {{{2}}}, -2, "facet 1 has no loop of 2 or more points", 6},
        {"empty second loop", {{{0, 1, 2}, {}}}, -2, "facet 1 has no loop of 2 or more", 6},
        {"no loops", {Facet{}}, -2, "facet 1 has no loop of 2 or more points", 6},
        {"id past the block", {}, 1000, "graphics 0: entity 1000 is not a facetted solid", 0},
        {"negative id", {}, -7, "graphics 0: entity -7 is not a facetted solid", 0},
        {"a point", {}, point, "is not a facetted solid", 0},
        {"an fsol without record", {}, empty_fsol, "is not a facetted solid", 0},
        {"an fsol without its points", {}, pointless, "is not a facetted solid", 0},
    };
    for (const auto& c : cases) {
        // Cleared for each case, as a failure left by the case before would hide a missing one.
        run_status = Run_Status{0, 0};
        // The damaged facet goes in second, which is why the messages name facet 1. The good one
        // added after it shows that the loop over the facets goes on.
        std::vector<Facet> facets = {{{0, 1, 2}}};
        for (const Facet& bad : c.facets) facets.push_back(bad);
        facets.push_back({{0, 2, 3}});
        // The marker -2 differs from the bad ids -7 and 1000, which must reach the dimension
        // unchanged.
        const int f = c.fsol_id == -2 ? add_fsol(square, facets) : c.fsol_id;
        // The trailing line shows that other entries survive whatever happens to the fsol. Its
        // style is all zeros, hence NO_STYLE below.
        const int id = add_dimension({fsol(f), line(7, 7, 8, 8)});
        std::string out;
        out = messages([&] { EXPECT_EQ(expand(id), 0) << c.what; });
        EXPECT_TRUE(has(out, c.error)) << c.what << "\n" << out;
        // One error for each case. A facet with a good first loop and a bad second is dropped
        // whole, so its first loop leaves no lines behind.
        EXPECT_EQ(occurrences(out, "Error - Dimension "), 1) << c.what << "\n" << out;
        // The expansion returns 0, so the run status and the message are the only signs that
        // something was skipped.
        EXPECT_EQ(run_status.write_status, RUN_STATUS_FAILED) << c.what;
        // The lines plus the trailing one. With a refused fsol just that one is left, as the entry
        // referring to the fsol goes too.
        ASSERT_EQ(dim(id)->ngraphics, c.lines + 1) << c.what;
        if (c.lines > 0) expect_lines(dim(id), two_triangles, NO_STYLE, c.what, 1);
        EXPECT_EQ(dim(id)->graphics[c.lines]->dim_graphics.dim_line.end.x, 8) << c.what;
    }
}

TEST_F(Fsol_Graphics_Test, TheListGrowsForFacetsAndForCopies)
{
    // Three points reused by many facets: more lines than points, so the list must grow.
    const std::vector<Pt> tri = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    const int four = add_fsol(tri, std::vector<Facet>(4, Facet{{0, 1, 2}}));
    const int two = add_fsol(tri, std::vector<Facet>(2, Facet{{0, 1, 2}}));
    // The total is lines plus copies, with the fsol's own entry replaced: 4 * 3 + 1 = 13 and 2 * 3
    // + 3 = 9.
    const struct {
        const char* what;
        int fsol_id, copies;
        const char* message;
        int total;
    } cases[] = {
        // capacity 2 + 3 = 5 < 12 lines: grows by 12
        {"facets", four, 1, "INFO : realloc'ing dim_graphics for fsol pts from 5 to 17\n", 13},
        // capacity 4 + 3 = 7 holds the 6 lines; the first copy finds 7 - 2 < 6: grows by 4
        {"copies", two, 3, "INFO : realloc'ing dim_graphics from 7 to 11\n", 9},
    };
    for (const auto& c : cases) {
        std::vector<GCO_Dim2_Graphics*> graphics = {fsol(c.fsol_id)};
        // The x of each line is its number, so that the check at the end can tell the copies apart
        // and see their order.
        for (int k = 0; k < c.copies; ++k) graphics.push_back(line(k, 0, k, 1));
        const int id = add_dimension(graphics);
        const std::string out = messages([&] { EXPECT_EQ(expand(id), 0) << c.what; });
        EXPECT_TRUE(has(out, c.message)) << c.what << "\n" << out;
        // One growth has to be enough: 17 places hold the 13 entries, and 11 hold the 9.
        EXPECT_EQ(occurrences(out, "realloc'ing"), 1) << c.what << "\n" << out;
        ASSERT_EQ(dim(id)->ngraphics, c.total) << c.what;
        // Copies come after all fsol lines, in the order they had before.
        for (int k = 0; k < c.copies; ++k)
            EXPECT_EQ(dim(id)->graphics[c.total - c.copies + k]->dim_graphics.dim_line.start.x, k)
                << c.what;
    }
}

TEST_F(Fsol_Graphics_Test, RunningOutOfMemoryLeavesTheGraphicsAsTheyWere)
{
    const std::vector<Pt> tri = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    // Six lines and three copies to come. The first list has 4 + 3 = 7 places, so it must also
    // grow for the copies, which brings the realloc into the set of failures.
    const int f = add_fsol(tri, std::vector<Facet>(2, Facet{{0, 1, 2}}));
    GCO_Dim2_Graphics* symbolised = line(0, 0, 1, 0);
    // A symbol list makes copying this entry take one more allocation, which must be able to fail
    // cleanly as well.
    symbolised->nsymbols = 1;
    symbolised->term_symbols = static_cast<int32_t*>(gco_malloc(sizeof(int32_t)));
    symbolised->term_symbols[0] = 0;
    const int id = add_dimension({fsol(f), symbolised, line(1, 0, 1, 1), line(2, 0, 2, 1)});
    // Keeps the entry pointers, not their contents, to compare after each failed attempt.
    const std::vector<GCO_Dim2_Graphics*> before(dim(id)->graphics, dim(id)->graphics + 4);
    std::set<std::string> failures;
    int result = -1;
    // Each round allows one allocation more than the last, so every allocation of the expansion
    // gets its turn to be the one that fails, until a round has enough. The bound of 100 ends the
    // loop if it never succeeds.
    for (long allowed = 0; result != 0 && allowed < 100; ++allowed) {
        run_status = Run_Status{0, 0};
        gco_fail_allocations_after(allowed);
        const std::string out = messages([&] { result = expand(id); });
        // Lifted right after the call, so that the checks and a possible early exit do not run
        // under the limit.
        gco_fail_allocations_after(-1);
        if (result == 0) break;
        EXPECT_EQ(result, -1) << allowed;
        EXPECT_EQ(run_status.write_status, RUN_STATUS_FAILED) << allowed;
        ASSERT_EQ(dim(id)->ngraphics, 4) << allowed;
        // The same entries at the same addresses: the old list may be given up only once the new
        // one is complete. This is also what makes the next round valid, since it expands the same
        // dimension again.
        for (int k = 0; k < 4; ++k) EXPECT_EQ(dim(id)->graphics[k], before[k]) << allowed;
        // A set, because several allowances can fail with the same message.
        failures.insert(out);
    }
    ASSERT_EQ(result, 0);
    // The rounds that failed left nothing behind: 6 lines and 3 copies, as if expanded the first
    // time.
    EXPECT_EQ(dim(id)->ngraphics, 9);
    // Messages that must each have come up in some round; the set may hold others besides. The
    // index is the place in the new list: 0 and 5 are the first and last of the six lines, and 6
    // is the first copy.
    const std::set<std::string> expected = {
        "ERROR: malloc for dim_graphics fail\n",
        "ERROR: malloc for Dim_graphics_struct [0] fail\n",
        "ERROR: malloc for Dim_graphics_struct [5] fail\n",
        "ERROR: realloc for dim_graphics 3 fail\n",
        "ERROR: malloc for Dim_graphics_struct 2 [6] fail\n",
    };
    for (const std::string& e : expected) {
        bool seen = false;
        for (const std::string& out : failures) seen = seen || has(out, e);
        EXPECT_TRUE(seen) << e;
    }
}

TEST_F(Fsol_Graphics_Test, AnFsolGrowthThatFailsIsReported)
{
    const std::vector<Pt> tri = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    const int f = add_fsol(tri, std::vector<Facet>(4, Facet{{0, 1, 2}}));
    // One entry and three points give a list of 4 places, too few for the 12 lines, so a growth is
    // certain.
    const int id = add_dimension({fsol(f)});
    gco_fail_allocations_after(1); // the new list, then its growth
    std::string out = messages([&] { EXPECT_EQ(expand(id), -1); });
    gco_fail_allocations_after(-1);
    EXPECT_TRUE(has(out, "ERROR: realloc for dim_graphics fail\n")) << out;
    EXPECT_EQ(dim(id)->ngraphics, 1);
    // The fsol entry is still in place, so the expansion could be tried again.
    EXPECT_EQ(dim(id)->graphics[0]->sub_type, DIM2_GEOM_FSOL);
}

// ---- drafting colours

namespace {

// Gives the NX colour expected for an RGB value, through the mapping function instead of fixed
// numbers. The start value of -99 shows up in a comparison if the mapping sets nothing.
int nx_colour(int rgb)
{
    int c = -99;
    map_catia_colour(NX_COLOUR_KIND_RGB, rgb, &c);
    return c;
}

// The pair of preferences under test: line is checked against the frame or graphics colour, text
// against the text colour.
struct Mpi {
    int line, text; // MPI 79, MPI 88
};

// Reads both back from NX. The preferences come as one array of integers, and drf_index turns an
// MPI number into a place in it.
Mpi ask_mpi()
{
    int integers[NX_DRF_INTEGER_PREFERENCES];
    double reals[NX_DRF_REAL_PREFERENCES];
    char r[NX_DRF_SYMBOL_BUFSIZE], d[NX_DRF_SYMBOL_BUFSIZE];
    EXPECT_EQ(UF_DRF_ask_preferences(integers, reals, r, d), 0);
    return Mpi{integers[drf_index(MPI_DIMENSION_TEXT_COLOUR)],
               integers[drf_index(MPI_AID_TEXT_COLOUR)]};
}

// Prior values no mapped colour of these tests gives.
constexpr Mpi PRIOR = {120, 121};

void set_mpi(Mpi m)
{
    int integers[NX_DRF_INTEGER_PREFERENCES];
    double reals[NX_DRF_REAL_PREFERENCES];
    char r[NX_DRF_SYMBOL_BUFSIZE], d[NX_DRF_SYMBOL_BUFSIZE];
    // NX sets the whole block of preferences at once, so the present values are read first and
    // just two of them changed. Without this the others would be overwritten with garbage.
    ASSERT_EQ(UF_DRF_ask_preferences(integers, reals, r, d), 0);
    integers[drf_index(MPI_DIMENSION_TEXT_COLOUR)] = m.line;
    integers[drf_index(MPI_AID_TEXT_COLOUR)] = m.text;
    ASSERT_EQ(UF_DRF_set_preferences(integers, reals, r, d), 0);
}

} // namespace

TEST_F(Fsol_Graphics_Test, ValueTextColourFiveWithFrameThree)
{
    // Guards the test itself: if a mapped colour equalled a prior value, preferences left
    // untouched would pass as set.
    for (int v : {nx_colour(5), nx_colour(3)}) {
        EXPECT_NE(v, PRIOR.line);
        EXPECT_NE(v, PRIOR.text);
    }
    set_mpi(PRIOR);
    // Built without the default text block, so the block added next is the only text.
    const int framed = add_dimension({}, true);
    add_text(dim(framed), TEXT_KIND_VALUE, {{5, 3}});
    set_dim2_drafting_colours_ug(slots(), framed);
    Mpi m = ask_mpi();
    EXPECT_EQ(m.text, nx_colour(5));
    EXPECT_EQ(m.line, nx_colour(3));

    // Without frames and graphics both come from 5.
    set_mpi(PRIOR);
    const int unframed = add_dimension({}, true);
    add_text(dim(unframed), TEXT_KIND_VALUE, {{5, NO_COLOUR}});
    set_dim2_drafting_colours_ug(slots(), unframed);
    m = ask_mpi();
    EXPECT_EQ(m.text, nx_colour(5));
    EXPECT_EQ(m.line, nx_colour(5));
    EXPECT_EQ(run_status.write_status, 0);
}

TEST_F(Fsol_Graphics_Test, ColourSourcesInTheirOrder)
{
    // The mapping could give two RGB values the same NX colour. These pairs stand for text and
    // line in the cases below, where a swap would then go unseen.
    ASSERT_NE(nx_colour(RED), nx_colour(BLUE));
    ASSERT_NE(nx_colour(GREEN), nx_colour(YELLOW));
    for (int rgb : {RED, GREEN, BLUE, YELLOW, 0}) {
        ASSERT_NE(nx_colour(rgb), PRIOR.text) << rgb;
        ASSERT_NE(nx_colour(rgb), PRIOR.line) << rgb;
    }
    // Sub-texts are (colour, frame colour) pairs, as in add_text.
    struct Text {
        int kind;
        std::vector<Sub> subs;
    };
    struct Graphic {
        int role, colour;
    };
    // The text colour is the first sub-text's, from the value text if there is one, else from the
    // first text that has sub-texts. The line colour is tried in turn from a frame, the first
    // leader, the first entry and the text colour. The value text's frame goes before an earlier
    // one, but a value text without a frame does not discard the earlier one.
    const struct {
        const char* what;
        std::vector<Text> texts;
        std::vector<Graphic> graphics;
        // Black counts differently by source. A text colour of 0 is a colour and sets both
        // preferences to black, but a line colour of 0 with no text colour counts as none and
        // changes nothing.
        int text, line; // RGB values; NO_COLOUR: the preferences stay
    } cases[] = {
        {"value text and its frame", {{TEXT_KIND_VALUE, {{RED, BLUE}}}}, {}, RED, BLUE},
        {"value text's first framed sub-text",
         {{TEXT_KIND_VALUE, {{RED, NO_COLOUR}, {GREEN, BLUE}}}},
         {{DIM2_ROLE_LEADER, YELLOW}},
         RED,
         BLUE},
        {"value text over an earlier text",
         {{TEXT_KIND_SIMPLE, {{GREEN, YELLOW}}}, {TEXT_KIND_VALUE, {{RED, BLUE}}}},
         {},
         RED,
         BLUE},
        {"value text without frame keeps the earlier frame",
         {{TEXT_KIND_SIMPLE, {{GREEN, YELLOW}}}, {TEXT_KIND_VALUE, {{RED, NO_COLOUR}}}},
         {},
         RED,
         YELLOW},
        {"first text with sub-texts",
         {{TEXT_KIND_SIMPLE, {}},
          {TEXT_KIND_SIMPLE, {{GREEN, NO_COLOUR}}},
          {TEXT_KIND_SIMPLE, {{RED, BLUE}}}},
         {},
         GREEN,
         BLUE},
        {"the first leader, not the first entry",
         {{TEXT_KIND_SIMPLE, {{GREEN, NO_COLOUR}}}},
         {{DIM2_ROLE_DIMENSION, YELLOW}, {DIM2_ROLE_LEADER, BLUE}, {DIM2_ROLE_LEADER, RED}},
         GREEN,
         BLUE},
        {"no leader: the first entry",
         {{TEXT_KIND_SIMPLE, {{GREEN, NO_COLOUR}}}},
         {{DIM2_ROLE_DIMENSION, YELLOW}, {DIM2_ROLE_EXTENSION, BLUE}},
         GREEN,
         YELLOW},
        {"a leader without colour: the first entry",
         {{TEXT_KIND_SIMPLE, {{GREEN, NO_COLOUR}}}},
         {{DIM2_ROLE_DIMENSION, YELLOW}, {DIM2_ROLE_LEADER, NO_COLOUR}},
         GREEN,
         YELLOW},
        {"no text colour: the line's",
         {{TEXT_KIND_SIMPLE, {}}},
         {{DIM2_ROLE_LEADER, BLUE}},
         BLUE,
         BLUE},
        {"without frames and graphics both from the text",
         {{TEXT_KIND_VALUE, {{RED, NO_COLOUR}}}},
         {},
         RED,
         RED},
        {"black text gives black lines", {{TEXT_KIND_SIMPLE, {{0, NO_COLOUR}}}}, {}, 0, 0},
        {"a black line only: no change",
         {{TEXT_KIND_SIMPLE, {}}},
         {{DIM2_ROLE_LEADER, 0}},
         NO_COLOUR,
         NO_COLOUR},
        {"no colour anywhere",
         {{TEXT_KIND_SIMPLE, {{NO_COLOUR, NO_COLOUR}}}},
         {},
         NO_COLOUR,
         NO_COLOUR},
        {"no texts", {}, {}, NO_COLOUR, NO_COLOUR},
    };
    for (const auto& c : cases) {
        // The preferences live in the NX session, so the colours of one case would still be there
        // in the next, where a case expecting no change would fail.
        set_mpi(PRIOR);
        GCO_Dimension2* d = create_dimension2(0);
        // The dimension is built by hand, not with add_dimension, so that it has just the texts of
        // the case and a row can have none.
        for (const Text& t : c.texts) add_text(d, t.kind, t.subs);
        std::vector<GCO_Dim2_Graphics*> graphics;
        for (const Graphic& g : c.graphics)
            graphics.push_back(line(0, 0, 1, 1, 'y', {g.colour, 1, 1, 0.0}, g.role));
        if (!graphics.empty()) {
            d->graphics = static_cast<GCO_Dim2_Graphics**>(
                gco_calloc(graphics.size(), sizeof(GCO_Dim2_Graphics*)));
            for (size_t k = 0; k < graphics.size(); ++k) d->graphics[k] = graphics[k];
            d->ngraphics = (int)graphics.size();
        }
        const int id = add(GCO_DIMENSION2, d);
        set_dim2_drafting_colours_ug(slots(), id);
        const Mpi m = ask_mpi();
        // With no colour found, neither preference may change; setting one alone would be wrong
        // too.
        if (c.text == NO_COLOUR) {
            EXPECT_EQ(m.text, PRIOR.text) << c.what;
            EXPECT_EQ(m.line, PRIOR.line) << c.what;
        } else {
            EXPECT_EQ(m.text, nx_colour(c.text)) << c.what;
            EXPECT_EQ(m.line, nx_colour(c.line)) << c.what;
        }
    }
    EXPECT_EQ(run_status.write_status, 0);
}

TEST_F(Fsol_Graphics_Test, RenderedAnnotationsKeepTheirColourAsAnAttribute)
{
    // Either the type or the sub-type can mark a dimension as rendered. The last row has an
    // ordinary type and relies on the sub-type.
    const struct {
        const char* what;
        int dim_type, sub_type;
    } kinds[] = {
        {"rendered text", DIM2_KIND_RENDERED_TEXT, 0},
        {"rendered dim", DIM2_KIND_RENDERED_DIM, 0},
        {"rendered sub-type", DIM2_LINEAR, DIM2_SUB_RENDERED},
    };
    for (const auto& k : kinds) {
        // Needed in each round, since the dimension without graphics changes the preferences at
        // the end of the one before.
        set_mpi(PRIOR);
        // Without a COLOUR attribute: the first graphics colour is recorded, known.
        const int plain = add_dimension({line(0, 0, 1, 1, 'y', {0x123456, 1, 1, 0.0})});
        // With one: nothing changes.
        const int coloured = add_dimension({line(0, 0, 1, 1, 'y', {0x123456, 1, 1, 0.0})});
        // The attribute is GREEN while the graphics are 0x123456, so a change of the attribute
        // would be noticed.
        ASSERT_EQ(add_colour_attribute_k_u(slots(), coloured, GCO_COLOUR_SOURCE_RGB, GREEN, 'u'),
                  0);
        // Without graphics: the preferences from the texts.
        const int bare = add_dimension({});
        for (int id : {plain, coloured, bare}) {
            dim(id)->dim_type = k.dim_type;
            dim(id)->sub_type = k.sub_type;
            // All three get a red text. Red in the preferences therefore shows that the colours
            // were taken from the texts, and the prior values show that they were not.
            dim(id)->text[0]->stxt[0]->params.colour = RED;
        }
        int first = 0, colour = 0;
        // The dimension without graphics has to come last: it alone sets the preferences, and the
        // two before it are checked against the prior values.
        set_dim2_drafting_colours_ug(slots(), plain);
        ASSERT_EQ(get_colour_attribute(slots(), plain, &first, &colour), 0) << k.what;
        EXPECT_EQ(first, GCO_COLOUR_SOURCE_RGB) << k.what;
        EXPECT_EQ(colour, 0x123456) << k.what;
        // The colour goes to the attribute instead of the preferences, not to both.
        EXPECT_EQ(ask_mpi().text, PRIOR.text) << k.what;
        set_dim2_drafting_colours_ug(slots(), coloured);
        ASSERT_EQ(get_colour_attribute(slots(), coloured, &first, &colour), 0) << k.what;
        EXPECT_EQ(colour, GREEN) << k.what;
        EXPECT_EQ(ask_mpi().text, PRIOR.text) << k.what;
        EXPECT_EQ(ask_mpi().line, PRIOR.line) << k.what;
        set_dim2_drafting_colours_ug(slots(), bare);
        // A result other than 0 means that no attribute was found: without graphics there is no
        // colour to record.
        EXPECT_NE(get_colour_attribute(slots(), bare, &first, &colour), 0) << k.what;
        EXPECT_EQ(ask_mpi().text, nx_colour(RED)) << k.what;
        EXPECT_EQ(ask_mpi().line, nx_colour(RED)) << k.what;
    }
    // A rendered annotation whose first graphics has no colour takes its colours as others do.
    set_mpi(PRIOR);
    const int uncoloured = add_dimension({line(0, 0, 1, 1, 'y', {NO_COLOUR, 1, 1, 0.0})});
    // The sub-type alone marks it as rendered; dim_type stays as created.
    dim(uncoloured)->sub_type = DIM2_SUB_RENDERED;
    dim(uncoloured)->text[0]->stxt[0]->params.colour = BLUE;
    set_dim2_drafting_colours_ug(slots(), uncoloured);
    int first = 0, colour = 0;
    // No attribute may be made from NO_COLOUR, and the blue text decides the preferences instead.
    EXPECT_NE(get_colour_attribute(slots(), uncoloured, &first, &colour), 0);
    EXPECT_EQ(ask_mpi().text, nx_colour(BLUE));
}

TEST_F(Fsol_Graphics_Test, PreferenceFailuresAndOtherEntities)
{
    set_mpi(PRIOR);
    const int id = add_dimension({});
    // A colour that would change the preferences, so that prior values at the end prove that the
    // failure stopped it.
    dim(id)->text[0]->stxt[0]->params.colour = RED;
    // The injected failure is used up by the writer's own call. The ask_mpi calls below use the
    // same NX function and expect it to work again.
    ASSERT_EQ(nx_inject_faults("UF_DRF_ask_preferences=ifail:947004@1"), 0);
    std::string out = messages([&] { set_dim2_drafting_colours_ug(slots(), id); });
    EXPECT_TRUE(
        has(out, "Error in getting drafting parameters for dimension " + std::to_string(id) + "\n"))
        << out;
    EXPECT_EQ(run_status.write_status, RUN_STATUS_FAILED);
    EXPECT_EQ(ask_mpi().text, PRIOR.text);
    EXPECT_EQ(ask_mpi().line, PRIOR.line);

    // Cleared so that the second failure has to set the status by itself.
    run_status = Run_Status{0, 0};
    ASSERT_EQ(nx_inject_faults("UF_DRF_set_preferences=ifail:947004@1"), 0);
    // The same dimension again. This time the preferences can be read and the failure comes when
    // they are written back.
    out = messages([&] { set_dim2_drafting_colours_ug(slots(), id); });
    EXPECT_TRUE(has(out, "ERROR : UF_DRF_set_preferences - ")) << out;
    EXPECT_EQ(run_status.write_status, RUN_STATUS_FAILED);
    EXPECT_EQ(ask_mpi().text, PRIOR.text);

    // Not a dimension2, or one without record: nothing.
    run_status = Run_Status{0, 0};
    const int f = add_fsol(square, {{{0, 1, 2}}});
    const int empty = add(GCO_DIMENSION2, nullptr);
    // Unlike the NX failures above, these are passed over silently: the preferences stay and the
    // run is not marked as failed.
    for (int other : {f, empty, -1}) set_dim2_drafting_colours_ug(slots(), other);
    EXPECT_EQ(ask_mpi().text, PRIOR.text);
    EXPECT_EQ(run_status.write_status, 0);
}

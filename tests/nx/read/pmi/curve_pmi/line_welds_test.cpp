// NX PMI line welds read with the stand-in: the weld's lettering on every sub-text (one adjusting
// line), its leaders from the text point its record's kind and text box give (moved by the stub),
// the leader types, arrowheads, jogs and a damaged jog list, the arrow size preference; the
// builder destroyed, never committed, on every way out; exceptions and refused calls.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "addin/options/addin_settings.h"
#include "gco/attributes/named_attributes_more.h"
#include "gco/store/drafting_records.h"
#include "gco/store/memory/store_memory.h"
#include "nx/read/pmi/curve_pmi/line_welds.h"
#include "nx/read/pmi/leaders/leader_data.h"
#include "nx/read/pmi/pmi_readers.h"
#include "nx/read/pmi/stroking/text_box_leaders.h"
#include "nx/write/drafting/drf_indices.h"
#include "platform/nx/nx_open.h"
#include "platform/nx/nx_session.h"
#include "platform/nx/nx_uf_drafting_objects.h"
#include "platform/nx/nx_uf_labels.h"
#include "platform/nx/nx_uf_notes.h"
#include "platform/nx/nx_uf_sket_reading.h"
#include "runtime/settings.h"
#include "tests/nx/read/pmi/leaders/leader_fixture.h"
#include "tests/support/progress_capture.h"

using leader_test::leader_at;
using leader_test::ORIGIN;
using reader_filter_test::has;

namespace {

constexpr double EPS = 1e-9;
constexpr int kInjected = 947002;

int occurrences(const std::string& text, const std::string& part)
{
    int n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

// ---- the text point and the stub, alone

GCO_Dimension2* text_record(int dim_type, bool block)
{
    GCO_Dimension2* d = create_dimension2(0);
    d->dim_type = dim_type;
    if (block) quillon_test::add_block(d, 40, 50, 2);
    return d;
}

// The box [10, 30] x [20, 26] as lower left, lower right, upper left, upper right.
constexpr double kBox[8] = {10, 20, 30, 20, 10, 26, 30, 26};

TEST(Weld_Text_Point, TheRecordsKindAndBoxChooseWhereTheLeaderLeavesTheText)
{
    const double pt[3] = {5, 7, 3};
    struct Case {
        int dim_type;
        bool block, box;
        double x, y, z;
    } cases[] = {
        {DIM2_WELD, true, true, 5, 7, 3},             // the weld's origin
        {DIM2_KIND_ROUGHNESS, true, true, 40, 50, 2}, // the text origin
        {DIM2_TEXT, true, true, 10, 23, 2},           // the box's left edge middle, the text's z
        {DIM2_TEXT, true, false, 5, 7, 3},            // no box: the weld's origin
        {DIM2_KIND_ROUGHNESS, true, false, 5, 7, 3},
        // No text block to take a text origin or height from: the weld's origin.
        {DIM2_TEXT, false, true, 5, 7, 3},
        {DIM2_KIND_ROUGHNESS, false, true, 5, 7, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.dim_type << " block " << c.block << " box " << c.box);
        GCO_Dimension2* d = text_record(c.dim_type, c.block);
        double w[3] = {-1, -1, -1};
        weld_text_point(d, c.box ? kBox : nullptr, pt, w);
        EXPECT_DOUBLE_EQ(w[0], c.x);
        EXPECT_DOUBLE_EQ(w[1], c.y);
        EXPECT_DOUBLE_EQ(w[2], c.z);
        free_dimension2(&d);
    }
    double w[3] = {};
    weld_text_point(nullptr, kBox, pt, w);
    EXPECT_DOUBLE_EQ(w[0], 5);
}

TEST(Weld_Text_Point, AStubOverATenThousandthMovesXLeftMinusRightPlus)
{
    struct Case {
        double stub;
        int side;
        double x;
        const char* word;
    } cases[] = {
        {2, 0, 8, " from LEFT"},
        {2, 1, 12, " from RIGHT"},
        {0.00011, 0, 9.99989, " from LEFT"},
        {0.0001, 0, 10, ""}, // not over it
        {0.0001, 1, 10, ""},
        {0, 1, 10, ""},
        {-3, 0, 10, ""},
        {2, 2, 10, ""}, // a side NX does not name
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.stub << " side " << c.side);
        double w[3] = {10, 23, 2};
        EXPECT_STREQ(weld_stub_shift(c.stub, c.side, w), c.word);
        EXPECT_NEAR(w[0], c.x, 1e-12);
        EXPECT_DOUBLE_EQ(w[1], 23);
        EXPECT_DOUBLE_EQ(w[2], 2);
    }
}

// ---- the reader on stand-in welds

// A weld label at ORIGIN (5, 7, 2); the record of slot id_, a weld's unless a test says another
// kind, has its text at (40, 50, 2) (so that the weld's origin, the text origin and the box's
// edge all differ) with one sub-text of 3.5, colour 0.
class Line_Weld : public leader_test::Leader_Test {
protected:
    void SetUp() override
    {
        Leader_Test::SetUp();
        nx_reader_state.initial_capacity = 16;
        run_status.read_status = RUN_STATUS_OK;
        fresh();
    }
    void TearDown() override
    {
        if (weld_builder_ != nullptr) weld_builder_->Destroy();
        weld_builder_ = nullptr;
        gco_fail_allocations_after(-1);
        nx_clear_faults();
        run_status.read_status = RUN_STATUS_OK;
        Leader_Test::TearDown();
    }
    void move_text() { record()->text[0]->origin = {40, 50, 2}; }
    void fresh(int dim_type = DIM2_WELD)
    {
        fresh_record(dim_type);
        move_text();
    }

    static Nx_Builder_Bag weld_bag(const std::vector<Nx_Leader_Bag>& leaders, double size = 3.5)
    {
        Nx_Builder_Bag b;
        b.kind = NX_BUILDER_BAG_NOTE;
        b.text_colour[0] = 1.0;
        b.text_colour[1] = 0.5;
        b.text_colour[2] = 0.0;
        b.text_size = size;
        b.leaders = leaders;
        return b;
    }
    // A weld symbol with the leaders and the lettering's size.
    tag_t weld(const std::vector<Nx_Leader_Bag>& leaders, double size = 3.5)
    {
        const tag_t t = label({});
        EXPECT_EQ(nx_set_weld_symbol(t, 1), 0);
        EXPECT_EQ(nx_set_builder_bag(t, weld_bag(leaders, size)), 0);
        return t;
    }

    struct Run {
        int result = -2;
        std::string log, out;
    };
    Run run(tag_t t, GCO_Dimension2* d = nullptr)
    {
        Run r;
        counter_ = id_;
        if (d == nullptr) d = record();
        r.out = quillon_test::stdout_of([&] {
            r.log = messages([&] { r.result = get_weld_data(t, d, model_.slots(), &counter_); });
        });
        return r;
    }

    // Leader k of the weld's own builder (kept until the test ends).
    NXOpen::Annotations::LeaderData* weld_leader(tag_t t, int k = 0)
    {
        if (weld_builder_ != nullptr) weld_builder_->Destroy();
        auto* w = dynamic_cast<NXOpen::Annotations::PmiLineWeld*>(NXOpen::NXObjectManager::Get(t));
        EXPECT_NE(w, nullptr);
        weld_builder_ = NXOpen::Session::GetSession()
                            ->Parts()
                            ->Display()
                            ->Annotations()
                            ->Welds()
                            ->CreatePmiLineWeldBuilder(w);
        return weld_builder_->Leader()->Leaders()->FindItem(k);
    }

    void expect_end(int k, double x, double y)
    {
        EXPECT_NEAR(line(k).end.x, x, EPS);
        EXPECT_NEAR(line(k).end.y, y, EPS);
    }
    void expect_start(int k, double x, double y)
    {
        EXPECT_NEAR(line(k).start.x, x, EPS);
        EXPECT_NEAR(line(k).start.y, y, EPS);
    }
    // The record's text blocks replaced by blocks of sub-texts of these heights (width 9, colour
    // 5).
    void blocks(const std::vector<std::vector<double>>& heights)
    {
        GCO_Data& s = model_.slot(id_);
        free_dimension2(reinterpret_cast<GCO_Dimension2**>(&s.entity));
        GCO_Dimension2* d = create_dimension2(0);
        d->dim_type = DIM2_WELD;
        for (const std::vector<double>& block : heights) {
            Gco_char_block2* b = quillon_test::add_block(d, 40, 50, 2);
            for (double h : block) {
                GCO_Dim2_Subtext* st = quillon_test::add_subtext(b, {'W'});
                st->params.height = h;
                st->params.width = 9;
                st->params.colour = 5;
            }
        }
        s.entity = d;
    }
    GCO_Dim2_Subtext* sub(int block, int k) { return record()->text[block]->stxt[k]; }

    int counter_ = 0;
    NXOpen::Annotations::LineWeldBuilder* weld_builder_ = nullptr;
};

// ---- lettering

TEST_F(Line_Weld, TwoBlocksTooSmallAreAllResizedWithOneAdjustingLine)
{
    blocks({{2.0, 1.0}, {2.5}});
    const tag_t t = weld({});
    nx_journal_clear();
    const Run r = run(t);
    EXPECT_EQ(r.result, 0);
    EXPECT_EQ(r.out, "");
    EXPECT_TRUE(has(r.log, "INFO : RGB text colour (1.000000 0.500000 0.000000), gco_colour = "
                           "16744192)\n"))
        << r.log;
    EXPECT_EQ(occurrences(r.log, "INFO : adjusting text height"), 1) << r.log;
    EXPECT_TRUE(has(r.log, "INFO : adjusting text height from 2.000000 to 3.500000\n")) << r.log;
    for (GCO_Dim2_Subtext* s : {sub(0, 0), sub(0, 1), sub(1, 0)}) {
        EXPECT_DOUBLE_EQ(s->params.height, 3.5);
        EXPECT_DOUBLE_EQ(s->params.width, 3.5);
        EXPECT_EQ(s->params.colour, 255 * 65536 + 127 * 256);
    }
    EXPECT_EQ(record()->ngraphics, 0) << "a weld without leaders";
    const std::string journal = nx_journal_text();
    EXPECT_TRUE(has(journal, "NXOpen::Builder::Destroy")) << journal;
    EXPECT_FALSE(has(journal, "NXOpen::Builder::Commit")) << journal;
    EXPECT_EQ(run_status.read_status, RUN_STATUS_OK);
}

TEST_F(Line_Weld, HeightsWithinATenThousandthAreKeptButTakeTheColour)
{
    blocks({{3.50005, 3.49991}, {3.5}});
    const Run r = run(weld({}));
    EXPECT_FALSE(has(r.log, "INFO : adjusting text height")) << r.log;
    EXPECT_DOUBLE_EQ(sub(0, 0)->params.height, 3.50005);
    EXPECT_DOUBLE_EQ(sub(0, 1)->params.height, 3.49991);
    EXPECT_DOUBLE_EQ(sub(0, 0)->params.width, 9);
    EXPECT_DOUBLE_EQ(sub(1, 0)->params.width, 9);
    for (GCO_Dim2_Subtext* s : {sub(0, 0), sub(0, 1), sub(1, 0)})
        EXPECT_EQ(s->params.colour, 16744192);
    // Only the first sub-text of the main block writes the line, whichever others change.
    blocks({{3.5}, {1.0}});
    const Run second = run(weld({}));
    EXPECT_FALSE(has(second.log, "INFO : adjusting text height")) << second.log;
    EXPECT_DOUBLE_EQ(sub(1, 0)->params.height, 3.5);
}

TEST_F(Line_Weld, ARecordWithoutTextGetsNoLeadersAndTheLossIsSaid)
{
    GCO_Dimension2* bare = create_dimension2(0);
    bare->dim_type = DIM2_WELD;
    const tag_t t = weld({leader_at(0, 0)});
    nx_journal_clear();
    const Run r = run(t, bare);
    EXPECT_EQ(r.result, 0);
    EXPECT_EQ(bare->ngraphics, 0);
    EXPECT_TRUE(has(r.log, "WARN : Weld PMI tag " + std::to_string(t) +
                               " has no text - its 1 leaders are not read\n"))
        << r.log;
    EXPECT_EQ(run_status.read_status, RUN_STATUS_FAILED);
    EXPECT_TRUE(has(nx_journal_text(), "NXOpen::Builder::Destroy"));
    // Without leaders nothing is lost.
    run_status.read_status = RUN_STATUS_OK;
    const Run none = run(weld({}), bare);
    EXPECT_FALSE(has(none.log, "WARN : ")) << none.log;
    EXPECT_EQ(run_status.read_status, RUN_STATUS_OK);
    free_dimension2(&bare);
}

// ---- the text point

// With calc_dim_extents the box comes from the record's text strokes ([0, 8] x [0, 4]): a weld
// leaves at its origin, a roughness symbol at its text's origin, another kind at the box's left
// edge middle (0, 2); without a box (no strokes) every kind leaves at the weld's origin.
TEST_F(Line_Weld, TheTextPointByKindWithTheBoxFromTheStrokes)
{
    addin_options.view.calc_dim_extents = 1;
    struct Case {
        int dim_type;
        bool strokes;
        double x, y;
    } cases[] = {
        {DIM2_WELD, true, 5, 7},  {DIM2_KIND_ROUGHNESS, true, 40, 50}, {DIM2_TEXT, true, 0, 2},
        {DIM2_WELD, false, 5, 7}, {DIM2_KIND_ROUGHNESS, false, 5, 7},  {DIM2_TEXT, false, 5, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.dim_type << " strokes " << c.strokes);
        fresh(c.dim_type);
        if (c.strokes) {
            add_render_line(0, 0, 8, 0);
            add_render_line(8, 0, 8, 4);
        }
        const int before = graphics();
        const Run r = run(weld({leader_at(-20, -30)}));
        ASSERT_EQ(graphics(), before + 1) << r.log;
        EXPECT_EQ(graphic(before).type, DIM2_ROLE_LEADER);
        expect_start(before, -20, -30);
        expect_end(before, c.x, c.y);
        EXPECT_TRUE(has(r.log, "INFO : in get_pmi_leader_data2()\n")) << r.log;
        EXPECT_TRUE(has(r.log, "INFO : Arrow location -20.000000 -30.000000 2.000000\n")) << r.log;
    }
}

// The stroked reader stores its record in the slot only after the kind readers: the box is
// still recomputed from the record handed in, and the slot then holds it.
TEST_F(Line_Weld, TheBoxIsRecomputedForARecordNotYetInItsSlot)
{
    addin_options.view.calc_dim_extents = 1;
    fresh(DIM2_TEXT);
    add_render_line(0, 0, 8, 4);
    GCO_Dimension2* d = record();
    model_.slot(id_).entity = nullptr;
    run(weld({leader_at(-20, -30)}), d);
    EXPECT_EQ(model_.slot(id_).entity, d);
    ASSERT_EQ(graphics(), 2);
    expect_end(1, 0, 2);
    double box[8];
    ASSERT_EQ(get_dim_extents_attribute(model_.slot(id_).attributes, box), 1);
    EXPECT_DOUBLE_EQ(box[2], 8);
}

// Without calc_dim_extents the box is NX's text box of the weld; the slot's stored box is not
// looked at. NX giving none: the weld's origin.
TEST_F(Line_Weld, WithoutCalcTheBoxIsNxsTextBoxOfTheWeld)
{
    addin_options.view.calc_dim_extents = 0;
    // Its texts get a size (3.5, aspect 0.6, gap 0.1, line spacing 1.5) when it is made.
    int mpi[NX_DRF_INTEGER_PREFERENCES] = {};
    double mpr[NX_DRF_REAL_PREFERENCES] = {};
    char rs[NX_DRF_SYMBOL_BUFSIZE] = "", ds[NX_DRF_SYMBOL_BUFSIZE] = "";
    ASSERT_EQ(UF_DRF_ask_preferences(mpi, mpr, rs, ds), 0);
    mpr[NX_NOTE_SIZE_REAL] = 3.5;
    mpr[NX_NOTE_ASPECT_REAL] = 0.6;
    mpr[NX_NOTE_GAP_REAL] = 0.1;
    mpr[NX_NOTE_LINE_SPACING_REAL] = 1.5;
    ASSERT_EQ(UF_DRF_set_preferences(mpi, mpr, rs, ds), 0);
    const tag_t t = weld({leader_at(-20, -30)});
    fresh(DIM2_TEXT);
    set_box(); // [10, 30] x [20, 26]: not the one taken
    double nx_box[TEXT_BOX_VALUES] = {};
    ASSERT_EQ(get_annotation_extenst(t, record(), nx_box), 0);
    ASSERT_NE(nx_box[0], 10);
    run(t);
    ASSERT_EQ(graphics(), 1);
    expect_end(0, nx_box[0], (nx_box[1] + nx_box[5]) / 2);

    fresh(DIM2_TEXT);
    ASSERT_EQ(nx_inject_faults("UF_DRF_ask_annotation_text_box=ifail:947004@1"), 0);
    run(t);
    ASSERT_EQ(graphics(), 1);
    expect_end(0, 5, 7);
}

// The weld's origin is carried into the plane by the transpose of text 0's orient: plane x
// along model y and y along model -x take (5, 7, 2) to (7, -5).
TEST_F(Line_Weld, TheWeldsOriginIsTakenIntoTheTextPlane)
{
    addin_options.view.calc_dim_extents = 1;
    record()->text[0]->orient = {{{0, -1, 0}, {1, 0, 0}, {0, 0, 1}}};
    run(weld({leader_at(0, 0)}));
    ASSERT_EQ(graphics(), 1);
    expect_end(0, 7, -5);
}

// ---- the leader's values

// The stub moves the weld's text point (5, 7): the leader ends there and the stub runs back to
// the weld's origin.
TEST_F(Line_Weld, AStubOverATenThousandthMovesTheTextPoint)
{
    struct Case {
        double stub;
        int side;
        double end_x; // where the leader ends
        const char* trace;
        int lines;
    } cases[] = {
        {2, 0, 3, "INFO : Stub size = 2.000000  from LEFT\n", 2},
        {2, 1, 7, "INFO : Stub size = 2.000000  from RIGHT\n", 2},
        {0.0001, 0, 5, "INFO : Stub size = 0.000100 \n", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.stub << " side " << c.side);
        fresh();
        const Run r = run(weld({leader_at(-20, -30, c.stub, c.side)}));
        EXPECT_TRUE(has(r.log, c.trace)) << r.log;
        ASSERT_EQ(graphics(), c.lines);
        expect_end(0, c.end_x, 7);
        if (c.lines == 2) {
            expect_start(1, c.end_x, 7);
            expect_end(1, 5, 7);
        }
    }
}

TEST_F(Line_Weld, OnlyTheAroundLeaderTypeDrawsTheAllAroundCircle)
{
    struct Case {
        int type;
        const char* name;
        bool circle;
    } cases[] = {
        {0, "Plain", false}, {1, "Around", true}, {2, "?", false}, {4, "?", false}, {9, "?", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        fresh();
        const Run r = run(weld({leader_at(-20, -30, 0, 0, c.type)}));
        EXPECT_TRUE(
            has(r.log, "INFO : Leader Type = " + std::to_string(c.type) + " (" + c.name + ")\n"))
            << r.log;
        int arcs = 0;
        for (int k = 0; k < graphics(); ++k) arcs += graphic(k).sub_type == DIM2_GEOM_ARC;
        EXPECT_EQ(arcs, c.circle ? 1 : 0);
    }
}

TEST_F(Line_Weld, ArrowheadsComeAcrossAsTheLeaderReadersTableSays)
{
    struct Case {
        int arrowhead;
        const char* name;
        int type, sub_type; // TERM_NONE: no symbol
    } cases[] = {
        {12, "DotArrow", TERM_ARROW, TERM_OPEN},  // (1, 1): an open arrow, not a dot
        {13, "FilledDot", TERM_DOT, TERM_FILLED}, // (3, 3)
        {22, "?", TERM_ARROW, TERM_OPEN},
        {-1, "?", TERM_ARROW, TERM_OPEN},
        {0, "ClosedArrow", TERM_ARROW, TERM_CLOSED},
        {21, "BottomFilledArrow", TERM_LOWER_HALF_ARROW, TERM_FILLED},
        {8, "NoArrow", TERM_NONE, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fresh();
        const Run r = run(weld({leader_at(-20, -30, 0, 0, 0, c.arrowhead)}));
        EXPECT_TRUE(has(r.log, "INFO : Arrow Type = " + std::to_string(c.arrowhead) + " (" +
                                   c.name + ")\n"))
            << r.log;
        if (c.type == TERM_NONE) {
            EXPECT_EQ(record()->nsymbols, 0);
            continue;
        }
        ASSERT_EQ(record()->nsymbols, 1);
        EXPECT_EQ(last_symbol()->type, c.type);
        EXPECT_EQ(last_symbol()->sub_type, c.sub_type);
    }
    // The one table: the weld reader's names and codes are the leader readers'.
    const Pmi_Arrowhead dot = pmi_arrowhead(12), filled_dot = pmi_arrowhead(13);
    EXPECT_EQ(dot.type * 10 + dot.sub_type, 11);
    EXPECT_EQ(filled_dot.type * 10 + filled_dot.sub_type, 33);
    EXPECT_STREQ(pmi_arrowhead(22).name, "?");
}

// The symbol's length is the weld's arrow size preference; NX not giving the preferences
// (said nowhere) leaves it to the text height (3.5 / 2).
TEST_F(Line_Weld, TheArrowSizeIsTheWeldsPreference)
{
    const tag_t t = weld({leader_at(-20, -30, 0, 0, 0, 0)});
    int mpi[NX_DRF_INTEGER_PREFERENCES] = {};
    double mpr[NX_DRF_REAL_PREFERENCES] = {};
    char rs[NX_DRF_SYMBOL_BUFSIZE] = "", ds[NX_DRF_SYMBOL_BUFSIZE] = "";
    ASSERT_EQ(UF_DRF_ask_object_preferences(t, mpi, mpr, rs, ds), 0);
    mpr[DRF_R_ARROW_SIZE] = 4.25;
    ASSERT_EQ(UF_DRF_set_object_preferences(t, mpi, mpr, rs, ds), 0);
    fresh();
    run(t);
    ASSERT_NE(last_symbol(), nullptr);
    EXPECT_DOUBLE_EQ(last_symbol()->length, 4.25);

    fresh();
    ASSERT_EQ(nx_inject_faults("UF_DRF_ask_object_preferences=ifail:947004@1"), 0);
    const Run r = run(t);
    ASSERT_NE(last_symbol(), nullptr);
    EXPECT_DOUBLE_EQ(last_symbol()->length, 1.75);
    EXPECT_FALSE(has(r.log, "UF_DRF_ask_object_preferences")) << r.log;
    EXPECT_EQ(run_status.read_status, RUN_STATUS_OK);
}

// Jogs as NX gives them; a list whose array holds fewer than its size: the error line, no jogs,
// the leader still drawn.
TEST_F(Line_Weld, JogsAndADamagedJogList)
{
    Nx_Leader_Bag jogged = leader_at(-20, -30);
    jogged.jogs = {{1, 2, 2}, {3, 4, 2}};
    Nx_Leader_Bag damaged = jogged;
    damaged.jog_array_size = 1;
    const Run r = run(weld({jogged}));
    EXPECT_TRUE(has(r.log, "INFO : jog pt (1.000000 2.000000 2.000000)\n")) << r.log;
    EXPECT_TRUE(has(r.log, "INFO : jog pt (3.000000 4.000000 2.000000)\n")) << r.log;
    ASSERT_EQ(graphics(), 3);
    expect_end(0, 1, 2);
    expect_end(1, 3, 4);
    expect_end(2, 5, 7);

    for (int size : {1, 0}) {
        SCOPED_TRACE(size);
        fresh();
        damaged.jog_array_size = size;
        const Run d = run(weld({damaged}));
        EXPECT_TRUE(has(d.log, "ERROR: leader jog count error (2 " + std::to_string(size) + ")\n"))
            << d.log;
        EXPECT_FALSE(has(d.log, "INFO : jog pt")) << d.log;
        ASSERT_EQ(graphics(), 1);
        expect_start(0, -20, -30);
        expect_end(0, 5, 7);
        EXPECT_EQ(run_status.read_status, RUN_STATUS_OK);
    }
}

TEST_F(Line_Weld, EveryLeaderIsDrawnInOrder)
{
    const Run r = run(weld({leader_at(-20, -30), leader_at(60, 70)}));
    EXPECT_EQ(occurrences(r.log, "INFO : in get_pmi_leader_data2()\n"), 2) << r.log;
    ASSERT_EQ(graphics(), 2);
    expect_start(0, -20, -30);
    expect_start(1, 60, 70);
}

// ---- exceptions and refused calls

// Wherever NX throws once the builder is made, it is destroyed (never committed), the exception
// line names the weld, what was laid stays and the read says it lost data.
TEST_F(Line_Weld, TheBuilderIsDestroyedOnEveryWayOut)
{
    const char* faults[] = {
        "NXOpen::Annotations::LineWeldBuilder::Origin",
        "NXOpen::Annotations::SelectTaggedObject::GetValue",
        "NXOpen::Annotations::PmiBagBuilder::Style",
        "NXOpen::Annotations::PmiBagBuilder::Leader",
        "NXOpen::Annotations::LeaderDataList::Length",
    };
    for (const char* f : faults) {
        SCOPED_TRACE(f);
        fresh();
        const tag_t t = weld({leader_at(-20, -30)});
        ASSERT_EQ(nx_inject_faults((std::string(f) + "=ifail:947002@1").c_str()), 0);
        nx_journal_clear();
        const Run r = run(t);
        nx_clear_faults();
        EXPECT_EQ(r.result, 0);
        const std::string head = "ERROR : Exception thrown in 'get_weld_data' for tag " +
                                 std::to_string(t) + " Message : ";
        EXPECT_EQ(r.out.rfind(head, 0), 0u) << r.out;
        EXPECT_TRUE(has(r.out, " Code : 947002\n")) << r.out;
        EXPECT_EQ(graphics(), 0);
        const std::string journal = nx_journal_text();
        EXPECT_TRUE(has(journal, "NXOpen::Builder::Destroy")) << journal;
        EXPECT_FALSE(has(journal, "NXOpen::Builder::Commit")) << journal;
        EXPECT_TRUE(has(journal, "NXOpen::NXException::AssertErrorCode")) << journal;
        EXPECT_EQ(run_status.read_status, RUN_STATUS_FAILED);
        run_status.read_status = RUN_STATUS_OK;
    }
}

// An object that is no line weld gets no builder: the exception line, nothing destroyed.
TEST_F(Line_Weld, ALabelNotMarkedWeldIsReported)
{
    const tag_t plain = label({leader_at(-20, -30)});
    nx_journal_clear();
    const Run r = run(plain);
    EXPECT_EQ(r.result, 0);
    EXPECT_TRUE(has(r.out, "ERROR : Exception thrown in 'get_weld_data' for tag " +
                               std::to_string(plain) + " Message : "))
        << r.out;
    EXPECT_EQ(graphics(), 0);
    EXPECT_EQ(record()->text[0]->stxt[0]->params.colour, 0) << "no lettering laid";
    EXPECT_FALSE(has(nx_journal_text(), "NXOpen::Builder::Destroy"));
    EXPECT_EQ(run_status.read_status, RUN_STATUS_FAILED);
}

// A leader's exception ends that leader only: the line (spelt "thown") with the leader's
// address, the next leader drawn, the builder still destroyed.
TEST_F(Line_Weld, ALeadersExceptionLosesThatLeaderOnly)
{
    const tag_t t = weld({leader_at(-20, -30), leader_at(60, 70)});
    ASSERT_EQ(nx_inject_faults("NXOpen::Annotations::LeaderData::StubSize=ifail:947002@1"), 0);
    nx_journal_clear();
    const Run r = run(t);
    EXPECT_EQ(r.result, 0);
    EXPECT_EQ(r.out.rfind("ERROR : Exception thown in 'get_pmi_leader_data2' for tag 0x", 0), 0u)
        << r.out;
    EXPECT_TRUE(has(r.out, " Code : 947002\n")) << r.out;
    EXPECT_FALSE(has(r.out, "get_weld_data")) << r.out;
    ASSERT_EQ(graphics(), 1);
    expect_start(0, 60, 70);
    EXPECT_TRUE(has(nx_journal_text(), "NXOpen::Builder::Destroy"));
    EXPECT_EQ(run_status.read_status, RUN_STATUS_FAILED);

    // What asserting the exception's code throws stays inside too: one line, both read.
    fresh();
    nx_clear_faults();
    ASSERT_EQ(nx_inject_faults("NXOpen::Annotations::LeaderData::StubSize=ifail:947002@1;"
                               "NXOpen::NXException::AssertErrorCode=ifail:947003@1"),
              0);
    const Run again = run(t);
    EXPECT_EQ(occurrences(again.out, "ERROR : "), 1) << again.out;
    EXPECT_EQ(graphics(), 1);
}

// A leader the builder cannot draw whole (memory) is data lost: the read says so.
TEST_F(Line_Weld, ALeaderNotDrawnWholeSetsTheReadStatus)
{
    const tag_t t = weld({leader_at(-20, -30)});
    gco_fail_allocations_after(0);
    const Run r = run(t);
    gco_fail_allocations_after(-1);
    EXPECT_EQ(r.result, 0);
    EXPECT_TRUE(has(r.log, "ERROR : no memory for all the leader graphics of gco id " +
                               std::to_string(id_) + "\n"))
        << r.log;
    EXPECT_EQ(run_status.read_status, RUN_STATUS_FAILED);
}

TEST_F(Line_Weld, RefusedCallsAreSaidAndReadNothing)
{
    const tag_t t = weld({leader_at(-20, -30)});
    std::string log =
        messages([&] { EXPECT_EQ(get_weld_data(t, record(), model_.slots(), nullptr), 0); });
    EXPECT_TRUE(has(log, "ERROR : get_weld_data: no entity index - NX tag " + std::to_string(t) +
                             " not read\n"))
        << log;
    EXPECT_EQ(run_status.read_status, RUN_STATUS_FAILED);
    run_status.read_status = RUN_STATUS_OK;

    counter_ = id_;
    log = messages([&] { EXPECT_EQ(get_weld_data(t, nullptr, model_.slots(), &counter_), 0); });
    EXPECT_TRUE(has(log, "ERROR : get_weld_data: no record - NX tag ")) << log;
    EXPECT_EQ(run_status.read_status, RUN_STATUS_FAILED);
    run_status.read_status = RUN_STATUS_OK;

    const double origin[3] = {5, 7, 2};
    log = messages([&] {
        EXPECT_EQ(
            get_pmi_leader_data2(nullptr, record(), t, origin, model_.slots(), id_, &counter_), -1);
    });
    EXPECT_TRUE(has(log, "ERROR : get_pmi_leader_data2 - no leader, record or slots")) << log;
    EXPECT_EQ(run_status.read_status, RUN_STATUS_FAILED);
    EXPECT_EQ(graphics(), 0);
    run_status.read_status = RUN_STATUS_OK;

    // A record without text (the weld reader itself does not hand one on): the weld's origin as
    // it is, and nothing the builder could draw against, which the read says.
    GCO_Dimension2* bare = create_dimension2(0);
    bare->dim_type = DIM2_WELD;
    NXOpen::Annotations::LeaderData* leader = weld_leader(t);
    EXPECT_EQ(get_pmi_leader_data2(leader, bare, t, origin, model_.slots(), id_, &counter_), 0);
    EXPECT_EQ(bare->ngraphics, 0);
    EXPECT_EQ(run_status.read_status, RUN_STATUS_FAILED);
    free_dimension2(&bare);
}

// The leader reader alone, with the weld's origin handed in.
TEST_F(Line_Weld, OneLeaderReadAlone)
{
    const tag_t t = weld({leader_at(-20, -30, 2, 1)});
    NXOpen::Annotations::LeaderData* leader = weld_leader(t);
    const double origin[3] = {1, 2, 2};
    int cur = id_;
    const std::string log = messages([&] {
        EXPECT_EQ(get_pmi_leader_data2(leader, record(), t, origin, model_.slots(), id_, &cur), 0);
    });
    EXPECT_EQ(cur, id_) << "no slot taken for a leader in the plane";
    ASSERT_EQ(graphics(), 2) << log;
    expect_end(0, 3, 2);
    expect_end(1, 1, 2);
    EXPECT_EQ(run_status.read_status, RUN_STATUS_OK);
}

} // namespace

// One NX leader into leader graphics: where it meets the text (the box's left or right edge
// middle, the text origin for a roughness symbol or without a box, a recomputed box with
// calc_dim_extents), the stub side NX gives or check_stub's, flag and datum snaps, the leader
// kinds and termination symbols of NX's types, jogs and a damaged jog list, the symbol length,
// the datum target variant (its circle box, side rule, longer stub, cross), exceptions and
// refused calls.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

#include "addin/options/addin_settings.h"
#include "nx/read/pmi/leaders/leader_data.h"
#include "nx/read/reader_environment.h"
#include "nx/write/drafting/drf_indices.h"
#include "platform/nx/nx_uf_drafting_objects.h"
#include "platform/nx/nx_uf_sket_reading.h"
#include "tests/nx/read/pmi/leaders/leader_fixture.h"

using leader_test::leader_at;
using reader_filter_test::has;

namespace {

constexpr double EPS = 1e-9;

class Leader_Data : public leader_test::Leader_Test {
protected:
    // get_pmi_leader_data on leader k of the label: what it wrote.
    std::string read(tag_t label, int k = 0, int* answer = nullptr)
    {
        NXOpen::Annotations::LeaderData* leader = leader_of(label, k);
        int cur = id_, result = -2;
        const std::string log =
            messages([&] { result = get_pmi_leader_data(leader, model_.slots(), id_, &cur); });
        if (answer != nullptr) *answer = result;
        EXPECT_EQ(cur, id_) << "no slot taken for a leader in the plane";
        return log;
    }
    std::string read3(tag_t label, bool draw_x, double id_symbol_size, int k = 0)
    {
        NXOpen::Annotations::LeaderData* leader = leader_of(label, k);
        int cur = id_;
        return messages([&] {
            EXPECT_EQ(
                get_pmi_leader_data3(leader, model_.slots(), id_, &cur, draw_x, id_symbol_size), 0);
        });
    }
    void expect_end(int k, double x, double y)
    {
        EXPECT_NEAR(line(k).end.x, x, EPS);
        EXPECT_NEAR(line(k).end.y, y, EPS);
    }
};

// ---- the attach point

TEST_F(Leader_Data, TheLeaderMeetsTheBoxEdgeOfItsStubSideOrTheTextOrigin)
{
    struct Case {
        int dim_type;
        bool box;
        int side;
        double x, y; // where the leader ends (no stub)
        const char* trace;
    } cases[] = {
        {DIM2_TEXT, true, 0, 10, 23, "INFO : Stub size = 0.000000  from LEFT\n"},
        {DIM2_TEXT, true, 1, 30, 23, "INFO : Stub size = 0.000000  from RIGHT\n"},
        // A side NX does not name: neither edge is chosen for it, nor is a side traced.
        {DIM2_TEXT, true, 2, 10, 23, "INFO : Stub size = 0.000000 \n"},
        {DIM2_KIND_ROUGHNESS, true, 0, 5, 7, " from LEFT\n"},
        {DIM2_KIND_ROUGHNESS, true, 1, 5, 7, " from RIGHT\n"},
        {DIM2_TEXT, false, 1, 5, 7, " from RIGHT\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.dim_type << " box " << c.box << " side " << c.side);
        fresh_record(c.dim_type);
        if (c.box) set_box();
        const tag_t l = label({leader_at(0, 0, 0, c.side)});
        const int before = graphics();
        int answer = -2;
        const std::string log = read(l, 0, &answer);
        EXPECT_EQ(answer, 0);
        ASSERT_EQ(graphics(), before + 1) << "the leader alone";
        EXPECT_EQ(graphic(before).type, DIM2_ROLE_LEADER);
        EXPECT_NEAR(line(before).start.x, 0, EPS);
        EXPECT_NEAR(line(before).start.y, 0, EPS);
        expect_end(before, c.x, c.y);
        EXPECT_TRUE(has(log, "INFO : Arrow location 0.000000 0.000000 2.000000\n")) << log;
        EXPECT_TRUE(has(log, c.trace)) << log;
    }
}

// With check_stub the stub goes on the arrow's side of the box's centre (the centre itself is
// left); without it NX's side stands whatever the arrow. The stub of 2 runs from the leader's end
// S to the edge: S = attach -2 on the left, +2 on the right.
TEST_F(Leader_Data, CheckStubPutsTheStubOnTheArrowsSideOfTheBoxCentre)
{
    struct Case {
        int check_stub;
        double arrow_x;
        int side;
        double s_x, e_x; // the stub line, at y 23
        const char* trace;
    } cases[] = {
        {0, 40, 0, 8, 10, nullptr},
        {0, 0, 1, 32, 30, nullptr},
        {1, 40, 0, 32, 30,
         "INFO : StubSide is LEFT but arrow pt to the right of origin - switch to RIGHT\n"},
        {1, 20, 1, 8, 10,
         "INFO : StubSide is RIGHT but arrow pt to the left of origin - switch to LEFT\n"},
        {1, 20.001, 1, 32, 30, nullptr},
        {1, 0, 0, 8, 10, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "check_stub " << c.check_stub << " x " << c.arrow_x);
        fresh_record();
        set_box();
        addin_options.view.check_stub = c.check_stub;
        const std::string log = read(label({leader_at(c.arrow_x, 50, 2, c.side)}));
        ASSERT_EQ(graphics(), 2) << "leader and stub";
        expect_end(0, c.s_x, 23);
        EXPECT_NEAR(line(1).start.x, c.s_x, EPS);
        expect_end(1, c.e_x, 23);
        EXPECT_EQ(has(log, "INFO : StubSide is"), c.trace != nullptr) << log;
        if (c.trace != nullptr) {
            EXPECT_TRUE(has(log, c.trace)) << log;
        }
    }
    // A side NX does not name is handed on as it is: drawn on the right of the left edge.
    fresh_record();
    set_box();
    addin_options.view.check_stub = 0;
    read(label({leader_at(0, 50, 2, 2)}));
    ASSERT_EQ(graphics(), 2);
    EXPECT_NEAR(line(1).start.x, 12, EPS);
    expect_end(1, 10, 23);
    // Without a box nothing is checked: the stub starts at the text origin.
    fresh_record();
    addin_options.view.check_stub = 1;
    read(label({leader_at(40, 50, 2, 0)}));
    ASSERT_EQ(graphics(), 2);
    expect_end(1, 5, 7);
    EXPECT_NEAR(line(1).start.x, 3, EPS);
}

// A flag leader snaps to the first box edge its arrow lies within 0.01 of: x before y, the
// left edge before the right; a datum leader to the edge its arrow lies beyond.
TEST_F(Leader_Data, FlagAndDatumLeadersSnapToTheBoxEdgeOfTheArrow)
{
    constexpr int FLAG = 3, DATUM = 4;
    struct Case {
        int terminator;
        double ax, ay;
        int side;
        double x, y;
        const char* trace;
    } cases[] = {
        {FLAG, 10.005, 20.005, 1, 10, 23, nullptr}, // near xmin and ymin: x only
        {FLAG, 29.995, 40, 0, 30, 23, nullptr},
        {FLAG, 15, 19.992, 0, 10, 20, nullptr},
        {FLAG, 15, 26.009, 1, 30, 26, nullptr},
        {FLAG, 15, 40, 1, 30, 23, "INFO : Leader flag type but unable to determine orientation\n"},
        {FLAG, 10.0101, 40, 0, 10, 23, "INFO : Leader flag type but unable"},
        {DATUM, 0, 23, 1, 10, 23, nullptr},
        {DATUM, 40, 0, 0, 30, 23, nullptr},
        {DATUM, 20, 0, 0, 20, 20, nullptr},
        {DATUM, 20, 40, 1, 20, 26, nullptr},
        {DATUM, 15, 22, 1, 30, 23,
         "INFO : Leader datum type but unable to determine orientation\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.terminator << " at " << c.ax << ", " << c.ay);
        fresh_record();
        set_box();
        const std::string log = read(label({leader_at(c.ax, c.ay, 0, c.side, c.terminator)}));
        ASSERT_EQ(graphics(), 1);
        expect_end(0, c.x, c.y);
        EXPECT_EQ(has(log, "but unable to determine orientation"), c.trace != nullptr) << log;
        if (c.trace != nullptr) {
            EXPECT_TRUE(has(log, c.trace)) << log;
        }
    }
    // Without a box neither snaps, nor is anything traced.
    for (int terminator : {FLAG, DATUM}) {
        fresh_record();
        const std::string log = read(label({leader_at(5.005, 40, 0, 0, terminator)}));
        expect_end(0, 5, 7);
        EXPECT_FALSE(has(log, "unable to determine")) << log;
    }
}

// NX's terminator types as leader kinds: the stub (2 long) of a plain leader, none for a leader
// without stub on a datum target nor for a datum, the all-around circle (r = 3.5 / 3).
TEST_F(Leader_Data, TerminatorTypesGiveTheLeaderKinds)
{
    struct Case {
        int terminator;
        int dim_type;
        const char* trace;
        int graphics; // leader, stub, circle
        bool circle;
    } cases[] = {
        {0, DIM2_TEXT, "INFO : Leader Type = 0 (Plain)\n", 2, false},
        {1, DIM2_TEXT, "INFO : Leader Type = 1 (AllAround)\n", 3, true},
        {2, DIM2_TEXT, "INFO : Leader Type = 2 (Plain)\n", 2, false},
        {2, DIM2_DATUM_TARGET, "INFO : Leader Type = 2 (PlainNoStub)\n", 1, false},
        {3, DIM2_TEXT, "INFO : Leader Type = 3 (FlagType)\n", 2, false},
        {4, DIM2_TEXT, "INFO : Leader Type = 4 (DatumType)\n", 1, false},
        {7, DIM2_TEXT, "INFO : Leader Type = 7 (?)\n", 2, false},
        {-1, DIM2_TEXT, "INFO : Leader Type = -1 (?)\n", 2, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.trace);
        fresh_record(c.dim_type);
        const std::string log = read(label({leader_at(0, 0, 2, 0, c.terminator)}));
        EXPECT_TRUE(has(log, c.trace)) << log;
        ASSERT_EQ(graphics(), c.graphics);
        if (c.circle) {
            EXPECT_EQ(graphic(2).sub_type, DIM2_GEOM_ARC);
            EXPECT_NEAR(graphic(2).dim_graphics.dim_arc.radius, 3.5 / 3, EPS);
        }
    }
}

// Every arrowhead NX gives, and one it does not, as the symbol at the leader's arrow end.
TEST_F(Leader_Data, ArrowheadsGiveTheTerminationSymbols)
{
    struct Case {
        int arrowhead;
        const char* name;
        int type, sub_type; // TERM_NONE: no symbol
    } cases[] = {
        {0, "ClosedArrow", TERM_ARROW, TERM_CLOSED},
        {1, "ClosedSolidArrow", TERM_ARROW, TERM_CLOSED},
        {2, "OpenArrow", TERM_ARROW, TERM_OPEN},
        {3, "FilledArrow", TERM_ARROW, TERM_FILLED},
        {4, "ClosedDoubleArrow", TERM_DOUBLE_ARROW, TERM_CLOSED},
        {5, "ClosedDoubleSolidArrow", TERM_DOUBLE_ARROW, TERM_CLOSED},
        {6, "OpenDoubleArrow", TERM_DOUBLE_ARROW, TERM_OPEN},
        {7, "FilledDoubleArrow", TERM_DOUBLE_ARROW, TERM_FILLED},
        {8, "NoArrow", TERM_NONE, 0},
        {9, "OriginSymbolArrow", TERM_ARROW, TERM_OPEN},
        {10, "CrossArrow", TERM_CROSS, TERM_VARIANT_NONE},
        {11, "IntegralArrow", TERM_INTEGRAL, TERM_OPEN},
        {12, "DotArrow", TERM_ARROW, TERM_OPEN}, // an open arrow, not a dot
        {13, "FilledDot", TERM_DOT, TERM_FILLED},
        {14, "Square", TERM_SQUARE, TERM_OPEN},
        {15, "FilledSquare", TERM_SQUARE, TERM_FILLED},
        {16, "UnfilledDatumArrow", TERM_TRIANGLE, TERM_OPEN},
        {17, "FilledDatumArrow", TERM_TRIANGLE, TERM_FILLED},
        {18, "TopOpenArrow", TERM_UPPER_HALF_ARROW, TERM_OPEN},
        {19, "BottomOpenArrow", TERM_LOWER_HALF_ARROW, TERM_OPEN},
        {20, "TopFilledArrow", TERM_UPPER_HALF_ARROW, TERM_FILLED},
        {21, "BottomFilledArrow", TERM_LOWER_HALF_ARROW, TERM_FILLED},
        {22, "?", TERM_ARROW, TERM_OPEN},
        {-3, "?", TERM_ARROW, TERM_OPEN},
    };
    std::vector<Nx_Leader_Bag> leaders;
    for (const Case& c : cases) leaders.push_back(leader_at(0, 0, 0, 0, 0, c.arrowhead));
    const tag_t l = label(leaders);
    for (size_t k = 0; k < std::size(cases); ++k) {
        const Case& c = cases[k];
        SCOPED_TRACE(c.name);
        const int symbols = record()->nsymbols;
        const std::string log = read(l, static_cast<int>(k));
        EXPECT_TRUE(
            has(log, "INFO : Arrow Type = " + std::to_string(c.arrowhead) + " (" + c.name + ")\n"))
            << log;
        if (c.type == TERM_NONE) {
            EXPECT_EQ(record()->nsymbols, symbols);
            continue;
        }
        ASSERT_EQ(record()->nsymbols, symbols + 1);
        EXPECT_EQ(last_symbol()->type, c.type);
        EXPECT_EQ(last_symbol()->sub_type, c.sub_type);
    }
}

// The symbol's length: the annotation's arrow size preference, else (he_id 0, or preferences NX
// will not give) half the text height.
TEST_F(Leader_Data, TheSymbolLengthIsTheAnnotationsArrowSize)
{
    const tag_t l = label({leader_at(0, 0, 0, 0, 0, 0)});
    int mpi[NX_DRF_INTEGER_PREFERENCES] = {};
    double mpr[NX_DRF_REAL_PREFERENCES] = {};
    char r[NX_DRF_SYMBOL_BUFSIZE] = "", d[NX_DRF_SYMBOL_BUFSIZE] = "";
    ASSERT_EQ(UF_DRF_ask_object_preferences(l, mpi, mpr, r, d), 0);
    mpr[DRF_R_ARROW_SIZE] = 4.25;
    ASSERT_EQ(UF_DRF_set_object_preferences(l, mpi, mpr, r, d), 0);
    read(l);
    ASSERT_NE(last_symbol(), nullptr);
    EXPECT_DOUBLE_EQ(last_symbol()->length, 1.75) << "he_id 0: no preferences asked";

    model_.slot(id_).he_id = static_cast<int>(l);
    read(l);
    EXPECT_DOUBLE_EQ(last_symbol()->length, 4.25);

    ASSERT_EQ(nx_inject_faults("UF_DRF_ask_object_preferences=ifail:947004@1"), 0);
    read(l);
    EXPECT_DOUBLE_EQ(last_symbol()->length, 1.75);
}

// With calc_dim_extents the box is recomputed from the record's text strokes first.
TEST_F(Leader_Data, CalcDimExtentsRecomputesTheBoxFromTheTextStrokes)
{
    for (int calc : {0, 1}) {
        SCOPED_TRACE(calc);
        fresh_record();
        set_box();
        add_render_line(0, 0, 8, 0);
        add_render_line(8, 0, 8, 4);
        addin_options.view.calc_dim_extents = calc;
        read(label({leader_at(-20, 0)}));
        ASSERT_EQ(graphics(), 3);
        if (calc == 0)
            expect_end(2, 10, 23);
        else
            expect_end(2, 0, 2);
        double box[8];
        ASSERT_EQ(get_dim_extents_attribute(model_.slot(id_).attributes, box), 1);
        EXPECT_DOUBLE_EQ(box[2], calc == 0 ? 30 : 8);
    }
    // The datum target reader too, when no circle gives the box.
    fresh_record(DIM2_DATUM_TARGET);
    set_box();
    add_render_line(0, 0, 8, 4);
    addin_options.view.calc_dim_extents = 1;
    read3(label({leader_at(-20, 0)}), false, 0);
    ASSERT_EQ(graphics(), 2);
    expect_end(1, 0, 2);
}

// Jogs: the leader ends at the first (plane coordinates), the jog lines follow; a list whose
// array does not hold its size of them is reported and the leader drawn without jogs.
TEST_F(Leader_Data, JogsAndADamagedJogList)
{
    Nx_Leader_Bag jogged = leader_at(0, 0);
    jogged.jogs = {{1, 2, 2}, {3, 4, 2}};
    Nx_Leader_Bag damaged = jogged;
    damaged.jog_array_size = 1;
    const tag_t l = label({jogged, damaged});
    const std::string log = read(l, 0);
    EXPECT_TRUE(has(log, "INFO : jog pt (1.000000 2.000000 2.000000)\n")) << log;
    EXPECT_TRUE(has(log, "INFO : jog pt (3.000000 4.000000 2.000000)\n")) << log;
    ASSERT_EQ(graphics(), 3);
    expect_end(0, 1, 2);
    expect_end(1, 3, 4);
    expect_end(2, 5, 7);

    const std::string damaged_log = read(l, 1);
    EXPECT_TRUE(has(damaged_log, "ERROR: leader jog count error (2 1)\n")) << damaged_log;
    EXPECT_FALSE(has(damaged_log, "INFO : jog pt")) << damaged_log;
    ASSERT_EQ(graphics(), 4);
    expect_end(3, 5, 7);
}

// ---- the datum target variant

class Datum_Target_Leader : public Leader_Data {
protected:
    void add_render_arc(double cx, double cy, double r, int role = DIM2_ROLE_RENDER_TEXT)
    {
        GCO_Dim2_Graphics* g = quillon_test::arc_of(cx, cy, r, 0, 2 * std::numbers::pi);
        g->type = role;
        quillon_test::add_graphics(record(), g);
    }
    // The symbol circle at (50, 60), r 5, between render arcs no wider than the text and after a
    // wider arc of another role: its box [45, 55] x [55, 65].
    void circle()
    {
        add_render_arc(0, 0, 1);
        add_render_arc(50, 60, 5);
        add_render_arc(0, 0, leader_test::TEXT_HEIGHT);
        add_render_arc(0, 0, 10, DIM2_ROLE_DIMENSION);
    }
};

TEST_F(Datum_Target_Leader, ItsCircleIsItsBoxAndItsStubSideTheArrowsSideOfTheLeftEdge)
{
    struct Case {
        int dim_type;
        bool circle;
        double ax, ay;
        int side;
        double s_x, e_x, y; // the stub line
    } cases[] = {
        {DIM2_DATUM_TARGET, true, 40, 60, 1, 42, 45, 60},
        {DIM2_DATUM_TARGET, true, 46, 60, 0, 58, 55, 60},
        {DIM2_KIND_BALLOON, true, 46, 60, 0, 58, 55, 60},
        // Without a circle wider than the text, or on another kind: the attribute's box.
        {DIM2_DATUM_TARGET, false, 11, 0, 0, 33, 30, 23},
        {DIM2_TEXT, true, 11, 0, 0, 33, 30, 23},
        {DIM2_TEXT, true, 10, 0, 1, 7, 10, 23},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.dim_type << " circle " << c.circle << " x " << c.ax);
        fresh_record(c.dim_type);
        set_box();
        if (c.circle) circle();
        const int before = graphics();
        const std::string log = read3(label({leader_at(c.ax, c.ay, 2, c.side)}), false, 4);
        EXPECT_TRUE(has(log, "INFO : in get_pmi_datum_target_leader_data()\n")) << log;
        EXPECT_TRUE(has(log, "INFO : Stub size (adj) = 3.000000 ")) << log;
        ASSERT_EQ(graphics(), before + 2);
        EXPECT_NEAR(line(before + 1).start.x, c.s_x, EPS);
        expect_end(before + 1, c.e_x, c.y);
        expect_end(before, c.s_x, c.y);
    }
    // check_stub does not matter to it; without a box NX's side stands.
    fresh_record(DIM2_DATUM_TARGET);
    addin_options.view.check_stub = 1;
    read3(label({leader_at(80, 0, 2, 0)}), false, 4);
    ASSERT_EQ(graphics(), 2);
    expect_end(1, 5, 7);
    EXPECT_NEAR(line(1).start.x, 2, EPS);
}

// Its kinds: no datum kind; a leader without stub gets no stub and no quarter of the symbol size.
TEST_F(Datum_Target_Leader, ItsKindsAndStubs)
{
    struct Case {
        int terminator;
        const char* trace;
        int graphics;
        bool adjusted;
    } cases[] = {
        {2, "INFO : Leader Type = 2 (PlainNoStub)\n", 1, false},
        {4, "INFO : Leader Type = 4 (?)\n", 2, true},
        {0, "INFO : Leader Type = 0 (Plain)\n", 2, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.trace);
        fresh_record(DIM2_DATUM_TARGET);
        const std::string log = read3(label({leader_at(0, 0, 2, 0, c.terminator)}), false, 4);
        EXPECT_TRUE(has(log, c.trace)) << log;
        EXPECT_EQ(has(log, "Stub size (adj)"), c.adjusted) << log;
        ASSERT_EQ(graphics(), c.graphics);
        if (c.graphics == 2) {
            EXPECT_NEAR(line(1).end.x - line(1).start.x, 3, EPS);
        }
    }
}

// No arrowhead with DrawX is a cross of the draft aid text size's length; without DrawX none.
TEST_F(Datum_Target_Leader, NoArrowheadWithDrawXIsACross)
{
    const tag_t l = label({leader_at(0, 0, 0, 0, 0, 8)});
    int mpi[NX_DRF_INTEGER_PREFERENCES] = {};
    double mpr[NX_DRF_REAL_PREFERENCES] = {};
    char r[NX_DRF_SYMBOL_BUFSIZE] = "", d[NX_DRF_SYMBOL_BUFSIZE] = "";
    ASSERT_EQ(UF_DRF_ask_object_preferences(l, mpi, mpr, r, d), 0);
    mpr[DRF_R_ARROW_SIZE] = 4.25;
    mpr[DRF_R_DRAFT_AID_TEXT_SIZE] = 6.5;
    ASSERT_EQ(UF_DRF_set_object_preferences(l, mpi, mpr, r, d), 0);
    model_.slot(id_).he_id = static_cast<int>(l);

    std::string log = read3(l, false, 0);
    EXPECT_TRUE(has(log, "INFO : Arrow Type = 8 (NoArrow)\n")) << log;
    EXPECT_EQ(record()->nsymbols, 0);

    log = read3(l, true, 0);
    EXPECT_TRUE(has(log, "INFO : Arrow Type = 8 (X-Arrow)\n")) << log;
    ASSERT_EQ(record()->nsymbols, 1);
    EXPECT_EQ(last_symbol()->type, TERM_CROSS);
    EXPECT_EQ(last_symbol()->sub_type, TERM_VARIANT_NONE);
    EXPECT_DOUBLE_EQ(last_symbol()->length, 6.5);

    // Without the annotation's preferences the cross is half the text height.
    model_.slot(id_).he_id = 0;
    read3(l, true, 0);
    EXPECT_DOUBLE_EQ(last_symbol()->length, 1.75);
    // get_pmi_leader_data draws no cross for it.
    read(l);
    EXPECT_EQ(record()->nsymbols, 2);
}

// ---- failures

// An NX exception ends the read with its line on standard output (the leader's address), the
// graphics drawn before it kept; another exception its own line; the answer stays 0.
TEST_F(Leader_Data, ExceptionsAreWrittenAndTheReadEnds)
{
    struct Case {
        const char* fault;
        bool data3;
        std::string line; // after the text, for an NX exception: " Message : ..."
        const char* text;
    } cases[] = {
        {"NXOpen::Annotations::LeaderData::StubSize=text:947004/bad stub@1", false,
         " Message : bad stub Code : 947004\n",
         "ERROR : Exception thown in 'get_pmi_leader_data' for tag "},
        {"NXOpen::Annotations::LeaderData::StubSize=text:947004/bad stub@1", true,
         " Message : bad stub Code : 947004\n",
         "ERROR : Exception thrown in 'get_pmi_leader_data3' for tag "},
        {"NXOpen::Annotations::LeaderData::Jogs=text:not NX@1", false, "",
         "ERROR : Unknown Exception thown for PMI leader "},
        {"NXOpen::Annotations::LeaderData::Jogs=text:not NX@1", true, "",
         "ERROR : Unknown Exception thrown for PMI Leader3 "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fault);
        fresh_record();
        const tag_t l = label({leader_at(0, 0)});
        NXOpen::Annotations::LeaderData* leader = leader_of(l);
        ASSERT_EQ(nx_inject_faults(c.fault), 0);
        nx_reader_environment.routine_tracing = true;
        int cur = id_, answer = -2;
        std::string log;
        const std::string out = quillon_test::stdout_of([&] {
            log = messages([&] {
                answer = c.data3 ? get_pmi_leader_data3(leader, model_.slots(), id_, &cur, false, 0)
                                 : get_pmi_leader_data(leader, model_.slots(), id_, &cur);
            });
        });
        EXPECT_EQ(answer, 0);
        std::ostringstream address;
        address << static_cast<const void*>(leader);
        EXPECT_EQ(out, c.text + (c.line.empty() ? std::string() : address.str() + c.line)) << out;
        EXPECT_EQ(graphics(), 0);
        const std::string name = c.data3 ? "get_pmi_leader_data3" : "get_pmi_leader_data";
        EXPECT_TRUE(has(log, "DEBG : Begin " + name + "\n")) << log;
        EXPECT_TRUE(has(log, "DEBG : End " + name + " [0]\n")) << log;
        ASSERT_EQ(nx_inject_faults(""), 0);
    }
}

// A null leader, or a slot without a dimension2 text, draws nothing: -1 and an error line.
TEST_F(Leader_Data, NoLeaderOrNoTextIsRefused)
{
    const tag_t l = label({leader_at(0, 0)});
    NXOpen::Annotations::LeaderData* leader = leader_of(l);
    int cur = id_;
    std::string log = messages([&] {
        EXPECT_EQ(get_pmi_leader_data(nullptr, model_.slots(), id_, &cur), -1);
        EXPECT_EQ(get_pmi_leader_data3(nullptr, model_.slots(), id_, &cur, false, 0), -1);
    });
    EXPECT_TRUE(has(log, "ERROR : get_pmi_leader_data - no leader, or no dimension2 text in slot"))
        << log;
    EXPECT_TRUE(has(log, "ERROR : get_pmi_leader_data3 - no leader")) << log;
    GCO_Data& slot = model_.slot(id_);
    free_dimension2(reinterpret_cast<GCO_Dimension2**>(&slot.entity));
    slot.entity = create_dimension2(0);
    GCO_Dimension2* d = record();
    log = messages([&] { EXPECT_EQ(get_pmi_leader_data(leader, model_.slots(), id_, &cur), -1); });
    EXPECT_TRUE(has(log, "no dimension2 text in slot " + std::to_string(id_))) << log;
    EXPECT_EQ(d->ngraphics, 0);
    EXPECT_EQ(get_pmi_leader_data(leader, nullptr, id_, &cur), -1);
}

} // namespace

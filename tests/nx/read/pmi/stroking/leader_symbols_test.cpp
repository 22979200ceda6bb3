// Leaders of stroked labels from NX's leader information: leader lines in arrowhead 1's style, the
// all-around circle at the joint (preference 34, or a frame's all-around leader), which leaders
// are drawn, symbols attached to the nearest line end (lines along the symbol first, the reach
// in millimetres, every symbol kind), a symbol found twice, the datum feature frame check, and
// memory running out.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "addin/options/addin_settings.h"
#include "gco/store/drafting_records.h"
#include "gco/store/tables/drafting_codes.h"
#include "nx/read/display_props.h"
#include "nx/read/pmi/stroking/leader_symbols.h"
#include "nx/read/pmi/stroking/view_orientation.h"
#include "nx/read/reader_environment.h"
#include "nx/read/reader_state.h"
#include "nx/write/drafting/drf_indices.h"
#include "platform/nx/nx_session.h"
#include "platform/nx/nx_types.h"
#include "platform/nx/nx_uf_drafting_objects.h"
#include "platform/nx/nx_uf_labels.h"
#include "tests/nx/read/pmi/leaders/leader_fixture.h"
#include "tests/support/store/store_allocations.h"

using leader_test::leader_at;
using reader_filter_test::has;
using reader_filter_test::occurrences;
using reader_filter_test::Reader_Filter_Test;

namespace {

namespace A = NXOpen::Annotations;

constexpr double kEps = 1e-9;
constexpr int kGreen = 0x00FF00;
constexpr int kTextColour = 0x123456;
// Preferences counted from 0: the all-around symbol, arrowhead 1's colour, font, density.
constexpr int kAllAround = 34, kHead1 = 53;

struct Pt {
    double x, y;
};
struct Seg {
    Pt a, b;
};

class Leader_Symbols : public leader_test::Leader_Test {
protected:
    void SetUp() override
    {
        Leader_Test::SetUp();
        const double green[3] = {0, 1, 0};
        ASSERT_EQ(UF_DISP_set_color(3, NX_COLOR_MODEL_RGB, "Green", green), 0);
        ASSERT_EQ(ug_colour_to_rgb(3), kGreen);
        mpi_[kHead1] = 3;
        mpi_[kHead1 + 1] = 2;
        mpi_[kHead1 + 2] = 5;
        record()->text[0]->stxt[0]->params.colour = kTextColour;
        part_units_factor = 1.0;
    }

    // A leader of one-line segments.
    void leader(const std::vector<Seg>& segs, int type = 0)
    {
        auto& values = values_.emplace_back();
        for (const Seg& s : segs) values.insert(values.end(), {s.a.x, s.a.y, 0, s.b.x, s.b.y, 0});
        leaders_.push_back({type, static_cast<int>(segs.size()), nullptr});
    }
    // The stage on the leaders given; the log it wrote.
    std::string stage(tag_t tag = NULL_TAG, std::vector<Stroked_Leader_Symbol> symbols = {},
                      int* answer = nullptr)
    {
        segments_.clear();
        segments_.resize(leaders_.size());
        for (size_t i = 0; i < leaders_.size(); ++i) {
            for (int s = 0; s < leaders_[i].nsegments; ++s)
                segments_[i].push_back({1, values_[i].data() + 6 * s});
            leaders_[i].segments = segments_[i].data();
        }
        symbols_ = std::move(symbols);
        Label_Leader_Input in;
        in.tag = tag;
        in.nleaders = static_cast<int>(leaders_.size());
        in.leaders = leaders_.data();
        in.nsymbols = static_cast<int>(symbols_.size());
        in.symbols = symbols_.empty() ? nullptr : symbols_.data();
        in.mpi = mpi_;
        int rc = -2;
        const std::string log = messages([&] { rc = add_label_leaders_to_dim2(record(), in, {}); });
        if (answer != nullptr) *answer = rc;
        EXPECT_EQ(rc, 0);
        return log;
    }
    void add_leader_line(double x0, double y0, double x1, double y1)
    {
        quillon_test::add_graphics(record(),
                                   quillon_test::line_of(x0, y0, x1, y1, DIM2_ROLE_LEADER));
    }
    int attach(double x, double y, int type = 1, int filled = 1, double angle = 0, double size = 1)
    {
        const double p[3] = {x, y, 0};
        return attach_leader_symbol_to_dim2(record(), 0, p, type, filled, angle, size);
    }
    tag_t fcf(int terminator)
    {
        tag_t t = NULL_TAG;
        EXPECT_EQ(nx_create_pmi_object(UF_drafting_entity_type, UF_draft_gdt_subtype, &t), 0);
        auto* a = dynamic_cast<A::Annotation*>(NXOpen::NXObjectManager::Get(t));
        NXOpen::Session::GetSession()->Parts()->Work()->PmiManager()->Pmis()->CreatePmi(
            NX_PMI_KIND_FCF, {a}, {}, "");
        Nx_Builder_Bag bag;
        bag.kind = NX_BUILDER_BAG_FCF;
        bag.leaders = {leader_at(0, 0, 0, 0, 0), leader_at(1, 1, 0, 0, terminator)};
        EXPECT_EQ(nx_set_builder_bag(t, bag), 0);
        return t;
    }
    void expect_leader_line(int k, Seg s)
    {
        const GCO_Dim2_Graphics& g = graphic(k);
        EXPECT_EQ(g.type, DIM2_ROLE_LEADER);
        EXPECT_EQ(g.sub_type, DIM2_GEOM_LINE);
        EXPECT_EQ(g.visible, 'y');
        EXPECT_EQ(g.colour, kGreen);
        EXPECT_EQ(g.line_font, 2);
        EXPECT_EQ(g.line_density, 5);
        EXPECT_EQ(g.line_width, -1.0);
        EXPECT_EQ(g.nsymbols, 0);
        EXPECT_EQ(line(k).start.x, s.a.x);
        EXPECT_EQ(line(k).start.y, s.a.y);
        EXPECT_EQ(line(k).end.x, s.b.x);
        EXPECT_EQ(line(k).end.y, s.b.y);
    }
    void TearDown() override
    {
        part_units_factor = 0.0;
        Leader_Test::TearDown();
    }

    int mpi_[NX_DRF_INTEGER_PREFERENCES] = {};
    std::vector<std::vector<double>> values_;
    std::vector<std::vector<Stroked_Leader_Segment>> segments_;
    std::vector<Stroked_Leader> leaders_;
    std::vector<Stroked_Leader_Symbol> symbols_;
    std::vector<double> expected_;
};

// One leader of two one-line segments with preference 34 on: both lines and the circle at their
// joint, radius a third of the text height (3.5), 0 to 6.28, in the text's colour, solid, normal.
// The joint is A's (the later line's) start when it meets either end of B, else A's end.
TEST_F(Leader_Symbols, AllAroundCircleAtTheJointOfTheTwoLines)
{
    const struct {
        Seg first, second;
        Pt joint;
    } cases[] = {
        {{{0, 0}, {10, 0}}, {{10, 0}, {10, 10}}, {10, 0}},       // A's start is B's end
        {{{10, 0}, {0, 0}}, {{10, 0}, {10, 10}}, {10, 0}},       // A's start is B's start
        {{{0, 0}, {10, 0}}, {{4, 9}, {0, 0.0005}}, {0, 0.0005}}, // neither: A's end
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.joint.x << ", " << c.joint.y);
        fresh_record();
        record()->text[0]->stxt[0]->params.colour = kTextColour;
        leaders_.clear();
        values_.clear();
        mpi_[kAllAround] = 1;
        leader({c.first, c.second});
        stage();
        ASSERT_EQ(graphics(), 3);
        expect_leader_line(0, c.first);
        expect_leader_line(1, c.second);
        const GCO_Dim2_Graphics& g = graphic(2);
        EXPECT_EQ(g.type, DIM2_ROLE_LEADER);
        EXPECT_EQ(g.sub_type, DIM2_GEOM_ARC);
        EXPECT_EQ(g.colour, kTextColour);
        EXPECT_EQ(g.line_font, 1);
        EXPECT_EQ(g.line_density, 1);
        EXPECT_EQ(g.line_width, -1.0);
        EXPECT_EQ(g.dim_graphics.dim_arc.origin.x, c.joint.x);
        EXPECT_EQ(g.dim_graphics.dim_arc.origin.y, c.joint.y);
        EXPECT_NEAR(g.dim_graphics.dim_arc.radius, 3.5 / 3, kEps);
        EXPECT_EQ(g.dim_graphics.dim_arc.start_angle, 0.0);
        EXPECT_EQ(g.dim_graphics.dim_arc.end_angle, 6.28);
        EXPECT_EQ(record()->nsymbols, 0);
    }
}

// Preference 34 off: the circle only for a feature control frame one of whose builder's leaders
// has the all-around terminator; a label or no object gives none.
TEST_F(Leader_Symbols, AllAroundFromTheFrameBuilderWhenThePreferenceIsOff)
{
    const tag_t plain_label = label({leader_at(0, 0)});
    const struct {
        const char* what;
        tag_t tag;
        int lines_after;
    } cases[] = {
        {"frame, all-around", fcf(A::LeaderData::LeaderTypeAllAround), 3},
        {"frame, flag", fcf(A::LeaderData::LeaderTypeFlag), 2},
        {"label", plain_label, 2},
        {"none", NULL_TAG, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fresh_record();
        leaders_.clear();
        values_.clear();
        leader({{{0, 0}, {10, 0}}, {{10, 0}, {10, 10}}});
        stage(c.tag);
        EXPECT_EQ(graphics(), c.lines_after);
    }
    EXPECT_EQ(is_all_around_leader(cases[0].tag), 1);
    EXPECT_EQ(is_all_around_leader(cases[1].tag), 0);
    EXPECT_EQ(is_all_around_leader(plain_label), 0);
}

// Which leaders are drawn and when a circle is added, preference 34 on throughout: 1..6 segments
// and type codes 0..6 only; no circle for two leaders, one segment, three segments, or one
// segment of two lines (the running sum counts a segment's lines per line: 4).
TEST_F(Leader_Symbols, LeadersDrawnAndTheCircleConditions)
{
    const Seg s = {{0, 0}, {1, 0}}, t = {{1, 0}, {1, 1}};
    const struct {
        const char* what;
        std::vector<std::vector<Seg>> leaders;
        int type;
        int graphics;
    } cases[] = {
        {"two leaders", {{s, t}, {s, t}}, 0, 4},
        {"one segment", {{s}}, 0, 1},
        {"three segments", {{s, t, s}}, 0, 3},
        {"six segments", {{s, t, s, t, s, t}}, 0, 6},
        {"seven segments", {{s, t, s, t, s, t, s}}, 0, 0},
        {"type 6", {{s, t}}, 6, 3},
        {"type 7", {{s, t}}, 7, 0},
        {"type -1", {{s, t}}, -1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fresh_record();
        leaders_.clear();
        values_.clear();
        mpi_[kAllAround] = 1;
        for (const auto& l : c.leaders) leader(l, c.type);
        stage();
        EXPECT_EQ(graphics(), c.graphics);
    }
    // One segment of two lines.
    fresh_record();
    const double two[12] = {0, 0, 0, 1, 0, 0, 1, 0, 0, 1, 1, 0};
    const Stroked_Leader_Segment seg = {2, two};
    const Stroked_Leader l = {0, 2, nullptr};
    const Stroked_Leader_Segment segs[2] = {seg, {0, nullptr}};
    Stroked_Leader one = l;
    one.segments = segs;
    Label_Leader_Input in;
    in.nleaders = 1;
    in.leaders = &one;
    in.mpi = mpi_;
    ASSERT_EQ(add_label_leaders_to_dim2(record(), in, {}), 0);
    EXPECT_EQ(graphics(), 2);
    // Refused input.
    in.mpi = nullptr;
    EXPECT_EQ(add_label_leaders_to_dim2(record(), in, {}), -1);
    in.mpi = mpi_;
    EXPECT_EQ(add_label_leaders_to_dim2(nullptr, in, {}), -1);
    in.leaders = nullptr;
    EXPECT_EQ(add_label_leaders_to_dim2(record(), in, {}), -1);
    EXPECT_EQ(graphics(), 2);
}

// The circle refused (-1, nothing added): no text, no sub-text, one or three leader lines, a
// leader pcurve counted among the two leaders.
TEST_F(Leader_Symbols, AllAroundCircleRefusals)
{
    EXPECT_EQ(add_all_around_circle_to_dim2(nullptr), -1);
    add_leader_line(0, 0, 1, 0);
    EXPECT_EQ(add_all_around_circle_to_dim2(record()), -1);
    add_leader_line(1, 0, 1, 1);
    add_leader_line(1, 1, 2, 1);
    EXPECT_EQ(add_all_around_circle_to_dim2(record()), -1);
    EXPECT_EQ(graphics(), 3);

    fresh_record();
    add_leader_line(0, 0, 1, 0);
    add_leader_line(1, 0, 1, 1);
    record()->text[0]->nstxt = 0;
    EXPECT_EQ(add_all_around_circle_to_dim2(record()), -1);
    record()->text[0]->nstxt = 1;
    record()->ntext = 0;
    EXPECT_EQ(add_all_around_circle_to_dim2(record()), -1);
    record()->ntext = 1;
    EXPECT_EQ(graphics(), 2);
    EXPECT_EQ(add_all_around_circle_to_dim2(record()), 0);
    EXPECT_EQ(graphics(), 3);

    // Two leaders counted, but one is a pcurve: two leader lines are not found.
    fresh_record();
    add_leader_line(0, 0, 1, 0);
    quillon_test::add_graphics(record(),
                               quillon_test::graphics_of(DIM2_GEOM_PCURVE, DIM2_ROLE_LEADER));
    EXPECT_EQ(add_all_around_circle_to_dim2(record()), -1);
    EXPECT_EQ(graphics(), 2);
}

// A filled arrow (type 1) at (10, 5), angle 4 rad, beside the one line (10, 5)-(20, 15): the
// folded angle 4 - pi (0.858) is not the line's pi/4, so the second pass takes it, at its start;
// an Arrow, Filled, 229.18 degrees, the line's colour, size as length and diameter.
TEST_F(Leader_Symbols, FilledArrowTakenInTheSecondPassAtTheStart)
{
    add_leader_line(10, 5, 20, 15);
    record()->graphics[0]->colour = kGreen;
    ASSERT_EQ(attach(10, 5, 1, 1, 4.0, 2.5), 0);
    ASSERT_EQ(record()->nsymbols, 1);
    const GCO_Dim2_Term_Symbol& s = *record()->term_symbols[0];
    EXPECT_EQ(s.type, TERM_ARROW);
    EXPECT_EQ(s.sub_type, TERM_FILLED);
    EXPECT_EQ(s.location, TERM_AT_START);
    EXPECT_EQ(s.assoc_graphics, 0);
    EXPECT_NEAR(s.angle, 229.18, 0.005);
    EXPECT_EQ(s.length, 2.5);
    EXPECT_EQ(s.diam, 2.5);
    EXPECT_EQ(s.visible, 'y');
    EXPECT_EQ(s.symbol_in, 0);
    EXPECT_EQ(s.colour, kGreen);
    EXPECT_EQ(s.int_colour, kGreen);
    EXPECT_EQ(s.line_font, 1);
    EXPECT_EQ(s.line_density, 1);
    EXPECT_EQ(s.line_width, -1.0);
    EXPECT_EQ(s.position.x, 10);
    EXPECT_EQ(s.position.y, 5);
    EXPECT_EQ(s.ngraphics, 0);
    ASSERT_EQ(graphic(0).nsymbols, 1);
    EXPECT_EQ(graphic(0).term_symbols[0], 0);
}

// Lines along the symbol's angle come first: one along it 0.05 off beats one across it at the
// very point; without the angle matching the nearer end wins (the end: location 2). A vertical
// line matches pi/2 and 3 pi/2 (folded).
TEST_F(Leader_Symbols, LinesAlongTheSymbolFirst)
{
    const double c = 4.0 - std::acos(-1.0);
    const double dx = std::cos(c), dy = std::sin(c);
    const struct {
        const char* what;
        double angle;
        int line;
        int location;
    } cases[] = {
        {"along line 1", 4.0, 1, TERM_AT_END},
        {"along none", 0.3, 0, TERM_AT_START},
        {"along line 2 folded up", 3 * std::acos(-1.0) / 2, 2, TERM_AT_START},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        fresh_record();
        add_leader_line(10, 5, 20, 15);                        // 0: starts at the symbol
        add_leader_line(10 - 5 * dx, 5.05 - 5 * dy, 10, 5.05); // 1: along c, ends 0.05 off
        add_leader_line(10.06, 5, 10.06, 0);                   // 2: vertical, 0.06 off
        ASSERT_EQ(attach(10, 5, 1, 0, k.angle), 0);
        ASSERT_EQ(record()->nsymbols, 1);
        EXPECT_EQ(record()->term_symbols[0]->assoc_graphics, k.line);
        EXPECT_EQ(record()->term_symbols[0]->location, k.location);
        EXPECT_EQ(record()->term_symbols[0]->sub_type, TERM_CLOSED);
        EXPECT_EQ(graphic(k.line).nsymbols, 1);
    }
}

// The reach is 0.1 mm: 0.1 / the model unit factor in model units. The search starts at 100 x
// the size, so a tiny symbol finds nothing farther. Lines before the first graphic given are not
// looked at.
TEST_F(Leader_Symbols, ReachInMillimetresOverTheUnitFactor)
{
    const struct {
        double units;
        double off;
        double size;
        int answer;
    } cases[] = {
        {1.0, 0.2, 1, -1},         {1.0, 0.1, 1, 0},        {1.0, 0.09, 1, 0},
        {25.4, 0.2 / 25.4, 1, -1}, {25.4, 0.09, 1, -1},     {25.4, 0.05 / 25.4, 1, 0},
        {0.0, 0.09, 1, 0},         {1.0, 0.09, 0.0009, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.units << " " << c.off << " " << c.size);
        fresh_record();
        part_units_factor = c.units;
        add_leader_line(0, 0, 10, 0);
        EXPECT_EQ(attach(0, c.off, 1, 1, 0.5, c.size), c.answer);
        EXPECT_EQ(record()->nsymbols, c.answer == 0 ? 1 : 0);
        EXPECT_EQ(graphic(0).nsymbols, c.answer == 0 ? 1 : 0);
    }
    fresh_record();
    part_units_factor = 1.0;
    add_leader_line(0, 0, 10, 0);
    add_leader_line(50, 0, 60, 0);
    const double p[3] = {0, 0, 0};
    EXPECT_EQ(attach_leader_symbol_to_dim2(record(), 1, p, 1, 1, 0, 1), -1);
    EXPECT_EQ(attach_leader_symbol_to_dim2(record(), -1, p, 1, 1, 0, 1), -1);
    EXPECT_EQ(attach_leader_symbol_to_dim2(record(), 0, nullptr, 1, 1, 0, 1), -1);
    EXPECT_EQ(attach_leader_symbol_to_dim2(nullptr, 0, p, 1, 1, 0, 1), -1);
    EXPECT_EQ(record()->nsymbols, 0);
}

// Every NX symbol type, filled and not: its kind and variant; 6, 0 and 16 none.
TEST_F(Leader_Symbols, SymbolKindsByType)
{
    const struct {
        int nx_type;
        int type, filled_variant, empty_variant;
    } cases[] = {
        {1, TERM_ARROW, 3, 2}, {2, TERM_ARROW, 1, 1},    {3, TERM_X, 0, 0},     {4, TERM_DOT, 3, 2},
        {5, TERM_ARROW, 1, 1}, {7, TERM_TRIANGLE, 3, 1}, {8, TERM_ARROW, 3, 2}, {9, 13, 3, 2},
        {10, 13, 3, 2},        {11, 13, 1, 1},           {12, 14, 1, 1},        {13, 9, 1, 1},
        {14, 11, 1, 1},        {15, 12, 1, 1},           {6, -1, 0, 0},         {0, -1, 0, 0},
        {16, -1, 0, 0},
    };
    for (const auto& c : cases)
        for (int filled : {1, 0}) {
            SCOPED_TRACE(testing::Message() << c.nx_type << (filled ? " filled" : " empty"));
            fresh_record();
            add_leader_line(0, 0, 10, 0);
            const int answer = attach(10, 0, c.nx_type, filled);
            if (c.type < 0) {
                EXPECT_EQ(answer, -1);
                EXPECT_EQ(record()->nsymbols, 0);
                continue;
            }
            ASSERT_EQ(answer, 0);
            EXPECT_EQ(record()->term_symbols[0]->type, c.type);
            EXPECT_EQ(record()->term_symbols[0]->sub_type,
                      filled ? c.filled_variant : c.empty_variant);
            EXPECT_EQ(record()->term_symbols[0]->location, TERM_AT_END);
        }
}

// Two leaders and one symbol at the start of the first leader's line: attached while the first
// leader is drawn, found again for the second and reported with the line's graphic index; the
// record's sub_type -1. The symbols' first graphic is the one given (earlier lines not taken).
TEST_F(Leader_Symbols, SymbolFoundAgainByTheSecondLeaderIsReported)
{
    record()->sub_type = 0;
    add_leader_line(5, 5, 0, 5); // before the annotation data: never a candidate
    leader({{{5, 5}, {20, 5}}});
    leader({{{40, 5}, {60, 5}}});
    Stroked_Leader_Symbol y;
    y.type = 1;
    y.filled = 1;
    y.position[0] = 5, y.position[1] = 5;
    y.size = 1;
    segments_.resize(leaders_.size());
    for (size_t i = 0; i < leaders_.size(); ++i) {
        segments_[i].push_back({1, values_[i].data()});
        leaders_[i].segments = segments_[i].data();
    }
    symbols_ = {y};
    Label_Leader_Input in;
    in.nleaders = 2;
    in.leaders = leaders_.data();
    in.nsymbols = 1;
    in.symbols = symbols_.data();
    in.mpi = mpi_;
    in.first_graphic = 1; // the stray line came before
    const std::string written =
        messages([&] { EXPECT_EQ(add_label_leaders_to_dim2(record(), in, {}), 0); });
    ASSERT_EQ(graphics(), 3);
    ASSERT_EQ(record()->nsymbols, 1);
    EXPECT_EQ(record()->term_symbols[0]->assoc_graphics, 1);
    EXPECT_EQ(record()->sub_type, -1);
    EXPECT_EQ(occurrences(written, "INFO : Symbol already attached to leader 1\n"), 1);

    // With the arrows' symbols already there, none is attached.
    fresh_record();
    record()->sub_type = 0;
    in.first_graphic = 0;
    in.arrows_gave_symbols = true;
    EXPECT_EQ(add_label_leaders_to_dim2(record(), in, {}), 0);
    EXPECT_EQ(graphics(), 2);
    EXPECT_EQ(record()->nsymbols, 0);
    EXPECT_EQ(record()->sub_type, 0);
}

// The datum feature check on the box [10, 30] x [20, 26]: a vertical leader through the lower
// edge and a horizontal one through the left edge collapse onto their ends; one short of the
// box, one slanted through it, and one along the lower edge's outside are kept.
TEST_F(Leader_Symbols, DatumFeatureLeadersIntoTheFrameCollapse)
{
    const struct {
        Seg s;
        bool collapsed;
    } cases[] = {
        {{{15, 10}, {15, 22}}, true},  // crosses the lower edge (raised to 20.01)
        {{{15, 30}, {15, 25}}, true},  // crosses the upper edge (lowered to 25.99)
        {{{0, 23}, {12, 23}}, true},   // crosses the left edge (moved to 10.01)
        {{{40, 23}, {29, 23}}, true},  // crosses the right edge (moved to 29.99)
        {{{15, 10}, {15, 20}}, false}, // ends on the edge, short of the raised one
        {{{12, 10}, {18, 24}}, false}, // slanted
        {{{0, 20}, {9, 20}}, false},   // along the lower edge, outside the box
    };
    addin_options.view.check_leaders = 1;
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.s.a.x << "," << c.s.a.y);
        fresh_record(DIM2_DATUM_FEATURE);
        add_leader_line(c.s.a.x, c.s.a.y, c.s.b.x, c.s.b.y);
        int n = -2;
        const std::string log =
            messages([&] { n = check_datum_feature_leaders(record(), leader_test::BOX); });
        EXPECT_EQ(n, c.collapsed ? 1 : 0);
        EXPECT_EQ(line(0).start.x, c.collapsed ? c.s.b.x : c.s.a.x);
        EXPECT_EQ(line(0).start.y, c.collapsed ? c.s.b.y : c.s.a.y);
        EXPECT_EQ(line(0).end.x, c.s.b.x);
        EXPECT_EQ(line(0).end.y, c.s.b.y);
        EXPECT_EQ(has(log, "INFO : Overlapping leader with datum frame - deleted\n"), c.collapsed);
    }
    // Not checked: the setting off, another record, no box.
    for (int pass = 0; pass < 3; ++pass) {
        fresh_record(pass == 1 ? DIM2_TEXT : DIM2_DATUM_FEATURE);
        addin_options.view.check_leaders = pass == 0 ? 0 : 1;
        add_leader_line(15, 10, 15, 22);
        EXPECT_EQ(check_datum_feature_leaders(record(), pass == 2 ? nullptr : leader_test::BOX), 0);
        EXPECT_EQ(line(0).start.y, 10);
    }
    EXPECT_EQ(check_datum_feature_leaders(nullptr, leader_test::BOX), -1);
}

// Memory running out: a line, the circle or a symbol not added, the record as it was.
TEST_F(Leader_Symbols, MemoryRunningOutLeavesTheRecord)
{
    const double pts[6] = {0, 0, 0, 10, 0, 0};
    EXPECT_EQ(quillon_test::with_store_allocations(
                  0, [&] { return add_leader_line_to_dim2(record(), pts, 0, mpi_); }),
              -1);
    EXPECT_EQ(graphics(), 0);
    ASSERT_EQ(add_leader_line_to_dim2(record(), pts, 0, mpi_), 0);
    expect_leader_line(0, {{0, 0}, {10, 0}});
    EXPECT_EQ(add_leader_line_to_dim2(record(), pts, -1, mpi_), -1);
    EXPECT_EQ(add_leader_line_to_dim2(record(), pts, 0, nullptr), -1);
    EXPECT_EQ(add_leader_line_to_dim2(record(), nullptr, 0, mpi_), -1);

    const long needed = quillon_test::store_allocations_made([&] { attach(10, 0); });
    fresh_record();
    add_leader_line(0, 0, 10, 0);
    for (long k = 0; k < needed; ++k) {
        EXPECT_EQ(quillon_test::with_store_allocations(k, [&] { return attach(10, 0); }), -1);
        EXPECT_EQ(record()->nsymbols, 0);
        EXPECT_EQ(graphic(0).nsymbols, 0);
    }
    EXPECT_EQ(attach(10, 0), 0);
    add_leader_line(10, 0, 10, 10);
    EXPECT_EQ(quillon_test::with_store_allocations(
                  0, [&] { return add_all_around_circle_to_dim2(record()); }),
              -1);
    EXPECT_EQ(graphics(), 2);
}

// Associated points against the plane of a label at (5, 7, 2), its plane the identity: within
// 0.1 of z 2 in it, 0.2 off not; a point at the origin stands for none (it is 2 off); every point
// is tested and logged; the matrix logged row by row; an object that is no annotation has no
// plane. The routine's traces.
TEST_F(Leader_Symbols, AssociatedPointsInTheAnnotationPlane)
{
    const tag_t aid = label({leader_at(0, 0)});
    const struct {
        const char* what;
        std::vector<std::array<double, 3>> points;
        int answer;
        int off_lines;
    } cases[] = {
        {"none", {}, 1, 0},
        {"0.05 off", {{{3, 4, 2.05}}}, 1, 0},
        {"0.2 off", {{{3, 4, 2.2}}}, 0, 1},
        {"0.2 below", {{{3, 4, 1.8}}}, 0, 1},
        {"at the origin", {{{0, 0, 0.0005}}}, 1, 0},
        {"both tested", {{{3, 4, 2.2}}, {{30, 40, 1.5}}, {{1, 1, 2}}}, 0, 2},
    };
    addin_options.run.print_routine = 1;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(nx_set_annotation_pick_points(aid, c.points), 0);
        int answer = -2;
        const std::string log = messages([&] { answer = check_pmi_planar_assoc_objects(aid); });
        EXPECT_EQ(answer, c.answer);
        EXPECT_EQ(occurrences(log, "INFO : Arrow point is not in plane of PMI (dist = "),
                  c.off_lines);
        EXPECT_EQ(occurrences(log, "INFO : assocPt = ("), static_cast<int>(c.points.size()));
        EXPECT_TRUE(has(log, "DEBG : Begin check_pmi_planar_assoc_objects\n"));
        EXPECT_TRUE(has(log, "DEBG : End check_pmi_planar_assoc_objects [" +
                                 std::to_string(c.answer) + "]\n"));
        EXPECT_TRUE(has(log, "INFO Ann matrix\n 1.000000 0.000000 0.000000\n 0.000000 "
                             "1.000000 0.000000\n 0.000000 0.000000 1.000000\n"));
    }
    ASSERT_EQ(nx_set_annotation_pick_points(aid, {{{3, 4, 2.2}}}), 0);
    const std::string log = messages([&] { check_pmi_planar_assoc_objects(aid); });
    EXPECT_TRUE(has(log, "INFO : assocPt = (3.000000 4.000000 2.200000)\n"));
    EXPECT_TRUE(has(log, "INFO : Arrow point is not in plane of PMI (dist = 0.200000)\n"));

    const tag_t not_annotation = Reader_Filter_Test::line(0, 0, 0, 1, 0, 0);
    std::string none;
    EXPECT_EQ(check_pmi_planar_assoc_objects(not_annotation), -1);
    none = messages([&] { check_pmi_planar_assoc_objects(not_annotation); });
    EXPECT_TRUE(has(none, "DEBG : End check_pmi_planar_assoc_objects [-1]\n"));
}

// NX throwing part way: the exception on standard output, the answer so far (a point found off
// the plane before the throw stays 0); is_all_around_leader not 1.
TEST_F(Leader_Symbols, ExceptionsWrittenToStandardOutput)
{
    const tag_t aid = label({leader_at(0, 0)});
    ASSERT_EQ(nx_set_annotation_pick_points(aid, {{{3, 4, 2.2}}, {{3, 4, 2}}}), 0);
    ASSERT_EQ(nx_inject_faults("NXOpen::Annotations::Annotation::GetAssociativity=ifail:947004@2"),
              0);
    testing::internal::CaptureStdout();
    EXPECT_EQ(check_pmi_planar_assoc_objects(aid), 0);
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_TRUE(has(out, "ERROR : Exception thown in 'check_pmi_planar_assoc_objects' for tag " +
                             std::to_string(aid) + " Message : "))
        << out;
    EXPECT_TRUE(has(out, " Code : 947004")) << out;

    ASSERT_EQ(
        nx_inject_faults("NXOpen::Annotations::Annotation::NumberOfAssociativities=ifail:947004@1"),
        0);
    testing::internal::CaptureStdout();
    EXPECT_EQ(check_pmi_planar_assoc_objects(aid), 1);
    out = testing::internal::GetCapturedStdout();
    EXPECT_TRUE(has(out, "Code : 947004")) << out;

    const tag_t frame = fcf(A::LeaderData::LeaderTypeAllAround);
    ASSERT_EQ(nx_inject_faults("NXOpen::Annotations::LeaderData::TerminatorType=ifail:947004@1"),
              0);
    testing::internal::CaptureStdout();
    EXPECT_EQ(is_all_around_leader(frame), 0);
    out = testing::internal::GetCapturedStdout();
    EXPECT_TRUE(has(out, "ERROR : Exception thrown in 'is_all_around_leader' for draft aid tag " +
                             std::to_string(frame) + " Message : "))
        << out;
    // The builder was destroyed on the way out: the next one is made and read.
    EXPECT_EQ(is_all_around_leader(frame), 1);
}

// With the reorient flag the graphics this stage drew, and the symbols it attached, are carried
// into the view; what the record held before is not. (The symbols are looked for after the lines
// are carried, as the reader always did: the symbol here sits where the turn leaves the line.) Expected: the same lines and symbol drawn
// without the flag, then carried by the reorientation over exactly that range.
TEST_F(Leader_Symbols, ReorientCarriesOnlyWhatTheStageAdded)
{
    Leader_Reorient turn;
    turn.on = true;
    const double quarter[9] = {0, -1, 0, 1, 0, 0, 0, 0, 1};
    std::copy(quarter, quarter + 9, turn.view);
    Stroked_Leader_Symbol y;
    y.type = 1;
    y.filled = 1;
    y.size = 1; // at (0, 0): the line's start, where the quarter turn leaves it
    for (bool on : {false, true}) {
        fresh_record();
        record()->sub_type = 0;
        add_leader_line(1, 2, 3, 4); // drawn before: kept as it is
        leaders_.clear();
        values_.clear();
        leader({{{0, 0}, {20, 0}}});
        segments_.assign(1, {{1, values_[0].data()}});
        leaders_[0].segments = segments_[0].data();
        symbols_ = {y};
        Label_Leader_Input in;
        in.nleaders = 1;
        in.leaders = leaders_.data();
        in.nsymbols = 1;
        in.symbols = symbols_.data();
        in.mpi = mpi_;
        in.first_graphic = 1;
        ASSERT_EQ(add_label_leaders_to_dim2(record(), in, on ? turn : Leader_Reorient{}), 0);
        ASSERT_EQ(graphics(), 2);
        ASSERT_EQ(record()->nsymbols, 1);
        EXPECT_EQ(line(0).start.x, 1);
        EXPECT_EQ(line(0).end.y, 4);
        if (!on) {
            ASSERT_EQ(reorient_dim2_graphics(record(), 1, 2, turn.transpose, turn.view), 0);
            ASSERT_EQ(reorient_dim2_symbols(record(), 0, 1, turn.transpose, turn.view), 0);
            expected_ = {line(1).start.x,
                         line(1).start.y,
                         line(1).end.x,
                         line(1).end.y,
                         record()->term_symbols[0]->position.x,
                         record()->term_symbols[0]->position.y,
                         record()->term_symbols[0]->angle};
            // The carried line differs from the drawn one: the check below means something.
            EXPECT_NE(line(1).end.x, 20.0);
            EXPECT_NE(record()->term_symbols[0]->angle, 0.0);
            continue;
        }
        const std::vector<double> got = {line(1).start.x,
                                         line(1).start.y,
                                         line(1).end.x,
                                         line(1).end.y,
                                         record()->term_symbols[0]->position.x,
                                         record()->term_symbols[0]->position.y,
                                         record()->term_symbols[0]->angle};
        ASSERT_EQ(got.size(), expected_.size());
        for (size_t k = 0; k < got.size(); ++k) EXPECT_NEAR(got[k], expected_[k], kEps) << k;
    }
}

} // namespace

// One NX leader into a dimension2: the stub by side, kind and annotation kind (rotated text, a
// roughness symbol's double stub, a weld's stub running back), the datum target circle, the
// symbol at the arrow with its angle, jogs and the all-around circle in order; an arrow off the
// plane drawn as pcurve slots with pmi_pcurves, only where the block has room; the refusals.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "addin/options/addin_settings.h"
#include "gco/store/curve_records.h"
#include "gco/store/drafting_records.h"
#include "gco/store/gco_block.h"
#include "gco/store/gco_header.h"
#include "gco/store/memory/store_memory.h"
#include "gco/store/tables/entity_types.h"
#include "geometry/curves/curve_convert.h"
#include "geometry/splines/pcurve_eval.h"
#include "nx/read/pmi/leaders/leader_graphics.h"
#include "nx/read/reader_state.h"
#include "runtime/progress.h"
#include "tests/support/progress_capture.h"

namespace {

// Builds a one-text dimension2 by hand, hands it with a small slot block to
// build_pmi_leader_graphics, and checks the appended graphics, symbols, pcurve slots, slot counter
// and trace text. A test fills a Call, draw passes it on, and the expect helpers read back record_
// and slots_. The record is shared: a successful draw also puts it in slot 0, while pcurves go to
// later slots. Table-driven tests call TearDown and then SetUp before a case so that nothing drawn
// earlier counts, and the last SetUp is paired with the TearDown that gtest runs.
constexpr int kSlots = 8;
constexpr int kColour = 5;
constexpr double kHeight = 3.0;
constexpr double kTol = 1e-9;

// The arguments of one draw, with defaults giving a single plain line from (0, 0) to (10, 5): no
// jogs, no stub, no symbol. A test sets just what it is about.
struct Call {
    // The arrow is a model point, brought into the text's plane by the code under test; its z
    // therefore decides whether the leader is off the plane.
    Vec3 arrow{0.0, 0.0, 0.0};
    // The attach point is in plane coordinates, unlike the arrow and the jogs: with the plane
    // raised to z 5, the default (10, 5, 0) ends up at model (10, 5, 5).
    double attach[3] = {10.0, 5.0, 0.0};
    // Model points laid flat as x, y, z triples, so the size must be a multiple of three; six
    // numbers are two jogs.
    std::vector<double> jogs;
    int kind = PMI_LEADER_PLAIN;
    double stub = 0.0;
    int side = PMI_STUB_LEFT;
    int symbol_type = TERM_NONE;
    int symbol_sub_type = TERM_VARIANT_NONE;
    double symbol_length = 0.0;
};

Mat3 identity()
{
    Mat3 m{};
    mat3_identity(&m);
    return m;
}

// Owns the record, the slots and the counter for one draw. The tests may replace the record's
// kind, text plane or existing graphics between SetUp and draw.
class Leader_Graphics : public ::testing::Test {
protected:
    void SetUp() override
    {
        reset_addin_options();
        nx_reader_state = Nx_Reader_State{};
        // The capacity is the limit the pcurve code checks before taking slots. It matches the
        // array here; the room tests lower it to make the block look smaller than it is.
        nx_reader_state.initial_capacity = kSlots;
        progress_log.debug_on = 1;
        // TearDown frees the pcurves through a local pointer and leaves the slot's own pointer as
        // it was, so the slots must be emptied here before a second round in the same test.
        for (GCO_Data& s : slots_)
            s = GCO_Data{GCO_ID_NONE, GCO_ID_NONE, nullptr, nullptr, nullptr, nullptr};
        slots_[0].he_id = 1234; // the annotation's own slot
        cur_id_ = 0;
        record_ = create_dimension2(0);
        ASSERT_NE(record_, nullptr);
        record_->dim_type = DIM2_TEXT;
        Gco_char_block2* text = create_dim2_text(0);
        GCO_Dim2_Subtext* sub = create_dim2_subtext(0);
        ASSERT_TRUE(text != nullptr && sub != nullptr);
        // The sub-text's height and colour are what the expected sizes and colours derive from: a
        // symbol without a length gets 3 / 2 = 1.5, the all-around circle a radius of 3 / 3 = 1.
        sub->params.height = kHeight;
        sub->params.colour = kColour;
        text->orient = identity();
        text->nstxt = 1;
        // The arrays and the blocks come from the store's allocator because free_dimension2
        // releases them with the record.
        text->stxt = static_cast<GCO_Dim2_Subtext**>(gco_calloc(1, sizeof(GCO_Dim2_Subtext*)));
        text->stxt[0] = sub;
        record_->ntext = 1;
        record_->text = static_cast<Gco_char_block2**>(gco_calloc(1, sizeof(Gco_char_block2*)));
        record_->text[0] = text;
    }
    void TearDown() override
    {
        // Lifts any allocation limit first, since a test that stops early may leave one set and
        // the next SetUp has to allocate.
        gco_fail_allocations_after(-1);
        // Starts at 1 because slot 0 holds the dimension2, not a pcurve; the cast is right only
        // while the tests put nothing but pcurves in the later slots.
        for (int id = 1; id < kSlots; ++id) {
            auto* pc = static_cast<GCO_Pcurve*>(slots_[id].entity);
            if (pc != nullptr) free_pcurve(&pc);
            if (slots_[id].header != nullptr) free_entity_header(&slots_[id].header);
        }
        // Slot 0 points to the same record as record_ after a draw, so it is cleared and the
        // record is freed once, through record_.
        slots_[0].entity = nullptr;
        free_dimension2(&record_);
        reset_addin_options();
        nx_reader_state = Nx_Reader_State{};
    }

    Gco_char_block2* text() { return record_->text[0]; }

    // Runs the builder for the record in slot 0. The jog count is the number of triples, and no
    // jogs are passed as a null pointer; cur_id_ goes by address because the builder moves it on
    // to the last pcurve slot it took.
    int draw(const Call& c)
    {
        const int jog_count = static_cast<int>(c.jogs.size() / 3);
        return build_pmi_leader_graphics(
            record_, c.arrow, c.attach, jog_count, jog_count > 0 ? c.jogs.data() : nullptr, c.kind,
            c.stub, c.side, c.symbol_type, c.symbol_sub_type, c.symbol_length, slots_, 0, &cur_id_);
    }
    // Draws while capturing the progress output. The text is the return value, so the builder's
    // result comes back through the pointer.
    std::string traced(const Call& c, int* result)
    {
        return capture_.written([&] { *result = draw(c); });
    }

    // Uses EXPECT because gtest's ASSERT macros return without a value and do not compile in a
    // function that returns one.
    const GCO_Dim2_Graphics& entry(int i)
    {
        EXPECT_LT(i, record_->ngraphics);
        return *record_->graphics[i];
    }
    // Checks the style shared by leader and symbol entries: the colour is taken from the sub-text,
    // while font, density and width are fixed values.
    void expect_style(const GCO_Dim2_Graphics& g, int role, int sub_type)
    {
        EXPECT_EQ(g.type, role);
        EXPECT_EQ(g.sub_type, sub_type);
        EXPECT_EQ(g.visible, 'y');
        EXPECT_EQ(g.colour, kColour);
        EXPECT_EQ(g.line_font, 1);
        EXPECT_EQ(g.line_density, 1);
        EXPECT_EQ(g.line_width, -1.0);
    }
    // Checks entry i as a leader line in plane coordinates. Direction matters: swapped ends fail,
    // which is how the tests pin down that a leader runs from the arrow to the text.
    void expect_line(int i, Vec2 s, Vec2 e)
    {
        SCOPED_TRACE("entry " + std::to_string(i));
        const GCO_Dim2_Graphics& g = entry(i);
        expect_style(g, DIM2_ROLE_LEADER, DIM2_GEOM_LINE);
        EXPECT_NEAR(g.dim_graphics.dim_line.start.x, s.x, kTol);
        EXPECT_NEAR(g.dim_graphics.dim_line.start.y, s.y, kTol);
        EXPECT_NEAR(g.dim_graphics.dim_line.end.x, e.x, kTol);
        EXPECT_NEAR(g.dim_graphics.dim_line.end.y, e.y, kTol);
    }
    // Checks that a slot is a complete entity of its own, with its id, header and curve. The layer
    // tells the two uses apart: 0 for the leader, 1 for a symbol's strokes.
    void expect_pcurve_slot(int id, int layer)
    {
        SCOPED_TRACE("slot " + std::to_string(id));
        EXPECT_EQ(slots_[id].he_id, id);
        ASSERT_NE(slots_[id].header, nullptr);
        ASSERT_NE(slots_[id].entity, nullptr);
        const GCO_Header& h = *slots_[id].header;
        EXPECT_EQ(h.entity_type, GCO_PCURVE);
        EXPECT_EQ(h.layer_number, layer);
        EXPECT_EQ(h.realm, 'm');
        EXPECT_EQ(h.status, 'y');
        EXPECT_EQ(h.visible, 'y');
        EXPECT_EQ(h.usage, 'g');
    }
    // The pcurve's points at the normalised parameters.
    std::vector<Vec3> points_of(int id, const std::vector<double>& at)
    {
        std::vector<double> out(3 * at.size());
        EXPECT_EQ(eval_pcurve_pts(static_cast<GCO_Pcurve*>(slots_[id].entity),
                                  static_cast<int>(at.size()), at.data(), 1, out.data()),
                  0);
        std::vector<Vec3> pts;
        for (size_t k = 0; k < at.size(); ++k)
            pts.push_back({out[3 * k], out[3 * k + 1], out[3 * k + 2]});
        return pts;
    }
    // Appends an arc as if the annotation had been drawn before its leader. Angles are in radians,
    // and the record takes ownership of the new entry.
    void add_arc(Vec2 centre, double radius, double start, double end)
    {
        auto* g = static_cast<GCO_Dim2_Graphics*>(gco_calloc(1, sizeof(GCO_Dim2_Graphics)));
        g->type = DIM2_ROLE_SYMBOL;
        g->sub_type = DIM2_GEOM_ARC;
        g->dim_graphics.dim_arc = {centre, radius, start, end};
        record_->graphics = static_cast<GCO_Dim2_Graphics**>(
            gco_realloc(record_->graphics, (record_->ngraphics + 1) * sizeof(GCO_Dim2_Graphics*)));
        record_->graphics[record_->ngraphics++] = g;
    }

    quillon_test::Progress_Capture capture_;
    GCO_Data slots_[kSlots];
    GCO_Dimension2* record_ = nullptr;
    int cur_id_ = 0;
};

// Looser than kTol, as it compares points evaluated from a pcurve with model points.
void expect_near(const Vec3& p, const Vec3& q)
{
    EXPECT_NEAR(p.x, q.x, 1e-6);
    EXPECT_NEAR(p.y, q.y, 1e-6);
    EXPECT_NEAR(p.z, q.z, 1e-6);
}

// ---- the stub

struct Stub_Case {
    const char* name;
    int dim_type;
    double theta;
    int kind;
    double stub;
    int side;
    Vec2 s; // the stub start, where the leader ends
    bool drawn;
    Vec2 e;
};

TEST_F(Leader_Graphics, StubEndsFollowTheSideTheKindAndTheTextDirection)
{
    // attach (10, 5); the arrow at the plane's origin.
    const double c30 = std::sqrt(3.0) / 2.0;
    // With the text turned, the stub runs along its direction u and is 2.5 times as long: at 30
    // degrees a stub of 2 gives 5, so s is (10 + 5 cos 30, 5 + 2.5). The roughness doubling on the
    // left comes on top: 1 x 2 x 2.5 = 5 down from (10, 5) gives (10, 0). A weld keeps the
    // leader's end at the attach point and draws the stub away from it.
    const Stub_Case cases[] = {
        {"left", DIM2_TEXT, 0, PMI_LEADER_PLAIN, 2, 0, {8, 5}, true, {10, 5}},
        {"right", DIM2_TEXT, 0, PMI_LEADER_PLAIN, 2, 1, {12, 5}, true, {10, 5}},
        {"any other side is right", DIM2_TEXT, 0, PMI_LEADER_PLAIN, 2, 7, {12, 5}, true, {10, 5}},
        {"exactly 0.001: none", DIM2_TEXT, 0, PMI_LEADER_PLAIN, 0.001, 0, {10, 5}, false, {}},
        {"just above 0.001", DIM2_TEXT, 0, PMI_LEADER_PLAIN, 0.0011, 0, {9.9989, 5}, true, {10, 5}},
        {"no-stub kind", DIM2_TEXT, 0, PMI_LEADER_NO_STUB, 2, 0, {10, 5}, false, {}},
        {"datum kind", DIM2_DATUM_FEATURE, 0, PMI_LEADER_DATUM, 2, 0, {10, 5}, false, {}},
        {"roughness left doubles",
         DIM2_KIND_ROUGHNESS,
         0,
         PMI_LEADER_PLAIN,
         2,
         0,
         {6, 5},
         true,
         {10, 5}},
        {"roughness right", DIM2_KIND_ROUGHNESS, 0, PMI_LEADER_PLAIN, 2, 1, {14, 5}, true, {10, 5}},
        {"weld left runs back", DIM2_WELD, 0, PMI_LEADER_PLAIN, 2, 0, {10, 5}, true, {12, 5}},
        {"weld right", DIM2_WELD, 0, PMI_LEADER_PLAIN, 2, 1, {10, 5}, true, {8, 5}},
        {"rotated right: 2.5 x along u",
         DIM2_TEXT,
         std::numbers::pi / 6,
         PMI_LEADER_PLAIN,
         2,
         1,
         {10 + 5 * c30, 7.5},
         true,
         {10, 5}},
        {"rotated roughness left",
         DIM2_KIND_ROUGHNESS,
         std::numbers::pi / 2,
         PMI_LEADER_PLAIN,
         1,
         0,
         {10, 0},
         true,
         {10, 5}},
        {"turned less than 0.001 reads along x",
         DIM2_TEXT,
         0.0005,
         PMI_LEADER_PLAIN,
         2,
         0,
         {8, 5},
         true,
         {10, 5}},
        {"turned exactly 0.001: u turned, no factor",
         DIM2_TEXT,
         0.001,
         PMI_LEADER_PLAIN,
         2,
         0,
         {10 - 2 * std::cos(0.001), 5 - 2 * std::sin(0.001)},
         true,
         {10, 5}},
    };
    for (const Stub_Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        record_->dim_type = c.dim_type;
        text()->params.base_angle = c.theta;
        Call call;
        call.kind = c.kind;
        call.stub = c.stub;
        call.side = c.side;
        ASSERT_EQ(draw(call), 0);
        // A successful draw stores the record in its slot, so the slot and record_ are the same
        // pointer from here on.
        EXPECT_EQ(slots_[0].entity, record_);
        ASSERT_EQ(record_->ngraphics, c.drawn ? 2 : 1);
        expect_line(0, {0, 0}, c.s);
        if (c.drawn) expect_line(1, c.s, c.e);
        EXPECT_EQ(record_->nsymbols, 0);
    }
}

// ---- the termination symbol

TEST_F(Leader_Graphics, SymbolSitsAtTheArrowTurnedByTheLeader)
{
    // The end is given relative to the arrow, which sits at (1, 1) so that a position or angle
    // wrongly measured from the plane's origin shows up.
    struct Angle_Case {
        const char* name;
        double end[2];
        double angle;
    };
    // The angle is in degrees, from the arrow toward the leader's end, and is not brought below
    // 360: straight up is 90 + 360 = 450 and up right 45 + 360 = 405, yet straight left is 180 and
    // not 540.
    const Angle_Case cases[] = {
        {"end straight above", {0, 4}, 450}, {"end straight below", {0, -4}, 270},
        {"end to the right", {4, 0}, 360},   {"end to the left", {-4, 0}, 180},
        {"end up and right", {4, 4}, 405},
    };
    for (const Angle_Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        Call call;
        call.arrow = {1, 1, 0};
        call.attach[0] = 1 + c.end[0];
        call.attach[1] = 1 + c.end[1];
        call.symbol_type = TERM_ARROW;
        call.symbol_sub_type = TERM_FILLED;
        ASSERT_EQ(draw(call), 0);
        ASSERT_EQ(record_->nsymbols, 1);
        const GCO_Dim2_Term_Symbol& s = *record_->term_symbols[0];
        EXPECT_NEAR(s.angle, c.angle, 1e-9);
        EXPECT_EQ(s.type, TERM_ARROW);
        EXPECT_EQ(s.sub_type, TERM_FILLED);
        // Leader and symbol refer to each other by index: the symbol names its graphics entry
        // here, and the entry lists the symbol in term_symbols below. Both are 0 as the record was
        // empty.
        EXPECT_EQ(s.assoc_graphics, 0);
        EXPECT_EQ(s.location, TERM_AT_START);
        EXPECT_EQ(s.visible, 'y');
        EXPECT_EQ(s.length, kHeight / 2); // no length given: half the text height
        EXPECT_EQ(s.diam, kHeight / 2);
        EXPECT_EQ(s.symbol_in, 0);
        EXPECT_EQ(s.colour, kColour);
        EXPECT_EQ(s.int_colour, kColour);
        EXPECT_EQ(s.line_font, 1);
        EXPECT_EQ(s.line_density, 1);
        EXPECT_EQ(s.line_width, -1.0);
        EXPECT_EQ(s.position.x, 1.0);
        EXPECT_EQ(s.position.y, 1.0);
        EXPECT_EQ(s.ngraphics, 0);
        ASSERT_EQ(entry(0).nsymbols, 1);
        EXPECT_EQ(entry(0).term_symbols[0], 0);
    }
}

TEST_F(Leader_Graphics, SymbolTakesTheNextIndexAndTheGivenLengthAndNoneForTypeZero)
{
    add_arc({50, 50}, 1, 0, 1); // an existing entry and symbol stay first
    record_->term_symbols =
        static_cast<GCO_Dim2_Term_Symbol**>(gco_calloc(1, sizeof(GCO_Dim2_Term_Symbol*)));
    record_->term_symbols[0] =
        static_cast<GCO_Dim2_Term_Symbol*>(gco_calloc(1, sizeof(GCO_Dim2_Term_Symbol)));
    record_->nsymbols = 1;
    Call call;
    call.symbol_type = TERM_DOT;
    call.symbol_length = 2.5;
    ASSERT_EQ(draw(call), 0);
    ASSERT_EQ(record_->nsymbols, 2);
    ASSERT_EQ(record_->ngraphics, 2);
    // The arc is entry 0 and the blank symbol is symbol 0, so the new pair has index 1 on both
    // sides. An index counted from the start of this draw would give 0.
    EXPECT_EQ(record_->term_symbols[1]->assoc_graphics, 1);
    EXPECT_EQ(record_->term_symbols[1]->length, 2.5);
    EXPECT_EQ(record_->term_symbols[1]->diam, 2.5);
    ASSERT_EQ(entry(1).nsymbols, 1);
    EXPECT_EQ(entry(1).term_symbols[0], 1);

    // A second draw into the same record appends after the first, so its leader is entry 2 and the
    // symbol count stays at 2.
    call.symbol_type = TERM_NONE;
    ASSERT_EQ(draw(call), 0);
    EXPECT_EQ(record_->nsymbols, 2);
    EXPECT_EQ(entry(2).nsymbols, 0);
}

// ---- jogs, stub and all-around in order

TEST_F(Leader_Graphics, TwoJogsLeaderToTheFirstThenJogLinesEndingAtTheStubThenTheCircle)
{
    // The plane turned a quarter about z: plane (x, y) is model (-y, x).
    Mat3 turned{};
    // The columns are the plane's axes in the model, so a model point goes into the plane by the
    // transpose: plane x is model y, plane y is minus model x. The jog (4, -3, 0) becomes (-3,
    // -4).
    turned.m[0][0] = 0, turned.m[0][1] = -1, turned.m[0][2] = 0;
    turned.m[1][0] = 1, turned.m[1][1] = 0, turned.m[1][2] = 0;
    turned.m[2][0] = 0, turned.m[2][1] = 0, turned.m[2][2] = 1;
    text()->orient = turned;
    Call call;
    call.arrow = {0, 0, 0};
    call.jogs = {0, -3, 0, 4, -3, 0}; // plane (-3, 0) and (-3, -4)
    // Already in plane coordinates, so the turned plane leaves it at (10, -4), and the stub of 2
    // on the left starts at (8, -4).
    call.attach[0] = 10, call.attach[1] = -4;
    call.kind = PMI_LEADER_ALL_AROUND;
    call.stub = 2, call.side = 0;
    call.symbol_type = TERM_ARROW, call.symbol_sub_type = TERM_OPEN;
    ASSERT_EQ(draw(call), 0);
    // Leader to the first jog, jog to jog, last jog to the stub start, stub, circle. The symbol is
    // kept apart in term_symbols and adds no entry here.
    ASSERT_EQ(record_->ngraphics, 5);
    expect_line(0, {0, 0}, {-3, 0});
    EXPECT_EQ(entry(0).nsymbols, 1);
    expect_line(1, {-3, 0}, {-3, -4});
    expect_line(2, {-3, -4}, {8, -4});
    expect_line(3, {8, -4}, {10, -4});
    EXPECT_EQ(entry(1).nsymbols + entry(2).nsymbols + entry(3).nsymbols, 0);
    const GCO_Dim2_Graphics& circle = entry(4);
    expect_style(circle, DIM2_ROLE_LEADER, DIM2_GEOM_ARC);
    // The circle is centred on the stub start, where the jog lines end, and not on the attach
    // point at x 10.
    EXPECT_EQ(circle.dim_graphics.dim_arc.origin.x, 8);
    EXPECT_EQ(circle.dim_graphics.dim_arc.origin.y, -4);
    EXPECT_EQ(circle.dim_graphics.dim_arc.radius, kHeight / 3);
    EXPECT_EQ(circle.dim_graphics.dim_arc.start_angle, 0);
    EXPECT_EQ(circle.dim_graphics.dim_arc.end_angle, 6.28);
}

TEST_F(Leader_Graphics, AllAroundWithoutStubSitsAtTheAttachPoint)
{
    Call call;
    call.kind = PMI_LEADER_ALL_AROUND;
    ASSERT_EQ(draw(call), 0);
    ASSERT_EQ(record_->ngraphics, 2);
    expect_line(0, {0, 0}, {10, 5});
    EXPECT_EQ(entry(1).sub_type, DIM2_GEOM_ARC);
    EXPECT_EQ(entry(1).dim_graphics.dim_arc.origin.x, 10);
    EXPECT_EQ(entry(1).dim_graphics.dim_arc.origin.y, 5);
}

// ---- the datum target circle

TEST_F(Leader_Graphics, DatumTargetLeaderStartsOnItsLargestFullCircleTowardTheArrow)
{
    // Here s is where the leader must end: on the target circle if one applies, or at the attach
    // point (20, 20) if not.
    struct Target_Case {
        const char* name;
        int dim_type;
        int kind;
        bool circles;
        Vec3 arrow;
        Vec2 s;
    };
    // The end lies on the circle of radius 2 in the arrow's direction: for (3, 4), at distance 5,
    // it is 2 x (3/5, 4/5) = (1.2, 1.6). An arrow on the centre has no direction and gets angle 0,
    // hence (2, 0). All three conditions are needed: the datum target type, the no-stub kind and a
    // full circle.
    const Target_Case cases[] = {
        {"up right", DIM2_DATUM_TARGET, PMI_LEADER_NO_STUB, true, {3, 4, 0}, {1.2, 1.6}},
        {"down left", DIM2_DATUM_TARGET, PMI_LEADER_NO_STUB, true, {-3, -4, 0}, {-1.2, -1.6}},
        {"up left", DIM2_DATUM_TARGET, PMI_LEADER_NO_STUB, true, {-3, 4, 0}, {-1.2, 1.6}},
        {"straight above", DIM2_DATUM_TARGET, PMI_LEADER_NO_STUB, true, {0, 5, 0}, {0, 2}},
        {"on the centre: finite", DIM2_DATUM_TARGET, PMI_LEADER_NO_STUB, true, {0, 0, 0}, {2, 0}},
        {"no full circle", DIM2_DATUM_TARGET, PMI_LEADER_NO_STUB, false, {3, 4, 0}, {20, 20}},
        {"another kind", DIM2_DATUM_TARGET, PMI_LEADER_PLAIN, true, {3, 4, 0}, {20, 20}},
        {"not a datum target", DIM2_TEXT, PMI_LEADER_NO_STUB, true, {3, 4, 0}, {20, 20}},
    };
    for (const Target_Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        record_->dim_type = c.dim_type;
        add_arc({0, 0}, 9, 0, std::numbers::pi); // a larger half circle is no target
        if (c.circles) {
            add_arc({0, 0}, 1, 1, 1 + 2 * std::numbers::pi);
            add_arc({0, 0}, 2, 0, 2 * std::numbers::pi + 0.00009); // the largest, first
            add_arc({30, 30}, 2, 0, 2 * std::numbers::pi);         // a tie: the first holds
        }
        // The arcs come first, one or four of them, so the leader is the entry at this index.
        const int before = record_->ngraphics;
        Call call;
        call.arrow = c.arrow;
        call.attach[0] = 20, call.attach[1] = 20;
        call.kind = c.kind;
        ASSERT_EQ(draw(call), 0);
        ASSERT_EQ(record_->ngraphics, before + 1);
        expect_line(before, {c.arrow.x, c.arrow.y}, c.s);
    }
}

TEST_F(Leader_Graphics, DatumTargetCircleTraceGivesTheAngleLengthAndAdjustments)
{
    record_->dim_type = DIM2_DATUM_TARGET;
    add_arc({0, 0}, 2, 0, 2 * std::numbers::pi);
    Call call;
    call.arrow = {3, 4, 0};
    call.kind = PMI_LEADER_NO_STUB;
    int result = -1;
    const std::string out = traced(call, &result);
    EXPECT_EQ(result, 0);
    // The angle is atan2(4, 3) in radians and the length is the arrow's distance from the centre;
    // the adjustments are the radius 2 times its cosine and sine.
    EXPECT_NE(out.find("INFO : leader angle = 0.927295, len = 5.000000, xAdj = 1.200000, yAdj = "
                       "1.600000\n"),
              std::string::npos)
        << out;
}

// ---- off the plane

TEST_F(Leader_Graphics, ArrowOffThePlaneIsTracedAndDrawnAsAPcurveOnlyWithThePcurveSetting)
{
    // The plane height and the arrow height are set apart, so the cases show that the distance is
    // measured from the text's plane and not from z 0.
    struct Plane_Case {
        const char* name;
        double origin_z;
        double arrow_z;
        int pcurves;
        bool traced;
        bool pcurve;
    };
    // The limit lies between 0.1 and 0.2. The trace depends on the distance alone, while the
    // pcurve also needs the setting; without it the arrow is drawn at its place in the plane.
    const Plane_Case cases[] = {
        {"0.1 off is in the plane", 0, 0.1, 1, false, false},
        {"0.2 off without pcurves", 0, 0.2, 0, true, false},
        {"0.2 off with pcurves", 0, 0.2, 1, true, true},
        {"below a raised plane", 5, 5.05, 1, false, false},
        {"the plane raised away", 5, 0, 1, true, true},
    };
    for (const Plane_Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        text()->origin = {0, 0, c.origin_z};
        addin_options.view.pmi_pcurves = c.pcurves;
        Call call;
        call.arrow = {1, 1, c.arrow_z};
        int result = -1;
        const std::string out = traced(call, &result);
        EXPECT_EQ(result, 0);
        EXPECT_EQ(out.find("INFO : Arrow point is not in plane of PMI (dist = ") !=
                      std::string::npos,
                  c.traced)
            << out;
        ASSERT_EQ(record_->ngraphics, 1);
        if (!c.pcurve) {
            expect_line(0, {1, 1}, {10, 5});
            EXPECT_EQ(slots_[1].entity, nullptr);
            EXPECT_EQ(cur_id_, 0);
            continue;
        }
        expect_style(entry(0), DIM2_ROLE_LEADER, DIM2_GEOM_PCURVE);
        EXPECT_EQ(entry(0).dim_graphics.dim_pcurve, 1);
        expect_pcurve_slot(1, 0);
        EXPECT_EQ(cur_id_, 1);
        const std::vector<Vec3> ends = points_of(1, {0.0, 1.0});
        // The pcurve holds model points, so its start keeps the arrow's true height and its end
        // lies at the plane's height.
        expect_near(ends[0], {1, 1, c.arrow_z});
        expect_near(ends[1], {10, 5, c.origin_z});
    }
    // The table checks the start of the message; this run also pins the printed distance.
    EXPECT_NE(capture_
                  .written([&] {
                      TearDown();
                      SetUp();
                      addin_options.view.pmi_pcurves = 1;
                      Call call;
                      call.arrow = {0, 0, 0.2};
                      draw(call);
                  })
                  .find("INFO : Arrow point is not in plane of PMI (dist = 0.200000)\n"),
              std::string::npos);
}

TEST_F(Leader_Graphics, PlaneWithoutNormalTakesTheArrowAsInIt)
{
    // The rest of the matrix is the identity, so this leaves its third column, the plane's normal,
    // all zero. The arrow at height 5 would otherwise count as off the plane.
    text()->orient.m[2][2] = 0.0; // no normal to intersect along
    addin_options.view.pmi_pcurves = 1;
    Call call;
    call.arrow = {1, 1, 5};
    int result = -1;
    const std::string out = traced(call, &result);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(out.find("not in plane"), std::string::npos) << out;
    ASSERT_EQ(record_->ngraphics, 1);
    expect_line(0, {1, 1}, {10, 5});
    EXPECT_EQ(slots_[1].entity, nullptr);
}

// Follows a symbol through the off-plane form: its strokes are built in a temporary dimension2 and
// reach the real record as pcurve entries.
TEST_F(Leader_Graphics, OffPlaneArrowSymbolBecomesPcurvesInTheLeadersOwnPlane)
{
    add_arc({50, 50}, 1, 0, 1); // what the record holds already stays, first
    addin_options.view.pmi_pcurves = 1;
    Call call;
    call.arrow = {0, 0, 2};
    call.attach[0] = 4, call.attach[1] = 0;
    call.symbol_type = TERM_ARROW;
    call.symbol_sub_type = TERM_OPEN; // three strokes from the tip
    call.symbol_length = 1.0;
    int result = -1;
    const std::string out = traced(call, &result);
    ASSERT_EQ(result, 0);
    ASSERT_EQ(record_->ngraphics, 5);
    EXPECT_EQ(entry(0).dim_graphics.dim_arc.origin.x, 50);
    expect_style(entry(1), DIM2_ROLE_LEADER, DIM2_GEOM_PCURVE);
    EXPECT_EQ(entry(1).dim_graphics.dim_pcurve, 1);
    expect_pcurve_slot(1, 0);
    // Entry and slot numbers agree only because the arc takes entry 0 and the annotation slot 0;
    // the strokes then follow the leader in both.
    for (int k = 0; k < 3; ++k) {
        SCOPED_TRACE(k);
        expect_style(entry(2 + k), DIM2_ROLE_SYMBOL, DIM2_GEOM_PCURVE);
        EXPECT_EQ(entry(2 + k).dim_graphics.dim_pcurve, 2 + k);
        expect_pcurve_slot(2 + k, 1);
    }
    EXPECT_EQ(cur_id_, 4);
    EXPECT_EQ(record_->nsymbols, 0); // the real record holds no symbol in this form
    EXPECT_EQ(record_->ndatum, 0);
    // The leader from the arrow to the attach point; the heads from the arrow, in the plane
    // through the leader and the plane's x direction (y = 0): two of 1 / cos 15 degrees on
    // either side, the axis of 1 along the leader.
    const std::vector<Vec3> leader = points_of(1, {0.0, 1.0});
    expect_near(leader[0], {0, 0, 2});
    expect_near(leader[1], {4, 0, 0});
    const double side = 1.0 / std::cos(15.0 * std::numbers::pi / 180.0);
    // One unit from the arrow (0, 0, 2) along the leader's direction (4, 0, -2) / sqrt(20), about
    // (0.894, 0, 1.553).
    const Vec3 axis{4 / std::sqrt(20.0), 0, 2 - 2 / std::sqrt(20.0)};
    for (int id = 2; id <= 4; ++id) {
        SCOPED_TRACE(id);
        const std::vector<Vec3> p = points_of(id, {0.0, 1.0});
        expect_near(p[0], {0, 0, 2});
        EXPECT_NEAR(p[1].y, 0.0, 1e-9);
        const double len = std::hypot(p[1].x, p[1].z - 2);
        // The axis is the last stroke, in slot 4; the two sides before it are about 1.035 long.
        EXPECT_NEAR(len, id == 4 ? 1.0 : side, 1e-6);
    }
    expect_near(points_of(4, {1.0})[0], axis);
    // The second search starts where the first hit was, so the two lines must also come in this
    // order.
    const size_t freeing = out.find("INFO : Free tmp dim2\n");
    ASSERT_NE(freeing, std::string::npos) << out;
    EXPECT_NE(out.find("INFO : After Free tmp dim2\n", freeing), std::string::npos);
    EXPECT_NE(out.find("INFO : Symbol 3D pcurve ends (0.000000 0.000000 2.000000) ("),
              std::string::npos);
}

TEST_F(Leader_Graphics, OffPlaneDotBecomesAnExactCirclePcurveAroundTheArrow)
{
    addin_options.view.pmi_pcurves = 1;
    Call call;
    call.arrow = {0, 0, 2};
    call.attach[0] = 4, call.attach[1] = 0;
    call.symbol_type = TERM_DOT;
    call.symbol_length = 1.0; // diameter 1
    ASSERT_EQ(draw(call), 0);
    ASSERT_EQ(record_->ngraphics, 2);
    expect_style(entry(1), DIM2_ROLE_SYMBOL, DIM2_GEOM_PCURVE);
    expect_pcurve_slot(2, 1);
    // The points at quarter steps must lie in the leader's plane y = 0 and at half the given
    // length, 0.5, from the arrow at (0, 0, 2).
    for (const Vec3& p : points_of(2, {0.0, 0.25, 0.5, 0.75, 1.0})) {
        EXPECT_NEAR(p.y, 0.0, 1e-9);
        EXPECT_NEAR(std::hypot(p.x, p.z - 2), 0.5, 1e-9);
    }
}

TEST_F(Leader_Graphics, JogsOfAnOffPlaneLeaderStayInThePlane)
{
    addin_options.view.pmi_pcurves = 1;
    Call call;
    call.arrow = {0, 0, 2};
    call.jogs = {3, 0, 0};
    ASSERT_EQ(draw(call), 0);
    ASSERT_EQ(record_->ngraphics, 2);
    EXPECT_EQ(entry(0).sub_type, DIM2_GEOM_PCURVE);
    // Just the first piece leaves the plane: it comes down from the arrow to the jog, and the rest
    // is an ordinary line in plane coordinates.
    expect_near(points_of(1, {1.0})[0], {3, 0, 0}); // to the first jog
    expect_line(1, {3, 0}, {10, 5});
}

// ---- room for the pcurve slots

TEST_F(Leader_Graphics, PcurvesTakeSlotsOnlyWhereTheBlockHasRoomElseThePlaneLeader)
{
    // One state of the block before a draw. The capacity counts slot 0 too, so a capacity of 5
    // leaves four slots for pcurves. The field first_id matters only where pcurves are expected.
    struct Room_Case {
        const char* name;
        int capacity;
        int cur_id;
        int symbol_type;
        bool taken_slot; // slot 2 already holds an entity
        bool pcurves;
        int first_id;
    };
    // An open arrow needs one slot for the leader and three for its strokes, ids 1 to 4, so
    // capacity 5 is enough and 4 is not. With the counter at 1 and slot 1 empty, slot 1 itself is
    // used and not 2. It is all or nothing: slot 2 in use also stops the leader from taking the
    // free slot 1.
    const Room_Case cases[] = {
        {"leader alone fits the last slot", 2, 0, TERM_NONE, false, true, 1},
        {"leader and three strokes: one short", 4, 0, TERM_ARROW, false, false, 0},
        {"leader and three strokes fit", 5, 0, TERM_ARROW, false, true, 1},
        {"not in a read: no capacity", 0, 0, TERM_NONE, false, false, 0},
        {"an unused slot at the counter is taken", 8, 1, TERM_NONE, false, true, 1},
        {"a slot in use is never written over", 8, 0, TERM_ARROW, true, false, 0},
        {"a counter outside the block", 8, 9, TERM_NONE, false, false, 0},
    };
    for (const Room_Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        nx_reader_state.initial_capacity = c.capacity;
        addin_options.view.pmi_pcurves = 1;
        GCO_Pcurve* other = nullptr;
        if (c.taken_slot) {
            ASSERT_EQ(line_pcurve_from_points(0, 0, 0, 1, 1, 1, &other), 0);
            // The slot now owns the curve, and TearDown frees it with the others.
            slots_[2].entity = other;
        }
        cur_id_ = c.cur_id;
        Call call;
        call.arrow = {0, 0, 2};
        call.symbol_type = c.symbol_type;
        call.symbol_sub_type = TERM_OPEN;
        int result = -1;
        const std::string out = traced(call, &result);
        EXPECT_EQ(result, 0);
        EXPECT_EQ(out.find("ERROR : no room for ") == std::string::npos, c.pcurves) << out;
        if (c.pcurves) {
            EXPECT_EQ(entry(0).sub_type, DIM2_GEOM_PCURVE);
            EXPECT_EQ(entry(0).dim_graphics.dim_pcurve, c.first_id);
            expect_pcurve_slot(c.first_id, 0);
        } else {
            ASSERT_EQ(record_->ngraphics, 1);
            expect_line(0, {0, 0}, {10, 5});
            // In the plane form the symbol is an ordinary termination symbol again, so falling
            // back loses no arrowhead.
            EXPECT_EQ(record_->nsymbols, c.symbol_type != TERM_NONE ? 1 : 0);
            EXPECT_EQ(cur_id_, c.cur_id);
            // The array has eight slots whatever the capacity says, so a write past the stated
            // capacity would be seen here.
            for (int id = 1; id < kSlots; ++id) {
                if (id != 2 || !c.taken_slot) {
                    EXPECT_EQ(slots_[id].entity, nullptr) << id;
                }
            }
            // Without a taken slot other is null, so the same check also says that slot 2 stayed
            // empty.
            EXPECT_EQ(slots_[2].entity, other);
        }
    }
}

TEST_F(Leader_Graphics, RoomRefusalNamesTheCountTheCounterAndTheRecordSlot)
{
    // Capacity 1 leaves just the annotation's own slot, so even a leader without a symbol does not
    // fit.
    nx_reader_state.initial_capacity = 1;
    addin_options.view.pmi_pcurves = 1;
    Call call;
    call.arrow = {0, 0, 2};
    int result = -1;
    const std::string out = traced(call, &result);
    EXPECT_NE(out.find("ERROR : no room for 1 leader pcurves after gco id 0 - the leader of gco "
                       "id 0 drawn in its plane\n"),
              std::string::npos)
        << out;
}

// ---- refusals and memory

TEST_F(Leader_Graphics, RecordWithoutTextOrSubTextIsRefusedUntouched)
{
    Call call;
    call.stub = 2;
    call.kind = PMI_LEADER_ALL_AROUND;
    // The count alone is cleared and the sub-text stays allocated. It is put back before the
    // second refusal, so that one is caused by the missing text alone.
    text()->nstxt = 0;
    EXPECT_EQ(draw(call), -1);
    text()->nstxt = 1;
    record_->ntext = 0;
    EXPECT_EQ(draw(call), -1);
    EXPECT_EQ(record_->ngraphics, 0);
    EXPECT_EQ(record_->nsymbols, 0);
    // A refused record is not stored in its slot either, unlike one whose drawing ran out of
    // memory.
    EXPECT_EQ(slots_[0].entity, nullptr);
    // free_dimension2 goes by the counts, so the text must be counted again before TearDown.
    record_->ntext = 1;
}

// Raises the allocation limit by one per round until a draw finishes with allocations to spare, so
// the failure moves through the whole build.
TEST_F(Leader_Graphics, EveryAllocationFailureEndsStoredAndReportedWithoutLeaks)
{
    // Every allocation point of the plain and the pcurve forms in turn: the record is stored,
    // the result is 0 only when every entry was drawn, and the sanitizer sees no leak.
    for (int pcurves = 0; pcurves <= 1; ++pcurves) {
        for (long n = 0;; ++n) {
            SCOPED_TRACE(std::to_string(pcurves) + " after " + std::to_string(n));
            TearDown();
            SetUp();
            addin_options.view.pmi_pcurves = pcurves;
            Call call;
            call.arrow = {0, 0, 2};
            call.jogs = {3, 0, 0};
            call.stub = 1, call.kind = PMI_LEADER_ALL_AROUND;
            call.symbol_type = TERM_ARROW, call.symbol_sub_type = TERM_OPEN;
            // Set after SetUp, so that the limit counts the allocations of the draw and not those
            // of the fixture.
            gco_fail_allocations_after(n);
            int result = 0;
            const std::string out = traced(call, &result);
            // None left means that the limit was hit or just used up. If a draw needs 12, then n =
            // 12 succeeds but still counts as limited, and n = 13 leaves one and ends the loop.
            // That is why a limited round may return 0.
            const bool limited = gco_allocations_left == 0;
            gco_fail_allocations_after(-1);
            EXPECT_EQ(slots_[0].entity, record_);
            if (result != 0) {
                EXPECT_NE(out.find("ERROR : no memory for all the leader graphics of gco id 0\n"),
                          std::string::npos);
            }
            if (!limited) {
                EXPECT_EQ(result, 0);
                // Both forms have the leader, the line from the jog, the stub and the circle,
                // which makes 4. The pcurve form adds the three arrow strokes as entries, while
                // the plain form keeps the arrow in term_symbols.
                EXPECT_EQ(record_->ngraphics, pcurves ? 7 : 4);
                break;
            }
        }
    }
}

} // namespace

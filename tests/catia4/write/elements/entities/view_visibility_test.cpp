// The pending view blocks of a model entity in the views of the drawings
// written with it: erased views, edits, line types and the depth clip.
#include <cmath>
#include <cstring>

#include "catia4/write/elements/entities/view_visibility.h"
#include "gco/store/curve_records.h"
#include "gco/store/drafting_records.h"
#include "geometry/curves/record_conversions.h"
#include "geometry/splines/conic_eval.h"
#include "geometry/splines/pcurve_eval.h"
#include "tests/catia4/write/elements/element_test_support.h"
#include "tests/catia4/write/elements/entities/entity_test_support.h"

namespace {

using namespace element_test;
using entity_test::Test_Block;

// Handed to open in SetUp and used as the outermost depth planes: a view from -M to M clips
// nothing, so a test that wants a single plane leaves the other at M or -M.
constexpr double M = 10000.0;

// A view slot: number, depth planes, the identity mapping; an erase mask
// attribute of the fixture's own when ids are given.
struct View_Fixture {
    // The block keeps the address of view, and list, row and cells are linked by pointers, so a
    // fixture must not be copied or moved while its slot is in use. Declare it after the
    // Test_Block, so that it is destroyed first.
    GCO_View view{};
    GCO_Attribute row{};
    GCO_Value_Cell cells[2]{};
    unsigned char bits[8]{};
    GCO_Attributes list{1, &row};
    int id = -1;
    Test_Block* owner = nullptr;

    View_Fixture(Test_Block& b, int number, double zmin, double zmax,
                 std::initializer_list<int> erased = {})
    {
        view.record_type = GCO_VIEW;
        view.number = number;
        view.zmin = zmin;
        view.zmax = zmax;
        view.scale = {1.0, 1.0};
        for (int i = 0; i < 3; ++i) view.model_to_draw.m[i][i] = 1.0;
        id = b.add(GCO_VIEW, &view, 'd');
        owner = &b;
        if (erased.size() == 0) return;
        // Bit k (bit 7 - k % 8 of byte k / 8) on: shown; the erased ones off.
        std::memset(bits, 0xFF, sizeof bits);
        // Eight bytes cover ids 0 to 63, as many as a Test_Block has slots. Id 10 gives byte 1 and
        // 0x80 >> 2 = 0x20, so that byte goes from 0xFF to 0xDF.
        for (int e : erased) bits[e / 8] &= static_cast<unsigned char>(~(0x80 >> (e % 8)));
        row.code = 1;
        row.value_type = 'i';
        row.nvalues = 2;
        row.values = cells;
        cells[0].i = 63;
        cells[1].bytes = bits;
        b[id].attributes = &list;
    }
    // The list lies inside the fixture, so the slot must let go of it before ~Test_Block runs,
    // which passes every non-null attribute list to free_attributes.
    ~View_Fixture() { (*owner)[id].attributes = nullptr; }
};

class ViewVisibility : public ElementTest {
protected:
    void SetUp() override
    {
        ElementTest::SetUp();
        open(false, M);
    }
    // A string of one section from p to q.
    struct Line {
        // section points at points and string at section, so a copied Line would still refer to
        // the first one's members. The single section runs over the parameters 0 to 1.
        double points[6];
        GCO_String_Section section{2, points};
        GCO_String string{GCO_STRING, 1, &section};
        Line(Vec3 p, Vec3 q) : points{p.x, p.y, p.z, q.x, q.y, q.z} {}
    };
    struct Entry {
        // Read mask along with hidden: a hidden stretch has hidden 1 and mask 8, but a line type
        // entry for the whole element also has hidden 1, with mask 1. ranged 0 marks an entry
        // without a range of its own.
        int bpln, hidden, ranged, mask, style;
        double start, end;
    };
    // Decodes the pending trim entries into copies, which stay valid after the pending views are
    // cleared. The first two bytes hold bpln, high byte first: 0 and 21 give 21.
    static std::vector<Entry> trims()
    {
        std::vector<Entry> out;
        for (int k = 0; k < view_trim_entries_catia(); ++k) {
            const unsigned char* e = view_trim_entry_catia(k);
            out.push_back({(e[0] << 8) | e[1], e[2], e[3], e[7], e[15], view_trim_start_catia(e),
                           view_trim_end_catia(e)});
        }
        return out;
    }
};

TEST_F(ViewVisibility, AnErasedPointHidesInEachViewItIsErasedIn)
{
    Test_Block b;
    GCO_Point p{GCO_POINT, 1, 2, 3};
    const int point = b.add(GCO_POINT, &p);
    View_Fixture v1(b, 1, -M, M, {point}), v2(b, 2, -M, M, {point}), v3(b, 3, -M, M);
    // A row gives the view's gco id, its number and the number its entries carry in their first
    // two bytes. The leading row of zeros adds no entry.
    const Catia_Drawing_View_Lists lists = {
        {{0, 0, 0, 0}, {v1.id, 1, 11, 0}, {v2.id, 2, 12, 0}, {v3.id, 3, 13, 0}}};
    build_view_visibility_block_catia(&b.block, point, lists);
    const std::vector<unsigned char>& block = catia_pending_views.visibility;
    // Sixteen bytes for each view the point is erased in: v1 and v2 make 32, and v3, which has no
    // erase mask, adds none.
    ASSERT_EQ(block.size(), 32u);
    for (int k = 0; k < 2; ++k) {
        EXPECT_EQ((block[16 * k] << 8) | block[16 * k + 1], 11 + k);
        EXPECT_EQ(block[16 * k + 2], 1);
        EXPECT_EQ(block[16 * k + 7], 8);
    }
}

TEST_F(ViewVisibility, AnEditOfAnArcSplitsItIntoThreeRanges)
{
    Test_Block b;
    GCO_Conic arc{};
    arc.record_type = GCO_CONIC;
    arc.type = 'a';
    arc.hmajor = arc.hminor = 10.0;
    arc.start_angle = 0.0;
    arc.end_angle = 3.0;
    for (int i = 0; i < 3; ++i) arc.orient.m[i][i] = 1.0;
    const int id = b.add(GCO_CONIC, &arc);
    b.view_edit(id, 7, 0, 1.0, 0, 2.0, 0, 0);
    b.view_edit(id, 8, 0, 1.0, 0, 2.0, 0, 0); // another view's edit
    View_Fixture v(b, 7, -M, M);
    build_view_trim_block_catia(&b.block, b.block.num_ents, id, {{{0, 0, 0, 0}, {v.id, 7, 21, 0}}});
    const std::vector<Entry> e = trims();
    ASSERT_EQ(e.size(), 3u);
    // Only the edit for view 7 counts, since view 8 is not in the lists. It cuts 0 to 3 at 1 and
    // 2, and the visible parts on both sides get entries of their own.
    const double ranges[3][2] = {{0, 1}, {1, 2}, {2, 3}};
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(e[k].bpln, 21);
        EXPECT_EQ(e[k].hidden, k == 1 ? 1 : 0);
        EXPECT_EQ(e[k].mask, k == 1 ? 8 : 0);
        EXPECT_EQ(e[k].ranged, 1);
        EXPECT_DOUBLE_EQ(e[k].start, ranges[k][0]);
        EXPECT_DOUBLE_EQ(e[k].end, ranges[k][1]);
    }
}

TEST_F(ViewVisibility, AnEmptyEditIsNotCountedAndAFontGivesALineType)
{
    Test_Block b;
    Line l({0, 0, 0}, {10, 0, 0});
    const int id = b.add(GCO_STRING, &l.string);
    b.view_edit(id, -1, 0, 0.5, 0, 0.5, 0, 0); // shrinks to nothing
    // An edit with view -1 takes effect in view 4 without naming it. This one splits the line into
    // 0 to 0.25, 0.25 to 0.5 and 0.5 to 1.
    b.view_edit(id, -1, 0, 0.25, 0, 0.5, 0, 0);
    b.view_edit(id, 4, 0, 0.0, 0, 0.0, 4, 0); // a line type in view 4
    View_Fixture v(b, 4, -M, M);
    build_view_trim_block_catia(&b.block, b.block.num_ents, id, {{{0, 0, 0, 0}, {v.id, 4, 9, 0}}});
    const std::vector<Entry> e = trims();
    ASSERT_EQ(e.size(), 3u);
    // The leading visible range is still there: the empty edit counted nothing.
    EXPECT_DOUBLE_EQ(e[0].start, 0.0);
    EXPECT_DOUBLE_EQ(e[0].end, 0.25);
    EXPECT_EQ(e[0].mask, 1) << "visible ranges take the line type";
    EXPECT_EQ(e[0].style, 0x30);
    EXPECT_EQ(e[1].hidden, 1);
    EXPECT_EQ(e[1].mask, 8);
    EXPECT_EQ(e[1].style, 0);
    EXPECT_DOUBLE_EQ(e[2].start, 0.5);
    EXPECT_DOUBLE_EQ(e[2].end, 1.0);
    EXPECT_EQ(e[2].style, 0x30);
}

TEST_F(ViewVisibility, AViewWithoutEntriesGetsALineTypeEntryOfItsOwn)
{
    Test_Block b;
    Line l({0, 0, 0}, {10, 0, 0});
    const int id = b.add(GCO_STRING, &l.string);
    // Equal parameters with a font hide nothing; the row only sets the line type. With no ranges
    // to carry it, one unranged entry does, and mask 1 tells it from a hidden element although its
    // hidden byte is 1.
    b.view_edit(id, 4, 0, 0.0, 0, 0.0, 4, 0);
    View_Fixture v(b, 4, -M, M);
    build_view_trim_block_catia(&b.block, b.block.num_ents, id, {{{0, 0, 0, 0}, {v.id, 4, 9, 0}}});
    const std::vector<Entry> e = trims();
    ASSERT_EQ(e.size(), 1u);
    EXPECT_EQ(e[0].hidden, 1);
    EXPECT_EQ(e[0].ranged, 0);
    EXPECT_EQ(e[0].mask, 1);
    EXPECT_EQ(e[0].style, 0x30);
}

TEST_F(ViewVisibility, TheDepthClipHidesWhatLiesBeyondThePlanes)
{
    struct Case {
        const char* what;
        Vec3 p, q;
        double zmin, zmax;
        // The ranges expected to be hidden: an empty list means no entry, and 0 to 0 stands for
        // the whole string. The visible rest gets no entry here, unlike after an edit.
        std::vector<std::pair<double, double>> hidden;
    };
    // The plane z = 5 crosses the string at 0.5, yet the expected limit is 0.55: the clip goes by
    // samples 0.05 apart, and at 0.5 the depth only equals the plane. The first sample past it, at
    // z 5.5 or 4.5, bounds the hidden range.
    const Case cases[] = {
        {"no clip planes", {0, 0, 0}, {0, 0, 10}, -M, M, {}},
        {"wholly above", {0, 0, 10}, {0, 0, 20}, -M, 5, {{0, 0}}},
        {"wholly below", {0, 0, 10}, {0, 0, 20}, 30, M, {{0, 0}}},
        {"far end cut", {0, 0, 0}, {0, 0, 10}, -M, 5, {{0.55, 1.0}}},
        {"near start cut", {0, 0, 0}, {0, 0, 10}, 5, M, {{0.0, 0.55}}},
        // z falls along the string: the near plane cuts off its end.
        {"near end cut", {0, 0, 10}, {0, 0, 0}, 5, M, {{0.55, 1.0}}},
        {"far start cut", {0, 0, 10}, {0, 0, 0}, -M, 5, {{0.0, 0.55}}},
    };
    for (const Case& c : cases) {
        // Pending entries outlive a pass, so without this the counts below would include those of
        // the case before.
        clear_pending_views_catia();
        Test_Block b;
        Line l(c.p, c.q);
        const int id = b.add(GCO_STRING, &l.string);
        View_Fixture v(b, 3, c.zmin, c.zmax);
        build_view_trim_block_catia(&b.block, b.block.num_ents, id,
                                    {{{0, 0, 0, 0}, {v.id, 3, 5, 0}}});
        const std::vector<Entry> e = trims();
        ASSERT_EQ(e.size(), c.hidden.size()) << c.what;
        for (size_t k = 0; k < e.size(); ++k) {
            EXPECT_EQ(e[k].hidden, 1) << c.what;
            EXPECT_NEAR(e[k].start, c.hidden[k].first, 1e-12) << c.what;
            EXPECT_NEAR(e[k].end, c.hidden[k].second, 1e-12) << c.what;
        }
    }
}

TEST_F(ViewVisibility, ConicEditsOutsideOrOverTheWholeRange)
{
    struct Edit {
        double s, e;
    };
    struct Case {
        const char* what;
        std::vector<Edit> edits;
        std::vector<Entry> expect; // bpln 21 throughout
        const char* plain;         // a plain line in the progress file, or null
    };
    // The arc runs from 0.5 to 3.
    const Case cases[] = {
        {"whole", {{0.2, 3.5}}, {{21, 1, 0, 8, 0, 0, 0}}, nullptr},
        {"from another system's 0 to 1", {{0.0, 1.0}}, {{21, 1, 0, 8, 0, 0, 0}}, nullptr},
        {"below, then a range",
         {{0.1, 0.2}, {1.0, 2.0}},
         {{21, 0, 1, 0, 0, 0.5, 1.0}, {21, 1, 1, 8, 0, 1.0, 2.0}, {21, 0, 1, 0, 0, 2.0, 3.0}},
         nullptr},
        {"above", {{3.5, 4.0}}, {}, nullptr},
        {"past the end",
         {{2.0, 3.5}},
         {{21, 0, 1, 0, 0, 0.5, 2.0}, {21, 1, 1, 8, 0, 2.0, 3.0}},
         nullptr},
    };
    for (const Case& c : cases) {
        clear_pending_views_catia();
        Test_Block b;
        GCO_Conic arc{};
        arc.record_type = GCO_CONIC;
        arc.type = 'a';
        arc.hmajor = arc.hminor = 10.0;
        arc.start_angle = 0.5;
        arc.end_angle = 3.0;
        for (int i = 0; i < 3; ++i) arc.orient.m[i][i] = 1.0;
        const int id = b.add(GCO_CONIC, &arc);
        for (const Edit& e : c.edits) b.view_edit(id, 7, 0, e.s, 0, e.e, 0, 0);
        View_Fixture v(b, 7, -M, M);
        build_view_trim_block_catia(&b.block, b.block.num_ents, id,
                                    {{{0, 0, 0, 0}, {v.id, 7, 21, 0}}});
        const std::vector<Entry> e = trims();
        ASSERT_EQ(e.size(), c.expect.size()) << c.what;
        for (size_t k = 0; k < e.size(); ++k) {
            EXPECT_EQ(e[k].hidden, c.expect[k].hidden) << c.what << k;
            EXPECT_EQ(e[k].ranged, c.expect[k].ranged) << c.what << k;
            EXPECT_EQ(e[k].mask, c.expect[k].mask) << c.what << k;
            EXPECT_DOUBLE_EQ(e[k].start, c.expect[k].start) << c.what << k;
            EXPECT_DOUBLE_EQ(e[k].end, c.expect[k].end) << c.what << k;
        }
        EXPECT_EQ(arc.start_angle, 0.5) << "the angles come back after the length";
    }
}

TEST_F(ViewVisibility, StringEditsBeyondTheLineAreNotedAsPlainLines)
{
    struct Case {
        double s, e;
        const char* plain;
    };
    // The line's parameters end at 1 and begin at 0, so both edits only touch it at one end and
    // hide nothing.
    const Case cases[] = {{1.0, 1.5, "Greater than line\n"}, {-0.5, 0.0, "Less than line\n"}};
    for (const Case& c : cases) {
        clear_pending_views_catia();
        clear_log();
        Test_Block b;
        Line l({0, 0, 0}, {10, 0, 0});
        const int id = b.add(GCO_STRING, &l.string);
        b.view_edit(id, 7, 0, c.s, 0, c.e, 0, 0);
        View_Fixture v(b, 7, -M, M);
        build_view_trim_block_catia(&b.block, b.block.num_ents, id,
                                    {{{0, 0, 0, 0}, {v.id, 7, 21, 0}}});
        EXPECT_EQ(view_trim_entries_catia(), 0);
        EXPECT_EQ(captured(), c.plain);
    }
}

GCO_Conic quarter_arc()
{
    GCO_Conic arc{};
    arc.record_type = GCO_CONIC;
    arc.type = 'a';
    arc.hmajor = arc.hminor = 10.0;
    // start_angle stays 0 from the empty initialiser. 1.5 is just short of a quarter turn
    // (1.5708), and the identity orient leaves the arc in the x-y plane.
    arc.end_angle = 1.5;
    for (int i = 0; i < 3; ++i) arc.orient.m[i][i] = 1.0;
    return arc;
}

TEST_F(ViewVisibility, TrimsOfAConicWrittenAsAPcurveMoveToItsParameters)
{
    GCO_Conic arc = quarter_arc();
    GCO_Pcurve* pc = nullptr;
    ASSERT_EQ(conic_to_pcurve(&arc, 5, &pc), 0);
    add_view_trim_entry_catia(GCO_CONIC, 3, false, 0.0, 0.5);
    add_view_trim_entry_catia(GCO_CONIC, 3, true, 0.5, 1.0);
    add_view_trim_entry_catia(GCO_CONIC, 3, true, 0.0, 0.0); // a whole-element entry stays
    // The entries hold angles until this call rewrites them in place as parameters of pc. The two
    // need not be equal, so the check below evaluates both curves and compares points.
    adjust_view_trims_to_pcurve_catia(&arc, pc);
    const std::vector<Entry> e = trims();
    ASSERT_EQ(e.size(), 3u);
    const double angles[3] = {0.0, 0.5, 1.0};
    double conic_points[9];
    ASSERT_EQ(eval_conic_pts(&arc, 3, angles, 0, conic_points), 0);
    const double params[4] = {e[0].start, e[0].end, e[1].start, e[1].end};
    double on_pcurve[12];
    ASSERT_EQ(eval_pcurve_pts(pc, 4, params, 0, on_pcurve), 0);
    const int which[4] = {0, 1, 1, 2};
    for (int k = 0; k < 4; ++k)
        for (int c = 0; c < 3; ++c)
            EXPECT_NEAR(on_pcurve[3 * k + c], conic_points[3 * which[k] + c], 1e-3) << k;
    EXPECT_EQ(e[2].start, 0.0);
    EXPECT_EQ(e[2].end, 0.0);
    free_pcurve(&pc);
}

TEST_F(ViewVisibility, PcurveEditsByTheirParameters)
{
    GCO_Conic arc = quarter_arc();
    GCO_Pcurve* pc = nullptr;
    ASSERT_EQ(conic_to_pcurve(&arc, 5, &pc), 0);
    double range[2];
    int closed = 0;
    check_pcurve_closed(pc, &closed, range);
    const double lo = range[0], hi = range[1], mid = 0.5 * (lo + hi);
    struct Case {
        double s, e;
        std::vector<std::pair<int, std::pair<double, double>>> expect; // hidden, range
    };
    // 0 to 1 and the curve's full range both hide it whole, with one 0 to 0 entry. An edit that
    // starts at hi only touches the end and gives none.
    const Case cases[] = {
        {0.0, 1.0, {{1, {0, 0}}}},
        {lo, hi, {{1, {0, 0}}}},
        {mid, hi, {{0, {lo, mid}}, {1, {mid, hi}}}},
        {hi, hi + 1, {}},
    };
    for (const Case& c : cases) {
        clear_pending_views_catia();
        Test_Block b;
        const int id = b.add(GCO_PCURVE, pc);
        b.view_edit(id, 7, 0, c.s, 0, c.e, 0, 0);
        View_Fixture v(b, 7, -M, M);
        build_view_trim_block_catia(&b.block, b.block.num_ents, id,
                                    {{{0, 0, 0, 0}, {v.id, 7, 21, 0}}});
        const std::vector<Entry> e = trims();
        ASSERT_EQ(e.size(), c.expect.size()) << c.s;
        for (size_t k = 0; k < e.size(); ++k) {
            EXPECT_EQ(e[k].hidden, c.expect[k].first) << c.s;
            EXPECT_NEAR(e[k].start, c.expect[k].second.first, 1e-12) << c.s;
            EXPECT_NEAR(e[k].end, c.expect[k].second.second, 1e-12) << c.s;
        }
        b[id].entity = nullptr;
    }
    // ~Test_Block frees attributes only, so the pcurve outlives the block of each pass and is
    // freed once, here.
    free_pcurve(&pc);
}

TEST_F(ViewVisibility, APartlyClippedCurveWhoseDepthTurnsBackIsNotClipped)
{
    // An arc over more than a half turn in the x-z plane: its depth rises and falls.
    GCO_Conic arc = quarter_arc();
    arc.end_angle = 3.0;
    arc.orient = Mat3{};
    arc.orient.m[0][0] = 1;
    arc.orient.m[2][1] = 1; // the arc's y axis along z
    arc.orient.m[1][2] = -1;
    Test_Block b;
    const int id = b.add(GCO_CONIC, &arc);
    // z = 10 sin t passes 5 at t = 0.5236, peaks at 10 and is back under 5 after 2.618, so the
    // plane would cut out the middle. For such a depth the builder adds neither an entry nor its
    // partial-clip message.
    View_Fixture v(b, 7, -M, 5.0);
    build_view_trim_block_catia(&b.block, b.block.num_ents, id, {{{0, 0, 0, 0}, {v.id, 7, 21, 0}}});
    EXPECT_EQ(view_trim_entries_catia(), 0);
    EXPECT_EQ(captured().find("partial z-clipped"), std::string::npos);
}

// A quarter arc rising in the x-z plane: z = 10 sin t, t from 0 to 1.5.
GCO_Conic rising_arc()
{
    GCO_Conic arc = quarter_arc();
    // Cleared first, because quarter_arc has set the diagonal, and ones left at [1][1] and [2][2]
    // would spoil the rotation. The columns then send the arc's y to z and its normal to minus y.
    arc.orient = Mat3{};
    arc.orient.m[0][0] = 1;
    arc.orient.m[2][1] = 1;
    arc.orient.m[1][2] = -1;
    return arc;
}

TEST_F(ViewVisibility, RisingArcsAndPcurvesAreClippedByTheirSamples)
{
    GCO_Conic arc = rising_arc();
    {
        Test_Block b;
        const int id = b.add(GCO_CONIC, &arc);
        View_Fixture v(b, 7, -M, 5.0);
        build_view_trim_block_catia(&b.block, b.block.num_ents, id,
                                    {{{0, 0, 0, 0}, {v.id, 7, 21, 0}}});
        const std::vector<Entry> e = trims();
        ASSERT_EQ(e.size(), 1u);
        // Samples every 0.075: the first above z = 5 (t > 0.5236) is the 8th.
        EXPECT_NEAR(e[0].start, 7 * 0.075, 1e-12);
        EXPECT_NEAR(e[0].end, 1.5, 1e-12);
        EXPECT_NE(captured().find("max upper clipped"), std::string::npos);
    }
    clear_pending_views_catia();
    GCO_Pcurve* pc = nullptr;
    ASSERT_EQ(conic_to_pcurve(&arc, 5, &pc), 0);
    {
        Test_Block b;
        const int id = b.add(GCO_PCURVE, pc);
        View_Fixture v(b, 7, -M, 5.0);
        build_view_trim_block_catia(&b.block, b.block.num_ents, id,
                                    {{{0, 0, 0, 0}, {v.id, 7, 21, 0}}});
        const std::vector<Entry> e = trims();
        ASSERT_EQ(e.size(), 1u);
        double range[2];
        int closed = 0;
        check_pcurve_closed(pc, &closed, range);
        EXPECT_NEAR(e[0].end, range[1], 1e-12);
        const double step = (range[1] - range[0]) / 20;
        // The pcurve's parameters need not be angles, so the start is checked through z, taken
        // there and one step, a twentieth of the range, earlier: the first must be above 5, the
        // second not.
        const double at[2] = {e[0].start, e[0].start - step};
        double p[6];
        ASSERT_EQ(eval_pcurve_pts(pc, 2, at, 0, p), 0);
        EXPECT_GT(p[2], 5.0);
        EXPECT_LE(p[5], 5.0) << "the sample before lies under the plane";
        b[id].entity = nullptr;
    }
    free_pcurve(&pc);
}

// A view turned half a turn about x: depth is minus z, so the rising arc's
// depth falls from the min corner of its box to the max corner.
TEST_F(ViewVisibility, AReversedArcOrPcurveSaysSoBeforeItIsClipped)
{
    GCO_Conic arc = rising_arc();
    GCO_Pcurve* pc = nullptr;
    ASSERT_EQ(conic_to_pcurve(&arc, 5, &pc), 0);
    debug_level = 20;
    struct Case {
        int type;
        void* record;
        const char* reversed_line;
        const char* kind_line;
    };
    const Case cases[] = {
        {GCO_CONIC, &arc, "DEBUG - arc is reversed in z coord\n", "arc (z-increasing)"},
        {GCO_PCURVE, pc, "DEBUG - pcurve is reversed in z coord\n", "pcurve (z-increasing)"},
    };
    for (const Case& c : cases) {
        for (const bool turned : {false, true}) {
            SCOPED_TRACE(c.kind_line + std::string(turned ? " turned" : ""));
            clear_pending_views_catia();
            clear_log();
            Test_Block b;
            const int id = b.add(c.type, c.record);
            // Turned, z from 0 to 9.97 becomes depth 0 to -9.97, so the plane moves from an upper
            // 5 to a lower -5 and cuts off the same part of the curve.
            View_Fixture v(b, 7, turned ? -5.0 : -M, turned ? M : 5.0);
            if (turned) v.view.model_to_draw.m[1][1] = v.view.model_to_draw.m[2][2] = -1.0;
            build_view_trim_block_catia(&b.block, b.block.num_ents, id,
                                        {{{0, 0, 0, 0}, {v.id, 7, 21, 0}}});
            const std::string log = captured();
            const size_t reversed = log.find(c.reversed_line);
            EXPECT_EQ(reversed != std::string::npos, turned) << log;
            // Both passes log the z-increasing line; a turned curve differs by the reversed line,
            // which has to come first.
            if (turned) {
                EXPECT_LT(reversed, log.find(c.kind_line)) << log;
            }
            EXPECT_NE(log.find(c.kind_line), std::string::npos) << log;
            b[id].entity = nullptr;
        }
    }
    debug_level = 0;
    free_pcurve(&pc);
}

TEST_F(ViewVisibility, ACurveErasedInAViewIsHiddenThereWhole)
{
    Test_Block b;
    double points[6] = {0, 0, 0, 1, 0, 0};
    GCO_String_Section section{2, points};
    GCO_String line{GCO_STRING, 1, &section};
    const int id = b.add(GCO_STRING, &line);
    b.view_edit(id, 7, 0, 0.2, 0, 0.4, 0, 0);
    // The view's mask names id, so the view is built after the curve is added. Without the erase
    // the edit would give three entries, split at 0.2 and 0.4.
    View_Fixture v(b, 7, -M, M, {id});
    build_view_trim_block_catia(&b.block, b.block.num_ents, id, {{{0, 0, 0, 0}, {v.id, 7, 21, 0}}});
    const std::vector<Entry> e = trims();
    ASSERT_EQ(e.size(), 1u) << "no edits once erased";
    EXPECT_EQ(e[0].mask, 8);
    EXPECT_EQ(e[0].ranged, 0);
}

TEST_F(ViewVisibility, AnErasedCurveTurnsALineTypeEntryHidden)
{
    add_view_font_entry_catia(6, 4);
    // The first call turns the line type entry of 6 from mask 1 to 8 in place, the second adds
    // nothing, and 7 has no entry yet and gets a new one, so two remain.
    add_view_erased_entry_catia(6);
    add_view_erased_entry_catia(6);
    add_view_erased_entry_catia(7);
    const std::vector<Entry> e = trims();
    ASSERT_EQ(e.size(), 2u);
    EXPECT_EQ(e[0].mask, 8);
    EXPECT_EQ(e[1].bpln, 7);
    EXPECT_EQ(e[1].mask, 8);
    // 0 to 0 is accepted elsewhere as a whole-element entry, but a start of 0.6 after an end of
    // 0.4 adds nothing.
    add_view_trim_entry_catia(GCO_STRING, 6, true, 0.6, 0.4);
    EXPECT_EQ(view_trim_entries_catia(), 2) << "a reversed range is refused";
}

} // namespace

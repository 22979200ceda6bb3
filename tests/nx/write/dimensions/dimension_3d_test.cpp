// The model annotation writer: its terminator, graphics and text pieces in the plane of the first
// text, the entities its graphics name checked against the block, the WCS and temporary
// coordinate system on every way out, the annotation names and datum references it assigns, and
// its PMI and extents checks.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

#include "addin/pmi/pmi_codes.h"
#include "gco/attributes/named_attributes.h"
#include "gco/attributes/named_attributes_more.h"
#include "gco/store/attributes.h"
#include "gco/store/memory/store_memory.h"
#include "gco/store/topology_records.h"
#include "nx/write/dimensions/assorted_sets.h"
#include "nx/write/dimensions/dimension_3d.h"
#include "nx/write/dimensions/dimension_3d_attributes.h"
#include "nx/write/dimensions/dimension_3d_pieces.h"
#include "nx/write/settings/nx_write_run.h"
#include "nx/write/utilities/nx_write_utilities.h"
#include "platform/nx/nx_uf_drafting_objects.h"
#include "platform/nx/nx_uf_reading.h"
#include "tests/nx/write/entities/entities_test_support.h"
#include "tests/support/store/drafting_fixtures.h"

namespace {

using entities_test::has;
using entities_test::occurrences;
using quillon_test::add_block;
using quillon_test::add_graphics;
using quillon_test::add_subtext;
using quillon_test::add_symbol;
using quillon_test::arc_of;
using quillon_test::graphics_of;
using quillon_test::line_of;

constexpr double PI = std::numbers::pi;
// Used where a value comes out of trigonometry or a frame change. Values that are only copied,
// such as a radius, are compared exactly.
constexpr double TOL = 1e-12;

// Columns of a frame matrix.
Mat3 axes_of(const Vec3& x, const Vec3& y, const Vec3& z)
{
    // Each axis goes down a column, so m[r][c] is the model component r of axis c. PLANE_X = (0,
    // 1, 0) as the first column gives m[1][0] = 1, which the plane test reads back.
    return Mat3{{{x.x, y.x, z.x}, {x.y, y.y, z.y}, {x.z, y.z, z.z}}};
}

// The plane x = 4 of the model: its axes are the model's Y, Z and X.
const Vec3 PLANE_X{0, 1, 0}, PLANE_Y{0, 0, 1}, PLANE_Z{1, 0, 0};
// Measured along PLANE_Z. A text with this z in its own frame lies at 4 * (1, 0, 0), so the plane
// passes through the model point (4, 0, 0).
constexpr double PLANE_HEIGHT = 4;

// The plane built by hand, so that the tests of arcs, points and graphics do not depend on how
// dim3d_plane_of reads a text. It equals the plane of the text that annotation() makes.
Dim3d_Plane side_plane()
{
    Dim3d_Plane p;
    p.axes = axes_of(PLANE_X, PLANE_Y, PLANE_Z);
    p.origin = Vec3{PLANE_HEIGHT, 0, 0};
    p.from_text = true;
    return p;
}

// A visible terminator at the fixed place (10, 20). The angle is in degrees, as in the record,
// while the arrows made from it carry radians.
GCO_Dim2_Term_Symbol symbol(int type, int sub_type, double angle = 0, double length = 0)
{
    GCO_Dim2_Term_Symbol s{};
    s.type = type;
    s.sub_type = sub_type;
    s.visible = DRAFT_YES;
    s.angle = angle;
    s.length = length;
    s.position = Vec2{10, 20};
    return s;
}

// ---- the pieces

TEST(Dimension3dPieces, TerminatorsMapToTheArrowheadTable)
{
    struct Case {
        int type, sub_type, expected;
    };
    // An arrow or triangle is open only with the open variant; cross, X and slash share one
    // arrowhead whatever their variant. NX_ARROWHEAD_UNMAPPED is kept apart from
    // NX_ARROWHEAD_NONE: an unmapped symbol gets a warning and no arrow entry, as the last test of
    // the file shows for TERM_UNDEFINED.
    const Case cases[] = {
        {TERM_NONE, TERM_VARIANT_NONE, NX_ARROWHEAD_NONE},
        {TERM_ARROW, TERM_OPEN, NX_ARROWHEAD_OPEN},
        {TERM_ARROW, TERM_FILLED, NX_ARROWHEAD_CLOSED},
        {TERM_ARROW, TERM_VARIANT_NONE, NX_ARROWHEAD_CLOSED},
        {TERM_TRIANGLE, TERM_OPEN, NX_ARROWHEAD_OPEN},
        {TERM_TRIANGLE, TERM_CLOSED, NX_ARROWHEAD_CLOSED},
        {TERM_CROSS, TERM_VARIANT_NONE, NX_ARROWHEAD_ARCH_CROSS},
        {TERM_X, TERM_OPEN, NX_ARROWHEAD_ARCH_CROSS},
        {TERM_SLASH, TERM_VARIANT_NONE, NX_ARROWHEAD_ARCH_CROSS},
        {TERM_DOT, TERM_FILLED, NX_ARROWHEAD_DOT},
        {TERM_CIRCLE, TERM_VARIANT_NONE, NX_ARROWHEAD_ORIGIN_SYMBOL},
        {TERM_UNDEFINED, TERM_VARIANT_NONE, NX_ARROWHEAD_UNMAPPED},
        {TERM_PLUS, TERM_OPEN, NX_ARROWHEAD_UNMAPPED},
        {TERM_SQUARE, TERM_VARIANT_NONE, NX_ARROWHEAD_UNMAPPED},
        {TERM_DOUBLE_ARROW, TERM_VARIANT_NONE, NX_ARROWHEAD_UNMAPPED},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(dim3d_arrowhead_type(symbol(c.type, c.sub_type)), c.expected)
            << "symbol " << c.type << "/" << c.sub_type;
    }
}

TEST(Dimension3dPieces, ATriangleTurnsRoundAndStandsBackByItsLength)
{
    // Degrees and length go in; the angle in radians and the moved position come out.
    struct Case {
        int type;
        double degrees, length;
        double angle, x, y;
    };
    // Position (10, 20), length 3: back along the turned angle.
    const Case cases[] = {
        {TERM_TRIANGLE, 90, 3, 1.5 * PI, 10, 23}, {TERM_TRIANGLE, 270, 3, 0.5 * PI, 10, 17},
        {TERM_TRIANGLE, 180, 3, 0, 7, 20},        {TERM_TRIANGLE, 0, 3, PI, 13, 20},
        {TERM_ARROW, 90, 3, 0.5 * PI, 10, 20}, // an arrow keeps its angle and place
    };
    for (const Case& c : cases) {
        // For a triangle at 90 degrees the turned angle is 270 degrees, and stepping back 3 along
        // it from y = 20 gives 20 + 3 = 23. At 180 degrees the turn ends on a full circle, which
        // must come out as 0 and not 2 pi, with x = 10 - 3 = 7.
        const Dim3d_Arrow a = dim3d_arrow_of(symbol(c.type, TERM_FILLED, c.degrees, c.length), 1);
        EXPECT_NEAR(a.angle, c.angle, TOL) << c.degrees;
        EXPECT_NEAR(a.x, c.x, TOL) << c.degrees;
        EXPECT_NEAR(a.y, c.y, TOL) << c.degrees;
        // The arrowhead type is the caller's second argument and is passed through; it is not
        // worked out again from the symbol.
        EXPECT_EQ(a.type, 1);
    }
}

TEST(Dimension3dPieces, ThePlaneIsTheFirstTextsFrameAtItsHeight)
{
    // With no text there is no frame to take, so the plane falls back to the identity axes and
    // says so through from_text. The writer then leaves the WCS alone.
    GCO_Dimension2* d = create_dimension2(GCO_DIM2_EMPTY);
    const Dim3d_Plane none = dim3d_plane_of(*d);
    EXPECT_FALSE(none.from_text);
    EXPECT_EQ(none.axes.m[0][0], 1);
    EXPECT_EQ(none.axes.m[2][2], 1);

    // The text is at (1, 2, 4) in its own frame. Only the 4 moves the plane, to (4, 0, 0); the 1
    // and 2 are a place within the plane and must not shift its origin.
    Gco_char_block2* t = add_block(d, 1, 2, PLANE_HEIGHT);
    t->orient = axes_of(PLANE_X, PLANE_Y, PLANE_Z);
    add_block(d, 0, 0, 99); // later texts do not count
    const Dim3d_Plane p = dim3d_plane_of(*d);
    EXPECT_TRUE(p.from_text);
    EXPECT_EQ(p.origin.x, PLANE_HEIGHT);
    EXPECT_EQ(p.origin.y, 0);
    EXPECT_EQ(p.origin.z, 0);
    EXPECT_EQ(p.axes.m[1][0], 1); // X is the model's Y

    t->origin.z = 5e-7; // within the zero band: through the origin
    const Dim3d_Plane flat = dim3d_plane_of(*d);
    // Compared exactly: a height of 5e-7 has to be dropped to zero, not carried through as a tiny
    // offset.
    EXPECT_EQ(flat.origin.x, 0);
    free_dimension2(&d);
}

TEST(Dimension3dPieces, ACircularConicIsMappedIntoThePlane)
{
    // The conic's x axis is the plane's Y, so it is turned by a quarter in the plane; vertex
    // (2, 3, 4) in its frame is 2 c0 + 3 c1 + 4 c2 in the model.
    GCO_Conic c{};
    c.type = CONIC_KIND_ARC;
    c.vertex = Vec3{2, 3, 4};
    // Only the major radius is set, as a circular conic has its radius there.
    c.hmajor = 1.5;
    c.start_angle = 0.5;
    c.end_angle = 1.0;

    struct Case {
        const char* name;
        Vec3 c1, c2;
        double cx, cy, start, end;
    };
    const Case cases[] = {
        // c1 = -X: the model centre (4, -3, 2) is (-3, 2) in the plane; angles a quarter on.
        {"right-handed", Vec3{0, -1, 0}, PLANE_Z, -3, 2, 0.5 + PI / 2, 1.0 + PI / 2},
        // c1 = +X, facing away: centre (-4, 3, 2) is (3, 2); a point at a lies at pi/2 - a, so
        // the arc runs from pi/2 - end to pi/2 - start.
        {"mirrored", Vec3{0, 1, 0}, Vec3{-1, 0, 0}, 3, 2, PI / 2 - 1.0, PI / 2 - 0.5},
    };
    for (const Case& k : cases) {
        // The conic's first axis stays the plane's Y in both cases, so the point at parameter 0 is
        // always at pi/2 in the plane. The second axis decides whether the angles then grow or
        // fall.
        c.orient = axes_of(PLANE_Y, k.c1, k.c2);
        const Dim3d_Arc a = dim3d_conic_arc(c, side_plane());
        // The distance from the plane does not count: the mirrored centre has x = -4, well off the
        // plane x = 4, and still gives (3, 2).
        EXPECT_NEAR(a.cx, k.cx, TOL) << k.name;
        EXPECT_NEAR(a.cy, k.cy, TOL) << k.name;
        EXPECT_EQ(a.radius, 1.5) << k.name;
        // In the mirrored case the two ends change places, so that the arc still runs with growing
        // angles: from pi/2 - 1.0 = 0.571 to pi/2 - 0.5 = 1.071. Without the exchange the rest of
        // the circle would be described.
        EXPECT_NEAR(a.start, k.start, TOL) << k.name;
        EXPECT_NEAR(a.end, k.end, TOL) << k.name;
    }
}

TEST(Dimension3dPieces, PcurvePointsAreMovedByTheirOriginIntoThePlane)
{
    // Poles (x, y, z, w) plus origin (4, 1, 1): model (4, 1, 1), (4, 3, 1), (4, 3, 4); in the
    // plane x = 4 they are (y, z).
    double poles[] = {0, 0, 0, 1, 0, 2, 0, 1, 0, 2, 3, 1};
    GCO_Pcurve p{};
    p.degree = 1;
    // Counts poles, not doubles: three poles of four values each match the twelve numbers of the
    // array.
    p.npoints = 3;
    p.points = poles;
    p.origin = Vec3{4, 1, 1};
    std::vector<double> xy;
    // The output has two values for each pole. The x of the model, which is 4 for all three poles,
    // is the height over the plane and drops out.
    ASSERT_TRUE(dim3d_pcurve_points(p, side_plane(), &xy));
    const std::vector<double> expected = {1, 1, 3, 1, 3, 4};
    ASSERT_EQ(xy.size(), expected.size());
    for (size_t k = 0; k < xy.size(); ++k) EXPECT_NEAR(xy[k], expected[k], TOL) << k;

    // One pole makes no segment, so the call has to refuse it even though the pole itself is
    // readable.
    p.npoints = 1;
    EXPECT_FALSE(dim3d_pcurve_points(p, side_plane(), &xy));
    p.npoints = 3;
    // The count is valid again here, so this refusal can only come from the check of the pointer.
    p.points = nullptr;
    EXPECT_FALSE(dim3d_pcurve_points(p, side_plane(), &xy));
}

TEST(Dimension3dPieces, ABasicValueLosesTheFramesItsBoxDraws)
{
    // One row for each reason the frames stay or go: the tolerance must be basic and a graphic
    // with the basic tolerance role must be present.
    struct Case {
        const char* name;
        int tolerance_type;
        int box_role;
        bool first_framed; // after the call
    };
    const Case cases[] = {
        {"basic with a box", TOL_TYPE_BASIC, DIM2_ROLE_BASIC_TOL, false},
        {"basic without a box", TOL_TYPE_BASIC, DIM2_ROLE_DIMENSION, true},
        {"not basic", 5, DIM2_ROLE_BASIC_TOL, true},
    };
    for (const Case& c : cases) {
        // The styled layout is needed because the next line writes through appearance and
        // first_value.
        GCO_Dimension2* d = create_dimension2(GCO_DIM2_LINEAR_STYLED);
        d->appearance->first_value->tolerance_type = c.tolerance_type;
        // The role of this line, not its shape, is what tells the box of a basic dimension from an
        // ordinary graphic.
        add_graphics(d, line_of(0, 0, 1, 0, c.box_role));
        add_block(d, 0, 0, 0)->text_type = TEXT_KIND_VALUE; // no sub-texts: passed over
        Gco_char_block2* first = add_block(d, 0, 0, 0);
        first->text_type = TEXT_KIND_VALUE;
        Gco_char_block2* second = add_block(d, 0, 0, 0);
        second->text_type = TEXT_KIND_VALUE;
        // Naming the first text twice gives it two framed sub-texts and the second text one. This
        // shows that the whole text is handled, not just its first sub-text.
        for (Gco_char_block2* t : {first, first, second}) {
            GCO_Dim2_Subtext* s = add_subtext(t, {'1'});
            s->frame = quillon_test::zeroed_array<GCO_Text_Frame>();
        }
        remove_basic_value_frames(d);
        for (int j = 0; j < 2; ++j)
            EXPECT_EQ(first->stxt[j]->frame != nullptr, c.first_framed) << c.name << " " << j;
        EXPECT_NE(second->stxt[0]->frame, nullptr) << c.name; // later value texts keep theirs
        free_dimension2(&d);
    }
}

TEST(Dimension3dPieces, ArrowsGraphicsAndArcsGoIntoTheSets)
{
    GCO_Dimension2* d = create_dimension2(GCO_DIM2_LINEAR_STYLED);
    // With 90 degrees and length 3 this triangle goes into the sets at (10, 23), turned to 1.5 pi.
    GCO_Dim2_Term_Symbol* t = add_symbol(d, TERM_TRIANGLE, TERM_FILLED, 10, 20);
    t->angle = 90;
    t->length = 3;
    // Hidden symbols are left out: the expected arrow types below go straight from the triangle to
    // the dot.
    add_symbol(d, TERM_ARROW, TERM_OPEN, 1, 2)->visible = DRAFT_NO;
    add_symbol(d, TERM_DOT, TERM_FILLED, 5, 6);
    add_graphics(d, line_of(0, 0, 10, 0));
    // The arc runs through angle zero, from 6.1 to 0.2. Its end has to be raised by a full turn,
    // to about 6.483, so that it is larger than its start.
    add_graphics(d, arc_of(5, 5, 2, 6.1, 0.2));
    GCO_Dim2_Graphics* hidden = line_of(1, 1, 2, 2);
    hidden->visible = DRAFT_NO;
    add_graphics(d, hidden);

    Assorted_Sets sets;
    // The 7 is the dimension's id, which the messages name. No block is needed, as the symbols are
    // held in the record itself.
    add_dim3d_arrows(*d, 7, sets);
    ASSERT_EQ(sets.arrow_types, (std::vector<int>{NX_ARROWHEAD_CLOSED, NX_ARROWHEAD_DOT}));
    // The values of all arrows lie in one flat array with a fixed stride, so the first arrow is
    // read at 0, 1 and 2.
    ASSERT_EQ(sets.arrows.size(), 2u * NX_ASSORT_ARROW_VALUES);
    EXPECT_NEAR(sets.arrows[0], 10, TOL);
    EXPECT_NEAR(sets.arrows[1], 23, TOL);
    EXPECT_NEAR(sets.arrows[2], 1.5 * PI, TOL);

    // No slots and a count of zero are enough here, since lines and arcs carry their own
    // coordinates. Only conics, pcurves and fills refer to entities of a block.
    add_dim3d_graphics(nullptr, 0, 7, *d, side_plane(), sets);
    // Each line graphic adds one entry with its number of segments, and each segment adds four
    // coordinates to the other array. The two arrays have to stay in step.
    EXPECT_EQ(sets.line_segments, (std::vector<int>{1}));
    EXPECT_EQ(sets.lines, (std::vector<double>{0, 0, 10, 0}));
    ASSERT_EQ(sets.arcs.size(), static_cast<size_t>(NX_ASSORT_ARC_VALUES));
    EXPECT_EQ(sets.arcs[3], 6.1);
    EXPECT_NEAR(sets.arcs[4], 0.2 + 2 * PI, TOL);
    free_dimension2(&d);
}

// ---- through the writer, in an NX part

class Dimension3d : public entities_test::Entities_Test {
protected:
    // A model annotation in the plane x = 4: a value text "12" of one line, a line, an arc and a
    // triangle terminator at 90 degrees.
    GCO_Dimension2* annotation()
    {
        GCO_Dimension2* d = create_dimension2(GCO_DIM2_LINEAR_STYLED);
        // Set to yes on purpose, so that a test can see the writer change it to no.
        d->associative = DRAFT_YES;
        Gco_char_block2* t = add_block(d, 1, 2, PLANE_HEIGHT);
        t->orient = axes_of(PLANE_X, PLANE_Y, PLANE_Z);
        t->text_type = TEXT_KIND_VALUE;
        // Agrees with the single sub-text added next. A record with sub-texts but a line count of
        // zero draws an error message.
        t->nlines = 1;
        add_subtext(t, {'1', '2'});
        add_graphics(d, line_of(0, 0, 10, 0));
        add_graphics(d, arc_of(5, 5, 2, 6.1, 0.2));
        // At (10, 0) with 90 degrees and length 3, the arrow is expected at (10, 3) with angle 1.5
        // pi in the created annotation.
        GCO_Dim2_Term_Symbol* s = add_symbol(d, TERM_TRIANGLE, TERM_FILLED, 10, 0);
        s->angle = 90;
        s->length = 3;
        return d;
    }

    // Puts the record into the block and gives its slot id. Unlike the free-standing records of
    // the tests above, records added here are not freed by the tests.
    int add_annotation(GCO_Dimension2* d) { return add(GCO_DIMENSION2, d); }

    // Looks the record up again through its slot, so a test sees what the writer did to it. The
    // cast is not checked: the id must be that of a dimension2.
    GCO_Dimension2* record(int id) { return static_cast<GCO_Dimension2*>(slot(id).entity); }

    int write(int id, tag_t* tag, int view_flag = NX_DIM3D_VIEW_INDEPENDENT)
    {
        // The entity count is read at the time of the call, so a test has to add all its entities
        // before it writes.
        return create_3d_non_associative_dimension2_ug(slots(), block_.num_ents, id, view_flag,
                                                       tag);
    }

    tag_t wcs()
    {
        tag_t w = NULL_TAG;
        EXPECT_EQ(UF_CSYS_ask_wcs(&w), 0);
        return w;
    }

    // A pcurve slot of the degree through the poles (x, y, z, w).
    int add_pcurve(int degree, const std::vector<double>& poles)
    {
        // The number of knots is poles + degree - 1, without repeated end knots beyond that: three
        // poles of degree 2 need 4, two poles of degree 1 need 2.
        std::vector<double> knots(poles.size() / 4 + degree - 1);
        for (size_t k = 0; k < knots.size(); ++k) knots[k] = static_cast<double>(k);
        return add(GCO_PCURVE, nurbs(degree, poles, knots));
    }
};

TEST_F(Dimension3d, ASlotThatIsNoDimension2IsRefused)
{
    const int point = add_point(1, 2, 3);
    // The slot has the right type but no record, so checking the type alone would not be enough.
    const int empty = add(GCO_DIMENSION2, nullptr);
    struct Case {
        int id;
        int count;
    };
    // The ids cover a wrong type, a missing record, one below the range, one just past its end,
    // and a block with no entities at all.
    const Case cases[] = {{point, 2}, {empty, 2}, {-1, 2}, {2, 2}, {0, 0}};
    for (const Case& c : cases) {
        run_status.write_status = 0;
        // A value that is no real result, so the comparison with NULL_TAG proves that the refusal
        // cleared the tag.
        tag_t tag = 99;
        const std::string text = messages([&] {
            EXPECT_EQ(create_3d_non_associative_dimension2_ug(slots(), c.count, c.id, -1, &tag),
                      -1);
        });
        EXPECT_EQ(tag, NULL_TAG) << c.id;
        EXPECT_TRUE(
            has(text, "Error - Entity " + std::to_string(c.id) + " is not a dimension2 to write\n"))
            << text;
        EXPECT_EQ(run_status.write_status, RUN_STATUS_FAILED) << c.id;
    }
    // The slots and the tag pointer may both be null: the call has to refuse before it reads the
    // one or writes through the other.
    EXPECT_EQ(create_3d_non_associative_dimension2_ug(nullptr, 1, 0, -1, nullptr), -1);
}

TEST_F(Dimension3d, GraphicsThatCannotBeDrawnAreLeftOutAndFailTheWrite)
{
    const int arc = add(GCO_CONIC, conic(CONIC_KIND_ARC, 0, 1));
    const int quadratic = add_pcurve(2, {0, 0, 0, 1, 1, 1, 0, 1, 2, 0, 0, 1});
    const int single = add_pcurve(1, {0, 0, 0, 1, 1, 1, 0, 1});
    // The pole array stays as it was built; only the count is lowered, so the message must come
    // from the count.
    static_cast<GCO_Pcurve*>(slot(single).entity)->npoints = 1;
    const int pointless = add_pcurve(1, {0, 0, 0, 1, 1, 1, 0, 1});
    GCO_Pcurve* p = static_cast<GCO_Pcurve*>(slot(pointless).entity);
    // The points belong to the record and are released before the pointer is cleared, since
    // nothing else would free them afterwards.
    gco_free(p->points);
    p->points = nullptr;

    struct Case {
        // The kind of graphic, the id it refers to, and a part of the message. The message is a
        // fragment because the dimension's own id differs from case to case.
        int sub_type;
        int entity;
        std::string message;
    };
    const std::string pcurve_of = " is not a pcurve of the model\n";
    // Ids such as 1000, -3 and 1 << 30 have to be checked against the entity count before a slot
    // is read. An id within the range still has to name an entity of the right type, as the arc
    // given as a pcurve and the pcurve given as a conic show.
    const Case cases[] = {
        {DIM2_GEOM_PCURVE, quadratic, "Error - Graphics pcurve deg > 1 not supported, dimension "},
        {DIM2_GEOM_PCURVE, arc, "pcurve " + std::to_string(arc) + pcurve_of},
        {DIM2_GEOM_PCURVE, 1000, "pcurve 1000" + pcurve_of},
        {DIM2_GEOM_PCURVE, -3, "pcurve -3" + pcurve_of},
        {DIM2_GEOM_PCURVE, single, " has fewer than two points\n"},
        {DIM2_GEOM_PCURVE, pointless, " has fewer than two points\n"},
        {DIM2_GEOM_CONIC, quadratic,
         "conic " + std::to_string(quadratic) + " is not a conic of the model\n"},
        {DIM2_GEOM_CONIC, 1 << 30, "conic 1073741824 is not a conic of the model\n"},
        {DIM2_GEOM_FSOL_3D, arc, "Error - Invalid DIM2 Graphics subtype 5 dimension "},
        {7, arc, "Error - Invalid DIM2 Graphics subtype 7 dimension "},
    };
    for (const Case& c : cases) {
        GCO_Dimension2* d = annotation();
        GCO_Dim2_Graphics* g = graphics_of(c.sub_type);
        // The id goes into the field that belongs to the subtype. The two invalid subtypes take
        // the pcurve field, but their message comes from the subtype alone.
        if (c.sub_type == DIM2_GEOM_CONIC)
            g->dim_graphics.dim_conic = c.entity;
        else
            g->dim_graphics.dim_pcurve = c.entity;
        add_graphics(d, g);
        const int id = add_annotation(d);
        run_status.write_status = 0;
        tag_t tag = NULL_TAG;
        // The return value is left unchecked. What counts is that the bad graphic is named in a
        // message and that the run is marked as failed.
        const std::string text = messages([&] { write(id, &tag); });
        EXPECT_TRUE(has(text, c.message)) << c.message << "\n" << text;
        EXPECT_EQ(run_status.write_status, RUN_STATUS_FAILED) << c.message;
    }
}

TEST_F(Dimension3d, EntriesWithValuesThatAreNotFiniteAreLeftOut)
{
    const double nan = std::nan("");
    const double inf = INFINITY;
    GCO_Conic* bad_conic = conic(CONIC_KIND_ARC, 0, 1);
    // One bad coordinate in the referenced conic is enough to drop the graphic, although the
    // graphic itself holds only an id.
    bad_conic->vertex.x = nan;
    const int conic_id = add(GCO_CONIC, bad_conic);
    // The infinite value is in the second pole, so checking the first pole alone would miss it.
    const int pcurve_id = add_pcurve(1, {0, 0, 0, 1, inf, 1, 0, 1});
    struct Case {
        const char* name;
        // Adds one bad entry to an otherwise empty record. That is why each message below speaks
        // of entry 0.
        std::function<void(GCO_Dimension2*)> spoil;
        std::string message;
    };
    const Case cases[] = {
        {"line", [&](GCO_Dimension2* d) { add_graphics(d, line_of(0, nan, 1, 1)); },
         " Graphics 0 has values that are not finite - skipped\n"},
        {"arc", [&](GCO_Dimension2* d) { add_graphics(d, arc_of(0, 0, inf, 0, 1)); },
         " Graphics 0 has values that are not finite - skipped\n"},
        {"conic",
         [&](GCO_Dimension2* d) {
             GCO_Dim2_Graphics* g = graphics_of(DIM2_GEOM_CONIC);
             g->dim_graphics.dim_conic = conic_id;
             add_graphics(d, g);
         },
         " Graphics 0 has values that are not finite - skipped\n"},
        {"pcurve",
         [&](GCO_Dimension2* d) {
             GCO_Dim2_Graphics* g = graphics_of(DIM2_GEOM_PCURVE);
             g->dim_graphics.dim_pcurve = pcurve_id;
             add_graphics(d, g);
         },
         " Graphics 0 has values that are not finite - skipped\n"},
        {"symbol",
         [&](GCO_Dimension2* d) { add_symbol(d, TERM_DOT, TERM_FILLED, 0, 0)->angle = nan; },
         " Symbol 0 has values that are not finite - skipped\n"},
    };
    for (const Case& c : cases) {
        GCO_Dimension2* d = create_dimension2(GCO_DIM2_LINEAR_STYLED);
        c.spoil(d);
        const int id = add_annotation(d);
        run_status.write_status = 0;
        // The pieces are called directly and not through the writer, because only then can the
        // test look at the sets.
        Assorted_Sets sets;
        const std::string text = messages([&] {
            add_dim3d_arrows(*d, id, sets);
            add_dim3d_graphics(slots(), block_.num_ents, id, *d, side_plane(), sets);
        });
        EXPECT_TRUE(has(text, "Error - Dimension " + std::to_string(id) + c.message))
            << c.name << "\n"
            << text;
        EXPECT_EQ(run_status.write_status, RUN_STATUS_FAILED) << c.name;
        // The entry must leave no part of itself behind. A few values pushed before the check
        // would shift the entries that follow in the flat arrays.
        EXPECT_TRUE(sets.arcs.empty() && sets.lines.empty() && sets.arrows.empty()) << c.name;
    }
}

TEST_F(Dimension3d, FilledGraphicsAreToldOfOncePerRun)
{
    // A conic that is not a circular arc cannot become an arc entry, and it is this case that
    // brings up the message about fills.
    const int ellipse = add(GCO_CONIC, conic('e', 0, 1));
    GCO_Dimension2* d = annotation();
    GCO_Dim2_Graphics* g = graphics_of(DIM2_GEOM_CONIC);
    g->dim_graphics.dim_conic = ellipse;
    add_graphics(d, g);
    const int id = add_annotation(d);
    const std::string told = "INFO : Filled Polyline PMI via Fsol NOT supported\n";
    tag_t tag = NULL_TAG;
    // Both writes are captured together, so a count of one means that the second write kept quiet.
    const std::string twice = messages([&] {
        write(id, &tag);
        write(id, &tag);
    });
    EXPECT_EQ(occurrences(twice, told), 1) << twice;
    // The memory of having told belongs to the run: after the reset the same annotation brings the
    // message once more.
    reset_nx_write_run();
    EXPECT_EQ(occurrences(messages([&] { write(id, &tag); }), told), 1);
}

TEST_F(Dimension3d, TheWcsIsTheCallersAgainOnEveryWayOut)
{
    struct Case {
        // Names the NX call to fail, the code it returns, and after the @ which call of it fails,
        // counted from the injection.
        const char* faults;
        std::string message;
        bool csys_refused = false;
    };
    const Case cases[] = {
        {"UF_DRF_create_assortpart_dim=ifail:947004@1",
         "Error creating non-associative UG dimension \n"},
        {"UF_CSYS_ask_wcs=ifail:947004@1", "asking WCS - "},
        {"UF_CSYS_set_wcs=ifail:947004@1", "setting WCS - "},
        {"UF_CSYS_create_csys=ifail:947004@1", "creating CSYS - ", true},
    };
    for (const Case& c : cases) {
        const int id = add_annotation(annotation());
        // Has to be read before the faults are set. The helper itself asks NX for the WCS and
        // would use up a fault meant for the writer's first call.
        const tag_t before = wcs();
        const int csys_before = count_of(UF_coordinate_system_type);
        // Matrices are counted apart from the coordinate systems, because a temporary coordinate
        // system brings a matrix object that has to go as well.
        const int matrices_before = count_of(NX_matrix_type);
        run_status.write_status = 0;
        ASSERT_EQ(nx_inject_faults(c.faults), 0);
        tag_t tag = 99;
        const std::string text = messages([&] { EXPECT_EQ(write(id, &tag), -1) << c.faults; });
        // Cleared before the checks, as these call NX too and must see its real state.
        nx_clear_faults();
        EXPECT_TRUE(has(text, c.message)) << c.faults << "\n" << text;
        EXPECT_EQ(tag, NULL_TAG) << c.faults;
        EXPECT_EQ(wcs(), before) << c.faults;
        EXPECT_EQ(count_of(UF_coordinate_system_type), csys_before) << c.faults;
        // create_csys_ug keeps the matrix of a coordinate system NX refused.
        if (!c.csys_refused) {
            // The matrix count is compared only where the coordinate system was made, so that its
            // clean-up had something to delete.
            EXPECT_EQ(count_of(NX_matrix_type), matrices_before) << c.faults;
        }
        EXPECT_EQ(run_status.write_status, RUN_STATUS_FAILED) << c.faults;
    }
}

TEST_F(Dimension3d, WithoutTextTheWcsIsLeftAlone)
{
    GCO_Dimension2* d = create_dimension2(GCO_DIM2_LINEAR_STYLED);
    add_graphics(d, line_of(0, 0, 10, 0));
    const int id = add_annotation(d);
    const int csys_before = count_of(UF_coordinate_system_type);
    // The fault serves as a tripwire: had the writer asked for the WCS, the refusal would show up
    // as a message with WCS in it.
    ASSERT_EQ(nx_inject_faults("UF_CSYS_ask_wcs=ifail:947004@1"), 0);
    tag_t tag = NULL_TAG;
    const std::string text = messages([&] { write(id, &tag); });
    nx_clear_faults();
    EXPECT_FALSE(has(text, "WCS")) << text;
    EXPECT_EQ(count_of(UF_coordinate_system_type), csys_before);
    EXPECT_FALSE(has(text, "Inconsistent")) << text; // no texts to count
}

TEST_F(Dimension3d, RestoringOrDeletingThatNxRefusesIsReported)
{
    struct Case {
        const char* faults;
        std::string message;
    };
    // The first set makes the plane the WCS; the second puts the caller's back.
    const Case cases[] = {
        {"UF_CSYS_set_wcs=ifail:947004@2", "resetting WCS - "},
        {"UF_OBJ_delete_object=ifail:947004@1", "deleting coordinate system UG tag "},
    };
    for (const Case& c : cases) {
        const int id = add_annotation(annotation());
        run_status.write_status = 0;
        ASSERT_EQ(nx_inject_faults(c.faults), 0);
        tag_t tag = NULL_TAG;
        const std::string text = messages([&] { write(id, &tag); });
        nx_clear_faults();
        EXPECT_TRUE(has(text, c.message)) << c.faults << "\n" << text;
        EXPECT_EQ(run_status.write_status, RUN_STATUS_FAILED) << c.faults;
    }
}

TEST_F(Dimension3d, TheRecordIsMarkedAndTracedAndItsTextWritten)
{
    setenv("KW_ADJUST_STEP_CHAR_WIDTH", "1", 1);
    // The variable is taken into the settings here, so it can be removed at once and does not
    // reach later tests.
    read_nx_write_environment();
    unsetenv("KW_ADJUST_STEP_CHAR_WIDTH");
    nx_write_settings.dev_debug = 1;
    const int id = add_annotation(annotation());
    tag_t tag = NULL_TAG;
    const std::string text = messages([&] { write(id, &tag); });
    // annotation() sets this to yes, so the no is the writer's doing and stays in the caller's
    // record.
    EXPECT_EQ(record(id)->associative, DRAFT_NO);
    // The fit has its font widths (the built-in table): marked, so that a later write leaves it.
    int row = 0;
    // A result of 0 means the attribute was found on the dimension's slot.
    EXPECT_EQ(find_attribute(slots(), id, GCO_ATTR_SPACING_ADJUSTED_CODE, &row), 0);
    EXPECT_TRUE(has(text, "DEBG : Begin create_3d_non_associative_dimension2_ug\n"));
    EXPECT_TRUE(has(text, "DEBG : End create_3d_non_associative_dimension2_ug [0]\n")) << text;
    EXPECT_NE(tag, NULL_TAG);
    EXPECT_FALSE(has(text, "No text rows for text")) << text;
    EXPECT_EQ(run_status.write_status, 0);
}

TEST_F(Dimension3d, TextTotalsOfZeroAndRenderedAnnotationsAreHandled)
{
    GCO_Dimension2* lineless = annotation();
    // One sub-text against zero lines gives the totals (1) and (0) in the message.
    lineless->text[0]->nlines = 0;
    const int a = add_annotation(lineless);
    GCO_Dimension2* rendered = annotation();
    // A rendered annotation is created without text strings, so missing text rows must not be
    // reported for it.
    rendered->sub_type = DIM2_SUB_RENDERED;
    const int b = add_annotation(rendered);
    tag_t tag = NULL_TAG;
    const std::string first = messages([&] { write(a, &tag); });
    EXPECT_TRUE(has(first, "ERR  : Inconsistent dim2 subtext (1) and lines (0) setting - contact "
                           "Veltrano\n"))
        << first;
    const std::string second = messages([&] { write(b, &tag); });
    EXPECT_FALSE(has(second, "Inconsistent")) << second;
    EXPECT_FALSE(has(second, "No text rows for text")) << second;
}

// ---- the names and checks on a created object (any NX object takes them)

class Dimension3dNames : public Dimension3d {
protected:
    void SetUp() override
    {
        // The base class has to set up the part first, as the point below is created in it.
        Dimension3d::SetUp();
        const double at[3] = {0, 0, 0};
        ASSERT_EQ(UF_CURVE_create_point(at, &target_), 0);
    }

    // The string attribute of the title, "" without one.
    std::string attribute(const char* title)
    {
        int count = 0;
        EXPECT_EQ(nx_attribute_count(target_, &count), 0);
        for (int k = 0; k < count; ++k) {
            Nx_Attribute_View v;
            EXPECT_EQ(nx_attribute_at(target_, k, &v), 0);
            // The type is compared before the string is read, because the string member has
            // meaning only for a string attribute. An attribute of another type with the same
            // title therefore counts as absent.
            if (std::string(v.title) == title && v.type == UF_ATTR_string)
                return v.value.value.string;
        }
        return "";
    }

    // Lets a test show that nothing was assigned beyond the titles it asks for.
    int attribute_count()
    {
        int count = 0;
        EXPECT_EQ(nx_attribute_count(target_, &count), 0);
        return count;
    }

    // Appends a datum by growing the pointer array by one. The array starts out null, which
    // realloc accepts, and the count is raised only as the new pointer is stored, so the two agree
    // afterwards.
    static void add_datum(GCO_Dimension2* d, int he_id, int type)
    {
        GCO_Dim2_Datum* datum = quillon_test::zeroed_array<GCO_Dim2_Datum>();
        datum->he_id = he_id;
        datum->type = type;
        d->datum = static_cast<GCO_Dim2_Datum**>(
            std::realloc(d->datum, sizeof(GCO_Dim2_Datum*) * (d->ndatum + 1)));
        d->datum[d->ndatum++] = datum;
    }

    tag_t target_ = NULL_TAG;
};

TEST_F(Dimension3dNames, NamesAndDatumReferencesBecomeStringAttributes)
{
    GCO_Dimension2* d = annotation();
    add_datum(d, 12, DATUM_FACE);
    add_datum(d, 40, DATUM_EDGE);
    const int id = add_annotation(d);
    // Source attributes hang on the slot, so the annotation has to be in the block before they can
    // be added.
    ASSERT_EQ(add_named_text_attribute(slots(), id, GCO_ATTR_ANNOTATION_NAME_CODE, "NAME", "DIM-7"),
              0);
    ASSERT_EQ(add_named_text_attribute(slots(), id, GCO_ATTR_ANNOTATION_USER_NAME_CODE, "USER",
                                       "Hole size"),
              0);
    const std::string text = messages([&] { assign_dim3d_names_ug(slots(), id, *d, target_); });
    EXPECT_TRUE(has(text, "     : Added annotation name DIM-7\n")) << text;
    EXPECT_EQ(attribute("annotation_name"), "DIM-7");
    EXPECT_EQ(attribute("annotation_user_name"), "Hole size");
    // The number in the title is the datum's place counted from 1, and the value is the source
    // entity's id with a # before it.
    EXPECT_EQ(attribute("Associated_step_entity_name_1"), "#12");
    EXPECT_EQ(attribute("Associated_step_entity_name_2"), "#40");
    EXPECT_EQ(attribute("Associated_entity_type"), ""); // only with the type marker
    // Two names and two datum references, and nothing else.
    EXPECT_EQ(attribute_count(), 4);
}

TEST_F(Dimension3dNames, OneDatumHasTheTitleWithoutANumberAndTheTypeMarkerAddsItsType)
{
    struct Case {
        int type;
        const char* name;
    };
    const Case cases[] = {{DATUM_FACE, "FACE"},     {DATUM_EDGE, "EDGE"},
                          {DATUM_LINE, "CURVE"},    {DATUM_ARC, "CURVE"},
                          {DATUM_SPLINE, "CURVE"},  {DATUM_POINT, "POINT"},
                          {DATUM_CONIC, "UNKNOWN"}, {DATUM_TANGENT_POINT, "UNKNOWN"}};
    for (const Case& c : cases) {
        GCO_Dimension2* d = annotation();
        add_datum(d, 12, c.type);
        const int id = add_annotation(d);
        // This attribute is the marker that asks for the entity type as well. Its presence is
        // enough here to have the datum references assigned without any annotation name.
        ASSERT_EQ(add_named_int_attribute(slots(), id, GCO_ATTR_ASSOCIATED_TYPE_CODE, "T", 1), 0);
        // All rounds write to the same object under the same titles, so each round also shows that
        // a new value replaces the old one.
        assign_dim3d_names_ug(slots(), id, *d, target_);
        EXPECT_EQ(attribute("Associated_step_entity_name"), "#12") << c.name;
        EXPECT_EQ(attribute("Associated_entity_type"), c.name) << c.type;
    }
    // Two datums: both names, the last one's type stays.
    GCO_Dimension2* d = annotation();
    add_datum(d, 5, DATUM_FACE);
    add_datum(d, 6, DATUM_POINT);
    const int id = add_annotation(d);
    ASSERT_EQ(add_named_int_attribute(slots(), id, GCO_ATTR_ASSOCIATED_TYPE_CODE, "T", 1), 0);
    // The object still has the title without a number from the loop above, so only the numbered
    // titles are checked here.
    assign_dim3d_names_ug(slots(), id, *d, target_);
    EXPECT_EQ(attribute("Associated_step_entity_name_1"), "#5");
    EXPECT_EQ(attribute("Associated_step_entity_name_2"), "#6");
    EXPECT_EQ(attribute("Associated_entity_type"), "POINT");
    EXPECT_EQ(attribute("annotation_user_name"), "");
}

TEST_F(Dimension3dNames, WithoutTheSourceAttributesNothingIsAssigned)
{
    GCO_Dimension2* d = annotation();
    add_datum(d, 12, DATUM_FACE);
    const int id = add_annotation(d);
    // The record does have a datum, but neither a name nor the type marker is on its slot, so the
    // datum alone brings out no attribute.
    assign_dim3d_names_ug(slots(), id, *d, target_);
    EXPECT_EQ(attribute_count(), 0);

    // Datums that name no source entity are passed over; the numbers stay the datums' own.
    GCO_Dimension2* e = annotation();
    add_datum(e, -1, DATUM_FACE);
    add_datum(e, 0, DATUM_EDGE);
    add_datum(e, 7, DATUM_EDGE);
    const int other = add_annotation(e);
    // With the marker present, the datum ids decide: -1 and 0 are passed over and only the third
    // datum, with id 7, is named.
    ASSERT_EQ(add_named_int_attribute(slots(), other, GCO_ATTR_ASSOCIATED_TYPE_CODE, "T", 1), 0);
    assign_dim3d_names_ug(slots(), other, *e, target_);
    EXPECT_EQ(attribute("Associated_step_entity_name_3"), "#7");
    EXPECT_EQ(attribute("Associated_entity_type"), "EDGE");
    // One reference and one type. The two datums passed over leave no empty attributes behind.
    EXPECT_EQ(attribute_count(), 2);
}

TEST_F(Dimension3dNames, PmiChecksAndExtentPointsAreMadeOnRequest)
{
    const int id = add_annotation(annotation());
    const double cog[3] = {1, 2, 3};
    ASSERT_EQ(add_named_double_attribute(slots(), id, GCO_ATTR_PMI_POLYLINE_LEN_CODE,
                                         GCO_ATTR_PMI_POLYLINE_LEN_NAME, 100.0),
              0);
    ASSERT_EQ(add_named_double_array_attribute(slots(), id, GCO_ATTR_PMI_POLYLINE_COG_CODE,
                                               GCO_ATTR_PMI_POLYLINE_COG_NAME, 3, cog),
              0);
    // Four corners as (x, y) pairs in the plane: (0, 0), (6, 0), (6, 2) and (0, 2). They have no
    // height, so the plane is needed to place them in the model.
    const double extents[GCO_DIM_EXTENTS_VALUES] = {0, 0, 6, 0, 6, 2, 0, 2};
    ASSERT_EQ(set_dim_extents_attribute(slots(), id, extents), 0);
    // Two opposite corners with three values each, (1, 1, 0) and (5, 3, 0), unlike the pairs of
    // the extents above.
    const double frame[6] = {1, 1, 0, 5, 3, 0};
    ASSERT_EQ(add_named_double_array_attribute(slots(), id, GCO_ATTR_FRAME_EXTENTS_CODE, "FRAME", 6,
                                               frame),
              0);

    const int points_before = count_of(UF_point_type);
    // The first call runs with the attributes present but the options off, so it is the options
    // and not the data that decide whether points are made.
    check_created_dim3d_ug(slots(), id, side_plane(), target_);
    EXPECT_EQ(count_of(UF_point_type), points_before); // neither option asked

    // Switches on the messages about the PMI attributes. The points have their own two variables,
    // one for the centre and one for the extents.
    nx_write_settings.pmi_attr = 1;
    setenv("KW_PLOT_DIM_COG_PT", "1", 1);
    setenv("KW_PLOT_DIM_EXTENT_PTS", "1", 1);
    read_nx_write_environment();
    unsetenv("KW_PLOT_DIM_COG_PT");
    unsetenv("KW_PLOT_DIM_EXTENT_PTS");
    const std::string text =
        messages([&] { check_created_dim3d_ug(slots(), id, side_plane(), target_); });
    EXPECT_TRUE(has(text, "INFO : No PMI unicode attr for dim " + std::to_string(id) + "\n"));
    EXPECT_TRUE(has(text, "INFO : Original PMI graphics len = 100.000000, C of G = (1.000000 "
                          "2.000000 3.000000)\n"))
        << text;
    EXPECT_TRUE(has(text, "INFO : Dim extent points\n")) << text;
    EXPECT_TRUE(has(text, "INFO : Dim extent points  ENT")) << text;
    EXPECT_TRUE(has(text, "INFO : Frame extent points  ENT")) << text;
    EXPECT_EQ(occurrences(text, " created\n"), 2) << text;

    // The centre as it is; the extents at x = 4 with (x, y) of the plane as model (y, z).
    std::vector<std::vector<double>> made;
    tag_t t = NULL_TAG;
    // The cycle starts from the null tag and gives it back after the last point.
    while (UF_OBJ_cycle_objs_in_part(part_, UF_point_type, &t) == 0 && t != NULL_TAG) {
        // The object under test is a point too, made in SetUp, and would otherwise be counted as a
        // result.
        if (t == target_) continue;
        double at[3];
        ASSERT_EQ(UF_CURVE_ask_point_data(t, at), 0);
        made.push_back({at[0], at[1], at[2]});
        char name[NX_OBJECT_NAME_BUFFER] = {};
        int length = 0;
        ask_ent_name_ug(t, name, &length);
        EXPECT_EQ(std::string(name), "ENT" + std::to_string(t));
    }
    const std::vector<std::vector<double>> expected = {{1, 2, 3}, {4, 0, 0}, {4, 6, 0}, {4, 6, 2},
                                                       {4, 0, 2}, {4, 1, 1}, {4, 5, 3}};
    // The order counts as well: the centre, four extent corners, then two frame corners, seven
    // points in all. Corner (6, 2) becomes (4, 6, 2), and frame corner (5, 3, 0) becomes (4, 5,
    // 3).
    EXPECT_EQ(made, expected);
}

TEST_F(Dimension3dNames, AUnicodeTextAloneIsShownWithoutAMeasurement)
{
    // Neither the length nor the centre of gravity is on the slot, so the line with the original
    // measurement must be left out and not printed with zeros.
    const int id = add_annotation(annotation());
    ASSERT_EQ(add_named_text_attribute(slots(), id, GCO_ATTR_PMI_POLYLINE_UNICODE_CODE,
                                       GCO_ATTR_PMI_POLYLINE_UNICODE_NAME, "M6x1"),
              0);
    nx_write_settings.pmi_attr = 1;
    const std::string text =
        messages([&] { check_created_dim3d_ug(slots(), id, side_plane(), target_); });
    EXPECT_TRUE(has(text, "INFO : PMI unicode str = 'M6x1'\n")) << text;
    EXPECT_FALSE(has(text, "Original PMI graphics len")) << text;
    EXPECT_FALSE(has(text, "No PMI unicode attr")) << text;
}

// ---- the created annotation (with the assorted pieces and the stand-in's drafting objects)

TEST_F(Dimension3d, TheAnnotationIsMadeInItsTextPlaneIndependentOfViews)
{
    const int id = add_annotation(annotation());
    const tag_t before = wcs();
    const int csys_before = count_of(UF_coordinate_system_type);
    const int matrices_before = count_of(NX_matrix_type);
    tag_t tag = NULL_TAG;
    messages([&] { EXPECT_EQ(write(id, &tag), 0); });
    ASSERT_NE(tag, NULL_TAG);
    // Along with the coordinate system count below, this shows that a write that succeeds leaves
    // no helper objects in the part.
    EXPECT_EQ(count_of(NX_matrix_type), matrices_before);
    int type = 0, subtype = 0;
    ASSERT_EQ(UF_OBJ_ask_type_and_subtype(tag, &type, &subtype), 0);
    EXPECT_EQ(type, UF_dimension_type);
    EXPECT_EQ(subtype, UF_dim_assorted_parts_subtype);
    EXPECT_EQ(wcs(), before);
    EXPECT_EQ(count_of(UF_coordinate_system_type), csys_before);

    // Preset to the opposite of the expected answer, so that the query itself has to write the 0.
    int dependent = 1;
    char view[UF_OBJ_NAME_BUFSIZE] = "x";
    ASSERT_EQ(uc6409(tag, &dependent, view), 0);
    EXPECT_EQ(dependent, 0);

    tag_t drawing = 99;
    double matrix[9], origin[3];
    ASSERT_EQ(nx_ask_drafting_plane(tag, &drawing, matrix, origin), 0);
    // No drawing is named: the annotation belongs to the model.
    EXPECT_EQ(drawing, NULL_TAG);
    const double rows[9] = {0, 1, 0, 0, 0, 1, 1, 0, 0}; // X, Y, Z of the plane x = 4
    // NX gives the axes as rows, while the frame matrix of the record has them as columns, so the
    // expected numbers are the transpose of that matrix.
    for (int k = 0; k < 9; ++k) EXPECT_NEAR(matrix[k], rows[k], TOL) << k;
    EXPECT_NEAR(origin[0], PLANE_HEIGHT, TOL);

    UF_DRF_assortpart_arc_t arcs;
    UF_DRF_assortpart_arrow_t arrows;
    UF_DRF_assortpart_line_t lines;
    UF_DRF_assortpart_text_t texts;
    ASSERT_EQ(nx_ask_assorted_parts(tag, &arcs, &arrows, &lines, &texts), 0);
    // Stops the test if there is no arrow, because the lines below read the first arrow's values.
    ASSERT_EQ(arrows.count, 1);
    EXPECT_EQ(arrows.types[0], NX_ARROWHEAD_CLOSED);
    EXPECT_NEAR(arrows.data[0], 10, TOL);
    EXPECT_NEAR(arrows.data[1], 3, TOL);
    EXPECT_NEAR(arrows.data[2], 1.5 * PI, TOL);
    ASSERT_EQ(arcs.count, 1);
    EXPECT_NEAR(arcs.data[4], 0.2 + 2 * PI, TOL);
    EXPECT_EQ(lines.count, 1);
    // Its text is one row at the text's origin in the plane (left, bottom; no height).
    ASSERT_EQ(texts.count, 1);
    const std::string row = texts.strings[0];
    // Only the end of the row is compared, so whatever stands before the characters of the text
    // does not matter.
    EXPECT_EQ(row.substr(row.size() - 2), "12") << row;
    EXPECT_NEAR(texts.data[0], 1, TOL);
    EXPECT_NEAR(texts.data[1], 2, TOL);
    // The arrays filled by the query are the caller's to release, and row above is a copy, so no
    // pointer into them is used afterwards.
    nx_free_assorted_parts(&arcs, &arrows, &lines, &texts);
    EXPECT_EQ(run_status.write_status, 0);
}

TEST_F(Dimension3d, AViewFlagOfZeroOrMoreLeavesTheAnnotationInTheWorkView)
{
    const int id = add_annotation(annotation());
    tag_t tag = NULL_TAG;
    // The flag is passed as 0 in place of the default, which asks for independence from views.
    messages([&] { EXPECT_EQ(write(id, &tag, 0), 0); });
    int dependent = 0;
    char view[UF_OBJ_NAME_BUFSIZE] = "";
    ASSERT_EQ(uc6409(tag, &dependent, view), 0);
    EXPECT_EQ(dependent, 1);
    EXPECT_NE(std::string(view), "");
}

TEST_F(Dimension3d, ExpandedFillsAreDumpedWithTheDimensionDiagnostics)
{
    // Three points and one facet: a right triangle with corners (0, 0), (4, 0) and (0, 3).
    GCO_Fsol* f = create_fsol(GCO_FSOL_SIZES, 3, 1);
    const double points[9] = {0, 0, 0, 4, 0, 0, 0, 3, 0};
    std::copy(points, points + 9, f->points);
    f->facets[0].nloops = 1;
    // Room for the count and three indices. It comes from the same allocator as the rest of the
    // record.
    f->facets[0].loops = static_cast<int32_t*>(gco_malloc(4 * sizeof(int32_t)));
    // A loop starts with its number of points, here 3, followed by their indices. The closing edge
    // back to the first point is not listed, yet it is drawn.
    const int32_t loop[4] = {3, 0, 1, 2};
    std::copy(loop, loop + 4, f->facets[0].loops);
    const int fsol = add(GCO_FSOL, f);
    GCO_Dimension2* d = annotation();
    GCO_Dim2_Graphics* g = graphics_of(DIM2_GEOM_FSOL);
    g->dim_graphics.dim_fsol = fsol;
    add_graphics(d, g);
    const int id = add_annotation(d);
    nx_write_settings.dim_diags = NX_DIM_DIAGS_ON;
    tag_t tag = NULL_TAG;
    const std::string text = messages([&] { EXPECT_EQ(write(id, &tag), 0); });
    EXPECT_TRUE(
        has(text, "INFO : Dim " + std::to_string(id) + " (after Fsol graphic lines added\n"))
        << text;
    EXPECT_TRUE(has(text, "----------- ZID DIMENSION2 OBJECT STRUCTURE ----------\n"));
    // A fill that could be expanded into lines is drawn, so the message that fills are not
    // supported must not appear.
    EXPECT_FALSE(has(text, "Filled Polyline PMI via Fsol NOT supported")) << text;
    // The line and the triangle's three edges; the arc stays an arc.
    UF_DRF_assortpart_arc_t arcs;
    UF_DRF_assortpart_arrow_t arrows;
    UF_DRF_assortpart_line_t lines;
    UF_DRF_assortpart_text_t texts;
    ASSERT_EQ(nx_ask_assorted_parts(tag, &arcs, &arrows, &lines, &texts), 0);
    // One line from annotation() and three edges of the triangle, the closing edge included: 1 + 3
    // = 4.
    EXPECT_EQ(lines.count, 4);
    EXPECT_EQ(arcs.count, 1);
    nx_free_assorted_parts(&arcs, &arrows, &lines, &texts);
}

TEST_F(Dimension3d, WithoutAppearanceItIsADraftingAidAndRenderedOnesHaveNoStrings)
{
    GCO_Dimension2* d = annotation();
    // The appearance decides the kind of NX object: with it the writer makes a dimension, without
    // it a drafting entity, both of the assorted parts subtype.
    free_dim2_appearance(&d->appearance);
    d->sub_type = DIM2_SUB_RENDERED;
    const int id = add_annotation(d);
    tag_t tag = NULL_TAG;
    const std::string text = messages([&] { EXPECT_EQ(write(id, &tag), 0); });
    int type = 0, subtype = 0;
    ASSERT_EQ(UF_OBJ_ask_type_and_subtype(tag, &type, &subtype), 0);
    EXPECT_EQ(type, UF_drafting_entity_type);
    EXPECT_EQ(subtype, UF_draft_assorted_parts_subtype);
    UF_DRF_assortpart_arc_t arcs;
    UF_DRF_assortpart_arrow_t arrows;
    UF_DRF_assortpart_line_t lines;
    UF_DRF_assortpart_text_t texts;
    ASSERT_EQ(nx_ask_assorted_parts(tag, &arcs, &arrows, &lines, &texts), 0);
    // The record still holds the text "12", but the rendered subtype keeps it out of the strings.
    EXPECT_EQ(texts.count, 0);
    nx_free_assorted_parts(&arcs, &arrows, &lines, &texts);
    EXPECT_FALSE(has(text, "No text rows for text"));
    EXPECT_EQ(run_status.write_status, 0);
}

TEST_F(Dimension3d, TheCreatedAnnotationCarriesTheDatumNames)
{
    GCO_Dimension2* d = annotation();
    d->sub_type = DIM2_SUB_RENDERED;
    for (int he_id : {12, 40}) {
        // The datum's type stays zero. It does not matter here, because without the type marker no
        // entity type is assigned.
        GCO_Dim2_Datum* datum = quillon_test::zeroed_array<GCO_Dim2_Datum>();
        datum->he_id = he_id;
        d->datum = static_cast<GCO_Dim2_Datum**>(
            std::realloc(d->datum, sizeof(GCO_Dim2_Datum*) * (d->ndatum + 1)));
        d->datum[d->ndatum++] = datum;
    }
    const int id = add_annotation(d);
    ASSERT_EQ(add_named_text_attribute(slots(), id, GCO_ATTR_ANNOTATION_USER_NAME_CODE, "U", "u"),
              0);
    tag_t tag = NULL_TAG;
    messages([&] { EXPECT_EQ(write(id, &tag), 0); });
    int found = 0;
    // Finding the second reference shows that the writer itself assigns the names, without a
    // separate call by the test.
    EXPECT_EQ(UF_ATTR_find_attribute(tag, UF_ATTR_string, "Associated_step_entity_name_2", &found),
              0);
    EXPECT_EQ(found, UF_ATTR_string);

    // A refused view change fails the write with the annotation made, the WCS back.
    const tag_t before = wcs();
    const int again = add_annotation(annotation());
    // This fault strikes after the annotation exists, when its view dependency is being removed.
    ASSERT_EQ(nx_inject_faults("uc6401=ifail:947004@1"), 0);
    tag_t made = NULL_TAG;
    const std::string text = messages([&] { EXPECT_EQ(write(again, &made), -1); });
    // Unlike the failures before creation, which give back a null tag, this one hands over the tag
    // of the object that is now in the part, although the call returns -1.
    EXPECT_NE(made, NULL_TAG);
    EXPECT_TRUE(has(text, "removing view dependency from UG entity")) << text;
    EXPECT_EQ(wcs(), before);
}

TEST_F(Dimension3d, ACircularConicAndALinearPcurveOfTheModelAreDrawnInThePlane)
{
    // The conic lies in the plane x = 4 in the plane's own frame: its vertex (2, 3, 0) is the
    // model point (0, 2, 3) whose plane coordinates are (2, 3); its angles are not turned.
    GCO_Conic* arc = conic(CONIC_KIND_ARC, 0.5, 1.0, 1.5, 1.5);
    // The conic's first axis is the plane's X and both face the same way, so the angles 0.5 and
    // 1.0 come out unchanged.
    arc->orient = axes_of(PLANE_X, PLANE_Y, PLANE_Z);
    arc->vertex = Vec3{2, 3, 0};
    const int arc_id = add(GCO_CONIC, arc);
    // Poles plus origin (4, 1, 1) are the model points (4, 1, 1), (4, 3, 1), (4, 3, 4): in the
    // plane (1, 1), (3, 1), (3, 4), one line entry of two segments.
    const double origin[3] = {4, 1, 1};
    const int pcurve_id =
        add(GCO_PCURVE, nurbs(1, {0, 0, 0, 1, 0, 2, 0, 1, 0, 2, 3, 1}, {0, 1, 2}, origin));

    GCO_Dimension2* d = create_dimension2(GCO_DIM2_LINEAR_STYLED);
    GCO_Dim2_Graphics* g = graphics_of(DIM2_GEOM_CONIC);
    g->dim_graphics.dim_conic = arc_id;
    add_graphics(d, g);
    g = graphics_of(DIM2_GEOM_PCURVE);
    g->dim_graphics.dim_pcurve = pcurve_id;
    add_graphics(d, g);
    // This symbol has no matching arrowhead. It gives a warning and no arrow entry, but the run is
    // not marked as failed.
    add_symbol(d, TERM_UNDEFINED, TERM_VARIANT_NONE, 1, 2);
    const int id = add_annotation(d);

    Assorted_Sets sets;
    run_status.write_status = 0;
    const std::string text = messages([&] {
        add_dim3d_arrows(*d, id, sets);
        add_dim3d_graphics(slots(), block_.num_ents, id, *d, side_plane(), sets);
    });
    EXPECT_TRUE(has(text, "Warning - Dimension " + std::to_string(id) +
                              " Symbol 0 - processed as graphics\n"))
        << text;
    EXPECT_TRUE(sets.arrow_types.empty());
    const std::vector<double> arcs = {2, 3, 1.5, 0.5, 1.0};
    ASSERT_EQ(sets.arcs.size(), arcs.size());
    for (size_t k = 0; k < arcs.size(); ++k) EXPECT_NEAR(sets.arcs[k], arcs[k], TOL) << k;
    EXPECT_EQ(sets.line_segments, (std::vector<int>{2}));
    // Each segment carries both its ends, so the middle point (3, 1) appears twice: two segments
    // of four values give eight numbers.
    const std::vector<double> lines = {1, 1, 3, 1, 3, 1, 3, 4};
    ASSERT_EQ(sets.lines.size(), lines.size());
    for (size_t k = 0; k < lines.size(); ++k) EXPECT_NEAR(sets.lines[k], lines[k], TOL) << k;
    EXPECT_EQ(run_status.write_status, 0) << text;
}

} // namespace

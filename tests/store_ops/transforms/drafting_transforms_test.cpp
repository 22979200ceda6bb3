// Transforms of dimensions, dimension2 entities and cross hatch under a model transform.
#include "store_ops/transforms/drafting_transforms.h"

#include <gtest/gtest.h>

#include <cmath>

#include "gco/attributes/named_attributes.h"
#include "gco/store/records.h"
#include "tests/support/store/drafting_fixtures.h"

using namespace quillon_test;

namespace {

constexpr double kPi = 3.141592653589793;

Transform4x3 translation(double x, double y, double z)
{
    // Points are rows multiplied from the left, so rows 0 to 2 hold the images of the axes and row
    // 3 holds the move.
    return Transform4x3{{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {x, y, z}}};
}

Transform4x3 scaling(double s)
{
    return Transform4x3{{{s, 0, 0}, {0, s, 0}, {0, 0, s}, {0, 0, 0}}};
}

// Rotation by a about z in the row form: (1, 0, 0) goes to (cos a, sin a, 0).
Transform4x3 turn(double a)
{
    double c = std::cos(a), s = std::sin(a);
    return Transform4x3{{{c, s, 0}, {-s, c, 0}, {0, 0, 1}, {0, 0, 0}}};
}

// The determinant is -1: lengths are kept, but the sense of rotation is reversed, which matters
// for arcs and symbol angles.
const Transform4x3 kMirrorX{{{-1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {0, 0, 0}}};

// A dimension2 of two text blocks (plane at height 5), a line (0,0)-(10,0), an arc of radius 1
// about (2,3), an arrow at (10,0) and an extents attribute of the box (0,0)-(10,1).
int annotated(Model* m, char realm)
{
    GCO_Dimension2* d = create_dimension2(-1);
    Gco_char_block2* b = add_block(d, 1, 2, 5);
    GCO_Dim2_Subtext* t = add_subtext(b, {65});
    t->params.height = 3.5;
    t->params.width = 2.0;
    // The second block makes it visible whether a transform moves only the first block, as the
    // placement of the annotation, or each of them.
    add_block(d, 7, 8, 5);
    add_graphics(d, line_of(0, 0, 10, 0));
    add_graphics(d, arc_of(2, 3, 1, 0, kPi / 2));
    GCO_Dim2_Term_Symbol* s = add_symbol(d, TERM_ARROW, TERM_OPEN, 10, 0);
    s->length = 3;
    s->diam = 1;
    int id = m->add(GCO_DIMENSION2, d, realm);
    // Four corners as x, y pairs in order around the box, so values 2 and 3 are the corner (10,
    // 0).
    const double box[8] = {0, 0, 10, 0, 10, 1, 0, 1};
    // The attribute is attached by id, so the dimension has to be in the block before this call.
    EXPECT_EQ(add_named_double_array_attribute(m->slots(), id, GCO_ATTR_DIM_EXTENTS_CODE,
                                               GCO_ATTR_DIM_EXTENTS_NAME, 8, box),
              0);
    return id;
}

// A link runs one way, from the annotation that carries the attribute to the one it names. A cycle
// takes two calls.
void link(Model* m, int from, int to)
{
    EXPECT_EQ(add_named_int_attribute(m->slots(), from, GCO_ATTR_LINKED_DIM2_CODE, "LINK", to), 0);
}

void expect_point(const Vec2& p, double x, double y)
{
    EXPECT_NEAR(p.x, x, 1e-12);
    EXPECT_NEAR(p.y, y, 1e-12);
}

void expect_point(const Vec3& p, double x, double y, double z)
{
    EXPECT_NEAR(p.x, x, 1e-12);
    EXPECT_NEAR(p.y, y, 1e-12);
    EXPECT_NEAR(p.z, z, 1e-12);
}

double extents_value(Model* m, int id, int k)
{
    int row = -1;
    EXPECT_EQ(find_attribute(m->slots(), id, GCO_ATTR_DIM_EXTENTS_CODE, &row), 0);
    return m->slot(id).attributes->rows[row].values[k].d;
}

} // namespace

TEST(DraftingTransforms, DimensionAnglesFoldWhateverTheTransform)
{
    struct Case {
        // Angles come back modulo 180: 270 - 180 = 90, 200 - 180 = 20 and 370 - 360 = 10, while 90
        // stays. 179.5 is close enough to 180 to be treated as 180 and becomes 0.
        double in, out;
    } cases[] = {{270, 90}, {180, 0}, {179.5, 0}, {200, 20}, {90, 90}, {370, 10}};
    for (const Case& c : cases) {
        Model m;
        GCO_Dimension2* d = create_dimension2(-1);
        d->dim_angle = c.in;
        d->proj_angle = c.in;
        int id = m.add(GCO_DIMENSION2, d);
        // The turn of 0.3 leaves no trace in the results: the folding depends on the stored angle
        // alone.
        EXPECT_EQ(transform_dimension(turn(0.3), &m.slot(id), 0), 0);
        EXPECT_DOUBLE_EQ(d->dim_angle, c.out) << c.in;
        EXPECT_DOUBLE_EQ(d->proj_angle, c.out) << c.in;
    }
}

TEST(DraftingTransforms, SymbolAngleFollowsTheDirectionItPointsIn)
{
    // The angle is taken as a direction, sent through the transform and measured again in the
    // range from 0 up to 360. For the mirror, 30 degrees points to (cos 30, sin 30), whose image
    // (-cos 30, sin 30) lies at 150. For the turn, 45 - 90 = -45 is given as 315.
    struct Case {
        const char* what;
        Transform4x3 m;
        double in, out;
    } cases[] = {
        {"quarter turn", turn(kPi / 2), 0, 90},
        {"mirror in x", kMirrorX, 0, 180},
        {"mirror in x of 30", kMirrorX, 30, 150},
        {"below the x axis", turn(-kPi / 2), 45, 315},
        {"translation alone", translation(5, 6, 7), 120, 120},
    };
    for (const Case& c : cases) {
        double a = c.in;
        EXPECT_EQ(transform_angle_degrees(c.m, &a), 0);
        EXPECT_NEAR(a, c.out, 1e-9) << c.what;
    }
}

TEST(DraftingTransforms, PlainTransformScalesTheBlockFrameAndKeepsItsPlace)
{
    Model m;
    GCO_Dimension2* d = create_dimension2(-1);
    Gco_char_block2* b = add_block(d, 1, 2, 3);
    GCO_Dim2_Subtext* rel = add_subtext(b, {65});
    GCO_Dim2_Subtext* abs = add_subtext(b, {66});
    // The two sub-texts differ in this flag: one has its own absolute origin, which has to follow
    // the block, and the other is placed relative to the block and needs no change.
    abs->origin_in_use = DIM2_ORIGIN_ABSOLUTE;
    abs->origin = {1, 2};
    rel->params.height = 2;
    add_graphics(d, arc_of(1, 1, 2, 0.5, 1.5));
    int id = m.add(GCO_DIMENSION2, d);
    Transform4x3 t = scaling(2);
    // A point now goes to twice itself plus 10 in x, so the arc centre (1, 1) ends at (12, 2).
    t.m[3][0] = 10; // and a move in x
    ASSERT_EQ(transform_dimension(t, &m.slot(id), 0), 0);
    EXPECT_DOUBLE_EQ(b->orient.m[0][0], 2.0); // the frame carries the scale
    // Its model position is where the transform takes (1, 2, 3): (12, 4, 6).
    Vec3 placed;
    // The block origin is stored in the coordinates of its frame, so the frame has to be applied
    // to get the model position. With 2 on the diagonal the stored origin is (6, 2, 3), and the
    // absolute sub-text goes from (1, 2) to (6, 2).
    mat3_apply(b->orient, b->origin, &placed);
    expect_point(placed, 12, 4, 6);
    EXPECT_EQ(b->orientation_relative_to, DIM2_ORIENT_SCREEN);
    EXPECT_DOUBLE_EQ(rel->params.height, 4.0);
    // An absolute sub-text moves by the block origin's change; a relative one stays.
    expect_point(abs->origin, 1 + (b->origin.x - 1), 2 + (b->origin.y - 2));
    expect_point(rel->origin, 0, 0);
    const Dim2_Arc& arc = d->graphics[0]->dim_graphics.dim_arc;
    expect_point(arc.origin, 12, 2);
    EXPECT_DOUBLE_EQ(arc.radius, 4.0);
    EXPECT_DOUBLE_EQ(arc.start_angle, 0.5); // angles kept
}

TEST(DraftingTransforms, TypeElevenTextsAndLinesMoveIn2D)
{
    Model m;
    GCO_Dimension* d = zeroed_array<GCO_Dimension>();
    d->record_type = GCO_DIMENSION;
    d->nvals = 1;
    // Each value has four prefix slots. The first three stay null here, so the transform has to
    // pass over empty slots and go on to the last.
    d->prefix = zeroed_array<GCO_Text*>(4);
    d->prefix[3] = create_text(-1); // the last of the 4 x nvals slots
    d->prefix[3]->params.base_angle = 7.0;
    d->ndimline = 1;
    d->dimline = zeroed_array<GCO_Dim_Line*>();
    d->dimline[0] = zeroed_array<GCO_Dim_Line>();
    d->dimline[0]->end = {1, 0};
    d->ndimarc = 1;
    d->dimarc = zeroed_array<GCO_Dim_Arc*>();
    d->dimarc[0] = zeroed_array<GCO_Dim_Arc>();
    d->dimarc[0]->radius = 1;
    d->dim_angle = 270;
    int id = m.add(GCO_DIMENSION, d);
    ASSERT_EQ(transform_dimension(translation(1, 2, 3), &m.slot(id), 0), 0);
    expect_point(Vec2{d->prefix[3]->origin.x, d->prefix[3]->origin.y}, 1, 2);
    // Base angles are in radians and are brought back into one turn: 7.0 is more than 2 pi, so
    // about 0.717 remains.
    EXPECT_DOUBLE_EQ(d->prefix[3]->params.base_angle, 7.0 - 2 * kPi);
    // Only x and y of the move reach the 2D data: (1, 0) + (1, 2) = (2, 2), and the 3 in z has no
    // effect.
    expect_point(d->dimline[0]->end, 2, 2);
    expect_point(d->dimarc[0]->origin, 1, 2);
    EXPECT_DOUBLE_EQ(d->dim_angle, 90);
    // A slot with no header and no record, as an absent entity has, is refused with -1.
    GCO_Data empty{-1, -1, nullptr, nullptr, nullptr, nullptr};
    EXPECT_EQ(transform_dimension(translation(1, 2, 3), &empty, 0), -1);
}

TEST(DraftingTransforms, RigidMoveOfAModelAnnotationMovesOnlyItsPlacement)
{
    Model m;
    int id = annotated(&m, GCO_REALM_MODEL);
    int linked = annotated(&m, GCO_REALM_VIEW);
    link(&m, id, linked);
    ASSERT_EQ(transform_dimension2(translation(1, 2, 3), &m.block, id), 0);
    GCO_Dimension2* d = m.record<GCO_Dimension2>(id);
    // The first text block carries the placement of a model annotation: (1, 2, 5) + (1, 2, 3) =
    // (2, 4, 8). The second block, the line and the arrow are left where they were.
    expect_point(d->text[0]->origin, 2, 4, 8);
    expect_point(d->text[1]->origin, 7, 8, 5);
    expect_point(d->graphics[0]->dim_graphics.dim_line.end, 10, 0);
    expect_point(d->term_symbols[0]->position, 10, 0);
    // The extents do follow the move, in x and y: the corner (10, 0) becomes (11, 2).
    EXPECT_DOUBLE_EQ(extents_value(&m, id, 2), 11.0);
    EXPECT_DOUBLE_EQ(extents_value(&m, id, 3), 2.0);
    // The linked annotation is not visited.
    expect_point(m.record<GCO_Dimension2>(linked)->text[0]->origin, 1, 2, 5);
}

TEST(DraftingTransforms, ViewAnnotationMovesWhole)
{
    Model m;
    int id = annotated(&m, GCO_REALM_VIEW);
    int linked = annotated(&m, GCO_REALM_VIEW);
    link(&m, id, linked);
    ASSERT_EQ(transform_dimension2(translation(1, 2, 3), &m.block, id), 0);
    // In the view realm the link is followed, so the same results are expected for both
    // annotations: each block, line, arc and arrow moves, and the extents too.
    for (int which : {id, linked}) {
        GCO_Dimension2* d = m.record<GCO_Dimension2>(which);
        expect_point(d->text[0]->origin, 2, 4, 8);
        expect_point(d->text[1]->origin, 8, 10, 8);
        expect_point(d->graphics[0]->dim_graphics.dim_line.end, 11, 2);
        expect_point(d->graphics[1]->dim_graphics.dim_arc.origin, 3, 5);
        expect_point(d->term_symbols[0]->position, 11, 2);
        EXPECT_DOUBLE_EQ(extents_value(&m, which, 0), 1.0);
    }
}

TEST(DraftingTransforms, ScaleDoublesSizesAndKeepsFramesOrthonormal)
{
    Model m;
    int id = annotated(&m, GCO_REALM_MODEL); // not rigid: the scale is not 1
    ASSERT_EQ(transform_dimension2(scaling(2), &m.block, id), 0);
    GCO_Dimension2* d = m.record<GCO_Dimension2>(id);
    // Sizes take the factor directly: height 3.5 * 2 = 7, width 2 * 2 = 4 and symbol length 3 * 2
    // = 6.
    EXPECT_DOUBLE_EQ(d->text[0]->stxt[0]->params.height, 7.0);
    EXPECT_DOUBLE_EQ(d->text[0]->stxt[0]->params.width, 4.0);
    EXPECT_DOUBLE_EQ(d->term_symbols[0]->length, 6.0);
    EXPECT_DOUBLE_EQ(d->term_symbols[0]->diam, 2.0);
    EXPECT_DOUBLE_EQ(d->graphics[1]->dim_graphics.dim_arc.radius, 2.0);
    // This path keeps the frame at unit length and scales the contents. transform_dimension does
    // the reverse for a block and puts the scale into the frame, so the two results are not
    // interchangeable.
    EXPECT_DOUBLE_EQ(d->text[0]->orient.m[0][0], 1.0);
    expect_point(d->text[0]->origin, 2, 4, 10);
    expect_point(d->graphics[0]->dim_graphics.dim_line.end, 20, 0);
}

TEST(DraftingTransforms, MirrorTurnsSymbolsBack)
{
    Model m;
    int id = annotated(&m, GCO_REALM_VIEW);
    ASSERT_EQ(transform_dimension2(kMirrorX, &m.block, id), 0);
    // An arrow that points along x, at angle 0, points along minus x after the mirror, which is
    // 180.
    EXPECT_NEAR(m.record<GCO_Dimension2>(id)->term_symbols[0]->angle, 180.0, 1e-9);
}

TEST(DraftingTransforms, WithoutTextBlocksLinesAndArcsStay)
{
    Model m;
    GCO_Dimension2* d = create_dimension2(-1);
    add_graphics(d, line_of(0, 0, 1, 0));
    add_graphics(d, arc_of(0, 0, 1, 0, 1));
    int id = m.add(GCO_DIMENSION2, d, GCO_REALM_VIEW);
    // Without a text block the graphics are left alone, and that counts as success: the call
    // returns 0 although nothing was scaled.
    ASSERT_EQ(transform_dimension2(scaling(3), &m.block, id), 0);
    expect_point(d->graphics[0]->dim_graphics.dim_line.end, 1, 0);
    EXPECT_DOUBLE_EQ(d->graphics[1]->dim_graphics.dim_arc.radius, 1.0);
    EXPECT_EQ(transform_dimension2(scaling(3), &m.block, m.add(GCO_POINT, create_point(-1))), -1);
}

TEST(DraftingTransforms, LinkedAnnotationsInACycleMoveOnceEach)
{
    Model m;
    int a = annotated(&m, GCO_REALM_VIEW);
    int b = annotated(&m, GCO_REALM_VIEW);
    link(&m, a, b);
    link(&m, b, a);
    ASSERT_EQ(transform_dimension2(translation(1, 0, 0), &m.block, a), 0);
    // The line ended at 10 and moves by 1. Following a to b and back to a again would give 12, so
    // 11 proves that each annotation is visited once.
    expect_point(m.record<GCO_Dimension2>(a)->graphics[0]->dim_graphics.dim_line.end, 11, 0);
    expect_point(m.record<GCO_Dimension2>(b)->graphics[0]->dim_graphics.dim_line.end, 11, 0);
}

TEST(DraftingTransforms, DrawnEntitiesAreCarriedWithTheAnnotation)
{
    Model m;
    int conic = m.add(GCO_CONIC, create_conic(-1));
    // Two poles of four values each, x, y, z and weight: (0, 0, 0) and (1, 1, 0), both of weight
    // 1. The x of the second pole is therefore at index 4.
    const double pts[8] = {0, 0, 0, 1, 1, 1, 0, 1};
    const double knots[2] = {0, 1};
    const double origin[3] = {0, 0, 0};
    const double ext[2] = {0, 1};
    int pcurve =
        m.add(GCO_PCURVE, create_pcurve(700, 1, 2, pts, knots, origin, 0, ext, 0, 0, 0, 126, 1));
    GCO_Fsol* f = create_fsol(2851, 1, 0);
    f->points[0] = 1;
    f->points[1] = 2;
    f->points[2] = 99; // replaced by the plane's own height
    int fsol = m.add(GCO_FSOL, f);
    int id = annotated(&m, GCO_REALM_VIEW);
    GCO_Dimension2* d = m.record<GCO_Dimension2>(id);
    // The sub type tells which kind of entity the graphics refers to, and the matching field holds
    // its id in the block. The annotation does not contain the curve or fill itself.
    GCO_Dim2_Graphics* g = graphics_of(DIM2_GEOM_CONIC);
    g->dim_graphics.dim_conic = conic;
    add_graphics(d, g);
    g = graphics_of(DIM2_GEOM_PCURVE);
    g->dim_graphics.dim_pcurve = pcurve;
    add_graphics(d, g);
    g = graphics_of(DIM2_GEOM_FSOL);
    g->dim_graphics.dim_fsol = fsol;
    add_graphics(d, g);
    // In row form a quarter turn sends the x axis to (0, 1, 0), which is why the conic's frame is
    // checked for 1 at row 0, column 1.
    ASSERT_EQ(transform_dimension2(turn(kPi / 2), &m.block, id), 0);
    // The conic's frame turns with the model; its vertex stays.
    EXPECT_NEAR(m.record<GCO_Conic>(conic)->orient.m[0][1], 1.0, 1e-12);
    // The pcurve's second pole (1, 1, 0) turns to (-1, 1, 0).
    EXPECT_NEAR(m.record<GCO_Pcurve>(pcurve)->points[4], -1.0, 1e-12);
    // The fsol point (1, 2) of the plane stays (1, 2) in the turned plane, at z 0.
    EXPECT_NEAR(f->points[0], 1.0, 1e-12);
    EXPECT_NEAR(f->points[1], 2.0, 1e-12);
    EXPECT_EQ(f->points[2], 0.0);
}

TEST(DraftingTransforms, ExtentsAttributeTakesOnlyAFirstRowOfEight)
{
    Model m;
    int id = m.add(GCO_DIMENSION2, create_dimension2(-1));
    const double six[6] = {1, 1, 1, 1, 1, 1}, eight[8] = {1, 1, 1, 1, 1, 1, 1, 1};
    // An annotation without extents is no error: there is nothing to move and the result is 0.
    EXPECT_EQ(transform_dim_extents_attribute(translation(1, 0, 0), m.slots(), id), 0);
    add_named_double_array_attribute(m.slots(), id, GCO_ATTR_DIM_EXTENTS_CODE, "X", 6, six);
    add_named_double_array_attribute(m.slots(), id, GCO_ATTR_DIM_EXTENTS_CODE, "X", 8, eight);
    EXPECT_EQ(transform_dim_extents_attribute(translation(1, 0, 0), m.slots(), id), 0);
    // The row of eight comes second and keeps its 1.0; a transform of it would have given 2.0. The
    // first row, with its six values, decides that nothing is done.
    EXPECT_EQ(m.slot(id).attributes->rows[1].values[0].d, 1.0);
}

TEST(DraftingTransforms, CrossHatchTurnsItsAngleAndMovesItsBoundary)
{
    Model m;
    GCO_Xhatch* x = create_xhatch(-1);
    x->angle = kPi / 4;
    x->offset = 2;
    x->ngraphics = 2;
    x->graphics = zeroed_array<GCO_Dim2_Graphics*>(2);
    x->graphics[0] = line_of(1, 0, 2, 0);
    x->graphics[1] = arc_of(1, 0, 1, 0, kPi / 2);
    x->nlines = 1;
    x->lines = zeroed_array<Xhatch_Line*>();
    x->lines[0] = zeroed_array<Xhatch_Line>();
    x->lines[0]->end = {1, 0};
    int id = m.add(GCO_XHATCH, x, GCO_REALM_DRAWING);
    // A turn whose direction angle is pi/6: its first row is (cos, -sin).
    ASSERT_EQ(transform_xhatch(turn(-kPi / 6), &m.slot(id), 0), 0);
    EXPECT_NEAR(x->angle, 5 * kPi / 12, 1e-12);
    // The offset is a length, and a turn leaves lengths as they are.
    EXPECT_EQ(x->offset, 2.0);
    // The line ends at (1, 0), so its image is just the first row of the matrix.
    expect_point(x->lines[0]->end, std::cos(kPi / 6), -std::sin(kPi / 6));
    // Under a quarter turn the arc's start direction turns by a quarter, its span kept.
    Model n;
    GCO_Xhatch* y = create_xhatch(-1);
    y->ngraphics = 1;
    y->graphics = zeroed_array<GCO_Dim2_Graphics*>();
    y->graphics[0] = arc_of(1, 0, 1, 0, kPi / 2);
    int yid = n.add(GCO_XHATCH, y);
    ASSERT_EQ(transform_xhatch(turn(kPi / 2), &n.slot(yid), 0), 0);
    // A reference into the record, not a copy, so the checks after the mirror below see the arc as
    // changed a second time.
    const Dim2_Arc& arc = y->graphics[0]->dim_graphics.dim_arc;
    expect_point(arc.origin, 0, 1);
    EXPECT_NEAR(arc.start_angle, kPi / 2, 1e-12);
    EXPECT_NEAR(arc.end_angle, kPi, 1e-12);
    // Under a mirror the arc runs from the image of its far end.
    ASSERT_EQ(transform_xhatch(kMirrorX, &n.slot(yid), 0), 0);
    EXPECT_NEAR(arc.start_angle, 0.0, 1e-12);
    EXPECT_NEAR(arc.end_angle, kPi / 2, 1e-12);
    EXPECT_EQ(transform_xhatch(kMirrorX, nullptr, 0), -1);
}

TEST(DraftingTransforms, PlainTextAnnotationMovesItsBlockIn2D)
{
    // The annotation is sent through both entry points, with and without the block, and the same
    // results have to come from each.
    for (bool scaled : {false, true}) {
        SCOPED_TRACE(scaled);
        Model m;
        GCO_Dimension2* d = create_dimension2(-1);
        d->dim_type = DIM2_TEXT;
        // Being a plain text of this sub type is what selects the 2D treatment: the block goes
        // from (1, 2, 9) to (4, 6, 9), whereas other view annotations take the z of the move as
        // well.
        d->sub_type = DIM2_SUB_TEXT_PLAIN;
        Gco_char_block2* b = add_block(d, 1, 2, 9);
        b->params.base_angle = 7.0;
        add_graphics(d, line_of(0, 0, 1, 0));
        int id = m.add(GCO_DIMENSION2, d, GCO_REALM_VIEW);
        Transform4x3 t = translation(3, 4, 5);
        if (scaled)
            ASSERT_EQ(transform_dimension2(t, &m.block, id), 0);
        else
            ASSERT_EQ(transform_dimension(t, &m.slot(id), 0), 0);
        expect_point(b->origin, 4, 6, 9); // in 2D: its height stays
        EXPECT_DOUBLE_EQ(b->params.base_angle, 7.0 - 2 * kPi);
        expect_point(d->graphics[0]->dim_graphics.dim_line.end, 4, 4);
    }
}

// Graphics and links name gco ids read from a file: one beyond the block or
// naming another kind is not followed, and the annotation itself still moves.
TEST(DraftingTransforms, ReferencesOutsideTheBlockAreNotFollowed)
{
    Model m;
    int point = m.add(GCO_POINT, create_point(-1));
    int id = annotated(&m, GCO_REALM_VIEW);
    GCO_Dimension2* d = m.record<GCO_Dimension2>(id);
    for (int sub_type : {DIM2_GEOM_CONIC, DIM2_GEOM_PCURVE, DIM2_GEOM_FSOL}) {
        // One id lies far outside the block; the other is in range but belongs to a point, so both
        // the range and the kind have to be checked before a reference is used.
        for (int bad : {100000, point}) {
            GCO_Dim2_Graphics* g = graphics_of(sub_type);
            if (sub_type == DIM2_GEOM_CONIC) g->dim_graphics.dim_conic = bad;
            if (sub_type == DIM2_GEOM_PCURVE) g->dim_graphics.dim_pcurve = bad;
            if (sub_type == DIM2_GEOM_FSOL) g->dim_graphics.dim_fsol = bad;
            // The new graphics are appended after the line and the arc, so index 0 is still the
            // line that is checked at the end.
            add_graphics(d, g);
        }
    }
    link(&m, id, 100000);
    // Six bad graphics and a bad link do not make the call fail: it returns 0 and the line end
    // still moves from 10 to 11.
    ASSERT_EQ(transform_dimension2(translation(1, 0, 0), &m.block, id), 0);
    expect_point(d->graphics[0]->dim_graphics.dim_line.end, 11, 0);
    // The annotation's own id is held to a stricter rule than the references inside it: out of
    // range, or with no block at all, the call returns -1.
    EXPECT_EQ(transform_dimension2(translation(1, 0, 0), &m.block, 100000), -1);
    EXPECT_EQ(transform_dimension2(translation(1, 0, 0), nullptr, id), -1);
    // There is no result to compare. The test passes if the call comes back without reading a slot
    // for the id 100000.
    transform_dimension2_fsol_points(translation(1, 0, 0), d, &m.block, 100000);
}

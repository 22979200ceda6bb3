// Boxes of entities, edges, details, groups and dittos, and of the slots of a realm.
#include "geometry/analysis/entity_extents.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <numbers>
#include <set>

#include "gco/attributes/transform_attributes.h"
#include "gco/store/tables/drafting_codes.h"
#include "tests/support/store/drafting_fixtures.h"
#include "tests/support/fixer/fixer_fixtures.h"
#include "tests/support/store/kind_catalogue.h"
#include "tests/support/store/transform_fixtures.h"

using namespace transform_test;

namespace {

// Fills small stores with hand-made records and compares the boxes computed from them with values
// worked out in the comments and numbers of each test. The functions for a single entity widen the
// box they are given, so those checks start from box_empty(). entity_extents sets its box
// outright, from the slots in a range that belong to the asked realm, and falls back to -1 to 1
// when none counts. Slots with usage 'g' reach a realm's box only through the group that holds
// them. Tests that need edges or faces use the model of fixer_test instead of the one declared
// here.
struct Model : Block {
    // Slots are filled in order from 0, so this is both the next free id and the end of the range
    // to pass for all that was added.
    int next = 0;
    explicit Model(int n = 24) : Block(n) {}
    int add(int type, void* record, char realm = 'm', int realm_id = 0, char usage = 'n')
    {
        put(next, type, record);
        GCO_Header* h = b.gco_data[next].header;
        // The realm, its id and the usage are written after put, on the header of the slot just
        // filled.
        h->realm = realm;
        h->realm_id = realm_id;
        h->usage = usage;
        return next++;
    }
    int point(double x, double y, double z, char usage = 'n')
    {
        return add(GCO_POINT, create_point(100, x, y, z), 'm', 0, usage);
    }
    int group(std::vector<int32_t> members, int type = GCO_GROUP)
    {
        GCO_Detail* d = create_detail(2700, (int)members.size(), members.data());
        // Groups and details share one record layout here, so the type is set in the record as
        // well as on the slot to keep the two in step.
        d->record_type = type;
        return add(type, d);
    }
    void skip_mark(int id)
    {
        GCO_Attributes* a =
            create_attributes(1900, 1, GCO_ATTR_EXTENTS_SKIP_CODE, 'u', "SKIP", 'i', 1, 1);
        add_attribute_record(slots(), id, a);
        free_attributes(&a);
    }
};

// The wanted values are the three minima followed by the three maxima.
void expect_box(const Box3& b, std::vector<double> want, double tol = 1e-12)
{
    for (int k = 0; k < 3; ++k) {
        EXPECT_NEAR(b.min[k], want[k], tol) << "min " << k;
        EXPECT_NEAR(b.max[k], want[3 + k], tol) << "max " << k;
    }
}

} // namespace

TEST(EntityExtents, ARealmGivesTheDefaultBoxWhenNothingQualifies)
{
    Model m;
    Box3 box;
    entity_extents(&m.b, 0, 0, 'm', 0, 0, &box);
    expect_box(box, {-1, -1, -1, 1, 1, 1});
    m.point(1, 2, 3);
    // The box still holds -1 to 1 from the call before, yet the result is the point alone: the old
    // content is replaced, not widened.
    entity_extents(&m.b, 0, m.next, 'm', 0, 0, &box);
    expect_box(box, {1, 2, 3, 1, 2, 3});
    // Realm filters: drawing 4 counts for 'd' 4 only; 'm' takes every realm id.
    GCO_Point* on_sheet = create_point(100, 5.0, 5.0, 0.0);
    m.add(GCO_POINT, on_sheet, 'd', 4);
    m.add(GCO_POINT, create_point(100, -5.0, 0.0, 0.0), 'm', 9);
    entity_extents(&m.b, 0, m.next, 'd', 4, 0, &box);
    expect_box(box, {5, 5, 0, 5, 5, 0});
    entity_extents(&m.b, 0, m.next, 'd', 5, 0, &box);
    expect_box(box, {-1, -1, -1, 1, 1, 1});
    entity_extents(&m.b, 0, m.next, 'm', 0, 0, &box);
    expect_box(box, {-5, 0, 0, 1, 2, 3});
    // A group member counts through its group, not on its own; skip mode drops marked slots.
    const int member = m.point(0, 0, -7, 'g');
    entity_extents(&m.b, 0, m.next, 'm', 0, 0, &box);
    EXPECT_EQ(box.min[2], 0.0);
    const int g = m.group({member});
    entity_extents(&m.b, 0, m.next, 'm', 0, 0, &box);
    EXPECT_EQ(box.min[2], -7.0);
    m.skip_mark(g);
    // The range may end beyond the 24 slots of the store. The last number before the box turns
    // skip mode on, which drops the marked group and its member with it.
    entity_extents(&m.b, 0, 1000, 'm', 0, 1, &box);
    EXPECT_EQ(box.min[2], 0.0);
    // This call has no skip flag and counts the marked group again.
    block_extents(m.slots(), m.next, 'm', 0, &box);
    EXPECT_EQ(box.min[2], -7.0);
}

TEST(EntityExtents, OnlyThePositionsOfAFacettedSolidCount)
{
    Model m;
    GCO_Fsol* f = create_fsol(2851, 8, 0);
    // The first twelve values are four points, from (0, 1, 2) to (9, 10, 11). The rest run from
    // 112 to 123, so counting any of them would lift a maximum far above 11.
    for (int i = 0; i < 24; ++i) f->points[i] = i < 12 ? i : 100 + i;
    const int id = m.add(GCO_FSOL, f);
    GCO_Attributes* cgr = create_attributes(1900, 1, 46238, 'u', "CGR_FLAG", 't', 1, "CGR");
    add_attribute_record(m.slots(), id, cgr);
    free_attributes(&cgr);
    Box3 box = box_empty();
    fsol_extents(&m[id], &box);
    expect_box(box, {0, 1, 2, 9, 10, 11});
}

TEST(EntityExtents, DetailsLeaveOutSkippedMembersInSkipMode)
{
    Model m;
    const int a = m.point(1, 1, 1, 'g'), b = m.point(4, 4, 4, 'g');
    m.skip_mark(b);
    // Ids that can't be members, one negative and one beyond the store, are stepped over without
    // spoiling the rest.
    const int detail = m.group({a, b, -3, 999}, GCO_DETAIL);
    Box3 box = box_empty();
    detail_member_extents(&m.b, detail, 1, &box);
    expect_box(box, {1, 1, 1, 1, 1, 1});
    // The default form works without skip mode, so the marked point at 4 counts again.
    box = box_empty();
    detail_member_extents_default(&m.b, detail, &box);
    expect_box(box, {1, 1, 1, 4, 4, 4});
    // A detail that holds itself is walked to a fixed depth.
    m.rec<GCO_Detail>(detail)->ents[2] = detail;
    detail_member_extents(&m.b, detail, 0, &box);
}

TEST(EntityExtents, DittosPlaceTheirDetails)
{
    Model m;
    const int a = m.point(0, 0, 0, 'g'), b = m.point(1, 1, 0, 'g');
    const int detail = m.group({a, b}, GCO_DETAIL);
    const double c = std::cos(std::numbers::pi / 4), s = std::sin(std::numbers::pi / 4);
    // Nine numbers of rotation are followed by three of translation. The point (1, 1, 0) goes to
    // (0, 1.414, 0).
    const double turn45[12] = {c, s, 0, -s, c, 0, 0, 0, 1, 0, 0, 0};
    const int ditto = m.add(GCO_DITTO, create_ditto(2710, detail, 1.0, turn45));
    // The two extreme corners alone would give x 0 .. 0; all eight enclose the members.
    Box3 box = box_empty();
    // The members' box is turned by its corners: (1, 0) and (0, 1) go to x = 0.707 and -0.707,
    // which gives the width that the two points themselves don't have.
    EXPECT_EQ(ditto_member_extents(&m.b, ditto, identity(), 0, &box), 1);
    expect_box(box, {-s, 0, 0, s, 2 * s, 0}, 1e-15);
    // Centre and 0.7 of the half diagonal.
    box = box_empty();
    ditto_box_extents_default(&m.b, ditto, &box);
    // Half the diagonal of the unit square is 0.707, so r is about 0.495. The centre (0.5, 0.5)
    // turns to (0, 0.707), and the box reaches r from it along every axis, z included, although
    // the members are flat.
    const double r = 0.7 * std::sqrt(2.0) / 2;
    expect_box(box, {-r, 2 * s * 0.5 - r, -r, r, 2 * s * 0.5 + r, r}, 1e-15);
    Box3 realm;
    // A range of one slot measures the ditto alone, and the result shows that a realm uses this
    // centre and radius form.
    entity_extents(&m.b, ditto, ditto + 1, 'm', 0, 0, &realm);
    expect_box(realm, {-r, 2 * s * 0.5 - r, -r, r, 2 * s * 0.5 + r, r}, 1e-15);
    // A ditto within a group is placed by the group's context too, member by member: the
    // corner (1, 1, 0) turns onto the y axis.
    const int top = m.group({ditto});
    box = box_empty();
    // Each point is placed by itself, so x stays at exactly 10; turning the corners of the
    // detail's box would have given 9.293 to 10.707.
    group_extents(&m.b, top, translation(10, 0, 0), 0, &box);
    expect_box(box, {10, 0, 0, 10, 2 * s, 0}, 1e-14);
    // An empty detail adds nothing.
    const int empty = m.group({}, GCO_DETAIL);
    const int lone = m.add(GCO_DITTO, create_ditto(2710, empty, 1.0, turn45));
    box = box_empty();
    ditto_box_extents(&m.b, lone, 0, &box);
    EXPECT_TRUE(box_is_empty(box));
    EXPECT_EQ(ditto_member_extents_default(&m.b, lone, identity(), &box), 0);
}

TEST(EntityExtents, GroupsMapTheirMembersOrMergeThemUnmapped)
{
    Model m;
    const int a = m.point(1, 2, 3, 'g');
    // A vertex has no box of its own in a group. It is placed at 50 so that counting it would show
    // at once.
    const int v = m.add(GCO_VERTEX, make_vertex(50, 50, 50), 'm', 0, 'g');
    const int g = m.group({a, v});
    Box3 box = box_empty();
    group_extents_skip(&m.b, g, identity(), &box);
    expect_box(box, {1, 2, 3, 1, 2, 3});
    box = box_empty();
    group_extents(&m.b, g, translation(1, 1, 1), 0, &box);
    expect_box(box, {2, 3, 4, 2, 3, 4});
    box = box_empty();
    // This form returns 1 for the group of two, and merges the member's box as it is: the
    // translation is passed but the point stays at (1, 2, 3).
    EXPECT_EQ(group_extents_count(&m.b, g, translation(1, 1, 1), &box), 1);
    expect_box(box, {1, 2, 3, 1, 2, 3});
    // Members of kinds that have no box: nothing counted, the box untouched.
    const int only_vertices = m.group({v});
    box = box_empty();
    EXPECT_EQ(group_member_extents(&m.b, only_vertices, identity(), 0, &box), 0);
    EXPECT_TRUE(box_is_empty(box));
    // An id that names a point instead of a group gives 0 members.
    EXPECT_EQ(group_member_extents(&m.b, a, identity(), 0, &box), 0);
}

TEST(EntityExtents, AnEdgeOnAStringAddsItsVerticesAndAConicItsOwnRange)
{
    fixer_test::Model m;
    const int v0 = m.vertex(0, 0, 0), v1 = m.vertex(1, 0, 0);
    // The middle point lies at y = 50. The box stays at y = 0, since an edge on a string is
    // measured by its two vertices and not by the points between them.
    const double three[9] = {0, 0, 0, 0, 50, 0, 1, 0, 0};
    GCO_String* bent = create_string(GCO_STRING_POINT_ARRAY, 3, three, 304);
    const int on_string = m.edge(GCO_STRING, bent, v0, v1);
    Box3 box = box_empty();
    edge_extents(&m.b, on_string, &box);
    expect_box(box, {0, 0, 0, 1, 0, 0});
    // A unit circle edge from (1, 0, 0) to (0, 1, 0): nine samples of its quarter.
    GCO_Conic* circle = create_conic(0);
    circle->type = 'a';
    circle->hmajor = 1;
    // The conic itself covers the full turn, so the part to be sampled has to come from the edge's
    // vertices. Without that the box would reach -1 in x and y.
    circle->end_angle = 2 * std::numbers::pi;
    mat3_identity(&circle->orient);
    const int v2 = m.vertex(0, 1, 0);
    const int quarter = m.edge(GCO_CONIC, circle, v1, v2);
    box = box_empty();
    edge_extents(&m.b, quarter, &box);
    expect_box(box, {0, 0, 0, 1, 1, 0}, 1e-12);
    // A conic that cannot be evaluated adds nothing.
    const double range[2] = {0, 1};
    // The slot refers to this same record, so changing its type here breaks the curve that the
    // edge names.
    circle->type = 'x';
    box = box_empty();
    add_conic_to_box(&m[m.rec<GCO_Edge>(quarter)->curvid], range, &box);
    EXPECT_TRUE(box_is_empty(box));
}

TEST(EntityExtents, DraftingKindsAreMeasuredInTheirPlane)
{
    Model m;
    GCO_Dimension* d = zeroed<GCO_Dimension>();
    d->record_type = GCO_DIMENSION;
    d->nvals = 1;
    d->value_text = zeroed<GCO_Text*>(4);
    d->value_text[0] = create_text(-1);
    // A text counts by this origin only, and it sets the maximum (5, 6, 7).
    d->value_text[0]->origin = Vec3{5, 6, 7};
    d->ndimline = 2;
    d->dimline = zeroed<GCO_Dim_Line*>(2);
    // The first line, from -1 to 1, is visible and sets the minimum x. The second is hidden and
    // would stretch the box to 100 on both sides.
    for (int i = 0; i < 2; ++i) d->dimline[i] = zeroed<GCO_Dim_Line>();
    *d->dimline[0] = GCO_Dim_Line{DRAFT_YES, 'n', 'n', {-1, 0}, {1, 0}};
    *d->dimline[1] = GCO_Dim_Line{DRAFT_NO, 'n', 'n', {-100, 0}, {100, 0}};
    const int dim = m.add(GCO_DIMENSION, d);
    Box3 box = box_empty();
    dimension_extents(&m[dim], &box);
    expect_box(box, {-1, 0, 0, 5, 6, 7});

    GCO_Xhatch* x = create_xhatch(0);
    x->nlines = 1;
    x->lines = zeroed<Xhatch_Line*>(1);
    x->lines[0] = zeroed<Xhatch_Line>();
    *x->lines[0] = Xhatch_Line{{2, 3}, {4, -1}};
    const int hatch = m.add(GCO_XHATCH, x);
    box = box_empty();
    // The line falls from y = 3 to y = -1, so each axis has to be sorted by itself: neither end is
    // the lower corner.
    xhatch_extents(&m[hatch], &box);
    expect_box(box, {2, -1, 0, 4, 3, 0});
}

TEST(EntityExtents, CompositeCurvesAndSketchesTakeTheirCurves)
{
    fixer_test::Model m;
    const int line = m.add(GCO_STRING, line_string(0, 0, 0, 2, 0, 0));
    const int pt = m.add(GCO_POINT, create_point(100, 9.0, 9.0, 9.0));
    // Only the line counts here. The point at 9 is no curve, and 100000 is beyond the store.
    const int32_t ids[3] = {line, pt, 100000}, dirs[3] = {1, 1, 1}, cont[3] = {0, 0, 0};
    const int cc = m.add(GCO_COMP_CRV, create_comp_crv(3700, 3, ids, dirs, cont, 0, 0.0));
    Box3 box = box_empty();
    comp_crv_extents(&m.b, cc, &box);
    expect_box(box, {0, 0, 0, 2, 0, 0});
    const int v0 = m.vertex(0, 0, 5), v1 = m.vertex(0, 1, 5);
    const int edge = m.line_edge(v0, v1);
    Sketch_Lists lists{};
    // The edge adds y = 1 and z = 5 to the line's x from 0 to 2, while the point is passed over
    // here too.
    const int32_t geoms[3] = {line, pt, edge};
    lists.no_of_geoms = 3;
    lists.geom_ids = geoms;
    const double cpln[9] = {0, 0, 0, 1, 0, 0, 0, 1, 0};
    const int sk = m.add(GCO_SKETCH, create_sketch(GCO_SKETCH_FULL, cpln, &lists));
    box = box_empty();
    sketch_curve_extents(&m.b, sk, &box);
    expect_box(box, {0, 0, 0, 2, 1, 5});
}

TEST(EntityExtents, EachKindAloneInARealm)
{
    // The kinds a realm box measures, and those it passes over (default box).
    const std::set<int> measured = {GCO_POINT,    GCO_CONIC, GCO_STRING, GCO_PCURVE,
                                    GCO_PSURFACE, GCO_CST,   GCO_FSOL,   GCO_FSOL2};
    for (const Kind_Case& k : kind_catalogue()) {
        Model m;
        m.add(k.type, k.make());
        // The probe is a point the record is known to contain, so the box need only enclose it;
        // its exact size is not checked.
        const Vec3 p = k.probe(m[0].entity);
        Box3 box;
        entity_extents(&m.b, 0, 1, 'm', 0, 0, &box);
        if (measured.count(k.type)) {
            for (int a = 0; a < 3; ++a) {
                EXPECT_LE(box.min[a], p[a] + 1e-12) << k.name;
                EXPECT_GE(box.max[a], p[a] - 1e-12) << k.name;
            }
        } else {
            expect_box(box, {-1, -1, -1, 1, 1, 1});
        }
    }
}

TEST(EntityExtents, AnAnnotationOnASheetTakesItsTextsGraphicsAndSymbols)
{
    Model m;
    GCO_Dimension2* d = create_dimension2(0);
    Gco_char_block2* b = quillon_test::add_block(d, 1, 2, 3);
    b->params.justification = 'l';
    b->params.vjustification = 'b';
    GCO_Dim2_Subtext* t = quillon_test::add_subtext(b, {65, 66});
    t->origin_in_use = DIM2_ORIGIN_ABSOLUTE;
    // Two characters of width 1 from x = 10 give the maximum x of 12.
    t->origin = Vec2{10, 0};
    t->params.width = 1;
    t->params.height = 2;
    // This line sets the minimum y of -1, and the symbol at (7, 7) the maximum y; the hidden line
    // would have moved the minimum x to -50.
    quillon_test::add_graphics(d, quillon_test::line_of(0, 0, 5, -1));
    GCO_Dim2_Graphics* hidden = quillon_test::line_of(-50, 0, 0, 0);
    hidden->visible = DRAFT_NO;
    quillon_test::add_graphics(d, hidden);
    quillon_test::add_symbol(d, 0, 0, 7, 7);
    const int id = m.add(GCO_DIMENSION2, d, 'd', 7);
    Box3 box = box_empty();
    dimension2_drawing_extents(&m[id], &box);
    expect_box(box, {0, -1, 0, 12, 7, 3});
    // In the realm box it is measured in model space by its plane.
    entity_extents(&m.b, 0, 1, 'd', 7, 0, &box);
    EXPECT_EQ(box.max[0], 12.0);
    EXPECT_EQ(box.min[1], -1.0);
}

TEST(EntityExtents, FacesAndSolidsInARealm)
{
    fixer_test::Model fm;
    fixer_test::Box cube;
    cube.build(fm, 2.0);
    Box3 box = box_empty();
    brep_extents(&fm.b, 0, &box);
    expect_box(box, {0, 0, 0, 2, 2, 2});
    box = box_empty();
    // Only the slot of one face is in the range. It is the side at z = 2, so its box has no
    // height.
    entity_extents(&fm.b, cube.faces[1], cube.faces[1] + 1, 'm', 0, 0, &box);
    expect_box(box, {0, 0, 2, 2, 2, 2});
    // A pcurve that cannot be evaluated adds nothing from its nine samples.
    GCO_Data slot{};
    GCO_Pcurve* pc = uv_line(0, 0, 1, 1);
    pc->kind = 'x';
    // The slot is a local one outside any store, so the curve is freed by the test itself at the
    // end.
    slot.entity = pc;
    const double range[2] = {0, 1};
    box = box_empty();
    // The failure is reported by the return value, and the box is left as it was.
    EXPECT_NE(add_pcurve_to_box(&slot, range, &box), 0);
    EXPECT_TRUE(box_is_empty(box));
    free_pcurve(&pc);
}

// The arcs of annotations are measured along the arc, hidden ones not at all:
// a quarter circle adds its two ends and everything between.
TEST(EntityExtents, ArcsOfAnnotationsAddTheirPoints)
{
    const double half_pi = std::numbers::pi / 2;
    Model m;
    // The visible arc has radius 1 about (-3, 0) and runs from pi to 3 pi / 2, which is from (-4,
    // 0) to (-3, -1). Its full circle would reach x = -2 and y = 1.
    GCO_Dimension* d = zeroed<GCO_Dimension>();
    d->record_type = GCO_DIMENSION;
    d->ndimarc = 2;
    d->dimarc = zeroed<GCO_Dim_Arc*>(2);
    for (int i = 0; i < 2; ++i) d->dimarc[i] = zeroed<GCO_Dim_Arc>();
    *d->dimarc[0] = GCO_Dim_Arc{DRAFT_YES, 'n', 'n', {-3, 0}, 1.0, 2 * half_pi, 3 * half_pi};
    *d->dimarc[1] = GCO_Dim_Arc{DRAFT_NO, 'n', 'n', {0, 0}, 100.0, 0.0, 4 * half_pi};
    const int dim = m.add(GCO_DIMENSION, d);
    Box3 box = box_empty();
    dimension_extents(&m[dim], &box);
    expect_box(box, {-4, -1, 0, -3, 0, 0});

    GCO_Dimension2* d2 = create_dimension2(0);
    // Radius 2 about (20, 0), from (22, 0) to (20, 2). A box of the whole circle would begin at x
    // = 18.
    quillon_test::add_graphics(d2, quillon_test::arc_of(20, 0, 2, 0.0, half_pi));
    GCO_Dim2_Graphics* hidden = quillon_test::arc_of(0, 0, 50, 0.0, 4 * half_pi);
    hidden->visible = DRAFT_NO;
    quillon_test::add_graphics(d2, hidden);
    const int id = m.add(GCO_DIMENSION2, d2, 'd', 7);
    box = box_empty();
    dimension2_drawing_extents(&m[id], &box);
    expect_box(box, {20, 0, 0, 22, 2, 0});
}

// On a sheet the realm box takes texts by their origin, old dimensions by
// their texts and lines and hatches by their lines; another sheet's do not count.
TEST(EntityExtents, TextsDimensionsAndHatchesOnASheet)
{
    Model m;
    GCO_Text* text = create_text(-1);
    text->origin = Vec3{5, 6, 0};
    m.add(GCO_TEXT, text, 'd', 4);
    // This text is on sheet 5. In the box of sheet 4 it would push both maxima to 100, and on its
    // own sheet it is all there is.
    GCO_Text* elsewhere = create_text(-1);
    elsewhere->origin = Vec3{100, 100, 0};
    m.add(GCO_TEXT, elsewhere, 'd', 5);
    GCO_Dimension* d = zeroed<GCO_Dimension>();
    d->record_type = GCO_DIMENSION;
    d->nvals = 1;
    d->value_text = zeroed<GCO_Text*>(4);
    d->value_text[0] = create_text(-1);
    d->value_text[0]->origin = Vec3{-3, 1, 0};
    m.add(GCO_DIMENSION, d, 'd', 4);
    GCO_Xhatch* x = create_xhatch(0);
    x->nlines = 1;
    x->lines = zeroed<Xhatch_Line*>(1);
    x->lines[0] = zeroed<Xhatch_Line>();
    *x->lines[0] = Xhatch_Line{{2, 3}, {4, -1}};
    m.add(GCO_XHATCH, x, 'd', 4);
    Box3 box;
    // Each kind leaves its mark on the result: the dimension's text gives the minimum x of -3, the
    // hatch line the minimum y of -1, and the text the maximum (5, 6).
    entity_extents(&m.b, 0, m.next, 'd', 4, 0, &box);
    expect_box(box, {-3, -1, 0, 5, 6, 0});
    entity_extents(&m.b, 0, m.next, 'd', 5, 0, &box);
    expect_box(box, {100, 100, 0, 100, 100, 0});
}

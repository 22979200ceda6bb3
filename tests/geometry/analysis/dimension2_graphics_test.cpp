// Dimension2 graphics as geometry: PMI length and centre, the PMI attributes, rotation in the
// annotation's plane, and the extents of a dimension2.
#include "geometry/analysis/dimension2_graphics.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>

#include "gco/attributes/named_attributes.h"
#include "gco/store/records.h"
#include "tests/support/store/drafting_fixtures.h"
#include "tests/support/progress_capture.h"

using namespace quillon_test;

namespace {

// Builds small dimension2 records by hand and checks the numbers that the length, attribute,
// rotation and extents functions give back for them. The length and attribute functions find a
// record through a model's slots, so those tests add it to a Model first and pass its id. Rotation
// takes the bare record, and the extents take a slot put together on the spot. Records that never
// enter a model are released with free_dimension2 at the end of their check. Progress_Capture
// returns the text written during a call, so the messages are compared word for word.
constexpr double kPi = 3.141592653589793;

// A dimension2 whose plane is the identity at height z.
GCO_Dimension2* planar(double z)
{
    GCO_Dimension2* d = create_dimension2(-1);
    // The block carries the plane: its z comes back as the z of every centre and box computed from
    // this record.
    add_block(d, 0, 0, z);
    return d;
}

// k picks the value within the row: for the centre of gravity row, 0 is x and 2 is z.
double first_double(Model* m, int id, int code, int k = 0)
{
    int row = -1;
    EXPECT_EQ(find_attribute(m->slots(), id, code, &row), 0);
    return m->slot(id).attributes->rows[row].values[k].d;
}

int rows_with(Model* m, int id, int code)
{
    // A slot without any attributes has a null list, which counts as no rows.
    const GCO_Attributes* list = m->slot(id).attributes;
    int n = 0;
    for (int i = 0; list != nullptr && i < list->count; ++i) n += list->rows[i].code == code;
    return n;
}

std::string unicode_of(Model* m, int id)
{
    char* t = get_text_attribute(m->slots(), id, GCO_ATTR_PMI_POLYLINE_UNICODE_CODE);
    std::string s = t != nullptr ? t : "<none>";
    std::free(t);
    return s;
}

} // namespace

TEST(Dimension2Graphics, LengthAndCentreOfLinesAndArcs)
{
    struct Case {
        const char* what;
        std::function<void(GCO_Dimension2*)> fill;
        double length;
        Vec3 centre;
    } cases[] = {
        {"one line",
         [](GCO_Dimension2* d) { add_graphics(d, line_of(0, 0, 10, 0)); },
         10.0,
         {5, 0, 5}},
        {"a line and a full circle weighted by their lengths",
         [](GCO_Dimension2* d) {
             // The line has length 3 and its middle at x = 11.5, the circle length 2 pi and its
             // centre at 0. The weighted x is 34.5 / 9.283, about 3.716, where a plain mean of the
             // two would give 5.75.
             add_graphics(d, line_of(10, 0, 13, 0));
             add_graphics(d, arc_of(0, 0, 1, 0, 2 * kPi));
         },
         3 + 2 * kPi,
         {3 * 11.5 / (3 + 2 * kPi), 0, 5}},
        {"invisible entries and other roles count too",
         [](GCO_Dimension2* d) {
             // Length ignores visibility, unlike the extents tested further down, which leave
             // hidden entries out.
             GCO_Dim2_Graphics* g = line_of(0, 0, 0, 4, DIM2_ROLE_LEADER);
             g->visible = DRAFT_NO;
             add_graphics(d, g);
         },
         4.0,
         {0, 2, 5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Model m;
        GCO_Dimension2* d = planar(5);
        c.fill(d);
        int id = m.add(GCO_DIMENSION2, d);
        // The start value of -1 can't be mistaken for a computed length.
        double length = -1;
        Vec3 centre{};
        ASSERT_EQ(get_dim2_total_graphics_length(m.slots(), id, &length, &centre), 0);
        EXPECT_NEAR(length, c.length, 1e-9);
        EXPECT_NEAR(centre.x, c.centre.x, 1e-9);
        EXPECT_NEAR(centre.y, c.centre.y, 1e-9);
        EXPECT_NEAR(centre.z, c.centre.z, 1e-9);
    }
}

TEST(Dimension2Graphics, LengthRefusalsAndUnsupportedEntries)
{
    Progress_Capture log;
    Model m;
    int point = m.add(GCO_POINT, create_point(-1));
    // The odd start values show which outputs a refused call writes: the length becomes 0, the
    // centre keeps its 9.
    double length = 7;
    Vec3 centre{9, 9, 9};
    EXPECT_EQ(log.written([&] {
        EXPECT_EQ(get_dim2_total_graphics_length(m.slots(), point, &length, &centre), -1);
    }),
              "ERROR: Gco id 0 is not a dim2 (get_dim2_total_graphics_length)\n");
    // This one has a plane but no graphics. The 44 given here comes back as the he_id in the
    // message, and the slot id is 1 because the point took slot 0.
    int bare = m.add(GCO_DIMENSION2, planar(0), GCO_REALM_MODEL, 0, 44);
    EXPECT_EQ(log.written([&] {
        EXPECT_EQ(get_dim2_total_graphics_length(m.slots(), bare, &length, &centre), -1);
    }),
              "INFO : No graphics for dim 1 (he_id=44)\n");
    EXPECT_EQ(length, 0.0);
    EXPECT_EQ(centre.x, 9.0); // not written

    GCO_Dimension2* d = planar(2);
    // Each of the three entries is reported by its index and type and then passed over, so the
    // call still succeeds.
    add_graphics(d, graphics_of(DIM2_GEOM_CONIC));
    add_graphics(d, graphics_of(DIM2_GEOM_FSOL));
    add_graphics(d, graphics_of(9));
    int entities = m.add(GCO_DIMENSION2, d);
    EXPECT_EQ(log.written([&] {
        EXPECT_EQ(get_dim2_total_graphics_length(m.slots(), entities, &length, &centre), 0);
    }),
              "ERROR: Unsupported dim2 (2) PMI graphics type 0 (type=2)\n"
              "ERROR: Unsupported dim2 (2) PMI graphics type 1 (type=4)\n"
              "ERROR: Unknown dim2 (2) graphics type 2 (type=9)\n");
    // A total length of 0 is a valid result here: the centre is not divided by it but still gets
    // the height of the plane.
    EXPECT_EQ(length, 0.0);
    EXPECT_EQ(centre.z, 2.0);

    // Without a text block there is no plane: no length.
    GCO_Dimension2* unplaced = create_dimension2(-1);
    add_graphics(unplaced, line_of(0, 0, 1, 0));
    int plain = m.add(GCO_DIMENSION2, unplaced);
    EXPECT_EQ(get_dim2_total_graphics_length(m.slots(), plain, &length, &centre), -1);
    EXPECT_EQ(length, 0.0);
    // The attribute function passes both refusals on: a record without a plane and a slot that is
    // no dimension2.
    EXPECT_EQ(add_pmi_polyline_attributes(0, m.slots(), plain), -1);
    EXPECT_EQ(add_pmi_polyline_attributes(0, m.slots(), point), -1);
}

TEST(Dimension2Graphics, PolylineAttributesAreSetOnce)
{
    Model m;
    GCO_Dimension2* d = planar(1);
    add_graphics(d, line_of(0, 0, 4, 0));
    int id = m.add(GCO_DIMENSION2, d);
    ASSERT_EQ(add_pmi_polyline_attributes(0, m.slots(), id), 0);
    // The slot refers to this same record, so the edit is seen by the second call. Rows left from
    // the first call would still say length 4 and centre x 2 instead of 6 and 3.
    d->graphics[0]->dim_graphics.dim_line.end.x = 6;
    ASSERT_EQ(add_pmi_polyline_attributes(0, m.slots(), id), 0);
    EXPECT_EQ(rows_with(&m, id, GCO_ATTR_PMI_POLYLINE_LEN_CODE), 1);
    EXPECT_EQ(rows_with(&m, id, GCO_ATTR_PMI_POLYLINE_COG_CODE), 1);
    EXPECT_DOUBLE_EQ(first_double(&m, id, GCO_ATTR_PMI_POLYLINE_LEN_CODE), 6.0);
    EXPECT_DOUBLE_EQ(first_double(&m, id, GCO_ATTR_PMI_POLYLINE_COG_CODE, 0), 3.0);
    EXPECT_DOUBLE_EQ(first_double(&m, id, GCO_ATTR_PMI_POLYLINE_COG_CODE, 2), 1.0);
}

TEST(Dimension2Graphics, UnicodeTextIsAppendedOrReplaced)
{
    Progress_Capture log;
    Model m;
    int id = m.add(GCO_DIMENSION2, planar(0));
    EXPECT_EQ(append_pmi_unicode_attribute(m.slots(), id, "AB"), 0);
    EXPECT_EQ(append_pmi_unicode_attribute(m.slots(), id, "CD"), 0);
    EXPECT_EQ(unicode_of(&m, id), "ABCD");
    // An empty text is refused and leaves what is stored unchanged.
    EXPECT_EQ(append_pmi_unicode_attribute(m.slots(), id, ""), -1);
    EXPECT_EQ(unicode_of(&m, id), "ABCD");
    // Appending extends the text, while this call drops the old one and logs both. After all the
    // calls there is still a single row of the code.
    EXPECT_EQ(
        log.written([&] { EXPECT_EQ(add_pmi_unicode_text_attribute(m.slots(), id, "X"), 0); }),
        "INFO : Replacing unicode attr str 'ABCD' with 'X'\n");
    EXPECT_EQ(unicode_of(&m, id), "X");
    EXPECT_EQ(rows_with(&m, id, GCO_ATTR_PMI_POLYLINE_UNICODE_CODE), 1);
}

TEST(Dimension2Graphics, DeleteNamedAttributeRemovesEveryRowOfTheCode)
{
    Model m;
    int id = m.add(GCO_POINT, create_point(-1));
    EXPECT_EQ(delete_named_attribute(m.slots(), id, 7), 0); // no list
    // The order matters: two matches side by side, and one after the row that stays. A loop that
    // moved on after a removal without looking again at the same index would miss the second 7.
    for (int code : {7, 7, 8, 7})
        ASSERT_EQ(add_named_int_attribute(m.slots(), id, code, "N", code), 0);
    EXPECT_EQ(delete_named_attribute(m.slots(), id, 7), 0);
    ASSERT_EQ(m.slot(id).attributes->count, 1);
    EXPECT_EQ(m.slot(id).attributes->rows[0].code, 8);
}

TEST(Dimension2Graphics, RotationTurnsGraphicsAndSymbolsInThePlane)
{
    Progress_Capture log;
    GCO_Dimension2* d = planar(0);
    add_graphics(d, line_of(5, 5, 6, 6)); // before the first index: stays
    // A quarter turn about the plane's origin takes (x, y) to (-y, x), so this line ends up from
    // (0, 1) to (0, 2).
    add_graphics(d, line_of(1, 0, 2, 0));
    // Both the centre and the angles turn: the centre goes from (1, 0) to (0, 1) and the span 0 to
    // pi/2 becomes pi/2 to pi.
    add_graphics(d, arc_of(1, 0, 1, 0, kPi / 2));
    // A full circle has to keep its span of 2 pi. If both angles were reduced to one turn they
    // would coincide and the circle would vanish.
    add_graphics(d, arc_of(0, 0, 2, 0, 2 * kPi));
    add_graphics(d, arc_of(0, 0, 2, 0, kPi / 4)); // a later partial arc keeps its own span
    add_graphics(d, arc_of(0, 0, 1, 0, kPi / 2));
    // An entry that can't be rotated is only logged, and the call still returns 0.
    add_graphics(d, graphics_of(DIM2_GEOM_PCURVE));
    std::string said = log.written([&] { EXPECT_EQ(rotate_dim2_graphics(d, 1, kPi / 2), 0); });
    EXPECT_EQ(said, "INFO : Unsupported dim2 graphics sub_type (3) for rotation\n");
    auto line = [&](int k) { return d->graphics[k]->dim_graphics.dim_line; };
    auto arc = [&](int k) { return d->graphics[k]->dim_graphics.dim_arc; };
    EXPECT_EQ(line(0).start.x, 5.0);
    EXPECT_NEAR(line(1).start.x, 0, 1e-12);
    EXPECT_NEAR(line(1).start.y, 1, 1e-12);
    EXPECT_NEAR(line(1).end.y, 2, 1e-12);
    EXPECT_NEAR(arc(2).origin.y, 1, 1e-12);
    EXPECT_NEAR(arc(2).start_angle, kPi / 2, 1e-12);
    EXPECT_NEAR(arc(2).end_angle, kPi, 1e-12);
    EXPECT_NEAR(arc(3).start_angle, kPi / 2, 1e-12);
    EXPECT_NEAR(arc(3).end_angle, kPi / 2 + 2 * kPi, 1e-12);
    EXPECT_NEAR(arc(4).end_angle - arc(4).start_angle, kPi / 4, 1e-12);
    // Turned on by a half, an arc from pi/2 to pi starts at 3pi/2 and still ends after it.
    ASSERT_EQ(rotate_dim2_graphics(d, 5, kPi), 0);
    EXPECT_NEAR(arc(5).start_angle, 3 * kPi / 2, 1e-12);
    EXPECT_NEAR(arc(5).end_angle, 2 * kPi, 1e-12);
    // Seven entries were added, so index 7 is one past the last and is accepted.
    EXPECT_EQ(rotate_dim2_graphics(d, 7, 1.0), 0); // nothing from there on

    // The turn is given in radians but the symbol's angle is held in degrees, hence 90 after pi /
    // 2.
    GCO_Dim2_Term_Symbol* s = add_symbol(d, TERM_ARROW, TERM_OPEN, 1, 0);
    s->angle = 0;
    ASSERT_EQ(rotate_dim2_term_symbols(d, 0, kPi / 2), 0);
    EXPECT_NEAR(s->position.y, 1, 1e-12);
    EXPECT_NEAR(s->angle, 90, 1e-9);
    free_dimension2(&d);

    Mat3 identity;
    mat3_identity(&identity);
    // Direction angles are brought into the positive range, so -90 becomes 270.
    EXPECT_NEAR(rotated_direction_angle(identity, -90), 270, 1e-9);
    EXPECT_EQ(apply_mat3_in_place(identity, nullptr), -1);
}

TEST(Dimension2Graphics, ExtentsOfTextsSymbolsAndGraphics)
{
    auto box_of = [](const GCO_Dimension2* d) {
        // The box starts inside out, so the first point added sets both its minimum and its
        // maximum.
        Box3 box{{1e30, 1e30, 1e30}, {-1e30, -1e30, -1e30}};
        // The extents need only the slot, so no model is built; the cast is there because the
        // slot's pointer is not const.
        GCO_Data slot{0, -1, nullptr, nullptr, nullptr, const_cast<GCO_Dimension2*>(d)};
        dimension2_extents(slot, &box);
        return box;
    };
    struct Case {
        char h, v;
        double x0, y0, x1, y1;
    } cases[] = {
        {'l', 'b', 1, 2, 9, 5},
        {'c', 'm', -3, 0.5, 5, 3.5},
        {'r', 't', -7, -1, 1, 2},
        {'x', 'b', 1, 2, 1, 2}, // an unknown code adds the origin
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(1, c.h) + c.v);
        GCO_Dimension2* d = planar(4);
        d->text[0]->params.justification = c.h;
        d->text[0]->params.vjustification = c.v;
        // Four characters of width 2 make the text 8 wide and 3 high, set against the origin (1,
        // 2). With 'l' and 'b' it spans 1 to 9 and 2 to 5; with 'c' and 'm' half of each size is
        // taken off, giving -3 to 5 and 0.5 to 3.5.
        GCO_Dim2_Subtext* t = add_subtext(d->text[0], {65, 66, 67, 68});
        t->origin_in_use = DIM2_ORIGIN_ABSOLUTE;
        t->origin = {1, 2};
        t->params.width = 2;
        t->params.height = 3;
        Box3 box = box_of(d);
        EXPECT_DOUBLE_EQ(box.min[0], c.x0);
        EXPECT_DOUBLE_EQ(box.min[1], c.y0);
        EXPECT_DOUBLE_EQ(box.max[0], c.x1);
        EXPECT_DOUBLE_EQ(box.max[1], c.y1);
        EXPECT_DOUBLE_EQ(box.max[2], 4.0);
        free_dimension2(&d);
    }
    // A rendered annotation: only its visible graphics; an arc by 21 points.
    GCO_Dimension2* d = planar(0);
    d->sub_type = DIM2_SUB_RENDERED;
    GCO_Dim2_Subtext* t = add_subtext(d->text[0], {65});
    t->origin_in_use = DIM2_ORIGIN_ABSOLUTE;
    // This text and the symbol at x = -50 are placed far out, so either would widen the box if a
    // rendered annotation still counted them.
    t->origin = {100, 100};
    add_symbol(d, TERM_DOT, 0, -50, 0);
    // With 21 points over the half circle the step is pi / 20, and the eleventh falls on pi / 2.
    // That is why the top at y = 1 is met to 1e-12.
    add_graphics(d, arc_of(0, 0, 1, 0, kPi));
    GCO_Dim2_Graphics* hidden = line_of(0, 0, 0, -20);
    // Were it counted, this line would pull the minimum y down to -20.
    hidden->visible = DRAFT_NO;
    add_graphics(d, hidden);
    Box3 box = box_of(d);
    EXPECT_NEAR(box.min[0], -1, 1e-12);
    EXPECT_NEAR(box.max[0], 1, 1e-12);
    EXPECT_NEAR(box.min[1], 0, 1e-12);
    EXPECT_NEAR(box.max[1], 1, 1e-12);
    free_dimension2(&d);
}

TEST(Dimension2Graphics, ExtentsPlaceGraphicsInTheAnnotationPlane)
{
    auto box_of = [](const GCO_Dimension2* d) {
        Box3 box{{1e30, 1e30, 1e30}, {-1e30, -1e30, -1e30}};
        GCO_Data slot{0, -1, nullptr, nullptr, nullptr, const_cast<GCO_Dimension2*>(d)};
        dimension2_extents(slot, &box);
        return box;
    };
    GCO_Dimension2* d = planar(2);
    d->text[0]->orient = Mat3{{{0, -1, 0}, {1, 0, 0}, {0, 0, 1}}}; // plane x along model y
    // In the turned plane this line runs from (0, 1, 2) to (0, 2, 2).
    add_graphics(d, line_of(1, 0, 2, 0));
    // Turned with the plane, this symbol would land at x = -5; taken as it is, it sets both maxima
    // to 5.
    add_symbol(d, TERM_DOT, 0, 5, 5);
    add_symbol(d, TERM_DOT, 0, 100, 100)->visible = DRAFT_NO;
    Box3 box = box_of(d);
    EXPECT_DOUBLE_EQ(box.min[0], 0);
    EXPECT_DOUBLE_EQ(box.max[0], 5); // symbols are added as they are
    EXPECT_DOUBLE_EQ(box.min[1], 1);
    EXPECT_DOUBLE_EQ(box.max[1], 5);
    EXPECT_DOUBLE_EQ(box.min[2], 2);
    EXPECT_DOUBLE_EQ(box.max[2], 2);
    free_dimension2(&d);
    // Without a text block the plane points sit at height 0.
    d = create_dimension2(-1);
    add_graphics(d, line_of(1, 2, 3, 4));
    box = box_of(d);
    EXPECT_DOUBLE_EQ(box.max[0], 3);
    EXPECT_DOUBLE_EQ(box.max[2], 0);
    free_dimension2(&d);
}

// Per-view visibility of elements: hidden pieces, styled pieces, elements
// hidden in a view, the bitmaps of the views, and the parameter conversion.
#include <cmath>
#include <cstdlib>

#include "catia4/read/drafting/entity_visibility.h"
#include "gco/store/curve_records.h"
#include "gco/store/gco_header.h"
#include "tests/support/catia4/catia4_drafting_test_support.h"

namespace {

// Checks the per-view visibility rows and view bitmaps that a read leaves on the block's slots.
// Most tests start from two_view_model, add elements with visibility items, call read_model and
// then look up the element's slot. The slot's index in block.gco_data is the id that both rows_of
// and bit_set work on, so it can be taken only after the read. The other tests call the
// conversion, bitmap and row-making functions directly on records built by hand, where odd ranges
// and sizes are easy to set up.
constexpr double PI = 3.141592653589793;

// A draft with views of planes 1 and 2.
Catia4Builder two_view_model()
{
    Catia4Builder b = catia4_builder(CATIA4_WORKSTATION);
    catia4_add_element(b, typed(1), {{2, Bytes(24, 0)}});
    std::vector<Catia4Plane> planes(2);
    // A visibility item names a view through its plane number, so these two numbers are what the
    // tests put into item.plane.
    planes[0].number = 1;
    planes[1].number = 2;
    catia4_add_planes(b, planes);
    Catia4Draft d = catia4_add_draft(b, "SHEET");
    // The views are added in plane order, so after a read the first GCO_VIEW slot belongs to plane
    // 1 and the second to plane 2; the tests index views[0] and views[1] on that ground.
    for (int plane : {1, 2}) {
        Catia4View v;
        v.plane = plane;
        catia4_add_view(b, d, v);
    }
    return b;
}

// A shown line from (0, 0, 0) to (2, 0, 0), parameters 0 to 2, whose curve
// record holds the visibility items.
uint32_t add_line(Catia4Builder& b, const std::vector<Catia4VisItem>& items)
{
    Catia4Entry e = typed(2);
    e.flags = 0x84;
    e.colour = 2;
    // Without items the entry gets no link at all, which gives a line without a visibility record
    // rather than one with an empty record.
    if (!items.empty())
        e.links = {catia4_add_visibility_record(b, catia4_curve_visibility(items, b.flavour))};
    // Sub-record 3 holds the range 0 to 2 against which item parameters are measured: 0.5 becomes
    // 0.5 / 2 = 0.25 in the row.
    return catia4_add_element(
        b, e,
        {{3, model_doubles({0, 2}, b.flavour)}, {2, model_doubles({0, 0, 0, 1, 0, 0}, b.flavour)}});
}

bool bit_set(const GCO_Attribute* row, int id)
{
    // Ids count from the top bit of each byte. For id 10 this reads byte 1 and shifts by 7 - 2 =
    // 5, which is mask 0x20. The id must lie within the bitmap, because nothing here checks its
    // length.
    return (row->values[1].bytes[id / 8] >> (7 - id % 8)) & 1;
}

} // namespace

TEST_F(Catia4DraftingTest, ALineHiddenInOneOfTwoViews)
{
    Catia4Builder b = two_view_model();
    Catia4VisItem hidden;
    hidden.plane = 1;
    hidden.hidden = true;
    // The arc numbers count from 1 and make start and end count; an item that leaves them at their
    // defaults covers the whole line.
    hidden.start_arc = hidden.end_arc = 1;
    hidden.start = 0.5;
    hidden.end = 1.5;
    const uint32_t line = add_line(b, {hidden});
    const uint32_t plain = add_line(b, {});
    ASSERT_EQ(read_model(b), 0);
    const std::vector<int> views = slots_of_type(GCO_VIEW);
    ASSERT_EQ(views.size(), 2u);
    // Rows and bitmaps know an element by its index in gco_data, so the pointer to the slot is
    // turned into that index.
    const int id = static_cast<int>(slot_of(line) - block.gco_data);
    const int other = static_cast<int>(slot_of(plain) - block.gco_data);
    // Only the middle half of the line is hidden, yet the bit stands for the whole element and is
    // cleared in the view of plane 1.
    EXPECT_FALSE(bit_set(bitmap_row(views[0]), id));
    EXPECT_TRUE(bit_set(bitmap_row(views[1]), id));
    EXPECT_TRUE(bit_set(bitmap_row(views[0]), other));
    // The items lie on the line's own slot, one row for each piece, while the bitmaps lie on the
    // slots of the views.
    const std::vector<const GCO_Attribute*> rows = rows_of(id, 2);
    ASSERT_EQ(rows.size(), 1u);
    const GCO_Attribute* r = rows[0];
    EXPECT_STREQ(r->name, "ENT VIS ATTR");
    EXPECT_EQ(r->values[0].i, 1);  // the view's plane
    EXPECT_EQ(r->values[5].i, 0);  // hidden: line font 0
    EXPECT_EQ(r->values[6].i, -1); // no thickness
    EXPECT_EQ(r->values[7].i, -1);
    EXPECT_DOUBLE_EQ(r->values[2].d, 0.25); // parameter 0.5 of the range 0 to 2
    EXPECT_DOUBLE_EQ(r->values[4].d, 0.75);
    EXPECT_TRUE(rows_of(other, 2).empty()); // plain everywhere: no row
}

TEST_F(Catia4DraftingTest, PiecesOfACurveInOneView)
{
    Catia4Builder b = two_view_model();
    Catia4VisItem dashed;
    dashed.plane = 2;
    dashed.line_type = 3;
    dashed.thickness = 4;
    // Copied before its colour and bounds are set, so it shares plane 2, line type 3 and thickness
    // 4 with the first item.
    Catia4VisItem second = dashed;
    second.colour = 6;
    second.start_arc = second.end_arc = 1;
    second.start = 2.5; // beyond the range: clamped
    second.end = 3.0;
    Catia4VisItem after = dashed;
    after.plane = 1; // another plane's item ends the run of plane 2
    // Names plane 2 once more, but behind the item of plane 1. The run of plane 2 has ended by
    // then, so this piece gets no row and four items give three rows.
    Catia4VisItem lost = dashed;
    lost.plane = 2;
    const uint32_t line = add_line(b, {dashed, second, after, lost});
    ASSERT_EQ(read_model(b), 0);
    const int id = static_cast<int>(slot_of(line) - block.gco_data);
    const std::vector<const GCO_Attribute*> rows = rows_of(id, 2);
    // The views in the drawing's order: the piece of plane 1, then pieces 1 and 2
    // of plane 2 (the item after plane 1's ends the run of plane 2).
    ASSERT_EQ(rows.size(), 3u);
    // The rows follow the views and not the items: plane 1 comes first although its item is the
    // third in the record.
    EXPECT_EQ(rows[0]->values[0].i, 1);
    EXPECT_EQ(rows[1]->values[0].i, 2);
    EXPECT_EQ(rows[1]->values[5].i, 3);
    EXPECT_EQ(rows[1]->values[6].i, 4);
    EXPECT_DOUBLE_EQ(rows[1]->values[2].d, 0.0); // unbounded: the whole line
    EXPECT_DOUBLE_EQ(rows[1]->values[4].d, 1.0);
    EXPECT_EQ(rows[2]->values[0].i, 2);
    // The start 2.5 is clamped to the range end 2, and 2 / 2 gives 1.0.
    EXPECT_DOUBLE_EQ(rows[2]->values[2].d, 1.0);
    const std::vector<int> views = slots_of_type(GCO_VIEW);
    // A piece with its own line type is still shown, so neither view loses the bit.
    EXPECT_TRUE(bit_set(bitmap_row(views[0]), id));
    EXPECT_TRUE(bit_set(bitmap_row(views[1]), id));
}

TEST_F(Catia4DraftingTest, APointHiddenInAView)
{
    Catia4Builder b = two_view_model();
    Catia4Entry e = typed(1);
    e.flags = 0x84;
    Catia4VisItem item;
    item.plane = 2;
    item.hidden = true;
    // A point carries its visibility in a sub-record 44 of its own element, whereas add_line links
    // to a separate record.
    const uint32_t point = catia4_add_element(
        b, e, {{2, model_doubles({1, 2, 3}, b.flavour)}, {44, catia4_element_visibility({item})}});
    // Without a visibility record a point is shown everywhere.
    const uint32_t bare = catia4_add_element(b, e, {{2, model_doubles({1, 2, 3}, b.flavour)}});
    ASSERT_EQ(read_model(b), 0);
    ASSERT_NE(slot_of(bare), nullptr);
    EXPECT_EQ(run_status.read_status, 0);
    const int id = static_cast<int>(slot_of(point) - block.gco_data);
    const std::vector<const GCO_Attribute*> rows = rows_of(id, 2);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0]->values[0].i, 2);
    // A point has no parameter range to convert; its row simply holds 0 and 1 in these two values,
    // and font 0 marks it hidden as it does for a line.
    EXPECT_EQ(rows[0]->values[1].i, 0);
    EXPECT_EQ(rows[0]->values[3].i, 1);
    EXPECT_EQ(rows[0]->values[5].i, 0);
    const std::vector<int> views = slots_of_type(GCO_VIEW);
    EXPECT_TRUE(bit_set(bitmap_row(views[0]), id));
    EXPECT_FALSE(bit_set(bitmap_row(views[1]), id));
}

TEST_F(Catia4DraftingTest, WithoutDraftsOnlyTheWholeElementCounts)
{
    // Must be set before read_model. At level 0 the draft and its two views stay unread, so an
    // item that applies to one plane has no view to refer to and leaves no row.
    catia4_driver_settings.drafting_level = 0;
    Catia4Builder b = two_view_model();
    Catia4VisItem hidden;
    hidden.plane = 1;
    hidden.hidden = true;
    const uint32_t line = add_line(b, {hidden});
    ASSERT_EQ(read_model(b), 0);
    EXPECT_TRUE(slots_of_type(GCO_VIEW).empty());
    EXPECT_TRUE(rows_of(static_cast<int>(slot_of(line) - block.gco_data), 2).empty());
}

TEST_F(Catia4DraftingTest, AViewOfADrawingMissingFromTheBlock)
{
    Catia4Builder b = catia4_builder(CATIA4_WORKSTATION);
    Catia4Entry e = typed(1);
    e.flags = 0x84;
    const uint32_t point = catia4_add_element(b, e, {{2, Bytes(24, 0)}});
    // The model is only loaded here. The block is then filled by hand, since the test needs a
    // drawing that names a view without a slot.
    ASSERT_EQ(load_single(b), 0);
    ASSERT_EQ(expand_gco_block(&block, 2), 0);
    // Taken after the expansion, which has to provide both slots before they are written.
    GCO_Data* s = block.gco_data;
    s[0].header = create_entity_header(GCO_HEADER_FULL, GCO_DRAWING, 0, 'm', 'y', 'y', 'n');
    GCO_Drawing* d = create_drawing(GCO_MODE_EMPTY);
    d->view_count = 1;
    d->view_ids = static_cast<int32_t*>(std::malloc(sizeof(int32_t)));
    // The block holds slots 0 and 1, so view id 77 leads to none of them.
    d->view_ids[0] = 77;
    s[0].entity = d;
    s[1].header = create_entity_header(GCO_HEADER_FULL, GCO_POINT, 0, 'm', 'y', 'y', 'n');
    block.num_ents = 2;
    const int drawings[1] = {0};
    // The call has to fail before anything is attached: it returns -1 and the point's attribute
    // list stays null.
    EXPECT_EQ(
        read_entity_subparts_v4(1, s, 1, 1, static_cast<int>(point), nullptr, 0, 1, 1, drawings),
        -1);
    EXPECT_EQ(s[1].attributes, nullptr);
}

TEST(Catia4Visibility, ParametersOfLinesConicsAndCurves)
{
    unsigned char line[16];
    Bytes values = model_doubles({3, 3}, CATIA4_WORKSTATION);
    std::copy(values.begin(), values.end(), line);
    // Neither output can come out as -9 in these cases, so a value left over from here would show
    // that the call had not written it.
    int seg = -9;
    double t = -9;
    // A line of no length: every parameter is its start.
    subpart_to_gco_param(nullptr, 0, line, 2, 1, 3.0, 1, &seg, &t);
    // With a range of 3 to 3 there is no length to divide by, and the result is segment 0 with
    // parameter 0 instead of a quotient.
    EXPECT_EQ(seg, 0);
    EXPECT_DOUBLE_EQ(t, 0.0);
    GCO_Data slots[2] = {};
    slots[0].header = create_entity_header(GCO_HEADER_FULL, GCO_CONIC, 0, 'm', 'y', 'y', 'n');
    GCO_Conic* c = static_cast<GCO_Conic*>(std::calloc(1, sizeof(GCO_Conic)));
    c->record_type = GCO_CONIC;
    c->start_angle = 0.5;
    c->end_angle = 2.5;
    slots[0].entity = c;
    // For a conic the parameter comes in degrees and leaves in radians: 90 gives PI / 2. The
    // result is the angle itself, not a share of the arc from 0.5 to 2.5.
    subpart_to_gco_param(slots, 0, nullptr, 20, 1, 90.0, 1, &seg, &t);
    EXPECT_NEAR(t, PI / 2, 1e-12);
    // Arc -1 means unbounded, so the parameter 0.0 is ignored; with is_start 0 the end angle 2.5
    // is returned.
    subpart_to_gco_param(slots, 0, nullptr, 20, -1, 0.0, 0, &seg, &t);
    EXPECT_DOUBLE_EQ(t, 2.5);
    // A pcurve of degree 2 with knots 0 0 1 2 2 (npoints 4: 5 stored knots).
    slots[1].header = create_entity_header(GCO_HEADER_FULL, GCO_PCURVE, 0, 'm', 'y', 'y', 'n');
    GCO_Pcurve* p = static_cast<GCO_Pcurve*>(std::calloc(1, sizeof(GCO_Pcurve)));
    p->record_type = GCO_PCURVE;
    p->degree = 2;
    p->npoints = 4;
    p->knots = static_cast<double*>(std::malloc(5 * sizeof(double)));
    const double knots[5] = {0, 0, 1, 2, 2};
    std::copy(knots, knots + 5, p->knots);
    slots[1].entity = p;
    struct Case {
        int arc;
        double param;
        // Selects the end of the range that an unbounded piece falls back to: 1 for the start, 0
        // for the end.
        int is_start;
        int seg;
        double t;
    };
    // The result is a segment, counted over the distinct knots 0, 1 and 2, and an offset from that
    // knot. Arc 2 with 0.25 lies at 1.25, which is segment 1 with offset 0.25. The range end 2 is
    // itself segment 2 with offset 0.
    const Case cases[] = {
        {1, 0.5, 1, 0, 0.5},   // knots[0] + 0.5 (knots[2] - knots[0])
        {2, 0.25, 1, 1, 0.25}, // knots[2] + 0.25 (knots[4] - knots[2]) = 1.25
        {-1, 0, 1, 0, 0.0},    // unbounded start
        {-1, 0, 0, 2, 0.0},    // unbounded end: the range end 2
        {3, 0.5, 0, 2, 0.0},   // beyond the spans: the range end
        {0, 0.5, 1, 0, 0.0},   // before them: the range start
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.arc);
        subpart_to_gco_param(slots, 1, nullptr, 3, k.arc, k.param, k.is_start, &seg, &t);
        EXPECT_EQ(seg, k.seg);
        EXPECT_NEAR(t, k.t, 1e-12);
    }
    // These slots are a local array outside any GCO_Block, so each entity and header is released
    // here one by one.
    for (GCO_Data& s : slots) {
        free_gco_entity(&s, 0);
        free_entity_header(&s.header);
    }
}

TEST_F(Catia4DraftingTest, ABitBeyondTheBitmapMarksItsLastBit)
{
    // Two bytes cover the ids 0 to 15, all of them shown at first.
    unsigned char bits[2] = {0xFF, 0xFF};
    GCO_Attributes* list =
        create_attributes(1900, 1, 1, 'k', "VIEW ENT VIS BITMASK", 'i', 2, 8, bits);
    // Capture has to start before the calls, because the second one logs the warning that is
    // checked below.
    capture_all();
    clear_view_entity_bit(list, 0);
    EXPECT_EQ(list->rows[0].values[1].bytes[0], 0x7F); // gco id 0 is the first byte's top bit
    // Id 20 would need a third byte. Instead of writing past the end, the call clears the top bit
    // of the last byte and logs a warning that names view 8.
    clear_view_entity_bit(list, 20);
    EXPECT_EQ(list->rows[0].values[1].bytes[1], 0x7F); // bit 8: the spare bit
    EXPECT_TRUE(log_has(take_log(), "Warning: View 8 VIEW ENT VIS BITMASK is too small\n"));
    free_attributes(&list);
    // Line type 6 keeps its number, while 7 is mapped to 1.
    EXPECT_EQ(line_type_to_ilnt(6), 6);
    EXPECT_EQ(line_type_to_ilnt(7), 1);
}

TEST_F(Catia4DraftingTest, ACirclesPiecesAreAngles)
{
    Catia4Builder b = two_view_model();
    const uint32_t plane =
        // Origin, first and second axis by coordinate: o.x u.x v.x o.y u.y v.y o.z u.z v.z.
        catia4_add_element(b, typed(4),
                           {{2, model_doubles({0, 1, 0, 0, 0, 1, 0, 0, 0}, b.flavour)}});
    Catia4VisItem dashed;
    dashed.plane = 1;
    dashed.line_type = 3;
    dashed.start_arc = dashed.end_arc = 1;
    dashed.start = 0.5; // radians in the record
    dashed.end = 1.0;
    Catia4Entry circle = typed(3);
    circle.flags = 0x84;
    // A circle uses its links by position: the first is the visibility record and the fifth is the
    // plane it lies in, so three zero links must stand between them.
    circle.links = {catia4_add_visibility_record(b, catia4_curve_visibility({dashed}, b.flavour)),
                    0, 0, 0, catia4_entry_of(b, plane)};
    // Eccentricity 0 at the plane's origin, radius 2, the whole turn.
    const uint32_t c = catia4_add_element(
        b, circle, {{2, model_doubles({0, 0, 0, 2, 0, 0, 6.283185307179586}, b.flavour)}});
    capture_all();
    ASSERT_EQ(read_model(b), 0);
    const GCO_Data* s = slot_of(c);
    ASSERT_NE(s, nullptr) << take_log();
    // The element is of type 3 like other curves, but with eccentricity 0 it is read as a conic,
    // which is why its pieces are given as angles.
    ASSERT_EQ(type_of(s), GCO_CONIC);
    const std::vector<const GCO_Attribute*> rows = rows_of(static_cast<int>(s - block.gco_data), 2);
    ASSERT_EQ(rows.size(), 1u);
    // The record's 0.5 radians, about 28.65 degrees, passes through the degrees that the conic
    // conversion expects and must come back as 0.5, not as a share of the whole turn.
    EXPECT_NEAR(rows[0]->values[2].d, 0.5, 1e-12); // to degrees and back
    EXPECT_NEAR(rows[0]->values[4].d, 1.0, 1e-12);
    EXPECT_EQ(rows[0]->values[5].i, 3);
}

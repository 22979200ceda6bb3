// Arrows, areas and graphic components; the annotation pass and the realm
// its results land in; the move into the DRAW realm.
#include <cmath>
#include <cstdlib>

#include "catia4/read/annotations/annotations.h"
#include "catia4/read/annotations/draw_realm.h"
#include "catia4/read/drafting/arrows_areas.h"
#include "gco/attributes/colour_attributes.h"
#include "gco/store/gco_header.h"
#include "tests/support/catia4/catia4_drafting_test_support.h"

namespace {

constexpr double PI = 3.141592653589793;

// Index k must be below ngraphics and the graphic there must be a line. Neither is checked here,
// so a test first asserts that the read succeeded.
const Dim2_Line& line_of(const GCO_Dimension2* d, int k)
{
    return d->graphics[k]->dim_graphics.dim_line;
}

} // namespace

// Each case reads the same arrow, from (0, 0) at angle 0 with length 10, and varies only the kind,
// the two flags and the view scale. With size_flag 0 the sizes are divided by the view scale, so
// 10 becomes 5 in a view of scale 2. anchor_flag then picks the end that keeps its place.
TEST_F(Catia4DraftingTest, ArrowKindsLengthsAndAnchors)
{
    struct Case {
        int stype, size_flag, anchor_flag;
        double view_scale;
        double start_x, end_x; // start (0, 0), angle 0, length 10
        int symbol, variant;
        // Half of what the term symbol's length must be, and equal to its diameter. The unscaled
        // value is 2.5; the first two cases expect 2.5 / 2 = 1.25, since symbol sizes shrink with
        // the line.
        double symbol_length;
    };
    const Case cases[] = {
        {21, 0, 0, 2.0, 5, 10, 6, 0, 1.25}, // the end stays, the start moves to 5 before it
        {22, 0, 1, 2.0, 0, 5, 7, 0, 1.25},  // the start stays
        {11, 1, 0, 2.0, 0, 10, 1, 2, 2.5},  // sizes in view units: the length is kept
        {12, 0, 0, 1.0, 0, 10, 1, 3, 2.5},  // a view of scale 1 keeps the length
        {20, 0, 0, 1.0, 0, 10, 4, 5, 2.5},  // cross circle
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stype);
        const Bytes data =
            catia4_arrow_record(0, 0, 0, 10, 1.0, c.size_flag, c.anchor_flag, CATIA4_WORKSTATION);
        GCO_Dimension2* d = nullptr;
        // The 4 comes back as the picture number and 0xABCDEF as the symbol's colour. The 6 is the
        // record's length in words of 8 bytes, enough to include both flags.
        ASSERT_EQ(dr_cat_arrow(1, c.stype, 4, c.view_scale, 0, data.data(), 6, 0xABCDEF, &d), 0);
        // The dimension type is 21 for each arrow kind in the table. It is not the secondary type,
        // although the first case happens to have the same number; the kind shows only in the
        // symbol's type and sub_type.
        EXPECT_EQ(d->dim_type, 21);
        EXPECT_EQ(d->picture_number, 4);
        ASSERT_EQ(d->ngraphics, 1);
        EXPECT_EQ(d->graphics[0]->type, 10);
        EXPECT_NEAR(line_of(d, 0).start.x, c.start_x, 1e-12);
        EXPECT_NEAR(line_of(d, 0).end.x, c.end_x, 1e-12);
        ASSERT_EQ(d->nsymbols, 1);
        const GCO_Dim2_Term_Symbol* t = d->term_symbols[0];
        EXPECT_EQ(t->type, c.symbol);
        EXPECT_EQ(t->sub_type, c.variant);
        EXPECT_NEAR(t->length, 2 * c.symbol_length, 1e-12);
        EXPECT_NEAR(t->diam, c.symbol_length, 1e-12);
        // The symbol's angle is in degrees and looks back along the line: an arrow drawn at 0
        // gives 0 + 180. The record itself holds its angle in radians.
        EXPECT_DOUBLE_EQ(t->angle, 180.0);
        // The symbol sits on the line's end after any shortening, so in the second case it is at x
        // = 5 and not at 10.
        EXPECT_DOUBLE_EQ(t->position.x, c.end_x);
        EXPECT_EQ(t->colour, 0xABCDEF);
        EXPECT_EQ(t->location, 1);
        free_dimension2(&d);
    }
}

// A refused arrow gives a negative status and a null result: -1 for a secondary type that is no
// known arrow kind, -2 for a record too short to hold the geometry.
TEST_F(Catia4DraftingTest, ArrowsThatCannotBeRead)
{
    // Start (1, 2), a quarter turn and length 4 put the end at y = 2 + 4 = 6. The symbol's angle
    // is then 90 + 180 = 270 degrees.
    const Bytes data = catia4_arrow_record(1, 2, PI / 2, 4, 1, 0, 0, CATIA4_WORKSTATION);
    GCO_Dimension2* d = reinterpret_cast<GCO_Dimension2*>(&block); // must come back null
    EXPECT_EQ(dr_cat_arrow(1, 9, 1, 1, 0, data.data(), 6, 0, &d), -1);
    EXPECT_EQ(d, nullptr);
    EXPECT_EQ(dr_cat_arrow(1, 23, 1, 1, 0, data.data(), 6, 0, &d), -1);
    // Kind 11 is a valid one, so this failure comes from the word count alone: four words are one
    // short of the smallest record accepted below.
    EXPECT_EQ(dr_cat_arrow(1, 11, 1, 1, 0, data.data(), 4, 0, &d), -2);
    // Five words: the flags past them are taken as 0.
    ASSERT_EQ(dr_cat_arrow(1, 11, 1, 1, 0, data.data(), 5, 0, &d), 0);
    EXPECT_NEAR(line_of(d, 0).end.y, 6.0, 1e-12);
    EXPECT_DOUBLE_EQ(d->term_symbols[0]->angle, 270.0);
    free_dimension2(&d);
}

TEST_F(Catia4DraftingTest, AreaBoundariesAndHatchCodes)
{
    // The corners are given without repeating the first one. The reader has to add the closing
    // edge itself, so four points must make four lines.
    const std::vector<std::pair<double, double>> square = {{0, 0}, {4, 0}, {4, 3}, {0, 3}};
    struct Case {
        int code;
        int type;
        double angle, offset;
    };
    // Angles are in radians. Codes 0, 69 and 81 have no pattern and give type -1 with angle and
    // offset 0; the call still succeeds and the boundary is still read, as the checks after the
    // call hold for them too.
    const Case cases[] = {{33, 1, PI / 2, 2},    {40, 1, PI / 2, 20},    {1, 1, PI / 4, 0.5},
                          {11, 1, -PI / 4, 0.5}, {28, 1, 0, 8},          {41, 2, 0, 4.762},
                          {60, 15, PI / 3, 3.3}, {67, 1, 3 * PI / 2, 3}, {69, -1, 0, 0},
                          {0, -1, 0, 0},         {81, -1, 0, 0},         {79, 7, PI / 4, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        const Bytes data = catia4_area_record({square}, c.code, CATIA4_WORKSTATION);
        GCO_Xhatch* x = nullptr;
        // The length goes in as words of 8 bytes, hence the division. The 5 is the colour that the
        // boundary lines must carry.
        ASSERT_EQ(dr_cat_area(1, 0, 1, 1, 0, data.data(), static_cast<int>(data.size() / 8), 5, &x),
                  0);
        EXPECT_EQ(x->hatch_type, c.type);
        EXPECT_NEAR(x->angle, c.angle, 1e-12);
        EXPECT_NEAR(x->offset, c.offset, 1e-12);
        ASSERT_EQ(x->nbnds, 1);
        // The boundary counter holds the number of lines per boundary, so its entries must add up
        // to ngraphics; with one boundary both are 4.
        EXPECT_EQ(x->nbnd_graphics[0], 4);
        ASSERT_EQ(x->ngraphics, 4);
        // The fourth line runs from the last corner (0, 3) back to the first (0, 0). Its start y
        // of 3 and end x of 0 show that the polygon was closed.
        const Dim2_Line& closing = x->graphics[3]->dim_graphics.dim_line;
        EXPECT_DOUBLE_EQ(closing.start.y, 3.0);
        EXPECT_DOUBLE_EQ(closing.end.x, 0.0);
        EXPECT_DOUBLE_EQ(x->graphics[0]->line_width, 0.0);
        EXPECT_EQ(x->graphics[0]->colour, 5);
        free_xhatch(&x);
    }
}

TEST_F(Catia4DraftingTest, AnAreaWhosePolygonsRunPastItsDataFails)
{
    // A triangle and a polygon of two points. Each polygon gives as many lines as it has points,
    // the closing line included, so the intact record yields 3 + 2 = 5 lines.
    Bytes data =
        catia4_area_record({{{0, 0}, {1, 0}, {1, 1}}, {{5, 5}, {6, 5}}}, 33, CATIA4_WORKSTATION);
    const int words = static_cast<int>(data.size() / 8);
    GCO_Xhatch* x = nullptr;
    ASSERT_EQ(dr_cat_area(1, 0, 1, 1, 0, data.data(), words, 0, &x), 0);
    EXPECT_EQ(x->ngraphics, 5);
    free_xhatch(&x);
    // One way to spoil the record: a 16-bit big-endian value written at a byte offset, together
    // with the word count told to the reader.
    struct Case {
        const char* what;
        size_t at;
        int value;
        int words;
    };
    // The first three cases spoil a count and keep the true length. The last writes the 2 that the
    // polygon count already holds, so the record stays intact and only the missing final word can
    // make it fail.
    const Case cases[] = {
        {"polygon count", 0, 700, words},
        {"point count", 32, 4000, words},
        {"negative count", 32, -2, words},
        {"hatch code cut off", 0, 2, words - 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh copy for each case keeps one case's damage out of the next.
        Bytes bad = data;
        put_be16(bad, c.at, c.value);
        // All these failures share the status -5 and leave a null result, so a caller gets no
        // half-read area to free.
        EXPECT_EQ(dr_cat_area(1, 0, 1, 1, 0, bad.data(), c.words, 0, &x), -5);
        EXPECT_EQ(x, nullptr);
    }
    // No data at all is treated like data that is too short: the null pointer with a length of 0
    // gives -5 too.
    EXPECT_EQ(dr_cat_area(1, 0, 1, 1, 0, nullptr, 0, 0, &x), -5);
}

TEST(Catia4DrawGraphics, ArcsLinesFontsAndSymbols)
{
    GCO_Dimension2* d = create_dimension2(0);
    // The six numbers are start point, end point and centre. Here (1, 0) to (0, 1) about the
    // origin gives radius 1 and angles 0 to pi / 2.
    const double quarter[6] = {1, 0, 0, 1, 0, 0};
    // The return value is the index of the graphic just added, 0 here and 1 for the next call. The
    // fifth argument, 2, asks for an arc; the fourth is the texture, and 3 becomes line font 2.
    ASSERT_EQ(dr_cat_dim_grapics(2, 0.3, 7, 3, 2, quarter, &d->ngraphics, &d->graphics), 0);
    const Dim2_Arc& a = d->graphics[0]->dim_graphics.dim_arc;
    EXPECT_EQ(d->graphics[0]->sub_type, 1);
    EXPECT_NEAR(a.radius, 1.0, 1e-12);
    EXPECT_NEAR(a.start_angle, 0.0, 1e-12);
    EXPECT_NEAR(a.end_angle, PI / 2, 1e-12);
    EXPECT_EQ(d->graphics[0]->line_font, 2); // dashed
    // Start and end are both (3, 2), with the centre at (1, 2). Equal ends mean a full circle, not
    // an empty arc, so the sweep must be 2 pi with radius 3 - 1 = 2.
    const double full[6] = {3, 2, 3, 2, 1, 2};
    ASSERT_EQ(dr_cat_dim_grapics(2, 0.3, 7, 1, 2, full, &d->ngraphics, &d->graphics), 1);
    const Dim2_Arc& f = d->graphics[1]->dim_graphics.dim_arc;
    EXPECT_NEAR(f.end_angle - f.start_angle, 2 * PI, 1e-12);
    EXPECT_NEAR(f.radius, 2.0, 1e-12);
    GCO_Dim2_Term_Symbol* t =
        static_cast<GCO_Dim2_Term_Symbol*>(std::calloc(1, sizeof(GCO_Dim2_Term_Symbol)));
    // The link is kept on both sides: the symbol stores the index of its graphic, 1, and that
    // graphic's own list stores the index of the symbol, 0. Code that removes or reorders either
    // must update both.
    add_dim_term_symbol(d, t, 1);
    ASSERT_EQ(d->nsymbols, 1);
    EXPECT_EQ(t->assoc_graphics, 1);
    ASSERT_EQ(d->graphics[1]->nsymbols, 1);
    EXPECT_EQ(d->graphics[1]->term_symbols[0], 0);
    add_dim_term_symbol(
        d, static_cast<GCO_Dim2_Term_Symbol*>(std::calloc(1, sizeof(GCO_Dim2_Term_Symbol))), 9);
    EXPECT_EQ(d->nsymbols, 1); // no such graphic: left out
    free_dimension2(&d);
    // Pairs of texture and expected line font. Textures 1 to 6 map to a font, 0 stays 0, and the
    // unknown texture 9 comes back negated as -9, so a caller can tell it from a real font.
    const int fonts[][2] = {{1, 1}, {2, 5}, {3, 2}, {4, 7}, {5, 3}, {6, 8}, {0, 0}, {9, -9}};
    for (const auto& f2 : fonts) EXPECT_EQ(texture_to_line_font(f2[0]), f2[1]) << f2[0];
}

// Only 5063 and 5064 have a text of their own here; the unrelated statuses 14 and 1994 share the
// general back-plane message.
TEST(Catia4AnnotationPlanes, MessagesByTheLookupStatus)
{
    EXPECT_STREQ(annotation_plane_message(5063), "Error: unrecognised dimension type\n");
    EXPECT_STREQ(annotation_plane_message(5064), "Error: unsupported dimension type\n");
    EXPECT_STREQ(annotation_plane_message(14), "Error: accessing entity back-plane\n");
    EXPECT_STREQ(annotation_plane_message(1994), "Error: accessing entity back-plane\n");
}

namespace {

// A draft with a view of plane 1 (scale 1) and a second of plane 2.
Catia4Builder annotated_model(Catia4Flavour f = CATIA4_WORKSTATION)
{
    Catia4Builder b = catia4_builder(f);
    catia4_add_element(b, typed(1), {{2, Bytes(24, 0)}});
    std::vector<Catia4Plane> planes(3);
    // Planes 1, 2 and 3 exist, but only 1 and 2 get a view below. Plane 3 lets a test put an
    // element on a valid plane that no view shows.
    for (int n = 0; n < 3; ++n) planes[n].number = n + 1;
    catia4_add_planes(b, planes);
    Catia4Draft d = catia4_add_draft(b, "SHEET");
    Catia4View v;
    v.plane = 1;
    catia4_add_view(b, d, v);
    // The same view object is changed and added again, so the second view keeps the remaining
    // settings of the first. A point of plane 2 is doubled, turned by 90 degrees and then shifted
    // by (10, 20).
    v.plane = 2;
    v.scale = 2;
    v.angle_degrees = 90;
    v.tr[0] = 10;
    v.tr[1] = 20;
    catia4_add_view(b, d, v);
    return b;
}

Catia4Entry arrow_entry(int stype, int plane)
{
    Catia4Entry e = catia4_draw_entry(100, plane);
    e.stype = stype;
    // The colour counts as the element's own only with bit 0x80 set in the flags, which is why the
    // two are set together.
    e.colour = 4;
    e.flags |= 0x80;
    return e;
}

} // namespace

TEST_F(Catia4DraftingTest, TheAnnotationPassPlacesArrowsAndAreasInTheirViews)
{
    // Both flavours must give the same slots, realms and messages. The records are built in the
    // flavour under test, since the reader takes the layout from the model.
    for (Catia4Flavour f : {CATIA4_WORKSTATION, CATIA4_MAINFRAME}) {
        SCOPED_TRACE(f);
        Catia4Builder b = annotated_model(f);
        const Bytes arrow = catia4_arrow_record(0, 0, 0, 10, 1, 0, 0, f);
        // Three arrows share one valid record. Only the secondary type or the plane differs, so
        // the two that get no slot fail for that reason and not because of their data.
        const uint32_t good = catia4_add_element(b, arrow_entry(21, 1), {{2, arrow}});
        const uint32_t unknown = catia4_add_element(b, arrow_entry(9, 1), {{2, arrow}});
        const uint32_t elsewhere = catia4_add_element(b, arrow_entry(21, 3), {{2, arrow}});
        const uint32_t area = catia4_add_element(
            b, catia4_draw_entry(102, 2),
            {{2, catia4_area_record({{{0, 0}, {4, 0}, {4, 3}, {0, 3}}}, 33, f)}});
        capture_all();
        // An element that cannot be read does not stop the pass: the call still returns 0, and the
        // failure shows in run_status.read_status and in the log.
        ASSERT_EQ(read_model(b), 0);
        const GCO_Data* a = slot_of(good);
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(type_of(a), GCO_DIMENSION2);
        EXPECT_EQ(a->header->realm, 'v');
        EXPECT_EQ(a->header->realm_id, 1);
        int source = 0, rgb = 0;
        // The attribute lookup takes a slot index, so the pointer found by slot_of is turned back
        // into one by subtracting the start of the slots.
        EXPECT_EQ(get_colour_attribute(block.gco_data, static_cast<int>(a - block.gco_data),
                                       &source, &rgb),
                  0);
        EXPECT_EQ(source, 100);
        const GCO_Data* x = slot_of(area);
        ASSERT_NE(x, nullptr);
        EXPECT_EQ(type_of(x), GCO_XHATCH);
        EXPECT_EQ(x->header->realm_id, 2);
        EXPECT_EQ(slot_of(unknown), nullptr);
        EXPECT_EQ(slot_of(elsewhere), nullptr); // plane 3: no view shows it
        EXPECT_EQ(run_status.read_status, 1);
        const std::string log = take_log();
        EXPECT_TRUE(log_has(log, "Warning: unknown draw arrow type 9\n"));
        EXPECT_TRUE(log_has(log, "Error: for catia id " + std::to_string(unknown) + " type 100\n"));
        EXPECT_TRUE(log_has(log, "draw arrow catia id " + std::to_string(good)));
        EXPECT_TRUE(log_has(log, "draw area catia id " + std::to_string(area)));
        // The block, the open model and the run status outlive one pass of the loop. Without this
        // reset the second flavour would start with the slots and the status 1 of the first.
        free_gco_block(&block);
        close_cat_model(0);
        run_status.read_status = 0;
    }
}

TEST_F(Catia4DraftingTest, Dimension2sWaitForTheirReaderAndUnknownDimensionsFail)
{
    Catia4Builder b = annotated_model();
    Catia4Entry annotation = catia4_draw_entry(98, 1);
    annotation.stype = 2; // a dimension
    const uint32_t dim2 = catia4_add_element(b, annotation, {{2, Bytes(8, 0)}});
    // Both elements carry only 8 zero bytes. Nothing beyond the entry's type and secondary type is
    // needed to reach the messages checked below.
    const uint32_t dim = catia4_add_element(b, catia4_draw_entry(91, 1), {{2, Bytes(8, 0)}});
    capture_all();
    ASSERT_EQ(read_model(b), 0);
    EXPECT_EQ(slot_of(dim2), nullptr);
    EXPECT_EQ(slot_of(dim), nullptr);
    EXPECT_EQ(run_status.read_status, 1);
    const std::string log = take_log();
    EXPECT_TRUE(log_has(log, "Error: for catia id " + std::to_string(dim2) + " type 98\n")) << log;
    // A dimension of no known kind (secondary type 0) on a plane that is not
    // the last one the search tries.
    EXPECT_TRUE(log_has(log, "Error: Dimension " + std::to_string(dim) +
                                 " has unknown secondary type of 0\n"));
    EXPECT_TRUE(log_has(log, "Error: accessing entity back-plane\n"));
}

TEST_F(Catia4DraftingTest, InTheDrawRealmAnArrowMovesOntoTheSheet)
{
    // A dim_realm of 0 selects the DRAW realm. The setting must be in place before read_model,
    // because the move happens during the read.
    catia4_drafting_settings.dim_realm = 0;
    Catia4Builder b = annotated_model();
    // The size flag is 1, so the view scale of 2 does not shorten the arrow when it is read: it
    // runs from (1, 0) to (1, 1). On the sheet, (1, 1) is doubled to (2, 2), turned to (-2, 2) and
    // shifted to (8, 22).
    const uint32_t arrow = catia4_add_element(
        b, arrow_entry(21, 2), {{2, catia4_arrow_record(1, 0, PI / 2, 1, 1, 1, 0, b.flavour)}});
    const uint32_t area =
        catia4_add_element(b, catia4_draw_entry(102, 2),
                           {{2, catia4_area_record({{{0, 0}, {1, 0}, {1, 1}}}, 1, b.flavour)}});
    capture_all();
    ASSERT_EQ(read_model(b), 0);
    const GCO_Data* a = slot_of(arrow);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->header->realm, 'd');
    // In the DRAW realm the realm id is the number of the drawing instead of a plane, and the
    // picture number has to follow it.
    EXPECT_EQ(a->header->realm_id, -2);
    const GCO_Dimension2* d = static_cast<const GCO_Dimension2*>(a->entity);
    EXPECT_EQ(d->picture_number, -2);
    // View scale 2, angle 90, translation (10, 20): (1, 0)-(1, 1) goes to (10, 22)-(8, 22).
    EXPECT_NEAR(line_of(d, 0).start.x, 10.0, 1e-5);
    EXPECT_NEAR(line_of(d, 0).start.y, 22.0, 1e-5);
    EXPECT_NEAR(line_of(d, 0).end.x, 8.0, 1e-5);
    EXPECT_NEAR(line_of(d, 0).end.y, 22.0, 1e-5);
    const GCO_Data* x = slot_of(area);
    ASSERT_NE(x, nullptr);
    EXPECT_EQ(x->header->realm, 'v'); // a cross hatch has no view of its own to leave
    const std::string log = take_log();
    // The area's move fails with these messages, yet its slot is kept in the view realm, so a
    // failed move does not lose the entity.
    EXPECT_TRUE(log_has(log, "Error: locating dimension view \n"));
    EXPECT_TRUE(log_has(log, "Error: moving dimension to DRAW realm\n"));
}

namespace {

// Slots: a drawing (he_id 500, number -9), a drawing (he_id 600, number -2),
// the view of plane 2 of the second, and a dimension2 on plane 2.
void sheet_with_dimension(GCO_Block& block, int view_he_id)
{
    // ASSERT_EQ needs a function that returns void, and a failure leaves only this helper, not the
    // test that called it.
    ASSERT_EQ(expand_gco_block(&block, 2), 0);
    GCO_Data* s = block.gco_data;
    for (int k = 0; k < 2; ++k) {
        s[k].header = create_entity_header(GCO_HEADER_FULL, GCO_DRAWING, 0, 'm', 'y', 'y', 'n');
        GCO_Drawing* d = create_drawing(GCO_MODE_EMPTY);
        // The first drawing is a decoy. The view names its drawing by he_id 600, so a result of -2
        // shows that the owner was looked up and not simply taken as the first drawing in the
        // block.
        d->number = k == 0 ? -9 : -2;
        s[k].he_id = k == 0 ? 500 : 600;
        s[k].entity = d;
    }
    s[2].header = create_entity_header(GCO_HEADER_FULL, GCO_VIEW, 0, 'm', 'y', 'y', 'n');
    GCO_View* v = create_view(GCO_MODE_EMPTY);
    v->number = 2;
    v->drawing_id = 600;
    s[2].entity = v;
    // The caller chooses this id. The view's scale, angle and translation are read from the loaded
    // model through it, so an id unknown to the model makes the move fail.
    s[2].he_id = view_he_id;
    GCO_Dimension2* d = create_dimension2(0);
    d->picture_number = 2;
    // These two angles are in degrees, while the text's base_angle below is in radians. The values
    // are chosen so that a turn by 90 degrees takes both past 180.
    d->dim_angle = 170;
    d->proj_angle = 350;
    const double line[6] = {1, 0, 1, 1, 0, 0};
    dr_cat_dim_grapics(0, 0.2, 0, 1, 1, line, &d->ngraphics, &d->graphics);
    // Start (2, 0) about the centre (1, 0) gives radius 1 and start angle 0, simple values to
    // compare after the move.
    const double arc[6] = {2, 0, 0, 1, 1, 0};
    dr_cat_dim_grapics(0, 0.2, 0, 1, 2, arc, &d->ngraphics, &d->graphics);
    d->text = static_cast<Gco_char_block2**>(std::calloc(1, sizeof(Gco_char_block2*)));
    d->text[0] = create_dim2_text(0);
    d->ntext = 1;
    d->text[0]->params.base_angle = PI / 2;
    d->text[0]->origin = Vec3{1, 1, 0};
    s[3].header = create_entity_header(GCO_HEADER_FULL, GCO_DIMENSION2, 0, 'v', 'y', 'y', 'n');
    s[3].header->realm_id = 2;
    s[3].entity = d;
    // The slots were filled by hand, so their number is set by hand too. The dimension is the last
    // one, slot 3, which is the index the tests pass on.
    block.num_ents = 4;
}

} // namespace

TEST_F(Catia4DraftingTest, MovingADimensionIntoTheDrawRealm)
{
    Catia4Builder b = annotated_model();
    // The model is loaded but its entities are not read into the block. The hand-made slots fill
    // the block, and the open model only supplies the view's data.
    ASSERT_EQ(load_single(b), 0);
    // The view of plane 2 as the model holds it: CATIA id of the second view.
    int view_id = 0;
    int entries = 0;
    // The table has to be built before it can be fetched.
    ASSERT_EQ(build_draft_table_v4(), 0);
    const int* table = get_draft_table_v4(&entries);
    ASSERT_NE(table, nullptr);
    view_id = table[3 + 2];
    sheet_with_dimension(block, view_id);
    capture_all();
    ASSERT_EQ(move_dim_to_draw(1, block.gco_data, 3, 2), 0);
    const GCO_Dimension2* d = record<GCO_Dimension2>(3);
    EXPECT_EQ(block.gco_data[3].header->realm, 'd');
    EXPECT_EQ(block.gco_data[3].header->realm_id, -2); // the drawing owning the view
    EXPECT_EQ(d->picture_number, -2);
    EXPECT_NEAR(line_of(d, 0).start.x, 10.0, 1e-5);
    EXPECT_NEAR(line_of(d, 0).end.x, 8.0, 1e-5);
    EXPECT_NEAR(line_of(d, 0).end.y, 22.0, 1e-5);
    const Dim2_Arc& a = d->graphics[1]->dim_graphics.dim_arc;
    EXPECT_NEAR(a.radius, 2.0, 1e-5); // the radius scales with its centre
    // The centre (1, 0) takes the same path as the line's start: doubled to (2, 0), turned to (0,
    // 2), shifted to (10, 22). The start angle grows by the view's quarter turn.
    EXPECT_NEAR(a.origin.x, 10.0, 1e-5);
    EXPECT_NEAR(a.origin.y, 22.0, 1e-5);
    EXPECT_NEAR(a.start_angle, PI / 2, 1e-6);
    EXPECT_NEAR(d->text[0]->params.base_angle, 0.0, 1e-12); // 180 degrees snaps to 0
    EXPECT_EQ(d->text[0]->orientation_relative_to, 2);
    EXPECT_NEAR(d->dim_angle, 80.0, 1e-4);  // 170 + 90 = 260, less 180
    EXPECT_NEAR(d->proj_angle, 80.0, 1e-4); // 350 + 90 = 440, less 360
}

// Angles are brought back to the half turn from 0 to 180 so that texts stay readable: 170 + 20 =
// 190 becomes 10, 350 + 20 = 370 also becomes 10, and 100 + 20 = 120 is left alone.
TEST(Catia4DrawRealm, AnglesAndTextsOfAView)
{
    const View_To_Draw v{1.0, 20.0, {0, 0}};
    EXPECT_DOUBLE_EQ(view_angle_deg_to_draw(v, 170), 10.0);
    EXPECT_DOUBLE_EQ(view_angle_deg_to_draw(v, 350), 10.0);
    EXPECT_DOUBLE_EQ(view_angle_deg_to_draw(v, 159.5), 0.0); // 179.5 lies above 179
    EXPECT_DOUBLE_EQ(view_angle_deg_to_draw(v, 100), 120.0);
    const View_To_Draw turned{1.0, 90.0, {0, 0}};
    double origin[2] = {0, 0}, angle = PI;
    // The text angle is in radians and is changed in place, although the view holds its own angle
    // in degrees.
    view_text_to_draw(turned, "Dim2", 0, origin, &angle);
    EXPECT_NEAR(angle, PI / 2, 1e-12); // 3 pi / 2 snaps to pi / 2
    angle = 0.3;
    view_text_to_draw(turned, "Dim2", 0, origin, &angle);
    EXPECT_NEAR(angle, 0.3 + PI / 2, 1e-12);
}

TEST_F(Catia4DraftingTest, ADimensionOnADrawingOrWithoutItsViewStays)
{
    Catia4Builder b = annotated_model();
    ASSERT_EQ(load_single(b), 0);
    sheet_with_dimension(block, 12345);
    capture_all();
    // A drawing before it carries plane -2: nothing to move.
    EXPECT_EQ(move_dim_to_draw(1, block.gco_data, 3, -2), 0);
    EXPECT_EQ(block.gco_data[3].header->realm, 'v');
    // Its view's data cannot be read (no such view in the model).
    EXPECT_EQ(move_dim_to_draw(1, block.gco_data, 3, 2), -1);
    EXPECT_EQ(block.gco_data[3].header->realm, 'v');
    // The line still starts at x = 1, so a failed move has not changed the geometry. The view's
    // data must therefore be read before the first coordinate is touched.
    EXPECT_NEAR(line_of(record<GCO_Dimension2>(3), 0).start.x, 1.0, 1e-12);
    static_cast<GCO_Dimension2*>(block.gco_data[3].entity)->picture_number = 5;
    EXPECT_EQ(move_dim_to_draw(1, block.gco_data, 3, 5), -1); // no view of plane 5
    const std::string log = take_log();
    // The two failures can be told apart in the log: this message means the view's slot was found
    // but its data was not, the next that no view slot has the plane.
    EXPECT_TRUE(log_has(log, "Error: extracting view data for dimension \n"));
    EXPECT_TRUE(log_has(log, "Error: locating dimension view \n"));
}

TEST_F(Catia4DraftingTest, TheDecimalSeparatorComesFromTheDraftingDefaults)
{
    Catia4Builder b = planes_model();
    catia4_add_misc_record(b, 1, {{2, catia4_drafting_defaults({}, 1, b.flavour)}});
    ASSERT_EQ(load_single(b), 0);
    int status = 0;
    EXPECT_EQ(read_decimal_separator_v4(&status), 0);
    EXPECT_EQ(read_run_state_v4.decimal_separator, 2);
    status = 3; // only a clear status reads
    // A status that is already set comes back unchanged, so calls can be chained and the first
    // error survives.
    EXPECT_EQ(read_decimal_separator_v4(&status), 3);
    close_cat_model(0);
    Catia4Builder without = planes_model();
    ASSERT_EQ(load_single(without), 0);
    status = 0;
    // A model without the defaults record gives -11. The separator keeps the value from the model
    // before it, because nothing is written on failure.
    EXPECT_EQ(read_decimal_separator_v4(&status), -11);
    EXPECT_EQ(read_run_state_v4.decimal_separator, 2); // kept
}

TEST_F(Catia4DraftingTest, InTheDrawRealmATextIsPlacedByItsPlane)
{
    catia4_drafting_settings.dim_realm = 0;
    // With this on, a view that stands for the whole sheet is merged into its drawing, and the
    // drawing takes over that view's plane.
    catia4_drafting_settings.equivalent_view = true;
    Catia4Builder b = catia4_builder(CATIA4_WORKSTATION);
    catia4_add_element(b, typed(1), {{2, Bytes(24, 0)}});
    std::vector<Catia4Plane> planes(2);
    planes[0].number = 1;
    planes[1].number = 2;
    catia4_add_planes(b, planes);
    Catia4Draft d = catia4_add_draft(b, "SHEET");
    Catia4View v;
    v.plane = 1;
    v.clip[1] = v.clip[3] = 10;
    catia4_add_view(b, d, v);
    Catia4View sheet;
    sheet.plane = 2; // the drawing's own plane once merged
    // The second view is hidden and its clip values of 500 are far larger than the first view's
    // 10. It is the one that becomes the drawing's own plane.
    sheet.ishow = 0;
    sheet.clip[1] = sheet.clip[3] = 500;
    catia4_add_view(b, d, sheet);
    Catia4DrawText t;
    t.subtexts = {{1, "A"}};
    Catia4Entry e = catia4_draw_entry(99, 1);
    e.stype = 1;
    const uint32_t in_view = catia4_add_element(b, e, {{2, catia4_draw_text_record(t, b.flavour)}});
    // The entry and the text record are reused with only the plane changed, so the different
    // realms below can come from nothing else.
    e.plane = 2;
    const uint32_t on_sheet =
        catia4_add_element(b, e, {{2, catia4_draw_text_record(t, b.flavour)}});
    ASSERT_EQ(read_model(b), 0);
    const GCO_Data* a = slot_of(in_view);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->header->realm, 'v');
    EXPECT_EQ(a->header->realm_id, 1);
    const GCO_Data* s = slot_of(on_sheet);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->header->realm, 'd');
    // The realm id is the plane that the drawing took over, 2, and not a negative drawing number.
    EXPECT_EQ(s->header->realm_id, 2);
}

// The 2D geometry writer: realms and views, layers, the visible pieces of
// draw-lines mode 2, tg_id, and the line type and thickness of the elements.
#include "catia4/write/drafting/drafting_codes.h"
#include "catia4/write/drafting/drawings.h"
#include "catia4/write/drafting/geometry_2d.h"
#include "catia4/write/elements/entities/entity_attributes.h"
#include "gco/store/curve_records.h"
#include "tests/catia4/write/drafting/drafting_test_support.h"

namespace {

using namespace drafting_test;

// Runs wr_2d_geometry_catia on one entity at a time and checks the elements it appends, the slot's
// tg_id and the return code. The entities belong to the drawing, to one of its views or to the
// model, and the view table from put_drawing_catia decides where they land. Visibility rows
// attached to a slot give line type and thickness and, in draw-lines mode 2, the hidden stretches
// that get_2d_pieces_catia cuts out. New elements are found by noting the T3 counter before a
// write and walking the stream from there.
const double kPi = 4.0 * std::atan(1.0);

// open_drawing has to run before write, because write hands over the table it fills: entry 0 is
// the drawing, entry 1 the view FRONT.
class Geometry2d : public DraftingTest {
protected:
    Block block;
    std::vector<Drawing_View_Entry> table;
    int view_id = 0;

    // A drawing numbered 1 with one view numbered 11 whose axes are turned
    // a quarter about z: model x becomes the view's -y.
    void open_drawing()
    {
        open();
        GCO_View* v = make_view("FRONT", 11);
        // Rows of the matrix: a model point (x, y) becomes (y, -x) in the view, so (2, 0) becomes
        // (0, -2).
        const double m[9] = {0, 1, 0, -1, 0, 0, 0, 0, 1};
        std::memcpy(&v->model_to_draw.m[0][0], m, sizeof m);
        view_id = block.add(GCO_VIEW, v);
        const int d =
            block.add(GCO_DRAWING, make_drawing("SHEET", 1, {block.slots()[view_id].he_id}));
        int n = 0;
        ASSERT_EQ(put_drawing_catia(1, d, block.slots(), block.count(), 0, &n, &table), 0);
        // Drops the messages of the drawing's creation, so that a test searches only what its own
        // writes logged.
        clear_log();
    }
    int write(int id) { return wr_2d_geometry_catia(&block.block, id, 1, table.data()); }

    // A circular arc of radius 10 about the origin, in its own plane, with the angles in radians.
    int arc(double start, double end, char realm = 'd', int realm_id = 1, int layer = 1)
    {
        auto* c = static_cast<GCO_Conic*>(std::calloc(1, sizeof(GCO_Conic)));
        c->record_type = 2;
        c->type = 'a';
        c->hmajor = c->hminor = 10;
        c->start_angle = start;
        c->end_angle = end;
        for (int i = 0; i < 3; ++i) c->orient.m[i][i] = 1;
        return block.add(GCO_CONIC, c, realm, realm_id, layer);
    }
    int point(double x, double y, char realm = 'd', int realm_id = 1, int layer = 1)
    {
        auto* p = static_cast<GCO_Point*>(std::calloc(1, sizeof(GCO_Point)));
        p->record_type = 1;
        p->x = x;
        p->y = y;
        return block.add(GCO_POINT, p, realm, realm_id, layer);
    }
    // An ENT_VIS_ATTR row: view, start seg + parameter, end seg + parameter, font, thickness.
    void vis_row(int id, int view, int s_seg, double s, int e_seg, double e, int font, int thick)
    {
        // The eight values are passed as integers, with 0 holding the places of the two
        // parameters. These are doubles and are filled in afterwards at indexes 2 and 4.
        GCO_Attributes* row =
            create_attributes(GCO_ATTRIBUTES_VALUES, 1, CATIA_ATTR_ENT_VIS, ATTR_KNOWN,
                              "ENT VIS ATTR", 'i', 8, view, s_seg, 0, e_seg, 0, font, thick, -1);
        ASSERT_NE(row, nullptr);
        row->rows[0].values[2].d = s;
        row->rows[0].values[4].d = e;
        ASSERT_EQ(add_attribute_record(block.slots(), id, row), 0);
        free_attributes(&row);
    }
    // The 2D elements appended since the T3 address, by their entries.
    static std::vector<int32_t> elements_from(int32_t t3)
    {
        std::vector<int32_t> out;
        const Bytes all = stream_bytes(CATIA_T3);
        // An address counts doublewords from 1, so address n starts at byte 8 * (n - 1). Each
        // record holds its own length in doublewords at byte 4, and that length leads to the next
        // one.
        for (size_t at = 8 * size_t(t3 - 1); at + 8 <= all.size();) {
            out.push_back(int32_t(at / 8 + 1));
            at += 8 * size_t(be32(all, at + 4));
        }
        return out;
    }
};

TEST_F(Geometry2d, AHiddenStretchCutsAnArcIntoItsVisiblePieces)
{
    catia_write_settings.draw_lines = CATIA_DRAW_2D_LINES;
    open_drawing();
    const int a = arc(0, 3);
    // Font 0 marks the stretch as hidden. View -1 stands for the drawing itself, the same value
    // that the pieces are asked for below.
    vis_row(a, -1, 0, 1.0, 0, 2.0, 0, 0);
    Visibility_Pieces pieces;
    get_2d_pieces_catia(-1, block.slots(), a, &pieces);
    ASSERT_EQ(pieces.count(), 3);
    // The first flag is the number of pieces; then comes one flag for each, 1 for hidden. The
    // ranges hold a start and an end per piece, so 0 to 1 and 2 to 3 are visible here.
    EXPECT_EQ(pieces.flags, std::vector<int>({3, 0, 1, 0}));
    EXPECT_EQ(pieces.ranges, std::vector<double>({0, 1, 1, 2, 2, 3}));
    const int32_t t3 = catia_output_model.t3_counter;
    EXPECT_EQ(write(a), 0);
    const std::vector<int32_t> written = elements_from(t3);
    ASSERT_EQ(written.size(), 2u);
    // The angles go through degrees on their way into the record and come back with the shortened
    // pi, so 3 is stored a few 1e-10 too large. The expected values take the same path.
    const double k = 3.141592654 / 180, deg = 180 / kPi;
    EXPECT_NEAR(be_double(record_at(written[0]), 48), 0 * deg * k, 1e-9);
    EXPECT_NEAR(be_double(record_at(written[0]), 56), 1 * deg * k, 1e-9);
    EXPECT_NEAR(be_double(record_at(written[1]), 48), 2 * deg * k, 1e-9);
    EXPECT_NEAR(be_double(record_at(written[1]), 56), 3 * deg * k, 1e-9);
    // The arc's angles are put back; with the map off two pieces end at -1.
    const auto* c = static_cast<const GCO_Conic*>(block.slots()[a].entity);
    EXPECT_DOUBLE_EQ(c->start_angle, 0);
    EXPECT_DOUBLE_EQ(c->end_angle, 3);
    EXPECT_EQ(block.slots()[a].tg_id, -1);
}

TEST_F(Geometry2d, PiecesByCase)
{
    open_drawing();
    struct Row {
        int view;
        double s, e;
        int font;
    };
    struct Case {
        const char* what;
        double lo, hi;
        std::vector<Row> rows;
        // Begins with the number of pieces. A stretch that starts at the entity's own start leaves
        // no empty piece before it: hiding 0 to 1 gives two pieces, not three. Two inner stretches
        // give five.
        std::vector<int> flags;
        std::vector<double> ranges;
    } cases[] = {
        {"no row for the view", 0, 3, {{11, 1, 2, 0}}, {1, 0}, {0, 3}},
        {"a styled row hides nothing", 0, 3, {{-1, 1, 2, 4}}, {1, 0}, {0, 3}},
        {"hidden whole", 0, 3, {{-1, 0, 3, 0}}, {1, 1}, {0, 3}},
        {"hidden from the start", 0, 3, {{-1, 0, 1, 0}}, {2, 1, 0}, {0, 1, 1, 3}},
        {"two stretches",
         0,
         4,
         {{-1, 0.5, 1, 0}, {-1, 2, 3, 0}},
         {5, 0, 1, 0, 1, 0},
         {0, 0.5, 0.5, 1, 1, 2, 2, 3, 3, 4}},
        {"a stretch past the end", 0, 3, {{-1, 3.5, 4, 0}}, {1, 0}, {0, 3}},
    };
    for (const Case& c : cases) {
        // A new arc for each case, since rows add up on a slot.
        const int a = arc(c.lo, c.hi);
        for (const Row& r : c.rows) vis_row(a, r.view, 0, r.s, 0, r.e, r.font, 1);
        Visibility_Pieces pieces;
        get_2d_pieces_catia(-1, block.slots(), a, &pieces);
        EXPECT_EQ(pieces.flags, c.flags) << c.what;
        EXPECT_EQ(pieces.ranges, c.ranges) << c.what;
    }
}

TEST_F(Geometry2d, AnEntityHiddenWholeWritesNothingAndIsMarked)
{
    catia_write_settings.draw_lines = CATIA_DRAW_2D_LINES;
    open_drawing();
    const int a = arc(0, 3);
    vis_row(a, -1, 0, 0, 0, 3, 0, 0);
    // Set to another mark beforehand, so the hidden mark found after the write must come from the
    // write.
    block.slots()[a].tg_id = CATIA_JENT_NOTHING;
    const int32_t t3 = catia_output_model.t3_counter;
    EXPECT_EQ(write(a), 0);
    EXPECT_EQ(catia_output_model.t3_counter, t3);
    EXPECT_EQ(block.slots()[a].tg_id, CATIA_JENT_HIDDEN);
    // In mode 2 an entity of the model realm writes nothing and succeeds.
    const int m = point(1, 1, 'm');
    EXPECT_EQ(write(m), 0);
    EXPECT_EQ(catia_output_model.t3_counter, t3);
}

TEST_F(Geometry2d, EntitiesOfAnotherDrawingOrOfNoViewOfItAreRefused)
{
    open_drawing();
    const int32_t t3 = catia_output_model.t3_counter;
    // The open drawing has the number 1, and its table has no view 99. Both points are refused
    // before anything is appended.
    EXPECT_EQ(write(point(1, 1, 'd', 2)), CATIA_DRAFTING_FAILED);
    EXPECT_EQ(write(point(1, 1, 'v', 99)), CATIA_DRAFTING_FAILED);
    EXPECT_EQ(catia_output_model.t3_counter, t3);
    // Outside mode 2 another realm is written whole, untransformed.
    const int m = point(1, 2, 'm');
    EXPECT_EQ(write(m), 0);
    EXPECT_GT(block.slots()[m].tg_id, 0);
}

TEST_F(Geometry2d, LayersOneTo254AreTakenAnd256MeansLayer0)
{
    open_drawing();
    struct Case {
        // The layer expected to be current after the write. The order of the cases matters,
        // because a layer that is not taken leaves the previous one in force: 0 and 255 keep the 5
        // of the first case, -3 keeps the 0 set by 256, and 300 keeps 254.
        int layer, current;
    } cases[] = {{5, 5}, {0, 5}, {255, 5}, {256, 0}, {-3, 0}, {254, 254}, {300, 254}};
    for (const Case& c : cases) {
        const int p = point(1, 1, 'd', 1, c.layer);
        ASSERT_EQ(write(p), 0);
        EXPECT_EQ(catia_output_model.current_layer, c.current) << c.layer;
        EXPECT_EQ(entry_of(block.slots()[p].tg_id)[10], c.current) << c.layer;
    }
}

TEST_F(Geometry2d, AViewEntityLandsInItsViewInTheViewsAxes)
{
    open_drawing();
    const int p = point(2, 0, 'v', 11);
    ASSERT_EQ(write(p), 0);
    const int32_t element = block.slots()[p].tg_id;
    const Bytes e = entry_of(element);
    EXPECT_EQ(be16(e, 6), table[1].plane);
    // Writing an entity of a view also switches the model to that view, whichever was current
    // before.
    EXPECT_EQ(catia_output_model.current_view_element, table[1].view_element);
    const Bytes r = record_at(element);
    EXPECT_NEAR(be_double(r, 24), 0, 1e-12); // model_to_draw . (2, 0, 0) = (0, -2, 0)
    EXPECT_NEAR(be_double(r, 32), -2, 1e-12);
    // A conic keeps its frame; its angles turn by the view angle.
    const int a = arc(0, 1, 'v', 11);
    ASSERT_EQ(write(a), 0);
    const auto* c = static_cast<const GCO_Conic*>(block.slots()[a].entity);
    // The turned angles stay in the slot's own record after the write, unlike the angles of an arc
    // cut into pieces, which are put back.
    EXPECT_DOUBLE_EQ(c->start_angle, kPi / 2);
    EXPECT_DOUBLE_EQ(c->end_angle, 1 + kPi / 2);
}

TEST_F(Geometry2d, LineTypeAndThicknessComeFromTheFirstStyledRow)
{
    open_drawing();
    struct Case {
        // The first row with a font other than 0 decides, whatever its view. In the second case
        // the row of view 11 is passed over for its font 0, its thickness 7 included, and the row
        // of view 5 wins over the one of view -1.
        std::vector<std::array<int, 3>> rows; // view, font, thickness
        int byte14, byte15;
    } cases[] = {
        {{}, 2, 0},
        {{{11, 0, 7}, {5, 2, 5}, {-1, 3, 1}}, 6, 32}, // font 2: type 3; thickness 5: class 4
        {{{-1, 8, 9}}, 10, 80},
    };
    for (const auto& c : cases) {
        const int a = arc(0, 1);
        // The rows span only 0 to 0.5 of the arc, yet the style applies to the whole of it:
        // outside mode 2 the arc is not cut and tg_id names a single element.
        for (const auto& r : c.rows) vis_row(a, r[0], 0, 0.0, 0, 0.5, r[1], r[2]);
        ASSERT_EQ(write(a), 0);
        const Bytes e = entry_of(block.slots()[a].tg_id);
        EXPECT_EQ(e[14], c.byte14);
        EXPECT_EQ(e[15], c.byte15);
    }
}

TEST_F(Geometry2d, AnInvisibleEntityIsHiddenAndAnUnknownConicWritesNothing)
{
    open_drawing();
    auto* pt = static_cast<GCO_Point*>(std::calloc(1, sizeof(GCO_Point)));
    const int p = block.add(GCO_POINT, pt, 'd', 1, 1, 'n');
    ASSERT_EQ(write(p), 0);
    // A shown element carries the flags 0x67, which include 0x44. The slot's 'n' clears both of
    // these bits, but the point is still written.
    EXPECT_EQ(entry_of(block.slots()[p].tg_id)[12] & 0x44, 0);
    const int a = arc(0, 1);
    // A conic type the writer does not know: the call fails, T3 stays as it was, and the slot is
    // marked as having given nothing.
    static_cast<GCO_Conic*>(block.slots()[a].entity)->type = 'x';
    const int32_t t3 = catia_output_model.t3_counter;
    EXPECT_EQ(write(a), CATIA_DRAFTING_FAILED);
    EXPECT_EQ(catia_output_model.t3_counter, t3);
    EXPECT_EQ(block.slots()[a].tg_id, CATIA_JENT_NOTHING);
}

TEST_F(Geometry2d, APieceTooSmallMarksTheSlot)
{
    open_drawing();
    // With radius 10 this arc is only about 1e-8 long.
    const int a = arc(0, 1e-9);
    EXPECT_EQ(write(a), CATIA_DRAFTING_TOO_SMALL);
    EXPECT_EQ(block.slots()[a].tg_id, CATIA_JENT_TOO_SMALL);
    EXPECT_NE(captured().find("Catia write error 100"), std::string::npos);
}

TEST_F(Geometry2d, PcurvePiecesTrimTheCurveAndPutItBack)
{
    catia_write_settings.draw_lines = CATIA_DRAW_2D_LINES;
    open_drawing();
    const double p[16] = {0, 0, 0, 1, 10, 0, 0, 1, 20, 0, 0, 1, 30, 0, 0, 1};
    // The curve is a polyline of three spans over 0 to 3. Its trim is off, and the extents of 7
    // lie outside that range, so values left over from the piece would show in the checks at the
    // end.
    const double knots[4] = {0, 1, 2, 3}, origin[3] = {0, 0, 0}, extents[2] = {7, 7};
    GCO_Pcurve* pc = create_pcurve(702, 1, 4, p, knots, origin, 0, extents, 0, 0, 0, 0, 0);
    const int id = block.add(GCO_PCURVE, pc);
    // Segment and parameter add up: 0 + 0 to 1 + 0.5. What stays visible is 1.5 to 3, one piece
    // and so one element.
    vis_row(id, -1, 0, 0, 1, 0.5, 0, 0); // hides 0 .. 1.5
    const int32_t t3 = catia_output_model.t3_counter;
    const double before[2] = {pc->extents[0], pc->extents[1]};
    ASSERT_EQ(write(id), 0);
    const std::vector<int32_t> written = elements_from(t3);
    ASSERT_EQ(written.size(), 1u);
    const Bytes r = record_at(written[0]);
    // The limits are the last 32 bytes: the start and end segments as halfwords at 8 and 10,
    // counted from 1, and the start parameter within its segment at 16. A start at 1.5 is thus
    // segment 2 and parameter 0.5.
    const size_t limits = r.size() - 32;
    EXPECT_EQ(be16(r, limits + 8), 2); // from the middle of the second span
    EXPECT_DOUBLE_EQ(be_double(r, limits + 16), 0.5);
    EXPECT_EQ(be16(r, limits + 10), 3);
    // To write a piece the writer sets trim and extents on the curve in the block itself, so it
    // must restore them; otherwise a later use would see only the last piece.
    EXPECT_EQ(pc->trim, 0);
    EXPECT_DOUBLE_EQ(pc->extents[0], before[0]);
    EXPECT_DOUBLE_EQ(pc->extents[1], before[1]);
    // A stretch from 0 to 1 counts as the whole curve hidden.
    GCO_Pcurve* other = create_pcurve(702, 1, 4, p, knots, origin, 0, extents, 0, 0, 0, 0, 0);
    const int hidden = block.add(GCO_PCURVE, other);
    vis_row(hidden, -1, 0, 0, 0, 1, 0, 0);
    block.slots()[hidden].tg_id = CATIA_JENT_NOTHING;
    ASSERT_EQ(write(hidden), 0);
    EXPECT_EQ(block.slots()[hidden].tg_id, CATIA_JENT_HIDDEN);
}

} // namespace

namespace {

TEST_F(Geometry2d, TracesAtDebugLevel20AndAStringCutToItsPieces)
{
    catia_write_settings.draw_lines = CATIA_DRAW_2D_LINES;
    open_drawing();
    auto* s = static_cast<GCO_String*>(std::calloc(1, sizeof(GCO_String)));
    s->record_type = 3;
    s->nsections = 1;
    s->sections = static_cast<GCO_String_Section*>(std::calloc(1, sizeof(GCO_String_Section)));
    // One section of two points with three coordinates each, so index 3 is the x of the second
    // point.
    s->sections[0].npts = 2;
    s->sections[0].points = static_cast<double*>(std::calloc(6, sizeof(double)));
    s->sections[0].points[3] = 8; // (0, 0) to (8, 0)
    const int id = block.add(GCO_STRING, s);
    vis_row(id, -1, 0, 0.25, 0, 0.5, 0, 0);
    debug_level = 20;
    const int32_t t3 = catia_output_model.t3_counter;
    ASSERT_EQ(write(id), 0);
    // The level is global, so it is put back as soon as the traced write is done.
    debug_level = 0;
    const std::vector<int32_t> written = elements_from(t3);
    ASSERT_EQ(written.size(), 2u);
    EXPECT_DOUBLE_EQ(be_double(record_at(written[0]), 48), 0);
    EXPECT_DOUBLE_EQ(be_double(record_at(written[0]), 56), 2);
    EXPECT_DOUBLE_EQ(be_double(record_at(written[1]), 48), 4);
    EXPECT_DOUBLE_EQ(be_double(record_at(written[1]), 56), 8);
    const std::string log = captured();
    EXPECT_NE(log.find("ZID id " + std::to_string(id) + " (he_id="), std::string::npos);
    EXPECT_NE(log.find("DEBUG 2D vis HID start 0.25 end 0.5"), std::string::npos);
    EXPECT_NE(log.find("DEBUG 2D vis VIS start 0.5 end 1"), std::string::npos);
}

TEST_F(Geometry2d, ABsplinePcurvesFirstRowCountsSegmentsFromOne)
{
    open_drawing();
    // Seven poles of degree 3: nseg = 3; a row from segment 1 + 0.5 to 2 + 0.25
    // is taken as 0.5 .. 1.25 on the first counted row.
    const double p[28] = {0, 0, 0, 1, 1, 2, 0, 1, 3, 3, 0, 1, 4, 0,
                          0, 1, 6, 1, 0, 1, 7, 4, 0, 1, 9, 2, 0, 1};
    GCO_Pcurve* pc = create_pcurve(700, 3, 7, p);
    const int id = block.add(GCO_PCURVE, pc);
    // One is taken off each segment: 1 + 0.5 becomes 0.5 and 2 + 0.25 becomes 1.25.
    vis_row(id, -1, 1, 0.5, 2, 0.25, 0, 0);
    Visibility_Pieces pieces;
    get_2d_pieces_catia(-1, block.slots(), id, &pieces);
    EXPECT_EQ(pieces.flags, std::vector<int>({3, 0, 1, 0}));
    // The running end moves on by one when the end segment is positive.
    EXPECT_EQ(pieces.ranges, std::vector<double>({0, 0.5, 0.5, 1.25, 2.25, 4}));
}

} // namespace

namespace {

TEST_F(Geometry2d, StringAndPcurvePiecesAtTheirRangesEnds)
{
    open_drawing();
    const double p[16] = {0, 0, 0, 1, 10, 0, 0, 1, 20, 0, 0, 1, 30, 0, 0, 1};
    const double knots[4] = {0, 1, 2, 3}, origin[3] = {0, 0, 0}, extents[2] = {0, 0};
    struct Case {
        const char* what;
        bool pcurve;
        double s, e;
        // As before, the piece count and then a flag for each piece. A stretch wholly outside the
        // range on either side changes nothing and leaves one visible piece.
        std::vector<int> flags;
        std::vector<double> ranges;
    } cases[] = {
        {"string hidden whole", false, 0, 1, {1, 1}, {0, 1}},
        {"string, a stretch past its end", false, 1, 2, {1, 0}, {0, 1}},
        {"string, a stretch before its start", false, -0.5, -0.2, {1, 0}, {0, 1}},
        {"pcurve hidden whole", true, 0, 3, {1, 1}, {0, 3}},
        {"pcurve, a stretch past its end", true, 3.5, 4, {1, 0}, {0, 3}},
        {"pcurve, a stretch before its start", true, -2, -1, {1, 0}, {0, 3}},
    };
    for (const Case& c : cases) {
        int id = 0;
        if (c.pcurve) {
            id = block.add(GCO_PCURVE,
                           create_pcurve(702, 1, 4, p, knots, origin, 0, extents, 0, 0, 0, 0, 0));
        } else {
            // The string has no sections: its range is 0 to 1 whatever its points, so none are
            // needed here.
            auto* s = static_cast<GCO_String*>(std::calloc(1, sizeof(GCO_String)));
            s->record_type = 3;
            id = block.add(GCO_STRING, s);
        }
        vis_row(id, 11, 0, c.s, 0, c.e, 0, 0);
        Visibility_Pieces pieces;
        // Asks for view 11, the view the rows were given; the same matching is tested above with
        // -1 for the drawing.
        get_2d_pieces_catia(11, block.slots(), id, &pieces);
        EXPECT_EQ(pieces.flags, c.flags) << c.what;
        EXPECT_EQ(pieces.ranges, c.ranges) << c.what;
    }
}

TEST_F(Geometry2d, ViewStringsAndPcurvesAreBroughtIntoTheViewsAxes)
{
    open_drawing();
    // Each point takes four numbers, the last a weight of 1, so index 4 is the x of the second
    // point.
    const double p[8] = {2, 0, 0, 1, 2, 3, 0, 1};
    const double knots[2] = {0, 1}, origin[3] = {0, 0, 0}, extents[2] = {0, 0};
    GCO_Pcurve* pc = create_pcurve(702, 1, 2, p, knots, origin, 0, extents, 0, 0, 0, 0, 0);
    const int id = block.add(GCO_PCURVE, pc, 'v', 11);
    ASSERT_EQ(write(id), 0);
    // model_to_draw . (2, 0, 0) = (0, -2, 0) and . (2, 3, 0) = (3, -2, 0).
    EXPECT_NEAR(pc->points[0], 0, 1e-12);
    // The points are turned in the block's own curve, so the slot holds view coordinates after the
    // write.
    EXPECT_NEAR(pc->points[1], -2, 1e-12);
    EXPECT_NEAR(pc->points[4], 3, 1e-12);
    EXPECT_NEAR(pc->points[5], -2, 1e-12);
    EXPECT_EQ(be16(entry_of(block.slots()[id].tg_id), 6), table[1].plane);
}

} // namespace

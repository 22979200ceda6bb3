// Background planes: the plane search of an element, planes named by the
// element itself, which planes are wanted, and a symbol's placement.
#include "catia4/read/dimensions/drawing_planes.h"
#include "catia4/read/model/model_file.h"
#include "gco/store/gco_header.h"
#include "tests/support/catia4/catia4_drafting_test_support.h"

namespace {

// Planes 2, 3 and 5 on the ring in that order.
Catia4Builder chained_planes()
{
    Catia4Builder b = catia4_builder(CATIA4_WORKSTATION);
    catia4_add_element(b, typed(1), {{2, Bytes(24, 0)}});
    std::vector<Catia4Plane> planes(3);
    // The ring skips 1 and 4, so a search that simply counted upwards would ask different planes
    // from one that follows the ring. The trace expected below runs 0 to 2, 2 to 3 and 3 to 5.
    planes[0].number = 2;
    planes[1].number = 3;
    planes[2].number = 5;
    catia4_add_planes(b, planes);
    return b;
}

int current_plane()
{
    // Starts at a number no test expects, so a query that left its argument alone would show up as
    // a mismatch.
    int plane = -1;
    get_background_plane_v4(&plane);
    return plane;
}

} // namespace

TEST_F(Catia4DraftingTest, APlaneSearchAsksThePlanesInRingOrder)
{
    Catia4Builder b = chained_planes();
    const int point = static_cast<int>(
        catia4_add_element(b, catia4_draw_entry(80, 3), {{2, model_doubles({1, 2}, b.flavour)}}));
    Catia4DrawText t;
    t.subtexts = {{1, "A"}};
    const int text = static_cast<int>(catia4_add_element(
        b, catia4_draw_entry(99, 3), {{2, catia4_draw_text_record(t, b.flavour)}}));
    ASSERT_EQ(load_single(b), 0);
    // The answers have to be the same at both levels; the level decides just whether the search
    // leaves a trace.
    for (int level : {0, 4}) {
        SCOPED_TRACE(level);
        debug_level = level;
        capture_all();
        int plane = -1;
        // Plane 2 comes first on the ring and does not hold the element, so the search moves on.
        // It ends on plane 3, and that plane is left current as well as being returned.
        EXPECT_EQ(entity_bpln(1, point, 80, 0, &plane), 0);
        EXPECT_EQ(plane, 3);
        EXPECT_EQ(current_plane(), 3);
        EXPECT_EQ(entity_bpln(1, text, 99, 0, &plane), 0);
        EXPECT_EQ(plane, 3);
        const std::string log = take_log();
        if (level == 4) {
            // The first three lines belong to the point, the other five to the text, which adds a
            // line for each plane it tries: 14 from plane 2, then 0 from plane 3. In both searches
            // the step from 3 to 5 still appears, so the next plane is looked up even after plane
            // 3 has answered.
            EXPECT_EQ(log, "Debug: cisbpl nump 0 numf 2 iend 0 ier1 0\n"
                           "Debug: cisbpl nump 2 numf 3 iend 0 ier1 0\n"
                           "Debug: cisbpl nump 3 numf 5 iend 0 ier1 0\n"
                           "Debug: cisbpl nump 0 numf 2 iend 0 ier1 0\n"
                           "Debug: entity_bpln CAT_DTEXT ier 14 bpln 2\n"
                           "Debug: cisbpl nump 2 numf 3 iend 0 ier1 0\n"
                           "Debug: entity_bpln CAT_DTEXT ier 0 bpln 3\n"
                           "Debug: cisbpl nump 3 numf 5 iend 0 ier1 0\n");
        } else {
            EXPECT_EQ(log, "");
        }
    }
    // The level is shared state, so it is put back for whatever runs next.
    debug_level = 0;
}

TEST_F(Catia4DraftingTest, ElementsThatNameTheirPlaneAndElementsWithoutASize)
{
    Catia4Builder b = chained_planes();
    struct Case {
        int type;
        int stored_plane;
        int status, plane;
    };
    // The first four types take the plane stored in the element without a search: 9 and 4 come
    // back although neither is on the ring. Type 93 ignores its stored 2, is refused by 2, 3 and 5
    // in turn, and reports 5.
    const Case cases[] = {
        {95, 9, 0, 9},  {98, 4, 0, 4},   {100, 3, 0, 3},
        {102, 0, 0, 0}, {93, 2, 153, 5}, // no size: every plane refuses, the last one tried stays
        {1, 3, 0, 0},                    // not drawn: no plane
    };
    std::vector<int> ids;
    for (const Case& c : cases)
        ids.push_back(static_cast<int>(
            catia4_add_element(b, catia4_draw_entry(c.type, c.stored_plane), {{2, Bytes(40, 0)}})));
    ASSERT_EQ(load_single(b), 0);
    for (size_t i = 0; i < ids.size(); ++i) {
        SCOPED_TRACE(cases[i].type);
        int plane = -1;
        EXPECT_EQ(entity_bpln(1, ids[i], cases[i].type, 0, &plane), cases[i].status);
        EXPECT_EQ(plane, cases[i].plane);
        // Type 1 gets plane 0 as an answer alone; which plane is current afterwards is not checked
        // for it.
        if (cases[i].type != 1) {
            EXPECT_EQ(current_plane(), cases[i].plane);
        }
    }
}

TEST_F(Catia4DraftingTest, OnlyTheFirstDrawingAndTheViewsMakeAPlaneWanted)
{
    // Plane 0 is wanted whatever has been read, so the call needs no slots at all.
    EXPECT_EQ(is_required_bpln(0, nullptr, 0), 1);
    // An argument of 2 has to leave slot 2 usable too, since the view goes there further down.
    ASSERT_EQ(expand_gco_block(&block, 2), 0);
    for (int k = 0; k < 2; ++k) {
        GCO_Data& s = block.gco_data[k];
        s.header = create_entity_header(GCO_HEADER_FULL, GCO_DRAWING, 0, 'm', 'y', 'y', 'n');
        GCO_Drawing* d = create_drawing(GCO_MODE_EMPTY);
        d->number = k == 0 ? 4 : 7;
        s.entity = d;
    }
    block.num_ents = 2;
    EXPECT_EQ(is_required_bpln(4, block.gco_data, 2), 1);
    // Drawing 7 is in the block, as the next check shows, yet being a second drawing it does not
    // make its plane wanted.
    EXPECT_EQ(is_required_bpln(7, block.gco_data, 2), 0);
    EXPECT_EQ(drawing_exists_gco(block.gco_data, 2, 7), 1);
    EXPECT_EQ(drawing_exists_gco(block.gco_data, 1, 7), 0); // only slots below the count
    // A view of plane 7 added later makes it wanted.
    GCO_Data& v = block.gco_data[2];
    v.header = create_entity_header(GCO_HEADER_FULL, GCO_VIEW, 0, 'm', 'y', 'y', 'n');
    GCO_View* view = create_view(GCO_MODE_EMPTY);
    view->number = 7;
    v.entity = view;
    block.num_ents = 3;
    EXPECT_EQ(is_required_bpln(7, block.gco_data, 3), 1);
    EXPECT_EQ(is_required_bpln(8, block.gco_data, 3), 0);
}

TEST_F(Catia4DraftingTest, ASymbolsPlacementMirrorsItsXAxisOnly)
{
    Catia4Builder b = chained_planes();
    const uint32_t definition = catia4_add_symbol_definition(b, "BOLT", {});
    // The trailing numbers come back in the placement: 10 and 5 as its origin, -2 as the x factor
    // and its size, 2, as the y factor.
    const int symbol = static_cast<int>(catia4_add_symbol(b, definition, 3, 10, 5, 0, -2, {}));
    const int lost = static_cast<int>(catia4_add_element(
        b, catia4_draw_entry(95, 3), {{2, model_doubles({0, 0, 0, 1}, b.flavour)}}));
    ASSERT_EQ(load_single(b), 0);
    capture_all();
    int jsym = 0, ier = -1;
    double p[6];
    get_bpln_axes_v4(1, symbol, &jsym, p, &ier);
    ASSERT_EQ(ier, 0);
    EXPECT_EQ(jsym, static_cast<int>(definition));
    // The six numbers are the image of the x axis (-2, 0), the image of the y axis (0, 2) and the
    // origin (10, 5).
    const double expected[6] = {-2, 0, 0, 2, 10, 5};
    for (int k = 0; k < 6; ++k) EXPECT_NEAR(p[k], expected[k], 1e-12) << k;
    // The point (1, 1) carried through by hand: x = -2 + 0 + 10 = 8 and y = 0 + 2 + 5 = 7.
    EXPECT_NEAR(1 * p[0] + 1 * p[2] + p[4], 8.0, 1e-12);
    EXPECT_NEAR(1 * p[1] + 1 * p[3] + p[5], 7.0, 1e-12);
    EXPECT_TRUE(log_has(take_log(), "BOLT"));
    get_bpln_axes_v4(1, lost, &jsym, p, &ier); // no definition pointer
    EXPECT_EQ(ier, 1994);
}

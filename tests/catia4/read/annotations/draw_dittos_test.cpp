// Draw symbols and draw dittos exploded: suppressed members, member kinds,
// placements, colours, instances of one workspace, and dittos that would
// place a workspace within itself.
#include <cmath>
#include <cstdlib>

#include "catia4/read/annotations/draw_dittos.h"
#include "gco/attributes/colour_attributes.h"
#include "gco/store/curve_records.h"
#include "gco/store/gco_header.h"
#include "tests/support/catia4/catia4_drafting_test_support.h"

namespace {

// A draft with a view of plane 1 (identity frame at the origin).
Catia4Builder view_model()
{
    Catia4Builder b = catia4_builder(CATIA4_WORKSTATION);
    catia4_add_element(b, typed(1), {{2, Bytes(24, 0)}});
    Catia4Plane p;
    catia4_add_planes(b, {p});
    Catia4Draft d = catia4_add_draft(b, "SHEET");
    catia4_add_view(b, d, Catia4View{});
    return b;
}

// Member k is a draw point at (k, 1) and also has k as its number, the value a suppressed list
// refers to. A point's x therefore tells which member it came from.
std::vector<Catia4SymbolMember> points(int count, Catia4Flavour f)
{
    std::vector<Catia4SymbolMember> members;
    for (int k = 1; k <= count; ++k)
        members.push_back({80, 0, k, model_doubles({static_cast<double>(k), 1.0}, f)});
    return members;
}

std::string text_of(const GCO_Data* slots, int id, int code)
{
    char* t = get_text_attribute(const_cast<GCO_Data*>(slots), id, code);
    const std::string s = t ? t : "<none>";
    std::free(t);
    return s;
}

} // namespace

TEST_F(Catia4DraftingTest, SymbolMembersPlacedAndSuppressed)
{
    // The symbol sits at (10, 5) with scale -2. A negative scale mirrors x only, so member k lands
    // at x = 10 - 2k and y = 5 + 2 = 7; member 1 gives 8 and member 7 gives -4.
    struct Case {
        std::vector<int> suppressed;
        std::vector<double> xs; // of the members read, placed: 10 - 2 u
    };
    // The suppressed list is walked in step with the members and must rise. With {5, 2} the walk
    // waits for 5 while member 2 goes by, then drops 5 (x = 0), and never meets 2 again.
    const Case cases[] = {
        {{}, {8, 6, 4, 2, 0, -2, -4}},
        {{2, 5}, {8, 4, 2, -2, -4}},
        {{5, 2}, {8, 6, 4, 2, -2, -4}}, // out of order: only 5 is met
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.suppressed.size());
        Catia4Builder b = view_model();
        const uint32_t def = catia4_add_symbol_definition(b, "BOLT", points(7, b.flavour));
        const uint32_t sym = catia4_add_symbol(b, def, 1, 10, 5, 0, -2, c.suppressed);
        capture_all();
        ASSERT_EQ(read_model(b), 0);
        std::vector<double> xs;
        for (int id : slots_of_type(GCO_POINT)) {
            const GCO_Data& s = block.gco_data[id];
            // Exploded members carry the id of the symbol definition, not of the symbol that
            // places it. The check also skips the model's own point, which has nothing to do with
            // the symbol.
            if (s.he_id != static_cast<int>(def)) continue;
            xs.push_back(static_cast<const GCO_Point*>(s.entity)->x);
            EXPECT_NEAR(static_cast<const GCO_Point*>(s.entity)->y, 7.0, 1e-12); // 5 + 2 v
            EXPECT_EQ(s.header->realm, 'v');
            EXPECT_EQ(s.header->realm_id, 1);
            // Attribute 11001 holds the name of the symbol, so a member can still be traced to it
            // once the symbol is gone.
            EXPECT_EQ(text_of(block.gco_data, id, 11001), "BOLT");
            int first = 0, rgb = 0;
            EXPECT_EQ(get_colour_attribute(block.gco_data, id, &first, &rgb), 0);
        }
        EXPECT_EQ(xs, c.xs);
        EXPECT_EQ(run_status.read_status, 0);
        const std::string log = take_log();
        EXPECT_TRUE(log_has(log, "Info: Exploding symbol BOLT on bpln 1\n")) << log;
        EXPECT_TRUE(log_has(log, "draw symbol catia id " + std::to_string(sym)));
        // The next case reads into the same block and needs it empty and the model closed,
        // otherwise its list of points would include those of this case.
        free_gco_block(&block);
        close_cat_model(0);
    }
}

TEST_F(Catia4DraftingTest, SymbolMembersOfEveryKind)
{
    Catia4Builder b = view_model();
    Catia4DrawText t;
    t.subtexts = {{1, "M8"}};
    // Each member is its type, secondary type, number and data. Types 94 and 28 are passed over
    // without an error, as the clear read status at the end confirms.
    const std::vector<Catia4SymbolMember> members = {
        {94, 0, 1, Bytes(8, 0)},                                           // skipped
        {28, 0, 1, Bytes(8, 0)},                                           // skipped
        {100, 21, 2, catia4_arrow_record(0, 0, 0, 4, 1, 1, 0, b.flavour)}, // an arrow
        {99, 1, 3, catia4_draw_text_record(t, b.flavour)},                 // a text, cached
        {81, 0, 4, model_doubles({0, 1, 2, 0, 3}, b.flavour)},             // a draw line
    };
    const uint32_t def = catia4_add_symbol_definition(b, "MIXED", members);
    catia4_add_symbol(b, def, 1, 100, 0, 0, 1, {});
    capture_all();
    ASSERT_EQ(read_model(b), 0);
    int arrows = 0, texts = 0, lines = 0;
    for (int i = 0; i < block.num_ents; ++i) {
        const GCO_Data& s = block.gco_data[i];
        if (s.he_id != static_cast<int>(def)) continue;
        EXPECT_EQ(text_of(block.gco_data, i, 11001), "MIXED");
        if (type_of(&s) == GCO_STRING) ++lines;
        if (type_of(&s) != GCO_DIMENSION2) continue;
        const GCO_Dimension2* d = static_cast<const GCO_Dimension2*>(s.entity);
        // Arrows and texts both become a dimension2. The type 21 marks the arrow, so what remains
        // here must be the text.
        if (d->dim_type == 21) {
            ++arrows;
            // The arrow ends at x = 4 in the definition, and the symbol's placement adds 100.
            EXPECT_NEAR(d->graphics[0]->dim_graphics.dim_line.end.x, 104.0, 1e-9);
        } else {
            ++texts;
            ASSERT_EQ(d->ntext, 1);
            EXPECT_EQ(d->text[0]->stxt[0]->string->nchars, 2);
            EXPECT_EQ(d->text[0]->stxt[0]->string->gco_chars[0], 'M');
        }
    }
    EXPECT_EQ(arrows, 1);
    EXPECT_EQ(texts, 1);
    EXPECT_EQ(lines, 1);
    EXPECT_EQ(run_status.read_status, 0) << take_log();
}

TEST_F(Catia4DraftingTest, TheSuppressedListHoldsNoMoreThanItsSubRecord)
{
    Catia4Builder b = view_model();
    const uint32_t def = catia4_add_symbol_definition(b, "BOLT", points(3, b.flavour));
    const uint32_t sym = catia4_add_symbol(b, def, 1, 0, 0, 0, 1, {2, 3});
    // The count claims 5000 numbers; the sub-record holds four (two and the padding of its word).
    const size_t record = (static_cast<size_t>(sym) - 1) * 8;
    const size_t list = record + 16 + 8 * 5 + 8; // after sub-record 2 (32 bytes) and its header
    put_be32(b.data, list, 5000);
    ASSERT_EQ(load_single(b), 0);
    std::vector<int> members;
    int ier = -1;
    get_symbol_members_v4(1, static_cast<int>(sym), &members, &ier);
    EXPECT_EQ(ier, 0);
    // The stated count of 5000 is cut to what the sub-record can hold. Its padding is read as two
    // zeros, which match no member because the numbers start at 1.
    EXPECT_EQ(members, (std::vector<int>{2, 3, 0, 0}));
    // The vector still holds the four numbers from the call above, so finding it empty shows that
    // a failed read clears it.
    get_symbol_members_v4(1, static_cast<int>(def), &members, &ier); // none
    EXPECT_TRUE(members.empty());
    EXPECT_NE(ier, 0);
}

TEST(Catia4InstanceTransform, MirrorForASymbolTurnForADitto)
{
    // A symbol of scale -1: a = -1, d = 1; its z row mirrors.
    const double symbol[6] = {-1, 0, 0, 1, 3, 4};
    // The z entry follows the sign of the determinant a x d - b x c: -1 x 1 gives -1, a mirror,
    // while -1 x -1 gives 1, a plain turn. The translation goes into the last row.
    const Transform4x3 s = instance_transform(symbol);
    EXPECT_DOUBLE_EQ(s.m[2][2], -1.0);
    EXPECT_DOUBLE_EQ(s.m[3][0], 3.0);
    // A ditto of scale -1: a = d = -1, a turn by 180 degrees.
    const double ditto[6] = {-1, 0, 0, -1, 0, 0};
    EXPECT_DOUBLE_EQ(instance_transform(ditto).m[2][2], 1.0);
    const double none[6] = {0, 0, 0, 0, 0, 0};
    // An all-zero placement has determinant 0 and gives a z entry of 0, so the result cannot be
    // inverted.
    EXPECT_DOUBLE_EQ(instance_transform(none).m[2][2], 0.0);
}

namespace {

// A detail workspace holding a point with its own colour, one without, and
// whatever the test adds.
struct Detail {
    // Kept so that a test can add more elements to the same workspace, such as a ditto.
    Catia4Ring ring;
    uint32_t coloured = 0, plain = 0;
};

Detail add_detail(Catia4Builder& b)
{
    Detail d;
    d.ring = catia4_add_workspace(b);
    Catia4Entry e = typed(1);
    e.flags = 0x84;
    e.colour = 9;
    d.coloured = catia4_add_element_to(b, d.ring, e, {{2, model_doubles({1, 2, 0}, b.flavour)}});
    // The entry's colour field still holds 9, but without bit 0x80 it does not count.
    e.flags = 0x04; // no colour of its own
    d.plain = catia4_add_element_to(b, d.ring, e, {{2, model_doubles({0, 0, 0}, b.flavour)}});
    return d;
}

// One element can fill several slots, one for each instance of its workspace, and they are
// returned in block order. The pointers lead into the block and end with it.
std::vector<const GCO_Data*> slots_from(const GCO_Block& block, uint32_t n)
{
    std::vector<const GCO_Data*> found;
    for (int i = 0; i < block.num_ents; ++i)
        if (block.gco_data[i].he_id == static_cast<int>(n)) found.push_back(&block.gco_data[i]);
    return found;
}

} // namespace

TEST_F(Catia4DraftingTest, ADrawDittoReadsItsWorkspaceOncePerInstance)
{
    Catia4Builder b = view_model();
    Detail d = add_detail(b);
    // The null ring puts the ditto in the master workspace. The numbers after the workspace are
    // the plane, the position, the angle in radians and the scale.
    catia4_add_draw_ditto(b, nullptr, d.ring.workspace, 1, 10, 5, 0, 2);
    catia4_add_draw_ditto(b, nullptr, d.ring.workspace, 1, 0, 0, 3.141592653589793, 1);
    capture_all();
    ASSERT_EQ(read_model(b), 0);
    const std::vector<const GCO_Data*> coloured = slots_from(block, d.coloured);
    ASSERT_EQ(coloured.size(), 2u);
    const GCO_Point* first = static_cast<const GCO_Point*>(coloured[0]->entity);
    EXPECT_NEAR(first->x, 12.0, 1e-9); // 10 + 2 x 1
    EXPECT_NEAR(first->y, 9.0, 1e-9);  // 5 + 2 x 2
    const GCO_Point* turned = static_cast<const GCO_Point*>(coloured[1]->entity);
    // The second ditto turns by half a turn about the origin, so (1, 2) becomes (-1, -2). Each
    // instance must start from the stored point; reusing the first one's (12, 9) would show here.
    EXPECT_NEAR(turned->x, -1.0, 1e-9);
    EXPECT_NEAR(turned->y, -2.0, 1e-9);
    EXPECT_EQ(coloured[0]->header->realm, 'v');
    EXPECT_EQ(coloured[0]->header->realm_id, 1);
    // The element without a colour of its own takes the ditto's.
    const std::vector<const GCO_Data*> plain = slots_from(block, d.plain);
    ASSERT_EQ(plain.size(), 2u);
    int first_value = 0, ditto_rgb = 0, own_rgb = 0;
    get_colour_attribute(block.gco_data, static_cast<int>(plain[0] - block.gco_data), &first_value,
                         &ditto_rgb);
    get_colour_attribute(block.gco_data, static_cast<int>(coloured[0] - block.gco_data),
                         &first_value, &own_rgb);
    EXPECT_NE(ditto_rgb, own_rgb);
    EXPECT_EQ(reader_state_v4.workspace_entry, 11); // the master workspace again
    EXPECT_EQ(run_status.read_status, 0) << take_log();
}

TEST_F(Catia4DraftingTest, ADittoThatPlacesItsOwnWorkspaceIsRefused)
{
    Catia4Builder b = view_model();
    Detail d = add_detail(b);
    // The detail places itself, and a second detail places the first.
    Catia4Ring self = d.ring;
    // The ditto is added to the ring of the very workspace it places, so following it would never
    // end.
    const uint32_t inner = catia4_add_draw_ditto(b, &self, d.ring.workspace, 1, 0, 0, 0, 1);
    capture_all();
    catia4_add_draw_ditto(b, nullptr, d.ring.workspace, 1, 0, 0, 0, 1);
    ASSERT_EQ(read_model(b), 0);
    // Only the inner ditto is dropped. The point already read for the outer instance stays, and
    // the fault is reported through the read status and the log.
    EXPECT_EQ(slots_from(block, d.coloured).size(), 1u); // the outer instance alone
    EXPECT_EQ(run_status.read_status, 1);
    const std::string log = take_log();
    EXPECT_TRUE(log_has(log, "Error: draw ditto " + std::to_string(inner) + " places workspace " +
                                 std::to_string(d.ring.workspace) + " within itself\n"))
        << log;
    EXPECT_TRUE(log_has(log, "Error: processing nested draw ditto - -1\n"));
    // The reader must be back in the master workspace after a refused ditto too, or later elements
    // would be looked up in the wrong place.
    EXPECT_EQ(reader_state_v4.workspace_entry, 11);
}

TEST_F(Catia4DraftingTest, NestedDittosMoveByTheInnerPlacementFirst)
{
    Catia4Builder b = view_model();
    Detail inner = add_detail(b);
    Catia4Ring outer = catia4_add_workspace(b);
    catia4_add_draw_ditto(b, &outer, inner.ring.workspace, 1, 1, 0, 0, 2); // (1, 2) -> (3, 4)
    catia4_add_draw_ditto(b, nullptr, outer.workspace, 1, 0, 10, 0, 1);    // then up by 10
    capture_all();
    ASSERT_EQ(read_model(b), 0);
    const std::vector<const GCO_Data*> coloured = slots_from(block, inner.coloured);
    ASSERT_EQ(coloured.size(), 1u);
    const GCO_Point* p = static_cast<const GCO_Point*>(coloured[0]->entity);
    EXPECT_NEAR(p->x, 3.0, 1e-9);
    // Inner first gives y = 2 x 2 + 10 = 14. The other order would give (2 + 10) x 2 = 24, while x
    // is 3 either way, so y is the value that shows the order.
    EXPECT_NEAR(p->y, 14.0, 1e-9);
    EXPECT_EQ(run_status.read_status, 0) << take_log();
}

TEST_F(Catia4DraftingTest, ADittosDrawingsAndAnnotationsComeWithIt)
{
    Catia4Builder b = view_model();
    Catia4Ring detail = catia4_add_workspace(b);
    // The detail's own plane 7 is current while it is read.
    Catia4Entry plane = typed(83, 128);
    plane.plane = 7;
    catia4_add_element_to(b, detail, plane, {{2, Bytes(48, 0)}});
    const uint32_t point = catia4_add_element_to(b, detail, catia4_draw_entry(80, 7),
                                                 {{2, model_doubles({1, 1}, b.flavour)}});
    Catia4DrawText t;
    t.subtexts = {{1, "D1"}};
    Catia4Entry text = catia4_draw_entry(99, 7);
    text.stype = 1;
    const uint32_t label =
        catia4_add_element_to(b, detail, text, {{2, catia4_draw_text_record(t, b.flavour)}});
    Catia4Entry arrow = catia4_draw_entry(100, 7);
    arrow.stype = 13;
    const uint32_t pointer = catia4_add_element_to(
        b, detail, arrow, {{2, catia4_arrow_record(0, 0, 0, 2, 1, 1, 0, b.flavour)}});
    // The ditto lies on plane 1 of the master and moves its members by 5 in x, so the detail's
    // point at x = 1 lands at 6.
    catia4_add_draw_ditto(b, nullptr, detail.workspace, 1, 5, 0, 0, 1);
    capture_all();
    ASSERT_EQ(read_model(b), 0);
    const std::vector<const GCO_Data*> p = slots_from(block, point);
    ASSERT_EQ(p.size(), 1u);
    EXPECT_NEAR(static_cast<const GCO_Point*>(p[0]->entity)->x, 6.0, 1e-9);
    const std::vector<const GCO_Data*> l = slots_from(block, label);
    ASSERT_EQ(l.size(), 1u);
    EXPECT_EQ(type_of(l[0]), GCO_DIMENSION2);
    EXPECT_EQ(l[0]->header->realm, 'v');
    // The label belongs to plane 7 inside the detail, but its realm id is 1, the plane of the
    // ditto, since that is the view in which it appears.
    EXPECT_EQ(l[0]->header->realm_id, 1);
    EXPECT_EQ(slots_from(block, pointer).size(), 1u);
    EXPECT_EQ(run_status.read_status, 0) << take_log();
}

TEST_F(Catia4DraftingTest, ADittoThatCannotBePlacedKeepsNothing)
{
    Catia4Builder b = view_model();
    Detail d = add_detail(b);
    // A scale of 0 would collapse all members onto the point (5, 0), and the move refuses such a
    // placement.
    catia4_add_draw_ditto(b, nullptr, d.ring.workspace, 1, 5, 0, 0, 0); // scale 0
    capture_all();
    ASSERT_EQ(read_model(b), 0);
    // The members are read before they are moved, so a failed move has to remove them again.
    // Otherwise they would stay in the block at their unplaced coordinates.
    EXPECT_TRUE(slots_from(block, d.coloured).empty());
    EXPECT_TRUE(slots_from(block, d.plain).empty());
    EXPECT_EQ(run_status.read_status, 1);
    const std::string log = take_log();
    EXPECT_TRUE(log_has(log, "Error: moving draw ditto members to their placement\n"));
    EXPECT_TRUE(log_has(log, "Error: in draw ditto processing -1\n"));
}

// The walk of a model's elements: what each slot gets, which elements are
// read, the masks, failures of one element, the block's growth and the sets.
#include <cstdlib>
#include <string>
#include <vector>

#include "catia4/read/driver/entity_dispatch.h"
#include "catia4/read/reader_settings.h"
#include "gco/attributes/colour_attributes.h"
#include "gco/attributes/named_attributes.h"
#include "gco/store/attributes.h"
#include "gco/store/curve_records.h"
#include "tests/support/catia4/catia4_driver_test_support.h"

namespace {

// A shown point element with its colour bit and colour byte.
Catia4Entry shown(int type, int colour = 21, int layer = 0)
{
    Catia4Entry e = typed(type);
    e.flags = 0x84;
    e.colour = colour;
    e.layer = layer;
    return e;
}

std::vector<Catia4SubRecord> point_values(Catia4Flavour f, double x, const std::string& ident = "")
{
    std::vector<Catia4SubRecord> subs;
    if (!ident.empty()) subs.push_back({1, catia4_text(ident, f)});
    subs.push_back({2, model_doubles({x, 0, 0}, f)});
    return subs;
}

std::string text_of(const GCO_Data* slots, int id, int code)
{
    char* t = get_text_attribute(const_cast<GCO_Data*>(slots), id, code);
    const std::string s = t ? t : "<none>";
    std::free(t);
    return s;
}

} // namespace

TEST_F(Catia4DriverTest, ElementSlotGetsItsIdentifiersTagAndColour)
{
    for (Catia4Flavour f : {CATIA4_WORKSTATION, CATIA4_MAINFRAME}) {
        SCOPED_TRACE(f);
        Catia4Builder b = catia4_builder(f);
        const uint32_t n = catia4_add_element(b, shown(1, 21, 5), point_values(f, 7, "PT1"));
        capture_all();
        ASSERT_EQ(read_model(b), 0);
        const GCO_Data* s = slot_of(n);
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(type_of(s), GCO_POINT);
        EXPECT_EQ(s->tg_id, 0);
        EXPECT_EQ(s->header->layer_number, 5);
        EXPECT_EQ(s->header->realm_id, 0);
        EXPECT_EQ(text_of(block.gco_data, 1, 1001), "PT1"); // the identifier's padding dropped
        int first = 0, rgb = 0;
        ASSERT_EQ(get_colour_attribute(block.gco_data, 1, &first, &rgb), 0);
        EXPECT_EQ(first, 100);
        EXPECT_EQ(rgb, 0x210000); // colour 22 of the default table
        EXPECT_DOUBLE_EQ(static_cast<GCO_Point*>(s->entity)->x, 7.0);
        const std::string log = take_log();
        // The log keeps six characters of the identifier's blanks: the mainframe
        // padding reads as blanks, the workstation's as terminators.
        const std::string ident = f == CATIA4_MAINFRAME ? "PT1   " : "PT1";
        EXPECT_NE(log.find("point catia id " + std::to_string(n) + " ident " + ident +
                           " layer 5 processed - gco id 1\n"),
                  std::string::npos)
            << log;
        free_gco_block(&block);
        close_cat_model(0);
    }
}

TEST_F(Catia4DriverTest, AnElementAlreadyReadIsNotReadAgain)
{
    Catia4Builder b = catia4_builder(CATIA4_WORKSTATION);
    const uint32_t a = catia4_add_element(b, shown(1), point_values(b.flavour, 1));
    const uint32_t c = catia4_add_element(b, shown(1), point_values(b.flavour, 2));
    ASSERT_EQ(load_single(b), 0);
    std::vector<int> ids(reader_state_v4.data_free_pointer + 1, -1);
    ids[0] = -reader_state_v4.data_free_pointer;
    ids[a] = 0; // read by another reader
    ASSERT_EQ(expand_gco_block(&block, 10), 0);
    block.num_ents = 1;
    EXPECT_EQ(read_cat_gco(1, ids.data(), &block, 2), 0);
    EXPECT_EQ(block.num_ents, 2);
    EXPECT_EQ(block.gco_data[1].he_id, static_cast<int>(c));
    EXPECT_EQ(ids[c], 1);
    EXPECT_EQ(ids[a], 0);
}

TEST_F(Catia4DriverTest, OneFailingElementDoesNotEndTheRead)
{
    Catia4Builder b = catia4_builder(CATIA4_WORKSTATION);
    // A circle stored as type 20 has no size rule (153): it fails alone.
    const uint32_t arc = catia4_add_element(b, shown(20), {{2, Bytes(120, 0)}});
    const uint32_t point = catia4_add_element(b, shown(1), point_values(b.flavour, 3));
    capture_all();
    ASSERT_EQ(read_model(b), 0);
    EXPECT_NE(slot_of(point), nullptr);
    EXPECT_EQ(run_status.read_status, 1);
    const std::string log = take_log();
    EXPECT_NE(log.find("Error: for catia id " + std::to_string(arc) + " type 20\n"),
              std::string::npos)
        << log;
}

TEST_F(Catia4DriverTest, ASlotThatFailedIsEmptiedForTheNextElement)
{
    // With drafting, a draw point on no drawing cannot be placed: its converted
    // record and header must not stay in the slot the next element takes.
    catia4_driver_settings.drafting_level = 2;
    Catia4Builder b = catia4_builder(CATIA4_WORKSTATION);
    const uint32_t draw = catia4_add_element(
        b, shown(80), {{1, catia4_text("OLD", b.flavour)}, {2, model_doubles({1, 2}, b.flavour)}});
    const uint32_t point = catia4_add_element(b, shown(1), point_values(b.flavour, 4));
    capture_all();
    ASSERT_EQ(read_model(b), 0);
    EXPECT_EQ(slot_of(draw), nullptr);
    ASSERT_EQ(block.num_ents, 2);
    EXPECT_EQ(block.gco_data[1].he_id, static_cast<int>(point));
    EXPECT_EQ(type_of(&block.gco_data[1]), GCO_POINT);
    EXPECT_EQ(text_of(block.gco_data, 1, 1001), "<none>");
    EXPECT_EQ(block.gco_data[1].attributes->count, 1); // its COLOUR alone
    EXPECT_EQ(block.gco_data[2].header, nullptr);
    EXPECT_EQ(block.gco_data[2].entity, nullptr);
    EXPECT_NE(take_log().find("Error: for catia id " + std::to_string(draw) + " ident OLD"),
              std::string::npos);
}

TEST_F(Catia4DriverTest, TheBlockGrowsBeforeAnElementIsRead)
{
    Catia4Builder b = catia4_builder(CATIA4_WORKSTATION);
    for (int i = 0; i < 6; ++i) catia4_add_element(b, shown(1), point_values(b.flavour, i));
    ASSERT_EQ(load_single(b), 0);
    std::vector<int> ids(reader_state_v4.data_free_pointer + 1, -1);
    ids[0] = -reader_state_v4.data_free_pointer;
    // A block of two slots, one in use: every point needs room first.
    block.gco_data = static_cast<GCO_Data*>(std::calloc(2, sizeof(GCO_Data)));
    block.max_ents = 2;
    block.num_ents = 1;
    for (int i = 0; i < 2; ++i)
        block.gco_data[i] = GCO_Data{-1, -1, nullptr, nullptr, nullptr, nullptr};
    EXPECT_EQ(read_cat_gco(1, ids.data(), &block, 1), 0);
    EXPECT_EQ(block.num_ents, 7);
    EXPECT_GE(block.max_ents, 7);
    for (int i = 1; i < 7; ++i) EXPECT_EQ(type_of(&block.gco_data[i]), GCO_POINT);
}

TEST_F(Catia4DriverTest, SingleCsgEntityReadsOnlyTheCsgSolids)
{
    csg_entity = -1;
    Catia4Builder b = catia4_builder(CATIA4_WORKSTATION);
    const uint32_t box = catia4_add_primitive(
        b, 3, Bytes(128, 0), {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0}); // a cuboid without edges
    Catia4HistorySolid s;
    s.items = {1};
    s.operand_entries = {catia4_entry_of(b, box)};
    const uint32_t solid = catia4_add_history_solid(b, s);
    const uint32_t point = catia4_add_element(b, shown(1), point_values(b.flavour, 1));
    capture_all();
    ASSERT_EQ(read_model(b), 0);
    EXPECT_EQ(slot_of(point), nullptr); // no element loop
    // The history is walked in its tree form; the cuboid cannot be read, the tree can.
    const GCO_Data* detail = slot_of(box);
    ASSERT_NE(detail, nullptr);
    EXPECT_EQ(type_of(detail), GCO_DETAIL);
    EXPECT_EQ(slot_of(solid), nullptr);
}

TEST_F(Catia4DriverTest, NurbsAreReadOnlyWithTheirMaskBit)
{
    Catia4Builder b = catia4_builder(CATIA4_WORKSTATION);
    const uint32_t nurbs = catia4_add_element(b, shown(46), {{2, Bytes(16, 0)}});
    const std::string error = "Error: for catia id " + std::to_string(nurbs) + " type 46\n";
    capture_all();
    entity_mask[MASK_CURVE] = MASK_BIT_PLAIN | MASK_BIT_BSPLINE;
    ASSERT_EQ(read_model(b), 0);
    EXPECT_EQ(take_log().find(error), std::string::npos);
    EXPECT_EQ(run_status.read_status, 0);
    free_gco_block(&block);
    close_cat_model(0);
    entity_mask[MASK_CURVE] = MASK_BIT_PLAIN | MASK_BIT_BSPLINE | MASK_BIT_NURBS;
    Catia4Builder c = catia4_builder(CATIA4_WORKSTATION);
    catia4_add_element(c, shown(46), {{2, Bytes(16, 0)}});
    ASSERT_EQ(read_model(c), 0);
    EXPECT_NE(take_log().find(error), std::string::npos); // attempted: its reader comes later
    EXPECT_EQ(run_status.read_status, 1);
}

TEST_F(Catia4DriverTest, NoShowElementsMoveToTheNoShowLayer)
{
    Catia4Builder b = catia4_builder(CATIA4_WORKSTATION);
    Catia4Entry hidden = shown(1, 21, 3);
    hidden.flags = 0x80; // no show bit
    const uint32_t n = catia4_add_element(b, hidden, point_values(b.flavour, 1));
    struct Case {
        int noshow;
        bool layer7_on;
        int layer; // -1: not read
    };
    const Case cases[] = {{0, true, -1}, {1, true, 3}, {-8, true, 7}, {-8, false, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.noshow);
        noshow_option = c.noshow;
        layer_mask[7] = c.layer7_on ? 1 : 0;
        Catia4Builder copy = b;
        ASSERT_EQ(read_model(copy), 0);
        const GCO_Data* s = slot_of(n);
        if (c.layer < 0) {
            EXPECT_EQ(s, nullptr);
        } else {
            ASSERT_NE(s, nullptr);
            EXPECT_EQ(s->header->layer_number, c.layer);
        }
        free_gco_block(&block);
        close_cat_model(0);
    }
    layer_mask[7] = 1;
}

TEST_F(Catia4DriverTest, SetsNameTheirMembersOnce)
{
    catia4_driver_settings.set_read = 1;
    Catia4Builder b = catia4_builder(CATIA4_WORKSTATION);
    const uint32_t p0 = catia4_add_element(b, shown(1), point_values(b.flavour, 0));
    Catia4Ring master = catia4_add_set(b, "*MASTER");
    const uint32_t p3 = catia4_add_element_to(b, master, shown(1), point_values(b.flavour, 3));
    Catia4Ring first = catia4_add_set(b, "FIRST");
    const uint32_t p1 = catia4_add_element_to(b, first, shown(1), point_values(b.flavour, 1));
    const uint32_t p2 = catia4_add_element_to(b, first, shown(1), point_values(b.flavour, 2));
    Catia4Ring second = catia4_add_set(b, "SECOND");
    const uint32_t p4 = catia4_add_element_to(b, second, shown(1), point_values(b.flavour, 4));
    capture_all();
    ASSERT_EQ(read_model(b), 0);
    auto set_of = [&](uint32_t n) {
        for (int i = 1; i < block.num_ents; ++i)
            if (block.gco_data[i].he_id == static_cast<int>(n))
                return text_of(block.gco_data, i, 11001);
        return std::string("<no slot>");
    };
    EXPECT_EQ(set_of(p0), "<none>"); // in no set
    EXPECT_EQ(set_of(p1), "FIRST");
    EXPECT_EQ(set_of(p2), "FIRST");
    EXPECT_EQ(set_of(p3), "<none>"); // the master set is not read
    EXPECT_EQ(set_of(p4), "SECOND");
    const std::string log = take_log();
    EXPECT_NE(log.find("Add entity gco id 2 to set name SECOND\n"), std::string::npos) << log;
    EXPECT_EQ(log.find("Exceeded max set"), std::string::npos);
}

TEST_F(Catia4DriverTest, TheThousandAndFirstSetIsNotRead)
{
    catia4_driver_settings.set_read = 1;
    Catia4Builder b = catia4_builder(CATIA4_WORKSTATION);
    Catia4Ring last = catia4_add_set(b, "LAST"); // walked last of 1001
    catia4_add_element_to(b, last, shown(1), point_values(b.flavour, 1));
    for (int i = 0; i < 1000; ++i) catia4_add_set(b, "S" + std::to_string(i));
    capture_all();
    ASSERT_EQ(read_model(b), 0);
    EXPECT_EQ(text_of(block.gco_data, 1, 11001), "<none>");
    EXPECT_NE(take_log().find("Error: Exceeded max set\n"), std::string::npos);
}

namespace {

// Elements of every road of the dispatch whose reader comes later or whose
// values are damaged (a composite curve without members, a curve of one
// point, a surface and a NURBS surface of no patch or degree), each with what
// makes its queries answer.
struct Road_Element {
    const char* name;
    Catia4Entry entry;
    std::vector<Catia4SubRecord> subs;
    bool reported; // fails with "Error: for catia id"
};

std::vector<Road_Element> road_elements(Catia4Flavour f)
{
    Bytes members(8, 0);
    put_be16(members, 0, 2);
    const Bytes segment = model_doubles({0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, f);
    Bytes curve(16, 0); // one segment of order 1 in x, y and z
    put_be16(curve, 0, 1);
    put_be16(curve, 8, 4);
    put_be16(curve, 10, 1);
    return {
        {"composite curve", shown(12), {{2, members}}, true},
        // invalid faceted data: the isolated solid reader's own message
        {"faceted solid", shown(17), {{2, Bytes(16, 0)}}, false},
        {"nurbs surface", shown(47), {{2, Bytes(16, 0)}}, true},
        {"curve", shown(3), {{3, Bytes(24, 0)}, {2, curve}}, true},
        {"surface", shown(5), {{2, Bytes(64, 0)}}, true},
        {"face",
         shown(6),
         {{2, Bytes(16, 0)}},
         false}, // no base surface: the face reader's message
        {"type 7", shown(7), {{2, Bytes(16, 0)}}, false},     // no road: CSG solids are solids (17)
        {"constraint", shown(14), {{2, Bytes(8, 0)}}, false}, // no items: an empty cst is read
        {"edge", shown(249), {{3, Bytes(24, 0)}, {2, Bytes(16, 0)}}, false}, // no road
    };
}

} // namespace

TEST_F(Catia4DriverTest, EveryRoadFailsADamagedOrPendingElementAlone)
{
    entity_mask[MASK_CURVE] = entity_mask[MASK_SURFACE] = 7;
    for (Catia4Flavour f : {CATIA4_WORKSTATION, CATIA4_MAINFRAME}) {
        Catia4Builder b = catia4_builder(f);
        std::vector<std::pair<const Road_Element*, uint32_t>> made;
        const std::vector<Road_Element> elements = road_elements(f);
        for (const Road_Element& r : elements) {
            Catia4Entry e = r.entry;
            if (r.entry.type == 24) e.stype = 101;
            made.push_back({&r, catia4_add_element(b, e, r.subs)});
        }
        const uint32_t point = catia4_add_element(b, shown(1), point_values(f, 9));
        capture_all();
        ASSERT_EQ(read_model(b), 0);
        const std::string log = take_log();
        for (const auto& m : made) {
            SCOPED_TRACE(m.first->name);
            const bool reported = log.find("Error: for catia id " + std::to_string(m.second) +
                                           " ") != std::string::npos;
            EXPECT_EQ(reported, m.first->reported) << log;
            if (m.first->reported) {
                EXPECT_EQ(slot_of(m.second), nullptr);
            }
        }
        EXPECT_NE(slot_of(point), nullptr);
        EXPECT_EQ(run_status.read_status, 1);
        EXPECT_NE(log.find("Error: in reading curve data\n"), std::string::npos);
        EXPECT_NE(log.find("Error: in reading surface data\n"), std::string::npos);
        EXPECT_NE(log.find("Error: isolated solid data is invalid\n"), std::string::npos);
        EXPECT_NE(log.find("Error: in identifying the base surface\n"), std::string::npos);
        free_gco_block(&block);
        close_cat_model(0);
        run_status.read_status = 0;
    }
}

TEST_F(Catia4DriverTest, DraftingElementsFailUntilTheirReadersComeBesideADitto)
{
    catia4_driver_settings.drafting_level = 2;
    Catia4Builder b = catia4_builder(CATIA4_WORKSTATION);
    Catia4Ring detail = catia4_add_workspace(b);
    catia4_add_element_to(b, detail, shown(1), point_values(b.flavour, 1));
    const uint32_t ditto =
        catia4_add_ditto(b, nullptr, detail.workspace, {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0});
    Catia4Entry symbol = shown(95);
    const uint32_t sym = catia4_add_element(b, symbol, {{2, Bytes(32, 0)}});
    Catia4Entry dimension = shown(100);
    const uint32_t dim = catia4_add_element(b, dimension, {{2, Bytes(16, 0)}});
    capture_all();
    ASSERT_EQ(read_model(b), 0);
    const std::string log = take_log();
    EXPECT_EQ(log.find("Error: for catia id " + std::to_string(ditto) + " "), std::string::npos)
        << log;
    // A symbol without a definition cannot be placed: it is reported.
    EXPECT_NE(log.find("Error: for catia id " + std::to_string(sym) + " type 95\n"),
              std::string::npos);
    EXPECT_NE(log.find("Error: for catia id " + std::to_string(dim) + " type 100\n"),
              std::string::npos);
    // The design, and the ditto's point, detail and ditto entity.
    EXPECT_EQ(block.num_ents, 4);
    // Component "*MASTER" in mode 1 passes over every ditto of the main workspace.
    free_gco_block(&block);
    close_cat_model(0);
    catia4_driver_settings.component_mode = COMPONENT_ONLY;
    catia4_driver_settings.component_name = "*MASTER";
    Catia4Builder again = b;
    ASSERT_EQ(read_model(again), 0);
    EXPECT_EQ(take_log().find("ditto catia id"), std::string::npos);
    EXPECT_EQ(block.num_ents, 1);          // no ditto read
    EXPECT_EQ(entity_mask[MASK_POINT], 1); // the mask given back
}

TEST_F(Catia4DriverTest, DebugLevelsWriteTheirClassOfLines)
{
    struct Case {
        int level;
        const char* line;
    };
    const Case cases[] = {
        {3, "Debug: ***** DEBUG PRINT ***** \n"},
        {4, "Debug: in read_cat_gco_block jent "},
        {5, "Debug: count_ents_catia() final count = 2\n"},
        {20, "Malloc: gco_ids "},
        {25, "Debug: in next_entity() ntyp 28 jadp 0 "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        debug_level = c.level;
        Catia4Builder b = catia4_builder(CATIA4_WORKSTATION);
        catia4_add_element(b, shown(1), point_values(b.flavour, 1));
        catia4_add_element(b, shown(2),
                           {{3, model_doubles({0, 1}, b.flavour)},
                            {2, model_doubles({1, 0, 0, 0, 0, 0}, b.flavour)}});
        capture_all();
        ASSERT_EQ(read_model(b), 0);
        EXPECT_EQ(block.num_ents, 3);
        EXPECT_NE(take_log().find(c.line), std::string::npos);
        free_gco_block(&block);
        close_cat_model(0);
    }
    debug_level = 0;
}

TEST_F(Catia4DriverTest, ElementsBeyondTheTableAreNotRead)
{
    Catia4Builder b = catia4_builder(CATIA4_WORKSTATION);
    const uint32_t a = catia4_add_element(b, shown(1), point_values(b.flavour, 1));
    catia4_add_element(b, shown(1), point_values(b.flavour, 2));
    ASSERT_EQ(load_single(b), 0);
    // A table that holds only the first element: nothing is read or written past it.
    std::vector<int> ids(a + 1, -1);
    ids[0] = -static_cast<int>(a);
    ASSERT_EQ(expand_gco_block(&block, 4), 0);
    block.num_ents = 1;
    EXPECT_EQ(read_cat_gco(1, ids.data(), &block, 2), 0);
    EXPECT_EQ(block.num_ents, 2);
    EXPECT_EQ(ids[a], 1);
}

TEST_F(Catia4DriverTest, ARingThatTurnsBackEndsTheWalkOnce)
{
    catia4_driver_settings.set_read = 1;
    Catia4Builder b = catia4_builder(CATIA4_WORKSTATION);
    const uint32_t arc = catia4_add_element(b, shown(20), {{2, Bytes(120, 0)}});
    const uint32_t point = catia4_add_element(b, shown(1), point_values(b.flavour, 1));
    // The point's ring link leads back to the arc instead of closing the ring.
    put_be32(b.index, (catia4_entry_of(b, point) - 1) * 8 + 28, catia4_entry_of(b, arc));
    capture_all();
    ASSERT_EQ(read_model(b), 0);
    EXPECT_EQ(block.num_ents, 2);
    const std::string log = take_log();
    const std::string error = "Error: for catia id " + std::to_string(arc) + " type 20\n";
    EXPECT_EQ(log.find(error), log.rfind(error)); // reported once, not once per round
}

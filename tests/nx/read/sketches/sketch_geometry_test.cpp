// A sketch's geometry and its dimensions' expressions: each member found in the block or read
// into the next slot with the sketch geometry header, COLOUR and log line; objects that are no
// sketch geometry warned and not taken; a full block failing the read without a write past it.
#include "tests/nx/read/sketches/sketch_fixture.h"

#include "gco/attributes/colour_attributes.h"
#include "gco/store/curve_records.h"

namespace {

using namespace sketch_cycle_test;

// Checks how a sketch's members become slots of the gco block, and how expression tags are matched
// to slots. A typical test makes curves, closes a sketch over them, sizes the block to the exact
// number of slots it needs, fills some of these beforehand and then reads inside messages(), which
// returns the log text. The reader is handed the capacity and a pointer to the count in use, which
// it advances, so a test can compare ids, count, slots and log. The order matters: slots added
// before the read decide which ids the members get.
class Sketch_Geometry : public Sketch_Cycle_Test {};

// Holds what one read returns and frees it at the end of the test. It owns both arrays, so use a
// new one for each read and pass it by pointer.
struct Geometry {
    int count = 0;
    tag_t* tags = nullptr;
    int* ids = nullptr;
    int status = 0;
    // With no ids and a count of 0 this is an empty vector.
    std::vector<int> list() const { return std::vector<int>(ids, ids + count); }
    ~Geometry()
    {
        // The two arrays come from different allocators: the tags are released through UF, the ids
        // through the C library.
        UF_free(tags);
        std::free(ids);
    }
};

void read_geometry(GCO_Data* slots, int capacity, int* num_ents, tag_t sketch, Geometry* g)
{
    g->status =
        read_sketch_geometry_ug(slots, capacity, num_ents, sketch, &g->count, &g->tags, &g->ids);
}

TEST_F(Sketch_Geometry, EachMemberGetsItsKindsSlotWithTheSketchGeometryHeader)
{
    const tag_t p = point(1, 2, 0), l = line(0, 0, 10, 0), c = circle(5, 5, 2);
    // Layer 7 on the line alone shows that the header's layer is the object's own; the point and
    // circle are expected on layer 1.
    ASSERT_EQ(UF_OBJ_set_layer(l, 7), 0);
    // Colour 186 of the palette is pure green (levels 0, 5, 0): 0x00FF00.
    ASSERT_EQ(UF_OBJ_set_color(c, 186), 0);
    ASSERT_EQ(UF_OBJ_set_blank_status(p, UF_OBJ_BLANKED), 0);
    const tag_t s = sketch("S1", {p, l, c});
    // One slot taken and three members fill the four slots exactly, so the ids must be 1, 2 and 3.
    make_block(4);
    // The tag is meant to match no member, so this slot just shifts the ids by one.
    add_slot(GCO_POINT, 999999);
    Geometry g;
    const std::string text = messages([&] { read_geometry(slots(), capacity(), count(), s, &g); });
    ASSERT_EQ(g.status, 0) << text;
    ASSERT_EQ(g.count, 3);
    EXPECT_EQ(g.tags[0], p);
    EXPECT_EQ(g.list(), (std::vector<int>{1, 2, 3})) << "the blanked point is read too";
    EXPECT_EQ(*count(), 4);
    struct Expect {
        int id, type, layer;
        tag_t tag;
        const char* log;
    } expect[] = {{1, GCO_POINT, 1, p, "point NX id"},
                  {2, GCO_STRING, 7, l, "line NX id"},
                  {3, GCO_CONIC, 1, c, "circle NX id"}};
    for (const Expect& e : expect) {
        const GCO_Data& slot = slots()[e.id];
        ASSERT_NE(slot.header, nullptr) << e.id;
        EXPECT_EQ(slot.header->entity_type, e.type) << e.id;
        EXPECT_EQ(slot.header->layer_number, e.layer) << e.id;
        EXPECT_EQ(slot.header->realm, GCO_REALM_MODEL) << e.id;
        EXPECT_EQ(slot.header->usage, DRAFT_USAGE_SERVING) << e.id;
        EXPECT_EQ(slot.header->visible, DRAFT_YES) << e.id;
        EXPECT_EQ(slot.he_id, static_cast<int>(e.tag)) << e.id;
        EXPECT_EQ(slot.tg_id, 0) << e.id;
        EXPECT_NE(slot.entity, nullptr) << e.id;
        EXPECT_TRUE(has(text, e.log)) << text;
    }
    // Slot 3 is the circle, whose palette colour must come back as an RGB value, not as the index
    // 186.
    int first = 0, colour = 0;
    ASSERT_EQ(get_colour_attribute(slots(), 3, &first, &colour), 0);
    EXPECT_EQ(first, GCO_COLOUR_SOURCE_RGB);
    EXPECT_EQ(colour, 0x00FF00);
    const auto* l_rec = static_cast<const GCO_String*>(slots()[2].entity);
    ASSERT_NE(l_rec, nullptr);
}

TEST_F(Sketch_Geometry, AMemberAlreadyInTheBlockIsReferencedNotReadAgain)
{
    const tag_t l = line(0, 0, 10, 0), m = line(10, 0, 10, 10);
    const tag_t s = sketch("S1", {l, m});
    // Two slots are taken below, which leaves one for l. Reading m a second time would need a
    // fourth slot and fail the read.
    make_block(3);
    // The part's geometry pass read m already; a point slot with l's tag is not l.
    add_slot(GCO_POINT, static_cast<int>(l));
    // Slot 1 matches m in both type and tag, so the ids follow the member order l, m as 2, 1: l
    // goes into the free slot, m is found.
    add_slot(GCO_STRING, static_cast<int>(m));
    Geometry g;
    const std::string text = messages([&] { read_geometry(slots(), capacity(), count(), s, &g); });
    ASSERT_EQ(g.status, 0) << text;
    EXPECT_EQ(g.list(), (std::vector<int>{2, 1}));
    EXPECT_EQ(*count(), 3) << "only l is read";
    EXPECT_EQ(occurrences(text, "line NX id"), 1) << text;
    // add_slot gave it no record, so a null here shows that the reader did not fill it.
    EXPECT_EQ(slots()[1].entity, nullptr) << "the slot found is left as it was";
}

TEST_F(Sketch_Geometry, AFullBlockFailsTheReadWithoutWritingPastIt)
{
    const tag_t s = sketch("S1", {line(0, 0, 1, 0), line(1, 0, 1, 1), line(1, 1, 0, 0)});
    // Slot 0 is taken, so the first line gets slot 1 and the second would need slot 2, equal to
    // the capacity. The third is never tried, and both keep -1.
    make_block(2);
    add_slot(GCO_POINT, 1);
    Geometry g;
    const std::string text = messages([&] { read_geometry(slots(), capacity(), count(), s, &g); });
    EXPECT_EQ(g.status, SKETCH_NO_ROOM);
    EXPECT_EQ(g.list(), (std::vector<int>{1, -1, -1})) << "the loop ends at the full block";
    EXPECT_EQ(*count(), 2);
    // tags[1] is the second line, the first member without a slot, and 2 is the id it would have
    // had.
    EXPECT_TRUE(has(text, "ERROR : no room for sketch line NX id " + std::to_string(g.tags[1]) +
                              " - gco id 2\n"))
        << text;
    EXPECT_EQ(run_status.read_status, RUN_STATUS_FAILED);
}

TEST_F(Sketch_Geometry, AFailedDataReadKeepsItsSlotAndStaysTheResult)
{
    const tag_t a = line(0, 0, 1, 0), b = line(1, 0, 1, 1);
    const tag_t s = sketch("S1", {a, b});
    make_block(2);
    // The first line's data cannot be asked; the second reads well, which must not hide it.
    ASSERT_EQ(nx_inject_faults("UF_CURVE_ask_line_data=ifail:947004@1"), 0);
    Geometry g;
    const std::string text = messages([&] { read_geometry(slots(), capacity(), count(), s, &g); });
    // The -1 comes from the first line; the success of the second must not overwrite it with 0.
    EXPECT_EQ(g.status, -1) << text;
    EXPECT_EQ(g.list(), (std::vector<int>{0, 1}));
    ASSERT_NE(slots()[0].header, nullptr);
    EXPECT_EQ(slots()[0].header->entity_type, GCO_STRING);
    // A header without a record marks the failed read. The slot still counts as used, so the
    // second line gets id 1 and ids stay in step with members.
    EXPECT_EQ(slots()[0].entity, nullptr);
    EXPECT_NE(slots()[1].entity, nullptr);
}

TEST_F(Sketch_Geometry, AnObjectThatIsNoSketchGeometryIsWarnedAndNotTaken)
{
    struct Case {
        int type, subtype;
        const char* warning;
    } cases[] = {
        {UF_solid_type, UF_solid_body_subtype,
         "WARNING : Sketch object is solid type (70, 0) - cannot process \n"},
        {UF_solid_type, UF_solid_face_subtype,
         "WARNING : Sketch object is solid type (70, 2) - cannot process \n"},
        {UF_solid_type, UF_solid_edge_subtype,
         "WARNING : Sketch object is solid type (70, 3) - cannot process \n"},
        {UF_sketch_type, UF_v13_sketch_subtype,
         "WARNING : Sketch object is of type 134 - cannot process \n"},
    };
    // One slot is free throughout, so a refusal here cannot come from a full block.
    make_block(1);
    for (const Case& c : cases) {
        // Starting from 7 shows that the reader itself writes the -1.
        int id = 7;
        const std::string text = messages([&] {
            // The object reader is called directly with a type and subtype, so tag 42 needs no
            // real object behind it.
            EXPECT_EQ(read_sketch_geometry_object_ug(slots(), capacity(), count(), 42, c.type,
                                                     c.subtype, 1, 1, &id),
                      SKETCH_NOT_TAKEN);
        });
        EXPECT_EQ(id, -1);
        // The whole text is compared, so any further log line fails the test too. Solids are named
        // by type and subtype, the sketch by type alone.
        EXPECT_EQ(text, c.warning) << c.type << "," << c.subtype;
        EXPECT_EQ(*count(), 0);
    }
}

TEST_F(Sketch_Geometry, TheTraceNamesEachEntryAndItsKind)
{
    const tag_t l = line(0, 0, 10, 0);
    const tag_t s = sketch("S1", {l});
    make_block(1);
    // The trace needs both flags, which debug(true) sets; TearDown switches debug_on off again.
    debug(true);
    Geometry g;
    const std::string text = messages([&] { read_geometry(slots(), capacity(), count(), s, &g); });
    EXPECT_TRUE(has(text, "<FEAT> SKETCH GEOM : gco id 0 tag " + std::to_string(l) +
                              " : type 3 : sub_type 0 (string)\n"))
        << text;
}

TEST_F(Sketch_Geometry, ASketchWithoutMembersGivesNoList)
{
    const tag_t s = sketch("EMPTY", {});
    make_block(1);
    Geometry g;
    read_geometry(slots(), capacity(), count(), s, &g);
    // Having no members is not an error: the status is 0 and no id array is made.
    EXPECT_EQ(g.status, 0);
    EXPECT_EQ(g.count, 0);
    EXPECT_EQ(g.ids, nullptr);
    // A dead sketch: NX's refusal is the result.
    const tag_t dead = sketch("DEAD", {});
    // The tag is kept after the deletion, so the reader gets one that NX no longer accepts.
    ASSERT_EQ(UF_OBJ_delete_object(dead), 0);
    Geometry d;
    const std::string text =
        messages([&] { read_geometry(slots(), capacity(), count(), dead, &d); });
    EXPECT_EQ(d.status, NX_status_bad_tag);
    EXPECT_TRUE(has(text, "ERROR : Failure to ask sketch geometry - ")) << text;
}

TEST_F(Sketch_Geometry, EachExpressionIsTheExpressionSlotOfItsTag)
{
    make_block(4);
    add_slot(GCO_STRING, 501);
    add_slot(GCO_EXPRESSION, 501);
    add_slot(GCO_EXPRESSION, 502);
    // Plain numbers will do, because they are matched against the slots' he_id. 501 is held by a
    // string slot as well as an expression slot, 502 lies in slot 2, and 503 is nowhere.
    const tag_t tags[3] = {501, 502, 503};
    // The 9s show that an entry not found is overwritten with -1, not left alone.
    int ids[3] = {9, 9, 9};
    debug(true);
    const std::string text =
        messages([&] { EXPECT_EQ(find_sketch_expressions_ug(slots(), 2, 3, tags, ids), 0); });
    EXPECT_EQ(std::vector<int>(ids, ids + 3), (std::vector<int>{1, -1, -1}))
        << "502's slot lies at the number in use";
    EXPECT_TRUE(has(text, "<FEAT> SKETCH expression tag = 501 ZID id = 1\n")) << text;
}

} // namespace

// NX instance sets into instance primitives: a made circular set of a hole and a made linear set
// (their texts in the record's places), sets as data whose texts NX left out or whose counts are
// not whole, sets whose parameters fail (no primitive, the master still recorded), a full block,
// single_feature_mode, and the master lookup's failures.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "gco/store/feature_records.h"
#include "gco/store/gco_block.h"
#include "gco/store/gco_header.h"
#include "nx/read/features/parameter_expressions.h"
#include "nx/read/form_features/instance_sets.h"
#include "platform/nx/nx_uf_face_features.h"
#include "platform/nx/nx_uf_form_parms.h"
#include "platform/nx/nx_uf_forms.h"
#include "platform/nx/nx_uf_modl.h"
#include "tests/nx/read/features/suppression_fixture.h"

using namespace suppression_test;

namespace {

// Handed to both readers and expected back as layer_number in the header of the slot they fill.
constexpr int LAYER = 7;
// The block's own slots are 0..15. The fixture allocates one entry more, so index 16 exists in
// memory and a write there can be seen.
constexpr int CAPACITY = 16;
constexpr int FIRST_ID = 3; // slots 0..2 stand for what was read before

// The NX creation calls take char*. Casting const away holds only while the callee does not write
// through the pointer, since writing to a string literal is undefined.
char* text(const char* s)
{
    return const_cast<char*>(s);
}

// The pinst of the slot, or null.
const GCO_Pinst* pinst_at(const std::vector<GCO_Data>& slots, int id)
{
    // The index is not checked against the vector, so the caller must pass an id within
    // 0..CAPACITY.
    const GCO_Data& s = slots[static_cast<size_t>(id)];
    // The header is tested for null before its type is read, and the type must be GCO_PSOL before
    // the entity may be cast to GCO_Psol below.
    if (s.header == nullptr || s.header->entity_type != GCO_PSOL || s.entity == nullptr)
        return nullptr;
    const auto* psol = static_cast<const GCO_Psol*>(s.entity);
    // prim.pinst is read only after prim_type has named the primitive an instance. Another kind
    // gives null, which the tests treat like an empty slot.
    return psol->prim_type == PSOL_INSTANCE ? psol->prim.pinst : nullptr;
}

// What the record holds, field by field.
struct Expected_Pinst {
    // 2 for a circular set, 1 for a linear one. The tables fill this struct by position, so the
    // order of the fields here must match the order of values in each initializer.
    int kind;
    int count;
    const char* count_exp;
    int count_x;
    const char* count_x_exp;
    int count_y;
    const char* count_y_exp;
    double radius;
    const char* radius_exp;
    double angle;
    const char* angle_exp;
    double offset_x;
    const char* offset_x_exp;
    double offset_y;
    const char* offset_y_exp;
};

// Uses EXPECT throughout, so one run reports each field that differs. EXPECT_STREQ tells an empty
// string from null: the places a linear set does not use (count, radius, angle) must hold "",
// while those a circular set does not use must hold "0.0".
void expect_pinst(const GCO_Pinst& p, const Expected_Pinst& e, const std::string& what)
{
    EXPECT_EQ(p.inst_type, e.kind) << what;
    EXPECT_EQ(p.count, e.count) << what;
    EXPECT_STREQ(p.count_exp, e.count_exp) << what;
    EXPECT_EQ(p.count_x, e.count_x) << what;
    EXPECT_STREQ(p.count_x_exp, e.count_x_exp) << what;
    EXPECT_EQ(p.count_y, e.count_y) << what;
    EXPECT_STREQ(p.count_y_exp, e.count_y_exp) << what;
    EXPECT_DOUBLE_EQ(p.radius, e.radius) << what;
    EXPECT_STREQ(p.radius_exp, e.radius_exp) << what;
    EXPECT_DOUBLE_EQ(p.angle, e.angle) << what;
    EXPECT_STREQ(p.angle_exp, e.angle_exp) << what;
    EXPECT_DOUBLE_EQ(p.offset_x, e.offset_x) << what;
    EXPECT_STREQ(p.offset_x_exp, e.offset_x_exp) << what;
    EXPECT_DOUBLE_EQ(p.offset_y, e.offset_y) << what;
    EXPECT_STREQ(p.offset_y_exp, e.offset_y_exp) << what;
}

// Fixture shared by the tests: records_ holds the one record being read, slots_ the block, and
// num_ents_ the next free index, which a successful read advances by one. A test fills records_
// before it calls read.
class Instance_Sets : public Suppression_Test {
protected:
    void SetUp() override
    {
        Suppression_Test::SetUp();
        // Cleared here and again in TearDown, so expressions cached during one test do not answer
        // for another.
        clear_parameter_expression_cache();
        slots_.assign(CAPACITY + 1, GCO_Data{});
    }
    void TearDown() override
    {
        // The entities are released while the base fixture is still up. GoogleTest runs TearDown
        // after a failed ASSERT too, so an aborted test still gives back its slots.
        release_slots();
        clear_parameter_expression_cache();
        Suppression_Test::TearDown();
    }
    void release_slots()
    {
        // Runs through id 16 inclusive, the extra slot, and calls remove_gco_entity on empty slots
        // as well as filled ones. The assign afterwards puts the entries back to their
        // value-initialized state.
        for (int id = 0; id <= CAPACITY; ++id) remove_gco_entity(slots_.data(), id);
        slots_.assign(CAPACITY + 1, GCO_Data{});
    }

    // The reader of the set's kind on its record (the only one), the block full from capacity.
    int read(tag_t set, bool linear, int capacity = CAPACITY)
    {
        // Both readers get the same arguments and a record count of 1, so records_ must hold at
        // least one record. num_ents_ goes by address because the reader moves it on when it makes
        // a primitive.
        return linear
                   ? read_linear_iset_feature(set, LAYER, 0, records_.data(), 1, x_dir_, y_dir_,
                                              location_, slots_.data(), capacity, &num_ents_)
                   : read_circular_iset_feature(set, LAYER, 0, records_.data(), 1, x_dir_, y_dir_,
                                                location_, slots_.data(), capacity, &num_ents_);
    }

    // A plate 100 x 100 x 20 with a hole of diameter 10 at (80, 50): the hole feature.
    tag_t plate_with_hole()
    {
        // The cylinder starts at z = -5 and is 30 long, so it spans -5..25 and cuts through the
        // whole plate (0..20) with 5 to spare on each side.
        double corner[3] = {0, 0, 0}, origin[3] = {80, 50, -5}, up[3] = {0, 0, 1};
        char* lengths[3] = {text("100"), text("100"), text("20")};
        tag_t block = NULL_TAG, hole = NULL_TAG;
        // EXPECT rather than ASSERT, because ASSERT macros return without a value and cannot be
        // used in a function that returns a tag.
        EXPECT_EQ(UF_MODL_create_block1(UF_NULLSIGN, corner, lengths, &block), 0);
        EXPECT_EQ(UF_MODL_create_cyl1(UF_NEGATIVE, origin, text("30"), text("10"), up, &hole), 0);
        return hole;
    }

    // A set as data of the kind with a master copied once (an INSTANCE member as data).
    tag_t set_as_data(const char* kind, tag_t master)
    {
        // The set comes first because the member is created with its tag. records_ is replaced
        // here, so a test that presets tool_ref or gco_id must do so after this call.
        const tag_t set = feat(kind);
        const tag_t member = feat(NX_FEATURE_INSTANCE, {set});
        EXPECT_EQ(nx_set_instance_master(member, master), 0);
        records_ = records({set});
        return set;
    }

    void expect_header(int id, tag_t set)
    {
        const GCO_Data& s = slots_[static_cast<size_t>(id)];
        // An ASSERT in a helper leaves the helper alone, not the test that called it. The caller
        // needs its own check before it uses the slot.
        ASSERT_NE(s.header, nullptr);
        EXPECT_EQ(s.he_id, static_cast<int>(set));
        // The number is written out while pinst_at demands GCO_PSOL of the same slot, so the two
        // checks hold together only if that constant is 29.
        EXPECT_EQ(s.header->entity_type, 29);
        EXPECT_EQ(s.header->layer_number, LAYER);
        EXPECT_EQ(s.header->realm, 'm');
        EXPECT_EQ(s.header->status, 'y');
        EXPECT_EQ(s.header->visible, 'y');
        EXPECT_EQ(s.header->usage, 'g');
    }

    std::vector<GCO_Data> slots_;
    std::vector<Feat_struc> records_;
    int num_ents_ = FIRST_ID;
    // The y direction has x = 1 so the tests can tell whether it was taken: y_dir.x comes out as 1
    // for a linear set and 0 for a circular one.
    double x_dir_[3] = {0, 0, 1}, y_dir_[3] = {1, 0, 0}, location_[3] = {50, 50, 0};
};

TEST_F(Instance_Sets, ACircularSetOfAHoleBecomesAnInstancePrimitiveAndNamesItsMaster)
{
    const tag_t hole = plate_with_hole();
    double origin[3] = {50, 50, 0}, axis[3] = {0, 0, 1};
    uf_list_p_t list = list_of(hole);
    tag_t set = NULL_TAG;
    ASSERT_EQ(UF_MODL_create_circular_iset(NX_ISET_METHOD_GENERAL, origin, axis, text("6"),
                                           text("60"), list, &set),
              0);
    UF_MODL_delete_list(&list);
    records_ = records({set});
    // Preset so that the check at the end can show the reader wrote tool_ref and left this field
    // alone.
    records_[0].gco_id = 1;
    ASSERT_EQ(read(set, false), 0);
    EXPECT_EQ(num_ents_, FIRST_ID + 1);
    expect_header(FIRST_ID, set);
    const GCO_Pinst* p = pinst_at(slots_, FIRST_ID);
    ASSERT_NE(p, nullptr);
    // A made circular set has no radius: "0.0", 0.
    expect_pinst(*p,
                 {2, 6, "6", 0, "0.0", 0, "0.0", 0.0, "0.0", 60.0, "60", 0.0, "0.0", 0.0, "0.0"},
                 "made circular set");
    ASSERT_NE(p->feature_info, nullptr);
    EXPECT_DOUBLE_EQ(p->feature_info->location.x, 50);
    EXPECT_DOUBLE_EQ(p->feature_info->location.y, 50);
    EXPECT_DOUBLE_EQ(p->feature_info->x_dir.z, 1);
    EXPECT_DOUBLE_EQ(p->feature_info->y_dir.x, 0) << "only a linear set takes the y direction";
    EXPECT_EQ(p->feature_info->num_faces, 0);
    // The master goes to tool_ref; the set's gco_id stays.
    EXPECT_EQ(records_[0].tool_ref, static_cast<int>(hole));
    EXPECT_EQ(records_[0].gco_id, 1);
}

TEST_F(Instance_Sets, AMadeLinearSetTakesItsCountsAndOffsetsInTheirPlaces)
{
    const tag_t hole = plate_with_hole();
    uf_list_p_t list = list_of(hole);
    tag_t set = NULL_TAG;
    // This call takes count and offset pair by pair (3 with -30, then 2 with 25), whereas
    // nx_set_linear_iset_data takes both counts first. The four values differ, so a swapped place
    // in the record would show.
    ASSERT_EQ(UF_MODL_create_linear_iset(NX_ISET_METHOD_GENERAL, text("3"), text("-30"), text("2"),
                                         text("25"), list, &set),
              0);
    UF_MODL_delete_list(&list);
    records_ = records({set});
    ASSERT_EQ(read(set, true), 0);
    const GCO_Pinst* p = pinst_at(slots_, FIRST_ID);
    ASSERT_NE(p, nullptr);
    expect_pinst(*p, {1, 0, "", 3, "3", 2, "2", 0.0, "", 0.0, "", -30.0, "-30", 25.0, "25"},
                 "made linear set");
    EXPECT_DOUBLE_EQ(p->feature_info->y_dir.x, 1);
    EXPECT_EQ(records_[0].tool_ref, static_cast<int>(hole));
}

TEST_F(Instance_Sets, TextsNxLeavesOutBecomeZeroAndCountsAreTruncated)
{
    // The record keeps each text as given, "n=" included, beside its value. Counts lose their
    // fraction (4.7 gives 4, 3.9 gives 3) and are held to the int range: 1e30 gives INT_MAX, -1e30
    // gives INT_MIN and nan gives 0. A null text becomes "0.0" with value 0.
    struct Case {
        const char* what;
        bool linear;
        const char* texts[4]; // circular: radius, number, angle; linear: nx, ny, dx, dy
        Expected_Pinst expected;
    } cases[] = {
        {"4.7 instances",
         false,
         {"r=12.5", "n=4.7", "a=30", nullptr},
         {2, 4, "n=4.7", 0, "0.0", 0, "0.0", 12.5, "r=12.5", 30.0, "a=30", 0.0, "0.0", 0.0, "0.0"}},
        {"no radius",
         false,
         {nullptr, "6", "60", nullptr},
         {2, 6, "6", 0, "0.0", 0, "0.0", 0.0, "0.0", 60.0, "60", 0.0, "0.0", 0.0, "0.0"}},
        {"no number and no angle",
         false,
         {"5", nullptr, nullptr, nullptr},
         {2, 0, "0.0", 0, "0.0", 0, "0.0", 5.0, "5", 0.0, "0.0", 0.0, "0.0", 0.0, "0.0"}},
        {"a count past the int range",
         false,
         {"5", "1e30", "10", nullptr},
         {2, INT_MAX, "1e30", 0, "0.0", 0, "0.0", 5.0, "5", 10.0, "10", 0.0, "0.0", 0.0, "0.0"}},
        {"counts standing for no number or below the int range",
         true,
         {"nan", "-1e30", "1", "1"},
         {1, 0, "", 0, "nan", INT_MIN, "-1e30", 0.0, "", 0.0, "", 1.0, "1", 1.0, "1"}},
        {"linear counts and offsets",
         true,
         {"nx=3.9", "ny=2", "dx=25.5", "dy=-10"},
         {1, 0, "", 3, "nx=3.9", 2, "ny=2", 0.0, "", 0.0, "", 25.5, "dx=25.5", -10.0, "dy=-10"}},
        {"linear texts left out",
         true,
         {nullptr, nullptr, nullptr, nullptr},
         {1, 0, "", 0, "0.0", 0, "0.0", 0.0, "", 0.0, "", 0.0, "0.0", 0.0, "0.0"}},
    };
    for (const Case& c : cases) {
        // Each case reads into slot 3 again, so the primitive of the case before is released and
        // num_ents_ set back first.
        release_slots();
        num_ents_ = FIRST_ID;
        const tag_t master = feat("SIMPLE HOLE");
        const tag_t set =
            set_as_data(c.linear ? NX_FEATURE_LINEAR_ISET : NX_FEATURE_CIRCULAR_ISET, master);
        // An ASSERT that fails here ends the whole test, and the remaining cases do not run.
        if (c.linear)
            ASSERT_EQ(nx_set_linear_iset_data(set, c.texts[0], c.texts[1], c.texts[2], c.texts[3]),
                      0);
        else
            ASSERT_EQ(nx_set_circular_iset_data(set, c.texts[0], c.texts[1], c.texts[2]), 0);
        EXPECT_EQ(read(set, c.linear), 0) << c.what;
        const GCO_Pinst* p = pinst_at(slots_, FIRST_ID);
        ASSERT_NE(p, nullptr) << c.what;
        expect_pinst(*p, c.expected, c.what);
        EXPECT_EQ(records_[0].tool_ref, static_cast<int>(master)) << c.what;
    }
}

TEST_F(Instance_Sets, WithKwlDebugTheTextsAndValuesAreTraced)
{
    const tag_t master = feat("SIMPLE HOLE");
    const tag_t circular = set_as_data(NX_FEATURE_CIRCULAR_ISET, master);
    ASSERT_EQ(nx_set_circular_iset_data(circular, nullptr, "n=4.7", "a=30"), 0);
    debug_on();
    std::string log = messages([&] { read(circular, false); });
    // The line ends are part of the match: "Value 4" followed by a newline would not accept "Value
    // 4.7".
    for (const char* line :
         {"<FEAT> -   No of instances = n=4.7 Value 4\n",
          "<FEAT> -   Circ iset angle = a=30 Value 30.000000\n",
          "<FEAT> -    creating pinst prim at gco id 3\n", "<FEAT> - 1 Items in instance list\n"})
        EXPECT_TRUE(has(log, line)) << line << log;
    EXPECT_FALSE(has(log, "Circ iset radius")) << "NX gave no radius: " << log;

    const tag_t linear = set_as_data(NX_FEATURE_LINEAR_ISET, master);
    // The missing second text is the Y count. The trace shows it as empty, hence the two spaces
    // before "Value 0", although the record stores "0.0" for such a text.
    ASSERT_EQ(nx_set_linear_iset_data(linear, "3", nullptr, "d=2.5", "-1"), 0);
    // num_ents_ is not set back after the circular read, so this primitive lands in slot 4, the id
    // the trace must name.
    log = messages([&] { read(linear, true); });
    for (const char* line :
         {"<FEAT> -   No of X instances = 3 Value 3\n", "<FEAT> -   No of Y instances =  Value 0\n",
          "<FEAT> -   X offset dist = d=2.5 Value 2.500000\n",
          "<FEAT> -   Y offset dist = -1 Value -1.000000\n",
          "<FEAT> -    creating pinst prim at gco id 4\n"})
        EXPECT_TRUE(has(log, line)) << line << log;
}

TEST_F(Instance_Sets, ASetWithoutParametersMakesNoPrimitiveButRecordsItsMaster)
{
    struct Case {
        bool linear;
        const char* line;
    } cases[] = {
        {false, "<FEAT> - Error obtaining CIRC_ISET parameters for entity %d\n"},
        {true, "<FEAT> - Error obtaining LINEAR_ISET parameters for entity %d\n"},
    };
    for (const Case& c : cases) {
        const tag_t master = feat("SIMPLE HOLE");
        // A set as data never given its texts: NX cannot answer its parameters.
        const tag_t set =
            set_as_data(c.linear ? NX_FEATURE_LINEAR_ISET : NX_FEATURE_CIRCULAR_ISET, master);
        num_ents_ = FIRST_ID;
        int result = 0;
        const std::string log = messages([&] { result = read(set, c.linear); });
        EXPECT_EQ(result, FEATURE_READ_FAILED);
        EXPECT_EQ(num_ents_, FIRST_ID);
        EXPECT_EQ(slots_[FIRST_ID].entity, nullptr);
        char line[128];
        // c.line is the format itself and takes one int, the set's tag. The longest text with an
        // 11-character number stays well under the 128 bytes.
        std::snprintf(line, sizeof line, c.line, static_cast<int>(set));
        EXPECT_TRUE(has(log, line)) << log;
        // A failed read still changes the record: the master is stored even though no primitive
        // was made, so FEATURE_READ_FAILED does not mean that the record is untouched.
        EXPECT_EQ(records_[0].tool_ref, static_cast<int>(master));
    }
}

TEST_F(Instance_Sets, AFullBlockGetsNoPrimitiveAndNoSlotAtItsEnd)
{
    const tag_t master = feat("SIMPLE HOLE");
    const tag_t set = set_as_data(NX_FEATURE_CIRCULAR_ISET, master);
    ASSERT_EQ(nx_set_circular_iset_data(set, nullptr, "6", "60"), 0);
    // With num_ents_ at 16 the next index equals the capacity. The reader must refuse before
    // writing, and the extra slot, still empty afterwards, shows that it did.
    num_ents_ = CAPACITY;
    int result = 0;
    const std::string log = messages([&] { result = read(set, false); });
    EXPECT_EQ(result, FEATURE_READ_FAILED);
    EXPECT_EQ(num_ents_, CAPACITY);
    EXPECT_EQ(slots_[CAPACITY].header, nullptr) << "the slot at capacity is not the block's";
    EXPECT_EQ(slots_[CAPACITY].entity, nullptr);
    EXPECT_TRUE(has(log, "no room for the instance primitive")) << log;
    EXPECT_EQ(records_[0].tool_ref, static_cast<int>(master));
}

TEST_F(Instance_Sets, InSingleFeatureModeNoMasterIsLookedUpAndTheRecordsStayAsTheyAre)
{
    const tag_t master = feat("SIMPLE HOLE");
    const tag_t set = set_as_data(NX_FEATURE_LINEAR_ISET, master);
    ASSERT_EQ(nx_set_linear_iset_data(set, "2", "2", "10", "10"), 0);
    // Values the reader would not produce here by itself, so finding 42 and 5 afterwards proves
    // that neither field was written.
    records_[0].tool_ref = 42;
    records_[0].gco_id = 5;
    nx_reader_state.single_feature_mode = 1;
    // Starts at a value other than the expected 0, so a pass can come only from the read.
    int result = -1;
    const std::string journal = journal_of([&] { result = read(set, true); });
    EXPECT_EQ(result, 0);
    EXPECT_NE(pinst_at(slots_, FIRST_ID), nullptr);
    // These are two of the calls the master lookup makes, and a count of zero for both shows it
    // was skipped. The primitive is still made, as the check above confirms.
    EXPECT_EQ(calls(journal, "UF_MODL_ask_instance"), 0) << journal;
    EXPECT_EQ(calls(journal, "UF_MODL_ask_master"), 0) << journal;
    EXPECT_EQ(records_[0].tool_ref, 42);
    EXPECT_EQ(records_[0].gco_id, 5);
}

TEST_F(Instance_Sets, AMasterThatCannotBeFoundIsOneAndLeavesToolRef)
{
    // The three cases stop the lookup at successive steps: a feature that is no set fails at its
    // instance list, an empty set at the first list item, and a member without a master at the
    // last call.
    const tag_t hole = feat("SIMPLE HOLE");
    const tag_t no_members = feat(NX_FEATURE_CIRCULAR_ISET);
    const tag_t masterless = feat(NX_FEATURE_CIRCULAR_ISET);
    feat(NX_FEATURE_INSTANCE, {masterless}); // an instance of nothing
    struct Case {
        const char* what;
        tag_t set;
        const char* error; // the failure reported, or null
    } cases[] = {
        {"no set", hole, "Error calling UF_MODL_ask_instance"},
        {"a set without instances", no_members, "Error calling UF_MODL_ask_list_item"},
        {"an instance without a master", masterless, "Error calling UF_MODL_ask_master"},
    };
    for (const Case& c : cases) {
        // A marker value: the lookup must return 1 and leave the caller's variable as it was, so
        // 77 has to survive.
        tag_t master = 77;
        int result = 0;
        const std::string log = messages([&] { result = ask_instance_master(c.set, &master); });
        EXPECT_EQ(result, 1) << c.what;
        EXPECT_EQ(master, 77) << c.what;
        EXPECT_TRUE(has(log, c.error)) << c.what << log;
    }
    // The reader keeps tool_ref as it was.
    ASSERT_EQ(nx_set_circular_iset_data(masterless, nullptr, "2", "9"), 0);
    records_ = records({masterless});
    records_[0].tool_ref = 42;
    EXPECT_EQ(read(masterless, false), 0);
    EXPECT_EQ(records_[0].tool_ref, 42);
}

} // namespace

// The view visibility rows: the first state recorded for a view stays (the kept state said on the
// debug channel), a cutting plane symbol's row carried once to its group and members, the
// slot searches, the section plane and opacity rows, the layer flags (none: 256 visible), the
// bit mask (ids past its bits never written and read clear) and its print.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gco/attributes/named_attributes.h"
#include "gco/store/attributes.h"
#include "gco/store/records.h"
#include "gco/store/tables/drafting_codes.h"
#include "nx/read/views/view_visibility.h"
#include "tests/support/progress_capture.h"
#include "tests/support/store/drafting_fixtures.h"
#include "tests/support/store/store_allocations.h"

using quillon_test::Model;
using quillon_test::Progress_Capture;

namespace {

// The first view of a test usually takes this tag and further views take the next ones up, but
// set() writes this value for whichever view it is given.
constexpr int kViewTag = 5001;

// Each test gets a new model whose ids count up from 0 in the order the slots are added, so an id
// a helper returns can be used directly as a view, member or group reference.
class View_Visibility : public ::testing::Test {
protected:
    // The kept-state messages go out on the debug channel, so with this off the captured text
    // would be empty and the cases that expect a message would fail.
    void SetUp() override { progress_log.debug_on = 1; }

    // Every view gets the same origin and axes, as only its name and tag matter here. The tag goes
    // in as the slot's he_id, the value find_slot_by_he_id searches by.
    int add_view(const char* name, int tag)
    {
        const double o[3] = {0, 0, 0}, x[3] = {1, 0, 0}, y[3] = {0, 1, 0};
        return model_.add(GCO_VIEW_3D, create_view_3d(GCO_VIEW3D_FRAME, name, o, x, y),
                          GCO_REALM_MODEL, 0, tag);
    }
    int add_point() { return model_.add(GCO_POINT, nullptr); }
    // An empty list is allowed and gives a group with a count of 0, which the carrying test needs.
    // The members are not checked, so an id past the slots in use can be put in on purpose.
    int add_group(std::initializer_list<int32_t> members)
    {
        const std::vector<int32_t> ids(members);
        return model_.add(
            GCO_GROUP, create_detail(GCO_GROUP_MEMBERS, static_cast<int>(ids.size()), ids.data()));
    }
    // The group is named on the slot, in tg_id, and not in the dimension record, so it is set
    // after the add. With DIM2_CUTTING_PLANE and the id of a group with members, set() on this
    // symbol reaches those slots too.
    int add_symbol(int kind, int tg_id)
    {
        GCO_Dimension2* d = create_dimension2(0);
        d->dim_type = kind;
        const int id = model_.add(GCO_DIMENSION2, d);
        model_.slot(id).tg_id = tg_id;
        return id;
    }
    // Gives 0 when a row is made, 1 when the view already has a state on the slot and -1 on
    // refusal. The tag is kViewTag even for a view added under another tag, which the state
    // lookups by view slot do not mind.
    int set(int id, int view, int state)
    {
        return set_3d_view_vis_attribute(model_.block.num_ents, model_.slots(), id, view, kViewTag,
                                         state);
    }
    // The rows of code 20150109 on the slot, each as its three values.
    std::vector<std::vector<int>> rows(int id)
    {
        // A slot with no attribute list gives an empty result, the same as one whose rows all have
        // other codes. Three values are read from each matching row, so this is for slots whose
        // rows of this code are full ones.
        std::vector<std::vector<int>> out;
        const GCO_Attributes* list = model_.slot(id).attributes;
        for (int i = 0; list != nullptr && i < list->count; ++i) {
            const GCO_Attribute& r = list->rows[i];
            if (r.code != 20150109) continue;
            // These checks are not fatal: a row with a wrong name or type fails the test but is
            // still collected, so the caller's comparison shows its values as well.
            EXPECT_STREQ(r.name, "KW_GCO_OBJ_3D_VIEW_VIS");
            EXPECT_EQ(r.unknown, 'k');
            EXPECT_EQ(r.value_type, 'i');
            out.push_back({r.values[0].i, r.values[1].i, r.values[2].i});
        }
        return out;
    }

    // One test looks at slot 30 while far fewer slots are in use, so the size has to stay above
    // 30.
    Model model_{32};
    Progress_Capture capture_;
};

// Each case records one state, tries a second for the same view and expects the second call to
// return 1 with the first state still there. What differs is the message: a changed state is
// reported only for some pairs, and 1 after 0 only for a section view.
TEST_F(View_Visibility, TheFirstStateOfAViewStaysAndTheKeptStateIsSaid)
{
    struct Case {
        const char* what;
        int first, second;
        bool section;
        const char* said; // "" for silence
    } cases[] = {
        {"0 after 2", 2, 0, false, ""},
        {"0 after 1", 1, 0, false,
         "INFO : attr KW_GCO_OBJ_3D_VIEW_VIS for view %v, gco id %e has state 1 (no change to "
         "0)\n"},
        {"the same state", 2, 2, false,
         "INFO : attr KW_GCO_OBJ_3D_VIEW_VIS for view %v already exists for gco id %e with this "
         "state 2\n"},
        {"1 after 0, a section view", 0, 1, true,
         "INFO : attr KW_GCO_OBJ_3D_VIEW_VIS for view %v  (Section ClipSlice), gco id %e has "
         "state 0 (NO change to 1)\n"},
        {"1 after 0, another view", 0, 1, false, ""},
        {"2 after 1", 1, 2, false, ""},
    };
    // Each case adds its own view and point to the one model, all views under the same tag, so
    // rows are told apart by slot id. The second case has view 2 and point 3, and expects "for
    // view 2, gco id 3 has state 1 (no change to 0)".
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const int view = add_view("V", kViewTag);
        // A tg_id of -999 is what makes the view count as a section view. The last but one case
        // has the same states without it and expects silence.
        if (c.section) model_.slot(view).tg_id = -999;
        const int e = add_point();
        EXPECT_EQ(set(e, view, c.first), 0);
        std::string said;
        // Only the second call is captured, so the comparison below covers the whole output of the
        // repeated call and nothing from the first.
        said = capture_.written([&] { EXPECT_EQ(set(e, view, c.second), 1); });
        std::string expected = c.said;
        // The silent cases have no placeholders: find would give npos, and replace at that
        // position throws.
        if (!expected.empty()) {
            expected.replace(expected.find("%v"), 2, std::to_string(view));
            expected.replace(expected.find("%e"), 2, std::to_string(e));
        }
        EXPECT_EQ(said, expected);
        EXPECT_EQ(rows(e), (std::vector<std::vector<int>>{{view, kViewTag, c.first}}));
        EXPECT_EQ(get_3d_view_vis_state(model_.slots(), e, view), c.first);
    }
}

// A view without a row on the slot answers -1, which keeps "nothing recorded" apart from the
// recorded state 0.
TEST_F(View_Visibility, StatesAreAnsweredPerView)
{
    const int front = add_view("Front", kViewTag);
    const int top = add_view("Top", kViewTag + 1);
    const int unseen = add_view("Right", kViewTag + 2);
    const int e = add_point();
    EXPECT_EQ(set(e, front, 2), 0);
    EXPECT_EQ(set(e, top, 0), 0);
    EXPECT_EQ(get_3d_view_vis_state(model_.slots(), e, front), 2);
    EXPECT_EQ(get_3d_view_vis_state(model_.slots(), e, top), 0);
    EXPECT_EQ(get_3d_view_vis_state(model_.slots(), e, unseen), -1);
    EXPECT_EQ(get_3d_view_vis_state(model_.slots(), add_point(), front), -1);
    EXPECT_EQ(get_3d_view_vis_state(model_.slots(), -1, front), -1);
    // A row of the code too short to hold a state is none.
    const int short_row = add_point();
    const int32_t two[] = {front, kViewTag};
    ASSERT_EQ(add_int_arr_attribute_k_u(model_.slots(), short_row, 20150109,
                                        "KW_GCO_OBJ_3D_VIEW_VIS", 2, two, 'k'),
              0);
    EXPECT_EQ(get_3d_view_vis_state(model_.slots(), short_row, front), -1);
    // The short row does not count as an existing state, so this makes a new row and returns 0
    // rather than 1. The read after it has to pass over the short row, which comes first and names
    // the same view, to reach the 1.
    EXPECT_EQ(set(short_row, front, 1), 0);
    EXPECT_EQ(get_3d_view_vis_state(model_.slots(), short_row, front), 1);
}

TEST_F(View_Visibility, ACuttingPlaneSymbolCarriesItsRowToItsGroupAndMembersOnce)
{
    const int view = add_view("Section A", kViewTag);
    const int m1 = add_point();
    const int m2 = add_point();
    // The last member lies past the slots in use: passed over.
    const int group = add_group({m1, m2, 30});
    const int symbol = add_symbol(DIM2_CUTTING_PLANE, group);
    const std::vector<std::vector<int>> one_row = {{view, kViewTag, 2}};
    EXPECT_EQ(set(symbol, view, 2), 0);
    for (int id : {symbol, group, m1, m2}) EXPECT_EQ(rows(id), one_row) << id;
    // The repeat returns 1 for the symbol, and none of the four slots gains a second row.
    EXPECT_EQ(set(symbol, view, 2), 1);
    for (int id : {symbol, group, m1, m2}) EXPECT_EQ(rows(id), one_row) << id;
    EXPECT_EQ(model_.slot(30).attributes, nullptr);

    // Not a symbol, or a symbol naming no group in use with members: the row stays on it.
    const int other = add_point();
    const int detail = model_.add(GCO_DETAIL, create_detail(GCO_DETAIL_MEMBERS, 1, &other));
    const int empty_group = add_group({});
    // This one names a real group but is a linear dimension, so the kind alone keeps the row from
    // being carried.
    const int plain_dim = add_symbol(DIM2_LINEAR, group);
    // A detail also has a member list, but only a GCO_GROUP slot is followed.
    const int to_detail = add_symbol(DIM2_CUTTING_PLANE, detail);
    const int to_empty = add_symbol(DIM2_CUTTING_PLANE, empty_group);
    const int to_nothing = add_symbol(DIM2_CUTTING_PLANE, -1);
    // The argument is worked out before the symbol is added. With 12 slots in use it names slot
    // 15, still past the end once the symbol has taken slot 12.
    const int past_end = add_symbol(DIM2_CUTTING_PLANE, model_.block.num_ents + 3);
    for (int id : {plain_dim, to_detail, to_empty, to_nothing, past_end})
        EXPECT_EQ(set(id, view, 2), 0);
    for (int id : {group, m1, m2}) EXPECT_EQ(rows(id), one_row) << id;
    for (int id : {other, detail, empty_group}) EXPECT_TRUE(rows(id).empty()) << id;
}

TEST_F(View_Visibility, IdsOutsideTheSlotsInUseAreRefusedAndSaid)
{
    const int view = add_view("V", kViewTag);
    const int e = add_point();
    const int count = model_.block.num_ents;
    // Both ends are tried for the entity and for the view: -1 lies below the first slot, and count
    // is the first id past the last one in use.
    for (auto [id, v] : {std::pair{-1, view}, {count, view}, {e, -1}, {e, count}}) {
        // The init-captures are needed because C++17 does not let a lambda capture structured
        // bindings by reference or by default.
        const std::string said = capture_.written([&, id = id, v = v] {
            EXPECT_EQ(set_3d_view_vis_attribute(count, model_.slots(), id, v, kViewTag, 1), -1);
        });
        EXPECT_NE(said.find("not among the " + std::to_string(count) + " slots in use"),
                  std::string::npos)
            << said;
    }
    EXPECT_EQ(set_3d_view_vis_attribute(count, nullptr, e, view, kViewTag, 1), -1);
    EXPECT_TRUE(rows(e).empty());
    // A row that cannot be made is no state recorded.
    const std::string said = capture_.written([&] {
        // With an allowance of 0 store allocations the row cannot be created, so the call fails
        // although both ids are good.
        EXPECT_EQ(quillon_test::with_store_allocations(0, [&] { return set(e, view, 1); }), -1);
    });
    EXPECT_NE(said.find("could not record the visibility of gco id " + std::to_string(e)),
              std::string::npos)
        << said;
    EXPECT_EQ(get_3d_view_vis_state(model_.slots(), e, view), -1);
    // The failed attempt left nothing behind, so the same call now returns 0 as a first recording,
    // not 1.
    EXPECT_EQ(set(e, view, 1), 0);
}

// The slot order matters: a and d share he_id 77 with other slots between them, so the start and
// the count decide which one is found.
TEST_F(View_Visibility, SlotsAreFoundByTheirHeIdOrTheMagnitudeOfTheirTgId)
{
    const int a = model_.add(GCO_DITTO, nullptr, GCO_REALM_MODEL, 0, 77); // 0
    const int b = model_.add(GCO_DITTO, nullptr, GCO_REALM_MODEL, 0, 88); // 1
    const int c = model_.add(GCO_POINT, nullptr, GCO_REALM_MODEL, 0, 99); // 2
    const int d = model_.add(GCO_DITTO, nullptr, GCO_REALM_MODEL, 0, 77); // 3
    // This ditto really has he_id 0, so the search for 0 fails by rule and not for want of a
    // match.
    const int z = model_.add(GCO_DITTO, nullptr, GCO_REALM_MODEL, 0, 0);  // 4
    const int empty = model_.block.num_ents++;                            // 5: no header
    // The he_id matches the search for 66, which leaves the missing header as the reason the slot
    // is passed over.
    model_.slot(empty).he_id = 66;
    // Slots a and b have the same magnitude with opposite signs. Searching for 44 finds a from 0
    // and b from 1, while -44 finds neither, since the value searched for keeps its sign.
    model_.slot(a).tg_id = -44;
    model_.slot(b).tg_id = 44;
    model_.slot(c).tg_id = 55;
    const int n = model_.block.num_ents;
    struct Case {
        bool by_tg;
        int ident, count, type, start, result, out;
    } cases[] = {
        {false, 77, n, GCO_DITTO, 0, 0, a},   {false, 77, n, GCO_DITTO, 1, 0, d},
        {false, 77, d, GCO_DITTO, 1, -1, -1}, // the count bounds the search
        {false, 99, n, GCO_DITTO, 0, -1, -1}, // another type
        {false, 99, n, GCO_POINT, -5, 0, c},  // a start below 0 starts at 0
        {false, 0, n, GCO_DITTO, 0, -1, -1},  // he_id 0 is no identifier
        {false, 66, n, GCO_EMPTY, 0, -1, -1}, // no header
        {true, 44, n, GCO_DITTO, 0, 0, a},    {true, 44, n, GCO_DITTO, 1, 0, b},
        {true, -44, n, GCO_DITTO, 0, -1, -1}, // the magnitude against the value
        {true, 55, n, GCO_DITTO, 0, -1, -1},  {true, 0, n, GCO_DITTO, 0, -1, -1},
    };
    for (const Case& t : cases) {
        // The odd start value shows that a failed search writes -1 to out instead of leaving it
        // alone.
        int out = 12345;
        const int r =
            t.by_tg ? find_slot_by_tg_id(t.ident, model_.slots(), t.count, t.type, t.start, &out)
                    : find_slot_by_he_id(t.ident, model_.slots(), t.count, t.type, t.start, &out);
        EXPECT_EQ(r, t.result) << t.by_tg << " " << t.ident << " from " << t.start;
        EXPECT_EQ(out, t.out) << t.by_tg << " " << t.ident << " from " << t.start;
    }
    (void)z;
    int out = 0;
    EXPECT_EQ(find_slot_by_he_id(77, nullptr, n, GCO_DITTO, 0, &out), -1);
    EXPECT_EQ(out, -1);
}

TEST_F(View_Visibility, SectionPlaneOriginTextAndOpacityRows)
{
    const int view = add_view("Section", kViewTag);
    double origin[3] = {9, 9, 9};
    EXPECT_EQ(get_section_plane_origin(model_.slots(), view, origin), 0); // no attributes
    const double two[] = {1, 2};
    ASSERT_EQ(add_named_double_array_attribute(model_.slots(), view, 20161220,
                                               "SECTION_PLANE_ORIGIN", 2, two),
              0);
    EXPECT_EQ(get_section_plane_origin(model_.slots(), view, origin), 0); // too short
    const double three[] = {1.5, -2, 30};
    // The two-value row is still on the view, ahead of this one, so the read that follows must go
    // past it to a row with three values.
    ASSERT_EQ(add_named_double_array_attribute(model_.slots(), view, 20161220,
                                               "SECTION_PLANE_ORIGIN", 3, three),
              0);
    EXPECT_EQ(get_section_plane_origin(model_.slots(), view, origin), 1);
    EXPECT_EQ(origin[0], 1.5);
    EXPECT_EQ(origin[1], -2);
    EXPECT_EQ(origin[2], 30);

    const int symbol = add_symbol(DIM2_CUTTING_PLANE, -1);
    EXPECT_EQ(add_section_plane_text_attribute(model_.slots(), symbol, "A"), 0);
    // A symbol keeps its first text: the second is refused with -2, and the list checked below
    // still has one row holding "A".
    EXPECT_EQ(add_section_plane_text_attribute(model_.slots(), symbol, "B"), -2);
    EXPECT_EQ(add_section_plane_text_attribute(nullptr, symbol, "B"), -1);
    const GCO_Attributes* texts = model_.slot(symbol).attributes;
    ASSERT_NE(texts, nullptr);
    ASSERT_EQ(texts->count, 1);
    EXPECT_EQ(texts->rows[0].code, 20161221);
    EXPECT_STREQ(texts->rows[0].name, "KW_ATTR_SECTION_PLANE_TEXT");
    EXPECT_EQ(texts->rows[0].unknown, 'k');
    EXPECT_STREQ(texts->rows[0].values[0].t, "A");

    const int face = add_point();
    // Opacity rows pile up on the slot, unlike the text above: four calls leave four rows, in call
    // order.
    for (int value : {0, 51, 255, 400})
        EXPECT_EQ(add_opacity_attribute(model_.slots(), face, value), 0);
    EXPECT_EQ(add_opacity_attribute(model_.slots(), -1, 10), -1);
    EXPECT_EQ(add_opacity_attribute(nullptr, face, 10), -1);
    const GCO_Attributes* rows = model_.slot(face).attributes;
    ASSERT_NE(rows, nullptr);
    ASSERT_EQ(rows->count, 4);
    // The value is divided by 255, so 51 gives 0.2 and 255 gives 1.0, while 400 would give about
    // 1.57 and is held at 1.0.
    const double fractions[] = {0.0, 0.2, 1.0, 1.0}; // 400 / 255 capped
    for (int i = 0; i < 4; ++i) {
        const GCO_Attribute& r = rows->rows[i];
        EXPECT_EQ(r.code, 99991006);
        EXPECT_STREQ(r.name, "OPACITY");
        EXPECT_EQ(r.unknown, 'u');
        ASSERT_EQ(r.nvalues, 2);
        EXPECT_EQ(r.values[0].d, 100.0);
        EXPECT_DOUBLE_EQ(r.values[1].d, fractions[i]);
    }
}

TEST_F(View_Visibility, WithoutALayerMaskRowAll256LayersAreVisible)
{
    const int bare = add_view("Bare", kViewTag);
    const int empty = add_view("Empty", kViewTag + 1);
    const int masked = add_view("Masked", kViewTag + 2);
    // A layer mask row without values is treated like no row at all.
    ASSERT_EQ(add_int_arr_attribute_k_u(model_.slots(), empty, KW_GCO_VIEW_3D_LAYMASK,
                                        "KW_GCO_VIEW_3D_LAYMASK", 0, nullptr, 'u'),
              0);
    const int32_t three[] = {1, 0, 1};
    ASSERT_EQ(add_int_arr_attribute_k_u(model_.slots(), masked, 20141222, "KW_GCO_VIEW_3D_LAYMASK",
                                        3, three, 'u'),
              0);
    // The 7 must be gone after the first call, which shows the old content is replaced and not
    // added to. The last call likewise shrinks the list from 256 flags to the 3 of the row, with
    // no padding.
    std::vector<int> flags{7};
    EXPECT_FALSE(view_3d_layer_flags(model_.slots(), bare, &flags));
    EXPECT_EQ(flags, std::vector<int>(256, 1));
    EXPECT_FALSE(view_3d_layer_flags(model_.slots(), empty, &flags));
    EXPECT_EQ(flags, std::vector<int>(256, 1));
    EXPECT_TRUE(view_3d_layer_flags(model_.slots(), masked, &flags));
    EXPECT_EQ(flags, (std::vector<int>{1, 0, 1}));
}

// A mask of nbits as the store keeps it: (nbits + 8) / 8 bytes.
struct Mask {
    explicit Mask(int nbits) : bytes(static_cast<size_t>(nbits + 8) / 8, 0), bits{nbits, nullptr}
    {
        // The pointer is set here, once the vector has its storage; the initializer only fills in
        // the bit count.
        bits.bytes = bytes.data();
    }
    std::vector<unsigned char> bytes;
    View_Bits bits;
};

// An id lives in byte id / 8 under the mask 0x80 >> (id % 8). Id 8 is therefore 0x80 of byte 1,
// and ids 0 and 7 give 0x80 and 0x01 of byte 0, together 0x81.
TEST(View_Bits_Mask, NineBitsTakeTwoBytesAndIdEightIsTheTopBitOfTheSecond)
{
    Mask m(9);
    ASSERT_EQ(m.bytes.size(), 2u);
    EXPECT_TRUE(set_view_bit(m.bits, 8));
    EXPECT_EQ(m.bytes[0], 0x00);
    EXPECT_EQ(m.bytes[1], 0x80);
    EXPECT_TRUE(set_view_bit(m.bits, 0));
    EXPECT_TRUE(set_view_bit(m.bits, 7));
    EXPECT_EQ(m.bytes[0], 0x81);
    for (int id = 0; id < 9; ++id)
        EXPECT_EQ(view_bit_is_set(m.bits, id), id == 0 || id == 7 || id == 8) << id;
}

TEST(View_Bits_Mask, IdsAtOrPastTheBitsAreNeverWrittenAndReadClear)
{
    // Slots made after the mask was built: no bit to write, not even the spare bit the store
    // keeps at nbits, and nothing past the buffer (the sanitizer sees any such write).
    Mask m(9);
    // Ids 9 and 15 still fall inside the two bytes, so only the bit count can refuse them. Ids 16
    // and up fall outside the buffer, and -1 lies before it.
    for (int id : {9, 15, 16, 17, 1000, -1}) {
        EXPECT_FALSE(set_view_bit(m.bits, id)) << id;
        EXPECT_FALSE(view_bit_is_set(m.bits, id)) << id;
    }
    EXPECT_EQ(m.bytes, (std::vector<unsigned char>{0, 0}));
    // A spare bit set by whoever built the mask does not make later ids read as set.
    m.bytes[1] = 0xff;
    for (int id : {9, 10, 15, 16, 400}) EXPECT_FALSE(view_bit_is_set(m.bits, id)) << id;
    EXPECT_TRUE(view_bit_is_set(m.bits, 8));
    // An empty mask holds nothing.
    EXPECT_FALSE(set_view_bit(View_Bits{}, 0));
    EXPECT_FALSE(view_bit_is_set(View_Bits{}, 0));
}

TEST_F(View_Visibility, TheMaskRowOfAViewIsFoundAndPrinted)
{
    const int view = add_view("Front", kViewTag);
    EXPECT_EQ(find_view_bits(model_.slots(), view).bytes, nullptr);
    ASSERT_EQ(add_text_attribute_k_u(model_.slots(), view, 1001, "TAG", "Front", 'u'), 0);
    EXPECT_EQ(find_view_bits(model_.slots(), view).bytes, nullptr); // rows, none a mask
    // A view that has rows but no mask prints nothing, not even a heading.
    EXPECT_EQ(capture_.written([&] { print_view_visibility_bits_ug(model_.slots(), view); }), "");
    // 70 bits: bits 0, 8 and 69 set; a second line for the bits from 64.
    unsigned char buffer[9] = {0x80, 0x80, 0, 0, 0, 0, 0, 0, 0x04};
    GCO_Attributes* row = create_attributes(GCO_ATTRIBUTES_VALUES, 1, GCO_ATTR_MASK_CODE, 'k',
                                            "VIEW ENT VIS BITMASK", 'i', 2, 70, buffer);
    ASSERT_NE(row, nullptr);
    ASSERT_EQ(add_attribute_record(model_.slots(), view, row), 0);
    // The list made here is released before the mask is looked up, so the bits read below are
    // those held by the slot.
    free_attributes(&row);
    const View_Bits bits = find_view_bits(model_.slots(), view);
    EXPECT_EQ(bits.nbits, 70);
    ASSERT_NE(bits.bytes, nullptr);
    EXPECT_TRUE(view_bit_is_set(bits, 69));
    EXPECT_TRUE(view_bit_is_set(bits, 8));
    EXPECT_FALSE(view_bit_is_set(bits, 70));

    const std::string v = std::to_string(view);
    // Each byte is printed after the id of its first bit, eight bytes to a line, so the ninth byte
    // starts a second line at 64. Every line ends in a space, which the exact comparison needs.
    EXPECT_EQ(capture_.written(
                  [&] { EXPECT_EQ(print_view_visibility_bits_ug(model_.slots(), view), 0); }),
              "View ent vis bitmask (nbits = 70) for view " + v +
                  " 'Front'\n"
                  "    0 10000000     8 10000000    16 00000000    24 00000000    32 00000000 "
                  "   40 00000000    48 00000000    56 00000000 \n"
                  "   64 00000100 \n");

    // 9 bits: two bytes on one line; 0 bits: the heading alone.
    const int nine = add_view("Nine", kViewTag + 1);
    unsigned char small[2] = {0x01, 0x80};
    // Two mask rows go on in one list, sharing the buffer but with bit counts of 9 and 0. The
    // print gives each row its own heading, in row order.
    row = create_attributes(GCO_ATTRIBUTES_VALUES, 2, GCO_ATTR_MASK_CODE, 'k',
                            "VIEW ENT VIS BITMASK", 'i', 2, 9, small, GCO_ATTR_MASK_CODE, 'k',
                            "VIEW ENT VIS BITMASK", 'i', 2, 0, small);
    ASSERT_NE(row, nullptr);
    ASSERT_EQ(add_attribute_record(model_.slots(), nine, row), 0);
    free_attributes(&row);
    EXPECT_EQ(capture_.written([&] { print_view_visibility_bits_ug(model_.slots(), nine); }),
              "View ent vis bitmask (nbits = 9) for view " + std::to_string(nine) +
                  " 'Nine'\n"
                  "    0 00000001     8 10000000 \n"
                  "View ent vis bitmask (nbits = 0) for view " +
                  std::to_string(nine) + " 'Nine'\n");
}

} // namespace

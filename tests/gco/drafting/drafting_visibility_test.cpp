// Layer and view visibility of drawings and views, the fold of layers into a range, and the
// sheet point of a model point in a view.
#include "gco/drafting/drafting_visibility.h"

#include <gtest/gtest.h>

#include <cstring>

#include "gco/store/records.h"
#include "gco/store/settings/store_settings.h"
#include "tests/support/store/drafting_fixtures.h"
#include "tests/support/progress_capture.h"

using namespace quillon_test;

namespace {

// Restores the layer settings after a test.
struct Layer_Settings {
    // Runs also when an ASSERT leaves the test early, so changed values of cycle_layer and
    // base_layer don't reach later tests.
    ~Layer_Settings() { reset_store_settings(); }
};

// A view whose layer mask bytes are the given ones (storage order).
GCO_View* view_with_mask_bytes(std::initializer_list<unsigned char> bytes, int bits)
{
    GCO_View* v = create_view(-1);
    // 32 bytes are 256 bits, one per layer, held in 16 words of 16 bits.
    std::memset(v->layer_mask, 0, 32);
    // Copied as raw bytes, so the test fixes the order in memory and not the value of the 16-bit
    // words.
    std::copy(bytes.begin(), bytes.end(), reinterpret_cast<unsigned char*>(v->layer_mask));
    v->layer_mask_count = bits;
    return v;
}

} // namespace

TEST(DraftingVisibility, LayerBitsOfViewsAndDrawings)
{
    Progress_Capture log;
    Model m;
    // The top bit of the second byte is layer 8: the first byte covers layers 0 to 7, highest bit
    // first.
    int view = m.add(GCO_VIEW, view_with_mask_bytes({0x00, 0x80}, 256));
    struct Case {
        int layer, visible;
    } cases[] = {{8, 1}, {9, 0}, {0, 0}, {7, 0}, {255, 0}, {256, 1}, {-1, 1}};
    // Layers 256 and -1 have no bit in the mask and count as visible.
    for (const Case& c : cases)
        EXPECT_EQ(check_layer_visibility(m.slots(), view, c.layer), c.visible) << c.layer;
    // On a little-endian machine the high byte of a word is stored last, so 0x0100 sets the lowest
    // bit of byte 31.
    m.record<GCO_View>(view)->layer_mask[15] = 0x0100; // the last byte's low bit: layer 255
    EXPECT_EQ(check_layer_visibility(m.slots(), view, 255), 1);

    int drawing = m.add(GCO_DRAWING, create_drawing(-1));
    EXPECT_EQ(check_layer_visibility(m.slots(), drawing, 100), 1);
    // 100 / 16 is 6, so layer 100 has its bit in this word.
    m.record<GCO_Drawing>(drawing)->layer_mask[6] = 0; // layers 96 to 111 off
    EXPECT_EQ(check_layer_visibility(m.slots(), drawing, 100), 0);
    // The mask is released before its pointer is cleared, as it would be lost otherwise. A drawing
    // without a mask shows every layer.
    std::free(m.record<GCO_Drawing>(drawing)->layer_mask);
    m.record<GCO_Drawing>(drawing)->layer_mask = nullptr;
    EXPECT_EQ(check_layer_visibility(m.slots(), drawing, 100), 1);

    int point = m.add(GCO_POINT, create_point(-1));
    EXPECT_EQ(log.written([&] { EXPECT_EQ(check_layer_visibility(m.slots(), point, 1), -1); }),
              "Error - wrong ZID type for layer visibility check\n");
}

TEST(DraftingVisibility, ErasedInViewIsDecidedByTheLastMaskRow)
{
    // Both rows cover 16 ids and carry one more bit, bit 16, that answers for the ids beyond them.
    // The rows disagree on id 0 and on that bit, so the results tell which row was used.
    unsigned char first[3] = {0x7f, 0xff, 0x00}, second[3] = {0xff, 0xff, 0x80};
    GCO_Attributes* list =
        create_attributes(1900, 2, 1, 'k', "VIEW ENT VIS BITMASK", 'i', 2, 16, first, 1, 'k',
                          "VIEW ENT VIS BITMASK", 'i', 2, 16, second);
    ASSERT_NE(list, nullptr);
    // The later row: every id visible, and bit 16 (the spare bit) on.
    EXPECT_EQ(is_ent_erased_in_view(list, 0), 0);
    EXPECT_EQ(is_ent_erased_in_view(list, 40), 0);
    free_attributes(&list);
    list = create_attributes(1900, 1, 1, 'k', "VIEW ENT VIS BITMASK", 'i', 2, 16, first);
    EXPECT_EQ(is_ent_erased_in_view(list, 0), 1); // the first byte's top bit
    EXPECT_EQ(is_ent_erased_in_view(list, 1), 0);
    EXPECT_EQ(is_ent_erased_in_view(list, 15), 0);
    EXPECT_EQ(is_ent_erased_in_view(list, 40), 1); // beyond the 16 bits: bit 16, off
    free_attributes(&list);
    // Without a mask row nothing is erased, and the same holds for a null list below.
    list = create_attributes(1900, 1, 2, 'k', "OTHER", 'i', 1, 0);
    EXPECT_EQ(is_ent_erased_in_view(list, 3), 0);
    free_attributes(&list);
    EXPECT_EQ(is_ent_erased_in_view(nullptr, 3), 0);
}

TEST(DraftingVisibility, LayersFoldIntoTheRange)
{
    Layer_Settings restore;
    struct Case {
        bool cycle;
        int base;
        // Cycling wraps within 1 to 256: 300 gives (300 - 1) % 256 + 1 = 44, and 0 wraps to 256.
        // Without cycling an outside layer goes to the top, 256. A base layer other than -1 wins
        // over both, and layers already in range stay.
        int in, out;
    } cases[] = {
        {true, -1, 300, 44}, {true, -1, 257, 1},    {true, -1, 0, 256},
        {true, 5, 0, 5},     {true, -1, 100, 100},  {false, -1, 300, 256},
        {false, 7, 300, 7},  {false, -1, 100, 100}, {false, -1, 0, 256},
    };
    for (const Case& c : cases) {
        Model m;
        int id = m.add(GCO_POINT, create_point(-1));
        // The last argument is the he_id; -1 marks the slot as removed.
        int removed = m.add(GCO_POINT, create_point(-1), GCO_REALM_MODEL, 0, -1);
        m.slot(id).header->layer_number = c.in;
        m.slot(removed).header->layer_number = c.in;
        cycle_layer = c.cycle;
        base_layer = c.base;
        ASSERT_EQ(map_layers_into_range(m.slots(), m.block.num_ents, 1, 256), 0);
        EXPECT_EQ(m.slot(id).header->layer_number, c.out) << c.in << " cycle " << c.cycle;
        EXPECT_EQ(m.slot(removed).header->layer_number, c.in); // a removed slot stays
    }
    Model m;
    int id = m.add(GCO_POINT, create_point(-1));
    m.slot(id).header->layer_number = 300;
    cycle_layer = true;
    // A base layer outside 1 to 256 can't serve as a target, so the call is refused.
    base_layer = 500;
    EXPECT_EQ(map_layers_into_range(m.slots(), 1, 1, 256), -1);
    base_layer = -1;
    EXPECT_EQ(map_layers_into_range(m.slots(), 1, -1, 256), -1);
    // The low end has to lie below the high end; a range of one layer is refused too.
    EXPECT_EQ(map_layers_into_range(m.slots(), 1, 5, 5), -1);
    // None of the refused calls may have changed a layer on its way out.
    EXPECT_EQ(m.slot(id).header->layer_number, 300);
}

TEST(DraftingVisibility, ModelPointIntoAView)
{
    Model m;
    const double to_draw[9] = {0, -1, 0, 1, 0, 0, 0, 0, 1}; // x' = -y, y' = x
    // A decoy with another number and other scales: taking the first view instead of number 4
    // would give wrong coordinates.
    m.add(GCO_VIEW, create_view(1600, "A", 3, 0, 0.0, 0.0, 1.0, 1.0, -1.0, 1.0, 9.0, 9.0, 0.0, 0.0,
                                to_draw, 0, nullptr, 0, nullptr));
    m.add(GCO_VIEW, create_view(1600, "B", 4, 0, 0.0, 0.0, 1.0, 1.0, -1.0, 1.0, 2.0, 5.0, 10.0,
                                20.0, to_draw, 0, nullptr, 0, nullptr));
    double x = 1, y = 2, z = 3;
    // (1, 2) is turned to (-2, 1), scaled by 2 to (-4, 2) and shifted by (10, 20) to (6, 22).
    ASSERT_EQ(map_point_to_view(m.slots(), m.block.num_ents, 4, &x, &y, &z), 0);
    EXPECT_DOUBLE_EQ(x, -2 * 2 + 10); // scale.x on both axes
    EXPECT_DOUBLE_EQ(y, 1 * 2 + 20);
    EXPECT_DOUBLE_EQ(z, 3);
    EXPECT_EQ(map_point_to_view(m.slots(), m.block.num_ents, 5, &x, &y, &z), -1);
    // View 4 exists, but with a count of 0 no slot may be searched.
    EXPECT_EQ(map_point_to_view(m.slots(), 0, 4, &x, &y, &z), -1);
}

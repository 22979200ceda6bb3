// The capture view: its visibility mask, its names, and no second view.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

#include "gco/drafting/capture_view.h"
#include "gco/store/attributes.h"
#include "gco/store/drafting_records.h"
#include "gco/store/gco_header.h"
#include "gco/store/structure_records.h"

namespace {

// Blocks of a design and some points, each shown or hidden, are given to add_capture_view, and the
// tests look at the view it appends and the attribute rows it leaves. The request travels through
// the global capture_view_request, so a Request_Scope has to be alive before the call. Its
// destructor puts the default request back, which keeps one test's request out of the next.
struct Visible_Block {
    GCO_Block block{nullptr, 0, 0, -1};
    Visible_Block(int n, std::initializer_list<int> visible)
    {
        expand_gco_block(&block, n);
        block.num_ents = n;
        for (int id = 0; id < n; ++id) {
            const bool shown = std::find(visible.begin(), visible.end(), id) != visible.end();
            block.gco_data[id].he_id = id;
            // Slot 0 is the design, on which a named view is recorded; the others are points. The
            // 'y' or 'n' is what the mask is later built from.
            block.gco_data[id].header = create_entity_header(600, id == 0 ? GCO_DESIGN : GCO_POINT,
                                                             0, 'm', 'y', shown ? 'y' : 'n', 'n');
        }
    }
    ~Visible_Block() { free_gco_block(&block); }
    // Gives the first row with this code, or null when the slot has no attributes or no such row.
    const GCO_Attribute* row(int id, int code) const
    {
        const GCO_Attributes* a = block.gco_data[id].attributes;
        for (int r = 0; a != nullptr && r < a->count; ++r)
            if (a->rows[r].code == code) return &a->rows[r];
        return nullptr;
    }
};

struct Request_Scope {
    Request_Scope(const char* name)
    {
        capture_view_request.on = 1;
        capture_view_request.name = name;
    }
    ~Request_Scope() { capture_view_request = Capture_View_Request{}; }
};

} // namespace

TEST(CaptureView, MaskHasOneBitPerSlotTopBitFirst)
{
    Request_Scope request("");
    struct Case {
        int slots;
        std::vector<unsigned char> mask;
    };
    // Id k sets bit 0x80 >> (k % 8) of byte k / 8: ids 0 and 3 give 0x80 + 0x10 = 0x90, and id 9
    // gives 0x40 in the second byte. The length is slots / 8 + 1 bytes, so 8 slots still have a
    // second, zero byte.
    const Case cases[] = {{10, {0x90, 0x40}}, {8, {0x90, 0x00}}, {7, {0x90}}};
    for (const Case& c : cases) {
        Visible_Block m(c.slots, {0, 3, 9});
        add_capture_view(&m.block);
        // The view takes the first free slot, c.slots, and isn't counted in its own mask.
        ASSERT_EQ(m.block.num_ents, c.slots + 1);
        const GCO_Attribute* mask = m.row(c.slots, GCO_ATTR_MASK_CODE);
        ASSERT_NE(mask, nullptr);
        EXPECT_EQ(mask->values[0].i, c.slots);
        const std::vector<unsigned char> bytes(mask->values[1].bytes,
                                               mask->values[1].bytes + c.mask.size());
        EXPECT_EQ(bytes, c.mask) << c.slots;
        const GCO_View3d* v = static_cast<const GCO_View3d*>(m.block.gco_data[c.slots].entity);
        // With an empty name in the request the view gets this default.
        EXPECT_STREQ(v->name, "Active View");
    }
}

TEST(CaptureView, NamedViewIsRecordedOnTheDesignAndAddedOnce)
{
    Request_Scope request("Front");
    Visible_Block m(3, {0});
    add_capture_view(&m.block);
    ASSERT_EQ(m.block.num_ents, 4);
    const GCO_Attribute* name = m.row(0, 20150213);
    ASSERT_NE(name, nullptr);
    EXPECT_STREQ(name->values[0].t, "Front");
    // This second row on the design holds the id of the new view, which is slot 3 after the three
    // existing ones.
    EXPECT_EQ(m.row(0, 20150216)->values[0].i, 3);
    add_capture_view(&m.block); // a second summary finds the view
    EXPECT_EQ(m.block.num_ents, 4);
}

TEST(CaptureView, RealArrayAdderRefusesAnUnknownFlag)
{
    Visible_Block m(1, {});
    const double v[] = {1, 2, 3};
    EXPECT_EQ(add_double_arr_attribute_k_u(m.block.gco_data, 0, 7, "XYZ", 3, v, 'k'), 0);
    EXPECT_EQ(m.row(0, 7)->nvalues, 3);
    // A fresh code is used, so the -1 can only come from the flag and not from the row added
    // above.
    EXPECT_EQ(add_double_arr_attribute_k_u(m.block.gco_data, 0, 8, "XYZ", 3, v, 'x'), -1);
    EXPECT_EQ(has_int_attribute_value(m.block.gco_data, 0, 7, 1), 0); // reals, not integers
}

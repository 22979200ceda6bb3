// The layer mask added to a view_3d slot once (a second add changes nothing and says so), never
// to a slot of another type; the details read asks the view's type and completes the view.
#include <gtest/gtest.h>

#include <vector>

#include "gco/attributes/named_attributes.h"
#include "gco/store/attributes.h"
#include "gco/store/gco_block.h"
#include "gco/store/tables/entity_types.h"
#include "nx/read/model_views/view_3d_reader.h"
#include "tests/support/store/drafting_fixtures.h"

namespace {

using quillon_test::Model;

int rows_of(const GCO_Data& slot, int code)
{
    int n = 0;
    for (int i = 0; slot.attributes != nullptr && i < slot.attributes->count; ++i)
        if (slot.attributes->rows[i].code == code) ++n;
    return n;
}

TEST(View3dLayerMask, AddedOnceToAViewASecondAddReturnsOneOtherSlotsRefused)
{
    Model m;
    const int view = m.add(GCO_VIEW_3D, nullptr);
    const int point = m.add(GCO_POINT, nullptr);
    std::vector<int> first(256, 1), second(256, 0);
    first[4] = 0;
    EXPECT_EQ(add_view_3d_layer_mask(m.slots(), view, 256, first.data()), 0);
    EXPECT_EQ(add_view_3d_layer_mask(m.slots(), view, 256, second.data()), 1);
    ASSERT_EQ(rows_of(m.slot(view), KW_GCO_VIEW_3D_LAYMASK), 1);
    const GCO_Attribute& row = m.slot(view).attributes->rows[0];
    EXPECT_STREQ(row.name, "KW_GCO_VIEW_3D_LAYMASK");
    EXPECT_EQ(row.nvalues, 256);
    EXPECT_EQ(row.values[4].i, 0) << "the first mask kept";
    EXPECT_EQ(row.values[5].i, 1);

    EXPECT_EQ(add_view_3d_layer_mask(m.slots(), point, 256, first.data()), -1);
    EXPECT_EQ(m.slot(point).attributes, nullptr);
    const int empty = m.block.num_ents; // a slot without a header
    EXPECT_EQ(add_view_3d_layer_mask(m.slots(), empty, 256, first.data()), -1);
    EXPECT_EQ(add_view_3d_layer_mask(nullptr, view, 256, first.data()), -1);
    EXPECT_EQ(add_view_3d_layer_mask(m.slots(), -1, 256, first.data()), -1);
}

TEST(View3dLayerMask, AnotherCodesRowIsNoMask)
{
    Model m;
    const int view = m.add(GCO_VIEW_3D, nullptr);
    ASSERT_EQ(add_named_int_attribute(m.slots(), view, KW_GCO_VIEW_3D_LAYMASK + 1, "OTHER", 3), 0);
    const std::vector<int> flags(256, 1);
    EXPECT_EQ(add_view_3d_layer_mask(m.slots(), view, 256, flags.data()), 0);
    EXPECT_EQ(rows_of(m.slot(view), KW_GCO_VIEW_3D_LAYMASK), 1);
}

} // namespace

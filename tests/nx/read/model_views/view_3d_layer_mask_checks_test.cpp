// The layer mask and sorted tag list checks: a second mask on one view returns 1 and keeps the
// one row, another entity type -1; a mask of no values or a null value list adds no row that
// reads past them or says every layer is hidden (-1); {3, 8, 12} holds 8 and not 5.
#include <gtest/gtest.h>

#include <vector>

#include "gco/attributes/named_attributes.h"
#include "gco/store/attributes.h"
#include "gco/store/gco_block.h"
#include "gco/store/tables/entity_types.h"
#include "nx/read/model_views/view_3d_reader.h"
#include "nx/read/tag_lists.h"
#include "tests/support/store/drafting_fixtures.h"

namespace {

using quillon_test::Model;

int mask_rows(const GCO_Data& slot)
{
    int n = 0;
    for (int i = 0; slot.attributes != nullptr && i < slot.attributes->count; ++i)
        if (slot.attributes->rows[i].code == KW_GCO_VIEW_3D_LAYMASK) ++n;
    return n;
}

TEST(View3dLayerMaskChecks, ASecondAddReturnsOneAnotherTypeMinusOne)
{
    Model m;
    const int view = m.add(GCO_VIEW_3D, nullptr);
    const int text = m.add(GCO_TEXT, nullptr);
    const std::vector<int> mask(256, 1);
    EXPECT_EQ(add_view_3d_layer_mask(m.slots(), view, 256, mask.data()), 0);
    EXPECT_EQ(add_view_3d_layer_mask(m.slots(), view, 256, mask.data()), 1);
    EXPECT_EQ(mask_rows(m.slot(view)), 1);
    EXPECT_EQ(add_view_3d_layer_mask(m.slots(), text, 256, mask.data()), -1);
    EXPECT_EQ(m.slot(text).attributes, nullptr);
}

TEST(View3dLayerMaskChecks, NoValuesAddNoRowThatReadsPastThem)
{
    struct Case {
        const char* what;
        int count;
        bool null_values;
    } cases[] = {{"null values", 256, true}, {"no values", 0, false}, {"negative", -1, false}};
    const int one = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Model m;
        const int view = m.add(GCO_VIEW_3D, nullptr);
        const int result =
            add_view_3d_layer_mask(m.slots(), view, c.count, c.null_values ? nullptr : &one);
        EXPECT_EQ(result, -1);
        EXPECT_EQ(mask_rows(m.slot(view)), 0);
    }
}

TEST(View3dLayerMaskChecks, TagInSortedListOfThreeEightTwelve)
{
    const tag_t list[] = {3, 8, 12};
    EXPECT_EQ(tag_in_sorted_list(8, list, 3), 1);
    EXPECT_EQ(tag_in_sorted_list(5, list, 3), 0);
    EXPECT_EQ(tag_in_sorted_list(8, list, 0), 0);
}

} // namespace

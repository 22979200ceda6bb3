// Placing a dimension's text items on a gathered scene.
#include <cmath>

#include "catia4/read/dimension2/dim_text_query.h"
#include "tests/support/catia4/dimension2_test_support.h"

TEST(DimTextPlace, AnArcWhoseChordOutrunsItsDiameterStillPlacesTheText)
{
    // P0 and P1 a little more than a diameter apart about the centre P2: the
    // half angle's sine is above 1 and is taken as 1, the text at the top.
    Dim_Text_Scene_V4 s;
    Dim_Text_Item_V4 item;
    item.code = 1;
    item.width = 5.8f;
    item.height = 3.5f;
    item.count = 2;
    s.block.items = {item};
    s.block.chars = "25";
    s.block.first_dual = 9999;
    s.writing_mode = 2;
    const double p[3][2] = {{10, 0}, {-10.000001, 0}, {0, 0}};
    for (int i = 0; i < 3; ++i) s.p[i][0] = p[i][0], s.p[i][1] = p[i][1];
    s.type = 1;
    s.standard = 1;
    s.place = 0; // outside a group: the text at the middle of the arc
    s.head_kind = 1;
    Ann_Text_V4 t;
    int dual = -1;
    ASSERT_EQ(place_dim_text_v4(s, 0, &t, &dual), 0);
    EXPECT_TRUE(std::isfinite(t.position[0]));
    EXPECT_TRUE(std::isfinite(t.position[1]));
    EXPECT_TRUE(std::isfinite(t.sizes[4]));
    EXPECT_EQ(t.chars, "25");
    EXPECT_EQ(dual, 0);
    // A text number past the block.
    EXPECT_EQ(place_dim_text_v4(s, 1, &t, &dual), -80);
}

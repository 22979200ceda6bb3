// The fields of the description (161) placed by the layout counts.
#include "catia4/read/dimension2/description_accessors.h"

#include "tests/catia4/read/dimension2/dimension2_test_support.h"

TEST_F(Dimension2Test, ExtensionParametersOfADistanceAlsoWithoutTheTextGap)
{
    // Nothing present: gap at single 0, extension at single 1, the fifth at
    // single E + 11 = 11, the colour at halfword h + 1 = 1, double 1 first.
    Ann a = plain(1);
    Catia4AnnDescription d;
    d.reals = {0, 7.5};
    for (int i = 0; i < 40; ++i) d.singles.push_back(static_cast<float>(i));
    for (int i = 0; i < 12; ++i) d.halves.push_back(100 + i);
    d.bytes.assign(64, 0);
    a.description = catia4_ann_description(d, WS);
    cache(a);
    // A cached annotation read well answers 0 for a component without the text gap too.
    for (int component : {1, -1}) {
        SCOPED_TRACE(component);
        Extension_Params_V4 p;
        ASSERT_EQ(extension_line_params_v4(0, component, &p), 0);
        EXPECT_DOUBLE_EQ(p.first, 7.5);
        EXPECT_DOUBLE_EQ(p.gap, 0.0);
        EXPECT_DOUBLE_EQ(p.extension, 1.0);
        EXPECT_DOUBLE_EQ(p.fifth, 11.0);
        EXPECT_EQ(p.colour, 101);
        EXPECT_EQ(p.texture, 1);
    }
    // A description too short for its places cannot be read.
    d.singles.resize(5);
    d.halves.clear();
    d.bytes.clear();
    a.description = catia4_ann_description(d, WS);
    cache(a);
    Extension_Params_V4 p;
    EXPECT_EQ(extension_line_params_v4(0, 1, &p), -2);
}

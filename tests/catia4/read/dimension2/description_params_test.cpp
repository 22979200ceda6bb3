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

TEST_F(Dimension2Test, NoteParametersByStandard)
{
    struct Case {
        int type, standard;
        int justification, writing_rule;
    };
    // No marked or framed entry: the base byte 9, less 2 under ANSI, plus 1
    // under DIN; the writing rule 4 on (5 for a text with leader).
    const Case cases[] = {{9, 2, 7, 11}, {9, 1, 9, 13}, {9, 3, 10, 14}, {15, 2, 7, 12}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type * 10 + c.standard);
        Ann a = plain(c.type);
        a.general = general(c.type, 0, c.standard);
        Catia4AnnDescription d;
        d.reals = {0, 0};
        d.singles.assign(40, 0.0f);
        d.halves.assign(12, 0);
        for (int i = 0; i < 64; ++i) d.bytes.push_back(i);
        a.description = catia4_ann_description(d, WS);
        cache(a);
        Note_Params_V4 p;
        ASSERT_EQ(text_annotation_params_v4(0, c.type, &p), 0);
        EXPECT_EQ(p.justification, c.justification);
        EXPECT_EQ(p.spare, c.justification - 1);
        EXPECT_EQ(p.reference, c.justification + 1);
        EXPECT_EQ(p.orientation, c.justification - 3);
        EXPECT_EQ(p.writing_rule, c.writing_rule);
    }
}

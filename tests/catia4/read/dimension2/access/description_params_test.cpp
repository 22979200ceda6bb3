// The fields of the description (161) placed by the layout counts.
#include "catia4/read/dimension2/access/description_accessors.h"

#include "tests/support/catia4/dimension2_test_support.h"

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

namespace {

// Singles, halfwords and bytes all their own indexes.
Bytes indexed_description()
{
    Catia4AnnDescription d;
    d.reals = {0, 0};
    for (int i = 0; i < 40; ++i) d.singles.push_back(static_cast<float>(i));
    for (int i = 0; i < 12; ++i) d.halves.push_back(i);
    for (int i = 0; i < 64; ++i) d.bytes.push_back(i);
    return catia4_ann_description(d, WS);
}

} // namespace

TEST_F(Dimension2Test, SymbolParametersByTypeAndStandard)
{
    struct Case {
        const char* name;
        int type, standard;
        int code, second, cls;
        float scale, first_value;
    };
    // Nothing present: halfword 3, scale single 13 (15 for a chamfer), first
    // value single 25 (27), one less under ANSI.
    const Case cases[] = {
        {"distance", 1, 1, 3, 0, 3, 13, 25},
        {"distance under ANSI", 1, 2, 3, 0, 3, 13, 24},
        {"chamfer", 6, 1, 3, 3, 3, 15, 27},
        {"text with leader", 15, 1, 3, 0, 3, 2, 14},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Ann a = plain(c.type);
        a.general = general(c.type, 0, c.standard);
        a.description = indexed_description();
        cache(a);
        Symbol_Params_V4 p;
        ASSERT_EQ(symbol_params_v4(0, &p), 0);
        EXPECT_EQ(p.codes[0], c.code);
        EXPECT_EQ(p.classes[0], c.cls);
        EXPECT_EQ(p.codes[1], c.second);
        EXPECT_EQ(p.codes[2], 0);
        EXPECT_EQ(p.following, 4);
        EXPECT_EQ(p.following_copy, 4);
        EXPECT_EQ(p.scale, c.scale);
        EXPECT_EQ(p.first_value, c.first_value);
        EXPECT_EQ(p.length, c.first_value - 1);
        EXPECT_EQ(p.last_value, c.first_value + 1);
    }
    Ann a = plain(9);
    a.description = indexed_description();
    cache(a);
    Symbol_Params_V4 p;
    EXPECT_LT(symbol_params_v4(0, &p), 0); // a simple text has no symbols
}

TEST_F(Dimension2Test, LinkedDimensionBytes)
{
    Ann a = plain(1);
    a.general = general(1, 0, 1, 2); // a member of a linked group
    a.description = indexed_description();
    cache(a);
    Link_Params_V4 p;
    ASSERT_EQ(linked_dimension_params_v4(0, &p), 0);
    EXPECT_EQ(p.sign_rule, 42);
    EXPECT_EQ(p.extra_extension, 43);
    EXPECT_EQ(p.mode, 45);
    EXPECT_EQ(p.shortened, 50);
    a.general = general(1, 0, 2, 2); // ANSI
    cache(a);
    ASSERT_EQ(linked_dimension_params_v4(0, &p), 0);
    EXPECT_EQ(p.sign_rule, 35);
    EXPECT_EQ(p.mode, 38);
    a.general = general(1); // not linked
    cache(a);
    EXPECT_EQ(linked_dimension_params_v4(0, &p), -3);
}

// The separator's colour and thickness and the value score parameters, placed
// in the description by the type and the layout counts.
#include "catia4/read/dimension2/access/component_styles.h"

#include "tests/support/catia4/dimension2_test_support.h"

namespace {

// Singles are their own indexes, halfwords 100 + their index, bytes all `byte`.
Bytes numbered_description(int byte = 2)
{
    // Since every single and halfword carries its own index, an expected value in the tests names
    // the place it was read from: thickness 12 is single 12, and colour 102 is halfword 2.
    Catia4AnnDescription d;
    d.reals = {0, 0};
    for (int i = 0; i < 40; ++i) d.singles.push_back(static_cast<float>(i));
    for (int i = 0; i < 12; ++i) d.halves.push_back(100 + i);
    d.bytes.assign(64, byte);
    return catia4_ann_description(d, WS);
}

} // namespace

TEST_F(Dimension2Test, SeparatorStyleByType)
{
    struct Case {
        const char* name;
        int type, sub_type;
        bool dual, variant;
        int status, colour;
        float thickness;
    };
    // A second value moves both places: the distance reads single 12 and halfword 2, the dual
    // distance single 12 + 5 = 17 and halfword 2 + 2 = 4. A change in the layout counts shows up
    // here as a shifted number.
    const Case cases[] = {
        {"distance", 1, 0, false, false, 0, 102, 12},
        {"angular", 3, 1, false, false, 0, 102, 11},
        {"chamfer", 6, 0, false, false, 0, 102, 14},
        {"radius with the variant", 4, 1, false, true, 0, 104, 20},
        {"diameter on a cone", 5, 6, false, false, 0, 103, 18},
        {"diameter", 5, 1, false, false, 0, 102, 15},
        {"dual distance", 1, 0, true, false, 0, 104, 17}, // hb 2, e 5
        {"simple text", 9, 0, false, false, -15, 0, 0},   // the layout counts refuse it
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Ann a = plain(c.type, c.sub_type);
        a.description = numbered_description();
        if (c.dual) a.values = catia4_ann_values({{1.0}, {2.0}}, {}, WS);
        // The variant is read from the geometry, not from the description: byte 2 holds 4.
        if (c.variant) a.geometry = geometry_bytes(200, {{2, 4}});
        cache(a);
        Line_Style_V4 s;
        ASSERT_EQ(separator_style_v4(0, &s), c.status);
        // A refused query promises nothing about s, which has no starting values, so its fields
        // are not looked at.
        if (c.status != 0) continue;
        EXPECT_EQ(s.colour, c.colour);
        EXPECT_EQ(s.thickness, c.thickness);
        EXPECT_EQ(s.font, 1);
    }
}

TEST_F(Dimension2Test, ValueScoreParametersAndTheirCodes)
{
    struct Case {
        const char* name;
        int standard;
        bool dual;
        int byte; // every description byte
        int status;
    };
    // With all bytes alike, the value code and the dual code are always equal in these rows. A
    // wrong byte is therefore caught at the value code with -5, and the dual code's own error
    // needs the separate case after the loop.
    const Case cases[] = {
        {"a score line", 1, false, 2, 0},
        {"dual too", 1, true, 3, 0},
        {"no line drawn", 2, false, 1, -7},
        {"bad value code", 1, false, 4, -5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Ann a = plain(1);
        a.general = general(1, 0, c.standard);
        a.description = numbered_description(c.byte);
        if (c.dual) a.values = catia4_ann_values({{1.0}, {2.0}}, {}, WS);
        cache(a);
        Score_Params_V4 s;
        ASSERT_EQ(value_score_params_v4(0, &s), c.status);
        if (c.status != 0) continue;
        EXPECT_EQ(s.value_code, c.byte);
        // Without a second value the dual code is 0, although the description bytes are filled.
        EXPECT_EQ(s.dual_code, c.dual ? c.byte : 0);
        EXPECT_EQ(s.offset, 0.0f);
        EXPECT_EQ(s.start_extension, 1.0f);
        EXPECT_EQ(s.thickness, 2.0f);
        EXPECT_EQ(s.end_extension, 3.0f);
        EXPECT_EQ(s.colour, 100);
    }
    // A dual code outside 1 to 3: byte 11 of a dual distance.
    Ann a = plain(1);
    Catia4AnnDescription d;
    d.reals = {0, 0};
    d.singles.assign(40, 0.0f);
    d.halves.assign(12, 0);
    d.bytes.assign(64, 2);
    // The other bytes stay 2, so the value code passes and the 9 is met by the dual check alone,
    // which answers -6 and not -5.
    d.bytes[11] = 9;
    a.description = catia4_ann_description(d, WS);
    a.values = catia4_ann_values({{1.0}, {2.0}}, {}, WS);
    cache(a);
    Score_Params_V4 s;
    EXPECT_EQ(value_score_params_v4(0, &s), -6);
}

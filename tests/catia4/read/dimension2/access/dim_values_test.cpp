// The values of a dimension, their tolerances, and the appearance the driver
// gives a record from them.
#include "catia4/read/dimension2/access/dim_values.h"

#include <cstring>

#include "catia4/read/dimension2/dual_values.h"
#include "gco/store/drafting_records.h"
#include "tests/support/catia4/dimension2_test_support.h"

// Builds value sub-records, puts them in the cache and reads them back in two ways:
// annotation_values_v4 gives the raw numbers of the annotation at position 0, and
// dr_cat_dim_values_v4 turns those of element 1 into the appearance of a record. The readers are
// asked by position or element number, so the annotation has to be cached again after a change to
// its bytes. Damaged records must come back with a negative status that tells the kind of damage.
TEST_F(Dimension2Test, ValuesAndTolerancesInBothGroupSizes)
{
    // With the font word 48 each value takes 40 bytes: two values put the
    // tolerances at 8 + 2 x 40 = 88, else at 72.
    for (int font : {0, 48}) {
        SCOPED_TRACE(font);
        Ann a = plain(1);
        // A value is given as number, precision, height, format and mode; a tolerance as the value
        // it belongs to, counted from 1, its kind and its amount. So {1, 2, -0.2} is kind 2 of the
        // first value and comes back as lower[0].
        a.values = catia4_ann_values({{10.0, 0.1, 1.0f, 1}, {0.25, 16, 0.5f, 3, 2}},
                                     {{1, 1, 0.1}, {1, 2, -0.2}}, WS, -1, font);
        cache(a);
        Annotation_Values_V4 v;
        ASSERT_EQ(annotation_values_v4(0, &v), 0);
        EXPECT_EQ(v.count, 2);
        EXPECT_EQ(v.tolerance_count, 2);
        EXPECT_DOUBLE_EQ(v.value[0], 10.0);
        EXPECT_DOUBLE_EQ(v.value[1], 0.25);
        EXPECT_DOUBLE_EQ(v.upper[0], 0.1);
        EXPECT_DOUBLE_EQ(v.lower[0], -0.2);
        EXPECT_DOUBLE_EQ(v.precision[1], 16.0);
        EXPECT_EQ(v.mode[1], 2);
        EXPECT_FLOAT_EQ(v.height[1], 0.5f);
        EXPECT_EQ(v.font, font);
    }
}

TEST_F(Dimension2Test, DamagedValueRecordsAreRefused)
{
    struct Case {
        const char* name;
        Bytes values;
        int status;
    };
    Bytes short_tolerances = catia4_ann_values({{1.0}}, {{1, 1, 0.1}, {1, 2, 0.1}}, WS);
    // 8 bytes of head, one value of 32 and one tolerance of 16 make 56, while the counts still
    // announce two tolerances, which need 72.
    short_tolerances.resize(8 + 32 + 16); // the second tolerance entry cut off
    Bytes bad_kind = catia4_ann_values({{1.0}}, {{1, 5, 0.1}}, WS);
    const Case cases[] = {
        {"no sub-record", Bytes(), -2},
        {"five values", catia4_ann_values({{1}, {2}, {3}, {4}, {5}}, {}, WS), -4},
        {"three tolerances", catia4_ann_values({{1}}, {{1, 1, 0}, {1, 2, 0}, {1, 1, 0}}, WS), -5},
        {"tolerance past the end", short_tolerances, -2},
        {"tolerance kind 5", bad_kind, -6},
        {"values past the end", Bytes(16, 0), -2},
    };
    // Taken by value, since one case has its bytes patched below and the table is const.
    for (Case c : cases) {
        SCOPED_TRACE(c.name);
        // A count of two values asks for 8 + 2 x 32 = 72 bytes where only 16 are stored.
        if (std::strcmp(c.name, "values past the end") == 0) put_be16(c.values, 2, 2);
        Ann a = plain(1);
        a.values = c.values;
        cache(a);
        Annotation_Values_V4 v;
        EXPECT_EQ(annotation_values_v4(0, &v), c.status);
    }
}

TEST_F(Dimension2Test, ADualDistanceGetsTheDualValueFormat)
{
    Ann a = plain(1);
    a.general = general(1, 0, 3);
    a.values = catia4_ann_values({{10.0}, {0.39}}, {}, WS);
    cache(a);
    GCO_Dimension2* d = create_dimension2(GCO_DIM2_LINEAR_STYLED);
    ASSERT_NE(d, nullptr);
    dr_cat_dim_values_v4(1, 1, d);
    const GCO_Dim2_Appearance* ap = d->appearance;
    EXPECT_EQ(ap->dual_mode_display, 1);
    // Fatal on null, because the next line dereferences it.
    ASSERT_NE(ap->dual_value, nullptr);
    const GCO_Dim2_Value_Format& f = *ap->dual_value;
    EXPECT_EQ(f.value_show, 1);
    EXPECT_EQ(f.linear_precision, 1);
    EXPECT_EQ(f.toler_precision, 1);
    EXPECT_EQ(f.fraction_denominator, 1);
    EXPECT_EQ(f.angular_precision, 'd');
    EXPECT_EQ(f.decimal_separator, '.');
    EXPECT_EQ(f.suppress_trailing_zeros, 'n');
    EXPECT_EQ(f.tolerance_show, 'n');
    EXPECT_EQ(f.tolerance_type, 0);
    EXPECT_EQ(f.tolerance_site, 1);
    EXPECT_STREQ(f.units, "MM");
    EXPECT_EQ(ap->standard, 4); // DIN
    EXPECT_EQ(ap->folded, 1);   // no foreshortening parameter is answered
    EXPECT_DOUBLE_EQ(ap->break_pos, 0.5);
    // ap and f point into the record, so it is freed only after the last check on them.
    free_dimension2(&d);

    // One value: no dual value.
    a.values = catia4_ann_values({{10.0}}, {}, WS);
    cache(a);
    d = create_dimension2(GCO_DIM2_LINEAR_STYLED);
    dr_cat_dim_values_v4(1, 1, d);
    EXPECT_EQ(d->appearance->dual_mode_display, 0);
    EXPECT_EQ(d->appearance->dual_value, nullptr);
    free_dimension2(&d);
}

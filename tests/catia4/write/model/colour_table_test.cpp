#include "catia4/write/model/colour_table.h"

#include "catia4/write/model/master_records.h"
#include "tests/catia4/write/model/catia4_write_test_support.h"

namespace {

using namespace catia4_write_test;

using ColourTable = CatiaWriteTest;

int32_t rgb(int r, int g, int b)
{
    return r << 16 | g << 8 | b;
}

TEST_F(ColourTable, RgbColoursTakeTheFirstCloseColourElseTheNearest)
{
    struct Case {
        int r, g, b, colour;
    };
    const Case cases[] = {
        {255, 255, 255, 1}, {128, 128, 128, 13}, // within 8 of grey 13 (135)
        {10, 10, 10, 6},                         // within 8 of grey 6 (17)
        {0, 0, 0, 21},                           // 289 from 21, 36 and 51: the first wins
        {200, 100, 50, 74}, {255, 0, 0, 2},
    };
    for (const Case& c : cases) {
        int value = rgb(c.r, c.g, c.b);
        EXPECT_EQ(map_colour_to_catia(CATIA_COLOUR_RGB, &value), 0);
        EXPECT_EQ(value, c.colour) << c.r << " " << c.g << " " << c.b;
    }
}

TEST_F(ColourTable, NumberedAndPureColoursUseTheirTables)
{
    struct Case {
        int kind, value, result, colour;
    };
    const Case cases[] = {
        {0, 3, 0, 1},
        {0, 10, 0, 110},
        {0, 6, 0, 65},
        {0, 2, -1, 1},
        {0, 11, -1, 1},
        {5, 1, 0, 65},
        {5, 8, 0, 42},
        {5, 15, 0, 15},
        {5, 16, -1, 1},
        {5, 0, -1, 1},
        {9, 0xFFFFFF, 0, 1},
        {9, 0xFFFF00, 0, 5},
        {9, 0x808080, -1, 0x808080}, // no pure colour: the value is kept
        {7, 42, -1, 42},             // an unknown kind leaves the value
    };
    for (const Case& c : cases) {
        int value = c.value;
        EXPECT_EQ(map_colour_to_catia(c.kind, &value), c.result) << c.kind << " " << c.value;
        EXPECT_EQ(value, c.colour) << c.kind << " " << c.value;
    }
}

TEST_F(ColourTable, DefaultColoursMakeEveryColourZero)
{
    catia_write_settings.use_default_colours = CATIA_DEFAULT_COLOURS;
    for (int kind : {0, 5, 9, 100, 7}) {
        int value = 3;
        EXPECT_EQ(map_colour_to_catia(kind, &value), 0);
        EXPECT_EQ(value, 0);
    }
    catia_write_settings.use_default_colours = CATIA_DEFAULT_DITTO_COLOURS; // the driver's alone
    int value = 3;
    EXPECT_EQ(map_colour_to_catia(0, &value), 0);
    EXPECT_EQ(value, 1);
}

TEST_F(ColourTable, OverridingColoursAddsNewOnesFromSix)
{
    catia_write_settings.override_colours = true;
    int value = rgb(10, 200, 30);
    EXPECT_EQ(map_colour_to_catia(CATIA_COLOUR_RGB, &value), 0);
    EXPECT_EQ(value, 6);
    value = rgb(50, 60, 70);
    map_colour_to_catia(CATIA_COLOUR_RGB, &value);
    EXPECT_EQ(value, 7);
    value = rgb(12, 204, 28); // close to the first new one
    map_colour_to_catia(CATIA_COLOUR_RGB, &value);
    EXPECT_EQ(value, 6);
    value = rgb(255, 255, 0);
    map_colour_to_catia(CATIA_COLOUR_RGB, &value);
    EXPECT_EQ(value, 5);
    EXPECT_EQ(catia_colour_table.defined, 7);
    EXPECT_NE(captured().find("set col 6 3.921569 78.431373 11.764706\n"), std::string::npos);
    double r, g, b;
    int status;
    get_table_colour_catia(6, &r, &g, &b, &status);
    EXPECT_DOUBLE_EQ(g, 200.0 / 255);
    // With every colour defined the nearest one is taken.
    catia_colour_table.defined = 125;
    value = rgb(11, 201, 90);
    map_colour_to_catia(CATIA_COLOUR_RGB, &value);
    EXPECT_EQ(catia_colour_table.defined, 125);
    EXPECT_GE(value, 1);
    EXPECT_LE(value, 125);
}

TEST_F(ColourTable, TheDefaultTableFollowsItsRamps)
{
    struct Case {
        int index;
        double r, g, b;
    };
    const Case cases[] = {{1, 1, 1, 1},
                          {5, 1, 1, 0},
                          {6, 0.07, 0.07, 0.07},
                          {7, 0.13, 0.13, 0.13},
                          {8, 0.2, 0.2, 0.2},
                          {20, 1, 1, 1},
                          {21, 0.066667, 0, 0},
                          {50, 0, 1, 0},
                          {66, 0.066667, 0.066667, 0},
                          {111, 0, 0.466667, 0.066667},
                          {125, 0, 0.466667, 1}};
    for (const Case& c : cases) {
        double r, g, b;
        int status = -1;
        get_table_colour_catia(c.index, &r, &g, &b, &status);
        EXPECT_EQ(status, 0);
        EXPECT_EQ(r, c.r) << c.index;
        EXPECT_EQ(g, c.g) << c.index;
        EXPECT_EQ(b, c.b) << c.index;
    }
    for (int index : {0, 126}) {
        double r = 9, g = 9, b = 9;
        int status = 0;
        get_table_colour_catia(index, &r, &g, &b, &status);
        EXPECT_EQ(status, 1);
        EXPECT_EQ(r + g + b, 0.0);
    }
    EXPECT_TRUE(colour_table_available_catia());
    EXPECT_EQ(catia_colour_table.state, CATIA_COLOURS_DEFAULT);
}

TEST_F(ColourTable, SettingAColourChecksItsIndexAndPercentages)
{
    debug_level = 20;
    struct Case {
        int index;
        double r, g, b;
        int status;
    };
    const Case cases[] = {{6, 10, 20, 30, 0},     {125, 100, 0, 0, 0}, {5, 10, 10, 10, 452},
                          {126, 10, 10, 10, 452}, {9, -1, 0, 0, 459},  {9, 0, 101, 0, 460},
                          {9, 0, 0, 100.5, 461}};
    for (const Case& c : cases) {
        int status = -1;
        set_table_colour_catia(c.index, c.r, c.g, c.b, &status);
        EXPECT_EQ(status, c.status) << c.index;
    }
    double r, g, b;
    int status;
    get_table_colour_catia(9, &r, &g, &b, &status);
    EXPECT_EQ(r, 0.266667); // the refused settings left grey k = 4 as it was
    const std::string log_text = captured();
    EXPECT_NE(log_text.find("set col 6 10.000000 20.000000 30.000000\n"), std::string::npos);
    EXPECT_NE(log_text.find("WARNING Invalid Colour index setting to white\n"), std::string::npos);
    set_colour_companion_catia(3, 77);
    set_colour_companion_catia(128, 99); // outside: nothing
    EXPECT_EQ(catia_colour_table.companion[3], 77);
}

TEST_F(ColourTable, TheImageHoldsCompanionsFixedWordsAndColoursInNibbles)
{
    catia_write_settings.override_colours = true;
    int value = rgb(10, 200, 30);
    map_colour_to_catia(CATIA_COLOUR_RGB, &value);
    unsigned char* image = nullptr;
    int size = 0;
    ASSERT_EQ(make_colour_table_catia(&image, &size), 0);
    ASSERT_EQ(size, 512);
    const Bytes words(image, image + 512);
    std::free(image);
    const uint32_t fixed[8] = {0x05000564, 0x006F006F, 0x05200564, 0x0FFF0FFF,
                               0x0433000F, 0x056400F0, 0x02020F70, 0x090300FF};
    for (int k = 0; k < 8; ++k) EXPECT_EQ(be32(words, 4 * size_t(k)), fixed[k]) << k;
    EXPECT_EQ(be32(words, 32), 0x010101B0u);      // colour 6: blue 1, green 11, red 0
    EXPECT_EQ(be32(words, 36), 0x02230111u);      // colour 7, grey 0.13: 15 × 0.13 = 1.95 cut to 1
    EXPECT_EQ(be32(words, 4 * 127), 0x07300F70u); // colour 125: (0, 0.466667, 1)
    arm_catia_file_fault(CATIA_OP_ALLOC, 1);
    EXPECT_EQ(make_colour_table_catia(&image, &size), 1);
}

TEST_F(ColourTable, TheColourSubRecordIsFoundInsideItsRecordOnly)
{
    ASSERT_EQ(init_model_catia(1.0, 1000.0), 0);
    unsigned char* misc1 = nullptr;
    int size = 0;
    ASSERT_EQ(make_misc1_record_catia(&misc1, &size), 0);
    EXPECT_EQ(find_colour_subrecord_catia(misc1), 448 / 4);
    put_be16_at(misc1, 10, 2); // only two sub-records counted
    EXPECT_EQ(find_colour_subrecord_catia(misc1), 0);
    put_be16_at(misc1, 10, 3);
    put_be32_at(misc1, 4, 100); // a record that ends inside the table
    EXPECT_EQ(find_colour_subrecord_catia(misc1), 0);
    std::free(misc1);
    EXPECT_EQ(find_colour_subrecord_catia(nullptr), 0);
}

TEST_F(ColourTable, DebugLevel20TracesTheMatching)
{
    debug_level = 20;
    progress_log.debug_on = 1;
    int value = rgb(0, 0, 0);
    map_colour_to_catia(CATIA_COLOUR_RGB, &value);
    progress_log.debug_on = 0;
    const std::string log_text = captured();
    EXPECT_NE(log_text.find("DEBUG RGB 0 0 0 to 255 255 255 195075.000000 0\n"), std::string::npos);
    EXPECT_NE(log_text.find("DEBUG mapping RGB 0 0 0 to colour id 21\n"), std::string::npos);
}

} // namespace

// Colours: the default and the stored RGB tables, the colour visualisation
// modes, and the layer filter of the mask file.
#include <cstring>
#include <string>

#include "catia4/read/appearance/colours.h"
#include "catia4/read/appearance/layer_filter.h"
#include "catia4/read/model/queries.h"
#include "gco/attributes/colour_attributes.h"
#include "tests/support/catia4/catia4_driver_test_support.h"

namespace {

int packed(int index)
{
    int c = index;
    colour_index_to_rgb_v4(1, &c);
    return c;
}

int count_of(const std::string& text, const std::string& what)
{
    int n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

// Sub-record 17 of the misc record: 8 bytes, then a word per colour index.
Bytes rgb_table(size_t bytes)
{
    Bytes t(bytes, 0);
    t[8 + 4 * 6 + 2] = 15;   // index 6: blue 15
    t[8 + 4 * 6 + 3] = 0x0F; // and red 15
    t[8 + 4 * 7 + 3] = 0xF0; // index 7: green 15
    return t;
}

Catia4Entry shown(int type, int layer = 0, bool own_colour = true)
{
    Catia4Entry e = typed(type);
    e.flags = own_colour ? 0x84 : 0x04;
    e.layer = layer;
    return e;
}

} // namespace

class Catia4ColourTest : public Catia4DriverTest {};

TEST_F(Catia4ColourTest, DefaultTableAndItsWarningOncePerRun)
{
    capture_all();
    struct Case {
        int index, rgb;
    };
    const Case cases[] = {{22, 0x210000},  {8, 0x333333}, {1, 0xFFFFFF},   {0, 0xFFFFFF},
                          {126, 0xFFFFFF}, {6, 0x111111}, {111, 0x007711}, {2, 0xFF0000}};
    for (const Case& c : cases) EXPECT_EQ(packed(c.index), c.rgb) << c.index;
    close_cat_model(0); // a new model: still no second warning in this run
    EXPECT_EQ(packed(5), 0xFFFF00);
    const std::string warning =
        "Warning: No colour table saved in model using default RGB values\n";
    EXPECT_EQ(count_of(take_log(), warning), 1);
    reset_catia4_reader_v4(); // a new run
    packed(5);
    EXPECT_EQ(count_of(take_log(), warning), 1);
}

TEST_F(Catia4ColourTest, StoredTableTakesItsWordsWhenTheHeaderSaysSo)
{
    struct Case {
        bool header_flags;
        size_t bytes;
        int index6, index7;
    };
    const Case cases[] = {
        {true, 512, 0xFF00FF, 0x00FF00},
        {true, 504, 0x111111, 0x212121}, // words to byte 511 do not fit: the defaults
        {false, 512, 0x111111, 0x212121},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes);
        Catia4Builder b = catia4_builder(CATIA4_WORKSTATION);
        b.header.colour_table = c.header_flags;
        catia4_add_misc_record(b, 0, {{17, rgb_table(c.bytes)}});
        ASSERT_EQ(load_single(b), 0);
        EXPECT_EQ(packed(6), c.index6);
        EXPECT_EQ(packed(7), c.index7);
        EXPECT_EQ(packed(1), 0xFFFFFF); // fixed entries
        double r = 0, g = 0, bl = 0;
        int index = 130, status = 0;
        get_colour_rgb_v4(1, &index, &r, &g, &bl, &status);
        EXPECT_EQ(status, c.index6 == 0xFF00FF ? 0 : 466);
        if (status == 0) {
            EXPECT_EQ(index, 1); // outside the table: white
        }
        close_cat_model(0);
    }
}

namespace {

// A model whose misc record holds the layer and element-type colour table.
Catia4Builder sources_model(size_t bytes)
{
    Catia4Builder b = catia4_builder(CATIA4_WORKSTATION);
    Bytes sources(bytes, 0);
    if (bytes > 7) sources[7] = 4;     // layer 7: index 5
    if (bytes > 256) sources[256] = 9; // element type 1: index 10
    if (bytes > 272) sources[272] = 2; // element type 317: index 3
    catia4_add_misc_record(b, 0, {{15, sources}});
    return b;
}

} // namespace

TEST_F(Catia4ColourTest, LayerAndElementTypeModesReadTheTableOnce)
{
    Catia4Builder b = sources_model(383);
    const uint32_t p1 = catia4_add_element(b, shown(1, 7, false), {{2, Bytes(24, 0)}});
    const uint32_t p2 = catia4_add_element(b, shown(1, 7, false), {{2, Bytes(24, 0)}});
    ASSERT_EQ(load_single(b), 0);
    capture_all();
    catia4_driver_settings.colour_mode = CVM_LAYER;
    EXPECT_EQ(colour_from_visualisation_mode(1, p1, 1), 5);
    EXPECT_EQ(colour_from_visualisation_mode(1, p2, 1), 5);
    EXPECT_EQ(take_log(), "Info: Layer   7 has colour index   5\n");
    // The mode is fixed for the run: element type colours come from a new run.
    reset_catia4_reader_v4();
    ASSERT_EQ(load_single(b), 0);
    catia4_driver_settings.colour_mode = CVM_ELEMENT_TYPE;
    EXPECT_EQ(colour_from_visualisation_mode(1, p1, 1), 10);
    EXPECT_EQ(colour_from_visualisation_mode(1, p1, 317), 3);
    EXPECT_EQ(colour_from_visualisation_mode(1, p1, 0), 0);
    EXPECT_EQ(colour_from_visualisation_mode(1, p1, 200), 0); // no colour for the type
    EXPECT_EQ(take_log(), "Info: Element type   1 has colour index  10\n"
                          "Info: Element type 317 has colour index   3\n");
}

TEST_F(Catia4ColourTest, ShortSourceTableGivesNoColour)
{
    Catia4Builder b = sources_model(376); // short of the 383 positions
    const uint32_t p = catia4_add_element(b, shown(1, 7, false), {{2, Bytes(24, 0)}});
    ASSERT_EQ(load_single(b), 0);
    catia4_driver_settings.colour_mode = CVM_LAYER;
    EXPECT_EQ(colour_from_visualisation_mode(1, p, 1), 0);
    int index = -1, status = 0;
    colour_index_source_v4(1, 300, CVM_LAYER, &index, &status);
    EXPECT_NE(status, 0);
    colour_index_source_v4(1, 1, 9, &index, &status);
    EXPECT_EQ(status, 463);
}

TEST_F(Catia4ColourTest, SetAndViewModesTakeTheColourByteOfTheirEntry)
{
    Catia4Builder b = catia4_builder(CATIA4_WORKSTATION);
    put_u8(b.index, (11 - 1) * 8 + 13, 0x89); // the workspace entry the search stands on, raw
    put_u8(b.index, 13, 42);                  // the entry at pointer 1
    const uint32_t line = catia4_add_element(b, shown(2, 0, false), {{2, Bytes(64, 0)}});
    ASSERT_EQ(load_single(b), 0);
    int found = 0, end = 0, ier = 0;
    const int none = 0, after = 0;
    gisetl(&model1, &none, nullptr, nullptr, &after, &found, &end, &ier);
    catia4_driver_settings.colour_mode = CVM_SET;
    EXPECT_EQ(colour_from_visualisation_mode(1, line, 2), 0x89);
    reset_catia4_reader_v4();
    ASSERT_EQ(load_single(b), 0);
    catia4_driver_settings.colour_mode = CVM_VIEW;
    EXPECT_EQ(colour_from_visualisation_mode(1, line, 2), 42);
}

TEST_F(Catia4ColourTest, ModelModeIsLoggedAndReadIntoTheColourAttribute)
{
    Catia4Builder b = sources_model(383);
    b.header.colour_mode = 1; // byte 923: mode 2, Layer
    catia4_add_element(b, shown(1, 7, false), {{2, Bytes(24, 0)}});
    capture_all();
    ASSERT_EQ(read_model(b), 0);
    int first = 0, rgb = 0;
    ASSERT_EQ(get_colour_attribute(block.gco_data, 1, &first, &rgb), 0);
    EXPECT_EQ(rgb, 0xFFFF00); // index 5
    EXPECT_EQ(count_of(take_log(), "Info: Colour visualisation mode: Layer\n"), 1);
}

TEST_F(Catia4ColourTest, LayerFilterPutsItsLayersIntoTheMask)
{
    Catia4Builder b = catia4_builder(CATIA4_WORKSTATION);
    Bytes bits(32, 0xFF);
    bits[0] = 0x7F; // a clear most significant bit: layer 0 alone
    bits[1] = 0x00; // layers 8 to 15
    bits[2] = 0xF0; // layers 20 to 23
    catia4_add_layer_filter(b, "OTHER", Bytes(32, 0));
    catia4_add_layer_filter(b, "FRONT", bits);
    b.header.layer_filter[31] = 0xFE; // the work space's own filter: every layer but 255
    for (int i = 0; i < 31; ++i) b.header.layer_filter[i] = 0xFF;
    ASSERT_EQ(load_single(b), 0);
    capture_all();
    std::memcpy(layer_filter_request.name, "FRONT", 5);
    layer_filter_request.state = FILTER_OFF;
    int status = -1;
    dr_cat_filter(1, 10, &status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(layer_mask[0], 0);
    for (int layer = 1; layer < 8; ++layer) EXPECT_EQ(layer_mask[layer], 1) << layer;
    EXPECT_EQ(layer_mask[8], 0);
    EXPECT_EQ(layer_mask[21], 0);
    EXPECT_EQ(take_log(), "Layer filter FRONT applied\nOff layers\n"
                          "0 8 9 10 11 12 13 14 15 20 21  \n22 23  \n");
    reset_catia4_driver_settings();
    std::memcpy(layer_filter_request.name, "CURRENT_LAYER_FILTER", 20);
    layer_filter_request.state = FILTER_ONLY;
    dr_cat_filter(1, 10, &status);
    EXPECT_EQ(layer_mask[255], 2);
    EXPECT_EQ(layer_mask[254], 1);
    EXPECT_EQ(take_log(), "Layer filter CURRENT WORK SPACE applied\nOn layers\n255  \n");
    std::memcpy(layer_filter_request.name, "MISSING", 7);
    dr_cat_filter(1, 10, &status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(take_log(), "");
}

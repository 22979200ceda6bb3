// Symbol sub-elements: headers, payloads in the model's flavour, the failures
// that leave the buffer as it was, and the extent box.
#include "catia4/write/drafting/drafting_codes.h"
#include "catia4/write/drafting/symbol_elements.h"
#include "tests/catia4/write/drafting/drafting_test_support.h"

namespace {

using namespace drafting_test;

const double kPi = 3.141592654; // the writer's own degree factor

double payload(const Catia_Symbol_Buffer& b, int at, int i)
{
    const unsigned char* p = b.data + at + 8 + 8 * i;
    return catia_output_model.mainframe ? ibm_to_ieee_double(p) : read_be_double(p);
}

class SymbolElements : public DraftingTest, public ::testing::WithParamInterface<bool> {
protected:
    Catia_Symbol_Buffer buffer;
    void TearDown() override
    {
        free_symbol_buffer_catia(&buffer);
        DraftingTest::TearDown();
    }
};

TEST_P(SymbolElements, HeadersAndPayloadsOfEachKind)
{
    open(GetParam());
    const Made view = new_view();
    catia_output_model.current_view_number = view.plane;
    const Catia_Symbol_Pen pen{4, 3, 7, 5};
    const double c[2] = {1, 2}, s[2] = {0, 1}, e[2] = {3, 1};
    ASSERT_EQ(append_symbol_point_catia(1.5, -2, Catia_Symbol_Pen{6, 1, 7, 0}, &buffer), 0);
    ASSERT_EQ(append_symbol_line_catia(s, 1, e, 1, pen, &buffer), 0);
    ASSERT_EQ(append_symbol_circle_catia(c, 3, 0, 90, pen, &buffer), 0);
    ASSERT_EQ(append_symbol_ellipse_catia(c, 2, 1, 180, 0, 360, pen, &buffer), 0);
    ASSERT_EQ(append_symbol_parabola_catia(c, 0.5, 90, 1, 2, pen, &buffer), 0);
    ASSERT_EQ(append_symbol_hyperbola_catia(c, 2, 26.565051177, 0, -1, 1, pen, &buffer), 0);
    ASSERT_EQ(append_symbol_arrow_catia(e, s, 2, 3, Catia_Symbol_Pen{2, 1, 7, 1}, &buffer), 0);
    struct Want {
        int units, type, subtype, colour, thickness, style;
        std::vector<double> values;
    } want[] = {
        {3, 80, 0, 0x80, 2, 0x10, {1.5, -2}},
        {6, 81, 0, 0x84, 4, 0x20, {0, 1, 1, 0, 3}},
        {6, 82, 0, 0x84, 4, 0x20, {1, 2, 3, 0, kPi / 2}},
        {8, 86, 0, 0x84, 4, 0x20, {std::sqrt(0.75), 1, 2, 2, kPi, 0, 2 * kPi}},
        {8, 87, 0, 0x84, 4, 0x20, {1, 1, 2, 0.5, kPi / 2, -1, -2}},
        {8, 88, 0, 0x84, 4, 0x20, {std::sqrt(1.25), 1, 2, 2, 0, -1, 1}},
        {6, 100, 13, 0x80, 2, 0, {0, 1, 0, 3, 2}},
    };
    int at = 0;
    for (const Want& w : want) {
        ASSERT_LT(at, buffer.length);
        const unsigned char* h = buffer.data + at;
        EXPECT_EQ((h[0] << 8) | h[1], w.units) << w.type;
        EXPECT_EQ(h[2], w.type);
        EXPECT_EQ(h[3], w.subtype) << w.type;
        EXPECT_EQ(h[4], 7) << w.type;
        EXPECT_EQ(h[5], w.colour) << w.type;
        EXPECT_EQ(h[6], w.thickness) << w.type;
        EXPECT_EQ(h[7], w.style) << w.type;
        for (size_t i = 0; i < w.values.size(); ++i)
            EXPECT_NEAR(payload(buffer, at, int(i)), w.values[i], 1e-9) << w.type << " " << i;
        at += 8 * w.units;
    }
    EXPECT_EQ(at, buffer.length);
}

TEST_P(SymbolElements, LineAndArrowWithoutAFrameFailAndLeaveTheBuffer)
{
    open(GetParam());
    catia_output_model.current_view_number = 4321; // no such plane
    const double s[2] = {0, 0}, e[2] = {1, 0};
    ASSERT_EQ(append_symbol_point_catia(0, 0, Catia_Symbol_Pen{}, &buffer), 0);
    EXPECT_EQ(append_symbol_line_catia(s, 1, e, 1, Catia_Symbol_Pen{}, &buffer), 1994);
    EXPECT_EQ(append_symbol_arrow_catia(e, s, 1, 1, Catia_Symbol_Pen{}, &buffer), 1994);
    EXPECT_EQ(buffer.length, 24);
}

INSTANTIATE_TEST_SUITE_P(Flavours, SymbolElements, ::testing::Bool());

TEST(SymbolExtent, FirstPointSetsAllFourLaterOnesWiden)
{
    Catia_Symbol_Extent e;
    add_to_symbol_extent_catia(&e, 3, -1);
    EXPECT_FALSE(e.empty);
    EXPECT_EQ(e.min[0], 3);
    EXPECT_EQ(e.max[0], 3);
    EXPECT_EQ(e.min[1], -1);
    EXPECT_EQ(e.max[1], -1);
    add_to_symbol_extent_catia(&e, -2, 5);
    add_to_symbol_extent_catia(&e, 0, 0);
    EXPECT_EQ(e.min[0], -2);
    EXPECT_EQ(e.max[0], 3);
    EXPECT_EQ(e.min[1], -1);
    EXPECT_EQ(e.max[1], 5);
}

} // namespace

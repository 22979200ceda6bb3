// Symbol sub-elements: headers, payloads in the model's flavour, the failures
// that leave the buffer as it was, and the extent box.
#include <functional>

#include "catia4/write/drafting/curve_2d.h"
#include "catia4/write/drafting/drafting_codes.h"
#include "catia4/write/drafting/symbol_elements.h"
#include "catia4/write/model/file_ops.h"
#include "tests/catia4/write/drafting/drafting_test_support.h"

namespace {

using namespace drafting_test;

// Appends drawing sub-elements to a byte buffer, turns the buffer into a symbol record with an
// instance that places it, and checks the bytes of both. Every sub-element starts with an 8-byte
// header whose first two bytes give its length in 8-byte units, so a buffer can be walked from one
// to the next. Numbers are encoded for the model's flavour when they are appended, so the model
// must be open first, and lines and arrows also need a current view that exists. Forced allocation
// failures show what is left behind when a step fails.
const double kPi = 3.141592654; // the writer's own degree factor

// Reads the i-th 8-byte number after the 8-byte header found at offset at, as IBM floating point
// on the mainframe flavour and as a big-endian IEEE double otherwise.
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
        // The buffer is shared by all appends of one test, so it is released here once, even when
        // an assertion ended the test early.
        free_symbol_buffer_catia(&buffer);
        DraftingTest::TearDown();
    }
};

TEST_P(SymbolElements, HeadersAndPayloadsOfEachKind)
{
    open(GetParam());
    const Made view = new_view();
    catia_output_model.current_view_number = view.plane;
    // For lines and conics the pen values come out as thickness 4, style (3 - 1) << 4 = 0x20,
    // header byte 4 holding 7, and colour 0x80 | (5 - 1) = 0x84. The point does not follow this:
    // its pen {6, 1, 7, 0} gives thickness 2 and style 0x10.
    const Catia_Symbol_Pen pen{4, 3, 7, 5};
    const double c[2] = {1, 2}, s[2] = {0, 1}, e[2] = {3, 1};
    ASSERT_EQ(append_symbol_point_catia(1.5, -2, Catia_Symbol_Pen{6, 1, 7, 0}, &buffer), 0);
    ASSERT_EQ(append_symbol_line_catia(s, 1, e, 1, pen, &buffer), 0);
    ASSERT_EQ(append_symbol_circle_catia(c, 3, 0, 90, pen, &buffer), 0);
    ASSERT_EQ(append_symbol_ellipse_catia(c, 2, 1, 180, 0, 360, pen, &buffer), 0);
    ASSERT_EQ(append_symbol_parabola_catia(c, 0.5, 90, 1, 2, pen, &buffer), 0);
    ASSERT_EQ(append_symbol_hyperbola_catia(c, 2, 26.565051177, 0, -1, 1, pen, &buffer), 0);
    ASSERT_EQ(append_symbol_arrow_catia(e, s, 2, 3, Catia_Symbol_Pen{2, 1, 7, 1}, &buffer), 0);
    // Units count the header plus one per value, so five values make 6. Conics begin with the
    // eccentricity, except the circle: the ellipse with axes 2 and 1 gives sqrt(1 - 1/4) =
    // sqrt(0.75), the parabola 1, and the hyperbola, whose angle has tangent 1/2, gives sqrt(1 +
    // 1/4) = sqrt(1.25). Angles go in as degrees and are stored in radians, and the parabola's
    // range of 1 to 2 is stored with its signs turned.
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
        // Stops the walk before it reads past the data if fewer sub-elements were written than
        // expected.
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
    // The lengths add up to 45 units, or 360 bytes, so this also rules out stray bytes after the
    // last sub-element.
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
    // The point needs no view and stays as the only content: 3 units of 8 bytes.
    EXPECT_EQ(buffer.length, 24);
}

TEST_P(SymbolElements, ASubElementThatCannotGrowTheBufferLeavesItAsItWas)
{
    open(GetParam());
    const Made view = new_view();
    catia_output_model.current_view_number = view.plane;
    ASSERT_EQ(append_symbol_point_catia(1, 2, Catia_Symbol_Pen{}, &buffer), 0);
    const std::vector<unsigned char> before(buffer.data, buffer.data + buffer.length);
    const double c[2] = {0, 0}, e[2] = {1, 0};
    Packed_2D_Curve curve;
    const double coefficients[6] = {0, 0, 0, 4, 2, 0};
    // The curve is packed before any fault is armed, so that only the append itself runs under the
    // fault.
    pack_2d_curve_catia(1, 1, 0.0, 1.0, 1, 1, coefficients, &curve);
    const Catia_Symbol_Pen pen{};
    const std::function<int()> appends[] = {
        [&] { return append_symbol_point_catia(0, 0, pen, &buffer); },
        [&] { return append_symbol_line_catia(c, 1, e, 1, pen, &buffer); },
        [&] { return append_symbol_circle_catia(c, 1, 0, 90, pen, &buffer); },
        [&] { return append_symbol_ellipse_catia(c, 2, 1, 0, 0, 90, pen, &buffer); },
        [&] { return append_symbol_parabola_catia(c, 1, 0, 0, 1, pen, &buffer); },
        [&] { return append_symbol_hyperbola_catia(c, 2, 30, 0, 0, 1, pen, &buffer); },
        [&] { return append_symbol_curve_catia(&curve, pen, &buffer); },
        [&] { return append_symbol_arrow_catia(e, c, 1, 1, pen, &buffer); },
    };
    int kind = 0;
    for (const auto& append : appends) {
        // Makes the first allocation fail. The fault is armed afresh for each kind and cleared
        // before the next, so every append has to meet it on its own.
        arm_catia_file_fault(CATIA_OP_ALLOC, 1);
        EXPECT_EQ(append(), CATIA_SYMBOL_NO_MEMORY) << kind;
        reset_catia_file_faults();
        EXPECT_EQ(std::vector<unsigned char>(buffer.data, buffer.data + buffer.length), before)
            << kind++;
    }
}

// A symbol element that cannot be had writes no instance: it would place an
// element that is not there. The symbol counter advances whatever fails.
TEST_P(SymbolElements, ASymbolThatFailsIsWrittenWithoutItsInstance)
{
    open(GetParam());
    const Made view = new_view();
    catia_output_model.current_view_number = view.plane;
    ASSERT_EQ(append_symbol_point_catia(1, 2, Catia_Symbol_Pen{}, &buffer), 0);
    // A record holds the 8-byte name, the 24 bytes of the single point and 112 fixed bytes: 144 /
    // 8 = 18 units. An entry takes 40 bytes, or 5 units.
    const int32_t symbol_units = (8 + 24 + 112) / 8, symbol_entry_units = 5;
    // Failing at the identifier, the record or the entry leaves both tables at their old length,
    // so a record without its entry is not kept. Failing at the instance record keeps the finished
    // symbol, and so 18 and 5 units remain.
    struct Case {
        const char* what;
        long alloc; // the failing allocation: identifier, record, entry, instance record
        int status;
        int32_t t3_units, t5_units;
    } cases[] = {{"identifier", 1, 1001, 0, 0},
                 {"symbol record", 2, 1994, 0, 0},
                 {"symbol entry", 3, 1994, 0, 0},
                 {"instance record", 4, 1994, symbol_units, symbol_entry_units}};
    for (const Case& c : cases) {
        // The counters are taken again for each case, because the symbol counter moves every time
        // and the last case also lengthens both tables.
        const int32_t t3 = catia_output_model.t3_counter, t5 = catia_output_model.t5_counter;
        const int counter = catia_output_model.kind_counters[CATIA_SYMBOLS];
        int32_t element = 0;
        char* ident = nullptr;
        int status = 0;
        arm_catia_file_fault(CATIA_OP_ALLOC, c.alloc);
        put_symbol_catia(0, 0, 1, buffer, 0, &element, &ident, &status);
        reset_catia_file_faults();
        // The identifier belongs to the caller. It may still be null when its allocation failed,
        // which free accepts.
        std::free(ident);
        EXPECT_EQ(status, c.status) << c.what;
        EXPECT_EQ(catia_output_model.t3_counter - t3, c.t3_units) << c.what;
        EXPECT_EQ(catia_output_model.t5_counter - t5, c.t5_units) << c.what;
        EXPECT_EQ(catia_output_model.kind_counters[CATIA_SYMBOLS], counter + 1) << c.what;
    }
}

TEST_P(SymbolElements, SymbolAndInstanceRecordsAndEntries)
{
    open(GetParam());
    const Made view = new_view();
    catia_output_model.current_view_number = view.plane;
    catia_output_model.current_layer = 9;
    catia_output_model.current_thickness = 3;
    catia_output_model.current_line_type_line = 2;
    const double origin[2] = {0, 0};
    ASSERT_EQ(append_symbol_point_catia(1, 2, Catia_Symbol_Pen{}, &buffer), 0);
    ASSERT_EQ(append_symbol_circle_catia(origin, 1, 0, 360, Catia_Symbol_Pen{}, &buffer), 0);
    // The point takes 3 units and the circle 6, and 9 * 8 = 72.
    ASSERT_EQ(buffer.length, 72);
    const size_t symbols_before = list_entries(CATIA_LIST_DRAW_SYMBOLS).size();
    int32_t element = 0;
    char* ident = nullptr;
    int status = -1;
    put_symbol_catia(0.5, -1.5, 2.25, buffer, 4, &element, &ident, &status);
    ASSERT_EQ(status, 0);
    ASSERT_NE(ident, nullptr);
    EXPECT_EQ(std::string(ident), "SYM1    ");
    std::free(ident);
    // The colour passed in also becomes the model's current colour.
    EXPECT_EQ(catia_output_model.current_colour, 4);

    const Bytes r = record_at(element);
    // The name takes n bytes and the buffer m, and offsets are written in these terms because both
    // parts push the later ones along. Here 8 + 72 + 112 = 192 bytes, or 24 units.
    const size_t n = 8, m = 72;
    ASSERT_EQ(r.size(), n + m + 112);
    EXPECT_EQ(be32(r, 4), (n + m + 112) / 8);
    EXPECT_EQ(be16(r, 8), 1);
    EXPECT_EQ(be16(r, 10), 4);
    const std::vector<Subrecord> subs = subrecords(r);
    ASSERT_EQ(subs.size(), 4u);
    // Each subrecord counts its own 8-byte header: the name is 8 + 8 = 2 units, the buffer 8 + 72
    // = 10, the two singles and a double 8 + 16 = 3, and the blank text 8 + 48 = 7. With the 16
    // bytes in front, these 22 units make up the 192 bytes.
    const int kinds[4] = {1, 49, 43, 56}, units[4] = {2, 10, 3, 7};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(subs[size_t(i)].number, i + 1);
        EXPECT_EQ(subs[size_t(i)].kind, kinds[i]);
        EXPECT_EQ(subs[size_t(i)].units, units[i]);
    }
    const std::string id = GetParam() ? ebcdic_text(r, 24, 8) : text(r, 24, 8);
    EXPECT_EQ(id, "SYM1    ");
    // The buffer is copied byte for byte, with no conversion, since its numbers were already in
    // the model's flavour.
    EXPECT_TRUE(std::equal(buffer.data, buffer.data + m, r.begin() + long(n + 32)));
    EXPECT_EQ(model_single(r, n + m + 40), 0.5);
    EXPECT_EQ(model_single(r, n + m + 44), -1.5);
    EXPECT_EQ(GetParam() ? ibm_double(r, n + m + 48) : be_double(r, n + m + 48), 2.25);
    EXPECT_EQ(text(r, n + m + 64, 48), std::string(48, ' '));

    const Bytes e = entry_of(element);
    ASSERT_EQ(e.size(), 40u);
    EXPECT_EQ(e[4], 94);
    // The symbol's entry holds 1 here although another view is current; the instance's entry
    // further down holds that view's plane.
    EXPECT_EQ(be16(e, 6), 1);
    EXPECT_EQ(e[10], 9);
    EXPECT_EQ(e[12] & 0x80, 0); // never the colour flag
    EXPECT_EQ(e[14], 3);
    // Line type 2 sits in the upper half of the byte: 2 << 4 = 32.
    EXPECT_EQ(e[15], 32);
    EXPECT_EQ(be16(e, 18), int((n + m + 112) / 8));
    EXPECT_EQ(be16(e, 32), 0);
    EXPECT_EQ(be16(e, 34), 1);
    EXPECT_EQ(list_entries(CATIA_LIST_DRAW_SYMBOLS).size(), symbols_before + 1);

    // The instance follows the symbol's record in T3.
    const int32_t instance = element + int32_t((n + m + 112) / 8);
    const Bytes ir = record_at(instance);
    // Eight doubles starting at byte 24 fill the record: 24 + 64 = 88 bytes, or 11 units.
    ASSERT_EQ(ir.size(), 88u);
    EXPECT_EQ(be32(ir, 4), 11u);
    const double want[8] = {0, 0, 0, 1, 0, 0, 0, 0};
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(GetParam() ? ibm_double(ir, 24 + 8 * size_t(i))
                             : be_double(ir, 24 + 8 * size_t(i)),
                  want[i]);
    const Bytes ie = entry_of(instance);
    // One unit longer than the symbol's entry, to make room for the second link at byte 40.
    ASSERT_EQ(ie.size(), 48u);
    EXPECT_EQ(be16(ie, 0), 6);
    EXPECT_EQ(be16(ie, 2), 191);
    EXPECT_EQ(ie[4], 95);
    EXPECT_EQ(be16(ie, 6), view.plane);
    EXPECT_EQ(ie[12] & 0x80, 0x80);
    EXPECT_EQ(ie[13], 3);
    EXPECT_EQ(be16(ie, 18), 11);
    EXPECT_EQ(be32(ie, 20), uint32_t(instance));
    EXPECT_EQ(be16(ie, 32), 1);
    // The entry's links repeat the first word of a record: the one at 36 points to the instance's
    // own record and the one at 40 to the symbol it places.
    EXPECT_EQ(be32(ie, 36), be32(ir, 0));
    EXPECT_EQ(be32(ie, 40), be32(r, 0));
}

TEST_P(SymbolElements, IdentifierWidensAtTheTenThousandthSymbol)
{
    open(GetParam());
    const Made view = new_view();
    catia_output_model.current_view_number = view.plane;
    ASSERT_EQ(append_symbol_point_catia(0, 0, Catia_Symbol_Pen{}, &buffer), 0);
    // The counter holds the number that the next symbol will take, so two symbols starting from
    // 9999 leave it at 10001.
    catia_output_model.kind_counters[CATIA_SYMBOLS] = 9999;
    // SYM10000 would fill 8 bytes exactly, yet the field grows to 16, so a name keeps at least one
    // trailing blank.
    const char* want[2] = {"SYM9999 ", "SYM10000        "};
    for (const char* w : want) {
        int32_t element = 0;
        char* ident = nullptr;
        int status = -1;
        put_symbol_catia(0, 0, 0, buffer, 0, &element, &ident, &status);
        ASSERT_EQ(status, 0);
        EXPECT_EQ(std::string(ident), w);
        std::free(ident);
        // The wider name lengthens the whole record, from 144 bytes to 152.
        EXPECT_EQ(record_at(element).size(), std::strlen(w) + 24 + 112);
    }
    EXPECT_EQ(catia_output_model.kind_counters[CATIA_SYMBOLS], 10001);
}

TEST_P(SymbolElements, CurveCarriesItsHeaderAndSegmentsWithDisplayData)
{
    open(GetParam());
    // One line segment (degree 1) from (0, 0) to (4, 2).
    const double coefficients[6] = {0, 0, 0, 4, 2, 0};
    Packed_2D_Curve curve;
    pack_2d_curve_catia(1, 1, 0.0, 1.0, 1, 1, coefficients, &curve);
    const Catia_Symbol_Pen pen{3, 2, 5, 0};
    ASSERT_EQ(append_symbol_curve_catia(&curve, pen, &buffer), 0);
    // Length of the segment in units for degree 1: its header, four coefficients and two more
    // units. The other 40 bytes are the sub-element header and the 32-byte curve header, so the
    // total is 56 + 40 = 96 bytes, or L + 5 = 12 units.
    const int L = 2 * 1 + 5;
    ASSERT_EQ(buffer.length, 8 * L + 40);
    const unsigned char* h = buffer.data;
    EXPECT_EQ((h[0] << 8) | h[1], L + 5);
    EXPECT_EQ(h[2], 89);
    EXPECT_EQ(h[4], 5);
    EXPECT_EQ(h[5], 0x80);
    EXPECT_EQ(h[6], 3);
    EXPECT_EQ(h[7], 0x10);
    const unsigned char* c = h + 8;
    EXPECT_EQ((c[0] << 8) | c[1], 1);
    EXPECT_EQ((c[2] << 8) | c[3], 1);
    EXPECT_DOUBLE_EQ(payload(buffer, 0, 2), 1.0); // end fraction
    EXPECT_EQ((c[24] << 8) | c[25], 1);           // one segment
    EXPECT_EQ((c[26] << 8) | c[27], 111);         // display data filled
    const unsigned char* seg = c + 32;
    EXPECT_EQ((seg[0] << 8) | seg[1], L);
    EXPECT_EQ((seg[2] << 8) | seg[3], 2);
    EXPECT_GE((seg[4] << 8) | seg[5], 2);
    const double want[4] = {0, 4, 0, 2}; // x0, x1, y0, y1
    // The segment also opens with an 8-byte header, so payload works from its offset 40. The input
    // lists x, y, z for each power, while the stored form groups by axis and drops z.
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(payload(buffer, 40, i), want[i], 1e-12) << i;
}

// Runs every test twice: false writes IEEE doubles and plain text, true writes IBM doubles and
// EBCDIC names.
INSTANTIATE_TEST_SUITE_P(Flavours, SymbolElements, ::testing::Bool());

// The first point must replace the box and not merely widen it. Starting from zeros, (3, -1) would
// leave the minimum x at 0 and the maximum y at 0.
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
    // This point lies inside the box of -2 to 3 by -1 to 5, so it must change nothing.
    add_to_symbol_extent_catia(&e, 0, 0);
    EXPECT_EQ(e.min[0], -2);
    EXPECT_EQ(e.max[0], 3);
    EXPECT_EQ(e.min[1], -1);
    EXPECT_EQ(e.max[1], 5);
}

} // namespace

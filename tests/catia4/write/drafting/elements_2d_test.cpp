// 2D points, lines, circles and arrows: records, entries, the normal form of
// a line, the arrow geometry and the line density mapping.
#include "catia4/write/drafting/drafting_codes.h"
#include "catia4/write/drafting/elements_2d.h"
#include "tests/catia4/write/drafting/drafting_test_support.h"

namespace {

using namespace drafting_test;

// Checks the 2D drafting elements on two levels. The line normal form, the arrow geometry and the
// density mapping are plain functions and are tested on numbers alone, without an open model. The
// writers are then run in an open model, where plane, layer, colour, thickness and line type come
// from the shared catia_output_model and not from arguments, so a test sets that state before it
// writes. Results are read back as bytes of the Data record and the Index entry. The failure tests
// also compare the stream counters before and after.
const double kPi = 4.0 * std::atan(1.0);

TEST(LineNormalForm, NormalDistanceAndLimitsByCase)
{
    // A frame is nine numbers: the origin, then the two axes of the view.
    const double origin_frame[9] = {0, 0, 0, 1, 0, 0, 0, 1, 0};
    const double shifted_frame[9] = {0, 2, 0, 1, 0, 0, 0, 1, 0}; // view origin at (0, 2)
    struct Case {
        const char* what;
        const double* frame;
        double s[2], e[2];
        int sl, el;
        // The unit normal, the distance along it, and the limits of the start and the end along
        // the line. From (3, 0) to (3, 4) the direction is (0, 1), the normal (-1, 0), the
        // distance -3 and the limits 0 and 4. A line drawn right to left gives the same five
        // numbers as its reverse, so the limits are in rising order.
        double want[5];
    } cases[] = {
        {"vertical, upwards", origin_frame, {3, 0}, {3, 4}, 1, 1, {-1, 0, -3, 0, 4}},
        {"horizontal, left to right", origin_frame, {1, 5}, {4, 5}, 1, 1, {0, 1, 5, 1, 4}},
        {"horizontal, right to left", origin_frame, {4, 5}, {1, 5}, 1, 1, {0, 1, 5, 1, 4}},
        {"through the origin",
         origin_frame,
         {-1, -1},
         {2, 2},
         1,
         1,
         {-std::sqrt(0.5), std::sqrt(0.5), 0, -std::sqrt(2.0), 2 * std::sqrt(2.0)}},
        {"below the view origin", shifted_frame, {0, 0}, {5, 0}, 1, 1, {0, 1, -2, 0, 5}},
        {"both ends unlimited", origin_frame, {1, 5}, {4, 5}, 0, 0, {0, 1, 5, 10000, 10000}},
        {"start unlimited, on the other side",
         origin_frame,
         {-1, 5},
         {4, 5},
         0,
         1,
         {0, 1, 5, -10000, 4}},
    };
    // No model is open here, so the dimension is set by hand. An unlimited end takes it with the
    // sign of its own coordinate: a start at x = -1 becomes -10000.
    catia_output_model.model_dimension = 10000.0;
    for (const Case& c : cases) {
        double out[5];
        EXPECT_EQ(line_normal_form_catia(c.frame, c.s, c.sl, c.e, c.el, out), 0);
        for (int i = 0; i < 5; ++i) EXPECT_NEAR(out[i], c.want[i], 1e-12) << c.what << " " << i;
    }
}

TEST(ArrowGeometry, TailAngleLengthAndScale)
{
    // All zeros, even the axes: the expected results do not draw on the frame.
    const double frame[9] = {};
    struct Case {
        double tip[2], tail[2];
        // The angle runs from the tail to the tip and is kept from 0 up to a full turn: straight
        // down is 1.5 pi, not -pi / 2. Where tip and tail coincide there is no direction, and both
        // angle and length are 0.
        double angle, length;
    } cases[] = {{{3, 3}, {3, 3}, 0, 0},
                 {{4, 0}, {1, 0}, 0, 3},
                 {{1, 2}, {1, 0}, kPi / 2, 2},
                 {{-1, 0}, {0, 0}, kPi, 1},
                 {{0, -1}, {0, 0}, 1.5 * kPi, 1}};
    for (const Case& c : cases) {
        double out[5];
        EXPECT_EQ(arrow_geometry_catia(frame, c.tip, c.tail, 0.5, out), 0);
        EXPECT_DOUBLE_EQ(out[0], c.tail[0]);
        EXPECT_DOUBLE_EQ(out[1], c.tail[1]);
        EXPECT_NEAR(out[2], c.angle, 1e-12);
        EXPECT_DOUBLE_EQ(out[3], c.length);
        EXPECT_DOUBLE_EQ(out[4], 0.5);
    }
}

TEST(LineDensity, ClassAndWidthByDensity)
{
    struct Case {
        int density, cls;
        double width;
    } cases[] = {{0, 3, 0.7}, {1, 2, 0.2}, {3, 1, 0.1}, {2, 3, 0.4}, {7, 3, 0.4}, {-1, 3, 0.4}};
    for (const Case& c : cases) {
        // Set anew for each case because density 0 leaves the width as it was; the other densities
        // overwrite it. Values other than 0, 1 and 3, negative ones included, fall to class 3 and
        // 0.4.
        double width = 0.7;
        EXPECT_EQ(map_line_density_catia(c.density, &width), c.cls) << c.density;
        EXPECT_DOUBLE_EQ(width, c.width) << c.density;
    }
}

class Elements2d : public DraftingTest, public ::testing::WithParamInterface<bool> {};

TEST_P(Elements2d, EachElementRecordsTheCurrentPlaneLayerAndDisplayState)
{
    open(GetParam());
    // Leaves the new view current, which is why the elements below carry its plane in their
    // entries.
    const Made view = new_view();
    catia_output_model.current_layer = 12;
    catia_output_model.current_thickness = 6;
    catia_output_model.current_line_type = 3;
    catia_output_model.current_line_type_line = 2;
    catia_write_settings.point_display_type = 1;
    int32_t point = 0, tip = 0, line = 0, circle = 0, arrow = 0;
    int status = -1;
    put_2d_point_catia(1.5, -2, &point, &status);
    ASSERT_EQ(status, 0);
    put_2d_point_catia(4.5, 2, &tip, &status);
    const double s[2] = {0, 1}, e[2] = {3, 1};
    put_2d_line_catia(s, 1, e, 1, &line, &status);
    ASSERT_EQ(status, 0);
    int colour_status = 0;
    // Comes after the line and before the circle: the line is recoloured, and the circle picks the
    // colour up as the current one. Both show colour byte 6 and the added 0x80 flag, while the
    // arrow, though written later, shows neither.
    put_colour_catia(line, 7, &colour_status); // the current colour from here on
    put_2d_circle_catia(1, 2, 3, 0, 90, &circle, &status);
    ASSERT_EQ(status, 0);
    // Takes the elements of two points instead of coordinates, so both must have been written
    // before it.
    put_2d_arrow_catia(point, tip, 2.0, 3, &arrow, &status);
    ASSERT_EQ(status, 0);
    struct Want {
        int32_t element;
        size_t bytes;
        int type, subtype, flags, colour, thickness, style;
    } wants[] = {{point, 40, CATIA_TYPE_2D_POINT, 0, 0x67, 0, 2, 16},
                 {line, 64, CATIA_TYPE_2D_LINE, 0, 0x67 + 0x80, 6, 6, 32},
                 {circle, 64, CATIA_TYPE_2D_CIRCLE, 0, 0x67 + 0x80, 6, 6, 48},
                 {arrow, 96, CATIA_TYPE_ARROW, 13, 0x67, 0, 2, 0}};
    for (const Want& w : wants) {
        const Bytes r = record_at(w.element);
        ASSERT_EQ(r.size(), w.bytes) << w.type;
        const Bytes en = entry_of(w.element);
        EXPECT_EQ(en[4], w.type);
        EXPECT_EQ(en[5], w.subtype);
        EXPECT_EQ(be16(en, 6), view.plane);
        EXPECT_EQ(en[10], 12);
        EXPECT_EQ(en[12], w.flags) << w.type;
        EXPECT_EQ(en[13], w.colour) << w.type;
        EXPECT_EQ(en[14], w.thickness) << w.type;
        EXPECT_EQ(en[15], w.style) << w.type;
        EXPECT_EQ(be16(en, 16), 256);
        // The entry repeats the record's length in doublewords, for example 64 / 8 = 8 for the
        // line.
        EXPECT_EQ(be16(en, 18), int(w.bytes / 8));
        EXPECT_EQ(list_entries(CATIA_LIST_SET).size() > 0, true);
    }
    const Bytes p = record_at(point);
    EXPECT_DOUBLE_EQ(model_double(p, 24), 1.5);
    EXPECT_DOUBLE_EQ(model_double(p, 32), -2);
    double x = 0, y = 0;
    ASSERT_EQ(read_2d_point_catia(tip, &x, &y), 0);
    EXPECT_DOUBLE_EQ(x, 4.5);
    EXPECT_DOUBLE_EQ(y, 2);
    const Bytes c = record_at(circle);
    EXPECT_DOUBLE_EQ(model_double(c, 40), 3);
    // The writer turns degrees into radians with pi cut to 3.141592654. The exact pi / 2 lies
    // about 2e-10 away and would fail this tolerance.
    EXPECT_NEAR(model_double(c, 56), 90 * 3.141592654 / 180, 1e-15);
    const Bytes a = record_at(arrow);
    EXPECT_EQ(be16(a, 8), 0x8001);
    EXPECT_DOUBLE_EQ(model_double(a, 24), 1.5);
    // From the tail (1.5, -2) to the tip (4.5, 2) the steps are 3 and 4, hence this angle and the
    // length 5.
    EXPECT_NEAR(model_double(a, 40), std::atan2(4.0, 3.0), 1e-12);
    EXPECT_DOUBLE_EQ(model_double(a, 48), 5);
    EXPECT_DOUBLE_EQ(model_double(a, 56), 2);
    EXPECT_EQ(be16(a, 66), CATIA_SUB_ARROW_EXTRA);
    const Bytes l = record_at(line);
    // The line is stored in its normal form: y = 1 has the normal (0, 1) and the distance 1.
    EXPECT_DOUBLE_EQ(model_double(l, 24), 0);
    EXPECT_DOUBLE_EQ(model_double(l, 32), 1);
    EXPECT_DOUBLE_EQ(model_double(l, 40), 1);
}

INSTANTIATE_TEST_SUITE_P(Flavours, Elements2d, ::testing::Bool());

TEST_F(DraftingTest, ALineOrArrowOnAPlaneOutsideThePlaneTableFails)
{
    open();
    // Plane 77 has no row in the plane table, so no frame can be found for it, and both writers
    // below need one.
    catia_output_model.current_view_number = 77;
    double f[9];
    EXPECT_EQ(get_view_frame_catia(77, f), -1);
    const int32_t t3 = catia_output_model.t3_counter;
    const double s[2] = {0, 0}, e[2] = {1, 0};
    int32_t line = 0;
    int status = 0;
    put_2d_line_catia(s, 1, e, 1, &line, &status);
    EXPECT_EQ(status, CATIA_DRAFTING_RECORD_FAILED);
    // The frame is looked up before anything is appended, so the failure leaves T3 at its old
    // length.
    EXPECT_EQ(catia_output_model.t3_counter, t3);
    int32_t arrow = 0;
    put_2d_arrow_catia(1, 1, 1.0, 1, &arrow, &status);
    EXPECT_EQ(status, CATIA_DRAFTING_RECORD_FAILED);
    EXPECT_EQ(get_view_frame_catia(1, f), 0); // the default plane: identity
    // Index 3 is the x of the first axis and index 7 the y of the second.
    EXPECT_DOUBLE_EQ(f[3], 1.0);
    EXPECT_DOUBLE_EQ(f[7], 1.0);
}

TEST_F(DraftingTest, AFailedAppendLeavesTheStreamsAsTheyWere)
{
    open();
    const int32_t t3 = catia_output_model.t3_counter, t5 = catia_output_model.t5_counter;
    int32_t point = 0;
    int status = 0;
    // Refuses the first allocation after this line, which falls inside the point's append.
    arm_catia_file_fault(CATIA_OP_ALLOC, 1);
    put_2d_point_catia(0, 0, &point, &status);
    reset_catia_file_faults();
    EXPECT_EQ(status, CATIA_DRAFTING_RECORD_FAILED);
    // Both counters must stand still: if only one had moved, later elements would be written
    // against streams that no longer agree.
    EXPECT_EQ(catia_output_model.t3_counter, t3);
    EXPECT_EQ(catia_output_model.t5_counter, t5);
}

} // namespace

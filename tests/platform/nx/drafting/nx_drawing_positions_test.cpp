// Drawing positions as dimension associations: the linear kinds and the angle take them in a
// view of the drawing, measured where they lie, refused without a view, off the kinds that take
// none, or bare where a line is needed; a part keeps them through its
// file and refuses one on a kind that takes none.
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "platform/nx/nx_session.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_dimensions.h"
#include "platform/nx/nx_uf_drawing_parts.h"
#include "platform/nx/nx_uf_drawings.h"
#include "platform/nx/nx_uf_reading.h"
#include "tests/platform/nx/nx_fixture.h"
#include "tests/support/scratch_dir.h"

namespace {

// The mask value_text hands to UF_DRF_ask_ann_data, with its third entry alone switched on.
const int kTexts[NX_ANN_MASK_SIZE] = {0, 0, 1, 0};

// Makes the record of a drawing position. The object may be NULL_TAG for a bare position, or a
// point or line the position belongs to; the view is passed as given, so a test can also build a
// record that must be refused. The structure is initialised first so that the fields not set here
// hold defined values.
UF_DRF_object_s at_position(tag_t object, tag_t view, double x, double y)
{
    UF_DRF_object_s o;
    UF_DRF_init_object_structure(&o);
    o.object_tag = object;
    o.object_view_tag = view;
    o.object_assoc_type = NX_DRF_ASSOC_DRAWING_POSITION;
    // ThePartFileKeepsThemAndRefusesThemOffOtherKinds finds the saved record by the text " type=5
    // modifier=0", so a different modifier here would break that search.
    o.object_assoc_modifier = 0;
    o.assoc_dwg_pos[0] = x;
    o.assoc_dwg_pos[1] = y;
    return o;
}

// Makes an end point record, which names no view or position of its own. The tests use it for
// points as well as lines, with the modifier choosing the end.
UF_DRF_object_s end_of(tag_t object, int modifier)
{
    UF_DRF_object_s o;
    UF_DRF_init_object_structure(&o);
    o.object_tag = object;
    o.object_assoc_type = NX_DRF_ASSOC_END_POINT;
    o.object_assoc_modifier = modifier;
    return o;
}

// The dimension's value text ("" when it measures nothing).
std::string value_text(tag_t dimension)
{
    // Zero both starts the cycle and marks its end, so the loop has to make its first call before
    // it tests the value.
    int cycle = 0;
    do {
        int data[NX_ANN_DATA_SIZE] = {}, type = 0, form = 0, segments = 0;
        double origin[3], angle = 0;
        // A failed ask also gives "", so a caller cannot tell an error from a dimension without a
        // value. Tests that expect a number fail in either case.
        if (UF_DRF_ask_ann_data(&dimension, kTexts, &cycle, data, &type, &form, &segments, origin,
                                &angle) != 0)
            return "";
        // The data counts only while the cycle is nonzero, since the call that ends the cycle
        // delivers none. The first entry of form 1 supplies the text, and later ones are not
        // looked at.
        if (cycle != 0 && form == 1) {
            char text[NX_ANN_TEXT_BUFSIZE] = "";
            int length = 0;
            uc5574(1, data, text, &length);
            return text;
        }
    } while (cycle != 0);
    return "";
}

// Each test gets a new part with the drawing SHEET open and the tag of its sheet view in sheet_,
// the view that accepted positions refer to.
class Nx_Drawing_Positions : public Nx_Test {
protected:
    void SetUp() override
    {
        Nx_Test::SetUp();
        part_ = new_part("positions.prt");
        ASSERT_EQ(nx_create_drawing("SHEET", &drawing_), 0);
        ASSERT_EQ(UF_DRAW_open_drawing(drawing_), 0);
        ASSERT_EQ(UF_VIEW_ask_tag_of_view_name("SHEET@0", &sheet_), 0);
        // Two places, period, trailing zeros kept.
        int integers[NX_DRF_INTEGER_PREFERENCES];
        double reals[NX_DRF_REAL_PREFERENCES];
        char radius[NX_DRF_SYMBOL_BUFSIZE], diameter[NX_DRF_SYMBOL_BUFSIZE];
        // The current preferences are asked first so that only the three entries below change.
        // They are set before any dimension exists, because the expected texts, such as "30.00"
        // with its trailing zeros, depend on them.
        ASSERT_EQ(UF_DRF_ask_preferences(integers, reals, radius, diameter), 0);
        integers[3] = 2;
        integers[16] = 1;
        integers[90] = 0;
        ASSERT_EQ(UF_DRF_set_preferences(integers, reals, radius, diameter), 0);
    }

    // Makes a line in the plane z = 0. The check is an EXPECT because an ASSERT cannot be used in
    // a function that returns a value.
    tag_t line(double x1, double y1, double x2, double y2)
    {
        UF_CURVE_line_s l = {{x1, y1, 0}, {x2, y2, 0}};
        tag_t t = NULL_TAG;
        EXPECT_EQ(UF_CURVE_create_line(&l, &t), 0);
        return t;
    }

    tag_t part_ = NULL_TAG, drawing_ = NULL_TAG, sheet_ = NULL_TAG;
};

TEST_F(Nx_Drawing_Positions, LinearKindsMeasureThePositionsWhereTheyLie)
{
    const tag_t p = point(10, 20, 0);
    UF_DRF_text_s text;
    double origin[3] = {30, 60, 0};
    // The four linear kinds share one signature, so a function pointer lets one loop run them all.
    // The angular call takes an extra argument and is tested apart below.
    struct Case {
        const char* what;
        int (*create)(UF_DRF_object_p_t, UF_DRF_object_p_t, UF_DRF_text_p_t, double*, tag_t*);
        UF_DRF_object_s first, second;
        const char* value;
    };
    const tag_t base = line(0, 0, 40, 0);
    const Case cases[] = {
        // A point at its end and a bare position: 35.25 - 10 along X, 50 - 20 along Y.
        {"horizontal", UF_DRF_create_horizontal_dim, end_of(p, NX_DRF_END_FIRST),
         at_position(NULL_TAG, sheet_, 35.25, 50), "25.25"},
        {"vertical", UF_DRF_create_vertical_dim, end_of(p, NX_DRF_END_FIRST),
         at_position(NULL_TAG, sheet_, 35.25, 50), "30.00"},
        // Two positions 3-4-5 apart; a position of a point object lies where the record says.
        {"parallel", UF_DRF_create_parallel_dim, at_position(NULL_TAG, sheet_, 0, 0),
         at_position(p, sheet_, 3, 4), "5.00"},
        // From the line along X to a position 7 above it.
        {"perpendicular", UF_DRF_create_perpendicular_dim, end_of(base, NX_DRF_END_FIRST),
         at_position(NULL_TAG, sheet_, 12, 7), "7.00"},
    };
    for (const Case& k : cases) {
        // The create calls take pointers to records that are not const, so each const row is
        // copied first.
        UF_DRF_object_s first = k.first, second = k.second;
        tag_t dim = NULL_TAG;
        ASSERT_EQ(k.create(&first, &second, &text, origin, &dim), 0) << k.what;
        EXPECT_EQ(value_text(dim), k.value) << k.what;
        int count = 0;
        UF_DRF_object_p_t objects = nullptr;
        // The records come back in the order they were given, so objects[1] is the row's second
        // one. The array belongs to the caller, who frees it with UF_free.
        ASSERT_EQ(nx_ask_dimension_objects(dim, &count, &objects), 0);
        ASSERT_EQ(count, 2);
        EXPECT_EQ(objects[1].object_assoc_type, k.second.object_assoc_type) << k.what;
        // Compared exactly: the position must come back as it was given, not recomputed from the
        // measured value or from the point it is tied to.
        EXPECT_EQ(objects[1].assoc_dwg_pos[0], k.second.assoc_dwg_pos[0]) << k.what;
        EXPECT_EQ(objects[1].object_view_tag, k.second.object_view_tag) << k.what;
        UF_free(objects);
    }
    // A modifier a caller left in the record is kept, never read.
    UF_DRF_object_s first = end_of(p, NX_DRF_END_FIRST),
                    left = at_position(NULL_TAG, sheet_, 20, 9);
    // The measure still runs from the point at x = 10 to the position at x = 20, so the text stays
    // "10.00" with this modifier in place.
    left.object_assoc_modifier = NX_DRF_END_LAST;
    tag_t kept = NULL_TAG;
    ASSERT_EQ(UF_DRF_create_horizontal_dim(&first, &left, &text, origin, &kept), 0);
    EXPECT_EQ(value_text(kept), "10.00");
    // The angle takes a position on each of its lines (each measured as its line).
    UF_DRF_object_s a = at_position(base, sheet_, 5, 0),
                    b = at_position(line(0, 0, 0, 9), sheet_, 0, 5);
    tag_t angle = NULL_TAG;
    // Both positions carry a line's tag, which this kind needs: one line runs along X, the other
    // along Y. The check asks only that a value is measured, not what its text is.
    ASSERT_EQ(UF_DRF_create_angular_dim(NX_ANGULAR_MINOR, &a, &b, &text, origin, &angle), 0);
    EXPECT_NE(value_text(angle), "");
}

TEST_F(Nx_Drawing_Positions, RefusedPositionsMakeNothing)
{
    const tag_t p = point(10, 20, 0), base = line(0, 0, 40, 0);
    UF_DRF_text_s text;
    double origin[3] = {30, 60, 0};
    const double nan = std::nan("");
    struct Case {
        const char* what;
        UF_DRF_object_s record;
        int status;
    };
    // Each row departs in one respect from a record the horizontal dimension accepts. The last
    // passes the drawing's own tag where the tag of its sheet view belongs.
    const Case cases[] = {
        {"no view", at_position(NULL_TAG, NULL_TAG, 1, 2), NX_status_bad_value},
        {"not finite", at_position(NULL_TAG, sheet_, nan, 2), NX_status_bad_value},
        {"a dead object", at_position(999999, sheet_, 1, 2), NX_status_bad_tag},
        {"a drawing for its view", at_position(NULL_TAG, drawing_, 1, 2), NX_status_wrong_type},
    };
    for (const Case& k : cases) {
        UF_DRF_object_s first = end_of(p, NX_DRF_END_FIRST), second = k.record;
        // Starts at a value other than NULL_TAG, so the check below proves that the refused call
        // cleared the output and did not merely leave it alone.
        tag_t dim = 1;
        EXPECT_EQ(UF_DRF_create_horizontal_dim(&first, &second, &text, origin, &dim), k.status)
            << k.what;
        EXPECT_EQ(dim, NULL_TAG) << k.what;
    }
    // A bare position where a line is needed; a kind that takes no positions.
    UF_DRF_object_s bare = at_position(NULL_TAG, sheet_, 1, 2), other = end_of(p, 1);
    // Shared by the four calls that follow and checked once after the last, so a tag stored by the
    // final call or left over from an earlier one would show.
    tag_t dim = 1;
    EXPECT_EQ(UF_DRF_create_perpendicular_dim(&bare, &other, &text, origin, &dim),
              NX_status_wrong_type);
    EXPECT_EQ(UF_DRF_create_angular_dim(NX_ANGULAR_MINOR, &bare, &other, &text, origin, &dim),
              NX_status_wrong_type);
    // This position has a line to belong to, so what is refused is the radius kind itself and not
    // the lack of an object.
    UF_DRF_object_s line_position = at_position(base, sheet_, 1, 2);
    EXPECT_EQ(UF_DRF_create_radius_dim(&line_position, &text, origin, &dim), NX_status_wrong_type);
    // The cylindrical kind answers with a bad value, where the calls above answer with a wrong
    // type.
    UF_DRF_object_s cyl = at_position(p, sheet_, 1, 2);
    EXPECT_EQ(UF_DRF_create_cylindrical_dim(&other, &cyl, &text, origin, &dim),
              NX_status_bad_value);
    EXPECT_EQ(dim, NULL_TAG);
}

TEST_F(Nx_Drawing_Positions, ThePartFileKeepsThemAndRefusesThemOffOtherKinds)
{
    const tag_t p = point(10, 20, 0);
    UF_DRF_text_s text;
    double origin[3] = {30, 60, 0};
    UF_DRF_object_s first = end_of(p, NX_DRF_END_FIRST),
                    second = at_position(NULL_TAG, sheet_, 35.25, 50);
    tag_t dim = NULL_TAG;
    ASSERT_EQ(UF_DRF_create_horizontal_dim(&first, &second, &text, origin, &dim), 0);
    // The part is saved and closed before its text is read, so what is loaded below comes from the
    // file and not from the part in the session.
    ASSERT_EQ(UF_PART_save(), 0);
    ASSERT_EQ(UF_PART_close(part_, 1, 1), 0);
    const std::string good = quillon_test::read_all(path("positions.prt"));
    // The part holds one dimension, and of its two records the first is an end point, so this
    // finds the line of the drawing position.
    const size_t at = good.find(" type=5 modifier=0");
    ASSERT_NE(at, std::string::npos) << good;
    tag_t part = NULL_TAG;
    std::string message;
    ASSERT_EQ(nx_load_part_text(good.data(), good.size(), "good.prt", &part, &message), 0)
        << message;
    tag_t d = NULL_TAG;
    ASSERT_EQ(UF_OBJ_cycle_objs_in_part(part, UF_dimension_type, &d), 0);
    ASSERT_NE(d, NULL_TAG);
    // The value is measured again from the loaded records, 35.25 - 10, and its two places show
    // that the text format survived the file too.
    EXPECT_EQ(value_text(d), "25.25");
    int count = 0;
    UF_DRF_object_p_t objects = nullptr;
    ASSERT_EQ(nx_ask_dimension_objects(d, &count, &objects), 0);
    ASSERT_EQ(count, 2);
    EXPECT_EQ(objects[1].object_assoc_type, NX_DRF_ASSOC_DRAWING_POSITION);
    EXPECT_EQ(objects[1].assoc_dwg_pos[1], 50);
    UF_free(objects);
    UF_PART_close_all();
    // Without its view, or on a radius dimension: refused with the line.
    const size_t line_start = good.rfind('\n', at) + 1;
    const std::string line = good.substr(line_start, good.find('\n', at) - line_start);
    std::string no_view = line;
    const size_t view_at = no_view.find(" view=@");
    ASSERT_NE(view_at, std::string::npos) << line;
    // Removes the field with its leading space, up to the space before the next field, so the
    // others stay separated. If the view were the last field, the count would run past the end and
    // erase would stop at the end of the line.
    no_view.erase(view_at, no_view.find(' ', view_at + 1) - view_at);
    std::string damaged = good;
    damaged.replace(line_start, line.size(), no_view);
    // Not NULL_TAG at the start, so the check after the load shows that a refused file clears the
    // output.
    tag_t other = 7;
    EXPECT_EQ(nx_load_part_text(damaged.data(), damaged.size(), "bad.prt", &other, &message),
              NX_status_file_damaged);
    EXPECT_EQ(other, NULL_TAG);
    EXPECT_NE(message.find("a drawing position without its view"), std::string::npos) << message;
    std::string radius = good;
    const size_t subtype_at = radius.find("dimension id=");
    // The search starts at the dimension's own record, so the subtype of an object written earlier
    // in the file is not changed by mistake.
    const size_t s = radius.find(" subtype=", subtype_at);
    // The new text is as long as the old, so one digit changes and the rest of the record, its
    // drawing position included, stays as saved.
    radius.replace(s, std::string(" subtype=1").size(), " subtype=9");
    EXPECT_EQ(nx_load_part_text(radius.data(), radius.size(), "bad.prt", &other, &message),
              NX_status_file_damaged);
    EXPECT_NE(message.find("takes no drawing position"), std::string::npos) << message;
}

// Loads two stored files instead of text saved during the test, so a change to the part format
// that no longer reads them shows up here.
TEST_F(Nx_Drawing_Positions, TheFuzzSeedsLoadOrFailWithTheirLine)
{
    const std::string dir = std::string(QUILLON_FIXTURES) + "/fuzz/nx_part_fuzz/";
    const std::string text = quillon_test::read_all(dir + "dimensions_drawing_position.prt");
    tag_t part = NULL_TAG;
    std::string message;
    ASSERT_EQ(nx_load_part_text(text.data(), text.size(), "seed.prt", &part, &message), 0)
        << message;
    tag_t d = NULL_TAG;
    ASSERT_EQ(UF_OBJ_cycle_objs_in_part(part, UF_dimension_type, &d), 0);
    int count = 0;
    UF_DRF_object_p_t objects = nullptr;
    ASSERT_EQ(nx_ask_dimension_objects(d, &count, &objects), 0);
    ASSERT_EQ(count, 2);
    EXPECT_EQ(objects[1].object_assoc_type, NX_DRF_ASSOC_DRAWING_POSITION);
    // The stored seed holds the same x, 35.25, that the other tests give their horizontal
    // dimension.
    EXPECT_EQ(objects[1].assoc_dwg_pos[0], 35.25);
    UF_free(objects);
    const std::string bad = quillon_test::read_all(dir + "dimensions_position_no_view.prt");
    tag_t other = 7;
    EXPECT_EQ(nx_load_part_text(bad.data(), bad.size(), "bad.prt", &other, &message),
              NX_status_file_damaged);
    EXPECT_EQ(other, NULL_TAG);
    // The message must carry the name passed to the load and the number of the line at fault.
    // Adding or removing a line above that record in the seed would therefore break this check.
    EXPECT_NE(message.find("bad.prt: line 11: a drawing position without its view"),
              std::string::npos)
        << message;
}

} // namespace

// A note stroked into model space and copied into a generic record.
#include "addin/pmi/tessellation/note_stroking.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "addin/pmi/tessellation/polyline_buffers.h"
#include "tests/addin/pmi/pmi_fixtures.h"

using pmi_test::Clean_Fonts;

namespace {

// A note "A" (a = 2, w = 1, left-justified) in the plane through (1, 2, 3) whose x axis is model
// y and whose y axis is model z: a glyph point (x, y) lies at (1, 2 + x, 3 + y).
PMIAttrNote plane_note(const char* text)
{
    // Value initialisation leaves the counts at 0 and the pointers null, so the note starts
    // without polylines or sub-records and a test sets just the fields it is about.
    PMIAttrNote n{};
    PMIAttrHead& h = n.head;
    // The plane is given by three points, not by directions: x_point less the origin is (0, 1, 0)
    // and y_point less the origin is (0, 0, 1). Storing the bare axis vectors here would describe
    // another plane.
    const float origin[3] = {1, 2, 3}, x[3] = {1, 3, 3}, y[3] = {1, 2, 4};
    std::memcpy(h.plane_origin, origin, sizeof origin);
    std::memcpy(h.x_point, x, sizeof x);
    std::memcpy(h.y_point, y, sizeof y);
    h.char_height = 2;
    h.width_factor = 0.5f;
    h.coords_per_point = 2;
    // The label has to come from the heap, because the sub-record test hands it to std::free. The
    // text may be a literal: it sits outside the head that free_attr_graphics is given.
    h.label = strdup("label");
    n.justification = NOTE_JUSTIFY_LEFT;
    n.note_text = const_cast<char*>(text);
    return n;
}

std::vector<int> shorts(const int16_t* v, int n)
{
    // A null array gives an empty vector whatever the count says, so a missing array shows up as a
    // failed comparison and not as a crash.
    return v != nullptr ? std::vector<int>(v, v + n) : std::vector<int>{};
}

} // namespace

// Follows one glyph through the whole chain: stroked in 2D, placed in the plane, then copied to a
// record with storage of its own. The A has three strokes of two points, so poly_index holds a
// leading 0 and the running point counts 2, 4 and 6.
TEST(NoteStroking, TheGenericRecordHoldsTheNotePlacedInModelSpace)
{
    Clean_Fonts clean;
    PMIAttrNote n = plane_note("A");
    n.head.note_kind = 5;
    PMIAttrGeneric* g = nullptr;
    ASSERT_EQ(stroke_generic_note(&n, nullptr, 0, &g, 1), 0);
    const PMIAttrHead& h = g->head;
    EXPECT_STREQ(g->attr_name, "Generic Note");
    EXPECT_STREQ(g->attr_kind, "PMI");
    EXPECT_EQ(g->kind_shorts[0], 256);
    EXPECT_EQ(g->kind_shorts[1], 1);
    EXPECT_EQ(g->generic_type, 40);
    EXPECT_STREQ(h.label, "label");
    // Compares the addresses, not the characters: the record must own a label of its own, since
    // the note and the record are freed separately.
    EXPECT_NE(h.label, n.head.label);
    EXPECT_EQ(h.coords_per_point, 3);
    EXPECT_EQ(shorts(h.poly_index, h.n_poly_index), (std::vector<int>{0, 2, 4, 6}));
    // The first number of the pair is the count of poly_index entries, here 4, and not the count
    // of strokes.
    EXPECT_EQ(shorts(h.prim_list, h.n_prim_list), (std::vector<int>{4, 8}));
    EXPECT_FLOAT_EQ(h.coord_list[0], 1);
    // Glyph x runs along model y. The cursor starts 0.2 in and the apex of the A is at 10/22 =
    // 0.4545, which gives 2 + 0.6545.
    EXPECT_FLOAT_EQ(h.coord_list[1], static_cast<float>(2 + (0.2 + 0.4545)));
    EXPECT_FLOAT_EQ(h.coord_list[2], 3 + 2.0f);
    // Index 17 is 5 * 3 + 2, the z of the sixth and last point. The crossbar is 8/22 = 0.3636 of
    // the height 2 above the origin's z of 3.
    EXPECT_FLOAT_EQ(h.coord_list[17], static_cast<float>(3 + 0.3636 * 2));
    EXPECT_EQ(h.char_height, 2.0f);
    EXPECT_EQ(h.width_factor, 0.5f);
    EXPECT_EQ(h.note_kind, 0); // the kind stays the record's own
    free_generic_attr(&g);
    EXPECT_EQ(g, nullptr);
    // Stroking fills the note's own head as well as the record, so the note has arrays to release
    // after the record is gone.
    free_attr_graphics(&n.head);
}

// The note brings one polyline of two points. The new ends go on from its last end: the glyph's 2,
// 4, 6 become 4, 6, 8, and the leading 0 is not repeated.
TEST(NoteStroking, TheNotesOwnPolylinesStayFirst)
{
    Clean_Fonts clean;
    PMIAttrNote n = plane_note("A");
    int16_t index[] = {0, 2}, prims[] = {2, 8};
    float coords[] = {0, 0, 1, 0.5f};
    n.head.poly_index = index;
    n.head.n_poly_index = 2;
    n.head.prim_list = prims;
    n.head.n_prim_list = 2;
    n.head.coord_list = coords;
    // The frame is built from the same note that receives the result, so the text is read from n
    // while its head gets the new arrays.
    PMITessNoteFrame_GCO frame(n);
    Generic_Short_Buffer ends, primitives;
    Generic_Float_Buffer placed;
    ASSERT_EQ(tessellate_into_attr(frame, &n, ends, primitives, placed), 0);
    EXPECT_EQ(shorts(n.head.poly_index, n.head.n_poly_index), (std::vector<int>{0, 2, 4, 6, 8}));
    // The first number of a pair is a running total of poly_index entries: 2 for the note's own
    // part, then 5 with the three strokes of the A added.
    EXPECT_EQ(shorts(n.head.prim_list, n.head.n_prim_list), (std::vector<int>{2, 8, 5, 8}));
    EXPECT_EQ(n.head.coords_per_point, 3);
    // The note's 2D points are placed in its plane like the new ones.
    const float* c = n.head.coord_list;
    EXPECT_EQ(std::vector<float>(c, c + 6), (std::vector<float>{1, 2, 3, 1, 3, 3.5f}));
    // The third point is the first of the glyph and starts at index 6, so c[7] is its model y.
    EXPECT_FLOAT_EQ(c[7], static_cast<float>(2 + 0.6545));
    free_attr_graphics(&n.head); // the arrays tessellation made; the note's own were ours
}

// With coords_per_point at 3 the points already lie in model space and must not go through the
// plane again. The empty text adds no stroke, so the result is the note's single point alone.
TEST(NoteStroking, TheNotesOwnPointsInModelSpaceAreKept)
{
    Clean_Fonts clean;
    PMIAttrNote n = plane_note("");
    int16_t index[] = {0, 1};
    float coords[] = {7, 8, 9};
    n.head.poly_index = index;
    n.head.n_poly_index = 2;
    n.head.coord_list = coords;
    n.head.coords_per_point = 3;
    PMIAttrGeneric* g = nullptr;
    ASSERT_EQ(stroke_generic_note(&n, nullptr, 0, &g, 1), 0);
    EXPECT_EQ(shorts(g->head.poly_index, g->head.n_poly_index), (std::vector<int>{0, 1}));
    EXPECT_EQ(std::vector<float>(g->head.coord_list, g->head.coord_list + 3),
              (std::vector<float>{7, 8, 9}));
    free_generic_attr(&g);
    free_attr_graphics(&n.head);
}

// The text is "A", yet no polyline comes out: having a sub-record is enough to skip the stroking.
// The copy must still reach every array of the sub-record, whose lengths come from its own counts.
TEST(NoteStroking, ANoteWithSubRecordsIsCopiedDeeplyButNotStroked)
{
    Clean_Fonts clean;
    PMIAttrNote n = plane_note("A");
    int16_t s3[] = {1, 2}, s2[] = {3, 1};
    int32_t ints[] = {1, 2, 3, 4, 5, 6};
    PMIAttrSubRecord sub{};
    sub.text = const_cast<char*>("sub");
    sub.values[8] = 9;
    sub.count3 = 2;
    sub.shorts3 = s3;
    sub.count2 = 2;
    sub.shorts2 = s2;
    sub.count1 = 2; // x the largest of shorts2 (3): six ints
    sub.ints = ints;
    n.head.sub_records = &sub;
    n.head.n_sub_records = 1;
    PMIAttrGeneric* g = nullptr;
    ASSERT_EQ(stroke_generic_note(&n, nullptr, 0, &g, 1), 0);
    EXPECT_EQ(g->head.n_poly_index, 0);
    EXPECT_EQ(g->head.coord_list, nullptr);
    ASSERT_EQ(g->head.n_sub_records, 1);
    const PMIAttrSubRecord& copy = g->head.sub_records[0];
    EXPECT_NE(copy.text, sub.text);
    EXPECT_STREQ(copy.text, "sub");
    EXPECT_EQ(copy.values[8], 9);
    EXPECT_EQ(shorts(copy.shorts3, copy.count3), (std::vector<int>{1, 2}));
    EXPECT_EQ(shorts(copy.shorts2, copy.count2), (std::vector<int>{3, 1}));
    // Six is count1 times the largest value in shorts2, 2 * 3. Taking count1 alone as the length
    // would lose the last four ints.
    EXPECT_EQ(std::vector<int>(copy.ints, copy.ints + 6), (std::vector<int>{1, 2, 3, 4, 5, 6}));
    free_generic_attr(&g);
    // The sub-record and its arrays are locals of this test, so just the heap label is released.
    std::free(n.head.label);
}

// The attributes have two uses here: they are copied into the record, and FRAME_WIDTH changes the
// layout. A null value must stay null in the copy and not turn into an empty string.
TEST(NoteStroking, AttributesAreCopiedAndTheFrameCanReadThem)
{
    Clean_Fonts clean;
    PMIAttrEntry attrs[] = {{const_cast<char*>("FRAME_WIDTH"), const_cast<char*>("10"), 3},
                            {const_cast<char*>("NOTE"), nullptr, 4}};
    PMIAttrNote n = plane_note("A");
    n.justification = NOTE_JUSTIFY_RIGHT;
    PMIAttrGeneric* g = nullptr;
    ASSERT_EQ(stroke_generic_note_with_attrs(&n, attrs, 2, &g), 0);
    ASSERT_EQ(g->n_attributes, 2);
    EXPECT_NE(g->attributes[0].name, attrs[0].name);
    EXPECT_STREQ(g->attributes[0].value, "10");
    EXPECT_EQ(g->attributes[0].flag, 3);
    EXPECT_EQ(g->attributes[1].value, nullptr);
    // Right-justified in a frame 10 wide: the A starts at W / a - N = 4.
    EXPECT_FLOAT_EQ(g->head.coord_list[1], static_cast<float>(2 + 4 + 0.4545));
    free_generic_attr(&g);
    free_attr_graphics(&n.head);

    // A fresh note has no polylines yet, so coord_list[1] is again the first point of the A.
    PMIAttrNote plain = plane_note("A");
    plain.justification = NOTE_JUSTIFY_RIGHT;
    ASSERT_EQ(stroke_generic_note(&plain, attrs, 2, &g, 1), 0); // the frame is the note's alone
    // Without the frame attribute the start is 0.5 - 1 = -0.5 in place of 4, although the same
    // attributes were passed to the call.
    EXPECT_FLOAT_EQ(g->head.coord_list[1], static_cast<float>(2 + (0.5 - 1) + 0.4545));
    free_generic_attr(&g);
    free_attr_graphics(&plain.head);
}

TEST(NoteStroking, RunningOutOfMemoryLeavesNoRecord)
{
    Clean_Fonts clean;
    // Lets k allocations succeed and fails the next, so the failure moves one step deeper on each
    // pass. Success and a non-null record must go together, and free_generic_attr has to accept
    // the null left by a failure.
    for (long k = 0; k < 8; ++k) {
        PMIAttrEntry attrs[] = {{const_cast<char*>("A"), const_cast<char*>("1"), 0}};
        PMIAttrGeneric* g = nullptr;
        gco_fail_allocations_after(k);
        int result = create_generic_attr(attrs, 1, &g);
        gco_fail_allocations_after(-1);
        EXPECT_EQ(result == 0, g != nullptr) << k;
        free_generic_attr(&g);
    }
    PMIAttrHead from{}, to{};
    int16_t index[] = {0, 1};
    float coords[] = {1, 2, 3};
    from.poly_index = index;
    from.n_poly_index = 2;
    from.coords_per_point = 3;
    from.coord_list = coords;
    // The first allocation succeeds and the second fails. The destination must then hold neither
    // array, so a half-made copy cannot be taken for a usable one.
    gco_fail_allocations_after(1);
    EXPECT_EQ(copy_attr_graphics(&from, &to), -1);
    gco_fail_allocations_after(-1);
    EXPECT_EQ(to.poly_index, nullptr);
    EXPECT_EQ(to.coord_list, nullptr);
}

// The turn gives X' = cos X + sin Y and Y' = -sin X + cos Y and leaves Z as it is. In the second
// case a quarter turn takes X to the old Y and Y to minus the old X.
TEST(NoteStroking, AxesTurnAboutTheThird)
{
    struct Case {
        Vec3 X, Y, Z;
        double angle;
        Vec3 X2, Y2;
    } cases[] = {
        {{1, 0, 0},
         {0, 1, 0},
         {0, 0, 1},
         0.3,
         {std::cos(0.3), std::sin(0.3), 0},
         {-std::sin(0.3), std::cos(0.3), 0}},
        {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}, 3.141592653589793 / 2, {1, 0, 0}, {0, 0, -1}},
        {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}, 0, {0, 0, 1}, {1, 0, 0}},
    };
    for (const Case& c : cases) {
        Vec3 X = c.X, Y = c.Y, Z = c.Z;
        rotate_axes_by_angle(&X, &Y, &Z, c.angle);
        for (int i = 0; i < 3; ++i) {
            // The cosine of the rounded pi / 2 is about 6e-17 and not 0, so X and Y need a
            // tolerance. Z is not computed and has to match exactly.
            EXPECT_NEAR(X[i], c.X2[i], 1e-15) << c.angle;
            EXPECT_NEAR(Y[i], c.Y2[i], 1e-15) << c.angle;
            EXPECT_EQ(Z[i], c.Z[i]);
        }
    }
    Vec3 p;
    // The axes are used at their given length: (1, 1, 1) + 1 * (1, 0, 0) + 2 * (0, 2, 0) + 3 * (0,
    // 0, 3) = (2, 5, 10).
    plane_point_to_3d({1, 1, 1}, {1, 0, 0}, {0, 2, 0}, {0, 0, 3}, 1, 2, 3, &p);
    EXPECT_EQ(p.x, 2);
    EXPECT_EQ(p.y, 5);
    EXPECT_EQ(p.z, 10);
    // The same sum without an origin: 1 * (1, 0, 0) + 2 * (0, 1, 0) + 3 * (1, 1, 1) = (4, 5, 3).
    combine_axes(1, 2, 3, {1, 0, 0}, {0, 1, 0}, {1, 1, 1}, &p);
    EXPECT_EQ(p.x, 4);
    EXPECT_EQ(p.y, 5);
    EXPECT_EQ(p.z, 3);
}

// A dimension asked whole: an associative one as it draws now (its extension lines carrying the
// records it measures), an assorted parts one its pieces, an ordinate origin its point, a PMI
// dimension its subtype alone; what UF_DRF_ask_dim_info gives freed by UF_DRF_free_dimension;
// the small form still answering; ordinate origins and associative origins; refusals.
#include <cmath>
#include <numbers>
#include <string>

#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_datums.h"
#include "platform/nx/nx_uf_dimensions.h"
#include "platform/nx/nx_uf_drafting_objects.h"
#include "platform/nx/nx_uf_drawing_parts.h"
#include "tests/platform/nx/nx_fixture.h"

namespace {

// Builds the record by which a dimension names one end of a curve. The modifier picks the first or
// the last end; fields not set here stay as the struct constructs them.
UF_DRF_object_s end_of(tag_t object, int modifier)
{
    UF_DRF_object_s r;
    r.object_tag = object;
    r.object_assoc_type = NX_DRF_ASSOC_END_POINT;
    r.object_assoc_modifier = modifier;
    return r;
}

// The base set-up must run before new_part, since the tests build on the session and on the part
// this makes current.
class Nx_Dimension_Info : public Nx_Test {
protected:
    void SetUp() override
    {
        Nx_Test::SetUp();
        new_part("info.prt");
    }
    // The helpers use EXPECT and not ASSERT because a failing ASSERT returns void, which does not
    // compile in a function that returns a tag. After a failed creation the test goes on with the
    // tag as the call left it.
    tag_t line(double x0, double y0, double x1, double y1)
    {
        UF_CURVE_line_s l;
        l.start_point[0] = x0, l.start_point[1] = y0, l.end_point[0] = x1, l.end_point[1] = y1;
        tag_t tag = NULL_TAG;
        EXPECT_EQ(UF_CURVE_create_line(&l, &tag), 0);
        return tag;
    }
    // A horizontal dimension of a line from (0, 0) to (10, 0), its text at (5, 8).
    tag_t horizontal(tag_t* measured)
    {
        *measured = line(0, 0, 10, 0);
        // The order of the ends matters: the extension lines are later expected in this order,
        // first end, then last.
        UF_DRF_object_s a = end_of(*measured, NX_DRF_END_FIRST),
                        b = end_of(*measured, NX_DRF_END_LAST);
        UF_DRF_text_s text;
        double origin[3] = {5, 8, 0};
        tag_t dim = NULL_TAG;
        EXPECT_EQ(UF_DRF_create_horizontal_dim(&a, &b, &text, origin, &dim), 0);
        return dim;
    }
};

TEST_F(Nx_Dimension_Info, AnAssociativeDimensionAnswersWhatItDrawsWithItsRecords)
{
    tag_t measured = NULL_TAG;
    const tag_t dim = horizontal(&measured);
    int type = 0;
    // The -1 values show that the call writes all three coordinates; a zero left from the start
    // would pass unnoticed for z.
    double origin[3] = {-1, -1, -1};
    UF_DRF_dimension_info_t* info = nullptr;
    ASSERT_EQ(UF_DRF_ask_dim_info(dim, &type, origin, &info), 0);
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(type, UF_dim_horizontal_subtype);
    EXPECT_EQ(origin[0], 5);
    EXPECT_EQ(origin[1], 8);
    EXPECT_EQ(origin[2], 0);
    ASSERT_EQ(info->num_text, 1);
    const UF_DRF_dim_text_info_s& t = info->text_info[0];
    ASSERT_EQ(t.num_lines, 1);
    EXPECT_STREQ(t.text[0].string, "10");
    EXPECT_EQ(t.text[0].num_chars, 2);
    EXPECT_EQ(t.origin[0], 5);
    // The two characters of "10" advance by one full size each, so a size of 3 would give a length
    // of 6.
    EXPECT_EQ(t.length, 2 * t.size);
    EXPECT_EQ(t.height, t.size);
    // Two extension lines, each carrying the end it runs from; the dimension line none.
    int extensions = 0;
    for (int i = 0; i < info->num_lines; ++i) {
        const UF_DRF_dim_line_info_s& l = info->line_info[i];
        EXPECT_EQ(l.num_segments, 1);
        // A line without records is the dimension's own line, which does not count as an extension
        // line.
        if (l.num_assoc_objs == 0) continue;
        ASSERT_EQ(l.num_assoc_objs, 1);
        EXPECT_EQ(l.assoc_objs[0].object_tag, measured);
        // The counter is raised and compared in one step. The first extension line must carry
        // modifier 1 and the second modifier 2, and the x check below relies on the counter having
        // moved already.
        EXPECT_EQ(l.assoc_objs[0].object_assoc_modifier, ++extensions);
        // An extension line rises from its measured end, (0, 0) then (10, 0).
        EXPECT_EQ(l.segments[0], extensions == 1 ? 0 : 10);
        EXPECT_EQ(l.segments[1], 0);
    }
    EXPECT_EQ(extensions, 2);
    // More than two lines means that at least one piece of the dimension line is there besides the
    // two extension lines.
    EXPECT_GT(info->num_lines, 2);
    EXPECT_EQ(info->num_arcs, 0);
    EXPECT_EQ(info->num_arrows, 2);
    // The call takes the address of the pointer so that it can null it. The allocation count of 0
    // afterwards shows that the nested texts, lines and records went with the block.
    EXPECT_EQ(UF_DRF_free_dimension(&info), 0);
    EXPECT_EQ(info, nullptr);
    EXPECT_EQ(nx_allocated_count(), 0u);

    // The small form the writers use still answers.
    UF_DRF_dim_info_t small;
    // The overload with two arguments fills a struct on the caller's stack, where the other one
    // hands out an allocated block.
    ASSERT_EQ(UF_DRF_ask_dim_info(dim, &small), 0);
    EXPECT_EQ(small.subtype, UF_dim_horizontal_subtype);
    EXPECT_EQ(small.origin[1], 8);
}

// An angle's arc runs between its rays: a quarter turn from the x axis.
TEST_F(Nx_Dimension_Info, AnAngularDimensionsArcRunsBetweenItsRays)
{
    // Both lines start at (0, 0) and are attached by their last ends, (10, 0) and (0, 10). The
    // rays therefore leave the origin at 0 and pi/2, and the arc is centred where they meet.
    const tag_t along = line(0, 0, 10, 0), up = line(0, 0, 0, 10);
    UF_DRF_object_s a = end_of(along, NX_DRF_END_LAST), b = end_of(up, NX_DRF_END_LAST);
    UF_DRF_text_s text;
    double origin[3] = {6, 6, 0};
    tag_t dim = NULL_TAG;
    ASSERT_EQ(UF_DRF_create_angular_dim(NX_ANGULAR_MINOR, &a, &b, &text, origin, &dim), 0);
    int type = 0;
    double at[3];
    UF_DRF_dimension_info_t* info = nullptr;
    ASSERT_EQ(UF_DRF_ask_dim_info(dim, &type, at, &info), 0);
    EXPECT_EQ(type, UF_dim_angular_minor_subtype);
    ASSERT_EQ(info->num_arcs, 1);
    EXPECT_NEAR(info->arc_info[0].start_angle, 0, 1e-12);
    EXPECT_NEAR(info->arc_info[0].end_angle, std::numbers::pi / 2, 1e-12);
    EXPECT_EQ(info->arc_info[0].center[0], 0);
    EXPECT_EQ(UF_DRF_free_dimension(&info), 0);
}

TEST_F(Nx_Dimension_Info, AnAssortedPartsDimensionAnswersItsPieces)
{
    // The segments array holds a segment count for each line: the first line has one, the second
    // two. Together they use up the three groups of four values in line_data.
    int arc_flag = 0, arrow_type = NX_ARROWHEAD_FILLED, segments[2] = {1, 2}, text_flag = 0;
    // The arc's values are centre x and y, radius, start angle and end angle, with angles in
    // radians.
    double arc_data[NX_ASSORT_ARC_VALUES] = {1, 2, 3, 0.5, 1.5};
    // An arrow is its position x and y, then its angle.
    double arrow_data[NX_ASSORT_ARROW_VALUES] = {4, 5, std::numbers::pi};
    // In order: (0, 0) to (1, 0) for the first line, then (2, 2) to (3, 3) and (3, 3) to (4, 2)
    // for the second.
    double line_data[3 * NX_ASSORT_SEGMENT_VALUES] = {0, 0, 1, 0, 2, 2, 3, 3, 3, 3, 4, 2};
    double text_data[NX_ASSORT_TEXT_VALUES] = {7, 9};
    // A writable array is needed because the strings are handed over as char*, to which a literal
    // does not convert.
    char string[] = "AB C";
    char* strings[] = {string};
    UF_DRF_assortpart_arc_t arcs;
    UF_DRF_assortpart_arrow_t arrows;
    UF_DRF_assortpart_line_t lines;
    UF_DRF_assortpart_text_t texts;
    // The init calls come before the counts and pointers are set, so that nothing they write can
    // undo those values.
    UF_DRF_init_assortpart_arc(&arcs);
    UF_DRF_init_assortpart_arrow(&arrows);
    UF_DRF_init_assortpart_line(&lines);
    UF_DRF_init_assortpart_text(&texts);
    arcs.count = 1, arcs.flags = &arc_flag, arcs.data = arc_data;
    arrows.count = 1, arrows.types = &arrow_type, arrows.data = arrow_data;
    lines.count = 2, lines.segments = segments, lines.data = line_data;
    texts.count = 1, texts.flags = &text_flag, texts.data = text_data, texts.strings = strings;
    tag_t dim = NULL_TAG;
    ASSERT_EQ(UF_DRF_create_assortpart_dim(&arcs, &arrows, &lines, &texts, &dim), 0);

    int type = 0;
    double origin[3] = {-1, -1, -1};
    UF_DRF_dimension_info_t* info = nullptr;
    ASSERT_EQ(UF_DRF_ask_dim_info(dim, &type, origin, &info), 0);
    EXPECT_EQ(type, UF_dim_assorted_parts_subtype);
    // The origin answered is the position of the one string, (7, 9).
    EXPECT_EQ(origin[0], 7);
    EXPECT_EQ(origin[1], 9);
    ASSERT_EQ(info->num_lines, 2);
    EXPECT_EQ(info->line_info[0].num_segments, 1);
    ASSERT_EQ(info->line_info[1].num_segments, 2);
    // Values 4 to 7 are the second segment of this line, (3, 3) to (4, 2), so the last one is 2.
    // This shows that the flat input was cut at the right place between the lines.
    EXPECT_EQ(info->line_info[1].segments[7], 2);
    EXPECT_EQ(info->line_info[1].num_assoc_objs, 0);
    ASSERT_EQ(info->num_arcs, 1);
    EXPECT_EQ(info->arc_info[0].center[1], 2);
    EXPECT_EQ(info->arc_info[0].radius, 3);
    EXPECT_EQ(info->arc_info[0].start_angle, 0.5);
    EXPECT_EQ(info->arc_info[0].end_angle, 1.5);
    ASSERT_EQ(info->num_arrows, 1);
    EXPECT_EQ(info->arrow_info[0].type, NX_ARROWHEAD_FILLED);
    EXPECT_EQ(info->arrow_info[0].filled, 1);
    EXPECT_EQ(info->arrow_info[0].origin[0], 4);
    EXPECT_EQ(info->arrow_info[0].angle, std::numbers::pi);
    ASSERT_EQ(info->num_text, 1);
    EXPECT_STREQ(info->text_info[0].text[0].string, "AB C");
    EXPECT_EQ(UF_DRF_free_dimension(&info), 0);
    EXPECT_EQ(nx_allocated_count(), 0u);
}

TEST_F(Nx_Dimension_Info, APmiDimensionAnswersItsSubtypeAndNothingDrawn)
{
    tag_t dim = NULL_TAG;
    ASSERT_EQ(nx_create_pmi_object(UF_dimension_type, 19, &dim), 0);
    int type = 0;
    double origin[3] = {-1, -1, -1};
    UF_DRF_dimension_info_t* info = nullptr;
    // A dimension with nothing drawn still gets an info block, which has to be freed like a full
    // one.
    ASSERT_EQ(UF_DRF_ask_dim_info(dim, &type, origin, &info), 0);
    EXPECT_EQ(type, 19);
    // The origin is written as 0 over the -1 it held, not left alone.
    EXPECT_EQ(origin[0], 0);
    EXPECT_EQ(info->num_text + info->num_lines + info->num_arcs + info->num_arrows, 0);
    EXPECT_EQ(UF_DRF_free_dimension(&info), 0);
}

TEST_F(Nx_Dimension_Info, RefusalsLeaveNothingToFree)
{
    const tag_t l = line(0, 0, 1, 0);
    int type = 0;
    double origin[3];
    UF_DRF_dimension_info_t* info = nullptr;
    EXPECT_EQ(UF_DRF_ask_dim_info(l, &type, origin, &info), NX_status_wrong_type);
    EXPECT_EQ(info, nullptr);
    // The null tag is told apart from a living object of another type, which the call above
    // refuses with a different status.
    EXPECT_EQ(UF_DRF_ask_dim_info(NULL_TAG, &type, origin, &info), NX_status_bad_tag);
    tag_t measured = NULL_TAG;
    const tag_t dim = horizontal(&measured);
    EXPECT_EQ(UF_DRF_ask_dim_info(dim, nullptr, origin, &info), NX_status_null_argument);
    // The injected fault makes a call with good arguments fail with 947004. The info pointer stays
    // null, and freeing a null pointer through its address then answers 0.
    ASSERT_EQ(nx_inject_faults("UF_DRF_ask_dim_info=ifail:947004@1"), 0);
    EXPECT_EQ(UF_DRF_ask_dim_info(dim, &type, origin, &info), 947004);
    EXPECT_EQ(info, nullptr);
    EXPECT_EQ(UF_DRF_free_dimension(&info), 0);
    UF_DRF_dimension_info_t stranger;
    // This block lives on the stack and did not come from UF_DRF_ask_dim_info, so the free must
    // refuse it instead of releasing it.
    UF_DRF_dimension_info_t* not_ours = &stranger;
    EXPECT_EQ(UF_DRF_free_dimension(&not_ours), NX_status_bad_value);
    // A null address is an error, unlike the valid address of a null pointer, accepted above.
    EXPECT_EQ(UF_DRF_free_dimension(nullptr), NX_status_null_argument);
}

TEST_F(Nx_Dimension_Info, OrdinateOriginsAndAssociativeOrigins)
{
    const tag_t l = line(2, 3, 10, 3);
    // The first end of the line is (2, 3), the point expected further down as the origin's
    // position.
    UF_DRF_object_s at = end_of(l, NX_DRF_END_FIRST);
    tag_t origin = NULL_TAG;
    ASSERT_EQ(
        UF_DRF_create_ordorigin(&at, 2, NX_ORD_INHERIT_VIEW, NX_ORD_DISPLAY_ORIGIN, "ORG", &origin),
        0);
    UF_DRF_ordorigin_info_s info;
    ASSERT_EQ(UF_DRF_ask_ordorigin_info(origin, &info), 0);
    EXPECT_EQ(info.pos_quad, 2);
    EXPECT_EQ(info.display, NX_ORD_DISPLAY_ORIGIN);
    EXPECT_STREQ(info.name, "ORG");
    ASSERT_EQ(info.num_assoc_objs, 1);
    EXPECT_EQ(info.assoc_objs[0].object_tag, l);
    // The records belong to the caller and are released with UF_free; the struct itself is on the
    // stack.
    UF_free(info.assoc_objs);
    EXPECT_EQ(UF_DRF_ask_ordorigin_info(l, &info), NX_status_wrong_type);

    int type = 0;
    double point[3] = {0, 0, 0};
    UF_DRF_dimension_info_t* whole = nullptr;
    ASSERT_EQ(UF_DRF_ask_dim_info(origin, &type, point, &whole), 0);
    EXPECT_EQ(type, UF_dim_ordinate_origin_subtype);
    EXPECT_EQ(point[0], 2);
    EXPECT_EQ(point[1], 3);
    UF_DRF_free_dimension(&whole);

    const double p[3] = {0, 0, 0}, dir[3] = {1, 0, 0};
    UF_DRF_object_s none;
    tag_t margin = NULL_TAG, ordinate = NULL_TAG;
    // An ordinate dimension needs a chain of objects: the origin, a margin on that origin, then
    // the dimension on that margin. The order of the creation calls follows from it.
    ASSERT_EQ(UF_DRF_create_ordmargin(NX_ORD_MARGIN_HORIZONTAL, origin, &none, p, dir, 0, &margin),
              0);
    UF_DRF_object_s to = end_of(l, NX_DRF_END_LAST);
    UF_DRF_text_s text;
    double where[3] = {10, 8, 0};
    ASSERT_EQ(UF_DRF_create_orddimension(margin, NX_ORD_MARGIN_HORIZONTAL, &to, 0, 0, &text,
                                         NX_ORD_TEXT_AUTOMATIC, where, &ordinate),
              0);
    // Starting at -1 shows that the answer 0 was written by the call.
    int has = -1;
    ASSERT_EQ(UF_DRF_has_associative_origin(ordinate, &has), 0);
    EXPECT_EQ(has, 0);
    UF_DRF_associative_origin_s assoc;
    // An ordinate dimension is the right type of object but has no associative origin here, so
    // asking for one answers bad value. Objects of another type are refused as wrong type, as the
    // next two checks show.
    EXPECT_EQ(UF_DRF_ask_associative_origin(ordinate, &assoc, point), NX_status_bad_value);
    EXPECT_EQ(UF_DRF_has_associative_origin(origin, &has), NX_status_wrong_type);
    EXPECT_EQ(UF_DRF_ask_associative_origin(l, &assoc, point), NX_status_wrong_type);
}

} // namespace

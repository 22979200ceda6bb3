// The listing of NX's dimension information: counts, texts with their lines, line sets with
// their segments and associated objects, arcs, and arrows of NX's arrowhead types only.
#include <gtest/gtest.h>

#include <string>

#include "nx/read/pmi/dimension_reader.h"
#include "platform/nx/nx_uf_drafting_objects.h"
#include "tests/nx/read/filter_fixture.h"

using reader_filter_test::has;
using reader_filter_test::Reader_Filter_Test;

namespace {

// One hand-built dimension information, its texts, line sets, arcs and arrows linked by pointers
// to locals of the test, is given to print_ug_dim_info, and the captured log is searched for the
// lines expected. The counts in the information say how far each array is read, so they must agree
// with the arrays set up beside them.
class Dimension_Listing : public Reader_Filter_Test {};

TEST_F(Dimension_Listing, EveryPieceIsListedOnTheDebugChannel)
{
    char line0[] = "12.5", line1[] = "TYP";
    // The second number is the length without the terminator, 4 for "12.5" and 3 for "TYP"; the
    // listing prints it before "Chars".
    UF_DRF_dim_text_line_s lines[2] = {{line0, 4, 0}, {line1, 3, 0}};
    UF_DRF_dim_text_info_s text;
    text.text_font = 2, text.size = 3.5, text.angle = 30;
    text.origin[0] = 1, text.origin[1] = 2, text.origin[2] = 0;
    text.length = 14, text.height = 7, text.distance = 0.5;
    text.aspect_ratio = 0.6, text.gap = 0.1, text.line_spacing = 1.2;
    text.num_lines = 2, text.text = lines;
    // Four numbers a segment, x and y of both ends: segment 1 is values 4 to 7, from (10, 0) to
    // (10, 5).
    double segments[8] = {0, 0, 10, 0, 10, 0, 10, 5};
    UF_DRF_object_s object;
    object.object_tag = 77, object.object_view_tag = 5, object.object_assoc_type = 1;
    object.object_assoc_modifier = 2;
    UF_DRF_dim_line_info_s line_sets[2];
    line_sets[0].num_segments = 2, line_sets[0].segments = segments;
    line_sets[0].num_assoc_objs = 1, line_sets[0].assoc_objs = &object;
    line_sets[1].num_segments = 0; // an empty set lists no objects
    UF_DRF_dim_arc_info_s arc;
    arc.center[0] = 4, arc.center[1] = 5, arc.radius = 2, arc.end_angle = 1.5;
    UF_DRF_dim_arrow_info_s arrows[2];
    arrows[0].type = NX_ARROWHEAD_CLOSED, arrows[0].filled = 1, arrows[0].height = 3;
    arrows[1].type = NX_ARROWHEAD_FILLED; // not one of NX's types 1..6: not listed
    UF_DRF_dimension_info_t info;
    info.num_text = 1, info.text_info = &text;
    info.num_lines = 2, info.line_info = line_sets;
    info.num_arcs = 1, info.arc_info = &arc;
    info.num_arrows = 2, info.arrow_info = arrows;

    const std::string log = messages([&] { print_ug_dim_info(&info); });
    // The heading gives the counts as they stand in the information, so it says 2 arrows although
    // one of them is not listed.
    EXPECT_TRUE(has(log, "1 Texts 2 Lines 1 Arcs 2 Arrows \n")) << log;
    EXPECT_TRUE(has(log, "TEXT details:-\n")) << log;
    EXPECT_TRUE(has(log, "Text 0 font 2 size 3.5 angle 30\n")) << log;
    EXPECT_TRUE(has(log, "....origin X = 1 Y = 2 Z = 0\n")) << log;
    EXPECT_TRUE(has(log, "....length 14 height 7 distance 0.5\n")) << log;
    EXPECT_TRUE(has(log, "....aspect ratio 0.6 gap 0.1 line spacing 1.2 num_lines 2\n")) << log;
    EXPECT_TRUE(has(log, "....line 0 4 Chars ...12.5 num_ints 0\n")) << log;
    EXPECT_TRUE(has(log, "....line 1 3 Chars ...TYP num_ints 0\n")) << log;
    EXPECT_TRUE(has(log, "LINE details:-\nNum_segments 2\n")) << log;
    EXPECT_TRUE(has(log, "....line 1 X1 = 10 Y1 = 0 X2 = 10 Y2 = 5\n")) << log;
    EXPECT_TRUE(has(log, "Num_assoc_objs 1\n....obj 0 tag 77 view 5 type 1 modifier 2\n")) << log;
    // The arc heading comes straight after the empty set's count: no segment lines and no object
    // count between them.
    EXPECT_TRUE(has(log, "Num_segments 0\nARC details:-\n")) << log;
    EXPECT_TRUE(has(log, "Arc 0 centre X = 4 Y = 5 radius 2 start 0 end 1.5\n")) << log;
    EXPECT_TRUE(has(log, "ARROW details:-\nArrow 0 type 1 filled 1 ")) << log;
    EXPECT_FALSE(has(log, "Arrow 1 ")) << log;

    // A null information writes nothing, not even the headings.
    const std::string none = messages([] { print_ug_dim_info(nullptr); });
    EXPECT_EQ(none, "");
}

} // namespace

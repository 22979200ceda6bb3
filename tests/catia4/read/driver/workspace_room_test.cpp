// Elements inside a workspace read for a ditto that make more slots than
// their weight: a pipe's path curves and primitives (two slots a segment), an
// element's 3D texts (a slot each) find room in the block, however tightly
// the first block was sized; texts take the element's colour as RGB.
#include <cstdlib>
#include <string>
#include <vector>

#include "catia4/read/driver_settings.h"
#include "gco/attributes/colour_attributes.h"
#include "gco/store/curve_records.h"
#include "gco/store/structure_records.h"
#include "tests/support/catia4/catia4_driver_test_support.h"

namespace {

const std::vector<double> unit_placement = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};
constexpr int STRAIGHT = 1;

class Catia4WorkspaceRoomTest : public Catia4DriverTest {
protected:
    void TearDown() override
    {
        unsetenv("QOV_KW_COUNT");
        apply_catia4_driver_environment();
        Catia4DriverTest::TearDown();
    }

    int count_of_type(int type) const
    {
        int n = 0;
        for (int i = 1; i < block.num_ents; ++i)
            if (type_of(&block.gco_data[i]) == type) ++n;
        return n;
    }
};

} // namespace

// A pipe of 150 straight segments in a workspace placed by a ditto, the first
// block sized at one slot per counted element: the segments' 300 slots
// outrun the segment count reserved for the pipe, so the block must grow for
// what the pipe makes before it is read.
TEST_F(Catia4WorkspaceRoomTest, APipeInADittosWorkspaceGrowsTheBlockForItsSegments)
{
    setenv("QOV_KW_COUNT", "1", 1);
    apply_catia4_driver_environment();
    constexpr int SEGMENTS = 150;
    for (int grouping : {PIPES_UNGROUPED, PIPES_GROUPED}) {
        SCOPED_TRACE(grouping);
        Catia4Builder b = catia4_builder(CATIA4_WORKSTATION);
        std::vector<uint32_t> nodes;
        for (int k = 0; k <= SEGMENTS; ++k)
            nodes.push_back(catia4_add_pipe_node(b, {10.0 * k, 0, 0}, 4.0));
        std::vector<Catia4PipeSegment> segments;
        for (int k = 0; k < SEGMENTS; ++k) {
            Catia4PipeSegment s;
            s.kind = STRAIGHT;
            s.node1 = nodes[k];
            s.node2 = nodes[k + 1];
            s.subs = {{2, Bytes(8, 0)}};
            segments.push_back(s);
        }
        Catia4Ring ws = catia4_add_named_workspace(b, "PLANT");
        catia4_add_pipe_to(b, ws, segments, "LINE");
        catia4_add_ditto(b, nullptr, ws.workspace, unit_placement);
        catia4_driver_settings.pipe_grouping = grouping;
        capture_all();
        ASSERT_EQ(read_model(b), 0) << take_log().substr(0, 4000);
        EXPECT_LE(block.num_ents, block.max_ents);
        EXPECT_EQ(count_of_type(GCO_STRING), SEGMENTS); // a path curve a segment
        EXPECT_GE(count_of_type(GCO_PSOL), 1);
        if (grouping == PIPES_UNGROUPED) {
            EXPECT_EQ(count_of_type(GCO_PSOL), SEGMENTS);
        }
        EXPECT_EQ(run_status.read_status, 0);
        free_gco_block(&block);
        close_cat_model(0);
        take_log();
    }
}

// A point with 200 texts in a workspace placed by a ditto: a slot per text,
// beyond the point's weight; a text without its own colour takes the point's
// colour as the point's slot holds it.
TEST_F(Catia4WorkspaceRoomTest, TextsOfAnElementInADittosWorkspaceFindRoom)
{
    setenv("QOV_KW_COUNT", "1", 1);
    apply_catia4_driver_environment();
    constexpr int TEXTS = 200;
    Catia4Builder b = catia4_builder(CATIA4_WORKSTATION);
    Bytes blocks;
    Catia4Text3d text;
    text.chars = "T";
    text.attributes = false; // the element's colour
    for (int k = 0; k < TEXTS; ++k) {
        const Bytes one = catia4_text3d_block(text, b.flavour);
        blocks.insert(blocks.end(), one.begin(), one.end());
    }
    Catia4Ring ws = catia4_add_named_workspace(b, "LABELS");
    Catia4Entry e = typed(1);
    e.flags = 0x84;
    e.colour = 3;
    const uint32_t point =
        catia4_add_element_to(b, ws, e, {{2, model_doubles({0, 0, 0}, b.flavour)}, {4, blocks}});
    catia4_add_ditto(b, nullptr, ws.workspace, unit_placement);
    capture_all();
    ASSERT_EQ(read_model(b), 0) << take_log().substr(0, 4000);
    EXPECT_LE(block.num_ents, block.max_ents);
    int point_slot = -1;
    std::vector<int> texts;
    for (int i = 1; i < block.num_ents; ++i) {
        if (block.gco_data[i].he_id != static_cast<int>(point)) continue;
        if (type_of(&block.gco_data[i]) == GCO_DIMENSION2) texts.push_back(i);
        if (type_of(&block.gco_data[i]) == GCO_POINT) point_slot = i;
    }
    ASSERT_GE(point_slot, 0);
    ASSERT_EQ(texts.size(), static_cast<size_t>(TEXTS));
    int source = 0, point_rgb = -1, text_rgb = -2;
    ASSERT_EQ(get_colour_attribute(block.gco_data, point_slot, &source, &point_rgb), 0);
    ASSERT_EQ(get_colour_attribute(block.gco_data, texts[0], &source, &text_rgb), 0);
    EXPECT_EQ(text_rgb, point_rgb);
    EXPECT_EQ(run_status.read_status, 0);
}

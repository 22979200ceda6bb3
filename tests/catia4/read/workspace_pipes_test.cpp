// A pipe inside a workspace read for a ditto: its path curves and primitives
// (two slots a segment) find room in the block, however tightly the first
// block was sized.
#include <cstdlib>
#include <string>
#include <vector>

#include "catia4/read/driver_settings.h"
#include "gco/curve_records.h"
#include "gco/structure_records.h"
#include "tests/catia4/read/catia4_driver_test_support.h"

namespace {

const std::vector<double> unit_placement = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};
constexpr int STRAIGHT = 1;

class Catia4WorkspacePipeTest : public Catia4DriverTest {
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
TEST_F(Catia4WorkspacePipeTest, APipeInADittosWorkspaceGrowsTheBlockForItsSegments)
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
        if (grouping == PIPES_UNGROUPED) EXPECT_EQ(count_of_type(GCO_PSOL), SEGMENTS);
        EXPECT_EQ(run_status.read_status, 0);
        free_gco_block(&block);
        close_cat_model(0);
        take_log();
    }
}

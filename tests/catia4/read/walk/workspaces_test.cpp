// The ditto reader the driver hands in for the readers below it: handed in when the program
// starts, every argument passed through, and a fatal error while none is there.
#include <gtest/gtest.h>

#include "catia4/read/driver/dittos.h"
#include "catia4/read/walk/workspaces.h"
#include "gco/store/gco_block.h"

namespace {

struct Ditto_Call {
    int model, ditto, parent, spare, drawing_count;
    const int* saved_mask;
    double* matrix;
    GCO_Block* block;
    int* gco_ids;
    const int* drawing_ids;
};
Ditto_Call last_call;

int recording_reader(int model, int ditto, int parent, const int* saved_mask, int spare,
                     double matrix[12], GCO_Block* block, int* gco_ids, int drawing_count,
                     const int* drawing_ids)
{
    last_call = {model,      ditto,  parent, spare,   drawing_count,
                 saved_mask, matrix, block,  gco_ids, drawing_ids};
    return 7;
}

} // namespace

TEST(DittoReaderHandIn, TheDriversReaderIsPassedEveryArgument)
{
    const Ditto_Reader_V4 driver = set_ditto_reader_v4(recording_reader);
    EXPECT_EQ(driver, &read_ditto_gco); // handed in before main
    const int mask[1] = {0}, drawings[2] = {4, 5};
    int ids[3] = {0};
    double matrix[12] = {0};
    GCO_Block block{};
    EXPECT_EQ(read_ditto_through_driver_v4(1, 2, 3, mask, 4, matrix, &block, ids, 2, drawings), 7);
    EXPECT_EQ(last_call.model, 1);
    EXPECT_EQ(last_call.ditto, 2);
    EXPECT_EQ(last_call.parent, 3);
    EXPECT_EQ(last_call.spare, 4);
    EXPECT_EQ(last_call.drawing_count, 2);
    EXPECT_EQ(last_call.saved_mask, mask);
    EXPECT_EQ(last_call.matrix, matrix);
    EXPECT_EQ(last_call.block, &block);
    EXPECT_EQ(last_call.gco_ids, ids);
    EXPECT_EQ(last_call.drawing_ids, drawings);
    EXPECT_EQ(set_ditto_reader_v4(nullptr), &recording_reader);
    EXPECT_EQ(read_ditto_through_driver_v4(1, 2, 3, mask, 4, matrix, &block, ids, 2, drawings), -1);
    set_ditto_reader_v4(driver);
}

// The pen record: its first capacities, growth by doubling with every earlier stroke kept and the
// trace once per growth, a record without room growing to the first capacity, and memory that
// runs out in the creation or part-way through a growth: nothing stored, nothing leaked, the
// record still usable.
#include <gtest/gtest.h>

#include <string>

#include "gco/store/memory/store_memory.h"
#include "nx/write/utilities/pen_data.h"
#include "runtime/messages.h"
#include "tests/support/progress_capture.h"
#include "tests/support/store/store_allocations.h"

namespace {

const char* const kPointTrace = "grew points\n";
const char* const kArcTrace = "grew arcs\n";

void add_points(Pen_Data* p, int count, const char* trace = nullptr)
{
    for (int k = 0; k < count; ++k) {
        const double at[3] = {static_cast<double>(k), -k * 0.5, 1};
        ASSERT_EQ(pen_data_add_point(p, at, k % 2 == 0 ? PEN_UP : PEN_DOWN, trace), 0) << k;
    }
}

void add_arcs(Pen_Data* p, int count, const char* trace = nullptr)
{
    for (int k = 0; k < count; ++k) {
        const double centre[3] = {static_cast<double>(k), 0, 0};
        ASSERT_EQ(pen_data_add_arc(p, centre, k + 1.0, 0.1 * k, 0.2 * k, trace), 0) << k;
    }
}

void expect_points_intact(const Pen_Data* p, int count)
{
    ASSERT_EQ(p->line.num_points, count);
    for (int k = 0; k < count; ++k) {
        EXPECT_EQ(p->line.loc[k].x, k);
        EXPECT_EQ(p->line.loc[k].y, -k * 0.5);
        EXPECT_EQ(p->line.pen[k], k % 2 == 0 ? PEN_UP : PEN_DOWN);
    }
}

void expect_arcs_intact(const Pen_Data* p, int count)
{
    ASSERT_EQ(p->arc.num_arcs, count);
    for (int k = 0; k < count; ++k) {
        EXPECT_EQ(p->arc.centre[k].x, k);
        EXPECT_EQ(p->arc.radius[k], k + 1.0);
        EXPECT_EQ(p->arc.start_angle[k], 0.1 * k);
        EXPECT_EQ(p->arc.end_angle[k], 0.2 * k);
    }
}

class Pen_Data_Test : public ::testing::Test {
protected:
    void SetUp() override { progress_log.debug_on = 1; }
    void TearDown() override
    {
        gco_fail_allocations_after(-1);
        free_pen_data(&pen_);
    }

    quillon_test::Progress_Capture capture_;
    Pen_Data* pen_ = nullptr;
};

TEST_F(Pen_Data_Test, StartsEmptyWithItsCapacitiesAndFreesToNull)
{
    pen_ = create_pen_data();
    ASSERT_NE(pen_, nullptr);
    EXPECT_EQ(pen_->line.num_points, 0);
    EXPECT_EQ(pen_->line.max_points, 500);
    EXPECT_EQ(pen_->arc.num_arcs, 0);
    EXPECT_EQ(pen_->arc.max_arcs, 100);
    EXPECT_EQ(pen_->lost, 0);
    for (double v : pen_->orient) EXPECT_EQ(v, 0);
    EXPECT_EQ(free_pen_data(&pen_), 0);
    EXPECT_EQ(pen_, nullptr);
    // Freeing again, or nothing, is harmless.
    EXPECT_EQ(free_pen_data(&pen_), 0);
    EXPECT_EQ(free_pen_data(nullptr), 0);
}

// Each group doubles when full, keeps every stroke, and traces once per growth: 501 positions
// take one growth to 1000, 1001 a second to 2000; 101 arcs one to 200.
TEST_F(Pen_Data_Test, GroupsDoubleWhenFullKeepingTheirStrokes)
{
    pen_ = create_pen_data();
    ASSERT_NE(pen_, nullptr);
    std::string trace = capture_.written([&] { add_points(pen_, 500, kPointTrace); });
    EXPECT_EQ(trace, "");
    trace = capture_.written([&] { add_points(pen_, 1, kPointTrace); });
    EXPECT_EQ(trace, kPointTrace);
    EXPECT_EQ(pen_->line.max_points, 1000);
    free_pen_data(&pen_);

    pen_ = create_pen_data();
    ASSERT_NE(pen_, nullptr);
    trace = capture_.written([&] { add_points(pen_, 1001, kPointTrace); });
    EXPECT_EQ(trace, std::string(kPointTrace) + kPointTrace);
    EXPECT_EQ(pen_->line.max_points, 2000);
    expect_points_intact(pen_, 1001);

    trace = capture_.written([&] { add_arcs(pen_, 101, kArcTrace); });
    EXPECT_EQ(trace, kArcTrace);
    EXPECT_EQ(pen_->arc.max_arcs, 200);
    expect_arcs_intact(pen_, 101);
    // Without a trace text the growth is silent.
    EXPECT_EQ(capture_.written([&] { add_arcs(pen_, 100); }), "");
    EXPECT_EQ(pen_->arc.max_arcs, 400);
}

// A record made elsewhere without room (all zero) takes the first capacities on its first store.
TEST_F(Pen_Data_Test, ARecordWithoutRoomGrowsToTheFirstCapacity)
{
    Pen_Data empty;
    pen_ = &empty;
    const double at[3] = {1, 2, 3};
    ASSERT_EQ(pen_data_add_point(pen_, at, PEN_DOWN, nullptr), 0);
    ASSERT_EQ(pen_data_add_arc(pen_, at, 4, 0, 1, nullptr), 0);
    EXPECT_EQ(empty.line.max_points, PEN_DATA_POINTS);
    EXPECT_EQ(empty.arc.max_arcs, PEN_DATA_ARCS);
    EXPECT_EQ(empty.line.loc[0].z, 3);
    EXPECT_EQ(empty.arc.radius[0], 4);
    // The arrays are the store's blocks; the record itself is not.
    for (void* array :
         {static_cast<void*>(empty.line.loc), static_cast<void*>(empty.line.pen),
          static_cast<void*>(empty.arc.centre), static_cast<void*>(empty.arc.radius),
          static_cast<void*>(empty.arc.start_angle), static_cast<void*>(empty.arc.end_angle)})
        gco_free(array);
    pen_ = nullptr;
    // A null record stores nothing.
    EXPECT_EQ(pen_data_add_point(nullptr, at, PEN_UP, nullptr), -1);
    EXPECT_EQ(pen_data_add_arc(nullptr, at, 1, 0, 1, nullptr), -1);
}

// The creation refused at each of its seven allocations gives null and leaves nothing behind
// (the sanitizer's leak check sees the rest); with all seven it succeeds.
TEST_F(Pen_Data_Test, CreationThatRunsOutOfMemoryGivesNullAndLeavesNothing)
{
    EXPECT_EQ(quillon_test::store_allocations_made([&] {
                  pen_ = create_pen_data();
                  free_pen_data(&pen_);
              }),
              7);
    for (long allowed = 0; allowed < 7; ++allowed) {
        gco_fail_allocations_after(allowed);
        EXPECT_EQ(create_pen_data(), nullptr) << allowed;
        gco_fail_allocations_after(-1);
    }
}

// A growth refused at each of its arrays in turn stores nothing, counts the loss, keeps every
// earlier stroke and the capacity; once memory is back the next store grows and succeeds.
TEST_F(Pen_Data_Test, GrowthThatRunsOutOfMemoryStoresNothingAndKeepsTheRecord)
{
    struct Group {
        const char* name;
        int arrays;
        void (*fill)(Pen_Data*, int, const char*);
        int first;
    } groups[] = {{"points", 2, add_points, PEN_DATA_POINTS}, {"arcs", 4, add_arcs, PEN_DATA_ARCS}};
    for (const Group& g : groups)
        for (long allowed = 0; allowed < g.arrays; ++allowed) {
            SCOPED_TRACE(std::string(g.name) + " allowed " + std::to_string(allowed));
            pen_ = create_pen_data();
            ASSERT_NE(pen_, nullptr);
            g.fill(pen_, g.first, nullptr);
            const double at[3] = {-7, 0, 0};
            gco_fail_allocations_after(allowed);
            const bool points = g.arrays == 2;
            const std::string trace = capture_.written([&] {
                EXPECT_EQ(points ? pen_data_add_point(pen_, at, PEN_DOWN, kPointTrace)
                                 : pen_data_add_arc(pen_, at, 1, 0, 1, kArcTrace),
                          -1);
            });
            gco_fail_allocations_after(-1);
            EXPECT_EQ(trace, "");
            EXPECT_EQ(pen_->lost, 1);
            if (points) {
                expect_points_intact(pen_, g.first);
                EXPECT_EQ(pen_->line.max_points, g.first);
            } else {
                expect_arcs_intact(pen_, g.first);
                EXPECT_EQ(pen_->arc.max_arcs, g.first);
            }
            g.fill(pen_, 1, nullptr);
            EXPECT_EQ(points ? pen_->line.max_points : pen_->arc.max_arcs, 2 * g.first);
            free_pen_data(&pen_);
        }
}

} // namespace

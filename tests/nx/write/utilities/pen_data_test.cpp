// The pen record: its first capacities, growth by doubling with every earlier stroke kept and the
// trace once per growth, a record without room growing to the first capacity, and memory that
// runs out in the creation or part-way through a growth: nothing stored, nothing leaked, the
// record still usable. The renderer's callbacks over it: their slots, what each stores, the
// output flags, the traces as the record's flags say and the growth traces.
#include <gtest/gtest.h>

#include <numbers>
#include <string>

#include "gco/store/memory/store_memory.h"
#include "nx/write/utilities/pen_data.h"
#include "platform/nx/nx_session.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_notes.h"
#include "runtime/messages.h"
#include "tests/platform/nx/nx_fixture.h"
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

// --- The renderer's callbacks over the record.
namespace {

constexpr double kPi = std::numbers::pi;

class Pen_Callbacks : public ::testing::Test {
protected:
    void SetUp() override
    {
        progress_log.debug_on = 1;
        pen_ = create_pen_data();
        ASSERT_NE(pen_, nullptr);
    }
    void TearDown() override { free_pen_data(&pen_); }
    // The record traces as its flag says (the writer sets it from KWL_DEBUG).
    void debug(bool on) { pen_->trace = on; }
    std::string traced(const std::function<void()>& call) { return capture_.written(call); }

    const UF_DRF_render_callbacks_s& cb_ = pen_data_callbacks();
    quillon_test::Progress_Capture capture_;
    Pen_Data* pen_ = nullptr;
};

// Positions go in the order given with the pen up for a move and down for a draw, arcs with
// their four values, the pushed matrix into orient; the output flags come back false; the other
// callbacks store nothing; the two spare slots stay empty. Every callback answers 0.
TEST_F(Pen_Callbacks, StoreWhatTheyAreGivenInTheirSlots)
{
    EXPECT_EQ(cb_.unused_seventh, nullptr);
    EXPECT_EQ(cb_.unused_thirteenth, nullptr);
    const double a[3] = {1, 2, 3}, b[3] = {4, 5, 6}, centre[3] = {7, 8, 9};
    const double matrix[9] = {0, -1, 0, 1, 0, 0, 0, 0, 1};
    const int cfw[3] = {1, 2, 3};
    bool output = true;
    EXPECT_EQ(cb_.begin_line(pen_), 0);
    EXPECT_EQ(cb_.set_to_position(a, pen_, &output), 0);
    EXPECT_FALSE(output);
    output = true;
    EXPECT_EQ(cb_.draw_to_position(b, pen_, &output), 0);
    EXPECT_FALSE(output);
    EXPECT_EQ(cb_.draw_arc(centre, 2.5, 0.5, 1.5, pen_), 0);
    EXPECT_EQ(cb_.draw_char(a, 'A', pen_), 0);
    EXPECT_EQ(cb_.draw_user_symbol("SYM", a, pen_), 0);
    EXPECT_EQ(cb_.set_cfw(cfw, pen_), 0);
    EXPECT_EQ(cb_.push_orientation(matrix, pen_), 0);
    EXPECT_EQ(cb_.pop_orientation(pen_), 0);
    output = true;
    EXPECT_EQ(cb_.fill_region(2, a, 0.5, pen_, &output), 0);
    EXPECT_FALSE(output);
    EXPECT_EQ(cb_.end_line(pen_), 0);

    ASSERT_EQ(pen_->line.num_points, 2);
    EXPECT_EQ(pen_->line.loc[0].y, 2);
    EXPECT_EQ(pen_->line.pen[0], PEN_UP);
    EXPECT_EQ(pen_->line.loc[1].z, 6);
    EXPECT_EQ(pen_->line.pen[1], PEN_DOWN);
    ASSERT_EQ(pen_->arc.num_arcs, 1);
    EXPECT_EQ(pen_->arc.centre[0].y, 8);
    EXPECT_EQ(pen_->arc.radius[0], 2.5);
    EXPECT_EQ(pen_->arc.start_angle[0], 0.5);
    EXPECT_EQ(pen_->arc.end_angle[0], 1.5);
    for (int k = 0; k < 9; ++k) EXPECT_EQ(pen_->orient[k], matrix[k]) << k;

    // Null points, flags and symbol names are passed over.
    EXPECT_EQ(cb_.set_to_position(nullptr, pen_, nullptr), 0);
    EXPECT_EQ(cb_.draw_to_position(a, pen_, nullptr), 0);
    EXPECT_EQ(cb_.draw_arc(nullptr, 1, 0, 1, pen_), 0);
    EXPECT_EQ(cb_.push_orientation(nullptr, pen_), 0);
    EXPECT_EQ(pen_->line.num_points, 3);
    EXPECT_EQ(pen_->arc.num_arcs, 1);
}

// With the record's trace flag each callback writes its trace on the debug channel; without it
// none does; the draws are traced alone by their own flag.
TEST_F(Pen_Callbacks, TraceOnTheDebugChannelAsTheRecordSays)
{
    const double p[3] = {1, 2.5, -3};
    const double m[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    const int cfw[3] = {7, 2, 5};
    const auto all = [&] {
        bool output = true;
        cb_.begin_line(pen_);
        cb_.set_to_position(p, pen_, &output);
        cb_.draw_to_position(p, pen_, &output);
        cb_.draw_arc(p, 2, kPi / 2, kPi, pen_);
        cb_.draw_char(p, 'Q', pen_);
        cb_.draw_user_symbol("S1", p, pen_);
        cb_.set_cfw(cfw, pen_);
        cb_.push_orientation(m, pen_);
        cb_.pop_orientation(pen_);
        cb_.fill_region(4, p, 0.25, pen_, &output);
        cb_.end_line(pen_);
    };
    EXPECT_EQ(traced(all), "");
    debug(true);
    EXPECT_EQ(traced(all), "Begin line\n"
                           "Set to position\n"
                           "1.000000 2.500000 -3.000000\n"
                           "Draw arc\n"
                           "centre = 1.000000 2.500000 -3.000000\n"
                           "radius = 2.000000\n"
                           "start_param = 1.570796 (90.000000)\n"
                           "  end_param = 3.141593 (180.000000)\n"
                           "Draw char\n"
                           "origin = 1.000000 2.500000 -3.000000\n"
                           "char = 'Q'\n"
                           "Draw user symbol\n"
                           "S1\n"
                           "origin = 1.000000 2.500000 -3.000000\n"
                           "Set cfw\n"
                           "color = 7\n"
                           " font = 2\n"
                           "width = 5\n"
                           "Push orientation\n"
                           "1.000000 0.000000 0.000000\n"
                           "0.000000 1.000000 0.000000\n"
                           "0.000000 0.000000 1.000000\n"
                           "Pop orientation\n"
                           "Fill region\n"
                           "num_points = 4\n"
                           "fill_dist = 0.250000\n"
                           "End line\n");
    debug(false);
    pen_->trace_draws = true;
    EXPECT_EQ(traced(all), "Draw to position\n1.000000 2.500000 -3.000000\n");
}

// Each group's growth is traced with its own text, once, with KWL_DEBUG: moves and draws share
// the positions but name them differently.
TEST_F(Pen_Callbacks, GrowthIsTracedOncePerGroup)
{
    const double p[3] = {0, 0, 0};
    for (int k = 0; k < PEN_DATA_POINTS; ++k) cb_.draw_to_position(p, pen_, nullptr);
    for (int k = 0; k < PEN_DATA_ARCS; ++k) cb_.draw_arc(p, 1, 0, 1, pen_);
    debug(true);
    std::string t = traced([&] { cb_.draw_to_position(p, pen_, nullptr); });
    EXPECT_EQ(t, "re-alloc pen_data->line.loc\n");
    for (int k = pen_->line.num_points; k < pen_->line.max_points; ++k)
        cb_.draw_to_position(p, pen_, nullptr);
    t = traced([&] { cb_.set_to_position(p, pen_, nullptr); });
    EXPECT_EQ(t, "Set to position\n0.000000 0.000000 0.000000\nre-alloc pen_data->line->loc\n");
    t = traced([&] { cb_.draw_arc(p, 1, 0, 1, pen_); });
    EXPECT_NE(t.find("re-alloc pen_data->arc.centre\n"), std::string::npos) << t;
    EXPECT_EQ(pen_->line.max_points, 4 * PEN_DATA_POINTS);
    EXPECT_EQ(pen_->arc.max_arcs, 2 * PEN_DATA_ARCS);
    // Without KWL_DEBUG the growth is silent.
    debug(false);
    for (int k = pen_->arc.num_arcs; k < pen_->arc.max_arcs; ++k) cb_.draw_arc(p, 1, 0, 1, pen_);
    EXPECT_EQ(traced([&] { cb_.draw_arc(p, 1, 0, 1, pen_); }), "");
}

} // namespace

// --- What the record holds after calls that store nothing, and its dump.
namespace {

class Pen_Record : public Pen_Callbacks {};

// Two pushes leave the second matrix; set cfw, pop, fill region (its flag false), begin and end
// line, draw char and a user symbol leave positions, arcs and matrix as they were.
TEST_F(Pen_Record, OnlyPositionsArcsAndTheLastPushAreKept)
{
    const double first[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    const double second[9] = {0, 0, 1, 1, 0, 0, 0, 1, 0};
    const double p[3] = {1, 2, 3};
    ASSERT_EQ(cb_.push_orientation(first, pen_), 0);
    ASSERT_EQ(cb_.push_orientation(second, pen_), 0);
    for (int k = 0; k < 9; ++k) EXPECT_EQ(pen_->orient[k], second[k]) << k;
    cb_.set_to_position(p, pen_, nullptr);
    cb_.draw_arc(p, 1, 0, 1, pen_);
    const int cfw[3] = {3, 1, 2};
    bool output = true;
    EXPECT_EQ(cb_.set_cfw(cfw, pen_), 0);
    EXPECT_EQ(cb_.pop_orientation(pen_), 0);
    EXPECT_EQ(cb_.fill_region(3, p, 0.1, pen_, &output), 0);
    EXPECT_FALSE(output);
    EXPECT_EQ(cb_.begin_line(pen_), 0);
    EXPECT_EQ(cb_.draw_char(p, 'x', pen_), 0);
    EXPECT_EQ(cb_.draw_user_symbol("S", p, pen_), 0);
    EXPECT_EQ(cb_.end_line(pen_), 0);
    EXPECT_EQ(pen_->line.num_points, 1);
    EXPECT_EQ(pen_->arc.num_arcs, 1);
    for (int k = 0; k < 9; ++k) EXPECT_EQ(pen_->orient[k], second[k]) << k;
    // A draw with no move before it is a pen-down position like any other.
    cb_.draw_to_position(p, pen_, nullptr);
    EXPECT_EQ(pen_->line.pen[1], PEN_DOWN);
}

TEST_F(Pen_Record, TheDumpListsPositionsAndArcsWithTheirCapacities)
{
    const double a[3] = {1, 2, 3}, b[3] = {-4, 0.5, 0};
    cb_.set_to_position(a, pen_, nullptr);
    cb_.draw_to_position(b, pen_, nullptr);
    cb_.draw_arc(a, 2, 0.25, kPi, pen_);
    EXPECT_EQ(traced([&] { print_pen_data(pen_); }),
              "INFO :  No of points stored = 2, (alloc'd = 500)\n"
              "    loc[0] = 1.000000 2.000000 3.000000, (Pen = 0)\n"
              "    loc[1] = -4.000000 0.500000 0.000000, (Pen = 1)\n"
              "INFO :  No of arcs stored = 1, (alloc'd = 100)\n"
              "    centre[0] = 1.000000 2.000000 3.000000, radius = 2.000000, start/end angle = "
              "0.250000 3.141593\n");
    Pen_Data* none = create_pen_data();
    ASSERT_NE(none, nullptr);
    EXPECT_EQ(traced([&] { print_pen_data(none); }),
              "INFO :  No of points stored = 0, (alloc'd = 500)\n"
              "INFO :  No of arcs stored = 0, (alloc'd = 100)\n");
    free_pen_data(&none);
    EXPECT_EQ(traced([] { print_pen_data(nullptr); }), "");
}

} // namespace

// --- The owners' render call through the stand-in's renderer.
namespace {

class Pen_Render : public Nx_Test {
protected:
    void SetUp() override
    {
        Nx_Test::SetUp();
        progress_log.debug_on = 1;
        const std::string text =
            "QPRT version=1\n"
            "part file_id=\"pen\" units=1 tolerance=0.01 modified=0 next_id=2 objects=1\n"
            "note id=1\n"
            "note_text of=@1 type=1 font=1 origin=10,20,0 size=2 height=2 gap=0.25 "
            "line_spacing=1.5 lines=\"I\"\n";
        std::string message;
        ASSERT_EQ(
            nx_load_part_text(text.data(), text.size(), path("pen.prt").c_str(), &part_, &message),
            0)
            << message;
        ASSERT_EQ(UF_OBJ_cycle_objs_in_part(part_, UF_drafting_entity_type, &note_), 0);
        pen_ = create_pen_data();
        ASSERT_NE(pen_, nullptr);
        info_.size = 2;
        info_.height = 2;
        info_.aspect_ratio = 0.5;
        info_.gap = 0.25;
        info_.line_spacing = 1.5;
        info_.text_font = 1;
        info_.origin[0] = 10;
        info_.origin[1] = 20;
    }
    void TearDown() override
    {
        free_pen_data(&pen_);
        Nx_Test::TearDown();
    }
    Pen_Render_Text text(Pen_Trace trace = nullptr)
    {
        return {part_, note_, 1, lines_, &info_, trace};
    }

    quillon_test::Progress_Capture capture_;
    tag_t part_ = NULL_TAG, note_ = NULL_TAG;
    Pen_Data* pen_ = nullptr;
    UF_DRF_draft_aid_text_info_t info_;
    char line_[2] = "I";
    char* lines_[1] = {line_};
};

// 'I' is one move and one draw (cell 1, height 2 from (10, 20)); the record is NX's client data.
TEST_F(Pen_Render, TheRecordCollectsWhatNxDrawsFramedByTheTraces)
{
    std::string log =
        capture_.written([&] { EXPECT_EQ(render_text_to_pen_data(text(), pen_), 0); });
    EXPECT_EQ(log, "");
    ASSERT_EQ(pen_->line.num_points, 2);
    EXPECT_EQ(pen_->line.pen[0], PEN_UP);
    EXPECT_EQ(pen_->line.pen[1], PEN_DOWN);
    EXPECT_DOUBLE_EQ(pen_->line.loc[1].y - pen_->line.loc[0].y, 2);
    EXPECT_EQ(pen_->orient[0], 1) << "the pushed matrix";
    log = capture_.written(
        [&] { EXPECT_EQ(render_text_to_pen_data(text(print_debug_message), pen_), 0); });
    EXPECT_EQ(log, "DEBG : Begin UF_DRF_render_text\nDEBG : End UF_DRF_render_text [0]\n");
    EXPECT_EQ(pen_->line.num_points, 4) << "a second render adds to the record";
}

TEST_F(Pen_Render, AFailedRenderIsReportedAndAnswered)
{
    ASSERT_EQ(nx_inject_faults("UF_DRF_render_text=ifail:947004@1"), 0);
    const std::string log = capture_.written(
        [&] { EXPECT_EQ(render_text_to_pen_data(text(print_info_message), pen_), 947004); });
    EXPECT_NE(log.find("DEBG : Begin UF_DRF_render_text\n"), std::string::npos) << log;
    EXPECT_NE(log.find("ERROR : UF_DRF_render_text - "), std::string::npos) << log;
    EXPECT_NE(log.find("DEBG : End UF_DRF_render_text [947004]\n"), std::string::npos) << log;
    EXPECT_EQ(pen_->line.num_points, 0);
    // Refused arguments answer NX's status too, nothing drawn.
    Pen_Render_Text no_info = text();
    no_info.info = nullptr;
    EXPECT_EQ(render_text_to_pen_data(no_info, pen_), NX_status_null_argument);
    EXPECT_EQ(pen_->line.num_points, 0);
}

} // namespace

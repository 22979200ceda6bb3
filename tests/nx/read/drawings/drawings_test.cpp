// A drawing sheet into a neutral drawing: its size and units from the sheet data (a size code
// outside its table as "User", 0 x 0), each member view read with its objects before the drawing
// entity naming them, the sheet's own objects (under "<drawing>@0" when the sheet view's name
// cannot be had), and every failure reported and returned with no drawing entity made.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "catia4/read/driver_codes.h"
#include "gco/store/drafting_records.h"
#include "gco/store/gco_block.h"
#include "gco/store/gco_header.h"
#include "nx/read/drawings/drawings.h"
#include "platform/nx/nx_session.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_drawings.h"
#include "platform/nx/nx_uf_reading.h"
#include "runtime/settings.h"
#include "tests/nx/read/filter_fixture.h"
#include "tests/support/store/drafting_fixtures.h"

using quillon_test::Model;
using reader_filter_test::has;
using reader_filter_test::Reader_Filter_Test;

namespace {

// The code goes in through metric_size_code for English sheets too, so the English cases rely on
// size being a union whose members share storage. units keeps its metric default in those cases,
// yet the size table expects inches: for a standard size the unit follows size_state, and units
// counts just for a custom size.
UF_DRAW_info_s sheet_info(int state, int code, int units = NX_DRAW_UNITS_METRIC)
{
    UF_DRAW_info_s info;
    info.size_state = state;
    info.size.metric_size_code = code;
    info.drawing_scale = 1.0;
    info.units = units;
    info.projection_angle = NX_DRAW_PROJECTION_THIRD_ANGLE;
    return info;
}

// Starts from a sheet with code 0 and then writes the two lengths over it. The lengths must be
// written last, because they share the union with the code.
UF_DRAW_info_s custom_info(double first, double second, int units)
{
    UF_DRAW_info_s info = sheet_info(NX_DRAW_SIZE_CUSTOM, 0, units);
    info.size.custom_size[0] = first;
    info.size.custom_size[1] = second;
    return info;
}

// Runs the size lookup alone, without a part or a drawing, on hand-made sheet data. The codes on
// both sides of each table's end are covered: metric 5 is still A4 while 6 and 0 are outside, and
// English 8 is still J while 9 and -3 are outside. A code outside keeps the unit of its table, so
// English 9 gives 0 x 0 in inches.
TEST(Drawing_Sheet_Size, StandardCodesCustomSizesAndCodesOutsideTheTable)
{
    const struct {
        UF_DRAW_info_s info;
        const char* name;
        double first, second;
        int unit_code;
        const char* unit_name;
        double factor;
    } cases[] = {
        {sheet_info(NX_DRAW_SIZE_ENGLISH, 1), "A", 8.5, 11, 1, "Inches", 25.4},
        {sheet_info(NX_DRAW_SIZE_ENGLISH, 6), "F", 28, 40, 1, "Inches", 25.4},
        {sheet_info(NX_DRAW_SIZE_ENGLISH, 7), "H", 28, 44, 1, "Inches", 25.4},
        {sheet_info(NX_DRAW_SIZE_ENGLISH, 8), "J", 34, 56, 1, "Inches", 25.4},
        {sheet_info(NX_DRAW_SIZE_METRIC, 1), "A0", 841, 1189, 2, "Millimetres", 1.0},
        {sheet_info(NX_DRAW_SIZE_METRIC, 3), "A2", 420, 594, 2, "Millimetres", 1.0},
        {sheet_info(NX_DRAW_SIZE_METRIC, 5), "A4", 210, 297, 2, "Millimetres", 1.0},
        {custom_info(100, 250, NX_DRAW_UNITS_ENGLISH), "User", 100, 250, 1, "Inches", 25.4},
        {custom_info(300, 400, NX_DRAW_UNITS_METRIC), "User", 300, 400, 2, "Millimetres", 1.0},
        // Codes outside their table: no size to take.
        {sheet_info(NX_DRAW_SIZE_METRIC, 6), "User", 0, 0, 2, "Millimetres", 1.0},
        {sheet_info(NX_DRAW_SIZE_METRIC, 0), "User", 0, 0, 2, "Millimetres", 1.0},
        {sheet_info(NX_DRAW_SIZE_ENGLISH, 9), "User", 0, 0, 1, "Inches", 25.4},
        {sheet_info(NX_DRAW_SIZE_ENGLISH, -3), "User", 0, 0, 1, "Inches", 25.4},
    };
    for (const auto& c : cases) {
        const Drawing_Sheet_Size s = drawing_sheet_size_ug(c.info);
        // Several cases share the name User, so the size state is added to tell them apart in a
        // failure.
        SCOPED_TRACE(std::string(c.name) + " state " + std::to_string(c.info.size_state));
        EXPECT_STREQ(s.name, c.name);
        EXPECT_EQ(s.first, c.first);
        EXPECT_EQ(s.second, c.second);
        EXPECT_EQ(s.unit_code, c.unit_code);
        EXPECT_STREQ(s.unit_name, c.unit_name);
        EXPECT_EQ(s.unit_factor, c.factor);
    }
}

// What the view readers were asked, in order.
struct Reader_Call {
    // Either "view" or "objects", naming the stub that made the entry.
    std::string reader;
    // The member view's tag, or -1 when the objects asked for are the sheet's own.
    int view;
    std::string view_name;
    int unit_code;
};
// Shared by the two stubs, which append, and the tests, which compare. SetUp empties it once a
// test, so a test that loops over cases has to empty it for each case as well.
std::vector<Reader_Call> calls;
int fail_view_at = -1;    // the member view whose reader fails (-1: none)
// The "none" value differs from the one above because -1 is a real view here: it stands for the
// sheet itself, and a test sets it to make the sheet's own objects fail.
int fail_objects_at = -2; // the view whose objects reader fails (-2: none)
// An arbitrary code from the stubs. It comes back as the result of read_drawing_ug for a member
// view and shows in the log as "Error 77".
constexpr int READER_FAILURE = 77;

// Stands in for the reader of a member view. It takes no entity id, so in these tests the ids come
// from the objects stub and the drawing alone, which keeps the expected slot numbers easy to work
// out.
int test_drawing_view(const char*, tag_t, int unit_code, const char* view_name, tag_t view,
                      GCO_Block*, int*)
{
    calls.push_back({"view", static_cast<int>(view), view_name, unit_code});
    return static_cast<int>(view) == fail_view_at ? READER_FAILURE : 0;
}

int test_view_objects(int* next_id, GCO_Block*, int view, const char* view_name, tag_t,
                      int unit_code)
{
    // Recorded before the failure is decided, so a failing call still counts in the expected
    // number of calls.
    calls.push_back({"objects", view, view_name, unit_code});
    // Returning here leaves next_id as it was: a failed read uses up no slot.
    if (view == fail_objects_at) return READER_FAILURE;
    ++*next_id; // as if one object were read
    return 0;
}

// Puts the two stubs in place of the real view readers, so that the tests see the order and
// arguments of the calls and can make a chosen one fail. Drawings, views and names still come from
// the NX session.
class Drawings_Test : public Reader_Filter_Test {
protected:
    void SetUp() override
    {
        Reader_Filter_Test::SetUp();
        // The read status is global and the tests check it after a read, so a value left by an
        // earlier test would spoil them.
        run_status.read_status = 0;
        calls.clear();
        fail_view_at = -1;
        fail_objects_at = -2;
        nx_drawing_view_readers = {test_drawing_view, test_view_objects};
    }
    void TearDown() override
    {
        // The reader table is global too. Without this the stubs would stay in place for whatever
        // test runs next in the same program.
        nx_drawing_view_readers = default_drawing_view_readers();
        Reader_Filter_Test::TearDown();
    }

    // Makes a drawing in the current part. info is taken by value so that a temporary can be
    // passed and its address still given to NX. A failure is recorded without stopping the test,
    // and the tag then stays as NX left it.
    tag_t drawing(const char* name, UF_DRAW_info_s info)
    {
        tag_t d = NULL_TAG;
        EXPECT_EQ(UF_DRAW_create_drawing(name, &info, &d), 0);
        return d;
    }

    // Places one of the part's model views, such as "Top", on the drawing. The tag returned is
    // that of the placed member view, not of the model view, and it is the one the readers are
    // called with and the drawing entity lists.
    tag_t member(tag_t d, const char* model_view)
    {
        tag_t view = NULL_TAG, placed = NULL_TAG;
        EXPECT_EQ(UF_VIEW_ask_tag_of_view_name(model_view, &view), 0);
        UF_DRAW_view_info_s info;
        EXPECT_EQ(UF_DRAW_initialize_view_info(&info), 0);
        const double at[2] = {100, 100};
        EXPECT_EQ(UF_DRAW_import_view_nocheck(d, view, at, &info, &placed), 0);
        return placed;
    }

    // Reads the drawing into the model from its first free id, checks the result and returns what
    // was logged. read_drawing_ug moves only the local counter forward.
    std::string read(tag_t d, const char* name, Model& m, int expected)
    {
        int next = m.block.num_ents;
        const std::string log =
            messages([&] { EXPECT_EQ(read_drawing_ug(d, name, &m.block, &next), expected); });
        // Stored back so that the checks on the number of entities, and the loops running up to
        // it, take in what was just read.
        m.block.num_ents = next;
        return log;
    }
};

// The main case from end to end: log lines, order of the reader calls, then each field of the
// drawing entity.
TEST_F(Drawings_Test, AMetricSheetWithTwoViewsBecomesADrawingAfterItsViews)
{
    Model m;
    const tag_t d = drawing("SHEET1", sheet_info(NX_DRAW_SIZE_METRIC, 3));
    const tag_t top = member(d, "Top");
    const tag_t front = member(d, "Front");
    const std::string log = read(d, "SHEET1", m, 0);
    EXPECT_TRUE(has(log, "Drawing " + std::to_string(d) + " name is SHEET1 number of views 2\n"))
        << log;
    EXPECT_TRUE(has(log, "Drawing is in Millimetres, size code A2, size 420 X 594\n")) << log;
    // Each view then its objects, in NX's order; the sheet's objects last, under the sheet view.
    ASSERT_EQ(calls.size(), 5u);
    // -1 in the last pair is the sheet itself. Its objects are read without a "view" call before
    // them, hence five calls for two member views.
    const std::vector<std::pair<std::string, int>> order = {{"view", int(top)},
                                                            {"objects", int(top)},
                                                            {"view", int(front)},
                                                            {"objects", int(front)},
                                                            {"objects", -1}};
    for (size_t i = 0; i < order.size(); ++i) {
        EXPECT_EQ(calls[i].reader, order[i].first) << i;
        EXPECT_EQ(calls[i].view, order[i].second) << i;
        EXPECT_EQ(calls[i].unit_code, NX_READ_DRAWING_MILLIMETRES) << i;
    }
    EXPECT_EQ(calls[4].view_name, "SHEET1@0");
    // Two objects before the drawing, one after it.
    ASSERT_EQ(m.block.num_ents, 4);
    // Ids 0 and 1 went to the objects of Top and Front, the drawing takes 2 and the sheet's
    // objects 3. The stubs fill no slot, they just move the counter.
    const GCO_Data& s = m.slot(2);
    ASSERT_NE(s.header, nullptr);
    EXPECT_EQ(s.header->entity_type, 14);
    EXPECT_EQ(s.header->realm, 'm');
    EXPECT_EQ(s.header->realm_id, 0);
    EXPECT_EQ(s.header->visible, 'y');
    // The drawing's NX tag is kept both here and as the entity's number below.
    EXPECT_EQ(s.he_id, static_cast<int32_t>(d));
    EXPECT_EQ(s.tg_id, 0);
    const auto* g = static_cast<const GCO_Drawing*>(s.entity);
    ASSERT_NE(g, nullptr);
    EXPECT_STREQ(g->name, "SHEET1");
    EXPECT_EQ(g->number, static_cast<int32_t>(d));
    // The factor to millimetres from the size lookup: 1.0 for this metric sheet, 25.4 for one in
    // inches.
    EXPECT_EQ(g->units, 1.0);
    // Extents (0, 0) to (second, first).
    EXPECT_EQ(g->extents.min_extent.x, 0.0);
    EXPECT_EQ(g->extents.min_extent.y, 0.0);
    // The sizes change places: A2 is logged as 420 X 594, and the second one, 594, becomes the
    // width along x.
    EXPECT_EQ(g->extents.max_extent.x, 594.0);
    EXPECT_EQ(g->extents.max_extent.y, 420.0);
    EXPECT_EQ(g->scale, 1.0);
    ASSERT_EQ(g->view_count, 2);
    // The drawing names its views by NX tag and not by their slot in the block.
    EXPECT_EQ(g->view_ids[0], static_cast<int32_t>(top));
    EXPECT_EQ(g->view_ids[1], static_cast<int32_t>(front));
    EXPECT_EQ(g->layer_mask_count, 16);
    ASSERT_NE(g->layer_mask, nullptr);
    // All 16 bits of the word are set.
    EXPECT_EQ(g->layer_mask[0], 0xFFFF);
    EXPECT_EQ(g->entity_mask_count, 16);
    EXPECT_EQ(run_status.read_status, 0);
}

// A sheet without member views, so the drawing takes slot 0 and the one call is for the sheet's
// own objects, which take slot 1.
TEST_F(Drawings_Test, ACustomInchSheetIsUserInInches)
{
    Model m;
    const tag_t d = drawing("PLAN", custom_info(30, 20, NX_DRAW_UNITS_ENGLISH));
    const std::string log = read(d, "PLAN", m, 0);
    EXPECT_TRUE(has(log, "Drawing is in Inches, size code User, size 30 X 20\n")) << log;
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].unit_code, NX_READ_DRAWING_INCHES);
    ASSERT_EQ(m.block.num_ents, 2);
    const auto* g = static_cast<const GCO_Drawing*>(m.slot(0).entity);
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->units, 25.4);
    // The extents stay in the sheet's own unit, with the factor beside them: 20 and 30 are inches
    // and are not multiplied by 25.4.
    EXPECT_EQ(g->extents.max_extent.x, 20.0);
    EXPECT_EQ(g->extents.max_extent.y, 30.0);
    EXPECT_EQ(g->view_count, 0);
}

// Two ways to lose the sheet view's name: the view itself cannot be asked for, or its name cannot.
// Both must end in the same made-up name and a result of 0.
TEST_F(Drawings_Test, ASheetViewWhoseNameCannotBeHadReadsUnderTheDrawingsName)
{
    // "@1" makes the first call of that function fail. These drawings have no member views, so the
    // first name asked for is the sheet view's.
    const struct {
        const char* fault;
        const char* name;
    } cases[] = {{"UF_DRAW_ask_view_of_drawing=ifail:947004@1", "NOVIEW"},
                 {"UF_OBJ_ask_name=ifail:947004@1", "NONAME"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fault);
        calls.clear();
        Model m;
        const tag_t d = drawing(c.name, sheet_info(NX_DRAW_SIZE_METRIC, 1));
        // Set after the drawing is made, so that the fault meets the read and not the preparation.
        ASSERT_EQ(nx_inject_faults(c.fault), 0);
        const std::string log = read(d, c.name, m, 0);
        // Cleared at once, or a fault that was not used up could hit the next case.
        nx_clear_faults();
        ASSERT_EQ(calls.size(), 1u) << log;
        EXPECT_EQ(calls[0].view, -1);
        EXPECT_EQ(calls[0].view_name, std::string(c.name) + "@0");
        EXPECT_EQ(m.block.num_ents, 2);
    }
}

// The name NX gave a placed view, needed to build the expected messages.
std::string name_of(tag_t object)
{
    char name[UF_OBJ_NAME_BUFSIZE] = {};
    EXPECT_EQ(UF_OBJ_ask_name(object, name), 0);
    return name;
}

// One case for each step that can fail, in the order the read takes them.
TEST_F(Drawings_Test, AFailureIsReportedAndReturnedWithNoDrawingEntity)
{
    // Indexes the lines array in the loop, so the two must keep the same order.
    enum Line { open, size, views, view_name, view, objects };
    const struct {
        const char* fault; // injected, or "" for a view reader failing
        int view_fails;    // the position of the member view whose reader fails, -1 none
        int objects_fail;  // likewise for the objects reader
        // What read_drawing_ug must return: the code of the NX call or of the reader, unchanged.
        int result;
        Line line;
        // How far the read got. When the reader of view 1 fails, three calls were made: view 0,
        // its objects, view 1. When the name of view 1 fails, the two calls for view 0 are all.
        int calls;
    } cases[] = {
        {"UF_DRAW_open_drawing=ifail:947004@1", -1, -1, 947004, open, 0},
        {"UF_DRAW_ask_drawing_info=ifail:947004@1", -1, -1, 947004, size, 0},
        {"UF_DRAW_ask_views=ifail:947004@1", -1, -1, 947004, views, 0},
        {"UF_OBJ_ask_name=ifail:947004@2", -1, -1, 947004, view_name, 2},
        {"", 1, -1, READER_FAILURE, view, 3},
        {"", -1, 0, READER_FAILURE, objects, 2},
    };
    int n = 0;
    for (const auto& c : cases) {
        // The drawings of all cases are made within one test, so each gets a name of its own.
        const std::string name = "SHEET" + std::to_string(++n);
        SCOPED_TRACE(name);
        calls.clear();
        run_status.read_status = 0;
        Model m;
        const tag_t d = drawing(name.c_str(), sheet_info(NX_DRAW_SIZE_METRIC, 2));
        const tag_t placed[2] = {member(d, "Top"), member(d, "Front")};
        // Asked before the faults are set. The fault "@2" on UF_OBJ_ask_name counts calls from the
        // injection, so it lands on the name of view 1; asking later would use it up here.
        const std::string names[2] = {name_of(placed[0]), name_of(placed[1])};
        const std::string lines[] = {
            "UF_DRAW_open_drawing",
            "Error 947004 trying to obtain size of drawing " + name + "\n",
            "Error 947004 trying to obtain number of views in drawing " + name + "\n",
            "Error 947004 trying to obtain name of view 1\n",
            "Error 77 processing view 1 (" + names[1] + ")\n",
            "Error 77 processing view dependent entities in view 0 (" + names[0] + ")\n"};
        // The case gives a position among the placed views, while the stubs compare tags, which
        // are known only now.
        fail_view_at = c.view_fails < 0 ? -1 : static_cast<int>(placed[c.view_fails]);
        fail_objects_at = c.objects_fail < 0 ? -2 : static_cast<int>(placed[c.objects_fail]);
        if (c.fault[0] != '\0') {
            ASSERT_EQ(nx_inject_faults(c.fault), 0);
        }
        const std::string log = read(d, name.c_str(), m, c.result);
        nx_clear_faults();
        EXPECT_TRUE(has(log, lines[c.line])) << log;
        EXPECT_EQ(calls.size(), static_cast<size_t>(c.calls)) << log;
        // Objects read before the failure keep their ids, but the stubs leave those slots without
        // a header, so the header is tested before its type.
        for (int i = 0; i < m.block.num_ents; ++i)
            EXPECT_TRUE(m.slot(i).header == nullptr || m.slot(i).header->entity_type != 14);
        EXPECT_EQ(run_status.read_status, RUN_STATUS_FAILED);
    }
}

// Unlike a member view's failure, this one comes after the drawing entity is made, so it is logged
// and the result is still 0.
TEST_F(Drawings_Test, TheSheetsObjectsFailingAreReportedAndTheDrawingStays)
{
    Model m;
    const tag_t d = drawing("SHEET1", sheet_info(NX_DRAW_SIZE_METRIC, 4));
    member(d, "Top");
    fail_objects_at = -1;
    const std::string log = read(d, "SHEET1", m, 0);
    // The sheet's view is numbered after the members: with one member, view 0, it is view 1.
    EXPECT_TRUE(has(log, "Error 77 processing view dependent entities in view 1 (SHEET1@0)\n"))
        << log;
    // The member's object is in slot 0 and the drawing in slot 1. The failing call took no id.
    ASSERT_EQ(m.block.num_ents, 2);
    EXPECT_EQ(m.slot(1).header->entity_type, 14);
}

// The slot for the drawing is asked for after the views are read, so a full block is noticed only
// then, with the view's object already in it.
TEST_F(Drawings_Test, NoSlotForTheDrawingOrNoBlockReadsNothing)
{
    Model m(1);
    // One slot in all. The object of Top takes it, next becomes 1, and the drawing finds nothing
    // left.
    m.block.max_ents = 1;
    const tag_t d = drawing("SHEET1", sheet_info(NX_DRAW_SIZE_METRIC, 1));
    member(d, "Top");
    const std::string log = read(d, "SHEET1", m, -1);
    EXPECT_TRUE(has(log, "no slot left for drawing SHEET1")) << log;
    EXPECT_EQ(m.block.num_ents, 1) << "the view's object stays";
    EXPECT_EQ(run_status.read_status, RUN_STATUS_FAILED);
    int next = 0;
    // Without a block or without a counter the result is -1, and neither call may touch the
    // missing one.
    EXPECT_EQ(read_drawing_ug(d, "SHEET1", nullptr, &next), -1);
    EXPECT_EQ(read_drawing_ug(d, "SHEET1", &m.block, nullptr), -1);
}

// The same order with the real readers in place of the stubs.
TEST_F(Drawings_Test, TheDefaultReadersReadTheMemberViewBeforeTheDrawing)
{
    // SetUp has put the stubs in, so the real ones are restored before the read.
    nx_drawing_view_readers = default_drawing_view_readers();
    Model m;
    const tag_t d = drawing("SHEET1", sheet_info(NX_DRAW_SIZE_METRIC, 1));
    const tag_t top = member(d, "Top");
    const std::string log = read(d, "SHEET1", m, 0);
    // A lower bound, because the number of objects the real readers find in the view is not what
    // is tested here.
    ASSERT_GE(m.block.num_ents, 2) << log;
    EXPECT_EQ(m.block.gco_data[0].header->entity_type, GCO_VIEW);
    EXPECT_EQ(m.block.gco_data[0].he_id, static_cast<int32_t>(top));
    // The loop shows that the sheet gave exactly one drawing entity, wherever it stands in the
    // block.
    int drawings = 0;
    for (int i = 0; i < m.block.num_ents; ++i)
        if (m.block.gco_data[i].header->entity_type == GCO_DRAWING) ++drawings;
    EXPECT_EQ(drawings, 1);
    EXPECT_EQ(run_status.read_status, 0);
}

} // namespace

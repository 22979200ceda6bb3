// Drawing patterns met while the drawings are read: their data kept in the order met, names of
// any length whole; a pattern NX cannot give is an error with the read status set; the list handed
// to the pattern parts' reader afterwards and emptied.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "addin/options/addin_settings.h"
#include "gco/store/curve_records.h"
#include "gco/store/gco_block.h"
#include "gco/store/gco_header.h"
#include "nx/read/drawings/pattern_info.h"
#include "nx/read/driver/read_driver_steps.h"
#include "nx/read/reader_state.h"
#include "parasolid/bridge/readback_settings.h"
#include "platform/nx/nx_uf_drawing_parts.h"
#include "platform/nx/nx_uf_drawings.h"
#include "platform/nx/nx_uf_patterns.h"
#include "runtime/progress.h"
#include "runtime/settings.h"
#include "tests/nx/read/base_fixture.h"
#include "tests/nx/read/filter_fixture.h"
#include "tests/platform/nx/nx_assembly_fixture.h"
#include "tests/support/store/drafting_fixtures.h"

namespace {

using namespace reader_base_test;

// The smallest part the tests need: a header that says there are no objects. Placing a pattern
// needs the file, not anything in it.
const char* const kPatternPart = "QPRT version=1\n"
                                 "part file_id=\"pat\" units=1 tolerance=0.01 modified=0 "
                                 "next_id=1 objects=0\n";

// A quarter turn about z, the origin (5, 6, 0), scale 2.
constexpr double kPlacement[NX_PATTERN_PARAMETER_COUNT] = {0, 1, 0, -1, 0, 0, 0, 0, 1, 5, 6, 0, 2};

// Keeps a drawing open in a saved part, so that the patterns placed by the tests belong to a
// drawing, and watches the global pattern list that RD_pattern_info_UG adds to and
// process_ug_patterns empties.
class NxPatternInfo : public Reader_Base_Test {
protected:
    void SetUp() override
    {
        Reader_Base_Test::SetUp();
        // The list outlives a test, so it is cleared before as well as after; a pattern left over
        // would upset the lengths and the order checked here.
        clear_pattern_info_list();
        saved_part("sheet.prt");
        ASSERT_EQ(nx_create_drawing("D1", &drawing_), 0);
        ASSERT_EQ(UF_DRAW_open_drawing(drawing_), 0);
        // The debug switch is shared by the whole program, so its value is kept and put back in
        // TearDown.
        debug_was_ = progress_log.debug_on;
        progress_log.debug_on = 1;
    }
    void TearDown() override
    {
        progress_log.debug_on = debug_was_;
        clear_pattern_info_list();
        Reader_Base_Test::TearDown();
    }

    // A pattern part file of the name in the scratch folder, its path.
    std::string pattern_part(const std::string& name)
    {
        const std::string p = path(name);
        std::ofstream(p, std::ios::binary) << kPatternPart;
        return p;
    }
    // Places the part file on the open drawing with kPlacement, under the given pattern name. The
    // tag returned is that of the placed pattern.
    tag_t place(const std::string& file, const std::string& name)
    {
        tag_t pattern = NULL_TAG;
        EXPECT_EQ(
            uc5823(file.c_str(), name.c_str(), NX_PATTERN_AUTOSCALE_KEEP, kPlacement, &pattern), 0);
        return pattern;
    }
    // Walks the list by its next pointers; an empty list is a null head and gives 0.
    static int list_length()
    {
        int n = 0;
        for (const Pattern_Info* p = pattern_info_list(); p != nullptr; p = p->next) ++n;
        return n;
    }

    tag_t drawing_ = NULL_TAG;
    int debug_was_ = 0;
};

TEST_F(NxPatternInfo, TwoPatternsOfAViewAreKeptInTheOrderMetWithTheirData)
{
    const std::string valve = pattern_part("valve.prt"), pump = pattern_part("pump.prt");
    const tag_t first = place(valve, "VALVE"), second = place(pump, "PUMP");
    // No such view exists. The tag and the name are kept as given, without asking NX about them,
    // so any value will do.
    const tag_t view = static_cast<tag_t>(77);
    ASSERT_EQ(RD_pattern_info_UG(first, "FRONT@3", view, drawing_, 2), 0);
    ASSERT_EQ(RD_pattern_info_UG(second, "FRONT@3", view, drawing_, 2), 0);
    ASSERT_EQ(list_length(), 2);
    const Pattern_Info* a = pattern_info_list();
    const Pattern_Info* b = a->next;
    EXPECT_EQ(a->name, "VALVE");
    EXPECT_EQ(a->part_name, valve);
    EXPECT_EQ(b->name, "PUMP");
    EXPECT_EQ(b->part_name, pump);
    EXPECT_EQ(b->next, nullptr);
    for (const Pattern_Info* p : {a, b}) {
        EXPECT_EQ(p->view_dep, 1) << "placed on a drawing";
        EXPECT_EQ(p->status, NX_PATTERN_RETRIEVED);
        // The 13 placement values divide into nine for the orientation, three for the origin and
        // one for the scale, and come back in those fields.
        for (int i = 0; i < 9; ++i) EXPECT_EQ(p->orientation[i], kPlacement[i]) << i;
        EXPECT_EQ(p->origin[0], 5);
        EXPECT_EQ(p->origin[1], 6);
        EXPECT_EQ(p->origin[2], 0);
        EXPECT_EQ(p->scale, 2);
        EXPECT_EQ(p->view_tag, view);
        EXPECT_EQ(p->view_name, "FRONT@3");
        EXPECT_EQ(p->drawing_tag, drawing_);
        // The last argument of the read, kept with the pattern.
        EXPECT_EQ(p->drawing_units, 2);
    }
    EXPECT_EQ(run_status.read_status, 0);
}

// NX's fields hold 30, 32 and 31 characters, its own names far more: none is cut.
TEST_F(NxPatternInfo, LongNamesAreKeptWhole)
{
    // The longest name NX takes for an object.
    const std::string name(NX_OBJ_NAME_MAX, 'N');
    // 44 characters even without the folder, already past the 32 that such a field would hold.
    const std::string file = pattern_part(std::string(40, 'p') + ".prt");
    const std::string view(45, 'V');
    const tag_t pattern = place(file, name);
    // A pattern may come without a view tag; the view's name is kept all the same.
    ASSERT_EQ(RD_pattern_info_UG(pattern, view.c_str(), NULL_TAG, drawing_, 1), 0);
    ASSERT_NE(pattern_info_list(), nullptr);
    EXPECT_EQ(pattern_info_list()->name, name);
    EXPECT_EQ(pattern_info_list()->part_name, file);
    EXPECT_EQ(pattern_info_list()->view_name, view);
}

TEST_F(NxPatternInfo, APatternNxCannotGiveIsAnErrorAndNotKept)
{
    const tag_t pattern = place(pattern_part("valve.prt"), "VALVE");
    const std::string code = std::to_string(NX_status_bad_value);
    // Set after the pattern is placed, so the call that fails is the one asking for its data.
    ASSERT_EQ(nx_inject_faults(("uc5822=ifail:" + code + "@1").c_str()), 0);
    int result = 0;
    const std::string log =
        messages([&] { result = RD_pattern_info_UG(pattern, "FRONT@3", NULL_TAG, drawing_, 1); });
    EXPECT_EQ(result, NX_status_bad_value);
    EXPECT_TRUE(has(log, "Error " + code + " trying to obtain pattern information tag= " +
                             std::to_string(pattern) + "\n"))
        << log;
    EXPECT_EQ(run_status.read_status, 1);
    // The failed pattern must leave no half-filled entry behind.
    EXPECT_EQ(pattern_info_list(), nullptr);
}

TEST_F(NxPatternInfo, TheDiagnosticsDumpThePatternsData)
{
    const tag_t pattern = place(pattern_part("valve.prt"), "VALVE");
    // The dump depends on this option, which is turned on for this one read.
    addin_options.run.rddim_diags = 1;
    const std::string log =
        messages([&] { RD_pattern_info_UG(pattern, "FRONT@3", NULL_TAG, drawing_, 1); });
    // Numbers are printed with six decimals, and the space before the line end belongs to the
    // text. The three orientation rows are the first nine values of kPlacement, three to a line.
    const char* lines[] = {"Pattern name = VALVE\n",
                           "View Dep     = 1\n",
                           "Status       = 1\n",
                           "Pattern Orientation = 0.000000 1.000000 0.000000 \n",
                           "                    = -1.000000 0.000000 0.000000 \n",
                           "                    = 0.000000 0.000000 1.000000 \n",
                           "Pattern Origin      = 5.000000 6.000000 0.000000 \n",
                           "Pattern Scale       = 2.000000 \n"};
    for (const char* line : lines) EXPECT_TRUE(has(log, line)) << line << log;
    EXPECT_TRUE(has(log, "Pattern part = " + path("valve.prt") + "\n")) << log;
    // Only the label is checked, as the layer is not set by this test.
    EXPECT_TRUE(has(log, "Layer        = ")) << log;
}

// The pattern parts' reader takes the part without ".prt", status 1 for a part no longer where
// it was placed from, the view's tag and the drawing's.
TEST_F(NxPatternInfo, ProcessingHandsTheListToThePatternPartsReaderAndEmptiesIt)
{
    const std::string valve = pattern_part("valve.prt"), pump = pattern_part("pump.prt");
    const tag_t first = place(valve, "VALVE"), second = place(pump, "PUMP");
    // The file goes after the pattern was placed but before its data is read. The read still
    // succeeds, and the loss shows later as status 1 in the record.
    ASSERT_EQ(std::remove(pump.c_str()), 0);
    ASSERT_EQ(RD_pattern_info_UG(first, "FRONT@3", static_cast<tag_t>(77), drawing_, 2), 0);
    ASSERT_EQ(RD_pattern_info_UG(second, "TOP@4", static_cast<tag_t>(78), drawing_, 2), 0);
    // Hands over each entry in the order met, then empties the list, so a second call finds
    // nothing to do.
    EXPECT_EQ(process_ug_patterns(), 0);
    EXPECT_EQ(pattern_info_list(), nullptr);
    // A reference to the vector itself, so it also shows what later calls add.
    const std::vector<Nx_Pattern_Record>& r = nx_reader_state.patterns;
    ASSERT_EQ(r.size(), 2u);
    EXPECT_EQ(r[0].pattern_name, "VALVE");
    // The ending ".prt" is taken off and the folder stays.
    EXPECT_EQ(r[0].part_name, path("valve"));
    EXPECT_EQ(r[0].status, 0);
    EXPECT_EQ(r[0].view_value, 77);
    EXPECT_EQ(r[0].view_name, "FRONT@3");
    // In spite of its name, view_id holds the tag of the drawing; the view's own tag is in
    // view_value.
    EXPECT_EQ(r[0].view_id, static_cast<int>(drawing_));
    EXPECT_EQ(r[0].scale, 2);
    EXPECT_EQ(r[0].origin[1], 6);
    EXPECT_EQ(r[0].orientation[3], -1);
    EXPECT_EQ(r[1].pattern_name, "PUMP");
    EXPECT_EQ(r[1].part_name, path("pump"));
    EXPECT_EQ(r[1].status, 1) << "the pattern part is gone";
    EXPECT_EQ(r[1].view_value, 78);
    // An empty list hands nothing over.
    EXPECT_EQ(process_ug_patterns(), 0);
    // Still two: the records handed over earlier stay, and an empty list adds none.
    EXPECT_EQ(nx_reader_state.patterns.size(), 2u);
    // A part file without the ending keeps its whole name.
    const std::string plain = pattern_part("plain");
    // The name has no ".prt" to take off and must come through uncut. The new record is added
    // after the other two.
    ASSERT_EQ(RD_pattern_info_UG(place(plain, "PLAIN"), "TOP@4", NULL_TAG, drawing_, 2), 0);
    EXPECT_EQ(process_ug_patterns(), 0);
    ASSERT_EQ(nx_reader_state.patterns.size(), 3u);
    EXPECT_EQ(nx_reader_state.patterns[2].part_name, plain);
}

} // namespace

namespace {

// The drafting pass: a pattern placed on a drawing is met there, handed over and its part's
// objects read, placed by the pattern.
class NxPatternDrafting : public reader_filter_test::Reader_Filter_Test {
protected:
    // Starts from an empty pattern list and a read status of 0, since both are global and both are
    // checked after the drafting pass.
    void SetUp() override
    {
        Reader_Filter_Test::SetUp();
        clear_pattern_info_list();
        run_status.read_status = 0;
    }
    void TearDown() override
    {
        clear_pattern_info_list();
        Reader_Filter_Test::TearDown();
    }
};

TEST_F(NxPatternDrafting, APatternOnADrawingIsReadFromItsPartPlacedByThePattern)
{
    const std::string file = path("valve.prt");
    // A part with a single point, so the block should hold exactly one point afterwards, and its
    // place shows how the pattern's placement was applied.
    nx_test::write_text(file, nx_test::part_file("valve", 10, {"point id=1 at=1,2,3"}));
    UF_DRAW_info_s sheet;
    sheet.size_state = NX_DRAW_SIZE_METRIC;
    sheet.size.metric_size_code = 3;
    sheet.drawing_scale = 1.0;
    sheet.units = NX_DRAW_UNITS_METRIC;
    sheet.projection_angle = NX_DRAW_PROJECTION_THIRD_ANGLE;
    tag_t drawing = NULL_TAG, pattern = NULL_TAG;
    ASSERT_EQ(UF_DRAW_create_drawing("SHEET1", &sheet, &drawing), 0);
    ASSERT_EQ(UF_DRAW_open_drawing(drawing), 0);
    ASSERT_EQ(uc5823(file.c_str(), "VALVE", NX_PATTERN_AUTOSCALE_KEEP, kPlacement, &pattern), 0);
    draft = DRAFT_ALL;
    // Room for the sheet's entities and those of the pattern part, which go into the same block.
    quillon_test::Model m(64);
    Nx_Read_Run run;
    bool read = false;
    // One call covers the whole path: the drawing is read, the pattern is met on it and listed,
    // the list is handed over, and the pattern part's objects are read.
    const std::string log = messages([&] { read = read_nx_drafting(&run, &m.block); });
    EXPECT_TRUE(read) << log;
    EXPECT_TRUE(has(log, "Retrieving entities from pattern part " + path("valve") + "\n")) << log;
    EXPECT_EQ(pattern_info_list(), nullptr);
    ASSERT_EQ(nx_reader_state.patterns.size(), 1u);
    // (1, 2, 3) by the rows (0, 2, 0), (-2, 0, 0), (0, 0, 2), then (5, 6, 0): (1, 8, 6).
    int points = 0;
    for (int id = 0; id < m.block.num_ents; ++id) {
        const GCO_Data& s = m.slot(id);
        // The block holds the drawing's entities too, and a slot may lack a header, so that is
        // tested before the type.
        if (s.header == nullptr || s.header->entity_type != GCO_POINT) continue;
        ++points;
        const auto* p = static_cast<const GCO_Point*>(s.entity);
        // 1 x (0, 2, 0) + 2 x (-2, 0, 0) + 3 x (0, 0, 2) = (-4, 2, 6), and the origin (5, 6, 0)
        // makes it (1, 8, 6). Using the matrix the other way round would give (9, 4, 6), so the
        // test tells the two apart.
        EXPECT_NEAR(p->x, 1, 1e-12);
        EXPECT_NEAR(p->y, 8, 1e-12);
        EXPECT_NEAR(p->z, 6, 1e-12);
    }
    EXPECT_EQ(points, 1) << log;
    EXPECT_EQ(run_status.read_status, 0) << log;
}

// A pattern inside a pattern part is met after the list was handed over: said, not dropped
// silently.
TEST_F(NxPatternDrafting, APatternInsideAPatternPartIsReportedNotRead)
{
    const std::string inner = path("inner.prt"), file = path("valve.prt");
    // The inner part exists and can be read, so the message is about where the pattern stands and
    // not about a lost file.
    nx_test::write_text(inner, nx_test::part_file("inner", 10, {"point id=1 at=0,0,0"}));
    // The valve part holds a point and a pattern of its own, placed without turn, shift or
    // scaling.
    nx_test::write_text(file,
                        nx_test::part_file("valve", 10,
                                           {"point id=1 at=1,2,3",
                                            "pattern id=2 file=\"" + inner +
                                                "\" mode=2 parameters=1,0,0,0,1,0,0,0,1,0,0,0,1 "
                                                "display=0,0,0"}));
    UF_DRAW_info_s sheet;
    sheet.size_state = NX_DRAW_SIZE_METRIC;
    sheet.size.metric_size_code = 3;
    sheet.drawing_scale = 1.0;
    sheet.units = NX_DRAW_UNITS_METRIC;
    sheet.projection_angle = NX_DRAW_PROJECTION_THIRD_ANGLE;
    tag_t drawing = NULL_TAG, pattern = NULL_TAG;
    ASSERT_EQ(UF_DRAW_create_drawing("SHEET1", &sheet, &drawing), 0);
    ASSERT_EQ(UF_DRAW_open_drawing(drawing), 0);
    ASSERT_EQ(uc5823(file.c_str(), "VALVE", NX_PATTERN_AUTOSCALE_KEEP, kPlacement, &pattern), 0);
    draft = DRAFT_ALL;
    quillon_test::Model m(64);
    Nx_Read_Run run;
    bool read = false;
    const std::string log = messages([&] { read = read_nx_drafting(&run, &m.block); });
    // The inner pattern does not stop the pass: the result is still true, the outer part is read,
    // and the read status alone records the loss.
    EXPECT_TRUE(read) << log;
    EXPECT_TRUE(has(log, "Retrieving entities from pattern part " + path("valve") + "\n")) << log;
    // The inner part is named with its full path and ending, unlike the outer one in the line
    // before.
    EXPECT_TRUE(has(log, "Error - pattern " + inner + " in a pattern part not read\n")) << log;
    EXPECT_EQ(run_status.read_status, 1);
    // The inner pattern must not stay in the list, where a later pass would find it.
    EXPECT_EQ(pattern_info_list(), nullptr);
}

} // namespace

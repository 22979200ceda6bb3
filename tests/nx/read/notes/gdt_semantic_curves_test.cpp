// A feature control frame's lines and arcs as graphics of the display instance's record: units,
// the plane of the record's first text block, the curve's display, and NX failures.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "gco/store/drafting_records.h"
#include "gco/store/memory/store_memory.h"
#include "nx/read/notes/gdt_instance_steps.h"
#include "nx/read/reader_state.h"
#include "platform/nx/nx_session.h"
#include "platform/nx/nx_uf.h"
#include "tests/nx/read/base_fixture.h"

namespace {

using reader_base_test::has;

// Tolerance for values that went through scaling or turning; values that should pass unchanged are
// compared exactly with EXPECT_EQ.
constexpr double kEps = 1e-9;
constexpr double kPi = std::numbers::pi;
// NX colour 186 made (1.0, 0.5, 0.0): 255 x 65536 + 127 x 256.
constexpr int kColour = 186;
// Half of 255 is 127.5 and the fraction is dropped, so green is 127; red sits in the high byte,
// giving 16711680 + 32512 = 16744192.
constexpr int kColourRgb = 255 * 65536 + 127 * 256;

// Each test starts with an empty record in a saved part. The helpers make curves in NX, and the
// step under test appends one entry per curve to record_->graphics, in the order of the calls.
class Gdt_Frame_Curves : public reader_base_test::Reader_Base_Test {
protected:
    void SetUp() override
    {
        Reader_Base_Test::SetUp();
        saved_part("frame.prt");
        const double rgb[3] = {1.0, 0.5, 0.0};
        ASSERT_EQ(UF_DISP_set_color(kColour, NX_COLOR_MODEL_RGB, "frame orange", rgb), 0);
        record_ = create_dimension2(GCO_DIM2_EMPTY);
        ASSERT_NE(record_, nullptr);
        // The log is shared beyond this test, so its level is kept here and put back in TearDown.
        // The tests that search the log for "FCF ..." lines run with debugging on.
        debug_was_ = progress_log.debug_on;
        progress_log.debug_on = 1;
    }
    void TearDown() override
    {
        progress_log.debug_on = debug_was_;
        free_dimension2(&record_);
        Reader_Base_Test::TearDown();
    }
    // The record's first text block with the orient (rows of column-form values).
    void first_block(const double orient[9])
    {
        // A block with the given plane is hung on the record; the tests do not free it themselves,
        // it goes with the record.
        Gco_char_block2* b = create_dim2_text(0);
        ASSERT_NE(b, nullptr);
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j) b->orient.m[i][j] = orient[i * 3 + j];
        record_->text = static_cast<Gco_char_block2**>(gco_calloc(1, sizeof(Gco_char_block2*)));
        ASSERT_NE(record_->text, nullptr);
        // The slot is filled before ntext is raised, so the count never covers a null block.
        record_->text[0] = b;
        record_->ntext = 1;
    }
    // The points are model coordinates in the part's own units. The helper returns a tag, so it
    // checks with EXPECT: ASSERT needs a void function.
    tag_t line(const double a[3], const double b[3])
    {
        UF_CURVE_line_s l;
        for (int i = 0; i < 3; ++i) l.start_point[i] = a[i], l.end_point[i] = b[i];
        tag_t t = NULL_TAG;
        EXPECT_EQ(UF_CURVE_create_line(&l, &t), 0);
        return t;
    }
    // The rows are the arc's X, Y and Z axes in the model. The centre is given along those axes,
    // not in model coordinates, and the angles are radians from the arc's X axis.
    tag_t arc(const double rows[9], const double centre[3], double radius, double start, double end)
    {
        UF_CURVE_arc_s a;
        // The arc refers to its matrix by tag, so the matrix has to exist first.
        EXPECT_EQ(UF_CSYS_create_matrix(rows, &a.matrix_tag), 0);
        for (int i = 0; i < 3; ++i) a.arc_center[i] = centre[i];
        a.radius = radius;
        a.start_angle = start;
        a.end_angle = end;
        tag_t t = NULL_TAG;
        EXPECT_EQ(UF_CURVE_create_arc(&a, &t), 0);
        return t;
    }
    // Neither the index nor the entry's kind is checked here; callers assert ngraphics first and
    // know which curve they appended at k.
    const Dim2_Line& line_entry(int k) const { return record_->graphics[k]->dim_graphics.dim_line; }
    const Dim2_Arc& arc_entry(int k) const { return record_->graphics[k]->dim_graphics.dim_arc; }

    GCO_Dimension2* record_ = nullptr;
    int debug_was_ = 0;
};

// Rows and columns are the same here, so it serves both as an arc's matrix and as a block's
// orient.
constexpr double kIdentity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
// Plane axes as columns: x along the model's Y, y along its Z, z along its X.
constexpr double kTurnedColumns[9] = {0, 0, 1, 1, 0, 0, 0, 1, 0};

// The factor expected is part over output, for example 25.4 / 1.0 = 25.4, and a part factor of 0
// counts as 1.
TEST_F(Gdt_Frame_Curves, LinesAreScaledByThePartsAndTheOutputsUnits)
{
    struct Case {
        double part, output, scale;
    } cases[] = {
        {25.4, 1.0, 25.4},       // an inch part into millimetres
        {1.0, 25.4, 1.0 / 25.4}, // a millimetre part into inches
        {1.0, 1.0, 1.0},         {25.4, 25.4, 1.0},
        {0.0, 25.4, 1.0}, // no part factor yet: as it is
    };
    const double a[3] = {1, 2, 0}, b[3] = {4, -6, 0};
    // The line is made once, before the factors change: they act when a curve is read, so the same
    // line gives five different entries.
    const tag_t l = line(a, b);
    int k = 0;
    for (const Case& c : cases) {
        part_units_factor = c.part;
        units_factor = c.output;
        ASSERT_EQ(util_gdt_fcf_line(l, record_), 0);
        // The record is not emptied between cases, so each read must add exactly one entry and k
        // moves along with it.
        ASSERT_EQ(record_->ngraphics, k + 1);
        const Dim2_Line& e = line_entry(k++);
        EXPECT_NEAR(e.start.x, 1 * c.scale, kEps) << c.part << " " << c.output;
        EXPECT_NEAR(e.start.y, 2 * c.scale, kEps);
        EXPECT_NEAR(e.end.x, 4 * c.scale, kEps);
        EXPECT_NEAR(e.end.y, -6 * c.scale, kEps);
    }
}

// One line is read three times into the same record, so entries 0, 1 and 2 stand for no block, an
// unset plane and a turned plane.
TEST_F(Gdt_Frame_Curves, LinesLieInTheFirstBlocksPlaneWhenItHasOne)
{
    const double a[3] = {1, 2, 3}, b[3] = {-4, 5, 6};
    const tag_t l = line(a, b);
    // No block, then an unset (all-zero) orient: x and y as NX gives them.
    ASSERT_EQ(util_gdt_fcf_line(l, record_), 0);
    // An all-zero orient means that no plane is set. Taken as axes it would project both ends to
    // (0, 0), so entry 1 has to equal entry 0.
    const double zero[9] = {};
    first_block(zero);
    ASSERT_EQ(util_gdt_fcf_line(l, record_), 0);
    // Turned: x = p . (0, 1, 0), y = p . (0, 0, 1).
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) record_->text[0]->orient.m[i][j] = kTurnedColumns[i * 3 + j];
    const std::string log = messages([&] { ASSERT_EQ(util_gdt_fcf_line(l, record_), 0); });
    ASSERT_EQ(record_->ngraphics, 3);
    for (int k = 0; k < 2; ++k) {
        EXPECT_EQ(line_entry(k).start.x, 1);
        EXPECT_EQ(line_entry(k).start.y, 2);
        EXPECT_EQ(line_entry(k).end.x, -4);
        EXPECT_EQ(line_entry(k).end.y, 5);
    }
    // Start (1, 2, 3) has 2 along the plane's x and 3 along its y; end (-4, 5, 6) gives 5 and 6.
    // The model's X is the plane's normal here and drops out.
    EXPECT_NEAR(line_entry(2).start.x, 2, kEps);
    EXPECT_NEAR(line_entry(2).start.y, 3, kEps);
    EXPECT_NEAR(line_entry(2).end.x, 5, kEps);
    EXPECT_NEAR(line_entry(2).end.y, 6, kEps);
    // The first log line shows the ends as NX gives them, the second the same ends after the turn.
    EXPECT_TRUE(has(log, "FCF line 1.000 2.000 3.000, -4.000 5.000 6.000\n")) << log;
    EXPECT_TRUE(has(log, "FCF dim2 oriented line 2.000 3.000,  5.000 6.000\n")) << log;
}

TEST_F(Gdt_Frame_Curves, EntriesTakeTheCurvesColourFontAndWidth)
{
    const double a[3] = {0, 0, 0}, b[3] = {1, 0, 0};
    const tag_t l = line(a, b);
    ASSERT_EQ(UF_OBJ_set_color(l, kColour), 0);
    ASSERT_EQ(UF_OBJ_set_font(l, 2), 0);
    ASSERT_EQ(UF_OBJ_set_line_width(l, 1), 0);
    const double centre[3] = {0, 0, 0};
    const tag_t c = arc(kIdentity, centre, 1, 0, kPi);
    ASSERT_EQ(UF_OBJ_set_color(c, kColour), 0);
    // The line is read first, so it is entry 0 and the arc entry 1.
    ASSERT_EQ(util_gdt_fcf_line(l, record_), 0);
    ASSERT_EQ(util_gdt_fcf_arc(c, record_), 0);
    ASSERT_EQ(record_->ngraphics, 2);
    const GCO_Dim2_Graphics* g = record_->graphics[0];
    // The type -1 marks a curve of the frame itself, while a leader's segment carries
    // DIM2_ROLE_LEADER; the kind of curve is in sub_type.
    EXPECT_EQ(g->type, -1);
    EXPECT_EQ(g->sub_type, DIM2_GEOM_LINE);
    EXPECT_EQ(g->colour, kColourRgb);
    EXPECT_EQ(g->line_font, 2);
    // NX's whole-number line width is kept as a real, with no scaling.
    EXPECT_EQ(g->line_width, 1.0);
    EXPECT_EQ(g->line_density, 1);
    EXPECT_EQ(g->visible, 'y');
    EXPECT_EQ(g->nsymbols, 0);
    EXPECT_EQ(record_->graphics[1]->type, -1);
    EXPECT_EQ(record_->graphics[1]->sub_type, DIM2_GEOM_ARC);
    EXPECT_EQ(record_->graphics[1]->colour, kColourRgb);
}

TEST_F(Gdt_Frame_Curves, ArcsInThePlaneKeepTheirCentreOthersAreTurnedIntoIt)
{
    // The arc's frame turned a quarter about Z: its X along the model's Y.
    const double quarter[9] = {0, 1, 0, -1, 0, 0, 0, 0, 1};
    const double centre[3] = {1, 0, 0};
    // Both arcs have the same centre values, radius and angles; the matrix alone sets them apart.
    const tag_t in_plane = arc(kIdentity, centre, 2, 0, kPi / 2);
    const tag_t turned = arc(quarter, centre, 2, 0, kPi / 2);
    first_block(kIdentity);
    ASSERT_EQ(util_gdt_fcf_arc(in_plane, record_), 0);
    std::string log;
    log = messages([&] { ASSERT_EQ(util_gdt_fcf_arc(turned, record_), 0); });
    ASSERT_EQ(record_->ngraphics, 2);
    // The arc's matrix equals the block's plane, so nothing is computed and the values must match
    // exactly.
    EXPECT_EQ(arc_entry(0).origin.x, 1);
    EXPECT_EQ(arc_entry(0).origin.y, 0);
    EXPECT_EQ(arc_entry(0).radius, 2);
    EXPECT_EQ(arc_entry(0).start_angle, 0);
    EXPECT_EQ(arc_entry(0).end_angle, kPi / 2);
    // Centre (1, 0, 0) of the turned frame is (0, 1, 0) in the model; its X axis at 90 degrees.
    EXPECT_NEAR(arc_entry(1).origin.x, 0, kEps);
    EXPECT_NEAR(arc_entry(1).origin.y, 1, kEps);
    EXPECT_EQ(arc_entry(1).radius, 2);
    // The arc's X axis lies at 90 degrees in the plane, so pi / 2 is added to both angles: 0
    // becomes pi / 2 and pi / 2 becomes pi.
    EXPECT_NEAR(arc_entry(1).start_angle, kPi / 2, kEps);
    EXPECT_NEAR(arc_entry(1).end_angle, kPi, kEps);
    // The centre is logged in the arc's own frame, before the turn; the line checked next has it
    // afterwards.
    EXPECT_TRUE(has(log, "FCF arc center 1.000 0.000 0.000, radius 2.000, angles 0.000, 1.571\n"))
        << log;
    EXPECT_TRUE(has(log, "FCF dim2 arc 0.000 1.000 0.000\n")) << log;
}

TEST_F(Gdt_Frame_Curves, ArcWithoutAPlaneGivesTheBlockItsOwn)
{
    const double quarter[9] = {0, 1, 0, -1, 0, 0, 0, 0, 1};
    const double centre[3] = {1, 0, 5};
    const tag_t a = arc(quarter, centre, 3, 0.5, 1.5);
    // An inch part read into millimetres: lengths grow by 25.4.
    part_units_factor = 25.4;
    units_factor = 1.0;
    const double zero[9] = {};
    first_block(zero);
    ASSERT_EQ(util_gdt_fcf_arc(a, record_), 0);
    ASSERT_EQ(record_->ngraphics, 1);
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            EXPECT_EQ(record_->text[0]->orient.m[i][j], quarter[i * 3 + j]) << i << j;
    // The centre stays in the arc's own frame and is just scaled, 1 x 25.4. Turned into the model
    // it would have been (0, 25.4).
    EXPECT_NEAR(arc_entry(0).origin.x, 25.4, kEps);
    EXPECT_NEAR(arc_entry(0).origin.y, 0, kEps);
    EXPECT_NEAR(arc_entry(0).radius, 3 * 25.4, kEps);
    // Angles are radians and take no unit factor.
    EXPECT_EQ(arc_entry(0).start_angle, 0.5);
    EXPECT_EQ(arc_entry(0).end_angle, 1.5);
    // Without any block the entry is made all the same.
    GCO_Dimension2* bare = create_dimension2(GCO_DIM2_EMPTY);
    ASSERT_NE(bare, nullptr);
    EXPECT_EQ(util_gdt_fcf_arc(a, bare), 0);
    EXPECT_EQ(bare->ngraphics, 1);
    free_dimension2(&bare);
}

TEST_F(Gdt_Frame_Curves, NxFailuresAreErrorsThatAppendNothing)
{
    const double a[3] = {0, 0, 0}, b[3] = {1, 0, 0};
    const tag_t l = line(a, b);
    const tag_t c = arc(kIdentity, a, 1, 0, 1);
    struct Case {
        const char* faults;
        bool line;
        std::string error;
    } cases[] = {
        {"UF_CURVE_ask_line_data=ifail:3@1", true, "Error 3 asking fcf line data - "},
        {"UF_CURVE_ask_arc_data=ifail:3@1", false, "Error 3 asking fcf arc data - "},
        {"UF_CSYS_ask_matrix_values=ifail:3@1", false, "Error 3 asking arc matrix data - "},
        {"UF_CURVE_ask_line_data=ifail:3@1;UF_get_fail_message=ifail:1@1", true,
         "Error 3 asking fcf line data - Unable to obtain UF error message \n"},
    };
    for (const Case& k : cases) {
        // Cleared for each case, so the 1 checked below comes from this failure and not from the
        // one before.
        run_status.read_status = 0;
        // The fault text names the NX call, the code it returns and which use of it fails:
        // "ifail:3@1" makes the first use return 3.
        ASSERT_EQ(nx_inject_faults(k.faults), 0) << k.faults;
        std::string log = messages([&] {
            EXPECT_EQ(k.line ? util_gdt_fcf_line(l, record_) : util_gdt_fcf_arc(c, record_), -1);
        });
        nx_clear_faults();
        // The first three texts stop at the dash because NX's own message follows; the last case
        // makes that message fail too and expects the fallback wording.
        EXPECT_TRUE(has(log, k.error)) << log;
        EXPECT_EQ(record_->ngraphics, 0) << k.faults;
        EXPECT_EQ(run_status.read_status, 1) << k.faults;
    }
    // A null record is refused with -1 as well.
    EXPECT_EQ(util_gdt_fcf_line(l, nullptr), -1);
    EXPECT_EQ(util_gdt_fcf_arc(c, nullptr), -1);
}

TEST_F(Gdt_Frame_Curves, MemoryRunningOutIsReportedAndAppendsNothing)
{
    const double a[3] = {0, 0, 0}, b[3] = {1, 0, 0};
    const tag_t l = line(a, b);
    // The argument is how many allocations may still succeed: 0 fails the next one, -1 lifts the
    // limit. The line is made beforehand so that the limit meets the read alone.
    gco_fail_allocations_after(0);
    const std::string log = messages([&] { EXPECT_EQ(util_gdt_fcf_line(l, record_), -1); });
    gco_fail_allocations_after(-1);
    // The report carries the instance reader's name although the line step was called directly.
    EXPECT_TRUE(has(log, "in Routine util_gdt_display_instance")) << log;
    EXPECT_EQ(record_->ngraphics, 0);
    EXPECT_EQ(run_status.read_status, 1);
}

} // namespace

// The cross hatch writer: the material table and the crosshatch preferences, the placement by
// realm (model, drawing with its corner and view number, a view, a section view skipped), the
// boundary from graphics or from the written boundary entities (dropped ones taken out of the
// record), and the assorted parts fallback with its own WCS for an oriented model hatch.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gco/attributes/colour_attributes.h"
#include "gco/attributes/named_attributes.h"
#include "nx/write/hatch/xhatch.h"
#include "nx/write/settings/nx_write_settings.h"
#include "platform/nx/nx_uf_reading.h"
#include "tests/nx/write/hatch/xhatch_fixture.h"

using writer_test::has;
using xhatch_test::PI;
using xhatch_test::Segment;
using xhatch_test::square;

namespace {

constexpr double TOL = 1e-9;

using Xhatch_Writer_Test = xhatch_test::Xhatch_Test;

TEST(Xhatch_Material, TheTableAndEveryOtherTypeGeneralUse)
{
    const struct {
        int type, material;
    } cases[] = {{-1, 0}, {0, 1},  {1, 1},  {2, 2},  {9, 9},   {10, 10},
                 {11, 4}, {12, 7}, {13, 8}, {14, 7}, {15, 10}, {16, 7},
                 {17, 1}, {18, 1}, {19, 1}, {20, 1}, {-2, 1},  {1000, 1}};
    for (const auto& c : cases) EXPECT_EQ(xhatch_material(c.type), c.material) << c.type;
}

// The crosshatch's preferences from the hatch: material by the table, its colour, thin lines, the
// angle in degrees, the distance, and a tolerance that is not positive as 0.001 mm in model
// units; a positive one as given.
TEST_F(Xhatch_Writer_Test, ThePreferencesComeFromTheHatch)
{
    struct Case {
        int type;
        double tolerance, units, expected_tolerance;
        int material;
    } cases[] = {
        {12, 0, 1, 0.001, 7},    {13, 0, 25.4, 0.001 / 25.4, 8}, {15, 0.02, 1, 0.02, 10},
        {11, -0.5, 1, 0.001, 4}, {19, 0, 1, 0.001, 1},
    };
    for (const Case& c : cases) {
        units_factor = c.units;
        const int id = hatch(c.type, GCO_REALM_MODEL, 0, {4}, {}, PI / 6, 5, c.tolerance);
        graphics(id, square(0, 0, 100));
        ASSERT_EQ(set_colour_attribute(slots(), id, 1, 3), 0);
        write(id);
        const Preferences p = preferences();
        EXPECT_EQ(p.mpi[NX_DRF_MPI_CROSSHATCH_MATERIAL], c.material) << c.type;
        EXPECT_EQ(p.mpi[NX_DRF_MPI_CROSSHATCH_DENSITY], 3) << c.type;
        EXPECT_NEAR(p.mpr[NX_DRF_MPR_CROSSHATCH_ANGLE], 30, TOL) << c.type;
        EXPECT_NEAR(p.mpr[NX_DRF_MPR_CROSSHATCH_DISTANCE], 5, TOL) << c.type;
        EXPECT_NEAR(p.mpr[NX_DRF_MPR_CROSSHATCH_TOLERANCE], c.expected_tolerance, 1e-12) << c.type;
        EXPECT_GT(p.mpi[NX_DRF_MPI_CROSSHATCH_COLOR], 0) << c.type;
    }
}

// A boundary-only hatch (type -1) is its first boundary line: no crosshatch, no preferences;
// on a drawing its lines are moved by the drawing's corner.
TEST_F(Xhatch_Writer_Test, ABoundaryOnlyHatchIsItsFirstBoundaryLine)
{
    const Preferences before = preferences();
    const int model = hatch(-1, GCO_REALM_MODEL, 0, {4}, {});
    graphics(model, square(10, 20, 50));
    const Written m = write(model);
    EXPECT_EQ(m.result, 0) << m.out;
    ASSERT_NE(m.tag, NULL_TAG);
    UF_CURVE_line_s l;
    ASSERT_EQ(UF_CURVE_ask_line_data(m.tag, &l), 0);
    EXPECT_NEAR(l.start_point[0], 10, TOL);
    EXPECT_NEAR(l.start_point[1], 20, TOL);
    EXPECT_NEAR(l.end_point[0], 60, TOL);
    EXPECT_EQ(preferences().mpi[NX_DRF_MPI_CROSSHATCH_MATERIAL],
              before.mpi[NX_DRF_MPI_CROSSHATCH_MATERIAL]);

    sheet();
    const int drawn = hatch(-1, GCO_REALM_DRAWING, xhatch_test::SHEET_NUMBER, {4}, {});
    graphics(drawn, square(100, 100, 50));
    const Written d = write(drawn);
    EXPECT_EQ(d.result, 0) << d.out;
    ASSERT_EQ(UF_CURVE_ask_line_data(d.tag, &l), 0);
    EXPECT_NEAR(l.start_point[0], 100 - xhatch_test::CORNER_X, TOL);
    EXPECT_NEAR(l.start_point[1], 100 - xhatch_test::CORNER_Y, TOL);
}

// A drawing hatch whose tolerance is -3 goes into view 3 (its tag from the view slot) with the
// default tolerance; one without such a view into the drawing's sheet view.
TEST_F(Xhatch_Writer_Test, ANegativeToleranceNamesTheView)
{
    sheet();
    const int v = view("front", 3);
    nx_write_settings.dim_diags = NX_DIM_DIAGS_ON;
    const int id = hatch(1, GCO_REALM_DRAWING, xhatch_test::SHEET_NUMBER, {4}, {}, 0, 5, -3);
    graphics(id, square(100, 100, 50));
    const Written w = write(id);
    EXPECT_TRUE(has(w.out, "<DIM_INFO> - cross hatching creation in view front\n")) << w.out;
    EXPECT_TRUE(has(w.out, "<DIM_INFO> - cross hatching view picture = 3, tag = " +
                               std::to_string(slot(v).tg_id) + "\n"))
        << w.out;
    EXPECT_NEAR(preferences().mpr[NX_DRF_MPR_CROSSHATCH_TOLERANCE], 0.001, 1e-12);

    const int other = hatch(1, GCO_REALM_DRAWING, xhatch_test::SHEET_NUMBER, {4}, {}, 0, 5, -7);
    graphics(other, square(100, 100, 50));
    const Written s = write(other);
    EXPECT_TRUE(has(s.out, "<DIM_INFO> - cross hatching creation in dwg view 'SHEET_1@0'\n"))
        << s.out;
}

// A view-dependent hatch in a section view ("SX@...") makes nothing: 0, tag 0. One whose view
// is not there goes to the fallback, which without lines fails.
TEST_F(Xhatch_Writer_Test, ASectionViewsHatchIsSkipped)
{
    sheet();
    view("SX@2", 7);
    nx_write_settings.dim_diags = NX_DIM_DIAGS_ON;
    const int id = hatch(1, GCO_REALM_VIEW, 7, {4}, {{0, 0, 10, 0}});
    graphics(id, square(0, 0, 10));
    const Written w = write(id);
    EXPECT_EQ(w.result, 0);
    EXPECT_EQ(w.tag, NULL_TAG);
    EXPECT_TRUE(has(w.out, "<DIM_INFO> - cross hatching creation in view SX@2 ignored\n")) << w.out;
    EXPECT_FALSE(has(w.out, "Assorted Parts"));
    EXPECT_EQ(run_status.write_status, 0);

    const int lost = hatch(1, GCO_REALM_VIEW, 8, {4}, {});
    graphics(lost, square(0, 0, 10));
    const Written l = write(lost);
    EXPECT_EQ(l.result, -1);
    EXPECT_TRUE(has(l.out, "Error - Cannot find view for Entity " + std::to_string(lost)));
    EXPECT_TRUE(has(l.out, "Error - no Xhatch line info\n"));
    EXPECT_EQ(run_status.write_status, 1);
}

// Boundary entities: one not written drops out of its boundary; the boundary it empties goes
// from the record. With KWL_NO_XHAT_ON_NBND_CHANGE that hatch is made as assorted parts (its
// lines kept); without, the remaining boundary goes on to NX.
TEST_F(Xhatch_Writer_Test, AnEmptiedBoundaryChangesTheRecordAndCanSendItToTheFallback)
{
    const std::vector<Segment> sides = square(0, 0, 10);
    std::vector<int> he;
    for (const Segment& s : sides) he.push_back(slot(curve(s)).he_id);
    const int unwritten = curve({50, 50, 60, 60}, GCO_REALM_MODEL, false);
    he.push_back(slot(unwritten).he_id);
    const std::vector<Segment> lines = {{1, 1, 9, 1}, {1, 5, 9, 5}};
    for (bool refuse : {true, false}) {
        if (refuse)
            env("KWL_NO_XHAT_ON_NBND_CHANGE", "1");
        else
            unsetenv("KWL_NO_XHAT_ON_NBND_CHANGE"), read_nx_write_environment();
        env("KWL_DEBUG", "1");
        const int id = hatch(1, GCO_REALM_MODEL, 0, {4, 1}, lines);
        entities(id, he);
        const Written w = write(id);
        EXPECT_EQ(x(id)->nbnds, 1) << refuse;
        EXPECT_EQ(x(id)->nents, 4) << refuse;
        EXPECT_EQ(x(id)->nbnd_graphics[0], 4) << refuse;
        EXPECT_TRUE(has(w.out, "<DIM_INFO> - Warning, Number of xhatch boundaries changed (from "
                               "2 to 1) on processing\n"))
            << w.out;
        if (refuse) {
            EXPECT_EQ(w.result, 0) << w.out;
            EXPECT_EQ(object_subtype(w.tag), UF_dim_assorted_parts_subtype);
            EXPECT_EQ(assorted_segments(w.tag), (std::vector<double>{1, 1, 9, 1, 1, 5, 9, 5}));
            EXPECT_FALSE(has(w.out, "Line tags for Xhatch creation")) << w.out;
        } else {
            EXPECT_TRUE(has(w.out, "<DIM_INFO> - Line tags for Xhatch creation :-\n")) << w.out;
        }
    }
}

// Boundary entities NX cannot hatch together, none written, or no boundary at all: the fallback.
TEST_F(Xhatch_Writer_Test, UnusableBoundariesGoToTheFallback)
{
    const std::vector<Segment> lines = {{1, 1, 9, 1}};
    const int model = curve({0, 0, 10, 0});
    const int drawn = curve({10, 0, 0, 0}, GCO_REALM_DRAWING);
    const int unwritten = curve({0, 0, 5, 5}, GCO_REALM_MODEL, false);
    struct Case {
        const char* what;
        std::vector<int> he;
        std::string line;
    } cases[] = {
        {"mixed realms",
         {slot(model).he_id, slot(drawn).he_id},
         "<DIM_INFO> - Warning, Mixture of draw/model boundary tags - not possible in UG\n"},
        {"drawing curves of a model hatch",
         {slot(drawn).he_id},
         "<DIM_INFO> - Warning, model realm xhatch, but draw realm boundary tags"},
        {"nothing written", {slot(unwritten).he_id}, "<DIM_INFO> - Error - No boundary tags"},
        {"no boundary", {}, "Error No boundary geometry for Cross Hatching"},
    };
    for (const Case& c : cases) {
        const int id = hatch(1, GCO_REALM_MODEL, 0, {static_cast<int>(c.he.size())}, lines);
        if (!c.he.empty()) entities(id, c.he);
        const Written w = write(id);
        EXPECT_TRUE(has(w.out, c.line)) << c.what << w.out;
        EXPECT_TRUE(has(w.out, "<DIM_INFO> - <NON ASSOC> - Creating xhatch as 'Assorted Parts "
                               "Dimension'\n"))
            << c.what;
        EXPECT_EQ(w.result, 0) << c.what;
        EXPECT_EQ(object_subtype(w.tag), UF_dim_assorted_parts_subtype) << c.what;
    }
    // Counts that do not add up to the list are refused before any entry is read.
    const int bad = hatch(1, GCO_REALM_MODEL, 0, {3}, lines);
    entities(bad, {slot(model).he_id});
    EXPECT_TRUE(has(write(bad).out, "boundary entities in its counts"));
}

// A graphic that is no straight line leaves its place empty: the hatch cannot be made on it.
TEST_F(Xhatch_Writer_Test, ABoundaryGraphicThatIsNoLineSendsTheHatchToTheFallback)
{
    const int id = hatch(1, GCO_REALM_MODEL, 0, {4}, {{1, 1, 9, 1}});
    graphics(id, square(0, 0, 10));
    free(x(id)->graphics[2]);
    x(id)->graphics[2] = quillon_test::arc_of(0, 0, 5, 0, PI);
    const Written w = write(id);
    EXPECT_TRUE(has(w.out, "Error - Invalid graphics type for Cross Hatch Boundary\n"));
    EXPECT_TRUE(has(w.out, "Error Cannot set UG tags for Cross Hatching " + std::to_string(id)));
    EXPECT_EQ(w.result, 0);
    EXPECT_EQ(object_subtype(w.tag), UF_dim_assorted_parts_subtype);
}

// The fallback: the hatch lines less the drawing's corner for a drawing hatch; a model hatch
// with an orientation drawn in a coordinate system of its own plane, the WCS put back after. An
// orientation of fewer than ten values is none: no coordinate system is made (with the csys
// refused, ten values fail, nine do not).
TEST_F(Xhatch_Writer_Test, TheFallbackDrawsTheLinesInTheHatchsPlane)
{
    sheet();
    const int drawn =
        hatch(1, GCO_REALM_DRAWING, xhatch_test::SHEET_NUMBER, {0}, {{30, 20, 40, 20}});
    tag_t tag = NULL_TAG;
    EXPECT_EQ(wr_xhatch_assorted_parts_ug(slots(), block_.num_ents, drawn, sheet_, &tag), 0);
    EXPECT_EQ(assorted_segments(tag), (std::vector<double>{10, 10, 20, 10}));

    const double orient[10] = {1, 0, 0, 0, 0, -1, 0, 1, 0, 7};
    const int model = hatch(1, GCO_REALM_MODEL, 0, {0}, {{0, 0, 5, 0}});
    ASSERT_EQ(add_named_double_array_attribute(slots(), model, GCO_ATTR_MODEL_XHATCH_ORIENT_CODE,
                                               "MODEL_XHATCH_ORIENT", 10, orient),
              0);
    const int short_row = hatch(1, GCO_REALM_MODEL, 0, {0}, {{0, 0, 5, 0}});
    ASSERT_EQ(add_named_double_array_attribute(slots(), short_row,
                                               GCO_ATTR_MODEL_XHATCH_ORIENT_CODE,
                                               "MODEL_XHATCH_ORIENT", 9, orient),
              0);
    tag_t wcs_before = NULL_TAG, wcs_after = NULL_TAG;
    ASSERT_EQ(UF_CSYS_ask_wcs(&wcs_before), 0);
    EXPECT_EQ(wr_xhatch_assorted_parts_ug(slots(), block_.num_ents, model, -1, &tag), 0);
    ASSERT_EQ(UF_CSYS_ask_wcs(&wcs_after), 0);
    EXPECT_EQ(wcs_after, wcs_before);
    EXPECT_EQ(assorted_segments(tag), (std::vector<double>{0, 0, 5, 0}));

    Xhatch_Orient o;
    ASSERT_TRUE(xhatch_model_orient(slots(), model, &o));
    EXPECT_EQ(o.matrix.m[1][2], -1);
    EXPECT_EQ(o.depth, 7);
    EXPECT_FALSE(xhatch_model_orient(slots(), short_row, &o));

    ASSERT_EQ(nx_inject_faults("UF_CSYS_create_csys=ifail:947004@1+"), 0);
    EXPECT_EQ(wr_xhatch_assorted_parts_ug(slots(), block_.num_ents, model, -1, &tag), -1);
    EXPECT_EQ(tag, NULL_TAG);
    EXPECT_EQ(wr_xhatch_assorted_parts_ug(slots(), block_.num_ents, short_row, -1, &tag), 0);
    EXPECT_NE(tag, NULL_TAG);
}

// No hatch lines: nothing to keep, and the run says so.
TEST_F(Xhatch_Writer_Test, AFallbackWithoutLinesFails)
{
    const int id = hatch(1, GCO_REALM_MODEL, 0, {0}, {});
    tag_t tag = NULL_TAG;
    const std::string out = messages([&] {
        EXPECT_EQ(wr_xhatch_assorted_parts_ug(slots(), block_.num_ents, id, -1, &tag), -1);
    });
    EXPECT_EQ(tag, NULL_TAG);
    EXPECT_TRUE(has(out, "Error - no Xhatch line info\n"
                         "Error -  unable to create xhatch as assorted parts dimension\n"))
        << out;
    EXPECT_EQ(run_status.write_status, 1);
}

} // namespace

// The model file write: its title, its view from the model's extents, the
// create failures, the failures that leave nothing behind, and the second
// model of a run.
#include <cmath>
#include <filesystem>

#include "catia4/write/driver/write_summary.h"
#include "catia4/write/model/output_model.h"
#include "catia4/write/write_settings.h"
#include "tests/catia4/write/driver/driver_test_support.h"

namespace {

using driver_test::DriverTest;
using driver_test::Store_Block;
using namespace catia4_write_test;

// Both counts are set back to 0 by write_model before each write, so a test reads the numbers of
// its latest call only.
int written = 0, errors = 0;

// The title goes in and comes back: an empty one is filled in by the write, so callers pass a
// buffer of CATIA_TITLE_BUFFER characters and not a literal.
int write_model(const std::string& path, char* title, GCO_Block* block, int kind = 0)
{
    written = errors = 0;
    return write_catia_model_file(path.c_str(), title, 10000.0, kind, 1, block, &written, &errors);
}

int status_412(int, const char*, const char*, double, double)
{
    return 412;
}
int status_312(int, const char*, const char*, double, double)
{
    return 312;
}
int failed_drawings(int, GCO_Block*, uint32_t*, Catia_Draft_List*)
{
    return 9;
}
// Closes nothing itself, so whatever a test finds released afterwards was released outside this
// step.
int failed_close(const char*, const char*)
{
    return 99;
}
// Holds the path of the latest create, not of the first: each model overwrites it, so a test
// copies it between two writes.
std::string first_stream;
// Runs the real create and takes a copy of the T1 path right after it, so the string stays usable
// once the model is closed.
int remember_streams(int top, const char* path, const char* title, double d, double u)
{
    const int status = create_model_catia(top, path, title, d, u);
    first_stream = catia_output_model.stream_paths[CATIA_T1];
    return status;
}

} // namespace

TEST_F(DriverTest, AnEmptyTitleTakesTheBaseNameInCapitals)
{
    Store_Block b;
    b.point(1, 1, 1);
    char title[CATIA_TITLE_BUFFER] = "";
    const std::string path = dir + "/bracket.model";
    ASSERT_EQ(write_model(path, title, &b.block), 0) << captured();
    // The caller's title gets the file's base name in its own case; the capitals appear only in
    // the file. There the 7 letters of BRACKET and 73 blanks fill the 80 columns of the card.
    EXPECT_STREQ(title, "bracket");
    EXPECT_EQ(written, 1);
    const Model_File m = split_model(driver_test::file_bytes_of(path));
    EXPECT_EQ(ebcdic_text(m.card(1), 0, 80), "BRACKET" + std::string(73, ' '));
    // A title of 90 characters keeps its first 80.
    std::string ninety(90, 'x');
    // This write goes to the same path as the one before, so it also needs an existing model file
    // to be replaced.
    std::snprintf(title, sizeof title, "%s", ninety.c_str());
    ASSERT_EQ(write_model(path, title, &b.block), 0);
    EXPECT_EQ(ebcdic_text(split_model(driver_test::file_bytes_of(path)).card(1), 0, 80),
              std::string(80, 'X'));
}

TEST_F(DriverTest, TheViewOfASmallModelKeepsTheOriginInside)
{
    Store_Block b;
    b.point(0.5, 0.5, 0.5);
    b.point(1.0, 1.0, 1.0);
    const Box3 box = compute_model_extents_catia(&b.block);
    for (int k = 0; k < 3; ++k) {
        // The points reach down to 0.5 only; the 0 comes from the origin being taken into the box.
        EXPECT_EQ(box.min[k], 0.0);
        EXPECT_EQ(box.max[k], 1.0);
    }
    // Width ((1 - 0) - (0 - 1)) x 0.866 = 1.732 rises to 10; height 2: 250 / 10.
    EXPECT_DOUBLE_EQ(catia_output_model.view_zoom, 25.0);
    // Halfway between 0 and 1, where the points alone would give 0.75. Zoom and centre are kept in
    // catia_output_model and belong to the latest measurement, so they are checked before the next
    // block is measured.
    EXPECT_DOUBLE_EQ(catia_output_model.view_centre[0], 0.5);
    // Far from the origin the box stays as measured: (2000..2010) gives 250 / 17.32.
    Store_Block far;
    far.point(2000, 2000, 2000);
    far.point(2010, 2010, 2000);
    const Box3 f = compute_model_extents_catia(&far.block);
    EXPECT_EQ(f.min[0], 2000.0);
    // Width ((2010 - 2000) - (2000 - 2010)) x 0.866 = 17.32 is above 10 and is used as it is, for
    // a zoom of about 14.43.
    EXPECT_NEAR(catia_output_model.view_zoom, 250.0 / (20 * 0.866), 1e-9);
    // Nothing measured: the default box of 1000 each way.
    Store_Block none;
    EXPECT_EQ(compute_model_extents_catia(&none.block).min[0], -1000.0);
    // A drawing request without a drawing is dropped.
    catia_write_settings.drafting_mode = 2;
    compute_model_extents_catia(&b.block);
    EXPECT_EQ(catia_write_settings.drafting_mode, 0);
}

TEST_F(DriverTest, AModelThatCannotBeCreatedSaysWhy)
{
    Store_Block b;
    b.point(0, 0, 0);
    char title[CATIA_TITLE_BUFFER] = "T";
    catia_model_write_steps.create = status_412;
    int result = 0;
    std::string screen =
        screen_of([&] { result = write_model(dir + "/full.model", title, &b.block); });
    // The status of the create step is not handed on as the result: 412 shows in the message only,
    // where it also selects the hint. 412 speaks of a full file system, 312 below of access
    // permissions.
    EXPECT_EQ(result, CATIA_MODEL_NOT_CREATED);
    EXPECT_EQ(screen, "  Error opening the model - error 412\n  File system may be full\n");
    EXPECT_NE(captured().find("File system may be full\n"), std::string::npos);
    catia_model_write_steps.create = status_312;
    screen = screen_of([&] { result = write_model(dir + "/full.model", title, &b.block); });
    EXPECT_EQ(
        screen,
        "  Error opening the model - error 312\n  Check file and directory access permissions\n");
    // The output file cannot be created.
    screen = screen_of([&] { result = write_model("/no/such/folder/x.model", title, &b.block); });
    // The create step still returns 312 here, yet the result is the allocation failure with error
    // -1: the output file has to fail before that step can decide the outcome.
    EXPECT_EQ(result, CATIA_MODEL_NOT_ALLOCATED);
    EXPECT_NE(screen.find("Failure to allocate model file /no/such/folder/x.model\n"),
              std::string::npos);
    EXPECT_NE(
        screen.find("  Error opening the required CATIA file /no/such/folder/x.model - error -1\n"),
        std::string::npos);
}

TEST_F(DriverTest, AFailedDrawingPassWithNothingWrittenLeavesNothingBehind)
{
    Store_Block b;
    // The drawing has no record and is the block's only entity. Its presence keeps drafting_mode
    // at 2, which measuring the extents would otherwise set to 0, and with no point beside it the
    // failed pass leaves nothing written.
    b.add(GCO_DRAWING, nullptr);
    catia_write_settings.drafting_mode = 2;
    catia_model_write_steps.drawings = failed_drawings;
    char title[CATIA_TITLE_BUFFER] = "T";
    const std::string path = dir + "/drawn.model";
    EXPECT_EQ(write_model(path, title, &b.block), 9);
    EXPECT_FALSE(std::filesystem::exists(path)) << "no empty model file";
    EXPECT_TRUE(temp_files("T").empty()) << "no record files";
    EXPECT_NE(captured().find("Failure to write file data to CATIA"), std::string::npos);
}

TEST_F(DriverTest, AFailedCloseIsTheModelsResult)
{
    Store_Block b;
    b.point(0, 0, 0);
    catia_model_write_steps.close = failed_close;
    char title[CATIA_TITLE_BUFFER] = "T";
    EXPECT_EQ(write_model(dir + "/c.model", title, &b.block), 99);
    EXPECT_TRUE(temp_files("T").empty());
    // The close step did nothing, so the write itself must still let go of the file and the record
    // files while it returns 99.
    EXPECT_EQ(catia_output_model.model_file, nullptr);
}

TEST_F(DriverTest, DetailModelsCarryNoDrawingsAndSaySoThemselves)
{
    Store_Block b;
    b.point(0, 0, 0);
    catia_write_settings.drafting_mode = 2;
    char title[CATIA_TITLE_BUFFER] = "";
    ASSERT_EQ(write_model(dir + "/detail.model", title, &b.block, CATIA_MODEL_DETAIL), 0);
    // Measuring a block without a drawing, such as this one, sets the global mode to 0. The 2 must
    // survive a detail model, or the models written after it would lose their drawings.
    EXPECT_EQ(catia_write_settings.drafting_mode, 2) << "put back afterwards";
    EXPECT_NE(captured().find("CATIA file successfully created"), std::string::npos);
}

TEST_F(DriverTest, ASecondModelOfTheRunHasRecordFilesOfItsOwn)
{
    Store_Block b;
    b.point(0, 0, 0);
    catia_model_write_steps.create = remember_streams;
    // Both writes use this title, so the title alone cannot keep their record files apart.
    char title[CATIA_TITLE_BUFFER] = "A";
    ASSERT_EQ(write_model(dir + "/a.model", title, &b.block), 0);
    const std::string first = first_stream;
    ASSERT_EQ(write_model(dir + "/b.model", title, &b.block), 0);
    EXPECT_NE(first, first_stream);
    // An empty first path would also differ from the second one and pass the check above.
    EXPECT_FALSE(first.empty());
}

TEST_F(DriverTest, DrawingsAreNotWrittenIntoACatiaV3Model)
{
    Store_Block b;
    b.point(0, 0, 0);
    b.add(GCO_DRAWING, nullptr);
    catia_write_settings.drafting_mode = 2;
    catia_write_settings.catia_v3_model = CATIA_V3_MODEL_ON;
    // The two "ier" lines looked for below are debug output, so the level and the debug channel
    // are both raised before the write.
    debug_level = 4;
    progress_log.debug_on = 1;
    char title[CATIA_TITLE_BUFFER] = "V3";
    // Refusing the drawings is logged but does not fail the model. An EXPECT, so that a failure
    // here still reaches the line that lowers debug_level, which DriverTest does not reset itself.
    EXPECT_EQ(write_model(dir + "/v3.model", title, &b.block), 0);
    debug_level = 0;
    const std::string log = captured();
    EXPECT_NE(log.find("Error - Unable to translate drawings to Catia V3 model\n"),
              std::string::npos)
        << log;
    EXPECT_NE(log.find("ier = 0 \n"), std::string::npos);
    EXPECT_NE(log.find("ier = 0, nct 1\n"), std::string::npos);
}

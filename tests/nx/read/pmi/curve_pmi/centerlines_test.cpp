// Centre lines: a point read back from a listing's text (the section, the first "XC" line in it
// and the two after, the number after each line's last '='; a line without '=' or a number gives
// no point), then the reader on stand-in centre lines: both points give one pcurve line after the
// record, a listing without them no graphic and its error line, the listing file made in the
// temporary folder and gone on every way out, standard output given back its own descriptor (left
// alone in an interactive session), and an NX exception written, ending only the centre line.
#include <gtest/gtest.h>

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "addin/options/addin_settings.h"
#include "gco/store/drafting_records.h"
#include "gco/store/gco_header.h"
#include "gco/store/tables/drafting_codes.h"
#include "geometry/curves/curve_eval.h"
#include "nx/read/pmi/curve_pmi/centerlines.h"
#include "nx/read/pmi/drafting_aid_reader.h"
#include "nx/read/pmi/pmi_readers.h"
#include "nx/read/reader_state.h"
#include "platform/nx/nx_open.h"
#include "platform/nx/nx_session.h"
#include "platform/nx/nx_types.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_datums.h"
#include "platform/windows/fs.h"
#include "runtime/settings.h"
#include "tests/nx/read/filter_fixture.h"
#include "tests/support/progress_capture.h"
#include "tests/support/store/drafting_fixtures.h"

using quillon_test::add_block;
using quillon_test::add_subtext;
using quillon_test::Model;
using reader_filter_test::has;
using reader_filter_test::Reader_Filter_Test;

namespace {

constexpr double kUntouched = -12345.25;

// The names in the folder ("." and ".." apart).
std::vector<std::string> files_in(const std::string& folder)
{
    std::vector<std::string> out;
    DIR* d = opendir(folder.c_str());
    if (d == nullptr) return out;
    while (const dirent* e = readdir(d))
        if (std::string(e->d_name) != "." && std::string(e->d_name) != "..")
            out.push_back(e->d_name);
    closedir(d);
    return out;
}

void write_text(const std::string& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary) << text;
}

// ---- a point read back from a listing

class Listing_Point : public ::testing::Test {
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/quillon_lpt_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir_ = pattern;
    }
    void TearDown() override { platform_remove_tree(dir_.c_str()); }
    std::string path(const std::string& name) const { return dir_ + "/" + name; }

    std::string dir_;
};

struct Point_Case {
    const char* what;
    std::string listing;
    const char* section;
    int found;
    double x, y, z;
};

const std::string kBothPoints =
    "Start point\nXC = 1\nYC = 2\nZC = 3\nEnd point\nXC = 4\nYC = 5\nZC = 6\n";

TEST_F(Listing_Point, ThePointIsTheNumbersAfterTheLastEqualsOfTheSectionsFirstXcLineAndTheTwoAfter)
{
    const Point_Case cases[] = {
        {"the start point", kBothPoints, "Start", 1, 1, 2, 3},
        {"the end point after the start point's lines", kBothPoints, "End", 1, 4, 5, 6},
        {"signs, fractions and exponents",
         "Information on object 7\nStart point\nXC = 1.5\nYC = -2.25\nZC = 3e1\n", "Start", 1, 1.5,
         -2.25, 30},
        {"an XC line before the section is passed over",
         "XC = 9\nYC = 9\nZC = 9\nStart point\nXC = 1\nYC = 2\nZC = 3\n", "Start", 1, 1, 2, 3},
        {"the section's own line may hold XC, the last line no line end",
         "Start XC = 4\nYC = 5\nZC = 6", "Start", 1, 4, 5, 6},
        {"the number after the last '='", "Start\nXC = 1 = 7\nYC == 8\nZC = 2 =9\n", "Start", 1, 7,
         8, 9},
        {"End inside a word starts the end section", "Name    : PipeEnd\n" + kBothPoints, "End", 1,
         1, 2, 3},
        {"the y and z lines are taken as they come", "Start\nXC = 1\nZC = 2\nYC = 3\n", "Start", 1,
         1, 2, 3},
        {"line ends of two characters", "Start\r\nXC = 1\r\nYC = 2\r\nZC = 3\r\n", "Start", 1, 1, 2,
         3},
        {"a long line before the section", std::string(1000, 'x') + "\n" + kBothPoints, "Start", 1,
         1, 2, 3},
        {"Start without XC", "Start point\nYC = 2\nZC = 3\n", "Start", 0, 0, 0, 0},
        {"no section", "XC = 1\nYC = 2\nZC = 3\n", "Start", 0, 0, 0, 0},
        {"the section matched by case", kBothPoints, "START", 0, 0, 0, 0},
        {"an x line without '='", "Start\nXC 1\nYC = 2\nZC = 3\n", "Start", 0, 0, 0, 0},
        {"a y line without '='", "Start\nXC = 1\nYC 2\nZC = 3\n", "Start", 0, 0, 0, 0},
        {"a z line without '='", "Start\nXC = 1\nYC = 2\nZC 3\n", "Start", 0, 0, 0, 0},
        {"the listing ends before z", "Start\nXC = 1\nYC = 2\n", "Start", 0, 0, 0, 0},
        {"nothing after '='", "Start\nXC =\nYC = 2\nZC = 3\n", "Start", 0, 0, 0, 0},
        {"no number after '='", "Start\nXC = one\nYC = 2\nZC = 3\n", "Start", 0, 0, 0, 0},
        {"not a number", "Start\nXC = nan\nYC = 2\nZC = 3\n", "Start", 0, 0, 0, 0},
        {"a number out of range", "Start\nXC = 1\nYC = 1e999\nZC = 3\n", "Start", 0, 0, 0, 0},
        // A line is read in pieces of 395 characters: the rest of a long x line is y's line.
        {"an x line longer than a piece",
         "Start\nXC = 1" + std::string(400, ' ') + "\nYC = 2\nZC = 3\n", "Start", 0, 0, 0, 0},
        {"an empty listing", "", "Start", 0, 0, 0, 0},
    };
    for (const Point_Case& c : cases) {
        const std::string file = path("listing.lis");
        write_text(file, c.listing);
        double p[3] = {kUntouched, kUntouched, kUntouched};
        EXPECT_EQ(read_listing_point(file.c_str(), c.section, p), c.found) << c.what;
        if (c.found == 0) {
            EXPECT_EQ(p[0], kUntouched) << c.what;
            EXPECT_EQ(p[1], kUntouched) << c.what;
            EXPECT_EQ(p[2], kUntouched) << c.what;
            continue;
        }
        EXPECT_DOUBLE_EQ(p[0], c.x) << c.what;
        EXPECT_DOUBLE_EQ(p[1], c.y) << c.what;
        EXPECT_DOUBLE_EQ(p[2], c.z) << c.what;
    }
}

TEST_F(Listing_Point, WhatIsNoReadableListingGivesNoPointAndNeverWaits)
{
    write_text(path("listing.lis"), kBothPoints);
    const std::string fifo = path("fifo.lis");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const struct {
        const char* what;
        std::string file;
    } cases[] = {
        {"a missing file", path("missing.lis")},
        {"a folder", dir_},
        {"a pipe nobody writes", fifo},
    };
    for (const auto& c : cases) {
        double p[3] = {kUntouched, kUntouched, kUntouched};
        EXPECT_EQ(read_listing_point(c.file.c_str(), "Start", p), 0) << c.what;
        EXPECT_EQ(p[0], kUntouched) << c.what;
    }
    double p[3] = {kUntouched, kUntouched, kUntouched};
    EXPECT_EQ(read_listing_point(nullptr, "Start", p), 0);
    EXPECT_EQ(read_listing_point(path("listing.lis").c_str(), nullptr, p), 0);
    EXPECT_EQ(read_listing_point(path("listing.lis").c_str(), "Start", nullptr), 0);
    EXPECT_EQ(p[0], kUntouched);
}

// ---- the reader on stand-in centre lines

constexpr int kId = 3;
constexpr int kPcurveGraphic = -1; // the role a centre line's pcurve graphic takes
constexpr double kRed = 1.0, kGreen = 0.5, kBlue = 0.0;
constexpr int kPackedColour = 255 * 65536 + 127 * 256; // (1, 0.5, 0) each times 255 truncated

class Centerline_Read : public Reader_Filter_Test {
protected:
    void SetUp() override
    {
        Reader_Filter_Test::SetUp();
        ASSERT_EQ(UF_PART_set_display_part(part_), 0);
        tmp_ = path("tmp");
        ASSERT_EQ(mkdir(tmp_.c_str(), 0700), 0);
        setenv("KWC_TEMP_DIR", tmp_.c_str(), 1);
        // Free slots the reader sized: the record's, and room after it.
        model_.block.num_ents = model_.block.max_ents;
        nx_reader_state.initial_capacity = model_.block.max_ents;
        run_status.read_status = RUN_STATUS_OK;
    }
    void TearDown() override
    {
        if (record_ != nullptr) free_dimension2(&record_);
        unsetenv("KWC_TEMP_DIR");
        nx_clear_faults();
        run_status.read_status = RUN_STATUS_OK;
        Reader_Filter_Test::TearDown();
    }

    // A PMI centre line of the part; its listing's points and colour given when set.
    tag_t centerline(bool with_points = true, const std::string& name = "")
    {
        tag_t t = NULL_TAG;
        EXPECT_EQ(
            nx_create_pmi_object(UF_drafting_entity_type, NX_DRAFT_CYLINDRICAL_CENTERLINE, &t), 0);
        EXPECT_EQ(nx_set_instance_class(t, Nx_Class::pmi_centerline_3d), 0);
        if (with_points) {
            NXOpen::NXColor::Rgb rgb;
            rgb.R = kRed;
            rgb.G = kGreen;
            rgb.B = kBlue;
            EXPECT_EQ(nx_set_centerline_3d(t, {1, 2, 3}, {11, 2, 3}, rgb), 0);
        }
        if (!name.empty()) {
            EXPECT_EQ(UF_OBJ_set_name(t, name.c_str()), 0);
        }
        return t;
    }

    // The record the drafting aid reader hands over: a centre line with a text in a plane of its
    // own (origin (10, 20, 5), axes turned) and one sub-text of colour 5.
    GCO_Dimension2* new_record()
    {
        record_ = create_dimension2(0);
        record_->dim_type = DIM2_KIND_CENTRE_LINE;
        Gco_char_block2* b = add_block(record_, 10, 20, 5);
        b->orient = {{{0, -1, 0}, {1, 0, 0}, {0, 0, 1}}};
        add_subtext(b, {' '})->params.colour = 5;
        return record_;
    }

    struct Run {
        int result = -1;
        int counter = kId;
        std::string log, out;
    };
    // The read with the record's slot at `at`.
    Run read(tag_t t, int at = kId)
    {
        Run r;
        r.counter = at;
        r.out = quillon_test::stdout_of([&] {
            r.log = messages(
                [&] { r.result = get_centerline_data(t, record_, model_.slots(), &r.counter); });
        });
        return r;
    }

    // The NX calls the call makes, as the journal has them.
    static std::string journal_of(const std::function<void()>& call)
    {
        nx_journal_clear();
        call();
        return nx_journal_text();
    }

    int listing_device() const { return NXOpen::Session::GetSession()->ListingWindow()->Device(); }

    Model model_{16};
    GCO_Dimension2* record_ = nullptr;
    std::string tmp_;
};

TEST_F(Centerline_Read, BothPointsGiveOnePcurveLineAfterTheRecordInTheModelsOwnPlane)
{
    const tag_t t = centerline();
    new_record();
    std::string journal;
    Run r;
    journal = journal_of([&] { r = read(t); });
    EXPECT_EQ(r.result, 0);
    ASSERT_EQ(record_->ngraphics, 1) << r.log << r.out;
    const GCO_Dim2_Graphics* g = record_->graphics[0];
    EXPECT_EQ(g->type, kPcurveGraphic);
    EXPECT_EQ(g->sub_type, DIM2_GEOM_PCURVE);
    EXPECT_EQ(g->dim_graphics.dim_pcurve, kId + 1);
    EXPECT_EQ(r.counter, kId + 2) << "one for the record, one for the stored line";
    ASSERT_NE(model_.slot(kId + 1).header, nullptr);
    EXPECT_EQ(model_.slot(kId + 1).header->usage, 'g');
    // The pcurve runs from the start point to the end point.
    const double params[2] = {0, 1};
    double ends[6] = {};
    ASSERT_EQ(eval_curve_pts(model_.slots(), kId + 1, 2, params, 1, ends), 0);
    const double expected[6] = {1, 2, 3, 11, 2, 3};
    for (int k = 0; k < 6; ++k) EXPECT_NEAR(ends[k], expected[k], 1e-9) << k;
    // Text 0 in the model's own plane, its first sub-text in the centre line's colour.
    const Gco_char_block2* text = record_->text[0];
    EXPECT_EQ(text->origin.x, 0);
    EXPECT_EQ(text->origin.y, 0);
    EXPECT_EQ(text->origin.z, 0);
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) EXPECT_EQ(text->orient.m[i][j], i == j ? 1 : 0) << i << j;
    EXPECT_EQ(text->stxt[0]->params.colour, kPackedColour);
    EXPECT_TRUE(has(r.log, "INFO : RGB text colour (1.000000 0.500000 0.000000), gco_colour = " +
                               std::to_string(kPackedColour) + ")\n"))
        << r.log;
    EXPECT_FALSE(has(r.log, "ERROR")) << r.log;
    // The listing file went into the temporary folder, is gone, and NX's output was kept quiet.
    EXPECT_TRUE(has(journal, tmp_ + "/kwtmp")) << journal;
    EXPECT_TRUE(files_in(tmp_).empty());
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(listing_device(), NXOpen::ListingWindow::DeviceTypeWindow);
    // The builder ends uncommitted: the part is unchanged.
    EXPECT_TRUE(has(journal, "NXOpen::Builder::Destroy"));
    EXPECT_FALSE(has(journal, "NXOpen::Builder::Commit"));
    EXPECT_EQ(run_status.read_status, RUN_STATUS_OK);
}

// The stand-in lists a centre line's name on a line of its own before its points: a name of
// several lines puts text of the test's choosing into the listing.
TEST_F(Centerline_Read, WhatTheListingHoldsDecidesTheLine)
{
    const struct {
        const char* what;
        bool with_points;
        std::string name;
        const char* error; // the error line, or null for a line drawn
        double end[3];
    } cases[] = {
        {"Start without XC", false, "Start", "ERROR: getting centerline START/end points\n", {}},
        {"no points at all", false, "", "ERROR: getting centerline START/end points\n", {}},
        {"a start point and no end",
         false,
         "Start\nXC = 1\nYC = 2\nZC = 3",
         "ERROR: getting centerline start/END points\n",
         {}},
        {"XC before the start section is passed over",
         true,
         "XC = 9\nYC = 9\nZC = 9",
         nullptr,
         {11, 2, 3}},
        {"End inside a word starts the end section",
         true,
         "LegEnd\nXC = 4\nYC = 5\nZC = 6",
         nullptr,
         {4, 5, 6}},
    };
    int at = kId; // each line drawn after a record of its own
    for (const auto& c : cases) {
        const tag_t t = centerline(c.with_points, c.name);
        if (record_ != nullptr) free_dimension2(&record_);
        new_record();
        const Run r = read(t, at);
        EXPECT_EQ(r.result, 0) << c.what;
        if (c.error != nullptr) {
            EXPECT_TRUE(has(r.log, c.error)) << c.what << r.log;
            EXPECT_EQ(record_->ngraphics, 0) << c.what;
            EXPECT_EQ(r.counter, at) << c.what;
            // The colour, origin and plane are the centre line's all the same.
            EXPECT_EQ(record_->text[0]->origin.x, 0) << c.what;
            EXPECT_EQ(record_->text[0]->orient.m[0][0], 1) << c.what;
        } else {
            EXPECT_FALSE(has(r.log, "ERROR")) << c.what << r.log;
            EXPECT_EQ(record_->ngraphics, 1) << c.what;
            EXPECT_EQ(r.counter, at + 2) << c.what;
            const double params[2] = {0, 1};
            double ends[6] = {};
            EXPECT_EQ(eval_curve_pts(model_.slots(), at + 1, 2, params, 1, ends), 0) << c.what;
            const double expected[6] = {1, 2, 3, c.end[0], c.end[1], c.end[2]};
            for (int k = 0; k < 6; ++k) EXPECT_NEAR(ends[k], expected[k], 1e-9) << c.what << k;
            at += 2;
        }
        EXPECT_TRUE(files_in(tmp_).empty()) << c.what;
    }
}

TEST_F(Centerline_Read, StandardOutputIsGivenBackItsOwnDescriptorAndLeftAloneInAnInteractiveSession)
{
    const tag_t t = centerline();
    new_record();
    int counter = kId;
    const std::string out = quillon_test::stdout_of([&] {
        std::printf("before\n");
        messages([&] { get_centerline_data(t, record_, model_.slots(), &counter); });
        std::printf("after\n");
        std::fflush(stdout);
    });
    EXPECT_EQ(out, "before\nafter\n") << "NX's progress line silenced, the output back after it";
    // Inside an interactive session NX's own line stays on standard output.
    addin_options.run.internal_mode = 1;
    free_dimension2(&record_);
    new_record();
    const Run inside = read(t, kId + 2); // after the first line's slot
    EXPECT_EQ(inside.out, "Information listing written\n");
    EXPECT_EQ(record_->ngraphics, 1);
    EXPECT_TRUE(files_in(tmp_).empty());
}

// Every way out of a failed call gives the listing window back, destroys the builder, deletes the
// listing file and gives standard output back.
TEST_F(Centerline_Read, AnNxExceptionIsWrittenAndEndsOnlyTheCentreLine)
{
    const struct {
        const char* what;
        const char* fault;
        bool destroyed; // the builder was made
    } cases[] = {
        {"the listing", "NXOpen::Information::DisplayObjectsDetails=ifail:947004@1", true},
        {"the listing window", "NXOpen::ListingWindow::SelectDevice=ifail:947004@1", true},
        {"the colour after the listing", "NXOpen::NXColor::GetRgb=ifail:947004@1", true},
    };
    for (const auto& c : cases) {
        const tag_t t = centerline();
        if (record_ != nullptr) free_dimension2(&record_);
        new_record();
        run_status.read_status = RUN_STATUS_OK;
        ASSERT_EQ(nx_inject_faults(c.fault), 0) << c.what;
        std::string journal;
        Run r;
        journal = journal_of([&] {
            r.out = quillon_test::stdout_of([&] {
                r.log = messages([&] {
                    r.result = get_centerline_data(t, record_, model_.slots(), &r.counter);
                });
                std::printf("after\n");
                std::fflush(stdout);
            });
        });
        nx_clear_faults();
        EXPECT_EQ(r.result, 0) << c.what;
        EXPECT_EQ(r.out, "ERROR : Exception thrown in 'get_centerline_data' for tag " +
                             std::to_string(t) +
                             " Message : " + NXOpen::NXException::Create(947004).Message() +
                             " Code : 947004\nafter\n")
            << c.what;
        EXPECT_EQ(record_->ngraphics, 0) << c.what;
        EXPECT_EQ(r.counter, kId) << c.what;
        EXPECT_TRUE(files_in(tmp_).empty()) << c.what;
        EXPECT_EQ(listing_device(), NXOpen::ListingWindow::DeviceTypeWindow) << c.what;
        EXPECT_EQ(has(journal, "NXOpen::Builder::Destroy"), c.destroyed) << c.what;
        EXPECT_EQ(run_status.read_status, RUN_STATUS_FAILED) << c.what;
    }
}

TEST_F(Centerline_Read, AnObjectThatIsNoCentreLineMakesNoBuilder)
{
    tag_t aid = NULL_TAG;
    ASSERT_EQ(nx_create_pmi_object(UF_drafting_entity_type, NX_DRAFT_CYLINDRICAL_CENTERLINE, &aid),
              0);
    new_record();
    std::string journal;
    Run r;
    journal = journal_of([&] { r = read(aid); });
    EXPECT_EQ(r.result, 0);
    EXPECT_TRUE(has(r.out, "ERROR : Exception thrown in 'get_centerline_data' for tag " +
                               std::to_string(aid) + " Message : "))
        << r.out;
    EXPECT_TRUE(has(r.out, " Code : " + std::to_string(NX_status_null_argument) + "\n")) << r.out;
    EXPECT_FALSE(has(journal, "NXOpen::Information::DisplayObjectsDetails"));
    EXPECT_EQ(record_->ngraphics, 0);
    EXPECT_EQ(record_->text[0]->stxt[0]->params.colour, 5) << "nothing of the record changed";
    EXPECT_TRUE(files_in(tmp_).empty());
    EXPECT_EQ(run_status.read_status, RUN_STATUS_FAILED);
}

TEST_F(Centerline_Read, WithoutATemporaryFolderNothingIsListed)
{
    const tag_t t = centerline();
    new_record();
    setenv("KWC_TEMP_DIR", path("missing").c_str(), 1);
    std::string journal;
    Run r;
    journal = journal_of([&] { r = read(t); });
    EXPECT_EQ(r.result, 0);
    EXPECT_TRUE(
        has(r.log, "ERROR : cannot make the centerline listing file in " + path("missing") + "/\n"))
        << r.log;
    EXPECT_TRUE(has(r.log, "ERROR: getting centerline START/end points\n")) << r.log;
    EXPECT_FALSE(has(journal, "NXOpen::ListingWindow::SelectDevice")) << journal;
    EXPECT_EQ(record_->ngraphics, 0);
    EXPECT_EQ(r.out, "");
    EXPECT_TRUE(has(journal, "NXOpen::Builder::Destroy"));
}

TEST_F(Centerline_Read, NoRecordIsAnErrorAndReadsNothing)
{
    const tag_t t = centerline();
    int counter = kId;
    std::string journal;
    const std::string log = messages([&] {
        journal = journal_of(
            [&] { EXPECT_EQ(get_centerline_data(t, nullptr, model_.slots(), &counter), 0); });
    });
    EXPECT_TRUE(has(log, "ERROR : get_centerline_data given no record - NX tag " +
                             std::to_string(t) + " not read\n"))
        << log;
    EXPECT_EQ(journal.find("NXOpen::"), std::string::npos) << journal;
    EXPECT_EQ(counter, kId);
    EXPECT_EQ(run_status.read_status, RUN_STATUS_FAILED);
}

// A line that cannot be stored leaves the index at the record: no empty slot behind it.
TEST_F(Centerline_Read, ALineWithoutRoomLeavesTheIndexAtTheRecord)
{
    const tag_t t = centerline();
    new_record();
    nx_reader_state.initial_capacity = kId + 1;
    const Run r = read(t);
    EXPECT_EQ(r.result, 0);
    EXPECT_TRUE(has(r.log, "ERROR : No room in the entity block for add_polyline_pcurves_to_dim2"))
        << r.log;
    EXPECT_EQ(record_->ngraphics, 0);
    EXPECT_EQ(r.counter, kId);
    EXPECT_EQ(model_.slot(kId + 1).header, nullptr);
    EXPECT_EQ(run_status.read_status, RUN_STATUS_FAILED);
}

TEST_F(Centerline_Read, ARecordWithoutTextsStillGetsItsLine)
{
    const tag_t t = centerline();
    record_ = create_dimension2(0);
    record_->dim_type = DIM2_KIND_CENTRE_LINE;
    const Run r = read(t);
    EXPECT_EQ(r.result, 0);
    EXPECT_TRUE(has(r.log, "INFO : RGB text colour (1.000000 0.500000 0.000000), gco_colour = " +
                               std::to_string(kPackedColour) + ")\n"))
        << r.log;
    ASSERT_EQ(record_->ngraphics, 1);
    EXPECT_EQ(record_->graphics[0]->colour, 0) << "no sub-text gives the line a colour";
    EXPECT_EQ(r.counter, kId + 2);
    // A text without sub-texts is still put in the model's plane.
    free_dimension2(&record_);
    record_ = create_dimension2(0);
    add_block(record_, 10, 20, 5);
    const Run second = read(t, kId + 2);
    EXPECT_EQ(record_->text[0]->origin.x, 0);
    EXPECT_EQ(record_->text[0]->origin.z, 0);
    ASSERT_EQ(record_->ngraphics, 1);
    EXPECT_EQ(record_->graphics[0]->colour, 0);
    EXPECT_EQ(second.counter, kId + 4);
}

TEST_F(Centerline_Read, RoutineTracesFrameTheRead)
{
    const tag_t t = centerline();
    new_record();
    nx_reader_environment.routine_tracing = true;
    const Run r = read(t);
    EXPECT_TRUE(has(r.log, "DEBG : Begin get_centerline_data\n")) << r.log;
    EXPECT_TRUE(has(r.log, "DEBG : End get_centerline_data [0]\n")) << r.log;
}

} // namespace

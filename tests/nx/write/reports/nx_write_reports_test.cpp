/*
 * Drives the writer's two reports, the sub-part summary and the closing result message, and
 * compares the text they produce. The summary takes no arguments: it reads the global
 * subpart_nodes list and progress_log.xml_mode, so a test fills those before the call. The result
 * report gets its figures as arguments and treats the run's top part, named "model" by the
 * fixture, differently from a sub-part. Text is collected through messages() for the progress
 * file, or through both() when standard output counts too.
 */
#include "nx/write/reports/nx_write_reports.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "tests/nx/write/utilities/writer_fixture.h"

using writer_test::has;
using writer_test::occurrences;
using writer_test::Writer_Test;

namespace {

class Reports_Test : public Writer_Test {
protected:
    void SetUp() override
    {
        Writer_Test::SetUp();
        subpart_nodes.clear();
        nx_write_run.top_part_name = "model";
    }
    void TearDown() override
    {
        subpart_nodes.clear();
        // The XML test switches this on; left at 1 it would turn the box summary of a later test
        // into tags.
        progress_log.xml_mode = 0;
        Writer_Test::TearDown();
    }
    // What the call writes on the standard output and into the progress file, one after the
    // other.
    std::string both(const std::function<void()>& call)
    {
        std::string file;
        testing::internal::CaptureStdout();
        // messages() has to run inside the capture, because GetCapturedStdout ends it. A line sent
        // to both places appears twice in the result, once on each side of the bar.
        file = messages(call);
        return testing::internal::GetCapturedStdout() + "|" + file;
    }
};

Subpart_Node two_dittos()
{
    // ditto_ids and node_names run in step: 40 belongs to P1_2::1 and 41 to P1_2::2. The folder in
    // file_name shows that the reports print just P1_2.prt.
    Subpart_Node node;
    node.file_name = "C:\\work\\P1_2.prt";
    node.detail_id = 12;
    node.ditto_ids = {40, 41};
    node.node_names = {"P1_2::1", "P1_2::2"};
    return node;
}

} // namespace

TEST_F(Reports_Test, NoSubPartsNoSummary)
{
    EXPECT_EQ(messages([] { print_part_processing_summary(); }), "");
}

TEST_F(Reports_Test, SummaryBoxRowsAreNinetySixWide)
{
    subpart_nodes.push_back(two_dittos());
    Subpart_Node reused;
    reused.file_name = "plain.prt";
    reused.detail_id = 3;
    reused.ditto_ids = {7};
    reused.node_names = {"PLAIN"};
    reused.reused = 1;
    subpart_nodes.push_back(reused);
    const std::string out = messages([] { print_part_processing_summary(); });
    const std::string bar = "|" + std::string(94, '-') + "|";
    std::istringstream lines(out);
    std::string line;
    std::vector<std::string> all;
    while (std::getline(lines, line)) all.push_back(line);
    ASSERT_EQ(all.size(), 12u) << out;
    EXPECT_EQ(all[0], "");
    EXPECT_EQ(all[1], bar);
    EXPECT_EQ(all[2], "|     Part Processing Summary" + std::string(66, ' ') + "|");
    EXPECT_EQ(all[4], "| Ditto id | Detail id | State | NX Part File Name             | NX "
                      "Instance Name              |");
    EXPECT_EQ(all[6], "|     40   |     12    | New   | P1_2.prt                      | P1_2::1 "
                      "                      |");
    // A further ditto of the same node leaves detail id, state and file name blank; the bar comes
    // after the node's last ditto.
    EXPECT_EQ(all[7], "|     41   |           |       |                               | P1_2::2 "
                      "                      |");
    EXPECT_EQ(all[8], bar);
    EXPECT_EQ(all[9].substr(0, 31), "|      7   |      3    | Old   ");
    EXPECT_EQ(all[10], bar);
    for (size_t i = 1; i < all.size() - 1; ++i) EXPECT_EQ(all[i].size(), 96u) << i;
}

TEST_F(Reports_Test, SummaryInXmlGoesStraightIntoTheProgressFile)
{
    subpart_nodes.push_back(two_dittos());
    progress_log.xml_mode = 1;
    progress_log.info_on = 0; // not through a channel
    const std::string out = messages([] { print_part_processing_summary(); });
    EXPECT_EQ(out, "<Part_Processing_Summary>\n"
                   "<PPS Ditto_ID= \"40\" Detail_ID= \"12\" State= \"New\" UG_Instance_Name= "
                   "\"P1_2::1\" > P1_2.prt </PPS>\n"
                   "<PPS Ditto_ID= \"41\" UG_Instance_Name= \"P1_2::2\" > </PPS>\n"
                   "</Part_Processing_Summary>\n");
}

TEST_F(Reports_Test, NothingWrittenToTheTopPartIsNoData)
{
    nx_write_settings.print_solid_summary = 0;
    // After the name come the count written, the failed-pass flag, an NX return code and the
    // number of errors.
    const std::string out = both([] { report_write_result_ug("model.prt", 0, 0, 0, 0); });
    EXPECT_TRUE(has(out, "No data written to Siemens NX(2606) file")) << out;
    EXPECT_FALSE(has(out, "Failure to write entities"));
}

TEST_F(Reports_Test, AFailedPassWithNothingWrittenHasNoStatusBox)
{
    const std::string out = both([] { report_write_result_ug("model.prt", 0, 1, 0, 0); });
    EXPECT_EQ(out, "  Failure to write entities to Siemens NX file  \n|"
                   "  Failure to write entities to Siemens NX file  \n");
}

TEST_F(Reports_Test, TooManyErrorsFromFiftyWhateverTheBudget)
{
    nx_write_settings.max_nerr = 10;
    // An error count of 49 is already far above max_nerr, yet the message stays away until 50, so
    // the limit does not follow that setting. Each expected count of 2 is one line per
    // destination.
    std::string out = both([] { report_write_result_ug("model", 3, 1, 0, 49); });
    EXPECT_FALSE(has(out, "Too many errors encountered")) << out;
    EXPECT_EQ(occurrences(out, "  Siemens NX write failure during part conversion\n"), 2);
    EXPECT_EQ(occurrences(out, "  Not all of part has been converted\n"), 2);
    EXPECT_TRUE(has(out, " \n  Write errors found - see progress file\n \n"));
    EXPECT_TRUE(has(out, "Incomplete Siemens NX(2606) file created")) << out;
    out = both([] { report_write_result_ug("model", 3, 1, 0, 50); });
    EXPECT_EQ(occurrences(out, "  Too many errors encountered\n"), 2) << out;
}

TEST_F(Reports_Test, StatusCodes)
{
    std::string out = both([] { report_write_result_ug("model.prt", 5, 0, 0, 0); });
    EXPECT_TRUE(has(out, "Siemens NX(2606) file successfully created")) << out;
    // A non-zero NX code outweighs the 5 entities written.
    out = both([] { report_write_result_ug("model.prt", 5, 0, 947010, 0); });
    EXPECT_TRUE(has(out, "Failure to write file data to Siemens NX(2606)")) << out;
    // Only the top part says "no data"; a sub-part's own writer reports its count.
    out = both([] { report_write_result_ug("P1_2.prt", 0, 0, 0, 0); });
    EXPECT_TRUE(has(out, "Siemens NX(2606) file successfully created")) << out;
}

// The write summary: the error lines of a failed write and the status box.
#include "catia4/write/driver/write_summary.h"
#include "catia4/write/model/temp_streams.h"
#include "catia4/write/write_settings.h"
#include "tests/catia4/write/driver/driver_test_support.h"

namespace {

using driver_test::DriverTest;

// The five numbers hold a case's input: max_nerr goes into the write settings, the others are
// arguments of print_write_summary_catia in this order. An empty lines string means that no
// failure heading may appear.
struct Case {
    int written, code, status, errors, max_nerr;
    const char* lines; // the error lines, in the order printed
    const char* box;   // the status box's text
    bool name_shown;
};

} // namespace

TEST_F(DriverTest, TheSummaryPrintsTheFirstReasonThatAppliesAndTheBoxCode)
{
    // The code and the error count together pick the reason. Code 1 with 60 errors and a limit of
    // 50 prints "Too many errors", while 6 errors with limit 0 print the plain count. A code of 0
    // prints no reason, yet 3 errors still turn the box to "Incomplete".
    const Case cases[] = {
        {5, 0, 0, 0, 50, "", "CATIA file successfully created", true},
        {5, 0, 0, 3, 50, "", "Incomplete CATIA file created", true},
        {120, 7, 0, 0, 50,
         "  CATIA write failure during part conversion\n  Part full\n"
         "  Not all of part has been converted\n",
         "Incomplete CATIA file created", true},
        {120, 4, 0, 0, 50,
         "  CATIA write failure during part conversion\n  Disk write error - disk may be full\n"
         "  If file has been created it may be invalid\n  Not all of part has been converted\n",
         "Incomplete CATIA file created", true},
        {120, 1, 0, 60, 50,
         "  CATIA write failure during part conversion\n  Too many errors encountered ( > 50 )\n"
         "  Not all of part has been converted\n",
         "Incomplete CATIA file created", true},
        {120, 1, 0, 6, 0,
         "  CATIA write failure during part conversion\n  6 errors encountered\n"
         "  Not all of part has been converted\n",
         "Incomplete CATIA file created", true},
        {1, 9, 0, 0, 50, "  Failure to write entities to CATIA model\n",
         "Incomplete CATIA file created", true},
        {0, 0, 0, 0, 50, "", "No data written to CATIA file", false},
        {5, 0, -3, 0, 50, "", "Failure to write file data to CATIA", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.box);
        // Rewinding does not shorten the file, so the tail of a longer earlier case can remain
        // behind the new text. The checks on captured() therefore only look for text that must be
        // present.
        std::rewind(log);
        catia_write_settings.max_nerr = c.max_nerr;
        const std::string screen = screen_of([&] {
            print_write_summary_catia("MODEL TITLE", c.written, c.code, c.status, c.errors);
        });
        const std::string lines = c.lines;
        EXPECT_NE(screen.find(lines), std::string::npos) << screen;
        // Searching for an empty string always succeeds, so the check above proves nothing for
        // these cases; the missing heading is tested instead.
        if (lines.empty()) {
            EXPECT_EQ(screen.find("  CATIA write failure"), std::string::npos);
        }
        EXPECT_NE(screen.find(c.box), std::string::npos) << screen;
        EXPECT_EQ(screen.find("MODEL TITLE") != std::string::npos, c.name_shown) << screen;
        // The notice depends on the error count alone: 3 errors with code 0 show it, code 7
        // without errors does not.
        EXPECT_EQ(screen.find("Write errors found - see progress file") != std::string::npos,
                  c.errors > 0);
        if (!lines.empty()) {
            EXPECT_NE(captured().find(lines), std::string::npos) << captured();
        }
    }
}

TEST_F(DriverTest, TheTemporaryFilesStayWithTmpFiles)
{
    ASSERT_EQ(open_model(), 0);
    ASSERT_EQ(close_temp_streams_catia(), 0);
    // Counted after the streams are closed and before any removal, as the reference for the call
    // that must keep the files.
    const size_t made = temp_files("T").size();
    EXPECT_EQ(made, 5u);
    // Keeping the files is a success too: the call returns 0 and deletes nothing. The same call
    // deletes all of them once the setting is off.
    catia_write_settings.tmp_files = true;
    EXPECT_EQ(remove_model_temp_files_catia(), 0);
    EXPECT_EQ(temp_files("T").size(), made);
    catia_write_settings.tmp_files = false;
    EXPECT_EQ(remove_model_temp_files_catia(), 0);
    EXPECT_TRUE(temp_files("T").empty());
}

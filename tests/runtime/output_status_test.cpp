/*
 * Checks what a run leaves behind at its end: lines appended to a numbered confirm file, the boxed
 * result message on the screen and in the progress log, and plain text files. The outcome travels
 * through globals: a test sets run_status and confirm_number, or lets the argument list set them,
 * and the functions turn them into codes and wording. Each test works in its own folder, to which
 * TEMP points, because the confirm files are written there.
 */
#include "runtime/output_status.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>

#include "runtime/messages.h"
#include "runtime/settings.h"
#include "tests/support/scratch_dir.h"

#ifdef QUILLON_HAVE_EXPAT
#include <expat.h>
#endif

namespace {

using quillon_test::read_file;

class Output_Status : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The old TEMP is copied before setenv, which may invalidate the pointer from getenv.
        // had_temp_ keeps an unset variable apart from an empty one, so that TearDown can restore
        // either.
        const char* temp = getenv("TEMP");
        had_temp_ = temp != nullptr;
        if (had_temp_) saved_temp_ = temp;
        char folder[] = "/tmp/quillon_confirm_XXXXXX";
        ASSERT_NE(mkdtemp(folder), nullptr);
        folder_ = folder;
        setenv("TEMP", folder_.c_str(), 1);
        reset_run_settings();
        log_path_ = folder_ + "/progress.log";
        progress_log.progress_file = fopen(log_path_.c_str(), "w");
    }
    void TearDown() override
    {
        // The log lies inside the folder, so it is closed before the folder is removed, and the
        // pointer is cleared so that nothing later writes to a closed stream.
        if (progress_log.progress_file != nullptr) fclose(progress_log.progress_file);
        progress_log.progress_file = nullptr;
        std::string command = "rm -rf '" + folder_ + "'";
        (void)system(command.c_str());
        if (had_temp_)
            setenv("TEMP", saved_temp_.c_str(), 1);
        else
            unsetenv("TEMP");
        reset_run_settings();
    }
    std::string log_text()
    {
        fflush(progress_log.progress_file);
        return read_file(log_path_);
    }
    std::string confirm_text(int n)
    {
        return read_file(folder_ + "/kw_confirm" + std::to_string(n));
    }

    bool had_temp_ = false;
    std::string saved_temp_;
    std::string folder_;
    std::string log_path_;
};

TEST_F(Output_Status, ConfirmCodes)
{
    struct Case {
        int read, write, code;
    };
    // A nonzero write status outweighs the read status: {-997, -999} gives 11 from the write side,
    // not 14. Positive errors collapse to one code a side, 1 for read and 2 for write, so {7, 0}
    // gives 1 and {1, 5} gives 2.
    const Case cases[] = {
        {0, 0, 0}, {1, 0, 1},     {-999, 0, 10}, {-998, 0, 13}, {-997, 0, 14},    {-996, 0, 15},
        {0, 1, 2}, {0, -999, 11}, {0, -998, 12}, {1, 5, 2},     {-997, -999, 11}, {7, 0, 1},
    };
    confirm_number = 3;
    std::string expected;
    for (const Case& c : cases) {
        run_status.read_status = c.read;
        run_status.write_status = c.write;
        EXPECT_EQ(append_confirm_file("part.prt"), 0);
        expected += std::to_string(c.code) + ",part.prt\n";
    }
    EXPECT_EQ(confirm_text(3), expected);
}

TEST_F(Output_Status, ConfirmLineForms)
{
    EXPECT_EQ(append_confirm_file("x"), 0); // no confirm number: nothing
    EXPECT_EQ(confirm_text(0), "");
    confirm_number = 1;
    EXPECT_EQ(append_confirm_file(nullptr), 0);
    // The limit is 1000 characters: at 1001 the name is dropped with a notice on the screen, but
    // the code is still written and the call returns 0.
    std::string exactly_1000(1000, 'n');
    EXPECT_EQ(append_confirm_file(exactly_1000.c_str()), 0);
    std::string too_long(1001, 'n');
    testing::internal::CaptureStdout();
    EXPECT_EQ(append_confirm_file(too_long.c_str()), 0);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "KW Confirm file name too long !\n");
    EXPECT_EQ(confirm_text(1), "0\n0," + exactly_1000 + "\n0\n");

    // The folder does not exist, so the confirm file cannot be opened, and unlike a name that is
    // too long this gives -1.
    setenv("TEMP", (folder_ + "/missing").c_str(), 1);
    EXPECT_EQ(append_confirm_file("x"), -1);
}

TEST_F(Output_Status, ReportToConfirmFileOnAnEarlyEnd)
{
    // The last confirm pair wins, so the number is 6 and not 4. The report sets the read status to
    // -997, which becomes code 14 in the file.
    char* argv[] = {(char*)"v4tohost", (char*)"a.model", (char*)"confirm", (char*)"4",
                    (char*)"confirm",  (char*)"6",       nullptr};
    report_to_confirm_file(6, argv, "b.prt");
    EXPECT_EQ(confirm_number, 6);
    EXPECT_EQ(run_status.read_status, -997);
    report_to_confirm_file(6, argv, "b.prt");
    EXPECT_EQ(confirm_text(6), "14,b.prt\n14,b.prt\n");

    // Without a confirm number nothing is written and the status stays.
    reset_run_settings();
    // Here confirm is the last argument, with no number after it. The array has no closing null,
    // so the search must stay within the count of 3.
    char* plain[] = {(char*)"v4tohost", (char*)"a.model", (char*)"confirm"};
    report_to_confirm_file(3, plain, "b.prt");
    EXPECT_EQ(confirm_number, 0);
    EXPECT_EQ(run_status.read_status, 0);
}

TEST_F(Output_Status, StatusBox)
{
    struct Case {
        int status, read_status;
        const char* type;
        const char* message;
        bool name_shown;
    };
    // The negative statuses speak of an updated file, and 9, which has no wording of its own,
    // reads like 1. Read errors take the place of "successfully" for -1 and 1. With 2 and 3 the
    // box has no name line.
    const Case cases[] = {
        {-3, 0, "Siemens NX", "Siemens NX(2606) file output with errors found", true},
        {-2, 0, "Siemens NX", "Incomplete Siemens NX(2606) file updated", true},
        {-1, 0, "Siemens NX", "Siemens NX(2606) file successfully updated", true},
        {-1, 1, "Siemens NX", "Siemens NX(2606) file updated - read errors in translation", true},
        {0, 0, "Siemens NX", "Incomplete Siemens NX(2606) file created", true},
        {1, 0, "Siemens NX", "Siemens NX(2606) file successfully created", true},
        {1, 1, "Siemens NX", "Siemens NX(2606) file created - read errors in translation", true},
        {1, 1, "KVN", "KVN(2606) file created - read errors in translation", true},
        {2, 0, "Siemens NX", "No data written to Siemens NX(2606) file", false},
        {3, 0, "Siemens NX", "Failure to write file data to Siemens NX(2606)", false},
        {4, 0, "Siemens NX", "Complete Siemens NX(2606) file created but some solids may be open",
         true},
        {9, 0, "Siemens NX", "Siemens NX(2606) file successfully created", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        run_status.read_status = c.read_status;
        testing::internal::CaptureStdout();
        EXPECT_EQ(print_output_status(c.type, "(2606)", "part", 1, c.status), 0);
        std::string screen = testing::internal::GetCapturedStdout();
        // The star lines are as wide as the message plus "* " and " *". For the 51-character KVN
        // message that is 55, and the name row matches: 2 + 4 for "part" + 48 blanks + 1.
        size_t w = strlen(c.message);
        std::string stars = "  " + std::string(w + 4, '*') + "\n";
        std::string expected = stars + "  * " + c.message + " *\n";
        if (c.name_shown) expected += "  * part" + std::string(w - 4 + 1, ' ') + "*\n";
        expected += stars;
        EXPECT_EQ(screen, expected);
    }
}

// With read errors no output is called a success: the neutral types, in a
// viewer run or not, as every other (a run with read errors ends with code 1).
TEST_F(Output_Status, NeutralTypesAndViewerMode)
{
    struct Case {
        const char* type;
        int viewer;
        const char* message;
    };
    const Case cases[] = {
        {"ZID", 0, "ZID file created - read errors in translation"},
        {"KVN", 0, "KVN file created - read errors in translation"},
        {"ZID", 1, "ZID file created - read errors in translation"},
        {"KVN", 1, "KVN file created - read errors in translation"},
        {"ZIDX", 0, "ZIDX file created - read errors in translation"},
    };
    run_status.read_status = 2;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        viewer_mode = c.viewer;
        testing::internal::CaptureStdout();
        print_output_status(c.type, "", nullptr, 1, 1);
        std::string screen = testing::internal::GetCapturedStdout();
        EXPECT_NE(screen.find(std::string("  * ") + c.message + " *\n"), std::string::npos)
            << screen;
        EXPECT_EQ(screen.find("successfully"), std::string::npos) << screen;
    }
    viewer_mode = 0;
}

TEST_F(Output_Status, BoxGoesToTheFooterWithCountLine)
{
    testing::internal::CaptureStdout();
    // The message and the name are both 29 characters long, so the star lines have 29 + 4 = 33.
    // The count of 3 adds the line with the number of files, and screen and log get the same text.
    print_output_status("ZID", "", "a_much_longer_output_name.kvn", 3, 1);
    std::string screen = testing::internal::GetCapturedStdout();
    // The name is the wider line; the count line closes on the same column.
    const char* expected = "  *********************************\n"
                           "  * ZID file successfully created *\n"
                           "  * a_much_longer_output_name.kvn *\n"
                           "  * 3 Files created               *\n"
                           "  *********************************\n";
    EXPECT_EQ(screen, expected);
    EXPECT_EQ(log_text(), expected);
}

TEST_F(Output_Status, XmlFootElementIsEscapedAndWellFormed)
{
    progress_log.xml_mode = 1;
    testing::internal::CaptureStdout();
    // Status 2 hides the name in the box, but the element still carries it. Byte E9 is converted
    // to UTF-8, while the second name already is UTF-8 and stays. No_of_parts appears for a count
    // of 2 but not for 1.
    print_output_status("Siemens NX", "(2606)", "a&b <caf\xE9>.prt", 1, 2);
    print_output_status("Siemens NX", "(2606)", "\xC3\xA9t\xC3\xA9.prt", 2, 1);
    testing::internal::GetCapturedStdout();
    std::string text = log_text();
    EXPECT_EQ(text, "<kw_foot Output_type=\"Siemens NX\" Version=\"(2606)\" \n"
                    "  Name=\"a&amp;b &lt;caf\xC3\xA9&gt;.prt\"\n"
                    "  Message=\"No data written to Siemens NX(2606) file\"/>\n"
                    "<kw_foot Output_type=\"Siemens NX\" Version=\"(2606)\" No_of_parts=\"2\" \n"
                    "  Name=\"\xC3\xA9t\xC3\xA9.prt\"\n"
                    "  Message=\"Siemens NX(2606) file successfully created\"/>\n");
#ifdef QUILLON_HAVE_EXPAT
    // Two elements side by side are no XML document, so a root is put around them for the parser.
    std::string document = "<r>" + text + "</r>";
    XML_Parser parser = XML_ParserCreate(nullptr);
    EXPECT_EQ(XML_Parse(parser, document.data(), (int)document.size(), 1), XML_STATUS_OK)
        << XML_ErrorString(XML_GetErrorCode(parser));
    XML_ParserFree(parser);
#endif
    // With the footer channel off nothing reaches the file.
    progress_log.footer_on = 0;
    testing::internal::CaptureStdout();
    print_output_status("Siemens NX", "(2606)", "p", 1, 1);
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(log_text(), text);
}

TEST_F(Output_Status, TextFiles)
{
    std::string path = folder_ + "/lines.txt";
    FILE* f = fopen(path.c_str(), "w");
    // The writer adds the newline itself, so an empty string gives an empty line.
    write_text_line(f, "one");
    write_text_line(f, "");
    EXPECT_EQ(close_text_file(f), 0);
    EXPECT_EQ(read_file(path), "one\n\n");
    // A null file counts as a failed close: -1 comes back and the progress log gets a line.
    EXPECT_EQ(close_text_file(nullptr), -1);
    EXPECT_EQ(log_text(), "Error in close of text file\n");
    // An XML progress file gets the line as an error element, not as bare text.
    progress_log.xml_mode = 1;
    EXPECT_EQ(close_text_file(nullptr), -1);
    progress_log.xml_mode = 0;
    EXPECT_EQ(log_text(), "Error in close of text file\n"
                          "<kw_error> Error in close of text file </kw_error>\n");
}

} // namespace

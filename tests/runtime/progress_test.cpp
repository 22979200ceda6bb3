#include "runtime/progress.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <map>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "runtime/messages.h"
#include "runtime/settings.h"
#include "tests/support/scratch_dir.h"

#ifdef QUILLON_HAVE_EXPAT
#include <expat.h>
#endif

namespace {

using quillon_test::read_file;

void expect_well_formed(const std::string& document)
{
#ifdef QUILLON_HAVE_EXPAT
    XML_Parser parser = XML_ParserCreate(nullptr);
    int ok = XML_Parse(parser, document.data(), (int)document.size(), 1);
    EXPECT_EQ(ok, XML_STATUS_OK) << XML_ErrorString(XML_GetErrorCode(parser)) << " at line "
                                 << XML_GetCurrentLineNumber(parser) << "\n"
                                 << document;
    XML_ParserFree(parser);
#else
    (void)document;
#endif
}

const char* const name_variables[] = {"KWC_PROG_FILE", "KWC_TEMP_DIR", "TEMP", "TMP"};

class Progress : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (const char* v : name_variables) {
            const char* value = getenv(v);
            saved_[v] = value != nullptr ? value : "";
            saved_set_[v] = value != nullptr;
            unsetenv(v);
        }
        reset_run_settings();
        char folder[] = "/tmp/quillon_progress_XXXXXX";
        ASSERT_NE(mkdtemp(folder), nullptr);
        folder_ = folder;
    }
    void TearDown() override
    {
        close_progress_log();
        for (const char* v : name_variables)
            if (saved_set_[v])
                setenv(v, saved_[v].c_str(), 1);
            else
                unsetenv(v);
        std::string command = "rm -rf '" + folder_ + "'";
        (void)system(command.c_str());
        reset_run_settings();
        program_source_system = program_target_system = '\0';
    }
    std::map<std::string, std::string> saved_;
    std::map<std::string, bool> saved_set_;
    std::string folder_;
};

TEST_F(Progress, NameOfTheProgressFile)
{
    struct Case {
        const char* what;
        std::vector<std::pair<const char*, std::string>> environment;
        char source, target;
        std::string expected;
    };
    std::string pid = std::to_string(getpid());
    const Case cases[] = {
        {"nothing set", {}, '1', '5', "/tmp/kwcprogress15.log"},
        {"KWC_PROG_FILE wins",
         {{"KWC_PROG_FILE", "/x/run.log"}, {"KWC_TEMP_DIR", "/y"}},
         '1',
         '5',
         "/x/run.log"},
        {"one-character KWC_PROG_FILE ignored",
         {{"KWC_PROG_FILE", "a"}, {"KWC_TEMP_DIR", "/y"}},
         '1',
         '5',
         "/y/kwcprogress15.log"},
        {"folder with its separator", {{"KWC_TEMP_DIR", "/y/"}}, '1', '5', "/y/kwcprogress15.log"},
        {"TEMP after KWC_TEMP_DIR",
         {{"TEMP", "/t"}, {"TMP", "/u"}},
         '1',
         '5',
         "/t/kwcprogress15.log"},
        {"TMP last", {{"TMP", "/u"}}, '3', '0', "/u/kwcprogress30.log"},
        {"one-character folder ignored",
         {{"KWC_TEMP_DIR", "/"}, {"TMP", "/u"}},
         '1',
         '5',
         "/u/kwcprogress15.log"},
        {"unusable pair character", {{"TEMP", "/t"}}, '1', '*', "/t/kwcprogress_" + pid + ".log"},
        {"no pair", {{"TEMP", "/t"}}, '\0', '\0', "/t/kwcprogress_" + pid + ".log"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const char* v : name_variables) unsetenv(v);
        for (auto& [name, value] : c.environment) setenv(name, value.c_str(), 1);
        program_source_system = c.source;
        program_target_system = c.target;
        set_progress_file_name();
        EXPECT_EQ(std::string(progress_log.progress_path), c.expected);
    }
    for (const char* v : name_variables) unsetenv(v);
    set_program_systems('1', '5');
    EXPECT_EQ(std::string(progress_log.progress_path), "/tmp/kwcprogress15.log");
}

TEST_F(Progress, AppendToAMissingFileFails)
{
    std::string path = folder_ + "/missing.log";
    strcpy(progress_log.progress_path, path.c_str());
    progress_log.append_progress = 1;
    testing::internal::CaptureStdout();
    EXPECT_EQ(open_progress_log(), -1);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "Failed To Append Progress File [" + path + "] (dosnt exists)\n");
    EXPECT_EQ(progress_log.progress_file, nullptr);
    struct stat info;
    EXPECT_NE(stat(path.c_str(), &info), 0);
}

TEST_F(Progress, AppendKeepsTheFileAndWritesNoProlog)
{
    std::string path = folder_ + "/host.log";
    FILE* f = fopen(path.c_str(), "w");
    fputs("<host>\n", f);
    fclose(f);
    strcpy(progress_log.progress_path, path.c_str());
    progress_log.append_progress = 1;
    progress_log.xml_mode = 1;
    ASSERT_EQ(open_progress_log(), 0);
    print_error_message("ERROR : e\n");
    close_progress_log();
    EXPECT_EQ(read_file(path), "<host>\n<kw_error> e </kw_error>\n");
}

// Open descriptors of the process.
int open_descriptor_count()
{
    int count = 0;
    if (DIR* folder = opendir("/proc/self/fd")) {
        while (readdir(folder) != nullptr) ++count;
        closedir(folder);
    }
    return count;
}

// One process runs the translators again and again (the add-in): each open
// closes the handle of the run before, whether the new open succeeds or not.
TEST_F(Progress, OpeningAgainClosesTheOpenFile)
{
    std::string first = folder_ + "/first.log";
    std::string second = folder_ + "/second.log";
    strcpy(progress_log.progress_path, first.c_str());
    ASSERT_EQ(open_progress_log(), 0);
    int with_one_open = open_descriptor_count();
    print_info_message("run 1\n");

    strcpy(progress_log.progress_path, second.c_str());
    ASSERT_EQ(open_progress_log(), 0);
    EXPECT_EQ(open_descriptor_count(), with_one_open);
    print_info_message("run 2\n");

    progress_log.append_progress = 1;
    strcpy(progress_log.progress_path, first.c_str());
    ASSERT_EQ(open_progress_log(), 0);
    EXPECT_EQ(open_descriptor_count(), with_one_open);
    print_info_message("run 3\n");

    std::string missing = folder_ + "/missing.log";
    strcpy(progress_log.progress_path, missing.c_str());
    testing::internal::CaptureStdout();
    EXPECT_EQ(open_progress_log(), -1);
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(progress_log.progress_file, nullptr);
    EXPECT_EQ(open_descriptor_count(), with_one_open - 1);
    EXPECT_EQ(read_file(first), "run 1\nrun 3\n");
    EXPECT_EQ(read_file(second), "run 2\n");
}

TEST_F(Progress, CreateFailureIsReported)
{
    std::string path = folder_ + "/no/such/folder.log";
    strcpy(progress_log.progress_path, path.c_str());
    testing::internal::CaptureStdout();
    EXPECT_EQ(open_progress_log(), -1);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "Failed To Open New Progress File\nCheck permissions on file [" + path + "]\n");
}

// A folder stands where the file should be: it exists but cannot be opened
// as a file, whoever runs the test.
TEST_F(Progress, ExistingPathThatCannotBeOpened)
{
    struct Case {
        int append;
        const char* expected;
    };
    const Case cases[] = {
        {0, "Failed To Open Existing Progress File\nCheck permissions on file [%s]\n"},
        {1, "Failed To Append Progress File [%s] (permissions ?)\n"},
    };
    std::string path = folder_ + "/folder.log";
    ASSERT_EQ(mkdir(path.c_str(), 0700), 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.append);
        strcpy(progress_log.progress_path, path.c_str());
        progress_log.append_progress = c.append;
        testing::internal::CaptureStdout();
        EXPECT_EQ(open_progress_log(), -1);
        char expected[512];
        snprintf(expected, sizeof expected, c.expected, path.c_str());
        EXPECT_EQ(testing::internal::GetCapturedStdout(), expected);
        EXPECT_EQ(progress_log.progress_file, nullptr);
    }
}

TEST_F(Progress, ExistingFileIsEmptiedOnCreation)
{
    std::string path = folder_ + "/old.log";
    FILE* f = fopen(path.c_str(), "w");
    fputs("old text\n", f);
    fclose(f);
    strcpy(progress_log.progress_path, path.c_str());
    ASSERT_EQ(open_progress_log(), 0);
    print_info_message("new\n");
    close_progress_log();
    EXPECT_EQ(read_file(path), "new\n");
}

// A whole XML run, as a program writes it, parsed by a real XML parser.
TEST_F(Progress, XmlRunIsWellFormed)
{
    std::string path = folder_ + "/run.log";
    strcpy(progress_log.progress_path, path.c_str());
    progress_log.xml_mode = 1;
    ASSERT_EQ(open_progress_log(), 0);
    const char* labels[] = {"CATIA Model", "NX Part"};
    const char* values[] = {"in & out.model", "b<c>.prt"};
    testing::internal::CaptureStdout();
    print_translator_header("CATIA", "", "Siemens NX", "(2606)", "29.2.001", 2, labels, values);
    std::string screen = testing::internal::GetCapturedStdout();
    EXPECT_NE(screen.find("  * CATIA - Siemens NX(2606) Translator Version 29.2.001"),
              std::string::npos);
    EXPECT_NE(screen.find("    CATIA Model   : in & out.model\n"), std::string::npos);
    EXPECT_NE(screen.find("    Progress File : " + path + "\n"), std::string::npos);

    fputs("<kw_options Description=\"Print of Selected and Default Options\">\n",
          progress_log.progress_file);
    progress_log.section = SECTION_OPTIONS;
    testing::internal::CaptureStdout();
    print_system_information();
    testing::internal::GetCapturedStdout();
    print_option_message("| from          | %-7d            | ZID id to start output from      |\n",
                         0);
    print_option_message("+---------------+\n");
    fputs("</kw_options>\n", progress_log.progress_file);
    progress_log.section = SECTION_NONE;

    begin_read_leg("CATIA V4", "29.2.001");
    print_read_message("INFO : read \xE9l\xE9ment %d\n", 1);
    print_info_message("\nINFO : abc\n");
    print_warn_message("Warning - 5 < 6 & \"q\"\n");
    print_message_continuation("   more\n");
    end_read_leg();
    begin_write_leg("ZID", "29.2.001");
    print_write_message("wrote \xC3\xA9\n");
    print_error_message("ERROR : bad\x01 byte\n");
    end_write_leg();
    print_info_message("CATIA->UG returning completion code %d\n", 0);
    end_progress_file();
    close_progress_log();

    std::string text = read_file(path);
    EXPECT_EQ(text.rfind("<?xml version=\"1.0\" ?>\n<kw_progress>\n<kw_header Translator=\"CATIA - "
                         "Siemens NX(2606) Translator Version 29.2.001\" Time=\"",
                         0),
              0u);
    EXPECT_NE(text.find("<kw_head>   Input  </kw_head>\n"), std::string::npos);
    EXPECT_NE(text.find("<kw_head>     CATIA Model   : in &amp; out.model </kw_head>\n"),
              std::string::npos);
    EXPECT_NE(text.find("</kw_header>\n"), std::string::npos);
    EXPECT_NE(
        text.find("<kw_info>  </kw_info>\n<kw_info>   System Information   : Windows </kw_info>\n"),
        std::string::npos);
    EXPECT_NE(text.find("<kw_read> read \xC3\xA9l\xC3\xA9ment 1 </kw_read>\n"), std::string::npos);
    EXPECT_NE(text.find("<kw_warn> 5 &lt; 6 &amp; &quot;q&quot;</kw_warn>\n"), std::string::npos);
    EXPECT_NE(text.find("<kw_blank>    more </kw_blank>\n"), std::string::npos);
    EXPECT_NE(text.find("<kw_write> wrote \xC3\xA9 </kw_write>\n"), std::string::npos);
    EXPECT_EQ(text.find("returning completion code"), std::string::npos);
    EXPECT_EQ(text.substr(text.size() - 31), "</kw_write_leg>\n</kw_progress>\n");
    expect_well_formed(text);
}

// With classify on as well, the header, options and list channels write
// classify lines into the XML sections; a path holding '&' or '<' must not
// break the document, nor may an info message that is only its prefix.
TEST_F(Progress, XmlRunWithClassifyIsWellFormed)
{
    std::string path = folder_ + "/both.log";
    strcpy(progress_log.progress_path, path.c_str());
    progress_log.xml_mode = 1;
    progress_log.classify_mode = 1;
    ASSERT_EQ(open_progress_log(), 0);
    const char* labels[] = {"CATIA Model", "NX Part"};
    const char* values[] = {"/m/R&D/<new>.model", "a'b\".prt"};
    testing::internal::CaptureStdout();
    print_translator_header("CATIA", "", "Siemens NX", "(2606)", "29.2.001", 2, labels, values);
    testing::internal::GetCapturedStdout();

    fputs("<kw_options Description=\"Print of Selected and Default Options\">\n",
          progress_log.progress_file);
    progress_log.section = SECTION_OPTIONS;
    print_option_message("| mask          | %-10s |\n", "a&b.msk");
    fputs("</kw_options>\n", progress_log.progress_file);
    progress_log.section = SECTION_NONE;

    begin_read_leg("CATIA V4", "29.2.001");
    print_info_message("<DIM_INFO> - ");
    print_info_message("<DIM_INFO> - dimension <%d>\n", 4);
    print_list_message("  Points        %-8d\n", 2);
    end_read_leg();
    end_progress_file();
    close_progress_log();

    std::string text = read_file(path);
    EXPECT_NE(text.find("HDR :     CATIA Model   : /m/R&amp;D/&lt;new&gt;.model\n"),
              std::string::npos);
    EXPECT_NE(text.find("HDR :     NX Part       : a&apos;b&quot;.prt\n"), std::string::npos);
    EXPECT_NE(text.find("OPTS : | mask          | a&amp;b.msk    |\n"), std::string::npos);
    EXPECT_NE(text.find("&lt;DIM_INFO&gt; - <kw_info> dimension &lt;4&gt;</kw_info>\n"),
              std::string::npos);
    EXPECT_NE(text.find("LIST :   Points        2       \n"), std::string::npos);
    expect_well_formed(text);
}

TEST_F(Progress, SystemInformationGoesToTheScreenWithoutAFile)
{
    testing::internal::CaptureStdout();
    print_system_information();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "\n  System Information   : Windows\n");
}

TEST_F(Progress, PlainHeaderGoesToTheHeaderChannel)
{
    std::string path = folder_ + "/plain.log";
    strcpy(progress_log.progress_path, path.c_str());
    ASSERT_EQ(open_progress_log(), 0);
    const char* labels[] = {"CATIA Model", "NX Part"};
    const char* values[] = {"a.model", "b"};
    testing::internal::CaptureStdout();
    print_translator_header("CATIA", "", "Siemens NX", "(2606)", "29.2.001", 2, labels, values);
    std::string screen = testing::internal::GetCapturedStdout();
    begin_read_leg("CATIA V4", "29.2.001");
    end_progress_file();
    close_progress_log();
    std::string text = read_file(path);
    // The banner is the wider line: the box is its width plus four.
    std::string banner = "CATIA - Siemens NX(2606) Translator Version 29.2.001";
    std::string stars(banner.size() + 4, '*');
    EXPECT_EQ(text.rfind("\n  " + stars + "\n", 0), 0u);
    EXPECT_NE(text.find("  * " + banner + " *\n"), std::string::npos);
    EXPECT_NE(text.find("    NX Part       : b\n"), std::string::npos);
    EXPECT_EQ(text.find("kw_"), std::string::npos);
    EXPECT_EQ(screen.substr(0, text.find("  Input")).size() > 0, true);
}

TEST_F(Progress, ViewerBannersAndPublishingWord)
{
    std::string path = folder_ + "/viewer.log";
    strcpy(progress_log.progress_path, path.c_str());
    ASSERT_EQ(open_progress_log(), 0);
    viewer_mode = 1;
    const char* labels[] = {"ZID File", "Model"};
    const char* values[] = {"z.kvn", "m.model"};
    testing::internal::CaptureStdout();
    print_translator_header("ZID", "", "CATIA", " V4", "1.0", 2, labels, values);
    viewer_mode = 0;
    print_translator_header("Siemens NX", "", "3D PDF", "", "1.0", 0, nullptr, nullptr);
    viewer_mode = 1;
    print_translator_header("CATIA", " V4", "ZID", "", "1.0", 0, nullptr, nullptr);
    viewer_mode = 0;
    std::string screen = testing::internal::GetCapturedStdout();
    close_progress_log();
    EXPECT_NE(screen.find("* CATIA V4 Write Version 1.0"), std::string::npos);
    EXPECT_EQ(screen.find("z.kvn"), std::string::npos);
    EXPECT_NE(screen.find("m.model"), std::string::npos);
    EXPECT_NE(screen.find("* Siemens NX - 3D PDF Publisher Version 1.0"), std::string::npos);
    EXPECT_NE(screen.find("* CATIA V4 Read Version 1.0"), std::string::npos);
}

TEST_F(Progress, Utf8Helpers)
{
    struct Case {
        const char* text;
        int valid;
    };
    const Case cases[] = {
        {"plain", 1},
        {"caf\xC3\xA9", 1},
        {"\xE2\x82\xAC", 1},
        {"\xF0\x9F\x98\x80", 1},
        {"caf\xE9", 0},
        {"\x80", 0},
        {"\xC3", 0},
        {"\xE2\x82", 0},
        {"\xC0\x80", 0},
        {"\xED\xA0\x80", 0},
        {"\xF8\x88\x80\x80\x80", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(is_valid_utf8(c.text), c.valid);
    }
    EXPECT_EQ(is_valid_utf8(nullptr), 1);

    char* converted = latin1_to_utf8("\xE9t\xE9\x7F\xFF");
    EXPECT_STREQ(converted, "\xC3\xA9t\xC3\xA9\x7F\xC3\xBF");
    EXPECT_EQ(is_valid_utf8(converted), 1);
    free(converted);
    EXPECT_EQ(latin1_to_utf8(nullptr), nullptr);
}

} // namespace

#ifdef __GLIBC__
// A signal that lands after the stream wrote its buffer out and before it reset its pointers:
// the pending bytes are in the file already, and the signal path must not write them again
// (the buffer may start inside a line: a second copy would put half a line in the XML).
TEST_F(Progress, TheSignalPathWritesNothingTheStreamHasJustWritten)
{
    const std::string path = folder_ + "/flushed.xml";
    const pid_t pid = fork();
    if (pid == 0) {
        strcpy(progress_log.progress_path, path.c_str());
        progress_log.xml_mode = 1;
        progress_log.read_ents_on = 1;
        if (open_progress_log() != 0) _exit(2);
        begin_read_leg("CATIA V4", "29.2.001");
        fflush(progress_log.progress_file);
        // Half a line flushed, as a full buffer leaves one; the rest of it and the next line
        // wait in the buffer.
        const char* head = "<kw_read> point catia id 1 la";
        if (write(fileno(progress_log.progress_file), head, strlen(head)) < 0) _exit(4);
        fputs("yer 0 processed </kw_read>\n<kw_read> point catia id 2 </kw_read>\n",
              progress_log.progress_file);
        // The stream's own write of its buffer, its pointers not yet reset.
        FILE* f = progress_log.progress_file;
        const size_t n = static_cast<size_t>(f->_IO_write_ptr - f->_IO_write_base);
        if (write(fileno(f), f->_IO_write_base, n) != static_cast<ssize_t>(n)) _exit(5);
        end_progress_file_from_signal();
        _exit(0);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    const std::string text = read_file(path);
    EXPECT_EQ(text.find("catia id 2"), text.rfind("catia id 2")) << text;
    EXPECT_EQ(text.find("yer 0 processed"), text.rfind("yer 0 processed")) << text;
    const std::string tail = "<kw_read> point catia id 1 layer 0 processed </kw_read>\n"
                             "<kw_read> point catia id 2 </kw_read>\n"
                             "</kw_read_leg>\n</kw_progress>\n";
    ASSERT_GE(text.size(), tail.size()) << text;
    EXPECT_EQ(text.substr(text.size() - tail.size()), tail) << text;
    expect_well_formed(text);
}
#endif

// Per-entity lines stay in the progress file's block buffer rather than reaching the file line by
// line; a run stopped by a fatal signal writes out what the buffer holds (in XML form its whole
// lines, then the closing markup), once, before it ends. The run is a child that ends as the
// signal path does, with _exit, so nothing else flushes the stream.
TEST_F(Progress, TheSignalPathWritesOutTheBufferedEntityLines)
{
    struct Case {
        bool xml;
        const char* expected_tail;
    } cases[] = {
        {false, "point catia id 1 layer 0 processed - gco id 1\n"
                "point catia id 2 layer 0 processed - gco id 2\n"},
        {true, "<kw_read> point catia id 2 layer 0 processed </kw_read>\n"
               "<kw_blank>  - gco id 2 </kw_blank>\n"
               "</kw_read_leg>\n</kw_progress>\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.xml ? "xml" : "plain");
        const std::string path = folder_ + (c.xml ? "/signal.xml" : "/signal.log");
        const pid_t pid = fork();
        if (pid == 0) {
            strcpy(progress_log.progress_path, path.c_str());
            progress_log.xml_mode = c.xml ? 1 : 0;
            progress_log.read_ents_on = 1;
            if (open_progress_log() != 0) _exit(2);
            if (c.xml) begin_read_leg("CATIA V4", "29.2.001");
            for (int id = 1; id <= 2; ++id) {
                print_read_message("point catia id %d layer 0 processed", id);
                print_message_continuation(" - gco id %d\n", id);
            }
            // An element half written when the signal came: not written out.
            if (c.xml) fputs("<kw_read> half", progress_log.progress_file);
            const bool buffered = read_file(path).find("catia id 2") == std::string::npos;
            end_progress_file_from_signal();
            end_progress_file_from_signal(); // a second call writes nothing more
            _exit(buffered ? 0 : 3);
        }
        int status = 0;
        waitpid(pid, &status, 0);
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0) << "3: the entity lines were flushed line by line";
        const std::string text = read_file(path);
        ASSERT_GE(text.size(), strlen(c.expected_tail)) << text;
        EXPECT_EQ(text.substr(text.size() - strlen(c.expected_tail)), c.expected_tail) << text;
        EXPECT_EQ(text.find("catia id 1 "), text.rfind("catia id 1 ")) << text;
        if (c.xml) expect_well_formed(text);
    }
}

/*
 * Runs the message channels against a temporary progress file and compares the exact bytes they
 * leave there in plain, classify and XML mode. The channels share one global, progress_log: a test
 * sets its modes, switches and section, calls the print functions, then reads the file back
 * through the fixture. Text meant for stdout or stderr is caught by swapping the file descriptor.
 * Where Expat is built in, much of the XML output is also parsed.
 */
#include "runtime/messages.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <unistd.h>

#include "runtime/progress.h"
#include "tests/support/scratch_dir.h"

#ifdef QUILLON_HAVE_EXPAT
#include <expat.h>
#endif

namespace {

using quillon_test::read_file;

// Redirects a standard stream (1 or 2) into a file for the life of the object.
class Stream_Capture {
public:
    // Both streams are flushed before the swap, or text buffered earlier would end up in the
    // capture file. tmp can be closed at once because fd_ then refers to the same open file.
    explicit Stream_Capture(int fd) : fd_(fd)
    {
        char name[] = "/tmp/quillon_capture_XXXXXX";
        int tmp = mkstemp(name);
        path_ = name;
        fflush(stdout);
        fflush(stderr);
        saved_ = dup(fd_);
        dup2(tmp, fd_);
        close(tmp);
    }
    // The flush has to come before dup2, while fd_ still leads to the file. saved_ is -1 once the
    // stream is restored, so the destructor's second call after an explicit finish() does not
    // restore it again.
    std::string finish()
    {
        if (saved_ >= 0) {
            fflush(stdout);
            fflush(stderr);
            dup2(saved_, fd_);
            close(saved_);
            saved_ = -1;
        }
        std::string text = read_file(path_);
        unlink(path_.c_str());
        return text;
    }
    ~Stream_Capture() { finish(); }

private:
    int fd_;
    int saved_ = -1;
    std::string path_;
};

// A fresh progress file per test, with the default switches.
class Messages : public ::testing::Test {
protected:
    // progress_log outlives a test, so its switches are reset before anything is printed. mkstemp
    // only reserves a unique name; the channels need a FILE*, so the path is opened again.
    void SetUp() override
    {
        reset_progress_log_switches();
        char name[] = "/tmp/quillon_messages_XXXXXX";
        int fd = mkstemp(name);
        close(fd);
        path_ = name;
        progress_log.progress_file = fopen(path_.c_str(), "w");
        ASSERT_NE(progress_log.progress_file, nullptr);
    }
    void TearDown() override
    {
        close_progress_log();
        unlink(path_.c_str());
        reset_progress_log_switches();
    }
    // The channels write through stdio while read_file goes by the path, so unflushed text would
    // be missing. Tests that close the log open progress_file again first.
    std::string contents()
    {
        fflush(progress_log.progress_file);
        return read_file(path_);
    }
    // Wraps the file's text in a root element and parses it.
    void expect_well_formed_fragment()
    {
#ifdef QUILLON_HAVE_EXPAT
        // A progress file may hold several top-level elements and loose text, which XML allows
        // only inside a root. The last argument 1 marks the end of the document, so an element
        // left open is an error too. With no encoding declared, Expat expects UTF-8.
        std::string document = "<root>\n" + contents() + "</root>\n";
        XML_Parser parser = XML_ParserCreate(nullptr);
        int ok = XML_Parse(parser, document.data(), (int)document.size(), 1);
        EXPECT_EQ(ok, XML_STATUS_OK) << XML_ErrorString(XML_GetErrorCode(parser)) << " at line "
                                     << XML_GetCurrentLineNumber(parser) << "\n"
                                     << document;
        XML_ParserFree(parser);
#endif
    }
    std::string path_;
};

struct Message_Case {
    const char* what;
    std::function<void()> call;
    const char* expected;
};

TEST_F(Messages, ClassifyReplacesTheCallersPrefixByTheChannels)
{
    progress_log.classify_mode = 1;
    progress_log.debug_on = 1;
    // The length of the prefix decides what is left: "WARNING FAIL" takes 12 characters off
    // "WARNING FAIL x", so " x" follows the label and two spaces show. An error that is nothing
    // but its prefix writes nothing, whereas such an info message is written as it stands.
    const Message_Case cases[] = {
        {"error with spaced prefix", [] { print_error_message("ERROR : x\n"); }, "ERROR: x\n"},
        {"lower-case error prefix", [] { print_error_message("error - x\n"); }, "ERROR: x\n"},
        {"error without prefix", [] { print_error_message("boom %d\n", 3); }, "ERROR: boom 3\n"},
        {"only an error prefix", [] { print_error_message("ERROR : "); }, ""},
        {"only an info prefix", [] { print_info_message("INFO : "); }, "INFO : "},
        {"warning fail loses twelve", [] { print_warn_message("WARNING FAIL x\n"); },
         "WARN :  x\n"},
        {"mixed-case warning", [] { print_warn_message("Warning : y\n"); }, "WARN : y\n"},
        {"debug topic", [] { print_debug_message("<DIAGS> : d %d\n", 5); }, "DEBUG: d 5\n"},
        {"read feature topic", [] { print_read_message("<FEAT> - f\n"); }, "READ : f\n"},
        {"write plain", [] { print_write_message("plain\n"); }, "WRITE: plain\n"},
        {"options row", [] { print_option_message("| a | %d |\n", 7); }, "OPTS : | a | 7 |\n"},
        {"header", [] { print_header_message("h\n"); }, "HDR : h\n"},
        {"footer", [] { print_footer_message("f\n"); }, "FTR  : f\n"},
        {"list", [] { print_list_message("  Points  1\n"); }, "LIST :   Points  1\n"},
    };
    for (const Message_Case& c : cases) {
        SCOPED_TRACE(c.what);
        // ftruncate leaves the stream position where it was, so without rewind the next row would
        // be written at the old offset, after a gap of null bytes. contents() has already flushed
        // the previous row.
        ftruncate(fileno(progress_log.progress_file), 0);
        rewind(progress_log.progress_file);
        c.call();
        EXPECT_EQ(contents(), c.expected);
    }
}

TEST_F(Messages, PlainModeWritesTheMessageAsFormatted)
{
    print_error_message("ERROR : %s %d\n", "a", 1);
    print_info_message("INFO : i\n");
    print_footer_message("f\n");
    print_list_message("  Points  %d\n", 2);
    EXPECT_EQ(contents(), "ERROR : a 1\nINFO : i\nf\n  Points  2\n");
}

TEST_F(Messages, SwitchesSilenceChannelsAndTheirContinuations)
{
    // Debug is off by default: neither it nor its continuation is written.
    EXPECT_EQ(print_debug_message("DEBUG: hidden\n"), 0);
    print_message_continuation("hidden too\n");
    EXPECT_EQ(progress_log.last_channel_on, 0);
    EXPECT_EQ(print_info_message("shown\n"), 1);
    print_message_continuation("  and more\n");
    // The return value tells whether the channel is on, not whether something was written:
    // warnings give 0 here, while the null error message gives 1 and adds nothing to the file.
    progress_log.warnings_on = 0;
    EXPECT_EQ(print_warn_message("WARN : off\n"), 0);
    EXPECT_EQ(print_error_message(nullptr), 1);
    EXPECT_EQ(contents(), "shown\n  and more\n");
}

TEST_F(Messages, ChannelsWriteNothingWithoutAProgressFile)
{
    close_progress_log();
    EXPECT_EQ(print_error_message("ERROR : x\n"), 1);
    EXPECT_EQ(progress_log.last_channel_on, 1);
    print_message_continuation("y\n");
    // Opened for append, because "w" would empty the file and hide a line that had been written
    // after all.
    progress_log.progress_file = fopen(path_.c_str(), "a");
    EXPECT_EQ(contents(), "");
}

TEST_F(Messages, XmlInfoNeedsASectionAndSkipsALeadingNewline)
{
    // An info message needs an open section in XML mode, so the ones before and after the read leg
    // are dropped, while the error after it is still written. An error that is only its prefix
    // leaves no element.
    progress_log.xml_mode = 1;
    print_info_message("INFO : dropped\n");
    begin_read_leg("CATIA V4", "29.2.001");
    print_info_message("\nINFO : abc\n");
    print_warn_message("<WARNING> - w %d\n", 2);
    print_error_message("ERROR : ");
    end_read_leg();
    print_error_message("error - between sections\n");
    print_info_message("INFO : after the leg\n");
    EXPECT_EQ(contents(), "<kw_read_leg Name=\"CATIA V4\" Version=\"29.2.001\">\n"
                          "<kw_info> abc </kw_info>\n"
                          "<kw_warn> w 2 </kw_warn>\n"
                          "</kw_read_leg>\n"
                          "<kw_error> between sections </kw_error>\n");
    expect_well_formed_fragment();
}

TEST_F(Messages, XmlAndClassifyTogether)
{
    progress_log.xml_mode = 1;
    progress_log.classify_mode = 1;
    progress_log.section = SECTION_OPTIONS;
    print_error_message("ERROR : e\n");
    print_option_message("| a | %d |\n", 1);
    print_header_message("h\n");
    print_list_message("l\n");
    EXPECT_EQ(contents(), "<kw_error> e </kw_error>\nOPTS : | a | 1 |\nHDR : h\nLIST : l\n");
}

// Text that is no element of its own (an info message that is nothing but its
// prefix; the classify lines of the options, header and list channels, which
// classify gives even when XML is on) is escaped like element text.
TEST_F(Messages, TextOutsideElementsIsEscapedInXml)
{
    progress_log.xml_mode = 1;
    progress_log.section = SECTION_READ_LEG;
    const Message_Case cases[] = {
        {"info that is only a prefix", [] { print_info_message("<DIM_INFO> - "); },
         "&lt;DIM_INFO&gt; - "},
        {"only a prefix after a newline", [] { print_info_message("\n<INFO> : "); },
         "\n&lt;INFO&gt; : "},
        {"classify options row",
         [] {
             progress_log.classify_mode = 1;
             print_option_message("| input | %s |\n", "a&b<c>.model");
         },
         "OPTS : | input | a&amp;b&lt;c&gt;.model |\n"},
        {"classify header line",
         [] {
             progress_log.classify_mode = 1;
             print_header_message("    CATIA Model   : %s\n", "x<y & 'z'");
         },
         "HDR :     CATIA Model   : x&lt;y &amp; &apos;z&apos;\n"},
        {"classify list line",
         [] {
             progress_log.classify_mode = 1;
             print_list_message("  Points  %d <%s>\n", 1, "&");
         },
         "LIST :   Points  1 &lt;&amp;&gt;\n"},
        {"classify line with a Latin-1 byte",
         [] {
             // Byte E9 on its own is not valid UTF-8, so it is taken as Latin-1 and written as the
             // two bytes C3 A9.
             progress_log.classify_mode = 1;
             print_header_message("%s\n", "caf\xE9");
         },
         "HDR : caf\xC3\xA9\n"},
    };
    for (const Message_Case& c : cases) {
        SCOPED_TRACE(c.what);
        ftruncate(fileno(progress_log.progress_file), 0);
        rewind(progress_log.progress_file);
        progress_log.classify_mode = 0;
        c.call();
        EXPECT_EQ(contents(), c.expected);
        expect_well_formed_fragment();
    }
}

TEST_F(Messages, ControlByteInAClassifyLineOfAnXmlFileIsBlanked)
{
    progress_log.xml_mode = 1;
    progress_log.classify_mode = 1;
    Stream_Capture out(1);
    print_list_message("a\x01%s\n", "b");
    // The report quotes the message with its newline and then ends its own line, hence two
    // newlines. The literal is split because b is a hex digit and would be taken into the \x01
    // escape.
    EXPECT_EQ(out.finish(), "Invalid character code \"1\" found in a\x01"
                            "b\n\n");
    EXPECT_EQ(contents(), "LIST : a b\n");
    expect_well_formed_fragment();
}

TEST_F(Messages, ElementWriterEscapesAndConvertsText)
{
    struct Case {
        const char* input;
        const char* expected;
    };
    // A trailing newline is dropped and the text gets a space on either side, so "\n" alone leaves
    // two spaces, while an empty text writes no element. Text ending in '&' closes straight after
    // the entity, without the second space.
    const Case cases[] = {
        {"a & b\n", "<kw_x> a &amp; b </kw_x>\n"},
        {"<'\"> x", "<kw_x> &lt;&apos;&quot;&gt; x </kw_x>\n"},
        {"ends &", "<kw_x> ends &amp;</kw_x>\n"},
        {"\n", "<kw_x>  </kw_x>\n"},
        {"", ""},
        {"caf\xE9 ok", "<kw_x> caf\xC3\xA9 ok </kw_x>\n"},
        // Already UTF-8: kept as it is, not encoded a second time.
        {"caf\xC3\xA9 ok", "<kw_x> caf\xC3\xA9 ok </kw_x>\n"},
        {"tab\there", "<kw_x> tab\there </kw_x>\n"},
        {"del\x7F", "<kw_x> del\x7F </kw_x>\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.input);
        ftruncate(fileno(progress_log.progress_file), 0);
        rewind(progress_log.progress_file);
        // The writer changes its argument in place, so it gets a writable copy instead of the
        // literal.
        char text[64];
        strcpy(text, c.input);
        write_progress_element("x", text);
        EXPECT_EQ(contents(), c.expected);
    }
}

TEST_F(Messages, ElementWriterBlanksControlCharactersAndReportsThem)
{
    char text[] = "form\ffeed";
    Stream_Capture out(1);
    // The form feed, code 12, is overwritten with a space in the caller's buffer too, but the
    // report quotes the text as it was before.
    write_progress_element("info", text);
    std::string printed = out.finish();
    EXPECT_EQ(contents(), "<kw_info> form feed </kw_info>\n");
    EXPECT_STREQ(text, "form feed");
    EXPECT_EQ(printed, "Invalid character code \"12\" found in form\ffeed\n");
}

// U+FFFE and U+FFFF are well-formed UTF-8 but no XML characters: blanked
// and reported like control characters.
TEST_F(Messages, ElementWriterBlanksXmlNoncharacters)
{
    char text[] = "a\xEF\xBF\xBF b\xEF\xBF\xBE";
    Stream_Capture out(1);
    // Each three-byte sequence shrinks to one space: EF BF BF is 65535 and EF BF BE is 65534. Both
    // reports quote the text as passed in, so the first replacement does not show in the second
    // report.
    write_progress_element("x", text);
    EXPECT_EQ(out.finish(),
              "Invalid character code \"65535\" found in a\xEF\xBF\xBF b\xEF\xBF\xBE\n"
              "Invalid character code \"65534\" found in a\xEF\xBF\xBF b\xEF\xBF\xBE\n");
    EXPECT_EQ(contents(), "<kw_x> a  b  </kw_x>\n");
    expect_well_formed_fragment();
}

TEST_F(Messages, OptionRowsBecomeOptionElements)
{
    progress_log.xml_mode = 1;
    progress_log.section = SECTION_OPTIONS;
    // The bars split the formatted row: the first cell is the Name, the second the element text,
    // the third the Description, which a two-cell row lacks. Padding stays in the element text,
    // but the space before the last bar is left out of the description.
    print_option_message("| from          | %-7d            | ZID id to start output from      |\n",
                         12);
    print_option_message("| mask          | %-53s |\n", "a.msk");
    print_option_message("+---------------+--------+\n");
    // Names and values reach the XML escaped.
    print_option_message("| a&b | %s | <desc> |\n", "x<y");
    EXPECT_EQ(
        contents(),
        "<kw_opt Name=\" from          \"  Description=\" ZID id to start output from     \">"
        " 12"
        "                 "
        "</kw_opt>\n"
        "<kw_opt Name=\" mask          \" > a.msk                                                 "
        "</kw_opt>\n"
        "<kw_info> +---------------+--------+ </kw_info>\n"
        "<kw_opt Name=\" a&amp;b \"  Description=\" &lt;desc&gt;\"> x&lt;y </kw_opt>\n");
    expect_well_formed_fragment();
}

TEST_F(Messages, OptionDescriptionBlanksHighBytes)
{
    progress_log.xml_mode = 1;
    progress_log.section = SECTION_OPTIONS;
    Stream_Capture out(1);
    print_option_message("| n | %d | caf\xE9 |\n", 1);
    // The description does not convert Latin-1 as the element writer does: E9 is 233, or 233 - 256
    // = -23 as a signed char, and is reported under that number.
    EXPECT_EQ(out.finish(), "Invalid character code \"-23\" found\n");
    EXPECT_EQ(contents(), "<kw_opt Name=\" n \"  Description=\" caf \"> 1 </kw_opt>\n");
}

TEST_F(Messages, OptionsOutsideASectionAreDroppedInXml)
{
    progress_log.xml_mode = 1;
    print_option_message("| a | %d | b |\n", 1);
    EXPECT_EQ(contents(), "");
}

TEST_F(Messages, EntityRowsAreReadByColumns)
{
    progress_log.xml_mode = 1;
    char row[64];
    // The numbers are told apart by position. In this layout the last column starts 1 + 8 + 4 = 13
    // characters after the end of the total's field.
    snprintf(row, sizeof row, "  Points        %-8d %-8d    %-8d\n", 5, 3, 2);
    print_list_message("%s", row);
    print_list_message("  Details       %-8d\n", 4);
    // The standalone column is blank but keeps its width, so the second 6 counts as Subordinate.
    // In the Lines row the second number follows after a single space and is Standalone.
    print_list_message("  Faces         %-8d             %-8d\n", 6, 6);
    print_list_message("  Lines         %-8d %-8d\n", 7, 7);
    // Text that is no entity row becomes an info element even with no section open, unlike a
    // message sent through print_info_message.
    print_list_message("No entities found\n");
    EXPECT_EQ(contents(),
              "<kw_list Type=\"Points\" Total=\"5\" Standalone=\"3\" Subordinate=\"2\" />\n"
              "<kw_list Type=\"Details\" Total=\"4\" Standalone=\"0\" Subordinate=\"0\" />\n"
              "<kw_list Type=\"Faces\" Total=\"6\" Standalone=\"0\" Subordinate=\"6\" />\n"
              "<kw_list Type=\"Lines\" Total=\"7\" Standalone=\"7\" Subordinate=\"0\" />\n"
              "<kw_info> No entities found </kw_info>\n");
    expect_well_formed_fragment();
}

TEST_F(Messages, HeaderAndFooterElements)
{
    progress_log.xml_mode = 1;
    progress_log.section = SECTION_HEADER;
    print_header_message("  Input \n");
    progress_log.section = SECTION_NONE;
    print_header_message("outside\n");
    print_footer_message("done %d\n", 1);
    EXPECT_EQ(contents(), "<kw_head>   Input  </kw_head>\n<kw_info> outside "
                          "</kw_info>\n<kw_footer> done 1 </kw_footer>\n");
}

TEST_F(Messages, ProgressBarMarkersPrintOncePerPhase)
{
    struct Case {
        int marker;
        const char* expected;
    };
    const Case cases[] = {
        {1, "KW_Translation_Read\nKW_Translation_Write\n"},
        {11, "KW_Translation_Read\n"},
        {21, "KW_Translation_Write\n"},
        {0, ""},
    };
    // The entity channels are switched off, so the markers on stderr have to come without them,
    // and the progress file stays empty to the end.
    progress_log.read_ents_on = 0;
    progress_log.write_ents_on = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.marker);
        // The first matching message uses the marker up, so the second call of each pair prints
        // nothing; setting it anew arms it for the next row. State 1 covers both phases.
        progress_log.monitor_marker = c.marker;
        Stream_Capture err(2);
        print_read_message("r\n");
        print_read_message("r\n");
        print_write_message("w\n");
        print_write_message("w\n");
        EXPECT_EQ(err.finish(), c.expected);
    }
    // In state 1 a write message before any read prints no marker.
    progress_log.monitor_marker = 1;
    Stream_Capture err(2);
    print_write_message("w\n");
    EXPECT_EQ(err.finish(), "");
    EXPECT_EQ(contents(), "");
}

TEST_F(Messages, ScreenChannel)
{
    Stream_Capture out(1);
    // An empty format, as one read from data may be: through a plain pointer, which the
    // compiler's format check does not follow.
    int (*const print_unchecked)(const char*, ...) = print_screen_message;
    // No characters are printed, so vprintf returns 0 and the channel reports that value on the
    // screen itself.
    print_unchecked("");
    print_screen_message("n=%d\n", 4);
    progress_log.screen_on = 0;
    EXPECT_EQ(print_screen_message("hidden\n"), 0);
    EXPECT_EQ(out.finish(), "ERROR: using vprintf, return val 0\nn=4\n");
    EXPECT_EQ(contents(), "");
}

TEST_F(Messages, ErrorReturnPrintsTheTextAsText)
{
    progress_log.classify_mode = 1;
    EXPECT_EQ(print_error_return("ERROR : 100%s done %n\n"), -1);
    EXPECT_EQ(print_error_return("Error - plain\n"), -1);
    EXPECT_EQ(contents(), "ERROR: 100%s done %n\nERROR: plain\n");
}

// The text is never read as a format (a "%s" or "%n" in it would read or write
// through arguments that do not exist) in any mode, and its own prefix is
// still replaced or stripped like that of any error message.
TEST_F(Messages, ErrorReturnInEveryMode)
{
    struct Case {
        const char* what;
        int xml, classify;
        const char* text;
        const char* expected;
    };
    const Case cases[] = {
        {"plain", 0, 0, "ERROR : 50%% at %s%n\n", "ERROR : 50%% at %s%n\n"},
        {"plain, percent last", 0, 0, "100%", "100%"},
        {"classify", 0, 1, "error - 7%d left\n", "ERROR: 7%d left\n"},
        {"classify, nothing but the prefix", 0, 1, "ERROR : ", ""},
        {"classify, no prefix", 0, 1, "%s%s%s\n", "ERROR: %s%s%s\n"},
        {"xml", 1, 0, "ERROR : a%sb & %%\n", "<kw_error> a%sb &amp; %% </kw_error>\n"},
        {"xml over classify", 1, 1, "<ERROR> - %n\n", "<kw_error> %n </kw_error>\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ftruncate(fileno(progress_log.progress_file), 0);
        rewind(progress_log.progress_file);
        progress_log.xml_mode = c.xml;
        progress_log.classify_mode = c.classify;
        EXPECT_EQ(print_error_return(c.text), -1);
        EXPECT_EQ(contents(), c.expected);
    }
    // -1 comes back even from a silenced channel or for a null text, so a caller can return the
    // result directly. last_channel_on still records that the channel is off.
    progress_log.errors_on = 0;
    EXPECT_EQ(print_error_return("hidden %s\n"), -1);
    EXPECT_EQ(print_error_return(nullptr), -1);
    EXPECT_EQ(progress_log.last_channel_on, 0);
}

// Straight into the progress file: no prefix, no channel switch, no XML element; the formatted
// count back; the text form writes a '%' as it is. Nothing without a progress file.
TEST_F(Messages, RawProgressLinesBypassTheChannels)
{
    progress_log.xml_mode = 1;
    progress_log.classify_mode = 1;
    progress_log.errors_on = progress_log.info_on = progress_log.debug_on = 0;
    // "Error: " has 7 characters, "12" 2, " at " 4, "<a&b>" 5 and the newline 1, which makes 19;
    // nothing is escaped although XML mode is on.
    EXPECT_EQ(print_progress_raw("Error: %d at <%s>\n", 12, "a&b"), 19);
    print_progress_text("100% & <done>\n");
    EXPECT_EQ(print_progress_raw("%s", ""), 0);
    EXPECT_EQ(contents(), "Error: 12 at <a&b>\n100% & <done>\n");
    close_progress_log();
    EXPECT_EQ(print_progress_raw("lost %d\n", 1), 0);
    print_progress_text("lost\n");
    progress_log.progress_file = fopen(path_.c_str(), "a");
    EXPECT_EQ(contents(), "Error: 12 at <a&b>\n100% & <done>\n");
}

TEST_F(Messages, ContinuationFollowsTheLastChannel)
{
    progress_log.xml_mode = 1;
    progress_log.section = SECTION_READ_LEG;
    print_warn_message("WARN : first line\n");
    // A continuation has no switch of its own: last_channel_on decides whether it is written, and
    // in XML it becomes a kw_blank element. A lone newline still gives an element holding two
    // spaces.
    print_message_continuation("   second %d\n", 2);
    print_message_continuation("\n");
    // After the screen channel the continuation still reaches the file.
    Stream_Capture out(1);
    print_screen_message("on screen\n");
    out.finish();
    print_message_continuation("   after the screen\n");
    // Once the debug message is suppressed, last_channel_on is 0 and the next continuation is lost
    // with it.
    progress_log.debug_on = 0;
    print_debug_message("DEBUG: hidden\n");
    print_message_continuation("   hidden too\n");
    EXPECT_EQ(contents(), "<kw_warn> first line </kw_warn>\n"
                          "<kw_blank>    second 2 </kw_blank>\n"
                          "<kw_blank>  </kw_blank>\n"
                          "<kw_blank>    after the screen </kw_blank>\n");
    expect_well_formed_fragment();
}

TEST_F(Messages, InfoThatIsOnlyAPrefixIsWrittenUnchanged)
{
    // Classify alone and XML alone differ only in the escaping. The empty info message and the
    // warning that is only its prefix write nothing, and no message here ends in a newline, so the
    // rest stands on one line.
    const struct {
        int xml, classify;
    } modes[] = {{0, 1}, {1, 0}};
    for (const auto& m : modes) {
        SCOPED_TRACE(m.xml);
        ftruncate(fileno(progress_log.progress_file), 0);
        rewind(progress_log.progress_file);
        progress_log.xml_mode = m.xml;
        progress_log.classify_mode = m.classify;
        progress_log.section = SECTION_READ_LEG;
        // An empty format through a plain pointer, which the format check does not follow.
        int (*const info_unchecked)(const char*, ...) = print_info_message;
        print_info_message("INFO : ");
        info_unchecked("");
        print_warn_message("WARN : ");
        print_info_message("<DIM_INFO> - ");
        EXPECT_EQ(contents(), m.xml ? "INFO : &lt;DIM_INFO&gt; - " : "INFO : <DIM_INFO> - ");
    }
}

TEST_F(Messages, LongMessagesAreCutToTheFormatBuffer)
{
    progress_log.xml_mode = 1;
    progress_log.debug_on = 1;
    std::string long_text(5000, 'a');
    print_error_message("ERROR : %s\n", long_text.c_str());
    std::string text = contents();
    // One place in the buffer goes to the terminating null, and the cut comes before the 8
    // characters of "ERROR : " are stripped, so 4095 - 8 = 4087 letters remain. The message's
    // newline is cut off too, but the element ends its own line.
    std::string expected_element =
        "<kw_error> " + std::string(FORMAT_BUFFER_SIZE - 1 - 8, 'a') + " </kw_error>\n";
    EXPECT_EQ(text.substr(0, expected_element.size()), expected_element);
    EXPECT_EQ(text.substr(expected_element.size()),
              "<kw_debug> message cut to 4095 characters </kw_debug>\n");
    EXPECT_EQ(progress_log.last_channel_on, 1);
}

// The note on a cut continuation goes to the debug channel; when that channel
// is off, the lines that continue the message still follow it.
TEST_F(Messages, CutContinuationKeepsTheChannelItContinues)
{
    progress_log.xml_mode = 1;
    progress_log.section = SECTION_READ_LEG;
    print_warn_message("WARN : start\n");
    // There is no prefix to strip, so FORMAT_BUFFER_SIZE - 1 letters stay. Debug is off by
    // default; if the unwritten note set last_channel_on to 0, "end" would be lost.
    std::string long_text(5000, 'b');
    print_message_continuation("%s\n", long_text.c_str());
    EXPECT_EQ(progress_log.last_channel_on, 1);
    print_message_continuation("end\n");
    EXPECT_EQ(contents(), "<kw_warn> start </kw_warn>\n<kw_blank> " +
                              std::string(FORMAT_BUFFER_SIZE - 1, 'b') +
                              " </kw_blank>\n<kw_blank> end </kw_blank>\n");
    expect_well_formed_fragment();
}

TEST_F(Messages, FeatureAuditFile)
{
    // An unset variable means that no audit is wanted: the call succeeds and leaves the file
    // pointer null.
    unsetenv("KW_FEATURE_AUDIT_FILE");
    EXPECT_EQ(open_feature_audit_file(), 0);
    EXPECT_EQ(feature_audit_file, nullptr);

    std::string audit = path_ + ".audit";
    setenv("KW_FEATURE_AUDIT_FILE", audit.c_str(), 1);
    EXPECT_EQ(open_feature_audit_file(), 0);
    ASSERT_NE(feature_audit_file, nullptr);
    fputs("record\n", feature_audit_file);
    close_feature_audit_file();
    // An existing file is opened for update, keeping what it holds.
    EXPECT_EQ(open_feature_audit_file(), 0);
    close_feature_audit_file();
    EXPECT_EQ(read_file(audit), "record\n");
    unlink(audit.c_str());

    // The folder does not exist, so the file cannot be created: -1 comes back and two error lines
    // name the problem.
    setenv("KW_FEATURE_AUDIT_FILE", "/nonexistent-folder/audit", 1);
    EXPECT_EQ(open_feature_audit_file(), -1);
    EXPECT_EQ(contents(), "ERROR : No feature audit file available\n"
                          "ERROR : Check permissions on file /nonexistent-folder/audit\n");
    // The environment belongs to the whole process, so the value would otherwise reach later
    // tests.
    unsetenv("KW_FEATURE_AUDIT_FILE");
}

} // namespace

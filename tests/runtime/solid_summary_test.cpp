// The solid processing summary: nothing without solids, CSG names cut and
// escaped, the XML form well formed.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "runtime/messages.h"
#include "runtime/solid_summary.h"
#include "tests/support/scratch_dir.h"

#if QUILLON_HAVE_EXPAT
#include <expat.h>
#endif

namespace {

// Points the shared progress_log at a temporary file for one test and puts the old file and XML
// mode back afterwards. The saved values are member initialisers, so they are read before the
// constructor body overwrites them. The destructor also empties solid_outcomes, which is global,
// so that the next test starts without solids.
struct Summary_Log {
    FILE* saved = progress_log.progress_file;
    int saved_xml = progress_log.xml_mode;
    FILE* file = std::tmpfile();
    explicit Summary_Log(int xml)
    {
        progress_log.progress_file = file;
        progress_log.info_on = 1;
        progress_log.xml_mode = xml;
    }
    ~Summary_Log()
    {
        progress_log.progress_file = saved;
        progress_log.xml_mode = saved_xml;
        std::fclose(file);
        solid_outcomes = Solid_Outcomes{};
    }
    std::string text() { return quillon_test::read_from_start(file); }
};

} // namespace

TEST(SolidSummary, CsgNamesAreCutAndEmptyOnesDashed)
{
    EXPECT_EQ(csg_summary_name(""), "-");
    EXPECT_EQ(csg_summary_name("ABCDEFGH"), "ABCDEFGH");
    EXPECT_EQ(csg_summary_name("ABCDEFGHIJ"), "ABCDEFGH.");
    Summary_Log log(0);
    print_solid_processing_summary();
    EXPECT_EQ(log.text(), ""); // no solids, no summary
    // Two records give a first row of 2, 1, 1; the 9, 2 and 3 of the second record come back in
    // order in the next row.
    solid_outcomes.bsolids = {{1, 4, 6, 0}, {0, 9, 2, 3}};
    print_solid_processing_summary();
    const std::string text = log.text();
    EXPECT_NE(text.find("|      2      |      1           |      1        |\n"), std::string::npos)
        << text;
    EXPECT_NE(text.find("|      9      |      2           |      3        |\n"), std::string::npos);
}

TEST(SolidSummary, XmlFormEscapesCsgNames)
{
    Summary_Log log(1);
    Csg_Outcome c;
    c.success = 1;
    c.gco_id = 12;
    c.name = "<A&B>";
    solid_outcomes.csgs = {c};
    // XML needs one root element, so the summary is written between these two tags.
    std::fputs("<kw_progress>\n", log.file);
    print_solid_processing_summary();
    std::fputs("</kw_progress>\n", log.file);
    const std::string text = log.text();
    EXPECT_NE(text.find("Name: \" &lt;A&amp;B&gt;     \""), std::string::npos) << text;
#if QUILLON_HAVE_EXPAT
    // The final 1 marks the text as complete, so an element left open is also an error.
    XML_Parser p = XML_ParserCreate(nullptr);
    EXPECT_EQ(XML_Parse(p, text.data(), static_cast<int>(text.size()), 1), XML_STATUS_OK) << text;
    XML_ParserFree(p);
#endif
}

// The "analyse" report: units line, bands, and a solid whose topology fails.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "gco/topology_records.h"
#include "geometry/model_analysis.h"
#include "geometry/model_analysis_report.h"
#include "runtime/messages.h"
#include "runtime/settings.h"
#include "tests/support/brep_fixtures.h"
#include "tests/support/scratch_dir.h"

using namespace brep_fixtures;

namespace {

// Sends the progress log to a temporary file for as long as the object lives. Members are
// initialised before the constructor body runs, so saved still holds the former file.
struct Captured_Info {
    FILE* saved = progress_log.progress_file;
    FILE* file = std::tmpfile();
    Captured_Info()
    {
        progress_log.progress_file = file;
        progress_log.info_on = progress_log.errors_on = 1;
    }
    ~Captured_Info()
    {
        // The log has to leave the temporary file before that is closed, or the next message would
        // go to a closed stream.
        progress_log.progress_file = saved;
        std::fclose(file);
    }
    std::string text() { return quillon_test::read_from_start(file); }
};

} // namespace

TEST(ModelAnalysis, UnitsLineNamesInchesMillimetresOrTheFactor)
{
    struct Case {
        double factor;
        const char* line;
    };
    const Case cases[] = {{25.4, "#AMSG99 Part units are in inches\n"},
                          {1.0, "#AMSG99 Part units are in mms\n"},
                          {304.8, "#AMSG99 Part unit factor is 304.800000\n"}};
    for (const Case& c : cases) {
        units_factor = c.factor;
        Captured_Info log;
        // With no entities in the block the units line is the whole report, so the text is
        // compared for equality.
        GCO_Block empty{};
        analyse_model(&empty, 0.001, -1);
        EXPECT_EQ(log.text(), c.line);
    }
    units_factor = 1.0;
}

TEST(ModelAnalysis, BandsOfAnglesAndSizes)
{
    // A value on a limit belongs to the upper band: 0.004 gives index 0, 0.005 already gives index
    // 1.
    EXPECT_EQ(angle_band(0.004), 0);
    EXPECT_EQ(angle_band(0.005), 1); // band 2
    EXPECT_EQ(angle_band(0.49), 2);
    EXPECT_EQ(angle_band(4.9), 3);
    EXPECT_EQ(size_band(0.0009, 1.0), 0);
    EXPECT_EQ(size_band(0.001, 1.0), 1);
    EXPECT_EQ(size_band(0.05, 1.0), 2);
    EXPECT_EQ(size_band(0.5, 1.0), 3);
}

TEST(ModelAnalysis, SolidFailingItsTopologyIsNotMeasuredButCounted)
{
    Brep_Model m;
    ASSERT_EQ(build_one_shell_brep({plane_face({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1, 1})}, &m),
              0);
    m.rec<GCO_Brep>(m.solid_id)->faceid[0] = m.solid_id; // a face list naming the solid itself
    Captured_Info log;
    analyse_model(&m.block, 0.01, -1);
    const std::string text = log.text();
    const std::string id = std::to_string(m.solid_id);
    // The unmeasured solid still gets both "no exceptions" lines, and only the count shows that it
    // failed. The last item is spelled std::string because a braced list in a range-for needs one
    // element type.
    for (const std::string line :
         {"#AMSG10 Solid id " + id + " : No entity size exceptions\n",
          "#AMSG12 Solid id " + id + " : No body tolerance (gap) size exceptions\n",
          std::string("#AMSG24     1 Body had topology errors\n")})
        EXPECT_NE(text.find(line), std::string::npos) << line << text;
}

TEST(ModelAnalysis, SoundSquareFaceSolidHasNoExceptions)
{
    Brep_Model m;
    ASSERT_EQ(build_one_shell_brep({plane_face({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1, 1})}, &m),
              0);
    Captured_Info log;
    analyse_model(&m.block, 0.001, m.solid_id);
    const std::string text = log.text();
    EXPECT_EQ(text.find("#AMSG0"), std::string::npos) << text;
    // The trailing blank keeps longer numbers such as #AMSG30 from matching, whereas #AMSG0
    // matches whatever follows it.
    EXPECT_EQ(text.find("#AMSG3 "), std::string::npos) << text;
}

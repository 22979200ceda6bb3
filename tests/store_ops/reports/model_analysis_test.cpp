// The "analyse" report: units line, bands, and a solid whose topology fails.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "store_ops/reports/model_analysis.h"
#include "store_ops/reports/model_analysis_report.h"
#include "gco/store/curve_records.h"
#include "gco/store/gco_header.h"
#include "gco/store/topology_records.h"
#include "runtime/messages.h"
#include "runtime/settings.h"
#include "tests/support/breps/brep_fixtures.h"
#include "tests/support/scratch_dir.h"

using namespace brep_fixtures;

namespace {

// Sends the log to a temporary file for as long as the object lives. The member initialisers run
// before the constructor body, so saved holds the former file by the time progress_file is
// replaced.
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
        // The log is pointed back before the file is closed, so progress_log never holds a closed
        // stream.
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
        // With no entities to analyse the units line is the whole report, which is why the text
        // can be compared for equality and not searched.
        GCO_Block empty{};
        analyse_model(&empty, 0.001, -1);
        EXPECT_EQ(log.text(), c.line);
    }
    // units_factor is global and other tests measure with it. The loop uses EXPECT, which does not
    // leave the test on a failure, so this reset is reached in any case.
    units_factor = 1.0;
}

TEST(ModelAnalysis, BandsOfAnglesAndSizes)
{
    // Bands count from 0 and a limit belongs to the band above it: 0.004 is still in band 0 while
    // 0.005 is already in band 1.
    EXPECT_EQ(angle_band(0.004), 0);
    EXPECT_EQ(angle_band(0.005), 1); // band 2
    EXPECT_EQ(angle_band(0.49), 2);
    EXPECT_EQ(angle_band(4.9), 3);
    EXPECT_EQ(size_band(0.0009, 1.0), 0);
    // The lower limit is inclusive here too: against a tolerance of 1.0, a size of 0.0009 falls in
    // band 0 and 0.001 in band 1.
    EXPECT_EQ(size_band(0.001, 1.0), 1);
    EXPECT_EQ(size_band(0.05, 1.0), 2);
    EXPECT_EQ(size_band(0.5, 1.0), 3);
}

TEST(ModelAnalysis, SolidFailingItsTopologyIsNotMeasuredButCounted)
{
    Brep_Model m;
    ASSERT_EQ(build_one_shell_brep({plane_face({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1, 1})}, &m),
              0);
    // The id lies inside the block but names a brep where a face is expected, so a range check
    // alone would not catch it.
    m.rec<GCO_Brep>(m.solid_id)->faceid[0] = m.solid_id; // a face list naming the solid itself
    Captured_Info log;
    analyse_model(&m.block, 0.01, -1);
    const std::string text = log.text();
    const std::string id = std::to_string(m.solid_id);
    // The solid still gets its two lines without exceptions, so only the count of topology errors
    // tells that it was not measured. The last element is wrapped in std::string because a braced
    // list in a range for needs elements of one type.
    for (const std::string& line :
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
    // A single square encloses no volume, so the solid is marked open before it is analysed as a
    // sound one.
    m.block.gco_data[m.solid_id].header->entity_type = GCO_OPEN_SOLID;
    Captured_Info log;
    analyse_model(&m.block, 0.001, m.solid_id);
    const std::string text = log.text();
    // The prefix covers the messages numbered 01 to 09, among them the sliver and small edge
    // findings 04 and 08. The trailing blank in the next pattern keeps it from matching a longer
    // number such as 30.
    EXPECT_EQ(text.find("#AMSG0"), std::string::npos) << text;
    EXPECT_EQ(text.find("#AMSG3 "), std::string::npos) << text;
    EXPECT_EQ(text.find("#AMSG24"), std::string::npos) << text; // measured, not refused
    // The checks above would also pass on an empty report; this one proves that the solid was
    // reported on.
    EXPECT_NE(text.find("No entity size exceptions"), std::string::npos) << text;
}

TEST(ModelAnalysis, ThinFaceIsASliverWithSmallEdgesAndALiftedEdgeHasAGap)
{
    Brep_Model m;
    // 1 by 0.00001: two edges far below the tolerance 0.001, a face thinner than it.
    ASSERT_EQ(
        build_one_shell_brep({plane_face({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1, 0.00001})}, &m),
        0);
    m.block.gco_data[m.solid_id].header->entity_type = GCO_OPEN_SOLID; // a face alone
    Captured_Info log;
    analyse_model(&m.block, 0.001, -1);
    const std::string text = log.text();
    // The patterns stop before the ids, so the test does not depend on the numbers the fixture
    // gives to faces and edges. They cover the findings, the exceptions of the solid and those of
    // the complete part.
    for (const char* part :
         {"#AMSG04 Face ", "#AMSG08 Small edge ", "#AMSG1  Entity size exceptions",
          "#AMSG2 Entity size exceptions for complete part"})
        EXPECT_NE(text.find(part), std::string::npos) << part << "\n" << text;
}

TEST(ModelAnalysis, EdgeLiftedOffItsFaceIsAnEdgeGap)
{
    Brep_Model m;
    ASSERT_EQ(build_one_shell_brep({plane_face({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1, 1})}, &m),
              0);
    // The face's first edge curve is lifted 0.01 above the plane along its whole length.
    const GCO_Face* f = m.rec<GCO_Face>(m.face_ids[0]);
    const GCO_Edge* e = m.rec<GCO_Edge>(f->edgeptr[0]);
    GCO_Data& curve = m.block.gco_data[e->curvid];
    // The cast below is valid only for a string curve, so the test stops here if the fixture
    // builds its edges from another kind.
    ASSERT_EQ(curve.header->entity_type, GCO_STRING);
    GCO_String* s = static_cast<GCO_String*>(curve.entity);
    // Points are stored flat as x, y, z, so 3 * i + 2 is the z of point i. The face lies at z 0,
    // which makes the gap 0.01, ten times the tolerance of 0.001 used below.
    for (int i = 0; i < s->sections[0].npts; ++i) s->sections[0].points[3 * i + 2] += 0.01;
    m.block.gco_data[m.solid_id].header->entity_type = GCO_OPEN_SOLID;
    Captured_Info log;
    analyse_model(&m.block, 0.001, -1);
    const std::string text = log.text();
    EXPECT_NE(text.find("edge to surface tol (gap) 0.01"), std::string::npos) << text;
    EXPECT_NE(text.find("#AMSG12 Body tolerance (gap) exceptions for solid id"), std::string::npos);
    EXPECT_NE(text.find("#AMSG22 Body tolerance (gap) exceptions for complete part..."),
              std::string::npos);
}

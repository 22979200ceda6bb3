// neutraltov4 on solids that are written otherwise than as one element: a
// cube split into its faces ("split_brep") and a CSG solid that is not all
// routed. What is written is counted, what is refused is said and counted.
#include <gtest/gtest.h>

#include <string>

#include "gco/store/topology_records.h"
#include "store_ops/neutral_file/neutral_writer.h"
#include "store_ops/neutral_file/writer_settings.h"
#include "tests/programs/program_runner.h"
#include "tests/support/breps/closed_breps.h"

using program_test::exists;
using program_test::run_program;
using program_test::Scratch;
using quillon_test::read_file;

namespace {

bool has(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

} // namespace

TEST(NeutraltoV4Solids, ACubeSplitIntoItsFacesIsWrittenAndCounted)
{
    Scratch s("kvn_split_brep");
    brep_fixtures::Brep_Model cube;
    ASSERT_EQ(closed_breps::build_cube(10.0, &cube), 0);
    // A closed solid: the reader takes a solid marked complete as an open one.
    static_cast<GCO_Brep*>(cube.block.gco_data[cube.solid_id].entity)->complet = 0;
    const std::string kvn = s.path("cube.kvn");
    ASSERT_EQ(put_gco(kvn.c_str(), KVN_FORM_TEXT, &cube.block, cube.block.num_ents), 0);
    struct Case {
        const char* option;  // empty: none
        const char* created; // the line of the created summary
    };
    const Case cases[] = {{"", "     Volumes   - 1\n"}, {"split_brep", "     Faces     - 6\n"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.option);
        const std::string model = s.path("cube.model");
        std::remove(model.c_str());
        std::vector<std::string> args = {kvn, model, "CUBE"};
        if (c.option[0] != '\0') args.push_back(c.option);
        const auto r = run_program(s, args, "", NEUTRALTOV4_PATH);
        EXPECT_EQ(r.code, 0) << r.screen;
        EXPECT_TRUE(has(r.screen, "CATIA file successfully created")) << r.screen;
        EXPECT_FALSE(has(r.screen, "No data written")) << r.screen;
        EXPECT_TRUE(exists(model));
        const std::string log = read_file(s.path("prog.log"));
        EXPECT_TRUE(has(log, c.created)) << log;
        EXPECT_TRUE(has(log, "KVN->CATIA returning completion code 0\n")) << log;
    }
}

// A CSG solid whose operations are not all routed (first field 3) is not
// written: said on the info channel and counted, so the run is incomplete.
TEST(NeutraltoV4Solids, ACsgSolidNotAllRoutedIsRefusedAndCounted)
{
    Scratch s("kvn_csg_refused");
    const std::string kvn = s.path("csg.kvn");
    std::FILE* f = std::fopen(kvn.c_str(), "w");
    ASSERT_NE(f, nullptr);
    std::fputs("KWC ZID ,9,2,1\n"
               "#0,7,0,2,1,0,109,0,121,121,110,10,0,1,0\n1,1,2,3\n"
               "#1,8,0,2,30,0,109,0,121,121,110,10,0,1,0\n4,1,3,0,0,0,0\n",
               f);
    std::fclose(f);
    const auto r = run_program(s, {kvn, s.path("csg.model"), "T"}, "", NEUTRALTOV4_PATH);
    EXPECT_EQ(r.code, 0) << r.screen;
    EXPECT_FALSE(has(r.screen, "successfully")) << r.screen;
    EXPECT_TRUE(has(r.screen, "Write errors found - see progress file")) << r.screen;
    EXPECT_TRUE(has(r.screen, "Incomplete CATIA file created")) << r.screen;
    const std::string log = read_file(s.path("prog.log"));
    EXPECT_TRUE(has(log, "Info - CSG solid id 1 is not all routed: not written\n")) << log;
    EXPECT_TRUE(has(log, "     Points    - 1\n")) << "the rest is written\n" << log;
}

// A face whose surface is no surface: the solid's check refuses the solid, and its other faces
// are written alone. A body and a face lost: the run fails, however much else it wrote.
TEST(NeutraltoV4Solids, AFaceTheWriterRefusesFailsTheRun)
{
    Scratch s("kvn_face_refused");
    brep_fixtures::Brep_Model cube;
    ASSERT_EQ(closed_breps::build_cube(10.0, &cube), 0);
    static_cast<GCO_Brep*>(cube.block.gco_data[cube.solid_id].entity)->complet = 0;
    cube.rec<GCO_Face>(cube.face_ids[0])->surfid = cube.face_ids[1];
    const std::string kvn = s.path("cube.kvn");
    ASSERT_EQ(put_gco(kvn.c_str(), KVN_FORM_TEXT, &cube.block, cube.block.num_ents), 0);
    const auto r = run_program(s, {kvn, s.path("cube.model"), "CUBE"}, "", NEUTRALTOV4_PATH);
    const std::string log = read_file(s.path("prog.log"));
    EXPECT_EQ(r.code, 1) << r.screen << log;
    EXPECT_TRUE(has(log, "KVN->CATIA returning completion code 1\n")) << log;
}

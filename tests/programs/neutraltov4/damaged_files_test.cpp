// neutraltov4 on neutral files that hold what the write cannot take as it
// stands: each run ends with its message and code, the rest of the model
// written, never with a fault of the program.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "tests/programs/program_runner.h"

using program_test::exists;
using program_test::run_program;
using program_test::Scratch;
using quillon_test::read_file;

namespace {

bool has(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

void write_text(const std::string& path, const char* text)
{
    std::FILE* f = std::fopen(path.c_str(), "w");
    ASSERT_NE(f, nullptr);
    std::fputs(text, f);
    std::fclose(f);
}

// The neutral writer's mark of a ditto whose detail was missing is the body
// "3,-1": the slot comes without its record. Here one is a member of detail 1
// (gco id 2), one stands alone (gco id 5); ditto 4 places detail 1.
const char* const recordless_dittos =
    "KWC ZID ,9,6,1\n"
    "#0,7,0,2,1,0,109,0,121,121,110,10,0,1,0\n1,1,2,3\n"
    "#1,8,0,2,35,0,109,0,121,121,103,10,0,1,0\n3,2,2,3\n"
    "#2,9,0,2,36,0,109,0,121,121,103,10,0,1,0\n3,-1\n"
    "#3,10,0,2,1,0,109,0,121,121,103,10,0,1,0\n1,4,5,6\n"
    "#4,11,0,2,36,0,109,0,121,121,110,10,0,1,0\n3,1,1,1,0,0,0,1,0,0,0,1,0,0,0\n"
    "#5,12,0,2,36,0,109,0,121,121,110,10,0,1,0\n3,-1\n";

} // namespace

TEST(NeutraltoV4Damaged, DittosWithoutTheirRecordAreRefusedAndTheRestWritten)
{
    Scratch s("kvn_recordless_dittos");
    const std::string kvn = s.path("dittos.kvn");
    write_text(kvn, recordless_dittos);
    for (const char* option : {"", "off_ditto", "draft", "validate"}) {
        SCOPED_TRACE(option);
        const std::string model = s.path("dittos.model");
        std::remove(model.c_str());
        std::vector<std::string> args = {kvn, model, "T"};
        if (option[0] != '\0') args.push_back(option);
        const auto r = run_program(s, args, "", NEUTRALTOV4_PATH);
        EXPECT_EQ(r.code, 0) << r.screen;
        EXPECT_TRUE(has(r.screen, "Write errors found - see progress file")) << r.screen;
        EXPECT_TRUE(has(r.screen, "Incomplete CATIA file created")) << r.screen;
        EXPECT_TRUE(exists(model));
        const std::string log = read_file(s.path("prog.log"));
        for (const char* line :
             {"Error - ditto gco id 2 has no detail record: not written\n",
              "Error - ditto gco id 5 has no detail record: not written\n", "     Points    - 2\n"})
            EXPECT_TRUE(has(log, line)) << line << log;
        EXPECT_FALSE(has(log, "Error in detail transformation")) << log;
    }
}

// Values no record holds: a NaN pole or weight, knots that go down, a
// visibility row whose letter says texts. The read refuses each with its
// messages and the run ends as a failed read, with nothing written.
TEST(NeutraltoV4Damaged, ValuesNoRecordHoldsEndTheReadWithItsError)
{
    Scratch s("kvn_refused_values");
    const std::string head = "KWC ZID ,9,1,1\n#0,8,0,2,6,0,109,0,121,121,110,10,0,1,0\n1,110,3,4,";
    const std::string tail = ",0,0,0,1,0,1,0,0,0,0,0,1,0,0,0,0,0,0,0,0\n";
    struct Case {
        std::string file;
        std::string message; // on the error channel
    };
    const Case cases[] = {
        {head + "0,0,0,1,1,nan,0,1,2,1,0,1,3,0,0,1,0,0,0,1,1" + tail,
         "Error in creation of pcurve object\n"},
        {head + "0,0,0,1,1,1,0,nan,2,1,0,1,3,0,0,1,0,0,0,1,1" + tail,
         "Error in creation of pcurve object\n"},
        {head + "0,0,0,1,1,1,0,1,2,1,0,1,3,0,0,1,0,0,0,1,0" + tail,
         "Error in creation of pcurve object\n"},
        {"KWC ZID ,9,1,1\n#0,0,0,2,1,0,109,0,121,121,110,10,0,1,1,107,2,12,ENT VIS ATTR,116,8,\n"
         "0,-1,0.5,3,0.25,1,2,3\n1,0,0,0\n",
         "Error in reading model"},
    };
    const std::string kvn = s.path("refused.kvn");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        write_text(kvn, c.file.c_str());
        const std::string model = s.path("refused.model");
        const auto r = run_program(s, {kvn, model, "T"}, "", NEUTRALTOV4_PATH);
        EXPECT_EQ(r.code, 1) << r.screen;
        EXPECT_TRUE(has(r.screen, "Error in reading model")) << r.screen;
        EXPECT_FALSE(exists(model));
        EXPECT_TRUE(has(read_file(s.path("prog.log")), c.message));
    }
}

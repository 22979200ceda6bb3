// The JT output: the neutral file's name beside the part name and its exclusive creation, the
// script's location, argument vector and exit code, the copy of its progress file, and the
// neutral file's deletion, through a script of the test's own.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include "gco/store/topology_records.h"
#include "geometry/face_prep/facet_settings.h"
#include "nx/write/bodies/jt_output.h"
#include "runtime/files.h"
#include "tests/nx/write/bodies/converter_test_support.h"
#include "tests/support/breps/closed_breps.h"

namespace {

using converter_test::Converter_Test;
using converter_test::lines_of;
using converter_test::read_text;
using converter_test::write_text;
using driver_test::has;

class Jt_Output_Test : public Converter_Test {
protected:
    void SetUp() override
    {
        Converter_Test::SetUp();
        setenv("KW_INST", dir_.c_str(), 1);
        read_converter_environment();
        add_point(1, 2, 3);
        add_point(4, 5, 6);
    }

    std::string script_path() const { return bin_ + "/kvn_jt.cmd"; }

    // The script: its arguments into args.log, the neutral file's size into seen.log, the progress
    // text into the progress file it is handed ($7), and the exit code.
    void fake_script(int exit_code, const std::string& progress)
    {
        write_text(path("progress.fixture"), progress);
        script(script_path(), "printf '%s\\n' \"$0\" \"$@\" > '" + path("args.log") +
                                  "'\nwc -c < \"$1\" > '" + path("seen.log") + "'\ncat '" +
                                  path("progress.fixture") + "' > \"$7\"\nexit " +
                                  std::to_string(exit_code) + "\n");
    }

    int write(const std::string& part, std::string* text)
    {
        int r = 0;
        *text = messages([&] { r = write_gco_for_jt(part.c_str(), &block_); });
        return r;
    }
};

TEST_F(Jt_Output_Test, WingPrtIsWrittenAsWingKvnAndConvertedToWingJt)
{
    fake_script(0, "INFO : KVN->JT conversion\n");
    std::string text;
    EXPECT_EQ(write(path("wing.prt"), &text), 0) << text;
    EXPECT_EQ(run_status.write_status, 0);
    EXPECT_EQ(lines_of(read_text(path("args.log"))),
              (std::vector<std::string>{script_path(), path("wing.kvn"), "-o", path("wing.jt"),
                                        "-z", path("etc/meshcfgNX.config"), "progress_file",
                                        path("run.lai"), "tess_output", "quiet"}));
    EXPECT_GT(std::stoi(read_text(path("seen.log"))), 0); // the neutral file was there, written
    EXPECT_FALSE(file_exists(path("wing.kvn").c_str()));  // and is gone
    EXPECT_TRUE(
        has(text, "INFO : Setting kvn_jt script location to : " + bin_ + " (from KW_INST) \n"));
    EXPECT_TRUE(has(text, "INFO : Setting kvn_jt config file location to : " + path("etc") +
                              " (from KW_INST) \n"));
    EXPECT_TRUE(has(text, "INFO : Progress file for KVN->JT converter assumed to be " +
                              path("run.lai") + "\n"));
    EXPECT_TRUE(has(text, "INFO : Invoking KVN->JT converter with the command : \"" +
                              script_path() + "\" \"" + path("wing.kvn") + "\" -o \"" +
                              path("wing.jt") + "\" -z \"" + path("etc/meshcfgNX.config") +
                              "\" progress_file \"" + path("run.lai") + "\" tess_output quiet\n"))
        << text;
    EXPECT_TRUE(has(text, "INFO : KVN->JT conversion\n"));
}

TEST_F(Jt_Output_Test, AnExistingKvnFileIsLeftAloneAndBothTakenIsAnError)
{
    fake_script(0, "");
    write_text(path("wing.kvn"), "someone else's\n");
    std::string text;
    EXPECT_EQ(write(path("wing.prt"), &text), 0);
    EXPECT_EQ(lines_of(read_text(path("args.log"))).at(1), path("wing_jjtt.kvn"));
    EXPECT_EQ(read_text(path("wing.kvn")), "someone else's\n");
    EXPECT_FALSE(file_exists(path("wing_jjtt.kvn").c_str()));

    // A name taken by a link to nowhere counts as taken: the link is never followed.
    ASSERT_EQ(symlink(path("nowhere").c_str(), path("wing_jjtt.kvn").c_str()), 0);
    unlink(path("args.log").c_str());
    EXPECT_EQ(write(path("wing.prt"), &text), -1);
    EXPECT_EQ(text, "ERROR : Temporary ZID file " + path("wing_jjtt.kvn") + " already exists \n");
    EXPECT_EQ(run_status.write_status, 1);
    EXPECT_FALSE(file_exists(path("args.log").c_str()));
    EXPECT_FALSE(file_exists(path("nowhere").c_str()));
    EXPECT_EQ(read_text(path("wing.kvn")), "someone else's\n");
}

TEST_F(Jt_Output_Test, RetainGcoKeepsTheNeutralFile)
{
    fake_script(0, "");
    setenv("KWC_RETAIN_GCO", "1", 1);
    read_converter_environment();
    std::string text;
    EXPECT_EQ(write(path("part"), &text), 0); // a name without ".prt" is the base itself
    EXPECT_TRUE(file_exists(path("part.kvn").c_str()));
    EXPECT_EQ(lines_of(read_text(path("args.log"))).at(3), path("part.jt"));
}

TEST_F(Jt_Output_Test, DebugAndASolidFacetToleranceEndTheCommand)
{
    fake_script(0, "");
    surf_facet_tol = 0.5;
    progress_log.debug_on = 1;
    std::string text;
    EXPECT_EQ(write(path("wing.prt"), &text), 0);
    progress_log.debug_on = 0;
    const std::vector<std::string> a = lines_of(read_text(path("args.log")));
    ASSERT_EQ(a.size(), 13u);
    EXPECT_EQ(std::vector<std::string>(a.begin() + 10, a.end()),
              (std::vector<std::string>{"sol_tol", "0.500000", "debug"}));
}

TEST_F(Jt_Output_Test, TheScriptsReadLinesAreSuppressedAndTheRestCopied)
{
    fake_script(0, "INFO : KVN->JT conversion of wing.kvn\n"
                   "gco id 0 - point entity read\n"
                   "gco id 1 - point entity read\n"
                   "gco id 2 - point entity read\n"
                   "INFO : JT file created - wing.jt : 1 facet models, 12 facets\n"
                   "gco id 7 after the summary\n");
    std::string text;
    EXPECT_EQ(write(path("wing.prt"), &text), 0);
    EXPECT_TRUE(has(text, "INFO : KVN->JT conversion of wing.kvn\n"
                          "INFO : ........... 3 ZID Read messages have been suppressed \n"
                          "INFO : JT file created - wing.jt : 1 facet models, 12 facets\n"
                          "gco id 7 after the summary\n"))
        << text;
}

TEST_F(Jt_Output_Test, AFailingScriptSetsTheWriteStatusAndTheNeutralFileGoes)
{
    fake_script(3, "");
    std::string text;
    EXPECT_EQ(write(path("wing.prt"), &text), -1);
    EXPECT_EQ(run_status.write_status, 1);
    EXPECT_FALSE(file_exists(path("wing.kvn").c_str()));
}

TEST_F(Jt_Output_Test, AMissingScriptIsNamed)
{
    std::string text;
    EXPECT_EQ(write(path("wing.prt"), &text), -1);
    EXPECT_TRUE(
        has(text, "ERROR : KVN->JT Script (" + script_path() +
                      ") not found \n"
                      "ERROR : The environment variable KW_INST needs setting to the location \n"
                      "ERROR : of the Brazelin Converter Installation \n"))
        << text;
    EXPECT_EQ(run_status.write_status, 1);
    EXPECT_FALSE(file_exists(path("wing.kvn").c_str()));

    unsetenv("KW_INST");
    read_converter_environment();
    EXPECT_EQ(write(path("wing.prt"), &text), -1);
    EXPECT_TRUE(has(text, "WARNING : KW_INST is NOT set \n"
                          "WARNING : Setting kvn_jt script location to : /opt/quillon/bin \n"
                          "WARNING : Setting kvn_jt config file location to : /opt/quillon/etc \n"
                          "ERROR : KVN->JT Script (/opt/quillon/bin/kvn_jt.cmd) not found \n"))
        << text;
}

TEST_F(Jt_Output_Test, AScriptThatCannotBeStartedOrWritesNoProgressIsAFailure)
{
    fake_script(0, "");
    ASSERT_EQ(chmod(script_path().c_str(), 0644), 0);
    std::string text;
    EXPECT_EQ(write(path("wing.prt"), &text), -1);
    EXPECT_TRUE(has(text, "ERROR : KVN->JT converter cannot be invoked - system error\n"
                          "ERROR : This is usually caused by lack of processes "
                          "ERROR : - try closing some processes and resubmit job.\n"))
        << text;
    EXPECT_EQ(run_status.write_status, 1);

    run_status.write_status = 0;
    script(script_path(), "exit 0\n");
    EXPECT_EQ(write(path("wing.prt"), &text), 0);
    EXPECT_TRUE(has(text, "ERROR : opening KVN->JT progress file \n"));
    EXPECT_EQ(run_status.write_status, 1);
}

TEST_F(Jt_Output_Test, AnEarlierRunsProgressFileIsNeverCopied)
{
    write_text(path("run.lai"), "INFO : stale line of an earlier run\n");
    script(script_path(), "exit 0\n");
    std::string text;
    write(path("wing.prt"), &text);
    EXPECT_FALSE(has(text, "stale line"));
}

} // namespace

namespace {

TEST_F(Jt_Output_Test, TheScriptsDoubleWritesTheJtFileOfACube)
{
    closed_breps::Brep_Model cube;
    ASSERT_EQ(closed_breps::build_cube(10.0, &cube), 0);
    cube.rec<GCO_Brep>(cube.solid_id)->complet = 0;
    ASSERT_EQ(symlink(QUILLON_BINARY_DIR "/tools/doubles/kvn_jt.cmd", script_path().c_str()), 0);
    std::string text;
    int r = 0;
    text = messages([&] { r = write_gco_for_jt(path("wing.prt").c_str(), &cube.block); });
    EXPECT_EQ(r, 0) << text;
    EXPECT_EQ(run_status.write_status, 0);
    EXPECT_TRUE(file_exists(path("wing.jt").c_str()));
    EXPECT_FALSE(file_exists(path("wing.kvn").c_str()));
    EXPECT_TRUE(has(text, "INFO : JT file created - " + path("wing.jt") + " : 1 facet models"))
        << text;
    EXPECT_TRUE(has(text, "ZID Read messages have been suppressed \n"));
    EXPECT_FALSE(has(text, "gco id 0"));
}

} // namespace

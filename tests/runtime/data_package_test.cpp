#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/windows/fs.h"
#include "runtime/data_package.h"
#include "runtime/messages.h"
#include "runtime/settings.h"
#include "tests/support/scratch_dir.h"

namespace {

using quillon_test::read_all;
using quillon_test::write_file;

const char* const VARIABLES[] = {"KW_INTERNAL_SERVER_URL",
                                 "KW_INTERNAL_USER_EMAIL",
                                 "KW_INTERNAL_USER_PASSWORD",
                                 "KW_INTERNAL_LOG_DIR",
                                 "KW_INTERNAL_PROJECT_NAME",
                                 "KW_INTERNAL_PROJECT_ID",
                                 "KW_INTERNAL_CONFIG_NAME",
                                 "KW_INTERNAL_ONLY_TOP_LEVEL",
                                 "KW_INTERNAL_OUTPUT_FORMATS",
                                 "KW_WQX_ServerUrl",
                                 "KW_WQX_Folder",
                                 "KW_WQX_KEEP",
                                 "KW_IGNORE_DR_COPY_ERRORS",
                                 "KW_INST",
                                 "QTEST_REC",
                                 "QTEST_CREATE_CODE",
                                 "QTEST_NO_PACKAGE"};

// A scratch installation whose bin/Corvalink.exe is a script of ours: it records
// its arguments per verb, makes the package file unless told not to, exits with
// the code QTEST_CREATE_CODE, and records the password line it reads.
struct Package_Fixture : ::testing::Test {
    std::string root, inst, src, out, rec, log;
    Loaded_Part parts[3] = {};

    void SetUp() override
    {
        for (const char* v : VARIABLES) unsetenv(v);
        char pattern[] = "/tmp/quillon_wqxXXXXXX";
        root = mkdtemp(pattern);
        inst = root + "/inst/";
        src = root + "/data/asm";
        out = root + "/out";
        rec = root + "/rec";
        log = root + "/progress.log";
        mkdir((root + "/inst").c_str(), 0777);
        mkdir((root + "/inst/bin").c_str(), 0777);
        mkdir((root + "/data").c_str(), 0777);
        mkdir(src.c_str(), 0777);
        std::string tool = inst + "bin/Corvalink.exe";
        write_file(tool,
                   "#!/bin/sh\n"
                   "out=\"$QTEST_REC.$1\"\n"
                   "for a in \"$@\"; do printf '[%s]\\n' \"$a\" >> \"$out.tmp\"; done\n"
                   "if [ \"$1\" = createwqx ]; then\n"
                   "  [ -z \"$QTEST_NO_PACKAGE\" ] && : > \"$2\"\n"
                   "  mv \"$out.tmp\" \"$out\"; exit ${QTEST_CREATE_CODE:-0}\n"
                   "fi\n"
                   "if [ \"$5\" = - ]; then read pw; printf '<%s>\\n' \"$pw\" >> \"$out.tmp\"; fi\n"
                   "env | grep KW_INTERNAL >> \"$out.tmp\"\n"
                   "mv \"$out.tmp\" \"$out\"\n");
        chmod(tool.c_str(), 0755);
        setenv("KW_INST", inst.c_str(), 1);
        setenv("QTEST_REC", rec.c_str(), 1);
        write_file(src + "/top.prt", "top");
        write_file(src + "/a.prt", "a");
        write_file(src + "/b.prt", "b");
        parts[0] = {strdup((src + "/a.prt").c_str()), 1, 101, &parts[1]};
        parts[1] = {strdup((src + "/missing.prt").c_str()), 2, 102, &parts[2]};
        parts[2] = {strdup((src + "/top.prt").c_str()), 0, 100, nullptr};
        loaded_part_list = &parts[0];
        reset_progress_log_switches();
        progress_log.screen_on = 0;
        progress_log.debug_on = 1;
        progress_log.progress_file = fopen(log.c_str(), "w");
        run_status.read_status = 0;
    }
    void TearDown() override
    {
        loaded_part_list = nullptr;
        for (Loaded_Part& p : parts) free(p.path);
        fclose(progress_log.progress_file);
        progress_log.progress_file = nullptr;
        reset_progress_log_switches();
        run_status.read_status = 0;
        platform_remove_tree(root.c_str());
        for (const char* v : VARIABLES) unsetenv(v);
    }
    std::string logged()
    {
        fflush(progress_log.progress_file);
        return read_all(log);
    }
    std::string wait_for(const std::string& path)
    {
        for (int i = 0; i < 1000 && access(path.c_str(), F_OK) != 0; ++i) usleep(10000);
        return read_all(path);
    }
};

} // namespace

TEST_F(Package_Fixture, NamesOfPackageAndFolders)
{
    Wqx_Copy_Job job = {};
    int result = 9;
    ASSERT_EQ(
        prepare_wqx_directories((src + "/top.prt").c_str(), (out + "/").c_str(), &job, &result), 0);
    EXPECT_EQ(result, 0);
    EXPECT_STREQ(job.input_dir, src.c_str());
    EXPECT_STREQ(job.output_dir, out.c_str());
    std::string files_dir = job.files_dir;
    EXPECT_EQ(files_dir.substr(0, out.size() + 7), out + "/files_");
    EXPECT_GT(atol(files_dir.c_str() + out.size() + 7), 1600000000L); // a time stamp in seconds
    int copied = 0, failed = 0;
    EXPECT_EQ(copy_wqx_files((src + "/top.prt").c_str(), &job, 0, &copied, &failed), 0);
    EXPECT_EQ(copied, 1);
    EXPECT_EQ(failed, 1);
    EXPECT_STREQ(job.wqx_name, "top_prt.wqx");
    EXPECT_EQ(std::string(job.root_copy), files_dir + "/top.prt");
    ASSERT_EQ(job.copied_count, 2);
    EXPECT_EQ(std::string(job.copied_files[1]), job.root_copy); // the top-level part's copy last
    free_wqx_job(&job);

    EXPECT_EQ(prepare_wqx_directories((src + "/top.prt").c_str(), src.c_str(), &job, &result), 1);
    EXPECT_EQ(result, -1);
    free_wqx_job(&job);
    EXPECT_NE(logged().find("     : Input directory is same as output directory - Can't copy files "
                            "to same location\n"),
              std::string::npos);
    EXPECT_EQ(make_wqx_package((src + "/top.prt").c_str(), src.c_str()), -1);
}

TEST_F(Package_Fixture, UploadCarriesEachValueAndHidesThePassword)
{
    parts[1].next = nullptr; // only a.prt besides the top-level part
    parts[0].next = &parts[2];
    setenv("KW_INTERNAL_SERVER_URL", "https://pipe.example/x y", 1);
    setenv("KW_INTERNAL_USER_EMAIL", "me@example.com", 1);
    setenv("KW_INTERNAL_USER_PASSWORD", "p\"w d;$(rm)", 1);
    setenv("KW_INTERNAL_PROJECT_NAME", "Design Office", 1);
    setenv("KW_INTERNAL_PROJECT_ID", "42", 1);
    setenv("KW_INTERNAL_CONFIG_NAME", "cfg 1", 1);
    setenv("KW_INTERNAL_OUTPUT_FORMATS", "a;;b", 1);
    ASSERT_EQ(make_wqx_package((src + "/top.prt").c_str(), out.c_str()), 0);

    std::string create = read_all(rec + ".createwqx");
    std::string package = out + "/top_prt.wqx";
    EXPECT_EQ(
        create.substr(0, create.find("[rootfile]")),
        "[createwqx]\n[" + package + "]\n[" +
            create.substr(create.find("[" + out + "/files_") + 1,
                          create.find("]\n[rootfile]") - create.find("[" + out + "/files_") - 1) +
            "]\n");
    EXPECT_NE(create.find("[deleterootfolder]\n[deleterootfile]\n"), std::string::npos);

    std::string upload = wait_for(rec + ".uploadwqx");
    EXPECT_EQ(upload,
              "[uploadwqx]\n[" + package +
                  "]\n[https://pipe.example/x y]\n[me@example.com]\n[-]\n[Project42]\n[deletewqx]\n"
                  "[/Config]\n[cfg 1]\n[/Output]\n[a]\n[/Output]\n[b]\n<p\"w d;$(rm)>\n");
    // The password is not inherited through the environment either.
    EXPECT_EQ(upload.find("KW_INTERNAL"), std::string::npos);
    EXPECT_EQ(getenv("KW_INTERNAL_USER_PASSWORD"), nullptr);

    std::string text = logged();
    EXPECT_NE(text.find("INFO : Uploading WQX - User ID + Password supplied\n"), std::string::npos);
    EXPECT_NE(text.find("     : me@example.com\n     : ******\n     : Project42\n"),
              std::string::npos);
    EXPECT_EQ(text.find("p\"w d"), std::string::npos);
    // The copies were deleted once the package existed.
    EXPECT_NE(text.find("INFO : deleting '"), std::string::npos);
}

TEST_F(Package_Fixture, FailureCodes)
{
    loaded_part_list = nullptr;
    setenv("KW_WQX_ServerUrl", "srv", 1);
    std::string top = src + "/top.prt";

    setenv("KW_INST", (root + "/nowhere/").c_str(), 1);
    EXPECT_EQ(make_wqx_package(top.c_str(), out.c_str()), -2);
    unsetenv("KW_INST");
    EXPECT_EQ(make_wqx_package(top.c_str(), out.c_str()), -2);
    setenv("KW_INST", inst.c_str(), 1);

    setenv("QTEST_NO_PACKAGE", "1", 1);
    setenv("QTEST_CREATE_CODE", "1", 1);
    EXPECT_EQ(make_wqx_package(top.c_str(), out.c_str()), -3);
    unsetenv("QTEST_NO_PACKAGE");
    // A failing exit code with the package present: the step goes on.
    unsetenv("KW_WQX_ServerUrl");
    EXPECT_EQ(make_wqx_package(top.c_str(), out.c_str()), -4);
    EXPECT_NE(
        logged().find("INFO : Error from 'createwqx' process, but WQX file created - continue\n"),
        std::string::npos);
    EXPECT_NE(logged().find("<ERROR> - Env 'KW_WQX_ServerUrl' not set\n"), std::string::npos);

    // A top-level part that cannot be copied is an error, and no tool runs.
    unlink((rec + ".createwqx").c_str());
    EXPECT_EQ(make_wqx_package((src + "/absent.prt").c_str(), out.c_str()), 1);
    EXPECT_EQ(access((rec + ".createwqx").c_str(), F_OK), -1);
}

TEST_F(Package_Fixture, CopyFailuresOfOtherParts)
{
    setenv("KW_WQX_ServerUrl", "srv", 1);
    setenv("KW_WQX_KEEP", "1", 1);
    std::string top = src + "/top.prt";
    // One of three parts fails: without KW_IGNORE_DR_COPY_ERRORS the step goes on.
    EXPECT_EQ(make_wqx_package(top.c_str(), out.c_str()), 0);
    EXPECT_EQ(run_status.read_status, 1);
    std::string upload = wait_for(rec + ".uploadwqx");
    EXPECT_EQ(upload, "[uploadwqx]\n[" + out + "/top_prt.wqx]\n[srv]\n[Self]\n");
    EXPECT_NE(logged().find("INFO : Uploading WQX - Using Windows Credentials\n"),
              std::string::npos);

    run_status.read_status = 0;
    setenv("KW_IGNORE_DR_COPY_ERRORS", "1", 1);
    // Each run gets an output folder of its own, so its files folder is fresh
    // even within the same second of the time stamp.
    EXPECT_EQ(make_wqx_package(top.c_str(), (out + "2").c_str()), 1);
    EXPECT_NE(logged().find("ERROR: copy errors, upload aborted\n"), std::string::npos);
    EXPECT_EQ(run_status.read_status, 0);

    // Only the top-level part: nothing else is tried.
    unsetenv("KW_IGNORE_DR_COPY_ERRORS");
    setenv("KW_INTERNAL_ONLY_TOP_LEVEL", "1", 1);
    unlink((rec + ".uploadwqx").c_str());
    std::string before = logged();
    EXPECT_EQ(make_wqx_package(top.c_str(), (out + "3").c_str()), 0);
    EXPECT_EQ(logged().find("Part name '", before.size()), std::string::npos);
    EXPECT_EQ(logged().find("INFO : Failed to Copy", before.size()), std::string::npos);
    EXPECT_EQ(wait_for(rec + ".uploadwqx"),
              "[uploadwqx]\n[" + out + "3/top_prt.wqx]\n[srv]\n[Self]\n");
}

// The seventh argument of a user-and-password upload: the project when it is
// "Common" or "Self", "Project" + the id for any other project, else the folder.
TEST_F(Package_Fixture, ProjectArgumentOfAnUpload)
{
    loaded_part_list = nullptr;
    setenv("KW_WQX_KEEP", "1", 1);
    setenv("KW_WQX_Folder", "Team Folder", 1);
    struct Case {
        const char* project;
        const char* expected;
    } cases[] = {
        {"Common", "[Common]"}, {"Self", "[Self]"}, {"Shop", "[Project7]"}, {"", "[Team Folder]"}};
    int run = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.project);
        setenv("KW_INTERNAL_SERVER_URL", "srv", 1);
        setenv("KW_INTERNAL_USER_EMAIL", "me", 1);
        setenv("KW_INTERNAL_USER_PASSWORD", "pw", 1);
        setenv("KW_INTERNAL_PROJECT_NAME", c.project, 1);
        setenv("KW_INTERNAL_PROJECT_ID", "7", 1);
        std::string folder = out + std::to_string(++run);
        unlink((rec + ".uploadwqx").c_str());
        ASSERT_EQ(make_wqx_package((src + "/top.prt").c_str(), folder.c_str()), 0);
        EXPECT_EQ(wait_for(rec + ".uploadwqx"), "[uploadwqx]\n[" + folder +
                                                    "/top_prt.wqx]\n[srv]\n[me]\n[-]\n" +
                                                    c.expected + "\n<pw>\n");
    }
}

TEST_F(Package_Fixture, UnusableInputsAndAMissingPackage)
{
    std::string top = src + "/top.prt";
    EXPECT_EQ(make_wqx_package("", out.c_str()), -1);
    EXPECT_EQ(make_wqx_package(nullptr, out.c_str()), -1);
    EXPECT_EQ(make_wqx_package(top.c_str(), ""), -1);
    EXPECT_EQ(make_wqx_package(top.c_str(), nullptr), -1);
    std::string text = logged();
    EXPECT_NE(text.find("INFO : Invalid top level part '' - no files copied\n"), std::string::npos);
    EXPECT_NE(text.find("INFO : Output file name not given - no files copied\n"),
              std::string::npos);

    // The tool reports success but leaves no package: nothing is uploaded.
    loaded_part_list = nullptr;
    setenv("KW_WQX_ServerUrl", "srv", 1);
    setenv("QTEST_NO_PACKAGE", "1", 1);
    EXPECT_EQ(make_wqx_package(top.c_str(), out.c_str()), -3);
    EXPECT_NE(logged().find("<ERROR> - uploadWQX file '\"" + out + "/top_prt.wqx\"' not created\n"),
              std::string::npos);
    EXPECT_EQ(access((rec + ".uploadwqx").c_str(), F_OK), -1);
}

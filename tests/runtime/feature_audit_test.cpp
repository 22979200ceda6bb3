#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

#include "runtime/feature_audit.h"
#include "runtime/messages.h"
#include "tests/support/scratch_dir.h"

namespace {

using quillon_test::read_all;

struct Audit_Fixture : ::testing::Test {
    char path[64] = "/tmp/quillon_auditXXXXXX";
    void SetUp() override
    {
        close(mkstemp(path));
        unlink(path);
        setenv("KW_FEATURE_AUDIT_FILE", path, 1);
    }
    void TearDown() override
    {
        close_feature_audit_file();
        unsetenv("KW_FEATURE_AUDIT_FILE");
        unlink(path);
    }
    // Each leg opens and closes the file, as the reader and writer drivers do.
    void reopen()
    {
        close_feature_audit_file();
        ASSERT_EQ(open_feature_audit_file(), 0);
    }
};

const std::string BLANKS(255, ' ');

} // namespace

TEST_F(Audit_Fixture, ReaderThenWriterCompletesInPlace)
{
    reopen();
    EXPECT_EQ(write_body_record(0, "/models/a/engine.model", 12, 3, 5, 4, 1, 0, 0), 0);
    EXPECT_EQ(write_body_record(1, "c:\\m\\engine.model", 13, 1, 2, 2, 0, 0, 0), 0);
    reopen();
    std::string before = read_all(path);
    std::string open_line = "#BODY_RECORD engine.model,12,3,5,4,1,0,0#" + BLANKS + "\n";
    std::string closed_line = "engine.model,13,1,2,2,0,0,0,0,1,NA,NA,NA" + BLANKS + "\n";
    ASSERT_EQ(before, open_line + closed_line);

    EXPECT_EQ(complete_body_record("/other/dir/engine.model", 12, 10, 3, 1, 0.5, 1.25, -0.125), 0);
    std::string after = read_all(path);
    std::string completed = "engine.model,12,13,5,4,1,0,0,3,1,0.5000 ,1.2500 ,-0.1250";
    ASSERT_EQ(after.size(), before.size());
    EXPECT_EQ(after.substr(0, open_line.size()),
              completed + std::string(open_line.size() - 1 - completed.size(), ' ') + "\n");
    EXPECT_EQ(after.substr(open_line.size()), closed_line); // the next line has not moved

    // The closed record and the completed one are never matched again.
    EXPECT_EQ(complete_body_record("engine.model", 13, 1, 0, 0, 1, 1, 1), -1);
    EXPECT_EQ(complete_body_record("engine.model", 12, 1, 0, 0, 1, 1, 1), -1);
    EXPECT_EQ(read_all(path), after);
}

// A file the run itself created: the record written in this run is completed
// in place, as one of an earlier run would be, and later records still append.
TEST_F(Audit_Fixture, RecordOfTheSameRunIsCompletedInPlace)
{
    reopen();
    ASSERT_EQ(write_body_record(0, "gear.model", 3, 2, 1, 1, 1, 1, 1), 0);
    ASSERT_EQ(write_body_record(0, "gear.model", 4, 2, 1, 1, 1, 1, 1), 0);
    std::string open_3 = "#BODY_RECORD gear.model,3,2,1,1,1,1,1#" + BLANKS + "\n";
    std::string open_4 = "#BODY_RECORD gear.model,4,2,1,1,1,1,1#" + BLANKS + "\n";
    EXPECT_EQ(complete_body_record("gear.model", 4, 5, 6, 7, -1, 0, 0), 0);
    ASSERT_EQ(write_body_record(1, "gear.model", 5, 1, 0, 0, 0, 0, 0), 0);
    close_feature_audit_file();

    std::string completed = "gear.model,4,7,1,1,1,1,1,6,7,NA,NA,NA";
    std::string closed_5 = "gear.model,5,1,0,0,0,0,0,0,1,NA,NA,NA" + BLANKS + "\n";
    EXPECT_EQ(read_all(path), open_3 + completed +
                                  std::string(open_4.size() - 1 - completed.size(), ' ') + "\n" +
                                  closed_5);
}

// Nothing rewritten is a failure, never a success.
TEST_F(Audit_Fixture, CompletionThatRewritesNothingFails)
{
    EXPECT_EQ(complete_body_record("a.model", 1, 0, 0, 0, -1, 0, 0), -1); // no file open
    reopen();
    write_body_record(0, "a.model", 1, 1, 0, 0, 0, 0, 0);
    write_body_record(1, "a.model", 2, 1, 0, 0, 0, 0, 0);
    fflush(feature_audit_file); // appending flushes nothing of its own
    std::string before = read_all(path);
    struct Case {
        const char* what;
        const char* name;
        int body_id;
    } cases[] = {
        {"no record of the id", "a.model", 9},
        {"a closed record", "a.model", 2},
        {"the id under another model", "b.model", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(complete_body_record(c.name, c.body_id, 0, 0, 0, -1, 0, 0), -1);
    }
    EXPECT_EQ(read_all(path), before);
}

TEST_F(Audit_Fixture, SameBodyIdOfAnotherModelIsNotTouched)
{
    reopen();
    write_body_record(0, "pump.model", 7, 1, 0, 0, 0, 0, 0);
    write_body_record(0, "valve.model", 7, 2, 0, 0, 0, 0, 0);
    write_body_record(0, "valve.model", 7, 4, 0, 0, 0, 0, 0);
    reopen();
    EXPECT_EQ(complete_body_record("valve.model", 7, 1, 9, 9, -1, 0, 0), 0);
    EXPECT_EQ(complete_body_record("valve.model", 7, 1, 8, 8, -1, 0, 0), 0);
    std::string text = read_all(path);
    size_t line = BLANKS.size() + std::string("#BODY_RECORD pump.model,7,1,0,0,0,0,0#\n").size();
    EXPECT_EQ(text.substr(0, 38), "#BODY_RECORD pump.model,7,1,0,0,0,0,0#");
    EXPECT_EQ(text.substr(line, 39), "valve.model,7,3,0,0,0,0,0,9,9,NA,NA,NA ");
    EXPECT_EQ(text.substr(line + line + 1, 39), "valve.model,7,5,0,0,0,0,0,8,8,NA,NA,NA ");
}

TEST_F(Audit_Fixture, CrlfLinesKeepTheirEndAndOverlongCompletionIsRefused)
{
    std::string open_line = "#BODY_RECORD m.model,4,1,0,0,0,0,0#" + BLANKS + "\r\n";
    std::string tight = "#BODY_RECORD m.model,5,1,0,0,0,0,0#\n";
    FILE* f = fopen(path, "wb");
    fputs((open_line + tight).c_str(), f);
    fclose(f);
    reopen();
    EXPECT_EQ(complete_body_record("m.model", 4, 0, 1, 2, -1, 0, 0), 0);
    EXPECT_EQ(complete_body_record("m.model", 5, 0, 1, 2, 0.5, 0, 0), -1); // no room reserved
    std::string text = read_all(path);
    EXPECT_EQ(text.size(), open_line.size() + tight.size());
    EXPECT_EQ(text.substr(open_line.size() - 2, 2), "\r\n");
    EXPECT_EQ(text.substr(0, 27), "m.model,4,1,0,0,0,0,0,1,2,N");
    EXPECT_EQ(text.substr(open_line.size()), tight); // the following line is intact
}

TEST_F(Audit_Fixture, HugeWriterValueIsRefusedNotCut)
{
    reopen();
    write_body_record(0, "big.model", 1, 1, 0, 0, 0, 0, 0);
    reopen();
    std::string before = read_all(path);
    // 1e300 prints with 301 digits: more than the 255 blanks reserved.
    EXPECT_EQ(complete_body_record("big.model", 1, 0, 1, 1, 1e300, 0, 0), -1);
    EXPECT_EQ(read_all(path), before);
    // The record is still open and completes with ordinary values.
    EXPECT_EQ(complete_body_record("big.model", 1, 0, 1, 1, 2, 0, 0), 0);
    EXPECT_EQ(read_all(path).substr(0, 45), "big.model,1,1,0,0,0,0,0,1,1,2.0000 ,0.0000 ,0");
}

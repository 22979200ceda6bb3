// The writer's driver as this build has it: it writes no part, and says so.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <sys/stat.h>

#include "gco/store/gco_block.h"
#include "nx/write/driver/nx_write_driver.h"
#include "runtime/messages.h"
#include "runtime/settings.h"

namespace {

std::string read_back(std::FILE* f)
{
    std::string text;
    std::rewind(f);
    for (int c; (c = std::fgetc(f)) != EOF;) text += static_cast<char>(c);
    return text;
}

} // namespace

TEST(NxWriteDriver, TheInterimWriterWritesNoPartAndNeverReportsSuccess)
{
    std::FILE* log = std::tmpfile();
    ASSERT_NE(log, nullptr);
    progress_log.progress_file = log;
    progress_log.errors_on = 1;
    const std::string part = testing::TempDir() + "interim_writer.prt";
    std::remove(part.c_str());
    for (const char* name : {part.c_str(), static_cast<const char*>(nullptr)}) {
        run_status = Run_Status{0, 0};
        GCO_Block block{};
        EXPECT_EQ(put_UG_gco_block(name, &block), -1);
        EXPECT_EQ(run_status.write_status, 1);
    }
    struct stat st;
    EXPECT_NE(stat(part.c_str(), &st), 0); // no part file
    const std::string text = read_back(log);
    EXPECT_NE(text.find("NX part writer not available in this build - no NX part written " + part),
              std::string::npos)
        << text;
    progress_log.progress_file = nullptr;
    std::fclose(log);
    run_status = Run_Status{0, 0};
}

// ge_proc_copy, the post-processor double: its input copied onto its output byte for byte; a
// forced exit copies nothing; a missing input, a copy onto itself or a wrong vector fails.
#include <gtest/gtest.h>

#include <string>

#include "tests/tools/doubles/doubles_fixture.h"

namespace {

using quillon_test::read_all;

// Each test runs the double as a child process through the fixture, steers it with environment
// variables, and judges it by its exit code and the files in the test's own scratch folder.
class Ge_Proc_Copy : public doubles_test::Doubles_Test {};

TEST_F(Ge_Proc_Copy, ItCopiesItsInputOntoItsOutput)
{
    std::string content = "QUILLON-KERNEL-TRANSMIT 1\n";
    for (int i = 0; i < 20000; ++i) content += static_cast<char>('a' + i % 26);
    // The NUL is built as a one-character string because appending a literal that starts with it
    // would stop there; a copy that treats the data as text could lose or change these bytes.
    content += std::string(1, '\0') + "\r\nend";
    {
        FILE* f = std::fopen(path("in.xmt_txt").c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fwrite(content.data(), 1, content.size(), f);
        std::fclose(f);
    }
    // Output already present must be replaced, not appended to.
    quillon_test::write_file(path("out.xmt_txt"), "an older output, longer than nothing\n");
    set_env(GE_PROC_ARGS_LOG_VAR, path("args.log"));
    EXPECT_EQ(run(GE_PROC_PROGRAM_NAME, {path("in.xmt_txt"), path("out.xmt_txt")}), 0);
    EXPECT_EQ(read_all(path("out.xmt_txt")), content);
    // The log starts with the program's own path, since run puts it first in the vector.
    EXPECT_EQ(read_all(path("args.log")), doubles_test::double_path(GE_PROC_PROGRAM_NAME) + "\n" +
                                              path("in.xmt_txt") + "\n" + path("out.xmt_txt") +
                                              "\n");
}

TEST_F(Ge_Proc_Copy, AForcedExitOrABadCallCopiesNothing)
{
    quillon_test::write_file(path("in.xmt_txt"), "bodies\n");
    struct Case {
        const char* name;
        const char* forced; // null: unset
        std::vector<std::string> args;
        int code;
    };
    const Case cases[] = {
        {"forced", "2", {path("in.xmt_txt"), path("out.xmt_txt")}, 2},
        {"forced 0 copies", "0", {path("in.xmt_txt"), path("out.xmt_txt")}, 0},
        {"missing input", nullptr, {path("none.xmt_txt"), path("out.xmt_txt")}, 1},
        {"one argument", nullptr, {path("in.xmt_txt")}, 1},
        {"onto itself", nullptr, {path("in.xmt_txt"), path("in.xmt_txt")}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this, the copy made by "forced 0 copies" would still be there when "missing
        // input" expects no output.
        std::remove(path("out.xmt_txt").c_str());
        if (c.forced != nullptr) setenv(GE_PROC_EXIT_VAR, c.forced, 1);
        EXPECT_EQ(run(GE_PROC_PROGRAM_NAME, c.args), c.code);
        // Cleared within the loop so that a forced code cannot reach the next case.
        unsetenv(GE_PROC_EXIT_VAR);
        EXPECT_EQ(doubles_test::exists(path("out.xmt_txt")), c.code == 0);
        // Matters most for "onto itself", where opening the output for writing first would empty
        // the input.
        EXPECT_EQ(read_all(path("in.xmt_txt")), "bodies\n");
    }
}

} // namespace

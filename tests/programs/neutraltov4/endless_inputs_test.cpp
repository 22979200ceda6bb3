// neutraltov4 given a device or a pipe where it reads a file (the neutral
// file, the mask, the NOSHOW file, the start part): each is refused at once,
// as a file that cannot be opened, and the run ends as it would then.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>

#include "tests/programs/program_runner.h"

using program_test::run_program;
using program_test::Scratch;
using quillon_test::read_file;

namespace {

// Kills the child when it has not ended within the time: a test of a reader
// that never ends then fails instead of waiting for ever.
void watchdog(pid_t pid)
{
    for (int k = 0; k < 600; ++k) {
        siginfo_t info{};
        if (waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0 &&
            info.si_pid == pid)
            return;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    kill(pid, SIGKILL);
}

bool has(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

struct Case {
    std::vector<std::string> words; // after the input, output and title; "@" names the pipe
    bool pipe_input;
    int code;
    std::string screen; // what the screen shows; "@" names the pipe
};

std::string named(std::string text, const std::string& pipe)
{
    const size_t at = text.find('@');
    if (at != std::string::npos) text.replace(at, 1, pipe);
    return text;
}

} // namespace

TEST(NeutraltoV4Inputs, DevicesAndPipesAreRefusedAtOnce)
{
    Scratch s("kvn_endless_inputs");
    const std::string input = s.path("point.kvn");
    std::FILE* f = std::fopen(input.c_str(), "w");
    ASSERT_NE(f, nullptr);
    std::fputs("KWC ZID ,9,1,1\n#0,7,0,2,1,0,109,0,121,121,110,10,0,1,0\n1,1,2,3\n", f);
    std::fclose(f);
    const std::string pipe = s.path("pipe");
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    const std::string refused = "    Mask file defined - cannot be opened => ";
    const Case cases[] = {
        {{}, true, 1, "Error in reading model"},
        {{"mask", "/dev/zero"}, false, 0, refused + "/dev/zero\n"},
        {{"mask", "/dev/urandom"}, false, 0, refused + "/dev/urandom\n"},
        {{"mask", "@"}, false, 0, refused + "@\n"},
        {{"noshow_ents", "/dev/zero"}, false, 0, refused + "/dev/zero\n"},
        {{"noshow_ents", "@"}, false, 0, refused + "@\n"},
        {{"startpart", "@"}, false, 0, "Error failed to open STARTPART @\n"},
        {{"startpart", "/dev/zero"}, false, 0, "Error failed to open STARTPART /dev/zero\n"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = {c.pipe_input ? pipe : input, s.path("out.model"), "T"};
        for (const std::string& w : c.words) args.push_back(named(w, pipe));
        SCOPED_TRACE(args.size() > 3 ? args[3] + " " + args[4] : "the neutral file");
        const auto r = run_program(s, args, "", NEUTRALTOV4_PATH, watchdog);
        EXPECT_EQ(r.code, c.code) << r.screen;
        EXPECT_TRUE(has(r.screen, named(c.screen, pipe))) << r.screen;
        // The pipe as the neutral file: the reader's own words on the error channel.
        if (c.pipe_input) {
            EXPECT_TRUE(has(read_file(s.path("prog.log")),
                            "Error - failure to open file " + pipe + " for read access\n"));
        }
    }
    std::remove(pipe.c_str());
}

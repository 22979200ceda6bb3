// Runs v4toneutral as a child in a scratch folder of its own: TEMP and the
// progress file point into the folder, the screen output is kept.
#pragma once

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <functional>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "tests/support/scratch_dir.h"

namespace program_test {

struct Run_Result {
    int code = -1;      // exit code (0-255); -1 when the child did not exit
    std::string screen; // its standard output
};

class Scratch {
public:
    explicit Scratch(const std::string& name)
        : Scratch(At_Path{}, std::string(QUILLON_BINARY_DIR) + "/program_runs/" + name)
    {}
    // A folder at the given path, made empty.
    struct At_Path {};
    Scratch(At_Path, const std::string& dir) : dir_(dir)
    {
        std::string cmd = "rm -rf '" + dir_ + "' && mkdir -p '" + dir_ + "'";
        EXPECT_EQ(std::system(cmd.c_str()), 0);
    }
    std::string path(const std::string& file) const { return dir_ + "/" + file; }
    const std::string& dir() const { return dir_; }

private:
    std::string dir_;
};

// Runs the program (argv[0] is the path run, or program_path) with the
// folder as TEMP and prog.log as its progress file (progress_path when given).
// during, when given, runs while the child runs, with its process id.
inline Run_Result run_program(const Scratch& s, std::vector<std::string> args,
                              const std::string& progress_path = "",
                              const std::string& program_path = V4TONEUTRAL_PATH,
                              const std::function<void(pid_t)>& during = nullptr)
{
    const std::string out = s.path("screen.txt");
    args.insert(args.begin(), program_path);
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    const std::string temp = "TEMP=" + s.dir();
    const std::string prog =
        "KWC_PROG_FILE=" + (progress_path.empty() ? s.path("prog.log") : progress_path);
    pid_t pid = fork();
    if (pid == 0) {
        setenv("TEMP", s.dir().c_str(), 1);
        setenv("KWC_PROG_FILE", prog.c_str() + 14, 1);
        unsetenv("LIST_ENTITIES");
        const int fd = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(fd, 1);
        execv(args[0].c_str(), argv.data());
        _exit(127);
    }
    if (during) during(pid);
    int status = 0;
    waitpid(pid, &status, 0);
    Run_Result r;
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    r.screen = quillon_test::read_file(out);
    (void)temp;
    return r;
}

inline bool exists(const std::string& path)
{
    struct stat st;
    return stat(path.c_str(), &st) == 0;
}

} // namespace program_test

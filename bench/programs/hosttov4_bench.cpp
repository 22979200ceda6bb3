// hosttov4 run as a child on the NX part that v4tohost writes from the synthetic model of the
// program benchmarks (10^5 points and lines), against neutraltov4 on the same model's neutral file
// (v4toneutral's, binary) in the same run: both write a CATIA V4 model of the same elements, so
// ratio_to_neutraltov4 is what reading the NX part costs over reading the neutral file. Also each
// child's processor time and largest resident size. One run each.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "bench/support/points_lines_model.h"
#include "tests/support/catia4/catia4_model_builder.cpp" // the one model builder, shared with the tests

namespace {

constexpr int ELEMENTS = 100000;

struct Files {
    std::string model, part, kvn, out, log;
    ~Files()
    {
        for (const std::string* p : {&model, &part, &kvn, &out, &log})
            if (!p->empty()) std::remove(p->c_str());
    }
};
Files files;

struct Child {
    double seconds = 0.0, cpu_seconds = 0.0;
    int code = -1;
    long max_rss_kb = 0;
};

// A child run in the model's folder (TEMP): its wall time, processor time, exit code and largest
// resident size.
Child run_child(const std::vector<const char*>& args)
{
    const std::string temp = files.model.substr(0, files.model.rfind('/'));
    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        setenv("KWC_PROG_FILE", files.log.c_str(), 1);
        setenv("TEMP", temp.c_str(), 1);
        const int null_fd = open("/dev/null", O_WRONLY);
        dup2(null_fd, 1);
        std::vector<const char*> argv = args;
        argv.push_back(nullptr);
        execv(argv[0], const_cast<char* const*>(argv.data()));
        _exit(127);
    }
    int status = 0;
    struct rusage usage = {};
    wait4(pid, &status, 0, &usage);
    Child c;
    c.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    c.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    c.max_rss_kb = usage.ru_maxrss;
    c.cpu_seconds = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                    static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    return c;
}

bool exists(const std::string& path)
{
    struct stat st;
    return stat(path.c_str(), &st) == 0 && st.st_size > 0;
}

// The model, the part v4tohost writes from it and the neutral file v4toneutral writes from it.
bool make_files()
{
    if (files.model.empty()) {
        files.model = catia4_test_path("bench_hosttov4_model");
        catia4_write_file(files.model, points_and_lines_model(CATIA4_WORKSTATION, ELEMENTS, false));
        files.part = files.model + ".prt";
        files.kvn = files.model + ".kvn";
        files.out = files.model + ".out.model";
        files.log = files.model + ".log";
        run_child({V4TOHOST_PATH, files.model.c_str(), files.part.c_str(), "noprogress"});
        run_child(
            {V4TONEUTRAL_PATH, files.model.c_str(), files.kvn.c_str(), "binary", "noprogress"});
    }
    return exists(files.part) && exists(files.kvn);
}

void BM_HosttoV4AgainstNeutraltoV4(benchmark::State& state)
{
    if (!make_files()) {
        state.SkipWithError("v4tohost or v4toneutral wrote no input");
        return;
    }
    Child host, neutral;
    for (auto _ : state) {
        state.PauseTiming();
        std::remove(files.out.c_str());
        state.ResumeTiming();
        host = run_child({HOSTTOV4_PATH, files.part.c_str(), files.out.c_str(), "BENCH",
                          "noprogress"});
        state.SetIterationTime(host.seconds);
        state.PauseTiming();
        std::remove(files.out.c_str());
        neutral = run_child(
            {NEUTRALTOV4_PATH, files.kvn.c_str(), files.out.c_str(), "BENCH", "noprogress"});
        std::remove(files.out.c_str());
        state.ResumeTiming();
    }
    if (host.code != 0)
        state.SkipWithError(("hosttov4 ended with code " + std::to_string(host.code)).c_str());
    if (neutral.code != 0)
        state.SkipWithError(
            ("neutraltov4 ended with code " + std::to_string(neutral.code)).c_str());
    state.SetItemsProcessed(state.iterations() * ELEMENTS);
    state.counters["ratio_to_neutraltov4"] =
        neutral.seconds > 0.0 ? host.seconds / neutral.seconds : 0.0;
    state.counters["neutraltov4_ms"] = 1e3 * neutral.seconds;
    state.counters["cpu_s"] = host.cpu_seconds;
    state.counters["neutraltov4_cpu_s"] = neutral.cpu_seconds;
    state.counters["rss_MB"] = static_cast<double>(host.max_rss_kb) / 1024.0;
    state.counters["neutraltov4_rss_MB"] = static_cast<double>(neutral.max_rss_kb) / 1024.0;
}

} // namespace

BENCHMARK(BM_HosttoV4AgainstNeutraltoV4)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

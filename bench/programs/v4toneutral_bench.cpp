// v4toneutral run as a child on a synthetic model of about 100 MB (10^6
// points and lines), in both model flavours and both neutral file forms, with
// and without the default progress file, and on a model four times that size
// (lines only, about as many as the 24-bit index pointers allow): the model's
// bytes per second of the whole run and the child's largest resident size,
// each beside its baseline in the same run, one plain sequential read of the
// same file (ratio_to_plain_read: the run's time over the read's). The
// progress cost: the run with the default progress file over the same run
// with noprogress, run in turn. One run each.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "tests/support/catia4/catia4_model_builder.cpp" // the one model builder, shared with the tests
#include "bench/support/plain_read.h"
#include "bench/support/points_lines_model.h"

namespace {

constexpr int ELEMENTS = 1000000;
// Lines only: five index units each, so 3.28 million stay within the 24-bit index pointers.
constexpr int LARGE_LINES = 3280000;
constexpr int DEFAULT_SIZE = 1, LARGE_SIZE = 4;

struct BenchModel {
    std::string path;
    long long bytes = 0;
    ~BenchModel()
    {
        if (!path.empty()) std::remove(path.c_str());
    }
};

BenchModel models[2][2];

const BenchModel& model_file(Catia4Flavour flavour, int size = DEFAULT_SIZE)
{
    const bool large = size == LARGE_SIZE;
    BenchModel& m = models[flavour][large ? 1 : 0];
    if (!m.path.empty()) return m;
    const int elements = large ? LARGE_LINES : ELEMENTS;
    const Bytes file = points_and_lines_model(flavour, elements, large);
    m.path = catia4_test_path(std::string(flavour == CATIA4_MAINFRAME
                                              ? "bench_v4toneutral_mainframe"
                                              : "bench_v4toneutral_workstation") +
                              (large ? "_large" : ""));
    catia4_write_file(m.path, file);
    m.bytes = static_cast<long long>(file.size());
    return m;
}

// Seconds of one plain sequential read of the whole file; negative when short.
double plain_read_seconds(const BenchModel& m)
{
    // Sized before the clock starts, so that only the read is timed.
    std::vector<char> buffer(static_cast<size_t>(m.bytes));
    const auto start = std::chrono::steady_clock::now();
    const long long done = read_whole_file(m.path, &buffer);
    benchmark::DoNotOptimize(buffer.data());
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return done == m.bytes ? seconds : -1.0;
}

void BM_SequentialRead(benchmark::State& state)
{
    const BenchModel& m =
        model_file(static_cast<Catia4Flavour>(state.range(0)), static_cast<int>(state.range(1)));
    for (auto _ : state)
        if (plain_read_seconds(m) < 0) state.SkipWithError("short read");
    state.SetBytesProcessed(state.iterations() * m.bytes);
}

struct Run {
    double seconds = 0.0, cpu_seconds = 0.0;
    long max_rss_kb = 0;
    int code = -1;
};

// The program as a child: its wall time, processor time and largest resident size.
Run run_program(const BenchModel& m, bool text, bool progress)
{
    const std::string out = m.path + (text ? ".text.kvn" : ".binary.kvn");
    const std::string log = m.path + ".log";
    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        setenv("KWC_PROG_FILE", log.c_str(), 1);
        const int null_fd = open("/dev/null", O_WRONLY);
        dup2(null_fd, 1);
        std::vector<const char*> argv = {V4TONEUTRAL_PATH, m.path.c_str(), out.c_str(),
                                         text ? "ascii" : "binary"};
        if (!progress) argv.push_back("noprogress");
        argv.push_back(nullptr);
        execv(V4TONEUTRAL_PATH, const_cast<char* const*>(argv.data()));
        _exit(127);
    }
    int status = 0;
    struct rusage usage = {};
    wait4(pid, &status, 0, &usage);
    Run r;
    r.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    r.max_rss_kb = usage.ru_maxrss;
    r.cpu_seconds = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                    static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    std::remove(out.c_str());
    std::remove(log.c_str());
    return r;
}

void BM_Program(benchmark::State& state)
{
    const Catia4Flavour flavour = static_cast<Catia4Flavour>(state.range(0));
    const bool text = state.range(1) != 0;
    const bool progress = state.range(2) != 0;
    const int size = static_cast<int>(state.range(3));
    const BenchModel& m = model_file(flavour, size);
    Run r;
    double plain = 0.0;
    for (auto _ : state) {
        state.PauseTiming();
        plain = plain_read_seconds(m);
        state.ResumeTiming();
        r = run_program(m, text, progress);
        state.SetIterationTime(r.seconds);
    }
    if (r.code != 0) state.SkipWithError("the program did not complete with code 0");
    state.SetBytesProcessed(state.iterations() * m.bytes);
    state.counters["ratio_to_plain_read"] = plain > 0.0 ? r.seconds / plain : 0.0;
    state.counters["plain_read_ms"] = 1e3 * plain;
    state.counters["max_rss_MB"] = static_cast<double>(r.max_rss_kb) / 1024.0;
    state.counters["rss_per_input"] = static_cast<double>(r.max_rss_kb) * 1024.0 / m.bytes;
    state.counters["cpu_s"] = r.cpu_seconds;
    state.SetLabel(std::string(text ? "text" : "binary") +
                   (progress ? " progress" : " noprogress") + (size == LARGE_SIZE ? " x4" : ""));
}

// The default progress file's cost: the run with it over the run with noprogress.
void BM_ProgressCost(benchmark::State& state)
{
    const bool text = state.range(0) != 0;
    const BenchModel& m = model_file(CATIA4_WORKSTATION);
    Run quiet, logged;
    for (auto _ : state) {
        quiet = run_program(m, text, false);
        logged = run_program(m, text, true);
        state.SetIterationTime(logged.seconds);
    }
    if (quiet.code != 0 || logged.code != 0)
        state.SkipWithError("the program did not complete with code 0");
    state.counters["progress_over_noprogress"] =
        quiet.seconds > 0.0 ? logged.seconds / quiet.seconds : 0.0;
    state.counters["cpu_ratio"] =
        quiet.cpu_seconds > 0.0 ? logged.cpu_seconds / quiet.cpu_seconds : 0.0;
    state.SetLabel(text ? "text" : "binary");
}

} // namespace

BENCHMARK(BM_SequentialRead)
    ->Args({CATIA4_WORKSTATION, DEFAULT_SIZE})
    ->Args({CATIA4_MAINFRAME, DEFAULT_SIZE})
    ->Args({CATIA4_WORKSTATION, LARGE_SIZE})
    ->Iterations(1);
// flavour, text form, default progress file, model size
BENCHMARK(BM_Program)
    ->Args({CATIA4_WORKSTATION, 0, 0, DEFAULT_SIZE})
    ->Args({CATIA4_WORKSTATION, 0, 1, DEFAULT_SIZE})
    ->Args({CATIA4_WORKSTATION, 1, 0, DEFAULT_SIZE})
    ->Args({CATIA4_WORKSTATION, 1, 1, DEFAULT_SIZE})
    ->Args({CATIA4_MAINFRAME, 0, 0, DEFAULT_SIZE})
    ->Args({CATIA4_MAINFRAME, 1, 0, DEFAULT_SIZE})
    ->Args({CATIA4_WORKSTATION, 0, 0, LARGE_SIZE})
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ProgressCost)
    ->Arg(0)
    ->Arg(1)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// v4toneutral run as a child on a synthetic model of about 100 MB (10^6
// points and lines), in both model flavours and both neutral file forms, with
// and without the default progress file, and on a model four times that size
// (lines only, about as many as the 24-bit index pointers allow): the model's
// bytes per second of the whole run and the child's largest resident size,
// beside a plain sequential read of the same file. One run each.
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

void BM_SequentialRead(benchmark::State& state)
{
    const BenchModel& m =
        model_file(static_cast<Catia4Flavour>(state.range(0)), static_cast<int>(state.range(1)));
    std::vector<char> buffer(static_cast<size_t>(m.bytes));
    for (auto _ : state) {
        const int fd = open(m.path.c_str(), O_RDONLY);
        long long done = 0;
        while (done < m.bytes) {
            const ssize_t n = read(fd, buffer.data() + done, static_cast<size_t>(m.bytes - done));
            if (n <= 0) break;
            done += n;
        }
        close(fd);
        benchmark::DoNotOptimize(buffer.data());
        if (done != m.bytes) state.SkipWithError("short read");
    }
    state.SetBytesProcessed(state.iterations() * m.bytes);
}

// The program as a child: its wall time and its largest resident size.
void BM_Program(benchmark::State& state)
{
    const Catia4Flavour flavour = static_cast<Catia4Flavour>(state.range(0));
    const bool text = state.range(1) != 0;
    const bool progress = state.range(2) != 0;
    const int size = static_cast<int>(state.range(3));
    const BenchModel& m = model_file(flavour, size);
    const std::string out = m.path + (text ? ".text.kvn" : ".binary.kvn");
    const std::string log = m.path + ".log";
    long max_rss_kb = 0;
    double cpu_seconds = 0.0;
    int code = -1;
    for (auto _ : state) {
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
        const auto end = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
        code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        max_rss_kb = usage.ru_maxrss;
        cpu_seconds = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                      static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    }
    if (code != 0) state.SkipWithError("the program did not complete with code 0");
    state.SetBytesProcessed(state.iterations() * m.bytes);
    state.counters["max_rss_MB"] = static_cast<double>(max_rss_kb) / 1024.0;
    state.counters["rss_per_input"] = static_cast<double>(max_rss_kb) * 1024.0 / m.bytes;
    state.counters["cpu_s"] = cpu_seconds;
    state.SetLabel(std::string(text ? "text" : "binary") +
                   (progress ? " progress" : " noprogress") + (size == LARGE_SIZE ? " x4" : ""));
    std::remove(out.c_str());
    std::remove(log.c_str());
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

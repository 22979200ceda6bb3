// v4toneutral run as a child on a synthetic model of about 100 MB (10^6
// points and lines), in both model flavours and both neutral file forms: the
// model's bytes per second of the whole run and the child's largest resident
// size, beside a plain sequential read of the same file. One run each.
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

#include "tests/support/catia4_model_builder.cpp" // the one model builder, shared with the tests

namespace {

constexpr int ELEMENTS = 1000000;

// An empty path means the model is not built yet. The instances are static, so their files are
// removed at normal process exit.
struct BenchModel {
    std::string path;
    long long bytes = 0;
    ~BenchModel()
    {
        if (!path.empty()) std::remove(path.c_str());
    }
};

// Indexed by flavour, one file each, built on first use and then shared by both benchmarks.
BenchModel models[2];

const BenchModel& model_file(Catia4Flavour flavour)
{
    BenchModel& m = models[flavour];
    if (!m.path.empty()) return m;
    Catia4Builder b = catia4_builder(flavour);
    b.data.reserve(100u << 20);
    b.index.reserve(48u << 20);
    const Bytes point = model_doubles({1.0, 2.0, 3.0}, flavour);
    const Bytes limits = model_doubles({0.0, 10.0}, flavour);
    const Bytes line = model_doubles({1.0, 0.0, 0.0, 4.0, 5.0, 6.0}, flavour);
    Catia4Entry p;
    p.type = 1;
    p.flags = 0x86;
    p.colour = 2;
    Catia4Entry l = p;
    l.type = 2;
    // Even i adds a point and odd i a line, so 1000000 elements are 500000 of each.
    for (int i = 0; i < ELEMENTS; ++i) {
        if (i % 2 == 0)
            catia4_add_element(b, p, {{2, point}});
        else
            catia4_add_element(b, l, {{3, limits}, {2, line}});
    }
    const Bytes file = catia4_file_bytes({catia4_structure(b, "BENCH")});
    m.path = catia4_test_path(flavour == CATIA4_MAINFRAME ? "bench_v4toneutral_mainframe"
                                                          : "bench_v4toneutral_workstation");
    catia4_write_file(m.path, file);
    m.bytes = static_cast<long long>(file.size());
    return m;
}

void BM_SequentialRead(benchmark::State& state)
{
    const BenchModel& m = model_file(static_cast<Catia4Flavour>(state.range(0)));
    std::vector<char> buffer(static_cast<size_t>(m.bytes));
    for (auto _ : state) {
        const int fd = open(m.path.c_str(), O_RDONLY);
        long long done = 0;
        // read may return fewer bytes than asked, so the loop carries on from done. After a failed
        // open, read fails on -1, done stays 0 and the run is reported as a short read.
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
    // Fetched before the timed loop, so building the model is not part of the measured time.
    const BenchModel& m = model_file(flavour);
    const std::string out = m.path + (text ? ".text.kvn" : ".binary.kvn");
    const std::string log = m.path + ".log";
    long max_rss_kb = 0;
    int code = -1;
    for (auto _ : state) {
        // The interval runs from before the fork until the child is reaped, so process start and
        // exit are included.
        const auto start = std::chrono::steady_clock::now();
        const pid_t pid = fork();
        if (pid == 0) {
            setenv("KWC_PROG_FILE", log.c_str(), 1);
            const int null_fd = open("/dev/null", O_WRONLY);
            // Keeps the child's standard output out of the benchmark report.
            dup2(null_fd, 1);
            execl(V4TONEUTRAL_PATH, V4TONEUTRAL_PATH, m.path.c_str(), out.c_str(),
                  text ? "ascii" : "binary", "noprogress", static_cast<char*>(nullptr));
            // Reached only when execl fails. _exit skips the static destructors, which in the
            // child would delete the model files the parent still uses; 127 then shows up in code
            // as a failure.
            _exit(127);
        }
        int status = 0;
        struct rusage usage = {};
        // Reaps this one child and returns its own usage, so an earlier child with a larger peak
        // does not carry over.
        wait4(pid, &status, 0, &usage);
        const auto end = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
        // A child ended by a signal has no exit status and gives -1, which also counts as a
        // failure below.
        code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        max_rss_kb = usage.ru_maxrss;
    }
    if (code != 0) state.SkipWithError("the program did not complete with code 0");
    state.SetBytesProcessed(state.iterations() * m.bytes);
    state.counters["max_rss_MB"] = static_cast<double>(max_rss_kb) / 1024.0;
    // Linux gives ru_maxrss in kilobytes, hence the 1024: 204800 kB for a file of 104857600 bytes
    // gives 2.0.
    state.counters["rss_per_input"] = static_cast<double>(max_rss_kb) * 1024.0 / m.bytes;
    std::remove(out.c_str());
    std::remove(log.c_str());
}

} // namespace

BENCHMARK(BM_SequentialRead)->Arg(CATIA4_WORKSTATION)->Arg(CATIA4_MAINFRAME)->Iterations(1);
// Four runs: each flavour with 0 for binary and 1 for text. The work happens in the child, so the
// reported time is the one set by hand in the loop.
BENCHMARK(BM_Program)
    ->ArgsProduct({{CATIA4_WORKSTATION, CATIA4_MAINFRAME}, {0, 1}})
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

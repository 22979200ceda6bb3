// neutraltov4 run as a child on the neutral files, binary and text, of the
// synthetic model of the v4toneutral benchmark (10^6 points and lines): the
// elements per second of the whole run, beside its baseline in the same run,
// one plain write of as many bytes as the model it wrote (a buffer written with
// one fwrite into a new file, and closed): ratio_to_plain_write is the run's
// time over that write's. Also the share of the run that its read leg takes
// (get_gco of the same file, timed in this process), the child's processor time
// and its largest resident size against the neutral file's size. One run each.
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
#include "gco/store/gco_block.h"
#include "store_ops/neutral_file/neutral_reader.h"
#include "tests/support/catia4/catia4_model_builder.cpp" // the one model builder, shared with the tests

namespace {

constexpr int ELEMENTS = 1000000;
enum Form { BINARY = 0, TEXT = 1 };

struct Files {
    std::string model, kvn[2], out, log, plain;
    ~Files()
    {
        for (const std::string* p : {&model, &kvn[BINARY], &kvn[TEXT], &out, &log, &plain})
            if (!p->empty()) std::remove(p->c_str());
    }
};
Files files;

struct Child {
    double seconds = 0.0, cpu_seconds = 0.0;
    int code = -1;
    long max_rss_kb = 0;
};

// A child run: its wall time, processor time, exit code and largest resident size.
Child run_child(const std::vector<const char*>& args)
{
    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        setenv("KWC_PROG_FILE", files.log.c_str(), 1);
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

long long size_of(const std::string& path)
{
    struct stat st;
    return stat(path.c_str(), &st) == 0 ? static_cast<long long>(st.st_size) : 0;
}

void make_files()
{
    if (!files.model.empty()) return;
    files.model = catia4_test_path("bench_neutraltov4_model");
    catia4_write_file(files.model, points_and_lines_model(CATIA4_WORKSTATION, ELEMENTS, false));
    files.out = files.model + ".out.model";
    files.log = files.model + ".log";
    files.plain = files.model + ".plain";
    const char* forms[2] = {"binary", "ascii"};
    for (int f : {BINARY, TEXT}) {
        files.kvn[f] = files.model + (f == BINARY ? ".binary.kvn" : ".text.kvn");
        run_child(
            {V4TONEUTRAL_PATH, files.model.c_str(), files.kvn[f].c_str(), forms[f], "noprogress"});
    }
}

// Seconds of one plain write of `bytes` bytes into a new file, closed.
double plain_write_seconds(long long bytes)
{
    std::vector<char> data(static_cast<size_t>(bytes), 0x5A);
    std::remove(files.plain.c_str());
    const auto start = std::chrono::steady_clock::now();
    FILE* f = std::fopen(files.plain.c_str(), "wb");
    const bool whole = f != nullptr && std::fwrite(data.data(), 1, data.size(), f) == data.size();
    if (f != nullptr) std::fclose(f);
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::remove(files.plain.c_str());
    return whole ? seconds : 0.0;
}

double read_leg_seconds(const std::string& kvn)
{
    GCO_Block block{};
    const auto start = std::chrono::steady_clock::now();
    const int read = get_gco(kvn.c_str(), &block);
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    free_gco_block(&block);
    return read > 0 ? seconds : -1.0;
}

void BM_NeutraltoV4(benchmark::State& state)
{
    make_files();
    const Form form = static_cast<Form>(state.range(0));
    const std::string& kvn = files.kvn[form];
    double read_seconds = 0.0, plain = 0.0;
    long long output_bytes = 0;
    Child run;
    for (auto _ : state) {
        state.PauseTiming();
        read_seconds = read_leg_seconds(kvn);
        std::remove(files.out.c_str());
        state.ResumeTiming();
        run = run_child({NEUTRALTOV4_PATH, kvn.c_str(), files.out.c_str(), "BENCH", "noprogress"});
        state.SetIterationTime(run.seconds);
        state.PauseTiming();
        output_bytes = size_of(files.out);
        std::remove(files.out.c_str());
        plain = plain_write_seconds(output_bytes);
        state.ResumeTiming();
    }
    if (read_seconds < 0) state.SkipWithError("the neutral file could not be read");
    if (run.code != 0)
        state.SkipWithError(("neutraltov4 ended with code " + std::to_string(run.code)).c_str());
    std::remove(files.out.c_str());
    state.SetItemsProcessed(state.iterations() * ELEMENTS);
    state.counters["ratio_to_plain_write"] = plain > 0.0 ? run.seconds / plain : 0.0;
    state.counters["plain_write_ms"] = 1e3 * plain;
    state.counters["cpu_s"] = run.cpu_seconds;
    state.counters["output_MB"] = static_cast<double>(output_bytes) / 1e6;
    state.counters["read_leg_share"] = run.seconds > 0.0 ? read_seconds / run.seconds : 0.0;
    state.counters["rss_per_input"] =
        static_cast<double>(run.max_rss_kb) * 1024.0 / static_cast<double>(size_of(kvn));
    state.SetLabel(form == BINARY ? "binary input" : "text input");
}

} // namespace

BENCHMARK(BM_NeutraltoV4)
    ->Arg(BINARY)
    ->Arg(TEXT)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

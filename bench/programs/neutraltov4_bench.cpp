// neutraltov4 run as a child on the neutral file of the synthetic model of the
// v4toneutral benchmark (10^6 points and lines), beside v4toneutral on the same
// model in the same run: elements per second of each whole run, and the share
// of neutraltov4's time that its read leg (get_gco of the same file, timed in
// this process) takes. One run each.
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

#include "store_ops/neutral_file/neutral_reader.h"
#include "gco/store/gco_block.h"
#include "tests/support/catia4/catia4_model_builder.cpp" // the one model builder, shared with the tests
#include "bench/support/points_lines_model.h"

namespace {

constexpr int ELEMENTS = 1000000;

struct Files {
    std::string model, kvn, out, log;
    ~Files()
    {
        for (const std::string* p : {&model, &kvn, &out, &log})
            if (!p->empty()) std::remove(p->c_str());
    }
};
Files files;

void make_model()
{
    if (!files.model.empty()) return;
    files.model = catia4_test_path("bench_neutraltov4_model");
    catia4_write_file(files.model, points_and_lines_model(CATIA4_WORKSTATION, ELEMENTS, false));
    files.kvn = files.model + ".kvn";
    files.out = files.model + ".out.model";
    files.log = files.model + ".log";
}

// A child run: its wall time in seconds and its exit code.
double run_child(const std::vector<const char*>& args, int* code)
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
    waitpid(pid, &status, 0);
    *code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_V4toNeutral(benchmark::State& state)
{
    make_model();
    int code = -1;
    for (auto _ : state)
        state.SetIterationTime(run_child(
            {V4TONEUTRAL_PATH, files.model.c_str(), files.kvn.c_str(), "binary", "noprogress"},
            &code));
    if (code != 0) state.SkipWithError("v4toneutral did not complete with code 0");
    state.SetItemsProcessed(state.iterations() * ELEMENTS);
}

void BM_NeutraltoV4(benchmark::State& state)
{
    make_model();
    int code = -1;
    if (access(files.kvn.c_str(), R_OK) != 0)
        run_child(
            {V4TONEUTRAL_PATH, files.model.c_str(), files.kvn.c_str(), "binary", "noprogress"},
            &code);
    double read_seconds = 0.0, run_seconds = 0.0;
    for (auto _ : state) {
        state.PauseTiming();
        GCO_Block block{};
        const auto start = std::chrono::steady_clock::now();
        const int read = get_gco(files.kvn.c_str(), &block);
        read_seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        free_gco_block(&block);
        if (read <= 0) state.SkipWithError("the neutral file could not be read");
        state.ResumeTiming();
        run_seconds = run_child(
            {NEUTRALTOV4_PATH, files.kvn.c_str(), files.out.c_str(), "BENCH", "noprogress"}, &code);
        state.SetIterationTime(run_seconds);
    }
    if (code != 0) state.SkipWithError("neutraltov4 did not complete with code 0");
    state.SetItemsProcessed(state.iterations() * ELEMENTS);
    state.counters["read_leg_share"] = run_seconds > 0.0 ? read_seconds / run_seconds : 0.0;
}

} // namespace

BENCHMARK(BM_V4toNeutral)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NeutraltoV4)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

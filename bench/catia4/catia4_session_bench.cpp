// The walk of a CATIA V4 session without the model reads: the session opened,
// its ids mapped, the master workspace chain followed and one reference made
// per instance. A session of 10 small models placed 1,000 and 4,000 times, in
// id mode, where the elements' Data records are found through one pass over
// the Data records from the first: the time per instance shows that the walk
// stays linear in the instances.
//
// Baseline in the same run: the session file read whole into memory, the
// least any walk of it costs.
//
// The sessions are made once with the tests' model builder and deleted when
// the program ends.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <unistd.h>

#include "bench/support/plain_read.h"
#include "catia4/read/structure/part_models.h"
#include "catia4/read/structure/session_structure.h"
#include "runtime/messages.h"
#include "tests/support/catia4/catia4_model_builder.cpp" // the one model builder, shared with the tests

namespace {

constexpr int MODELS = 10;

struct BenchSession {
    std::string path;
    ~BenchSession()
    {
        if (!path.empty()) std::remove(path.c_str());
    }
};

std::map<int, BenchSession> sessions;

// A name of the session: the stem, then the number.
std::string numbered(const char* stem, int n)
{
    std::string name = stem;
    name += std::to_string(n);
    return name;
}

const std::string& session_file(int instances)
{
    BenchSession& s = sessions[instances];
    if (!s.path.empty()) return s.path;
    Catia4SessionBuilder b = catia4_session_builder(CATIA4_WORKSTATION);
    std::vector<size_t> models;
    for (int m = 0; m < MODELS; ++m)
        models.push_back(catia4_session_add_model(
            b, numbered("MODEL", m), catia4_file_reference(numbered("PART", m), "/parts")));
    const std::vector<double> placed = {1, 0, 0, 0, 1, 0, 0, 0, 1, 10, 20, 30};
    for (int i = 0; i < instances; ++i)
        catia4_session_add_instance(b, models[static_cast<size_t>(i % MODELS)], numbered("I", i),
                                    placed);
    s.path = "/tmp/quillon_session_bench_" + std::to_string(getpid()) + "_" +
             std::to_string(instances) + ".session";
    catia4_write_file(s.path, catia4_file_bytes({catia4_session_structure(b)}));
    return s.path;
}

void BM_SessionWalk(benchmark::State& state)
{
    const int instances = static_cast<int>(state.range(0));
    const std::string& path = session_file(instances);
    progress_log.progress_file = nullptr;
    progress_log.screen_on = 0;
    // A search folder, so that the walk does not look the search path up.
    reset_structure_read_state();
    Search_Path_List& list = structure_read_state.search_path;
    list.entries = static_cast<char**>(std::calloc(1, sizeof(char*)));
    list.entries[0] = strdup("/parts");
    list.count = list.capacity = 1;
    size_t references = 0;
    for (auto _ : state) {
        const std::vector<Part_Reference> refs = collect_session_references(path.c_str());
        references = refs.size();
        benchmark::DoNotOptimize(refs.data());
    }
    reset_structure_read_state();
    if (references != static_cast<size_t>(instances)) state.SkipWithError("references lost");
    state.SetItemsProcessed(state.iterations() * instances);
    state.counters["references"] = static_cast<double>(references);
}

// The baseline: the same file's bytes read into memory.
void BM_ReadSessionFile(benchmark::State& state)
{
    const int instances = static_cast<int>(state.range(0));
    time_plain_read(state, session_file(instances), instances);
}

} // namespace

BENCHMARK(BM_SessionWalk)->Arg(1000)->Arg(4000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadSessionFile)->Arg(1000)->Arg(4000)->Unit(benchmark::kMillisecond);

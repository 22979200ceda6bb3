// The master's groups made again in a drawing part of 10,000 named lines: 200 groups of 50
// member names each, against one plain walk of the same objects matching each name in a hash
// map, and against the same walk comparing each name with every recorded name (what a re-grouping
// without a name index costs).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <unordered_map>
#include <vector>

#include "nx/write/master_model/master_objects.h"
#include "nx/write/settings/nx_write_environment.h"
#include "nx/write/settings/nx_write_settings.h"
#include "platform/kernel/kernel_session.h"
#include "platform/nx/nx_session.h"
#include "platform/nx/nx_uf.h"
#include "runtime/messages.h"

namespace {

constexpr int OBJECTS = 10000;
constexpr int GROUPS = 200;
constexpr int NAMES_PER_GROUP = 50;

void quiet_log()
{
    reset_progress_log_switches();
    progress_log.screen_on = 0;
    progress_log.debug_on = 0;
    if (progress_log.progress_file == nullptr)
        progress_log.progress_file = std::fopen("/dev/null", "w");
}

std::string object_name(int i)
{
    return "OBJ" + std::to_string(i);
}

struct Drawing_Part {
    tag_t part = NULL_TAG;
    std::vector<Group_Record> groups;
};

// The part's lines OBJ0..OBJ9999 and the records of groups G0..G199, group g naming the objects
// g * 50 .. g * 50 + 49 (the member tags stand for the master's: only their count matters).
void start(Drawing_Part* d)
{
    quiet_log();
    reset_nx_write_settings();
    read_nx_write_environment();
    Nx_Start_Options options;
    options.ignore_environment = true;
    nx_start(&options);
    char pattern[] = "/tmp/quillon_regroup_bench_XXXXXX";
    const std::string dir = mkdtemp(pattern) != nullptr ? pattern : "/tmp";
    UF_PART_new((dir + "/part_dr01.prt").c_str(), UF_PART_METRIC, &d->part);
    for (int i = 0; i < OBJECTS; ++i) {
        UF_CURVE_line_t l{{double(i), 0, 0}, {double(i), 1, 0}};
        tag_t t = NULL_TAG;
        UF_CURVE_create_line(&l, &t);
        UF_OBJ_set_name(t, object_name(i).c_str());
    }
    for (int g = 0; g < GROUPS; ++g) {
        Group_Record r;
        r.name = std::string("G").append(std::to_string(g));
        for (int k = 0; k < NAMES_PER_GROUP; ++k) {
            r.members.push_back(static_cast<tag_t>(k + 1));
            r.object_names.push_back(object_name(g * NAMES_PER_GROUP + k));
        }
        d->groups.push_back(std::move(r));
    }
}

void stop()
{
    UF_PART_close_all();
    nx_stop();
    if (kernel_started()) kernel_stop();
}

// The groups an iteration made, deleted so that every iteration sees the same part.
void delete_groups(tag_t part)
{
    std::vector<tag_t> made;
    for (tag_t g = NULL_TAG;
         UF_OBJ_cycle_objs_in_part(part, UF_group_type, &g) == 0 && g != NULL_TAG;)
        made.push_back(g);
    for (tag_t g : made) UF_OBJ_delete_object(g);
}

void BM_RegroupObjects(benchmark::State& state)
{
    Drawing_Part d;
    start(&d);
    int made = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(regroup_objects_ug(d.part, d.groups));
        state.PauseTiming();
        made = 0;
        for (tag_t g = NULL_TAG;
             UF_OBJ_cycle_objs_in_part(d.part, UF_group_type, &g) == 0 && g != NULL_TAG;)
            ++made;
        delete_groups(d.part);
        state.ResumeTiming();
    }
    if (made != GROUPS) state.SkipWithError("not every group made");
    state.SetItemsProcessed(state.iterations() * OBJECTS);
    stop();
}

// The walk re-grouping makes (each object's type and name asked), each name matched against
// every recorded name in turn.
template <typename Match>
long long walk(tag_t part, const Match& match)
{
    long long matched = 0;
    for (tag_t o = UF_OBJ_cycle_all(part, NULL_TAG); o != NULL_TAG; o = UF_OBJ_cycle_all(part, o)) {
        int type = 0, subtype = 0;
        char name[UF_OBJ_NAME_BUFSIZE] = "";
        UF_OBJ_ask_type_and_subtype(o, &type, &subtype);
        if (UF_OBJ_ask_name(o, name) == 0) matched += match(std::string(name));
    }
    return matched;
}

void BM_PlainWalkHashMap(benchmark::State& state)
{
    Drawing_Part d;
    start(&d);
    std::unordered_map<std::string, int> index;
    for (int g = 0; g < GROUPS; ++g)
        for (const std::string& n : d.groups[g].object_names) index.emplace(n, g);
    long long matched = 0;
    for (auto _ : state) {
        matched = walk(d.part, [&](const std::string& n) { return index.count(n) != 0 ? 1 : 0; });
        benchmark::DoNotOptimize(matched);
    }
    if (matched != OBJECTS) state.SkipWithError("names not all matched");
    state.SetItemsProcessed(state.iterations() * OBJECTS);
    stop();
}

void BM_PlainWalkLinearNameScan(benchmark::State& state)
{
    Drawing_Part d;
    start(&d);
    long long matched = 0;
    for (auto _ : state) {
        matched = walk(d.part, [&](const std::string& n) {
            int found = 0;
            for (const Group_Record& g : d.groups)
                for (const std::string& m : g.object_names)
                    if (m == n) {
                        ++found;
                        break;
                    }
            return found;
        });
        benchmark::DoNotOptimize(matched);
    }
    if (matched != OBJECTS) state.SkipWithError("names not all matched");
    state.SetItemsProcessed(state.iterations() * OBJECTS);
    stop();
}

} // namespace

BENCHMARK(BM_RegroupObjects)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainWalkHashMap)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainWalkLinearNameScan)->Unit(benchmark::kMillisecond);

// The history table of a body of n feature records (a block, then per step a cylinder subtracted
// by a boolean feature and a blend on the block: two lines a step), against copying the same
// records. Each boolean looks through every earlier record for its target and tool, and each line
// shares its state with the earlier records on the same entity, so the table grows with n squared
// where the copy grows with n; the ratio at 2,000 records is the figure to watch.
#include <benchmark/benchmark.h>

#include <vector>

#include "gco/store/csg_records.h"
#include "nx/read/history/history_table.h"
#include "nx/read/reader_environment.h"

namespace {

constexpr int BLOCK_BODY = 1;
constexpr int FIRST_TOOL_BODY = 100000;

struct Body_History {
    std::vector<Feat_struc> feat;
    std::vector<int> oper;
    int lines = 0;
};

Feat_struc record(const char* type, int ftype_id, const char* name, int index, int work, int target,
                  int tool)
{
    Feat_struc f;
    f.ftype = type;
    f.ftype_id = ftype_id;
    f.fname = name;
    f.ug_tag = static_cast<tag_t>(index + 1);
    f.gco_id = index + 2;
    f.work_id = work;
    f.target_ref = target;
    f.tool_ref = tool;
    return f;
}

// About n records: the block and (n - 1) / 3 steps.
Body_History chain_of(int n)
{
    Body_History h;
    h.feat.push_back(record("BLOCK", FEAT_PRIM, "BLOCK(1)", 0, BLOCK_BODY, 0, 0));
    h.oper.push_back(CSG_NULL);
    for (int step = 0; static_cast<int>(h.feat.size()) + 3 <= n; ++step) {
        const int index = static_cast<int>(h.feat.size());
        const int tool = FIRST_TOOL_BODY + step;
        h.feat.push_back(record("CYLINDER", FEAT_PRIM, "CYLINDER(2)", index, tool, 0, 0));
        h.feat.push_back(record("META", FEAT_BOOL, "SUBTRACT(3)", index + 1, -1, BLOCK_BODY, tool));
        h.feat.push_back(record("BLEND", FEAT_OPER, "BLEND(4)", index + 2, -1, BLOCK_BODY, 0));
        h.oper.insert(h.oper.end(), {CSG_NULL, CSG_SUBTRACT, CSG_FILLET});
        h.lines += 2;
    }
    return h;
}

// What the table changes in the records, put back before each build.
void restore(std::vector<Feat_struc>* feat, const std::vector<Feat_struc>& from)
{
    for (std::size_t i = 0; i < from.size(); ++i) {
        (*feat)[i].hist_proc_no = from[i].hist_proc_no;
        (*feat)[i].target_ref = from[i].target_ref;
    }
}

void BM_ProcessHistory(benchmark::State& state)
{
    nx_reader_environment = Nx_Reader_Environment{};
    const Body_History h = chain_of(static_cast<int>(state.range(0)));
    std::vector<Feat_struc> feat = h.feat;
    std::vector<Csg_Operation> table(static_cast<std::size_t>(h.lines) + 1);
    for (auto _ : state) {
        restore(&feat, h.feat);
        int lhis = h.lines;
        const int result = process_history(feat.data(), static_cast<int>(feat.size()), &lhis,
                                           table.data(), h.lines + 1, h.oper.data(), 0);
        if (result != 0 || lhis != h.lines) state.SkipWithError("history not built");
        benchmark::DoNotOptimize(table.data());
    }
    state.SetComplexityN(state.range(0));
}

void BM_CopyRecords(benchmark::State& state)
{
    const Body_History h = chain_of(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        std::vector<Feat_struc> copy = h.feat;
        benchmark::DoNotOptimize(copy.data());
    }
    state.SetComplexityN(state.range(0));
}

} // namespace

BENCHMARK(BM_ProcessHistory)->Arg(500)->Arg(1000)->Arg(2000)->Complexity();
BENCHMARK(BM_CopyRecords)->Arg(500)->Arg(1000)->Arg(2000)->Complexity();

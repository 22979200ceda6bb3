// One open-solid face into a sheet body: the same face accepted at its first CRTSFA (the
// baseline) and at the last of the tolerance walk, every CRTSFA before it making no sense of the
// loops (state 16403: 31 CRTSFA calls and 30 roll-backs by default), in one run; both end with the
// same sheet, so their ratio is the cost of the walk. A face that no CRTSFA accepts ends without
// a sheet and does less than either (it is timed for itself, not as a ratio). The counters give
// the calls per face from the kernel's journal.
#include <benchmark/benchmark.h>

#include <string>

#include "parasolid/bridge/bridge_settings.h"
#include "parasolid/bridge/topology/ps_attributes.h"
#include "parasolid/open_solids/open_solid_faces.h"
#include "platform/kernel/kernel_ki.h"
#include "platform/kernel/kernel_session.h"
#include "runtime/messages.h"
#include "tests/support/breps/brep_fixtures.h"

namespace {

// CRTSFA calls of the whole tolerance walk with the default settings.
constexpr int kWalkCalls = 31;

struct Session {
    Session()
    {
        Kernel_Start_Options options;
        options.ignore_environment = true;
        options.journal_in_memory = true;
        kernel_start(&options);
        reset_bridge_settings();
        reset_open_solid_face_environment();
        reset_ps_attribute_types();
        define_ps_attribute_types();
        reset_progress_log_switches();
        progress_log.screen_on = 0;
    }
    ~Session()
    {
        reset_open_solid_face_environment();
        reset_ps_attribute_types();
        kernel_stop();
    }
};

size_t calls_named(const std::string& journal, const char* name)
{
    const std::string start = std::string(name) + "(";
    size_t n = 0;
    for (size_t at = 0; at < journal.size();) {
        if (journal.compare(at, start.size(), start) == 0) ++n;
        const size_t end = journal.find('\n', at);
        if (end == std::string::npos) break;
        at = end + 1;
    }
    return n;
}

void run_face(benchmark::State& state, const char* faults)
{
    brep_fixtures::Brep_Model model;
    if (brep_fixtures::build_one_shell_brep(
            {brep_fixtures::plane_face({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 10, 10})}, &model) !=
        0) {
        state.SkipWithError("no face");
        return;
    }
    size_t crtsfa = 0, rollbacks = 0, sheets = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // a session of its own each time: what a face leaves in the partition (its sheet's
        // geometry, kept past the sheet's deletion) would slow every later face down
        Session session;
        kernel_clear_faults();
        if (faults) kernel_inject_faults(faults);
        kernel_journal_clear();
        state.ResumeTiming();
        int body = -1, ifail = 0, face_state = 0;
        create_open_solid_faces(&model.block, model.face_ids[0], &body, &ifail, &face_state);
        state.PauseTiming();
        const std::string journal = kernel_journal_text();
        crtsfa += calls_named(journal, "CRTSFA");
        rollbacks += calls_named(journal, "ROLBLM");
        int ifail_delete = 0;
        sheets += body > 0;
        if (body > 0) DELENT(&body, &ifail_delete);
        state.ResumeTiming();
    }
    // The first call of each session also tried the roll marks once, for the environment.
    const double faces = static_cast<double>(state.iterations());
    state.counters["crtsfa_per_face"] = static_cast<double>(crtsfa) / faces;
    state.counters["rollbacks_per_face"] = static_cast<double>(rollbacks) / faces - 1;
    state.counters["sheets_per_face"] = static_cast<double>(sheets) / faces;
}

void BM_FaceAcceptedAtFirstCrtsfa(benchmark::State& state)
{
    run_face(state, nullptr);
}

// Every CRTSFA of the walk but its last senseless: one entry per call.
std::string senseless_but_last()
{
    std::string faults;
    for (int call = 1; call < kWalkCalls; ++call)
        faults += "CRTSFA=state:16403/1061@" + std::to_string(call) + ";";
    return faults;
}

void BM_FaceAcceptedAtLastCrtsfa(benchmark::State& state)
{
    const std::string faults = senseless_but_last();
    run_face(state, faults.c_str());
}

void BM_FaceEveryCrtsfaSenseless(benchmark::State& state)
{
    run_face(state, "CRTSFA=state:16403/1061@1+");
}

BENCHMARK(BM_FaceAcceptedAtFirstCrtsfa)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FaceAcceptedAtLastCrtsfa)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FaceEveryCrtsfaSenseless)->Unit(benchmark::kMillisecond);

} // namespace

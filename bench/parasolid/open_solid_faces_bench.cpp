// One open-solid face into a sheet body: a face whose every CRTSFA makes no sense of its loops
// (state 16403, the whole tolerance walk: 31 CRTSFA calls and 30 roll-backs by default), against
// the same face accepted at its first CRTSFA, in one run. The counters give the calls per face
// from the kernel's journal.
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
    Session session;
    size_t crtsfa = 0, rollbacks = 0;
    for (auto _ : state) {
        state.PauseTiming();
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
        if (body > 0) DELENT(&body, &ifail_delete);
        state.ResumeTiming();
    }
    // The first call also tried the roll marks once, for the environment.
    const double faces = static_cast<double>(state.iterations());
    state.counters["crtsfa_per_face"] = static_cast<double>(crtsfa) / faces;
    state.counters["rollbacks_per_face"] = (static_cast<double>(rollbacks) - 1) / faces;
}

void BM_FaceAcceptedAtFirstCrtsfa(benchmark::State& state)
{
    run_face(state, nullptr);
}

void BM_FaceEveryCrtsfaSenseless(benchmark::State& state)
{
    run_face(state, "CRTSFA=state:16403/1061@1+");
}

BENCHMARK(BM_FaceAcceptedAtFirstCrtsfa)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FaceEveryCrtsfaSenseless)->Unit(benchmark::kMillisecond);

} // namespace

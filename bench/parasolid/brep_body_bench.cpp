// brep_solid_to_ps_body on a closed brep of 5,000 quad faces (a torus grid) at tolerant-modelling
// level 3, against the same body made directly in the same run: create_ps_topology and every
// surface, curve and point created and attached, with no preparation, no tolerances, no
// attributes. Counters: the ratio of the two and the roll marks the builder set (one per face and
// one before the tolerances).
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "gco/store/topology_records.h"
#include "parasolid/bodies/brep_body.h"
#include "parasolid/bridge/bridge_settings.h"
#include "parasolid/bridge/geometry/ps_curves.h"
#include "parasolid/bridge/geometry/ps_surfaces.h"
#include "parasolid/bridge/topology/ps_attributes.h"
#include "parasolid/bridge/topology/ps_tolerances.h"
#include "parasolid/bridge/topology/ps_topology.h"
#include "platform/kernel/kernel_ki.h"
#include "platform/kernel/kernel_session.h"
#include "runtime/messages.h"
#include "tests/support/breps/quad_torus_brep.h"

namespace {

using Clock = std::chrono::steady_clock;

void quiet()
{
    reset_progress_log_switches();
    progress_log.screen_on = 0;
    progress_log.progress_file = nullptr;
}

struct Session {
    explicit Session(bool journal)
    {
        Kernel_Start_Options options;
        options.ignore_environment = true;
        options.journal_in_memory = journal;
        kernel_start(&options);
        reset_ps_attribute_types();
    }
    ~Session()
    {
        reset_ps_attribute_types();
        kernel_stop();
    }
};

int attach(int entity, int geometry)
{
    int sense = 1, ifail = 0;
    ATTGEO(&entity, &geometry, &sense, &ifail);
    return ifail;
}

// The body made directly: topology, then each face's surface, edge's curve and vertex's point.
int direct_body(GCO_Block* block)
{
    Ps_Topology t;
    if (create_ps_topology(block, 0, &t) != 0) return -1;
    const GCO_Brep* brep = static_cast<const GCO_Brep*>(block->gco_data[0].entity);
    int failures = 0;
    for (int k = 0; k < t.nfaces; ++k) {
        const GCO_Face* f = static_cast<const GCO_Face*>(block->gco_data[brep->faceid[k]].entity);
        const char* kind = nullptr;
        int tag = 0;
        failures += create_ps_surface(&block->gco_data[f->surfid], &kind, &tag) != 0 ||
                    attach(t.tags[t.first_face + k], tag) != 0;
    }
    for (int k = 0; k < t.nedges; ++k) {
        const GCO_Edge* e = static_cast<const GCO_Edge*>(block->gco_data[t.edge_ids[k]].entity);
        const char* kind = nullptr;
        int tag = 0;
        failures += create_ps_curve(&block->gco_data[e->curvid], 1, &kind, &tag) != 0 ||
                    attach(t.tags[t.first_edge + k], tag) != 0;
    }
    for (int k = 0; k < t.nvertices; ++k) {
        int point = 0;
        failures += create_ps_vertex_point(block, t.vertex_ids[k], &point) != 0 ||
                    attach(t.tags[t.first_vertex + k], point) != 0;
    }
    free_ps_topology(&t);
    return failures;
}

size_t count_of(const std::string& text, const std::string& part)
{
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

void BM_BrepBodyAgainstDirectAttachments(benchmark::State& state)
{
    quiet();
    reset_bridge_settings();
    pstolmodel = 3;
    brep_fixtures::Brep_Model model;
    quad_torus::build_quad_torus(100, 50, 100.0, 30.0, &model);
    double builder = 0.0, direct = 0.0;
    for (auto _ : state) {
        Session session(false);
        int body = 0;
        auto t0 = Clock::now();
        if (brep_solid_to_ps_body(&model.block, 0, &body) != 0 || body == 0)
            state.SkipWithError("builder");
        builder += std::chrono::duration<double>(Clock::now() - t0).count();
        t0 = Clock::now();
        if (direct_body(&model.block) != 0) state.SkipWithError("direct");
        direct += std::chrono::duration<double>(Clock::now() - t0).count();
    }
    // One more build, untimed, with the journal on: the marks it sets.
    Session session(true);
    int body = 0;
    brep_solid_to_ps_body(&model.block, 0, &body);
    state.counters["builder_over_direct"] = direct > 0 ? builder / direct : 0;
    state.counters["roll_marks"] = static_cast<double>(count_of(kernel_journal_text(), "ROLSMK("));
    state.counters["faces"] = 5000;
}
BENCHMARK(BM_BrepBodyAgainstDirectAttachments)->Iterations(2)->Unit(benchmark::kMillisecond);

} // namespace

// The NX writer's bodies. Tracking (track_body_faces_edges_ug) of an imported body of nu x nv
// plane quads on a torus (nu nv faces, 2 nu nv edges; 50 x 50: 2,500 faces and 5,000 edges),
// made by the brep builder and imported into the part: with "KWL/HE_ID" on every face and edge,
// without it (the geometric fallback: every NX face's middle projected onto every ZID face
// of the range), and without it with every ZID edge named '#E<n>' (the edge fallback then
// measures every ZID edge against every NX edge), against a plain kernel walk of the same
// attributes (the body's faces and edges listed, IDATEN, OUTATT and GTINLI on each) with no
// ZID work. And wr_solid_ug over 100 cubes through the converter's double (a process start,
// a neutral file, a transmit file and an import each) against the same 100 cubes built in
// process by the brep builder and imported. Times are per call; the counters give per entity
// and per solid figures.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "gco/attributes/named_attributes.h"
#include "gco/attributes/transform_settings.h"
#include "gco/store/gco_block.h"
#include "gco/store/gco_header.h"
#include "gco/store/topology_records.h"
#include "nx/write/bodies/converter/converter_environment.h"
#include "nx/write/bodies/face_tracking.h"
#include "nx/write/bodies/solid_writer.h"
#include "nx/write/settings/nx_write_run.h"
#include "nx/write/settings/nx_write_settings.h"
#include "parasolid/bodies/brep_body.h"
#include "parasolid/bridge/bridge_settings.h"
#include "parasolid/bridge/topology/ps_attributes.h"
#include "platform/kernel/kernel_ki.h"
#include "platform/kernel/kernel_session.h"
#include "platform/kernel/kernel_tokens.h"
#include "platform/nx/nx_session.h"
#include "platform/nx/nx_uf.h"
#include "platform/windows/fs.h"
#include "runtime/messages.h"
#include "runtime/settings.h"
#include "runtime/solid_summary.h"
#include "tests/support/breps/closed_breps.h"
#include "tests/support/breps/quad_torus_brep.h"

// Where the build put the converter's double (the benchmark's build defines it).
#ifndef QUILLON_DOUBLES_DIR
#define QUILLON_DOUBLES_DIR "tools/doubles"
#endif

namespace {

using Clock = std::chrono::steady_clock;

constexpr double TORUS_MAJOR = 100.0, TORUS_MINOR = 30.0;
constexpr int SOLIDS = 100;
constexpr double CUBE_SIDE = 10.0;

std::string scratch()
{
    static std::string dir;
    if (dir.empty()) {
        char pattern[] = "/tmp/quillon_bodies_bench_XXXXXX";
        if (mkdtemp(pattern) != nullptr) {
            dir = pattern;
            std::atexit([] { platform_remove_tree(dir.c_str()); });
        } else {
            dir = "/tmp";
        }
    }
    return dir;
}

// The messages go to a progress file nobody reads, as in a batch run.
void quiet_log()
{
    reset_progress_log_switches();
    progress_log.screen_on = 0;
    progress_log.debug_on = 0;
    if (progress_log.progress_file == nullptr)
        progress_log.progress_file = std::fopen("/dev/null", "w");
}

void reset_writer()
{
    reset_nx_write_settings();
    reset_nx_write_run();
    reset_bridge_settings();
    run_status = Run_Status{0, 0};
    units_factor = 1.0;
    surf_check = 0;
    solid_outcomes = Solid_Outcomes{};
}

// A stand-in session with a new metric part: the bodies are made in its partition.
struct Nx_Part {
    explicit Nx_Part(const std::string& name)
    {
        Nx_Start_Options options;
        options.ignore_environment = true;
        nx_start(&options);
        reset_ps_attribute_types();
        const std::string file = scratch() + "/" + name + ".prt";
        std::remove(file.c_str());
        ok = UF_PART_new(file.c_str(), UF_PART_METRIC, &part) == 0;
    }
    ~Nx_Part()
    {
        UF_PART_close_all();
        nx_stop();
        if (kernel_started()) kernel_stop();
        reset_ps_attribute_types();
    }
    Nx_Part(const Nx_Part&) = delete;
    Nx_Part& operator=(const Nx_Part&) = delete;
    tag_t part = NULL_TAG;
    bool ok = false;
};

// ---- tracking

enum class Labels {
    he_id,       // "KWL/HE_ID" on every kernel face and edge, as the converter leaves them
    none,        // no attribute: faces by distance, edges unnamed (no '#' name to give)
    named_edges, // no attribute, every ZID edge named '#E<gco id>': edges by distance too
};

// The kernel body's faces or edges (KI_class_face, KI_class_edge) as a tag list.
std::vector<int> kernel_entities(int body, int entity_class)
{
    int list = 0, count = 0, ifail = 0;
    IDCOEN(&body, &entity_class, &list, &count, &ifail);
    std::vector<int> tags(static_cast<size_t>(ifail == 0 ? count : 0));
    if (!tags.empty()) {
        const int first = 1;
        GTTGLI(&list, &first, &count, tags.data(), &ifail);
    }
    if (list != 0) DELENT(&list, &ifail);
    return tags;
}

// Every "KWL/HE_ID" attribute of the body's faces and edges deleted.
void strip_he_ids(int body, int definition)
{
    for (const int entity_class :
         {static_cast<int>(KI_class_face), static_cast<int>(KI_class_edge)})
        for (int entity : kernel_entities(body, entity_class)) {
            int attribute = 0, ifail = 0;
            IDATEN(&entity, &definition, &attribute, &ifail);
            if (ifail == 0 && attribute != 0) DELENT(&attribute, &ifail);
        }
}

// The torus made by the brep builder and imported into a fresh part, labelled as asked.
struct Tracked_Body {
    std::unique_ptr<Nx_Part> session;
    brep_fixtures::Brep_Model model;
    int kernel_body = 0;
    tag_t body = NULL_TAG;
    int definition = 0;
    int faces = 0, edges = 0;
};

bool make_tracked_body(int nu, int nv, Labels labels, Tracked_Body* t)
{
    reset_writer();
    pstolmodel = 3;
    t->session = std::make_unique<Nx_Part>("torus");
    if (!t->session->ok) return false;
    if (quad_torus::build_quad_torus(nu, nv, TORUS_MAJOR, TORUS_MINOR, &t->model) != 0)
        return false;
    brep_solid_to_ps_body(&t->model.block, 0, &t->kernel_body);
    if (t->kernel_body == 0) return false;
    if (UF_PS_create_obj_from_ps_tag(static_cast<tag_t>(t->kernel_body), &t->body) != 0)
        return false;
    t->definition = ps_attribute_types().he_id;
    if (t->definition == 0) return false;
    if (labels != Labels::he_id) strip_he_ids(t->kernel_body, t->definition);
    const quad_torus::Ids ids{nu, nv};
    for (int j = 0; labels == Labels::named_edges && j < nv; ++j)
        for (int i = 0; i < nu; ++i)
            for (const int e : {ids.u_edge(i, j), ids.v_edge(i, j)}) {
                const std::string name = "#E" + std::to_string(e);
                add_tag_attribute(t->model.slots(), e, name.c_str());
            }
    for (int i = 0; i < t->model.block.num_ents; ++i) t->model.slots()[i].tg_id = GCO_ID_NONE;
    t->faces = static_cast<int>(kernel_entities(t->kernel_body, KI_class_face).size());
    t->edges = static_cast<int>(kernel_entities(t->kernel_body, KI_class_edge).size());
    return true;
}

// The ZID faces and edges the tracking linked (tg_id set).
int linked_slots(Tracked_Body& t)
{
    int n = 0;
    for (int i = 0; i < t.model.block.num_ents; ++i) {
        const GCO_Data& s = t.model.slots()[i];
        if (s.header == nullptr || s.tg_id == GCO_ID_NONE) continue;
        if (s.header->entity_type == GCO_FACE || s.header->entity_type == GCO_EDGE) ++n;
    }
    return n;
}

// Each run on a body built afresh (the tracking links slots and names faces once).
void run_tracking(benchmark::State& state, Labels labels)
{
    const int nu = static_cast<int>(state.range(0)), nv = static_cast<int>(state.range(1));
    quiet_log();
    int entities = 0, linked = 0;
    for (auto _ : state) {
        Tracked_Body t;
        if (!make_tracked_body(nu, nv, labels, &t)) {
            state.SkipWithError("the torus body could not be made");
            break;
        }
        const auto t0 = Clock::now();
        const int rc = track_body_faces_edges_ug(t.body, t.definition, 0, t.model.slots(), 0,
                                                 t.model.block.num_ents - 1);
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - t0).count());
        if (rc != 0) state.SkipWithError("tracking failed");
        entities = t.faces + t.edges;
        linked = linked_slots(t);
    }
    state.counters["faces"] = nu * nv;
    state.counters["edges"] = 2 * nu * nv;
    state.counters["linked"] = linked;
    state.counters["per_entity"] = benchmark::Counter(
        entities, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_TrackWithHeId(benchmark::State& state)
{
    run_tracking(state, Labels::he_id);
}
BENCHMARK(BM_TrackWithHeId)
    ->Args({50, 50})
    ->Args({25, 20})
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

void BM_TrackByDistance(benchmark::State& state)
{
    run_tracking(state, Labels::none);
}
BENCHMARK(BM_TrackByDistance)
    ->Args({50, 50})
    ->Args({25, 20})
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

void BM_TrackByDistanceNamedEdges(benchmark::State& state)
{
    run_tracking(state, Labels::named_edges);
}
// Every NX edge against the named ZID edges whose curve middle can lie within reach of its box.
BENCHMARK(BM_TrackByDistanceNamedEdges)
    ->Args({10, 10})
    ->Args({20, 10})
    ->Args({25, 20})
    ->Args({50, 50})
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// The baseline: the kernel's own walk of the same attributes, nothing asked of the ZID slots.
// The number of he_ids read.
int walk_he_ids(int body, int definition, long* sum)
{
    int read = 0;
    for (const int entity_class :
         {static_cast<int>(KI_class_edge), static_cast<int>(KI_class_face)})
        for (int entity : kernel_entities(body, entity_class)) {
            int attribute = 0, ifail = 0;
            IDATEN(&entity, &definition, &attribute, &ifail);
            if (ifail != 0 || attribute == 0) continue;
            int ints = 0, reals = 0, strings = 0;
            const int max_chars = 0, one = 1;
            OUTATT(&attribute, &max_chars, &ints, &reals, &strings, &ifail);
            int he_id = 0;
            if (ifail == 0) GTINLI(&ints, &one, &one, &he_id, &ifail);
            if (ifail == 0) {
                *sum += he_id;
                ++read;
            }
            for (int list : {ints, reals, strings})
                if (list != 0) DELENT(&list, &ifail);
        }
    return read;
}

void BM_KernelAttributeWalk(benchmark::State& state)
{
    const int nu = static_cast<int>(state.range(0)), nv = static_cast<int>(state.range(1));
    const Labels labels = state.range(2) != 0 ? Labels::he_id : Labels::none;
    quiet_log();
    Tracked_Body t;
    if (!make_tracked_body(nu, nv, labels, &t)) {
        state.SkipWithError("the torus body could not be made");
        return;
    }
    int read = 0;
    long sum = 0;
    for (auto _ : state) {
        read = walk_he_ids(t.kernel_body, t.definition, &sum);
        benchmark::DoNotOptimize(sum);
    }
    if (labels == Labels::he_id && read != t.faces + t.edges)
        state.SkipWithError("an entity had no he_id");
    state.counters["he_ids_read"] = read;
    state.counters["per_entity"] =
        benchmark::Counter(t.faces + t.edges, benchmark::Counter::kIsIterationInvariantRate |
                                                  benchmark::Counter::kInvert);
}
// Arguments: nu, nv, and 1 when the body carries the attributes.
BENCHMARK(BM_KernelAttributeWalk)
    ->Args({50, 50, 1})
    ->Args({50, 50, 0})
    ->Args({25, 20, 1})
    ->Args({25, 20, 0})
    ->Unit(benchmark::kMillisecond);

// ---- 100 solids

struct Cubes {
    std::vector<std::unique_ptr<closed_breps::Brep_Model>> models;
    bool ok = true;
};

Cubes make_cubes()
{
    Cubes c;
    for (int i = 0; i < SOLIDS && c.ok; ++i) {
        auto m = std::make_unique<closed_breps::Brep_Model>();
        c.ok = closed_breps::build_cube(CUBE_SIDE, m.get()) == 0;
        if (!c.ok) break;
        m->rec<GCO_Brep>(m->solid_id)->complet = 0; // closed: not read back as an open solid
        for (int k = 0; k < m->block.num_ents; ++k) m->slots()[k].tg_id = GCO_ID_NONE;
        c.models.push_back(std::move(m));
    }
    return c;
}

// The converter's world: its folders, its double, the run's progress file.
void converter_environment()
{
    const std::string temp = scratch() + "/kwc_temp";
    platform_make_dir(temp.c_str());
    setenv("KWC_TEMP_DIR", temp.c_str(), 1);
    setenv("KWC_LOAD_LIB", QUILLON_DOUBLES_DIR, 1);
    setenv("P_SCHEMA", scratch().c_str(), 1);
    std::snprintf(progress_log.progress_path, sizeof progress_log.progress_path, "%s",
                  (scratch() + "/run.log").c_str());
    read_converter_environment();
}

void BM_SolidWriterThroughTheDouble(benchmark::State& state)
{
    quiet_log();
    int written = 0;
    for (auto _ : state) {
        state.PauseTiming();
        reset_writer();
        converter_environment();
        Cubes cubes = make_cubes();
        auto session = std::make_unique<Nx_Part>("solids");
        if (!cubes.ok || !session->ok) state.SkipWithError("no cubes or no part");
        state.ResumeTiming();
        written = 0;
        for (auto& m : cubes.models) {
            tag_t body = NULL_TAG;
            if (wr_solid_ug(m->slots(), m->block.num_ents, m->solid_id, &body) == 0 &&
                body != NULL_TAG)
                ++written;
        }
        state.PauseTiming();
        delete_solid_temp_files();
        session.reset();
        state.ResumeTiming();
    }
    if (written != SOLIDS) state.SkipWithError("not every cube came back as a body");
    state.counters["solids"] = SOLIDS;
    state.counters["per_solid"] = benchmark::Counter(
        SOLIDS, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_SolidWriterThroughTheDouble)
    ->Iterations(2)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

// What one start of the double costs before any work, started as the writer starts it
// (posix_spawn): no arguments, so it stops at once (exit 3, a bad argument vector).
void BM_DoubleStartAlone(benchmark::State& state)
{
    std::string program = std::string(QUILLON_DOUBLES_DIR) + "/hexmend381.exe";
    char* argv[] = {program.data(), nullptr};
    int code = 0;
    for (auto _ : state) {
        pid_t child = 0;
        int status = 0;
        if (posix_spawn(&child, program.c_str(), nullptr, nullptr, argv, environ) != 0 ||
            waitpid(child, &status, 0) != child) {
            state.SkipWithError("the double could not be started");
            break;
        }
        code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    state.counters["exit_code"] = code;
}
BENCHMARK(BM_DoubleStartAlone)->Iterations(50)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_BrepBuilderInProcess(benchmark::State& state)
{
    quiet_log();
    int built = 0;
    for (auto _ : state) {
        state.PauseTiming();
        reset_writer();
        Cubes cubes = make_cubes();
        auto session = std::make_unique<Nx_Part>("builder");
        if (!cubes.ok || !session->ok) state.SkipWithError("no cubes or no part");
        state.ResumeTiming();
        built = 0;
        for (auto& m : cubes.models) {
            int kernel_body = 0;
            tag_t body = NULL_TAG;
            brep_solid_to_ps_body(&m->block, m->solid_id, &kernel_body);
            if (kernel_body != 0 &&
                UF_PS_create_obj_from_ps_tag(static_cast<tag_t>(kernel_body), &body) == 0)
                ++built;
        }
        state.PauseTiming();
        session.reset();
        state.ResumeTiming();
    }
    if (built != SOLIDS) state.SkipWithError("not every cube was built");
    state.counters["solids"] = SOLIDS;
    state.counters["per_solid"] = benchmark::Counter(
        SOLIDS, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_BrepBuilderInProcess)->Iterations(5)->UseRealTime()->Unit(benchmark::kMillisecond);

} // namespace

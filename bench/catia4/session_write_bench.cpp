// The session procedure file of a CATIA V4 session output, nested two levels: 1,000 top-level
// dittos of an outer detail, each holding one ditto of an inner detail of 10,000 points. The
// session writer copies every detail it places (the outer one and, inside it, the inner one) to
// count its own entities, so its cost is the copies of the inner detail, one per placement.
//
// SessionWrite: write_session_iua over the whole model (its four files rewritten each time),
// the detail model files already there (empty). CopyDetail: copy_detail_block of the inner
// detail 1,000 times, the least the session writer's copies cost. Reported: the time of each and,
// on SessionWrite, the ratio of its time to the copies' time of the same run ("ratio_to_copies")
// and the model blocks written (2,001: the top-level model and both details of each ditto).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "catia4/write/driver/assembly_output.h"
#include "catia4/write/driver/detail_file_names.h"
#include "catia4/write/write_settings.h"
#include "gco/attributes/named_attributes.h"
#include "gco/copy/details.h"
#include "gco/store/curve_records.h"
#include "gco/store/gco_block.h"
#include "gco/store/gco_header.h"
#include "gco/store/structure_records.h"
#include "gco/store/tables/create_modes.h"
#include "runtime/messages.h"
#include "runtime/settings.h"

namespace {

constexpr int POINTS = 10000;
constexpr int DITTOS = 1000;

struct Session_Model {
    GCO_Block block{};
    int inner = -1, outer = -1;
    std::string dir, output;
    Detail_File_Entry* list = nullptr;

    int add(int type, void* record, char usage)
    {
        if (block.num_ents >= block.max_ents) expand_gco_block(&block, block.max_ents + 1024);
        const int id = block.num_ents++;
        GCO_Data& s = block.gco_data[id];
        s.he_id = id;
        s.tg_id = -1;
        s.header = create_entity_header(GCO_HEADER_FULL, type, 0, 'm', 0, 'y', usage);
        s.entity = record;
        return id;
    }
    int ditto(int detail, char usage)
    {
        const double rows[12] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 10, 20, 30};
        return add(GCO_DITTO, create_ditto(GCO_DITTO_FULL, detail, 1.0, rows), usage);
    }
    int detail(const std::vector<int32_t>& members, const char* name)
    {
        const int id =
            add(GCO_DETAIL,
                create_detail(GCO_DETAIL_MEMBERS, static_cast<int>(members.size()), members.data()),
                'g');
        add_tag_attribute(block.gco_data, id, name);
        return id;
    }

    Session_Model()
    {
        expand_gco_block(&block, POINTS + DITTOS + 16);
        std::vector<int32_t> points;
        for (int k = 0; k < POINTS; ++k) {
            const double p[3] = {1.0 * k, 0.5 * k, 0.0};
            points.push_back(add(GCO_POINT, create_point(GCO_POINT_ARRAY, p), 'g'));
        }
        inner = detail(points, "inner");
        outer = detail({ditto(inner, 'g')}, "outer");
        for (int k = 0; k < DITTOS; ++k) ditto(outer, 'n');
        // A session's folder has at most 44 characters.
        dir = "/tmp/q106_bench_" + std::to_string(getpid());
        std::filesystem::create_directories(dir);
        output = dir + "/WING.model";
        // The detail models the session places, as the driver would have left them.
        for (const int id : {inner, outer}) {
            std::string path;
            if (build_detail_file_name(output.c_str(), &block, id, 1, 1.0, &list, &path) == 1)
                std::fclose(std::fopen(path.c_str(), "w"));
        }
    }
    ~Session_Model()
    {
        free_detail_file_list(&list);
        free_gco_block(&block);
        std::filesystem::remove_all(dir);
    }
};

Session_Model& model()
{
    static Session_Model m;
    return m;
}

void quiet()
{
    progress_log.progress_file = nullptr;
    progress_log.screen_on = 0;
    progress_log.errors_on = progress_log.warnings_on = progress_log.info_on = 0;
    catia_write_settings.catia_file_type = CATIA_FILE_SESSION;
}

double copies_seconds = 0.0; // CopyDetail's time per iteration, for the ratio

void BM_CopyDetail(benchmark::State& state)
{
    quiet();
    Session_Model& m = model();
    double seconds = 0.0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        for (int k = 0; k < DITTOS; ++k) {
            GCO_Block copy{};
            if (copy_detail_block(&m.block, m.inner, &copy) != 0) state.SkipWithError("no copy");
            benchmark::DoNotOptimize(copy.gco_data);
            free_gco_block(&copy);
        }
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    copies_seconds = seconds / static_cast<double>(state.iterations());
    state.SetItemsProcessed(state.iterations() * DITTOS);
}

void BM_SessionWrite(benchmark::State& state)
{
    quiet();
    Session_Model& m = model();
    double seconds = 0.0;
    for (auto _ : state) {
        int errors = 0;
        const auto start = std::chrono::steady_clock::now();
        if (write_session_iua(m.output.c_str(), &m.block, &m.list, &errors) != 0)
            state.SkipWithError("the session file failed");
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    // The model blocks the file holds: the top-level model and two per top-level ditto.
    std::ifstream session(m.dir + "/WING.iuaproc");
    int blocks = 0;
    for (std::string line; std::getline(session, line);)
        if (line.rfind("*--- ", 0) == 0) ++blocks;
    if (blocks != 2 * DITTOS + 1) state.SkipWithError("placements lost");
    state.counters["blocks"] = blocks;
    const double per_write = seconds / static_cast<double>(state.iterations());
    state.SetItemsProcessed(state.iterations() * DITTOS);
    state.counters["dittos"] = DITTOS;
    state.counters["detail_entities"] = POINTS;
    if (copies_seconds > 0.0) state.counters["ratio_to_copies"] = per_write / copies_seconds;
}

} // namespace

// The copies first: the session write's ratio is taken against them.
BENCHMARK(BM_CopyDetail)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SessionWrite)->Unit(benchmark::kMillisecond);

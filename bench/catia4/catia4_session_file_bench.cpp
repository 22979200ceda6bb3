// The session construction file of an assembly of 10^3 dittos, nested two levels: each top-level
// ditto places a frame detail that holds one ditto of a part detail of 10^4 points. Every
// placement copies its detail once (the check that it can be copied), so the work is at least
// 10^3 copies of the part detail.
//
// Reported: seconds of one write_session_iua, seconds of copy_detail_block of the part detail
// once per ditto in the same run, and their ratio, which should stay near 1 (what the session
// file adds beyond the copies is the name lookups, the member walks and the text).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "bench/support/catia4_write_scratch.h"
#include "catia4/write/driver/assembly_output.h"
#include "catia4/write/driver/detail_file_names.h"
#include "catia4/write/write_settings.h"
#include "gco/attributes/named_attributes.h"
#include "gco/copy/details.h"
#include "gco/store/records.h"

namespace {

constexpr int DITTOS = 1000;
constexpr int PART_POINTS = 10000;

const Catia4_Write_Scratch& scratch()
{
    static Catia4_Write_Scratch s("quillon_c4s_bench_");
    return s;
}

int append(GCO_Block* b, int type, void* record, char usage)
{
    if (b->num_ents >= b->max_ents) expand_gco_block(b, 1024);
    const int id = b->num_ents++;
    GCO_Data& s = b->gco_data[id];
    s.header = create_entity_header(GCO_HEADER_FULL, type, 1, 'm', 'y', 'y', usage);
    s.entity = record;
    s.he_id = -1;
    s.tg_id = -1;
    return id;
}

int append_detail(GCO_Block* b, const std::vector<int32_t>& members, const char* tag)
{
    const int id = append(
        b, GCO_DETAIL, create_detail(2700, static_cast<int>(members.size()), members.data()), 'g');
    add_tag_attribute(b->gco_data, id, tag);
    return id;
}

int append_ditto(GCO_Block* b, int detail_id, char usage)
{
    const double m[12] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};
    return append(b, GCO_DITTO, create_ditto(2710, detail_id, 1.0, m), usage);
}

struct Assembly {
    GCO_Block block{};
    int part = -1;
};

// The model and the detail models the driver would have written for it, with their names in
// the list as its detail walk leaves them.
void build_assembly(Assembly* a, const std::string& out, Detail_File_Entry** list)
{
    expand_gco_block(&a->block, PART_POINTS + DITTOS + 16);
    std::vector<int32_t> points;
    for (int i = 0; i < PART_POINTS; ++i) {
        const double p[3] = {double(i), 0, 0};
        points.push_back(append(&a->block, GCO_POINT, create_point(GCO_POINT_ARRAY, p), 'g'));
    }
    a->part = append_detail(&a->block, points, "part");
    const int inner = append_ditto(&a->block, a->part, 'g');
    const int frame = append_detail(&a->block, {inner}, "frame");
    for (int i = 0; i < DITTOS; ++i) append_ditto(&a->block, frame, 'n');
    for (const char* name : {"part", "frame"}) {
        auto* e = new Detail_File_Entry;
        e->detail_name = name;
        e->file_name = out + "/" + (name[0] == 'p' ? "PART" : "FRAME");
        e->next = *list;
        *list = e;
        std::ofstream(e->file_name + ".model") << "model";
    }
}

double seconds_since(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_SessionFileOfNestedDittos(benchmark::State& state)
{
    const std::string out = scratch().dir;
    Detail_File_Entry* list = nullptr;
    Assembly a;
    build_assembly(&a, out, &list);
    const std::string wing = out + "/wing.model";
    int errors = 0;
    double session = 0, copies = 0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        if (write_session_iua(wing.c_str(), &a.block, &list, &errors) != 0) std::abort();
        session = seconds_since(start);
        start = std::chrono::steady_clock::now();
        for (int i = 0; i < DITTOS; ++i) {
            GCO_Block copy{};
            if (copy_detail_block(&a.block, a.part, &copy) != 0) std::abort();
            free_gco_block(&copy);
        }
        copies = seconds_since(start);
    }
    state.counters["session_s"] = session;
    state.counters["copies_s"] = copies;
    state.counters["ratio"] = copies > 0 ? session / copies : 0;
    free_detail_file_list(&list);
    free_gco_block(&a.block);
}
BENCHMARK(BM_SessionFileOfNestedDittos)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

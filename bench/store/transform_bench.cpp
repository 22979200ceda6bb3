// Entity transforms over a block of 10^6 mixed entities and the scaling of that block to new
// units, beside a walk that only reads the headers; point matching on 10^6 facet points in one
// call and in 10^4 calls of 20.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "gco/store/tables/create_modes.h"
#include "gco/store/records.h"
#include "store_ops/transforms/block_transforms.h"
#include "store_ops/transforms/entity_transforms.h"
#include "maths/point_matching.h"

namespace {

constexpr int kEntities = 1000000;

// Pairs a record with its type code, which the void pointer alone would lose and the slot's header
// needs.
struct Made_Record {
    int type;
    void* record;
};

// The mix of record kinds, taken in turn.
using Record_Maker = Made_Record (*)(double x, double y, double z);
// The lambdas capture nothing, so they convert to plain function pointers. Their order fixes which
// k gets which kind.
constexpr Record_Maker RECORD_MAKERS[] = {
    [](double x, double y, double z) {
        return Made_Record{GCO_POINT, create_point(GCO_POINT_XYZ, x, y, z)};
    },
    [](double x, double y, double z) {
        GCO_Conic* c = create_conic(-1);
        // Only the vertex is set here; the other fields stay as create_conic leaves them.
        c->vertex = Vec3{x, y, z};
        return Made_Record{GCO_CONIC, c};
    },
    [](double x, double y, double z) {
        const double p[6] = {x, y, z, x + 1, y, z};
        return Made_Record{GCO_STRING, create_string(GCO_STRING_SEGMENT_ARRAY, p, GCO_STRING_END)};
    },
    [](double x, double y, double z) {
        const double pts[16] = {x, y, z, 1, x + 1, y, z, 1, x + 2, y + 1, z, 1, x + 3, y, z, 1};
        // Three knots at 0 and three at 1 leave a single span, matching ext from 0 to 1. The poles
        // above carry a fourth value of 1 each, so none is weighted over another.
        const double knots[6] = {0, 0, 0, 1, 1, 1}, origin[3] = {0, 0, 0}, ext[2] = {0, 1};
        return Made_Record{GCO_PCURVE, create_pcurve(GCO_PCURVE_NURBS, 3, 4, pts, knots, origin, 0,
                                                     ext, 0, 0, 0, 0, 0)};
    },
    [](double x, double y, double z) {
        const double O[3] = {x, y, z}, X[3] = {1, 0, 0}, Z[3] = {0, 0, 1};
        return Made_Record{GCO_CYLINDER, create_cylinder(GCO_CYLINDER_FULL, 2.0, O, X, Z)};
    },
    [](double x, double y, double z) {
        const double O[3] = {x, y, z};
        return Made_Record{GCO_VERTEX,
                           create_vertex(GCO_VERTEX_FULL, O, 0, 0, (const int32_t*)nullptr)};
    },
};
// Taken from the table, so a new maker joins the mix without another edit.
constexpr int RECORD_KINDS = sizeof RECORD_MAKERS / sizeof RECORD_MAKERS[0];

void* make_record(int k, int* type)
{
    // Kind and place both follow from k: 123456 gives kind 0, a point, at x = 456, y = 123, z = 4.
    const Made_Record m = RECORD_MAKERS[k % RECORD_KINDS](k % 1000, (k / 1000) % 1000, k % 7);
    *type = m.type;
    return m.record;
}

// One block is shared by the header, transform and scaling benchmarks and is never freed. The last
// two work on it directly, so coordinates carry over from one benchmark to the next.
GCO_Block& mixed_block()
{
    static GCO_Block block = [] {
        GCO_Block b{nullptr, 0, 0, -1};
        expand_gco_block(&b, kEntities);
        for (int k = 0; k < kEntities; ++k) {
            int type = 0;
            GCO_Data& s = b.gco_data[k];
            s.entity = make_record(k, &type);
            s.header = create_entity_header(600, type, 1, 'm', 'y', 'y', 'n');
            s.he_id = k;
        }
        b.num_ents = kEntities;
        return b;
    }();
    return block;
}

// The baseline: it visits the same slots but follows only the header pointers, so the difference
// from the other two is the cost of working on the records.
void BM_ReadHeaders(benchmark::State& state)
{
    GCO_Block& b = mixed_block();
    for (auto _ : state) {
        long sum = 0;
        for (int id = 0; id < b.num_ents; ++id)
            if (b.gco_data[id].header != nullptr) sum += b.gco_data[id].header->entity_type;
        // Marks the sum as used, so the compiler cannot drop the loop.
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * (int64_t)kEntities);
}
BENCHMARK(BM_ReadHeaders)->Unit(benchmark::kMillisecond);

void BM_TransformEntity(benchmark::State& state)
{
    GCO_Block& b = mixed_block();
    const double c = std::cos(0.1), s = std::sin(0.1);
    // A turn of 0.1 radian about z with a shift of 1, 2, 3. It has no scaling, so sizes such as
    // the cylinder's radius do not grow however many iterations run.
    Transform4x3 turn{{{c, s, 0}, {-s, c, 0}, {0, 0, 1}, {1, 2, 3}}};
    for (auto _ : state) {
        int sum = 0;
        for (int id = 0; id < b.num_ents; ++id) sum += transform_entity(&b.gco_data[id], turn);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * (int64_t)kEntities);
}
BENCHMARK(BM_TransformEntity)->Unit(benchmark::kMillisecond);

void BM_ScaleGcoBlock(benchmark::State& state)
{
    GCO_Block& b = mixed_block();
    // Scaling up and down in turn brings the coordinates back near their start after each pair of
    // iterations. With 25.4 every time, they would overflow a double after a little over 200
    // passes.
    bool up = true;
    for (auto _ : state) {
        benchmark::DoNotOptimize(scale_gco_block(&b, up ? 25.4 : 1 / 25.4));
        up = !up;
    }
    state.SetItemsProcessed(state.iterations() * (int64_t)kEntities);
}
BENCHMARK(BM_ScaleGcoBlock)->Unit(benchmark::kMillisecond);

// Facet points: every point of a 500 x 500 x 4 lattice twice, with slightly different normals.
void lattice(int n, std::vector<Vec3>* points, std::vector<Vec3>* normals)
{
    points->clear();
    normals->clear();
    // Each step adds a point and its twin. For n = 1,000,000, i ends at 499,999, which fills the
    // layers z = 0 and z = 1.
    for (int i = 0; (int)points->size() < n; ++i) {
        // For example i = 250,501 gives x = 0.01, y = 0.01, z = 1.
        const Vec3 p{double(i % 500) * 0.01, double((i / 500) % 500) * 0.01, double(i / 250000)};
        points->push_back(p);
        // The twin is 1e-7 away, inside the 1e-5 passed to the matching, while lattice neighbours
        // are 0.01 apart and stay outside it.
        points->push_back(Vec3{p.x + 1e-7, p.y, p.z});
        normals->push_back(Vec3{0, 0, 1});
        // Tilted by about 1e-5, below the 1e-4 that BM_MatchPointsOneCall passes.
        normals->push_back(Vec3{0, 1e-5, 1});
    }
    // Pairs overshoot an odd n by one; this trims both arrays to exactly n.
    points->resize(n);
    normals->resize(n);
}

void BM_MatchPointsOneCall(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    std::vector<Vec3> points, normals;
    lattice(n, &points, &normals);
    // Sized once outside the loop, with one entry per point, so its allocation is not timed.
    std::vector<int> map(n);
    for (auto _ : state)
        benchmark::DoNotOptimize(
            match_points_and_normals(points.data(), normals.data(), n, 1e-5, 1e-4, map.data()));
    state.SetItemsProcessed(state.iterations() * (int64_t)n);
}
BENCHMARK(BM_MatchPointsOneCall)->Arg(1000000)->Unit(benchmark::kMillisecond);

// Each call gets its own run of 20 points, that is 10 twin pairs, so the cost of starting a call
// weighs far more than in BM_MatchPointsOneCall.
void BM_MatchPointsSmallCalls(benchmark::State& state)
{
    const int calls = static_cast<int>(state.range(0)), each = 20;
    std::vector<Vec3> points, normals;
    lattice(calls * each, &points, &normals);
    // Reused by every call, so it ends up holding only the last call's result.
    std::vector<int> map(each);
    for (auto _ : state)
        for (int c = 0; c < calls; ++c)
            benchmark::DoNotOptimize(match_points_and_normals(
                points.data() + c * each, normals.data() + c * each, each, 1e-5, -1, map.data()));
    // Counts points, not calls, so the rate compares directly with that of BM_MatchPointsOneCall.
    state.SetItemsProcessed(state.iterations() * (int64_t)calls * each);
}
BENCHMARK(BM_MatchPointsSmallCalls)->Arg(10000)->Unit(benchmark::kMillisecond);

} // namespace

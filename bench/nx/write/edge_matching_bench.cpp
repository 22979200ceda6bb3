// The feature edge matcher on one NX body of 2,001 line edges (a 667-sided prism) against 200
// cubic pcurve parent edges lying on its bottom sides in 20 chains of 10, matched at once (normal
// mode) and ribbon by ribbon (20 calls), beside the same number of point projections onto the
// same curves made directly. The projection counts come from the matcher's details; the ratio of
// the times is what the matcher adds to the projections it cannot do without. Each run checks
// that the 200 bottom sides, and only they, were listed.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <vector>

#include "bench/support/gco_slots.h"
#include "gco/store/curve_records.h"
#include "gco/store/feature_records.h"
#include "gco/store/gco_block.h"
#include "gco/store/gco_header.h"
#include "gco/store/records.h"
#include "gco/store/topology_records.h"
#include "geometry/curves/curve_inversion.h"
#include "nx/write/features/edge_matching.h"
#include "platform/kernel/kernel_session.h"
#include "platform/nx/nx_session.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_modl.h"

namespace {

constexpr int sides = 667; // 3 edges a side: 2,001
constexpr int ribbons = 20;
constexpr int ribbon_length = 10;
constexpr int ribbon_every = 33; // sides between ribbon starts
constexpr double radius = 1000, height = 10;

double corner(int k, int axis)
{
    const double a = 2 * M_PI * (k % sides) / sides;
    return radius * (axis == 0 ? std::cos(a) : std::sin(a));
}

// The ZID side: the pcurves of the chosen sides, their edges sharing vertices, one fillet.
struct Zid_Chains {
    GCO_Block block{};
    int prim = 0;
    std::vector<int> vertex_of = std::vector<int>(sides, -1);

    int put(int type, void* record) { return bench_support::put_slot(block, type, record); }
    int vertex(int k)
    {
        if (vertex_of[k % sides] < 0) {
            const double org[3] = {corner(k, 0), corner(k, 1), 0};
            vertex_of[k % sides] =
                put(GCO_VERTEX, create_vertex(GCO_VERTEX_FULL, org, 0, 0, nullptr));
        }
        return vertex_of[k % sides];
    }
    // Side k as a cubic of four evenly spaced collinear poles.
    int side_edge(int k)
    {
        double poles[16];
        for (int i = 0; i < 4; ++i) {
            const double f = i / 3.0;
            poles[4 * i] = corner(k, 0) + f * (corner(k + 1, 0) - corner(k, 0));
            poles[4 * i + 1] = corner(k, 1) + f * (corner(k + 1, 1) - corner(k, 1));
            poles[4 * i + 2] = 0;
            poles[4 * i + 3] = 1;
        }
        const double knots[6] = {0, 0, 0, 1, 1, 1}, origin[3] = {0, 0, 0}, extents[2] = {0, 0};
        const int curve = put(GCO_PCURVE, create_pcurve(GCO_PCURVE_NURBS, 3, 4, poles, knots,
                                                        origin, 0, extents, 0, 0, 0, 0, 0));
        const int32_t faces[2] = {-1, -1}, vertices[2] = {vertex(k), vertex(k + 1)};
        return put(GCO_EDGE, create_edge(GCO_EDGE_FULL, curve, 0, faces, vertices));
    }
    Zid_Chains()
    {
        std::vector<int32_t> edges;
        for (int r = 0; r < ribbons; ++r)
            for (int i = 0; i < ribbon_length; ++i)
                edges.push_back(side_edge(r * ribbon_every + i));
        GCO_Feature_Info info{};
        info.num_edges = static_cast<int32_t>(edges.size());
        info.edge_ids = edges.data();
        GCO_Psol* psol = create_psol(GCO_FEATURE_FULL, PSOL_FILLET);
        psol->prim.pfill = create_pfill(GCO_FEATURE_FULL, &info, Feature_Value{1.0, "1.0"});
        prim = put(GCO_PSOL, psol);
    }
    ~Zid_Chains() { free_gco_block(&block); }
};

// The NX side: the prism, and its edges' start, mid and end points for the direct projections.
struct Nx_Prism {
    tag_t body = NULL_TAG;
    int edges = 0;
    std::vector<double> points; // 9 a edge
    bool ok = true;

    Nx_Prism()
    {
        Nx_Start_Options options;
        options.ignore_environment = true;
        options.bare_new_parts = true;
        tag_t part = NULL_TAG;
        ok = nx_start(&options) == 0 &&
             UF_PART_new("/tmp/quillon_edge_matching_bench.prt", UF_PART_METRIC, &part) == 0 &&
             extrude() && sample();
    }
    bool extrude()
    {
        uf_list_p_t curves = nullptr;
        UF_MODL_create_list(&curves);
        for (int k = 0; k < sides; ++k) {
            UF_CURVE_line_t line;
            line.start_point[0] = corner(k, 0), line.start_point[1] = corner(k, 1);
            line.end_point[0] = corner(k + 1, 0), line.end_point[1] = corner(k + 1, 1);
            tag_t t = NULL_TAG;
            if (UF_CURVE_create_line(&line, &t) != 0 || UF_MODL_put_list_item(curves, t) != 0)
                return false;
        }
        char low[] = "0.0", high[] = "10", zero[] = "0.0";
        char* limits[2] = {low, high};
        char* offsets[2] = {zero, zero};
        double point[3] = {0, 0, 0}, direction[3] = {0, 0, 1};
        tag_t* features = nullptr;
        int n = 0;
        const bool made =
            UF_MODL_create_extrusion(curves, nullptr, zero, limits, offsets, point, false, true,
                                     direction, UF_NULLSIGN, &features, &n) == 0 &&
            n > 0 && UF_MODL_ask_feat_body(features[0], &body) == 0;
        UF_free(features);
        UF_MODL_delete_list(&curves);
        return made;
    }
    bool sample()
    {
        uf_list_p_t list = nullptr;
        bool good =
            UF_MODL_ask_body_edges(body, &list) == 0 && UF_MODL_ask_list_count(list, &edges) == 0;
        for (int i = 0; good && i < edges; ++i) {
            tag_t edge = NULL_TAG;
            UF_EVAL_p_t ev = nullptr;
            double limits[2], p[9];
            good = UF_MODL_ask_list_item(list, i, &edge) == 0 &&
                   UF_EVAL_initialize(edge, &ev) == 0 && UF_EVAL_ask_limits(ev, limits) == 0 &&
                   UF_EVAL_evaluate(ev, 0, limits[0], p, nullptr) == 0 &&
                   UF_EVAL_evaluate(ev, 0, (limits[0] + limits[1]) / 2, p + 3, nullptr) == 0 &&
                   UF_EVAL_evaluate(ev, 0, limits[1], p + 6, nullptr) == 0;
            UF_EVAL_free(ev);
            points.insert(points.end(), p, p + 9);
        }
        UF_MODL_delete_list(&list);
        return good;
    }
    ~Nx_Prism()
    {
        UF_PART_close_all();
        nx_stop();
        if (kernel_started()) kernel_stop();
    }
};

// One call: its status, listed edges and projections; the list and senses given back.
int match_once(Zid_Chains& zid, const Nx_Prism& nx, int ribbon, int* start, long* projections)
{
    Edge_Match_Details details;
    details.entity_count = zid.block.num_ents;
    int count = 0;
    uf_list_p_t list = nullptr;
    int* senses = nullptr;
    const int status = select_feature_edges_ug(zid.block.gco_data, zid.prim, nx.body, 0, ribbon,
                                               start, &count, &list, &senses, &details);
    if (list != nullptr) UF_MODL_delete_list(&list);
    std::free(senses);
    *projections += details.projections;
    return status == 0 ? count : -1;
}

void BM_MatchEdges(benchmark::State& state)
{
    const bool ribbon = state.range(0) != 0;
    Zid_Chains zid;
    Nx_Prism nx;
    if (!nx.ok || nx.edges != 3 * sides) {
        state.SkipWithError("the prism was not made");
        return;
    }
    long projections = 0;
    for (auto _ : state) {
        projections = 0;
        int listed = 0, start = 0;
        for (int r = 0; r < (ribbon ? ribbons : 1); ++r)
            listed += match_once(zid, nx, ribbon ? 1 : 0, &start, &projections);
        if (listed != ribbons * ribbon_length) state.SkipWithError("other edges were listed");
    }
    state.counters["edges"] = nx.edges;
    state.counters["projections"] = static_cast<double>(projections);
}
BENCHMARK(BM_MatchEdges)->Arg(0)->Arg(1)->ArgName("ribbon")->Unit(benchmark::kMillisecond);

// The projections alone: the edges' start, mid and end points onto the curves in candidate order,
// as many as the matcher made in the mode (the count measured once before the timing).
void BM_ProjectionsAlone(benchmark::State& state)
{
    const bool ribbon = state.range(0) != 0;
    Zid_Chains zid;
    Nx_Prism nx;
    if (!nx.ok) {
        state.SkipWithError("the prism was not made");
        return;
    }
    long wanted = 0;
    int start = 0;
    for (int r = 0; r < (ribbon ? ribbons : 1); ++r)
        match_once(zid, nx, ribbon ? 1 : 0, &start, &wanted);
    const GCO_Feature_Info* info =
        psol_feature_info(static_cast<const GCO_Psol*>(zid.block.gco_data[zid.prim].entity));
    std::vector<GCO_Pcurve*> curves;
    for (int i = 0; i < info->num_edges; ++i) {
        const auto* edge =
            static_cast<const GCO_Edge*>(zid.block.gco_data[info->edge_ids[i]].entity);
        curves.push_back(static_cast<GCO_Pcurve*>(zid.block.gco_data[edge->curvid].entity));
    }
    for (auto _ : state) {
        long made = 0;
        double sum = 0;
        for (int e = 0; made < wanted; e = (e + 1) % nx.edges)
            for (size_t c = 0; c < curves.size() && made < wanted; ++c)
                for (int k = 0; k < 3 && made < wanted; ++k, ++made) {
                    double pt[3], t = 0, d = 0;
                    project_point_to_curve_rec(curves[c], GCO_PCURVE, &nx.points[9 * e + 3 * k], pt,
                                               &t, &d);
                    sum += d;
                }
        benchmark::DoNotOptimize(sum);
    }
    state.counters["projections"] = static_cast<double>(wanted);
}
BENCHMARK(BM_ProjectionsAlone)->Arg(0)->Arg(1)->ArgName("ribbon")->Unit(benchmark::kMillisecond);

} // namespace

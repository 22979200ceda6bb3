// The trim face selection on 1,667 NX blocks in a row (10,002 faces) for a primitive of 20 ZID
// squares under the bottom faces of every 80th block, beside the boxes of the same faces asked
// of the kernel layer alone. The ratio of the two times is what the selection adds to the boxes
// it cannot do without (one per face); each run also checks that the nearest faces, taken in
// body order among equals, are the 20 bottom faces.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "bench/support/gco_slots.h"
#include "gco/store/feature_records.h"
#include "gco/store/gco_block.h"
#include "gco/store/gco_header.h"
#include "gco/store/records.h"
#include "gco/store/topology_records.h"
#include "nx/write/features/trim_faces.h"
#include "platform/kernel/kernel_ki.h"
#include "platform/kernel/kernel_session.h"
#include "platform/nx/nx_session.h"
#include "platform/nx/nx_uf.h"

namespace {

constexpr int blocks = 1667; // six faces each
constexpr int references = 20;
constexpr int reference_every = 80;
constexpr double side = 10, step = 20; // mm

// The ZID side: squares of four one-segment string edges, and a draft primitive naming them.
struct Zid_Squares {
    GCO_Block block{};
    int prim = 0;

    int put(int type, void* record) { return bench_support::put_slot(block, type, record); }
    int square(double x)
    {
        const double c[5][3] = {
            {x, 0, 0}, {x + side, 0, 0}, {x + side, side, 0}, {x, side, 0}, {x, 0, 0}};
        GCO_Face* face = create_face(GCO_FACE_FULL, 0, 0, 1, 4, 1);
        for (int k = 0; k < 4; ++k) {
            const double p[6] = {c[k][0], c[k][1], c[k][2], c[k + 1][0], c[k + 1][1], c[k + 1][2]};
            const int curve =
                put(GCO_STRING, create_string(GCO_STRING_SEGMENT_ARRAY, p, GCO_STRING_END));
            const int32_t faces[2] = {-1, -1}, vertices[2] = {0, 0};
            face->edgeptr[k] = put(GCO_EDGE, create_edge(GCO_EDGE_FULL, curve, 0, faces, vertices));
            face->direction[k] = 1;
        }
        face->nedges[0] = 4;
        return put(GCO_FACE, face);
    }
    Zid_Squares()
    {
        std::vector<int32_t> faces, flags(references, 0);
        for (int r = 0; r < references; ++r) faces.push_back(square(r * reference_every * step));
        GCO_Feature_Info info{};
        info.num_faces = references;
        info.face_ids = faces.data();
        info.face_flags = flags.data();
        GCO_Psol* psol = create_psol(GCO_FEATURE_FULL, PSOL_DRAFT);
        psol->prim.record = create_pdrft(GCO_FEATURE_FULL, &info, Feature_Value{0.1, "0.1"});
        prim = put(GCO_PSOL, psol);
    }
    ~Zid_Squares() { free_gco_block(&block); }
};

// The NX side: the blocks' bodies in a part of their own, and their faces' kernel tags.
struct Nx_Blocks {
    std::vector<tag_t> bodies;
    std::vector<int> kernel_faces;
    std::vector<tag_t> bottoms; // the bottom faces the squares lie under
    bool ok = true;

    Nx_Blocks()
    {
        Nx_Start_Options options;
        options.ignore_environment = true;
        options.bare_new_parts = true;
        tag_t part = NULL_TAG;
        ok = nx_start(&options) == 0 &&
             UF_PART_new("/tmp/quillon_trim_faces_bench.prt", UF_PART_METRIC, &part) == 0;
        for (int i = 0; ok && i < blocks; ++i) ok = add_block(i);
    }
    bool add_block(int i)
    {
        double corner[3] = {i * step, 0, 0};
        char length[] = "10";
        char* lengths[3] = {length, length, length};
        tag_t feature = NULL_TAG, body = NULL_TAG;
        uf_list_p_t faces = nullptr;
        int count = 0;
        if (UF_MODL_create_block1(UF_NULLSIGN, corner, lengths, &feature) != 0 ||
            UF_MODL_ask_feat_body(feature, &body) != 0 ||
            UF_MODL_ask_body_faces(body, &faces) != 0 || UF_MODL_ask_list_count(faces, &count) != 0)
            return false;
        bodies.push_back(body);
        for (int k = 0; k < count; ++k) {
            tag_t face = NULL_TAG, kernel = NULL_TAG;
            double box[6];
            UF_MODL_ask_list_item(faces, k, &face);
            UF_PS_ask_ps_tag_of_object(face, &kernel);
            kernel_faces.push_back(static_cast<int>(kernel));
            if (i % reference_every == 0 && i / reference_every < references &&
                UF_MODL_ask_bounding_box(face, box) == 0 && std::abs(box[2]) < 1e-3 &&
                std::abs(box[5]) < 1e-3)
                bottoms.push_back(face);
        }
        UF_MODL_delete_list(&faces);
        return true;
    }
    ~Nx_Blocks()
    {
        UF_PART_close_all();
        nx_stop();
        if (kernel_started()) kernel_stop();
    }
};

// The chosen faces in body order are the bottoms of the blocks under the squares.
bool chose_the_bottoms(const std::vector<uf_list_p_t>& lists, const std::vector<tag_t>& bottoms)
{
    std::vector<tag_t> chosen;
    for (uf_list_p_t list : lists) {
        int count = 0;
        UF_MODL_ask_list_count(list, &count);
        for (int k = 0; k < count; ++k) {
            tag_t face = NULL_TAG;
            UF_MODL_ask_list_item(list, k, &face);
            chosen.push_back(face);
        }
    }
    return chosen == bottoms;
}

void BM_SelectTrimFacesOf10000(benchmark::State& state)
{
    Zid_Squares zid;
    Nx_Blocks nx;
    if (!nx.ok || static_cast<int>(nx.bottoms.size()) != references) {
        state.SkipWithError("the blocks were not made");
        return;
    }
    std::vector<uf_list_p_t> lists(blocks, nullptr);
    for (auto _ : state) {
        int quality = -1;
        const int status = select_trim_faces_ug(zid.block.gco_data, zid.block.num_ents, zid.prim,
                                                blocks, nx.bodies.data(), &quality, lists.data());
        state.PauseTiming();
        if (status != 0 || quality != TRIM_FACES_SEVERAL_BODIES ||
            !chose_the_bottoms(lists, nx.bottoms))
            state.SkipWithError("the selection chose other faces");
        for (uf_list_p_t& list : lists)
            if (list != nullptr) UF_MODL_delete_list(&list);
        state.ResumeTiming();
    }
    state.counters["faces"] = static_cast<double>(nx.kernel_faces.size());
}
BENCHMARK(BM_SelectTrimFacesOf10000)->Unit(benchmark::kMillisecond);

void BM_KernelBoxesOfTheSameFaces(benchmark::State& state)
{
    Nx_Blocks nx;
    if (!nx.ok) {
        state.SkipWithError("the blocks were not made");
        return;
    }
    for (auto _ : state) {
        double sum = 0;
        for (int face : nx.kernel_faces) {
            double box[6];
            int ifail = 0;
            ENBXEN(&face, box, &ifail);
            if (ifail != 0) state.SkipWithError("a box failed");
            sum += box[0];
        }
        benchmark::DoNotOptimize(sum);
    }
    state.counters["faces"] = static_cast<double>(nx.kernel_faces.size());
}
BENCHMARK(BM_KernelBoxesOfTheSameFaces)->Unit(benchmark::kMillisecond);

} // namespace

// rd_face over single-shell prisms of 5,000 and 20,000 faces (read face after face, edges and
// vertices shared through the shell), against the same kernel enquiries made directly. Time per
// face: the 20k/5k ratio stays near 1 while edges and vertices are found through the index.
#include <benchmark/benchmark.h>

#include <map>
#include <vector>

#include "gco/store/gco_block.h"
#include "parasolid/bridge/bridge_settings.h"
#include "parasolid/bridge/readback_settings.h"
#include "parasolid/readback/rd_faces.h"
#include "platform/kernel/kernel_ki.h"
#include "platform/kernel/kernel_session.h"
#include "platform/kernel/kernel_tokens.h"
#include "runtime/messages.h"
#include "tests/support/kernel/kernel_bodies.h"

namespace {

// The faces of a prism of sides - 2 sides, built once per size.
const std::vector<int>& prism_faces(int faces)
{
    // Adding another size to a std::map does not move the entries already there, so references
    // returned earlier stay valid.
    static std::map<int, std::vector<int>> built;
    if (built.count(faces) != 0) return built[faces];
    // The session is started once and left running, because the cached tags mean something only
    // while it lasts.
    if (!kernel_started()) {
        Kernel_Start_Options options;
        options.ignore_environment = true;
        kernel_start(&options);
    }
    // The two end caps are faces too: 5,000 faces need 4,998 sides.
    const kernel_bodies::Built b =
        kernel_bodies::solid_body(kernel_bodies::prism(faces - 2, 0.1, 0.01));
    return built[faces] = b.faces;
}

void BM_rd_face(benchmark::State& state)
{
    const std::vector<int>& faces = prism_faces(static_cast<int>(state.range(0)));
    // Logging of entities read is turned off, so that it does not count in the time per face.
    progress_log.read_ents_on = 0;
    for (auto _ : state) {
        state.PauseTiming();
        GCO_Block block{};
        // Room for 8 entities per face, 40,000 slots for 5,000 faces, set aside with the clock
        // stopped.
        expand_gco_block(&block, 8 * static_cast<int>(faces.size()));
        // The next free slot, carried from face to face so that the whole shell is read into one
        // block.
        int next = 0;
        state.ResumeTiming();
        for (int f : faces) {
            int id = 0, type = 0;
            if (rd_face(f, block.gco_data, block.max_ents, &next, 0, &id, &type) != 0)
                state.SkipWithError("rd_face failed");
        }
        state.PauseTiming();
        // rd_face is given the slots and the counter but not the block, so the block learns its
        // entity count here, before it is freed.
        block.num_ents = next;
        free_gco_block(&block);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * static_cast<long>(faces.size()));
}

// Fetches the entities of class cls connected to an entity into tags, replacing what was there,
// and returns how many.
int count_of(int entity, int cls, std::vector<int>* tags)
{
    int list = 0, n = 0, ifail = 0, one = 1;
    IDCOEN(&entity, &cls, &list, &n, &ifail);
    tags->resize(n);
    // An empty list is not read, as there would be no first position to start from.
    if (n > 0) GTTGLI(&list, &one, &n, tags->data(), &ifail);
    // The list is a kernel entity made by each enquiry; kept, it would add to the kernel's
    // population with every call.
    DELENT(&list, &ifail);
    return n;
}

// The kernel enquiries rd_face makes for a face, without building anything of ZID.
void BM_direct_enquiries(benchmark::State& state)
{
    const std::vector<int>& faces = prism_faces(static_cast<int>(state.range(0)));
    std::vector<int> loops, edges, fins, vertices;
    for (auto _ : state) {
        for (int f : faces) {
            int surface = 0, flag = 0, ifail = 0, type = 0, sense = 0;
            double p[3], d[3], r1, r2;
            count_of(f, KI_class_loop, &loops);
            count_of(f, KI_class_edge, &edges);
            IDSOFF(&f, &surface, &flag, &ifail);
            OUTSUR(&surface, &type, p, d, &r1, &r2, &sense, &ifail);
            for (int loop : loops) {
                count_of(loop, KI_class_edge, &edges);
                count_of(loop, KI_class_fin, &fins);
                // Nothing is remembered between faces: an edge shared by two faces is enquired
                // about once from each, and its vertices every time.
                for (int e : edges) {
                    const double tol = 1e-6;
                    int noptions = 0, options = 0, list[4] = {0, 0, 0, 0}, dim = 0, order = 0;
                    int count = 0, nprops = 0;
                    OUBSED(&e, &tol, &noptions, &options, &list[0], &dim, &order, &count, &list[1],
                           &list[2], &nprops, &ifail);
                    // The call fills the first three tags at most; the fourth stays 0 and is
                    // skipped.
                    for (int l : list)
                        if (l != 0) DELENT(&l, &ifail);
                    // fins is only a place for the answer here, the edge's loops. Nothing walks
                    // over it, so overwriting the loop's fins has no effect.
                    count_of(e, KI_class_loop, &fins);
                    count_of(e, KI_class_vertex, &vertices);
                    for (int v : vertices) {
                        int point = 0, kind = 0;
                        double xyz[3];
                        IDPOFV(&v, &point, &ifail);
                        OUTPOI(&point, &kind, xyz, &ifail);
                    }
                }
            }
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<long>(faces.size()));
}

// One iteration is a pass over all faces; the time per face comes from the item count.
BENCHMARK(BM_rd_face)->Arg(5000)->Arg(20000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_direct_enquiries)->Arg(5000)->Arg(20000)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

// The topology of a ZID brep made into a kernel body: create_ps_topology on closed breps of
// 5,000 and 20,000 quad faces (a torus grid), against the CRTOBY call alone on the same table
// in the same run. The ratio 20k/5k is about 4 when the whole grows linearly (edges and
// vertices found by gco id without a search of the lists).
#include <benchmark/benchmark.h>

#include <vector>

#include "parasolid/bridge/kernel_lists.h"
#include "parasolid/bridge/topology/ps_topology.h"
#include "platform/kernel/kernel_ki.h"
#include "platform/kernel/kernel_session.h"
#include "platform/kernel/kernel_tokens.h"
#include "tests/support/breps/quad_torus_brep.h"

namespace {

// nu x nv: 100 x 50 = 5,000 faces, 200 x 100 = 20,000.
void grid_of(int faces, int* nu, int* nv)
{
    *nv = faces == 5000 ? 50 : 100;
    *nu = faces / *nv;
}

// Keeps the kernel running for the scope it is declared in. Whatever makes kernel entities, lists
// included, must come after it.
struct Session {
    Session()
    {
        Kernel_Start_Options options;
        options.ignore_environment = true;
        kernel_start(&options);
    }
    ~Session() { kernel_stop(); }
};

void delete_entity(int tag)
{
    int ifail = 0;
    // Tag 0 stands for no entity and is passed over, so callers may hand on the result of a failed
    // creation.
    if (tag != 0) DELENT(&tag, &ifail);
}

void BM_CreatePsTopology(benchmark::State& state)
{
    int nu = 0, nv = 0;
    grid_of(static_cast<int>(state.range(0)), &nu, &nv);
    brep_fixtures::Brep_Model model;
    quad_torus::build_quad_torus(nu, nv, 100.0, 30.0, &model);
    Session session;
    for (auto _ : state) {
        Ps_Topology topology;
        if (create_ps_topology(&model.block, 0, &topology) != 0) state.SkipWithError("refused");
        state.PauseTiming();
        // tags[0] is the body, the first entry of the topology table. It is read before
        // free_ps_topology releases the array, and the body is deleted each time so that bodies do
        // not pile up in the kernel and slow later iterations.
        delete_entity(topology.tags != nullptr ? topology.tags[0] : 0);
        free_ps_topology(&topology);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// The CRTOBY table of the torus grid, made as create_ps_topology makes it: body, shell, faces,
// loops, edges in order of first use, vertices in order of first use.
struct Table {
    // Parallel arrays: entry p describes the entity with identifier p + 1. A child entry is the
    // tag of a kernel list of identifiers, or 0 where there are no children.
    std::vector<int> classes, children;
};

// Identifiers run from 1 in the order of the classes. For F = 5,000 the body is 1, the shell 2,
// the faces 3 to 5002, the loops 5003 to 10002, and the edges start at 10003. The entries pushed
// at the end must follow exactly this order, because the position in the table is the identifier.
Table torus_table(int nu, int nv)
{
    const int F = nu * nv;
    const quad_torus::Ids ids{nu, nv};
    Table t;
    // Indexed by gco id, giving the identifier already handed out. Identifiers start at 1, so 0
    // can mean not met yet, and no list has to be searched.
    std::vector<int> edge_ident(1 + 3 * F + 2 * F + 1, 0), vertex_ident(1 + F, 0);
    std::vector<int> edge_order, vertex_order;
    const int edge_base = 1 + 1 + F + F; // identifiers before the first edge
    std::vector<std::vector<int>> loops(F);
    for (int f = 0; f < F; ++f) {
        const int i = f % nu, j = f / nu;
        // Once round the cell: along u, up v, then back along the far u edge and down the near v
        // edge. i + 1 and j + 1 reach nu and nv in the last column and row; closing the torus
        // there is left to ids.
        const int loop[4] = {ids.u_edge(i, j), ids.v_edge(i + 1, j), ids.u_edge(i, j + 1),
                             ids.v_edge(i, j)};
        // A negative identifier marks an edge run against its own direction. The u edge that face
        // (i, j) uses forwards is used backwards by face (i, j - 1), so the two uses of an edge
        // have opposite signs.
        const int sense[4] = {1, 1, -1, -1};
        for (int k = 0; k < 4; ++k) {
            if (edge_ident[loop[k]] == 0) {
                edge_order.push_back(loop[k]);
                // The edge is appended first, so the first one gets edge_base + 1.
                edge_ident[loop[k]] = edge_base + static_cast<int>(edge_order.size());
            }
            loops[f].push_back(sense[k] * edge_ident[loop[k]]);
        }
    }
    // Known only now, when all edges have been numbered.
    const int vertex_base = edge_base + static_cast<int>(edge_order.size());
    std::vector<std::vector<int>> edge_children;
    for (int g : edge_order) {
        // Undoes the edge numbering: g - 1 - F counts edges from 0, two per cell, even for u and
        // odd for v. With nu = 100, index 205 gives cell 102, so i = 2, j = 1, and being odd it is
        // the v edge from vertex (2, 1) to (2, 2).
        const int i = (g - 1 - F) / 2 % nu, j = (g - 1 - F) / 2 / nu;
        const bool u = (g - 1 - F) % 2 == 0;
        const int ends[2] = {ids.vertex(i, j), u ? ids.vertex(i + 1, j) : ids.vertex(i, j + 1)};
        std::vector<int> children;
        for (int v : ends) {
            if (vertex_ident[v] == 0) {
                vertex_order.push_back(v);
                vertex_ident[v] = vertex_base + static_cast<int>(vertex_order.size());
            }
            children.push_back(vertex_ident[v]);
        }
        edge_children.push_back(children);
    }
    auto list = [](const std::vector<int>& values) {
        int tag = 0;
        if (!values.empty())
            create_ps_int_list(values.data(), static_cast<int>(values.size()), &tag);
        return tag;
    };
    t.classes.push_back(KI_class_body);
    t.children.push_back(list({2}));
    std::vector<int> faces;
    for (int f = 0; f < F; ++f) faces.push_back(3 + f);
    t.classes.push_back(KI_class_shell);
    t.children.push_back(list(faces));
    for (int f = 0; f < F; ++f) {
        t.classes.push_back(KI_class_face);
        // Face f has the one loop with the same index: for F = 5,000, face identifier 3 points to
        // loop 5003.
        t.children.push_back(list({2 + F + 1 + f}));
    }
    for (int f = 0; f < F; ++f) {
        t.classes.push_back(KI_class_loop);
        t.children.push_back(list(loops[f]));
    }
    for (const std::vector<int>& c : edge_children) {
        t.classes.push_back(KI_class_edge);
        t.children.push_back(list(c));
    }
    for (size_t v = 0; v < vertex_order.size(); ++v) {
        t.classes.push_back(KI_class_vertex);
        t.children.push_back(0);
    }
    return t;
}

void BM_CrtobyAlone(benchmark::State& state)
{
    int nu = 0, nv = 0;
    grid_of(static_cast<int>(state.range(0)), &nu, &nv);
    Session session;
    const Table t = torus_table(nu, nv);
    const int n = static_cast<int>(t.classes.size());
    std::vector<int> identifiers(n);
    for (int p = 0; p < n; ++p) identifiers[p] = p + 1;
    int classes = 0, ids = 0, children = 0;
    create_ps_int_list(t.classes.data(), n, &classes);
    create_ps_int_list(identifiers.data(), n, &ids);
    // The children are tags of kernel lists, hence a tag list, where the classes and identifiers
    // are plain integers.
    create_ps_tag_list(t.children.data(), n, &children);
    const int body_type = KI_crtoby_solid;
    for (auto _ : state) {
        int tags = 0, state_out = 0, identifier = 0, ifail = 0;
        CRTOBY(&body_type, &classes, &ids, &children, &tags, &state_out, &identifier, &ifail);
        // The call reports in two ways: ifail for the call itself and state_out for the topology
        // it was given. Both have to be good.
        if (ifail != 0 || state_out != KI_crtoby_ok) state.SkipWithError("refused");
        state.PauseTiming();
        int body = 0, one = 1;
        // List positions count from 1, so this fetches the first tag, the body. The list of tags
        // is an entity of its own and is deleted separately.
        GTTGLI(&tags, &one, &one, &body, &ifail);
        delete_entity(body);
        delete_entity(tags);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

} // namespace

// grid_of takes 50 rows for 5,000 faces and 100 for any other size, so a new size must be a
// multiple of 100 for the item count to match the faces built.
BENCHMARK(BM_CreatePsTopology)->Arg(5000)->Arg(20000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CrtobyAlone)->Arg(5000)->Arg(20000)->Unit(benchmark::kMillisecond);

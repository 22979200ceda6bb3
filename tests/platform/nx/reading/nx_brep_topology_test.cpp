// B-rep topology graphs of the stand-in: a block's graph (shared nodes, NX tags, geometry), a
// body made again from it with the volume, faces and edges of the original, sheets from a sheet's
// root and from a face, the problem states of broken graphs and injected ones, releasing with and
// without the callback, and what the calls refuse.
#include "platform/nx/nx_uf_brep.h"
#include "platform/nx/nx_uf_refsets.h"
#include "tests/platform/nx/nx_bodies_fixture.h"

#include <cmath>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

using namespace nx_bodies_test;

namespace {

using Node = UF_BREP_topology_t;

class Nx_Brep_Topology_Test : public Nx_Test {
protected:
    void SetUp() override
    {
        Nx_Test::SetUp();
        new_part("graph.prt");
    }
    void TearDown() override
    {
        nx_clear_faults();
        Nx_Test::TearDown();
    }
    // A 10 x 20 x 30 mm block: 6000 mm^3, 2200 mm^2.
    tag_t block() { return body_object(kernel_block(0, 0, 0, 0.01, 0.02, 0.03)); }
};

// Every distinct node below the root, the root first, each once.
std::vector<Node*> nodes_of(Node* root)
{
    std::vector<Node*> out{root};
    std::set<Node*> seen{root};
    for (size_t i = 0; i < out.size(); ++i)
        for (int k = 0; k < out[i]->num_children; ++k)
            if (seen.insert(out[i]->children[k].child).second)
                out.push_back(out[i]->children[k].child);
    return out;
}

std::vector<Node*> of_kind(Node* root, int kind)
{
    std::vector<Node*> out;
    for (Node* n : nodes_of(root))
        if (n->type == kind) out.push_back(n);
    return out;
}

// Area and volume in mm^2 and mm^3 (the volume 0 for a sheet).
std::pair<double, double> mass_of(tag_t body, bool solid)
{
    double props[NX_MASS_PROPS_COUNT] = {};
    const double accuracy[1] = {0.99};
    EXPECT_EQ(UF_MODL_ask_mass_props_3d(&body, 1, solid ? NX_MASS_SOLID : NX_MASS_SHEET,
                                        NX_MASS_UNITS_METRE, 0, NX_MASS_ACCURACY_RELATIVE, accuracy,
                                        props, nullptr),
              0);
    return {props[NX_MASS_AREA] * 1e6, props[NX_MASS_VOLUME] * 1e9};
}

struct Made {
    int status = -1;
    tag_t body = NULL_TAG;
    std::vector<std::pair<int, int>> states; // code, flags
};

Made make_body(const Node* start)
{
    Made m;
    int count = -1;
    UF_BREP_state_t* states = nullptr;
    m.status = UF_BREP_make_body(start, &m.body, &count, &states);
    for (int i = 0; i < count; ++i) m.states.emplace_back(states[i].code, states[i].flags);
    UF_free(states);
    return m;
}

std::vector<std::pair<int, int>> validate(const Node* start)
{
    int count = -1;
    UF_BREP_state_t* states = nullptr;
    EXPECT_EQ(UF_BREP_validate_topology(start, &count, &states), 0);
    std::vector<std::pair<int, int>> out;
    for (int i = 0; i < count; ++i) out.emplace_back(states[i].code, states[i].flags);
    UF_free(states);
    return out;
}

using States = std::vector<std::pair<int, int>>;

TEST_F(Nx_Brep_Topology_Test, ABlocksGraphSharesEachEdgeBetweenTwoLoopsAndNamesItsObjects)
{
    const tag_t body = block();
    Node* root = nullptr;
    ASSERT_EQ(UF_BREP_ask_topology(body, &root), 0);
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->type, NX_BREP_KIND_SOLID);
    EXPECT_EQ(root->tag, body);
    struct Count {
        int kind;
        size_t count;
        int children; // of each node
    } const counts[] = {{NX_BREP_KIND_SHELL, 1, 6},
                        {NX_BREP_KIND_FACE, 6, 1},
                        {NX_BREP_KIND_LOOP, 6, 4},
                        {NX_BREP_KIND_EDGE, 12, 2},
                        {NX_BREP_KIND_VERTEX, 8, 0}};
    for (const Count& c : counts) {
        const std::vector<Node*> nodes = of_kind(root, c.kind);
        EXPECT_EQ(nodes.size(), c.count) << "kind " << c.kind;
        for (const Node* n : nodes) {
            EXPECT_EQ(n->num_children, c.children) << "kind " << c.kind;
            EXPECT_EQ(n->user_data, nullptr);
        }
    }
    EXPECT_EQ(nodes_of(root).size(), 34u);
    // Faces and edges carry their NX objects; each edge is used by two loops, once each way.
    std::set<tag_t> face_tags, edge_tags;
    for (const Node* f : of_kind(root, NX_BREP_KIND_FACE)) face_tags.insert(f->tag);
    for (const Node* e : of_kind(root, NX_BREP_KIND_EDGE)) edge_tags.insert(e->tag);
    const std::vector<tag_t> faces = faces_of(body), edges = edges_of(body);
    EXPECT_EQ(face_tags, std::set<tag_t>(faces.begin(), faces.end()));
    EXPECT_EQ(edge_tags, std::set<tag_t>(edges.begin(), edges.end()));
    std::map<const Node*, std::vector<int>> uses;
    for (const Node* loop : of_kind(root, NX_BREP_KIND_LOOP))
        for (int k = 0; k < loop->num_children; ++k)
            uses[loop->children[k].child].push_back(loop->children[k].orientation);
    ASSERT_EQ(uses.size(), 12u);
    for (const auto& [edge, orientations] : uses)
        EXPECT_EQ(std::multiset<int>(orientations.begin(), orientations.end()),
                  (std::multiset<int>{NX_BREP_FORWARD, NX_BREP_REVERSED}));
    for (const Node* n : of_kind(root, NX_BREP_KIND_SHELL)) EXPECT_EQ(n->tag, NULL_TAG);
    EXPECT_EQ(UF_BREP_release_topology(root, nullptr), 0);
}

TEST_F(Nx_Brep_Topology_Test, GeometryIsAskedPerFaceEdgeAndVertexAndAttachedByKind)
{
    const tag_t body = block();
    Node* root = nullptr;
    ASSERT_EQ(UF_BREP_ask_topology(body, &root), 0);
    const struct {
        int kind, geometry;
    } cases[] = {{NX_BREP_KIND_FACE, NX_BREP_GEOMETRY_SURFACE},
                 {NX_BREP_KIND_EDGE, NX_BREP_GEOMETRY_CURVE},
                 {NX_BREP_KIND_VERTEX, NX_BREP_GEOMETRY_POINT}};
    for (const auto& c : cases) {
        std::set<int> entities;
        for (Node* n : of_kind(root, c.kind)) {
            UF_BREP_geometry_t* g = nullptr;
            ASSERT_EQ(UF_BREP_ask_geometry(n, &g), 0);
            EXPECT_EQ(g->kind, c.geometry);
            entities.insert(g->entity);
            // The node's own kind of geometry attaches; another kind is refused.
            EXPECT_EQ(UF_BREP_attach_geometry(n, g), 0);
            UF_BREP_geometry_t other = *g;
            other.kind = c.geometry == NX_BREP_GEOMETRY_POINT ? NX_BREP_GEOMETRY_CURVE
                                                              : NX_BREP_GEOMETRY_POINT;
            EXPECT_EQ(UF_BREP_attach_geometry(n, &other), NX_status_bad_value);
            EXPECT_EQ(UF_BREP_free_geometry_data(g), 0);
        }
        // The kernel copy's geometry: none of it is the original body's.
        EXPECT_EQ(entities.size(), of_kind(root, c.kind).size()) << c.kind;
    }
    UF_BREP_geometry_t* g = nullptr;
    EXPECT_EQ(UF_BREP_ask_geometry(root, &g), NX_status_wrong_type);
    EXPECT_EQ(UF_BREP_ask_geometry(of_kind(root, NX_BREP_KIND_LOOP)[0], &g), NX_status_wrong_type);
    Node* face = of_kind(root, NX_BREP_KIND_FACE)[0];
    const UF_BREP_geometry_t kept = face->geometry;
    face->geometry = UF_BREP_geometry_t{};
    EXPECT_EQ(UF_BREP_ask_geometry(face, &g), NX_status_not_found);
    face->geometry = kept;
    EXPECT_EQ(UF_BREP_ask_geometry(nullptr, &g), NX_status_null_argument);
    UF_BREP_geometry_t mine;
    EXPECT_EQ(UF_BREP_free_geometry_data(&mine), NX_status_bad_value);
    EXPECT_EQ(UF_BREP_attach_geometry(root, &mine), NX_status_wrong_type);
    EXPECT_EQ(UF_BREP_release_topology(root, nullptr), 0);
    EXPECT_EQ(nx_allocated_count(), 0u);
}

// The body made from the graph is a new solid with the block's volume, area, faces and edges,
// and keeps its geometry once the graph (and the kernel copy behind it) is released.
TEST_F(Nx_Brep_Topology_Test, ABodyMadeFromABlocksGraphIsTheBlockAgain)
{
    const tag_t body = block();
    Node* root = nullptr;
    ASSERT_EQ(UF_BREP_ask_topology(body, &root), 0);
    EXPECT_EQ(validate(root), States{});
    const Made m = make_body(root);
    ASSERT_EQ(m.status, 0);
    EXPECT_EQ(m.states, States{});
    ASSERT_NE(m.body, NULL_TAG);
    EXPECT_NE(m.body, body);
    EXPECT_EQ(UF_BREP_release_topology(root, nullptr), 0);
    int type = 0;
    ASSERT_EQ(UF_MODL_ask_body_type(m.body, &type), 0);
    EXPECT_EQ(type, NX_BODY_TYPE_SOLID);
    const auto [area, volume] = mass_of(m.body, true);
    EXPECT_NEAR(volume, 6000, 1e-6);
    EXPECT_NEAR(area, 2200, 1e-6);
    EXPECT_EQ(faces_of(m.body).size(), 6u);
    EXPECT_EQ(edges_of(m.body).size(), 12u);
    const auto [old_area, old_volume] = mass_of(body, true);
    EXPECT_NEAR(old_volume, 6000, 1e-6);
    EXPECT_NEAR(old_area, 2200, 1e-6);
    int tiny = 1;
    EXPECT_EQ(UF_MODL_ask_tiny_geometry(m.body, 0, &tiny), 0);
    int count = -1;
    tag_t* objects = nullptr;
    int* codes = nullptr;
    EXPECT_EQ(UF_MODL_ask_body_consistency(m.body, &count, &objects, &codes), 0);
    EXPECT_EQ(count, 0);
    UF_free(objects);
    UF_free(codes);
}

// A sheet's root makes the sheet again (an open box of five faces); a face node makes a sheet
// of that face alone.
TEST_F(Nx_Brep_Topology_Test, SheetsAreMadeFromASheetsRootOrFromOneFace)
{
    const tag_t body = block();
    // The block without one 10 x 20 face: 2000 mm^2.
    const int box = kernel_block(0.1, 0, 0, 0.01, 0.02, 0.03);
    int ifail = 0, pierced = 0;
    for (const int face : kernel_entities(box, KI_class_face)) {
        double extent[6];
        ENBXEN(&face, extent, &ifail);
        if (pierced == 0 && std::fabs(extent[5] - extent[2]) < 1e-9 && extent[5] > 0.02)
            pierced = face;
    }
    ASSERT_NE(pierced, 0);
    PIERCE(&pierced, &ifail);
    ASSERT_EQ(ifail, 0);
    const tag_t sheet = body_object(box);
    EXPECT_NEAR(mass_of(sheet, false).first, 2000, 1e-6);
    Node* root = nullptr;
    ASSERT_EQ(UF_BREP_ask_topology(sheet, &root), 0);
    EXPECT_EQ(root->type, NX_BREP_KIND_SHEET);
    EXPECT_EQ(of_kind(root, NX_BREP_KIND_FACE).size(), 5u);
    Made m = make_body(root);
    ASSERT_EQ(m.status, 0);
    ASSERT_NE(m.body, NULL_TAG) << m.states.size();
    EXPECT_NEAR(mass_of(m.body, false).first, 2000, 1e-6);
    EXPECT_EQ(faces_of(m.body).size(), 5u);
    ASSERT_EQ(UF_BREP_release_topology(root, nullptr), 0);

    ASSERT_EQ(UF_BREP_ask_topology(body, &root), 0);
    std::set<double> areas;
    for (const Node* face : of_kind(root, NX_BREP_KIND_FACE)) {
        m = make_body(face);
        ASSERT_EQ(m.status, 0);
        ASSERT_NE(m.body, NULL_TAG);
        int type = 0;
        ASSERT_EQ(UF_MODL_ask_body_type(m.body, &type), 0);
        EXPECT_EQ(type, NX_BODY_TYPE_SHEET);
        EXPECT_EQ(faces_of(m.body).size(), 1u);
        areas.insert(std::round(mass_of(m.body, false).first));
    }
    EXPECT_EQ(areas, (std::set<double>{200, 300, 600}));
    EXPECT_EQ(UF_BREP_release_topology(root, nullptr), 0);
}

// Broken graphs: what validation and making a body report (validation looks at no geometry).
TEST_F(Nx_Brep_Topology_Test, BrokenGraphsGiveTheirProblemStatesAndNoBody)
{
    const int none = 0;
    struct Case {
        const char* what;
        void (*spoil)(Node* root);
        int validate_state; // 0: none
        int make_state;
    } const cases[] = {
        {"an edge turned round in one loop",
         [](Node* r) {
             Node* loop = of_kind(r, NX_BREP_KIND_LOOP)[0];
             loop->children[0].orientation = -loop->children[0].orientation;
         },
         NX_BREP_STATE_BAD_LOOP, NX_BREP_STATE_BAD_LOOP},
        {"a face left out of the shell",
         [](Node* r) { --of_kind(r, NX_BREP_KIND_SHELL)[0]->num_children; },
         NX_BREP_STATE_TOPOLOGY_ERROR, NX_BREP_STATE_TOPOLOGY_ERROR},
        {"a null child",
         [](Node* r) { of_kind(r, NX_BREP_KIND_FACE)[2]->children[0].child = nullptr; },
         NX_BREP_STATE_TOPOLOGY_ERROR, NX_BREP_STATE_TOPOLOGY_ERROR},
        {"a kind no node has", [](Node* r) { of_kind(r, NX_BREP_KIND_LOOP)[1]->type = 3; },
         NX_BREP_STATE_TOPOLOGY_ERROR, NX_BREP_STATE_TOPOLOGY_ERROR},
        {"a shell under a face",
         [](Node* r) {
             of_kind(r, NX_BREP_KIND_FACE)[0]->children[0].child =
                 of_kind(r, NX_BREP_KIND_SHELL)[0];
         },
         NX_BREP_STATE_TOPOLOGY_ERROR, NX_BREP_STATE_TOPOLOGY_ERROR},
        {"a face without its surface",
         [](Node* r) { of_kind(r, NX_BREP_KIND_FACE)[3]->geometry = UF_BREP_geometry_t{}; }, none,
         NX_BREP_STATE_INVALID_GEOMETRY},
        {"two faces on each other's planes",
         [](Node* r) {
             // No two planes of a block hold all of one face's edges.
             std::vector<Node*> f = of_kind(r, NX_BREP_KIND_FACE);
             std::swap(f[0]->geometry, f[1]->geometry);
         },
         none, NX_BREP_STATE_EDGE_NOT_ON_SURFACE},
        {"an edge on another edge's line",
         [](Node* r) {
             std::vector<Node*> e = of_kind(r, NX_BREP_KIND_EDGE);
             std::swap(e[0]->geometry, e[11]->geometry);
         },
         none, NX_BREP_STATE_VERTEX_NOT_ON_CURVE},
        {"an edge carrying a point",
         [](Node* r) {
             of_kind(r, NX_BREP_KIND_EDGE)[4]->geometry.entity =
                 of_kind(r, NX_BREP_KIND_VERTEX)[0]->geometry.entity;
         },
         none, NX_BREP_STATE_INCONSISTENT_GEOMETRY},
    };
    for (const Case& c : cases) {
        const tag_t body = block();
        Node* root = nullptr;
        ASSERT_EQ(UF_BREP_ask_topology(body, &root), 0);
        c.spoil(root);
        const States want_validate =
            c.validate_state == none ? States{} : States{{c.validate_state, 0}};
        EXPECT_EQ(validate(root), want_validate) << c.what;
        const Made m = make_body(root);
        EXPECT_EQ(m.status, 0) << c.what;
        EXPECT_EQ(m.body, NULL_TAG) << c.what;
        ASSERT_FALSE(m.states.empty()) << c.what;
        EXPECT_EQ(m.states[0], std::make_pair(c.make_state, 0)) << c.what;
        EXPECT_EQ(UF_BREP_release_topology(root, nullptr), 0) << c.what;
    }
}

// A shell of two faces of two blocks is in two pieces.
TEST_F(Nx_Brep_Topology_Test, AShellOfFacesThatShareNoEdgeIsDisjoint)
{
    Node *a = nullptr, *b = nullptr;
    ASSERT_EQ(UF_BREP_ask_topology(block(), &a), 0);
    ASSERT_EQ(UF_BREP_ask_topology(body_object(kernel_block(0.1, 0, 0, 0.01, 0.01, 0.01)), &b), 0);
    UF_BREP_oriented_child_t faces[2], shells[1];
    faces[0].child = of_kind(a, NX_BREP_KIND_FACE)[0];
    faces[1].child = of_kind(b, NX_BREP_KIND_FACE)[0];
    Node shell, sheet;
    shell.type = NX_BREP_KIND_SHELL;
    shell.num_children = 2;
    shell.children = faces;
    shells[0].child = &shell;
    sheet.type = NX_BREP_KIND_SHEET;
    sheet.num_children = 1;
    sheet.children = shells;
    EXPECT_EQ(validate(&sheet), (States{{NX_BREP_STATE_DISJOINT_SHELL, 0}}));
    const Made m = make_body(&sheet);
    EXPECT_EQ(m.body, NULL_TAG);
    EXPECT_EQ(m.states, (States{{NX_BREP_STATE_DISJOINT_SHELL, 0}}));
    // Our nodes below a graph of the caller's: the caller's graph goes only with a callback,
    // each distinct node handed to it once; a node of ours that is not a root is refused.
    EXPECT_EQ(UF_BREP_release_topology(&sheet, nullptr), NX_status_bad_value);
    EXPECT_EQ(UF_BREP_release_topology(faces[0].child, nullptr), NX_status_bad_value);
    static std::vector<Node*> handed;
    handed.clear();
    ASSERT_EQ(UF_BREP_release_topology(&sheet, [](Node* n) { handed.push_back(n); }), 0);
    const size_t below = nodes_of(faces[0].child).size() + nodes_of(faces[1].child).size();
    EXPECT_EQ(handed.size(), 2 + below);
    EXPECT_EQ(std::set<Node*>(handed.begin(), handed.end()).size(), handed.size());
    // A graph of ours with the callback: every node handed over, then released.
    handed.clear();
    ASSERT_EQ(UF_BREP_release_topology(a, [](Node* n) { handed.push_back(n); }), 0);
    EXPECT_EQ(handed.size(), 34u);
    EXPECT_EQ(UF_BREP_release_topology(b, nullptr), 0);
}

TEST_F(Nx_Brep_Topology_Test, InjectedStatesAreAnsweredAndABodyMadeOnlyWhenEachIsFixed)
{
    const tag_t body = block();
    Node* root = nullptr;
    ASSERT_EQ(UF_BREP_ask_topology(body, &root), 0);
    ASSERT_EQ(nx_inject_faults("UF_BREP_make_body=faults:227/1,226/1@1;"
                               "UF_BREP_make_body=faults:209/0,229/1@2;"
                               "UF_BREP_validate_topology=faults:225/1@1"),
              0);
    Made m = make_body(root);
    EXPECT_EQ(m.status, 0);
    EXPECT_EQ(m.states, (States{{227, 1}, {226, 1}}));
    EXPECT_NE(m.body, NULL_TAG);
    m = make_body(root);
    EXPECT_EQ(m.states, (States{{209, 0}, {229, 1}}));
    EXPECT_EQ(m.body, NULL_TAG);
    EXPECT_EQ(validate(root), (States{{225, 1}}));
    ASSERT_EQ(nx_inject_faults("UF_BREP_make_body=ifail:947004@1"), 0);
    m = make_body(root);
    EXPECT_EQ(m.status, NX_status_bad_value);
    EXPECT_EQ(m.body, NULL_TAG);
    EXPECT_EQ(UF_BREP_release_topology(root, nullptr), 0);
}

TEST_F(Nx_Brep_Topology_Test, OnlySolidAndSheetBodiesHaveAGraph)
{
    const tag_t body = block();
    const struct {
        tag_t object;
        int status;
    } cases[] = {{point(0, 0, 0), NX_status_wrong_type},
                 {faces_of(body)[0], NX_status_wrong_type},
                 {edges_of(body)[0], NX_status_wrong_type},
                 {static_cast<tag_t>(999999), NX_status_bad_tag},
                 {NULL_TAG, NX_status_bad_tag}};
    for (const auto& c : cases) {
        Node* root = reinterpret_cast<Node*>(1);
        EXPECT_EQ(UF_BREP_ask_topology(c.object, &root), c.status) << c.object;
        EXPECT_EQ(root, nullptr);
    }
    EXPECT_EQ(UF_BREP_ask_topology(body, nullptr), NX_status_null_argument);
    ASSERT_EQ(nx_inject_faults("UF_BREP_ask_topology=ifail:947017@1"), 0);
    Node* root = nullptr;
    EXPECT_EQ(UF_BREP_ask_topology(body, &root), NX_status_kernel_failed);
    // A graph of the caller's with a start that is no body or face, and none to make a body in.
    Node loop;
    loop.type = NX_BREP_KIND_LOOP;
    EXPECT_EQ(validate(&loop), (States{{NX_BREP_STATE_TOPOLOGY_ERROR, 0}}));
    EXPECT_EQ(make_body(&loop).states, (States{{NX_BREP_STATE_TOPOLOGY_ERROR, 0}}));
    tag_t made = NULL_TAG;
    int count = 0;
    UF_BREP_state_t* states = nullptr;
    EXPECT_EQ(UF_BREP_make_body(nullptr, &made, &count, &states), NX_status_null_argument);
    ASSERT_EQ(UF_PART_close_all(), 0);
    EXPECT_EQ(UF_BREP_make_body(&loop, &made, &count, &states), NX_status_no_work_part);
}

// The kernel's refusals, each as its state: the topology builder's (in validation and making
// alike), the geometry attachment's (vertices are attached first), the checker's faults.
TEST_F(Nx_Brep_Topology_Test, KernelRefusalsBecomeTheirProblemStates)
{
    const auto text = [](const char* call, const char* kind, int value) {
        return std::string(call) + "=" + kind + ":" + std::to_string(value) + "@1+";
    };
    struct Case {
        std::string faults;
        bool validated; // validation sees it too
        int state;
    } const cases[] = {
        {text("CRTOBY", "state", KI_crtoby_bad_loop), true, NX_BREP_STATE_BAD_LOOP},
        {text("CRTOBY", "state", KI_crtoby_disjoint_shell), true, NX_BREP_STATE_DISJOINT_SHELL},
        {text("CRTOBY", "state", KI_crtoby_non_manifold), true, NX_BREP_STATE_NON_MANIFOLD},
        {text("CRTOBY", "state", KI_crtoby_duplicate_id), true, NX_BREP_STATE_TOPOLOGY_ERROR},
        {text("CRTOBY", "ifail", KI_bad_argument), true, NX_BREP_STATE_TOPOLOGY_ERROR},
        {text("ATTGEO", "ifail", KI_invalid_geometry), false, NX_BREP_STATE_GEOMETRY_FAILS_CHECKS},
        {text("ATTGEO", "ifail", KI_bad_geom_topol), false, NX_BREP_STATE_VERTEX_NOT_ON_SURFACE},
        {text("ATTGEO", "ifail", KI_bad_argument), false, NX_BREP_STATE_INCONSISTENT_GEOMETRY},
        // A face that intersects itself, as healing names it.
        {text("CHCKEN", "faults", KI_fault_face_self_int), false, 215},
    };
    const tag_t body = block();
    for (const Case& c : cases) {
        Node* root = nullptr;
        ASSERT_EQ(UF_BREP_ask_topology(body, &root), 0);
        ASSERT_EQ(kernel_inject_faults(c.faults.c_str()), 0) << c.faults;
        const States want = c.validated ? States{{c.state, 0}} : States{};
        EXPECT_EQ(validate(root), want) << c.faults;
        const Made m = make_body(root);
        EXPECT_EQ(m.status, 0) << c.faults;
        EXPECT_EQ(m.body, NULL_TAG) << c.faults;
        ASSERT_FALSE(m.states.empty()) << c.faults;
        EXPECT_EQ(m.states[0], std::make_pair(c.state, 0)) << c.faults;
        kernel_clear_faults();
        EXPECT_EQ(UF_BREP_release_topology(root, nullptr), 0);
    }
    // A checker that cannot check the new body: nothing made, the kernel's failure answered.
    Node* root = nullptr;
    ASSERT_EQ(UF_BREP_ask_topology(body, &root), 0);
    ASSERT_EQ(kernel_inject_faults(text("CHCKEN", "ifail", KI_bad_argument).c_str()), 0);
    const Made m = make_body(root);
    EXPECT_EQ(m.status, NX_status_kernel_failed);
    EXPECT_EQ(m.body, NULL_TAG);
    kernel_clear_faults();
    EXPECT_EQ(UF_BREP_release_topology(root, nullptr), 0);
}

// The graph's geometry lies in the partition that was current when it was asked: made while
// another part is the work part, it is refused; asked again there, the body is made in that part
// and keeps its geometry once the graph goes.
TEST_F(Nx_Brep_Topology_Test, ABodyIsMadeInTheWorkPartFromAGraphAskedThere)
{
    const tag_t body = block();
    Node* root = nullptr;
    ASSERT_EQ(UF_BREP_ask_topology(body, &root), 0);
    const tag_t other = new_part("other.prt");
    Made m = make_body(root);
    EXPECT_EQ(m.body, NULL_TAG);
    ASSERT_FALSE(m.states.empty());
    EXPECT_EQ(m.states[0], std::make_pair(NX_BREP_STATE_INCONSISTENT_GEOMETRY, 0));
    EXPECT_EQ(UF_BREP_release_topology(root, nullptr), 0);
    ASSERT_EQ(UF_BREP_ask_topology(body, &root), 0);
    m = make_body(root);
    ASSERT_NE(m.body, NULL_TAG);
    tag_t owner = NULL_TAG;
    ASSERT_EQ(UF_OBJ_ask_owning_part(m.body, &owner), 0);
    EXPECT_EQ(owner, other);
    EXPECT_NEAR(mass_of(m.body, true).second, 6000, 1e-6);
    EXPECT_EQ(UF_BREP_release_topology(root, nullptr), 0);
    EXPECT_NEAR(mass_of(m.body, true).second, 6000, 1e-6);
}

// A graph that cannot be made keeps nothing in the kernel; one of an earlier session is
// released without touching the kernel of this one.
TEST_F(Nx_Brep_Topology_Test, AFailedAskKeepsNothingAndAnEarlierSessionsGraphStillReleases)
{
    const tag_t body = block();
    faces_of(body);
    edges_of(body); // the labels made first, so that the count below is the kernel's own
    const int before = kernel_entity_count();
    for (const char* faults : {"kernel_copy_body=ifail:30@1", "OUGEEF=ifail:30@1"}) {
        ASSERT_EQ(kernel_inject_faults(faults), 0);
        Node* root = reinterpret_cast<Node*>(1);
        EXPECT_EQ(UF_BREP_ask_topology(body, &root), NX_status_kernel_failed) << faults;
        EXPECT_EQ(root, nullptr);
        kernel_clear_faults();
        EXPECT_EQ(kernel_entity_count(), before) << faults;
    }
    Node* root = nullptr;
    ASSERT_EQ(UF_BREP_ask_topology(body, &root), 0);
    ASSERT_EQ(UF_PART_close_all(), 0);
    ASSERT_EQ(nx_stop(), 0);
    Nx_Start_Options options;
    options.ignore_environment = true;
    options.journal_in_memory = true;
    ASSERT_EQ(nx_start(&options), 0);
    new_part("again.prt");
    const tag_t again = block();
    const int count = kernel_entity_count();
    EXPECT_EQ(UF_BREP_release_topology(root, nullptr), 0);
    EXPECT_EQ(kernel_entity_count(), count);
    EXPECT_NEAR(mass_of(again, true).second, 6000, 1e-6);
}

} // namespace

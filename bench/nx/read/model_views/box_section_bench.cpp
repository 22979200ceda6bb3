// A box section over 50 targets of 6 to 100 faces: blocks 150 x 100 x 20 with 0 to 94 through
// holes (diameter 4), one box through the lower half of them all. create_body_rep_of_box_section
// builds a box tool per target, intersects, names the cut faces and reads each piece back as
// B-rep with its rows, the part taken back after each run. The baseline makes the same cuts on
// the kernel layer directly (a copy of each target intersected with a box of the same size, the
// results deleted): the ratio of the two is the cost of the NX calls, the face marking, the
// read-back and the undo around the kernel's intersections.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <vector>

#include "bench/support/nx_bench_part.h"
#include "gco/store/drafting_records.h"
#include "gco/store/gco_block.h"
#include "gco/store/gco_header.h"
#include "gco/store/tables/entity_types.h"
#include "nx/read/bodies/ps_bodies.h"
#include "nx/read/model_views/section_bodies.h"
#include "nx/read/reader_environment.h"
#include "nx/read/reader_state.h"
#include "platform/kernel/kernel_ki.h"
#include "platform/kernel/kernel_solids.h"
#include "platform/kernel/kernel_tokens.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_brep.h"
#include "platform/nx/nx_uf_forms.h"
#include "platform/nx/nx_uf_modl.h"

namespace {

using nx_bench::quiet_log;
using nx_bench::start_part;
using nx_bench::stop_session;

constexpr int TARGETS = 50;
constexpr int MOST_HOLES = 94; // 6 + 94 faces
constexpr int HOLE_COLUMNS = 12;
constexpr double PITCH = 200, LENGTH = 150, WIDTH = 100, HEIGHT = 20;
constexpr double HOLE_PITCH = 12, HOLE_FIRST = 8;
constexpr double BOX_LOW = -5, BOX_HIGH = 10; // the box's z range: through the lower half
constexpr double MM = 0.001;                  // kernel lengths are metres
constexpr int ROOM = 200000;

struct Section_Model {
    std::vector<tag_t> bodies;
    std::vector<int> gco_ids;
    GCO_Block block{nullptr, 0, 0, -1};
    int view_slot = 0;
    Box_Section box;
    int faces = 0; // of all targets
};

tag_t holed_block(int k)
{
    double corner[3] = {k * PITCH, 0, 0};
    const std::string l = std::to_string(LENGTH), w = std::to_string(WIDTH),
                      h = std::to_string(HEIGHT);
    char* lengths[3] = {const_cast<char*>(l.c_str()), const_cast<char*>(w.c_str()),
                        const_cast<char*>(h.c_str())};
    tag_t feature = NULL_TAG, body = NULL_TAG;
    UF_MODL_create_block1(UF_NULLSIGN, corner, lengths, &feature);
    UF_MODL_ask_feat_body(feature, &body);
    const int holes = MOST_HOLES * k / (TARGETS - 1);
    for (int n = 0; n < holes; ++n) {
        double origin[3] = {corner[0] + HOLE_FIRST + HOLE_PITCH * (n % HOLE_COLUMNS),
                            HOLE_FIRST + HOLE_PITCH * (n / HOLE_COLUMNS), 0};
        double up[3] = {0, 0, 1};
        tag_t hole = NULL_TAG;
        UF_MODL_create_cyl1(UF_NEGATIVE, origin, const_cast<char*>(h.c_str()),
                            const_cast<char*>("4"), up, &hole);
    }
    return body;
}

// The box from (-10, -10, BOX_LOW) over every target, its six planes as the section gives them.
Box_Section section_box()
{
    const double lo[3] = {-10, -10, BOX_LOW};
    const double len[3] = {TARGETS * PITCH + 20, WIDTH + 20, BOX_HIGH - BOX_LOW};
    Box_Section b;
    for (int axis = 0; axis < 3; ++axis) {
        for (int side = 0; side < 2; ++side) {
            const int j = 2 * axis + side;
            for (int k = 0; k < 3; ++k) b.origins[3 * j + k] = lo[k] + len[k] / 2;
            b.origins[3 * j + axis] = side == 0 ? lo[axis] + len[axis] : lo[axis];
            b.normals[3 * j + axis] = side == 0 ? 1 : -1;
        }
        b.directions[3 * axis + axis] = 1;
        b.thicknesses[axis] = len[axis];
    }
    return b;
}

int face_count(tag_t body)
{
    uf_list_p_t faces = nullptr;
    int n = 0;
    if (UF_MODL_ask_body_faces(body, &faces) == 0) UF_MODL_ask_list_count(faces, &n);
    UF_MODL_delete_list(&faces);
    return n;
}

// The targets read into the block, the view's slot after them.
void build(Section_Model* m)
{
    start_part("box_section.prt");
    expand_gco_block(&m->block, ROOM);
    nx_reader_state.initial_capacity = m->block.max_ents;
    m->block.num_ents = 1;
    for (int k = 0; k < TARGETS; ++k) {
        const tag_t body = holed_block(k);
        m->bodies.push_back(body);
        m->faces += face_count(body);
        const int first = m->block.num_ents;
        int merge = 0;
        RD_ps_solid_UG(body, 1, m->block.gco_data, m->block.max_ents, &m->block.num_ents, &merge,
                       0);
        for (int id = first; id < m->block.num_ents; ++id)
            if (m->block.gco_data[id].header != nullptr &&
                m->block.gco_data[id].header->entity_type == GCO_BREP) {
                m->gco_ids.push_back(id);
                break;
            }
    }
    m->view_slot = m->block.num_ents;
    GCO_Data& s = m->block.gco_data[m->view_slot];
    const double o[3] = {0, 0, 0}, x[3] = {1, 0, 0}, y[3] = {0, 1, 0};
    s.header = create_entity_header(GCO_HEADER_FULL, GCO_VIEW_3D, 1, 'm', 'y', 'y', 'n');
    s.entity = create_view_3d(GCO_VIEW3D_FRAME, "SECT", o, x, y);
    s.he_id = 1;
    m->box = section_box();
}

// The pieces a run appended dropped, the view's slot left uncounted again.
void drop_pieces(Section_Model* m)
{
    for (int id = m->view_slot + 1; id < m->block.num_ents; ++id)
        remove_gco_entity(m->block.gco_data, id);
    m->block.num_ents = m->view_slot;
}

int kernel_tags(int list)
{
    int n = 0, ifail = 0;
    COLIST(&list, &n, &ifail);
    return n;
}

struct Kernel_Cut {
    std::vector<int> bodies;
    double corner[3] = {-10 * MM, -10 * MM, BOX_LOW* MM};
    double lengths[3] = {(TARGETS * PITCH + 20) * MM, (WIDTH + 20) * MM, (BOX_HIGH - BOX_LOW) * MM};
};

// The same cuts on the kernel layer: each target's body copied and intersected with a kernel box
// of the section's size, the results deleted; nothing read, named or undone. The pieces made.
int kernel_cuts(const Kernel_Cut& k)
{
    const double ax[3] = {1, 0, 0}, ay[3] = {0, 1, 0};
    int pieces = 0;
    for (const int body : k.bodies) {
        int copy = 0, tool = 0, list = 0, ifail = 0, results = 0, n = 0;
        kernel_copy_body(body, &copy);
        kernel_make_block(k.corner, ax, ay, k.lengths, &tool);
        const int type = KI_list_tags, one = 1;
        int at = 1;
        CRLIST(&type, &list, &ifail);
        PTTGLI(&list, &at, &one, &tool, &ifail);
        if (kernel_intersect_bodies(copy, list, &results, &n) == 0) pieces += n;
        const int listed = results != 0 ? kernel_tags(results) : 0;
        for (int i = 1; i <= listed; ++i) {
            int piece = 0;
            GTTGLI(&results, &i, &one, &piece, &ifail);
            DELENT(&piece, &ifail);
        }
        if (results != 0) DELENT(&results, &ifail);
        DELENT(&list, &ifail);
    }
    return pieces;
}

double seconds_since(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Both in one run: the reader's box section and the kernel's cuts each iteration, the time per
// target of each and their ratio as counters.
void BM_BoxSectionOver50Targets(benchmark::State& state)
{
    quiet_log();
    nx_reader_environment = Nx_Reader_Environment{};
    nx_reader_state = Nx_Reader_State{};
    Section_Model m;
    build(&m);
    const int count = static_cast<int>(m.gco_ids.size());
    const std::vector<tag_t> tags = m.bodies;
    const Section_Targets t{m.gco_ids.data(), tags.data(), count, 1, 186, true};
    const Section_View v{1, m.view_slot, m.block.gco_data, &m.block.num_ents};
    Kernel_Cut k;
    for (const tag_t b : m.bodies) {
        tag_t ps = NULL_TAG;
        UF_PS_ask_ps_tag_of_object(b, &ps);
        k.bodies.push_back(static_cast<int>(ps));
    }
    double reader = 0, kernel = 0;
    int appended = 0, pieces = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        create_body_rep_of_box_section(v, m.box, t);
        reader += seconds_since(start);
        state.PauseTiming();
        appended = m.block.num_ents - m.view_slot - 1;
        drop_pieces(&m);
        state.ResumeTiming();
        const auto kernel_start = std::chrono::steady_clock::now();
        pieces = kernel_cuts(k);
        kernel += seconds_since(kernel_start);
    }
    const double runs = static_cast<double>(state.iterations()) * (count > 0 ? count : 1);
    state.counters["targets"] = count;
    state.counters["faces"] = m.faces;
    state.counters["appended"] = appended;
    state.counters["kernel_pieces"] = pieces;
    state.counters["reader_ms_per_target"] = 1000 * reader / runs;
    state.counters["kernel_ms_per_target"] = 1000 * kernel / runs;
    state.counters["ratio"] = kernel > 0 ? reader / kernel : 0;
    m.block.num_ents = m.view_slot + 1; // the view's slot freed with the rest
    free_gco_block(&m.block);
    stop_session();
}
BENCHMARK(BM_BoxSectionOver50Targets)->Unit(benchmark::kMillisecond);

} // namespace

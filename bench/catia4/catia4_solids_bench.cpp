// Reading the B-rep volumes of a CATIA V4 model into the store: N standalone
// volumes, prisms of 4 to 98 sides (6 to 100 planar faces each, about 53 on
// average), read whole (open, get_cat_gco, close). The rate is faces per
// second. Beside it, a walk over the same model that reads the values of
// every face and of its edges and builds nothing: the floor the reader
// stands on. 1,000 volumes beside 100 shows whether reading one volume looks
// at the whole block (the stitching and shell tables are sized by the curves
// and faces of the volume in hand).
//
// The models are made once with the tests' model builder and deleted when the
// program ends.
#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <utility>

#include "catia4/read/driver/read_driver.h"
#include "catia4/read/driver_settings.h"
#include "catia4/read/model/index_entries.h"
#include "catia4/read/model/model_file.h"
#include "catia4/read/reader_codes.h"
#include "catia4/read/solids/brep/faces/face_elements.h"
#include "catia4/read/solids/brep/solid_settings.h"
#include "catia4/read/walk/element_walk.h"
#include "gco/store/gco_block.h"
#include "runtime/messages.h"
#include "runtime/settings.h"
#include "tests/support/catia4/catia4_model_builder.cpp" // the one model builder, shared with the tests

namespace {

constexpr int STANDALONE_VOLUME = 7;
constexpr double PI = 3.14159265358979323846;

using Point = std::array<double, 3>;

// Planar faces whose edges share one line element per pair of 3D ends.
struct Prisms {
    Catia4Builder& b;
    std::map<std::pair<Point, Point>, uint32_t> lines{};
    std::map<uint32_t, uint32_t> last_edge_on{};
    int faces = 0;

    static Point rounded(const Point& p)
    {
        return {std::round(p[0] * 1e6) / 1e6, std::round(p[1] * 1e6) / 1e6,
                std::round(p[2] * 1e6) / 1e6};
    }
    uint32_t line_of(const Point& A, const Point& B)
    {
        const Point a = rounded(A), c = rounded(B);
        const auto key = a < c ? std::make_pair(a, c) : std::make_pair(c, a);
        const auto found = lines.find(key);
        if (found != lines.end()) return found->second;
        return lines[key] = catia4_add_line(b, A.data(), B.data());
    }
    // A face on the plane (o, u, v) bounded by the polygon of (u,v) corners.
    uint32_t face(const Point& o, const Point& u, const Point& v,
                  const std::vector<std::array<double, 2>>& corners)
    {
        const uint32_t plane = catia4_add_plane(b, o.data(), u.data(), v.data());
        auto at = [&](const std::array<double, 2>& p) {
            return Point{o[0] + p[0] * u[0] + p[1] * v[0], o[1] + p[0] * u[1] + p[1] * v[1],
                         o[2] + p[0] * u[2] + p[1] * v[2]};
        };
        std::vector<uint32_t> edges;
        for (size_t k = 0; k < corners.size(); ++k) {
            const auto& p = corners[k];
            const auto& q = corners[(k + 1) % corners.size()];
            Catia4EdgeSegment s;
            s.u = {p[0], q[0] - p[0]};
            s.v = {p[1], q[1] - p[1]};
            const uint32_t line = line_of(at(p), at(q));
            const auto last = last_edge_on.find(line);
            const uint32_t e =
                catia4_add_edge(b, {s}, last == last_edge_on.end() ? line : last->second);
            last_edge_on[line] = e;
            edges.push_back(e);
        }
        ++faces;
        return catia4_add_face(b, plane, {edges});
    }
    // A prism of `sides` sides at x = x0: the side faces and the two caps.
    std::vector<uint32_t> prism(int sides, double x0)
    {
        std::vector<Point> ring;
        for (int i = 0; i < sides; ++i) {
            const double t = 2 * PI * i / sides;
            ring.push_back({x0 + std::cos(t), std::sin(t), 0});
        }
        std::vector<uint32_t> out;
        for (int i = 0; i < sides; ++i) {
            const Point& p = ring[i];
            const Point& q = ring[(i + 1) % sides];
            const double L = std::hypot(q[0] - p[0], q[1] - p[1]);
            const Point u = {(q[0] - p[0]) / L, (q[1] - p[1]) / L, 0};
            out.push_back(face(p, u, {0, 0, 1}, {{0, 0}, {L, 0}, {L, 1}, {0, 1}}));
        }
        std::vector<std::array<double, 2>> top, bottom;
        for (const Point& p : ring) {
            top.push_back({p[0] - x0, p[1]});
            bottom.push_back({p[1], p[0] - x0});
        }
        out.push_back(face({x0, 0, 1}, {1, 0, 0}, {0, 1, 0}, top));
        out.push_back(face({x0, 0, 0}, {0, 1, 0}, {1, 0, 0}, bottom));
        return out;
    }
};

struct Solids_Model {
    std::string path;
    int faces = 0;
    ~Solids_Model()
    {
        if (!path.empty()) std::remove(path.c_str());
    }
};

Solids_Model models[2];

const Solids_Model& model_of(int volumes)
{
    Solids_Model& m = models[volumes > 100 ? 1 : 0];
    if (!m.path.empty()) return m;
    Catia4Builder b = catia4_builder(CATIA4_WORKSTATION);
    Prisms p{b};
    for (int n = 0; n < volumes; ++n) {
        const std::vector<uint32_t> faces = p.prism(4 + n % 95, 3.0 * n);
        const int count = static_cast<int>(faces.size());
        catia4_add_owner(b, STANDALONE_VOLUME, 0, faces,
                         {{59, catia4_volume_faces({count}, std::vector<int>(count, 1))}});
    }
    m.path = catia4_test_path("bench_solids_" + std::to_string(volumes));
    catia4_write_file(m.path, catia4_file_bytes({catia4_structure(b, "BENCH SOLIDS")}));
    m.faces = p.faces;
    return m;
}

void quiet()
{
    reset_catia4_driver_settings();
    reset_catia4_solid_settings();
    catia4_driver_settings.entity_messages = 0;
    progress_log.screen_on = 0;
    progress_log.errors_on = progress_log.warnings_on = progress_log.info_on = 0;
}

void BM_ReadVolumes(benchmark::State& state)
{
    const Solids_Model& m = model_of(static_cast<int>(state.range(0)));
    quiet();
    for (auto _ : state) {
        char title[81];
        if (open_cat_model(title, m.path.c_str(), 0, 0) != 0) {
            state.SkipWithError("the model does not open");
            break;
        }
        GCO_Block block{};
        get_cat_gco(&block);
        benchmark::DoNotOptimize(block.num_ents);
        state.counters["slots"] = block.num_ents;
        free_gco_block(&block);
        close_cat_model(0);
    }
    state.SetItemsProcessed(state.iterations() * m.faces);
    reset_catia4_driver_settings();
}

// The element's values into the buffer; 1 when read.
int read_values(int model, int element, Face_Values* values)
{
    int ptype, stype, lmat, lay, sho, col, coldef;
    if (entity_info(model, element, &ptype, &stype, &lmat, &lay, &sho, &col, &coldef) != V4_OK)
        return 0;
    return read_face_element_values(model, element, lmat, values) == V4_OK;
}

void BM_WalkFaceValues(benchmark::State& state)
{
    const Solids_Model& m = model_of(static_cast<int>(state.range(0)));
    quiet();
    Face_Values values;
    start_face_values(&values);
    const int face_type[1] = {V4_CODE_FACE};
    for (auto _ : state) {
        char title[81];
        if (open_cat_model(title, m.path.c_str(), 0, 0) != 0) {
            state.SkipWithError("the model does not open");
            break;
        }
        int read = 0;
        Element_V4 e;
        while (next_entity_of(1, face_type, 1, &e) == V4_OK && e.jent > 0) {
            read += read_values(1, e.jent, &values);
            int previous = 0;
            for (;;) {
                int edge = 0, end = 0, ier = 0;
                next_member_v4(&e.jent, &previous, &edge, &end, &ier);
                if (ier != V4_OK || end != 0) break;
                read += read_values(1, edge, &values);
                previous = edge;
            }
        }
        benchmark::DoNotOptimize(read);
        close_cat_model(0);
    }
    free_face_values(&values);
    state.SetItemsProcessed(state.iterations() * m.faces);
    reset_catia4_driver_settings();
}

} // namespace

BENCHMARK(BM_ReadVolumes)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WalkFaceValues)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

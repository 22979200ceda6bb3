// The surface preparation's alignment over the faces of one solid: 1,000
// and 20,000 faces, a third each planes (normals of six families a few
// micro-radians apart, offsets spread), surfaces of revolution about nearly
// vertical axes and tabulated cylinders of an arc along nearly horizontal
// directions. The collection alone, and the collection followed by the
// grouping, timed in the same run; counter: vectors grouped per run.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "fixer/core/surface_alignment.h"
#include "tests/support/fixer/fixer_fixtures.h"
#include "tests/support/geometry/geom1_fixtures.h"

using namespace fixer_test;

namespace {

// A small deterministic wobble in [-1, 1].
double wobble(int i, int k)
{
    return std::sin(12.9898 * i + 78.233 * k);
}

GCO_Plane* tilted_plane(int i)
{
    static const double families[6][3] = {{0, 0, 1},     {1, 0, 0},     {0, 1, 0},
                                          {0.6, 0.8, 0}, {0, 0.6, 0.8}, {0.8, 0, 0.6}};
    const double* n = families[i % 6];
    const double e = 1e-6;
    // uvec and vvec square to n, tilted by about e.
    double u[3] = {n[1] + e * wobble(i, 1), n[2] + e * wobble(i, 2), n[0]};
    if (n[0] == 0.0 && n[2] == 0.0) u[0] = 1, u[1] = 0, u[2] = 0;
    double v[3] = {n[1] * u[2] - n[2] * u[1], n[2] * u[0] - n[0] * u[2], n[0] * u[1] - n[1] * u[0]};
    const double org[3] = {n[0] * (i % 97), n[1] * (i % 97), n[2] * (i % 97)};
    return create_plane(2500, n[0], n[1], n[2], -(i % 97) * 1.0, org, u, v);
}

GCO_Srev* revolved(int i)
{
    GCO_Srev* s = srev_about_z(GCO_STRING, line_string(1 + i % 5, 0, 0, 2 + i % 5, 0, 1), 0, kPi);
    s->axis->sections[0].points[3] = 1e-6 * wobble(i, 3);
    return s;
}

GCO_Tcyl* swept_arc(int i)
{
    GCO_Conic* arc = geom1_test::make_conic('a', 1 + i % 3, 0, 0, kPi);
    GCO_String* dir = line_string(0, 0, 0, 0, 1e-6 * wobble(i, 4), 5);
    GCO_Tcyl* t = create_tcylinder(1100, 0.0, 5.0, static_cast<int>(GCO_STRING), &dir,
                                   static_cast<int>(GCO_CONIC), &arc);
    free_string(&dir);
    free_conic(&arc);
    return t;
}

struct Solid_Faces {
    Model m;
    std::vector<int> faces;
    explicit Solid_Faces(int n) : m(2 * n + 2)
    {
        for (int i = 0; i < n; ++i) {
            int s;
            if (i % 3 == 0)
                s = m.add(GCO_PLANE, tilted_plane(i));
            else if (i % 3 == 1)
                s = m.add(GCO_SREVOLUTION, revolved(i));
            else
                s = m.add(GCO_TCYLINDER, swept_arc(i));
            faces.push_back(m.face(s, {0}, {}));
        }
    }
};

int collect_all(Solid_Faces& f, std::vector<face_alignment>* records)
{
    const size_t n = f.faces.size();
    records->assign(n, face_alignment{});
    std::vector<int> forms(n, 0);
    int vectors = 0;
    for (size_t i = 0; i < n; ++i) {
        collect_surface_directions(&f.m.b, f.faces[i], 1e-4, &(*records)[i], &forms[i]);
        vectors += (*records)[i].nplanes + (*records)[i].ndirs;
    }
    return vectors;
}

void free_all(std::vector<face_alignment>* records)
{
    for (face_alignment& r : *records) free_face_alignment(&r);
}

void BM_CollectDirections(benchmark::State& state)
{
    Solid_Faces f(static_cast<int>(state.range(0)));
    std::vector<face_alignment> records;
    int vectors = 0;
    for (auto _ : state) {
        vectors = collect_all(f, &records);
        free_all(&records);
    }
    state.counters["vectors"] = vectors;
}

void BM_CollectAndAlign(benchmark::State& state)
{
    Solid_Faces f(static_cast<int>(state.range(0)));
    std::vector<face_alignment> records;
    int vectors = 0;
    for (auto _ : state) {
        vectors = collect_all(f, &records);
        align_directions_and_planes(records.data(), static_cast<int>(records.size()), 1e-4, 1e-12);
        free_all(&records);
    }
    state.counters["vectors"] = vectors;
}

} // namespace

BENCHMARK(BM_CollectDirections)->Arg(1000)->Arg(20000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CollectAndAlign)->Arg(1000)->Arg(20000)->Unit(benchmark::kMillisecond);

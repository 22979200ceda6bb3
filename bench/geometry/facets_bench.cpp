// Facet data of a solid: init_face_fsurf_grid on a solid of 1,000 faces (tiles on planes,
// cylinders, cones, spheres, tori and cubic psurfaces; tests/support/breps/brep_fixtures.h) at the
// faceting's default tolerance 0.01 and the neutral-file writer's 0.1 (model units mm), with the
// edge points made per second; beside it, eval_curve_pts on the same edge curves at as many
// points (each edge at the parameters init_face_fsurf_grid stored for it). One run each: the
// preparation fits surfaces to their faces, so a second run on one model would time less work.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <vector>

#include "gco/store/attributes.h"
#include "gco/store/gco_header.h"
#include "gco/store/topology_records.h"
#include "geometry/curves/curve_eval.h"
#include "geometry/face_prep/facet_settings.h"
#include "geometry/facets/base_surface/base_surface_facets.h"
#include "geometry/facets/facet_work.h"
#include "geometry/facets/solid_prep/ogl_work_reload.h"
#include "geometry/facets/triangulation/polygon_triangulation.h"
#include "geometry/facets/solid_prep/solid_facet_data.h"
#include "geometry/surfaces/surface_eval.h"
#include "runtime/messages.h"
#include "tests/support/breps/brep_fixtures.h"

namespace {

using brep_fixtures::Brep_Model;

// Edge points stored on the model: per edge its curve and parameters.
struct Edge_Points {
    // The two vectors run in parallel: params[k] holds the parameters on curve curves[k]. total is
    // the sum of the parameter counts, so edges with 5 and 9 parameters give 14.
    std::vector<int> curves;
    std::vector<std::vector<double>> params;
    long total = 0;
};

// Walks all entity slots and picks those that carry the OGL_ATTR_EDGE_CURVE_T attribute, so it has
// to run after init_face_fsurf_grid, which stores it. Going by entity rather than by face counts
// an edge shared by two faces once.
Edge_Points stored_edge_points(Brep_Model& m)
{
    Edge_Points out;
    for (int id = 0; id < m.block.num_ents; ++id) {
        int row = 0;
        if (find_attribute(m.slots(), id, OGL_ATTR_EDGE_CURVE_T, &row) != 0) continue;
        const GCO_Attribute& a = m.slots()[id].attributes->rows[row];
        std::vector<double> t(a.nvalues);
        for (int k = 0; k < a.nvalues; ++k) t[k] = a.values[k].d;
        // The cast to GCO_Edge relies on this attribute being stored on edges and on no other kind
        // of entity.
        out.curves.push_back(m.rec<GCO_Edge>(id)->curvid);
        out.total += a.nvalues;
        out.params.push_back(std::move(t));
    }
    return out;
}

void quiet()
{
    reset_progress_log_switches();
    progress_log.screen_on = 0;
    progress_log.progress_file = nullptr;
}

void BM_InitFaceFsurfGrid(benchmark::State& state)
{
    quiet();
    const double tol = state.range(0) / 100.0;
    long points = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Brep_Model m;
        brep_fixtures::build_one_shell_brep(brep_fixtures::thousand_face_specs(), &m);
        // Set before the clock starts, and before the call below, which takes no tolerance
        // argument.
        surf_facet_tol = tol;
        state.ResumeTiming();
        if (init_face_fsurf_grid(&m.block, m.solid_id) != 0) state.SkipWithError("failed");
        // Reading the points back scans every slot and copies the parameters, so it is kept out of
        // the timing.
        state.PauseTiming();
        points = stored_edge_points(m).total;
        state.ResumeTiming();
    }
    state.counters["edge_points"] = static_cast<double>(points);
    state.counters["edge_points_per_s"] =
        benchmark::Counter(static_cast<double>(points), benchmark::Counter::kIsRate);
    surf_facet_tol = KVN_FACET_TOL_UNSET;
}

void BM_EvalCurvePtsSameEdges(benchmark::State& state)
{
    quiet();
    Brep_Model m;
    brep_fixtures::build_one_shell_brep(brep_fixtures::thousand_face_specs(), &m);
    surf_facet_tol = state.range(0) / 100.0;
    // Run untimed, at the same tolerance as BM_InitFaceFsurfGrid uses for the same argument, so
    // that both benchmarks deal with the same edge points.
    init_face_fsurf_grid(&m.block, m.solid_id);
    const Edge_Points e = stored_edge_points(m);
    std::vector<double> out;
    for (auto _ : state) {
        for (size_t k = 0; k < e.curves.size(); ++k) {
            // Three coordinates for each parameter. The vector keeps its capacity when it shrinks,
            // so it reallocates only when an edge needs more room than any before it.
            out.resize(3 * e.params[k].size());
            eval_curve_pts(m.slots(), e.curves[k], static_cast<int>(e.params[k].size()),
                           e.params[k].data(), 1, out.data());
        }
        // Makes the results count as used, so that the compiler can't drop the evaluation.
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["edge_points"] = static_cast<double>(e.total);
    state.counters["edge_points_per_s"] =
        benchmark::Counter(static_cast<double>(e.total), benchmark::Counter::kIsRate);
    surf_facet_tol = KVN_FACET_TOL_UNSET;
}

// Every face of the 1,000-face solid through facet_face_surface; the (u,v) of the points made,
// per surface, for the evaluation beside it.
struct Faceted_Solid {
    Brep_Model m;
    Face_Ogl_Record* faces = nullptr;
    Solid_Edge_Ogl_Record* edges = nullptr;
    int nfaces = 0, nedges = 0;
    // The order matters: the tolerance has to be in place before the grid is made, and the work
    // records are loaded from the model after that. The destructor doesn't reset surf_facet_tol,
    // so each benchmark that builds one does so itself.
    Faceted_Solid(double tol)
    {
        brep_fixtures::build_one_shell_brep(brep_fixtures::thousand_face_specs(), &m);
        surf_facet_tol = tol;
        init_face_fsurf_grid(&m.block, m.solid_id);
        reinit_ogl_work_records(&m.block, m.solid_id, &faces, &edges, &nfaces, &nedges);
    }
    // The destructor body runs before the members are destroyed, so the records are released while
    // the model still exists.
    ~Faceted_Solid() { free_ogl_work_records(faces, edges, nfaces, nedges); }
};

// surfaces and uv run in parallel, with one entry for each counted face, and stay empty unless
// facet_every_face is asked to keep the uv values.
struct Facet_Counts {
    long triangles = 0, points = 0, faces_done = 0;
    std::vector<int> surfaces;
    std::vector<std::vector<double>> uv;
};

Facet_Counts facet_every_face(Faceted_Solid& s, bool keep_uv)
{
    Facet_Counts c;
    for (int i = 0; i < s.nfaces; ++i) {
        OGL_Fsurf fs{};
        // Facetting works on a copy, so the stored record's own fields stay as they were and the
        // solid can be run through again.
        Face_Ogl_Record copy = s.faces[i];
        const int rc = facet_face_surface(&s.m.block, &copy, i, s.edges, &fs);
        // A partial result still carries facets and points, so it counts as done; faces with any
        // other non-zero code are left out of all the counts.
        if (rc == 0 || rc == BASE_FACETS_PARTIAL) {
            ++c.faces_done;
            c.triangles += fs.nfacets;
            c.points += fs.npts;
            if (keep_uv) {
                c.surfaces.push_back(s.faces[i].surfid);
                // Two doubles for each point, so 10 points copy 20 values. The copy has to be made
                // before free_ogl_fsurf below releases the array.
                c.uv.emplace_back(fs.uv, fs.uv + 2 * fs.npts);
            }
        }
        free_ogl_fsurf(&fs);
    }
    return c;
}

void BM_FacetFaceSurface(benchmark::State& state)
{
    quiet();
    Faceted_Solid s(state.range(0) / 100.0);
    Facet_Counts c;
    // The assignment replaces the counts on each pass, so the counters describe one pass over the
    // solid and not a running sum.
    for (auto _ : state) c = facet_every_face(s, false);
    state.counters["faces_faceted"] = static_cast<double>(c.faces_done);
    state.counters["triangles"] = static_cast<double>(c.triangles);
    state.counters["triangles_per_s"] =
        benchmark::Counter(static_cast<double>(c.triangles), benchmark::Counter::kIsRate);
    surf_facet_tol = KVN_FACET_TOL_UNSET;
}

void BM_EvalSurfacePtsSameFacetPoints(benchmark::State& state)
{
    quiet();
    Faceted_Solid s(state.range(0) / 100.0);
    // The facetting runs here, before the loop, so only the surface evaluation is timed.
    const Facet_Counts c = facet_every_face(s, true);
    std::vector<double> out;
    for (auto _ : state) {
        for (size_t k = 0; k < c.surfaces.size(); ++k) {
            const int n = static_cast<int>(c.uv[k].size() / 2);
            // 20 uv values give n = 10 and room for 33 doubles. The three spare ones keep the
            // buffer from being empty when a face has no points.
            out.resize(3 * static_cast<size_t>(n) + 3);
            eval_surface_pts(s.m.slots(), c.surfaces[k], n, c.uv[k].data(), out.data());
        }
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["points"] = static_cast<double>(c.points);
    state.counters["points_per_s"] =
        benchmark::Counter(static_cast<double>(c.points), benchmark::Counter::kIsRate);
    surf_facet_tol = KVN_FACET_TOL_UNSET;
}

// 10^5 facets, each a square with a square hole (8 triangles).
GCO_Fsol* holed_squares(int n)
{
    GCO_Fsol* s = create_fsol(GCO_FSOL_SIZES, 8 * n, n);
    // The first four points are the outer square, counter-clockwise; the last four are the hole,
    // clockwise, so the two loops run in opposite senses. With 8 corners and one hole, a
    // triangulation has 8 + 2 - 2 = 8 triangles.
    const double xy[8][2] = {{0, 0}, {4, 0}, {4, 4}, {0, 4}, {1, 1}, {1, 3}, {3, 3}, {3, 1}};
    for (int f = 0; f < n; ++f) {
        for (int k = 0; k < 8; ++k) {
            double* p = s->points + 3 * (8 * f + k);
            // The squares stand in rows of 1000 at a pitch of 5, which leaves a gap of 1 between
            // neighbours. Facet 2345 is in column 345 of row 2, so it is shifted by 1725 in x and
            // 10 in y.
            p[0] = xy[k][0] + 5.0 * (f % 1000);
            p[1] = xy[k][1] + 5.0 * (f / 1000);
            p[2] = 0.0;
        }
        Fsol_Facet& fc = s->facets[f];
        fc.normal = Vec3{0, 0, 1};
        fc.nloops = 2;
        // Each loop is stored as its point count followed by its point indices, so two loops of
        // four take 2 * (1 + 4) = 10 entries. Facet 1 holds 4, 8, 9, 10, 11, 4, 12, 13, 14, 15.
        fc.loops = static_cast<int32_t*>(std::malloc(10 * sizeof(int32_t)));
        fc.loops[0] = 4;
        fc.loops[5] = 4;
        for (int k = 0; k < 4; ++k) {
            fc.loops[1 + k] = 8 * f + k;
            fc.loops[6 + k] = 8 * f + 4 + k;
        }
    }
    return s;
}

void BM_TriangulateFsolPolygons(benchmark::State& state)
{
    quiet();
    const int n = static_cast<int>(state.range(0));
    long triangles = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // The triangulation changes the solid in place, so every pass needs a fresh one, built and
        // freed with the clock stopped.
        GCO_Fsol* s = holed_squares(n);
        state.ResumeTiming();
        if (triangulate_fsol_polygons(s) != 0) state.SkipWithError("failed");
        state.PauseTiming();
        // After the call nfac counts triangles rather than the original polygons. It has to be
        // read before free_fsol.
        triangles = s->nfac;
        free_fsol(&s);
        state.ResumeTiming();
    }
    state.counters["triangles"] = static_cast<double>(triangles);
    state.counters["polygons_per_s"] =
        benchmark::Counter(static_cast<double>(n), benchmark::Counter::kIsRate);
}

} // namespace

// The rate divides the triangles of one pass by the time of all passes, so it holds only with a
// single iteration.
BENCHMARK(BM_FacetFaceSurface)->Arg(1)->Arg(10)->Iterations(1)->Unit(benchmark::kMillisecond);
// Takes the same tolerances as BM_FacetFaceSurface, so rows with equal arguments cover the same
// facet points.
BENCHMARK(BM_EvalSurfacePtsSameFacetPoints)
    ->Arg(1)
    ->Arg(10)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
// 100000 polygons fill 100 rows of the layout.
BENCHMARK(BM_TriangulateFsolPolygons)->Arg(100000)->Unit(benchmark::kMillisecond);

// range: the tolerance in hundredths of a millimetre
BENCHMARK(BM_InitFaceFsurfGrid)->Arg(1)->Arg(10)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EvalCurvePtsSameEdges)->Arg(1)->Arg(10)->Iterations(1)->Unit(benchmark::kMillisecond);

// The facet section: facet_face_into_fsurf over every face of the 1,000-face solid
// (tests/support/breps/brep_fixtures.h) at 0.01 and 0.1 mm, triangles per second and peak resident
// size, beside facet_face_surface alone on the same faces prepared beforehand; put_gco of a model holding that solid with and without the facet section; and the
// conversion of pipe primitives (a three-conic bend and a swept cubic) to B-rep solids.
#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <cstdio>
#include <string>
#include <unistd.h>
#include <vector>

#include "store_ops/neutral_file/neutral_writer.h"
#include "store_ops/neutral_file/writer_settings.h"
#include "gco/store/feature_records.h"
#include "gco/store/gco_header.h"
#include "gco/store/topology_records.h"
#include "geometry/face_prep/facet_settings.h"
#include "geometry/face_prep/solid_face_validation.h"
#include "geometry/face_split/degenerate_edge_splits.h"
#include "geometry/facets/base_surface/base_surface_facets.h"
#include "geometry/facets/solid_prep/brep_ogl_prep.h"
#include "geometry/facets/base_surface/face_facet_boundary.h"
#include "geometry/facets/drivers/face_facet_driver.h"
#include "geometry/facets/facet_work.h"
#include "geometry/facets/solid_prep/ogl_work_reload.h"
#include "geometry/facets/triangulation/polygon_triangulation.h"
#include "geometry/facets/solid_prep/solid_facet_data.h"
#include "geometry/pipes/pipe_brep.h"
#include "runtime/messages.h"
#include "tests/support/breps/brep_fixtures.h"

namespace {

using brep_fixtures::Brep_Model;

// Called at the start of each benchmark so that message output neither mixes with the results nor
// adds its cost to the timings. The reset comes before the assignments, so the values set here are
// the ones left in force.
void quiet()
{
    reset_progress_log_switches();
    progress_log.screen_on = 0;
    progress_log.errors_on = progress_log.warnings_on = progress_log.info_on = 0;
    progress_log.progress_file = nullptr;
}

// On Linux ru_maxrss is in kilobytes, so the callers divide by 1024 to get megabytes. It is the
// high-water mark of the whole process and never falls: a benchmark that runs after a larger one
// reports at least the larger one's peak. Run a benchmark by itself to get its own figure.
long peak_rss_kb()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss;
}

void BM_FacetFaceIntoFsurf(benchmark::State& state)
{
    quiet();
    // Benchmark arguments are integers, so the tolerance comes in hundredths: 1 gives 0.01 and 10
    // gives 0.1.
    const double tol = state.range(0) / 100.0;
    long triangles = 0, failed = 0;
    for (auto _ : state) {
        // The model is rebuilt with the clock stopped, so each pass starts from a solid that no
        // earlier pass has touched and the building isn't counted.
        state.PauseTiming();
        Brep_Model m;
        brep_fixtures::build_one_shell_brep(brep_fixtures::thousand_face_specs(), &m);
        surf_facet_tol = tol;
        triangles = failed = 0;
        state.ResumeTiming();
        for (int face : m.face_ids) {
            OGL_Fsurf fine, coarse;
            if (facet_face_into_fsurf(&m.block, face, &fine, &coarse) != 0) ++failed;
            // Fine and coarse triangles both count. They are added even when the call fails, so
            // failed_faces has to be read together with the triangle total.
            triangles += fine.nfacets + coarse.nfacets;
            free_ogl_fsurf(&fine);
            free_ogl_fsurf(&coarse);
        }
    }
    state.counters["triangles"] = static_cast<double>(triangles);
    state.counters["failed_faces"] = static_cast<double>(failed);
    state.counters["triangles_per_s"] =
        benchmark::Counter(static_cast<double>(triangles), benchmark::Counter::kIsRate);
    state.counters["peak_rss_MB"] = peak_rss_kb() / 1024.0;
    // The tolerance is a global that outlives the benchmark; without this the next one in the
    // process would inherit it.
    surf_facet_tol = KVN_FACET_TOL_UNSET;
}

// One face of the solid prepared as the driver prepares it, with its work records.
struct Prepared_Face {
    // The block is private to this object: the face is extracted into it, and the destructor frees
    // it. The work records in faces and edges belong to the object too, and nfaces and nedges are
    // needed again to release them.
    GCO_Block block{};
    int brep = -1;
    Face_Ogl_Record* faces = nullptr;
    Solid_Edge_Ogl_Record* edges = nullptr;
    int nfaces = 0, nedges = 0;
    bool ok = false;
    // Reads surf_facet_tol, so the caller must set that global before constructing one.
    Prepared_Face(GCO_Block* model, int face)
    {
        block.block_mode = GCO_BLOCK_FACE_FACETS;
        // The steps depend on each other: extraction fills brep, which the other three take. The
        // && chain stops at the first non-zero return, and ok is true only when all four
        // succeeded.
        ok = extract_face_as_brep(model, face, 0, &block, &brep) == 0 &&
             prepare_brep_for_ogl(&block, brep) == 0 && init_face_fsurf_grid(&block, brep) == 0 &&
             reinit_ogl_work_records(&block, brep, &faces, &edges, &nfaces, &nedges) == 0;
        for (int i = 0; ok && i < nfaces; ++i)
            define_face_uv_grid(&block, i, faces, surf_facet_tol);
    }
    ~Prepared_Face()
    {
        // After an early failure both pointers are still null and there are no records to release,
        // but the block is freed in every case.
        if (faces || edges) free_ogl_work_records(faces, edges, nfaces, nedges);
        free_gco_block(&block);
    }
};

void BM_FacetFaceSurfaceAlone(benchmark::State& state)
{
    quiet();
    // Has to come before the Prepared_Face objects are built, because their constructor uses the
    // tolerance for the uv grids.
    surf_facet_tol = state.range(0) / 100.0;
    Brep_Model m;
    brep_fixtures::build_one_shell_brep(brep_fixtures::thousand_face_specs(), &m);
    // Held by pointer because Prepared_Face has a destructor but no copy operations of its own: a
    // copy made as the vector grows would free the same block and records twice.
    std::vector<Prepared_Face*> prepared;
    for (int face : m.face_ids) prepared.push_back(new Prepared_Face(&m.block, face));
    long triangles = 0, failed = 0;
    for (auto _ : state) {
        triangles = failed = 0;
        for (Prepared_Face* p : prepared) {
            // A face whose preparation failed adds one to the count in each pass; a prepared face
            // adds one for each of its records that facet_face_surface rejects.
            if (!p->ok) {
                ++failed;
                continue;
            }
            for (int i = 0; i < p->nfaces; ++i) {
                OGL_Fsurf local;
                clear_ogl_fsurf(&local);
                // A copy is passed so that changes to the record's own fields don't reach the next
                // pass. It is memberwise, so anything the record points to is still shared.
                Face_Ogl_Record copy = p->faces[i];
                if (facet_face_surface(&p->block, &copy, i, p->edges, &local) != 0) ++failed;
                triangles += local.nfacets;
                free_ogl_fsurf(&local);
            }
        }
    }
    for (Prepared_Face* p : prepared) delete p;
    state.counters["triangles"] = static_cast<double>(triangles);
    state.counters["failed_blocks"] = static_cast<double>(failed);
    state.counters["triangles_per_s"] =
        benchmark::Counter(static_cast<double>(triangles), benchmark::Counter::kIsRate);
    state.counters["peak_rss_MB"] = peak_rss_kb() / 1024.0;
    surf_facet_tol = KVN_FACET_TOL_UNSET;
}

void BM_PutGcoThousandFaces(benchmark::State& state)
{
    quiet();
    char name[] = "/tmp/quillon_facet_bench_XXXXXX";
    // mkstemp overwrites the six X characters in place, which is why name is a writable array.
    // Only the unique name is needed, so the descriptor is closed at once and put_gco gets the
    // name.
    const int fd = mkstemp(name);
    close(fd);
    for (auto _ : state) {
        state.PauseTiming();
        Brep_Model m;
        brep_fixtures::build_one_shell_brep(brep_fixtures::thousand_face_specs(), &m);
        // The argument goes straight into the global switch, so the difference between the two
        // rows is the cost of the facet section.
        facet_section_on = static_cast<int>(state.range(0));
        surf_facet_tol = 0.1;
        state.ResumeTiming();
        put_gco(name, KVN_MODE_BINARY, &m.block, m.block.num_ents);
    }
    // Both globals go back so that later benchmarks don't write or facet with these settings.
    facet_section_on = 0;
    surf_facet_tol = KVN_FACET_TOL_UNSET;
    state.counters["peak_rss_MB"] = peak_rss_kb() / 1024.0;
    unlink(name);
}

// A model of the centre-line curves in slots 1.. and the pipe in slot 0.
struct Pipe_Model {
    GCO_Block block{};
    explicit Pipe_Model(bool swept)
    {
        expand_gco_block(&block, 4);
        // Swept uses slot 0 and one cubic; the bend uses slot 0 and three arcs, hence 2 or 4 of
        // the four slots.
        block.num_ents = swept ? 2 : 4;
        const double I[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1}, c[3] = {0, 0, 0};
        for (int k = 1; k < block.num_ents; ++k) {
            GCO_Data& s = block.gco_data[k];
            if (swept) {
                // Four poles of x, y, z and weight, all weights 1. The knot vector below has 4 + 3
                // - 1 = 6 entries, so each end knot appears three times for this cubic.
                const double p[16] = {0, 0, 0, 1, 10, 0, 5, 1, 10, 10, 10, 1, 0, 10, 15, 1};
                const double kn[6] = {0, 0, 0, 1, 1, 1}, o[3] = {0, 0, 0}, ext[2] = {0, 1};
                s.header = create_entity_header(GCO_HEADER_FULL, GCO_PCURVE, 0, 'm', 'y', 'y', 'g');
                s.entity = create_pcurve(GCO_PCURVE_NURBS, 3, 4, p, kn, o, 0, ext, 0, 0, 0, 0, 0);
            } else {
                s.header = create_entity_header(GCO_HEADER_FULL, GCO_CONIC, 0, 'm', 'y', 'y', 'g');
                // The arcs share centre, radius 50 and frame, and cover the angles 0 to 1, 1 to 2
                // and 2 to 3 radians, so each starts where the one before ends.
                s.entity = create_conic(GCO_CONIC_ARC, c, 50.0, (k - 1) * 1.0, k * 1.0, I);
            }
        }
        std::vector<int32_t> ids;
        // The ids are slot numbers in path order: 1, 2, 3 for the bend and just 1 for the swept
        // pipe.
        for (int k = 1; k < block.num_ents; ++k) ids.push_back(k);
        GCO_Feature_Info* fi = create_feature_info(GCO_MODE_DEFAULT);
        GCO_Psol* ps = create_psol(GCO_FEATURE_FULL, PSOL_PIPE);
        ps->prim.ppipe = create_ppipe(GCO_FEATURE_FULL, fi, static_cast<int>(ids.size()),
                                      ids.data(), {5.0, ""}, {3.0, ""}, 0.01);
        free_feature_info(&fi);
        block.gco_data[0].header =
            create_entity_header(GCO_HEADER_FULL, GCO_PSOL, 0, 'm', 'y', 'y', 'n');
        block.gco_data[0].entity = ps;
    }
    ~Pipe_Model() { free_gco_block(&block); }
};

void BM_ConvertPipeToBrep(benchmark::State& state)
{
    quiet();
    // Built once outside the loop: the conversion writes its result to a separate block, so every
    // pass can start from the same pipe.
    Pipe_Model m(state.range(0) != 0);
    long slots = 0;
    for (auto _ : state) {
        GCO_Block out{};
        if (convert_pipe_to_brep(&m.block.gco_data[0], m.block.gco_data, m.block.num_ents,
                                 &out.gco_data, &out.num_ents) != 0)
            state.SkipWithError("failed");
        slots = out.num_ents;
        // Each pass has its own output block, and its release is inside the timed region.
        free_gco_block(&out);
    }
    state.counters["slots"] = static_cast<double>(slots);
}

} // namespace

// range: the tolerance in hundredths of a millimetre
BENCHMARK(BM_FacetFaceIntoFsurf)->Arg(1)->Arg(10)->Iterations(1)->Unit(benchmark::kMillisecond);
// One iteration keeps the rate meaningful: the counter holds the triangles of a single pass, while
// the library divides by the time of all passes, so two passes would halve the figure.
BENCHMARK(BM_FacetFaceSurfaceAlone)->Arg(1)->Arg(10)->Iterations(1)->Unit(benchmark::kMillisecond);
// range: facet section off (0) or on (1)
BENCHMARK(BM_PutGcoThousandFaces)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond);
// range: revolved three-conic bend (0) or swept cubic (1), both hollow
BENCHMARK(BM_ConvertPipeToBrep)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

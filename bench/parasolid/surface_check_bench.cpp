// The surface check of one face read back with 1,000 check points: all of them, and at most 100
// (KWL_MAX_FACETS), against the kernel calls they make alone (a tag list and CLPTEN per point,
// one PK_TOPOL_range). The counter "kernel_entities" is the growth of the kernel's live entities
// per run: the check keeps the tag list of each point.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <vector>

#include "gco/store/attributes.h"
#include "gco/store/gco_block.h"
#include "geometry/face_prep/facet_settings.h"
#include "geometry/facets/facet_work.h"
#include "geometry/facets/ogl_fsurf.h"
#include "parasolid/bridge/bridge_settings.h"
#include "parasolid/bridge/readback_settings.h"
#include "parasolid/readback/rd_faces.h"
#include "parasolid/readback/rd_surface_check.h"
#include "platform/kernel/kernel_ki.h"
#include "platform/kernel/kernel_pk.h"
#include "platform/kernel/kernel_session.h"
#include "platform/kernel/kernel_tokens.h"
#include "runtime/messages.h"
#include "runtime/settings.h"
#include "tests/support/kernel/kernel_bodies.h"

namespace {

// The grid in Face_Setup is written as 40 and 25, so a new value here needs those changed with it.
constexpr int POINTS = 1000;

// A 100 mm cube's first face read back, and 1,000 points on a 40 x 25 grid of the face's box.
struct Face_Setup {
    // face_id is the face's slot in block, tag the same face in the kernel. fs holds the check
    // points in mm, where the kernel works in metres.
    GCO_Block block{};
    int face_id = -1, tag = 0;
    OGL_Fsurf fs{};
    Face_Setup()
    {
        if (!kernel_started()) {
            Kernel_Start_Options options;
            options.ignore_environment = true;
            kernel_start(&options);
        }
        units_factor = 1.0;
        set_readback_scale_factor();
        progress_log.read_ents_on = 0;
        const kernel_bodies::Built b =
            kernel_bodies::solid_body(kernel_bodies::cuboid({0, 0, 0}, 0.1, 0.1, 0.1));
        tag = b.faces[0];
        expand_gco_block(&block, 64);
        int next = 0, type = 0;
        rd_face(tag, block.gco_data, block.max_ents, &next, 0, &face_id, &type);
        block.num_ents = next;
        double box[6];
        int ifail = 0;
        // The box comes back as the three low coordinates followed by the three high ones.
        ENBXEN(&tag, box, &ifail);
        clear_ogl_fsurf(&fs);
        grow_ogl_fsurf(&fs, POINTS, 1);
        for (int k = 0; k < POINTS; ++k) {
            // Cell centres, with k / 40 as a whole-number row. Point 41 is column 1 of row 1: s =
            // 1.5 / 40 = 0.0375 and t = 1.5 / 25 = 0.06.
            const double s = (k % 40 + 0.5) / 40, t = (k / 40 + 0.5) / 25;
            for (int c = 0; c < 3; ++c) {
                const double lo = box[c] * 1000, hi = box[3 + c] * 1000;
                // x runs with s, y and z with t. An axis in which the box is flat stays at lo, its
                // extent being 0.
                fs.points[3 * k + c] = lo + (c == 0   ? s
                                             : c == 1 ? (hi - lo > 0 ? t : 0)
                                                      : t) *
                                                (hi - lo);
            }
            fs.uv[2 * k] = s;
            fs.uv[2 * k + 1] = t;
        }
        fs.npts = POINTS;
    }
};

Face_Setup& setup()
{
    // Built at the first call and shared by all runs of both benchmarks, so a run has to leave the
    // face as it found it.
    static Face_Setup s;
    return s;
}

void BM_surface_check(benchmark::State& state)
{
    Face_Setup& s = setup();
    // The argument only switches the limit on or off; the limit itself is the text given here and
    // the 100 in BM_kernel_calls_alone, which must agree.
    if (state.range(0) > 0)
        setenv("KWL_MAX_FACETS", "100", 1);
    else
        unsetenv("KWL_MAX_FACETS");
    // The variable takes effect through this call, so it has to be set or removed before it.
    apply_readback_environment();
    reset_surface_check_settings();
    surf_facet_tol = 0.01;
    // Taken after the setup, so that the cube and its geometry are not counted as growth.
    const int before = kernel_entity_count();
    for (auto _ : state) {
        if (check_face_facet_points(s.block.gco_data, s.face_id, &s.fs) != 0)
            state.SkipWithError("check failed");
        state.PauseTiming();
        // The attributes the check leaves on the face are dropped with the clock stopped;
        // otherwise they would gather from run to run.
        free_attributes(&s.block.gco_data[s.face_id].attributes);
        state.ResumeTiming();
    }
    state.counters["kernel_entities"] =
        static_cast<double>(kernel_entity_count() - before) / state.iterations();
    // Removes the limit and applies the environment again, so that it does not carry over into
    // whatever runs next.
    unsetenv("KWL_MAX_FACETS");
    apply_readback_environment();
}

void BM_kernel_calls_alone(benchmark::State& state)
{
    Face_Setup& s = setup();
    const int n = state.range(0) > 0 ? 100 : POINTS;
    for (auto _ : state) {
        for (int k = 0; k < n; ++k) {
            // Spreads n picks evenly over the points: with n = 100 every tenth is taken, so k = 7
            // gives point 70; with n = 1,000 i equals k.
            const long long i = static_cast<long long>(k) * POINTS / n;
            // Back from mm to the kernel's metres.
            const double P[3] = {s.fs.points[3 * i] / 1000, s.fs.points[3 * i + 1] / 1000,
                                 s.fs.points[3 * i + 2] / 1000};
            int list = 0, ifail = 0, near = 0;
            const int type = KI_list_tags, one = 1;
            CRLIST(&type, &list, &ifail);
            // CLPTEN takes its targets as a list, so even a single face needs one, made anew for
            // each point.
            PTTGLI(&list, &one, &one, &s.tag, &ifail);
            double d = 0, Q[3], uv[2];
            CLPTEN(P, &list, &d, Q, uv, &near, &ifail);
            // Deleted at once, so this loop leaves no lists behind in the kernel.
            DELENT(&list, &ifail);
        }
        PK_POINT_sf_t sf{{0.05, 0.05, 0.2}};
        PK_POINT_t point = 0;
        PK_BODY_t body = 0;
        PK_POINT_create(&sf, &point);
        // The range is measured between topological entities, so the bare point is first made into
        // a body.
        PK_POINT_make_minimum_body(point, &body);
        PK_range_result_t r{};
        PK_TOPOL_range(body, s.tag, &r);
        PK_ENTITY_delete(1, &body);
    }
}

} // namespace

// Argument 0 checks all 1,000 points and 100 applies the limit; both benchmarks take the same pair
// so that they can be compared line by line.
BENCHMARK(BM_surface_check)->Arg(0)->Arg(100)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_kernel_calls_alone)->Arg(0)->Arg(100)->Unit(benchmark::kMillisecond)->Iterations(3);

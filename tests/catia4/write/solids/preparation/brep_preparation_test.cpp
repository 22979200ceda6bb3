// The preparation sequence: which steps the masks run, its exits, the growth of the block; and
// its short passes: psurfaces simplified (every face on a converted surface following it), the
// faces of solids marked and cleared of faces without edges, every surface made a psurface.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "catia4/write/conversion/face_prep/psurface_refit.h"
#include "catia4/write/solids/preparation/brep_preparation.h"
#include "gco/store/curve_records.h"
#include "gco/store/structure_records.h"
#include "gco/store/surface_records.h"
#include "geometry/edge_curves/face_edge_data.h"
#include "geometry/face_prep/analytic_srev.h"
#include "geometry/surfaces/surface_box.h"
#include "geometry/surfaces/conversion/surface_convert.h"
#include "geometry/surfaces/surface_eval.h"
#include "geometry/surfaces/projection/surface_projection.h"
#include "geometry/surfaces/conversion/swept_psurfaces.h"
#include "tests/catia4/write/solids/preparation/prep_test_support.h"
#include "tests/support/breps/closed_breps.h"
#include "tests/support/store/slot_block.h"

namespace {

using prep_test::Brep_Model;
using prep_test::face_corners;
using prep_test::Log_Capture;
using prep_test::open_corner;
using prep_test::Settings_Scope;

// ---- the growth of the block

int requested = -1;
// Records the requested size and reports success without touching the block. The blocks in the
// growth test have a null slot array, so a real growth step could not stand here.
int recording_expand(GCO_Block*, int request)
{
    requested = request;
    return 0;
}
// Returns -1, the failure result of a growth step, which drives the sequence into its no-memory
// exit.
int refusing_expand(GCO_Block*, int)
{
    return -1;
}

TEST(BrepPreparation, TheBlockGrowsToFiveTimesItsSlotsAndAtLeastAThousand)
{
    // Growth is wanted when capacity is under five times the slots, or under 1000. With 300 slots
    // the limit is 1500, so 1200 grows and exactly 1500 does not; with 100 slots five times is
    // 500, but 900 still grows because of the floor of 1000. The request is the larger of 1000 and
    // twice the slots: 300 gives 1000, 800 gives 1600.
    struct Case {
        int slots, capacity, request; // -1: not grown
    };
    const Case cases[] = {{300, 1200, 1000}, {300, 1500, -1}, {800, 3000, 1600}, {100, 900, 1000}};
    for (const Case& c : cases) {
        GCO_Block b{nullptr, c.slots, c.capacity, 0};
        // Reset for each case: a case that must not grow never calls the recorder, and would
        // otherwise read the request left by the case before it.
        requested = -1;
        EXPECT_EQ(grow_block_for_catia_writers(&b, recording_expand), 0);
        EXPECT_EQ(requested, c.request) << c.slots << " of " << c.capacity;
    }
}

// ---- the sequence

TEST(BrepPreparation, TheMasksChooseBetweenTheSolidFaceSwitchAndTheSolideMarking)
{
    // The two flags exclude each other in the cases: either the solid is switched to a face solid,
    // or it stays a brep and its faces are marked.
    struct Case {
        const char* name;
        bool solidm;
        bool solid_converted; // step 7 ran
        bool marked;          // step 9 ran
    };
    const Case cases[] = {
        {"defaults", false, false, true},
        {"solidm", true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Settings_Scope settings;
        // A zero brep entry in the mask table is what selects the solid-face switch; the defaults
        // case leaves the entry alone.
        if (c.solidm) catia_write_settings.masks.entity[CATIA_MASK_BREP] = 0;
        // Debug output is raised here, and switched on for the log below, because the marking step
        // is recognised by a DEBUG line.
        debug_level = 11;
        Brep_Model m;
        ASSERT_EQ(closed_breps::build_cube(10.0, &m), 0);
        Log_Capture log;
        progress_log.debug_on = 1;
        int failures = 0;
        EXPECT_EQ(prepare_brep_for_catia(&m.block, &failures, {}), BREP_PREP_DONE);
        EXPECT_EQ(failures, 0);
        EXPECT_EQ(log.has("Solid conversion - brep solid"), c.solid_converted);
        EXPECT_EQ(log.has("DEBUG in fix_solide_catia\n"), c.marked);
        EXPECT_EQ(prep_test::type_of(m, m.solid_id), c.solid_converted ? GCO_FSOL : GCO_BREP);
        // A marked face carries usage 'g'. After the switch to a face solid the separate face
        // slots are no longer live, which shows as a negative he_id, so usage is checked only
        // where marking ran.
        for (int f : m.face_ids) {
            if (c.marked) {
                EXPECT_EQ(prep_test::usage(m, f), 'g');
            }
            EXPECT_EQ(prep_test::slot(m, f).he_id >= 0, !c.solid_converted);
        }
        EXPECT_GE(m.block.max_ents, 1000) << "grown for the writers";
    }
}

// A free face (no solid) on a cubic psurface with knots 0, 0.5, 1 in u: only the refit puts its
// patches at whole numbers.
brep_fixtures::Face_Spec half_knot_face()
{
    // Two cubic patches that meet at 0.5, so whole-number breakpoints would be 0, 1, 2 and the
    // last knot tells whether the refit ran: 1 before it, 2 after.
    return prep_test::psurface_spec(
        [] {
            // Stored knots number columns + degree - 1, so the 7 values in u at degree 3 give 5
            // columns (j = 0 .. 4), and the 2 in v at degree 1 give 2 rows.
            return surface_test::make_net(3, 1, {0, 0, 0, 0.5, 1, 1, 1}, {0, 1}, [](int i, int j) {
                return std::vector<double>{1.0 * j, 1.0 * i, 0.2 * j * j};
            });
        },
        UvBox{0, 0, 1, 1});
}

TEST(BrepPreparation, TheRefitRunsWhileTheFaceOrTheBrepEntryIsOn)
{
    struct Case {
        bool face, brep, refitted;
    };
    // The four combinations show that the two entries are joined by "or": the refit is left out
    // only when both are zero.
    for (const Case c : {Case{true, true, true}, Case{true, false, true}, Case{false, true, true},
                         Case{false, false, false}}) {
        SCOPED_TRACE(std::to_string(c.face) + std::to_string(c.brep));
        Settings_Scope settings;
        catia_write_settings.masks.entity[CATIA_MASK_FACE] = c.face ? 1 : 0;
        catia_write_settings.masks.entity[CATIA_MASK_BREP] = c.brep ? 1 : 0;
        Brep_Model m;
        ASSERT_EQ(build_one_shell_brep({half_knot_face()}, &m), 0);
        int failures = 0;
        EXPECT_EQ(prepare_brep_for_catia(&m.block, &failures, {}), BREP_PREP_DONE);
        const GCO_Psurface* ps = m.rec<GCO_Psurface>(prep_test::face(m, m.face_ids[0])->surfid);
        // With columns + degree - 1 stored knots, the last one has index columns + degree - 2. The
        // column count is read after the pass, so the index holds even if the refit changes it:
        // for the untouched net it is 5 + 3 - 2 = 6.
        const double u_end = ps->uknots[ps->ncols + ps->degree_u - 2];
        EXPECT_EQ(u_end == 2.0, c.refitted) << u_end;
    }
}

// Each block below breaks one step and expects that step's own return code. The blocks have their
// own scope so that settings and model are put back before the next one starts.
TEST(BrepPreparation, EachExitEndsTheSequenceWhereItsStepFails)
{
    {
        Settings_Scope settings;
        Brep_Model m;
        ASSERT_EQ(closed_breps::build_cube(10.0, &m), 0);
        Brep_Preparation_Steps steps;
        steps.expand = refusing_expand;
        Log_Capture log;
        int failures = 0;
        EXPECT_EQ(prepare_brep_for_catia(&m.block, &failures, steps), BREP_PREP_NO_MEMORY);
        EXPECT_EQ(log.text(), "Error in processing - insufficient memory\n");
        // Growth comes before the marking of faces, so a face with usage 'g' here would mean the
        // sequence went on after the refusal.
        for (int f : m.face_ids) EXPECT_EQ(prep_test::usage(m, f), 'g') << "nothing ran";
    }
    {
        Settings_Scope settings;
        Brep_Model m;
        ASSERT_EQ(
            build_one_shell_brep({brep_fixtures::cubic_psurface_face({0, 0, 0}, {0, 0, 1, 1})}, &m),
            0);
        GCO_Face* f = prep_test::face(m, m.face_ids[0]);
        // Both sources of the edge's uv curve are taken away: the curve stored with the face, and
        // the 3D curve it could be remade from, whose id is set past the last used slot. Removing
        // just the first would leave the step a way to rebuild it.
        free_pcurve(&f->edgecurve[0]);
        m.rec<GCO_Edge>(f->edgeptr[0])->curvid = m.block.num_ents + 3; // no curve to make it from
        Log_Capture log;
        int failures = 0;
        EXPECT_EQ(prepare_brep_for_catia(&m.block, &failures, {}), BREP_PREP_INITIAL_DATA);
        EXPECT_TRUE(log.has("Error in initial data pre-processing\n"));
        EXPECT_EQ(failures, 1);
    }
    {
        Settings_Scope settings;
        Brep_Model m;
        ASSERT_EQ(build_one_shell_brep({half_knot_face()}, &m), 0);
        // The refit allocates through this global function pointer. It is put back right after the
        // call, before the results are checked, so that later tests get the real allocator.
        void* (*saved)(size_t) = psurface_refit_alloc;
        psurface_refit_alloc = [](size_t) -> void* { return nullptr; };
        int failures = 0;
        const int rc = prepare_brep_for_catia(&m.block, &failures, {});
        psurface_refit_alloc = saved;
        EXPECT_EQ(rc, BREP_PREP_PASS_FAILED);
        EXPECT_EQ(failures, 1);
    }
    {
        // A block without a slot array cannot have its surfaces made psurfaces.
        Settings_Scope settings;
        // The recording step reports a successful growth but allocates nothing, so the block gets
        // past the first exit and still has no slot array when the final conversion needs one.
        GCO_Block empty{nullptr, 0, 0, 0};
        Brep_Preparation_Steps steps;
        steps.expand = recording_expand;
        int failures = 0;
        EXPECT_EQ(prepare_brep_for_catia(&empty, &failures, steps), BREP_PREP_SURFACES_LEFT);
    }
}

void count_calls(GCO_Block*);
// One counter serves all three driver hooks, so the total tells how many of them ran but not
// which; the test sets it to zero before its run.
int driver_calls = 0;
void count_calls(GCO_Block*)
{
    ++driver_calls;
}

TEST(BrepPreparation, TheDriversStepsRunInTheirPlacesAndABadEntityNeverStopsThePasses)
{
    Settings_Scope settings;
    catia_write_settings.simplify = true;
    Brep_Model m;
    ASSERT_EQ(closed_breps::build_cube(10.0, &m), 0);
    // A free torus whose frame cannot be turned: no psurface can be made of it.
    GCO_Torus* torus = surface_test::torus(5.0, 1.0);
    // With the reference axis equal to the centre vector the two span no plane, and the torus has
    // no usable frame.
    torus->reference_axis = torus->centre_vector;
    // The new entity takes the first slot after the used ones, so its index is read before
    // num_ents goes up. The slot is reached through m.block only after the growth, so nothing here
    // depends on whether the array has moved.
    const int surface = m.block.num_ents;
    expand_gco_block(&m.block, 4);
    ++m.block.num_ents;
    m.block.gco_data[surface].header = create_entity_header(600, GCO_TORUS, 0, 'm', 'y', 'y', 'n');
    m.block.gco_data[surface].entity = torus;
    // A live slot holds its own index in he_id; -1 marks a removed one, which is what the check
    // after the run looks for.
    m.block.gco_data[surface].he_id = surface;
    Brep_Preparation_Steps steps;
    steps.after_simplify = count_calls;
    steps.small_features = count_calls;
    steps.after_solid_faces = count_calls;
    driver_calls = 0;
    Log_Capture log;
    int failures = 0;
    ::testing::internal::CaptureStdout();
    EXPECT_EQ(prepare_brep_for_catia(&m.block, &failures, steps), BREP_PREP_DONE);
    // The summary heading is expected twice, on standard output and in the log, so the two are
    // captured separately.
    EXPECT_NE(::testing::internal::GetCapturedStdout().find("  Following simplification:-\n"),
              std::string::npos);
    // Three hooks are set but two calls are expected: the masks are at their defaults, so the
    // solid stays a brep and after_solid_faces has no occasion to run.
    EXPECT_EQ(driver_calls, 2) << "the summary and the small features; no solid-face switch";
    EXPECT_TRUE(log.has("Following simplification:-\n"));
    EXPECT_EQ(prep_test::slot(m, surface).he_id, -1) << "removed by the final conversion";
    // The torus is counted as one failure while the return value is still BREP_PREP_DONE: callers
    // must read the count as well as the code.
    EXPECT_EQ(failures, 1);
    EXPECT_TRUE(log.has("Error in torus conversion - gco id " + std::to_string(surface) + "\n"));
    EXPECT_EQ(prep_test::type_of(m, m.solid_id), GCO_BREP);
    for (int f : m.face_ids) EXPECT_GE(prep_test::slot(m, f).he_id, 0) << "the cube goes on";
}

TEST(BrepPreparation, TheSewCheckResewsASolidWithAGapAtItsTolerance)
{
    // 0.002 apart: a gap at 0.001, none at 0.01.
    for (const double given : {0.001, 0.01}) {
        SCOPED_TRACE(given);
        Settings_Scope settings;
        catia_write_settings.sew_check = true;
        catia_write_settings.sew_check_tolerance = given;
        Brep_Model m;
        ASSERT_EQ(closed_breps::build_cube(10.0, &m), 0);
        open_corner(m, 0.002);
        int failures = 0;
        prepare_brep_for_catia(&m.block, &failures, {});
        // Resewing replaces the solid, and its old slot is left with entity type 0. At tolerance
        // 0.001 the 0.002 gap is open and this happens; at 0.01 the gap is within tolerance and
        // the solid keeps its type.
        EXPECT_EQ(prep_test::type_of(m, m.solid_id) == 0, given < 0.002) << "resewn";
    }
}

// ---- simplification

// A psurface face made from the srevolution the maker gives.
brep_fixtures::Face_Spec revolved_face(GCO_Srev* (*make)(), UvBox box)
{
    // The box is u0, v0, u1, v1. The maker is captured by value, so the lambda stays valid after
    // this function returns; it frees the srevolution once the psurface is built from it.
    return prep_test::psurface_spec(
        [make] {
            GCO_Srev* srev = make();
            GCO_Psurface* ps = nullptr;
            EXPECT_EQ(srev_to_psurface_rational(srev, &ps), 0);
            free_srevolution(&srev);
            return ps;
        },
        box);
}

// The cylinder is just a means to the srevolution and is freed here; the caller owns what is
// returned.
GCO_Srev* cylinder_srev()
{
    GCO_Cylinder* c = surface_test::cylinder(2.0);
    GCO_Srev* s = nullptr;
    EXPECT_EQ(cylinder_to_srev(c, &s), 0);
    free_cylinder(&c);
    return s;
}

// About the z axis, a cubic generator in the xz plane: no line and no arc.
GCO_Srev* curved_srev()
{
    const double axis_points[6] = {0, 0, 0, 0, 0, 1};
    GCO_String* axis = create_string(GCO_STRING_POINT_ARRAY, 2, axis_points, GCO_STRING_END);
    // Four points as x, y, z, weight. The radius x runs 2, 3, 2.5, 3 while z climbs evenly from 0
    // to 3, so the profile bends both ways and fits no cylinder, cone, sphere or torus.
    const double pts[16] = {2, 0, 0, 1, 3, 0, 1, 1, 2.5, 0, 2, 1, 3, 0, 3, 1};
    const double knots[6] = {0, 0, 0, 1, 1, 1}, origin[3] = {0, 0, 0}, ext[2] = {0, 1};
    GCO_Pcurve* g =
        create_pcurve(GCO_PCURVE_NURBS, 3, 4, pts, knots, origin, 0, ext, 0, 0, 0, 1, 0);
    // The generator is made in copy mode, so g remains this function's own and is freed below with
    // the axis and the generator.
    GCO_Generator* gen = create_generator(GCO_GENERATOR_COPY, GCO_PCURVE, &g);
    GCO_Srev* srev = create_srevolution(GCO_SREVOLUTION_FULL, 0.0, 6.283185307179586, &axis, &gen);
    free_pcurve(&g);
    free_string(&axis);
    free_generator(&gen);
    return srev;
}

// The conversion changes the surface's parameters but must not move the face, so its corners are
// compared before and after, coordinate by coordinate.
TEST(SimplifyFaceSurfaces, PsurfacesOfRevolutionBecomeAnalyticOrSurfacesOfRevolution)
{
    struct Case {
        const char* name;
        GCO_Srev* (*make)();
        int type_after;
    };
    const Case cases[] = {
        {"a cylinder", cylinder_srev, GCO_CYLINDER},
        {"a curved generator", curved_srev, GCO_SREVOLUTION},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Settings_Scope settings;
        Brep_Model m;
        ASSERT_EQ(build_one_shell_brep({revolved_face(c.make, {0.2, 0.5, 0.8, 2.0})}, &m), 0);
        const int face_id = m.face_ids[0];
        const std::vector<double> before = face_corners(m, face_id);
        const int dirn = prep_test::face(m, face_id)->dirn;
        EXPECT_EQ(simplify_face_surfaces_catia(&m.block, 1e-4), 0);
        EXPECT_EQ(prep_test::type_of(m, prep_test::face(m, face_id)->surfid), c.type_after);
        const std::vector<double> after = face_corners(m, face_id);
        ASSERT_EQ(after.size(), before.size());
        for (size_t k = 0; k < before.size(); ++k) EXPECT_NEAR(after[k], before[k], 1e-5) << k;
        // The sense is compared only for the surface of revolution. An analytic surface may run
        // against the psurface it replaces, and then the face is rightly reversed.
        if (c.type_after == GCO_SREVOLUTION) {
            EXPECT_EQ(prep_test::face(m, face_id)->dirn, dirn);
        }
    }
}

GCO_Srev* cone_srev()
{
    GCO_Cone* c = surface_test::cone(2.0, 0.3);
    GCO_Srev* s = nullptr;
    EXPECT_EQ(cone_to_srev(c, &s), 0);
    free_cone(&c);
    return s;
}

// The psurface run the other way in u (u -> u0 + u1 - u): its normal turns over.
void flip_u(GCO_Psurface* ps)
{
    const int n = ps->ncols, count = n + ps->degree_u - 1;
    // Columns are swapped in pairs from the outside in, weights included; with an odd count the
    // middle column stays where it is.
    for (int r = 0; r < ps->nrows; ++r)
        for (int c = 0; c < n / 2; ++c)
            for (int k = 0; k < 4; ++k)
                std::swap(ps->rows[r][4 * c + k], ps->rows[r][4 * (n - 1 - c) + k]);
    // The mirrored knots are computed from a copy, since writing in place would overwrite values
    // still to be read. Knots 0, 0, 1, 3, 3 become 0, 0, 2, 3, 3: the middle one is 0 + 3 - 1 = 2.
    std::vector<double> knots(ps->uknots, ps->uknots + count);
    for (int i = 0; i < count; ++i)
        ps->uknots[i] = knots[0] + knots[count - 1] - knots[count - 1 - i];
    // The cached evaluation data was derived from the old points and knots; kept, it could give
    // values of the surface before the flip.
    free_psurface_eval_data(&ps->eval_cache);
}

// The face's outward side at a point of it: its surface's normal there, times its sense.
Vec3 face_side(Brep_Model& m, int face_id, const double* point)
{
    const GCO_Face* f = prep_test::face(m, face_id);
    // As read below, S holds the point in 0 .. 2, the u derivative in 3 .. 5 and the v derivative
    // in 6 .. 8.
    double S[9], uv[2] = {0, 0};
    EXPECT_EQ(project_point_to_surface(point, m.block.gco_data, f->surfid, 1e-9, 0, 1, S, uv), 0);
    const Vec3 du{S[3], S[4], S[5]}, dv{S[6], S[7], S[8]};
    Vec3 n;
    vec_cross(du, dv, &n);
    vec_normalise(&n);
    return Vec3{n.x * f->dirn, n.y * f->dirn, n.z * f->dirn};
}

TEST(SimplifyFaceSurfaces, AFaceOnASurfaceRunningTheOtherWayIsReversedAndKeepsItsSide)
{
    // The test does not need to know which of the two directions agrees with the cone: exactly one
    // of the pair must be reversed.
    int reversed = 0;
    for (const bool flipped : {false, true}) {
        SCOPED_TRACE(flipped);
        Settings_Scope settings;
        Brep_Model m;
        brep_fixtures::Face_Spec spec = prep_test::psurface_spec(
            [flipped] {
                GCO_Srev* srev = cone_srev();
                GCO_Psurface* ps = nullptr;
                EXPECT_EQ(srev_to_psurface_rational(srev, &ps), 0);
                free_srevolution(&srev);
                if (flipped) flip_u(ps);
                return ps;
            },
            {0.2, 0.5, 0.8, 2.0});
        ASSERT_EQ(build_one_shell_brep({spec}, &m), 0);
        const int face_id = m.face_ids[0];
        double point[3];
        // The middle of the face's box: (0.2 + 0.8) / 2 and (0.5 + 2.0) / 2. It is turned into a
        // 3D point before the conversion, because the same u and v may mean another place on the
        // cone.
        const double middle[2] = {0.5, 1.25};
        ASSERT_EQ(eval_surface_pts(m.block.gco_data, prep_test::face(m, face_id)->surfid, 1, middle,
                                   point),
                  0);
        const Vec3 before = face_side(m, face_id, point);
        const int dirn = prep_test::face(m, face_id)->dirn;
        EXPECT_EQ(simplify_face_surfaces_catia(&m.block, 1e-4), 0);
        reversed += prep_test::face(m, face_id)->dirn != dirn ? 1 : 0;
        ASSERT_EQ(prep_test::type_of(m, prep_test::face(m, face_id)->surfid), GCO_CONE);
        const Vec3 after = face_side(m, face_id, point);
        // Both sides are unit vectors, so their product is near 1 for the same side and near -1 if
        // the normal turned without the face's sense following it.
        EXPECT_GT(point_dot(before, after), 0.99) << "the face looks out the same way";
    }
    EXPECT_EQ(reversed, 1) << "one of the two runs against the cone";
}

TEST(SimplifyFaceSurfaces, EveryFaceOnAConvertedSurfaceHasItsEdgeDataMadeAgain)
{
    Settings_Scope settings;
    Brep_Model m;
    ASSERT_EQ(build_one_shell_brep({revolved_face(cylinder_srev, {0.2, 0.5, 0.5, 2.0}),
                                    revolved_face(cylinder_srev, {0.5, 0.5, 0.8, 2.0})},
                                   &m),
              0);
    const int a = m.face_ids[0], b = m.face_ids[1];
    // The second face is moved onto the first one's surface. Both psurfaces come from the same
    // maker, so its edge curves fit there unchanged.
    prep_test::face(m, b)->surfid = prep_test::face(m, a)->surfid;
    // The order matters: the second round starts from the model the first one has converted, and
    // puts the psurface back itself.
    for (const bool in_solid : {true, false}) {
        SCOPED_TRACE(in_solid ? "a face of the solid" : "a face outside the solids");
        if (!in_solid) {
            // Back on a psurface of revolution, and out of the solid's face list.
            const int surface = prep_test::face(m, a)->surfid;
            // The psurface goes back into the same slot, so the surfid of both faces stays valid.
            free_gco_entity(m.block.gco_data, surface);
            GCO_Srev* srev = cylinder_srev();
            GCO_Psurface* ps = nullptr;
            ASSERT_EQ(srev_to_psurface_rational(srev, &ps), 0);
            free_srevolution(&srev);
            prep_test::slot(m, surface).entity = ps;
            prep_test::slot(m, surface).header->entity_type = GCO_PSURFACE;
            // The first round left the edge curves in the cylinder's parameters; they are made
            // again to match the restored psurface.
            for (int f : {a, b}) ASSERT_EQ(generate_face_edge_data(&m.block, f, 1e-8, 0), 0);
            // Shortening the shell's count to 1 drops the second face from the solid while its
            // slot stays live, so it can be found only as a face outside the solids.
            prep_test::solid(m)->nfaces[0] = 1;
        }
        const std::vector<double> before = face_corners(m, b);
        EXPECT_EQ(simplify_face_surfaces_catia(&m.block, 1e-4), 0);
        EXPECT_EQ(prep_test::type_of(m, prep_test::face(m, a)->surfid), GCO_CYLINDER);
        const std::vector<double> after = face_corners(m, b);
        ASSERT_EQ(after.size(), before.size());
        for (size_t k = 0; k < before.size(); ++k)
            EXPECT_NEAR(after[k], before[k], 1e-5) << "the second face on the surface, " << k;
    }
}

// A face whose edge data cannot be made again on its simplified surface is reported and stays in
// the model as it is: the later passes decide about it.
TEST(SimplifyFaceSurfaces, AFaceWhoseEdgeDataCannotBeMadeAgainIsReportedAndStaysLive)
{
    Settings_Scope settings;
    Brep_Model m;
    ASSERT_EQ(build_one_shell_brep({revolved_face(cylinder_srev, {0.2, 0.5, 0.8, 2.0})}, &m), 0);
    const int face_id = m.face_ids[0];
    const int he_id = prep_test::slot(m, face_id).he_id;
    GCO_Face* f = prep_test::face(m, face_id);
    // An id past the last used slot. The face's present uv curves are intact, so the surface still
    // simplifies and only the remaking of this edge fails.
    m.rec<GCO_Edge>(f->edgeptr[1])->curvid = m.block.num_ents + 7; // no curve to follow
    Log_Capture log;
    EXPECT_EQ(simplify_face_surfaces_catia(&m.block, 1e-4), 0);
    EXPECT_EQ(prep_test::type_of(m, f->surfid), GCO_CYLINDER);
    EXPECT_TRUE(log.has("ERROR : Failure to create uv edges for simplified face " +
                        std::to_string(face_id) + " \n"))
        << log.text();
    EXPECT_EQ(prep_test::slot(m, face_id).he_id, he_id) << "not removed";
}

TEST(SimplifyFaceSurfaces, OnlyFreePsurfacesBesidesTheFacesOnes)
{
    // The block has no faces, so the psurface can be reached only as a free surface: usage 'n' is
    // converted, usage 'g' is left alone.
    for (const char usage : {'n', 'g'}) {
        Settings_Scope settings;
        surface_test::Block b(1);
        GCO_Srev* srev = cylinder_srev();
        GCO_Psurface* ps = nullptr;
        ASSERT_EQ(srev_to_psurface_rational(srev, &ps), 0);
        free_srevolution(&srev);
        b.put(0, GCO_PSURFACE, ps);
        b[0].header->usage = usage;
        EXPECT_EQ(simplify_face_surfaces_catia(&b.b, 1e-4), 0);
        EXPECT_EQ(b[0].header->entity_type, usage == 'n' ? GCO_CYLINDER : GCO_PSURFACE) << usage;
    }
}

// ---- marking the faces of solids

TEST(FixSolide, FacesOfSolidsAreMarkedAndFacesWithoutEdgesLeaveTheirSolid)
{
    Settings_Scope settings;
    Slot_Block b;
    const int32_t nf[2] = {2, 2};
    // The face ids are written before the faces exist: the solid takes slot 0 and the four faces
    // follow in slots 1 to 4. The first shell holds faces 1 and 2, the second 3 and 4.
    int32_t fid[4] = {1, 2, 3, 4};
    const int solid = b.add(GCO_BREP, create_bsolid(GCO_BSOLID_FULL, 1, 2, nf, fid));
    struct Spec {
        std::vector<int> refs;
        bool stays;
    };
    // Null edges only: gone. An edge and a vertex loop whose references sum to 0: stays. No
    // entries at all: gone. A plain edge: stays.
    const Spec specs[4] = {{{0, 0}, false}, {{7, -7}, true}, {{}, false}, {{7}, true}};
    for (const Spec& s : specs) {
        GCO_Face* f = create_face(GCO_FACE_FULL, solid, 0, s.refs.empty() ? 0 : 1,
                                  static_cast<int>(s.refs.size()), 1);
        if (!s.refs.empty()) f->nedges[0] = static_cast<int>(s.refs.size());
        for (size_t k = 0; k < s.refs.size(); ++k) f->edgeptr[k] = s.refs[k];
        const int id = b.add(GCO_FACE, f);
        // Set to 'n' so that a 'g' found afterwards can come only from the marking.
        b.block()->gco_data[id].header->usage = 'n';
    }
    // This open solid lists faces 1 and 2. Face 1 has no real edge, yet the count must stay 2.
    const int open = b.add(GCO_OPEN_SOLID, create_bsolid(GCO_BSOLID_FULL, 1, 1, nf, fid));
    fix_solide_catia(b.block());
    const GCO_Brep* brep = b.rec<GCO_Brep>(solid);
    ASSERT_EQ(brep->nshells, 2);
    EXPECT_EQ(brep->nfaces[0], 1);
    EXPECT_EQ(brep->nfaces[1], 1);
    // Each shell loses its first face, and the id list, shared by the shells, closes up from 1, 2,
    // 3, 4 to 2, 4. The second shell's faces now start at index 1, so counts and list must change
    // together.
    EXPECT_EQ(brep->faceid[0], 2);
    EXPECT_EQ(brep->faceid[1], 4);
    for (int id = 1; id <= 4; ++id) {
        EXPECT_EQ(b.block()->gco_data[id].header->usage, 'g') << id;
        EXPECT_EQ(b.block()->gco_data[id].header->entity_type, GCO_FACE) << "the slot stays";
    }
    EXPECT_EQ(b.rec<GCO_Brep>(open)->nfaces[0], 2) << "open solids are not touched";
}

// Shell and face counts come from files: a solid whose counts cannot be walked is no solid to
// the passes, which leave it as it is.
TEST(FixSolide, ASolidWithANegativeFaceCountIsPassedOver)
{
    Settings_Scope settings;
    Slot_Block b;
    const int32_t nf[1] = {1};
    int32_t fid[1] = {1};
    const int solid = b.add(GCO_BREP, create_bsolid(GCO_BSOLID_FULL, 1, 1, nf, fid));
    GCO_Face* f = create_face(GCO_FACE_FULL, solid, 0, 1, 1, 1);
    f->nedges[0] = 1; // a null edge only: would leave a walkable solid
    const int face = b.add(GCO_FACE, f);
    b.block()->gco_data[face].header->usage = 'n';
    // The count is spoiled only after creation, so the solid's arrays are set up for a valid count
    // of 1.
    b.rec<GCO_Brep>(solid)->nfaces[0] = -3;
    fix_solide_catia(b.block());
    EXPECT_EQ(b.rec<GCO_Brep>(solid)->nfaces[0], -3);
    // The face would be marked 'g' and dropped if its solid were walked; an unchanged 'n' shows
    // that the solid was skipped as a whole.
    EXPECT_EQ(b.block()->gco_data[face].header->usage, 'n');
}

// ---- the final conversion

TEST(ConvertSurfacesToPsurfaces, SurfacesBecomePsurfacesOtherKindsStayAndFailuresAreCounted)
{
    Settings_Scope settings;
    surface_test::Block b(4);
    b.put(0, GCO_CYLINDER, surface_test::cylinder(1.0));
    b.put(1, GCO_POINT, create_point(GCO_POINT_XYZ, 0.0, 0.0, 0.0));
    GCO_Torus* torus = surface_test::torus(5.0, 1.0);
    torus->reference_axis = torus->centre_vector;
    b.put(2, GCO_TORUS, torus);
    b.put(3, GCO_PLANE, surface_test::plane_xy());
    Log_Capture log;
    int failures = 0;
    EXPECT_EQ(convert_surfaces_to_psurfaces_catia(&b.b, &failures), 0);
    EXPECT_EQ(b[0].header->entity_type, GCO_PSURFACE);
    EXPECT_EQ(b[1].header->entity_type, GCO_POINT);
    EXPECT_EQ(b[1].he_id, 1);
    EXPECT_EQ(b[2].he_id, -1);
    // A plane is left as a plane and is no failure, so it neither raises the count nor writes to
    // the log.
    EXPECT_EQ(b[3].header->entity_type, GCO_PLANE);
    EXPECT_EQ(failures, 1);
    // The whole log is compared, so a message about the cylinder, the point or the plane would
    // fail the test too.
    EXPECT_EQ(log.text(), "Error in torus conversion - gco id 2\n");
}

} // namespace

// Solids made facetted solids for CATIA V4 output: the retry rule of the facet tolerance, the
// face start markers, and the two switches that facet solids.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "catia4/write/solids/preparation/brep_preparation.h"
#include "catia4/write/solids/preparation/solid_facetting.h"
#include "gco/store/topology_records.h"
#include "tests/catia4/write/solids/preparation/prep_test_support.h"
#include "tests/support/breps/closed_breps.h"

namespace {

using prep_test::Brep_Model;
using prep_test::Log_Capture;
using prep_test::Settings_Scope;

// What the replaced steps saw and give.
std::vector<double> estimate_tolerances;
// The point count huge_estimate reports at each call, whatever the tolerance, so that raising the
// tolerance never helps.
int estimated_points = 0;
// Counts calls of the replaced topology checks. oversized_check counts each call, reporting_check
// only those it fails, and a test must set it to 0 before use.
int check_calls = 0;

void huge_estimate(GCO_Block*, int, int, Solid_Edge_Ogl_Record*, Face_Ogl_Record*, double tol,
                   int* points, int* facets)
{
    // The sequence of tolerances is the record of the retries. With just 10 facets reported, it is
    // the point count alone that exceeds a limit.
    estimate_tolerances.push_back(tol);
    *points = estimated_points;
    *facets = 10;
}

Solid_Facetting_Steps huge_estimates(int points)
{
    // Clears the record and sets the count, so it must be called anew for each run. The steps
    // other than the estimate keep their defaults.
    estimate_tolerances.clear();
    estimated_points = points;
    Solid_Facetting_Steps steps;
    steps.estimate = huge_estimate;
    return steps;
}

TEST(FacetBrepSolid, AnEstimateTooLargeRaisesTheToleranceFivefoldUpToTheMaximum)
{
    Settings_Scope settings;
    Brep_Model m;
    ASSERT_EQ(closed_breps::build_cube(10.0, &m), 0);
    Log_Capture log;
    EXPECT_EQ(facet_brep_solid_catia(&m.block, m.solid_id, 0.1, 1.0, huge_estimates(200001)), -1);
    // From 0.1 the tolerance goes to 0.5; five times that would be 2.5, so it is held at the
    // maximum of 1.0. The estimate is still too large there and nothing is left to raise, so the
    // call fails after three estimates.
    EXPECT_EQ(estimate_tolerances, (std::vector<double>{0.1, 0.5, 1.0}));
    EXPECT_EQ(log.text(), "Solid conversion - brep solid NX id 0 gco id 0\n"
                          "  sol_tol increased to 0.500000\n"
                          "  sol_tol increased to 1.000000\n"
                          "Error in facetted model size - model too big\n");
    EXPECT_EQ(prep_test::type_of(m, m.solid_id), GCO_BREP) << "the solid stays";
}

TEST(FacetBrepSolid, WithoutAMaximumAnEstimateTooLargeFailsQuietlyAtOnce)
{
    Settings_Scope settings;
    Brep_Model m;
    ASSERT_EQ(closed_breps::build_cube(10.0, &m), 0);
    Log_Capture log;
    // A negative maximum means that there is none to grow towards: one estimate is made, the
    // tolerance is not raised and no error line is logged.
    EXPECT_EQ(facet_brep_solid_catia(&m.block, m.solid_id, -1.0, -1.0, huge_estimates(300000)), -1);
    EXPECT_EQ(estimate_tolerances.size(), 1u);
    EXPECT_EQ(log.text(), "Solid conversion - brep solid NX id 0 gco id 0\n");
    // At the limits themselves the estimate passes.
    EXPECT_EQ(facet_brep_solid_catia(&m.block, m.solid_id, 0.5, -1.0, huge_estimates(200000)), 0);
}

int oversized_check(Fsurf_Work_Arrays* work, int*)
{
    // Fails on the first call only, so the second attempt goes through with its true counts.
    if (check_calls++ > 0) return 0;
    // The check raises the point count of a solid beyond the limits (its facets stay): 40000
    // points against fewer facets.
    work->npts = 40000;
    // The failure status and the raised count together lead to the retry; a failure with counts
    // inside the limits ends the facetting instead.
    return -1;
}

TEST(FacetBrepSolid, ATopologyCheckBeyondTheLimitsAsksForTheSquaredRatio)
{
    Settings_Scope settings;
    Brep_Model m;
    ASSERT_EQ(closed_breps::build_cube(10.0, &m), 0);
    Solid_Facetting_Steps steps;
    steps.check = oversized_check;
    check_calls = 0;
    Log_Capture log;
    // The maximum of 10 leaves ample room for the raised tolerance, so the second attempt is made
    // and succeeds.
    EXPECT_EQ(facet_brep_solid_catia(&m.block, m.solid_id, 0.1, 10.0, steps), 0);
    EXPECT_NE(log.text().find("  sol_tol increased to 0.149012\n"), std::string::npos)
        << log.text(); // 0.1 x (40000 / 32768)^2
    EXPECT_EQ(prep_test::type_of(m, m.solid_id), GCO_FSOL);
}

// What the replaced topology check reports: its point and facet counts, on the first `failing`
// calls (every call when negative).
struct Check_Outcome {
    // A failing value of 0 lets each check pass, 1 fails the first alone, and -1 fails them all.
    int points, facets, failing;
};
// Read by roomy_estimate and reporting_check, which are plain functions and can take nothing from
// the test by argument. It is set for each case before the facetting is called.
Check_Outcome check_outcome{};

// Room for what the check will report: the work arrays are sized from the estimate.
void roomy_estimate(GCO_Block*, int, int, Solid_Edge_Ogl_Record*, Face_Ogl_Record*, double,
                    int* points, int* facets)
{
    *points = check_outcome.points + 1000;
    *facets = check_outcome.facets + 1000;
}

int reporting_check(Fsurf_Work_Arrays* work, int*)
{
    // A passing call returns before the counter moves and leaves the real counts alone, which is
    // why the first case logs the cube's own 8 points and 6 facets.
    if (check_outcome.failing >= 0 && check_calls >= check_outcome.failing) return 0;
    ++check_calls;
    work->npts = check_outcome.points;
    work->nfacets = check_outcome.facets;
    return -1;
}

// Stands in for the step that facets the faces. The failure is silent, so the case that uses it
// expects the opening line and nothing more.
int refusing_step(GCO_Block*, Face_Ogl_Record*, int, const Solid_Edge_Ogl_Record*,
                  Fsurf_Work_Arrays*, int*)
{
    return -1;
}

// Fails the last step, after the facets have been made, to show that the B-rep is not given up
// before its replacement exists.
int refusing_create(const Fsurf_Work_Arrays*, GCO_Data*)
{
    return -1;
}

// The retry rule after the topology check, and the failures of the later steps: every failure
// leaves the B-rep solid, and each says what its rule says.
TEST(FacetBrepSolid, TheCheckAndTheLaterStepsFailWithTheirWordsAndKeepTheSolid)
{
    const std::string head = "Solid conversion - brep solid NX id 0 gco id 0\n";
    struct Case {
        const char* name;
        // The starting tolerance and its maximum, in the order they are passed; a negative maximum
        // means none.
        double a, b;
        Check_Outcome check; // failing 0: the check passes
        bool faces_fail, create_fails;
        int result;
        std::string log;
        int checks; // checks that failed
    };
    // The larger count over 32768, squared, is the growth asked for. In the case without room,
    // 0.96 x 1.490116 is about 1.43, beyond the maximum of 1.0, so it fails without a retry. With
    // 33000 points the tolerance goes from 0.1 to 0.101421, then 0.102862, and so on; the fifth
    // failure still logs its raised value of 0.107310, and then the call ends with no error line.
    const Case cases[] = {
        // 1.1 x (40000 / 32768)^2 = 1.639128 when the facets are the more
        {"more facets than points",
         0.1,
         10.0,
         {20000, 40000, 1},
         false,
         false,
         0,
         head + "  sol_tol increased to 0.163913\nSolid creation   8 points,  6 facets\n",
         1},
        {"beyond the limits without a maximum",
         0.1,
         -1.0,
         {40000, 20000, 1},
         false,
         false,
         -1,
         head + "Error in solid facetting\n",
         1},
        {"a failed check within the limits",
         0.1,
         10.0,
         {100, 50, 1},
         false,
         false,
         -1,
         head + "Solid size  100 points,  50 facets\nError - Solid topology check failed\n",
         1},
        {"no room left to grow",
         0.96,
         1.0,
         {40000, 20000, 1},
         false,
         false,
         -1,
         head + "Error in solid facetting\n",
         1},
        // (33000 / 32768)^2 = 1.014210 at every attempt: five attempts and no more
        {"five attempts",
         0.1,
         10.0,
         {33000, 100, -1},
         false,
         false,
         -1,
         head + "  sol_tol increased to 0.101421\n  sol_tol increased to 0.102862\n"
                "  sol_tol increased to 0.104324\n  sol_tol increased to 0.105806\n"
                "  sol_tol increased to 0.107310\n",
         5},
        {"faces that cannot be facetted", 0.1, 10.0, {0, 0, 0}, true, false, -1, head, 0},
        {"a facetted solid that cannot be made",
         0.1,
         10.0,
         {0, 0, 0},
         false,
         true,
         -1,
         head + "Failure to create gco solid\n",
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Settings_Scope settings;
        // A new cube for each case, because a case that succeeds turns its solid into a facetted
        // one.
        Brep_Model m;
        ASSERT_EQ(closed_breps::build_cube(10.0, &m), 0);
        Solid_Facetting_Steps steps;
        steps.check = reporting_check;
        // Replaced in every case, so that the work arrays have room for the counts the check
        // writes and the estimate itself never causes a retry.
        steps.estimate = roomy_estimate;
        if (c.faces_fail) steps.faces = refusing_step;
        if (c.create_fails) steps.create = refusing_create;
        check_outcome = c.check;
        check_calls = 0;
        Log_Capture log;
        EXPECT_EQ(facet_brep_solid_catia(&m.block, m.solid_id, c.a, c.b, steps), c.result);
        EXPECT_EQ(log.text(), c.log);
        EXPECT_EQ(check_calls, c.checks);
        // The type changes only on success; after any of the failures the slot still holds the
        // B-rep.
        EXPECT_EQ(prep_test::type_of(m, m.solid_id), c.result == 0 ? GCO_FSOL : GCO_BREP);
    }
}

// A solid the switch cannot facet is counted and keeps its faces.
TEST(SolidFaceOption, ASolidThatCannotBeFacettedIsCountedAndKeepsItsFaces)
{
    Settings_Scope settings;
    Brep_Model m;
    ASSERT_EQ(closed_breps::build_cube(10.0, &m), 0);
    // An index past the last slot, so the face has no surface record to be evaluated on.
    prep_test::face(m, m.face_ids[2])->surfid = m.block.num_ents + 40; // no surface to facet
    int failures = 0;
    Log_Capture log;
    // The pass itself still returns 0; the solid that failed is reported through the counter
    // alone.
    EXPECT_EQ(apply_solid_face_option_catia(&m.block, &failures), 0);
    EXPECT_EQ(failures, 1);
    EXPECT_EQ(prep_test::type_of(m, m.solid_id), GCO_BREP);
    // A he_id that is not negative means the face is still live. Faces are dropped only for a
    // solid that was really facetted, since the B-rep still needs them.
    for (int f : m.face_ids) EXPECT_GE(prep_test::slot(m, f).he_id, 0);
}

TEST(FacetBrepSolid, ACubeBecomesAFacettedSolidWhoseFacesStartWithANegativeLoopCount)
{
    Settings_Scope settings;
    Brep_Model m;
    ASSERT_EQ(closed_breps::build_cube(10.0, &m), 0);
    const int faces = static_cast<int>(m.face_ids.size());
    EXPECT_EQ(facet_brep_solid_catia(&m.block, m.solid_id, 0.25, -1.0), 0);
    ASSERT_EQ(prep_test::type_of(m, m.solid_id), GCO_FSOL);
    const GCO_Fsol* fsol = m.rec<GCO_Fsol>(m.solid_id);
    for (int k = 0; k < fsol->npts; ++k) { // every point on the cube's surface
        const double* p = fsol->points + 3 * k;
        // Counts the coordinates lying on a side plane: one inside a face, two on an edge, three
        // at a corner. None would mean a point inside the cube.
        int on_side = 0;
        for (int c = 0; c < 3; ++c) {
            EXPECT_GE(p[c], -1e-9);
            EXPECT_LE(p[c], 10.0 + 1e-9);
            on_side += std::fabs(p[c]) < 1e-9 || std::fabs(p[c] - 10.0) < 1e-9 ? 1 : 0;
        }
        EXPECT_GE(on_side, 1) << k;
    }
    int starts = 0;
    // A negative loop count marks the first facet of each face, so the number of marks must equal
    // the number of faces, six for the cube.
    for (int k = 0; k < fsol->nfac; ++k) starts += fsol->facets[k].nloops < 0 ? 1 : 0;
    EXPECT_EQ(starts, faces);
    // The first facet of the solid necessarily opens a face; without its mark the facets before
    // the next mark would belong to none.
    EXPECT_LT(fsol->facets[0].nloops, 0);
    // Facetting by itself leaves the face records alone; dropping them is the business of
    // apply_solid_face_option_catia.
    for (int f : m.face_ids) EXPECT_EQ(prep_test::type_of(m, f), GCO_FACE) << "faces keep slots";
}

TEST(SolidFaceOption, FacettedSolidsLoseTheirFacesUnlessTheSwitchIsOn)
{
    for (const bool keep : {false, true}) {
        SCOPED_TRACE(keep);
        Settings_Scope settings;
        // Set after the scope has reset the environment, in a new scope for each value.
        catia_write_run_environment.solid_faces = keep;
        Brep_Model m;
        ASSERT_EQ(closed_breps::build_cube(10.0, &m), 0);
        int failures = 0;
        EXPECT_EQ(apply_solid_face_option_catia(&m.block, &failures), 0);
        EXPECT_EQ(failures, 0);
        EXPECT_EQ(prep_test::type_of(m, m.solid_id), GCO_FSOL);
        // A dropped face is recognised by its negative he_id. The solid is facetted with either
        // value; the switch decides only about the faces.
        for (int f : m.face_ids) EXPECT_EQ(prep_test::slot(m, f).he_id >= 0, keep);
    }
}

TEST(PlanarSolidFix, OnlySolidsOfPlanesAreFacettedAndOnlyWithTheSwitchOn)
{
    struct Case {
        bool on;
        bool cylinder;
        int type_after;
    };
    // The capped cylinder has flat caps but a curved side, and that one face is enough to keep it
    // a B-rep even with the switch on.
    for (const Case c :
         {Case{false, false, GCO_BREP}, Case{true, false, GCO_FSOL}, Case{true, true, GCO_BREP}}) {
        SCOPED_TRACE(std::to_string(c.on) + std::to_string(c.cylinder));
        Settings_Scope settings;
        catia_write_run_environment.planar_solid_fix = c.on;
        Brep_Model m;
        ASSERT_EQ(c.cylinder ? closed_breps::build_capped_cylinder(5.0, 10.0, &m)
                             : closed_breps::build_cube(10.0, &m),
                  0);
        // All faces start from 'n', so a later 'g' can only have come from the fix.
        for (int f : m.face_ids) prep_test::slot(m, f).header->usage = 'n';
        int failures = 0;
        EXPECT_EQ(apply_planar_solid_fix_catia(&m.block, &failures), 0);
        // A solid that does not qualify is passed over and is not counted as a failure.
        EXPECT_EQ(failures, 0);
        EXPECT_EQ(prep_test::type_of(m, m.solid_id), c.type_after);
        for (int f : m.face_ids)
            EXPECT_EQ(prep_test::usage(m, f), c.type_after == GCO_FSOL ? 'g' : 'n');
    }
}

// A solid of planes the fix cannot facet is counted and keeps its faces as they were.
TEST(PlanarSolidFix, ASolidThatCannotBeFacettedIsCountedAndStays)
{
    Settings_Scope settings;
    // The switch has to be on, or the solid would stay a B-rep without facetting ever being tried.
    catia_write_run_environment.planar_solid_fix = true;
    Brep_Model m;
    ASSERT_EQ(closed_breps::build_cube(10.0, &m), 0);
    for (int f : m.face_ids) prep_test::slot(m, f).header->usage = 'n';
    // An edge whose curve names no slot: its points cannot be had.
    const GCO_Face* face = prep_test::face(m, m.face_ids[0]);
    // The surfaces are left as planes, so the solid still qualifies for the fix and the failure
    // comes from facetting it.
    m.rec<GCO_Edge>(face->edgeptr[0])->curvid = m.block.num_ents + 9;
    int failures = 0;
    Log_Capture log;
    EXPECT_EQ(apply_planar_solid_fix_catia(&m.block, &failures), 0);
    // The count tells this solid from the cylinder above, which also stays a B-rep but with no
    // failure.
    EXPECT_EQ(failures, 1);
    EXPECT_EQ(prep_test::type_of(m, m.solid_id), GCO_BREP);
    // The usage must not be changed ahead of a successful facetting, or a solid still written as a
    // B-rep would have its faces marked 'g'.
    for (int f : m.face_ids) EXPECT_EQ(prep_test::usage(m, f), 'n');
}

} // namespace

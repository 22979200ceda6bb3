// Solids made facetted solids for CATIA V4 output: the retry rule of the facet tolerance, the
// face start markers, and the two switches that facet solids.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "catia4/write/solids/brep_preparation.h"
#include "catia4/write/solids/solid_facetting.h"
#include "gco/store/topology_records.h"
#include "tests/catia4/write/solids/prep_test_support.h"
#include "tests/support/closed_breps.h"

namespace {

using prep_test::Brep_Model;
using prep_test::Log_Capture;
using prep_test::Settings_Scope;

// What the replaced steps saw and give.
std::vector<double> estimate_tolerances;
// Read by huge_estimate when it runs, not when the steps are built, so the steps from one
// huge_estimates call must be used before the next call changes it.
int estimated_points = 0;
// Counts the calls of oversized_check, which behaves differently on its first one. A test using it
// has to set this to 0 beforehand.
int check_calls = 0;

// Stands in for the estimate step: notes the tolerance it was asked for and answers with the
// preset point count. The facet count stays at 10, so only the points can break a limit.
void huge_estimate(GCO_Block*, int, int, Solid_Edge_Ogl_Record*, Face_Ogl_Record*, double tol,
                   int* points, int* facets)
{
    estimate_tolerances.push_back(tol);
    *points = estimated_points;
    *facets = 10;
}

// Replaces the estimate alone and leaves the other steps at their defaults. It clears the noted
// tolerances, so each run sees only its own calls.
Solid_Facetting_Steps huge_estimates(int points)
{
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
    // 0.1 x 5 = 0.5, then 0.5 x 5 = 2.5 is cut to the maximum 1.0. The estimate is still too large
    // there, so the third try is the last and the call gives up with -1.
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
    // A maximum of -1.0 leaves no room for a retry: one estimate, then -1, with neither an
    // increase nor an error in the log.
    EXPECT_EQ(facet_brep_solid_catia(&m.block, m.solid_id, -1.0, -1.0, huge_estimates(300000)), -1);
    EXPECT_EQ(estimate_tolerances.size(), 1u);
    EXPECT_EQ(log.text(), "Solid conversion - brep solid NX id 0 gco id 0\n");
    // At the limits themselves the estimate passes.
    EXPECT_EQ(facet_brep_solid_catia(&m.block, m.solid_id, 0.5, -1.0, huge_estimates(200000)), 0);
}

// Refuses the first result and accepts every later one, so the solid is facetted again once and
// then goes through.
int oversized_check(Fsurf_Work_Arrays* work, int*)
{
    if (check_calls++ > 0) return 0;
    // The check raises the point count of a solid beyond the limits (its facets stay): 40000
    // points against fewer facets.
    work->npts = 40000;
    return -1;
}

TEST(FacetBrepSolid, ATopologyCheckBeyondTheLimitsAsksForTheSquaredRatio)
{
    Settings_Scope settings;
    Brep_Model m;
    ASSERT_EQ(closed_breps::build_cube(10.0, &m), 0);
    Solid_Facetting_Steps steps;
    steps.check = oversized_check;
    // Without this reset an earlier use would make the first call accept, and no increase would be
    // logged.
    check_calls = 0;
    Log_Capture log;
    // The maximum of 10.0 lies far above the raised tolerance, so the squared ratio is not cut
    // off.
    EXPECT_EQ(facet_brep_solid_catia(&m.block, m.solid_id, 0.1, 10.0, steps), 0);
    EXPECT_NE(log.text().find("  sol_tol increased to 0.149012\n"), std::string::npos)
        << log.text(); // 0.1 x (40000 / 32768)^2
    EXPECT_EQ(prep_test::type_of(m, m.solid_id), GCO_FSOL);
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
        // Counts the coordinates that equal 0 or 10. With all three inside 0 to 10, one such
        // coordinate puts the point on a side; a corner such as (0, 0, 10) counts three.
        int on_side = 0;
        for (int c = 0; c < 3; ++c) {
            EXPECT_GE(p[c], -1e-9);
            EXPECT_LE(p[c], 10.0 + 1e-9);
            on_side += std::fabs(p[c]) < 1e-9 || std::fabs(p[c] - 10.0) < 1e-9 ? 1 : 0;
        }
        EXPECT_GE(on_side, 1) << k;
    }
    // Facets of one face follow each other, and the first of them carries its loop count negated.
    // Counting the negative ones therefore gives the number of faces.
    int starts = 0;
    for (int k = 0; k < fsol->nfac; ++k) starts += fsol->facets[k].nloops < 0 ? 1 : 0;
    EXPECT_EQ(starts, faces);
    // The first facet must be a start, or the facets before the first marker would belong to no
    // face.
    EXPECT_LT(fsol->facets[0].nloops, 0);
    for (int f : m.face_ids) EXPECT_EQ(prep_test::type_of(m, f), GCO_FACE) << "faces keep slots";
}

TEST(SolidFaceOption, FacettedSolidsLoseTheirFacesUnlessTheSwitchIsOn)
{
    for (const bool keep : {false, true}) {
        SCOPED_TRACE(keep);
        Settings_Scope settings;
        catia_write_run_environment.solid_faces = keep;
        Brep_Model m;
        ASSERT_EQ(closed_breps::build_cube(10.0, &m), 0);
        int failures = 0;
        EXPECT_EQ(apply_solid_face_option_catia(&m.block, &failures), 0);
        EXPECT_EQ(failures, 0);
        EXPECT_EQ(prep_test::type_of(m, m.solid_id), GCO_FSOL);
        // The solid is facetted either way; the switch decides only whether the faces stay live. A
        // dropped face has a negative he_id.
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
    // The capped cylinder has flat ends but a curved side, and that is enough to keep it a B-rep
    // with the switch on.
    for (const Case c :
         {Case{false, false, GCO_BREP}, Case{true, false, GCO_FSOL}, Case{true, true, GCO_BREP}}) {
        SCOPED_TRACE(std::to_string(c.on) + std::to_string(c.cylinder));
        Settings_Scope settings;
        catia_write_run_environment.planar_solid_fix = c.on;
        Brep_Model m;
        ASSERT_EQ(c.cylinder ? closed_breps::build_capped_cylinder(5.0, 10.0, &m)
                             : closed_breps::build_cube(10.0, &m),
                  0);
        // Gives every face a known usage first, so that a 'g' found afterwards can only come from
        // the fix.
        for (int f : m.face_ids) prep_test::slot(m, f).header->usage = 'n';
        int failures = 0;
        EXPECT_EQ(apply_planar_solid_fix_catia(&m.block, &failures), 0);
        // A solid that is passed over does not count as a failure.
        EXPECT_EQ(failures, 0);
        EXPECT_EQ(prep_test::type_of(m, m.solid_id), c.type_after);
        for (int f : m.face_ids)
            EXPECT_EQ(prep_test::usage(m, f), c.type_after == GCO_FSOL ? 'g' : 'n');
    }
}

} // namespace

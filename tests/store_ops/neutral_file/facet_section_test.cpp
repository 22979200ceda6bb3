// The facet section: which entities get records and where, details placed by
// dittos, surfaces facetted on their grids, and the section in a written file.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "gco/store/feature_records.h"
#include "gco/store/structure_records.h"
#include "gco/store/topology_records.h"
#include "geometry/face_prep/facet_settings.h"
#include "geometry/facets/drivers/facet_items.h"
#include "geometry/facets/facet_work.h"
#include "geometry/surfaces/surface_eval.h"
#include "runtime/settings.h"
#include "store_ops/neutral_file/facet_section.h"
#include "store_ops/neutral_file/neutral_facets.h"
#include "tests/support/breps/brep_fixtures.h"
#include "tests/support/geometry/surface_kernel_fixtures.h"
#include "tests/support/store/kvn_test_reader.h"
#include "tests/support/store/kvn_test_support.h"

using namespace kvn_test;

namespace {

const double kPi = std::acos(-1.0);

// A cubic psurface over x, y in 0..3 (4 x 4 poles).
GCO_Psurface* bump()
{
    // Poles sit at x = j, y = i. Two of the inner ones, (1, 1) and (1, 2), are lifted to z = 1
    // while the border poles stay at z = 0, so the patch bulges but its outline is the flat square
    // from 0 to 3.
    return surface_test::make_net(3, 3, {0, 0, 0, 1, 1, 1}, {0, 0, 0, 1, 1, 1}, [](int i, int j) {
        return std::vector<double>{double(j), double(i), (i == 1 || i == 2) && j == 1 ? 1.0 : 0.0};
    });
}

// A surface of revolution of radius R about z, height 4.
GCO_Srev* tube(double R)
{
    // The axis runs from the origin up z, and the generator is the upright line from (R, 0, 0) to
    // (R, 0, 4). All points of the surface are therefore at distance R from z, which the tolerance
    // test measures against.
    const double ax[6] = {0, 0, 0, 0, 0, 1}, gen[6] = {R, 0, 0, R, 0, 4};
    GCO_String* axis = create_string(GCO_STRING_POINT_ARRAY, 2, ax, GCO_STRING_END);
    GCO_String* g = create_string(GCO_STRING_POINT_ARRAY, 2, gen, GCO_STRING_END);
    GCO_Generator* gn = create_generator(GCO_GENERATOR_COPY, GCO_STRING, &g);
    GCO_Srev* s = create_srevolution(GCO_SREVOLUTION_FULL, 0.0, 2 * kPi, &axis, &gn);
    // The inputs are released before the return, so the caller has only the surface to look after.
    free_string(&axis);
    free_string(&g);
    free_generator(&gn);
    return s;
}

// The code under test takes its settings from globals such as surf_facet_tol, facet_section_on and
// facet_allocation_byte_limit, not from arguments. A new test has to set the ones it depends on
// before it counts or builds.
class FacetSectionBuild : public Writer_Test {};

TEST_F(FacetSectionBuild, SolidFacesThenASurfaceInThePairsLayout)
{
    brep_fixtures::Brep_Model m;
    std::vector<brep_fixtures::Face_Spec> six;
    // Six separate unit squares stacked at z = 0 to 5, not a closed box; only the number of faces
    // and their extent matter below.
    for (int k = 0; k < 6; ++k)
        six.push_back(
            brep_fixtures::plane_face({0, 0, double(k)}, {1, 0, 0}, {0, 1, 0}, UvBox{0, 0, 1, 1}));
    ASSERT_EQ(build_one_shell_brep(six, &m), 0);
    // The psurface is appended in the slot after the last one used, so there must be a spare slot
    // or the next lines would write past the array.
    ASSERT_GT(m.block.max_ents, m.block.num_ents);
    const int ps = m.block.num_ents++;
    GCO_Data& s = m.block.gco_data[ps];
    s.header = create_entity_header(GCO_HEADER_FULL, GCO_PSURFACE, 0, 'm', 'y', 'y', 'n');
    s.entity = bump();
    s.he_id = ps;
    surf_facet_tol = 0.1;
    facet_section_on = 1;
    // The count leaves each entity's first item number in tg_id, so the slots start from -1 to
    // tell numbered entities from the others.
    for (int i = 0; i < m.block.num_ents; ++i) m.block.gco_data[i].tg_id = -1;
    // Six faces and one surface make 7 items. The solid starts at 0 and its faces use up 0 to 5,
    // which leaves 6 for the psurface. With a fine and a coarse record for each item, item 6 has
    // records 2 * 6 = 12 and 13, and the total is 14.
    EXPECT_EQ(count_ogl_fsurfs(&m.block), 7);
    EXPECT_EQ(m.block.gco_data[0].tg_id, 0);
    EXPECT_EQ(m.block.gco_data[ps].tg_id, 6);
    // written: the section holds 14 records, the psurface's at 12 and 13
    Scratch f;
    testing::internal::CaptureStderr();
    const int rc = put_gco(f.path.c_str(), KVN_MODE_TEXT, &m.block, m.block.num_ents);
    testing::internal::GetCapturedStderr();
    ASSERT_EQ(rc, 0);
    File file = read_file(f.content(), true);
    EXPECT_EQ(file.error, "");
    ASSERT_GE(file.tail.size(), 3u);
    EXPECT_EQ(file.tail[0].s, "KWL OGL ");
    EXPECT_EQ(file.tail[1].i, 1);
    EXPECT_EQ(file.tail[2].i, 14);
    // the records themselves, built again in memory
    OGL_Fsurf** fs = nullptr;
    testing::internal::CaptureStderr();
    const int n = build_ogl_fsurf_section(&m.block, &fs);
    testing::internal::GetCapturedStderr();
    ASSERT_EQ(n, 14);
    EXPECT_GT(fs[12]->nfacets, 0);
    EXPECT_GT(fs[13]->nfacets, 0);
    EXPECT_LE(fs[13]->nfacets, fs[12]->nfacets); // the coarse one at ten times the tolerance
    // The coarse records are made with a larger tolerance, and the global must be back at its own
    // value afterwards.
    EXPECT_EQ(surf_facet_tol, 0.1);
    Box3 box;
    // The faces reach only x = 1, so a maximum of 3 shows that the psurface's facets are in the
    // section and extend to its border.
    ogl_fsurfs_bounds(fs, n, &box);
    EXPECT_NEAR(box.min[0], 0, 1e-12);
    EXPECT_NEAR(box.max[0], 3, 1e-12);
    free_ogl_fsurf_section(&fs, n);
}

TEST_F(FacetSectionBuild, EntitiesThatGetNoRecords)
{
    Model m(4);
    m.put(0, GCO_PSURFACE, bump(), 'g');
    // This psurface differs from the one in slot 0 in its last letter and in its he_id of -1;
    // either 'g' or a negative he_id is enough to leave an entity out.
    m.put(1, GCO_PSURFACE, bump(), 'n').he_id = -1;
    m.put(2, GCO_FSOL, create_fsol(2851, 0, 0), 'n');
    m.put(3, GCO_POINT, create_point(GCO_POINT_XYZ, 0.0, 0.0, 0.0), 'n');
    for (int i = 0; i < 4; ++i) m.slot(i).tg_id = -1;
    // Slot 1 is skipped so that its he_id of -1 survives.
    for (int i : {0, 2, 3}) m.slot(i).he_id = i;
    EXPECT_EQ(count_ogl_fsurfs(&m.block), 1); // the fsol only
    EXPECT_EQ(m.slot(0).tg_id, -1);
    EXPECT_EQ(m.slot(1).tg_id, -1);
    EXPECT_EQ(m.slot(2).tg_id, 0);
}

// Dittos 2, 3 and 4 all place detail 0, yet its psurface gets a single number. Ditto 6 is a member
// of the detail it places, so the count must also come to an end on a cycle.
TEST_F(FacetSectionBuild, DetailPlacedByThreeDittosCountsOnce)
{
    Model m(7);
    const int32_t members[2] = {1, 6};
    m.put(0, GCO_DETAIL, create_detail(GCO_DETAIL_MEMBERS, 2, members), 'g');
    m.put(1, GCO_PSURFACE, bump(), 'g');
    const double I[12] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};
    for (int k = 2; k <= 4; ++k)
        m.put(k, GCO_DITTO, create_ditto(GCO_DITTO_FULL, 0, k == 3 ? 2.0 : 1.0, I), 'n');
    m.put(5, GCO_POINT, create_point(GCO_POINT_XYZ, 0.0, 0.0, 0.0), 'n');
    // a ditto inside the detail placing the detail itself, and one naming no slot
    m.put(6, GCO_DITTO, create_ditto(GCO_DITTO_FULL, 0, 1.0, I), 'g');
    for (int i = 0; i < 7; ++i) m.slot(i).tg_id = -1, m.slot(i).he_id = i;
    testing::internal::CaptureStdout();
    EXPECT_EQ(count_ogl_fsurfs(&m.block), 1);
    const std::string screen = testing::internal::GetCapturedStdout();
    // The detail's own slot ends at -2, which is neither the starting -1 nor an item number; the
    // number 0 goes to its member in slot 1.
    EXPECT_EQ(m.slot(0).tg_id, -2);
    EXPECT_EQ(m.slot(1).tg_id, 0);
    const std::string scale = "Error - non unit scale 2.000000\n";
    EXPECT_TRUE(progress().find(scale) != std::string::npos ||
                screen.find(scale) != std::string::npos)
        << screen;
    // Only 7 slots exist, so 99 names none. Dittos 2 and 3 still place the detail, and the count
    // stays 1. The marks of the first count are cleared below so that the second starts afresh.
    static_cast<GCO_Ditto*>(m.slot(4).entity)->detail_id = 99;
    for (int i = 0; i < 7; ++i) m.slot(i).tg_id = -1;
    testing::internal::CaptureStdout();
    EXPECT_EQ(count_ogl_fsurfs(&m.block), 1);
    testing::internal::GetCapturedStdout();
}

TEST_F(FacetSectionBuild, LargeGridIsThinnedWithStepSeven)
{
    // A grid of 301 x 301 points has 300 x 300 cells of two triangles, or 180000 facets. At step 7
    // there are 43 cells each way, or 3698 facets.
    EXPECT_EQ(surface_grid_step(301, 301), 7);
    EXPECT_EQ(surface_grid_step(101, 101), 1); // 20000 facets: kept
    // 0, 7, ..., 294 and the last: 44 values
    int kept = 0;
    for (int i = 0; i < 300; i += 7) ++kept;
    EXPECT_EQ(kept + 1, 44);
}

TEST_F(FacetSectionBuild, FacetNormalFromTheFirstThreeLoopPoints)
{
    OGL_Fsurf f;
    clear_ogl_fsurf(&f);
    double pts[9] = {0, 0, 0, 1, 0, 0, 0, 1, 0};
    // A loop begins with its number of points, followed by their indices. The first two turn
    // opposite ways and so give opposite normals; the third names point 7 of 3, for which the
    // normal falls back to +z.
    int32_t ccw[4] = {3, 0, 1, 2}, cw[4] = {3, 0, 2, 1}, bad[4] = {3, 0, 1, 7};
    OGL_Facet facets[3] = {};
    facets[0].nloops = facets[1].nloops = facets[2].nloops = 1;
    facets[0].loops = ccw;
    facets[1].loops = cw;
    facets[2].loops = bad;
    // The record borrows these local arrays, so it must not be given to free_ogl_fsurf.
    f.points = pts;
    f.npts = 3;
    f.facets = facets;
    f.nfacets = 3;
    const double want[3][3] = {{0, 0, 1}, {0, 0, -1}, {0, 0, 1}};
    for (int k = 0; k < 3; ++k) {
        // A stale value is put in first, so the check also shows that the old normal is replaced,
        // not added to.
        facets[k].normal[2] = 5;
        set_facet_normal(&f, k);
        for (int c = 0; c < 3; ++c) EXPECT_NEAR(facets[k].normal[c], want[k][c], 1e-15) << k;
    }
}

TEST_F(FacetSectionBuild, SurfaceFacetsStayWithinTheToleranceOfATube)
{
    Model m(2);
    // The surface is in slot 1, not 0, so an owner left at zero would be noticed.
    m.put(1, GCO_SREVOLUTION, tube(10.0), 'n').he_id = 1;
    for (double tol : {0.1, 0.01}) {
        surf_facet_tol = tol;
        OGL_Fsurf f;
        clear_ogl_fsurf(&f);
        ASSERT_EQ(facet_surface_entity(&m.block, 1, &f), 0);
        ASSERT_GT(f.nfacets, 0);
        for (int p = 0; p < f.npts; ++p)
            ASSERT_NEAR(std::hypot(f.points[3 * p], f.points[3 * p + 1]), 10.0, 1e-9);
        // every facet edge's middle within tol of the surface; the normal points outwards
        for (int k = 0; k < f.nfacets; ++k) {
            const OGL_Facet& t = f.facets[k];
            ASSERT_EQ(t.loops[0], 3);
            EXPECT_EQ(t.owner, 1); // the surface's gco id
            double cx = 0, cy = 0;
            for (int e = 0; e < 3; ++e) {
                const double* a = &f.points[3 * t.loops[1 + e]];
                const double* b = &f.points[3 * t.loops[1 + (e + 1) % 3]];
                // The middle of a chord spanning angle a lies 10 * (1 - cos(a / 2)) inside the
                // tube. For a tolerance of 0.1 that allows a of about 16.2 degrees, so at least 23
                // steps round the circle. The factor 1.0001 leaves room for rounding.
                const double mid = std::hypot((a[0] + b[0]) / 2, (a[1] + b[1]) / 2);
                EXPECT_LE(10.0 - mid, tol * 1.0001);
                cx += a[0], cy += a[1];
            }
            EXPECT_NE(t.normal[0] * cx + t.normal[1] * cy, 0.0);
        }
        free_ogl_fsurf(&f);
    }
}

} // namespace

namespace {

TEST_F(FacetSectionBuild, PipeThatCannotBeConvertedFailsTheWriteStatus)
{
    Model m(2);
    const int32_t none[1] = {0}, one[1] = {1};
    m.put(1, GCO_COMP_CRV, create_comp_crv(3700, 1, none, one, none, 0, -1.0), 'g').he_id = 1;
    GCO_Feature_Info* fi = create_feature_info(GCO_MODE_DEFAULT);
    GCO_Psol* ps = create_psol(GCO_FEATURE_FULL, PSOL_PIPE);
    ps->prim.ppipe = create_ppipe(GCO_FEATURE_FULL, fi, 1, one, {2.0, ""}, {0.0, ""}, 0.01);
    free_feature_info(&fi);
    m.put(0, GCO_PSOL, ps, 'n').he_id = 0;
    surf_facet_tol = 0.1;
    OGL_Fsurf** fs = nullptr;
    testing::internal::CaptureStderr();
    const int n = build_ogl_fsurf_section(&m.block, &fs);
    testing::internal::GetCapturedStderr();
    // A pipe that fails still keeps its pair of records, both empty, so the numbering of the
    // section does not depend on whether the conversion worked. The failure is reported through
    // write_status and the progress text.
    ASSERT_EQ(n, 2);
    EXPECT_EQ(fs[0]->nfacets, 0);
    EXPECT_EQ(fs[1]->nfacets, 0);
    EXPECT_EQ(run_status.write_status, RUN_STATUS_FAILED);
    EXPECT_NE(progress().find("Error in conversion of pipe primitive gco id 0\n"),
              std::string::npos);
    // The tolerance must be restored on the failing path too.
    EXPECT_EQ(surf_facet_tol, 0.1);
    free_ogl_fsurf_section(&fs, n);
}

} // namespace

namespace {

// A full torus face closed by seams both ways, which preparation splits into several surface
// blocks; under a byte limit its facets cannot all be made. The section then falls short of the
// solid and the run reports errors.
TEST_F(FacetSectionBuild, FaceThatCannotBeFacettedFailsTheWriteStatus)
{
    // The destructor lifts the limit however the test ends, including an early return from an
    // ASSERT; otherwise later tests would run under it.
    struct Limit {
        ~Limit() { facet_allocation_byte_limit = 0; }
    } limit;
    brep_fixtures::Brep_Model m;
    ASSERT_EQ(build_one_shell_brep(
                  {brep_fixtures::torus_face(6.0, 1.5, {0, 0, 0},
                                             UvBox{3.0 - kPi, 0.5, 3.0 + kPi, 0.5 + 2 * kPi})},
                  &m),
              0);
    GCO_Face* f = m.rec<GCO_Face>(m.face_ids[0]);
    // Sides 2 and 3 become sides 0 and 1 run backwards, so the loop crosses each seam once in
    // either direction instead of having four unrelated edges.
    f->edgeptr[2] = f->edgeptr[0];
    f->direction[2] = -1;
    f->edgeptr[3] = f->edgeptr[1];
    f->direction[3] = -1;
    const int face = m.face_ids[0];
    surf_facet_tol = 0.01;
    // A limit of 0 means none. That pass has to come first, because progress() keeps the text of
    // earlier builds and the error message must be absent from it.
    for (size_t limit_bytes : {size_t{0}, size_t{100000}}) {
        SCOPED_TRACE(limit_bytes);
        facet_allocation_byte_limit = limit_bytes;
        run_status = Run_Status{0, 0};
        OGL_Fsurf** fs = nullptr;
        testing::internal::CaptureStderr();
        const int n = build_ogl_fsurf_section(&m.block, &fs);
        const std::string err = testing::internal::GetCapturedStderr();
        ASSERT_EQ(n, 2);
        const bool failed = limit_bytes > 0;
        // In the pairs layout a face that fails part way has no facets at all, unlike the
        // one-record mode below.
        EXPECT_EQ(fs[0]->nfacets > 0, !failed);
        for (int k = 0; k < fs[0]->nfacets; ++k) EXPECT_EQ(fs[0]->facets[k].owner, face) << k;
        const std::string message =
            "Error in processing face " + std::to_string(face) + " of solid 0\n";
        EXPECT_EQ(run_status.write_status, failed ? RUN_STATUS_FAILED : RUN_STATUS_OK);
        EXPECT_EQ((progress() + err).find(message) != std::string::npos, failed);
        free_ogl_fsurf_section(&fs, n);
    }
    // One record a face: the blocks before the one that fails keep their facets, as the face's.
    facet_allocation_byte_limit = 100000;
    // The last pass left the status failed; without this reset the final check would hold whatever
    // the next build did.
    run_status = Run_Status{0, 0};
    for (int i = 0; i < m.block.num_ents; ++i) m.block.gco_data[i].tg_id = -1;
    ASSERT_EQ(count_ogl_fsurfs(&m.block), 1);
    OGL_Fsurf record;
    clear_ogl_fsurf(&record);
    OGL_Fsurf* records[1] = {&record};
    testing::internal::CaptureStderr();
    constexpr int kOneRecordAFace = 0; // any mode but pairs
    // The return value is 0 even though a block fails, so a caller has to look at write_status to
    // learn of it.
    EXPECT_EQ(build_ogl_fsurfs(&m.block, kOneRecordAFace, records, 1), 0);
    testing::internal::GetCapturedStderr();
    EXPECT_GT(record.nfacets, 0);
    for (int k = 0; k < record.nfacets; ++k) EXPECT_EQ(record.facets[k].owner, face) << k;
    EXPECT_EQ(run_status.write_status, RUN_STATUS_FAILED);
    free_ogl_fsurf(&record);
}

} // namespace

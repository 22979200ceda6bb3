// The face facetting driver: the one-face brep a face is copied into, the
// coarse grid, and the tolerance an unset setting gets.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "gco/store/attributes.h"
#include "gco/store/gco_header.h"
#include "gco/store/topology_records.h"
#include "geometry/face_prep/facet_settings.h"
#include "geometry/facets/base_surface/base_surface_facets.h"
#include "geometry/facets/drivers/face_facet_driver.h"
#include "geometry/facets/facet_work.h"
#include "geometry/facets/solid_prep/brep_ogl_prep.h"
#include "geometry/facets/solid_prep/ogl_work_reload.h"
#include "geometry/facets/solid_prep/solid_facet_data.h"
#include "runtime/settings.h"
#include "tests/support/breps/brep_fixtures.h"
#include "tests/support/geometry/surface_kernel_fixtures.h"
#include "tests/support/store/store_allocations.h"

namespace {

const double kPi = std::acos(-1.0);

// A slot without a header adds nothing, so blocks with empty slots can be counted. Starting at
// from leaves out whatever lies before the extracted brep.
int count_type(const GCO_Block& b, int from, int type)
{
    int n = 0;
    for (int i = from; i < b.num_ents; ++i)
        n += b.gco_data[i].header && b.gco_data[i].header->entity_type == type;
    return n;
}

// The copy is laid out from its first free slot g as solid, face, surface, with the edges and
// vertices somewhere after g. Every index inside the copied records must be renumbered to the
// target block, which is what most of the checks look at.
TEST(FaceFacetDriver, ExtractedFaceIsAOneFaceOpenSolid)
{
    brep_fixtures::Brep_Model m;
    ASSERT_EQ(build_one_shell_brep(
                  {brep_fixtures::plane_face({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, UvBox{0, 0, 2, 1}),
                   brep_fixtures::cylinder_face(1.0, {0, 0, 0}, UvBox{0, 0, 1, 2})},
                  &m),
              0);
    // Slot 0 of the model is the solid. A layer number of its own lets the check below tell that
    // the copied solid takes its layer from there, while its he_id comes from the face.
    m.block.gco_data[0].header->layer_number = 9;
    GCO_Block t{};
    // something already in the target: the copy starts at its first free slot
    expand_gco_block(&t, 4);
    // Slots 0 and 1 count as used although they hold nothing, so the solid must land in slot 2,
    // the face in 3 and the surface in 4.
    t.num_ents = 2;
    // The second face is taken, so a copy that picked up the first face's plane would fail the
    // GCO_CYLINDER check.
    const int face = m.face_ids[1];
    int g = -1;
    ASSERT_EQ(extract_face_as_brep(&m.block, face, 0, &t, &g), 0);
    EXPECT_EQ(g, 2);
    const GCO_Data& s = t.gco_data[g];
    EXPECT_EQ(s.header->entity_type, GCO_OPEN_SOLID);
    EXPECT_EQ(s.header->usage, 'n');
    EXPECT_EQ(s.header->layer_number, 9);
    EXPECT_EQ(s.he_id, m.block.gco_data[face].he_id);
    EXPECT_EQ(static_cast<GCO_Brep*>(s.entity)->complet, 1);
    EXPECT_EQ(static_cast<GCO_Brep*>(s.entity)->faceid[0], g + 1);
    EXPECT_EQ(t.gco_data[g + 1].header->entity_type, GCO_FACE);
    EXPECT_EQ(t.gco_data[g + 2].header->entity_type, GCO_CYLINDER);
    const GCO_Face* f = static_cast<GCO_Face*>(t.gco_data[g + 1].entity);
    EXPECT_EQ(f->surfid, g + 2);
    EXPECT_EQ(f->solid, g);
    // four edges with their curves and four corner vertices, all in the copy
    EXPECT_EQ(count_type(t, g, GCO_EDGE), 4);
    EXPECT_EQ(count_type(t, g, GCO_VERTEX), 4);
    for (int k = 0; k < 4; ++k) {
        const GCO_Edge* e = static_cast<GCO_Edge*>(t.gco_data[f->edgeptr[k]].entity);
        // Edges must name the copied face, not the face number they had in the model, and their
        // vertex numbers must lead to vertices of the copy.
        EXPECT_EQ(e->faceid[0], g + 1);
        for (int v = 0; v < 2; ++v)
            EXPECT_EQ(t.gco_data[e->vertid[v]].header->entity_type, GCO_VERTEX) << k;
    }
    free_gco_block(&t);
}

TEST(FaceFacetDriver, SeamUsedTwiceIsOneEdgeWithSharedVertices)
{
    brep_fixtures::Brep_Model m;
    ASSERT_EQ(build_one_shell_brep(
                  {brep_fixtures::cylinder_face(1.0, {0, 0, 0}, UvBox{0, 0, 1, 2 * kPi})}, &m),
              0);
    // the v = 2 pi side becomes the v = 0 edge used backwards: a seam
    GCO_Face* sf = m.rec<GCO_Face>(m.face_ids[0]);
    // Side 2 now names the same edge as side 0, and the direction of -1 makes the face run along
    // it the other way, so the loop still closes.
    sf->edgeptr[2] = sf->edgeptr[0];
    sf->direction[2] = -1;
    GCO_Block t{};
    int g = -1;
    ASSERT_EQ(extract_face_as_brep(&m.block, m.face_ids[0], 0, &t, &g), 0);
    const GCO_Face* f = static_cast<GCO_Face*>(t.gco_data[g + 1].entity);
    EXPECT_EQ(f->edgeptr[0], f->edgeptr[2]);
    const GCO_Edge* seam = static_cast<GCO_Edge*>(t.gco_data[f->edgeptr[0]].entity);
    // Both uses of the seam belong to the same face, so the edge counts two faces and lists g + 1
    // twice.
    EXPECT_EQ(seam->nface, 2);
    EXPECT_EQ(seam->faceid[0], g + 1);
    EXPECT_EQ(seam->faceid[1], g + 1);
    // Four sides with one edge used twice leave three edges. The corners at v = 0 and v = 2 pi
    // fall together in pairs, so four corners become two vertices, and each circular edge starts
    // and ends at the same one.
    EXPECT_EQ(count_type(t, 0, GCO_EDGE), 3);
    EXPECT_EQ(count_type(t, 0, GCO_VERTEX), 2); // the seam's two ends, shared
    std::set<int> verts;
    // Side 2 is left out because it is the edge of side 0 again.
    for (int k : {0, 1, 3}) {
        const GCO_Edge* e = static_cast<GCO_Edge*>(t.gco_data[f->edgeptr[k]].entity);
        verts.insert(e->vertid[0]);
        verts.insert(e->vertid[1]);
    }
    EXPECT_EQ(verts.size(), 2u);
    free_gco_block(&t);
}

TEST(FaceFacetDriver, ExtractionRefusals)
{
    brep_fixtures::Brep_Model m;
    ASSERT_EQ(
        build_one_shell_brep(
            {brep_fixtures::plane_face({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, UvBox{0, 0, 1, 1})}, &m),
        0);
    const int face = m.face_ids[0];
    GCO_Face* f = m.rec<GCO_Face>(face);
    // Each case damages the shared model through spoil and must undo it in mend, or the cases
    // after it would fail for the wrong reason. An unlisted face gives -2, so it can be told from
    // a bad number, which gives -1.
    struct Case {
        const char* name;
        int face_id;
        std::function<void()> spoil, mend;
        int want;
    };
    // Saved before any case runs, because both edge cases overwrite this entry and restore it from
    // here.
    const int saved_edge = f->edgeptr[1];
    const Case cases[] = {
        {"not a face", 0, [] {}, [] {}, -1},
        {"outside the block", m.block.num_ents + 5, [] {}, [] {}, -1},
        {"unlisted", face, [&] { m.rec<GCO_Brep>(0)->faceid[0] = 999; },
         [&] { m.rec<GCO_Brep>(0)->faceid[0] = face; }, -2},
        {"edge outside the block", face, [&] { f->edgeptr[1] = 1 << 20; },
         [&] { f->edgeptr[1] = saved_edge; }, -1},
        {"vertex loop outside", face, [&] { f->edgeptr[1] = -(1 << 20); },
         [&] { f->edgeptr[1] = saved_edge; }, -1},
    };
    for (const Case& c : cases) {
        c.spoil();
        // A new target for each case keeps anything a refused extraction might have put there out
        // of the next one.
        GCO_Block t{};
        int g = 7;
        EXPECT_EQ(extract_face_as_brep(&m.block, c.face_id, 0, &t, &g), c.want) << c.name;
        free_gco_block(&t);
        c.mend();
    }
}

// An extraction that runs out of memory anywhere fails and leaves the target as it was: every
// record and header it made is freed (the sanitizer sees any left behind) and no slot is
// counted in. Faces with attributes, with plain edges and with a seam used twice.
TEST(FaceFacetDriver, MemoryRunningOutFailsTheExtractionAndLeavesTheTargetAsItWas)
{
    struct Case {
        const char* name;
        bool seam;
    } const cases[] = {{"cylinder strip with attributes", false}, {"seam face", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        brep_fixtures::Brep_Model m;
        if (c.seam) {
            ASSERT_EQ(
                build_one_shell_brep(
                    {brep_fixtures::cylinder_face(1.0, {0, 0, 0}, UvBox{0, 0, 1, 2 * kPi})}, &m),
                0);
            GCO_Face* sf = m.rec<GCO_Face>(m.face_ids[0]);
            sf->edgeptr[2] = sf->edgeptr[0];
            sf->direction[2] = -1;
        } else {
            ASSERT_EQ(build_one_shell_brep(
                          {brep_fixtures::cylinder_face(1.0, {0, 0, 0}, UvBox{0, 0, 1, 2})}, &m),
                      0);
            m.block.gco_data[m.face_ids[0]].attributes =
                create_attributes(1900, 1, 9, 'u', "NINE", 'i', 1, 9);
        }
        const int face = m.face_ids[0];
        auto extract = [&](GCO_Block* t) {
            int g = -1;
            return extract_face_as_brep(&m.block, face, 0, t, &g);
        };
        // A full run first counts the allocations an extraction makes. The loop below then grants
        // fewer, from none up to one short of that count, so each allocation gets its turn to
        // fail.
        const long used = quillon_test::store_allocations_made([&] {
            GCO_Block t{};
            ASSERT_EQ(extract(&t), 0);
            free_gco_block(&t);
        });
        // Guards against a count so small that the loop would test next to nothing.
        ASSERT_GT(used, 10);
        for (long k = 0; k < used; ++k) {
            SCOPED_TRACE(k);
            GCO_Block t{};
            // The slots are made before the limit applies, so setting up the target cannot be what
            // fails.
            expand_gco_block(&t, 4);
            t.num_ents = 2;
            // Output of the failing runs is swallowed. Googletest allows one stdout capture at a
            // time, so it has to be ended in each round before the next one starts.
            testing::internal::CaptureStdout();
            const int rc = quillon_test::with_store_allocations(k, [&] { return extract(&t); });
            testing::internal::GetCapturedStdout();
            EXPECT_NE(rc, 0);
            EXPECT_EQ(t.num_ents, 2);
            // The scan runs to max_ents and not to num_ents, because a record left behind would
            // sit in a slot beyond the count.
            for (int id = 2; id < t.max_ents; ++id) {
                EXPECT_EQ(t.gco_data[id].header, nullptr) << id;
                EXPECT_EQ(t.gco_data[id].entity, nullptr) << id;
            }
            free_gco_block(&t);
        }
    }
}

TEST(FaceFacetDriver, CoarseGridKeepsEndsAndMiddle)
{
    double u5[5] = {0, 1, 2, 3, 4}, v4[4] = {0, 1, 2, 3};
    Face_Ogl_Record r{};
    r.uvals = u5;
    r.nuvals = 5;
    r.vvals = v4;
    r.nvvals = 4;
    // The grid is thinned in place, so the results are read from u5 and v4 themselves. Five values
    // keep indices 0, 2 and 4. Four values stay as they are: every second one would be 0 and 2,
    // losing the end value 3.
    thin_coarse_face_grid(&r);
    ASSERT_EQ(r.nuvals, 3);
    EXPECT_EQ(u5[0], 0);
    EXPECT_EQ(u5[1], 2);
    EXPECT_EQ(u5[2], 4);
    EXPECT_EQ(r.nvvals, 4);
    EXPECT_EQ(v4[3], 3);
}

TEST(FaceFacetDriver, UnsetToleranceIsSettledFirstAndStays)
{
    // Both are globals that other tests read too, so they are put back at the end.
    const double tol = surf_facet_tol, uf = units_factor;
    surf_facet_tol = -1.0;
    units_factor = 25.4;
    brep_fixtures::Brep_Model m;
    ASSERT_EQ(
        build_one_shell_brep(
            {brep_fixtures::plane_face({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, UvBox{0, 0, 1, 1})}, &m),
        0);
    OGL_Fsurf out;
    // The refusal has to come before the tolerance is settled: a call that finds no face leaves
    // the setting at -1.
    EXPECT_EQ(create_face_ogl_facets(&m.block, 0, &out), -1); // the solid: no face
    EXPECT_EQ(surf_facet_tol, -1.0);
    testing::internal::CaptureStderr();
    create_face_ogl_facets(&m.block, m.face_ids[0], &out);
    testing::internal::GetCapturedStderr();
    // The default of 0.01 is divided by units_factor, which gives about 0.000394 here.
    EXPECT_DOUBLE_EQ(surf_facet_tol, 0.01 / 25.4);
    free_ogl_fsurf(&out);
    // A tolerance that is already set must come through a second call unchanged, even with
    // units_factor still at 25.4.
    surf_facet_tol = 0.5;
    testing::internal::CaptureStderr();
    create_face_ogl_facets(&m.block, m.face_ids[0], &out);
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(surf_facet_tol, 0.5);
    free_ogl_fsurf(&out);
    surf_facet_tol = tol;
    units_factor = uf;
}

} // namespace

namespace {

// A full torus face (tube angle a - pi .. a + pi, turn b .. b + 2 pi) closed
// by seams both ways: preparation splits it into several surface blocks.
void seamed_torus(brep_fixtures::Brep_Model* m, double a, double b)
{
    ASSERT_EQ(
        build_one_shell_brep({brep_fixtures::torus_face(6.0, 1.5, {0, 0, 0},
                                                        UvBox{a - kPi, b, a + kPi, b + 2 * kPi})},
                             m),
        0);
    GCO_Face* f = m->rec<GCO_Face>(m->face_ids[0]);
    f->edgeptr[2] = f->edgeptr[0];
    f->direction[2] = -1;
    f->edgeptr[3] = f->edgeptr[1];
    f->direction[3] = -1;
}

struct Block_Result {
    int surfid, status, nfacets;
};

// Each surface block of the prepared face facetted on its own, as the driver
// prepares it.
std::vector<Block_Result> blocks_one_by_one(GCO_Block* model, int face_id)
{
    std::vector<Block_Result> out;
    GCO_Block t{};
    t.block_mode = GCO_BLOCK_FACE_FACETS;
    int g = -1;
    Face_Ogl_Record* faces = nullptr;
    Solid_Edge_Ogl_Record* edges = nullptr;
    int nf = 0, ne = 0;
    // The steps build on each other: the copy, its preparation, the grid, then the work records.
    // The && chain stops at the first failure, before a later step could meet half-prepared data.
    if (extract_face_as_brep(model, face_id, 0, &t, &g) == 0 && prepare_brep_for_ogl(&t, g) == 0 &&
        init_face_fsurf_grid(&t, g) == 0 &&
        reinit_ogl_work_records(&t, g, &faces, &edges, &nf, &ne) == 0) {
        for (int i = 0; i < nf; ++i) {
            OGL_Fsurf local;
            clear_ogl_fsurf(&local);
            // Facetting gets its own copy of the record, so counts and pointers it changes do not
            // reach faces[i]. The copy is shallow: the arrays behind the pointers are shared.
            Face_Ogl_Record copy = faces[i];
            const int status = facet_face_surface(&t, &copy, i, edges, &local);
            out.push_back({faces[i].surfid, status, local.nfacets});
            free_ogl_fsurf(&local);
        }
        // The work records exist only if the whole chain succeeded, whereas the block is freed on
        // either path.
        free_ogl_work_records(faces, edges, nf, ne);
    }
    free_gco_block(&t);
    return out;
}

// A block in the middle of the face cannot get its work arrays under a byte
// limit the blocks around it stay below: the blocks before it keep their
// facets, the walk stops there (the blocks after it, which would succeed, are
// not facetted) and the call says the face is incomplete.
TEST(FaceFacetDriver, FailedMiddleBlockKeepsTheEarlierAndSkipsTheRest)
{
    // The destructor also runs when an ASSERT leaves the test early, so neither the tolerance nor
    // the byte limit can leak into later tests. A limit of 0 means none.
    struct Guard {
        double tol = surf_facet_tol, uf = units_factor;
        ~Guard()
        {
            surf_facet_tol = tol;
            units_factor = uf;
            facet_allocation_byte_limit = 0;
        }
    } guard;
    surf_facet_tol = 0.01;
    units_factor = 1.0;
    brep_fixtures::Brep_Model m;
    seamed_torus(&m, 3.0, 0.5);
    const int face = m.face_ids[0];
    std::vector<Block_Result> whole, limited;
    {
        surface_test::Log_Capture quiet;
        whole = blocks_one_by_one(&m.block, face);
        // Set after the unlimited run and left in force, so the driver's call further down meets
        // the same limit as the blocks taken one by one.
        facet_allocation_byte_limit = 100000;
        limited = blocks_one_by_one(&m.block, face);
    }
    // blocks 0 and 1 fit, block 2 does not, the later ones fit again
    ASSERT_EQ(limited.size(), 6u);
    ASSERT_EQ(whole.size(), 6u);
    // Confirms the setup before the driver is judged: under the limit just block 2 fails, and
    // without it every block yields facets. Facets missing from blocks 3 to 5 can then be put down
    // to the driver stopping.
    for (int i = 0; i < 6; ++i) {
        ASSERT_EQ(limited[i].status, i == 2 ? -1 : 0) << i;
        ASSERT_EQ(whole[i].status, 0) << i;
        ASSERT_GT(whole[i].nfacets, 0) << i;
    }
    OGL_Fsurf out;
    {
        surface_test::Log_Capture log;
        EXPECT_EQ(create_face_ogl_facets(&m.block, face, &out), FACE_FACETS_INCOMPLETE);
        // Blocks 3 to 5 would succeed on their own, so a driver that carried on past the failure
        // would give a larger sum.
        EXPECT_EQ(out.nfacets, limited[0].nfacets + limited[1].nfacets);
        const std::string text = log.text();
        // The surface number comes from the helper's own copy. It matches the driver's because
        // both extract the same face into an empty block.
        EXPECT_TRUE(log.has("Error in creation of OGL facetted definition of face " +
                            std::to_string(face) + " surface block " +
                            std::to_string(limited[2].surfid) + "\n"))
            << text;
        // First and last occurrence being the same means that one block is reported, not one
        // message for each block skipped.
        EXPECT_EQ(text.find(" surface block "), text.rfind(" surface block ")) << text;
    }
    free_ogl_fsurf(&out);
    // without the limit every block is facetted
    facet_allocation_byte_limit = 0;
    int all = 0;
    for (const Block_Result& r : whole) all += r.nfacets;
    ASSERT_EQ(create_face_ogl_facets(&m.block, face, &out), 0);
    // The total must equal the sum over the single blocks, so no block is dropped or added twice
    // when the driver joins them.
    EXPECT_EQ(out.nfacets, all);
    free_ogl_fsurf(&out);
}

} // namespace

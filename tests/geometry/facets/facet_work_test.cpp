// Facetted surfaces appended and grown, and the faceting's work arrays.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "gco/store/memory/store_memory.h"
#include "geometry/facets/facet_work.h"
#include "tests/support/geometry/surface_kernel_fixtures.h"

namespace {

// A record of n points (x = base + i) and one triangle per three points, each triangle's loop
// holding points 0, 1, 2 of its three and vertex normals.
OGL_Fsurf fsurf_of(int n, double base)
{
    OGL_Fsurf f{};
    // Capacity equals the count, so the record starts full and the first point added to it forces
    // a reallocation.
    f.npts = f.point_capacity = n;
    f.points = static_cast<double*>(std::malloc(sizeof(double) * 3 * n));
    f.uv = static_cast<double*>(std::malloc(sizeof(double) * 2 * n));
    for (int i = 0; i < n; ++i) {
        f.points[3 * i] = base + i;
        f.points[3 * i + 1] = f.points[3 * i + 2] = 0.0;
        f.uv[2 * i] = base + i;
        f.uv[2 * i + 1] = -1.0;
    }
    // Integer division drops the rest: 4 points give one facet and leave the last point unused, 2
    // points give no facet at all.
    f.nfacets = f.facet_capacity = n / 3;
    f.facets = static_cast<OGL_Facet*>(std::calloc(f.nfacets, sizeof(OGL_Facet)));
    for (int k = 0; k < f.nfacets; ++k) {
        OGL_Facet& t = f.facets[k];
        t.nloops = 1;
        // Each facet owns its own loops block, a count followed by that many point indices. For k
        // = 1 it holds 3, 3, 4, 5.
        t.loops = static_cast<int32_t*>(std::malloc(4 * sizeof(int32_t)));
        t.loops[0] = 3;
        for (int j = 0; j < 3; ++j) t.loops[1 + j] = 3 * k + j;
        t.owner = 7;
        t.vertex_normals = static_cast<double*>(std::calloc(9, sizeof(double)));
    }
    return f;
}

// Puts both allocation hooks back when the scope ends, also when a failed ASSERT returns early.
// They are global, so a limit left behind would make later tests fail. A limit of 0 means none,
// and -1 switches the forced failures off.
struct Limit_Guard {
    ~Limit_Guard()
    {
        facet_allocation_byte_limit = 0;
        gco_fail_allocations_after(-1);
    }
};

} // namespace

TEST(FacetWork, AppendRaisesTheIndicesOfEachSourceByThePointsBeforeIt)
{
    OGL_Fsurf target{}, a = fsurf_of(4, 0.0), b = fsurf_of(3, 100.0);
    clear_ogl_fsurf(&target);
    ASSERT_EQ(add_facets_to_fsurf(&a, &target), 0);
    ASSERT_EQ(add_facets_to_fsurf(&b, &target), 0);
    EXPECT_EQ(target.npts, 7);
    EXPECT_EQ(target.nfacets, 2);
    EXPECT_GE(target.point_capacity, 7);
    // The source a has 4 points but only one triangle of 3. The shift therefore has to come from
    // the point count, not from the indices in use.
    EXPECT_EQ(target.points[3 * 4], 100.0); // b's first point behind a's four
    EXPECT_EQ(target.uv[2 * 6], 102.0);
    const int32_t* loop = target.facets[1].loops;
    // The leading count is not an index and stays 3, while the indices 0, 1, 2 become 4, 5, 6.
    EXPECT_EQ(loop[0], 3);
    EXPECT_EQ(loop[1], 4);
    EXPECT_EQ(loop[3], 6);
    EXPECT_EQ(target.facets[1].owner, 7);
    // the loops changed owner: the sources no longer hold them
    EXPECT_EQ(b.facets[0].loops, nullptr);
    EXPECT_EQ(b.facets[0].vertex_normals, nullptr);
    // The sources still own their point, (u,v) and facet arrays. The moved pointers are null by
    // now, so freeing source and target does not release a loop twice.
    free_ogl_fsurf(&a);
    free_ogl_fsurf(&b);
    free_ogl_fsurf(&target);
}

TEST(FacetWork, SourceWithoutFacetsAddsNothing)
{
    OGL_Fsurf target = fsurf_of(3, 0.0), empty = fsurf_of(2, 50.0); // 2 points: no triangle
    ASSERT_EQ(empty.nfacets, 0);
    ASSERT_EQ(add_facets_to_fsurf(&empty, &target), 0);
    // The two points of the source are not taken over either, since no facet would refer to them.
    EXPECT_EQ(target.npts, 3);
    EXPECT_EQ(target.nfacets, 1);
    free_ogl_fsurf(&empty);
    free_ogl_fsurf(&target);
}

TEST(FacetWork, FailedGrowthKeepsArraysAndCapacities)
{
    Limit_Guard guard;
    surface_test::Log_Capture log;
    OGL_Fsurf f = fsurf_of(3, 0.0);
    // the points array may grow, the (u,v) pairs may not: the capacity stays with the old arrays
    gco_fail_allocations_after(1);
    // One allocation succeeds and the next fails. The capacity may rise only when both arrays have
    // grown, otherwise a later append would write past the end of the (u,v) pairs.
    EXPECT_EQ(grow_ogl_fsurf(&f, 10, 0), -1);
    gco_fail_allocations_after(-1);
    EXPECT_EQ(f.point_capacity, 3);
    EXPECT_NE(f.uv, nullptr);
    EXPECT_EQ(f.uv[2 * 2], 2.0);
    EXPECT_TRUE(log.has("Memory allocation error - cannot allocate additional memory"
                        " for ogl facetted surface points update\n"));
    // an append that cannot grow leaves both records as they were
    OGL_Fsurf source = fsurf_of(3, 9.0);
    gco_fail_allocations_after(0);
    // The target is full at 3 points, so the append has to grow and its first allocation fails.
    // Loops may change owner only after growth has succeeded, so the source still holds its own
    // here.
    EXPECT_EQ(add_facets_to_fsurf(&source, &f), -1);
    gco_fail_allocations_after(-1);
    EXPECT_EQ(f.npts, 3);
    EXPECT_NE(source.facets[0].loops, nullptr);
    free_ogl_fsurf(&source);
    free_ogl_fsurf(&f);
}

TEST(FacetWork, ClearedRecordFreesNothing)
{
    OGL_Fsurf f;
    // Fills the record with garbage, pointers included, so clearing has to set the fields without
    // reading or freeing what they held.
    std::memset(&f, 0x5a, sizeof f);
    clear_ogl_fsurf(&f);
    free_ogl_fsurf(&f);
    EXPECT_EQ(f.npts, 0);
    EXPECT_EQ(f.point_capacity, 0);
    EXPECT_EQ(f.facets, nullptr);
}

TEST(FacetWork, WorkArraysFallBackToEightyThenSixtyFourPercent)
{
    Limit_Guard guard;
    struct Case {
        size_t limit;      // largest block the machine gives
        int rc, points;    // result and the point capacity had
        int reduced_pairs; // "Continuing with reduced points allocation" lines
    };
    // 1000 points of 24 bytes: 24000, then 19200, then 15360 bytes
    const Case cases[] = {
        {0, 0, 1000, 0}, {19200, 0, 800, 1}, {15360, 0, 640, 2}, {15359, -1, 0, 2}};
    for (const Case& c : cases) {
        surface_test::Log_Capture log;
        facet_allocation_byte_limit = c.limit;
        Fsurf_Work_Arrays w{};
        EXPECT_EQ(alloc_fsurf_work_arrays(&w, 1000, 10, 40), c.rc) << c.limit;
        EXPECT_EQ(w.point_capacity, c.points) << c.limit;
        EXPECT_EQ(w.npts, 0);
        EXPECT_EQ(w.growth_step, 40);
        const std::string t = log.text();
        // Counts the two-line message as a unit. Stepping one character past each match keeps the
        // search from finding the same one again.
        size_t pairs = 0;
        for (size_t at = 0; (at = t.find("Failure to allocate memory for points array\n"
                                         "Continuing with reduced points allocation",
                                         at)) != std::string::npos;
             ++at)
            ++pairs;
        EXPECT_EQ(pairs, static_cast<size_t>(c.reduced_pairs)) << c.limit;
        // At 15359 bytes even the 640 points are one byte too large, so both reductions are logged
        // before the terminating line.
        EXPECT_EQ(log.has("Memory unavailable for reduced number - terminating\n"), c.rc != 0);
        if (c.rc == 0) {
            // The facet capacity shrinks along with the points: 10 for 1000, 8 for 800 and 6 for
            // 640.
            EXPECT_EQ(w.facet_capacity, c.points / 100);
        }
        free_fsurf_work_arrays(&w);
    }
}

TEST(FacetWork, BoundaryPointsGrowByTheStepOrTheRequest)
{
    Limit_Guard guard;
    struct Case {
        int npts, capacity, step, more, expected;
    };
    // short: max(count, capacity) + step (+ more when it is at least the step)
    const Case cases[] = {
        {10, 10, 8, 3, 18}, {10, 10, 8, 8, 26}, {10, 20, 8, 5, 20}, {5, 10, 4, 6, 20}};
    // Traced: 10 + 3 exceeds 10, giving 10 + 8 = 18; with 8 more it is 10 + 8 + 8 = 26; 10 + 5
    // fits in 20, which stays; 5 + 6 exceeds 10, giving 10 + 4 + 6 = 20.
    for (const Case& c : cases) {
        Fsurf_Work_Arrays w{};
        ASSERT_EQ(alloc_fsurf_work_arrays(&w, c.capacity, 1, c.step), 0);
        w.npts = c.npts;
        EXPECT_EQ(grow_boundary_points(&w, c.more), 0);
        EXPECT_EQ(w.point_capacity, c.expected) << c.npts << " " << c.more;
        free_fsurf_work_arrays(&w);
    }
    surface_test::Log_Capture log;
    Fsurf_Work_Arrays w{};
    ASSERT_EQ(alloc_fsurf_work_arrays(&w, 4, 1, 4), 0);
    // Marks the array as full, so that a single further point needs an allocation.
    w.npts = 4;
    gco_fail_allocations_after(0);
    EXPECT_EQ(grow_boundary_points(&w, 1), -1);
    gco_fail_allocations_after(-1);
    EXPECT_EQ(w.point_capacity, 4);
    EXPECT_TRUE(log.has("Memory allocation error - cannot allocate additional memory"
                        " for points creation\n"));
    free_fsurf_work_arrays(&w);
}

TEST(FacetWork, ReleaseFreesGridOnlyWithItsFlagAndPassesTheStatusOn)
{
    Face_Ogl_Record f{};
    f.nuvals = f.nvvals = 2;
    f.uvals = static_cast<double*>(std::calloc(2, sizeof(double)));
    f.vvals = static_cast<double*>(std::calloc(2, sizeof(double)));
    // The entries without an initializer are null, so the release meets null entries between and
    // after the allocated ones.
    void* buffers[FACE_FACET_BUFFERS] = {std::malloc(8), nullptr, std::malloc(16)};
    EXPECT_EQ(release_face_facet_buffers(-2, 0, &f, buffers), -2);
    EXPECT_EQ(buffers[0], nullptr);
    EXPECT_EQ(f.nuvals, 2); // the grid stays without the flag
    // The second call gets the same array again, which works because the first one set the
    // released entries to null.
    EXPECT_EQ(release_face_facet_buffers(0, 1, &f, buffers), 0);
    EXPECT_EQ(f.uvals, nullptr);
    EXPECT_EQ(f.nvvals, 0);
    // Null records with zero counts have to be accepted; the check is that the call returns.
    free_ogl_work_records(nullptr, nullptr, 0, 0);
}

// Degenerate edges closing the domains of faces on surfaces with a pole.
#include "geometry/face_split/degenerate_edges.h"

#include <gtest/gtest.h>

#include "tests/support/fixer/core2_fixtures.h"

using namespace core2_test;

namespace {

// A face of the given domains whose entries carry the given (u,v) segments;
// entry ids 1, 2, ... (or a vertex loop for a negative id).
struct Uv_Face {
    GCO_Face* f;
    Uv_Face(const std::vector<int>& nedges, const std::vector<std::vector<double>>& segs,
            std::vector<int> ids = {})
    {
        if (ids.empty())
            for (size_t k = 0; k < segs.size(); ++k) ids.push_back(static_cast<int>(k) + 1);
        f = make_face(9, nedges, ids);
        for (size_t k = 0; k < segs.size(); ++k)
            f->edgecurve[k] = uv_line(segs[k][0], segs[k][1], segs[k][2], segs[k][3]);
    }
    ~Uv_Face() { free_face(&f); }
    int total() const
    {
        int n = 0;
        for (int d = 0; d < f->ndom; ++d) n += f->nedges[d];
        return n;
    }
    // Start and end of an entry's curve.
    std::vector<double> seg(int k) const
    {
        const GCO_Pcurve* c = f->edgecurve[k];
        const int n = c->npoints - 1;
        return {c->points[0] + c->origin.x, c->points[1] + c->origin.y,
                c->points[4 * n] + c->origin.x, c->points[4 * n + 1] + c->origin.y};
    }
};

const UvBox kUnitBox{0, 0, 1, 1};

} // namespace

TEST(InsertDegenerateUEdges, NothingToWalk)
{
    int added = -1;
    Uv_Face none({}, {});
    EXPECT_EQ(insert_degenerate_u_edges(none.f, kUnitBox, 3, 1, &added), 0);
    EXPECT_EQ(added, 0);
    Uv_Face loops({1, 1}, {{0, 1, 0, 0}, {1, 0, 1, 1}}, {-5, -6});
    EXPECT_EQ(insert_degenerate_u_edges(loops.f, kUnitBox, 3, 1, &added), 0);
    EXPECT_EQ(added, 0);
    EXPECT_EQ(loops.total(), 2);
}

TEST(InsertDegenerateUEdges, JunctionOnePeriodAboveOrBelowOnAClosedSurface)
{
    // Closed in v with period 1. A runs into umin at v = 0.3; B leaves it one
    // period above (nothing: the edge along umin would have no length) or one
    // period below (an edge over the whole period, running towards -v).
    struct Case {
        double D;
        int added, total;
    } cases[] = {{1.3, 0, 2}, {-0.7, 1, 3}};
    for (const Case& c : cases) {
        // B's end meets A's start one period away: the seam.
        Uv_Face face({2}, {{0.5, 0.3, 0, 0.3}, {0, c.D, 0.5, c.D}});
        int added = -1;
        ASSERT_EQ(insert_degenerate_u_edges(face.f, kUnitBox, 1, 1, &added), 0) << c.D;
        EXPECT_EQ(added, c.added);
        ASSERT_EQ(face.total(), c.total);
        if (c.total == 3) {
            EXPECT_EQ(face.f->edgeptr[1], 0);
            EXPECT_EQ(face.f->direction[1], 1);
            EXPECT_EQ(face.f->nedges[0], 3);
            EXPECT_EQ(face.seg(1), (std::vector<double>{0, 0.3, 0, -0.7}));
        }
    }
}

TEST(InsertDegenerateUEdges, LuneOnASphereGetsAnEdgeAtEachPole)
{
    // Two meridians from pole to pole: an edge along umax between the first's
    // end and the second's start (towards +v), one along umin closing the loop
    // (towards -v), inserted in one pass.
    const double h = 0.5 * kPi;
    const UvBox box{-h, 0, h, 2 * kPi};
    Uv_Face face({2}, {{-h, 1, h, 1}, {h, 2, -h, 2}});
    int added = -1;
    ASSERT_EQ(insert_degenerate_u_edges(face.f, box, 3, 1, &added), 0);
    EXPECT_EQ(added, 2);
    ASSERT_EQ(face.total(), 4);
    EXPECT_EQ(std::vector<int>(face.f->edgeptr, face.f->edgeptr + 4),
              (std::vector<int>{0, 1, 0, 2}));
    EXPECT_EQ(face.seg(0), (std::vector<double>{-h, 2, -h, 1}));
    EXPECT_EQ(face.seg(2), (std::vector<double>{h, 1, h, 2}));
}

TEST(InsertDegenerateUEdges, OneEdgePerSideAPassAndTenPassesAtMost)
{
    // A comb along umin of n teeth: each junction wants a low-side edge, one
    // per pass is inserted; with twelve, ten passes insert ten, without error.
    for (int teeth : {2, 12}) {
        std::vector<std::vector<double>> segs;
        for (int j = 0; j < teeth; ++j) {
            const double v = 0.05 + 0.07 * j;
            segs.push_back({0.5, v, 0, v});
            segs.push_back({0, v + 0.03, 0.5, j + 1 < teeth ? v + 0.07 : 0.05});
        }
        Uv_Face face({2 * teeth}, segs);
        int added = -1;
        ASSERT_EQ(insert_degenerate_u_edges(face.f, kUnitBox, 1, 0, &added), 0) << teeth;
        EXPECT_EQ(added, 1);
        EXPECT_EQ(face.total(), 2 * teeth + std::min(teeth, 10)) << teeth;
    }
}

TEST(InsertDegenerateUEdges, EndsNextToTheSideAreSnappedOntoIt)
{
    // u range 1 (m = 1e-4). 5e-5 from umin: both ends onto it, no gap.
    {
        Uv_Face face({3}, {{0.5, 0.2, 5e-5, 0.2}, {5e-5, 0.2, 0.5, 0.3}, {0.5, 0.3, 0.5, 0.2}});
        int added = -1;
        ASSERT_EQ(insert_degenerate_u_edges(face.f, kUnitBox, 1, 0, &added), 0);
        EXPECT_EQ(face.seg(0)[2], 0.0);
        EXPECT_EQ(face.seg(1)[0], 0.0);
        EXPECT_EQ(added, 0);
    }
    // 2e-4 with no v gap: left alone.
    {
        Uv_Face face({3}, {{0.5, 0.2, 2e-4, 0.2}, {2e-4, 0.2, 0.9, 0.3}, {0.9, 0.3, 0.5, 0.2}});
        int added = -1;
        ASSERT_EQ(insert_degenerate_u_edges(face.f, kUnitBox, 1, 0, &added), 0);
        EXPECT_EQ(face.seg(0)[2], 2e-4);
        EXPECT_EQ(face.seg(1)[0], 2e-4);
    }
    // 2e-4 with a v gap of 0.05 next to a wide curve (S = 1 % of 0.8998):
    // both snapped, and the gap closed along umin.
    {
        Uv_Face face({3}, {{0.5, 0.2, 2e-4, 0.2}, {2e-4, 0.25, 0.9, 0.3}, {0.9, 0.3, 0.5, 0.2}});
        int added = -1;
        ASSERT_EQ(insert_degenerate_u_edges(face.f, kUnitBox, 1, 0, &added), 0);
        EXPECT_EQ(face.seg(0)[2], 0.0);
        EXPECT_EQ(face.seg(2)[0], 0.0);
        EXPECT_EQ(added, 1);
        EXPECT_EQ(face.seg(1), (std::vector<double>{0, 0.2, 0, 0.25}));
    }
}

TEST(InsertDegenerateUEdges, WorkingEndsPulledTogetherNextToTheSide)
{
    // A ends 0.05 short of umin (beyond m, within the wide extent R = 0.1)
    // while B leaves from umin 0.5 higher: the ends count as meeting on umin
    // and an edge along it closes the gap; A's end itself is not moved.
    Uv_Face face({3}, {{0.5, 0.2, 0.05, 0.2}, {0, 0.7, 0.5, 0.7}, {0.5, 0.7, 0.5, 0.2}});
    int added = -1;
    ASSERT_EQ(insert_degenerate_u_edges(face.f, kUnitBox, 1, 0, &added), 0);
    EXPECT_EQ(added, 1);
    ASSERT_EQ(face.total(), 4);
    EXPECT_EQ(face.seg(1), (std::vector<double>{0, 0.2, 0, 0.7}));
    EXPECT_EQ(face.seg(0)[2], 0.05);
}

TEST(InsertDegenerateEdges, VFormFailsOnAGapTheUFormTolerates)
{
    // The u form: a seam junction whose ends lie 5e-4 apart in u (within 10 m)
    // with a v gap of one period is the seam. The same shape with u and v
    // exchanged fails in the v form, with its warning.
    Uv_Face uf({2}, {{0.3, 0.2, 0.5, 0.0}, {0.5005, 1.0, 0.3, 0.2}});
    int added = -1;
    EXPECT_EQ(insert_degenerate_u_edges(uf.f, kUnitBox, 1, 1, &added), 0);
    EXPECT_EQ(uf.total(), 2);
    Uv_Face vf({2}, {{0.2, 0.3, 0.0, 0.5}, {1.0, 0.5005, 0.2, 0.3}});
    Log_Capture log;
    EXPECT_EQ(insert_degenerate_v_edges(vf.f, kUnitBox, 1, 1, &added), -1);
    EXPECT_TRUE(log.has("Unable to process surface domain for surface id 9"));
}

TEST(InsertDegenerateVEdges, EdgesAlongTheVSidesRunTheOtherWay)
{
    // The lune with u and v exchanged: vmax's edge towards -u, vmin's towards +u.
    const double h = 0.5 * kPi;
    const UvBox box{0, -h, 2 * kPi, h};
    Uv_Face face({2}, {{1, -h, 1, h}, {2, h, 2, -h}});
    int added = -1;
    ASSERT_EQ(insert_degenerate_v_edges(face.f, box, 3, 1, &added), 0);
    EXPECT_EQ(added, 2);
    ASSERT_EQ(face.total(), 4);
    // vmax: from (1, h) to E'' = 2 - 2 pi (2 is not below 1).
    EXPECT_EQ(face.seg(2), (std::vector<double>{1, h, 2 - 2 * kPi, h}));
    // vmin: from (2, -h) to E' = 1 + 2 pi.
    EXPECT_EQ(face.seg(0), (std::vector<double>{2, -h, 1 + 2 * kPi, -h}));
}

TEST(InsertDegenerateDomainEdges, GrowsTheDomainsThatHoldTheIndices)
{
    Uv_Face face({2, 3}, {{0, 0, 1, 0}, {1, 0, 0, 0}, {0, 1, 1, 1}, {1, 1, 1, 2}, {1, 2, 0, 1}});
    const double lo[4] = {0, 0, 0, 1}, hi[4] = {1, 2, 1, 3};
    ASSERT_EQ(insert_degenerate_domain_edges(face.f, 1, 1, 1, 3, lo, hi), 0);
    EXPECT_EQ(face.f->nedges[0], 3);
    EXPECT_EQ(face.f->nedges[1], 4);
    EXPECT_EQ(std::vector<int>(face.f->edgeptr, face.f->edgeptr + 7),
              (std::vector<int>{1, 0, 2, 3, 0, 4, 5}));
    EXPECT_EQ(face.seg(4), (std::vector<double>{1, 2, 1, 3}));
}

// Faces split at the knots that bound a stretch where a psurface side collapses to a point.
#include "geometry/face_split/degenerate_face_split.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "gco/attributes/transform_attributes.h"
#include "gco/store/attributes.h"
#include "geometry/face_split/degenerate_brep.h"
#include "geometry/surfaces/surface_eval.h"
#include "tests/geometry/face_split/face_split_fixtures.h"

using namespace split_test;

namespace {

struct Degenerate_Split_On {
    Degenerate_Split_On() { degenerate_split_active = 1; }
    ~Degenerate_Split_On() { degenerate_split_active = 0; }
};

// Two columns over u 0 .. 1 and five rows over v 0 .. 4 (four v spans, degree 1): column 1 is
// (1, v, 0); column 0 is (0, y_r, 0), so equal neighbours in y collapse the side over a span.
GCO_Psurface* four_spans(const std::vector<double>& y)
{
    return make_net(1, 1, {0, 1}, {0, 1, 2, 3, 4}, [&](int i, int j) {
        return std::vector<double>{double(j), j == 1 ? double(i) : y[i], 0};
    });
}

struct Pole_Face {
    Model m;
    int ps, face;
    explicit Pole_Face(GCO_Psurface* surface, double vtop = 4)
    {
        ps = m.add(GCO_PSURFACE, surface);
        Face_Builder fb{m, ps};
        face = fb.face({{{0, 0}, {1, 0}, {1, vtop}, {0, vtop}}});
        m.link();
        m.solid({face});
    }
};

struct Passes {
    int capacity = 0, count = 0;
    int* list = nullptr;
    ~Passes() { std::free(list); }
};

// The v range of the face's surface in the old one's parameters: its points at u = 1 lie at
// (1, v_old, 0).
std::pair<double, double> old_v_range(Model& m, int face)
{
    const int s = m.rec<GCO_Face>(face)->surfid;
    UvBox b{};
    surface_uv_box(m.slots(), s, &b);
    const double uv[4] = {1, b.vmin, 1, b.vmax};
    double P[6];
    EXPECT_EQ(eval_surface_pts(m.slots(), s, 2, uv, P), 0);
    return {P[1], P[4]};
}

} // namespace

TEST(SplitFaceDegenerateV, SplitAtTheKnotsAroundTheCollapsedSpan)
{
    struct Case {
        std::vector<double> y;                         // column 0
        std::vector<std::pair<double, double>> pieces; // v ranges of the faces, face first
    } cases[] = {
        {{0, 0, 1, 2, 3}, {{0, 1}, {1, 4}}},         // span 0: at t1
        {{0, 1, 2, 3, 3}, {{0, 3}, {3, 4}}},         // span 3: at t3
        {{0, 1, 1, 2, 3}, {{0, 1}, {1, 2}, {2, 4}}}, // span 1: at t1, then t2 (old parameters)
        {{0, 0, 0, 0, 0}, {{0, 4}}},                 // a pole along the whole side: not split
    };
    for (const Case& k : cases) {
        Pole_Face p(four_spans(k.y));
        Degenerate_Split_On on;
        Passes l;
        ASSERT_EQ(split_face_degenerate_v(&p.m.b, p.face, 1e-3, &l.capacity, &l.count, &l.list), 0)
            << k.y[1];
        ASSERT_EQ(l.count + 1, (int)k.pieces.size()) << k.y[1];
        std::vector<std::pair<double, double>> got{old_v_range(p.m, p.face)};
        for (int i = 0; i < l.count; ++i) got.push_back(old_v_range(p.m, l.list[i]));
        std::sort(got.begin(), got.end());
        for (size_t i = 0; i < got.size(); ++i) {
            EXPECT_NEAR(got[i].first, k.pieces[i].first, 1e-12) << k.y[1] << " piece " << i;
            EXPECT_NEAR(got[i].second, k.pieces[i].second, 1e-12) << k.y[1] << " piece " << i;
        }
    }
}

TEST(SplitFaceDegenerateV, OneSpanIsNotLookedAtAndOtherSurfacesFail)
{
    // A cubic single span in v whose first column collapses over its first two points.
    GCO_Psurface* one = make_net(1, 3, {0, 1}, {0, 0, 0, 1, 1, 1}, [](int i, int j) {
        return std::vector<double>{double(j), j == 1 || i > 1 ? double(i) : 0.0, 0};
    });
    Pole_Face p(one, 1);
    Passes l;
    EXPECT_EQ(split_face_degenerate_v(&p.m.b, p.face, 1e-3, &l.capacity, &l.count, &l.list), 0);
    EXPECT_EQ(l.count, 0);
    EXPECT_EQ(l.list, nullptr);
    Model m;
    const int plane = m.add(GCO_PLANE, plane_xy());
    const int face = m.face(plane, {0}, {});
    EXPECT_EQ(split_face_degenerate_v(&m.b, face, 1e-3, &l.capacity, &l.count, &l.list), -1);
    EXPECT_EQ(split_face_degenerate_u(&m.b, face, 1e-3, &l.capacity, &l.count, &l.list), -1);
}

TEST(SplitFaceDegenerateU, RowsCollapsingOverAUSpanSplitAtUKnotsThenTheVPassFollows)
{
    // The transpose of the span-1 case: row 0 collapses over u span 1. The u pass splits at
    // t1; what follows a u split is the v pass, so the high piece, whose first u span is now
    // the collapsed one, is not split by the u pass again.
    const std::vector<double> x = {0, 1, 1, 2, 3};
    Model m;
    const int ps = m.add(GCO_PSURFACE, make_net(1, 1, {0, 1, 2, 3, 4}, {0, 1}, [&](int i, int j) {
                             return std::vector<double>{i == 1 ? double(j) : x[j], double(i), 0};
                         }));
    Face_Builder fb{m, ps};
    const int face = fb.face({{{0, 0}, {4, 0}, {4, 1}, {0, 1}}});
    m.link();
    Degenerate_Split_On on;
    Passes l;
    ASSERT_EQ(split_face_degenerate_u(&m.b, face, 1e-3, &l.capacity, &l.count, &l.list), 0);
    ASSERT_EQ(l.count, 1);
    UvBox low{}, high{};
    surface_uv_box(m.slots(), m.rec<GCO_Face>(face)->surfid, &low);
    surface_uv_box(m.slots(), m.rec<GCO_Face>(l.list[0])->surfid, &high);
    EXPECT_NEAR(low.umax, 1.0, 1e-12);
    EXPECT_NEAR(high.umax, 3.0, 1e-12);
}

TEST(SplitFaceDegenerateV, TheBlockGrowsBeyondTheEstimate)
{
    // The first edge (the bottom, v = 0) stays away from v = 1: the estimate is 0, yet the
    // split needs eight slots (a cut, a face, two surfaces, a split line), taken as it goes.
    Pole_Face p(four_spans({0, 0, 1, 2, 3}));
    tighten(p.m);
    EXPECT_EQ(estimate_split_slot_count(&p.m.b, p.face, 2, 1.0), 0);
    EXPECT_EQ(estimate_split_slot_count(&p.m.b, p.face, 1, 0.5), 10); // crossed once, plus one
    const int max_before = p.m.b.max_ents, used = p.m.b.num_ents;
    Degenerate_Split_On on;
    Passes l;
    ASSERT_EQ(split_face_degenerate_v(&p.m.b, p.face, 1e-3, &l.capacity, &l.count, &l.list), 0);
    EXPECT_EQ(l.count, 1);
    EXPECT_GT(p.m.b.max_ents, max_before);
    EXPECT_EQ(p.m.b.num_ents, used + 8);
}

TEST(SplitFaceDegenerateV, TheLastSplitAttemptIsTheAnswer)
{
    // Collapsed over spans 1 and 3; the face reaches v = 2.5 only, so the span-3 split at
    // v = 3 finds nothing to do. The span-1 split fails (a loop lies outside the face's outer
    // one, on the high side); the later attempt's 0 is the pass's answer.
    GCO_Psurface* s = four_spans({0, 1, 1, 2, 2});
    Model m;
    const int ps = m.add(GCO_PSURFACE, s);
    Face_Builder fb{m, ps};
    const int face = fb.face(
        {{{0, 0}, {0.5, 0}, {0.5, 2.5}, {0, 2.5}}, {{0.7, 2}, {0.7, 2.2}, {0.8, 2.2}, {0.8, 2}}});
    m.link();
    Degenerate_Split_On on;
    Passes l;
    Log_Capture log;
    EXPECT_EQ(split_face_degenerate_v(&m.b, face, 1e-3, &l.capacity, &l.count, &l.list), 0);
    EXPECT_EQ(l.count, 0);
    EXPECT_EQ(m.rec<GCO_Face>(face)->surfid, ps);
}

TEST(FixPartialDegeneracy, AFaceMarkedPartlyDegenerateIsSplitAndItsMarkDropped)
{
    Pole_Face p(four_spans({0, 1, 1, 2, 3}));
    GCO_Attributes* a =
        create_attributes(1900, 1, GCO_ATTR_PDEGEN_CODE, 'u', "PDEGEN", 'i', 1, GCO_PDEGEN_PARTIAL);
    add_attribute_record(p.m.slots(), p.ps, a);
    free_attributes(&a);
    int failures = 0;
    Log_Capture log;
    fix_partial_degeneracy(&p.m.b, &failures);
    EXPECT_EQ(failures, 0);
    EXPECT_TRUE(log.has("Surface edge partial degeneracy fixed for Face id " +
                        std::to_string(p.face) + "\n"));
    const GCO_Brep* b = p.m.rec<GCO_Brep>(0);
    ASSERT_EQ(b->nfaces[0], 3);
    for (int k = 0; k < 3; ++k) {
        const GCO_Face* f = p.m.rec<GCO_Face>(b->faceid[k]);
        int row = -1;
        EXPECT_NE(find_attribute(p.m.slots(), f->surfid, GCO_ATTR_PDEGEN_CODE, &row), 0);
    }
    EXPECT_EQ(degenerate_split_active, 0);
}

TEST(SplitFacesAtDegenerateSurface, ThePiecesJoinTheShellOfTheirSolidWhereverItLies)
{
    // The solid in a slot of its own (not 0): the pieces, left without a solid by the split,
    // are given the face's one and appended to its shell.
    Model m;
    const int ps = m.add(GCO_PSURFACE, four_spans({0, 1, 1, 2, 3}));
    Face_Builder fb{m, ps};
    const int face = fb.face({{{0, 0}, {1, 0}, {1, 4}, {0, 4}}});
    m.link();
    const int32_t n = 1, ids[1] = {face};
    const int solid = m.add(GCO_BREP, create_bsolid(2400, 0, 1, &n, ids));
    m.rec<GCO_Face>(face)->solid = solid;
    ASSERT_EQ(split_faces_at_degenerate_surface(&m.b, face, 1e-3), 0);
    const GCO_Brep* b = m.rec<GCO_Brep>(solid);
    ASSERT_EQ(b->nfaces[0], 3);
    EXPECT_EQ(b->faceid[0], face);
    for (int k = 0; k < 3; ++k) EXPECT_EQ(m.rec<GCO_Face>(b->faceid[k])->solid, solid);
}

// Swept pipe geometry: Bezier splitting of the centre line, sampling for the
// chordal tolerance, section circles and frames, and the swept B-rep.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "gco/store/curve_records.h"
#include "gco/store/feature_records.h"
#include "gco/store/gco_header.h"
#include "gco/store/surface_records.h"
#include "gco/store/topology_records.h"
#include "geometry/pipes/pipe_brep.h"
#include "geometry/pipes/pipe_swept.h"
#include "geometry/splines/pcurve_eval.h"
#include "geometry/surfaces/surface_box.h"
#include "geometry/surfaces/surface_eval.h"
#include "tests/support/geometry/surface_kernel_fixtures.h"

using surface_test::Block;
using surface_test::kPi;
using surface_test::Log_Capture;

namespace {

// Builds small centre lines with known shapes and checks each stage of sweeping a circle along
// them, then the finished solid. The stage tests call one function at a time and compare its
// result with values worked out by hand. The whole conversions go through Swept_Model, which puts
// the curves and a pipe primitive in one block, converts it and releases the output. Control
// points are written as x, y, z, weight in fours, and a curve of n points and degree p takes n + p
// - 1 knots.
GCO_Pcurve* nurbs(int p, const std::vector<double>& xyzw, const std::vector<double>& knots,
                  int rational = 0)
{
    // The extents are the first and last knots, so the knot list must not be empty.
    const double o[3] = {0, 0, 0}, ext[2] = {knots.front(), knots.back()};
    return create_pcurve(GCO_PCURVE_NURBS, p, static_cast<int>(xyzw.size() / 4), xyzw.data(),
                         knots.data(), o, 0, ext, 0, rational, 0, 0, 0);
}

// Owns the pieces a split hands back, so they are freed even when a failed ASSERT leaves the test
// early.
struct Pieces {
    std::vector<GCO_Pcurve*> v;
    ~Pieces()
    {
        for (GCO_Pcurve*& p : v) free_pcurve(&p);
    }
};

TEST(PipeSwept, HalfCircleArcHasThreeSpansOfSixtyDegrees)
{
    const Vec3 c{1, 2, 3}, U{0, 1, 0}, V{0, 0, 1};
    // Three spans of three points share their joints, which gives 2 * 3 + 1 = 7 points and 7 + 2 -
    // 1 = 8 knots. The odd points are the corners between joints and carry the cosine of half a
    // span, cos 30 degrees.
    GCO_Pcurve* pc = circle_arc_pcurve(0, kPi, 2.0, c, U, V);
    ASSERT_NE(pc, nullptr);
    EXPECT_EQ(pc->degree, 2);
    ASSERT_EQ(pc->npoints, 7);
    const double want_knots[8] = {0, 0, kPi / 3, kPi / 3, 2 * kPi / 3, 2 * kPi / 3, kPi, kPi};
    for (int i = 0; i < 8; ++i) EXPECT_NEAR(pc->knots[i], want_knots[i], 1e-15) << i;
    for (int i = 0; i < 7; ++i)
        EXPECT_NEAR(pc->points[4 * i + 3], i % 2 ? std::cos(kPi / 6) : 1.0, 1e-15) << i;
    EXPECT_EQ(pc->rational, 1);
    EXPECT_EQ(pc->iges_type, 2);
    // every curve point at radius 2 from the centre, in the U V plane
    std::vector<double> t(25), P(75);
    for (int i = 0; i < 25; ++i) t[i] = i / 24.0;
    // Mode 1 takes parameters from 0 to 1 and maps them to the knot range, so 24 / 24 lands on the
    // knot pi.
    ASSERT_EQ(eval_pcurve_pts(pc, 25, t.data(), 1, P.data()), 0);
    for (int i = 0; i < 25; ++i) {
        // U and V have no x part, so x stays at the centre's 1.
        EXPECT_NEAR(P[3 * i], 1.0, 1e-12);
        EXPECT_NEAR(std::hypot(P[3 * i + 1] - 2, P[3 * i + 2] - 3), 2.0, 1e-12) << i;
    }
    // The centre's y is 2 and the radius 2, so y runs from 2 + 2 = 4 down to 2 - 2 = 0.
    EXPECT_NEAR(P[1], 4.0, 1e-12);        // angle 0 along U
    EXPECT_NEAR(P[3 * 24 + 1], 0, 1e-12); // angle pi
    free_pcurve(&pc);
}

TEST(PipeSwept, StraightPieceGetsFourSamples)
{
    GCO_Pcurve* pc = nurbs(1, {0, 0, 0, 1, 10, 0, 0, 1}, {0, 1});
    std::vector<double> t;
    // A line has no sagitta, so the tolerance asks for no steps; the result is the minimum of
    // three equal ones. Four samples are also what a cubic needs, as in the 4 columns of the
    // straight pipe below.
    ASSERT_EQ(pipe_piece_sample_params(pc, 0.01, &t), 0);
    ASSERT_EQ(t.size(), 4u);
    EXPECT_NEAR(t[1], 1.0 / 3, 1e-15);
    EXPECT_NEAR(t[2], 2.0 / 3, 1e-15);
    EXPECT_EQ(t[3], 1.0);
    free_pcurve(&pc);
}

TEST(PipeSwept, CurvedPieceSamplesFollowTheTolerance)
{
    // a quarter circle near-enough as a cubic Bezier of radius 10
    const double k = 0.5523 * 10;
    GCO_Pcurve* pc =
        nurbs(3, {10, 0, 0, 1, 10, k, 0, 1, k, 10, 0, 1, 0, 10, 0, 1}, {0, 0, 0, 1, 1, 1});
    std::vector<double> coarse, fine;
    ASSERT_EQ(pipe_piece_sample_params(pc, 0.1, &coarse), 0);
    ASSERT_EQ(pipe_piece_sample_params(pc, 0.001, &fine), 0);
    EXPECT_GT(fine.size(), coarse.size());
    // chord sagitta R (1 - cos(theta/2)) within tol: about pi/2 / sqrt(8 tol / R) steps
    EXPECT_NEAR(static_cast<double>(fine.size() - 1), (kPi / 2) / std::sqrt(8 * 0.001 / 10), 4.0);
    // Parameters must rise strictly, because a repeated one would give the interpolation matrix
    // equal rows.
    for (size_t i = 1; i < fine.size(); ++i) EXPECT_GT(fine[i], fine[i - 1]);
    free_pcurve(&pc);
}

TEST(PipeSwept, VanishingDerivativeIsRefused)
{
    // All four points coincide, so the derivative is zero everywhere and there is no tangent to
    // place a section on.
    GCO_Pcurve* pc = nurbs(3, {0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1}, {0, 0, 0, 1, 1, 1});
    std::vector<double> t;
    EXPECT_EQ(pipe_piece_sample_params(pc, 0.01, &t), -1);
    free_pcurve(&pc);
}

TEST(PipeSwept, BezierSegmentsOfASplineAndOfARationalCurve)
{
    // cubic, one simple interior knot: two segments sharing their joint
    const std::vector<double> P = {0, 0, 0, 1, 2, 0, 2, 2, 0, 3, 0, 0, 4, 1, 0};
    const std::vector<double> K = {0, 0, 0, 0.5, 1, 1, 1};
    std::vector<double> out;
    int segs = 0, d = 0;
    // Points and weights are separate lists here, with three numbers a point. Two segments of four
    // points give 2 * 4 * 3 = 24 numbers.
    ASSERT_EQ(bspline_to_bezier_segments(P.data(), 5, 3, K.data(), 0, nullptr, &out, &segs, &d), 0);
    EXPECT_EQ(segs, 2);
    EXPECT_EQ(d, 3);
    ASSERT_EQ(out.size(), 24u);
    // Index 9 starts the last point of the first segment and index 12 the first point of the
    // second.
    for (int c = 0; c < 3; ++c) EXPECT_DOUBLE_EQ(out[9 + c], out[12 + c]);
    EXPECT_EQ(out[0], 0.0);
    EXPECT_EQ(out[21], 4.0);
    // a rational quarter circle: degree-7 polynomial pieces close to the arc
    const double w = std::sqrt(0.5);
    const std::vector<double> Q = {1, 0, 0, 1, 1, 0, 0, 1, 0};
    const std::vector<double> W = {1, w, 1};
    ASSERT_EQ(bspline_to_bezier_segments(Q.data(), 3, 2, std::vector<double>{0, 0, 1, 1}.data(), 1,
                                         W.data(), &out, &segs, &d),
              0);
    EXPECT_EQ(segs, 1);
    EXPECT_EQ(d, 7);
    // The list is reused from the first split; one segment of 8 points again gives 24, so the old
    // contents were replaced and not added to.
    ASSERT_EQ(out.size(), 24u);
    EXPECT_NEAR(out[0], 1, 1e-12);
    EXPECT_NEAR(out[22], 1, 1e-12);
}

TEST(PipeSwept, MatrixReportOnASingularSystem)
{
    // two equal interior parameters make two equal rows
    const double tau[5] = {0, 0.5, 0.5, 0.5, 1};
    const double K[7] = {0, 0, 0, 0.5, 1, 1, 1};
    double inv[25];
    Log_Capture log;
    // Each row holds the basis values at one parameter, so equal rows leave no inverse. The
    // failure must show both in the result and in the log, which prints the input and output
    // matrices.
    EXPECT_EQ(pipe_interpolation_matrix(5, tau, 3, K, inv), -1);
    EXPECT_TRUE(log.has("Pipe primitive surface matrix inversion failed\ninput mat\n"));
    EXPECT_TRUE(log.has("output mat\n"));
}

TEST(PipeSwept, FrameCarriedFromVWhenTheTangentTurnsOntoU)
{
    Pipe_Section s;
    ASSERT_EQ(pipe_section_start_frame({0, 0, 0}, {0, 0, 1}, 1.0, &s), 0);
    // T along z: e_x x T = -y
    EXPECT_NEAR(s.U.y, -1, 1e-15);
    EXPECT_NEAR(s.V.x, 1, 1e-15);
    // Copied first, because the next call overwrites s.U while this value serves as its tangent.
    const Vec3 U0 = s.U;
    // The new tangent is the old U, so nothing of U is left across it. The frame has to come from
    // V instead.
    ASSERT_EQ(pipe_section_next_frame({0, 0, 1}, U0, 1.0, &s), 0);
    // U' = unit(V x T) = x x -y = -z
    EXPECT_NEAR(s.U.z, -1, 1e-15);
    // A dot product of 1 shows that the plane's normal is the new unit tangent.
    EXPECT_NEAR(s.plane->a * U0.x + s.plane->b * U0.y + s.plane->c * U0.z, 1, 1e-15);
    free_pipe_section(&s);
}

// Pipe of radius r along the pcurves in slots 1.. .
struct Swept_Model {
    // Slot 0 holds the pipe primitive and slot k + 1 the curve k, hence one slot more than there
    // are curves.
    Block block;
    GCO_Data pipe{};
    GCO_Data* out = nullptr;
    int count = 0;
    explicit Swept_Model(const std::vector<GCO_Pcurve*>& curves)
        : block(static_cast<int>(curves.size()) + 1)
    {
        std::vector<int32_t> ids;
        for (size_t k = 0; k < curves.size(); ++k) {
            block.put(static_cast<int>(k) + 1, GCO_PCURVE, curves[k]);
            ids.push_back(static_cast<int>(k) + 1);
        }
        GCO_Psol* ps = create_psol(GCO_FEATURE_FULL, PSOL_PIPE);
        GCO_Feature_Info* fi = create_feature_info(GCO_MODE_DEFAULT);
        ps->prim.ppipe = create_ppipe(GCO_FEATURE_FULL, fi, static_cast<int>(ids.size()),
                                      ids.data(), {1.0, ""}, {0.0, ""}, 0.01);
        free_feature_info(&fi);
        block.put(0, GCO_PSOL, ps);
        // A plain struct copy that shares its entity with slot 0, so it is taken after the put and
        // used only while the block lives.
        pipe = block.b.gco_data[0];
    }
    ~Swept_Model()
    {
        // The output is a bare array and a count, wrapped in a block so that one call frees it.
        // Before a conversion this is an empty block.
        GCO_Block b{out, count, count, 0};
        free_gco_block(&b);
    }
    int convert()
    {
        // Call once per model, since the destructor frees only the array that out points to at the
        // end.
        return convert_pipe_to_brep(&pipe, block.slots(), block.b.num_ents, &out, &count);
    }
};

TEST(PipeSwept, StraightDegreeOnePcurveMakesFourBySevenSurfaces)
{
    Swept_Model m({nurbs(1, {0, 0, 0, 1, 0, 0, 10, 1}, {0, 1})});
    ASSERT_EQ(m.convert(), 0);
    // With A pieces there are 14 A + 11 slots, here 25 for A = 1.
    ASSERT_EQ(m.count, 25);
    ASSERT_EQ(m.out[3].header->entity_type, GCO_PSURFACE);
    const GCO_Psurface* s = static_cast<GCO_Psurface*>(m.out[3].entity);
    // The 4 columns are the samples along the line; the 7 rows of degree 2 are the points of a
    // half circle. Two such surfaces, ids 3 and 5, close the tube.
    EXPECT_EQ(s->ncols, 4);
    EXPECT_EQ(s->nrows, 7);
    EXPECT_EQ(s->degree_u, 3);
    EXPECT_EQ(s->degree_v, 2);
    EXPECT_EQ(static_cast<GCO_Face*>(m.out[4].entity)->dirn, -1);
    // Edges start at 4 A + 5 = 9 and number 4 A + 2 = 6, so their curves fill slots 15 to 20.
    for (int k = 0; k < 6; ++k) EXPECT_EQ(m.out[15 + k].header->entity_type, GCO_PCURVE);
    // the tube lies at radius 1 from the z axis
    for (int id : {3, 5}) {
        UvBox b;
        surface_uv_box(m.out, id, &b);
        for (int i = 0; i <= 5; ++i)
            for (int j = 0; j <= 5; ++j) {
                const double uv[2] = {b.umin + (b.umax - b.umin) * i / 5,
                                      b.vmin + (b.vmax - b.vmin) * j / 5};
                double P[3];
                ASSERT_EQ(eval_surface_pts(m.out, id, 1, uv, P), 0);
                EXPECT_NEAR(std::hypot(P[0], P[1]), 1.0, 1e-9);
            }
    }
}

TEST(PipeSwept, CubicWithOneInteriorKnotMakesTwoPieces)
{
    Swept_Model m({nurbs(3, {0, 0, 0, 1, 0, 0, 2, 1, 1, 0, 4, 1, 1, 1, 6, 1, 0, 2, 8, 1},
                         {0, 0, 0, 0.5, 1, 1, 1})});
    ASSERT_EQ(m.convert(), 0);
    // A = 2: 14 A + 6 + 5 slots, 4 A + 2 = 10 edges
    ASSERT_EQ(m.count, 39);
    int edges = 0;
    for (int id = 0; id < m.count; ++id)
        if (m.out[id].header->entity_type == GCO_EDGE) ++edges;
    // Three cross-sections of two half circles make 6 edges, and two seams for each of the two
    // pieces make 4.
    EXPECT_EQ(edges, 10);
    // the vertices of the middle cross-section have four edges
    const int W = 4 * 2 + 5 + 2 * 10;
    EXPECT_EQ(static_cast<GCO_Vertex*>(m.out[W + 2].entity)->ncurves, 4);
    EXPECT_EQ(static_cast<GCO_Vertex*>(m.out[W].entity)->ncurves, 3);
    // seams and circles meet at the vertices they name
    for (int k = 0; k < 10; ++k) {
        const GCO_Edge* e = static_cast<GCO_Edge*>(m.out[13 + k].entity);
        double ends[6];
        GCO_Pcurve* c = static_cast<GCO_Pcurve*>(m.out[e->curvid].entity);
        const double t[2] = {0, 1};
        ASSERT_EQ(eval_pcurve_pts(c, 2, t, 1, ends), 0);
        // Parameters 0 and 1 must match vertid[0] and vertid[1] in that order, so a reversed edge
        // fails too.
        for (int v = 0; v < 2; ++v) {
            const Vec3& o = static_cast<GCO_Vertex*>(m.out[e->vertid[v]].entity)->org;
            EXPECT_NEAR(std::hypot(std::hypot(ends[3 * v] - o.x, ends[3 * v + 1] - o.y),
                                   ends[3 * v + 2] - o.z),
                        0.0, 1e-9)
                << k << " " << v;
        }
    }
}

TEST(PipeSwept, RationalCentreLineBecomesDegreeSevenPieces)
{
    const double w = std::sqrt(0.5);
    Block b(1);
    // A quarter circle of radius 10, whose corner point has the weight cos 45 degrees.
    b.put(0, GCO_PCURVE, nurbs(2, {10, 0, 0, 1, 10, 10, 0, w, 0, 10, 0, 1}, {0, 0, 1, 1}, 1));
    const int32_t ids[1] = {0};
    Pieces p;
    ASSERT_EQ(split_pipe_centre_line(1, ids, b.slots(), 1, &p.v), 0);
    ASSERT_EQ(p.v.size(), 1u);
    // The piece is polynomial, so the arc is approximated: degree 7 with 8 points and no weights.
    EXPECT_EQ(p.v[0]->degree, 7);
    EXPECT_EQ(p.v[0]->npoints, 8);
    EXPECT_EQ(p.v[0]->rational, 0);
}

} // namespace

/*
 * Builds small NURBS surfaces by hand, wraps each in a close primitive and checks the brep that
 * close_surface_to_brep makes from it. The net builders feed Close_Model, which puts surface and
 * primitive in one block; its run method hands back new slots and their count through a Result.
 * Closed surfaces come out as tubes with two caps, open ones as the surface plus base triangles
 * and, for curved sides, plane faces. Slot numbers are asserted literally, so a change in the
 * order in which the converter emits records breaks these tests even if the solid is still valid.
 * Two tests call the split and snap helpers directly.
 */
#include "parasolid/convert/close_surface.h"

#include "tests/parasolid/convert/convert_test_support.h"

using namespace convert_test;

namespace {

// A psurface of kind n from a net given row by row (x, y, z, w per point).
GCO_Psurface* psurface(int du, int dv, int nc, int nr, const std::vector<double>& net,
                       const std::vector<double>& uk, const std::vector<double>& vk,
                       int rational = 0)
{
    const double origin[3] = {0, 0, 0};
    // Each knot list holds points + degree - 1 values, two fewer than the common textbook form: 9
    // columns of degree 2 take 10 knots.
    return create_psurface(GCO_PSURFACE_NURBS, du, dv, nc, nr, net.data(), 0.0, uk.data(),
                           vk.data(), origin, 0, 0, rational, 0, 0, 0, 0);
}

// The rational cylinder of radius r from z = 0 to h: u round the circle (four quarter spans,
// counter-clockwise about z, or clockwise), v along z. Closed in v instead when transposed.
GCO_Psurface* cylinder(double r, double h, bool clockwise = false, bool transposed = false)
{
    // The weight of the middle control point of a quadratic quarter circle is cos 45 degrees.
    // Halfway along a quarter this gives x = r(1 + 2w) / (2 + 2w) = 0.7071 r, which is on the
    // circle. The net keeps x, y and z unmultiplied by w.
    const double w = std::sqrt(0.5);
    const double xy[9][3] = {{r, 0, 1},   {r, r, w},  {0, r, 1},  {-r, r, w}, {-r, 0, 1},
                             {-r, -r, w}, {0, -r, 1}, {r, -r, w}, {r, 0, 1}};
    std::vector<double> net;
    auto point = [&](int k, int row) {
        // Mirroring y reverses the turn but keeps the start at (r, 0), so the seam stays where it
        // was.
        const double y = clockwise ? -xy[k][1] : xy[k][1];
        net.insert(net.end(), {xy[k][0], y, row * h, xy[k][2]});
    };
    if (!transposed) {
        for (int row = 0; row < 2; ++row)
            for (int k = 0; k < 9; ++k) point(k, row);
        // The doubled inner knots 1, 2 and 3 separate the four quarter arcs.
        return psurface(2, 1, 9, 2, net, {0, 0, 1, 1, 2, 2, 3, 3, 4, 4}, {0, 1}, 1);
    }
    // The net is read row by row, so the circle now runs over nine rows of two columns and u goes
    // along z.
    for (int k = 0; k < 9; ++k)
        for (int col = 0; col < 2; ++col) point(k, col);
    return psurface(1, 2, 2, 9, net, {0, 1}, {0, 0, 1, 1, 2, 2, 3, 3, 4, 4}, 1);
}

// Model with the surface in its first slot and a close primitive that refers to it by slot id. The
// surface has to be added first, because the primitive's ref_id is taken from the id that add
// returns.
struct Close_Model {
    Slot_Block model;
    int surface = -1, prim = -1;

    explicit Close_Model(GCO_Psurface* ps)
    {
        surface = model.add(GCO_PSURFACE, ps);
        GCO_Psol* psol = create_psol(GCO_FEATURE_FULL, PSOL_CLOSE);
        psol->prim.pclos = create_pclos(GCO_MODE_EMPTY);
        psol->prim.pclos->ref_id = surface;
        prim = model.add(GCO_PSOL, psol);
    }
    GCO_Psurface* ps() { return model.rec<GCO_Psurface>(surface); }
    int run(Result* r)
    {
        GCO_Block* b = model.block();
        return close_surface_to_brep(&b->gco_data[prim], b->gco_data, b->num_ents, &r->slots,
                                     &r->count);
    }
};

TEST(CloseSurface, CylinderClosedInUIsATubeOfTwentyFiveSlots)
{
    // Both directions of closure must give the same slot layout, so one set of expectations serves
    // for the two passes.
    for (bool transposed : {false, true}) {
        SCOPED_TRACE(transposed);
        Close_Model m(cylinder(5, 10, false, transposed));
        Result r;
        ASSERT_EQ(m.run(&r), 0);
        // One brep, four faces with a surface each (8), six edges with a string each (12) and four
        // vertices: 1 + 8 + 12 + 4 = 25. The edges are two seams and two half rings at either end.
        ASSERT_EQ(r.count, 25);
        EXPECT_EQ(joined(r.check(0, 0, 1e-7)), "");
        for (int k = 0; k < 4; ++k) EXPECT_EQ(r.rec<GCO_Brep>(0)->faceid[k], 2 * (k + 1));
        EXPECT_EQ(r.type(1), GCO_PSURFACE);
        EXPECT_EQ(r.type(5), GCO_PLANE);
        // The tube is cut into two halves, faces 2 and 4, and this seam borders both of them.
        GCO_Edge* seam = r.rec<GCO_Edge>(9);
        EXPECT_EQ(seam->faceid[0], 2);
        EXPECT_EQ(seam->faceid[1], 4);
        EXPECT_EQ(seam->vertid[0], 21);
        EXPECT_EQ(seam->vertid[1], 23);
        GCO_Vertex* v = r.rec<GCO_Vertex>(21);
        // One seam and the two half rings of its end loop meet at a corner of the tube.
        ASSERT_EQ(v->ncurves, 3);
        EXPECT_EQ(v->edgelist[0], 9);
        EXPECT_EQ(v->edgelist[1], 11);
        EXPECT_EQ(v->edgelist[2], 12);
        EXPECT_NEAR(v->org.x, 5.0, 1e-12);
        // Split at the stored knot nearest the middle: u = 2, the point (-5, 0).
        EXPECT_NEAR(r.rec<GCO_Vertex>(22)->org.x, -5.0, 1e-12);
        EXPECT_EQ(m.model.block()->gco_data[m.surface].header->usage, 'g');
    }
}

// Reversing the ring must flip the sense of the side face and of both caps together, or part of
// the solid would face inwards.
TEST(CloseSurface, CapSensesFollowTheLoopsTurn)
{
    for (bool clockwise : {false, true}) {
        SCOPED_TRACE(clockwise);
        Close_Model m(cylinder(5, 10, clockwise));
        Result r;
        ASSERT_EQ(m.run(&r), 0);
        EXPECT_EQ(joined(r.check(0, 0, 1e-7)), "");
        // A counter-clockwise loop has its normal along +z, so the cap at z = 0 needs -1 to face
        // out and the cap at z = 10 needs 1. A clockwise loop turns the normal to -z and swaps the
        // two.
        EXPECT_EQ(r.rec<GCO_Face>(6)->dirn, clockwise ? 1 : -1); // x = 0
        EXPECT_EQ(r.rec<GCO_Face>(8)->dirn, clockwise ? -1 : 1); // x = 1
        // At (5, 0) the counter-clockwise u direction is +y and v is +z; their cross product is
        // +x, outwards, hence 1. Clockwise, u is -y and the product points inwards.
        EXPECT_EQ(r.rec<GCO_Face>(2)->dirn, clockwise ? -1 : 1);
    }
}

TEST(CloseSurface, SplitAtTheNearestKnotOrTheMiddle)
{
    // Degree 3 closed in u: 7 columns (>= 6) split at the stored knot nearest the middle; 5
    // columns (< 6) at the middle of the range.
    auto ring = [](int nc, const std::vector<double>& uk) {
        std::vector<double> net;
        for (int r = 0; r < 2; ++r)
            for (int c = 0; c < nc; ++c) {
                // The first and last columns share one point only up to rounding, since sin(2 pi)
                // is not exactly 0 in doubles.
                const double a = 2 * M_PI * c / (nc - 1);
                net.insert(net.end(), {std::cos(a), std::sin(a), double(r), 1});
            }
        return psurface(3, 1, nc, 2, net, uk, {0, 1});
    };
    struct Case {
        int nc;
        std::vector<double> uk;
        double split;
    };
    // The range is 0 to 4 in both cases. With seven columns, 1.4 is 0.6 from the middle while 1
    // and 3 are 1 away. With five, the inner knot 1 is passed over for 2.0.
    const Case cases[] = {{7, {0, 0, 0, 1, 1.4, 3, 4, 4, 4}, 1.4}, {5, {0, 0, 0, 1, 4, 4, 4}, 2.0}};
    for (const Case& c : cases) {
        GCO_Psurface* ps = ring(c.nc, c.uk);
        GCO_Psurface *a = nullptr, *b = nullptr;
        ASSERT_EQ(split_tube_surface(ps, 1, &a, &b), 0);
        // The index ncols + degree_u - 2 is the last knot. The second half's knots start again
        // from 0, so it ends at 4 - 1.4 = 2.6 in the first case.
        EXPECT_NEAR(a->uknots[a->ncols + a->degree_u - 2], c.split, 1e-12);
        EXPECT_NEAR(b->uknots[b->ncols + b->degree_u - 2], 4.0 - c.split, 1e-12);
        // The halves are surfaces of their own and the split leaves the source to the caller, so
        // all three are freed here.
        free_psurface(&a);
        free_psurface(&b);
        free_psurface(&ps);
    }
}

// One rejected surface and the text it must produce. The maker is a plain function pointer, so the
// lambdas in the table cannot capture anything.
struct Failure {
    const char* name;
    GCO_Psurface* (*make)();
    const char* messages;
};

// A surface closed in u whose end rows hold the points given (z 0 and 10).
GCO_Psurface* closed_rows(const std::vector<std::array<double, 2>>& row, int degree)
{
    std::vector<double> net, uk;
    for (int r = 0; r < 2; ++r)
        for (auto& p : row) net.insert(net.end(), {p[0], p[1], 10.0 * r, 1});
    const int n = (int)row.size();
    // Clamped knots: for three points of degree 2, i - 1 runs -1, 0, 1, 2 and is limited to 0..1,
    // giving 0, 0, 1, 1.
    for (int i = 0; i < n + degree - 1; ++i)
        uk.push_back(std::min(std::max(i - degree + 1, 0), n - degree));
    return psurface(degree, 1, n, 2, net, uk, {0, 1});
}

const Failure kFailures[] = {
    {"an end loop of two points",
     [] {
         // Both points coincide, so the loop has no extent at all.
         return closed_rows({{1, 0}, {1, 0}}, 1);
     },
     "Error - close surface primitive boundary is degenerate\nThis construction is not "
     "supported\n"},
    {"an end loop of three points",
     [] {
         // The loop goes out to (-1, 0) and back along the same line, so it encloses no area.
         return closed_rows({{1, 0}, {-1, 0}, {1, 0}}, 2);
     },
     "Error - close surface primitive boundary is linear\nThis construction is not supported\n"},
    {"a point off the end plane",
     [] {
         GCO_Psurface* ps = cylinder(5, 10);
         // This is the z of the fourth control point in the first row, whose other points all stay
         // at z = 0.
         ps->rows[0][4 * 3 + 2] = 0.002;
         return ps;
     },
     "Error for close surface primitive - non planar boundary\n"},
    {"a surface without knot lists",
     [] {
         std::vector<double> net;
         for (int r = 0; r < 2; ++r)
             for (int c = 0; c < 2; ++c) net.insert(net.end(), {double(c), 0, double(r), 1});
         // The record is created directly because the psurface helper passes knot lists every
         // time.
         return create_psurface(GCO_PSURFACE_BSPLINE, 1, 1, 2, 2, net.data(), 0.0);
     },
     "Error - close surface primitive surface has no knot lists\n"},
    {"two zero-length sides",
     [] {
         // Three of the four corners are the origin, which leaves the first row and the last
         // column without length.
         return psurface(1, 1, 2, 2, {0, 0, 0, 1, 0, 0, 0, 1, 0, 1, 0, 1, 0, 0, 0, 1}, {0, 1},
                         {0, 1});
     },
     "Close primitive surface has 2 zero length edges\nThis construction is not supported\n"},
    {"a base triangle of three points in line",
     [] {
         // The corners (0, 0, 0), (1, 0, 0) and (2, 0, 0) follow one another round the boundary,
         // so the angle between them is no use for a plane.
         return psurface(1, 1, 2, 2, {0, 0, 0, 1, 1, 0, 0, 1, 0, 1, 1, 1, 2, 0, 0, 1}, {0, 1},
                         {0, 1});
     },
     "Error in generation of close base plane\nDegenerate edge or included angle of base is < .05 "
     "degrees\n"},
    {"a curved side off its plane",
     [] {
         std::vector<double> net;
         const double z0[4] = {0, 0.5, 0.5, 0};
         for (int r = 0; r < 2; ++r)
             for (int c = 0; c < 4; ++c)
                 net.insert(net.end(), {double(c), 2.0 * r, r == 0 ? z0[c] : 0.0, 1});
         net[4 * 1 + 1] = 0.01; // the curved first row leaves the plane y = 0
         return psurface(3, 1, 4, 2, net, {0, 0, 0, 1, 1, 1}, {0, 1});
     },
     "Error for close surface primitive - non planar boundary\n"},
};

// A failed conversion must return non-zero, hand back no slots and change the usage of the source
// surface in the model.
TEST(CloseSurface, FailuresResetTheSurfaceToNormal)
{
    for (const Failure& f : kFailures) {
        SCOPED_TRACE(f.name);
        Close_Model m(f.make());
        quillon_test::Progress_Capture progress;
        Result r;
        int rc = 0;
        const std::string written = progress.written([&] { rc = m.run(&r); });
        EXPECT_NE(rc, 0);
        // The expected text is searched for as one piece, so its lines must come in this order,
        // but other output may surround it.
        EXPECT_NE(written.find(f.messages), std::string::npos) << written;
        EXPECT_NE(written.find("Close surface gco id 0 reset to normal"), std::string::npos)
            << written;
        EXPECT_EQ(m.model.block()->gco_data[m.surface].header->usage, 'n');
        EXPECT_EQ(r.slots, nullptr);
        EXPECT_EQ(r.count, 0);
    }
}

TEST(CloseSurface, SurfaceIdOutsideTheModelFails)
{
    Close_Model m(cylinder(5, 10));
    // The model has only two slots, so 42 lies past its end.
    m.model.rec<GCO_Psol>(m.prim)->prim.pclos->ref_id = 42;
    Result r;
    EXPECT_EQ(m.run(&r), -1);
    EXPECT_EQ(r.slots, nullptr);
}

TEST(CloseSurface, AnotherPrimitiveIsRefused)
{
    Close_Model m(cylinder(5, 10));
    GCO_Psol* other = create_psol(GCO_FEATURE_FULL, PSOL_OFFSET);
    other->prim.pofst = create_pofst(GCO_MODE_EMPTY);
    m.prim = m.model.add(GCO_PSOL, other);
    Result r;
    EXPECT_EQ(m.run(&r), -1);
    EXPECT_EQ(r.slots, nullptr);
    // Refusing the wrong kind of primitive leaves the surface's usage alone, unlike the conversion
    // failures above, which set it to 'n'.
    EXPECT_EQ(m.model.block()->gco_data[m.surface].header->usage, 'g');
}

TEST(CloseSurface, RowsMatchingWithinTheToleranceAreMadeEqual)
{
    // Closed both ways within .1: answers 2 and the last row becomes the first.
    std::vector<double> net;
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) {
            // The end columns differ by 0.05 in x and the end rows by 0.04 in y, both under 0.1;
            // only the centre point has z = 1.
            const bool last_row = r == 2, last_col = c == 2;
            const double x = last_col ? 0.05 : c, y = last_row ? 0.04 : r;
            net.insert(net.end(), {x, y, double(r * c % 2), 1});
        }
    GCO_Psurface* ps = psurface(2, 2, 3, 3, net, {0, 0, 1, 1}, {0, 0, 1, 1});
    EXPECT_EQ(psurface_snap_closed_direction(ps), 2);
    for (int c = 0; c < 3; ++c)
        for (int k = 0; k < 3; ++k)
            EXPECT_DOUBLE_EQ(ps->rows[2][4 * c + k], ps->rows[0][4 * c + k]);
    free_psurface(&ps);
}

// Open surfaces: a bilinear patch with straight sides, and a bicubic dome with four curved sides.
TEST(CloseSurface, FourStraightSidesGiveTwoBaseTriangles)
{
    // The fourth corner is at z = 2, off the plane of the other three, so the base needs two
    // triangles and a diagonal between them.
    Close_Model m(
        psurface(1, 1, 2, 2, {0, 0, 0, 1, 4, 0, 0, 1, 0, 3, 0, 1, 4, 3, 2, 1}, {0, 1}, {0, 1}));
    Result r;
    ASSERT_EQ(m.run(&r), 0);
    // One brep, three faces with surfaces (6), five edges with strings (10) and four vertices make
    // 21.
    ASSERT_EQ(r.count, 21);
    EXPECT_EQ(joined(r.check()), "");
    conversion_check::Counts n;
    conversion_check::check_brep(r.slots, r.count, 0, 0, 1e-6, &n);
    EXPECT_EQ(n.faces, 3);
    EXPECT_EQ(n.edges, 5);
    EXPECT_EQ(n.vertices, 4);
}

TEST(CloseSurface, OneZeroLengthSideLeavesANullEdge)
{
    // The last column collapses to (4, 0, 0): three straight sides.
    Close_Model m(
        psurface(1, 1, 2, 2, {0, 0, 0, 1, 4, 0, 0, 1, 0, 3, 1, 1, 4, 0, 0, 1}, {0, 1}, {0, 1}));
    Result r;
    ASSERT_EQ(m.run(&r), 0);
    // With three corners left, one base triangle is enough: 1 + 2 x 2 + 3 x 2 + 3 = 14.
    ASSERT_EQ(r.count, 14);
    EXPECT_EQ(joined(r.check()), "");
    GCO_Face* f = r.rec<GCO_Face>(2);
    // Slot 0 holds the brep, so 0 can stand for "no edge" in a loop; the entry keeps its place as
    // the second side.
    EXPECT_EQ(f->edgeptr[1], 0);
    EXPECT_NE(f->edgeptr[0], 0);
}

GCO_Psurface* dome()
{
    // Bicubic over [0, 3] x [0, 3]; every side bulges up in its own vertical plane.
    std::vector<double> net;
    const double side[4] = {0, 1, 1, 0};
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) {
            const bool edge_row = r == 0 || r == 3, edge_col = c == 0 || c == 3;
            double z = 2.0;
            if (edge_row && edge_col)
                z = 0.0;
            else if (edge_row)
                z = side[c];
            else if (edge_col)
                z = side[r];
            net.insert(net.end(), {double(c), double(r), z, 1});
        }
    return psurface(3, 3, 4, 4, net, {0, 0, 0, 1, 1, 1}, {0, 0, 0, 1, 1, 1});
}

TEST(CloseSurface, FourCurvedSidesGetAPlaneFaceEach)
{
    Close_Model m(dome());
    Result r;
    ASSERT_EQ(m.run(&r), 0);
    // Seven faces with surfaces (14), nine edges with strings (18), four vertices and the brep
    // make 37. The edges are four curved sides, their four chords and the diagonal.
    ASSERT_EQ(r.count, 37);
    EXPECT_EQ(joined(r.check()), "");
    GCO_Vertex* v = r.rec<GCO_Vertex>(33);
    // This corner joins two curved sides (15, 18), their chords (19, 22) and the diagonal (23).
    // The comparison also fixes the order of the list.
    const std::vector<int> expected{15, 19, 18, 22, 23};
    EXPECT_EQ(std::vector<int>(v->edgelist, v->edgelist + v->ncurves), expected);
    for (int k = 0; k < 4; ++k) EXPECT_EQ(r.type(7 + 2 * k), GCO_PLANE);
    EXPECT_EQ(r.type(23), GCO_EDGE); // the diagonal
    // The nine strings follow the nine edges in the same order, so an edge's string is 9 slots
    // further on.
    EXPECT_EQ(r.type(23 + 9), GCO_STRING);
}

TEST(CloseSurface, StraightSideIsSnappedOntoItsChord)
{
    // A straight side of four points, its second point 0.0005 off the chord: moved onto it.
    std::vector<double> net;
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 4; ++c) net.insert(net.end(), {double(c), 2.0 * r, 0, 1});
    net[4 * 1 + 1] = 0.0005;
    Close_Model m(psurface(3, 1, 4, 2, net, {0, 0, 0, 1, 1, 1}, {0, 1}));
    Result r;
    ASSERT_EQ(m.run(&r), 0);
    // The snap is written into the model's own surface, not just into the result. The chord runs
    // along y = 0, so the point lands there exactly.
    EXPECT_DOUBLE_EQ(m.ps()->rows[0][4 * 1 + 1], 0.0);
    EXPECT_EQ(joined(r.check()), "");
}

} // namespace

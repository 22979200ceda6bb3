/*
 * Builds linear sweep primitives in memory, converts them to boundary solids and checks the
 * resulting records by slot id. Sweep_Model takes the profile curves first, then sweep or between
 * adds the primitive that names them by id, and run converts it into a Result, which frees the
 * block. The expected ids come from a fixed layout in which a contour solid of n profile pieces
 * fills 10n + 5 consecutive slots. A table of faulty models covers the failures, which have to
 * report a message and leave the Result empty. The last test calls the point projection directly.
 */
#include "parasolid/convert/linear_sweep.h"

#include "tests/parasolid/convert/convert_test_support.h"

using namespace convert_test;

namespace {

// A model of profile curves and a linear sweep primitive over them.
struct Sweep_Model {
    Slot_Block model;
    // run uses this as an index into the model, so sweep or between has to be called first; -1 is
    // no slot.
    int prim = -1;

    int add(int type, void* record) { return model.add(type, record); }
    // The sweep primitive along direction over the contour solids (by default the distances 0
    // and 10 along z).
    GCO_Plswp* sweep(const std::vector<std::vector<std::vector<int>>>& solids,
                     Vec3 direction = {0, 0, 1}, Plane_Frame plane = frame({0, 0, 0}))
    {
        // The profile curves have to be in the model already, since the contour holds their ids.
        // The record is returned after it has gone into the model so that a test can still change
        // its limits before run; a changed end_dist needs a matching end_plane.
        GCO_Plswp* r = create_plswp(GCO_MODE_EMPTY);
        r->contour = contour(solids, plane);
        r->direction = direction;
        r->parallel_limits = 1;
        r->start_dist = 0.0;
        r->end_dist = 10.0;
        // The readers give distance limits their planes as well (the caps lie on them).
        r->start_plane = frame({0, 0, 0});
        r->end_plane = frame({0, 0, 10});
        GCO_Psol* psol = create_psol(GCO_FEATURE_FULL, PSOL_PRISM);
        psol->prim.plswp = r;
        prim = model.add(GCO_PSOL, psol);
        return r;
    }
    // Between two planes normal to z.
    GCO_Plswp* between(const std::vector<std::vector<std::vector<int>>>& solids, double z1,
                       double z2)
    {
        // The distances 0 and 10 set by sweep stay in the record, but with parallel_limits at 0
        // the planes decide where the sides end.
        GCO_Plswp* r = sweep(solids);
        r->parallel_limits = 0;
        r->start_plane = frame({0, 0, z1});
        r->end_plane = frame({0, 0, z2});
        return r;
    }
    int run(Result* r)
    {
        GCO_Block* b = model.block();
        return linear_sweep_to_brep(&b->gco_data[prim], b->gco_data, b->num_ents, &r->slots,
                                    &r->count);
    }
    // A closed polygon of lines.
    std::vector<int> polygon(const std::vector<Vec3>& p)
    {
        std::vector<int> ids;
        for (size_t i = 0; i < p.size(); ++i) {
            const Vec3& a = p[i];
            // The index wraps, so the last point joins the first and the list must not repeat it:
            // n points give n strings, in piece order.
            const Vec3& b = p[(i + 1) % p.size()];
            ids.push_back(add(GCO_STRING, line(a.x, a.y, a.z, b.x, b.y, b.z)));
        }
        return ids;
    }
    std::vector<int> rectangle(double x0, double y0, double a, double b)
    {
        return polygon({{x0, y0, 0}, {x0 + a, y0, 0}, {x0 + a, y0 + b, 0}, {x0, y0 + b, 0}});
    }
};

TEST(LinearSweep, RectangleByDistancesIsOneSolidOfTabulatedSides)
{
    Sweep_Model m;
    m.sweep({{m.rectangle(0, 0, 10, 20)}});
    Result r;
    ASSERT_EQ(m.run(&r), 0);
    const int n = 4;
    // Layout for n pieces: slot 0 the solid, 1 and 3 the cap planes, 2 and 4 the cap faces, then a
    // surface and a face per side from 5. Edges start at 2n + 5, curves at 5n + 5 and vertices at
    // 8n + 5, in groups of n by piece l. That is 5 + 2n + 3n + 3n + 2n. With n = 4, piece 0 has
    // edge 13, curve 25 and vertex 37.
    ASSERT_EQ(r.count, 10 * n + 5);
    EXPECT_EQ(joined(r.check()), "");
    GCO_Brep* brep = r.rec<GCO_Brep>(0);
    ASSERT_EQ(brep_face_count(brep), 6u);
    for (int k = 0; k < 6; ++k) EXPECT_EQ(brep->faceid[k], 2 * (k + 1));
    EXPECT_EQ(r.slots[0].header->usage, 'n');
    EXPECT_EQ(r.slots[1].header->usage, 'g');
    EXPECT_EQ(r.slots[0].he_id, 0);
    EXPECT_EQ(r.type(1), GCO_PLANE);
    EXPECT_EQ(r.type(3), GCO_PLANE);
    // The start plane's axes x and y give the normal +z, which points into the solid, so the first
    // cap is reversed to face outwards. At the far end +z already points out.
    EXPECT_EQ(r.rec<GCO_Face>(2)->dirn, -1);
    EXPECT_EQ(r.rec<GCO_Face>(4)->dirn, 1);
    for (int l = 0; l < n; ++l) {
        SCOPED_TRACE(l);
        EXPECT_EQ(r.type(5 + 2 * l), GCO_TCYLINDER);
        GCO_Edge* cap = r.rec<GCO_Edge>(2 * n + 5 + l);
        EXPECT_EQ(cap->curvid, 5 * n + 5 + l);
        EXPECT_EQ(cap->vertid[0], 8 * n + 5 + l);
        EXPECT_EQ(r.type(5 * n + 5 + l), GCO_PCURVE);
        EXPECT_EQ(r.type(7 * n + 5 + l), GCO_STRING);
        EXPECT_DOUBLE_EQ(r.rec<GCO_Vertex>(8 * n + 5 + l)->org.z, 0.0);
        EXPECT_DOUBLE_EQ(r.rec<GCO_Vertex>(9 * n + 5 + l)->org.z, 10.0);
    }
    // The second corner of the rectangle, swept: vertex of piece 1.
    EXPECT_DOUBLE_EQ(r.rec<GCO_Vertex>(8 * n + 6)->org.x, 10.0);
    // The generator holds the profile piece and the directrix the straight sweep line; the bounds
    // are the two sweep distances.
    GCO_Tcyl* side = r.rec<GCO_Tcyl>(5);
    EXPECT_EQ(side->directrix->curve_type, GCO_STRING);
    EXPECT_EQ(side->generator->curve_type, GCO_PCURVE);
    EXPECT_DOUBLE_EQ(side->low_bound, 0.0);
    EXPECT_DOUBLE_EQ(side->high_bound, 10.0);
}

TEST(LinearSweep, BetweenPlanesGivesRuledSidesOnTheLimitPlanes)
{
    Sweep_Model m;
    GCO_Plswp* w = m.between({{m.rectangle(0, 0, 10, 20)}}, -2.0, 7.0);
    // A tilted second plane: z = 7 + x / 10 (unit axes: the (u,v) are lengths along them).
    const double k = 1.0 / std::sqrt(1.01);
    w->end_plane = frame({0, 0, 7}, {k, 0, 0.1 * k}, {0, 1, 0});
    Result r;
    ASSERT_EQ(m.run(&r), 0);
    ASSERT_EQ(r.count, 45);
    EXPECT_EQ(joined(r.check()), "");
    for (int l = 0; l < 4; ++l) {
        // With limits given by planes a side is a ruled surface of degree 1 by 1 here, not a
        // tabulated cylinder, because its far border need not be a shifted copy of the near one.
        ASSERT_EQ(r.type(5 + 2 * l), GCO_PSURFACE);
        GCO_Psurface* ps = r.rec<GCO_Psurface>(5 + 2 * l);
        EXPECT_EQ(ps->degree_u, 1);
        EXPECT_EQ(ps->degree_v, 1);
        for (int c = 0; c < ps->ncols; ++c) {
            // Poles are stored as x, y, z, w, so 4 * c + 2 is the z of column c. Row 0 lies on the
            // start plane and row 1 on the tilted one.
            EXPECT_DOUBLE_EQ(ps->rows[0][4 * c + 2], -2.0);
            EXPECT_NEAR(ps->rows[1][4 * c + 2], 7.0 + ps->rows[1][4 * c] / 10.0, 1e-12);
        }
    }
    EXPECT_NEAR(r.rec<GCO_Vertex>(42)->org.z, 8.0, 1e-12); // corner (10, 0) on the tilted plane
}

TEST(LinearSweep, LimitsAgainstTheContourNormalExchangeThePlanes)
{
    Sweep_Model m;
    GCO_Plswp* w = m.sweep({{m.rectangle(0, 0, 10, 20)}});
    w->start_dist = 0.0;
    w->end_dist = -10.0; // the second cap behind the first
    w->start_plane = frame({0, 0, 0});
    w->end_plane = frame({0, 0, -10});
    Result r;
    ASSERT_EQ(m.run(&r), 0);
    // The conversion rewrites the model's own record: the limits become planes and the two are
    // exchanged, so that start to end runs along the contour normal again. The sides are therefore
    // ruled, although the limits were given as distances.
    EXPECT_EQ(w->parallel_limits, 0);
    EXPECT_DOUBLE_EQ(w->start_plane.origin.z, -10.0);
    EXPECT_DOUBLE_EQ(w->end_plane.origin.z, 0.0);
    EXPECT_EQ(joined(r.check()), "");
    for (int l = 0; l < 4; ++l) {
        ASSERT_EQ(r.type(5 + 2 * l), GCO_PSURFACE);
        EXPECT_EQ(r.rec<GCO_Psurface>(5 + 2 * l)->degree_u, 1);
        EXPECT_EQ(r.rec<GCO_Psurface>(5 + 2 * l)->degree_v, 1);
    }
    EXPECT_DOUBLE_EQ(r.rec<GCO_Vertex>(37)->org.z, -10.0);
    EXPECT_DOUBLE_EQ(r.rec<GCO_Plane>(1)->org.z, -10.0);
}

TEST(LinearSweep, TwoContourSolidsFillConsecutiveGroups)
{
    Sweep_Model m;
    auto tri = m.polygon({{0, 0, 0}, {5, 0, 0}, {0, 5, 0}});
    auto pent = m.polygon({{20, 0, 0}, {25, 0, 0}, {27, 4, 0}, {22, 7, 0}, {18, 4, 0}});
    m.sweep({{tri}, {pent}});
    Result r;
    ASSERT_EQ(m.run(&r), 0);
    // Three pieces take 10 x 3 + 5 = 35 slots and five take 55, so the second solid starts at slot
    // 35. Its ids have to be shifted by that base: its first cap edge is 35 + 15 = 50, and an
    // unshifted 15 would point into the first solid.
    ASSERT_EQ(r.count, 35 + 55);
    EXPECT_EQ(joined(r.check(0)), "");
    EXPECT_EQ(joined(r.check(35)), "");
    EXPECT_EQ(joined(conversion_check::check_all_breps(r.slots, r.count)), "");
    // Every id held by the second solid's records lies in 35 .. 89.
    auto in = [](int id) { return id >= 35 && id < 90; };
    for (int id = 35; id < 90; ++id) {
        SCOPED_TRACE(id);
        if (r.type(id) == GCO_FACE) {
            GCO_Face* f = r.rec<GCO_Face>(id);
            EXPECT_EQ(f->solid, 35);
            EXPECT_TRUE(in(f->surfid));
            for (size_t i = 0; i < face_entry_count(f); ++i) EXPECT_TRUE(in(f->edgeptr[i]));
        } else if (r.type(id) == GCO_EDGE) {
            GCO_Edge* e = r.rec<GCO_Edge>(id);
            EXPECT_TRUE(in(e->curvid) && in(e->faceid[0]) && in(e->faceid[1]) && in(e->vertid[0]) &&
                        in(e->vertid[1]));
        } else if (r.type(id) == GCO_VERTEX) {
            GCO_Vertex* v = r.rec<GCO_Vertex>(id);
            EXPECT_EQ(v->solid, 35);
            for (int k = 0; k < v->ncurves; ++k) EXPECT_TRUE(in(v->edgelist[k]));
        }
    }
}

TEST(LinearSweep, ProfileWithAHoleGivesCapsOfTwoLoops)
{
    Sweep_Model m;
    auto outer = m.rectangle(0, 0, 10, 10);
    auto hole = m.polygon({{3, 3, 0}, {3, 7, 0}, {7, 7, 0}, {7, 3, 0}}); // clockwise
    m.sweep({{outer, hole}});
    Result r;
    ASSERT_EQ(m.run(&r), 0);
    // Pieces are numbered through both loops: 0 to 3 the outer one, 4 to 7 the hole.
    const int n = 8;
    ASSERT_EQ(r.count, 10 * n + 5);
    conversion_check::Counts c;
    // The hole goes right through, so the genus is 1. With 16 vertices, 24 edges, 10 faces and an
    // inner loop on each cap, 16 - 24 + 10 - 2 = 0 = 2 (1 - genus).
    EXPECT_EQ(joined(conversion_check::check_brep(r.slots, r.count, 0, 1, 1e-6, &c)), "");
    EXPECT_EQ(c.inner_loops, 2);
    GCO_Face* cap = r.rec<GCO_Face>(2);
    ASSERT_EQ(cap->ndom, 2);
    EXPECT_EQ(cap->nedges[0], 4);
    EXPECT_EQ(cap->nedges[1], 4);
    // The hole's last piece closes back to its own first, not to the outer loop's.
    EXPECT_EQ(r.rec<GCO_Edge>(2 * n + 5 + 7)->vertid[1], 8 * n + 5 + 4);
}

// The rational circle of four quadratic spans gives four exact quarter arcs: each side's
// generator a rational quadratic piece (weights 1, cos 45 degrees, 1) whose every point lies on
// the circle of radius 5 to rounding, so the swept side is the true cylinder.
TEST(LinearSweep, RationalCircleGivesFourExactRationalQuarterArcs)
{
    Sweep_Model m;
    m.sweep({{{m.add(GCO_PCURVE, circle4(5.0))}}});
    Result r;
    ASSERT_EQ(m.run(&r), 0);
    // n counts pieces, not contour curves: the single circle is cut at its inner knots into four.
    const int n = 4;
    ASSERT_EQ(r.count, 10 * n + 5);
    EXPECT_EQ(joined(r.check()), "");
    for (int l = 0; l < n; ++l) {
        SCOPED_TRACE(l);
        GCO_Tcyl* side = r.rec<GCO_Tcyl>(5 + 2 * l);
        auto* piece = static_cast<GCO_Pcurve*>(side->generator->curve);
        ASSERT_EQ(piece->degree, 2);
        ASSERT_EQ(piece->npoints, 3);
        EXPECT_EQ(piece->rational, 1);
        const double* q = piece->points;
        // The weights are compared as a ratio, so a common scale on all three would be accepted.
        EXPECT_DOUBLE_EQ(q[3], q[11]);
        EXPECT_NEAR(q[7] / q[3], std::sqrt(0.5), 1e-15);
        for (double t : {0.0, 0.1, 0.25, 0.5, 0.8, 1.0}) {
            // Each Bernstein value is multiplied by its pole's weight. At t = 0.5 on the first
            // quarter these are 0.25, 0.3536 and 0.25, so x = (1.25 + 1.7678) / 0.8536 = 3.5355.
            const double b[3] = {(1 - t) * (1 - t) * q[3], 2 * t * (1 - t) * q[7], t * t * q[11]};
            double x = 0, y = 0;
            for (int i = 0; i < 3; ++i) x += b[i] * q[4 * i], y += b[i] * q[4 * i + 1];
            const double w = b[0] + b[1] + b[2];
            // The poles are relative to the piece's origin, which is added after the division by
            // w; added before it, the origin would be scaled too.
            x = x / w + piece->origin.x;
            y = y / w + piece->origin.y;
            EXPECT_NEAR(std::hypot(x, y), 5.0, 1e-14) << t;
        }
        // Each piece starts on the circle at l x 90 degrees.
        EXPECT_NEAR(r.rec<GCO_Vertex>(8 * n + 5 + l)->org.x, 5.0 * std::cos(l * M_PI / 2), 1e-9);
        EXPECT_NEAR(r.rec<GCO_Vertex>(8 * n + 5 + l)->org.y, 5.0 * std::sin(l * M_PI / 2), 1e-9);
    }
}

TEST(LinearSweep, LoopOfOnePieceSharesItsSideEdge)
{
    Sweep_Model m;
    // A closed cubic Bezier (kind z: no stored knots): a drop from the origin round and back.
    const double pts[16] = {0, 0, 0, 1, 10, -5, 0, 1, 10, 5, 0, 1, 0, 0, 0, 1};
    auto* drop = create_pcurve(GCO_PCURVE_BEZIER, 3, 4, pts);
    m.sweep({{{m.add(GCO_PCURVE, drop)}}});
    Result r;
    ASSERT_EQ(m.run(&r), 0);
    ASSERT_EQ(r.count, 15);
    EXPECT_EQ(joined(r.check()), "");
    GCO_Face* side = r.rec<GCO_Face>(6);
    // With n = 1 the side edge is slot 4n + 5 = 9. The side face meets it twice, at the start and
    // at the end of the loop, so two of its entries name the same edge.
    EXPECT_EQ(side->edgeptr[1], 9);
    EXPECT_EQ(side->edgeptr[3], 9);
    GCO_Edge* cap = r.rec<GCO_Edge>(7);
    EXPECT_EQ(cap->vertid[0], cap->vertid[1]);
}

TEST(LinearSweep, TrimmedContourPcurveIsCutInTheModel)
{
    Sweep_Model m;
    // A straight cubic along x from 0 to 30 trimmed to 1/3 .. 2/3 (x from 10 to 20), closed by
    // three lines.
    auto* bar = nurbs(3, {0, 0, 0, 1, 10, 0, 0, 1, 20, 0, 0, 1, 30, 0, 0, 1}, {0, 0, 0, 1, 1, 1});
    // The poles are evenly spaced, so x = 30t and the trim 1/3 .. 2/3 cuts out x = 10 .. 20.
    bar->trim = 1;
    bar->extents[0] = 1.0 / 3.0;
    bar->extents[1] = 2.0 / 3.0;
    const int bar_id = m.add(GCO_PCURVE, bar);
    auto rest = m.polygon({{20, 0, 0}, {20, 5, 0}, {10, 5, 0}, {10, 0, 0}});
    rest.pop_back(); // (10, 0) -> (20, 0) is the bar
    std::vector<int> loop{bar_id};
    loop.insert(loop.end(), rest.begin(), rest.end());
    m.sweep({{loop}});
    Result r;
    ASSERT_EQ(m.run(&r), 0);
    EXPECT_EQ(joined(r.check()), "");
    // This reads the model and not the result: the trimmed curve is replaced by its cut form there
    // and the trim flag is cleared.
    GCO_Pcurve* cut = m.model.rec<GCO_Pcurve>(bar_id);
    EXPECT_EQ(cut->trim, 0);
    EXPECT_NEAR(r.rec<GCO_Vertex>(8 * 4 + 5)->org.x, 10.0, 1e-9);
}

// A round profile read from a host part keeps its circle as a conic: it is swept through the
// circle's exact rational form, every side point at the radius, the model's conic untouched.
TEST(LinearSweep, ACircleConicIsSweptThroughItsExactForm)
{
    Sweep_Model m;
    const double centre[3] = {2, 1, 0}, orient[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    const int circle =
        m.add(GCO_CONIC, create_conic(GCO_CONIC_ARC, centre, 5.0, 0.0, 2 * M_PI, orient));
    m.sweep({{{circle}}});
    Result r;
    ASSERT_EQ(m.run(&r), 0);
    // The number of pieces the circle is split into is left open and worked back from the slot
    // count, which has to have the form 10n + 5.
    ASSERT_EQ((r.count - 5) % 10, 0);
    const int n = (r.count - 5) / 10;
    ASSERT_GE(n, 1);
    EXPECT_EQ(joined(r.check()), "");
    for (int l = 0; l < n; ++l) {
        SCOPED_TRACE(l);
        const GCO_Vertex* v = r.rec<GCO_Vertex>(8 * n + 5 + l);
        EXPECT_NEAR(std::hypot(v->org.x - 2, v->org.y - 1), 5.0, 1e-9);
        EXPECT_NEAR(v->org.z, 0.0, 1e-12);
    }
    // Unlike a trimmed pcurve, which is cut in place, the conic keeps its type in the model.
    EXPECT_EQ(m.model.block()->gco_data[circle].header->entity_type, GCO_CONIC);
}

TEST(LinearSweep, ContourWithoutSolidsGivesNoSlots)
{
    Sweep_Model m;
    // No contour solids at all is a success with an empty result, whereas a contour solid without
    // curves is one of the errors below.
    m.sweep({});
    Result r;
    EXPECT_EQ(m.run(&r), 0);
    EXPECT_EQ(r.count, 0);
    EXPECT_EQ(r.slots, nullptr);
}

// set_up fills a fresh Sweep_Model and has to leave prim set. The text in messages is searched for
// within the whole output, so other lines may surround it.
struct Error_Case {
    const char* name;
    void (*set_up)(Sweep_Model* m);
    const char* messages;
};

const Error_Case kErrors[] = {
    {"vector in the first limit plane",
     [](Sweep_Model* m) {
         GCO_Plswp* w = m->between({{m->rectangle(0, 0, 1, 1)}}, 0, 5);
         // The second axis is almost z, so the sweep vector lies nearly in the plane. A small but
         // nonzero angle has to be refused too, since the projected points would run far away.
         w->start_plane = frame({0, 0, 0}, {1, 0, 0}, {0, 0.0005, 1}); // N . z = -0.0005
     },
     "Error in linear sweep - sweep vector is parallel to plane\n"},
    {"limit plane without a normal",
     [](Sweep_Model* m) {
         GCO_Plswp* w = m->between({{m->rectangle(0, 0, 1, 1)}}, 0, 5);
         // The second axis is twice the first, so their cross product is zero.
         w->end_plane = frame({0, 0, 5}, {1, 0, 0}, {2, 0, 0});
     },
     "Error in linear sweep - plane is not defined\n"},
    {"a conic without an exact form",
     [](Sweep_Model* m) {
         // The rectangle's strings take slots 0 to 3, so the curve added next gets id 4, the
         // number in the message.
         auto ids = m->rectangle(0, 0, 1, 1);
         const double centre[3] = {0, 0, 0}, orient[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
         // More than a full turn has no single exact rational form.
         ids[2] = m->add(GCO_CONIC, create_conic(GCO_CONIC_ARC, centre, 1.0, 0.0, 7.0, orient));
         m->sweep({{ids}});
     },
     "Error - contour conic 4 has no exact spline form\n"},
    {"a curve of another kind",
     [](Sweep_Model* m) {
         auto ids = m->rectangle(0, 0, 1, 1);
         // The slot holds a record, so the id is valid; it is the kind of the entity that is
         // refused.
         ids[2] = m->add(GCO_PLANE, create_plane(GCO_MODE_DEFAULT));
         m->sweep({{ids}});
     },
     "Error - unsupported curve for split contour\n - type 22\n"},
    {"a trim too small",
     [](Sweep_Model* m) {
         auto* bar = nurbs(1, {0, 0, 0, 1, 1, 0, 0, 1}, {0, 1});
         bar->trim = 1;
         bar->extents[0] = 0.5; // an extent too small to cut
         bar->extents[1] = 0.5 + 1e-9;
         auto ids = m->rectangle(0, 0, 1, 1);
         ids[0] = m->add(GCO_PCURVE, bar);
         m->sweep({{ids}});
     },
     "Pipe centre line curve cannot be trimmed\nError in conversion\n"},
    {"a curve id beyond the model",
     [](Sweep_Model* m) {
         auto ids = m->rectangle(0, 0, 1, 1);
         ids[1] = 999;
         m->sweep({{ids}});
     },
     "Error - contour curve 999 is not in the model\n"},
    {"a string without a segment",
     [](Sweep_Model* m) {
         auto ids = m->rectangle(0, 0, 1, 1);
         ids[3] =
             m->add(GCO_STRING, create_string(GCO_STRING_POINTS, 1, 0.0, 1.0, 0.0, GCO_STRING_END));
         m->sweep({{ids}});
     },
     "Error - contour string 4 has no segment\n"},
    {"a contour solid without curves", [](Sweep_Model* m) { m->sweep({{{}}}); },
     "Error in linear sweep - contour solid has no curves\n"},
    {"another primitive",
     [](Sweep_Model* m) {
         // A complete sweep is built first and prim is then pointed at the other primitive, so the
         // type of the primitive is the one thing wrong.
         m->sweep({{m->rectangle(0, 0, 1, 1)}});
         GCO_Psol* other = create_psol(GCO_FEATURE_FULL, PSOL_CLOSE);
         other->prim.pclos = create_pclos(GCO_MODE_EMPTY);
         m->prim = m->add(GCO_PSOL, other);
     },
     "Error in conversion - not a linear sweep primitive\n"},
    {"an empty slot",
     [](Sweep_Model* m) {
         auto ids = m->rectangle(0, 0, 1, 1);
         // Id 4 lies within the model but its slot has no record; it gets the same message as an
         // id past the end.
         ids[1] = m->add(GCO_STRING, nullptr);
         m->sweep({{ids}});
     },
     "Error - contour curve 4 is not in the model\n"},
    {"a rational contour pcurve with knots running back",
     [](Sweep_Model* m) {
         // The last knot steps back from 1 to 0.5. The number of knots is right, 3 poles + 2 - 1 =
         // 4, so the order alone is at fault.
         const double w = std::sqrt(0.5);
         m->sweep({{{m->add(GCO_PCURVE,
                            nurbs(2, {5, 0, 0, 1, 5, 5, 0, w, 0, 5, 0, 1}, {0, 0, 1, 0.5}, 1))}}});
     },
     "Error in conversion\n"},
};

TEST(LinearSweep, ErrorsReturnMinusOneWithTheirMessagesAndNoBlock)
{
    for (const Error_Case& c : kErrors) {
        SCOPED_TRACE(c.name);
        Sweep_Model m;
        c.set_up(&m);
        quillon_test::Progress_Capture progress;
        Result r;
        int rc = 0;
        const std::string written = progress.written([&] { rc = m.run(&r); });
        EXPECT_EQ(rc, -1);
        EXPECT_NE(written.find(c.messages), std::string::npos) << written;
        // A failure must hand back no block, even when it occurs after some curves were accepted.
        EXPECT_EQ(r.slots, nullptr);
        EXPECT_EQ(r.count, 0);
    }
}

TEST(LinearSweep, PointsMoveAlongTheVectorOntoThePlane)
{
    // The plane z = x through the origin; moving along z: (3, 1, 7) -> (3, 1, 3).
    Vec3 p[2] = {{3, 1, 7}, {-2, 4, 0}};
    // The normal is (1, 0, 1) x (0, 1, 0) = (-1, 0, 1). For (3, 1, 7) it gives 4 and for the
    // vector 2, so the point moves by -2 vectors, to z = 7 - 4 = 3; the second point moves by -1,
    // to z = -2. Neither the vector nor the first axis has unit length, and the points are
    // overwritten in place.
    const Plane_Frame f = frame({0, 0, 0}, {1, 0, 1}, {0, 1, 0});
    ASSERT_EQ(project_points_along_vector(p, 2, {0, 0, 2}, f), 0);
    EXPECT_NEAR(p[0].z, 3.0, 1e-12);
    EXPECT_NEAR(p[0].x, 3.0, 1e-12);
    EXPECT_NEAR(p[1].z, -2.0, 1e-12);
}

} // namespace

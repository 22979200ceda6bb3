// Rotating and moving the surface, topology, facet, sketch and espace records.
#include "store_ops/transforms/record_transforms.h"

#include <gtest/gtest.h>

#include <functional>

#include "gco/store/records.h"
#include "tests/support/store/transform_fixtures.h"

using namespace transform_test;

TEST(RecordTransforms, PointsTurnAndMoveWhileDirectionsOnlyTurn)
{
    GCO_Vertex* v = make_vertex(1, 0, 0);
    // Vectors are rows multiplied from the left, so each row is the image of one axis: x goes to
    // +y, y to -x, z stays. The offset of 2 along z lets the checks tell a pure turn from a full
    // move.
    const Transform4x3 quarter = rows({0, 1, 0, -1, 0, 0, 0, 0, 1}, {0, 0, 2});
    EXPECT_EQ(rotate_vertex(quarter, &v), 0);
    EXPECT_EQ(gap(v->org, Vec3{0, 1, 0}), 0.0);
    // This works on the vertex already turned above: (0,1,0) turns to (-1,0,0), then the offset
    // gives (-1,0,2).
    EXPECT_EQ(transform_vertex(quarter, &v), 0);
    EXPECT_EQ(gap(v->org, Vec3{-1, 0, 2}), 0.0);
    free_vertex(&v);

    // Sketch plane: origin turned and moved, its axes only turned.
    GCO_Sketch* s = create_sketch(0);
    // Three triples in a row: the origin (1,0,0), then the axes (1,0,0) and (0,1,0). Origin and
    // first axis start out equal, so only the 2 in the origin's z sets their results apart.
    const double cpln[9] = {1, 0, 0, 1, 0, 0, 0, 1, 0};
    std::copy(cpln, cpln + 9, s->cpln);
    EXPECT_EQ(transform_sketch(quarter, &s), 0);
    EXPECT_EQ(std::vector<double>(s->cpln, s->cpln + 9),
              (std::vector<double>{0, 1, 2, 0, 1, 0, -1, 0, 0}));
    free_sketch(&s);

    // Espace: offset turned and moved, mapping becomes mapping.R.
    const double mapping[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    GCO_Espace* e = create_espace(1800, "E", 1.0, 0.0, 0.0, 1.0, 1.0, 1.0, mapping);
    EXPECT_EQ(transform_espace_frame(quarter, &e), 0);
    EXPECT_EQ(gap(e->offset, Vec3{0, 1, 2}), 0.0);
    EXPECT_EQ(e->mapping.m[0][1], 1.0);
    EXPECT_EQ(e->mapping.m[1][0], -1.0);
    free_espace(&e);
}

TEST(RecordTransforms, OnlyHelpPointsOfAConstraintMove)
{
    GCO_Constraint* c = create_gco_constraint(0);
    c->no_of_geoms = 2;
    c->con_geoms = zeroed<Constraint_geometry*>(2);
    for (int i = 0; i < 2; ++i) {
        c->con_geoms[i] = zeroed<Constraint_geometry>();
        c->con_geoms[i]->help_point[0] = 1;
    }
    // Both geometries carry the same point, so use_help alone decides: scaling by 3 and moving by
    // 1 takes the first to 1 * 3 + 1 = 4, while the second keeps 1.
    c->con_geoms[0]->use_help = CONSTRAINT_HELP_POINT;
    c->con_geoms[1]->use_help = CONSTRAINT_HELP_PARM;
    EXPECT_EQ(transform_constraint(scaling(3, {1, 0, 0}), &c), 0);
    EXPECT_EQ(c->con_geoms[0]->help_point[0], 4.0);
    EXPECT_EQ(c->con_geoms[1]->help_point[0], 1.0);
    free_constraint(&c);
}

TEST(RecordTransforms, ARuledSurfaceTurnsItsCornersAndGenerators)
{
    GCO_Conic* arc = create_conic(0);
    arc->type = 'a';
    arc->hmajor = 1;
    mat3_identity(&arc->orient);
    GCO_Generator* g1 = generator_of(GCO_CONIC, arc);
    GCO_Generator* g2 = generator_of(GCO_STRING, line_string(1, 0, 0, 1, 0, 1));
    GCO_String* corners = line_string(1, 0, 0, 1, 0, 1);
    GCO_Rsurface* rs = create_rsurface(1400, 0, 0, 0.0, 1.0, &corners, &g1, &g2);
    // The surface is still read and moved after these three frees, so it must not depend on the
    // caller's holders.
    free_string(&corners);
    free_generator(&g1);
    free_generator(&g2);
    const Transform4x3 quarter = rows({0, 1, 0, -1, 0, 0, 0, 0, 1});
    EXPECT_EQ(rotate_rsurface(quarter, &rs), 0);
    // This pointer is read again after the translation below, so it relies on the move editing the
    // conic in place.
    const GCO_Conic* c = static_cast<GCO_Conic*>(rs->generators[0]->curve);
    // The conic's axes are the columns of orient, so the image of its x axis is gathered down the
    // first column.
    EXPECT_EQ(gap(Vec3{c->orient.m[0][0], c->orient.m[1][0], c->orient.m[2][0]}, Vec3{0, 1, 0}),
              0.0);
    EXPECT_EQ(rs->corners->sections[0].points[1], 1.0);
    const double t[3] = {0, 0, 3};
    EXPECT_EQ(translate_rsurface(t, &rs), 0);
    EXPECT_EQ(static_cast<GCO_String*>(rs->generators[1]->curve)->sections[0].points[2], 3.0);
    EXPECT_EQ(c->vertex.z, 3.0); // the offset taken along the conic's axes
    // A generator of another kind stops the move there.
    rs->generators[1]->curve_type = GCO_POINT;
    EXPECT_EQ(rotate_rsurface(quarter, &rs), -1);
    // The record is still a string, so its tag is put back before the free, which has to know what
    // kind of curve it releases.
    rs->generators[1]->curve_type = GCO_STRING;
    free_rsurface(&rs);
}

TEST(RecordTransforms, PsurfacePolesMoveAndDropTheCache)
{
    GCO_Psurface* ps = make_net(1, 1, {0, 1}, {0, 1}, [](int i, int j) {
        return std::vector<double>{double(j), double(i), 0};
    });
    ps->origin = Vec3{1, 0, 0};
    // A zeroed cache is enough, since the check only asks whether the move cleared the pointer.
    // Values cached from the old poles would no longer fit the surface.
    ps->eval_cache = zeroed<Psurface_Eval_Cache>();
    const double t[3] = {0, 0, 4};
    EXPECT_EQ(translate_psurface(t, &ps), 0);
    EXPECT_EQ(ps->eval_cache, nullptr);
    EXPECT_EQ(ps->rows[1][4 * 1 + 2], 4.0);
    EXPECT_EQ(ps->origin.z, 0.0); // the origin stays; poles are relative to it
    // Unlike the translation, the full transform carries the origin too: its x goes from 1 to 2
    // while the relative pole z goes from 4 to 8.
    EXPECT_EQ(transform_psurface_poles(scaling(2), &ps), 0);
    EXPECT_EQ(ps->origin.x, 2.0);
    EXPECT_EQ(ps->rows[1][4 * 1 + 2], 8.0);
    free_psurface(&ps);
}

TEST(RecordTransforms, Fsol2FacetLoopsAreReversedCountFirst)
{
    GCO_Fsol2* f = create_fsol2(2861, 4, 1);
    // The count of loops is negative here, yet both loops must be reversed, so its size and not
    // its sign gives the number to walk.
    f->facets[0].nloops = -2;
    f->facets[0].loops = ints({4, 0, 1, 2, 3, 3, 5, 6, 7});
    // Each loop is its point count followed by that many indices. The counts 4 and 3 must stay at
    // places 0 and 5, or the walk to the next loop would go astray.
    EXPECT_EQ(reverse_fsol2_facets(f), 0);
    EXPECT_EQ(std::vector<int>(f->facets[0].loops, f->facets[0].loops + 9),
              (std::vector<int>{4, 3, 2, 1, 0, 3, 7, 6, 5}));
    // Normals turn (and take the scale), points also move.
    f->points[0] = 1;
    f->normals[0] = 1;
    EXPECT_EQ(transform_fsol2(scaling(2, {0, 5, 0}), &f), 0);
    EXPECT_EQ(f->points[0], 2.0);
    EXPECT_EQ(f->points[1], 5.0);
    EXPECT_EQ(f->normals[0], 2.0);
    EXPECT_EQ(f->normals[1], 0.0);
    free_fsol2(&f);
    EXPECT_EQ(reverse_fsol2_facets(nullptr), -1);
}

TEST(RecordTransforms, EmptyHoldersAreRefused)
{
    const Transform4x3 m = identity();
    const double t[3] = {0, 0, 0};
    GCO_Vertex* v = nullptr;
    GCO_Rsurface* rs = nullptr;
    GCO_Psurface* ps = nullptr;
    GCO_Espace* e = nullptr;
    GCO_Fsol2* f = nullptr;
    GCO_Sketch* s = nullptr;
    GCO_Cylinder* cyl = nullptr;
    // Every holder but one is valid and points at a null record; translate_vertex gets a null
    // holder instead. Both forms must give -1.
    std::function<int()> calls[] = {
        [&] { return transform_vertex(m, &v); },
        [&] { return translate_vertex(t, nullptr); },
        [&] { return rotate_rsurface(m, &rs); },
        [&] { return translate_psurface(t, &ps); },
        [&] { return transform_espace_frame(m, &e); },
        [&] { return transform_fsol2(m, &f); },
        [&] { return transform_sketch(m, &s); },
        [&] { return rotate_cylinder_frame(m, &cyl); },
    };
    for (auto& call : calls) EXPECT_EQ(call(), -1);
}

// The analytic frames only turn: the centre point is turned about the origin
// (the move is a step of its own), both axes turned, the sizes kept.
TEST(RecordTransforms, AnalyticFramesTurnWithoutMoving)
{
    const Transform4x3 quarter = rows({0, 1, 0, -1, 0, 0, 0, 0, 1}, {0, 0, 2});
    const double C[3] = {1, 0, 0}, X[3] = {1, 0, 0}, A[3] = {0, 0, 1};
    // The record pointer is passed by value, so &s is the address of the lambda's own copy. The
    // callers go on using theirs afterwards, which holds only while the rotation edits the record
    // in place.
    auto check = [&](auto* s, auto rotate, const char* what) {
        EXPECT_EQ(rotate(quarter, &s), 0) << what;
        EXPECT_EQ(gap(s->centre_point, Vec3{0, 1, 0}), 0.0) << what;
        EXPECT_EQ(gap(s->reference_axis, Vec3{0, 1, 0}), 0.0) << what;
        EXPECT_EQ(gap(s->centre_vector, Vec3{0, 0, 1}), 0.0) << what;
    };
    GCO_Cylinder* cyl = create_cylinder(3000, 1.5, C, X, A);
    check(cyl, rotate_cylinder_frame, "cylinder");
    EXPECT_EQ(cyl->radius, 1.5);
    free_cylinder(&cyl);
    GCO_Cone* cone = create_cone(3100, 1.5, 0.25, C, X, A);
    check(cone, rotate_cone_frame, "cone");
    EXPECT_EQ(cone->radius, 1.5);
    free_cone(&cone);
    GCO_Sphere* sphere = create_sphere(3200, 1.5, C, X, A);
    check(sphere, rotate_sphere_frame, "sphere");
    free_sphere(&sphere);
    GCO_Torus* torus = create_torus(3300, 3.0, 1.0, C, X, A);
    check(torus, rotate_torus_frame, "torus");
    EXPECT_EQ(torus->major_radius, 3.0);
    free_torus(&torus);
}

// A pcurve generator of a ruled surface turns and moves with it.
TEST(RecordTransforms, ARuledSurfaceWithAPcurveGenerator)
{
    // Two poles of four doubles, x, y, z and weight: the straight line from (1,0,0) to (1,0,1).
    const double pts[8] = {1, 0, 0, 1, 1, 0, 1, 1};
    const double knots[2] = {0, 1}, origin[3] = {0, 0, 0}, ext[2] = {0, 1};
    GCO_Pcurve* pc = create_pcurve(702, 1, 2, pts, knots, origin, 0, ext, 0, 0, 0, 1, 0);
    GCO_Generator* g1 = generator_of(GCO_PCURVE, pc);
    GCO_Generator* g2 = generator_of(GCO_STRING, line_string(2, 0, 0, 2, 0, 1));
    GCO_String* corners = line_string(1, 0, 0, 2, 0, 1);
    GCO_Rsurface* rs = create_rsurface(1400, 0, 0, 0.0, 1.0, &corners, &g1, &g2);
    free_string(&corners);
    free_generator(&g1);
    free_generator(&g2);
    const Transform4x3 quarter = rows({0, 1, 0, -1, 0, 0, 0, 0, 1});
    EXPECT_EQ(rotate_rsurface(quarter, &rs), 0);
    const double t[3] = {0, 0, 3};
    EXPECT_EQ(translate_rsurface(t, &rs), 0);
    // The pole (1,0,0) turned to (0,1,0) and moved up 3, origin included.
    const GCO_Pcurve* moved = static_cast<GCO_Pcurve*>(rs->generators[0]->curve);
    // Poles are relative to the curve's origin, so the sum gives the true place whichever of the
    // two the translation changed.
    const double* p = moved->points;
    EXPECT_EQ(gap(Vec3{p[0] + moved->origin.x, p[1] + moved->origin.y, p[2] + moved->origin.z},
                  Vec3{0, 1, 3}),
              0.0);
    free_rsurface(&rs);
}

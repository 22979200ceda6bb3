// One entity of each kind the transforms move, with a point of it that a transform must carry
// like any point (p.R + T): the tables of the dispatcher tests run over it.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "geometry/splines/conic_eval.h"
#include "tests/support/store/transform_fixtures.h"

namespace transform_test {

// A test builds a record with make and reads its point back with probe, once before and once after
// a transform. Both work on void*, so probe must cast to the very type make built; nothing checks
// that the two, or the type code, agree.
struct Kind_Case {
    const char* name;
    int type;
    std::function<void*()> make;
    std::function<Vec3(void*)> probe;
};

// Reads three doubles in a row, so p must have at least three left. Callers step to a later point
// with an offset in threes: points + 3 is the second point.
inline Vec3 at(const double* p)
{
    return Vec3{p[0], p[1], p[2]};
}

// The segment runs one unit along x, so it has a length and its first point is the given one,
// which the probes read.
inline GCO_String* string_at(double x, double y, double z)
{
    return line_string(x, y, z, x + 1, y, z);
}

// The table is built anew at each call, and its lambdas capture nothing, so a case can be copied
// and outlive the vector.
inline std::vector<Kind_Case> kind_catalogue()
{
    return {
        {"point", GCO_POINT, [] { return (void*)create_point(100, 1.0, 2.0, 3.0); },
         [](void* r) {
             auto* p = static_cast<GCO_Point*>(r);
             return Vec3{p->x, p->y, p->z};
         }},
        {"conic", GCO_CONIC,
         [] {
             GCO_Conic* c = create_conic(-1);
             c->vertex = Vec3{1, 2, 3};
             return (void*)c;
         },
         [](void* r) {
             // Evaluates the curve at 0.3 rather than reading the vertex back, so a transform that
             // moves the vertex but forgets the axes is seen too. One parameter gives one point,
             // hence the three doubles.
             double phi = 0.3, p[3];
             eval_conic_pts(static_cast<GCO_Conic*>(r), 1, &phi, 0, p);
             return at(p);
         }},
        {"string", GCO_STRING, [] { return (void*)string_at(1, 2, 3); },
         [](void* r) { return at(static_cast<GCO_String*>(r)->sections[0].points); }},
        {"pcurve", GCO_PCURVE, [] { return (void*)uv_line(1, 2, 5, 6); },
         [](void* r) {
             // Control points are four doubles apart and relative to the origin: index 4 starts
             // the second one. Adding the origin gives the same place whether a transform puts its
             // translation into the origin or into the points.
             auto* p = static_cast<GCO_Pcurve*>(r);
             return Vec3{p->origin.x + p->points[4], p->origin.y + p->points[5],
                         p->origin.z + p->points[6]};
         }},
        {"psurface", GCO_PSURFACE,
         [] {
             return (void*)make_net(1, 1, {0, 1}, {0, 1}, [](int i, int j) {
                 return std::vector<double>{1.0 + j, 2.0 + i, 3};
             });
         },
         [](void* r) {
             // Row 1, second point is i = j = 1, which the lambda makes (2, 3, 3) whichever index
             // runs along the rows. As for the pcurve, the origin has to be added.
             auto* p = static_cast<GCO_Psurface*>(r);
             return Vec3{p->origin.x + p->rows[1][4], p->origin.y + p->rows[1][5],
                         p->origin.z + p->rows[1][6]};
         }},
        {"tcylinder", GCO_TCYLINDER,
         [] {
             GCO_Tcyl* t = create_tcylinder(0);
             t->directrix = generator_of(GCO_STRING, line_string(0, 0, 0, 0, 0, 1));
             t->generator = generator_of(GCO_STRING, string_at(1, 2, 3));
             return (void*)t;
         },
         [](void* r) {
             // The point lies in the curve nested in the generator, so the probe moves only if the
             // transform goes down into the nested records.
             auto* t = static_cast<GCO_Tcyl*>(r);
             return at(static_cast<GCO_String*>(t->generator->curve)->sections[0].points);
         }},
        {"srevolution", GCO_SREVOLUTION,
         [] { return (void*)srev_about_z(GCO_STRING, string_at(1, 2, 3), 0, 1); },
         [](void* r) { return at(static_cast<GCO_Srev*>(r)->axis->sections[0].points + 3); }},
        {"rsurface", GCO_RSURFACE, [] { return (void*)create_rsurface(-1); },
         [](void* r) {
             // Offset 9 is the fourth point at three doubles each, so the corner string must hold
             // at least four.
             return at(static_cast<GCO_Rsurface*>(r)->corners->sections[0].points + 9);
         }},
        {"plane", GCO_PLANE,
         [] {
             // The coefficients and the origin agree: 0*1 + 0*2 + 1*3 - 3 = 0. The origin must
             // stay on the plane if either is changed.
             const double O[3] = {1, 2, 3}, U[3] = {1, 0, 0}, V[3] = {0, 1, 0};
             return (void*)create_plane(2500, 0.0, 0.0, 1.0, -3.0, O, U, V);
         },
         [](void* r) { return static_cast<GCO_Plane*>(r)->org; }},
        {"vertex", GCO_VERTEX, [] { return (void*)make_vertex(1, 2, 3); },
         [](void* r) { return static_cast<GCO_Vertex*>(r)->org; }},
        {"cylinder", GCO_CYLINDER,
         [] {
             const double C[3] = {1, 2, 3};
             return (void*)cylinder(1, C);
         },
         [](void* r) { return static_cast<GCO_Cylinder*>(r)->centre_point; }},
        {"sphere", GCO_SPHERE,
         [] {
             // The centre is set off the origin because a rotation leaves the origin where it is;
             // there the probe would show the translation alone.
             GCO_Sphere* s = sphere(1);
             s->centre_point = Vec3{1, 2, 3};
             return (void*)s;
         },
         [](void* r) { return static_cast<GCO_Sphere*>(r)->centre_point; }},
        {"torus", GCO_TORUS,
         [] {
             GCO_Torus* t = torus(3, 1);
             t->centre_point = Vec3{1, 2, 3};
             return (void*)t;
         },
         [](void* r) { return static_cast<GCO_Torus*>(r)->centre_point; }},
        {"cst", GCO_CST,
         [] {
             // One point block with lock 0 and constraint code 0, which takes no values beyond the
             // three of its point.
             const int codes[2] = {0, 0};
             const double values[3] = {1, 2, 3};
             return (void*)create_cst(2900, 1, 0, codes, values);
         },
         [](void* r) { return at(static_cast<GCO_Cst*>(r)->cst_pt_blk[0].cst_pt); }},
        {"sketch", GCO_SKETCH,
         [] {
             // The point of the frame comes first and its two axes after it, so the probe finds
             // the point at the start of cpln.
             const double cpln[9] = {1, 2, 3, 1, 0, 0, 0, 1, 0};
             const Sketch_Lists none{};
             return (void*)create_sketch(GCO_SKETCH_FULL, cpln, &none);
         },
         [](void* r) { return at(static_cast<GCO_Sketch*>(r)->cpln); }},
        {"espace", GCO_ESPACE,
         [] {
             const double mapping[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
             return (void*)create_espace(1800, "E", 1.0, 2.0, 3.0, 1.0, 1.0, 1.0, mapping);
         },
         [](void* r) { return static_cast<GCO_Espace*>(r)->offset; }},
        {"fsol", GCO_FSOL,
         [] {
             return (void*)fsol_of({1, 2, 3}, {1, 0}, 1);
         },
         [](void* r) { return at(static_cast<GCO_Fsol*>(r)->points); }},
        {"fsol2", GCO_FSOL2,
         [] {
             // Sized for one point, so exactly three coordinates may be written by hand.
             GCO_Fsol2* f = create_fsol2(2861, 1, 1);
             f->points[0] = 1, f->points[1] = 2, f->points[2] = 3;
             return (void*)f;
         },
         [](void* r) { return at(static_cast<GCO_Fsol2*>(r)->points); }},
    };
}

} // namespace transform_test

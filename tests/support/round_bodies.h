// Solids whose faces lie on closed surfaces (cylinders, cones, spheres, tori), built through the
// kernel layer's own calls as the bridge builds bodies: one CRTOBY table, then ATTGEO of a
// surface per face, a curve per edge and a point per vertex; no (u,v) curves. Circles are edges
// of one vertex; a side face bounded by circles only has no seam unless the body gives it one.
#pragma once

#include <array>
#include <string>
#include <vector>

namespace round_bodies {

using Point = std::array<double, 3>;

struct Edge {
    int curve = 0; // geometry tag
    int v0 = 0, v1 = 0;
};
struct Loop {
    std::vector<int> edges; // +-(edge index + 1): the edge along or against its direction
    int vertex = -1;        // a loop of one vertex (edges empty)
};
struct Face {
    int surface = 0; // geometry tag
    int sense = 1;   // 1: the face's normal along the surface's
    std::vector<Loop> loops;
};
struct Spec {
    std::vector<Point> points;
    std::vector<Edge> edges;
    std::vector<Face> faces; // one shell
    bool sheet = false;
};

// The body, or 0 with the first failing ifail (or CRTOBY state) in *failure.
int build(const Spec& spec, int* failure);

// The bodies of the table, with their exact volume and area.
struct Round_Body {
    std::string name;
    Spec spec;
    double volume = 0, area = 0;
};
// A cylinder of radius r and height h on z = 0: its side bounded by its two circles only.
Round_Body cylinder(double r, double h);
// The same with the seam line at x = r that closes its side face.
Round_Body cylinder_with_seam(double r, double h);
// The same with the top circle's vertex a quarter turn on from the bottom's: no line of the
// surface joins them.
Round_Body cylinder_turned_circles(double r, double h);
// A sheet: the side of that cylinder (its circles' vertices at x = -r) with a window between the
// angles a0 and a1 (radians from x towards y) and the heights z0 and z1; two arcs and two lines
// bound the window.
Round_Body cylinder_side_with_window(double r, double h, double a0, double a1, double z0,
                                     double z1);
// A sphere of radius r: two hemispheres on the equator.
Round_Body sphere(double r);
// A sphere of radius r: each hemisphere in two halves on the meridian y = 0, whose edges meet at
// the poles with no edge across them.
Round_Body sphere_in_quarters(double r);
// A sphere of radius r as one face without loops.
Round_Body sphere_of_one_face(double r);
// A sphere of radius r: a band between z = -a and z = a and the two caps.
Round_Body sphere_band_and_caps(double r, double a);
// A cone's frustum: radius r0 at z = 0, r1 at z = h.
Round_Body frustum(double r0, double r1, double h);
// A full cone: radius r at z = 0, its apex at z = h, the apex a vertex loop of the side face.
Round_Body cone(double r, double h);
// A torus about z (major radius R, minor r): its upper and lower halves on the outer and inner
// equators.
Round_Body torus(double R, double r);
// The same torus cut on two meridians (the circles of its tube at x = R and x = -R): two halves
// that each run round the tube.
Round_Body torus_on_meridians(double R, double r);
// The same torus as one face without loops.
Round_Body torus_of_one_face(double R, double r);

} // namespace round_bodies

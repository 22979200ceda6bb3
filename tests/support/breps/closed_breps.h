// Closed one-shell B-rep solids whose faces lie on different surfaces and share their edges, for
// the facetted-solid tests and benchmarks: a cube of planes, a capped cylinder (two half
// cylinders of four edges and two plane caps of two half circles), and a box whose top is a
// bicubic Bezier psurface (one top side split in two, so the top face has five edges). Every
// face's loop runs counter-clockwise in its (u,v); dirn makes each face's normal point outwards.
#pragma once

#include <vector>

#include "tests/support/breps/brep_fixtures.h"

namespace closed_breps {

using brep_fixtures::Brep_Model;

// Side a from the origin; 8 vertices, 12 line edges, 6 plane faces.
int build_cube(double a, Brep_Model* model);
// Radius r, height h about the z axis from z = 0; the caps' and halves' arcs are conics.
int build_capped_cylinder(double r, double h, Brep_Model* model);
// The box [0, 2] x [0, 2] from z = -1 up to z = 2 + bump(x, y): its top a bicubic Bezier psurface
// (u = x / 2, v = y / 2) whose poles lift by `bump` times a fixed pattern.
int build_bspline_topped_box(double bump, Brep_Model* model);

// Solids whose closed faces are bounded by circles only (each circle an edge of one vertex), as
// translators hand them over; the closed faces come without (u,v) edge curves (the builder makes
// them), the plane caps with exact circles. Sizes in millimetres about the z axis from z = 0.
enum class Round_Solid {
    cylinder,           // radius 5, height 10: its side between its two circles
    cylinder_with_seam, // the same, its side closed by the seam line at x = 5
    sphere,             // radius 5: two hemispheres on the equator
    cone,               // radius 5 at z = 0, apex at z = 6
    frustum,            // radius 5 at z = 0, 2 at z = 6
    torus,              // major radius 10, minor 3: halves on the outer and inner equators
};
int build_round_solid(Round_Solid kind, Brep_Model* model);
// Its name, exact volume and area.
const char* round_solid_name(Round_Solid kind);
double round_solid_volume(Round_Solid kind);
double round_solid_area(Round_Solid kind);
// The cube of side a with the line of its edge from (0, 0, 0) to (0, a, 0) moved by `offset`
// off its two vertices (the vertices stay where they are). The edge's id, or -1.
int shift_cube_edge_line(Brep_Model* cube, double a, const Vec3& offset);

// The tetrahedron of corners (0, 0, 0), (a, 0, 0), (0, a, 0) and (0, 0, a): 4 vertices, 6 line
// edges, 4 plane faces (volume a^3 / 6).
int build_tetrahedron(double a, Brep_Model* model);
// The line of the edge from p to q (either way round) made to run from `from` to its end at q:
// its curve then covers only part of its edge, or runs past it. The edge's id, or -1.
int move_edge_line_start(Brep_Model* model, const Vec3& p, const Vec3& q, const Vec3& from);

// Exact volumes: the cylinder's, and the topped box's (the Bezier's mean height is the mean of
// its poles' weighted by the Bernstein integrals, all 1/4 per direction for a cubic).
double capped_cylinder_volume(double r, double h);
double bspline_topped_box_volume(double bump);

} // namespace closed_breps

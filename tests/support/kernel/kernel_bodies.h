// Polyhedral bodies built through the kernel layer's own calls, as the bridge
// builds bodies: a CRTOBY table (body, shells, faces, loops, edges, vertices),
// then ATTGEO of a plane per face, a line per edge and a point per vertex.
// Faces are vertex cycles running counter-clockwise about the outward normal.
#pragma once

#include <array>
#include <cstddef>
#include <vector>

namespace kernel_bodies {

using Point = std::array<double, 3>;

struct Polyhedron {
    std::vector<Point> points;
    std::vector<std::vector<std::vector<int>>> shells; // shell -> face -> vertex cycle
};

// The box [x, x + a] x [y, y + b] x [z, z + c].
Polyhedron cuboid(const Point& corner, double a, double b, double c);
// A prism over a regular polygon of n sides (radius r) from z = 0 to z = h.
Polyhedron prism(int sides, double radius, double height);
// Two unit cubes at the origin and at (1, 1, 1), sharing the corner (1, 1, 1).
Polyhedron cubes_sharing_a_corner();
// The box [0, 2] x [0, 1] x [0, 1] as two unit cubes side by side, one body: its four long sides
// each in two faces in one plane (split at x = 1), its four long edges each in two.
Polyhedron two_cube_box();
// Every face cycle turned the other way: the faces face into what they bound.
Polyhedron reversed(Polyhedron p);
// a's shells, then b's as shells of their own (its points appended). A solid of a
// cuboid joined with a smaller reversed cuboid inside is a solid with a cavity.
Polyhedron joined(Polyhedron a, const Polyhedron& b);

// The CRTOBY table: parallel arrays, children by identifier (negative for an
// edge used against its direction).
struct Table {
    std::vector<int> classes, ids;
    std::vector<std::vector<int>> children;
    // Positions of the blocks and the polyhedron's edges (vertex index pairs).
    int first_face = 0, first_edge = 0, first_vertex = 0;
    std::vector<std::array<int, 2>> edges;
};
Table table_of(const Polyhedron& p);

struct Built {
    int ifail = 0, state = 0, identifier = 0;
    int body = 0;
    std::vector<int> tags; // the table's order
    std::vector<int> faces, edges, vertices;
};

// CRTOBY on the table (its lists are made and deleted here).
Built run_crtoby(const Table& t, int body_type);
// Planes, lines and points made and attached; with marks, ROLSMK before each
// face. The ifail of the first failure, or 0.
int attach_geometry(const Polyhedron& p, const Table& t, const Built& b, bool mark_per_face);
// Both, for a solid body; body 0 when anything failed.
Built solid_body(const Polyhedron& p);
// The same for a sheet body.
Built sheet_body(const Polyhedron& p);
// One face of a polyhedron as a polyhedron of its own (its points only).
Polyhedron single_face(const Polyhedron& p, size_t face);

// Mass properties through MASSPR (option 14002): volume and area; ifail.
int volume_and_area(int body, double* volume, double* area);
// CHCKEN's fault tokens and entities (ifail in *ifail).
struct Fault {
    int token = 0, entity = 0;
};
std::vector<Fault> check(int body, int* ifail);

} // namespace kernel_bodies

// The polyhedral solid writer: an fsol (type 28) as a solid element (*SOL,
// sharing the solid identifier counter with the exact solids) with a header
// block, and a body element that holds the points, the shells of faces and
// their loops as edge numbers, and the edge table.
//
// Body block (big-endian, 8-byte units): halfwords npts, S (shells), E
// (edges), 1; the unit of the edge table (from 1) and halfwords 4, 0; six
// floats, the box (minimum x, maximum x, minimum y, ... maximum z); the
// points; per shell a header of two units (halfwords length, faces, colour
// field, 64; 1, 1, 0, 0x8801), then its faces (a header unit: length, loop
// count, colour field, 1; the normal; the loops: vertex count, then the
// number of the edge that ends at each vertex); the edge table (start
// point, end point, 1 when both faces of the edge lie in one shell), packed;
// two zero units. Points and normals are IBM doubles, the box IBM singles in
// the mainframe flavour.
#pragma once

#include <cstdint>
#include <ctime>
#include <vector>

#include "catia4/write/elements/entities/solid_entity_writers.h"
#include "catia4/write/solids/bodies/polyhedron_buffer.h"

struct GCO_Fsol;

// One edge of the polyhedron: its points (numbered from 1) and the same-shell flag.
struct Catia_Polyhedron_Edge {
    int start = 0, end = 0, same_shell = 0;
};

// The shells of the buffer: the facets whose loop count is negative, or 1.
int count_polyhedron_shells(const unsigned char* buffer);

// Numbers the edges of the buffer's loops in order of appearance, each loop
// entry becoming the number of the edge that ends at its vertex (an edge met
// again in the opposite direction is the same edge). 0, or
// CATIA_POLYHEDRON_TOO_BIG past 32767 edges.
int number_polyhedron_edges(unsigned char* buffer, std::vector<Catia_Polyhedron_Edge>* edges);

// The box of the points, each side widened outward by the larger of t and
// 1e-6 of its value: t is 4e-5 for an inch model (a unit factor within 0.1
// of 25.4), else 0.001 mm in model units. Minimum x, maximum x, minimum y ...
void polyhedron_box(const unsigned char* buffer, double box[6]);

// The body block of the buffer (numbered in place): *units its length.
// 0, CATIA_POLYHEDRON_TOO_BIG (nothing built) or CATIA_POLYHEDRON_NO_MEMORY.
int build_polyhedron_body_catia(unsigned char* buffer, unsigned char** body, int* units);

// Writes the polyhedron of the buffer: the solid element and the body
// element after it. *element the solid element. 0; 1001 or 1002 (the
// identifier); 1 or 3 (memory); 4 (an append); CATIA_POLYHEDRON_TOO_BIG.
int write_polyhedron_catia(unsigned char* buffer, int32_t* element);

// The fsol buffered, checked and written; the edge limit reported.
int write_polyhedral_solid_catia(int context, const GCO_Fsol& fsol, int32_t* element);

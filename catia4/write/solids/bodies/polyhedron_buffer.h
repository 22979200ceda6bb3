// The polyhedron buffer: the working image of an fsol from which the
// polyhedral solid writer builds its body block (polyhedral_solids.h), in
// little-endian order whatever the host, a whole number of 8-byte units:
//   halfwords npts, nfac, 0, 0; the points (three doubles each);
//   per facet: halfword loop count (negated when the facet starts a shell),
//   halfwords 1, 0, 0; the normal (three doubles); per loop the vertex count
//   and the vertices as 1-based point numbers; zeros to the unit.
// The first facet starts a shell, and with facet colours on every later one
// whose colour byte is below 0x80; with facet colours off the fsol is one
// shell.
#pragma once

#include <cstdint>
#include <vector>

struct GCO_Fsol;

enum Catia_Polyhedron_Status {
    CATIA_POLYHEDRON_NO_MEMORY = 1,    // the buffer or a block
    CATIA_POLYHEDRON_TOO_BIG = 0x8000, // above 32767 points, facets or edges
    CATIA_POLYHEDRON_INVALID = 0x8001  // a facet that names no points of the fsol
};

// Points, facets, loops, vertices and edges each fit a signed halfword.
constexpr int CATIA_POLYHEDRON_LIMIT = 32767;
// A loop bounds a face: three vertices at least.
constexpr int CATIA_POLYHEDRON_LOOP_MIN = 3;
// Facet colour bytes: a facet that continues the current shell, and the
// lowest byte that does not start one.
constexpr int CATIA_FACET_CONTINUES = 0x80;

// The facet colour bytes of the last fsol buffered with facet colours on:
// 0x80 for a facet marked as continuing its shell, else its colour's low
// byte.
extern std::vector<unsigned char> catia_facet_colour_bytes;

// Whether the fsol can be buffered: 0; CATIA_POLYHEDRON_TOO_BIG for more
// than 32767 points or facets; CATIA_POLYHEDRON_INVALID for no point or
// facet, a facet without loops, a loop of fewer than 3 or more than 32767
// vertices or a vertex outside the points. Each refusal has its error line.
int check_polyhedron_fsol_catia(const GCO_Fsol& fsol);

// The buffer's size in bytes (a checked fsol).
int64_t polyhedron_buffer_size(const GCO_Fsol& fsol);

// Fills the buffer of polyhedron_buffer_size bytes (zeroed by the caller);
// with facet colours on the colour bytes first. With the "c4x" data file
// open the fsol is listed there.
void fill_polyhedron_buffer(const GCO_Fsol& fsol, unsigned char* buffer);

// Reading the buffer back.
int polyhedron_halfword(const unsigned char* buffer, int64_t at); // signed
void put_polyhedron_halfword(unsigned char* buffer, int64_t at, int value);
double polyhedron_double(const unsigned char* buffer, int64_t at);

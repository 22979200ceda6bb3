// The small geometry of a cutting plane symbol: the frame its text is stroked in, a facet of the
// plane drawn as a facetted solid, and the graphics entry that lists that solid.
#pragma once

struct GCO_Dimension2;
struct GCO_Fsol;

// The text frame through three points: rows u (along p1 - p0), v (perpendicular to u in the
// plane, towards p2) and w = u x v, re-orthonormalised, into matrix (row-major). 1, or -1 (matrix
// unchanged) when the points give no plane. The plane is dumped on the debug channel.
int text_frame_from_3_points(const double p0[3], const double p1[3], const double p2[3],
                             double matrix[9]);

// Facet index of the solid becomes the triangle of its points b, c, d: normal the unit vector
// of (Pc - Pb) x (Pd - Pb), flag 1, vertex list (3, b, c, d). 0; -1 (the facet unchanged) for a
// facet or point index outside the solid, a degenerate triangle (a normal of length 1e-6 or
// less) or exhausted memory.
int set_fsol_facet_normal(GCO_Fsol* fsol, int facet, int b, int c, int d);

// Appends the symbol's entry of a facetted plane: type 11, sub_type 4, the solid's gco id,
// visible, the colour, font 1, density 1, width -1.0. 1, or 0 when memory ran out (or no
// record).
int add_fsol_graphics_to_dim2(GCO_Dimension2* symbol, int fsol_id, int colour);

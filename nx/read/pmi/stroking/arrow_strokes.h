// A drafting arrowhead as NX draws it, stroked into symbol graphics of a dimension2 in the 2D
// coordinates of its annotation: a triangle's lines, a cross, or a circle, and for a filled head
// the fill strokes (nested triangles or concentric circles, as many as the reader environment's
// arrow fill factor says).
//
// Every stroke is appended at the end of the record's graphics: role symbol, a line or a full arc
// (0 to 2 pi), visible, line width -1.0, no termination symbols; the colour (RGB), line font and
// density of arrowhead 1 in the integer preferences, but for a closed triangle's base line, which
// takes arrow line 1's colour, solid and normal.
#pragma once

#include "platform/nx/nx_uf_drawing_parts.h"

struct GCO_Dimension2;

// The head of the arrow item ann_data names (UF_DRF_ask_arrow_data) appended to the record; mpi
// the object's integer drafting preferences (NX_DRF_INTEGER_PREFERENCES), mpr its real ones (not
// used). Closed, open and arch-cross heads are a triangle of three lines from the tip (a closed
// one with its base line too), a filled head the closed triangle a length back from its origin,
// the "none" type a cross only under the cross arrowhead preference, any other type a circle of
// the head's height across. Returns NX's status (reported, nothing added) when the arrow data
// cannot be had; else 0, or the fill's result when a filled head is filled (the outline stays
// either way). -1 with nothing added for a null record, data block or preferences, or when memory
// runs out for the outline.
int read_dim_arrow_ug(GCO_Dimension2* dimension2, const int ann_data[NX_ANN_DATA_SIZE],
                      const int* mpi, const double* mpr);

// n triangles (n the fill factor) similar to tip, p0, p2 and scaled about their centroid by
// k / (n + 1), k = 1..n, each as its three sides; p1 (the base's middle) is not used. 0 (also
// for n 0); -1 with no fill stroke added for a null argument, a negative factor, memory that
// cannot be had, or a fill string that cannot be made (its error line).
int dr_ug_arrow_fill_triangle(GCO_Dimension2* dimension2, const double tip[2], const double p0[2],
                              const double p1[2], const double p2[2], const int* mpi);

// n full circles about the centre of radius radius / (n + 1) x k, k = 1..n. 0 (also for n 0); -1
// with no fill stroke added for a null argument, a negative factor or memory that cannot be had.
int dr_ug_arrow_fill_circle(GCO_Dimension2* dimension2, const double centre[2], double radius,
                            const int* mpi);

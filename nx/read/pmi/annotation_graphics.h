// The line, arc and arrow items of an NX annotation's data walk turned into the graphics and
// termination symbols of a dimension2, and the reorderings and role corrections the annotation
// readers make on them afterwards.
//
// mpi and mpr are the annotation's drafting preferences (NX_DRF_INTEGER_PREFERENCES integers,
// NX_DRF_REAL_PREFERENCES reals, counted from 0 as drf_indices.h numbers them). A null record or
// array leaves the record as it is. A graphic or symbol that memory cannot be had for is left
// out; the record stays whole (its counts always count what its lists hold).
#pragma once

#include "platform/nx/nx_uf_drawing_parts.h"

struct GCO_Dimension2;

// Two points of a segment closer than this (|dx| + |dy|) draw nothing.
constexpr double ANN_SEGMENT_MIN_LENGTH = 0.00001;
// An arrow's point within this of a graphic's end (or of one arrow size from it) ends it.
constexpr double ANN_ARROW_MATCH = 0.00001;
// Two ends of a GD&T frame's lines within this of each other in x and y meet.
constexpr double ANN_GDT_POINT_MATCH = 0.0001;

// Appends a visible line graphic for each segment 1..segments of the line item (the ends that
// UF_DRF_ask_ann_line_seg_ends gives; a segment it refuses is logged and left out, as is one
// shorter than ANN_SEGMENT_MIN_LENGTH). Its role by the form (Nx_Ann_Line_Form): extension,
// dimension (a leader in a text or datum feature record), leader, dual bracket, basic tol, iso,
// added, else unknown; coloured by the dimension text's colour for a dual bracket, the tolerance
// text's for a basic tol box, else arrow line 1's; solid, normal, width -1.0, no symbols.
void dr_ug_dim2_line_segs(GCO_Dimension2* dimension2, const int ann_data[NX_ANN_DATA_SIZE],
                          int form, int segments, const int* mpi, const double* mpr);
// Appends a visible dimension arc for each segment 1..segments of the arc item, about the item's
// origin (x, y) with its radius, between the angles UF_DRF_ask_ann_arc_seg_angles gives (a
// segment it refuses is logged and left out), in arrow line 1's colour, solid, normal, width -1.0.
void dr_ug_dim2_arc_segs(GCO_Dimension2* dimension2, const int ann_data[NX_ANN_DATA_SIZE],
                         int segments, const double origin[3], double radius, const int* mpi,
                         const double* mpr);
// An arrow of form 1..7 (Nx_Arrowhead_Type) at point, angle in radians: a termination symbol on
// the first graphic it ends. First pass, in order: a line whose nearer end (the end on a tie) lies
// within ANN_ARROW_MATCH of the point or of one arrow size (MPR arrow size) from it, an arc whose
// nearer end lies within ANN_ARROW_MATCH; location start or end. Else a second pass: a line whose
// infinite line passes within ANN_ARROW_MATCH of the point or of one arrow size from it, an arc
// that passes within ANN_ARROW_MATCH; location undefined. No match: no graphic, undefined. The
// record's sub_type then becomes undefined. Another form adds nothing and changes nothing.
void dr_ug_dim2_arrow(GCO_Dimension2* dimension2, int form, const double point[2], double angle,
                      const int* mpi, const double* mpr);
// Appends the termination symbol of an arrow form (as dr_ug_dim2_arrow's) at (x, y), angle in
// radians (kept in degrees), on the graphic (-1, or an index the record does not have: none) at
// the location: kind and variant by the form and the filled arrowhead preference, length the
// arrow size, diameter 2 size tan(included angle / 2), pointing out when the placement is arrows
// out, in arrow line 1's colour, solid, normal, width -1.0. The graphic lists it among its
// symbols.
void add_dim2_term_symbol(GCO_Dimension2* dimension2, int form, double angle, int graphic,
                          int location, double x, double y, const int* mpi, const double* mpr);
// The graphics reordered: the dimension ones, then the leaders, then the rest, each group in its
// order. Symbols' graphic indices are not renumbered: call it before arrows are read.
void order_dim2_graphics(GCO_Dimension2* dimension2);
// A datum feature symbol (exactly one symbol, a triangle, and one text of one framed sub-text):
// its dimension graphics become leaders.
void fix_datum_symbol_leaders(GCO_Dimension2* dimension2);
// A GD&T record of one symbol and two lines, a dimension line then a leader, where the two lines
// meet end to end and the one's far end or the other's lies on the symbol: the dimension line
// becomes a leader too.
void fix_gdt_leader(GCO_Dimension2* dimension2);

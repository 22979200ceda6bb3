// Dimensions and cross hatch as symbols: a dimension2's arrows, lines,
// circles and texts, or a cross hatch's boundary and hatch lines, appended to
// a symbol buffer (symbol_elements.h) with the centre and radius they span;
// and one of them written as a symbol element of its own. Termination symbols
// that are not arrows or triangles become graphics of the dimension2 itself
// (leaders), which it keeps.
#pragma once

struct GCO_Data;
struct GCO_Dim2_Graphics;
struct GCO_Dim2_Term_Symbol;
struct Catia_Symbol_Buffer;

// Appends n concentric arcs (full circles) at the symbol's position, radii
// diam / 2 / n x (n - i). 0, or -1 when the list cannot grow or its count
// does not describe it (negative, or entries without a list): nothing added.
int add_term_symbol_circles(GCO_Dim2_Graphics*** list, int* count, int n,
                            const GCO_Dim2_Term_Symbol& symbol);
// Appends two lines through the symbol's position, arms d = length / L0 long
// (diam / D0 for a cross in a circle): a plus sign for a = 0, the diagonals
// for a = 1. 0, or -1 as above.
int add_term_symbol_cross(GCO_Dim2_Graphics*** list, int* count, int a,
                          const GCO_Dim2_Term_Symbol& symbol);

// Appends the dimension2 (arrows, texts, then the graphics nothing else
// draws) on its output layer. *cx, *cy become the mean of its graphics and
// texts, *radius the largest of the given one and their reach. The status of
// the last append (0, -1, 1994). A dimension with neither graphics nor texts
// appends nothing and leaves the centre and radius.
int wr_dimension_in_symbol_catia(int mnum, GCO_Data* slots, int gco_id, double scale, double* cx,
                                 double* cy, double* radius, Catia_Symbol_Buffer* buffer);
// The same for a cross hatch: its boundary graphics and its hatch lines (the
// scale is not used).
int wr_xhatch_in_symbol_catia(int mnum, GCO_Data* slots, int gco_id, double scale, double* cx,
                              double* cy, double* radius, Catia_Symbol_Buffer* buffer);

// True when the dimension2 (or cross hatch) of the slot has nothing to draw:
// no graphics and no texts (no boundary and no hatch lines).
bool dimension_symbol_empty_catia(const GCO_Data* slots, int gco_id);

// One dimension2 or cross hatch as a symbol element in the current view with
// its override colour; the slot's tg_id then names the symbol (-9999 with the
// element map off, -3 for one with nothing to draw, which writes nothing).
// The status of put_symbol_catia.
int wr_dimension_symbol_catia(int mnum, GCO_Data* slots, int gco_id, double scale);
int wr_xhatch_symbol_catia(int mnum, GCO_Data* slots, int gco_id, double scale);

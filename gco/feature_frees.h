// Frees of the drafting and feature records that the slot free dispatches to. Their records are
// laid out by the drafting and feature entities; until those records are built here, each free
// releases the record block it is given and clears the holder (no such record owns anything
// yet). None reports an error; an empty holder is left alone.
#pragma once

struct GCO_Dimension;
struct GCO_Drawing;
struct GCO_View;
struct GCO_Dimension2;
struct GCO_Xhatch;
struct GCO_View3d;

void free_dimension(GCO_Dimension** holder);
void free_drawing(GCO_Drawing** holder);
void free_view(GCO_View** holder);
void free_dimension2(GCO_Dimension2** holder);
void free_xhatch(GCO_Xhatch** holder);
void free_view_3d(GCO_View3d** holder);

// What the read driver calls of the drafting reader: the drafts, the plane of
// an element, draw dittos and symbols, the 3D texts of an element, the
// visibility of an element and the annotations; and the draw point and line
// grids, which are not converted.
#pragma once

#include "catia4/read/annotations/annotations.h"
#include "catia4/read/annotations/draw_dittos.h"
#include "catia4/read/dimensions/drawing_planes.h"
#include "catia4/read/drafting/drafts.h"
#include "catia4/read/drafting/entity_visibility.h"
#include "catia4/read/drafting/texts_3d.h"

struct GCO_Block;

// Draw point grids and draw line grids are not converted (the element search
// does not give them): each fails (-1), so that one met is reported.
int dr_cat_dpg(int model, int catia_id, int count, const unsigned char* values, int layer,
               GCO_Block* block, int drawing_count, const int* drawing_ids);
int dr_cat_dlg(int model, int catia_id, int count, const unsigned char* values, int layer,
               GCO_Block* block, int drawing_count, const int* drawing_ids);

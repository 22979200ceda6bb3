// The two steps of a model write that act on the neutral model: every colour
// made a CATIA V4 colour index (and a solid's colour given to its faces,
// surfaces and edge curves), and the entities written, details first.
#pragma once

struct GCO_Block;
struct GCO_Data;
#include "catia4/write/elements/entities/view_visibility.h"

// Pass 1 converts each slot's COLOUR attribute (and the colours inside a
// dimension2 and the facet colours of an fsol) and stores it as kind 1; pass
// 2 gives each solid's and open solid's colour to its faces that have none,
// or to all of them with solid colours, and to their surfaces and edge
// curves. The number of attribute updates that failed.
int prepare_colours_catia(GCO_Data* slots, int count);

// With top 1, one CATIA V4 detail per master detail (named from its TAG,
// without a name after a clash) and the pass of each; then, always, the pass
// of the master workspace. written and errors gain the counts. -101 when the
// detail tables cannot grow; 0 when something was written with fewer than 200
// errors; else the status of the workspace pass.
int write_model_entities_catia(int model, int kind, int top, GCO_Block* block, int* written,
                               int* errors, const Catia_Drawing_View_Lists* drawings);

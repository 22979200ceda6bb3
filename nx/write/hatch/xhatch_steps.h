// What the cross hatch writer's files share: the run of one hatch and its phases.
#pragma once

#include <vector>

#include "platform/nx/nx_tokens.h"

struct GCO_Data;
struct GCO_Xhatch;

struct Xhatch_Run {
    GCO_Data* slots = nullptr;
    int num_ents = 0;
    int id = -1;
    GCO_Xhatch* x = nullptr;
    bool has_colour = false;
    int colour = 0;
    int drawing = -1;          // the drawing slot, -1 for a hatch without drawing
    tag_t view = NULL_TAG;     // the crosshatch's view, NULL_TAG none
    double offset[2] = {0, 0}; // the drawing's minimum extent, subtracted from graphics
    std::vector<int> counts;   // curves per boundary
    std::vector<tag_t> curves; // the boundary curves, boundary after boundary
};

// The KWL_DEBUG switch.
bool xhatch_debug();

// Lines from the boundary graphics (tag 0 where a graphic gives none). 0.
int xhatch_graphics_boundary(Xhatch_Run& r);
// The written boundary entities, the record's counts brought in line with the ones that were
// written, model boundaries closed. 0, or -1 when the hatch must be made otherwise.
int xhatch_entity_boundary(Xhatch_Run& r);

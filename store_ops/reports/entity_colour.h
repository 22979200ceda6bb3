// One RGB colour given to every entity of the model (option entity_colour).
#pragma once

#include "gco/store/gco_block.h"

struct GCO_Dimension2;
struct GCO_Fsol;
struct GCO_Fsol2;
struct GCO_View;

// The colour of the option; red -1 (the default) or a refused value set
// leaves every entity as it is. checked: the first call has looked at it.
struct Entity_Colour_Request {
    int red = -1, green = -1, blue = -1;
    bool checked = false;
};
extern Entity_Colour_Request entity_colour_request;

// Colours the entity of the slot; the result of the last setter, 0 when
// nothing was set.
int apply_entity_colour(GCO_Data* slots, int id);

int set_dim2_colour(GCO_Dimension2* d, int colour);
int set_fsol_colour(GCO_Fsol* f, int colour);
int set_fsol2_colour(GCO_Fsol2* f, int colour);
int set_view_colour(GCO_View* v, int colour);

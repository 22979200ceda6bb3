// What process_entity does around the write wrapper: the layer tables before the object is
// made (a mapped layer, a default creation width or line font for the entity alone), and the
// colour, name, blank status, width, font and attributes of the new object after.
#pragma once

#include "gco/store/tables/drafting_codes.h"
#include "platform/nx/nx_tokens.h"

struct GCO_Data;

// The creation defaults an entity changed, so that they are put back after it.
struct Nx_Creation_Defaults {
    bool width_changed = false;
    int saved_width = 0;
    int width = -1; // the layer's width entry
    bool font_changed = false;
    int saved_font = 0;
};

// The layer map, the layer width table and (qex) the layer line-font table for the entity.
Nx_Creation_Defaults apply_layer_tables(GCO_Data* slots, int id);
// Colour, name, blank status, qex dimension colours, width, font and attributes of the object
// just made for slot id. *tag becomes 0 when the attribute writer deleted the object.
void finish_new_object(GCO_Data* slots, int count, int id, tag_t* tag, const char* name,
                       bool creator_owns_appearance, Nx_Creation_Defaults* defaults);
// The creation width and line font an entity changed, back as they were (once).
void restore_creation_defaults(Nx_Creation_Defaults* defaults);

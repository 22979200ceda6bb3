// One writer per entity kind for the write dispatch: the entity's layer made
// current, the element encoder of its kind, the element hidden when the
// entity is not visible; the element number out and the status back.
#pragma once

#include <cstdint>

struct GCO_Block;
struct GCO_Data;

int wr_point_entity_catia(GCO_Data* slot, int32_t* element);
int wr_string_entity_catia(GCO_Data* slot, int32_t* element);
// One text element per line; every one coloured and hidden with the entity,
// all but the last mapped in tg_id here (the dispatch maps the last).
int wr_text_entity_catia(GCO_Block* block, int gco_id, int32_t* element);
// A true conic by its type letter, or a curve through a pcurve when its
// vertex lies outside the model space; 100 (nothing written) below the
// smallest conic length.
int wr_conic_entity_catia(GCO_Data* slot, int32_t* element);
int wr_curve_entity_catia(GCO_Data* slot, bool nurbs, int32_t* element);
int wr_surface_entity_catia(GCO_Data* slot, bool nurbs, int32_t* element);
int wr_srev_entity_catia(GCO_Data* slot, int32_t* element);
int wr_tcyl_entity_catia(GCO_Data* slot, int32_t* element);
int wr_plane_entity_catia(GCO_Data* slot, int32_t* element);
// A ditto of the detail whose DET entry is at det_address, named by the
// entity's TAG (first 70 characters).
int wr_ditto_entity_catia(GCO_Block* block, int gco_id, int32_t det_address, int32_t* element);
// A group: an identity ditto of its own detail, named after the group.
int wr_group_entity_catia(GCO_Block* block, int gco_id, int32_t det_address, int32_t* element);
int wr_cst_entity_catia(GCO_Data* slot, int32_t* element);
int wr_axis_entity_catia(GCO_Data* slot, int32_t* element);

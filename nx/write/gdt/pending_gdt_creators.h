// The GD&T creators and annotation preparations the GD&T pass calls that this build does not
// have yet. Each answers as its callers expect a failure: a creator makes no NX object, turns
// the annotation's relations into datum references so that it still reaches the
// texts-and-dimensions pass, sets the write status and gives -1; a preparation leaves the
// annotation as it is and gives -1. One place, so that the work that builds them takes them out.
#pragma once

struct GCO_Data;

// Distance annotation graphics; datum feature text placement.
int add_linear_dim2_graphics(GCO_Data* slots, int num_slots, int gco_id);
int orient_datum_feature_text(GCO_Data* slots, int num_slots, int gco_id);
// One feature control frame from text *text_number on; moves *value_position and *text_number.
int create_fcf_ug(GCO_Data* slots, int num_slots, int* ids, int list_index, int* value_position,
                  int* text_number);
int create_size_tolerance_ug(GCO_Data* slots, int num_slots, int* ids, int list_index);
// The new tag, -1 on failure.
int create_datum_identifier_ug(GCO_Data* slots, int num_slots, int gco_id);

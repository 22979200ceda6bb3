// The psol slots that the feature readers make and the post-processing
// copies: room first, then the record, its header and its ids.
#pragma once

#include <string>
#include <vector>

#include "gco/store/feature_records.h"
#include "gco/store/gco_block.h"

// A number printed as the records keep it ("%.16g", "%f", "%d").
std::string feature_text(const char* format, double value);

// The psol of slot id, or null when the slot holds none.
GCO_Psol* slot_psol(const GCO_Block* block, int id);
// The feature information of the psol of slot id, or null.
GCO_Feature_Info* slot_feature_info(const GCO_Block* block, int id);

// A psol of the kind holding `record` in the next free slot, with a header of
// layer 1 and the usage letter and the he_id given; the block grows first.
// Its gco id, or -1 (the record freed by the psol) when there is no room.
int place_feature_psol(GCO_Block* block, int prim_type, void* record, int he_id, char usage);

// A copy of the psol in slot id in the next free slot (room made first); its
// gco id, or -1.
int copy_feature_psol(GCO_Block* block, int id);

// The store counts a thickness's offsets by the faces of its feature
// information: after its face list changed from old_count faces to its
// present count, its offsets and texts are rebuilt, face b taking values[b]
// (values[0] past them, 0 without values). False when memory runs out (the
// record then holds no faces and no offsets).
bool refit_thickness_offsets(GCO_Pthck* thickness, int old_count,
                             const std::vector<double>& values);

// Appends a face to the feature information of the psol in slot id (its
// flags and, for a thickness, its offsets kept parallel). False when it has
// none or memory runs out.
bool append_feature_face(GCO_Block* block, int id, int face);

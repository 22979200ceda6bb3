// One ZID dimension2 written into the NX part: the decision road from its realm, texts,
// graphics, kind and the run's settings to a note, Kanji or Chinese note, label, associative
// dimension or, last, an assorted parts dimension; the result coloured.
#pragma once

#include "platform/nx/nx_tokens.h"

struct GCO_Data;
struct GCO_Dimension2;

// The null user attribute that marks a dimension built on created points.
constexpr const char* NX_PT_ASSOC_TITLE = "KW_PT_ASSOC";

// Sets *tag to 0 first. 0 when the entity was written or was a text dimension without text, -1
// otherwise.
int wr_dimension_ug(GCO_Data* slots, int count, int id, tag_t* tag);

// 1 when NX takes the kind of the dimension2 at slots[id] as an associative 3D dimension.
int is_assoc_3d_dim_kind(const GCO_Data* slots, int id);
// 1 when some text is a dimension value text.
int has_dim2_value_text(const GCO_Dimension2* dimension);
// The null attribute NX_PT_ASSOC_TITLE on the dimension: NX's status.
int assign_pt_assoc_attr_ug(tag_t tag);
// The label's object preferences asked and set again unchanged: 0, or -1.
int reapply_label_prefs_ug(tag_t tag);

// Ends the program after the font calibration succeeded: exit status 0, the part not saved.
// Tests put their own here.
using Calibration_Exit = void (*)(int status);
extern Calibration_Exit calibration_exit;

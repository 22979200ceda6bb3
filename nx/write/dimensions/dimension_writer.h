// One ZID dimension2 written into the NX part: the decision road from its realm, texts,
// graphics, kind and the run's settings to a note, Kanji or Chinese note, label, associative
// dimension or, last, an assorted parts dimension; the result coloured. The creators are called
// through dimension_creators (dimension_creators.h).
#pragma once

#include "platform/nx/nx_tokens.h"

struct GCO_Data;
struct GCO_Dimension2;

// The null user attribute that marks a dimension built on created points.
constexpr const char* NX_PT_ASSOC_TITLE = "KW_PT_ASSOC";

// Sub-text font names that begin so hold Kanji (Shift_JIS pairs) or Chinese characters.
constexpr const char* ZID_KANJI_FONT_PREFIX = "KAN";
constexpr const char* ZID_CHINESE_FONT_PREFIX = "chinese";
// KW_CREATE_ABC_FONT_FILE and KW_UG_CREATE_NON_ASSOCIATIVE act on this value only (case kept).
constexpr const char* NX_DIM_SWITCH_ON = "ON";

// Sets *tag to 0 first. 0 when the entity was written (*tag the object made) or was a text
// dimension without text (*tag 0); -1 otherwise, with the write status set. Entities that are
// no dimension2 (or have no record) give an error line and -1.
int wr_dimension_ug(GCO_Data* slots, int count, int id, tag_t* tag);

// 1 when NX takes the kind of the dimension2 at slots[id] as an associative 3D dimension:
// linear of sub_type 0-5, radius / diameter 0-14, every angular, arc length and ordinate one.
// 0 for every other kind, and for a slot that holds no dimension2.
int is_assoc_3d_dim_kind(const GCO_Data* slots, int id);
// 1 when some text is a dimension value text (null texts passed over), else 0.
int has_dim2_value_text(const GCO_Dimension2* dimension);
// The null attribute NX_PT_ASSOC_TITLE on the dimension: NX's status (reported when non-zero).
int assign_pt_assoc_attr_ug(tag_t tag);
// The label's object preferences asked and set again unchanged: 0, or -1 (reported).
int reapply_label_prefs_ug(tag_t tag);

// Ends the program after the font calibration, whatever it gave: exit status 0, the part not
// saved.
// Tests put their own here (wr_dimension_ug then returns 0 when it returns).
using Calibration_Exit = void (*)(int status);
extern Calibration_Exit calibration_exit;

// What outlives one dimension: KW_UG_CREATE_NON_ASSOCIATIVE "ON" met (non-associative for the
// rest of the program run, whatever the option), and the font calibration tried (it is made
// from the first dimension only). The writer's driver does not reset it between parts.
struct Dimension_Writer_Run {
    bool non_assoc_switched = false;
    bool calibration_tried = false;
};
extern Dimension_Writer_Run dimension_writer_run;
// A new program run (tests).
void reset_dimension_writer_run();

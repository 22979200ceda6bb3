// What the feature readers ask of form features, face operations, transforms, patches and
// instance sets: their parameters as the "name=formula" texts of the feature's expressions
// (edit flag 1; texts allocated, UF_free them). A feature of another kind, or a dead tag,
// answers non-zero and gives nothing. The rules of nx_uf.h's opening hold (journalled,
// injectable). Fixture calls (nx_*) set what the stand-in's creators do not make.
#pragma once

#include "platform/nx/nx_tokens.h"

// --- Face operations: taper, offset, hollow, thicken sheet, subdivide face.


// --- Scale and mirror.


// --- Trim body, patch and planes.


// --- Placed form features: bosses, pads, pockets, slots, grooves, holes; datum csys.
// Each answers the texts of a placed feature (nx_uf_forms.h's creators) in the order below, a
// text the feature has none for null (a feature as data given its texts by
// nx_set_placed_feature_parms), and the through flags as 1 when the feature runs through a face (a
// hole's through face, a slot's end faces), else 0. NX_status_wrong_type for a feature of another
// kind or one as data never given texts, NX_status_bad_value for an edit other than NX_PARMS_EDIT.
int UF_MODL_ask_boss_parms(tag_t feature, int edit, char** diameter, char** height,
                           char** taper_angle);
// sizes: length, width, height.
int UF_MODL_ask_rect_pad_parms(tag_t feature, int edit, char* sizes[3], char** corner_radius,
                               char** taper_angle);
int UF_MODL_ask_cyl_pocket_parms(tag_t feature, int edit, char** diameter, char** depth,
                                 char** floor_radius, char** taper_angle);
// sizes: length, width, depth.
int UF_MODL_ask_rect_pocket_parms(tag_t feature, int edit, char* sizes[3], char** corner_radius,
                                  char** floor_radius, char** taper_angle);
// distance: the slot's length.
int UF_MODL_ask_rect_slot_parms(tag_t feature, int edit, char** width, char** depth,
                                char** distance, int* through_flag);
int UF_MODL_ask_ball_slot_parms(tag_t feature, int edit, char** width, char** depth,
                                char** distance, int* through_flag);
int UF_MODL_ask_u_slot_parms(tag_t feature, int edit, char** width, char** depth, char** radius,
                             char** distance, int* through_flag);
// top: the neck from the placement face; bottom: the wide part below it.
int UF_MODL_ask_t_slot_parms(tag_t feature, int edit, char** top_width, char** top_depth,
                             char** bottom_width, char** bottom_depth, char** distance,
                             int* through_flag);
int UF_MODL_ask_dovetail_slot_parms(tag_t feature, int edit, char** width, char** depth,
                                    char** angle, char** distance, int* through_flag);
// width: a ball groove's ball diameter.
int UF_MODL_ask_rect_groove_parms(tag_t feature, int edit, char** diameter, char** width);
int UF_MODL_ask_ball_groove_parms(tag_t feature, int edit, char** diameter, char** width);
int UF_MODL_ask_u_groove_parms(tag_t feature, int edit, char** diameter, char** width,
                               char** radius);
int UF_MODL_ask_simple_hole_parms(tag_t feature, int edit, char** diameter, char** depth,
                                  char** tip_angle, int* through_flag);
int UF_MODL_ask_c_bore_hole_parms(tag_t feature, int edit, char** cbore_diameter, char** diameter,
                                  char** cbore_depth, char** depth, char** tip_angle,
                                  int* through_flag);
int UF_MODL_ask_c_sunk_hole_parms(tag_t feature, int edit, char** csunk_diameter, char** diameter,
                                  char** depth, char** csunk_angle, char** tip_angle,
                                  int* through_flag);
// Ours, for tests: the texts (count of them, in the ask call's order; null: none) and through
// flag (0 or 1) a feature as data (nx_create_feature) of a placed kind answers, saved with its
// part. NX_status_wrong_type for a made feature or another kind; NX_status_bad_value for a count
// other than the kind's, a flag other than 0 or 1 (or 1 for a kind without one), a text longer
// than NX_EXPRESSION_TEXT_MAX or holding a line end.
int nx_set_placed_feature_parms(tag_t feature, const char* const* texts, int count,
                                int through_flag);


// --- Instance sets.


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
// A trimmed sheet (NX's kind, made only as a feature as data: nx_create_feature) makes its body
// whole: UF_MODL_ask_feat_faces gives every face of its body.
constexpr const char* NX_FEATURE_TRIM_SHEET = "TRIM_SHT";
// A made patch's (NX_FEATURE_PATCH) target body, tool sheet body (the tag it was made with,
// consumed by the patch while it is active; NULL_TAG in a reopened part for a sheet no feature
// made, which the part file does not keep) and reverse flag (NX_PATCH_KEEP_*). A patch as data
// answers NX_status_not_found; another feature NX_status_wrong_type, a dead tag NX_status_bad_tag.
int UF_MODL_ask_patch_body_parms(tag_t feature, tag_t* target, tag_t* tool_sheet, int* reverse);
// A plane's (UF_plane_type) origin and unit normal; NX_status_wrong_type for another object.
int UF_MODL_ask_plane(tag_t plane, double origin[3], double normal[3]);


// --- Placed form features: bosses, pads, pockets, slots, grooves, holes; datum csys.


// --- Instance sets.


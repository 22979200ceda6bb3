// The function interface of the NX stand-in, continued: associative crosshatches on boundary
// curves, and the ends of the line segments a drafting object's annotation data cycles. The rules
// of nx_uf.h's opening hold.
//
// A crosshatch (UF_drafting_entity_type, UF_draft_crosshatch_subtype) keeps its boundaries (the
// curve tags by boundary, in the order given), its view (NULL_TAG none) and the crosshatch
// preferences in force at its creation (material, colour, density, angle, distance, tolerance).
// Its hatch segments are worked out from them: on lines at the hatch angle through the centre of
// the boundaries' box and at every multiple of the distance from it, each line clipped to the
// region the boundaries enclose (curves flattened within the hatch tolerance). They are derived
// again when the part is loaded, never stored.
#pragma once

#include "platform/nx/nx_tokens.h"
#include "platform/nx/nx_uf_drawing_parts.h"

constexpr int UF_draft_crosshatch_subtype = 6; // of UF_drafting_entity_type

// The drafting preferences a crosshatch takes, by their element in UF_DRF_ask_preferences' arrays
// (counted from 0).
constexpr int NX_DRF_MPI_CROSSHATCH_MATERIAL = 31;  // 1..NX_CROSSHATCH_MATERIAL_MAX
constexpr int NX_DRF_MPI_CROSSHATCH_COLOR = 67;     // an NX colour number
constexpr int NX_DRF_MPI_CROSSHATCH_DENSITY = 68;   // a line density
constexpr int NX_DRF_MPR_CROSSHATCH_ANGLE = 11;     // degrees
constexpr int NX_DRF_MPR_CROSSHATCH_DISTANCE = 12;  // model units, above 0
constexpr int NX_DRF_MPR_CROSSHATCH_TOLERANCE = 13; // model units, above 0
constexpr int NX_CROSSHATCH_MATERIAL_MAX = 10;

// A crosshatch in view (NULL_TAG: the work view's plane, the model) on boundary_count boundaries,
// boundary i made of counts[i] curves, the curves of all boundaries one after the other in curves.
// Each boundary must be a closed chain of lines, arcs or splines, every curve's end meeting the
// next one's within the part's tolerance: else NX_status_bad_value and *crosshatch NULL_TAG. A
// count below 1, a curve that is no curve, or preferences outside their ranges: NX_status_bad_value.
int UF_DRF_create_crosshatch(int boundary_count, const int counts[], const tag_t curves[],
                             tag_t view, tag_t* crosshatch);

// The ends of line segment 1..segments of a line item that UF_DRF_ask_ann_data handed out
// (a crosshatch's hatch line, a dimension's line), in its object's drafting plane: x, y.
// NX_status_bad_index outside the item's segments, NX_status_wrong_type for an item that is no line.
int UF_DRF_ask_ann_line_seg_ends(int segment, const int ann_data[NX_ANN_DATA_SIZE],
                                 double start[2], double end[2]);

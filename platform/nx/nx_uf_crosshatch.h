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
// when it is made and again whenever its part has changed since (after a load among others),
// never stored: a boundary curve edited since moves the hatch, one deleted since leaves it
// without hatch lines. A hatch line that runs along a boundary edge gives no piece there. Its
// colour is the crosshatch colour; it depends on the view it was made in (a drawing's sheet view:
// the drawing), else the work view. Saved with its part (the crosshatch record) and exported
// with its curves.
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

// Line forms of a crosshatch's annotation data (UF_DRF_ask_ann_data): each hatch line is one line
// item of this form, its segments the pieces of the line inside the region.
constexpr int NX_ANN_FORM_CROSSHATCH_LINE = 2;
// The crosshatch line densities mpi 68 takes.
constexpr int NX_CROSSHATCH_DENSITY_MIN = 1;
constexpr int NX_CROSSHATCH_DENSITY_MAX = 3;
// The most hatch lines a crosshatch spans, points a boundary curve is flattened to, points of
// all its boundaries and pieces of all its lines (ours: a distance or tolerance too fine for the
// region, or boundaries too many, refuse the crosshatch rather than fill memory).
constexpr int NX_CROSSHATCH_LINES_MAX = 100000;
constexpr int NX_CROSSHATCH_CURVE_POINTS_MAX = 1 << 16;
constexpr int NX_CROSSHATCH_POINTS_MAX = 1 << 20;
constexpr int NX_CROSSHATCH_PIECES_MAX = 1 << 20;

// A crosshatch in view on boundary_count boundaries, boundary i made of counts[i] curves, the
// curves of all boundaries one after the other in curves (each curve at most once).
// The view: a sheet view or member view of the open drawing makes a drawing crosshatch (in
// drawing coordinates: curves on the drawing as they are, model curves seen through the member
// view), as does NULL_TAG when every curve lies on the open drawing; NULL_TAG or a model view
// with model curves makes a model crosshatch, in the plane of its curves (they must lie in one
// plane within the part's tolerance). Its plane coordinates: the two model coordinates that span
// that plane when it is parallel to a principal plane (x, y / x, z / y, z), else the plane's own
// frame, its origin the first curve's start, its first axis the projection of the absolute axis
// least along the normal (a datum plane's rule), its normal's largest component positive.
// Each boundary must be a closed chain of lines, arcs, conics or splines, taken in the order
// given, each curve either way round, every curve's end meeting the next one's and the last
// one's the first one's within the part's tolerance (one curve: its own ends).
// The region is what an odd number of boundaries encloses; hatch lines run at the angle (mpr 11,
// degrees from the plane's first axis) through the centre of the box of the flattened
// boundaries and at every multiple of the distance (mpr 12) from it, curves flattened within the
// tolerance (mpr 13). The object keeps material (mpi 31), colour (mpi 67) and density (mpi 68).
// Failures give *crosshatch NULL_TAG and make nothing: NX_status_null_argument;
// NX_status_bad_value for a count below 1, a boundary that is not a closed chain, curves not in
// one plane or enclosing no area, a region too large for doubles to measure across, a view that
// is not one of the above, preferences outside their ranges, more than NX_CROSSHATCH_LINES_MAX
// hatch lines or NX_CROSSHATCH_PIECES_MAX pieces, a curve that needs more than
// NX_CROSSHATCH_CURVE_POINTS_MAX points or boundaries more than NX_CROSSHATCH_POINTS_MAX;
// NX_status_bad_tag (an object gone, a curve of another part), NX_status_wrong_type (a curve
// that is no curve, a view that is no view), NX_status_no_work_part, NX_status_tags_exhausted.
int UF_DRF_create_crosshatch(int boundary_count, const int counts[], const tag_t curves[],
                             tag_t view, tag_t* crosshatch);

// The ends of line segment 1..segments of a line item that UF_DRF_ask_ann_data handed out
// (a crosshatch's hatch line, a dimension's line), in its object's drafting plane: x, y.
// NX_status_bad_index outside the item's segments, NX_status_wrong_type for an item that is no
// line, NX_status_bad_value for a data block that names no item of its object now,
// NX_status_bad_tag for an object gone, NX_status_null_argument. A refused call gives 0, 0.
int UF_DRF_ask_ann_line_seg_ends(int segment, const int ann_data[NX_ANN_DATA_SIZE], double start[2],
                                 double end[2]);

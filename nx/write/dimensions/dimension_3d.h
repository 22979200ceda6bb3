// A model-realm dimension2 as an NX assorted parts annotation in the plane of its first text: a
// dimension, or a drafting aid when it has no appearance, from loose arcs, arrows, lines and
// texts, with its annotation names, PMI attributes and optional checks.
#pragma once

#include "platform/nx/nx_tokens.h"

struct GCO_Data;

// A view flag below 0 removes the annotation's view dependence after creation (the dimension
// writer passes NX_DIM3D_VIEW_INDEPENDENT).
constexpr int NX_DIM3D_VIEW_INDEPENDENT = -1;

// 0 with the new annotation's tag; -1 on failure (*tag 0 or what was made before the failure),
// and -1 (error line) when the slot is not a dimension2 of the count slots. The record is
// changed on the way: marked non-associative, fsol graphics expanded, spacing refitted once (the
// "adjusted" marker), the frames of a basic value that its graphics box removed. Pieces that
// cannot be drawn (an fsol, a conic id or pcurve id that names nothing of its kind, a pcurve
// of degree above 1 or without points, a text without rows) are left out, the rest is still
// made; all but the fsol kinds set the write status. The text and colour preferences set for it
// stay in force. The WCS is the caller's again on return, also after a failure, and the
// temporary coordinate system of the plane is gone.
int create_3d_non_associative_dimension2_ug(GCO_Data* slots, int count, int id, int view_flag,
                                            tag_t* tag);

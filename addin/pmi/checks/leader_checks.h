// Repairs of the leaders and termination symbols of one dimension2, for the consistency check and
// the text stroking. Each repair is one report (report_dim2_error, "GCO_ID=   , " texts: the gco
// id is not at hand here); the reasoning is traced on the debug channel. Symbol angles are
// degrees, the rest radians; points are the annotation's 2D coordinates.
//
// The size of a created or repaired symbol is the height of the first sub-text of text 0 over 3,
// the colour of a created one that sub-text's colour. When text 0 has no sub-text, the first
// sub-text of a later text serves; without any, sizes are left alone and created symbols take
// size 0 and the colour of graphics entry 0.
#pragma once

struct GCO_Dimension2;

// Every symbol gets a valid size and the colour of graphics entry 0, and is attached to the first
// line or arc (only dimension lines of a true dimension, dim_check_state.true_dim) that ends on
// its position, with the angle and location that end gives. The number of attachments made.
int assign_term_symbols(GCO_Dimension2* d, int* count);

// Arrows for a dimension without symbols: at both ends of each dimension line of a true
// dimension (its start only for a radius dimension), else on the leaders at the end away from
// text 0's origin (one arrow for a chain of leaders). The number made; -1 (reported) when the
// dimension already holds symbols.
int add_missing_term_symbols(GCO_Dimension2* d, int* count);

// Clips the end of straight leader `leader` that does not carry its symbol at the frame graphics
// (line frames: each frame line in turn; arc frames: the first that crosses it). When that end
// cannot be told, a leader end strictly inside the box (corners (x0,y0) (x1,y0) (x0,y1) (x1,y1))
// is pushed towards the leader's start by `shift` (when |shift| > 1e-4). 1 or 2 when the push
// moved the start or the end; else the status of the last frame intersection (0 success), or 0.
int fit_leader_to_frame(GCO_Dimension2* d, int leader, const double box[8], double shift);

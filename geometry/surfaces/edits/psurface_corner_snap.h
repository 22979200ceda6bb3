// The corners of a psurface's control net lined up exactly.
#pragma once

struct GCO_Psurface;

// Each coordinate of the four corner control points within tol of 0 becomes
// 0, and within tol of the same coordinate of an earlier corner becomes that
// corner's value. The evaluation cache and the degenerate code are dropped
// when a value changes.
void snap_psurface_corners(GCO_Psurface* ps, double tol);

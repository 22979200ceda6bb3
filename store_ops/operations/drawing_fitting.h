// The whole-model passes over drawings and views: fitting view boundaries to what they show,
// and moving drawings onto a requested origin.
#pragma once

struct GCO_Block;
struct GCO_Data;

// The two whole-model passes that go with the movers.
//
// fit_drawing_views: each view's boundary is tightened to the model box it shows and to the
// entities drawn in it; a view that shows nothing and whose boundary is undetermined (its
// minima at or below -T and its maxima at or above T, T the largest double over units_factor)
// is removed, and the other undetermined views are widened by 5 %; each drawing drops the views
// it no longer has and takes the box of its views and of the entities drawn on it.
void fit_drawing_views(GCO_Data* slots, int count);
// Shifts every drawing whose lower-left corner is not within 1e-6 of (x, y) onto it, with its
// views and the entities drawn on it. A failed shift is reported and marks the run's write
// status. 0.
int reset_drawing_origins(GCO_Block* block, double x, double y);

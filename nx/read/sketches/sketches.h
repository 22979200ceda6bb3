// The display part's sketches into ZID sketch entities.
#pragma once

struct GCO_Data;

// The display part's sketches at *count onwards: 0, or the status of a failing cycle step.
int cycle_sketches_ug(GCO_Data* slots, int* count);

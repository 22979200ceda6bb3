// B-surface data as the kernel's outputs give it, read into a psurface: the lists taken, the
// periodic directions unwrapped, the knot vectors clamped to their valid range.
#pragma once

#include <vector>

#include "gco/store/surface_records.h"

struct Ps_Surface_Lists {
    int vertices = 0, dimension = 0, order_u = 0, order_v = 0, count_u = 0, count_v = 0;
    int knots_u = 0, knots_v = 0, props = 0, nprops = 0;
};

struct Ps_Surface_Data {
    int dimension = 3, order_u = 0, order_v = 0, count_u = 0, count_v = 0;
    bool periodic_u = false, periodic_v = false;
    std::vector<double> vertices;         // dimension x count_u x count_v, u fastest
    std::vector<double> knots_u, knots_v; // full vectors (one period when periodic)
};

// The property list into the periodic flags (the list is deleted). The ifail.
int take_surface_props(const Ps_Surface_Lists& lists, Ps_Surface_Data* data);
// The vertex and knot lists (deleted). 0, or -1 after "Error %d in reading control points for
// surface id %d\n" or "Error %d in reading knot values for surface id %d\n".
int take_surface_lists(const Ps_Surface_Lists& lists, Ps_Surface_Data* data, int identifier);
void drop_surface_lists(const Ps_Surface_Lists& lists);
// The psurface of the data (kind n, relative to the first vertex times scale_factor), periodic
// directions unwrapped and marked closed; null when the data does not hold together.
GCO_Psurface* surface_data_to_psurface(const Ps_Surface_Data& data);
// Trims to [k[p], k[n]] in u, then v, where the end knots miss it by more than 1e-6 of the
// range. 0, or -1 after "Error in u parameter trim of surface id %d\n" (v likewise).
int clamp_psurface_to_valid_range(GCO_Psurface* psurface, int identifier);

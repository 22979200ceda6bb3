// The walk of select_region_curves around a region point, shared by its two files: the working
// state (released with it), the curve questions in the walk's parameters, and the walk itself.
//
// Walk parameters: a string's run 0..1 over its first section, any other curve's own parameter
// (a conic's angle, a pcurve's knot value), as check_curve_closed and trim_curve_to_range use them.
#pragma once

#include <cstdlib>
#include <vector>

#include "gco/store/gco_block.h"
#include "maths/vecmath.h"

constexpr double kContactTolerance = 0.01; // intersections and point contact (model units)
constexpr double kParamTolerance = 0.001;  // parameter comparisons

struct Region_Work {
    Region_Work(GCO_Data* slots_in, const int* ids_in, int count_in)
        : slots(slots_in), ids(ids_in), count(count_in), rotated(count_in, 0), used(count_in, 0),
          start_set(count_in, 0), end_set(count_in, 0), start(count_in, 0.0), end(count_in, 0.0),
          range_lo(count_in, 0.0), range_hi(count_in, 0.0)
    {}
    GCO_Data* slots;
    const int* ids;
    int count;
    bool rotating = false;
    Transform4x3 to_plane{};   // model to plane frame
    Transform4x3 from_plane{}; // its transpose
    double point[3] = {};      // the region point in the frame
    // Per listed curve: turned into the frame, part of the loop, its part [start, end] (each
    // only meaningful once set) and its parameter range once the walk has asked for it.
    std::vector<char> rotated, used, start_set, end_set;
    std::vector<double> start, end, range_lo, range_hi;
};

// Two parameter lists the intersection services allocate for the caller, freed with it.
struct Param_Lists {
    int count = 0;
    double* a = nullptr;
    double* b = nullptr;
    Param_Lists() = default;
    Param_Lists(const Param_Lists&) = delete;
    Param_Lists& operator=(const Param_Lists&) = delete;
    ~Param_Lists()
    {
        std::free(a);
        std::free(b);
    }
};

// The record of listed curve i and its entity type; nullptr for a slot that holds no conic,
// string or pcurve.
void* region_curve_record(const Region_Work* w, int i, int* type);
// The unit tangent of curve i at walk parameter t: 0, 1 when it cannot be evaluated, 2 when the
// derivative is too short to give a direction.
int region_unit_tangent(Region_Work* w, int i, double t, Vec3* tangent);
// Curve i's part of the loop. A parameter the walk never set is the matching end of the curve's
// range (start the range's start, end its end); a conic running backwards gets 2 pi on its end.
void region_used_range(const Region_Work* w, int i, double* start, double* end);
// Frees what slot id holds and leaves it empty (identifiers -1).
void empty_region_slot(GCO_Data* slots, int id);
// Walks from curve `curve` entered at t0 in sense s (+1 along the parameter, -1 against it) from
// neighbour to neighbour in list order until it is back on the start curve or has made 100
// steps, marking the curves used and setting their parts. 0, or -1 with the message given.
int walk_region(Region_Work* w, int curve, double t0, int s);

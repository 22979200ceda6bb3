// Closest points between a point or a topological entity and other entities.
#pragma once

#include <gp_Pnt.hxx>

#include <vector>

namespace kernel {

struct Closest {
    double distance = 0;
    gp_Pnt point;                  // on the entity found
    double parameters[2] = {0, 0}; // t on an edge, (u, v) on a face
    int entity = 0;
};

// The point of the entities (faces, edges, vertices, bodies) closest to p.
int closest_to_entities(const gp_Pnt& p, const std::vector<int>& entities, Closest* best);

struct Range_End {
    int entity = 0;
    gp_Pnt point;
    double parameters[2] = {0, 0};
};
// The closest pair of points of two topological entities. 0, or the failure.
int range_between(int first, int second, double* distance, Range_End ends[2]);

} // namespace kernel

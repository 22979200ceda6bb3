// The cleaning steps of the inner ring (inner_ring.h), over the ring as a whole.
#pragma once

#include <vector>

// Points first .. first + count - 1 of the boundary, and of the ring.
struct Ring_Loop {
    int first;
    int count;
};

// The ring being built: boundary points b, ring points r (2 doubles each) and the kept fraction
// of every point (1 at first: the fraction of its first offset that the ring point keeps).
struct Ring_State {
    const double* b;
    double* r;
    double* kept;
    std::vector<Ring_Loop> loops;
};

// Ring point k pulled to the fraction f of its offset; its kept fraction multiplied by f.
void pull_ring_point(Ring_State& s, int k, double f);

// A completed loop's ring: its boundary tested for self-crossing ("  Error = outer boundary self
// intersection\n", -1), offsets limited by the loop's opposite segments and by crossing neighbour
// rays, then self-crossings pulled out. 0, or -1.
int clean_inner_loop(Ring_State& s, const Ring_Loop& loop);

// Every pair of loops kept apart, ring against boundary and ring against ring.
void separate_inner_loops(Ring_State& s);

// The facetted-solid conversion of a whole solid in the order the solid writers call its steps,
// stage by stage, for the tests and the benchmark (the writers themselves are not built yet).
#pragma once

#include <vector>

#include "gco/store/gco_block.h"
#include "geometry/facets/facet_work.h"
#include "geometry/facets/solid_prep/solid_facet_data.h"

namespace fsol_conversion {

struct Conversion {
    GCO_Block* block = nullptr;
    int solid_id = -1;
    double tol = 0.0;
    Solid_Ogl_Records r{};
    Fsurf_Work_Arrays work{};
    int max_segs = 0, sum_segs = 0;
    int points = 0, facets = 0; // the estimate
    std::vector<int> first_facet;
    int sort_passes[2] = {0, 0};
    double saved_tol;
    Conversion();
    ~Conversion();
    Conversion(const Conversion&) = delete;
    Conversion& operator=(const Conversion&) = delete;
};

// The work records and the edges' point counts at tol (surf_facet_tol set to it until the
// conversion is destroyed). False when either fails.
bool prepare(GCO_Block* block, int solid_id, double tol, Conversion* c);
// The estimate.
void estimate(Conversion* c);
// The facet data sized by the estimate, the edge points with their catia ids and the faces'
// (u,v) boundaries. False when a step fails.
bool edge_points(Conversion* c);
// The faces' facets, the check and the fsol: each step's result.
int faces(Conversion* c);
int check(Conversion* c);
int fsol(Conversion* c);

} // namespace fsol_conversion

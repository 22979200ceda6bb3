// A B-rep solid made a facetted solid (type 28) for the polyhedral solid writer, with retries at
// a raised facet tolerance, and the steps it runs (replaceable, so that the retry rule can be
// shown on estimates and checks of any size).
#pragma once

#include "gco/store/gco_block.h"
#include "geometry/facets/facet_work.h"
#include "geometry/facets/solid_prep/solid_facet_data.h"

// Limits of one solid: estimated points and facets, and attempts.
constexpr int FACET_ESTIMATE_POINTS_MAX = 200000;
constexpr int FACET_ESTIMATE_FACETS_MAX = 100000;
constexpr int FACET_ATTEMPTS_MAX = 5;
constexpr int FACET_FSOL_LIMIT = 32768; // a facetted solid holds fewer points and facets

struct Solid_Facetting_Steps {
    int (*records)(GCO_Block*, int, Solid_Ogl_Records*) = build_solid_ogl_records;
    int (*edge_curves)(GCO_Block*, int, Solid_Edge_Ogl_Record*, int*, int*);
    void (*estimate)(GCO_Block*, int, int, Solid_Edge_Ogl_Record*, Face_Ogl_Record*, double, int*,
                     int*);
    int (*edge_points)(GCO_Block*, int, int, Solid_Edge_Ogl_Record*, int, Solid_Vertex_Ogl_Record*,
                       Fsurf_Work_Arrays*);
    int (*boundaries)(GCO_Block*, Face_Ogl_Record*, int, Solid_Edge_Ogl_Record*,
                      Fsurf_Work_Arrays*);
    int (*faces)(GCO_Block*, Face_Ogl_Record*, int, const Solid_Edge_Ogl_Record*,
                 Fsurf_Work_Arrays*, int*);
    int (*check)(Fsurf_Work_Arrays*, int*);
    int (*create)(const Fsurf_Work_Arrays*, GCO_Data*);
    Solid_Facetting_Steps(); // the real steps
};

// "Solid conversion - brep solid %s %d gco id %d\n" (write channel), then at most five attempts
// at facet tolerance a: an estimate above 200000 points or 100000 facets asks for a tolerance five
// times larger ("Error in facetted model size - model too big\n" once a exceeds 0.99 b), a
// topology check failing at 32768 or more points (facets) for (P / 32768)^2 (1.1 (F / 32768)^2)
// ("Error in solid facetting\n" when b < 0), any other check failure reports "Solid size  %d
// points,  %d facets\n" and "Error - Solid topology check failed\n". A retry needs b > 0 and a
// below 0.95 b; a grows by the factor up to b ("  sol_tol increased to %f\n", info); else "Error in
// solid facetting\n". The facets of each face start with a negative loop count. 0 when the slot
// holds a facetted solid, -1 with the slot unchanged.
int facet_brep_solid_catia(GCO_Block* model, int solid_id, double a, double b,
                           const Solid_Facetting_Steps& steps = Solid_Facetting_Steps());

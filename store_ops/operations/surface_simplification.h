// Simplification of the solids of a model after the read: psurfaces become
// surfaces of revolution, analytic surfaces, tabulated cylinders or planes,
// surfaces of revolution analytic surfaces, and edge pcurves lines or arcs.
#pragma once

#include "gco/store/gco_block.h"

struct GCO_Plane;
struct GCO_Tcyl;

// Face modes: none; psurfaces to srevs and on to analytic surfaces (srevs
// too); psurfaces to srevs, else tcyls or planes; psurfaces to srevs only.
enum Simplify_Face_Mode {
    SIMPLIFY_FACES_NONE = 0,
    SIMPLIFY_FACES_ANALYTIC = 1,
    SIMPLIFY_FACES_TCYL = 2,
    SIMPLIFY_FACES_SREV = 3,
};

struct Simplify_Settings {
    int face_mode = SIMPLIFY_FACES_NONE;
    int edges = 0;    // pcurves of edges to lines or arcs
    int messages = 0; // the "SIMP :" lines
};

// Simplifies the solids among the first count slots; the number of entities
// simplified.
int simplify_model_solids(GCO_Block* block, int count, double surface_tol, double edge_tol,
                          const Simplify_Settings& settings);

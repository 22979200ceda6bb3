// The phases of brep_solid_to_ps_body and what they share while one body is built.
#pragma once

#include "gco/store/gco_block.h"
#include "parasolid/bridge/nocheck_parameters.h"
#include "parasolid/bridge/topology/ps_topology.h"

// One body in the making.
struct Brep_Body_Build {
    GCO_Block* caller = nullptr; // the caller's block and brep
    int caller_id = -1;
    GCO_Block work{}; // the compact work copy (its brep at 0), when it could be made
    bool have_work = false;
    GCO_Block prepared{}; // the block prepare_brep split the brep into, when it did
    bool have_prepared = false;
    GCO_Block* block = nullptr; // where the brep is worked on now, and its id there
    int id = -1;
    Ps_Topology topology{};
    Nocheck_Parameters nocheck_state{};
    int tolerance_mark_ifail = 0; // the roll mark set before the tolerances
    int body = 0;
};

// The end of a phase: go on, or end the builder with a result.
enum Brep_Body_Step { BREP_BODY_GO_ON, BREP_BODY_NO_BODY, BREP_BODY_FAILED };

// The preparation of the work copy, in order; ends with BREP_BODY_NO_BODY (no record, or the edge
// length checks removed the body) or BREP_BODY_FAILED (prepare_brep failed).
Brep_Body_Step prepare_brep_body(Brep_Body_Build* b);

// Surfaces, curves and points made and attached to the topology's faces, edges and vertices,
// with the attributes of each; interface parameters 12 and 10 switched under nocheck meanwhile.
Brep_Body_Step attach_brep_body_geometry(Brep_Body_Build* b);

// Tolerances, repairs, check, simplification and mass properties of the body made; the result
// of the builder (b->body is set).
int finish_brep_body(Brep_Body_Build* b);

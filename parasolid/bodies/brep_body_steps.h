// The phases of brep_solid_to_ps_body and what they share while one body is built.
#pragma once

#include "gco/store/gco_block.h"
#include "parasolid/bridge/bridge_messages.h"
#include "parasolid/bridge/nocheck_parameters.h"
#include "parasolid/bridge/topology/ps_topology.h"

struct GCO_Face;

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

// The preparation of the work copy, in order; ends with BREP_BODY_NO_BODY (no record) or
// BREP_BODY_FAILED (prepare_brep failed, or the edge length checks removed the body).
Brep_Body_Step prepare_brep_body(Brep_Body_Build* b);

// Surfaces, curves and points made and attached to the topology's faces, edges and vertices,
// with the attributes of each; interface parameters 12 and 10 switched under nocheck meanwhile.
Brep_Body_Step attach_brep_body_geometry(Brep_Body_Build* b);

// Tolerances, repairs, check, simplification and mass properties of the body made; the result
// of the builder (b->body is set).
int finish_brep_body(Brep_Body_Build* b);

// What every builder that attaches a face's surface shares. The kernel surface of the face's
// surface in the face's sense: analytic kinds keep their own normal (the sense tells), the
// others are made reversed for a face against them (and turned back). 0, or the builder's code.
int make_ps_face_surface(GCO_Block* block, const GCO_Face* face, const char** kind, int* tag);
// ATTGEO's sense for the face: 1, or for a cylinder, cone, sphere or torus 0 when dirn is above 0.
int ps_face_sense(GCO_Block* block, const GCO_Face* face);
// "INFO : A problem (%d) occurred attaching %s %d %s %d to solid %d topology\n"; for 999 (the
// geometry fails the kernel's checks) also the two lines that say the body will be sewn.
void report_refused_geometry(int code, const char* what, int id, int he_id, int brep_id);

// One CHCKEN of a body: its ifail, the number of faults and the kernel's lists (0 where none was
// made): fault tokens, faulty entities, per fault a list of three reals.
struct Ps_Body_Check {
    int ifail = 0;
    int n = 0;
    int tokens = 0, entities = 0, positions = 0;
};
Ps_Body_Check check_ps_body(int body);
// The lists deleted (each position list too); cleanup_error is written when they cannot be read.
void delete_ps_body_check(Ps_Body_Check* check, const char* cleanup_error);
// SIMPEN (13681) on the body: "Error %d trying to Simplify Body Tag %d\n" on failure (its ifail
// returned), "%d Geometry Items Simplified in Body tag %d\n" through print when it simplified.
int simplify_ps_body(int body, Ps_Print print);
// MASSPR (14002, accuracy 0.95): area and volume on the info channel (a sheet's area is its amount
// and its volume 0), in millimetres when the area is below 1e-4 and the volume below 1e-6 square
// and cubic metres.
void report_ps_body_mass_properties(int body);

// The working values of one call of create_open_solid_faces, shared by its stages: the
// sp-curve lists, the CRTSFA tolerance walk, the body check and the read-back of the new edges.
#pragma once

#include "gco/store/gco_block.h"
#include "parasolid/bridge/nocheck_parameters.h"
#include "platform/kernel/kernel_pk.h"

struct GCO_Face;

struct Face_Call {
    GCO_Block* block;
    int face_id;
    GCO_Face* face;
    double etol, ftol;                 // the tolerances handed to CRTSFA
    int limit;                         // attempts of the walk: 3 times the attempt factor
    double de, df;                     // the walk's increments
    double restart_etol, restart_ftol; // after a DELENT restart
    double sp_tol1, sp_tol2;           // the two CRSPTC tolerances
    int sp_flag;                       // handed to CRSPTC and CRTSFA
    int curve_method;                  // 0; 1 once a 2D curve was used first; 2 2D given up
    bool use2d;                        // the 2D route first, for this call
    bool reversed;                     // the face was reversed for the call
    bool analytic;                     // a cylinder, cone, sphere or torus
    Nocheck_Parameters nocheck_state;
    int attempts;  // the walk's attempts, over the passes
    int rollbacks; // roll-backs after check faults
    int surface;   // kernel tags of the pass
    int loops;
    int body, face_tag;
    int prev_state, state, ifail;
    PK_MARK_t pass_mark;
    PK_MARK_t crtsfa_mark; // the NX/JT environment's mark before CRTSFA
    bool mark_ok;          // the mark before CRTSFA was set
};

// The lists of sp-curves of the face's loops as one list of lists in c->loops. 0, or -1 after
// the failure was reported (silently while ps_use2d is on).
int build_face_loops(Face_Call* c);

// After an accepted face: the new edges read back and matched, the attributes of the face and
// of its matched edges attached. 0.
int attach_face_and_edge_attributes(Face_Call* c);

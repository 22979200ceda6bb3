// One ZID face of an open solid made a kernel sheet body of one face by the trimmed-sheet
// builder CRTSFA: the face's surface and one list of sp-curves per loop, from the 3D edge curves
// or from the (u,v) curves. Awkward faces get retries: a second sp-curve tolerance, the other
// route for a curve, a walk over the edge and face tolerances with a roll-back before every new
// CRTSFA, and, when the body check finds faults, a rebuild with tighter sp-curves. An accepted
// face has its new edges read back and matched to the ZID edges they came from, and the
// attributes of the face and of those edges go onto the kernel entities.
//
// Settings (bridge_settings.h): face_edge_tol, nocheck, ps_use2d, pstrim (forced on while an edge
// curve is made), no_match, the debug channel, KWL_DEBUG and KWC_SPFACE_DUMP.
#pragma once

#include "gco/store/gco_block.h"

struct GCO_Face;
struct GCO_Pcurve;

// The face of the slot as a sheet body. *body is -1 on entry and the sheet's tag once made; *ifail
// and *state are the kernel's failure code and the last CRTSFA face state. 0 on success, -1 on
// failure (reported). The model changes in two ways: a string edge curve becomes its degree-1
// pcurve for good, and a reversed face (dirn negative) is reversed with its surface while it is
// built, then turned back when the call ends through the body check (accepted, or given up after
// check faults); a call that fails before the check leaves it reversed (dirn positive) and leaves
// interface parameters 12 and 10 as nocheck switched them. The sheet body stays in the session,
// also after a failure.
int create_open_solid_faces(GCO_Block* block, int face_id, int* body, int* ifail, int* state);

// The environment is decided by the first call, for the process: PS (roll marks work) or NX/JT
// (ROLSMK fails; PK marks stand in). A new kernel session forgets it here.
void reset_open_solid_face_environment();

// The tolerance walk's step from the states of the attempt before (prev) and the last (last),
// with the increments de and df; edge_tol_on when face_edge_tol is above 0.
void next_face_tolerances(int prev, int last, double de, double df, bool edge_tol_on, double* etol,
                          double* ftol);

// Sp-curves of a (u,v) curve by CRSPCU: the stored knots with the first and last repeated once
// more, the points with the curve's origin (and the weight when rational). 0, or -1 after
// "Error %d in creation of spcurve\n" (silent while ps_use2d is on).
int create_ps_spcurve_from_2d(int surface, GCO_Pcurve* curve, int* count, int* list);
// The curve trimmed to its whole parameter interval (ENCUPA, CRTRCU). 0 or -1 (reported).
int trim_ps_curve(int curve, int* trimmed);
// The count curves of the list trimmed, in a new list. 0 or -1 (reported).
int trim_ps_spcurves(int count, int list, int* trimmed_list);
// The structure of a list of loop lists of (trimmed) sp-curves, on the write channel.
void dump_ps_trimmed_curves(int loops);

// The ZID edge of the face that a read-back curve came from: the last entry whose edge curve
// matches at both ends and the middle within 0.00254 mm, else the first that matches at both
// ends. 0 with *edge_id, or -1.
int match_edge_by_ends_and_mid(GCO_Data* readback, int curve_id, GCO_Block* block,
                               const GCO_Face* face, int* edge_id);
// The first entry whose edge curve's ends meet the two vertices of the read-back edge within
// 0.0254 mm. 0 with *edge_id, or -1.
int match_edge_by_ends(GCO_Data* readback, int readback_edge, GCO_Block* block,
                       const GCO_Face* face, int* edge_id);

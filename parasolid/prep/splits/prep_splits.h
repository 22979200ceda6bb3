// The splitting steps of prepare_brep inside its new block: faces on psurfaces split at closed
// directions and C0 knots (or the psurface trimmed to the face), and edge curves cleared of
// collapsed end spans and smooth C0 joints and divided at their remaining C0 knots and, when
// closed, once more. New entities go to the block's next slots (the block grows first); the ids
// of new faces are appended to the caller's list.
#pragma once

#include <vector>

#include "gco/store/gco_block.h"
#include "maths/vecmath.h"

struct GCO_Pcurve;
struct GCO_Psurface;

// Pieces per direction: 1 + the C0 knots (kind n only), plus the closed flags when not both
// directions already have more than one.
void psurface_split_counts(GCO_Psurface* ps, int* nu, int* nv);
// 1 + the C0 knots, plus 1 when the pcurve is closed.
int pcurve_split_count(GCO_Pcurve* pc);

// The tolerances of the face edge-data attempts: 2e-6 / units_factor, then ten times more for
// each retry (three retries when pstolmodel is above 0, else two).
std::vector<double> edge_data_attempt_tolerances();

// The face's edge data rebuilt (retries traced and dropped), its vertex loops prepared, then
// split at closed directions and at C0 knots in u and v. 0 with the new faces appended; -1 when
// the surface is not a psurface; else the first failing step's code. *changed 1 when a surface
// was trimmed without a split.
int split_psurface_face(GCO_Block* block, int face_id, int* changed, std::vector<int>* new_faces);

// A face on a psurface closed in u (then v): trimmed to the face when it does not wrap
// (*changed 1), else split at the interior knot of greatest multiplicity (or mid-span). 0 or -1.
int split_closed_psurface_face(GCO_Block* block, int face_id, int* changed,
                               std::vector<int>* new_faces);

// Splits the face at the C0 knots of one direction (1 u, 2 v), the pieces again until none is
// left. Negative on failure, 1 when nothing was split but the surface was trimmed, else 0.
int split_face_at_multiple_knots(GCO_Block* block, int face_id, int direction,
                                 std::vector<int>* new_faces);

// The psurface trimmed in the direction to the face (to interior knots just outside it, else
// 0.001 of the face's extent beyond it), its closed flag cleared. -1 on failure or when nothing
// needs trimming; 1 when the extension to the face also moved the surface, else 0.
int trim_psurface_to_face(GCO_Block* block, int face_id, int direction, const UvBox& face_box);

// The psurface trimmed to the C0 knots that bound the face in the direction, then extended to the
// face both ways. 1 when the surface changed, 0 when not, -1 on failure.
int trim_psurface_at_face_knots(GCO_Block* block, int face_id, int direction);

// The psurface's range in the direction widened by 5e-5 of the face's extent where the face
// reaches its boundary. 1 when it moved, 0 when not, -1 on failure or for another surface.
int extend_psurface_to_face(GCO_Psurface* ps, const UvBox& face_box, int direction);

// The pcurve's trim applied, then an end span whose middle and far end both lie within tol of
// the end point trimmed off. 0 or -1.
int trim_degenerate_end_spans(GCO_Pcurve** pc, double tol);

// A C0 joint whose neighbouring control points are collinear with it in the ratio of their
// distances (within x; weights within 1e-8) loses one knot occurrence and its control point.
void remove_smooth_knots(GCO_Pcurve* pc, double x);

// The edge (whose curve is a pcurve) cut back to its vertices, collapsed spans and smooth joints
// removed, split at its C0 knots and, when closed, once more. *changed 1 when the curve changed.
// 0 or -1.
int divide_edge_curve(GCO_Block* block, int edge_id, int* changed);

// Splits the edge at the curve parameter: the second half of the curve, the vertex and the
// second edge in three new slots, and the faces' (u,v) curves split beside it. 0 or -1.
int split_edge_at_param(GCO_Block* block, int edge_id, double s);

// Parameter boxes, closure and degenerate sides of every surface kind, the
// wrapping of a parameter into a periodic range, and the (u, v) boxes of faces
// and pcurves.
//
// UvBox: umin, vmin, umax, vmax. Degenerate codes per direction: 0 none,
// 1 the low side collapses to a point, 2 the high side, 3 both.
#pragma once

#include "gco/store/curve_records.h"
#include "gco/store/gco_block.h"
#include "gco/store/surface_records.h"
#include "maths/vecmath.h"

struct GCO_Face;

// Closed flags and box of the surface in the slot; -1 (nothing written)
// with "Error in checking of surface for closed condition\n" for another kind.
int check_surface_closed(GCO_Data* slots, int id, int* uclosed, int* vclosed, UvBox* box);
// Parameter box; an unknown kind gets the unit box.
void surface_uv_box(GCO_Data* slots, int id, UvBox* box);

void psurface_uv_box(const GCO_Psurface* ps, UvBox* box);
void tcyl_uv_box(const GCO_Tcyl* tcyl, UvBox* box);
void srev_uv_box(const GCO_Srev* srev, UvBox* box);
void cone_uv_box(const GCO_Cone* cone, UvBox* box);
void torus_uv_box(const GCO_Torus* torus, UvBox* box);

void psurface_closed_flags(GCO_Psurface* ps, double tol, int* uclosed, int* vclosed, UvBox* box);
void psurface_closed_flags_default(GCO_Psurface* ps, int* uclosed, int* vclosed, UvBox* box);
void tcyl_closed_flags(const GCO_Tcyl* tcyl, int* uclosed, UvBox* box);
void srev_closed_flags(const GCO_Srev* srev, int* uclosed, int* vclosed, UvBox* box);
void rsurface_closed_flags(const GCO_Rsurface* rs, int* uclosed, int* vclosed, UvBox* box);
void torus_closed_flags(const GCO_Torus* torus, int* uclosed, int* vclosed, UvBox* box);

// Degenerate sides. The psurface codes are kept in its degenerate_code.
void psurface_degenerate_flags(GCO_Psurface* ps, double tol, int* ucode, int* vcode, UvBox* box);
void psurface_degenerate_flags_default(GCO_Psurface* ps, int* ucode, int* vcode, UvBox* box);
void srev_degenerate_flags(GCO_Srev* srev, double tol, int* ucode, int* vcode, UvBox* box);
// Default forms: the srev ends S(umin, vmin) and S(umax, vmax) within 1e-5 of
// the axis line; the torus by its radii.
void srev_degenerate_flags_default(GCO_Srev* srev, int* ucode, int* vcode, UvBox* box);
void torus_degenerate_flags_default(const GCO_Torus* torus, int* ucode, int* vcode, UvBox* box);
void rsurface_degenerate_flags(GCO_Rsurface* rs, double tol, int* ucode, int* vcode, UvBox* box);
void rsurface_degenerate_flags_default(GCO_Rsurface* rs, int* ucode, int* vcode, UvBox* box);
void torus_degenerate_flags(const GCO_Torus* torus, double tol, int* ucode, int* vcode, UvBox* box);
void cone_degenerate_flags(const GCO_Cone* cone, int* ucode, int* vcode, UvBox* box);

// Dispatch by surface kind, with the caller's tolerance or the defaults.
void surface_degenerate_flags(GCO_Data* slots, int id, double tol, int* ucode, int* vcode,
                              UvBox* box);
void surface_degenerate_flags_default(GCO_Data* slots, int id, int* ucode, int* vcode, UvBox* box);

// Ruled surface points C1(u) + v (C2(u) - C1(u)), generators at normalised
// parameters (curve 1 at 1 - u when jdir is 1). 0, or -1 after
// "  Unsupported Rsurface generator\n".
int eval_rsurface_pts(GCO_Rsurface* rs, int count, const double* uv, double* out);

// Brings value into the periodic range [low, high] by whole periods.
void wrap_periodic_param(double value, double low, double high, double* out);

// ---- (u, v) boxes of faces and pcurves
// Box of the control polygons of all the face's curves; -1 when it has none.
int face_uv_box(const GCO_Face* face, UvBox* box);
// Box of one domain; rational curves by 11 evaluated points. -1 for a domain
// outside the face, no curve list, or a domain without curves.
int face_domain_uv_box(const GCO_Face* face, int domain, UvBox* box);
// Box of the pcurve's control points (with its origin).
void pcurve_control_uv_box(const GCO_Pcurve* pc, UvBox* box);

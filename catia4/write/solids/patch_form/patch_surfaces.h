// Psurfaces made ready for patch output, before a face's (u, v) curves are
// rewritten in patch coordinates: Bezier patches collapsed to almost a point
// or a line removed, the old patch parameters scaled to a moderate speed, and
// the breakpoint lists of a psurface that is no NURBS.
//
// Patch form: every interior distinct knot of a direction has multiplicity
// equal to the degree, so that columns c du .. (c + 1) du hold u patch c
// (rows likewise in v). Breakpoint lists: per direction, the old parameter
// values of the patch boundaries and the values they take afterwards.
#pragma once

struct GCO_Face;
struct GCO_Psurface;

// Removes, first in u then in v, every Bezier patch of a NURBS psurface whose
// points all lie within tol of its first column (row), walking while the
// surface is in patch form; its neighbours close the gap (an inner patch at
// the midpoint of its ends, a first or last one onto the kept end), the knots
// after it drop by its span and the face's (u, v) curves (face may be null)
// follow. A direction of one patch is never changed. Other kinds: nothing.
void remove_small_patches_catia(GCO_Psurface* ps, GCO_Face* face, double tol);

// Scales the old u list (nu values) by the smallest g = 10^k, k 0 .. 10, that
// brings the largest control-polygon length along u (first, last and every
// dv-th row, and the middle row of a single v patch) to at most 10 times the
// old u range times g; v likewise with columns. The face's (u, v) curves are
// stretched with the lists. The lengths go to *u_length and *v_length.
// 0, or -1 with nothing changed when an old range is below 1e-6.
int scale_surface_parameters_catia(GCO_Psurface* ps, GCO_Face* face, int nu, double* old_u, int nv,
                                   double* old_v, double* u_length, double* v_length);

// The breakpoint lists by the psurface's kind: 'n' the distinct knots and
// 0, 1, ...; 's' 0 .. columns - du (rows - dv) on both sides; 'z' 0, 1. The
// lists are malloc'ed (the caller frees them). 0; -1 for another kind (lists
// untouched) or when memory runs out (lists null, counts 0).
int surface_breakpoint_lists_catia(const GCO_Psurface* ps, int* nu, double** old_u, double** new_u,
                                   int* nv, double** old_v, double** new_v);

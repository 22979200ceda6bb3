// The fixes of a fillet srev S (a circular-arc generator: a torus or sphere
// piece, type 10) against its fillet block: the one to three neighbours it
// touches along circles (circular tcyls, cylinder or cone srevs). The arc's
// centre is placed against the block's axes (on the axis for a sphere cap,
// at R - rho or R + rho from it for a torus, at the axes' meeting point for a
// corner, off two coaxial generator lines), S's axis brought along, and the
// shared edges refitted as the neighbours' circles.
#pragma once

#include "fixer/solvers/fix_support.h"

// list: count constraint indices of the face (the dependency list, or one
// entry). 0, or -1: the block could not be set ("Error %d in fillet block set
// for type 10 constraint"), a centre on the single axis of a torus block (no
// direction to move it in, S unchanged), two parallel axes without a coaxial
// solution (S moved to the fallback centre, edges not refitted), a refit that
// failed or a block surface without a shared edge.
int fix_srev_type10(const Fix_Context& c, int face, int srev, int count, const int* list);
// A further type 10 dependency of an S in place: the shared edges become the
// base surface's iso curve through the fillet's contact. 0 or -1.
int fix_srev_echo_type10(const Fix_Context& c, int face, int srev, int index);
// No block: a straight S against an arc srev is a type 4 pair; both
// constraint entries become type 4 for good. The type 4 result, or -1.
int fix_srev_type10_as_type4(const Fix_Context& c, int face, int srev, int count, const int* list);
// A triangular fillet face: the centre (target, in/out) slid along the block
// axis dir so that the apex lies at rho from its fourth surface; the apex goes
// there (state 4) and its row comes back in apex. 1 when placed, else 0.
int fix_srev_type10_single(const Fix_Context& c, int face, int srev, int neighbour, double rho,
                           const Vec3& dir, Vec3* target, int* apex);
// Two coaxial block surfaces: the arc centre where the two generator lines,
// offset by rho, meet in the meridian plane. 0, or -1 (S unchanged).
int fix_srev_2xtype10(const Fix_Context& c, int face, int srev, const int* block);
// A cone block surface: the arc centre at rho from the cone's line in the
// meridian plane; target the cone's axis point at the contact level. 0 or -1.
int fix_srev_type10_cone_centre(const Fix_Context& c, int srev, int cone, Vec3* target);

// The block surfaces of fillet and elbow fixes: a tcyl, or a srev whose
// generator is a string.
bool is_block_surface(GCO_Block* block, int id);
// A block surface's axis: point P and unit direction D (a circular tcyl: its
// circle's centre and its direction; a srev: its axis), with R the radius (a
// srev: its generator's first point's distance from the axis) and cone set
// when a srev's generator ends lie at radii more than gap_tol apart.
// 1 recorded, 0 nothing to record (a tcyl of another generator), -1 failed.
int block_axis(GCO_Block* block, int id, double gap_tol, Vec3* P, Vec3* D, double* R, bool* cone);

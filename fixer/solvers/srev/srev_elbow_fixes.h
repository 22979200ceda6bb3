// The fix of an elbow srev S (a circular generator bending a pipe, type 11):
// its generator circle must coincide with a cross-section of each straight
// pipe it joins. The elbow block is one or two pipes (circular tcyls or
// cylinder srevs, through type 11 or 5 constraints); a type 6 constraint adds
// at most one coaxial tcyl. S's axis is turned and its circle moved onto the
// pipes' axes; the edges shared with the pipes become the pipes' circles, the
// face's other edges against planes circles of S.
#pragma once

#include "fixer/solvers/fix_support.h"

struct GCO_Conic;

// list: count constraint indices of the face. 0 or -1 ("Error %d in fillet
// block set for type 11 constraint" with a block of another size, S
// unchanged).
int fix_srev_type11(const Fix_Context& c, int face, int srev, int count, const int* list);

// The procedures by block: out receives, per surface of the block and then
// the coaxial tcyl, a point of its axis at the level of its contact circle.
// 0 or -1.
int fix_srev_type11a(const Fix_Context& c, int srev, int pipe, Vec3* out);
int fix_srev_type11b(const Fix_Context& c, int srev, int pipe0, int pipe1, Vec3* out);
int fix_srev_type11c(const Fix_Context& c, int srev, int pipe, int tcyl, Vec3* out);
int fix_srev_type11d(const Fix_Context& c, int srev, const int* pipes, int tcyl, Vec3* out);
// The generator circle moved along S's axis (A, unit n) to the level of the
// pipe axis point P, at the distance of the pipe's axis (P, unit D) there, its
// plane turned to hold the axis; out the pipe's axis point at that level.
// 0, or -1 (also for a centre on S's axis, which has no direction to keep).
int fix_srev_type11_conic(GCO_Conic* conic, const Vec3& A, const Vec3& n, const Vec3& P,
                          const Vec3& D, Vec3* out);
// A remaining edge between a srev with a circular generator and a plane: a
// circle of the srev at the u of its held vertices. 0 unchanged for another
// edge; -1 when no vertex is held or a projection fails.
int fix_srev_type11v6_edge(const Fix_Context& c, int edge_row);

// The kernel's own repairs: a surface or curve examined for self-intersections and degeneracies
// and mended before it is attached again, and the edges, faces and shells of a finished body put
// through the kernel's repair functions (while repair_bodies is on; the caller tests it).
// Failures are entered in the repair issue list (ps_issues.h) with the kernel code's name.
#pragma once

// 0 when the surface is usable (no degeneracies, or all repaired; *surface may then be the
// repaired one), -1 when its degeneracies could not be fixed, or the kernel's code when they
// could not be found. A self-intersection fix is taken only when it gives exactly one surface.
int repair_ps_surface(int* surface);
// The same for a curve.
int repair_ps_curve(int* curve);
// Each edge (face) repaired on its own: the code of the last one's repair, -1 for none.
// "INFO : Edge %d tag %d Return code from edge repair = %d\n" for each refused one.
int repair_ps_edge(int n, const int* edges);
int repair_ps_face(int n, const int* faces);
// The body's shells: the kernel's code; the status told in words (24601, 24602).
int repair_ps_shells(int body);

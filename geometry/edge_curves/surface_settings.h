// Options of the face edge data, kept in geometry's own keyword table, and
// the forced-pass flag that the edge-curve fitting reads.
#pragma once

// "make_face_force": retry a failed edge curve with its fit forced to pass
// ("Force edge calcs to converge"). 0 or 1; off by default.
extern int make_face_force;
// "mfclt_check": drop the (u,v) curves of a face whose (u,v) box leaves its
// surface's box ("Special check on faces"). 0 or 1; off by default.
extern int mfclt_check;
// Set while a forced retry runs; the fitters take any span while both it and
// make_face_force are 1. Not an option: the face edge code sets and clears it.
extern int force_fit_now;

void reset_surface_settings();
// 1 when the word at *position is one of the keywords above, else 0.
int apply_surface_keyword(int word_count, char** words, int* position);

// Bodies moved by similarity transforms (rotations and translations, uniform
// scales, reflections), in place or as copies, faces and edges keeping their
// attributes. A reflection turns every face so that the solid stays outwards.
#pragma once

#include <gp_Trsf.hxx>

namespace kernel {

// True for a rotation and translation alone (no scale, no reflection).
bool is_rigid(const gp_Trsf& trsf);

// Moves the body in place: its tags stay.
int transform_body_in_place(int body, const gp_Trsf& trsf);

// A copy of the body (of any partition) moved by trsf, in the current partition: new tags,
// every attribute of the body and of its faces, edges and vertices copied.
int copy_body_placed(int body, const gp_Trsf& trsf, int* copy);

} // namespace kernel

// Solids for the NX stand-in: primitives made whole, intersections, copies of
// bodies placed by similarity transforms, partitions dropped with their part and
// bodies written as transmit text. Each call returns 0 or a failure code of
// kernel_tokens.h, writes its journal line (inputs as passed, outputs), answers
// the faults injected under its own name and changes nothing when it fails.
// Lengths are kernel units (metres); tags are those of kernel_ki.h.
#pragma once

#include <string>

// --- Primitives: each a solid body of the current partition.

// A block from its corner along x_axis, y_axis and their cross product, with
// the three edge lengths (each above 0). The axes must be unit vectors at right
// angles (KI_non_orth_matrix otherwise).
int kernel_make_block(const double corner[3], const double x_axis[3], const double y_axis[3],
                      const double lengths[3], int* body);

// A cone or frustum on the axis from base_centre: the radius base_radius there
// and top_radius at height along the unit axis. Either radius may be 0 (a cone
// to its apex), not both (KI_radii_both_0); equal radii give a cylinder.
int kernel_make_cone(const double base_centre[3], const double axis[3], double base_radius,
                     double top_radius, double height, int* body);

int kernel_make_sphere(const double centre[3], double radius, int* body);

// --- Intersection, in the form of UNIBYS and SUBBYS: the target keeps its tag,
// the tools (a tag list) are consumed, the results come as a tag list and its
// length. KI_no_common_volume when no volume is left: nothing changes then.
int kernel_intersect_bodies(int target, int tools, int* results, int* nresults);

// --- Transformations (entities of KI_class_transform, as CREROT and CRETRA
// make, applied in place by APPTRA): x' = matrix x + translation, the matrix by
// rows. A rotation with a uniform scale, or a reflection, is taken; a shear, an
// uneven scale or a singular matrix is KI_non_orth_matrix.
int kernel_make_transform(const double matrix[9], const double translation[3], int* transform);
// The reflection in the plane through point with the normal.
int kernel_make_reflection(const double point[3], const double normal[3], int* transform);
// The uniform scale about centre by factor (above 0).
int kernel_make_scale(const double centre[3], double factor, int* transform);

// --- Copies into the current partition, from a body of any partition: new
// tags, every attribute of the body and its faces, edges and vertices copied,
// the original unchanged. A reflected copy is a valid solid turned outwards.
int kernel_copy_body(int body, int* copy);
int kernel_copy_body_transformed(int body, int transform, int* copy);
// count copies, the k-th moved by the transformation applied k times (an
// instance set of rotations or translations): a tag list of them in order.
int kernel_copy_body_repeated(int body, int transform, int count, int* copies);

// --- A planar profile swept along a guide: the profile body (a sheet of one planar face, giving
// a solid, or a wire in one plane, giving a sheet) is replaced in place (its tag kept) by what it
// sweeps along the chain of the guide curves (n_curves bounded curves, in any order and sense,
// joined end to start across gaps up to gap, 0 up to 1e-3, at least the engine's 1e-7;
// KI_guide_not_connected otherwise). The chain runs from its
// end nearer the profile's centre. attitude KI_sweep_follow_guide turns the profile with the
// guide's tangent, KI_sweep_fixed keeps it as it is (a translation along the guide); the corners
// of a bent guide are mitred. A face's holes sweep holes through the solid. Every face and edge
// of the result is new.
// KI_profile_not_planar, KI_sweep_failed when the engine cannot sweep it or the result is not
// valid; the guide curves are unchanged.
int kernel_sweep_along_guide(int profile, int n_curves, const int* curves, int attitude,
                             double gap);

// --- A planar profile (a sheet of one planar face) replaced in place (its tag kept) by the face
// its loops bound when each is moved out of the face by distance in its plane (into it below
// 0): the outer loop grows, the holes shrink; a loop of straight sides has each side moved
// square to itself, meeting its neighbours at sharp corners (a 10 x 10 square by 1 is a 12 x
// 12 one), a loop of one whole circle keeps its centre. 0 changes nothing.
// KI_profile_offset_failed when a loop has other curves (arcs among lines, splines), when a
// loop collapses or a side turns round, when a hole reaches the outside, or the engine fails;
// KI_profile_not_planar; KI_wrong_class for other than a sheet. Every face and edge is new.
int kernel_offset_profile(int profile, double distance);

// --- Partitions (see kernel_session.h): drops every entity and mark of a
// partition other than the current one (KI_current_partition). Its tags are
// never given again; a dropped partition answers KI_bad_argument from then on.
int kernel_delete_partition(int partition);

// --- Transmit text: exactly what kernel_transmit writes to a file, for bodies
// stored inline in another file; kernel_receive_text reads it back.
int kernel_transmit_text(int n_bodies, const int* bodies, std::string* text);

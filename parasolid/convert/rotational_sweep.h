// A rotational sweep primitive (a planar profile turned about an axis from a start to an end
// angle) as B-rep solids in a conversion block (gco/store/conversion/conversion_block.h), one group of slots
// per contour solid. The profile is a closed loop or an open chain; the sweep a full turn
// (|end - start - 2 pi| < 0.01), more than a half turn, or at most a half turn. Per group, with n
// profile curves, k ends off the axis (open profiles) and N = n + k:
//
//   closed, full turn    14n + 1   revolved faces over 0..pi and pi..2pi
//   closed, over half    17n + 5   revolved faces over a0..am, am..a1, start and end caps
//   closed, up to half   10n + 5   revolved faces over a0..a1, caps
//   open, full turn      14n + 7k - 3   discs of the ends off the axis, revolved faces
//   open, over half      17N + 2   sectors of the ends off the axis, revolved faces, side caps
//   open, up to half     10N + 5
//
// The group's slots: the brep, the surface and face pairs, the edges, their curves in edge order
// and the vertices; the faces and curves are made as revolved_faces.h says.
#pragma once

#include "gco/store/gco_block.h"
#include "maths/vecmath.h"
#include "parasolid/convert/revolved_faces.h"

struct GCO_Prswp;

// The primitive's slot (a psol of a rotational sweep) and the model's slots. 0 with the new
// block (null and 0 without contour solids), or -1 after its messages with nothing handed back.
// An open profile's ends within 0.25 / units_factor of the axis are snapped onto it in the model.
int rotational_sweep_to_brep(const GCO_Data* primitive, GCO_Data* slots, int num_slots,
                             GCO_Data** out, int* count);

// The six builders the entry chooses from (same contract).
int revolve_closed_full_turn(const GCO_Data* primitive, GCO_Data* slots, int num_slots,
                             GCO_Data** out, int* count);
int revolve_closed_over_half(const GCO_Data* primitive, GCO_Data* slots, int num_slots,
                             GCO_Data** out, int* count);
int revolve_closed_up_to_half(const GCO_Data* primitive, GCO_Data* slots, int num_slots,
                              GCO_Data** out, int* count);
int revolve_open_full_turn(const GCO_Data* primitive, GCO_Data* slots, int num_slots,
                           GCO_Data** out, int* count);
int revolve_open_over_half(const GCO_Data* primitive, GCO_Data* slots, int num_slots,
                           GCO_Data** out, int* count);
int revolve_open_up_to_half(const GCO_Data* primitive, GCO_Data* slots, int num_slots,
                            GCO_Data** out, int* count);

// T(theta): the right-handed turn by theta about the line through P along a, with r and n the
// other two axes of the turn's frame (rows r, a, n).
void axis_rotation_transform(const Vec3& P, const Vec3& r, const Vec3& a, const Vec3& n,
                             double theta, Transform4x3* out);

// The sweep sign (-1 when the reference point lies on the r side of the axis) and the frame of
// revolution, filled into rev (whose P, a, n, r are set).
void revolve_orientation_frame(const Vec3& reference, Revolution* rev);

// The count points carried by the first transform, then two more copies appended, each the
// previous copy under the second transform: points must hold 3 x count.
void rotate_points_three_angles(Vec3* points, int count, const Transform4x3& first,
                                const Transform4x3& second);

// Flags of the two ends of an open profile: 1 when off the axis (|(end - P).r| at least
// 0.25 / units_factor).
void profile_ends_on_axis(const Revolution& rev, const Vec3& first, const Vec3& last, int* e0,
                          int* e1);

// Moves an end of curve id (which 0: its start, 1: its end) onto point in the model: a string's
// first or last point of its first section, a pcurve's first or last pole (trimmed first when
// its trim flag is set); a conic is left. 0, or -1 when the trim fails.
int snap_profile_end_to_axis(int which, GCO_Data* slots, int id, const Vec3& point);

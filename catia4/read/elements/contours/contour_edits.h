// Edits of the curves of a primitive's contour: a single closed curve split
// in two, a two-point string made a straight pcurve, a curve reversed, the
// ends of a curve moved onto the joined points of its contour and the curve
// laid into the contour plane, the limit planes of a swept contour aligned
// with it, and the test of a straight curve lying in a plane.
//
// A plane record is twelve doubles: origin, first axis, second axis, unit normal.
#pragma once

struct GCO_Data;
struct GCO_Pcurve;
struct GCO_String;

// Splits the curve of slot into two halves, the second into the empty slot
// `half` (same header and he_id): a conic at the middle of its angles, a
// pcurve by its trim range. 0, or -1 ("Split curve for unsupported curve -
// type %d\n" for another kind, or when the copy cannot be made).
int util_split_curve(GCO_Data* slot, GCO_Data* half);
int split_conic_at_mid_angle(GCO_Data* slot, GCO_Data* half);
int split_pcurve_at_mid_range(GCO_Data* slot, GCO_Data* half);

// A string's first two points as a straight degree-1 pcurve in its place
// (entity type 6). 0, or -1 with the slot unchanged (no two points).
int util_line_string_to_pcurve(GCO_Data* slot);

// Reverses a string's first section or a pcurve; other kinds stay.
void util_reverse_curve(GCO_Data* slot);

// Puts the first and last point on the joined start and end (6 doubles) and
// projects every point onto the plane; warns "Warning: contour curve not in
// defined plane- error %f\n" beyond 0.1. -1 (unchanged) for several sections.
int util_fit_string_to_plane(GCO_String* string, const double joined[6], const double plane[12]);
// The same for a pcurve: a new origin on the plane at the joined start, the
// last control point at the joined end, every control point projected. 0.
int util_fit_pcurve_to_plane(GCO_Pcurve* pcurve, const double joined[6], const double plane[12]);

// Turns each limit plane whose normal points against the contour normal, takes
// the contour's axes for both when both are parallel to it within 1e-5
// (parallel 1, else 0), and gives each limit plane's height along the
// contour normal. 0.
int align_limit_planes(const double contour[12], double limit1[12], double limit2[12],
                       double heights[2], int* parallel);

// 1 when the slot holds a straight curve (a string of one two-point section,
// a pcurve of two control points) whose ends both lie strictly closer than
// tol to the plane through point with the normal; else 0.
int util_line_in_plane(GCO_Data* slots, int id, const double point[3], const double normal[3],
                       double tol);

// In-place editing of curve records (reverse, trim, cut, extend) and the
// questions callers ask of curves: parameter range, end points, closedness,
// equality of two pcurves, centroid.
//
// Record-level operations take the record; entity-level ones take the gco
// slot array and a gco id and dispatch on the entity type (2 conic, 3 string,
// 6 pcurve, some also 44 comp_crv); another type gives -1.
#pragma once

struct GCO_Conic;
struct GCO_Data;
struct GCO_Pcurve;
struct GCO_String;

void reverse_conic(GCO_Conic** conic);
void reverse_string(GCO_String** string);
// Reverses poles, knots, extents (kind n) and the evaluation cache.
void reverse_pcurve(GCO_Pcurve** pcurve);

// Cuts the pcurve to its extents when its trim flag is set, rebasing the
// knots to start at 0. 0 (trimmed, or nothing to do) or -1 with a message.
int trim_pcurve(GCO_Pcurve** pcurve);

// Start and end point (6 doubles). 0, the evaluator's result, or -1.
int pcurve_end_points(GCO_Pcurve* pcurve, double* out);

// 0 different, 1 equal, 2 same shape with another origin, first knot or extents.
int pcurves_equal(const GCO_Pcurve* a, const GCO_Pcurve* b, double tol);

// Twice the signed integral of y dx over the xy projection.
int pcurve_area_xy(GCO_Pcurve* pcurve, double* area);

// Ends (6 doubles) and unit direction of a string of one two-point section.
int line_string_direction(const GCO_String* string, double* ends, double* dir);

// Entity level.
void reverse_curve(GCO_Data* slot);
int trim_curve_to_range(GCO_Data* slots, int id, double start, double end);
// Cuts the curve at x, its own parameter (as projections and mode 0 evaluations give it): flag
// 0 drops the part before x when x lies in the first half, flag 1 the part after it in the
// second half. 0 when nothing is cut, else the trim's result.
int cut_curve_at_param(GCO_Data* slots, int id, double x, int flag);
// The factor from the range curve_param_range gives (0 .. 1 for a string) to the curve's own
// parameter: a string's segment count over its first section, 1 for any other curve.
double curve_param_scale(const GCO_Data* slots, int id);
int split_curve_in_two(GCO_Data* slots, int id, int target_id);
int extend_pcurve_to_point(GCO_Data* slots, int id, const double* point, double* param,
                           double* distance);
int set_curve_end_point(GCO_Data* slots, int id, const double* point, int end);
struct Transform4x3;
int rotate_curve(const Transform4x3& transform, GCO_Data* slot);
int curve_param_range(GCO_Data* slots, int id, double* start, double* end);
int curve_end_points(GCO_Data* slots, int id, double* out);
// Start of the first member and end of the last member of a composite curve,
// each member's ends swapped when it is used reversed. 0, or -1.
int comp_crv_end_points(GCO_Data* slots, int id, double* out);
int check_curve_closed(GCO_Data* slot, int* closed, double* range);
int curve_centroid(GCO_Data* slots, int id, double* point);

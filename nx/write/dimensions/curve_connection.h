// How two curves of a boundary (a cross-hatch boundary, a sweep's profile) meet: which of their
// ends lie closest and how far apart, whether the curves cross instead of meeting at their ends,
// and the ends a boundary's first and last curve leave free.
#pragma once

struct GCO_Data;

// The ends paired in a connection's distances, by index (curve A first, then curve B).
enum Curve_End_Pair : int {
    CURVE_ENDS_START_START = 0,
    CURVE_ENDS_START_END = 1,
    CURVE_ENDS_END_START = 2,
    CURVE_ENDS_END_END = 3,
};
constexpr int CURVE_END_PAIRS = 4;

enum Curve_Connection_Result : int {
    CURVE_CONNECTION_MEASURED = 0,
    CURVE_CONNECTION_CROSSING = -1,  // the ends are apart and the curves intersect
    CURVE_CONNECTION_BAD_INPUT = -2, // a position outside the list, or a curve without end points
};

// Ends at most this far apart are joined: 0.1 mm in model units.
double curve_joint_limit();

// How far a parameter curve may stray from a line and still count as one, in model units:
// KWL_SIMPLIFY_TOL (model millimetres, said on the debug channel when set), else 0.01.
double curve_straightness_tolerance();

// Curve A at position i and curve B at position j of ids[0..count) (conics, strings, pcurves):
// distances[Curve_End_Pair] between their ends, *smallest the least of them (the lower pair
// wins a tie) in *pair. Ends further apart than curve_joint_limit are tested for an intersection
// within 0.01 mm; with the debug channel on the outcome goes to the info channel.
// When i is 0, first (when given) gets A's free end; when j is count - 1, last (when given) gets
// B's free end; neither on CURVE_CONNECTION_CROSSING. On CURVE_CONNECTION_BAD_INPUT (an error
// line) no output is written.
int find_curve_connection(GCO_Data* slots, const int* ids, int count, int i, int j,
                          double distances[CURVE_END_PAIRS], double* smallest, int* pair,
                          double first[3], double last[3]);

// The leaders of a stroked label or GD&T symbol drawn from NX's label or GD&T symbol information:
// leader lines, the all-around circle, the symbols at the leaders' ends as termination symbols,
// and the checks the stroked reader makes on them (associated points in the annotation's plane,
// datum feature leaders running into their frame).
#pragma once

#include "platform/nx/nx_types.h"

struct GCO_Dimension2;

// The values a leader line of NX's information is drawn from: one entry per line, start then
// end, x, y, z each (6 doubles a line).
constexpr int LEADER_LINE_DOUBLES = 6;
// The most segments, and the type codes, of a leader that is drawn.
constexpr int LEADER_SEGMENTS_MAX = 6;
constexpr int LEADER_TYPE_CODE_MAX = 6;
// The circle of an all-around leader: its radius a third of the first sub-text's height, its
// end angle 6.28 (not 2 pi: the value the readers have always given).
constexpr double ALL_AROUND_RADIUS_DIVISOR = 3.0;
constexpr double ALL_AROUND_END_ANGLE = 6.28;
// Two ends of leader lines are the same point within this, in x and in y.
constexpr double LEADER_JOINT_TOL = 0.001;
// A symbol sits on a leader line within this distance (in millimetres: divided by the model
// unit factor); the search starts from the symbol's size times LEADER_SYMBOL_SEARCH_FACTOR.
constexpr double LEADER_SYMBOL_REACH_MM = 0.1;
constexpr double LEADER_SYMBOL_SEARCH_FACTOR = 100.0;
// A line's direction matches a symbol's angle within this (radians).
constexpr double LEADER_SYMBOL_ANGLE_TOL = 0.01;
// An associated point nearer the origin than this is no point; one farther from the
// annotation's plane than LEADER_ASSOC_PLANE_TOL is off it.
constexpr double LEADER_ASSOC_POINT_MIN = 0.001;
constexpr double LEADER_ASSOC_PLANE_TOL = 0.1;
// A datum feature leader is vertical or horizontal within LEADER_JOINT_TOL; the frame's edges are
// moved into the box by DATUM_FRAME_EDGE_INSET before they are met with it.
constexpr double DATUM_FRAME_EDGE_INSET = 0.01;
constexpr double DATUM_FRAME_MEET_TOL = 0.001;
// The text box: lower left, lower right, upper left, upper right (x, y each).
constexpr int DATUM_FRAME_BOX_VALUES = 8;

// Appends the leader line of pair index of points (start values LEADER_LINE_DOUBLES * index,
// end the three after; points holds at least index + 1 pairs): a visible leader line from x and y of the pair in the colour of
// arrowhead 1 (its NX colour as RGB), its font and density (mpi: the aid's integer
// preferences), width -1. 0; -1 for a null record, points or preferences, a negative index, or
// memory running out (the record unchanged).
int add_leader_line_to_dim2(GCO_Dimension2* record, const double* points, int index,
                            const int* mpi);

// 1 when the object is a feature control frame whose builder has a leader with the all-around
// terminator; 0 otherwise, also when NX throws (the exception written to standard output). The
// builder is destroyed.
int is_all_around_leader(tag_t tag);

// Appends the all-around circle at the joint of the record's last two leader lines: radius a
// third of the first sub-text's height, angles 0 to ALL_AROUND_END_ANGLE, in that sub-text's
// colour, solid, normal, width -1. 0; -1 (nothing added) for a record without a text, a first
// text without a sub-text, one whose leader count is not 2, two leader lines not found, or
// memory running out.
int add_all_around_circle_to_dim2(GCO_Dimension2* record);

// Turns a leader symbol into a termination symbol of the leader line (among graphics first ..)
// it sits at: the nearest line end within the reach, lines along the symbol's angle looked at
// first. position: x, y (z unused); angle in radians. 0 when attached; -1 (nothing changed) for
// a type that gives no symbol, no line near enough, a line that already has a symbol (logged),
// bad arguments or memory running out.
int attach_leader_symbol_to_dim2(GCO_Dimension2* record, int first, const double position[3],
                                 int type, int filled, double angle, double size);

// 1 when every associated pick point of the annotation (those not at the origin) lies within
// LEADER_ASSOC_PLANE_TOL of its plane (through its origin, normal its orientation's third row),
// also for none; 0 when one is off it (all are tested and logged); -1 for an annotation without
// a plane (or an object that is no annotation). An NX exception is written to standard output
// and the result so far returned.
int check_pmi_planar_assoc_objects(tag_t tag);

// One leader of NX's information: its type code and segments, a segment's lines as
// LEADER_LINE_DOUBLES values each.
struct Stroked_Leader_Segment {
    int nlines = 0;
    const double* lines = nullptr;
};
struct Stroked_Leader {
    int type = 0;
    int nsegments = 0;
    const Stroked_Leader_Segment* segments = nullptr;
};
// One symbol of NX's information: type 1..15, filled flag, position, angle (radians), size.
struct Stroked_Leader_Symbol {
    int type = 0;
    int filled = 0;
    double position[3] = {0, 0, 0};
    double angle = 0;
    double size = 0;
};
// What the leader stage draws from: the aid, its leaders and symbols, its integer preferences,
// the graphics count before its annotation data were read, and whether its arrows already gave
// symbols.
struct Label_Leader_Input {
    tag_t tag = NULL_TAG;
    int nleaders = 0;
    const Stroked_Leader* leaders = nullptr;
    int nsymbols = 0;
    const Stroked_Leader_Symbol* symbols = nullptr;
    const int* mpi = nullptr;
    int first_graphic = 0;
    bool arrows_gave_symbols = false;
};
// The reorientation into the view (when on): the transpose of the aid's matrix and the view's.
struct Leader_Reorient {
    bool on = false;
    double transpose[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    double view[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
};

// The leader stage of the stroked reader, leader by leader: its lines (a leader of 1 to
// LEADER_SEGMENTS_MAX segments and type code 0 to LEADER_TYPE_CODE_MAX), the all-around circle
// of a sole leader of two one-line segments (preference 34 on or is_all_around_leader), the new
// graphics reoriented, then the symbols attached (for each leader; one found again is reported
// and skipped), the record's sub_type -1 and the new symbols reoriented when any was added. 0;
// -1 for a null record or bad input, or a line that could not be added (memory).
int add_label_leaders_to_dim2(GCO_Dimension2* record, const Label_Leader_Input& in,
                              const Leader_Reorient& reorient);

// Collapses onto its end each vertical or horizontal leader line of a datum feature record
// (dim_type 11) that runs into its frame box (box: DATUM_FRAME_BOX_VALUES values), with the check
// leaders setting on; logged. The number collapsed; 0 when the setting is off, without a box or
// for another record; -1 for a null record.
int check_datum_feature_leaders(GCO_Dimension2* record, const double* box);

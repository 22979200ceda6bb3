// Element values of a pipe: a header holding the number of segments n, a
// table of four values (eight big-endian 32-bit words) per segment, then each
// segment's geometry in the layout of a line, an arc or a curve.
//
// Table words: w0 kind (1 straight, 2 arc, 3 curve, 4 arc by its end nodes),
// w1 colour (0 none, else index + 1), w2 m (values of its geometry), w3 the
// segment's CATIA id, w4 its graphic element's (0 when none), w5 its layer,
// w6-w7 the diameter at its first end (a model double as stored).
#pragma once

// Segment kinds of the table (w0).
enum Catia4_Pipe_Segment_Kind : int {
    PIPE_STRAIGHT = 1,
    PIPE_ARC = 2,
    PIPE_CURVE = 3,
    PIPE_ARC_BY_NODES = 4,
    PIPE_CURVE_103 = 103, // a curve segment's own secondary type, stored as 3
};

// Statuses of the pipe value readers.
enum Catia4_Pipe_Status : int {
    PIPE_VALUES_NOT_A_PIPE = 1001,
    PIPE_VALUES_NOT_A_SEGMENT = 1002,
    PIPE_VALUES_BAD_KIND = 1003,
    PIPE_SIZE_NOT_A_PIPE = 1101,
    PIPE_SIZE_NOT_A_SEGMENT = 1102,
    PIPE_SIZE_BAD_KIND = 1103,
    PIPE_SIZE_NO_SUBRECORDS = 1104,
    PIPE_SIZE_NO_GEOMETRY = 1105,
    PIPE_DIAMETER_NOT_A_SEGMENT = -1201,
    PIPE_DIAMETER_NO_END = -1202,
    PIPE_DIAMETER_END_NOT_NODE = -1203,
    PIPE_DIAMETER_NODE_NO_RECORD = -1204,
    PIPE_DIAMETER_NO_SUBRECORDS = -1205,
    PIPE_DIAMETER_NO_41 = -1206,
    PIPE_DIAMETER_ENDS_DIFFER = -1207,
    PIPE_NODES_NOT_NODES = 2001,
    PIPE_NODE_NO_SUBRECORDS = 2011, // + 10 for the second node
    PIPE_NODE_NO_GEOMETRY = 2012,   // + 10 for the second node
    PIPE_NODES_COINCIDE = 2031,
    PIPE_CURVE_NO_SUBRECORDS = 2101,
    PIPE_CURVE_INCOMPLETE = 2102,
    PIPE_ARC_NO_SUBRECORDS = 2201,
    PIPE_ARC_NODE_NO_SUBRECORDS = 1991, // + 10 for the second node
    PIPE_ARC_NODE_NO_GEOMETRY = 1992,   // + 10 for the second node
};

// Values of a straight segment, an arc, and the fields of the table.
constexpr int PIPE_STRAIGHT_VALUES = 8;
constexpr int PIPE_ARC_VALUES = 16;
constexpr int PIPE_TABLE_VALUES = 4;

// record: word position of the pipe's Data record; capacity: the values the
// array holds. ier: the segment count's status, a segment's status, or 1889
// when the values do not fit. Values already written stay.
void read_pipe_values_v4(const int* record, unsigned char* values, long long capacity, int* ier);
// m of the segment (for type 164 the pipe itself).
void get_pipe_segment_size_v4(const int* model, const int* pipe, const int* segment, int* size,
                              int* ier);
// A pipe as the readers of its segments take it: its entry and its type code,
// found once (the code of a pipe is found by a walk of its whole ring).
struct Pipe_Ref_V4 {
    int word = -1;
    int code = 0;
};
Pipe_Ref_V4 pipe_ref_v4(int pipe);
// get_pipe_segment_size_v4 of a pipe found before.
void pipe_segment_size_v4(const Pipe_Ref_V4& pipe, int segment, int* size, int* ier);
// The eight bytes of the diameter at the segment's first end.
void get_pipe_diameter_v4(const int* model, const int* segment, unsigned char diameter[8],
                          int* ier);
// The segment's geometry block at values (room for capacity values), its
// colour and its kind.
void read_pipe_segment_values_v4(const int* model, const int* pipe, const int* segment, int* colour,
                                 unsigned char* values, long long capacity, int* kind, int* ier);
// The geometry readers; record: word position of the segment's Data record.
void read_straight_segment_v4(const int* record, unsigned char* values, int* ier);
void read_arc_segment_v4(const int* record, unsigned char* values, int* kind, int* ier);
void read_curve_segment_v4(const int* record, unsigned char* values, long long capacity, int* ier);
// Two points (six host doubles) as the eight values of a straight segment.
// ier 1 when they coincide.
void line_values_from_points_v4(const double points[6], unsigned char* values, int* ier);
// The arc's two end nodes (values 0-11), when it has no geometry of its own.
void read_arc_end_nodes_v4(const int* record, unsigned char* values, int* ier);

// The look of a dimension2 from its graphics: the four counts every routing decision reads
// (leaders, frame lines, dimension lines, others), and the leader stub a label with several
// leaders is given. The NX reader and the drafting text writer count with it too.
#pragma once

struct GCO_Data;
struct GCO_Dimension2;

// Two ends of a line are apart when they differ by at least this in x or in y.
constexpr double DIM2_LINE_APART = 1e-6;

// Sorts the graphics: leaders (leader lines whose ends are apart, and every leader pcurve),
// frames (frame and separator lines, zero-length ones too), dimension lines (whose ends are
// apart) and others (frame and separator graphics that are no line, every graphic of another
// type); leader and dimension arcs, conics and fsols count nowhere, and so does a missing entry.
// All four are set (0 for a null record or one without graphics). Always 0. With KWL_DEBUG two
// trace lines on the debug channel.
int count_dim2_graphics(const GCO_Dimension2* dimension, int* leaders, int* frames,
                        int* dimension_lines, int* others);

// Sets the stub size preference (MPR 10) of the part to the length of the leader line NX will
// draw as the stub of the label made next (0.0 when the text sits over it or none is found): 0
// when set, -1 otherwise (also, without a message, for fewer than two leaders). The stub is the
// line farthest from the first termination symbol, else nearest the text anchor, else the only
// horizontal, the only vertical or the shortest line. Every failure leaves the preferences as
// they were; a failed NX preference call also sets the write status. id is the slot of a
// dimension2 record.
int set_leader_stub_ug(GCO_Data* slots, int id);

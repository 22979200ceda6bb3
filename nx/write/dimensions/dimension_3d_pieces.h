// The loose pieces of a model annotation in the plane of its first text: its terminator symbols as
// NX arrows, its graphics as lines and arcs, its texts as annotation strings, with the frames of a
// basic value that its graphics already draw taken away.
#pragma once

#include "maths/vecmath.h"
#include "nx/write/dimensions/assorted_sets.h"
#include "platform/nx/nx_uf_drafting_objects.h"

struct GCO_Conic;
struct GCO_Data;
struct GCO_Dim2_Term_Symbol;
struct GCO_Dimension2;
struct GCO_Pcurve;

// A terminator symbol that has no NX arrowhead: it is drawn by its graphics alone.
constexpr int NX_ARROWHEAD_UNMAPPED = -1;

// The type of a circular conic.
constexpr char CONIC_KIND_ARC = 'a';

// The annotation plane: the axes of text[0] (columns X, Y, Z) and its origin origin.z . Z (the
// origin itself when |origin.z| is 1e-6 or less). Without a first text: the model axes at the
// origin, the pieces then taken as they are.
struct Dim3d_Plane {
    Mat3 axes;
    Vec3 origin;
    bool from_text = false;
};
Dim3d_Plane dim3d_plane_of(const GCO_Dimension2& dimension);

// The NX arrowhead of a terminator symbol by its kind and variant, NX_ARROWHEAD_UNMAPPED for a
// kind NX has none of.
int dim3d_arrowhead_type(const GCO_Dim2_Term_Symbol& symbol);

// Where a mapped symbol's arrow goes: its position and its angle in radians. A triangle points
// the other way round and stands back from its tip by its length.
struct Dim3d_Arrow {
    int type;
    double x, y, angle;
};
Dim3d_Arrow dim3d_arrow_of(const GCO_Dim2_Term_Symbol& symbol, int type);

// A circular conic as an arc in the plane: centre x, y, radius, start and end angle (radians),
// the end possibly before the start (add_assorted_arc brings it round). A conic whose plane is
// mirrored against the annotation's runs the other way: its angles are swapped about its axis.
struct Dim3d_Arc {
    double cx, cy, radius, start, end;
};
Dim3d_Arc dim3d_conic_arc(const GCO_Conic& conic, const Dim3d_Plane& plane);

// The control points of a degree 0 or 1 pcurve, moved by its origin, in the plane: (x, y) pairs.
// False (nothing written) when it has no point array or fewer than two points.
bool dim3d_pcurve_points(const GCO_Pcurve& pcurve, const Dim3d_Plane& plane,
                         std::vector<double>* xy);

// Every visible terminator symbol with an NX arrowhead as an arrow; the others warned of ("...
// processed as graphics").
void add_dim3d_arrows(const GCO_Dimension2& dimension, int id, Assorted_Sets& sets);

// Every visible graphics entry by its geometry kind. Entries that cannot be drawn (an fsol, a
// conic other than an arc, a pcurve of higher degree, an unknown kind, an entity id outside the
// block or of another kind, a pcurve without points) are left out; all but the fsol kinds set
// the write status.
void add_dim3d_graphics(GCO_Data* slots, int count, int id, const GCO_Dimension2& dimension,
                        const Dim3d_Plane& plane, Assorted_Sets& sets);

// A basic value whose box the graphics draw: the frames of the sub-texts of the first value text
// with sub-texts are freed. Later value texts keep theirs.
void remove_basic_value_frames(GCO_Dimension2* dimension);

// The rows of every text (none for a rendered annotation) as strings in the plane. A text that
// gives no rows is reported (write status) and the rest goes on.
void add_dim3d_texts(const GCO_Dimension2& dimension, int id, Assorted_Sets& sets);

// The geometry of crosshatches: boundary curves flattened, chained into closed polygons in the
// crosshatch's plane, and the hatch lines clipped to the region they enclose. Helpers of
// crosshatch.cpp and annotation_data.cpp; no journal line of their own.
#pragma once

#include "platform/nx/core/store.h"

#include <array>
#include <vector>

namespace nx {

// The reals of one piece of a hatch line: start x, y, end x, y.
constexpr int NX_CROSSHATCH_PIECE_VALUES = 4;

using Hatch_Point = std::array<double, 3>;
using Hatch_Polygon = std::vector<std::array<double, 2>>;

// The curve's points from its start to its end, no chord farther than tolerance from the curve
// (a line's two ends, an arc, conic or spline sampled). 0, NX_status_wrong_type (no curve of
// ours), NX_status_bad_tag (its matrix gone), NX_status_bad_value (values that give no finite
// point, more than NX_CROSSHATCH_CURVE_POINTS_MAX points).
int flatten_curve(const Object& curve, double tolerance, std::vector<Hatch_Point>* points);

// How a crosshatch's boundaries are seen: its drawing (NULL_TAG a model crosshatch) and view
// (a member view of that drawing, else its curves lie on the drawing); the part's distance
// tolerance that curve ends meet within and a model crosshatch's curves lie in their plane
// within, and the hatch tolerance.
struct Hatch_Setting {
    tag_t drawing = NULL_TAG;
    tag_t view = NULL_TAG;
    double meet_tolerance = 0;
    double tolerance = 0;
};

// The closed polygons of the boundaries in the crosshatch's plane, one a boundary, each curve
// taken either way round to continue the chain. 0, or a status of flatten_curve, or
// NX_status_bad_tag (a curve gone), NX_status_bad_value (a chain that does not close, curves of a
// model crosshatch not in one plane or enclosing no area).
int boundary_polygons(const Hatch_Setting& setting, const std::vector<int>& counts,
                      const std::vector<tag_t>& curves, std::vector<Hatch_Polygon>* polygons);

// The hatch of the polygons: lines at angle degrees through their box's centre and every
// multiple of distance from it, each clipped to what an odd number of polygons enclose; a line
// with pieces gives its count, in order of the lines, and 4 reals a piece (start x, y, end x, y
// along the angle's direction). 0, or NX_status_bad_value (more than NX_CROSSHATCH_LINES_MAX
// lines).
int hatch_pieces(const std::vector<Hatch_Polygon>& polygons, double angle, double distance,
                 std::vector<int>* line_pieces, std::vector<double>* pieces);

// The crosshatch's hatch derived now from what it keeps into its kept pieces (none when its
// boundaries no longer make one), stamped with its part's model change count. The status of
// boundary_polygons or hatch_pieces.
int derive_crosshatch(Object& crosshatch);
// The crosshatch's hatch as its model stands now: derived again when its part changed since.
const Crosshatch_Kept& current_crosshatch(Object& crosshatch);

} // namespace nx

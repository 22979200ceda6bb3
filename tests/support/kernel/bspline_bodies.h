// Solids with B-spline faces, made with Open CASCADE (an outside reference) and handed to the
// kernel layer as its shape import makes bodies of an algorithm's result: the usual primitives
// with their surfaces converted to B-splines, a block blended with variable-radius fillets and a
// lofted solid. Faces keep the senses Open CASCADE gives them, so some run against their
// surfaces' own normals. Sizes in kernel units (metres).
#pragma once

#include <string>

namespace bspline_bodies {

enum class Kind {
    box,      // 1 x 2 x 3 mm from the origin: six planar patches, three against their surfaces
    cylinder, // radius 2 mm, height 3 mm: a closed side patch and two discs
    blended,  // 10 x 8 x 6 mm block, its four upright edges blended from 1 to 2 mm radius
    lofted,   // a circle of radius 3 mm lofted smoothly to an ellipse 5 x 2 mm, 6 mm above it
};

// Every kind, in the order above.
inline constexpr Kind all_kinds[] = {Kind::box, Kind::cylinder, Kind::blended, Kind::lofted};

struct Made {
    int body = 0;      // 0 when the shape or its import failed
    int faces = 0;     // the shape's faces
    int against = 0;   // faces that run against their surfaces
    int bsplines = 0;  // faces on B-spline surfaces
    double volume = 0; // Open CASCADE's own
};

// The solid of that kind made and imported as a new body of the kernel session.
Made make(Kind kind);
std::string name(Kind kind);

} // namespace bspline_bodies

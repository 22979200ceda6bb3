// Bodies made with Open CASCADE (an outside reference) and handed to the kernel layer as its
// shape import makes bodies of an algorithm's result: solids of the usual primitives, the side
// faces of closed surfaces alone as sheets, a B-spline patch whose face runs past its surface's
// range, a plate with holes and a block with variable (B-spline) blends. Sizes are given in model
// millimetres and made in kernel units (metres).
#pragma once

#include <string>
#include <vector>

namespace occt_bodies {

enum class Shape_Kind {
    box,
    cylinder,
    cone,
    sphere,
    torus,
    cylinder_side,
    cone_side,
    sphere_side,
    torus_side,
    overrun_bspline_patch,
    seven_hole_plate,
    blended_block,
    torus_band,          // a torus's face between its tube angles -1 and 1 (radians), alone
    notched_band,        // the cylinder's side with a notch cut in its top circle
    holed_band,          // the cylinder's side with a round hole through it
    segmented_band,      // the cylinder's side as three faces of a third of a turn each
    seam_crossing_patch, // a cylinder's face from u = -0.5 to 0.5 (radians), across its seam
    seam_crossing_torus, // a torus's face from u = -0.5 to 0.5 and v = -1 to 1, across both seams
    two_face_sphere,     // a solid sphere of radius 5 as two hemispheres sewn at the equator
    // The seam-crossing patch with its bottom and top split at u = 0, the (u,v) curves of the
    // halves before the seam a period on (at u = 2 pi - 0.5 to 2 pi): a gap of a period in its
    // loop, as another system writes such a face.
    seam_split_patch,
};

struct Made {
    int body = 0;          // 0 when the shape or its import failed
    int faces = 0;         // the shape's faces
    bool sheet = false;    // a shell, not a solid
    double volume = 0;     // Open CASCADE's own (kernel units), 0 for a sheet
    double area = 0;       // likewise
    double min_radius = 0; // the smallest radius of curvature of its faces (mm), 0 if all flat
};

// The shape of that kind made and imported as a new body of the kernel session.
Made make(Shape_Kind kind);
std::string name(Shape_Kind kind);

// How far (in parameter) the patch's face runs past the high u end of its surface.
constexpr double PATCH_OVERRUN = 0.004;

} // namespace occt_bodies

// The kernel steps of extrusions and revolutions beyond the plain sweep: the planes of the trim
// faces, the cut at them, the taper of the side faces, the side faces moved for a thin wall, and
// a sheet thickened. Kernel tags and units (metres, radians); each answers 0 or an NX status
// and, failing, leaves the bodies it was given to the caller's roll-back.
#pragma once

#include <vector>

namespace nx {

struct Trim_Plane {
    double point[3] = {0, 0, 0};
    double normal[3] = {0, 0, 1};
};

// The faces of the kernel body with the labels, in the labels' order; NX_status_bad_value when
// one is missing (the face gone since).
int faces_by_label(int body, const std::vector<int>& labels, std::vector<int>* faces);

// The plane of a planar kernel face; NX_status_bad_value for a face of another surface.
int face_plane(int face, Trim_Plane* plane);

// The span of the body's box along the unit direction, measured from origin: low, high.
int span_along(int body, const double origin[3], const double direction[3], double span[2]);

// The body cut at the plane keeping the side that holds keep (a keep on the plane: the side
// against direction). The pieces kept, the first with the body's tag; NX_status_tool_outside
// when the plane misses the body or keeps nothing of it.
int cut_at_plane(int body, const Trim_Plane& plane, const double keep[3], const double direction[3],
                 std::vector<int>* pieces);

// The faces drafted by the angle about the plane through origin normal to direction (inwards
// along it for a positive angle); NX_status_bad_value when the kernel refuses.
int taper_faces(const std::vector<int>& faces, const double origin[3], const double direction[3],
                double angle);

// The faces moved out along their normals by distance (in below 0; 0 leaves them).
int move_faces(const std::vector<int>& faces, double distance);

// A sheet made a solid between first along its normals and second against them.
int thicken(int sheet, double first, double second);

} // namespace nx

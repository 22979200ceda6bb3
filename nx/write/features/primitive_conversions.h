// The sketch-based forms of four analytic primitives under smart_sketch: a cylinder or a
// parallelepiped as an extrusion of a profile sketch, a sphere or a cone as a full revolution of
// one. A conversion that fails leaves the primitive to its direct creator.
#pragma once

#include "platform/nx/nx_tokens.h"

struct GCO_Data;
struct GCO_Prot;
struct GCO_Ppipd;

// Values of a profile plane: origin, x axis, y axis.
constexpr int PROFILE_PLANE_VALUES = 9;

// The curves of a primitive's profile and how they are swept. The curves array and the limit and
// offset texts are malloc'd by the builders; free_primitive_profile releases them.
struct Primitive_Profile {
    tag_t* curves = nullptr;
    int count = 0;
    double plane[PROFILE_PLANE_VALUES] = {};
    double direction[3] = {}; // of the extrusion, or the revolution's axis
    // An extrusion's taper, limits and offsets.
    const char* taper = nullptr;
    char* limits[2] = {nullptr, nullptr};
    char* offsets[2] = {nullptr, nullptr};
    // A revolution's axis point.
    double axis_point[3] = {};
};

// The curves array and the texts freed, the pointers cleared. The curves stay in the part.
void free_primitive_profile(Primitive_Profile* profile);

// The profiles: 0, or -1 with the reason printed. Curves made before a failure stay in the part
// (and in the profile's array, for the caller to free).
// A circle of the outer radius on the plane square to the axis at point1; the height the limit.
// The inner radius is not taken: a hollow cylinder becomes a full extrusion on this path.
int build_cylinder_profile_ug(const GCO_Prot& prot, Primitive_Profile* profile);
// The rectangle of the first two edges, extruded along the third by its length.
int build_ppipd_profile_ug(const GCO_Ppipd& ppipd, Primitive_Profile* profile);
// The half section beside the axis: base line, slant line and top line (two lines when the top
// radius is 0), without a line along the axis.
int build_cone_profile_ug(const GCO_Prot& prot, Primitive_Profile* profile);
// The full circle of the radius in the plane z = centre z, revolved about the line along x.
int build_sphere_profile_ug(const GCO_Prot& prot, Primitive_Profile* profile);

// A sphere or cone (kind 1, 4) as a revolution of a sketched profile, a block or cylinder (kind
// 2, 3) as an extrusion: the feature into *tag. 0 with the feature; non-zero when none was made
// (the dispatcher then runs the direct creator). When NX makes more than one feature: 0 with
// *tag NULL_TAG and the write status failed, as the conversion cannot tell which is the body.
int create_primitive_revolution_ug(int kind, GCO_Data slot, tag_t* tag);
int create_primitive_extrusion_ug(int kind, GCO_Data slot, tag_t* tag);

// One-shell B-rep solids from face specs, for the faceting tests and benchmarks: every face is a
// rectangle [umin, umax] x [vmin, vmax] in the (u,v) of its own surface record, bounded by four
// exact iso-parameter edges (lines, circular arcs, or trimmed iso pcurves of a psurface) with
// straight (u,v) curves. Faces of one group tile one surface and share their edges and vertices.
//
// Surfaces (frames about the z axis through the centre, reference axis x):
//   plane     P = origin + u U + v V
//   cylinder  P = C + R e(v) + u z                    e(v) = cos v x + sin v y
//   cone      P = C + (R + u sin a) e(v) + u cos a z
//   sphere    P = C + R cos u e(v) + R sin u z
//   torus     P = C + (R + r cos u) e(v) + r sin u z
//   srev      about the z axis through the origin; generator a circular arc in the xz plane of
//             centre (cx, 0, cz) and radius rg, u its angle from x towards z; v the turn about z
//   psurface  cubic in u and v, u knots with a triple interior knot at u = 1 (0 .. 2), v clamped
//             uniform 0 .. 2; poles (offset + (x_j, y_i, 0.5 sin x_j cos y_i)), x_j = j, y_i = i
#pragma once

#include <functional>
#include <vector>

#include "gco/store/gco_block.h"
#include "maths/vecmath.h"

struct GCO_Pcurve;

namespace brep_fixtures {

struct Face_Spec {
    int surface_type = 0;
    std::function<void*()> make_surface; // a new record of surface_type per call
    UvBox box{};
    int group = -1; // faces of one group share edges and vertices where they meet
    int dirn = 1;
};

Face_Spec plane_face(const Vec3& origin, const Vec3& u_axis, const Vec3& v_axis, UvBox box,
                     int group = -1);
Face_Spec cylinder_face(double radius, const Vec3& centre, UvBox box, int group = -1);
Face_Spec cone_face(double radius, double angle, const Vec3& centre, UvBox box, int group = -1);
Face_Spec sphere_face(double radius, const Vec3& centre, UvBox box, int group = -1);
Face_Spec torus_face(double major, double minor, const Vec3& centre, UvBox box, int group = -1);
// The generator arc runs over [a0, a1] and the surface turns over [v0, v1].
Face_Spec srev_face(double cx, double cz, double rg, double a0, double a1, double v0, double v1,
                    UvBox box, int group = -1);
Face_Spec cubic_psurface_face(const Vec3& offset, UvBox box, int group = -1);

// The spec's box split into nu x nv tiles of one group.
std::vector<Face_Spec> tiles(const Face_Spec& whole, int nu, int nv, int group);
// 1,000 faces: tiles on planes, cylinders, cones, spheres, tori and psurfaces (sizes in mm).
std::vector<Face_Spec> thousand_face_specs();

// A block that holds one solid; freed with the model.
struct Brep_Model {
    GCO_Block block{};
    int solid_id = -1;
    std::vector<int> face_ids; // in the solid's face order
    Brep_Model() = default;
    Brep_Model(const Brep_Model&) = delete;
    Brep_Model& operator=(const Brep_Model&) = delete;
    ~Brep_Model();
    GCO_Data* slots() { return block.gco_data; }
    // The block made to hold exactly the slots in use, so that a read or write past them is
    // caught; false when it cannot be reallocated.
    bool shrink_to_used();
    template <typename T>
    T* rec(int id)
    {
        return static_cast<T*>(block.gco_data[id].entity);
    }
};

// The solid in slot 0 with its faces, surfaces, edges, curves and vertices after it; every slot's
// he_id is its gco id. 0, or -1 when a record cannot be made.
int build_one_shell_brep(const std::vector<Face_Spec>& specs, Brep_Model* model);

// The (u,v) line pcurve from a to b (degree 1, knots 0 and 1).
GCO_Pcurve* uv_segment(double ua, double va, double ub, double vb);

} // namespace brep_fixtures

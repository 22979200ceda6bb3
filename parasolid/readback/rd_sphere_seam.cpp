// Sphere seam turn of faces read back.
#include "parasolid/readback/rd_sphere_seam.h"

#include <cmath>

#include "gco/store/gco_header.h"
#include "gco/store/topology_records.h"
#include "store_ops/transforms/entity_transforms.h"
#include "geometry/edge_curves/face_edge_data.h"
#include "maths/vecmath.h"
#include "geometry/surfaces/surface_box.h"
#include "geometry/surfaces/conversion/surface_convert.h"
#include "runtime/settings.h"

namespace {

// Turns the frame of a sphere, or of a psurface recognised as one, when a face on it reaches one
// pole side but covers no more than 0.9 of either parameter range. rotate_sphere_face_seam gets
// the face's (u,v) box from its edge curves, building them if there are none, and seam_angle turns
// that box into an angle. The turn then goes to the analytic sphere's axes directly, or to the
// psurface as a rigid transform about the sphere's centre. Both use turned_frame, so they make the
// same movement.
constexpr double TILT_FRACTION = 0.05;       // of the u range
constexpr double COVER_LIMIT = 0.9;          // of either range
constexpr double SIDE_FRACTION = 0.05;       // of the u range: touching a pole side
constexpr double SPHERE_RECOGNITION = 0.001; // mm
constexpr int CLOSED = 1;
constexpr int DEGENERATE_BOTH = 3;

Vec3 add(const Vec3& a, double ka, const Vec3& b, double kb)
{
    return {ka * a.x + kb * b.x, ka * a.y + kb * b.y, ka * a.z + kb * b.z};
}

// The turned frame (x, y, z) of a sphere frame.
void turned_frame(const Vec3& x, const Vec3& z, double angle, double u_range, Vec3 out[3])
{
    Vec3 zx;
    vec_cross(z, x, &zx);
    const Vec3 x1 = add(x, std::cos(angle), zx, std::sin(angle));
    // The frame is first turned by angle about z, then z is tilted towards the new x by t. For a u
    // range of 3.14, t is 0.157, about 9 degrees. With angle 0, x (1, 0, 0) and z (0, 0, 1), the
    // results are about (0.988, 0, -0.156) and (0.156, 0, 0.988). Unit, perpendicular input axes
    // stay so.
    const double t = TILT_FRACTION * u_range;
    out[0] = add(x1, std::cos(t), z, -std::sin(t));
    out[2] = add(x1, std::sin(t), z, std::cos(t));
    vec_cross(out[2], out[0], &out[1]);
}

// One curve present is enough for true; a missing array or one with only null entries gives false.
bool has_edge_curves(const GCO_Face* f)
{
    int n = 0;
    for (int d = 0; d < (f->ndom > 1 ? f->ndom : 1); ++d) n += f->nedges[d];
    if (f->edgecurve == nullptr) return false;
    for (int i = 0; i < n; ++i)
        if (f->edgecurve[i] != nullptr) return true;
    return false;
}

// Curves built only for the turn are dropped again.
void drop_edge_curves(GCO_Face* f)
{
    int n = 0;
    for (int d = 0; d < (f->ndom > 1 ? f->ndom : 1); ++d) n += f->nedges[d];
    for (int i = 0; f->edgecurve != nullptr && i < n; ++i)
        if (f->edgecurve[i]) free_pcurve(&f->edgecurve[i]);
}

// The turning angle, or false when the face is left.
bool seam_angle(const UvBox& face, const UvBox& surf, double* angle)
{
    const double ur = surf.umax - surf.umin, vr = surf.vmax - surf.vmin;
    if (face.vmax - face.vmin > COVER_LIMIT * vr || face.umax - face.umin > COVER_LIMIT * ur)
        return false;
    // For a u range of 3, a side counts as touched within 0.15 of it.
    const double h = SIDE_FRACTION * ur, mid = 0.5 * (face.vmin + face.vmax);
    if (std::fabs(face.umin - surf.umin) <= h) return *angle = mid, true;
    // The tilt moves one pole towards the angle's direction and the opposite pole away from it, so
    // the other side needs half the v range more. With a v range of 6.28 and a face from v 1 to 2,
    // the angle is 1.5 at umin and 4.64 at umax.
    if (std::fabs(face.umax - surf.umax) <= h) return *angle = mid + 0.5 * vr, true;
    return false;
}

} // namespace

void rotate_sphere_frame(GCO_Sphere* sphere, double angle, double u_range)
{
    Vec3 f[3];
    turned_frame(sphere->reference_axis, sphere->centre_vector, angle, u_range, f);
    sphere->reference_axis = f[0];
    sphere->centre_vector = f[2];
}

void rotate_sphere_like_psurface(GCO_Psurface* psurface, double angle, double u_range)
{
    // The tolerance is in millimetres and is divided by units_factor: a factor of 1000 gives
    // 0.000001.
    const double tol = SPHERE_RECOGNITION / units_factor;
    int ucode = 0, vcode = 0, uclosed = 0, vclosed = 0;
    UvBox box{};
    psurface_closed_flags(psurface, tol, &uclosed, &vclosed, &box);
    psurface_degenerate_flags(psurface, tol, &ucode, &vcode, &box);
    // A sphere-like surface closes in v and shrinks to a point at both u ends; others are left
    // before the costlier conversion.
    if (vclosed != CLOSED || ucode != DEGENERATE_BOTH) return;
    GCO_Srev* srev = nullptr;
    if (psurface_to_srev(psurface, &srev, tol) != 0 || srev == nullptr) return;
    void* analytic = nullptr;
    int type = 0, sense = 0;
    const int rc = srev_to_analytic(srev, tol, &analytic, &type, &sense);
    // Freed before the result is tested, so each later return is clear of it.
    free_srevolution(&srev);
    if (rc != 0 || analytic == nullptr) return;
    if (type != GCO_SPHERE) {
        // The conversion may recognise another analytic type, which has to be released by the
        // routine for that type.
        if (Gco_Free_Routine release = gco_free_routine(type)) release(&analytic);
        return;
    }
    GCO_Sphere* s = static_cast<GCO_Sphere*>(analytic);
    Vec3 from[3], to[3];
    from[0] = s->reference_axis;
    from[2] = s->centre_vector;
    vec_cross(from[2], from[0], &from[1]);
    turned_frame(from[0], from[2], angle, u_range, to);
    const Vec3 c = s->centre_point;
    free_sphere(&s);
    // rows: the images of the unit axes, p' = R (p - c) + c
    Transform4x3 m{};
    const double* fr[3] = {&from[0].x, &from[1].x, &from[2].x};
    const double* tr[3] = {&to[0].x, &to[1].x, &to[2].x};
    // Each entry sums over the three axis pairs, so that a row vector along from[k] is carried to
    // to[k].
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            m.m[i][j] = fr[0][i] * tr[0][j] + fr[1][i] * tr[1][j] + fr[2][i] * tr[2][j];
    const double cc[3] = {c.x, c.y, c.z};
    // The last row is c - cR, which keeps the centre in place. For c = (1, 0, 0) and a quarter
    // turn taking x to y it is (1, -1, 0), and c maps to (0, 1, 0) + (1, -1, 0) = (1, 0, 0).
    for (int j = 0; j < 3; ++j)
        m.m[3][j] = cc[j] - (cc[0] * m.m[0][j] + cc[1] * m.m[1][j] + cc[2] * m.m[2][j]);
    transform_psurface(m, &psurface);
}

int rotate_sphere_face_seam(int face_id, GCO_Block* block)
{
    GCO_Data* slots = block->gco_data;
    GCO_Face* f = static_cast<GCO_Face*>(slots[face_id].entity);
    const bool built = !has_edge_curves(f);
    // Without curves there is no box to judge by, so the face is left unturned and 0 is returned.
    if (built && regenerate_face_edge_data(block, face_id) != 0) return 0;
    // The face and slot pointers are fetched again, as building the curves works on the block and
    // may move its storage.
    f = static_cast<GCO_Face*>(block->gco_data[face_id].entity);
    slots = block->gco_data;
    UvBox face{}, surf{};
    double angle = 0.0;
    if (face_uv_box(f, &face) == 0) {
        surface_uv_box(slots, f->surfid, &surf);
        if (seam_angle(face, surf, &angle)) {
            const double u_range = surf.umax - surf.umin;
            const int type = slots[f->surfid].header->entity_type;
            if (type == GCO_SPHERE)
                rotate_sphere_frame(static_cast<GCO_Sphere*>(slots[f->surfid].entity), angle,
                                    u_range);
            else if (type == GCO_PSURFACE)
                rotate_sphere_like_psurface(static_cast<GCO_Psurface*>(slots[f->surfid].entity),
                                            angle, u_range);
        }
    }
    if (built) drop_edge_curves(f);
    return 0;
}

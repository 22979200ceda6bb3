/*
 * Moves a primitive solid's own record and its feature information by a scaled, possibly mirrored
 * transform, keeping each stored value in step with its expression text. transform_psol bundles
 * the matrices, scale and mirror flag in a Psol_Move, moves the feature information, then lets
 * move_prim choose the routine for the primitive's kind. Under a mirror, paired limits such as
 * start and end are exchanged and negated, so that they describe the mirrored shape. The routines
 * return sums of the point and direction results; scaling a value adds nothing to them.
 */
#include "store_ops/transforms/psol_transform.h"

#include <cmath>
#include <cstdlib>
#include <utility>

#include "gco/store/feature_records.h"
#include "gco/store/record_kinds.h"
#include "gco/store/sketches.h"
#include "gco/store/surface_records.h"
#include "geometry/curves/curve_transforms.h"
#include "runtime/messages.h"

namespace {

// A scale this close to 1 leaves values and texts alone.
constexpr double kUnitScaleTolerance = 1e-4;

// What one call needs in common. R serves points and U directions, so directions keep their
// length. M and U are references that must outlive the value.
struct Psol_Move {
    const Transform4x3& M;
    Mat3 R; // M's rotation rows (carrying the scale)
    const Mat3& U;
    double s;
    bool mirror;

    int point(Vec3* p) const
    {
        const Vec3 t{M.m[3][0], M.m[3][1], M.m[3][2]};
        return rotate_points(p, 1, R) + translate_point_array(p, 1, t);
    }
    int direction(Vec3* d) const { return rotate_points(d, 1, U); }
    int frame(Plane_Frame* f) const
    {
        return point(&f->origin) + direction(&f->x_axis) + direction(&f->y_axis);
    }
    void scale(double* value, char** text) const
    {
        // With s = 1.00005 the value and text stay as they are; with s = 1.001 both change. Points
        // are not subject to this test, since their scale comes from R.
        if (std::fabs(s - 1.0) <= kUnitScaleTolerance) return;
        // The text is built from the old value, so the value itself must be multiplied afterwards.
        char* scaled = multiply_expression(*text, *value, s);
        if (scaled != nullptr) { // without memory the old text stays
            std::free(*text);
            *text = scaled;
        }
        *value *= s;
    }
};

// a takes -b and b takes -a, their texts through multiply_expression by -1.
void swap_negate(double* a, char** a_text, double* b, char** b_text)
{
    // Both texts are made before either value changes, since they need the old values. The pair 10
    // and 30 becomes -30 and -10: the order of the limits and their distance of 20 are kept.
    char* new_a = multiply_expression(*b_text, *b, -1.0);
    char* new_b = multiply_expression(*a_text, *a, -1.0);
    double old_a = *a;
    *a = -*b;
    *b = -old_a;
    // One of the two may have succeeded; both are freed, which does nothing for a null pointer,
    // and the old texts stay owned by the record.
    if (new_a == nullptr || new_b == nullptr) { // without memory the texts only change places
        std::free(new_a);
        std::free(new_b);
        std::swap(*a_text, *b_text);
        return;
    }
    // The old texts go only now, when both replacements exist and nothing reads the old ones any
    // more.
    std::free(*a_text);
    std::free(*b_text);
    *a_text = new_a;
    *b_text = new_b;
}

int move_prot(const Psol_Move& m, int type, GCO_Prot* r)
{
    int result = m.point(&r->point1);
    if (type != PSOL_SPHERE) result += m.point(&r->point2); // a sphere's point2 stays
    m.scale(&r->radius1, &r->radius1_exp);
    m.scale(&r->radius2, &r->radius2_exp);
    // The height is scaled for cylinders and cones alone; a torus or sphere passes through with
    // its height untouched.
    if (type == PSOL_CYLINDER || type == PSOL_CONE) m.scale(&r->height, &r->height_exp);
    return result;
}

int move_ppipd(const Psol_Move& m, GCO_Ppipd* r)
{
    int result = m.point(&r->origin) + m.direction(&r->x_dir) + m.direction(&r->y_dir) +
                 m.direction(&r->z_dir);
    for (int i = 0; i < 3; ++i) m.scale(&r->lengths[i], &r->lengths_exp[i]);
    m.scale(&r->extra_length, &r->extra_length_exp);
    return result;
}

int move_prswp(const Psol_Move& m, GCO_Prswp* r)
{
    int result = 0;
    // Just the contour's plane moves here; the curves of the contour are not visited.
    if (r->contour != nullptr) result += m.frame(&r->contour->plane);
    result += m.point(&r->axis_point) + m.direction(&r->axis_dir);
    m.scale(&r->offset1, &r->offset1_exp);
    m.scale(&r->offset2, &r->offset2_exp);
    if (m.mirror) {
        // A mirror reverses the sense of turning about the mirrored axis, so a sweep from 0 to 90
        // becomes one from -90 to 0. Angles are not lengths and take no scale.
        swap_negate(&r->start_angle, &r->start_angle_exp, &r->end_angle, &r->end_angle_exp);
        swap_negate(&r->offset1, &r->offset1_exp, &r->offset2, &r->offset2_exp);
    }
    return result;
}

int move_plswp(const Psol_Move& m, GCO_Plswp* r)
{
    int result = 0;
    if (r->contour != nullptr) result += m.frame(&r->contour->plane);
    result += m.direction(&r->direction) + m.frame(&r->start_plane) + m.frame(&r->end_plane);
    m.scale(&r->start_dist, &r->start_dist_exp);
    m.scale(&r->end_dist, &r->end_dist_exp);
    m.scale(&r->offset1, &r->offset1_exp);
    m.scale(&r->offset2, &r->offset2_exp);
    if (m.mirror) {
        // With the direction reversed, the distances change sign and place: 2 to 5 along d is the
        // same stretch as -5 to -2 along -d.
        r->direction = Vec3{-r->direction.x, -r->direction.y, -r->direction.z};
        swap_negate(&r->start_dist, &r->start_dist_exp, &r->end_dist, &r->end_dist_exp);
        // The planes change places with the distances, so that each plane stays with its own end
        // of the sweep.
        Plane_Frame start = r->start_plane;
        r->start_plane = r->end_plane;
        r->end_plane = start;
        swap_negate(&r->offset1, &r->offset1_exp, &r->offset2, &r->offset2_exp);
    }
    return result;
}

int move_pprmd(const Psol_Move& m, GCO_Pprmd* r)
{
    int result = m.frame(&r->base_plane) + m.point(&r->apex);
    // The base normal keeps facing the mirrored contour.
    if (m.mirror) {
        // Mirrored axes have a cross product opposite to the mirrored normal. Mirroring in x turns
        // x into (-1, 0, 0) and keeps y, so x cross y points along -z; negating x brings back +z.
        Vec3& x = r->base_plane.x_axis;
        x = Vec3{-x.x, -x.y, -x.z};
    }
    return result;
}

int move_pofst(const Psol_Move& m, GCO_Pofst* r)
{
    m.scale(&r->offset1, &r->offset1_exp);
    m.scale(&r->offset2, &r->offset2_exp);
    // The offsets lie on two sides of a surface whose sense the mirror reverses, so 1 and 3 become
    // -3 and -1.
    if (m.mirror) swap_negate(&r->offset1, &r->offset1_exp, &r->offset2, &r->offset2_exp);
    return 0;
}

// The kinds this move knows; 1 for a form feature (only its feature information moves), -1 for
// one it cannot move.
int move_prim(const Psol_Move& m, GCO_Psol* psol)
{
    GCO_Psol_Prim& p = psol->prim;
    int type = psol->prim_type;
    // The range tests here and below depend on the numeric order of the kind codes; a new kind
    // must be placed with that in mind.
    if (type >= PSOL_HOLE && type < PSOL_THICK) return 1;
    if (type < PSOL_FIRST_TYPE || type > PSOL_ISOL || type == PSOL_PLANE) return -1;
    // These kinds have no values to move in this function and count as done, as does a kind whose
    // record is absent. The null test also guards the dereferences in the switch.
    if (type == PSOL_CLOSE || type == PSOL_VOLUME || type == PSOL_ISOL || p.record == nullptr)
        return 0;
    switch (type) {
    case PSOL_SPHERE:
    case PSOL_CYLINDER:
    case PSOL_CONE:
    case PSOL_TORUS: return move_prot(m, type, p.prot);
    case PSOL_BOX: return move_ppipd(m, p.ppipd);
    case PSOL_VASE: return move_prswp(m, p.prswp);
    case PSOL_PIPE:
        m.scale(&p.ppipe->outer_radius, &p.ppipe->outer_radius_exp);
        m.scale(&p.ppipe->inner_radius, &p.ppipe->inner_radius_exp);
        // The tolerance has no expression text, so it cannot go through scale and repeats the
        // near-1 test itself.
        if (std::fabs(m.s - 1.0) > kUnitScaleTolerance) p.ppipe->tolerance *= m.s;
        return 0;
    case PSOL_PRISM: return move_plswp(m, p.plswp);
    case PSOL_PYRAMID: return move_pprmd(m, p.pprmd);
    case PSOL_OFFSET: return move_pofst(m, p.pofst);
    case PSOL_PROJECT: return m.direction(&p.pproj->proj_dir) + m.frame(&p.pproj->proj_plane);
    default: return -1;
    }
}

} // namespace

int transform_psol(const Transform4x3& M, const Mat3& U, double s, GCO_Psol** holder)
{
    if (holder == nullptr || *holder == nullptr) return -1;
    GCO_Psol* psol = *holder;
    // mirror starts false because the determinant is taken from R, which exists only once m is
    // built. It must be set before move_prim runs.
    Psol_Move m{M, transform_mat3(M), U, s, false};
    double det = 0.0;
    // The sign alone is used: a negative triple product of the rotation rows means a mirror,
    // whatever the size of the scale.
    triple_product(m.R, &det);
    m.mirror = det < 0.0;

    // Phase 1: the feature information moves with every kind that has one.
    int result = 0;
    if (GCO_Feature_Info* fi = psol_feature_info(psol))
        result += m.point(&fi->location) + m.direction(&fi->x_dir) + m.direction(&fi->y_dir);

    // Phase 2: the primitive's own record.
    int moved = move_prim(m, psol);
    if (moved == 1) {
        print_warn_message("WARNING : Transformation of Feature Primitives not supported\n");
        print_warn_message(" type %d\n", psol->prim_type);
        return result;
    }
    if (moved < 0) {
        print_error_message("Unsupported primitive type for transformation\n");
        print_error_message(" type %d\n", psol->prim_type);
        return -1;
    }
    return result + moved;
}

/*
 * Applies a scaled, possibly mirrored transform to records whose stored points, directions and
 * lengths must change together. Points go through T, which carries the scale s and the offset;
 * directions go through U, which has neither; lone lengths are multiplied by s. Breps, composite
 * curves and CSG solids walk the ids they name and hand the members on, and the block's records
 * are edited in place. Where results are summed, a failed member adds its negative code and the
 * walk goes on, so a negative answer can come with other members already moved.
 */
#include "store_ops/transforms/model_scaling.h"

#include <cstring>
#include <vector>

#include "gco/attributes/transform_attributes.h"
#include "gco/store/records.h"
#include "store_ops/transforms/brep_transforms.h"
#include "store_ops/transforms/entity_transforms.h"
#include "store_ops/transforms/scaled_transforms.h"
#include "geometry/curves/curve_edit.h"
#include "geometry/curves/curve_transforms.h"
#include "geometry/edge_curves/face_edge_data.h"
#include "geometry/topology/brep_access.h"
#include "runtime/messages.h"
#include "runtime/settings.h"

namespace {

// Edge-data tolerance of faces on analytic surfaces after a mirror: 1e-4, in millimetres when
// the model unit allows.
constexpr double kEdgeDataTolerance = 1e-4;

// A null array is left alone whatever n says.
void scale_all(double* values, long n, double s)
{
    for (long i = 0; values != nullptr && i < n; ++i) values[i] *= s;
}

void rotate_by(const Transform4x3& t, Vec3* v)
{
    // The copy is needed because the loop overwrites v while later components still read the old
    // x, y and z. Vectors are rows here: (1, 0, 0) becomes the first row of the matrix.
    const Vec3 p = *v;
    for (int j = 0; j < 3; ++j) (*v)[j] = p.x * t.m[0][j] + p.y * t.m[1][j] + p.z * t.m[2][j];
}

// Rotation first, offset second, so that the offset is neither turned nor scaled. With a scale of
// 2, no turn and the offset (10, 0, 0), the point (1, 0, 0) goes to (12, 0, 0).
void move_by(const Transform4x3& t, Vec3* p)
{
    rotate_by(t, p);
    *p = Vec3{p->x + t.m[3][0], p->y + t.m[3][1], p->z + t.m[3][2]};
}

// Faces on cylinders, cones, spheres and tori get their edge data again after a mirror;
// *result takes the last call's result. False when the brep has no such face.
bool remake_analytic_face_data(GCO_Block* block, const GCO_Brep* brep, int* result)
{
    // A units_factor of 25.4 gives 1e-4 / 25.4, about 3.9e-6. A factor of 1e-4 or less, zero
    // included, is not divided by, which also keeps the tolerance below 1.
    const double tol =
        units_factor > kEdgeDataTolerance ? kEdgeDataTolerance / units_factor : kEdgeDataTolerance;
    bool any = false;
    const int n = brep_face_total(brep);
    for (int k = 0; k < n; ++k) {
        const GCO_Face* face = block_face(block, brep->faceid[k]);
        if (face == nullptr) continue;
        const int surface = block_entity_type(block, face->surfid);
        // Relies on the type codes from GCO_CYLINDER to GCO_TORUS being consecutive, with no other
        // kind placed between them.
        if (surface >= GCO_CYLINDER && surface <= GCO_TORUS) {
            *result = generate_face_edge_data(block, brep->faceid[k], tol, 1);
            any = true;
        }
    }
    return any;
}

// The psurface a close, offset or projection primitive names (an offset may name a face).
int transform_named_psurface(const Transform4x3& t, GCO_Block* block, int ref, bool face_too)
{
    // From here on ref is the surface under the face, so the type test below judges that surface
    // and not the face.
    if (face_too && block_entity_type(block, ref) == GCO_FACE)
        ref = static_cast<const GCO_Face*>(block->gco_data[ref].entity)->surfid;
    if (block_entity_type(block, ref) != GCO_PSURFACE) return -1;
    return transform_psurface(t, reinterpret_cast<GCO_Psurface**>(&block->gco_data[ref].entity));
}

// Curves named by gco id, through the curve transform.
int transform_curves(const Transform4x3& t, GCO_Block* block, const int32_t* ids, int n)
{
    int result = 0;
    // An id the block does not have adds -1 and the loop continues: two such ids among five, the
    // others returning 0, give -2.
    for (int i = 0; ids != nullptr && i < n; ++i)
        result += block_has_id(block, ids[i]) ? rotate_curve(t, &block->gco_data[ids[i]]) : -1;
    return result;
}

// The axes take U so that they keep their length; under T, unit axes would grow to length s.
void transform_frame(const Transform4x3& t, const Transform4x3& u, Plane_Frame* f)
{
    move_by(t, &f->origin);
    rotate_by(u, &f->x_axis);
    rotate_by(u, &f->y_axis);
}

// Every curve of every domain of every contour solid, then the contour's own frame.
int transform_contour(const Transform4x3& t, const Transform4x3& u, GCO_Block* block,
                      GCO_Cont_Def* c)
{
    if (c == nullptr) return 0;
    int result = 0;
    // Null arrays, solids and domains are stepped over and add nothing to the result.
    for (int i = 0; c->sols != nullptr && i < c->num_sols; ++i) {
        const GCO_Cont_Sol* sol = c->sols[i];
        for (int d = 0; sol != nullptr && sol->doms != nullptr && d < sol->num_doms; ++d) {
            const GCO_Cont_Dom* dom = sol->doms[d];
            if (dom != nullptr)
                result += transform_curves(t, block, dom->curve_ids, dom->num_curves);
        }
    }
    transform_frame(t, u, &c->plane);
    return result;
}

// The arguments of one call, bundled for the helpers. t and u are references, so a value of this
// type must not outlive the caller's matrices.
struct Primitive_Move {
    const Transform4x3& t;
    const Transform4x3& u;
    double s;
    GCO_Block* block;
};

// prim_type decides which member of prim may be read. The caller has already checked that the
// record pointer is not null, so the cases do not test it again.
int move_primitive_record(const Primitive_Move& p, GCO_Psol* psol)
{
    GCO_Psol_Prim& r = psol->prim;
    switch (psol->prim_type) {
    case PSOL_SPHERE:
        move_by(p.t, &r.prot->point1);
        r.prot->radius1 *= p.s;
        r.prot->radius2 *= p.s;
        return 0;
    case PSOL_CYLINDER:
    case PSOL_CONE:
    case PSOL_TORUS:
        move_by(p.t, &r.prot->point2);
        move_by(p.t, &r.prot->point1);
        r.prot->radius1 *= p.s;
        r.prot->radius2 *= p.s;
        return 0;
    case PSOL_BOX:
        move_by(p.t, &r.ppipd->origin);
        // The directions keep their length and the sizes take the scale separately. With T here
        // the scale would count twice, once in the direction and once in the length.
        rotate_by(p.u, &r.ppipd->x_dir);
        rotate_by(p.u, &r.ppipd->y_dir);
        rotate_by(p.u, &r.ppipd->z_dir);
        scale_all(r.ppipd->lengths, 3, p.s);
        r.ppipd->extra_length *= p.s;
        return 0;
    case PSOL_VASE: {
        const int result = transform_contour(p.t, p.u, p.block, r.prswp->contour);
        move_by(p.t, &r.prswp->axis_point);
        rotate_by(p.u, &r.prswp->axis_dir);
        return result;
    }
    case PSOL_PIPE:
        r.ppipe->outer_radius *= p.s;
        r.ppipe->tolerance *= p.s;
        // The path is held as curve ids, so it moves through the block's curve slots, while the
        // radius and tolerance are scaled in the record itself.
        return transform_curves(p.t, p.block, r.ppipe->curve_ids, r.ppipe->num_curves);
    default: return -1;
    }
}

int move_primitive_surface(const Primitive_Move& p, GCO_Psol* psol)
{
    GCO_Psol_Prim& r = psol->prim;
    switch (psol->prim_type) {
    case PSOL_PRISM: {
        const int result = transform_contour(p.t, p.u, p.block, r.plswp->contour);
        rotate_by(p.u, &r.plswp->direction);
        // U leaves direction at its old length, so the distances along it must carry the scale: 5
        // becomes 10 for s = 2.
        r.plswp->start_dist *= p.s;
        r.plswp->end_dist *= p.s;
        transform_frame(p.t, p.u, &r.plswp->start_plane);
        transform_frame(p.t, p.u, &r.plswp->end_plane);
        return result;
    }
    case PSOL_CLOSE: return transform_named_psurface(p.t, p.block, r.pclos->ref_id, false);
    case PSOL_OFFSET:
        r.pofst->offset1 *= p.s;
        r.pofst->offset2 *= p.s;
        return transform_named_psurface(p.t, p.block, r.pofst->ref_id, true);
    case PSOL_PROJECT: {
        const int result = transform_named_psurface(p.t, p.block, r.pproj->ref_id, false);
        rotate_by(p.u, &r.pproj->proj_dir);
        transform_frame(p.t, p.u, &r.pproj->proj_plane);
        return result;
    }
    default: return -1;
    }
}

int unsupported_primitive(int kind)
{
    print_error_message("Unsupported primitive type for transformation\n");
    if (kind == PSOL_VOLUME)
        print_error_message(" type volume\n");
    else
        print_error_message(" type %d\n", kind);
    return -1;
}

bool cutting_surface_moved(const Transform4x3& t, const Transform4x3& u, double s, GCO_Block* block,
                           int id)
{
    const int type = block_entity_type(block, id);
    // The slot address is formed only when the type is valid, so an id without an entity is not
    // used as an index.
    GCO_Data* slot = type >= 0 ? &block->gco_data[id] : nullptr;
    if (type == GCO_PSURFACE)
        return transform_psurface(t, reinterpret_cast<GCO_Psurface**>(&slot->entity)) == 0;
    if (type != GCO_PLANE) return false;
    auto** plane = reinterpret_cast<GCO_Plane**>(&slot->entity);
    transform_plane_rigid(u, plane);
    (*plane)->org = Vec3{(*plane)->org.x * s, (*plane)->org.y * s, (*plane)->org.z * s};
    (*plane)->d *= s;
    return true;
}

} // namespace

// Gathers the ids first and transforms them in one loop afterwards, faces last. A curve or vertex
// shared by several faces must be in the list once, since a second pass would apply T to it again.
int transform_brep_scaled(GCO_Block* block, int id, const Transform4x3& t, const Transform4x3& u,
                          double s, double det)
{
    const GCO_Brep* brep = block_brep(block, id);
    if (brep == nullptr) return -1;
    const int nfaces = brep_face_total(brep);
    if (nfaces == 0) return -1;
    std::vector<int32_t> members;
    // Two ids left out start the sum at -2, so the brep reports failure even when the listed
    // members all return 0.
    int result = -collect_brep_member_ids(block, id, &members); // each id left out fails
    for (int k = 0; k < nfaces; ++k) members.push_back(brep->faceid[k]);
    for (int32_t member : members) result += transform_entity_scaled(block, member, t, u, s, det);
    // After a mirror the last regeneration of the analytic faces' edge data is the answer.
    if (det < 0.0) remake_analytic_face_data(block, brep, &result);
    // Without a mirror, or without an analytic face, result is still the sum from the loop.
    return result;
}

// For s = 2 the volume grows 8 times and the area 4 times. The centre needs no factor of its own,
// because T's rows already hold s. values must have at least five entries.
void transform_mprops_values(double* values, const Transform4x3& t, double s)
{
    values[0] *= s * s * s;
    values[1] *= s * s;
    Vec3 c{values[2], values[3], values[4]};
    move_by(t, &c);
    values[2] = c.x;
    values[3] = c.y;
    values[4] = c.z;
}

int scale_fsol_points(double s, GCO_Fsol** holder)
{
    if (holder == nullptr || *holder == nullptr) return -1;
    // npts counts points of three coordinates each, so 10 points are 30 doubles; 3L makes the
    // product a long.
    scale_all((*holder)->points, 3L * (*holder)->npts, s);
    return 0;
}

int scale_fsol2_points(double s, GCO_Fsol2** holder)
{
    if (holder == nullptr || *holder == nullptr) return -1;
    scale_all((*holder)->points, 3L * (*holder)->npts, s);
    return 0;
}

// The else matters: with two separate tests a positive code would become negative and turn
// straight back. A second call restores the codes, so one mirror must call this once.
void swap_csol_split_codes(GCO_Csol* csol)
{
    for (int i = 0; csol != nullptr && csol->ops != nullptr && i < csol->num_ops; ++i) {
        int32_t& code = csol->ops[i].code;
        if (code == CSG_SPLIT_POSITIVE)
            code = CSG_SPLIT_NEGATIVE;
        else if (code == CSG_SPLIT_NEGATIVE)
            code = CSG_SPLIT_POSITIVE;
    }
}

// In a split, left is the cutting surface and right a primitive; in the other operations below
// CSG_ASSEMBLE both operands are primitives. Primitive operands of 0 or less are skipped. The
// split codes are not exchanged here; that is the work of swap_csol_split_codes.
int transform_csol_scaled(const Transform4x3& t, const Transform4x3& u, double s, GCO_Csol* csol,
                          GCO_Block* block)
{
    if (csol == nullptr) return -1;
    int result = 0;
    for (int i = 0; csol->ops != nullptr && i < csol->num_ops; ++i) {
        const Csg_Operation& op = csol->ops[i];
        if (op.code >= CSG_ASSEMBLE) continue;
        const bool split = op.code == CSG_SPLIT_POSITIVE || op.code == CSG_SPLIT_NEGATIVE;
        // The answer is dropped on purpose of the sum: result counts primitives alone.
        if (split) cutting_surface_moved(t, u, s, block, op.left);
        if (!split && op.left > 0) result += transform_primitive_scaled(t, u, s, op.left, block);
        if (op.right > 0) result += transform_primitive_scaled(t, u, s, op.right, block);
    }
    return result;
}

int transform_comp_crv_scaled(GCO_Block* block, int id, const Transform4x3& t,
                              const Transform4x3& u, double s, double det)
{
    auto* c = static_cast<GCO_Comp_crv*>(block_record(block, id, GCO_COMP_CRV));
    if (c == nullptr) return -1;
    c->tolerance *= s;
    int result = 0;
    // An entry naming the composite curve itself is skipped; passing it on would request the same
    // id again from inside its own transform.
    for (int i = 0; c->curve_ids != nullptr && i < c->ncurves; ++i)
        if (c->curve_ids[i] != id)
            result += transform_entity_scaled(block, c->curve_ids[i], t, u, s, det);
    return result;
}

// The origin takes T's rotation rows without the offset row, which translate_view_3d adds. The two
// calls together do what move_by does in one.
int rotate_view_3d(const Transform4x3& t, const Transform4x3& u, GCO_View3d** holder)
{
    if (holder == nullptr || *holder == nullptr) return -1;
    rotate_by(t, &(*holder)->origin);
    rotate_by(u, &(*holder)->xvec);
    rotate_by(u, &(*holder)->yvec);
    return 0;
}

int translate_view_3d(const double* offset, GCO_View3d** holder)
{
    if (holder == nullptr || *holder == nullptr || offset == nullptr) return -1;
    Vec3& o = (*holder)->origin;
    o = Vec3{o.x + offset[0], o.y + offset[1], o.z + offset[2]};
    return 0;
}

int transform_view_3d(const Transform4x3& t, const Transform4x3& u, double s, GCO_Block* block,
                      int id)
{
    auto* v = static_cast<GCO_View3d*>(block_record(block, id, GCO_VIEW_3D));
    if (v == nullptr) return -1;
    double* sizes[] = {&v->scale, &v->zmin, &v->zmax, &v->pdist,
                       &v->xmin,  &v->xmax, &v->ymin, &v->ymax};
    for (double* value : sizes) *value *= s;
    // Rotation must come before translation, or the offset would be turned and scaled as well.
    // t.m[3] is the offset row, read as three doubles. The address of the local v is enough, since
    // both functions write through it into the record.
    rotate_view_3d(t, u, &v);
    translate_view_3d(t.m[3], &v);
    const GCO_Attributes* list = block->gco_data[id].attributes;
    for (int i = 0; list != nullptr && list->rows != nullptr && i < list->count; ++i) {
        GCO_Attribute& r = list->rows[i];
        // Rows that are not view vectors of exactly three doubles are passed over, so the reads of
        // values[0] to values[2] stay in range.
        if (r.code != GCO_ATTR_VIEW_VECTOR_CODE || r.value_type != 'd' || r.nvalues != 3 ||
            r.values == nullptr)
            continue;
        Vec3 p{r.values[0].d, r.values[1].d, r.values[2].d};
        // The target and the clip origin are positions and take T; the clip normal is a direction
        // and takes U. A row with another name leaves the loop body before the write back.
        if (std::strcmp(r.name, GCO_VIEW_CAMERA_TARGET) == 0 ||
            std::strcmp(r.name, GCO_VIEW_CLIP_PLANE_ORG) == 0)
            move_by(t, &p);
        else if (std::strcmp(r.name, GCO_VIEW_CLIP_PLANE_NORM) == 0)
            rotate_by(u, &p);
        else
            continue;
        for (int j = 0; j < 3; ++j) r.values[j].d = p[j];
    }
    return 0;
}

// Dispatches on prim_type to two helpers, after checking that the record they dereference exists.
// Kinds that neither helper handles are reported as messages and give -1.
int transform_primitive_scaled(const Transform4x3& t, const Transform4x3& u, double s, int id,
                               GCO_Block* block)
{
    auto* psol = static_cast<GCO_Psol*>(block_record(block, id, GCO_PSOL));
    if (psol == nullptr) return -1;
    const Primitive_Move p{t, u, s, block};
    switch (psol->prim_type) {
    case PSOL_VOLUME: return unsupported_primitive(PSOL_VOLUME);
    case PSOL_ISOL: {
        // This kind keeps an entity id in prim instead of a record pointer, so the id's type is
        // checked where the other kinds test for a null record.
        const int fsol = psol->prim.solid_id;
        if (block_entity_type(block, fsol) != GCO_FSOL) return -1;
        return transform_fsol(FSOL_PLAIN, t,
                              reinterpret_cast<GCO_Fsol**>(&block->gco_data[fsol].entity));
    }
    case PSOL_SPHERE:
    case PSOL_BOX:
    case PSOL_CYLINDER:
    case PSOL_CONE:
    case PSOL_TORUS:
    case PSOL_VASE:
    case PSOL_PIPE: return psol->prim.record != nullptr ? move_primitive_record(p, psol) : -1;
    case PSOL_PRISM:
    case PSOL_CLOSE:
    case PSOL_OFFSET:
    case PSOL_PROJECT: return psol->prim.record != nullptr ? move_primitive_surface(p, psol) : -1;
    default: return unsupported_primitive(psol->prim_type);
    }
}

// The two factors are independent: a = 2 and b = 1 take (3, 5) to (6, 5). A missing face or curve
// array means there is nothing to do and counts as success.
int scale_face_edge_curves(GCO_Face* face, double a, double b)
{
    if (face == nullptr || face->edgecurve == nullptr) return 0;
    const int entries = (int)face_entry_count(face);
    for (int k = 0; k < entries; ++k) {
        GCO_Pcurve* pc = face->edgecurve[k];
        if (pc == nullptr) continue;
        pc->origin.x *= a;
        pc->origin.y *= b;
        for (int i = 0; pc->points != nullptr && i < pc->npoints; ++i) {
            // Control points lie four doubles apart: point 2 has its first coordinate at index 8
            // and its second at 9. The remaining two doubles stay unchanged.
            pc->points[4 * i] *= a;
            pc->points[4 * i + 1] *= b;
        }
        free_pcurve_eval_data(&pc->eval_cache); // its samples no longer lie on the curve
    }
    return 0;
}

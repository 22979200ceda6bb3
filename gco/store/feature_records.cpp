// Creators of the psol, its feature information and the primitive records of the solid kinds
// (sphere to project solid); the form-feature kinds are in form_features.cpp.
#include "gco/store/feature_build.h"

#include <cmath>

namespace {

// Each creator here follows the same path: allocate the record, set the defaults that hold in any
// mode, and return early unless the mode asks for a full fill. A full fill runs through one
// Feature_Build, which copies the feature information, points, arrays and value/text pairs one
// after another. A missing required argument does not leave the function on the spot in most
// creators; the outcome is settled by the closing finish call, so a fill path has to return
// through it. The psol creator is the exception, since it owns nothing to copy and needs no
// builder.
const Vec3 kUnitX{1, 0, 0};
const Vec3 kUnitY{0, 1, 0};
const Vec3 kUnitZ{0, 0, 1};

// The direction made unit length; a zero one stays zero rather than dividing by zero.
Vec3 unit_or_zero(const Vec3& v)
{
    // For example, (0, 0, 4) has length 4 and becomes (0, 0, 1).
    double len = vec_length(v);
    // Written as a negated comparison so that a NaN length, which fails every comparison, also
    // ends up as the zero vector instead of spreading NaN into the record.
    if (!(len > 0.0)) return Vec3{0.0, 0.0, 0.0};
    return Vec3{v.x / len, v.y / len, v.z / len};
}

} // namespace

// Sets the record type in every mode, but takes prim_type only in full mode. The type is stored
// without a range check, and it decides which member of the prim union is read, so the caller must
// store a matching primitive: a record pointer for most types, a solid id for types 14 and 15.
GCO_Psol* create_psol(int mode, int prim_type)
{
    GCO_Psol* r = feature_alloc<GCO_Psol>("create_psol");
    if (r == nullptr) return nullptr;
    r->record_type = GCO_PSOL;
    if (feature_mode_fills(mode, GCO_FEATURE_FULL, "create_psol")) r->prim_type = prim_type;
    return r; // prim is left for the caller to set
}

// Deep-copies a template, so the new record shares no array with it. The primitive creators below
// take such a template as fi and store their own copy.
GCO_Feature_Info* create_feature_info(int mode, const GCO_Feature_Info* from)
{
    GCO_Feature_Info* r = feature_alloc<GCO_Feature_Info>("create_feature_info");
    if (r == nullptr) return nullptr;
    if (!feature_mode_fills(mode, GCO_FEATURE_FULL, "create_feature_info")) return r;
    Feature_Build b{"create_feature_info"};
    // Leaves before the first read through the template; the other creators can go on after a
    // failed requirement because they skip just the part that needed the pointer.
    if (!b.require(from)) return b.finish(r);
    r->info_flag = from->info_flag;
    // Counts are stored exactly as given, even where the header has the array copied for at least
    // one element: a count of 0 stays 0 beside its array.
    r->num_edges = from->num_edges;
    r->edge_ids = b.array(from->edge_ids, from->num_edges);
    r->num_faces = from->num_faces;
    r->face_ids = b.array(from->face_ids, from->num_faces);
    // Runs parallel to face_ids and shares its count, so entry i of both describes the same face.
    r->face_flags = b.array(from->face_flags, from->num_faces);
    r->location = from->location;
    r->x_dir = from->x_dir;
    r->y_dir = from->y_dir;
    r->num_extra_ids = from->num_extra_ids;
    r->extra_ids = b.array(from->extra_ids, from->num_extra_ids);
    r->num_feat_faces = from->num_feat_faces;
    r->feat_face_ids = b.array(from->feat_face_ids, from->num_feat_faces);
    return b.finish(r);
}

GCO_Prot* create_prot(int mode, const GCO_Feature_Info* fi, const Vec3* point1, const Vec3* point2,
                      Feature_Value radius1, Feature_Value radius2, Feature_Value height)
{
    GCO_Prot* r = feature_alloc<GCO_Prot>("create_prot");
    if (r == nullptr) return nullptr;
    // These defaults precede the mode test because the early return below hands them out: a
    // unit-sized primitive with point2 at (0, 0, 1). A full fill then overwrites them.
    r->point2 = kUnitZ;
    r->radius1 = r->radius2 = r->height = 1.0;
    if (!feature_mode_fills(mode, GCO_FEATURE_FULL, "create_prot")) return r;
    Feature_Build b{"create_prot"};
    r->feature_info = b.info(fi);
    b.value(&r->point1, point1);
    b.value(&r->point2, point2);
    b.pair(&r->radius1, &r->radius1_exp, radius1);
    b.pair(&r->radius2, &r->radius2_exp, radius2);
    b.pair(&r->height, &r->height_exp, height);
    return b.finish(r);
}

GCO_Ppipd* create_ppipd(int mode, const GCO_Feature_Info* fi, const Vec3* origin, const Vec3* x_dir,
                        const Vec3* y_dir, const Vec3* z_dir, const double* lengths,
                        const char* const* lengths_exp, Feature_Value extra_length)
{
    GCO_Ppipd* r = feature_alloc<GCO_Ppipd>("create_ppipd");
    if (r == nullptr) return nullptr;
    // The default is a unit box on the coordinate axes. In a full fill the three directions are
    // taken as given, neither normalised nor checked for being perpendicular.
    r->x_dir = kUnitX;
    r->y_dir = kUnitY;
    r->z_dir = kUnitZ;
    r->lengths[0] = r->lengths[1] = r->lengths[2] = 1.0;
    if (!feature_mode_fills(mode, GCO_FEATURE_FULL, "create_ppipd")) return r;
    Feature_Build b{"create_ppipd"};
    r->feature_info = b.info(fi);
    b.value(&r->origin, origin);
    b.value(&r->x_dir, x_dir);
    b.value(&r->y_dir, y_dir);
    b.value(&r->z_dir, z_dir);
    // Both arrays must hold three entries, since the loop reads indexes 0 to 2 of each. The test
    // stops at a null lengths, so a null lengths_exp is then not examined separately.
    if (b.require(lengths) && b.require(lengths_exp))
        for (int i = 0; i < 3; ++i) {
            r->lengths[i] = lengths[i];
            r->lengths_exp[i] = b.text(lengths_exp[i]);
        }
    b.pair(&r->extra_length, &r->extra_length_exp, extra_length);
    return b.finish(r);
}

GCO_Prswp* create_prswp(int mode, const GCO_Feature_Info* fi, const GCO_Cont_Def* contour,
                        const Vec3* axis_point, const Vec3* axis_dir, Feature_Value start_angle,
                        Feature_Value end_angle, Feature_Value offset1, Feature_Value offset2)
{
    GCO_Prswp* r = feature_alloc<GCO_Prswp>("create_prswp");
    if (r == nullptr) return nullptr;
    if (!feature_mode_fills(mode, GCO_FEATURE_FULL, "create_prswp")) return r;
    Feature_Build b{"create_prswp"};
    r->feature_info = b.info(fi);
    r->contour = b.contour(contour);
    b.value(&r->axis_point, axis_point);
    // The null test comes first because the direction is dereferenced to normalise it. A zero axis
    // is stored as zero and raises no error here, so readers of the record must allow for it.
    if (b.require(axis_dir)) r->axis_dir = unit_or_zero(*axis_dir);
    b.pair(&r->start_angle, &r->start_angle_exp, start_angle);
    b.pair(&r->end_angle, &r->end_angle_exp, end_angle);
    b.pair(&r->offset1, &r->offset1_exp, offset1);
    b.pair(&r->offset2, &r->offset2_exp, offset2);
    return b.finish(r);
}

GCO_Ppipe* create_ppipe(int mode, const GCO_Feature_Info* fi, int num_curves,
                        const int32_t* curve_ids, Feature_Value outer_radius,
                        Feature_Value inner_radius, double tolerance)
{
    GCO_Ppipe* r = feature_alloc<GCO_Ppipe>("create_ppipe");
    if (r == nullptr) return nullptr;
    if (!feature_mode_fills(mode, GCO_FEATURE_FULL, "create_ppipe")) return r;
    Feature_Build b{"create_ppipe"};
    r->feature_info = b.info(fi);
    r->num_curves = num_curves;
    // The caller's array must match num_curves; the record gets its own copy of the ids.
    r->curve_ids = b.array(curve_ids, num_curves);
    b.pair(&r->outer_radius, &r->outer_radius_exp, outer_radius);
    b.pair(&r->inner_radius, &r->inner_radius_exp, inner_radius);
    // A plain number with no expression text, unlike the two radii.
    r->tolerance = tolerance;
    return b.finish(r);
}

GCO_Plswp* create_plswp(int mode, const GCO_Feature_Info* fi, const GCO_Cont_Def* contour,
                        const Vec3* direction, const Plswp_Limits* limits, Feature_Value offset1,
                        Feature_Value offset2, Feature_Value taper_angle, int sweep_flag)
{
    GCO_Plswp* r = feature_alloc<GCO_Plswp>("create_plswp");
    if (r == nullptr) return nullptr;
    // Parallel limits are the default for records made without a full fill; a fill takes the flag
    // from limits instead.
    r->parallel_limits = 1;
    if (!feature_mode_fills(mode, GCO_FEATURE_FULL, "create_plswp")) return r;
    Feature_Build b{"create_plswp"};
    r->feature_info = b.info(fi);
    r->contour = b.contour(contour);
    if (b.require(direction)) r->direction = unit_or_zero(*direction);
    // The flag does not select what is copied: both distances and both planes are processed
    // whichever kind of limit is in force. With null limits the whole group is skipped, so nothing
    // is read through the pointer.
    if (b.require(limits)) {
        r->parallel_limits = limits->parallel_limits;
        b.pair(&r->start_dist, &r->start_dist_exp, limits->start_dist);
        b.pair(&r->end_dist, &r->end_dist_exp, limits->end_dist);
        b.value(&r->start_plane, limits->start_plane);
        b.value(&r->end_plane, limits->end_plane);
    }
    b.pair(&r->offset1, &r->offset1_exp, offset1);
    b.pair(&r->offset2, &r->offset2_exp, offset2);
    b.pair(&r->taper_angle, &r->taper_angle_exp, taper_angle);
    r->sweep_flag = sweep_flag;
    return b.finish(r);
}

GCO_Pprmd* create_prmd(int mode, const GCO_Feature_Info* fi, int num_curves,
                       const int32_t* curve_ids, const Vec3* apex, const Plane_Frame* base_plane)
{
    GCO_Pprmd* r = feature_alloc<GCO_Pprmd>("create_prmd");
    if (r == nullptr) return nullptr;
    if (!feature_mode_fills(mode, GCO_FEATURE_FULL, "create_prmd")) return r;
    Feature_Build b{"create_prmd"};
    r->feature_info = b.info(fi);
    r->num_curves = num_curves;
    r->curve_ids = b.array(curve_ids, num_curves);
    // The arguments come as apex then plane, while the record declares the plane first; assignment
    // by field name keeps the two orders independent.
    b.value(&r->apex, apex);
    b.value(&r->base_plane, base_plane);
    return b.finish(r);
}

GCO_Pclos* create_pclos(int mode, const GCO_Feature_Info* fi, int ref_id)
{
    GCO_Pclos* r = feature_alloc<GCO_Pclos>("create_pclos");
    if (r == nullptr) return nullptr;
    if (!feature_mode_fills(mode, GCO_FEATURE_FULL, "create_pclos")) return r;
    Feature_Build b{"create_pclos"};
    r->feature_info = b.info(fi);
    // The id is stored as a bare reference: the solid behind it is neither looked up nor copied
    // here. The offset and projection records below treat theirs the same way.
    r->ref_id = ref_id;
    return b.finish(r);
}

GCO_Pofst* create_pofst(int mode, const GCO_Feature_Info* fi, int ref_id, Feature_Value offset1,
                        Feature_Value offset2)
{
    GCO_Pofst* r = feature_alloc<GCO_Pofst>("create_pofst");
    if (r == nullptr) return nullptr;
    if (!feature_mode_fills(mode, GCO_FEATURE_FULL, "create_pofst")) return r;
    Feature_Build b{"create_pofst"};
    r->feature_info = b.info(fi);
    r->ref_id = ref_id;
    b.pair(&r->offset1, &r->offset1_exp, offset1);
    b.pair(&r->offset2, &r->offset2_exp, offset2);
    return b.finish(r);
}

GCO_Pproj* create_pproj(int mode, const GCO_Feature_Info* fi, int ref_id, const Vec3* proj_dir,
                        const Plane_Frame* proj_plane)
{
    GCO_Pproj* r = feature_alloc<GCO_Pproj>("create_pproj");
    if (r == nullptr) return nullptr;
    r->proj_dir = kUnitZ;
    // The default plane passes through the origin along X and Y, so its normal, X cross Y, agrees
    // with the default projection direction Z.
    r->proj_plane = Plane_Frame{{0, 0, 0}, kUnitX, kUnitY};
    if (!feature_mode_fills(mode, GCO_FEATURE_FULL, "create_pproj")) return r;
    Feature_Build b{"create_pproj"};
    r->feature_info = b.info(fi);
    r->ref_id = ref_id;
    // Unlike the sweep direction and the revolve axis, this direction is not made unit length
    // here.
    b.value(&r->proj_dir, proj_dir);
    b.value(&r->proj_plane, proj_plane);
    return b.finish(r);
}

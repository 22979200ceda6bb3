// Analytic CSG primitives: parallelepiped, sphere, cylinder, cone, torus, split plane.
#include "catia4/read/primitives/analytic_primitives.h"

#include <cmath>
#include <cstdio>
#include <initializer_list>
#include <utility>

#include "catia4/read/model/model_reals.h"
#include "catia4/read/primitives/primitive_support.h"
#include "catia4/read/reader_codes.h"
#include "catia4/read/records/primitive_planes.h"
#include "catia4/read/records/primitive_records.h"
#include "catia4/read/records/solid_record_codes.h"
#include "gco/store/feature_records.h"
#include "gco/store/gco_block.h"
#include "gco/store/gco_header.h"
#include "gco/store/surface_records.h"
#include "runtime/messages.h"

namespace {

// Fields of sub-record 14 (bytes of its data) and the room each kind needs.
enum Cuboid_Field { CUBOID_CENTRE = 24, CUBOID_EDGES = 48, CUBOID_EXTRA = 120, CUBOID_BYTES = 128 };
// Sphere and cylinder share this layout. The sphere ends with its first point (48 + 24 = 72 bytes)
// and the cylinder goes on to a second one (72 + 24 = 96), which gives the two sizes below.
enum Round_Field { ROUND_RADIUS = 32, ROUND_SECOND = 40, ROUND_P1 = 48, ROUND_P2 = 72 };
constexpr int SPHERE_BYTES = 72, CYLINDER_BYTES = 96;
// The second end is stored before the first, for radii and points alike, so the offsets run
// against the numbering. P1 is the last field and ends at 64 + 24 = 88.
enum Cone_Field { CONE_R2 = 24, CONE_R1 = 32, CONE_P2 = 40, CONE_P1 = 64, CONE_BYTES = 88 };
enum Torus_Field { TORUS_MAJOR = 24, TORUS_MINOR = 32, TORUS_CENTRE = 40, TORUS_AXIS = 64 };
constexpr int TORUS_BYTES = 88;
// The flag is a 16-bit integer. The plane block is nine doubles, so the data must reach 8 + 72 =
// 80 bytes.
enum Split_Field { SPLIT_FLAG = 4, SPLIT_BLOCK = 8, SPLIT_BYTES = 80 };
constexpr int SPLIT_FLIPPED = -1;
// Below this first radius a cone's ends change places.
constexpr double CONE_APEX_RADIUS = 0.001;

// Demands at least `bytes` bytes of sub-record 14, so a caller that passes the end of its last
// field can read the fields without a length test for each. A failed search hands back its own
// status; a short record gives V4_INVALID_VALUES.
int fetch(int primitive, int bytes, Primitive_Subrecord_V4* s)
{
    const int ier = find_primitive_subrecord_v4(primitive, V4_SUB_CHARACTERISTICS, s);
    if (ier != V4_OK) return ier;
    return s->bytes < bytes ? static_cast<int>(V4_INVALID_VALUES) : V4_OK;
}

// The fields at the offsets, each `length` bytes, copied as stored.
int copy_fields(int primitive, int bytes,
                std::initializer_list<std::pair<int, unsigned char*>> fields, int length = 24)
{
    // One length holds for the whole list, so a routine with both points and radii calls this
    // twice, with 24 bytes and then with 8. Fields copied before a failure stay in the caller's
    // buffers: the outputs count only with V4_OK.
    Primitive_Subrecord_V4 s;
    const int ier = fetch(primitive, bytes, &s);
    if (ier != V4_OK) return ier;
    for (const auto& f : fields)
        if (!subrecord_bytes_v4(s, f.first, length, f.second)) return V4_INVALID_VALUES;
    return V4_OK;
}

// The three model doubles stand one after the other, at bytes 0, 8 and 16.
Vec3 host3(const unsigned char* b)
{
    Vec3 v;
    for (int k = 0; k < 3; ++k) cat_real8_to_host(b + 8 * k, &v[k]);
    return v;
}

double host(const unsigned char* b)
{
    double v;
    cat_real8_to_host(b, &v);
    return v;
}

// The inverse of host3: a vector worked out in host doubles goes back to the 24 bytes of model
// doubles that the data routines hand out.
void put3(const Vec3& v, unsigned char* out)
{
    for (int k = 0; k < 3; ++k) get_cat_double(v[k], out + 8 * k);
}

} // namespace

// The record holds a centre and three full edge vectors; the caller gets a corner, unit directions
// and lengths. Centre (5,5,5) with edges (10,0,0), (0,4,0) and (0,0,2) gives corner (0,3,4) and
// lengths 10, 4 and 2.
void get_cuboid_data_v4(int primitive, unsigned char corner[24], unsigned char e1[24],
                        unsigned char e2[24], unsigned char e3[24], unsigned char lengths[24],
                        unsigned char extra[8], int* ier)
{
    Primitive_Subrecord_V4 s;
    double c[3], e[3][3];
    *ier = fetch(primitive, CUBOID_BYTES, &s);
    if (*ier != V4_OK) return;
    // The results of these reads are not tested because fetch has already made sure of 128 bytes,
    // and the last field ends at 120 + 8 = 128.
    subrecord_doubles_v4(s, CUBOID_CENTRE, 3, c);
    for (int k = 0; k < 3; ++k) subrecord_doubles_v4(s, CUBOID_EDGES + 24 * k, 3, e[k]);
    subrecord_bytes_v4(s, CUBOID_EXTRA, 8, extra);
    unsigned char* dirs[3] = {e1, e2, e3};
    // Starts at the centre and loses half of each edge in the loop, so it is the corner only after
    // the third round.
    Vec3 half{c[0], c[1], c[2]};
    for (int k = 0; k < 3; ++k) {
        const Vec3 edge{e[k][0], e[k][1], e[k][2]};
        // The test below is written as a negated comparison so that a length that is not a number
        // fails it too; an infinite one is caught by isfinite.
        const double length = vec_length(edge);
        // An edge without length would divide by zero.
        if (!(length > 0.0) || !std::isfinite(length)) {
            *ier = V4_INVALID_VALUES;
            // By now `extra` and perhaps some directions and lengths are written, but the corner
            // is not.
            return;
        }
        put3(Vec3{edge.x / length, edge.y / length, edge.z / length}, dirs[k]);
        get_cat_double(length, lengths + 8 * k);
        half = Vec3{half.x - edge.x / 2, half.y - edge.y / 2, half.z - edge.z / 2};
    }
    put3(half, corner);
}

// Points and radii are copied as stored, without a trip through host doubles; the reader converts
// them.
void get_sphere_data_v4(int primitive, unsigned char centre[24], unsigned char second_radius[8],
                        unsigned char radius[8], int* ier)
{
    *ier = copy_fields(primitive, SPHERE_BYTES, {{ROUND_P1, centre}});
    if (*ier == V4_OK)
        *ier = copy_fields(primitive, SPHERE_BYTES,
                           {{ROUND_RADIUS, radius}, {ROUND_SECOND, second_radius}}, 8);
}

void get_cylinder_data_v4(int primitive, unsigned char p1[24], unsigned char p2[24],
                          unsigned char inner_radius[8], unsigned char radius[8], int* ier)
{
    *ier = copy_fields(primitive, CYLINDER_BYTES, {{ROUND_P1, p1}, {ROUND_P2, p2}});
    if (*ier == V4_OK)
        *ier = copy_fields(primitive, CYLINDER_BYTES,
                           {{ROUND_RADIUS, radius}, {ROUND_SECOND, inner_radius}}, 8);
}

void get_cone_data_v4(int primitive, unsigned char p1[24], unsigned char p2[24],
                      unsigned char r1[8], unsigned char r2[8], int* ier)
{
    *ier = copy_fields(primitive, CONE_BYTES, {{CONE_P1, p1}, {CONE_P2, p2}});
    if (*ier == V4_OK) *ier = copy_fields(primitive, CONE_BYTES, {{CONE_R1, r1}, {CONE_R2, r2}}, 8);
}

void get_torus_data_v4(int primitive, unsigned char centre[24], unsigned char axis[24],
                       unsigned char major[8], unsigned char minor[8], int* ier)
{
    *ier = copy_fields(primitive, TORUS_BYTES, {{TORUS_CENTRE, centre}, {TORUS_AXIS, axis}});
    if (*ier == V4_OK)
        *ier = copy_fields(primitive, TORUS_BYTES, {{TORUS_MAJOR, major}, {TORUS_MINOR, minor}}, 8);
}

// The second axis takes every third value of the block, indices 2, 5 and 8 (bytes 16, 40 and 64).
// Those three go to host doubles, change sign and are written back; the other six keep their
// stored bytes.
void get_split_plane_data_v4(int primitive, unsigned char block[72], int* ier)
{
    Primitive_Subrecord_V4 s;
    *ier = fetch(primitive, SPLIT_BYTES, &s);
    if (*ier != V4_OK) return;
    int flag = 0;
    subrecord_i16_v4(s, SPLIT_FLAG, &flag);
    subrecord_bytes_v4(s, SPLIT_BLOCK, 72, block);
    if (flag == SPLIT_FLIPPED)
        for (int k : {2, 5, 8}) get_cat_double(-host(block + 8 * k), block + 8 * k);
}

namespace {

void report_data(const char* kind, int solid)
{
    print_error_message("Error: reading %s data - solid %d\n", kind, solid);
}

// The caller lends the text buffer and must keep it alive until the create call that takes the
// value has returned.
Feature_Value value_of(double v, char text[32])
{
    return Feature_Value{v, value_text_v4(v, text)};
}

// A prot record (sphere, cylinder, cone, torus) as a psol of the kind in the next slot.
void make_prot(int model, int solid, int kind, const Vec3& origin, const Vec3& axis_point,
               double v1, double v2, double v3, bool v3_zero, GCO_Block* block, int* next, int* ier)
{
    // One buffer for each value, because all the texts are in use at once in the create_prot call.
    char t1[32], t2[32], t3[32];
    GCO_Feature_Info* fi = create_feature_info(GCO_MODE_EMPTY);
    // Kinds without a third value (sphere and torus) pass v3_zero and get the fixed text "0.0"
    // instead of a formatted number.
    const Feature_Value third = v3_zero ? Feature_Value{0.0, "0.0"} : value_of(v3, t3);
    GCO_Prot* prot = create_prot(GCO_FEATURE_FULL, fi, &origin, &axis_point, value_of(v1, t1),
                                 value_of(v2, t2), third);
    free_feature_info(&fi);
    GCO_Psol* psol = psol_holding_v4(kind, prot);
    // Without a psol nothing else holds the prot, so it is released here.
    if (!psol) free_prot(&prot);
    *ier =
        new_psol_slot_v4(block, next, psol, element_layer_v4(model, solid), solid) < 0 ? -1 : V4_OK;
}

} // namespace

// The corner is carried as a point and the edges as directions, so a shift in the placement moves
// the box without bending its edges. The lengths are taken from the record and are not measured
// again after the carry.
void read_cuboid_prim_gco(int model, int solid, int primitive, const Transform4x3& t,
                          GCO_Block* block, int* next, int* ier)
{
    unsigned char corner[24], e[3][24], lengths[24], extra[8];
    get_cuboid_data_v4(primitive, corner, e[0], e[1], e[2], lengths, extra, ier);
    if (*ier != V4_OK) {
        report_data("cuboid", solid);
        return;
    }
    const Vec3 origin = carry_point_v4(t, host3(corner));
    Vec3 dirs[3];
    double l[3];
    char texts[3][32], extra_text[32];
    const char* exps[3];
    for (int k = 0; k < 3; ++k) {
        dirs[k] = carry_direction_v4(t, host3(e[k]));
        l[k] = host(lengths + 8 * k);
        exps[k] = value_text_v4(l[k], texts[k]);
    }
    GCO_Feature_Info* fi = create_feature_info(GCO_MODE_EMPTY);
    GCO_Ppipd* ppipd = create_ppipd(GCO_FEATURE_FULL, fi, &origin, &dirs[0], &dirs[1], &dirs[2], l,
                                    exps, value_of(host(extra), extra_text));
    free_feature_info(&fi);
    GCO_Psol* psol = psol_holding_v4(PSOL_BOX, ppipd);
    if (!psol) free_ppipd(&ppipd);
    // ier is still V4_OK from the data routine, so it needs changing only when the slot fails.
    if (new_psol_slot_v4(block, next, psol, element_layer_v4(model, solid), solid) < 0) *ier = -1;
}

void read_sphere_prim_gco(int model, int solid, int primitive, const Transform4x3& t,
                          GCO_Block* block, int* next, int* ier)
{
    unsigned char centre[24], second[8], radius[8];
    get_sphere_data_v4(primitive, centre, second, radius, ier);
    if (*ier != V4_OK) {
        report_data("sphere", solid);
        return;
    }
    const Vec3 c = carry_point_v4(t, host3(centre));
    // A sphere has no axis, so its centre serves as both origin and axis point. The second radius
    // goes before the radius, the same order as inner and outer in the cylinder.
    make_prot(model, solid, PSOL_SPHERE, c, c, host(second), host(radius), 0.0, true, block, next,
              ier);
}

void read_cylinder_prim_gco(int model, int solid, int primitive, const Transform4x3& t,
                            GCO_Block* block, int* next, int* ier)
{
    unsigned char p1[24], p2[24], inner[8], radius[8];
    get_cylinder_data_v4(primitive, p1, p2, inner, radius, ier);
    if (*ier != V4_OK) {
        report_data("cylinder", solid);
        return;
    }
    const Vec3 a = carry_point_v4(t, host3(p1)), b = carry_point_v4(t, host3(p2));
    // The height is not in the record. It is measured between the carried end points, so it agrees
    // with the axis as placed.
    const double height = vec_length(Vec3{b.x - a.x, b.y - a.y, b.z - a.z});
    make_prot(model, solid, PSOL_CYLINDER, a, b, host(inner), host(radius), height, false, block,
              next, ier);
}

void read_cone_prim_gco(int model, int solid, int primitive, const Transform4x3& t,
                        GCO_Block* block, int* next, int* ier)
{
    unsigned char p1[24], p2[24], r1b[8], r2b[8];
    get_cone_data_v4(primitive, p1, p2, r1b, r2b, ier);
    if (*ier != V4_OK) {
        report_data("cone", solid);
        return;
    }
    Vec3 a = carry_point_v4(t, host3(p1)), b = carry_point_v4(t, host3(p2));
    double r1 = host(r1b), r2 = host(r2b);
    // The end with the larger radius leads when the first is nearly an apex.
    if (r1 < CONE_APEX_RADIUS) {
        // Radii and points must change places together, or each radius would end up at the wrong
        // end. With r1 = 0 at a and r2 = 5 at b, the cone becomes radius 5 at the old b and 0 at
        // the old a; the height is the same either way.
        std::swap(r1, r2);
        std::swap(a, b);
    }
    const double height = vec_length(Vec3{b.x - a.x, b.y - a.y, b.z - a.z});
    make_prot(model, solid, PSOL_CONE, a, b, r1, r2, height, false, block, next, ier);
}

void read_torus_prim_gco(int model, int solid, int primitive, const Transform4x3& t,
                         GCO_Block* block, int* next, int* ier)
{
    unsigned char centre[24], axis[24], major[8], minor[8];
    get_torus_data_v4(primitive, centre, axis, major, minor, ier);
    if (*ier != V4_OK) {
        report_data("torus", solid);
        return;
    }
    const Vec3 c = host3(centre), a = host3(axis);
    // The record gives the axis as a direction but make_prot wants a second point, so the two are
    // added before the carry: centre (1,2,3) with axis (0,0,1) gives tip (1,2,4). Both points then
    // go through the same placement.
    const Vec3 tip{c.x + a.x, c.y + a.y, c.z + a.z};
    make_prot(model, solid, PSOL_TORUS, carry_point_v4(t, c), carry_point_v4(t, tip), host(major),
              host(minor), 0.0, true, block, next, ier);
}

void read_split_plane_prim_gco(int model, int solid, int primitive, const Transform4x3& trasfc,
                               const Transform4x3& traspa, GCO_Block* block, int* next, int* ier)
{
    unsigned char raw[72];
    get_split_plane_data_v4(primitive, raw, ier);
    if (*ier != V4_OK) {
        // This reader writes to the progress file, and only if one is open; the other readers here
        // use print_error_message.
        if (progress_log.progress_file)
            std::fprintf(progress_log.progress_file, "Error: reading split plane data - solid %d\n",
                         solid);
        return;
    }
    const int layer = element_layer_v4(model, solid);
    // Each frame of twelve holds the origin (0 to 2), the first axis (3 to 5), the second axis (6
    // to 8) and the normal (9 to 11).
    double plane_block[9], frame[12], placed[12], f[12];
    for (int k = 0; k < 9; ++k) plane_block[k] = host(raw + 8 * k);
    *ier = -1;
    // ier is already -1, so every early return from here on reports a failure; V4_OK is set only
    // once the plane has its slot. The order of the placements matters: trasfc works on the result
    // of traspa.
    if (plane_frame_from_block(plane_block, frame) != 0 ||
        transform_plane_frame(traspa, frame, placed) != 0 ||
        transform_plane_frame(trasfc, placed, f) != 0)
        return;
    // A mirroring placement turns the plane's first axis and its normal.
    if (placement_determinant_v4(trasfc) < 0.0)
        for (int k : {3, 4, 5, 9, 10, 11}) f[k] = -f[k];
    // The constant of the plane equation, which puts the origin on the plane: origin (0,0,5) with
    // normal (0,0,1) gives -5, that is z - 5 = 0. It has to follow the mirror step, since turning
    // the normal changes its sign.
    const double d = -(f[0] * f[9] + f[1] * f[10] + f[2] * f[11]);
    GCO_Plane* plane = create_plane(GCO_PLANE_FULL, f[9], f[10], f[11], d, f, f + 3, f + 6);
    if (new_primitive_slot_v4(block, next, GCO_PLANE, layer, 'n', plane, solid) < 0) {
        // The plane found no slot and is still owned here.
        free_plane(&plane);
        return;
    }
    *ier = V4_OK;
}

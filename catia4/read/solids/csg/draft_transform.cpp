// Draft, transform and until features. A draft tapers picked faces about its
// neutral element; a transform moves the solid built so far; an until limits
// an earlier primitive by faces, which go to that primitive's psol.
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "catia4/read/model/index_entries.h"
#include "catia4/read/model/model_file.h"
#include "catia4/read/model/queries.h"
#include "catia4/read/records/csg_codes.h"
#include "catia4/read/records/csg_records.h"
#include "catia4/read/records/element_values.h"
#include "catia4/read/records/local_solids.h"
#include "catia4/read/solids/csg/feature_readers.h"
#include "catia4/read/solids/csg/feature_slots.h"
#include "runtime/messages.h"
#include "runtime/settings.h"

namespace {

constexpr int EXTRA_NEUTRAL = 1;
// Byte offsets in the characteristics subrecord: the direction is three reals at 40, 48 and 56,
// the angle one real at 80.
constexpr int DRAFT_DIRECTION = 40, DRAFT_ANGLE = 80;
constexpr int PLANE_KIND = 10;
// Negative, so the *status > 0 tests that lead to trace_cat_error pass it by.
constexpr int UNSUPPORTED_POSITION = -1;

bool trace()
{
    return debug_level == CSG_DEBUG_FEATURES;
}

// The base surface of the first face that a relimited edge (entry e) names;
// 0 when it names none (status set by the failing step).
int relimited_base_surface(int e, int* surface_type, int* status)
{
    int type = 0, position = 0, referenced = -1, n = 0;
    get_relimited_edge_v4(e, &type, &position, &referenced, status);
    if (*status != 0) return 0;
    const std::vector<int> faces = get_local_solid_faces_v4(type, position, referenced, &n, status);
    // An edge without faces gives 0 with a good status, so a caller must look at *status to tell
    // that from a failure.
    if (faces.empty() || *status != 0) return 0;
    int face = faces[0], surface = 0;
    get_face_base_surface_v4(&face, &surface, surface_type, status);
    return *status == 0 ? surface : 0;
}

} // namespace

// *neutral ends as an element, as 0 when there is no extra pointer, or as -1 when a relimited edge
// names no face. It is not written when the subrecord is too short, so the caller must give it a
// value first.
void read_draft_data_v4(const Feature_Read& r, int* neutral, double* angle, double direction[3],
                        int* status)
{
    *status = 0;
    *angle = 0;
    direction[0] = direction[1] = direction[2] = 0;
    Csg_Subrecord_V4 s;
    read_csg_subrecord_v4(r.primitive, CSG_SUB_CHARACTERISTICS, 1, &s);
    // One test covers both values: 48 bytes from offset 40 reach the end of the angle at 88.
    if (!s.holds(DRAFT_DIRECTION, DRAFT_ANGLE + 8 - DRAFT_DIRECTION)) {
        *status = 1;
        return;
    }
    const int x = extra_pointer_v4(element_entry_v4(r.primitive), EXTRA_NEUTRAL);
    *neutral = 0;
    if (x >= 0 && entity_ptype_at_v4(x) == CSG_TYPE_RELIMITED_EDGE &&
        entity_stype_at_v4(x) == RELIMITED_EDGE_STYPE) {
        int type = 0;
        *neutral = relimited_base_surface(x, &type, status);
        // Leaves before the subrecord's values are taken, so angle and direction stay 0.
        if (*status != 0) return;
        // A relimited edge naming no face leaves no element to place the
        // draft by: the position step then fails.
        if (*neutral == 0) *neutral = -1;
    } else if (x >= 0) {
        *neutral = entry_element_v4(x);
    }
    // Only a warning: the draft is still read. The first test keeps 0 and -1 from being looked up
    // as elements.
    if (*neutral <= 0 || entity_ptype_at_v4(element_entry_v4(*neutral)) != CSG_TYPE_PLANE)
        print_warn_message("WARNING: Draft neutral entity not plane\n");
    for (int i = 0; i < 3; ++i) direction[i] = s.real(DRAFT_DIRECTION + 8 * i);
    *angle = s.real(DRAFT_ANGLE);
}

namespace {

// The origin of a plane element: its values 0, 3 and 6.
bool plane_origin(int model, int plane, double origin[3], int* status)
{
    int lmat = 0;
    cirsiz(&model, &plane, &lmat, status);
    // The highest value used is number 6, so at least 7 are needed. The upper bound, one data
    // block in 8-byte values, also limits the allocation below when the size is bad.
    if (*status == 0 && (lmat < 7 || lmat > get_block_size_v4(DATA_BLOCK_V4) / 8)) *status = -1;
    if (*status != 0) {
        print_error_message("ERROR  : %d getting description block size for plane %d\n", *status,
                            plane);
        return false;
    }
    std::vector<unsigned char> v(static_cast<size_t>(lmat) * 8 + 8, 0);
    read_element_values_v4(&model, &plane, &lmat, v.data(), status);
    if (*status != 0) {
        print_error_message("ERROR  : %d getting description block for plane %d\n", *status, plane);
        return false;
    }
    // Values 0, 3 and 6 start at bytes 0, 24 and 48.
    for (int i = 0; i < 3; ++i) origin[i] = model_double_v4(v.data() + 8 * (3 * i));
    return true;
}

} // namespace

// Writes only the location of the psol's feature info, so the psol must be placed before this is
// called. A plane is used directly and a relimited edge through its functional surface; anything
// else gives UNSUPPORTED_POSITION.
void read_feature_position_cat(const Feature_Read& r, int element, int psol_id, int* status)
{
    int ptype = 0, stype = 0, reserved = 0;
    cirtps(&r.model, &element, &ptype, &stype, &reserved, status);
    if (*status != 0) {
        print_error_message("ERROR  : %d getting type for parent geometry %d\n", *status, element);
        return;
    }
    if (trace())
        print_debug_message("<FEAT> : Feature Position Element %d ptype %d stype %d\n", element,
                            ptype, stype);
    // Holds for a plane element; for a relimited edge the evaluation below replaces it with the
    // surface found.
    int plane = element;
    if (ptype == CSG_TYPE_RELIMITED_EDGE) {
        int count = 0, kind = 0;
        eval_functional_surface_v4(r.model, element, &plane, &count, &kind, status);
        if (*status != 0) {
            print_error_message("ERROR  : %d evaluating functional surface %d\n", *status, element);
            return;
        }
        if (kind != PLANE_KIND) {
            *status = UNSUPPORTED_POSITION;
            print_error_message(
                "ERROR  : Element %d Primary type %d not supported for feature positioning\n",
                plane, kind);
            return;
        }
    } else if (ptype != CSG_TYPE_PLANE) {
        *status = UNSUPPORTED_POSITION;
        print_error_message(
            "ERROR  : Element %d Primary type %d not supported for feature positioning\n", element,
            ptype);
        return;
    }
    double origin[3];
    if (plane_origin(r.model, plane, origin, status)) {
        GCO_Feature_Info* fi = slot_feature_info(r.block, psol_id);
        if (fi) fi->location = Vec3{origin[0], origin[1], origin[2]};
    }
    if (*status > 0) trace_cat_error(status);
}

// Reads the data, places the psol, then adds position and faces to it. *gco_id is the slot count
// on entry and is set even when reading fails, so it alone does not prove that a draft exists. A
// failed position step shows in *status but leaves the psol in place.
void read_draft_feature_cat(const Feature_Read& r, int* gco_id, int* status)
{
    *gco_id = r.block->num_ents;
    int neutral = 0;
    double angle = 0, direction[3];
    read_draft_data_v4(r, &neutral, &angle, direction, status);
    if (*status != 0) {
        print_error_message("Error %d - reading draft %d\n", *status, r.primitive);
        if (*status > 0) trace_cat_error(status);
        return;
    }
    const std::string text = feature_text("%.16f", angle);
    GCO_Feature_Info* fi = create_feature_info(GCO_MODE_EMPTY);
    if (fi) fi->x_dir = Vec3{direction[0], direction[1], direction[2]};
    GCO_Pdrft* d = fi ? create_pdrft(GCO_FEATURE_FULL, fi, {angle, text.c_str()}) : nullptr;
    // Released whether or not the record was made. The position step reaches the info through the
    // slot instead.
    free_feature_info(&fi);
    const int id = d ? place_feature_psol(r.block, PSOL_DRAFT, d, r.solid, 'n') : -1;
    if (id < 0) {
        *status = -1;
        return;
    }
    // A neutral element that resolved to nothing fails the position step.
    if (neutral > 0)
        read_feature_position_cat(r, neutral, id, status);
    else if (neutral < 0)
        *status = UNSUPPORTED_POSITION;
    // Kept apart so that a failure to read faces neither fails the draft nor hides the status of
    // the position step.
    int faces_status = 0;
    read_feature_faces_cat(r, FEATURE_STYPE_DRAFT, id, &faces_status);
    if (*status > 0) trace_cat_error(status);
}

namespace {

// Byte offsets: two 16-bit integers at 36 and 38, nine reals from 40 to 111, then three reals from
// 112.
constexpr int TRANSFORM_NUMBER = 36, TRANSFORM_CODE = 38, TRANSFORM_ROWS = 40,
              TRANSFORM_TRANSLATION = 112;
constexpr int TRANSFORM_UNKNOWN = -1, TRANSFORM_MIRROR = 4;
constexpr int PLANE_VALUES_SUB = 2;

// Pairs the file's code with the type stored in the record. The two numberings cross: code 1 is
// type 2 and code 2 is type 1. A code without a row, such as 3, becomes TRANSFORM_UNKNOWN.
struct Transform_Code {
    int code, type;
    const char* name;
};
constexpr Transform_Code TRANSFORM_CODES[] = {
    {0, TRANSFORM_MIRROR, "Mirror"}, {1, 2, "Translation"}, {2, 1, "Rotation"}, {4, 3, "Scale"}};

const char* transform_name(int type)
{
    for (const Transform_Code& c : TRANSFORM_CODES)
        if (c.type == type) return c.name;
    return "Unknown";
}

// The mirror plane's frame as the matrix's columns: origin, first and second
// direction; translation zero.
void mirror_matrix(const Feature_Read& r, double m[12], int* status)
{
    const int x = extra_pointer_v4(element_entry_v4(r.primitive), 1);
    int plane = x >= 0 ? entry_element_v4(x) : 0, type = entity_ptype_at_v4(x);
    if (type == CSG_TYPE_RELIMITED_EDGE) {
        plane = relimited_base_surface(x, &type, status);
        if (*status != 0) return;
    }
    // Without a plane m keeps the zeros set by read_transform_data_v4.
    if (type != CSG_TYPE_PLANE || *status != 0) return;
    Csg_Subrecord_V4 s;
    read_csg_subrecord_v4(plane, PLANE_VALUES_SUB, 1, &s);
    if (!s.holds(0, 72)) return;
    // The plane stores its three vectors interleaved, so values 0, 3 and 6 (the origin) go to
    // m[0], m[1] and m[2], and value 5 goes to m[7]. m[9] to m[11] are not touched.
    for (int i = 0; i < 9; ++i) m[(i % 3) * 3 + i / 3] = s.real(8 * i);
}

} // namespace

// Status 1 means the subrecord is too short; *type and *number then keep the caller's values. An
// unknown code is no error: it returns status 0 with a zero matrix.
void read_transform_data_v4(const Feature_Read& r, int* type, int* number, double m[12],
                            int* status)
{
    *status = 0;
    // Needed because the mirror and unknown paths return without filling all twelve values.
    for (int i = 0; i < 12; ++i) m[i] = 0;
    Csg_Subrecord_V4 s;
    read_csg_subrecord_v4(r.primitive, CSG_SUB_CHARACTERISTICS, 1, &s);
    if (!s.holds(0, TRANSFORM_TRANSLATION + 24)) {
        *status = 1;
        return;
    }
    *number = s.i16(TRANSFORM_NUMBER);
    const int code = s.i16(TRANSFORM_CODE);
    *type = TRANSFORM_UNKNOWN;
    for (const Transform_Code& c : TRANSFORM_CODES)
        if (c.code == code) *type = c.type;
    // A mirror takes its matrix from the plane element, not from the rows in this subrecord.
    if (*type == TRANSFORM_MIRROR) return mirror_matrix(r, m, status);
    if (*type == TRANSFORM_UNKNOWN) return;
    // File rows become the record's columns.
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col)
            m[3 * col + row] = s.real(TRANSFORM_ROWS + 24 * row + 8 * col);
    for (int i = 0; i < 3; ++i) m[9 + i] = s.real(TRANSFORM_TRANSLATION + 8 * i);
}

void read_transform_feature_cat(const Feature_Read& r, int* gco_id, int* status)
{
    *gco_id = r.block->num_ents;
    int type = TRANSFORM_UNKNOWN, number = 1, read = 0;
    double m[12], scale = 1;
    read_transform_data_v4(r, &type, &number, m, &read);
    // The length of the first column serves as the scale: a column of (2, 0, 0) gives 2, and
    // dividing by it makes the column a unit vector.
    const double length = std::sqrt(m[0] * m[0] + m[1] * m[1] + m[2] * m[2]);
    // Unreadable data, and a matrix with no first column to scale by (an
    // unknown code), keep the unit matrix and scale 1.
    if (read != 0 || (type != TRANSFORM_MIRROR && !(length > 0))) {
        // The test above is written as !(length > 0) so that a NaN length ends here as well.
        // Elements 0, 4 and 8 are the diagonal.
        for (int i = 0; i < 12; ++i) m[i] = (i == 0 || i == 4 || i == 8) ? 1 : 0;
        // An unknown code keeps the number that was read; only unreadable data falls back to 1.
        if (read != 0) number = 1;
    } else if (type != TRANSFORM_MIRROR) {
        scale = length;
        // Stops at nine, so the translation in m[9] to m[11] is left undivided.
        for (int i = 0; i < 9; ++i) m[i] /= scale;
    }
    if (trace()) {
        print_debug_message("<FEAT> : Transform data : type %s number %d scale %f\n",
                            transform_name(type), number, scale);
        for (int c = 0; c < 3; ++c)
            print_debug_message("<FEAT> : Transform data : rotation %f %f %f\n", m[3 * c],
                                m[3 * c + 1], m[3 * c + 2]);
        print_debug_message("<FEAT> : Transform data : translation %f %f %f\n", m[9], m[10], m[11]);
    }
    GCO_Feature_Info* fi = create_feature_info(GCO_MODE_EMPTY);
    if (fi) {
        // Row 3 of the primitive's matrix is its origin, rows 0 and 1 its first two axes.
        fi->location = Vec3{r.trasfc.m[3][0], r.trasfc.m[3][1], r.trasfc.m[3][2]};
        fi->x_dir = Vec3{r.trasfc.m[0][0], r.trasfc.m[0][1], r.trasfc.m[0][2]};
        fi->y_dir = Vec3{r.trasfc.m[1][0], r.trasfc.m[1][1], r.trasfc.m[1][2]};
    }
    Mat3 columns{};
    // Relies on the leading rows of trasfc.m having the memory layout of a Mat3.
    std::memcpy(&columns, r.trasfc.m, sizeof columns);
    double triple = 0;
    triple_product(columns, &triple);
    // A negative triple product means left-handed axes, recorded as a negative number: 3 becomes
    // -3.
    if (triple < 0) number = -number;
    // Comes after the sign change, so a mirror ends with 1 whatever its axes are.
    if (type == TRANSFORM_MIRROR) number = 1;
    const std::string number_text = feature_text("%.0f", number),
                      scale_text = feature_text("%.16g", scale);
    GCO_Ptransf* t = fi ? create_ptransf(GCO_FEATURE_FULL, fi, type, number, number_text.c_str(),
                                         {scale, scale_text.c_str()}, m)
                        : nullptr;
    free_feature_info(&fi);
    *status = 0;
    // Unreadable data does not fail the feature, since defaults were put in above. -1 means the
    // record could not be made or placed.
    if (!t || place_feature_psol(r.block, PSOL_TRANSFORM, t, r.solid, 'g') < 0) *status = -1;
}

// Makes no psol and leaves the id argument alone; the limiting faces are read by
// read_until_parent_faces_cat.
void read_until_feature_cat(const Feature_Read&, int*, int* status)
{
    *status = 0;
}

// limited_id is the slot of the limited primitive's psol, which must already be placed. A failure
// to read the faces is not passed on: *status stays 0, and the debug trace shows how many faces
// the psol holds.
void read_until_parent_faces_cat(const Feature_Read& r, int limited_id, int* status)
{
    *status = 0;
    int faces_status = 0;
    read_feature_faces_cat(r, FEATURE_STYPE_UNTIL, limited_id, &faces_status);
    const GCO_Feature_Info* fi = slot_feature_info(r.block, limited_id);
    if (trace())
        print_debug_message("<FEAT> : Feature %d : No. of parent faces = %d\n", limited_id,
                            fi ? fi->num_faces : 0);
}

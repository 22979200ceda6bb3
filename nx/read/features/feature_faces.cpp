// Faces a feature owns, read through the kernel or found among the faces read before, and the
// mirror transform of a mirror set with the primitive of the feature a member mirrors.
#include "nx/read/features/feature_faces.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "gco/store/gco_block.h"
#include "gco/store/gco_header.h"
#include "gco/store/topology_records.h"
#include "nx/read/features/kernel_reads.h"
#include "nx/read/features/suppression_queries.h"
#include "nx/write/utilities/nx_write_utilities.h"
#include "parasolid/bridge/readback_settings.h"
#include "parasolid/readback/rd_faces.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_datums.h"
#include "platform/nx/nx_uf_form_reading.h"
#include "platform/nx/nx_uf_reading.h"
#include "runtime/messages.h"

namespace {

// The mirror matrix NX gives: 4x4, row-major.
constexpr int MIRROR_MATRIX_SIZE = 16;
constexpr int MIRROR_MATRIX_ROW = 4;
// A datum CSYS's matrix: its third row (values 6..8) is the plane's normal.
constexpr int CSYS_NORMAL_ROW = 6;

// The object is a face of a body.
bool is_face(int type, int subtype)
{
    return type == UF_solid_type && subtype == UF_solid_face_subtype;
}

// *face an alive face (its alive successor put in its place when it is
// not). 0; -1 not a face or not alive; NX's status when its type cannot be asked.
int alive_face(tag_t* face, int* type, int* subtype)
{
    if (const int s = UF_OBJ_ask_type_and_subtype(*face, type, subtype); s != 0) {
        report_uf_failure("Failure from UF_OBJ_ask_type_and_subtype", s);
        return s;
    }
    if (!is_face(*type, *subtype)) {
        print_error_message("<FEAT> - ERROR - object %d is not an face\n", static_cast<int>(*face));
        return -1;
    }
    int status = UF_OBJ_ask_status(*face);
    FEAT_TRACE("<FEAT> - Tag %d has status %d\n", static_cast<int>(*face), status);
    if (status != UF_OBJ_ALIVE) {
        tag_t successor = NULL_TAG;
        report_uf_failure("UF_MODL_ask_alive_face", UF_MODL_ask_alive_face(*face, &successor));
        const int successor_status = successor == NULL_TAG ? 0 : UF_OBJ_ask_status(successor);
        if (successor != NULL_TAG && successor_status == UF_OBJ_ALIVE) {
            FEAT_TRACE("<FEAT> - new tag is '%d', status = %d\n", static_cast<int>(successor),
                       successor_status);
            *face = successor;
            status = successor_status;
            FEAT_TRACE("<FEAT> - Tag %d has status %d\n", static_cast<int>(*face), status);
        }
    }
    if (status != UF_OBJ_ALIVE) {
        print_error_message("<FEAT> - ERROR - face %d is NOT ALIVE\n", static_cast<int>(*face));
        return -1;
    }
    return 0;
}

// The slots from base on serve the feature; a negative base negates their he_ids.
void finish_face_read(GCO_Data* slots, int base, int given_base, int num_ents, int face_id)
{
    FEAT_TRACE("<FEAT> - face %d read into gco at pos %d\n", face_id, face_id);
    FEAT_TRACE("<FEAT> - No of ents read via PS face processing = %d\n", num_ents - base);
    mark_feature_read_slots(slots, base, num_ents);
    const auto* record = static_cast<const GCO_Face*>(slots[face_id].entity);
    FEAT_TRACE("<FEAT> - surfid = %d, *gco_face_id = %d, base = %d, *ngco = %d\n",
               record != nullptr ? record->surfid : -1, face_id, base, num_ents);
    if (given_base < 0) negate_read_slot_he_ids(slots, base, num_ents);
}

} // namespace

int get_feature_face_gco_id(tag_t* face, GCO_Data* slots, int* num_ents, int capacity,
                            int* gco_face_id, int base)
{
    if (face == nullptr || gco_face_id == nullptr || !block_in_use(slots, num_ents, capacity))
        return -1;
    int type = 0, subtype = 0;
    if (const int s = alive_face(face, &type, &subtype); s != 0) return s;
    FEAT_TRACE("<FEAT> - feature face %d is of type %d, subtype %d\n", static_cast<int>(*face),
               type, subtype);
    const int first = base > 0 ? base : *num_ents;

    tag_t ps_face = NULL_TAG;
    if (const int s = UF_PS_ask_ps_tag_of_object(*face, &ps_face); s != 0) {
        report_uf_failure("Failure from UF_PS_ask_ps_tag_of_object", s);
        print_error_message("<FEAT> - ERROR - getting ps tag for face %d\n",
                            static_cast<int>(*face));
        return s;
    }
    set_readback_scale_factor();
    const int ps = static_cast<int>(ps_face);
    // Only slots in use are looked at: a slot past *num_ents holds nothing read.
    if (const int found = find_face_slot(ps, slots, *num_ents); found >= 0) {
        *gco_face_id = found;
        print_read_message("<FEAT> - face %d already read into gco at pos %d\n", ps, found);
        return 0;
    }

    int surface_type = 0, read = -1;
    {
        const Face_Read_Mode mode;
        read = rd_face(ps, slots, capacity, num_ents, first, gco_face_id, &surface_type);
    }
    if (read != 0) {
        print_error_message("<FEAT> - ERROR - reading face %d via PS\n", ps);
        return -1;
    }
    finish_face_read(slots, first, base, *num_ents, *gco_face_id);
    return 0;
}

int find_face_slot(int id, const GCO_Data* slots, int count)
{
    if (slots == nullptr) return -1;
    for (int i = 0; i < count; ++i) {
        const GCO_Data& s = slots[i];
        if (s.header == nullptr || s.header->entity_type != GCO_FACE) continue;
        if (s.he_id == id || s.he_id == -id) return i;
    }
    return -1;
}

namespace {

// A datum plane feature's origin and normal; false when NX cannot give them.
bool datum_plane_of(tag_t feature, double origin[3], double normal[3])
{
    char *offset = nullptr, *angle = nullptr;
    const int s = UF_MODL_ask_datum_plane_parms(feature, origin, normal, &offset, &angle);
    UF_free(offset);
    UF_free(angle);
    if (report_uf_failure("UF_MODL_ask_datum_plane_parms", s) != 0) return false;
    FEAT_TRACE("<FEAT> - ask_datum_plane_parms gives origin (%f %f %f),normal = (%f %f %f)\n",
               origin[0], origin[1], origin[2], normal[0], normal[1], normal[2]);
    return true;
}

// The first point object of the feature as the origin; false when it has none.
bool csys_origin_of(tag_t feature, double origin[3])
{
    int count = 0;
    tag_t* objects = nullptr;
    report_uf_failure("UF_MODL_ask_feat_object",
                      UF_MODL_ask_feat_object(feature, &count, &objects));
    bool found = false;
    for (int i = 0; i < count && objects != nullptr; ++i) {
        int type = 0, subtype = 0;
        if (UF_OBJ_ask_type_and_subtype(objects[i], &type, &subtype) != 0) continue;
        if (type != UF_point_type) continue;
        // The first point decides, even when NX cannot read it: then there is no origin.
        found = report_uf_failure("UF_CURVE_ask_point_data",
                                  UF_CURVE_ask_point_data(objects[i], origin)) == 0;
        break;
    }
    UF_free(objects);
    return found;
}

// A datum CSYS feature's origin (its point) and the normal its plane object's matrix gives.
bool datum_csys_plane_of(tag_t feature, tag_t plane, double origin[3], double normal[3])
{
    if (!csys_origin_of(feature, origin)) return false;
    tag_t matrix = NULL_TAG;
    if (report_uf_failure("UF_CSYS_ask_matrix_of_object",
                          UF_CSYS_ask_matrix_of_object(plane, &matrix)) != 0)
        return false;
    double values[9] = {};
    if (report_uf_failure("UF_CSYS_ask_matrix_values", UF_CSYS_ask_matrix_values(matrix, values)) !=
        0)
        return false;
    std::memcpy(normal, values + CSYS_NORMAL_ROW, 3 * sizeof(double));
    FEAT_TRACE("<FEAT> - CSYS - origin (%f %f %f),normal = (%f %f %f)\n", origin[0], origin[1],
               origin[2], normal[0], normal[1], normal[2]);
    return true;
}

// The mirror plane of the set, from its datum plane or datum CSYS feature.
bool mirror_plane_of(tag_t set, double origin[3], double normal[3])
{
    tag_t plane = NULL_TAG;
    if (report_uf_failure("UF_MODL_ask_plane_of_mirror_set",
                          UF_MODL_ask_plane_of_mirror_set(set, &plane)) != 0)
        return false;
    int type = 0, subtype = 0;
    report_uf_failure("UF_OBJ_ask_type_and_subtype",
                      UF_OBJ_ask_type_and_subtype(plane, &type, &subtype));
    FEAT_TRACE("mplane_tag %d is type %d stype %d\n", static_cast<int>(plane), type, subtype);
    tag_t feature = NULL_TAG;
    if (report_uf_failure("UF_MODL_ask_object_feat", UF_MODL_ask_object_feat(plane, &feature)) != 0)
        return false;
    char* text = nullptr;
    report_uf_failure("UF_MODL_ask_feat_type", UF_MODL_ask_feat_type(feature, &text));
    const std::string kind = text != nullptr ? text : "";
    UF_free(text);
    FEAT_TRACE("<FEAT> - feature tag of plane is %d, type '%s'\n", static_cast<int>(feature),
               kind.c_str());
    if (kind.find(NX_FEATURE_DATUM_PLANE) != std::string::npos)
        return datum_plane_of(feature, origin, normal);
    if (kind.find(NX_FEATURE_DATUM_CSYS) != std::string::npos)
        return datum_csys_plane_of(feature, plane, origin, normal);
    return false;
}

void trace_mirror_matrix(const double matrix[MIRROR_MATRIX_SIZE])
{
    if (!nx_reader_environment.debug) return;
    print_debug_message("Mirror transform matrix = \n");
    for (int row = 0; row < MIRROR_MATRIX_SIZE; row += MIRROR_MATRIX_ROW) {
        const double* v = matrix + row;
        print_debug_message("%f%c%f%c%f%c%f%c", v[0], ' ', v[1], ' ', v[2], ' ', v[3], '\n');
    }
}

} // namespace

int get_mirror_set_transform(tag_t set, tag_t mirrored, Transform4x3* transform, int* gco_id,
                             GCO_Data* slots, int* num_ents)
{
    double origin[3] = {}, normal[3] = {};
    if (!mirror_plane_of(set, origin, normal)) return 0;
    double matrix[MIRROR_MATRIX_SIZE] = {};
    if (report_uf_failure("UF_MTX4_mirror", UF_MTX4_mirror(origin, normal, matrix)) != 0) return 0;
    trace_mirror_matrix(matrix);
    if (transform != nullptr)
        for (int row = 0; row < 3; ++row) {
            for (int col = 0; col < 3; ++col)
                transform->m[row][col] = matrix[row * MIRROR_MATRIX_ROW + col];
            transform->m[3][row] = matrix[row * MIRROR_MATRIX_ROW + 3];
        }
    if (gco_id == nullptr || slots == nullptr || num_ents == nullptr || mirrored == NULL_TAG)
        return 0;
    for (int id = 0; id < *num_ents; ++id) {
        const GCO_Data& s = slots[id];
        if (s.header == nullptr || s.header->entity_type != GCO_PSOL) continue;
        if (s.he_id != static_cast<int>(mirrored)) continue;
        *gco_id = id;
        FEAT_TRACE("<FEAT> - gco id of mirror parent = %d\n", id);
        break;
    }
    return 0;
}

// The tolerance feature type of a face (from its NX face, else from its neutral surface), the
// characteristic and material-condition tables, and the tolerance feature already over a set of
// faces.
#include "nx/write/dimensions/gdt/tolerance_features.h"

#include <cstdlib>

#include "gco/drafting/gdt_codes.h"
#include "gco/store/records.h"
#include "geometry/curves/curve_inversion.h"
#include "geometry/surfaces/conversion/surface_convert.h"
#include "nx/write/dimensions/gdt/datum_writers.h"
#include "nx/write/dimensions/gdt_writers.h"
#include "nx/write/drafting/slot_records.h"
#include "nx/write/utilities/nx_write_utilities.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_gdt.h"
#include "runtime/messages.h"
#include "store_ops/operations/gdt_queries.h"

namespace {

// Characteristics in the order of their neutral codes (5001-5014) and their NX codes.
struct Characteristic {
    int neutral;
    int nx;
};
constexpr Characteristic characteristics[] = {
    {5001, 6}, // angularity
    {5002, NX_GDT_CIRCULAR_RUNOUT},
    {5003, NX_GDT_CIRCULARITY},
    {5004, 10}, // concentricity
    {5005, 3},  // cylindricity
    {5006, 1},  // flatness
    {5007, 8},  // parallelism
    {5008, 7},  // perpendicularity
    {5009, 9},  // position
    {5010, 4},  // profile of a line
    {5011, 5},  // profile of a surface
    {5012, 0},  // straightness
    {5013, 11}, // symmetry
    {5014, 13}, // total runout
};

struct Material_Condition {
    int neutral;
    int nx;
};
constexpr Material_Condition material_conditions[] = {
    {GDT_ZONE_NONE, NX_GDT_MODIFIER_NONE},
    {GDT_ZONE_167, NX_MATERIAL_MODIFIER_MAXIMUM},    // (M)
    {GDT_ZONE_169, NX_MATERIAL_MODIFIER_LEAST},      // (L)
    {GDT_ZONE_168, NX_MATERIAL_MODIFIER_REGARDLESS}, // (S)
};

// Every surface recognition here works to this tolerance.
constexpr double SURFACE_TOLERANCE = 1e-4;

// What NX gives of a face for its type.
struct Nx_Face_Shape {
    int type = NX_FACE_OTHER;
    double axis_point[3] = {0, 0, 0};
    double axis_dir[3] = {0, 0, 0};
    double radius = 0;
    double surface_point[3] = {0, 0, 0};
    double normal[3] = {0, 0, 0};
};

int failed(const char* call, int status)
{
    report_uf_failure(call, status);
    return -1;
}

int ask_nx_face_shape(tag_t face, Nx_Face_Shape* shape)
{
    double box[6] = {}, rad_data = 0;
    int norm_dir = 0;
    int status = UF_MODL_ask_face_data(face, &shape->type, shape->axis_point, shape->axis_dir, box,
                                       &shape->radius, &rad_data, &norm_dir);
    if (status != 0) return failed("UF_MODL_ask_face_data", status);
    double uv[4] = {};
    status = UF_MODL_ask_face_uv_minmax(face, uv);
    if (status != 0) return failed("UF_MODL_ask_face_uv_minmax", status);
    const double mid[2] = {(uv[0] + uv[1]) / 2, (uv[2] + uv[3]) / 2};
    double u1[3], v1[3], u2[3], v2[3], radii[2];
    status = UF_MODL_ask_face_props(face, mid, shape->surface_point, u1, v1, u2, v2, shape->normal,
                                    radii);
    if (status != 0) return failed("UF_MODL_ask_face_props", status);
    return 0;
}

// The surface point moved by the radius along the normal, which points out of the material:
// away from the axis (or centre) on a convex face, onto it on a concave one. A sphere is
// measured from its centre: from its pole axis a convex cap about the pole would read concave.
bool convex(const Nx_Face_Shape& s)
{
    double moved[3];
    for (int i = 0; i < 3; ++i) moved[i] = s.surface_point[i] + s.radius * s.normal[i];
    double distance = 0;
    if (s.type == UF_MODL_SPHERICAL_FACE) {
        distance = distance3(moved, s.axis_point);
    } else {
        double foot[3], t = 0;
        project_point_to_line(s.axis_point, s.axis_dir, moved, 3, foot, &t, &distance);
    }
    return distance > s.radius;
}

bool set_type(int zone, int type, int* zone_shape, int* feature_type)
{
    *zone_shape = zone;
    *feature_type = type;
    return true;
}

// The zone and type of an NX face type; false for a type NX's data does not decide.
bool type_of_nx_face(const Nx_Face_Shape& s, int* zone, int* type)
{
    switch (s.type) {
    case UF_MODL_CYLINDRICAL_FACE:
        return set_type(NX_GDT_ZONE_DIAMETER, convex(s) ? UF_GDT_PIN_FEATURE : UF_GDT_HOLE_FEATURE,
                        zone, type);
    case UF_MODL_SPHERICAL_FACE:
        return set_type(NX_GDT_ZONE_SPHERICAL,
                        convex(s) ? UF_GDT_BALL_FEATURE : UF_GDT_SOCKET_FEATURE, zone, type);
    case UF_MODL_TOROIDAL_FACE:
        return set_type(NX_GDT_ZONE_DIAMETER, UF_GDT_EDGE_BLEND_FEATURE, zone, type);
    case UF_MODL_PLANAR_FACE: return set_type(NX_GDT_ZONE_WIDTH, UF_GDT_PLANE_FEATURE, zone, type);
    default: return false;
    }
}

// The type of a recognised surface of revolution; sense times the face's direction below 0
// means the material lies inside the surface.
bool type_of_srev(GCO_Srev* srev, int dirn, int* zone, int* type)
{
    void* analytic = nullptr;
    int kind = 0, sense = 0;
    if (srev_to_analytic(srev, SURFACE_TOLERANCE, &analytic, &kind, &sense) != 0) return false;
    const bool outside = sense * dirn < 0;
    bool found = false;
    if (kind == GCO_CYLINDER)
        found = set_type(NX_GDT_ZONE_DIAMETER, outside ? UF_GDT_PIN_FEATURE : UF_GDT_HOLE_FEATURE,
                         zone, type);
    else if (kind == GCO_SPHERE)
        found = set_type(NX_GDT_ZONE_SPHERICAL,
                         outside ? UF_GDT_BALL_FEATURE : UF_GDT_SOCKET_FEATURE, zone, type);
    else if (kind == GCO_TORUS)
        found = set_type(NX_GDT_ZONE_DIAMETER, UF_GDT_EDGE_BLEND_FEATURE, zone, type);
    if (analytic != nullptr) {
        if (Gco_Free_Routine free_record = gco_free_routine(kind)) free_record(&analytic);
    }
    return found;
}

// The NX tag of a face slot; NULL_TAG for anything else or a face not written.
tag_t face_tag(const GCO_Data* slots, int count, int id)
{
    if (slot_record<GCO_Face>(slots, count, id, GCO_FACE) == nullptr) return NULL_TAG;
    return slot_nx_tag(slots, count, id);
}

// Whether the feature's faces are exactly the given ones.
bool feature_has_faces(GCO_Data* slots, int count, tag_t feature, int face_count, const int* faces)
{
    int n = 0;
    tag_t* tags = nullptr;
    if (UF_GDT_ask_faces(feature, &n, &tags) != 0) return false;
    bool same = n == face_count;
    for (int i = 0; same && i < n; ++i) {
        bool listed = false;
        for (int k = 0; !listed && k < face_count; ++k)
            listed = tags[i] != NULL_TAG && face_tag(slots, count, faces[k]) == tags[i];
        same = listed;
    }
    UF_free(tags);
    return same;
}

} // namespace

int map_gdt_characteristic_ug(int code)
{
    for (const Characteristic& c : characteristics)
        if (c.neutral == code) return c.nx;
    return -1;
}

int map_material_condition_ug(int condition)
{
    for (const Material_Condition& m : material_conditions)
        if (m.neutral == condition) return m.nx;
    return NX_GDT_MODIFIER_NONE;
}

int ask_tolerance_feature_type_ug(GCO_Data* slots, int count, int face, int* zone_shape,
                                  int* feature_type)
{
    const tag_t tag = face_tag(slots, count, face);
    if (tag == NULL_TAG) {
        const int tg_id = slots != nullptr && face >= 0 && face < count ? slots[face].tg_id : -1;
        print_error_message("Error - Invalid ug tag %d, for gco face id %d\n", tg_id, face);
        return -1;
    }
    Nx_Face_Shape shape;
    if (ask_nx_face_shape(tag, &shape) != 0) return -1;
    if (type_of_nx_face(shape, zone_shape, feature_type)) return 0;
    if (tolerance_feature_type_from_surface(slots, count, face, zone_shape, feature_type) == 0)
        return 0;
    print_error_message("Unable to determine type of feature\n");
    return -1;
}

int tolerance_feature_type_from_surface(GCO_Data* slots, int count, int face, int* zone_shape,
                                        int* feature_type)
{
    *zone_shape = *feature_type = -1;
    const auto* f = slot_record<GCO_Face>(slots, count, face, GCO_FACE);
    if (f == nullptr) return -1;
    if (auto* ps = slot_record<GCO_Psurface>(slots, count, f->surfid, GCO_PSURFACE)) {
        GCO_Plane* plane = nullptr;
        if (psurface_to_plane(ps, &plane, SURFACE_TOLERANCE) == 0) {
            free_plane(&plane);
            set_type(NX_GDT_ZONE_WIDTH, UF_GDT_PLANE_FEATURE, zone_shape, feature_type);
            return 0;
        }
        GCO_Srev* srev = nullptr;
        if (psurface_to_srev(ps, &srev, SURFACE_TOLERANCE) != 0 || srev == nullptr) {
            free_srevolution(&srev);
            return -1;
        }
        const bool found = type_of_srev(srev, f->dirn, zone_shape, feature_type);
        free_srevolution(&srev);
        return found ? 0 : -1;
    }
    auto* srev = slot_record<GCO_Srev>(slots, count, f->surfid, GCO_SREVOLUTION);
    if (srev == nullptr || !type_of_srev(srev, f->dirn, zone_shape, feature_type)) return -1;
    return 0;
}

tag_t find_tolerance_feature_of_faces_ug(GCO_Data* slots, int count, int face_count,
                                         const int* faces)
{
    if (face_count <= 0 || faces == nullptr) return NULL_TAG;
    const tag_t first = face_tag(slots, count, faces[0]);
    if (first == NULL_TAG) return NULL_TAG;
    int n = 0;
    tag_t* features = nullptr;
    if (UF_GDT_ask_features_of_face(first, &n, &features) != 0) return NULL_TAG;
    tag_t found = NULL_TAG;
    for (int i = 0; found == NULL_TAG && i < n; ++i)
        if (feature_has_faces(slots, count, features[i], face_count, faces)) found = features[i];
    UF_free(features);
    return found;
}

int make_datum_reference_ug(GCO_Data* slots, int count, int datum_id, int compartment,
                            int text_line, int annotation, UF_GDT_datum_ref_s* reference)
{
    *reference = UF_GDT_datum_ref_s{};
    if (slots == nullptr || datum_id < 0 || datum_id >= count || slots[datum_id].header == nullptr)
        return -1;
    const int tag = slots[datum_id].header->entity_type == GCO_GROUP
                        ? create_datum_multiple_ug(slots, count, datum_id)
                        : create_datum_identifier_ug(slots, count, datum_id);
    // A null tag is no datum either: NX would refuse the frame over it.
    if (tag <= 0) return -1;
    reference->datum = static_cast<tag_t>(tag);
    // A missing compartment reads as no condition: a datum named without one.
    const int code = map_material_condition_ug(
        gdt_compartment_modifier(slots, annotation, text_line, compartment));
    if (code == NX_GDT_MODIFIER_NONE) return 0;
    auto* modifier = static_cast<int*>(std::malloc(sizeof(int)));
    if (modifier == nullptr) {
        *reference = UF_GDT_datum_ref_s{};
        return -1;
    }
    *modifier = code;
    reference->modifiers = modifier;
    reference->modifier_count = 1;
    return 0;
}

// The rotational analytic primitives of a CSG solid as NX features: the sphere, the cylinder
// (hollow ones as a second, subtracting cylinder), the cone and the torus (its tube circle
// revolved). Dimensions go to NX as expression texts, so that the part keeps the model's names.
#include <cmath>
#include <cstdlib>

#include "gco/store/feature_records.h"
#include "gco/store/gco_block.h"
#include "gco/store/gco_header.h"
#include "gco/store/records.h"
#include "maths/vecmath.h"
#include "nx/write/features/feature_expressions.h"
#include "nx/write/features/primitives.h"
#include "nx/write/features/primitives/analytic_primitives_steps.h"
#include "nx/write/settings/nx_write_settings.h"
#include "nx/write/utilities/nx_write_utilities.h"
#include "platform/nx/nx_uf.h"
#include "runtime/messages.h"
#include "runtime/settings.h"

namespace {

// A hollow cylinder's inner radius counts from this size on.
constexpr double INNER_RADIUS_MIN = 1e-6;
// A cone whose base radius is below this is given to NX from its top.
constexpr double CONE_BASE_RADIUS_MIN = 0.001;

void as_array(const Vec3& v, double out[3])
{
    out[0] = v.x;
    out[1] = v.y;
    out[2] = v.z;
}

// The creator's status, the tag cleared on failure.
int feature_result(int status, tag_t* tag)
{
    if (status != 0) *tag = NULL_TAG;
    return status;
}

} // namespace

GCO_Prot* primitive_prot(const GCO_Data& slot, int kind, const char* what)
{
    const GCO_Psol* psol = primitive_psol(slot, kind);
    if (psol != nullptr && psol->prim.prot != nullptr) return psol->prim.prot;
    print_error_message("ERROR : in %s definition - no primitive record\n", what);
    return nullptr;
}

const GCO_Psol* primitive_psol(const GCO_Data& slot, int kind)
{
    if (slot.entity == nullptr || (slot.header != nullptr && slot.header->entity_type != GCO_PSOL))
        return nullptr;
    const GCO_Psol* psol = static_cast<const GCO_Psol*>(slot.entity);
    return psol->prim_type == kind ? psol : nullptr;
}

char* diameter_string_ug(double radius, const char* exp)
{
    char* string = create_multiplied_expression_ug(exp, radius, DIAMETER_FACTOR);
    // The feature call makes the expression again under the same name.
    delete_expression_ug(string);
    return string;
}

bool primitive_axis(const Vec3& from, const Vec3& to, Vec3* axis, double* length)
{
    vec_sub(to, from, axis);
    const double squared = axis->x * axis->x + axis->y * axis->y + axis->z * axis->z;
    if (!(squared >= PRIMITIVE_AXIS_MIN_SQUARED)) return false;
    *length = std::sqrt(squared);
    axis->x /= *length;
    axis->y /= *length;
    axis->z /= *length;
    return true;
}

int create_sphere_feature_ug(GCO_Data slot, tag_t* tag)
{
    *tag = NULL_TAG;
    const GCO_Prot* p = primitive_prot(slot, PSOL_SPHERE, "sphere");
    if (p == nullptr) return -1;
    char* diameter = diameter_string_ug(p->radius2, p->radius2_exp);
    double centre[3];
    as_array(p->point1, centre);
    const int status =
        report_uf_failure("Failure to create sphere solid",
                          UF_MODL_create_sphere1(UF_NULLSIGN, centre, diameter, tag));
    UF_free(diameter);
    return feature_result(status, tag);
}

namespace {

// One cylinder of the primitive's axis: radius and its text, the sign of the feature.
int cylinder_feature(const GCO_Prot& p, double radius, const char* radius_exp, double height,
                     const Vec3& direction, int sign, const char* context, tag_t* tag)
{
    char* diameter = diameter_string_ug(radius, radius_exp);
    char* height_text = make_expression_string_ug(p.height_exp, height);
    double origin[3], dir[3];
    as_array(p.point1, origin);
    as_array(direction, dir);
    const int status = report_uf_failure(
        context, UF_MODL_create_cyl1(sign, origin, height_text, diameter, dir, tag));
    std::free(height_text);
    UF_free(diameter);
    return status;
}

} // namespace

int create_cylinder_feature_ug(GCO_Data slot, tag_t* tag)
{
    *tag = NULL_TAG;
    const GCO_Prot* p = primitive_prot(slot, PSOL_CYLINDER, "cylinder");
    if (p == nullptr) return -1;
    Vec3 direction{};
    double height = 0;
    if (!primitive_axis(p->point1, p->point2, &direction, &height)) {
        print_error_message("ERROR : in cylinder definition - zero height\n");
        return -1;
    }
    int status = cylinder_feature(*p, p->radius2, p->radius2_exp, height, direction, UF_NULLSIGN,
                                  "Failure to create cylinder", tag);
    if (status == 0 && p->radius1 > INNER_RADIUS_MIN)
        status = cylinder_feature(*p, p->radius1, p->radius1_exp, height, direction, UF_NEGATIVE,
                                  "Failure to create inner cylinder", tag);
    return feature_result(status, tag);
}

namespace {

// The cone turned end for end in the model's record, so that NX's base has the larger radius.
void turn_cone(GCO_Prot* p)
{
    std::swap(p->radius1, p->radius2);
    std::swap(p->radius1_exp, p->radius2_exp);
    std::swap(p->point1, p->point2);
}

} // namespace

int create_cone_feature_ug(GCO_Data slot, tag_t* tag)
{
    *tag = NULL_TAG;
    GCO_Prot* p = primitive_prot(slot, PSOL_CONE, "cone");
    if (p == nullptr) return -1;
    if (p->radius1 < CONE_BASE_RADIUS_MIN) turn_cone(p);
    Vec3 direction{};
    double height = 0;
    if (!primitive_axis(p->point1, p->point2, &direction, &height)) {
        print_error_message("ERROR : in cone definition - zero height\n");
        return -1;
    }
    char* diameters[2] = {diameter_string_ug(p->radius1, p->radius1_exp),
                          diameter_string_ug(p->radius2, p->radius2_exp)};
    char* height_text = make_expression_string_ug(p->height_exp, height);
    double origin[3], dir[3];
    as_array(p->point1, origin);
    as_array(direction, dir);
    const int status = report_uf_failure(
        "Failure to create cone solid",
        UF_MODL_create_cone1(UF_NULLSIGN, origin, height_text, diameters, dir, tag));
    std::free(height_text);
    UF_free(diameters[0]);
    UF_free(diameters[1]);
    return feature_result(status, tag);
}

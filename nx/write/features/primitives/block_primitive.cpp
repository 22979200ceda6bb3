// The parallelepiped of a CSG solid: an NX block on a coordinate system of its edges when they
// are square to one another, else a kernel body built from its B-rep (an NX block cannot lean).
// The WCS goes back to what it was on every path that changed it.
#include <cmath>
#include <cstdlib>

#include "gco/store/feature_records.h"
#include "gco/store/gco_block.h"
#include "maths/vecmath.h"
#include "nx/write/features/feature_expressions.h"
#include "nx/write/features/primitives.h"
#include "nx/write/features/primitives/analytic_primitives_steps.h"
#include "nx/write/utilities/nx_write_utilities.h"
#include "parasolid/bodies/brep_body.h"
#include "platform/nx/nx_uf.h"
#include "runtime/messages.h"
#include "store_ops/operations/brep_builders.h"

namespace {

// Edges count as square when every angle between them is within these factors of a right angle.
constexpr double RIGHT_ANGLE_LOW = 0.99999 * M_PI / 2;
constexpr double RIGHT_ANGLE_HIGH = 1.00001 * M_PI / 2;
// The matrix's z axis is the third edge's within this.
constexpr double Z_AXIS_TOLERANCE = 1e-6;

bool right_angle(const Vec3& a, const Vec3& b)
{
    const double angle = vec_angle(a, b);
    return angle >= RIGHT_ANGLE_LOW && angle <= RIGHT_ANGLE_HIGH;
}

bool orthogonal(const GCO_Ppipd& p)
{
    return right_angle(p.x_dir, p.y_dir) && right_angle(p.x_dir, p.z_dir) &&
           right_angle(p.y_dir, p.z_dir);
}

// The leaning block as a kernel body in a new current partition: *tag the kernel body.
int kernel_block(const GCO_Data& slot, tag_t* tag, int* parasolid)
{
    GCO_Block block{nullptr, 0, 0, -1};
    int count = 0;
    if (ppipd_to_brep_block(&slot, &block, &count) != 0) return -1;
    tag_t partition = NULL_TAG;
    int status = report_uf_failure("Failure to create partition for block",
                                   UF_PS_create_partition(&partition));
    if (status == 0)
        status = report_uf_failure("Failure to set partition for block",
                                   UF_PS_set_current_partition(partition));
    int body = 0;
    if (status == 0) status = brep_solid_to_ps_body(&block, BOX_SOLID_SLOT, &body);
    free_gco_block(&block);
    if (status != 0) return status;
    // A body the bridge did not make is no block.
    if (body == 0) return -1;
    *tag = static_cast<tag_t>(body);
    *parasolid = 1;
    return 0;
}

// The block's coordinate system at the absolute origin; *flip 1 when the edges are left-handed.
int block_csys(const GCO_Ppipd& p, double z[3], int* flip, tag_t* csys)
{
    const double x[3] = {p.x_dir.x, p.x_dir.y, p.x_dir.z}, y[3] = {p.y_dir.x, p.y_dir.y, p.y_dir.z};
    double values[9] = {};
    if (int s = report_uf_failure("Failure to create matrix for block",
                                  UF_MTX3_initialize(x, y, values)))
        return s;
    UF_MTX3_z_vec(values, z);
    const double third[3] = {p.z_dir.x, p.z_dir.y, p.z_dir.z};
    int equal = 0;
    UF_VEC3_is_equal(z, third, Z_AXIS_TOLERANCE, &equal);
    // Edges square within the angle test may still miss the z axis by more than the tolerance:
    // only an opposite third edge means a left-handed frame.
    *flip = equal == 0 && z[0] * third[0] + z[1] * third[1] + z[2] * third[2] < 0 ? 1 : 0;
    tag_t matrix = NULL_TAG;
    if (int s = report_uf_failure("Failure to create matrix object for block",
                                  UF_CSYS_create_matrix(values, &matrix)))
        return s;
    const double origin[3] = {0, 0, 0};
    return report_uf_failure("Failure to create CSYS for block",
                             UF_CSYS_create_csys(origin, matrix, csys));
}

// The block feature with the WCS on csys: corner and the three edge-length texts.
int block_on_wcs(const GCO_Ppipd& p, const double z[3], int flip, tag_t* tag)
{
    double corner[3] = {p.origin.x - flip * p.lengths[2] * z[0],
                        p.origin.y - flip * p.lengths[2] * z[1],
                        p.origin.z - flip * p.lengths[2] * z[2]};
    char* edges[3] = {};
    for (int i = 0; i < 3; ++i)
        edges[i] = make_expression_string_ug(p.lengths_exp[i], p.lengths[i]);
    const int status = report_uf_failure("Failure to create block",
                                         UF_MODL_create_block1(UF_NULLSIGN, corner, edges, tag));
    for (char* e : edges) std::free(e);
    return status;
}

int nx_block(const GCO_Ppipd& p, tag_t* tag)
{
    double z[3] = {};
    int flip = 0;
    tag_t csys = NULL_TAG;
    if (int s = block_csys(p, z, &flip, &csys)) return s;
    tag_t previous = NULL_TAG;
    if (int s =
            report_uf_failure("Failure to get current CSYS for block", UF_CSYS_ask_wcs(&previous)))
        return s;
    if (int s = report_uf_failure("Failure to change to CSYS for block", UF_CSYS_set_wcs(csys)))
        return s;
    const int made = block_on_wcs(p, z, flip, tag);
    const int restored =
        report_uf_failure("Failure to change to current CSYS for block", UF_CSYS_set_wcs(previous));
    return made != 0 ? made : restored;
}

} // namespace

int create_block_feature_ug(GCO_Data slot, tag_t* tag, int* parasolid)
{
    *tag = NULL_TAG;
    *parasolid = 0;
    const GCO_Psol* psol = primitive_psol(slot, PSOL_BOX);
    if (psol == nullptr || psol->prim.ppipd == nullptr) {
        print_error_message("ERROR : in block definition - no primitive record\n");
        return -1;
    }
    const int status = orthogonal(*psol->prim.ppipd) ? nx_block(*psol->prim.ppipd, tag)
                                                     : kernel_block(slot, tag, parasolid);
    if (status != 0) {
        *tag = NULL_TAG;
        *parasolid = 0;
    }
    return status;
}

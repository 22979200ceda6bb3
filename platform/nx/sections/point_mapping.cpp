// Points mapped between the work part's coordinate systems: absolute, the WCS and the work
// coordinates (ours the absolute ones: no component is ever the work part).
#include "platform/nx/core/call.h"
#include "platform/nx/core/rules.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_transforms.h"
#include "platform/nx/objects/access.h"

using namespace nx;

namespace {

// The WCS's origin and matrix rows of the work part; false without one.
bool wcs_frame(const Part& part, double origin[3], double rows[9])
{
    const Object* wcs = alive_object(store(), part.wcs);
    const Object* matrix = wcs == nullptr ? nullptr : alive_object(store(), wcs->reference);
    if (wcs == nullptr || matrix == nullptr || wcs->values.size() < 3 || matrix->values.size() != 9)
        return false;
    for (int i = 0; i < 3; ++i) origin[i] = wcs->values[static_cast<size_t>(i)];
    for (int i = 0; i < 9; ++i) rows[i] = matrix->values[static_cast<size_t>(i)];
    return true;
}

bool known_csys(int code)
{
    return code == UF_CSYS_ROOT_COORDS || code == UF_CSYS_ROOT_WCS_COORDS ||
           code == UF_CSYS_WORK_COORDS;
}

} // namespace

int UF_CSYS_map_point(int input_csys, const double input_point[3], int output_csys,
                      double output_point[3])
{
    Call c("UF_CSYS_map_point");
    c.in("input_csys", input_csys).in("point", input_point, input_point == nullptr ? 0 : 3);
    c.in("output_csys", output_csys);
    if (!c.proceed()) return c.status();
    if (input_point == nullptr || output_point == nullptr) return c.finish(NX_status_null_argument);
    if (!known_csys(input_csys) || !known_csys(output_csys) || !finite_values(input_point, 3))
        return c.finish(NX_status_bad_value);
    const Part* part = work_part(store());
    if (part == nullptr) return c.finish(NX_status_no_work_part);
    double origin[3], rows[9];
    if (!wcs_frame(*part, origin, rows)) return c.finish(NX_status_bad_value);
    // Into absolute coordinates, then out of them.
    double absolute[3] = {input_point[0], input_point[1], input_point[2]};
    if (input_csys == UF_CSYS_ROOT_WCS_COORDS)
        for (int i = 0; i < 3; ++i)
            absolute[i] = origin[i] + rows[i] * input_point[0] + rows[3 + i] * input_point[1] +
                          rows[6 + i] * input_point[2];
    double out[3] = {absolute[0], absolute[1], absolute[2]};
    if (output_csys == UF_CSYS_ROOT_WCS_COORDS)
        for (int r = 0; r < 3; ++r) {
            out[r] = 0;
            for (int k = 0; k < 3; ++k) out[r] += rows[r * 3 + k] * (absolute[k] - origin[k]);
        }
    for (int i = 0; i < 3; ++i) output_point[i] = out[i];
    c.out("point", output_point, 3);
    return c.finish(0);
}
